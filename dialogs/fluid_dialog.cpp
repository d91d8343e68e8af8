// The "Branch Fluid Details" dialog: one branch's fluid, either a library
// fluid whose properties follow from the temperature or "Fixed" properties
// typed by the user; stepping to the neighbouring branches and copying the
// fluid to every branch or to those without one. Temperature degC, kinematic
// viscosity cSt, density kg/m^3, specific heat kJ/kg.K, vapour pressure bar abs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

constexpr int LISTED_FLUIDS = 5;  // "Fixed" and the four library fluids

// Whether the user chose a line of the list for the branch shown: until then
// a stored fluid number the list does not hold is kept.
// not reset: set whenever the dialog shows a branch
bool g_fluid_picked = false;

void set_units() {
  PIPE_ROUGH_UNITS.UNITS(1) = "cSt";
  PIPE_ROUGH_UNITS.UNITS(2) = "kg/m^3";
  PIPE_ROUGH_UNITS.UNITS(3) = "[-]";
}

bool listed(int k) { return k >= 1 && k <= LISTED_FLUIDS; }

// A single-precision value as the double that prints as it: 998.2072f
// would show as 998.207214355469.
double as_stored(float v) {
  char b[32];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(b, sizeof b, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(b, nullptr) == v) return std::strtod(b, nullptr);
  }
  return v;
}

void show_boxes() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  gui::window_update(BRANCHES.ID_CURRENT);
  gui::window_update(PIPE_ROUGH_UNITS.DUMMY);
  gui::window_update(P.TEM);
  gui::window_update(P.VIS);
  gui::window_update(P.DEN);
  gui::window_update(P.CP);
  gui::window_update(P.VAP);
  gui::window_update(P.KFLUID);
}

void set_switches() {
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  D.IGREY_PREV = BRANCHES.ID_CURRENT == 1 ? 0 : 1;
  D.IGREY_NEXT = BRANCHES.ID_CURRENT == BRANCHES.NBRANCH ? 0 : 1;
  gui::window_update(D.IGREY_PREV);
  gui::window_update(D.IGREY_NEXT);
}

int step(int delta) {
  UPDATE_CURRENT_VIS();
  UPDATE_PARAMETERS_VIS(std::clamp(BRANCHES.ID_CURRENT + delta, 1, std::max(BRANCHES.NBRANCH, 1)));
  set_switches();
  return 0;
}

// The list's choice is the user's pick; then the properties follow.
int fluid_picked() {
  g_fluid_picked = true;
  return SET_FLUID();
}

int show_dialog() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  int nfluids = LISTED_FLUIDS;
  // Labels in one column and their colons in the next, so the boxes line up.
  gui::Window w;
  w.caption("Branch Fluid Details")
      .background_btnface()
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
      .text("Branch : ").int_field(BRANCHES.ID_CURRENT, 3).read_only()
      .text("  Branch name : ").text_field(U.DUMMY, 36).read_only()
      .at(0, 1.5)
      .button("&Previous", PREV_FLUID, 8).enabled_by(D.IGREY_PREV)
      .button("&Next", NEXT_FLUID, 8).enabled_by(D.IGREY_NEXT)
      .at(40, 1.5).text("Fluid type")
      .at(0, 3.5).text("Temperature").at(17, 3.5).text(": ")
      .real_field(P.TEM, 12).control_background(gui::WHITE).callback(SET_FLUID)
      .text(" degC")
      .at(40, 3)
      .list_box(gui::TextList(FLUIDS_C.FLUID_TYPES), nfluids, P.KFLUID, 24, 5)
      .control_background(gui::WHITE).callback(fluid_picked);
  const struct {
    const char* label;
    double& value;
    std::string unit;
  } rows[] = {{"Viscosity", P.VIS, U.UNITS(1).trim()},
              {"Density", P.DEN, U.UNITS(2).trim()},
              {"Specific heat", P.CP, "kJ/kg.K"},
              {"Abs Vapour press.", P.VAP, "bar"}};
  double row = 8.0;
  for (const auto& r : rows) {
    w.at(0, row).text(r.label).at(17, row).text(": ").real_field(r.value, 12).control_background(gui::WHITE)
        .text(" " + r.unit);
    row += 1.4;
  }
  return w.at(0, row + 0.4)
      .button("&All")
      .button("All &Zero")
      .right_justify()
      .button("&Ok", {}, 7).default_button()
      .button("&Cancel")
      .show();
}

enum Button { PREVIOUS_BUTTON = 1, NEXT_BUTTON = 2, ALL_BUTTON = 3, ALL_ZERO_BUTTON = 4, OK_BUTTON = 5 };

// All and All Zero: the current branch's fluid to every branch, or to those
// without a viscosity; hidden branches too.
void copy_fluid(bool only_without) {
  BRANCHES_BLOCK& B = BRANCHES;
  const int c = B.ID_CURRENT;
  for (int i = 1; i <= B.NBRANCH; ++i) {
    if (only_without && !(std::fabs(B.BRANCH_VISC(i)) < 1.0e-6f)) continue;
    B.BRANCH_VISC(i) = B.BRANCH_VISC(c);
    B.BRANCH_DENS(i) = B.BRANCH_DENS(c);
    B.BRANCH_TEMP(i) = B.BRANCH_TEMP(c);
    B.BRANCH_CP(i) = B.BRANCH_CP(c);
    B.BRANCH_VAP(i) = B.BRANCH_VAP(c);
    B.IFLUID_TYPE(i) = B.IFLUID_TYPE(c);
  }
}

}  // namespace

void UPDATE_PARAMETERS_VIS(int IWHICH) {
  if (IWHICH < 1 || IWHICH > BRANCHES.NBRANCH) return;
  BRANCHES_BLOCK& B = BRANCHES;
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  B.ID_CURRENT = IWHICH;
  P.VIS = as_stored(B.BRANCH_VISC(IWHICH));
  P.DEN = as_stored(B.BRANCH_DENS(IWHICH));
  P.TEM = as_stored(B.BRANCH_TEMP(IWHICH));
  P.CP = as_stored(B.BRANCH_CP(IWHICH));
  P.VAP = as_stored(B.BRANCH_VAP(IWHICH));
  PIPE_ROUGH_UNITS.DUMMY = BRANCHES_TEXT.BRANCH_NAMES(IWHICH);
  // A number the list does not hold (0 for a branch never edited) shows as "Fixed".
  P.KFLUID = listed(B.IFLUID_TYPE(IWHICH)) ? B.IFLUID_TYPE(IWHICH) : 1;
  g_fluid_picked = false;
  show_boxes();
}

void UPDATE_CURRENT_VIS() {
  const int c = BRANCHES.ID_CURRENT;
  if (c < 1 || c > BRANCHES.NBRANCH) return;
  BRANCHES_BLOCK& B = BRANCHES;
  const PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  B.BRANCH_VISC(c) = static_cast<float>(P.VIS);
  B.BRANCH_DENS(c) = static_cast<float>(P.DEN);
  B.BRANCH_TEMP(c) = static_cast<float>(P.TEM);
  B.BRANCH_CP(c) = static_cast<float>(P.CP);
  B.BRANCH_VAP(c) = static_cast<float>(P.VAP);
  // The line shown is stored; only a number beyond the list, not replaced
  // by a pick, is kept. A branch never edited (0) shows "Fixed" and stores it.
  const bool beyond_list = B.IFLUID_TYPE(c) > LISTED_FLUIDS;
  if ((g_fluid_picked || !beyond_list) && listed(P.KFLUID)) B.IFLUID_TYPE(c) = P.KFLUID;
}

int SET_FLUID() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  const int fluid = P.KFLUID - 1;
  // "Fixed" (and any number outside the library) leaves the typed values.
  if (fluid >= 1 && fluid <= FLUIDS_N.NFLUID) {
    float den = static_cast<float>(P.DEN), vis = static_cast<float>(P.VIS), cp = static_cast<float>(P.CP),
          vap = static_cast<float>(P.VAP), dynamic = 0.0f;
    PROPERTY(fluid, static_cast<float>(P.TEM), den, dynamic, vis, cp, vap);
    P.DEN = as_stored(den);
    P.VIS = as_stored(vis);
    P.CP = as_stored(cp);
    P.VAP = as_stored(vap);
  }
  show_boxes();
  return 2;
}

int PREV_FLUID() { return step(-1); }

int NEXT_FLUID() { return step(+1); }

void BRANCH_FLUID1(char& CH, float& RX, float& RY, int IFLAG, int& IBUT) {
  set_units();
  IBUT = 0;
  if (CH != ' ') return;
  BRANCHES_BLOCK& B = BRANCHES;
  if (IFLAG == 0) {
    int ibr = 0, nj = 0, njn = 0;
    float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
    FIND_FITTING_JOINT_ISO(RX, RY, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
    B.ID_CURRENT = ibr;
  }
  bool loaded = false;
  for (;;) {
    const int c = B.ID_CURRENT;
    if (c < 1 || c > B.NBRANCH || B.ISTART(c) < 0) return;
    // Previous and Next have loaded the branch already.
    if (!loaded) UPDATE_PARAMETERS_VIS(c);
    set_switches();
    IBUT = show_dialog();
    if (IBUT != PREVIOUS_BUTTON && IBUT != NEXT_BUTTON) break;
    loaded = true;
  }
  switch (IBUT) {
    case OK_BUTTON:
      CHANGED();
      UPDATE_CURRENT_VIS();
      UPDATE_PARAMETERS_VIS(B.ID_CURRENT);
      break;
    case ALL_BUTTON:
    case ALL_ZERO_BUTTON:
      CHANGED();
      UPDATE_CURRENT_VIS();
      UPDATE_PARAMETERS_VIS(B.ID_CURRENT);
      copy_fluid(IBUT == ALL_ZERO_BUTTON);
      break;
    default: break;  // Cancel, Escape or the close box: nothing more is stored
  }
}
