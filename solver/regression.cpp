// Least-squares polynomials of degree 1 to 3 through up to ten points, in
// single precision, by the centred sums of the normal equations. The pump
// head fit uses degree 2 through three points.
#include "solver/solver.h"

namespace {

struct PowerSums {
  float n = 0.0f;
  float x[7] = {};   // x[k] = sum of x^k, k = 1..6 (x[0] unused)
  float y = 0.0f;
  float xy[4] = {};  // xy[k] = sum of x^k y, k = 1..3 (xy[0] unused)
};

PowerSums power_sums(const float* X, const float* Y, int NPNT) {
  PowerSums s;
  s.n = static_cast<float>(NPNT);
  for (int i = 0; i < NPNT; ++i) {
    float p = 1.0f;
    for (int k = 1; k <= 6; ++k) {
      p *= X[i];
      s.x[k] += p;
      if (k <= 3) s.xy[k] += p * Y[i];
    }
    s.y += Y[i];
  }
  return s;
}

}  // namespace

void REGR(const float* X, const float* Y, int NPNT, int METHOD, float* B) {
  const PowerSums s = power_sums(X, Y, NPNT);
  const float n = s.n;
  const float sxx = s.x[2] - s.x[1] * s.x[1] / n;
  const float sxy = s.xy[1] - s.x[1] * s.y / n;
  const float sx2 = s.x[3] - s.x[1] * s.x[2] / n;
  const float sx2x2 = s.x[4] - s.x[2] * s.x[2] / n;
  const float sx2y = s.xy[2] - s.y * s.x[2] / n;

  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  if (METHOD == 1) {
    b = sxy / sxx;
  } else if (METHOD == 2) {
    c = (sx2y / sx2 - sxy / sxx) / (sx2x2 / sx2 - sx2 / sxx);
    b = (sxy - sx2 * c) / sxx;
  } else if (METHOD == 3) {
    // Normal equation k (k = 0..3) divided by the power sum at its constant
    // term, less the first: e[k] = (b, c, d coefficients, right-hand side).
    const float lead[4] = {n, s.x[1], s.x[2], s.x[3]};
    const float rhs[4] = {s.y, s.xy[1], s.xy[2], s.xy[3]};
    auto power = [&](int k) { return k == 0 ? n : s.x[k]; };
    float e[3][4];
    for (int k = 1; k <= 3; ++k) {
      for (int m = 1; m <= 3; ++m) e[k - 1][m - 1] = power(k + m) / lead[k] - power(m) / lead[0];
      e[k - 1][3] = rhs[k] / lead[k] - rhs[0] / lead[0];
    }
    // Each divided by its x coefficient, then differences of neighbours.
    for (auto& row : e) {
      const float p = row[0];
      for (float& v : row) v /= p;
    }
    float f[2][3];
    for (int r = 0; r < 2; ++r) {
      for (int m = 0; m < 3; ++m) f[r][m] = e[r][m + 1] - e[r + 1][m + 1];
    }
    // The same once more on the x^2 coefficient leaves the x^3 coefficient.
    for (auto& row : f) {
      const float p = row[0];
      for (float& v : row) v /= p;
    }
    d = (f[0][2] - f[1][2]) / (f[0][1] - f[1][1]);
    c = f[0][2] - f[0][1] * d;
    b = e[0][3] - e[0][1] * c - e[0][2] * d;
  } else {
    return;
  }
  B[0] = s.y / n - b * (s.x[1] / n) - c * s.x[2] / n - d * s.x[3] / n;
  if (METHOD >= 1) B[1] = b;
  if (METHOD >= 2) B[2] = c;
  if (METHOD >= 3) B[3] = d;
}
