// The one rule of the results: they are valid only while nothing that the
// analysis reads has changed since it ran. Each change a user makes from a
// menu, a dialog or the timer, each early stop of Calculate and each look is
// followed through: the results are valid exactly when the rule keeps them,
// the drawing holds no label or time that a full redraw would not draw, and
// a Save writes either no results or results that an analysis of the saved
// file gives to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "fresh_results.h"
#include "model/analysis_settings.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

const char* const PUMPS = "Centrifugal Pump Creation/edit";
// The pump dialog's fields: 1 the number, 2 the name, then the table by rows
// of five (flow, head, NPSH, power, efficiency).
int pump_cell(int row, int column) { return 3 + (row - 1) * 5 + (column - 1); }

// A pump loop drawn as a triangle, ten pixels a unit: junctions 1 (20,10),
// 2 (60,10) and 3 (60,40); branch 1 the pump (curve 1 of two) from 1 to 2,
// branch 2 100 m of pipe and a gate valve from 2 to 3, branch 3 100 m of
// pipe back to 1; water, 1.5 bar at junction 1. Calculated at one time, its
// flows, junction pressures and file name with the time of the results
// drawn; the clock then shows another time, which a drawing without results
// carries.
class ResultsRule : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    folder_ = test_folder();
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
  }
  void TearDown() override {
    SET_CLOCK_FOR_TESTS("", "");
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    DragToolTest::TearDown();
  }

  // The drawn pump triangle with a second pump curve, "Spare", the same as
  // the first.
  static void build_loop() {
    build_drawn_pump_triangle();
    PUMP_DATA.NPUMP = 2;
    PUMPDATA_TEXT.PUMPID(2) = "Spare";
    for (int j = 1; j <= 4; ++j) {
      PUMP_DATA.FLOW(j, 2) = PUMP_DATA.FLOW(j, 1);
      PUMP_DATA.HEAD(j, 2) = PUMP_DATA.HEAD(j, 1);
    }
    PUMP_DATA.NHEAD_VALS(1) = PUMP_DATA.NHEAD_VALS(2) = 4;
  }

  // The network saved to NAME in the test's folder and read back, with its
  // results.
  void saved_and_read(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = folder_ + "/" + name;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/" + name;
    ASSERT_EQ(READ_NETWORK(), 0);
    ASSERT_EQ(PFDAT.ICAL, 1);
  }

  // A reference of 3.0 bar set by the reference tool at (X, Y).
  void new_reference_at(float x, float y) {
    CLEAR_MODES();
    choose_mode(DRAWING_TOOLS.IREF_MODE, REF_SET);
    gui_test::answer("Reference pressure definition", [](gui_test::Window& w) {
      w.set_field(3, "3.0");
      w.press("Ok");
    });
    left_click(x, y);
  }

  // The pressures shown at junctions 1 to N.
  static void shown_pressures(float* shown, int n) {
    for (int j = 1; j <= n; ++j) {
      int istat = 1;
      FIND_PRESSURE(j, shown[j], istat);
      ASSERT_EQ(istat, 0) << "junction " << j;
    }
  }

  // The pressures at junctions 1 to N of the next Calculate are SHOWN.
  static void expect_next_calculate_gives(const float* shown, int n) {
    gui_test::close_boxes_quietly(true);
    ICALCULATE();
    gui_test::close_boxes_quietly(false);
    gui_test::reset();
    ASSERT_EQ(PFDAT.ICAL, 1);
    for (int j = 1; j <= n; ++j) {
      float p = 0.0f;
      int istat = 1;
      FIND_PRESSURE(j, p, istat);
      EXPECT_NEAR(shown[j], p, 1.0e-4f) << "junction " << j;
    }
  }

  // EXTRA: more of the network, before it is calculated.
  void calculated_loop(const std::function<void()>& extra = {}) {
    close_network_window(window_control);
    NEW_SYSTEM1();
    build_loop();
    if (extra) extra();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    FILE_OPENED.STORE_FILE_SHORT = "LOOP.VLM";
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
    ICALCULATE();
    ASSERT_EQ(PFDAT.ICAL, 1) << "the loop did not solve";
    gui_test::reset();  // the analysis' own windows
    SET_CLOCK_FOR_TESTS("06/02/09", "09:30:00");
    SET_GRAPHICS_SURFACE(nullptr);
    open_network_window(window_control, PX, PY, 100.0f, 50.0f);
    SET_GRAPHICS_SURFACE(&recorder);
    DRAWING_TOOLS.IBRANCH_FLOW = 1;
    DRAWING_TOOLS.IJUNC_PRES = 1;
    DRAW();
    with_results_ = gui_test::region_image(1);
  }

  // The drawing as a full redraw of the network as it now is gives it.
  static bool drawn_as_redrawn() {
    const gui_test::Image shown = gui_test::region_image(1);
    DRAW();
    return shown.pixels == gui_test::region_image(1).pixels;
  }

  // Saves, reads the file back and analyses it again: "" when the file holds
  // no results, or results that the analysis of it gives to the bit.
  std::string saved_as_analysed(bool* had_results = nullptr) {
    FILE_TO_OPEN.STORE_FILE = folder_ + "/saved.vlm";
    if (SAVE_NETWORK() != 0) return "not saved";
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/saved.vlm";
    if (READ_NETWORK() != 0) return "not read back";
    if (had_results) *had_results = PFDAT.ICAL == 1;
    if (PFDAT.ICAL != 1) return "";
    const std::vector<std::uint32_t> saved = analysis_result_bits(), saved_heads = held_heads();
    gui_test::close_boxes_quietly(true);
    ICALCULATE();
    gui_test::close_boxes_quietly(false);
    if (PFDAT.ICAL != 1) return "the saved network does not solve";
    if (analysis_result_bits() != saved) return "the saved results are not those of the saved network";
    return held_heads() == saved_heads ? "" : "the saved held heads are not those of the saved network";
  }
  // As saved_as_analysed, for a network whose analysis moved a controller's
  // valve: the saved network analysed again ends where the saved results
  // did, its openings the same and its flows within the flow tolerance of
  // the largest (the same solution, reached from another start, not the
  // same bits).
  std::string saved_as_analysed_by_a_controller() {
    FILE_TO_OPEN.STORE_FILE = folder_ + "/saved.vlm";
    if (SAVE_NETWORK() != 0) return "not saved";
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/saved.vlm";
    if (READ_NETWORK() != 0) return "not read back";
    if (PFDAT.ICAL != 1) return "no results saved";
    std::vector<float> flows, openings;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) flows.push_back(PFDA7.Q0(ii));
    for (int j = 1; j <= MAX_ELEMENTS; ++j) openings.push_back(ELEMENTS.EL_DATA(9, j));
    gui_test::close_boxes_quietly(true);
    ICALCULATE();
    gui_test::close_boxes_quietly(false);
    if (PFDAT.ICAL != 1) return "the saved network does not solve";
    float largest = 0.0f;
    for (float q : flows) largest = std::max(largest, std::fabs(q));
    if (flows.size() != static_cast<std::size_t>(PFDA4.NBRANCH_REQUIRED)) return "other branches analysed";
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
      if (std::fabs(PFDA7.Q0(ii) - flows[ii - 1]) > PERMISSABLE_ERROR.TOLE * largest) return "other flows";
    for (int j = 1; j <= MAX_ELEMENTS; ++j)
      if (ELEMENTS.EL_DATA(9, j) != openings[j - 1]) return "other openings";
    NEW_SYSTEM1();  // no fresh-analysis check: the same solution, not the same bits
    return "";
  }
  // The held head of every element of an analysed branch, which the file
  // stores with the results.
  static std::vector<std::uint32_t> held_heads() {
    std::vector<std::uint32_t> b;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      const int branch = PFDA4.IREQUIRED_BRANCH(ii);
      for (int k = 1; k <= BRANCHES.NELEM(branch); ++k)
        b.push_back(std::bit_cast<std::uint32_t>(ELEMENTS.SPARE_DATA(1, IGET_JPOS(branch, k))));
    }
    return b;
  }

  // Runs ITEM as the menu item of a window runs it, the window layer's
  // after-callback included.
  static void from_menu(const std::function<int()>& item) {
    gui_test::answer("Menu", [](gui_test::Window& w) {
      w.press_menu({"&Item"});
      w.close();
    });
    gui::Window().caption("Menu").menu_item({"&Item"}, item).text("drawing").show();
  }

  static void pumps_dialog(std::function<void(gui_test::Window&)> fn) {
    from_menu([fn] {
      gui_test::answer(PUMPS, fn);
      return PUMP_DETAILS_RESULTS();
    });
  }

  // A left click at junction 1 in the reference pressure tool, its dialog
  // answered with FN.
  static void reference_dialog(std::function<void(gui_test::Window&)> fn) {
    CLEAR_MODES();
    choose_mode(DRAWING_TOOLS.IREF_MODE, REF_SET);
    gui_test::answer("Reference pressure definition", std::move(fn));
    left_click(20.0f, 10.0f);
  }

  // A reverse-acting proportional pressure controller on junction 3
  // driving the gate valve.
  static void pressure_controller() {
    const int valve = IGET_JPOS(2, 2);
    ELEMENTS.IEL_DATA(5, valve) = 3;
    set_pressure_controller(
        {.signal = 3, .type = PRESSURE_PROPORTIONAL, .low = 2.0f, .high = 3.5f, .weight = 0.5f, .invert = 1});
    CONTROLLERS.XY_CONT(1, 1) = 70.0f;
    CONTROLLERS.XY_CONT(2, 1) = 30.0f;
  }
  // Branch 3 heats the water: a 100 kW heater, then a reference exchanger
  // at 20 degrees C; the thermal calculation on.
  static void heated() {
    ASSERT_NE(insert_heater(3, 2, 100.0f), 0);
    ASSERT_NE(insert_reference_exchanger(3, 3, 20.0f), 0);
    DRAWING_TOOLS.ITHERM_REQ = 0;
  }
  // The heated loop with its junctions out of order: junction 3 is 9, and
  // a junction no branch ends at, 4 at (30, 30), comes first in the table.
  static void heated_with_a_free_junction() {
    heated();
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
      if (BRANCHES.ISTART(i) == 3) BRANCHES.ISTART(i) = 9;
      if (BRANCHES.IEND(i) == 3) BRANCHES.IEND(i) = 9;
    }
    JUNCTIONS.JUNC(3).id = 9;
    add_junction(4, 30.0f, 30.0f);
    const VERTEX free = JUNCTIONS.JUNC(4);
    for (int s = 4; s >= 2; --s) JUNCTIONS.JUNC(s) = JUNCTIONS.JUNC(s - 1);
    JUNCTIONS.JUNC(1) = free;
    JUNCTIONS.JUNC_REF = 10;
  }
  // The gate valve a control valve holding 40 m3/h.
  static void flow_control_valve() {
    const int valve = IGET_JPOS(2, 2);
    ELEMENTS.ITYPE_EL(valve) = KIND_CONTROL_VALVE;
    ELEMENTS.EL_DATA(3, valve) = 40.0f;
  }
  // The pump a positive displacement pump of 80 m3/h.
  static void displacement_pump() {
    const int pump = IGET_JPOS(1, 1);
    ELEMENTS.ITYPE_EL(pump) = KIND_PD_PUMP;
    ELEMENTS.IEL_DATA(2, pump) = 0;
    ELEMENTS.EL_DATA(3, pump) = 80.0f;
  }
  void print() {
    gui_test::answer_printer(folder_ + "/print.pdf");
    from_menu(PRINT_DATA2);
  }
  static void print_pumps() {
    from_menu([] {
      gui_test::answer("Centrifugal pump results", [](gui_test::Window& w) { w.close(); });
      return PRINT_PUMPS();
    });
  }
  static void tolerances(int field, const char* value) {
    from_menu([field, value] {
      gui_test::answer("Calculation tolerances", [field, value](gui_test::Window& w) {
        w.set_field(field, value);
        w.press("&OK");
      });
      return SET_TOLERANCES();
    });
  }

  static void ok_box(const char* caption) {
    gui_test::answer(caption, [](gui_test::Window& w) { w.press(1); });
  }
  static float& el(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }

  std::string folder_;
  gui_test::Image with_results_;
};

// One row for each kind of change: the results valid exactly when the rule
// keeps them, the drawing as a full redraw draws it, and the save.
TEST_F(ResultsRule, EveryChangeIsJudgedByWhatTheAnalysisReads) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool kept;
    std::function<void()> network = {};  // more of the network before it is calculated
    // The junction tool writes a new junction's number with glyphs a few
    // pixels off those of a full redraw, results or none: not compared.
    bool drawing_compared = true;
  };
  const auto pump_field = [](int field, const char* value) {
    return [field, value] {
      pumps_dialog([field, value](gui_test::Window& w) {
        w.set_field(field, value);
        w.press("Ok");
      });
    };
  };
  const Case cases[] = {
      {"the NPSH of the pump in use edited", pump_field(pump_cell(2, 3), "5"), true},
      {"the power of the pump in use edited", pump_field(pump_cell(2, 4), "12"), true},
      {"the efficiency of the pump in use edited", pump_field(pump_cell(2, 5), "70"), true},
      {"the name of the pump in use edited", pump_field(2, "Booster"), true},
      {"an NPSH margin of the pump in use edited", pump_field(65, "0.5"), true},
      {"the design speed of the pump in use edited", pump_field(58, "1450"), false},
      {"the temperature tolerance, no thermal calculation", [] { tolerances(2, "0.01"); }, true},
      {"the temperature tolerance of a thermal calculation", [] { tolerances(2, "0.01"); }, false, heated},
      {"Print, a flow control valve", [this] { print(); }, true, flow_control_valve},
      {"Print Pumps, a flow control valve", print_pumps, true, flow_control_valve},
      {"Print, a positive displacement pump", [this] { print(); }, true, displacement_pump},
      {"Print Pumps, a positive displacement pump", print_pumps, true, displacement_pump},
      {"a junction created",
       [] {
         CLEAR_MODES();
         choose_mode(DRAWING_TOOLS.IJUNC_CRE, JUNCTION_CRE_MODE);
         DRAW();  // the tool's own drawing of the network, as Redraw gives it
         left_click(80.0f, 40.0f);
         ASSERT_EQ(JUNCTIONS.NJUNCTION, 5);
       },
       true, heated_with_a_free_junction, false},
      {"a free junction deleted",
       [] {
         CLEAR_MODES();
         choose_mode(DRAWING_TOOLS.IJUNC_DEL, JUNCTION_DEL_MODE);
         DRAW();  // the tool's own drawing of the network, as Redraw gives it
         left_click(30.0f, 30.0f);
         ASSERT_EQ(JUNCTIONS.NJUNCTION, 3);
       },
       true, heated_with_a_free_junction},
      {"unused junctions deleted",
       [] {
         from_menu(DELETE_UNUSED);
         ASSERT_EQ(JUNCTIONS.NJUNCTION, 3);
       },
       true, heated_with_a_free_junction},
      {"junctions out of order renumbered",
       [] {
         from_menu(JUNCTION_RENUMBER);
         ASSERT_EQ(JUNCTIONS.JUNC(4).id, 4);
       },
       true, heated_with_a_free_junction},
      {"the curve of the pump in use edited",
       [] {
         pumps_dialog([](gui_test::Window& w) {
           w.set_field(pump_cell(2, 2), "39");
           w.press("Ok");
         });
       },
       false},
      {"the curve of a pump not in use edited",
       [] {
         pumps_dialog([](gui_test::Window& w) {
           w.press("Next");
           w.set_field(pump_cell(2, 2), "39");
           w.press("Ok");
         });
       },
       true},
      {"the pump in use deleted",
       [] {
         pumps_dialog([](gui_test::Window& w) {
           w.press("Delete");
           w.press("Ok");
         });
       },
       false},
      {"the pump library looked at", [] { pumps_dialog([](gui_test::Window& w) { w.press("Cancel"); }); }, true},
      {"bends exclude length", [] { from_menu(BEND_SET); }, false},
      {"a reference pressure changed",
       [] {
         reference_dialog([](gui_test::Window& w) {
           w.set_field(3, "3.0");
           w.press("Ok");
         });
       },
       true},
      // The shift moves the pressure a controller measures: other openings.
      {"a reference pressure changed, a pressure controller in the system",
       [] {
         reference_dialog([](gui_test::Window& w) {
           w.set_field(3, "3.0");
           w.press("Ok");
         });
       },
       false, pressure_controller},
      {"a reference pressure changed, the pressure controller switched off",
       [] {
         reference_dialog([](gui_test::Window& w) {
           w.set_field(3, "3.0");
           w.press("Ok");
         });
       },
       true,
       [] {
         pressure_controller();
         CONTROLLERS.ICONT_DISABLE(1) = 1;
       }},
      {"a reference pressure left as it was, a pressure controller in the system",
       [] { reference_dialog([](gui_test::Window& w) { w.press("Ok"); }); }, true, pressure_controller},
      {"a surface pressure changed",
       [] {
         reference_dialog([](gui_test::Window& w) {
           w.set_field(4, "1.0");
           w.press("Ok");
         });
       },
       true},
      {"reference pressures, Remove all",
       [] { reference_dialog([](gui_test::Window& w) { w.press("Remove all"); }); }, false},
      {"junctions renumbered", [] { from_menu(JUNCTION_RENUMBER); }, true},  // ids 1, 2, 3 already
      {"calculation tolerance unchanged",
       [] {
         from_menu([] {
           gui_test::answer("Calculation tolerances", [](gui_test::Window& w) { w.press("&OK"); });
           return SET_TOLERANCES();
         });
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calculated_loop(c.network);
    c.change();
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(RESULTS_VALID(), c.kept);
    if (c.drawing_compared) {
      EXPECT_TRUE(drawn_as_redrawn());
    }
    if (!c.kept) {
      EXPECT_FALSE(gui_test::region_image(1).pixels == with_results_.pixels);
    }
    bool saved_results = false;
    EXPECT_EQ(saved_as_analysed(&saved_results), "");
    EXPECT_EQ(saved_results, c.kept);
  }
}

// A new reference pressure moves every computed pressure of its system onto
// the new reference at once, as an analysis gives them; the bends setting
// counts as a change, as every stored setting the analysis reads does.
TEST_F(ResultsRule, TheReferenceShiftIsDrawnAtOnceAndBendsCountAChange) {
  calculated_loop();
  reference_dialog([](gui_test::Window& w) {
    w.set_field(3, "3.0");
    w.press("Ok");
  });
  ASSERT_TRUE(RESULTS_VALID());
  float p = 0.0f;
  int istat = 1;
  FIND_PRESSURE(1, p, istat);
  EXPECT_EQ(p, 3.0f);
  const std::vector<std::uint32_t> shifted = analysis_result_bits();
  EXPECT_TRUE(drawn_as_redrawn());
  EXPECT_FALSE(gui_test::region_image(1).pixels == with_results_.pixels);  // the new labels
  ICALCULATE();
  EXPECT_EQ(analysis_result_bits(), shifted);

  calculated_loop();
  NO_CHANGES();
  from_menu(BEND_SET);
  EXPECT_EQ(DRAWING_TOOLS.IBEND_TYPE, 1);
  EXPECT_TRUE(WAS_CHANGED());
}

// Every early stop of Calculate leaves no results, and takes the old labels
// and the old time off the drawing by itself.
TEST_F(ResultsRule, AnAbortedCalculateTakesTheOldResultsOffTheDrawing) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* box;
    bool early = true;  // stopped before the iteration: the old results go before the box
  };
  const Case cases[] = {
      {"input refused", [] { el(2, 1, 2) = -40.0f; }, "Analysis Aborted"},
      {"pump check", [] { ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 7; }, "Analysis Aborted"},
      {"thermal check",
       [] {
         // A heater and no reference temperature, thermal analysis on.
         ASSERT_TRUE(INSERT_ELEMENT_GAP(3, 2));
         const int j = IGET_JPOS(3, 2);
         ELEMENTS.ITYPE_EL(j) = KIND_HEATEX_HOT;
         ELEMENTS.IEL_DATA(1, j) = 1;
         ELEMENTS.EL_DATA(10, j) = 100.0f;
         DRAWING_TOOLS.ITHERM_REQ = 0;
       },
       "Analysis Aborted"},
      {"insufficient branches", [] { BRANCHES.IDEACTIVATE(2) = 1; }, "Analysis Aborted"},
      {"an overflowing head", [] { el(2, 1, 1) = 1.0e38f; }, "Analysis aborted", false},
      {"a solution not finite",
       [] {
         // Accepted after two solves, when the second step has taken the
         // flows to -1e38: the pressures from them are not finite.
         el(2, 1, 1) = 1.0e38f;
         DRAWING_TOOLS.IBATCH_MODE = 1;
         DRAWING_TOOLS.NBATCH_ABORT = 2;
         gui_test::answer("Warning", [](gui_test::Window& w) { w.press("Accept"); });
       },
       "Analysis aborted", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calculated_loop();
    c.spoil();
    // Nothing is taken off before Calculate: the change came from no user event.
    gui_test::Image at_box;
    gui_test::answer(c.box, [&at_box](gui_test::Window& w) {
      at_box = gui_test::region_image(1);
      w.press(1);
    });
    ICALCULATE();
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(PFDAT.ICAL, 0);
    EXPECT_TRUE(drawn_as_redrawn());
    if (c.early) {
      EXPECT_TRUE(at_box.pixels == gui_test::region_image(1).pixels) << "the old results shown with the box";
    }
    EXPECT_FALSE(gui_test::region_image(1).pixels == with_results_.pixels);
    bool saved_results = true;
    EXPECT_EQ(saved_as_analysed(&saved_results), "");
    EXPECT_FALSE(saved_results);
  }
}

// No solution yet when the box asks, and Accept: the flows as they stand are
// the results, drawn with their own time, and a Save holds what the same
// analysis of the saved file, accepted at the same count, gives.
TEST_F(ResultsRule, ANoSolutionAcceptedIsTheResultsAsTheyStand) {
  calculated_loop();
  const std::vector<std::uint32_t> converged = analysis_result_bits();
  DRAWING_TOOLS.IBATCH_MODE = 1;
  DRAWING_TOOLS.NBATCH_ABORT = 3;
  int boxes = 0;
  const auto accept = [&boxes](gui_test::Window& w) {
    ++boxes;
    w.press("Accept");
  };
  gui_test::answer("Warning", accept);
  ICALCULATE();
  EXPECT_EQ(gui_test::pending_answers(), 0);
  ASSERT_EQ(boxes, 1);
  EXPECT_FALSE(LAST_FLOW_CONVERGED());
  EXPECT_TRUE(RESULTS_VALID());
  EXPECT_NE(analysis_result_bits(), converged);
  EXPECT_TRUE(drawn_as_redrawn());
  EXPECT_FALSE(gui_test::region_image(1).pixels == with_results_.pixels);
  gui_test::answer("Warning", accept);
  bool saved_results = false;
  EXPECT_EQ(saved_as_analysed(&saved_results), "");
  EXPECT_TRUE(saved_results);
  EXPECT_EQ(boxes, 2);
}

// Interactive mode, 1 s: a tick whose input is refused shows no flows, and
// the exchange file holds none.
TEST_F(ResultsRule, ARefusedTickShowsNoStaleFlows) {
  calculated_loop();
  el(2, 1, 2) = -40.0f;
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  gui_test::close_boxes_quietly(true);
  gui_test::answer("Network", [](gui_test::Window& w) {
    w.fire_timer();
    w.close();
  });
  gui::Window().caption("Network").timer(1.0, UPDATE_TIME).text("drawing").show();
  gui_test::close_boxes_quietly(false);
  gui_test::reset();
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_TRUE(drawn_as_redrawn());
  EXPECT_FALSE(gui_test::region_image(1).pixels == with_results_.pixels);
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  bool saved_results = true;
  EXPECT_EQ(saved_as_analysed(&saved_results), "");
  EXPECT_FALSE(saved_results);
}

// A tick that analyses while a look's dialog is open: the look changes
// nothing, so the fresh results stay, drawn, whatever the analysis wrote
// (here a controller's valve opening, moved since the pipe was lengthened
// after the last results: the saved network analysed again ends at the
// same openings and flows, from another start).
TEST_F(ResultsRule, ATickDuringALookKeepsTheFreshResults) {
  calculated_loop(pressure_controller);
  const float& opening = ELEMENTS.EL_DATA(9, IGET_JPOS(2, 2));
  const float opening_before = opening;
  el(2, 1, 2) = 300.0f;
  ASSERT_FALSE(RESULTS_VALID());
  // The main window's one-second timer, left open beside the drawing.
  int clock = 0;
  gui::Window().caption("Clock").timer(1.0, UPDATE_TIME).text("clock").leave_open(clock).show();
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  bool fresh_in_look = false;
  std::string stamp_in_look;
  CLEAR_MODES();
  choose_mode(DRAWING_TOOLS.IREF_MODE, REF_SET);
  gui_test::answer("Reference pressure definition", [&](gui_test::Window& look) {
    SET_CLOCK_FOR_TESTS("06/02/09", "09:31:00");
    gui_test::open_windows("Clock").back().fire_timer();  // delivered by the look's own loop
    fresh_in_look = RESULTS_VALID();
    stamp_in_look = std::string(DATES.EMIT.view());
    look.press("&Cancel");
  });
  left_click(20.0f, 10.0f);
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  clock = 0;
  gui::window_update(clock);
  gui_test::reset();
  ASSERT_TRUE(fresh_in_look) << "the tick did not analyse";
  EXPECT_NE(opening, opening_before) << "the tick's analysis moved no controller";
  EXPECT_EQ(std::string(DATES.EMIT.view()), stamp_in_look);
  EXPECT_TRUE(RESULTS_VALID());
  EXPECT_TRUE(drawn_as_redrawn());
  EXPECT_EQ(saved_as_analysed_by_a_controller(), "");
}

// A right-click Reverse of a one-element branch turns its zero values into
// minus zero: the same values, so the results stay.
TEST_F(ResultsRule, AZeroOfEitherSignIsOneValue) {
  calculated_loop();
  // Reverse negates the first datum of every element; the pump's is 0.
  const int pump = IGET_JPOS(1, 1);
  ASSERT_EQ(std::bit_cast<std::uint32_t>(ELEMENTS.EL_DATA(1, pump)), 0u);
  ELEMENTS.EL_DATA(1, pump) = -0.0f;
  EXPECT_TRUE(RESULTS_VALID());
  ELEMENTS.EL_DATA(1, pump) = 1.0e-30f;  // a value, however small, is not
  EXPECT_FALSE(RESULTS_VALID());

  calculated_loop();
  CLEAR_MODES();
  choose_mode(DRAWING_TOOLS.IBRAN_REV, BRANCH_REV_MODE);
  right_click(40.0f, 10.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ELEMENTS.EL_DATA(1, pump)), 0x80000000u);
  EXPECT_TRUE(RESULTS_VALID());
  EXPECT_EQ(saved_as_analysed(), "");
}

// Two references in the loop's system: 1.5 bar at junction 1 (entry 1) and
// 0.7 bar at junction 2 or 3 (entry 2). A new 3.0 bar reference at any
// junction takes entry 1; the analysis fixes the first reference it meets
// walking its branch list, which may be entry 2. After Ok the pressures are
// those the next Calculate gives, whether the results came from an
// analysis or from the file (where the new pressures are shifted, not
// worked out: to a rounding).
TEST_F(ResultsRule, ANewReferenceShowsWhatTheNextCalculateGives) {
  const float at[4][2] = {{}, {20.0f, 10.0f}, {60.0f, 10.0f}, {60.0f, 40.0f}};
  for (int second : {2, 3}) {
    for (int target = 1; target <= 3; ++target) {
      for (bool from_file : {false, true}) {
        SCOPED_TRACE(std::string(from_file ? "after Open" : "after Calculate") + ", second reference at " +
                     std::to_string(second) + ", new one at " + std::to_string(target));
        calculated_loop([second] {
          PFDAT.NREFPR = 2;
          PFDA3.IDRNOL(2) = second;
          PFDA3.RNOINP(2) = 0.7f;
          PFDA3.RSPINP(2) = 0.0f;
        });
        if (from_file) {
          ASSERT_NO_FATAL_FAILURE(saved_and_read("two.vlm"));
        }
        new_reference_at(at[target][0], at[target][1]);
        ASSERT_EQ(PFDA3.IDRNOL(1), target);
        ASSERT_TRUE(RESULTS_VALID());
        float shown[4] = {};
        ASSERT_NO_FATAL_FAILURE(shown_pressures(shown, 3));
        if (!from_file) {
          EXPECT_EQ(valid_results_not_fresh(), "");
          continue;
        }
        expect_next_calculate_gives(shown, 3);
      }
    }
  }
}

// Two systems: the pump triangle (1.5 bar at junction 1) and a second pump
// loop of junctions 4 and 5 (2 bar at junction 4). A new reference in the
// second system, at junction 5, shifts that system's pressures: those shown
// are the next Calculate's, whether the results came from an analysis or
// from the file (shifted there, to a rounding).
TEST_F(ResultsRule, ANewReferenceInTheSecondSystemShowsWhatTheNextCalculateGives) {
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "after Open" : "after Calculate");
    calculated_loop([] {
      add_junction(4, 80.0f, 10.0f);
      add_junction(5, 80.0f, 40.0f);
      JUNCTIONS.JUNC_REF = 6;
      add_branch(4, 5, {KIND_CENTRIFUGAL_PUMP});
      add_branch(5, 4, {KIND_PIPE});
      fill_with_water(5);
      ELEMENTS.IEL_DATA(2, IGET_JPOS(4, 1)) = 1;
      ELEMENTS.EL_DATA(2, IGET_JPOS(5, 1)) = 200.0f;
      PFDAT.NREFPR = 2;
      PFDA3.IDRNOL(2) = 4;
      PFDA3.RNOINP(2) = 2.0f;
      PFDA3.RSPINP(2) = 0.0f;
    });
    if (from_file) {
      ASSERT_NO_FATAL_FAILURE(saved_and_read("systems.vlm"));
    }
    new_reference_at(80.0f, 40.0f);
    ASSERT_EQ(PFDA3.IDRNOL(2), 5);
    ASSERT_TRUE(RESULTS_VALID());
    float shown[6] = {};
    ASSERT_NO_FATAL_FAILURE(shown_pressures(shown, 5));
    EXPECT_EQ(shown[5], 3.0f);
    expect_next_calculate_gives(shown, 5);
  }
}

// The pump dialog's Ok on a network just read from its file, with no
// change and with edits of what the analysis does not read: the results
// stay, and are those a fresh analysis of the network gives. (The reader
// counts ten points a curve, Ok the filled ones.)
TEST_F(ResultsRule, ThePumpDialogsOkAfterOpenKeepsTheResults) {
  const struct {
    const char* what;
    int field;  // 0: none
    const char* value;
  } rows[] = {
      {"no change", 0, ""},
      {"the name edited", 2, "Booster"},
      {"an NPSH edited", pump_cell(2, 3), "5"},
      {"a power edited", pump_cell(2, 4), "12"},
      {"an efficiency edited", pump_cell(2, 5), "70"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    calculated_loop();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/opened.vlm";
    ASSERT_EQ(SAVE_NETWORK(), 0);
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/opened.vlm";
    ASSERT_EQ(READ_NETWORK(), 0);
    ASSERT_TRUE(RESULTS_VALID());
    pumps_dialog([&row](gui_test::Window& w) {
      if (row.field != 0) w.set_field(row.field, row.value);
      w.press("Ok");
    });
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_TRUE(RESULTS_VALID());
    bool saved_results = false;
    EXPECT_EQ(saved_as_analysed(&saved_results), "");
    EXPECT_TRUE(saved_results);
  }
}

// Another value for a cell of any type the tables hold.
template <typename V>
void give_another_value(V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    v = !v;
  } else if constexpr (std::is_arithmetic_v<V>) {
    v = v == V{} ? V{1} : static_cast<V>(v * 3 / 2 + 1);
  } else {
    v = v.trimmed() == "Q" ? "R" : "Q";
  }
}

// One cell of a record: its name, and how to give it another value and its
// own back.
struct Cell {
  std::string name;
  std::function<void()> change, restore;
};
template <typename C>
Cell cell_of(std::string name, C& c) {
  const C kept = c;
  return {std::move(name), [&c] { give_another_value(c); }, [&c, kept] { c = kept; }};
}
// Every cell of slot S of the records of LIST, as its one member list
// names them.
template <typename LIST>
void record_cells(int s, std::vector<Cell>& out) {
  for_each_member<LIST, IN_RECORD>([&](auto& a, unsigned) {
    using A = std::remove_cvref_t<decltype(a)>;
    if constexpr (requires { A::ROWS; }) {
      for (int r = 1; r <= A::ROWS; ++r)
        out.push_back(cell_of(a.name() + std::string("(") + std::to_string(r) + ")", a(r, s)));
    } else {
      out.push_back(cell_of(std::string(a.name()), a(s)));
    }
  });
}
std::string member_of_cell(const std::string& name) { return name.substr(0, name.find('(')); }

// The members no analysis reads, written out by hand: where the drawing puts
// an element, a link or a controller; what every analysis works out afresh
// (the held heads, the property copies); the point counts (the curves take
// every filled row); what only the pump results show (the NPSH, power and
// efficiency curves, the margins) and the pump's name; the controller's
// monitor flag.
const std::set<std::string> NOT_READ = {
    "EL_PROPORTION", "XYZ_ELEM", "SPARE_DATA", "ELEM_DENS", "ELEM_VISC", "ELEM_CP", "ELEM_VAP",
    "NHEAD_VALS", "NNPSH_VALS", "HEADNPSH", "NPOWR_VALS", "FLOWPOWR", "NEFFY_VALS", "FLOWEFFY",
    "NPSH_MARGIN1_STORE", "NPSH_MARGIN2_STORE", "NPSH_MARGIN2_FLOW_STORE", "ISMOOTH_MARGIN_STORE", "PUMPID",
    "XY_LINK", "ICONT_MONITOR", "XY_CONT"};

// Each cell of every record of the calculated network, and each setting,
// given another value in turn: the results go out of date exactly when the
// analysis reads it. The pump runs on the last curve of the library; a
// controller drives the valve; a link record stands beside them.
TEST_F(ResultsRule, EveryCellTheAnalysisReadsCountsAndNoOther) {
  calculated_loop([] {
    pressure_controller();
    ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 2;  // "Spare", the last curve
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 7;
    LINKS.LINK_TYPE(1) = 1;
    LINKS.XY_LINK(1, 1) = 40.0f;
    LINKS.XY_LINK(2, 1) = 30.0f;
  });
  ASSERT_EQ(PUMP_DATA.NPUMP, 2);
  std::vector<Cell> cells;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) record_cells<BRANCH_MEMBERS>(b, cells);
  for (int j = 1; j <= LAST_ELEMENT_SLOT(); ++j) record_cells<ELEMENT_MEMBERS>(j, cells);
  record_cells<PUMP_MEMBERS>(2, cells);
  record_cells<LINK_MEMBERS>(1, cells);
  record_cells<CONTROLLER_MEMBERS>(1, cells);
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) {
    cells.push_back(cell_of("id", JUNCTIONS.JUNC(s).id));
    cells.push_back(cell_of("x", JUNCTIONS.JUNC(s).x));  // where it is drawn
  }
  cells.push_back(cell_of("IDRNOL", PFDA3.IDRNOL(1)));
  cells.push_back(cell_of("RNOINP", PFDA3.RNOINP(1)));
  cells.push_back(cell_of("RSPINP", PFDA3.RSPINP(1)));
  for_each_analysis_setting([&](const char* name, auto& setting, auto, unsigned) {
    cells.push_back(cell_of(name, setting));
  });
  // No thermal calculation ran: its tolerance is not read.
  const std::set<std::string> not_read_here = {"x", "TEMP_ERR_MAX"};
  int read = 0;
  for (const Cell& c : cells) {
    const bool kept = NOT_READ.count(member_of_cell(c.name)) != 0 || not_read_here.count(c.name) != 0;
    c.change();
    EXPECT_EQ(RESULTS_VALID(), kept) << c.name;
    c.restore();
    PFDAT.ICAL = 1;
    ASSERT_TRUE(RESULTS_VALID()) << c.name << " given its own value back";
    if (!kept) ++read;
  }
  EXPECT_GT(read, 100);

  // With a thermal calculation its tolerance counts.
  calculated_loop(heated);
  ASSERT_TRUE(THERMAL.THERMAL_REQUIRED);
  PERMISSABLE_ERROR.TEMP_ERR_MAX *= 2.0f;
  EXPECT_FALSE(RESULTS_VALID());
}

// A change the editor never saw (a table edited behind its back, as a batch
// line does): Save compares what the analysis reads and stores no results.
TEST_F(ResultsRule, SaveStoresNoResultsOfAChangeNoHandlerSaw) {
  calculated_loop();
  el(2, 1, 2) = 300.0f;
  ASSERT_EQ(PFDAT.ICAL, 1);
  bool saved_results = true;
  EXPECT_EQ(saved_as_analysed(&saved_results), "");
  EXPECT_FALSE(saved_results);
}

// Every setting of the one list: File > New gives it its value, and the file
// keeps what it was given.
TEST_F(ResultsRule, FileNewAndTheFileTakeEverySettingOfTheList) {
  const auto as_text = [](const auto& v) { return std::to_string(v); };
  calculated_loop();
  std::vector<std::string> given;
  for_each_analysis_setting([&](const char*, auto& setting, auto, unsigned) {
    give_another_value(setting);
    given.push_back(as_text(setting));
  });
  FILE_TO_OPEN.STORE_FILE = folder_ + "/settings.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  NEW_SYSTEM1();
  // File > New's values written out here, not taken from the list, so that a
  // wrong value in the list shows: the flow and temperature tolerances, the
  // thermal calculation on, bends adding their own loss.
  const std::map<std::string, double> new_values = {
      {"TOLE", 1.0e-5f}, {"TEMP_ERR_MAX", 0.005f}, {"ITHERM_REQ", 0.0}, {"IBEND_TYPE", 0.0}};
  std::size_t i = 0;
  for_each_analysis_setting([&](const char* name, auto& setting, auto value, unsigned role) {
    EXPECT_EQ(as_text(setting), (role & SETTING_NEW_KEEPS) != 0 ? given[i] : as_text(value)) << name;
    if ((role & SETTING_NEW_KEEPS) == 0) {
      const auto expected = new_values.find(name);
      if (expected == new_values.end())
        ADD_FAILURE() << name << ": no File > New value written in the test";
      else
        EXPECT_EQ(static_cast<double>(setting), expected->second) << name;
    }
    ++i;
  });
  FILE_TO_OPEN.STORE_FILE = folder_ + "/settings.vlm";
  ASSERT_EQ(READ_NETWORK(), 0);
  i = 0;
  for_each_analysis_setting([&](const char* name, auto& setting, auto, unsigned) {
    EXPECT_EQ(as_text(setting), given[i++]) << name;
  });
}

// Every stored switch and tolerance an analysis reads is in the settings
// list (which the results' digest, File > New and the file walk): each
// switch of the editor's state and each tolerance, given another value in
// turn, either leaves what a fresh analysis gives as it was or is listed.
// The network has bends and a thermal calculation; the switches that steer
// how an analysis runs (interactive and batch mode, the guards) are left
// out, as are the views.
TEST_F(ResultsRule, EverySettingTheAnalysisReadsIsListed) {
  static_assert(sizeof(DRAWING_TOOLS_BLOCK) % sizeof(int) == 0, "the editor's switches are ints");
  calculated_loop([] {
    heated();
    ELEMENTS.IEL_DATA(6, IGET_JPOS(2, 1)) = 3;  // three 90-degree bends in the pipe,
    ELEMENTS.EL_DATA(5, IGET_JPOS(2, 1)) = 1.5f;  // of radius 1.5 bores
  });
  ASSERT_TRUE(THERMAL.THERMAL_REQUIRED);
  std::set<const void*> listed;
  for_each_analysis_setting([&](const char*, auto& setting, auto, unsigned) { listed.insert(&setting); });
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const std::set<const void*> steering = {
      &T.INTERACTIVE_MODE, &T.PERIOD_INTERACTIVE, &T.INT_COUNTDOWN, &T.IN_CALCULATE, &T.IBATCH_MODE,
      &T.NBATCH_ABORT, &T.IPREVENT_CLOSE, &T.IDRAW_MODE, &T.NSAVES};
  const auto analysed = [] {
    gui_test::close_boxes_quietly(true);
    ICALCULATE();
    gui_test::close_boxes_quietly(false);
    gui_test::reset();
    return analysis_result_bits();
  };
  const std::vector<std::uint32_t> as_set = analysed();
  ASSERT_EQ(PFDAT.ICAL, 1);
  const auto judge = [&](const char* what, std::size_t n, const void* cell, const std::function<void()>& change,
                         const std::function<void()>& restore) {
    if (steering.count(cell) != 0) return;
    change();
    const bool read = analysed() != as_set;
    restore();
    EXPECT_FALSE(read && listed.count(cell) == 0) << what << " " << n << ": read by the analysis, not in the list";
  };
  int* switches = reinterpret_cast<int*>(&DRAWING_TOOLS);
  for (std::size_t n = 0; n < sizeof(DRAWING_TOOLS_BLOCK) / sizeof(int); ++n) {
    const int kept = switches[n];
    judge("switch", n, &switches[n], [&] { switches[n] = kept == 0 ? 1 : 0; }, [&] { switches[n] = kept; });
  }
  for (float* t : {&PERMISSABLE_ERROR.TOLE, &PERMISSABLE_ERROR.TEMP_ERR_MAX}) {
    const float kept = *t;
    judge("tolerance", static_cast<std::size_t>(t - &PERMISSABLE_ERROR.TOLE), t, [&] { *t = kept * 20.0f; },
          [&] { *t = kept; });
  }
  EXPECT_EQ(analysed(), as_set);
}

}  // namespace
