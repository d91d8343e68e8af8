// Branch > Move/Copy: a left drag moves a branch's two junctions with the
// branches at them; a right press copies the branch beside itself, with
// every element but unlinked and uncontrolled, and a right drag moves the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

using M = gui_test::Mouse;

const std::vector<std::string> FULL_JUNCTIONS = {"Attempt to exceed maximum", "number of Junctions"};
const std::vector<std::string> FULL_BRANCHES = {"Attempt to exceed maximum", "number of Branches"};
const std::vector<std::string> FULL_ELEMENTS = {"Attempt to exceed maximum", "number of Elements"};

std::vector<float> at(int slot) { return {JUNCTIONS.JUNC(slot).x, JUNCTIONS.JUNC(slot).y}; }

// Branch 1 = J1 (10,10) -> J2 (30,10), branch 2 = J2 -> J3 (30,30),
// branch 3 = J1 -> J4 (10,30).
class BranchMove : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 30, 10);
    add_junction(3, 30, 30);
    add_junction(4, 10, 30);
    JUNCTIONS.JUNC_REF = 5;
    add_branch(1, 2, {});
    add_branch(2, 3, {});
    add_branch(1, 4, {});
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IBRAN_MOV, BRANCH_MOV_MODE);
    DRAW();
    NO_CHANGES();
  }
};

}  // namespace

TEST_F(BranchMove, ALeftDragMovesBothEndsAndTheBranchesThereStretch) {
  send(M::LEFT_DOWN, 20, 10);
  EXPECT_EQ(MOVE_BRANCH.IBR, 1);
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 3);
  send(M::MOVE, 22, 11);
  send(M::MOVE, 25, 15);
  send(M::LEFT_UP, 25, 15);
  EXPECT_EQ(MOVE_BRANCH.IBR, 0);
  EXPECT_EQ(at(1), (std::vector<float>{15, 15}));
  EXPECT_EQ(at(2), (std::vector<float>{35, 15}));
  EXPECT_EQ(at(3), (std::vector<float>{30, 30}));
  EXPECT_EQ(at(4), (std::vector<float>{10, 30}));
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_EQ(PFDAT.ICAL, 1);
  // The old picture went on the first move; the new one shows.
  EXPECT_TRUE(white_around(20, 10));
  EXPECT_FALSE(white_around(25, 15));
}

TEST_F(BranchMove, SnapIsNoFinerThanAHundredth) {
  // Step 0.005 snaps to 0.01: (22.004, 11.006) -> (22.00, 11.01), less the
  // raw press point (20, 10).
  DRAWING_TOOLS.ISNAP_MODE = 1;
  JUNCTIONS.SNAP_SIZE(1) = 0.005f;
  char ch = ' ';
  float x = 20.0f, y = 10.0f;
  BRANCH_MOVE_SELECT(ch, x, y);
  MOUSE_STATUS.ILEFT = 1;
  BRANCH_MOVE(' ', 22.004f, 11.006f);
  MOUSE_STATUS.ILEFT = 0;
  FIX_BRANCH();
  EXPECT_NEAR(JUNCTIONS.JUNC(1).x, 12.0f, 1e-4f);
  EXPECT_NEAR(JUNCTIONS.JUNC(1).y, 11.01f, 1e-4f);
  EXPECT_NEAR(JUNCTIONS.JUNC(2).x, 32.0f, 1e-4f);
}

TEST_F(BranchMove, AMoveWithNoButtonHeldEndsTheDrag) {
  char ch = ' ';
  float x = 20.0f, y = 10.0f;
  BRANCH_MOVE_SELECT(ch, x, y);
  ASSERT_EQ(MOVE_BRANCH.IBR, 1);
  BRANCH_MOVE('!', 40.0f, 40.0f);  // the release was missed
  EXPECT_EQ(MOVE_BRANCH.IBR, 0);
  BRANCH_MOVE('!', 45.0f, 40.0f);
  EXPECT_EQ(at(1), (std::vector<float>{10, 10}));
}

TEST_F(BranchMove, NothingInTheIsometricView) {
  DRAWING_TOOLS.IDRAW_MODE = 2;
  for (char c : {' ', '!'}) {
    char ch = c;
    float x = 20.0f, y = 10.0f;
    BRANCH_MOVE_SELECT(ch, x, y);
    EXPECT_EQ(MOVE_BRANCH.IBR, 0);
  }
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 4);
  DRAWING_TOOLS.IDRAW_MODE = 0;
}

// ---- Copy ----

namespace {

// Branch 1 = J1 (10,10) -> J2 (30,10), "MAIN", deactivated: a pipe ending at
// 0.4 and a gate valve at 0.3 open, inverted-linked to the valve of branch 2
// = J3 (10,30) -> J4 (30,30) at 0.7, and controlled from junction 7. The
// slots past the list hold leftovers that must not reach the copy.
class BranchCopy : public DragToolTest {
 protected:
  static constexpr int GATE = 6;
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 30, 10);
    add_junction(3, 10, 30);
    add_junction(4, 30, 30);
    JUNCTIONS.JUNC_REF = 8;
    set_xyz(1, 1, 2, 3);
    set_xyz(2, 4, 5, 6);
    add_branch(1, 2, {KIND_PIPE, GATE});
    add_branch(3, 4, {GATE});
    BRANCHES_TEXT.BRANCH_NAMES(1) = "MAIN";
    BRANCHES.IDEACTIVATE(1) = 1;
    BRANCHES.BRANCH_DIA(1) = 80.0f;
    BRANCHES.IFLUID_TYPE(1) = 1;
    BRANCHES.BRANCH_DENS(1) = 998.0f;
    BRANCHES.IENLARGE(1) = 3004;
    BRANCHES.ITEE_START(1) = 1;
    BRANCHES.IGROUP_BRAN(1) = 2;
    ELEMENTS.EL_PROPORTION(1) = 0.4f;
    ELEMENTS.EL_PROPORTION(2) = 1.0f;
    for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, 1) = 20.0f + c;
    ELEMENTS.IGROUP_ELEM(2) = 3;
    ELEMENTS.EL_DATA(9, 2) = 0.3f;
    ELEMENTS.EL_DATA(9, 3) = 0.7f;
    ELEMENTS.IEL_DATA(4, 2) = 5;
    ELEMENTS.IEL_DATA(4, 3) = 5;
    ELEMENTS.IEL_DATA(5, 2) = 7;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 5;
    LINKS.LINK_INVERT(1) = 1;
    LINKS.XY_LINK(1, 1) = 20.0f;
    LINKS.XY_LINK(2, 1) = 20.0f;
    for (int j = 4; j <= 6; ++j) {
      ELEMENTS.EL_PROPORTION(j) = 0.9f;
      ELEMENTS.IGROUP_ELEM(j) = 9;
      ELEMENTS.IEL_DATA(4, j) = 5;
      for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, j) = 99.0f;
    }
    choose_mode(DRAWING_TOOLS.IBRAN_MOV, BRANCH_MOV_MODE);
    DRAW();
    NO_CHANGES();
    recorder.lines.clear();
  }
  static void set_xyz(int slot, float x, float y, float z) {
    JUNCTIONS.JUNC(slot).xyz(1) = x;
    JUNCTIONS.JUNC(slot).xyz(2) = y;
    JUNCTIONS.JUNC(slot).xyz(3) = z;
  }
  static std::vector<float> xyz(int slot) {
    const VERTEX& v = JUNCTIONS.JUNC(slot);
    return {v.xyz(1), v.xyz(2), v.xyz(3)};
  }
};

}  // namespace

TEST_F(BranchCopy, ARightClickCopiesTheBranchBesideItselfAndDrawsIt) {
  right_click(20, 10);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 6);
  EXPECT_EQ(at(5), (std::vector<float>{12.5f, 12.5f}));  // 100 / 40 up and right
  EXPECT_EQ(at(6), (std::vector<float>{32.5f, 12.5f}));
  EXPECT_EQ(JUNCTIONS.JUNC(5).id, 8);
  EXPECT_EQ(JUNCTIONS.JUNC(6).id, 9);
  EXPECT_EQ(xyz(5), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(xyz(6), (std::vector<float>{4, 5, 6}));
  ASSERT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(BRANCHES.ISTART(3), 8);
  EXPECT_EQ(BRANCHES.IEND(3), 9);
  EXPECT_TRUE(BRANCHES_TEXT.BRANCH_NAMES(3).blank());
  EXPECT_EQ(BRANCHES.IDEACTIVATE(3), 0);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(3), 80.0f);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(3), 1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DENS(3), 998.0f);
  EXPECT_EQ(BRANCHES.IENLARGE(3), 3004);
  EXPECT_EQ(BRANCHES.ITEE_START(3), 1);
  EXPECT_EQ(BRANCHES.IGROUP_BRAN(3), 2);
  ASSERT_EQ(BRANCHES.NELEM(3), 2);
  const int p = IGET_JPOS(3, 1), v = IGET_JPOS(3, 2);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(v), GATE);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, v), 0.3f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, v), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, v), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, p), 0);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(p), 0.4f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(v), 1.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, p), 21.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(3, p), 23.0f);
  EXPECT_EQ(ELEMENTS.IGROUP_ELEM(v), 3);
  // The source keeps its link and controller; the pair keeps 0.3 / 0.7.
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, 2), 5);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, 2), 7);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, 2), 0.3f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, 3), 0.7f);
  EXPECT_EQ(at(1), (std::vector<float>{10, 10}));
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  // Released without a move: the copy is drawn all the same.
  EXPECT_FALSE(white_around(22.5f, 12.5f));
  EXPECT_EQ(MOVE_BRANCH.IBR, 0);
}

TEST_F(BranchCopy, ARightDragMovesTheCopyOnly) {
  send(M::RIGHT_DOWN, 20, 10);
  send(M::MOVE, 25, 15);
  send(M::RIGHT_UP, 25, 15);
  EXPECT_EQ(at(5), (std::vector<float>{17.5f, 17.5f}));
  EXPECT_EQ(at(6), (std::vector<float>{37.5f, 17.5f}));
  EXPECT_EQ(at(1), (std::vector<float>{10, 10}));
  EXPECT_EQ(at(2), (std::vector<float>{30, 10}));
  EXPECT_FALSE(white_around(20, 10));  // the source stays drawn
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, 2), 0.3f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, 3), 0.7f);
}

// The copy refused with these lines; nothing changes and no drag starts.
void expect_refused(const std::vector<std::string>& want) {
  const int junctions = JUNCTIONS.NJUNCTION, branches = BRANCHES.NBRANCH;
  NO_CHANGES();
  std::vector<std::string> lines;
  gui_test::answer("Warning", [&lines](gui_test::Window& w) {
    lines = w.texts();
    w.press("Ok");
  });
  gui_test::mouse(1, M::RIGHT_DOWN, 200, 399);  // (20, 10)
  gui_test::mouse(1, M::RIGHT_UP, 200, 399);
  EXPECT_EQ(lines, want);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, junctions);
  EXPECT_EQ(BRANCHES.NBRANCH, branches);
  EXPECT_EQ(MOVE_BRANCH.IBR, 0);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(BranchCopy, NineHundredAndNinetyNineJunctionsRefuseTheCopy) {
  while (JUNCTIONS.NJUNCTION < 999) add_junction(100 + JUNCTIONS.NJUNCTION, 90, 45);
  expect_refused(FULL_JUNCTIONS);
}

TEST_F(BranchCopy, AFullBranchTableRefusesTheCopy) {
  while (BRANCHES.NBRANCH < MAX_BRANCHES) add_branch(3, 3, {});
  expect_refused(FULL_BRANCHES);
}

TEST_F(BranchCopy, TooFewElementSlotsRefuseTheCopy) {
  add_branch(3, 3, {});
  BRANCHES.NELEM(3) = MAX_ELEMENTS - 4;  // one slot free for two elements
  UPDATE_IELEM_POS();
  expect_refused(FULL_ELEMENTS);
}

TEST_F(BranchCopy, ACopyLeavesTheResultsInvalidAMoveDoesNot) {
  struct Case {
    const char* what;
    bool copy;
    int ical;
  } cases[] = {{"copy", true, 0}, {"move", false, 1}};  // the copy moves away, the source stays
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    send(c.copy ? gui_test::Mouse::RIGHT_DOWN : gui_test::Mouse::LEFT_DOWN, 20, 10);
    send(gui_test::Mouse::MOVE, 22, 14);
    send(c.copy ? gui_test::Mouse::RIGHT_UP : gui_test::Mouse::LEFT_UP, 22, 14);
    EXPECT_EQ(PFDAT.ICAL, c.ical);
  }
}

TEST_F(BranchCopy, ACopyDraggedOffLeavesNothingWhereItStartedWithOrWithoutResults) {
  // With valid results the press takes them off the drawing with a redraw,
  // which draws the new copy where it starts; without, nothing is redrawn
  // and the copy is first drawn by its drag.
  struct Case {
    const char* what;
    int ical;
    int marks;  // junction squares and numbers shown
  } cases[] = {{"results valid", 1, 0}, {"results valid, junction marks", 1, 1}, {"no results", 0, 0}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    DRAWING_TOOLS.IJUNC_DISPL = c.marks;
    DRAWING_TOOLS.IJUNC_NUM = c.marks;
    DRAW();
    PFDAT.ICAL = c.ical;
    send(M::RIGHT_DOWN, 20, 10);
    send(M::MOVE, 25, 15);
    // The copy started on (12.5, 12.5) - (32.5, 12.5); it is now 5 up and right.
    EXPECT_TRUE(white_around(22.5f, 12.5f)) << "the copy left where it started";
    if (c.marks == 1) {
      EXPECT_TRUE(white_around(12.5f, 12.5f)) << "its start junction left where it started";
      EXPECT_TRUE(white_around(32.5f, 12.5f)) << "its end junction left where it started";
    }
    EXPECT_FALSE(white_around(27.5f, 17.5f)) << "the copy not drawn where it is";
    send(M::MOVE, 30, 20);
    send(M::RIGHT_UP, 30, 20);
    EXPECT_TRUE(white_around(22.5f, 12.5f));
    EXPECT_TRUE(white_around(27.5f, 17.5f));
    EXPECT_FALSE(white_around(32.5f, 22.5f));
    EXPECT_EQ(PFDAT.ICAL, 0);
    if (c.ical == 1) {
      // The redraw at the press drew the copy: the release leaves what a
      // full redraw of the network shows.
      const gui_test::Image shown = gui_test::region_image(1);
      DRAW();
      EXPECT_TRUE(shown.pixels == gui_test::region_image(1).pixels);
    }
  }
}
