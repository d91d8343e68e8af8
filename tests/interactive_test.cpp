// Interactive mode: the period dialog, the one-second timer and the guards
// that keep it from calculating while the program is busy.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "tests/test_support.h"

namespace {

class Interactive : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();  // an empty network: every Calculate stops at once
    FILE_TO_OPEN.STORE_FILE = test_folder() + "/net.vlm";  // its log goes here
    DO_UPDATE();
  }

  // Ticks the timer N times; returns the ticks on which a calculation ran,
  // seen as the results being marked out of date.
  static std::vector<int> ticks_calculating(int n) {
    std::vector<int> calc;
    for (int t = 1; t <= n; ++t) {
      PFDAT.ICAL = 1;
      EXPECT_EQ(UPDATE_TIME(), 2);
      if (PFDAT.ICAL == 0) calc.push_back(t);
    }
    return calc;
  }

  static void answer_period(const char* typed, const char* button) {
    gui_test::answer("Interaction period", [typed, button](gui_test::Window& w) {
      w.set_field(1, typed);
      w.press(button);
    });
  }
};

}  // namespace

TEST_F(Interactive, FirstTickCalculatesThenEveryPeriod) {
  gui_test::answer("Interaction period", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "60");  // the empty network's period
    w.set_field(1, "5");
    w.press("OK");
  });
  EXPECT_EQ(INTERACTIVE_TOGGLE(), 1);
  EXPECT_EQ(DRAWING_TOOLS.INTERACTIVE_MODE, 1);
  EXPECT_EQ(DRAWING_TOOLS.PERIOD_INTERACTIVE, 5);
  EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, -1);
  // Counter -1 -> 0 on tick 1, then back to 0 every fifth tick.
  EXPECT_EQ(ticks_calculating(11), (std::vector<int>{1, 6, 11}));

  // Chosen again: off at once, no dialog, no more calculations.
  EXPECT_EQ(INTERACTIVE_TOGGLE(), 1);
  EXPECT_EQ(DRAWING_TOOLS.INTERACTIVE_MODE, 0);
  EXPECT_TRUE(ticks_calculating(6).empty());
}

TEST_F(Interactive, PeriodBelowOneBecomesOne) {
  for (const char* typed : {"0", "-3"}) {
    SCOPED_TRACE(typed);
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    answer_period(typed, "OK");
    INTERACTIVE_TOGGLE();
    EXPECT_EQ(DRAWING_TOOLS.PERIOD_INTERACTIVE, 1);
    EXPECT_EQ(ticks_calculating(3), (std::vector<int>{1, 2, 3}));
  }
}

TEST_F(Interactive, CancelLeavesItOffAndThePeriodAsItWas) {
  DRAWING_TOOLS.INT_COUNTDOWN = 3;
  answer_period("7", "Cancel");
  EXPECT_EQ(INTERACTIVE_TOGGLE(), 1);
  EXPECT_EQ(DRAWING_TOOLS.INTERACTIVE_MODE, 0);
  EXPECT_EQ(DRAWING_TOOLS.PERIOD_INTERACTIVE, 60);
  EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, -1);  // reset with either button
  EXPECT_TRUE(ticks_calculating(2).empty());
}

TEST_F(Interactive, TicksAreDroppedWhileBusy) {
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  // The gate closed (a viewer open, a report printing): no tick calculates or counts.
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  NO_UPDATE();
  EXPECT_TRUE(ticks_calculating(3).empty());
  EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, 0);
  DO_UPDATE();
  // A calculation running: the timer keeps out of it.
  DRAWING_TOOLS.IN_CALCULATE = 1;
  EXPECT_TRUE(ticks_calculating(3).empty());
  EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, 0);
  DRAWING_TOOLS.IN_CALCULATE = 0;
  EXPECT_EQ(ticks_calculating(2), (std::vector<int>{1, 2}));
}

TEST_F(Interactive, NewNetworkSwitchesItOff) {
  answer_period("5", "OK");
  INTERACTIVE_TOGGLE();
  NEW_SYSTEM1();
  EXPECT_EQ(DRAWING_TOOLS.INTERACTIVE_MODE, 0);
  EXPECT_EQ(DRAWING_TOOLS.PERIOD_INTERACTIVE, 60);
}

TEST(Guards, ClickGuardAndBusyGate) {
  SET_NOMORE();
  EXPECT_EQ(ITEST_MORE(), 1);
  SET_MORE();
  EXPECT_EQ(ITEST_MORE(), 0);
  NO_UPDATE();
  EXPECT_EQ(NOUPDATE.INONE, 0);
  DO_UPDATE();
  EXPECT_EQ(NOUPDATE.INONE, 1);
}
