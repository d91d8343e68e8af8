// Annotation texts: geometry, drawing, hit test, the create / edit tool and
// the move / copy tool. The plan view is 100 units wide (text tolerance 2.5,
// arrow heads 1.0 long) on 20 pixels a unit, so drawn points are checked to
// a pixel or so.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "platform/gui_test.h"

namespace {

constexpr float PX = 20.0f;  // pixels a drawing unit

class AnnotationTexts : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    gui_test::reset();
    NEW_SYSTEM1();
    open_graph_window(1, 2000, 1000, 100.0f, 50.0f);
    DRAWING_TOOLS.IDRAW_MODE = 0;
    DRAWING_TOOLS.ISNAP_MODE = 0;
    TEXT_INPUT = TEXT_INPUT_BLOCK();
    TXT_MOVE = TXT_MOVE_BLOCK();
    TEXT_TOGGLE();
  }
  void TearDown() override {
    EXPECT_EQ(gui_test::pending_answers(), 0);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
    GraphicsTest::TearDown();
  }

  static void click(char ch, float x, float y) { TEXT_CREATE(ch, x, y); }
  static void pick(char ch, float x, float y) { TEXT_MOVE_SELECT(ch, x, y); }

  // Answers "Text Creation" with this text, size and Leader box; checks what
  // the dialog offered first.
  static void create(float x, float y, const std::string& text, bool leader, const std::string& size = "") {
    gui_test::answer("Text Creation", [=](gui_test::Window& w) {
      EXPECT_EQ(w.field(1), "");
      EXPECT_EQ(w.field(3), "0");
      EXPECT_FALSE(w.is_checked("Leader"));
      w.set_field(1, text);
      if (!size.empty()) w.set_field(2, size);
      if (leader) w.click("Leader");
      w.press("Ok");
    });
    click(' ', x, y);
  }
  // "ABC" at (10, 20), size 0.8, leader point (20, 20.4).
  static void abc_with_leader() {
    create(10.0f, 20.0f, "ABC", true);
    click(' ', 20.0f, 20.4f);
  }
  // A text put straight into the table.
  static int put(float x, float y, const char* s, float h = 1.0f, int leader = 0, float lx = 0.0f, float ly = 0.0f) {
    TEXT_DATA1_BLOCK& T = TEXT_DATA1;
    const int n = ++T.NTEXT;
    T.XYTEXT(1, n) = x;
    T.XYTEXT(2, n) = y;
    T.XYLEADER(1, n) = lx;
    T.XYLEADER(2, n) = ly;
    T.TEXT_SIZE(n) = h;
    T.TEXT_ANGLE(n) = 0.0f;
    T.ITEXT_TYPE(n) = leader;
    TEXT_DATA2.TEXT_STRINGS(n) = s;
    return n;
  }

  // Device pixel of a drawing point.
  static float dev_x(float x) { return x * PX; }
  static float dev_y(float y) { return static_cast<float>(COORD.JYPIX) - y * PX; }
  bool near(float px, float py, int dx, int dy) const {
    return std::fabs(static_cast<float>(dx) - dev_x(px)) <= 1.5f &&
           std::fabs(static_cast<float>(dy) - dev_y(py)) <= 1.5f;
  }
  // A recorded line of COLOUR between the two drawing points, either way.
  bool has_line(float x1, float y1, float x2, float y2, int colour) const {
    for (const RecordedLine& l : surface.lines) {
      if (l.colour != colour) continue;
      if ((near(x1, y1, l.x1, l.y1) && near(x2, y2, l.x2, l.y2)) ||
          (near(x1, y1, l.x2, l.y2) && near(x2, y2, l.x1, l.y1)))
        return true;
    }
    return false;
  }
  bool has_triangle(const float (&p)[3][2], int colour) const {
    for (const RecordedPolygon& g : surface.polygons) {
      if (g.colour != colour || g.x.size() != 3) continue;
      bool all = true;
      for (int k = 0; k < 3; ++k) all = all && near(p[k][0], p[k][1], g.x[k], g.y[k]);
      if (all) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(AnnotationTexts, CreatedWithALeaderItsGeometryAndArrow) {
  float x1, y1, x2, y2;
  SCREEN_EXTENT(x1, y1, x2, y2);
  ASSERT_NEAR(x2 - x1, 100.0f, 1e-3);
  gui_test::answer("Text Creation", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(2), "0.8");
    EXPECT_EQ(w.field(3), "0");
    w.set_field(1, "ABC");
    w.click("Leader");
    w.press("Ok");
  });
  click(' ', 10.0f, 20.0f);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 1);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trim(), "Position leader arrow");
  EXPECT_EQ(TEXT_INPUT.ITEXT_STATE, 1);
  EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(1).trim(), "ABC");
  EXPECT_FLOAT_EQ(TEXT_DATA1.TEXT_SIZE(1), 0.8f);
  EXPECT_EQ(TEXT_DATA1.ITEXT_TYPE(1), 1);
  EXPECT_TRUE(surface.polygons.empty());  // the text alone until the leader is placed

  surface.forget_drawing();
  click(' ', 20.0f, 20.4f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 1), 20.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(2, 1), 20.4f);
  EXPECT_EQ(TEXT_INPUT.ITEXT_STATE, 0);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trim(), "Create | Edit text");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);

  // Centre line: 0.4 above the start, 3 x 0.75 x 0.8 x 1.5 = 2.7 long.
  float cx1, cy1, cx2, cy2, lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
  int istat = 1;
  GET_TEXT_COORD(1, cx1, cy1, cx2, cy2, lx1, ly1, lx2, ly2, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_NEAR(cx1, 10.0f, 1e-5);
  EXPECT_NEAR(cy1, 20.4f, 1e-5);
  EXPECT_NEAR(cx2, 12.7f, 1e-5);
  EXPECT_NEAR(cy2, 20.4f, 1e-5);
  EXPECT_NEAR(lx1, 12.7f, 1e-5);
  EXPECT_NEAR(ly1, 20.4f, 1e-5);
  EXPECT_NEAR(lx2, 20.0f, 1e-5);
  EXPECT_NEAR(ly2, 20.4f, 1e-5);

  // Arrow 1.0 long (0.015 x 100 capped): D = (-1, 0); the line starts 0.3
  // back inside the text's end, the head's half-width is 1/6.
  EXPECT_TRUE(has_line(13.0f, 20.4f, 20.0f, 20.4f, IBLUE()));
  EXPECT_TRUE(has_triangle({{20.0f, 20.4f}, {19.0f, 20.5667f}, {19.0f, 20.2333f}}, IBLUE()));

  // On a view 40 units wide the head is 0.6 long, half-width 0.1.
  CANCEL();
  CENTR2(0.0f, 40.0f, 10.0f, 30.0f, 0);
  SCREEN_EXTENT(x1, y1, x2, y2);
  ASSERT_NEAR(x2 - x1, 40.0f, 1e-3);
  surface.forget_drawing();
  DRAW_TEXT_STRING(1, IBLUE());
  ASSERT_EQ(surface.polygons.size(), 1u);
  const RecordedPolygon& g = surface.polygons[0];
  const float per_unit = static_cast<float>(g.x[1] - g.x[0]) / -0.6f;  // 50 px a unit on this view
  EXPECT_NEAR(per_unit, 2000.0f / 40.0f, 2.0f);
  EXPECT_NEAR(static_cast<float>(g.y[2] - g.y[1]) / per_unit, 0.2f, 0.03f);
}

TEST_F(AnnotationTexts, LeaderOnTheNearerEndIsNoLeaderAndBlankTextsAreFoundAtTheirPoint) {
  put(10.0f, 20.0f, "ABC", 0.8f, 1, 10.0f, 20.4f);
  float x1, y1, x2, y2, lx1 = -7, ly1 = -7, lx2 = -7, ly2 = -7;
  int istat = 0;
  GET_TEXT_COORD(1, x1, y1, x2, y2, lx1, ly1, lx2, ly2, istat);
  EXPECT_EQ(istat, 1);
  DRAW_TEXT_STRING(1, IBLUE());
  EXPECT_TRUE(surface.polygons.empty());
  int kend = -1;
  EXPECT_EQ(IFIND_TEXT(11.0f, 21.0f, kend), 1);
  EXPECT_EQ(kend, 0);

  // Equally far from both ends: the leader starts at the far end.
  TEXT_DATA1.XYLEADER(1, 1) = 11.35f;
  TEXT_DATA1.XYLEADER(2, 1) = 30.0f;
  GET_TEXT_COORD(1, x1, y1, x2, y2, lx1, ly1, lx2, ly2, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_FLOAT_EQ(lx1, x2);

  // Blanks of height 1: a point 0.5 above the start, found within 2.5.
  TEXT_DATA1.NTEXT = 0;
  put(10.0f, 20.0f, "");
  EXPECT_EQ(IFIND_TEXT(10.0f, 22.9f, kend), 1);
  EXPECT_EQ(IFIND_TEXT(10.0f, 23.1f, kend), 0);
}

TEST_F(AnnotationTexts, HitTestPrefersTheFirstAndReportsTheNearerPart) {
  put(10.0f, 20.0f, "ABC", 0.8f, 1, 20.0f, 20.4f);  // line 10..12.7 at 20.4, leader to 20
  put(10.0f, 20.0f, "ABC", 0.8f, 0);
  struct Case {
    float x, y;
    int text, kend;
  } cases[] = {
      {11.0f, 20.4f, 1, 0},  // on both bodies: the first
      {16.0f, 20.4f, 1, 1},  // 3.3 from the body, on the leader
      {13.0f, 20.4f, 1, 1},  // 0.3 past the body's end, on the leader
      {22.4f, 20.4f, 1, 1},  // 2.4 past the arrow tip
      {22.6f, 20.4f, 0, 0},  // 2.6 past it
  };
  for (const Case& c : cases) {
    int kend = -1;
    EXPECT_EQ(IFIND_TEXT(c.x, c.y, kend), c.text) << c.x;
    EXPECT_EQ(kend, c.kend) << c.x;
  }
}

TEST_F(AnnotationTexts, EditCountsRealChangesCancelRedrawsDeleteCloses) {
  abc_with_leader();
  put(50.0f, 40.0f, "second");
  const int before = DRAWING_TOOLS.NSAVES;
  // Ok with "ABD": one change; the dialog showed the text's values.
  gui_test::answer("Text Edit", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "ABC");
    EXPECT_EQ(w.field(2), "0.8");
    EXPECT_EQ(w.field(3), "0");
    EXPECT_TRUE(w.is_checked("Leader"));
    EXPECT_EQ(w.button_text(3), "Delete");
    w.set_field(1, "ABD");
    w.press("Ok");
  });
  click('!', 11.0f, 20.4f);
  EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(1).trim(), "ABD");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 1);
  // Ok with nothing changed: none.
  gui_test::answer("Text Edit", [](gui_test::Window& w) { w.press("Ok"); });
  click('!', 11.0f, 20.4f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 1);
  // Cancel: erased in white, drawn again in blue, nothing changed.
  surface.forget_drawing();
  gui_test::answer("Text Edit", [](gui_test::Window& w) {
    w.set_field(2, "3");
    w.press("Cancel");
  });
  click('!', 11.0f, 20.4f);
  EXPECT_TRUE(has_triangle({{20.0f, 20.4f}, {19.0f, 20.5667f}, {19.0f, 20.2333f}}, IWHITE()));
  EXPECT_TRUE(has_triangle({{20.0f, 20.4f}, {19.0f, 20.5667f}, {19.0f, 20.2333f}}, IBLUE()));
  EXPECT_FLOAT_EQ(TEXT_DATA1.TEXT_SIZE(1), 0.8f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 1);
  // The leader switched off and the angle changed count too.
  gui_test::answer("Text Edit", [](gui_test::Window& w) {
    w.click("Leader");
    w.press("Ok");
  });
  click('!', 11.0f, 20.4f);
  EXPECT_EQ(TEXT_DATA1.ITEXT_TYPE(1), 0);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 2);
  // Delete: the later text moves down, one change.
  gui_test::answer("Text Edit", [](gui_test::Window& w) { w.press("Delete"); });
  click('!', 11.0f, 20.4f);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 1);
  EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(1).trim(), "second");
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 1), 50.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(2, 1), 40.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 3);
  // A right click on nothing opens nothing.
  click('!', 80.0f, 5.0f);
}

TEST_F(AnnotationTexts, CreationOffersTheLastSizeAndAlwaysAngleZero) {
  gui_test::answer("Text Creation", [](gui_test::Window& w) {
    w.set_field(2, "1.2");
    w.set_field(3, "30");
    w.press("Ok");
  });
  click(' ', 10.0f, 10.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.TEXT_SIZE(1), 1.2f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.TEXT_ANGLE(1), 30.0f);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 1);  // a blank text is created too
  gui_test::answer("Text Creation", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(2), "1.2");
    EXPECT_EQ(w.field(3), "0");
    w.press("Cancel");
  });
  click(' ', 30.0f, 10.0f);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 1);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
  // The size last shown in "Text Edit" is offered next.
  put(60.0f, 10.0f, "big", 2.5f);
  gui_test::answer("Text Edit", [](gui_test::Window& w) { w.press("Cancel"); });
  click('!', 61.0f, 11.25f);
  gui_test::answer("Text Creation", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(2), "2.5");
    w.press("Cancel");
  });
  click(' ', 30.0f, 10.0f);
}

TEST_F(AnnotationTexts, MoveTheBodyOrTheLeaderAndCopyWithTheRightButton) {
  abc_with_leader();
  TEXT_MOVE_TOGGLE();
  const int before = DRAWING_TOOLS.NSAVES;
  // The body: the start point jumps to the cursor, the leader stays.
  pick(' ', 11.0f, 20.4f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 1);
  EXPECT_EQ(TXT_MOVE.KEND, 0);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 1);
  TEXT_MOVE(' ', 40.0f, 40.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 1), 40.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(2, 1), 40.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 1), 20.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(2, 1), 20.4f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 2);
  TEXT_MOVE(' ', 40.0f, 40.0f);  // no step: nothing drawn, nothing counted
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 2);
  FIX_TEXT();
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  TEXT_MOVE('!', 45.0f, 45.0f);  // after the release nothing follows the cursor
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 1), 40.0f);
  FIX_TEXT();

  // Back, then the leader picked on it.
  TEXT_DATA1.XYTEXT(1, 1) = 10.0f;
  TEXT_DATA1.XYTEXT(2, 1) = 20.0f;
  pick(' ', 16.0f, 20.4f);
  EXPECT_EQ(TXT_MOVE.KEND, 1);
  TEXT_MOVE(' ', 25.0f, 30.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 1), 25.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(2, 1), 30.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 1), 10.0f);
  FIX_TEXT();

  // The copy: +1, +1 on both points, dragged with both.
  TEXT_DATA1.XYLEADER(1, 1) = 20.0f;
  TEXT_DATA1.XYLEADER(2, 1) = 20.4f;
  pick('!', 11.0f, 20.4f);
  ASSERT_EQ(TEXT_DATA1.NTEXT, 2);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 2);
  EXPECT_EQ(TXT_MOVE.KEND, 2);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 2), 11.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(2, 2), 21.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 2), 21.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(2, 2), 21.4f);
  EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(2).trim(), "ABC");
  EXPECT_EQ(TEXT_DATA1.ITEXT_TYPE(2), 1);
  TEXT_MOVE('!', 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 2), 30.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(2, 2), 30.0f);
  EXPECT_NEAR(TEXT_DATA1.XYLEADER(1, 2), 40.0f, 1e-5);
  EXPECT_NEAR(TEXT_DATA1.XYLEADER(2, 2), 30.4f, 1e-5);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 1), 20.0f);
  FIX_TEXT();

  // A press on nothing picks nothing and counts nothing.
  const int now = DRAWING_TOOLS.NSAVES;
  pick(' ', 80.0f, 5.0f);
  pick('!', 80.0f, 5.0f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 2);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, now);
}

TEST_F(AnnotationTexts, DragSnapsToTheStepButNeverFinerThanAHundredth) {
  put(10.0f, 20.0f, "ABC", 0.8f);
  DRAWING_TOOLS.ISNAP_MODE = 1;
  struct Case {
    float snap, x, y, ex, ey;
  } cases[] = {
      {2.0f, 40.9f, 41.1f, 40.0f, 42.0f},
      {2.0f, -3.0f, 5.0f, -4.0f, 6.0f},  // halves away from zero
      {0.0f, 12.344f, 12.346f, 12.34f, 12.35f},
  };
  for (const Case& c : cases) {
    JUNCTIONS.SNAP_SIZE(1) = c.snap;
    TEXT_DATA1.XYTEXT(1, 1) = 10.0f;
    TEXT_DATA1.XYTEXT(2, 1) = 20.0f;
    pick(' ', 11.0f, 20.4f);
    ASSERT_EQ(MOVE_JUNCTION.IWHICH, 1);
    TEXT_MOVE(' ', c.x, c.y);
    EXPECT_NEAR(TEXT_DATA1.XYTEXT(1, 1), c.ex, 1e-5) << c.x;
    EXPECT_NEAR(TEXT_DATA1.XYTEXT(2, 1), c.ey, 1e-5) << c.y;
    FIX_TEXT();
  }
}

TEST_F(AnnotationTexts, AFullTableRefusesOnlyCreatingAndCopying) {
  // Text i at (5 ((i-1) mod 20), 5 ((i-1) div 20)), far enough apart.
  for (int i = 1; i <= MAX_TEXTS; ++i)
    put(5.0f * static_cast<float>((i - 1) % 20), 5.0f * static_cast<float>((i - 1) / 20), "t");
  click(' ', 50.0f, 48.0f);
  EXPECT_TRUE(gui_test::opened_captions().empty());
  EXPECT_EQ(TEXT_DATA1.NTEXT, MAX_TEXTS);
  gui_test::answer("Text Edit", [](gui_test::Window& w) {
    w.set_field(1, "u");
    w.press("Ok");
  });
  click('!', 0.5f, 0.5f);
  EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(1).trim(), "u");
  gui_test::answer("Text Edit", [](gui_test::Window& w) { w.press("Delete"); });
  click('!', 0.5f, 0.5f);
  EXPECT_EQ(TEXT_DATA1.NTEXT, MAX_TEXTS - 1);
  put(0.0f, 0.0f, "t");
  // A copy of text 2 cannot be made: nothing is dragged, not the original.
  TEXT_MOVE_TOGGLE();
  const int before = DRAWING_TOOLS.NSAVES;
  pick('!', 5.5f, 0.5f);
  EXPECT_EQ(TEXT_DATA1.NTEXT, MAX_TEXTS);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  TEXT_MOVE('!', 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(1, 1), 5.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYTEXT(2, 1), 0.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before);
  FIX_TEXT();
}

TEST_F(AnnotationTexts, ATextWithoutLeaderGetsItsLeaderPointAtItsStart) {
  TEXT_DATA1.XYLEADER(1, 1) = 77.0f;  // left by an earlier text of the slot
  TEXT_DATA1.XYLEADER(2, 1) = 66.0f;
  create(10.0f, 20.0f, "plain", false);
  EXPECT_EQ(TEXT_DATA1.ITEXT_TYPE(1), 0);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 1), 10.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(2, 1), 20.0f);
  EXPECT_EQ(TEXT_INPUT.ITEXT_STATE, 0);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trim(), "Create | Edit text");
}

TEST_F(AnnotationTexts, APendingLeaderEndsWithAnotherToolOrANewNetwork) {
  create(10.0f, 20.0f, "ABC", true);
  ASSERT_EQ(TEXT_INPUT.ITEXT_STATE, 1);
  JUNCTION_CRE_MODE();
  TEXT_TOGGLE();
  EXPECT_EQ(TEXT_INPUT.ITEXT_STATE, 0);
  gui_test::answer("Text Creation", [](gui_test::Window& w) { w.press("Cancel"); });
  click(' ', 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(TEXT_DATA1.XYLEADER(1, 1), 10.0f);

  create(10.0f, 30.0f, "DEF", true);
  ASSERT_EQ(TEXT_INPUT.ITEXT_STATE, 1);
  gui_test::answer("Open new file", [](gui_test::Window& w) { w.press("No"); });  // the texts are unsaved
  NEW_SYSTEM();
  EXPECT_EQ(TEXT_DATA1.NTEXT, 0);
  TEXT_TOGGLE();
  gui_test::answer("Text Creation", [](gui_test::Window& w) { w.press("Cancel"); });
  click(' ', 30.0f, 30.0f);
}

TEST_F(AnnotationTexts, TheIsometricViewEditsMovesAndCopiesNothing) {
  abc_with_leader();
  const int before = DRAWING_TOOLS.NSAVES;
  DRAWING_TOOLS.IDRAW_MODE = 2;
  click('!', 11.0f, 20.4f);  // no "Text Edit" (it would be noted as unanswered)
  TEXT_MOVE_TOGGLE();
  pick(' ', 11.0f, 20.4f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  pick('!', 11.0f, 20.4f);
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, 0);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 1);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before);
  EXPECT_TRUE(gui_test::opened_captions().size() == 1u);  // the creation's only
}
