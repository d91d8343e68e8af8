// Start flows, the diameter check and the junction pressures of the flow
// iteration, on topology tables filled by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

namespace {

// List position ii gets branch ii, its end nodes and its system.
void position(int ii, int start_node, int end_node, int system) {
  PFDA4.IREQUIRED_BRANCH(ii) = ii;
  PFDA4.LICON(ii, 1) = start_node;
  PFDA4.LICON(ii, 2) = end_node;
  PFDA1.LNKSYS(ii) = system;
  PFDA7.Q0(ii) = 1.0f;
}

// A branch law that drops DP bar at the flow 1.0 kg/s.
void drop(int ii, float dp) {
  PFDA4.RINP(1, ii) = 0.0f;
  PFDA4.RINP(2, ii) = 0.0f;
  PFDA4.RINP(3, ii) = dp;
}

class JunctionPressures : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    // System 1: junctions 5, 6, 7 (nodes 1, 2, 3); system 2: junctions 8, 9
    // (nodes 4, 5).
    PFDAT.NNODE = 5;
    const int ids[] = {5, 6, 7, 8, 9};
    for (int k = 1; k <= 5; ++k) PFDA4.NODMAP(k) = ids[k - 1];
    PFDA4.NBRANCH_REQUIRED = 3;
    position(1, 1, 2, 1);  // 5 -> 6
    position(2, 3, 2, 1);  // 7 -> 6
    position(3, 4, 5, 2);  // 8 -> 9
    drop(1, 0.3f);
    drop(2, -0.2f);
    drop(3, 0.45f);
  }
  static void reference(int id, float bar) {
    int n = ++PFDAT.NREFPR;
    PFDA3.IDRNOL(n) = id;
    PFDA3.RNOINP(n) = bar;
  }
};

TEST_F(JunctionPressures, FromTheFirstReferenceOfEachSystem) {
  // Hand sums: 5 at 2.0; 6 = 2.0 - 0.3 = 1.7; 7 = 1.7 + (-0.2) = 1.5.
  reference(5, 2.0f);
  reference(7, 9.0f);  // a second reference of system 1 is not imposed
  reference(9, 1.0f);  // system 2 is fixed at its end junction
  int iextra = 7, istat = 7;
  CALCPR(iextra, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(iextra, 0);
  EXPECT_FLOAT_EQ(PFDA7.PNODE(1), 2.0f);
  EXPECT_FLOAT_EQ(PFDA7.PNODE(2), 1.7f);
  EXPECT_FLOAT_EQ(PFDA7.PNODE(3), 1.5f);
  EXPECT_FLOAT_EQ(PFDA7.PNODE(4), 1.45f);  // 8 = 9 + 0.45
  EXPECT_FLOAT_EQ(PFDA7.PNODE(5), 1.0f);
  EXPECT_FLOAT_EQ(PDIF.DP(1), 0.3f);
}

TEST_F(JunctionPressures, SystemWithoutReferenceStartsAtZero) {
  reference(6, 1.0f);
  int iextra = 0, istat = 0;
  CALCPR(iextra, istat);
  EXPECT_EQ(iextra, 1);
  EXPECT_FLOAT_EQ(PFDA7.PNODE(1), 1.3f);    // 5 = 6 + 0.3
  EXPECT_FLOAT_EQ(PFDA7.PNODE(4), 0.0f);    // the start of system 2's first branch
  EXPECT_FLOAT_EQ(PFDA7.PNODE(5), -0.45f);
}

TEST_F(JunctionPressures, NodeThatNoBranchReachesStaysAtZero) {
  // A compact node outside every analysed branch would keep the sweep going
  // for ever; it ends when a sweep fixes nothing new.
  PFDAT.NNODE = 6;
  PFDA4.NODMAP(6) = 12;
  PFDA7.PNODE(6) = 5.0f;
  reference(5, 2.0f);
  int iextra = 0, istat = 0;
  CALCPR(iextra, istat);
  EXPECT_FLOAT_EQ(PFDA7.PNODE(3), 1.5f);
  EXPECT_EQ(PFDA7.PNODE(6), 0.0f);
  EXPECT_EQ(PDIF.ISA10(6), 0);
}

// Two 100 mm branches from junction 1 to 2 form one mesh.
class StartFlows : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_branch(1, 2, {KIND_PIPE});
    add_branch(1, 2, {KIND_PIPE});
    for (int b = 1; b <= 2; ++b) BRANCHES.BRANCH_DENS(b) = 998.0f;
    PFDA4.NBRANCH_REQUIRED = 2;
    PFDA4.IREQUIRED_BRANCH(1) = 1;
    PFDA4.IREQUIRED_BRANCH(2) = 2;
    PFDAT.NMESH = 1;
    PFDA6.ICON(1, 1) = 1;
    PFDA6.ICON(1, 2) = -1;
  }
};

TEST_F(StartFlows, ScaledBelowTwoMetresPerSecond) {
  // 1 m3/s through 100 mm is 127.32 m/s; the next pass uses
  // 2 / 127.32 / 1.1 m3/s, 1.818 m/s, which ends the passes.
  int istat = 9;
  STRTFL(istat);
  EXPECT_EQ(istat, 0);
  double qq0 = 2.0 / (4.0 / (3.14159265 * 0.01)) / 1.1;
  EXPECT_NEAR(PFDA7.Q0(1), 998.0 * qq0, 1e-4 * 998.0 * qq0);
  EXPECT_NEAR(PFDA7.Q0(2), -998.0 * qq0, 1e-4 * 998.0 * qq0);
  EXPECT_NEAR(4.0 * PFDA7.Q0(1) / (998.0 * 3.14159265 * 0.01), 1.818, 1e-3);
}

TEST_F(StartFlows, DensityBeyondTheRealsGivesNoFlowNumber) {
  // A second mesh without either branch: its zero times an infinite density
  // makes branch 2's start flow NaN; branch 1 is scaled as before.
  PFDAT.NMESH = 2;
  PFDA6.ICON(2, 1) = 0;
  PFDA6.ICON(2, 2) = 0;
  BRANCHES.BRANCH_DENS(2) = INFINITY;
  int istat = 9;
  STRTFL(istat);
  EXPECT_EQ(istat, 0);
  double qq0 = 2.0 / (4.0 / (3.14159265 * 0.01)) / 1.1;
  EXPECT_NEAR(PFDA7.Q0(1), 998.0 * qq0, 1e-4 * 998.0 * qq0);
  EXPECT_TRUE(std::isnan(PFDA7.Q0(2)));
}

TEST_F(StartFlows, MissingDiameterIsAskedForOnceThenStops) {
  BRANCHES.BRANCH_DIA(2) = 0.5f;  // the dialog is left without a diameter
  std::string offered;
  gui_test::answer("Branch details", [&offered](gui_test::Window& w) {
    offered = w.field(1);
    w.press("&Cancel");
  });
  gui_test::answer("Analysis Aborted", [](gui_test::Window& w) { w.press(1); });
  int istat = 0;
  STRTFL(istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(offered, "2");
  EXPECT_EQ(BRANCHES.ID_CURRENT, 2);
  auto captions = gui_test::opened_captions();
  EXPECT_LE(std::count(captions.begin(), captions.end(), "Branch details"), 1);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Analysis Aborted"), 1);
}

TEST_F(StartFlows, HiddenBranchWithoutDiameterStopsWithoutADialog) {
  BRANCHES.ISTART(2) = -1;
  BRANCHES.BRANCH_DIA(2) = 0.0f;
  gui_test::answer("Analysis Aborted", [](gui_test::Window& w) { w.press(1); });
  int istat = 0;
  STRTFL(istat);
  EXPECT_EQ(istat, 1);
  auto captions = gui_test::opened_captions();
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Branch details"), 0);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Analysis Aborted"), 1);
}

}  // namespace
