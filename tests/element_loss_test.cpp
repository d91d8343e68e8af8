// The element loss dispatcher (pumps, control valve, fittings, tees, element
// kinds) and the branch law built from a branch's items.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

const double G = 9.80665;

void expect_rel(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 3e-5 * std::fabs(want) + 1e-9) << what;
}

// Every element of the network gets the fluid of the branch it is in.
void set_fluid(int b, float density, float visc_cst) {
  BRANCHES.BRANCH_DENS(b) = density;
  BRANCHES.BRANCH_VISC(b) = visc_cst;
  for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
    ELEMENTS.ELEM_DENS(IGET_JPOS(b, k)) = density;
    ELEMENTS.ELEM_VISC(IGET_JPOS(b, k)) = visc_cst;
  }
}

struct Law {
  float quad[3] = {9, 9, 9}, deriv[2] = {9, 9}, static_head = 9, factor = 9;
  int istat = 9, itee = 9, code = 0;
};

Law loss(int b, int code, float m, bool initial = false) {
  Law l;
  l.code = code;
  ELEMENT_LOSS(b, l.code, l.quad, l.deriv, m, l.static_head, initial, l.factor, l.istat, l.itee);
  return l;
}

float el(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }
float& el_ref(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }
int& iel_ref(int b, int k, int i) { return ELEMENTS.IEL_DATA(i, IGET_JPOS(b, k)); }

// ---- Pumps and the control valve: one branch of one element each. ----

class PumpElements : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_branch(1, 2, {1});   // centrifugal pump
    add_branch(1, 2, {2});   // positive displacement pump
    add_branch(1, 2, {11});  // control valve
    for (int b = 1; b <= 3; ++b) set_fluid(b, 1000.0f, 1.0f);
    // The pump curve of the curve tests: flows 10..200 m3/h, heads 50..28 m.
    PUMP_DATA.NPUMP = 2;
    const float flow[] = {100, 10, 50, 150, 200, 50}, head[] = {45, 50, 48.5f, 38, 28, 47};
    for (int j = 1; j <= 6; ++j) {
      PUMP_DATA.FLOW(j, 1) = flow[j - 1];
      PUMP_DATA.HEAD(j, 1) = head[j - 1];
    }
    PUMP_DATA.FLOW(1, 2) = 60.0f;  // a one-point curve
    PUMP_DATA.HEAD(1, 2) = 30.0f;
    PUMP_DATA.PUMP_SPEED_STORE(1) = 1450.0f;
    PUMP_DATA.PUMP_SPEED_STORE(2) = 1450.0f;
    PREPARE_CENTRIFUGAL_PUMPS();
    iel_ref(1, 1, 2) = 1;
  }
  // Mass flow of Q m3/h of water at 1000 kg/m3.
  static float m_of(double q_m3h) { return static_cast<float>(q_m3h / 3.6); }
  static double head_rise(const Law& l, float m) { return -(l.quad[0] + l.quad[1] * m + l.quad[2] * m * std::fabs(m)); }
};

TEST_F(PumpElements, CentrifugalPumpAlongItsCurve) {
  // Heads from the prepared curve (the pump curve tests' python3 values);
  // beyond the last point the line H(n) - DYDX q(n) + DYDX Q with
  // DYDX = -798.6834 m per m3/s, C1 = 72.3713 m. Driven backwards the head
  // rises from the 50 m shut-off head by 2.5 x 798.6834 m per m3/s (steeper
  // than the mean fall, 22 m over 190 m3/h), that slope in the law.
  const double rise = 2.5 * 798.6834 / 3600.0;  // m per m3/h
  struct {
    double q;  // m3/h, signed
    double head;
    const char* what;
  } cases[] = {
      {75.0, 47.074032738095234, "inside"},
      {100.0, 45.0, "at a point"},
      {5.0, 50.0, "below the first point"},
      {200.0, 28.0, "at the last point: both formulas agree"},
      {250.0, 16.907174999999995, "beyond the last point"},
      {-5.0, 50.0 + rise * 5.0, "backwards, slowly: from the shut-off head"},
      {-75.0, 50.0 + rise * 75.0, "backwards within the curve's range"},
      // Forwards the line goes on below nothing (the pump brakes the flow);
      // backwards the pump resists the more, the faster it is driven.
      {400.0, 16.907174999999995 - 798.6834 / 24.0, "forwards far beyond: the line below nothing"},
      {-250.0, 50.0 + rise * 250.0, "backwards beyond the curve"},
      {-400.0, 50.0 + rise * 400.0, "backwards far beyond"},
      {-3000.0, 50.0 + rise * 3000.0, "backwards fifteen times beyond"},
  };
  for (const auto& c : cases) {
    float m = m_of(c.q);
    Law l = loss(1, 1, m);
    expect_rel(head_rise(l, m), c.head, c.what);
    EXPECT_EQ(l.quad[2], 0.0f) << c.what;
  }
  Law beyond = loss(1, 1, m_of(250.0));
  expect_rel(PUMP_DATA.COEFF(1, 1), 72.3713, "COEFF(1) beyond");
  expect_rel(PUMP_DATA.COEFF(2, 1), -798.6834, "COEFF(2) beyond");
  expect_rel(beyond.quad[1], 798.6834 / 1000.0, "slope per kg/s");
  // Backwards the law holds its rise: the shut-off head and the slope.
  Law backwards = loss(1, 1, m_of(-75.0));
  expect_rel(PUMP_DATA.COEFF(1, 1), 50.0, "COEFF(1) backwards");
  expect_rel(PUMP_DATA.COEFF(2, 1), -2.5 * 798.6834, "COEFF(2) backwards");
  expect_rel(backwards.quad[0], -50.0, "the shut-off head");
  expect_rel(backwards.quad[1], 2.5 * 798.6834 / 1000.0, "the rise per kg/s");
  // The reverse-flagged pump driven along the branch: backwards in its own
  // direction, so it resists towards the start.
  iel_ref(1, 1, 3) = 1;
  expect_rel(head_rise(loss(1, 1, m_of(400.0)), m_of(400.0)), -(50.0 + rise * 400.0), "flagged, far beyond");
  expect_rel(head_rise(loss(1, 1, m_of(75.0)), m_of(75.0)), -(50.0 + rise * 75.0), "flagged, backwards");
  iel_ref(1, 1, 3) = 0;
}

// Curves of two points, read as the line through them, and one of three
// that flattens at its end: driven backwards, the head rises from the
// shut-off head (never below nothing) by 2.5 times the steeper of the fall
// over the last 5 % and the mean fall, or by the heads over the flow range
// for a curve that ends no lower than it starts, so that every reversed pump
// resists. The three points 40, 25 and 20 m at 0, 50 and 100 m3/h lie on
// h = 40 - 0.4 q + 0.002 q^2, flat at 100 m3/h: 20.05 m at 95 m3/h, a fall of
// 0.01 m per m3/h over the last 5 %, against a mean fall of 0.2.
TEST_F(PumpElements, APumpDrivenBackwardsRisesFromItsShutOffHead) {
  const struct {
    float h0, h50, h100;  // m at 0, 50 (0: no point there) and 100 m3/h
    double rise;          // m per m3/h
    const char* what;
  } rows[] = {
      {40.0f, 0.0f, 20.0f, 2.5 * 0.2, "falling"},
      {40.0f, 0.0f, 40.0f, 2.5 * 0.4, "flat"},
      {30.0f, 0.0f, 40.0f, 2.5 * 0.4, "rising"},
      {40.0f, 25.0f, 20.0f, 2.5 * 0.2, "flattening at its end: the mean fall"},
  };
  iel_ref(1, 1, 2) = 2;
  for (const auto& r : rows) {
    // A point of no head does not count.
    const float flow[] = {0.0f, r.h50 != 0.0f ? 50.0f : 0.0f, 100.0f}, head[] = {r.h0, r.h50, r.h100};
    for (int j = 1; j <= 3; ++j) {
      PUMP_DATA.FLOW(j, 2) = flow[j - 1];
      PUMP_DATA.HEAD(j, 2) = head[j - 1];
    }
    PREPARE_CENTRIFUGAL_PUMPS();
    for (double q : {-1.0, -50.0, -300.0}) {
      const float m = m_of(q);
      const Law l = loss(1, 1, m);
      expect_rel(head_rise(l, m), r.h0 - r.rise * q, r.what);
      expect_rel(l.quad[1], r.rise * 3600.0 / 1000.0, r.what);
    }
  }
}

TEST_F(PumpElements, CentrifugalPumpReverseFlagAndSpeed) {
  iel_ref(1, 1, 3) = 1;  // pumps from end to start
  Law l = loss(1, 1, m_of(-75.0));
  expect_rel(l.quad[0], 47.074032738095234, "head acts towards the start");
  iel_ref(1, 1, 3) = 0;
  // Half speed: the curve read at twice the flow, heads x 1/4.
  el_ref(1, 1, 11) = 725.0f;
  float m = m_of(37.5);
  expect_rel(head_rise(loss(1, 1, m), m), 0.25 * 47.074032738095234, "half speed inside");
  m = m_of(125.0);
  expect_rel(head_rise(loss(1, 1, m), m), 0.25 * 16.907174999999995, "half speed beyond");
  // No design speed: ratio 1.
  PUMP_DATA.PUMP_SPEED_STORE(1) = 0.0f;
  m = m_of(75.0);
  expect_rel(head_rise(loss(1, 1, m), m), 47.074032738095234, "no design speed");
  // A one-point curve: its head x ratio^2 at every flow.
  iel_ref(1, 1, 2) = 2;
  el_ref(1, 1, 11) = 2900.0f;
  for (double q : {-50.0, 0.0, 60.0, 400.0}) expect_rel(head_rise(loss(1, 1, m_of(q)), m_of(q)), 120.0, "one point");
}

TEST_F(PumpElements, CurveNumberOutsideTheLibraryGivesNoHead) {
  iel_ref(1, 1, 2) = 7;
  el_ref(1, 1, 1) = 1.5f;
  PUMP_DATA.COEFF(1, 1) = 123.0f;
  Law l = loss(1, 1, m_of(75.0));
  EXPECT_EQ(l.quad[0], 0.0f);
  EXPECT_EQ(l.quad[1], 0.0f);
  EXPECT_EQ(l.static_head, 1.5f);  // the element's own head change stays
  EXPECT_EQ(PUMP_DATA.COEFF(1, 1), 123.0f);
  iel_ref(1, 1, 2) = 0;  // 0 reads as curve 1
  expect_rel(head_rise(loss(1, 1, m_of(75.0)), m_of(75.0)), 47.074032738095234, "curve 0 is curve 1");
}

TEST_F(PumpElements, DisplacementPumpAdaptsItsHead) {
  el_ref(2, 1, 3) = 36.0f;  // set flow 36 m3/h = 0.01 m3/s
  // First linearisation: 100 m, slope -100 / (2 x 0.01) / 1000.
  Law l = loss(2, 1, 3.0f, true);
  EXPECT_FLOAT_EQ(l.quad[0], -100.0f);
  EXPECT_FLOAT_EQ(l.quad[1], -5.0f);
  EXPECT_FLOAT_EQ(el(2, 1, 1), 0.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.SPARE_DATA(1, IGET_JPOS(2, 1)), -100.0f);
  // At half the set flow the head doubles: -100 x 0.01 / 0.005.
  l = loss(2, 1, 5.0f);
  EXPECT_FLOAT_EQ(l.quad[0], -200.0f);
  EXPECT_FLOAT_EQ(l.quad[1], 10.0f);  // -(-200 / 0.02) / 1000
  // At the set flow it stays.
  l = loss(2, 1, 10.0f);
  EXPECT_FLOAT_EQ(l.quad[0], -200.0f);
  // Reverse flag: the sign of the head is kept from one evaluation to the next.
  iel_ref(2, 1, 3) = 1;
  l = loss(2, 1, -3.0f, true);
  EXPECT_FLOAT_EQ(l.quad[0], 100.0f);
  l = loss(2, 1, -5.0f);
  EXPECT_FLOAT_EQ(l.quad[0], 200.0f);
}

TEST_F(PumpElements, ControlValveHeadAndFlowControl) {
  el_ref(3, 1, 1) = 2.5f;
  el_ref(3, 1, 3) = 12.0f;
  iel_ref(3, 1, 1) = 256 + 1;  // head control
  Law l = loss(3, 1, 4.0f);
  EXPECT_FLOAT_EQ(l.quad[0], -12.0f);
  EXPECT_EQ(l.quad[1], 0.0f);
  EXPECT_EQ(l.static_head, 2.5f);  // as found on entry
  EXPECT_EQ(el(3, 1, 1), 0.0f);    // then cleared in the model
  Law other = loss(3, 1, -40.0f);
  EXPECT_FLOAT_EQ(other.quad[0], -12.0f);  // whatever the flow
  iel_ref(3, 1, 3) = 1;
  EXPECT_FLOAT_EQ(loss(3, 1, 4.0f).quad[0], 12.0f);
  // Flow control at 36 m3/h: -100 m to start, slope 100 / (4 x 0.01) / 1000.
  iel_ref(3, 1, 1) = 1;
  el_ref(3, 1, 3) = 36.0f;
  l = loss(3, 1, 4.0f, true);
  EXPECT_FLOAT_EQ(l.quad[0], -100.0f);
  EXPECT_FLOAT_EQ(l.quad[1], 2.5f);
  // At four times the set flow the stored head is a quarter, whatever the
  // reverse flag (the valve throttles: -25 m + 2.5 x 40 kg/s).
  l = loss(3, 1, 40.0f);
  EXPECT_FLOAT_EQ(l.quad[0], -25.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.SPARE_DATA(1, IGET_JPOS(3, 1)), -25.0f);
  // Below the set flow the head scaled up would drive the flow on (-62.5 m
  // + 2.5 x 4 kg/s): the passive valve stands fully open, no law, and keeps
  // the head it held.
  l = loss(3, 1, 4.0f);
  EXPECT_EQ(l.quad[0], 0.0f);
  EXPECT_EQ(l.quad[1], 0.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.SPARE_DATA(1, IGET_JPOS(3, 1)), -25.0f);
}

// ---- Element kinds, fittings and tees. ----

// Junction 2 joins branch 1 (in), 3 (in) and 4 (out); branch 2 feeds
// junction 1. Diameters 100, 50, 80, 150 mm.
class BranchItems : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_junction(3, -10.0f, 0.0f);
    add_junction(4, 10.0f, 10.0f);
    add_junction(5, 20.0f, 0.0f);
    add_branch(1, 2, {3, 5}, 100.0f);
    add_branch(3, 1, {3}, 50.0f);
    add_branch(4, 2, {3}, 80.0f);
    add_branch(2, 5, {3}, 150.0f);
    for (int b = 1; b <= 4; ++b) set_fluid(b, 1000.0f, 1.0f);
    ELEMENTS.ELEM_DENS(IGET_JPOS(1, 2)) = 800.0f;  // the valve's fluid is lighter
    BRANCHES.BRANCH_ROUGH(1) = 0.046f;
    el_ref(1, 1, 2) = 50.0f;
    el_ref(1, 1, 1) = 2.0f;
    iel_ref(1, 2, 1) = 1;
    // The analysis's neighbour data and the iteration's flows.
    for (int b = 1; b <= 4; ++b) {
      float ds, de;
      int cs, ce;
      CHECK_FOR_DIA_CHANGE(b, ds, cs, de, ce);
      BRANCHES.START_END_DIA(1, b) = ds;
      BRANCHES.START_END_DIA(2, b) = de;
      BRANCHES.ISTART_END_COUNT(1, b) = cs;
      BRANCHES.ISTART_END_COUNT(2, b) = ce;
    }
    PFDA4.NBRANCH_REQUIRED = 4;
    const float q0[] = {10.0f, 10.0f, 14.0f, 24.0f};
    for (int ii = 1; ii <= 4; ++ii) {
      PFDA4.IREQUIRED_BRANCH(ii) = ii;
      PFDA7.Q0(ii) = q0[ii - 1];
    }
  }
};

TEST_F(BranchItems, PipeRoughnessAbsoluteOrRelative) {
  // 50 m of 100 mm pipe, 10 kg/s of water (0.01 m3/s): F = 8080.0657 m per
  // (m3/s)^2 by the friction reference of the pipe tests (python3), per
  // (kg/s)^2 divided by 1000^2.
  Law l = loss(1, 1, 10.0f);
  expect_rel(l.quad[2], 8080.065701721732 / 1e6, "absolute 0.046 mm");
  EXPECT_EQ(l.static_head, 2.0f);
  expect_rel(l.factor, 1000.0 * G / 1e5, "factor");
  expect_rel(l.deriv[0], 2.0 * 8080.065701721732, "derivative coefficient");
  EXPECT_EQ(l.deriv[1], 1.0f);
  BRANCHES.BRANCH_ROUGH(1) = -0.00046f;  // e/D = 0.00046 of 100 mm
  expect_rel(loss(1, 1, 10.0f).quad[2], 8080.065701721732 / 1e6, "relative 0.00046");
}

TEST_F(BranchItems, PipeFrictionFollowsEveryInputAtTheSameFlow) {
  // The same slot and flow again after each change of the pipe's data: each
  // result must be that of the changed pipe (factors of the pipe tests'
  // reference, python3), never the one before.
  Law l = loss(1, 1, 10.0f);
  expect_rel(l.quad[2], 8080.065701721732 / 1e6, "50 m");
  el_ref(1, 1, 2) = 100.0f;
  expect_rel(loss(1, 1, 10.0f).quad[2], 2.0 * 8080.065701721732 / 1e6, "100 m: twice the loss");
  el_ref(1, 1, 2) = 50.0f;
  expect_rel(loss(1, 1, 10.0f).quad[2], 8080.065701721732 / 1e6, "back to 50 m");
  BRANCHES.BRANCH_ROUGH(1) = 0.0f;
  expect_rel(loss(1, 1, 10.0f).quad[2], 7078.934248331473 / 1e6, "smooth");
  // Two 90-degree bends of R/D 1.5 with and without their centre lines.
  iel_ref(1, 1, 6) = 2;
  el_ref(1, 1, 5) = 1.5f;
  double pipe = loss(1, 1, 10.0f).quad[2];
  DRAWING_TOOLS.IBEND_TYPE = 1;
  double without = loss(1, 1, 10.0f).quad[2];
  DRAWING_TOOLS.IBEND_TYPE = 0;
  EXPECT_GT(pipe, without);
  expect_rel(loss(1, 1, 10.0f).quad[2], pipe, "bends with centre lines again");
}

TEST_F(BranchItems, KindsWithAndWithoutStaticHead) {
  int j = IGET_JPOS(1, 1);
  ELEMENTS.EL_DATA(1, j) = 3.0f;
  ELEMENTS.EL_DATA(6, j) = 2.0f;
  ELEMENTS.IEL_DATA(1, j) = 2;
  // Nozzle Kvel 2 in 100 mm: F = 1653.1016588512941 (fitting tests); no static head.
  ELEMENTS.ITYPE_EL(j) = 12;
  Law l = loss(1, 1, 10.0f);
  expect_rel(l.quad[2], 1653.1016588512941 / 1e6, "nozzle");
  EXPECT_EQ(l.static_head, 0.0f);
  // Heat exchangers and the general element keep their head change.
  for (int kind : {16, 17, 18}) {
    ELEMENTS.ITYPE_EL(j) = kind;
    l = loss(1, 1, 10.0f);
    expect_rel(l.quad[2], 1653.1016588512941 / 1e6, "kind " + std::to_string(kind));
    EXPECT_EQ(l.static_head, 3.0f);
  }
  // A reservoir's static head comes from its depth rule: DH -3 with depth 2
  // gives -2 forward and reverse, exit factor 2 only.
  ELEMENTS.ITYPE_EL(j) = 15;
  ELEMENTS.EL_DATA(1, j) = -3.0f;
  ELEMENTS.EL_DATA(8, j) = 2.0f;
  l = loss(1, 1, -10.0f);
  EXPECT_EQ(l.static_head, -2.0f);
  expect_rel(l.quad[2], 1653.1016588512941 / 1e6, "reservoir");
  // An orifice: bore 50 mm, F = 24542.707895577423 at Re 254655 (0.01 m3/s).
  ELEMENTS.ITYPE_EL(j) = 14;
  ELEMENTS.EL_DATA(7, j) = 50.0f;
  l = loss(1, 1, 10.0f);
  expect_rel(l.quad[2], 24542.707895577423 / 1e6, "orifice");
  EXPECT_EQ(l.static_head, 0.0f);
  expect_rel(l.deriv[0], 2.0 * 24542.707895577423, "orifice derivative");
  // A kind outside 1..18 has no law at all.
  ELEMENTS.ITYPE_EL(j) = 0;
  l = loss(1, 1, 10.0f);
  EXPECT_EQ(l.quad[2], 0.0f);
  EXPECT_EQ(l.static_head, 0.0f);
  EXPECT_EQ(l.istat, 0);
}

TEST_F(BranchItems, EndFittingsFollowTheFlow) {
  BRANCHES.IENLARGE(1) = 900 * 1000 + 900;
  // Start: 50 mm neighbour into 100 mm, an abrupt enlargement forward
  // (7314.974840416977), an abrupt contraction backwards (4422.046937427212).
  Law l = loss(1, -1, 10.0f);
  EXPECT_EQ(l.istat, 0);
  expect_rel(l.quad[2], 7314.974840416977 / 1e6, "start forward");
  EXPECT_EQ(l.static_head, 0.0f);
  expect_rel(loss(1, -1, -10.0f).quad[2], 4422.046937427212 / 1e6, "start reversed");
  // End: into the last neighbour found there (150 mm).
  expect_rel(loss(1, -2, 10.0f).quad[2], 246.97746956487418 / 1e6, "end forward");
  // A gradual code: 225 = 45 degrees, 100 mm into 50 mm backwards.
  BRANCHES.IENLARGE(1) = 225;
  expect_rel(loss(1, -1, -10.0f).quad[2], 3036.550160916657 / 1e6, "45 degree contraction");
  // Code 0: no fitting, whatever the neighbour.
  l = loss(1, -2, 10.0f);
  EXPECT_EQ(l.istat, 1);
  EXPECT_EQ(l.quad[2], 0.0f);
  // A neighbour without a diameter gives no fitting, not an infinite factor.
  BRANCHES.START_END_DIA(1, 1) = 0.5f;
  l = loss(1, -1, 10.0f);
  EXPECT_EQ(l.istat, 1);
  EXPECT_EQ(l.quad[2], 0.0f);
}

TEST_F(BranchItems, CodesThatDoNotApply) {
  Law l = loss(1, -3, 10.0f);  // one other branch at the start: no tee
  EXPECT_EQ(l.istat, 1);
  EXPECT_EQ(l.quad[2], 0.0f);
  l = loss(1, -5, 10.0f);
  EXPECT_EQ(l.istat, 0);
  EXPECT_EQ(l.quad[0], 0.0f);
  EXPECT_EQ(l.quad[2], 0.0f);
  EXPECT_EQ(l.code, -5);
}

TEST_F(BranchItems, TeeTypesAtAThreeWayJunction) {
  // Junction 2: branch 1 brings 10, branch 3 brings 14, branch 4 takes 24.
  // Velocities: 1.2732395 (b1, 100 mm), 2.7852115 (b3, 80 mm), 1.3581222 (b4).
  // Tee laws from the tee polynomials with r = own / largest velocity (python3).
  // No side leg marked: no tee loss.
  Law l = loss(1, -4, 10.0f);
  EXPECT_EQ(l.istat, 0);
  EXPECT_EQ(l.itee, 0);
  EXPECT_EQ(l.code, -5);
  // Side leg = branch 4, which carries the largest flow: combining, type 4.
  BRANCHES.ITEE_START(4) = 1;
  l = loss(1, -4, 10.0f);
  EXPECT_EQ(l.itee, 4);
  EXPECT_EQ(l.code, -4);
  expect_rel(l.quad[2], 763.2933142009756 / 1e6, "type 4");
  EXPECT_EQ(loss(3, -4, 14.0f).itee, 4);
  // The largest branch itself takes none.
  l = loss(4, -3, 24.0f);
  EXPECT_EQ(l.itee, 0);
  EXPECT_EQ(l.code, -5);
  // Side leg = branch 3: branch 1 is a run leg (5), branch 3 the side leg (6).
  BRANCHES.ITEE_START(4) = 0;
  BRANCHES.ITEE_END(3) = 1;
  EXPECT_EQ(loss(1, -4, 10.0f).itee, 5);
  EXPECT_EQ(loss(3, -4, 14.0f).itee, 6);
  // Dividing flow (all reversed): 4 brings 24, 1 and 3 take 10 and 14.
  for (int ii = 1; ii <= 4; ++ii) PFDA7.Q0(ii) = -PFDA7.Q0(ii);
  EXPECT_EQ(loss(1, -4, -10.0f).itee, 1);
  EXPECT_EQ(loss(3, -4, -14.0f).itee, 2);
  BRANCHES.ITEE_END(3) = 0;
  BRANCHES.ITEE_START(4) = 1;
  EXPECT_EQ(loss(1, -4, -10.0f).itee, 3);
  EXPECT_EQ(loss(3, -4, -14.0f).itee, 3);
}

TEST_F(BranchItems, BranchLawOfEveryItem) {
  BRANCHES.IENLARGE(1) = 900 * 1000 + 900;
  BRANCHES.ITEE_START(4) = 1;
  // Hand sum (python3) of each item's law times its own density x g / 1e5:
  // start tee none (one neighbour), start enlargement 50 -> 100 mm,
  // 50 m pipe with a 2 m head change, open ball valve (built-in K 0.475, fluid
  // 800 kg/m3), end enlargement 100 -> 150 mm, end tee type 4 (r 0.9375); the
  // fittings and tees take the first element's fluid.
  float quad[3], deriv[2];
  int istat = 9;
  BUILD_BRANCH_LOSSES(1, quad, deriv, 10.0f, false, istat);
  expect_rel(quad[0], 0.196133, "constant");
  EXPECT_EQ(quad[1], 0.0f);
  expect_rel(quad[2], 0.0016569390253719297, "quadratic");
  expect_rel(deriv[0], 1584.7675262757884, "derivative coefficient");
  expect_rel(deriv[1], 0.0980665, "derivative exponent");
  EXPECT_EQ(istat, 0);  // the end tee applies
  // Reversed: the two fittings swap to contractions; the tee reads Q0.
  BUILD_BRANCH_LOSSES(1, quad, deriv, -10.0f, false, istat);
  expect_rel(quad[2], 0.001368280226865913, "reversed");
}

TEST_F(BranchItems, BranchWithoutElementsHasNoLaw) {
  BRANCHES.NELEM(2) = 0;
  float quad[3] = {1, 1, 1}, deriv[2] = {1, 1};
  int istat = 9;
  BUILD_BRANCH_LOSSES(2, quad, deriv, 10.0f, false, istat);
  EXPECT_EQ(quad[0], 0.0f);
  EXPECT_EQ(quad[2], 0.0f);
  EXPECT_EQ(deriv[0], 0.0f);
}

TEST_F(BranchItems, WalkReportsEachElementPosition) {
  // Two nozzles with zero factors log their walk positions on the first pass.
  std::string log = test_folder() + "/net.log";
  ASSERT_EQ(FILE_OPEN_TEXT(17, log, FileStatus::REPLACE), 0);
  for (int k = 1; k <= 2; ++k) {
    int j = IGET_JPOS(1, k);
    ELEMENTS.ITYPE_EL(j) = 12;
    ELEMENTS.EL_DATA(6, j) = 0.0f;
    ELEMENTS.IEL_DATA(1, j) = 2;
  }
  ERROR_LOG.FIRST_PASS = true;
  float quad[3], deriv[2];
  int istat = 0;
  BUILD_BRANCH_LOSSES(1, quad, deriv, 10.0f, true, istat);
  ERROR_LOG.FIRST_PASS = false;
  ASSERT_EQ(FILE_CLOSE(17), 0);
  EXPECT_EQ(read_whole_file(log), "   1   1 Nozzle - Zero Kvel factor\n   1   2 Nozzle - Zero Kvel factor\n");
}

// ---- Branch laws held during a flow iteration run. ----

struct BranchLaw {
  float quad[3], deriv[2];
  int istat;
  bool operator==(const BranchLaw& o) const {
    return quad[0] == o.quad[0] && quad[1] == o.quad[1] && quad[2] == o.quad[2] && deriv[0] == o.deriv[0] &&
           deriv[1] == o.deriv[1] && istat == o.istat;
  }
};

BranchLaw branch_law(int b, float m, bool initial = false) {
  BranchLaw l{};
  BUILD_BRANCH_LOSSES(b, l.quad, l.deriv, m, initial, l.istat);
  return l;
}

TEST_F(BranchItems, HeldLawsComeBackOnlyAtTheSameFlowUntilForgotten) {
  BRANCHES.IENLARGE(1) = 900 * 1000 + 900;
  BRANCHES.ITEE_START(4) = 1;
  const BranchLaw worked_out = branch_law(1, 10.0f);
  HOLD_BRANCH_LAWS(true);
  EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
  EXPECT_TRUE(branch_law(1, 10.0f) == worked_out);
  // Each held item is the item's own law, in walk order.
  const ItemLaw* items = HELD_ITEM_LAWS(1, 10.0f, false);
  ASSERT_NE(items, nullptr);
  const int codes[] = {-3, -1, 1, 2, -2, -4};
  for (int i = 0; i < 6; ++i) {
    Law l = loss(1, codes[i], 10.0f);
    EXPECT_EQ(items[i].quad[0], l.quad[0]) << codes[i];
    EXPECT_EQ(items[i].quad[2], l.quad[2]) << codes[i];
    EXPECT_EQ(items[i].deriv[0], l.deriv[0]) << codes[i];
    EXPECT_EQ(items[i].static_head, l.static_head) << codes[i];
    EXPECT_EQ(items[i].factor, l.factor) << codes[i];
  }
  EXPECT_EQ(HELD_ITEM_LAWS(1, std::nextafter(10.0f, 11.0f), false), nullptr);
  EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, true), nullptr);
  EXPECT_EQ(HELD_ITEM_LAWS(2, 10.0f, false), nullptr);

  // The valve half shut: the held law stands until forgotten, then the new
  // one is worked out as without holding.
  el_ref(1, 2, 9) = 0.5f;
  FORGET_BRANCH_LAWS();
  EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
  const BranchLaw half_shut = branch_law(1, 10.0f);
  EXPECT_GT(half_shut.quad[2], worked_out.quad[2]);
  HOLD_BRANCH_LAWS(false);
  EXPECT_TRUE(branch_law(1, 10.0f) == half_shut);
  EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
}

TEST_F(BranchItems, NewFlowsForgetOnlyTheLawsWithATee) {
  // Branch 1 ends in a tee at junction 2, whose loss goes by the largest of
  // the three flows there; branch 2 has no tee and reads its own flow alone.
  BRANCHES.ITEE_START(4) = 1;
  HOLD_BRANCH_LAWS(true);
  const BranchLaw tee = branch_law(1, 10.0f);
  const BranchLaw plain = branch_law(2, 10.0f);
  PFDA7.Q0(4) = 40.0f;  // the largest flow at the tee grows
  FORGET_TEE_LAWS();
  EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
  EXPECT_NE(HELD_ITEM_LAWS(2, 10.0f, false), nullptr);
  const BranchLaw moved = branch_law(1, 10.0f);
  EXPECT_FALSE(moved == tee);
  EXPECT_TRUE(branch_law(2, 10.0f) == plain);
  HOLD_BRANCH_LAWS(false);
  EXPECT_TRUE(branch_law(1, 10.0f) == moved);
  EXPECT_TRUE(branch_law(2, 10.0f) == plain);
}

TEST_F(BranchItems, CheckSwitchesForgetOnlyTheLawsThatReadThem) {
  // Branch 1's valve is passed backwards. Once the iteration has settled
  // (ITOL_SWITCH 1) a check valve, and a globe or angle valve with the check
  // function, closes to that flow; the pipe of branch 2 reads no switch and
  // keeps its held law.
  struct Case {
    int kind, word;
  };
  for (const Case& k : {Case{KIND_CHECK_VALVE, 1}, Case{KIND_ANGLE_VALVE, 1 + 512}, Case{8, 1 + 512}}) {
    SCOPED_TRACE(k.kind);
    const int j = IGET_JPOS(1, 2);
    ELEMENTS.ITYPE_EL(j) = k.kind;
    ELEMENTS.IEL_DATA(1, j) = k.word;
    ELEMENTS.IEL_DATA(3, j) = 1;  // fitted against the branch's direction
    FLOW_TOLERANCE.ITOL_SWITCH = 0;
    HOLD_BRANCH_LAWS(true);
    const BranchLaw open = branch_law(1, 10.0f);
    const BranchLaw pipe = branch_law(2, 10.0f);
    FLOW_TOLERANCE.ITOL_SWITCH = 1;
    FORGET_CHECK_VALVE_LAWS();
    EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
    EXPECT_NE(HELD_ITEM_LAWS(2, 10.0f, false), nullptr);
    const BranchLaw closed = branch_law(1, 10.0f);
    EXPECT_GT(closed.quad[2], 1000.0f * open.quad[2]);
    EXPECT_TRUE(branch_law(2, 10.0f) == pipe);
    HOLD_BRANCH_LAWS(false);
    EXPECT_TRUE(branch_law(1, 10.0f) == closed);
    EXPECT_TRUE(branch_law(2, 10.0f) == pipe);
  }
  FLOW_TOLERANCE.ITOL_SWITCH = 0;
}

TEST_F(BranchItems, LinearisingAgainWithNothingChangedGivesWhatAFullLinearisationGives) {
  // Branch 3 holds a control valve, whose law is never held (it adapts its
  // head at every evaluation). Linearised a second time with nothing changed
  // (the iteration does so at the top of every iteration), the laws, the
  // valve's adapted head and the error log's place are those of a second
  // linearisation that forgot every law first; after a flow changes, its
  // branch is worked out at the new flow.
  const int valve = IGET_JPOS(3, 1);
  ELEMENTS.ITYPE_EL(valve) = 11;
  ELEMENTS.SPARE_DATA(1, valve) = -20.0f;
  ELEMENTS.EL_DATA(3, valve) = 36.0f;
  struct State {
    std::vector<float> rinp;
    float head = 0.0f;
    int ibrn = 0, ielm = 0;
    bool operator==(const State&) const = default;
  };
  auto state = [&] {
    State st;
    for (int ii = 1; ii <= 4; ++ii)
      for (int k = 1; k <= 3; ++k) st.rinp.push_back(PFDA4.RINP(k, ii));
    st.head = ELEMENTS.SPARE_DATA(1, valve);
    st.ibrn = ERROR_LOG.IBRN;
    st.ielm = ERROR_LOG.IELM;
    return st;
  };
  auto twice = [&](bool forget_between) {
    ELEMENTS.SPARE_DATA(1, valve) = -20.0f;
    HOLD_BRANCH_LAWS(true);
    ERROR_LOG.FIRST_PASS = false;
    LINEARISE_BRANCH_LAWS(false);
    const State first = state();
    ERROR_LOG.IBRN = ERROR_LOG.IELM = 0;  // others write the log's place between
    if (forget_between) FORGET_BRANCH_LAWS();
    LINEARISE_BRANCH_LAWS(false);
    const State second = state();
    EXPECT_NE(first.head, second.head);  // the valve adapted again
    return second;
  };
  const State full = twice(true);
  const State again = twice(false);
  EXPECT_TRUE(again == full);
  EXPECT_EQ(again.ibrn, 4);

  PFDA7.Q0(2) = 12.0f;
  LINEARISE_BRANCH_LAWS(false);
  const std::vector<float> moved = state().rinp;
  HOLD_BRANCH_LAWS(false);
  const BranchLaw at_new_flow = branch_law(2, 12.0f);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(moved[3 + k], at_new_flow.quad[k]) << k;
  ERROR_LOG.FIRST_PASS = true;
}

TEST_F(BranchItems, LawsKeptFromPassToPassAreTheLawsWorkedOutAfresh) {
  // Fittings at both ends of branch 1, a bend in branch 2, a tee side leg at
  // junction 2. The iteration's passes read what they keep of each branch
  // (its fittings, tees, fluids, pipe parts) from one pass to the next while
  // laws are held; at every set of flows (the tee's largest branch and the
  // flow senses change from one to the next) and after an opening changed
  // and the laws were forgotten, every law is the one worked out afresh with
  // nothing kept, to the bit.
  BRANCHES.IENLARGE(1) = 900 * 1000 + 225;
  ELEMENTS.ITYPE_EL(IGET_JPOS(2, 1)) = KIND_BEND;
  el_ref(2, 1, 4) = 60.0f;
  el_ref(2, 1, 5) = 1.5f;
  BRANCHES.ITEE_START(4) = 1;
  const float flows[][4] = {{10.0f, 10.0f, 14.0f, 24.0f},
                            {-10.0f, -10.0f, -14.0f, -24.0f},
                            {30.0f, 30.0f, -4.0f, 26.0f},
                            {30.0f, 30.0f, -4.0f, 26.0f},
                            {-2.0f, -2.0f, 20.0f, 18.0f}};
  // The laws of every pass worked out afresh first, nothing held or kept.
  auto set_pass = [&](int pass) {
    el_ref(1, 2, 9) = pass < 5 ? 1.0f : 0.4f;  // as a controller moves an opening
    for (int ii = 1; ii <= 4; ++ii) PFDA7.Q0(ii) = flows[pass % 5][ii - 1];
  };
  std::vector<BranchLaw> fresh;
  KEPT_STATE.IOFF = 1;
  for (int pass = 0; pass < 7; ++pass) {
    set_pass(pass);
    for (int ii = 1; ii <= 4; ++ii) fresh.push_back(branch_law(ii, PFDA7.Q0(ii)));
  }
  KEPT_STATE.IOFF = 0;
  ERROR_LOG.FIRST_PASS = false;
  HOLD_BRANCH_LAWS(true);
  for (int pass = 0; pass < 7; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    set_pass(pass);
    if (pass == 5) FORGET_BRANCH_LAWS();
    FORGET_TEE_LAWS();
    LINEARISE_BRANCH_LAWS(false);
    for (int ii = 1; ii <= 4; ++ii)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PFDA4.RINP(k + 1, ii), fresh[4 * pass + ii - 1].quad[k]) << "branch " << ii << " term " << k;
  }
  HOLD_BRANCH_LAWS(false);
  ERROR_LOG.FIRST_PASS = true;
}

TEST_F(BranchItems, PlannedValveLawsAreTheLawsWorkedOutAfresh) {
  // Branch 1's second element as each isolating valve, with its built-in
  // factor, a user Kvel or Kflow, a factor in pipe diameters (a length of
  // pipe), part open and shut. Passes that plan what does not change with
  // the flow give, at turbulent, nearly still and reverse flows, every law
  // and every held item worked out afresh with nothing kept, to the bit.
  struct Case {
    int kind, built, kv, kq;
    float factor, opening;
  };
  const Case cases[] = {{KIND_BALL_VALVE, 1, 0, 0, 0.0f, 1.0f},      {KIND_GATE_VALVE, 1, 0, 0, 0.0f, 0.3f},
                        {KIND_BUTTERFLY_VALVE, 1, 0, 0, 0.0f, 0.6f}, {KIND_BALL_VALVE, 0, 1, 0, 2.5f, 0.8f},
                        {KIND_GATE_VALVE, 0, 0, 1, 4e-4f, 1.0f},     {KIND_BUTTERFLY_VALVE, 0, 1, 0, -30.0f, 0.5f},
                        {KIND_BALL_VALVE, 1, 0, 0, 0.0f, 0.0f}};
  const float flows[][4] = {{10.0f, 10.0f, 14.0f, 24.0f}, {0.004f, 10.0f, 14.0f, 24.0f}, {-6.0f, -6.0f, 20.0f, 14.0f}};
  const int valve = IGET_JPOS(1, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " factor " + std::to_string(c.factor) + " opening " +
                 std::to_string(c.opening));
    ELEMENTS.ITYPE_EL(valve) = c.kind;
    ENCODE_VALVE(ELEMENTS.IEL_DATA(1, valve), c.built, c.kv, c.kq, 0, 0, 0, 0, 0, 0, 0, 0);
    ELEMENTS.EL_DATA(6, valve) = c.factor;
    ELEMENTS.EL_DATA(9, valve) = c.opening;
    std::vector<BranchLaw> fresh;
    KEPT_STATE.IOFF = 1;
    for (const auto& q : flows) fresh.push_back(branch_law(1, q[0]));
    KEPT_STATE.IOFF = 0;
    ERROR_LOG.FIRST_PASS = false;
    HOLD_BRANCH_LAWS(true);
    for (int pass = 0; pass < 3; ++pass) {
      for (int ii = 1; ii <= 4; ++ii) PFDA7.Q0(ii) = flows[pass][ii - 1];
      FORGET_TEE_LAWS();
      LINEARISE_BRANCH_LAWS(false);
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(PFDA4.RINP(k + 1, 1), fresh[pass].quad[k]) << "pass " << pass << " term " << k;
      const ItemLaw* items = HELD_ITEM_LAWS(1, flows[pass][0], false);
      ASSERT_NE(items, nullptr);
      float sum = 0.0f;  // the branch law's last term, item by item in walk order
      for (int i = 0; i < 2 + 4; ++i) sum += items[i].quad[2] * items[i].factor;
      EXPECT_EQ(sum, fresh[pass].quad[2]) << "pass " << pass;
    }
    HOLD_BRANCH_LAWS(false);
    ERROR_LOG.FIRST_PASS = true;
  }
}

TEST_F(PumpElements, PumpsAndControlValvesAreNeverHeld) {
  // The displacement pump and the control valve adapt their heads at every
  // evaluation, so a second law at the same flow differs from the first
  // (twice the set flow: the valve throttles).
  for (int b : {1, 2, 3}) {
    ELEMENTS.SPARE_DATA(1, IGET_JPOS(b, 1)) = -20.0f;
    el_ref(b, 1, 3) = 36.0f;
  }
  BranchLaw plain[3][2];
  for (int b = 1; b <= 3; ++b)
    for (int k = 0; k < 2; ++k) plain[b - 1][k] = branch_law(b, 20.0f);
  EXPECT_FALSE(plain[1][0] == plain[1][1]);
  EXPECT_FALSE(plain[2][0] == plain[2][1]);
  for (int b : {1, 2, 3}) ELEMENTS.SPARE_DATA(1, IGET_JPOS(b, 1)) = -20.0f;
  HOLD_BRANCH_LAWS(true);
  for (int b = 1; b <= 3; ++b) {
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(branch_law(b, 20.0f) == plain[b - 1][k]) << b << " " << k;
    EXPECT_EQ(HELD_ITEM_LAWS(b, 20.0f, false), nullptr) << b;
  }
  HOLD_BRANCH_LAWS(false);
}

}  // namespace
