// Gauss elimination with complete pivoting.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel_path_param.h"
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

TEST(GaussElimination8, TiesGoToTheFirstRowThenTheFirstColumn) {
  // Rows (4 0 0 0; 0 0 1 1; 0 1 0 0; 0 0 0 1): after the first step every
  // remaining 1 ties; the search row by row takes row 2, column 3, so the
  // second step swaps columns 2 and 3 and keeps the offset 1 in A(2,2).
  // By hand: x4 = 4, x2 = 3, x3 = 2 - x4 = -2, x1 = 1.
  std::vector<double> a = {4, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1};
  std::vector<double> r = {4, 2, 3, 4};
  int ier = -99;
  GAUSS_ELIMINATION8(r.data(), a.data(), 4, 1, 0.0, ier);
  ASSERT_EQ(ier, 0);
  EXPECT_EQ(a[1 + 1 * 4], 1.0);
  EXPECT_EQ(r, (std::vector<double>{1, 3, -2, 4}));
}

namespace {

// The plain elimination: every element of the remaining rows and columns
// updated and searched at every step, row by row; the fast one must give
// exactly the same numbers.
void plain_elimination(double* R, double* A, int M, int N, int& IER) {
  auto a = [&](int i, int j) -> double& { return A[(i - 1) + (j - 1) * M]; };
  auto r = [&](int i, int j) -> double& { return R[(i - 1) + (j - 1) * M]; };
  IER = 0;
  double piv = 0;
  int pi = 1, pj = 1;
  for (int j = 1; j <= M; ++j)
    for (int i = 1; i <= M; ++i)
      if (std::fabs(a(i, j)) > piv) piv = std::fabs(a(i, j)), pi = i, pj = j;
  for (int k = 1; k <= M; ++k) {
    if (!(piv > 0)) {
      IER = -1;
      return;
    }
    double pivi = 1.0 / a(pi, pj);
    for (int n = 1; n <= N; ++n) {
      double t = pivi * r(pi, n);
      r(pi, n) = r(k, n);
      r(k, n) = t;
    }
    if (k == M) break;
    for (int i = k; i <= M; ++i) std::swap(a(i, k), a(i, pj));
    for (int j = k; j <= M; ++j) {
      double t = pivi * a(pi, j);
      a(pi, j) = a(k, j);
      a(k, j) = t;
    }
    a(k, k) = pj - k;
    piv = 0;
    for (int i = k + 1; i <= M; ++i) {
      double m = -a(i, k);
      for (int j = k + 1; j <= M; ++j) {
        a(i, j) = a(i, j) + m * a(k, j);
        if (std::fabs(a(i, j)) > piv) piv = std::fabs(a(i, j)), pi = i, pj = j;
      }
      for (int n = 1; n <= N; ++n) r(i, n) = r(i, n) + m * r(k, n);
    }
  }
  for (int i = M - 1; i >= 1; --i) {
    int shift = static_cast<int>(a(i, i) + 0.5);
    for (int n = 1; n <= N; ++n) {
      double t = r(i, n);
      for (int j = i + 1; j <= M; ++j) t = t - a(i, j) * r(j, n);
      r(i, n) = r(i + shift, n);
      r(i + shift, n) = t;
    }
  }
}

// Sparse systems of small integers (many zeros, many ties), some singular,
// from a fixed seed: case T is of order up to the mesh limit, or past it from
// case BEYOND on, with RHS right-hand sides.
struct SparseSystem {
  int m;
  std::vector<double> a, r;
};
class SparseSystems {
 public:
  explicit SparseSystems(unsigned seed) : seed_(seed) {}
  SparseSystem next(int t, int beyond, int rhs) {
    const int m = t < beyond ? 1 + static_cast<int>(draw() % 150) : 151 + static_cast<int>(draw() % 20);
    const int density = 1 + t % 6;  // in 20
    SparseSystem s{m, std::vector<double>(m * m), std::vector<double>(rhs * m)};
    for (double& v : s.a) v = draw() % 20 < static_cast<unsigned>(density) ? static_cast<double>(draw() % 7) - 3.0 : 0.0;
    if (t % 3 != 0)
      for (int i = 0; i < m; ++i) s.a[i + i * m] += 8.0 + static_cast<double>(draw() % 5) / 8.0;
    for (double& v : s.r) v = static_cast<double>(draw() % 21) - 10.0;
    return s;
  }

 private:
  unsigned draw() { return seed_ = seed_ * 1103515245u + 12345u, (seed_ >> 16) & 0x7fff; }
  unsigned seed_;
};

// The raw bits, so that a zero of the other sign counts as a difference.
std::vector<std::uint64_t> bits_of(const std::vector<double>& v) {
  std::vector<std::uint64_t> b(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) b[i] = std::bit_cast<std::uint64_t>(v[i]);
  return b;
}

}  // namespace

// The bit-equality tables, on every kernel path of the elimination.
class GaussElimination8Path : public OnKernelPath {};
INSTANTIATE_ON_EVERY_KERNEL_PATH(GaussElimination8Path);

TEST_P(GaussElimination8Path, SparseAndTiedSystemsGiveThePlainEliminationsNumbers) {
  // Sparse systems of small integers (many zeros, many ties), up to the mesh
  // limit and beyond it, some singular: solution, status and the matrix left
  // behind agree bit for bit.
  KERNEL_PATH.IFORCE = GetParam();
  SparseSystems systems(12345);
  for (int t = 0; t < 60; ++t) {
    auto [m, a, r] = systems.next(t, 50, 2);
    std::vector<double> a2 = a, r2 = r;
    int ier = -99, ier2 = -99;
    GAUSS_ELIMINATION8(r.data(), a.data(), m, 2, 0.0, ier);
    plain_elimination(r2.data(), a2.data(), m, 2, ier2);
    ASSERT_EQ(ier, ier2) << "case " << t;
    EXPECT_EQ(bits_of(r), bits_of(r2)) << "case " << t;
    EXPECT_EQ(bits_of(a), bits_of(a2)) << "case " << t;
  }
}

TEST_P(GaussElimination8Path, ColumnsApartGiveTheSameNumbersAndLeaveTheGapAlone) {
  // The same kind of systems with the matrix's columns LDA apart: on whole
  // cache lines (worked on in place) and at an odd distance (worked on in a
  // copy). The rows in the gap hold a value larger than any element, which
  // would be the first pivot if anything read it; they stay as they were.
  static constexpr double GAP = 1e300;
  KERNEL_PATH.IFORCE = GetParam();
  SparseSystems systems(777);
  for (int t = 0; t < 40; ++t) {
    auto [m, a, r] = systems.next(t, 34, 1);
    std::vector<double> a_plain = a, r_plain = r;
    int ier_plain = -99;
    plain_elimination(r_plain.data(), a_plain.data(), m, 1, ier_plain);
    for (long lda : {static_cast<long>((m + 7) / 8 * 8), static_cast<long>(m + 3)}) {
      SCOPED_TRACE("case " + std::to_string(t) + ", columns " + std::to_string(lda) + " apart");
      // 64-byte aligned storage for the whole-line case.
      std::vector<double> store(lda * m + 8, GAP);
      double* w = store.data();
      while (reinterpret_cast<std::uintptr_t>(w) % 64 != 0) ++w;
      for (int c = 0; c < m; ++c)
        for (int i = 0; i < m; ++i) w[i + c * lda] = a[i + c * m];
      std::vector<double> rr = r;
      int ier = -99;
      GAUSS_ELIMINATION8_LD(rr.data(), w, m, lda, 1, 0.0, ier);
      ASSERT_EQ(ier, ier_plain);
      EXPECT_EQ(bits_of(rr), bits_of(r_plain));
      std::vector<double> left(m * m);
      bool gap_kept = true;
      for (int c = 0; c < m; ++c) {
        for (int i = 0; i < m; ++i) left[i + c * m] = w[i + c * lda];
        for (long i = m; i < lda; ++i) gap_kept = gap_kept && w[i + c * lda] == GAP;
      }
      EXPECT_EQ(bits_of(left), bits_of(a_plain));
      EXPECT_TRUE(gap_kept);
    }
  }
}
