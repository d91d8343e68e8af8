// The junction and branch tools and the picking and counting routines.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "editor/editor.h"
#include "editor_tool_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"

namespace {

class JunctionBranchEdit : public EditorToolTest {
 protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    DRAWING_TOOLS.ISNAP_MODE = 0;
    DRAWING_TOOLS.IORTHO_MODE = 0;
    DRAWING_TOOLS.ICONTINUE = 1;
    DRAWING_TOOLS.IBEGIN = 0;
    JUNCTIONS.SNAP_SIZE(1) = 1.0f;
  }
  // Expects one "Warning" with these two lines, answered with Ok.
  static void expect_warning(const char* line1, const char* line2) {
    gui_test::answer("Warning", [=](gui_test::Window& w) {
      EXPECT_EQ(w.texts(), (std::vector<std::string>{line1, line2}));
      w.press("Ok");
    });
  }
  static void left_junction(float x, float y) {
    char ch = ' ';
    JUNCTION_EDIT(ch, x, y);
  }
  static void branch_click(char c, float x, float y) {
    BRANCH_EDIT(c, x, y, 0.0f, 0.0f, 0.0f);
  }
  static std::vector<int> ends(int b) { return {BRANCHES.ISTART(b), BRANCHES.IEND(b)}; }
};

}  // namespace

TEST_F(JunctionBranchEdit, JunctionPickTakesTheEarlierOnTiesAndNothingAtTheRadius) {
  float x1, y1, x2, y2;
  SCREEN_EXTENT(x1, y1, x2, y2);
  const float radius = 0.01f * (x2 - x1);
  ASSERT_NEAR(radius, 1.0f, 1e-5);
  add_junction(7, 10.0f, 10.0f);
  add_junction(8, 11.0f, 10.0f);
  add_junction(9, 30.0f, 20.0f);
  EXPECT_EQ(IFIND_JUNCTION_NODE(10.5f, 10.0f), 1);  // both 0.5 away
  EXPECT_EQ(IFIND_JUNCTION_NODE(10.9f, 10.0f), 2);
  EXPECT_EQ(IFIND_JUNCTION_NODE(30.0f + radius, 20.0f), 0);
  EXPECT_EQ(IFIND_JUNCTION_NODE(30.0f + 0.99f * radius, 20.0f), 3);
}

TEST_F(JunctionBranchEdit, BranchPickUsesTheSegmentAndSkipsHiddenOnesUnlessGhosted) {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 20.0f, 0.0f);
  add_junction(3, 20.0f, 20.0f);
  add_branch(1, 2, {3});
  add_branch(-2, 3, {3});
  float t = -1.0f;
  EXPECT_EQ(IFIND_BRANCH(5.0f, 2.0f, t), 1);
  EXPECT_FLOAT_EQ(t, 0.25f);
  EXPECT_EQ(IFIND_BRANCH(-2.4f, 0.0f, t), 1);  // before the start: 2.4 to A, T unclamped
  EXPECT_FLOAT_EQ(t, -0.12f);
  EXPECT_EQ(IFIND_BRANCH(21.0f, 10.0f, t), 0);  // the hidden branch
  EXPECT_EQ(t, 0.0f);
  DRAWING_TOOLS.GHOST_BRANCH = 1;
  EXPECT_EQ(IFIND_BRANCH(21.0f, 10.0f, t), 2);
  EXPECT_EQ(IFIND_BRANCH(50.0f, 10.0f, t), 0);
}

TEST_F(JunctionBranchEdit, CountsAndDuplicatesLookAtHiddenBranchesToo) {
  add_junction(4, 0.0f, 0.0f);
  add_junction(5, 10.0f, 0.0f);
  add_junction(6, 10.0f, 10.0f);
  add_branch(4, 5, {3});
  add_branch(-5, 6, {3});
  add_branch(6, 6, {3});  // both ends at one junction count once
  EXPECT_EQ(IUSAGE_COUNT(2), 2);
  EXPECT_EQ(IUSAGE_COUNT_ID(6), 2);
  EXPECT_EQ(IUSAGE_COUNT_ID(99), 0);
  EXPECT_EQ(IDUPLICATE_BRANCH(3, 2), 2);  // 6 -> 5 against the hidden 5 -> 6
  EXPECT_EQ(IDUPLICATE_BRANCH(1, 3), 0);
}

TEST_F(JunctionBranchEdit, NewJunctionsSnapAndFollowOrtho) {
  JUNCTIONS.JUNC_REF = 40;
  DRAWING_TOOLS.ISNAP_MODE = 1;
  left_junction(-2.5f, 2.5f);  // halves away from zero
  EXPECT_EQ(JUNCTIONS.JUNC(1).x, -3.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1).y, 3.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1).id, 40);
  EXPECT_EQ(JUNCTIONS.JUNC(1).xyz(1), UNPLACED_3D);
  EXPECT_EQ(JUNCTIONS.JUNC_REF, 41);
  DRAWING_TOOLS.IORTHO_MODE = 1;
  float x = 1.2f, y = 7.4f;  // from (-3, 3): dy 4.4 > dx 4.2, vertical
  char ch = ' ';
  JUNCTION_EDIT(ch, x, y);
  EXPECT_EQ(x, -3.0f);
  EXPECT_EQ(y, 7.0f);  // the click is written back snapped
  left_junction(3.0f, 10.0f);  // from (-3, 7): dx 6 > dy 3, horizontal at the last one's y
  EXPECT_EQ(JUNCTIONS.JUNC(3).x, 3.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(3).y, 7.0f);
  left_junction(7.0f, 11.0f);  // dx = dy = 4: a tie goes vertical
  EXPECT_EQ(JUNCTIONS.JUNC(4).x, 3.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(4).y, 11.0f);
  EXPECT_EQ(WAS_CHANGED(), true);  // a junction made is a change
}

TEST_F(JunctionBranchEdit, JunctionDeleteRefusesReferencedOnesAndKeepsIds) {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  add_junction(3, 20.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(-1, 2, {3});  // hidden, still a reference
  expect_warning("Attempt to delete a", "referenced Junction node");
  NO_CHANGES();
  float x = 0.2f, y = 0.0f;
  char del = '!';
  JUNCTION_EDIT(del, x, y);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 3);
  EXPECT_FALSE(WAS_CHANGED());
  x = 20.0f;
  JUNCTION_EDIT(del, x, y);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 2);
  EXPECT_TRUE(WAS_CHANGED());  // a junction removed is a change
  EXPECT_EQ(JUNCTIONS.JUNC(2).id, 2);
  x = 50.0f;  // nothing there: nothing happens
  JUNCTION_EDIT(del, x, y);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
  left_junction(30.0f, 0.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(3).id, 4);
}

TEST_F(JunctionBranchEdit, ContinuousClicksDrawAChainAndARightClickCancels) {
  branch_click(' ', 10.0f, 10.0f);  // A created, the start
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Branch - Create/select second junction");
  branch_click(' ', 20.0f, 10.0f);  // B
  branch_click(' ', 20.0f, 20.0f);  // C
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(ends(2), (std::vector<int>{2, 3}));
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 1);
  branch_click('!', 80.0f, 40.0f);  // a right click on nothing cancels the pending start
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Branch - Create/select junction");
  EXPECT_EQ(BRANCHES.NBRANCH, 2);
  branch_click(' ', 20.2f, 19.8f);  // C picked, not a new junction
  branch_click(' ', 10.0f, 10.0f);  // to A
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 3);
  EXPECT_EQ(ends(3), (std::vector<int>{3, 1}));
  EXPECT_GT(WAS_CHANGED(), false);
  // Without continuous drawing the branch just made ends the chain.
  DRAWING_TOOLS.ICONTINUE = 0;
  branch_click(' ', 40.0f, 10.0f);
  EXPECT_EQ(ends(4), (std::vector<int>{1, 4}));
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  branch_click(' ', 50.0f, 10.0f);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 1);
  EXPECT_EQ(BRANCHES.NBRANCH, 4);
}

TEST_F(JunctionBranchEdit, RefusalsLeaveTheNetworkAlone) {
  DRAWING_TOOLS.ICONTINUE = 0;
  branch_click(' ', 10.0f, 10.0f);
  branch_click(' ', 20.0f, 10.0f);
  // B to A duplicates A to B.
  branch_click(' ', 20.0f, 10.0f);
  expect_warning("Attempt to create", "duplicate branch");
  branch_click(' ', 10.0f, 10.0f);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  // Zero length.
  branch_click(' ', 10.0f, 10.0f);
  expect_warning("Attempt to create", "zero length of branch");
  branch_click(' ', 10.1f, 10.0f);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  // At the junction limit a click on empty space creates nothing at all.
  branch_click(' ', 10.0f, 10.0f);
  JUNCTIONS.IP1_NODES_MAX = JUNCTIONS.NJUNCTION;
  expect_warning("Attempt to exceed maximum", "number of Junctions");
  branch_click(' ', 40.0f, 40.0f);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
}

TEST_F(JunctionBranchEdit, BranchLimitRefusesTheThousandAndFirst) {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 3;
  BRANCHES.NBRANCH = MAX_BRANCHES;
  branch_click(' ', 0.0f, 0.0f);
  expect_warning("Attempt to exceed maximum", "number of Branches");
  branch_click(' ', 10.0f, 0.0f);
  EXPECT_EQ(BRANCHES.NBRANCH, MAX_BRANCHES);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);
  BRANCHES.NBRANCH = 0;
}

TEST_F(JunctionBranchEdit, DeletingABranchMovesTheLaterOnesWithTheirElements) {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 20.0f, 0.0f);
  add_junction(3, 20.0f, 20.0f);
  add_branch(1, 2, {3, 5});
  add_branch(2, 3, {3});
  BRANCHES_TEXT.BRANCH_NAMES(2) = "Riser";
  add_branch(-3, 1, {3});
  branch_click('!', 10.0f, 11.0f);  // near only the hidden diagonal: kept
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
  branch_click('!', 10.0f, 1.0f);
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(ends(1), (std::vector<int>{2, 3}));
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trimmed(), "Riser");
  EXPECT_EQ(element_name(1, 1), "b2e1");
  EXPECT_EQ(element_name(2, 1), "b3e1");
  EXPECT_EQ(BRANCHES.IELEM_POS(2), 2);
  // A branch drawn now starts blank.
  DRAWING_TOOLS.ICONTINUE = 0;
  branch_click(' ', 0.0f, 0.0f);
  branch_click(' ', 20.0f, 0.0f);
  ASSERT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(BRANCHES.NELEM(3), 0);
  EXPECT_EQ(BRANCHES.BRANCH_DIA(3), 0.0f);
  EXPECT_TRUE(BRANCHES_TEXT.BRANCH_NAMES(3).blank());
  EXPECT_EQ(BRANCHES.IDEACTIVATE(3), 0);
}

namespace {

// Every cell of branch B's record given a value; the names of the members of
// its record (the ends left out) that are not blank.
void fill_branch(int b) {
  for_each_branch_field(b, b, [](auto& cell, const auto&) {
    using T = std::remove_cvref_t<decltype(cell)>;
    if constexpr (std::is_arithmetic_v<T>)
      cell = static_cast<T>(1);
    else
      cell = "old";
  });
}
std::vector<std::string> not_blank_branch(int b) {
  std::vector<std::string> names;
  for_each_member<BRANCH_MEMBERS, IN_RECORD>([&](auto& a, unsigned) {
    const std::string name = a.name();
    if (name == "ISTART" || name == "IEND") return;
    bool blank = true;
    auto look = [&](auto& cell, const auto&) {
      if (!(cell == std::remove_cvref_t<decltype(cell)>{})) blank = false;
    };
    for_each_cell(a, b, b, look);
    if (!blank) names.push_back(name);
  });
  return names;
}

}  // namespace

// A drawn branch takes nothing from the slot it goes into: neither from a
// branch deleted from it (end fittings, tee codes, the out-of-analysis flag,
// fluid, name) nor from whatever an earlier edit left above the count.
TEST_F(JunctionBranchEdit, ABranchDrawnIntoAUsedSlotTakesNothingOfIt) {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 20.0f, 0.0f);
  add_junction(3, 20.0f, 20.0f);
  add_branch(1, 2, {3});
  add_branch(2, 3, {3});
  fill_branch(2);
  BRANCHES.ISTART(2) = 2;
  BRANCHES.IEND(2) = 3;
  BRANCHES.NELEM(2) = 1;
  BRANCHES.IFLUID_TYPE(2) = 1;
  BRANCHES.IENLARGE(2) = 900900;
  UPDATE_IELEM_POS();
  ASSERT_EQ(BRANCHES.ITEE_START(2), 1);
  branch_click('!', 21.0f, 10.0f);  // branch 2 deleted
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(not_blank_branch(2), std::vector<std::string>{});
  DRAWING_TOOLS.ICONTINUE = 0;
  branch_click(' ', 20.0f, 0.0f);
  branch_click(' ', 20.0f, 20.0f);
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(ends(2), (std::vector<int>{2, 3}));
  EXPECT_EQ(not_blank_branch(2), std::vector<std::string>{});
  // A slot above the count that still holds a record.
  fill_branch(3);
  branch_click(' ', 20.0f, 20.0f);
  branch_click(' ', 0.0f, 0.0f);
  ASSERT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(ends(3), (std::vector<int>{3, 1}));
  EXPECT_EQ(not_blank_branch(3), std::vector<std::string>{});
  EXPECT_EQ(BRANCHES.IDEACTIVATE(3), 0);
  EXPECT_EQ(BRANCHES.ITEE_START(3), 0);
  EXPECT_EQ(BRANCHES.ITEE_END(3), 0);
}

TEST_F(JunctionBranchEdit, BranchDeleteKeepsItsPrompt) {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 20.0f, 0.0f);
  add_branch(1, 2, {3});
  DRAWING_TOOLS.IBRAN_DEL = 1;  // the menu flips it before the setter runs
  BRANCH_DEL_MODE();
  branch_click('!', 10.0f, 1.0f);
  EXPECT_EQ(BRANCHES.NBRANCH, 0);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Branch - Delete/select branch");
  CLEAR_MODES();
}

TEST_F(JunctionBranchEdit, InTheIsometricViewNewJunctionsTakeTheCursorsPosition) {
  DRAWING_TOOLS.IDRAW_MODE = 2;
  float x = 5.0f, y = 5.0f;
  char ch = ' ';
  BRANCH_EDIT(ch, x, y, 1.0f, 2.0f, 3.0f);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 1);
  EXPECT_EQ(JUNCTIONS.JUNC(1).xyz(1), 1.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1).xyz(3), 3.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1).x, 5.0f);
  left_junction(9.0f, 9.0f);  // the junction tool leaves it unplaced
  EXPECT_EQ(JUNCTIONS.JUNC(2).xyz(1), UNPLACED_3D);
  DRAWING_TOOLS.IDRAW_MODE = 0;
}
