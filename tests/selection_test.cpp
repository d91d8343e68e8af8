// Branch selection: repairs, removals and the analysed branch list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "log_capture.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace {

constexpr int PIPE = 3;
constexpr int BALL = 5;
constexpr int CONTROL = 11;
constexpr int RESERVOIR = 15;

std::vector<int> analysed() {
  std::vector<int> v;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) v.push_back(PFDA4.IREQUIRED_BRANCH(ii));
  return v;
}

// Element k of branch b.
int slot(int b, int k) { return IGET_JPOS(b, k); }

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    CLEAR_ERROR_AND_WARNING();
    log.restart();
    for (int id = 1; id <= 9; ++id) add_junction(id, 10.0f * id, 2.0f * id);
    JUNCTIONS.JUNC_REF = 10;
  }
  // Branches 1 (1->2), 2 (2->3), 3 (3->1): one loop of water.
  void triangle(std::initializer_list<int> kinds3 = {PIPE}) {
    add_branch(1, 2, {PIPE});
    add_branch(2, 3, {PIPE});
    add_branch(3, 1, kinds3);
    for (int b = 1; b <= 3; ++b) set_water(b);
  }
  static void set_water(int b) {
    BRANCHES.BRANCH_DENS(b) = 998.0f;
    BRANCHES.BRANCH_VISC(b) = 1.0f;
    BRANCHES.BRANCH_CP(b) = 4.18f;
    BRANCHES.BRANCH_VAP(b) = 0.023f;
    BRANCHES.BRANCH_TEMP(b) = 15.0f;
  }
  LogCapture log;
};

const char* const UNCONNECTED_2 = "            or connection to already removed branch";

}  // namespace

TEST_F(Selection, MissingPropertiesBecomeWaterAt20) {
  add_branch(1, 2, {PIPE});  // all four missing
  add_branch(2, 1, {PIPE});
  BRANCHES.BRANCH_VISC(2) = 2.5f;  // viscosity set, density and the rest missing
  BRANCHES.BRANCH_TEMP(2) = 60.0f;
  BRANCHES.BRANCH_CP(2) = -1.0f;   // negative counts as missing
  BUILD_REQUIRED_BRANCH_LIST();
  EXPECT_EQ(BRANCHES.BRANCH_DENS(1), 998.14f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(1), 1.00396f);
  EXPECT_EQ(BRANCHES.BRANCH_TEMP(1), 20.0f);
  EXPECT_EQ(BRANCHES.BRANCH_CP(1), 4.1832f);
  EXPECT_EQ(BRANCHES.BRANCH_VAP(1), 0.02337f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(2), 2.5f);
  EXPECT_EQ(BRANCHES.BRANCH_TEMP(2), 60.0f);
  EXPECT_EQ(BRANCHES.BRANCH_DENS(2), 998.14f);
  EXPECT_EQ(BRANCHES.BRANCH_CP(2), 4.1832f);
  EXPECT_EQ(analysed(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Selection, LibraryFluidWithoutViscosityKeepsItsTemperature) {
  // Water from the library at 80 deg C: the defaults fill the gaps, the
  // temperature stays for the library to work the properties out at.
  add_branch(1, 2, {PIPE});
  add_branch(2, 1, {PIPE});
  for (int b = 1; b <= 2; ++b) BRANCHES.BRANCH_TEMP(b) = 80.0f;
  BRANCHES.IFLUID_TYPE(1) = 2;  // water
  BRANCHES.IFLUID_TYPE(2) = 1;  // fixed: takes water at 20 deg C
  BUILD_REQUIRED_BRANCH_LIST();
  EXPECT_EQ(BRANCHES.BRANCH_TEMP(1), 80.0f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(1), 1.00396f);
  EXPECT_EQ(BRANCHES.BRANCH_TEMP(2), 20.0f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(2), 1.00396f);
}

TEST_F(Selection, BranchFromAJunctionToItselfGetsANewEnd) {
  triangle();
  add_branch(7, 7, {PIPE});   // branch 4, visible
  add_branch(-8, 8, {PIPE});  // branch 5, hidden: the same junction at both ends
  BUILD_REQUIRED_BRANCH_LIST();
  // New junctions 10 and 11 beside junctions 7 (70, 14) and 8 (80, 16).
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 11);
  EXPECT_EQ(JUNCTIONS.JUNC_REF, 12);
  const VERTEX& v = JUNCTIONS.JUNC(10);
  EXPECT_EQ(v.id, 10);
  EXPECT_EQ(v.x, 75.0f);
  EXPECT_EQ(v.y, 19.0f);
  EXPECT_EQ(v.xyz(1), UNPLACED_3D);
  EXPECT_EQ(BRANCHES.IEND(4), 10);
  EXPECT_EQ(BRANCHES.IEND(5), 11);
  EXPECT_EQ(BRANCHES.ISTART(5), -8);
  EXPECT_EQ(JUNCTIONS.JUNC(11).x, 85.0f);
  int err = -1, warn = -1;
  GET_ERROR_AND_WARNING(err, warn);
  EXPECT_EQ(warn, 2);
  // Both now dangle and leave the analysis.
  EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 3}));
  const std::vector<std::string> want = {
      "Branch    4 start and end nodes are identical - end node has been changed",
      "Branch    5 start and end nodes are identical - end node has been changed",
      "Branch    4 removed from analysis due to unconnected end",
      UNCONNECTED_2,
      "Branch    5 removed from analysis due to unconnected end",
      UNCONNECTED_2,
  };
  EXPECT_EQ(log.lines(), want);
}

TEST_F(Selection, NoRoomForTheRepairJunctionLeavesTheBranchOut) {
  triangle();
  add_branch(1, 1, {PIPE});  // branch 4 at a loop junction
  JUNCTIONS.NJUNCTION = MAX_JUNCTIONS;
  BUILD_REQUIRED_BRANCH_LIST();
  EXPECT_EQ(JUNCTIONS.NJUNCTION, MAX_JUNCTIONS);
  EXPECT_EQ(BRANCHES.IEND(4), 1);
  EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 3}));
  int err = -1, warn = -1;
  GET_ERROR_AND_WARNING(err, warn);
  EXPECT_EQ(warn, 1);
  const std::vector<std::string> want = {
      "Branch    4 start and end nodes are identical - no room for a new end node",
      "            branch removed from analysis",
  };
  EXPECT_EQ(log.lines(), want);
}

TEST_F(Selection, ShutValveRemovesItsBranchAndWhatItLeavesDangling) {
  triangle({PIPE, BALL});
  ELEMENTS.EL_DATA(9, slot(3, 2)) = 0.0f;  // closed, no controller, no link
  add_branch(1, 4, {PIPE});                // branch 4: a spur, dangling from the start
  BUILD_REQUIRED_BRANCH_LIST();
  EXPECT_EQ(PFDA4.NBRANCH_REQUIRED, 0);
  // Pass 1 in branch order: branch 1 still meets the spur at junction 1,
  // branch 2 is alone at junction 3, the spur alone at junction 4; pass 2:
  // branch 1 is alone at junction 1.
  const std::vector<std::string> want = {
      "Branch    3 removed from analysis due to non-flow valve",
      "Branch    2 removed from analysis due to unconnected end", UNCONNECTED_2,
      "Branch    4 removed from analysis due to unconnected end", UNCONNECTED_2,
      "Branch    1 removed from analysis due to unconnected end", UNCONNECTED_2,
  };
  EXPECT_EQ(log.lines(), want);
}

TEST_F(Selection, ClosedValveKeptWhileAWorkingControllerMayOpenIt) {
  struct Case {
    int disable;       // the controller's switch
    bool on_partner;   // the controller drives the ganged partner instead
    bool kept;
  };
  const Case cases[] = {{0, false, true}, {1, false, false}, {0, true, true}, {1, true, false}};
  for (const Case& c : cases) {
    SetUp();
    triangle({PIPE, BALL});
    add_branch(1, 3, {BALL});  // branch 4, the partner valve, open
    set_water(4);
    const int valve = slot(3, 2);
    const int partner = slot(4, 1);
    ELEMENTS.EL_DATA(9, valve) = 0.0f;
    CONTROLLERS.NCONT_DEF = 1;
    CONTROLLERS.ICONT_REF(1) = 2;
    CONTROLLERS.ICONT_DISABLE(1) = c.disable;
    if (c.on_partner) {
      LINKS.NLINK_DEF = 1;
      LINKS.LINK_REF(1) = 5;
      LINKS.LINK_TYPE(1) = 0;
      ELEMENTS.IEL_DATA(4, valve) = 5;
      ELEMENTS.IEL_DATA(4, partner) = 5;
      ELEMENTS.IEL_DATA(5, partner) = 2;
    } else {
      ELEMENTS.IEL_DATA(5, valve) = 2;
    }
    EXPECT_EQ(ISHUT_VALVE(3), c.kept ? 0 : 1) << c.disable << c.on_partner;
  }
  // A ganged partner without a controller keeps the closed valve too; a
  // knockout link does not.
  SetUp();
  triangle({PIPE, BALL});
  add_branch(1, 3, {PIPE});
  ELEMENTS.EL_DATA(9, slot(3, 2)) = 0.0f;
  LINKS.NLINK_DEF = 1;
  LINKS.LINK_REF(1) = 5;
  ELEMENTS.IEL_DATA(4, slot(3, 2)) = 5;
  ELEMENTS.IEL_DATA(4, slot(4, 1)) = 5;
  EXPECT_EQ(ISHUT_VALVE(3), 0);
  LINKS.LINK_TYPE(1) = 2;
  EXPECT_EQ(ISHUT_VALVE(3), 1);
}

TEST_F(Selection, AClosedValveWithItsOwnWorkingControllerStaysWhateverItsLink) {
  // The closed ball valve of branch 3 carries link 5 to the open ball valve
  // of branch 4 (no controller there), or no link; its own controller on
  // junction 2 is absent, enabled or disabled.
  enum Controller { NONE, ENABLED, DISABLED };
  struct Case {
    const char* link;
    int type;  // -1: no link
    Controller controller;
    bool kept;
  };
  const Case cases[] = {
      {"no link", -1, NONE, false},      {"no link", -1, ENABLED, true},      {"no link", -1, DISABLED, false},
      {"valve link", 0, NONE, true},     {"valve link", 0, ENABLED, true},    {"valve link", 0, DISABLED, false},
      {"knockout link", 2, NONE, false}, {"knockout link", 2, ENABLED, true}, {"knockout link", 2, DISABLED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.link) + ", controller " + std::to_string(c.controller));
    SetUp();
    triangle({PIPE, BALL});
    add_branch(1, 3, {BALL});
    set_water(4);
    const int valve = slot(3, 2);
    ELEMENTS.EL_DATA(9, valve) = 0.0f;
    if (c.type >= 0) {
      LINKS.NLINK_DEF = 1;
      LINKS.LINK_REF(1) = 5;
      LINKS.LINK_TYPE(1) = c.type;
      LINKS.LINK_INVERT(1) = c.type == 2 ? 1 : 0;
      ELEMENTS.IEL_DATA(4, valve) = 5;
      ELEMENTS.IEL_DATA(4, slot(4, 1)) = 5;
    }
    if (c.controller != NONE) {
      CONTROLLERS.NCONT_DEF = 1;
      CONTROLLERS.ICONT_REF(1) = 2;
      CONTROLLERS.ICONT_DISABLE(1) = c.controller == DISABLED ? 1 : 0;
      ELEMENTS.IEL_DATA(5, valve) = 2;
    }
    EXPECT_EQ(ISHUT_VALVE(3), c.kept ? 0 : 1);
    BUILD_REQUIRED_BRANCH_LIST();
    const std::vector<int> list = analysed();
    EXPECT_EQ(std::find(list.begin(), list.end(), 3) != list.end(), c.kept);
  }
}

TEST_F(Selection, UserLossFactorsAndControlValves) {
  // Kflow converts to Kvel with 1.296e7 x 19.739208 x 9.80665 x R^4; for a
  // 100 mm bore that is x 15680.6, so 1e10 is reached at Kflow 637 730.
  struct Case {
    int kind;
    int word;
    float k;       // EL_DATA(6)
    float setpt;   // EL_DATA(3)
    int shut;
  };
  const Case cases[] = {
      {BALL, 2, 1.0e10f, 0, 1},        // Kvel at the closed factor
      {BALL, 2, 9.9e9f, 0, 0},
      {BALL, 3, 1.0e10f, 0, 0},        // built-in data: the factor is not read
      {BALL, 4, 640000.0f, 0, 1},      // Kflow above the limit
      {BALL, 4, 630000.0f, 0, 0},
      {CONTROL, 1, 0, 0.0f, 1},        // flow control without a set flow
      {CONTROL, 1, 0, 5e-7f, 1},
      {CONTROL, 1, 0, 2.0f, 0},
      {CONTROL, 257, 0, 0.0f, 0},      // head control
      {PIPE, 2, 1.0e10f, 0, 0},        // other kinds pass
  };
  for (const Case& c : cases) {
    SetUp();
    add_branch(1, 2, {PIPE, c.kind}, 100.0f);
    const int j = slot(1, 2);
    ELEMENTS.IEL_DATA(1, j) = c.word;
    ELEMENTS.EL_DATA(6, j) = c.k;
    ELEMENTS.EL_DATA(3, j) = c.setpt;
    EXPECT_EQ(ISHUT_VALVE(1), c.shut) << c.kind << " word " << c.word << " K " << c.k;
  }
}

TEST_F(Selection, DeactivatedOutHiddenIn) {
  triangle();
  add_branch(-1, 2, {PIPE});  // 4: hidden, parallel to 1
  add_branch(2, 3, {PIPE});   // 5: de-activated
  BRANCHES.IDEACTIVATE(5) = 1;
  BUILD_REQUIRED_BRANCH_LIST();
  EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(PFDA4.IBR_CONN(4, 1), -1);
  EXPECT_EQ(PFDA4.IBR_CONN(4, 2), 2);
  EXPECT_EQ(PFDA4.IBR_CONN(2, 1), 2);
  EXPECT_EQ(PFDA4.IBR_CONN(2, 2), 3);
  // Neighbours counted over all branches: at junction 1 branches 3 and 4
  // meet branch 1, at junction 2 branches 2, 4 and 5.
  EXPECT_EQ(BRANCHES.ISTART_END_COUNT(1, 1), 2);
  EXPECT_EQ(BRANCHES.ISTART_END_COUNT(2, 1), 3);
  const std::vector<std::string> want = {"Branch    5 removed from analysis - status \"De-activated\""};
  EXPECT_EQ(log.lines(), want);
}

TEST_F(Selection, KnockoutLinkWithoutReservoirTakesThePartnerOut) {
  triangle();
  add_branch(1, 2, {PIPE});        // 4, parallel to 1
  add_branch(2, 3, {PIPE, PIPE});  // 5, parallel to 2, de-activated
  BRANCHES.IDEACTIVATE(5) = 1;
  LINKS.NLINK_DEF = 1;
  LINKS.LINK_REF(1) = 3;
  LINKS.LINK_TYPE(1) = 2;
  ELEMENTS.IEL_DATA(4, slot(4, 1)) = 3;
  ELEMENTS.IEL_DATA(4, slot(5, 2)) = 3;
  BUILD_REQUIRED_BRANCH_LIST();
  EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 3}));
  // The knockout itself writes no line.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Branch    5 removed from analysis - status \"De-activated\""}));
}

TEST_F(Selection, KnockoutLinkWithReservoirSwitchesTheBranchesAtItsEnd) {
  // Reservoir branch 1 (1->2), branch 2 (2->3) at its end junction, 3 (3->1),
  // and branch 4 (2->3) whose element is linked to the reservoir.
  struct Case {
    float dh, depth;  // the reservoir's head change and depth
    std::vector<int> list;
  };
  const Case cases[] = {
      // outlet above the surface: dummy required, branch 4 out, branch 2 in
      // (even though de-activated)
      {5.0f, 2.0f, {1, 2, 3}},
      // both connections submerged: not required, branch 4 in, branch 2 out
      {1.0f, 2.0f, {1, 3, 4}},
  };
  for (const Case& c : cases) {
    SetUp();
    add_branch(1, 2, {RESERVOIR});
    add_branch(2, 3, {PIPE});
    add_branch(3, 1, {PIPE});
    add_branch(2, 3, {PIPE});
    BRANCHES.IDEACTIVATE(2) = 1;
    BRANCHES.IDEACTIVATE(4) = 1;
    const int res = slot(1, 1);
    ELEMENTS.EL_DATA(1, res) = c.dh;
    ELEMENTS.EL_DATA(8, res) = c.depth;
    ELEMENTS.IEL_DATA(1, res) = 2;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 6;
    LINKS.LINK_TYPE(1) = 2;
    ELEMENTS.IEL_DATA(4, res) = 6;
    ELEMENTS.IEL_DATA(4, slot(4, 1)) = 6;
    BUILD_REQUIRED_BRANCH_LIST();
    EXPECT_EQ(analysed(), c.list) << c.dh;
  }
}

TEST_F(Selection, RemovalOrderFollowsTheBranchNumbers) {
  // A chain of three hanging off the loop at junction 1: numbered from the
  // free end inwards it goes in one pass (lines 4, 5, 6), numbered from the
  // loop outwards one branch per pass (lines 6, 5, 4).
  struct Case {
    int s4, e4, s5, e5, s6, e6;
    std::vector<int> order;
  };
  const Case cases[] = {
      {6, 5, 5, 4, 4, 1, {4, 5, 6}},
      {1, 4, 4, 5, 5, 6, {6, 5, 4}},
  };
  for (const Case& c : cases) {
    SetUp();
    triangle();
    add_branch(c.s4, c.e4, {PIPE});
    add_branch(c.s5, c.e5, {PIPE});
    add_branch(c.s6, c.e6, {PIPE});
    BUILD_REQUIRED_BRANCH_LIST();
    EXPECT_EQ(analysed(), (std::vector<int>{1, 2, 3}));
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lines[2 * i], "Branch    " + std::to_string(c.order[i]) +
                                  " removed from analysis due to unconnected end");
    }
  }
}

TEST(FindLinkPos, FirstLinkWithTheNumber) {
  NEW_SYSTEM1();
  LINKS.NLINK_DEF = 3;
  const int refs[] = {4, 9, 9};
  const int types[] = {0, 2, 1};
  for (int l = 1; l <= 3; ++l) {
    LINKS.LINK_REF(l) = refs[l - 1];
    LINKS.LINK_TYPE(l) = types[l - 1];
  }
  int ipos = -1, itype = -1;
  FIND_LINK_POS(9, ipos, itype);
  EXPECT_EQ(ipos, 2);
  EXPECT_EQ(itype, 2);
  itype = 7;
  FIND_LINK_POS(5, ipos, itype);
  EXPECT_EQ(ipos, 0);
  EXPECT_EQ(itype, 7);
}

TEST_F(Selection, NeighboursOfEveryAnalysedBranchAsTheLookupGivesThem) {
  // Junctions with two to five branch ends, hidden branches (negative
  // start), a null branch (a zero-length pipe: nobody's neighbour), a
  // de-activated branch that stays a neighbour, and parallel branches: the
  // diameters, counts and tee lists the selection leaves for each analysed
  // branch are those CHECK_FOR_DIA_CHANGE works out for it alone.
  const int ends[][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 3}, {3, 4}, {4, 1}, {2, 4}, {4, 5},
                         {5, 1}, {5, 2}, {2, 5}, {6, 5}, {6, 2}, {3, 6}, {4, 6}};
  int b = 0;
  for (const auto& e : ends) {
    b = add_branch(e[0], e[1], {PIPE}, 50.0f + 10.0f * static_cast<float>(BRANCHES.NBRANCH));
    set_water(b);
  }
  BRANCHES.ISTART(4) = -1;
  BRANCHES.ISTART(12) = -6;
  ELEMENTS.EL_DATA(2, slot(7, 1)) = 0.0f;
  BRANCHES.IDEACTIVATE(9) = 1;
  BUILD_REQUIRED_BRANCH_LIST();
  ASSERT_GE(PFDA4.NBRANCH_REQUIRED, 12);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int j = PFDA4.IREQUIRED_BRANCH(ii);
    const float ds = BRANCHES.START_END_DIA(1, j), de = BRANCHES.START_END_DIA(2, j);
    const int cs = BRANCHES.ISTART_END_COUNT(1, j), ce = BRANCHES.ISTART_END_COUNT(2, j);
    int lists[6];
    for (int k = 1; k <= 3; ++k) {
      lists[k - 1] = TEE_DATA.IBR_LIST_START(k, j);
      lists[k + 2] = TEE_DATA.IBR_LIST_END(k, j);
    }
    float ds1, de1;
    int cs1, ce1;
    CHECK_FOR_DIA_CHANGE(j, ds1, cs1, de1, ce1);
    EXPECT_EQ(ds, ds1) << j;
    EXPECT_EQ(de, de1) << j;
    EXPECT_EQ(cs, cs1) << j;
    EXPECT_EQ(ce, ce1) << j;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(lists[k - 1], TEE_DATA.IBR_LIST_START(k, j)) << j << " start " << k;
      EXPECT_EQ(lists[k + 2], TEE_DATA.IBR_LIST_END(k, j)) << j << " end " << k;
    }
  }
}
