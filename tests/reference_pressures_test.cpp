// Reference pressures by connected system, renumbering the junctions and
// removing unused ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor_tool_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "tests/focus_check.h"

namespace {

// Two systems: 3-7-8 (junctions at x 0, 20, 40) and 11-12 (at y 40).
class ReferencePressures : public EditorToolTest {
 protected:
  void SetUp() override {
    EditorToolTest::SetUp();
    add_junction(3, 0.0f, 0.0f);
    add_junction(7, 20.0f, 0.0f);
    add_junction(8, 40.0f, 0.0f);
    add_junction(11, 0.0f, 40.0f);
    add_junction(12, 20.0f, 40.0f);
    add_branch(3, 7, {3});
    add_branch(7, 8, {3});
    add_branch(11, 12, {3});
    PFDAT.NREFPR = 0;
    PFDAT.ICAL = 0;
  }
  void TearDown() override {
    PFDAT.ICAL = 0;
    EditorToolTest::TearDown();
  }
  static void add_reference(int id, float p, float surface) {
    int k = ++PFDAT.NREFPR;
    PFDA3.IDRNOL(k) = id;
    PFDA3.RNOINP(k) = p;
    PFDA3.RSPINP(k) = surface;
  }
  // Computed pressures for the five junctions, in table order.
  static void set_results(const float (&p)[5]) {
    PFDAT.NNODE = 5;
    const int ids[5] = {3, 7, 8, 11, 12};
    for (int k = 1; k <= 5; ++k) {
      PFDA4.NODMAP(k) = ids[k - 1];
      PFDA7.PNODE(k) = p[k - 1];
    }
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
  }
  static float computed(int id) {
    float p = -999.0f;
    int istat = 1;
    FIND_PRESSURE(id, p, istat);
    EXPECT_EQ(istat, 0) << id;
    return p;
  }
  static void click(float x, float y) {
    char ch = ' ';
    REFERENCE_EDIT(ch, x, y);
  }
  static void answer(const char* pressure, const char* surface, const char* button,
                     const char* shown_pressure = nullptr) {
    gui_test::answer("Reference pressure definition", [=](gui_test::Window& w) {
      if (shown_pressure) {
        EXPECT_EQ(std::stod(w.field(3)), std::stod(shown_pressure));
      }
      if (pressure) w.set_field(3, pressure);
      if (surface) w.set_field(4, surface);
      w.press(button);
    });
  }
};

}  // namespace

TEST_F(ReferencePressures, ANewReferenceReplacesTheOneOfItsSystem) {
  add_reference(3, 1.0f, 0.5f);
  add_reference(11, 2.0f, 0.0f);
  gui_test::answer("Reference pressure definition", [](gui_test::Window& w) {
    EXPECT_EQ(std::stoi(w.field(1)), 7);
    EXPECT_EQ(std::stoi(w.field(2)), 1);  // the first system
    EXPECT_EQ(std::stod(w.field(3)), 0.0);  // not this junction's entry
    w.set_field(3, "2.5");
    w.set_field(4, "1.0");
    w.press("Ok");
  });
  click(20.3f, 0.2f);
  ASSERT_EQ(PFDAT.NREFPR, 2);
  EXPECT_EQ(PFDA3.IDRNOL(1), 7);
  EXPECT_FLOAT_EQ(PFDA3.RNOINP(1), 2.5f);
  EXPECT_FLOAT_EQ(PFDA3.RSPINP(1), 1.0f);
  EXPECT_EQ(PFDA3.IDRNOL(2), 11);
  EXPECT_TRUE(WAS_CHANGED());
  // Its own entry shows again; a system without one gets a new entry.
  answer(nullptr, nullptr, "Ok", "2.5");
  click(20.0f, 0.0f);
  EXPECT_EQ(PFDAT.NREFPR, 2);
  PFDAT.NREFPR = 1;
  answer("4", nullptr, "Ok");
  click(20.0f, 40.0f);
  ASSERT_EQ(PFDAT.NREFPR, 2);
  EXPECT_EQ(PFDA3.IDRNOL(2), 12);
  EXPECT_FLOAT_EQ(PFDA3.RNOINP(2), 4.0f);
}

// The junction and system numbers only show: a pressure typed at once goes
// into the pressure box, and Tab passes the shown numbers by.
TEST_F(ReferencePressures, OpensInThePressureBoxAndTabPassesTheShownNumbers) {
  gui_test::answer("Reference pressure definition", [](gui_test::Window& w) {
    EXPECT_EQ(w.focused_field(), 3);
    expect_focus_on_input_boxes(w);
    w.press("Cancel");
  });
  click(20.3f, 0.2f);
  EXPECT_EQ(PFDAT.NREFPR, 0);
}

TEST_F(ReferencePressures, CancelChangesNothingAndRemoveAllEmptiesTheTable) {
  add_reference(3, 1.0f, 0.0f);
  answer("9", nullptr, "Cancel");
  click(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(PFDA3.RNOINP(1), 1.0f);
  EXPECT_FALSE(WAS_CHANGED());
  click(60.0f, 20.0f);  // no junction there: no dialog
  answer(nullptr, nullptr, "Remove all");
  click(40.0f, 0.0f);
  EXPECT_EQ(PFDAT.NREFPR, 0);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(ReferencePressures, ValidResultsShiftWithTheNewReference) {
  add_reference(3, 1.0f, 0.0f);
  set_results({1.0f, 1.4f, 0.8f, 2.0f, 1.9f});
  // The new reference at 7, where 1.4 was computed: 3.0 - 1.4 added across
  // the first system only, without a new analysis.
  answer("3.0", nullptr, "Ok");
  click(20.0f, 0.0f);
  EXPECT_EQ(PFDA3.IDRNOL(1), 7);
  EXPECT_FLOAT_EQ(computed(3), 2.6f);
  EXPECT_FLOAT_EQ(computed(7), 3.0f);
  EXPECT_FLOAT_EQ(computed(8), 2.4f);
  EXPECT_FLOAT_EQ(computed(11), 2.0f);
  EXPECT_FLOAT_EQ(computed(12), 1.9f);
  EXPECT_EQ(PFDAT.ICAL, 1);
}

TEST_F(ReferencePressures, AFullTableWarnsAndKeepsItsEntries) {
  for (int k = 1; k <= 1000; ++k) add_reference(3, 1.0f, 0.0f);
  std::vector<std::string> lines;
  answer("2.0", nullptr, "Ok");
  gui_test::answer("Warning", [&](gui_test::Window& w) {
    lines = w.texts();
    w.press("Ok");
  });
  click(0.0f, 40.0f);  // system 11-12 has no entry
  EXPECT_EQ(lines, (std::vector<std::string>{"Attempt to exceed maximum", "number of Reference pressures"}));
  EXPECT_EQ(PFDAT.NREFPR, 1000);
  EXPECT_EQ(PFDA3.IDRNOL(1000), 3);
  EXPECT_FALSE(WAS_CHANGED());
}

TEST_F(ReferencePressures, RenumberingKeepsEveryReferenceOnItsJunction) {
  // Ids 3, 7, 8, 11, 12 in table order become 1..5.
  BRANCHES.ISTART(2) = -7;  // hidden
  CONTROLLERS.NCONT_DEF = 1;
  CONTROLLERS.ICONT_REF(1) = 8;
  ELEMENTS.IEL_DATA(5, IGET_JPOS(3, 1)) = 8;  // the driven valve's copy
  add_reference(11, 1.5f, 0.0f);
  set_results({1.0f, 0.8f, 0.5f, 2.0f, 1.9f});
  EXPECT_EQ(JUNCTION_RENUMBER(), 1);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(JUNCTIONS.JUNC(j).id, j);
  EXPECT_EQ(JUNCTIONS.JUNC_REF, 6);
  EXPECT_EQ(BRANCHES.ISTART(1), 1);
  EXPECT_EQ(BRANCHES.IEND(1), 2);
  EXPECT_EQ(BRANCHES.ISTART(2), -2);
  EXPECT_EQ(BRANCHES.IEND(2), 3);
  EXPECT_EQ(BRANCHES.ISTART(3), 4);
  EXPECT_EQ(CONTROLLERS.ICONT_REF(1), 3);
  EXPECT_EQ(ELEMENTS.IEL_DATA(5, IGET_JPOS(3, 1)), 3);
  EXPECT_EQ(PFDA3.IDRNOL(1), 4);
  // The results stay, each pressure on its junction under the new id.
  EXPECT_TRUE(RESULTS_VALID());
  const float moved[5] = {1.0f, 0.8f, 0.5f, 2.0f, 1.9f};
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(computed(id), moved[id - 1]) << id;
  EXPECT_TRUE(WAS_CHANGED());
  CONTROLLERS.NCONT_DEF = 0;
  // Numbered 1..n already: nothing to count.
  NO_CHANGES();
  JUNCTION_RENUMBER();
  EXPECT_FALSE(WAS_CHANGED());
}

TEST_F(ReferencePressures, RenumberingMapsEveryIdFromItsOldValue) {
  // Ids 3, 1, 2 in table order: 3 -> 1, 1 -> 2, 2 -> 3. Mapping in place one
  // id after the other would take 1 on to 2 and then to 3.
  NEW_SYSTEM1();
  PFDAT.NREFPR = 0;
  add_junction(3, 0.0f, 0.0f);
  add_junction(1, 20.0f, 0.0f);
  add_junction(2, 40.0f, 0.0f);
  add_branch(3, 1, {3});
  add_branch(1, 2, {3});
  add_reference(2, 1.0f, 0.0f);
  NO_CHANGES();
  JUNCTION_RENUMBER();
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(JUNCTIONS.JUNC(j).id, j);
  EXPECT_EQ(BRANCHES.ISTART(1), 1);
  EXPECT_EQ(BRANCHES.IEND(1), 2);
  EXPECT_EQ(BRANCHES.ISTART(2), 2);
  EXPECT_EQ(BRANCHES.IEND(2), 3);
  EXPECT_EQ(PFDA3.IDRNOL(1), 3);
  EXPECT_TRUE(WAS_CHANGED());
}

TEST_F(ReferencePressures, DeleteUnusedKeepsJunctionsOfHiddenBranches) {
  add_junction(20, 60.0f, 0.0f);
  add_junction(21, 60.0f, 20.0f);
  add_junction(22, 80.0f, 20.0f);
  add_branch(-20, 21, {3});
  EXPECT_EQ(DELETE_UNUSED(), 1);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 7);
  EXPECT_EQ(JUNCTIONS.JUNC(6).id, 20);
  EXPECT_EQ(JUNCTIONS.JUNC(7).id, 21);
  EXPECT_TRUE(WAS_CHANGED());
  // Nothing left to remove: no change.
  NO_CHANGES();
  DELETE_UNUSED();
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 7);
  EXPECT_FALSE(WAS_CHANGED());
}
