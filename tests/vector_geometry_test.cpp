// The editor's vector geometry: point-to-segment distance, vectors, the
// line-plane intersection. Expected values worked out by hand.
#include <gtest/gtest.h>

#include "editor/editor.h"

namespace {

struct DistCase {
  float xa, ya, xb, yb, x, y;
  float dist, t;
  int jend;
};

const DistCase DIST_CASES[] = {
    {0, 0, 10, 0, 5, 1, 1.0f, 0.5f, 2},     // over the middle: perpendicular 1
    {0, 0, 10, 0, -3, 4, 5.0f, -0.3f, 1},   // before A: 3-4-5 to A
    {0, 0, 10, 0, 12, 0, 2.0f, 1.2f, 2},    // beyond B
    {1, 1, 1, 1, 4, 5, 5.0f, 0.25f, 1},     // no length: distance to A
    {0, 0, 3, 4, 4, -3, 5.0f, 0.0f, 1},     // perpendicular through A: (4,-3).(3,4) = 0
};

}  // namespace

TEST(VectorGeometry, DistanceToASegment) {
  for (const DistCase& c : DIST_CASES) {
    float d = 0, t = 0;
    int jend = 0;
    GET_DIST_LINE(c.xa, c.ya, c.xb, c.yb, c.x, c.y, d, jend, t);
    EXPECT_NEAR(d, c.dist, 1e-5) << c.x << "," << c.y;
    EXPECT_NEAR(t, c.t, 1e-6) << c.x << "," << c.y;
    EXPECT_EQ(jend, c.jend) << c.x << "," << c.y;
  }
}

TEST(VectorGeometry, VectorsAndNormalising) {
  float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3];
  EXPECT_FLOAT_EQ(DOT_PROD(a, b), 32.0f);
  CROSS_PROD(a, b, c);  // (2*6-3*5, 3*4-1*6, 1*5-2*4)
  EXPECT_FLOAT_EQ(c[0], -3.0f);
  EXPECT_FLOAT_EQ(c[1], 6.0f);
  EXPECT_FLOAT_EQ(c[2], -3.0f);
  CROSS_PROD(a, b, a);  // the result may overwrite an operand
  EXPECT_FLOAT_EQ(a[0], -3.0f);
  EXPECT_FLOAT_EQ(a[2], -3.0f);
  EXPECT_FLOAT_EQ(VECLEN(3, 4, 12), 13.0f);
  float v[3] = {0, 3, 4};
  int istat = -1;
  VECNORM(v, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_FLOAT_EQ(v[1], 0.6f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
  float z[3] = {0, 0, 0};
  VECNORM(z, istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(z[0], 0.0f);
  float p[3] = {1, 1, 1}, q[3];
  LINPOS(p, b, 0.5f, q);
  EXPECT_FLOAT_EQ(q[0], 3.0f);
  CORVEC(p, b, q);
  EXPECT_FLOAT_EQ(q[2], 5.0f);
}

TEST(VectorGeometry, LineMeetsPlane) {
  float p1[3] = {0, 0, 100}, p2[3] = {0, 0, -100}, p[3] = {7, 7, 7};
  float xy[4] = {0, 0, 1, 0}, yz[4] = {1, 0, 0, 0}, lifted[4] = {0, 0, 1, -50};
  float t = -1;
  int istat = -1;
  INTLP1(p1, p2, xy, t, p, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_FLOAT_EQ(p[2], 0.0f);
  INTLP1(p1, p2, lifted, t, p, istat);  // z = 50: a quarter of the way
  EXPECT_FLOAT_EQ(t, 0.25f);
  EXPECT_FLOAT_EQ(p[2], 50.0f);
  float kept[3] = {7, 7, 7};
  INTLP1(p1, p2, yz, t, kept, istat);  // parallel
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(kept[0], 7.0f);
}
