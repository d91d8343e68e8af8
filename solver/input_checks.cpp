// The inputs of the analysis that are not numbers at all: a NaN or an
// infinity in a branch, element, pump curve, link, controller or reference
// pressure would run through every result without a word, so the analysis
// refuses them before it starts. Values that are merely unusual pass.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/model.h"
#include "solver/solver.h"

namespace {

std::string num(int v) { return std::to_string(v); }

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
  const int n = std::min(PUMP_DATA.NHEAD_VALS(c), MAX_PUMP_POINTS);
  for (int p = 1; p <= n; ++p)
    if (!std::isfinite(PUMP_DATA.FLOW(p, c)) || !std::isfinite(PUMP_DATA.HEAD(p, c))) bad = true;
  if (bad) f.add("Pump curve " + num(c) + ": a value is not a finite number");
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
      for (int i = 1; i <= 11; ++i) {
        if (std::isfinite(ELEMENTS.EL_DATA(i, j))) continue;
        f.add("Branch " + num(b) + " element " + num(k) + ": value " + num(i) + " is not a finite number");
        break;
      }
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
  const int nref = std::min(PFDAT.NREFPR, MAX_REFPR);
  for (int r = 1; r <= nref; ++r) {
    if (std::isfinite(PFDA3.RNOINP(r)) && std::isfinite(PFDA3.RSPINP(r))) continue;
    f.add("Reference pressure of junction " + num(PFDA3.IDRNOL(r)) + " is not a finite number");
  }
  FIRST = f.first;
  return f.count;
}
