// Windows from descriptions: bound fields, buttons and their numbers,
// callbacks and their results, modeless windows and their control variable,
// refresh, message boxes and file dialogs, driven through the test support.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/gui.h"
#include "platform/gui_script.h"
#include "platform/text.h"
#include "test_support.h"

namespace {

using GuiWindow = GuiTest;

// A modeless window's control variable and the values it shows; globals, as
// a window left open needs.
int g_control = 0;
double g_shown = 0.0;
int g_enable = 0;
int g_presses = 0;
int count_press() {
  ++g_presses;
  return 1;
}

// Opens the "Progress" window: a value, a button and its control variable.
void open_progress(const char* label) {
  gui::Window().caption("Progress").text(label).real_field(g_shown, 8).read_only().button("Count", count_press)
      .leave_open(g_control).show();
}

void close_progress() {
  g_control = 0;
  gui::window_update(g_control);
}

}  // namespace

TEST_F(GuiWindow, ModalWindowFillsItsVariablesAndReturnsTheClosingButton) {
  Text<20> name = "Pump station";
  float length = 12.5f;
  double rough = 0.045;
  int bends = 2;
  int applied = 0;

  gui_test::answer("Pipe data", [&](gui_test::Window& w) {
    ASSERT_EQ(w.field_count(), 4);
    EXPECT_EQ(w.field(1), "Pump station");  // trailing blanks not shown
    EXPECT_EQ(w.field(2), "12.5");
    EXPECT_EQ(w.field(3), "0.045");
    EXPECT_EQ(w.field(4), "2");
    w.set_field(1, "Main line");
    w.set_field(2, "250");
    w.set_field(3, "4.5d-2");  // a d exponent reads as e
    w.set_field(4, "+7");
    w.press("&Apply");  // a callback returning 1 keeps the window open
    EXPECT_TRUE(w.is_open());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(w.field(4), "8");  // the callback changed it; the window shows it again
    w.press("Cancel");
  });

  int r = gui::Window()
              .caption("Pipe data")
              .background_btnface()
              .text("Name").tab().text_field(name, 20).control_background(gui::WHITE)
              .new_line().text("Length").tab().real_field(length, 10)
              .new_line().text("Roughness").tab().real_field(rough, 10)
              .new_line().text("Bends").tab().int_field(bends, 4)
              .new_line().centre()
              .button("&Apply", [&] { ++applied; ++bends; return 1; })
              .button("OK").default_button()
              .button("Cancel")
              .show();

  // Buttons count from 1 in building order, those with callbacks included.
  EXPECT_EQ(r, 3);
  EXPECT_EQ(name, "Main line");
  EXPECT_EQ(name.len(), 20u);
  EXPECT_FLOAT_EQ(length, 250.0f);
  EXPECT_DOUBLE_EQ(rough, 0.045);
  EXPECT_EQ(bends, 8);
}

TEST_F(GuiWindow, ACallbackResultOfZeroClosesWithItsButtonNumber) {
  int calls = 0;
  gui_test::answer("Choose", [](gui_test::Window& w) { w.press(2); });
  int r = gui::Window()
              .caption("Choose")
              .button("One")
              .button("Two", [&] { ++calls; return 0; })
              .button("Three")
              .show();
  EXPECT_EQ(r, 2);
  EXPECT_EQ(calls, 1);
}

TEST_F(GuiWindow, TheCloseBoxAsksTheCloseCallback) {
  int asked = 0;
  int refuse = 1;
  gui_test::answer("Closing", [&](gui_test::Window& w) {
    w.close();
    EXPECT_TRUE(w.is_open());  // refused once
    refuse = 0;
    w.close();
    EXPECT_FALSE(w.is_open());
  });
  int r = gui::Window()
              .caption("Closing")
              .text("Really?")
              .close_callback([&] { ++asked; return refuse; })
              .show();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(asked, 2);
}

TEST_F(GuiWindow, UnreadableNumbersLeaveTheVariableAsItWas) {
  double value = 3.0;
  int count = 4;
  gui_test::answer("Numbers", [](gui_test::Window& w) {
    w.set_field(1, "3.5.1");
    w.set_field(2, "12x");
    EXPECT_EQ(w.field(1), "3");  // shown again from the variable when editing ends
    EXPECT_EQ(w.field(2), "4");
    w.press("OK");
  });
  gui::Window().caption("Numbers").real_field(value, 8).int_field(count, 4).button("OK").show();
  EXPECT_EQ(value, 3.0);
  EXPECT_EQ(count, 4);
}

TEST_F(GuiWindow, EveryByteOfATextSurvivesAField) {
  Text<8> t;
  t(1) = static_cast<char>(0xE9);
  t(2) = 'a';
  t(3) = static_cast<char>(0xFF);
  std::string typed;
  typed += static_cast<char>(0xB0);
  typed += "C";
  typed += static_cast<char>(0xE4);
  gui_test::answer("Bytes", [&](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), std::string(t.trimmed()));
    w.set_field(1, typed);
    w.press(1);
  });
  gui::Window().caption("Bytes").text_field(t, 8).button("OK").show();
  EXPECT_EQ(t.trim(), typed);
}

TEST_F(GuiWindow, AModelessWindowClosesThroughItsControlVariable) {
  g_control = 0;
  g_shown = 1.5;
  int r = gui::Window().caption("Monitor").text("Value").real_field(g_shown, 8).read_only().leave_open(g_control).show();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g_control, -1);  // open
  auto open = gui_test::open_windows("Monitor");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].field(1), "1.5");

  g_shown = 2.25;
  gui::window_update(g_shown);
  EXPECT_EQ(open[0].field(1), "2.25");

  g_control = 0;
  gui::window_update(g_control);
  EXPECT_FALSE(open[0].is_open());
  EXPECT_TRUE(gui_test::open_windows("Monitor").empty());
  // Refreshes of variables no open window shows are harmless.
  gui::window_update(g_control);
  gui::window_update(g_shown);
}

TEST_F(GuiWindow, AModelessWindowOpenedAgainShowsItsValuesAndWorksAsWhenNew) {
  // The analysis opens the same modeless window again and again; opened a
  // second time it shows the values of now, its button and its control
  // variable work, and it looks as a window built afresh.
  g_control = 0;
  g_presses = 0;
  g_shown = 1.5;
  open_progress("Value");
  gui_test::open_windows("Progress").at(0).press("Count");
  close_progress();

  g_shown = 2.25;  // changed while closed
  open_progress("Value");
  EXPECT_EQ(g_control, -1);
  auto again = gui_test::open_windows("Progress");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].field(1), "2.25");
  again[0].press("Count");
  EXPECT_EQ(g_presses, 2);
  g_shown = 3.0;
  gui::window_update(g_shown);
  EXPECT_EQ(again[0].field(1), "3");
  const gui_test::Image shown_again = again[0].grab();
  close_progress();
  EXPECT_FALSE(again[0].is_open());
  EXPECT_TRUE(gui_test::open_windows("Progress").empty());

  gui_test::reset();  // nothing kept: built afresh
  open_progress("Value");
  const gui_test::Image fresh = gui_test::open_windows("Progress").at(0).grab();
  EXPECT_EQ(fresh.width, shown_again.width);
  EXPECT_EQ(fresh.height, shown_again.height);
  EXPECT_EQ(fresh.pixels, shown_again.pixels);
  close_progress();

  // Another text is another window.
  open_progress("Other value");
  EXPECT_EQ(gui_test::open_windows("Progress").at(0).texts(), std::vector<std::string>{"Other value"});
  close_progress();
}

TEST_F(GuiWindow, AWindowOpenedAgainCallsTheCallbackItWasGivenNow) {
  // Callbacks that are not plain functions cannot be told apart: the window
  // opened again with another one must call that one.
  g_control = 0;
  int first = 0, second = 0;
  auto open_with = [](int& counter) {
    gui::Window().caption("Counter").button("Add", [&counter] { ++counter; return 1; }).leave_open(g_control).show();
  };
  open_with(first);
  gui_test::open_windows("Counter").at(0).press("Add");
  close_progress();
  open_with(second);
  gui_test::open_windows("Counter").at(0).press("Add");
  close_progress();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(GuiWindow, UpdateRefreshesAnotherOpenWindow) {
  g_control = 0;
  g_shown = 10.0;
  gui::Window().caption("Monitor").real_field(g_shown, 8).read_only().leave_open(g_control).show();

  gui_test::answer("Edit", [](gui_test::Window& w) {
    w.press("Double");
    EXPECT_EQ(gui_test::open_windows("Monitor").at(0).field(1), "20");
    w.press("OK");
  });
  gui::Window()
      .caption("Edit")
      .button("Double", [] { g_shown *= 2; gui::window_update(g_shown); return 1; })
      .button("OK")
      .show();

  g_control = 0;
  gui::window_update(g_control);
}

TEST_F(GuiWindow, GreyedControlsFollowTheirEnableVariable) {
  g_enable = 0;
  int pressed = 0;
  gui_test::answer("Grey", [&](gui_test::Window& w) {
    EXPECT_FALSE(w.button_enabled("Next"));
    w.press("Allow");
    EXPECT_TRUE(w.button_enabled("Next"));
    w.press("Next");
    EXPECT_EQ(pressed, 1);
    w.press("Done");
  });
  gui::Window()
      .caption("Grey")
      .button("Allow", [] { g_enable = 1; gui::window_update(g_enable); return 1; })
      .button("Next", [&] { ++pressed; return 1; }).enabled_by(g_enable)
      .button("Done")
      .show();
}

TEST_F(GuiWindow, RadioButtonsOfAGroupExcludeEachOther) {
  int built = 1, user = 0, kv = 1, kq = 0, check = 0, changes = 0;
  gui_test::answer("Valve", [&](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Built-in"));
    w.click("User");
    EXPECT_FALSE(w.is_checked("Built-in"));
    w.click("Check valve");
    w.press("OK");
  });
  gui::Window()
      .caption("Valve")
      .begin_radio_group()
      .radio_button("Built-in", built).radio_button("User", user).callback([&] { ++changes; return 1; })
      .new_line()
      .begin_radio_group()
      .radio_button("Kvelocity", kv).radio_button("Kflow", kq)
      .new_line()
      .check_box("Check valve", check)
      .new_line().button("OK")
      .show();
  EXPECT_EQ(built, 0);
  EXPECT_EQ(user, 1);
  EXPECT_EQ(kv, 1);  // the other group is untouched
  EXPECT_EQ(kq, 0);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(GuiWindow, NestedModalWindowsReturnInTurn) {
  int inner = -1;
  gui_test::answer("Outer", [&](gui_test::Window& w) {
    w.press("Open inner");
    EXPECT_EQ(inner, 2);
    EXPECT_TRUE(w.is_open());
    w.press("Close");
  });
  gui_test::answer("Inner", [](gui_test::Window& w) { w.press("No"); });
  int r = gui::Window()
              .caption("Outer")
              .button("Open inner", [&] { inner = gui::message_box("Inner", "Save?", {"Yes", "No"}); return 1; })
              .button("Close")
              .show();
  EXPECT_EQ(r, 2);
  EXPECT_EQ(gui_test::opened_captions(), (std::vector<std::string>{"Outer", "Inner"}));
}

TEST(GuiUnanswered, AModalWindowWithoutAnswerClosesAndIsReported) {
  gui_test::reset();
  testing::internal::CaptureStderr();
  int r = gui::Window().caption("Nobody").button("OK").show();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r, 0);
  ASSERT_EQ(gui_test::problems().size(), 1u);
  EXPECT_NE(gui_test::problems()[0].find("Nobody"), std::string::npos);
  EXPECT_EQ(said, "gui: no answer for window \"Nobody\"\n");
}

// A run without a user (velmor-analyse) closes every box at once; a box
// with a default button is no problem to report, one without still is.
TEST(GuiUnanswered, QuietClosingPassesOverBoxesThatHaveADefault) {
  gui_test::reset();
  gui_test::close_boxes_quietly(true);
  testing::internal::CaptureStderr();
  EXPECT_EQ(gui::Window().caption("Has default").button("OK").default_button().button("Cancel").show(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(gui_test::problems().empty());
  testing::internal::CaptureStderr();
  EXPECT_EQ(gui::Window().caption("No default").button("Yes").button("No").show(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "gui: no answer for window \"No default\"\n");
  ASSERT_EQ(gui_test::problems().size(), 1u);
  EXPECT_NE(gui_test::problems()[0].find("No default"), std::string::npos);
  gui_test::reset();  // the switch goes off with the rest
  testing::internal::CaptureStderr();
  EXPECT_EQ(gui::Window().caption("Has default").button("OK").default_button().show(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "gui: no answer for window \"Has default\"\n");
  EXPECT_EQ(gui_test::problems().size(), 1u);
  gui_test::reset();
}

// Boxes that only show a value take no focus: the window opens in its first
// box that takes input (a greyed one passed too), its value selected so that
// what is typed at once replaces it, and Tab goes round the typable ones only.
TEST(GuiFocus, OpensInTheFirstInputBoxAndTabPassesReadOnlyOnes) {
  gui_test::reset();
  int shown = 7, greyed_on = 0;
  double a = 1.0, b = 2.0, c = 3.0;
  std::vector<int> seen;
  int first = -1;
  gui_test::answer("Focus", [&](gui_test::Window& w) {
    first = w.focused_field();
    w.key("5");  // typed at once: replaces the value shown
    for (int k = 0; k < 8; ++k) {
      w.key("Tab");
      seen.push_back(w.focused_field());
    }
    w.press("OK");
  });
  gui::Window()
      .caption("Focus")
      .int_field(shown, 4).read_only()
      .new_line().real_field(a, 8).enabled_by(greyed_on)
      .new_line().real_field(b, 8)
      .new_line().int_field(shown, 4).read_only()
      .new_line().real_field(c, 8)
      .new_line().button("OK").default_button()
      .show();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(b, 5.0);
  for (int n : seen) EXPECT_TRUE(n == 0 || n == 3 || n == 5) << n;
  EXPECT_NE(std::find(seen.begin(), seen.end(), 5), seen.end());
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(GuiChain, StopsAtTheFirstZero) {
  std::string ran;
  auto c = gui::chain({[&] { ran += "a"; return 1; }, [&] { ran += "b"; return 0; }, [&] { ran += "c"; return 1; }});
  EXPECT_EQ(c(), 0);
  EXPECT_EQ(ran, "ab");
  auto all = gui::chain({[&] { return 1; }, {}, [&] { return 2; }});
  EXPECT_EQ(all(), 2);
}

TEST(GuiColour, ComponentsPackRedFirst) {
  // r + 256 g + 65536 b
  EXPECT_EQ(gui::RGB(0, 0, 255), 0xFF0000);
  EXPECT_EQ(gui::RGB(255, 0, 0), 0x0000FF);
  EXPECT_EQ(gui::RGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
}

TEST_F(GuiWindow, MessageBoxReturnsTheButtonPressed) {
  gui_test::answer("Exit Velmor", [](gui_test::Window& w) {
    EXPECT_EQ(w.button_count(), 3);
    w.press("&No");
  });
  EXPECT_EQ(gui::message_box("Exit Velmor", "Do you want to save changes?", {"&Yes", "&No", "&Cancel"}), 2);
  gui_test::answer("Analysis aborted", [](gui_test::Window& w) { w.press("OK"); });
  EXPECT_EQ(gui::message_box("Analysis aborted", "Error in flow solution\nCheck the elements"), 1);
}

TEST_F(GuiWindow, FileDialogsGiveThePathOrBlanks) {
  Text<40> file = "old.vlm";
  gui_test::answer_file_dialog("Open File", "/nets/plant.vlm");
  EXPECT_TRUE(gui::open_file_dialog("Open File", file, {{"Velmor files", "*.vlm"}}));
  EXPECT_EQ(file, "/nets/plant.vlm");

  gui_test::answer_file_dialog("Save file", "");  // cancelled
  EXPECT_FALSE(gui::save_file_dialog("Save file", file, {{"Velmor files", "*.vlm"}}));
  EXPECT_TRUE(file.blank());

  // A path that does not fit is refused, not cut to another file's name.
  Text<10> small;
  gui_test::answer_file_dialog("Save file", "/a/long/path/name.vlm");
  gui_test::answer("File name too long", [](gui_test::Window& w) { w.press("OK"); });
  EXPECT_FALSE(gui::save_file_dialog("Save file", small, {{"Velmor files", "*.vlm"}}));
  EXPECT_TRUE(small.blank());
}

TEST_F(GuiWindow, CallbackReasonNamesWhatCalled) {
  std::string reason;
  gui_test::answer("Reason", [](gui_test::Window& w) { w.press("Go"); });
  gui::Window()
      .caption("Reason")
      .button("Go", [&] { reason = gui::clearwin_string("callback_reason"); return 0; })
      .show();
  EXPECT_EQ(reason, "PUSH");
}

TEST_F(GuiWindow, WithoutWindowsEveryWindowClosesAtOnceAndTheNextOneIsBuilt) {
  // The fuzz runs build no window: a modal one returns 0 (as closed by its
  // close box), a modeless one counts as closed, and nothing is noted.
  gui_test::set_windowless(true);
  int on = 1, radio = 0, control = -7;
  double value = 1.0;
  EXPECT_EQ(gui::Window().caption("Tools").picture_radio("a", "b", "c", radio).text("x").show(), 0);
  EXPECT_EQ(gui::Window().caption("Monitor").real_field(value, 8).leave_open(control).show(), 0);
  EXPECT_EQ(control, 0);
  EXPECT_EQ(gui::message_box("Exit Velmor", "Save?", {"&Yes", "&No"}), 0);
  gui_test::set_windowless(false);
  EXPECT_TRUE(gui_test::problems().empty());
  // Windows are built again, each with its own items.
  gui_test::answer("Switch", [](gui_test::Window& w) {
    EXPECT_EQ(w.texts(), std::vector<std::string>{"Pumps on"});
    w.press("OK");
  });
  EXPECT_EQ(gui::Window().caption("Switch").text("Pumps on").check_box("All", on).button("OK").show(), 1);
}
