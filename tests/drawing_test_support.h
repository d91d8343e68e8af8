// The network drawing's tests: graph window 1 on a real region of 400 x 300
// pixels standing for 100 x 75 mm, as the main window opens it, with the
// drawing units equal to paper millimetres (4 pixels each, unless a test asks
// for more). A point (x, y) of the drawing is pixel column 4x, row 299 - 4y.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "tests/graphics_test_support.h"
#include "tests/network_builder.h"

namespace drawing_test {

constexpr std::uint32_t WHITE_PX = 0xFFFFFF;
constexpr std::uint32_t BLUE_PX = 0x0000FF;
constexpr std::uint32_t RED_PX = 0xFF0000;
constexpr std::uint32_t YELLOW_PX = 0xFFFF00;
constexpr std::uint32_t GREEN_PX = 0x00FF00;
constexpr std::uint32_t MAGENTA_PX = 0xFF00FF;

inline int g_host = 0;
// Pixels a millimetre; a fixture may set it before DrawingTest::SetUp.
inline int g_px = 4;

inline int col(float x) { return static_cast<int>(std::lround(static_cast<float>(g_px) * x)); }
inline int row(float y) { return 75 * g_px - 1 - static_cast<int>(std::lround(static_cast<float>(g_px) * y)); }

// Pixels of COLOUR in the box of drawing coordinates x1..x2, y1..y2.
inline int count(const gui_test::Image& im, std::uint32_t colour, float x1, float y1, float x2, float y2) {
  int n = 0;
  for (int c = std::max(0, col(x1)); c <= std::min(im.width - 1, col(x2)); ++c)
    for (int r = std::max(0, row(y2)); r <= std::min(im.height - 1, row(y1)); ++r) n += im.at(c, r) == colour;
  return n;
}

// True when both pictures agree on every pixel of the box.
inline bool same_in(const gui_test::Image& a, const gui_test::Image& b, float x1, float y1, float x2, float y2) {
  for (int c = std::max(0, col(x1)); c <= std::min(a.width - 1, col(x2)); ++c)
    for (int r = std::max(0, row(y2)); r <= std::min(a.height - 1, row(y1)); ++r)
      if (a.at(c, r) != b.at(c, r)) return false;
  return true;
}

}  // namespace drawing_test

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    open_network_window(drawing_test::g_host, 100 * drawing_test::g_px, 75 * drawing_test::g_px, 100, 75);
    XOROFF();
    NEW_SYSTEM1();
    TEXT_OPTS.USER_TEXT_SCALE = 1.0f;
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    THERMAL.THERMAL_REQUIRED = false;
    SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
    quiet();
  }
  void TearDown() override {
    SET_CLOCK_FOR_TESTS("", "");
    HIGHLIGHT_ELEMENT = HIGHLIGHT_ELEMENT_BLOCK();
    XOROFF();
    close_network_window(drawing_test::g_host);
    drawing_test::g_px = 4;
    SET_GRAPHICS_SURFACE(nullptr);
    reset_graphics_state();  // no device left behind for tests without windows
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
  }

  // Every label, marker and arrow off, so a test switches on what it checks.
  static void quiet() {
    DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
    T.IJUNC_NUM = T.IJUNC_DISPL = T.IBRANCH_NUM = T.IBRANCH_NAM = T.IJUNC_INVIS = T.IDRAW_DIRECT = 0;
    T.IREFPR_NUM = T.IJUNC_PRES = T.IJUNC_PRES_ABS = T.ITEMP_PLOT = T.MOVE_GEO = T.IGRID_MODE = 0;
  }

  static gui_test::Image image() { return gui_test::region_image(1); }

  // The picture that DRAWING alone gives on a cleared region, with the colour
  // selected first and the 3-D transform reset.
  static gui_test::Image picture_of(const std::function<void()>& drawing, int colour = -1) {
    gui::clear_screen();
    COLOUR(colour < 0 ? IBLUE() : colour);
    RESET_3D();
    SET_SLANT(0.0f, 0.0f);
    drawing();
    return image();
  }
};
