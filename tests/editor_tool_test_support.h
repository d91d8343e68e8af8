// The setting of the editor's mouse-tool tests: an empty network and graph
// window 1 of 200 x 100 pixels showing 100 x 50 units in the plan view, so
// that the junction pick radius is 1.0 and the branch pick distance 2.5.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "platform/gui_script.h"

class EditorToolTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    gui_test::reset();
    NEW_SYSTEM1();
    open_graph_window(1, 200, 100, 100.0f, 50.0f);
    DRAWING_TOOLS.IDRAW_MODE = 0;
  }
  void TearDown() override {
    EXPECT_EQ(gui_test::pending_answers(), 0);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
    GraphicsTest::TearDown();
  }
};
