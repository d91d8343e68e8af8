// The link tools with the mouse: ganging valves, coupling heat exchangers,
// knockout pairs, deleting, moving the symbol and resetting all links.
#include <algorithm>

#include "tests/plan_mouse_test_support.h"

using namespace plan_mouse;

namespace {

constexpr int PUMP = 1, BALL = 5, GATE = 6;

// A gate valve alone in branch 1 (10,10)-(30,10) and a ball valve alone in
// branch 2 (70,10)-(90,10), middles (20,10) and (80,10); a pump in branch 3
// (40,20)-(60,20); a ball and a gate valve in branches 4 and 5 at y 45,
// middles (20,45) and (80,45). A symbol at (50,40) has legs along y = x - 10
// and y = 90 - x.
class LinkTool : public PlanMouseTest {
 protected:
  int v1 = 0, v2 = 0, pump = 0, v4 = 0, v5 = 0;
  void SetUp() override {
    PlanMouseTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 30, 10);
    add_junction(3, 70, 10);
    add_junction(4, 90, 10);
    add_junction(5, 40, 20);
    add_junction(6, 60, 20);
    add_junction(7, 10, 45);
    add_junction(8, 30, 45);
    add_junction(9, 70, 45);
    add_junction(10, 90, 45);
    add_branch(1, 2, {GATE});
    add_branch(3, 4, {BALL});
    add_branch(5, 6, {PUMP});
    add_branch(7, 8, {BALL});
    add_branch(9, 10, {GATE});
    v1 = IGET_JPOS(1, 1);
    v2 = IGET_JPOS(2, 1);
    pump = IGET_JPOS(3, 1);
    v4 = IGET_JPOS(4, 1);
    v5 = IGET_JPOS(5, 1);
    DRAW();
    DRAWING_TOOLS.NSAVES = 0;
  }
  // A link record with both elements carrying NUMBER.
  static void add_link(int number, int type, int a, int b, float x, float y) {
    const int n = ++LINKS.NLINK_DEF;
    LINKS.LINK_REF(n) = number;
    LINKS.LINK_TYPE(n) = type;
    LINKS.LINK_INVERT(n) = 1;
    LINKS.XY_LINK(1, n) = x;
    LINKS.XY_LINK(2, n) = y;
    ELEMENTS.IEL_DATA(4, a) = number;
    ELEMENTS.IEL_DATA(4, b) = number;
    LINK_DATA.NLINK_COUNT = std::max(LINK_DATA.NLINK_COUNT, number);
  }
  static void tool(int DRAWING_TOOLS_BLOCK::*mode) {
    CLEAR_MODES();
    DRAWING_TOOLS.*mode = 1;
  }
  // The letter in the box at (x, y) is LETTER and not OTHER.
  static void expect_letter(const gui_test::Image& im, const char* letter, const char* other, float x, float y) {
    const auto want = picture_of([&] { PLOT_TEXT_CC(letter, x, y, 0.56f, 0.7f, 0.0f); }, IRED());
    const auto wrong = picture_of([&] { PLOT_TEXT_CC(other, x, y, 0.56f, 0.7f, 0.0f); }, IRED());
    EXPECT_TRUE(same_in(im, want, x - 0.6f, y - 0.6f, x + 0.6f, y + 0.6f)) << letter;
    EXPECT_FALSE(same_in(im, wrong, x - 0.6f, y - 0.6f, x + 0.6f, y + 0.6f)) << other;
  }
};

}  // namespace

TEST_F(LinkTool, TwoValvesAreGangedAndARightClickOnALegUnlinksThem) {
  tool(&DRAWING_TOOLS_BLOCK::ILINK_VLV);
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  left(20, 10);
  EXPECT_EQ(prompt(), "Choose second valve");
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, v1);
  EXPECT_GT(count(image(), GREEN_PX, 18, 8, 22, 12), 0);  // the picked valve shows green
  left(80, 10);
  EXPECT_EQ(prompt(), "Position link symbol");
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 1);
  EXPECT_EQ(changes(), 0);
  gui_test::answer("Valve link", [](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Invert"));
    w.click("Ganged");
    w.press("Ok");
  });
  left(50, 40);
  ASSERT_EQ(LINKS.NLINK_DEF, 1);
  EXPECT_EQ(LINKS.LINK_REF(1), 1);
  EXPECT_EQ(LINKS.LINK_TYPE(1), 0);
  EXPECT_EQ(LINKS.LINK_INVERT(1), 0);
  EXPECT_NEAR(LINKS.XY_LINK(1, 1), 50.0f, 0.15f);
  EXPECT_NEAR(LINKS.XY_LINK(2, 1), 40.0f, 0.15f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v1), 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v2), 1);
  EXPECT_FLOAT_EQ(LINKS.HEAT_AREA(1), 0.0f);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(changes(), 1);
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
  EXPECT_EQ(prompt(), "Select valves to be linked");
  // A box of half-size 0.7 with a G, its legs magenta.
  const auto im = image();
  EXPECT_EQ(at(im, 50, 40.7f), RED_PX);
  EXPECT_EQ(at(im, 49.3f, 40), RED_PX);
  EXPECT_NE(at(im, 50, 41.2f), RED_PX);
  EXPECT_EQ(at(im, 35, 25), MAGENTA_PX);
  EXPECT_EQ(at(im, 65, 25), MAGENTA_PX);
  expect_letter(im, "G", "I", 50, 40);
  // A right click on a leg removes it all.
  right(34.9f, 25.4f);
  EXPECT_EQ(LINKS.NLINK_DEF, 0);
  EXPECT_EQ(LINKS.LINK_REF(1), 0);
  EXPECT_FLOAT_EQ(LINKS.XY_LINK(1, 1), 0.0f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v1), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v2), 0);
  EXPECT_EQ(LINK_DATA.NLINK_COUNT, 0);
  EXPECT_EQ(changes(), 2);
  EXPECT_NE(at(image(), 35, 25), MAGENTA_PX);
}

TEST_F(LinkTool, RefusedPicksKeepOrClearTheFirstAndCancelLinksNothing) {
  tool(&DRAWING_TOOLS_BLOCK::ILINK_VLV);
  left(50, 20);  // the pump
  EXPECT_EQ(prompt(), "Choose Ball, Gate, Butterfly, Globe or Angle valve only");
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
  left(20, 10);
  left(20.5f, 10);  // the first pick's own branch: ignored
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK2, 0);
  EXPECT_EQ(prompt(), "Choose second valve");
  left(50, 20);  // the pump again: the first pick stays, its mark goes
  EXPECT_EQ(prompt(), "Choose Ball, Gate, Butterfly, Globe or Angle valve only");
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, v1);
  EXPECT_EQ(count(image(), GREEN_PX, 18, 8, 22, 12), 0);
  left(80, 10);  // completes the pair with the first pick
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 1);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK2, v2);
  gui_test::answer("Valve link", [](gui_test::Window& w) { w.press("Cancel"); });
  left(50, 40);
  EXPECT_EQ(LINKS.NLINK_DEF, 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v1), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v2), 0);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  EXPECT_EQ(changes(), 0);
  EXPECT_EQ(prompt(), "Select valves to be linked");
  // A valve already linked clears both picks.
  add_link(7, 0, v4, v5, 50, 48);
  left(20, 10);
  left(20, 45);
  EXPECT_EQ(prompt(), "Link already found on this valve, select new pair");
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
  EXPECT_EQ(LINK_DATA.ISELECTED_BRANCH1, 0);
  EXPECT_EQ(changes(), 0);
}

TEST_F(LinkTool, EachToolDeletesItsOwnKindAndFreedNumbersAreReused) {
  add_link(1, 2, v4, v5, 50, 48);  // knockout
  add_link(2, 0, v1, v2, 50, 40);  // valves
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_VLV);
  right(35, 46.5f);  // a knockout leg
  EXPECT_EQ(LINKS.NLINK_DEF, 2);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v4), 1);
  EXPECT_EQ(changes(), 0);
  right(35, 25);
  ASSERT_EQ(LINKS.NLINK_DEF, 1);
  EXPECT_EQ(LINKS.LINK_REF(1), 1);
  EXPECT_EQ(LINKS.LINK_TYPE(1), 2);
  EXPECT_EQ(LINK_DATA.NLINK_COUNT, 2);  // links remain: the counter stays
  // The next number is one above the largest in the table.
  gui_test::answer("Valve link", [](gui_test::Window& w) { w.press("Ok"); });
  left(20, 10);
  left(80, 10);
  left(50, 40);
  ASSERT_EQ(LINKS.NLINK_DEF, 2);
  EXPECT_EQ(LINKS.LINK_REF(2), 2);
  EXPECT_EQ(LINKS.LINK_INVERT(2), 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v1), 2);
  // The knockout tool takes any element and counts every qualifying pick.
  const int before = changes();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_KNO);
  right(35, 25);  // a valve link: found, not deleted, counted
  EXPECT_EQ(LINKS.NLINK_DEF, 2);
  EXPECT_EQ(changes(), before + 1);
  right(35, 46.5f);
  EXPECT_EQ(LINKS.NLINK_DEF, 1);
  EXPECT_EQ(LINKS.LINK_REF(1), 2);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v4), 0);
  EXPECT_EQ(changes(), before + 3);  // the deletion and the tool's own
  left(50, 20);
  EXPECT_EQ(prompt(), "Choose second element");
  EXPECT_EQ(changes(), before + 4);
  left(20, 45);
  EXPECT_EQ(prompt(), "Position link symbol");
  left(50, 30);  // no dialog
  ASSERT_EQ(LINKS.NLINK_DEF, 2);
  EXPECT_EQ(LINKS.LINK_REF(2), 3);
  EXPECT_EQ(LINKS.LINK_TYPE(2), 2);
  EXPECT_EQ(LINKS.LINK_INVERT(2), 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, pump), 3);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v4), 3);
  EXPECT_EQ(changes(), before + 6);
  EXPECT_EQ(prompt(), "Select knockout branches");
}

TEST_F(LinkTool, HeatExchangersAreCoupledAndTheirDataEdited) {
  ELEMENTS.ITYPE_EL(v1) = KIND_HEATEX_COLD;
  ELEMENTS.ITYPE_EL(v2) = KIND_HEATEX_HOT;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_HEX);
  left(50, 20);
  EXPECT_EQ(prompt(), "Choose Heat exchanger hot or cold only");
  left(20, 10);
  EXPECT_EQ(prompt(), "Choose second heat exchanger");
  left(80, 10);
  gui_test::answer("Heat exchanger link", [](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Counter flow"));
    EXPECT_EQ(std::stod(w.field(1)), 0.0);
    w.set_field(1, "12.5");
    w.set_field(2, "800");
    w.press("Ok");
  });
  left(50, 40);
  ASSERT_EQ(LINKS.NLINK_DEF, 1);
  EXPECT_EQ(LINKS.LINK_TYPE(1), 1);
  EXPECT_EQ(LINKS.LINK_INVERT(1), 1);
  EXPECT_FLOAT_EQ(LINKS.HEAT_AREA(1), 12.5f);
  EXPECT_FLOAT_EQ(LINKS.HEAT_COEFF(1), 800.0f);
  EXPECT_EQ(changes(), 1);
  expect_letter(image(), "C", "P", 50, 40);
  // A click on a leg away from any branch edits the link.
  gui_test::answer("Edit Heat exchanger", [](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Counter flow"));
    EXPECT_EQ(std::stod(w.field(1)), 12.5);
    EXPECT_EQ(std::stod(w.field(2)), 800.0);
    w.click("Parallel flow");
    w.set_field(2, "650");
    w.press("Ok");
  });
  left(35, 25);
  EXPECT_EQ(LINKS.LINK_INVERT(1), 0);
  EXPECT_FLOAT_EQ(LINKS.HEAT_COEFF(1), 650.0f);
  EXPECT_EQ(changes(), 2);
  expect_letter(image(), "P", "C", 50, 40);
  gui_test::answer("Edit Heat exchanger", [](gui_test::Window& w) {
    w.click("Counter flow");
    w.press("Cancel");
  });
  left(35, 25);
  EXPECT_EQ(LINKS.LINK_INVERT(1), 0);
  EXPECT_EQ(changes(), 2);
}

TEST_F(LinkTool, TheSymbolIsDraggedInXorAndTheReleaseCountsTheMove) {
  add_link(1, 0, v1, v2, 50, 40);
  LINKS.LINK_INVERT(1) = 0;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_MOV);
  gui_test::mouse(1, M::LEFT_DOWN, px(35), py(25));
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 1);
  EXPECT_TRUE(FIRST_MOVE.MOVE_FIRST);
  gui_test::mouse(1, M::MOVE, px(60), py(30));
  auto im = image();
  EXPECT_EQ(at(im, 60, 30.7f), RED_PX);     // magenta and red on white while dragged
  EXPECT_EQ(at(im, 30, 15), MAGENTA_PX);    // the new leg from the first valve
  EXPECT_EQ(at(im, 59.5f, 29.75f), MAGENTA_PX);  // unfilled: the leg shows in the box
  EXPECT_EQ(at(im, 50, 40.7f), WHITE_PX);   // gone from the old place
  EXPECT_EQ(changes(), 0);
  gui_test::mouse(1, M::LEFT_UP, px(60), py(30));
  EXPECT_NEAR(LINKS.XY_LINK(1, 1), 60.0f, 0.15f);
  EXPECT_NEAR(LINKS.XY_LINK(2, 1), 30.0f, 0.15f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_FALSE(FIRST_MOVE.MOVE_FIRST);
  EXPECT_EQ(changes(), 1);
  im = image();
  EXPECT_EQ(at(im, 60, 30.7f), RED_PX);
  EXPECT_EQ(at(im, 59.5f, 29.75f), WHITE_PX);  // filled at the release
  expect_letter(im, "G", "I", LINKS.XY_LINK(1, 1), LINKS.XY_LINK(2, 1));
  // A press and release without a move counts nothing.
  gui_test::mouse(1, M::LEFT_DOWN, px(40), py(20));
  gui_test::mouse(1, M::LEFT_UP, px(40), py(20));
  EXPECT_EQ(changes(), 1);
  // Snapping with a step of 0 leaves the symbol where it was moved.
  DRAWING_TOOLS.ISNAP_MODE = 1;
  JUNCTIONS.SNAP_SIZE(1) = 0.0f;
  gui_test::mouse(1, M::LEFT_DOWN, px(40), py(20));
  gui_test::mouse(1, M::MOVE, px(62.5f), py(33.5f));
  gui_test::mouse(1, M::LEFT_UP, px(62.5f), py(33.5f));
  EXPECT_NEAR(LINKS.XY_LINK(1, 1), 62.5f, 0.15f);
  EXPECT_NEAR(LINKS.XY_LINK(2, 1), 33.5f, 0.15f);
  // With a step of 5 the symbol lands on the grid.
  JUNCTIONS.SNAP_SIZE(1) = 5.0f;
  gui_test::mouse(1, M::LEFT_DOWN, px(41.25f), py(21.75f));
  gui_test::mouse(1, M::MOVE, px(56.5f), py(38.5f));
  gui_test::mouse(1, M::LEFT_UP, px(56.5f), py(38.5f));
  EXPECT_FLOAT_EQ(LINKS.XY_LINK(1, 1), 55.0f);
  EXPECT_FLOAT_EQ(LINKS.XY_LINK(2, 1), 40.0f);
  // Outside the plan view nothing is picked.
  DRAWING_TOOLS.ISNAP_MODE = 0;
  DRAWING_TOOLS.IDRAW_MODE = 2;
  char ch = ' ';
  float x = 35, y = 25;
  LINK_MOVE_SELECT(ch, x, y);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
}

// After a move the drawing is what a full redraw gives: no piece of the old
// symbol (its legs inside the filled box, the letter) stays, and the branch
// lines under the old legs are whole again.
TEST_F(LinkTool, AfterAMoveTheDrawingEqualsAFullRedraw) {
  add_link(3, 0, v1, v2, 50, 40);
  LINKS.LINK_INVERT(1) = 0;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_MOV);
  gui_test::mouse(1, M::LEFT_DOWN, px(35), py(25));
  ASSERT_EQ(MOVE_JUNCTION.IWHICH, 1);
  gui_test::mouse(1, M::MOVE, px(45), py(30));
  gui_test::mouse(1, M::MOVE, px(60), py(30));
  gui_test::mouse(1, M::LEFT_UP, px(60), py(30));
  const gui_test::Image moved = image();
  DRAW();
  const gui_test::Image redrawn = image();
  ASSERT_EQ(moved.pixels.size(), redrawn.pixels.size());
  EXPECT_TRUE(same_in(moved, redrawn, 0, 0, 100, 50));
  EXPECT_EQ(count(moved, MAGENTA_PX, 48, 38, 52, 42), 0);  // nothing at the old box
}

TEST_F(LinkTool, ResetRemovesEveryLinkAndCountsAChange) {
  add_link(3, 0, v1, v2, 50, 40);
  add_link(5, 2, v4, v5, 50, 48);
  LINKS.HEAT_AREA(2) = 4.0f;
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  EXPECT_EQ(RESET_ALL_LINKS(), 2);
  EXPECT_EQ(LINKS.NLINK_DEF, 0);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(LINKS.LINK_REF(k), 0);
    EXPECT_EQ(LINKS.LINK_TYPE(k), 0);
    EXPECT_FLOAT_EQ(LINKS.XY_LINK(1, k), 0.0f);
    EXPECT_FLOAT_EQ(LINKS.HEAT_AREA(k), 0.0f);
  }
  for (int j : {v1, v2, v4, v5}) EXPECT_EQ(ELEMENTS.IEL_DATA(4, j), 0);
  EXPECT_EQ(LINK_DATA.NLINK_COUNT, 0);
  EXPECT_EQ(changes(), 1);
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_NE(at(image(), 35, 25), MAGENTA_PX);
  EXPECT_EQ(RESET_ALL_LINKS(), 2);  // nothing left to remove
  EXPECT_EQ(changes(), 1);
}

TEST_F(LinkTool, AFullTableRefusesNewLinksOnlyAndNothingIsPickedOutsideThePlan) {
  for (int k = 1; k < MAX_LINKS; ++k) {
    LINKS.LINK_REF(k) = 100 + k;  // numbers no element carries
    LINKS.XY_LINK(1, k) = 95.0f;
  }
  LINKS.NLINK_DEF = MAX_LINKS - 1;
  add_link(7, 0, v1, v2, 50, 40);
  ASSERT_EQ(LINKS.NLINK_DEF, MAX_LINKS);
  tool(&DRAWING_TOOLS_BLOCK::ILINK_VLV);
  left(80, 45);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
  // Elsewhere than in the plan a right click deletes nothing.
  DRAWING_TOOLS.IDRAW_MODE = 2;
  char ch = '!';
  float x = 35, y = 25;
  ELEMENT_LINK(ch, x, y);
  EXPECT_EQ(LINKS.NLINK_DEF, MAX_LINKS);
  DRAWING_TOOLS.IDRAW_MODE = 0;
  right(35, 25);
  EXPECT_EQ(LINKS.NLINK_DEF, MAX_LINKS - 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v1), 0);
}

TEST_F(LinkTool, TheHitTestTakesTheNearestLegStrictlyInsideTheTolerance) {
  add_link(1, 0, v1, v2, 50, 40);
  add_link(2, 2, v4, v5, 50, 48);
  EXPECT_EQ(IFIND_LINK(35, 25), 1);
  EXPECT_EQ(IFIND_LINK(65, 25), 1);
  EXPECT_EQ(IFIND_LINK(35, 46.5f), 2);
  EXPECT_EQ(IFIND_LINK(50, 44), 0);  // 4 from either box
  // The leg y = x - 10 at distance 2.4 and 2.6 (along its normal).
  const float n = 1.0f / std::sqrt(2.0f);
  EXPECT_EQ(IFIND_LINK(35 + 2.4f * n, 25 - 2.4f * n), 1);
  EXPECT_EQ(IFIND_LINK(35 + 2.6f * n, 25 - 2.6f * n), 0);
  // A link whose partner is gone is not found.
  ELEMENTS.IEL_DATA(4, v2) = 0;
  EXPECT_EQ(IFIND_LINK(35, 25), 0);
  EXPECT_EQ(IHEX_TEST(KIND_HEATEX_COLD), 1);
  EXPECT_EQ(IHEX_TEST(KIND_HEATEX_HOT), 2);
  EXPECT_EQ(IHEX_TEST(GATE), 0);
}
