// Whether an analysis's results are the solution of the network as it
// stands: for every analysed branch the pressure drop between its end
// junctions (bar, with the static heads the branch law holds) equals the
// branch's own law at its final flow, the law worked out afresh with nothing
// kept (no held laws, memos or prepared friction). A mesh left out of
// balance shows as a chord whose drop differs from its law; a law the
// iteration evaluated otherwise than afresh shows on every branch holding it.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

struct LawCheck {
  double largest = 0.0;  // the largest drop by a law, bar
  double worst = 0.0;    // the largest difference of junction drop and law, bar
  int worst_branch = 0;
  double junction_drop = 0.0, law_drop = 0.0;  // at the worst branch
  double pressure_step = 0.0;  // a float step of the largest junction pressure, bar
  // Junction pressures are floats: a drop finer than their step cannot show.
  bool holds(double fraction = 1e-4) const { return worst <= fraction * largest + 2.0 * pressure_step; }
  std::string what() const {
    return "branch " + std::to_string(worst_branch) + ": the junctions differ by " + std::to_string(junction_drop) +
           " bar, its law gives " + std::to_string(law_drop) + " bar (largest drop " + std::to_string(largest) + ")";
  }
};

// While it lives, branch laws are worked out afresh, with nothing kept and
// no log lines of zero factors again; the working values the laws write
// (adapted heads, pump coefficients, the error log position) are put back
// as they were when it goes.
struct LawsAfresh {
  LawsAfresh() {
    KEPT_STATE.IOFF = 1;
    ERROR_LOG.FIRST_PASS = false;
  }
  ~LawsAfresh() {
    KEPT_STATE.IOFF = keeping;
    ERROR_LOG = log;
    ELEMENTS.SPARE_DATA = spare;
    ELEMENTS.EL_DATA = el_data;
    PUMP_DATA.COEFF = coeff;
  }
  LawsAfresh(const LawsAfresh&) = delete;
  LawsAfresh& operator=(const LawsAfresh&) = delete;
  const decltype(ELEMENTS.SPARE_DATA) spare = ELEMENTS.SPARE_DATA;
  const decltype(ELEMENTS.EL_DATA) el_data = ELEMENTS.EL_DATA;
  const decltype(PUMP_DATA.COEFF) coeff = PUMP_DATA.COEFF;
  const ERROR_LOG_BLOCK log = ERROR_LOG;
  const int keeping = KEPT_STATE.IOFF;
};

// A float step of the largest junction pressure of the last analysis, bar.
inline double largest_pressure_step() {
  float p = 0.0f;
  for (int k = 1; k <= PFDAT.NNODE; ++k) p = std::fmax(p, std::fabs(PFDA7.PNODE(k)));
  return std::nextafter(p, std::numeric_limits<float>::infinity()) - p;
}

// The check over the results the last analysis left in the solver's tables.
// The working values the laws write (adapted heads, pump coefficients, the
// error log position) are put back as they were.
inline LawCheck check_branch_laws() {
  LawCheck c;
  const LawsAfresh afresh;
  c.pressure_step = largest_pressure_step();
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
  return c;
}

// FILE analysed in this process as velmor-analyse runs it (every box closes
// unanswered), at flow tolerance TOLE when that is above 0; true when its
// results are valid and converged, the results then left in the tables for
// check_branch_laws.
inline bool analyse_to_valid_results(const std::string& file, float tole = 0.0f) {
  gui_test::close_boxes_quietly(true);
  NEW_SYSTEM1();
  NODRAW.I_NO_DRAW = 1;
  FILE_TO_OPEN.STORE_FILE = file;
  if (READ_NETWORK() != 0) return false;
  if (tole > 0.0f) PERMISSABLE_ERROR.TOLE = tole;
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  DRAWING_TOOLS.IN_CALCULATE = 0;
  DRAWING_TOOLS.IBATCH_MODE = 0;
  ICALCULATE();
  gui_test::close_boxes_quietly(false);
  return PFDAT.ICAL == 1 && LAST_FLOW_CONVERGED();
}

// Whether every mesh of the last analysis balances at its final flows, each
// branch law worked out afresh in double precision: the drops round a mesh
// sum to within TOLE of their sizes, or within the float noise of the laws
// (a few float steps of each law's largest term, and a float step of each
// mesh flow a branch is made of, over the share of its Newton step the
// damped iteration last took, times the slope of its law), or the
// mesh's drops are all negligible beside the largest branch drop or too small
// for the junction pressures to show.
struct MeshCheck {
  double largest = 0.0;  // the largest branch drop, bar
  int worst_mesh = 0;    // the mesh furthest out of balance for its allowance
  double sum = 0.0, allowed = 0.0, size = 0.0;  // of that mesh, bar
  bool holds() const { return worst_mesh == 0; }
  std::string what() const {
    return "mesh " + std::to_string(worst_mesh) + " sums to " + std::to_string(sum) + " bar of drops " +
           std::to_string(size) + " bar, allowed " + std::to_string(allowed) + " (largest branch drop " +
           std::to_string(largest) + ")";
  }
};

inline MeshCheck check_mesh_balance() {
  MeshCheck c;
  const LawsAfresh afresh;
  const int n = PFDA4.NBRANCH_REQUIRED;
  std::vector<double> drop(n + 1), noise(n + 1);
  const double eps = std::numeric_limits<float>::epsilon();
  // The iteration takes this share of its Newton step at its last
  // iteration, and resolves no flow finer than half a float step over it.
  const int iter = std::max(1, LAST_FLOW_ITERATIONS());
  const double damping = std::fmax(1e-4, std::fmin(1.0, 25.0 / iter));
  const double resolution = std::fmax(1.0, 0.5 / damping);
  for (int ii = 1; ii <= n; ++ii) {
    const float q = PFDA7.Q0(ii);
    float quad[3], deriv[2];
    int istat = 0;
    BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), quad, deriv, q, false, istat);
    const double t1 = quad[0], t2 = static_cast<double>(quad[1]) * q,
                 t3 = static_cast<double>(quad[2]) * std::fabs(q) * q;
    drop[ii] = t1 + t2 + t3;
    c.largest = std::fmax(c.largest, std::fabs(drop[ii]));
    double flows = std::fabs(q);
    for (int m = 1; m <= PFDAT.NMESH; ++m)
      if (PFDA6.ICON(m, ii) != 0) flows += std::fabs(PFDA7.QM(m));
    const double slope = std::fabs(quad[1] + 2.0 * quad[2] * std::fabs(q));
    noise[ii] = 4.0 * eps * std::fmax(std::fabs(t1), std::fmax(std::fabs(t2), std::fabs(t3))) +
                2.0 * eps * resolution * flows * slope;
  }
  double worst = 0.0;
  for (int m = 1; m <= PFDAT.NMESH; ++m) {
    double sum = 0.0, size = 0.0, allowed_noise = 0.0;
    for (int ii = 1; ii <= n; ++ii) {
      const int s = PFDA6.ICON(m, ii);
      if (s == 0) continue;
      sum += s * drop[ii];
      size += std::fabs(drop[ii]);
      allowed_noise += noise[ii];
    }
    if (size <= std::fmax(1e-7 * c.largest, largest_pressure_step())) continue;
    // Twice the noise, and on top of the tolerance: the iteration sums its
    // float drops, this the exact ones.
    const double allowed = PERMISSABLE_ERROR.TOLE * size + 2.0 * allowed_noise;
    if (std::fabs(sum) > allowed && std::fabs(sum) / allowed > worst) {
      worst = std::fabs(sum) / allowed;
      c.worst_mesh = m;
      c.sum = sum;
      c.allowed = allowed;
      c.size = size;
    }
  }
  return c;
}
