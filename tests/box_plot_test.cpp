// The 3-D box plot: the row sort, the back faces, numbered axes, the triad
// and its pick, harmonic lines and turning the view direction.
#include <cmath>
#include <set>

#include "tests/graphics_test_support.h"

using BoxPlot = GraphicsTest;

TEST(RowSort, OrdersAndStatus) {
  // Rows (3, 10), (1, 20), (2, 30) by column 1 ascending.
  float X[6] = {3, 1, 2, 10, 20, 30};
  int L = 3, ITY = 1, ISTAT = -1;
  SORTZZZ(X, 3, 2, L, 1, ITY, ISTAT);
  EXPECT_EQ(ISTAT, 0);
  EXPECT_EQ(std::vector<float>(X, X + 6), (std::vector<float>{1, 2, 3, 20, 30, 10}));
  // Descending by magnitude: -5, 1, 3 -> -5, 3, 1.
  float Y[3] = {-5, 1, 3};
  ITY = -2;
  SORTZZZ(Y, 3, 1, L, 1, ITY, ISTAT);
  EXPECT_EQ(std::vector<float>(Y, Y + 3), (std::vector<float>{-5, 3, 1}));
  // An unknown order sorts ascending and says so; L beyond N is cut to N.
  float Z[6] = {6, 5, 4, 3, 2, 1};
  ITY = 7;
  L = 10;
  SORTZZZ(Z, 6, 1, L, 1, ITY, ISTAT);
  EXPECT_EQ(ISTAT, 8 + 16);
  EXPECT_EQ(ITY, 1);
  EXPECT_EQ(L, 6);
  EXPECT_EQ(std::vector<float>(Z, Z + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // Bad columns stop the sort with the table unchanged.
  float W[2] = {2, 1};
  L = 2;
  ITY = 1;
  SORTZZZ(W, 2, 0, L, 1, ITY, ISTAT);
  EXPECT_EQ(ISTAT, 1 + 4);
  SORTZZZ(W, 2, 1, L, 0, ITY, ISTAT);
  EXPECT_EQ(ISTAT, 2);
  EXPECT_EQ(W[0], 2);
}

namespace {

// A LOOK3 view of the box 0..100 cubed from EYE towards its centre, fitted
// into a 400 x 400 mm window.
void look_at_box(float ex, float ey, float ez) {
  RANGES = RANGES_BLOCK{0, 100, 0, 100, 0, 100};
  SET_EYE(ex, ey, ez);
  EYEPOS.DX = 50 - ex;
  EYEPOS.DY = 50 - ey;
  EYEPOS.DZ = 50 - ez;
  SCALES.SX = SCALES.SY = SCALES.SZ = 1;
  LOOK3();
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (float z : {0.0f, 100.0f})
    for (float y : {0.0f, 100.0f})
      for (float x : {0.0f, 100.0f}) GET_BOUNDS(x, y, z, x0, x1, y0, y1);
  CANCEL();
  CENTR2(x0 - 20, x1 + 20, y0 - 20, y1 + 20, 0);
}

float depth_of(float x, float y, float z) {
  float a, b, d;
  TRANSFORM(x, y, z, a, b, d);
  return d;
}

}  // namespace

TEST_F(BoxPlot, BackFacesOneOfEachPairTheFartherOne) {
  open_graph_window(1, 400, 400, 400, 400);
  const float eyes[][3] = {{300, 250, 400}, {-200, 250, 300}, {-200, -150, -300}, {300, 400, -250}, {60, 300, 500}};
  for (const auto& e : eyes) {
    surface.forget_drawing();
    look_at_box(e[0], e[1], e[2]);
    DRAW_AXES_3D(50, 50, 50);
    std::set<int> faces;
    for (const auto& l : surface.lines) faces.insert(l.colour);
    ASSERT_EQ(faces.size(), 3u) << e[0] << " " << e[1] << " " << e[2];
    // Face pairs by their centres' depths (smaller = farther from the eye).
    const float d[7] = {0, depth_of(50, 50, 0), depth_of(50, 50, 100), depth_of(0, 50, 50),
                        depth_of(100, 50, 50), depth_of(50, 0, 50), depth_of(50, 100, 50)};
    for (int pair = 0; pair < 3; ++pair) {
      const int a = 2 * pair + 1, b = a + 1;
      const int farther = d[a] < d[b] ? a : b;
      EXPECT_EQ(faces.count(farther), 1u) << "pair " << a << "/" << b;
    }
    EXPECT_EQ(surface.lines.size(), 12u);  // three outlines of four sides
  }
}

TEST_F(BoxPlot, NumberedAxisLinesKeepTheirEndTick) {
  // Q the identity and user = paper: the axis from x = 0 to 1 in 10 divisions
  // has ticks at 0, 0.1, .., 1 hanging 2 mm (20 pixels) below it.
  open_graph_window(1, 1000, 1000, 100, 100);
  CANCEL();
  SCALE2(50, 50);
  SHIFT2(20, 50);
  RESET_3D();
  NUMBER_X_3D(0, 0, 0, 1, 10, false, 2);
  int ticks = 0;
  for (const auto& l : surface.lines)
    ticks += (l.x1 == l.x2 && l.y1 == COORD.JYPIX - 500 && l.y2 == COORD.JYPIX - 480) ? 1 : 0;
  EXPECT_EQ(ticks, 11);
  // The last tick at x = 1: paper 70 mm, pixel 700.
  bool end_tick = false;
  for (const auto& l : surface.lines) end_tick = end_tick || (l.x1 == 700 && l.x2 == 700 && l.y1 == COORD.JYPIX - 500);
  EXPECT_TRUE(end_tick);

  // A vertical axis with its numbers to the right: ticks 2 mm to the right.
  surface.forget_drawing();
  NUMBER_Y_3D(0, 0, 0, 1, 2, true, 2);
  ticks = 0;
  for (const auto& l : surface.lines) ticks += (l.x1 == 200 && l.x2 == 220 && l.y1 == l.y2) ? 1 : 0;
  EXPECT_EQ(ticks, 3);  // 0, 0.5, 1
}

TEST_F(BoxPlot, BoxNumberingPicksItsEdgesFromTheView) {
  open_graph_window(1, 400, 400, 400, 400);
  // From the front (eye at large z) the edge z = 100 lies lower on the screen.
  look_at_box(300, 250, 400);
  int idir = 0;
  NUMB_AXES_3D(50, 50, idir, 2);
  EXPECT_EQ(idir, 1);
  EXPECT_GT(surface.lines.size(), 40u);
  look_at_box(300, 250, -300);
  NUMB_AXES_3D(50, 50, idir, 2);
  EXPECT_EQ(idir, -1);
}

TEST_F(BoxPlot, HarmonicLinesEndForEveryFloor) {
  open_graph_window(1, 400, 400, 400, 400);
  look_at_box(300, 250, 400);
  VERTICES.NVERT = 0;
  HARM_PLOT(0, 5);  // no order: nothing at all
  EXPECT_EQ(VERTICES.NVERT, 0);
  RANGES.ZWMIN = 10;
  HARM_PLOT(2, 5);
  EXPECT_EQ(VERTICES.NVERT, 4);
  float xp, yp;
  GIVE_PAPER_3D(100, 0, 10, xp, yp);
  EXPECT_FLOAT_EQ(VERTICES.XVERT(2), xp);
  EXPECT_FLOAT_EQ(VERTICES.YVERT(2), yp);
  EXPECT_EQ(COORD.ICOL, 5);
  // A floor at z = 0 or below gives a step that is not positive, a tiny floor
  // a step too small to reach the floor's end: each call still projects its
  // floor and takes its colour, and returns.
  for (float floor : {0.0f, -10.0f, 1.0e-30f}) {
    RANGES.ZWMIN = floor;
    VERTICES = VERTICES_BLOCK();
    COLOUR(5);
    HARM_PLOT(2, 6);
    ASSERT_EQ(VERTICES.NVERT, 4) << "floor " << floor;
    const float corners[4][2] = {{0, floor}, {100, floor}, {100, 100}, {0, 100}};
    for (int i = 1; i <= 4; ++i) {
      GIVE_PAPER_3D(corners[i - 1][0], 0, corners[i - 1][1], xp, yp);
      EXPECT_FLOAT_EQ(VERTICES.XVERT(i), xp) << "floor " << floor << " corner " << i;
      EXPECT_FLOAT_EQ(VERTICES.YVERT(i), yp) << "floor " << floor << " corner " << i;
    }
    EXPECT_EQ(COORD.ICOL, 6) << "floor " << floor;
  }
}

TEST_F(BoxPlot, TriadAndItsPick) {
  // Window of 200 mm, user = paper + (100, 100), Q the identity: the arm ends
  // are x (10, 0), y (0, 10) and z (0, 0) on the drawing.
  open_graph_window(1, 200, 200, 200, 200);
  SHIFT2(100, 100);
  RESET_3D();
  TRIAD(0, 0, 0, 10, 10, 10);
  EXPECT_EQ(surface.lines.at(0), raster_line(100, 100, 110, 100));
  // The cursor at user (0, 5) is as near the y end as the z end: y wins.
  struct Case {
    int flags;
    int axis;
  } cases[] = {{1, 2}, {2, -2}, {16, 4}, {0, 4}};
  for (const Case& c : cases) {
    surface.mouse_x = 100;
    surface.mouse_y = 199 - 105;
    surface.mouse_flags = c.flags;
    int iaxis = 0;
    TRIAD_DETECT(0, 0, 0, 10, 10, 10, iaxis);
    EXPECT_EQ(iaxis, c.axis) << c.flags;
  }
}

TEST(ViewDirection, TurnsAboutTheAxesInOrder) {
  // ROT3 turns clockwise: about z (1, 0, 0) goes to (0, -1, 0); then about x
  // (0, 1, 0) goes to (0, 0, -1).
  EYEPOS.DX = 1;
  EYEPOS.DY = 0;
  EYEPOS.DZ = 0;
  ROTATE_AXIS(0, 0, 90);
  EXPECT_NEAR(EYEPOS.DX, 0, 1e-6);
  EXPECT_NEAR(EYEPOS.DY, -1, 1e-6);
  EYEPOS.DX = 0;
  EYEPOS.DY = 1;
  EYEPOS.DZ = 0;
  ROTATE_AXIS(90, 0, 0);
  EXPECT_NEAR(EYEPOS.DY, 0, 1e-6);
  EXPECT_NEAR(EYEPOS.DZ, -1, 1e-6);
}
