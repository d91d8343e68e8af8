// The element row view in graph window 2 of the element dialog (560 x 100
// pixels, 100 mm wide: 5.6 pixels a millimetre; slots 9 mm wide from 5 %),
// on a recording surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "network_builder.h"

namespace {

constexpr float PX = 5.6f;  // pixels per millimetre

class RowView : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    NEW_SYSTEM1();
    open_graph_window(2, 560, 100, 100.0f, 100.0f * 100.0f / 560.0f, 1);
    DRAWING_TOOLS.IDRAW_MODE = 1;
  }
  // Branch 1 (junction 1 to 1234) of N elements of KIND, element CURRENT
  // current; branch 2 after it with one pipe.
  void row(int n, int current, int kind = KIND_PIPE) {
    BRANCHES.NBRANCH = 0;
    add_branch(1, 1234, {});
    BRANCHES.NELEM(1) = n;
    for (int i = 1; i <= n; ++i) {
      ELEMENTS.ITYPE_EL(i) = kind;
      ELEMENTS.EL_DATA(9, i) = 1.0f;
    }
    add_branch(1234, 1, {KIND_PIPE});
    BRANCHES.ID_CURRENT = 1;
    ELEMENTS.ID_ELEM = current;
    surface.forget_drawing();
    DRAW();
  }
  // Lines and filled shapes of COLOUR lying within X1..X2 mm.
  int lines_within(float x1_mm, float x2_mm, int colour) const {
    int n = 0;
    for (const RecordedLine& l : surface.lines)
      if (l.colour == colour && std::min(l.x1, l.x2) >= x1_mm * PX - 0.5f && std::max(l.x1, l.x2) <= x2_mm * PX + 0.5f)
        ++n;
    for (const RecordedPolygon& p : surface.polygons)
      if (p.colour == colour && *std::min_element(p.x.begin(), p.x.end()) >= x1_mm * PX - 0.5f &&
          *std::max_element(p.x.begin(), p.x.end()) <= x2_mm * PX + 0.5f)
        ++n;
    return n;
  }
};

}  // namespace

TEST_F(RowView, FiveElementsBothEndsInView) {
  row(5, 3);
  EXPECT_EQ(IDENTIFY_ELEMENT.IEL_START, 1);
  EXPECT_FLOAT_EQ(IDENTIFY_ELEMENT.XLEFT, 5.0f);
  EXPECT_FLOAT_EQ(IDENTIFY_ELEMENT.XSTEP, 9.0f);
  // The squares of both junctions: red lines just around x 5 and x 50.
  EXPECT_GT(lines_within(4.0f, 6.0f, IRED()), 3);
  EXPECT_GT(lines_within(49.0f, 51.0f, IRED()), 3);
  // The current element (third slot, 23 .. 32 mm) in magenta.
  EXPECT_GT(lines_within(23.0f, 32.0f, IMAGENTA()), 0);
  EXPECT_EQ(lines_within(33.0f, 100.0f, IMAGENTA()), 0);
}

TEST_F(RowView, ScrolledRowWritesTheJunctionsAtTheEdges) {
  row(25, 20);
  EXPECT_EQ(IDENTIFY_ELEMENT.IEL_START, 13);
  EXPECT_FLOAT_EQ(IDENTIFY_ELEMENT.XLEFT, -103.0f);
  // No square at either end; the numbers (1 and 1234, whole) are written
  // from x 2 and x 96 in red.
  EXPECT_EQ(lines_within(0.0f, 1.9f, IRED()), 0);
  EXPECT_GT(lines_within(2.0f, 5.0f, IRED()), 0);
  EXPECT_GT(lines_within(96.0f, 100.0f, IRED()), 3);

  row(25, 24);
  EXPECT_EQ(IDENTIFY_ELEMENT.IEL_START, 16);
  EXPECT_FLOAT_EQ(IDENTIFY_ELEMENT.XLEFT, -130.0f);
  EXPECT_GT(lines_within(94.0f, 96.0f, IRED()), 3);  // the end square at 95
}

TEST_F(RowView, ThePointerSitsAtTheCurrentSlotsStart) {
  row(5, 3);
  // x = 5 + 2 x 9 = 23; head corners at 23 -+ 0.45, YPOS - 9/7.
  const float x = 23.0f, ypos = 0.5f * 100.0f / 5.6f;
  const int px = static_cast<int>(x * PX + 0.5f);
  const int head_y = static_cast<int>(COORD.JYPIX - (ypos - 9.0f / 7.0f) * PX + 0.5f);
  bool left = false, right = false;
  for (const RecordedLine& l : surface.lines) {
    if (l.colour != IMAGENTA()) continue;
    for (auto [x1, y1] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
      if (std::abs(y1 - head_y) <= 1 && std::abs(x1 - (px - 3)) <= 1) left = true;   // 0.45 mm = 2.5 px
      if (std::abs(y1 - head_y) <= 1 && std::abs(x1 - (px + 3)) <= 1) right = true;
    }
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

TEST_F(RowView, ClosedIsolatingValvesAreRed) {
  for (int kind : {5, 6, 7}) {
    row(3, 1, kind);
    ELEMENTS.EL_DATA(9, 2) = 0.0f;
    surface.forget_drawing();
    DRAW();
    // The symbol of slot 2 lies in 14 + 2.25 .. 14 + 6.75 mm.
    EXPECT_GT(lines_within(16.0f, 21.0f, IRED()), 0) << kind;
    EXPECT_EQ(lines_within(16.0f, 21.0f, IBLUE()), 0) << kind;
    ELEMENTS.EL_DATA(9, 2) = 1.0f;
    surface.forget_drawing();
    DRAW();
    EXPECT_GT(lines_within(16.0f, 21.0f, IBLUE()), 0) << kind;
  }
}

TEST_F(RowView, KindZeroBecomesAPipe) {
  row(2, 1, 0);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(1), KIND_PIPE);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(2), KIND_PIPE);
}

TEST_F(RowView, AnEmptyBranchTouchesNoSlot) {
  row(0, 1);
  // Branch 2's pipe in slot 1 was given kind 0 beforehand.
  ELEMENTS.ITYPE_EL(1) = 0;
  ELEMENTS.ID_ELEM = 1;
  surface.forget_drawing();
  DRAW();
  EXPECT_EQ(ELEMENTS.ITYPE_EL(1), 0);
  EXPECT_FLOAT_EQ(IDENTIFY_ELEMENT.XLEFT, 5.0f);
  // One slot: the end square at 14.
  EXPECT_GT(lines_within(13.0f, 15.0f, IRED()), 3);
  EXPECT_EQ(lines_within(0.0f, 100.0f, IBLUE()), 4);  // the border only
}
