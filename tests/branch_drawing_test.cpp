// One branch drawn on graph window 1 (4 pixels a drawing unit, 100 units
// across, so labels are 100 / 240 mm wide and 0.625 mm high and a paper
// millimetre is a drawing unit): colours, arrow, symbol placement, labels,
// end fittings, erasing and the isometric view.
#include "tests/drawing_test_support.h"

using namespace drawing_test;

namespace {

constexpr float W1 = 100.0f / 240.0f, H1 = 1.5f * W1;  // label characters

class BranchDrawing : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    fresh();
  }
  // An empty network with the labels of this window's size.
  static void fresh() {
    NEW_SYSTEM1();
    quiet();
    TEXT_SIZING.XWID1 = W1;
    TEXT_SIZING.YHGT1 = H1;
  }
  // Junctions 1 (20, 30) and 2 (80, 30).
  static void two_junctions() {
    add_junction(1, 20, 30);
    add_junction(2, 80, 30);
  }
  static gui_test::Image drawn(int b, int colour = -1) {
    const int c = colour < 0 ? IBLUE() : colour;
    return picture_of([&] { DRAW_BRANCH(b, c, colour < 0 ? IRED() : colour, IYELLOW()); });
  }
  // True when branch B is drawn as it is without labels with TEXT written
  // centred on (x, y) at ANGLE.
  static bool labelled(int b, std::string_view text, float x, float y, float angle) {
    const auto with = drawn(b);
    DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
    const DRAWING_TOOLS_BLOCK saved = T;
    T.IBRANCH_DIAM = T.IBRANCH_HEAD = T.IBRANCH_FLOW = T.IBRANCH_VELS = T.IBRANCH_NUM = T.IBRANCH_SYSTEM =
        T.IBRANCH_NAM = 0;
    const auto expected = picture_of([&] {
      DRAW_BRANCH(b, IBLUE(), IRED(), IYELLOW());
      RESET_3D();
      PLOT_TEXT_CC(text, x, y, W1, H1, angle);
    });
    T = saved;
    return with.pixels == expected.pixels && count(with, BLUE_PX, x - 3, y - 1, x + 3, y + 1) > 10;
  }
};

}  // namespace

TEST_F(BranchDrawing, BestAngleKeepsTextsReadable) {
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {120, 120}, {121, -59}, {180, 0}, {-60, -60}, {-61, 119}, {-180, 0}, {90, 90}};
  for (const Case& c : cases) {
    float out = 0;
    BEST_ANGLE(c.in, out);
    EXPECT_FLOAT_EQ(out, c.out) << c.in;
  }
}

TEST_F(BranchDrawing, ColourByState) {
  // An element-less branch is a bare line; sampled at (30, 30), away from the
  // arrow at the middle and the end dot.
  struct Case {
    int start, deactivated, ghosts;
    std::uint32_t colour;
  } cases[] = {
      {1, 0, 0, BLUE_PX}, {1, 1, 0, RED_PX}, {-1, 0, 0, WHITE_PX}, {-1, 0, 1, YELLOW_PX}, {-1, 1, 1, YELLOW_PX},
  };
  for (const Case& c : cases) {
    fresh();
    two_junctions();
    add_branch(c.start, 2, {});
    BRANCHES.IDEACTIVATE(1) = c.deactivated;
    DRAWING_TOOLS.GHOST_BRANCH = c.ghosts;
    auto im = drawn(1);
    EXPECT_EQ(im.at(col(30), row(30)), c.colour) << c.start << " " << c.deactivated << " " << c.ghosts;
  }
}

TEST_F(BranchDrawing, ArrowAtTheMiddleOnlyWhenAsked) {
  // Tip at (50, 30), base 1 unit behind, 2/3 wide: (49.3, 29.8) is inside
  // (fills are a pixel row lower than lines; sampled below the axis).
  two_junctions();
  add_branch(1, 2, {KIND_PIPE});
  auto plain = drawn(1);
  EXPECT_EQ(plain.at(col(49.3f), row(29.8f)), WHITE_PX);
  DRAWING_TOOLS.IDRAW_DIRECT = 1;
  auto direct = drawn(1);
  EXPECT_EQ(direct.at(col(49.3f), row(29.8f)), RED_PX);
  EXPECT_EQ(direct.at(col(50.4f), row(29.8f)), WHITE_PX);  // beyond the tip
}

TEST_F(BranchDrawing, SymbolsSizedByTheirRun) {
  // 60 units with joints at 0.1, 0.9 and 1: a gate valve of run 6 gets a
  // symbol of 1.5 centred on x 23 (22.25 .. 23.75) with lines of 2.25 on each
  // side; a pipe of run 48; a gate valve of run 6 at the end. The first
  // gate's bar stands at x 23, its body ends at E = 0.375 above the axis.
  two_junctions();
  add_branch(1, 2, {6, KIND_PIPE, 6});
  ELEMENTS.EL_PROPORTION(1) = 0.1f;
  ELEMENTS.EL_PROPORTION(2) = 0.9f;
  ELEMENTS.EL_PROPORTION(3) = 1.0f;
  auto im = drawn(1);
  auto gate = picture_of([] { DRAW_GATE(22.25f, 30, 0, 0, 1.5f); });
  EXPECT_TRUE(same_in(im, gate, 22.0f, 30.2f, 24.0f, 31.0f));
  EXPECT_EQ(im.at(col(21.0f), row(30)), BLUE_PX);  // connecting line
  EXPECT_EQ(im.at(col(25.0f), row(30)), BLUE_PX);
  EXPECT_EQ(im.at(col(21.0f), row(30.35f)), WHITE_PX);
  // A run of 0.4 still gets a symbol 1.0 long: a gate from x 50 to 51.
  fresh();
  two_junctions();
  add_branch(1, 2, {KIND_PIPE, 6, KIND_PIPE});
  ELEMENTS.EL_PROPORTION(1) = 0.5f;
  ELEMENTS.EL_PROPORTION(2) = 0.4f / 60.0f + 0.5f;
  ELEMENTS.EL_PROPORTION(3) = 1.0f;
  auto small = drawn(1);
  auto gate1 = picture_of([] { DRAW_GATE(50, 30, 0, 0, 1.0f); });
  EXPECT_TRUE(same_in(small, gate1, 50.3f, 30.1f, 50.9f, 30.6f));
}

TEST_F(BranchDrawing, ClosedValveRedAndHighlightedElementInItsColour) {
  two_junctions();
  add_branch(1, 2, {5, 5});  // ball valves centred at x 35 and 65
  ELEMENTS.EL_DATA(9, 1) = 0.0f;
  auto im = drawn(1);
  EXPECT_GT(count(im, RED_PX, 34, 29.5f, 36, 30.5f), 5);
  EXPECT_EQ(count(im, RED_PX, 64, 29.5f, 66, 30.5f), 0);
  EXPECT_GT(count(im, BLUE_PX, 64, 29.5f, 66, 30.5f), 5);
  HIGHLIGHT_ELEMENT.IELM_HIGH = 2;
  HIGHLIGHT_ELEMENT.IHCOLOUR = IGREEN();
  auto hi = drawn(1);
  EXPECT_GT(count(hi, GREEN_PX, 64, 29.5f, 66, 30.5f), 5);
  EXPECT_EQ(count(hi, BLUE_PX, 64, 29.5f, 66, 30.5f), 0);
  EXPECT_EQ(count(hi, GREEN_PX, 21, 29, 40, 31), 0);
}

TEST_F(BranchDrawing, DiameterLabelBesideTheMiddleReadable) {
  // Several elements: 1.2 x 1.35 label heights from the middle on the right
  // of the direction: below (50, 30 - 1.0125) from left to right, above
  // (50, 31.0125) from right to left, both at angle 0.
  two_junctions();
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  const float off = 1.2f * 1.35f * H1;
  add_branch(1, 2, {KIND_PIPE, KIND_PIPE}, 100.0f);
  EXPECT_TRUE(labelled(1, "100.00", 50, 30 - off, 0));
  BRANCHES.ISTART(1) = 2;
  BRANCHES.IEND(1) = 1;
  EXPECT_TRUE(labelled(1, "100.00", 50, 30 + off, 0));
  // One pipe only: 1.2 label heights.
  fresh();
  two_junctions();
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  add_branch(1, 2, {KIND_PIPE}, 80.0f);
  EXPECT_TRUE(labelled(1, "80.00", 50, 30 - 1.2f * H1, 0));
}

TEST_F(BranchDrawing, NumberStaysHorizontalOnASlopingBranch) {
  // From (20, 20) to (60, 60): 45 degrees; one pipe, so the label point is
  // 1.2 H1 from the middle (40, 40) along (1, -1) / sqrt 2.
  add_junction(1, 20, 20);
  add_junction(2, 60, 60);
  add_branch(1, 2, {KIND_PIPE}, 150.0f);
  const float d = 1.2f * H1 / std::sqrt(2.0f);
  DRAWING_TOOLS.IBRANCH_NUM = 1;
  EXPECT_TRUE(labelled(1, "1", 40 + d, 40 - d, 0));
  DRAWING_TOOLS.IBRANCH_NUM = 0;
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  EXPECT_TRUE(labelled(1, "150.00", 40 + d, 40 - d, 45));
}

TEST_F(BranchDrawing, FlowLabelInTheChosenUnit) {
  // 2.5 kg/s of density 1000 in a 100 mm branch: 9.00 m3/h, 0.0025 m3/s
  // (0.00 in two decimals), 150.00 litres/min, 2.50 kg/s, and a velocity of
  // 0.0025 / (pi / 4 x 0.01) = 0.318 m/s.
  two_junctions();
  add_branch(1, 2, {KIND_PIPE}, 100.0f);
  ELEMENTS.ELEM_DENS(1) = 1000.0f;
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  PFDA4.NBRANCH_REQUIRED = 1;
  PFDA4.IREQUIRED_BRANCH(1) = 1;
  PFDA7.Q0(1) = 2.5f;
  struct Case {
    int flow, vels, m3s, lmin, kgs;
    const char* text;
  } cases[] = {
      {1, 0, 0, 0, 0, "9.00"}, {1, 0, 1, 0, 0, "0.00"}, {1, 0, 0, 1, 0, "150.00"},
      {1, 0, 0, 0, 1, "2.50"}, {0, 1, 0, 0, 0, "0.32"},
  };
  for (const Case& c : cases) {
    DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
    T.IBRANCH_FLOW = c.flow;
    T.IBRANCH_VELS = c.vels;
    T.IM3_PER_SEC = c.m3s;
    T.ILITRE_PER_MIN = c.lmin;
    T.IKG_PER_SEC = c.kgs;
    EXPECT_TRUE(labelled(1, c.text, 50, 30 - 1.2f * H1, 0)) << c.text;
  }
  // No density given: 1000 kg/m3, as the report takes it, not Infinity.
  ELEMENTS.ELEM_DENS(1) = 0.0f;
  DRAWING_TOOLS.IBRANCH_VELS = DRAWING_TOOLS.IM3_PER_SEC = DRAWING_TOOLS.ILITRE_PER_MIN = 0;
  DRAWING_TOOLS.IKG_PER_SEC = 0;
  DRAWING_TOOLS.IBRANCH_FLOW = 1;
  EXPECT_TRUE(labelled(1, "9.00", 50, 30 - 1.2f * H1, 0));
  // Not analysed: no label.
  PFDA4.IREQUIRED_BRANCH(1) = 7;
  EXPECT_EQ(count(drawn(1), BLUE_PX, 47, 28.3f, 53, 29.6f), 0);
}

TEST_F(BranchDrawing, TeeColourTellsWhetherThreeBranchesMeet) {
  // Branch 1 from junction 1 (20, 30) with a tee at its start; the tee of
  // size 3 lies across x 19.8 .. 20.2, y 29.4 .. 30.6. Sampled at (20, 29.6).
  two_junctions();
  add_junction(3, 20, 60);
  add_junction(4, 0, 30);
  add_branch(1, 2, {KIND_PIPE});
  BRANCHES.ITEE_START(1) = 1;
  add_branch(3, 1, {KIND_PIPE});
  EXPECT_EQ(drawn(1).at(col(20), row(29.6f)), RED_PX);  // two branches meet
  add_branch(1, 4, {KIND_PIPE});
  EXPECT_EQ(drawn(1).at(col(20), row(29.6f)), BLUE_PX);  // three
}

TEST_F(BranchDrawing, ErasingLeavesNothing) {
  // A closed valve, an arrow, labels and an unsupported reducer: all drawn in
  // white again, the region is white.
  two_junctions();
  add_branch(1, 2, {5, KIND_PIPE, 8});
  ELEMENTS.EL_DATA(9, 1) = 0.0f;
  ELEMENTS.EL_DATA(9, 3) = 0.0f;
  ELEMENTS.IEL_DATA(1, 3) = 512;  // a globe valve with check function
  BRANCHES.IENLARGE(1) = 1000 * 30 + 30;
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Main";
  DRAWING_TOOLS.IDRAW_DIRECT = 1;
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  DRAWING_TOOLS.IBRANCH_NUM = 1;
  DRAWING_TOOLS.IBRANCH_NAM = 1;
  auto im = drawn(1);
  EXPECT_GT(count(im, RED_PX, 0, 0, 100, 75), 20);
  DRAW_BRANCH(1, IWHITE(), IWHITE(), IYELLOW());
  im = image();
  EXPECT_EQ(count(im, WHITE_PX, 0, 0, 100, 75), im.width * im.height);
}

TEST_F(BranchDrawing, IsometricViewDrawsHiddenBranchesThroughTheirJoints) {
  // Never placed in 3-D: the junctions get (x, y, 0) and the joint 0.5 of
  // the way; with the 3-D transform the identity the polyline lies on the plan.
  two_junctions();
  add_branch(-1, 2, {KIND_PIPE, 6});
  JUNCTIONS.JUNC(1).xyz(1) = UNPLACED_3D;
  JUNCTIONS.JUNC(2).xyz(1) = UNPLACED_3D;
  ELEMENTS.XYZ_ELEM(1, 1) = UNPLACED_3D;
  ELEMENTS.XYZ_ELEM(1, 2) = UNPLACED_3D;
  ELEMENTS.EL_PROPORTION(1) = 0.5f;
  ELEMENTS.EL_PROPORTION(2) = 1.0f;
  DRAWING_TOOLS.IDRAW_MODE = 2;
  auto im = drawn(1);
  EXPECT_EQ(im.at(col(30), row(30)), BLUE_PX);
  EXPECT_EQ(im.at(col(70), row(30)), BLUE_PX);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).xyz(1), 20.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, 1), 50.0f);
  EXPECT_EQ(count(im, BLUE_PX, 50, 31, 51, 32), 0);  // no gate symbol
}
