// Graph windows, switching between them, the printer as a device, line widths
// and paper mode, on a recording surface.
#include "tests/graphics_test_support.h"

using DeviceWindows = GraphicsTest;

namespace {

// Sends the user point (x, 0) through the current view and returns its paper x, so a single number
// tells the tests which window's view is active.
float paper_x_of(float x) {
  float px, py;
  GIVE_PAPER(x, 0, px, py);
  return px;
}

}  // namespace

TEST_F(DeviceWindows, NewLineRequestsLayOutTheRegion) {
  struct Case {
    int request;
    std::vector<std::string> layout;
  } cases[] = {
      {1, {"%ff&"}},
      {-1, {"%ff&", " &"}},
      {-2, {" &"}},
      {0, {}},
  };
  for (const Case& c : cases) {
    reset_graphics_state();
    // The cases share one recording surface, so its layout list is emptied to hold only what this
    // request adds.
    surface.layout.clear();
    open_graph_window(2, 300, 100, 90, 30, c.request);
    EXPECT_EQ(surface.layout, c.layout) << c.request;
  }
  // These values come from the last case, request 0: the window counts as open (-1) even when
  // nothing was laid out for it.
  EXPECT_EQ(MS_WINDOWS.IWINDOW_CONTROL2, -1);
  EXPECT_EQ(MS_WINDOWS.IGRAPH_HANDLE2, 2);
}

TEST_F(DeviceWindows, ReinitialisingBuildsNoRegionButResetsTheWidth) {
  open_graph_window(1, 100, 100, 100, 100);
  SET_LINE_WIDTH(4);
  ASSERT_EQ(surface.regions.size(), 1u);
  // The size is restored by initialising the device again over the existing region, so the region
  // count stays at 1 while the width of 4 falls back to 1, both in the stored state and on the
  // surface.
  RESTORE_WINDOWS_SIZE();
  EXPECT_EQ(surface.regions.size(), 1u);
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_WIDTH, 1);
  EXPECT_EQ(surface.line_widths.back(), 1);
  EXPECT_EQ(COMPLEMENT.ICOMPLEMENT, 32768);
  EXPECT_EQ(WINDOWS_SIZE.ICREATE, 0);
}

TEST_F(DeviceWindows, RasterPointsBecomePixelsWithYFlipped) {
  // 800 x 600: raster (0, 0) is pixel (0, 599), (10, 20) is (10, 579); a line
  // from (0, 0) to (10, 0) also sets its end pixel (10, 599).
  open_graph_window(1, 800, 600, 800, 600);
  // A last argument of 0 only moves the current point and 1 draws from it, so the first call
  // records no line and the later line starts at (10, 599), where the previous one ended.
  VECTOR(0, 0, 0);
  VECTOR(10, 0, 1);
  ASSERT_EQ(surface.lines.size(), 1u);
  EXPECT_EQ(surface.lines[0], (RecordedLine{0, 599, 10, 599, 15}));
  EXPECT_EQ(surface.pixels.back(), (RecordedLine{10, 599, 10, 599, 15}));
  VECTOR(10, 20, 1);
  EXPECT_EQ(surface.lines.back(), (RecordedLine{10, 599, 10, 579, 15}));
}

TEST_F(DeviceWindows, EachWindowKeepsItsOwnView) {
  open_graph_window(1, 400, 300, 200, 150, -1);
  SCALE2(3, 3);  // window 1's view
  // A dialog opens window 2 while window 1 shows its view.
  open_graph_window(2, 300, 100, 90, 30, 1);
  EXPECT_FLOAT_EQ(paper_x_of(1), 1);  // the new window starts with the identity
  SHIFT2(7, 0);                       // window 2's view
  // Selecting a window must store the view of the one being left and load its own: window 1 gives
  // 3 x 1 = 3 again, and window 2 later gives 1 + 7 = 8. The raster size and the flip row JYPIX
  // (height less one) have to change with it, or drawing would land by the other window's
  // measures.
  SELECT_GRAPH_WINDOW(1);
  EXPECT_FLOAT_EQ(paper_x_of(1), 3);
  EXPECT_EQ(GSLDAT.IQMAXX, 400);
  EXPECT_FLOAT_EQ(GSLDAT.RQMAXX, 200);
  EXPECT_EQ(COORD.JYPIX, 299);
  SELECT_GRAPH_WINDOW(2);
  EXPECT_FLOAT_EQ(paper_x_of(1), 8);
  EXPECT_EQ(GSLDAT.IQMAXX, 300);
  EXPECT_EQ(COORD.JYPIX, 99);
  EXPECT_EQ(surface.selected.back(), 2);
}

// Window 3 has no stored view yet, so selecting it has to supply an identity matrix; an all-zero
// one would collapse every point.
TEST_F(DeviceWindows, AWindowNeverLeftStartsWithTheIdentity) {
  SELECT_GRAPH_WINDOW(3);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(GSLDAT.RQMAT2(i, j), i == j ? 1.0f : 0.0f);
}

TEST_F(DeviceWindows, ClosingAWindowReturnsToTheNewestOpenOne) {
  open_graph_window(1, 400, 300, 200, 150, -1);
  open_graph_window(2, 300, 100, 90, 30, 1);
  open_graph_window(3, 200, 200, 100, 100, 0);
  DESTROY_GRAPH_WINDOW3();
  EXPECT_EQ(MS_WINDOWS.IWHICH_WINDOW, 2);
  EXPECT_EQ(MS_WINDOWS.IWINDOW_CONTROL3, 1);
  int term, baud;
  GETTRM(term, baud);
  // The terminal number follows the window that became current: 900000 for window 1, 900001 for
  // window 2.
  EXPECT_EQ(term, 900001);
  EXPECT_EQ(GSLDAT.IQMAXX, 300);
  DESTROY_GRAPH_WINDOW2();
  EXPECT_EQ(MS_WINDOWS.IWHICH_WINDOW, 1);
  GETTRM(term, baud);
  EXPECT_EQ(term, 900000);
  // Falling back to an older window reuses its region, so the count is still that of the three
  // openings.
  EXPECT_EQ(surface.regions.size(), 3u);
}

TEST_F(DeviceWindows, WindowSizeKeepsItsMillimetresWhenGivenNone) {
  PREPARE_GRAPH_WINDOW(2);
  // Both 0 and -1 count as no size given: the pixel size changes, while the 10 mm already stored
  // stay.
  SET_WINDOWS_SIZE(300, 100, 0, -1, 0);
  EXPECT_EQ(PLODEV.IQMX(25), 300);
  EXPECT_FLOAT_EQ(PLODEV.RQMX(25), 10);
  EXPECT_FLOAT_EQ(PLODEV.RQMY(25), 10);
}

TEST_F(DeviceWindows, PrinterPageWidthInMillimetresAndLineWidths) {
  // Page 4960 x 7016 with the window 265 mm wide: 265 x 7016 / 4960 * 265 =
  // 374.85 mm; width NINT(4960 / 710) = 7, capped at 5. 2480 x 3508: NINT(3.49) = 3.
  struct Case {
    int w, h, forced;
    int width;
  } cases[] = {
      {4960, 7016, 0, 5},
      {2480, 3508, 0, 3},
      {4960, 7016, -2, 2},
      {2480, 3508, -2, 2},
      {300, 400, 0, 0},   // a page below 355 pixels: width 0
      {300, 400, -2, 2},  // ... but a forced width stays
  };
  for (const Case& c : cases) {
    reset_graphics_state();
    open_graph_window(1, 800, 600, 265, 203);
    if (c.forced != 0) {
      SET_LINE_WIDTH_DEFAULT(0);
      SET_LINE_WIDTH_DEFAULT(c.forced);
    }
    // The page size has to be in place before GSLINI opens the printer, since the width and the
    // millimetre size are worked out from it.
    surface.page_width = c.w;
    surface.page_height = c.h;
    GSLINI(910000, 0);
    ASSERT_EQ(WINDOWS_PRINTER(), 1);
    EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_WIDTH, c.width) << c.w << " " << c.forced;
    EXPECT_EQ(IIXSIZ(), c.w);
    EXPECT_FLOAT_EQ(PLODEV.RQMX(28), 265);
    // The page takes the window's width in millimetres and gets its height from the page's own
    // proportions, so a 300 x 400 page is 400 / 300 x 265 = 353.33 mm high.
    EXPECT_FLOAT_EQ(PLODEV.RQMY(28), static_cast<float>(c.h) / static_cast<float>(c.w) * 265.0f);
    EXPECT_EQ(COMPLEMENT.ICOMPLEMENT, 128);
    GSLEND(1);
    EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_WIDTH, 1);  // back on the window
  }
}

TEST_F(DeviceWindows, CancelledOrFailedPrinterReportsNoPrinter) {
  open_graph_window(1, 800, 600, 265, 203);
  surface.printer_result = 0;
  GSLINI(910000, 0);
  EXPECT_EQ(WINDOWS_PRINTER(), 0);
  RESTORE_WINDOWS_SIZE();
  // A cancelled dialog (0) started no job, so there is none to close.
  EXPECT_TRUE(surface.printers_closed.empty());
  // Any other result than success counts as a failure and leaves no job open.
  surface.printer_result = 7;
  GSLINI(910000, 0);
  EXPECT_EQ(WINDOWS_PRINTER(), 0);
  EXPECT_EQ(surface.printers_closed, std::vector<int>{2});
  RESTORE_WINDOWS_SIZE();
  EXPECT_EQ(GSLDAT.IQMAXX, 800);
}

TEST_F(DeviceWindows, PaperModeAndBack) {
  open_graph_window(1, 100, 100, 100, 100);
  SHIFT2(3, 4);
  SCALE2(2, 5);
  float before[16];
  TRSAVE(before);
  PAPER_MODE();
  // Under the view set above, 9 would give 2 x (9 + 3) = 24; paper mode passes it through
  // unchanged.
  EXPECT_FLOAT_EQ(paper_x_of(9), 9);
  USER_MODE();
  float after[16];
  TRSAVE(after);
  // The comparison is exact because USER_MODE must bring back the same matrix, with no rounding
  // from undoing the steps.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(after[k], before[k]);
  // CANCEL drops the shift and the scale, so user and paper coordinates agree again.
  CANCEL();
  float px, py;
  GIVE_PAPER(12.5f, -3, px, py);
  EXPECT_EQ(px, 12.5f);
  EXPECT_EQ(py, -3.0f);
}
