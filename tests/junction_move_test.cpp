// Junction > Move/merge: the drag with its XOR rubber band, snapping, the
// isometric drag on the construction plane, and the merge of the junctions
// under a right click with everything that names them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "editor_tool_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

using M = gui_test::Mouse;

// J1 (10,10) -> J2 (30,10) -> J3 (30,30), no elements.
class JunctionDrag : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 30, 10);
    add_junction(3, 30, 30);
    JUNCTIONS.JUNC_REF = 4;
    add_branch(1, 2, {});
    add_branch(2, 3, {});
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IJUNC_MOV, JUNCTION_MOV_MODE);
    DRAW();
    NO_CHANGES();
    recorder.lines.clear();
  }
  // Runs of lines drawn alike: "white" (erasing), "xor" or "normal".
  std::vector<std::string> runs() const {
    std::vector<std::string> out;
    for (const DrawnLine& l : recorder.lines) {
      std::string kind = l.xor_mode ? "xor" : (l.colour == IWHITE() ? "white" : "normal");
      if (out.empty() || out.back() != kind) out.push_back(kind);
    }
    return out;
  }
};

}  // namespace

TEST_F(JunctionDrag, PressMovesAndReleaseDragTheJunctionWithItsBranches) {
  send(M::LEFT_DOWN, 30, 10);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 2);
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 2);
  EXPECT_TRUE(recorder.lines.empty());

  send(M::MOVE, 31, 10);
  EXPECT_EQ(runs(), (std::vector<std::string>{"white", "xor"}));
  const std::size_t one_picture = recorder.lines.size() / 2;
  recorder.lines.clear();

  send(M::MOVE, 40, 20);
  EXPECT_EQ(runs(), (std::vector<std::string>{"xor"}));
  EXPECT_EQ(recorder.lines.size(), 2 * one_picture);  // the last picture off, the new one on
  recorder.lines.clear();

  send(M::LEFT_UP, 40, 20);
  // The final state, then the redraw that takes what the drag left behind.
  EXPECT_EQ(runs(), (std::vector<std::string>{"normal", "white", "normal"}));
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);

  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).x, 40.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).y, 20.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).x, 10.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).y, 10.0f);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_EQ(PFDAT.ICAL, 1);
  // The old arrows at the branches' middles are gone; the new ones stand at
  // (25, 15) and (35, 25).
  EXPECT_TRUE(white_around(20, 10));
  EXPECT_TRUE(white_around(30, 20));
  EXPECT_FALSE(white_around(25, 15));
  EXPECT_FALSE(white_around(35, 25));
}

TEST_F(JunctionDrag, APressOnNothingAndALoneReleaseDoNothing) {
  send(M::LEFT_DOWN, 80, 40);
  send(M::MOVE, 70, 40);
  send(M::LEFT_UP, 70, 40);
  send(M::LEFT_UP, 30, 10);
  send(M::MOVE, 31, 11);
  EXPECT_TRUE(recorder.lines.empty());
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).x, 30.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).y, 10.0f);
}

TEST_F(JunctionDrag, APressAndReleaseWithoutAMoveDrawsAndCountsNothing) {
  send(M::LEFT_DOWN, 30, 10);
  send(M::MOVE, 30, 10);  // within 1e-6: no move
  EXPECT_TRUE(recorder.lines.empty());
  send(M::LEFT_UP, 30, 10);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(JunctionDrag, TheEndOfABranchWithoutElementsIsTheEndNotTheStart) {
  // Branch 1 ends at J2, branch 2 starts there: a press at J2 near the end
  // of branch 1 must not take J1.
  send(M::LEFT_DOWN, 29.8f, 10);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 2);
  send(M::LEFT_UP, 29.8f, 10);
  send(M::LEFT_DOWN, 10.3f, 10);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 1);
  send(M::LEFT_UP, 10.3f, 10);
}

TEST_F(JunctionDrag, SnapPutsTheJunctionOnTheGridOnlyWithAStep) {
  struct Case {
    int snap;
    float step, x, y;
  };
  // With step 1: NINT(34.6) = 35, NINT(12.2) = 12; snap off or a step of 0
  // leaves the cursor as it is (no NaN from 0/0).
  const Case cases[] = {{1, 1.0f, 35.0f, 12.0f}, {0, 1.0f, 34.6f, 12.2f}, {1, 0.0f, 34.6f, 12.2f}};
  for (const Case& c : cases) {
    JUNCTIONS.JUNC(2).x = 30.0f;
    JUNCTIONS.JUNC(2).y = 10.0f;
    DRAWING_TOOLS.ISNAP_MODE = c.snap;
    JUNCTIONS.SNAP_SIZE(1) = c.step;
    send(M::LEFT_DOWN, 30, 10);
    send(M::MOVE, 34.6f, 12.2f);
    send(M::LEFT_UP, 34.6f, 12.2f);
    EXPECT_NEAR(JUNCTIONS.JUNC(2).x, c.x, 1e-5f) << c.snap << " " << c.step;
    EXPECT_NEAR(JUNCTIONS.JUNC(2).y, c.y, 1e-5f) << c.snap << " " << c.step;
  }
}

TEST_F(JunctionDrag, APlanPressOnAnInnerJointDragsNothing) {
  // Branch 3 = J3 (30,30) -> J4 (50,30) with two pipes: the joint at (40,30).
  add_junction(4, 50, 30);
  add_branch(3, 4, {KIND_PIPE, KIND_PIPE});
  RESULTS_TAKEN();  // the results of this network
  send(M::LEFT_DOWN, 40, 30.2f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  send(M::MOVE, 45, 35);
  send(M::LEFT_UP, 45, 35);
  EXPECT_TRUE(recorder.lines.empty());
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).x, 30.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(4).x, 50.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

// ---- The isometric drag, by direct calls ----

namespace {

class IsometricDrag : public EditorToolTest {
 protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 30, 10);
    JUNCTIONS.JUNC_REF = 3;
    add_branch(1, 2, {KIND_PIPE, KIND_PIPE});
    set_xyz(JUNCTIONS.JUNC(1).xyz, 1, 2, 3);
    set_xyz(JUNCTIONS.JUNC(2).xyz, 20, 0, 0);
    for (int c = 1; c <= 3; ++c) {
      ELEMENTS.XYZ_ELEM(c, 1) = c * 10.0f;  // the inner joint (10, 20, 30)
      ELEMENTS.XYZ_ELEM(c, 2) = JUNCTIONS.JUNC(2).xyz(c);
    }
    DRAWING_TOOLS.IDRAW_MODE = 2;
    CONSTRUCT_PLANE = CONSTRUCT_PLANE_BLOCK();
  }
  void TearDown() override {
    CONSTRUCT_PLANE = CONSTRUCT_PLANE_BLOCK();
    EditorToolTest::TearDown();
  }
  static void set_xyz(Array<float, 3>& p, float x, float y, float z) {
    p(1) = x;
    p(2) = y;
    p(3) = z;
  }
};

}  // namespace

TEST_F(IsometricDrag, TheXyPlaneRunsThroughThePointAndTheDragKeepsItsZ) {
  START_JUNCTION_DRAG(1, 1);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 1);
  EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, 1), -3.0f);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_Z.trim(), "Z=3.000");
  JUNCTION_MOVE(' ', 0.0f, 0.0f, 4.0f, 5.0f, 9.0f);
  const VERTEX& v = JUNCTIONS.JUNC(1);
  EXPECT_FLOAT_EQ(v.xyz(1), 4.0f);
  EXPECT_FLOAT_EQ(v.xyz(2), 5.0f);
  EXPECT_FLOAT_EQ(v.xyz(3), 3.0f);
  EXPECT_FLOAT_EQ(v.x, 10.0f);  // the plan stays
  EXPECT_FLOAT_EQ(v.y, 10.0f);
  FIX_JUNCTION();
  EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, 1), 0.0f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(IsometricDrag, AJointBetweenElementsMovesOnTheYzPlaneKeepingItsX) {
  CONSTRUCT_PLANE.ID_PLANE = 2;
  START_JUNCTION_DRAG(1, 2);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, -1);  // the end of element slot 1
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 1);
  EXPECT_EQ(MOVE_JUNCTION.IBR_LIST(1), 1);
  EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, 2), -10.0f);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_X.trim(), "X=10.000");
  JUNCTION_MOVE(' ', 0.0f, 0.0f, 7.0f, 8.0f, 9.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(2, 1), 8.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(3, 1), 9.0f);
  FIX_JUNCTION();
  EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, 2), 0.0f);
}

TEST_F(IsometricDrag, AReleaseRestoresThePlaneOnlyAfterItsOwnPick) {
  CONSTRUCT_PLANE.CPL(4, 1) = -2.5f;  // an offset the user set
  CONSTRUCT_PLANE.CPL(5, 1) = 7.0f;   // stale from an old drag
  MOVE_JUNCTION.IWHICH = 1;           // a drag started elsewhere, no pick here
  MOVE_JUNCTION.NASSOC = 0;
  FIX_JUNCTION();
  EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, 1), -2.5f);
}

// ---- Merge ----

namespace {

// J1 (10,10), J4 (10.5,10.2), J5 (10.3,9.8), J9 (50,50); a hidden branch
// J4 -> J9 and a branch J9 -> J5 with a valve controlled from J4; a
// controller measuring at J4 and a reference pressure at J5.
class JunctionMerge : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(4, 10.5f, 10.2f);
    add_junction(5, 10.3f, 9.8f);
    add_junction(9, 50, 50);
    JUNCTIONS.JUNC_REF = 10;
    add_branch(-4, 9, {KIND_PIPE});
    add_branch(9, 5, {KIND_BALL_VALVE});
    ELEMENTS.IEL_DATA(5, IGET_JPOS(2, 1)) = 4;
    CONTROLLERS.NCONT_DEF = 1;
    CONTROLLERS.ICONT_REF(1) = 4;
    PFDAT.NREFPR = 1;
    PFDA3.IDRNOL(1) = 5;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IJUNC_MOV, JUNCTION_MOV_MODE);
    NO_CHANGES();
  }
};

}  // namespace

TEST_F(JunctionMerge, ARightClickMergesIntoTheFirstAndEverythingFollows) {
  right_click(10.2f, 10.0f);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 2);
  EXPECT_EQ(JUNCTIONS.JUNC(1).id, 1);
  EXPECT_EQ(JUNCTIONS.JUNC(2).id, 9);
  EXPECT_EQ(BRANCHES.ISTART(1), 1);  // visible again
  EXPECT_EQ(BRANCHES.IEND(1), 9);
  EXPECT_EQ(BRANCHES.ISTART(2), 9);
  EXPECT_EQ(BRANCHES.IEND(2), 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(2, 1)), 1);
  EXPECT_EQ(CONTROLLERS.ICONT_REF(1), 1);
  EXPECT_EQ(PFDA3.IDRNOL(1), 1);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_EQ(JUNCTIONS.JUNC_REF, 10);
}

TEST_F(JunctionMerge, OneJunctionUnderTheClickMergesNothing) {
  right_click(50.2f, 50.0f);
  right_click(80.0f, 20.0f);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 4);
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(JunctionMerge, TheListOfAttachedBranchesHoldsEveryBranch) {
  // 1000 branches at one junction: all listed.
  NEW_SYSTEM1();
  add_junction(1, 10, 10);
  add_junction(2, 30, 10);
  for (int i = 1; i <= MAX_BRANCHES; ++i) add_branch(1, 2, {});
  MOVE_JUNCTION.IWHICH = 1;
  BUILD_ASSOCIATED_BRANCH();
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, MAX_BRANCHES);
  EXPECT_EQ(MOVE_JUNCTION.IBR_LIST(MAX_BRANCHES), MAX_BRANCHES);
  MOVE_JUNCTION.IWHICH = 0;
}

TEST_F(JunctionDrag, ADragWhoseReleaseIsLostEndsAtTheNextMoveAndIsCounted) {
  send(M::LEFT_DOWN, 30, 10);
  send(M::MOVE, 40, 20);
  // A busy calculation drops the release.
  NOUPDATE.INONE = 0;
  send(M::LEFT_UP, 40, 20);
  NOUPDATE.INONE = 1;
  ASSERT_EQ(MOVE_JUNCTION.IWHICH, 2);
  send(M::MOVE, 45, 25);  // no button held
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).x, 40.0f);  // where the user let go
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).y, 20.0f);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
  // Nothing of the rubber band stays: the old arrows and places are white.
  EXPECT_TRUE(white_around(20, 10));
  EXPECT_TRUE(white_around(30, 20));
  EXPECT_FALSE(white_around(25, 15));
  // File > Open asks before the move is thrown away.
  bool asked = false;
  gui_test::answer("Open new file", [&asked](gui_test::Window& w) {
    asked = true;
    w.press("&Cancel");
  });
  EXPECT_FALSE(ASK_TO_SAVE_BEFORE_REPLACING());
  EXPECT_TRUE(asked);
}

TEST_F(JunctionDrag, AFourDigitIdIsDrawnDuringTheDragAsTheRedrawDrawsIt) {
  // Junction 2 is number 1234; its label lies 0.6 up and right of it.
  JUNCTIONS.JUNC(2).id = 1234;
  BRANCHES.IEND(1) = 1234;
  BRANCHES.ISTART(2) = 1234;
  DRAWING_TOOLS.IJUNC_NUM = 1;
  DRAW();
  auto label = [](const gui_test::Image& im, float x, float y) {
    std::vector<int> inked;
    for (int c = pixel_x(x + 0.5f); c <= pixel_x(x + 6.0f); ++c)
      for (int r = pixel_y(y + 2.0f); r <= pixel_y(y + 0.5f); ++r)
        inked.push_back((im.at(c, r) & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0);
    return inked;
  };
  const std::vector<int> drawn = label(gui_test::region_image(1), 30, 10);
  ASSERT_GT(std::count(drawn.begin(), drawn.end(), 1), 0);
  // The drag's picture at (40, 40), away from every branch line's label box.
  send(M::LEFT_DOWN, 30, 10);
  send(M::MOVE, 40, 40);
  const std::vector<int> dragged = label(gui_test::region_image(1), 40, 40);
  send(M::LEFT_UP, 40, 40);
  const std::vector<int> after = label(gui_test::region_image(1), 40, 40);
  // Eight places, as the redraw gives it: as much ink as the redraw's
  // label (the XOR picture loses the pixels where strokes cross); three
  // asterisks would give a third of it.
  const long inked = std::count(dragged.begin(), dragged.end(), 1);
  EXPECT_GE(inked, 0.8 * static_cast<double>(std::count(drawn.begin(), drawn.end(), 1)));
  EXPECT_EQ(after, drawn);
  // The old label is gone with the drag's redraw.
  const std::vector<int> old_place = label(gui_test::region_image(1), 30, 10);
  EXPECT_EQ(std::count(old_place.begin(), old_place.end(), 1), 0);
}
