// The inputs of the analysis it cannot work with. A NaN or an infinity in a
// branch, element, pump curve, link, controller or reference pressure would
// run through every result without a word; a negative length, bend count,
// bend angle or radius ratio, or a value whose loss is beyond the reals
// gives a result that means nothing. The analysis refuses them before it
// starts. Values that are merely unusual pass, and the values that mean
// something keep their meaning: a negative roughness is relative, a negative
// loss factor an equivalent length, heads go both ways, a negative density,
// viscosity or diameter is missing, and a valve opening or dirt state beyond
// 0 to 1 is clamped by its law (with a warning in the log).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "model/model.h"
#include "platform/numbers.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

std::string num(int v) { return std::to_string(v); }

std::string shortest(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

struct Faults {
  int count = 0;
  std::string first;
  void add(const std::string& line) {
    LOG_LINE(line);
    if (count++ == 0) first = line;
  }
};

void branch_value(Faults& f, int b, const char* what, float v) {
  if (!std::isfinite(v)) f.add("Branch " + num(b) + ": the " + what + " is not a finite number");
}

void check_pump_curve(Faults& f, int c) {
  bool bad = !std::isfinite(PUMP_DATA.DUTY_FLOW_STORE(c)) || !std::isfinite(PUMP_DATA.PUMP_SPEED_STORE(c));
  // Every row: the curves take each filled one, whatever the point count.
  for (int p = 1; p <= MAX_PUMP_POINTS; ++p)
    if (!std::isfinite(PUMP_DATA.FLOW(p, c)) || !std::isfinite(PUMP_DATA.HEAD(p, c))) bad = true;
  if (bad) f.add("Pump curve " + num(c) + ": a value is not a finite number");
}

std::string element_name(int b, int k) { return "Branch " + num(b) + " element " + num(k); }

bool outside_0_1(float v) { return v < 0.0f || v > 1.0f; }

// Values of element K of branch B (slot J) that no element of its kind can
// have.
void check_element_values(Faults& f, int b, int k, int j) {
  auto el = [j](int i) { return ELEMENTS.EL_DATA(i, j); };
  const std::string name = element_name(b, k);
  switch (static_cast<ElementKind>(ELEMENTS.ITYPE_EL(j))) {
    case KIND_PIPE:
      if (el(2) < 0.0f) f.add(name + ": the pipe length is negative");
      if (ELEMENTS.IEL_DATA(6, j) < 0 || ELEMENTS.IEL_DATA(7, j) < 0)
        f.add(name + ": the number of bends is negative");
      else if ((ELEMENTS.IEL_DATA(6, j) > 0 || ELEMENTS.IEL_DATA(7, j) > 0) && el(5) < 0.0f)
        f.add(name + ": the bend radius ratio is negative");
      break;
    case KIND_BEND:
      // The centre line, angle x radius ratio x bore, is a length.
      if (el(4) < 0.0f) f.add(name + ": the bend angle is negative");
      if (el(5) < 0.0f) f.add(name + ": the bend radius ratio is negative");
      break;
    // Every other kind takes any value: its law clamps or refuses what it
    // cannot use.
    case KIND_CENTRIFUGAL_PUMP:
    case KIND_PD_PUMP:
    case KIND_BALL_VALVE:
    case KIND_GATE_VALVE:
    case KIND_BUTTERFLY_VALVE:
    case KIND_GLOBE_VALVE:
    case KIND_ANGLE_VALVE:
    case KIND_CHECK_VALVE:
    case KIND_CONTROL_VALVE:
    case KIND_NOZZLE:
    case KIND_FILTER:
    case KIND_ORIFICE:
    case KIND_RESERVOIR:
    case KIND_HEATEX_COLD:
    case KIND_HEATEX_HOT:
    case KIND_GENERAL:
    case KIND_TEE_END:
    case KIND_TEE_START:
    case KIND_ENLARGEMENT:
    case KIND_REDUCER:
    case KIND_NULL:
      break;
  }
}

// A controller of signal junction SIGNAL that is switched on: it sets the
// opening of every analysed valve carrying SIGNAL. A word naming no
// controller, or only disabled ones, leaves the opening as stored.
bool working_controller(int signal) {
  if (signal == 0) return false;
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c)
    if (CONTROLLERS.ICONT_REF(c) == signal && CONTROLLERS.ICONT_DISABLE(c) == 0) return true;
  return false;
}

// The analysis sets the opening of valve slot J: its own working controller,
// or that of its partner through a valve link.
bool opening_set_by_analysis(int j) {
  if (working_controller(ELEMENTS.IEL_DATA(5, j))) return true;
  const int partner = LINK_PARTNER_SLOT(j);
  if (partner == 0 || !working_controller(ELEMENTS.IEL_DATA(5, partner))) return false;
  int ipos = 0, type = 0;
  FIND_LINK_POS(ELEMENTS.IEL_DATA(4, j), ipos, type);
  return ipos != 0 && type == 0;
}

// The opening of an isolating valve and a filter's dirt state are fractions;
// their laws clamp them (an opening below 1e-6 is shut). STORED picks the
// states the analysis leaves as they are (looked at before it), else the
// openings it sets (looked at once the iteration has set them).
void warn_element_state(int b, int k, int j, bool stored) {
  const int kind = ELEMENTS.ITYPE_EL(j);
  const char* what = nullptr;
  float v = 0.0f;
  if (is_valve(kind) && opening_set_by_analysis(j) != stored) {
    what = "valve opening";
    v = ELEMENTS.EL_DATA(9, j);
  } else if (kind == KIND_FILTER && stored) {
    what = "dirt state";
    v = ELEMENTS.EL_DATA(11, j);
  }
  if (!what || !outside_0_1(v)) return;
  const char* taken = v > 1.0f ? "1" : (kind == KIND_FILTER ? "0" : "closed");
  LOG_LINE("Warning - " + element_name(b, k) + ": the " + what + " " + shortest(v) +
           " is outside 0 to 1 - analysed as " + taken);
}

// Every branch that is not de-activated: a valve whose opening is out of
// range may have been taken out of the analysis as shut.
void warn_element_states(bool stored) {
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    if (BRANCHES.IDEACTIVATE(b) == 1) continue;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) warn_element_state(b, k, IGET_JPOS(b, k), stored);
  }
}

bool finite_all(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Every element's law of analysed branch B at the flow that moves its fluid
// at 2 m/s (where the start flows aim), worked out as the iteration works it
// out: a coefficient or a head beyond the reals, or a branch sum beyond
// them, would end the iteration in overflow. Pumps and control valves adapt
// working values at every evaluation and are left to their finite inputs.
void check_losses(Faults& f, int b) {
  const float d = BRANCHES.BRANCH_DIA(b) / 1000.0f;
  if (!(d >= 0.001f)) return;  // the iteration asks for a diameter first
  const int n = BRANCHES.NELEM(b);
  double sum = 0.0;
  bool branch_finite = true;
  for (int k = 1; k <= n; ++k) {
    const int j = IGET_JPOS(b, k);
    const int kind = ELEMENTS.ITYPE_EL(j);
    if (kind == KIND_CENTRIFUGAL_PUMP || HOLDS_WORKING_HEAD(kind)) continue;
    const float rho = ELEMENTS.ELEM_DENS(j);
    const float m = rho * (PI * d * d / 4.0f) * 2.0f;
    float quad[3], deriv[2], sh = 0.0f, factor = 0.0f;
    int code = k, istat = 0, itee = 0;
    ELEMENT_LOSS(b, code, quad, deriv, m, sh, false, factor, istat, itee);
    const float head = quad[0] + quad[1] * m + quad[2] * std::fabs(m) * m + sh;
    const float bar = head * factor;
    if (!std::isfinite(m) ||
        !finite_all({quad[0], quad[1], quad[2], deriv[0], deriv[1], sh, factor, (quad[0] + sh) * factor,
                     quad[1] * factor, quad[2] * factor, deriv[0] * factor, deriv[1] * factor, head, bar})) {
      f.add(element_name(b, k) + ": its loss is beyond the range of real numbers");
      branch_finite = false;
      continue;
    }
    sum += bar;
  }
  if (branch_finite && !std::isfinite(static_cast<float>(sum)))
    f.add("Branch " + num(b) + ": the sum of its losses is beyond the range of real numbers");
}

}  // namespace

int CHECK_ANALYSIS_INPUTS(std::string& FIRST) {
  Faults f;
  bool curve_checked[MAX_PUMPS + 1] = {};
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    branch_value(f, b, "diameter", BRANCHES.BRANCH_DIA(b));
    branch_value(f, b, "roughness", BRANCHES.BRANCH_ROUGH(b));
    branch_value(f, b, "density", BRANCHES.BRANCH_DENS(b));
    branch_value(f, b, "viscosity", BRANCHES.BRANCH_VISC(b));
    branch_value(f, b, "specific heat", BRANCHES.BRANCH_CP(b));
    branch_value(f, b, "vapour pressure", BRANCHES.BRANCH_VAP(b));
    branch_value(f, b, "temperature", BRANCHES.BRANCH_TEMP(b));
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      bool finite = true;
      for (int i = 1; i <= 11 && finite; ++i) {
        if (std::isfinite(ELEMENTS.EL_DATA(i, j))) continue;
        f.add("Branch " + num(b) + " element " + num(k) + ": value " + num(i) + " is not a finite number");
        finite = false;
      }
      if (finite) check_element_values(f, b, k, j);
      const int curve = ELEMENTS.IEL_DATA(2, j);
      if (ELEMENTS.ITYPE_EL(j) == KIND_CENTRIFUGAL_PUMP && curve >= 1 && curve <= PUMP_DATA.NPUMP &&
          !curve_checked[curve]) {
        curve_checked[curve] = true;
        check_pump_curve(f, curve);
      }
    }
  }
  for (int l = 1; l <= LINKS.NLINK_DEF; ++l) {
    if (std::isfinite(LINKS.HEAT_AREA(l)) && std::isfinite(LINKS.HEAT_COEFF(l))) continue;
    f.add("Link " + num(LINKS.LINK_REF(l)) + ": the heat transfer is not a finite number");
  }
  const CONTROLLERS_BLOCK& C = CONTROLLERS;
  for (int c = 1; c <= C.NCONT_DEF; ++c) {
    if (std::isfinite(C.RANGE_MEASURE(1, c)) && std::isfinite(C.RANGE_MEASURE(2, c)) &&
        std::isfinite(C.RANGE_OUTPUT(1, c)) && std::isfinite(C.RANGE_OUTPUT(2, c)) &&
        std::isfinite(C.CONT_WEIGHT(c)) && std::isfinite(C.CONT_HYSTERESIS(c)))
      continue;
    f.add("Controller of junction " + num(C.ICONT_REF(c)) + ": a value is not a finite number");
  }
  warn_element_states(true);
  // Only inputs that passed every check above are worked into losses.
  if (f.count == 0) {
    const bool first_pass = ERROR_LOG.FIRST_PASS;
    ERROR_LOG.FIRST_PASS = false;  // the iteration's first pass logs the zero factors
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) check_losses(f, PFDA4.IREQUIRED_BRANCH(ii));
    ERROR_LOG.FIRST_PASS = first_pass;
    FORGET_LOSS_MEMOS();  // the iteration starts from nothing these left
  }
  const int nref = std::min(PFDAT.NREFPR, MAX_REFPR);
  for (int r = 1; r <= nref; ++r) {
    if (std::isfinite(PFDA3.RNOINP(r)) && std::isfinite(PFDA3.RSPINP(r))) continue;
    f.add("Reference pressure of junction " + num(PFDA3.IDRNOL(r)) + " is not a finite number");
  }
  FIRST = f.first;
  return f.count;
}

void WARN_SET_OPENINGS() { warn_element_states(false); }
