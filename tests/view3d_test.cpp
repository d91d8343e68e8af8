// The 3-D view layer: the polar angle, matrix builders, viewing matrices and
// the isometric scene, turns about a point, and the 3-D drawing calls.
#include <cmath>

#include "tests/graphics_test_support.h"

using View3D = GraphicsTest;

namespace {

constexpr float PI = 3.14159265f;

// The drawn direction of one world unit along an axis: Q (p) - Q (0).
void drawn(float x, float y, float z, float& u, float& v, float& depth) {
  float ox, oy, oz, px, py, pz;
  TRANSFORM(0, 0, 0, ox, oy, oz);
  TRANSFORM(x, y, z, px, py, pz);
  u = px - ox;
  v = py - oy;
  depth = pz - oz;
}

void view_from(float ex, float ey, float ez, float eye_angle = 0) {
  SET_EYE_ROTATION(eye_angle);
  SET_EYE(ex, ey, ez);
  EYEPOS.DX = -ex;
  EYEPOS.DY = -ey;
  EYEPOS.DZ = -ez;
  SCALES.SX = SCALES.SY = SCALES.SZ = 1;
  LOOK3A();
}

}  // namespace

TEST(PolarAngle, QuadrantsAndTolerances) {
  struct Case {
    float ax, ay, angle;
  } cases[] = {
      {0, 0, 0},          {0, -1, 4.712389f},  {-1, 0, PI},          {1e-7f, 1, PI / 2},
      {1, 1, PI / 4},     {-1, -1, 1.25f * PI}, {1, -1, -PI / 4},    {-1, 1, 0.75f * PI},
  };
  for (const Case& c : cases) EXPECT_NEAR(ANGLE(c.ax, c.ay), c.angle, 1e-6) << c.ax << ", " << c.ay;
}

TEST(MatrixBuilders, ColumnVectorForm) {
  MAT4 A{"A"}, B{"B"}, C{"C"};
  float x, y, z;
  // TRAN3 moves by minus its arguments.
  TRAN3(1, 2, 3, A);
  TRANSFORM_POINT(A, 10, 10, 10, x, y, z);
  EXPECT_FLOAT_EQ(x, 9);
  EXPECT_FLOAT_EQ(y, 8);
  EXPECT_FLOAT_EQ(z, 7);
  // ROT3 about z turns clockwise: (1, 0) by 90 degrees to (0, -1); about x
  // the pair is (y, z), about y (z, x).
  ROT3(3, PI / 2, A);
  TRANSFORM_POINT(A, 1, 0, 0, x, y, z);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, -1, 1e-6);
  ROT3(1, PI / 2, A);
  TRANSFORM_POINT(A, 0, 1, 0, x, y, z);
  EXPECT_NEAR(y, 0, 1e-6);
  EXPECT_NEAR(z, -1, 1e-6);
  ROT3(2, PI / 2, A);
  TRANSFORM_POINT(A, 0, 0, 1, x, y, z);
  EXPECT_NEAR(x, -1, 1e-6);
  EXPECT_NEAR(z, 0, 1e-6);
  // SWAP_YZ: (x, y, z) -> (x, z, -y).
  SWAP_YZ(A);
  TRANSFORM_POINT(A, 1, 2, 3, x, y, z);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 3);
  EXPECT_FLOAT_EQ(z, -2);
  // MULT3 applies its right factor first: scale 2 then move by -(1, 1, 1) is
  // TRAN3 . SCALE3.
  TRAN3(1, 1, 1, A);
  SCALE3(2, 2, 2, B);
  MULT3(A, B, C);
  TRANSFORM_POINT(C, 3, 4, 5, x, y, z);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 7);
  EXPECT_FLOAT_EQ(z, 9);
}

TEST_F(View3D, DefaultSceneIsTheClassicIsometric) {
  // Expected values worked out in python3 from the viewing formulas: eye at
  // (1, 1, 1) of the turned frame looking at its origin.
  open_graph_window(1, 530, 406, 265, 203);
  SCENE();
  EXPECT_NEAR(EYEPOS.ALPHA * 180 / PI, 45.0, 1e-4);
  EXPECT_NEAR(EYEPOS.BETA * 180 / PI, 54.7356, 1e-4);
  EXPECT_NEAR(EYEPOS.GAMMA * 180 / PI, 30.0, 1e-4);
  struct Case {
    float x, y, z, u, v;
  } axes[] = {{1, 0, 0, 0.7071f, -0.4082f}, {0, 1, 0, 0.7071f, 0.4082f}, {0, 0, 1, 0, 0.8165f}};
  for (const Case& c : axes) {
    float u, v, d;
    drawn(c.x, c.y, c.z, u, v, d);
    EXPECT_NEAR(u, c.u, 1e-4);
    EXPECT_NEAR(v, c.v, 1e-4);
  }
  float x0, y0, z0;
  TRANSFORM(0, 0, 0, x0, y0, z0);
  EXPECT_NEAR(z0, -1.7321f, 1e-4);
  EXPECT_FLOAT_EQ(RANGES.XWMAX, 100);
  // The projected world box, widened by (1 - 0.85) / 2 of its width and
  // (1 - 0.9) / 2 of its height on each side, fits the frame with equal
  // scales: 265 / 1.15 wide or 203 / 1.1 high, centred; the frame clips and
  // its border is drawn.
  float XSMIN = 1e30f, XSMAX = -1e30f, YSMIN = 1e30f, YSMAX = -1e30f;
  for (float z : {0.0f, 100.0f})
    for (float y : {0.0f, 100.0f})
      for (float x : {0.0f, 100.0f}) GET_BOUNDS(x, y, z, XSMIN, XSMAX, YSMIN, YSMAX);
  float pl, pb, pr, pt;
  GIVE_PAPER(XSMIN, YSMIN, pl, pb);
  GIVE_PAPER(XSMAX, YSMAX, pr, pt);
  const float w = pr - pl, h = pt - pb;
  EXPECT_TRUE(std::fabs(w - 265 / 1.15f) < 0.01f || std::fabs(h - 203 / 1.1f) < 0.01f) << w << " x " << h;
  EXPECT_NEAR((pl + pr) / 2, 132.5f, 0.01f);
  EXPECT_NEAR((pb + pt) / 2, 101.5f, 0.01f);
  EXPECT_EQ(GSLDAT.IQWIND, 1);
  EXPECT_EQ(surface.lines.size(), 4u);
}

TEST_F(View3D, EyeRotationAndOtherEyePoints) {
  float u, v, d;
  // EYE_ANG = 90: world x is drawn where world y was.
  view_from(1, 1, 1, 90);
  drawn(1, 0, 0, u, v, d);
  EXPECT_NEAR(u, 0.7071f, 1e-4);
  EXPECT_NEAR(v, 0.4082f, 1e-4);
  // Straight above (turned frame (0, 1, 0)): world y to the right, x downward.
  view_from(0, 1, 0);
  EXPECT_NEAR(EYEPOS.ALPHA, PI / 2, 1e-6);
  EXPECT_NEAR(EYEPOS.BETA, PI / 2, 1e-6);
  EXPECT_NEAR(EYEPOS.GAMMA, 0, 1e-6);
  drawn(0, 1, 0, u, v, d);
  EXPECT_NEAR(u, 1, 1e-5);
  EXPECT_NEAR(v, 0, 1e-5);
  drawn(1, 0, 0, u, v, d);
  EXPECT_NEAR(u, 0, 1e-5);
  EXPECT_NEAR(v, -1, 1e-5);
  // (0, 0, 1): x right, z up; (1, 0, 0): y right, z up.
  view_from(0, 0, 1);
  drawn(1, 0, 0, u, v, d);
  EXPECT_NEAR(u, 1, 1e-5);
  drawn(0, 0, 1, u, v, d);
  EXPECT_NEAR(v, 1, 1e-5);
  view_from(1, 0, 0);
  drawn(0, 1, 0, u, v, d);
  EXPECT_NEAR(u, 1, 1e-5);
  drawn(0, 0, 1, u, v, d);
  EXPECT_NEAR(v, 1, 1e-5);
}

TEST_F(View3D, WorldHeightIsUprightFromEveryOctant) {
  for (float ex : {1.0f, -1.0f})
    for (float ey : {1.0f, -1.0f})
      for (float ez : {1.0f, -1.0f}) {
        view_from(ex, ey, ez);
        float u, v, d;
        drawn(0, 0, 1, u, v, d);
        EXPECT_NEAR(u, 0, 1e-5) << ex << ey << ez;
        EXPECT_NEAR(v, 0.8165f, 1e-4) << ex << ey << ez;
      }
}

TEST_F(View3D, ResetDrawsFlatAndTurnAboutAPoint) {
  open_graph_window(1, 100, 100, 100, 100);
  RESET_3D();
  float x, y, z;
  TRANSFORM(3, 4, 5, x, y, z);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(z, 5);
  VECTO3(10, 10, 99, 0);
  VECTO3(20, 30, -7, 1);
  const auto via_3d = surface.lines;
  surface.forget_drawing();
  VECTO2(10, 10, 0);
  VECTO2(20, 30, 1);
  EXPECT_EQ(surface.lines, via_3d);

  // A quarter turn about (5, 6, 7): (6, 6, 7) -> (5, 7, 7), the point stays.
  ROTATE_ABOUT(5, 6, 7, 90);
  TRANSFORM(6, 6, 7, x, y, z);
  EXPECT_NEAR(x, 5, 1e-5);
  EXPECT_NEAR(y, 7, 1e-5);
  EXPECT_NEAR(z, 7, 1e-5);
  TRANSFORM(5, 6, 7, x, y, z);
  EXPECT_NEAR(x, 5, 1e-5);
  EXPECT_NEAR(y, 6, 1e-5);
}

TEST_F(View3D, MarkersOnlyStrictlyInsideTheVisibleArea) {
  open_graph_window(1, 100, 100, 100, 100);
  RESET_3D();
  SQUARE3(50, 50, 3);
  EXPECT_EQ(surface.lines.size(), 4u);
  surface.forget_drawing();
  POINT3(100, 50, 0);  // on the right edge of the visible area
  POINT3(50, 0, 0);
  POINT3(150, 50, 0);
  EXPECT_TRUE(surface.lines.empty());
}

TEST_F(View3D, TextAndNumbersAtTheProjectedPointInPaperSize) {
  open_graph_window(1, 1000, 1000, 100, 100);
  // Zoomed by 4: the anchor follows, the size stays in mm.
  CANCEL();
  SCALE2(4, 4);
  RESET_3D();
  PLOT_TEXT_3D("A", 5, 5, 1, 2, 3, 0);
  const auto in_3d = surface.lines;
  surface.forget_drawing();
  PAPER_MODE();
  PLOT_TEXT("A", 20, 20, 2, 3, 0);
  USER_MODE();
  EXPECT_EQ(surface.lines, in_3d);
  float saved[16];
  TRSAVE(saved);
  EXPECT_FLOAT_EQ(saved[0], 4);  // the user transformation is back

  struct Case {
    float val;
    int i, j;
    const char* text;
  } numbers[] = {{2.9999995f, 5, -1, "3"}, {123.456f, 4, 2, "****"}, {-1.26f, 8, 1, "-1.3"}};
  for (const Case& c : numbers) {
    surface.forget_drawing();
    NUMBER_XY_3D(5, 5, 0, c.val, c.i, c.j, 2, 3, true, false, 0);
    const auto got = surface.lines;
    surface.forget_drawing();
    PLOT_TEXT_C_3D(c.text, 5, 5, 0, 2, 3, 0);
    EXPECT_EQ(got, surface.lines) << c.val;
  }
}
