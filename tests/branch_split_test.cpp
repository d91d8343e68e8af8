// Branch > Split at a free point and at a joint between elements, and
// Branch > Merge of the two branches meeting at a junction in each of the
// three directions, with the capacity refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "model/model.h"
#include "model/network_file.h"
#include "network_builder.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

const std::vector<std::string> FULL_BRANCHES = {"Attempt to exceed maximum", "number of Branches"};
const std::vector<std::string> FULL_JUNCTIONS = {"Attempt to exceed maximum", "number of Junctions"};
const std::vector<std::string> FULL_ELEMENTS = {"Attempt to exceed maximum", "number of Elements"};

std::vector<int> ends(int b) { return {BRANCHES.ISTART(b), BRANCHES.IEND(b)}; }

std::vector<std::string> names(int b) {
  std::vector<std::string> out;
  for (int k = 1; k <= BRANCHES.NELEM(b); ++k) out.push_back(element_name(b, k));
  return out;
}

// Fills the branch table to the limit with branches between two far
// junctions, so that no click finds them.
void fill_branches() {
  add_junction(98, 90, 45);
  add_junction(99, 95, 45);
  while (BRANCHES.NBRANCH < MAX_BRANCHES) add_branch(98, 99, {});
}

// J1 (0,0) -> J2 (10,0): one pipe, fittings 2005, tees at both ends, "MAIN".
class FreeSplit : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    JUNCTIONS.JUNC_REF = 3;
    add_branch(1, 2, {KIND_PIPE});
    BRANCHES.IENLARGE(1) = 2005;
    BRANCHES.ITEE_START(1) = 1;
    BRANCHES.ITEE_END(1) = 1;
    BRANCHES_TEXT.BRANCH_NAMES(1) = "MAIN";
    BRANCHES.BRANCH_ROUGH(1) = 0.05f;
    BRANCHES.IDEACTIVATE(1) = 1;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IBRAN_SPL, BRANCH_SPL_MODE);
    NO_CHANGES();
  }
  static std::vector<int> tees(int b) { return {BRANCHES.ITEE_START(b), BRANCHES.ITEE_END(b)}; }
};

}  // namespace

TEST_F(FreeSplit, AClickNearTheStartGivesTheStartPartToANewBranch) {
  left_click(3, 0.5f);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 3);
  EXPECT_EQ(JUNCTIONS.JUNC(3).id, 3);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).x, 3.0f);  // at the click, not on the branch
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).y, 0.5f);
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(ends(2), (std::vector<int>{1, 3}));
  EXPECT_EQ(BRANCHES.NELEM(2), 0);
  EXPECT_EQ(BRANCHES.IENLARGE(2), 5);
  EXPECT_EQ(tees(2), (std::vector<int>{1, 0}));
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(2).trim(), "MAIN");
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 100.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), 0.05f);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(2), 1);
  EXPECT_EQ(ends(1), (std::vector<int>{3, 2}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"b1e1"}));
  EXPECT_EQ(BRANCHES.IENLARGE(1), 2000);
  EXPECT_EQ(tees(1), (std::vector<int>{0, 1}));
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(FreeSplit, AClickNearTheEndGivesTheEndPartToANewBranch) {
  left_click(7, 0.5f);
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 3}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"b1e1"}));
  EXPECT_EQ(BRANCHES.IENLARGE(1), 5);
  EXPECT_EQ(tees(1), (std::vector<int>{1, 0}));
  EXPECT_EQ(ends(2), (std::vector<int>{3, 2}));
  EXPECT_EQ(BRANCHES.NELEM(2), 0);
  EXPECT_EQ(BRANCHES.IENLARGE(2), 2000);
  EXPECT_EQ(tees(2), (std::vector<int>{0, 1}));
}

TEST_F(FreeSplit, NothingWithinTwoPerCentOfAnEnd) {
  left_click(0.1f, 0.5f);  // TNEAR 0.01
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  left_click(0.2f, 0.5f);  // TNEAR 2/100 = 0.02f exactly: splits
  EXPECT_EQ(BRANCHES.NBRANCH, 2);
}

TEST_F(FreeSplit, AJunctionUnderTheClickIsUsed) {
  add_junction(7, 5, 0.2f);
  JUNCTIONS.JUNC_REF = 8;
  left_click(5.3f, 0.3f);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 3);
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 7}));  // TNEAR 0.53: the end part goes
  EXPECT_EQ(ends(2), (std::vector<int>{7, 2}));
}

TEST_F(FreeSplit, OrthoDoesNotTieTheSplitJunctionToTheLastOne) {
  add_junction(6, 50, 40);
  JUNCTIONS.JUNC_REF = 7;
  DRAWING_TOOLS.IORTHO_MODE = 1;
  DRAWING_TOOLS.ISNAP_MODE = 1;  // a free-point split never snaps
  left_click(3, 0.5f);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 4);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(4).x, 3.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(4).y, 0.5f);
  EXPECT_EQ(DRAWING_TOOLS.IORTHO_MODE, 1);
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 1);
}

TEST_F(FreeSplit, AFullTableRefusesBeforeAnythingChanges) {
  fill_branches();
  NO_CHANGES();
  std::vector<std::string> lines;
  expect_warning(&lines);
  left_click(3, 0.5f);
  EXPECT_EQ(lines, FULL_BRANCHES);
  EXPECT_EQ(BRANCHES.NBRANCH, MAX_BRANCHES);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 4);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 2}));
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(FreeSplit, AFullJunctionTableRefusesUnlessAJunctionIsThere) {
  while (JUNCTIONS.NJUNCTION < MAX_JUNCTIONS) add_junction(100 + JUNCTIONS.NJUNCTION, 90, 45);
  std::vector<std::string> lines;
  expect_warning(&lines);
  left_click(3, 0.5f);
  EXPECT_EQ(lines, FULL_JUNCTIONS);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  // Reusing a junction lying on the branch needs no slot.
  JUNCTIONS.JUNC(3).x = 5.0f;
  JUNCTIONS.JUNC(3).y = 0.2f;
  left_click(5.3f, 0.3f);
  EXPECT_EQ(BRANCHES.NBRANCH, 2);
}

// ---- At a joint between elements ----

namespace {

// Branch 1 = J1 (0,0) -> J2 (10,0) with five pipes, fittings 12900, tees at
// both ends, proportions and 3-D positions unset; branch 2 = J2 -> J3.
class JointSplit : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    add_junction(3, 10, 20);
    JUNCTIONS.JUNC_REF = 4;
    for (int s = 1; s <= 3; ++s) JUNCTIONS.JUNC(s).xyz(1) = UNPLACED_3D;
    add_branch(1, 2, {KIND_PIPE, KIND_PIPE, KIND_PIPE, KIND_PIPE, KIND_PIPE});
    add_branch(2, 3, {KIND_PIPE});
    for (int j = 1; j <= 6; ++j) ELEMENTS.XYZ_ELEM(1, j) = UNPLACED_3D;
    BRANCHES.IENLARGE(1) = 12900;
    BRANCHES.ITEE_START(1) = 1;
    BRANCHES.ITEE_END(1) = 1;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IBRAN_SPL, BRANCH_SPL_MODE);
    NO_CHANGES();
  }
};

}  // namespace

TEST_F(JointSplit, TheBranchIsCutAtTheNearestJoint) {
  left_click(4.1f, 0.3f);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 4);
  const VERTEX& v = JUNCTIONS.JUNC(4);
  EXPECT_EQ(v.id, 4);
  EXPECT_FLOAT_EQ(v.x, 4.0f);  // the joint at 2/5 of the branch
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(v.xyz(1), 4.0f);
  EXPECT_FLOAT_EQ(v.xyz(2), 0.0f);
  EXPECT_FLOAT_EQ(v.xyz(3), 0.0f);
  ASSERT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 4}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"b1e1", "b1e2"}));
  EXPECT_EQ(BRANCHES.IENLARGE(1), 900);
  EXPECT_EQ((std::vector<int>{BRANCHES.ITEE_START(1), BRANCHES.ITEE_END(1)}), (std::vector<int>{1, 0}));
  EXPECT_EQ(ends(2), (std::vector<int>{4, 2}));
  EXPECT_EQ(names(2), (std::vector<std::string>{"b1e3", "b1e4", "b1e5"}));
  EXPECT_EQ(BRANCHES.IENLARGE(2), 12000);
  EXPECT_EQ((std::vector<int>{BRANCHES.ITEE_START(2), BRANCHES.ITEE_END(2)}), (std::vector<int>{0, 1}));
  EXPECT_EQ(ends(3), (std::vector<int>{2, 3}));  // the old branch 2
  EXPECT_EQ(names(3), (std::vector<std::string>{"b2e1"}));
  // Cleared, then spread evenly again by the redraw of each part.
  const float even[] = {0.5f, 1.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
  for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(ELEMENTS.EL_PROPORTION(j), even[j - 1]) << j;
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(JointSplit, AFullTableMakesNoStrayJunction) {
  fill_branches();
  NO_CHANGES();
  std::vector<std::string> lines;
  expect_warning(&lines);
  left_click(4.1f, 0.3f);
  EXPECT_EQ(lines, FULL_BRANCHES);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 5);
  EXPECT_EQ(BRANCHES.NELEM(1), 5);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

// ---- Merge ----

namespace {

// J1 (0,0), J2 (10,0), J3 (20,0) with their 3-D positions; branch 1 joins
// J1 and J2 with a1 a2, branch 2 joins J2 and J3 with b1 (head 3.0) and
// b2 (4.0), b1's end at (15, 0, 5).
class BranchMerge : public DragToolTest {
 protected:
  void SetUp() override {
    DragToolTest::SetUp();
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    add_junction(3, 20, 0);
    JUNCTIONS.JUNC_REF = 4;
    for (int s = 1; s <= 3; ++s) {
      JUNCTIONS.JUNC(s).xyz(1) = JUNCTIONS.JUNC(s).x;
      JUNCTIONS.JUNC(s).xyz(2) = 0.0f;
      JUNCTIONS.JUNC(s).xyz(3) = 0.0f;
    }
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    choose_mode(DRAWING_TOOLS.IBRAN_MER, BRANCH_MER_MODE);
  }
  // Branch B's elements named and given heads.
  static void name_elements(int b, std::vector<std::string> n, std::vector<float> head) {
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      ELEMENTS_TEXT.ELEMENT_NAME(IGET_JPOS(b, k)) = n[k - 1];
      ELEMENTS.EL_DATA(1, IGET_JPOS(b, k)) = head[k - 1];
      ELEMENTS.IEL_DATA(3, IGET_JPOS(b, k)) = k == 1 ? 1 : 0;  // b1, a1 run reversed
    }
  }
  void build(int s1, int e1, int s2, int e2) {
    add_branch(s1, e1, {KIND_PIPE, KIND_PIPE});
    add_branch(s2, e2, {KIND_PIPE, KIND_BALL_VALVE});
    name_elements(1, {"a1", "a2"}, {1.0f, 2.0f});
    name_elements(2, {"b1", "b2"}, {3.0f, 4.0f});
    for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, 3) = c == 1 ? 15.0f : (c == 3 ? 5.0f : 0.0f);
    BRANCHES_TEXT.BRANCH_NAMES(1) = "A";
    BRANCHES_TEXT.BRANCH_NAMES(2) = "B";
    NO_CHANGES();
  }
  static std::vector<float> heads(int b) {
    std::vector<float> out;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) out.push_back(ELEMENTS.EL_DATA(1, IGET_JPOS(b, k)));
    return out;
  }
  static std::vector<int> reverse_flags(int b) {
    std::vector<int> out;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) out.push_back(ELEMENTS.IEL_DATA(3, IGET_JPOS(b, k)));
    return out;
  }
  static std::vector<float> joint(int b, int k) {
    const int j = IGET_JPOS(b, k);
    return {ELEMENTS.XYZ_ELEM(1, j), ELEMENTS.XYZ_ELEM(2, j), ELEMENTS.XYZ_ELEM(3, j)};
  }
};

}  // namespace

TEST_F(BranchMerge, SameDirectionAppendsBsElementsInOrder) {
  build(1, 2, 2, 3);
  left_click(9.9f, 0.1f);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 3}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(heads(1), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trim(), "A");
  EXPECT_EQ(joint(1, 3), (std::vector<float>{15.0f, 0.0f, 5.0f}));  // b1's own
  EXPECT_EQ(joint(1, 4), (std::vector<float>{20.0f, 0.0f, 0.0f}));  // J3
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 3);  // J2 stays
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_GT(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(BranchMerge, BothEndingThereAppendsBBackwardsWithHeadsTurned) {
  // A (1 -> 2) + B (3 -> 2): 1 -> 3 through a1 a2 b2 b1. Static heads:
  // X at 0, J at 10, Y at 0 m would give a merged X -> Y of +20 without the
  // turn, 0 with it.
  build(1, 2, 3, 2);
  left_click(9.9f, 0.1f);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 3}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
  EXPECT_EQ(heads(1), (std::vector<float>{1.0f, 2.0f, -4.0f, -3.0f}));
  EXPECT_EQ(reverse_flags(1), (std::vector<int>{1, 0, 0, 1}));  // each keeps its own
  // b2 now ends where b1 ended; b1 at B's start, J3.
  EXPECT_EQ(joint(1, 3), (std::vector<float>{15.0f, 0.0f, 5.0f}));
  EXPECT_EQ(joint(1, 4), (std::vector<float>{20.0f, 0.0f, 0.0f}));
}

TEST_F(BranchMerge, BothStartingThereStartsWithBsLastElement) {
  // A (2 -> 1) + B (2 -> 3): 3 -> 1 through b2 b1 a1 a2.
  build(2, 1, 2, 3);
  left_click(9.9f, 0.1f);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(ends(1), (std::vector<int>{3, 1}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"b2", "b1", "a1", "a2"}));
  EXPECT_EQ(heads(1), (std::vector<float>{-4.0f, -3.0f, 1.0f, 2.0f}));
  EXPECT_EQ(joint(1, 1), (std::vector<float>{15.0f, 0.0f, 5.0f}));
  EXPECT_EQ(joint(1, 2), (std::vector<float>{10.0f, 0.0f, 0.0f}));  // J2, where a1 starts
}

TEST_F(BranchMerge, ARoleSwapKeepsTheUpstreamBranchAndItsNumberDrops) {
  // Branch 1 = J2 -> J3 (b), branch 2 = J1 -> J2 (a); the click is nearer
  // the start of branch 1, so it is A, but it starts where branch 2 ends:
  // branch 2 takes the lead, and with branch 1 gone it is number 1.
  add_branch(2, 3, {KIND_PIPE});
  add_branch(1, 2, {KIND_PIPE});
  BRANCHES_TEXT.BRANCH_NAMES(1) = "B";
  BRANCHES_TEXT.BRANCH_NAMES(2) = "A";
  NO_CHANGES();
  left_click(10.3f, 0.1f);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(ends(1), (std::vector<int>{1, 3}));
  EXPECT_EQ(names(1), (std::vector<std::string>{"b2e1", "b1e1"}));
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trim(), "A");
}

TEST_F(BranchMerge, OneBranchOrAHiddenOneMergesNothing) {
  build(1, 2, -2, 3);  // the second hidden
  left_click(9.9f, 0.1f);
  left_click(40, 20);  // no junction
  EXPECT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(BranchMerge, TooFewFreeElementSlotsRefuseTheMerge) {
  build(1, 2, 2, 3);
  // A third branch holding all slots but one: B's two copies do not fit.
  add_junction(98, 90, 45);
  add_junction(99, 95, 45);
  add_branch(98, 99, {});
  BRANCHES.NELEM(3) = MAX_ELEMENTS - 5;
  UPDATE_IELEM_POS();
  NO_CHANGES();
  std::vector<std::string> lines;
  expect_warning(&lines);
  left_click(9.9f, 0.1f);
  EXPECT_EQ(lines, FULL_ELEMENTS);
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(names(1), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(names(2), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

// ---- Split, then merge at the new junction ----

namespace {

// One element as far as a round trip must keep it.
struct ElementRecord {
  std::string name;
  int kind;
  std::vector<float> data;
  std::vector<int> idata;
  bool operator==(const ElementRecord&) const = default;
};

std::vector<ElementRecord> records(int b) {
  std::vector<ElementRecord> out;
  if (b == 0) return out;
  for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
    const int j = IGET_JPOS(b, k);
    ElementRecord r{ELEMENTS_TEXT.ELEMENT_NAME(j).trim(), ELEMENTS.ITYPE_EL(j), {}, {}};
    for (int i = 1; i <= 11; ++i) r.data.push_back(ELEMENTS.EL_DATA(i, j));
    for (int i = 1; i <= 7; ++i) r.idata.push_back(ELEMENTS.IEL_DATA(i, j));
    out.push_back(r);
  }
  return out;
}

// The branch from junction A to junction B, 0 if none.
int branch_between(int a, int b) {
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i)
    if (std::abs(BRANCHES.ISTART(i)) == a && BRANCHES.IEND(i) == b) return i;
  return 0;
}

// The network, the links and the controllers as the comparison sees them.
struct Picture {
  int nbranch;
  std::vector<ElementRecord> main, other;
  std::vector<int> links, controllers;
  bool operator==(const Picture&) const = default;
};

Picture picture() {
  Picture p{BRANCHES.NBRANCH, records(branch_between(1, 2)), records(branch_between(3, 4)), {}, {}};
  for (int k = 1; k <= LINKS.NLINK_DEF; ++k) p.links.push_back(LINKS.LINK_REF(k));
  for (int k = 1; k <= CONTROLLERS.NCONT_DEF; ++k) p.controllers.push_back(CONTROLLERS.ICONT_REF(k));
  return p;
}

// Branch 1 = J1 (0,0) -> J2 (10,0) holding the elements of the case, heads
// 0.5 m apart so that a reversal would show; branch 2 = J3 (0,20) -> J4
// (10,20) with a ball valve, the partner of any valve link.
class SplitThenMerge : public DragToolTest {
 protected:
  static void build(const std::vector<int>& kinds) {
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    add_junction(3, 0, 20);
    add_junction(4, 10, 20);
    JUNCTIONS.JUNC_REF = 5;
    const int b = ++BRANCHES.NBRANCH;
    BRANCHES.ISTART(b) = 1;
    BRANCHES.IEND(b) = 2;
    BRANCHES.BRANCH_DIA(b) = 100.0f;
    BRANCHES.NELEM(b) = static_cast<int>(kinds.size());
    BRANCHES.IELEM_POS(1) = 1;
    BRANCHES.IELEM_POS(2) = 1 + BRANCHES.NELEM(1);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const int j = static_cast<int>(k) + 1;
      ELEMENTS.ITYPE_EL(j) = kinds[k];
      for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = 0.0f;
      for (int i = 1; i <= 7; ++i) ELEMENTS.IEL_DATA(i, j) = 0;
      ELEMENTS.EL_DATA(1, j) = 0.5f * static_cast<float>(j);
      ELEMENTS.EL_DATA(2, j) = 2.0f;
      ELEMENTS.EL_DATA(9, j) = 1.0f;
      ELEMENTS.EL_PROPORTION(j) = 0.0f;
      ELEMENTS_TEXT.ELEMENT_NAME(j) = joined("e", std::to_string(j));
    }
    add_branch(3, 4, {KIND_BALL_VALVE});
    UPDATE_IELEM_POS();
  }
  // Element K of branch 1 linked to the valve of branch 2 and controlled
  // from junction 4.
  static void link_and_control(int k) {
    const int j = IGET_JPOS(1, k), partner = IGET_JPOS(2, 1);
    ELEMENTS.IEL_DATA(4, j) = ELEMENTS.IEL_DATA(4, partner) = 1;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 1;
    LINKS.LINK_TYPE(1) = 0;
    ELEMENTS.IEL_DATA(5, j) = 4;
    CONTROLLERS.NCONT_DEF = 1;
    CONTROLLERS.ICONT_REF(1) = 4;
  }
};

}  // namespace

TEST_F(SplitThenMerge, TheMergedBranchHoldsEveryElementInOrder) {
  const std::vector<int> pipe_and_bends = {KIND_PIPE, KIND_BEND, KIND_BEND};
  const std::vector<int> valve_between_pipes = {KIND_PIPE, KIND_BALL_VALVE, KIND_PIPE};
  struct Case {
    const char* what;
    std::vector<int> kinds;
    float split_x;   // on the branch, y = 0.3
    float merge_dx;  // the merge click beside the new junction
    int tied;        // the linked and controlled element, 0 none
  } cases[] = {
      {"middle, start side", pipe_and_bends, 5.2f, -0.4f, 0},
      {"middle, end side", pipe_and_bends, 5.2f, 0.4f, 0},
      {"inner joint", pipe_and_bends, 6.7f, 0.4f, 0},
      {"one pipe near the start, end side", {KIND_PIPE}, 2.0f, 0.4f, 0},
      {"one pipe near the start, start side", {KIND_PIPE}, 2.0f, -0.4f, 0},
      {"one pipe near the end, start side", {KIND_PIPE}, 8.0f, -0.4f, 0},
      {"one pipe near the end, end side", {KIND_PIPE}, 8.0f, 0.4f, 0},
      {"near the start of three", pipe_and_bends, 0.6f, 0.3f, 0},
      {"near the end of three", pipe_and_bends, 9.4f, -0.3f, 0},
      {"linked and controlled valve", valve_between_pipes, 5.0f, 0.4f, 2},
      {"linked valve alone, start part new", {KIND_BALL_VALVE}, 3.0f, 0.4f, 1},
  };
  const std::string file = std::string(VELMOR_TEST_TMP) + "/split_merge.vlm";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NEW_SYSTEM1();
    build(c.kinds);
    if (c.tied != 0) link_and_control(c.tied);
    const Picture before = picture();
    ASSERT_EQ(before.main.size(), c.kinds.size());
    choose_mode(DRAWING_TOOLS.IBRAN_SPL, BRANCH_SPL_MODE);
    left_click(c.split_x, 0.3f);
    ASSERT_EQ(BRANCHES.NBRANCH, 3);
    const VERTEX& v = JUNCTIONS.JUNC(JUNCTIONS.NJUNCTION);
    ASSERT_EQ(v.id, 5);
    choose_mode(DRAWING_TOOLS.IBRAN_MER, BRANCH_MER_MODE);
    left_click(v.x + c.merge_dx, v.y);
    EXPECT_EQ(picture(), before);
    // Saved and read back the same, and nothing left to ask about.
    FILE_TO_OPEN.STORE_FILE = file;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    EXPECT_FALSE(WAS_CHANGED());
    EXPECT_TRUE(ASK_TO_SAVE_BEFORE_REPLACING());
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = file;
    ASSERT_EQ(READ_NETWORK(), 0);
    EXPECT_EQ(picture(), before);
    CLEAR_MODES();
  }
}
