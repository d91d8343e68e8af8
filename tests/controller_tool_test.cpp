// The controller tools with the mouse: placing a controller on a valve, its
// dialog, deleting and modifying controllers, and their symbol on the
// screen and on the printer.
#include <string>

#include "tests/focus_check.h"
#include "tests/plan_mouse_test_support.h"

using namespace plan_mouse;

namespace {

// Element type codes handed to add_branch in SetUp. The tool refuses the pipe as the controlled
// element, while the other three are valves that can carry a controller.
constexpr int PIPE = 3, BALL = 5, GATE = 6, GLOBE = 8;

// Junction 3 at (20,30) stands alone; branch 1 a pipe (10,10)-(30,10);
// valves alone in branch 2 (30,10)-(50,10), branch 3 (50,10)-(70,10) and
// branch 4 (70,10)-(90,10), middles (40,10), (60,10) and (80,10).
class ControllerTool : public PlanMouseTest {
 protected:
  // Element positions of the three valves, found in SetUp and used as the second index of IEL_DATA
  // and EL_DATA. Add_controller takes 0 in their place as "no valve".
  int gate = 0, ball = 0, globe = 0;
  void SetUp() override {
    PlanMouseTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 30, 10);
    add_junction(3, 20, 30);
    add_junction(4, 50, 10);
    add_junction(5, 70, 10);
    add_junction(6, 90, 10);
    add_branch(1, 2, {PIPE});
    add_branch(2, 4, {GATE});
    add_branch(4, 5, {BALL});
    add_branch(5, 6, {GLOBE});
    // Branches are numbered in the order of the add_branch calls, so the gate, added second, is
    // element 1 of branch 2. Reordering those calls would make these lookups return other
    // elements.
    gate = IGET_JPOS(2, 1);
    ball = IGET_JPOS(3, 1);
    globe = IGET_JPOS(4, 1);
    DRAW();
    // Zeroed last, after the network is built and drawn, so that each test starts from a count of
    // 0.
    DRAWING_TOOLS.NSAVES = 0;
  }
  // A proportional, monitored controller of junction ID on VALVE, symbol at (x, y).
  static int add_controller(int id, int valve, float x, float y) {
    CONTROLLERS_BLOCK& C = CONTROLLERS;
    // The record goes straight into the table, past the tool and its dialog. Numbers start at 1,
    // and the caller has to keep the total within MAX_CONTROLLERS.
    const int c = ++C.NCONT_DEF;
    C.ICONT_REF(c) = id;
    C.ICONT_TYPE(c) = 1;
    C.ICONT_MONITOR(c) = 1;
    C.ICONT_DISABLE(c) = 0;
    C.ICONT_INVERT(c) = 0;
    C.RANGE_MEASURE(1, c) = 1.0f;
    C.RANGE_MEASURE(2, c) = 5.0f;
    C.RANGE_OUTPUT(1, c) = 0.0f;
    C.RANGE_OUTPUT(2, c) = 1.0f;
    C.CONT_WEIGHT(c) = 0.1f;
    C.CONT_HYSTERESIS(c) = 1.0f;
    C.XY_CONT(1, c) = x;
    C.XY_CONT(2, c) = y;
    // The valve refers to its controller by the junction id, not by the number c. Renumbering the
    // table therefore leaves valves alone, but two controllers of one junction look the same from
    // the valve.
    if (valve != 0) ELEMENTS.IEL_DATA(5, valve) = id;
    return c;
  }
  static void tool(int DRAWING_TOOLS_BLOCK::*mode) {
    // The modes are cleared first, so no mode from an earlier call stays on beside the one chosen
    // here.
    CLEAR_MODES();
    DRAWING_TOOLS.*mode = 1;
  }
  // The label at (x, y) on the screen (characters 0.28 x 0.56) is LABEL, not OTHER.
  static void expect_label(const gui_test::Image& im, const char* label, const char* other, float x, float y) {
    // Both labels are drawn with the same text routine and compared in a window of 2.6 x 1.2
    // around the centre. That window lies inside the symbol's 2.8 x 1.4 frame, so the frame lines
    // do not disturb the match. The second comparison shows that the window can tell two similar
    // labels apart.
    const auto want = picture_of([&] { PLOT_TEXT_CC(label, x, y, 0.28f, 0.56f, 0.0f); }, IRED());
    const auto wrong = picture_of([&] { PLOT_TEXT_CC(other, x, y, 0.28f, 0.56f, 0.0f); }, IRED());
    EXPECT_TRUE(same_in(im, want, x - 1.3f, y - 0.6f, x + 1.3f, y + 0.6f)) << label;
    EXPECT_FALSE(same_in(im, wrong, x - 1.3f, y - 0.6f, x + 1.3f, y + 0.6f)) << other;
  }
  // Field numbers of the controller dialogs: 1 the id, then label and box of each row.
  static int label_field(int row) { return 2 * row; }
  // Row 1 has its label in field 2 and its box in field 3; row 6 has them in 12 and 13. Rows 1 and
  // 2 are the measured range or dead band, 3 and 4 the output range, 5 the weight or increment, 6
  // the hysteresis.
  static int box_field(int row) { return 2 * row + 1; }
};

}  // namespace

TEST_F(ControllerTool, AControllerIsPlacedOnAValve) {
  tool(&DRAWING_TOOLS_BLOCK::ICONT);
  // The results are marked valid before the first click, so that ICAL being 0 at the end shows
  // that placing the controller put them out of date.
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  left(20, 30);
  EXPECT_EQ(prompt(), "Select valve to be controlled");
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK1, 3);
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 1);
  EXPECT_GT(count(image(), GREEN_PX, 19, 29, 21, 31), 0);
  // A refused pick keeps the state at 1, so the user goes on to a valve without picking the
  // junction again.
  left(20, 10);  // the pipe
  EXPECT_EQ(prompt(), "Choose Ball, Gate, Butterfly, Globe or Angle valve only");
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 1);
  left(40, 10);
  EXPECT_EQ(prompt(), "Position controller");
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 2);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK2, gate);
  EXPECT_GT(count(image(), GREEN_PX, 38, 8, 42, 12), 0);
  // Three clicks have been made, the refused one on the pipe among them, and the count stands at
  // 3. Placing the controller brings it to 4.
  EXPECT_EQ(changes(), 3);
  // The answer has to be registered before the click that opens the dialog; the lambda then works
  // on the open window.
  gui_test::answer("Controller", [](gui_test::Window& w) {
    // This is the number the new controller will get in the table, not the id 3 of its junction.
    EXPECT_EQ(std::stoi(w.field(1)), 1);
    EXPECT_TRUE(w.is_checked("Proportional"));
    EXPECT_EQ(w.field(label_field(1)), "Measurement range low");
    EXPECT_EQ(w.field(label_field(6)), "Input hysteresis");
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(5))), 0.1);
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(6))), 1.0);
    EXPECT_TRUE(w.is_checked("Monitor"));
    EXPECT_FALSE(w.is_checked("Disable"));
    // Both ranges are typed high end first, 5 then 1 and 1 then 0. The stored 1 to 5 and 0 to 1
    // checked below thus show that Ok puts each pair in rising order.
    const char* rows[] = {"5", "1", "1", "0", "0.1", "1.0"};
    for (int r = 1; r <= 6; ++r) w.set_field(box_field(r), rows[r - 1]);
    w.press("Ok");
  });
  left(40, 40);
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 1);
  const CONTROLLERS_BLOCK& C = CONTROLLERS;
  EXPECT_EQ(C.ICONT_REF(1), 3);
  EXPECT_EQ(C.ICONT_TYPE(1), 1);
  EXPECT_FLOAT_EQ(C.RANGE_MEASURE(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(C.RANGE_MEASURE(2, 1), 5.0f);
  EXPECT_FLOAT_EQ(C.RANGE_OUTPUT(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(C.RANGE_OUTPUT(2, 1), 1.0f);
  EXPECT_FLOAT_EQ(C.CONT_WEIGHT(1), 0.1f);
  EXPECT_FLOAT_EQ(C.CONT_HYSTERESIS(1), 1.0f);
  EXPECT_EQ(C.ICONT_MONITOR(1), 1);
  EXPECT_EQ(C.ICONT_DISABLE(1), 0);
  EXPECT_EQ(C.ICONT_INVERT(1), 0);
  // A click falls on a whole pixel, so the stored position can be slightly off 40. It is set to
  // exactly 40 further down, before single pixels of the symbol are checked.
  EXPECT_NEAR(C.XY_CONT(1, 1), 40.0f, 0.15f);
  EXPECT_NEAR(C.XY_CONT(2, 1), 40.0f, 0.15f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, gate), 3);
  EXPECT_EQ(changes(), 4);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  EXPECT_EQ(prompt(), "Controller signal source | Delete controller");
  // The box (38.6, 39.3)-(41.4, 40.7), lines to the valve and the junction.
  CONTROLLERS.XY_CONT(1, 1) = 40.0f;
  CONTROLLERS.XY_CONT(2, 1) = 40.0f;
  DRAW();
  const auto im = image();
  EXPECT_EQ(at(im, 41.4f, 40), RED_PX);
  EXPECT_EQ(at(im, 38.6f, 39.7f), RED_PX);
  EXPECT_EQ(at(im, 40, 40.7f), RED_PX);
  EXPECT_EQ(at(im, 40, 39.3f), RED_PX);
  EXPECT_NE(at(im, 41.9f, 40), RED_PX);
  // (40,25) is halfway between the valve at (40,10) and the box at (40,40); (30,35) is halfway
  // between the junction at (20,30) and the box.
  EXPECT_EQ(at(im, 40, 25), MAGENTA_PX);
  EXPECT_EQ(at(im, 30, 35), MAGENTA_PX);
  expect_label(im, "Pi1", "Pn1", 40, 40);
  EXPECT_EQ(IFIND_CONT(40, 25), 1);
  EXPECT_EQ(IFIND_CONT(30, 35), 1);
  // The valve line runs at x = 40, so a pick 2.4 beside it still finds the controller and one 2.6
  // beside it does not.
  EXPECT_EQ(IFIND_CONT(42.4f, 25), 1);
  EXPECT_EQ(IFIND_CONT(42.6f, 25), 0);
  // The valve now has its controller.
  left(20, 30);
  // The junction pick stays in force and only the valve pick is dropped, so another valve can be
  // chosen at once.
  left(40, 10);
  EXPECT_EQ(prompt(), "Controller already found on this valve, select a new one");
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 1);
  EXPECT_EQ(LINK_DATA.ISELECTED_LINK2, 0);
}

TEST_F(ControllerTool, CancelStillCountsThePicksAndTheDialogFollowsTheMode) {
  tool(&DRAWING_TOOLS_BLOCK::ICONT);
  left(20, 30);
  left(40, 10);
  gui_test::answer("Controller", [](gui_test::Window& w) {
    // The weighting factor is held within 0 to 1 by typing and by the spin buttons alike: 1.7
    // becomes 1, -0.3 becomes 0, and thirty steps up from 0 stop at 1.
    w.set_field(box_field(5), "1.7");
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(5))), 1.0);
    w.set_field(box_field(5), "-0.3");
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(5))), 0.0);
    w.spin(box_field(5), 30);
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(5))), 1.0);
    // Switching the mode relabels the rows in place and disables the hysteresis row, label
    // included; switching back restores both.
    w.click("Deadband integrator");
    EXPECT_EQ(w.field(label_field(1)), "Dead band low");
    EXPECT_EQ(w.field(label_field(2)), "Dead band high");
    EXPECT_EQ(w.field(label_field(3)), "Output range low");
    EXPECT_EQ(w.field(label_field(4)), "Output range high");
    EXPECT_EQ(w.field(label_field(5)), "Output increment");
    EXPECT_FALSE(w.field_enabled(box_field(6)));
    EXPECT_FALSE(w.field_enabled(label_field(6)));
    EXPECT_TRUE(w.field_enabled(box_field(5)));
    w.click("Proportional");
    EXPECT_EQ(w.field(label_field(5)), "Weighting factor");
    EXPECT_TRUE(w.field_enabled(box_field(6)));
    // Typed only to be cancelled: the next creation dialog still shows this 7.
    w.set_field(box_field(1), "7");
    w.press("Cancel");
  });
  left(40, 40);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, gate), 0);
  EXPECT_EQ(changes(), 2);
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  // The next creation starts from the defaults again; the ranges keep the last entered.
  left(20, 30);
  left(40, 10);
  gui_test::answer("Controller", [](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Proportional"));
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(1))), 7.0);
    // The weight had been spun up to 1 when the first dialog was cancelled, yet it opens at 0.1
    // again, unlike the range.
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(5))), 0.1);
    w.click("Deadband integrator");
    w.set_field(box_field(2), "2");
    w.click("Disable");
    w.press("Ok");
  });
  left(40, 40);
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 1);
  // Creation stores 0 for the deadband integrator, against 1 for proportional.
  EXPECT_EQ(CONTROLLERS.ICONT_TYPE(1), 0);
  EXPECT_FLOAT_EQ(CONTROLLERS.RANGE_MEASURE(1, 1), 2.0f);  // stored low to high
  EXPECT_FLOAT_EQ(CONTROLLERS.RANGE_MEASURE(2, 1), 7.0f);
  EXPECT_EQ(CONTROLLERS.ICONT_DISABLE(1), 1);
}

TEST_F(ControllerTool, DeletingRenumbersTheLaterControllersAndFreesTheFirstValveOnly) {
  add_controller(3, gate, 40, 40);
  add_controller(1, ball, 60, 40);
  const int third = add_controller(6, globe, 80, 40);
  // Values that differ from add_controller's defaults, so that the move of this record from number
  // 3 to 2 can be seen field by field.
  CONTROLLERS.CONT_HYSTERESIS(third) = 2.5f;
  CONTROLLERS.ICONT_INVERT(third) = 1;
  CONTROLLERS.CONT_LAST_TEMP(third) = 33.0f;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ICONT);
  // Halfway along the line from the ball valve (60,10) to its box (60,40). In this mode the right
  // button deletes the controller it hits, here number 2.
  right(60, 25);
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 2);
  EXPECT_EQ(CONTROLLERS.ICONT_REF(2), 6);
  EXPECT_FLOAT_EQ(CONTROLLERS.CONT_HYSTERESIS(2), 2.5f);
  EXPECT_EQ(CONTROLLERS.ICONT_INVERT(2), 1);
  EXPECT_FLOAT_EQ(CONTROLLERS.CONT_LAST_TEMP(2), 33.0f);
  EXPECT_FLOAT_EQ(CONTROLLERS.XY_CONT(1, 2), 80.0f);
  // The slot left free at the end is cleared, so no stale copy of the moved record stays behind
  // the last controller.
  EXPECT_EQ(CONTROLLERS.ICONT_REF(3), 0);
  EXPECT_FLOAT_EQ(CONTROLLERS.CONT_HYSTERESIS(3), 0.0f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, ball), 0);
  // The globe valve holds junction id 6, which stays right although its controller is now number
  // 2.
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, globe), 6);
  EXPECT_EQ(changes(), 2);
  DRAW();
  expect_label(image(), "Pi2", "Pi3", 80, 40);
  // Two controllers of one junction: deleting one frees the first valve only.
  ELEMENTS.IEL_DATA(5, ball) = 3;
  add_controller(3, 0, 60, 40);
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 3);
  // The record removed is number 3, but the entry cleared is the gate's: gate and ball both hold
  // id 3, and the gate comes first.
  DELETE_CONT(3);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, 2);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, gate), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, ball), 3);
  // A record without a valve still goes.
  add_controller(44, 0, 10, 40);
  // The new record is number 3 again, and none of the three valves refers to junction 44.
  DELETE_CONT(3);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, 2);
  DELETE_CONT(5);  // no such controller
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, 2);
}

TEST_F(ControllerTool, ModifyKeepsTheMeasuredQuantity) {
  const int c = add_controller(3, gate, 40, 40);
  // Types pair up: 0 and 1 are deadband and proportional for one measured quantity, 2 and 3 the
  // same for another. Changing the mode in the dialog must stay within the pair, so 3 becomes 2
  // here and not 0.
  CONTROLLERS.ICONT_TYPE(c) = 3;
  CONTROLLERS.ICONT_INVERT(c) = 1;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ICONT_MOD);
  // The same click would delete the controller in the ICONT mode. The final count of 1 also shows
  // that it was not counted as a change.
  right(40, 25);  // nothing in this mode
  gui_test::answer("Controller modify", [](gui_test::Window& w) {
    EXPECT_EQ(std::stoi(w.field(1)), 1);
    EXPECT_TRUE(w.is_checked("Proportional"));
    EXPECT_TRUE(w.is_checked("Invert output"));
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(2))), 5.0);
    w.click("Deadband integrator");
    EXPECT_EQ(w.field(label_field(1)), "Dead band low");
    EXPECT_EQ(w.field(label_field(2)), "Dead band high");
    EXPECT_EQ(w.field(label_field(5)), "Output increment");
    EXPECT_FALSE(w.field_enabled(box_field(6)));
    w.set_field(box_field(5), "3");
    EXPECT_DOUBLE_EQ(std::stod(w.field(box_field(5))), 1.0);
    // Typed in falling order, to be stored as 0.2 to 0.9.
    w.set_field(box_field(3), "0.9");
    w.set_field(box_field(4), "0.2");
    w.click("Monitor");
    w.press("Ok");
  });
  left(40, 25);
  EXPECT_EQ(CONTROLLERS.ICONT_TYPE(c), 2);
  EXPECT_FLOAT_EQ(CONTROLLERS.CONT_WEIGHT(c), 1.0f);
  EXPECT_FLOAT_EQ(CONTROLLERS.RANGE_OUTPUT(1, c), 0.2f);
  EXPECT_FLOAT_EQ(CONTROLLERS.RANGE_OUTPUT(2, c), 0.9f);
  EXPECT_EQ(CONTROLLERS.ICONT_MONITOR(c), 0);
  EXPECT_EQ(CONTROLLERS.ICONT_INVERT(c), 1);
  EXPECT_EQ(CONTROLLERS.ICONT_REF(c), 3);
  EXPECT_EQ(changes(), 1);
  gui_test::answer("Controller modify", [](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Deadband integrator"));
    w.click("Proportional");
    w.press("Cancel");
  });
  left(40, 25);
  EXPECT_EQ(CONTROLLERS.ICONT_TYPE(c), 2);
  // Only the dialog closed with Ok was counted; the cancelled one changed neither the type nor the
  // count.
  EXPECT_EQ(changes(), 1);
}

// The stored floats show as they were typed, not with the digits of their
// binary value (0.100000001490116), and an Ok without a change keeps them
// to the bit. The focus opens in the first value box; Tab passes the row
// labels and the number by.
TEST_F(ControllerTool, ModifyShowsTheStoredValuesAsTypedAndFocusesTheirBoxes) {
  const int c = add_controller(3, gate, 40, 40);
  CONTROLLERS.RANGE_MEASURE(1, c) = 1.1f;
  CONTROLLERS.RANGE_OUTPUT(1, c) = 0.3f;
  CONTROLLERS.CONT_HYSTERESIS(c) = 1.0e-7f;
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ICONT_MOD);
  gui_test::answer("Controller modify", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(box_field(1)), "1.1");
    EXPECT_EQ(w.field(box_field(2)), "5");
    EXPECT_EQ(w.field(box_field(3)), "0.3");
    EXPECT_EQ(w.field(box_field(4)), "1");
    EXPECT_EQ(w.field(box_field(5)), "0.1");
    // Compared as a number, since the notation is left open, but as a double: the text must give
    // 1.0e-7 itself and not the widened digits of the float.
    EXPECT_EQ(std::stod(w.field(box_field(6))), 1.0e-7);
    EXPECT_EQ(w.focused_field(), box_field(1));
    expect_focus_on_input_boxes(w);
    w.press("Ok");
  });
  left(40, 25);
  // Plain EXPECT_EQ is meant here, because EXPECT_FLOAT_EQ would let a difference in the last bits
  // pass.
  EXPECT_EQ(CONTROLLERS.RANGE_MEASURE(1, c), 1.1f);
  EXPECT_EQ(CONTROLLERS.RANGE_OUTPUT(1, c), 0.3f);
  EXPECT_EQ(CONTROLLERS.CONT_WEIGHT(c), 0.1f);
  EXPECT_EQ(CONTROLLERS.CONT_HYSTERESIS(c), 1.0e-7f);
}

TEST_F(ControllerTool, TheSymbolShowsModeMonitorNumberAndDisable) {
  add_controller(3, gate, 40, 40);
  add_controller(1, ball, 60, 40);
  const int c = add_controller(6, globe, 80, 40);
  CONTROLLERS.ICONT_TYPE(c) = 2;
  CONTROLLERS.ICONT_MONITOR(c) = 0;
  auto im = picture_of([&] { DRAW_CONTROLLER(c, IMAGENTA(), IRED(), 0); }, IBLUE());
  // The label is put together from the mode (P or D), the monitor flag (i when on, n when off) and
  // the controller's number in the table, not its junction id.
  expect_label(im, "Dn3", "Pn3", 80, 40);
  // Red within a pixel of (x, y).
  auto red_near = [&](float x, float y) { return count(im, RED_PX, x - 0.13f, y - 0.13f, x + 0.13f, y + 0.13f) > 0; };
  EXPECT_FALSE(red_near(81.0f, 40.5f));
  CONTROLLERS.ICONT_DISABLE(c) = 1;
  im = picture_of([&] { DRAW_CONTROLLER(c, IMAGENTA(), IRED(), 0); }, IBLUE());
  // The screen box reaches 1.4 to each side and 0.7 up and down, so its diagonals rise 0.5 per
  // unit. The points 1 aside and 0.5 up or down from (80,40) lie on them.
  EXPECT_TRUE(red_near(81.0f, 40.5f));  // on both diagonals
  EXPECT_TRUE(red_near(79.0f, 40.5f));
  EXPECT_TRUE(red_near(81.0f, 39.5f));
  EXPECT_TRUE(red_near(79.0f, 39.5f));
  // On the printer: a larger box, the label blue and raised by S/4, the
  // range ends and the valve's opening under it.
  ELEMENTS.EL_DATA(9, gate) = 0.375f;
  const int screen = GSLDAT.IQDEVC;
  GSLDAT.IQDEVC = 910000;
  // S is half the height of the printed box, whose half width is 2S = 1.7, against 0.7 and 1.4 on
  // the screen. The numbers use s, about 0.28, as their character height.
  const float S = 0.85f, s = S / 3.0f;
  im = picture_of([] { DRAW_CONTROLLER(1, IMAGENTA(), IRED(), 0); }, IBLUE());
  // The expected pieces are drawn while the printer device is still set, so that they come out
  // under the same conditions as the symbol.
  const auto label = picture_of([&] { PLOT_TEXT_CC("Pi1", 40, 40 + S / 4, 0.4f * S, 0.8f * S, 0); }, IBLUE());
  const auto low = picture_of([&] { NUMBER_XY_ANG(40 - 1.7f + 1.2f * s, 40 - 0.8f * S, 1.0f, 5, 1, 0.75f * s, s,
                                                  false, false, 90); }, IBLUE());
  const auto high = picture_of([&] { NUMBER_XY_ANG(40 + 1.7f - 0.2f * s, 40 - 0.8f * S, 5.0f, 5, 1, 0.75f * s, s,
                                                   false, false, 90); }, IBLUE());
  const auto opening = picture_of([&] { NUMBER_XY_ANG(40, 40 - 0.8f * S, 0.375f, 5, 3, 0.75f * s, s, true, false,
                                                      0); }, IBLUE());
  // The device number is shared state, so it is put back before the checks and anything drawn
  // later.
  GSLDAT.IQDEVC = screen;
  EXPECT_TRUE(shows(im, label, BLUE_PX));
  EXPECT_TRUE(shows(im, low, BLUE_PX));
  EXPECT_TRUE(shows(im, high, BLUE_PX));
  EXPECT_TRUE(shows(im, opening, BLUE_PX));
  EXPECT_EQ(at(im, 41.7f, 40), RED_PX);
  EXPECT_EQ(at(im, 40, 40.85f), RED_PX);
  EXPECT_EQ(count(im, RED_PX, 39.5f, 39.5f, 40.5f, 40.5f), 0);  // no red letters
}

TEST_F(ControllerTool, WithoutItsJunctionAControllerKeepsItsValveLineAndBox) {
  add_controller(3, gate, 40, 40);
  // Removing the junction leaves the controller's record in place, still naming id 3. Drawing and
  // picking must both cope with a source that no longer exists.
  DELETE_NODE(3);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 5);
  DRAW();
  const auto im = image();
  EXPECT_EQ(at(im, 40, 25), MAGENTA_PX);
  EXPECT_NE(at(im, 30, 35), MAGENTA_PX);
  EXPECT_EQ(at(im, 41.4f, 40), RED_PX);
  EXPECT_EQ(IFIND_CONT(40, 25), 1);
  EXPECT_EQ(IFIND_CONT(30, 35), 0);
  float x = -1, y = -1;
  // For an id that is not found, x keeps the value the caller put in.
  GET_JUNCTION_POSITION(3, x, y);
  EXPECT_FLOAT_EQ(x, -1);
  GET_JUNCTION_POSITION(4, x, y);
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(y, 10);
}

TEST_F(ControllerTool, AFullTableStillDeletesAndOtherViewsPickNothing) {
  for (int k = 1; k < MAX_CONTROLLERS; ++k) add_controller(50, 0, 95, 45);  // junction 50 controls nothing
  // The loop adds MAX_CONTROLLERS - 1 fillers, so this one takes the very last slot, where a
  // deletion has no later record to move down.
  add_controller(3, gate, 40, 40);
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, MAX_CONTROLLERS);
  tool(&DRAWING_TOOLS_BLOCK::ICONT);
  left(20, 30);
  // With the table full, the pick of the junction does not even start a creation, and nothing is
  // counted.
  EXPECT_EQ(LINK_DATA.LINK_CREATION_STATE, 0);
  EXPECT_EQ(changes(), 0);
  DRAWING_TOOLS.IDRAW_MODE = 2;
  char ch = '!';
  float x = 40, y = 25;
  // The handlers are called directly, at a point on the controller's line. The right click after
  // the return to mode 0 hits the same point and does delete, so it was the view that prevented it
  // here.
  CONTROLLER_CREATE(ch, x, y);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, MAX_CONTROLLERS);
  ch = ' ';
  CONTROLLER_MODIFY(ch, x, y);  // no dialog
  DRAWING_TOOLS.IDRAW_MODE = 0;
  right(40, 25);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, MAX_CONTROLLERS - 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, gate), 0);
}

TEST_F(ControllerTool, ControllerSymbolsAreMovedLikeLinks) {
  add_controller(3, gate, 40, 40);
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_MOV);
  // The symbol is grabbed by its valve line, 15 below the box. The box then goes to the mouse
  // position itself, (60,30), and is not shifted by the distance dragged, which would give
  // (60,45).
  gui_test::mouse(1, M::LEFT_DOWN, px(40), py(25));
  EXPECT_EQ(MOVE_JUNCTION.IWHICH, -1);
  gui_test::mouse(1, M::MOVE, px(60), py(30));
  EXPECT_EQ(at(image(), 61.4f, 30), RED_PX);
  EXPECT_NE(at(image(), 41.4f, 40), RED_PX);
  gui_test::mouse(1, M::LEFT_UP, px(60), py(30));
  EXPECT_NEAR(CONTROLLERS.XY_CONT(1, 1), 60.0f, 0.15f);
  EXPECT_NEAR(CONTROLLERS.XY_CONT(2, 1), 30.0f, 0.15f);
  // The whole drag counts as one change, however the mouse moved on the way.
  EXPECT_EQ(changes(), 1);
}

// After a move of a controller box the drawing is what a full redraw gives.
TEST_F(ControllerTool, AfterAMoveTheDrawingEqualsAFullRedraw) {
  add_controller(3, gate, 40, 40);
  DRAW();
  tool(&DRAWING_TOOLS_BLOCK::ILINK_MOV);
  gui_test::mouse(1, M::LEFT_DOWN, px(40), py(25));
  ASSERT_EQ(MOVE_JUNCTION.IWHICH, -1);
  // A stop on the way, so that the symbol drawn there has to vanish as well as the one at the
  // starting place.
  gui_test::mouse(1, M::MOVE, px(50), py(35));
  gui_test::mouse(1, M::MOVE, px(60), py(30));
  gui_test::mouse(1, M::LEFT_UP, px(60), py(30));
  // Copied before DRAW, which would otherwise replace the picture that the move left behind.
  const gui_test::Image moved = image();
  DRAW();
  const gui_test::Image redrawn = image();
  ASSERT_EQ(moved.pixels.size(), redrawn.pixels.size());
  EXPECT_TRUE(same_in(moved, redrawn, 0, 0, 100, 50));
  EXPECT_EQ(count(moved, RED_PX, 38, 38, 42, 42), 0);  // nothing at the old box
}

// Valid results go out of date when a controller's output range changes in
// its dialog, the lowest or the highest opening alone; an Ok that changes
// nothing keeps them.
TEST_F(ControllerTool, ChangingTheOutputRangeTakesTheResultsOutOfDate) {
  const int c = add_controller(3, gate, 40, 40);
  DRAW();
  struct Row {
    const char* what;
    int box;  // the dialog row changed, 0 none
    const char* value;
    bool valid_after;
  };
  const Row rows[] = {
      {"Ok without a change", 0, "", true},
      {"the lowest opening", 3, "0.1", false},
      {"the highest opening", 4, "0.9", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows share one controller, so the range is set back before each; otherwise the change
    // made by one row would carry over into the next.
    CONTROLLERS.RANGE_OUTPUT(1, c) = 0.0f;
    CONTROLLERS.RANGE_OUTPUT(2, c) = 1.0f;
    PFDAT.ICAL = 1;
    // Has to follow the reset of the range, so that the results belong to 0 to 1 and only the
    // dialog can put them out of date.
    RESULTS_TAKEN();  // the results of the network as it stands
    tool(&DRAWING_TOOLS_BLOCK::ICONT_MOD);
    gui_test::answer("Controller modify", [&row](gui_test::Window& w) {
      if (row.box != 0) w.set_field(box_field(row.box), row.value);
      w.press("Ok");
    });
    left(40, 25);
    // Proves that the dialog did open and used its answer. Without this the row that changes
    // nothing would pass even if the click had missed the controller.
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(PFDAT.ICAL == 1, row.valid_after);
    if (row.box == 3) {
      EXPECT_FLOAT_EQ(CONTROLLERS.RANGE_OUTPUT(1, c), 0.1f);
    }
    if (row.box == 4) {
      EXPECT_FLOAT_EQ(CONTROLLERS.RANGE_OUTPUT(2, c), 0.9f);
    }
  }
}
