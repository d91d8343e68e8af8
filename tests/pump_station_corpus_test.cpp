// Pump stations of 2 to 8 pumps in parallel, each behind a check valve of a
// mixed kind, one in three slowed to 40 to 80 % of its speed, up to two too
// weak to open their valves against the lift, in water or in glycol, from
// fixed seeds, generated here: each that ends at exit 0 is the exact
// solution of its laws (the suite's judge), nearly every one ends within the
// solve limit, and none stops at the limit on its exact solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "corpus_networks.h"
#include "pump_stations.h"
#include "editor/editor.h"
#include "exact_solution.h"
#include "model/model.h"
#include "result_laws.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

const int STATIONS = 240;
const float STATION_TOLERANCES[] = {1e-4f, 1e-5f, 1e-6f};

// A station of corpus::random_station drawn from SEED as station I, at flow
// tolerance TOLE, in glycol or water.
corpus::StationLayout pump_station(unsigned seed, int i, float tole, bool glycol) {
  corpus::StationLayout s = corpus::random_station(seed, i);
  s.glycol = glycol;
  s.tole = tole;
  return s;
}

// Station I of the corpus: seed 7000 + I, glycol for every odd I, the flow
// tolerance 1e-4, 1e-5 or 1e-6 by turns.
corpus::StationLayout pump_station(int i) {
  return pump_station(static_cast<unsigned>(7000 + i), i, STATION_TOLERANCES[i % 3], i % 2 == 1);
}

// EPANET 2.3 (epanet-js 0.9.0) on every fifth station, 0, 5, ... 235: its
// trials to ACCURACY = TOLE, each pump from a reservoir at head 0 through a
// pipe of its check valve's factor (CV) to the header, the line and return
// pipes of their factors into a reservoir at the lift, the curves through
// their points at 0, 75 and 150 m3/h, the slowed pumps at their speed
// settings, negligible friction. Its line flows lie within 7 % of the
// program's (its check valves all on one factor, its curves on past 150
// m3/h).
const int EPANET_TRIALS[] = {6, 6, 7, 6, 7, 6, 6, 6, 6, 6, 7, 6, 6, 6, 5, 7, 6, 6, 6, 6, 7, 6, 6, 6,
                             5, 7, 6, 6, 6, 6, 6, 6, 6, 6, 7, 6, 5, 7, 6, 6, 7, 6, 4, 6, 6, 6, 6, 6};
const int EPANET_EVERY = 5;

struct StationOutcome {
  bool converged = false, valid = false, solved = false;
  int iterations = 0;
  std::string off;  // how far off its exact solution an exit-0 run is, or why it has none
};

StationOutcome analyse_station(const corpus::StationLayout& layout, int i, const std::string& folder) {
  NEW_SYSTEM1();
  corpus::build_station(layout);
  const std::string file = folder + "/station" + std::to_string(i) + ".vlm";
  FILE_TO_OPEN.STORE_FILE = file;
  EXPECT_EQ(SAVE_NETWORK(), 0);
  StationOutcome o;
  o.converged = analyse_to_valid_results(file);
  o.valid = PFDAT.ICAL == 1;
  o.iterations = LAST_FLOW_ITERATIONS();
  if (o.valid) {
    const ExactSolution x = exact_solution();
    const ExactComparison c = x.solved ? compare_with_exact(x, PERMISSABLE_ERROR.TOLE) : ExactComparison{};
    o.solved = x.solved && c.holds();
    if (!x.solved) o.off = "no exact solution near its results (" + x.why + ")";
    else if (!c.holds()) o.off = c.what();
  }
  if (std::getenv("VELMOR_CORPUS_KEEP") == nullptr) std::remove(file.c_str());
  return o;
}

TEST(PumpStationCorpus, NearlyEveryStationEndsOnItsExactSolution) {
  const std::string folder = test_folder();
  std::vector<int> counts, sample, trials(std::begin(EPANET_TRIALS), std::end(EPANET_TRIALS));
  int ended = 0, stopped = 0, refused = 0;
  for (int i = 0; i < STATIONS; ++i) {
    SCOPED_TRACE("station " + std::to_string(i));
    const StationOutcome o = analyse_station(pump_station(i), i, folder);
    if (i % EPANET_EVERY == 0) sample.push_back(o.iterations);
    if (std::getenv("VELMOR_CORPUS_LIST") != nullptr)
      std::printf("station %d: %s after %d iterations%s\n", i,
                  o.converged ? "exit 0" : o.valid ? "stopped" : "not valid", o.iterations,
                  o.valid && o.solved ? ", on its exact solution" : "");
    if (o.converged) {
      ++ended;
      counts.push_back(o.iterations);
      EXPECT_TRUE(o.solved) << "exit 0 off its exact solution: " << o.off;
    } else if (o.valid) {
      ++stopped;
      EXPECT_FALSE(o.solved) << "stopped at the limit on its exact solution";
    } else {
      ++refused;
    }
  }
  auto at = [](std::vector<int>& v, double share) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
  };
  std::printf("pump stations: %d of %d end within 500 solves, %d stop at the limit, "
              "%d not valid; iterations of those that end: min %d, quartiles %d %d %d, max %d\n",
              ended, STATIONS, stopped, refused, at(counts, 0.0), at(counts, 0.25), at(counts, 0.5),
              at(counts, 0.75), at(counts, 1.0));
  std::printf("every fifth station: iterations (500 where stopped) quartiles %d %d %d, EPANET's trials %d %d %d\n",
              at(sample, 0.25), at(sample, 0.5), at(sample, 0.75), at(trials, 0.25), at(trials, 0.5),
              at(trials, 0.75));
  EXPECT_EQ(sample.size(), trials.size());
  // bc8dd16: 204 ended, 36 stopped (7 of them off their exact solution).
  EXPECT_GE(ended, STATIONS * 95 / 100);
}

// Rows. A station whose check-valve switch came only at its 308th solve,
// past half the limit, and that stopped at the limit far off its solution
// (pumps near their curves' last points flipping between a fixed head and
// the line beyond, the reverse ramp crawling after): taken over at half the
// limit, it ends on its exact solution. One whose switch came at its 231st
// solve, after which the meshes closing on its shut valves' leaks crawled
// past the limit: they take their corrections whole. One of the suite's
// other corpus (seed 5083, 8 pumps, TOLE 1e-5) that stopped within the
// bound of its exact solution: it ends there.
TEST(PumpStationCorpus, StationsThatStoppedAtTheLimitEndOnTheirExactSolution) {
  const std::string folder = test_folder();
  const struct {
    corpus::StationLayout layout;
    int index, within;
  } rows[] = {{pump_station(34), 34, 300}, {pump_station(41), 41, 350},
              {pump_station(5083u, 83, 1e-5f, false), 83, 300}};
  for (const auto& row : rows) {
    SCOPED_TRACE("station " + std::to_string(row.index));
    const StationOutcome o = analyse_station(row.layout, row.index, folder);
    EXPECT_TRUE(o.converged);
    EXPECT_TRUE(o.solved) << o.off;
    EXPECT_LE(o.iterations, row.within);
  }
}

}  // namespace
