// The "Branch Fluid Details" dialog opened by a click in Branch > Fluid mode:
// library fluids following the temperature, "Fixed" values as typed, the
// fluid list, stepping with Previous and Next, All and All Zero, Cancel.
// Fields: 1 branch number, 2 name, 3 temperature, 4 viscosity, 5 density,
// 6 specific heat, 7 vapour pressure; list 1 the fluids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/focus_check.h"
#include "branch_dialog_test_support.h"
#include "solver/solver.h"

namespace {

constexpr const char* FLUID = "Branch Fluid Details";

// Water by the property polynomials of the fluid library, evaluated in
// double precision by a short script: density kg/m^3, kinematic viscosity
// cSt, specific heat kJ/kg.K, vapour pressure bar abs.
struct Water {
  double t, den, vis, cp, vap;
};
constexpr Water WATER_20 = {20.0, 998.14804, 1.0039621, 4.1831993, 0.023368004};
constexpr Water WATER_60 = {60.0, 983.18646, 0.47480651, 4.1853423, 0.19918948};
constexpr Water WATER_80 = {80.0, 971.78351, 0.36425296, 4.1981877, 0.47354355};

// Junctions 1..4 along y = 10; branches 1-2, 2-3, 3-4.
class FluidDialog : public BranchDialogTest {
 protected:
  void SetUp() override {
    BranchDialogTest::SetUp();
    for (int j = 1; j <= 4; ++j) add_junction(j, 10.0f + 25.0f * (j - 1), 10.0f);
    for (int b = 1; b <= 3; ++b) add_branch(b, b + 1, {KIND_PIPE}, 100.0f);
    BRANCHES_TEXT.BRANCH_NAMES(2) = "Return";
  }
  static float mid_x(int b) { return 22.5f + 25.0f * (b - 1); }
  // A left click on branch B in Branch > Fluid mode.
  static void click_fluid(int b, float y = 10.5f) {
    if (DRAWING_TOOLS.IBRAN_FLU == 0) {
      DRAWING_TOOLS.IBRAN_FLU = 1;
      BRANCH_FLU_MODE();
    }
    const int px = static_cast<int>(mid_x(b) * 2.0f), py = 99 - static_cast<int>(y * 2.0f);
    gui_test::mouse(1, gui_test::Mouse::LEFT_DOWN, px, py);
    gui_test::mouse(1, gui_test::Mouse::LEFT_UP, px, py);
  }
  static double number(const gui_test::Window& w, int field) { return std::strtod(w.field(field).c_str(), nullptr); }
  static void expect_water(const gui_test::Window& w, const Water& x) {
    EXPECT_NEAR(number(w, 4), x.vis, 1e-5 * x.vis) << x.t;
    EXPECT_NEAR(number(w, 5), x.den, 1e-5 * x.den) << x.t;
    EXPECT_NEAR(number(w, 6), x.cp, 1e-5 * x.cp) << x.t;
    EXPECT_NEAR(number(w, 7), x.vap, 1e-4 * x.vap) << x.t;
  }
  static void set_fluid(int b, float vis, float den, float t, int type) {
    BRANCHES.BRANCH_VISC(b) = vis;
    BRANCHES.BRANCH_DENS(b) = den;
    BRANCHES.BRANCH_TEMP(b) = t;
    BRANCHES.BRANCH_CP(b) = 4.0f;
    BRANCHES.BRANCH_VAP(b) = 0.5f;
    BRANCHES.IFLUID_TYPE(b) = type;
  }
  static long dialogs_opened() {
    std::vector<std::string> c = gui_test::opened_captions();
    return std::count(c.begin(), c.end(), FLUID);
  }
};

}  // namespace

TEST_F(FluidDialog, ABranchNeverEditedOpensFixedAndWaterFollowsTheTemperature) {
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "1");
    EXPECT_EQ(w.list_rows(1),
              (std::vector<std::string>{"Fixed", "Water", "Sea water", "10% Ethylene Glycol", "20% Ethylene Glycol"}));
    EXPECT_EQ(PIPE_ROUGH.KFLUID, 1);
    for (int f = 3; f <= 7; ++f) EXPECT_EQ(w.field(f), "0") << f;
    EXPECT_EQ(PIPE_ROUGH_UNITS.UNITS(1).trim(), "cSt");
    EXPECT_EQ(PIPE_ROUGH_UNITS.UNITS(2).trim(), "kg/m^3");
    EXPECT_EQ(PIPE_ROUGH_UNITS.UNITS(3).trim(), "[-]");
    w.set_field(3, "20");
    w.choose(1, 2);
    expect_water(w, WATER_20);
    w.set_field(3, "60");
    expect_water(w, WATER_60);
    w.set_field(3, "80");  // above 65 degC the second vapour pressure set
    expect_water(w, WATER_80);
    w.set_field(3, "20");
    w.press("&Ok");
  });
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  click_fluid(1);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(1), 2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_TEMP(1), 20.0f);
  EXPECT_NEAR(BRANCHES.BRANCH_DENS(1), WATER_20.den, 1e-5 * WATER_20.den);
  EXPECT_NEAR(BRANCHES.BRANCH_VISC(1), WATER_20.vis, 1e-5 * WATER_20.vis);
  EXPECT_NEAR(BRANCHES.BRANCH_CP(1), WATER_20.cp, 1e-5 * WATER_20.cp);
  EXPECT_NEAR(BRANCHES.BRANCH_VAP(1), WATER_20.vap, 1e-4 * WATER_20.vap);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);  // Ok counts one
  EXPECT_EQ(PFDAT.ICAL, 0);            // results out of date
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(2), 0);
}

// The branch number and name only show: the dialog opens in its first box
// that takes input and Tab passes them by.
TEST_F(FluidDialog, OpensInTheFirstInputBoxAndTabPassesTheBranchBoxes) {
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_FALSE(w.field_typable(1));
    EXPECT_FALSE(w.field_typable(2));
    expect_focus_on_input_boxes(w);
    w.press("&Cancel");
  });
  click_fluid(1);
  EXPECT_EQ(dialogs_opened(), 1);
}

TEST_F(FluidDialog, FixedKeepsTheTypedValuesWhateverTheTemperature) {
  set_fluid(2, 5.0f, 900.0f, 15.0f, 1);
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(2), "Return");
    EXPECT_EQ(w.field(4), "5");
    w.set_field(4, "12.5");
    w.set_field(5, "870.1");
    w.set_field(3, "50");
    EXPECT_EQ(w.field(4), "12.5");
    EXPECT_EQ(w.field(5), "870.1");
    EXPECT_EQ(w.field(6), "4");
    EXPECT_EQ(w.field(7), "0.5");
    w.press("&Ok");
  });
  click_fluid(2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(2), 12.5f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DENS(2), 870.1f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_TEMP(2), 50.0f);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(2), 1);
}

TEST_F(FluidDialog, ANumberTheListDoesNotHoldShowsFixedAndIsKeptUntilAFluidIsPicked) {
  struct Case {
    int stored;
    int pick;  // list line chosen, 0 none
    int kept;
  } cases[] = {{7, 0, 7}, {0, 0, 1}, {-2, 0, 1}, {7, 3, 3}, {0, 2, 2}, {4, 0, 4}};  // 0 shows Fixed and stores it
  for (const Case& c : cases) {
    set_fluid(3, 2.0f, 950.0f, 20.0f, c.stored);
    gui_test::answer(FLUID, [&c](gui_test::Window& w) {
      EXPECT_EQ(w.list_rows(1).size(), 5u);
      EXPECT_EQ(PIPE_ROUGH.KFLUID, c.stored >= 1 && c.stored <= 5 ? c.stored : 1) << c.stored;
      if (c.pick != 0) w.choose(1, c.pick);
      w.press("&Ok");
    });
    click_fluid(3);
    EXPECT_EQ(BRANCHES.IFLUID_TYPE(3), c.kept) << c.stored << " " << c.pick;
  }
  // Water, then "Fixed" picked back: the typed values stay and Fixed is stored.
  set_fluid(3, 2.0f, 950.0f, 20.0f, 7);
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    w.choose(1, 2);
    w.set_field(4, "3");
    w.choose(1, 1);
    EXPECT_EQ(w.field(4), "3");
    w.press("&Ok");
  });
  click_fluid(3);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(3), 1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(3), 3.0f);
}

TEST_F(FluidDialog, PreviousAndNextStoreWithoutCountingAndCancelKeepsWhatTheyStored) {
  // Each step closes the dialog and shows it again for the new branch.
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "1");
    EXPECT_FALSE(w.button_enabled("&Previous"));
    EXPECT_TRUE(w.button_enabled("&Next"));
    w.set_field(4, "3");
    w.press("&Next");
  });
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "2");
    EXPECT_EQ(w.field(4), "0");
    EXPECT_TRUE(w.button_enabled("&Previous"));
    EXPECT_TRUE(w.button_enabled("&Next"));
    w.set_field(4, "4");
    w.press("&Next");
  });
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "3");
    EXPECT_FALSE(w.button_enabled("&Next"));
    w.press("&Previous");
  });
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(4), "4");  // stored by Next
    w.set_field(4, "9");
    w.press("&Cancel");
  });
  NO_CHANGES();
  click_fluid(1);
  EXPECT_EQ(dialogs_opened(), 4);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(1), 3.0f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(2), 4.0f);  // Cancel left out the 9
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_EQ(BRANCHES.ID_CURRENT, 2);  // the branch shown last
}

TEST_F(FluidDialog, AllCopiesToEveryBranchAllZeroOnlyToThoseWithoutViscosity) {
  add_junction(5, 90.0f, 30.0f);
  add_branch(4, 5, {KIND_PIPE});
  set_fluid(2, 2.5f, 900.0f, 30.0f, 1);
  BRANCHES.ISTART(3) = -3;  // hidden branches are given the fluid too
  for (const char* button : {"All &Zero", "&All"}) {
    const bool all = std::string(button) == "&All";
    gui_test::answer(FLUID, [button](gui_test::Window& w) {
      w.set_field(3, "20");
      w.choose(1, 2);
      w.press(button);
    });
    NO_CHANGES();
    click_fluid(1);
    EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1) << button;
    for (int b = 1; b <= 4; ++b) {
      const bool given = all || b != 2;
      EXPECT_EQ(BRANCHES.IFLUID_TYPE(b), given ? 2 : 1) << button << " " << b;
      EXPECT_NEAR(BRANCHES.BRANCH_DENS(b), given ? WATER_20.den : 900.0, 0.01) << button << " " << b;
      EXPECT_NEAR(BRANCHES.BRANCH_VISC(b), given ? WATER_20.vis : 2.5, 1e-5) << button << " " << b;
      EXPECT_FLOAT_EQ(BRANCHES.BRANCH_TEMP(b), given ? 20.0f : 30.0f) << button << " " << b;
      EXPECT_NEAR(BRANCHES.BRANCH_VAP(b), given ? WATER_20.vap : 0.5, 1e-6) << button << " " << b;
    }
  }
}

TEST_F(FluidDialog, EscapeIsCancelAndNothingOpensBesideOrOnAHiddenBranch) {
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    w.set_field(4, "7");
    w.close();  // as Escape: the window closes with no button
  });
  NO_CHANGES();
  click_fluid(1);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(1), 0.0f);
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_EQ(dialogs_opened(), 1);
  click_fluid(1, 30.0f);
  BRANCHES.ISTART(2) = -2;
  click_fluid(2);
  EXPECT_EQ(dialogs_opened(), 1);
  // Next onto a hidden branch stores the branch shown and ends the dialog.
  gui_test::answer(FLUID, [](gui_test::Window& w) {
    w.set_field(4, "6");
    w.press("&Next");
  });
  click_fluid(1);
  EXPECT_EQ(dialogs_opened(), 2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(1), 6.0f);
}

TEST_F(FluidDialog, FixedWithTypedPropertiesAndAllStoresFixedInEveryBranch) {
  // Branches never edited (type 0); "Fixed" is already the highlighted line.
  for (const bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "Fixed picked" : "Fixed as shown");
    for (int b = 1; b <= 3; ++b) set_fluid(b, 0.0f, 0.0f, 0.0f, 0);
    gui_test::answer(FLUID, [pick](gui_test::Window& w) {
      if (pick) w.choose(1, 1);
      w.set_field(4, "1.5");
      w.set_field(5, "870");
      w.press("&All");
    });
    click_fluid(1);
    for (int b = 1; b <= 3; ++b) {
      EXPECT_EQ(BRANCHES.IFLUID_TYPE(b), 1) << b;
      EXPECT_FLOAT_EQ(BRANCHES.BRANCH_VISC(b), 1.5f) << b;
      EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DENS(b), 870.0f) << b;
    }
  }
}
