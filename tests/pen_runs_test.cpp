// Lines and markers sent to the device as runs, and the drawing target kept
// between calls: the pictures (on the screen and printed) and the pen
// afterwards are those of the lines drawn point by point with the target
// looked up at every call, whatever changed in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "tests/graphics_test_support.h"
#include "tests/rendered_page.h"
#include "tests/test_support.h"

namespace {

int g_second = 0;

// Lines, outlines and markers wholly inside the view, across its edges and
// outside it, in user units of a 0..100 x 0..66.7 view, with a label and an
// arrow between them; the pen after each group.
std::vector<PenEnd> scene(float shift) {
  std::vector<PenEnd> pens;
  COLOUR(gui::RGB(0, 0, 255));
  struct Lines {
    std::vector<float> x, y;
    std::vector<int> pen;
  };
  const std::vector<Lines> groups = {
      {{10.3f, 30.7f}, {20.1f, 25.9f}, {0, 1}},                                  // inside
      {{40.2f, 45.5f, 47.1f, 60.3f}, {10.4f, 12.6f, 30.2f, 31.9f}, {0, 1, 0, 1}},  // two pieces
      {{-5.0f, 20.0f}, {40.0f, 41.3f}, {0, 1}},                                   // into the view
      {{80.0f, 130.0f}, {50.0f, 52.5f}, {0, 1}},                                  // out of it
      {{120.0f, 140.0f}, {10.0f, 12.0f}, {0, 1}},                                 // outside
      {{50.0f, 55.0f, 55.0f, 50.0f, 50.0f}, {50.0f, 50.0f, 53.0f, 53.0f, 50.0f}, {0, 1, 1, 1, 1}},
      {{0.05f, 3.1f}, {33.3f, 66.6f}, {0, 1}},  // along the region's edge
  };
  for (const Lines& g : groups) {
    std::vector<float> x = g.x;
    for (float& v : x) v += shift;
    VECTO2_LINES(x.data(), g.y.data(), g.pen.data(), static_cast<int>(x.size()));
    pens.push_back(pen_end());
  }
  // A run whose first move starts from a pen outside the clip window.
  MOVTO2(-20.0f, 5.0f);
  const float x[] = {30.0f + shift, 35.0f + shift}, y[] = {5.0f, 9.0f};
  const int pen[] = {0, 1};
  VECTO2_LINES(x, y, pen, 2);
  pens.push_back(pen_end());
  // Markers: inside, with some steps off the raster, and outside.
  for (const float mx : {20.0f, 0.2f, 99.9f, 150.0f}) {
    COLOUR(gui::RGB(255, 0, 0));
    POINT(mx + shift, 60.0f);
    pens.push_back(pen_end());
    SQUARE(mx + shift, 0.3f);
    pens.push_back(pen_end());
    PLUS(mx + shift, 33.0f);
    pens.push_back(pen_end());
  }
  // A marker's first line drawn with the pen up.
  MOVTO2(50.0f + shift, 33.0f);
  GSFGSL();
  RELTIV(1);
  const int ix[] = {0, 3, 0}, iy[] = {3, 0, -3}, iv[] = {1, 1, 1};
  VECTOR_RUN(ix, iy, iv, 3);
  RELTIV(0);
  pens.push_back(pen_end());
  COLOUR(gui::RGB(0, 128, 0));
  PLOT_TEXT("J12 4.75", 30.0f + shift, 40.0f, 2.0f, 3.0f, 0.0f);
  NEW_POLY();
  CREATE_POLY(70.0f + shift, 20.0f);
  CREATE_POLY(72.0f + shift, 21.0f);
  CREATE_POLY(70.0f + shift, 22.0f);
  FILL_POLY(gui::RGB(0, 128, 0));
  pens.push_back(pen_end());
  return pens;
}

// NetworkWindowTest with a test folder.
class PenRuns : public NetworkWindowTest {
 protected:
  std::string folder;
  void SetUp() override {
    NetworkWindowTest::SetUp();
    folder = test_folder();
  }
};

}  // namespace

// The scene with runs and point by point, in normal and XOR mode and with a
// wide pen: the same picture and the same pen after every group.
TEST_F(PenRuns, RunsGiveThePicturesAndPenOfPointByPoint) {
  struct Case {
    const char* name;
    std::function<void()> before, after;
  };
  const std::vector<Case> cases = {
      {"normal", [] {}, [] {}},
      {"xor", [] { XORON(); }, [] { XOROFF(); }},
      {"wide pen", [] { SET_LINE_WIDTH(3); }, [] { SET_LINE_WIDTH(-1); }},
      {"clip window",
       [] {
         WINDO2(10.0f, 90.0f, 5.0f, 60.0f);
         WINDOW(1);
       },
       [] { WINDOW(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&](bool runs) {
      LINE_RUNS.ON = runs;
      GRAPHICS_SURFACE().clear_screen();
      c.before();
      const std::vector<PenEnd> pens = scene(0.0f);
      c.after();
      return std::pair{gui_test::region_image(1), pens};
    };
    const auto [pointwise, pens] = run(false);
    const auto [runs, run_pens] = run(true);
    EXPECT_EQ(differing_pixels(runs, pointwise), 0u);
    ASSERT_EQ(run_pens.size(), pens.size());
    for (std::size_t i = 0; i < pens.size(); ++i) EXPECT_TRUE(run_pens[i] == pens[i]) << "after group " << i;
  }
  LINE_RUNS.ON = true;
}

// The scene drawn, one thing changed, the scene drawn again (shifted): with
// the drawing target kept and looked up at every call, the same pictures.
TEST_F(PenRuns, KeptDrawingTargetGivesThePicturesOfOneLookedUpAtEveryCall) {
  struct Case {
    const char* name;
    std::function<void(const std::string& pdf)> change;
    std::function<void()> after = [] {};
  };
  const std::vector<Case> cases = {
      {"xor", [](const std::string&) { XORON(); }},
      {"pen width", [](const std::string&) { SET_LINE_WIDTH(2); }},
      // Another window in place of the first, with the same handle.
      {"window",
       [](const std::string&) {
         close_network_window(window);
         open(320, 210);
       }},
      // A second window with a region of the same handle, not selected:
      // the drawing goes to the newest region of the handle, and back to
      // the first when the second closes.
      {"second window of the handle",
       [](const std::string&) {
         gui::Window w;
         w.caption("Second").leave_open(g_second);
         w.graphics_region(300, 200, 1, gui::Callback());
         w.show();
       },
       [] {
         close_network_window(g_second);
         scene(4.5f);
       }},
      // A page printed in between, the screen selected again after it.
      {"printer",
       [](const std::string& pdf) {
         gui_test::answer_printer(pdf);
         GSLINI(910000, 0);
         ASSERT_EQ(WINDOWS_PRINTER(), 1);
         CANCEL();
         CENTR2(0.0f, 100.0f, 0.0f, 66.7f, 0);
         scene(0.0f);
         GSLEND(1);
         CANCEL();
         CENTR2(0.0f, 100.0f, 0.0f, 66.7f, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<gui_test::Image> pictures;
    std::vector<RenderedPage> pages;
    for (const bool kept : {false, true}) {
      close_network_window(window);
      reset_graphics_state();
      open(300, 200);
      gui::keep_drawing_target(kept);
      scene(0.0f);
      const std::string pdf = folder + "/target" + (kept ? "-kept" : "") + ".pdf";
      c.change(pdf);
      scene(1.5f);
      c.after();
      XOROFF();
      SET_LINE_WIDTH(-1);
      scene(3.0f);
      pictures.push_back(gui_test::region_image(1));
      if (std::string(c.name) == "printer") {
        pages.push_back(render_page(pdf, 1, 50));
        ASSERT_GT(pages.back().width, 0) << "pdftoppm (poppler-utils) rendered no page";
      }
    }
    EXPECT_GT(pictures[0].pixels.size(), 0u);
    EXPECT_EQ(differing_pixels(pictures[0], pictures[1]), 0u);
    if (!pages.empty()) {
      EXPECT_TRUE(pages[0].px == pages[1].px);
    }
  }
}
