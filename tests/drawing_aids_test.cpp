// The drawing aids: snap on and off with its size dialog from the menu and
// from the toolbar, the simple switches, and the grid of dots on a region.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

namespace {

class Snap : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
    JUNCTIONS.SNAP_SIZE(1) = 0.0f;  // no stored size in either view
    JUNCTIONS.SNAP_SIZE(2) = 0.0f;
  }
  // Answers the snap dialog: checks the size it proposes, types a size and
  // presses a button.
  static void answer(const char* proposed, const char* typed, const char* button) {
    gui_test::answer("Cursor snap selection", [=](gui_test::Window& w) {
      EXPECT_EQ(w.field(1), proposed);
      if (typed) w.set_field(1, typed);
      w.press(button);
    });
  }
};

}  // namespace

TEST_F(Snap, MenuProposesTheViewsDefaultAndSetsOnlyThatView) {
  answer("1", "0.5", "Ok");  // plan view
  EXPECT_EQ(SNAP_MODE(), 2);
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 1);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.5f);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.0f);

  DRAWING_TOOLS.ISNAP_MODE = 0;
  DRAWING_TOOLS.IDRAW_MODE = 2;  // isometric view
  answer("0.01", "0.25", "Ok");
  SNAP_MODE();
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 1);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.25f);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.5f);

  // A stored size is proposed as it is.
  DRAWING_TOOLS.ISNAP_MODE = 0;
  DRAWING_TOOLS.IDRAW_MODE = 0;
  answer("0.5", nullptr, "Ok");
  SNAP_MODE();
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.5f);
}

TEST_F(Snap, MenuWhileOnTurnsItOffWithoutTheDialog) {
  DRAWING_TOOLS.ISNAP_MODE = 1;
  JUNCTIONS.SNAP_SIZE(1) = 2.0f;
  JUNCTIONS.SNAP_SIZE(2) = 0.5f;
  EXPECT_EQ(SNAP_MODE(), 2);
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 0);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.0f);  // forgotten
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.5f);
  EXPECT_TRUE(gui_test::opened_captions().empty());
  answer("1", nullptr, "No Snap");  // the next Snap proposes the default again
  SNAP_MODE();
}

TEST_F(Snap, NoSnapFromTheMenuChangesNothing) {
  JUNCTIONS.SNAP_SIZE(1) = 3.0f;  // stored, snapping off
  answer("3", "7", "No Snap");
  SNAP_MODE();
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 0);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 3.0f);
}

TEST_F(Snap, SizeThatIsNoPositiveNumberTurnsSnapOff) {
  // An infinite step would put every snapped point at NaN.
  for (const char* typed : {"0", "-2", "inf", "nan"}) {
    SCOPED_TRACE(typed);
    DRAWING_TOOLS.ISNAP_MODE = 0;
    JUNCTIONS.SNAP_SIZE(1) = 0.0f;
    answer("1", typed, "Ok");
    SNAP_MODE();
    EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 0);
    EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.0f);
  }
}

TEST_F(Snap, ToolbarButtonAfterItsFlip) {
  // Pressed down: the dialog; Ok turns snapping on.
  DRAWING_TOOLS.ISNAP_MODE = 1;
  answer("1", "2.5", "Ok");
  EXPECT_EQ(SNAP_MODE1(), 2);
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 1);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 2.5f);

  // Released again: off at once, the size forgotten.
  DRAWING_TOOLS.ISNAP_MODE = 0;
  EXPECT_EQ(SNAP_MODE1(), 2);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.0f);
  EXPECT_EQ(gui_test::opened_captions().size(), 1u);

  // "No Snap" (and the close box) leave the button released.
  JUNCTIONS.SNAP_SIZE(1) = 4.0f;
  DRAWING_TOOLS.ISNAP_MODE = 1;
  answer("4", nullptr, "No Snap");
  SNAP_MODE1();
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 0);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 0.0f);
  DRAWING_TOOLS.ISNAP_MODE = 1;
  gui_test::answer("Cursor snap selection", [](gui_test::Window& w) { w.close(); });
  SNAP_MODE1();
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 0);
}

TEST_F(Snap, DialogTexts) {
  gui_test::answer("Cursor snap selection", [](gui_test::Window& w) {
    EXPECT_EQ(w.button_count(), 2);
    EXPECT_EQ(w.button_text(1), "&Ok");
    EXPECT_EQ(w.button_text(2), "&No Snap");
    w.press(1);
  });
  SNAP_MODE();
}

TEST(DrawingSwitches, FlipAndReturnTwo) {
  NEW_SYSTEM1();
  struct Case {
    int (*fn)();
    int DRAWING_TOOLS_BLOCK::*flag;
  } cases[] = {{ORTHO_MODE, &DRAWING_TOOLS_BLOCK::IORTHO_MODE},
               {CONTINUE_MODE, &DRAWING_TOOLS_BLOCK::ICONTINUE},
               {BEND_SET, &DRAWING_TOOLS_BLOCK::IBEND_TYPE}};
  for (const Case& c : cases) {
    int before = DRAWING_TOOLS.*c.flag;
    EXPECT_EQ(c.fn(), 2);
    EXPECT_EQ(DRAWING_TOOLS.*c.flag, 1 - before);
    EXPECT_EQ(c.fn(), 2);
    EXPECT_EQ(DRAWING_TOOLS.*c.flag, before);
  }
  DRAWING_TOOLS.IBEGIN = 1;
  CONTINUE_MODE();
  EXPECT_EQ(DRAWING_TOOLS.IBEGIN, 0);  // a branch being drawn is forgotten
}

namespace {

int g_network_window = 0;
constexpr std::uint32_t BLUE_PX = 0x0000FF;
constexpr std::uint32_t WHITE_PX = 0xFFFFFF;

// Window 1 of 70 x 40 pixels standing for 35 x 20 mm (2 pixels a mm), its
// drawing shifted so that paper = drawing + (12, 3): the visible drawing runs
// from x = -12 to 23 and y = -3 to 17.
class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    reset_graphics_state();
    SET_GRAPHICS_SURFACE(nullptr);
    NEW_SYSTEM1();
    open_network_window(g_network_window, 70, 40, 35, 20);
    CANCEL();
    SHIFT2(12.0f, 3.0f);
    SYMBOL_SCALE(1.0f);
  }
  void TearDown() override {
    close_network_window(g_network_window);
    EXPECT_TRUE(gui_test::problems().empty());
  }

  // The pixels of the dots expected: a dot is the ring of 8 pixels round its
  // centre. Dots at x = -10, -5, ..., 20 and y = 0, 5, 10, 15: pixel column
  // 2 (x + 12), pixel row 39 - 2 (y + 3).
  static std::set<std::pair<int, int>> expected_dots() {
    std::set<std::pair<int, int>> px;
    for (int x = -10; x <= 20; x += 5)
      for (int y = 0; y <= 15; y += 5) {
        int cx = 2 * (x + 12), cy = 39 - 2 * (y + 3);
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) px.insert({cx + dx, cy + dy});
      }
    return px;
  }
  static std::set<std::pair<int, int>> pixels_of(std::uint32_t colour) {
    auto im = gui_test::region_image(1);
    std::set<std::pair<int, int>> px;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x)
        if (im.at(x, y) == colour) px.insert({x, y});
    return px;
  }
};

}  // namespace

TEST_F(Grid, DotsEveryFiveUnitsOverTheVisibleArea) {
  ASSERT_EQ(gui_test::region_image(1).width, 70);
  EXPECT_EQ(GRID_MODE(), 2);  // on
  EXPECT_EQ(DRAWING_TOOLS.IGRID_MODE, 1);
  EXPECT_EQ(pixels_of(BLUE_PX), expected_dots());

  EXPECT_EQ(GRID_MODE(), 2);  // off: drawn again in white
  EXPECT_EQ(DRAWING_TOOLS.IGRID_MODE, 0);
  EXPECT_TRUE(pixels_of(BLUE_PX).empty());
  EXPECT_EQ(pixels_of(WHITE_PX).size(), 70u * 40u);
}

TEST_F(Grid, ToolbarButtonDrawsWhatItsFlipSet) {
  DRAWING_TOOLS.IGRID_MODE = 1;  // the button went down
  EXPECT_EQ(GRID_MODE1(), 2);
  EXPECT_EQ(DRAWING_TOOLS.IGRID_MODE, 1);
  EXPECT_EQ(pixels_of(BLUE_PX), expected_dots());
  DRAWING_TOOLS.IGRID_MODE = 0;
  GRID_MODE1();
  EXPECT_TRUE(pixels_of(BLUE_PX).empty());
}

TEST_F(Grid, ExtentNoIntCanCountDrawsNothing) {
  // Panned out of all measure: the visible area starts at x = 1e11, beyond
  // what an int counts in steps of 5.
  CANCEL();
  SHIFT2(-1.0e11f, 0.0f);
  DRAWING_TOOLS.IGRID_MODE = 1;
  DRAW_GRID();
  EXPECT_TRUE(pixels_of(BLUE_PX).empty());
}

TEST_F(Grid, ZoomedFarOutDrawsNoDots) {
  // 10,000 units across 70 pixels: 5 units are 0.035 pixels.
  CANCEL();
  SCALE2(35.0f / 10000.0f, 35.0f / 10000.0f);
  DRAWING_TOOLS.IGRID_MODE = 1;
  DRAW_GRID();
  EXPECT_TRUE(pixels_of(BLUE_PX).empty());
  // 5 units on 5 pixels still get their dots.
  CANCEL();
  SCALE2(0.5f, 0.5f);
  DRAW_GRID();
  EXPECT_FALSE(pixels_of(BLUE_PX).empty());
}
