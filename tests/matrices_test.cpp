// The 4x4 helpers of the 2-D kernel (row-vector form, translation in row 4)
// and the current 3-D matrix's storage order.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/graphics.h"
#include "model/model.h"

namespace {

void map(const MAT4& A, float x, float y, float z, float& xn, float& yn, float& zn) { TMQNEW(A, x, y, z, xn, yn, zn); }

MAT4 identity() {
  MAT4 A{"A"};
  TMQIDN(A);
  return A;
}

}  // namespace

TEST(Matrices, OperatorsAppendSoTheNewestActsLast) {
  // Shift by 10 then scale by 2: (1 + 10) * 2 = 22, 1 * 2 = 2; the other order
  // 1 * 2 + 10 = 12 (worked by hand).
  MAT4 A = identity();
  TMQSHF(A, 10, 0, 0);
  TMQSCA(A, 2, 2, 1);
  float x, y, z;
  map(A, 1, 1, 0, x, y, z);
  EXPECT_FLOAT_EQ(x, 22);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_FLOAT_EQ(z, 0);

  MAT4 B = identity();
  TMQSCA(B, 2, 2, 1);
  TMQSHF(B, 10, 0, 0);
  map(B, 1, 1, 0, x, y, z);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 2);
}

TEST(Matrices, StorageIsColumnByColumnWithTheTranslationInRowFour) {
  MAT4 A = identity();
  TMQSHF(A, 7, 8, 9);
  // Element (4, j) is value (j - 1) * 4 + 4 of the sixteen.
  EXPECT_FLOAT_EQ(A.data()[3], 7);
  EXPECT_FLOAT_EQ(A.data()[7], 8);
  EXPECT_FLOAT_EQ(A.data()[11], 9);
  EXPECT_FLOAT_EQ(A.data()[15], 1);
}

TEST(Matrices, RotationsAboutEachAxis) {
  // Quarter turns by hand from the rotation tables: about z (1,0,0) -> (0,1,0);
  // about y x' = x C + z S, z' = -x S + z C so (1,0,0) -> (0,0,-1); about x
  // y' = y C - z S, z' = y S + z C so (0,1,0) -> (0,0,1).
  struct Case {
    int axis;
    float in[3], out[3];
  } cases[] = {
      {3, {1, 0, 0}, {0, 1, 0}},
      {3, {0, 1, 0}, {-1, 0, 0}},
      {2, {1, 0, 0}, {0, 0, -1}},
      {2, {0, 0, 1}, {1, 0, 0}},
      {1, {0, 1, 0}, {0, 0, 1}},
      {1, {0, 0, 1}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    MAT4 A = identity();
    TMQROT(A, 3.14159265f / 2.0f, c.axis);
    float x, y, z;
    map(A, c.in[0], c.in[1], c.in[2], x, y, z);
    EXPECT_NEAR(x, c.out[0], 1e-6) << "axis " << c.axis;
    EXPECT_NEAR(y, c.out[1], 1e-6) << "axis " << c.axis;
    EXPECT_NEAR(z, c.out[2], 1e-6) << "axis " << c.axis;
  }
}

TEST(Matrices, ProductPutsTheConcatenatedMatrixOnTheLeft) {
  // CONCAT = shift (1, 2, 3), OPERAT = scale 2: CONCAT . OPERAT maps p to
  // (p + t) * 2, so (1, 1, 1) goes to (4, 6, 8); the other product to (3, 4, 5).
  MAT4 shift = identity(), scale = identity(), R{"R"};
  TMQSHF(shift, 1, 2, 3);
  TMQSCA(scale, 2, 2, 2);
  TMQPRD(R, scale, shift);
  float x, y, z;
  map(R, 1, 1, 1, x, y, z);
  EXPECT_FLOAT_EQ(x, 4);
  EXPECT_FLOAT_EQ(y, 6);
  EXPECT_FLOAT_EQ(z, 8);
  TMQPRD(R, shift, scale);
  map(R, 1, 1, 1, x, y, z);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 4);
  EXPECT_FLOAT_EQ(z, 5);
}

TEST(Matrices, ShearAddsOneCoordinateToAnother) {
  // H(2, 1) = 0.5: x' = x + 0.5 y.
  MAT4 A = identity();
  TMQSHR(A, 2, 1, 0.5f);
  float x, y, z;
  map(A, 3, 4, 0, x, y, z);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 4);
}

TEST(Matrices, InverseMapsPaperPointsBackToUserPoints) {
  MAT4 A = identity();
  TMQSHF(A, -3, 4, 0);
  TMQROT(A, 0.7f, 3);
  TMQSCA(A, 2.5f, 0.4f, 1);
  TMQSHF(A, 100, 50, 0);
  const float pts[][2] = {{0, 0}, {1, 2}, {-37.5f, 12.25f}, {1000, -2000}};
  for (const auto& p : pts) {
    float xs, ys, zs, xw = 0, yw = 0;
    map(A, p[0], p[1], 0, xs, ys, zs);
    TMQWRL(A, xs, ys, xw, yw);
    EXPECT_NEAR(xw, p[0], 1e-3 * (1 + std::fabs(p[0])));
    EXPECT_NEAR(yw, p[1], 1e-3 * (1 + std::fabs(p[1])));
  }
}

TEST(Matrices, SingularInverseLeavesTheOutputs) {
  // Scaled by 0 in x: determinant 0, XW and YW keep what was passed in.
  MAT4 A = identity();
  TMQSCA(A, 0, 1, 1);
  float xw = 17, yw = -4;
  TMQWRL(A, 5, 6, xw, yw);
  EXPECT_EQ(xw, 17);
  EXPECT_EQ(yw, -4);
}

TEST(Matrices, SavedTransformationsTravelAsSixteenValuesInStorageOrder) {
  TMQIDN(GSLDAT.RQMAT2);
  TMQSHF(GSLDAT.RQMAT2, 5, 6, 0);
  float saved[16];
  TRSAVE(saved);
  EXPECT_FLOAT_EQ(saved[3], 5);
  EXPECT_FLOAT_EQ(saved[7], 6);
  CANCEL();
  TRREST(saved);
  EXPECT_FLOAT_EQ(GSLDAT.RQMAT2(4, 1), 5);
  EXPECT_FLOAT_EQ(GSLDAT.RQMAT2(4, 2), 6);

  // The 3-D matrix: element (i, j) is value (j - 1) * 4 + i, restored bit for bit.
  float q[16];
  for (int k = 0; k < 16; ++k) q[k] = 0.1f * static_cast<float>(k) + 1.0f / 3.0f;
  TRREST_3D(q);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(EYEPOS.Q(i, j), q[(j - 1) * 4 + i - 1]);
  float back[16];
  TRSAVE_3D(back);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(back[k], q[k]);
}

TEST(Matrices, ViewsOfTheNetworkHoldTheMatricesInStorageOrder) {
  // The network file's writer saves the view into VIEWS and its reader hands it back.
  TMQIDN(GSLDAT.RQMAT2);
  TMQSCA(GSLDAT.RQMAT2, 3, 4, 1);
  TRSAVE(VIEWS.ARRAY.plane(2));
  EXPECT_FLOAT_EQ(VIEWS.ARRAY(1, 1, 2), 3);
  EXPECT_FLOAT_EQ(VIEWS.ARRAY(2, 2, 2), 4);
  CANCEL();
  TRREST(VIEWS.ARRAY.plane(2));
  EXPECT_FLOAT_EQ(GSLDAT.RQMAT2(2, 2), 4);

  TMQIDN(EYEPOS.Q);
  EYEPOS.Q(1, 4) = 12;
  TRSAVE_3D(VIEWS.ARRAY_3D);
  EXPECT_FLOAT_EQ(VIEWS.ARRAY_3D(1, 4), 12);
  TMQIDN(EYEPOS.Q);
  TRREST_3D(VIEWS.ARRAY_3D);
  EXPECT_FLOAT_EQ(EYEPOS.Q(1, 4), 12);
}
