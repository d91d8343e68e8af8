// The isometric view on graph window 1 (800 x 400 pixels for 100 x 50 mm):
// its redraw, edits by mouse on the projected picture, the view toggle with
// its saved transformations and the observer dialog.
#include <array>
#include <filesystem>
#include <string>

#include "model/network_file.h"
#include "tests/plan_mouse_test_support.h"

using namespace plan_mouse;

namespace {

std::array<float, 16> matrix_2d() {
  std::array<float, 16> m;
  TRSAVE(m.data());
  return m;
}

std::array<float, 16> matrix_3d() {
  std::array<float, 16> m;
  TRSAVE_3D(m.data());
  return m;
}

class IsometricView : public PlanMouseTest {
 protected:
  void SetUp() override {
    PlanMouseTest::SetUp();
    CONSTRUCT_PLANE = CONSTRUCT_PLANE_BLOCK();
    EYE_POSITION = EYE_POSITION_BLOCK();
    SET_EYE_ROTATION(0.0f);
    RESET_3D();
  }
  void TearDown() override {
    SET_EYE_ROTATION(0.0f);
    RESET_3D();
    PlanMouseTest::TearDown();
  }
  static void tool(int DRAWING_TOOLS_BLOCK::*mode) {
    CLEAR_MODES();
    DRAWING_TOOLS.*mode = 1;
  }
  // The pixel where world point P shows.
  static void pixel_of(float x, float y, float z, int& c, int& r) {
    float ux, uy, d, xp, yp;
    TRANSFORM(x, y, z, ux, uy, d);
    GIVE_PAPER(ux, uy, xp, yp);
    c = static_cast<int>(std::lround(PX * xp));
    r = 50 * PX - 1 - static_cast<int>(std::lround(PX * yp));
  }
  static void click_at(float x, float y, float z) {
    int c, r;
    pixel_of(x, y, z, c, r);
    gui_test::mouse(1, M::LEFT_DOWN, c, r);
    gui_test::mouse(1, M::LEFT_UP, c, r);
  }
  // Pixels not white outside the boxes given (in pixels) and the border.
  static int coloured_outside(const gui_test::Image& im, std::initializer_list<std::array<int, 4>> boxes) {
    int n = 0;
    for (int c = 1; c < im.width - 1; ++c)
      for (int r = 1; r < im.height - 1; ++r) {
        if (im.at(c, r) == WHITE_PX) continue;
        bool inside = false;
        for (const auto& b : boxes) inside = inside || (b[0] <= c && c <= b[2] && b[1] <= r && r <= b[3]);
        n += !inside;
      }
    return n;
  }
  // Branch 1 of two elements from (10, 10, 0) to (40, 10, 0), its joint at
  // (25, 10, 0); its plan line is elsewhere, (10, 30) - (40, 30).
  static void two_element_branch() {
    add_junction(1, 10, 30);
    add_junction(2, 40, 30);
    add_branch(1, 2, {3, 3});
    ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 1)) = 0.5f;
    ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 2)) = 1.0f;
    place(1, 10, 10, 0);
    place(2, 40, 10, 0);
    place_joint(1, 1, 25, 10, 0);
    place_joint(1, 2, 40, 10, 0);
  }
};

}  // namespace

TEST_F(IsometricView, RedrawShowsLinesDotsAndSquaresOnly) {
  two_element_branch();
  DRAWING_TOOLS.IDRAW_MODE = 2;
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  DRAWING_TOOLS.IBRANCH_NUM = 1;
  DRAWING_TOOLS.IJUNC_NUM = 1;
  gui::set_device_pixel(400, 100, gui::RGB(0, 255, 0));  // a picture left behind
  DRAW();
  gui_test::Image im = image();
  EXPECT_EQ(im.at(400, 100), WHITE_PX);
  EXPECT_EQ(im.at(0, 200), BLUE_PX);  // the border
  EXPECT_EQ(im.at(799, 200), BLUE_PX);
  for (float x : {14.0f, 20.0f, 30.0f, 36.0f}) EXPECT_EQ(at(im, x, 10), BLUE_PX) << x;
  EXPECT_GT(count(im, BLUE_PX, 24.5f, 9.5f, 25.5f, 10.5f), 3);  // the dot at the joint
  EXPECT_GT(count(im, RED_PX, 9, 9, 11, 11), 8);
  EXPECT_GT(count(im, RED_PX, 39, 9, 41, 11), 8);
  EXPECT_EQ(count(im, RED_PX, 12, 9, 38, 11), 0);
  // Nothing but the line with its dots and squares: no labels, symbols, arrows.
  EXPECT_EQ(coloured_outside(im, {{col(9) - 1, row(11) - 1, col(41) + 1, row(9) + 1}}), 0);
  // Hidden and deactivated, the branch is drawn just the same.
  BRANCHES.ISTART(1) = -1;
  BRANCHES.IDEACTIVATE(1) = 1;
  DRAW();
  const gui_test::Image hidden = image();
  EXPECT_EQ(hidden.pixels, im.pixels);
}

TEST_F(IsometricView, UnplacedJunctionsAreDrawnAtTheirPlanPositionOnTheFloor) {
  add_junction(1, 60, 20);  // no branch
  add_junction(2, 10, 40);
  add_junction(3, 30, 40);
  add_branch(2, 3, {});
  for (int i = 1; i <= 3; ++i) JUNCTIONS.JUNC(i).xyz(1) = UNPLACED_3D;
  DRAWING_TOOLS.IDRAW_MODE = 2;
  SET_EYE(1.0f, 1.0f, 1.0f);
  SCENE1();
  DRAW();
  const gui_test::Image im = image();
  for (auto [x, y] : {std::pair{60.0f, 20.0f}, {10.0f, 40.0f}, {30.0f, 40.0f}}) {
    int c, r;
    pixel_of(x, y, 0, c, r);
    int red = 0;
    for (int dc = -3; dc <= 3; ++dc)
      for (int dr = -3; dr <= 3; ++dr) red += im.at(c + dc, r + dr) == RED_PX;
    EXPECT_GT(red, 8) << x;
  }
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).xyz(1), 10.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).xyz(3), 0.0f);
}

TEST_F(IsometricView, SavedInTheViewItOpensInItWithTheSamePicture) {
  two_element_branch();
  add_junction(3, 45, 40);
  add_branch(2, 3, {3});
  place(3, 45, 20, 8);
  place_joint(2, 1, 45, 20, 8);
  JUNCTIONS.JUNC_REF = 4;  // the next id, as the editor keeps it
  ASSERT_EQ(ISCENE(), 1);
  std::filesystem::create_directories(VELMOR_TEST_TMP);
  FILE_TO_OPEN.STORE_FILE = VELMOR_TEST_TMP "/iso_view.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);  // (leaves every mode: marker size 0.75)
  DRAW();
  const gui_test::Image before = image();
  ASSERT_GT(count(before, RED_PX, 0, 0, 100, 50), 0);
  NEW_SYSTEM1();
  DRAWING_TOOLS.IDRAW_MODE = 0;
  RESET_3D();
  CANCEL();
  DRAW();
  FILE_TO_OPEN.STORE_FILE = VELMOR_TEST_TMP "/iso_view.vlm";
  ASSERT_EQ(READ_NETWORK(), 0);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 2);
  EXPECT_EQ(image().pixels, before.pixels);
}

TEST_F(IsometricView, BranchCreateByClicksPutsJunctionsAtTheCursorsPoints) {
  ISCENE();
  tool(&DRAWING_TOOLS_BLOCK::IBRAN_CRE);
  click_at(20, 10, 0);
  click_at(60, 30, 0);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 2);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  // The pixel grid is an eighth of a millimetre on paper.
  const float step = 0.2f;
  EXPECT_NEAR(JUNCTIONS.JUNC(1).xyz(1), 20.0f, step);
  EXPECT_NEAR(JUNCTIONS.JUNC(1).xyz(2), 10.0f, step);
  EXPECT_NEAR(JUNCTIONS.JUNC(1).xyz(3), 0.0f, 1e-3);
  EXPECT_NEAR(JUNCTIONS.JUNC(2).xyz(1), 60.0f, step);
  EXPECT_NEAR(JUNCTIONS.JUNC(2).xyz(2), 30.0f, step);
  EXPECT_NEAR(JUNCTIONS.JUNC(2).xyz(3), 0.0f, 1e-3);
  EXPECT_EQ(CURSOR_POSITION.CURSOR_Z.trim(), "Z=0.000");
  // The branch is drawn.
  const gui_test::Image im = image();
  int c, r;
  pixel_of(40, 20, 0, c, r);
  int blue = 0;
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr) blue += im.at(c + dc, r + dr) == BLUE_PX;
  EXPECT_GT(blue, 0);
  // A click near the middle of a branch's two elements: the new junction
  // takes that joint's place.
  CLEAR_MODES();
  NEW_SYSTEM1();
  DRAWING_TOOLS.IDRAW_MODE = 2;
  two_element_branch();
  place_joint(1, 1, 25, 10, 6);
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::IBRAN_CRE);
  click_at(25.2f, 10, 6);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 3);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).xyz(1), 25.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).xyz(2), 10.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).xyz(3), 6.0f);
}

TEST_F(IsometricView, ToolsActOnTheBranchDrawnNotOnThePlanLineUnderTheCursor) {
  // Branch 1's plan line runs along y = 20 but its picture is at y = 45;
  // branch 2 is drawn along y = 20.
  add_junction(1, 0, 20);
  add_junction(2, 100, 20);
  add_branch(1, 2, {});
  place(1, 0, 45, 0);
  place(2, 10, 45, 0);
  add_junction(3, 0, 5);
  add_junction(4, 10, 5);
  add_branch(3, 4, {});
  place(3, 30, 20, 0);
  place(4, 70, 20, 0);
  DRAWING_TOOLS.IDRAW_MODE = 2;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::IBRAN_HID);
  click_at(50, 20, 0);
  EXPECT_GT(BRANCHES.ISTART(1), 0);
  EXPECT_LT(BRANCHES.ISTART(2), 0);
  BRANCHES.ISTART(2) = 3;
  tool(&DRAWING_TOOLS_BLOCK::IBRAN_DEL);
  click_at(50, 20, 0);
  ASSERT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(BRANCHES.IEND(1), 2);
  // Junction > Delete of a junction no branch uses leaves no red there.
  DRAWING_TOOLS.IJUNC_INVIS = 1;
  DRAW();
  ASSERT_GT(count(image(), RED_PX, 69, 19, 71, 21), 0);
  tool(&DRAWING_TOOLS_BLOCK::IJUNC_DEL);
  click_at(70, 20, 0);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 3);
  EXPECT_EQ(count(image(), RED_PX, 68, 18, 72, 22), 0);
}

TEST_F(IsometricView, ToggleKeepsEachViewsTransformationAndTheInverse) {
  add_junction(1, 10, 10);
  add_junction(2, 90, 40);
  add_branch(1, 2, {});
  SCALE2(0.5f, 0.5f);  // the plan view zoomed
  const auto plan = matrix_2d();
  ASSERT_EQ(ISCENE(), 1);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 2);
  EXPECT_EQ(VIEWS.ISETUP_3D, 1);
  // The default scene, the same as a fresh one from the eye (1, 1, 1).
  const auto iso3d = matrix_3d();
  const auto iso2d = matrix_2d();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(VIEWS.ARRAY_3D.data()[k], iso3d[k]) << k;
  RESET_3D();
  SCENE();
  const auto fresh = matrix_3d();
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(iso3d[k], fresh[k], 1e-6) << k;
  TRREST_3D(iso3d.data());
  TRREST(iso2d.data());
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      double s = 0;
      for (int k = 1; k <= 4; ++k) s += VIEWS.ARRAY_3D(i, k) * VIEWS.REVERSE_3D(k, j);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-5) << i << j;
    }
  // A zoom in the isometric view survives a round trip; the plan view comes
  // back exactly.
  SCALE2(2.0f, 2.0f);
  const auto zoomed = matrix_2d();
  ISCENE();
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0);
  EXPECT_EQ(matrix_2d(), plan);
  ISCENE();
  EXPECT_EQ(matrix_2d(), zoomed);
  EXPECT_EQ(matrix_3d(), iso3d);
  // From an element row view it goes to the plan view.
  for (int mode : {1, 3}) {
    DRAWING_TOOLS.IDRAW_MODE = mode;
    ISCENE();
    EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 0) << mode;
    EXPECT_EQ(matrix_2d(), plan) << mode;
  }
  // A matrix without an inverse leaves the last inverse.
  const std::array<float, 16> zero{};
  const float kept = VIEWS.REVERSE_3D(1, 1);
  TRREST_3D(zero.data());
  SET_TRANSFORMATIONS();
  EXPECT_EQ(VIEWS.ARRAY_3D(1, 1), 0.0f);
  EXPECT_EQ(VIEWS.REVERSE_3D(1, 1), kept);
}

TEST_F(IsometricView, ObserverDialogSettingsOkAndCancel) {
  add_junction(1, 10, 10);
  add_junction(2, 90, 40);
  add_junction(3, 50, 45);
  add_branch(1, 2, {});
  add_branch(2, 3, {});
  place(3, 50, 45, 30);
  ISCENE();
  gui_test::answer("View Observer position", [](gui_test::Window& w) { w.press("1,1,-1"); });
  EXPECT_EQ(IVIEW(), 2);
  EXPECT_EQ(EYE_POSITION.EYEZ, -1.0);
  const auto after_setting = matrix_3d();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(VIEWS.ARRAY_3D.data()[k], after_setting[k]);
  // The eye (1, 1, 1): the same matrix as the default scene.
  RESET_3D();
  SCENE();
  const auto fresh = matrix_3d();
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(after_setting[k], fresh[k], 1e-6) << k;
  TRREST_3D(after_setting.data());
  // Every junction inside the visible area.
  float x1, y1, x2, y2;
  SCREEN_EXTENT(x1, y1, x2, y2);
  for (int i = 1; i <= 3; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    float ux, uy, d;
    TRANSFORM(v.xyz(1), v.xyz(2), v.xyz(3), ux, uy, d);
    EXPECT_TRUE(x1 < ux && ux < x2 && y1 < uy && uy < y2) << i;
  }
  // Shown again: 1, 1, -1 and rotation 0; OK unchanged keeps the view.
  gui_test::answer("View Observer position", [](gui_test::Window& w) {
    EXPECT_EQ(std::stod(w.field(1)), 1.0);
    EXPECT_EQ(std::stod(w.field(2)), 1.0);
    EXPECT_EQ(std::stod(w.field(3)), -1.0);
    EXPECT_EQ(std::stod(w.field(4)), 0.0);
    w.press("OK");
  });
  IVIEW();
  const auto ok_unchanged = matrix_3d();
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(ok_unchanged[k], after_setting[k], 1e-6) << k;
  // Rotation 30 and OK.
  gui_test::answer("View Observer position", [](gui_test::Window& w) {
    w.set_field(4, "30");
    w.press("OK");
  });
  IVIEW();
  EXPECT_FLOAT_EQ(EYE_ROT.EYE_ANG, 30.0f);
  const auto turned = matrix_3d();
  EXPECT_NE(turned, after_setting);
  // Cancel changes nothing, whatever was typed.
  const auto reverse = VIEWS.REVERSE_3D;
  const auto plan2d = matrix_2d();
  gui_test::answer("View Observer position", [](gui_test::Window& w) {
    w.set_field(1, "5");
    w.set_field(4, "60");
    w.press("Cancel");
  });
  EXPECT_EQ(IVIEW(), 2);
  EXPECT_EQ(matrix_3d(), turned);
  EXPECT_EQ(matrix_2d(), plan2d);
  EXPECT_FLOAT_EQ(EYE_ROT.EYE_ANG, 30.0f);
  EXPECT_EQ(EYE_POSITION.EYEX, 1.0);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(VIEWS.REVERSE_3D.data()[k], reverse.data()[k]);
  // "Front" sees the XY plane edge-on: the cursor goes to the YZ plane.
  gui_test::answer("View Observer position", [](gui_test::Window& w) { w.press("Front"); });
  IVIEW();
  EXPECT_EQ(EYE_POSITION.EYEX, 1.0);
  EXPECT_EQ(EYE_POSITION.EYEZ, 0.0);
  EXPECT_FLOAT_EQ(EYE_ROT.EYE_ANG, 0.0f);
  float xw, yw, zw;
  int stat;
  CURSOR_COORDS(1.0f, 1.0f, xw, yw, zw, stat, 1);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.trim(), "CPL=YZ");
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 2);
}

TEST_F(IsometricView, MergeJoinsThePairClickedInThePicture) {
  // Junction 2 at (25, 10, 0) in space, where three branches meet: 1 from
  // (10, 10, 0), 2 to (40, 10, 0), 3 to (25, 25, 0). Their plan lines lie
  // elsewhere and the other way round, so that a plan comparison picks
  // another pair.
  add_junction(1, 60, 40);
  add_junction(2, 50, 20);
  add_junction(3, 60, 5);
  add_junction(4, 35, 20);
  place(1, 10, 10, 0);
  place(2, 25, 10, 0);
  place(3, 40, 10, 0);
  place(4, 25, 25, 0);
  add_branch(1, 2, {3});
  add_branch(2, 3, {3});
  add_branch(2, 4, {3});
  place_joint(1, 1, 25, 10, 0);
  place_joint(2, 1, 40, 10, 0);
  place_joint(3, 1, 25, 25, 0);
  DRAWING_TOOLS.IDRAW_MODE = 2;
  tool(&DRAWING_TOOLS_BLOCK::IBRAN_MER);
  click_at(25.0f, 9.7f, 0.0f);  // beside the junction, between branches 1 and 2
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(BRANCHES.ISTART(1), 1);
  EXPECT_EQ(BRANCHES.IEND(1), 3);
  EXPECT_EQ(BRANCHES.NELEM(1), 2);
  EXPECT_EQ(element_name(1, 1), "b1e1");
  EXPECT_EQ(element_name(1, 2), "b2e1");
  EXPECT_EQ(BRANCHES.ISTART(2), 2);  // the third is untouched
  EXPECT_EQ(BRANCHES.IEND(2), 4);
  EXPECT_EQ(element_name(2, 1), "b3e1");
  DRAWING_TOOLS.IDRAW_MODE = 0;
}

TEST_F(IsometricView, LinksAndControllersAreNotCreatedOutsideThePlanView) {
  add_junction(1, 10, 10);
  add_junction(2, 40, 10);
  add_junction(3, 10, 40);
  add_junction(4, 40, 40);
  add_branch(1, 2, {6});
  add_branch(3, 4, {6});
  DRAWING_TOOLS.IDRAW_MODE = 2;
  for (int DRAWING_TOOLS_BLOCK::*mode : {&DRAWING_TOOLS_BLOCK::ILINK_VLV, &DRAWING_TOOLS_BLOCK::ICONT}) {
    tool(mode);
    const float picks[2][2] = {{25, 10}, {25, 40}};
    for (const auto& p : picks) {
      char ch = ' ';
      float x = p[0], y = p[1];
      if (mode == &DRAWING_TOOLS_BLOCK::ICONT)
        CONTROLLER_CREATE(ch, x, y);
      else
        ELEMENT_LINK(ch, x, y);
    }
    EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  }
  EXPECT_EQ(LINKS.NLINK_DEF, 0);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, 0);
  DRAWING_TOOLS.IDRAW_MODE = 0;
}
