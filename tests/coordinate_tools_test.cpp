// Construction planes and the coordinate tools, clicked through the mouse
// dispatch of the network window: the plane indicator and offset, the
// junction-position dialog, the coordinate move with its marks, the branch
// coordinate, the geometry update of lengths and head changes, the reset of
// the 3-D positions and straightening a branch in 3-D.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "tests/network_builder.h"
#include "tests/plan_mouse_test_support.h"

namespace {

using plan_mouse::count;

// std::stof skips leading blanks, so a padded field still reads, and throws on text without a
// number, so an empty field fails the test instead of reading as 0.
float number(const std::string& s) { return std::stof(s); }

// Coordinate of the point where element k of the branch ends; axis 1, 2, 3 is x, y, z. The last
// element's joint therefore stands at the end junction, yet it is stored separately from the
// junction's own xyz.
float joint(int branch, int k, int axis) { return ELEMENTS.XYZ_ELEM(axis, IGET_JPOS(branch, k)); }

class CoordinateTools : public PlanMouseTest {
 protected:
  // The blocks are globals that outlive a test, so each test starts from default-built ones;
  // otherwise a plane, direction or move offset chosen earlier would show up in the dialogs
  // checked here.
  void SetUp() override {
    PlanMouseTest::SetUp();
    CONSTRUCT_PLANE = CONSTRUCT_PLANE_BLOCK();
    DIRECTION = DIRECTION_BLOCK();
    COORDINATE_VALUE = COORDINATE_VALUE_BLOCK();
    MOVES = MOVES_BLOCK();
  }
  void TearDown() override {
    CONSTRUCT_PLANE = CONSTRUCT_PLANE_BLOCK();
    DIRECTION = DIRECTION_BLOCK();
    MOVES = MOVES_BLOCK();
    PlanMouseTest::TearDown();
  }
  // Branch 7 -> 8 from (10, 20) to (30, 20) with the given elements.
  static int branch_7_8(std::initializer_list<int> kinds = {}) {
    // 7 and 8 are junction numbers, not slots: the tests reach them as JUNC(1) and JUNC(2), in the
    // order they are added. The differing values catch code that mixes up a number and a slot.
    add_junction(7, 10, 20);
    add_junction(8, 30, 20);
    JUNCTIONS.JUNC_REF = 9;
    return add_branch(7, 8, kinds);
  }
};

}  // namespace

// ---- Planes ----

TEST_F(CoordinateTools, PlaneCommandsAndTheIndicator) {
  DRAWING_TOOLS.IDRAW_MODE = 2;
  EXPECT_EQ(CPL_CHANGE_ZX(), 2);
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 3);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.trim(), "CPL=ZX");
  EXPECT_EQ(CPL_CHANGE_YZ(), 2);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.trim(), "CPL=YZ");
  DISPLAY_CPL(4);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.trim(), "Coord.");
  DISPLAY_CPL(7);  // no such plane: the text stays
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.trim(), "Coord.");
  // Back in plan the indicator reads "Scheme" although choosing XY still records plane 1, so the
  // text cannot be used to tell which plane is set.
  DRAWING_TOOLS.IDRAW_MODE = 0;
  EXPECT_EQ(CPL_CHANGE_XY(), 2);
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 1);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.trim(), "Scheme");
}

TEST_F(CoordinateTools, PlaneOffsetIsKeptAsMinusTheOffset) {
  struct Case {
    int (*choose)();
    // Plane number and column of CPL: 1 is XY, 2 is YZ and 3 is ZX.
    int plane;
    const char* caption;
  };
  const Case cases[] = {{CPL_CHANGE_XY, 1, "Construction Plane Elevation"},
                        {CPL_CHANGE_YZ, 2, "Construction Plane Position"},
                        {CPL_CHANGE_ZX, 3, "Construction Plane Offset"}};
  for (const Case& c : cases) {
    c.choose();
    // The answer is registered before the call that opens the dialog, because the lambda has to
    // act while that call is still running.
    gui_test::answer(c.caption, [](gui_test::Window& w) {
      EXPECT_FLOAT_EQ(number(w.field(1)), 0.0f);
      w.set_field(1, "2.5");
      w.press("&Ok");
    });
    EXPECT_EQ(PLANE_OFFSET(), 2);
    // The sign is turned on both ways: 2.5 typed is stored as -2.5, and the dialog below shows 2.5
    // again. Code that reads CPL(4, plane) directly has to allow for this.
    EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, c.plane), -2.5f) << c.caption;
    gui_test::answer(c.caption, [](gui_test::Window& w) {
      EXPECT_FLOAT_EQ(number(w.field(1)), 2.5f);
      w.set_field(1, "9");
      w.press("&Cancel");
    });
    PLANE_OFFSET();
    EXPECT_FLOAT_EQ(CONSTRUCT_PLANE.CPL(4, c.plane), -2.5f);
  }
}

// ---- Junction position ----

TEST_F(CoordinateTools, JunctionPositionInPlanMovesTheJunctionAndCountsAChange) {
  branch_7_8();
  DRAW();
  EXPECT_EQ(JUNCTION_POSITION(), 2);
  EXPECT_EQ(prompt(), "Select junction or joint for new position");
  // The line from (10, 20) to (30, 20) crosses this box around its midpoint. Finding blue here
  // first gives meaning to the zero count in the same box after the move.
  EXPECT_GT(count(image(), plan_mouse::BLUE_PX, 19.5f, 19.5f, 20.5f, 20.5f), 0);
  gui_test::answer("Schematic coordinate position", [](gui_test::Window& w) {
    ASSERT_EQ(w.field_count(), 3);
    EXPECT_EQ(w.field(1), "7");
    EXPECT_FLOAT_EQ(number(w.field(2)), 10.0f);
    EXPECT_FLOAT_EQ(number(w.field(3)), 20.0f);
    w.set_field(2, "12");
    w.set_field(3, "25");
    w.press("&Ok");
  });
  // Half a unit off the junction: the pick has a tolerance, and the dialog must show junction 7
  // itself, not the clicked point.
  left(10.5f, 20.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).x, 12.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).y, 25.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).x, 30.0f);
  EXPECT_EQ(changes(), 1);
  // The old line is gone; the new one passes x = 20 at y = 25 - 5 x 8 / 18.
  const gui_test::Image after = image();
  EXPECT_EQ(count(after, plan_mouse::BLUE_PX, 19.5f, 19.5f, 20.5f, 20.5f), 0);
  // 5 x 8 / 18 = 2.22, so the line passes y = 22.78, close to the middle of the box from 22.3 to
  // 23.3.
  EXPECT_GT(count(after, plan_mouse::BLUE_PX, 19.5f, 22.3f, 20.5f, 23.3f), 0);
  // Cancel changes nothing; the end junction is found at the other end.
  gui_test::answer("Schematic coordinate position", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "8");
    w.set_field(2, "1");
    w.press("&Cancel");
  });
  // The typed x of 1 must be dropped, and the count stays at the 1 left by the first move.
  left(29.5f, 20.2f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).x, 30.0f);
  EXPECT_EQ(changes(), 1);
}

TEST_F(CoordinateTools, JunctionPositionInPlanIgnoresJointsAndTheRightButton) {
  branch_7_8({KIND_PIPE, KIND_PIPE});
  CHECK_PROPORTION(1);
  JUNCTION_POSITION();
  left(20.0f, 20.2f);  // the joint between the two pipes: no dialog
  right(10.0f, 20.0f);
  // Comparing the whole list proves that neither click opened a window, since a dialog would add
  // its caption after the network window.
  EXPECT_TRUE(gui_test::opened_captions() == std::vector<std::string>{"Network"});
  EXPECT_EQ(changes(), 0);
  // The toggle switches the tool off again.
  JUNCTION_POSITION();
  EXPECT_EQ(DRAWING_TOOLS.IJUNC_POSITION, 0);
  EXPECT_EQ(prompt(), "");
}

// ---- Coordinate move ----

TEST_F(CoordinateTools, MarkedPointsAreListedOnceAndMovedByTheOffsets) {
  branch_7_8();
  DRAW();
  EXPECT_EQ(MOVE_GEO_TOGGLE(), 2);
  EXPECT_EQ(prompt(), "Select coordinates for move | Perform move");
  // The first two clicks lie on different sides of junction 7 and resolve to the same point, so
  // three clicks leave two entries.
  left(10.3f, 20.0f);
  left(10.0f, 20.2f);  // the same junction again
  left(29.8f, 20.0f);
  ASSERT_EQ(MOVE_JUNCTION.NASSOC, 2);
  // Entries are slots in order of marking: a positive value is a junction slot, a negative one is
  // minus an element position, as the isometric test shows for a joint.
  EXPECT_EQ(MOVE_JUNCTION.IBR_LIST(1), 1);
  EXPECT_EQ(MOVE_JUNCTION.IBR_LIST(2), 2);
  EXPECT_GT(count(image(), plan_mouse::GREEN_PX, 9.0f, 19.0f, 11.0f, 21.0f), 0);
  gui_test::answer("Move Schematic Coordinates", [](gui_test::Window& w) {
    ASSERT_EQ(w.field_count(), 2);  // no z offset in plan
    w.set_field(1, "1");
    w.set_field(2, "-2");
    w.press("&Ok");
  });
  // With points marked, a right click performs the move. Its own position, far from both
  // junctions, plays no part in the result.
  right(50.0f, 40.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).x, 11.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).y, 18.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).x, 31.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).y, 18.0f);
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 0);
  // The whole move counts as one change, however many points it shifts: two junctions here, one
  // count.
  EXPECT_EQ(changes(), 1);
  EXPECT_EQ(count(image(), plan_mouse::GREEN_PX, 0.0f, 0.0f, 100.0f, 50.0f), 0);
  // The offsets are offered again; Cancel keeps the marks and the points.
  left(11.0f, 18.0f);
  gui_test::answer("Move Schematic Coordinates", [](gui_test::Window& w) {
    EXPECT_FLOAT_EQ(number(w.field(1)), 1.0f);
    EXPECT_FLOAT_EQ(number(w.field(2)), -2.0f);
    w.press("&Cancel");
  });
  right(50.0f, 40.0f);
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 1);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).x, 11.0f);
}

TEST_F(CoordinateTools, AtMost500PointsAreMarkedAndNoneMeansNoDialog) {
  branch_7_8();
  MOVE_GEO_TOGGLE();
  right(20.0f, 20.0f);  // nothing marked: no dialog
  // The filler is negative so that it cannot match junction slot 1. Otherwise the click below
  // could be turned away as a duplicate and the limit of 500 would go untested.
  for (int k = 1; k <= 500; ++k) MOVE_JUNCTION.IBR_LIST(k) = -k;
  MOVE_JUNCTION.NASSOC = 500;
  left(10.0f, 20.0f);
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 500);
  // One place is free, so the same click is now accepted and overwrites the filler in entry 500.
  MOVE_JUNCTION.NASSOC = 499;
  left(10.0f, 20.0f);
  EXPECT_EQ(MOVE_JUNCTION.NASSOC, 500);
  EXPECT_EQ(MOVE_JUNCTION.IBR_LIST(500), 1);
  // The filler stands for joints this network does not have, so the count is cleared before
  // anything else goes through the list.
  MOVE_JUNCTION.NASSOC = 0;
}

// ---- Branch coordinate ----

TEST_F(CoordinateTools, BranchElevationSetsBothEndsAndTheInnerJoints) {
  branch_7_8({KIND_PIPE, KIND_PIPE, KIND_PIPE});
  CHECK_PROPORTION(1);
  CONVERT_TO_ISO(1);
  // Read after the conversion and before the click: the tool leaves this joint alone, so the
  // expected value is whatever the conversion gave it.
  const float last_z = joint(1, 3, 3);
  EXPECT_EQ(JUNC_Z(), 2);
  gui_test::answer("Branch Elevation", [](gui_test::Window& w) {
    EXPECT_FLOAT_EQ(number(w.field(1)), 0.0f);
    w.set_field(1, "10");
    w.press("&Ok");
  });
  // Switching the tool on opens the dialog and stores the typed value as POSITION; the branch
  // itself changes only at the click that follows.
  EXPECT_EQ(ISO_BRANCH_MODE(), 2);
  EXPECT_EQ(DRAWING_TOOLS.ISO_BRANCH, 1);
  EXPECT_EQ(prompt(), "Select branch for new elevation");
  EXPECT_FLOAT_EQ(COORDINATE_VALUE.POSITION, 10.0f);
  left(15.0f, 20.2f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).xyz(3), 10.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).xyz(3), 10.0f);
  EXPECT_FLOAT_EQ(joint(1, 1, 3), 10.0f);
  EXPECT_FLOAT_EQ(joint(1, 2, 3), 10.0f);
  EXPECT_FLOAT_EQ(joint(1, 3, 3), last_z);  // the last element's joint is left
  // Three equal pipes over 20 units put the first joint at 10 + 6.67 = 16.67.
  EXPECT_FLOAT_EQ(joint(1, 1, 1), 10.0f + 20.0f / 3.0f);  // x untouched
  EXPECT_EQ(changes(), 1);
}

TEST_F(CoordinateTools, BranchCoordinateDialogByDirection) {
  struct Case {
    int (*choose)();
    const char* caption;
    const char* prompt;
  };
  const Case cases[] = {{JUNC_X, "Branch Position", "Select branch for new position"},
                        {JUNC_Y, "Branch offset", "Select branch for new offset"},
                        {JUNC_Z, "Branch Elevation", "Select branch for new elevation"}};
  // One value serves all three directions, so each dialog must offer 4, and the cancelled 6 must
  // not reach the next one.
  COORDINATE_VALUE.POSITION = 4.0f;
  for (const Case& c : cases) {
    c.choose();
    EXPECT_EQ(DRAWING_TOOLS.ISO_BRANCH, 0);
    gui_test::answer(c.caption, [](gui_test::Window& w) {
      EXPECT_FLOAT_EQ(number(w.field(1)), 4.0f);
      w.set_field(1, "6");
      w.press("&Cancel");
    });
    ISO_BRANCH_MODE();
    EXPECT_EQ(DRAWING_TOOLS.ISO_BRANCH, 1);  // on after Cancel too
    EXPECT_EQ(prompt(), c.prompt);
    EXPECT_FLOAT_EQ(COORDINATE_VALUE.POSITION, 4.0f);
    ISO_BRANCH_MODE();
    EXPECT_EQ(DRAWING_TOOLS.ISO_BRANCH, 0);
    EXPECT_EQ(prompt(), "");
  }
  // No coordinate chosen: no dialog, the tool stays off.
  DIRECTION.IDIRECT = 0;
  ISO_BRANCH_MODE();
  EXPECT_EQ(DRAWING_TOOLS.ISO_BRANCH, 0);
}

// ---- Geometry update ----

// One pipe from (0, 0, 0) to (4, 0, 3): length sqrt(16 + 9) = 5, rise 3.
TEST_F(CoordinateTools, AllUpdatesLengthsAndHeadsAndInvalidatesResults) {
  add_junction(1, 0, 0);
  add_junction(2, 4, 0);
  add_junction(3, 8, 0);
  JUNCTIONS.JUNC_REF = 4;
  place(1, 0, 0, 0);
  place(2, 4, 0, 3);
  place(3, 8, 0, 1);
  add_branch(1, 2, {KIND_PIPE});
  // The same pipe as branch 1 with its ends swapped: the length stays 5 but the rise, end minus
  // start, becomes 0 - 3 = -3.
  add_branch(2, 1, {KIND_PIPE});
  add_branch(2, 3, {KIND_PIPE, KIND_CONTROL_VALVE});
  add_branch(1, 3, {KIND_PIPE});
  add_branch(3, 2, {KIND_PIPE});
  for (int b = 1; b <= 5; ++b) CHECK_PROPORTION(b);
  place_joint(3, 1, 4, 3, 3);  // the valve from (4, 3, 3) to (8, 0, 1)
  // The valve falls from z = 3 to z = 1, so an update that wrongly included it would replace the 7
  // with -2.
  ELEMENTS.EL_DATA(1, IGET_JPOS(3, 2)) = 7.0f;
  BRANCHES.IDEACTIVATE(4) = 1;  // inactive and hidden branches are left
  BRANCHES.ISTART(5) = -3;
  // Results have to be marked as present first, or ICAL = 0 after the update would show nothing
  // about invalidation.
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  gui_test::answer("Geometric element property update", [](gui_test::Window& w) { w.press("&All"); });
  EXPECT_EQ(GEO_TOGGLE(), 2);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(1, 1)), 5.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(1, IGET_JPOS(1, 1)), 3.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)), 5.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(1, IGET_JPOS(2, 1)), -3.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(3, 1)), 3.0f);  // (4, 0, 3) to (4, 3, 3)
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(1, IGET_JPOS(3, 1)), 0.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(1, IGET_JPOS(3, 2)), 7.0f);   // the control valve keeps its head
  // Had they been updated, branches 4 and 5 would have lengths of sqrt(65) = 8.06 and sqrt(20) =
  // 4.47 instead of 1.
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(4, 1)), 1.0f);  // as built
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, IGET_JPOS(5, 1)), 1.0f);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(changes(), 1);
  // "All" does its work within the dialog call and leaves no tool waiting for a click, unlike Ok
  // and Cancel in the next test.
  EXPECT_EQ(DRAWING_TOOLS.IGEO_UPDATE, 0);
  EXPECT_EQ(DRAWING_TOOLS.MODE_GEO, 0);
  // Nothing new the second time: no change, the results stand.
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  gui_test::answer("Geometric element property update", [](gui_test::Window& w) { w.press("&All"); });
  GEO_TOGGLE();
  // The second run works out the same lengths and heads. Only a value that really differs may
  // discard results or count as a change.
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(changes(), 1);
}

TEST_F(CoordinateTools, OkAndCancelOnlyChooseTheScope) {
  branch_7_8({KIND_PIPE});
  struct Case {
    const char* radio;
    const char* button;
    int mode;
    const char* prompt;
  };
  // The Cancel row differs from its neighbours on purpose: Cancel still takes over the chosen
  // scope and switches the tool on.
  const Case cases[] = {{"&Element", "&Ok", 1, "Select elements for geometry update"},
                        {"&Branch", "&Cancel", 2, "Select branches for geometry update"},
                        {"&System", "&Ok", 3, "Select systems for geometry update"}};
  for (const Case& c : cases) {
    gui_test::answer("Geometric element property update", [&c](gui_test::Window& w) {
      // Checked on each opening, also after Branch was chosen in the round before, so the dialog
      // does not remember the last scope.
      EXPECT_TRUE(w.is_checked("&Element"));
      w.click(c.radio);
      w.press(c.button);
    });
    GEO_TOGGLE();
    EXPECT_EQ(DRAWING_TOOLS.IGEO_UPDATE, 1);
    EXPECT_EQ(DRAWING_TOOLS.MODE_GEO, c.mode);
    EXPECT_EQ(prompt(), c.prompt);
    EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, 1), 1.0f);
    GEO_TOGGLE();  // off again
    EXPECT_EQ(DRAWING_TOOLS.IGEO_UPDATE, 0);
    EXPECT_EQ(prompt(), "");
  }
  EXPECT_EQ(changes(), 0);
}

// ---- Reset ----

TEST_F(CoordinateTools, ResetPutsEveryPointBackOnThePlan) {
  branch_7_8({KIND_PIPE, KIND_PIPE});
  // A proportion is the fraction of the branch at which the element ends: 0.25 of the way from x =
  // 10 to x = 30 is 15, and 1 is the end junction.
  ELEMENTS.EL_PROPORTION(1) = 0.25f;
  ELEMENTS.EL_PROPORTION(2) = 1.0f;
  // These 3-D positions have nothing to do with the plan, so any point the reset passes over shows
  // up at once.
  place(1, 1, 2, 3);
  place(2, 4, 5, 6);
  place_joint(1, 1, 7, 8, 9);
  place_joint(1, 2, 4, 5, 6);
  gui_test::answer("Reset Iso Coordinates", [](gui_test::Window& w) { w.press("&Cancel"); });
  // The return value is 2 for Cancel as well as for Yes; only the coordinates and the change count
  // tell them apart.
  EXPECT_EQ(IRESET_ISO_COORD(), 2);
  EXPECT_FLOAT_EQ(joint(1, 1, 1), 7.0f);
  EXPECT_EQ(changes(), 0);
  gui_test::answer("Reset Iso Coordinates", [](gui_test::Window& w) {
    EXPECT_EQ(w.texts()[0], "This will remove all isometric data.");
    w.press("&Yes");
  });
  EXPECT_EQ(IRESET_ISO_COORD(), 2);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).xyz(1), 10.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).xyz(2), 20.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).xyz(3), 0.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).xyz(1), 30.0f);
  EXPECT_FLOAT_EQ(joint(1, 1, 1), 15.0f);  // a quarter of the way
  EXPECT_FLOAT_EQ(joint(1, 1, 2), 20.0f);
  EXPECT_FLOAT_EQ(joint(1, 1, 3), 0.0f);
  EXPECT_FLOAT_EQ(joint(1, 2, 1), 30.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.XYZ_ELEM(1, 500), UNPLACED_3D);  // unused slots unset
  EXPECT_EQ(changes(), 1);
}

// ---- Isometric view ----

// On the XY plane at height 0 the 3-D picture lies where the plan does, so the
// clicks find the branch in either pick.
class IsometricCoordinateTools : public CoordinateTools {
 protected:
  void SetUp() override {
    CoordinateTools::SetUp();
    DRAWING_TOOLS.IDRAW_MODE = 2;
    RESET_3D();
  }
  // Two pipes from junction 7 at (10, 20, 0) over the joint (20, 20, 0) to
  // junction 8 at (30, 20, 0).
  static void two_pipes_along_x() {
    branch_7_8({KIND_PIPE, KIND_PIPE});
    place(1, 10, 20, 0);
    place(2, 30, 20, 0);
    ELEMENTS.EL_PROPORTION(1) = 0.5f;
    ELEMENTS.EL_PROPORTION(2) = 1.0f;
    place_joint(1, 1, 20, 20, 0);
    // The last joint is placed on junction 8 by hand, since placing the junction does not carry
    // the joint along.
    place_joint(1, 2, 30, 20, 0);
  }
};

TEST_F(IsometricCoordinateTools, StraighteningSpacesTheJointsEvenly) {
  branch_7_8({KIND_PIPE, KIND_PIPE, KIND_PIPE, KIND_PIPE});
  place(1, 10, 20, 0);
  place(2, 30, 20, 0);
  const float uneven[] = {0.1f, 0.2f, 0.9f};
  for (int k = 1; k <= 3; ++k) {
    ELEMENTS.EL_PROPORTION(IGET_JPOS(1, k)) = uneven[k - 1];
    // Gives joints at x = 12, 14 and 28, none of them at the even spacing of 15, 20 and 25.
    place_joint(1, k, 10 + 20 * uneven[k - 1], 20, 0);
  }
  ELEMENTS.EL_PROPORTION(IGET_JPOS(1, 4)) = 1.0f;
  place_joint(1, 4, 30, 20, 0);
  place(2, 30, 20, 8);  // B = (30, 20, 8), the end raised after the joints were placed
  EXPECT_EQ(ISTRAIGHT_ISO_BRANCH(), 2);
  EXPECT_EQ(prompt(), "Select iso branch for straightening");
  left(12.5f, 20.0f);
  for (int k = 1; k <= 4; ++k) {
    // A quarter of the way per joint: 20 / 4 = 5 in x and 8 / 4 = 2 in z. At k = 4 this is (30,
    // 20, 8), so the last joint must follow the raised end.
    EXPECT_FLOAT_EQ(joint(1, k, 1), 10.0f + 5.0f * static_cast<float>(k)) << k;
    EXPECT_FLOAT_EQ(joint(1, k, 2), 20.0f);
    EXPECT_FLOAT_EQ(joint(1, k, 3), 2.0f * static_cast<float>(k));
  }
  EXPECT_EQ(changes(), 1);
}

TEST_F(IsometricCoordinateTools, StraightenActsOnlyInTheIsometricView) {
  branch_7_8({KIND_PIPE, KIND_PIPE});
  place(1, 10, 20, 0);
  place(2, 30, 20, 4);
  // Well away from the midpoint x = 20, so a straightening carried out in plan by mistake would be
  // seen.
  place_joint(1, 1, 11, 20, 0);
  DRAWING_TOOLS.IDRAW_MODE = 0;
  ISTRAIGHT_ISO_BRANCH();
  left(15.0f, 20.0f);
  EXPECT_FLOAT_EQ(joint(1, 1, 1), 11.0f);
  EXPECT_EQ(changes(), 0);
}

TEST_F(IsometricCoordinateTools, JointPositionIsTypedIn3D) {
  two_pipes_along_x();
  JUNCTION_POSITION();
  gui_test::answer("Isometric coordinate position", [](gui_test::Window& w) {
    ASSERT_EQ(w.field_count(), 3);  // a joint: no junction number
    EXPECT_FLOAT_EQ(number(w.field(1)), 20.0f);
    EXPECT_FLOAT_EQ(number(w.field(3)), 0.0f);
    w.set_field(3, "5");
    w.press("&Ok");
  });
  left(19.5f, 20.0f);
  EXPECT_FLOAT_EQ(joint(1, 1, 3), 5.0f);
  EXPECT_EQ(changes(), 1);
  gui_test::answer("Isometric coordinate position", [](gui_test::Window& w) {
    ASSERT_EQ(w.field_count(), 4);
    EXPECT_EQ(w.field(1), "8");
    w.set_field(4, "-1");
    w.press("&Ok");
  });
  // Junction 8 and the last joint share this point. Four fields, with the number first, show that
  // the junction wins the pick, and z moves from field 3 to field 4.
  left(29.5f, 20.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).xyz(3), -1.0f);
  EXPECT_EQ(changes(), 2);
}

TEST_F(IsometricCoordinateTools, MovedCoordinatesTakeTheZOffset) {
  two_pipes_along_x();
  MOVE_GEO_TOGGLE();
  left(19.5f, 20.0f);  // the joint
  left(10.5f, 20.0f);  // junction 7
  ASSERT_EQ(MOVE_JUNCTION.NASSOC, 2);
  EXPECT_EQ(MOVE_JUNCTION.IBR_LIST(1), -1);
  gui_test::answer("Move Isometric Coordinates", [](gui_test::Window& w) {
    ASSERT_EQ(w.field_count(), 3);
    w.set_field(3, "4");
    w.press("&Ok");
  });
  right(50.0f, 40.0f);
  EXPECT_FLOAT_EQ(joint(1, 1, 3), 4.0f);
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).xyz(3), 4.0f);
  // The plan x and y are held apart from xyz, so a move in the isometric view leaves the schematic
  // drawing as it was.
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(1).x, 10.0f);  // the plan stays
  EXPECT_FLOAT_EQ(JUNCTIONS.JUNC(2).xyz(3), 0.0f);
}
