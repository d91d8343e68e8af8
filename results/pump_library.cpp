// The pump library dialog "Centrifugal Pump Creation/edit": the pump curves
// of the network entered, browsed, added and deleted, with their plot in
// graph window 3 beside the table (results/pump_plot.cpp). The working copy
// it edits is the dialogs' (dialogs/pump_working_copy.cpp).
#include <algorithm>
#include <vector>

#include "dialogs/dialogs.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "results/results.h"

namespace {

const float PAPER_WIDTH = 150.0f, PAPER_HEIGHT = 125.0f;  // graph window 3

// What the change count compares: the pump count, every stored member of
// every pump record as the pump list walks them, bit for bit (but the point
// count, which Ok counts again from the table compared here), and the
// elements' pump numbers.
struct LibraryState {
  int npump = 0;
  std::vector<unsigned char> pumps;
  std::vector<int> pump_of_element;
  bool operator==(const LibraryState&) const = default;
};

LibraryState take_state() {
  LibraryState s;
  s.npump = PUMP_DATA.NPUMP;
  auto take = [&s](const auto& cell, const auto&) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&cell);
    s.pumps.insert(s.pumps.end(), bytes, bytes + sizeof cell);
  };
  for_each_member<PUMP_MEMBERS, IN_RECORD, NOT_STORED>([&take](auto& a, unsigned) {
    if (static_cast<const void*>(&a) == static_cast<const void*>(&PUMP_DATA.NHEAD_VALS)) return;
    for (int p = 1; p <= MAX_PUMPS; ++p) for_each_cell(a, p, p, take);
  });
  for (int e = 1; e <= MAX_ELEMENTS; ++e) s.pump_of_element.push_back(ELEMENTS.IEL_DATA(2, e));
  return s;
}

// Set by Delete while the dialog is open: a deletion is a change even when
// the library ends as it began (the only, blank pump deleted and renewed).
// not reset: set when each library dialog starts
bool pump_deleted = false;

// The element dialog is open: the edit buffer holds the element being edited.
bool element_being_edited() { return DRAWING_TOOLS.IDRAW_MODE % 2 == 1; }

int redraw() {
  SELECT_GRAPH_WINDOW(3);
  REDRAW_PUMP();
  return 1;
}

// Previous, Next: store the shown pump, show pump p.
int step_to(int p) {
  UPDATE_CURRENT_PUMP();
  GET_PUMP_PARAMETERS(p);
  SET_PUMP_GREYING();
  return redraw();
}

// The closing steps of every button and the close box.
void fill_blank_name() {
  Text<40>& name = PUMPDATA_TEXT_TEMP.PUMPID_TEMP;
  NONULL1(name);
  if (name.blank() && PUMP_DATA.IPUMP_POS >= 1) name = FORMAT("('Pump ',I2.2)", {PUMP_DATA.IPUMP_POS});
}

void build_dialog(gui::Window& w) {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  w.caption("Centrifugal Pump Creation/edit").font("Arial").background_btnface();
  w.text("Pump ").int_field(L.IPUMP_POS, 2).read_only().text("  Id : ");
  w.text_field(PUMPDATA_TEXT_TEMP.PUMPID_TEMP, 40).control_background(gui::WHITE).callback(REDRAW_CALLBACK1);
  w.new_line().open_box(gui::BoxStyle::NO_BORDER);

  // 2. The table with its duty point.
  w.open_box(gui::BoxStyle::LINE, "Pump Characteristics");
  const double label_x[5] = {0.5, 10, 19.5, 28, 37.5};
  const double field_x[5] = {0.5, 9, 18, 27, 36};
  const char* const labels[5] = {"Flow rate", "Head", "NPSH", "Power", "Effy."};
  const char* const units[5] = {"m\xB3/hr", "metre", "metre", "kW", "%"};
  for (int c = 0; c < 5; ++c) w.at(label_x[c], 0.0).text(labels[c]);
  for (int c = 0; c < 5; ++c) w.at(label_x[c], 1.0).text(units[c]);
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
    const double y = 2.0 + 1.25 * (j - 1);
    for (int c = 1; c <= 5; ++c) {
      w.at(field_x[c - 1], y).real_field(W.FLOWHEADS8(j, c), 8).control_background(gui::WHITE);
      w.callback(REDRAW_CALLBACK1);
      if (c >= 2) w.field_handle(W.IFLOW_VALID(j, c - 1));
    }
  }
  const double duty_y = 2.0 + 1.25 * MAX_PUMP_POINTS + 0.25;
  const char* const duty_labels[5] = {"Duty Flow", "Duty Head", "Duty NPSH", "Duty Power", "Duty Effy."};
  for (int c = 0; c < 5; ++c) w.at(field_x[c], duty_y).text(duty_labels[c]);
  w.at(field_x[0], duty_y + 1.0).real_field(W.DUTY_FLOW, 8).control_background(gui::WHITE).callback(REDRAW_CALLBACK1);
  w.at(field_x[1], duty_y + 1.0).real_field(W.DUTY_HEAD, 8).read_only();
  w.at(field_x[2], duty_y + 1.0).real_field(W.DUTY_NPSH, 8).read_only();
  w.at(field_x[3], duty_y + 1.0).real_field(W.DUTY_POWER, 8).read_only();
  w.at(field_x[4], duty_y + 1.0).real_field(W.DUTY_EFFY, 8).read_only();
  w.close_box();

  // 3. Speeds.
  w.new_line().open_box(gui::BoxStyle::LINE, "Pump Speed Variation");
  w.at(0.5, 0.0).text("Design speed").at(12, 0.0).real_field(W.PUMP_SPEED_DESIGN, 8);
  w.control_background(gui::WHITE).callback(REDRAW_CALLBACK1);
  w.at(23, 0.0).text("Display speed").at(34.5, 0.0).real_field(W.PUMP_SPEED_DISPLAY, 8);
  w.control_background(gui::WHITE).callback(REDRAW_CALLBACK1);
  const char* const disp_labels[5] = {"Disp Flow", "Disp Head", "Disp NPSH", "Disp Power", "Disp Effy."};
  for (int c = 0; c < 5; ++c) w.at(field_x[c], 1.25).text(disp_labels[c]);
  double* const disp[5] = {&W.DUTY_FLOW_RATIO, &W.DUTY_HEAD_RATIO, &W.DUTY_NPSH_RATIO, &W.DUTY_POWER_RATIO,
                           &W.DUTY_EFFY_RATIO};
  for (int c = 0; c < 5; ++c) w.at(field_x[c], 2.25).real_field(*disp[c], 8).read_only();
  w.close_box();

  // 4. NPSH margins.
  w.new_line().open_box(gui::BoxStyle::LINE, "NPSH margins");
  w.at(0.5, 0.0).text("To duty point").at(14, 0.0).real_field(W.NPSH_MARGIN1, 7);
  w.control_background(gui::WHITE).callback(REDRAW_CALLBACK1).text(" +m/-%");
  w.at(31, 0.0).check_box("Blend margin", W.ISMOOTH_MARGIN).callback(REDRAW_CALLBACK1);
  w.at(0.5, 1.25).text("Above duty point").at(14, 1.25).real_field(W.NPSH_MARGIN2, 7);
  w.control_background(gui::WHITE).callback(REDRAW_CALLBACK1).text(" +m/-%").at(29, 1.25).text("to");
  w.at(31, 1.25).real_field(W.NPSH_MARGIN2_FLOW, 7).control_background(gui::WHITE).callback(REDRAW_CALLBACK1);
  w.text(" +m^3/hr/-%");
  w.close_box();

  // 5. The plot.
  w.next_cell().open_box(gui::BoxStyle::LINE, "Pump Curves");
  w.begin_radio_group();
  w.at(1, 0.0).radio_button("Display Flow", W.IDISPLAY_FLOW).callback(REDRAW_CALLBACK1);
  w.at(16, 0.0).radio_button("Display Power", W.IDISPLAY_POWER).callback(REDRAW_CALLBACK1);
  w.at(31, 0.0).radio_button("Display Efficiency", W.IDISPLAY_EFFY).callback(REDRAW_CALLBACK1);
  w.at(1, 1.25);
  SET_GRAPH_WINDOW_HOST(w);
  PREPARE_GRAPH_WINDOW(3);
  SET_NEW_LINE_REQ(0);
  // Sized after the main graphics region (graph window 1, XRES x YRES pixels).
  const int xres = PLODEV.IQMX(24), yres = PLODEV.IQMY(24);
  SET_WINDOWS_SIZE(static_cast<int>(0.40f * static_cast<float>(xres)),
                   static_cast<int>(0.46f * static_cast<float>(yres)), PAPER_WIDTH, PAPER_HEIGHT, 0);
  GSLINI(900002, 0);
  SELECT_GRAPH_WINDOW(3);
  w.close_box();
  w.close_box();

  // 6. Buttons.
  w.new_line().right_justify();
  w.button("&Previous", IPREV_PUMP).enabled_by(L.IPREV_PUMP_GREY);
  w.button("&Next", INEXT_PUMP).enabled_by(L.INEXT_PUMP_GREY);
  w.button("Ne&w", INEW_PUMP).enabled_by(L.INEW_PUMP_GREY);
  w.button("&Delete", IDEL_PUMP).enabled_by(L.IDEL_PUMP_GREY);
  w.button("&Cancel").button("&Ok");
  w.startup_callback(REDRAW_CALLBACK1);
}

}  // namespace

void SET_PUMP_GREYING() {
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  L.IPREV_PUMP_GREY = L.IPUMP_POS <= 1 ? 0 : 1;
  L.INEXT_PUMP_GREY = L.IPUMP_POS >= L.NPUMP ? 0 : 1;
  L.INEW_PUMP_GREY = L.NPUMP >= MAX_PUMPS ? 0 : 1;
  L.IDEL_PUMP_GREY = L.NPUMP <= 0 ? 0 : 1;
}

int IPREV_PUMP() { return step_to(std::max(1, PUMP_DATA.IPUMP_POS - 1)); }

int INEXT_PUMP() { return step_to(std::min(std::max(PUMP_DATA.NPUMP, 1), PUMP_DATA.IPUMP_POS + 1)); }

int INEW_PUMP() {
  UPDATE_CURRENT_PUMP();
  APPEND_BLANK_PUMP();
  SET_PUMP_GREYING();
  return redraw();
}

int IDEL_PUMP() {
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  const int p = L.IPUMP_POS;
  if (p < 1 || p > L.NPUMP) return 1;
  // 1. Pump numbers of the elements follow; so does the element being edited.
  auto renumber = [p](int& n) {
    if (n == p)
      n = 0;
    else if (n > p)
      n -= 1;
  };
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) renumber(ELEMENTS.IEL_DATA(2, IGET_JPOS(b, k)));
  if (element_being_edited()) renumber(ELEMENT_GASH_INFO.ID_CENT_PUMP);
  // 2, 3. The pumps above move down one column with all their values: one
  // pump fewer.
  ERASE_PUMP_RECORD(p);
  // 4. Show the one now at that place (a blank new one when none is left).
  if (L.IPUMP_POS > L.NPUMP) L.IPUMP_POS = std::max(1, L.IPUMP_POS - 1);
  pump_deleted = true;
  GET_PUMP_PARAMETERS(L.NPUMP > 0 ? L.IPUMP_POS : 0);
  SET_PUMP_GREYING();
  return redraw();
}

int PUMP_DETAILS_RESULTS() {
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  // The interactive timer stays quiet while the dialog is open; the element
  // dialog around it may hold the switch already.
  const int prevent_close = DRAWING_TOOLS.IPREVENT_CLOSE;
  DRAWING_TOOLS.IPREVENT_CLOSE = 1;
  // The main view's transformations and marker scale, as the dialog found
  // them: setting up the plot's window starts a scale of 1.
  MAT4 view2d{"view2d"}, view3d{"view3d"};
  TRSAVE(view2d);
  TRSAVE_3D(view3d);
  const float marker_scale = SYM_SCALE.SSCALE;
  const LibraryState before = take_state();
  pump_deleted = false;

  W.IDISPLAY_FLOW = 1;
  W.IDISPLAY_POWER = 0;
  W.IDISPLAY_EFFY = 0;
  // A stored position outside the library shows pump 1 (a new one when empty).
  if (L.IPUMP_POS < 1 || L.IPUMP_POS > L.NPUMP) L.IPUMP_POS = L.NPUMP > 0 ? 1 : 0;
  GET_PUMP_PARAMETERS(L.IPUMP_POS);
  SET_PUMP_GREYING();

  gui::Window w;
  build_dialog(w);
  const int r = w.show();

  fill_blank_name();
  if (r == 6) {  // Ok
    L.NPUMP = std::max(L.NPUMP, L.IPUMP_POS);
    PumpPlotLayout layout;
    PUMP_POINT_LISTS(layout);
    if (L.IPUMP_POS >= 1 && L.IPUMP_POS <= MAX_PUMPS) L.NHEAD_VALS(L.IPUMP_POS) = PUMP_DATA4.NVALY1;
    UPDATE_CURRENT_PUMP();
  }
  DESTROY_GRAPH_WINDOW3();
  TRREST(view2d);
  TRREST_3D(view3d);
  SYMBOL_SCALE(marker_scale);
  if (r == 6) {
    gui::window_update(L.NPUMP);
    gui::window_update(PUMPDATA_TEXT.PUMPID);
  }
  if (pump_deleted || !(before == take_state())) CHANGED();
  DRAWING_TOOLS.IPREVENT_CLOSE = prevent_close;
  return 2;
}
