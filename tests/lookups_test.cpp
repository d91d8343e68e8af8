// The change counter, junction lookups, branch end points and neighbours.
#include <gtest/gtest.h>

#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"

TEST(ChangeCounter, CountsAndClears) {
  NEW_SYSTEM1();
  EXPECT_FALSE(WAS_CHANGED());
  CHANGED();
  CHANGED();
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 2);
  EXPECT_TRUE(WAS_CHANGED());
  NO_CHANGES();
  EXPECT_FALSE(WAS_CHANGED());
}

TEST(JunctionLookup, BySignedAndUnsignedId) {
  NEW_SYSTEM1();
  add_junction(10, 0.0f, 0.0f);
  add_junction(4, 1.0f, 0.0f);
  add_junction(4, 2.0f, 0.0f);  // a duplicate: the first slot wins
  int pos = -1;
  LOCATE_JUNC_POS(4, pos);
  EXPECT_EQ(pos, 2);
  LOCATE_JUNC_POS(-4, pos);
  EXPECT_EQ(pos, 0);
  FIND_JUNCTION_POS(-4, pos);
  EXPECT_EQ(pos, 2);
  FIND_JUNCTION_POS(77, pos);
  EXPECT_EQ(pos, 0);
}

TEST(JunctionLookup, BranchCoordinatesOfAHiddenBranch) {
  NEW_SYSTEM1();
  add_junction(5, 1.0f, 2.0f);
  add_junction(6, 3.0f, 4.0f);
  add_branch(-5, 6, {3});
  add_branch(6, 99, {3});  // its end junction does not exist
  float xa = 0, ya = 0, xb = 0, yb = 0;
  FIND_BRANCH_COORDS(1, xa, ya, xb, yb);
  EXPECT_EQ(xa, 1.0f);
  EXPECT_EQ(ya, 2.0f);
  EXPECT_EQ(xb, 3.0f);
  EXPECT_EQ(yb, 4.0f);
  xb = -8.0f;
  yb = -9.0f;
  FIND_BRANCH_COORDS(2, xa, ya, xb, yb);
  EXPECT_EQ(xa, 3.0f);
  EXPECT_EQ(xb, -8.0f);
  EXPECT_EQ(yb, -9.0f);
}

TEST(Neighbours, CountsListsAndLastDiameter) {
  NEW_SYSTEM1();
  // Branch 1 runs 1 -> 2; junction 1 is met by branches 2, 3 and 4 (three
  // others), junction 2 by branch 5 (ending there) and branch 6, a null
  // branch of one zero-length pipe, and branch 7 without elements.
  add_branch(1, 2, {3}, 100.0f);
  add_branch(1, 3, {3}, 80.0f);   // starts at 1: -2
  add_branch(4, 1, {3}, 60.0f);   // ends at 1: +3
  add_branch(-1, 5, {3}, 40.0f);  // hidden, starts at 1: -4
  add_branch(6, 2, {3}, 25.0f);   // ends at 2: +5
  add_branch(2, 7, {3}, 10.0f);
  ELEMENTS.EL_DATA(2, IGET_JPOS(6, 1)) = 0.0f;
  add_branch(2, 8, {}, 5.0f);
  float ds = 0, de = 0;
  int cs = 0, ce = 0;
  CHECK_FOR_DIA_CHANGE(1, ds, cs, de, ce);
  EXPECT_EQ(cs, 3);
  EXPECT_EQ(ds, 40.0f);  // the last of the three
  EXPECT_EQ(TEE_DATA.IBR_LIST_START(1, 1), -1);
  EXPECT_EQ(TEE_DATA.IBR_LIST_START(2, 1), -2);
  EXPECT_EQ(TEE_DATA.IBR_LIST_START(3, 1), 3);
  EXPECT_EQ(ce, 1);
  EXPECT_EQ(de, 25.0f);
  EXPECT_EQ(TEE_DATA.IBR_LIST_END(1, 1), 1);
  EXPECT_EQ(TEE_DATA.IBR_LIST_END(2, 1), 5);
  EXPECT_EQ(TEE_DATA.IBR_LIST_END(3, 1), 0);

  // A null branch itself finds nothing, but its lists are reset.
  TEE_DATA.IBR_LIST_END(2, 6) = 99;
  CHECK_FOR_DIA_CHANGE(6, ds, cs, de, ce);
  EXPECT_EQ(cs, 0);
  EXPECT_EQ(ce, 0);
  EXPECT_EQ(ds, -1.0f);
  EXPECT_EQ(de, -1.0f);
  EXPECT_EQ(TEE_DATA.IBR_LIST_END(1, 6), 6);
  EXPECT_EQ(TEE_DATA.IBR_LIST_END(2, 6), 0);
  EXPECT_EQ(TEE_DATA.IBR_LIST_START(1, 6), -6);
}

// While the branch ends are held, every branch gets the answer of the sweep:
// junctions met by one to five ends, a branch from a junction to itself,
// parallel branches, a hidden branch (negative start), a null branch (a
// zero-length pipe) and a branch without elements.
TEST(Neighbours, HeldEndsGiveTheSweepsAnswers) {
  NEW_SYSTEM1();
  const int ends[][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 3}, {3, 3}, {-4, 1}, {2, 4}, {4, 5},
                         {5, 1}, {5, 2}, {2, 5}, {6, 5}, {6, 2}, {3, 6}, {4, 6}, {7, 1}};
  for (const auto& e : ends) add_branch(e[0], e[1], {3}, 50.0f + 10.0f * static_cast<float>(BRANCHES.NBRANCH));
  ELEMENTS.EL_DATA(2, IGET_JPOS(8, 1)) = 0.0f;
  add_branch(2, 3, {}, 5.0f);
  struct Answer {
    float ds, de;
    int cs, ce, lists[6];
  };
  auto answer = [](int b) {
    Answer a{};
    for (int k = 1; k <= 3; ++k) TEE_DATA.IBR_LIST_START(k, b) = TEE_DATA.IBR_LIST_END(k, b) = 77;
    CHECK_FOR_DIA_CHANGE(b, a.ds, a.cs, a.de, a.ce);
    for (int k = 1; k <= 3; ++k) {
      a.lists[k - 1] = TEE_DATA.IBR_LIST_START(k, b);
      a.lists[k + 2] = TEE_DATA.IBR_LIST_END(k, b);
    }
    return a;
  };
  std::vector<Answer> swept;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) swept.push_back(answer(b));
  HOLD_BRANCH_ENDS(true);
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    const Answer held = answer(b), &s = swept[b - 1];
    EXPECT_EQ(held.ds, s.ds) << b;
    EXPECT_EQ(held.de, s.de) << b;
    EXPECT_EQ(held.cs, s.cs) << b;
    EXPECT_EQ(held.ce, s.ce) << b;
    for (int k = 0; k < 6; ++k) EXPECT_EQ(held.lists[k], s.lists[k]) << b << " list " << k;
  }
  HOLD_BRANCH_ENDS(false);
  // Junction 3 is met by four other branches, and by branch 5 at both its ends.
  EXPECT_EQ(swept[1].ce, 5);
}
