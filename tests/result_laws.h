// Whether an analysis's results are the solution of the network as it
// stands: for every analysed branch the pressure drop between its end
// junctions (bar, with the static heads the branch law holds) equals the
// branch's own law at its final flow, the law worked out afresh with nothing
// kept (no held laws, memos or prepared friction). A mesh left out of
// balance shows as a chord whose drop differs from its law; a law the
// iteration evaluated otherwise than afresh shows on every branch holding it.
// A steep law (a shut check valve, a valve all but shut) is met only to its
// slope times a few float steps of the mesh flows it is made of: its mesh is
// judged in flow (check_mesh_balance).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

struct LawCheck {
  double largest = 0.0;  // the largest drop by a law, bar
  double worst = 0.0;    // the largest difference of junction drop and law beyond its float resolution, bar
  int worst_branch = 0;
  double junction_drop = 0.0, law_drop = 0.0;  // at the worst branch
  double flow = 0.0, slope = 0.0;               // of the worst branch, kg/s and bar/(kg/s)
  double pressure_step = 0.0;  // a float step of the largest junction pressure, bar
  // Junction pressures are floats: a drop finer than their step cannot show.
  bool holds(double fraction = 1e-4) const { return worst <= fraction * largest + 2.0 * pressure_step; }
  std::string what() const {
    return "branch " + std::to_string(worst_branch) + ": the junctions differ by " + std::to_string(junction_drop) +
           " bar, its law gives " + std::to_string(law_drop) + " bar at " + std::to_string(flow) + " kg/s, slope " +
           std::to_string(slope) + " (largest drop " + std::to_string(largest) + ")";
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

// The largest flow (kg/s) that the meshes of list position II move: their own
// and those of every branch they are made of. A mesh's correction moves all
// of them; the flow tolerance is of those flows.
inline double mesh_moves_of(int ii) {
  double moves = 0.0;
  for (int m = 1; m <= PFDAT.NMESH; ++m) {
    if (PFDA6.ICON(m, ii) == 0) continue;
    moves = std::fmax(moves, std::fabs(PFDA7.QM(m)));
    for (int jj = 1; jj <= PFDA4.NBRANCH_REQUIRED; ++jj)
      if (PFDA6.ICON(m, jj) != 0) moves = std::fmax(moves, std::fabs(PFDA7.Q0(jj)));
  }
  return moves;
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
    // A float flow meets a steep law no nearer than its slope times what is
    // left of the mesh flows it is made of.
    float flows = std::fabs(q);
    for (int m = 1; m <= PFDAT.NMESH; ++m)
      if (PFDA6.ICON(m, ii) != 0) flows = std::fmax(flows, std::fabs(PFDA7.QM(m)));
    const double slope = std::fabs(quad[1] + 2.0 * quad[2] * std::fabs(q));
    // Its mesh flows are each solved to the tolerance of the flows they move
    // and a few of their float steps, and a leak is the difference of two
    // of them.
    const double unresolved =
        slope * (2.0 * PERMISSABLE_ERROR.TOLE * mesh_moves_of(ii) +
                 16.0 * (std::nextafter(flows, std::numeric_limits<float>::infinity()) - flows));
    const double off = std::fmax(0.0, std::fabs(nodes - law) - unresolved);
    if (off >= c.worst) {
      c.worst = off;
      c.worst_branch = PFDA4.IREQUIRED_BRANCH(ii);
      c.junction_drop = nodes;
      c.law_drop = law;
      c.flow = q;
      c.slope = slope;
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

// Whether every mesh of the last analysis is solved at its final flows:
// the branch laws worked out afresh and linearised there in double
// precision, the Newton correction of the mesh flows that the loop
// equations still ask for, each mesh's within twice the flow tolerance of
// the flows it moves (its own and its branches') plus twice its float
// resolution: the float noise of its drops (a
// few float steps of each law's largest term, and its slope times a few
// float steps of the mesh flows its branch is made of) through its
// stiffness.
// A steep law's drop is resolved no finer than that; a flat law's small
// head residual can still hide a flow error, which shows here.
struct MeshCheck {
  double largest = 0.0;  // the largest mesh flow, kg/s
  int worst_mesh = 0;    // the mesh furthest from its solution for its allowance; -1 singular
  double correction = 0.0, allowed = 0.0, flow = 0.0;  // of that mesh, kg/s
  bool holds() const { return worst_mesh == 0; }
  std::string what() const {
    if (worst_mesh < 0) return "the loop equations are singular at the final flows";
    char text[200];
    std::snprintf(text, sizeof text, "mesh %d of flow %.9g kg/s still needs %.9g kg/s, allowed %.9g (largest mesh flow %.9g)",
                  worst_mesh, flow, correction, allowed, largest);
    return text;
  }
};

inline MeshCheck check_mesh_balance() {
  MeshCheck c;
  const LawsAfresh afresh;
  const int n = PFDA4.NBRANCH_REQUIRED, nm = PFDAT.NMESH;
  std::vector<double> drop(n + 1), slope(n + 1), noise(n + 1), flows(n + 1);
  std::vector<bool> drives(n + 1), head(n + 1);
  // The float step of the pressures the network holds: its largest
  // junction pressure or head.
  double pressure = largest_pressure_step();
  // A float step of a float value, so that a drop gone below the smallest
  // normal float keeps the step floats give it.
  auto step = [](float x) {
    x = std::fabs(x);
    return static_cast<double>(std::nextafter(x, std::numeric_limits<float>::infinity()) - x);
  };
  for (int m = 1; m <= nm; ++m) c.largest = std::fmax(c.largest, std::fabs(PFDA7.QM(m)));
  // The flows each mesh moves: its own and its branches'.
  std::vector<double> moves(nm, 0.0);
  for (int m = 1; m <= nm; ++m) moves[m - 1] = std::fabs(PFDA7.QM(m));
  for (int ii = 1; ii <= n; ++ii)
    for (int m = 1; m <= nm; ++m)
      if (PFDA6.ICON(m, ii) != 0) moves[m - 1] = std::fmax(moves[m - 1], std::fabs(PFDA7.Q0(ii)));
  for (int ii = 1; ii <= n; ++ii) {
    const float q = PFDA7.Q0(ii);
    float quad[3], deriv[2];
    int istat = 0;
    BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), quad, deriv, q, false, istat);
    const double t1 = quad[0], t2 = static_cast<double>(quad[1]) * q,
                 t3 = static_cast<double>(quad[2]) * std::fabs(q) * q;
    drop[ii] = t1 + t2 + t3;
    slope[ii] = quad[1] + 2.0 * quad[2] * std::fabs(q);
    float largest = std::fabs(q);
    int meshes = 0;
    for (int m = 1; m <= nm; ++m)
      if (PFDA6.ICON(m, ii) != 0) {
        largest = std::fmax(largest, std::fabs(PFDA7.QM(m)));
        ++meshes;
      }
    flows[ii] = largest;
    noise[ii] = 4.0 * step(static_cast<float>(std::fmax(std::fabs(t1), std::fmax(std::fabs(t2), std::fabs(t3))))) +
                4.0 * std::fabs(slope[ii]) * step(largest);
    drives[ii] = quad[0] != 0.0f || meshes > 1;
    head[ii] = quad[0] != 0.0f;
    pressure = std::fmax(pressure, step(quad[0]));
  }
  // J x = F by elimination with partial pivoting, the laws at slopes S;
  // false when J is singular.
  std::vector<double> J, F, noise_of, stiff, matrix;
  std::vector<bool> driven;
  auto solve = [&](const std::vector<double>& s) {
    J.assign(static_cast<std::size_t>(nm) * nm, 0.0);
    F.assign(nm, 0.0);
    noise_of.assign(nm, 0.0);
    stiff.assign(nm, 0.0);
    driven.assign(nm, false);
    for (int ii = 1; ii <= n; ++ii) {
      for (int j = 1; j <= nm; ++j) {
        const int sj = PFDA6.ICON(j, ii);
        if (sj == 0) continue;
        F[j - 1] += sj * drop[ii];
        noise_of[j - 1] += noise[ii];
        driven[j - 1] = driven[j - 1] || drives[ii];
        for (int k = 1; k <= nm; ++k) {
          const int sk = PFDA6.ICON(k, ii);
          if (sk != 0) J[(j - 1) * nm + (k - 1)] += sj * sk * s[ii];
        }
      }
    }
    for (int m = 0; m < nm; ++m) stiff[m] = std::fabs(J[m * nm + m]);
    matrix = J;
    for (int col = 0; col < nm; ++col) {
      int pivot = col;
      for (int r = col + 1; r < nm; ++r)
        if (std::fabs(J[r * nm + col]) > std::fabs(J[pivot * nm + col])) pivot = r;
      if (J[pivot * nm + col] == 0.0) return false;
      if (pivot != col) {
        for (int k = 0; k < nm; ++k) std::swap(J[pivot * nm + k], J[col * nm + k]);
        std::swap(F[pivot], F[col]);
      }
      for (int r = col + 1; r < nm; ++r) {
        const double f = J[r * nm + col] / J[col * nm + col];
        if (f == 0.0) continue;
        for (int k = col; k < nm; ++k) J[r * nm + k] -= f * J[col * nm + k];
        F[r] -= f * F[col];
      }
    }
    for (int r = nm - 1; r >= 0; --r) {
      double v = F[r];
      for (int k = r + 1; k < nm; ++k) v -= J[r * nm + k] * F[k];
      F[r] = v / J[r * nm + r];
    }
    return true;
  };
  if (!solve(slope)) {
    // A mesh made only of laws without slope where they stand (pumps on
    // their curves, losses at no flow, an open control valve) has no
    // stiffness: such a law is judged by the lesser of its secants over 1 %
    // of its flow (or of the largest mesh flow) either side. A law flat on
    // a side has none, and a mesh of such laws alone stays singular.
    std::vector<double> least = slope;
    for (int ii = 1; ii <= n; ++ii) {
      if (slope[ii] != 0.0) continue;
      const float q = PFDA7.Q0(ii);
      const float h = 0.01f * std::fmax(std::fabs(q), static_cast<float>(c.largest));
      auto drop_at = [ii](float m) {
        const float stored = PFDA7.Q0(ii);
        PFDA7.Q0(ii) = m;
        float quad[3], deriv[2];
        int istat = 0;
        BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), quad, deriv, m, false, istat);
        PFDA7.Q0(ii) = stored;
        return quad[0] + static_cast<double>(quad[1]) * m + static_cast<double>(quad[2]) * std::fabs(m) * m;
      };
      const float above = q + h, below = q - h;
      if (!(below < q && q < above)) continue;
      const double up = (drop_at(above) - drop[ii]) / (above - q), down = (drop[ii] - drop_at(below)) / (q - below);
      least[ii] = std::fmin(std::fabs(up), std::fabs(down));
    }
    if (!solve(least)) {
      c.worst_mesh = -1;
      return c;
    }
  }
  // Without a head anywhere in the network nothing drives any mesh.
  bool any_head = false;
  for (int ii = 1; ii <= n; ++ii) any_head = any_head || head[ii];
  double worst = 0.0;
  for (int m = 1; m <= nm; ++m) {
    const double flow = PFDA7.QM(m);
    // A mesh that nothing could drive (no head, no branch shared) is
    // resolved once its drops are below a float step of the pressures.
    const double own_noise = driven[m - 1] && any_head ? noise_of[m - 1] : std::fmax(noise_of[m - 1], pressure);
    double resolution = stiff[m - 1] > 0.0 ? own_noise / stiff[m - 1] : 0.0;
    double allowed = 2.0 * PERMISSABLE_ERROR.TOLE * moves[m - 1] + 2.0 * resolution;
    const double need = std::fabs(F[m - 1]);
    if (need > allowed) {
      // The noise of every branch's drops reaches this mesh's correction
      // through the whole matrix: a row of its inverse (it is symmetric).
      std::vector<double> a = matrix, row(nm, 0.0);
      row[m - 1] = 1.0;
      for (int col = 0; col < nm; ++col) {
        int pivot = col;
        for (int r = col + 1; r < nm; ++r)
          if (std::fabs(a[r * nm + col]) > std::fabs(a[pivot * nm + col])) pivot = r;
        if (a[pivot * nm + col] == 0.0) break;
        for (int k = 0; k < nm; ++k) std::swap(a[pivot * nm + k], a[col * nm + k]);
        std::swap(row[pivot], row[col]);
        for (int r = col + 1; r < nm; ++r) {
          const double f = a[r * nm + col] / a[col * nm + col];
          for (int k = col; k < nm; ++k) a[r * nm + k] -= f * a[col * nm + k];
          row[r] -= f * row[col];
        }
      }
      for (int r = nm - 1; r >= 0; --r) {
        double v = row[r];
        for (int k = r + 1; k < nm; ++k) v -= a[r * nm + k] * row[k];
        row[r] = a[r * nm + r] != 0.0 ? v / a[r * nm + r] : 0.0;
      }
      double carried = 0.0;
      for (int ii = 1; ii <= n; ++ii) {
        double moved = 0.0;
        for (int k = 1; k <= nm; ++k) moved += PFDA6.ICON(k, ii) * row[k - 1];
        carried += std::fabs(moved) * noise[ii];
      }
      resolution = std::fmax(resolution, carried);
      allowed = 2.0 * PERMISSABLE_ERROR.TOLE * moves[m - 1] + 2.0 * resolution;
    }
    if (need > allowed && need / allowed > worst) {
      worst = allowed > 0.0 ? need / allowed : std::numeric_limits<double>::infinity();
      c.worst_mesh = m;
      c.correction = F[m - 1];
      c.allowed = allowed;
      c.flow = flow;
    }
  }
  return c;
}
