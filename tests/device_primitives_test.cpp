// Colours, XOR switching, fill polygons, the border of the region and the
// visible extent, on a recording surface.
#include <algorithm>

#include "tests/graphics_test_support.h"

using DevicePrimitives = GraphicsTest;

// One user position gives two pixel rows depending on the call, so a filled shape and its outline
// differ by a row; both mappings are pinned here.
TEST_F(DevicePrimitives, PolygonVerticesLieOneRowBelowLineEnds) {
  // 800 x 600 pixels on 800 x 600 mm: a vertex at (10, 20) is pixel (10, 600 - 20),
  // a line end there pixel (10, 599 - 20).
  open_graph_window(1, 800, 600, 800, 600);
  NEW_POLY();
  CREATE_POLY(10, 20);
  EXPECT_EQ(POLYGONDEF.JCOUNT, 1);
  EXPECT_EQ(POLYGONDEF.IXA(1), 10);
  EXPECT_EQ(POLYGONDEF.IYA(1), 580);
  MOVTO2(0, 0);
  LINTO2(10, 20);
  EXPECT_EQ(surface.lines.back().y2, 579);
}

TEST_F(DevicePrimitives, TheHundredthVertexTakesEveryLaterOne) {
  open_graph_window(1, 800, 600, 800, 600);
  NEW_POLY();
  // At one pixel per millimetre the stored x equals the call number, which shows where each vertex
  // went: slot 99 keeps call 99, while calls 101 to 105 overwrite slot 100 in turn and leave 105
  // there.
  for (int k = 1; k <= 105; ++k) CREATE_POLY(static_cast<float>(k), 1);
  EXPECT_EQ(POLYGONDEF.JCOUNT, 100);
  EXPECT_EQ(POLYGONDEF.IXA(99), 99);
  EXPECT_EQ(POLYGONDEF.IXA(100), 105);
  FILL_POLY(5);
  ASSERT_EQ(surface.polygons.size(), 1u);
  EXPECT_EQ(surface.polygons[0].x.size(), 100u);
}

TEST_F(DevicePrimitives, FillingTwiceFillsTheSamePolygonTwice) {
  open_graph_window(1, 100, 100, 100, 100);
  NEW_POLY();
  CREATE_POLY(10, 10);
  CREATE_POLY(40, 10);
  CREATE_POLY(25, 30);
  // FILL_POLY leaves the vertex table as it is, so a second fill needs no new vertices; NEW_POLY
  // is what starts another polygon.
  FILL_POLY(0x0000FF);
  FILL_POLY(0x00FF00);
  ASSERT_EQ(surface.polygons.size(), 2u);
  EXPECT_EQ(surface.polygons[0].x, surface.polygons[1].x);
  EXPECT_EQ(surface.polygons[0].y, (std::vector<int>{90, 90, 70}));
  EXPECT_EQ(surface.polygons[1].colour, 0x00FF00);
  // The complement state adds ICOMPLEMENT; the erase state fills with 0.
  PCCOMPL(1);
  FILL_POLY(7);
  EXPECT_EQ(surface.polygons.back().colour, 7 + 32768);
  // The complement state is not switched off first, yet the fill is plain 0 and not 0 + 32768:
  // erasing wins.
  PCERASE(1);
  FILL_POLY(7);
  EXPECT_EQ(surface.polygons.back().colour, 0);
}

TEST_F(DevicePrimitives, PolygonOffTheRegionIsClippedNotFlattened) {
  // Raster 0..100: the square 80..120 x 40..60 keeps its left part 80..100;
  // the triangle wholly to the right of the raster draws nothing.
  open_graph_window(1, 100, 100, 100, 100);
  NEW_POLY();
  CREATE_POLY(80, 40);
  CREATE_POLY(120, 40);
  CREATE_POLY(120, 60);
  CREATE_POLY(80, 60);
  FILL_POLY(3);
  ASSERT_EQ(surface.polygons.size(), 1u);
  const auto& p = surface.polygons[0];
  // Clipping puts two new corners at x = 100 in place of those at 120. Their order is left open,
  // so only the ranges are checked. The y range reads the same after the flip because 100 - 40 =
  // 60 and 100 - 60 = 40.
  ASSERT_EQ(p.x.size(), 4u);
  EXPECT_EQ(*std::min_element(p.x.begin(), p.x.end()), 80);
  EXPECT_EQ(*std::max_element(p.x.begin(), p.x.end()), 100);
  EXPECT_EQ(*std::min_element(p.y.begin(), p.y.end()), 40);
  EXPECT_EQ(*std::max_element(p.y.begin(), p.y.end()), 60);
  NEW_POLY();
  CREATE_POLY(150, 10);
  CREATE_POLY(170, 10);
  CREATE_POLY(160, 30);
  FILL_POLY(3);
  // Clamping the vertices to x = 100 would have recorded a second, flat polygon; the count must
  // stay at 1.
  EXPECT_EQ(surface.polygons.size(), 1u);
}

TEST_F(DevicePrimitives, BorderRunsRoundTheOutermostPixels) {
  open_graph_window(1, 800, 600, 265, 203);
  COLOUR(0x112233);
  DRAW_BORDER();
  // The border is in pixels, 0..799 by 0..599, whatever the millimetre size. It starts at the
  // bottom left, goes up, right, down and back, each line starting where the last ended.
  EXPECT_EQ(surface.lines, (std::vector<RecordedLine>{{0, 599, 0, 0, 0x112233},
                                                      {0, 0, 799, 0, 0x112233},
                                                      {799, 0, 799, 599, 0x112233},
                                                      {799, 599, 0, 599, 0x112233}}));
}

TEST_F(DevicePrimitives, VisibleExtentInUserCoordinates) {
  open_graph_window(1, 800, 600, 265, 203);
  float x1, y1, x2, y2;
  SCREEN_EXTENT(x1, y1, x2, y2);
  EXPECT_FLOAT_EQ(x1, 0);
  EXPECT_FLOAT_EQ(y1, 0);
  EXPECT_FLOAT_EQ(x2, 265);
  EXPECT_FLOAT_EQ(y2, 203);
  // Paper = 2 (user - (100, 50)): user = paper / 2 + (100, 50).
  SHIFT2(-100, -50);
  // The order matters: the scale also acts on the shift. The right edge is then 265 / 2 + 100 =
  // 232.5 and the top 203 / 2 + 50 = 151.5.
  SCALE2(2, 2);
  SCREEN_EXTENT(x1, y1, x2, y2);
  EXPECT_FLOAT_EQ(x1, 100);
  EXPECT_FLOAT_EQ(y1, 50);
  EXPECT_FLOAT_EQ(x2, 232.5f);
  EXPECT_FLOAT_EQ(y2, 151.5f);
}

TEST_F(DevicePrimitives, XorSwitchAndOutlinedRectangle) {
  open_graph_window(1, 100, 100, 100, 100);
  XORON();
  XOROFF();
  EXPECT_EQ(surface.write_modes, (std::vector<int>{3, 0}));
  DRAW_RECTANGLE(10, 10, 30, 20, 9);
  ASSERT_EQ(surface.rects.size(), 1u);
  // The rectangle uses the row rule of polygon vertices, 100 - 10 = 90 and 100 - 20 = 80, not that
  // of line ends.
  EXPECT_EQ(surface.rects[0], (RecordedLine{10, 90, 30, 80, 9}));
}
