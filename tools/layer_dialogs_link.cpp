// Links the dialogs layer alone: removes a branch of an empty network.
#include "dialogs/dialogs.h"
#include "model/model.h"

int main() {
  NEW_SYSTEM1();
  DELETE_BRANCH(1);
  return BRANCHES.NBRANCH == 0 ? 0 : 1;
}
