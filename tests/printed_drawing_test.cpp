// File > Plot and File > Plotter options: the label scale while the printer
// is drawn, the screen afterwards, a cancelled printer dialog, the busy gate,
// the chosen line width over several prints, and the page itself (a PDF).
#include <gtest/gtest.h>


#include <cmath>
#include <string>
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

// The page is 2480 / 620 = 4 times the screen raster: labels at 4 x 4.0 = 16
// times their screen size, 16 / 1.5 = 10.667 with small text; the label
// width of the plan redraw follows the same factor (the paper width is the
// window's 155 mm on both).
TEST_F(PrintedDrawing, LabelsAreScaledOnlyWhileThePrinterIsDrawn) {
  struct Case {
    int small;
    float scale;
  };
  for (const Case& c : {Case{0, 16.0f}, Case{1, 16.0f / 1.5f}}) {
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

class PrintedPage : public GuiTest {
 protected:
  int host = 0;
  std::string folder;
  void SetUp() override {
    GuiTest::SetUp();
    folder = test_folder();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    TEXT_OPTS = TEXT_OPTS_BLOCK();
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    open_network_window(host, 620, 400, 155.0f, 100.0f);
    XOROFF();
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
