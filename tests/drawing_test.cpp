// The drawing pipeline (user point -> RQMAT2 -> clip -> raster -> device), raster
// moves, arcs, colour selection and the locator.
#include <cmath>

#include "tests/graphics_test_support.h"

using Drawing = GraphicsTest;

TEST_F(Drawing, MovesAcrossTheClipRectangleEndAtTheVisibleEnd) {
  // 100 x 100 mm on 100 x 100 pixels, identity: raster = paper, pixel row = 99 - y.
  open_graph_window(1, 100, 100, 100, 100);
  VECTO2(-60, 50, 0);
  surface.forget_drawing();
  VECTO2(-50, 50, 0);
  EXPECT_TRUE(surface.lines.empty());
  VECTO2(50, 50, 1);  // a move to (0, 50), then the line
  ASSERT_EQ(surface.lines.size(), 1u);
  EXPECT_EQ(surface.lines[0], raster_line(0, 50, 50, 50));
  EXPECT_EQ(surface.pixels.back(), raster_line(50, 50, 50, 50));  // the end pixel is set too

  surface.forget_drawing();
  VECTO2(150, 50, 0);  // its path leaves at (100, 50)
  EXPECT_EQ(COORD.IXCUR, 100);
  EXPECT_EQ(COORD.IYCUR, 50);
  VECTO2(50, 50, 1);
  ASSERT_EQ(surface.lines.size(), 1u);
  EXPECT_EQ(surface.lines[0], raster_line(100, 50, 50, 50));
}

TEST_F(Drawing, LinesThroughATransformationAndAClipWindow) {
  // 200 x 100 pixels on 100 x 50 mm: 2 raster units per mm. Paper = user / 2 +
  // (10, 5); the user window 20..80 x 10..40 mm clips. Raster points by hand.
  open_graph_window(1, 200, 100, 100, 50);
  SCALE2(0.5f, 0.5f);
  SHIFT2(10, 5);
  WINDO2(20, 80, 10, 40);
  WINDOW(1);
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    bool drawn;
    int ix1, iy1, ix2, iy2;
  } cases[] = {
      {"inside", 40, 20, 100, 50, true, 60, 30, 120, 60},
      {"crossing the right edge", 40, 20, 180, 20, true, 60, 30, 160, 30},
      {"crossing both side edges", 0, 40, 200, 40, true, 40, 50, 160, 50},
      {"crossing bottom and top", 80, 0, 80, 100, true, 100, 20, 100, 80},
      {"below the window", 0, 0, 200, 0, false, 0, 0, 0, 0},
      {"degenerate", 60, 40, 60, 40, true, 80, 50, 80, 50},
  };
  for (const Case& c : cases) {
    surface.forget_drawing();
    MOVTO2(c.x1, c.y1);
    LINTO2(c.x2, c.y2);
    if (!c.drawn) {
      EXPECT_TRUE(surface.lines.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(surface.lines.size(), 1u) << c.what;
    EXPECT_EQ(surface.lines[0], raster_line(c.ix1, c.iy1, c.ix2, c.iy2)) << c.what;
  }
}

TEST_F(Drawing, RelativeModeAddsToTheCurrentPoint) {
  open_graph_window(1, 100, 100, 100, 100);
  VECTO2(0, 0, 0);
  RELTIV(1);
  VECTO2(10, 0, 1);
  VECTO2(10, 0, 1);
  RELTIV(0);
  VECTO2(30, 30, 1);
  ASSERT_EQ(surface.lines.size(), 3u);
  EXPECT_EQ(surface.lines[0], raster_line(0, 0, 10, 0));
  EXPECT_EQ(surface.lines[1], raster_line(10, 0, 20, 0));
  EXPECT_EQ(surface.lines[2], raster_line(20, 0, 30, 30));
}

TEST_F(Drawing, RasterStepsOffTheRasterAreDropped) {
  open_graph_window(1, 100, 100, 100, 100);
  VECTOR(0, 0, 0);
  VECTOR(GSLDAT.IQMAXX + 1, 0, 1);
  EXPECT_TRUE(surface.lines.empty());
  EXPECT_EQ(GSLDAT.IQCURX, 0);
  VECTOR(GSLDAT.IQMAXX, 0, 1);
  ASSERT_EQ(surface.lines.size(), 1u);
  EXPECT_EQ(surface.lines[0], raster_line(0, 0, GSLDAT.IQMAXX, 0));
}

namespace {

// Window of 200 x 200 mm on 200 x 200 pixels with user (0, 0) in its middle.
void centred_window() {
  open_graph_window(1, 200, 200, 200, 200);
  SHIFT2(100, 100);
}

struct Vertex {
  int x, y;
};

std::vector<Vertex> path_of(const RecordingSurface& s) {
  std::vector<Vertex> v;
  for (const auto& l : s.lines) {
    if (v.empty()) v.push_back({l.x1, COORD.JYPIX - l.y1});
    v.push_back({l.x2, COORD.JYPIX - l.y2});
  }
  return v;
}

}  // namespace

TEST_F(Drawing, ArcsOfSeveralRadiiAndSweeps) {
  // Radius r raster units: step ARC = atan(sqrt(2 r - 1) / (r - 1)), N =
  // INT(sweep / ARC) intermediate points, then the end (python3 by hand:
  // r = 10: ARC = 0.45103, quarter N = 3, three quarters N = 10, full N = 13;
  // r = 40: ARC = 0.22408, quarter N = 7).
  struct Case {
    const char* what;
    float r, endx, endy;
    int idir;
    int segments;
    int last_x, last_y;  // raster end relative to the centre
    bool lower_half;     // passes below the centre
  } cases[] = {
      {"quarter counter-clockwise", 10, 0, 5, 1, 4, 0, 10, false},
      {"three quarters clockwise", 10, 0, 5, 0, 11, 0, 10, true},
      {"full circle", 10, 20, 0, 1, 14, 10, 0, true},
      {"quarter of radius 40", 40, 0, 3, 1, 8, 0, 40, false},
  };
  for (const Case& c : cases) {
    surface.forget_drawing();
    centred_window();
    VECTO2(c.r, 0, 0);
    SECTO2(0, 0, c.endx, c.endy, c.idir, 1);
    EXPECT_EQ(static_cast<int>(surface.lines.size()), c.segments) << c.what;
    const auto v = path_of(surface);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().x - 100, c.last_x) << c.what;
    EXPECT_EQ(v.back().y - 100, c.last_y) << c.what;
    bool below = false;
    for (const auto& p : v) {
      const double d = std::hypot(p.x - 100.0, p.y - 100.0);
      EXPECT_NEAR(d, c.r, 0.75) << c.what;
      below = below || p.y < 100 - 1;
    }
    EXPECT_EQ(below, c.lower_half) << c.what;
  }
}

TEST_F(Drawing, SmallCircleIsFourChords) {
  centred_window();
  SCALE2(1, 1);
  VECTO2(1.5f, 0, 0);  // radius below 2 raster units: quarter-turn steps
  SECTO2(0, 0, 3, 0, 1, 1);
  int chords = 0;
  for (const auto& l : surface.lines) chords += (l.x1 != l.x2 || l.y1 != l.y2) ? 1 : 0;
  EXPECT_EQ(chords, 4);
  EXPECT_EQ(GSLDAT.RQCURX, 1.5f);  // closes exactly on its start
  EXPECT_EQ(GSLDAT.RQCURY, 0.0f);
}

TEST_F(Drawing, ArcWithThePenUpOnlyMovesToItsEnd) {
  centred_window();
  VECTO2(10, 0, 0);
  SECTO2(0, 0, 0, 7, 1, 0);
  EXPECT_TRUE(surface.lines.empty());
  EXPECT_NEAR(GSLDAT.RQCURX, 0, 1e-5);
  EXPECT_NEAR(GSLDAT.RQCURY, 10, 1e-5);
  EXPECT_EQ(GSLDAT.IQABSL, 1);
}

TEST_F(Drawing, ArcAtExtremeZoomEnds) {
  // A radius of 1e8 raster units: the chord step stays positive and the
  // number of chords is capped.
  centred_window();
  CANCEL();
  SCALE2(1.0e7f, 1.0e7f);
  SHIFT2(100.0f - 1.0e8f, 100.0f);
  VECTO2(10, 0, 0);
  SECTO2(0, 0, 0, 10, 1, 1);
  EXPECT_GE(surface.lines.size(), 1u);
  EXPECT_LE(surface.lines.size(), 100001u);
}

TEST_F(Drawing, LocatorTurnsTheMouseBackIntoUserCoordinates) {
  open_graph_window(1, 200, 100, 100, 50);
  // Button codes: left " ", right "!", middle "/", none or several CHAR(0).
  struct Case {
    int flags;
    char ch;
  } buttons[] = {{1, ' '}, {2, '!'}, {16, '/'}, {0, '\0'}, {3, '\0'}};
  for (const Case& c : buttons) {
    surface.mouse_x = 0;
    surface.mouse_y = 99;  // the bottom pixel row is raster y = 0
    surface.mouse_flags = c.flags;
    char ch = 'x';
    int irx = -1, iry = -1;
    float rx, ry;
    CURSI2(ch, irx, iry, rx, ry);
    EXPECT_EQ(ch, c.ch);
    EXPECT_EQ(irx, 0);
    EXPECT_EQ(iry, 0);
  }
  // A user point drawn through a transformation comes back from its pixel.
  SHIFT2(-300, -20);
  SCALE2(0.25f, 0.5f);
  const float ux = 420, uy = 70;  // paper (30, 25), raster (60, 50)
  MOVTO2(0, 0);
  LINTO2(ux, uy);
  const RecordedLine& l = surface.lines.back();
  surface.mouse_x = l.x2;
  surface.mouse_y = l.y2;
  surface.mouse_flags = 1;
  char ch;
  int irx, iry;
  float rx, ry;
  CURSI2(ch, irx, iry, rx, ry);
  EXPECT_EQ(irx, 60);
  EXPECT_EQ(iry, 50);
  EXPECT_NEAR(rx, ux, 1e-3);
  EXPECT_NEAR(ry, uy, 1e-3);
}

TEST_F(Drawing, ColoursPassUnchangedOnWindowsAndThroughThePenMapOtherwise) {
  open_graph_window(1, 100, 100, 100, 100);
  COLOUR(0x123456);
  MOVTO2(1, 1);
  LINTO2(2, 2);
  EXPECT_EQ(surface.lines.back().colour, 0x123456);
  SELECT_PENMAP(0);
  SELCOM(1);
  EXPECT_EQ(COORD.ICOL, 10);  // palette entry of colour number 1
  SELCOM(300);
  EXPECT_EQ(COORD.ICOL, 300);  // no palette entry: passed on
}
