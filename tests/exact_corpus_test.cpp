// A generated corpus analysed in this process as velmor-analyse runs it:
// every run that ends converged with valid results (exit 0) is the solution
// of the network's own laws, its flows and pressures within five times the
// flow tolerance (and float resolution) of the exact solution of those laws;
// and no run that stops at the solve limit or is refused stops on a state
// within that bound. Each family is split into blocks that ctest runs side
// by side, each with the number of its networks that end at exit 0; a
// network off its exact solution is named with its seed and how far off it
// is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "corpus_networks.h"
#include "editor/editor.h"
#include "exact_judge.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"
#include "pump_stations.h"
#include "result_laws.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

const float TOLERANCES[] = {1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f, 1e-8f, 1e-9f};

std::string tolerance_name(float tole) {
  char text[32];
  std::snprintf(text, sizeof text, "_tole%g", static_cast<double>(tole));
  return text;
}

struct CorpusNetwork {
  std::string name;
  std::function<void()> build;
};

enum class Family {
  FIXED_K,
  STATIONS,
  BOOSTERS,
  DEAD_HEAD,
  VALVE_GRIDS,
  PROPORTIONAL,
  INTEGRATORS,
  BOOSTER_LINES,
  WIDE_FIXED_K,
  PUMP_SETS,
  CHECK_GRIDS
};

// The booster lines' layouts, and their tolerances, as coarse as users set
// them.
const int BOOSTER_LAYOUTS = 90;
const float LINE_TOLERANCES[] = {1e-2f, 3e-3f, 1e-3f, 3e-4f, 1e-4f, 1e-5f, 1e-6f, 1e-7f};

// Booster lines of one to three series boosters, each with its check-valve
// bypass (listed before its booster three layouts in six, which changes the
// meshes), each booster at 5 to 100 % of its speed, so that its bypass opens
// by anything from nothing to most of the flow; wide ranges of heads, lifts
// and factors. Layout N is the Nth drawn from one sequence.
corpus::BoosterLine booster_line(int layout) {
  std::mt19937 random(12345u);
  auto uniform = [&random](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
  };
  corpus::BoosterLine s;
  for (int i = 0; i <= layout; ++i) {
    s = corpus::BoosterLine{};
    s.boosters = 1 + i % corpus::MAX_BOOSTERS;
    s.bypass_first = (i / corpus::MAX_BOOSTERS) % 2 == 1;
    s.h0[0] = uniform(20.0f, 60.0f);
    s.h150[0] = s.h0[0] - uniform(5.0f, 25.0f);
    s.kcv[0] = uniform(0.1f, 5.0f);
    for (int b = 1; b <= s.boosters; ++b) {
      s.h0[b] = uniform(5.0f, 40.0f);
      s.h150[b] = s.h0[b] - uniform(3.0f, 20.0f);
      s.kcv[b] = uniform(0.1f, 5.0f);
      s.kbypass[b - 1] = uniform(0.1f, 20.0f);
      s.rpm[b] = 2900.0f * uniform(0.05f, 1.0f);
    }
    s.lift = uniform(0.0f, 40.0f);
    s.kline = uniform(0.5f, 20.0f);
    s.kreturn = uniform(0.1f, 2.0f);
  }
  return s;
}

// Pumps in parallel (two or three, every other set without check valves)
// and in series with a bypass beside the second (a factor or a check
// valve): one pump slowed to 10 to 60 % or too weak for the lift.
corpus::PumpSet pump_set(int i) {
  std::mt19937 random(static_cast<unsigned>(8000 + i));
  auto uniform = [&random](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
  };
  corpus::PumpSet s;
  s.series = i % 2 == 1;
  s.pumps = s.series ? 2 : 2 + (i / 2) % 2;
  const int n = s.series ? 2 : s.pumps;
  for (int p = 0; p < n; ++p) {
    s.h0[p] = uniform(25.0f, 45.0f);
    s.h150[p] = s.h0[p] - uniform(8.0f, 18.0f);
    s.kcv[p] = uniform(0.5f, 3.0f);
    s.check[p] = (i / 4) % 3 == 0 ? 0 : static_cast<int>(1 + random() % 2);
  }
  const int odd = n - 1;
  if (random() % 2 == 0)
    s.rpm[odd] = 2900.0f * uniform(0.1f, 0.6f);
  else
    s.h0[odd] = s.h150[odd] + uniform(1.0f, 5.0f);
  s.bypass = static_cast<int>(random() % 2);
  s.kbypass = uniform(0.5f, 5.0f);
  s.lift = uniform(0.0f, 25.0f);
  s.kline = uniform(1.0f, 10.0f);
  s.kreturn = uniform(0.1f, 1.0f);
  s.tole = TOLERANCES[i % 8];
  return s;
}

// Pump stations (corpus::random_station) from seeds 5000 on, at the flow
// tolerances by turns.
corpus::StationLayout station(int i) {
  corpus::StationLayout s = corpus::random_station(static_cast<unsigned>(5000 + i), i);
  s.tole = TOLERANCES[i % 8];
  return s;
}

std::string station_name(int i) {
  const corpus::StationLayout s = station(i);
  return "station" + std::to_string(i) + "_seed" + std::to_string(5000 + i) + "_" + std::to_string(s.pumps) +
         "pumps" + tolerance_name(s.tole);
}

std::vector<CorpusNetwork> family_networks(Family f) {
  std::vector<CorpusNetwork> nets;
  switch (f) {
    case Family::FIXED_K:
      for (int i = 0; i < 120; ++i) {
        const unsigned seed = 1001u + static_cast<unsigned>(i);
        const bool heads = i % 2 == 1;
        const float tole = TOLERANCES[i % 8];
        nets.push_back({"fixed_k_seed" + std::to_string(seed) + (heads ? "_static_heads" : "_flat") +
                            tolerance_name(tole),
                        [=] {
                          corpus::build_random_fixed_k(seed, heads);
                          PERMISSABLE_ERROR.TOLE = tole;
                        }});
      }
      break;
    case Family::STATIONS:
      for (int i = 0; i < 200; ++i) nets.push_back({station_name(i), [=] { corpus::build_station(station(i)); }});
      break;
    case Family::BOOSTERS: {
      // A pump into a booster with a check-valve bypass, the booster at full
      // speed and slowed until the bypass opens and carries the flow.
      const float speeds[] = {1.0f, 0.8f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
      for (int layout = 0; layout < 5; ++layout)
        for (int k = 0; k < 8; ++k) {
          const int i = layout * 8 + k;
          std::mt19937 random(static_cast<unsigned>(6000 + layout));
          auto uniform = [&random](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
          };
          corpus::StationLayout s;
          s.booster = true;
          s.h0[0] = uniform(30.0f, 50.0f);
          s.h150[0] = s.h0[0] - uniform(8.0f, 20.0f);
          s.h0[1] = uniform(20.0f, 40.0f);
          s.h150[1] = s.h0[1] - uniform(8.0f, 15.0f);
          s.kcv[0] = uniform(0.5f, 3.0f);
          s.kcv[1] = uniform(0.5f, 3.0f);
          s.kbypass = uniform(0.5f, 5.0f);
          s.lift = uniform(0.0f, 30.0f);
          s.kline = uniform(1.0f, 10.0f);
          s.kreturn = uniform(0.1f, 1.0f);
          s.rpm[1] = 2900.0f * speeds[k];
          s.tole = TOLERANCES[(i + layout) % 8];
          char name[96];
          std::snprintf(name, sizeof name, "booster_seed%d_at%d%%", 6000 + layout, static_cast<int>(100 * speeds[k]));
          nets.push_back({name + tolerance_name(s.tole), [=] { corpus::build_station(s); }});
        }
      break;
    }
    case Family::DEAD_HEAD: {
      const char* kinds[] = {"alone", "bypass", "lattice", "series"};
      for (int kind = 0; kind < 4; ++kind)
        for (int k = 0; k < 10; ++k) {
          // 1.0 to 1.9 times the shut-off head: 48 m, in series 48 m and
          // 48 m at 90 % of the speed.
          const float shutoff = kind == 3 ? 48.0f * (1.0f + 0.81f) : 48.0f;
          const float lift = shutoff * (1.0f + 0.1f * static_cast<float>(k));
          const float tole = TOLERANCES[(kind + k) % 8];
          char name[96];
          std::snprintf(name, sizeof name, "dead_head_%s_lift%.1fm", kinds[kind], static_cast<double>(lift));
          nets.push_back({name + tolerance_name(tole),
                          [=] { corpus::build_dead_head(static_cast<corpus::DeadHead>(kind), lift, tole); }});
        }
      break;
    }
    case Family::VALVE_GRIDS:
      for (int i = 0; i < 60; ++i) {
        const unsigned seed = 2001u + static_cast<unsigned>(i);
        const float tole = TOLERANCES[i % 8];
        nets.push_back({"valve_grid_seed" + std::to_string(seed) + tolerance_name(tole),
                        [=] { corpus::build_valve_grid(seed, tole); }});
      }
      break;
    case Family::BOOSTER_LINES:
      for (int layout = 0; layout < BOOSTER_LAYOUTS; ++layout)
        for (float tole : LINE_TOLERANCES) {
          corpus::BoosterLine s = booster_line(layout);
          s.tole = tole;
          nets.push_back({"booster_line_layout" + std::to_string(layout) + "_" + std::to_string(s.boosters) +
                              "boosters" + tolerance_name(tole),
                          [=] { corpus::build_booster_line(s); }});
        }
      break;
    case Family::WIDE_FIXED_K:
      for (int i = 0; i < 200; ++i) {
        const unsigned seed = 9001u + static_cast<unsigned>(i);
        const float tole = TOLERANCES[i % 8];
        nets.push_back({"wide_fixed_k_seed" + std::to_string(seed) + tolerance_name(tole), [=] {
                          corpus::build_random_fixed_k(seed, true, corpus::WIDE_SIZES);
                          PERMISSABLE_ERROR.TOLE = tole;
                        }});
      }
      break;
    case Family::PUMP_SETS:
      for (int i = 0; i < 80; ++i) {
        const corpus::PumpSet s = pump_set(i);
        nets.push_back(
            {"pump_set_seed" + std::to_string(8000 + i) + (s.series ? "_series" : "_parallel") + tolerance_name(s.tole),
             [=] { corpus::build_pump_set(s); }});
      }
      break;
    case Family::CHECK_GRIDS:
      for (int i = 0; i < 60; ++i) {
        const unsigned seed = 3001u + static_cast<unsigned>(i);
        const float tole = TOLERANCES[i % 8];
        nets.push_back({"check_grid_seed" + std::to_string(seed) + tolerance_name(tole),
                        [=] { corpus::build_check_grid(seed, tole); }});
      }
      break;
    case Family::PROPORTIONAL: {
      const float weights[] = {0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f};
      const float bands[][2] = {{2.5f, 3.5f}, {3.0f, 4.0f}, {2.0f, 4.5f}, {3.5f, 4.5f}, {1.5f, 3.0f}};
      for (int w = 0; w < 6; ++w)
        for (int b = 0; b < 5; ++b) {
          const float tole = TOLERANCES[(w + b) % 8];
          char name[96];
          std::snprintf(name, sizeof name, "proportional_weight%g_band%g-%g", static_cast<double>(weights[w]),
                        static_cast<double>(bands[b][0]), static_cast<double>(bands[b][1]));
          nets.push_back({name + tolerance_name(tole), [=] {
                            corpus::build_pressure_controlled_loop(3, bands[b][0], bands[b][1], 0.05f, 1.0f,
                                                                   weights[w], 50.0f, tole);
                          }});
        }
      break;
    }
    case Family::INTEGRATORS: {
      // Bands beyond reach: above it the valve shuts to its lowest opening
      // (0.1, or 0: shut), below it the valve opens fully.
      struct Limit {
        const char* what;
        float lo, hi, olo;
      } limits[] = {{"shut_to_0.1", 6.0f, 7.0f, 0.1f}, {"shut_to_0", 6.0f, 7.0f, 0.0f}, {"open_to_1", 0.2f, 0.5f, 0.1f}};
      for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 10; ++k) {
          const float weight = 0.01f + 0.02f * static_cast<float>(k);
          const float tole = TOLERANCES[(l + k) % 8];
          const Limit lim = limits[l];
          char name[96];
          std::snprintf(name, sizeof name, "integrator_%s_weight%g", lim.what, static_cast<double>(weight));
          nets.push_back({name + tolerance_name(tole), [=] {
                            corpus::build_pressure_controlled_loop(2, lim.lo, lim.hi, lim.olo, 1.0f, weight, 20.0f,
                                                                   tole);
                          }});
        }
      break;
    }
  }
  return nets;
}

const char* family_name(Family f) {
  switch (f) {
    case Family::FIXED_K: return "fixed_k";
    case Family::STATIONS: return "stations";
    case Family::BOOSTERS: return "boosters";
    case Family::DEAD_HEAD: return "dead_head";
    case Family::VALVE_GRIDS: return "valve_grids";
    case Family::PROPORTIONAL: return "proportional";
    case Family::INTEGRATORS: return "integrators";
    case Family::BOOSTER_LINES:
      return "booster_lines";
    case Family::WIDE_FIXED_K:
      return "wide_fixed_k";
    case Family::PUMP_SETS:
      return "pump_sets";
    case Family::CHECK_GRIDS:
      return "check_grids";
  }
  return "";
}

// The networks that the build at 9a69992 ended solved (exit 0, within the
// bound of their exact solution) and bc8dd16 stopped at the solve limit:
// rows, each of which fails where a build stops it again. (Of the others
// that 9a69992 ended and bc8dd16 stops, valve_grid_seed2035_tole0.0001 was
// off its solution there, its tee laws' jump standing between two states;
// proportional_weight0.1_band3-4_tole1e-07 is a controller's, which the
// issue on controllers takes.)
bool solved_before(const std::string& name) {
  static const char* const SOLVED[] = {"fixed_k_seed1094_static_heads_tole1e-07",
                                       "fixed_k_seed1100_static_heads_tole1e-05"};
  return std::find(std::begin(SOLVED), std::end(SOLVED), name) != std::end(SOLVED);
}

// How many networks of each block end at exit 0, where not all of them do
// (block "family_first"): every other ends. Each that stops is judged above.
int exit_zero_expected(const std::string& block, int size) {
  static const struct {
    const char* block;
    int exit_zero;
  } FEWER[] = {{"valve_grids_20", 19}, {"proportional_0", 27}};
  for (const auto& f : FEWER)
    if (block == f.block) return f.exit_zero;
  return size;
}

// What one network's analysis gave.
struct Outcome {
  bool valid = false, converged = false;
  int iterations = 0;
};

// NET saved to FOLDER and analysed from its file in this process, as
// velmor-analyse analyses it; its results left in the tables.
Outcome analyse_network(const CorpusNetwork& net, const std::string& folder) {
  NEW_SYSTEM1();
  net.build();
  const std::string file = folder + "/" + net.name + ".vlm";
  FILE_TO_OPEN.STORE_FILE = file;
  EXPECT_EQ(SAVE_NETWORK(), 0) << net.name;
  Outcome o;
  o.converged = analyse_to_valid_results(file);
  o.valid = PFDAT.ICAL == 1;
  o.iterations = LAST_FLOW_ITERATIONS();
  // VELMOR_CORPUS_KEEP=1 leaves the saved networks in the test folder, to
  // compare what two builds make of them (scripts/compare_results.sh).
  if (std::getenv("VELMOR_CORPUS_KEEP") == nullptr) std::remove(file.c_str());
  return o;
}

struct Block {
  Family family;
  int first, count;
};

void PrintTo(const Block& b, std::ostream* os) { *os << family_name(b.family) << "_" << b.first; }

class ExactCorpus : public ::testing::TestWithParam<Block> {};

TEST_P(ExactCorpus, EveryExitZeroRunIsTheExactSolutionOfItsLaws) {
  const Block& block = GetParam();
  const std::vector<CorpusNetwork> nets = family_networks(block.family);
  const std::string folder = test_folder();
  int exit_zero = 0, off = 0, wrongly_stopped = 0;
  const bool controlled = block.family == Family::PROPORTIONAL || block.family == Family::INTEGRATORS;
  for (int i = block.first; i < std::min(block.first + block.count, static_cast<int>(nets.size())); ++i) {
    const CorpusNetwork& net = nets[static_cast<std::size_t>(i)];
    const Outcome o = analyse_network(net, folder);
    if (std::getenv("VELMOR_CORPUS_LIST") != nullptr)
      std::printf("%s: %s after %d iterations\n", net.name.c_str(),
                  o.converged ? "exit 0" : o.valid ? "stopped" : "not valid", o.iterations);
    if (!o.converged) {
      // Judged the other way: a run that stops at the solve limit, or is
      // refused, must not be stopping on its solution. Its stored state (the
      // flows alone where it is refused) within the bound of the exact
      // solution of its laws fails it, and so does a run that the build at
      // 9a69992 ended solved.
      if (solved_before(net.name)) {
        ++wrongly_stopped;
        ADD_FAILURE() << "STOPPED " << net.name << " after " << o.iterations
                      << " iterations, though the build at 9a69992 ended it solved";
        continue;
      }
      // A controller that stops is still moving its valves: the openings it
      // stores are no state of its own law (the issue on controllers).
      if (controlled) continue;
      if (!o.valid) PFDAT.ICAL = 1;  // the flows it was refused at, judged as they stand
      const ExactSolution x = exact_solution();
      if (!x.solved) continue;
      const ExactComparison c = compare_with_exact(x, PERMISSABLE_ERROR.TOLE);
      const bool within = o.valid ? c.holds() : c.flow_ratio <= 1.0;
      if (within) {
        ++wrongly_stopped;
        ADD_FAILURE() << "STOPPED " << net.name << " after " << o.iterations
                      << " iterations on a state within the bound of its exact solution: " << c.what();
      }
      continue;
    }
    ++exit_zero;
    const ExactSolution x = exact_solution();
    if (const ::testing::AssertionResult at = at_the_exact_solution(x, PERMISSABLE_ERROR.TOLE); !at) {
      ++off;
      ADD_FAILURE() << "OFF " << net.name << " after " << o.iterations << " iterations: " << at.message();
      continue;
    }
    if (controlled) {
      // Analysed again from the openings it stored. An integrator has
      // settled in its band or at a limit: another path, but the same
      // solution. A proportional controller ends where the flows stop
      // changing, not where it would settle, so it goes on from there: its
      // second run, where it ends, is the solution of the openings it stores.
      gui_test::close_boxes_quietly(true);
      ICALCULATE();
      gui_test::close_boxes_quietly(false);
      gui_test::reset();
      const bool integrator = block.family == Family::INTEGRATORS;
      if (PFDAT.ICAL != 1 || !LAST_FLOW_CONVERGED()) {
        if (!integrator) continue;
        ++off;
        ADD_FAILURE() << "OFF " << net.name << ": analysed again from its stored openings, it does not converge";
        continue;
      }
      const ::testing::AssertionResult again =
          integrator ? at_the_exact_solution(x, PERMISSABLE_ERROR.TOLE) : at_the_exact_solution(PERMISSABLE_ERROR.TOLE);
      if (!again) {
        ++off;
        ADD_FAILURE() << "OFF " << net.name << ": analysed again from its stored openings, " << again.message();
      }
    }
  }
  // A controlled network's fresh analysis starts from the openings its
  // controllers left, so it is judged above against its solution, not by bits.
  if (controlled) NEW_SYSTEM1();
  const int last = std::min(block.first + block.count, static_cast<int>(nets.size()));
  std::printf(
      "%s %d-%d: %d of %d exit 0, %d of them off the exact solution; %d stopped on their solution\n",
      family_name(block.family), block.first, last - 1, exit_zero, last - block.first, off, wrongly_stopped);
  std::string label = std::string(family_name(block.family)) + "_" + std::to_string(block.first);
  EXPECT_EQ(exit_zero, exit_zero_expected(label, last - block.first)) << "networks of " << label << " at exit 0";
}

std::vector<Block> blocks() {
  std::vector<Block> b;
  const struct {
    Family family;
    int networks, size;
  } families[] = {{Family::FIXED_K, 120, 10},    {Family::STATIONS, 200, 25},      {Family::BOOSTERS, 40, 20},
                  {Family::DEAD_HEAD, 40, 20},   {Family::VALVE_GRIDS, 60, 20},    {Family::PROPORTIONAL, 30, 30},
                  {Family::INTEGRATORS, 30, 30}, {Family::BOOSTER_LINES, 720, 80}, {Family::WIDE_FIXED_K, 200, 20},
                  {Family::PUMP_SETS, 80, 40},   {Family::CHECK_GRIDS, 60, 30}};
  for (const auto& f : families)
    for (int first = 0; first < f.networks; first += f.size) b.push_back({f.family, first, f.size});
  return b;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ExactCorpus, ::testing::ValuesIn(blocks()),
                         [](const ::testing::TestParamInfo<Block>& info) {
                           return std::string(family_name(info.param.family)) + "_from_" +
                                  std::to_string(info.param.first);
                         });

// Networks of the corpus that bc8dd16 got wrong, each with what it got: every
// one ends at exit 0 on its exact solution.
TEST(ExactCorpusRows, EachEndsOnItsExactSolution) {
  const struct {
    Family family;
    const char* name;
    const char* before;
  } rows[] = {
      {Family::BOOSTER_LINES, "booster_line_layout8_3boosters_tole0.001",
       "exit 0 with the third bypass shut at -0.026 kg/s, where it passes 2.31 kg/s"},
      {Family::BOOSTER_LINES, "booster_line_layout8_3boosters_tole0.0003", "the bypass shut at -0.008 kg/s"},
      {Family::BOOSTER_LINES, "booster_line_layout8_3boosters_tole0.0001", "the bypass shut at -0.0027 kg/s"},
      {Family::PUMP_SETS, "pump_set_seed8047_series_tole1e-09",
       "exit 0 with the leak past the idle pump's check valve 1.6 times its allowance off; here its damped step "
       "stands still and it takes the correction whole"},
      {Family::FIXED_K, "fixed_k_seed1094_static_heads_tole1e-07", "stopped at 500 solves (9a69992: solved)"},
      {Family::FIXED_K, "fixed_k_seed1100_static_heads_tole1e-05", "stopped at 500 solves (9a69992: solved)"},
      {Family::CHECK_GRIDS, "check_grid_seed3028_tole1e-05",
       "exit 0 with junction 11 at 3.8227 bar, 2.6 times its allowance off its exact 3.8222"},
  };
  const std::string folder = test_folder();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " (bc8dd16: " + row.before + ")");
    const std::vector<CorpusNetwork> nets = family_networks(row.family);
    const auto net = std::find_if(nets.begin(), nets.end(), [&](const CorpusNetwork& n) { return n.name == row.name; });
    ASSERT_NE(net, nets.end());
    const Outcome o = analyse_network(*net, folder);
    ASSERT_TRUE(o.converged) << "after " << o.iterations << " iterations";
    const ExactSolution x = exact_solution();
    ASSERT_TRUE(x.solved) << x.why;
    const ExactComparison c = compare_with_exact(x, PERMISSABLE_ERROR.TOLE);
    EXPECT_TRUE(c.holds()) << c.what();
  }
}

// The pump stations: how many end within 500 solves, and in how many
// iterations; printed for comparison between builds (a count, not a goal).
TEST(ExactCorpusSummary, PumpStationsEndingWithin500Solves) {
  const std::vector<CorpusNetwork> nets = family_networks(Family::STATIONS);
  const std::string folder = test_folder();
  std::vector<int> counts;
  int ended = 0, stopped = 0, refused = 0, solved_at_stop = 0;
  for (const CorpusNetwork& net : nets) {
    const Outcome o = analyse_network(net, folder);
    if (o.converged) {
      ++ended;
      counts.push_back(o.iterations);
    } else if (o.valid) {
      ++stopped;
      // Stopped at the limit with flows that are the solution all the same.
      if (at_the_exact_solution(PERMISSABLE_ERROR.TOLE)) ++solved_at_stop;
    } else {
      ++refused;
    }
  }
  std::sort(counts.begin(), counts.end());
  auto at = [&counts](double share) {
    return counts.empty() ? 0 : counts[static_cast<std::size_t>(share * static_cast<double>(counts.size() - 1))];
  };
  std::printf("pump stations: %d of %zu end within 500 solves, %d stop at the limit (%d of them solved there), "
              "%d not valid\n",
              ended, nets.size(), stopped, solved_at_stop, refused);
  std::printf("iterations of those that end: min %d, quartiles %d %d %d, max %d\n", at(0.0), at(0.25), at(0.5),
              at(0.75), at(1.0));
  EXPECT_EQ(ended + stopped + refused, static_cast<int>(nets.size()));
  EXPECT_GT(ended, 0);
}

}  // namespace
