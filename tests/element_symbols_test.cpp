// Element symbols and the named colours, drawn on graph window 1 (4 pixels a
// drawing unit) and checked at pixels worked out from the symbols' frames.
#include "tests/drawing_test_support.h"

using namespace drawing_test;

using ElementSymbols = DrawingTest;

TEST_F(ElementSymbols, ColoursAreTheGuiValues) {
  struct Case {
    int (*fn)();
    int r, g, b;
  } cases[] = {
      {IRED, 255, 0, 0},     {IGREEN, 0, 255, 0},     {IBLUE, 0, 0, 255},      {IWHITE, 255, 255, 255},
      {IYELLOW, 255, 255, 0}, {ICYAN, 0, 255, 255}, {IMAGENTA, 255, 0, 255}, {IBLACK, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(), gui::RGB(c.r, c.g, c.b)) << c.r << " " << c.g << " " << c.b;
}

TEST_F(ElementSymbols, AFrameRunsAlongTheBranchDirection) {
  // A gate valve of length 8 from (40, 30): E = 2, its bar at local x = 4
  // from y -2 to 2. Along +x the bar stands at (44, 28..32); turned by 90
  // degrees the body runs up and the bar lies across at (38..42, 34).
  auto along = picture_of([] { DRAW_GATE(40, 30, 0, 0, 8); });
  EXPECT_EQ(along.at(col(44), row(31)), BLUE_PX);
  EXPECT_EQ(along.at(col(44), row(29)), BLUE_PX);
  EXPECT_EQ(along.at(col(44.5f), row(31)), WHITE_PX);
  auto up = picture_of([] { DRAW_GATE(40, 30, 0, 90, 8); });
  EXPECT_EQ(up.at(col(39), row(34)), BLUE_PX);
  EXPECT_EQ(up.at(col(41), row(34)), BLUE_PX);
  EXPECT_EQ(up.at(col(44), row(31)), WHITE_PX);
}

TEST_F(ElementSymbols, BallValveCircleIsWhole) {
  // Length 8 from (40, 30): circle of radius E = 2 about (44, 30); its top,
  // bottom and left-hand points lie on no line of the bow-tie.
  auto im = picture_of([] { DRAW_BALL(40, 30, 0, 0, 8); });
  EXPECT_EQ(im.at(col(44), row(32)), BLUE_PX);
  EXPECT_EQ(im.at(col(44), row(28)), BLUE_PX);
  EXPECT_EQ(im.at(col(42), row(30)), BLUE_PX);
  EXPECT_EQ(im.at(col(44), row(31)), WHITE_PX);  // inside the circle, off the diagonals
}

TEST_F(ElementSymbols, CheckValveFillsTheHalfOfItsFlowDirection) {
  // Length 8 from (40, 30), E = 2, M = 4: downstream triangle (44,30),
  // (48,28), (48,32) holds (46.5, 30.5); upstream (44,30), (40,28), (40,32)
  // holds (41.5, 30.5).
  const int red = IRED();
  auto forward = picture_of([&] { DRAW_CHECK(40, 30, 0, 0, 8, red, 0); });
  EXPECT_EQ(forward.at(col(46.5f), row(30.5f)), RED_PX);
  EXPECT_EQ(forward.at(col(41.5f), row(30.5f)), WHITE_PX);
  auto reverse = picture_of([&] { DRAW_CHECK(40, 30, 0, 0, 8, red, 1); });
  EXPECT_EQ(reverse.at(col(41.5f), row(30.5f)), RED_PX);
  EXPECT_EQ(reverse.at(col(46.5f), row(30.5f)), WHITE_PX);
}

TEST_F(ElementSymbols, GeneralBoxArrowFollowsTheFlowFlag) {
  // Length 9 from (40, 30): N = 1. IFLOW 0: tip (48.75, 30), base x = 48 with
  // half-width 0.5, so (48.3, 30.2) is inside; IFLOW 1: tip (40.25, 30),
  // base x = 41, (40.7, 30.2) inside; -1 neither.
  const int red = IRED();
  struct Case {
    int flow;
    int outlet, inlet;
  } cases[] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 1}};
  for (const Case& c : cases) {
    auto im = picture_of([&] { DRAW_GEN(40, 30, 0, 0, 9, "GENR", red, c.flow); });
    EXPECT_EQ(im.at(col(48.3f), row(30.2f)) == RED_PX, c.outlet == 1) << c.flow;
    EXPECT_EQ(im.at(col(40.7f), row(30.2f)) == RED_PX, c.inlet == 1) << c.flow;
  }
}

TEST_F(ElementSymbols, GeneralBoxTextStaysReadableRightToLeft) {
  // Drawn from (60, 30) towards -x (180 degrees) the box spans x 51..60 and
  // its text is centred on (55.5, 30) at angle 0: the box ends (59, 30) and
  // (52, 30) are 7 mm apart, characters 7 / 4.5 / 1.5 wide.
  auto im = picture_of([] { DRAW_GEN(60, 30, 0, 180, 9, "HexC", IBLUE(), -1); });
  const float w = 7.0f / 4.5f / 1.5f;
  auto text = picture_of([&] { PLOT_TEXT_CC("HexC", 55.5f, 30, w, 1.5f * w, 0); });
  EXPECT_TRUE(same_in(im, text, 52.5f, 28.5f, 58.5f, 31.5f));
  EXPECT_GT(count(text, BLUE_PX, 52.5f, 28.5f, 58.5f, 31.5f), 20);
  EXPECT_EQ(im.at(col(51.5f), row(30)), BLUE_PX);  // outlet line on the left
}

TEST_F(ElementSymbols, PumpsPointTheirTriangleDownstream) {
  // Centrifugal pump of length 12 from (40, 30): E = 3, M = 6; the triangle
  // with tip (49, 30) and base x = 43.75 (half-width 0.75) holds (48.5, 30.1);
  // reversed (tip (43, 30), base x = 48.25) it holds (43.5, 30.1) instead.
  const int red = IRED();
  auto fwd = picture_of([&] { DRAW_CENTRI(40, 30, 0, 0, 12, red, 0); });
  EXPECT_EQ(fwd.at(col(48.5f), row(30.1f)), RED_PX);
  EXPECT_EQ(fwd.at(col(43.5f), row(30.1f)), WHITE_PX);
  auto rev = picture_of([&] { DRAW_CENTRI(40, 30, 0, 0, 12, red, 1); });
  EXPECT_EQ(rev.at(col(43.5f), row(30.1f)), RED_PX);
  EXPECT_EQ(rev.at(col(48.5f), row(30.1f)), WHITE_PX);
  // The casing: radius 4 about (46, 30), whole.
  EXPECT_EQ(fwd.at(col(46), row(34)), BLUE_PX);
  EXPECT_EQ(fwd.at(col(46), row(26)), BLUE_PX);
  EXPECT_EQ(fwd.at(col(50), row(30.5f)), BLUE_PX);
}
