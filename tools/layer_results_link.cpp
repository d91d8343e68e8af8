// Links the results layer alone: the exchange file outside interactive mode
// writes nothing.
#include "model/model.h"
#include "results/results.h"

int main() {
  NEW_SYSTEM1();
  results::PRINT_ALL_BRANCHES();
  return 0;
}
