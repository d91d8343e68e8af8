// The routines of the folders above that the folders below reach through
// their hooks: set once by the program at start-up and by the test support.
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "results/results.h"
#include "solver/solver.h"

void REGISTER_HOOKS() {
  GRAPHICS_HOOKS.WINDOW_CALLBACK1 = editor::WINDOW_CALLBACK1;
  GRAPHICS_HOOKS.WINDOW_CALLBACK2 = editor::WINDOW_CALLBACK2;
  GRAPHICS_HOOKS.WINDOW_CALLBACK3 = editor::WINDOW_CALLBACK3;
  GRAPHICS_HOOKS.WINDOW_CALLBACK4 = editor::WINDOW_CALLBACK4;
  MODEL_HOOKS.DRAW = editor::DRAW;
  MODEL_HOOKS.CLEAR_MODES = editor::CLEAR_MODES;
  MODEL_HOOKS.UPDATE_LINK_SINGLE = solver::UPDATE_LINK_SINGLE;
  MODEL_HOOKS.IWHICH_PROP = dialogs::IWHICH_PROP;
  SOLVER_HOOKS.BRANCH_DATA1 = dialogs::BRANCH_DATA1;
  DIALOGS_HOOKS.DRAW_BRANCH = editor::DRAW_BRANCH;
  DIALOGS_HOOKS.FIND_FITTING_JOINT_ISO = editor::FIND_FITTING_JOINT_ISO;
  SOLVER_HOOKS.BATCH_PROCESS = editor::BATCH_PROCESS;
  SOLVER_HOOKS.PRINT_ALL_BRANCHES = results::PRINT_ALL_BRANCHES;
  DIALOGS_HOOKS.IFIND_BRANCH = editor::IFIND_BRANCH;
  DIALOGS_HOOKS.IUSAGE_COUNT_ID = editor::IUSAGE_COUNT_ID;
  DIALOGS_HOOKS.PUMP_DETAILS = results::PUMP_DETAILS;
  DIALOGS_HOOKS.SET_WINDOW_POSITION = editor::SET_WINDOW_POSITION;
}
