// Texts drawn as one run and their pixels kept between redraws: the picture
// and the pen afterwards are those of the texts drawn point by point through
// the kernel's clipping, whatever changed since the pixels were kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "tests/graphics_test_support.h"
#include "tests/network_builder.h"
#include "tests/rendered_page.h"
#include "tests/test_support.h"

namespace {

int g_window = 0;

// What a label is drawn with.
struct Label {
  std::string text = "J12 4.75";
  float x = 40.0f, y = 30.0f;  // user units
  float height = 3.0f, angle = 0.0f;
  int colour = gui::RGB(0, 0, 255);
  float width = 0.0f;  // 0: two thirds of the height
};

// How the labels are drawn.
enum class Way { POINTWISE, RUNS, KEPT };

void set_way(Way way) {
  LABEL_DRAWING.WHOLE_RUNS = way != Way::POINTWISE;
  LABEL_DRAWING.KEEP_PIXELS = way == Way::KEPT;
}

// Labels in NetworkWindowTest's window.
class KeptLabels : public NetworkWindowTest {
 protected:
  // The window cleared, then LABELS with a line after the last from where
  // it left the pen; the pen as the last label left it.
  static PenEnd draw(const std::vector<Label>& labels) {
    GRAPHICS_SURFACE().clear_screen();
    for (const Label& l : labels) {
      COLOUR(l.colour);
      PLOT_TEXT(l.text, l.x, l.y, l.width > 0.0f ? l.width : l.height / 1.5f, l.height, l.angle);
    }
    const PenEnd end = pen_end();
    LINTO2(50.0f, 5.0f);
    return end;
  }
};

}  // namespace

// Labels inside the window, across its edges, wholly outside, turned,
// sheared and with lowered and raised parts, each after a point outside the
// clip window and after one inside: the picture and the pen are the same
// drawn point by point, as runs, as runs whose pixels are kept, and replayed.
TEST_F(KeptLabels, RunsAndReplaysGiveThePicturesOfPointByPoint) {
  struct Case {
    const char* name;
    std::vector<Label> labels;
    float slant;
  };
  const std::vector<Case> cases = {
      {"inside", {{"J12 4.75", 40, 30, 3, 0}, {"B7", 10, 10, 2, 0}, {"150", 70, 50, 4, 90}}, 0.0f},
      {"sheared", {{"P 2.125", 30, 20, 3, 0}, {"J851", 60, 40, 2.5f, 0}}, 0.5f},
      {"turned", {{"D 100", 50, 33, 3, 30}, {"D 150", 20, 40, 3, -45}, {"Q", 80, 10, 5, 200}}, 0.0f},
      {"lowered and raised", {{"m]]3[[/h", 30, 30, 4, 0}, {"{{abD}}x", 50, 20, 4, 15}}, 0.0f},
      // The first begins outside the window; the second ends outside it.
      {"across the edges", {{"J9999", -3, 30, 3, 0}, {"123456", 95, 60, 4, 0}, {"edge", 40, 65, 3, 0}}, 0.0f},
      {"outside", {{"far", 140, 30, 3, 0}, {"inside", 40, 30, 3, 0}, {"below", 40, -20, 3, 0}}, 0.0f},
      // Pixels within a pixel of the region's edge are drawn by the painter.
      {"on the region's edge", {{"Left", 0.1f, 30, 3, 0}, {"Base", 30, 0.05f, 3, 0}}, 0.0f},
  };
  // Many labels at positions and heights that are no round numbers, for
  // the float operations of their placement and raster points.
  Case many{"many", {}, 0.25f};
  for (int i = 0; i < 300; ++i)
    many.labels.push_back({std::to_string(i * 37 % 1000) + "." + std::to_string(i % 7), 1.3f + (i % 20) * 4.93f,
                           1.7f + (i / 20) * 4.31f, 1.1f + 0.013f * i, (i % 5) * 7.3f});
  std::vector<Case> all = cases;
  all.push_back(many);
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    for (const bool start_outside : {false, true}) {
      SCOPED_TRACE(start_outside ? "after a point outside" : "after a point inside");
      auto run = [&](Way way) {
        set_way(way);
        SET_SLANT(c.slant, 0.0f);
        // The pen drawing before the labels.
        MOVTO2(start_outside ? -50.0f : 5.0f, 5.0f);
        LINTO2(start_outside ? -40.0f : 6.0f, 5.0f);
        const PenEnd end = draw(c.labels);
        return std::pair{gui_test::region_image(1), end};
      };
      FORGET_LABEL_PIXELS();
      // Point by point and as runs no label is looked for among the kept
      // pixels, however often drawn: the pictures come from the other way.
      LABEL_DRAWING.LOOKED_UP = 0;
      const auto [pointwise, pen] = run(Way::POINTWISE);
      run(Way::RUNS);
      const auto [runs, runs_pen] = run(Way::RUNS);
      EXPECT_EQ(LABEL_DRAWING.LOOKED_UP, 0);
      // Drawn once (noted), again (kept), a third time (replayed).
      const auto [seen, seen_pen] = run(Way::KEPT);
      const auto [kept, kept_pen] = run(Way::KEPT);
      const auto [replayed, replayed_pen] = run(Way::KEPT);
      EXPECT_GT(LABEL_DRAWING.LOOKED_UP, 0);
      EXPECT_EQ(differing_pixels(seen, pointwise), 0u);
      EXPECT_TRUE(seen_pen == pen);
      EXPECT_EQ(differing_pixels(runs, pointwise), 0u);
      EXPECT_EQ(differing_pixels(kept, pointwise), 0u);
      EXPECT_EQ(differing_pixels(replayed, pointwise), 0u);
      EXPECT_TRUE(runs_pen == pen);
      EXPECT_TRUE(kept_pen == pen);
      EXPECT_TRUE(replayed_pen == pen);
    }
  }
  SET_SLANT(0.0f, 0.0f);
}

// A label kept, then one thing changed and the label drawn again with its
// pixels kept: the picture is the one the changed label gives drawn point by
// point, never the kept one.
TEST_F(KeptLabels, KeptPixelsGoWhenWhatTheLabelIsDrawnWithChanges) {
  struct Case {
    const char* name;
    std::function<void(Label&)> change;
  };
  const std::vector<Case> cases = {
      {"text", [](Label& l) { l.text = "J13 4.75"; }},
      {"height", [](Label& l) { l.height = 3.5f; }},
      {"height alone",
       [](Label& l) {
         l.width = l.height / 1.5f;
         l.height = 3.5f;
       }},
      {"angle", [](Label& l) { l.angle = 10.0f; }},
      {"colour", [](Label& l) { l.colour = gui::RGB(255, 0, 0); }},
      {"position", [](Label& l) { l.x += 0.25f; }},
      {"view",
       [](Label&) {
         CANCEL();
         CENTR2(2.0f, 102.0f, 0.0f, 66.7f, 0);
       }},
      {"zoom",
       [](Label&) {
         CANCEL();
         CENTR2(20.0f, 70.0f, 10.0f, 43.3f, 0);
       }},
      {"slant", [](Label&) { SET_SLANT(0.5f, 0.0f); }},
      // "Small text": labels sized as the redraw sizes them, at 1/1.5.
      {"small text",
       [](Label& l) {
         TEXT_OPTS.ISMALL_TEXT = 1;
         TEXT_SIZING.SCALE_TEXT = 1.0f / 1.5f;
         l.height *= TEXT_SIZING.SCALE_TEXT;
       }},
      {"erase", [](Label&) { PCERASE(1); }},
      {"clip window",
       [](Label&) {
         WINDO2(0.0f, 100.0f, 0.0f, 31.0f);
         WINDOW(1);
       }},
      // Another window in place of the first, with the same handle: its
      // region wider than the raster the kernel was given for it.
      {"window",
       [](Label&) {
         close_network_window(window);
         open(320, 200);
         SET_WINDOWS_SIZE(300, 200, 150.0f, 100.0f, 0);
         RESTORE_WINDOWS_SIZE();
         SELECT_GRAPH_WINDOW(1);
         CANCEL();
         CENTR2(0.0f, 100.0f, 0.0f, 66.7f, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_graphics_state();
    close_network_window(window);
    open(300, 200);
    Label label;
    set_way(Way::KEPT);
    draw({label});
    draw({label});  // kept from its second drawing
    c.change(label);
    const PenEnd kept_pen = draw({label});
    const gui_test::Image kept = gui_test::region_image(1);
    set_way(Way::POINTWISE);
    const PenEnd pen = draw({label});
    EXPECT_EQ(differing_pixels(kept, gui_test::region_image(1)), 0u);
    EXPECT_TRUE(kept_pen == pen);
    PCERASE(0);
    SET_SLANT(0.0f, 0.0f);
    WINDOW(0);
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
  }
}

namespace {

// The drawn pump triangle with its results in graph window 1 of 620 x 400 pixels on
// 155 x 100 mm: junction and branch numbers, diameters and pressures.
class KeptPlanLabels : public ::testing::Test {
 protected:
  std::string folder;
  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    folder = test_folder();
    build_drawn_pump_triangle();
    ICALCULATE();
    ASSERT_EQ(PFDAT.ICAL, 1);
    open_network_window(g_window, 620, 400, 155.0f, 100.0f);
    CANCEL();
    CENTR2(10.0f, 72.0f, 5.0f, 45.0f, 0);
    DRAWING_TOOLS.IJUNC_NUM = DRAWING_TOOLS.IBRANCH_NUM = 1;
    DRAWING_TOOLS.IBRANCH_DIAM = DRAWING_TOOLS.IJUNC_PRES = 1;
  }
  void TearDown() override {
    close_network_window(g_window);
    reset_graphics_state();
  }
};

}  // namespace

// The plan drawn with kept pixels and redrawn at the same view, and after
// "Small text" gave its labels the printed size: the pictures drawn point
// by point. Printed with and without kept pixels: the same page, and the
// same screen after it.
TEST_F(KeptPlanLabels, RedrawsAndPrintsAreThoseOfPointByPoint) {
  auto screen = [](Way way) {
    set_way(way);
    DRAW();
    return gui_test::region_image(1);
  };
  const gui_test::Image pointwise = screen(Way::POINTWISE);
  screen(Way::KEPT);
  EXPECT_EQ(differing_pixels(screen(Way::KEPT), pointwise), 0u);
  // "Small text" while a print draws.
  TEXT_OPTS.ISMALL_TEXT = 1;
  TEXT_SIZING.SCALE_TEXT = 1.0f / 1.5f;
  const gui_test::Image small = screen(Way::POINTWISE);
  EXPECT_GT(differing_pixels(small, pointwise), 0u);
  EXPECT_EQ(differing_pixels(screen(Way::KEPT), small), 0u);
  TEXT_SIZING.SCALE_TEXT = 1.0f;
  std::vector<RenderedPage> pages;
  std::vector<gui_test::Image> after;
  for (const Way way : {Way::POINTWISE, Way::KEPT}) {
    set_way(way);
    DRAW();
    const std::string pdf = folder + "/plan.pdf";
    gui_test::answer_printer(pdf);
    ASSERT_EQ(PRINTER_PLOT(), 1);
    after.push_back(gui_test::region_image(1));
    pages.push_back(render_page(pdf, 1, 150));
    ASSERT_GT(pages.back().width, 0) << "pdftoppm (poppler-utils) rendered no page";
  }
  EXPECT_TRUE(pages[0].px == pages[1].px);
  EXPECT_EQ(differing_pixels(after[0], after[1]), 0u);
}
