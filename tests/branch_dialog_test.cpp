// The "Branch details" dialog driven as a user would: opened by a click in
// Branch > Details mode (or by the element dialog and the analysis), its
// stepping, roughness kinds, the list of diameters in use, the copy buttons
// and what Ok stores. Fields: 1 branch number, 2 name, 3 diameter,
// 4 roughness, 5 its unit; list 1 the diameters in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/focus_check.h"
#include "branch_dialog_test_support.h"
#include "solver/solver.h"

namespace {

// Junctions 1..4 along y = 10; branches 1-2, 2-3, 3-4 of 100 mm pipe.
class BranchDialog : public BranchDialogTest {
 protected:
  void SetUp() override {
    BranchDialogTest::SetUp();
    for (int j = 1; j <= 4; ++j) add_junction(j, 10.0f + 25.0f * (j - 1), 10.0f);
    for (int b = 1; b <= 3; ++b) add_branch(b, b + 1, {KIND_PIPE}, 100.0f);
  }
  // The point half-way along branch B.
  static float mid_x(int b) { return 22.5f + 25.0f * (b - 1); }
  static long dialogs_opened() {
    std::vector<std::string> c = gui_test::opened_captions();
    return std::count(c.begin(), c.end(), "Branch details");
  }
};

}  // namespace

TEST_F(BranchDialog, ClickOpensThePickedBranchAndPreviousNextGreyAtTheEnds) {
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "1");
    EXPECT_FALSE(w.button_enabled("&Previous"));
    EXPECT_TRUE(w.button_enabled("&Next"));
    w.press("&Next");
    w.press("&Next");
    EXPECT_EQ(w.field(1), "3");
    EXPECT_TRUE(w.button_enabled("&Previous"));
    EXPECT_FALSE(w.button_enabled("&Next"));
    w.press("&Cancel");
  });
  NO_CHANGES();
  click_details(mid_x(1), 10.5f);
  EXPECT_FALSE(WAS_CHANGED());          // Previous and Next count nothing
  EXPECT_EQ(BRANCHES.ID_CURRENT, 0);    // a click leaves no branch current
  EXPECT_EQ(dialogs_opened(), 1);
  click_details(mid_x(2), 30.0f);       // nothing there: no dialog
  BRANCHES.ISTART(2) = -2;              // hidden: no dialog either
  click_details(mid_x(2), 10.5f);
  EXPECT_EQ(dialogs_opened(), 1);
}

// The branch number and the roughness unit only show: the dialog opens in
// its first box that takes input and Tab passes them by.
TEST_F(BranchDialog, OpensInTheFirstInputBoxAndTabPassesTheShownOnes) {
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_FALSE(w.field_typable(1));
    expect_focus_on_input_boxes(w);
    w.press("&Cancel");
  });
  click_details(mid_x(1), 10.5f);
  EXPECT_EQ(dialogs_opened(), 1);
}

TEST_F(BranchDialog, PreviousAndNextStoreTheEditedBranch) {
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(2, "Suction");
    w.set_field(3, "80");
    w.press("&Next");
    EXPECT_EQ(w.field(2), "");
    w.press("&Previous");
    EXPECT_EQ(w.field(2), "Suction");
    EXPECT_EQ(w.field(3), "80");
    w.set_field(3, "90");
    w.press("&Cancel");
  });
  open_on(1);
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trimmed(), "Suction");
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 80.0f);  // what Cancel left out: 90
  EXPECT_EQ(BRANCHES.ID_CURRENT, 1);  // opened for the caller's branch: stays current
}

TEST_F(BranchDialog, RoughnessOpensRoundedAndOkStoresItBack) {
  struct Case {
    float stored;
    const char* shown;
    bool relative;
    const char* unit;
    float back;
  } cases[] = {
      {-0.0002f, "0.0002", true, "[-]", -0.0002f},
      {-1.5e-5f, "1.5e-05", true, "[-]", -1.5e-5f},  // 9 decimals keep small relative figures
      {-4e-6f, "4e-06", true, "[-]", -4e-6f},
      {0.000004f, "0", false, "mm", 0.0f},           // 5 decimals in mm
      {0.045f, "0.045", false, "mm", 0.045f},
  };
  for (const Case& c : cases) {
    BRANCHES.BRANCH_ROUGH(2) = c.stored;
    NO_CHANGES();
    gui_test::answer("Branch details", [&c](gui_test::Window& w) {
      EXPECT_EQ(w.field(4), c.shown);
      EXPECT_EQ(w.is_checked("Relative"), c.relative);
      EXPECT_EQ(w.field(5), c.unit);
      w.press("&Ok");
    });
    click_details(mid_x(2), 10.5f);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), c.back) << c.shown;
    EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1) << c.shown;  // Ok counts one
  }
}

TEST_F(BranchDialog, RelativeToggleConvertsWithTheDiameter) {
  BRANCHES.BRANCH_ROUGH(1) = 0.05f;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.click("Relative");
    EXPECT_EQ(w.field(4), "0.0005");  // 0.05 mm / 100 mm
    EXPECT_EQ(w.field(5), "[-]");
    w.click("Relative");
    EXPECT_EQ(w.field(4), "0.05");
    EXPECT_EQ(w.field(5), "mm");
    w.set_field(3, "0");
    NO_CHANGES();
    w.click("Relative");  // no diameter: value and unit stay, a change is counted
    EXPECT_EQ(w.field(4), "0.05");
    EXPECT_EQ(w.field(5), "mm");
    EXPECT_TRUE(WAS_CHANGED());
    w.press("&Cancel");
  });
  open_on(1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), 0.05f);  // Cancel stores nothing
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 100.0f);
}

TEST_F(BranchDialog, AllZeroFillsOnlyTheBranchesWithoutADiameter) {
  add_junction(5, 90.0f, 30.0f);
  add_branch(4, 5, {KIND_PIPE}, 0.002f);
  BRANCHES.BRANCH_DIA(2) = 0.0f;
  BRANCHES.BRANCH_DIA(3) = 0.0005f;
  BRANCHES.ISTART(3) = -3;  // hidden branches are filled too
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(2, "not stored");
    w.set_field(3, "50");
    w.set_field(4, "0.045");
    w.press("All &Zero");
  });
  open_on(1);
  const float dia[] = {100.0f, 50.0f, 50.0f, 0.002f};
  for (int b = 1; b <= 4; ++b) EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(b), dia[b - 1]) << b;
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), 0.045f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(3), 0.045f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), 0.0f);
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trimmed(), "");
}

TEST_F(BranchDialog, AllCopiesToEveryBranchAsRelativeWhenRelative) {
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(3, "65");
    w.click("Relative");
    w.set_field(4, "0.0004");
    w.press("&All");
  });
  open_on(2);
  for (int b = 1; b <= 3; ++b) {
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(b), 65.0f) << b;
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(b), -0.0004f) << b;
  }
}

TEST_F(BranchDialog, AllSpecificCopiesToTheChosenDiameterOnly) {
  BRANCHES.BRANCH_DIA(2) = 80.0f;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(3, "50");
    w.set_field(4, "0.045");
    w.press("All &Specific");
  });
  gui_test::answer("Choose diameter to be altered", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "50");  // the Diameter box as typed
    std::vector<std::string> rows = w.list_rows(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], " 100.000     0.00000 Abs");
    w.choose(1, 2);
    EXPECT_EQ(w.field(1), "100");
    w.press("&Ok");
  });
  open_on(2);
  const float dia[] = {50.0f, 80.0f, 50.0f};
  for (int b = 1; b <= 3; ++b) EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(b), dia[b - 1]) << b;
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), 0.045f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), 0.0f);
}

// Cancelled in the chooser, All Specific copies nothing and counts nothing:
// Open then has no change to offer for saving (no "Open new file" box).
TEST_F(BranchDialog, AllSpecificCancelledChangesNothingAndCountsNothing) {
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(3, "50");
    NO_CHANGES();
    w.press("All &Specific");
  });
  gui_test::answer("Choose diameter to be altered", [](gui_test::Window& w) { w.press("&Cancel"); });
  open_on(1);
  for (int b = 1; b <= 3; ++b) EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(b), 100.0f) << b;
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_TRUE(ASK_TO_SAVE_BEFORE_REPLACING());
}

TEST_F(BranchDialog, ListOfDiametersInUse) {
  BRANCHES.BRANCH_ROUGH(1) = 0.045f;
  BRANCHES.BRANCH_ROUGH(2) = -0.0005f;
  BRANCHES.BRANCH_ROUGH(3) = 0.045f;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1),
              (std::vector<std::string>{" 100.000 0.000500000 Rel", " 100.000     0.04500 Abs"}));
    w.set_field(3, "7");
    w.choose(1, 1);
    EXPECT_EQ(w.field(3), "100");
    EXPECT_EQ(w.field(4), "0.0005");
    EXPECT_TRUE(w.is_checked("Relative"));
    EXPECT_EQ(w.field(5), "[-]");
    w.choose(1, 2);
    EXPECT_EQ(w.field(4), "0.045");
    EXPECT_FALSE(w.is_checked("Relative"));
    EXPECT_EQ(w.field(5), "mm");
    w.press("&Cancel");
  });
  open_on(1);
}

// Tab round the dialog passes through the list of diameters in use without
// choosing from it: the boxes keep the branch's values, and Ok stores them.
// A row chosen from the keyboard in the list still sets them.
TEST_F(BranchDialog, TabThroughTheListOfDiametersInUseChangesNoBox) {
  BRANCHES.BRANCH_DIA(3) = 80.0f;
  BRANCHES.BRANCH_ROUGH(3) = 0.05f;
  BRANCHES.BRANCH_ROUGH(1) = BRANCHES.BRANCH_ROUGH(2) = 0.045f;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    ASSERT_EQ(w.list_rows(1), (std::vector<std::string>{"  80.000     0.05000 Abs", " 100.000     0.04500 Abs"}));
    for (int k = 0; k < 2 * (w.field_count() + w.button_count() + 8); ++k) {
      w.key("Tab");
      ASSERT_EQ(w.field(3), "100") << "after Tab " << k + 1;
      ASSERT_EQ(w.field(4), "0.045") << "after Tab " << k + 1;
    }
    w.press("&Ok");
  });
  open_on(1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 100.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), 0.045f);
  // In the list an arrow key chooses the next row.
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(3, "7");
    for (int k = 0; k < 40 && w.focused_field() != 4; ++k) w.key("Tab");  // the roughness box
    w.key("Tab");                                 // Relative
    w.key("Tab");                                 // the list
    EXPECT_EQ(w.focused_field(), 0);
    EXPECT_EQ(w.field(3), "7");
    w.key("Down");
    EXPECT_EQ(w.field(3), "100");
    EXPECT_EQ(w.field(4), "0.045");
    w.press("&Cancel");
  });
  open_on(1);
}

TEST_F(BranchDialog, NoDiametersAndAWideOne) {
  for (int b = 1; b <= 3; ++b) BRANCHES.BRANCH_DIA(b) = 0.0f;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1), std::vector<std::string>{"No diameters found!"});
    w.set_field(3, "7");
    w.choose(1, 1);  // picking it changes nothing
    EXPECT_EQ(w.field(3), "7");
    EXPECT_EQ(w.field(4), "0");
    w.press("&Cancel");
  });
  open_on(1);
  BRANCHES.BRANCH_DIA(2) = 12000.0f;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.choose(1, 1);
    EXPECT_EQ(w.field(3), "12000");
    w.press("&Cancel");
  });
  open_on(1);
}

TEST_F(BranchDialog, OkWithTheNeighboursDiameterClearsThatEndsCodeOnly) {
  // Branch 2 of 50 mm between 100 mm (start) and 80 mm (end): a reducer and an enlargement.
  BRANCHES.BRANCH_DIA(2) = 50.0f;
  BRANCHES.BRANCH_DIA(3) = 80.0f;
  BRANCHES.IENLARGE(2) = 72225;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(3, "100");
    w.press("&Ok");
  });
  open_on(2);
  EXPECT_EQ(BRANCHES.IENLARGE(2), 72000);
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.set_field(3, "80");
    w.press("&Ok");
  });
  open_on(2);
  EXPECT_EQ(BRANCHES.IENLARGE(2), 0);
}

TEST_F(BranchDialog, PreviousWhileTheElementDialogIsOpenMovesItsStrip) {
  add_junction(5, 90.0f, 30.0f);
  add_branch(4, 5, {KIND_PIPE, KIND_BALL_VALVE}, 100.0f);
  auto snapshot = [] {
    std::vector<float> v;
    for (int j = 1; j <= LAST_ELEMENT_SLOT(); ++j) {
      v.push_back(static_cast<float>(ELEMENTS.ITYPE_EL(j)));
      for (int i = 1; i <= 11; ++i) v.push_back(ELEMENTS.EL_DATA(i, j));
      for (int i = 1; i <= 7; ++i) v.push_back(static_cast<float>(ELEMENTS.IEL_DATA(i, j)));
    }
    return v;
  };
  const std::vector<float> before = snapshot();
  // The element dialog shows the valve, element 2 of branch 4, in its strip view.
  BRANCHES.ID_CURRENT = 4;
  ELEMENTS.ID_ELEM = 2;
  CHOOSE_ELEMENT(0);
  DRAWING_TOOLS.IELEM_DET = 1;
  DRAWING_TOOLS.IDRAW_MODE = 1;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.press("&Previous");
    EXPECT_EQ(w.field(1), "3");
    EXPECT_EQ(ELEMENTS.ID_ELEM, 1);  // branch 3 has one element
    EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, KIND_PIPE);  // the element dialog's buffer follows
    EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 1);
    w.press("&Ok");
  });
  open_on(4);
  EXPECT_EQ(BRANCHES.ID_CURRENT, 3);  // the element dialog goes on with the new branch
  EXPECT_EQ(snapshot(), before);
  // The analysis opens the dialog in element details mode with the element
  // dialog shut: the edit buffer is left alone.
  DRAWING_TOOLS.IDRAW_MODE = 0;
  ELEMENT_GASH_INFO.IEL_TY_DUMMY = -99;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.press("&Next");
    EXPECT_EQ(w.field(1), "4");
    w.press("&Cancel");
  });
  open_on(3);
  EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, -99);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 1);
  EXPECT_EQ(snapshot(), before);
  DRAWING_TOOLS.IELEM_DET = 0;
}

TEST_F(BranchDialog, CalculateAsksForEachMissingDiameter) {
  NEW_SYSTEM1();
  build_pump_loop();
  BRANCHES.BRANCH_DIA(1) = 0.0f;
  BRANCHES.BRANCH_DIA(2) = 0.0f;
  DRAWING_TOOLS.IBATCH_MODE = 0;
  for (int n = 0; n < 2; ++n)
    gui_test::answer("Branch details", [](gui_test::Window& w) {
      w.set_field(3, "100");
      w.press("&Ok");
    });
  ICALCULATE();
  std::vector<std::string> c = gui_test::opened_captions();
  EXPECT_EQ(std::count(c.begin(), c.end(), "Branch details"), 2);
  EXPECT_EQ(std::count(c.begin(), c.end(), "Analysis Aborted"), 0);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 100.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 100.0f);
  gui_test::reset();  // the analysis' own windows are not this test's business
}

TEST_F(BranchDialog, RelativeWithoutADiameterStoresWhatIsShown) {
  struct Case {
    float stored_before;
    bool relative_before;
    const char* shown;
    const char* unit;
    float stored;
  } cases[] = {{0.05f, false, "0.05", "mm", 0.05f}, {-0.0005f, true, "0.0005", "[-]", -0.0005f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    BRANCHES.BRANCH_DIA(1) = 100.0f;
    BRANCHES.BRANCH_ROUGH(1) = c.stored_before;
    gui_test::answer("Branch details", [&c](gui_test::Window& w) {
      w.set_field(3, "0");
      w.click("Relative");  // no diameter: the tick goes back
      EXPECT_EQ(w.is_checked("Relative"), c.relative_before);
      EXPECT_EQ(w.field(4), c.shown);
      EXPECT_EQ(w.field(5), c.unit);
      w.press("&Ok");
    });
    open_on(1);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 0.0f);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), c.stored);
  }
}
