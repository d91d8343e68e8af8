// Shared helpers of the graphics tests: a surface that records what the device
// layer asks it to draw, a reset of the graphics state, and graph windows
// opened the way the program opens them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/gui.h"
#include "platform/gui_script.h"

// The pen as GETXYD and the pen state give it, after a text or a line.
struct PenEnd {
  float x, y, tx, ty, cx, cy;
  int ix, iy, idraw, visible;
  bool operator==(const PenEnd&) const = default;
};

inline PenEnd pen_end() {
  PenEnd p{};
  GETXYD(p.x, p.y, p.tx, p.ty, p.cx, p.cy, p.ix, p.iy);
  p.idraw = HPANDCIL.IDRAW;
  p.visible = GSLDAT.IQVSBL;
  return p;
}

// How many pixels two pictures differ in (all of both where their sizes do).
inline std::size_t differing_pixels(const gui_test::Image& a, const gui_test::Image& b) {
  if (a.width != b.width || a.height != b.height) return a.pixels.size() + b.pixels.size();
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

struct RecordedLine {
  int x1, y1, x2, y2, colour;
  bool operator==(const RecordedLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const RecordedLine& l) {
  return os << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") colour " << l.colour;
}

struct RecordedPolygon {
  std::vector<int> x, y;
  int colour;
};

// Pixel-level record of one surface (all windows and the printer together).
struct RecordingSurface final : GraphicsSurface {
  std::vector<std::string> layout;        // add_to_window texts
  std::vector<int> regions;               // handles of the regions built
  std::vector<int> region_width, region_height;
  std::vector<int> selected;              // select_graphics_object handles
  std::vector<RecordedLine> lines;
  std::vector<RecordedLine> pixels;       // x1, y1 the pixel
  std::vector<RecordedLine> filled_rects;
  std::vector<RecordedLine> rects;
  std::vector<RecordedPolygon> polygons;
  std::vector<int> write_modes;
  std::vector<int> line_widths;
  int clears = 0;
  int mouse_x = 0, mouse_y = 0, mouse_flags = 0;
  int printer_result = 1;
  int page_width = 2480, page_height = 3508;
  std::vector<int> printers_opened, printers_closed;

  void add_to_window(std::string_view l) override { layout.emplace_back(l); }
  void add_graphics_region(int width, int height, int handle, int (*)(), int* control) override {
    regions.push_back(handle);
    region_width.push_back(width);
    region_height.push_back(height);
    (void)control;
  }
  void window_update(int*) override {}
  int select_graphics_object(int handle) override {
    selected.push_back(handle);
    return 1;
  }
  void draw_line(int x1, int y1, int x2, int y2, int colour) override { lines.push_back({x1, y1, x2, y2, colour}); }
  void set_device_pixel(int x, int y, int colour) override { pixels.push_back({x, y, x, y, colour}); }
  void fill_rectangle(int x1, int y1, int x2, int y2, int colour) override {
    filled_rects.push_back({x1, y1, x2, y2, colour});
  }
  void rectangle(int x1, int y1, int x2, int y2, int colour) override { rects.push_back({x1, y1, x2, y2, colour}); }
  void fill_polygon(const int* x, const int* y, int n, int colour) override {
    polygons.push_back({std::vector<int>(x, x + n), std::vector<int>(y, y + n), colour});
  }
  void graphics_write_mode(int mode) override { write_modes.push_back(mode); }
  void set_line_width(int width) override { line_widths.push_back(width); }
  void clear_screen() override { ++clears; }
  void set_text_attribute(int, float, float, float) override {}
  void draw_text(std::string_view, int, int, int) override {}
  void mouse_info(int& x, int& y, int& flags) override {
    x = mouse_x;
    y = mouse_y;
    flags = mouse_flags;
  }
  int open_printer(int handle) override {
    printers_opened.push_back(handle);
    return printer_result;
  }
  void printer_page_size(int& width, int& height) override {
    width = page_width;
    height = page_height;
  }
  void close_printer(int handle) override { printers_closed.push_back(handle); }
  void use_rgb_colours(int, int) override {}

  void forget_drawing() {
    lines.clear();
    pixels.clear();
    filled_rects.clear();
    rects.clear();
    polygons.clear();
  }
};

// Every graphics block back to its start-up state.
inline void reset_graphics_state() {
  GSLDAT = GSLDAT_BLOCK();
  PLODEV = PLODEV_BLOCK();
  IOUNIT = IOUNIT_BLOCK();
  OPTIM = OPTIM_BLOCK();
  PRINTER_INIT = PRINTER_INIT_BLOCK();
  POLYGONDEF = POLYGONDEF_BLOCK();
  HPANDCIL = HPANDCIL_BLOCK();
  SYM_SCALE = SYM_SCALE_BLOCK();
  PENMAP1 = PENMAP1_BLOCK();
  MS_WINDOWS = MS_WINDOWS_BLOCK();
  WINDOWS_SIZE = WINDOWS_SIZE_BLOCK();
  COORD = COORD_BLOCK();
  COMPLEMENT = COMPLEMENT_BLOCK();
  PCSTATE = PCSTATE_BLOCK();
  MOUSE_SIZE = MOUSE_SIZE_BLOCK();
  GRAPHIC_LINE_WIDTH = GRAPHIC_LINE_WIDTH_BLOCK();
  ::TEXT = TEXT_BLOCK();
  EYEPOS = EYEPOS_BLOCK();
  LABEL_DRAWING = LABEL_DRAWING_BLOCK();
  LINE_RUNS = LINE_RUNS_BLOCK();
  FORGET_LABEL_PIXELS();
}

// Opens graph window W of PX x PY pixels standing for MMX x MMY mm, as the
// main window and the dialogs do.
inline void open_graph_window(int w, int px, int py, float mmx, float mmy, int new_line = 0) {
  PREPARE_GRAPH_WINDOW(w);
  SET_NEW_LINE_REQ(new_line);
  SET_WINDOWS_SIZE(px, py, mmx, mmy, 0);
  GSLINI(899999 + w, 0);
  SELECT_GRAPH_WINDOW(w);
}

// A modeless "Network" window holding graph window 1 of PX x PY pixels on
// MMX x MMY mm after a blank line, as the main window builds it; CONTROL is
// its control variable (close_network_window closes it).
inline void open_network_window(int& control, int px, int py, float mmx, float mmy) {
  gui::Window w;
  w.caption("Network").leave_open(control);
  SET_GRAPH_WINDOW_HOST(w);
  open_graph_window(1, px, py, mmx, mmy, -1);
  w.show();
}

inline void close_network_window(int& control) {
  control = 0;
  gui::window_update(control);
}

// Graph window 1 of 300 x 200 pixels on 150 x 100 mm in a "Network" window,
// the view 0..100 x 0..66.7 user units, drawn on the toolkit from a fresh
// state; WINDOW is the window's control variable. The drawing target is
// kept again after each test.
class NetworkWindowTest : public ::testing::Test {
 protected:
  static inline int window = 0;
  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    open(300, 200);
  }
  void TearDown() override {
    close_network_window(window);
    gui::keep_drawing_target(true);
    reset_graphics_state();
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
  }
  static void open(int px, int py) {
    open_network_window(window, px, py, 150.0f, 100.0f);
    CANCEL();
    CENTR2(0.0f, 100.0f, 0.0f, 66.7f, 0);
  }
};

// Runs BODY inside a modal "Network" window that holds graph window 1 of
// 200 x 100 pixels on 100 x 50 mm, and closes it after BODY through its
// "Close" button.
inline void in_network_window(const std::function<void()>& body) {
  gui_test::answer("Network", [body](gui_test::Window& w) {
    body();
    w.press("Close");
  });
  gui::Window w;
  w.caption("Network");
  SET_GRAPH_WINDOW_HOST(w);
  open_graph_window(1, 200, 100, 100.0f, 50.0f);
  w.new_line().button("Close");
  w.show();
}

// A fixture whose tests draw on a recording surface from a fresh state.
class GraphicsTest : public ::testing::Test {
 protected:
  RecordingSurface surface;
  void SetUp() override {
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(&surface);
  }
  void TearDown() override { SET_GRAPHICS_SURFACE(nullptr); }

  // A line of raster points as the surface sees it on a window whose bottom
  // pixel row is JYPIX.
  RecordedLine raster_line(int x1, int y1, int x2, int y2, int colour = 15) const {
    return {x1, COORD.JYPIX - y1, x2, COORD.JYPIX - y2, colour};
  }
};
