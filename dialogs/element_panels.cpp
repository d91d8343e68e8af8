// The input panels of the element kinds: each kind's panel is one
// description (its rows, radio groups, check boxes, buttons and link line,
// in building order), and one builder shows any of them in the element
// dialog's frame. The controls write into the edit buffer at once; the few
// immediate actions store the element and redraw the strip before "&Ok".
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

BUILT_USER_BLOCK BUILT_USER;
SEC_TEMP_BLOCK SEC_TEMP;
CONTROL_VALVE_TEXT_BLOCK CONTROL_VALVE_TEXT;
PANEL_LINK_BLOCK PANEL_LINK;

namespace {

// Where the box of a value row starts, and where its ": " goes.
constexpr double BOX_COLUMN = 19.0;
constexpr double COLON_COLUMN = 17.5;
constexpr int REAL_WIDTH = 12;
constexpr int INTEGER_BOX_WIDTH = 4;
constexpr int LINK_WIDTH = 4;  // branch and system numbers pass 99
constexpr double NEXT = -1.0;  // a column that continues the line
// The toolkit's boxes are wider than their characters: a 12-wide box from
// column 19 reaches column 32, and its spin arrows column 36. Controls the
// descriptions place at those columns move right by these cells.
constexpr double RIGHT_COLUMN = 32.0;
constexpr double RIGHT_SHIFT = 1.0;
constexpr double SPIN_SHIFT = 4.5;  // the Close and Open buttons, beside a state box
// The last row whose controls still lie inside the 200-pixel frame; a panel
// reaching further has its rows below the second drawn closer together.
constexpr double LAST_ROW = 8.4;
constexpr double KEPT_ROWS = 2.0;

enum class Part {
  VALUE,       // label, ": ", a white box, unit
  TEXT,        // a fixed text
  READ_TEXT,   // a read-only text field
  READ_REAL,   // a read-only real field
  CHECK,       // a check box
  RADIO,       // a radio button; `group` starts a new group
  BUTTON,      // a push button
  PICTURE,     // a push button showing a picture
  PUMP_LIST,   // the drop-down of the library's pump names
  LINK_LINE,   // the linked partner, when one is found
};

// One control of a panel (or one row of controls, for VALUE).
struct Entry {
  Part part = Part::TEXT;
  double column = NEXT, row = 0.0;
  std::string label;
  double* real = nullptr;
  int* integer = nullptr;
  TextRef text{nullptr, 0};
  std::string unit;
  int width = 0;
  bool colon = true;       // VALUE: ": " after the label
  int* enable = nullptr;   // greyed while it holds 0
  gui::Callback action;
  bool limited = false;    // VALUE: kept in lo..hi, stepped by step
  double lo = 0.0, hi = 0.0, step = 0.0;
  bool group = false;      // RADIO: first of its group
  std::string separator = ": ";
};

// Which enable switches a panel computes before it shows.
enum class Greying { NONE, BUILT_USER, SECONDARY };

struct Panel {
  int title = 0;  // ISELECT_TITLE of the assistants it offers; 0 none
  Greying greying = Greying::NONE;
  void (*prepare)() = nullptr;  // before the building steps
  std::vector<Entry> entries;
};

// ---- Pieces of the descriptions ----

ELEMENT_GASH_INFO_BLOCK& G = ELEMENT_GASH_INFO;

double& item(int i) { return ELEMENT_GASH_INFO.ELEMENT_DATA(i); }

Entry value(double row, std::string label, double& var, std::string unit = {}, int* enable = nullptr) {
  Entry e;
  e.part = Part::VALUE;
  e.column = 1.0;
  e.row = row;
  e.label = std::move(label);
  e.real = &var;
  e.unit = std::move(unit);
  e.width = REAL_WIDTH;
  e.enable = enable;
  return e;
}

Entry integer_value(double row, std::string label, int& var) {
  Entry e;
  e.part = Part::VALUE;
  e.column = 1.0;
  e.row = row;
  e.label = std::move(label);
  e.integer = &var;
  e.width = INTEGER_BOX_WIDTH;
  e.colon = false;
  return e;
}

// A state box: 0 shut .. 1 open in steps of 0.05, stored at once.
Entry state_value(double row, std::string label, double& var) {
  Entry e = value(row, std::move(label), var);
  e.limited = true;
  e.lo = 0.0;
  e.hi = 1.0;
  e.step = 0.05;
  e.action = ISET_VALVE;
  return e;
}

Entry head_change(double row) { return value(row, "Head change", item(1), " [metre]"); }

Entry fixed_text(double column, double row, std::string label) {
  Entry e;
  e.part = Part::TEXT;
  e.column = column;
  e.row = row;
  e.label = std::move(label);
  return e;
}

Entry check(double column, double row, std::string label, int& var, gui::Callback action, int* enable = nullptr) {
  Entry e;
  e.part = Part::CHECK;
  e.column = column;
  e.row = row;
  e.label = std::move(label);
  e.integer = &var;
  e.action = std::move(action);
  e.enable = enable;
  return e;
}

Entry radio(double column, double row, std::string label, int& var, bool first, int* enable = nullptr,
            gui::Callback action = {}) {
  Entry e;
  e.part = Part::RADIO;
  e.column = column;
  e.row = row;
  e.label = std::move(label);
  e.integer = &var;
  e.group = first;
  e.enable = enable;
  e.action = std::move(action);
  return e;
}

Entry button(double column, double row, std::string label, gui::Callback action, int* enable = nullptr,
             int width = 7) {
  Entry e;
  e.part = Part::BUTTON;
  e.column = column;
  e.row = row;
  e.label = std::move(label);
  e.action = std::move(action);
  e.enable = enable;
  e.width = width;
  return e;
}

Entry picture_button(double column, double row, std::string picture, gui::Callback action) {
  Entry e;
  e.part = Part::PICTURE;
  e.column = column;
  e.row = row;
  e.label = std::move(picture);
  e.action = std::move(action);
  return e;
}

Entry read_real(double column, double row, double& var, int width) {
  Entry e;
  e.part = Part::READ_REAL;
  e.column = column;
  e.row = row;
  e.real = &var;
  e.width = width;
  return e;
}

Entry read_text(double column, double row, TextRef var, int width) {
  Entry e;
  e.part = Part::READ_TEXT;
  e.column = column;
  e.row = row;
  e.text = var;
  e.width = width;
  return e;
}

Entry link_line(double row, std::string branch, std::string fitting, std::string system) {
  Entry e;
  e.part = Part::LINK_LINE;
  e.column = 1.0;
  e.row = row;
  e.label = std::move(branch);
  e.unit = std::move(fitting);
  e.separator = std::move(system);
  return e;
}

// "Kvelocity" and "Kflow" as one group.
void k_forms(std::vector<Entry>& v, double column, double row, int* enable = nullptr) {
  v.push_back(radio(column, row, "Kvelocity", STATE_KV.IKV, true, enable));
  v.push_back(radio(column, row + 1.0, "Kflow", STATE_KV.IKQ, false, enable));
}

void built_or_user(std::vector<Entry>& v) {
  v.push_back(radio(32, 1, "Built-in", STATE_KV.IBUILT, true, nullptr, IGREY_BU));
  v.push_back(radio(40, 1, "User", STATE_KV.IUSER, false, nullptr, IGREY_BU));
}

// The K row, Built-in / User and the K forms of the valves and the filter.
std::vector<Entry> valve_k_rows() {
  BUILT_USER_BLOCK& B = BUILT_USER;
  std::vector<Entry> v;
  v.push_back(value(1, "Full flow K factor ", item(6), {}, &B.IFFK_GREY));
  built_or_user(v);
  k_forms(v, 40, 2, &B.IKCHECKBOX_GREY);
  return v;
}

void assist_buttons(std::vector<Entry>& v, int* enable) {
  v.push_back(button(19.0, 2.5, "&Assist", KFACTOR_ASSIST, enable));
  v.push_back(button(40.0, 4.0, "&Kvel<>Kflo", CONVERT_ASSIST, enable));
}

void state_rows(std::vector<Entry>& v, std::string label, double& var) {
  v.push_back(state_value(5.5, std::move(label), var));
  // Beside the box's spin arrows; a 36-pixel button is five cells wide.
  v.push_back(picture_button(32.0 + SPIN_SHIFT, 5.5, "CLOSE", ISET_VALVE_STATE_CLOSE));
  v.push_back(picture_button(36.0 + SPIN_SHIFT + 1.5, 5.5, "OPEN", ISET_VALVE_STATE_OPEN));
}

// ---- The descriptions, one per panel ----

void load_element_pump() {
  SET_ACCURACY(item(1), 3);
  GET_PUMP_PARAMETERS(G.ID_CENT_PUMP);
}

Panel centrifugal_pump() {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  Panel p;
  p.prepare = load_element_pump;
  std::vector<Entry>& v = p.entries;
  v.push_back(fixed_text(1.0, 0.5, "Pump Id:"));
  Entry list;
  list.part = Part::PUMP_LIST;
  list.column = 8.0;
  list.row = 0.5;
  list.width = 32;
  list.action = IUPDATE_PUMP_CHOICE;
  v.push_back(list);
  // Past the list's arrow, which takes some four cells more than its 32.
  v.push_back(button(42.0 + 3.0, 0.5, "&Define", PUMP_DETAILS1, nullptr, 0));
  v.push_back(check(1.0, 2.0, "Reverse flow", G.IFLOW_DIR, DRAW_DIR));
  v.push_back(fixed_text(10.0, 3.25, "Speed"));
  v.push_back(fixed_text(19.0, 3.25, "Flow"));
  v.push_back(fixed_text(27.0, 3.25, "Head"));
  v.push_back(fixed_text(35.0, 3.25, "NPSH"));
  v.push_back(fixed_text(1.0, 4.5, "Design"));
  v.push_back(read_text(10.0, 4.5, PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C, 8));  // "Undefined" whole
  v.push_back(read_real(19.0, 4.5, W.DUTY_FLOW_DES, 8));
  v.push_back(read_real(27.0, 4.5, W.DUTY_HEAD_DES, 8));
  v.push_back(read_real(35.0, 4.5, W.DUTY_NPSH_DES, 8));
  v.push_back(fixed_text(1.0, 5.75, "Operating"));
  Entry speed;
  speed.part = Part::VALUE;
  speed.column = 10.0;
  speed.row = 5.75;
  speed.real = &item(11);
  speed.width = 8;
  speed.colon = false;
  speed.action = IUPDATE_PUMP_SPEED;
  v.push_back(speed);
  v.push_back(read_real(19.0, 5.75, W.DUTY_FLOW_OP, 8));
  v.push_back(read_real(27.0, 5.75, W.DUTY_HEAD_OP, 8));
  v.push_back(read_real(35.0, 5.75, W.DUTY_NPSH_OP, 8));
  v.push_back(head_change(9.0));
  return p;
}

Panel pd_pump() {
  Panel p;
  p.entries = {value(1, "Flow rate ", item(3), " [m^3/hr]"),
               check(1.0, 3.0, "Reverse flow", G.IFLOW_DIR, DRAW_DIR), head_change(7)};
  return p;
}

Panel pipe() {
  Panel p;
  p.entries = {value(1, "Pipe length", item(2), " [metres]"), value(3, "Bend ratio ", item(5), " [-]"),
               integer_value(4, "90 degree bends: ", G.IELEMENT_DATA(6)),
               integer_value(5, "45 degree bends: ", G.IELEMENT_DATA(7)), head_change(7)};
  return p;
}

Panel bend() {
  Panel p;
  p.entries = {value(1, "Bend angle ", item(4), " [degrees]"), value(3, "Bend ratio ", item(5), " [-]"),
               head_change(7)};
  return p;
}

Panel valve1() {
  Panel p;
  p.title = 1;
  p.greying = Greying::BUILT_USER;
  p.entries = valve_k_rows();
  assist_buttons(p.entries, &BUILT_USER.IFFK_GREY);
  state_rows(p.entries, "Valve state ", item(9));
  p.entries.push_back(head_change(7));
  p.entries.push_back(link_line(9, "Linked-branch", ",fitting", ",system"));
  return p;
}

Panel valve2() {
  BUILT_USER_BLOCK& B = BUILT_USER;
  Panel p = valve1();
  std::vector<Entry> disc = {
      radio(32, 2, "Guided", STATE_KV.IGUIDE, true, &B.IGUIDE_GREY),
      radio(32, 3, "Plug", STATE_KV.IPLUG, false, &B.IGUIDE_GREY),
      check(1.0, 2.5, "Check valve", STATE_KV.ICHECK, gui::chain({IGREY_BU, DRAW_DIR})),
      check(1.0, 3.5, "Reverse flow", G.IFLOW_DIR, DRAW_DIR, &B.ICHECK_GREY)};
  // After the K forms, before the assistants' buttons.
  const auto after_k_forms = static_cast<std::ptrdiff_t>(valve_k_rows().size());
  p.entries.insert(p.entries.begin() + after_k_forms, disc.begin(), disc.end());
  return p;
}

Panel valve3() {
  BUILT_USER_BLOCK& B = BUILT_USER;
  Panel p;
  p.title = 1;
  p.greying = Greying::BUILT_USER;
  std::vector<Entry>& v = p.entries;
  v.push_back(value(1, "Full flow K factor ", item(6), {}, &B.IFFK_GREY));
  built_or_user(v);
  v.push_back(radio(32, 2, "Tilt", STATE_KV.ITILT, true, &B.IGUIDE_GREY));
  v.push_back(radio(32, 3, "Duo", STATE_KV.IDUAL, false, &B.IGUIDE_GREY));
  v.push_back(radio(32, 4, "Swing", STATE_KV.ISWING, false, &B.IGUIDE_GREY));
  k_forms(v, 40, 2, &B.IKCHECKBOX_GREY);
  v.push_back(check(1.0, 3.5, "Reverse flow", G.IFLOW_DIR, DRAW_DIR));
  assist_buttons(v, &B.IFFK_GREY);
  v.push_back(head_change(7));
  return p;
}

Panel control_valve() {
  Panel p;
  p.prepare = [] { ICONTROL_VALVE(); };  // the head change goes with the defaults
  std::vector<Entry>& v = p.entries;
  v.push_back(read_text(1.0, 1.0, CONTROL_VALVE_TEXT.CONTROL_TYPE, 4));
  v.push_back(fixed_text(COLON_COLUMN, 1.0, ": "));
  Entry box = value(1, {}, item(3));
  box.column = BOX_COLUMN;
  box.colon = false;
  v.push_back(box);
  v.push_back(read_text(NEXT, 1.0, CONTROL_VALVE_TEXT.CONTROL_UNITS, 8));
  v.push_back(check(NEXT, 1.0, "Head control", CONTROL_VALVE.IFLOW_CONTROL, ICONTROL_VALVE));
  v.push_back(check(1.0, 3.0, "Reverse flow", G.IFLOW_DIR, DRAW_DIR));
  return p;
}

Panel nozzle() {
  Panel p;  // IBUILT 0 comes with the defaults
  std::vector<Entry>& v = p.entries;
  v.push_back(value(1, "K factor", item(6)));
  v.push_back(button(19.0, 2.5, "&Assist", NOZZLE_ASSIST));
  k_forms(v, 36.0, 0.5);
  v.push_back(button(36.0, 2.5, "&Kvel<>Kflo", CONVERT_ASSIST));
  return p;
}

Panel filter() {
  Panel p;
  p.title = 2;
  p.greying = Greying::BUILT_USER;
  p.entries = valve_k_rows();
  assist_buttons(p.entries, &BUILT_USER.IFFK_GREY);
  state_rows(p.entries, "Dirt state  ", item(11));
  p.entries.push_back(head_change(7));
  return p;
}

Panel orifice() {
  Panel p;
  p.entries = {value(1, "Throat diameter", item(7), " [mm]")};
  return p;
}

Panel reservoir() {
  Panel p;
  std::vector<Entry>& v = p.entries;
  v.push_back(value(1, "Exit K factor ", item(6)));
  k_forms(v, 36.0, 0.5);
  v.push_back(button(36.0, 2.5, "&Kvel<>Kflo", CONVERT_ASSIST));
  v.push_back(check(1.0, 3.0, "No entry loss", G.IFLOW_DIR, DRAW_DIR));
  v.push_back(value(5, "Reservoir depth ", item(8), " [metres above lowest pipe]"));
  v.push_back(head_change(7));
  return p;
}

Panel general(int mode) {
  Panel p;
  p.title = 3;
  p.greying = mode == 1 ? Greying::SECONDARY : Greying::BUILT_USER;
  std::vector<Entry>& v = p.entries;
  v.push_back(value(1, "K factor          ", item(6)));
  k_forms(v, 36.0, 0.5);
  v.push_back(button(19.0, 2.5, "&Assist", KFACTOR_ASSIST));
  v.push_back(button(36.0, 2.5, "&Kvel<>Kflo", CONVERT_ASSIST));
  if (mode == 1) {
    Entry thermal = value(5, "Thermal/T outlet ", item(10), " kW or degC");
    thermal.separator = ":";
    v.push_back(thermal);
    v.push_back(check(NEXT, 5, "Temperature", STATE_KV.IHEX_TYPE, IGREY_SEC_CALL));
    v.push_back(value(7, "Secondary temp.  ", item(8), " degC", &SEC_TEMP.IGREY_SEC));
  }
  v.push_back(head_change(9));
  if (mode == 1) v.push_back(link_line(11, "Linked-branch ", ",fitting ", ",system "));
  return p;
}

// ---- The builder ----

// The partner of the element being edited when it is linked and the partner
// is found: its branch, position, system and kind name.
bool find_partner() {
  PANEL_LINK_BLOCK& L = PANEL_LINK;
  L = PANEL_LINK_BLOCK();
  const BRANCHES_BLOCK& B = BRANCHES;
  if (G.IELEMENT_DATA(4) == 0 || B.ID_CURRENT < 1 || B.ID_CURRENT > B.NBRANCH) return false;
  const int slot = IGET_JPOS(B.ID_CURRENT, ELEMENTS.ID_ELEM);
  int match = 0, branch = 0, position = 0, system = 0;
  FIND_MATCHING_LINK(slot, match, branch, position, system);
  if (match == 0) return false;
  L.IBRANCH = branch;
  L.IELEM = position;
  L.ISYSTM = system;
  L.PARTNER_KIND = KIND_NAME(ELEMENTS.ITYPE_EL(match));
  return true;
}

// Rows as the frame holds them (see LAST_ROW); set by build for its panel.
// not reset: set by build for its panel before the panel is read
double g_row_scale = 1.0;

double shown_row(double row) { return row <= KEPT_ROWS ? row : KEPT_ROWS + (row - KEPT_ROWS) * g_row_scale; }

double shown_column(double column) {
  return column >= RIGHT_COLUMN && column != NEXT ? column + RIGHT_SHIFT : column;
}

void place(gui::Window& w, const Entry& e) {
  if (e.column != NEXT) w.at(shown_column(e.column), shown_row(e.row));
}

void set_row_scale(const Panel& p) {
  double last = 0.0;
  for (const Entry& e : p.entries) last = std::max(last, e.row);
  g_row_scale = last > LAST_ROW ? (LAST_ROW - KEPT_ROWS) / (last - KEPT_ROWS) : 1.0;
}

void add_value(gui::Window& w, const Entry& e) {
  if (!e.label.empty() || e.colon) {
    place(w, e);
    w.text(e.label);
  }
  if (e.colon) w.at(COLON_COLUMN, shown_row(e.row)).text(e.separator);
  const double box_column = e.label.empty() && !e.colon ? e.column : BOX_COLUMN;
  if (box_column != NEXT) w.at(box_column, shown_row(e.row));
  if (e.real) w.real_field(*e.real, e.width);
  else w.int_field(*e.integer, e.width);
  w.control_background(gui::WHITE);
  if (e.enable) w.enabled_by(*e.enable);
  if (e.limited) {
    w.spin(e.step, e.lo, e.hi);
    // A value typed outside the range is brought to its limit.
    double* var = e.real;
    const double lo = e.lo, hi = e.hi;
    w.callback(gui::chain({[var, lo, hi] {
                             *var = std::clamp(*var, lo, hi);
                             return 1;
                           },
                           e.action}));
  } else if (e.action) {
    w.callback(e.action);
  }
  if (!e.unit.empty()) w.text(e.unit);
}

void add_link_line(gui::Window& w, const Entry& e) {
  if (!find_partner()) return;
  PANEL_LINK_BLOCK& L = PANEL_LINK;
  place(w, e);
  w.text(e.label).int_field(L.IBRANCH, LINK_WIDTH).read_only();
  w.text(e.unit).int_field(L.IELEM, LINK_WIDTH).read_only();
  w.text(e.separator).int_field(L.ISYSTM, LINK_WIDTH).read_only();
  w.text(" " + std::string(L.PARTNER_KIND.trimmed()));
}

void add_entry(gui::Window& w, const Entry& e) {
  switch (e.part) {
    case Part::VALUE: add_value(w, e); return;
    case Part::LINK_LINE: add_link_line(w, e); return;
    default: break;
  }
  place(w, e);
  switch (e.part) {
    case Part::TEXT: w.text(e.label); break;
    case Part::READ_TEXT: w.text_field(e.text, e.width).read_only(); break;
    case Part::READ_REAL: w.real_field(*e.real, e.width).read_only(); break;
    case Part::CHECK: w.check_box(e.label, *e.integer); break;
    case Part::RADIO:
      if (e.group) w.begin_radio_group();
      w.radio_button(e.label, *e.integer);
      break;
    case Part::BUTTON: w.button(e.label, e.action, e.width); break;
    case Part::PICTURE: w.picture_button(e.label, e.action); break;
    case Part::PUMP_LIST:
      w.drop_down(gui::TextList(PUMPDATA_TEXT.PUMPID), PUMP_DATA.NPUMP, G.ID_CENT_PUMP, e.width, 6)
          .control_background(gui::WHITE);
      break;
    default: break;
  }
  if (e.enable) w.enabled_by(*e.enable);
  if (e.action && e.part != Part::BUTTON && e.part != Part::PICTURE) w.callback(e.action);
}

// The building steps, the same for every kind.
void build(const Panel& p) {
  if (p.prepare) p.prepare();
  // 1. The captions of the assistants the panel offers.
  if (p.title != 0) ASSIST_TITLE.ISELECT_TITLE = p.title;
  // 2. The kind's defaults.
  APPLY_PANEL_DEFAULTS();
  // 3. The enable switches.
  if (p.greying == Greying::BUILT_USER) IGREY_BU();
  if (p.greying == Greying::SECONDARY) {
    IGREY_BU();
    SEC_TEMP.IGREY_SEC = 1 - STATE_KV.IHEX_TYPE;
  }
  // 4-5. The frame emptied; the values shown rounded.
  KILL_WINDOW();
  ROUND_PANEL_VALUES();
  // 6-7. The child window and its rows.
  set_row_scale(p);
  gui::Window w = PANEL_WINDOW();
  for (const Entry& e : p.entries) add_entry(w, e);
  SHOW_PANEL(w);
}

// Stores the element being edited and redraws the strip.
int store_and_draw() {
  UPDATE_ELEMENT();
  DRAW();
  return 1;
}

void set_state(double opening) {
  item(9) = opening;
  item(11) = opening;
  gui::window_update(item(9));
  gui::window_update(item(11));
  store_and_draw();
}

void refresh_duty() {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  for (const double* v : {&W.DUTY_FLOW_DES, &W.DUTY_HEAD_DES, &W.DUTY_NPSH_DES, &W.DUTY_FLOW_OP, &W.DUTY_HEAD_OP,
                          &W.DUTY_NPSH_OP})
    gui::window_update(*v);
  gui::window_update(PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C);
  gui::window_update(item(11));
}

bool names_library_pump() { return G.ID_CENT_PUMP >= 1 && G.ID_CENT_PUMP <= std::min(PUMP_DATA.NPUMP, MAX_PUMPS); }

}  // namespace

void CENTRIPUMP_INPUT() { build(centrifugal_pump()); }
void PDPUMP_INPUT() { build(pd_pump()); }
void PIPE_INPUT() { build(pipe()); }
void BEND_INPUT() { build(bend()); }
void VALVE1_INPUT() { build(valve1()); }
void VALVE2_INPUT() { build(valve2()); }
void VALVE3_INPUT() { build(valve3()); }
void CONTROL_INPUT() { build(control_valve()); }
void NOZZLE_INPUT() { build(nozzle()); }
void FILTER_INPUT() { build(filter()); }
void ORIFICE_INPUT() { build(orifice()); }
void RESERVOIR_INPUT() { build(reservoir()); }
void GENERAL_INPUT(int IGEN_MODE) { build(general(IGEN_MODE)); }

int IGREY_BU() {
  BUILT_USER_BLOCK& B = BUILT_USER;
  const STATE_KV_BLOCK& F = STATE_KV;
  B.ICHECK_GREY = F.ICHECK;
  B.ITILT_GREY = B.IGUIDE_GREY = F.IBUILT == 1 ? 1 : 0;
  B.IKCHECKBOX_GREY = B.IFFK_GREY = F.IBUILT != 1 ? 1 : 0;
  for (const int* s : {&B.IFFK_GREY, &B.IKCHECKBOX_GREY, &B.IGUIDE_GREY, &B.ITILT_GREY, &B.ICHECK_GREY})
    gui::window_update(*s);
  return 1;
}

int ISET_VALVE() { return store_and_draw(); }

int ISET_VALVE_STATE_OPEN() {
  set_state(1.0);
  return 1;
}

int ISET_VALVE_STATE_CLOSE() {
  set_state(0.0);
  return 1;
}

int DRAW_DIR() { return store_and_draw(); }

int ICONTROL_VALVE() {
  CONTROL_VALVE_TEXT_BLOCK& T = CONTROL_VALVE_TEXT;
  const bool head = CONTROL_VALVE.IFLOW_CONTROL == 1;
  T.CONTROL_TYPE = head ? "Head" : "Flow";
  T.CONTROL_UNITS = head ? "[metre]" : "[m^3/hr]";
  gui::window_update(T.CONTROL_TYPE);
  gui::window_update(T.CONTROL_UNITS);
  return 1;
}

int IGREY_SEC_CALL() {
  SEC_TEMP.IGREY_SEC = 1 - STATE_KV.IHEX_TYPE;
  gui::window_update(SEC_TEMP.IGREY_SEC);
  return 2;
}

int IUPDATE_PUMP_SPEED() {
  // Only a pump of the library has a duty to move; no speed appends one.
  if (names_library_pump()) GET_PUMP_PARAMETERS(G.ID_CENT_PUMP);
  refresh_duty();
  return 1;
}

int IUPDATE_PUMP_CHOICE() {
  if (names_library_pump()) GET_PUMP_PARAMETERS(G.ID_CENT_PUMP);
  refresh_duty();
  return 1;
}
