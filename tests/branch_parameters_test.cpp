// Branch values of the branch and element dialogs: loading a branch, the
// list of diameters in use, and the element dialog's branch stepping.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "editor_tool_test_support.h"
#include "model/model.h"
#include "network_builder.h"

// Loading, listing and stepping all work on global tables and dialog buffers, so a network test
// empties the network first, builds branches numbered from 1, writes raw values into the tables,
// makes the call and reads the buffers back. The rounding test needs no network, because it sets
// the header buffers itself. The stepping tests share a fixture that also opens the element
// dialog's state on branch 1.
TEST(BranchParameters, LoadBranchFillsTheBuffers) {
  NEW_SYSTEM1();
  add_branch(1, 2, {3});
  int b = add_branch(2, 3, {3}, 80.0f);
  // The sign carries the kind of roughness: a negative value is relative. Loading strips the sign
  // and reports the kind in IREL, so -0.0002 becomes 0.0002 with IREL 1 and the unit "[-]".
  BRANCHES.BRANCH_ROUGH(b) = -0.0002f;
  BRANCHES_TEXT.BRANCH_NAMES(b) = "Suction";
  LOAD_BRANCH_PARAMETERS(b);
  EXPECT_EQ(BRANCHES.ID_CURRENT, b);
  EXPECT_DOUBLE_EQ(PIPE_ROUGH.DIA, 80.0);
  EXPECT_DOUBLE_EQ(PIPE_ROUGH.DIA1, 80.0);
  // The table holds floats and the buffer doubles; the widened float differs from the double
  // 0.0002 by more than this comparison allows.
  EXPECT_DOUBLE_EQ(PIPE_ROUGH.ROUGH, static_cast<double>(0.0002f));
  EXPECT_EQ(PIPE_ROUGH.IREL, 1);
  EXPECT_EQ(PIPE_ROUGH_UNITS.ROUGH_UNIT.trimmed(), "[-]");
  EXPECT_EQ(PIPE_ROUGH_UNITS.DUMMY.trimmed(), "Suction");
  EXPECT_EQ(PIPE_ROUGH_UNITS.DUMMY1.trimmed(), "Suction");
  EXPECT_EQ(PIPE_ROUGH_UNITS.UNITS(1).trimmed(), "mm");
  EXPECT_EQ(PIPE_ROUGH_UNITS.UNITS(3).trimmed(), "[-]");

  BRANCHES.BRANCH_ROUGH(1) = 0.045f;
  LOAD_BRANCH_PARAMETERS(1);
  EXPECT_EQ(PIPE_ROUGH.IREL, 0);
  EXPECT_EQ(PIPE_ROUGH_UNITS.ROUGH_UNIT.trimmed(), "mm");

  // Outside 1..NBRANCH: the units are set, nothing else changes.
  PIPE_ROUGH_UNITS.UNITS(2) = "x";
  // With two branches, 3 is one past the end and 0 one before the start. The "x" planted above
  // shows that the units are rewritten even then.
  LOAD_BRANCH_PARAMETERS(3);
  LOAD_BRANCH_PARAMETERS(0);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 1);
  EXPECT_EQ(PIPE_ROUGH_UNITS.UNITS(2).trimmed(), "mm");
}

TEST(BranchParameters, HeaderRoundingKeepsSmallRelativeRoughness) {
  struct Case {
    double dia, rough;
    int irel;
    double dia1, rough1;
  } cases[] = {
      {100.12345, 0.0456789, 0, 100.123, 0.04568},
      {99.9996, 4.5e-5, 1, 100.0, 4.5e-5},  // 5 decimals would show 0.00005
      {50.0, 1.23456789012e-4, 1, 50.0, 1.23457e-4},  // 123456.789 units of 1e-9
  };
  // Diameters round to 3 decimals and absolute roughness to 5, while relative roughness gets 9:
  // 0.0456789 becomes 0.04568, but 4.5e-5 survives unchanged.
  for (const Case& c : cases) {
    PIPE_ROUGH.DIA1 = c.dia;
    PIPE_ROUGH.ROUGH1 = c.rough;
    PIPE_ROUGH.IREL = c.irel;
    ROUND_BRANCH_HEADER();
    EXPECT_NEAR(PIPE_ROUGH.DIA1, c.dia1, 1e-12);
    EXPECT_NEAR(PIPE_ROUGH.ROUGH1, c.rough1, 1e-15) << c.rough;
  }
}

static std::vector<std::string> listed() {
  std::vector<std::string> rows;
  for (int i = 1; i <= PIPE_ROUGH.NDEFAULT; ++i) rows.push_back(PIPE_ROUGH_UNITS.DEFAULT_DIA(i).trim());
  return rows;
}

TEST(BranchParameters, DiametersInUseOnePerPairSorted) {
  NEW_SYSTEM1();
  add_branch(1, 2, {3}, 100.0f);
  add_branch(2, 3, {3}, 100.0f);
  add_branch(3, 1, {3}, 100.0f);
  add_branch(3, 4, {3}, 50.0f);
  add_branch(4, 1, {3}, 0.0f);  // no diameter: not listed
  // Branches 1 and 3 share 100 mm and 0.045 absolute, so they make one row; branch 2 has the same
  // diameter but another roughness and keeps its own. Five branches give three rows.
  BRANCHES.BRANCH_ROUGH(1) = 0.045f;
  BRANCHES.BRANCH_ROUGH(2) = -0.0005f;
  BRANCHES.BRANCH_ROUGH(3) = 0.045f;
  BRANCHES.BRANCH_ROUGH(4) = 0.1f;
  BRANCHES.ISTART(4) = -3;  // hidden ones count too
  // A leftover selection would point into the old list, so the rebuild has to reset it to 0.
  PIPE_ROUGH.KSELECTED = 2;
  BUILD_DEFAULT_DIAS();
  // Rows sort by diameter, then by the roughness figure whatever its kind: 0.0005 Rel comes before
  // 0.045 Abs.
  std::vector<std::string> want = {"  50.000     0.10000 Abs", " 100.000 0.000500000 Rel",
                                   " 100.000     0.04500 Abs"};
  EXPECT_EQ(listed().size(), 3u);
  // The size check above does not stop the test, so the second bound keeps the loop inside the
  // rows that exist.
  for (std::size_t i = 0; i < want.size() && i < listed().size(); ++i)
    EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(static_cast<int>(i) + 1).trimmed(), want[i]);
  EXPECT_EQ(PIPE_ROUGH.KSELECTED, 0);

  // Equal figures: "Abs" before "Rel".
  BRANCHES.BRANCH_ROUGH(2) = -0.045f;
  BUILD_DEFAULT_DIAS();
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(2).trimmed(), " 100.000     0.04500 Abs");
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(3).trimmed(), " 100.000 0.045000000 Rel");
}

TEST(BranchParameters, NoDiametersAndWideValues) {
  NEW_SYSTEM1();
  add_branch(1, 2, {3}, 0.0f);
  add_branch(2, 3, {3}, 0.0f);
  BUILD_DEFAULT_DIAS();
  // The message takes a row of its own, so an empty list still counts 1; reading that row as a
  // diameter must fail.
  ASSERT_EQ(PIPE_ROUGH.NDEFAULT, 1);
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(1).trimmed(), "No diameters found!");
  double d = -1, r = -1;
  int rel = -1;
  EXPECT_FALSE(READ_DEFAULT_DIA(PIPE_ROUGH_UNITS.DEFAULT_DIA(1).view(), d, r, rel));

  // 12000 mm and a roughness figure of 10 overflow the normal fields: the
  // line widens, reads back and still sorts by diameter.
  BRANCHES.BRANCH_DIA(1) = 12000.0f;
  BRANCHES.BRANCH_ROUGH(1) = 10.0f;
  // Compared as text, "12000" would come before "9000"; the expected order shows that the numbers
  // decide.
  BRANCHES.BRANCH_DIA(2) = 9000.0f;
  BRANCHES.BRANCH_ROUGH(2) = -0.0001f;
  BUILD_DEFAULT_DIAS();
  ASSERT_EQ(PIPE_ROUGH.NDEFAULT, 2);
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(1).trimmed(), "9000.000 0.000100000 Rel");
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(2).trimmed(), "12000.000    10.00000 Abs");
  ASSERT_TRUE(READ_DEFAULT_DIA(PIPE_ROUGH_UNITS.DEFAULT_DIA(2).view(), d, r, rel));
  EXPECT_DOUBLE_EQ(d, 12000.0);
  EXPECT_DOUBLE_EQ(r, 10.0);
  EXPECT_EQ(rel, 0);
  ASSERT_TRUE(READ_DEFAULT_DIA(PIPE_ROUGH_UNITS.DEFAULT_DIA(1).view(), d, r, rel));
  EXPECT_DOUBLE_EQ(d, 9000.0);
  // The figure comes back positive, with the kind in the separate flag, unlike the signed value in
  // the branch table.
  EXPECT_DOUBLE_EQ(r, 0.0001);
  EXPECT_EQ(rel, 1);
}

// The rows read as the roughness would be typed: an absolute one in mm with
// 5 decimals, a relative one with 9 (4.5e-5 would be 0.00005 with 5).
TEST(BranchParameters, DiametersInUseShowTheRoughnessAsTyped) {
  struct Case {
    float dia, rough;
    const char* row;
  };
  const Case cases[] = {
      {100.0f, 0.045f, " 100.000     0.04500 Abs"},
      {2.2f, -4.5e-5f, "   2.200 0.000045000 Rel"},
      {3.168f, 0.0015f, "   3.168     0.00150 Abs"},
  };
  for (const Case& c : cases) {
    // Starting afresh for each case leaves one branch, so row 1 belongs to the case being checked.
    NEW_SYSTEM1();
    add_branch(1, 2, {3}, c.dia);
    BRANCHES.BRANCH_ROUGH(1) = c.rough;
    BUILD_DEFAULT_DIAS();
    EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(1).trimmed(), c.row);
  }
}

TEST(BranchParameters, AtMostOneHundredLines) {
  NEW_SYSTEM1();
  // Diameters run down from 199 to 80. The cut at 100 rows comes before the sort; sorting first
  // would put 80 at the top.
  for (int i = 1; i <= 120; ++i) add_branch(1, 2, {3}, static_cast<float>(200 - i));
  BUILD_DEFAULT_DIAS();
  EXPECT_EQ(PIPE_ROUGH.NDEFAULT, 100);
  // The first hundred branches in order were kept: diameters 100 .. 199.
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(1).trimmed(), " 100.000     0.00000 Abs");
  EXPECT_EQ(PIPE_ROUGH_UNITS.DEFAULT_DIA(100).trimmed(), " 199.000     0.00000 Abs");
}

// The element dialog's branch stepping, in a setting with graph window 1
// (the strip window is not open: its drawing goes nowhere).
class BranchStepping : public EditorToolTest {
 protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 50, 10);
    add_junction(3, 50, 40);
    JUNCTIONS.JUNC_REF = 4;
    add_branch(1, 2, {3, 6, 3});
    // Branch 1 fills slots 1 to 3 and branch 2 none, so branch 3 starts at slot 4. A pipe given to
    // branch 2 takes slot 4 and pushes branch 3 to slot 5.
    add_branch(2, 3, {});
    add_branch(3, 1, {5, 3});
    BRANCHES.ID_CURRENT = 1;
    ELEMENTS.ID_ELEM = 3;
    DRAWING_TOOLS.IDRAW_MODE = 1;
    // The current branch and element must be set before this call; a test starting elsewhere sets
    // both and calls it again.
    CHOOSE_ELEMENT(0);
  }
};

TEST_F(BranchStepping, NextStoresTheElementAndGivesAnEmptyBranchAPipe) {
  // The typed name is only in the dialog buffer here; the step must store it in element 3 of
  // branch 1 before it moves on.
  ELEMENTS_TEXT.ELEMENT_NAME_DUMMY = "typed";
  EXPECT_EQ(NEXT1(), 1);
  EXPECT_EQ(element_name(1, 3), "typed");
  EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
  ASSERT_EQ(BRANCHES.NELEM(2), 1);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(IGET_JPOS(2, 1)), KIND_PIPE);
  EXPECT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)), 0.0f);
  EXPECT_EQ(element_name(3, 1), "b3e1");  // later branches one slot up
  // Position 3 does not exist in the new one-pipe branch, so the step falls back to element 1.
  EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
  EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, KIND_PIPE);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_PREV, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_NEXT, 1);
  // A 0 means the button is unavailable: a single element has no neighbours to step to and may not
  // be deleted.
  EXPECT_EQ(DRAWING_TOOLS.IGREY_PREV_EL, 0);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_NEXT_EL, 0);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_DEL_EL, 0);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 1);

  // On to the last branch, of two: element 1 stays element 1.
  EXPECT_EQ(NEXT1(), 1);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 3);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
  EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, 5);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_NEXT, 0);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_NEXT_EL, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_DEL_EL, 1);
}

TEST_F(BranchStepping, PrevKeepsThePositionWhereTheBranchHasIt) {
  BRANCHES.ID_CURRENT = 3;
  ELEMENTS.ID_ELEM = 2;
  CHOOSE_ELEMENT(0);
  PREV1();  // onto the empty branch 2
  EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
  ELEMENTS.ID_ELEM = 1;
  PREV1();
  EXPECT_EQ(BRANCHES.ID_CURRENT, 1);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_PREV, 0);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_PREV_EL, 0);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_NEXT_EL, 1);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_DEL_EL, 1);
  EXPECT_DOUBLE_EQ(PIPE_ROUGH.DIA1, 100.0);
}

TEST_F(BranchStepping, AnEmptyBranchIsNotEnteredWhenTheListIsFull) {
  // Fill the list: branch 3 takes every free slot.
  const int free = MAX_ELEMENTS - LAST_ELEMENT_SLOT();
  // Each pass opens a slot at the front of branch 3 and fills it with a default element, until no
  // slot is left for the pipe branch 2 would need.
  for (int i = 0; i < free; ++i) {
    ASSERT_TRUE(INSERT_ELEMENT_GAP(3, 1));
    SET_DEFAULT_ELEMENT(3, 1);
  }
  EXPECT_FALSE(ELEMENT_DIALOG_CAN_SHOW(2));
  // The step is refused outright: it neither skips ahead to branch 3 nor loses the position at
  // element 3.
  NEXT1();
  EXPECT_EQ(BRANCHES.ID_CURRENT, 1);
  EXPECT_EQ(BRANCHES.NELEM(2), 0);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 3);
}
