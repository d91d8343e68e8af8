// Links the solver layer alone: finds the connected systems of an empty network.
#include "solver/solver.h"

int main() {
  MODEL_HOOKS.CLEAR_MODES = [] {};
  NEW_SYSTEM1();
  int isystem = 0, rebuild = 1, nsystem = 0;
  FIND_SYSTEM_NUMBER(1, isystem, rebuild, nsystem);
  return nsystem == 0 ? 0 : 1;
}
