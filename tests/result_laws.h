// Whether an analysis's results are the solution of the network as it
// stands: for every analysed branch the pressure drop between its end
// junctions (bar, with the static heads the branch law holds) equals the
// branch's own law at its final flow, the law worked out afresh with nothing
// kept (no held laws, memos or prepared friction). A mesh left out of
// balance shows as a chord whose drop differs from its law; a law the
// iteration evaluated otherwise than afresh shows on every branch holding it.
#pragma once

#include <cmath>
#include <string>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

struct LawCheck {
  double largest = 0.0;  // the largest drop by a law, bar
  double worst = 0.0;    // the largest difference of junction drop and law, bar
  int worst_branch = 0;
  double junction_drop = 0.0, law_drop = 0.0;  // at the worst branch
  bool holds(double fraction = 1e-4) const { return worst <= fraction * largest; }
  std::string what() const {
    return "branch " + std::to_string(worst_branch) + ": the junctions differ by " + std::to_string(junction_drop) +
           " bar, its law gives " + std::to_string(law_drop) + " bar (largest drop " + std::to_string(largest) + ")";
  }
};

// The check over the results the last analysis left in the solver's tables.
// The working values the laws write (adapted heads, pump coefficients, the
// error log position) are put back as they were.
inline LawCheck check_branch_laws() {
  LawCheck c;
  const auto spare = ELEMENTS.SPARE_DATA;
  const auto el_data = ELEMENTS.EL_DATA;
  const auto coeff = PUMP_DATA.COEFF;
  const ERROR_LOG_BLOCK log = ERROR_LOG;
  const int keeping = KEPT_STATE.IOFF;
  KEPT_STATE.IOFF = 1;
  ERROR_LOG.FIRST_PASS = false;  // no log lines of zero factors again
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const float q = PFDA7.Q0(ii);
    float quad[3], deriv[2];
    int istat = 0;
    BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), quad, deriv, q, false, istat);
    const double law = quad[0] + static_cast<double>(quad[1]) * q + static_cast<double>(quad[2]) * std::fabs(q) * q;
    const double nodes = static_cast<double>(PFDA7.PNODE(PFDA4.LICON(ii, 1))) - PFDA7.PNODE(PFDA4.LICON(ii, 2));
    c.largest = std::fmax(c.largest, std::fabs(law));
    if (std::fabs(nodes - law) >= c.worst) {
      c.worst = std::fabs(nodes - law);
      c.worst_branch = PFDA4.IREQUIRED_BRANCH(ii);
      c.junction_drop = nodes;
      c.law_drop = law;
    }
  }
  KEPT_STATE.IOFF = keeping;
  ERROR_LOG = log;
  ELEMENTS.SPARE_DATA = spare;
  ELEMENTS.EL_DATA = el_data;
  PUMP_DATA.COEFF = coeff;
  return c;
}

// FILE analysed in this process as velmor-analyse runs it (every box closes
// unanswered); true when its results are valid and converged, the results
// then left in the tables for check_branch_laws.
inline bool analyse_to_valid_results(const std::string& file) {
  gui_test::close_boxes_quietly(true);
  NEW_SYSTEM1();
  NODRAW.I_NO_DRAW = 1;
  FILE_TO_OPEN.STORE_FILE = file;
  if (READ_NETWORK() != 0) return false;
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  DRAWING_TOOLS.IN_CALCULATE = 0;
  DRAWING_TOOLS.IBATCH_MODE = 0;
  ICALCULATE();
  gui_test::close_boxes_quietly(false);
  return PFDAT.ICAL == 1 && LAST_FLOW_CONVERGED();
}
