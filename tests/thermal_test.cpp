// Thermal calculation: need, start temperatures, exchanger duties, linked
// pairs and the energy balance of junction temperatures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/editor.h"
#include "fresh_results.h"
#include "log_capture.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"
#include "solver/thermal_internal.h"
#include "test_support.h"

namespace {

constexpr int PIPE = 3;
constexpr int COLD = 16;
constexpr int HOT = 17;
constexpr int DUTY_WORD = 1;        // built-in data, exchanger type 0
constexpr int REFERENCE_WORD = 1025;  // exchanger type 1
constexpr float CP = 4.18f;

class Thermal : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    log.restart();
    for (int id = 1; id <= 9; ++id) add_junction(id, static_cast<float>(id), 0.0f);
  }
  // Fixed fluid, cp 4.18, in every branch and element; start temperature T.
  void finish(float t = 15.0f) {
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
      BRANCHES.IFLUID_TYPE(b) = 1;
      BRANCHES.BRANCH_DENS(b) = 998.0f;
      BRANCHES.BRANCH_VISC(b) = 1.0f;
      BRANCHES.BRANCH_CP(b) = CP;
      BRANCHES.BRANCH_VAP(b) = 0.02f;
      BRANCHES.BRANCH_TEMP(b) = t;
    }
    for (int j = 1; j <= MAX_ELEMENTS; ++j) ELEMENTS.ELEM_CP(j) = CP;
    BUILD_REQUIRED_BRANCH_LIST();
    int ierr = 0;
    MESH_DEFINE_BRANCH(ierr);
    SETUP_EQUATIONS(ierr);
    ASSERT_EQ(ierr, 0);
  }
  static int slot(int b, int k) { return IGET_JPOS(b, k); }
  static void duty(int b, int k, float kw, float limit = 0.0f) {
    const int j = slot(b, k);
    ELEMENTS.IEL_DATA(1, j) = DUTY_WORD;
    ELEMENTS.EL_DATA(10, j) = kw;
    ELEMENTS.EL_DATA(8, j) = limit;
  }
  static void reference(int b, int k, float t) {
    const int j = slot(b, k);
    ELEMENTS.IEL_DATA(1, j) = REFERENCE_WORD;
    ELEMENTS.EL_DATA(10, j) = t;
  }
  // Loops 1-2 and 3-4, each with an exchanger first in its first branch
  // (duties DUTY1 and DUTY3) and another after a pipe in its second; the
  // first two tied by link 7.
  static void exchanger_loops(float duty1, float duty3) {
    add_branch(1, 2, {HOT});
    add_branch(2, 1, {PIPE, COLD});
    add_branch(3, 4, {COLD});
    add_branch(4, 3, {PIPE, HOT});
    duty(1, 1, duty1);
    duty(3, 1, duty3);
    ELEMENTS.IEL_DATA(4, slot(1, 1)) = 7;
    ELEMENTS.IEL_DATA(4, slot(3, 1)) = 7;
  }
  // The exchanger loops, the hot one held at 80 deg C and the cold one at
  // 20, tied by link 7 of type 1; INVERT 1 for counter-current.
  static void hot_and_cold_loops(float duty1, float duty3, int invert) {
    exchanger_loops(duty1, duty3);
    reference(2, 2, 80.0f);
    reference(4, 2, 20.0f);
    heat_link(invert);
    LINKS.LINK_TYPE(1) = 1;
  }
  // Link 7 of 10 m2 at 500 W/(m2 K); INVERT 1 for counter-current.
  static void heat_link(int invert) {
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 7;
    LINKS.LINK_INVERT(1) = invert;
    LINKS.HEAT_AREA(1) = 10.0f;
    LINKS.HEAT_COEFF(1) = 500.0f;
  }
  static void flows(float q) {
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) PFDA7.Q0(ii) = q;
  }
  static float temperature(int id) { return PFDA7.TNODE(IFIND_JUNCTION_STORAGE(id), 1); }
  static void switches_on() {
    FLOW_TOLERANCE.ITOL_SWITCH = 1;
    FLOW_TOLERANCE.ITOL_SWITCH2 = 1;
  }
  LogCapture log;
};

}  // namespace

TEST_F(Thermal, WhetherACalculationIsNeeded) {
  struct Case {
    float kw;
    bool with_reference;
    int therm_switch;
    bool required;
    int ierror;
  };
  const Case cases[] = {
      {0.0f, false, 0, false, 0},  // a zero duty alone needs nothing
      {0.5f, true, 0, true, 0},
      {0.5f, false, 0, true, 1},   // a duty without a reference: one error, logged
      {-0.5f, false, 1, false, 0}, // the toolbar switch turns it off, without a line
  };
  for (const Case& c : cases) {
    SetUp();
    add_branch(1, 2, {PIPE, HOT});
    add_branch(2, 1, {PIPE, COLD});
    duty(1, 2, c.kw);
    if (c.with_reference) {
      reference(2, 2, 30.0f);
    } else {
      duty(2, 2, 0.0f);
    }
    DRAWING_TOOLS.ITHERM_REQ = c.therm_switch;
    finish();
    int ierror = -1;
    FIND_ACTIVE_HEX(ierror);
    EXPECT_EQ(THERMAL.THERMAL_REQUIRED, c.required) << c.kw;
    EXPECT_EQ(ierror, c.ierror) << c.kw;
    std::vector<std::string> want;
    if (c.ierror) want.push_back("System  1, thermal duty defined but no reference temperature defined.");
    EXPECT_EQ(log.lines(), want);
  }
}

TEST_F(Thermal, LinkedPairCarriesTheReferenceAcrossSystems) {
  // System 1: loop 1-2 with exchanger (branch 1) and, in case one, a
  // reference exchanger (branch 2); system 2: loop 3-4 with the partner.
  for (bool with_reference : {true, false}) {
    SetUp();
    add_branch(1, 2, {HOT});
    add_branch(2, 1, {COLD});
    add_branch(3, 4, {COLD});
    add_branch(4, 3, {PIPE});
    duty(1, 1, 0.0f);  // a linked exchanger needs the calculation at any duty
    duty(3, 1, 0.0f);
    if (with_reference) {
      reference(2, 1, 60.0f);
    } else {
      duty(2, 1, 0.0f);
    }
    ELEMENTS.IEL_DATA(4, slot(1, 1)) = 7;
    ELEMENTS.IEL_DATA(4, slot(3, 1)) = 7;
    finish();
    int ierror = -1;
    FIND_ACTIVE_HEX(ierror);
    EXPECT_TRUE(THERMAL.THERMAL_REQUIRED);
    EXPECT_EQ(ierror, with_reference ? 0 : 2);
  }
}

TEST_F(Thermal, LibraryFluidsTakeTheirBranchOrReferenceTemperature) {
  add_branch(1, 2, {PIPE, HOT});
  add_branch(2, 1, {PIPE});
  add_branch(3, 4, {PIPE});
  add_branch(4, 3, {PIPE});
  finish(20.0f);
  for (int b = 1; b <= 4; ++b) BRANCHES.IFLUID_TYPE(b) = 2;  // water
  BRANCHES.IFLUID_TYPE(4) = 1;                               // fixed: typed values stand
  reference(1, 2, 60.0f);
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  // Water at 60 deg C in the reference's system, at 20 deg C elsewhere
  // (values of the fluid library's polynomials).
  float d60 = 0, mu = 0, nu60 = 0, cp60 = 0, vap60 = 0;
  PROPERTY(1, 60.0f, d60, mu, nu60, cp60, vap60);
  float d20 = 0, nu20 = 0, cp20 = 0, vap20 = 0;
  PROPERTY(1, 20.0f, d20, mu, nu20, cp20, vap20);
  EXPECT_NEAR(d60, 983.2f, 0.1f);
  for (int b : {1, 2}) {
    EXPECT_EQ(BRANCHES.BRANCH_DENS(b), d60) << b;
    EXPECT_EQ(BRANCHES.BRANCH_CP(b), cp60) << b;
    EXPECT_EQ(BRANCHES.BRANCH_TEMP(b), 20.0f);  // the branch temperature itself is kept
  }
  EXPECT_EQ(BRANCHES.BRANCH_DENS(3), d20);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(3), nu20);
  EXPECT_EQ(BRANCHES.BRANCH_DENS(4), 998.0f);
}

TEST_F(Thermal, ReferenceExchangerFixesItsEndJunctionWhereTwoBranchesMeet) {
  // Loop 1 -> 2 -> 3 -> 1; the reference exchanger ends branch 3 at
  // junction 1. With branch 4 (1 -> 3) added, three branches meet there.
  for (bool third : {false, true}) {
    SetUp();
    add_branch(1, 2, {PIPE});
    add_branch(2, 3, {COLD, HOT});
    add_branch(3, 1, {PIPE, COLD});
    if (third) add_branch(1, 3, {PIPE, PIPE});
    duty(2, 2, 10.0f);
    reference(3, 2, 40.0f);
    reference(2, 1, 33.0f);  // not the last element: the next slot records it
    finish(15.0f);
    BRANCHES.BRANCH_TEMP(2) = 18.0f;
    int ierror = -1;
    FIND_ACTIVE_HEX(ierror);
    ASSERT_TRUE(THERMAL.THERMAL_REQUIRED);
    SET_START_TEMPERATURES();
    const int j1 = IFIND_JUNCTION_STORAGE(1);
    EXPECT_EQ(PFDA7.TNODE_OK(j1), !third);
    EXPECT_EQ(OK_TEMPS.NOK, third ? 0 : 1);
    EXPECT_EQ(temperature(1), third ? 15.0f : 40.0f);
    // A later branch overwrites a shared junction: junction 2 from branch 2.
    EXPECT_EQ(temperature(2), 18.0f);
    EXPECT_EQ(PFDA7.T_FITT(slot(2, 2)), 33.0f);
    EXPECT_TRUE(PFDA7.T_FITT_OK(slot(2, 2)));
    EXPECT_EQ(PFDA7.T_FITT_OK(slot(1, 1)), !third);  // branch 1 starts at junction 1
    if (!third) {
      EXPECT_EQ(PFDA7.T_FITT(slot(1, 1)), 40.0f);
    }
    EXPECT_EQ(PFDA7.TNODE(j1, 2), 0.0f);
  }
}

TEST_F(Thermal, HeaterAndCoolerRaiseAndLimitTheStream) {
  // Loop 1 -> 2 -> 3 -> 1, junction 1 held at 40 deg C by the reference
  // exchanger ending branch 3; the exchanger of branch 2 sets junction 3.
  // 1 kg/s of cp 4.18: 100 kW is 23.923 deg C (by hand).
  struct Case {
    float kw, limit, q;
    float dt;          // DELTA_TEMP of the exchanger, in element order
    float t2, t3;      // junction temperatures after the balance
  };
  const Case cases[] = {
      {100.0f, 0.0f, 1.0f, 23.923445f, 40.0f, 63.923445f},
      {100.0f, 50.0f, 1.0f, 23.923445f, 40.0f, 50.0f},      // held at the upper limit
      {-100.0f, 0.0f, 1.0f, -23.923445f, 40.0f, 16.076555f},
      {-100.0f, 30.0f, 1.0f, -23.923445f, 40.0f, 30.0f},    // held at the lower limit
      // Reverse flow 1 -> 3 -> 2 -> 1: the reference branch delivers 40 deg C
      // to junction 3, and the exchanger acts on the way to junction 2.
      {100.0f, 0.0f, -1.0f, -23.923445f, 63.923445f, 40.0f},
      {-100.0f, 30.0f, -1.0f, 23.923445f, 30.0f, 40.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    add_branch(1, 2, {PIPE});
    add_branch(2, 3, {PIPE, HOT});
    add_branch(3, 1, {PIPE, COLD});
    duty(2, 2, c.kw, c.limit);
    reference(3, 2, 40.0f);
    finish(15.0f);
    int ierror = -1;
    FIND_ACTIVE_HEX(ierror);
    SET_START_TEMPERATURES();
    flows(c.q);
    switches_on();
    float err = -1.0f;
    THERMAL_CALC(err);
    EXPECT_NEAR(PFDA7.DELTA_TEMP(slot(2, 2)), c.dt, 1e-3 * std::fabs(c.dt)) << c.kw << " " << c.q;
    EXPECT_NEAR(temperature(2), c.t2, 1e-3) << c.kw << " " << c.limit << " " << c.q;
    EXPECT_NEAR(temperature(3), c.t3, 1e-3) << c.kw << " " << c.limit << " " << c.q;
    EXPECT_EQ(temperature(1), 40.0f);
    // Against the start values (column 2 still 0): the largest is junction 3 or 2.
    EXPECT_NEAR(err, std::max(c.t2, c.t3), 1e-3);
    THERMAL_CALC(err);  // converged: a second pass changes nothing
    EXPECT_NEAR(err, 0.0f, 1e-4);
  }
}

TEST_F(Thermal, LimitJudgedOnTheTemperatureReachedInTheBranch) {
  // Branch 2: a 20 kW heater, then a 30 kW cooler limited to 45 deg C, on
  // 1 kg/s from 40 deg C. After the heater the stream is at 44.785; the
  // cooler would take it to 37.608, so it stops at the limit: 45 deg C at
  // junction 3 (by hand), not warmer.
  add_branch(1, 2, {PIPE});
  add_branch(2, 3, {HOT, COLD});
  add_branch(3, 1, {PIPE, COLD});
  duty(2, 1, 20.0f);
  duty(2, 2, -30.0f, 45.0f);
  reference(3, 2, 40.0f);
  finish(15.0f);
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  SET_START_TEMPERATURES();
  flows(1.0f);
  switches_on();
  float err = 0.0f;
  THERMAL_CALC(err);
  EXPECT_NEAR(temperature(3), 45.0f, 1e-3);
}

TEST_F(Thermal, TrickleFlowCountsAs1e4AndTemperaturesStayBounded) {
  add_branch(1, 2, {PIPE});
  add_branch(2, 3, {PIPE, HOT});
  add_branch(3, 1, {PIPE, COLD});
  duty(2, 2, -100.0f);
  reference(3, 2, 40.0f);
  finish(15.0f);
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  SET_START_TEMPERATURES();
  flows(-1e-5f);
  // -100 kW / 1e-4 kg/s / 4.18, negated for the reverse flow.
  CALCULATE_FITTING_DT();
  EXPECT_NEAR(PFDA7.DELTA_TEMP(slot(2, 2)), 100.0f / 1e-4f / CP, 1.0f);
  // The duty pass keeps the outlet within 2000 deg C: 2000 - 15.
  UPDATE_THERMAL_DUTIES();
  EXPECT_EQ(PFDA7.DELTA_TEMP(slot(2, 2)), 1985.0f);
}

TEST_F(Thermal, PassWaitsForTheFlowSwitches) {
  add_branch(1, 2, {HOT});
  add_branch(2, 1, {COLD});
  duty(1, 1, 50.0f);
  reference(2, 1, 20.0f);
  finish();
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  SET_START_TEMPERATURES();
  flows(1.0f);
  FLOW_TOLERANCE.ITOL_SWITCH = 0;
  FLOW_TOLERANCE.ITOL_SWITCH2 = 0;
  float err = -1.0f;
  THERMAL_CALC(err);
  EXPECT_EQ(err, 0.0f);
  EXPECT_EQ(PFDA7.DELTA_TEMP(slot(1, 1)), 0.0f);
  EXPECT_EQ(temperature(2), 15.0f);
}

TEST_F(Thermal, LinkedPairDutiesByTheLogarithmicMean) {
  // Hot loop 1-2 (reference 80 deg C ending branch 2 fixes junction 1) with
  // exchanger X first in branch 1; cold loop 3-4 (reference 20 deg C) with
  // the partner Y first in branch 3. Link 7: 10 m2 at 500 W/(m2 K).
  struct Case {
    int invert;       // 1 counter-current, 0 co-current
    float dt1, dt2;   // temperature changes across X and Y
    float duty_x, duty_y;
  };
  // By hand (and a short script): equal terminal differences of 60 give a
  // mean of 60 and 300 kW, relaxed from 0 to -30 / +30; counter-current
  // 80->70 against 20->35: DTI 45, DTO 50, mean 47.4561, 237.28 kW; co-current:
  // DTI 60, DTO 35, mean 46.3825, 231.912 kW; from -30 / +30.
  const Case cases[] = {
      {1, 0.0f, 0.0f, -30.0f, 30.0f},
      {0, 0.0f, 0.0f, -30.0f, 30.0f},
      {1, -10.0f, 15.0f, -50.728054f, 50.728054f},
      {0, -10.0f, 15.0f, -50.191245f, 50.191245f},
  };
  for (const Case& c : cases) {
    SetUp();
    const bool relaxed = c.dt1 != 0.0f;
    hot_and_cold_loops(relaxed ? -30.0f : 0.0f, relaxed ? 30.0f : 0.0f, c.invert);
    finish();
    int ierror = -1;
    FIND_ACTIVE_HEX(ierror);
    ASSERT_EQ(ierror, 0);
    SET_START_TEMPERATURES();
    flows(1.0f);
    PFDA7.DELTA_TEMP.fill(0.0f);
    PFDA7.DELTA_TEMP(slot(1, 1)) = c.dt1;
    PFDA7.DELTA_TEMP(slot(3, 1)) = c.dt2;
    UPDATE_THERMAL_DUTIES();
    EXPECT_NEAR(ELEMENTS.EL_DATA(10, slot(1, 1)), c.duty_x, 1e-3) << c.invert << " " << c.dt1;
    EXPECT_NEAR(ELEMENTS.EL_DATA(10, slot(3, 1)), c.duty_y, 1e-3) << c.invert << " " << c.dt1;
  }
}

TEST_F(Thermal, PairWithEqualInletsAndAPartnerLeftOut) {
  // Equal inlets of 50 deg C, counter-current: pushed apart to DTI 0.09 and
  // DTO 0.11, mean 0.0996658, 0.498 kW for 10 m2 at 500 W/(m2 K); this one
  // is the colder side (50 <= 50) and takes +0.0498.
  exchanger_loops(0.0f, 0.0f);
  reference(2, 2, 50.0f);
  reference(4, 2, 50.0f);
  heat_link(1);
  finish();
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  SET_START_TEMPERATURES();
  flows(1.0f);
  PFDA7.DELTA_TEMP.fill(0.0f);
  UPDATE_THERMAL_DUTIES();
  EXPECT_NEAR(ELEMENTS.EL_DATA(10, slot(1, 1)), 0.1f * 0.0996658f * 5.0f, 1e-6);
  EXPECT_NEAR(ELEMENTS.EL_DATA(10, slot(3, 1)), -0.1f * 0.0996658f * 5.0f, 1e-6);

  // The partner's loop de-activated: it is not analysed, the duties stay.
  SetUp();
  exchanger_loops(12.0f, -12.0f);
  reference(2, 2, 80.0f);
  BRANCHES.IDEACTIVATE(3) = 1;
  finish();
  ASSERT_EQ(PFDA4.NBRANCH_REQUIRED, 2);
  flows(1.0f);
  PFDA7.DELTA_TEMP.fill(0.0f);
  UPDATE_THERMAL_DUTIES();
  EXPECT_EQ(ELEMENTS.EL_DATA(10, slot(1, 1)), 12.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(10, slot(3, 1)), -12.0f);
}

TEST(LogMeanDifference, NearlyEqualDifferencesInEitherOrder) {
  // 64.99 and that times 1 + r, both as floats; the exact mean of the two
  // floats, (b - a) / ln(b / a), worked to 40 digits with Python's decimal
  // module (a itself when they are equal).
  struct Case {
    float a, b;
    double exact;
  };
  const Case cases[] = {
      {64.9899979f, 64.9899979f, 64.989997863769531},  // equal
      {64.9899979f, 64.9900665f, 64.990032196038876},  // 1e-6 apart
      {64.9899979f, 64.9964981f, 64.993247931663480},  // 1e-4
      {64.9899979f, 65.6399002f, 65.314410139303831},  // 1e-2
      {64.9899979f, 97.4850006f, 80.142530049333950},  // 0.5
  };
  for (const Case& c : cases) {
    for (const bool swapped : {false, true}) {
      const float got = swapped ? LOG_MEAN_DIFFERENCE(c.b, c.a) : LOG_MEAN_DIFFERENCE(c.a, c.b);
      EXPECT_NEAR(got / c.exact, 1.0, 1e-6) << c.a << " " << c.b << " swapped " << swapped;
    }
  }
}

TEST_F(Thermal, NearlyBalancedCounterCurrentPairSettlesOnItsDuty) {
  // The hot loop (junction 1 held at 80 deg C) carries 1 kg/s, the cold loop
  // (junction 3 held at 20 deg C) 1.0001 kg/s, both cp 4.18; link 7 of 10 m2
  // at 500 W/(m2 K), counter-current, so the terminal differences stay within
  // 1.2e-4 of each other. Effectiveness by the number of transfer units (a
  // short script): NTU = 5 / 4.18, Cr = 1 / 1.0001, duty = eps x 4.18 x 60
  // = 136.6050 kW, which the relaxed passes settle on.
  hot_and_cold_loops(0.0f, 0.0f, 1);
  finish();
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  ASSERT_EQ(ierror, 0);
  SET_START_TEMPERATURES();
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
    PFDA7.Q0(ii) = PFDA4.IREQUIRED_BRANCH(ii) <= 2 ? 1.0f : 1.0001f;
  switches_on();
  float err = 0.0f;
  for (int pass = 0; pass < 300; ++pass) THERMAL_CALC(err);
  const double want = 136.6050244855869;
  EXPECT_NEAR(ELEMENTS.EL_DATA(10, slot(1, 1)), -want, 1e-4);
  EXPECT_NEAR(ELEMENTS.EL_DATA(10, slot(3, 1)), want, 1e-4);
}

TEST_F(Thermal, TemperatureControllerActsInsideThePass) {
  // The heater of the previous loop raises junction 3 to 63.9 deg C, above
  // the band 40..50 of an integrator on junction 3 driving a ball valve in
  // branch 1: its opening goes up by the weight 0.1.
  add_branch(1, 2, {PIPE, 5});
  add_branch(2, 3, {PIPE, HOT});
  add_branch(3, 1, {PIPE, COLD});
  duty(2, 2, 100.0f);
  reference(3, 2, 40.0f);
  const int valve = slot(1, 2);
  ELEMENTS.IEL_DATA(5, valve) = 3;
  ELEMENTS.EL_DATA(9, valve) = 0.5f;
  CONTROLLERS.NCONT_DEF = 1;
  CONTROLLERS.ICONT_REF(1) = 3;
  CONTROLLERS.ICONT_TYPE(1) = 0;
  CONTROLLERS.RANGE_MEASURE(1, 1) = 40.0f;
  CONTROLLERS.RANGE_MEASURE(2, 1) = 50.0f;
  CONTROLLERS.RANGE_OUTPUT(1, 1) = 0.0f;
  CONTROLLERS.RANGE_OUTPUT(2, 1) = 1.0f;
  CONTROLLERS.CONT_WEIGHT(1) = 0.1f;
  finish(15.0f);
  int ierror = -1;
  FIND_ACTIVE_HEX(ierror);
  SET_START_TEMPERATURES();
  flows(1.0f);
  switches_on();
  float err = 0.0f;
  THERMAL_CALC(err);
  EXPECT_NEAR(temperature(3), 63.923445f, 1e-3);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve), 0.6f, 1e-6);
}

TEST_F(Thermal, HelpersOverTheAnalysedList) {
  add_branch(1, 2, {PIPE, PIPE});
  add_branch(2, 3, {PIPE});
  add_branch(3, 1, {PIPE, PIPE, PIPE});
  add_branch(-2, 3, {PIPE});  // hidden: its start counts by absolute id
  finish();
  int n = -1;
  COUNT_NODE_USE(2, n);
  EXPECT_EQ(n, 3);
  COUNT_NODE_USE(9, n);
  EXPECT_EQ(n, 0);
  PFDA7.Q0(1) = 2.0f;
  PFDA7.Q0(4) = -1.0f;
  PFDA7.Q0(2) = 0.0f;
  int io = -9;
  BRANCH_INTO_NODE(2, 1, io);  // enters at its end
  EXPECT_EQ(io, 1);
  BRANCH_INTO_NODE(1, 1, io);
  EXPECT_EQ(io, -1);
  BRANCH_INTO_NODE(2, 4, io);  // reverse flow enters at the (hidden) start
  EXPECT_EQ(io, 1);
  BRANCH_INTO_NODE(3, 2, io);  // no flow
  EXPECT_EQ(io, 0);
  BRANCH_INTO_NODE(9, 1, io);
  EXPECT_EQ(io, 0);
  int ii = 0, b = 0, jend = 0;
  FIND_BRANCH_ATTACHED(1, 1, ii, b, jend);
  EXPECT_EQ(ii, 1);
  EXPECT_EQ(jend, slot(1, 1));
  FIND_BRANCH_ATTACHED(1, 2, ii, b, jend);  // from list position 2 on: branch 3 ends there
  EXPECT_EQ(ii, 3);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(jend, slot(3, 3));
  FIND_BRANCH_ATTACHED(9, 1, ii, b, jend);
  EXPECT_EQ(ii, 0);
  EXPECT_EQ(LOOKUP_BRANCH(3), 3);
  EXPECT_EQ(LOOKUP_BRANCH(9), 0);
  PFDA7.TNODE(IFIND_JUNCTION_STORAGE(3), 1) = 10.0f;
  PFDA7.DELTA_TEMP(slot(3, 1)) = 5.0f;
  PFDA7.DELTA_TEMP(slot(3, 2)) = 2500.0f;
  float tin = 0, tout = 0;
  GET_HEX_TEMPERATURES(3, 1, tin, tout);
  EXPECT_EQ(tin, 10.0f);
  EXPECT_EQ(tout, 15.0f);
  GET_HEX_TEMPERATURES(3, 2, tin, tout);
  EXPECT_EQ(tout, 2000.0f);  // clamped
  EXPECT_EQ(IFIND_JUNCTION_STORAGE(4), 4);
  EXPECT_EQ(IFIND_JUNCTION_STORAGE(42), 0);
}

// A heated loop of library water whose properties follow its temperatures:
// the thermal calculation changes what the branch laws read, so the laws the
// iteration holds must go with it. Analysed holding them and keeping nothing
// between passes, it gives the same bits.
TEST(ThermalAnalysis, HeldLawsFollowTheFluidPropertiesTheTemperaturesGive) {
  const auto analysed = [](bool keeping) {
    gui_test::reset();
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    build_drawn_pump_triangle();
    // A 2000 kW heater after the pump, and a reference exchanger at 20 deg C
    // after the pipe of branch 3; water of the fluid library in every branch.
    EXPECT_NE(insert_heater(1, 2, 2000.0f), 0);
    EXPECT_NE(insert_reference_exchanger(3, 2, 20.0f), 0);
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
      BRANCHES.IFLUID_TYPE(b) = 2;
      BRANCHES.BRANCH_TEMP(b) = 20.0f;
    }
    DRAWING_TOOLS.ITHERM_REQ = 0;
    FILE_TO_OPEN.STORE_FILE = test_folder() + "/heated.vlm";
    SET_KEEPING(keeping);
    gui_test::close_boxes_quietly(true);
    ICALCULATE();
    gui_test::close_boxes_quietly(false);
    SET_KEEPING(true);
    gui_test::reset();
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_TRUE(THERMAL.THERMAL_REQUIRED);
    return analysis_result_bits();
  };
  const std::vector<std::uint32_t> kept = analysed(true);
  EXPECT_EQ(kept, analysed(false));
  // The heater warmed the water the gate valve carries, and the pump's
  // water is as the reference left it.
  EXPECT_GT(PFDA7.TNODE(IFIND_JUNCTION_STORAGE(2), 1), 30.0f);
  EXPECT_LT(ELEMENTS.ELEM_DENS(IGET_JPOS(2, 2)), ELEMENTS.ELEM_DENS(IGET_JPOS(1, 1)));
}
