// Links the dialogs layer alone: removes a branch of an empty network.
#include "dialogs/dialogs.h"
#include "model/model.h"

int main() {
  MODEL_HOOKS.DRAW = [] { return 1; };
  MODEL_HOOKS.CLEAR_MODES = [] {};
  NEW_SYSTEM1();
  DELETE_BRANCH(1);
  return BRANCHES.NBRANCH == 0 ? 0 : 1;
}
