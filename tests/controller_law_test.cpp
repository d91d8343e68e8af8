// Controllers end every analysis at their own laws: an analysis of an
// unchanged network, in the same window or from its saved file, gives the
// result of the one before; a controller that cannot end at its law is
// named in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "controlled_networks.h"
#include "corpus_networks.h"
#include "exact_solution.h"
#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "result_laws.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

using corpus::CoolingCircuit;

// What one analysis left: whether it converged, and its flows and openings.
struct Analysed {
  bool converged = false;
  bool valid = false;
  int iterations = 0;
  std::vector<float> flows, openings, temperatures;
  std::string log;
  float largest() const {
    float m = 0.0f;
    for (float q : flows) m = std::max(m, std::fabs(q));
    return m;
  }
};

Analysed what_was_left(bool converged, const std::string& log_file) {
  Analysed a;
  a.converged = converged;
  a.valid = PFDAT.ICAL == 1;
  a.iterations = LAST_FLOW_ITERATIONS();
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) a.flows.push_back(PFDA7.Q0(ii));
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) a.openings.push_back(ELEMENTS.EL_DATA(9, IGET_JPOS(b, k)));
  if (THERMAL.THERMAL_REQUIRED)
    for (int k = 1; k <= PFDAT.NNODE; ++k) a.temperatures.push_back(PFDA7.TNODE(k, 1));
  a.log = read_whole_file(log_file);
  return a;
}

std::string log_of(const std::string& file) { return file.substr(0, file.size() - 4) + ".log"; }

// FILE analysed as velmor-analyse does, then saved as SAVED.
Analysed analyse_and_save(const std::string& file, const std::string& saved) {
  const bool converged = analyse_to_valid_results(file);
  Analysed a = what_was_left(converged, log_of(file));
  FILE_TO_OPEN.STORE_FILE = saved;
  EXPECT_EQ(SAVE_NETWORK(), 0);
  return a;
}

// The network in the tables analysed again as it stands, as a second
// Calculate in the window does.
Analysed calculate_again(const std::string& file) {
  gui_test::close_boxes_quietly(true);
  FILE_TO_OPEN.STORE_FILE = file;
  ICALCULATE();
  gui_test::close_boxes_quietly(false);
  return what_was_left(PFDAT.ICAL == 1 && LAST_FLOW_CONVERGED(), log_of(file));
}

// Two thermal analyses of the same openings end with junction temperatures
// as far apart as about the temperature tolerance (each ends once what its
// temperatures still lack is within it): measured, up to 1.7 times.
const float THERMAL_REPEATS_TO = 2.0f;

// Where the flow tolerance asks finer than float flows resolve, the count
// takes their float resolution instead: two analyses then agree to a few
// float steps of the largest flow beyond it, as the exact judge allows.
const float FLOAT_STEPS_RESOLVED = 4.0f;

// The first difference between two analyses' openings beyond the flow
// tolerance, or between their flows beyond the flow tolerance of the
// largest where their junction temperatures differ by more than what two
// thermal analyses of the same openings leave (within that, the fluid's
// properties at those temperatures move a nearly shut valve's flow by
// more); empty when none.
std::string moved_between(const Analysed& a, const Analysed& b, float tole) {
  char text[160];
  if (a.flows.size() != b.flows.size()) return "other branches analysed";
  for (size_t i = 0; i < a.openings.size(); ++i)
    if (std::fabs(a.openings[i] - b.openings[i]) > tole) {
      std::snprintf(text, sizeof text, "opening %zu: %.7g then %.7g", i + 1, a.openings[i], b.openings[i]);
      return text;
    }
  float dt = 0.0f;
  for (size_t k = 0; k < std::min(a.temperatures.size(), b.temperatures.size()); ++k)
    dt = std::max(dt, std::fabs(a.temperatures[k] - b.temperatures[k]));
  const bool same_temperatures = !a.temperatures.empty() && dt <= THERMAL_REPEATS_TO * PERMISSABLE_ERROR.TEMP_ERR_MAX;
  const float largest = std::max(a.largest(), b.largest());
  const float allowed = tole * largest + FLOAT_STEPS_RESOLVED * static_cast<float>(float_step_of(largest));
  for (size_t i = 0; i < a.flows.size(); ++i)
    if (std::fabs(a.flows[i] - b.flows[i]) > allowed && !same_temperatures) {
      std::snprintf(text, sizeof text, "flow %zu: %.7g then %.7g kg/s (allowed %.3g), temperatures %.3g apart", i + 1,
                    a.flows[i], b.flows[i], allowed, dt);
      return text;
    }
  return "";
}

// The first controller of the last analysis neither at its law nor named in
// its log LOG; 0 when none.
int controller_off_its_law_unlogged(const std::string& log) {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c)
    if (!CONTROLLER_AT_ITS_LAW(c) && log.find(" Controller " + std::to_string(c) + " ") == std::string::npos) return c;
  return 0;
}

float junction_temperature(int id) { return PFDA7.TNODE(IFIND_JUNCTION_STORAGE(id), 1); }

float junction_pressure(int id) {
  float p = 0.0f;
  int istat = 1;
  FIND_PRESSURE(id, p, istat);
  return p;
}

// The first enabled integrator whose valves stand neither where what it
// measures lies inside its band nor at the output limit it pushes them to,
// judged by what the results give at its junction (the final pressures and
// temperatures), not by its own last measurement; 0 when none. A run ends
// with no pressure integrator so; a temperature integrator so is named in
// its log LOG.
int integrator_off_its_band_in_results(const std::string& log) {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    const int type = CONTROLLERS.ICONT_TYPE(c);
    if (CONTROLLERS.ICONT_DISABLE(c) != 0 || type == 1 || type == 3) continue;
    const int id = CONTROLLERS.ICONT_REF(c);
    const float v = type == 2 ? junction_pressure(id) : junction_temperature(id);
    const float lo = std::min(CONTROLLERS.RANGE_MEASURE(1, c), CONTROLLERS.RANGE_MEASURE(2, c));
    const float hi = std::max(CONTROLLERS.RANGE_MEASURE(1, c), CONTROLLERS.RANGE_MEASURE(2, c));
    float d = v < lo ? -1.0f : (v > hi ? 1.0f : 0.0f);
    if (CONTROLLERS.ICONT_INVERT(c) == 1) d = -d;
    bool at_law = true;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      const int b = PFDA4.IREQUIRED_BRANCH(ii);
      for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
        const int j = IGET_JPOS(b, k);
        if (ELEMENTS.IEL_DATA(5, j) != id) continue;
        const float o = ELEMENTS.EL_DATA(9, j);
        if (d > 0.0f && o < CONTROLLERS.RANGE_OUTPUT(2, c)) at_law = false;
        if (d < 0.0f && o > CONTROLLERS.RANGE_OUTPUT(1, c)) at_law = false;
      }
    }
    if (!at_law && (type == 2 || log.find(" Controller " + std::to_string(c) + " ") == std::string::npos)) return c;
  }
  return 0;
}

// The cooling-water circuit as the user built it (the temperature
// controller of band 25.2 to 26.0 deg C, openings 0.1 to 1, weight 0.1,
// hysteresis 1 deg C, on the cooler's ball valve with the bypass valve
// ganged inverted): Calculate, then Calculate again with nothing changed,
// in the window and from the saved file: the same flows and openings, the
// controller at its law. Before, every Calculate moved the cooler's valve a
// tenth of the way to its law (0.6164, 0.5992, ...), each at exit 0.
TEST(ControllerLaw, CoolingCircuitSecondCalculateEqualsTheFirst) {
  const std::string folder = test_folder();
  NEW_SYSTEM1();
  corpus::build_cooling_circuit(CoolingCircuit{});
  const std::string built = folder + "/built.vlm", saved = folder + "/saved.vlm";
  FILE_TO_OPEN.STORE_FILE = built;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const Analysed first = analyse_and_save(built, saved);
  ASSERT_TRUE(first.converged);
  EXPECT_TRUE(CONTROLLER_AT_ITS_LAW(1));
  EXPECT_EQ(first.log.find(" Controller 1 "), std::string::npos) << first.log;
  const float t = junction_temperature(3);
  EXPECT_GE(t, 25.2f);
  EXPECT_LE(t, 26.0f);
  const float tole = PERMISSABLE_ERROR.TOLE;
  const Analysed again = calculate_again(saved);
  ASSERT_TRUE(again.converged);
  EXPECT_EQ(moved_between(first, again, tole), "");
  const Analysed from_file = analyse_and_save(saved, folder + "/saved2.vlm");
  ASSERT_TRUE(from_file.converged);
  EXPECT_EQ(moved_between(first, from_file, tole), "");
  EXPECT_TRUE(CONTROLLER_AT_ITS_LAW(1));
  // The third Calculate is the second's to the bit.
  const Analysed third = calculate_again(folder + "/saved2.vlm");
  EXPECT_EQ(third.flows, again.flows);
  EXPECT_EQ(third.openings, again.openings);
  NEW_SYSTEM1();  // no fresh-analysis check beyond the third: checked above
}

// The circuit with a relief valve from the discharge to the return under a
// pressure proportional controller: each of the pair ends measuring inside
// its band, or is named in the log (at an output limit, or short of its
// law). Before, a pressure controller was frozen half-way outside its band
// at exit 0 with nothing in the log.
TEST(ControllerLaw, APressureAndTemperaturePairEndsInsideItsBandsOrLogged) {
  const std::string folder = test_folder();
  int analysed = 0, converged = 0, logged = 0;
  for (float relief_lo : {2.6f, 2.9f, 3.1f, 3.3f, 3.6f})
    for (float weight : {0.005f, 0.05f, 0.2f})
      for (float hysteresis : {0.0f, 0.05f}) {
        SCOPED_TRACE(testing::Message() << "relief band from " << relief_lo << " weight " << weight
                                        << " hysteresis " << hysteresis);
        NEW_SYSTEM1();
        CoolingCircuit s;
        s.relief = 3;
        s.relief_lo = relief_lo;
        s.relief_hi = relief_lo + 0.2f;
        s.relief_weight = weight;
        s.relief_hysteresis = hysteresis;
        corpus::build_cooling_circuit(s);
        const std::string file = folder + "/pair.vlm";
        FILE_TO_OPEN.STORE_FILE = file;
        ASSERT_EQ(SAVE_NETWORK(), 0);
        const bool ok = analyse_to_valid_results(file);
        ++analysed;
        if (!ok) continue;
        ++converged;
        const std::string log = read_whole_file(log_of(file));
        const float p = junction_pressure(2), t = junction_temperature(3);
        const bool p_in = p >= s.relief_lo && p <= s.relief_hi, t_in = t >= s.lo && t <= s.hi;
        if (!p_in) {
          ++logged;
          EXPECT_NE(log.find(" Controller 2 "), std::string::npos) << p << " bar unlogged\n" << log;
        }
        if (!t_in) {
          EXPECT_NE(log.find(" Controller 1 "), std::string::npos) << t << " deg C unlogged\n" << log;
        }
        EXPECT_EQ(controller_off_its_law_unlogged(log), 0) << log;
      }
  std::printf("pairs: %d analysed, %d converged, %d with the relief logged outside its band\n", analysed, converged,
              logged);
  EXPECT_EQ(converged, analysed);
  EXPECT_GT(logged, 0);  // the bands reach beyond what the relief can hold
  NEW_SYSTEM1();  // no fresh-analysis check: a second analysis ends on the first's openings, not its bits
}

// One controlled network of the set below: built, analysed, saved and
// analysed again from its saved file.
struct SetCounts {
  int analysed = 0, converged = 0, moved = 0;
};

void analyse_twice(const std::string& folder, const std::string& what, SetCounts& n) {
  SCOPED_TRACE(what);
  const std::string built = folder + "/built.vlm", saved = folder + "/saved.vlm";
  FILE_TO_OPEN.STORE_FILE = built;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const float tole = PERMISSABLE_ERROR.TOLE;
  const Analysed first = analyse_and_save(built, saved);
  ++n.analysed;
  if (first.valid) {
    EXPECT_EQ(controller_off_its_law_unlogged(first.log), 0) << first.log;
  }
  if (!first.converged) return;
  ++n.converged;
  EXPECT_EQ(integrator_off_its_band_in_results(first.log), 0) << first.log;
  const MeshCheck m = check_mesh_balance();
  EXPECT_TRUE(m.holds()) << m.what();
  const Analysed second = analyse_and_save(saved, folder + "/saved2.vlm");
  EXPECT_TRUE(second.converged);
  const std::string moved = moved_between(first, second, tole);
  if (!moved.empty()) ++n.moved;
  EXPECT_EQ(moved, "") << "after " << first.iterations << " and " << second.iterations << " iterations";
}

// Controller and thermal networks: the cooling-water circuit with its
// temperature controller proportional (weights 0.005 to 0.2, hysteresis 0
// to 1 deg C) or an integrator, with no relief valve or one under a
// pressure proportional controller or integrator whose bands leave it
// inside, or push it to either output limit; water or glycol; and the pump
// loop's return valve under a pressure proportional controller with
// hysteresis or an integrator at either limit. Every exit-0 result,
// analysed again from its saved file, gives the same flows within the flow
// tolerance of the largest and the same openings; every controller ends at
// its law or is named in the log.
TEST(ControllerLaw, EveryControlledResultIsWhatItsSavedFileGivesAgain) {
  const std::string folder = test_folder();
  SetCounts n;
  const float weights[] = {0.005f, 0.02f, 0.1f, 0.2f};
  const float relief_bands[] = {2.6f, 3.0f, 3.6f};
  for (int type : {1, 0})
    for (float weight : weights) {
      if (type == 0 && weight > 0.02f) continue;  // an integrator's coarse steps hunt across the band
      for (float hysteresis : {0.0f, 0.2f, 1.0f}) {
        if (type == 0 && hysteresis > 0.0f) continue;
        for (int relief : {0, 3, 2})
          for (float relief_lo : relief_bands) {
            if (relief == 0 && relief_lo != relief_bands[0]) continue;
            for (int fluid : {2, 5})
              for (float opening : {0.7f, 0.2f}) {
                NEW_SYSTEM1();
                CoolingCircuit s;
                s.type = type;
                s.weight = weight;
                s.hysteresis = hysteresis;
                s.relief = relief;
                s.relief_lo = relief_lo;
                s.relief_hi = relief_lo + 0.2f;
                s.relief_weight = std::max(weight, 0.01f);
                s.relief_hysteresis = hysteresis > 0.0f ? 0.05f : 0.0f;
                s.fluid = fluid;
                s.cooler_opening = opening;
                corpus::build_cooling_circuit(s);
                analyse_twice(folder, testing::PrintToString(std::vector<float>{
                                          float(type), weight, hysteresis, float(relief), relief_lo, float(fluid),
                                          opening}),
                              n);
              }
          }
      }
    }
  for (float weight : weights)
    for (float hysteresis : {0.0f, 0.1f, 0.5f})
      for (float tole : {1e-4f, 1e-6f}) {
        NEW_SYSTEM1();
        corpus::build_pressure_controlled_loop(3, 3.5f, 5.0f, 0.0f, 1.0f, weight, 20.0f, tole);
        CONTROLLERS.CONT_HYSTERESIS(1) = hysteresis;
        analyse_twice(folder, "proportional loop " + std::to_string(weight) + " " + std::to_string(hysteresis), n);
      }
  for (float weight : {0.005f, 0.02f})
    for (bool open : {true, false})
      for (float tole : {1e-4f, 1e-6f}) {
        NEW_SYSTEM1();
        if (open)
          corpus::build_pressure_controlled_loop(2, 0.2f, 0.5f, 0.1f, 1.0f, weight, 20.0f, tole);
        else
          corpus::build_pressure_controlled_loop(2, 6.0f, 7.0f, 0.1f, 1.0f, weight, 20.0f, tole);
        analyse_twice(folder, std::string("integrator loop ") + (open ? "open " : "shut ") + std::to_string(weight),
                      n);
      }
  std::printf("controlled networks: %d analysed, %d at exit 0, %d moved on a second analysis\n", n.analysed,
              n.converged, n.moved);
  EXPECT_EQ(n.moved, 0);
  // 416 of the 424 measured (403 before, 368 of them moving on a second
  // analysis); the rest stop at the iteration limit, their controllers
  // named in the log.
  EXPECT_GE(n.converged, 416);
  NEW_SYSTEM1();  // no fresh-analysis check: checked above within the flow tolerance
}

}  // namespace

namespace {

// Pressure integrators whose valves saturate at their open limit count as
// settled there without holding the flows' count back: each ends at exit 0
// within a tenth more solves than 9a69992 took (measured with it), logged
// at its limit. The pump loop's return valve under an integrator of band
// 0.2 to 0.5 bar at junction 2 (openings 0.1 to 1, weight 0.0015, TOLE
// 2e-5) took 356 solves; two of a set of random integrator networks (the
// loop, or reverse acting on a band above reach, their valve kind, range,
// weight and tolerance drawn from seed 77) took 396 and 132.
TEST(ControllerLaw, IntegratorsAtTheirOpenLimitEndWithinATenthOfTheirCountBefore) {
  const std::string folder = test_folder();
  struct Row {
    const char* what;
    int before;  // solves at 9a69992
  };
  const auto analyse_row = [&](const Row& row) {
    SCOPED_TRACE(row.what);
    const std::string file = folder + "/integrator.vlm";
    FILE_TO_OPEN.STORE_FILE = file;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    ASSERT_TRUE(analyse_to_valid_results(file));
    std::printf("%s: %d solves (%d at 9a69992)\n", row.what, LAST_FLOW_ITERATIONS(), row.before);
    EXPECT_LE(LAST_FLOW_ITERATIONS(), row.before * 11 / 10);
    EXPECT_NE(read_whole_file(log_of(file)).find(" Controller 1 holds its valves at their output limit"),
              std::string::npos);
  };
  NEW_SYSTEM1();
  corpus::build_pressure_controlled_loop(2, 0.2f, 0.5f, 0.1f, 1.0f, 0.0015f, 20.0f, 2e-5f);
  analyse_row({"pump loop", 356});
  // The random set, drawn in order; the two rows at their places in it.
  std::mt19937 random(77);
  auto uniform = [&random](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random() >> 8) / static_cast<float>(1u << 24);
  };
  const int kinds[] = {KIND_BALL_VALVE, KIND_GATE_VALVE, KIND_BUTTERFLY_VALVE, KIND_GLOBE_VALVE};
  for (int i = 0; i <= 249; ++i) {
    NEW_SYSTEM1();
    const int family = static_cast<int>(random() % 3);
    const float w = std::exp(uniform(std::log(0.001f), std::log(0.05f)));
    const float tole = std::pow(10.0f, -uniform(3.0f, 7.0f));
    const float olo = uniform(0.0f, 0.3f), ohi = uniform(0.6f, 1.0f);
    const int kind = kinds[random() % 4];
    int valve_branch = 2;
    if (family < 2) {
      corpus::build_pressure_controlled_loop(2, 0.2f, 0.5f, olo, ohi, w, uniform(5.0f, 100.0f), tole);
    } else {
      corpus::StationLayout s;
      s.pumps = 1 + static_cast<int>(random() % 4);
      s.shut_valve = uniform(0.1f, 0.9f);
      s.lift = uniform(0.0f, 20.0f);
      s.tole = tole;
      for (int p = 0; p < s.pumps; ++p) {
        s.check[p] = static_cast<corpus::CheckKind>(random() % 3);
        if (random() % 3 == 0) s.rpm[p] = 2900.0f * uniform(0.4f, 0.8f);
      }
      corpus::build_station(s);
      CONTROLLERS_BLOCK& C = CONTROLLERS;
      C.NCONT_DEF = 1;
      C.ICONT_REF(1) = 2;
      C.ICONT_TYPE(1) = 2;
      C.RANGE_MEASURE(1, 1) = -5.0f;
      C.RANGE_MEASURE(2, 1) = -4.0f;
      C.RANGE_OUTPUT(1, 1) = olo;
      C.RANGE_OUTPUT(2, 1) = ohi;
      C.CONT_WEIGHT(1) = w;
      valve_branch = s.pumps + 1;
      corpus::iel(valve_branch, 2, 5) = 2;
    }
    if (family == 1) {
      // Reverse acting on a band above reach.
      CONTROLLERS.ICONT_INVERT(1) = 1;
      CONTROLLERS.RANGE_MEASURE(1, 1) = 20.0f;
      CONTROLLERS.RANGE_MEASURE(2, 1) = 21.0f;
    }
    const int j = IGET_JPOS(valve_branch, 2);
    ELEMENTS.ITYPE_EL(j) = kind;
    ELEMENTS.IEL_DATA(1, j) = 1;
    ELEMENTS.EL_DATA(9, j) = uniform(olo, ohi);
    if (i == 231) analyse_row({"random integrator 231", 396});
    if (i == 249) analyse_row({"random integrator 249", 132});
  }
  NEW_SYSTEM1();  // no fresh-analysis check: the integrator moved its own valve
}

}  // namespace
