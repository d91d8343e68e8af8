// Analyses one after another in one process, as the program, a batch file
// and interactive mode run them: however an analysis ends, the next one of
// another network gives exactly the result that network gives alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "fresh_results.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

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
      // A pressure integrator at its smallest step, 5e-5 a pass, shutting a
      // ball valve in the return from 0.95 towards the band of 5.0 to 5.05
      // bar at junction 2, which the pump reaches with the valve half shut:
      // it is far from there at 500 solves; the box is answered Accept.
      {"unconverged stop",
       [] {
         const int j = IGET_JPOS(2, 1);
         ELEMENTS.ITYPE_EL(j) = KIND_BALL_VALVE;
         ELEMENTS.IEL_DATA(1, j) = 1;
         ELEMENTS.EL_DATA(9, j) = 1.0f;
         ELEMENTS.IEL_DATA(5, j) = 2;
         set_pressure_controller({.signal = 2, .type = PRESSURE_INTEGRATOR, .low = 5.0f, .high = 5.05f});
       },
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
    return analysis_result_bits();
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
    KEPT_STATE.USES = 0;
    // The same network solved first, then the bad one, then it again.
    open(good_);
    ICALCULATE();
    EXPECT_EQ(KEPT_STATE.USES > 0, keeping) << "the kept ways taken " << KEPT_STATE.USES << " times";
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
    EXPECT_EQ(analysis_result_bits(), alone);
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
    EXPECT_EQ(analysis_result_bits(), alone);
  }
}

// The one controller: a pressure integrator on junction SIGNAL over the band
// -BAND..BAND bar, its valve's opening 0..1.
void pressure_integrator(int signal, float band) {
  set_pressure_controller({.signal = signal, .type = PRESSURE_INTEGRATOR, .low = -band, .high = band, .weight = 0.05f});
}

// Networks that leave different things behind them: each gives, after any
// other in one process, the bits it gives in a process of its own.
void build_grid() {
  // Six junctions in two rows of three, a pump 1 -> 2 and two meshes; the
  // middle rung holds a ball valve at 0.5 under a pressure integrator on
  // junction 5 whose band (-100..100 bar) holds it still, measuring.
  build_pump_loop();  // for its pump curve and reference; its branches replaced
  BRANCHES.NBRANCH = 0;
  JUNCTIONS.NJUNCTION = 0;
  for (int id = 1; id <= 6; ++id) add_junction(id, 10.0f * ((id - 1) % 3), id > 3 ? 10.0f : 0.0f);
  JUNCTIONS.JUNC_REF = 7;
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 3, {KIND_PIPE});
  add_branch(3, 6, {KIND_PIPE});
  add_branch(6, 5, {KIND_PIPE});
  add_branch(5, 4, {KIND_PIPE});
  add_branch(4, 1, {KIND_PIPE});
  add_branch(2, 5, {KIND_PIPE, KIND_BALL_VALVE});
  fill_with_water(7);
  ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 1;
  const float lengths[] = {50, 40, 50, 50, 40, 40};
  for (int b = 2; b <= 7; ++b) el(b, 1, 2) = lengths[b - 2];
  el(7, 2, 9) = 0.5f;
  ELEMENTS.IEL_DATA(1, IGET_JPOS(7, 2)) = 1;  // built-in data
  ELEMENTS.IEL_DATA(5, IGET_JPOS(7, 2)) = 5;
  pressure_integrator(5, 100.0f);
}

void build_unmeasured_controller() {
  // The pump loop, its return through a ball valve at 0.5 under a pressure
  // integrator (band -1..1 bar) on junction 3, the end of a spur that the
  // free-end pass removes: the controller has nothing to measure.
  build_pump_loop();
  add_junction(3, 20.0f, 10.0f);
  JUNCTIONS.JUNC_REF = 4;
  BRANCHES.NBRANCH = 1;
  add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE});
  add_branch(2, 3, {KIND_PIPE});
  fill_with_water(3);
  el(2, 1, 2) = 200.0f;
  el(2, 2, 9) = 0.5f;
  ELEMENTS.IEL_DATA(1, IGET_JPOS(2, 2)) = 1;  // built-in data
  ELEMENTS.IEL_DATA(5, IGET_JPOS(2, 2)) = 3;
  pressure_integrator(3, 1.0f);
}

void build_library_exchanger_loop() {
  // The pump loop with water of the library at 60 deg C, a 100 kW heater
  // and a reference exchanger at 60 deg C after the return pipe.
  build_pump_loop();
  BRANCHES.NBRANCH = 1;
  add_branch(2, 1, {KIND_PIPE, KIND_HEATEX_HOT, KIND_HEATEX_COLD});
  const int heater = IGET_JPOS(2, 2), reference = IGET_JPOS(2, 3);
  el(2, 1, 2) = 200.0f;
  ELEMENTS.IEL_DATA(1, heater) = 1;  // built-in data, a duty exchanger
  ELEMENTS.EL_DATA(10, heater) = 100.0f;
  ELEMENTS.IEL_DATA(1, reference) = 1025;  // a reference exchanger
  ELEMENTS.EL_DATA(10, reference) = 60.0f;
  for (int b = 1; b <= 2; ++b) {
    BRANCHES.IFLUID_TYPE(b) = 2;
    BRANCHES.BRANCH_ROUGH(b) = 0.046f;
    BRANCHES.BRANCH_TEMP(b) = 60.0f;
  }
}

void build_unmeasured_temperature_controller() {
  // The library fluid exchanger loop, its return through a ball valve at 0.5
  // under a temperature integrator (band 50..70 deg C) on junction 3, the end
  // of a spur that the free-end pass removes: the controller has no
  // temperature to act on, as the pressure controller above has no pressure.
  build_pump_loop();
  add_junction(3, 20.0f, 10.0f);
  JUNCTIONS.JUNC_REF = 4;
  BRANCHES.NBRANCH = 1;
  add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE, KIND_HEATEX_HOT, KIND_HEATEX_COLD});
  add_branch(2, 3, {KIND_PIPE});
  fill_with_water(3);
  const int valve = IGET_JPOS(2, 2), heater = IGET_JPOS(2, 3), reference = IGET_JPOS(2, 4);
  el(2, 1, 2) = 200.0f;
  el(2, 2, 9) = 0.5f;
  ELEMENTS.IEL_DATA(1, valve) = 1;  // built-in data
  ELEMENTS.IEL_DATA(5, valve) = 3;
  ELEMENTS.IEL_DATA(1, heater) = 1;  // built-in data, a duty exchanger
  ELEMENTS.EL_DATA(10, heater) = 100.0f;
  ELEMENTS.IEL_DATA(1, reference) = 1025;  // a reference exchanger
  ELEMENTS.EL_DATA(10, reference) = 60.0f;
  for (int b = 1; b <= 3; ++b) {
    BRANCHES.IFLUID_TYPE(b) = 2;
    BRANCHES.BRANCH_ROUGH(b) = 0.046f;
    BRANCHES.BRANCH_TEMP(b) = 60.0f;
  }
  pressure_integrator(3, 1.0f);
  CONTROLLERS.ICONT_TYPE(1) = 0;  // on temperature
  CONTROLLERS.RANGE_MEASURE(1, 1) = 50.0f;
  CONTROLLERS.RANGE_MEASURE(2, 1) = 70.0f;
}

TEST_F(Sequence, EveryNetworkGivesAfterAnyOtherTheBitsItGivesAlone) {
  const struct {
    const char* name;
    void (*build)();
  } networks[] = {{"pump loop", build_pump_loop},
                  {"meshed grid", build_grid},
                  {"controller on a junction not analysed", build_unmeasured_controller},
                  {"library fluid exchanger loop", build_library_exchanger_loop},
                  {"temperature controller on a junction not analysed", build_unmeasured_temperature_controller}};
  constexpr int N = sizeof networks / sizeof networks[0];
  std::vector<std::uint32_t> alone[N];
  std::string file[N];
  for (int n = 0; n < N; ++n) {
    fresh();
    networks[n].build();
    save(file[n] = folder_ + "/state" + std::to_string(n + 1) + ".vlm");
    // Alone: in a process of its own.
    const std::string out = folder_ + "/alone" + std::to_string(n + 1) + ".vlm";
    const std::string command = std::string(VELMOR_ANALYSE) + " '" + file[n] + "' '" + out + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << networks[n].name;
    fresh();
    open(out);
    ASSERT_EQ(PFDAT.ICAL, 1) << networks[n].name;
    alone[n] = analysis_result_bits();
  }
  for (int first = 0; first < N; ++first) {
    for (int then = 0; then < N; ++then) {
      SCOPED_TRACE(std::string(networks[then].name) + " after " + networks[first].name);
      fresh();
      open(file[first]);
      ICALCULATE();
      EXPECT_EQ(PFDAT.ICAL, 1);
      open(file[then]);
      ICALCULATE();
      EXPECT_EQ(PFDAT.ICAL, 1);
      EXPECT_EQ(analysis_result_bits(), alone[then]);
      if (then == 2 || then == 4) {
        EXPECT_EQ(el(2, 2, 9), 0.5f) << "the unmeasured controller moved its valve";
      }
    }
  }
}

// The saved file with its save time stamp masked, as the result digests take it.
std::string saved_bytes(const std::string& name) {
  static const std::regex STAMP("[0-9]{2}-[A-Z][a-z]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(read_whole_file(name), STAMP, "DD-Mon-YYYY hh:mm:ss");
}

TEST_F(Sequence, EveryKeptNetworkSavesAfterAnyOtherTheBytesItSavesAlone) {
  // The kept networks: the fuzz seeds of the binary reader and of the
  // analysis (a network file after one flag byte) and those built here.
  struct Kept {
    std::string name, file;
  };
  std::vector<Kept> kept;
  for (const auto& [corpus, seed] : kept_seeds()) {
    const std::string name = corpus + "/" + seed.filename().string();
    const std::string file = folder_ + "/" + corpus + "_" + seed.filename().string();
    write_whole_file(file, read_whole_file(seed.string()).substr(1));
    kept.push_back({name, file});
  }
  ASSERT_GE(kept.size(), 2u);
  kept.push_back({"triangle", good_});
  for (std::size_t r = 0; r < bad_endings().size(); ++r) kept.push_back({bad_endings()[r].name, bad_file(r)});
  const struct {
    const char* name;
    void (*build)();
  } built[] = {{"pump loop", build_pump_loop},
               {"meshed grid", build_grid},
               {"controller on a junction not analysed", build_unmeasured_controller},
               {"library fluid exchanger loop", build_library_exchanger_loop},
               {"temperature controller on a junction not analysed", build_unmeasured_temperature_controller}};
  for (const auto& b : built) {
    fresh();
    b.build();
    kept.push_back({b.name, folder_ + "/kept" + std::to_string(kept.size()) + ".vlm"});
    save(kept.back().file);
  }
  // Alone: analysed and saved by a process of its own.
  const std::size_t N = kept.size();
  std::vector<std::string> alone(N);
  for (std::size_t n = 0; n < N; ++n) {
    const std::string out = folder_ + "/alone" + std::to_string(n) + ".vlm";
    const std::string command = std::string(VELMOR_ANALYSE) + " '" + kept[n].file + "' '" + out + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << kept[n].name;
    alone[n] = saved_bytes(out);
  }
  // After each other in this process, every box closing as it opens.
  gui_test::close_boxes_quietly(true);
  const std::string out = folder_ + "/after.vlm";
  for (std::size_t first = 0; first < N; ++first) {
    for (std::size_t then = 0; then < N; ++then) {
      SCOPED_TRACE(kept[then].name + " after " + kept[first].name);
      fresh();
      NODRAW.I_NO_DRAW = 1;
      open(kept[first].file);
      ICALCULATE();
      open(kept[then].file);
      ICALCULATE();
      save(out);
      EXPECT_TRUE(saved_bytes(out) == alone[then]);
    }
  }
  gui_test::close_boxes_quietly(false);
  NODRAW.I_NO_DRAW = 0;
  gui_test::reset();
}

}  // namespace
