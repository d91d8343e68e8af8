// Graphics regions: immediate drawing of lines, pixels, rectangles and
// polygons, XOR mode, line width, clearing, mouse input with its flags, the
// region's control variable, JPEG export; and the printer to a PDF file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace {

constexpr std::uint32_t WHITE_PX = 0xFFFFFF;

// A modeless window holding one region of 40 x 30 pixels, handle 7.
int g_window = 0;
int g_region = 0;
std::string g_reasons;
int g_x = -1, g_y = -1, g_flags = -1;

int region_callback() {
  g_reasons += gui::clearwin_string("CALLBACK_REASON") + ";";
  g_x = gui::clearwin_info("GRAPHICS_MOUSE_X");
  g_y = gui::clearwin_info("graphics_mouse_y");
  g_flags = gui::clearwin_info("GRAPHICS_MOUSE_FLAGS");
  return 2;
}

class GuiRegion : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    g_reasons.clear();
    gui::graphics_write_mode(0);
    gui::set_line_width(1);
    g_region = -1;
    gui::Window()
        .caption("Drawing")
        .graphics_region(40, 30, 7, region_callback)
        .region_control(g_region)
        .leave_open(g_window)
        .show();
    gui::select_graphics_object(7);
  }
  void TearDown() override {
    g_window = 0;
    gui::window_update(g_window);
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
  }
  static gui_test::Image image() { return gui_test::region_image(7); }
  static int coloured(const gui_test::Image& im) {
    int n = 0;
    for (auto p : im.pixels) n += p != WHITE_PX;
    return n;
  }
};

}  // namespace

TEST_F(GuiRegion, StartsWhiteAndDrawsAtOnce) {
  auto before = image();
  ASSERT_EQ(before.width, 40);
  ASSERT_EQ(before.height, 30);
  EXPECT_EQ(coloured(before), 0);
  EXPECT_EQ(gui::select_graphics_object(7), 1);
  EXPECT_EQ(gui::select_graphics_object(99), 0);  // no such region: drawing goes nowhere
  gui::draw_line(0, 0, 10, 10, gui::RGB(255, 0, 0));
  EXPECT_EQ(coloured(image()), 0);
  gui::select_graphics_object(7);
  // Drawn without any event processing in between.
  gui::set_device_pixel(3, 4, gui::RGB(0, 0, 255));
  EXPECT_EQ(image().at(3, 4), 0x0000FFu);
  EXPECT_EQ(gui::get_device_pixel(3, 4), gui::RGB(0, 0, 255));
}

TEST_F(GuiRegion, LinesCarryBothEndPixels) {
  // A 45-degree line from (2, 3) to (7, 8) covers exactly the six pixels (2+i, 3+i).
  gui::draw_line(2, 3, 7, 8, gui::RGB(255, 0, 0));
  auto im = image();
  EXPECT_EQ(coloured(im), 6);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(im.at(2 + i, 3 + i), 0xFF0000u) << i;
  // Horizontal: 0..10 inclusive is 11 pixels.
  gui::clear_screen();
  gui::draw_line(0, 20, 10, 20, gui::BLACK);
  im = image();
  EXPECT_EQ(coloured(im), 11);
  EXPECT_EQ(im.at(10, 20), 0u);
  EXPECT_EQ(im.at(11, 20), WHITE_PX);
}

TEST_F(GuiRegion, XorDrawnTwiceRestoresEveryPixel) {
  // Some picture to draw over.
  gui::fill_rectangle(5, 5, 25, 15, gui::RGB(0, 200, 0));
  gui::draw_line(0, 29, 39, 0, gui::RGB(0, 0, 255));
  auto base = image();

  gui::graphics_write_mode(3);
  std::int16_t xs[] = {2, 30, 16}, ys[] = {2, 8, 27};
  auto figure = [&] {
    gui::draw_line(1, 1, 38, 27, gui::RGB(0, 255, 255));
    gui::set_line_width(3);
    gui::draw_line(3, 25, 35, 4, gui::RGB(255, 128, 0));
    gui::set_line_width(1);
    gui::rectangle(4, 4, 30, 20, gui::RGB(0, 255, 255));
    gui::fill_rectangle(10, 10, 12, 12, gui::RGB(10, 20, 30));
    int poly = 0, err = -1;
    gui::create_polygon(xs, ys, 3, poly, err);
    gui::fill_polygon(poly, gui::RGB(255, 0, 255), err);
    EXPECT_EQ(err, 0);
    gui::delete_polygon_definition(poly, err);
  };
  figure();
  auto once = image();
  // XOR of cyan on white is red; on the figure's crossings other colours.
  EXPECT_EQ(once.at(1, 1), 0xFF0000u);
  EXPECT_NE(once.pixels, base.pixels);
  figure();
  EXPECT_EQ(image().pixels, base.pixels);
  gui::graphics_write_mode(0);
}

TEST_F(GuiRegion, RectanglesAndPolygonsIncludeTheirEdges) {
  gui::fill_rectangle(12, 8, 5, 3, gui::BLACK);  // corners in any order
  auto im = image();
  EXPECT_EQ(coloured(im), 8 * 6);  // columns 5..12, rows 3..8
  EXPECT_EQ(im.at(5, 3), 0u);
  EXPECT_EQ(im.at(12, 8), 0u);

  gui::clear_screen();
  EXPECT_EQ(coloured(image()), 0);
  gui::rectangle(2, 2, 6, 5, gui::BLACK);
  im = image();
  EXPECT_EQ(coloured(im), 2 * 5 + 2 * 2);  // the outline of 5 x 4 pixels
  EXPECT_EQ(im.at(6, 5), 0u);
  EXPECT_EQ(im.at(4, 3), WHITE_PX);

  gui::clear_screen();
  int x[] = {10, 20, 20, 10}, y[] = {10, 10, 20, 20};
  int poly = 0, err = 0;
  gui::create_polygon(x, y, 4, poly, err);
  gui::fill_polygon(poly, gui::RGB(0, 0, 255), err);
  im = image();
  EXPECT_EQ(coloured(im), 11 * 11);  // 10..20 both ways
  EXPECT_EQ(im.at(20, 20), 0x0000FFu);
  gui::fill_polygon(poly + 1000, gui::BLACK, err);
  EXPECT_EQ(err, 1);
}

TEST_F(GuiRegion, WideLinesCoverTheirWidth) {
  gui::set_line_width(3);
  gui::draw_line(5, 15, 30, 15, gui::BLACK);
  auto im = image();
  for (int y : {14, 15, 16}) EXPECT_EQ(im.at(17, y), 0u) << y;
  EXPECT_EQ(im.at(17, 12), WHITE_PX);
  EXPECT_EQ(im.at(17, 18), WHITE_PX);
}

TEST_F(GuiRegion, MouseEventsReachTheCallbackWithTheirFlags) {
  gui_test::mouse(7, gui_test::Mouse::LEFT_DOWN, 5, 7, /*shift=*/true);
  EXPECT_EQ(g_reasons, "MOUSE_LEFT_CLICK;");
  EXPECT_EQ(g_x, 5);
  EXPECT_EQ(g_y, 7);
  EXPECT_EQ(g_flags, gui::MOUSE_LEFT | gui::MOUSE_SHIFT);

  gui_test::mouse(7, gui_test::Mouse::MOVE, 9, 12);
  EXPECT_EQ(g_flags, gui::MOUSE_LEFT);  // still held while dragging
  EXPECT_EQ(g_x, 9);
  gui_test::mouse(7, gui_test::Mouse::LEFT_UP, 9, 12);
  EXPECT_EQ(g_flags, 0);  // a release no longer holds its button

  gui_test::mouse(7, gui_test::Mouse::RIGHT_DOWN, 1, 2, false, /*ctrl=*/true);
  EXPECT_EQ(g_flags, gui::MOUSE_RIGHT | gui::MOUSE_CONTROL);
  gui_test::mouse(7, gui_test::Mouse::RIGHT_UP, 1, 2);
  gui_test::mouse(7, gui_test::Mouse::MIDDLE_DOWN, 3, 3);
  EXPECT_EQ(g_flags, gui::MOUSE_MIDDLE);
  gui_test::mouse(7, gui_test::Mouse::MIDDLE_UP, 3, 3);
  gui_test::mouse(7, gui_test::Mouse::MOVE, 60, -5);  // outside: kept inside the region
  EXPECT_EQ(g_x, 39);
  EXPECT_EQ(g_y, 0);
  EXPECT_EQ(g_reasons,
            "MOUSE_LEFT_CLICK;MOUSE_MOVE;MOUSE_LEFT_RELEASE;MOUSE_RIGHT_CLICK;MOUSE_RIGHT_RELEASE;"
            "MOUSE_MIDDLE_CLICK;MOUSE_MIDDLE_RELEASE;MOUSE_MOVE;");
}

TEST_F(GuiRegion, ACallbackDrawsIntoTheRegion) {
  // Drawing from inside the mouse callback shows without a paint event.
  g_reasons.clear();
  gui::Window()
      .caption("Sketch")
      .graphics_region(20, 20, 8, [] {
        gui::select_graphics_object(8);
        gui::set_device_pixel(gui::clearwin_info("GRAPHICS_MOUSE_X"), gui::clearwin_info("GRAPHICS_MOUSE_Y"), 0);
        return 2;
      })
      .leave_open(g_region)
      .show();
  gui_test::mouse(8, gui_test::Mouse::LEFT_DOWN, 4, 6);
  gui_test::mouse(8, gui_test::Mouse::LEFT_UP, 4, 6);
  EXPECT_EQ(gui_test::region_image(8).at(4, 6), 0u);
  g_region = 0;
  gui::window_update(g_region);
}

TEST_F(GuiRegion, TheControlVariableClosesTheRegionsWindow) {
  g_region = -1;  // the program marks the open region
  gui::window_update(g_region);
  EXPECT_EQ(gui_test::open_windows("Drawing").size(), 1u);
  g_region = 1;
  gui::window_update(g_region);
  EXPECT_TRUE(gui_test::open_windows("Drawing").empty());
  EXPECT_EQ(g_region, 1);
  EXPECT_EQ(gui_test::region_image(7).width, 0);  // the region went with its window
  gui::draw_line(0, 0, 5, 5, 0);                   // drawing to it now does nothing

  // Whatever closes the window, the variable says closed.
  int cv = -1;
  gui_test::answer("Plot", [](gui_test::Window& w) { w.press("OK"); });
  gui::Window().caption("Plot").graphics_region(10, 10, 9).region_control(cv).new_line().button("OK").show();
  EXPECT_EQ(cv, 1);
}

namespace {
// Width and height from the start-of-frame marker of a JPEG file.
bool jpeg_size(const std::string& b, int& w, int& h) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) return false;
  std::size_t i = 2;
  while (i + 9 < b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return false;
    unsigned char m = static_cast<unsigned char>(b[i + 1]);
    int len = static_cast<unsigned char>(b[i + 2]) * 256 + static_cast<unsigned char>(b[i + 3]);
    if (m >= 0xC0 && m <= 0xC2) {
      h = static_cast<unsigned char>(b[i + 5]) * 256 + static_cast<unsigned char>(b[i + 6]);
      w = static_cast<unsigned char>(b[i + 7]) * 256 + static_cast<unsigned char>(b[i + 8]);
      return true;
    }
    i += 2 + len;
  }
  return false;
}
}  // namespace

TEST_F(GuiRegion, ExportsAsJpeg) {
  gui::fill_rectangle(0, 0, 19, 29, gui::RGB(0, 0, 255));
  std::string file = test_folder() + "/plan.jpg";
  EXPECT_EQ(gui::export_jpeg(file, 1.0), 1);
  int w = 0, h = 0;
  ASSERT_TRUE(jpeg_size(read_whole_file(file), w, h));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(gui::export_jpeg(test_folder() + "/no/such/folder/x.jpg"), 0);
}

namespace {
int pdf_pages(const std::string& pdf) {
  int n = 0;
  for (std::size_t p = pdf.find("/Type /Page"); p != std::string::npos; p = pdf.find("/Type /Page", p + 1))
    if (pdf.compare(p, 12, "/Type /Pages") != 0) ++n;
  return n;
}
}  // namespace

TEST(GuiPrinter, APrintedJobLandsAsAPdf) {
  gui_test::reset();
  std::string file = test_folder() + "/plot.pdf";
  gui_test::answer_printer(file);
  gui::set_print_job_name("Velmor Plot");
  gui::select_graphics_object(1);
  ASSERT_EQ(gui::open_printer(2), 1);
  // An A4 page at 300 pixels per inch: 8.27 x 11.69 in.
  EXPECT_NEAR(gui::printer_page_width(), 2480, 1);
  EXPECT_NEAR(gui::printer_page_height(), 3508, 1);
  gui::set_line_width(5);
  gui::draw_line(100, 100, 2000, 3000, gui::RGB(255, 0, 0));
  gui::set_text_attribute(1, 4.0, 90.0, 0.0);
  gui::draw_text("Velmor - Version 2.01", 300, 3000, gui::BLACK);
  gui::new_page();
  int x[] = {100, 400, 250}, y[] = {100, 100, 400};
  int poly = 0, err = 0;
  gui::create_polygon(x, y, 3, poly, err);
  gui::fill_polygon(poly, gui::RGB(0, 0, 255), err);
  EXPECT_EQ(gui::close_printer(), 1);
  gui::set_line_width(1);

  std::string pdf = read_whole_file(file);
  ASSERT_GE(pdf.size(), 5u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(pdf_pages(pdf), 2);
  // The job name is the document's title, written as UTF-16 with its byte-order mark.
  std::string title = "\xFE\xFF";
  for (char c : std::string("Velmor Plot")) title += std::string(1, '\0') + c;
  EXPECT_NE(pdf.find("/Title (" + title + ")"), std::string::npos);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(GuiPrinter, CancelPrintsNothingAndPageRangesPassThrough) {
  gui_test::reset();
  gui_test::answer_printer_cancel();
  EXPECT_EQ(gui::open_printer(2), 0);
  EXPECT_EQ(gui::close_printer(), 0);

  std::string file = test_folder() + "/list.pdf";
  gui_test::answer_printer(file, 2, 3);
  int first = -1, last = -1;
  ASSERT_EQ(gui::open_printer_with_pages(2, first, last), 1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  gui::draw_text("line", 10, 10, gui::BLACK);
  EXPECT_EQ(gui::close_printer(), 1);
  EXPECT_EQ(pdf_pages(read_whole_file(file)), 1);
  EXPECT_TRUE(gui_test::problems().empty());
}

// The benchmarks' printer that prints nothing: the job has the PDF's page,
// takes every drawing call, and the next job prints as usual.
TEST(GuiPrinter, ADiscardingPrinterHasThePageAndPrintsNothing) {
  gui_test::reset();
  gui_test::answer_printer_discard();
  ASSERT_EQ(gui::open_printer(2), 1);
  EXPECT_NEAR(gui::printer_page_width(), 2480, 1);
  EXPECT_NEAR(gui::printer_page_height(), 3508, 1);
  EXPECT_EQ(gui::select_graphics_object(2), 1);
  gui::draw_line(100, 100, 2000, 3000, gui::BLACK);
  gui::set_text_attribute(1, 4.0, 90.0, 0.0);
  gui::draw_text("Velmor - Version 2.01", 300, 3000, gui::BLACK);
  gui::new_page();
  EXPECT_EQ(gui::close_printer(), 1);
  EXPECT_EQ(gui::close_printer(), 0);  // nothing left open

  std::string file = test_folder() + "/after.pdf";
  gui_test::answer_printer(file);
  ASSERT_EQ(gui::open_printer(2), 1);
  gui::draw_text("line", 10, 10, gui::BLACK);
  EXPECT_EQ(gui::close_printer(), 1);
  EXPECT_EQ(pdf_pages(read_whole_file(file)), 1);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST_F(GuiRegion, TextTurnsCounterClockwiseAboutItsCorner) {
  auto box = [](const gui_test::Image& im, int& x0, int& y0, int& x1, int& y1) {
    x0 = y0 = 1 << 20;
    x1 = y1 = -1;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        if (im.at(x, y) != WHITE_PX) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  };
  int x0, y0, x1, y1;
  gui::set_text_attribute(1, 1.0, 0.0, 0.0);
  gui::draw_text("WW", 2, 2, gui::BLACK);
  box(image(), x0, y0, x1, y1);
  EXPECT_GE(x0, 2);
  EXPECT_GE(y0, 2);
  EXPECT_GT(x1 - x0, y1 - y0);  // runs along x

  gui::clear_screen();
  gui::set_text_attribute(1, 1.0, 90.0, 0.0);
  gui::draw_text("WW", 2, 28, gui::BLACK);
  box(image(), x0, y0, x1, y1);
  EXPECT_GE(x0, 2);   // the text's top edge lies along x = 2
  EXPECT_LE(y1, 28);  // and it runs up from y = 28
  EXPECT_GT(y1 - y0, x1 - x0);
  gui::set_text_attribute(101, 1.0, 0.0, 0.0);
}

namespace {

// A modeless window with an 80 x 80 region, handle 9, for the line shapes.
class GuiLines : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    gui::graphics_write_mode(0);
    gui::set_line_width(1);
    gui::Window().caption("Lines").graphics_region(80, 80, 9).leave_open(window_).show();
    gui::select_graphics_object(9);
  }
  void TearDown() override {
    gui::graphics_write_mode(0);
    window_ = 0;
    gui::window_update(window_);
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
  }
  static gui_test::Image image() { return gui_test::region_image(9); }
  // The pixels a line changes on a white region, drawn in MODE.
  static std::vector<bool> changed(int mode, int x1, int y1, int x2, int y2) {
    gui::clear_screen();
    gui::graphics_write_mode(mode);
    gui::draw_line(x1, y1, x2, y2, gui::RGB(0, 0, 255));
    gui::graphics_write_mode(0);
    std::vector<bool> set;
    for (auto p : image().pixels) set.push_back(p != WHITE_PX);
    return set;
  }
  int window_ = 0;
};

}  // namespace

// Normal-mode thin lines may be set pixel by pixel rather than by the
// painter; drawn in XOR mode each goes to the painter alone. Both must touch
// the same pixels: every short shape in every direction, the lengths where
// the painter takes over, and lines that leave the region.
TEST_F(GuiLines, ThinLinesCoverWhatTheirXorDrawingChanges) {
  for (int dy = -34; dy <= 34; ++dy)
    for (int dx = -34; dx <= 34; ++dx)
      ASSERT_EQ(changed(0, 40, 40, 40 + dx, 40 + dy), changed(3, 40, 40, 40 + dx, 40 + dy)) << dx << " " << dy;
  const int edge_lines[][4] = {{0, 0, 5, 3},    {1, 1, 4, 7},     {78, 40, 79, 45}, {75, 79, 79, 70},
                               {-3, 10, 6, 12}, {70, 76, 90, 85}, {0, 79, 79, 0},   {40, 40, 40, 40},
                               {79, 79, 79, 79}, {-5, -5, -1, -2}};
  for (const auto& l : edge_lines)
    EXPECT_EQ(changed(0, l[0], l[1], l[2], l[3]), changed(3, l[0], l[1], l[2], l[3]))
        << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
}

// A pen step in one call sets what the line and then its end pixel set, for
// every short shape, the lengths where the painter takes over, and steps that
// leave the region.
TEST_F(GuiLines, PenStepIsItsLineAndEndPixel) {
  auto drawn = [](bool one_call, int x1, int y1, int x2, int y2) {
    gui::clear_screen();
    const int blue = gui::RGB(0, 0, 255);
    if (one_call) {
      gui::draw_line_with_end(x1, y1, x2, y2, blue);
    } else {
      gui::draw_line(x1, y1, x2, y2, blue);
      gui::set_device_pixel(x2, y2, blue);
    }
    return image().pixels;
  };
  for (int dy = -34; dy <= 34; ++dy)
    for (int dx = -34; dx <= 34; ++dx)
      ASSERT_EQ(drawn(true, 40, 40, 40 + dx, 40 + dy), drawn(false, 40, 40, 40 + dx, 40 + dy)) << dx << " " << dy;
  const int edge_lines[][4] = {{0, 0, 5, 3}, {78, 40, 79, 45}, {-3, 10, 6, 12}, {70, 76, 90, 85}, {5, 5, 79, 79}};
  for (const auto& l : edge_lines)
    EXPECT_EQ(drawn(true, l[0], l[1], l[2], l[3]), drawn(false, l[0], l[1], l[2], l[3]))
        << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
}

// Whatever path each line takes (set at once or drawn by the painter later),
// the later of two colours shows where they cross.
TEST_F(GuiLines, LaterDrawingCoversEarlierWhateverItsLength) {
  const std::uint32_t RED = 0xFF0000, BLUE = 0x0000FF;
  struct Case {
    int first[4], second[4];
    bool second_is_pixel;
  };
  const Case cases[] = {
      {{0, 40, 79, 40}, {40, 38, 40, 42}, false},   // long (leaves no room at the edges), then short
      {{40, 38, 40, 42}, {0, 40, 79, 40}, false},   // short, then long
      {{10, 40, 70, 40}, {40, 20, 40, 60}, false},  // both beyond the short shapes
      {{38, 40, 42, 40}, {40, 40, 0, 0}, true},     // a line, then a pixel on it
      {{0, 40, 79, 40}, {40, 40, 0, 0}, true},
  };
  for (const Case& c : cases) {
    gui::clear_screen();
    gui::draw_line(c.first[0], c.first[1], c.first[2], c.first[3], gui::RGB(255, 0, 0));
    if (c.second_is_pixel)
      gui::set_device_pixel(c.second[0], c.second[1], gui::RGB(0, 0, 255));
    else
      gui::draw_line(c.second[0], c.second[1], c.second[2], c.second[3], gui::RGB(0, 0, 255));
    auto im = image();
    EXPECT_EQ(im.at(40, 40), BLUE) << c.first[0] << " " << c.second[0];
    // The first line still shows beside the crossing.
    const bool horizontal = c.first[1] == c.first[3];
    EXPECT_EQ(horizontal ? im.at(39, 40) : im.at(40, 39), RED);
    // A pixel set, then drawn over by a line of another colour.
    gui::set_device_pixel(40, 40, gui::RGB(0, 0, 255));
    gui::draw_line(c.first[0], c.first[1], c.first[2], c.first[3], gui::RGB(255, 0, 0));
    EXPECT_EQ(image().at(40, 40), RED);
  }
}

// Small filled polygons may take the pixels measured for their shape; with
// that off each goes to the painter. Both give the same picture: arrows in
// many directions and sizes, a polygon crossing itself, ones at and across
// the region's edges,
// one too wide and one with too many points for a shape, each drawn twice
// (measured, then taken).
TEST_F(GuiLines, SmallPolygonsTakeThePixelsOfThePainter) {
  struct Poly {
    std::vector<int> x, y;
  };
  std::vector<Poly> polys;
  for (int k = 0; k < 24; ++k) {
    const double a = 0.2618 * k, len = 3.0 + k % 9, w = len / 3.0;
    const int cx = 8 + (k % 6) * 12, cy = 8 + (k / 6) * 12;
    const double ux = std::cos(a), uy = std::sin(a);
    auto at = [](double v) { return static_cast<int>(std::lround(v)); };
    polys.push_back({{cx, at(cx - len * ux - w * uy), at(cx - len * ux + w * uy)},
                     {cy, at(cy - len * uy + w * ux), at(cy - len * uy - w * ux)}});
  }
  polys.push_back({{50, 60, 50, 60}, {55, 65, 65, 55}});  // crossing itself
  polys.push_back({{-2, 4, 1}, {40, 40, 46}});            // across the left edge
  polys.push_back({{76, 82, 79}, {70, 70, 76}});          // across the right edge
  polys.push_back({{1, 7, 4}, {1, 1, 7}});                // a pixel inside
  polys.push_back({{10, 60, 30}, {60, 62, 78}});          // too wide for a shape
  polys.push_back({{30, 32, 34, 36, 38, 40, 38, 36, 34}, {70, 72, 70, 72, 70, 74, 77, 74, 77}});  // nine points
  auto draw = [&](bool shapes) {
    gui::keep_polygon_shapes(shapes);
    gui::clear_screen();
    for (int pass = 0; pass < 2; ++pass) {
      // A long line is held for the painter: the polygon over it must come after it.
      gui::draw_line(0, 50 + pass, 79, 60 + pass, gui::RGB(0, 128, 0));
      for (std::size_t i = 0; i < polys.size(); ++i) {
        int handle = 0, err = 0;
        gui::create_polygon(polys[i].x.data(), polys[i].y.data(), static_cast<int>(polys[i].x.size()), handle, err);
        gui::fill_polygon(handle, gui::RGB(static_cast<int>(40 * i % 256), 0, 200), err);
        gui::delete_polygon_definition(handle, err);
      }
    }
    gui::keep_polygon_shapes(true);
    return image();
  };
  // Off, no polygon is looked for among the kept shapes: the picture comes
  // from the painter.
  const long before = gui::polygon_shapes_looked_up();
  const gui_test::Image painted = draw(false);
  EXPECT_EQ(gui::polygon_shapes_looked_up(), before);
  const gui_test::Image stamped = draw(true);
  EXPECT_GT(gui::polygon_shapes_looked_up(), before);
  ASSERT_EQ(painted.pixels.size(), stamped.pixels.size());
  int differing = 0;
  for (std::size_t i = 0; i < painted.pixels.size(); ++i) differing += painted.pixels[i] != stamped.pixels[i];
  EXPECT_EQ(differing, 0);
}
