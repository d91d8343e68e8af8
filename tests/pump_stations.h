// Pump stations drawn from a seed, for the suite's corpora.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "corpus_networks.h"

namespace corpus {

// A station drawn from SEED as station I of a corpus: 2 + I % 7 pumps in
// parallel behind mixed check valves (swing on a factor, tilting disc, globe
// valve with the check function); each pump slowed to 40 to 80 % of its
// speed one time in three; I % 3 of them (at most all but one) too weak to
// open their valves against the lift alone at full speed; a line bore that
// grows with the pumps. The flow tolerance and fluid are the layout's
// defaults.
inline StationLayout random_station(unsigned seed, int i) {
  std::mt19937 random(seed);
  auto uniform = [&random](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
  };
  StationLayout s;
  s.pumps = 2 + i % 7;
  const int shut = std::min(i % 3, s.pumps - 1);
  s.lift = shut > 0 ? uniform(15.0f, 25.0f) : uniform(0.0f, 25.0f);
  for (int p = 0; p < s.pumps; ++p) {
    s.h0[p] = uniform(30.0f, 50.0f);
    s.h150[p] = s.h0[p] - uniform(8.0f, 20.0f);
    s.kcv[p] = uniform(0.5f, 3.0f);
    s.check[p] = static_cast<CheckKind>(random() % 3);
    if (random() % 3 == 0) s.rpm[p] = 2900.0f * uniform(0.4f, 0.8f);
  }
  for (int p = 0; p < shut; ++p) {
    // Below the lift alone at its own speed.
    s.h0[s.pumps - 1 - p] = uniform(0.3f, 0.8f) * s.lift;
    s.h150[s.pumps - 1 - p] = 0.5f * s.h0[s.pumps - 1 - p];
    s.rpm[s.pumps - 1 - p] = 2900.0f;
  }
  s.kline = uniform(1.0f, 10.0f);
  s.kreturn = uniform(0.1f, 1.0f);
  s.line_dia = std::round(100.0f * std::sqrt(static_cast<float>(s.pumps)));
  return s;
}

}  // namespace corpus
