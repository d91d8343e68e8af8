// Element inlet pressures and their listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "network_builder.h"
#include "platform/format.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

constexpr int PIPE = 3;
constexpr int NOZZLE = 12;

// Junctions 1 and 2 joined by three branches: 1 (1->2, 100 mm: a nozzle of
// Kvel 2 and a zero-length pipe rising 1 m), 2 (2->1) and 3 (1->2), 50 mm.
// Branch 1 starts with an abrupt fitting; two other branches meet it at each
// end, and no branch carries a tee flag. Water of 1000 kg/m3, 10 kg/s in
// branch 1; junction 1 at 2.0 bar.
class InletPressures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_folder();
    saved = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    NEW_SYSTEM1();
    add_junction(1, 0, 0);
    add_junction(2, 10, 0);
    add_branch(1, 2, {NOZZLE, PIPE}, 100.0f);
    add_branch(2, 1, {PIPE}, 50.0f);
    add_branch(1, 2, {PIPE}, 50.0f);
    for (int b = 1; b <= 3; ++b) {
      BRANCHES.BRANCH_DENS(b) = 1000.0f;
      BRANCHES.BRANCH_VISC(b) = 1.0f;
    }
    for (int j = 1; j <= 4; ++j) {
      ELEMENTS.ELEM_DENS(j) = 1000.0f;
      ELEMENTS.ELEM_VISC(j) = 1.0f;
    }
    nozzle = IGET_JPOS(1, 1);
    pipe = IGET_JPOS(1, 2);
    ELEMENTS.IEL_DATA(1, nozzle) = 2;  // user factor per velocity head
    ELEMENTS.EL_DATA(6, nozzle) = 2.0f;
    ELEMENTS.EL_DATA(2, pipe) = 0.0f;
    ELEMENTS.EL_DATA(1, pipe) = 1.0f;
    BRANCHES.IENLARGE(1) = 900;
    BUILD_REQUIRED_BRANCH_LIST();
    PFDAT.NNODE = 2;
    PFDA4.NODMAP(1) = 1;
    PFDA4.NODMAP(2) = 2;
    PFDA7.PNODE(1) = 2.0f;
    PFDA7.PNODE(2) = 1.5f;
    PFDA7.Q0(1) = 10.0f;
    PFDA7.Q0(2) = 0.0f;
    PFDA7.Q0(3) = 0.0f;
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
  }
  void TearDown() override { std::filesystem::current_path(saved); }
  std::string dir;
  std::filesystem::path saved;
  int nozzle = 0;
  int pipe = 0;
};

// By hand and a short script: abrupt enlargement 50 -> 100 mm, K = 0.553125
// (four-point interpolation of the table at beta 0.5), F = K x 8/pi^2 / g /
// 0.05^4 = 7314.97, at 0.01 m3/s 0.731497 m = 0.0717354 bar; the nozzle
// 2 / (0.05^4 g 2 pi^2) = 1653.10, 0.165310 m = 0.0162114 bar.
constexpr double FITTING_DP = 0.0717354;
constexpr double NOZZLE_DP = 0.0162114;

}  // namespace

TEST_F(InletPressures, WalkFromTheStartJunctionOverFittingsAndElements) {
  ASSERT_EQ(BRANCHES.ISTART_END_COUNT(1, 1), 2);
  ASSERT_EQ(BRANCHES.START_END_DIA(1, 1), 50.0f);
  START_PRESSURE();
  // The start fitting counts where two other branches meet, as in the branch law.
  EXPECT_NEAR(ELEMENTS.ELEM_P1(nozzle), 2.0 - FITTING_DP, 2e-5);
  // An element's inlet pressure leaves out its own loss.
  EXPECT_NEAR(ELEMENTS.ELEM_P1(pipe), 2.0 - FITTING_DP - NOZZLE_DP, 2e-5);
  // Branches 2 and 3 start at junctions 2 and 1.
  EXPECT_EQ(ELEMENTS.ELEM_P1(IGET_JPOS(2, 1)), 1.5f);
  EXPECT_EQ(ELEMENTS.ELEM_P1(IGET_JPOS(3, 1)), 2.0f);
}

TEST_F(InletPressures, NoFittingWhereTheEndHasAnotherCount) {
  BRANCHES.ISTART_END_COUNT(1, 1) = 3;
  START_PRESSURE();
  EXPECT_NEAR(ELEMENTS.ELEM_P1(nozzle), 2.0, 1e-6);
  EXPECT_NEAR(ELEMENTS.ELEM_P1(pipe), 2.0 - NOZZLE_DP, 2e-5);
}

TEST_F(InletPressures, ListingHoldsTheLastCallOnly) {
  START_PRESSURE();
  PFDA7.PNODE(1) = 3.0f;
  START_PRESSURE();
  std::istringstream in(read_whole_file(dir + "/startp.lis"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Branch    ielem   jpos  pressure");
  EXPECT_EQ(lines[1], LIST_LINE({1, 1, nozzle, ELEMENTS.ELEM_P1(nozzle)}));
  EXPECT_EQ(lines[2], LIST_LINE({1, 2, pipe, ELEMENTS.ELEM_P1(pipe)}));
  EXPECT_EQ(lines[3], LIST_LINE({2, 1, IGET_JPOS(2, 1), 1.5f}));
  EXPECT_NEAR(ELEMENTS.ELEM_P1(nozzle), 3.0 - FITTING_DP, 2e-5);
}

TEST_F(InletPressures, HiddenBranchesAndAnUnwritableListing) {
  BRANCHES.ISTART(3) = -1;
  PFDA4.IBR_CONN(3, 1) = -1;
  ELEMENTS.ELEM_P1(IGET_JPOS(3, 1)) = -7.0f;
  // A folder in the way of the listing: the file is skipped, the walk is not.
  std::filesystem::create_directory(dir + "/startp.lis");
  std::vector<std::string> told;
  gui_test::answer("File write error", [&told](gui_test::Window& w) {
    told = w.texts();
    w.press("OK");
  });
  START_PRESSURE();
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_NE(std::find(told.begin(), told.end(), "The file startp.lis could not be written."), told.end());
  EXPECT_EQ(ELEMENTS.ELEM_P1(IGET_JPOS(3, 1)), -7.0f);
  EXPECT_NEAR(ELEMENTS.ELEM_P1(pipe), 2.0 - FITTING_DP - NOZZLE_DP, 2e-5);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/startp.lis"));
}

TEST_F(InletPressures, HeldListingIsWrittenOnceWhenAsked) {
  START_PRESSURE();
  const std::string before = read_whole_file(dir + "/startp.lis");
  PFDA7.PNODE(1) = 3.0f;
  INLET_PRESSURES();
  // The pressures change at once, the file only when the listing is asked for.
  EXPECT_NEAR(ELEMENTS.ELEM_P1(nozzle), 3.0 - FITTING_DP, 2e-5);
  EXPECT_EQ(read_whole_file(dir + "/startp.lis"), before);
  WRITE_INLET_PRESSURE_LISTING();
  std::istringstream in(read_whole_file(dir + "/startp.lis"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Branch    ielem   jpos  pressure");
  EXPECT_EQ(lines[1], LIST_LINE({1, 1, nozzle, ELEMENTS.ELEM_P1(nozzle)}));
  EXPECT_EQ(lines[4], LIST_LINE({3, 1, IGET_JPOS(3, 1), 3.0f}));
  // Written once: a second call does not bring back a file removed meanwhile.
  std::filesystem::remove(dir + "/startp.lis");
  WRITE_INLET_PRESSURE_LISTING();
  EXPECT_FALSE(std::filesystem::exists(dir + "/startp.lis"));
}

TEST_F(InletPressures, StartPressureIsTheFirstNodeOfTheJunctionOrNone) {
  // As FIND_PRESSURE answers: the first compact node with the junction's id;
  // a junction without a node, or results not valid, leave 0.0.
  PFDAT.NNODE = 3;
  PFDA4.NODMAP(3) = 1;  // a later node with the same id is not looked at
  PFDA7.PNODE(3) = 9.0f;
  PFDA4.NODMAP(2) = 7;  // junction 2 has no node now
  START_PRESSURE();
  EXPECT_EQ(ELEMENTS.ELEM_P1(IGET_JPOS(3, 1)), 2.0f);
  EXPECT_EQ(ELEMENTS.ELEM_P1(IGET_JPOS(2, 1)), 0.0f);
  PFDAT.ICAL = 0;
  START_PRESSURE();
  EXPECT_EQ(ELEMENTS.ELEM_P1(IGET_JPOS(3, 1)), 0.0f);
}
