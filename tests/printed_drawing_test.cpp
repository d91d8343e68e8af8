// File > Plot and File > Plotter options: the label scale while the printer
// is drawn, the screen afterwards, a cancelled printer dialog, the busy gate,
// the chosen line width over several prints, and the page itself (a PDF).
#include <gtest/gtest.h>


#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "tests/graphics_test_support.h"
#include "tests/network_builder.h"
#include "tests/pdf_text.h"
#include "tests/rendered_page.h"
#include "tests/test_support.h"

namespace {

// What the printer saw: the state while the page was drawn, taken when the
// page ends.
struct ProbeSurface final : GraphicsSurface {
  RecordingSurface rec;
  std::size_t widths_at_open = 0;
  struct Page {
    float scale_text = 0.0f, xwid1 = 0.0f;
    int gate = -1;
    bool ok_call = true;
    std::vector<int> widths;
  };
  std::vector<Page> pages;
  int gate_at_open = -1;
  bool ok_call_at_open = true;

  void add_to_window(std::string_view l) override { rec.add_to_window(l); }
  void add_graphics_region(int w, int h, int handle, int (*cb)(), int* control) override {
    rec.add_graphics_region(w, h, handle, cb, control);
  }
  void window_update(int* v) override { rec.window_update(v); }
  int select_graphics_object(int handle) override { return rec.select_graphics_object(handle); }
  void draw_line(int x1, int y1, int x2, int y2, int c) override { rec.draw_line(x1, y1, x2, y2, c); }
  void set_device_pixel(int x, int y, int c) override { rec.set_device_pixel(x, y, c); }
  void fill_rectangle(int x1, int y1, int x2, int y2, int c) override { rec.fill_rectangle(x1, y1, x2, y2, c); }
  void rectangle(int x1, int y1, int x2, int y2, int c) override { rec.rectangle(x1, y1, x2, y2, c); }
  void fill_polygon(const int* x, const int* y, int n, int c) override { rec.fill_polygon(x, y, n, c); }
  void graphics_write_mode(int m) override { rec.graphics_write_mode(m); }
  void set_line_width(int w) override { rec.set_line_width(w); }
  void clear_screen() override { rec.clear_screen(); }
  void set_text_attribute(int a, float b, float c, float d) override { rec.set_text_attribute(a, b, c, d); }
  void draw_text(std::string_view t, int x, int y, int c) override { rec.draw_text(t, x, y, c); }
  void mouse_info(int& x, int& y, int& f) override { rec.mouse_info(x, y, f); }
  int open_printer(int handle) override {
    widths_at_open = rec.line_widths.size();
    gate_at_open = NOUPDATE.INONE;
    ok_call_at_open = ALLOW_CALLBACK.OK_CALL;
    return rec.open_printer(handle);
  }
  void printer_page_size(int& w, int& h) override { rec.printer_page_size(w, h); }
  void close_printer(int handle) override {
    Page p;
    p.scale_text = TEXT_SIZING.SCALE_TEXT;
    p.xwid1 = TEXT_SIZING.XWID1;
    p.gate = NOUPDATE.INONE;
    p.ok_call = ALLOW_CALLBACK.OK_CALL;
    p.widths.assign(rec.line_widths.begin() + static_cast<long>(widths_at_open), rec.line_widths.end());
    pages.push_back(p);
    rec.close_printer(handle);
  }
  void use_rgb_colours(int a, int b) override { rec.use_rgb_colours(a, b); }
};

struct Extent {
  float x1, y1, x2, y2;
};

Extent shown() {
  Extent e{};
  SCREEN_EXTENT(e.x1, e.y1, e.x2, e.y2);
  return e;
}

void expect_same_area(const Extent& a, const Extent& b) {
  EXPECT_NEAR(a.x1, b.x1, 1e-3f);
  EXPECT_NEAR(a.y1, b.y1, 1e-3f);
  EXPECT_NEAR(a.x2, b.x2, 1e-3f);
  EXPECT_NEAR(a.y2, b.y2, 1e-3f);
}

// Graph window 1 of 620 x 400 pixels for 155 x 100 mm, one branch with its
// junction numbers shown, zoomed onto part of the drawing.
class PrintedDrawing : public ::testing::Test {
 protected:
  ProbeSurface surface;
  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(&surface);
    NEW_SYSTEM1();
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    open_graph_window(1, 620, 400, 155.0f, 100.0f);
    add_junction(1, 10, 20);
    add_junction(2, 30, 20);
    JUNCTIONS.JUNC_REF = 3;
    add_branch(1, 2, {KIND_PIPE});
    DRAWING_TOOLS.IJUNC_NUM = 1;
    CANCEL();
    CENTR2(5.0f, 45.0f, 10.0f, 30.0f, 0);
    DRAW();
  }
  void TearDown() override {
    SET_LINE_WIDTH_DEFAULT(0);
    SET_LINE_WIDTH_DEFAULT(1);
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    DRAWING_TOOLS.IJUNC_NUM = 0;
    SET_GRAPHICS_SURFACE(nullptr);
    reset_graphics_state();
    EXPECT_EQ(gui_test::pending_answers(), 0);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
  }
  static void options(const std::function<void(gui_test::Window&)>& answer) {
    gui_test::answer("Plotter options", answer);
    EXPECT_EQ(PLOTTER_OPTS(), 1);
  }
};

}  // namespace

// The labels are sized from the paper width of the visible area, which the
// page already widens: the factor while printing is 1, 1 / 1.5 with small
// text, whatever the rasters' widths (the page is 2480 / 620 = 4 times the
// screen's), and 1 again afterwards. The area, 40 x 25.8 units on the
// screen, fills the page's width of 155 mm as it filled the window's: the
// label width changes by the factor alone.
TEST_F(PrintedDrawing, LabelsAreScaledOnlyWhileThePrinterIsDrawn) {
  struct Case {
    int small;
    float scale;
  };
  for (const Case& c : {Case{0, 1.0f}, Case{1, 1.0f / 1.5f}}) {
    TEXT_OPTS.ISMALL_TEXT = c.small;
    surface.pages.clear();
    const Extent before = shown();
    const float screen_label = TEXT_SIZING.XWID1;
    EXPECT_EQ(PRINTER_PLOT(), 1);
    ASSERT_EQ(surface.pages.size(), 1u);
    EXPECT_EQ(TEXT_SIZING.IXSCALEPIX, 620);
    EXPECT_NEAR(surface.pages[0].scale_text, c.scale, 1e-4f);
    EXPECT_NEAR(surface.pages[0].xwid1 / screen_label, c.scale, 1e-3f);
    // The screen again: scale 1, the same area, redrawn.
    EXPECT_FLOAT_EQ(TEXT_SIZING.SCALE_TEXT, 1.0f);
    EXPECT_FLOAT_EQ(TEXT_SIZING.XWID1, screen_label);
    expect_same_area(shown(), before);
    int term = 0, baud = 0;
    GETTRM(term, baud);
    EXPECT_EQ(term, 900000);
  }
}

// Neither the mouse nor the timer's interactive calculation may draw while
// the kernel switches device: both are shut out from the dialog to the end.
TEST_F(PrintedDrawing, MouseAndTimerWaitForTheWholePrint) {
  EXPECT_EQ(PRINTER_PLOT(), 1);
  EXPECT_EQ(surface.gate_at_open, 0);
  EXPECT_FALSE(surface.ok_call_at_open);
  ASSERT_EQ(surface.pages.size(), 1u);
  EXPECT_EQ(surface.pages[0].gate, 0);
  EXPECT_FALSE(surface.pages[0].ok_call);
  EXPECT_EQ(NOUPDATE.INONE, 1);
  EXPECT_TRUE(ALLOW_CALLBACK.OK_CALL);
}

TEST_F(PrintedDrawing, CancelledPrinterDialogDrawsNothing) {
  surface.rec.printer_result = 0;
  const Extent before = shown();
  surface.rec.forget_drawing();
  EXPECT_EQ(PRINTER_PLOT(), 1);
  EXPECT_TRUE(surface.pages.empty());
  EXPECT_TRUE(surface.rec.printers_closed.empty());
  EXPECT_TRUE(surface.rec.lines.empty());
  EXPECT_FLOAT_EQ(TEXT_SIZING.SCALE_TEXT, 1.0f);
  expect_same_area(shown(), before);
  EXPECT_EQ(NOUPDATE.INONE, 1);
  EXPECT_TRUE(ALLOW_CALLBACK.OK_CALL);
}

// A page of 710 x 1000 pixels has its own width NINT(710 / 710) = 1.
TEST_F(PrintedDrawing, ChosenLineWidthStaysForEveryPrintUntilDefault) {
  surface.rec.page_width = 710;
  surface.rec.page_height = 1000;
  options([](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "1");
    w.set_field(1, "3");
    w.press("OK");
  });
  EXPECT_EQ(PRINTER_PLOT(), 1);
  EXPECT_EQ(PRINTER_PLOT(), 1);
  ASSERT_EQ(surface.pages.size(), 2u);
  for (const ProbeSurface::Page& p : surface.pages) EXPECT_EQ(p.widths, std::vector<int>{3});
  options([](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "3");  // the chosen width, not the screen's
    w.press("Default");
  });
  EXPECT_EQ(PRINTER_PLOT(), 1);
  ASSERT_EQ(surface.pages.size(), 3u);
  EXPECT_EQ(surface.pages[2].widths, std::vector<int>{1});
}

// Without a chosen width a page of 2480 x 3508 pixels draws its lines
// NINT(2480 / 710) = 3 wide. The box shows those 3, not the screen's 1, and
// OK without a change keeps them, with Small text ticked too; a width typed
// is kept, and shown again.
TEST_F(PrintedDrawing, TheBoxShowsThePrintersWidthAndOkKeepsIt) {
  surface.rec.page_width = 2480;
  surface.rec.page_height = 3508;
  options([](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "3");
    w.click("Small text");
    w.press("OK");
  });
  EXPECT_EQ(TEXT_OPTS.ISMALL_TEXT, 1);
  EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 0);
  EXPECT_EQ(PRINTER_PLOT(), 1);
  ASSERT_EQ(surface.pages.size(), 1u);
  EXPECT_EQ(surface.pages[0].widths, std::vector<int>{3});
  options([](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "3");
    w.set_field(1, "2");
    w.press("OK");
  });
  EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 2);
  options([](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "2");
    w.press("OK");
  });
  EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 2);
  EXPECT_EQ(PRINTER_PLOT(), 1);
  ASSERT_EQ(surface.pages.size(), 2u);
  EXPECT_EQ(surface.pages[1].widths, std::vector<int>{2});
}

// A width the user gives is kept even when it is the 3 the box shows: typed
// over, or stepped up and back with the arrows. Later prints use it, also
// on a page whose own width is 1 (710 pixels wide).
TEST_F(PrintedDrawing, AWidthGivenIsKeptWhateverItEquals) {
  const struct {
    const char* name;
    void (*give)(gui_test::Window&);
  } rows[] = {
      {"typed", [](gui_test::Window& w) { w.set_field(1, "3"); }},
      {"stepped",
       [](gui_test::Window& w) {
         w.spin(1, 1);
         w.spin(1, -1);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SET_PLOTTER_LINE_WIDTH(0);
    surface.pages.clear();
    surface.rec.page_width = 2480;
    surface.rec.page_height = 3508;
    options([&row](gui_test::Window& w) {
      EXPECT_EQ(w.field(1), "3");
      row.give(w);
      EXPECT_EQ(w.field(1), "3");
      w.press("OK");
    });
    EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 3);
    EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_DEFAULT, -3);
    surface.rec.page_width = 710;
    surface.rec.page_height = 1000;
    EXPECT_EQ(PRINTER_PLOT(), 1);
    ASSERT_EQ(surface.pages.size(), 1u);
    EXPECT_EQ(surface.pages[0].widths, std::vector<int>{3});
  }
}

TEST_F(PrintedDrawing, SmallTextActsAtOnceWhateverButtonEndsTheDialog) {
  for (const char* button : {"Cancel", "Default", "OK"}) {
    TEXT_OPTS.ISMALL_TEXT = 0;
    options([button](gui_test::Window& w) {
      w.click("Small text");
      w.press(button);
    });
    EXPECT_EQ(TEXT_OPTS.ISMALL_TEXT, 1) << button;
  }
  // Cancel leaves the width as it was.
  SET_PLOTTER_LINE_WIDTH(4);
  options([](gui_test::Window& w) {
    w.set_field(1, "7");
    w.press("Cancel");
  });
  EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 4);
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_DEFAULT, -4);
}

// ---- On the real printer support: an A4 PDF page ------------------------

namespace {

// Path segments drawn on the pages.
int line_segments(const std::string& contents) {
  int n = 0;
  for (std::size_t p = contents.find(" l\n"); p != std::string::npos; p = contents.find(" l\n", p + 1)) ++n;
  return n;
}

// The printout tests' setting: a fresh drawing state, labels SCALE times
// their size, and the "Network" window HOST of PX x PY pixels on 155 x 100 mm.
class PrintedTest : public GuiTest {
 protected:
  int host = 0;
  std::string folder;
  void fresh_setting(int px, int py, float scale) {
    GuiTest::SetUp();
    folder = test_folder();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    TEXT_OPTS.USER_TEXT_SCALE = scale;
    open_network_window(host, px, py, 155.0f, 100.0f);
    XOROFF();
  }
};

class PrintedPage : public PrintedTest {
 protected:
  void SetUp() override {
    fresh_setting(620, 400, 1.0f);
    add_junction(7, 10, 20);
    add_junction(8, 30, 20);
    JUNCTIONS.JUNC_REF = 9;
    add_branch(7, 8, {KIND_PIPE});
    CANCEL();
    CENTR2(0.0f, 40.0f, 0.0f, 40.0f, 0);
    DRAW();
  }
  void TearDown() override {
    close_network_window(host);
    SET_GRAPHICS_SURFACE(nullptr);
    reset_graphics_state();
    GuiTest::TearDown();
  }
};

}  // namespace

TEST_F(PrintedPage, PlotWritesOnePageWithTheDrawing) {
  const std::string pdf = folder + "/plan.pdf";
  gui_test::answer_printer(pdf);
  EXPECT_EQ(PRINTER_PLOT(), 1);
  const std::string bytes = read_whole_file(pdf);
  ASSERT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(pdf_page_count(bytes), 1);
  const int with_branch = line_segments(pdf_streams(bytes));
  // The same page without the branch has fewer lines: the drawing is on it.
  BRANCHES.NBRANCH = 0;
  const std::string empty = folder + "/empty.pdf";
  gui_test::answer_printer(empty);
  EXPECT_EQ(PRINTER_PLOT(), 1);
  EXPECT_GT(with_branch, line_segments(pdf_streams(read_whole_file(empty))));
}

TEST_F(PrintedPage, BatchPlotPrintsAlikeAndACancelPrintsNothing) {
  const std::string pdf = folder + "/batch.pdf";
  gui_test::answer_printer(pdf);
  gui_test::answer_printer_cancel();
  write_whole_file(folder + "/run.vmb", "PLOT\nPLOT\n");
  Text<256> batch = folder + "/run.vmb";
  int iread = 0;
  BATCH_PROCESS(13, batch, iread);
  EXPECT_EQ(pdf_page_count(read_whole_file(pdf)), 1);
  EXPECT_FLOAT_EQ(TEXT_SIZING.SCALE_TEXT, 1.0f);
}

// The drawing printed with the printer's own margins and with 20 mm typed
// in the dialog, at 100 pixels per inch and at the printer's own 300, and
// rendered at the same resolution: its ink (frame and title block included)
// lies inside the margins to the pixel (0.085 mm at 300), the frame on their
// edges, whatever the width of its lines (1 pixel at 100, the page's own 3
// at 300).
TEST_F(PrintedPage, TheDrawingKeepsInsideTheMarginsOfTheDialog) {
  for (const int DPI : {100, 300}) {
    SCOPED_TRACE(DPI);
    // A4 at DPI pixels per inch.
    const int sheet_w = static_cast<int>(210.0 / 25.4 * DPI + 0.5), sheet_h = static_cast<int>(297.0 / 25.4 * DPI + 0.5);
    gui_test::set_printer_resolution(DPI);
    const int offered_w = gui::printer_page_width(), offered_h = gui::printer_page_height();
    // Those leave a margin: a frame on the sheet's edge is lost on paper.
    EXPECT_GT(sheet_w - offered_w, 2);
    EXPECT_GT(sheet_h - offered_h, 2);
    for (const double margin_mm : {-1.0, 20.0}) {
      const int mx = margin_pixels(margin_mm, sheet_w, offered_w, DPI);
      const int my = margin_pixels(margin_mm, sheet_h, offered_h, DPI);
      const std::string pdf = folder + "/margins.pdf";
      gui_test::answer_printer(pdf, 0, 0, margin_mm);
      EXPECT_EQ(PRINTER_PLOT(), 1);
      const RenderedPage g = render_page(pdf, 1, DPI);
      ASSERT_GT(g.width, 0) << "pdftoppm (poppler-utils) rendered no page";
      ASSERT_NEAR(g.width, sheet_w, 1);
      ASSERT_NEAR(g.height, sheet_h, 1);
      const InkBox all = ink_box(g);
      ASSERT_FALSE(all.empty());
      // The frame on the edges: within its width and a pixel of them.
      const int near = DPI == 300 ? 3 + 1 : 1 + 1;
      EXPECT_NEAR(all.x1, mx, near) << margin_mm;
      EXPECT_NEAR(all.y1, my, near) << margin_mm;
      EXPECT_NEAR(all.x2, g.width - mx - 1, near) << margin_mm;
      EXPECT_NEAR(all.y2, g.height - my - 1, near) << margin_mm;
      EXPECT_GE(all.x1, mx) << margin_mm;
      EXPECT_GE(all.y1, my) << margin_mm;
      EXPECT_LE(all.x2, g.width - mx - 1) << margin_mm;
      EXPECT_LE(all.y2, g.height - my - 1) << margin_mm;
    }
  }
  gui_test::set_printer_resolution(0);
}

// ---- The printed page against the screen, rendered ------------------------
//
// The pump loop with its results, drawn in a window of 1240 x 800 pixels for
// 155 x 100 mm that shows exactly x 0..62, y 0..40 (the junctions at x 16
// and 46 on y 20, the middle of the area). Printed on A4 portrait at 300 and
// 600 pixels per inch and rendered by pdftoppm at the same resolution, the
// area fills the page's width (62 units over its whole width), centred
// vertically. Each label kind is found as what one switch adds to the
// picture, the network as what its branches add; a label's height over the
// network's width must be that of the screen, over 1.5 with "Small text".

namespace {

// A picture as grey levels, one byte a pixel, row by row.
// A grey picture, or the rows TOP to TOP + HEIGHT - 1 of one.
struct Grey {
  int width = 0, height = 0, top = 0;
  std::vector<unsigned char> px;
  int at(int x, int y) const { return px[static_cast<std::size_t>(y - top) * width + x]; }
};

Grey from_screen(const gui_test::Image& im) {
  Grey g{im.width, im.height, 0, {}};
  g.px.reserve(im.pixels.size());
  for (std::uint32_t p : im.pixels)
    g.px.push_back(static_cast<unsigned char>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3));
  return g;
}

// The first page of PDF rendered by pdftoppm without smoothing, DPI pixels
// per inch; with WIDTH > 0 only the rows TOP to TOP + HEIGHT - 1 of WIDTH
// pixels. Empty when it cannot be rendered. The picture comes through a pipe:
// a page at 600 dpi is 35 MB, which a busy disk would make wait.
Grey render(const std::string& pdf, int dpi, int top = 0, int width = 0, int height = 0) {
  std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -gray -aa no -aaVector no -singlefile";
  if (width > 0)
    cmd += " -x 0 -y " + std::to_string(top) + " -W " + std::to_string(width) + " -H " + std::to_string(height);
  cmd += " '" + pdf + "' 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {};
  std::string bytes;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
  if (pclose(pipe) != 0) return {};
  RenderedPage page = parse_pgm(bytes);
  if (page.width == 0) return {};
  return {page.width, page.height, width > 0 ? top : 0, std::move(page.px)};
}

struct Box {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1; }
  double cx() const { return (x1 + x2) / 2.0; }
  double cy() const { return (y1 + y2) / 2.0; }
  int width() const { return x2 - x1 + 1; }
};

// Where the two pictures differ.
Box difference(const Grey& a, const Grey& b) {
  Box box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) {
        box.x1 = std::min(box.x1, x);
        box.x2 = std::max(box.x2, x);
        box.y1 = std::min(box.y1, y);
        box.y2 = std::max(box.y2, y);
      }
  return box;
}

// The tallest run of rows, between rows Y1 and Y2, in which the pictures
// differ: one line of labels (the legends lie outside the rows).
int tallest_label(const Grey& a, const Grey& b, int y1, int y2) {
  int best = 0, run = 0;
  const int first = std::max({y1, a.top, b.top}), last = std::min({y2, a.top + a.height - 1, b.top + b.height - 1});
  for (int y = first; y <= last; ++y) {
    bool differs = false;
    for (int x = 0; x < a.width && !differs; ++x) differs = a.at(x, y) != b.at(x, y);
    run = differs ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

struct LabelKind {
  const char* name;
  int DRAWING_TOOLS_BLOCK::*flag;
  bool leader;  // drawn with a leader from its junction
};

const LabelKind LABEL_KINDS[] = {
    {"junction numbers", &DRAWING_TOOLS_BLOCK::IJUNC_NUM, false},
    {"gauge pressures", &DRAWING_TOOLS_BLOCK::IJUNC_PRES, true},
    {"absolute pressures", &DRAWING_TOOLS_BLOCK::IJUNC_PRES_ABS, true},
    {"reference pressures", &DRAWING_TOOLS_BLOCK::IREFPR_NUM, true},
    {"branch numbers", &DRAWING_TOOLS_BLOCK::IBRANCH_NUM, false},
    {"system numbers", &DRAWING_TOOLS_BLOCK::IBRANCH_SYSTEM, false},
    {"branch names", &DRAWING_TOOLS_BLOCK::IBRANCH_NAM, false},
    {"diameters", &DRAWING_TOOLS_BLOCK::IBRANCH_DIAM, false},
    {"flows", &DRAWING_TOOLS_BLOCK::IBRANCH_FLOW, false},
    {"velocities", &DRAWING_TOOLS_BLOCK::IBRANCH_VELS, false},
};

class PrintedProportions : public PrintedTest {
 protected:
  void SetUp() override {
    fresh_setting(1240, 800, 3.0f);  // labels tall enough to measure to a pixel
    build_pump_loop();
    JUNCTIONS.JUNC(1).x = 16.0f;
    JUNCTIONS.JUNC(1).y = 20.0f;
    JUNCTIONS.JUNC(2).x = 46.0f;
    JUNCTIONS.JUNC(2).y = 20.0f;
    BRANCHES_TEXT.BRANCH_NAMES(1) = "PUMP";
    BRANCHES_TEXT.BRANCH_NAMES(2) = "MAIN";
    FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    DRAWING_TOOLS.INTERACTIVE_MODE = 1;  // no message at the end
    ICALCULATE();
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    // A new network shows junction numbers, branch numbers and names: each
    // kind is to be drawn alone.
    for (const LabelKind& k : LABEL_KINDS) DRAWING_TOOLS.*k.flag = 0;
    // One pixel lines on every device: the labels' strokes, not the pens,
    // make their height.
    SET_PLOTTER_LINE_WIDTH(1);
    CANCEL();
    CENTR2(0.0f, 62.0f, 0.0f, 40.0f, 0);
  }
  void TearDown() override {
    gui_test::set_printer_resolution(0);
    SET_LINE_WIDTH_DEFAULT(0);
    SET_LINE_WIDTH_DEFAULT(1);
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    DRAWING_TOOLS = DRAWING_TOOLS_BLOCK();
    host = 0;
    gui::window_update(host);
    SET_GRAPHICS_SURFACE(nullptr);
    reset_graphics_state();
    GuiTest::TearDown();
  }
  static Grey screen() {
    DRAW();
    return from_screen(gui_test::region_image(1));
  }
  // Printed and rendered at DPI pixels per inch.
  // With WIDTH > 0 only the rows TOP to TOP + HEIGHT - 1 of WIDTH pixels.
  Grey page(int dpi, int top = 0, int width = 0, int height = 0) {
    static int n = 0;
    const std::string pdf = folder + "/page" + std::to_string(++n) + ".pdf";
    gui_test::set_printer_resolution(dpi);
    gui_test::answer_printer(pdf);
    PRINTER_PLOT();
    return render(pdf, dpi, top, width, height);
  }
  // The picture without branches, and with them but without labels.
  template <typename Draw>
  static std::pair<Grey, Grey> network(Draw draw) {
    const int n = BRANCHES.NBRANCH;
    const PFDAT_BLOCK results = PFDAT;  // a drawing trick, no edit: the results stay
    BRANCHES.NBRANCH = 0;
    Grey without = draw();
    BRANCHES.NBRANCH = n;
    PFDAT = results;
    return {without, draw()};
  }
};

}  // namespace

TEST_F(PrintedProportions, EveryLabelKeepsItsScreenProportionAndTheAreaIsCentred) {
  ASSERT_EQ(PFDAT.ICAL, 1);
  // The screen.
  const auto [screen_empty, screen_net] = network([] { return screen(); });
  const Box on_screen = difference(screen_empty, screen_net);
  ASSERT_FALSE(on_screen.empty());
  std::vector<double> screen_ratio;
  for (const LabelKind& k : LABEL_KINDS) {
    DRAWING_TOOLS.*k.flag = 1;
    const Grey with = screen();
    DRAWING_TOOLS.*k.flag = 0;
    // Rows of the middle half of the area: 200 to 600 of 800.
    const int h = tallest_label(screen_net, with, 200, 600);
    EXPECT_GT(h, 8) << k.name;
    screen_ratio.push_back(static_cast<double>(h) / on_screen.width());
  }

  struct Print {
    int dpi;
    int small;
  };
  for (const Print& p : {Print{300, 0}, Print{600, 0}, Print{300, 1}}) {
    TEXT_OPTS.ISMALL_TEXT = p.small;
    const auto [empty, net] = network([&] { return page(p.dpi); });
    ASSERT_GT(net.width, 0) << "pdftoppm (poppler-utils) rendered no page";
    // A4 at DPI pixels per inch.
    const double page_w = 210.0 / 25.4 * p.dpi, page_h = 297.0 / 25.4 * p.dpi;
    EXPECT_NEAR(net.width, page_w, 2.0);
    EXPECT_NEAR(net.height, page_h, 2.0);
    const Box printed = difference(empty, net);
    ASSERT_FALSE(printed.empty()) << p.dpi;
    // The network is the area's middle; the area (62 x 40 units, 62 over the
    // page's width) lies whole on the page, centred, its aspect kept.
    const double per_unit = page_w / 62.0;
    EXPECT_NEAR(printed.cx(), page_w / 2.0, 0.01 * page_w) << p.dpi;
    EXPECT_NEAR(printed.cy(), page_h / 2.0, 0.01 * page_h) << p.dpi;
    EXPECT_NEAR(printed.width() / per_unit, on_screen.width() / (1240.0 / 62.0), 0.5) << p.dpi;
    EXPECT_LE(40.0 * per_unit, page_h);
    for (std::size_t i = 0; i < std::size(LABEL_KINDS); ++i) {
      const LabelKind& k = LABEL_KINDS[i];
      // A leader keeps its length in the drawing: with small text only the
      // labels without one shrink by exactly 1.5.
      if (p.small == 1 && k.leader) continue;
      // Only the band measured is rendered: the whole page at 600 dpi would
      // cost five times as much.
      const int mid = static_cast<int>(page_h / 2.0), band = static_cast<int>(10.0 * per_unit);
      DRAWING_TOOLS.*k.flag = 1;
      const Grey with = page(p.dpi, mid - band, net.width, 2 * band + 1);
      DRAWING_TOOLS.*k.flag = 0;
      ASSERT_EQ(with.width, net.width);
      ASSERT_EQ(with.height, 2 * band + 1);
      const double ratio = static_cast<double>(tallest_label(net, with, mid - band, mid + band)) / printed.width();
      const double want = screen_ratio[i] / (p.small == 1 ? 1.5 : 1.0);
      EXPECT_NEAR(ratio / want, 1.0, 0.10) << k.name << " at " << p.dpi << " dpi, small text " << p.small;
    }
  }
}
