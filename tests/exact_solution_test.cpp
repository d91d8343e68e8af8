// The exact solver of the network's own laws (exact_solution.h) against
// solutions worked out independently, and the judge it gives against
// results moved off the solution on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corpus_networks.h"
#include "editor/editor.h"
#include "exact_judge.h"
#include "model/model.h"
#include "network_builder.h"
#include "pump_stations.h"
#include "result_laws.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

using corpus::el;
using corpus::iel;

class ExactSolver : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test_folder();
    NEW_SYSTEM1();
  }
  // The network in the tables saved and analysed from its file as
  // velmor-analyse does; true when it ends converged.
  bool analyse(float tole) {
    PERMISSABLE_ERROR.TOLE = tole;
    const std::string file = folder_ + "/net.vlm";
    FILE_TO_OPEN.STORE_FILE = file;
    EXPECT_EQ(SAVE_NETWORK(), 0);
    return analyse_to_valid_results(file);
  }
  static int position(int branch) {
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
      if (PFDA4.IREQUIRED_BRANCH(ii) == branch) return ii;
    ADD_FAILURE() << "branch " << branch << " not analysed";
    return 1;
  }
  static int node(int junction) {
    for (int k = 1; k <= PFDAT.NNODE; ++k)
      if (PFDA4.NODMAP(k) == junction) return k;
    ADD_FAILURE() << "junction " << junction << " not analysed";
    return 1;
  }
  std::string folder_;
};

// Two pumps behind check valves of K 2 in parallel from 1 to 2 (A: 40 m at
// no flow, 25 m at 150 m3/h; B: 35 and 20 m, parabolas), a line 2 -> 3 of
// K 3 with a 20 m lift and a return 3 -> 1 of K 0.5, all 100 mm: flows
// 32.39330068 and 23.77626696 kg/s, head rise 29.16019336 m by bisection in
// double (tests/two_pumps_reference.py, case lift_equal_valves).
void two_pumps_against_a_lift() {
  corpus::junctions(3);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE});
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE});
  add_branch(2, 3, {KIND_GENERAL});
  add_branch(3, 1, {KIND_GENERAL});
  water_at_20_degrees();
  corpus::factors_everywhere();
  PUMP_DATA.NPUMP = 2;
  corpus::parabola_curve(1, 40.0f, 25.0f);
  corpus::parabola_curve(2, 35.0f, 20.0f);
  for (int p = 1; p <= 2; ++p) {
    iel(p, 1, 2) = p;
    el(p, 1, 11) = 2900.0f;
    el(p, 2, 6) = 2.0f;
  }
  el(3, 1, 6) = 3.0f;
  el(3, 1, 1) = 20.0f;
  el(4, 1, 6) = 0.5f;
  corpus::reference(1, 1.0f);
}

TEST_F(ExactSolver, FindsTheIndependentSolutionFromALooseResult) {
  // Analysed to a tolerance of 1e-2 the flows are rough; the exact solver
  // started there comes to the reference within float resolution of the
  // laws (their coefficients are floats), far closer than the run.
  two_pumps_against_a_lift();
  ASSERT_TRUE(analyse(1e-2f));
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(x.solved) << x.why;
  const double qa = 32.39330068, qb = 23.77626696, rise = 29.16019336 * 998.2 * 9.80665 / 1e5;
  EXPECT_NEAR(x.flow[position(1) - 1], qa, 2e-6 * qa);
  EXPECT_NEAR(x.flow[position(2) - 1], qb, 2e-6 * qa);
  EXPECT_NEAR(x.flow[position(3) - 1], qa + qb, 2e-6 * qa);
  EXPECT_NEAR(x.pressure[node(2) - 1] - x.pressure[node(1) - 1], rise, 2e-6 * rise);
  EXPECT_EQ(x.pressure[node(1) - 1], 1.0);
  // The stored results are left as they were.
  const float stored = PFDA7.Q0(position(1));
  EXPECT_EQ(exact_solution().flow, x.flow);
  EXPECT_EQ(PFDA7.Q0(position(1)), stored);
}

TEST_F(ExactSolver, JudgesResultsMovedOffTheSolution) {
  // Solved to 1e-7 the run is the exact solution; moved by 1e-4 of the
  // largest flow round a mesh, or by 1e-4 of the largest drop at a
  // junction, it is not, and the judge says by how much.
  two_pumps_against_a_lift();
  ASSERT_TRUE(analyse(1e-7f));
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(at_the_exact_solution(x, 1e-7));
  const std::vector<float> qm(PFDA7.QM.data(), PFDA7.QM.data() + PFDAT.NMESH);
  const std::vector<float> q0(PFDA7.Q0.data(), PFDA7.Q0.data() + PFDA4.NBRANCH_REQUIRED);
  for (int m = 1; m <= PFDAT.NMESH; ++m) {
    SCOPED_TRACE(m);
    const float moved = static_cast<float>(1e-4 * x.largest_flow);
    PFDA7.QM(m) += moved;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) PFDA7.Q0(ii) += PFDA6.ICON(m, ii) * moved;
    // Started from the moved flows, Newton finds the same solution.
    const ExactSolution again = exact_solution();
    ASSERT_TRUE(again.solved) << again.why;
    for (std::size_t ii = 0; ii < x.flow.size(); ++ii)
      EXPECT_NEAR(again.flow[ii], x.flow[ii], 4.0 * float_step_of(x.largest_flow)) << ii + 1;
    const ExactComparison off = compare_with_exact(again, 1e-7);
    EXPECT_FALSE(off.holds());
    EXPECT_GT(off.flow_ratio, 10.0) << off.what();
    std::copy(qm.begin(), qm.end(), PFDA7.QM.data());
    std::copy(q0.begin(), q0.end(), PFDA7.Q0.data());
  }
  const float p3 = PFDA7.PNODE(node(3));
  PFDA7.PNODE(node(3)) += static_cast<float>(1e-4 * x.largest_drop);
  const ExactComparison off = compare_with_exact(x, 1e-7);
  PFDA7.PNODE(node(3)) = p3;
  EXPECT_LE(off.flow_ratio, 1.0);
  EXPECT_GT(off.pressure_ratio, 10.0) << off.what();
  EXPECT_EQ(off.worst_junction, 3);
}

TEST_F(ExactSolver, AllowsResultsTheToleranceMovesAndNoMore) {
  // The judge allows a run five times its tolerance TOLE: the exact
  // solution's flows moved round each mesh by 2 TOLE of the largest flow,
  // or a junction's pressure by 2 TOLE of the largest drop, hold; moved by
  // 10 TOLE they do not. TOLE 1e-4 is far above the float resolution the
  // judge allows besides.
  const double tole = 1e-4;
  two_pumps_against_a_lift();
  ASSERT_TRUE(analyse(1e-7f));
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(x.solved) << x.why;
  const std::vector<float> qm(PFDA7.QM.data(), PFDA7.QM.data() + PFDAT.NMESH);
  const std::vector<float> q0(PFDA7.Q0.data(), PFDA7.Q0.data() + PFDA4.NBRANCH_REQUIRED);
  const float p3 = PFDA7.PNODE(node(3));
  for (const double by : {2.0, 10.0}) {
    SCOPED_TRACE(std::to_string(by) + " TOLE");
    for (int m = 1; m <= PFDAT.NMESH; ++m) {
      SCOPED_TRACE("mesh " + std::to_string(m));
      const float moved = static_cast<float>(by * tole * x.largest_flow);
      PFDA7.QM(m) += moved;
      for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) PFDA7.Q0(ii) += PFDA6.ICON(m, ii) * moved;
      const ExactComparison c = compare_with_exact(x, tole);
      EXPECT_EQ(c.flow_ratio <= 1.0, by < 5.0) << c.what();
      std::copy(qm.begin(), qm.end(), PFDA7.QM.data());
      std::copy(q0.begin(), q0.end(), PFDA7.Q0.data());
    }
    PFDA7.PNODE(node(3)) = p3 + static_cast<float>(by * tole * x.largest_drop);
    const ExactComparison c = compare_with_exact(x, tole);
    PFDA7.PNODE(node(3)) = p3;
    EXPECT_LE(c.flow_ratio, 1.0);
    EXPECT_EQ(c.pressure_ratio <= 1.0, by < 5.0) << c.what();
  }
}

TEST_F(ExactSolver, StopsAtFloatResolutionWhereALawJumpsAtZeroFlow) {
  // A pump into two all but equal paths 2 -> 3 -> 1 and 2 -> 4 -> 1 (K 2
  // and 2.02), bridged 3 -> 4 (K 1); the bridge is the side leg of the tee
  // at 3, whose loss is referred to the combined flow: it jumps from nothing
  // to about the main's velocity head as the bridge's flow leaves zero. The
  // paths' difference is far less than that, so no flow meets the bridge's
  // law: Newton ends at zero flow to float resolution, the bridge's drop off
  // the junctions' difference, and the pressures are taken round it. (The
  // through legs at 3 take tee losses of their own.)
  corpus::junctions(4);
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL});
  add_branch(2, 3, {KIND_GENERAL});
  add_branch(3, 1, {KIND_GENERAL});
  add_branch(2, 4, {KIND_GENERAL});
  add_branch(4, 1, {KIND_GENERAL});
  const int bridge = add_branch(3, 4, {KIND_GENERAL});
  water_at_20_degrees();
  corpus::factors_everywhere(2.0f);
  PUMP_DATA.NPUMP = 1;
  corpus::parabola_curve(1, 40.0f, 25.0f);
  iel(1, 1, 2) = 1;
  el(1, 1, 11) = 2900.0f;
  el(1, 2, 6) = 1.0f;
  el(4, 1, 6) = 2.02f;
  el(bridge, 1, 6) = 1.0f;
  BRANCHES.ITEE_START(bridge) = 1;
  corpus::reference(1, 1.0f);
  // However the run ends, its flows are a start near the solution.
  analyse(1e-6f);
  ASSERT_EQ(PFDAT.ICAL, 1);
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(x.solved) << x.why;
  const int b = position(bridge) - 1;
  EXPECT_LE(std::fabs(x.flow[b]), 8.0 * float_step_of(x.largest_flow)) << x.flow[b];
  const double across = x.pressure[node(3) - 1] - x.pressure[node(4) - 1];
  EXPECT_GT(std::fabs(x.drop[b] - across), 0.1 * std::fabs(x.drop[b])) << x.drop[b] << " " << across;
}

// Station 10 of the pump stations' corpus: five pumps in parallel, the
// fourth slowed to 1905 rpm and running at 1.66 kg/s just under its shut-off
// head, the first (slowed) and the fifth (weak) held shut by their check
// valves against a lift of 18.1 m, the line at 115.7 kg/s. The fourth's curve
// is so flat there that the laws' float noise over a millionth of its flow
// made it seem 20 times steeper, and Newton flipped between two states
// about 0.001 kg/s apart. The reference: bisection on the pumps' common
// head rise, each branch's flow found on its own law by bisection.
TEST_F(ExactSolver, FindsTheSolutionWhereAPumpRunsJustUnderItsShutOffHead) {
  corpus::StationLayout layout = corpus::random_station(7010u, 10);
  corpus::build_station(layout);
  ASSERT_TRUE(analyse(1e-5f));
  const int pumps = layout.pumps, line = position(pumps + 1) - 1, back = position(pumps + 2) - 1;
  std::vector<double> reference(PFDA4.NBRANCH_REQUIRED);
  {
    const LawsAfresh afresh;
    exact_detail::TrialLaws laws;
    // The flow between LO and HI where DROP_AT, rising with the flow, gives
    // TARGET.
    auto root = [](auto drop_at, double target, double lo, double hi) {
      for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (drop_at(mid) < target ? lo : hi) = mid;
      }
      return 0.5 * (lo + hi);
    };
    double low = 0.0, high = 10.0;  // the head rise, bar
    for (int k = 0; k < 100; ++k) {
      const double rise = 0.5 * (low + high);
      double pumped = 0.0;
      for (int b = 1; b <= pumps; ++b) {
        const int ii = position(b);
        reference[ii - 1] = root([&](double q) { return laws.drop(ii, q); }, -rise, -10.0, 500.0);
        pumped += reference[ii - 1];
      }
      const double carried =
          root([&](double q) { return laws.drop(line + 1, q) + laws.drop(back + 1, q); }, rise, 0.0, 500.0);
      reference[line] = reference[back] = carried;
      (pumped > carried ? low : high) = rise;
    }
  }
  const ExactSolution x = exact_solution();
  ASSERT_TRUE(x.solved) << x.why;
  EXPECT_NEAR(x.flow[line], 115.66, 0.01);
  EXPECT_NEAR(x.flow[position(4) - 1], 1.66, 0.01);
  for (std::size_t ii = 0; ii < reference.size(); ++ii)
    EXPECT_NEAR(x.flow[ii], reference[ii], 1e-6 * x.largest_flow) << ii + 1;
  EXPECT_TRUE(at_the_exact_solution(x, 1e-5));
}

// A supply 1 -> 2 (a 18.7347365 m head as a static head, K 1, and a control
// valve holding 60 m3/h) into a lattice 2 -> 3, 2 -> 4, 3 -> 5, 4 -> 5, bridge
// 3 -> 4 (K 2, 3, 4, 1.5, 5), return 5 -> 1 (K 1), all 100 mm: the valve
// throttles the 18 m more than the network's loss at its set flow
// (tests/control_valve_reference.py). The exact solver holds the valve at
// the head the analysis left, which the law would adapt at every other
// flow.
TEST_F(ExactSolver, HoldsTheHeadsTheAnalysisHeld) {
  corpus::junctions(5);
  add_branch(1, 2, {KIND_GENERAL, KIND_CONTROL_VALVE});
  const int ends[][2] = {{2, 3}, {2, 4}, {3, 5}, {4, 5}, {3, 4}, {5, 1}};
  for (const auto& e : ends) add_branch(e[0], e[1], {KIND_GENERAL});
  water_at_20_degrees();
  const float k[] = {1.0f, 2.0f, 3.0f, 4.0f, 1.5f, 5.0f, 1.0f};
  for (int b = 1; b <= 7; ++b) {
    iel(b, 1, 1) = 2;
    el(b, 1, 6) = k[b - 1];
  }
  el(1, 1, 1) = -18.7347365f;
  el(1, 2, 3) = 60.0f;
  corpus::reference(1, 1.0f);
  ASSERT_TRUE(analyse(1e-6f));
  EXPECT_TRUE(at_the_exact_solution(1e-6));
  // Started 5 % off the stored flows, where the law would adapt the head
  // at each evaluation, Newton comes back to the same solution.
  const std::vector<float> qm(PFDA7.QM.data(), PFDA7.QM.data() + PFDAT.NMESH);
  const std::vector<float> q0(PFDA7.Q0.data(), PFDA7.Q0.data() + PFDA4.NBRANCH_REQUIRED);
  for (int m = 1; m <= PFDAT.NMESH; ++m) PFDA7.QM(m) *= 1.05f;
  const ExactSolution x = exact_solution();
  std::copy(qm.begin(), qm.end(), PFDA7.QM.data());
  std::copy(q0.begin(), q0.end(), PFDA7.Q0.data());
  ASSERT_TRUE(x.solved) << x.why;
  const double supply = 16.63666667, lattice[] = {8.854024939, 7.782641728, 6.62149178, 10.01517489, 2.232533159};
  EXPECT_NEAR(x.flow[position(1) - 1], supply, 1e-4 * supply);
  for (int b = 2; b <= 6; ++b) EXPECT_NEAR(x.flow[position(b) - 1], lattice[b - 2], 1e-4 * supply) << b;
}

}  // namespace
