// Links on graph window 1 (4 pixels a drawing unit, 100 units across): a
// ball valve in branch 1 from (20, 40) to (40, 40) and a gate valve in
// branch 2 from (60, 40) to (80, 40), both carrying link number 5, whose box
// is at (50, 40). Leaders run from the valves' middles (30, 40) and (70, 40)
// to the box; its half-size is 0.007 x 100 = 0.7.
#include "tests/drawing_test_support.h"

using namespace drawing_test;

namespace {

class LinkDrawing : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    add_junction(1, 20, 40);
    add_junction(2, 40, 40);
    add_junction(3, 60, 40);
    add_junction(4, 80, 40);
    add_branch(1, 2, {5});
    add_branch(3, 4, {6});
    ELEMENTS.IEL_DATA(4, 1) = 5;
    ELEMENTS.IEL_DATA(4, 2) = 5;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 5;
    LINKS.XY_LINK(1, 1) = 50;
    LINKS.XY_LINK(2, 1) = 40;
  }
  static gui_test::Image link_of_branch(int b, int mode = 0) {
    return picture_of([&] { DRAW_LINK(b, IMAGENTA(), IRED(), mode); });
  }
  static bool all_white(const gui_test::Image& im) {
    return count(im, WHITE_PX, 0, 0, 100, 75) == im.width * im.height;
  }
};

}  // namespace

TEST_F(LinkDrawing, LeadersMeetInAFilledBox) {
  const auto im = link_of_branch(1);
  EXPECT_EQ(im.at(col(40), row(40)), MAGENTA_PX);
  EXPECT_EQ(im.at(col(60), row(40)), MAGENTA_PX);
  EXPECT_EQ(im.at(col(30.5f), row(40)), MAGENTA_PX);
  EXPECT_EQ(im.at(col(29.5f), row(40)), WHITE_PX);        // the leader starts at the middle
  EXPECT_EQ(im.at(col(50), row(40.7f)), RED_PX);          // the box's top edge
  EXPECT_EQ(im.at(col(49.55f), row(40)), WHITE_PX);       // the leader hidden inside it
  EXPECT_EQ(link_of_branch(2).pixels, im.pixels);          // the same from the other branch
  // Dragged (mode 1): not filled, so the leader shows through.
  EXPECT_EQ(link_of_branch(1, 1).at(col(49.55f), row(40)), MAGENTA_PX);
}

// The box is 0.007 of the view wide whatever the zoom: a finer window shows
// the letters apart (20 pixels a millimetre, the box 28 pixels across).
class LinkLetters : public LinkDrawing {
 protected:
  void SetUp() override {
    g_px = 20;
    LinkDrawing::SetUp();
  }
};

TEST_F(LinkLetters, LetterByKind) {
  struct Case {
    int type, invert;
    const char* letter;
  } cases[] = {{0, 0, "G"}, {0, 1, "I"}, {1, 0, "P"}, {1, 1, "C"}, {2, 0, "K"}};
  for (const Case& c : cases) {
    LINKS.LINK_TYPE(1) = c.type;
    LINKS.LINK_INVERT(1) = c.invert;
    const auto im = link_of_branch(1);
    const auto letter = picture_of([&] { PLOT_TEXT_CC(c.letter, 50, 40, 0.8f * 0.7f, 0.7f, 0); }, IRED());
    EXPECT_TRUE(same_in(im, letter, 49.45f, 39.45f, 50.55f, 40.55f)) << c.letter;
    EXPECT_GT(count(letter, RED_PX, 49.45f, 39.45f, 50.55f, 40.55f), 10) << c.letter;
    for (const Case& other : cases) {
      if (other.letter == c.letter) continue;
      const auto wrong = picture_of([&] { PLOT_TEXT_CC(other.letter, 50, 40, 0.8f * 0.7f, 0.7f, 0); }, IRED());
      EXPECT_FALSE(same_in(im, wrong, 49.45f, 39.45f, 50.55f, 40.55f)) << c.letter << " " << other.letter;
    }
  }
}

TEST_F(LinkDrawing, NothingWithoutAPartnerOrALinkRecord) {
  ELEMENTS.IEL_DATA(4, 2) = 0;  // the partner was deleted
  EXPECT_TRUE(all_white(link_of_branch(1)));
  ELEMENTS.IEL_DATA(4, 2) = 5;
  LINKS.LINK_REF(1) = 6;  // the number is carried but has no link
  EXPECT_TRUE(all_white(link_of_branch(1)));
}

TEST_F(LinkDrawing, ByReferenceAndByBranch) {
  const auto by_branch = link_of_branch(1);
  EXPECT_EQ(picture_of([] { DRAW_LINK1(5, IMAGENTA(), IRED(), 0); }).pixels, by_branch.pixels);
  EXPECT_EQ(picture_of([] { DRAW_LINK_IN_BRANCH(2, IMAGENTA(), IRED()); }).pixels, by_branch.pixels);
  EXPECT_TRUE(all_white(picture_of([] { DRAW_LINK1(9, IMAGENTA(), IRED(), 0); })));
}
