// Branch > Position joint: a joint dragged along its branch within its
// neighbours' range, the joints spaced evenly again by the right button, and
// the even 3-D joints of the isometric view.
#include <gtest/gtest.h>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"

namespace {

// Branch 1 (0,0)-(10,0): three pipes ending at 0.2, 0.5 and 1.0 of its
// length; branch 2 (20,20)-(30,20): one pipe.
class SlidingJoints : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    add_junction(3, 20, 20);
    add_junction(4, 30, 20);
    JUNCTIONS.JUNC_REF = 5;
    add_branch(1, 2, {KIND_PIPE, KIND_PIPE, KIND_PIPE});
    add_branch(3, 4, {KIND_PIPE});
    set_proportions(0.2f, 0.5f, 1.0f);
    choose_mode(DRAWING_TOOLS.IPOSN_JOINT, JOINT_POS);
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    NO_CHANGES();
  }
  void TearDown() override {
    PFDAT.ICAL = 0;
    DragToolTest::TearDown();
  }
  static void set_proportions(float a, float b, float c) {
    ELEMENTS.EL_PROPORTION(1) = a;
    ELEMENTS.EL_PROPORTION(2) = b;
    ELEMENTS.EL_PROPORTION(3) = c;
  }
  static void press(float x, float y) { send(gui_test::Mouse::LEFT_DOWN, x, y); }
  static void move(float x, float y) { send(gui_test::Mouse::MOVE, x, y); }
  static void release(float x, float y) { send(gui_test::Mouse::LEFT_UP, x, y); }
};

}  // namespace

TEST_F(SlidingJoints, TheMiddleJointMovesOnlyStrictlyInsideItsRange) {
  press(5.0f, 0.2f);
  const SLIDING_JOINT_BLOCK& S = SLIDING_JOINT;
  EXPECT_EQ(S.IWHICH, 1);
  EXPECT_EQ(S.NJOINT, 2);
  EXPECT_EQ(S.JPOS, 2);
  // 0.2 + 0.8 / 15 and 1.0 - 0.8 / 15.
  EXPECT_NEAR(S.PROP_MIN, 0.253333f, 1e-6f);
  EXPECT_NEAR(S.PROP_MAX, 0.946667f, 1e-6f);
  EXPECT_FLOAT_EQ(S.BRANCH_LENGTH, 10.0f);
  EXPECT_FLOAT_EQ(S.BRANCH_UNIT(1), 1.0f);
  const int at_pick = DRAWING_TOOLS.NSAVES;
  EXPECT_EQ(at_pick, 1);  // the pick counts one change
  move(7.0f, 0.0f);
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(2), 0.7f, 1e-6f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, at_pick + 1);
  // Beyond either end of the range the joint stays where it last was.
  move(9.6f, 0.0f);
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(2), 0.7f, 1e-6f);
  move(2.5f, 0.0f);
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(2), 0.7f, 1e-6f);
  // The same place again is no step.
  move(7.0f, 1.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, at_pick + 1);
  release(7.0f, 1.0f);
  EXPECT_EQ(S.IWHICH, 0);
  // After the release moves drag nothing.
  move(6.0f, 0.0f);
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(2), 0.7f, 1e-6f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(1), 0.2f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(3), 1.0f);
  EXPECT_EQ(PFDAT.ICAL, 1);  // the results stay valid
}

TEST_F(SlidingJoints, TheFirstJointSlidesBetweenTheStartAndTheSecond) {
  press(2.0f, 0.0f);
  EXPECT_EQ(SLIDING_JOINT.NJOINT, 1);
  // 0 + 0.5 / 15 and 0.5 - 0.5 / 15.
  EXPECT_NEAR(SLIDING_JOINT.PROP_MIN, 0.033333f, 1e-6f);
  EXPECT_NEAR(SLIDING_JOINT.PROP_MAX, 0.466667f, 1e-6f);
  move(4.0f, 0.0f);
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(1), 0.4f, 1e-6f);
  release(4.0f, 0.0f);
}

TEST_F(SlidingJoints, UnsetFractionsAreCompletedBeforeTheRange) {
  // Fractions not set are spread evenly first: thirds, so the second joint
  // keeps (2/3) / 15 clear of 1/3 and of 1.
  set_proportions(0.0f, 0.0f, 0.0f);
  press(6.6f, 0.0f);
  EXPECT_EQ(SLIDING_JOINT.NJOINT, 2);
  EXPECT_NEAR(SLIDING_JOINT.PROP_MIN, 0.377778f, 1e-6f);
  EXPECT_NEAR(SLIDING_JOINT.PROP_MAX, 0.955556f, 1e-6f);
  release(6.6f, 0.0f);
}

TEST_F(SlidingJoints, EndJunctionsOneElementBranchesAndEmptySpacePickNothing) {
  struct Case {
    float x, y;
  } cases[] = {{0.0f, 0.3f}, {10.0f, 0.3f}, {25.0f, 20.0f}, {20.0f, 20.0f}, {50.0f, 40.0f}};
  for (const Case& c : cases) {
    press(c.x, c.y);
    EXPECT_EQ(SLIDING_JOINT.IWHICH, 0) << c.x << " " << c.y;
    move(c.x + 1.0f, c.y);
    release(c.x + 1.0f, c.y);
  }
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(1), 0.2f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(2), 0.5f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(SlidingJoints, NoLeftPickInTheIsometricView) {
  DRAWING_TOOLS.IDRAW_MODE = 2;
  char ch = ' ';
  float x = 5.0f, y = 0.0f;
  JOINT_MOVE_SELECT(ch, x, y);
  EXPECT_EQ(SLIDING_JOINT.IWHICH, 0);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(SlidingJoints, TheRightButtonSpacesTheJointsEvenly) {
  set_proportions(0.1f, 0.9f, 1.0f);
  right_click(3.0f, 0.5f);
  // Cleared to "not set", which the redraw spreads into thirds at once.
  const float third = 1.0f / 3.0f;
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(1), third, 1e-6f);
  EXPECT_NEAR(ELEMENTS.EL_PROPORTION(2), 2.0f * third, 1e-6f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(3), 1.0f);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  // Away from any branch nothing changes.
  set_proportions(0.1f, 0.9f, 1.0f);
  NO_CHANGES();
  right_click(60.0f, 40.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(1), 0.1f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(SlidingJoints, EvenJointsIn3D) {
  for (int c = 1; c <= 3; ++c) {
    JUNCTIONS.JUNC(1).xyz(c) = 0.0f;
    JUNCTIONS.JUNC(2).xyz(c) = 3.0f * c;  // (3, 6, 9)
  }
  CLEAR_3D_PROPORTIONS(1);
  const float expected[3][3] = {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}};
  for (int k = 1; k <= 3; ++k)
    for (int c = 1; c <= 3; ++c) EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(c, k), expected[k - 1][c - 1]) << k << c;
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
  // One element: nothing to space, nothing counted.
  ELEMENTS.XYZ_ELEM(1, 4) = 7.0f;
  CLEAR_3D_PROPORTIONS(2);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, 4), 7.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
}
