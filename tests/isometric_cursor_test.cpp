// The joint pick in the isometric view, the point under the isometric cursor
// and the status-line read-out, on graph window 1 (400 x 300 pixels for
// 100 x 75 mm; the visible width is 100 drawing units until a test sets up a
// 3-D scene, so the pick tolerance is 1.5).
#include "tests/drawing_test_support.h"

using namespace drawing_test;

namespace {

void unplace_all() {
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) JUNCTIONS.JUNC(i).xyz(1) = UNPLACED_3D;
  for (int j = 1; j <= MAX_ELEMENTS; ++j) ELEMENTS.XYZ_ELEM(1, j) = UNPLACED_3D;
}

struct Pick {
  float rx, ry;
  int iwhich = 0, njoint = 0, nnext = 0;
  float tnear = -7, rx1 = -7, ry1 = -7, x = -7, y = -7, z = -7, xn = -7, yn = -7, zn = -7;
};

Pick pick(float rx, float ry) {
  Pick p{rx, ry};
  FIND_FITTING_JOINT_ISO_EDITOR(p.rx, p.ry, p.iwhich, p.njoint, p.nnext, p.tnear, p.rx1, p.ry1, p.x, p.y, p.z, p.xn,
                                p.yn, p.zn);
  return p;
}

class IsometricCursor : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    DRAWING_TOOLS.IDRAW_MODE = 2;
    DRAWING_TOOLS.ISNAP_MODE = 0;
    CONSTRUCT_PLANE = CONSTRUCT_PLANE_BLOCK();
    OLD_CURSOR = OLD_CURSOR_BLOCK();
    RESET_3D();
  }
  void TearDown() override {
    DRAWING_TOOLS.IDRAW_MODE = 0;
    DRAWING_TOOLS.ISNAP_MODE = 0;
    RESET_3D();
    DrawingTest::TearDown();
  }
  // Branch 1 of three elements ending at 20 %, 40 % and 100 % of its plan
  // line (0, 60) - (50, 60); in 3-D its joints are (0, 10), (10, 10),
  // (20, 10) and the end junction (20, -20), all at height 0.
  static void three_element_branch() {
    add_junction(1, 0, 60);
    add_junction(2, 50, 60);
    add_branch(1, 2, {3, 3, 3});
    ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 1)) = 0.2f;
    ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 2)) = 0.4f;
    ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 3)) = 1.0f;
    place(1, 0, 10, 0);
    place(2, 20, -20, 0);
    place_joint(1, 1, 10, 10, 0);
    place_joint(1, 2, 20, 10, 0);
    place_joint(1, 3, 20, -20, 0);
  }
  // The drawing point where world point P shows.
  static void projected(float x, float y, float z, float& rx, float& ry) {
    float d;
    TRANSFORM(x, y, z, rx, ry, d);
  }
  // The default scene from the eye (1, 1, 1) with its inverse kept.
  static void scene() {
    SCENE();
    SET_TRANSFORMATIONS();
  }
  static float visible_width() {
    float x1, y1, x2, y2;
    SCREEN_EXTENT(x1, y1, x2, y2);
    return x2 - x1;
  }
  struct Read {
    float xw = -7, yw = -7, zw = -7;
    int stat = -7;
  };
  static Read cursor(float rx, float ry, int no_use = 0) {
    Read r;
    CURSOR_COORDS(rx, ry, r.xw, r.yw, r.zw, r.stat, no_use);
    return r;
  }
  static std::string shown_x() { return CURSOR_POSITION.CURSOR_X.trim(); }
  static std::string shown_y() { return CURSOR_POSITION.CURSOR_Y.trim(); }
  static std::string shown_z() { return CURSOR_POSITION.CURSOR_Z.trim(); }
  static std::string plane() { return CURSOR_POSITION.ID_PLANE_STR.trim(); }
};

}  // namespace

TEST_F(IsometricCursor, PickFindsTheSegmentOnThePictureAndGivesThePlanPoint) {
  three_element_branch();
  ASSERT_FLOAT_EQ(visible_width(), 100.0f);
  struct Case {
    float rx, ry;
    float tnear;
    int njoint, nnext;
    float x, y;    // the joint found
    float xn, yn;  // the 3-D point of the hit
  } cases[] = {
      // 70 % along the segment between 20 % and 40 %: the far joint.
      {17.0f, 10.5f, 0.34f, 3, 2, 20, 10, 17, 10},
      // 30 % along it: the near joint.
      {13.0f, 9.5f, 0.26f, 2, 3, 10, 10, 13, 10},
      // Beyond its end (T = 1.1), as near as the next segment's start: the
      // earlier segment wins, clamped to 99 % of it.
      {21.0f, 10.2f, 0.398f, 3, 2, 20, 10, 21, 10},
      // On the last segment, a third of the way down.
      {20.5f, 0.0f, 0.4f + 0.6f / 3.0f, 3, 4, 20, 10, 20, 0},
  };
  for (const Case& c : cases) {
    const Pick p = pick(c.rx, c.ry);
    EXPECT_EQ(p.iwhich, 1) << c.rx;
    EXPECT_NEAR(p.tnear, c.tnear, 1e-5) << c.rx;
    EXPECT_EQ(p.njoint, c.njoint) << c.rx;
    EXPECT_EQ(p.nnext, c.nnext) << c.rx;
    EXPECT_FLOAT_EQ(p.x, c.x) << c.rx;
    EXPECT_FLOAT_EQ(p.y, c.y) << c.rx;
    EXPECT_FLOAT_EQ(p.z, 0.0f) << c.rx;
    EXPECT_NEAR(p.xn, c.xn, 1e-4) << c.rx;
    EXPECT_NEAR(p.yn, c.yn, 1e-4) << c.rx;
    // The plan point of the hit, handed back in RX, RY as well.
    EXPECT_NEAR(p.rx1, 50.0f * c.tnear, 1e-4) << c.rx;
    EXPECT_NEAR(p.ry1, 60.0f, 1e-5) << c.rx;
    EXPECT_FLOAT_EQ(p.rx, p.rx1) << c.rx;
    EXPECT_FLOAT_EQ(p.ry, p.ry1) << c.rx;
  }
  // Over the plan line, far from the picture: nothing; RX, RY stay.
  const Pick none = pick(25.0f, 60.0f);
  EXPECT_EQ(none.iwhich, 0);
  EXPECT_EQ(none.njoint, 0);
  EXPECT_EQ(none.nnext, 1);
  EXPECT_FLOAT_EQ(none.rx, 25.0f);
  EXPECT_FLOAT_EQ(none.ry, 60.0f);
}

TEST_F(IsometricCursor, PickToleranceTiesHiddenBranchesAndTheUnclampedOneElementBranch) {
  // Branch 1 with one element, (60, 30) - (64, 30) in 3-D.
  add_junction(3, 0, 0);
  add_junction(4, 40, 0);
  add_branch(3, 4, {3});
  ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 1)) = 1.0f;
  place(1, 60, 30, 0);
  place(2, 64, 30, 0);
  place_joint(1, 1, 64, 30, 0);
  // T = 1.3 beyond the end, 1.2 away: not clamped.
  Pick p = pick(65.2f, 30.0f);
  EXPECT_EQ(p.iwhich, 1);
  EXPECT_NEAR(p.tnear, 1.3f, 1e-5);
  EXPECT_EQ(p.njoint, 2);
  EXPECT_NEAR(p.rx, 52.0f, 1e-4);  // 1.3 of the plan line, beyond its end
  EXPECT_NEAR(p.ry, 0.0f, 1e-5);
  // Exactly at the tolerance: no hit; just inside: a hit.
  EXPECT_EQ(pick(62.0f, 31.5f).iwhich, 0);
  EXPECT_EQ(pick(62.0f, 31.49f).iwhich, 1);
  // Branch 2 over the same 3-D segment: the earlier branch wins the tie.
  add_junction(5, 0, 20);
  add_junction(6, 40, 20);
  add_branch(5, 6, {});
  place(3, 60, 30, 0);
  place(4, 64, 30, 0);
  EXPECT_EQ(pick(62.0f, 30.5f).iwhich, 1);
  // Hidden, branch 1 is passed over; the branch without elements has one
  // segment and its T as is.
  BRANCHES.ISTART(1) = -3;
  p = pick(62.0f, 30.5f);
  EXPECT_EQ(p.iwhich, 2);
  EXPECT_NEAR(p.tnear, 0.5f, 1e-6);
  EXPECT_EQ(p.njoint, 2);
  EXPECT_NEAR(p.ry, 20.0f, 1e-5);
}

TEST_F(IsometricCursor, PlanPickLeavesTheCursorAndTheHitPoint) {
  three_element_branch();
  for (int mode : {0, 1}) {
    DRAWING_TOOLS.IDRAW_MODE = mode;
    const Pick p = pick(17.0f, 60.5f);
    EXPECT_EQ(p.iwhich, 1) << mode;
    EXPECT_FLOAT_EQ(p.rx, 17.0f) << mode;
    EXPECT_FLOAT_EQ(p.ry, 60.5f) << mode;
    EXPECT_FLOAT_EQ(p.xn, -7.0f) << mode;
    EXPECT_FLOAT_EQ(p.yn, -7.0f) << mode;
    EXPECT_FLOAT_EQ(p.zn, -7.0f) << mode;
  }
}

TEST_F(IsometricCursor, UnplacedPositionsAreFilledFromThePlan) {
  // Junctions of no branch too; joints spread by the proportions.
  add_junction(1, 10, 20);
  add_junction(2, 30, 20);
  add_junction(3, 50, 50);
  add_branch(1, 2, {3, 3});
  ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 1)) = 0.25f;
  ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 2)) = 1.0f;
  unplace_all();
  CONVERT_TO_ISO(1);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).xyz(1), 50.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).xyz(2), 50.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(3).xyz(3), 0.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, IGET_JPOS(1, 1)), 15.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, IGET_JPOS(1, 2)), 30.0f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);
}

TEST_F(IsometricCursor, NearJunctionFindsTheJunctionOrJointOfThePick) {
  three_element_branch();
  float x = -7, y = -7, z = -7;
  int stat = -7;
  FIND_NEAR_JUNCTION_ISO(0.5f, 10.2f, x, y, z, stat);  // the start junction
  EXPECT_EQ(stat, 0);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 10.0f);
  FIND_NEAR_JUNCTION_ISO(17.0f, 10.5f, x, y, z, stat);  // the end of element 2
  EXPECT_EQ(stat, 0);
  EXPECT_FLOAT_EQ(x, 20.0f);
  EXPECT_FLOAT_EQ(y, 10.0f);
  place_joint(1, 3, 99, 99, 99);  // the end junction, not the last joint
  FIND_NEAR_JUNCTION_ISO(20.2f, -19.0f, x, y, z, stat);
  EXPECT_EQ(stat, 0);
  EXPECT_FLOAT_EQ(y, -20.0f);
  stat = -7;
  FIND_NEAR_JUNCTION_ISO(50.0f, 50.0f, x, y, z, stat);
  EXPECT_EQ(stat, 1);
  // An end id without a junction finds nothing there.
  BRANCHES.IEND(1) = 77;
  JUNCTIONS.JUNC(2).id = 78;
  FIND_NEAR_JUNCTION_ISO(0.5f, 10.2f, x, y, z, stat);
  EXPECT_EQ(stat, 1);
}

TEST_F(IsometricCursor, ReadOutOnTheConstructionPlaneAtItsHeightSnappedAndLocked) {
  scene();
  float rx, ry;
  Read r;
  // The XY plane at its height h (a x + b y + c z + d = 0 with d = -h): the
  // ray through the picture of (30, 20, h) meets it there.
  const struct {
    float h;
    const char* z;
  } heights[] = {{0.0f, "Z=0.000"}, {2.5f, "Z=2.500"}};
  for (const auto& c : heights) {
    CONSTRUCT_PLANE.CPL(4, 1) = -c.h;
    projected(30, 20, c.h, rx, ry);
    r = cursor(rx, ry);
    EXPECT_EQ(r.stat, 0);
    EXPECT_NEAR(r.xw, 30.0f, 1e-3);
    EXPECT_NEAR(r.yw, 20.0f, 1e-3);
    EXPECT_NEAR(r.zw, c.h, 1e-3);
    EXPECT_EQ(shown_x(), "X=30.000");
    EXPECT_EQ(shown_y(), "Y=20.000");
    EXPECT_EQ(shown_z(), c.z);
    EXPECT_EQ(plane(), "CPL=XY");
    EXPECT_NEAR(OLD_CURSOR.RXP_OLD, 30.0f, 1e-3);
  }
  // The picture of (30, 20, 2.5) read on the plane at z = 0: the eye (1, 1, 1)
  // of the turned frame (x, z, -y) looks along the world's (1, -1, 1), so 2.5
  // lower is 2.5 less in x and 2.5 more in y.
  CONSTRUCT_PLANE.CPL(4, 1) = 0.0f;
  r = cursor(rx, ry);
  EXPECT_NEAR(r.xw, 27.5f, 1e-3);
  EXPECT_NEAR(r.yw, 22.5f, 1e-3);
  EXPECT_NEAR(r.zw, 0.0f, 1e-3);
  // Snapped to the isometric step, all three coordinates.
  DRAWING_TOOLS.ISNAP_MODE = 1;
  JUNCTIONS.SNAP_SIZE(2) = 5.0f;
  JUNCTIONS.SNAP_SIZE(1) = 0.0f;
  projected(31.2f, 18.9f, 0, rx, ry);
  r = cursor(rx, ry);
  EXPECT_FLOAT_EQ(r.xw, 30.0f);
  EXPECT_FLOAT_EQ(r.yw, 20.0f);
  EXPECT_FLOAT_EQ(r.zw, 0.0f);
  EXPECT_EQ(shown_x(), "X=30.000");
  // Near a branch: the nearer joint of the nearest segment, not snapped.
  add_junction(1, 0, 0);
  add_junction(2, 50, 0);
  add_branch(1, 2, {3, 3});
  ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 1)) = 0.5f;
  ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 2)) = 1.0f;
  place(1, 10, 10, 5);
  place(2, 50, 10, 5);
  place_joint(1, 1, 33.3f, 10, 5);
  place_joint(1, 2, 50, 10, 5);
  float ax, ay, bx, by;
  projected(33.3f, 10, 5, ax, ay);
  projected(50, 10, 5, bx, by);
  const float off = 0.01f * visible_width();  // within 1.5 %
  const float len = std::hypot(bx - ax, by - ay);
  const float qx = ax + 0.3f * (bx - ax) - off * (by - ay) / len, qy = ay + 0.3f * (by - ay) + off * (bx - ax) / len;
  r = cursor(qx, qy);
  EXPECT_FLOAT_EQ(r.xw, 33.3f);
  EXPECT_FLOAT_EQ(r.yw, 10.0f);
  EXPECT_FLOAT_EQ(r.zw, 5.0f);
  EXPECT_EQ(shown_x(), "X=33.300");
  EXPECT_EQ(shown_z(), "Z=5.000");
  EXPECT_EQ(plane(), "Coord.");
  // Without the lock: on the plane again.
  r = cursor(qx, qy, 1);
  EXPECT_EQ(plane(), "CPL=XY");
  EXPECT_FLOAT_EQ(r.zw, 0.0f);
  // RX, RY are inputs only; the plan view leaves XW, YW, ZW alone.
  DRAWING_TOOLS.IDRAW_MODE = 0;
  r = cursor(qx, qy);
  EXPECT_FLOAT_EQ(r.xw, -7.0f);
  EXPECT_TRUE(CURSOR_POSITION.CURSOR_Z.blank());
}

TEST_F(IsometricCursor, PlaneSeenEdgeOnGoesToTheNextAndAMatrixWithoutInverseStops) {
  // "Front": the eye on the x axis sees the XY plane edge-on.
  SET_EYE(1.0f, 0.0f, 0.0f);
  SET_EYE_ROTATION(0.0f);
  SCENE1();
  SET_TRANSFORMATIONS();
  float rx, ry;
  projected(0, 20, 7, rx, ry);
  Read r = cursor(rx, ry);
  EXPECT_EQ(plane(), "CPL=YZ");
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 2);
  EXPECT_NEAR(r.xw, 0.0f, 1e-3);
  EXPECT_NEAR(r.yw, 20.0f, 1e-3);
  EXPECT_NEAR(r.zw, 7.0f, 1e-3);
  cursor(rx + 1.0f, ry);
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 2);
  // A zero inverse (a damaged file): every plane tried once, the fields and
  // the plane stay, the point is unset.
  const std::string x = shown_x(), y = shown_y(), z = shown_z();
  for (int k = 0; k < 16; ++k) VIEWS.REVERSE_3D.data()[k] = 0.0f;
  r = cursor(rx, ry);
  EXPECT_EQ(r.stat, 1);
  EXPECT_FLOAT_EQ(r.xw, UNPLACED_3D);
  EXPECT_EQ(shown_x(), x);
  EXPECT_EQ(shown_y(), y);
  EXPECT_EQ(shown_z(), z);
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 2);
  // The other views blank the read-out.
  DRAWING_TOOLS.IDRAW_MODE = 3;
  cursor(rx, ry);
  EXPECT_TRUE(CURSOR_POSITION.CURSOR_X.blank());
  EXPECT_TRUE(CURSOR_POSITION.CURSOR_Z.blank());
}
