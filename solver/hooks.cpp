// The solver's forwarders to the program above it.
#include "platform/hooks.h"
#include "solver/solver.h"

// Defines the hook table and calls through it: each function passes its arguments on unchanged and
// in order, with SET_HOOK given the table's member and its name as text.
SOLVER_HOOKS_BLOCK SOLVER_HOOKS;

void BRANCH_DATA1(char CH, float RX, float RY, int IFLAG) {
  SET_HOOK(SOLVER_HOOKS.BRANCH_DATA1, "BRANCH_DATA1")(CH, RX, RY, IFLAG);
}

void BATCH_PROCESS(int ICHAN, Text<256>& BATCH_FILE, int& IREAD) {
  SET_HOOK(SOLVER_HOOKS.BATCH_PROCESS, "BATCH_PROCESS")(ICHAN, BATCH_FILE, IREAD);
}

void PRINT_ALL_BRANCHES() { SET_HOOK(SOLVER_HOOKS.PRINT_ALL_BRANCHES, "PRINT_ALL_BRANCHES")(); }
