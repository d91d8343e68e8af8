// Velmor: steady-state analysis of incompressible single-phase flow in pipe networks.
#include "editor/editor.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  SET_COMMAND_LINE(argc, argv);
  IGNORE_FILE_SIZE_SIGNAL();
  REGISTER_HOOKS();
  return VELMOR_MAIN();
}
