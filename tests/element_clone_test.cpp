// Branch > Clone element: a right click grabs an element into the window
// "Clone Element", left clicks write it into elements of the same kind, or
// of any kind, or insert it as a new element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"
#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "model/network_file.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

using Body = std::function<void(gui_test::Window&)>;

constexpr int GATE = 6;  // gate valve

// Gate valves: branch 1 (10,10)-(30,10) "V1" with user data, Kvel 0.15,
// opening 0.8; branch 2 (10,20)-(30,20) ganged (link 5) with branch 5
// (50,20)-(70,20); branch 3 (10,30)-(30,30) under a controller at junction 7.
// Branch 4 (10,40)-(30,40) a pipe, branch 6 (50,40)-(70,40) empty, branch 7
// (50,10)-(70,10) a pipe.
class CloneElement : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    const float ends[7][4] = {{10, 10, 30, 10}, {10, 20, 30, 20}, {10, 30, 30, 30}, {10, 40, 30, 40},
                              {50, 20, 70, 20}, {50, 40, 70, 40}, {50, 10, 70, 10}};
    const std::vector<std::vector<int>> kinds = {{GATE}, {GATE}, {GATE}, {KIND_PIPE}, {GATE}, {}, {KIND_PIPE}};
    for (int b = 1; b <= 7; ++b) {
      add_junction(2 * b - 1, ends[b - 1][0], ends[b - 1][1]);
      add_junction(2 * b, ends[b - 1][2], ends[b - 1][3]);
      const std::vector<int>& k = kinds[b - 1];
      add_branch(2 * b - 1, 2 * b, {});
      BRANCHES.NELEM(b) = static_cast<int>(k.size());
      BRANCHES.IELEM_POS(b + 1) = BRANCHES.IELEM_POS(b) + BRANCHES.NELEM(b);
      for (std::size_t e = 0; e < k.size(); ++e) {
        const int j = IGET_JPOS(b, static_cast<int>(e) + 1);
        ELEMENTS.ITYPE_EL(j) = k[e];
        ELEMENTS.EL_DATA(9, j) = 1.0f;
        ELEMENTS.IEL_DATA(1, j) = 1;  // built-in
        ELEMENTS_TEXT.ELEMENT_NAME(j) = "";
      }
    }
    JUNCTIONS.JUNC_REF = 15;
    const int v1 = slot(1);
    ELEMENTS_TEXT.ELEMENT_NAME(v1) = "V1";
    ELEMENTS.IEL_DATA(1, v1) = 2;  // user data, Kvelocity
    ELEMENTS.EL_DATA(6, v1) = 0.15f;
    ELEMENTS.EL_DATA(9, v1) = 0.8f;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 5;
    ELEMENTS.IEL_DATA(4, slot(2)) = 5;
    ELEMENTS.IEL_DATA(4, slot(5)) = 5;
    ELEMENTS.IEL_DATA(5, slot(3)) = 7;
    SCREEN_SIZING.XRES = 1000;
    SCREEN_SIZING.YRES = 500;
    fill_with_water(7);  // the fluid a grab's panel shows: no default to fill in
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.INQ_MODE, INQ_SET);
    NO_CHANGES();
  }
  void TearDown() override {
    PFDAT.ICAL = 0;
    DragToolTest::TearDown();
  }
  static int slot(int b, int e = 1) { return IGET_JPOS(b, e); }
  // A right click at (x, y) whose window BODY answers.
  static void grab(float x, float y, const Body& body) {
    gui_test::answer("Clone Element", body);
    right_click(x, y);
  }
  static void grab_with(float x, float y, const char* option) {
    grab(x, y, [option](gui_test::Window& w) {
      if (option) w.click(option);
      w.press("&Ok");
    });
  }
};

}  // namespace

TEST_F(CloneElement, TheGrabShowsTheElementWithItsPanelAndHoldsTheView) {
  int mode = -1;
  std::size_t panels = 0;
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Feed line";
  RESULTS_TAKEN();  // the results of this network
  grab(20, 10, [&](gui_test::Window& w) {
    mode = DRAWING_TOOLS.IDRAW_MODE;
    panels = gui_test::open_windows("").size();
    EXPECT_EQ(w.field(1), "1");
    EXPECT_EQ(w.field(2), "Feed line");
    EXPECT_EQ(w.field(4), "mm");
    EXPECT_EQ(w.field(6), "mm");
    EXPECT_EQ(w.field(7), "1");
    EXPECT_EQ(w.field(8), "V1");
    EXPECT_EQ(w.field(9), "Gate valve");
    EXPECT_FALSE(w.is_checked("Permit element type change"));
    EXPECT_FALSE(w.is_checked("Insert new element"));
    w.press("&Ok");
  });
  EXPECT_EQ(mode, 10);
  EXPECT_EQ(panels, 1u);  // the panel of its kind, in the frame
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
  EXPECT_EQ(CONTROL.ICHILD, 0);  // closed with the window
  EXPECT_EQ(GOTIT.IOK, 1);
  EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, GATE);
  EXPECT_EQ(PFDAT.ICAL, 1);  // a grab changes nothing
}

// While the window holds the plan view, a redraw's plane field shows what
// the plan view shows.
TEST_F(CloneElement, ThePlaneFieldShowsThePlanViewWhileTheWindowHoldsIt) {
  std::string shown;
  grab(20, 10, [&shown](gui_test::Window& w) {
    CURSOR_POSITION.ID_PLANE_STR = "";
    DISPLAY_CPL(CONSTRUCT_PLANE.ID_PLANE);
    shown = CURSOR_POSITION.ID_PLANE_STR.trim();
    w.press("&Ok");
  });
  EXPECT_EQ(shown, "Scheme");
}

TEST_F(CloneElement, ValvesTakeTheDataButKeepTheirLinkAndController) {
  grab_with(20, 10, nullptr);
  recorder.lines.clear();
  left_click(20, 20);
  bool green = false;
  for (const DrawnLine& l : recorder.lines) green = green || l.colour == IGREEN();
  EXPECT_TRUE(green);  // the written element shows highlighted
  left_click(20, 30);
  for (int b : {2, 3}) {
    const int j = slot(b);
    EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(j).trim(), "V1") << b;
    EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(6, j), 0.15f) << b;
    EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, j), 0.8f) << b;
    EXPECT_EQ(ELEMENTS.IEL_DATA(1, j), 2) << b;
  }
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, slot(2)), 5);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, slot(2)), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, slot(3)), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, slot(3)), 7);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, slot(5)), 0.8f);  // the ganged partner follows
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_EQ(HIGHLIGHT_ELEMENT.IELM_HIGH, 0);
}

TEST_F(CloneElement, OtherKindsOnlyWithTypeChange) {
  grab_with(20, 10, nullptr);
  left_click(20, 40);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(4)), KIND_PIPE);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_EQ(PFDAT.ICAL, 1);
  grab_with(20, 10, "Permit element type change");
  left_click(20, 40);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(4)), GATE);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(slot(4)).trim(), "V1");
  EXPECT_EQ(BRANCHES.NELEM(4), 1);
}

TEST_F(CloneElement, NothingIsAppliedBeforeAGrab) {
  left_click(20, 20);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(slot(2)).trim(), "");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  // Choosing the tool again forgets the grab.
  grab_with(20, 10, nullptr);
  choose_mode(DRAWING_TOOLS.INQ_MODE, INQ_SET);
  EXPECT_EQ(GOTIT.IOK, 0);
  left_click(20, 20);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(slot(2)).trim(), "");
}

TEST_F(CloneElement, InsertAppendsAtTheEndJointWithEvenJoints) {
  grab(20, 10, [](gui_test::Window& w) {
    w.click("Permit element type change");
    w.click("Insert new element");
    EXPECT_FALSE(w.is_checked("Permit element type change"));
    w.click("Permit element type change");
    EXPECT_FALSE(w.is_checked("Insert new element"));
    w.click("Insert new element");
    EXPECT_TRUE(w.is_checked("Insert new element"));
    w.press("&Ok");
  });
  EXPECT_EQ(GOTIT.INSERT_PERMITTED, 1);
  EXPECT_EQ(GOTIT.ICHANGE_TYPE, 0);
  left_click(69, 10);
  ASSERT_EQ(BRANCHES.NELEM(7), 2);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(7, 1)), KIND_PIPE);
  const int j = slot(7, 2);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(j), GATE);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(j).trim(), "V1");
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, j), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, j), 0);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(slot(7, 1)), 0.5f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(j), 1.0f);
  // An insert next to a controlled valve leaves the controlled one alone and
  // gives the copy no controller: at the start joint of branch 3.
  left_click(11, 30);
  ASSERT_EQ(BRANCHES.NELEM(3), 2);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, slot(3, 1)), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, slot(3, 2)), 7);
}

TEST_F(CloneElement, ABranchWithoutElements) {
  // A right click opens nothing and leaves the view as it is.
  right_click(60, 40);
  EXPECT_EQ(GOTIT.IOK, 0);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
  grab_with(20, 10, nullptr);
  left_click(60, 40);
  EXPECT_EQ(BRANCHES.NELEM(6), 0);
  grab_with(20, 10, "Insert new element");
  left_click(60, 40);
  ASSERT_EQ(BRANCHES.NELEM(6), 1);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(6)), GATE);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(slot(6)).trim(), "V1");
  EXPECT_EQ(ELEMENTS.ITYPE_EL(slot(7)), KIND_PIPE);  // the next branch's element stays
}

TEST_F(CloneElement, AFullListRefusesTheInsertAndStoresNothing) {
  grab_with(20, 10, "Insert new element");
  // Branch 8 off to the side fills the list.
  add_junction(15, 90, 48);
  add_junction(16, 95, 48);
  const int b = add_branch(15, 16, {});
  BRANCHES.NELEM(b) = MAX_ELEMENTS - LAST_ELEMENT_SLOT();
  BRANCHES.IELEM_POS(b + 1) = MAX_ELEMENTS + 1;
  ASSERT_EQ(LAST_ELEMENT_SLOT(), MAX_ELEMENTS);
  const int pipe = slot(7), next = slot(8);
  ELEMENTS_TEXT.ELEMENT_NAME(next) = "filler";
  RESULTS_TAKEN();  // the results of this network
  NO_CHANGES();
  std::vector<std::string> lines;
  expect_warning(&lines);
  left_click(69, 10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("number of Elements"), std::string::npos);
  EXPECT_EQ(BRANCHES.NELEM(7), 1);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(pipe), KIND_PIPE);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(next).trim(), "filler");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_EQ(PFDAT.ICAL, 1);
}

TEST_F(CloneElement, ATinyKflowKeepsItsFigures) {
  const int v1 = slot(1);
  ELEMENTS.IEL_DATA(1, v1) = 4;  // user data, Kflow
  ELEMENTS.EL_DATA(6, v1) = 1.5747425e-7f;
  grab_with(20, 10, nullptr);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(6), 1.57474e-7);
  left_click(20, 20);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(6, slot(2)), 1.57474e-7f);
  // A larger K keeps its 6 decimals.
  ELEMENTS.EL_DATA(6, v1) = 12.3456789f;
  grab_with(20, 10, nullptr);
  EXPECT_NEAR(ELEMENT_GASH_INFO.ELEMENT_DATA(6), 12.345679, 1e-9);
}

TEST_F(CloneElement, ARelativeRoughnessShowsItsFigures) {
  BRANCHES.BRANCH_ROUGH(1) = -4.5e-5f;
  BRANCHES.BRANCH_DIA(1) = 80.0f;
  grab(20, 10, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(3), "80");
    EXPECT_EQ(w.field(5), "4.5e-05");
    EXPECT_EQ(w.field(6), "[-]");
    w.press("&Ok");
  });
  EXPECT_DOUBLE_EQ(PIPE_ROUGH.ROUGH1, 4.5e-5);
  EXPECT_EQ(PIPE_ROUGH.IREL, 1);
}

TEST_F(CloneElement, TicksWaitWhileTheWindowHoldsTheView) {
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = -1;
  int held = -1;
  grab(20, 10, [&held](gui_test::Window& w) {
    held = DRAWING_TOOLS.IDRAW_MODE;
    for (int t = 0; t < 3; ++t) UPDATE_TIME();  // each would calculate and run the batch file
    w.press("&Ok");
  });
  EXPECT_EQ(held, 10);
  EXPECT_EQ(PFDAT.ICAL, 1);  // no calculation ran
  EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, -1);
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
}

TEST_F(CloneElement, AFileHoldingAViewCodeNoViewKnowsOpensInThePlanView) {
  // As a save during the held view wrote it.
  const std::string file = std::string(VELMOR_TEST_TMP) + "/held_view.vlm";
  struct Case {
    int code;
    int opened;
    bool warned;
  } cases[] = {{0, 0, false}, {10, 0, true}, {1, 0, false}, {7, 0, true}};  // the plan file first
  gui_test::Image plan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DRAWING_TOOLS.IDRAW_MODE = c.code;
    FILE_TO_OPEN.STORE_FILE = file;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    DRAWING_TOOLS.IDRAW_MODE = 0;
    std::vector<std::string> lines;
    if (c.warned)
      gui_test::answer("Warning", [&lines](gui_test::Window& w) {
        lines = w.texts();
        w.press("OK");
      });
    FILE_TO_OPEN.STORE_FILE = file;
    ASSERT_EQ(READ_NETWORK(), 0);
    EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, c.opened);
    if (c.warned) {
      std::string all;
      for (const std::string& l : lines) all += l + "\n";
      EXPECT_NE(all.find("view code that is not known"), std::string::npos) << all;
    }
    GRAPHICS_SURFACE().clear_screen();
    DRAW();
    if (c.code == 0) plan = gui_test::region_image(1);
    EXPECT_TRUE(gui_test::region_image(1).pixels == plan.pixels);  // the plan view, drawn as the plan file is
  }
}
