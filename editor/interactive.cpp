// Interactive mode and the guards. In interactive mode the one-second timer
// recalculates the network every PERIOD_INTERACTIVE ticks; the busy gate keeps
// the timer and the drawing's mouse handling out while a calculation, a
// report print or a viewer runs, and the click guard keeps a second click
// handler from starting inside the first (modal dialogs run nested loops).
#include <algorithm>

#include "editor/editor.h"
#include "platform/gui.h"
#include "solver/solver.h"

int UPDATE_TIME() {
  if (NOUPDATE.INONE == 0) return 2;
  if (DRAWING_TOOLS.INTERACTIVE_MODE == 1 && DRAWING_TOOLS.IN_CALCULATE == 0) CALC_INTERACTIVE();
  return 2;
}

int INTERACTIVE_TOGGLE() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  if (T.INTERACTIVE_MODE == 1) {
    T.INTERACTIVE_MODE = 0;
    gui::window_update(T.INTERACTIVE_MODE);
    return 1;
  }
  // A working copy, so that Cancel keeps the period as it was.
  int period = T.PERIOD_INTERACTIVE;
  int r = gui::Window()
              .caption("Interaction period")
              .background_btnface()
              .text("Period")
              .int_field(period, 6)
              .control_background(gui::WHITE)
              .text("seconds")
              .new_line()
              .right_justify()
              .button("&OK")
              .default_button()
              .button("&Cancel")
              .show();
  // The first tick after switching on calculates at once.
  T.INT_COUNTDOWN = -1;
  if (r == 1) {
    T.PERIOD_INTERACTIVE = std::max(period, 1);
    T.INTERACTIVE_MODE = 1;
  }
  gui::window_update(T.INTERACTIVE_MODE);
  return 1;
}

