// The pump curve plot: usable points and their cell classes, the axis
// ranges with and without a display speed, the duty values, the margin
// bands and the curves' colours on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/gui.h"
#include "results/results.h"
#include "tests/graphics_test_support.h"

namespace {

class PumpPlot : public GraphicsTest {
 protected:
  PumpPlotLayout L;
  void SetUp() override {
    GraphicsTest::SetUp();
    PUMP_DATA8 = PUMP_DATA8_BLOCK();
    PUMP_DATA8.IDISPLAY_FLOW = 1;
  }
  // Rows of (flow, head, NPSH).
  void rows(std::initializer_list<std::array<double, 3>> r) {
    int j = 0;
    for (const auto& row : r) {
      ++j;
      for (int c = 1; c <= 3; ++c) PUMP_DATA8.FLOWHEADS8(j, c) = row[c - 1];
    }
  }
  void compute() {
    L = PumpPlotLayout();
    PUMP_POINT_LISTS(L);
    PUMP_PLOT_LIMITS(L);
    PUMP_DUTY_VALUES();
  }
  // The three-row pump of the plot cases, duty flow 80 m3/h.
  void three_rows() {
    rows({{0, 30, 0}, {50, 28, 2}, {100, 22, 3}});
    PUMP_DATA8.DUTY_FLOW = 80.0;
  }
  std::vector<RecordedLine> lines_in(int colour) const {
    std::vector<RecordedLine> out;
    for (const auto& l : surface.lines)
      if (l.colour == colour) out.push_back(l);
    return out;
  }
};

}  // namespace

// Head through (0,30), (50,28), (100,22) is 30 - 0.0008 q^2, so 24.88 at 80;
// NPSH through (0,0), (50,2), (100,3) is 0.05 q - 0.0002 q^2, 2.72 at 80.
// The head maximum grows by 5 % at each point: ((30 x 1.05) x 1.05) x 1.05
// = 34.72875; x from 0 - 100/10 to 100 + 100/50, y from -r/10 to max + r/50.
TEST_F(PumpPlot, ListsRangesAndDutyValues) {
  three_rows();
  compute();
  EXPECT_EQ(PUMP_DATA4.NVALY1, 3);
  EXPECT_EQ(PUMP_DATA4.NVALY2, 3);  // the zero NPSH at zero flow is kept
  EXPECT_EQ(PUMP_DATA4.FLOWHEAD4NP(1, 2), 0.0f);
  EXPECT_NEAR(PUMP_DATA8.DUTY_HEAD, 24.88, 1e-4);
  EXPECT_NEAR(PUMP_DATA8.DUTY_NPSH, 2.72, 1e-4);
  EXPECT_NEAR(L.value_max(1), 34.72875f, 1e-4);
  EXPECT_NEAR(L.x_min, -10.0f, 1e-4);
  EXPECT_NEAR(L.x_max, 102.0f, 1e-4);
  EXPECT_NEAR(L.y_min, -3.472875f, 1e-4);
  EXPECT_NEAR(L.y_max, 35.423325f, 1e-4);
  EXPECT_DOUBLE_EQ(PUMP_DATA8.SPEED_RATIO, -1.0);
  EXPECT_EQ(PUMP_DATA8.DUTY_FLOW_RATIO, 0.0);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(L.cell_class(j, 1), 1) << j;
    EXPECT_EQ(L.cell_class(j, 2), 1) << j;
  }
  EXPECT_EQ(L.cell_class(1, 3), 0);  // no power column
}

// Display 2900 over design 1450: ratio 2; the flow max doubles and the value
// max quadruples, the spare R/50 and r/50 stay those of the design ranges.
TEST_F(PumpPlot, DisplaySpeedMovesDutyAndAxes) {
  three_rows();
  PUMP_DATA8.PUMP_SPEED_DESIGN = 1450.0;
  PUMP_DATA8.PUMP_SPEED_DISPLAY = 2900.0;
  compute();
  EXPECT_DOUBLE_EQ(PUMP_DATA8.SPEED_RATIO, 2.0);
  EXPECT_NEAR(PUMP_DATA8.DUTY_FLOW_RATIO, 160.0, 1e-4);
  EXPECT_NEAR(PUMP_DATA8.DUTY_HEAD_RATIO, 99.52, 1e-3);
  EXPECT_NEAR(PUMP_DATA8.DUTY_NPSH_RATIO, 10.88, 1e-3);
  EXPECT_NEAR(L.x_max, 202.0f, 1e-4);
  EXPECT_NEAR(L.y_max, 139.609575f, 1e-3);

  open_graph_window(3, 320, 276, 150.0f, 125.0f);
  surface.forget_drawing();
  REDRAW_PUMP();
  EXPECT_FALSE(lines_in(gui::RGB(0, 255, 255)).empty());  // above the design speed: cyan
  EXPECT_TRUE(lines_in(gui::RGB(0, 255, 0)).empty());
  EXPECT_FALSE(lines_in(gui::RGB(0, 0, 255)).empty());
  PUMP_DATA8.PUMP_SPEED_DISPLAY = 1000.0;
  surface.forget_drawing();
  REDRAW_PUMP();
  EXPECT_TRUE(lines_in(gui::RGB(0, 255, 255)).empty());
  EXPECT_FALSE(lines_in(gui::RGB(0, 255, 0)).empty());
}

TEST_F(PumpPlot, DuplicateFlowsLeaveOneCellRed) {
  rows({{0, 30, 0}, {50, 28, 0}, {50, 27, 0}, {100, 20, 0}});
  compute();
  EXPECT_EQ(L.cell_class(1, 1), 1);
  EXPECT_EQ(L.cell_class(2, 1), 1);
  EXPECT_EQ(L.cell_class(3, 1), 2);
  EXPECT_EQ(L.cell_class(4, 1), 1);
  EXPECT_EQ(PUMP_DATA4.NVALY1, 3);
  EXPECT_EQ(PUMP_DATA4.FLOWHEAD4(2, 2), 28.0f);
  // Only the first zero NPSH at zero flow joins; nothing else is an NPSH point.
  EXPECT_EQ(PUMP_DATA4.NVALY2, 1);
}

TEST_F(PumpPlot, OneHeadPointIsAFlatLineWithoutDuty) {
  rows({{40, 25, 0}});
  PUMP_DATA8.DUTY_FLOW = 40.0;
  compute();
  EXPECT_EQ(PUMP_DATA4.NVALY1, 1);
  EXPECT_EQ(PUMP_DATA8.DUTY_HEAD, 0.0);
  float X[40], Y[40];
  const int n = PUMP_CURVE_POINTS(&PUMP_DATA4.FLOWHEAD4(1, 1), &PUMP_DATA4.FLOWHEAD4(1, 2), 1, L.flow_min,
                                  L.flow_max, 1.0f, 1.0f, X, Y);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(X[0], 0.0f);
  EXPECT_EQ(X[1], 40.0f);
  EXPECT_EQ(Y[0], 25.0f);
  EXPECT_EQ(Y[1], 25.0f);
}

// A curve starting above flow 0.01 gets a flat start from flow 0; 31 samples
// follow from the first to the last point.
TEST_F(PumpPlot, CurvesRunOverTheirPointsWithAFlatStart) {
  rows({{20, 30, 0}, {50, 28, 0}, {100, 22, 0}});
  compute();
  float X[40], Y[40];
  const int n = PUMP_CURVE_POINTS(&PUMP_DATA4.FLOWHEAD4(1, 1), &PUMP_DATA4.FLOWHEAD4(1, 2), PUMP_DATA4.NVALY1,
                                  L.flow_min, L.flow_max, 2.0f, 4.0f, X, Y);
  ASSERT_EQ(n, 32);
  EXPECT_EQ(X[0], 0.0f);
  EXPECT_EQ(Y[0], 120.0f);
  EXPECT_EQ(X[1], 40.0f);  // flows x 2
  EXPECT_NEAR(Y[1], 120.0f, 1e-3);  // values x 4
  EXPECT_NEAR(X[31], 200.0f, 1e-3);
  EXPECT_NEAR(Y[31], 88.0f, 1e-3);
}

// NPSH 0.05 q - 0.0002 q^2 raised by a margin: 0.5 m, or 10 %.
TEST_F(PumpPlot, MarginBandsAddMetresOrPerCent) {
  three_rows();
  compute();
  const float* q = &PUMP_DATA4.FLOWHEAD4NP(1, 1);
  const float* v = &PUMP_DATA4.FLOWHEAD4NP(1, 2);
  auto npsh = [](float x) { return 0.05f * x - 0.0002f * x * x; };
  float X[40], Y[40];
  int n = PUMP_CURVE_POINTS(q, v, 3, L.flow_max, L.flow_min, 1.0f, -0.5f, X, Y);
  ASSERT_EQ(n, 31);
  EXPECT_EQ(X[0], 0.0f);
  EXPECT_NEAR(X[30], 100.0f, 1e-4);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(Y[i], npsh(X[i]) + 0.5f, 1e-4) << X[i];
  n = PUMP_CURVE_POINTS(q, v, 3, L.flow_max, L.flow_min, 1.0f, 1.1f, X, Y);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(Y[i], npsh(X[i]) * 1.1f, 1e-4) << X[i];

  // Drawn: one band from flow 0 to 100, closed down to 0, in its colour.
  PUMP_DATA8.NPSH_MARGIN1 = 0.5;
  open_graph_window(3, 320, 276, 150.0f, 125.0f);
  surface.forget_drawing();
  REDRAW_PUMP();
  ASSERT_EQ(surface.polygons.size(), 1u);
  EXPECT_EQ(surface.polygons[0].colour, gui::RGB(255, 230, 230));
  EXPECT_EQ(surface.polygons[0].x.size(), 33u);
}

// Blended from 0.5 m at the duty flow 80 to 1.5 m at 120: 1.0 m at 100.
// Past the last NPSH point (100) the samples keep the value at 100.
TEST_F(PumpPlot, BlendedMarginRisesLinearlyToItsEndFlow) {
  three_rows();
  PUMP_DATA8.NPSH_MARGIN1 = 0.5;
  PUMP_DATA8.NPSH_MARGIN2 = 1.5;
  PUMP_DATA8.NPSH_MARGIN2_FLOW = 120.0;
  PUMP_DATA8.ISMOOTH_MARGIN = 1;
  compute();
  float X[40], Y[40];
  const int n = PUMP_CURVE_POINTS1(&PUMP_DATA4.FLOWHEAD4NP(1, 1), &PUMP_DATA4.FLOWHEAD4NP(1, 2), 3, 120.0f, 80.0f,
                                   1.0f, -1.5f, -0.5f, X, Y);
  ASSERT_EQ(n, 31);
  EXPECT_NEAR(X[0], 80.0f, 1e-4);
  EXPECT_NEAR(Y[0], 2.72f + 0.5f, 1e-4);
  EXPECT_NEAR(X[15], 100.0f, 1e-4);
  EXPECT_NEAR(Y[15], 3.0f + 1.0f, 1e-4);
  EXPECT_NEAR(X[30], 120.0f, 1e-4);
  EXPECT_NEAR(Y[30], 3.0f + 1.5f, 1e-4);

  // Drawn: band 1 from 0 to the duty flow, band 2 from there to 120.
  open_graph_window(3, 320, 276, 150.0f, 125.0f);
  surface.forget_drawing();
  REDRAW_PUMP();
  EXPECT_EQ(surface.polygons.size(), 2u);
}

TEST_F(PumpPlot, PowerAndEfficiencyModesUseTheirOwnRanges) {
  rows({{0, 30, 0}, {100, 22, 0}});
  PUMP_DATA8.FLOWHEADS8(1, 4) = 3.0;
  PUMP_DATA8.FLOWHEADS8(2, 4) = 7.0;
  PUMP_DATA8.FLOWHEADS8(1, 5) = 50.0;
  PUMP_DATA8.FLOWHEADS8(2, 5) = 90.0;
  PUMP_DATA8.DUTY_FLOW = 50.0;
  PUMP_DATA8.PUMP_SPEED_DESIGN = 1450.0;
  PUMP_DATA8.PUMP_SPEED_DISPLAY = 2900.0;
  PUMP_DATA8.IDISPLAY_FLOW = 0;
  PUMP_DATA8.IDISPLAY_POWER = 1;
  compute();
  // Power max: 3 x 1.05, then 7 x 1.05 = 7.35; value range 7.35 (min 0); x 4.
  EXPECT_NEAR(L.value_high, 7.35f * 4.0f, 1e-4);
  EXPECT_NEAR(L.y_max, 7.35f * 4.0f + 7.35f / 50.0f, 1e-4);
  EXPECT_NEAR(PUMP_DATA8.DUTY_POWER, 5.0, 1e-4);
  EXPECT_NEAR(PUMP_DATA8.DUTY_POWER_RATIO, 40.0, 1e-3);
  EXPECT_NEAR(PUMP_DATA8.DUTY_EFFY_RATIO, 70.0, 1e-3);
  PUMP_DATA8.IDISPLAY_POWER = 0;
  PUMP_DATA8.IDISPLAY_EFFY = 1;
  compute();
  EXPECT_NEAR(L.value_high, 90.0f * 1.05f * 4.0f, 1e-3);
}
