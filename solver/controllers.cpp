// Controllers and linked valves inside the solution. A controller measures
// its signal junction (temperature in deg C or gauge pressure in bar) and
// steps the opening (0..1) of every analysed valve that names the junction;
// a valve link makes the partner valve follow, directly or inverted.
#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

enum class Rule { NONE, INITIAL, INTEGRATOR, PROPORTIONAL };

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

// not reset: set by every run of the flow iteration before it is read
bool OPENINGS_HELD = false;
// not reset: set by every pressure step before it is read
bool PROPORTIONAL_MOVED = false;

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

}  // namespace

void FORGET_CONTROLLER_MEASUREMENTS() {
  LAST_MEASURED.fill(0.0f);
  MEASURED.fill(0);
  SATURATED.fill(0);
  SATURATED_AT.fill(0.0f);
}

void LOG_SATURATED_CONTROLLERS() {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    if (SATURATED(c) == 0) continue;
    // Two lines, each within the log viewer's width.
    LOG_LINE(LIST_LINE({"Controller", c, "holds its valves at their output limit", SATURATED_AT(c)}));
    LOG_LINE(LIST_LINE({" with", LAST_MEASURED(c), "bar measured outside its band", CONTROLLERS.RANGE_MEASURE(1, c),
                        "to", CONTROLLERS.RANGE_MEASURE(2, c)}));
  }
}

void HOLD_CONTROLLED_OPENINGS(bool HOLD) {
  OPENINGS_HELD = HOLD;
  PROPORTIONAL_MOVED = false;
}

bool PROPORTIONAL_CONTROLLERS_MOVED() { return PROPORTIONAL_MOVED; }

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
  if (!INITIAL && IMODE == 2) PROPORTIONAL_MOVED = false;
  if (!INITIAL && OPENINGS_HELD) return;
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
    if (rule == Rule::PROPORTIONAL) {
      // The dead zone is judged once per step for the controller, so every
      // valve it drives moves alike.
      moves = std::fabs(CONTROLLERS.CONT_LAST_TEMP(c) - v) >= CONTROLLERS.CONT_HYSTERESIS(c) / 2.0f;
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
          o = std::min(o, ohi - 0.05f * span);
          o = std::max(o, olo + 0.05f * span);
          CONTROLLERS.CONT_LAST_TEMP(c) = -100.0f;
        } else if (rule == Rule::INTEGRATOR) {
          float d = v < lo ? -1.0f : (v > hi ? 1.0f : 0.0f);
          if (CONTROLLERS.ICONT_INVERT(c) == 1) d = -d;
          const float w = std::clamp(CONTROLLERS.CONT_WEIGHT(c), 5.0e-5f, 1.0f);
          const float pushed = o + w * d;
          o = std::max(olo, std::min(pushed, ohi));
          if (CONTROLLERS.ICONT_TYPE(c) == 2 && (v < lo || v > hi)) {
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
            const float before = o;
            o = std::max(olo, std::min(w * target + (1.0f - w) * o, ohi));
            if (IMODE == 2 && o != before) PROPORTIONAL_MOVED = true;
          }
          acted = true;
        }
        if (acted) refresh_monitor(c, v, o);
        UPDATE_LINK_SINGLE(j);
      }
    }
    if (rule == Rule::INTEGRATOR) SATURATED(c) = outside > 0 && held == outside ? 1 : 0;
    if (rule == Rule::PROPORTIONAL && moves && acted) {
      CONTROLLERS.CONT_LAST_TEMP(c) = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    }
  }
}
