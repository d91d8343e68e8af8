// Branch > Diameter: a right click chooses an inside diameter (mm) and a wall
// roughness (mm, or relative to the diameter) in the dialog "Branch
// Diameter/roughness"; each left click on a branch then gives it that pair.
#include <cmath>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

void set_units() {
  PIPE_ROUGH_UNITS.UNITS(1) = "mm";
  PIPE_ROUGH_UNITS.UNITS(2) = "mm";
  PIPE_ROUGH_UNITS.UNITS(3) = "[-]";
}

// The boxes as they are shown: the diameter to 3 decimals, a roughness to 5
// in mm or 9 when relative (0.05 / 150 shows as 0.000333333).
int round_boxes() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  SET_ACCURACY(P.DIA, 3);
  SET_ACCURACY(P.ROUGH, P.IREL == 1 ? 9 : 5);
  gui::window_update(P.DIA);
  gui::window_update(P.ROUGH);
  return 2;
}

int relative_toggled() {
  IREL_FUNC();
  return round_boxes();
}

int list_line_chosen() {
  LIST_BOX();
  return round_boxes();
}

int library() {
  PIPELIB();
  return round_boxes();
}

void choose_pair() {
  COORDINATE_VALUE_BLOCK& V = COORDINATE_VALUE;
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  BUILD_DEFAULT_DIAS();
  P.DIA = V.DIA_NEW;
  P.ROUGH = std::fabs(V.ROUGH_NEW);
  P.IREL = V.ROUGH_NEW < 0.0f ? 1 : 0;
  U.ROUGH_UNIT = P.IREL == 1 ? "[-]" : "mm";
  round_boxes();
  const int r = gui::Window()
                    .caption("Branch Diameter/roughness")
                    .background_btnface()
                    .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
                    .at(0, 1).text("Enter diameter").tab()
                    .real_field(P.DIA, 12).control_background(gui::WHITE)
                    .text(" ").text(U.UNITS(1).trimmed())
                    .at(0, 3).text("Enter roughness").tab()
                    .real_field(P.ROUGH, 12).control_background(gui::WHITE)
                    .text(" ").data_border(false).text_field(U.ROUGH_UNIT, 3).read_only().data_border(true)
                    .at(0, 4.5).check_box("Relative", P.IREL).callback(relative_toggled)
                    .at(34, 1).list_box(gui::TextList(U.DEFAULT_DIA), P.NDEFAULT, P.KSELECTED, 20, 4)
                    .control_background(gui::WHITE).callback(list_line_chosen)
                    .at(0, 6).button("&Library", library)
                    .new_line().centre()
                    .button("&Ok", {}, 7).default_button()
                    .button("&Cancel")
                    .show();
  if (r != 2) return;  // Cancel, Escape or the close box keep the old pair
  CHANGED();
  V.DIA_NEW = static_cast<float>(P.DIA);
  V.ROUGH_NEW = static_cast<float>(P.IREL == 1 ? -P.ROUGH : P.ROUGH);
  V.IPAIR_SET = 1;
}

}  // namespace

void BRANCH_DIAMETER(char& CH, float& RX, float& RY) {
  set_units();
  if (CH != ' ') {
    choose_pair();
    return;
  }
  int ibr = 0, nj = 0, njn = 0;
  float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  FIND_FITTING_JOINT_ISO(RX, RY, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
  if (ibr < 1 || ibr > BRANCHES.NBRANCH || BRANCHES.ISTART(ibr) < 0) return;
  // Before a pair was confirmed a click would wipe the branch's diameter
  // with 0 mm: it asks for the pair instead and changes nothing.
  if (COORDINATE_VALUE.IPAIR_SET != 1) {
    choose_pair();
    return;
  }
  DRAW_BRANCH(ibr, IWHITE(), IWHITE(), IYELLOW());
  BRANCHES.BRANCH_DIA(ibr) = COORDINATE_VALUE.DIA_NEW;
  BRANCHES.BRANCH_ROUGH(ibr) = COORDINATE_VALUE.ROUGH_NEW;
  CHANGED();
  DRAW_BRANCH(ibr, IBLUE(), IRED(), IYELLOW());
}
