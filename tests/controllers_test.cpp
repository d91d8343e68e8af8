// Controllers stepping valve openings, and linked valves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

constexpr int PIPE = 3;
constexpr int BALL = 5;
constexpr int CHECK = 10;

// Two parallel branches 1->2, each a pipe and a ball valve; the valves are
// driven by controller 1 on junction 2 (band 20..30, output 0..1).
class Controllers : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    add_branch(1, 2, {PIPE, BALL});
    add_branch(2, 1, {PIPE, BALL});
    for (int b = 1; b <= 2; ++b) {
      BRANCHES.BRANCH_DENS(b) = 998.0f;
      BRANCHES.BRANCH_VISC(b) = 1.0f;
    }
    BUILD_REQUIRED_BRANCH_LIST();
    ASSERT_EQ(PFDA4.NBRANCH_REQUIRED, 2);
    valve1 = IGET_JPOS(1, 2);
    valve2 = IGET_JPOS(2, 2);
    ELEMENTS.IEL_DATA(5, valve1) = 2;
    CONTROLLERS.NCONT_DEF = 1;
    CONTROLLERS.ICONT_REF(1) = 2;
    CONTROLLERS.RANGE_MEASURE(1, 1) = 20.0f;
    CONTROLLERS.RANGE_MEASURE(2, 1) = 30.0f;
    CONTROLLERS.RANGE_OUTPUT(1, 1) = 0.0f;
    CONTROLLERS.RANGE_OUTPUT(2, 1) = 1.0f;
    CONTROLLERS.CONT_WEIGHT(1) = 0.1f;
    CONTROLLERS.CONT_HYSTERESIS(1) = 1.0f;
    CONTROLLERS.CONT_LAST_TEMP(1) = -100.0f;
    CONTROLLERS.ICONT_TYPE(1) = 0;
    // Junction 2 is compact node 2 for the pressure lookups.
    PFDAT.NNODE = 2;
    PFDA4.NODMAP(1) = 1;
    PFDA4.NODMAP(2) = 2;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
  }
  static void set_temperature(float t) { PFDA7.TNODE(2, 1) = t; }  // junction 2 is slot 2
  static void set_pressure(float p) { PFDA7.PNODE(2) = p; }
  static int step(int imode) {
    int nout = -1;
    UPDATE_LINK_ALL(false, imode, nout);
    return nout;
  }
  int valve1 = 0;
  int valve2 = 0;
};

}  // namespace

TEST_F(Controllers, InitialStepKeepsOpeningsInsideTheOutputRange) {
  struct Case {
    float olo, ohi, opening, want;
  };
  // 5 % of the span in from each end.
  const Case cases[] = {{0, 1, 0.0f, 0.05f}, {0, 1, 1.0f, 0.95f}, {0, 1, 0.5f, 0.5f}, {0.2f, 0.6f, 0.9f, 0.58f}};
  for (const Case& c : cases) {
    CONTROLLERS.RANGE_OUTPUT(1, 1) = c.olo;
    CONTROLLERS.RANGE_OUTPUT(2, 1) = c.ohi;
    ELEMENTS.EL_DATA(9, valve1) = c.opening;
    CONTROLLERS.CONT_LAST_TEMP(1) = 25.0f;
    int nout = -1;
    UPDATE_LINK_ALL(true, 0, nout);
    EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), c.want, 1e-6) << c.opening;
    EXPECT_EQ(CONTROLLERS.CONT_LAST_TEMP(1), -100.0f);
    EXPECT_EQ(nout, 0);
  }
}

TEST_F(Controllers, IntegratorStepsByItsWeightWithinTheLimits) {
  struct Case {
    int type, imode, invert;
    float weight, measured, opening, want;
    int nout;
  };
  // Above the band +w, below -w (negated when reverse acting), inside
  // nothing; w clamped to 5e-5..1; opening clamped to 0..1.
  const Case cases[] = {
      {0, 1, 0, 0.1f, 35.0f, 0.5f, 0.6f, 0},
      {0, 1, 0, 0.1f, 15.0f, 0.5f, 0.4f, 0},
      {0, 1, 0, 0.1f, 25.0f, 0.5f, 0.5f, 0},
      {0, 1, 1, 0.1f, 35.0f, 0.5f, 0.4f, 0},
      {0, 1, 0, 10.0f, 35.0f, 0.3f, 1.0f, 0},     // a whole step, clamped at 1
      {0, 1, 0, 0.0f, 35.0f, 0.3f, 0.30005f, 0},  // the smallest step
      {0, 1, 0, 0.1f, 15.0f, 0.02f, 0.0f, 0},
      {0, 2, 0, 0.1f, 35.0f, 0.5f, 0.5f, 0},      // a temperature controller in a pressure step
      {2, 2, 0, 0.1f, 35.0f, 0.5f, 0.6f, 1},      // pressure: counted outside its band
      {2, 2, 0, 0.1f, 25.0f, 0.5f, 0.5f, 0},
      {2, 1, 0, 0.1f, 35.0f, 0.5f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    CONTROLLERS.ICONT_TYPE(1) = c.type;
    CONTROLLERS.ICONT_INVERT(1) = c.invert;
    CONTROLLERS.CONT_WEIGHT(1) = c.weight;
    set_temperature(c.measured);
    set_pressure(c.measured);
    ELEMENTS.EL_DATA(9, valve1) = c.opening;
    EXPECT_EQ(step(c.imode), c.nout);
    EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), c.want, 1e-6) << c.type << " " << c.measured;
  }
}

TEST_F(Controllers, ProportionalTargetsAcrossTheBand) {
  CONTROLLERS.ICONT_TYPE(1) = 1;
  CONTROLLERS.CONT_WEIGHT(1) = 1.0f;
  CONTROLLERS.CONT_HYSTERESIS(1) = 0.0f;
  struct Case {
    float measured;
    float want;
  };
  // DX = 10, DY = 1, x1 = 20.5, x2 = 29.5 (by hand):
  const Case cases[] = {
      {21.0f, 0.0777778f},   // 0.025 + 0.5 x 0.1 x 19/18
      {25.0f, 0.5f},         // 0.025 + 4.5 x 0.1 x 19/18
      {29.6f, 0.985f},       // 0.975 + 0.1 x 0.1
      {20.4f, 0.015f},       // 0.025 - 0.1 x 0.1
      {29.8f, 1.0f},         // 1.005 clamped
      {35.0f, 1.0f},
      {15.0f, 0.0f},
  };
  for (int invert : {0, 1}) {
    CONTROLLERS.ICONT_INVERT(1) = invert;
    for (const Case& c : cases) {
      set_temperature(c.measured);
      ELEMENTS.EL_DATA(9, valve1) = 0.3f;
      EXPECT_EQ(step(1), 0);  // proportional controllers never count
      const float want = invert ? 1.0f - c.want : c.want;
      EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), want, 2e-6) << c.measured << " invert " << invert;
    }
  }
  // The last action stores the clamped measurement.
  EXPECT_EQ(CONTROLLERS.CONT_LAST_TEMP(1), 20.0f);
  // Weight 0.5 blends the target with the opening: 0.5 x 0.5 + 0.5 x 0.3.
  CONTROLLERS.ICONT_INVERT(1) = 0;
  CONTROLLERS.CONT_WEIGHT(1) = 0.5f;
  set_temperature(25.0f);
  ELEMENTS.EL_DATA(9, valve1) = 0.3f;
  step(1);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.4f, 1e-6);
}

TEST_F(Controllers, ProportionalStaysWithinItsOutputRangeBothWays) {
  // Band 20..30, weight 1, no hysteresis; below (15), inside (22) and above
  // (35) the band. Inside: x1 = 20.5, so the target is olo + DY x (0.025 +
  // 1.5 x 0.1 x 19/18) = olo + 0.1833333 DY. Reverse acting mirrors it within
  // the output range: olo + ohi - t (by hand, checked by a short script).
  CONTROLLERS.ICONT_TYPE(1) = 1;
  CONTROLLERS.CONT_WEIGHT(1) = 1.0f;
  CONTROLLERS.CONT_HYSTERESIS(1) = 0.0f;
  struct Case {
    float olo, ohi, measured;
    float direct, reverse;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 15.0f, 0.0f, 1.0f},
      {0.0f, 1.0f, 22.0f, 0.1833333f, 0.8166667f},
      {0.0f, 1.0f, 35.0f, 1.0f, 0.0f},
      {0.1f, 0.6f, 15.0f, 0.1f, 0.6f},
      {0.1f, 0.6f, 22.0f, 0.1916667f, 0.5083333f},
      {0.1f, 0.6f, 35.0f, 0.6f, 0.1f},
      {0.0f, 0.5f, 15.0f, 0.0f, 0.5f},
      {0.0f, 0.5f, 22.0f, 0.0916667f, 0.4083333f},
      {0.0f, 0.5f, 35.0f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    for (int invert : {0, 1}) {
      CONTROLLERS.RANGE_OUTPUT(1, 1) = c.olo;
      CONTROLLERS.RANGE_OUTPUT(2, 1) = c.ohi;
      CONTROLLERS.ICONT_INVERT(1) = invert;
      CONTROLLERS.CONT_LAST_TEMP(1) = -100.0f;
      set_temperature(c.measured);
      ELEMENTS.EL_DATA(9, valve1) = 0.3f;
      step(1);
      EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), invert ? c.reverse : c.direct, 2e-6)
          << c.olo << ".." << c.ohi << " at " << c.measured << " invert " << invert;
    }
  }
}

TEST_F(Controllers, HysteresisHoldsEveryDrivenValveAlike) {
  CONTROLLERS.ICONT_TYPE(1) = 3;  // pressure proportional
  CONTROLLERS.CONT_WEIGHT(1) = 1.0f;
  CONTROLLERS.CONT_HYSTERESIS(1) = 1.0f;
  ELEMENTS.IEL_DATA(5, valve2) = 2;  // both valves on the one controller
  ELEMENTS.EL_DATA(9, valve1) = 0.3f;
  ELEMENTS.EL_DATA(9, valve2) = 0.3f;
  set_pressure(25.0f);
  EXPECT_EQ(step(2), 0);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.5f, 1e-6);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve2), 0.5f, 1e-6);
  EXPECT_EQ(CONTROLLERS.CONT_LAST_TEMP(1), 25.0f);
  // Its move is carried through until a step finds it at its law: the next
  // at the same pressure does.
  EXPECT_EQ(step(2), 0);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.5f, 1e-6);
  // 0.4 since the last action is less than half the hysteresis: no move.
  MONITOR_DATA.IDONE = 1;
  MONITOR_DATA.ID_MON(1) = 1;
  set_pressure(25.4f);
  ELEMENTS.EL_DATA(9, valve1) = 0.2f;
  step(2);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, valve1), 0.2f);
  EXPECT_EQ(CONTROLLERS.CONT_LAST_TEMP(1), 25.0f);
  EXPECT_NEAR(MONITOR_DATA.VALUE_IN(1), 25.4, 1e-5);  // yet the row is refreshed
  // 0.6 is enough; the failed lookup after it keeps the last measurement.
  set_pressure(25.6f);
  step(2);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.025f + 5.1f * 0.1f * 19.0f / 18.0f, 2e-6);
  PFDAT.ICAL = 0;
  CONTROLLERS.CONT_HYSTERESIS(1) = 0.0f;
  ELEMENTS.EL_DATA(9, valve2) = 0.9f;
  step(2);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve2), 0.025f + 5.1f * 0.1f * 19.0f / 18.0f, 2e-6);
}

TEST_F(Controllers, MonitorRowsShowMeasurementOutputAndState) {
  MONITOR_DATA.IDONE = 2;
  MONITOR_DATA.ID_MON(1) = 7;  // another controller's row stays as it is
  MONITOR_DATA.VALUE_IN(1) = -1.0;
  MONITOR_DATA.ID_MON(2) = 1;
  struct Case {
    float measured;
    int colour;
    const char* in;
    const char* out;
  };
  // Colours as r + 256 g + 65536 b; texts (F8.2) and (F8.4).
  const Case cases[] = {
      {35.0f, 255, "   35.00", "  0.6000"},
      {25.0f, 65280, "   25.00", "  0.6000"},
      {12.5f, 16711680, "   12.50", "  0.5000"},
  };
  ELEMENTS.EL_DATA(9, valve1) = 0.5f;
  for (const Case& c : cases) {
    set_temperature(c.measured);
    step(1);
    EXPECT_EQ(MONITOR_DATA.MONITOR_COLOUR(2), c.colour);
    EXPECT_EQ(MONITOR_TEXT.VALUE_IN_TEXT(2).view(), c.in);
    EXPECT_EQ(MONITOR_TEXT.VALUE_OUT_TEXT(2).view(), c.out);
    EXPECT_NEAR(MONITOR_DATA.VALUE_OUT(2), ELEMENTS.EL_DATA(9, valve1), 1e-7);
  }
  EXPECT_EQ(MONITOR_DATA.VALUE_IN(1), -1.0);
}

TEST_F(Controllers, DrivesAPlantIntoItsBand) {
  // A cooling valve: the junction temperature falls 30 deg C from 40 as the
  // valve opens. Direct acting from 0.1 (37 deg C) the opening rises in steps
  // of 0.01 until the temperature is within 24..26, that is an opening in
  // 0.4667..0.5333; reverse acting on a heating valve (10 + 30 x opening)
  // the same band is reached from below.
  CONTROLLERS.RANGE_MEASURE(1, 1) = 24.0f;
  CONTROLLERS.RANGE_MEASURE(2, 1) = 26.0f;
  CONTROLLERS.CONT_WEIGHT(1) = 0.01f;
  for (int invert : {0, 1}) {
    for (int type : {0, 2}) {
      CONTROLLERS.ICONT_TYPE(1) = type;
      CONTROLLERS.ICONT_INVERT(1) = invert;
      ELEMENTS.EL_DATA(9, valve1) = invert ? 0.9f : 0.1f;
      int steps = 0;
      int nout = 1;
      for (; steps < 200; ++steps) {
        const float o = ELEMENTS.EL_DATA(9, valve1);
        const float t = invert ? 10.0f + 30.0f * o : 40.0f - 30.0f * o;
        set_temperature(t);
        set_pressure(t);
        nout = step(type == 0 ? 1 : 2);
        if (t >= 24.0f && t <= 26.0f) break;
      }
      const float o = ELEMENTS.EL_DATA(9, valve1);
      EXPECT_GE(o, 0.466f) << invert << type;
      EXPECT_LE(o, 0.534f) << invert << type;
      EXPECT_LT(steps, 200);
      EXPECT_EQ(nout, 0);
    }
  }
}

TEST_F(Controllers, LinkedValvesFollowGangedOrInverted) {
  // Valve 1 drives its partner, valve 2, through link 4.
  LINKS.NLINK_DEF = 1;
  LINKS.LINK_REF(1) = 4;
  ELEMENTS.IEL_DATA(4, valve1) = 4;
  ELEMENTS.IEL_DATA(4, valve2) = 4;
  ELEMENTS.EL_DATA(9, valve1) = 0.3f;
  for (int invert : {0, 1}) {
    LINKS.LINK_INVERT(1) = invert;
    const int before = DRAWING_TOOLS.NSAVES;
    UPDATE_LINK_SINGLE(valve1);
    EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve2), invert ? 0.7f : 0.3f, 1e-6);
    EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 1);
  }
  // A disabled controller leaves its valve, but the partner still follows.
  CONTROLLERS.ICONT_DISABLE(1) = 1;
  LINKS.LINK_INVERT(1) = 1;
  set_temperature(35.0f);
  ELEMENTS.EL_DATA(9, valve1) = 0.2f;
  step(1);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, valve1), 0.2f);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve2), 0.8f, 1e-6);
  // Without a link record, or from a valve that is not an isolating valve,
  // nothing moves and nothing is counted.
  ELEMENTS.EL_DATA(9, valve2) = 0.5f;
  const int before = DRAWING_TOOLS.NSAVES;
  LINKS.LINK_REF(1) = 9;
  UPDATE_LINK_SINGLE(valve1);
  LINKS.LINK_REF(1) = 4;
  ELEMENTS.ITYPE_EL(valve1) = CHECK;
  UPDATE_LINK_SINGLE(valve1);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, valve2), 0.5f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before);
}

TEST_F(Controllers, OnlyAValveLinkPassesTheOpeningOn) {
  // Valve 1 is driven (integrator, 35 deg C above its band: 0.3 + 0.1) or
  // stored from the element dialog at 0.4; its partner, valve 2 at 0.5, is
  // tied by link 4. A knockout link is stored inverted, yet only takes
  // branches out: the partner keeps its opening.
  struct Link {
    const char* name;
    int type, invert;
    float partner;
  };
  const Link links[] = {{"ganged", 0, 0, 0.4f}, {"inverted", 0, 1, 0.6f}, {"knockout", 2, 1, 0.5f}};
  for (bool dialog : {false, true}) {
    for (const Link& l : links) {
      SCOPED_TRACE(std::string(l.name) + (dialog ? ", element dialog store" : ", controller step"));
      LINKS.NLINK_DEF = 1;
      LINKS.LINK_REF(1) = 4;
      LINKS.LINK_TYPE(1) = l.type;
      LINKS.LINK_INVERT(1) = l.invert;
      ELEMENTS.IEL_DATA(4, valve1) = 4;
      ELEMENTS.IEL_DATA(4, valve2) = 4;
      ELEMENTS.EL_DATA(9, valve1) = 0.3f;
      ELEMENTS.EL_DATA(9, valve2) = 0.5f;
      if (dialog) {
        BRANCHES.ID_CURRENT = 1;
        ELEMENTS.ID_ELEM = 2;
        CHOOSE_ELEMENT(0);
        ELEMENT_GASH_INFO.ELEMENT_DATA(9) = 0.4;
        UPDATE_ELEMENT();
      } else {
        set_temperature(35.0f);
        step(1);
      }
      EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.4f, 1e-6);
      EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve2), l.partner, 1e-6);
    }
  }
}

TEST_F(Controllers, OnlyWhatThisAnalysisMeasuredIsActedOn) {
  // A pressure integrator on junction 2 (band 20..30 bar, step 0.1).
  CONTROLLERS.ICONT_TYPE(1) = 2;
  ELEMENTS.EL_DATA(9, valve1) = 0.5f;
  set_pressure(35.0f);
  EXPECT_EQ(step(2), 1);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.6f, 1e-6);
  // Junction 2 no longer answers: the measurement of this analysis stands.
  PFDAT.NNODE = 1;
  EXPECT_EQ(step(2), 1);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.7f, 1e-6);
  // The next analysis has measured nothing there: the valve stays.
  FORGET_EARLIER_ANALYSES();
  EXPECT_EQ(step(2), 0);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.7f, 1e-6);
  // Nor does a proportional controller move.
  CONTROLLERS.ICONT_TYPE(1) = 3;
  step(2);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.7f, 1e-6);
  // Once it answers again, the controller acts.
  PFDAT.NNODE = 2;
  step(2);
  EXPECT_NEAR(ELEMENTS.EL_DATA(9, valve1), 0.1f * 1.0f + 0.9f * 0.7f, 1e-6);
}

TEST_F(Controllers, AJunctionTheAnalysisDoesNotReachMovesNoKindOfController) {
  // Junction 2 measures 0 (deg C or bar), below the band 20..30: each kind
  // would move the valve from 0.5 when the junction is a node of the
  // analysis, and none may when it is not.
  struct Case {
    const char* what;
    int type, imode;
  } cases[] = {{"temperature integrator", 0, 1},
               {"temperature proportional", 1, 1},
               {"pressure integrator", 2, 2},
               {"pressure proportional", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CONTROLLERS.ICONT_TYPE(1) = c.type;
    CONTROLLERS.CONT_LAST_TEMP(1) = -100.0f;
    set_temperature(0.0f);
    set_pressure(0.0f);
    for (int nodes : {1, 2}) {
      FORGET_EARLIER_ANALYSES();
      PFDAT.NNODE = nodes;
      ELEMENTS.EL_DATA(9, valve1) = 0.5f;
      step(c.imode);
      if (nodes == 1) {
        EXPECT_EQ(ELEMENTS.EL_DATA(9, valve1), 0.5f) << "moved on a junction not analysed";
      } else {
        EXPECT_LT(ELEMENTS.EL_DATA(9, valve1), 0.5f) << "did not act on its junction";
      }
    }
  }
}

TEST_F(Controllers, StepForgetsTheBranchLawsHeld) {
  // A held law of a controlled valve would outlive the opening it was worked
  // out at; linked partners move without a controller step of their own.
  PFDA7.Q0(1) = 10.0f;
  HOLD_BRANCH_LAWS(true);
  float quad[3], deriv[2];
  int istat = 0;
  BUILD_BRANCH_LOSSES(1, quad, deriv, 10.0f, false, istat);
  ASSERT_NE(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
  set_pressure(35.0f);
  step(2);
  EXPECT_EQ(HELD_ITEM_LAWS(1, 10.0f, false), nullptr);
  HOLD_BRANCH_LAWS(false);
}
