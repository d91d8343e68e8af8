// Reducers and enlargements, tee polynomials, orifices, nozzles, reservoirs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// The 3e-5 relative part covers single-precision arithmetic, and the 1e-9 absolute part keeps the
// tolerance above zero where the expected value is 0, as for equal diameters. The absolute value
// keeps it positive for negative tee losses.
void expect_rel(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 3e-5 * std::fabs(want) + 1e-9) << what;
}

// Expected values throughout: the written laws evaluated in double precision
// by python3 (tables by four-point Lagrange interpolation).

TEST(EnlargFrict, AbruptAndGradualFittings) {
  // Angles are in degrees and diameters in metres. The loss is charged on the smaller bore: at
  // 0.05 m one velocity head is 16 x 826.55 = 13224.8, so the 45 degree contraction gives 0.8 x
  // 0.75 x sin 22.5 = 0.2296 and 3036.55. The 45 and 46 degree rows hold the change of law from
  // both sides: 45 still takes the sine, 46 already the square root.
  struct {
    float theta, din, dout;
    double want;
    const char* what;
  } cases[] = {
      {180.0f, 0.1f, 0.05f, 4422.046937427212, "abrupt contraction, beta 0.5"},
      {180.0f, 0.05f, 0.1f, 7314.974840416977, "abrupt enlargement, beta 0.5"},
      {180.0f, 0.1f, 0.03f, 42666.85994488874, "abrupt contraction, beta 0.3"},
      {45.0f, 0.1f, 0.05f, 3036.550160916657, "code 225: 0.8 (1 - beta^2) sin 22.5"},
      {46.0f, 0.1f, 0.05f, 3099.9866405868115, "code 230: 0.5 (1 - beta^2) sqrt(sin 23)"},
      {30.0f, 0.05f, 0.1f, 6955.425229616821, "gradual enlargement 30 degrees"},
      {100.0f, 0.05f, 0.15f, 12330.097508785157, "gradual enlargement 100 degrees"},
      {45.0f, 0.1f, 0.1f, 0.0, "equal diameters, gradual"},
      {180.0f, 0.08f, 0.08f, 0.0, "equal diameters, abrupt"},
  };
  for (const auto& c : cases) expect_rel(ENLARG_FRICT(c.theta, c.din, c.dout), c.want, c.what);
}

TEST(TeeLoss, PolynomialOfEachType) {
  // Leg 0.1 m; largest flow at 2 m/s; this leg at 1.2 m/s, at 0.8 m/s, and a
  // largest velocity of 0 (ratio 1).
  const double want[6][3] = {
      {-145.63989198072946, -470.4464988322161, 159.09038577161624},
      {1678.202172285857, 3411.930536215702, 831.5794944150521},
      {1647.6381884159025, 2846.3881096828227, 716.1361104398437},
      {542.427671811938, 220.9074755101532, 805.6627980924183},
      {856.1737184916467, 1516.9808770614184, 437.800276638555},
      {901.6918174728893, 402.9796605845782, 734.0522799189791},
  };
  // Types count from 1 and the table rows from 0. The three calls give the ratios 1.2 / 2 = 0.6,
  // 0.8 / 2 = 0.4 and, with nothing to divide by, 1. Each call overwrites f, so its check must
  // come before the next call.
  for (int t = 1; t <= 6; ++t) {
    float f = 0.0f;
    TEE_LOSS(t, 0.1f, 2.0f, 1.2f, f);
    expect_rel(f, want[t - 1][0], "type " + std::to_string(t) + " r 0.6");
    TEE_LOSS(t, 0.1f, -2.0f, 0.8f, f);  // signs do not matter
    expect_rel(f, want[t - 1][1], "type " + std::to_string(t) + " r 0.4");
    TEE_LOSS(t, 0.1f, 0.0f, 0.8f, f);
    expect_rel(f, want[t - 1][2], "type " + std::to_string(t) + " r 1");
  }
}

// The last two rows share one expected value because both bores are cut to 0.0999 m in the 0.1 m
// pipe. The zero bore is run at 1e-6 m3/s, which in the 0.5 mm minimum is a Reynolds number of
// about 2546.
TEST(OrificeFrict, BoreClampsAndBothRegimes) {
  struct {
    float d0;
    float q;
    double want;
    const char* what;
  } cases[] = {
      {0.05f, 0.01f, 24542.707895577423, "Re 254655 in the bore"},
      {0.05f, 0.001f, 26385.580618292868, "Re 25466 in the bore"},
      {0.0f, 1e-6f, 3113872710932.9805, "bore 0: the 0.5 mm minimum"},
      {0.1f, 0.01f, 0.1821353667773408, "bore of the pipe: 0.1 mm less"},
      {0.2f, 0.01f, 0.1821353667773408, "bore beyond the pipe: 0.1 mm less"},
  };
  for (const auto& c : cases) {
    // Starting from 0 makes an output that the call leaves unset fail its check, since fori and
    // rexp are expected to be nonzero.
    float fori = 0.0f, fkon = 0.0f, rexp = 0.0f;
    ORIFICE_FRICT(c.d0, 0.1f, 0.1f, c.q, 1e-6f, fori, fkon, rexp);
    expect_rel(fori, c.want, c.what);
    EXPECT_FLOAT_EQ(fkon, 2.0f * fori);
    EXPECT_EQ(rexp, 1.0f);
  }
}

TEST(AnozzleFrict, FactorForms) {
  // The last argument picks the form of the factor. Kvel scales the velocity head of the pipe: 2 x
  // 826.55 = 1653.10.
  expect_rel(ANOZZLE_FRICT(2.0f, 0.1f, 0.01f, 4.6e-5f, 1e-6f, 2), 1653.1016588512941, "Kvel 2");
  // Kflow does not depend on the diameter; it only goes from hours to seconds: 0.01 x 3600^2 =
  // 129600.
  expect_rel(ANOZZLE_FRICT(0.01f, 0.1f, 0.01f, 4.6e-5f, 1e-6f, 4), 129600.0, "Kflow 0.01 per (m3/h)^2");
  // A negative factor is a length in pipe diameters, so this form also needs the roughness and the
  // viscosity for pipe friction.
  expect_rel(ANOZZLE_FRICT(-30.0f, 0.1f, 0.01f, 4.6e-5f, 1e-6f, 2), 484.8039421033039, "30 diameters of pipe");
  expect_rel(ANOZZLE_FRICT(2.0f, 0.1f, 0.01f, 4.6e-5f, 1e-6f, 1), 1653.1016588512941, "no form: as Kvel");
}

TEST(AnozzleFrict, ZeroFactorLoggedOnFirstPass) {
  std::string log = test_folder() + "/net.log";
  ASSERT_EQ(FILE_OPEN_TEXT(17, log, FileStatus::REPLACE), 0);
  // The log line takes its branch and element from these shared fields, each printed four
  // characters wide.
  ERROR_LOG.IBRN = 7;
  ERROR_LOG.IELM = 2;
  ERROR_LOG.FIRST_PASS = true;
  EXPECT_EQ(ANOZZLE_FRICT(0.0f, 0.1f, 0.01f, 0.0f, 1e-6f, 4), 0.0f);
  EXPECT_EQ(ANOZZLE_FRICT(0.0f, 0.1f, 0.01f, 0.0f, 1e-6f, 2), 0.0f);
  ERROR_LOG.FIRST_PASS = false;
  // This call must add nothing: the comparison below is with the whole file, so a third line would
  // fail it.
  ANOZZLE_FRICT(0.0f, 0.1f, 0.01f, 0.0f, 1e-6f, 2);
  ASSERT_EQ(FILE_CLOSE(17), 0);
  EXPECT_EQ(read_whole_file(log), "   7   2 Nozzle - Zero Kflow factor\n   7   2 Nozzle - Zero Kvel factor\n");
}

TEST(ReserveFrict, ConnectionsAboveAndBelowTheSurface) {
  // Exit factor Kvel 0.5 in a 0.1 m pipe; flow coefficient per unit K is
  // 1 / (R^4 g 2 pi^2) = 826.5508294256471.
  const double unit = 826.5508294256471;
  // The static head is dh limited to the depth with its sign kept: dh -3 at depth 2 gives -2, dh 1
  // gives 1, and a negative depth gives 0. A connection is submerged when the size of dh is no
  // more than the depth; it then pays exit 0.5 plus entry 1 = 1.5, or 0.5 when no_entry is set.
  struct {
    float dh, depth;
    bool forward;
    int no_entry;
    double k;  // velocity-head factor charged
    float static_head;
    int dummy;
    const char* what;
  } cases[] = {
      {-3.0f, 2.0f, true, 0, 0.5, -2.0f, 0, "enters above the surface"},
      {-3.0f, 2.0f, false, 0, 0.5, -2.0f, 1, "would leave above the surface"},
      {-1.0f, 2.0f, true, 0, 1.5, -1.0f, 0, "both submerged: exit + entry"},
      {-1.0f, 2.0f, false, 1, 0.5, -1.0f, 0, "both submerged, no entry loss"},
      {-1.0f, -1.0f, true, 0, 0.0, 0.0f, 1, "negative depth"},
      {3.0f, 2.0f, true, 0, 1.0, 2.0f, 1, "outlet above: entry factor forward"},
      {3.0f, 2.0f, true, 1, 0.0, 2.0f, 1, "outlet above, no entry loss"},
      {3.0f, 2.0f, false, 0, 0.5, 2.0f, 0, "outlet above: exit factor reverse"},
      {1.0f, 2.0f, true, 0, 1.5, 1.0f, 0, "submerged, rising"},
      {1.0f, 2.0f, false, 1, 0.5, 1.0f, 0, "submerged, rising, no entry loss"},
      {1.0f, -1.0f, false, 0, 0.0, 0.0f, 1, "negative depth, reverse"},
      {0.0f, 0.0f, true, 0, 1.5, 0.0f, 0, "level, empty"},
  };
  for (const auto& c : cases) {
    // 99 is no expected result, so a call that leaves either output alone is caught even where 0
    // is wanted.
    float st = 99.0f;
    int dummy = 99;
    float f = c.forward ? RESERVE_FRICT1(0.5f, 0.1f, c.dh, c.depth, 2, st, dummy, c.no_entry)
                        : RESERVE_FRICT2(0.5f, 0.1f, c.dh, c.depth, 2, st, dummy, c.no_entry);
    expect_rel(f, c.k * unit, c.what);
    EXPECT_EQ(st, c.static_head) << c.what;
    EXPECT_EQ(dummy, c.dummy) << c.what;
  }
  // Kflow 0.01 per (m3/h)^2 as exit factor plus the entry factor 1.
  float st = 0.0f;
  int dummy = 0;
  // With dh 1 below depth 2 both losses count: 129600 + 826.55 = 130426.55.
  expect_rel(RESERVE_FRICT1(0.01f, 0.1f, 1.0f, 2.0f, 4, st, dummy, 0), 130426.55082942563, "Kflow exit factor");
}

// Branch 1 analysed at list position 2 with 6 kg/s; branch 2 not analysed.
class ElementDetails : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_junction(3, 20.0f, 0.0f);
    add_branch(1, 2, {3, 5}, 80.0f);
    add_branch(2, 3, {}, 50.0f);
    add_branch(3, 1, {3}, 100.0f);
    ELEMENTS.ELEM_DENS(1) = 900.0f;
    ELEMENTS.ELEM_VISC(1) = 2.0f;
    ELEMENTS.ELEM_DENS(2) = 800.0f;
    BRANCHES.BRANCH_DENS(2) = 1000.0f;
    BRANCHES.BRANCH_VISC(2) = 1.0f;
    // Flows are stored by position in this list, not by branch number. Branch 1 is at position 2
    // and so carries Q0(2) = 6, and branch 2 at position 3 carries -2; reading Q0 by branch number
    // would give 1 and 6 instead.
    PFDA4.NBRANCH_REQUIRED = 3;
    PFDA4.IREQUIRED_BRANCH(1) = 3;
    PFDA4.IREQUIRED_BRANCH(2) = 1;
    PFDA4.IREQUIRED_BRANCH(3) = 2;
    PFDA7.Q0(1) = 1.0f;
    PFDA7.Q0(2) = 6.0f;
    PFDA7.Q0(3) = -2.0f;
  }
};

// The sign of the first argument tells which end of the branch is at the junction, and it
// multiplies both flow and velocity. The second is an element position, or a negative tee code.
TEST_F(ElementDetails, FlowIntoTheJunctionAndFirstElementFluid) {
  float m = 0.0f, rho = 0.0f, nu = 0.0f, v = 0.0f, d = 0.0f;
  // Branch 1 ends at the junction: +1; its tee code reads element 1.
  GET_ELEMENT_DETAILS(1, -4, m, rho, nu, v, d);
  EXPECT_EQ(m, 6.0f);
  EXPECT_EQ(rho, 900.0f);
  // The stored viscosity 2 is only scaled by 1e-6; the density does not enter.
  EXPECT_FLOAT_EQ(nu, 2e-6f);
  EXPECT_FLOAT_EQ(d, 0.08f);
  // v = 6 / 900 / (pi 0.04^2) = 1.3262912 m/s
  EXPECT_NEAR(v, 1.3262912, 1e-5);
  // Starting there: the flow leaves the junction.
  GET_ELEMENT_DETAILS(-1, -3, m, rho, nu, v, d);
  EXPECT_EQ(m, -6.0f);
  EXPECT_NEAR(v, -1.3262912, 1e-5);
  // An element position past the branch reads its last element.
  GET_ELEMENT_DETAILS(1, 7, m, rho, nu, v, d);
  EXPECT_EQ(rho, 800.0f);
  // A branch without elements takes the branch fluid.
  GET_ELEMENT_DETAILS(2, -3, m, rho, nu, v, d);
  EXPECT_EQ(m, -2.0f);
  EXPECT_EQ(rho, 1000.0f);
  EXPECT_FLOAT_EQ(nu, 1e-6f);
}

TEST_F(ElementDetails, BranchOutsideTheAnalysis) {
  // The list still names branch 1 at position 2, but the search must stop after the first
  // NBRANCH_REQUIRED entries.
  PFDA4.NBRANCH_REQUIRED = 1;  // only branch 3
  // The outputs start at values that differ from the expected ones, except nu, so that zeroed and
  // untouched results can be told apart.
  float m = 0.0f, rho = 5.0f, nu = 7.0f, v = 3.0f, d = 1.0f;
  GET_ELEMENT_DETAILS(-1, -3, m, rho, nu, v, d);
  EXPECT_EQ(m, 1e-20f);
  EXPECT_EQ(rho, 0.0f);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(nu, 7.0f);  // left as it was
}

}  // namespace
