// Windows that go while something of theirs is still about: timers and wheel
// hooks of closed windows, callbacks that close their own window when the
// layer alone holds it (as when a user clicks), run-time menu items of a
// closing window or removed by their own callback, windows closed from a
// nested modal window, and a closed window's region drawn again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace {

using GuiLifetime = GuiTest;

// Control variables of the modeless windows (globals, as a window left open needs).
int g_control = 0;
int g_other = 0;

// Lets the message loop run for a while, as the program's own loop does
// between its steps, so that timers tick.
void run_events(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    gui::yield_program_control();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs the message loop until done() holds, for five seconds at most.
void run_events_until(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < end) run_events(1);
}

void close_modeless(int& control) {
  control = 0;
  gui::window_update(control);
}

}  // namespace

TEST_F(GuiLifetime, AClosedWindowsTimerTicksNoMore) {
  int ticks = 0;
  gui::Window().caption("Ticking").text("busy").timer(0.001, [&] { ++ticks; return 1; }).leave_open(g_control).show();
  run_events_until([&] { return ticks > 0; });
  EXPECT_GT(ticks, 0);  // it ticks while open
  // Closed outside any message loop, its widgets wait for the next loop to go.
  close_modeless(g_control);
  int at_close = ticks;
  run_events(40);
  EXPECT_EQ(ticks, at_close);
}

TEST_F(GuiLifetime, ATimerThatClosesItsOwnWindowTicksOnce) {
  for (bool by_result : {true, false}) {
    SCOPED_TRACE(by_result ? "closed by its result" : "closed through the control variable");
    int ticks = 0;
    gui::Window()
        .caption("Once")
        .text("starting")
        .timer(0.001,
               [&] {
                 ++ticks;
                 if (by_result) return 0;
                 close_modeless(g_control);
                 return 1;
               })
        .leave_open(g_control)
        .show();
    run_events_until([] { return g_control == 0; });
    run_events(20);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(g_control, 0);
    EXPECT_TRUE(gui_test::open_windows("Once").empty());
  }
}

TEST_F(GuiLifetime, AClosedWindowsWheelHookHearsNoMore) {
  int turns = 0;
  gui::Window().caption("Hooked").text("view").message_hook(522, [&] { ++turns; return 1; }).leave_open(g_control).show();
  gui::Window().caption("Other").text("list").leave_open(g_other).show();
  run_events(5);  // both have shown
  gui_test::open_windows("Hooked").at(0).wheel(120);
  EXPECT_EQ(turns, 1);
  close_modeless(g_control);
  // Its hook waits for the next message loop to go; wheels elsewhere must not reach it.
  gui_test::open_windows("Other").at(0).wheel(120);
  EXPECT_EQ(turns, 1);
  close_modeless(g_other);
}

namespace {

// The test's only handle on the window under test. The callbacks let go of
// it first, so that from then on the layer alone holds the window, as it
// does when a user works a control.
std::optional<gui_test::Window> g_held;
int g_calls = 0;
int g_value = 0, g_spun = 0, g_tool = 0;

enum class Closing { BY_RESULT, BY_CONTROL, FROM_NESTED_BOX };
Closing g_closing = Closing::BY_RESULT;

int closing_callback() {
  ++g_calls;
  g_held.reset();
  switch (g_closing) {
    case Closing::BY_RESULT: return 0;
    case Closing::BY_CONTROL: close_modeless(g_control); return 1;
    case Closing::FROM_NESTED_BOX:
      // The window goes while the box's own message loop runs.
      if (gui::message_box("Really?", "Close the window?", {"Yes", "No"}) == 1) close_modeless(g_control);
      return 1;
  }
  return 1;
}

void open_closing_window() {
  g_value = g_spun = g_tool = 0;
  gui::Window()
      .caption("Closing")
      .menu_item({"&File", "&Close"}, closing_callback)
      .toolbar_button("Stop", "STOP", "STOPD", "STOPG", &g_tool, closing_callback)
      .text("Value").int_field(g_value, 6).callback(closing_callback)
      .new_line()
      .text("Steps").int_field(g_spun, 6).spin(1.0, 0.0, 10.0).callback(closing_callback)
      .leave_open(g_control)
      .show();
}

}  // namespace

TEST_F(GuiLifetime, ACallbackThatClosesItsOwnWindowLeavesNothingBehind) {
  struct Case {
    const char* control;
    std::function<void(gui_test::Window&)> work;
  };
  const std::vector<Case> cases = {
      {"field", [](gui_test::Window& w) { w.set_field(1, "5"); }},
      {"spin arrows", [](gui_test::Window& w) { w.spin(2, 1); }},
      {"menu item", [](gui_test::Window& w) { w.press_menu({"&File", "&Close"}); }},
      {"toolbar button", [](gui_test::Window& w) { w.press_tool("Stop"); }},
  };
  for (Closing closing : {Closing::BY_RESULT, Closing::BY_CONTROL, Closing::FROM_NESTED_BOX}) {
    for (const Case& c : cases) {
      const char* how[] = {"by its result", "through the control variable", "from a nested box"};
      SCOPED_TRACE(std::string(c.control) + ", closing " + how[static_cast<int>(closing)]);
      g_closing = closing;
      g_calls = 0;
      if (closing == Closing::FROM_NESTED_BOX) gui_test::answer("Really?", [](gui_test::Window& w) { w.press("Yes"); });
      open_closing_window();
      g_held = gui_test::open_windows("Closing").at(0);
      c.work(*g_held);
      EXPECT_EQ(g_calls, 1);
      EXPECT_EQ(g_control, 0);
      EXPECT_TRUE(gui_test::open_windows("Closing").empty());
      run_events(5);  // the closed window's widgets go
    }
  }
}

namespace {

int g_files = 0;
int g_enable[3] = {1, 1, 1}, g_check[3] = {0, 0, 0};
std::vector<std::string> g_ran;

int list_files();

// A recent-file item: the list is built again (its own item goes) while it runs.
int reopen_file() {
  g_ran.push_back(gui::clearwin_string("CURRENT_MENU_ITEM"));
  while (gui::remove_menu_item(g_files) == 1) {
  }
  list_files();
  return 1;
}

int list_files() {
  gui::add_menu_item(g_files, "&1 plant.vlm", g_enable[0], g_check[0], reopen_file);
  gui::add_menu_item(g_files, "&2 pump.vlm", g_enable[1], g_check[1], reopen_file);
  gui::add_menu_item(g_files, "&3 Close", g_enable[2], g_check[2], [] {
    g_ran.push_back(gui::clearwin_string("CURRENT_MENU_ITEM"));
    return 0;  // closes the window that holds the item
  });
  return 1;
}

}  // namespace

TEST_F(GuiLifetime, RunTimeMenuItemsRemovedOrClosingTheirWindowWhileTheyRun) {
  g_ran.clear();
  gui_test::answer("Main", [](gui_test::Window& w) {
    w.press_menu({"&File", "&2 pump.vlm"});
    w.press_menu({"&File", "&1 plant.vlm"});
    EXPECT_EQ(w.menu_texts({"&File"}), (std::vector<std::string>{"&Open", "&1 plant.vlm", "&2 pump.vlm", "&3 Close"}));
    w.press_menu({"&File", "&3 Close"});
    EXPECT_FALSE(w.is_open());
  });
  int r = gui::Window()
              .caption("Main")
              .menu_item({"&File", "&Open"}, [] { return 1; })
              .menu_insert_point({"&File"}, g_files)
              .startup_callback(list_files)
              .show();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g_ran, (std::vector<std::string>{"&2 pump.vlm", "&1 plant.vlm", "&3 Close"}));
  EXPECT_EQ(gui::add_menu_item(g_files, "&1 late", g_enable[0], g_check[0], reopen_file), 0);
}

TEST_F(GuiLifetime, ANestedModalWindowClosesTheOuterOne) {
  int outer_ticks = 0;
  bool box_open = false;
  std::string box_saw;
  // The inner box closes the outer window, through its close box and then by
  // the outer window's own timer running inside the inner loop.
  for (int way : {0, 1}) {
    SCOPED_TRACE(way == 0 ? "close box" : "timer");
    outer_ticks = 0;
    box_open = false;
    gui_test::answer("Outer", [](gui_test::Window& w) { w.press("Ask"); });
    gui_test::answer("Inner", [&, way](gui_test::Window& w) {
      box_open = true;
      if (way == 0) {
        gui_test::open_windows("Outer").at(0).close();
      } else {
        run_events_until([&] { return outer_ticks > 0; });
      }
      box_saw = gui_test::open_windows("Outer").empty() ? "outer closed" : "outer open";
      EXPECT_TRUE(w.is_open());
      w.press("OK");
    });
    int answer = -1;
    int r = gui::Window()
                .caption("Outer")
                .button("Ask", [&] { answer = gui::message_box("Inner", "Go on?"); return 1; })
                .button("Cancel")
                .timer(way == 0 ? 60.0 : 0.001,
                       [&] {
                         if (!box_open) return 1;
                         ++outer_ticks;
                         return 0;
                       })
                .show();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(box_saw, "outer closed");
    run_events(5);
  }
}

TEST_F(GuiLifetime, AClosedWindowsRegionIsDrawnAgainFromItsOwnPicture) {
  int region = -1;
  gui::Window().caption("Plot").graphics_region(30, 20, 11).region_control(region).leave_open(g_control).show();
  gui::select_graphics_object(11);
  gui::fill_rectangle(0, 0, 9, 9, gui::RGB(255, 0, 0));
  gui_test::Window plot = gui_test::open_windows("Plot").at(0);
  gui_test::Image open_picture = plot.grab();
  close_modeless(g_control);
  EXPECT_EQ(region, 1);
  EXPECT_EQ(gui_test::region_image(11).width, 0);  // the region went with its window
  // Its widgets are still about until the next message loop, and drawn again
  // they show what they showed.
  gui_test::Image closed_picture = plot.grab();
  EXPECT_EQ(closed_picture.width, open_picture.width);
  EXPECT_TRUE(closed_picture.pixels == open_picture.pixels);
}

namespace {

int g_outer_region = -1;
int g_outer_x_after = -1;

// The inner plot's click closes the outer plot, whose own click callback
// waits for the inner window and then asks about its own click.
int inner_click() {
  if (gui::clearwin_string("CALLBACK_REASON") != "MOUSE_LEFT_CLICK") return 1;
  g_outer_region = 0;
  gui::window_update(g_outer_region);
  return 1;
}

int outer_click() {
  if (gui::clearwin_string("CALLBACK_REASON") != "MOUSE_LEFT_CLICK") return 1;
  gui::Window().caption("Inner plot").graphics_region(20, 20, 22, inner_click).new_line().button("OK").show();
  g_outer_x_after = gui::clearwin_info("GRAPHICS_MOUSE_X");
  return 1;
}

}  // namespace

TEST_F(GuiLifetime, ARegionCallbackAsksAboutItsClickAfterANestedWindowClosedItsWindow) {
  g_outer_region = -1;
  g_outer_x_after = -1;
  gui_test::answer("Outer plot", [](gui_test::Window&) { gui_test::mouse(21, gui_test::Mouse::LEFT_DOWN, 5, 6); });
  gui_test::answer("Inner plot", [](gui_test::Window& w) {
    gui_test::mouse(22, gui_test::Mouse::LEFT_DOWN, 1, 2);
    EXPECT_TRUE(gui_test::open_windows("Outer plot").empty());
    w.press("OK");
  });
  int r = gui::Window().caption("Outer plot").graphics_region(40, 30, 21, outer_click).region_control(g_outer_region).show();
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g_outer_region, 1);
  EXPECT_EQ(g_outer_x_after, 5);  // its own click, as inside any region callback
}
