// Prepared pump curves: which rows take part, their order, evaluation inside
// and beyond the curve, and the NPSH margin.
#include <gtest/gtest.h>

#include <cmath>

#include "model/model.h"
#include "solver/solver.h"

namespace {

struct Row {
  float flow, head, npsh, power, effy;
};

void set_pump(int p, std::initializer_list<Row> rows) {
  PUMP_DATA.NPUMP = std::max(PUMP_DATA.NPUMP, p);
  for (int j = 1; j <= 10; ++j) {
    PUMP_DATA.FLOW(j, p) = PUMP_DATA.HEAD(j, p) = PUMP_DATA.HEADNPSH(j, p) = 0.0f;
    PUMP_DATA.FLOWPOWR(j, p) = PUMP_DATA.FLOWEFFY(j, p) = 0.0f;
  }
  int j = 0;
  for (const Row& r : rows) {
    ++j;
    PUMP_DATA.FLOW(j, p) = r.flow;
    PUMP_DATA.HEAD(j, p) = r.head;
    PUMP_DATA.HEADNPSH(j, p) = r.npsh;
    PUMP_DATA.FLOWPOWR(j, p) = r.power;
    PUMP_DATA.FLOWEFFY(j, p) = r.effy;
  }
}

// Pump 1: rows out of flow order, a repeated flow (50), a zero NPSH at a
// non-zero flow, a power curve one point shorter than the others.
class PumpCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    set_pump(1, {{100, 45, 3, 20, 70},
                 {10, 50, 0, 10, 30},
                 {50, 48.5f, 2, 15, 55},
                 {150, 38, 4.5f, 24, 75},
                 {200, 28, 7, 0, 68},
                 {50, 47, 2.2f, 15.5f, 56}});
    PUMP_DATA.DUTY_FLOW_STORE(1) = 120.0f;
    PUMP_DATA.NPSH_MARGIN1_STORE(1) = 1.5f;
    PUMP_DATA.NPSH_MARGIN2_STORE(1) = -10.0f;
    PREPARE_CENTRIFUGAL_PUMPS();
  }
  static float head(float q) {
    float h, n, p, e, m;
    GET_CENTRIFUGAL_PUMP_OP(1, q, h, n, p, e, m);
    return h;
  }
  static float margin(float q) {
    float h, n, p, e, m;
    GET_CENTRIFUGAL_PUMP_OP(1, q, h, n, p, e, m);
    return m;
  }
};

TEST_F(PumpCurves, PreparedListsAreSortedAndThinned) {
  // Head: flows 10, 50, 100, 150, 200; of the two rows at 50 the one first
  // after the exchange sort (48.5) stays.
  ASSERT_EQ(PUMP_DATACALC4.NVAL_HEAD(1), 5);
  const float flows[] = {10, 50, 100, 150, 200}, heads[] = {50, 48.5f, 45, 38, 28};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4(k, 1, 1), flows[k - 1]);
    EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4(k, 2, 1), heads[k - 1]);
  }
  // NPSH: the zero at flow 10 is not a point; 50, 100, 150, 200 remain.
  EXPECT_EQ(PUMP_DATACALC4.NVAL_NPSH(1), 4);
  EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4NP(1, 1, 1), 50.0f);
  EXPECT_EQ(PUMP_DATACALC4.NVAL_POWR(1), 4);
  EXPECT_EQ(PUMP_DATACALC4.FLOWPOWR_CALC4(4, 1, 1), 150.0f);
  EXPECT_EQ(PUMP_DATACALC4.NVAL_EFFY(1), 5);
}

TEST_F(PumpCurves, ZeroNpshAtZeroFlowOnlyAhead) {
  set_pump(2, {{20, 30, 1, 0, 0}, {0, 35, 0, 0, 0}, {40, 25, 2, 0, 0}});
  set_pump(3, {{0, 30, 0, 0, 0}, {20, 28, 1, 0, 0}, {40, 25, 2, 0, 0}});
  PREPARE_CENTRIFUGAL_PUMPS();
  EXPECT_EQ(PUMP_DATACALC4.NVAL_NPSH(2), 2);  // (0, 0) after a kept row is dropped
  EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4NP(1, 1, 2), 20.0f);
  EXPECT_EQ(PUMP_DATACALC4.NVAL_NPSH(3), 3);  // (0, 0) first is kept
  EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4NP(1, 1, 3), 0.0f);
  EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4NP(2, 1, 3), 20.0f);
}

TEST_F(PumpCurves, EvaluationInsideAtAndBeyondTheCurve) {
  // Expected: four-point Lagrange interpolation of the prepared list, and
  // beyond its last point the line with the slope of the last 5 % of the
  // list's own flow range (python3).
  struct {
    float q;
    double want;
  } cases[] = {
      {-3.0f, 0.0}, {0.0f, 0.0},           // no flow gives 0
      {5.0f, 50.0},                        // below the first point: its value
      {10.0f, 50.0}, {200.0f, 28.0},       // at the points
      {30.0f, 49.32666666666667}, {75.0f, 47.074032738095234},
      {250.0f, 16.907174999999995},        // beyond the last point
  };
  for (const auto& c : cases) EXPECT_NEAR(head(c.q), c.want, 1e-5 * 50) << "flow " << c.q;
  float h, n, p, e, m;
  GET_CENTRIFUGAL_PUMP_OP(1, 75.0f, h, n, p, e, m);
  EXPECT_NEAR(n, 2.46875, 1e-5);
  // The power list ends at 150 and extrapolates from its own last point.
  GET_CENTRIFUGAL_PUMP_OP(1, 180.0f, h, n, p, e, m);
  EXPECT_NEAR(p, 26.20865, 1e-4);
  GET_CENTRIFUGAL_PUMP_OP(1, 250.0f, h, n, p, e, m);
  EXPECT_NEAR(e, 55.6513, 1e-4);
}

TEST_F(PumpCurves, OnePointAndEmptyLists) {
  set_pump(2, {{60, 33, 0, 0, 0}});
  set_pump(3, {});
  PREPARE_CENTRIFUGAL_PUMPS();
  float h, n, p, e, m;
  for (float q : {-20.0f, 0.0f, 60.0f, 500.0f}) {
    GET_CENTRIFUGAL_PUMP_OP(2, q, h, n, p, e, m);
    EXPECT_EQ(h, 33.0f) << q;
  }
  // An empty list reads 0, not what pump 1 left in the same slots earlier.
  GET_CENTRIFUGAL_PUMP_OP(3, 75.0f, h, n, p, e, m);
  EXPECT_EQ(h, 0.0f);
  // A curve number outside the library gives zeros.
  GET_CENTRIFUGAL_PUMP_OP(9, 75.0f, h, n, p, e, m);
  EXPECT_EQ(h, 0.0f);
}

TEST_F(PumpCurves, PreparationForgetsAnEarlierNetwork) {
  NEW_SYSTEM1();
  set_pump(1, {});
  PREPARE_CENTRIFUGAL_PUMPS();
  EXPECT_EQ(head(75.0f), 0.0f);
  EXPECT_EQ(PUMP_DATACALC4.FLOWHEAD_CALC4(1, 2, 1), 0.0f);
}

TEST_F(PumpCurves, NpshMargins) {
  // Below the duty flow 120: NPSH + 1.5 m; above it: NPSH x 1.1.
  EXPECT_NEAR(margin(100.0f), 4.5, 1e-5);
  EXPECT_NEAR(margin(160.0f), 5.3944, 1e-5);
  // A margin of 1e-7 counts as none.
  PUMP_DATA.NPSH_MARGIN1_STORE(1) = 1e-7f;
  EXPECT_NEAR(margin(100.0f), 3.0, 1e-5);
  PUMP_DATA.NPSH_MARGIN1_STORE(1) = 1.5f;
  // Blending up to 120 % of the duty flow (margin-2 flow -120): at the duty
  // flow the margin-1 value, then the straight blend, continued beyond.
  PUMP_DATA.ISMOOTH_MARGIN_STORE(1) = 1;
  PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(1) = -120.0f;
  EXPECT_NEAR(margin(120.0f), 5.012, 1e-5);
  EXPECT_NEAR(margin(130.0f), 4.861210666666667, 1e-5);
  EXPECT_NEAR(margin(170.0f), 4.618053333333334, 1e-5);
  // A margin-2 flow above the duty flow is used as it stands; 0 means the
  // last flow of the NPSH list (200).
  PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(1) = 180.0f;
  EXPECT_NEAR(margin(130.0f), 5.155466666666666, 1e-5);
  PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(1) = 0.0f;
  EXPECT_NEAR(margin(130.0f), 5.208, 1e-5);
}

}  // namespace
