// The exact solution of a network's own laws near the results the last
// analysis left: Newton's method in double precision on the mesh flows,
// started from the stored mesh flows, with the openings and held heads the
// analysis stored, every branch law worked out afresh by BUILD_BRANCH_LOSSES
// (elements, tees that read their neighbours' flows, end fittings). The
// laws' coefficients are floats of the float flow, so no flow is finer than
// float resolution: Newton stops there. Where a law jumps at zero flow (a
// tee's loss referred to the combined flow) no flow meets it exactly, and
// the flow is resolved to the float steps of its mesh flows instead.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "result_laws.h"
#include "solver/solver.h"

// A float step of X (its magnitude).
inline double float_step_of(double x) {
  const float f = static_cast<float>(std::fabs(x));
  return static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) - f;
}

struct ExactSolution {
  bool solved = false;  // Newton came within float resolution
  std::string why;      // when not
  int iterations = 0;
  double resolution = 0.0;  // the largest branch flow change of the last Newton step, kg/s
  std::vector<double> flow;      // by list position - 1, kg/s
  std::vector<double> drop;      // by list position - 1, bar
  std::vector<double> pressure;  // by compact node - 1, bar
  // Each junction's pressure is only as good as the drops on its way from the
  // reference: a few float steps of each drop's terms and of its flows times
  // its slope, summed along the best way (bar).
  std::vector<double> pressure_resolution;
  // A flow is only as good as the laws' float noise lets the iteration
  // balance its meshes: a few float steps of each term of a mesh over the
  // mesh's stiffness (the diagonal of the matrix), summed over the meshes
  // of the branch (kg/s, by list position - 1).
  std::vector<double> flow_resolution;
  double largest_flow = 0.0, largest_drop = 0.0, largest_term = 0.0;
};

namespace exact_detail {

// Working the laws out at flows other than the stored ones: the flows go
// into Q0 (tees read their neighbours' there), and the held heads of
// displacement pumps and control valves are put back before each law, which
// would otherwise adapt them. Everything is put back when it goes.
class TrialLaws {
 public:
  TrialLaws() : n_(PFDA4.NBRANCH_REQUIRED), stored_(n_) {
    for (int ii = 1; ii <= n_; ++ii) stored_[ii - 1] = PFDA7.Q0(ii);
    for (int ii = 1; ii <= n_; ++ii) {
      const int b = PFDA4.IREQUIRED_BRANCH(ii);
      for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
        const int j = IGET_JPOS(b, k);
        const int kind = ELEMENTS.ITYPE_EL(j);
        if (HOLDS_WORKING_HEAD(kind)) held_.push_back({j, ELEMENTS.SPARE_DATA(1, j), ELEMENTS.EL_DATA(1, j)});
      }
    }
  }
  ~TrialLaws() {
    for (int ii = 1; ii <= n_; ++ii) PFDA7.Q0(ii) = stored_[ii - 1];
    put_back_held();
  }
  TrialLaws(const TrialLaws&) = delete;
  TrialLaws& operator=(const TrialLaws&) = delete;

  void set_flows(const std::vector<double>& q) {
    for (int ii = 1; ii <= n_; ++ii) PFDA7.Q0(ii) = static_cast<float>(q[ii - 1]);
  }
  // The drop of list position ii at flow Q (bar), its slope by its own
  // linearisation and its largest term; the other flows as set.
  double drop(int ii, double q, double* slope = nullptr, double* term = nullptr, double* curvature = nullptr) {
    const float before = PFDA7.Q0(ii);
    PFDA7.Q0(ii) = static_cast<float>(q);
    put_back_held();
    float quad[3], deriv[2];
    int istat = 0;
    BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), quad, deriv, static_cast<float>(q), false, istat);
    PFDA7.Q0(ii) = before;
    const double t1 = quad[0], t2 = static_cast<double>(quad[1]) * q, t3 = static_cast<double>(quad[2]) * std::fabs(q) * q;
    if (slope != nullptr) *slope = quad[1] + 2.0 * static_cast<double>(quad[2]) * std::fabs(q);
    if (term != nullptr) *term = std::fmax(std::fabs(t1), std::fmax(std::fabs(t2), std::fabs(t3)));
    if (curvature != nullptr) *curvature = std::fabs(quad[2]);
    return t1 + t2 + t3;
  }
  // The slope for Newton: the law's own linearisation, or its change over a
  // small step where that is steeper (a pump's head, which its law holds
  // fixed). A step across zero flow would straddle a jump there. The laws
  // are floats: over a step of a millionth of the flow their float noise
  // outweighs a flat curve's change (a pump near its shut-off head seemed 20
  // times steeper than its curve, and Newton flipped between two states),
  // so the step is the cube root of float resolution of the flow, where
  // that noise and the curve's bend are balanced.
  double slope(int ii, double q, double scale) {
    double own = 0.0;
    drop(ii, q, &own);
    const double h =
        std::cbrt(static_cast<double>(std::numeric_limits<float>::epsilon())) * std::fmax(std::fabs(q), 1e-3 * scale);
    if (std::fabs(q) <= h) return own;
    const double across = (drop(ii, q + h) - drop(ii, q - h)) / (2.0 * h);
    return std::fmax(own, across);
  }
  float stored(int ii) const { return stored_[ii - 1]; }

 private:
  struct Held {
    int slot;
    float spare, el1;
  };
  void put_back_held() {
    for (const Held& h : held_) {
      ELEMENTS.SPARE_DATA(1, h.slot) = h.spare;
      ELEMENTS.EL_DATA(1, h.slot) = h.el1;
    }
  }
  int n_;
  std::vector<float> stored_;
  std::vector<Held> held_;
};

// Solves A x = b in place by elimination with partial pivoting (A n x n by
// rows); false when A is singular.
inline bool solve_dense(std::vector<double>& a, std::vector<double>& b, int n) {
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
    if (!(std::fabs(a[p * n + c]) > 0.0)) return false;
    if (p != c) {
      for (int k = 0; k < n; ++k) std::swap(a[c * n + k], a[p * n + k]);
      std::swap(b[c], b[p]);
    }
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r * n + c] / a[c * n + c];
      if (f == 0.0) continue;
      for (int k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  for (int c = n - 1; c >= 0; --c) {
    double s = b[c];
    for (int k = c + 1; k < n; ++k) s -= a[c * n + k] * b[k];
    b[c] = s / a[c * n + c];
  }
  return true;
}

}  // namespace exact_detail

// The exact solution near the last analysis's results (ICAL = 1), for the
// openings and held heads it stored. The tables are left as they were.
inline ExactSolution exact_solution() {
  ExactSolution x;
  const LawsAfresh afresh;
  exact_detail::TrialLaws laws;
  const int n = PFDA4.NBRANCH_REQUIRED, nmesh = PFDAT.NMESH, nnode = PFDAT.NNODE;
  // The meshes of each list position, with their directions.
  std::vector<std::vector<std::pair<int, int>>> member(n);
  for (int ii = 1; ii <= n; ++ii)
    for (int m = 1; m <= nmesh; ++m)
      if (PFDA6.ICON(m, ii) != 0) member[ii - 1].push_back({m - 1, PFDA6.ICON(m, ii)});
  std::vector<double> qm(nmesh), q(n), s(n);
  for (int m = 0; m < nmesh; ++m) qm[m] = PFDA7.QM(m + 1);
  auto branch_flows = [&] {
    for (int ii = 0; ii < n; ++ii) {
      double sum = 0.0;
      for (const auto& [m, sign] : member[ii]) sum += sign * qm[m];
      q[ii] = sum;
    }
  };
  branch_flows();
  double scale = 0.0;
  for (int ii = 0; ii < n; ++ii) scale = std::fmax(scale, std::fabs(q[ii]));
  scale = std::fmax(scale, 1e-12);
  // Newton stops once its step is below half a float step of the largest
  // flow, or when the steps no longer shrink (the float steps of the laws'
  // coefficients); the iterate with the smallest step is taken.
  const double target = 0.5 * float_step_of(scale);
  const int most = 200;
  double best = std::numeric_limits<double>::infinity();
  std::vector<double> best_qm = qm;
  int since_best = 0;
  std::vector<double> jac, r;
  for (int it = 1; it <= most && nmesh > 0; ++it) {
    x.iterations = it;
    laws.set_flows(q);
    std::vector<double> dp(n);
    double smax = 0.0;
    for (int ii = 0; ii < n; ++ii) {
      dp[ii] = laws.drop(ii + 1, q[ii]);
      s[ii] = laws.slope(ii + 1, q[ii], scale);
      smax = std::fmax(smax, std::fabs(s[ii]));
    }
    // A law without a slope (a pump on the flat top of its curve) gets a
    // least one, so that the matrix can be solved.
    for (int ii = 0; ii < n; ++ii) s[ii] = std::fmax(s[ii], 1e-12 * smax);
    jac.assign(static_cast<std::size_t>(nmesh) * nmesh, 0.0);
    r.assign(nmesh, 0.0);
    for (int ii = 0; ii < n; ++ii)
      for (const auto& [a, sa] : member[ii]) {
        r[a] += sa * dp[ii];
        for (const auto& [b, sb] : member[ii]) jac[a * nmesh + b] += sa * sb * s[ii];
      }
    if (!exact_detail::solve_dense(jac, r, nmesh)) {
      x.why = "singular matrix at Newton step " + std::to_string(it);
      break;
    }
    double step = 0.0;
    for (int ii = 0; ii < n; ++ii) {
      double d = 0.0;
      for (const auto& [m, sign] : member[ii]) d += sign * r[m];
      step = std::fmax(step, std::fabs(d));
    }
    // Far from the solution, no step moves a flow by more than half the
    // largest.
    const double cut = step > 0.5 * scale ? 0.5 * scale / step : 1.0;
    for (int m = 0; m < nmesh; ++m) qm[m] -= cut * r[m];
    branch_flows();
    if (step < best) {
      best = step;
      best_qm = qm;
      since_best = 0;
    } else if (++since_best > 20) {
      break;
    }
    if (step <= target) break;
  }
  if (nmesh == 0) best = 0.0;
  qm = best_qm;
  branch_flows();
  x.resolution = best;

  // The drops at the exact flows, and the pressures from the reference of
  // each system along the drops best resolved.
  x.flow = q;
  laws.set_flows(q);
  x.drop.assign(n, 0.0);
  std::vector<double> uncertainty(n), noise(n), stiffness(n), curvature(n);
  for (int ii = 0; ii < n; ++ii) {
    double own = 0.0, term = 0.0;
    x.drop[ii] = laws.drop(ii + 1, q[ii], &own, &term, &curvature[ii]);
    const double sl = std::fabs(laws.slope(ii + 1, q[ii], scale));
    x.largest_flow = std::fmax(x.largest_flow, std::fabs(q[ii]));
    x.largest_drop = std::fmax(x.largest_drop, std::fabs(x.drop[ii]));
    x.largest_term = std::fmax(x.largest_term, term);
    // A branch flow is a sum of float mesh flows: one float step of the
    // largest of them moves the drop by that times the slope.
    double flows = std::fabs(q[ii]);
    for (const auto& [m, sign] : member[ii]) flows = std::fmax(flows, std::fabs(qm[m]));
    uncertainty[ii] = 4.0 * float_step_of(term) + 2.0 * float_step_of(flows) * std::fmax(sl, std::fabs(own));
    noise[ii] = 4.0 * float_step_of(term);
    stiffness[ii] = std::fmax(sl, std::fabs(own));
  }
  std::vector<double> mesh_noise(nmesh, 0.0), mesh_stiffness(nmesh, 0.0);
  for (int ii = 0; ii < n; ++ii)
    for (const auto& [m, sign] : member[ii]) {
      mesh_noise[m] += noise[ii];
      mesh_stiffness[m] += stiffness[ii];
    }
  x.flow_resolution.assign(n, 0.0);
  std::vector<double> carried(n, 0.0);
  for (int ii = 0; ii < n; ++ii)
    for (const auto& [m, sign] : member[ii])
      if (mesh_stiffness[m] > 0.0) x.flow_resolution[ii] += mesh_noise[m] / mesh_stiffness[m];
  // The laws' float noise moves every flow through the whole matrix, not
  // only through the diagonal of its own meshes: a chain of flat meshes
  // passes one branch's noise on to the flows of all of them. Each branch's
  // noise is carried by the inverse of the matrix at the exact flows; where
  // a law has no slope (no flow through a quadratic loss) its secant over
  // the noise stands in, since the flow that noise leaves open there is
  // the root of the noise over the curvature.
  if (nmesh > 0 && n > 0) {
    std::vector<double> secant(n);
    for (int ii = 0; ii < n; ++ii)
      secant[ii] = std::fmax(stiffness[ii], std::sqrt(curvature[ii] * noise[ii]));
    std::vector<double> inverse(static_cast<std::size_t>(nmesh) * nmesh, 0.0);
    std::vector<double> matrix;
    bool inverted = true;
    for (int col = 0; col < nmesh && inverted; ++col) {
      matrix.assign(static_cast<std::size_t>(nmesh) * nmesh, 0.0);
      for (int ii = 0; ii < n; ++ii)
        for (const auto& [a, sa] : member[ii])
          for (const auto& [b, sb] : member[ii]) matrix[a * nmesh + b] += sa * sb * secant[ii];
      std::vector<double> unit(nmesh, 0.0);
      unit[col] = 1.0;
      inverted = exact_detail::solve_dense(matrix, unit, nmesh);
      for (int m = 0; m < nmesh; ++m) inverse[m * nmesh + col] = unit[m];
    }
    if (inverted) {
      for (int i = 0; i < n; ++i) {
        if (noise[i] == 0.0) continue;
        // The mesh flows that a unit of head in branch i moves.
        std::vector<double> moved(nmesh, 0.0);
        for (const auto& [mi, si] : member[i])
          for (int m = 0; m < nmesh; ++m) moved[m] += si * inverse[m * nmesh + mi];
        for (int k = 0; k < n; ++k) {
          double g = 0.0;
          for (const auto& [mk, sk] : member[k]) g += sk * moved[mk];
          carried[k] += std::fabs(g) * noise[i];
        }
      }
      for (int k = 0; k < n; ++k) x.flow_resolution[k] = std::fmax(x.flow_resolution[k], carried[k]);
    }
  }
  // A few float steps of the largest flow, or the flows the laws' float
  // noise leaves open: the coefficients' own float steps keep Newton from
  // coming closer.
  const double open_flow =
      x.flow_resolution.empty() ? 0.0 : *std::max_element(x.flow_resolution.begin(), x.flow_resolution.end());
  x.solved = x.why.empty() && best <= 8.0 * float_step_of(scale) + open_flow;
  if (x.why.empty() && !x.solved)
    x.why = "Newton's steps end at " + std::to_string(best) + " kg/s of flows up to " + std::to_string(scale);
  x.pressure.assign(nnode, 0.0);
  x.pressure_resolution.assign(nnode, std::numeric_limits<double>::infinity());
  // The reference of each system as the pressure calculation takes it: the
  // first reference junction met in list order, else the first branch's
  // start at 0 bar.
  int nsystem = 0;
  for (int ii = 1; ii <= n; ++ii) nsystem = std::max(nsystem, PFDA1.LNKSYS(ii));
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  for (int sy = 1; sy <= nsystem; ++sy) {
    int first = 0, node = 0;
    float bar = 0.0f;
    for (int ii = 1; ii <= n && node == 0; ++ii) {
      if (PFDA1.LNKSYS(ii) != sy) continue;
      if (first == 0) first = ii;
      for (int e = 1; e <= 2 && node == 0; ++e)
        for (int j = 1; j <= PFDAT.NREFPR && node == 0; ++j)
          if (PFDA3.IDRNOL(j) == PFDA4.NODMAP(PFDA4.LICON(ii, e))) {
            node = PFDA4.LICON(ii, e);
            bar = PFDA3.RNOINP(j);
          }
    }
    if (node == 0 && first != 0) node = PFDA4.LICON(first, 1);
    if (node == 0) continue;
    x.pressure[node - 1] = bar;
    x.pressure_resolution[node - 1] = 0.0;
    open.push({0.0, node});
  }
  std::vector<std::vector<int>> at(nnode);
  for (int ii = 1; ii <= n; ++ii) {
    at[PFDA4.LICON(ii, 1) - 1].push_back(ii);
    at[PFDA4.LICON(ii, 2) - 1].push_back(ii);
  }
  std::vector<bool> done(nnode, false);
  while (!open.empty()) {
    const auto [d, k] = open.top();
    open.pop();
    if (done[k - 1]) continue;
    done[k - 1] = true;
    for (int ii : at[k - 1]) {
      const int a = PFDA4.LICON(ii, 1), b = PFDA4.LICON(ii, 2);
      const int other = a == k ? b : a;
      if (done[other - 1]) continue;
      const double reached = a == k ? x.pressure[k - 1] - x.drop[ii - 1] : x.pressure[k - 1] + x.drop[ii - 1];
      // The program sums the pressures in float along its walk: each
      // junction it reaches rounds the sum to a float step of its pressure.
      const double via =
          d + uncertainty[ii - 1] + float_step_of(std::fmax(std::fabs(reached), std::fabs(x.pressure[k - 1])));
      if (via >= x.pressure_resolution[other - 1]) continue;
      x.pressure_resolution[other - 1] = via;
      x.pressure[other - 1] = reached;
      open.push({via, other});
    }
  }
  return x;
}

// How far the last analysis's flows and pressures are from the exact
// solution, each against what it is allowed: TOLE times five of the largest
// exact flow (drop), and float resolution (a few float steps of the largest
// flow and of each flow's mesh flows, and its meshes' law terms over their
// stiffness; of the largest law term and of the drops on each junction's
// best way from its reference).
struct ExactComparison {
  double flow_ratio = 0.0, pressure_ratio = 0.0;  // the worst error over its allowance
  int worst_branch = 0, worst_junction = 0;
  double flow_error = 0.0, flow_allowed = 0.0, program_flow = 0.0, exact_flow = 0.0;
  double pressure_error = 0.0, pressure_allowed = 0.0, program_pressure = 0.0, exact_pressure = 0.0;
  bool holds() const { return flow_ratio <= 1.0 && pressure_ratio <= 1.0; }
  std::string what() const {
    return "flow error / allowed " + std::to_string(flow_ratio) + " (branch " + std::to_string(worst_branch) + ": " +
           std::to_string(program_flow) + " kg/s, exact " + std::to_string(exact_flow) + ", allowed " +
           std::to_string(flow_allowed) + "); pressure error / allowed " + std::to_string(pressure_ratio) +
           " (junction " + std::to_string(worst_junction) + ": " + std::to_string(program_pressure) + " bar, exact " +
           std::to_string(exact_pressure) + ", allowed " + std::to_string(pressure_allowed) + ")";
  }
};

inline ExactComparison compare_with_exact(const ExactSolution& x, double tole) {
  ExactComparison c;
  const int n = PFDA4.NBRANCH_REQUIRED;
  for (int ii = 1; ii <= n; ++ii) {
    double steps = 0.0;
    for (int m = 1; m <= PFDAT.NMESH; ++m)
      if (PFDA6.ICON(m, ii) != 0) steps += float_step_of(PFDA7.QM(m));
    const double allowed = 5.0 * tole * x.largest_flow + 4.0 * float_step_of(x.largest_flow) + steps +
                           x.flow_resolution[ii - 1] + x.resolution;
    const double error = std::fabs(PFDA7.Q0(ii) - x.flow[ii - 1]);
    if (error / allowed > c.flow_ratio) {
      c.flow_ratio = error / allowed;
      c.worst_branch = PFDA4.IREQUIRED_BRANCH(ii);
      c.flow_error = error;
      c.flow_allowed = allowed;
      c.program_flow = PFDA7.Q0(ii);
      c.exact_flow = x.flow[ii - 1];
    }
  }
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    const double allowed = 5.0 * tole * x.largest_drop + 4.0 * float_step_of(x.largest_term) +
                           x.pressure_resolution[k - 1] + 2.0 * float_step_of(x.pressure[k - 1]);
    const double error = std::fabs(PFDA7.PNODE(k) - x.pressure[k - 1]);
    const double ratio = error / allowed;
    // A pressure that is not a number is the worst of all.
    if (ratio <= c.pressure_ratio) continue;
    c.pressure_ratio = std::isnan(ratio) ? std::numeric_limits<double>::infinity() : ratio;
    c.worst_junction = PFDA4.NODMAP(k);
    c.pressure_error = error;
    c.pressure_allowed = allowed;
    c.program_pressure = PFDA7.PNODE(k);
    c.exact_pressure = x.pressure[k - 1];
  }
  return c;
}
