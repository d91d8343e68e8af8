// The setting of the mouse-tool tests that send real mouse events: an empty
// network, graph window 1 of 1000 x 500 pixels showing 100 x 50 units in a
// window of its own, labels off, and a surface that draws on the screen
// while it records every line with the write mode it was drawn in.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/device.h"
#include "graphics/graphics.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_test.h"

// Lines and polygons as drawn, each with its colour and whether XOR was on.
struct DrawnLine {
  int colour;
  bool xor_mode;
};

struct ForwardingRecorder final : GraphicsSurface {
  GraphicsSurface& screen = GUI_GRAPHICS_SURFACE();
  std::vector<DrawnLine> lines;
  std::vector<DrawnLine> polygons;  // filled: the arrows
  bool xor_on = false;

  void add_to_window(std::string_view l) override { screen.add_to_window(l); }
  void add_graphics_region(int w, int h, int handle, int (*cb)(), int* control) override {
    screen.add_graphics_region(w, h, handle, cb, control);
  }
  void window_update(int* control) override { screen.window_update(control); }
  int select_graphics_object(int handle) override { return screen.select_graphics_object(handle); }
  void draw_line(int x1, int y1, int x2, int y2, int colour) override {
    lines.push_back({colour, xor_on});
    screen.draw_line(x1, y1, x2, y2, colour);
  }
  void set_device_pixel(int x, int y, int colour) override { screen.set_device_pixel(x, y, colour); }
  void fill_rectangle(int x1, int y1, int x2, int y2, int colour) override {
    screen.fill_rectangle(x1, y1, x2, y2, colour);
  }
  void rectangle(int x1, int y1, int x2, int y2, int colour) override { screen.rectangle(x1, y1, x2, y2, colour); }
  void fill_polygon(const int* x, const int* y, int n, int colour) override {
    polygons.push_back({colour, xor_on});
    screen.fill_polygon(x, y, n, colour);
  }
  void graphics_write_mode(int mode) override {
    xor_on = mode == 3;
    screen.graphics_write_mode(mode);
  }
  void set_line_width(int width) override { screen.set_line_width(width); }
  void clear_screen() override { screen.clear_screen(); }
  void set_text_attribute(int font, float size, float rot, float italic) override {
    screen.set_text_attribute(font, size, rot, italic);
  }
  void draw_text(std::string_view t, int x, int y, int colour) override { screen.draw_text(t, x, y, colour); }
  void mouse_info(int& x, int& y, int& flags) override { screen.mouse_info(x, y, flags); }
  int open_printer(int handle) override { return screen.open_printer(handle); }
  void printer_page_size(int& w, int& h) override { screen.printer_page_size(w, h); }
  void close_printer(int handle) override { screen.close_printer(handle); }
  void use_rgb_colours(int handle, int on) override { screen.use_rgb_colours(handle, on); }
};

class DragToolTest : public ::testing::Test {
 protected:
  static constexpr int PX = 1000, PY = 500;  // pixels for 100 x 50 units
  ForwardingRecorder recorder;
  int window_control = 0;

  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    NOUPDATE.INONE = 1;
    MOUSE_STATUS = MOUSE_STATUS_BLOCK();
    XYS = XYS_BLOCK();
    DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
    T.IJUNC_NUM = 0;
    T.IBRANCH_NUM = 0;
    T.IBRANCH_NAM = 0;
    T.IDRAW_MODE = 0;
    open_network_window(window_control, PX, PY, 100.0f, 50.0f);
    SET_GRAPHICS_SURFACE(&recorder);
  }
  void TearDown() override {
    XOROFF();
    CLEAR_MODES();
    DRAWING_TOOLS.IDRAW_MODE = 0;
    SET_GRAPHICS_SURFACE(nullptr);
    close_network_window(window_control);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
    EXPECT_EQ(gui_test::pending_answers(), 0);
  }

  // Chooses the edit mode of switch S as its menu item does: the menu
  // flips the switch, then runs the setter.
  static void choose_mode(int& S, int (*setter)()) {
    S = 1;
    setter();
  }
  // The pixel of drawing point (x, y): ten pixels a unit, y upwards from
  // the bottom row.
  static int pixel_x(float x) { return static_cast<int>(std::lround(x * 10.0f)); }
  static int pixel_y(float y) { return PY - 1 - static_cast<int>(std::lround(y * 10.0f)); }
  static void send(gui_test::Mouse what, float x, float y) { gui_test::mouse(1, what, pixel_x(x), pixel_y(y)); }
  static void left_click(float x, float y) {
    send(gui_test::Mouse::LEFT_DOWN, x, y);
    send(gui_test::Mouse::LEFT_UP, x, y);
  }
  static void right_click(float x, float y) {
    send(gui_test::Mouse::RIGHT_DOWN, x, y);
    send(gui_test::Mouse::RIGHT_UP, x, y);
  }
  // Expects one "Warning" and keeps its lines in *LINES.
  static void expect_warning(std::vector<std::string>* lines) {
    gui_test::answer("Warning", [lines](gui_test::Window& w) {
      *lines = w.texts();
      w.press("Ok");
    });
  }
  // True when every pixel within R of drawing point (x, y) is white.
  static bool white_around(float x, float y, int r = 2) {
    gui_test::Image img = gui_test::region_image(1);
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if ((img.at(pixel_x(x) + dx, pixel_y(y) + dy) & 0xFFFFFFu) != 0xFFFFFFu) return false;
    return true;
  }
};
