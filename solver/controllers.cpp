// Controllers and linked valves inside the solution. A controller measures
// its signal junction (temperature in deg C or gauge pressure in bar) and
// steps the opening (0..1) of every analysed valve that names the junction;
// a valve link makes the partner valve follow, directly or inverted.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "solver/thermal_internal.h"

namespace {

enum class Rule { NONE, INITIAL, INTEGRATOR, PROPORTIONAL };

// Float steps of its opening, and of its measurement through its law, that
// a controller's valve may stand off its law's opening.
const float OPENING_STEPS = 4.0f;
const float MEASURE_STEPS = 8.0f;
// A valve this share of its output range or more outside its dead band, or
// an integrator measuring this share of its band's width or more outside
// it, with the flows nearly settled, moves before the flows have converged.
const float FAR_FROM_LAW = 0.25f;
// The share of its gap a proportional controller's first move takes, before
// it knows how what it measures follows its valves: most of the way, short
// of a full step, which overshoots where the valves move what it measures by
// more than its band.
const float FIRST_SHARE = 0.75f;
// A share of how far outside its band an integrator measures that what it
// measures may come back by, from one step to the next, while the flows
// still settle.
const float COMING_BACK = 0.01f;

// The last measurement of each controller in this analysis: a failed lookup
// keeps it. MEASURED(c) is 1 once controller c has measured in this
// analysis; until then it does not act.
Array<float, MAX_CONTROLLERS> LAST_MEASURED{"LAST_MEASURED"};
Array<int, MAX_CONTROLLERS> MEASURED{"MEASURED"};
// A pressure integrator whose valves all sat at an output limit at its last
// step, pushing further, while it measured outside its band: the limit it
// holds (SATURATED 1), else SATURATED 0. It cannot do more, so it does not
// hold the iteration back, and the log says so.
Array<int, MAX_CONTROLLERS> SATURATED{"SATURATED"};
Array<float, MAX_CONTROLLERS> SATURATED_AT{"SATURATED_AT"};

// A proportional controller within the flow iteration judges its valves
// where the iteration converges with them (START_MOVES_OUTSIDE_DEAD_BANDS),
// or before that where they lie far from its law with the flows nearly
// settled, and moves them straight to where its law meets them, found from
// what it measured at its moves (the openings where its law asked more,
// MORE_AT with gap MORE_GAP, the law's opening less the valve's, and less,
// LESS_AT and LESS_GAP; SIDES bit 1 and 2 set where known, LAST_SIDE the
// side of the latest, LAST_AT and LAST_GAP its opening and gap). ACTED(c)
// is 1 once it has moved in this analysis; SETTLING(c) while it has moved
// them and not measured since.
Array<int, MAX_CONTROLLERS> ACTED{"ACTED"};
Array<int, MAX_CONTROLLERS> SETTLING{"SETTLING"};
Array<int, MAX_CONTROLLERS> SIDES{"SIDES"};
Array<int, MAX_CONTROLLERS> LAST_SIDE{"LAST_SIDE"};
Array<float, MAX_CONTROLLERS> MORE_AT{"MORE_AT"};
Array<float, MAX_CONTROLLERS> MORE_GAP{"MORE_GAP"};
Array<float, MAX_CONTROLLERS> LESS_AT{"LESS_AT"};
Array<float, MAX_CONTROLLERS> LESS_GAP{"LESS_GAP"};
Array<float, MAX_CONTROLLERS> LAST_AT{"LAST_AT"};
Array<float, MAX_CONTROLLERS> LAST_GAP{"LAST_GAP"};
// An integrator within the flow iteration holds its first step until the
// iteration converges with its valves where they stand (RELEASED(c) 1 from
// there), unless it measures far outside its band.
Array<int, MAX_CONTROLLERS> RELEASED{"RELEASED"};
// The opening each element slot stored before the analysis's start step
// moved it into its controller's working range, and for each controller
// whether that step moved one of its valves (START_MOVED 1): the start
// opening is where the first flows are found, not where the controller
// left its valves.
Array<float, MAX_ELEMENTS> STORED_OPENING{"STORED_OPENING"};
Array<int, MAX_CONTROLLERS> START_MOVED{"START_MOVED"};
// What it measured at its step before (STEPPED 1 once it has stepped).
Array<int, MAX_CONTROLLERS> STEPPED{"STEPPED"};
Array<float, MAX_CONTROLLERS> STEPPED_AT{"STEPPED_AT"};
// not reset: set by every run of the flow iteration, and off outside it
bool IN_ITERATION = false;

Rule rule_of(int c, bool initial, int imode) {
  if (initial) return Rule::INITIAL;
  const int type = CONTROLLERS.ICONT_TYPE(c);
  if ((type == 0 && imode == 1) || (type == 2 && imode == 2)) return Rule::INTEGRATOR;
  if ((type == 1 && imode == 1) || (type == 3 && imode == 2)) return Rule::PROPORTIONAL;
  return Rule::NONE;
}

// Controller c's measurement into V; false when its junction has given none
// in this analysis.
bool measure(int c, float& V) {
  const int id = CONTROLLERS.ICONT_REF(c);
  float v = LAST_MEASURED(c);
  bool now = false;
  if (CONTROLLERS.ICONT_TYPE(c) >= 2) {
    int istat = 1;
    FIND_PRESSURE(id, v, istat);
    now = istat == 0;
  } else {
    // As for a pressure: a junction the analysis does not reach has no
    // temperature to act on (its stored one is only a start value).
    const int s = IFIND_JUNCTION_STORAGE(id);
    now = s > 0 && IS_ANALYSED_JUNCTION(id);
    if (now) v = PFDA7.TNODE(s, 1);
  }
  if (now) {
    LAST_MEASURED(c) = v;
    MEASURED(c) = 1;
  }
  V = LAST_MEASURED(c);
  return MEASURED(c) == 1;
}

// The proportional controller's target opening at measurement v.
float proportional_target(int c, float v) {
  const float lo = CONTROLLERS.RANGE_MEASURE(1, c);
  const float hi = CONTROLLERS.RANGE_MEASURE(2, c);
  const float olo = CONTROLLERS.RANGE_OUTPUT(1, c);
  const float ohi = CONTROLLERS.RANGE_OUTPUT(2, c);
  const float x = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  const float dx = std::max(hi - lo, 0.001f);
  const float dy = ohi - olo;
  const float e = 0.05f * (hi - lo);
  const float x1 = lo + e;
  const float x2 = hi - e;
  auto clamp_out = [&](float t) { return std::max(olo, std::min(t, ohi)); };
  float t;
  if (v <= lo) {
    t = olo;
  } else if (v >= hi) {
    t = ohi;
  } else if (x >= x1 && x <= x2) {
    // 2.5 % of the output range at x1 rising to 97.5 % at x2.
    t = clamp_out(olo + dy / 40.0f + (x - lo - e) * (dy / dx) * 19.0f / 18.0f);
  } else if (x > x2) {
    t = clamp_out(olo + 0.975f * dy + (x - x2) * dy / dx);
  } else {
    t = clamp_out(olo + 0.025f * dy - (x1 - x) * dy / dx);
  }
  // Reverse acting: mirrored within the output range (1 - t for 0..1), so
  // it stays in the range and moves across all of it.
  if (CONTROLLERS.ICONT_INVERT(c) == 1) t = (olo + ohi) - t;
  return t;
}

float float_step_of(float x) {
  x = std::fabs(x);
  return std::nextafter(x, std::numeric_limits<float>::infinity()) - x;
}

// What controller c's measurement V is known to: a pressure to the flow
// tolerance of itself, a temperature to what the energy balance settles it
// to (a share of its absolute temperature) or the temperature tolerance
// where that is coarser, and either to a few float steps.
float measurement_known_to(int c, float v) {
  const float known =
      CONTROLLERS.ICONT_TYPE(c) >= 2
          ? PERMISSABLE_ERROR.TOLE * std::fabs(v)
          : std::max(PERMISSABLE_ERROR.TEMP_ERR_MAX, TEMPERATURE_SETTLED * std::fabs(v + 273.15f));
  return std::max(known, MEASURE_STEPS * float_step_of(v));
}

// How near its law's opening T a proportional controller's valve at
// opening O stands when it is at its law at measurement V: the flow
// tolerance of its output range, or where that is coarser, what its
// measurement is known to carried through the law's slope, or a few float
// steps of the opening.
float law_tolerance(int c, float v, float o, float t) {
  const float span = std::fabs(CONTROLLERS.RANGE_OUTPUT(2, c) - CONTROLLERS.RANGE_OUTPUT(1, c));
  const float band = std::max(std::fabs(CONTROLLERS.RANGE_MEASURE(2, c) - CONTROLLERS.RANGE_MEASURE(1, c)), 0.001f);
  const float slope = span / band * 19.0f / 18.0f;
  return std::max({PERMISSABLE_ERROR.TOLE * span, slope * measurement_known_to(c, v),
                   OPENING_STEPS * float_step_of(std::max(std::fabs(o), std::fabs(t)))});
}

// How far opening O lies outside what controller c's law gives over the
// measurements within half its hysteresis of V (its dead band), 0 within.
float dead_band_gap(int c, float v, float o) {
  const float half = std::fabs(CONTROLLERS.CONT_HYSTERESIS(c)) / 2.0f;
  const float a = proportional_target(c, v - half), b = proportional_target(c, v + half);
  return std::max({std::min(a, b) - o, o - std::max(a, b), 0.0f});
}

// Whether opening O lies within controller c's dead band at V, or as near
// it as MARGIN times its law's tolerance.
bool within_dead_band(int c, float v, float o, float margin) {
  return dead_band_gap(c, v, o) <= margin * law_tolerance(c, v, o, proportional_target(c, v));
}

// Every element slot of an analysed branch that controller c drives, in
// list order.
template <typename Visit>
void for_each_driven_slot(int c, Visit visit) {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      if (ELEMENTS.IEL_DATA(5, j) == CONTROLLERS.ICONT_REF(c)) visit(j);
    }
  }
}

// The opening of the first valve controller c drives (0 when none).
float first_opening(int c) {
  float o = 0.0f;
  bool found = false;
  for_each_driven_slot(c, [&](int j) {
    if (!found) o = ELEMENTS.EL_DATA(9, j);
    found = true;
  });
  return o;
}

// Within the flow iteration, a proportional controller that has not acted in
// this analysis yet judges what it measures only once that has settled
// since its step before: the first measurements of a run, before the flows
// and temperatures have settled, would move a valve that the run before
// left where it belongs. A step outside the iteration takes what it
// measures.
bool measured_settled(int c, float v) {
  if (!IN_ITERATION) return true;
  return STEPPED(c) == 1 && std::fabs(v - STEPPED_AT(c)) <= measurement_known_to(c, v);
}

// Whether the flows, and for a temperature controller the temperatures,
// have nearly settled: the damped changes of the mesh flows within the
// gate of the pressure pass, the thermal pass's change within its
// tolerance.
bool flows_settled(int c) {
  if (!(FLOW_TOLERANCE.TOLMAX < 100.0f * PERMISSABLE_ERROR.TOLE)) return false;
  return CONTROLLERS.ICONT_TYPE(c) >= 2 || TEMP_ERROR.TEMP_ERR <= PERMISSABLE_ERROR.TEMP_ERR_MAX;
}

// Whether every valve controller c drives lies within its law's dead band
// at measurement V, as a run that has moved it ends (MARGIN 1) or as one
// that has not yet judges it (MARGIN 2): a valve that a run left at its law
// is left there by the next, whose measurement is known no better than the
// last one's.
const float ENDING_MARGIN = 1.0f, STARTING_MARGIN = 2.0f;
bool all_within_dead_band(int c, float v, float margin) {
  bool within = true;
  for_each_driven_slot(c, [&](int j) { within = within && within_dead_band(c, v, ELEMENTS.EL_DATA(9, j), margin); });
  return within;
}

// Whether a valve controller c drives lies FAR_FROM_LAW of its output range
// or more outside its dead band at measurement V.
bool far_from_law(int c, float v) {
  const float far = FAR_FROM_LAW * std::fabs(CONTROLLERS.RANGE_OUTPUT(2, c) - CONTROLLERS.RANGE_OUTPUT(1, c));
  bool is_far = false;
  for_each_driven_slot(c, [&](int j) { is_far = is_far || dead_band_gap(c, v, ELEMENTS.EL_DATA(9, j)) >= far; });
  return is_far;
}

// Whether measurement V lies FAR_FROM_LAW of its band's width or more
// outside controller c's band.
bool far_outside_band(int c, float v) {
  const float lo = std::min(CONTROLLERS.RANGE_MEASURE(1, c), CONTROLLERS.RANGE_MEASURE(2, c));
  const float hi = std::max(CONTROLLERS.RANGE_MEASURE(1, c), CONTROLLERS.RANGE_MEASURE(2, c));
  const float far = FAR_FROM_LAW * (hi - lo);
  return v <= lo - far || v >= hi + far;
}

// Whether integrator c's measurement V, outside its band, has come back
// towards it since its step before by more than COMING_BACK of how far out
// it lies, or more than it is known to (or it has no step before): the
// flows are still bringing it in.
bool measured_coming_back(int c, float v) {
  if (STEPPED(c) == 0) return true;
  const float lo = std::min(CONTROLLERS.RANGE_MEASURE(1, c), CONTROLLERS.RANGE_MEASURE(2, c));
  const float hi = std::max(CONTROLLERS.RANGE_MEASURE(1, c), CONTROLLERS.RANGE_MEASURE(2, c));
  const float known = std::max(measurement_known_to(c, v), COMING_BACK * (v < lo ? lo - v : v - hi));
  return v < lo ? v - STEPPED_AT(c) > known : STEPPED_AT(c) - v > known;
}

// Whether integrator c holds its first step of this analysis at measurement
// V: within the flow iteration, until the run converges with its valves
// where they stand (an analysis of a network whose integrators measure
// inside their bands leaves them there), unless, with the flows nearly
// settled and what it measures no longer coming back, it lies far outside
// its band.
bool integrator_waits(int c, float v) {
  if (!IN_ITERATION || ACTED(c) == 1 || RELEASED(c) == 1) return false;
  return !(flows_settled(c) && !measured_coming_back(c, v) && far_outside_band(c, v));
}

// Whether proportional controller c relaxes its valves by its weight at
// measurement V, as its hysteresis lets it: outside the flow iteration.
// Within it, its valves move only straight towards its law: at each
// convergence of the flows (START_MOVES_OUTSIDE_DEAD_BANDS), and before
// that where, with the flows and what it measures nearly settled, a valve
// lies far from its law (moves_far_valves).
bool proportional_moves(int c, float v) {
  if (IN_ITERATION) return false;
  return std::fabs(CONTROLLERS.CONT_LAST_TEMP(c) - v) >= CONTROLLERS.CONT_HYSTERESIS(c) / 2.0f;
}

// The share of the gap GAP (its law's opening less the opening O of its
// first valve, where the flows have settled) by which controller c moves
// its valves. Once it has stood on both sides of its law: where the latest
// openings on either side meet it on the line through them (the side met
// twice running has its gap halved, so that a curved law does not hold one
// end for ever). Before that: where the line through its last two openings
// meets it, or with one opening known FIRST_SHARE of its gap.
float share_to_law(int c, float o, float gap) {
  const int side = gap > 0.0f ? 1 : 2;
  const bool had_last = LAST_SIDE(c) != 0;
  const float last_at = LAST_AT(c), last_gap = LAST_GAP(c);
  LAST_AT(c) = o;
  LAST_GAP(c) = gap;
  if (side == LAST_SIDE(c)) {
    if (side == 1) LESS_GAP(c) *= 0.5f;
    else MORE_GAP(c) *= 0.5f;
  }
  if (side == 1) {
    MORE_AT(c) = o;
    MORE_GAP(c) = gap;
  } else {
    LESS_AT(c) = o;
    LESS_GAP(c) = gap;
  }
  LAST_SIDE(c) = side;
  SIDES(c) |= side;
  if (SIDES(c) == 3 && MORE_AT(c) != LESS_AT(c) && LESS_GAP(c) != MORE_GAP(c)) {
    const float x = MORE_AT(c) - MORE_GAP(c) * (LESS_AT(c) - MORE_AT(c)) / (LESS_GAP(c) - MORE_GAP(c));
    const float share = (x - o) / gap;
    if (share > 0.0f) return std::min(share, 1.0f);
    SIDES(c) = side;  // the two no longer lie either way of its law
  }
  if (had_last && last_at != o && last_gap != gap) {
    const float x = o - gap * (o - last_at) / (gap - last_gap);
    const float share = (x - o) / gap;
    if (share > 0.0f) return std::min(share, 1.0f);
  }
  return FIRST_SHARE;
}

bool proportional(int c) { return CONTROLLERS.ICONT_TYPE(c) == 1 || CONTROLLERS.ICONT_TYPE(c) == 3; }

bool measured_outside_band(int c) {
  const float v = LAST_MEASURED(c);
  const float lo = CONTROLLERS.RANGE_MEASURE(1, c), hi = CONTROLLERS.RANGE_MEASURE(2, c);
  return v < std::min(lo, hi) || v > std::max(lo, hi);
}

// Whether the first valve of proportional controller c stands at the
// opening its law asks at what it measured last.
bool on_its_law_opening(int c) {
  const float v = LAST_MEASURED(c), t = proportional_target(c, v), o = first_opening(c);
  return std::fabs(o - t) <= law_tolerance(c, v, o, t);
}

// Whether proportional controller c rests at its law at what it measured
// last: every valve within its dead band (within MARGIN times its law's
// tolerance), and, measuring outside its band, at the output limit its law
// asks there (its hysteresis holds it only within its band).
bool rests_at_its_law(int c, float margin) {
  return all_within_dead_band(c, LAST_MEASURED(c), margin) && (!measured_outside_band(c) || on_its_law_opening(c));
}

bool proportional_at_its_law(int c) { return SETTLING(c) == 0 && rests_at_its_law(c, STARTING_MARGIN); }

// Whether integrator c measured inside its band last, or pushes every
// valve it drives against an output limit.
bool integrator_at_its_law(int c) {
  const float v = LAST_MEASURED(c);
  const float lo = CONTROLLERS.RANGE_MEASURE(1, c), hi = CONTROLLERS.RANGE_MEASURE(2, c);
  float d = v < lo ? -1.0f : (v > hi ? 1.0f : 0.0f);
  if (d == 0.0f) return true;
  if (CONTROLLERS.ICONT_INVERT(c) == 1) d = -d;
  bool pushed = true;
  for_each_driven_slot(c, [&](int j) {
    const float o = ELEMENTS.EL_DATA(9, j);
    pushed = pushed && (d > 0.0f ? o >= CONTROLLERS.RANGE_OUTPUT(2, c) : o <= CONTROLLERS.RANGE_OUTPUT(1, c));
  });
  return pushed;
}

void refresh_monitor(int c, float v, float o) {
  const float lo = CONTROLLERS.RANGE_MEASURE(1, c);
  const float hi = CONTROLLERS.RANGE_MEASURE(2, c);
  for (int m = 1; m <= std::min(MONITOR_DATA.IDONE, MAX_MONITOR_ROWS); ++m) {
    if (MONITOR_DATA.ID_MON(m) != c) continue;
    MONITOR_DATA.VALUE_IN(m) = v;
    MONITOR_DATA.VALUE_OUT(m) = o;
    if (v > hi) {
      MONITOR_DATA.MONITOR_COLOUR(m) = gui::RGB(255, 0, 0);
    } else if (v < lo) {
      MONITOR_DATA.MONITOR_COLOUR(m) = gui::RGB(0, 0, 255);
    } else {
      MONITOR_DATA.MONITOR_COLOUR(m) = gui::RGB(0, 255, 0);
    }
    MONITOR_TEXT.VALUE_IN_TEXT(m) = FORMAT("(F8.2)", {static_cast<double>(v)});
    MONITOR_TEXT.VALUE_OUT_TEXT(m) = FORMAT("(F8.4)", {static_cast<double>(o)});
    gui::window_update(MONITOR_TEXT.VALUE_IN_TEXT(m));
    gui::window_update(MONITOR_TEXT.VALUE_OUT_TEXT(m));
    gui::window_update(MONITOR_DATA.MONITOR_COLOUR(m));
  }
}

// Proportional controller c, at measurement V where the flows converged,
// moves every valve it drives by the share of its gap to its law's opening
// that share_to_law gives (where that share is too small to move the first
// valve, to its law's opening); false where no valve moves.
bool move_to_law(int c, float v) {
  const float olo = CONTROLLERS.RANGE_OUTPUT(1, c), ohi = CONTROLLERS.RANGE_OUTPUT(2, c);
  const float t = proportional_target(c, v), o1 = first_opening(c);
  const float share = share_to_law(c, o1, t - o1);
  bool moved = false;
  FORGET_BRANCH_LAWS();
  for_each_driven_slot(c, [&](int j) {
    float& o = ELEMENTS.EL_DATA(9, j);
    float to = share >= 1.0f ? t : share * t + (1.0f - share) * o;
    if (to == o) to = t;
    to = std::max(olo, std::min(to, ohi));
    moved = moved || to != o;
    o = to;
    refresh_monitor(c, v, o);
    UPDATE_LINK_SINGLE(j);
  });
  if (!moved) return false;
  const float lo = CONTROLLERS.RANGE_MEASURE(1, c), hi = CONTROLLERS.RANGE_MEASURE(2, c);
  CONTROLLERS.CONT_LAST_TEMP(c) = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  ACTED(c) = 1;
  SETTLING(c) = 1;
  return true;
}

// Every valve integrator c drives back at the opening it stored before the
// analysis's start step, its linked partners following.
void restore_stored_openings(int c) {
  FORGET_BRANCH_LAWS();
  for_each_driven_slot(c, [](int j) {
    ELEMENTS.EL_DATA(9, j) = STORED_OPENING(j);
    UPDATE_LINK_SINGLE(j);
  });
}

}  // namespace

void FORGET_CONTROLLER_MEASUREMENTS() {
  LAST_MEASURED.fill(0.0f);
  MEASURED.fill(0);
  SATURATED.fill(0);
  SATURATED_AT.fill(0.0f);
  ACTED.fill(0);
  SETTLING.fill(0);
  SIDES.fill(0);
  LAST_SIDE.fill(0);
  MORE_AT.fill(0.0f);
  MORE_GAP.fill(0.0f);
  LESS_AT.fill(0.0f);
  LESS_GAP.fill(0.0f);
  LAST_AT.fill(0.0f);
  LAST_GAP.fill(0.0f);
  RELEASED.fill(0);
  STORED_OPENING.fill(0.0f);
  START_MOVED.fill(0);
  STEPPED.fill(0);
  STEPPED_AT.fill(0.0f);
}

bool CONTROLLER_AT_ITS_LAW(int c) {
  if (CONTROLLERS.ICONT_DISABLE(c) != 0 || MEASURED(c) == 0) return true;
  return proportional(c) ? proportional_at_its_law(c) : integrator_at_its_law(c);
}

void LOG_SATURATED_CONTROLLERS() {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    const float lo = CONTROLLERS.RANGE_MEASURE(1, c), hi = CONTROLLERS.RANGE_MEASURE(2, c);
    const char* unit = CONTROLLERS.ICONT_TYPE(c) >= 2 ? "bar" : "deg C";
    const float v = LAST_MEASURED(c);
    // Each message in two lines, each within the log viewer's width.
    if (SATURATED(c) == 1) {
      LOG_LINE(LIST_LINE({"Controller", c, "holds its valves at their output limit", SATURATED_AT(c)}));
      LOG_LINE(LIST_LINE({" with", v, "bar measured outside its band", lo, "to", hi}));
    } else if (proportional(c) && CONTROLLERS.ICONT_DISABLE(c) == 0 && MEASURED(c) == 1) {
      // Outside its band, at the output limit its law asks, it has done
      // all it can; short of its law, or held off that limit by its
      // hysteresis, it could do more.
      if (measured_outside_band(c) && SETTLING(c) == 0 && on_its_law_opening(c)) {
        LOG_LINE(LIST_LINE({"Controller", c, "holds its valves at their output limit", first_opening(c)}));
        LOG_LINE(LIST_LINE({" with", v, unit, "measured outside its band", lo, "to", hi}));
      } else if (measured_outside_band(c) || !CONTROLLER_AT_ITS_LAW(c)) {
        LOG_LINE(LIST_LINE({"Controller", c, "leaves its valves at", first_opening(c)}));
        LOG_LINE(LIST_LINE({" where its law asks", proportional_target(c, v), "at", v, unit, "measured"}));
      }
    } else if (!CONTROLLER_AT_ITS_LAW(c)) {
      LOG_LINE(LIST_LINE({"Controller", c, "leaves its valves at", first_opening(c)}));
      LOG_LINE(LIST_LINE({" with", v, unit, "measured outside its band", lo, "to", hi}));
    }
  }
}

void CONTROLLERS_IN_ITERATION(bool ON) { IN_ITERATION = ON; }

int START_MOVES_OUTSIDE_DEAD_BANDS() {
  // A controller whose valves the start step moved, that has not acted
  // since, first takes them back to where they stood, and every one judges
  // at the convergence after that.
  int n = 0;
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    if (CONTROLLERS.ICONT_DISABLE(c) != 0 || MEASURED(c) == 0 || START_MOVED(c) == 0) continue;
    START_MOVED(c) = 0;
    if (ACTED(c) == 1) continue;
    restore_stored_openings(c);
    if (proportional(c)) SETTLING(c) = 1;
    ++n;
  }
  if (n > 0) return n;
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    if (CONTROLLERS.ICONT_DISABLE(c) != 0 || MEASURED(c) == 0) continue;
    if (!proportional(c)) {
      // An integrator held back: released, it steps from its next step on.
      if (ACTED(c) == 1 || RELEASED(c) == 1) continue;
      RELEASED(c) = 1;
      if (!integrator_at_its_law(c)) ++n;
      continue;
    }
    // Moved at the convergence before and not measured since: judged at
    // the next.
    if (SETTLING(c) == 1) continue;
    const float v = LAST_MEASURED(c);
    if (rests_at_its_law(c, ACTED(c) == 1 ? ENDING_MARGIN : STARTING_MARGIN)) continue;
    if (move_to_law(c, v)) ++n;
  }
  return n;
}

int PROPORTIONAL_CONTROLLERS_SETTLING() {
  int n = 0;
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) n += SETTLING(c);
  return n;
}

void FIND_MATCHING_LINK(int JPOS, int& JMATCH, int& IBRANCH, int& IELEM, int& ISYSTM) {
  JMATCH = 0;
  IBRANCH = 0;
  IELEM = 0;
  const int j = LINK_PARTNER_SLOT(JPOS);
  if (j == 0) return;
  JMATCH = j;
  FIND_BRANCH_POSITION(j, IBRANCH, IELEM);
  int rebuild = 1, nsystem = 0;
  FIND_SYSTEM_NUMBER(BRANCHES.ISTART(IBRANCH), ISYSTM, rebuild, nsystem);
}

void UPDATE_LINK_ALL(bool INITIAL, int IMODE, int& NOUT_TOL) {
  NOUT_TOL = 0;
  // Valve openings may move, the linked partners' too: no law is worked out
  // again before this step ends.
  if (CONTROLLERS.NCONT_DEF > 0) FORGET_BRANCH_LAWS();
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    const bool enabled = CONTROLLERS.ICONT_DISABLE(c) == 0;
    Rule rule = enabled ? rule_of(c, INITIAL, IMODE) : Rule::NONE;
    float v = 0.0f;
    // Nothing measured yet in this analysis: the valves keep their openings.
    if ((rule == Rule::INTEGRATOR || rule == Rule::PROPORTIONAL) && !measure(c, v)) rule = Rule::NONE;
    const float lo = CONTROLLERS.RANGE_MEASURE(1, c);
    const float hi = CONTROLLERS.RANGE_MEASURE(2, c);
    const float olo = CONTROLLERS.RANGE_OUTPUT(1, c);
    const float ohi = CONTROLLERS.RANGE_OUTPUT(2, c);
    bool moves = true;
    float target = 0.0f;
    const bool waits = rule == Rule::INTEGRATOR && integrator_waits(c, v);
    // Within the iteration, a proportional controller's valve far from its
    // law, with the flows and what it measures nearly settled, moves towards
    // it now rather than at the convergence.
    if (rule == Rule::PROPORTIONAL && IN_ITERATION && SETTLING(c) == 0 && flows_settled(c) &&
        measured_settled(c, v) && far_from_law(c, v) && move_to_law(c, v)) {
      STEPPED(c) = 1;
      STEPPED_AT(c) = v;
      continue;
    }
    if (rule == Rule::PROPORTIONAL) {
      SETTLING(c) = 0;
      // The dead zone is judged once per step for the controller, so every
      // valve it drives moves alike.
      moves = proportional_moves(c, v);
      if (moves) target = proportional_target(c, v);
    }
    bool acted = false;
    int outside = 0, held = 0;  // valves of a pressure integrator outside its band; of them, at a limit
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      const int b = PFDA4.IREQUIRED_BRANCH(ii);
      for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
        const int j = IGET_JPOS(b, k);
        if (ELEMENTS.IEL_DATA(5, j) != CONTROLLERS.ICONT_REF(c)) continue;
        float& o = ELEMENTS.EL_DATA(9, j);
        if (rule == Rule::INITIAL) {
          const float span = ohi - olo;
          STORED_OPENING(j) = o;
          o = std::min(o, ohi - 0.05f * span);
          o = std::max(o, olo + 0.05f * span);
          if (o != STORED_OPENING(j)) START_MOVED(c) = 1;
          CONTROLLERS.CONT_LAST_TEMP(c) = -100.0f;
        } else if (rule == Rule::INTEGRATOR) {
          float d = v < lo ? -1.0f : (v > hi ? 1.0f : 0.0f);
          if (CONTROLLERS.ICONT_INVERT(c) == 1) d = -d;
          if (waits) d = 0.0f;
          // Its first step starts from where it stood before the start step.
          if (!waits && START_MOVED(c) == 1) o = STORED_OPENING(j);
          const float w = std::clamp(CONTROLLERS.CONT_WEIGHT(c), 5.0e-5f, 1.0f);
          const float pushed = o + w * d;
          o = std::max(olo, std::min(pushed, ohi));
          if (CONTROLLERS.ICONT_TYPE(c) == 2 && (v < lo || v > hi) && !waits) {
            ++outside;
            // At its limit and pushing on, the valve has done all it can.
            if (pushed != o) {
              ++held;
              SATURATED_AT(c) = o;
            } else {
              NOUT_TOL += 1;
            }
          }
          acted = true;
        } else if (rule == Rule::PROPORTIONAL) {
          if (moves) {
            const float w = std::clamp(CONTROLLERS.CONT_WEIGHT(c), 0.005f, 1.0f);
            o = std::max(olo, std::min(w * target + (1.0f - w) * o, ohi));
            START_MOVED(c) = 0;
          }
          acted = true;
        }
        if (acted) refresh_monitor(c, v, o);
        UPDATE_LINK_SINGLE(j);
      }
    }
    if (rule == Rule::INTEGRATOR) SATURATED(c) = outside > 0 && held == outside ? 1 : 0;
    if (rule == Rule::INTEGRATOR && !waits) START_MOVED(c) = 0;
    if (rule == Rule::INTEGRATOR && !waits && (v < lo || v > hi)) ACTED(c) = 1;
    if (rule == Rule::PROPORTIONAL || rule == Rule::INTEGRATOR) {
      STEPPED(c) = 1;
      STEPPED_AT(c) = v;
    }
    if (rule == Rule::PROPORTIONAL && moves && acted) {
      CONTROLLERS.CONT_LAST_TEMP(c) = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
      ACTED(c) = 1;
    }
  }
}
