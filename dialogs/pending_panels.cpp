// The input panels of the element kinds, which are not in the program yet:
// each shows an empty panel in the frame, after the defaults and rounding
// that the real one applies.
#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"

namespace {

void empty_panel() {
  APPLY_PANEL_DEFAULTS();
  KILL_WINDOW();
  ROUND_PANEL_VALUES();
  gui::Window w = PANEL_WINDOW();
  SHOW_PANEL(w);
}

}  // namespace

void CENTRIPUMP_INPUT() { empty_panel(); }
void PDPUMP_INPUT() { empty_panel(); }
void PIPE_INPUT() { empty_panel(); }
void BEND_INPUT() { empty_panel(); }
void VALVE1_INPUT() { empty_panel(); }
void VALVE2_INPUT() { empty_panel(); }
void VALVE3_INPUT() { empty_panel(); }
void CONTROL_INPUT() { empty_panel(); }
void NOZZLE_INPUT() { empty_panel(); }
void FILTER_INPUT() { empty_panel(); }
void ORIFICE_INPUT() { empty_panel(); }
void RESERVOIR_INPUT() { empty_panel(); }
void GENERAL_INPUT(int /*IGEN_MODE*/) { empty_panel(); }
