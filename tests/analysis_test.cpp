// Whole analyses of small networks through the headless driver
// build/velmor-analyse: flows and junction pressures against reference
// solutions, and the ways an analysis stops.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "editor/editor.h"
#include "exact_judge.h"
#include "model/model.h"
#include "corpus_networks.h"
#include "network_builder.h"
#include "result_laws.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// Reference solutions: the element laws written out in double precision
// (python3: friction by the Fanning-form Colebrook equation, tables by
// four-point Lagrange interpolation, the pump curve as the loss library reads
// it) and the loop equations solved by Newton's method; junction pressures
// summed from the reference junction along the branches.
const float RHO = 998.2f;
constexpr int FILTER = 13;  // element kind
const float NU_CST = 1.004f;

struct ToolRun {
  int status = -1;
  std::string output;
};

class Analysis : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_folder();
    NEW_SYSTEM1();
  }

  // Water in every branch, 0.046 mm roughness.
  static void water_everywhere() { water_at_20_degrees(); }
  // Pump curve 1: 0, 50, 100, 150 m3/h at 40, 38, 33, 25 m.
  static void pump_curve() {
    PUMP_DATA.NPUMP = 1;
    const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
    for (int j = 1; j <= 4; ++j) {
      PUMP_DATA.FLOW(j, 1) = flow[j - 1];
      PUMP_DATA.HEAD(j, 1) = head[j - 1];
    }
  }
  static void reference(int junction, float bar) {
    int n = ++PFDAT.NREFPR;
    PFDA3.IDRNOL(n) = junction;
    PFDA3.RNOINP(n) = bar;
  }
  // A temperature controller of signal junction JUNCTION, proportional,
  // measuring 10 to 30 deg C, setting openings OLO to OHI.
  static void controller(int junction, float olo, float ohi, int disabled) {
    CONTROLLERS_BLOCK& C = CONTROLLERS;
    const int c = ++C.NCONT_DEF;
    C.ICONT_REF(c) = junction;
    C.ICONT_TYPE(c) = 1;
    C.RANGE_MEASURE(1, c) = 10.0f;
    C.RANGE_MEASURE(2, c) = 30.0f;
    C.RANGE_OUTPUT(1, c) = olo;
    C.RANGE_OUTPUT(2, c) = ohi;
    C.ICONT_DISABLE(c) = disabled;
  }
  static float& el(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }
  // Branch 3's valve at OPENING tied by link 1 of LINK_TYPE to branch 2's
  // valve (element 2), which a controller of junction 2 sets.
  static void linked_to_controlled(float opening, int link_type, int disabled) {
    el(3, 1, 9) = opening;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 1;
    LINKS.LINK_TYPE(1) = link_type;
    iel(2, 2, 4) = 1;
    iel(3, 1, 4) = 1;
    iel(2, 2, 5) = 2;
    controller(2, 0.0f, 1.0f, disabled);
  }

  static int& iel(int b, int k, int i) { return ELEMENTS.IEL_DATA(i, IGET_JPOS(b, k)); }
  void junctions(int n) {
    for (int id = 1; id <= n; ++id) add_junction(id, 10.0f * id, 5.0f * (id % 2));
    JUNCTIONS.JUNC_REF = n + 1;
  }
  // Two pumps in parallel from junction 1 to 2, each followed by a general
  // element (K KA after the strong one, KW after the weak one), and a return
  // of K KR, reference pressure 1 bar at junction 1. The strong pump's curve
  // falls from 40 m to 25 m at 600 m3/h, the weak one's from SHUT_OFF to
  // SHUT_OFF - DROP at LAST m3/h, both as parabolas through four points.
  void two_pumps_in_parallel(float last, float shut_off, float drop, float ka, float kw, float kr) {
    NEW_SYSTEM1();
    junctions(2);
    add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL});
    add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL});
    add_branch(2, 1, {KIND_GENERAL});
    water_everywhere();
    PUMP_DATA.NPUMP = 2;
    for (int j = 1; j <= 4; ++j) {
      const float x = static_cast<float>(j - 1) / 3.0f;
      PUMP_DATA.FLOW(j, 1) = 600.0f * x;
      PUMP_DATA.HEAD(j, 1) = 40.0f - 15.0f * x * x;
      PUMP_DATA.FLOW(j, 2) = last * x;
      PUMP_DATA.HEAD(j, 2) = shut_off - drop * x * x;
    }
    iel(1, 1, 2) = 1;
    iel(2, 1, 2) = 2;
    const float k[] = {ka, kw, kr};
    for (int b = 1; b <= 3; ++b) {
      const int e = b == 3 ? 1 : 2;
      iel(b, e, 1) = 2;
      el(b, e, 6) = k[b - 1];
    }
    reference(1, 1.0f);
  }

  // Saves the network, analyses it, and reads the result file back. It is
  // analysed a second time with nothing kept between passes, which must give
  // the same status, windows, log and result bits.
  ToolRun analyse() {
    std::string in = folder_ + "/net.vlm", out = folder_ + "/out.vlm", bare = folder_ + "/kept_nothing.vlm";
    FILE_TO_OPEN.STORE_FILE = in;
    EXPECT_EQ(SAVE_NETWORK(), 0);
    ToolRun kept_nothing = run_tool(in, bare, true);
    const std::string kept_nothing_log = log_text();
    ToolRun r = run_tool(in, out);
    if (r.status == 0) expect_laws_hold(in);
    // Every box it meets has a default: none is reported unanswered.
    EXPECT_EQ(r.output.find("gui: no answer"), std::string::npos) << r.output;
    EXPECT_EQ(kept_nothing.status, r.status);
    EXPECT_EQ(kept_nothing.output, r.output);
    EXPECT_EQ(kept_nothing_log, log_text());
    std::vector<std::uint32_t> kept_nothing_bits;
    if (r.status != 2) {
      NEW_SYSTEM1();
      FILE_TO_OPEN.STORE_FILE = bare;
      EXPECT_EQ(READ_NETWORK(), 0);
      kept_nothing_bits = stored_result_bits();
    }
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = out;
    if (r.status != 2) {
      EXPECT_EQ(READ_NETWORK(), 0);
      EXPECT_EQ(stored_result_bits(), kept_nothing_bits) << "kept between passes and not";
    }
    return r;
  }
  // A network solved to valid results meets its own laws: analysed again in
  // this process (a copy, so that its log stays as the tool wrote it).
  void expect_laws_hold(const std::string& in) {
    const std::string copy = folder_ + "/laws.vlm";
    write_whole_file(copy, read_whole_file(in));
    if (!analyse_to_valid_results(copy)) {
      ADD_FAILURE() << "valid from the tool but not in this process";
      return;
    }
    iterations_ = LAST_FLOW_ITERATIONS();
    const LawCheck c = check_branch_laws();
    EXPECT_TRUE(c.holds(law_fraction_)) << c.what();
    const MeshCheck m = check_mesh_balance();
    EXPECT_TRUE(m.holds()) << m.what();
  }
  // The results a result file holds, as raw bits.
  static std::vector<std::uint32_t> stored_result_bits() {
    std::vector<std::uint32_t> b{static_cast<std::uint32_t>(PFDAT.ICAL)};
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) b.push_back(std::bit_cast<std::uint32_t>(PFDA7.Q0(ii)));
    for (int k = 1; k <= PFDAT.NNODE; ++k) b.push_back(std::bit_cast<std::uint32_t>(PFDA7.PNODE(k)));
    for (int j = 1; j <= MAX_ELEMENTS; ++j) b.push_back(std::bit_cast<std::uint32_t>(ELEMENTS.SPARE_DATA(1, j)));
    return b;
  }
  static ToolRun run_tool(const std::string& in, const std::string& out, bool keep_nothing = false) {
    ToolRun r;
    std::string command = std::string(keep_nothing ? "VELMOR_KEEP_NOTHING=1 " : "") + VELMOR_ANALYSE + " '" + in +
                          "' '" + out + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    char buffer[512];
    while (p && std::fgets(buffer, sizeof buffer, p)) r.output += buffer;
    int status = p ? pclose(p) : -1;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  static float flow(int branch) {
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
      if (PFDA4.IREQUIRED_BRANCH(ii) == branch) return PFDA7.Q0(ii);
    ADD_FAILURE() << "branch " << branch << " not analysed";
    return 0.0f;
  }
  static float pressure(int junction) {
    float p = -999.0f;
    int istat = 1;
    FIND_PRESSURE(junction, p, istat);
    EXPECT_EQ(istat, 0) << "junction " << junction;
    return p;
  }
  static void expect_rel(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-4 * std::fabs(want)) << what;
  }
  std::string log_text() const { return read_whole_file(folder_ + "/net.log"); }
  // The head (m) that pump K of branch B gives in the branch's direction at
  // the branch's final flow.
  static double pump_head(int b, int k) {
    PREPARE_CENTRIFUGAL_PUMPS();
    float quad[3], deriv[2], static_head = 0.0f, factor = 0.0f;
    int ielem = k, istat = 0, itee = 0;
    const float m = flow(b);
    ELEMENT_LOSS(b, ielem, quad, deriv, m, static_head, false, factor, istat, itee);
    return -(quad[0] + quad[1] * m + quad[2] * std::fabs(m) * m);
  }

  // A pump loop: branch 1 a pump from junction 1 to 2, branch 2 back
  // through 200 m of pipe and an open ball valve, all 100 mm.
  void pump_loop() {
    junctions(2);
    add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
    add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE});
    water_everywhere();
    pump_curve();
    iel(1, 1, 2) = 1;
    el(2, 1, 2) = 200.0f;
  }

  // A batch file run: OPEN GOOD, LINE, CALCULATE, SAVE_AS SAVED; the batch
  // mode is left after it.
  void run_batch(const std::string& good, const std::string& line, const std::string& saved) {
    const std::string batch = folder_ + "/run.vmb";
    write_whole_file(batch, "OPEN " + good + "\n" + line + "\nCALCULATE\nSAVE_AS " + saved + "\n");
    Text<256> name = batch;
    int iread = 0;
    DRAWING_TOOLS.IN_CALCULATE = 0;
    BATCH_PROCESS(13, name, iread);
    DRAWING_TOOLS.IBATCH_MODE = 0;
  }

  std::string folder_;
  // How near each branch must meet its law, as a fraction of the largest drop.
  double law_fraction_ = 1e-4;
  // The flow iterations of the last converged analysis.
  int iterations_ = 0;
};

TEST_F(Analysis, PumpLoopWithTwoReferencesInOneSystem) {
  pump_loop();
  reference(1, 1.5f);
  reference(2, 9.9f);  // a second reference in the same system is ignored
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(PFDAT.ICAL, 1);
  // Pump head 30.7343 m at 32.2238 kg/s.
  expect_rel(flow(1), 32.22375679762438, "pump branch");
  expect_rel(flow(2), 32.22375679762438, "return branch");
  expect_rel(pressure(1), 1.5, "reference junction");
  expect_rel(pressure(2), 4.508583689042254, "after the pump");
  // The log lies beside the network and starts with its path.
  EXPECT_EQ(log_text().rfind(" " + folder_ + "/net.vlm\n", 0), 0u) << log_text();
  EXPECT_NE(r.output.find("window: Calculation of flow rates"), std::string::npos) << r.output;
}

TEST_F(Analysis, SystemWithoutReferenceStartsAtZero) {
  pump_loop();
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  expect_rel(flow(1), 32.22375679762438, "pump branch");
  EXPECT_EQ(pressure(1), 0.0f);  // the start of the first analysed branch
  expect_rel(pressure(2), 3.0085836890422537, "after the pump");
}

TEST_F(Analysis, TwoLoopLadderWithATee) {
  // 1: pump 1 -> 2; 2: 60 m 2 -> 3; 3: 40 m 3 -> 1 (100 mm); 4: 50 m 2 -> 4;
  // 5: 30 m 4 -> 3 (80 mm). Branch 4 is the side leg of the tee at junction 2:
  // branch 2 takes a type 1 tee loss, branch 4 a type 2.
  junctions(4);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 3, {KIND_PIPE});
  add_branch(3, 1, {KIND_PIPE});
  add_branch(2, 4, {KIND_PIPE}, 80.0f);
  add_branch(4, 3, {KIND_PIPE}, 80.0f);
  water_everywhere();
  pump_curve();
  iel(1, 1, 2) = 1;
  el(2, 1, 2) = 60.0f;
  el(3, 1, 2) = 40.0f;
  el(4, 1, 2) = 50.0f;
  el(5, 1, 2) = 30.0f;
  BRANCHES.ITEE_START(4) = 1;
  reference(1, 1.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  const double q[] = {46.671153881025376, 32.34221460817037, 46.671153881025376, 14.328939272855003,
                      14.328939272855003};
  for (int b = 1; b <= 5; ++b) expect_rel(flow(b), q[b - 1], "branch " + std::to_string(b));
  const double p[] = {1.0, 3.114599941024767, 2.221091325550942, 2.5109647212550534};
  for (int j = 1; j <= 4; ++j) expect_rel(pressure(j), p[j - 1], "junction " + std::to_string(j));
}

TEST_F(Analysis, PositiveDisplacementPumpDeliversItsFlow) {
  junctions(2);
  add_branch(1, 2, {KIND_PD_PUMP});
  add_branch(2, 1, {KIND_PIPE});
  water_everywhere();
  el(1, 1, 3) = 36.0f;  // m3/h
  el(2, 1, 2) = 150.0f;
  reference(1, 2.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  expect_rel(flow(1), 9.982, "0.01 m3/s of water");
  expect_rel(pressure(2), 2.2374025724189566, "after the pump: the pipe's loss");
}

TEST_F(Analysis, FlowControlValveHoldsItsFlow) {
  // The return is 100 m of 50 mm pipe and the valve; at 30 m3/h the valve
  // takes the last 1.25 m of the pump's head (its adapted head settles at
  // 1.25 - 25 m, since the law's slope term gives 25 m at the set flow).
  pump_loop();
  BRANCHES.BRANCH_DIA(2) = 50.0f;
  el(2, 1, 2) = 100.0f;
  ELEMENTS.ITYPE_EL(IGET_JPOS(2, 2)) = KIND_CONTROL_VALVE;
  el(2, 2, 3) = 30.0f;  // m3/h, flow control (option word 1)
  reference(1, 1.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
  expect_rel(flow(2), 8.318333333333333, "30 m3/h");
  expect_rel(pressure(2), 4.833371628548001, "the pump's head at 30 m3/h");
  expect_rel(ELEMENTS.SPARE_DATA(1, IGET_JPOS(2, 2)), 1.2473252087376991 - 25.0, "the valve's adapted head");
}

TEST_F(Analysis, CheckValveClosesAgainstReverseFlow) {
  // A third branch from junction 1 to 2 with a swing check valve facing the
  // pump's way; the pump's pressure would drive it backwards. The pump branch
  // carries 10 m of pipe too: with the pump alone, the pump branch and the
  // valve branch, both without slope at their start flows, would leave the
  // first Jacobian singular.
  pump_loop();
  ELEMENTS.ITYPE_EL(IGET_JPOS(2, 2)) = KIND_PIPE;  // no valve in the return
  el(2, 2, 2) = 0.0f;
  add_branch(1, 2, {KIND_PIPE, KIND_CHECK_VALVE});
  ASSERT_TRUE(INSERT_ELEMENT_GAP(1, 2));
  SET_DEFAULT_ELEMENT(1, 2);
  water_everywhere();
  el(1, 2, 2) = 10.0f;
  el(3, 1, 2) = 10.0f;
  iel(3, 2, 1) = 1 + 128;
  reference(1, 1.0f);
  // The leak is the difference of two float mesh flows of 32 kg/s, one step
  // of which (2e-6 kg/s) moves its drop by 2e-3 of 2.9 bar: it meets its law
  // no nearer than that.
  law_fraction_ = 2e-3;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  expect_rel(flow(1), 31.771170980525728, "pump");
  expect_rel(flow(2), 31.76928514224535, "return");
  // The closed valve's leak, K = 1e10, against a total of 32 kg/s.
  EXPECT_NEAR(flow(3), -0.0018858382803754296, 1e-4 * 31.8);
  expect_rel(pressure(2), 3.8878962182616488, "after the pump");
}

TEST_F(Analysis, AbruptReducersAtBothEnds) {
  // 1: pump 1 -> 2 (100 mm); 2: 20 m of 50 mm, abrupt at both ends; 3: 100 m back.
  junctions(3);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 3, {KIND_PIPE}, 50.0f);
  add_branch(3, 1, {KIND_PIPE});
  water_everywhere();
  pump_curve();
  iel(1, 1, 2) = 1;
  el(2, 1, 2) = 20.0f;
  el(3, 1, 2) = 100.0f;
  BRANCHES.IENLARGE(2) = 900 * 1000 + 900;
  reference(1, 1.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  expect_rel(flow(2), 16.716293248158824, "loop flow");
  expect_rel(pressure(2), 4.643112894405892, "before the reducer");
  expect_rel(pressure(3), 1.4199627221511255, "after the enlargement");
}

TEST_F(Analysis, TwoSeparateSystems) {
  pump_loop();
  add_junction(3, 0.0f, 40.0f);
  add_junction(4, 10.0f, 40.0f);
  JUNCTIONS.JUNC_REF = 5;
  add_branch(3, 4, {KIND_CENTRIFUGAL_PUMP});
  add_branch(4, 3, {KIND_PIPE});
  water_everywhere();
  iel(3, 1, 2) = 1;
  el(4, 1, 2) = 100.0f;
  reference(1, 1.5f);
  reference(3, 0.5f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  expect_rel(flow(1), 32.22375679762438, "first system");
  expect_rel(flow(3), 41.643578765146415, "second system");
  expect_rel(pressure(2), 4.508583689042254, "first system");
  expect_rel(pressure(3), 0.5, "second reference");
  expect_rel(pressure(4), 2.943849846013445, "second system");
}

TEST_F(Analysis, PumpWithoutCurveStopsBeforeTheIteration) {
  pump_loop();
  iel(1, 1, 2) = 0;
  reference(1, 1.0f);
  ToolRun r = analyse();
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_NE(r.output.find("window: Analysis Aborted"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("window: Calculation of flow rates"), std::string::npos) << r.output;
  EXPECT_NE(log_text().find(" Pump curve not allocated to pump in branch 1  element 1"), std::string::npos)
      << log_text();
}

TEST_F(Analysis, BranchWithoutDiameterAskedOnceThenStops) {
  pump_loop();
  BRANCHES.BRANCH_DIA(2) = 0.0f;
  reference(1, 1.0f);
  ToolRun r = analyse();
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("window: Analysis Aborted"), std::string::npos) << r.output;
}

TEST_F(Analysis, FailedOrNonFiniteSolutionIsNeverValid) {
  // Each case ends in a failed elimination or in flows or pressures that are
  // not numbers, or is refused before the iteration with the log line naming
  // the input; none may pass for a result.
  const struct {
    const char* name;
    void (*spoil)();
    const char* refusal;  // the log line of a refusal at set-up; null: none
  } rows[] = {
      // A pump of one head whatever its flow (a curve of one point) and
      // nothing that loses it: no flow balances the loop.
      {"pump of one head in a loop of zero-length pipes",
       [] {
         for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
           for (int k = 1; k <= BRANCHES.NELEM(b); ++k)
             if (ELEMENTS.ITYPE_EL(IGET_JPOS(b, k)) == KIND_PIPE) ELEMENTS.EL_DATA(2, IGET_JPOS(b, k)) = 0.0f;
         ELEMENTS.ITYPE_EL(IGET_JPOS(2, 2)) = KIND_PIPE;
         ELEMENTS.EL_DATA(2, IGET_JPOS(2, 2)) = 0.0f;
         for (int j = 2; j <= 4; ++j) PUMP_DATA.HEAD(j, 1) = 0.0f;
       },
       nullptr},
      {"roughness ten times the diameter", [] { BRANCHES.BRANCH_ROUGH(2) = 10.0f * BRANCHES.BRANCH_DIA(2); },
       nullptr},
      {"diameter not a number", [] { BRANCHES.BRANCH_DIA(2) = NAN; },
       "Branch 2: the diameter is not a finite number"},
      {"reference pressure not a number", [] { PFDA3.RNOINP(1) = NAN; },
       "Reference pressure of junction 1 is not a finite number"},
      {"infinite pipe length", [] { ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)) = INFINITY; },
       "Branch 2 element 1: value 2 is not a finite number"},
      {"density not a number", [] { BRANCHES.BRANCH_DENS(1) = NAN; },
       "Branch 1: the density is not a finite number"},
      {"viscosity infinite", [] { BRANCHES.BRANCH_VISC(2) = INFINITY; },
       "Branch 2: the viscosity is not a finite number"},
      {"roughness not a number", [] { BRANCHES.BRANCH_ROUGH(1) = NAN; },
       "Branch 1: the roughness is not a finite number"},
      {"pump curve point not a number", [] { PUMP_DATA.HEAD(3, 1) = NAN; },
       "Pump curve 1: a value is not a finite number"},
      {"valve loss factor not a number", [] { ELEMENTS.EL_DATA(6, IGET_JPOS(2, 2)) = NAN; },
       "Branch 2 element 2: value 6 is not a finite number"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NEW_SYSTEM1();
    pump_loop();
    reference(1, 1.0f);
    row.spoil();
    ToolRun r = analyse();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(PFDAT.ICAL, 0);  // OUT holds no results
    const bool iterated = r.output.find("window: Calculation of flow rates") != std::string::npos;
    if (row.refusal) {
      EXPECT_FALSE(iterated) << r.output;
      EXPECT_NE(r.output.find("window: Analysis Aborted"), std::string::npos) << r.output;
      EXPECT_NE(log_text().find(row.refusal), std::string::npos) << log_text();
    } else {
      EXPECT_EQ(log_text().find("not a finite number"), std::string::npos) << log_text();
    }
  }
}

TEST_F(Analysis, ImpossibleInputsAreRefusedAtSetUp) {
  // Each row spoils the pump loop (branch 2: pipe "b2e1", open ball valve
  // "b2e2") in the file, and, where a batch command sets the value, through
  // that batch line before CALCULATE. Either way the analysis stops before
  // the iteration with the log line naming the branch and element, and
  // nothing is marked valid.
  // A 90-degree bend of radius ratio 1.5 in place of the valve.
  const auto bend = [] {
    ELEMENTS.ITYPE_EL(IGET_JPOS(2, 2)) = KIND_BEND;
    el(2, 2, 4) = 90.0f;
    el(2, 2, 5) = 1.5f;
  };
  const struct {
    const char* name;
    void (*shape)();  // the sound network of the row, or null
    void (*spoil)();
    const char* batch_line;  // null: no batch command sets it
    const char* refusal;
  } rows[] = {
      {"negative pipe length", nullptr, [] { el(2, 1, 2) = -40.0f; }, "PIPE_LENGTH b2e1 -40",
       "Branch 2 element 1: the pipe length is negative"},
      {"negative bend radius ratio", bend, [] { el(2, 2, 5) = -1.5f; }, "BEND_RATIO b2e2 -1.5",
       "Branch 2 element 2: the bend radius ratio is negative"},
      {"negative bend angle", bend, [] { el(2, 2, 4) = -90.0f; }, "BEND_ANGLE b2e2 -90",
       "Branch 2 element 2: the bend angle is negative"},
      {"negative number of bends", nullptr, [] { iel(2, 1, 6) = -2; }, nullptr,
       "Branch 2 element 1: the number of bends is negative"},
      {"negative number of 45-degree bends", nullptr, [] { iel(2, 1, 7) = -2; }, nullptr,
       "Branch 2 element 1: the number of bends is negative"},
      // 3e38 m of 100 mm pipe: its flow coefficient is beyond the reals.
      {"pipe loss that overflows", nullptr, [] { el(2, 1, 2) = 3.0e38f; }, "PIPE_LENGTH b2e1 3e38",
       "Branch 2 element 1: its loss is beyond the range of real numbers"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NEW_SYSTEM1();
    pump_loop();
    reference(1, 1.0f);
    if (row.shape) row.shape();
    row.spoil();
    ToolRun r = analyse();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(PFDAT.ICAL, 0);  // OUT holds no results
    EXPECT_EQ(r.output.find("window: Calculation of flow rates"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("window: Analysis Aborted"), std::string::npos) << r.output;
    EXPECT_NE(log_text().find(row.refusal), std::string::npos) << log_text();
    if (!row.batch_line) continue;

    // The sound network, the value set by the batch line, then CALCULATE.
    SCOPED_TRACE(row.batch_line);
    NEW_SYSTEM1();
    pump_loop();
    reference(1, 1.0f);
    if (row.shape) row.shape();
    const std::string good = folder_ + "/good.vlm", spoilt = folder_ + "/spoilt.vlm";
    FILE_TO_OPEN.STORE_FILE = good;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    // The refusal's box, answered as a user does.
    gui_test::answer("Analysis Aborted", [](gui_test::Window& w) { w.press(1); });
    run_batch(good, row.batch_line, spoilt);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_NE(read_whole_file(folder_ + "/good.log").find(row.refusal), std::string::npos)
        << read_whole_file(folder_ + "/good.log");
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = spoilt;
    ASSERT_EQ(READ_NETWORK(), 0);
    EXPECT_EQ(PFDAT.ICAL, 0);
    // The saved network is refused by the tool as well.
    ToolRun again = run_tool(spoilt, folder_ + "/again.vlm");
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_NE(read_whole_file(folder_ + "/spoilt.log").find(row.refusal), std::string::npos);
  }
}

TEST_F(Analysis, InputsWithAMeaningAnalyseAsTheirDefaultOrClamp) {
  // The pump loop (10 m of pipe after the pump) with a second return,
  // branch 3 (2 -> 1: 150 m of pipe and the element of the row), and a spur, branch 4 (2 -> 3: a ball valve),
  // that the free-end pass removes. Each row's value is taken as missing
  // (water) or clamped by the element's law: the network analyses, and its
  // results are those of the same network with that value written in; the
  // log names the branch (and element). A second analysis in one process
  // gives the same bits.
  const struct {
    const char* name;
    int kind;  // of branch 3's second element
    void (*spoil)();
    void (*written_in)();
    const char* log_line;
    const char* batch_line;  // sets the value in a batch file; null: none
  } rows[] = {
      {"density -5", KIND_PIPE, [] { BRANCHES.BRANCH_DENS(3) = -5.0f; }, [] { BRANCHES.BRANCH_DENS(3) = 998.14f; },
       "Branch    3 density is negative - the water default 998.14 kg/m3 is used", nullptr},
      {"viscosity -1", KIND_PIPE, [] { BRANCHES.BRANCH_VISC(3) = -1.0f; },
       [] { BRANCHES.BRANCH_VISC(3) = 1.00396f; },
       "Branch    3 viscosity is negative - the water default 1.00396 cSt is used", nullptr},
      {"valve 1.5", KIND_BALL_VALVE, [] { el(3, 2, 9) = 1.5f; }, [] { el(3, 2, 9) = 1.0f; },
       "Warning - Branch 3 element 2: the valve opening 1.5 is outside 0 to 1 - analysed as 1", "STATE b3e2 1.5"},
      {"valve -0.5", KIND_BALL_VALVE, [] { el(3, 2, 9) = -0.5f; }, [] { el(3, 2, 9) = 0.0f; },
       "Warning - Branch 3 element 2: the valve opening -0.5 is outside 0 to 1 - analysed as closed",
       "STATE b3e2 -0.5"},
      {"globe 1.2", KIND_GLOBE_VALVE, [] { el(3, 2, 9) = 1.2f; }, [] { el(3, 2, 9) = 1.0f; },
       "Warning - Branch 3 element 2: the valve opening 1.2 is outside 0 to 1 - analysed as 1", "STATE b3e2 1.2"},
      {"filter 1.2", FILTER, [] { el(3, 2, 11) = 1.2f; }, [] { el(3, 2, 11) = 1.0f; },
       "Warning - Branch 3 element 2: the dirt state 1.2 is outside 0 to 1 - analysed as 1", nullptr},
      {"filter -0.5", FILTER, [] { el(3, 2, 11) = -0.5f; }, [] { el(3, 2, 11) = 0.0f; },
       "Warning - Branch 3 element 2: the dirt state -0.5 is outside 0 to 1 - analysed as 0", nullptr},
      {"valve 1.5 in a removed branch", KIND_PIPE, [] { el(4, 1, 9) = 1.5f; }, [] { el(4, 1, 9) = 1.0f; },
       "Warning - Branch 4 element 1: the valve opening 1.5 is outside 0 to 1 - analysed as 1", "STATE b4e1 1.5"},
      // A controller word that no working controller answers leaves the
      // opening as stored: no controller of junction 2, or one disabled.
      {"valve 1.5 naming no controller", KIND_BALL_VALVE,
       [] {
         el(3, 2, 9) = 1.5f;
         iel(3, 2, 5) = 2;
       },
       [] {
         el(3, 2, 9) = 1.0f;
         iel(3, 2, 5) = 2;
       },
       "Warning - Branch 3 element 2: the valve opening 1.5 is outside 0 to 1 - analysed as 1", nullptr},
      {"valve 1.5 of a disabled controller", KIND_BALL_VALVE,
       [] {
         el(3, 2, 9) = 1.5f;
         iel(3, 2, 5) = 2;
         controller(2, 0.0f, 1.0f, 1);
       },
       [] {
         el(3, 2, 9) = 1.0f;
         iel(3, 2, 5) = 2;
         controller(2, 0.0f, 1.0f, 1);
       },
       "Warning - Branch 3 element 2: the valve opening 1.5 is outside 0 to 1 - analysed as 1", nullptr},
      // A working controller of output range 2 to 3 brings the opening 1
      // into its range at the start, to 2 + 5 % of the range, and nothing
      // measured moves it on (no thermal network): 2.05, analysed as 1,
      // the opening that a range of 1 to 1 gives.
      {"controller output 2 to 3", KIND_BALL_VALVE,
       [] {
         iel(3, 2, 5) = 2;
         controller(2, 2.0f, 3.0f, 0);
       },
       [] {
         iel(3, 2, 5) = 2;
         controller(2, 1.0f, 1.0f, 0);
       },
       "Warning - Branch 3 element 2: the valve opening 2.05 is outside 0 to 1 - analysed as 1", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto build = [&row, this] {
      NEW_SYSTEM1();
      pump_loop();
      add_junction(3, 30.0f, 20.0f);
      JUNCTIONS.JUNC_REF = 4;
      add_branch(2, 1, {KIND_PIPE, row.kind});
      add_branch(2, 3, {KIND_BALL_VALVE});
      // 10 m of pipe after the pump: the pump alone has no slope at the
      // start flows of two meshes through it.
      EXPECT_TRUE(INSERT_ELEMENT_GAP(1, 2));
      SET_DEFAULT_ELEMENT(1, 2);
      water_everywhere();
      el(1, 2, 2) = 10.0f;
      el(3, 1, 2) = 150.0f;
      reference(1, 1.0f);
    };
    build();
    row.written_in();
    ToolRun sound = analyse();
    ASSERT_EQ(sound.status, 0) << sound.output;
    const std::vector<std::uint32_t> want = stored_result_bits();
    const std::string sound_log = log_text();
    EXPECT_EQ(sound_log.find(row.log_line), std::string::npos) << sound_log;

    build();
    row.spoil();
    ToolRun r = analyse();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, sound.output);  // no box of its own
    EXPECT_EQ(stored_result_bits(), want);
    // Once: each value is looked at either before the analysis or, when a
    // controller sets it, after.
    const std::string log = log_text();
    const std::size_t at = log.find(row.log_line);
    EXPECT_NE(at, std::string::npos) << log;
    if (at != std::string::npos) {
      EXPECT_EQ(log.find(row.log_line, at + 1), std::string::npos) << log;
    }

    // In this process, twice.
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/net.vlm";
    ASSERT_EQ(READ_NETWORK(), 0);
    DRAWING_TOOLS.IN_CALCULATE = 0;
    ICALCULATE();
    const std::vector<std::uint32_t> first = stored_result_bits();
    ICALCULATE();
    EXPECT_EQ(stored_result_bits(), first);
    EXPECT_EQ(first, want);
    if (!row.batch_line) continue;

    // The sound network, the value set by a batch line, then CALCULATE and
    // SAVE_AS: the same results, the same log line.
    SCOPED_TRACE(row.batch_line);
    build();
    row.written_in();
    const std::string good = folder_ + "/good.vlm", batched = folder_ + "/batched.vlm";
    FILE_TO_OPEN.STORE_FILE = good;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    run_batch(good, row.batch_line, batched);
    EXPECT_NE(read_whole_file(folder_ + "/good.log").find(row.log_line), std::string::npos)
        << read_whole_file(folder_ + "/good.log");
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = batched;
    ASSERT_EQ(READ_NETWORK(), 0);
    EXPECT_EQ(stored_result_bits(), want);
  }
}

// The opening a controller sets is looked at once the iteration has set it;
// every other one is looked at before the analysis. In an analysis that
// stops before its iteration (the pump's curve is not in the library) only
// the stored ones are warned about: a valve of a disabled controller, or
// ganged to one, or tied by a knockout link, is; one of a working
// controller, its own or its valve-link partner's, is not.
TEST_F(Analysis, OpeningsLeftAsStoredAreWarnedAboutBeforeTheIteration) {
  const struct {
    const char* name;
    void (*set)();
    const char* warned;  // null: no valve opening warned about
  } rows[] = {
      {"no controller", [] { el(2, 2, 9) = 1.5f; }, "Branch 2 element 2"},
      {"a disabled controller",
       [] {
         el(2, 2, 9) = 1.5f;
         iel(2, 2, 5) = 2;
         controller(2, 0.0f, 1.0f, 1);
       },
       "Branch 2 element 2"},
      {"a working controller",
       [] {
         el(2, 2, 9) = 1.5f;
         iel(2, 2, 5) = 2;
         controller(2, 0.0f, 1.0f, 0);
       },
       nullptr},
      {"ganged to a working controller's valve", [] { linked_to_controlled(1.5f, 0, 0); }, nullptr},
      {"ganged to a disabled controller's valve", [] { linked_to_controlled(1.5f, 0, 1); }, "Branch 3 element 1"},
      {"knockout-linked to a working controller's valve", [] { linked_to_controlled(1.5f, 2, 0); },
       "Branch 3 element 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NEW_SYSTEM1();
    pump_loop();
    add_junction(3, 30.0f, 20.0f);
    JUNCTIONS.JUNC_REF = 4;
    add_branch(2, 3, {KIND_BALL_VALVE});  // a spur
    water_everywhere();
    reference(1, 1.0f);
    iel(1, 1, 2) = 9;  // no such curve: the analysis stops before its iteration
    row.set();
    const std::string in = folder_ + "/net.vlm";
    FILE_TO_OPEN.STORE_FILE = in;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    const ToolRun r = run_tool(in, folder_ + "/out.vlm");
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string log = log_text();
    // The knockout takes branch 2 out, and the pump's with it (an unconnected
    // end): too few branches are left, which stops the analysis before its
    // iteration as well.
    if (std::string(row.name).rfind("knockout", 0) != 0) {
      EXPECT_NE(log.find("Pump curve not allocated"), std::string::npos) << log;
    }
    if (row.warned) {
      EXPECT_NE(log.find(std::string("Warning - ") + row.warned +
                         ": the valve opening 1.5 is outside 0 to 1 - analysed as 1"),
                std::string::npos)
          << log;
    } else {
      EXPECT_EQ(log.find("the valve opening"), std::string::npos) << log;
    }
  }
}

TEST_F(Analysis, ANegativeDiameterIsMissingAsAZeroOneIs) {
  // Both open the branch details dialog for the branch, then stop.
  pump_loop();
  reference(1, 1.0f);
  BRANCHES.BRANCH_DIA(2) = 0.0f;
  ToolRun zero = analyse();
  const std::string zero_log = log_text();
  NEW_SYSTEM1();
  pump_loop();
  reference(1, 1.0f);
  BRANCHES.BRANCH_DIA(2) = -100.0f;
  ToolRun negative = analyse();
  EXPECT_EQ(negative.status, 1) << negative.output;
  EXPECT_NE(negative.output.find("window: Branch details"), std::string::npos) << negative.output;
  EXPECT_EQ(negative.output, zero.output);
  EXPECT_NE(log_text().find("Branch    2 has no diameter"), std::string::npos) << log_text();
  EXPECT_EQ(log_text(), zero_log);
}

TEST_F(Analysis, SignsWithAMeaningStillAnalyse) {
  // A loss factor given as an equivalent length (-50 diameters of user data
  // per velocity head on the ball valve) and a static head of -3 m on the
  // return pipe analyse; the pipe's head adds to the pump's. Reference from
  // the loss laws in double precision (python3), as the other pump loops.
  pump_loop();
  reference(1, 1.0f);
  iel(2, 2, 1) = 2;
  el(2, 2, 6) = -50.0f;
  el(2, 1, 1) = -3.0f;
  ToolRun r = analyse();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(log_text().find("Branch 2"), std::string::npos) << log_text();
  // 205 m of pipe less 3 m against the pump: 33.3066 kg/s.
  expect_rel(flow(1), 33.30659724322493, "loop flow");
}

TEST_F(Analysis, UnusualFiniteInputsStillAnalyse) {
  // A relative roughness (negative), a very long pipe and a heavy fluid are
  // not refused.
  pump_loop();
  reference(1, 1.0f);
  BRANCHES.BRANCH_ROUGH(2) = -0.0001f;
  el(2, 1, 2) = 1.0e4f;
  BRANCHES.BRANCH_DENS(1) = BRANCHES.BRANCH_DENS(2) = 13500.0f;
  ToolRun r = analyse();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(log_text().find("not a finite number"), std::string::npos) << log_text();
}

TEST_F(Analysis, MissingInputFile) {
  ToolRun r = run_tool(folder_ + "/none.vlm", folder_ + "/out.vlm");
  EXPECT_EQ(r.status, 2);
}

TEST_F(Analysis, APumpDrivenBackwardsResistsFromItsShutOffHead) {
  // A strong pump (40 m shut-off, 25 m at 600 m3/h) and a weak one (12 m,
  // 6 m at 150 m3/h) in parallel from 1 to 2 without check valves, each with
  // a loss factor, and a return 2 -> 1: the weak pump is driven backwards.
  // It resists the flow: its head rises from its 12 m shut-off head with the
  // reverse flow, never drives the reverse flow on and is no free passage.
  // Reference flows by bisection (tests/reverse_pump_reference.py).
  const struct {
    float ka, kw, kr;
    double strong, weak, rise, weak_head;
  } rows[] = {
      {1.0f, 5.0f, 20.0f, 70.74280169, -26.05179733, 33.13634935, 30.32134014},
      {2.0f, 8.0f, 20.0f, 65.02294841, -22.01037234, 30.69413069, 27.47914384},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kw);
    two_pumps_in_parallel(150.0f, 12.0f, 6.0f, row.ka, row.kw, row.kr);
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    const double largest = row.strong;
    EXPECT_NEAR(flow(1), row.strong, 1e-4 * largest) << "strong pump";
    EXPECT_NEAR(flow(2), row.weak, 1e-4 * largest) << "weak pump, backwards";
    const double bar_per_metre = RHO * 9.80665 / 1e5;
    EXPECT_NEAR(pressure(2) - pressure(1), row.rise * bar_per_metre, 1e-4 * row.rise * bar_per_metre);
    // The weak pump's own head at its final flow: never below its shut-off
    // head.
    const double head = pump_head(2, 1);
    EXPECT_GE(head, 12.0);
    EXPECT_NEAR(head, row.weak_head, 1e-3);
    EXPECT_NE(log_text().find(" Pump in branch 2 element 1 runs in reverse\n"), std::string::npos)
        << log_text();
    EXPECT_EQ(log_text().find("Pump in branch 1 "), std::string::npos) << log_text();
  }
}

namespace {

// A flow as the log writes the flows it worked out: digits, a point and
// four decimals.
bool in_four_decimals(const std::string& shown) {
  const std::size_t point = shown.find('.');
  if (point == std::string::npos || point == 0 || shown.size() != point + 5) return false;
  for (std::size_t k = 0; k < shown.size(); ++k)
    if (k != point && (shown[k] < '0' || shown[k] > '9')) return false;
  return true;
}

// The first line of LOG (after the network's path) wider than the log
// viewer's 80 columns; empty when every line fits.
std::string line_wider_than_the_viewer(const std::string& log) {
  std::size_t from = log.find('\n') + 1;
  for (std::size_t nl; (nl = log.find('\n', from)) != std::string::npos; from = nl + 1)
    if (nl - from > 80) return log.substr(from, nl - from);
  return "";
}

}  // namespace

// The two pumps in parallel again, the weak one's curve ending at 15 m3/h
// (shut-off 12 m, 6 m there) and its K 1: driven backwards past its last
// point. The log says how far, on a line of its own: the reverse flow the
// results hold and the last point's flow at the pump's speed (at half the
// design speed, by the affinity law, half of 15 m3/h), each within the log
// viewer's 80 columns.
TEST_F(Analysis, APumpDrivenBackwardsPastItsLastPointIsLoggedWithBothFlows) {
  const struct {
    float speed;  // rpm, of a design speed of 1450
    double last;  // m3/h at that speed
  } rows[] = {{1450.0f, 15.0}, {725.0f, 7.5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speed);
    two_pumps_in_parallel(15.0f, 2.0f, 1.0f, 1.0f, 1.0f, 20.0f);
    PUMP_DATA.PUMP_SPEED_STORE(2) = 1450.0f;
    el(2, 1, 11) = row.speed;
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    const double reverse = -flow(2) / RHO * 3600.0;
    ASSERT_GT(reverse, row.last) << "not driven past its last point";
    const std::string log = log_text();
    const std::string line = " Pump in branch 2 element 1 runs in reverse beyond its last curve point\n  at ";
    const std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    char* end = nullptr;
    EXPECT_NEAR(std::strtod(log.c_str() + at + line.size(), &end), reverse, 1e-4);
    const std::string middle = " m3/h, its last point at ";
    ASSERT_EQ(std::string(end, middle.size()), middle) << log;
    const char* last = end + middle.size();
    EXPECT_NEAR(std::strtod(last, &end), row.last, 1e-4);
    EXPECT_EQ(std::string(end, log.find('\n', at + line.size()) - (end - log.c_str())), " m3/h");
    EXPECT_EQ(line_wider_than_the_viewer(log), "");
  }
}

TEST_F(Analysis, AReverseFlaggedPumpIsJudgedInItsOwnDirection) {
  // The pump loop's pump reverse-flagged in a branch drawn from 2 to 1, so
  // that it drives from 1 to 2, its own direction, against a return of K 40
  // (on its curve, 111 m3/h: no log line) or K 10 (beyond its last point,
  // 177 m3/h), 100 mm. Reference flows by bisection
  // (tests/reverse_pump_reference.py).
  const struct {
    float k;
    double flow;
    const char* line;
  } rows[] = {
      {40.0f, 30.80342268, nullptr},
      {10.0f, 49.08543536, " Pump in branch 1 element 1 runs beyond its last curve point\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.k);
    NEW_SYSTEM1();
    junctions(2);
    add_branch(2, 1, {KIND_CENTRIFUGAL_PUMP});
    add_branch(2, 1, {KIND_GENERAL});
    water_everywhere();
    pump_curve();
    iel(1, 1, 2) = 1;
    iel(1, 1, 3) = 1;  // reverse flag
    iel(2, 1, 1) = 2;  // K in velocity heads
    el(2, 1, 6) = row.k;
    reference(1, 1.0f);
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NEAR(flow(1), -row.flow, 1e-4 * row.flow);
    const std::string log = log_text();
    if (row.line != nullptr) {
      EXPECT_NE(log.find(row.line), std::string::npos) << log;
    }
    // Once at most, and never as running in reverse.
    const std::size_t at = log.find("Pump in branch");
    EXPECT_EQ(at != std::string::npos, row.line != nullptr) << log;
    if (at != std::string::npos) {
      EXPECT_EQ(log.find("Pump in branch", at + 1), std::string::npos) << log;
    }
  }
}

// The pump loop's pump (its last point 25 m at 150 m3/h) against a return
// of a loss factor in 100 mm that it meets at, or beyond, its last point;
// exact flows from its curve and K v^2 / 2g (tests/reverse_pump_reference.py).
// Solved to the flow tolerance (1e-5) at its last point, it is not beyond it.
TEST_F(Analysis, APumpAtItsLastPointToTheToleranceIsNotBeyondIt) {
  const struct {
    float k;
    double flow;  // m3/h
    bool beyond;
  } rows[] = {
      {17.4216153f, 150.0005, false},
      {17.4214345f, 150.001, false},
      {17.0642447f, 151.0, true},
      {17.4583024f, 149.9, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.flow);
    NEW_SYSTEM1();
    junctions(2);
    add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
    add_branch(2, 1, {KIND_GENERAL});
    water_everywhere();
    pump_curve();
    iel(1, 1, 2) = 1;
    iel(2, 1, 1) = 2;  // K in velocity heads
    el(2, 1, 6) = row.k;
    reference(1, 1.0f);
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    const double shown = flow(1) / RHO * 3600.0;
    EXPECT_NEAR(shown, row.flow, 1e-5 * row.flow);
    const std::string log = log_text();
    EXPECT_EQ(log.find(" Pump in branch 1 element 1 runs beyond its last curve point\n") != std::string::npos, row.beyond)
        << log << "at " << shown << " m3/h";
  }
}

TEST_F(Analysis, AMeshWhoseBranchDropsCancelWithinThemConverges) {
  // The pump loop (200 m back) beside a second pump from junction 1 to 3,
  // nearly dead-headed: its curve falls from 40 m at no flow to 25 m at
  // 0.3 m3/h, and 5 m of pipe lead back to 1. That branch's drop, its
  // shut-off head less nearly as much again, is a millionth of its terms, and
  // its mesh balances to their float noise: much beside the mesh's own
  // drops, little beside the network's. The run ends converged, its laws
  // met, also with a flow tolerance of 1e-9, finer than single precision
  // resolves: the flows then settle to their last bit, and the meshes
  // balance to float noise coarser than a hundred times that.
  for (float tolerance : {1e-5f, 1e-9f}) {
  SCOPED_TRACE(tolerance);
  NEW_SYSTEM1();
  pump_loop();
  el(2, 2, 2) = 0.0f;
  add_junction(3, 10.0f, 20.0f);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 3, {KIND_CENTRIFUGAL_PUMP});
  add_branch(3, 1, {KIND_PIPE});
  water_everywhere();
  PUMP_DATA.NPUMP = 2;
  const float flow[] = {0, 0.1f, 0.2f, 0.3f}, head[] = {40, 38, 33, 25};
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 2) = flow[j - 1];
    PUMP_DATA.HEAD(j, 2) = head[j - 1];
  }
  iel(3, 1, 2) = 2;
  el(4, 1, 2) = 5.0f;
  reference(1, 1.0f);
  PERMISSABLE_ERROR.TOLE = tolerance;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
  }
}

TEST_F(Analysis, ASmallMeshFlowInBalanceCountsAsConverged) {
  // A bridge 3 -> 4 across two nearly equal paths 2 -> 3 -> 1 and 2 -> 4 -> 1
  // (50 m of 100 mm pipe each, one 1e-5 or 3e-5 longer) behind a pump
  // (40 m shut-off, 25 m at 150 m3/h): the
  // bridge, listed first so that it closes a mesh of its own, carries
  // 7e-5 or 2e-4 kg/s against 55 kg/s in the pump. That mesh flow, at most
  // 1e-5 of the largest, is too small for its relative change to settle in
  // single precision; it counts once its mesh balances, and the run ends
  // converged with the flows it gives with the bridge listed last.
  for (float longer : {1e-5f, 3e-5f}) {
    SCOPED_TRACE(longer);
    std::vector<float> flows[2];
    for (int last : {0, 1}) {
      NEW_SYSTEM1();
      junctions(4);
      if (last == 0) add_branch(3, 4, {KIND_PIPE});
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE});
      add_branch(2, 3, {KIND_PIPE});
      add_branch(3, 1, {KIND_PIPE});
      add_branch(2, 4, {KIND_PIPE});
      add_branch(4, 1, {KIND_PIPE});
      if (last == 1) add_branch(3, 4, {KIND_PIPE});
      water_everywhere();
      PUMP_DATA.NPUMP = 1;
      for (int j = 1; j <= 4; ++j) {
        const float x = static_cast<float>(j - 1) / 3.0f;
        PUMP_DATA.FLOW(j, 1) = 150.0f * x;
        PUMP_DATA.HEAD(j, 1) = 40.0f - 15.0f * x * x;
      }
      const int o = last == 0 ? 1 : 0;
      iel(1 + o, 1, 2) = 1;
      el(1 + o, 2, 2) = 10.0f;
      el(2 + o, 1, 2) = 50.0f;
      el(3 + o, 1, 2) = 50.0f * (1.0f + longer);
      el(4 + o, 1, 2) = 50.0f;
      el(5 + o, 1, 2) = 50.0f;
      el(last == 0 ? 1 : 6, 1, 2) = 5.0f;
      reference(1, 1.0f);
      ToolRun r = analyse();
      ASSERT_EQ(r.status, 0) << r.output;
      EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
      // Branches in the order pump, 2-3, 3-1, 2-4, 4-1, bridge.
      for (int b : {1, 2, 3, 4, 5, 6}) flows[last].push_back(flow(last == 0 ? b % 6 + 1 : b));
    }
    for (int b = 0; b < 6; ++b) EXPECT_NEAR(flows[0][b], flows[1][b], 1e-4 * std::fabs(flows[1][0])) << b + 1;
    EXPECT_GT(flows[0][5], 0.0f);
    EXPECT_LT(flows[0][5], 1e-5f * flows[0][0]);
  }
}

// Two centrifugal pumps, each behind a check valve, in parallel from junction
// 1 to 2, delivering into a common line with a loss and a static lift: to
// junction 3 and back to 1 (LIFT, LINE without lift), or straight back to 1
// (CLOSED). Each pump's curve is the parabola H0 - a Q^2 through its heads at
// 0 and 150 m3/h, which the four-point interpolation gives exactly; every
// loss is a factor in velocity heads of the 100 mm bore, so the only laws are
// the parabolas and K v^2 / 2g. Reference flows (kg/s) and head rise (m of
// water) by bisection on the head rise in double precision
// (tests/two_pumps_reference.py). Both branch orders.
struct TwoPumpCase {
  const char* name;
  int lines;              // 2: 2 -> 1 closed; 3: 2 -> 3 -> 1
  float kc, kr, lift;     // common line factor and lift (m), return factor
  float h0a, h150a, kcva; // pump A: heads at 0 and 150 m3/h, its check valve's K
  float h0b, h150b, kcvb;
  double qa, qb, rise;
};

// A case by its name, so that the test's name in ctest stays the same from
// build to build (not the bytes of the case).
void PrintTo(const TwoPumpCase& c, std::ostream* os) { *os << c.name; }

class TwoPumps : public Analysis, public ::testing::WithParamInterface<std::tuple<TwoPumpCase, bool>> {};

TEST_P(TwoPumps, BothRunAtTheSolutionOfTheirLaws) {
  const TwoPumpCase& c = std::get<0>(GetParam());
  const bool b_first = std::get<1>(GetParam());
  junctions(c.lines);
  const int pump_a = b_first ? 2 : 1, pump_b = b_first ? 1 : 2;
  for (int p = 1; p <= 2; ++p) add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE});
  add_branch(2, c.lines == 3 ? 3 : 1, {KIND_GENERAL});
  if (c.lines == 3) add_branch(3, 1, {KIND_GENERAL});
  water_everywhere();
  PUMP_DATA.NPUMP = 2;
  const float h0[] = {c.h0a, c.h0b}, h150[] = {c.h150a, c.h150b}, kcv[] = {c.kcva, c.kcvb};
  for (int p = 1; p <= 2; ++p) {
    for (int j = 1; j <= 4; ++j) {
      const float q = 50.0f * static_cast<float>(j - 1);
      PUMP_DATA.FLOW(j, p) = q;
      PUMP_DATA.HEAD(j, p) = h0[p - 1] - (h0[p - 1] - h150[p - 1]) * (q / 150.0f) * (q / 150.0f);
    }
    const int b = p == 1 ? pump_a : pump_b;
    iel(b, 1, 2) = p;
    iel(b, 2, 1) = 2;  // K in velocity heads
    el(b, 2, 6) = kcv[p - 1];
  }
  iel(3, 1, 1) = 2;
  el(3, 1, 6) = c.kc;
  el(3, 1, 1) = c.lift;
  if (c.lines == 3) {
    iel(4, 1, 1) = 2;
    el(4, 1, 6) = c.kr;
  }
  reference(1, 1.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  const double largest = std::max(c.qa, c.qb);
  EXPECT_NEAR(flow(pump_a), c.qa, 1e-4 * largest) << "pump A";
  EXPECT_NEAR(flow(pump_b), c.qb, 1e-4 * largest) << "pump B";
  EXPECT_NEAR(flow(3), c.qa + c.qb, 1e-4 * largest) << "common line";
  const double bar_per_metre = RHO * 9.80665 / 1e5;
  EXPECT_NEAR(pressure(2) - pressure(1), c.rise * bar_per_metre, 1e-4 * c.rise * bar_per_metre) << "head rise";
  EXPECT_NEAR(pressure(1), 1.0, 1e-6) << "the reference junction";
  // A pump whose reverse flow is the leak of its shut check valve is not
  // logged as running in reverse.
  EXPECT_EQ(log_text().find("Pump in branch"), std::string::npos) << log_text();
}

const TwoPumpCase TWO_PUMP_CASES[] = {
    {"lift_equal_valves", 3, 3.0f, 0.5f, 20.0f, 40, 25, 2.0f, 35, 20, 2.0f, 32.39330068, 23.77626696, 29.16019336},
    {"lift_unequal_valves", 3, 3.0f, 0.5f, 20.0f, 40, 25, 1.5f, 38, 22, 3.0f, 31.96924996, 26.32426669, 29.8660427},
    {"lift_steep_pump", 3, 3.0f, 0.5f, 20.0f, 45, 30, 2.0f, 36, 24, 1.0f, 36.68815887, 25.13019595, 31.09525697},
    {"line_equal_valves", 3, 6.0f, 0.5f, 0.0f, 40, 25, 2.0f, 35, 20, 2.0f, 37.76340128, 30.69298646, 25.26828399},
    {"line_unequal_valves", 3, 6.0f, 0.5f, 0.0f, 40, 25, 1.5f, 38, 22, 3.0f, 37.53915657, 31.93765743, 26.02720791},
    {"line_steep_pump", 3, 6.0f, 0.5f, 0.0f, 45, 30, 2.0f, 36, 24, 1.0f, 40.40719353, 31.82601841, 28.13336269},
    {"closed_equal_valves", 2, 9.0f, 0.0f, 0.0f, 40, 25, 2.0f, 35, 20, 2.0f, 34.4485883, 26.50830393, 27.7410298},
    {"closed_unequal_valves", 2, 9.0f, 0.0f, 0.0f, 40, 25, 1.5f, 38, 22, 3.0f, 33.79319609, 28.18317934, 28.67670785},
    {"closed_steep_pump", 2, 9.0f, 0.0f, 0.0f, 45, 30, 2.0f, 36, 24, 1.0f, 37.4216904, 26.52986834, 30.53368445},
    // One pump runs slowly near its shut-off head: once the check valves'
    // reverse ramp had cut its flow to a few 1e-4 kg/s the run ended there,
    // the mesh through it out of balance by about a bar.
    {"lift_slow_pump_b", 3, 7.38f, 0.35f, 21.2f, 49.0f, 31.6f, 3.79f, 37.3f, 24.9f, 1.95f, 32.14065903, 14.85393105,
     35.36151316},
    {"lift_slow_pump_a", 3, 10.93f, 0.92f, 12.5f, 34.0f, 19.8f, 2.28f, 40.2f, 29.8f, 1.37f, 12.24197411, 32.84907012,
     32.4863446},
    {"line_slow_pump_b", 3, 11.34f, 0.53f, 0.0f, 49.6f, 34.6f, 0.96f, 37.0f, 24.6f, 0.55f, 40.20065744, 18.81969345,
     34.29957416},
    {"line_steep_pumps", 3, 10.63f, 0.07f, 0.0f, 33.7f, 25.9f, 0.81f, 35.4f, 17.9f, 1.41f, 31.81551753, 24.80523209,
     28.45571106},
    {"closed_steep_pumps", 2, 8.29f, 0.0f, 0.0f, 39.1f, 19.8f, 0.99f, 46.6f, 26.6f, 0.66f, 28.15266774, 37.46163931,
     29.60643111},
    {"lift_slow_pump_b_24m", 3, 7.51f, 0.14f, 24.6f, 46.8f, 28.6f, 3.54f, 36.8f, 21.6f, 2.61f, 29.25520687,
     11.77277353, 35.28208794},
    {"lift_slow_pump_a_19m", 3, 4.52f, 0.15f, 19.0f, 31.1f, 15.6f, 1.77f, 33.0f, 17.5f, 0.59f, 19.96482958,
     25.31696579, 26.94325658},
    {"lift_both_slow_32m", 3, 11.14f, 0.79f, 32.3f, 48.3f, 33.3f, 1.32f, 48.9f, 24.8f, 2.16f, 19.13514681,
     16.29676977, 44.72407797},
    // Pump B cannot reach the head rise: its check valve shuts it, leaking back.
    {"lift_weak_pump_shut", 3, 3.0f, 0.5f, 20.0f, 40, 25, 2.0f, 18, 10, 2.0f, 38.87565251, -0.0008775169115,
     24.38771344},
};

INSTANTIATE_TEST_SUITE_P(Analysis, TwoPumps, ::testing::Combine(::testing::ValuesIn(TWO_PUMP_CASES), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<TwoPumps::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_b_first" : "_a_first");
                         });

// Two identical pumps in parallel from the suction header (junction 1) to
// the discharge header (2) with nothing else in their branches, into a
// return 2 -> 1 of K 10 velocity heads (100 mm) that lifts LIFT m. On its
// curve a pump holds the head the curve gives at its flow, a law without
// slope, so the mesh through the two pumps has none: every solve is
// singular. Each curve is the parabola 40 - 15 (q/150)^2 m (q in m3/h),
// which the four-point interpolation gives exactly. By hand: each pump
// passes q with 40 - 15 q^2 / 150^2 = LIFT + C (2 q / 3600)^2, C = K / (R^4
// g 2 pi^2) = 8265.508 m per (m3/s)^2 (R 0.05 m), so q = sqrt((40 - LIFT) /
// (15 / 22500 + 4 C / 3600^2)): 111.49461 m3/h at no lift, 78.838596 m3/h
// at 20 m; the head rise 40 - 15 q^2 / 22500 m.
class ParallelPumps : public Analysis {
 protected:
  // The pumps as branches PUMP_A and PUMP_B, the return the third.
  void build(int pump_a, int pump_b, float lift, int points = 4) {
    junctions(2);
    for (int b = 1; b <= 3; ++b) {
      if (b == pump_a || b == pump_b)
        add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
      else
        add_branch(2, 1, {KIND_GENERAL});
    }
    water_everywhere();
    PUMP_DATA.NPUMP = 1;
    for (int j = 1; j <= points; ++j) {
      const float q = 50.0f * static_cast<float>(j - 1);
      PUMP_DATA.FLOW(j, 1) = q;
      PUMP_DATA.HEAD(j, 1) = 40.0f - 15.0f * (q / 150.0f) * (q / 150.0f);
    }
    iel(pump_a, 1, 2) = 1;
    iel(pump_b, 1, 2) = 1;
    const int ret = 6 - pump_a - pump_b;
    iel(ret, 1, 1) = 2;  // K in velocity heads
    el(ret, 1, 6) = 10.0f;
    el(ret, 1, 1) = lift;
    reference(1, 1.0f);
  }
  // Refused as the network truly cannot carry a definite flow: the box, its
  // log lines, no valid results.
  void expect_refused() {
    ToolRun r = analyse();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("window: Analysis aborted"), std::string::npos) << r.output;
    EXPECT_NE(log_text().find(" Check that the elements are capable of creating\n"
                              " a flow or a head loss in the system\n"),
              std::string::npos)
        << log_text();
  }
};

TEST_F(ParallelPumps, EachPassesHalfTheFlowAtTheHeadOfItsCurve) {
  const struct {
    const char* order;
    int pump_a, pump_b;
    float lift;
    double q;  // m3/h of each pump
  } rows[] = {
      {"pumps first", 1, 2, 0.0f, 111.4946123}, {"return first", 2, 3, 0.0f, 111.4946123},
      {"return between", 1, 3, 0.0f, 111.4946123}, {"pumps first, lift", 1, 2, 20.0f, 78.83859643},
      {"return first, lift", 2, 3, 20.0f, 78.83859643}, {"return between, lift", 1, 3, 20.0f, 78.83859643},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.order);
    NEW_SYSTEM1();
    build(row.pump_a, row.pump_b, row.lift);
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
    const double each = row.q / 3600.0 * RHO;
    EXPECT_NEAR(flow(row.pump_a), each, 1e-5 * each);
    EXPECT_NEAR(flow(row.pump_b), each, 1e-5 * each);
    EXPECT_NEAR(flow(6 - row.pump_a - row.pump_b), 2.0 * each, 2e-5 * each);
    const double head = 40.0 - 15.0 * row.q * row.q / 22500.0;
    expect_rel(pressure(2) - pressure(1), head * RHO * 9.80665 / 1e5, "the head rise");
    ASSERT_TRUE(analyse_to_valid_results(folder_ + "/net.vlm"));
    const ExactSolution x = exact_solution();
    ASSERT_TRUE(x.solved) << x.why;
    const ExactComparison c = compare_with_exact(x, PERMISSABLE_ERROR.TOLE);
    EXPECT_TRUE(c.holds()) << c.what();
  }
}

TEST_F(ParallelPumps, ANetworkThatCannotCarryADefiniteFlowIsStillRefused) {
  SCOPED_TRACE("pumps of one head whatever their flow: the split between them is open");
  build(1, 2, 0.0f, 1);
  expect_refused();
  NEW_SYSTEM1();
  SCOPED_TRACE("a loop of two pipes of no length at the discharge header, beside the pumps");
  build(1, 2, 0.0f);
  add_junction(3, 40.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(2, 3, {KIND_PIPE});
  add_branch(3, 2, {KIND_PIPE});
  water_everywhere();
  el(4, 1, 2) = 0.0f;
  el(5, 1, 2) = 0.0f;
  expect_refused();
}

// The pump loop with every pipe of no length and no valve: nothing loses
// the pump's head, so the pump runs out to where its curve, carried on
// beyond its last point with the slope of its last 5 %, gives none. By hand:
// the four-point interpolation of 40, 38, 33, 25 m at 0, 50, 100, 150 m3/h
// gives 26.39125 m at 142.5 m3/h, a slope of -0.1855 m per m3/h, and no
// head at 150 + 25 / 0.1855 = 284.77089 m3/h (78.960639 kg/s). On its curve
// the pump's law has no slope and the loop no stiffness: the solves start
// singular.
TEST_F(Analysis, APumpInALoopWithoutLossRunsOutToWhereItsCurveGivesNoHead) {
  pump_loop();
  reference(1, 1.0f);
  el(2, 1, 2) = 0.0f;
  ELEMENTS.ITYPE_EL(IGET_JPOS(2, 2)) = KIND_PIPE;
  el(2, 2, 2) = 0.0f;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  expect_rel(flow(1), 78.96063941, "the pump's run-out");
  EXPECT_EQ(pressure(2), 1.0f);
  ASSERT_TRUE(analyse_to_valid_results(folder_ + "/net.vlm"));
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(x.solved) << x.why;
  EXPECT_TRUE(compare_with_exact(x, PERMISSABLE_ERROR.TOLE).holds());
}

// A loop of a positive displacement pump set to 60 m3/h (1 -> 2), 10 m of
// pipe (2 -> 3) and a pipe of no length with a control valve in flow
// control at 90 m3/h (3 -> 1), and beside the valve 50 m of pipe with a
// guided globe valve with the check function facing the other way (1 -> 3);
// all 100 mm, water. The supply is too weak for the valve's set flow: it
// stands fully open with no loss, so the pump's set flow goes round through
// it and nothing crosses the valve's branch: the check valve's branch,
// between the same junctions, has no drop and no flow. Its law has no slope
// at no flow, nor has the open valve: the mesh of the two is singular once
// the valve has opened. By hand: 60 m3/h (16.636667 kg/s) in the pump, the
// pipe and the valve, none past the check valve, junction 3 at the
// reference's 1.0 bar.
TEST_F(Analysis, ADisplacementPumpLoopWithAnOpenControlValveBesideAShutCheckValveEnds) {
  junctions(3);
  add_branch(1, 2, {KIND_PD_PUMP});
  add_branch(3, 1, {KIND_PIPE, KIND_CONTROL_VALVE});
  add_branch(2, 3, {KIND_PIPE});
  add_branch(1, 3, {KIND_PIPE, KIND_GLOBE_VALVE});
  water_everywhere();
  el(1, 1, 3) = 60.0f;  // m3/h
  el(2, 1, 2) = 0.0f;
  el(2, 2, 3) = 90.0f;  // m3/h; option word 1: flow control
  el(3, 1, 2) = 10.0f;
  el(4, 1, 2) = 50.0f;
  iel(4, 2, 1) = 1 + 8 + 512;  // built-in, guided, check function
  reference(1, 1.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Analysis aborted"), std::string::npos) << r.output;
  const double set = 60.0 / 3600.0 * RHO;
  for (int b = 1; b <= 3; ++b) EXPECT_NEAR(flow(b), set, 1e-5 * set) << "branch " << b;
  EXPECT_EQ(flow(4), 0.0f);
  EXPECT_EQ(pressure(3), 1.0f);
  ASSERT_TRUE(analyse_to_valid_results(folder_ + "/net.vlm"));
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(x.solved) << x.why;
  const ExactComparison c = compare_with_exact(x, PERMISSABLE_ERROR.TOLE);
  EXPECT_TRUE(c.holds()) << c.what();
}

// Controller 1, a pressure integrator on junction 2 with a band of 6 to 7
// bar, its outputs from LOWEST to 1 at WEIGHT a step; the caller names the
// valves it drives.
void pressure_integrator_on_junction_2(float lowest, float weight) {
  set_pressure_controller(
      {.signal = 2, .type = PRESSURE_INTEGRATOR, .low = 6.0f, .high = 7.0f, .out_low = lowest, .weight = weight});
}

TEST_F(Analysis, APressureIntegratorAtItsOutputLimitLetsTheRunEnd) {
  // The pump loop's ball valve driven by a pressure integrator on junction 2
  // with a band of 6 to 7 bar, beyond the pump's reach (1 bar and its 40 m
  // shut-off give at most 4.9 bar there): below the band it shuts the valve
  // to its lowest opening, 0.1, and can do no more. The flows are solved for
  // that opening; the log says why the band is not met.
  pump_loop();
  reference(1, 1.0f);
  pressure_integrator_on_junction_2(0.1f, 0.05f);
  iel(2, 2, 5) = 2;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
  EXPECT_NEAR(el(2, 2, 9), 0.1f, 1e-6f);
  EXPECT_LT(pressure(2), 6.0f);
  // Two lines, each within the log viewer's 80 columns.
  EXPECT_NE(log_text().find(" Controller 1 holds its valves at their output limit 0.1\n  with "), std::string::npos)
      << log_text();
  EXPECT_EQ(line_wider_than_the_viewer(log_text()), "");
  EXPECT_NE(log_text().find(" bar measured outside its band 6 to 7\n"), std::string::npos) << log_text();
  // No fresh-analysis check, path-dependent: the analysis moved its own
  // valve, from the start of its working range (0.145) to the limit; a fresh
  // one takes that path again from 0.1 and ends at the same solution, not
  // at the same bits.
  NEW_SYSTEM1();
}

// The same integrator driving two ball valves of the return, stored at 1.0
// and 0.15 (0.955 and 0.15 in its working range), 0.001 a step: the second
// reaches its limit, 0.1, after fifty steps, the first still has hundreds to
// go when the run stops unconverged at its iteration limit. The valves can
// still move: no line says they are held at their limit.
TEST_F(Analysis, APressureIntegratorWithAValveStillMovingIsNotHeld) {
  junctions(2);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE, KIND_BALL_VALVE});
  water_everywhere();
  pump_curve();
  iel(1, 1, 2) = 1;
  el(2, 1, 2) = 200.0f;
  reference(1, 1.0f);
  pressure_integrator_on_junction_2(0.1f, 0.001f);
  iel(2, 2, 5) = 2;
  iel(2, 3, 5) = 2;
  el(2, 2, 9) = 1.0f;
  el(2, 3, 9) = 0.15f;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 3) << r.output;  // accepted at the iteration limit
  EXPECT_GT(el(2, 2, 9), 0.1f + 0.01f);
  EXPECT_NEAR(el(2, 3, 9), 0.1f, 1e-6f);
  EXPECT_EQ(log_text().find("holds its valves at their output limit"), std::string::npos) << log_text();
  // The log names the stop: at the box after 500 solves, short of the flow
  // tolerance of 1e-5 (0.001 %).
  const std::string log = log_text();
  const std::string stopped = " Not converged: accepted after 500 solves at flow tolerance ";
  const std::size_t at = log.find(stopped);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_GT(std::strtod(log.c_str() + at + stopped.size(), nullptr), 0.001) << log;
  NEW_SYSTEM1();  // no fresh-analysis check, unconverged: accepted at the limit, no fresh analysis gives these bits
}

using corpus::StationLayout;

class StationCorpus : public Analysis {
 protected:
  void build(const StationLayout& s) {
    corpus::build_station(s);
    // A loose tolerance balances the meshes only to itself. A shut check
    // valve's leak, the difference of two float mesh flows of 40 kg/s, meets
    // its steep law only to a few of their float steps, which the mesh
    // balance allows for: the branch check guards only a gross error.
    law_fraction_ = std::max(2e-2, 10.0 * s.tole);
  }
  // Analysed: converged, and then every mesh balances (the fixture checks
  // it); or stopped unconverged, and then its last iterate does not.
  int analyse_station() {
    ToolRun r = analyse();
    if (r.status == 3) {
      const std::string copy = folder_ + "/unconverged.vlm";
      write_whole_file(copy, read_whole_file(folder_ + "/net.vlm"));
      EXPECT_FALSE(analyse_to_valid_results(copy));
      EXPECT_EQ(PFDAT.ICAL, 1);
      EXPECT_FALSE(check_mesh_balance().holds()) << "stopped unconverged with every mesh in balance";
      NEW_SYSTEM1();
    }
    return r.status;
  }
};

TEST_F(StationCorpus, SolvedToTheBalanceOfEveryMesh) {
  struct Row {
    const char* what;
    StationLayout s;
  };
  std::vector<Row> rows;
  {
    // The booster after a pump run at 5 % of its speed: the bypass carries
    // the flow round it.
    StationLayout s;
    s.booster = true;
    s.rpm[1] = 145.0f;
    s.h0[1] = 30.0f;
    s.h150[1] = 15.0f;
    rows.push_back({"booster at 5 % with its bypass", s});
  }
  {
    // Three pumps in parallel; the third cannot reach the head rise, and its
    // check valve shuts it.
    StationLayout s;
    s.pumps = 3;
    s.h0[2] = 18.0f;
    s.h150[2] = 10.0f;
    rows.push_back({"three pumps, one shut", s});
  }
  {
    // Two pumps in parallel, one behind a check valve flagged reverse: it
    // faces its own pump, which it shuts.
    StationLayout s;
    s.reversed_valve[1] = true;
    s.tole = 1e-4f;
    rows.push_back({"a reverse-flagged check valve", s});
  }
  {
    // Duty and standby: the standby slowed to 800 rpm, its valve shut.
    StationLayout s;
    s.rpm[1] = 800.0f;
    rows.push_back({"duty and standby", s});
    s.heater = true;
    rows.push_back({"duty and standby with a heater", s});
  }
  {
    // A recirculation with its own pump, 2 -> 1 beside the return, held all
    // but shut by a globe valve open 1e-5.
    StationLayout s;
    s.pumps = 1;
    s.recirculation = true;
    rows.push_back({"a recirculation through a globe valve at 1e-5", s});
  }
  {
    // A ball valve all but shut in the common line.
    StationLayout s;
    s.shut_valve = 1e-3f;
    s.lift = 5.0f;
    rows.push_back({"a ball valve at 0.001", s});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NEW_SYSTEM1();
    build(row.s);
    ToolRun r = analyse();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
    // In interactive mode too: converged, balanced, and no box.
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/net.vlm";
    ASSERT_EQ(READ_NETWORK(), 0);
    NODRAW.I_NO_DRAW = 1;
    DRAWING_TOOLS.INTERACTIVE_MODE = 1;
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    gui_test::reset();
    ICALCULATE();
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    EXPECT_TRUE(LAST_FLOW_CONVERGED()) << "interactive";
    const MeshCheck m = check_mesh_balance();
    EXPECT_TRUE(m.holds()) << "interactive: " << m.what();
    for (const std::string& caption : gui_test::opened_captions())
      EXPECT_TRUE(caption == "Set up Analysis" || caption == "Calculation of flow rates") << caption;
  }
}

// A pressure proportional controller does not hold the iteration back for
// long: the pump loop's return valve driven on the pressure at junction 2
// ends in the iterations the valve held at the opening it ends at takes,
// and the convergence after the moves that take it to its law (judged where
// the flows converge), not many more.
TEST_F(Analysis, AMovingProportionalControllerDoesNotHoldTheIterationBack) {
  int iterations[2] = {0, 0};
  float opening = 0.0f;
  for (int held : {0, 1}) {
    NEW_SYSTEM1();
    pump_loop();
    reference(1, 1.0f);
    if (held == 0) {
      set_pressure_controller(
          {.signal = 2, .type = PRESSURE_PROPORTIONAL, .low = 3.5f, .high = 5.0f, .weight = 0.3f, .invert = 1});
      iel(2, 2, 5) = 2;
    } else {
      el(2, 2, 9) = opening;
    }
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    iterations[held] = iterations_;
    opening = el(2, 2, 9);
    // The analysis moved its own valve: a fresh one ends at the same
    // solution, not at the same bits.
    if (held == 0) NEW_SYSTEM1();
  }
  EXPECT_GT(opening, 0.05f);
  EXPECT_LT(opening, 0.95f);
  // Measured: 125 against 61 held (two moves, each followed by a convergence).
  EXPECT_LE(iterations[0], iterations[1] + 70) << "held at " << opening << ": " << iterations[1];
}

// A grid of ten branches behind a pump run beyond its curve (its last point
// at 50 m3/h), a swing check valve in the bridge 4 -> 3 held shut by the
// higher pressure at 3 (the way to 3 has a tenth of the factor of the way to
// 4): converged, every mesh in balance, the valve's leak back.
TEST_F(StationCorpus, AGridWithAPumpBeyondItsCurveAndAShutCheckValve) {
  junctions(6);
  PUMP_DATA.NPUMP = 1;
  for (int j = 1; j <= 4; ++j) {
    const float q = 50.0f / 3.0f * static_cast<float>(j - 1);
    PUMP_DATA.FLOW(j, 1) = q;
    PUMP_DATA.HEAD(j, 1) = 40.0f - 10.0f * (q / 50.0f) * (q / 50.0f);
  }
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL});
  const struct {
    int from, to;
    float k;
  } grid[] = {{2, 3, 1.0f}, {2, 4, 10.0f}, {3, 5, 2.0f}, {4, 5, 2.0f}, {3, 6, 4.0f}, {5, 6, 1.0f}, {4, 6, 3.0f}, {6, 1, 1.0f}};
  for (const auto& g : grid) add_branch(g.from, g.to, {KIND_GENERAL});
  const int bridge = add_branch(4, 3, {KIND_GENERAL, KIND_CHECK_VALVE});
  water_everywhere();
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) iel(b, k, 1) = 2;
  iel(1, 1, 1) = 0;
  iel(1, 1, 2) = 1;
  el(1, 2, 6) = 1.0f;
  for (int i = 0; i < 8; ++i) el(2 + i, 1, 6) = grid[i].k;
  el(bridge, 1, 6) = 1.0f;
  el(bridge, 2, 6) = 2.0f;
  reference(1, 1.0f);
  law_fraction_ = 2e-2;  // the shut valve's leak meets its law to its float steps
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
  EXPECT_GT(flow(1) / RHO * 3600.0, 50.0) << "beyond the curve";
  EXPECT_LT(flow(bridge), 0.0f) << "the leak back through the shut valve";
  EXPECT_GT(flow(bridge), -1e-3f * flow(1));
  EXPECT_NE(log_text().find(" Pump in branch 1 element 1 runs beyond its last curve point\n"), std::string::npos)
      << log_text();
}

// A corpus of stations, at flow tolerances of 1e-2 to 1e-9: pumps slowed or
// too weak to open their valves, boosters, valves all but shut.
TEST_F(StationCorpus, EveryEndAtExitZeroBalancesAndEveryStopDoesNot) {
  std::mt19937 random(7);
  auto uniform = [&random](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
  };
  const float tolerances[] = {1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f, 1e-8f, 1e-9f};
  int converged = 0, cases = 0;
  for (int n = 0; n < 48; ++n) {
    StationLayout s;
    s.booster = n % 4 == 3;
    s.pumps = s.booster ? 2 : 2 + n % 2;
    for (int p = 0; p < 3; ++p) {
      s.h0[p] = uniform(25.0f, 50.0f);
      s.h150[p] = s.h0[p] - uniform(8.0f, 20.0f);
      s.kcv[p] = uniform(0.5f, 3.0f);
    }
    const int odd = static_cast<int>(random() % 3);
    if (odd == 1) s.rpm[1] = uniform(100.0f, 2000.0f);  // slowed
    if (odd == 2) s.h0[1] = s.h150[1] + 1.0f;          // too weak
    s.kline = uniform(1.0f, 10.0f);
    s.lift = uniform(0.0f, 25.0f);
    s.kreturn = uniform(0.1f, 1.0f);
    if (n % 6 == 5) s.shut_valve = 1e-3f;
    s.tole = tolerances[n % 8];
    SCOPED_TRACE(n);
    NEW_SYSTEM1();
    build(s);
    ++cases;
    if (analyse_station() == 0) ++converged;
  }
  // Most of them solve; a count of them guards against a rule that stops none.
  EXPECT_GE(converged, cases * 3 / 4);
  std::printf("%d of %d stations converged\n", converged, cases);
}

// Networks that are solved: each ends converged within 100 solves, its laws
// met and every mesh in balance, though a mesh of it carries no flow or a
// flow far below the others. The pump loop (the pump from 1 to 2, 200 m of
// pipe and an open ball valve back) with a part added at junction 2 or
// across the pump; DRIVEN false: the loop's pump is a pipe, and nothing
// drives any flow.
struct SolvedCase {
  const char* name;
  bool driven;
  int added;  // 0 nothing, 1 a pendant ring, 2 the ring with static heads, 3 a bypass of large drop, 4 a bridge
};

class SolvedNetworks : public Analysis, public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(SolvedNetworks, EndConvergedWithinAHundredSolves) {
  const SolvedCase& c = GetParam();
  if (c.added == 4) {
    // A bridge 3 -> 4 across two equal paths 2 -> 3 -> 1 and 2 -> 4 -> 1,
    // listed first so that it closes a mesh of its own: by symmetry it
    // carries nothing.
    junctions(4);
    add_branch(3, 4, {KIND_PIPE});
    add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE});
    add_branch(2, 3, {KIND_PIPE});
    add_branch(3, 1, {KIND_PIPE});
    add_branch(2, 4, {KIND_PIPE});
    add_branch(4, 1, {KIND_PIPE});
    water_everywhere();
    pump_curve();
    iel(2, 1, 2) = 1;
    for (int b = 3; b <= 6; ++b) el(b, 1, 2) = 50.0f;
  } else {
    pump_loop();
    if (!c.driven) ELEMENTS.ITYPE_EL(IGET_JPOS(1, 1)) = KIND_PIPE;
    if (c.added == 1 || c.added == 2) {
      add_junction(3, 20.0f, 20.0f);
      add_junction(4, 30.0f, 20.0f);
      JUNCTIONS.JUNC_REF = 5;
      add_branch(2, 3, {KIND_PIPE});
      add_branch(3, 4, {KIND_PIPE});
      add_branch(4, 2, {KIND_PIPE});
      water_everywhere();
      for (int b = 3; b <= 5; ++b) el(b, 1, 2) = 50.0f;
      if (c.added == 2) {
        el(3, 1, 1) = 5.0f;  // 5 m up from 2 to 3, 3 m down to 4, 2 m down to 2
        el(4, 1, 1) = -3.0f;
        el(5, 1, 1) = -2.0f;
      }
    } else if (c.added == 3) {
      // Back across the pump through a factor of 5e7 velocity heads: a
      // thousandth of the pump's flow at the pump's head. The pump branch
      // carries 10 m of pipe, so that the first Jacobian has a slope in it.
      add_branch(2, 1, {KIND_GENERAL});
      ASSERT_TRUE(INSERT_ELEMENT_GAP(1, 2));
      SET_DEFAULT_ELEMENT(1, 2);
      water_everywhere();
      el(1, 2, 2) = 10.0f;
      iel(3, 1, 1) = 2;
      el(3, 1, 6) = 5e7f;
    }
  }
  reference(1, 1.0f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
  EXPECT_LE(iterations_, 100);
  const double main_flow = c.added == 4 ? flow(2) : flow(1);
  if (!c.driven) {
    EXPECT_LT(std::fabs(flow(1)), 1e-6);
    return;
  }
  EXPECT_GT(main_flow, 10.0);
  switch (c.added) {
    case 1:
    case 2:
      // The static heads in bar sum round the ring to a float step, which
      // drives a few 1e-5 kg/s.
      for (int b = 3; b <= 5; ++b) EXPECT_LT(std::fabs(flow(b)), 1e-5 * main_flow) << "ring branch " << b;
      break;
    case 3:
      EXPECT_GT(flow(3), 2e-4 * main_flow);
      EXPECT_LT(flow(3), 2e-3 * main_flow);
      break;
    case 4:
      EXPECT_LT(std::fabs(flow(1)), 1e-6 * main_flow) << "the bridge";
      break;
  }
}

const SolvedCase SOLVED_CASES[] = {
    {"nothing_drives_the_loop", false, 0},
    {"ring_without_flow", true, 1},
    {"ring_without_flow_with_static_heads", true, 2},
    {"small_mesh_flow_of_large_drops", true, 3},
    {"bridge_without_flow", true, 4},
};

void PrintTo(const SolvedCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Analysis, SolvedNetworks, ::testing::ValuesIn(SOLVED_CASES),
                         [](const ::testing::TestParamInfo<SolvedCase>& info) { return info.param.name; });

// Random looped networks of fixed loss factors: a spanning tree of junctions
// with chords, and 2 to 12 fixed pressures, each a branch from a datum
// junction (0 bar) with a static head rise; 50 to 300 branches of 50 to
// 300 mm with factors of 0.5 to 50 velocity heads. Every one is solved.
class RandomFixedK : public Analysis, public ::testing::WithParamInterface<int> {};

TEST_P(RandomFixedK, EndsConvergedWithItsLawsMet) {
  corpus::build_random_fixed_k(static_cast<unsigned>(GetParam()));
  ToolRun r = analyse();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("window: Warning"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Analysis, RandomFixedK, ::testing::Range(1, 21));

// A supply branch 1 -> 2 (a head rise of H0 m as a static head, K 1 and a
// control valve in flow control at 60 m3/h) into a lattice 2 -> 3, 2 -> 4,
// 3 -> 5, 4 -> 5 with a bridge 3 -> 4 (K 2, 3, 4, 1.5, 5) and a return 5 -> 1
// (K 1), all 100 mm. The network's loss at the set flow is 0.7347 m, and at
// its set flow the valve throttles at most 25 m: H0 = 18.73, 5 or 1 m it
// holds; 38.73 m it cannot: its flow then ends where its drop, 25 m x flow /
// set flow, and the network's loss take up H0. 0.2 m is too weak a supply:
// the valve, passive, stands fully open and passes what the network gives;
// with no supply nothing flows (to the rounding of the laws). Off its set
// flow the log says so.
// Reference flows (kg/s) from the laws, the lattice by Newton's method
// (tests/control_valve_reference.py).
TEST_F(Analysis, AControlValveHoldsItsSetFlowOrSaysItCannot) {
  const struct {
    const char* what;
    float h0;
    double supply, lattice[5];  // 2-3, 2-4, 3-5, 4-5, 3-4
    bool logged;
  } rows[] = {
      {"18 m throttled", 18.7347365f, 16.63666667, {8.854024939, 7.782641728, 6.62149178, 10.01517489, 2.232533159},
       false},
      {"38 m too many", 38.7347365f, 24.69900952, {13.14479942, 11.55421011, 9.830351946, 14.86865758, 3.314447471},
       true},
      {"5 m supply", 5.0f, 16.63666667, {8.854024939, 7.782641728, 6.62149178, 10.01517489, 2.232533159}, false},
      {"1 m supply", 1.0f, 16.63666667, {8.854024939, 7.782641728, 6.62149178, 10.01517489, 2.232533159}, false},
      {"0.2 m supply", 0.2f, 8.679915672, {4.619446393, 4.060469279, 3.4546578, 5.225257872, 1.164788593}, true},
      {"no supply", 0.0f, 0.0, {0.0, 0.0, 0.0, 0.0, 0.0}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    NEW_SYSTEM1();
    junctions(5);
    add_branch(1, 2, {KIND_GENERAL, KIND_CONTROL_VALVE});
    add_branch(2, 3, {KIND_GENERAL});
    add_branch(2, 4, {KIND_GENERAL});
    add_branch(3, 5, {KIND_GENERAL});
    add_branch(4, 5, {KIND_GENERAL});
    add_branch(3, 4, {KIND_GENERAL});
    add_branch(5, 1, {KIND_GENERAL});
    water_everywhere();
    const float k[] = {1.0f, 2.0f, 3.0f, 4.0f, 1.5f, 5.0f, 1.0f};
    for (int b = 1; b <= 7; ++b) {
      iel(b, 1, 1) = 2;  // K in velocity heads
      el(b, 1, 6) = k[b - 1];
    }
    el(1, 1, 1) = -row.h0;
    el(1, 2, 3) = 60.0f;  // m3/h; option word 1: flow control
    reference(1, 1.0f);
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    const double tol = std::max(1e-4 * row.supply, 1e-3);
    if (row.logged)
      EXPECT_NEAR(flow(1), row.supply, tol);
    else
      EXPECT_NEAR(flow(1), row.supply, 1e-5 * row.supply) << "the set flow";
    for (int b = 2; b <= 6; ++b) EXPECT_NEAR(flow(b), row.lattice[b - 2], tol) << "branch " << b;
    EXPECT_NEAR(flow(7), flow(1), std::max(1e-5 * row.supply, 1e-3));
    // The valve named with the flow it passes and its set flow, m3/h.
    const std::string log = log_text();
    const std::string line = " Control valve in branch 1 element 2 passes ";
    const std::size_t at = log.find(line);
    EXPECT_EQ(at != std::string::npos, row.logged) << log;
    if (at != std::string::npos) {
      char* end = nullptr;
      const double passed = std::strtod(log.c_str() + at + line.size(), &end);
      EXPECT_NEAR(passed, row.supply / RHO * 3600.0, std::max(1e-4 * passed, 1e-3));
      EXPECT_EQ(std::string(end, log.find('\n', at) - (end - log.c_str())), " m3/h, set to 60 m3/h");
      // In fixed decimals: no flow reads 0.0000, not the rounding's 1.5E-05.
      const std::string shown(log.c_str() + at + line.size(), static_cast<const char*>(end));
      EXPECT_TRUE(in_four_decimals(shown)) << shown;
      if (row.supply == 0.0) {
        EXPECT_EQ(shown, "0.0000");
      }
    }
  }
}

// A supply 1 -> 2 (a head rise of 14.4 m as a static head, K 1), the valve's
// branch 2 -> 3 (K 50 and a control valve in flow control at 60 m3/h), a
// return 3 -> 1 (K 1) and beside the valve a check valve 3 -> 2 (K 0.1),
// which the pressures shut, all 100 mm. Until the check valves close, the
// check valve passes most of the flow back beside the valve, which works
// as a pump to keep its set flow; once they close it stands fully open, and
// the whole supply then drives the valve's branch past its set flow (65.9
// m3/h at bc8dd16, at exit 0): 14.4 m is more than the loop loses at 60
// m3/h (52 velocity heads, 11.9 m), so the valve throttles to its set flow.
TEST_F(Analysis, AControlValveStandingOpenPastItsSetFlowThrottlesAgain) {
  junctions(3);
  add_branch(1, 2, {KIND_GENERAL});
  add_branch(2, 3, {KIND_GENERAL, KIND_CONTROL_VALVE});
  add_branch(3, 1, {KIND_GENERAL});
  add_branch(3, 2, {KIND_CHECK_VALVE});
  water_everywhere();
  const float k[] = {1.0f, 50.0f, 1.0f, 0.1f};
  for (int b = 1; b <= 4; ++b) {
    iel(b, 1, 1) = 2;  // K in velocity heads
    el(b, 1, 6) = k[b - 1];
  }
  el(1, 1, 1) = -14.4f;
  el(2, 2, 3) = 60.0f;  // m3/h; option word 1: flow control
  reference(1, 1.0f);
  PERMISSABLE_ERROR.TOLE = 1e-5f;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  const double set = 60.0 / 3600.0 * RHO;
  EXPECT_NEAR(flow(2), set, 5e-5 * set) << "the set flow";
  EXPECT_LT(flow(4), 0.0f) << "the check valve shut";
  EXPECT_LT(std::fabs(flow(4)), 1e-3 * set) << "its leak";
}

// A loop 1 -> 2 -> 1 of 100 mm, water: a head rise of H0 m as a static head,
// K 1 and a positive displacement pump set to 30 m3/h, back through K 1.
// With no head beside it the pump delivers its set flow; 5 m drive the loop
// past it, to sqrt(5 m / (2 x 826.55 m per (m3/s)^2)) = 197.99 m3/h, its
// head fading to nothing, and the log names it with both flows (by hand:
// K / (R^4 g 2 pi^2) with R 0.05 m). Set to 62.2548 m3/h at flow tolerances
// finer than a float step it delivers its set flow to float resolution, and
// no log line names it (bc8dd16: "passes 62.254803 m3/h, set to 62.2548
// m3/h" at TOLE 1e-8 and 1e-9).
TEST_F(Analysis, ADisplacementPumpDrivenPastItsSetFlowIsLogged) {
  const struct {
    float h0, set, tole;
    double flow;  // kg/s
    bool logged;
  } rows[] = {{0.0f, 30.0f, 1e-5f, 30.0 / 3600.0 * RHO, false},
              {5.0f, 30.0f, 1e-5f, 54.89752774, true},
              {0.0f, 62.2548f, 1e-8f, 62.2548 / 3600.0 * RHO, false},
              {0.0f, 62.2548f, 1e-9f, 62.2548 / 3600.0 * RHO, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.h0 << " m, " << row.set << " m3/h, TOLE " << row.tole);
    NEW_SYSTEM1();
    junctions(2);
    add_branch(1, 2, {KIND_GENERAL, KIND_PD_PUMP});
    add_branch(2, 1, {KIND_GENERAL});
    water_everywhere();
    for (int b = 1; b <= 2; ++b) {
      iel(b, 1, 1) = 2;  // K in velocity heads
      el(b, 1, 6) = 1.0f;
    }
    el(1, 1, 1) = -row.h0;
    el(1, 2, 3) = row.set;  // m3/h
    reference(1, 1.0f);
    PERMISSABLE_ERROR.TOLE = row.tole;
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NEAR(flow(1), row.flow, 1e-4 * row.flow);
    const std::string log = log_text();
    const std::string line = " Positive displacement pump in branch 1 element 2 passes ";
    const std::size_t at = log.find(line);
    EXPECT_EQ(at != std::string::npos, row.logged) << log;
    if (at != std::string::npos) {
      char* end = nullptr;
      const double passed = std::strtod(log.c_str() + at + line.size(), &end);
      EXPECT_NEAR(passed, row.flow / RHO * 3600.0, 1e-4 * passed);
      EXPECT_TRUE(in_four_decimals(std::string(log.c_str() + at + line.size(), static_cast<const char*>(end))));
      EXPECT_EQ(std::string(end, log.find('\n', at) - (end - log.c_str())), " m3/h, set to 30 m3/h");
    }
  }
}

// A single loop 1 -> 2 -> 1 of 100 mm, water, each branch K 1: static heads
// of 100 m up and 99.99 m down, 0.01 m left to drive the flow, backwards
// round the loop: sqrt(0.01 m x 2 g / 2) = 0.3132 m/s. The drops' float
// noise is that of the static heads, four orders above the 0.01 m: the
// float floor of the count must hold it (the law-term part of the floor;
// without it such loops stop at 500 solves).
TEST_F(Analysis, ALoopOfOpposingStaticHeadsEndsAtEveryTolerance) {
  const double v = std::sqrt(0.01 * 2.0 * 9.80665 / 2.0);
  const double exact = -v * 3.14159265358979 * 0.05 * 0.05 * RHO;
  for (float tole : {1e-5f, 1e-9f}) {
    SCOPED_TRACE(tole);
    NEW_SYSTEM1();
    junctions(2);
    add_branch(1, 2, {KIND_GENERAL});
    add_branch(2, 1, {KIND_GENERAL});
    water_everywhere();
    for (int b = 1; b <= 2; ++b) {
      iel(b, 1, 1) = 2;  // K in velocity heads
      el(b, 1, 6) = 1.0f;
    }
    el(1, 1, 1) = 100.0f;
    el(2, 1, 1) = -99.99f;
    reference(1, 1.0f);
    PERMISSABLE_ERROR.TOLE = tole;
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    // The float step of 100 m leaves 0.01 m known to about 1e-4 of itself.
    EXPECT_NEAR(flow(1), exact, 1e-3 * std::fabs(exact));
  }
}

// Pump stations of two pumps from a sump (junction 1, 0.5 bar) to a header
// (junction 2) and a delivery line back to the sump that carries the lift as
// a static head; everything 150 mm but pump B's branch (100 mm), water, each
// loss a K in velocity heads. Pump A: 48 m shut-off, h = 48 - q^2/1800 (q in
// m3/h) at 1450 rpm, points at 0, 100, 200 and 280 m3/h; pump B at 2900 rpm.
// Reference flows by bisection (tests/reverse_pump_reference.py).
enum class Station { NO_CHECK_VALVES, PARALLEL, SERIES };
struct StationCase {
  const char* name;
  Station kind;
  float lift;             // m
  double qa, qb, qline;   // kg/s; qb of the second pump (in series: its own flow)
  double head_a = 0.0, head_b = 0.0;  // m, of a pump driven backwards
};

// The parts the stations are made of.
class StationParts : public Analysis {
 protected:
  static void curve(int p, float design, float shutoff, float per, std::initializer_list<float> flows) {
    PUMP_DATA.PUMP_SPEED_STORE(p) = design;
    int j = 0;
    for (float q : flows) {
      ++j;
      PUMP_DATA.FLOW(j, p) = q;
      PUMP_DATA.HEAD(j, p) = shutoff - q * q / per;
    }
  }
  static void pump(int b, int k, int p, float rpm) {
    iel(b, k, 2) = p;
    el(b, k, 11) = rpm;
  }
  static void loss(int b, int k, float kfactor) {
    iel(b, k, 1) = 2;  // K in velocity heads
    el(b, k, 6) = kfactor;
  }
};

class PumpStations : public StationParts, public ::testing::WithParamInterface<StationCase> {
 protected:
  void build(const StationCase& c) {
    PUMP_DATA.NPUMP = 2;
    curve(1, 1450.0f, 48.0f, 1800.0f, {0, 100, 200, 280});
    if (c.kind == Station::SERIES) {
      // A, then A again at 1305 rpm and one check valve.
      junctions(3);
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP}, 150.0f);
      add_branch(2, 3, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}, 150.0f);
      add_branch(3, 1, {KIND_GENERAL}, 150.0f);
      water_everywhere();
      pump(1, 1, 1, 1450.0f);
      pump(2, 1, 1, 1305.0f);
      loss(2, 2, 0.2f);
      loss(3, 1, 3.0f);
      el(3, 1, 1) = c.lift;
      reference(1, 0.5f);
      return;
    }
    junctions(2);
    const bool valves = c.kind == Station::PARALLEL;
    if (valves) {
      // B: 30 m shut-off, h = 30 - q^2/1200, points at 0, 50, 100, 150 m3/h;
      // a swing check valve of K 0.5 behind each pump.
      curve(2, 2900.0f, 30.0f, 1200.0f, {0, 50, 100, 150});
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL, KIND_CHECK_VALVE}, 150.0f);
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL, KIND_CHECK_VALVE}, 100.0f);
    } else {
      // B: 12 m shut-off, h = 12 - q^2/1200, points at 0, 45, 90 m3/h.
      curve(2, 2900.0f, 12.0f, 1200.0f, {0, 45, 90});
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL}, 150.0f);
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL}, 100.0f);
    }
    add_branch(2, 1, {KIND_GENERAL}, 150.0f);
    water_everywhere();
    pump(1, 1, 1, 1450.0f);
    pump(2, 1, 2, 2900.0f);
    loss(1, 2, 1.0f);
    loss(2, 2, 2.0f);
    if (valves) {
      loss(1, 3, 0.5f);
      loss(2, 3, 0.5f);
    }
    loss(3, 1, valves ? 1.0f : 3.0f);
    el(3, 1, 1) = c.lift;
    reference(1, 0.5f);
  }
};

TEST_P(PumpStations, EndAtTheSolutionOfTheirLaws) {
  const StationCase& c = GetParam();
  build(c);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;  // within 500 solves
  const double largest = std::fabs(c.qline);
  EXPECT_NEAR(flow(1), c.qa, 1e-4 * largest) << "pump A";
  EXPECT_NEAR(flow(2), c.qb, 1e-4 * largest) << "pump B";
  EXPECT_NEAR(flow(3), c.qline, 1e-4 * largest) << "delivery";
  if (c.kind == Station::SERIES && c.qline < 0.0) {
    // Above their shut-off heads (48 and 38.88 m) the check valve shuts;
    // driven backwards by its leak, each pump resists with more than its
    // shut-off head.
    EXPECT_GE(pump_head(1, 1), 48.0);
    EXPECT_GE(pump_head(2, 1), 48.0 * 0.81);
    EXPECT_NEAR(pump_head(1, 1), c.head_a, 1e-3);
    return;
  }
  if (c.kind != Station::NO_CHECK_VALVES) {
    EXPECT_EQ(log_text().find("Pump in branch"), std::string::npos) << log_text();
    return;
  }
  // Pump A forwards; B, driven backwards within its curve's range, resists
  // with more than its 12 m shut-off head: the one solution of their laws.
  EXPECT_GT(flow(1), 0.0f);
  EXPECT_GE(pump_head(2, 1), 12.0);
  EXPECT_NEAR(pump_head(2, 1), c.head_b, 1e-3);
  EXPECT_NE(log_text().find(" Pump in branch 2 element 1 runs in reverse\n"), std::string::npos) << log_text();
  EXPECT_EQ(log_text().find("Pump in branch 1 "), std::string::npos) << log_text();
}

// The lift of the parallel pair: 15 m and 0.5 bar more at the delivery than
// at the sump. In series the flows of the other solver's are 42.366 and
// 11.2042 kg/s at 60 and 85 m.
const StationCase STATION_CASES[] = {
    {"no_check_valves", Station::NO_CHECK_VALVES, 20.0f, 60.0195208, -7.050353991, 52.96916681, 0.0, 21.29676261},
    {"parallel", Station::PARALLEL, 15.0f + 0.5f / (RHO * 9.80665f / 1e5f), 59.76557002, 25.93969121,
     85.70526123},
    {"series_60m", Station::SERIES, 60.0f, 42.36546333, 42.36546333, 42.36546333},
    {"series_85m", Station::SERIES, 85.0f, 11.20408133, 11.20408133, 11.20408133},
    {"series_86_5m", Station::SERIES, 86.5f, 5.037199209, 5.037199209, 5.037199209},
    {"series_95m", Station::SERIES, 95.0f, -0.002224508001, -0.002224508001, -0.002224508001, 48.00608386},
};
void PrintTo(const StationCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Analysis, PumpStations, ::testing::ValuesIn(STATION_CASES),
                         [](const ::testing::TestParamInfo<StationCase>& info) { return std::string(info.param.name); });

// Dead-heads: pump A of the stations at 1450 rpm behind a swing check valve
// of K 0.5 from the sump (1, 0.5 bar) to 2, against a delivery (K 3) that
// carries a lift above its 48 m shut-off head, all 150 mm: the valve shuts,
// and the pump, driven backwards by its leak, resists. With a bypass of K 10
// in 50 mm from 1 to 2 beside the pump and its valve, which carries the
// lift's backflow; in a lattice, the pump's branch into 2-3 (K 1), 2-4 (K 2),
// 3-4 (K 1), 3-5 (K 2), 4-5 (K 1) and the delivery from 5 back to 1.
// Reference flows and head rise (m, 2 over 1) by bisection
// (tests/reverse_pump_reference.py).
enum class DeadHead { ALONE, BYPASS, LATTICE };
struct DeadHeadCase {
  const char* name;
  DeadHead layout;
  float lift;          // m
  double pump, rise;   // kg/s, m
  double bypass;       // kg/s, 2 -> 1
  int iterations;      // at most
};

class DeadHeads : public StationParts, public ::testing::WithParamInterface<DeadHeadCase> {
 protected:
  void build(const DeadHeadCase& c) {
    PUMP_DATA.NPUMP = 1;
    curve(1, 1450.0f, 48.0f, 1800.0f, {0, 100, 200, 280});
    const int to = c.layout == DeadHead::LATTICE ? 5 : 2;
    junctions(to);
    add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}, 150.0f);
    const struct {
      int from, to;
      float k;
    } lattice[] = {{2, 3, 1.0f}, {2, 4, 2.0f}, {3, 4, 1.0f}, {3, 5, 2.0f}, {4, 5, 1.0f}};
    if (c.layout == DeadHead::LATTICE)
      for (const auto& l : lattice) add_branch(l.from, l.to, {KIND_GENERAL}, 150.0f);
    delivery_ = add_branch(to, 1, {KIND_GENERAL}, 150.0f);
    if (c.layout == DeadHead::BYPASS) add_branch(1, 2, {KIND_GENERAL}, 50.0f);
    water_everywhere();
    pump(1, 1, 1, 1450.0f);
    loss(1, 2, 0.5f);
    if (c.layout == DeadHead::LATTICE)
      for (int i = 0; i < 5; ++i) loss(2 + i, 1, lattice[i].k);
    loss(delivery_, 1, 3.0f);
    el(delivery_, 1, 1) = c.lift;
    if (c.layout == DeadHead::BYPASS) loss(3, 1, 10.0f);
    reference(1, 0.5f);
  }
  int delivery_ = 0;
};

TEST_P(DeadHeads, EndWithTheValveShutAndThePumpResisting) {
  const DeadHeadCase& c = GetParam();
  build(c);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_LE(iterations_, c.iterations);
  // The leak, the only flow without the bypass, meets the steep law of the
  // shut valve only to 1e-3 of itself at the end of the valve's ramp.
  const double largest = std::fmax(std::fabs(c.pump), std::fabs(c.bypass));
  EXPECT_LT(flow(1), 0.0f) << "the leak back through the shut valve";
  EXPECT_NEAR(flow(1), c.pump, 1e-3 * largest) << "the pump's branch";
  if (c.layout == DeadHead::BYPASS) {
    EXPECT_NEAR(flow(3), -c.bypass, 1e-4 * largest) << "the bypass";
  }
  const double bar_per_metre = RHO * 9.80665 / 1e5;
  EXPECT_NEAR(pressure(2) - pressure(1), c.rise * bar_per_metre, 1e-4 * c.rise * bar_per_metre) << "head rise";
  EXPECT_GE(pump_head(1, 1), 48.0) << "below its shut-off head";
  EXPECT_EQ(log_text().find("Pump in branch"), std::string::npos) << log_text();
}

// With a bypass or a lattice, the count waits for the leak's mesh to settle
// after every step of the valve's ramp at the damped step of the iteration:
// 82 to 91 iterations.
const DeadHeadCase DEAD_HEAD_CASES[] = {
    {"alone_49m", DeadHead::ALONE, 49.0f, -0.0007803714236, 49.0, 0.0, 80},
    {"alone_55m", DeadHead::ALONE, 55.0f, -0.002066041147, 55.0, 0.0, 80},
    {"alone_70m", DeadHead::ALONE, 70.0f, -0.003663344217, 70.0, 0.0, 80},
    {"alone_90m", DeadHead::ALONE, 90.0f, -0.005061955906, 90.0, 0.0, 80},
    {"bypass_49m", DeadHead::BYPASS, 49.0f, -0.0007062216518, 48.81917492, 19.17864891, 95},
    {"bypass_55m", DeadHead::BYPASS, 55.0f, -0.002035852082, 54.79700745, 20.31894768, 95},
    {"bypass_70m", DeadHead::BYPASS, 70.0f, -0.003641763246, 69.74161564, 22.92285954, 95},
    {"bypass_90m", DeadHead::BYPASS, 90.0f, -0.00504189211, 89.6677683, 25.99207621, 95},
    {"lattice_49m", DeadHead::LATTICE, 49.0f, -0.0007803714236, 49.0, 0.0, 95},
    {"lattice_55m", DeadHead::LATTICE, 55.0f, -0.002066041147, 55.0, 0.0, 95},
    {"lattice_70m", DeadHead::LATTICE, 70.0f, -0.003663344217, 70.0, 0.0, 95},
    {"lattice_90m", DeadHead::LATTICE, 90.0f, -0.005061955906, 90.0, 0.0, 95},
};
void PrintTo(const DeadHeadCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Analysis, DeadHeads, ::testing::ValuesIn(DEAD_HEAD_CASES),
                         [](const ::testing::TestParamInfo<DeadHeadCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The worked loop of the manual (a pump 1 -> 2, 120 m of pipe to 3 and 80 m
// back to 1, 100 mm, water, 1.5 bar at 1) with a bypass of 30 m of pipe
// from 2 back to 1 beside the pump. The bypass starts without flow and the
// pump's first law has no slope: the first matrix is singular only there.
// Solved: the pump's flow is the loop's and the bypass's.
TEST_F(Analysis, TheManualsLoopWithABypassBesideThePumpIsSolved) {
  junctions(3);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 3, {KIND_PIPE});
  add_branch(3, 1, {KIND_PIPE});
  add_branch(2, 1, {KIND_PIPE});
  water_everywhere();
  pump_curve();
  iel(1, 1, 2) = 1;
  el(2, 1, 2) = 120.0f;
  el(3, 1, 2) = 80.0f;
  el(4, 1, 2) = 30.0f;
  reference(1, 1.5f);
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("Analysis aborted"), std::string::npos) << r.output;
  EXPECT_NEAR(flow(1), flow(2) + flow(4), 1e-5 * flow(1));
  EXPECT_NEAR(flow(2), flow(3), 1e-5 * flow(1));
  // The bypass's 30 m take the same drop as the loop's 200 m.
  EXPECT_GT(flow(4), flow(2));
  EXPECT_NEAR(pressure(2) - pressure(1), pressure(2) - pressure(3) + pressure(3) - pressure(1), 1e-6);
}

}  // namespace

namespace {

// The pump loop's return valve under a pressure integrator on junction 2
// whose band, 6 to 7 bar, lies beyond the shut end: the pump's 40 m shut-off
// head and the 1 bar reference give at most 4.9 bar there. The integrator
// shuts the valve to its limit of 0 and holds it there; the run ends with
// the valve shut, only its leak passing, and junction 2 at the pump's shut-off head.
TEST_F(Analysis, APressureIntegratorThatMustShutItsValveShutsIt) {
  pump_loop();
  reference(1, 1.0f);
  pressure_integrator_on_junction_2(0.0f, 0.05f);
  iel(2, 2, 5) = 2;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(el(2, 2, 9), 0.0f);
  EXPECT_LT(std::fabs(flow(1)), 1e-2) << "a shut valve's leak";
  // 1 bar and 40 m of water at 998.2 kg/m3.
  EXPECT_NEAR(pressure(2), 1.0 + 40.0 * 998.2 * 9.80665 / 1e5, 1e-3);
  EXPECT_NE(log_text().find(" Controller 1 holds its valves at their output limit 0\n  with "), std::string::npos)
      << log_text();
  NEW_SYSTEM1();
}

}  // namespace

namespace {

// The pump loop's return valve under a reverse-acting pressure proportional
// controller on junction 2 (band 3.5 to 5 bar, openings 0 to 1) of weights
// 0.2 and 0.5: each run ends converged, within a tenth more iterations
// than measured, and its flows are the solution for the opening it stores:
// analysed again with the valve held there, the same flows. The controller
// judges its valve where the flows converge and moves it to its law from
// there: 125 iterations for either weight (64 and 60 when the run ended
// where its last relaxation left it, off its law).
TEST_F(Analysis, ProportionalControllersEndAtTheSolutionOfTheOpeningsTheyStore) {
  const struct {
    float weight;
    int before;  // iterations, measured
  } rows[] = {{0.2f, 125}, {0.5f, 125}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.weight);
    NEW_SYSTEM1();
    pump_loop();
    reference(1, 1.0f);
    set_pressure_controller(
        {.signal = 2, .type = PRESSURE_PROPORTIONAL, .low = 3.5f, .high = 5.0f, .weight = row.weight, .invert = 1});
    iel(2, 2, 5) = 2;
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    std::printf("weight %g: %d iterations\n", row.weight, iterations_);
    if (row.before > 0) {
      EXPECT_LE(iterations_, row.before * 11 / 10);
    }
    const float opening = el(2, 2, 9);
    const float q = flow(1);
    // Held at the stored opening, from the network as stored.
    CONTROLLERS.NCONT_DEF = 0;
    iel(2, 2, 5) = 0;
    el(2, 2, 9) = opening;
    NODRAW.I_NO_DRAW = 1;
    DRAWING_TOOLS.IN_CALCULATE = 0;
    gui_test::close_boxes_quietly(true);
    ICALCULATE();
    gui_test::close_boxes_quietly(false);
    ASSERT_TRUE(LAST_FLOW_CONVERGED());
    EXPECT_NEAR(flow(1), q, 2e-5 * std::fabs(q)) << "held at " << opening;
    NEW_SYSTEM1();
  }
}

// Slow proportional controllers, weights 0.005 and 0.01, on the pump loop
// with a bypass (band of junction 2, openings 0.05 to 1, TOLE 1e-4): each
// ends converged within a tenth more iterations than measured, at the
// exact solution for the openings it stores. Within the iteration a
// controller moves its valves straight towards its law where the flows have
// settled, its weight no longer slowing it: 98 and 175 iterations for
// either weight (297, 214, 153 and 111 when it relaxed by its weight and
// the run ended where its last move left it).
TEST_F(Analysis, SlowProportionalControllersEndAtTheSolutionOfTheirOpenings) {
  const struct {
    float weight, lo, hi;
    int before;  // iterations, measured
  } rows[] = {{0.005f, 3.0f, 4.0f, 98}, {0.005f, 3.5f, 4.5f, 175}, {0.01f, 3.0f, 4.0f, 98}, {0.01f, 3.5f, 4.5f, 175}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "weight " << row.weight << ", band " << row.lo << " to " << row.hi);
    NEW_SYSTEM1();
    corpus::build_pressure_controlled_loop(3, row.lo, row.hi, 0.05f, 1.0f, row.weight, 50.0f, 1e-4f);
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_LE(iterations_, row.before * 11 / 10);
    ASSERT_TRUE(analyse_to_valid_results(folder_ + "/net.vlm"));
    EXPECT_TRUE(at_the_exact_solution(PERMISSABLE_ERROR.TOLE));
    // Its controller moved the valve: judged by its solution, not by bits.
    NEW_SYSTEM1();
  }
}

}  // namespace

namespace {

// A main of 15 kg/s from a supply of 50 mm (1 -> 2, a rise of 5.06 m, K 1)
// through 2 -> 3 (K KMAIN) and a drain 3 -> 1 (K 1), 100 mm, and beside the
// main a path 2 -> 4 -> 5 -> 3 of K 1, KSIDE and 1 whose first branch is the
// side leg of the tee at 2. Its tee loss refers to the supply's velocity
// head u: 0.743 u for a flow out of 2, -0.613 u (a gain) for a flow into 2
// as the flow goes to 0, while the main drops -0.048 u + KMAIN u / 16 (r =
// 1/4 in its straight-run loss): with KMAIN 10.9, 0.633 u, between the two,
// so no flow meets the path's law and it sits at the jump.
void tee_beside_a_main(float kmain, float kside, float tole) {
  corpus::junctions(5);
  add_branch(1, 2, {KIND_GENERAL}, 50.0f);
  add_branch(2, 3, {KIND_GENERAL});
  add_branch(2, 4, {KIND_GENERAL});
  add_branch(4, 5, {KIND_GENERAL});
  add_branch(5, 3, {KIND_GENERAL});
  add_branch(3, 1, {KIND_GENERAL});
  water_at_20_degrees();
  corpus::factors_everywhere(1.0f);
  corpus::el(2, 1, 6) = kmain;
  corpus::el(4, 1, 6) = kside;
  corpus::el(1, 1, 1) = -5.06f;
  BRANCHES.ITEE_START(3) = 1;
  corpus::reference(1, 1.0f);
  PERMISSABLE_ERROR.TOLE = tole;
}

// The path all but shut (K 1e10) at TOLE 1e-8: solved, the path carrying
// float steps of the main's flow, and every junction on the laws of the
// branches whose drop the flows resolve: junction 4 lies between the jump
// and the steep branch, and takes the steep branch's drop. (Newton crawls
// towards a jump, each step at most half the flow left: the count ends the
// crawl some tens of float steps of the main's flow short of it, so the
// path's own flow is not compared with the exact one.)
TEST_F(Analysis, ABranchOnAJumpOfItsTeeLossLeavesThePressuresOnTheOtherLaws) {
  tee_beside_a_main(10.9f, 1e10f, 1e-8f);
  law_fraction_ = 1e-6;
  ToolRun r = analyse();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_GT(flow(1), 14.0f);
  EXPECT_LT(std::fabs(flow(3)), 1e-5f * flow(1)) << "at the jump";
  ASSERT_TRUE(analyse_to_valid_results(folder_ + "/net.vlm"));
  const LawCheck laws = check_branch_laws();
  EXPECT_TRUE(laws.holds(1e-6)) << laws.what();
  NEW_SYSTEM1();
}


// The booster of the stations (a pump 1 -> 2, the booster 2 -> 3 behind its
// check valve, the line 3 -> 4 -> 1), its check-valve bypass reached from 2
// through 5 m of pipe to junction 5: at full speed, and with the duty pump
// slowed to 50 rpm, the booster holds the bypass shut. Only the valve's
// leak passes the pipe, so both its ends stand at one pressure to a float
// step, and the results are the exact solution of the network's laws.
TEST_F(StationCorpus, ABoosterWithItsBypassShutHasNoStepAcrossAnIdlePipe) {
  for (const float duty_rpm : {2900.0f, 50.0f}) {
    SCOPED_TRACE(duty_rpm);
    NEW_SYSTEM1();
    StationLayout s;
    s.booster = true;
    s.rpm[0] = duty_rpm;
    s.tole = 1e-6f;
    build(s);
    add_junction(5, 25.0f, 10.0f);
    JUNCTIONS.JUNC_REF = 6;
    BRANCHES.ISTART(3) = 5;
    const int idle = add_branch(2, 5, {KIND_PIPE});
    water_at_20_degrees();
    el(idle, 1, 2) = 5.0f;
    ToolRun r = analyse();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_LT(std::fabs(flow(idle)), 1e-3f * std::fabs(flow(1))) << "the bypass shut";
    const float p2 = pressure(2), p5 = pressure(5);
    EXPECT_LE(std::fabs(p2 - p5), 2.0f * (std::nextafter(std::fabs(p2), 1e30f) - std::fabs(p2)))
        << p2 << " bar at 2, " << p5 << " bar at 5";
    ASSERT_TRUE(analyse_to_valid_results(folder_ + "/net.vlm"));
    EXPECT_TRUE(at_the_exact_solution(PERMISSABLE_ERROR.TOLE));
  }
  NEW_SYSTEM1();
}


}  // namespace
