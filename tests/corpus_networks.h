// Generated networks for the analysis tests, built straight into the
// document tables: pump stations and boosters, random looped networks of
// fixed loss factors, pumps against lifts beyond their shut-off heads, grids
// with valves all but shut, and pressure controllers. Each is fixed by its
// parameters (a seed for the random ones), so a failing one can be built
// again by name.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace corpus {

inline float& el(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }
inline int& iel(int b, int k, int i) { return ELEMENTS.IEL_DATA(i, IGET_JPOS(b, k)); }

// Junctions 1..N in a row.
inline void junctions(int n) {
  for (int id = 1; id <= n; ++id) add_junction(id, 10.0f * id, 5.0f * (id % 2));
  JUNCTIONS.JUNC_REF = n + 1;
}

inline void reference(int junction, float bar) {
  const int n = ++PFDAT.NREFPR;
  PFDA3.IDRNOL(n) = junction;
  PFDA3.RNOINP(n) = bar;
}

// Every loss of every branch a factor K in velocity heads (EL_DATA(6)).
inline void factors_everywhere(float k = 0.0f) {
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
    for (int j = 1; j <= BRANCHES.NELEM(b); ++j) {
      iel(b, j, 1) = 2;
      el(b, j, 6) = k;
    }
}

// Pump P's curve: the parabola H0 - a Q^2 through H0 at no flow and H150 at
// 150 m3/h, at points 0, 50, 100 and 150 m3/h (the four-point interpolation
// gives it exactly), at DESIGN rpm.
inline void parabola_curve(int p, float h0, float h150, float design = 2900.0f) {
  for (int j = 1; j <= 4; ++j) {
    const float q = 50.0f * static_cast<float>(j - 1);
    PUMP_DATA.FLOW(j, p) = q;
    PUMP_DATA.HEAD(j, p) = h0 - (h0 - h150) * (q / 150.0f) * (q / 150.0f);
  }
  PUMP_DATA.PUMP_SPEED_STORE(p) = design;
}

// The check valve of a pump branch: a swing check valve on a factor, one on
// its built-in tilting disc, or a globe valve with the check function.
enum class CheckKind { SWING, TILTING, GLOBE };

// Pump stations: pumps from junction 1 to 2, each behind a check valve,
// into a line 2 -> 3 with a lift and a return 3 -> 1; or (BOOSTER) a pump
// 1 -> 2, a booster 2 -> 3 with a check-valve bypass beside it and the line
// 3 -> 4 -> 1. Curves are parabolas H0 - a Q^2 through their heads at 0 and
// 150 m3/h at 2900 rpm; every loss a factor in velocity heads of the 100 mm
// bore (the line and return LINE_DIA).
constexpr int MAX_STATION_PUMPS = 8;
struct StationLayout {
  int pumps = 2;
  bool booster = false;
  float h0[MAX_STATION_PUMPS] = {40, 40, 40, 40, 40, 40, 40, 40};
  float h150[MAX_STATION_PUMPS] = {25, 25, 25, 25, 25, 25, 25, 25};
  float rpm[MAX_STATION_PUMPS] = {2900, 2900, 2900, 2900, 2900, 2900, 2900, 2900};
  float kcv[MAX_STATION_PUMPS] = {1, 1, 1, 1, 1, 1, 1, 1};
  CheckKind check[MAX_STATION_PUMPS] = {};
  bool reversed_valve[MAX_STATION_PUMPS] = {};
  float kline = 3.0f, lift = 20.0f, kreturn = 0.5f;
  float line_dia = 100.0f;
  float kbypass = 2.0f;    // the booster's bypass check valve
  float shut_valve = 0.0f;  // an opening for a ball valve in the line; 0: none
  bool recirculation = false;  // a pump of curve 1 and a globe valve at 1e-5 from 2 back to 1
  bool heater = false;      // a heater of 100 kW in the line, 40 deg C held in the return
  bool glycol = false;      // 20 % ethylene glycol (the library's fluid 5) instead of water
  float tole = 1e-5f;
};

inline void build_station(const StationLayout& s) {
  junctions(s.booster ? 4 : 3);
  PUMP_DATA.NPUMP = s.pumps;
  for (int p = 1; p <= s.pumps; ++p) parabola_curve(p, s.h0[p - 1], s.h150[p - 1]);
  std::vector<int> pump_branches;
  auto pump_branch = [&](int from, int to, CheckKind kind) {
    const int valve = kind == CheckKind::GLOBE ? KIND_GLOBE_VALVE : KIND_CHECK_VALVE;
    pump_branches.push_back(add_branch(from, to, {KIND_CENTRIFUGAL_PUMP, valve}));
  };
  if (s.booster) {
    pump_branch(1, 2, s.check[0]);
    pump_branch(2, 3, s.check[1]);
    add_branch(2, 3, {KIND_CHECK_VALVE});
  } else {
    for (int p = 1; p <= s.pumps; ++p) pump_branch(1, 2, s.check[p - 1]);
  }
  const int from = s.booster ? 3 : 2, top = s.booster ? 4 : 3;
  const int line = s.heater ? add_branch(from, top, {KIND_GENERAL, KIND_HEATEX_HOT, KIND_BALL_VALVE}, s.line_dia)
                            : add_branch(from, top, {KIND_GENERAL, KIND_BALL_VALVE}, s.line_dia);
  const int back = s.heater ? add_branch(top, 1, {KIND_GENERAL, KIND_HEATEX_COLD}, s.line_dia)
                            : add_branch(top, 1, {KIND_GENERAL}, s.line_dia);
  const int recirculation = s.recirculation ? add_branch(2, 1, {KIND_CENTRIFUGAL_PUMP, KIND_GLOBE_VALVE}) : 0;
  water_at_20_degrees();
  if (s.glycol)
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b) BRANCHES.IFLUID_TYPE(b) = 5;
  factors_everywhere();
  for (std::size_t i = 0; i < pump_branches.size(); ++i) {
    const int b = pump_branches[i];
    iel(b, 1, 2) = static_cast<int>(i) + 1;
    el(b, 1, 11) = s.rpm[i];
    el(b, 2, 6) = s.kcv[i];
    switch (s.check[i]) {
      case CheckKind::SWING:
        break;
      case CheckKind::TILTING:
        iel(b, 2, 1) = 1 + 32;  // built-in, tilting disc
        break;
      case CheckKind::GLOBE:
        iel(b, 2, 1) = 2 + 512;  // K in velocity heads, the check function
        el(b, 2, 9) = 1.0f;
        break;
    }
    if (s.reversed_valve[i]) iel(b, 2, 3) = 1;
  }
  if (s.booster) el(3, 1, 6) = s.kbypass;
  el(line, 1, 6) = s.kline;
  el(line, 1, 1) = s.lift;
  const int valve = s.heater ? 3 : 2;
  iel(line, valve, 1) = 1;  // the ball valve on its built-in factor
  el(line, valve, 9) = s.shut_valve > 0.0f ? s.shut_valve : 1.0f;
  el(back, 1, 6) = s.kreturn;
  if (recirculation != 0) {
    iel(recirculation, 1, 2) = 1;
    iel(recirculation, 2, 1) = 1;  // the globe valve on its built-in law
    el(recirculation, 2, 9) = 1e-5f;
  }
  if (s.heater) {
    iel(line, 2, 1) = 2;
    el(line, 2, 6) = 0.5f;
    el(line, 2, 10) = 100.0f;  // kW
    iel(back, 2, 1) = 1025;    // reference, 40 deg C
    el(back, 2, 10) = 40.0f;
    el(back, 2, 6) = 0.5f;
  }
  reference(1, 1.0f);
  PERMISSABLE_ERROR.TOLE = s.tole;
}

// How many branches, fixed pressures and loops a random fixed-K network
// draws (each range inclusive; loops at most LOOPS less the fixed ones).
struct FixedKSizes {
  int branches_lo = 50, branches_hi = 300, fixed_lo = 2, fixed_hi = 12, loops = 100;
};
// Wider: 20 to 1000 branches, 1 to 20 fixed pressures, at most 150 loops.
constexpr FixedKSizes WIDE_SIZES{20, 1000, 1, 20, 150};

// Random looped networks of fixed loss factors: a spanning tree of junctions
// with chords, and 2 to 12 fixed pressures, each a branch from a datum
// junction (0 bar) with a static head rise; 50 to 300 branches of 50 to
// 300 mm with factors of 0.5 to 50 velocity heads (other SIZES as given).
// With STATIC_HEADS the junctions stand at heights of 0 to 40 m, which the
// branches between them carry as static heads.
inline void build_random_fixed_k(unsigned seed, bool static_heads = false, const FixedKSizes& sizes = {}) {
  std::mt19937 random(seed);
  auto uniform = [&random](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(random() >> 8) / static_cast<double>(1u << 24);
  };
  auto pick = [&random](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
  const int branches = pick(sizes.branches_lo, sizes.branches_hi);
  const int fixed = pick(sizes.fixed_lo, sizes.fixed_hi);
  const int chords = pick(1, std::min(sizes.loops - fixed, branches / 3));
  const int nodes = branches - chords - fixed + 1;  // with the datum
  // Junction 1 is the datum; 2..nodes the network.
  for (int id = 1; id <= nodes; ++id)
    add_junction(id, static_cast<float>(id % 40) * 10.0f, static_cast<float>(id / 40) * 10.0f);
  JUNCTIONS.JUNC_REF = nodes + 1;
  auto general = [&](int from, int to) {
    const int b = add_branch(from, to, {KIND_GENERAL}, static_cast<float>(uniform(50.0, 300.0)));
    iel(b, 1, 1) = 2;
    el(b, 1, 6) = static_cast<float>(uniform(0.5, 50.0));
    return b;
  };
  for (int id = 3; id <= nodes; ++id) general(pick(2, id - 1), id);
  for (int k = 0; k < chords; ++k) {
    const int a = pick(2, nodes);
    int b = pick(2, nodes - 1);
    if (b >= a) ++b;
    general(a, b);
  }
  for (int k = 0; k < fixed; ++k) {
    const int b = general(1, pick(2, nodes));
    el(b, 1, 1) = -static_cast<float>(uniform(5.0, 60.0));  // metres of rise
  }
  water_at_20_degrees();
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) ELEMENTS.IEL_DATA(1, IGET_JPOS(b, 1)) = 2;
  if (static_heads) {
    std::vector<float> height(nodes + 1, 0.0f);
    for (int id = 2; id <= nodes; ++id) height[id] = static_cast<float>(uniform(0.0, 40.0));
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
      if (BRANCHES.ISTART(b) != 1) el(b, 1, 1) = height[BRANCHES.IEND(b)] - height[BRANCHES.ISTART(b)];
  }
  reference(1, 0.0f);
}

// Pump A (48 m shut-off, h = 48 - q^2/1800 with q in m3/h, points at 0, 100,
// 200 and 280 m3/h, 1450 rpm) behind a swing check valve of K 0.5 against a
// lift of LIFT m; everything 150 mm, each loss a K in velocity heads.
// ALONE: pump 1 -> 2, the line 2 -> 1 (K 3) carrying the lift. BYPASS: the
// same with a bypass 1 -> 2 of K 20 beside the pump. LATTICE: the pump into
// a lattice 2 -> 3, 2 -> 4, 3 -> 5, 4 -> 5, bridge 3 -> 4 (K 2, 3, 4, 1.5,
// 5), the return 5 -> 1 (K 1) carrying the lift. SERIES: A, then A again at
// 1305 rpm and the check valve, the line 3 -> 1 (K 3).
enum class DeadHead { ALONE, BYPASS, LATTICE, SERIES };

inline void build_dead_head(DeadHead kind, float lift, float tole) {
  PUMP_DATA.NPUMP = 1;
  PUMP_DATA.PUMP_SPEED_STORE(1) = 1450.0f;
  const float points[] = {0, 100, 200, 280};
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 1) = points[j - 1];
    PUMP_DATA.HEAD(j, 1) = 48.0f - points[j - 1] * points[j - 1] / 1800.0f;
  }
  int lifted = 0;
  std::vector<std::pair<int, float>> factors;  // branch, K of its first loss
  switch (kind) {
    case DeadHead::ALONE:
    case DeadHead::BYPASS:
      junctions(2);
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}, 150.0f);
      lifted = add_branch(2, 1, {KIND_GENERAL}, 150.0f);
      factors.push_back({lifted, 3.0f});
      if (kind == DeadHead::BYPASS) factors.push_back({add_branch(1, 2, {KIND_GENERAL}, 150.0f), 20.0f});
      break;
    case DeadHead::LATTICE: {
      junctions(5);
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}, 150.0f);
      const int ends[][2] = {{2, 3}, {2, 4}, {3, 5}, {4, 5}, {3, 4}};
      const float k[] = {2.0f, 3.0f, 4.0f, 1.5f, 5.0f};
      for (int i = 0; i < 5; ++i) factors.push_back({add_branch(ends[i][0], ends[i][1], {KIND_GENERAL}, 150.0f), k[i]});
      lifted = add_branch(5, 1, {KIND_GENERAL}, 150.0f);
      factors.push_back({lifted, 1.0f});
      break;
    }
    case DeadHead::SERIES:
      junctions(3);
      add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP}, 150.0f);
      add_branch(2, 3, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}, 150.0f);
      lifted = add_branch(3, 1, {KIND_GENERAL}, 150.0f);
      factors.push_back({lifted, 3.0f});
      break;
  }
  water_at_20_degrees();
  factors_everywhere();
  const int series = kind == DeadHead::SERIES ? 2 : 1;
  for (int b = 1; b <= series; ++b) {
    iel(b, 1, 2) = 1;
    el(b, 1, 11) = b == 1 ? 1450.0f : 1305.0f;
  }
  el(series, 2, 6) = 0.5f;
  for (const auto& [b, k] : factors) el(b, 1, 6) = k;
  el(lifted, 1, 1) = lift;
  reference(1, 0.5f);
  PERMISSABLE_ERROR.TOLE = tole;
}

// Water everywhere, every loss a factor of 1, and the grid's supply branch a
// pump (its curve the parabola 40 m to 25 m at 150 m3/h, behind a factor of
// 0.5) or a static head rise of 20 to 60 m drawn from UNIFORM.
template <class Uniform>
void supply_grid(int supply, bool pumped, Uniform& uniform) {
  water_at_20_degrees();
  factors_everywhere(1.0f);
  if (pumped) {
    PUMP_DATA.NPUMP = 1;
    parabola_curve(1, 40.0f, 25.0f);
    iel(supply, 1, 2) = 1;
    el(supply, 1, 11) = 2900.0f;
    el(supply, 2, 6) = 0.5f;
  } else {
    el(supply, 1, 1) = -static_cast<float>(uniform(20.0, 60.0));
  }
}

// The frame of a grid network: 2 to 4 rows of 3 to 5 junctions from 3 on,
// junction 1 the datum (or the pump's suction), 2 the supply's end; the
// supply 1 -> 2 (a pump or a static head, 150 mm) and the feed from 2 to the
// grid's first corner. PICK draws the rows, the columns and whether it is
// pumped, in that order.
struct GridFrame {
  int rows = 0, columns = 0, nodes = 0, supply = 0, feed = 0;
  bool pumped = false;
  int at(int r, int c) const { return 3 + r * columns + c; }
};

template <typename Pick>
GridFrame grid_frame(Pick& pick) {
  GridFrame g;
  g.rows = pick(2, 4);
  g.columns = pick(3, 5);
  g.pumped = pick(0, 1) == 1;
  g.nodes = 2 + g.rows * g.columns;
  junctions(g.nodes);
  g.supply = g.pumped ? add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL}, 150.0f)
                      : add_branch(1, 2, {KIND_GENERAL}, 150.0f);
  g.feed = add_branch(2, g.at(0, 0), {KIND_GENERAL});
  return g;
}

// A grid of ROWS x COLUMNS junctions, 100 mm branches of K 1 to 10 between
// neighbours, fed at one corner and drained at the other through a supply
// from a datum junction (a head of 20 to 60 m as a static head, 150 mm, into
// a 100 mm branch through an abrupt reducer) or a pump (curve 1: 40 m
// shut-off, 25 m at 150 m3/h); 1 to 3 grid branches hold a ball or globe
// valve open 1e-3 to 1e-5; some branches at a junction of three are the side
// legs of tees there.
inline void build_valve_grid(unsigned seed, float tole) {
  std::mt19937 random(seed);
  auto uniform = [&random](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(random() >> 8) / static_cast<double>(1u << 24);
  };
  auto pick = [&random](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
  const GridFrame g = grid_frame(pick);
  const int rows = g.rows, columns = g.columns, nodes = g.nodes, supply = g.supply, feed = g.feed;
  const bool pumped = g.pumped;
  auto at = [&g](int r, int c) { return g.at(r, c); };
  std::vector<int> grid;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (c + 1 < columns) grid.push_back(add_branch(at(r, c), at(r, c + 1), {KIND_GENERAL, KIND_BALL_VALVE}));
      if (r + 1 < rows) grid.push_back(add_branch(at(r, c), at(r + 1, c), {KIND_GENERAL, KIND_GLOBE_VALVE}));
    }
  const int drain = add_branch(at(rows - 1, columns - 1), 1, {KIND_GENERAL});
  supply_grid(supply, pumped, uniform);
  BRANCHES.IENLARGE(feed) = 900;  // an abrupt change of bore at its start
  for (int b : grid) {
    el(b, 1, 6) = static_cast<float>(uniform(1.0, 10.0));
    // The valves wide open on their built-in laws, but for those below.
    iel(b, 2, 1) = 1;
    el(b, 2, 9) = 1.0f;
  }
  const int valves = pick(1, 3);
  for (int v = 0; v < valves; ++v) {
    const int b = grid[static_cast<std::size_t>(pick(0, static_cast<int>(grid.size()) - 1))];
    el(b, 2, 9) = static_cast<float>(std::pow(10.0, -uniform(3.0, 5.0)));
  }
  // Tees: at a junction of three branches the side leg takes the loss.
  std::vector<int> count(nodes + 1, 0);
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    ++count[BRANCHES.ISTART(b)];
    ++count[BRANCHES.IEND(b)];
  }
  for (int b : grid) {
    if (count[BRANCHES.ISTART(b)] == 3 && pick(0, 2) == 0) BRANCHES.ITEE_START(b) = 1;
    if (count[BRANCHES.IEND(b)] == 3 && pick(0, 2) == 0) BRANCHES.ITEE_END(b) = 1;
  }
  el(drain, 1, 6) = 1.0f;
  reference(1, pumped ? 1.0f : 0.0f);
  PERMISSABLE_ERROR.TOLE = tole;
}

// The pump loop (curve 1: 40 m shut-off, 25 m at 150 m3/h; pump and 10 m of
// pipe 1 -> 2, then 200 m of 100 mm pipe and a ball valve back to 1) with a second return
// 2 -> 1 of K KBYPASS, and a pressure controller on junction 2 driving the
// ball valve: TYPE 3 proportional over the band LO to HI bar (opening the
// valve as the pressure rises), TYPE 2 an integrator keeping junction 2
// within LO to HI; openings OLO to OHI, weight WEIGHT.
inline void build_pressure_controlled_loop(int type, float lo, float hi, float olo, float ohi, float weight,
                                           float kbypass, float tole) {
  junctions(2);
  // 10 m of pipe beside the pump, so that the first solve has a slope in
  // every mesh at the start flows (the second return starts without flow).
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE});
  const int controlled = add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE});
  const int bypass = add_branch(2, 1, {KIND_GENERAL});
  water_at_20_degrees();
  PUMP_DATA.NPUMP = 1;
  parabola_curve(1, 40.0f, 25.0f);
  iel(1, 1, 2) = 1;
  el(1, 2, 2) = 10.0f;
  el(controlled, 1, 2) = 200.0f;
  iel(controlled, 2, 1) = 1;
  el(controlled, 2, 9) = 0.5f * (olo + ohi);
  iel(controlled, 2, 5) = 2;  // driven by the controller of junction 2
  iel(bypass, 1, 1) = 2;
  el(bypass, 1, 6) = kbypass;
  reference(1, 1.0f);
  set_pressure_controller(
      {.signal = 2, .type = type, .low = lo, .high = hi, .out_low = olo, .out_high = ohi, .weight = weight});
  PERMISSABLE_ERROR.TOLE = tole;
}

// A booster line: a duty pump 1 -> 2 behind a swing check valve, then
// BOOSTERS (1 to 3) pumps in series, each behind its check valve with a
// bypass beside it that holds a swing check valve alone, the line from the
// last booster up a lift to the top junction and the return to 1. Every
// loss a factor in velocity heads of the 100 mm bore (the line and return
// LINE_DIA); pump P + 1 is booster P, curves the parabolas of build_station.
constexpr int MAX_BOOSTERS = 3;
struct BoosterLine {
  int boosters = 1;
  float h0[MAX_BOOSTERS + 1] = {40, 30, 30, 30}, h150[MAX_BOOSTERS + 1] = {25, 18, 18, 18};
  float rpm[MAX_BOOSTERS + 1] = {2900, 2900, 2900, 2900};
  float kcv[MAX_BOOSTERS + 1] = {1, 1, 1, 1};
  float kbypass[MAX_BOOSTERS] = {2, 2, 2};
  float lift = 20.0f, kline = 3.0f, kreturn = 0.5f, line_dia = 100.0f;
  bool bypass_first = false;  // each bypass listed before its booster
  float tole = 1e-5f;
};

inline void build_booster_line(const BoosterLine& s) {
  const int top = s.boosters + 3;
  junctions(top);
  PUMP_DATA.NPUMP = s.boosters + 1;
  for (int p = 1; p <= s.boosters + 1; ++p) parabola_curve(p, s.h0[p - 1], s.h150[p - 1]);
  std::vector<int> pumps, bypasses;
  pumps.push_back(add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}));
  for (int b = 1; b <= s.boosters; ++b) {
    if (s.bypass_first) bypasses.push_back(add_branch(b + 1, b + 2, {KIND_CHECK_VALVE}));
    pumps.push_back(add_branch(b + 1, b + 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}));
    if (!s.bypass_first) bypasses.push_back(add_branch(b + 1, b + 2, {KIND_CHECK_VALVE}));
  }
  const int line = add_branch(s.boosters + 2, top, {KIND_GENERAL}, s.line_dia);
  const int back = add_branch(top, 1, {KIND_GENERAL}, s.line_dia);
  water_at_20_degrees();
  factors_everywhere();
  for (std::size_t i = 0; i < pumps.size(); ++i) {
    iel(pumps[i], 1, 2) = static_cast<int>(i) + 1;
    el(pumps[i], 1, 11) = s.rpm[i];
    el(pumps[i], 2, 6) = s.kcv[i];
  }
  for (std::size_t i = 0; i < bypasses.size(); ++i) el(bypasses[i], 1, 6) = s.kbypass[i];
  el(line, 1, 6) = s.kline;
  el(line, 1, 1) = s.lift;
  el(back, 1, 6) = s.kreturn;
  reference(1, 1.0f);
  PERMISSABLE_ERROR.TOLE = s.tole;
}

// Two or three pumps from junction 1 to 2 in parallel, or two in series
// 1 -> 2 -> 3 with a bypass beside the second, into a line up a lift and the
// return to 1; one pump slowed, or too weak for the lift, idles or is driven
// backwards. A pump behind a check valve (swing, or a globe valve with the
// check function) is shut by it; one without brakes the flow back through it.
// Every loss a factor in velocity heads of the 100 mm bore.
struct PumpSet {
  bool series = false;
  int pumps = 2;
  float h0[3] = {40, 40, 40}, h150[3] = {25, 25, 25}, rpm[3] = {2900, 2900, 2900};
  int check[3] = {0, 0, 0};  // 0 none, 1 swing check valve, 2 globe valve with the check function
  float kcv[3] = {1, 1, 1};
  int bypass = 0;  // series: 0 a factor, 1 a swing check valve
  float kbypass = 2.0f, lift = 15.0f, kline = 3.0f, kreturn = 0.5f;
  float tole = 1e-5f;
};

inline void build_pump_set(const PumpSet& s) {
  const int n = s.series ? 2 : s.pumps;
  const int top = s.series ? 4 : 3;
  junctions(top);
  PUMP_DATA.NPUMP = n;
  for (int p = 1; p <= n; ++p) parabola_curve(p, s.h0[p - 1], s.h150[p - 1]);
  std::vector<int> pumps;
  for (int p = 0; p < n; ++p) {
    const int from = s.series ? p + 1 : 1, to = s.series ? p + 2 : 2;
    if (s.check[p] == 0)
      pumps.push_back(add_branch(from, to, {KIND_CENTRIFUGAL_PUMP, KIND_GENERAL}));
    else
      pumps.push_back(
          add_branch(from, to, {KIND_CENTRIFUGAL_PUMP, s.check[p] == 1 ? KIND_CHECK_VALVE : KIND_GLOBE_VALVE}));
  }
  const int bypass = s.series ? add_branch(2, 3, {s.bypass == 1 ? KIND_CHECK_VALVE : KIND_GENERAL}) : 0;
  const int line = add_branch(top - 1, top, {KIND_GENERAL});
  const int back = add_branch(top, 1, {KIND_GENERAL});
  water_at_20_degrees();
  factors_everywhere();
  for (int p = 0; p < n; ++p) {
    const int b = pumps[static_cast<std::size_t>(p)];
    iel(b, 1, 2) = p + 1;
    el(b, 1, 11) = s.rpm[p];
    el(b, 2, 6) = s.kcv[p];
    if (s.check[p] == 2) {
      iel(b, 2, 1) = 2 + 512;  // K in velocity heads, the check function
      el(b, 2, 9) = 1.0f;
    }
  }
  if (bypass != 0) el(bypass, 1, 6) = s.kbypass;
  el(line, 1, 6) = s.kline;
  el(line, 1, 1) = s.lift;
  el(back, 1, 6) = s.kreturn;
  reference(1, 1.0f);
  PERMISSABLE_ERROR.TOLE = s.tole;
}

// A grid of ROWS x COLUMNS junctions as build_valve_grid lays it out, fed at
// one corner by a static head or a pump and drained at the other, every
// grid branch a factor and a globe or angle valve with the check function,
// some facing against the grid's flow, some of them part shut; no tees.
inline void build_check_grid(unsigned seed, float tole) {
  std::mt19937 random(seed);
  auto uniform = [&random](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(random() >> 8) / static_cast<double>(1u << 24);
  };
  auto pick = [&random](int lo, int hi) {
    return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
  };
  const GridFrame g = grid_frame(pick);
  const int rows = g.rows, columns = g.columns, supply = g.supply;
  const bool pumped = g.pumped;
  auto at = [&g](int r, int c) { return g.at(r, c); };
  std::vector<int> grid;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int valve = pick(0, 1) == 1 ? KIND_ANGLE_VALVE : KIND_GLOBE_VALVE;
      if (c + 1 < columns) grid.push_back(add_branch(at(r, c), at(r, c + 1), {KIND_GENERAL, valve}));
      if (r + 1 < rows) grid.push_back(add_branch(at(r, c), at(r + 1, c), {KIND_GENERAL, valve}));
    }
  const int drain = add_branch(at(rows - 1, columns - 1), 1, {KIND_GENERAL});
  supply_grid(supply, pumped, uniform);
  for (int b : grid) {
    el(b, 1, 6) = static_cast<float>(uniform(1.0, 10.0));
    // On the built-in law (guided or plug disc) with the check function.
    iel(b, 2, 1) = 1 + 512 + (pick(0, 1) == 1 ? 8 : 0);
    el(b, 2, 9) = pick(0, 3) == 0 ? static_cast<float>(uniform(0.05, 0.5)) : 1.0f;
    if (pick(0, 3) == 0) iel(b, 2, 3) = 1;  // facing back
  }
  el(drain, 1, 6) = 1.0f;
  reference(1, pumped ? 1.0f : 0.0f);
  PERMISSABLE_ERROR.TOLE = tole;
}

}  // namespace corpus
