// Branch-end fitting marks, drawn on graph window 1 zoomed to 16 pixels a
// drawing unit (point (x, y) is pixel 16x, 299 - 16y), checked at pixels
// worked out from the shapes.
#include "tests/drawing_test_support.h"

using namespace drawing_test;

namespace {

class FittingSymbols : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SCALE2(4.0f, 4.0f);
  }
  static std::uint32_t at(const gui_test::Image& im, float x, float y) {
    return im.at(static_cast<int>(std::lround(16 * x)), 299 - static_cast<int>(std::lround(16 * y)));
  }
};

}  // namespace

TEST_F(FittingSymbols, TeeAtTheStartLiesAcrossTheJunction) {
  // Size 3 at (10, 10) along +x: e = 0.1875, F = 0.6; the bar spans x
  // 9.8125..10.1875 and y 9.4..10.6, the stem (half-width e) reaches 10.375.
  const int red = IRED();
  auto im = picture_of([&] { DRAW_TEE1(10, 10, 0, 0, 3, red); });
  EXPECT_EQ(at(im, 10.0f, 10.55f), RED_PX);
  EXPECT_EQ(at(im, 10.0f, 9.45f), RED_PX);
  EXPECT_EQ(at(im, 10.3f, 10.1f), RED_PX);
  EXPECT_EQ(at(im, 10.3f, 10.35f), WHITE_PX);  // beside the stem
  EXPECT_EQ(at(im, 10.47f, 10.0f), WHITE_PX);  // beyond the stem
  EXPECT_EQ(at(im, 9.72f, 10.0f), WHITE_PX);   // before the bar
  EXPECT_EQ(at(im, 10.0f, 10.7f), WHITE_PX);   // above the bar
}

TEST_F(FittingSymbols, TeeAtTheEndIsTheMirror) {
  const int red = IRED();
  auto im = picture_of([&] { DRAW_TEE2A(10, 10, 0, 0, 3, red); });
  EXPECT_EQ(at(im, 10.0f, 10.55f), RED_PX);
  EXPECT_EQ(at(im, 9.7f, 10.1f), RED_PX);
  EXPECT_EQ(at(im, 10.3f, 10.1f), WHITE_PX);
}

TEST_F(FittingSymbols, TapersPointIntoTheirOwnBranch) {
  // Size 4 at (10, 10): the taper is S/4 = 0.5 wide at the junction, 0.25 at
  // S/5 = 0.8 from it. A branch starting there (DRAW_RED1, along +x) has it
  // on its side; one ending there (DRAW_RED2A, also drawn along +x) on the
  // other; DRAW_RED2 of the row view sits at the slot's far end.
  const int red = IRED();
  struct Case {
    void (*fn)(float, float, float, float, float, int);
    float inside_x, outside_x;
  } cases[] = {{DRAW_RED1, 10.5f, 9.5f}, {DRAW_RED2A, 9.5f, 10.5f}, {DRAW_RED2, 13.5f, 12.9f}};
  for (const Case& c : cases) {
    auto im = picture_of([&] { c.fn(10, 10, 0, 0, 4, red); });
    EXPECT_EQ(at(im, c.inside_x, 10.1f), RED_PX) << c.inside_x;
    EXPECT_EQ(at(im, c.outside_x, 10.1f), WHITE_PX) << c.inside_x;
  }
}
