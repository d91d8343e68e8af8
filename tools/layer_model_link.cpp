// Links the model layer alone: reads a network file (the first argument) with
// nothing above the model to redraw it.
#include <cstdio>

#include "model/model.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  MODEL_HOOKS.DRAW = [] { return 1; };
  MODEL_HOOKS.CLEAR_MODES = [] {};
  MODEL_HOOKS.IWHICH_PROP = [] { return 1; };
  SET_COMMAND_LINE(argc, argv);
  NEW_SYSTEM1();
  if (argc < 2) return 0;
  NODRAW.I_NO_DRAW = 1;
  FILE_TO_OPEN.STORE_FILE = argv[1];
  int status = READ_NETWORK();
  std::printf("%d branches\n", BRANCHES.NBRANCH);
  return status;
}
