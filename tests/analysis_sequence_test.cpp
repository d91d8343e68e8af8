// Analyses one after another in one process, as the program, a batch file
// and interactive mode run them: however an analysis ends, the next one of
// another network gives exactly the result that network gives alone.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// The flows and pressures of the last analysis as raw bits.
std::vector<std::uint32_t> result_bits() {
  std::vector<std::uint32_t> b;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) b.push_back(std::bit_cast<std::uint32_t>(PFDA7.Q0(ii)));
  for (int k = 1; k <= PFDAT.NNODE; ++k) b.push_back(std::bit_cast<std::uint32_t>(PFDA7.PNODE(k)));
  return b;
}

float& el(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }

// A network that ends badly, and what a user answers on the way.
struct BadEnding {
  const char* name;
  std::function<void()> spoil;   // applied to the pump loop
  std::function<void()> answers;
  const char* log_line;  // a line its log must hold, showing it ended as meant
};

void ok(const char* caption) {
  gui_test::answer(caption, [](gui_test::Window& w) { w.press("OK"); });
}

const std::vector<BadEnding>& bad_endings() {
  static const std::vector<BadEnding> rows = {
      // A head that is still a float in bar but whose Newton step is not:
      // the run ends "Analysis aborted".
      {"abort on an overflowing head", [] { el(2, 1, 1) = 1.0e38f; }, [] { ok("Analysis aborted"); },
       "Check that the elements are capable of creating"},
      {"input refused at set-up", [] { el(2, 1, 2) = -40.0f; }, [] { ok("Analysis Aborted"); },
       "Branch 2 element 1: the pipe length is negative"},
      // No element makes a loss: the first Jacobian is all zeros.
      {"singular elimination",
       [] {
         ELEMENTS.ITYPE_EL(IGET_JPOS(1, 1)) = KIND_PIPE;
         el(1, 1, 2) = 0.0f;
         el(2, 1, 2) = 0.0f;
       },
       [] { ok("Analysis aborted"); }, "Check that the elements are capable of creating"},
      // Nothing drives the loop: its flow dies away and never converges; the
      // first box is answered Accept.
      {"unconverged stop", [] { ELEMENTS.ITYPE_EL(IGET_JPOS(1, 1)) = KIND_PIPE; },
       [] { gui_test::answer("Warning", [](gui_test::Window& w) { w.press("Accept"); }); }, nullptr},
      {"Halt then Abort", [] {},
       [] {
         gui_test::answer("Calculation of flow rates", [](gui_test::Window& w) { w.press("Halt"); });
         gui_test::answer("Warning", [](gui_test::Window& w) { w.press("Abort"); });
       },
       nullptr},
  };
  return rows;
}

// A second network that solves: a triangle of 80 mm pipes of 50, 70 and
// 90 m of water, a positive displacement pump of 36 m3/h before the first,
// reference 0.5 bar at junction 1.
void build_triangle() {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  add_junction(3, 5.0f, 8.0f);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 2, {KIND_PD_PUMP, KIND_PIPE}, 80.0f);
  add_branch(2, 3, {KIND_PIPE}, 80.0f);
  add_branch(3, 1, {KIND_PIPE}, 80.0f);
  fill_with_water(3);
  el(1, 1, 3) = 36.0f;
  el(1, 2, 2) = 50.0f;
  el(2, 1, 2) = 70.0f;
  el(3, 1, 2) = 90.0f;
  set_reference_pressure(1, 0.5f);
}

class Sequence : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    folder_ = test_folder();
    fresh();
    build_triangle();
    save(good_ = folder_ + "/good.vlm");
    for (std::size_t r = 0; r < bad_endings().size(); ++r) {
      fresh();
      build_pump_loop();
      bad_endings()[r].spoil();
      save(bad_file(r));
    }
  }
  void TearDown() override {
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    GuiTest::TearDown();
  }
  // As a process that has run nothing yet.
  static void fresh() {
    RESET_ALL_TABLES();
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
  }
  static void save(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = name;
    ASSERT_EQ(SAVE_NETWORK(), 0);
  }
  // File > Open without a prompt: the network reset and the file read.
  static void open(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = name;
    ASSERT_EQ(READ_NETWORK(), 0);
    DRAWING_TOOLS.IN_CALCULATE = 0;
  }
  std::string bad_file(std::size_t r) const { return folder_ + "/bad" + std::to_string(r + 1) + ".vlm"; }
  std::vector<std::uint32_t> good_alone() {
    fresh();
    open(good_);
    ICALCULATE();
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_TRUE(LAST_FLOW_CONVERGED());
    return result_bits();
  }
  std::string folder_, good_;
};

TEST_F(Sequence, AloneTheSecondNetworkGivesItsReferenceResult) {
  // 0.01 m3/s round the loop; the pressures from the Fanning-form Colebrook
  // equation in double precision (python3): Re 158521, f 0.00490113, so
  // junction 3 lies 90 m of pipe above the reference and junction 2 70 m
  // above that.
  good_alone();
  ASSERT_EQ(PFDA4.NBRANCH_REQUIRED, 3);
  for (int ii = 1; ii <= 3; ++ii) EXPECT_NEAR(PFDA7.Q0(ii), 9.982, 1e-4 * 9.982) << "list position " << ii;
  const double want[] = {0.5, 1.2745219669213226, 0.935668606393244};
  for (int id = 1; id <= 3; ++id) {
    float p = 0.0f;
    int istat = 1;
    FIND_PRESSURE(id, p, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_NEAR(p, want[id - 1], 1e-4 * want[id - 1]) << "junction " << id;
  }
}

TEST_F(Sequence, EveryBadEndingLeavesTheNextAnalysisAsIfAlone) {
  const std::vector<std::uint32_t> alone = good_alone();
  ASSERT_FALSE(alone.empty());
  // With what the analysis keeps between passes, and with nothing kept.
  for (int n = 0; n < 2 * static_cast<int>(bad_endings().size()); ++n) {
    const std::size_t r = n % bad_endings().size();
    const bool keeping = n < static_cast<int>(bad_endings().size());
    const BadEnding& row = bad_endings()[r];
    SCOPED_TRACE(std::string(row.name) + (keeping ? "" : ", keeping nothing"));
    fresh();
    SET_KEEPING(keeping);
    // The same network solved first, then the bad one, then it again.
    open(good_);
    ICALCULATE();
    open(bad_file(r));
    row.answers();
    ICALCULATE();
    if (row.log_line) {
      const std::string log = read_whole_file(folder_ + "/bad" + std::to_string(r + 1) + ".log");
      EXPECT_NE(log.find(row.log_line), std::string::npos) << log;
    }
    EXPECT_EQ(DRAWING_TOOLS.IN_CALCULATE, 0);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    open(good_);
    ICALCULATE();
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_TRUE(LAST_FLOW_CONVERGED());
    EXPECT_EQ(result_bits(), alone);
    SET_KEEPING(true);
  }
}

TEST_F(Sequence, ThroughABatchFileTheGoodNetworkIsSavedAsAlone) {
  const std::vector<std::uint32_t> alone = good_alone();
  for (std::size_t r = 0; r < bad_endings().size(); ++r) {
    const BadEnding& row = bad_endings()[r];
    SCOPED_TRACE(row.name);
    fresh();
    const std::string out = folder_ + "/out" + std::to_string(r + 1) + ".vlm";
    const std::string batch = folder_ + "/run.vmb";
    write_whole_file(batch, "OPEN " + bad_file(r) + "\nCALCULATE\nOPEN " + good_ + "\nCALCULATE\nSAVE_AS " + out +
                                "\n");
    // In batch mode the box comes every 250 solves.
    row.answers();
    Text<256> name = batch;
    int iread = 0;
    BATCH_PROCESS(13, name, iread);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    fresh();
    open(out);
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_EQ(result_bits(), alone);
  }
}

}  // namespace
