// Device selection, the device table, paper <-> raster conversion and the end
// of a page or print job.
#include <cmath>
#include <limits>

#include "tests/graphics_test_support.h"

using Kernel = GraphicsTest;

TEST_F(Kernel, UnknownDeviceCodeSelectsRowTwo) {
  GSLINI(123456, 0);
  int term, baud;
  GETTRM(term, baud);
  EXPECT_EQ(term, 1015);
  EXPECT_EQ(baud, 9600);
  float x0, x1, y0, y1;
  GETPAP(x0, x1, y0, y1);
  EXPECT_FLOAT_EQ(x0, 0);
  EXPECT_FLOAT_EQ(x1, 265);
  EXPECT_FLOAT_EQ(y0, 0);
  EXPECT_FLOAT_EQ(y1, 203);
  int ix, iy;
  GET_RAST_SIZ(ix, iy);
  EXPECT_EQ(ix, 1023);
  EXPECT_EQ(iy, 783);
}

TEST_F(Kernel, GraphWindowSetsRasterPaperAndClipFromItsRow) {
  // 800 x 600 pixels on 200 x 150 mm: 4 raster units per mm both ways.
  open_graph_window(1, 800, 600, 200, 150);
  int term, baud;
  GETTRM(term, baud);
  EXPECT_EQ(term, 900000);
  float rx, ry, w, h;
  int px, py;
  GETPIX(rx, px, w);
  GETPIY(ry, py, h);
  EXPECT_FLOAT_EQ(rx, 4.0f);
  EXPECT_FLOAT_EQ(ry, 4.0f);
  EXPECT_EQ(px, 800);
  EXPECT_EQ(py, 600);
  int iwin;
  float a, b, c, d;
  GETWIN(iwin, a, b, c, d);
  EXPECT_EQ(iwin, 0);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 200);
  EXPECT_FLOAT_EQ(c, 0);
  EXPECT_FLOAT_EQ(d, 150);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(GSLDAT.RQMAT2(i, j), i == j ? 1.0f : 0.0f);
  EXPECT_EQ(SYM_SCALE.SSCALE, 1.0f);
  EXPECT_EQ(surface.regions, std::vector<int>{1});
  EXPECT_EQ(surface.region_width, std::vector<int>{800});
}

TEST_F(Kernel, PaperToRasterRoundsAndClamps) {
  open_graph_window(1, 800, 600, 200, 150);
  // Hand values with 4 units per mm: INT(4 x + 0.5), clamped to 0..800 x 0..600.
  struct Case {
    float x, y;
    int ix, iy;
  } cases[] = {
      {-0.1f, 0.0f, 0, 0},     // INT(-0.4 + 0.5) = 0
      {0.1f, 0.2f, 0, 1},      // INT(0.9) = 0, INT(1.3) = 1
      {12.4f, 7.375f, 50, 30}, // 49.6 + 0.5, 29.5 + 0.5
      {250.0f, 149.0f, 800, 596},
      {-1.0e30f, 1.0e30f, 0, 600},
      {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0, 600},
  };
  for (const Case& c : cases) {
    int ix = -1, iy = -1;
    CURGSL(c.x, c.y, ix, iy);
    EXPECT_EQ(ix, c.ix) << c.x;
    EXPECT_EQ(iy, c.iy) << c.y;
  }
}

TEST_F(Kernel, RasterToPaperUndoesPaperToRaster) {
  open_graph_window(1, 800, 600, 200, 150);
  const float pts[][2] = {{0, 0}, {12.3f, 45.6f}, {199.9f, 0.05f}, {100, 75}, {200, 150}};
  for (const auto& p : pts) {
    int ix, iy;
    float x, y;
    CURGSL(p[0], p[1], ix, iy);
    CRUGSL(ix, iy, x, y);
    EXPECT_LE(std::fabs(x - p[0]), 0.5f / 4.0f + 1e-5f);
    EXPECT_LE(std::fabs(y - p[1]), 0.5f / 4.0f + 1e-5f);
  }
}

TEST_F(Kernel, SetPaperRescalesTheRaster) {
  GSLINI(1015, 0);  // 1023 x 783 on 265 x 203 mm
  SETPAP(10.0f, 100.0f, 0.0f, 50.0f);
  // RQX = 1023 / 100 (divided by the maximum, not the width); the raster becomes
  // INT(RQX * 10)..INT(RQX * 100), and 10.23 in single precision is a hair
  // below, so the top is 1022. RQY = 783 / 50.
  EXPECT_FLOAT_EQ(GSLDAT.RQX, 10.23f);
  EXPECT_EQ(GSLDAT.IQMINX, 102);
  EXPECT_EQ(GSLDAT.IQMAXX, 1022);
  EXPECT_EQ(GSLDAT.IQMAXY, 783);
}

TEST_F(Kernel, EndOfPageOnAGraphWindowClearsOnlyWhenAsked) {
  open_graph_window(1, 100, 100, 100, 100);
  GSLEND(0);
  EXPECT_EQ(surface.clears, 0);
  GSLEND(1);
  EXPECT_EQ(surface.clears, 1);
}

TEST_F(Kernel, PrintJobEndsWhateverYesNoAndReturnsToTheWindow) {
  open_graph_window(1, 800, 600, 265, 203);
  GSLINI(910000, 0);
  EXPECT_EQ(WINDOWS_PRINTER(), 1);
  EXPECT_FALSE(PRINTER_INIT.PRINTER_ENGAGED);
  int term, baud;
  GETTRM(term, baud);
  EXPECT_EQ(term, 910000);
  const std::size_t regions = surface.regions.size();
  GSLEND(0);
  EXPECT_EQ(surface.printers_closed, std::vector<int>{2});
  GETTRM(term, baud);
  EXPECT_EQ(term, 900000);
  EXPECT_EQ(surface.regions.size(), regions);  // no new region for the window
  EXPECT_EQ(GSLDAT.IQMAXX, 800);
}

TEST_F(Kernel, PointsSetInRasterUnitsUpdateTheUserPoint) {
  // 1 raster unit per mm and paper = 2 (user - (10, 20)), so user = paper / 2 + (10, 20).
  open_graph_window(1, 200, 200, 200, 200);
  SHIFT2(-10, -20);
  SCALE2(2, 2);
  VECTOR(40, 60, 0);
  float x, y, tx, ty, cx, cy;
  int ix, iy;
  GETXYD(x, y, tx, ty, cx, cy, ix, iy);
  EXPECT_EQ(ix, 40);
  EXPECT_EQ(iy, 60);
  EXPECT_FLOAT_EQ(tx, 40);
  EXPECT_FLOAT_EQ(ty, 60);
  EXPECT_FLOAT_EQ(x, 30);  // 40 / 2 + 10
  EXPECT_FLOAT_EQ(y, 50);  // 60 / 2 + 20
}
