// The pump library's working copy: the one pump the pump dialog and the
// centrifugal pump element panel show, loaded from and stored into the
// library PUMP_DATA / PUMPDATA_TEXT. Flows m3/h, heads and NPSH m, power kW,
// efficiency %, speeds rpm; the copy is double precision, the library single.
#include <algorithm>
#include <type_traits>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

// The element dialog raises the view mode to an odd value while it is open;
// only then does the edit buffer hold an element being edited.
bool element_being_edited() { return DRAWING_TOOLS.IDRAW_MODE % 2 == 1; }

bool in_library(int p) { return p >= 1 && p <= std::min(PUMP_DATA.NPUMP, MAX_PUMPS); }

// Control characters out of the name; a blank name becomes "Pump NN".
void tidy_name(int p) {
  Text<40>& name = PUMPDATA_TEXT_TEMP.PUMPID_TEMP;
  NONULL1(name);
  if (name.blank() && p >= 1) name = FORMAT("('Pump ',I2.2)", {p});
}

// A working copy that belongs to no pump of the library.
void blank_copy() {
  ZERO_PUMP_DATA();
  PUMPDATA_TEXT_TEMP.PUMPID_TEMP = "";
  PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C = "Undefined";
}

// Library column p emptied, so a pump appended there starts blank whatever
// an earlier pump left in it.
void clear_library_column(int p) { CLEAR_PUMP_RECORD(p); }

// F(library value, working copy, in the table) for each value of pump p
// that the working copy holds: its speeds, duty flow and margins, then every
// cell of its table (flow, head, NPSH, power, efficiency). One list for the
// load and the store, so neither leaves out what the other takes.
template <typename F>
void pump_values(int p, F f) {
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  f(L.PUMP_SPEED_STORE(p), W.PUMP_SPEED_DESIGN, false);
  f(L.PUMP_DISPLAY_STORE(p), W.PUMP_SPEED_DISPLAY, false);
  f(L.DUTY_FLOW_STORE(p), W.DUTY_FLOW, false);
  f(L.NPSH_MARGIN1_STORE(p), W.NPSH_MARGIN1, false);
  f(L.NPSH_MARGIN2_STORE(p), W.NPSH_MARGIN2, false);
  f(L.NPSH_MARGIN2_FLOW_STORE(p), W.NPSH_MARGIN2_FLOW, false);
  f(L.ISMOOTH_MARGIN_STORE(p), W.ISMOOTH_MARGIN, false);
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
    f(L.FLOW(j, p), W.FLOWHEADS8(j, 1), true);
    f(L.HEAD(j, p), W.FLOWHEADS8(j, 2), true);
    f(L.HEADNPSH(j, p), W.FLOWHEADS8(j, 3), true);
    f(L.FLOWPOWR(j, p), W.FLOWHEADS8(j, 4), true);
    f(L.FLOWEFFY(j, p), W.FLOWHEADS8(j, 5), true);
  }
}

}  // namespace

void ZERO_PUMP_DATA() {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  W.FLOWHEADS8.fill(0.0);
  W.PUMP_SPEED_DESIGN = W.PUMP_SPEED_DISPLAY = 0.0;
  W.DUTY_FLOW = W.DUTY_HEAD = W.DUTY_NPSH = W.DUTY_POWER = W.DUTY_EFFY = 0.0;
  W.DUTY_FLOW_RATIO = W.DUTY_HEAD_RATIO = W.DUTY_NPSH_RATIO = W.DUTY_POWER_RATIO = W.DUTY_EFFY_RATIO = 0.0;
  W.DUTY_FLOW_DES = W.DUTY_HEAD_DES = W.DUTY_NPSH_DES = 0.0;
  W.DUTY_FLOW_OP = W.DUTY_HEAD_OP = W.DUTY_NPSH_OP = 0.0;
  W.SPEED_RATIO = 0.0;
  W.NPSH_MARGIN1 = W.NPSH_MARGIN2 = W.NPSH_MARGIN2_FLOW = 0.0;
  W.ISMOOTH_MARGIN = 0;
}

void GET_PUMP_DATA() {
  const int p = PUMP_DATA.IPUMP_POS;
  if (!in_library(p)) return;
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  const PUMP_DATA_BLOCK& L = PUMP_DATA;
  // 1. The per-pump values, and the table to 3 decimals.
  pump_values(p, [](const auto& library, auto& copy, bool in_table) {
    copy = library;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(copy)>, double>) {
      if (in_table) SET_ACCURACY(copy, 3);
    }
  });
  W.DUTY_FLOW_DES = W.DUTY_FLOW;
  // 2. The stored pump's duty point at design speed, NPSH without margin.
  PREPARE_CENTRIFUGAL_PUMPS();
  float head = 0.0f, npsh = 0.0f, power = 0.0f, effy = 0.0f, npsh_margin = 0.0f;
  GET_CENTRIFUGAL_PUMP_OP(p, L.DUTY_FLOW_STORE(p), head, npsh, power, effy, npsh_margin);
  W.DUTY_HEAD_DES = head;
  W.DUTY_NPSH_DES = npsh;
  // 3. The operating speed; only an element being edited takes the design
  // speed as its own (a buffer left by another tool is not touched).
  const double design = W.PUMP_SPEED_DESIGN;
  double operating = element_being_edited() ? ELEMENT_GASH_INFO.ELEMENT_DATA(11) : 0.0;
  if (operating <= 0.0 && design > 0.0) {
    operating = design;
    if (element_being_edited()) ELEMENT_GASH_INFO.ELEMENT_DATA(11) = design;
  }
  // 4. The duty point at the operating speed.
  if (operating > 0.0 && design > 0.0) {
    W.SPEED_RATIO = operating / design;
    W.DUTY_FLOW_OP = W.SPEED_RATIO * W.DUTY_FLOW_DES;
    W.DUTY_HEAD_OP = W.SPEED_RATIO * W.SPEED_RATIO * W.DUTY_HEAD_DES;
    W.DUTY_NPSH_OP = W.SPEED_RATIO * W.SPEED_RATIO * W.DUTY_NPSH_DES;
    Text<12> c = FORMAT("(F12.2)", {design});
    NOSPACE(c);
    PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C = c;
  } else {
    W.DUTY_FLOW_OP = W.DUTY_FLOW_DES;
    W.DUTY_HEAD_OP = W.DUTY_HEAD_DES;
    W.DUTY_NPSH_OP = W.DUTY_NPSH_DES;
    PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C = "Undefined";
  }
}

void UPDATE_CURRENT_PUMP() {
  const int p = PUMP_DATA.IPUMP_POS;
  if (p < 1 || p > MAX_PUMPS) return;
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  L.NPUMP = std::max(L.NPUMP, p);
  Text<40> name = PUMPDATA_TEXT_TEMP.PUMPID_TEMP;
  NONULL1(name);
  PUMPDATA_TEXT.PUMPID(p) = name;
  pump_values(p, [](auto& library, const auto& copy, bool) {
    library = static_cast<std::remove_cvref_t<decltype(library)>>(copy);
  });
}

void APPEND_BLANK_PUMP() {
  // The tables have no room for a 51st pump.
  if (PUMP_DATA.NPUMP >= MAX_PUMPS) return;
  blank_copy();
  PUMP_DATA.NPUMP = std::max(PUMP_DATA.NPUMP, 0) + 1;
  PUMP_DATA.IPUMP_POS = PUMP_DATA.NPUMP;
  clear_library_column(PUMP_DATA.NPUMP);
  tidy_name(PUMP_DATA.IPUMP_POS);
  gui::window_update(PUMPDATA_TEXT_TEMP.PUMPID_TEMP);
}

void GET_PUMP_PARAMETERS(int I) {
  if (in_library(I)) {
    PUMP_DATA.IPUMP_POS = I;
    PUMPDATA_TEXT_TEMP.PUMPID_TEMP = PUMPDATA_TEXT.PUMPID(I);
    GET_PUMP_DATA();
  } else if (PUMP_DATA.NPUMP <= 0) {
    // An empty library gains the pump it is to show.
    APPEND_BLANK_PUMP();
    return;
  } else {
    // No pump (none chosen, or a number outside the library): nothing is
    // read and nothing is appended; no library pump is the shown one.
    blank_copy();
    PUMP_DATA.IPUMP_POS = 0;
  }
  tidy_name(PUMP_DATA.IPUMP_POS);
  gui::window_update(PUMPDATA_TEXT_TEMP.PUMPID_TEMP);
}

int PUMP_DETAILS1() {
  int& pump = ELEMENT_GASH_INFO.ID_CENT_PUMP;
  pump = PUMP_DATA.NPUMP <= 0 ? 1 : std::clamp(pump, 1, std::min(PUMP_DATA.NPUMP, MAX_PUMPS));
  SET_NOT_OK();
  PUMP_DATA.IPUMP_POS = pump;
  PUMP_DETAILS();
  CENTRIPUMP_INPUT();
  SET_OK();
  return 1;
}
