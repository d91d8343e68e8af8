// Table interpolation, the least-squares fits and the row sorts.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/solver.h"

namespace {

// x = 0.5 i^2 (uneven spacing), y = sqrt(x), i = 1..10.
struct SqrtTable {
  float x[10];
  float y[10];
  SqrtTable() {
    for (int i = 1; i <= 10; ++i) {
      x[i - 1] = 0.5f * i * i;
      y[i - 1] = std::sqrt(x[i - 1]);
    }
  }
};

}  // namespace

TEST(Getuse, WindowShiftedInwardsAtTheEnds) {
  const SqrtTable t;
  struct Case {
    float xreq;
    int n;
    int istart;
    int ierr;
  };
  // First I >= 2 with X(I) >= XREQ gives ISTART = max(1, min(I - 2, N - 3)).
  const Case cases[] = {
      {0.5f, 10, 1, 0},    // X(1): I = 2
      {1.25f, 10, 1, 0},   // I = 2
      {10.25f, 10, 3, 0},  // I = 5
      {45.25f, 10, 7, 0},  // I = 10, shifted in to N - 3
      {50.0f, 10, 7, 0},   // X(N)
      {50.01f, 10, 0, 1},  // above
      {0.49f, 10, 0, 1},   // below
      {0.5f, 1, 0, 1},     // a one-point table has no I from 2
      {1.0f, 2, 1, 0},     // two points: N - 3 < 1
  };
  for (const Case& c : cases) {
    int istart = 0;
    int ierr = -7;
    GETUSE(t.x, c.n, c.xreq, istart, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.xreq << " n " << c.n;
    if (c.ierr == 0) {
      EXPECT_EQ(istart, c.istart) << c.xreq;
    }
  }
}

TEST(Interp, FourPointLagrangeInsideAndAtTheEnds) {
  const SqrtTable t;
  struct Case {
    float xreq;
    double want;
  };
  // Lagrange polynomials through the window's points, evaluated in double by
  // a short script: points 1-4 at 1.25, 3-6 at 10.25, 7-10 at 45.25.
  const Case cases[] = {
      {1.25f, 1.095384165498804},
      {10.25f, 3.2044506699526565},
      {45.25f, 6.726066812317802},  // points 6-9 would give 6.73538
      {0.5f, std::sqrt(0.5)},       // the ends return the table values
      {50.0f, std::sqrt(50.0)},
      {18.0f, std::sqrt(18.0)},     // a table point inside
  };
  for (const Case& c : cases) {
    float yout = -1.0f;
    INTERP(t.x, t.y, 10, c.xreq, yout);
    EXPECT_NEAR(yout, c.want, 2e-6 * c.want) << c.xreq;
  }
}

TEST(Interp, OutsideTheTableLeavesTheResultAlone) {
  const SqrtTable t;
  for (float xreq : {0.4999f, 50.001f, -1e10f, 1e10f}) {
    float yout = 123.0f;
    INTERP(t.x, t.y, 10, xreq, yout);
    EXPECT_EQ(yout, 123.0f) << xreq;
  }
  // A one-point table never interpolates, not even at its own point.
  for (float xreq : {0.4f, 0.5f, 0.6f}) {
    float yout = 123.0f;
    INTERP(t.x, t.y, 1, xreq, yout);
    EXPECT_EQ(yout, 123.0f) << xreq;
  }
}

TEST(Interp, ShortTablesAreLinearOrQuadraticAndCubicsExact) {
  const float x2[] = {1, 3};
  const float y2[] = {2, 6};
  float yout = 0;
  INTERP(x2, y2, 2, 2.5f, yout);
  EXPECT_FLOAT_EQ(yout, 5.0f);  // straight line
  const float x3[] = {1, 2, 4};
  const float y3[] = {1, 4, 16};
  INTERP(x3, y3, 3, 3.0f, yout);
  EXPECT_FLOAT_EQ(yout, 9.0f);  // parabola y = x^2
  const float x5[] = {1, 2, 3, 4, 5};
  const float y5[] = {1, 8, 27, 64, 125};
  INTERP(x5, y5, 5, 2.5f, yout);
  EXPECT_FLOAT_EQ(yout, 15.625f);  // four points reproduce y = x^3
  INTERP(x5, y5, 5, 4.5f, yout);
  EXPECT_FLOAT_EQ(yout, 91.125f);
}

TEST(Intrp1, StatusAndShortTables) {
  const SqrtTable t;
  float yout = 0;
  int ierr = -1;
  INTRP1(t.x, t.y, 3, 40.0f, yout, ierr);  // fewer than 4 points: Y(1), no test of XREQ
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(yout, t.y[0]);
  yout = 9;
  INTRP1(t.x, t.y, 10, 60.0f, yout, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(yout, 9.0f);
  INTRP1(t.x, t.y, 10, 10.25f, yout, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(yout, 3.2044506699526565, 1e-5);
}

TEST(Regr, FitsOfEachDegree) {
  struct Case {
    int npnt;
    int method;
    float x[10];
    float y[10];
    double want[4];
    double tol;
  };
  // Expected coefficients from the normal equations solved in exact rational
  // arithmetic by a short script.
  const Case cases[] = {
      {3, 1, {1, 2, 3}, {2, 4, 6}, {0, 2}, 1e-6},
      {4, 1, {0, 1, 2, 3}, {1, 3, 2, 5}, {1.1, 1.1}, 1e-5},
      {5, 2, {0, 1, 2, 3, 4}, {1.0f, 2.5f, 2.0f, 4.5f, 8.0f}, {1.4, -0.4, 0.5}, 1e-4},
      // a pump head curve through three points, flows in m3/s
      {3, 2, {0.0f, 0.01f, 0.02f}, {50, 48, 42}, {50, 0, -20000}, 2e-2},
      {4, 3, {0, 1, 2, 3}, {1, 2.5f, 5, 11.5f}, {1, 2, -1, 0.5}, 1e-4},
      {6, 3, {0, 1, 2, 3, 4, 5}, {1.0f, 2.0f, 0.5f, 3.0f, 7.5f, 14.0f},
       {1.2738095238095237, -0.10515873015873016, -0.2261904761904762, 0.1527777777777778}, 1e-4},
  };
  for (const Case& c : cases) {
    float b[4] = {-9, -9, -9, -9};
    REGR(c.x, c.y, c.npnt, c.method, b);
    for (int k = 0; k <= c.method; ++k) {
      EXPECT_NEAR(b[k], c.want[k], c.tol * std::max(1.0, std::fabs(c.want[k])))
          << "degree " << c.method << " coefficient " << k;
    }
    for (int k = c.method + 1; k < 4; ++k) EXPECT_EQ(b[k], -9.0f) << "beyond the degree";
  }
}

class SortFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const int ids[] = {40, 7, 19, 7, 3};
    for (int i = 1; i <= 5; ++i) {
      SORTNG.ID(i) = ids[i - 1];
      SORTNG.VAL1(i) = 0.5f * i;
      SORTNG.VAL2(i) = -1.0f * i;
    }
    SORTNG.ID(6) = 1;  // beyond L: must stay put
    SORTNG.VAL1(6) = 99;
  }
  void ExpectSorted() {
    // Rows by id with their values: 3 (row 5), 7 (row 2 or 4), 19 (row 3), 40 (row 1).
    const int want_ids[] = {3, 7, 7, 19, 40};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(SORTNG.ID(i), want_ids[i - 1]) << i;
    EXPECT_EQ(SORTNG.VAL1(1), 2.5f);
    EXPECT_EQ(SORTNG.VAL2(1), -5.0f);
    EXPECT_EQ(SORTNG.VAL1(4), 1.5f);
    EXPECT_EQ(SORTNG.VAL1(5), 0.5f);
    EXPECT_EQ(SORTNG.VAL2(5), -1.0f);
    // the two rows of id 7 carry rows 2 and 4 in some order
    EXPECT_EQ(SORTNG.VAL1(2) + SORTNG.VAL1(3), 1.0f + 2.0f);
    EXPECT_EQ(SORTNG.VAL2(2), -2.0f * SORTNG.VAL1(2));
    EXPECT_EQ(SORTNG.ID(6), 1);
    EXPECT_EQ(SORTNG.VAL1(6), 99.0f);
  }
};

TEST_F(SortFixture, OrderAndOrder2SortRowsOnTheIds) {
  ORDER(5);
  ExpectSorted();
  SetUp();
  ORDER2(5);
  ExpectSorted();
}

TEST(Sorti, StatusRepairsAndKeyKinds) {
  // Table 4 x 2: column 1 integer, column 2 real.
  int ix[8] = {4, 1, 3, 2, 0, 0, 0, 0};
  float rx[8] = {0, 0, 0, 0, -3.0f, 1.0f, -0.5f, 2.0f};
  const int itys[2] = {0, 1};
  int l = 4;
  int ity = 1;
  int istat = -1;
  SORTI(ix, rx, itys, 4, 0, l, 1, ity, istat);
  EXPECT_EQ(istat, 1 + 4);  // M < 1, M < ISORT
  SORTI(ix, rx, itys, 4, 2, l, 0, ity, istat);
  EXPECT_EQ(istat, 2);
  EXPECT_EQ(ix[0], 4);  // nothing sorted

  // Descending on the real column, L cut to N, ITY kept.
  l = 9;
  ity = -1;
  SORTI(ix, rx, itys, 4, 2, l, 2, ity, istat);
  EXPECT_EQ(istat, 16);
  EXPECT_EQ(l, 4);
  const float want_r[] = {2.0f, 1.0f, -0.5f, -3.0f};
  const int want_i[] = {2, 1, 3, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rx[4 + i], want_r[i]);
    EXPECT_EQ(ix[i], want_i[i]);  // the integer column moves with its rows
  }
  // By magnitude, ascending whatever the sign of ITY; a bad ITY becomes 1.
  ity = -2;
  SORTI(ix, rx, itys, 4, 2, l, 2, ity, istat);
  EXPECT_EQ(istat, 0);
  const float want_m[] = {-0.5f, 1.0f, 2.0f, -3.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rx[4 + i], want_m[i]);
  ity = 5;
  SORTI(ix, rx, itys, 4, 2, l, 1, ity, istat);
  EXPECT_EQ(istat, 8);
  EXPECT_EQ(ity, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ix[i], i + 1);
}
