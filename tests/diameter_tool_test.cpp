// Branch > Diameter: the right click's dialog "Branch Diameter/roughness"
// chooses the pair, each left click on a branch applies it. Fields: 1
// diameter, 2 roughness, 3 its unit; list 1 the pairs in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "branch_dialog_test_support.h"
#include "editor/editor_state.h"

namespace {

// The tests queue their answers under this caption and dialogs_opened counts by it, so it has to
// match the dialog's title exactly.
constexpr const char* DIAMETER = "Branch Diameter/roughness";

// Junctions 1..4 along y = 10; branches 1-2, 2-3, 3-4 of 100 mm pipe.
class DiameterTool : public BranchDialogTest {
 protected:
  void SetUp() override {
    BranchDialogTest::SetUp();
    build();
  }
  // Kept apart from SetUp because a test that empties the network with NEW_SYSTEM1 has to draw the
  // same branches again.
  static void build() {
    for (int j = 1; j <= 4; ++j) add_junction(j, 10.0f + 25.0f * (j - 1), 10.0f);
    for (int b = 1; b <= 3; ++b) add_branch(b, b + 1, {KIND_PIPE}, 100.0f);
  }
  // Switches the tool on only when it is off, so a row of clicks stays in one mode and the first
  // click after CLEAR_MODES enters it again. The default y of 10.5 lies half a millimetre off the
  // branches, a near hit and not an exact one.
  static void click(bool right, int b, float y = 10.5f) {
    if (DRAWING_TOOLS.IBRAN_DIA == 0) {
      DRAWING_TOOLS.IBRAN_DIA = 1;
      BRANCH_DIA_MODE();
    }
    using M = gui_test::Mouse;
    // x is the middle of branch b, at two pixels per millimetre, and pixel rows count down from
    // the top: branch 2 at y 10.5 gives 47.5 mm, so px 95, and py 99 - 21 = 78.
    const int px = static_cast<int>((22.5f + 25.0f * (b - 1)) * 2.0f), py = 99 - static_cast<int>(y * 2.0f);
    gui_test::mouse(1, right ? M::RIGHT_DOWN : M::LEFT_DOWN, px, py);
    gui_test::mouse(1, right ? M::RIGHT_UP : M::LEFT_UP, px, py);
  }
  static void left(int b, float y = 10.5f) { click(false, b, y); }
  // Clicks 30 mm above the branches, since the right click needs no branch under it to open the
  // dialog.
  static void right() { click(true, 2, 40.0f); }
  // A right click that confirms DIA and ROUGH (mm, absolute) with "&Ok".
  static void choose(const char* dia, const char* rough) {
    // The answer is queued before the click because the dialog opens, and is answered, while the
    // click is being handled.
    gui_test::answer(DIAMETER, [dia, rough](gui_test::Window& w) {
      w.set_field(1, dia);
      w.set_field(2, rough);
      w.press("&Ok");
    });
    right();
  }
  // Counts over the whole test so far, not since the last click.
  static long dialogs_opened() {
    std::vector<std::string> c = gui_test::opened_captions();
    return std::count(c.begin(), c.end(), DIAMETER);
  }
};

}  // namespace

TEST_F(DiameterTool, BeforeAnyOkALeftClickAsksForThePairAndLeavesTheBranch) {
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "0");
    EXPECT_EQ(w.field(2), "0");
    EXPECT_EQ(w.field(3), "mm");
    w.press("&Cancel");
  });
  // A roughness other than 0 makes it visible if the unset pair, shown as 0 and 0, were applied by
  // mistake.
  BRANCHES.BRANCH_ROUGH(2) = 0.045f;
  NO_CHANGES();
  left(2);
  EXPECT_EQ(dialogs_opened(), 1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 100.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), 0.045f);
  EXPECT_FALSE(WAS_CHANGED());
  // Ok in that dialog chooses the pair; only the next click applies it.
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    w.set_field(1, "80");
    w.press("&Ok");
  });
  left(2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 100.0f);
  left(2);
  EXPECT_EQ(dialogs_opened(), 2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 80.0f);
  // The roughness box was left alone, so its 0 belongs to the chosen pair and replaces the 0.045.
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), 0.0f);
}

TEST_F(DiameterTool, EachLeftClickGivesTheChosenPairAndCountsOne) {
  NO_CHANGES();
  choose("150", "0.05");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);  // Ok counts one
  EXPECT_FLOAT_EQ(COORDINATE_VALUE.DIA_NEW, 150.0f);
  EXPECT_FLOAT_EQ(COORDINATE_VALUE.ROUGH_NEW, 0.05f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 100.0f);  // the dialog changes no branch
  for (int b : {2, 3}) {
    // Count and results flag are set afresh for each branch, so the 1 and the 0 expected below
    // come from this click alone.
    NO_CHANGES();
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    left(b);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(b), 150.0f) << b;
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(b), 0.05f) << b;
    EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1) << b;
    EXPECT_EQ(PFDAT.ICAL, 0) << b;
  }
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 100.0f);
  EXPECT_EQ(dialogs_opened(), 1);
}

// The sign carries the kind of roughness: positive is absolute in mm, negative is relative to the
// diameter. The dialog shows the value without its sign and ticks the box instead.
TEST_F(DiameterTool, ARelativeRoughnessIsStoredNegativeAndShownTickedAgain) {
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    w.set_field(1, "150");
    w.set_field(2, "0.05");
    w.click("Relative");
    EXPECT_EQ(w.field(2), "0.000333333");  // 0.05 / 150, to 9 decimals
    EXPECT_EQ(w.field(3), "[-]");
    w.press("&Ok");
  });
  right();
  left(1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), -0.000333333f);
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "150");
    EXPECT_EQ(w.field(2), "0.000333333");
    EXPECT_TRUE(w.is_checked("Relative"));
    EXPECT_EQ(w.field(3), "[-]");
    w.press("&Cancel");
  });
  right();
}

TEST_F(DiameterTool, ALineOfThePairsInUsePutsItsPairIntoTheBoxes) {
  // Three different pairs result: 100 with 0.045, 100 with 0, and 50 with a relative 0.001.
  BRANCHES.BRANCH_DIA(3) = 50.0f;
  BRANCHES.BRANCH_ROUGH(3) = -0.001f;
  BRANCHES.BRANCH_ROUGH(1) = 0.045f;
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    const std::vector<std::string> rows = w.list_rows(1);
    // An ASSERT, since rows[0] must exist below; on failure it leaves only this lambda, not the
    // test.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "  50.000 0.001000000 Rel");
    // Rows are chosen counting from 1, so this is rows[0].
    w.choose(1, 1);
    EXPECT_EQ(w.field(1), "50");
    EXPECT_EQ(w.field(2), "0.001");
    EXPECT_TRUE(w.is_checked("Relative"));
    EXPECT_EQ(w.field(3), "[-]");
    w.press("&Ok");
  });
  right();
  left(2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 50.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), -0.001f);
}

TEST_F(DiameterTool, CancelKeepsTheOldPairAlsoAfterALibraryPick) {
  const std::string dir = test_folder();
  // The inner diameter follows from outer diameter and wall: 60.3 - 2 x 3.91 = 52.48, the value
  // expected in box 1.
  write_whole_file(dir + "/a.PLB", "A\n'2 in' SCH40 60.3 3.91 0.045 DN50\n");
  NETWORKT.LIB_LOC = dir;
  NETWORKI.ILEN_LIB = static_cast<int>(dir.size());
  choose("150", "0.05");
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    w.set_field(1, "80");
    w.press("&Cancel");
  });
  right();
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    w.press("&Library");
    EXPECT_EQ(w.field(1), "52.48");
    EXPECT_EQ(w.field(2), "0.045");
    w.press("&Cancel");
  });
  // The library window opens from inside the tool's dialog, so its answer too must be waiting
  // before the right click.
  gui_test::answer("Pipe Section Information Library", [](gui_test::Window& w) { w.press("&OK"); });
  right();
  EXPECT_FLOAT_EQ(COORDINATE_VALUE.DIA_NEW, 150.0f);
  left(1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 150.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), 0.05f);
  // The library's pipe with the tool's own Ok.
  gui_test::answer(DIAMETER, [](gui_test::Window& w) {
    // Ticked first to show that a library pick, whose roughness is absolute, takes the tick away;
    // otherwise 0.045 would be stored negative.
    w.click("Relative");
    w.press("&Library");
    EXPECT_FALSE(w.is_checked("Relative"));
    w.press("&Ok");
  });
  gui_test::answer("Pipe Section Information Library", [](gui_test::Window& w) { w.press("&OK"); });
  right();
  left(2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 52.48f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(2), 0.045f);
}

TEST_F(DiameterTool, NothingChangesBesideEveryBranchOrOnAHiddenOne) {
  choose("150", "0.05");
  // A negative start junction marks the branch as hidden; the junction number itself stays 2.
  BRANCHES.ISTART(2) = -2;
  DRAWING_TOOLS.GHOST_BRANCH = 1;  // hidden branches drawn as ghosts
  NO_CHANGES();
  left(2);
  left(1, 40.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(2), 100.0f);
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_EQ(dialogs_opened(), 1);
}

TEST_F(DiameterTool, ThePairOutlivesTheModeAndFileNew) {
  choose("150", "0.05");
  CLEAR_MODES();
  NEW_SYSTEM1();
  // The network is empty after NEW_SYSTEM1, while the pair lives in COORDINATE_VALUE and not in
  // the network, so it needs no new choice.
  build();
  left(3);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(3), 150.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(3), 0.05f);
  EXPECT_EQ(dialogs_opened(), 1);
}

TEST_F(DiameterTool, RelativeWithoutADiameterStoresWhatIsShown) {
  // With no diameter there is nothing to convert with: the tick is taken
  // back, and Ok stores the box as shown, then every click applies that.
  struct Case {
    const char* rough;
    bool relative_before;
    const char* shown;
    const char* unit;
    float stored;
  } cases[] = {{"0.05", false, "0.05", "mm", 0.05f}, {"0.0005", true, "0.0005", "[-]", -0.0005f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rough);
    gui_test::answer(DIAMETER, [&c](gui_test::Window& w) {
      w.set_field(1, "0");
      w.set_field(2, c.rough);
      if (c.relative_before) {
        // Ticking needs a diameter, so 100 is lent for the moment. The conversion turns 0.0005
        // into 0.000005, which is why the roughness is typed again once the diameter is back at 0.
        w.set_field(1, "100");
        w.click("Relative");  // 0.0005 mm / 100 mm
        w.set_field(1, "0");
        w.set_field(2, c.rough);
      }
      w.click("Relative");
      EXPECT_EQ(w.is_checked("Relative"), c.relative_before);
      EXPECT_EQ(w.field(2), c.shown);
      EXPECT_EQ(w.field(3), c.unit);
      w.press("&Ok");
    });
    right();
    // A chosen diameter of 0 is applied like any other; it does not count as no pair chosen, which
    // would open the dialog again.
    left(1);
    left(3);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 0.0f);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), c.stored);
    EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(3), c.stored);
  }
}
