// The editor services that the model and the solver rely on.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"

TEST(EditorServices, ValveClassOfEachKind) {
  // 1 isolating valves 5..9, 2 check valve, 3 control valve, else 0.
  const int expected[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0};
  for (int kind = -4; kind <= 18; ++kind) EXPECT_EQ(IVALVE_TEST(kind), expected[kind + 4]) << kind;
  EXPECT_EQ(IVALVE_TEST(19), 0);
}

TEST(EditorServices, Colours) {
  // r + 256 g + 65536 b.
  EXPECT_EQ(IBLUE(), 16711680);
  EXPECT_EQ(IWHITE(), 16777215);
  EXPECT_EQ(IBLACK(), 0);
}

TEST(EditorServices, BusyGate) {
  NO_UPDATE();
  EXPECT_EQ(NOUPDATE.INONE, 0);
  DO_UPDATE();
  EXPECT_EQ(NOUPDATE.INONE, 1);
}

TEST(EditorServices, BranchOfASlot) {
  NEW_SYSTEM1();
  add_branch(1, 2, {3, 3});  // slots 1-2
  add_branch(2, 3, {});      // owns none
  add_branch(3, 4, {3, 5, 3});  // slots 3-5
  struct Case {
    int slot, branch, elem;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 3, 1}, {5, 3, 3}, {6, 0, 0}};
  for (const Case& c : cases) {
    int b = -1, e = -1;
    FIND_BRANCH_POSITION(c.slot, b, e);
    EXPECT_EQ(b, c.branch) << c.slot;
    EXPECT_EQ(e, c.elem) << c.slot;
  }
}

TEST(EditorServices, ClearModesLeavesToolsAndView) {
  DRAWING_TOOLS.IBRAN_CRE = 1;
  DRAWING_TOOLS.ICONT = 1;
  DRAWING_TOOLS.ISO_BRANCH = 1;
  DRAWING_TOOLS.IZOOM = 1;
  DRAWING_TOOLS.ISNAP_MODE = 1;
  DRAWING_TOOLS.IBEGIN = 1;
  DRAWING_TOOLS.IDRAW_MODE = 2;
  GHOST_FIND.IFIND_GHOSTLY = 1;
  LINK_DATA.LINK_CREATION_STATE = 1;
  LINK_DATA.ISELECTED_LINK1 = 12;
  MOVE_JUNCTION.IWHICH = 4;
  OP_MODE.MODE_TEXT = "Create branch | Delete branch";
  CLEAR_MODES();
  EXPECT_EQ(DRAWING_TOOLS.IBRAN_CRE, 0);
  EXPECT_EQ(DRAWING_TOOLS.ICONT, 0);
  EXPECT_EQ(DRAWING_TOOLS.ISO_BRANCH, 0);
  EXPECT_EQ(GHOST_FIND.IFIND_GHOSTLY, 0);
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 0);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_EQ(DRAWING_TOOLS.IZOOM, 1);
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 1);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 2);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Create branch | Delete branch");
}

TEST(EditorServices, ConvertToIsoPlacesOnlyUnplaced) {
  NEW_SYSTEM1();
  add_junction(1, 10.0f, 20.0f);
  int s2 = add_junction(2, 30.0f, 20.0f);
  JUNCTIONS.JUNC(s2).xyz(1) = 50.0f;  // already placed in 3-D
  JUNCTIONS.JUNC(s2).xyz(2) = 0.0f;
  JUNCTIONS.JUNC(s2).xyz(3) = 8.0f;
  int b = add_branch(1, 2, {3, 3, 3});
  ELEMENTS.EL_PROPORTION(1) = 0.25f;
  ELEMENTS.EL_PROPORTION(2) = 0.5f;
  ELEMENTS.EL_PROPORTION(3) = 1.0f;
  ELEMENTS.XYZ_ELEM(1, 2) = 7.0f;  // joint 3 placed
  CONVERT_TO_ISO(b);
  // Start (10, 20, 0) from its plan; end kept at (50, 0, 8).
  EXPECT_EQ(JUNCTIONS.JUNC(1).xyz(1), 10.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1).xyz(2), 20.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1).xyz(3), 0.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(s2).xyz(1), 50.0f);
  // Joint 2 at a quarter: (10 + 0.25*40, 20 - 0.25*20, 0.25*8).
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, 1), 20.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(2, 1), 15.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(3, 1), 2.0f);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(1, 2), 7.0f);
  // The last joint is the end junction.
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(1, 3), 50.0f);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(3, 3), 8.0f);
}

TEST(EditorServices, BranchPick) {
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 40.0f, 0.0f);
  add_junction(3, 40.0f, 30.0f);
  add_branch(1, 2, {3});
  add_branch(2, 3, {3});
  add_branch(-1, 3, {3});  // hidden diagonal
  float t = -1.0f;
  // 1 unit above the first branch at x = 10: T = 10/40.
  EXPECT_EQ(IFIND_BRANCH(10.0f, 1.0f, t), 1);
  EXPECT_FLOAT_EQ(t, 0.25f);
  // 2.5 units away is not strictly inside 2.5 % of the 100-unit width.
  EXPECT_EQ(IFIND_BRANCH(10.0f, 2.5f, t), 0);
  EXPECT_EQ(t, 0.0f);
  // Beyond the end of branch 2: distance to its end point (40, 30) is 2.
  EXPECT_EQ(IFIND_BRANCH(40.0f, 32.0f, t), 2);
  EXPECT_FLOAT_EQ(t, 32.0f / 30.0f);
  // The hidden diagonal counts only while hidden branches are shown.
  EXPECT_EQ(IFIND_BRANCH(20.0f, 15.0f, t), 0);
  DRAWING_TOOLS.GHOST_BRANCH = 1;
  EXPECT_EQ(IFIND_BRANCH(20.0f, 15.0f, t), 3);
  EXPECT_FLOAT_EQ(t, 0.5f);
}
