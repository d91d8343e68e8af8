// Valve and filter losses, the laminar correction and the zero-factor log lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/files.h"
#include "solver/solver.h"
#include "solver/solver_tables.h"
#include "test_support.h"

namespace {

// Option words: 1 built-in; 2 user Kvel; 4 user Kflow; 6 both; +8 guided
// disc; +16 plug; +32 tilting disc; +64 dual plate; +128 swing; +512 check.
const int BUILT = 1, KVEL = 2, KFLOW = 4, GUIDED = 8, PLUG = 16, TILT = 32, DUAL = 64, SWING = 128, CHECK = 512;

// The pipe of every case unless a row says otherwise: 0.1 m bore, 0.01 m3/s,
// e = 4.6e-5 m, 1e-6 m2/s, so Re = 127324 and the laminar factor is 1.
const float D = 0.1f, Q = 0.01f, E = 4.6e-5f, VIS = 1e-6f, RE = 127323.95f;

class ValveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FLOW_TOLERANCE.ITOL_SWITCH = 0;
    FLOW_TOLERANCE.REV_RATIO = 1e-5f;
    ERROR_LOG.FIRST_PASS = false;
  }
  void TearDown() override { SetUp(); }
};

void expect_rel(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 3e-5 * std::fabs(want)) << what;
}

// Expected values throughout: the written laws evaluated in double precision
// by python3 (table lookups by four-point Lagrange interpolation, the opening
// factor exp(ln-ratio), the laminar factor, F = K / (R^4 g 2 pi^2)).

TEST(ValveLaminarFlow, FactorByReynoldsNumber) {
  struct {
    float k, re;
    double want;
  } cases[] = {
      {1.0f, 1e6f, 1.0},                   // fully turbulent
      {1.0f, 10.0f, 48.34148640806843},    // 10^(2.69897 - 1.01465)
      {1.0f, 1.0f, 499.999995007974},      // e = 0: factor 500
      {5.0f, 300.0f, 1.0},                 // e past 2.94
      {0.3f, 2000.0f, 1.0003643216715647}, // on the quadratic piece
      {1e10f, 1e5f, 1.0},
  };
  for (const auto& c : cases) {
    float f = 0.0f;
    VALVE_LAMINAR_FLOW(c.k, c.re, f);
    expect_rel(f, c.want, "K " + std::to_string(c.k) + " Re " + std::to_string(c.re));
  }
}

TEST_F(ValveFixture, BallGateButterflyByOpening) {
  struct {
    float (*law)(float, float, float, float, float, float, float, int);
    const char* name;
    double open, three_quarters, half, three_tenths, tenth;
  } cases[] = {
      {BALL_FRICT, "ball", 392.6116439771824, 1570.455431493657, 6674.308884664911, 24185.137133151562,
       213805.2728983354},
      {GATE_FRICT, "gate", 123.98262441384705, 495.93329415589164, 2107.6764898941824, 7637.411726258388,
       67517.45459947432},
      {BUTTER_FRICT, "butterfly", 471.1339727726188, 1884.546517792388, 8009.170661597893, 29022.164559781868,
       256566.32747800244},
  };
  const double closed = 8265508294256.471;  // 1e10 / (R^4 g 2 pi^2)
  for (const auto& c : cases) {
    std::string n = c.name;
    expect_rel(c.law(0.0f, 1.0f, D, Q, E, VIS, RE, BUILT), c.open, n + " open");
    expect_rel(c.law(0.0f, 0.75f, D, Q, E, VIS, RE, BUILT), c.three_quarters, n + " 0.75");
    expect_rel(c.law(0.0f, 0.5f, D, Q, E, VIS, RE, BUILT), c.half, n + " 0.5");
    expect_rel(c.law(0.0f, 0.3f, D, Q, E, VIS, RE, BUILT), c.three_tenths, n + " 0.3");
    expect_rel(c.law(0.0f, 0.1f, D, Q, E, VIS, RE, BUILT), c.tenth, n + " 0.1");
    expect_rel(c.law(0.0f, 0.0f, D, Q, E, VIS, RE, BUILT), closed, n + " closed");
    expect_rel(c.law(0.0f, 1e-7f, D, Q, E, VIS, RE, BUILT), closed, n + " below 1e-6");
    // Half open is exp(2.8332) (about 17.0) times open.
    EXPECT_NEAR(c.half / c.open, std::exp(2.8332), 1e-9);
  }
}

TEST_F(ValveFixture, BallValveUserFactorsAndEquivalentLength) {
  expect_rel(BALL_FRICT(2.0f, 1.0f, D, Q, E, VIS, RE, KVEL), 1653.1016588512941, "Kvel 2");
  // A Kflow of 0.05 m per (m3/h)^2 is 0.05 x 3600^2 per (m3/s)^2.
  expect_rel(BALL_FRICT(0.05f, 1.0f, D, Q, E, VIS, RE, KFLOW), 648000.0, "Kflow");
  expect_rel(BALL_FRICT(0.05f, 1.0f, D, Q, E, VIS, RE, KVEL + KFLOW), 648000.0, "Kflow wins over Kvel");
  expect_rel(BALL_FRICT(2.0f, 1.0f, D, Q, E, VIS, RE, 0), 392.6116439771824, "user word without a form");
  // 30 diameters of the pipe itself, times the opening factor, no laminar correction.
  expect_rel(BALL_FRICT(-30.0f, 1.0f, D, Q, E, VIS, RE, BUILT), 484.8039421033039, "30 D");
  expect_rel(BALL_FRICT(-30.0f, 0.5f, D, Q, E, VIS, RE, BUILT), 8241.557039221963, "30 D half open");
  EXPECT_EQ(BALL_FRICT(-30.0f, 0.0f, D, Q, E, VIS, RE, BUILT), 1e10f);
}

TEST_F(ValveFixture, BoreTablesAndLaminarFlow) {
  expect_rel(BALL_FRICT(0.0f, 1.0f, 0.02f, Q, E, VIS, RE, BUILT), 398077.6650497208, "ball 20 mm");
  expect_rel(GATE_FRICT(0.0f, 1.0f, 0.02f, Q, E, VIS, RE, BUILT), 166405.3457341184, "gate 20 mm");
  expect_rel(BUTTER_FRICT(0.0f, 1.0f, 0.3f, Q, E, VIS, RE, BUILT), 4.435968560744699, "butterfly 300 mm");
  // Re 50: K 0.475 x the laminar factor.
  expect_rel(BALL_FRICT(0.0f, 1.0f, D, 50e-6f * 3.1415927f * D / 4.0f, E, VIS, 50.0f, BUILT), 6367.250355195674,
             "ball at Re 50");
  // Beyond the largest bore the table's last value: ball K 0.416 at 6 m.
  double r = 3.0;
  expect_rel(BALL_FRICT(0.0f, 1.0f, 6.0f, Q, E, VIS, 1e7f, BUILT), 0.416 / (r * r * r * r * 9.80665 * 19.739208),
             "ball 6 m");
}

TEST_F(ValveFixture, GlobeAndAngleValves) {
  struct {
    float (*law)(float, float, float, float, float, float, float, float, int);
    const char* name;
    int word;
    double open, half, fifth;
  } cases[] = {
      {GLOBE_FRICT, "globe guided", BUILT + GUIDED, 5861.023412923577, 23444.093651694307, 146525.58532308938},
      {GLOBE_FRICT, "globe plug", BUILT + PLUG, 4703.3513119653735, 18813.405247861494, 117583.78279913432},
      {ANGLE_FRICT, "angle guided", BUILT + GUIDED, 2441.9834178213537, 9767.933671285415, 61049.58544553384},
      {ANGLE_FRICT, "angle plug", BUILT + PLUG, 1917.5946180641802, 7670.378472256721, 47939.8654516045},
  };
  for (const auto& c : cases) {
    std::string n = c.name;
    expect_rel(c.law(0.0f, 1.0f, D, Q, 1.0f, E, VIS, RE, c.word), c.open, n + " open");
    expect_rel(c.law(0.0f, 0.5f, D, Q, 1.0f, E, VIS, RE, c.word), c.half, n + " half: K x 4");
    expect_rel(c.law(0.0f, 0.2f, D, Q, 1.0f, E, VIS, RE, c.word), c.fifth, n + " 0.2: K x 25");
    // Opening 0 is clamped to 1e-5 for the factor, but the closed test wins.
    expect_rel(c.law(0.0f, 0.0f, D, Q, 1.0f, E, VIS, RE, c.word), 8265508294256.471, n + " closed");
  }
  // 400 mm guided uses the polynomial at 300 mm: K = 5.8473699.
  double r = 0.2;
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, 0.4f, Q, 1.0f, E, VIS, 1e7f, BUILT + GUIDED),
             5.8473699 / (r * r * r * r * 9.80665 * 19.739208), "globe 400 mm");
  // 100 mm plug uses 83 mm: K = 5.6903352.
  r = 0.05;
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, 0.1f, Q, 1.0f, E, VIS, RE, BUILT + PLUG),
             5.690335239556452 / (r * r * r * r * 9.80665 * 19.739208), "globe plug 100 mm");
  // 40 diameters of pipe at half opening: x 4.
  expect_rel(GLOBE_FRICT(-40.0f, 0.5f, D, Q, 1.0f, E, VIS, RE, BUILT + GUIDED), 2585.621024550954, "40 D half");
}

TEST_F(ValveFixture, GlobeAndAngleOpeningClampedTo1e5Through1) {
  // A user factor of 0.01 velocity heads (so that the cap of 1e10 stays
  // away): the opening factor is 1 / s^2 with s the opening clamped to
  // 1e-5..1; below 1e-6 the valve is shut. F = K / (R^4 g 2 pi^2), turbulent.
  const double r = 0.05, per_k = 1.0 / (r * r * r * r * 9.80665 * 19.739208);
  const struct {
    float opening;
    double k;  // the factor the law takes
  } rows[] = {
      {5e-6f, 0.01 / 1e-10},  // below the clamp: as at 1e-5
      {1e-5f, 0.01 / 1e-10},
      {2e-5f, 0.01 / 4e-10},
      {0.5f, 0.04},
      {1.0f, 0.01},
      {1.5f, 0.01},           // above: as fully open
      {4.0f, 0.01},
  };
  for (auto law : {GLOBE_FRICT, ANGLE_FRICT}) {
    for (const auto& row : rows) {
      expect_rel(law(0.01f, row.opening, D, Q, 1.0f, E, VIS, RE, KVEL), row.k * per_k,
                 (law == GLOBE_FRICT ? "globe at " : "angle at ") + std::to_string(row.opening));
    }
  }
}

TEST_F(ValveFixture, GlobeCheckFunctionAfterFirstStage) {
  const int word = BUILT + GUIDED + CHECK;
  // Reverse flow before the first convergence stage: the ordinary law.
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, D, -Q, 1.0f, E, VIS, RE, word), 5861.023412923577, "before the switch");
  FLOW_TOLERANCE.ITOL_SWITCH = 1;
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, D, -Q, 1.0f, E, VIS, RE, word), 8265508294256.471, "reverse, closed");
  // The reverse flag turns the valve round: forward flow is now against it.
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, D, Q, -1.0f, E, VIS, RE, word), 8265508294256.471, "flagged, closed");
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, D, -Q, -1.0f, E, VIS, RE, word), 5861.023412923577, "flagged, passing");
  // Without the check function reverse flow passes.
  expect_rel(GLOBE_FRICT(0.0f, 1.0f, D, -Q, 1.0f, E, VIS, RE, BUILT + GUIDED), 5861.023412923577, "no check");
}

TEST_F(ValveFixture, CheckValves) {
  expect_rel(CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, BUILT + SWING), 1181.9676860786751, "swing");
  expect_rel(CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, BUILT + DUAL), 2727.617737104635, "dual plate");
  expect_rel(CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, BUILT + TILT), 876.1438791911859, "tilting disc");
  expect_rel(CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, BUILT + SWING + DUAL), 1181.9676860786751, "swing first");
  expect_rel(CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, BUILT), 1181.9676860786751, "no disc: swing");
  expect_rel(CHECK_FRICT(0.0f, 0.12f, Q, 1.0f, E, VIS, RE, BUILT + DUAL), 1097.7628203309378, "dual 120 mm");
  expect_rel(CHECK_FRICT(0.0f, 6.0f, Q, 1.0f, E, VIS, 1e6f, BUILT + SWING), 6.632815297860132e-05,
             "swing 6 m: K 1.04");
  expect_rel(CHECK_FRICT(-50.0f, D, Q, 1.0f, E, VIS, RE, BUILT + SWING), 808.0065701721732, "50 D");
  expect_rel(CHECK_FRICT(2.5f, D, Q, 1.0f, E, VIS, RE, KVEL), 2066.3770735641174, "Kvel 2.5");
  expect_rel(CHECK_FRICT(1e12f, D, Q, 1.0f, E, VIS, RE, KVEL), 8265508294256.471, "Kvel capped at 1e10");
  EXPECT_EQ(CHECK_FRICT(0.0f, 0.0f, Q, 1.0f, E, VIS, RE, BUILT + SWING), 0.0f);
}

TEST_F(ValveFixture, CheckValveReverseFlowRamp) {
  const int word = BUILT + SWING;
  expect_rel(CHECK_FRICT(0.0f, D, -Q, 1.0f, E, VIS, RE, word), 1181.9676860786751, "before the switch");
  FLOW_TOLERANCE.ITOL_SWITCH = 1;
  FLOW_TOLERANCE.REV_RATIO = 1e-3f;
  expect_rel(CHECK_FRICT(0.0f, D, -Q, 1.0f, E, VIS, RE, word), 8265508294.256471, "ramp 1e-3");
  expect_rel(CHECK_FRICT(0.0f, D, Q, -1.0f, E, VIS, RE, word), 8265508294.256471, "reverse flag");
  FLOW_TOLERANCE.REV_RATIO = 1.0f;
  expect_rel(CHECK_FRICT(0.0f, D, -Q, 1.0f, E, VIS, RE, word), 8265508294256.471, "fully closed");
  expect_rel(CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, word), 1181.9676860786751, "forward still open");
}

TEST_F(ValveFixture, FilterDirtState) {
  expect_rel(FILTER_FRICT(0.0f, 0.0f, D, Q, E, VIS, BUILT), 1840.5574357990583, "clean");
  expect_rel(FILTER_FRICT(0.0f, 0.5f, D, Q, E, VIS, BUILT), 22422.5798459499, "half dirty");
  expect_rel(FILTER_FRICT(0.0f, 1.0f, D, Q, E, VIS, BUILT), 273162.9435566761, "dirty: e^5 once");
  expect_rel(FILTER_FRICT(0.0f, 2.0f, D, Q, E, VIS, BUILT), 273162.9435566761, "state clamped");
  expect_rel(FILTER_FRICT(0.0f, 0.0f, 0.01f, Q, E, VIS, BUILT), 11679338.433121914, "10 mm: K at 12.7 mm");
  expect_rel(FILTER_FRICT(0.0f, 0.0f, 0.2f, Q, E, VIS, BUILT), 113.0322437516006, "200 mm: K at 102.2 mm");
  expect_rel(FILTER_FRICT(-20.0f, 1.0f, D, Q, E, VIS, BUILT), 47967.52306195599, "20 D, dirty");
  expect_rel(FILTER_FRICT(0.1f, 0.0f, D, Q, E, VIS, KFLOW), 1296000.0, "Kflow 0.1");
}

TEST_F(ValveFixture, ZeroUserFactorLoggedOnFirstPassOnly) {
  std::string log = test_folder() + "/net.log";
  ASSERT_EQ(FILE_OPEN_TEXT(17, log, FileStatus::REPLACE), 0);
  ERROR_LOG.IBRN = 12;
  ERROR_LOG.IELM = 3;
  ERROR_LOG.FIRST_PASS = true;
  EXPECT_EQ(BALL_FRICT(0.0f, 1.0f, D, Q, E, VIS, RE, KVEL), 0.0f);
  GATE_FRICT(0.0f, 1.0f, D, Q, E, VIS, RE, KFLOW);
  ERROR_LOG.IELM = -1;
  BUTTER_FRICT(-0.0f, 1.0f, D, Q, E, VIS, RE, KVEL);
  GLOBE_FRICT(0.0f, 1.0f, D, Q, 1.0f, E, VIS, RE, KFLOW);
  ANGLE_FRICT(0.0f, 1.0f, D, Q, 1.0f, E, VIS, RE, KVEL);
  CHECK_FRICT(0.0f, D, Q, 1.0f, E, VIS, RE, KVEL);
  FILTER_FRICT(0.0f, 0.0f, D, Q, E, VIS, KFLOW);
  BALL_FRICT(0.0f, 1.0f, D, Q, E, VIS, RE, BUILT);  // built-in data: nothing to log
  BALL_FRICT(1.0f, 1.0f, D, Q, E, VIS, RE, KVEL);   // a real factor: nothing
  ERROR_LOG.FIRST_PASS = false;
  BALL_FRICT(0.0f, 1.0f, D, Q, E, VIS, RE, KVEL);   // later passes: nothing
  ASSERT_EQ(FILE_CLOSE(17), 0);
  EXPECT_EQ(read_whole_file(log),
            "  12   3 Ball valve - Zero Kvel factor\n"
            "  12   3 Gate valve - Zero Kflow factor\n"
            "  12  -1 Butterfly valve - Zero Kvel factor\n"
            "  12  -1 Globe valve - Zero Kflow factor\n"
            "  12  -1 Angle valve - Zero Kvel factor\n"
            "  12  -1 Check valve - Zero Kvel factor\n"
            "  12  -1 Filter - Zero Kflow factor\n");
}

}  // namespace
