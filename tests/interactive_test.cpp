// Interactive mode: the period dialog, the one-second timer and the guards
// that keep it from calculating while the program is busy or a menu is
// pulled down.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui.h"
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
      RESULTS_TAKEN();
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

TEST_F(Interactive, AMenuPulledDownStaysOpenAcrossTheTicks) {
  // A network that calculates (the pump loop), interactive at 1 s, and a
  // window with a menu bar and the one-second timer, as the main window.
  build_pump_loop();
  FILE_TO_OPEN.STORE_FILE = test_folder() + "/loop.vlm";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  int calculations = 0;
  gui_test::answer("Network", [&](gui_test::Window& w) {
    // Ticks with the menu closed calculate.
    PFDAT.ICAL = 0;
    w.fire_timer();
    EXPECT_EQ(PFDAT.ICAL, 1);
    w.open_menu({"&File"});
    ASSERT_TRUE(w.menu_shown({"&File"}));
    ASSERT_TRUE(gui::menu_open());
    for (int tick = 1; tick <= 5; ++tick) {
      SCOPED_TRACE(tick);
      PFDAT.ICAL = 0;
      w.fire_timer();
      gui::yield_program_control();
      EXPECT_TRUE(w.menu_shown({"&File"}));
      if (PFDAT.ICAL == 1) ++calculations;
    }
    // The menu closed, the next tick calculates again.
    w.key("Esc");
    gui::yield_program_control();
    EXPECT_FALSE(gui::menu_open());
    PFDAT.ICAL = 0;
    w.fire_timer();
    EXPECT_EQ(PFDAT.ICAL, 1);
    w.close();
  });
  gui::Window()
      .caption("Network")
      .menu_item({"&File", "&Open"}, [] { return 1; })
      .menu_item({"&File", "E&xit"}, [] { return 1; })
      .timer(1.0, UPDATE_TIME)
      .text("drawing")
      .show();
  EXPECT_EQ(calculations, 0);  // each tick waited for the menu
  gui_test::reset();            // the calculation windows
}

TEST_F(Interactive, ADialogsPopUpListStaysOpenAcrossTheTicks) {
  // The pump loop at 1 s, and a file dialog's kind of window over the main
  // one: its "Files of type" drop-down and its name field, whose completer
  // lists the names that match what is typed. The main window's timer ticks
  // while the dialog's own loop runs.
  build_pump_loop();
  FILE_TO_OPEN.STORE_FILE = test_folder() + "/loop.vlm";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 1;
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  const struct {
    const char* what;
    void (*open)(gui_test::Window&);
    bool (*shown)(const gui_test::Window&);
  } rows[] = {
      {"a drop-down's list", [](gui_test::Window& d) { d.open_list(1); },
       [](const gui_test::Window& d) { return d.list_shown(1); }},
      {"a completer's list", [](gui_test::Window& d) { d.show_completions(1, {"loop.vlm", "loop.VM1"}); },
       [](const gui_test::Window& d) { return d.completions_shown(1); }},
  };
  Text<40> kinds[2] = {"Network files (*.vlm)", "All files (*.*)"};
  int nkinds = 2;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    int calculations = 0;
    gui_test::answer("Network", [&](gui_test::Window& main) {
      gui_test::answer("Save file", [&](gui_test::Window& d) {
        row.open(d);
        ASSERT_TRUE(row.shown(d));
        ASSERT_TRUE(gui::popup_open());
        for (int tick = 1; tick <= 5; ++tick) {
          SCOPED_TRACE(tick);
          PFDAT.ICAL = 0;
          main.fire_timer();
          gui::yield_program_control();
          EXPECT_TRUE(row.shown(d));
          if (PFDAT.ICAL == 1) ++calculations;
        }
        // The list closed, the next tick calculates again.
        d.key("Esc");
        gui::yield_program_control();
        EXPECT_FALSE(gui::popup_open());
        PFDAT.ICAL = 0;
        main.fire_timer();
        EXPECT_EQ(PFDAT.ICAL, 1);
        d.press("&Cancel");
      });
      Text<80> name = "loop";
      int kind = 1;
      gui::Window()
          .caption("Save file")
          .text_field(name, 30)
          .drop_down(gui::TextList(kinds, 2), nkinds, kind, 24, 2)
          .button("&Cancel")
          .show();
      main.close();
    });
    gui::Window().caption("Network").timer(1.0, UPDATE_TIME).text("drawing").show();
    EXPECT_EQ(calculations, 0);  // each tick waited for the list
    gui_test::reset();           // the calculation windows
  }
}
