// The mouse of the network drawing, sent to graph window 1 on the offscreen
// platform: the view after zoom, pan, re-centre, reset and autoscale, the
// zoom window's rubber band, the wheel, the order in which the edit modes
// are tested under the click guard, drags and releases, the element strip,
// the gates that suspend it all, the cursor read-out, and the results kept
// by a click that changes nothing and taken off the drawing by an edit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "drag_test_support.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

namespace {

int g_window = 0;

struct Call {
  std::string name;
  char ch;
  int guard;  // the click guard while the handler ran
  bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.name << " '" << c.ch << "' guard " << c.guard;
}
std::vector<Call> g_calls;

void record(const char* handler, char CH) { g_calls.push_back({handler, CH, ITEST_MORE()}); }

using M = gui_test::Mouse;

// Window 1 of 200 x 100 pixels showing 100 x 50 mm, as the main window
// builds it, with the wheel hook. With the identity view pixel (px, py) is
// raster (px, 99 - py) and drawing point (px / 2, (99 - py) / 2); the
// visible area is 0..100 by 0..50.
class Dispatch : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    SET_ZOOM_FACTOR(1.4142135f);  // the toolbar's step, as every wheel turn leaves it
    DRAWING_TOOLS.IN_CALCULATE = 0;
    NOUPDATE.INONE = 1;
    MOUSE_STATUS = MOUSE_STATUS_BLOCK();
    XYS = XYS_BLOCK();
    OLD_CURSOR = OLD_CURSOR_BLOCK();
    gui::Window w;
    w.caption("Network").message_hook(522, ONMOUSEWHEEL).leave_open(g_window);
    SET_GRAPH_WINDOW_HOST(w);
    open_graph_window(1, 200, 100, 100, 50, -1);
    w.show();
    g_calls.clear();
    SET_DISPATCH_OBSERVER(record);
  }
  void TearDown() override {
    SET_DISPATCH_OBSERVER(nullptr);
    XOROFF();
    CLEAR_MODES();
    DRAWING_TOOLS.IDRAW_MODE = 0;
    g_window = 0;
    gui::window_update(g_window);
    GuiTest::TearDown();
  }
  static void click(M down, M up, int px, int py, bool shift = false, bool ctrl = false) {
    gui_test::mouse(1, down, px, py, shift, ctrl);
    gui_test::mouse(1, up, px, py);
  }
  static void expect_view(float x1, float y1, float x2, float y2) {
    float a, b, c, d;
    SCREEN_EXTENT(a, b, c, d);
    EXPECT_NEAR(a, x1, 2e-4f);
    EXPECT_NEAR(b, y1, 2e-4f);
    EXPECT_NEAR(c, x2, 2e-4f);
    EXPECT_NEAR(d, y2, 2e-4f);
  }
  static gui_test::Window main_window() { return gui_test::open_windows("Network").back(); }
};

}  // namespace

TEST_F(Dispatch, ZoomStepsAboutTheCentre) {
  expect_view(0, 0, 100, 50);
  // Centre (50, 25), half sizes 50 and 25 divided by sqrt 2: 35.35534, 17.67767.
  EXPECT_EQ(ZOOM_IN(), 1);
  expect_view(14.64466f, 7.32233f, 85.35534f, 42.67767f);
  EXPECT_EQ(ZOOM_BACK(), 1);
  expect_view(0, 0, 100, 50);
  EXPECT_EQ(ZOOM_BACK(), 1);  // half sizes times sqrt 2: 70.71068, 35.35534
  expect_view(-20.71068f, -10.35534f, 120.71068f, 60.35534f);
}

TEST_F(Dispatch, OneWheelNotchZoomsByTheFourthRootOfTwo) {
  gui_test::Window w = main_window();
  // Half sizes 50 and 25 divided by 1.1892071: 42.04482, 21.02241.
  w.wheel(120);
  expect_view(7.95518f, 3.97759f, 92.04482f, 46.02241f);
  EXPECT_FLOAT_EQ(ZOOM_FACTOR_DATA.ZF_SET, 1.4142135f);
  w.wheel(-120);
  expect_view(0, 0, 100, 50);
  w.wheel(240);  // two notches in one message: nothing
  w.wheel(60);
  expect_view(0, 0, 100, 50);
  // Not in the element row view, and not while printing.
  DRAWING_TOOLS.IDRAW_MODE = 1;
  w.wheel(120);
  DRAWING_TOOLS.IDRAW_MODE = 0;
  SET_NOT_OK_CALLBACK();
  w.wheel(120);
  SET_OK_CALLBACK();
  expect_view(0, 0, 100, 50);
}

TEST_F(Dispatch, TouchpadStepsAddUpToWholeNotches) {
  gui_test::Window w = main_window();
  for (int i = 0; i < 7; ++i) w.wheel(15);
  expect_view(0, 0, 100, 50);
  w.wheel(15);  // 8 x 15 = 120: one notch in, by 1.1892071
  expect_view(7.95518f, 3.97759f, 92.04482f, 46.02241f);
  // A turn of direction forgets the steps gathered the other way.
  for (int i = 0; i < 7; ++i) w.wheel(15);
  for (int i = 0; i < 7; ++i) w.wheel(-15);
  w.wheel(15);
  expect_view(7.95518f, 3.97759f, 92.04482f, 46.02241f);
  // 100 + 100: one notch out (back to the start), the 80 left over waits for 40 more.
  w.wheel(-100);
  w.wheel(-100);
  expect_view(0, 0, 100, 50);
  w.wheel(-39);
  expect_view(0, 0, 100, 50);
  w.wheel(-1);
  expect_view(-9.460355f, -4.730178f, 109.460355f, 54.730178f);
}

TEST_F(Dispatch, MiddleClickRecentresResetsAndAutoscales) {
  // Pixel (150, 19) is the point (75, 40): the 100 x 50 view centred there.
  click(M::MIDDLE_DOWN, M::MIDDLE_UP, 150, 19);
  expect_view(25, 15, 125, 65);
  // Shift: the picture reset to paper millimetres.
  click(M::MIDDLE_DOWN, M::MIDDLE_UP, 10, 10, /*shift=*/true);
  expect_view(0, 0, 100, 50);
  // Ctrl on an empty network: the box 0..100 by 0..100 at scale
  // min(100/100, 50/100) = 0.5 about (50, 50): x -50..150, y 0..100.
  DRAWING_TOOLS.IPAN = 1;
  click(M::MIDDLE_DOWN, M::MIDDLE_UP, 10, 10, false, /*ctrl=*/true);
  expect_view(-50, 0, 150, 100);
  EXPECT_EQ(DRAWING_TOOLS.IPAN, 0);
  // Autoscale fits the network with its margins: junctions (0, 0) and
  // (10, 4) give -0.5..10.5 by -0.2..4.2; scale min(100/11, 50/4.4) = 9.0909
  // about (5, 2): x -0.5..10.5, y 2 -+ 25/9.0909 = -0.75..4.75.
  add_junction(1, 0, 0);
  add_junction(2, 10, 4);
  click(M::MIDDLE_DOWN, M::MIDDLE_UP, 10, 10, false, true);
  expect_view(-0.5f, -0.75f, 10.5f, 4.75f);
  // Not in the element row view.
  DRAWING_TOOLS.IDRAW_MODE = 3;
  click(M::MIDDLE_DOWN, M::MIDDLE_UP, 10, 10, true);
  DRAWING_TOOLS.IDRAW_MODE = 0;
  expect_view(-0.5f, -0.75f, 10.5f, 4.75f);
}

TEST_F(Dispatch, PanRecentresOnTheLeftClickAndAutoscalesOnTheRight) {
  EXPECT_EQ(PAN1(), 1);
  EXPECT_EQ(DRAWING_TOOLS.IPAN, 1);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 0);
  click(M::LEFT_DOWN, M::LEFT_UP, 150, 19);
  expect_view(25, 15, 125, 65);
  EXPECT_EQ(DRAWING_TOOLS.IPAN, 0);
  EXPECT_TRUE(g_calls.empty());
  // Right: reset, then autoscale of the empty network (as above).
  PAN1();
  click(M::RIGHT_DOWN, M::RIGHT_UP, 150, 19);
  expect_view(-50, 0, 150, 100);
  EXPECT_EQ(DRAWING_TOOLS.IPAN, 0);
  // Arming the zoom window disarms the pan and the other way round.
  PAN1();
  ZOOM1();
  EXPECT_EQ(DRAWING_TOOLS.IPAN, 0);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 1);
  // Right click with the zoom window armed: only the reset.
  click(M::RIGHT_DOWN, M::RIGHT_UP, 150, 19);
  expect_view(0, 0, 100, 50);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dispatch, ZoomWindowDrawsItsBandAndZoomsOnTheRelease) {
  ZOOM1();
  // Pixel (20, 79) is (10, 10), (60, 59) is (30, 20), (100, 39) is (50, 30).
  gui_test::mouse(1, M::LEFT_DOWN, 20, 79);
  EXPECT_EQ(XYS.IZOOM_INITIALISED, 1);
  gui_test::mouse(1, M::MOVE, 100, 39);
  gui_test::mouse(1, M::MOVE, 60, 59);
  // White XOR cyan is red: the band from (20, 79) to (60, 59) is drawn, the
  // one to (100, 39) drawn before it is gone again.
  auto im = gui_test::region_image(1);
  EXPECT_EQ(im.at(40, 59), 0xFF0000u);  // top edge
  EXPECT_EQ(im.at(40, 79), 0xFF0000u);  // bottom edge
  EXPECT_EQ(im.at(60, 70), 0xFF0000u);  // right edge
  EXPECT_EQ(im.at(80, 39), 0xFFFFFFu);  // the old top edge
  EXPECT_EQ(im.at(100, 50), 0xFFFFFFu); // the old right edge
  gui_test::mouse(1, M::LEFT_UP, 60, 59);
  // The box 10..30 by 10..20 at scale min(100/20, 50/10) = 5 about (20, 15).
  expect_view(10, 10, 30, 20);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 0);
  EXPECT_EQ(XYS.IZOOM_INITIALISED, 0);
  // Released where it was pressed: no zoom, but disarmed.
  ZOOM1();
  click(M::LEFT_DOWN, M::LEFT_UP, 70, 30);
  expect_view(10, 10, 30, 20);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dispatch, LeftClickTestsTheModesInTheirOrder) {
  // The left-click table: switch, handler, button code.
  using T = DRAWING_TOOLS_BLOCK;
  struct Row {
    int T::*sw;
    const char* handler;
    char ch;
  };
  const Row rows[] = {
      {&T::IREF_MODE, "REFERENCE_EDIT", ' '},
      {&T::IJUNC_CRE, "JUNCTION_EDIT", ' '},
      {&T::IJUNC_DEL, "JUNCTION_EDIT", '!'},
      {&T::IBRAN_CRE, "BRANCH_EDIT", ' '},
      {&T::IBRAN_DEL, "BRANCH_EDIT", '!'},
      {&T::IBRAN_DIA, "BRANCH_DIAMETER", ' '},
      {&T::IBRAN_HID, "BRANCH_HIDE", ' '},
      {&T::IBRAN_DEA, "BRANCH_DEACT", ' '},
      {&T::IDEACT_SYS, "SYSTEM_DEACT", ' '},
      {&T::ILINK_VLV, "ELEMENT_LINK", ' '},
      {&T::ILINK_HEX, "ELEMENT_LINK_HEX", ' '},
      {&T::ILINK_KNO, "ELEMENT_LINK_KNOCKOUT", ' '},
      {&T::ICONT, "CONTROLLER_CREATE", ' '},
      {&T::ITEXT_MODE, "TEXT_CREATE", ' '},
      {&T::ICONT_MOD, "CONTROLLER_MODIFY", ' '},
      {&T::IBRAN_SPL, "SPLIT_EDIT", ' '},
      {&T::IBRAN_MER, "MERGE_EDIT", ' '},
      {&T::IBRAN_DET, "BRANCH_DATA1", ' '},
      {&T::IBRAN_FLU, "BRANCH_FLUID1", ' '},
      {&T::IELEM_DET, "ELEMENT_DATA1", ' '},
      {&T::INQ_MODE, "ELEMENT_INQUIRE", ' '},
      {&T::IJUNC_MOV, "JUNCTION_MOVE_SELECT", ' '},
      {&T::IBRAN_MOV, "BRANCH_MOVE_SELECT", ' '},
      {&T::IMOVE_TEXT, "TEXT_MOVE_SELECT", ' '},
      {&T::IBRAN_CHA, "BRANCH_CHANGE_SELECT", ' '},
      {&T::ILINK_MOV, "LINK_MOVE_SELECT", ' '},
      {&T::IJUNC_POSITION, "JUNCTION_POSITION_SELECT", ' '},
      {&T::MOVE_GEO, "MOVE_GEOMETRY", ' '},
      {&T::ISTRAIGHT, "STRAIGHTEN", ' '},
      {&T::IBRAN_REV, "REVERSE_BRANCH", ' '},
      {&T::IPOSN_JOINT, "JOINT_MOVE_SELECT", ' '},
      {&T::ISO_BRANCH, "BRANCH_POSITION", ' '},
  };
  const int n = static_cast<int>(std::size(rows));
  // With the switches of rows k..n on, row k's handler runs, alone, under
  // the guard; the isometric view acts as the plan view.
  for (int view : {0, 2}) {
    DRAWING_TOOLS.IDRAW_MODE = view;
    for (int k = 0; k < n; ++k) {
      CLEAR_MODES();
      for (int i = k; i < n; ++i) DRAWING_TOOLS.*rows[i].sw = 1;
      PFDAT.ICAL = 1;
      RESULTS_TAKEN();
      BROWSE.JPOS_OLD = 9;
      g_calls.clear();
      // The text tool's left click asks for a new text.
      if (std::string(rows[k].handler) == "TEXT_CREATE")
        gui_test::answer("Text Creation", [](gui_test::Window& w) { w.press("Cancel"); });
      gui_test::mouse(1, M::LEFT_DOWN, 40, 40);
      ASSERT_EQ(g_calls.size(), 1u) << rows[k].handler;
      EXPECT_EQ(g_calls[0], (Call{rows[k].handler, rows[k].ch, 1})) << k;
      // A click on nothing changes nothing the analysis reads: the results
      // stay valid. The junction and branch tools may place a junction
      // there, which no branch ends at yet.
      EXPECT_EQ(PFDAT.ICAL, 1) << rows[k].handler;
      EXPECT_EQ(BROWSE.JPOS_OLD, std::string(rows[k].handler) == "ELEMENT_DATA1" ? 0 : 9);
      EXPECT_EQ(NO_MORE.INOMORE, 0);
      gui_test::mouse(1, M::LEFT_UP, 40, 40);
    }
  }
  // No mode: nothing runs, and the guard is free again.
  CLEAR_MODES();
  g_calls.clear();
  click(M::LEFT_DOWN, M::LEFT_UP, 40, 40);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(NO_MORE.INOMORE, 0);
}

TEST_F(Dispatch, RightClickTestsItsOwnOrder) {
  using T = DRAWING_TOOLS_BLOCK;
  struct Row {
    int T::*sw;
    const char* handler;
  };
  const Row rows[] = {
      {&T::IBRAN_DIA, "BRANCH_DIAMETER"},      {&T::INQ_MODE, "ELEMENT_INQUIRE"},
      {&T::ITEXT_MODE, "TEXT_CREATE"},        {&T::IMOVE_TEXT, "TEXT_MOVE_SELECT"},
      {&T::IBRAN_CHA, "BRANCH_CHANGE_SELECT"}, {&T::IJUNC_MOV, "JUNCTION_MOVE_SELECT"},
      {&T::IBRAN_HID, "BRANCH_HIDE"},         {&T::IBRAN_REV, "REVERSE_BRANCH"},
      {&T::IBRAN_DEA, "BRANCH_DEACT"},         {&T::IDEACT_SYS, "SYSTEM_DEACT"},
      {&T::ILINK_VLV, "ELEMENT_LINK"},         {&T::ILINK_HEX, "ELEMENT_LINK_HEX"},
      {&T::ILINK_KNO, "ELEMENT_LINK_KNOCKOUT"}, {&T::ICONT, "CONTROLLER_CREATE"},
      {&T::IPOSN_JOINT, "JOINT_MOVE_SELECT"}, {&T::IBRAN_MOV, "BRANCH_MOVE_SELECT"},
      {&T::MOVE_GEO, "MOVE_GEOMETRY"},
  };
  const int n = static_cast<int>(std::size(rows));
  for (int k = 0; k < n; ++k) {
    CLEAR_MODES();
    for (int i = k; i < n; ++i) DRAWING_TOOLS.*rows[i].sw = 1;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    g_calls.clear();
    // The diameter tool's right click asks for the pair to apply.
    if (std::string(rows[k].handler) == "BRANCH_DIAMETER")
      gui_test::answer("Branch Diameter/roughness", [](gui_test::Window& w) { w.press("&Cancel"); });
    gui_test::mouse(1, M::RIGHT_DOWN, 40, 40);
    ASSERT_EQ(g_calls.size(), 1u) << rows[k].handler;
    EXPECT_EQ(g_calls[0], (Call{rows[k].handler, '!', 1}));
    EXPECT_EQ(PFDAT.ICAL, 1) << rows[k].handler;  // nothing changed
    // The copy variants of the move tools finish on the right release.
    g_calls.clear();
    gui_test::mouse(1, M::RIGHT_UP, 40, 40);
    const char* fix = DRAWING_TOOLS.IBRAN_MOV == 1 ? "FIX_BRANCH" : DRAWING_TOOLS.IMOVE_TEXT == 1 ? "FIX_TEXT" : "";
    EXPECT_EQ(g_calls.empty() ? std::string() : g_calls[0].name, fix) << k;
  }
  // Modes with no right-click action: nothing.
  CLEAR_MODES();
  DRAWING_TOOLS.IREF_MODE = DRAWING_TOOLS.IJUNC_CRE = DRAWING_TOOLS.IBRAN_SPL = 1;
  g_calls.clear();
  click(M::RIGHT_DOWN, M::RIGHT_UP, 40, 40);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dispatch, TheClickGuardDropsClicksButNotTheBranchStart) {
  DRAWING_TOOLS.IBRAN_CRE = 1;
  DRAWING_TOOLS.IBEGIN = 1;
  SET_NOMORE();  // another handler is still running
  click(M::LEFT_DOWN, M::LEFT_UP, 40, 40);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 1);
  click(M::RIGHT_DOWN, M::RIGHT_UP, 40, 40);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  EXPECT_EQ(NO_MORE.INOMORE, 1);  // the running handler keeps its guard
  SET_MORE();
  // Drags and releases are not guarded.
  CLEAR_MODES();
  DRAWING_TOOLS.IJUNC_MOV = 1;
  SET_NOMORE();
  gui_test::mouse(1, M::MOVE, 50, 50);
  gui_test::mouse(1, M::LEFT_UP, 50, 50);
  SET_MORE();
  EXPECT_EQ(g_calls, (std::vector<Call>{{"JUNCTION_MOVE", '!', 1}, {"FIX_JUNCTION", ' ', 1}}));
}

TEST_F(Dispatch, DragsAndReleasesGoToTheMoveTools) {
  using T = DRAWING_TOOLS_BLOCK;
  struct Row {
    int T::*sw;
    const char* move;
    const char* fix;
  };
  const Row rows[] = {
      {&T::IJUNC_MOV, "JUNCTION_MOVE", "FIX_JUNCTION"}, {&T::IBRAN_CHA, "JUNCTION_MOVE", "FIX_JUNCTION"},
      {&T::ILINK_MOV, "LINK_MOVE", "FIX_LINK"},         {&T::IBRAN_MOV, "BRANCH_MOVE", "FIX_BRANCH"},
      {&T::IMOVE_TEXT, "TEXT_MOVE", "FIX_TEXT"},        {&T::IPOSN_JOINT, "JOINT_MOVE", "FIX_JOINT"},
  };
  for (const Row& r : rows) {
    CLEAR_MODES();
    DRAWING_TOOLS.*r.sw = 1;
    gui_test::mouse(1, M::MOVE, 30, 30);      // no button: "!"
    gui_test::mouse(1, M::LEFT_DOWN, 30, 30); // the select handler
    gui_test::mouse(1, M::MOVE, 35, 30);      // dragging: " "
    g_calls.erase(g_calls.begin() + 1);
    gui_test::mouse(1, M::LEFT_UP, 35, 30);
    EXPECT_EQ(g_calls, (std::vector<Call>{{r.move, '!', 0}, {r.move, ' ', 0}, {r.fix, ' ', 0}})) << r.move;
    g_calls.clear();
  }
  // In the element row view moves and releases still reach the tools.
  CLEAR_MODES();
  DRAWING_TOOLS.IPOSN_JOINT = 1;
  DRAWING_TOOLS.IDRAW_MODE = 1;
  gui_test::mouse(1, M::MOVE, 30, 30);
  gui_test::mouse(1, M::LEFT_UP, 30, 30);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"JOINT_MOVE", '!', 0}, {"FIX_JOINT", ' ', 0}}));
}

TEST_F(Dispatch, ALostReleaseEndsTheDragAtTheNextEvent) {
  DRAWING_TOOLS.IJUNC_MOV = 1;
  MOUSE_STATUS.ILEFT = 1;  // the release went to another window
  MOUSE_STATUS.IRIGHT = 1;
  gui_test::mouse(1, M::MOVE, 30, 30);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"JUNCTION_MOVE", '!', 0}}));
  EXPECT_EQ(MOUSE_STATUS.ILEFT, 0);
  EXPECT_EQ(MOUSE_STATUS.IRIGHT, 0);
}

TEST_F(Dispatch, ElementStripClickSelectsTheSlotUnderTheCursor) {
  // Branch 1 with four elements; the strip starts at x 10 with slots 5 wide.
  add_junction(1, 0, 0);
  add_junction(2, 10, 0);
  add_branch(1, 2, {KIND_PIPE, KIND_PIPE, KIND_BALL_VALVE, KIND_PIPE});
  BRANCHES.ID_CURRENT = 1;
  ELEMENTS.ID_ELEM = 2;
  IDENTIFY_ELEMENT.XLEFT = 10;
  IDENTIFY_ELEMENT.XSTEP = 5;
  DRAWING_TOOLS.IDRAW_MODE = 1;
  DRAWING_TOOLS.IELEM_DET = 1;
  // x = px / 2: 27 is slot (27 - 10) / 5 = 3.4 -> 3 + 1 = 4; 4 is left of the
  // strip (slot 1); 90 right of it (the last, 4); 16 is slot 2, the current one.
  for (int px : {54, 8, 180}) click(M::LEFT_DOWN, M::LEFT_UP, px, 50);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 4);
  ELEMENTS.ID_ELEM = 2;
  click(M::LEFT_DOWN, M::LEFT_UP, 32, 50);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"SELECT_ELEMENT", ' ', 0}, {"SELECT_ELEMENT", ' ', 0},
                                        {"SELECT_ELEMENT", ' ', 0}}));
  // Only the element details mode acts in the strip; nothing else in an odd view.
  g_calls.clear();
  DRAWING_TOOLS.IELEM_DET = 0;
  DRAWING_TOOLS.IJUNC_CRE = 1;
  DRAWING_TOOLS.IZOOM = 1;
  click(M::LEFT_DOWN, M::LEFT_UP, 54, 50);
  click(M::RIGHT_DOWN, M::RIGHT_UP, 54, 50);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(XYS.IZOOM_INITIALISED, 0);
  // A strip without slots, or no current branch, selects nothing.
  DRAWING_TOOLS.IELEM_DET = 1;
  IDENTIFY_ELEMENT.XSTEP = 0;
  click(M::LEFT_DOWN, M::LEFT_UP, 54, 50);
  IDENTIFY_ELEMENT.XSTEP = 5;
  BRANCHES.ID_CURRENT = 0;
  click(M::LEFT_DOWN, M::LEFT_UP, 54, 50);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dispatch, NothingActsWhilePrintingOrBusy) {
  DRAWING_TOOLS.IJUNC_CRE = 1;
  PAN1();
  SET_NOT_OK_CALLBACK();
  click(M::LEFT_DOWN, M::LEFT_UP, 150, 19);
  SET_OK_CALLBACK();
  NO_UPDATE();
  click(M::LEFT_DOWN, M::LEFT_UP, 150, 19);
  click(M::MIDDLE_DOWN, M::MIDDLE_UP, 150, 19);
  DO_UPDATE();
  expect_view(0, 0, 100, 50);
  EXPECT_EQ(DRAWING_TOOLS.IPAN, 1);
  EXPECT_EQ(MOUSE_STATUS.ILEFT, 0);
  EXPECT_TRUE(g_calls.empty());
  // Windows 3 and 4 ignore every event; window 2 is window 1's.
  EXPECT_EQ(WINDOW_CALLBACK3(), 2);
  EXPECT_EQ(WINDOW_CALLBACK4(), 2);
}

TEST_F(Dispatch, StatusLineShowsTheCursor) {
  // Pixel (25, 74) is (12.5, 12.5).
  gui_test::mouse(1, M::MOVE, 25, 74);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_X.trim(), "X=12.500");
  EXPECT_EQ(CURSOR_POSITION.CURSOR_Y.trim(), "Y=12.500");
  EXPECT_TRUE(CURSOR_POSITION.CURSOR_Z.blank());
  // Snapped to 5: NINT(12.5 / 5) = 3, so 15; pixel (9, 90) is (4.5, 4.5), which snaps to 5.
  DRAWING_TOOLS.ISNAP_MODE = 1;
  JUNCTIONS.SNAP_SIZE(1) = 5;
  gui_test::mouse(1, M::MOVE, 25, 74);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_X.trim(), "X=15.000");
  gui_test::mouse(1, M::MOVE, 9, 90);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_Y.trim(), "Y=5.000");
  // Out of the field's reach: eight asterisks.
  DRAWING_TOOLS.ISNAP_MODE = 0;
  SHIFT2(-20000, 0);  // drawing x = paper x + 20000
  gui_test::mouse(1, M::MOVE, 25, 74);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_X.trim(), "X=********");
  // The element row view shows no coordinates.
  DRAWING_TOOLS.IDRAW_MODE = 1;
  gui_test::mouse(1, M::MOVE, 25, 74);
  EXPECT_TRUE(CURSOR_POSITION.CURSOR_X.blank());
  EXPECT_TRUE(CURSOR_POSITION.CURSOR_Y.blank());
}

// --- Results after a click ------------------------------------------------------

namespace {

// A pump loop drawn as a triangle, ten pixels a unit: junctions 1 (20,10),
// 2 (60,10) and 3 (60,40); branch 1 the pump from 1 to 2, branch 2 100 m of
// pipe and a gate valve from 2 to 3, branch 3 100 m of pipe from 3 back to
// 1; water, 1.5 bar at junction 1. Calculated, its flows and junction
// pressures labelled and drawn.
class ClickResults : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    folder_ = test_folder();
  }

  // DIA3: the diameter of branch 3 (mm); larger than 100, branch 1 meets a
  // larger pipe at its start and may take a reducer there.
  void calculated_loop(float DIA3 = 100.0f) {
    close_network_window(window_control);
    NEW_SYSTEM1();
    COORDINATE_VALUE = COORDINATE_VALUE_BLOCK();  // no diameter pair chosen yet
    build_drawn_pump_triangle(DIA3);
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    DRAWING_TOOLS.IN_CALCULATE = 0;
    ICALCULATE();
    ASSERT_EQ(PFDAT.ICAL, 1) << "the loop did not solve";
    gui_test::reset();  // the analysis' own windows
    SET_GRAPHICS_SURFACE(nullptr);
    open_network_window(window_control, PX, PY, 100.0f, 50.0f);
    SET_GRAPHICS_SURFACE(&recorder);
    DRAWING_TOOLS.IBRANCH_FLOW = 1;
    DRAWING_TOOLS.IJUNC_PRES = 1;
    DRAW();
    pressures_ = {PFDA7.PNODE(1), PFDA7.PNODE(2), PFDA7.PNODE(3)};
  }

  // The drawing as a full redraw of the network as it now is gives it.
  static bool drawn_as_redrawn() {
    const gui_test::Image shown = gui_test::region_image(1);
    DRAW();
    return shown.pixels == gui_test::region_image(1).pixels;
  }

  // The results are still valid, and a Save writes them: read back, they
  // are the pressures of the calculation.
  std::string kept_and_saved() {
    if (PFDAT.ICAL != 1) return "results invalid";
    if (SAVE_NETWORK() != 0) return "not saved";
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    if (READ_NETWORK() != 0) return "not read back";
    if (PFDAT.ICAL != 1) return "saved without its results";
    for (int k = 1; k <= 3; ++k)
      if (PFDA7.PNODE(k) != pressures_[k - 1]) return "pressure " + std::to_string(k) + " differs";
    // They are what a fresh analysis of the saved network gives.
    std::vector<float> flows;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) flows.push_back(PFDA7.Q0(ii));
    ICALCULATE();
    gui_test::reset();  // the analysis' own windows
    if (PFDAT.ICAL != 1) return "the saved network does not solve";
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
      if (std::bit_cast<std::uint32_t>(PFDA7.Q0(ii)) != std::bit_cast<std::uint32_t>(flows[ii - 1]))
        return "flow " + std::to_string(ii) + " is not that of a fresh analysis";
    for (int k = 1; k <= 3; ++k)
      if (std::bit_cast<std::uint32_t>(PFDA7.PNODE(k)) != std::bit_cast<std::uint32_t>(pressures_[k - 1]))
        return "pressure " + std::to_string(k) + " is not that of a fresh analysis";
    return "";
  }

  static void escape(gui_test::Window& w) { w.key("Esc"); }
  static void cancel(gui_test::Window& w) { w.press("&Cancel"); }
  // A click on branch 1 whose dialog CAPTION is answered with FN.
  static std::function<void()> on_branch(const char* caption, std::function<void(gui_test::Window&)> fn) {
    return [caption, fn] {
      gui_test::answer(caption, fn);
      left_click(40.0f, 10.0f);
    };
  }

  std::string folder_;
  std::vector<float> pressures_;
};

}  // namespace

TEST_F(ClickResults, ALookOrAClickThatChangesNothingKeepsTheResults) {
  using T = DRAWING_TOOLS_BLOCK;
  struct Case {
    const char* what;
    int T::*mode;
    int (*setter)();
    std::function<void()> act;
    bool marks_picks = false;  // the tool's picks stay marked on the drawing
  };
  const Case cases[] = {
      {"details on empty drawing", &T::IBRAN_DET, BRANCH_DET_MODE, [] { left_click(85.0f, 45.0f); }},
      {"details on a branch, Cancel", &T::IBRAN_DET, BRANCH_DET_MODE, on_branch("Branch details", cancel)},
      {"details on a branch, Esc", &T::IBRAN_DET, BRANCH_DET_MODE, on_branch("Branch details", escape)},
      {"details on a branch, Ok with no change", &T::IBRAN_DET, BRANCH_DET_MODE,
       on_branch("Branch details", [](gui_test::Window& w) { w.press("&Ok"); })},
      {"details, Next and Cancel", &T::IBRAN_DET, BRANCH_DET_MODE,
       on_branch("Branch details",
                 [](gui_test::Window& w) {
                   w.press("&Next");
                   w.press("&Cancel");
                 })},
      {"fluid, Cancel", &T::IBRAN_FLU, BRANCH_FLU_MODE, on_branch("Branch Fluid Details", cancel)},
      {"fluid, Esc", &T::IBRAN_FLU, BRANCH_FLU_MODE, on_branch("Branch Fluid Details", escape)},
      {"diameter tool's pair chosen, no branch given it", &T::IBRAN_DIA, BRANCH_DIA_MODE,
       on_branch("Branch Diameter/roughness",
                 [](gui_test::Window& w) {
                   w.set_field(1, "80");
                   w.press("&Ok");
                 })},
      {"diameter tool's dialog, Cancel", &T::IBRAN_DIA, BRANCH_DIA_MODE,
       on_branch("Branch Diameter/roughness", cancel)},
      {"split on empty space", &T::IBRAN_SPL, BRANCH_SPL_MODE, [] { left_click(85.0f, 45.0f); }},
      {"merge on empty space", &T::IBRAN_MER, BRANCH_MER_MODE, [] { left_click(85.0f, 45.0f); }},
      {"delete on empty space", &T::IBRAN_DEL, BRANCH_DEL_MODE, [] { left_click(85.0f, 45.0f); }},
      {"a cancelled controller", &T::ICONT, nullptr,
       [] {
         left_click(60.0f, 40.0f);  // the signal junction
         left_click(60.0f, 32.0f);  // the valve
         gui_test::answer("Controller", [](gui_test::Window& w) { w.press("Cancel"); });
         left_click(75.0f, 30.0f);  // the symbol's place
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calculated_loop();
    CLEAR_MODES();
    if (c.setter) {
      choose_mode(DRAWING_TOOLS.*c.mode, c.setter);
    } else {
      CONT_TOGGLE();
    }
    ASSERT_EQ(DRAWING_TOOLS.*c.mode, 1);
    DRAW();  // in the tool's symbol size
    c.act();
    EXPECT_EQ(gui_test::pending_answers(), 0);
    // The labels are drawn as a redraw draws them.
    if (!c.marks_picks) {
      EXPECT_TRUE(drawn_as_redrawn());
    }
    EXPECT_EQ(kept_and_saved(), "");
  }
}

TEST_F(ClickResults, AnEditTakesTheResultsOffTheDrawingAtOnce) {
  using T = DRAWING_TOOLS_BLOCK;
  struct Case {
    const char* what;
    int T::*mode;
    int (*setter)();
    std::function<void()> act;
    std::function<void()> finish = [] {};  // the rest of a drag
    float dia3 = 100.0f;
  };
  const Case cases[] = {
      {"details, Ok after a change", &T::IBRAN_DET, BRANCH_DET_MODE,
       on_branch("Branch details",
                 [](gui_test::Window& w) {
                   w.set_field(3, "80");
                   w.press("&Ok");
                 })},
      {"details, a change, Next and Cancel", &T::IBRAN_DET, BRANCH_DET_MODE,
       on_branch("Branch details",
                 [](gui_test::Window& w) {
                   w.set_field(3, "80");
                   w.press("&Next");
                   w.press("&Cancel");
                 })},
      {"details, a reducer toggled and Cancel", &T::IBRAN_DET, BRANCH_DET_MODE,
       on_branch("Branch details",
                 [](gui_test::Window& w) {
                   ASSERT_TRUE(w.picture_enabled("ABR_RED"));
                   w.click_picture("ABR_RED");
                   w.press("&Cancel");
                 }),
       [] {}, 150.0f},
      {"a diameter applied", &T::IBRAN_DIA, BRANCH_DIA_MODE,
       [] {
         COORDINATE_VALUE.DIA_NEW = 80.0f;
         COORDINATE_VALUE.ROUGH_NEW = 0.046f;
         COORDINATE_VALUE.IPAIR_SET = 1;
         left_click(40.0f, 10.0f);
       }},
      {"split", &T::IBRAN_SPL, BRANCH_SPL_MODE, [] { left_click(40.0f, 25.0f); }},
      {"merge", &T::IBRAN_MER, BRANCH_MER_MODE, [] { left_click(60.0f, 40.0f); }},
      // The copy is made on the press, and its drag draws no label.
      {"copy", &T::IBRAN_MOV, BRANCH_MOV_MODE, [] { send(gui_test::Mouse::RIGHT_DOWN, 40.0f, 25.0f); },
       [] {
         send(gui_test::Mouse::MOVE, 35.0f, 35.0f);
         send(gui_test::Mouse::MOVE, 30.0f, 40.0f);
         send(gui_test::Mouse::RIGHT_UP, 30.0f, 40.0f);
       }},
      {"delete", &T::IBRAN_DEL, BRANCH_DEL_MODE, [] { left_click(60.0f, 25.0f); }},
      {"reverse", &T::IBRAN_REV, BRANCH_REV_MODE, [] { left_click(40.0f, 25.0f); }},
      {"create", &T::IBRAN_CRE, BRANCH_CRE_MODE,
       [] {
         left_click(60.0f, 40.0f);
         left_click(85.0f, 45.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calculated_loop(c.dia3);
    CLEAR_MODES();
    choose_mode(DRAWING_TOOLS.*c.mode, c.setter);
    c.act();
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(PFDAT.ICAL, 0);
    // Nothing of the old results is left on the drawing.
    EXPECT_TRUE(drawn_as_redrawn());
    c.finish();
    EXPECT_EQ(PFDAT.ICAL, 0);
  }
}
