// Deleting an element that a link or a controller names, through the element
// dialog's "&Del Element" and with its branch (Branch > Delete): the partner
// is freed, a controller goes when no remaining valve carries its signal
// junction, and a controller record that no valve carries (as older files
// hold) acts on nothing and can be deleted with the controller tool.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/kernel.h"
#include "element_dialog_test_support.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

using Body = std::function<void(gui_test::Window&)>;

// Branch 1 J1 (10,10) -> J2 (50,10): pipe, gate valve, pipe; branch 2
// J3 (10,40) -> J4 (50,40): one gate valve; junction 5 at (30,25) alone,
// the controllers' signal junction.
class ElementTies : public ElementDialogTest {
 protected:
  int valve = 0, partner = 0;
  void SetUp() override {
    ElementDialogTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 50, 10);
    add_junction(3, 10, 40);
    add_junction(4, 50, 40);
    add_junction(5, 30, 25);
    JUNCTIONS.JUNC_REF = 6;
    add_branch(1, 2, {KIND_PIPE, 6, KIND_PIPE});
    add_branch(3, 4, {6});
    valve = IGET_JPOS(1, 2);
    partner = IGET_JPOS(2, 1);
    NO_CHANGES();
  }
  void link() {
    ELEMENTS.IEL_DATA(4, valve) = ELEMENTS.IEL_DATA(4, partner) = 7;
    LINKS.NLINK_DEF = 1;
    LINKS.LINK_REF(1) = 7;
    LINKS.LINK_TYPE(1) = 0;
    LINKS.XY_LINK(1, 1) = 30;
    LINKS.XY_LINK(2, 1) = 30;
  }
  static void controller(int signal, float x, float y) {
    CONTROLLERS_BLOCK& C = CONTROLLERS;
    const int c = ++C.NCONT_DEF;
    C.ICONT_REF(c) = signal;
    C.ICONT_TYPE(c) = 1;
    C.ICONT_MONITOR(c) = 1;
    C.RANGE_MEASURE(2, c) = 5.0f;
    C.RANGE_OUTPUT(2, c) = 1.0f;
    C.CONT_WEIGHT(c) = 0.1f;
    C.CONT_HYSTERESIS(c) = 1.0f;
    C.XY_CONT(1, c) = x;
    C.XY_CONT(2, c) = y;
  }
  static void click(float x, float y, bool right = false) {
    const int px = static_cast<int>(x * 2.0f), py = static_cast<int>(100 - y * 2.0f);
    gui_test::mouse(1, right ? gui_test::Mouse::RIGHT_DOWN : gui_test::Mouse::LEFT_DOWN, px, py);
    gui_test::mouse(1, right ? gui_test::Mouse::RIGHT_UP : gui_test::Mouse::LEFT_UP, px, py);
  }
  // The valve of branch 1 deleted in the element dialog, which is then closed with Ok.
  static void delete_the_valve() {
    in_network_window([] {
      DRAWING_TOOLS.IELEM_DET = 1;
      ELEMENT_DETAILS();
      gui_test::answer("Element details", [](gui_test::Window& w) {
        w.press("&Start");
        w.press("Ne&xt Element");
        w.press("&Del Element");
        w.press("&Ok");
      });
      click(30, 10);
      CLEAR_MODES();
    });
  }
  // Branch 1 deleted with Branch > Delete.
  static void delete_branch_1() {
    in_network_window([] {
      DRAWING_TOOLS.IBRAN_DEL = 1;
      BRANCH_DEL_MODE();
      click(20, 10);  // the delete tool acts on a left click
      CLEAR_MODES();
    });
  }
  // The symbol abscissas of the controllers, in table order.
  static std::vector<float> controllers_left() {
    std::vector<float> xs;
    for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) xs.push_back(CONTROLLERS.XY_CONT(1, c));
    return xs;
  }
};

}  // namespace

TEST_F(ElementTies, DeletingATiedElementLeavesNoRecordAndNoNumber) {
  struct Case {
    const char* what;
    bool linked, controlled;
  } cases[] = {{"linked", true, false}, {"controlled", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.linked) link();
    if (c.controlled) {
      controller(5, 30, 20);
      ELEMENTS.IEL_DATA(5, valve) = 5;
    }
    NO_CHANGES();
    delete_the_valve();
    ASSERT_EQ(BRANCHES.NELEM(1), 2);
    EXPECT_EQ(element_name(1, 2), "b1e3");
    EXPECT_EQ(LINKS.NLINK_DEF, 0);
    EXPECT_EQ(CONTROLLERS.NCONT_DEF, 0);
    EXPECT_EQ(ELEMENTS.IEL_DATA(4, IGET_JPOS(2, 1)), 0);  // the partner is free
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(ELEMENTS.IEL_DATA(4, IGET_JPOS(1, k)), 0);
      EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(1, k)), 0);
    }
    EXPECT_TRUE(WAS_CHANGED());
  }
}

// Every controller of a junction acts on every valve that carries it: one
// goes only with the last such valve.
TEST_F(ElementTies, AControllerGoesOnlyWithTheLastValveOfItsJunction) {
  const struct {
    const char* what;
    int partner_signal;       // the partner valve's signal junction
    std::vector<float> left;  // the controllers kept, by their symbols
  } rows[] = {
      {"one valve per junction", 4, {25}},     // C1 of junction 5 goes with the valve
      {"two valves on one junction", 5, {20, 25}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    controller(5, 20, 20);  // C1, made for the valve
    ELEMENTS.IEL_DATA(5, valve) = 5;
    controller(row.partner_signal, 25, 30);  // C2, made for the partner
    ELEMENTS.IEL_DATA(5, partner) = row.partner_signal;
    NO_CHANGES();
    delete_the_valve();
    ASSERT_EQ(BRANCHES.NELEM(1), 2);
    EXPECT_EQ(controllers_left(), row.left);
    EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(2, 1)), row.partner_signal);  // the partner keeps its own
    EXPECT_TRUE(WAS_CHANGED());
  }
}

// Branch > Delete of a branch holding a tied valve: the same clean-up as
// deleting the valve, and the partner can be tied again.
TEST_F(ElementTies, BranchDeleteFreesThePartnerAndTheControllers) {
  const struct {
    const char* what;
    bool linked;
    int partner_signal;  // 0: the partner has no controller
    std::vector<float> left;
  } rows[] = {
      {"a linked valve", true, 0, {}},
      {"a controlled valve", false, 0, {}},
      {"a controlled valve whose junction the partner carries", false, 5, {20, 25}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    SetUp();
    if (row.linked) {
      link();
    } else {
      controller(5, 20, 20);
      ELEMENTS.IEL_DATA(5, valve) = 5;
    }
    if (row.partner_signal != 0) {
      controller(row.partner_signal, 25, 30);
      ELEMENTS.IEL_DATA(5, partner) = row.partner_signal;
    }
    NO_CHANGES();
    delete_branch_1();
    ASSERT_EQ(BRANCHES.NBRANCH, 1);  // branch 2 is now branch 1
    EXPECT_EQ(LINKS.NLINK_DEF, 0);
    EXPECT_EQ(ELEMENTS.IEL_DATA(4, IGET_JPOS(1, 1)), 0);
    EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(1, 1)), row.partner_signal);
    EXPECT_EQ(controllers_left(), row.left);
    EXPECT_TRUE(WAS_CHANGED());
    if (row.partner_signal != 0) continue;
    // Tied again: linked to a new branch's valve, or given a controller.
    add_junction(6, 90, 10);
    add_junction(7, 90, 40);
    add_branch(6, 7, {6});
    in_network_window([&row] {
      if (row.linked) {
        DRAWING_TOOLS.ILINK_VLV = 1;
        LINK_VALVE();
        click(30, 40);
        EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Choose second valve");
        click(90, 25);
        gui_test::answer("Valve link", [](gui_test::Window& w) { w.press("Ok"); });
        click(70, 30);
      } else {
        DRAWING_TOOLS.ICONT = 0;
        CONT_TOGGLE();
        click(30, 25);  // the signal junction
        click(30, 40);  // the partner
        EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Position controller");
        gui_test::answer("Controller", [](gui_test::Window& w) { w.press("Ok"); });
        click(40, 30);
      }
      CLEAR_MODES();
    });
    EXPECT_EQ(gui_test::pending_answers(), 0);
    if (row.linked) {
      ASSERT_EQ(LINKS.NLINK_DEF, 1);
      EXPECT_NE(ELEMENTS.IEL_DATA(4, IGET_JPOS(1, 1)), 0);
      EXPECT_EQ(ELEMENTS.IEL_DATA(4, IGET_JPOS(1, 1)), ELEMENTS.IEL_DATA(4, IGET_JPOS(2, 1)));
    } else {
      EXPECT_EQ(controllers_left(), std::vector<float>{40});
      EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(1, 1)), 5);
    }
  }
}

TEST_F(ElementTies, TheFreedPartnerCanBeLinkedAgain) {
  link();
  add_junction(6, 90, 10);
  add_junction(7, 90, 40);
  add_branch(6, 7, {6});
  delete_the_valve();
  in_network_window([] {
    DRAWING_TOOLS.ILINK_VLV = 1;
    LINK_VALVE();
    click(30, 40);  // the freed partner
    EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Choose second valve");
    click(90, 25);  // the new branch's valve
    gui_test::answer("Valve link", [](gui_test::Window& w) { w.press("Ok"); });
    click(70, 30);
    CLEAR_MODES();
  });
  ASSERT_EQ(LINKS.NLINK_DEF, 1);
  EXPECT_NE(ELEMENTS.IEL_DATA(4, IGET_JPOS(2, 1)), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, IGET_JPOS(2, 1)), ELEMENTS.IEL_DATA(4, IGET_JPOS(3, 1)));
}

TEST_F(ElementTies, AControllerThatNoValveCarriesActsOnNothingAndCanBeDeleted) {
  // As an older version left it: the record of junction 5, no valve of it.
  controller(5, 30, 20);
  // It acts on nothing: the valve a new controller of junction 5 gets is
  // controlled by that one alone.
  in_network_window([] {
    DRAWING_TOOLS.ICONT = 0;
    CONT_TOGGLE();
    click(30, 25);  // the signal junction
    click(30, 40);  // branch 2's valve
    gui_test::answer("Controller", [](gui_test::Window& w) { w.press("Ok"); });
    click(40, 30);
    CLEAR_MODES();
  });
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 1);
  EXPECT_EQ(CONTROLLERS.ICONT_REF(1), 5);
  EXPECT_FLOAT_EQ(CONTROLLERS.XY_CONT(1, 1), 40.0f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(2, 1)), 5);
  // A record without valve is found by its line to the junction and deleted.
  controller(5, 20, 25);
  ELEMENTS.IEL_DATA(5, IGET_JPOS(2, 1)) = 0;
  CONTROLLERS.ICONT_REF(1) = 4;  // the first now signals from junction 4
  in_network_window([] {
    DRAWING_TOOLS.ICONT = 0;
    CONT_TOGGLE();
    click(22, 25, true);
    CLEAR_MODES();
  });
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, 1);
  EXPECT_EQ(CONTROLLERS.ICONT_REF(1), 4);
}
