// Interactive mode and the guards. In interactive mode the one-second timer
// recalculates the network every PERIOD_INTERACTIVE ticks; the busy gate keeps
// the timer and the drawing's mouse handling out while a calculation, a
// report print or a viewer runs, and the click guard keeps a second click
// handler from starting inside the first (modal dialogs run nested loops).
#include <algorithm>

#include "editor/editor.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

// The plan (0) and the isometric view (2); a dialog holding the drawing
// moves the code off them until it closes.
bool view_held() { return DRAWING_TOOLS.IDRAW_MODE != 0 && DRAWING_TOOLS.IDRAW_MODE != 2; }

}  // namespace

int UPDATE_TIME() {
  // Nothing while busy, while the element dialog holds a half-edited branch
  // or while any dialog holds the view: a save then would store its code.
  // Nor while a menu or any other pop-up (a combo box's list, a completer's
  // list in a file dialog) is shown: the calculation window would close it,
  // and the click meant for an item would land elsewhere.
  if (NOUPDATE.INONE == 0 || DRAWING_TOOLS.IPREVENT_CLOSE == 1 || view_held() || gui::popup_open()) return 2;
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

