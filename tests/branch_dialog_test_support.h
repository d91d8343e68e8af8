// The setting of the branch dialog's tests: the "Network" window with graph
// window 1 of 200 x 100 pixels showing 100 x 50 mm in plan, as the main
// window builds it, so that a click in Branch > Details mode reaches the
// dialog through the dispatcher. Pixel (px, py) is the point (px / 2,
// (99 - py) / 2). No library folder is set.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

class BranchDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    NOUPDATE.INONE = 1;
    DRAWING_TOOLS.IN_CALCULATE = 0;
    NETWORKT.LIB_LOC = "";
    NETWORKI.ILEN_LIB = 0;
    open_network_window(window_, 200, 100, 100, 50);
    DRAWING_TOOLS.IDRAW_MODE = 0;
  }
  void TearDown() override {
    CLEAR_MODES();
    DRAWING_TOOLS.IDRAW_MODE = 0;
    NETWORKT.LIB_LOC = "";
    NETWORKI.ILEN_LIB = 0;
    close_network_window(window_);
    GuiTest::TearDown();
  }
  // A left click at the drawing point (x, y) in Branch > Details mode.
  static void click_details(float x, float y) {
    if (DRAWING_TOOLS.IBRAN_DET == 0) {
      DRAWING_TOOLS.IBRAN_DET = 1;  // as the menu item flips it before its setter runs
      BRANCH_DET_MODE();
    }
    const int px = static_cast<int>(x * 2.0f), py = 99 - static_cast<int>(y * 2.0f);
    gui_test::mouse(1, gui_test::Mouse::LEFT_DOWN, px, py);
    gui_test::mouse(1, gui_test::Mouse::LEFT_UP, px, py);
  }
  // The dialog on branch IB as the element dialog and the analysis open it.
  static void open_on(int IB) {
    BRANCHES.ID_CURRENT = IB;
    BRANCH_DATA1(' ', 0.0f, 0.0f, 1);
  }
  // The library folder holding a contraction table of these lines.
  void table(const std::string& lines) {
    const std::string folder = test_folder();
    write_whole_file(folder + "/contract.lib", lines);
    NETWORKT.LIB_LOC = folder;
    NETWORKI.ILEN_LIB = static_cast<int>(folder.size());
  }

 private:
  int window_ = 0;
};
