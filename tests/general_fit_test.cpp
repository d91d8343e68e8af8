// The general element's head-loss fit: which points count, the coefficients,
// the plot's ranges and its drawing on graph window 3, and the dialog that
// writes the coefficients into the edit buffer. Expected values worked out by
// hand from the fit's rules.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/dialogs.h"
#include "dialogs/general_fit.h"
#include "graphics/graphics.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

namespace {

constexpr int BLUE = 0xFF0000;  // RGB(0, 0, 255) as r + 256 g + 65536 b

void points(double q1, double h1, double q2, double h2, double q3, double h3) {
  GENERAL_HEAD_BLOCK& G = GENERAL_HEAD;
  G.GEN_FLOW(1) = q1;
  G.GEN_HEAD(1) = h1;
  G.GEN_FLOW(2) = q2;
  G.GEN_HEAD(2) = h2;
  G.GEN_FLOW(3) = q3;
  G.GEN_HEAD(3) = h3;
}

void coefficients(double k0, double k1, double k2) {
  GENERAL_HEAD.AK(0) = k0;
  GENERAL_HEAD.AK(1) = k1;
  GENERAL_HEAD.AK(2) = k2;
}

class GeneralFit : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    GENERAL_HEAD = GENERAL_HEAD_BLOCK();
    // Window 3 as the dialog opens it: here 450 x 300 pixels on 150 x 125 mm.
    open_graph_window(3, 450, 300, 150.0f, 125.0f);
  }

  int blue_lines() const {
    int n = 0;
    for (const RecordedLine& l : surface.lines) n += l.colour == BLUE;
    return n;
  }
};

}  // namespace

TEST_F(GeneralFit, ThreePointsGiveTheParabolaAndItsTop) {
  // head = 20 + 0.2 Q - 0.01 Q^2 through (0, 20), (10, 21), (20, 20); its top
  // -K1/K2 = 20 at head 21. Ranges from 0: flows 0..20, heads 0..21.
  points(10, 21, 0, 20, 20, 20);
  const HeadLossFit f = FIT_GENERAL_HEAD();
  EXPECT_EQ(f.n, 3);
  EXPECT_EQ(f.flow[0], 0.0f);
  EXPECT_EQ(f.flow[2], 20.0f);
  EXPECT_NEAR(GENERAL_HEAD.AK(0), 20.0, 2e-5);
  EXPECT_NEAR(GENERAL_HEAD.AK(1), 0.2, 2e-6);
  EXPECT_NEAR(GENERAL_HEAD.AK(2), -0.01, 1e-7);
  EXPECT_FLOAT_EQ(f.XMIN, 0.0f);
  EXPECT_NEAR(f.XMAX, 20.0f, 1e-3);
  EXPECT_FLOAT_EQ(f.YMIN, 0.0f);
  EXPECT_NEAR(f.YMAX, 21.0f, 1e-4);
  EXPECT_NEAR(f.XR, 20.0f, 1e-3);
  EXPECT_NEAR(f.YR, 21.0f, 1e-4);
}

TEST_F(GeneralFit, PointsOfOneFlowAndSmallHeads) {
  struct Case {
    double q[3], h[3];
    int n;
    double k0, k1;
  } cases[] = {
      // Equal flows keep the first: the line through (5, 10) and (15, 20).
      {{5, 5, 15}, {10, 12, 20}, 2, 5.0, 1.0},
      {{15, 5, 5}, {20, 10, 12}, 2, 5.0, 1.0},
      // A head of at most 0.01 is no measurement.
      {{1, 2, 3}, {0.005, 0.02, 0.0}, 1, 0.02, 0.0},
      {{1, 2, 3}, {0.01, -0.01, 4.0}, 1, 4.0, 0.0},
  };
  for (const Case& c : cases) {
    points(c.q[0], c.h[0], c.q[1], c.h[1], c.q[2], c.h[2]);
    coefficients(7, 7, 7);
    const HeadLossFit f = FIT_GENERAL_HEAD();
    EXPECT_EQ(f.n, c.n) << c.q[0];
    EXPECT_NEAR(GENERAL_HEAD.AK(0), c.k0, 1e-6) << c.q[0];
    EXPECT_NEAR(GENERAL_HEAD.AK(1), c.k1, 1e-6) << c.q[0];
    EXPECT_EQ(GENERAL_HEAD.AK(2), 0.0) << c.q[0];
  }
}

TEST_F(GeneralFit, NoPointKeepsTheCoefficientsAndDrawsNoFit) {
  coefficients(1, 2, 3);
  const HeadLossFit f = FIT_GENERAL_HEAD();
  EXPECT_EQ(f.n, 0);
  EXPECT_EQ(GENERAL_HEAD.AK(0), 1.0);
  EXPECT_EQ(GENERAL_HEAD.AK(1), 2.0);
  EXPECT_EQ(GENERAL_HEAD.AK(2), 3.0);
  EXPECT_EQ(f.XMIN, 0.0f);
  EXPECT_EQ(f.XMAX, 10.0f);
  EXPECT_EQ(f.YMIN, 0.0f);
  EXPECT_EQ(f.YMAX, 10.0f);
  REDRAW_GEN_HL();
  EXPECT_EQ(surface.clears, 1);
  EXPECT_EQ(blue_lines(), 0);
  EXPECT_FALSE(surface.lines.empty());  // the axes
}

TEST_F(GeneralFit, PlotFitsTheBoxAndDrawsTwentyOneCurvePoints) {
  // The user box: x from 0 - 20/8 = -2.5 to 20 + 20/15 = 21.3333, y from
  // 0 - 21/8 = -2.625 to 21 + 21/15 = 22.4, on the whole 150 x 125 mm.
  points(0, 20, 10, 21, 20, 20);
  REDRAW_GEN_HL();
  float px = 0.0f, py = 0.0f;
  GIVE_PAPER(-2.5f, -2.625f, px, py);
  EXPECT_NEAR(px, 0.0f, 0.05f);
  EXPECT_NEAR(py, 0.0f, 0.05f);
  GIVE_PAPER(21.33333f, 22.4f, px, py);
  EXPECT_NEAR(px, 150.0f, 0.05f);
  EXPECT_NEAR(py, 125.0f, 0.05f);
  // The curve: 20 joined segments from flow 0 to 20 in steps of 1, i.e.
  // 150 / 23.8333 x 3 = 18.88 pixels each.
  std::vector<RecordedLine> curve;
  for (const RecordedLine& l : surface.lines)
    if (l.colour == BLUE) curve.push_back(l);
  ASSERT_EQ(curve.size(), 20u);
  GIVE_PAPER(0.0f, 20.0f, px, py);
  EXPECT_NEAR(curve.front().x1, px * 3.0f, 1.0);
  GIVE_PAPER(20.0f, 20.0f, px, py);
  EXPECT_NEAR(curve.back().x2, px * 3.0f, 1.0);
  for (std::size_t i = 1; i < curve.size(); ++i) {
    EXPECT_EQ(curve[i].x1, curve[i - 1].x2);
    EXPECT_NEAR(curve[i].x2 - curve[i].x1, 18.88, 1.0);
  }
  // A single point: one horizontal line across the window.
  surface.forget_drawing();
  points(4, 6, 0, 0, 0, 0);
  REDRAW_GEN_HL();
  ASSERT_EQ(blue_lines(), 1);
  for (const RecordedLine& l : surface.lines) {
    if (l.colour != BLUE) continue;
    EXPECT_EQ(l.y1, l.y2);
    EXPECT_LE(std::min(l.x1, l.x2), 0);
    EXPECT_GE(std::max(l.x1, l.x2), 449);
  }
}

namespace {

class GeneralFitDialog : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    GENERAL_HEAD = GENERAL_HEAD_BLOCK();
    ELEMENT_GASH_INFO = ELEMENT_GASH_INFO_BLOCK();
  }
  void TearDown() override {
    reset_graphics_state();
    GuiTest::TearDown();
  }
};

}  // namespace

TEST_F(GeneralFitDialog, OkWritesTheCoefficientsIntoTheBuffer) {
  int screen_w = 0, screen_h = 0;
  gui::screen_size(screen_w, screen_h);
  float before[16];
  SCALE2(2.0f, 3.0f);
  TRSAVE(before);
  gui_test::answer("General Head Loss", [&](gui_test::Window& w) {
    const gui_test::Image plot = gui_test::region_image(3);
    EXPECT_EQ(plot.width, std::lround(0.45 * screen_w));
    EXPECT_EQ(plot.height, std::lround(0.424 * screen_h));
    // Fields: flow and head of the three points, then K2, K1, K0.
    EXPECT_EQ(w.field_count(), 9);
    const double q[3] = {0, 10, 20}, h[3] = {20, 21, 20};
    for (int j = 0; j < 3; ++j) {
      w.set_field(2 * j + 1, std::to_string(q[j]));
      w.set_field(2 * j + 2, std::to_string(h[j]));
    }
    EXPECT_NEAR(std::stod(w.field(7)), -0.01, 1e-7);
    EXPECT_NEAR(std::stod(w.field(8)), 0.2, 2e-6);
    EXPECT_NEAR(std::stod(w.field(9)), 20.0, 2e-5);
    w.press("&Ok");
  });
  EXPECT_EQ(GENERAL_HEAD_LOSS(), 2);
  const ELEMENT_GASH_INFO_BLOCK& E = ELEMENT_GASH_INFO;
  EXPECT_NEAR(E.ELEMENT_DATA(1), 20.0, 2e-5);
  EXPECT_NEAR(E.ELEMENT_DATA(6), 0.2, 2e-6);
  EXPECT_NEAR(E.ELEMENT_DATA(10), -0.01, 1e-7);
  // Window 3 closed, the view as it was.
  EXPECT_EQ(MS_WINDOWS.IWINDOW_CONTROL3, 1);
  float after[16];
  TRSAVE(after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(GeneralFitDialog, CancelKeepsTheBufferAndThePointsStay) {
  points(1.23456, 5, 0, 0, 0, 0);
  ELEMENT_GASH_INFO.ELEMENT_DATA(6) = 0.7;
  gui_test::answer("General Head Loss", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "1.235");  // rounded to 3 decimals when it opens
    EXPECT_EQ(w.field(9), "5");      // one point: K0 = its head
    w.set_field(4, "9");
    w.press("&Cancel");
  });
  GENERAL_HEAD_LOSS();
  EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(6), 0.7);
  EXPECT_EQ(GENERAL_HEAD.GEN_HEAD(2), 9.0);
}
