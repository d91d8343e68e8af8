// Gauss elimination with complete pivoting.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/solver.h"

TEST(GaussElimination8, SmallSystemsAndStatus) {
  struct Case {
    int m;
    std::vector<double> a;  // by columns
    std::vector<double> r;
    double eps;
    int ier;
    std::vector<double> x;
  };
  // Solutions by hand.
  const Case cases[] = {
      {1, {4}, {2}, 0, 0, {0.5}},
      {2, {0, 1, 1, 0}, {3, 5}, 0, 0, {5, 3}},                  // largest element off the diagonal
      {2, {1, 0, 0, 1e-4}, {1, 1e-4}, 1e-3, 1, {1, 1}},         // second pivot 1e-4 <= 1e-3 x 1
      {2, {1, 0, 0, 1e-4}, {1, 1e-4}, 0, 0, {1, 1}},            // no warning without a tolerance
      {2, {1, 1, 2, 2}, {3, 3}, 0, -1, {}},                     // two equal rows
      {2, {0, 0, 0, 0}, {1, 1}, 0, -1, {}},                     // all zero
      // 3 x 3: x = (1, -2, 3) for A = [2 1 -1; -3 -1 2; -2 1 2]
      {3, {2, -3, -2, 1, -1, 1, -1, 2, 2}, {-3, 5, 2}, 0, 0, {1, -2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<double> a = c.a;
    std::vector<double> r = c.r;
    int ier = -99;
    GAUSS_ELIMINATION8(r.data(), a.data(), c.m, 1, c.eps, ier);
    EXPECT_EQ(ier, c.ier) << "m " << c.m;
    for (std::size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(r[i], c.x[i], 1e-12) << i;
  }
  int ier = 5;
  GAUSS_ELIMINATION8(nullptr, nullptr, 0, 1, 0.0, ier);
  EXPECT_EQ(ier, -1);
}

TEST(GaussElimination8, BadlyScaledSystemWithSeveralRightHandSides) {
  // Rows scaled from 1e-8 to 1e8 and a pivot that plain elimination in order
  // would take as 1e-12; the exact solution of each column is set first and
  // R = A x worked out from it.
  const int m = 4;
  const double rows[4][4] = {
      {1e-12, 1.0, 2.0, -1.0},
      {1e8, 3e8, -2e8, 1e8},
      {1e-8, -2e-8, 5e-8, 3e-8},
      {4.0, 1.0, 1.0, 7.0},
  };
  const double x1[4] = {1, 2, 3, 4};
  const double x2[4] = {-0.5, 0.25, 8, -3};
  std::vector<double> a(m * m);
  std::vector<double> r(2 * m, 0.0);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) {
      a[i + j * m] = rows[i][j];
      r[i] += rows[i][j] * x1[j];
      r[i + m] += rows[i][j] * x2[j];
    }
  }
  int ier = -99;
  GAUSS_ELIMINATION8(r.data(), a.data(), m, 2, 0.0, ier);
  EXPECT_EQ(ier, 0);
  for (int i = 0; i < m; ++i) {
    EXPECT_NEAR(r[i], x1[i], 1e-7) << i;
    EXPECT_NEAR(r[i + m], x2[i], 1e-7) << i;
  }
}

TEST(GaussElimination8, WarningReportsTheFirstSmallPivotOnly) {
  // diag(1, 1e-5, 1e-6): with EPS = 1e-4 steps 2 and 3 are small; IER = 1.
  std::vector<double> a = {1, 0, 0, 0, 1e-5, 0, 0, 0, 1e-6};
  std::vector<double> r = {1, 2e-5, 3e-6};
  int ier = -99;
  GAUSS_ELIMINATION8(r.data(), a.data(), 3, 1, 1e-4, ier);
  EXPECT_EQ(ier, 1);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[1], 2, 1e-9);
  EXPECT_NEAR(r[2], 3, 1e-9);
}

TEST(GaussElimination, SinglePrecisionTwin) {
  std::vector<float> a = {2, -3, -2, 1, -1, 1, -1, 2, 2};
  std::vector<float> r = {-3, 5, 2};
  int ier = -99;
  GAUSS_ELIMINATION(r.data(), a.data(), 3, 1, 0.0f, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(r[0], 1.0f, 1e-5);
  EXPECT_NEAR(r[1], -2.0f, 1e-5);
  EXPECT_NEAR(r[2], 3.0f, 1e-5);
}
