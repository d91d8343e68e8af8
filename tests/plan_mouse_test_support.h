// Mouse scripts on the plan view: graph window 1 on a real region of 800 x
// 400 pixels showing 100 x 50 drawing units (8 pixels a unit), so that the
// link and controller pick distance is 2.5. Drawing point (x, y) is pixel
// column 8x, row 399 - 8y. Clicks go through the window's mouse dispatch.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "solver/solver.h"
#include "tests/graphics_test_support.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace plan_mouse {

constexpr int PX = 8;
constexpr std::uint32_t WHITE_PX = 0xFFFFFF;
constexpr std::uint32_t BLUE_PX = 0x0000FF;
constexpr std::uint32_t RED_PX = 0xFF0000;
constexpr std::uint32_t GREEN_PX = 0x00FF00;
constexpr std::uint32_t MAGENTA_PX = 0xFF00FF;

inline int g_window = 0;

inline int col(float x) { return static_cast<int>(std::lround(PX * x)); }
inline int row(float y) { return 50 * PX - 1 - static_cast<int>(std::lround(PX * y)); }

inline std::uint32_t at(const gui_test::Image& im, float x, float y) { return im.at(col(x), row(y)); }

// Pixels of COLOUR in the box x1..x2, y1..y2.
inline int count(const gui_test::Image& im, std::uint32_t colour, float x1, float y1, float x2, float y2) {
  int n = 0;
  for (int c = std::max(0, col(x1)); c <= std::min(im.width - 1, col(x2)); ++c)
    for (int r = std::max(0, row(y2)); r <= std::min(im.height - 1, row(y1)); ++r) n += im.at(c, r) == colour;
  return n;
}

// True when every pixel of COLOUR in PART is of that colour in WHOLE too.
inline bool shows(const gui_test::Image& whole, const gui_test::Image& part, std::uint32_t colour) {
  int n = 0;
  for (std::size_t i = 0; i < part.pixels.size(); ++i) {
    if (part.pixels[i] != colour) continue;
    ++n;
    if (whole.pixels[i] != colour) return false;
  }
  return n > 0;
}

// True when both pictures agree on every pixel of the box.
inline bool same_in(const gui_test::Image& a, const gui_test::Image& b, float x1, float y1, float x2, float y2) {
  for (int c = std::max(0, col(x1)); c <= std::min(a.width - 1, col(x2)); ++c)
    for (int r = std::max(0, row(y2)); r <= std::min(a.height - 1, row(y1)); ++r)
      if (a.at(c, r) != b.at(c, r)) return false;
  return true;
}

}  // namespace plan_mouse

class PlanMouseTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    NOUPDATE.INONE = 1;
    MOUSE_STATUS = MOUSE_STATUS_BLOCK();
    XYS = XYS_BLOCK();
    TEXT_OPTS.USER_TEXT_SCALE = 1.0f;
    TEXT_SIZING = TEXT_SIZING_BLOCK();
    THERMAL.THERMAL_REQUIRED = false;
    open_network_window(plan_mouse::g_window, 100 * plan_mouse::PX, 50 * plan_mouse::PX, 100, 50);
    XOROFF();
    DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
    T.IJUNC_NUM = T.IJUNC_DISPL = T.IBRANCH_NUM = T.IBRANCH_NAM = T.IJUNC_INVIS = T.IDRAW_DIRECT = 0;
    T.IREFPR_NUM = T.IJUNC_PRES = T.IJUNC_PRES_ABS = T.ITEMP_PLOT = T.MOVE_GEO = T.IGRID_MODE = 0;
    T.ISNAP_MODE = 0;
    T.IDRAW_MODE = 0;
    PFDAT.ICAL = 0;
  }
  void TearDown() override {
    XOROFF();
    CLEAR_MODES();
    HIGHLIGHT_ELEMENT = HIGHLIGHT_ELEMENT_BLOCK();
    DRAWING_TOOLS.IDRAW_MODE = 0;
    DRAWING_TOOLS.ISNAP_MODE = 0;
    PFDAT.ICAL = 0;
    close_network_window(plan_mouse::g_window);
    SET_GRAPHICS_SURFACE(nullptr);
    reset_graphics_state();
    GuiTest::TearDown();
  }

  using M = gui_test::Mouse;
  static int px(float x) { return plan_mouse::col(x); }
  static int py(float y) { return plan_mouse::row(y); }
  static void left(float x, float y) {
    gui_test::mouse(1, M::LEFT_DOWN, px(x), py(y));
    gui_test::mouse(1, M::LEFT_UP, px(x), py(y));
  }
  static void right(float x, float y) {
    gui_test::mouse(1, M::RIGHT_DOWN, px(x), py(y));
    gui_test::mouse(1, M::RIGHT_UP, px(x), py(y));
  }
  static int changes() { return DRAWING_TOOLS.NSAVES; }
  static std::string prompt() { return OP_MODE.MODE_TEXT.trim(); }
  static gui_test::Image image() { return gui_test::region_image(1); }
  // The picture DRAWING alone gives on a cleared region.
  static gui_test::Image picture_of(const std::function<void()>& drawing, int colour) {
    gui::clear_screen();
    COLOUR(colour);
    RESET_3D();
    drawing();
    return image();
  }
};
