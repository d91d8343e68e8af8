// The plotting toolkit: graph frames, markers, number labels, tick steps, the
// degree functions, the matrix product and point turns.
#include <cmath>
#include <limits>

#include "editor/editor.h"
#include "tests/graphics_test_support.h"

using Toolkit = GraphicsTest;

TEST(TickSteps, NearestRoundStepAcrossMagnitudes) {
  // D = RANGE / NDIV against the table of round steps; ties go to the smaller
  // step. Hand values; the last rows are steps beyond the table (largest entry),
  // fewer than one division (one) and a non-finite step (first entry).
  struct Case {
    float range;
    int ndiv;
    float step;
    int idec;
  } cases[] = {
      {100, 10, 10, -1},         {1, 4, 0.2f, 1},          {35, 1, 20, -1},
      {0.0003f, 1, 2.0e-4f, 4},  {7, 2, 2, -1},            {300000, 1, 1.0e5f, -1},
      {0.004f, 2, 0.002f, 3},    {12.5f, 5, 2, -1},        {0.3f, 5, 0.05f, 2},
      {2.0e6f, 1, 1.0e6f, -1},   {1.0e12f, 3, 1.0e6f, -1}, {7, 0, 5, -1},
      {std::numeric_limits<float>::infinity(), 5, 1.0e-4f, 4},
  };
  for (const Case& c : cases) {
    float step = -1;
    int idec = -9;
    GET_TIC_DELTA(c.range, c.ndiv, step, idec);
    EXPECT_FLOAT_EQ(step, c.step) << c.range << " / " << c.ndiv;
    EXPECT_EQ(idec, c.idec) << c.range << " / " << c.ndiv;
  }
}

TEST(DegreeFunctions, SingleValues) {
  EXPECT_FLOAT_EQ(SIND(30), 0.5f);
  EXPECT_FLOAT_EQ(COSD(60), 0.5f);
  EXPECT_NEAR(TAND(45), 1.0f, 1e-6);
  EXPECT_NEAR(ASIND(0.5f), 30.0f, 1e-4);
  EXPECT_NEAR(ACOSD(0.5f), 60.0f, 1e-4);
  EXPECT_NEAR(ATAND(1.0f), 45.0f, 1e-4);
}

TEST(MatrixProduct, ResultMayOverwriteTheRightFactor) {
  // A (2 x 3) . B (3 x 2), A declared 4 x 3, B and C 3 x 2: by hand
  // [1 2 3; 4 5 6] . [7 8; 9 10; 11 12] = [58 64; 139 154].
  const float A[12] = {1, 4, 0, 0, 2, 5, 0, 0, 3, 6, 0, 0};
  float B[6] = {7, 9, 11, 8, 10, 12};
  float C[8] = {};
  PROD(A, B, C, 4, 3, 2, 2, 3, 2);
  EXPECT_EQ(C[0], 58);
  EXPECT_EQ(C[1], 139);
  EXPECT_EQ(C[4], 64);
  EXPECT_EQ(C[5], 154);
  // 4 x 4 times a column of 4, into the column itself.
  MAT4 R{"R"};
  TMQIDN(R);
  R(1, 4) = 5;  // column-vector translation
  float p[4] = {1, 2, 3, 1};
  PROD(R.data(), p, p, 4, 4, 1, 4, 4, 1);
  EXPECT_EQ(p[0], 6);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[3], 1);
}

TEST(PointTurns, AboutEachAxisThroughTheOrigin) {
  // y' = y cos - z sin, z' = y sin + z cos for ROTX (and the same pattern for
  // the others), by hand for 90 degrees.
  float p[4] = {0, 1, 0, 1};
  ROTX(p, 90, 0, 0);
  EXPECT_NEAR(p[1], 0, 1e-6);
  EXPECT_NEAR(p[2], 1, 1e-6);
  float q[4] = {1, 0, 0, 1};
  ROTZ(q, 90, 0, 0);
  EXPECT_NEAR(q[0], 0, 1e-6);
  EXPECT_NEAR(q[1], 1, 1e-6);
}

namespace {

// Marker strokes as raster offsets from the centre (100, 100) of a 200 x 200 window.
std::vector<RecordedLine> marker_offsets(const RecordingSurface& s) {
  std::vector<RecordedLine> v;
  for (const auto& l : s.lines)
    v.push_back({l.x1 - 100, COORD.JYPIX - l.y1 - 100, l.x2 - 100, COORD.JYPIX - l.y2 - 100, l.colour});
  return v;
}

}  // namespace

TEST_F(Toolkit, MarkersAreFixedPixelShapes) {
  open_graph_window(1, 200, 200, 200, 200);
  SCALE2(4, 4);  // markers do not follow the zoom
  // PLUS, scale 1: a = 3, b = 6; scale 0.75: a = 2, b = 5, the horizontal bar
  // one pixel below the centre. SQUARE: corners (+-3, +-3); POINT: (+-1, +-1).
  PLUS(25, 25);
  EXPECT_EQ(marker_offsets(surface),
            (std::vector<RecordedLine>{{0, 3, 0, -3, 15}, {3, 0, -3, 0, 15}}));
  surface.forget_drawing();
  SYMBOL_SCALE(0.75f);
  PLUS(25, 25);
  EXPECT_EQ(marker_offsets(surface),
            (std::vector<RecordedLine>{{0, 2, 0, -3, 15}, {2, -1, -3, -1, 15}}));
  EXPECT_EQ(GSLDAT.IQCURX - 100, -1);  // the pen ends at (2a - b, 2a - b)
  EXPECT_EQ(GSLDAT.IQCURY - 100, -1);
  EXPECT_EQ(GSLDAT.IQABSL, 1);
  surface.forget_drawing();
  SYMBOL_SCALE(1);
  SQUARE(25, 25);
  EXPECT_EQ(marker_offsets(surface), (std::vector<RecordedLine>{{3, 3, 3, -3, 15},
                                                                {3, -3, -3, -3, 15},
                                                                {-3, -3, -3, 3, 15},
                                                                {-3, 3, 3, 3, 15}}));
  surface.forget_drawing();
  POINT(25, 25);
  EXPECT_EQ(marker_offsets(surface), (std::vector<RecordedLine>{{1, 1, 1, -1, 15},
                                                                {1, -1, -1, -1, 15},
                                                                {-1, -1, -1, 1, 15},
                                                                {-1, 1, 1, 1, 15}}));
}

TEST_F(Toolkit, MarkerOutsideTheClipRectangleIsSkipped) {
  open_graph_window(1, 200, 200, 200, 200);
  WINDO2(50, 150, 50, 150);
  WINDOW(1);
  PLUS(100, 100);
  ASSERT_EQ(surface.lines.size(), 2u);
  surface.forget_drawing();
  // Without the check the cross would be drawn again round the previous point.
  PLUS(20, 100);
  SQUARE(100, 170);
  POINT(-5, -5);
  EXPECT_TRUE(surface.lines.empty());
}

namespace {

// The strokes of text drawn by DRAW, offset so that the two can be compared.
std::vector<RecordedLine> strokes_of(RecordingSurface& s, const std::function<void()>& draw) {
  s.forget_drawing();
  draw();
  return s.lines;
}

}  // namespace

TEST_F(Toolkit, NumberLabelsInFixedWidthFields) {
  open_graph_window(1, 2000, 2000, 200, 200);
  struct Case {
    float val;
    int i, j;
    const char* text;
  } cases[] = {
      {12.5f, 8, 2, "12.50"},    {12.5f, 8, -1, "12"},      {-0.9999999f, 5, -1, "-1"},
      {2.9999995f, 5, -1, "3"},  {123.456f, 4, 2, "****"},  {3.26f, 30, 1, "3.3"},
      {-7, 1, -1, "*"},
  };
  for (const Case& c : cases) {
    const auto got = strokes_of(surface, [&] { NUMBER_XY(10, 10, c.val, c.i, c.j, 2, 3, false, false); });
    const auto want = strokes_of(surface, [&] { PLOT_TEXT(c.text, 10, 10, 2, 3, 0); });
    EXPECT_EQ(got, want) << c.val << " I" << c.i << " J" << c.j;
    EXPECT_FALSE(got.empty());
  }
  // Right-placed: 5 characters of width 2 start at X - 15; centred as PLOT_TEXT_C.
  EXPECT_EQ(strokes_of(surface, [] { NUMBER_XY(50, 10, 12.5f, 8, 2, 2, 3, false, true); }),
            strokes_of(surface, [] { PLOT_TEXT("12.50", 35, 10, 2, 3, 0); }));
  EXPECT_EQ(strokes_of(surface, [] { NUMBER_XY(50, 10, 12.5f, 8, 2, 2, 3, true, false); }),
            strokes_of(surface, [] { PLOT_TEXT_C("12.50", 50, 10, 2, 3, 0); }));
  // At an angle the right-placed start steps back along the text.
  const float c = COSD(30), s = SIND(30);
  EXPECT_EQ(strokes_of(surface, [] { NUMBER_XY_ANG(50, 50, 42, 6, -1, 2, 3, false, true, 30); }),
            strokes_of(surface, [&] { PLOT_TEXT("42", 50 - 2 * c * 2 * 1.5f, 50 - 2 * s * 2 * 1.5f, 2, 3, 30); }));
}

TEST_F(Toolkit, GraphFrameFillBorderAndDataMapping) {
  open_graph_window(1, 530, 406, 265, 203);
  // White on a graph window fills black and borders white (|IFILL|).
  int inew = 1;
  SETGRAPH(0, 265, 0, 203, 0, 100, 0, 50, IWHITE(), inew, 1, 0.9f, 0.9f, true);
  EXPECT_EQ(inew, 0);
  ASSERT_EQ(surface.polygons.size(), 1u);
  EXPECT_EQ(surface.polygons[0].colour, IBLACK());
  ASSERT_EQ(surface.lines.size(), 4u);
  EXPECT_EQ(surface.lines[0].colour, IWHITE());
  // The border runs through raster (0, 0)..(529, 405): pixels (0, 405)..(529, 0).
  EXPECT_EQ(surface.lines[0], (RecordedLine{0, 405, 0, 0, IWHITE()}));
  EXPECT_EQ(surface.lines[1], (RecordedLine{0, 0, 529, 0, IWHITE()}));
  // Data 0..100 x 0..50 widened by 5 % a side fills the frame: (-5, -2.5) and
  // (105, 52.5) are the frame's corners.
  float px, py;
  GIVE_PAPER(-5, -2.5f, px, py);
  EXPECT_NEAR(px, 0, 1e-4);
  EXPECT_NEAR(py, 0, 1e-4);
  GIVE_PAPER(105, 52.5f, px, py);
  EXPECT_NEAR(px, 265, 1e-3);
  EXPECT_NEAR(py, 203, 1e-3);
  // The frame clips.
  int iwin;
  float a, b, cc, d;
  GETWIN(iwin, a, b, cc, d);
  EXPECT_EQ(iwin, 1);
  EXPECT_FLOAT_EQ(b, 265);
  EXPECT_EQ(surface.write_modes.back(), 0);  // XOR off before drawing

  // Black fills black and borders black; a zero fill request does not fill.
  surface.forget_drawing();
  inew = 1;
  SETGRAPH(0, 265, 0, 203, 0, 100, 0, 50, IBLACK(), inew, 1, 0.9f, 0.9f, true);
  EXPECT_EQ(surface.polygons.at(0).colour, IBLACK());
  EXPECT_EQ(surface.lines.at(0).colour, IBLACK());
  surface.forget_drawing();
  SETGRAPH(0, 265, 0, 203, 0, 100, 0, 50, IBLUE(), inew, 0, 0.9f, 0.9f, false);
  EXPECT_TRUE(surface.polygons.empty());
  EXPECT_TRUE(surface.lines.empty());
}

TEST_F(Toolkit, LinesAndCurves) {
  open_graph_window(1, 100, 100, 100, 100);
  DRWLIN(10, 10, 20, 30, 0x00FF00);
  ASSERT_EQ(surface.lines.size(), 1u);
  EXPECT_EQ(surface.lines[0], raster_line(10, 10, 20, 30, 0x00FF00));
  surface.forget_drawing();
  // Five ordinates over 0..40, every second one: points at x = 0, 20, 40.
  const float y[5] = {5, 6, 7, 8, 9};
  DRAW_CURVE_UNI(y, 5, 2, 0, 40, 1, 0, 7);
  ASSERT_EQ(surface.lines.size(), 2u);
  EXPECT_EQ(surface.lines[0], raster_line(0, 5, 20, 7, 7));
  EXPECT_EQ(surface.lines[1], raster_line(20, 7, 40, 9, 7));
  // Log-log lines skip non-positive values.
  surface.forget_drawing();
  DRWLOGLOGLINE(1, 10, 100, 1000, 1);
  DRWLOGLOGLINE(0, 10, 100, 1000, 1);
  ASSERT_EQ(surface.lines.size(), 1u);
  EXPECT_EQ(surface.lines[0], raster_line(0, 1, 2, 3, 1));
}
