// The device layer on the GUI's graphics regions and printer (offscreen):
// pixels drawn through the kernel, polygons partly off the region, XOR, line
// widths, a mouse click read back in user coordinates, window switching, and a
// page printed to a PDF file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>


#include "graphics/graphics.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "tests/graphics_test_support.h"
#include "tests/pdf_text.h"
#include "tests/test_support.h"

namespace {

constexpr std::uint32_t WHITE_PX = 0xFFFFFF;

int g_window1 = 0, g_window2 = 0;

// Window 1 of 200 x 100 pixels standing for 100 x 50 mm (2 raster units a
// mm), in a modeless window, as the main window builds it.
class GuiDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    open_network_window(g_window1, 200, 100, 100, 50);
    XOROFF();
  }
  void TearDown() override {
    XOROFF();
    SET_LINE_WIDTH(1);
    for (int* c : {&g_window2, &g_window1}) {
      *c = 0;
      gui::window_update(*c);
    }
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
  }
  static gui_test::Image image(int handle = 1) { return gui_test::region_image(handle); }

  // Window 2 of 100 x 40 pixels on 50 x 20 mm, as the element dialog opens it.
  void open_window2() {
    gui::Window w;
    w.caption("Element").leave_open(g_window2);
    SET_GRAPH_WINDOW_HOST(w);
    open_graph_window(2, 100, 40, 50, 20, 1);
    w.show();
  }
};

std::uint32_t red_px() { return 0xFF0000; }

}  // namespace

TEST_F(GuiDevice, LinesReachTheRegionWithTheirEndPixel) {
  ASSERT_EQ(image().width, 200);
  ASSERT_EQ(image().height, 100);
  EXPECT_EQ(MS_WINDOWS.IWINDOW_CONTROL1, -1);
  COLOUR(gui::RGB(255, 0, 0));
  // Paper (0, 0) to (50, 0): raster (0, 0) to (100, 0), the bottom pixel row.
  MOVTO2(0, 0);
  LINTO2(50, 0);
  const auto im = image();
  EXPECT_EQ(im.at(0, 99), red_px());
  EXPECT_EQ(im.at(100, 99), red_px());
  EXPECT_EQ(im.at(101, 99), WHITE_PX);
  EXPECT_EQ(im.at(50, 98), WHITE_PX);
}

TEST_F(GuiDevice, PolygonPartlyOffTheRegionKeepsItsShape) {
  // Raster triangle (100, 50), (300, 50), (100, 250) on a 200 x 100 raster:
  // clipped, the visible part is the whole of 100..200 x 50..100, so raster
  // (195, 95) is inside; clamping the vertices to the edge would have cut
  // along the line from (200, 50) to (100, 100) instead. Polygons flip with
  // the raster height: pixel row 100 - y.
  NEW_POLY();
  CREATE_POLY(50, 25);
  CREATE_POLY(150, 25);
  CREATE_POLY(50, 125);
  FILL_POLY(gui::RGB(0, 0, 255));
  const auto im = image();
  EXPECT_EQ(im.at(195, 100 - 95), 0x0000FFu);
  EXPECT_EQ(im.at(120, 100 - 60), 0x0000FFu);
  EXPECT_EQ(im.at(90, 100 - 60), WHITE_PX);
  EXPECT_EQ(im.at(120, 100 - 45), WHITE_PX);

  // Wholly inside: the vertices as they are (one row below a line end).
  gui::clear_screen();
  NEW_POLY();
  CREATE_POLY(5, 5);
  CREATE_POLY(10, 5);
  CREATE_POLY(10, 10);
  CREATE_POLY(5, 10);
  FILL_POLY(gui::RGB(0, 0, 255));
  const auto im2 = image();
  EXPECT_EQ(im2.at(10, 100 - 10), 0x0000FFu);
  EXPECT_EQ(im2.at(20, 100 - 20), 0x0000FFu);
  EXPECT_EQ(im2.at(21, 100 - 20), WHITE_PX);
  EXPECT_EQ(im2.at(20, 100 - 21), WHITE_PX);
}

TEST_F(GuiDevice, XorTwiceRestoresThePicture) {
  COLOUR(gui::RGB(0, 128, 0));
  DRWLIN(0, 0, 100, 50, gui::RGB(0, 128, 0));
  const auto before = image();
  XORON();
  DRWLIN(0, 50, 100, 0, gui::RGB(200, 10, 10));
  EXPECT_NE(image().pixels, before.pixels);
  DRWLIN(0, 50, 100, 0, gui::RGB(200, 10, 10));
  XOROFF();
  EXPECT_EQ(image().pixels, before.pixels);
}

TEST_F(GuiDevice, LineWidths) {
  COLOUR(gui::RGB(255, 0, 0));
  SET_LINE_WIDTH(5);
  MOVTO2(10, 25);
  LINTO2(90, 25);  // pixel row 49
  auto im = image();
  for (int row = 47; row <= 51; ++row) EXPECT_EQ(im.at(100, row), red_px()) << row;
  EXPECT_EQ(im.at(100, 44), WHITE_PX);
  EXPECT_EQ(im.at(100, 54), WHITE_PX);
  GSLEND(1);
  SET_LINE_WIDTH(-1);  // the default, 1 after every window initialisation
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_WIDTH, 1);
  MOVTO2(10, 25);
  LINTO2(90, 25);
  im = image();
  EXPECT_EQ(im.at(100, 49), red_px());
  EXPECT_EQ(im.at(100, 48), WHITE_PX);
  EXPECT_EQ(im.at(100, 50), WHITE_PX);
}

TEST_F(GuiDevice, MouseClickComesBackInUserCoordinates) {
  // User = paper x 4 + (10, 20): the click at pixel (60, 39) is raster (60, 60),
  // paper (30, 30), user (130, 140).
  SHIFT2(-10, -20);
  SCALE2(0.25f, 0.25f);
  gui_test::mouse(1, gui_test::Mouse::LEFT_DOWN, 60, 39);
  char ch = 'x';
  int irx, iry;
  float rx, ry;
  CURSI2(ch, irx, iry, rx, ry);
  EXPECT_EQ(ch, ' ');
  EXPECT_EQ(irx, 60);
  EXPECT_EQ(iry, 60);
  EXPECT_NEAR(rx, 130, 1e-3);
  EXPECT_NEAR(ry, 140, 1e-3);
  // With Shift held the left button is still the left button.
  gui_test::mouse(1, gui_test::Mouse::LEFT_UP, 60, 39);
  gui_test::mouse(1, gui_test::Mouse::RIGHT_DOWN, 0, 99, true);
  CURSI2(ch, irx, iry, rx, ry);
  EXPECT_EQ(ch, '!');
  EXPECT_EQ(irx, 0);
  EXPECT_EQ(iry, 0);
  gui_test::mouse(1, gui_test::Mouse::RIGHT_UP, 0, 99);
}

TEST_F(GuiDevice, SwitchingWindowsKeepsEachWindowsView) {
  SCALE2(2, 2);  // window 1: user (10, 10) is paper (20, 20), pixel (40, 59)
  open_window2();
  SHIFT2(5, 0);  // window 2: user (10, 10) is paper (15, 10), pixel (30, 19)
  COLOUR(gui::RGB(255, 0, 0));
  MOVTO2(10, 10);
  LINTO2(10, 10);
  SELECT_GRAPH_WINDOW(1);
  MOVTO2(10, 10);
  LINTO2(10, 10);
  SELECT_GRAPH_WINDOW(2);
  MOVTO2(0, 0);
  LINTO2(0, 0);  // window 2 again: user (0, 0) is paper (5, 0), pixel (10, 39)
  const auto one = image(1), two = image(2);
  EXPECT_EQ(one.at(40, 59), red_px());
  EXPECT_EQ(two.at(30, 19), red_px());
  EXPECT_EQ(two.at(10, 39), red_px());
  int coloured1 = 0;
  for (auto p : one.pixels) coloured1 += p != WHITE_PX;
  EXPECT_EQ(coloured1, 1);
  // Closing the dialog's window returns to window 1.
  DESTROY_GRAPH_WINDOW2();
  EXPECT_EQ(MS_WINDOWS.IWINDOW_CONTROL2, 1);
  EXPECT_EQ(image(2).width, 0);
  EXPECT_EQ(MS_WINDOWS.IWHICH_WINDOW, 1);
  EXPECT_EQ(GSLDAT.IQMAXX, 200);
}

TEST_F(GuiDevice, PrintsAPageToPdfAndReturnsToTheWindow) {
  const std::string file = test_folder() + "/drawing.pdf";
  gui_test::answer_printer(file);
  GSLINI(910000, 0);
  ASSERT_EQ(WINDOWS_PRINTER(), 1);
  // An A4 page at 300 pixels an inch: about 2480 x 3508; the page takes the
  // window's 100 mm width and its own aspect (about 141.45 mm); lines
  // NINT(2480 / 710) = 3 pixels wide.
  EXPECT_NEAR(IIXSIZ(), 2480, 1);
  EXPECT_NEAR(IIYSIZ(), 3508, 1);
  EXPECT_FLOAT_EQ(GSLDAT.RQMAXX, 100);
  EXPECT_FLOAT_EQ(GSLDAT.RQMAXY, static_cast<float>(IIYSIZ()) / static_cast<float>(IIXSIZ()) * 100.0f);
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_WIDTH, 3);
  COLOUR(gui::RGB(255, 0, 0));
  CANCEL();
  CENTR2(0, 10, 0, 10, 0);
  MOVTO2(0, 0);
  LINTO2(10, 10);
  // The line's end pixels: raster points flipped with the page's last row.
  const int page_width = IIXSIZ();
  int ix, iy;
  POSGSL(0, 0, ix, iy);
  const int row_of_start = COORD.JYPIX - iy;
  POSGSL(10, 10, ix, iy);
  const int row_of_end = COORD.JYPIX - iy;
  EXPECT_EQ(ix, page_width);  // the raster runs to the page width itself
  PLOT_TEXT("VELMOR", 1, 5, 1, 1.5f, 0);
  NEW_POLY();
  CREATE_POLY(0, 0);
  CREATE_POLY(2, 0);
  CREATE_POLY(2, 2);
  FILL_POLY(gui::RGB(0, 0, 255));
  GSLEND(1);
  // Back on window 1, which the printing left untouched.
  int term, baud;
  GETTRM(term, baud);
  EXPECT_EQ(term, 900000);
  EXPECT_EQ(GSLDAT.IQMAXX, 200);
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_WIDTH, 1);
  int coloured = 0;
  for (auto p : image().pixels) coloured += p != WHITE_PX;
  EXPECT_EQ(coloured, 0);
  MOVTO2(0, 0);
  LINTO2(1, 0);
  EXPECT_NE(image().at(0, 99), WHITE_PX);

  const std::string pdf = read_whole_file(file);
  ASSERT_GE(pdf.size(), 5u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(pdf_page_count(pdf), 1);
  EXPECT_NE(pdf.find("/MediaBox [0 0 595"), std::string::npos);
  // The page holds the red line 3 pixels wide across the page's full width
  // (the fitted box is as wide as the page), and the blue polygon.
  const std::string page = pdf_streams(pdf);
  EXPECT_NE(page.find("1 0 0 SCN\n3 w"), std::string::npos);
  EXPECT_NE(page.find("\n0 " + std::to_string(row_of_start) + " m\n" + std::to_string(page_width) + " " +
                          std::to_string(row_of_end) + " l\nS"),
            std::string::npos)
      << page.substr(0, 400);
  EXPECT_NE(page.find("0 0 1 scn"), std::string::npos);
}
