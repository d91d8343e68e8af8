// Modeless windows kept for their next opening: shown again only for an
// equal description, and never with the keeping turned off, which gives the
// same windows and results.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace {

int g_control = 0;
float g_value = 1.5f, g_other_value = 2.5f;
int g_enable = 1;
int count_a() { return 1; }
int count_b() { return 1; }

void close_window() {
  g_control = 0;
  gui::window_update(g_control);
}

using Change = std::function<void(gui::Window&)>;

// A window of plain controls; CHANGE alters one setting of it.
void open_window(const Change& change = {}) {
  gui::Window w;
  w.caption("Progress").background_btnface().text("Value").real_field(g_value, 8).read_only();
  w.new_line().button("Count", count_a);
  if (change) change(w);
  w.leave_open(g_control).show();
}

// True when the window opened now is the one that closed before (its record
// open again), false when it was built afresh.
bool shown_again(const Change& first, const Change& second) {
  gui_test::reset();
  open_window(first);
  gui_test::Window before = gui_test::open_windows("Progress").at(0);
  close_window();
  open_window(second);
  const bool again = before.is_open();
  close_window();
  return again;
}

}  // namespace

TEST(KeptWindows, AWindowIsShownAgainOnlyForAnEqualDescription) {
  EXPECT_TRUE(shown_again({}, {}));
  struct Row {
    const char* what;
    Change change;
  } rows[] = {
      {"caption", [](gui::Window& w) { w.caption("Progress "); }},
      {"background", [](gui::Window& w) { w.background(gui::WHITE); }},
      {"style", [](gui::Window& w) { w.style(gui::NO_SYSMENU); }},
      {"position", [](gui::Window& w) { w.position(10, 20); }},
      {"text", [](gui::Window& w) { w.text("More"); }},
      {"bound variable", [](gui::Window& w) { w.real_field(g_other_value, 8); }},
      {"field width", [](gui::Window& w) { w.real_field(g_value, 9); }},
      {"read only", [](gui::Window& w) { w.real_field(g_value, 8).read_only(); }},
      {"control background", [](gui::Window& w) { w.control_background(gui::WHITE); }},
      {"callback", [](gui::Window& w) { w.callback(count_b); }},
      {"default button", [](gui::Window& w) { w.default_button(); }},
      {"tooltip", [](gui::Window& w) { w.tooltip("Counts"); }},
      {"enabled by", [](gui::Window& w) { w.enabled_by(g_enable); }},
      {"font", [](gui::Window& w) { w.font("Courier New").text("x"); }},
      {"text size", [](gui::Window& w) { w.text_size(1.2).text("x"); }},
      {"bold", [](gui::Window& w) { w.bold().text("x"); }},
      {"place", [](gui::Window& w) { w.at(3, 1).text("x"); }},
      {"button width", [](gui::Window& w) { w.button("Count", count_a, 9); }},
  };
  for (const Row& r : rows) {
    // The changed window is not the plain one, nor the plain one the changed one.
    EXPECT_FALSE(shown_again({}, r.change)) << r.what;
    EXPECT_FALSE(shown_again(r.change, {})) << r.what;
    EXPECT_TRUE(shown_again(r.change, r.change)) << r.what;
  }
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(KeptWindows, TurnedOffEveryOpeningBuildsItsWindow) {
  gui::set_window_keeping(false);
  EXPECT_FALSE(shown_again({}, {}));
  gui::set_window_keeping(true);
  EXPECT_TRUE(shown_again({}, {}));
}

TEST(KeptWindows, TheCalculationWindowLooksTheSameAndTheResultsAreTheSameBothWays) {
  // The pump loop analysed three times in a row (the window shown again at
  // the second and third), then with keeping off: the window as the first
  // tick of the analysis shows it, its fields, and the results.
  auto analyse = [](int runs) {
    std::string seen;
    for (int n = 0; n < runs; ++n) {
      RESET_ALL_TABLES();
      gui_test::reset();
      NEW_SYSTEM1();
      DRAWING_TOOLS.IN_CALCULATE = 0;
      build_pump_loop();
      FILE_TO_OPEN.STORE_FILE = test_folder() + "/loop.vlm";
      gui_test::answer("Calculation of flow rates", [&seen, n, runs](gui_test::Window& w) {
        if (n + 1 < runs) return;
        const gui_test::Image picture = w.grab();
        seen += std::to_string(picture.width) + "x" + std::to_string(picture.height) + "\n";
        for (std::uint32_t p : picture.pixels) seen += std::to_string(p) + " ";
        seen += "\n";
        for (int f = 1; f <= w.field_count(); ++f) seen += w.field(f) + "\n";
      });
      ICALCULATE();
      EXPECT_EQ(PFDAT.ICAL, 1);
    }
    for (int b = 1; b <= 2; ++b) seen += FORMAT("(2G16.8)", {ELEMENTS.ELEM_P1(b), PFDA7.Q0(b)}) + "\n";
    return seen;
  };
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
  const std::string kept = analyse(3);
  gui::set_window_keeping(false);
  const std::string built = analyse(3);
  gui::set_window_keeping(true);
  SET_CLOCK_FOR_TESTS("", "");
  EXPECT_EQ(built, kept);
  EXPECT_NE(kept.find("x"), std::string::npos);  // the window was seen
  EXPECT_TRUE(gui_test::problems().empty());
}
