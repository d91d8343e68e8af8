// The 2-D transformation's operators, windows, the clip rectangle and the
// segment and box clipping.
#include <cmath>

#include "tests/graphics_test_support.h"

using Transforms = GraphicsTest;

namespace {

// Sends a user point through the current transformation, so the tests can judge an operator by
// where known points land on the paper.
void paper_of(float x, float y, float& px, float& py) { GIVE_PAPER(x, y, px, py); }

}  // namespace

TEST_F(Transforms, FitBoxIntoClipRectangle) {
  open_graph_window(1, 200, 200, 200, 200);
  // Box 0..100 x 0..50 into 0..200 x 0..200: scales 2 and 4; equal scales take
  // 2 and centre the box: (0, 0) -> (0, 50), (100, 50) -> (200, 150).
  CANCEL();
  // The last argument chooses the scaling: 0 for one common scale, 1 for a scale per axis. With
  // the common scale of 2 the box is 50 * 2 = 100 high, and half of the remaining 100 becomes the
  // y offset of 50.
  CENTR2(0, 100, 0, 50, 0);
  float px, py;
  paper_of(0, 0, px, py);
  EXPECT_FLOAT_EQ(px, 0);
  EXPECT_FLOAT_EQ(py, 50);
  paper_of(100, 50, px, py);
  EXPECT_FLOAT_EQ(px, 200);
  EXPECT_FLOAT_EQ(py, 150);
  // Separate scales fill the rectangle: (100, 50) -> (200, 200).
  CANCEL();
  CENTR2(0, 100, 0, 50, 1);
  paper_of(100, 50, px, py);
  EXPECT_FLOAT_EQ(px, 200);
  EXPECT_FLOAT_EQ(py, 200);
  paper_of(0, 0, px, py);
  EXPECT_FLOAT_EQ(px, 0);
  EXPECT_FLOAT_EQ(py, 0);
}

TEST_F(Transforms, RotateShearAndZoomAboutPoints) {
  open_graph_window(1, 200, 200, 200, 200);
  float px, py;
  CANCEL();
  // Positive angles turn counterclockwise, so (1, 0) lands on (0, 1).
  ROTAT2(90, 0, 0);
  paper_of(1, 0, px, py);
  EXPECT_NEAR(px, 0, 1e-6);
  EXPECT_NEAR(py, 1, 1e-6);
  // A quarter turn about (10, 10): (11, 10) -> (10, 11).
  CANCEL();
  ROTAT2(90, 10, 10);
  paper_of(11, 10, px, py);
  EXPECT_NEAR(px, 10, 1e-5);
  EXPECT_NEAR(py, 11, 1e-5);
  // Shear of 45 degrees along x: x' = x + y.
  CANCEL();
  // The first argument names the axis that moves: 2 shifts x by y * tan(angle), here 1 + 2 * 1 =
  // 3, while 1 shifts y by x.
  SHEAR2(2, 45);
  paper_of(1, 2, px, py);
  EXPECT_NEAR(px, 3, 1e-5);
  EXPECT_FLOAT_EQ(py, 2);
  // An obtuse shear angle shears by 99999.
  CANCEL();
  SHEAR2(1, 120);
  paper_of(1, 0, px, py);
  EXPECT_FLOAT_EQ(py, 99999.0f);
  // Zoom by 2 about (50, 50): (60, 40) -> (70, 30).
  CANCEL();
  // Each coordinate keeps its side of the fixed point at twice the distance: 50 + 2 * 10 = 70 and
  // 50 - 2 * 10 = 30.
  ZOOMS2(2, 2, 50, 50);
  paper_of(60, 40, px, py);
  EXPECT_FLOAT_EQ(px, 70);
  EXPECT_FLOAT_EQ(py, 30);
}

TEST_F(Transforms, UserWindowIsCutToThePaper) {
  open_graph_window(1, 100, 80, 100, 80);
  WINDO2(0, 0, 0, 10);  // empty: ignored
  WINDOW(1);
  int iwin;
  float a, b, c, d;
  GETWIN(iwin, a, b, c, d);
  EXPECT_EQ(iwin, 1);
  EXPECT_FLOAT_EQ(b, 0);  // the user window was never set
  // With the user window selected, a new one takes effect at once. Only the negative bounds are
  // cut, to 0; the upper bounds of 50 lie within the 100 x 80 paper.
  WINDO2(-5, 50, -5, 50);
  GETWIN(iwin, a, b, c, d);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 50);
  EXPECT_FLOAT_EQ(c, 0);
  EXPECT_FLOAT_EQ(d, 50);
  WINDOW(0);
  GETWIN(iwin, a, b, c, d);
  EXPECT_FLOAT_EQ(b, 100);
  EXPECT_FLOAT_EQ(d, 80);
}

TEST_F(Transforms, RasterWindowRestrictsThePaper) {
  open_graph_window(1, 100, 80, 100, 80);
  WINDOR(10, 60, 0, 40);
  float x0, x1, y0, y1;
  GETPAP(x0, x1, y0, y1);
  EXPECT_FLOAT_EQ(x0, 10);
  EXPECT_FLOAT_EQ(x1, 60);
  EXPECT_FLOAT_EQ(y1, 40);
  // Unlike the user window, this one is not cut to fit: the whole call is dropped and the earlier
  // limit of 60 stays.
  WINDOR(10, 200, 0, 40);  // beyond the raster: ignored
  GETPAP(x0, x1, y0, y1);
  EXPECT_FLOAT_EQ(x1, 60);
}

// Bits are 1 left, 2 right, 4 below and 8 above, and a corner region adds two: (-1, 11) gives 1 +
// 8 = 9.
TEST(Clipping, OutcodesCountEdgesAsInside) {
  EXPECT_EQ(CODGSL(0, 5, 0, 10, 0, 10), 0);
  EXPECT_EQ(CODGSL(10, 10, 0, 10, 0, 10), 0);
  EXPECT_EQ(CODGSL(-1, 5, 0, 10, 0, 10), 1);
  EXPECT_EQ(CODGSL(11, 5, 0, 10, 0, 10), 2);
  EXPECT_EQ(CODGSL(5, -1, 0, 10, 0, 10), 4);
  EXPECT_EQ(CODGSL(-1, 11, 0, 10, 0, 10), 9);
  EXPECT_EQ(CODGSL(11, -1, 0, 10, 0, 10), 6);
}

// The two invisible rows take different routes. Codes 9 and 10 share bit 8, which already rules
// the segment out; codes 1 and 8 share none, yet the line y = x + 11 passes the left edge at y =
// 11, above the rectangle.
TEST(Clipping, SegmentsAgainstARectangle) {
  // Against 0..10 x 0..10; the visible parts worked out by hand.
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    bool visible;
    float a, b, c, d;
  } cases[] = {
      {"inside", 1, 1, 9, 8, true, 1, 1, 9, 8},
      {"crossing the left edge", -10, 5, 5, 5, true, 0, 5, 5, 5},
      {"crossing two edges", -10, 5, 20, 5, true, 0, 5, 10, 5},
      {"diagonal through corners", -5, -5, 15, 15, true, 0, 0, 10, 10},
      {"from a corner region", -10, 0, 10, 10, true, 0, 5, 10, 10},
      {"above, sharing a bit", -1, 11, 11, 11, false, 0, 0, 0, 0},
      {"outside, no shared bit", -5, 6, 6, 17, false, 0, 0, 0, 0},
      {"degenerate inside", 3, 3, 3, 3, true, 3, 3, 3, 3},
      {"degenerate outside", 13, 3, 13, 3, false, 0, 0, 0, 0},
      {"along the top edge", -2, 10, 12, 10, true, 0, 10, 10, 10},
  };
  for (const Case& c : cases) {
    float a, b, cc, d;
    const bool v = CLPGSL(c.x1, c.y1, c.x2, c.y2, a, b, cc, d, 0, 10, 0, 10);
    EXPECT_EQ(v, c.visible) << c.what;
    // Invisible rows carry zeros only as fillers, so their coordinates are not compared.
    if (!v || !c.visible) continue;
    EXPECT_NEAR(a, c.a, 1e-5) << c.what;
    EXPECT_NEAR(b, c.b, 1e-5) << c.what;
    EXPECT_NEAR(cc, c.c, 1e-5) << c.what;
    EXPECT_NEAR(d, c.d, 1e-5) << c.what;
  }
}

TEST(Clipping, BlockModeClampsTheCorners) {
  float a, b, c, d;
  // Corners are clamped coordinate by coordinate, not along the diagonal: y stays 2, where
  // clipping the segment would give 5 at x = 0.
  ASSERT_TRUE(CLBGSL(-5, 2, 5, 8, a, b, c, d, 0, 10, 0, 10));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(d, 8);
  EXPECT_FALSE(CLBGSL(-5, 2, -1, 8, a, b, c, d, 0, 10, 0, 10));
  // Preset to true so that the false below must come from the call, for a box wholly inside.
  bool comp = true;
  EXPECT_TRUE(OVRGSL(1, 1, 2, 2, 0, 10, 0, 10, comp));
  EXPECT_FALSE(comp);
}

TEST_F(Transforms, UserSegmentTestGivesTheVisiblePartInUserCoordinates) {
  open_graph_window(1, 100, 100, 100, 100);
  SCALE2(10, 10);  // user 0..10 fills the paper
  float a, b, c, d;
  // On paper the segment runs from x = -50 to 50; the cut at 0 is returned divided by the scale of
  // 10.
  ASSERT_TRUE(GSLTST(-5, 5, 5, 5, a, b, c, d));
  EXPECT_NEAR(a, 0, 1e-5);
  EXPECT_NEAR(b, 5, 1e-5);
  EXPECT_NEAR(c, 5, 1e-5);
  EXPECT_FALSE(GSLTST(20, 20, 30, 30, a, b, c, d));
}
