// The "Branch details" dialog: a branch's name, inside diameter (mm) and wall
// roughness (mm when absolute, a pure number relative to the diameter, stored
// negative), stepping to the neighbouring branches, picking a pair already in
// use, and copying the diameter and roughness to many branches at once. The
// end-fitting toggles at its foot are in branch_fittings.cpp.
#include <algorithm>
#include <cmath>

#include "dialogs/dialogs.h"
#include "graphics/device.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

void set_units() {
  PIPE_ROUGH_UNITS.UNITS(1) = "mm";
  PIPE_ROUGH_UNITS.UNITS(2) = "mm";
  PIPE_ROUGH_UNITS.UNITS(3) = "[-]";
}

// The boxes and the element dialog's copies rounded as they are shown:
// diameters to 3 decimals, a roughness to 5 in mm or 9 when relative.
void round_for_display() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  ROUND_BRANCH_HEADER();
  SET_ACCURACY(P.DIA, 3);
  SET_ACCURACY(P.ROUGH, P.IREL == 1 ? 9 : 5);
  gui::window_update(P.DIA);
  gui::window_update(P.ROUGH);
}

void show_unit() {
  PIPE_ROUGH_UNITS.ROUGH_UNIT = PIPE_ROUGH.IREL == 1 ? PIPE_ROUGH_UNITS.UNITS(3) : PIPE_ROUGH_UNITS.UNITS(2);
  gui::window_update(PIPE_ROUGH_UNITS.ROUGH_UNIT);
}

// The branch under the cursor: in the isometric view by the joint pick of
// that view, since the plan lines are not where the user sees the branches.
int picked_branch(float RX, float RY) {
  if (DRAWING_TOOLS.IDRAW_MODE == 2) {
    int ibr = 0, nj = 0, njn = 0;
    float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
    FIND_FITTING_JOINT_ISO(RX, RY, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
    return ibr;
  }
  float t = 0.0f;
  return IFIND_BRANCH(RX, RY, t);
}

void opened_on_branch() {
  BUILD_DEFAULT_DIAS();
  LOAD_BRANCH_PARAMETERS(BRANCHES.ID_CURRENT);
  SET_BRANCH_SWITCHES();
  ISET_ENDS();
  ISET_TEE();
  round_for_display();
}

// The element dialog is open while the view is its strip view (odd).
bool element_dialog_open() { return DRAWING_TOOLS.IDRAW_MODE % 2 == 1; }

int step(int delta) {
  UPDATE_CURRENT();
  const int from = BRANCHES.ID_CURRENT;
  const int target = std::clamp(from + delta, 1, std::max(BRANCHES.NBRANCH, 1));
  if (element_dialog_open()) {
    // An empty branch that cannot get its pipe is not entered.
    if (!ELEMENT_DIALOG_CAN_SHOW(target)) return 1;
    if (ELEMENTS.ID_ELEM >= 1 && ELEMENTS.ID_ELEM <= BRANCHES.NELEM(from)) UPDATE_ELEMENT();
    DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
    const int mode = D.IDRAW_MODE;
    D.IDRAW_MODE = std::max(mode - 1, 0);
    SELECT_GRAPH_WINDOW(1);
    DRAW_BRANCH(from, IBLUE(), IRED(), IYELLOW());
    LOAD_BRANCH_PARAMETERS(target);
    DRAW_BRANCH(target, IWHITE(), IWHITE(), IYELLOW());
    D.IDRAW_MODE = mode;
    ELEMENT_DIALOG_SHOW_BRANCH();
  } else {
    LOAD_BRANCH_PARAMETERS(target);
  }
  ISET_ENDS();
  ISET_TEE();
  BUILD_DEFAULT_DIAS();
  SET_BRANCH_SWITCHES();
  round_for_display();
  return 1;
}

// All, All Zero, All Specific: the typed diameter and roughness go to every
// branch (ALL) or to the branches of diameter T.
enum class Copy { ALL, ZERO, SPECIFIC };

void copy_to_branches(Copy how) {
  // The chooser shares the Diameter box: keep what was typed first.
  const float dia = static_cast<float>(PIPE_ROUGH.DIA);
  const float rough = static_cast<float>(PIPE_ROUGH.IREL == 1 ? -PIPE_ROUGH.ROUGH : PIPE_ROUGH.ROUGH);
  float T = 0.0f;
  bool go = true;
  if (how == Copy::SPECIFIC) {
    int istat = 0;
    SPECIFIC(T, istat);
    go = istat == 0;
  }
  // A cancelled chooser copies nothing, and so changes nothing to save.
  if (!go) return;
  bool any = false;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (how != Copy::ALL && !(std::fabs(BRANCHES.BRANCH_DIA(i) - T) < 0.001f)) continue;
    BRANCHES.BRANCH_DIA(i) = dia;
    BRANCHES.BRANCH_ROUGH(i) = rough;
    any = true;
  }
  CHANGED();
  if (any) DRAW();
}

}  // namespace

void UPDATE_CURRENT() {
  const int ib = BRANCHES.ID_CURRENT;
  if (ib < 1 || ib > BRANCHES.NBRANCH) return;
  float ds0 = 0.0f, de0 = 0.0f, ds = 0.0f, de = 0.0f;
  int ns0 = 0, ne0 = 0, ns = 0, ne = 0;
  CHECK_FOR_DIA_CHANGE(ib, ds0, ns0, de0, ne0);
  BRANCHES_TEXT.BRANCH_NAMES(ib) = PIPE_ROUGH_UNITS.DUMMY;
  BRANCHES.BRANCH_DIA(ib) = static_cast<float>(PIPE_ROUGH.DIA);
  BRANCHES.BRANCH_ROUGH(ib) = static_cast<float>(PIPE_ROUGH.IREL == 1 ? -PIPE_ROUGH.ROUGH : PIPE_ROUGH.ROUGH);
  CHECK_FOR_DIA_CHANGE(ib, ds, ns, de, ne);
  // Measured against the diameter as stored: the box's double would leave a
  // few ulps of a float between two branches of the same typed size.
  const float dia = BRANCHES.BRANCH_DIA(ib);
  int& w = BRANCHES.IENLARGE(ib);
  if (ns != ns0 || std::fabs(static_cast<double>(ds) - dia) < 1.0e-6) w = ((w / 1000) % 1000) * 1000;
  if (ne != ne0 || std::fabs(static_cast<double>(de) - dia) < 1.0e-6) w = w % 1000;
}

int PREV() { return step(-1); }

int NEXT() { return step(+1); }

int IREL_FUNC() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  if (P.DIA > 0.0) {
    if (P.IREL == 1)
      P.ROUGH = P.ROUGH / P.DIA;
    else
      P.ROUGH = P.ROUGH * P.DIA;
    show_unit();
  } else {
    // No diameter to convert with: the box keeps its value and unit, so the
    // tick goes back too, and what Ok stores is what is shown.
    P.IREL = 1 - P.IREL;
    gui::window_update(P.IREL);
  }
  CHANGED();
  gui::window_update(P.ROUGH);
  return 2;
}

int LIST_BOX() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  if (P.KSELECTED < 1 || P.KSELECTED > P.NDEFAULT) return 1;
  const DEFAULT_DIA_TEXT& line = PIPE_ROUGH_UNITS.DEFAULT_DIA(P.KSELECTED);
  double dia = 0.0, rough = 0.0;
  int irel = 0;
  if (line.view().substr(0, 3) != "No " && READ_DEFAULT_DIA(line.view(), dia, rough, irel)) {
    P.DIA = dia;
    P.ROUGH = rough;
    P.IREL = irel;
    show_unit();
    gui::window_update(P.DIA);
    gui::window_update(P.ROUGH);
    gui::window_update(P.IREL);
  }
  P.KSELECTED = 0;
  gui::window_update(P.KSELECTED);
  return 1;
}

int LIST_BOX1() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  if (P.KSELECTED < 1 || P.KSELECTED > P.NDEFAULT) return 1;
  const DEFAULT_DIA_TEXT& line = PIPE_ROUGH_UNITS.DEFAULT_DIA(P.KSELECTED);
  double dia = 0.0, rough = 0.0;
  int irel = 0;
  if (line.view().substr(0, 3) != "No " && READ_DEFAULT_DIA(line.view(), dia, rough, irel)) {
    P.DIA = dia;
    gui::window_update(P.DIA);
  }
  return 1;
}

void SPECIFIC(float& DIA_VAL, int& ISTAT) {
  set_units();
  BUILD_DEFAULT_DIAS();
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  const int r = gui::Window()
                    .caption("Choose diameter to be altered")
                    .background_btnface()
                    .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
                    .text("Diameter").tab().text(": ")
                    .real_field(P.DIA, 8).control_background(gui::WHITE)
                    .text(" ").text(PIPE_ROUGH_UNITS.UNITS(1).trimmed())
                    .right_justify()
                    .list_box(gui::TextList(PIPE_ROUGH_UNITS.DEFAULT_DIA), P.NDEFAULT, P.KSELECTED, 20, 4)
                    .control_background(gui::WHITE).callback(LIST_BOX1)
                    .new_line().new_line().centre()
                    .button("&Ok").default_button()
                    .button("&Cancel")
                    .show();
  if (r == 1) {
    DIA_VAL = static_cast<float>(P.DIA);
    ISTAT = 0;
  } else {
    ISTAT = 1;
  }
}

void BRANCH_DATA1_DIALOGS(char CH, float RX, float RY, int IFLAG) {
  set_units();
  if (CH != ' ') return;
  if (IFLAG == 0) BRANCHES.ID_CURRENT = picked_branch(RX, RY);
  const int ib = BRANCHES.ID_CURRENT;
  if (ib < 1 || ib > BRANCHES.NBRANCH || BRANCHES.ISTART(ib) < 0) return;

  // not reset: the fixed pictures are registered with the toolkit once for the process
  static bool pictures = false;
  if (!pictures) {
    REGISTER_FITTING_PICTURES();
    pictures = true;
  }
  opened_on_branch();

  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  BRANCH_ENDS_BLOCK& E = BRANCH_ENDS;
  TEE_ENDS_BLOCK& T = TEE_ENDS;
  const int r =
      gui::Window()
          .caption("Branch details")
          .background_btnface()
          .text("Branch: ").int_field(BRANCHES.ID_CURRENT, 3).read_only()
          .at(13, 1).text_field(U.DUMMY, 18).control_background(gui::WHITE)
          .at(37, 1).button("&Previous", PREV, 8).enabled_by(D.IGREY_PREV)
          .button("&Next", NEXT, 8).enabled_by(D.IGREY_NEXT)
          .at(1, 3).text("Diameter")
          .at(13, 3).real_field(P.DIA, 12).control_background(gui::WHITE)
          .text(" ").text(U.UNITS(1).trimmed())
          .at(37, 3).button("&Library", PIPELIB)
          .at(1, 5).text("Roughness")
          .at(13, 5).real_field(P.ROUGH, 12).control_background(gui::WHITE)
          .data_border(false).text_field(U.ROUGH_UNIT, 4).read_only().data_border(true)
          .at(37, 5).check_box("Relative", P.IREL).callback(IREL_FUNC)
          .at(1, 7).text("Existing")
          .at(13, 7).list_box(gui::TextList(U.DEFAULT_DIA), P.NDEFAULT, P.KSELECTED, 20, 4)
          .control_background(gui::WHITE).callback(LIST_BOX)
          .at(1, 12).button("&All").button("All &Zero").button("All &Specific")
          .button("&Ok", {}, 7).default_button().button("&Cancel")
          .new_line()
          .picture_toggle("ABR_RED", "ABR_REDY", "ABR_REDGR", E.IABRRED)
          .enabled_by(E.IGREY_AB1).callback(ISELECT_ABRUPT_START)
          .picture_toggle("GRA_RED", "GRA_REDY", "GRA_REDGR", E.IGRARED)
          .enabled_by(E.IGREY_GR1).callback(ISELECT_GRADUAL_START)
          .picture_toggle("TEELEFT", "TEELEFTY", "TEELEFTG", T.ITEELEFT)
          .enabled_by(T.IGREY_TL1).callback(ISELECT_TEE_START)
          .right_justify()
          .picture_toggle("TEERIGH", "TEERIGHY", "TEERIGHG", T.ITEERIGH)
          .enabled_by(T.IGREY_TR1).callback(ISELECT_TEE_END)
          .picture_toggle("GRA_ENL", "GRA_ENLY", "GRA_ENLGR", E.IGRAENL)
          .enabled_by(E.IGREY_GR2).callback(ISELECT_GRADUAL_END)
          .picture_toggle("ABR_ENL", "ABR_ENLY", "ABR_ENLGR", E.IABRENL)
          .enabled_by(E.IGREY_AB2).callback(ISELECT_ABRUPT_END)
          .show();

  switch (r) {
    case 4: copy_to_branches(Copy::ALL); break;
    case 5: copy_to_branches(Copy::ZERO); break;
    case 6: copy_to_branches(Copy::SPECIFIC); break;
    case 7:
      P.DIA1 = P.DIA;
      P.ROUGH1 = P.ROUGH;
      ROUND_BRANCH_HEADER();
      UPDATE_CURRENT();
      CHANGED();
      break;
    default: break;  // Cancel or the close box: nothing more is stored
  }
  if (IFLAG == 0) BRANCHES.ID_CURRENT = 0;
}
