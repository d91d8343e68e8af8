// Controllers: a signal junction whose temperature or pressure sets the
// opening of an isolating valve. The tool that places and deletes them, the
// modify tool, their dialogs, the hit test and their symbol. A valve refers
// to the signal junction's id, not to the controller record, so every
// controller of that junction draws to and acts on every valve carrying it.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"

HYSTERESIS_BLOCK HYSTERESIS;
HYSTERESIS_TEXT_BLOCK HYSTERESIS_TEXT;

namespace {

// The dialog's values, kept from one use to the next.
double g_rm1 = 0.0, g_rm2 = 0.0, g_ro1 = 0.0, g_ro2 = 0.0, g_wght = 0.1, g_hyst = 1.0;
int g_itp = 0, g_id = 0;
int g_invert = 0, g_disable = 0, g_monitor = 1;

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }

float visible_width() {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  SCREEN_EXTENT(x1, y1, x2, y2);
  return x2 - x1;
}

void prompt(const char* text) {
  OP_MODE.MODE_TEXT = text;
  gui::window_update(OP_MODE.MODE_TEXT);
}

// The first valve (branch order, element order) carrying junction id REF.
bool find_valve(int ref, int& ibr, int& pos) {
  // 0 marks every uncontrolled element, never a signal junction.
  if (ref == 0) return false;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i)
    for (int k = 1; k <= BRANCHES.NELEM(i); ++k)
      if (ELEMENTS.IEL_DATA(5, IGET_JPOS(i, k)) == ref) {
        ibr = i;
        pos = k;
        return true;
      }
  return false;
}

// A signal junction can be deleted while its controller stays: it then has
// no position, and only the valve's line counts.
bool junction_position(int id, float& x, float& y) {
  int slot = 0;
  FIND_JUNCTION_POS(id, slot);
  if (slot < 1 || slot > JUNCTIONS.NJUNCTION) return false;
  x = JUNCTIONS.JUNC(slot).x;
  y = JUNCTIONS.JUNC(slot).y;
  return true;
}

// A typed weight beyond 0..1 (the spin arrows stop there, typing does not).
int clamp_weight() {
  g_wght = std::clamp(g_wght, 0.0, 1.0);
  return 1;
}

int check_box_value() { return 1; }

// "Controller" and "Controller modify": the controller's number, the mode,
// six rows, three switches; Ok = 1. The modify form checks every box when
// the focus leaves it.
int controller_dialog(const char* caption, int number, bool check_each) {
  int shown = number;
  double* rows[6] = {&g_rm1, &g_rm2, &g_ro1, &g_ro2, &g_wght, &g_hyst};
  gui::Window w;
  w.caption(caption).background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.text("Controller Id ").int_field(shown, 4).read_only();
  w.new_line().begin_radio_group().radio_button("Proportional", HYSTERESIS.IP).callback(SET_HYST);
  w.new_line().radio_button("Deadband integrator", g_id).callback(SET_HYST);
  for (int k = 1; k <= 6; ++k) {
    w.new_line().data_border(false).text_field(HYSTERESIS_TEXT.HYST_TEXT(k), 22).read_only();
    if (k == 6) w.enabled_by(HYSTERESIS.IP);
    w.text(" : ").data_border(true).real_field(*rows[k - 1], 12).control_background(gui::WHITE);
    if (k == 5)
      w.spin(0.1, 0.0, 1.0).callback(clamp_weight);
    else if (check_each)
      w.callback(check_box_value);
    if (k == 6) w.enabled_by(HYSTERESIS.IP);
  }
  w.new_line().check_box("Invert output", g_invert);
  w.new_line().check_box("Disable", g_disable);
  w.new_line().check_box("Monitor", g_monitor);
  w.new_line().centre().button("Ok").default_button().button("Cancel");
  return w.show();
}

void store_settings(int c) {
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  C.ICONT_TYPE(c) = 2 * g_itp + HYSTERESIS.IP;
  C.RANGE_MEASURE(1, c) = static_cast<float>(std::min(g_rm1, g_rm2));
  C.RANGE_MEASURE(2, c) = static_cast<float>(std::max(g_rm1, g_rm2));
  C.RANGE_OUTPUT(1, c) = static_cast<float>(std::min(g_ro1, g_ro2));
  C.RANGE_OUTPUT(2, c) = static_cast<float>(std::max(g_ro1, g_ro2));
  C.CONT_WEIGHT(c) = static_cast<float>(g_wght);
  C.CONT_HYSTERESIS(c) = static_cast<float>(g_hyst);
  C.ICONT_INVERT(c) = g_invert;
  C.ICONT_DISABLE(c) = g_disable;
  C.ICONT_MONITOR(c) = g_monitor;
}

// The positioning click: the dialog, then the controller on Ok.
void place_controller(float RX, float RY) {
  HYSTERESIS.IP = 1;
  g_id = 0;
  g_itp = 0;
  SET_HYST();
  g_wght = 0.1;
  g_hyst = 1.0;
  g_invert = 0;
  g_disable = 0;
  g_monitor = 1;
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  if (controller_dialog("Controller", C.NCONT_DEF + 1, false) == 1) {
    CHANGED();
    // Records of this junction that no valve carries would act on the new
    // valve too: they go first.
    int ibr = 0, pos = 0;
    if (!find_valve(LINK_DATA.ISELECTED_LINK1, ibr, pos))
      for (int k = C.NCONT_DEF; k >= 1; --k)
        if (C.ICONT_REF(k) == LINK_DATA.ISELECTED_LINK1) REMOVE_CONTROLLER_RECORD(k);
    ELEMENTS.IEL_DATA(5, LINK_DATA.ISELECTED_LINK2) = LINK_DATA.ISELECTED_LINK1;
    const int c = ++C.NCONT_DEF;
    C.ICONT_REF(c) = LINK_DATA.ISELECTED_LINK1;
    C.XY_CONT(1, c) = RX;
    C.XY_CONT(2, c) = RY;
    C.CONT_LAST_TEMP(c) = 0.0f;
    store_settings(c);
    if (in_plan()) DRAW_CONTROLLER(c, IMAGENTA(), IRED(), 0);
  }
  CLEAR_LINK_PICKS();
  prompt("Controller signal source | Delete controller");
}

void pick_signal_junction(float RX, float RY) {
  const int slot = IFIND_JUNCTION_NODE(RX, RY);
  if (slot == 0) return;
  CHANGED();
  CLEAR_LINK_PICKS();
  LINK_DATA.ISELECTED_LINK1 = JUNCTIONS.JUNC(slot).id;
  LINK_DATA.LINK_CREATION_STATE = 1;
  if (in_plan()) DRAW_JUNCTION(LINK_DATA.ISELECTED_LINK1, IGREEN());
  prompt("Select valve to be controlled");
}

void pick_valve(float RX, float RY) {
  int ibr = 0, nj = 0, njn = 0;
  float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  float cx = RX, cy = RY;
  FIND_FITTING_JOINT_ISO(cx, cy, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
  BRANCHES.ID_CURRENT = ibr;
  if (ibr < 1 || ibr > BRANCHES.NBRANCH) return;
  CHANGED();
  if (BRANCHES.ISTART(ibr) < 0 || BRANCHES.NELEM(ibr) < 1) return;
  const int pos = std::max(1, std::min(nj, njn));
  ELEMENTS.ID_ELEM = pos;
  const int jpos = IGET_JPOS(ibr, pos);
  if (IVALVE_TEST(ELEMENTS.ITYPE_EL(jpos)) == 1 && ELEMENTS.IEL_DATA(5, jpos) == 0) {
    LINK_DATA.ISELECTED_LINK2 = jpos;
    LINK_DATA.ISELECTED_BRANCH2 = ibr;
    HIGHLIGHT_ELEMENT.IELM_HIGH = pos;
    HIGHLIGHT_ELEMENT.IHCOLOUR = IGREEN();
    DRAW_BRANCH(ibr, IBLUE(), IRED(), IYELLOW());
    HIGHLIGHT_ELEMENT.IELM_HIGH = 0;
    LINK_DATA.LINK_CREATION_STATE = 2;
    prompt("Position controller");
    return;
  }
  if (IVALVE_TEST(ELEMENTS.ITYPE_EL(jpos)) == 1) {
    prompt("Controller already found on this valve, select a new one");
    LINK_DATA.ISELECTED_LINK2 = 0;
    LINK_DATA.ISELECTED_BRANCH2 = 0;
  } else {
    prompt("Choose Ball, Gate, Butterfly, Globe or Angle valve only");
  }
  DRAW_BRANCH(ibr, IBLUE(), IRED(), IYELLOW());
}

// The controller's box at (x, y), half-size S2 x S, in ICOL2 (filled white first in mode 0).
void draw_box(float x, float y, float S, float S2, int ICOL2, int IIMODE, bool disabled) {
  DRAW_SYMBOL_BOX(x, y, S2, S, ICOL2, IIMODE);
  if (disabled) {
    VECTO2(x + S2, y + S, 1);
    VECTO2(x - S2, y + S, 0);
    VECTO2(x + S2, y - S, 1);
  }
}

}  // namespace

int SET_HYST() {
  Array<Text<22>, 6>& L = HYSTERESIS_TEXT.HYST_TEXT;
  const bool proportional = HYSTERESIS.IP == 1;
  L(1) = proportional ? "Measurement range low" : "Dead band low";
  L(2) = proportional ? "Measurement range high" : "Dead band high";
  L(3) = "Output range low";
  L(4) = "Output range high";
  L(5) = proportional ? "Weighting factor" : "Output increment";
  L(6) = "Input hysteresis";
  for (int k = 1; k <= 6; ++k) gui::window_update(L(k));
  gui::window_update(HYSTERESIS.IP);
  return 1;
}

void CONTROLLER_CREATE(char& CH, float& RX, float& RY) {
  if (CH == '!') {
    // Controllers are drawn in the plan view only: elsewhere there is nothing to point at.
    if (!in_plan()) return;
    const int c = IFIND_CONT(RX, RY);
    if (c == 0) return;
    CHANGED();
    DELETE_CONT(c);
    return;
  }
  if (CH != ' ') return;
  // A controller's symbol is a plan position: the projected cursor of
  // another view would put it at an unrelated place.
  if (!in_plan()) return;
  if (CONTROLLERS.NCONT_DEF >= MAX_CONTROLLERS) return;
  switch (LINK_DATA.LINK_CREATION_STATE) {
    case 0:
      pick_signal_junction(RX, RY);
      break;
    case 1:
      pick_valve(RX, RY);
      break;
    case 2:
      place_controller(RX, RY);
      break;
    default:
      break;
  }
}

void CONTROLLER_MODIFY(char& CH, float& RX, float& RY) {
  if (CH != ' ' || !in_plan()) return;
  const int c = IFIND_CONT(RX, RY);
  if (c == 0) return;
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  HYSTERESIS.IP = C.ICONT_TYPE(c) % 2;
  g_itp = C.ICONT_TYPE(c) / 2;
  g_id = 1 - HYSTERESIS.IP;
  SET_HYST();
  // The stored floats as typed (0.1, not 0.100000001490116).
  g_rm1 = FLOAT_AS_SHOWN(C.RANGE_MEASURE(1, c));
  g_rm2 = FLOAT_AS_SHOWN(C.RANGE_MEASURE(2, c));
  g_ro1 = FLOAT_AS_SHOWN(C.RANGE_OUTPUT(1, c));
  g_ro2 = FLOAT_AS_SHOWN(C.RANGE_OUTPUT(2, c));
  g_wght = FLOAT_AS_SHOWN(C.CONT_WEIGHT(c));
  g_hyst = FLOAT_AS_SHOWN(C.CONT_HYSTERESIS(c));
  g_invert = C.ICONT_INVERT(c);
  g_disable = C.ICONT_DISABLE(c);
  g_monitor = C.ICONT_MONITOR(c);
  if (controller_dialog("Controller modify", c, true) != 1) return;
  CHANGED();
  store_settings(c);
  DRAW_CONTROLLER(c, IMAGENTA(), IRED(), 0);
}

void DELETE_CONT(int ICONT1) {
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  if (ICONT1 < 1 || ICONT1 > C.NCONT_DEF) return;
  int ibr = 0, pos = 0;
  if (find_valve(C.ICONT_REF(ICONT1), ibr, pos)) {
    if (in_plan()) DRAW_CONTROLLER(ICONT1, IWHITE(), IWHITE(), 0);
    ELEMENTS.IEL_DATA(5, IGET_JPOS(ibr, pos)) = 0;
  }
  REMOVE_CONTROLLER_RECORD(ICONT1);
}

int IFIND_CONT(float X, float Y) {
  const float tolerance = 0.025f * visible_width();
  float best = 1.0e30f;
  int result = 0;
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    int ibr = 0, pos = 0;
    // A controller no valve carries (its valve deleted by an older version)
    // is found by its line to the signal junction alone, so it can go.
    const bool valve = find_valve(CONTROLLERS.ICONT_REF(c), ibr, pos);
    float vx = 0, vy = 0, jx = 0, jy = 0, sx = 0, sy = 0, d = 1.0e30f, t = 0;
    int jend = 0;
    GET_CONTROLLER(c, vx, vy, jx, jy, sx, sy);
    if (valve) GET_DIST_LINE(vx, vy, sx, sy, X, Y, d, jend, t);
    if (junction_position(CONTROLLERS.ICONT_REF(c), jx, jy)) {
      float d2 = 0;
      GET_DIST_LINE(jx, jy, sx, sy, X, Y, d2, jend, t);
      d = std::min(d, d2);
    }
    if (d < best && d < tolerance) {
      best = d;
      result = c;
    }
  }
  return result;
}

void GET_CONTROLLER(int ICONTROL, float& RX1, float& RY1, float& RX2, float& RY2, float& RXCONT, float& RYCONT) {
  int ibr = 0, pos = 0;
  if (find_valve(CONTROLLERS.ICONT_REF(ICONTROL), ibr, pos)) FIND_FITTING_CENTRE(ibr, pos, RX1, RY1);
  GET_JUNCTION_POSITION(CONTROLLERS.ICONT_REF(ICONTROL), RX2, RY2);
  RXCONT = CONTROLLERS.XY_CONT(1, ICONTROL);
  RYCONT = CONTROLLERS.XY_CONT(2, ICONTROL);
}

void DRAW_CONTROLLER(int ICONTROL, int ICOL1, int ICOL2, int IIMODE) {
  const CONTROLLERS_BLOCK& C = CONTROLLERS;
  if (ICONTROL < 1 || ICONTROL > C.NCONT_DEF) return;
  const bool screen = SCREEN_DEVICE_SELECTED();
  const float W = visible_width();
  const float S = (screen ? 0.007f : 0.0085f) * W, S2 = (screen ? 0.014f : 0.017f) * W;
  const int ref = C.ICONT_REF(ICONTROL);
  if (ref == 0) return;
  const float x = C.XY_CONT(1, ICONTROL), y = C.XY_CONT(2, ICONTROL);
  float jx = 0, jy = 0;
  const bool junction = junction_position(ref, jx, jy);
  const std::string label = std::string(C.ICONT_TYPE(ICONTROL) % 2 == 0 ? "D" : "P") +
                            (C.ICONT_MONITOR(ICONTROL) == 1 ? "i" : "n") + NUMBER_FIELD(ICONTROL, 3, -1).trim();
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    for (int k = 1; k <= BRANCHES.NELEM(i); ++k) {
      const int j = IGET_JPOS(i, k);
      if (ELEMENTS.IEL_DATA(5, j) != ref) continue;
      float vx = 0, vy = 0;
      FIND_FITTING_CENTRE(i, k, vx, vy);
      COLOUR(ICOL1);
      VECTO2(vx, vy, 0);
      VECTO2(x, y, 1);
      if (junction) VECTO2(jx, jy, 1);
      draw_box(x, y, S, S2, ICOL2, IIMODE, C.ICONT_DISABLE(ICONTROL) == 1);
      if (screen) {
        PLOT_TEXT_CC(label, x, y, 0.4f * S, 0.8f * S, 0.0f);
        continue;
      }
      COLOUR(IBLUE());
      PLOT_TEXT_CC(label, x, y + S / 4.0f, 0.4f * S, 0.8f * S, 0.0f);
      const float s = S / 3.0f;
      NUMBER_XY_ANG(x - S2 + 1.2f * s, y - 0.8f * S, C.RANGE_MEASURE(1, ICONTROL), 5, 1, 0.75f * s, s, false,
                    false, 90.0f);
      NUMBER_XY_ANG(x + S2 - 0.2f * s, y - 0.8f * S, C.RANGE_MEASURE(2, ICONTROL), 5, 1, 0.75f * s, s, false,
                    false, 90.0f);
      NUMBER_XY_ANG(x, y - 0.8f * S, ELEMENTS.EL_DATA(9, j), 5, 3, 0.75f * s, s, true, false, 0.0f);
    }
  }
}

void DRAW_JUNCTION(int ID, int ICOL) {
  float x = 0, y = 0;
  if (!junction_position(ID, x, y)) return;
  COLOUR(ICOL);
  SQUARE(x, y);
}

void GET_JUNCTION_POSITION(int ID, float& X, float& Y) { junction_position(ID, X, Y); }

void RESET_CONTROLLER_DIALOG() {
  g_rm1 = g_rm2 = g_ro1 = g_ro2 = 0.0;
  g_wght = 0.1;
  g_hyst = 1.0;
  g_itp = g_id = g_invert = g_disable = 0;
  g_monitor = 1;
}
