// The option dialogs: which labels and units the drawing shows, the label
// text scale (kept in velmor.ini, section "Text", key "UserTextScale"), the
// calculation tolerances (flow in percent, temperature in degrees C) and the
// status counts.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

// Ticking one box of a group unticks the others; unticking leaves none.
gui::Callback exclusive_in(std::vector<int*> group, int* self) {
  return [group, self] {
    if (*self == 1) {
      for (int* p : group) {
        if (p == self || *p == 0) continue;
        *p = 0;
        gui::window_update(*p);
      }
    }
    return 1;
  };
}

}  // namespace

int IANNOTATE() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const std::vector<int*> junction_labels{&T.IJUNC_NUM, &T.IJUNC_PRES, &T.IJUNC_PRES_ABS, &T.IREFPR_NUM,
                                          &T.ITEMP_PLOT};
  const std::vector<int*> pressure_unit{&T.IBAR, &T.IPASCAL};
  const std::vector<int*> branch_labels{&T.IBRANCH_NUM,  &T.IBRANCH_SYSTEM, &T.IBRANCH_NAM, &T.IBRANCH_DIAM,
                                        &T.IBRANCH_HEAD, &T.IBRANCH_FLOW,   &T.IBRANCH_VELS};
  const std::vector<int*> flow_unit{&T.IM3_PER_HR, &T.IM3_PER_SEC, &T.ILITRE_PER_MIN, &T.IKG_PER_SEC};

  gui::Window w;
  w.caption("Annotation options").background_btnface().style(gui::NO_SYSMENU | gui::NO_MAXMINBOX);
  auto box = [&w](const char* label, int& var) { w.check_box(label, var); };
  auto grouped = [&w](const char* label, int& var, const std::vector<int*>& group) {
    w.check_box(label, var).callback(exclusive_in(group, &var));
  };
  auto line = [&w] { w.new_line().text("  "); };

  w.text("  ");
  box("Junctions", T.IJUNC_DISPL);
  grouped("Junction numbers", T.IJUNC_NUM, junction_labels);
  line();
  box("Junctions on invisible branches", T.IJUNC_INVIS);
  line();
  grouped("Calculated gauge pressures", T.IJUNC_PRES, junction_labels);
  line();
  grouped("Calculated absolute pressures", T.IJUNC_PRES_ABS, junction_labels);
  line();
  grouped("Reference pressures", T.IREFPR_NUM, junction_labels);
  line();
  grouped("bar", T.IBAR, pressure_unit);
  grouped("kPascal", T.IPASCAL, pressure_unit);
  line();
  grouped("Calculated temperatures", T.ITEMP_PLOT, junction_labels);
  w.new_line().text(" ");
  line();
  box("Ghost hidden", T.GHOST_BRANCH);
  line();
  grouped("Branch numbers", T.IBRANCH_NUM, branch_labels);
  line();
  grouped("Branch system", T.IBRANCH_SYSTEM, branch_labels);
  line();
  grouped("Branch names", T.IBRANCH_NAM, branch_labels);
  line();
  grouped("Branch diameters", T.IBRANCH_DIAM, branch_labels);
  line();
  grouped("Branch head changes", T.IBRANCH_HEAD, branch_labels);
  line();
  box("Branch direction", T.IDRAW_DIRECT);
  line();
  grouped("Calculated flows", T.IBRANCH_FLOW, branch_labels);
  line();
  grouped("m^3/h", T.IM3_PER_HR, flow_unit);
  grouped("m^3/sec", T.IM3_PER_SEC, flow_unit);
  grouped("litre/min", T.ILITRE_PER_MIN, flow_unit);
  grouped("kg/sec", T.IKG_PER_SEC, flow_unit);
  line();
  grouped("Calculated velocities", T.IBRANCH_VELS, branch_labels);
  w.new_line().centre().button("&OK", {}, 7).default_button().button("&OK no draw", {}, 7);
  // The boxes act at once; only the redraw waits for the button.
  if (w.show() == 1) DRAW();
  return 1;
}

int ITEXT_OPTIONS() {
  Text<256> ini;
  bool in_system = false;
  GET_INI_LOC("velmor.ini", ini, in_system);
  const std::string file = ini.trim();
  // A scale that is no positive number gives labels of no size (or NaN).
  auto usable = [](double& v) {
    if (!std::isfinite(v) || v < 1.0e-6) v = 1.0;
  };
  double scale = 0.0;
  GET_INI_REAL8(file, "Text", "UserTextScale", scale);
  usable(scale);
  gui::Window()
      .caption("Text")
      .background_btnface()
      .text("Text scale ")
      .real_field(scale, 10)
      .control_background(gui::WHITE)
      .new_line()
      .right_justify()
      .button("&OK")
      .default_button()
      .show();
  usable(scale);
  POST_INI_REAL8(file, "Text", "UserTextScale", scale);
  TEXT_OPTS.USER_TEXT_SCALE = static_cast<float>(scale);
  return 1;
}

namespace {

// The last values of the tolerance fields that lay in their ranges: a value
// typed outside is not taken.
double g_flow_accepted = 0.0, g_temp_accepted = 0.0;

bool in_range(double v, double hi) { return v >= 0.0 && v <= hi; }

// A single-precision tolerance shown to the decimal digits a float holds
// (6): 0.001, not the 0.0009999999 its binary value spells out.
double to_float_digits(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*g", FLT_DIG, static_cast<double>(v));
  return std::strtod(buf, nullptr);
}

int check_flow_tol() {
  if (in_range(SET_TOLS.FLOW_TOL, 10.0))
    g_flow_accepted = SET_TOLS.FLOW_TOL;
  else
    SET_TOLS.FLOW_TOL = g_flow_accepted;
  return 1;
}

int check_temp_tol() {
  if (in_range(SET_TOLS.TEMP_TOL, 20.0))
    g_temp_accepted = SET_TOLS.TEMP_TOL;
  else
    SET_TOLS.TEMP_TOL = g_temp_accepted;
  return 1;
}

}  // namespace

int DEF_TOLE() {
  SET_TOLS.FLOW_TOL = to_float_digits(TOLE_NEW * 100.0f);  // percent, as a new network shows it
  SET_TOLS.TEMP_TOL = to_float_digits(TEMP_ERR_MAX_NEW);
  g_flow_accepted = SET_TOLS.FLOW_TOL;
  g_temp_accepted = SET_TOLS.TEMP_TOL;
  return 1;
}

int SET_TOLERANCES() {
  PERMISSABLE_ERROR_BLOCK& E = PERMISSABLE_ERROR;
  SET_TOLS.FLOW_TOL = to_float_digits(E.TOLE * 100.0f);  // percent, worked out in single precision
  SET_TOLS.TEMP_TOL = to_float_digits(E.TEMP_ERR_MAX);
  g_flow_accepted = in_range(SET_TOLS.FLOW_TOL, 10.0) ? SET_TOLS.FLOW_TOL : to_float_digits(TOLE_NEW * 100.0f);
  g_temp_accepted = in_range(SET_TOLS.TEMP_TOL, 20.0) ? SET_TOLS.TEMP_TOL : to_float_digits(TEMP_ERR_MAX_NEW);
  int r = gui::Window()
              .caption("Calculation tolerances")
              .background_btnface()
              .text("Flow tolerance")
              .text(": ")
              .real_field(SET_TOLS.FLOW_TOL, 10)
              .control_background(gui::WHITE)
              .callback(check_flow_tol)
              .text("%")
              .new_line()
              .text("Temperature tolerance")
              .text(": ")
              .real_field(SET_TOLS.TEMP_TOL, 10)
              .control_background(gui::WHITE)
              .callback(check_temp_tol)
              .text("C")
              .new_line()
              .button("&OK")
              .default_button()
              .button("&Cancel")
              .button("&Default", DEF_TOLE)
              .show();
  if (r == 1) {
    check_flow_tol();
    check_temp_tol();
    const float tole = static_cast<float>(std::max(SET_TOLS.FLOW_TOL, 0.001) / 100.0);
    const float temp = static_cast<float>(std::max(SET_TOLS.TEMP_TOL, 0.001));
    // The tolerances are saved with the network: a new value is a change.
    if (tole != E.TOLE || temp != E.TEMP_ERR_MAX) CHANGED();
    E.TOLE = tole;
    E.TEMP_ERR_MAX = temp;
  }
  return 1;
}

int ISTATUS_BOX() {
  int njunction = JUNCTIONS.NJUNCTION;
  int nbranch = BRANCHES.NBRANCH;
  int nel = BRANCHES.IELEM_POS(BRANCHES.NBRANCH + 1) - 1;
  gui::Window w;
  w.caption("Status").background_btnface().style(gui::NO_SYSMENU | gui::NO_MAXMINBOX);
  w.text("  ").int_field(njunction, 5).read_only().text(" Junctions");
  w.new_line().text("  ").int_field(nbranch, 5).read_only().text(" Branches");
  w.new_line().text("  ").int_field(nel, 5).read_only().text(" Elements");
  w.new_line().centre().button("&Ok").default_button();
  w.show();
  return 1;
}

void RESET_TOLERANCE_FIELDS() { g_flow_accepted = g_temp_accepted = 0.0; }
