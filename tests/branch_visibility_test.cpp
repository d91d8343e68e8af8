// Hiding and revealing branches; deactivating branches and connected systems.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "editor_tool_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"

namespace {

// System one: 1-2-3 along y = 0 and a riser 3-4; system two: 5-6 at y = 40.
class BranchVisibility : public EditorToolTest {
 protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 20.0f, 0.0f);
    add_junction(3, 40.0f, 0.0f);
    add_junction(4, 40.0f, 20.0f);
    add_junction(5, 0.0f, 40.0f);
    add_junction(6, 20.0f, 40.0f);
    add_branch(1, 2, {3});
    add_branch(2, 3, {3});
    add_branch(3, 4, {3});
    add_branch(5, 6, {3});
  }
  void TearDown() override {
    GHOST_FIND.IFIND_GHOSTLY = 0;
    DRAWING_TOOLS.GHOST_BRANCH = 0;
    EditorToolTest::TearDown();
  }
  static void act(void (*tool)(char&, float&, float&), char c, float x, float y) {
    tool(c, x, y);
  }
};

}  // namespace

TEST_F(BranchVisibility, HiddenBranchesComeBackOnlyWhileGhostsArePickable) {
  act(BRANCH_HIDE, ' ', 10.0f, 1.0f);
  EXPECT_EQ(BRANCHES.ISTART(1), -1);
  EXPECT_TRUE(WAS_CHANGED());
  NO_CHANGES();
  act(BRANCH_HIDE, '!', 10.0f, 1.0f);  // not drawn, not pickable
  EXPECT_EQ(BRANCHES.ISTART(1), -1);
  EXPECT_FALSE(WAS_CHANGED());
  DRAWING_TOOLS.GHOST_BRANCH = 1;
  GHOST_FIND.IFIND_GHOSTLY = 1;
  act(BRANCH_HIDE, '!', 10.0f, 1.0f);
  EXPECT_EQ(BRANCHES.ISTART(1), 1);
  act(BRANCH_HIDE, '!', 10.0f, 1.0f);  // revealing a visible one still counts
  EXPECT_TRUE(WAS_CHANGED());
  act(BRANCH_HIDE, ' ', 80.0f, 20.0f);  // nothing there
  EXPECT_EQ(BRANCHES.ISTART(1), 1);
}

TEST_F(BranchVisibility, RevealAllShowsEveryBranch) {
  BRANCHES.ISTART(2) = -2;
  BRANCHES.ISTART(4) = -5;
  EXPECT_EQ(UNHIDE_BR(), 1);
  EXPECT_EQ(BRANCHES.ISTART(2), 2);
  EXPECT_EQ(BRANCHES.ISTART(4), 5);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(BranchVisibility, BranchActivationChangesOnlyVisibleBranches) {
  act(BRANCH_DEACT, ' ', 30.0f, 1.0f);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(2), 1);
  act(BRANCH_DEACT, '!', 30.0f, 1.0f);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(2), 0);
  // A deactivated branch keeps its flag while hidden and after Reveal all.
  act(BRANCH_DEACT, ' ', 30.0f, 1.0f);
  act(BRANCH_HIDE, ' ', 30.0f, 1.0f);
  UNHIDE_BR();
  EXPECT_EQ(BRANCHES.IDEACTIVATE(2), 1);
}

TEST_F(BranchVisibility, SystemActivationTakesEveryBranchJoinedToThePickedOne) {
  BRANCHES.ISTART(3) = -3;  // hidden branches of the system change too
  act(SYSTEM_DEACT, ' ', 10.0f, 1.0f);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(1), 1);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(2), 1);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(3), 1);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(4), 0);
  act(SYSTEM_DEACT, '!', 30.0f, 0.5f);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(BRANCHES.IDEACTIVATE(i), 0) << i;
}
