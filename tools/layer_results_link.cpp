// Links the results layer alone: the exchange file outside interactive mode
// writes nothing.
#include "model/model.h"
#include "results/results.h"

int main() {
  MODEL_HOOKS.CLEAR_MODES = [] {};
  NEW_SYSTEM1();
  PRINT_ALL_BRANCHES_RESULTS();
  return 0;
}
