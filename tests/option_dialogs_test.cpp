// The option dialogs: annotation switches with their exclusive groups, the
// text scale kept in velmor.ini, the calculation tolerances and the status
// counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace {

class OptionDialogs : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
  }
};

}  // namespace

TEST_F(OptionDialogs, AnnotationTicksActAtOnceAndGroupsExclude) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  T.IREFPR_NUM = 0;
  gui_test::answer("Annotation options", [&T](gui_test::Window& w) {
    // The empty network's choices.
    EXPECT_TRUE(w.is_checked("Junctions"));
    EXPECT_TRUE(w.is_checked("Junction numbers"));
    EXPECT_TRUE(w.is_checked("bar"));
    EXPECT_TRUE(w.is_checked("m^3/h"));
    EXPECT_TRUE(w.is_checked("Branch names"));
    w.click("Calculated gauge pressures");  // junction labels: numbers go
    EXPECT_EQ(T.IJUNC_PRES, 1);
    EXPECT_FALSE(w.is_checked("Junction numbers"));
    w.click("kPascal");  // pressure unit
    EXPECT_FALSE(w.is_checked("bar"));
    w.click("Calculated velocities");  // branch labels: numbers and names go
    EXPECT_FALSE(w.is_checked("Branch numbers"));
    EXPECT_FALSE(w.is_checked("Branch names"));
    w.click("kg/sec");  // flow unit
    EXPECT_FALSE(w.is_checked("m^3/h"));
    w.click("Ghost hidden");  // in no group: nothing else changes
    EXPECT_TRUE(w.is_checked("Calculated velocities"));
    w.click("Junctions");
    EXPECT_TRUE(w.is_checked("Calculated gauge pressures"));
    w.click("Calculated gauge pressures");  // unticked: the group may be empty
    w.press("OK no draw");
  });
  EXPECT_EQ(IANNOTATE(), 1);
  EXPECT_EQ(T.IJUNC_NUM + T.IJUNC_PRES + T.IJUNC_PRES_ABS + T.IREFPR_NUM + T.ITEMP_PLOT, 0);
  EXPECT_EQ(T.IBAR, 0);
  EXPECT_EQ(T.IPASCAL, 1);
  EXPECT_EQ(T.IBRANCH_VELS, 1);
  EXPECT_EQ(T.IBRANCH_NUM + T.IBRANCH_SYSTEM + T.IBRANCH_NAM + T.IBRANCH_DIAM + T.IBRANCH_HEAD + T.IBRANCH_FLOW, 0);
  EXPECT_EQ(T.IKG_PER_SEC, 1);
  EXPECT_EQ(T.IM3_PER_HR + T.IM3_PER_SEC + T.ILITRE_PER_MIN, 0);
  EXPECT_EQ(T.GHOST_BRANCH, 1);
  EXPECT_EQ(T.IJUNC_DISPL, 0);
  EXPECT_EQ(T.IJUNC_INVIS, 1);
  EXPECT_EQ(T.IDRAW_DIRECT, 1);
}

TEST_F(OptionDialogs, TextScaleKeptInTheSettingsFile) {
  const std::string dir = test_folder();
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const std::string ini = dir + "/Quarnix/velmor.ini";
  // Nothing stored yet: 1.0 is shown; 1.5 typed is stored and taken.
  gui_test::answer("Text", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "1");
    w.set_field(1, "1.5");
    w.press("OK");
  });
  EXPECT_EQ(ITEXT_OPTIONS(), 1);
  EXPECT_EQ(TEXT_OPTS.USER_TEXT_SCALE, 1.5f);
  double stored = 0.0;
  GET_INI_REAL8(ini, "Text", "UserTextScale", stored);
  EXPECT_EQ(stored, 1.5);

  // Opened again it shows the stored value; 0, negatives and non-numbers
  // become 1.0.
  for (const char* typed : {"0", "-2", "nan", "inf"}) {
    SCOPED_TRACE(typed);
    gui_test::answer("Text", [typed](gui_test::Window& w) {
      w.set_field(1, typed);
      w.press("OK");
    });
    ITEXT_OPTIONS();
    EXPECT_EQ(TEXT_OPTS.USER_TEXT_SCALE, 1.0f);
    GET_INI_REAL8(ini, "Text", "UserTextScale", stored);
    EXPECT_EQ(stored, 1.0);
  }
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(OptionDialogs, TolerancesInPercentAndDegrees) {
  PERMISSABLE_ERROR.TOLE = 2.0e-5f;
  PERMISSABLE_ERROR.TEMP_ERR_MAX = 0.01f;
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    // 2e-5 as a fraction is 0.002 %, worked out in single precision
    // (python3: float32(float32(2e-5) * 100) = 0.00199999986216426), shown
    // to the 6 decimal digits a single-precision value holds.
    EXPECT_EQ(w.field(1), "0.002");
    EXPECT_EQ(w.field(2), "0.01");  // float32(0.01) = 0.00999999977648258
    w.set_field(1, "0.5");
    w.set_field(2, "0.2");
    w.press("OK");
  });
  EXPECT_EQ(SET_TOLERANCES(), 1);
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 0.005f);  // 0.5 % / 100
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.2f);

  // Cancel changes nothing.
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    w.set_field(1, "3");
    w.press("Cancel");
  });
  SET_TOLERANCES();
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 0.005f);
}

TEST_F(OptionDialogs, TolerancesRaisedToTheLeastAndKeptInRange) {
  // 0 is raised to 0.001: TOLE = 0.001 / 100 = 1e-5, TEMP_ERR_MAX = 0.001.
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    w.set_field(1, "0");
    w.set_field(2, "0");
    w.press("OK");
  });
  SET_TOLERANCES();
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 1.0e-5f);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.001f);

  // Outside 0..10 % and 0..20 C, or no number, a typed value is not taken.
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    w.set_field(1, "4");
    w.set_field(2, "15");
    w.set_field(1, "11");
    w.set_field(2, "-1");
    EXPECT_EQ(w.field(1), "4");
    EXPECT_EQ(w.field(2), "15");
    w.set_field(1, "nan");
    w.press("OK");
  });
  SET_TOLERANCES();
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 0.04f);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 15.0f);
}

TEST_F(OptionDialogs, TolerancesOkCountsAChangeOnlyForANewValue) {
  PERMISSABLE_ERROR.TOLE = 1.0e-5f;
  PERMISSABLE_ERROR.TEMP_ERR_MAX = 0.005f;
  NO_CHANGES();
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "0.001");
    EXPECT_EQ(w.field(2), "0.005");
    w.press("OK");
  });
  SET_TOLERANCES();
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 1.0e-5f);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.005f);
  EXPECT_FALSE(WAS_CHANGED());
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    w.set_field(1, "0.002");
    w.press("OK");
  });
  SET_TOLERANCES();
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 2.0e-5f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 1);
}

TEST_F(OptionDialogs, DefaultButtonFillsTheFieldsAndStaysOpen) {
  gui_test::answer("Calculation tolerances", [](gui_test::Window& w) {
    w.set_field(1, "5");
    w.set_field(2, "7");
    w.press("Default");
    EXPECT_TRUE(w.is_open());
    EXPECT_EQ(w.field(1), "0.001");
    EXPECT_EQ(w.field(2), "0.005");
    w.press("OK");
  });
  SET_TOLERANCES();
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 1.0e-5f);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.005f);
}

TEST_F(OptionDialogs, StatusCounts) {
  for (int id = 1; id <= 4; ++id) add_junction(id, 0.0f, 0.0f);
  add_branch(1, 2, {3, 3});
  add_branch(2, 3, {3});
  add_branch(3, 4, {3, 5, 3, 3});
  gui_test::answer("Status", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "4");
    EXPECT_EQ(w.field(2), "3");
    EXPECT_EQ(w.field(3), "7");  // 2 + 1 + 4 elements
    w.press("Ok");
  });
  EXPECT_EQ(ISTATUS_BOX(), 1);

  NEW_SYSTEM1();
  gui_test::answer("Status", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(3), "0");
    w.press("Ok");
  });
  ISTATUS_BOX();
}
