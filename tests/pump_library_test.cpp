// The pump library dialog: what it shows on opening, stepping, adding and
// deleting pumps with the elements' pump numbers following, the names, the
// change count at closing, the quiet interactive timer, the "&Define" path
// of the pump element panel, graph window 3 and the main view around it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/focus_check.h"
#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "results/results.h"
#include "solver/solver.h"
#include "tests/graphics_test_support.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace {

const char* const CAPTION = "Centrifugal Pump Creation/edit";

// Fields in building order: 1 the pump number, 2 the name, then the table by
// rows (flow, head, NPSH, power, efficiency), then the duty flow.
int cell(int row, int column) { return 3 + (row - 1) * 5 + (column - 1); }
const int DUTY_FLOW_FIELD = 53;

class PumpLibrary : public GuiTest {
 protected:
  RecordingSurface surface;
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = test_folder() + "/net.vlm";
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(&surface);
    SCREEN_SIZING.XRES = 800;
    SCREEN_SIZING.YRES = 600;
    open_graph_window(1, 800, 600, 100.0f, 75.0f);
    DRAWING_TOOLS.IDRAW_MODE = 0;
    ELEMENT_GASH_INFO = ELEMENT_GASH_INFO_BLOCK();
    DO_UPDATE();
  }
  void TearDown() override {
    SET_GRAPHICS_SURFACE(nullptr);
    DRAWING_TOOLS.IDRAW_MODE = 0;
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    GuiTest::TearDown();
  }
  // Pump p with a head point 10 p m at 10 p m3/h and margins p, -p.
  static void pump(int p) {
    PUMP_DATA.NPUMP = std::max(PUMP_DATA.NPUMP, p);
    PUMP_DATA.FLOW(1, p) = 10.0f * p;
    PUMP_DATA.HEAD(1, p) = 10.0f * p;
    PUMP_DATA.NPSH_MARGIN1_STORE(p) = static_cast<float>(p);
    PUMP_DATA.NPSH_MARGIN2_STORE(p) = static_cast<float>(-p);
    PUMP_DATA.ISMOOTH_MARGIN_STORE(p) = p % 2;
    std::string name = "P";
    name += std::to_string(p);
    PUMPDATA_TEXT.PUMPID(p) = name;
  }
  static void pumps(int n) {
    for (int p = 1; p <= n; ++p) pump(p);
  }
  static int opened(std::function<void(gui_test::Window&)> fn) {
    gui_test::answer(CAPTION, std::move(fn));
    NO_CHANGES();
    return PUMP_DETAILS();
  }
};

}  // namespace

TEST_F(PumpLibrary, NewNetworkShowsPump01AndKeepsItOnCancel) {
  // The main view's transformation before the dialog.
  SCALE2(2.0f, 3.0f);
  SHIFT2(5.0f, -7.0f);
  float before[16];
  std::memcpy(before, GSLDAT.RQMAT2.data(), sizeof before);
  EXPECT_EQ(opened([](gui_test::Window& w) {
              EXPECT_EQ(w.field(1), "1");
              EXPECT_EQ(w.field(2), "Pump 01");
              EXPECT_EQ(w.field(cell(1, 1)), "0");
              EXPECT_FALSE(w.button_enabled("Previous"));
              EXPECT_FALSE(w.button_enabled("Next"));
              EXPECT_TRUE(w.button_enabled("New"));
              EXPECT_TRUE(w.button_enabled("Delete"));
              w.press("Cancel");
            }),
            2);
  EXPECT_EQ(PUMP_DATA.NPUMP, 1);
  EXPECT_TRUE(PUMPDATA_TEXT.PUMPID(1).blank());
  EXPECT_TRUE(WAS_CHANGED());  // the library gained a pump
  // Window 3: 0.40 x 800 by int(0.46 x 600) pixels.
  ASSERT_FALSE(surface.region_width.empty());
  EXPECT_EQ(surface.region_width.back(), 320);
  EXPECT_EQ(surface.region_height.back(), 276);
  EXPECT_EQ(MS_WINDOWS.IWHICH_WINDOW, 1);
  EXPECT_EQ(std::memcmp(before, GSLDAT.RQMAT2.data(), sizeof before), 0);
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 0);
}

// The pump number and the duty values only show: the dialog opens in the
// name box and Tab passes them by.
TEST_F(PumpLibrary, OpensInTheNameBoxAndTabPassesTheDutyValues) {
  pumps(1);
  opened([](gui_test::Window& w) {
    EXPECT_EQ(w.focused_field(), 2);
    expect_focus_on_input_boxes(w);
    w.press("Cancel");
  });
}

TEST_F(PumpLibrary, DeletingRenumbersElementsAndMovesLaterPumpsDown) {
  pumps(3);
  add_junction(1, 0, 0);
  add_junction(2, 10, 0);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE, KIND_CENTRIFUGAL_PUMP, KIND_CENTRIFUGAL_PUMP});
  ELEMENTS.IEL_DATA(2, 1) = 2;
  ELEMENTS.IEL_DATA(2, 3) = 3;
  ELEMENTS.IEL_DATA(2, 4) = 1;
  PUMP_DATA.IPUMP_POS = 2;
  opened([](gui_test::Window& w) {
    EXPECT_EQ(w.field(2), "P2");
    w.press("Delete");
    EXPECT_EQ(w.field(2), "P3");  // the old pump 3 is now pump 2
    w.press("Cancel");            // does not bring pump 2 back
  });
  EXPECT_EQ(PUMP_DATA.NPUMP, 2);
  EXPECT_EQ(ELEMENTS.IEL_DATA(2, 1), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(2, 3), 2);
  EXPECT_EQ(ELEMENTS.IEL_DATA(2, 4), 1);
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(2).trim(), "P3");
  EXPECT_EQ(PUMP_DATA.NPSH_MARGIN1_STORE(2), 3.0f);
  EXPECT_EQ(PUMP_DATA.NPSH_MARGIN2_STORE(2), -3.0f);
  EXPECT_EQ(PUMP_DATA.ISMOOTH_MARGIN_STORE(2), 1);
  EXPECT_EQ(PUMP_DATA.HEAD(1, 2), 30.0f);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(PumpLibrary, DeletingTheOnlyPumpLeavesANewBlankOne) {
  pumps(1);
  opened([](gui_test::Window& w) {
    w.press("Delete");
    EXPECT_EQ(w.field(2), "Pump 01");
    EXPECT_EQ(w.field(cell(1, 2)), "0");
    w.press("Cancel");
  });
  EXPECT_EQ(PUMP_DATA.NPUMP, 1);
  EXPECT_EQ(PUMP_DATA.HEAD(1, 1), 0.0f);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(PumpLibrary, NewIsGreyedAtFiftyPumpsAndEnabledAfterADelete) {
  pumps(MAX_PUMPS);
  PUMP_DATA.IPUMP_POS = 50;
  opened([](gui_test::Window& w) {
    EXPECT_FALSE(w.button_enabled("New"));
    EXPECT_FALSE(w.button_enabled("Next"));
    w.press("Delete");
    EXPECT_TRUE(w.button_enabled("New"));
    w.press("New");
    EXPECT_EQ(w.field(1), "50");
    EXPECT_EQ(w.field(2), "Pump 50");
    EXPECT_FALSE(w.button_enabled("New"));
    w.press("Ok");
  });
  EXPECT_EQ(PUMP_DATA.NPUMP, MAX_PUMPS);
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(50).trim(), "Pump 50");
}

TEST_F(PumpLibrary, StepsStoreThePumpLeftAndNamesAreCleaned) {
  pumps(3);
  PUMP_DATA.IPUMP_POS = 1;
  opened([](gui_test::Window& w) {
    w.set_field(2, "Feed\tpump");
    w.set_field(cell(2, 1), "60");
    w.set_field(cell(2, 2), "12");
    w.press("Next");
    EXPECT_EQ(w.field(1), "2");
    EXPECT_TRUE(w.button_enabled("Previous"));
    w.set_field(2, "");
    w.press("Ok");
  });
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(1).trim(), "Feedpump");
  EXPECT_EQ(PUMP_DATA.FLOW(2, 1), 60.0f);
  EXPECT_EQ(PUMP_DATA.HEAD(2, 1), 12.0f);
  EXPECT_EQ(PUMP_DATA.NHEAD_VALS(1), 0);  // only the pump shown at Ok is counted
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(2).trim(), "Pump 02");
  EXPECT_EQ(PUMP_DATA.NHEAD_VALS(2), 1);
}

// Rows with flows 0, 50, 50, 100: three usable head points.
TEST_F(PumpLibrary, CellsAreColouredAndOkCountsTheUsableHeadPoints) {
  pumps(1);
  const float flow[] = {0, 50, 50, 100}, head[] = {30, 28, 27, 20};
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 1) = flow[j - 1];
    PUMP_DATA.HEAD(j, 1) = head[j - 1];
  }
  opened([](gui_test::Window& w) {
    const int green = gui::RGB(0, 200, 0), red = gui::RGB(255, 0, 0);
    EXPECT_EQ(w.field_text_colour(cell(1, 2)), green);
    EXPECT_EQ(w.field_text_colour(cell(2, 2)), green);
    EXPECT_EQ(w.field_text_colour(cell(3, 2)), red);
    EXPECT_EQ(w.field_text_colour(cell(4, 2)), green);
    EXPECT_EQ(w.field_text_colour(cell(5, 2)), gui::RGB(0, 0, 0));
    w.set_field(cell(3, 1), "75");  // no longer a duplicate
    EXPECT_EQ(w.field_text_colour(cell(3, 2)), green);
    w.set_field(cell(3, 1), "50");
    w.set_field(DUTY_FLOW_FIELD, "25");
    EXPECT_NE(w.field(DUTY_FLOW_FIELD + 1), "0");  // the duty head is shown
    w.press("Ok");
  });
  EXPECT_EQ(PUMP_DATA.NHEAD_VALS(1), 3);
}

TEST_F(PumpLibrary, ChangesAreCountedOnlyWhenTheLibraryChanged) {
  pumps(3);
  PUMP_DATA.HEAD(2, 1) = 12.346f;  // 3 decimals already: loads and stores unchanged
  PUMP_DATA.IPUMP_POS = 1;
  opened([](gui_test::Window& w) { w.press("Ok"); });
  EXPECT_FALSE(WAS_CHANGED());
  opened([](gui_test::Window& w) { w.close(); });  // the close box: Cancel
  EXPECT_FALSE(WAS_CHANGED());
  opened([](gui_test::Window& w) {
    w.set_field(cell(1, 2), "11");
    w.press("Ok");
  });
  EXPECT_TRUE(WAS_CHANGED());
  opened([](gui_test::Window& w) {
    w.set_field(cell(1, 3), "2");
    w.press("Next");
    w.press("Cancel");
  });
  EXPECT_TRUE(WAS_CHANGED());
  EXPECT_EQ(PUMP_DATA.HEADNPSH(1, 1), 2.0f);
  opened([](gui_test::Window& w) {
    w.set_field(cell(1, 3), "5");
    w.press("Cancel");
  });
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_EQ(PUMP_DATA.HEADNPSH(1, 2), 0.0f);
}

// The dialog runs inside the element dialog too, whose guard it keeps.
TEST_F(PumpLibrary, TheInteractiveTimerWaitsWhileTheDialogIsOpen) {
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = -1;
  pumps(1);
  opened([](gui_test::Window& w) {
    for (int t = 0; t < 3; ++t) {
      PFDAT.ICAL = 1;
      RESULTS_TAKEN();
      UPDATE_TIME();
      EXPECT_EQ(PFDAT.ICAL, 1);
    }
    EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, -1);
    w.press("Cancel");
  });
  EXPECT_EQ(PFDAT.ICAL, 1);  // results stay as they are
  UPDATE_TIME();
  EXPECT_EQ(PFDAT.ICAL, 0);  // the first tick after it calculates
}

TEST_F(PumpLibrary, DefineOpensTheElementsPumpAndFollowsADelete) {
  pumps(5);
  DRAWING_TOOLS.IDRAW_MODE = 1;  // the element dialog is open
  DRAWING_TOOLS.IPREVENT_CLOSE = 1;
  ELEMENT_GASH_INFO.ID_CENT_PUMP = 3;
  gui_test::answer(CAPTION, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "3");
    EXPECT_EQ(w.field(2), "P3");
    EXPECT_TRUE(w.button_enabled("Previous"));
    EXPECT_TRUE(w.button_enabled("Next"));
    w.press("Delete");
    w.press("Cancel");
  });
  EXPECT_EQ(PUMP_DETAILS1(), 1);
  EXPECT_EQ(ELEMENT_GASH_INFO.ID_CENT_PUMP, 0);
  EXPECT_EQ(PUMP_DATA.NPUMP, 4);
  EXPECT_EQ(DRAWING_TOOLS.IPREVENT_CLOSE, 1);  // the element dialog's, put back

  // A number outside the library opens the nearest pump and is kept as it.
  ELEMENT_GASH_INFO.ID_CENT_PUMP = 9;
  gui_test::answer(CAPTION, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "4");
    w.press("Cancel");
  });
  PUMP_DETAILS1();
  EXPECT_EQ(ELEMENT_GASH_INFO.ID_CENT_PUMP, 4);
  DRAWING_TOOLS.IPREVENT_CLOSE = 0;
}

// The duty boxes show a single-precision value as it would be typed: the
// stored duty flow and the head read off the curve at it (the flow of a
// curve point, so the head is that point's own figure), not the float's
// double noise (2.2f is 2.20000004768372 as a double).
TEST_F(PumpLibrary, DutyBoxesShowTheValuesAsTyped) {
  struct Case {
    float flow, head;
    const char *flow_text, *head_text;
  };
  const Case cases[] = {
      {2.2f, 3.168f, "2.2", "3.168"},
      {0.045f, 12.7f, "0.045", "12.7"},
  };
  for (const Case& c : cases) {
    pumps(1);
    const float flow[] = {0.0f, c.flow, 2.0f * c.flow + 10.0f}, head[] = {c.head + 1.0f, c.head, c.head - 1.0f};
    for (int j = 1; j <= 3; ++j) {
      PUMP_DATA.FLOW(j, 1) = flow[j - 1];
      PUMP_DATA.HEAD(j, 1) = head[j - 1];
    }
    PUMP_DATA.DUTY_FLOW_STORE(1) = c.flow;
    opened([&](gui_test::Window& w) {
      EXPECT_EQ(w.field(DUTY_FLOW_FIELD), c.flow_text);
      EXPECT_EQ(w.field(DUTY_FLOW_FIELD + 1), c.head_text);
      w.press("Cancel");
    });
  }
}
