// Branch > Change connectivity: a branch end detached onto a junction of its
// own and dragged, then joined to another junction by a right-click merge;
// an end used by its branch alone moves its junction.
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

std::vector<float> at(int slot) { return {JUNCTIONS.JUNC(slot).x, JUNCTIONS.JUNC(slot).y}; }
std::vector<int> ends(int b) { return {BRANCHES.ISTART(b), BRANCHES.IEND(b)}; }

// J1 (10,10), J2 (20,10), J3 (30,10), J4 (20,20), an unused J5 (50,40);
// branches 1-2, 2-3 and 2-4.
class Connectivity : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 20, 10);
    add_junction(3, 30, 10);
    add_junction(4, 20, 20);
    add_junction(5, 50, 40);
    JUNCTIONS.JUNC_REF = 6;
    add_branch(1, 2, {});
    add_branch(2, 3, {});
    add_branch(2, 4, {});
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IBRAN_CHA, BRANCH_CHA_MODE);
    DRAW();
    NO_CHANGES();
  }
};

}  // namespace

TEST_F(Connectivity, AnEndIsDetachedDraggedAndJoinedToAnotherJunction) {
  send(M::LEFT_DOWN, 19, 10.2f);  // TNEAR 0.9: the end at J2, which three branches use
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 6);
  EXPECT_EQ(JUNCTIONS.JUNC(6).id, 6);
  EXPECT_EQ(at(6), (std::vector<float>{20, 10}));
  EXPECT_EQ(ends(1), (std::vector<int>{1, 6}));
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 6);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
  EXPECT_EQ(PFDAT.ICAL, 0);  // the branch no longer meets the others

  send(M::MOVE, 35, 25);
  send(M::MOVE, 50, 40);
  send(M::LEFT_UP, 50, 40);
  EXPECT_EQ(at(6), (std::vector<float>{50, 40}));
  EXPECT_EQ(at(2), (std::vector<float>{20, 10}));
  EXPECT_EQ(ends(2), (std::vector<int>{2, 3}));
  EXPECT_EQ(ends(3), (std::vector<int>{2, 4}));
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();

  const int saves = DRAWING_TOOLS.NSAVES;
  right_click(50, 40);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 5);
  EXPECT_EQ(JUNCTIONS.JUNC(5).id, 5);  // the earlier one survives
  EXPECT_EQ(ends(1), (std::vector<int>{1, 5}));
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, saves + 1);
}

TEST_F(Connectivity, AnEndUsedByItsBranchAloneMovesItsJunction) {
  // Two pipes: the press at (13, 10.2) is nearest the inner joint at
  // (15, 10), but lies nearer the start, J1.
  NEW_SYSTEM1();
  DRAWING_TOOLS.IJUNC_NUM = 0;
  DRAWING_TOOLS.IBRANCH_NUM = 0;
  DRAWING_TOOLS.IBRANCH_NAM = 0;
  add_junction(1, 10, 10);
  add_junction(2, 20, 10);
  add_junction(3, 30, 10);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 2, {KIND_PIPE, KIND_PIPE});
  add_branch(2, 3, {});
  choose_mode(DRAWING_TOOLS.IBRAN_CHA, BRANCH_CHA_MODE);
  send(M::LEFT_DOWN, 13, 10.2f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 1);
  send(M::MOVE, 5, 5);
  send(M::LEFT_UP, 5, 5);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 3);
  EXPECT_EQ(at(1), (std::vector<float>{5, 5}));
  EXPECT_EQ(ends(1), (std::vector<int>{1, 2}));
}

TEST_F(Connectivity, AFullJunctionTableKeepsTheEnd) {
  while (JUNCTIONS.NJUNCTION < MAX_JUNCTIONS) add_junction(100 + JUNCTIONS.NJUNCTION, 90, 45);
  std::vector<std::string> lines;
  expect_warning(&lines);
  send(M::LEFT_DOWN, 19, 10.2f);
  send(M::LEFT_UP, 19, 10.2f);
  EXPECT_EQ(lines, (std::vector<std::string>{"Attempt to exceed maximum", "number of Junctions"}));
  EXPECT_EQ(ends(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(Connectivity, WithOrthoTheDetachedEndLandsAtTheSnappedCursor) {
  // J5, the table's last junction, lies far off: ortho must not tie the new
  // junction to it. Snap 1.0: the cursor (34.3, 17.6) snaps to (34, 18).
  DRAWING_TOOLS.IORTHO_MODE = 1;
  DRAWING_TOOLS.ISNAP_MODE = 1;
  JUNCTIONS.SNAP_SIZE(1) = 1.0f;
  send(M::LEFT_DOWN, 19, 10.2f);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 6);
  EXPECT_EQ(at(6), (std::vector<float>{20, 10}));  // where the end was
  send(M::MOVE, 34.3f, 17.6f);
  send(M::LEFT_UP, 34.3f, 17.6f);
  EXPECT_EQ(at(6), (std::vector<float>{34, 18}));
  EXPECT_EQ(at(2), (std::vector<float>{20, 10}));
  EXPECT_EQ(DRAWING_TOOLS.IORTHO_MODE, 1);
}

TEST_F(Connectivity, ADetachedEndLeavesTheResultsInvalid) {
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  send(M::LEFT_DOWN, 29, 10.2f);  // the end of branch 2 at J3, which it uses alone: J3 moves
  send(M::MOVE, 32, 12);
  send(M::LEFT_UP, 32, 12);
  EXPECT_EQ(PFDAT.ICAL, 1);  // the same network, moved
  send(M::LEFT_DOWN, 21, 10.2f);  // the start of branch 2 at J2, shared: detached
  send(M::LEFT_UP, 21, 10.2f);
  EXPECT_EQ(PFDAT.ICAL, 0);
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  send(M::LEFT_DOWN, 20.2f, 11);  // the start of branch 3 at J2, still shared: detached and moved
  send(M::MOVE, 25, 30);
  send(M::LEFT_UP, 25, 30);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(ends(3)[0], 7);
}
