// Upkeep of the shared element list: slots, insertion, removal, moves,
// branch split, joint fractions, the plan joint pick and link partners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"

namespace {

// Three branches of 2, 3 and 1 elements: slots 1-2, 3-5, 6.
class ElementList : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 40.0f, 0.0f);
    add_junction(3, 40.0f, 30.0f);
    add_junction(4, 0.0f, 30.0f);
    add_branch(1, 2, {3, 5});
    add_branch(2, 3, {3, 8, 3});
    add_branch(3, 4, {6});
    NO_CHANGES();
  }
  // The names of all slots in use, in order.
  static std::vector<std::string> slots() {
    std::vector<std::string> v;
    for (int j = 1; j <= LAST_ELEMENT_SLOT(); ++j) v.push_back(ELEMENTS_TEXT.ELEMENT_NAME(j).trim());
    return v;
  }
  static std::vector<int> index() {
    std::vector<int> v;
    for (int b = 1; b <= BRANCHES.NBRANCH + 1; ++b) v.push_back(BRANCHES.IELEM_POS(b));
    return v;
  }
};

using V = std::vector<std::string>;
using I = std::vector<int>;

}  // namespace

TEST_F(ElementList, SlotsAndIndexRebuild) {
  EXPECT_EQ(IGET_JPOS(2, 3), 5);
  EXPECT_EQ(LAST_ELEMENT_SLOT(), 6);
  BRANCHES.IELEM_POS(3) = 99;
  UPDATE_IELEM_POS();
  EXPECT_EQ(index(), (I{1, 3, 6, 7}));
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
}

TEST_F(ElementList, InsertAtTheFrontMovesEverything) {
  ASSERT_TRUE(INSERT_ELEMENT_GAP(1, 1));
  SET_DEFAULT_ELEMENT(1, 1);
  EXPECT_EQ(slots(), (V{"", "b1e1", "b1e2", "b2e1", "b2e2", "b2e3", "b3e1"}));
  EXPECT_EQ(index(), (I{1, 4, 7, 8}));
  EXPECT_EQ(BRANCHES.NELEM(1), 3);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(3), 5);  // b1e2 took its kind along
  EXPECT_GE(DRAWING_TOOLS.NSAVES, 1);
}

TEST_F(ElementList, AppendToTheLastBranchMovesNothing) {
  ASSERT_TRUE(INSERT_ELEMENT_GAP(3, 2));
  EXPECT_EQ(IGET_JPOS(3, 2), 7);
  EXPECT_EQ(index(), (I{1, 3, 6, 8}));
  EXPECT_EQ(element_name(3, 1), "b3e1");
}

TEST_F(ElementList, DefaultElementIsAnOpenPipe) {
  int j = IGET_JPOS(2, 2);
  ELEMENTS.XYZ_ELEM(1, j) = 5.0f;
  ELEMENTS.EL_PROPORTION(j) = 0.4f;
  ELEMENTS.IEL_DATA(4, j) = 3;
  SET_DEFAULT_ELEMENT(2, 2);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(j), 3);
  EXPECT_EQ(ELEMENTS.EL_DATA(2, j), 0.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, j), 1.0f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, j), 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, j), 0);
  EXPECT_EQ(ELEMENTS.EL_PROPORTION(j), 0.0f);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(1, j), 5.0f);
  EXPECT_TRUE(ELEMENTS_TEXT.ELEMENT_NAME(j).blank());
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(ElementList, InsertIntoAFullListIsRefused) {
  // Fill the list: branch 3 takes the other 994 slots.
  BRANCHES.NELEM(3) = 995;
  UPDATE_IELEM_POS();
  ASSERT_EQ(LAST_ELEMENT_SLOT(), 1000);
  NO_CHANGES();
  gui_test::reset();
  gui_test::answer("Warning", [](gui_test::Window& w) {
    EXPECT_EQ(w.button_text(1), "&Ok");
    w.press("Ok");
  });
  EXPECT_FALSE(INSERT_ELEMENT_GAP(1, 1));
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_TRUE(gui_test::problems().empty());
  EXPECT_EQ(BRANCHES.NELEM(1), 2);
  EXPECT_EQ(index(), (I{1, 3, 6, 1001}));
  EXPECT_EQ(element_name(1, 1), "b1e1");
  EXPECT_FALSE(WAS_CHANGED());
  // One slot free: the insertion goes through.
  BRANCHES.NELEM(3) = 994;
  UPDATE_IELEM_POS();
  EXPECT_TRUE(INSERT_ELEMENT_GAP(1, 1));
}

TEST_F(ElementList, DeleteTheElementsOfAMiddleBranch) {
  ELEMENTS.SPARE_DATA(1, 6) = 2.5f;
  DELETE_ELEMENTS_IN_BRANCH(2);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(3).trim(), "b3e1");
  EXPECT_EQ(ELEMENTS.ITYPE_EL(3), 6);
  EXPECT_EQ(ELEMENTS.SPARE_DATA(1, 3), 2.5f);
  EXPECT_EQ(BRANCHES.NELEM(2), 3);  // the caller removes the branch
  // The caller's removal of branch 2.
  BRANCHES.NELEM(2) = BRANCHES.NELEM(3);
  BRANCHES.ISTART(2) = BRANCHES.ISTART(3);
  BRANCHES.IEND(2) = BRANCHES.IEND(3);
  BRANCHES.NBRANCH = 2;
  UPDATE_IELEM_POS();
  EXPECT_EQ(BRANCHES.IELEM_POS(BRANCHES.NBRANCH + 1) - 1, 3);
  EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b3e1"}));
  // One change per record moved and per rebuild.
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 4);
}

TEST_F(ElementList, MoveBetweenBranchesInserts) {
  BRANCHES.ID_CURRENT = 3;
  ELEMENTS.ID_ELEM = 1;
  MOVE_ELEMENT(2, 2, 1, 1, 0, 0);
  EXPECT_EQ(slots(), (V{"b2e2", "b1e1", "b1e2", "b2e1", "b2e3", "b3e1"}));
  EXPECT_EQ(ELEMENTS.ITYPE_EL(1), 8);
  EXPECT_EQ(BRANCHES.NELEM(1), 3);
  EXPECT_EQ(BRANCHES.NELEM(2), 2);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 3);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(ElementList, MoveTheLastElementOfABranch) {
  // The removal makes the previous element current and reloads it; the
  // element stored at the target must still be the one moved.
  MOVE_ELEMENT(2, 3, 3, 2, 0, 0);
  EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b2e1", "b2e2", "b3e1", "b2e3"}));
  EXPECT_EQ(ELEMENTS.ITYPE_EL(6), 3);
}

TEST_F(ElementList, MoveWithinABranchCountsWithoutTheSource) {
  MOVE_ELEMENT(2, 1, 2, 3, 0, 0);  // to the end of the two that remain
  EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b2e2", "b2e3", "b2e1", "b3e1"}));
}

TEST_F(ElementList, MovingTheOnlyElementCopiesIt) {
  MOVE_ELEMENT(3, 1, 1, 3, 0, 0);
  EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b3e1", "b2e1", "b2e2", "b2e3", "b3e1"}));
  EXPECT_EQ(BRANCHES.NELEM(3), 1);
}

TEST_F(ElementList, CopyOverwritesAnExistingElement) {
  int j = IGET_JPOS(1, 2);
  ELEMENTS.EL_PROPORTION(j) = 0.7f;
  BRANCHES.ID_CURRENT = 2;
  ELEMENTS.ID_ELEM = 3;
  MOVE_ELEMENT(2, 2, 1, 2, 1, 1);
  EXPECT_EQ(slots(), (V{"b1e1", "b2e2", "b2e1", "b2e2", "b2e3", "b3e1"}));
  EXPECT_EQ(ELEMENTS.ITYPE_EL(j), 8);
  EXPECT_EQ(ELEMENTS.EL_PROPORTION(j), 0.7f);  // the target keeps its joint
  EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 3);
}

TEST_F(ElementList, OverwriteBeyondTheTargetLosesNothing) {
  MOVE_ELEMENT(2, 2, 1, 3, 1, 0);
  EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b2e1", "b2e2", "b2e3", "b3e1"}));
  // Within one branch the target counts after the removal: 3 of 2 left.
  MOVE_ELEMENT(2, 1, 2, 3, 1, 0);
  EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b2e1", "b2e2", "b2e3", "b3e1"}));
  EXPECT_FALSE(WAS_CHANGED());
}

TEST_F(ElementList, RestoredElementIsClampedToTheBranch) {
  BRANCHES.ID_CURRENT = 2;
  ELEMENTS.ID_ELEM = 3;
  MOVE_ELEMENT(2, 1, 1, 1, 0, 0);
  EXPECT_EQ(BRANCHES.NELEM(2), 2);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 2);
}

TEST_F(ElementList, CopyIntoAFullListIsRefused) {
  BRANCHES.NELEM(3) = 995;
  UPDATE_IELEM_POS();
  NO_CHANGES();
  std::vector<std::string> told;
  gui_test::answer("Warning", [&told](gui_test::Window& w) {
    told = w.texts();
    w.press("Ok");
  });
  MOVE_ELEMENT(1, 1, 2, 1, 0, 1);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(told, (std::vector<std::string>{"Attempt to exceed maximum", "number of Elements"}));
  EXPECT_EQ(BRANCHES.NELEM(2), 3);
  EXPECT_EQ(element_name(2, 1), "b2e1");
  EXPECT_FALSE(WAS_CHANGED());
  // A move frees its own slot first and goes through.
  MOVE_ELEMENT(1, 1, 2, 1, 0, 0);
  EXPECT_EQ(element_name(2, 1), "b1e1");
  EXPECT_EQ(BRANCHES.NELEM(1), 1);
}

TEST_F(ElementList, SplitAtEachJoint) {
  // Branch 2 has 3 elements, joints 1..4. Split at joint k: elements 1..k-1
  // stay, k..3 go to the new branch 3, which ends where branch 2 ended.
  for (int k = 1; k <= 4; ++k) {
    SetUp();
    BRANCHES_TEXT.BRANCH_NAMES(2) = "Riser";
    BRANCHES.BRANCH_DIA(2) = 65.0f;
    ASSERT_TRUE(NUDGE_IN_BRANCH(2, k, 50));
    SCOPED_TRACE(k);
    EXPECT_EQ(BRANCHES.NBRANCH, 4);
    EXPECT_EQ(BRANCHES.NELEM(2), k - 1);
    EXPECT_EQ(BRANCHES.NELEM(3), 4 - k);
    EXPECT_EQ(BRANCHES.ISTART(2), 2);
    EXPECT_EQ(BRANCHES.IEND(2), 50);
    EXPECT_EQ(BRANCHES.ISTART(3), 50);
    EXPECT_EQ(BRANCHES.IEND(3), 3);
    EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(3).trimmed(), "Riser");
    EXPECT_EQ(BRANCHES.BRANCH_DIA(3), 65.0f);
    // The old branch 3 is now branch 4; no record moved.
    EXPECT_EQ(BRANCHES.ISTART(4), 3);
    EXPECT_EQ(element_name(4, 1), "b3e1");
    EXPECT_EQ(slots(), (V{"b1e1", "b1e2", "b2e1", "b2e2", "b2e3", "b3e1"}));
    if (k <= 3) {
      EXPECT_EQ(element_name(3, 1), "b2e" + std::to_string(k));
    }
  }
}

TEST_F(ElementList, SplitWithAFullBranchTableIsRefused) {
  BRANCHES.NBRANCH = 1000;
  std::vector<std::string> told;
  gui_test::answer("Warning", [&told](gui_test::Window& w) {
    told = w.texts();
    w.press("Ok");
  });
  EXPECT_FALSE(NUDGE_IN_BRANCH(2, 2, 50));
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(told, (std::vector<std::string>{"Attempt to exceed maximum", "number of Branches"}));
  EXPECT_EQ(BRANCHES.NBRANCH, 1000);
  EXPECT_EQ(BRANCHES.IEND(2), 3);
}

TEST_F(ElementList, JointFractions) {
  struct Case {
    std::vector<float> in, out;
  } cases[] = {
      {{0.5f, 0.0f, 1.0f}, {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},  // one unset: evenly
      {{0.2f, 0.6f, 1.0f}, {0.2f, 0.6f, 1.0f}},                // complete: kept
      {{0.2f, 0.4f, 0.8f}, {0.25f, 0.5f, 1.0f}},               // all divided by the last
  };
  for (const Case& c : cases) {
    for (int k = 1; k <= 3; ++k) ELEMENTS.EL_PROPORTION(IGET_JPOS(2, k)) = c.in[k - 1];
    CHECK_PROPORTION(2);
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(IGET_JPOS(2, k)), c.out[k - 1]);
  }
  CLEAR_PROPORTIONS(2);
  EXPECT_EQ(ELEMENTS.EL_PROPORTION(IGET_JPOS(2, 2)), 0.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
  // A branch without elements: nothing to space, the change still counts.
  int e = add_branch(4, 1, {});
  CHECK_PROPORTION(e);
  CLEAR_PROPORTIONS(e);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 2);
}

TEST_F(ElementList, PlanJointPick) {
  // Branch 2 runs (40,0) -> (40,30) with joints at 0, 10, 20, 30 once spaced.
  int iw = -1, nj = -1, nn = -1;
  float t = -1, rx1 = -1, ry1 = -1, x = -1, y = -1, z = -1;
  FIND_FITTING_JOINT(40.5f, 19.0f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(iw, 2);
  EXPECT_EQ(nj, 3);  // the end of element 2, at y = 20
  EXPECT_EQ(nn, 2);  // y = 10 is nearer than y = 30 or the start
  EXPECT_FLOAT_EQ(t, 19.0f / 30.0f);
  EXPECT_FLOAT_EQ(rx1, 40.0f);
  EXPECT_FLOAT_EQ(ry1, 20.0f);
  // The 3-D joint was filled from the plan: (40, 20, 0).
  EXPECT_FLOAT_EQ(x, 40.0f);
  EXPECT_FLOAT_EQ(y, 20.0f);
  EXPECT_FLOAT_EQ(z, 0.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(IGET_JPOS(2, 3)), 1.0f);

  // Nearest the start: outputs untouched, the next joint stays 1.
  rx1 = ry1 = -7.0f;
  FIND_FITTING_JOINT(40.2f, 1.0f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(iw, 2);
  EXPECT_EQ(nj, 1);
  EXPECT_EQ(nn, 1);
  EXPECT_EQ(rx1, -7.0f);

  // Nothing near.
  FIND_FITTING_JOINT(20.0f, 15.0f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(iw, 0);
  EXPECT_EQ(nj, 0);
  EXPECT_EQ(nn, 1);
}

TEST_F(ElementList, PlanJointPickOfHiddenAndZeroLengthBranches) {
  int iw, nj, nn;
  float t, rx1, ry1, x, y, z;
  BRANCHES.ISTART(3) = -3;
  DRAWING_TOOLS.GHOST_BRANCH = 1;  // found by the branch pick...
  FIND_FITTING_JOINT(20.0f, 30.5f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(iw, 0);  // ...but not pickable without ghost picking
  GHOST_FIND.IFIND_GHOSTLY = 1;
  FIND_FITTING_JOINT(10.0f, 30.5f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(iw, 3);
  EXPECT_EQ(nj, 2);  // the end junction (0, 30) is nearer than the start
  // Half way both joints lie equally far: the start wins.
  FIND_FITTING_JOINT(20.0f, 30.5f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(nj, 1);
  // A branch whose two ends lie on one point.
  add_junction(5, 70.0f, 70.0f);
  add_junction(6, 70.0f, 70.0f);
  add_branch(5, 6, {3});
  FIND_FITTING_JOINT(70.0f, 70.5f, iw, nj, nn, t, rx1, ry1, x, y, z);
  EXPECT_EQ(iw, 0);
}

TEST_F(ElementList, JointCoordinates) {
  int iw = 1;
  float xn = 0, yn = 0;
  GET_NODECOORDINATES(iw, 1, xn, yn);  // element 1 of branch 1 ends half way
  EXPECT_EQ(iw, 1);
  EXPECT_FLOAT_EQ(xn, 20.0f);
  EXPECT_FLOAT_EQ(yn, 0.0f);
}

TEST_F(ElementList, LinkPartner) {
  int a = IGET_JPOS(1, 2), b = IGET_JPOS(2, 2);
  ELEMENTS.IEL_DATA(4, a) = 9;
  ELEMENTS.IEL_DATA(4, b) = 9;
  int jm = -1, ib = -1, ie = -1, sys = 42;
  FIND_MATCHING_LINK(a, jm, ib, ie, sys);
  EXPECT_EQ(jm, b);
  EXPECT_EQ(ib, 2);
  EXPECT_EQ(ie, 2);
  EXPECT_EQ(sys, 1);  // the three branches form one connected system
  // A partner in a network part of its own is in system 2.
  add_junction(5, 80.0f, 0.0f);
  add_junction(6, 80.0f, 30.0f);
  int far = add_branch(5, 6, {5});
  ELEMENTS.IEL_DATA(4, b) = 0;
  ELEMENTS.IEL_DATA(4, IGET_JPOS(far, 1)) = 9;
  FIND_MATCHING_LINK(a, jm, ib, ie, sys);
  EXPECT_EQ(ib, far);
  EXPECT_EQ(sys, 2);
  ELEMENTS.IEL_DATA(4, IGET_JPOS(far, 1)) = 0;
  ELEMENTS.IEL_DATA(4, b) = 9;
  FIND_MATCHING_LINK(b, jm, ib, ie, sys);
  EXPECT_EQ(jm, a);
  EXPECT_EQ(ib, 1);
  EXPECT_EQ(ie, 2);
  // Not linked, or linked without a partner: nothing found, system untouched.
  sys = 42;
  FIND_MATCHING_LINK(IGET_JPOS(3, 1), jm, ib, ie, sys);
  EXPECT_EQ(jm, 0);
  EXPECT_EQ(ib, 0);
  EXPECT_EQ(ie, 0);
  ELEMENTS.IEL_DATA(4, b) = 0;
  FIND_MATCHING_LINK(a, jm, ib, ie, sys);
  EXPECT_EQ(jm, 0);
  EXPECT_EQ(sys, 42);
}

TEST_F(ElementList, SlideAJointBetweenItsNeighbours) {
  // Branch 2, (40,0) -> (40,30), joints at 0, 10, 20, 30 once spaced; the
  // joint at y = 10 (end of element 1) moves between 0 and 2/3, a fifteenth
  // of that span (2/45) away from each.
  gui_test::reset();
  DRAWING_TOOLS.IDRAW_MODE = 2;
  RESET_3D();  // projected and plan positions agree
  gui_test::answer("Position node", [](gui_test::Window& w) {
    EXPECT_NEAR(std::stof(w.field(2)), 2.0 / 45.0, 1e-6);
    EXPECT_NEAR(std::stof(w.field(3)), 2.0 / 3.0 - 2.0 / 45.0, 1e-6);
    w.set_field(1, "0.5");
    w.press("Ok");
  });
  SLIDE_NODE(' ', 40.5f, 10.5f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(IGET_JPOS(2, 1)), 0.5f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
  // Cancel keeps it; the end junction and the plan view move nothing.
  gui_test::answer("Position node", [](gui_test::Window& w) {
    w.set_field(1, "0.3");
    w.press("Cancel");
  });
  SLIDE_NODE(' ', 40.5f, 15.5f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(IGET_JPOS(2, 1)), 0.5f);
  SLIDE_NODE(' ', 40.5f, 29.5f);
  DRAWING_TOOLS.IDRAW_MODE = 0;
  SLIDE_NODE(' ', 40.5f, 15.5f);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_TRUE(gui_test::problems().empty());
}
