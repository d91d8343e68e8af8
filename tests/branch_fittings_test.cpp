// The end fittings of the branch dialog: which ends offer them, the abrupt
// and gradual choices with the contraction table, tees, and the lengths the
// report takes. Expected angles and lengths by hand from
// A = 2 atan(dD / 2L) and length = (dD / 2) / tan(A / 2).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "branch_dialog_test_support.h"
#include "solver/solver.h"

namespace {

// Branch 1 from junction 1 to 2 of 100 mm; branch 2 of 50 mm starts where it ends.
class Fittings : public BranchDialogTest {
 protected:
  void SetUp() override {
    BranchDialogTest::SetUp();
    add_junction(1, 10.0f, 10.0f);
    add_junction(2, 40.0f, 10.0f);
    add_junction(3, 70.0f, 10.0f);
    add_branch(1, 2, {KIND_PIPE}, 100.0f);
    add_branch(2, 3, {KIND_PIPE}, 50.0f);
  }
  // Opens branch 2, answers the gradual start dialog with FN, then Cancel.
  static void on_gradual_start(std::function<void(gui_test::Window&)> fn) {
    gui_test::answer("Branch details", [](gui_test::Window& w) {
      w.click_picture("GRA_RED");
      w.press("&Cancel");
    });
    gui_test::answer("Gradual Contraction", std::move(fn));
    open_on(2);
  }
  struct Shown {
    std::string angle, length;
  };
  static Shown gradual_start_shown() {
    Shown s;
    on_gradual_start([&s](gui_test::Window& g) {
      s.angle = g.field(1);
      s.length = g.field(2);
      g.press("&Cancel");
    });
    return s;
  }
};

}  // namespace

TEST_F(Fittings, OfferedEndsFollowTheSingleLargerNeighbour) {
  add_junction(4, 90.0f, 10.0f);
  add_junction(5, 40.0f, 30.0f);
  add_branch(3, 4, {KIND_PIPE}, 50.0f);  // same size at the end of branch 2
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_TRUE(w.picture_enabled("ABR_RED"));
    EXPECT_TRUE(w.picture_enabled("GRA_RED"));
    EXPECT_FALSE(w.picture_enabled("ABR_ENL"));
    EXPECT_FALSE(w.picture_enabled("GRA_ENL"));
    EXPECT_FALSE(w.picture_enabled("TEELEFT"));
    EXPECT_FALSE(w.picture_enabled("TEERIGH"));
    w.press("&Cancel");
  });
  open_on(2);
  // A third branch at junction 2: no reducer any more, the tee instead.
  add_branch(2, 5, {KIND_PIPE}, 80.0f);
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_FALSE(w.picture_enabled("ABR_RED"));
    EXPECT_FALSE(w.picture_enabled("GRA_RED"));
    EXPECT_TRUE(w.picture_enabled("TEELEFT"));
    w.press("&Cancel");
  });
  open_on(2);
}

TEST_F(Fittings, GradualReducerFromTheTableAndReopened) {
  table("100 200\n");
  on_gradual_start([](gui_test::Window& g) {
    EXPECT_EQ(g.field(1), "14.3");   // 2 atan(25 / 200) = 14.250 degrees
    EXPECT_EQ(g.field(2), "199.3");  // 25 / tan(7.15 deg)
    g.press("&Ok");
  });
  EXPECT_EQ(BRANCHES.IENLARGE(2), 72);  // NINT(71.5)
  EXPECT_TRUE(WAS_CHANGED());
  Shown s = gradual_start_shown();
  EXPECT_EQ(s.angle, "14.4");
  EXPECT_EQ(s.length, "197.9");  // 25 / tan(7.2 deg) = 197.92
  float len = 0.0f;
  GET_CONTRACTION_LENGTH(2, len);
  EXPECT_FLOAT_EQ(len, 197.9f);
}

TEST_F(Fittings, WithoutATableTheAngleIs45Degrees) {
  on_gradual_start([](gui_test::Window& g) {
    EXPECT_EQ(g.field(1), "45");
    EXPECT_EQ(g.field(2), "60.4");  // 25 / tan(22.5 deg) = 60.36
    g.press("&Ok");
  });
  EXPECT_EQ(BRANCHES.IENLARGE(2), 225);
  // A table in the folder is not read while no library folder is set.
  table("100 200\n");
  NETWORKI.ILEN_LIB = 0;
  EXPECT_EQ(gradual_start_shown().angle, "45");
}

TEST_F(Fittings, AngleBoxIsClampedAndNoneRemovesTheFitting) {
  BRANCHES.IENLARGE(2) = 72;
  on_gradual_start([](gui_test::Window& g) {
    g.set_field(1, "200");
    EXPECT_EQ(g.field(1), "179.8");
    EXPECT_EQ(g.field(2), "0");  // 25 tan(0.1 deg) = 0.04
    g.set_field(1, "0");
    EXPECT_EQ(g.field(1), "0.2");
    EXPECT_EQ(g.field(2), "14323.9");  // 25 / tan(0.1 deg)
    g.press("&Cancel");
  });
  EXPECT_EQ(BRANCHES.IENLARGE(2), 72);
  NO_CHANGES();
  on_gradual_start([](gui_test::Window& g) { g.press("&None"); });
  EXPECT_EQ(BRANCHES.IENLARGE(2), 0);
  EXPECT_TRUE(WAS_CHANGED());
  // Ok on an unchanged code counts nothing.
  BRANCHES.IENLARGE(2) = 72;
  NO_CHANGES();
  on_gradual_start([](gui_test::Window& g) { g.press("&Ok"); });
  EXPECT_EQ(BRANCHES.IENLARGE(2), 72);
  EXPECT_FALSE(WAS_CHANGED());
}

TEST_F(Fittings, TinyStepOverALongTableLengthStillHasAnAngle) {
  BRANCHES.BRANCH_DIA(1) = 50.01f;
  table("50 200\n");
  Shown s = gradual_start_shown();
  EXPECT_EQ(s.angle, "0.2");   // 2 atan(0.005 / 200) rounds to 0.0
  EXPECT_EQ(s.length, "2.9");  // 0.005 / tan(0.1 deg) = 2.86
}

TEST_F(Fittings, TableLinesNearestDiameterWinsAndBadLinesAreSkipped) {
  // The nearest to 100 is 98 (distance 2) over 103; the earlier of two equals wins;
  // lines without two numbers are left out; a comma may separate the two.
  table("no numbers here\n150\n103 999\n98 , 200 rest of the line\n102, 50\n");
  EXPECT_EQ(gradual_start_shown().angle, "14.3");
}

TEST_F(Fittings, AbruptCodesAndTheirLength) {
  // 2000 mm onto 100 mm: dD / 2 = 950; abrupt 179.8 deg: 950 tan(0.1 deg) = 1.658.
  BRANCHES.BRANCH_DIA(1) = 2000.0f;
  for (int code : {900, 950}) {
    BRANCHES.IENLARGE(2) = code;
    BRANCHES.BRANCH_DIA(2) = 100.0f;
    float len = 0.0f;
    GET_CONTRACTION_LENGTH(2, len);
    EXPECT_FLOAT_EQ(len, 1.7f) << code;
    EXPECT_EQ(gradual_start_shown().angle, "179.8") << code;
  }
  // The abrupt toggle: gradual becomes abrupt, pressed again the fitting goes.
  BRANCHES.IENLARGE(2) = 72;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_TRUE(w.picture_down("GRA_RED"));
    w.click_picture("ABR_RED");
    EXPECT_EQ(BRANCHES.IENLARGE(2), 900);
    EXPECT_TRUE(w.picture_down("ABR_RED"));
    EXPECT_FALSE(w.picture_down("GRA_RED"));
    w.click_picture("ABR_RED");
    EXPECT_EQ(BRANCHES.IENLARGE(2), 0);
    EXPECT_FALSE(w.picture_down("ABR_RED"));
    w.press("&Cancel");
  });
  open_on(2);
  EXPECT_EQ(BRANCHES.IENLARGE(2), 0);  // the dialog's Cancel keeps the choice
}

TEST_F(Fittings, BothEndsShowTheirOwnCode) {
  add_junction(4, 90.0f, 10.0f);
  add_branch(3, 4, {KIND_PIPE}, 100.0f);
  BRANCHES.IENLARGE(2) = 72900;
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_TRUE(w.picture_down("ABR_RED"));
    EXPECT_FALSE(w.picture_down("GRA_RED"));
    EXPECT_TRUE(w.picture_down("GRA_ENL"));
    EXPECT_FALSE(w.picture_down("ABR_ENL"));
    w.click_picture("ABR_ENL");  // the end's code only
    EXPECT_EQ(BRANCHES.IENLARGE(2), 900900);
    w.press("&Cancel");
  });
  open_on(2);
  float len = 0.0f;
  GET_EXPANSION_LENGTH(2, len);
  EXPECT_FLOAT_EQ(len, 0.0f);  // 25 tan(0.1 deg) = 0.04
}

TEST_F(Fittings, ANeighbourNoLargerClearsTheCodeOnOpening) {
  struct Case {
    float neighbour;
    int code;
    int kept;
    bool counted;
  } cases[] = {
      {1.000001f, 225, 0, true},   // 1.0e-6 mm larger is not larger
      {1.0f, 0, 0, false},         // nothing to clear: no change counted
      {1.00001f, 225, 225, false}, // larger: kept
  };
  for (const Case& c : cases) {
    BRANCHES.BRANCH_DIA(1) = c.neighbour;
    BRANCHES.BRANCH_DIA(2) = 1.0f;
    BRANCHES.IENLARGE(2) = c.code;
    NO_CHANGES();
    gui_test::answer("Branch details", [](gui_test::Window& w) { w.press("&Cancel"); });
    open_on(2);
    EXPECT_EQ(BRANCHES.IENLARGE(2), c.kept) << c.neighbour;
    EXPECT_EQ(WAS_CHANGED(), c.counted) << c.neighbour;
  }
}

TEST_F(Fittings, ATeeAtAStartTakesTheTeeFromTheOtherEnds) {
  add_junction(5, 40.0f, 30.0f);
  add_branch(2, 5, {KIND_PIPE}, 80.0f);
  BRANCHES.ITEE_END(1) = 1;
  BRANCHES.ITEE_START(3) = 1;
  NO_CHANGES();
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_FALSE(w.picture_down("TEELEFT"));
    w.click_picture("TEELEFT");
    w.press("&Cancel");
  });
  open_on(2);
  EXPECT_EQ(BRANCHES.ITEE_START(2), 1);
  EXPECT_EQ(BRANCHES.ITEE_END(1), 0);
  EXPECT_EQ(BRANCHES.ITEE_START(3), 0);
  EXPECT_TRUE(WAS_CHANGED());
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_TRUE(w.picture_down("TEELEFT"));
    w.click_picture("TEELEFT");
    w.press("&Cancel");
  });
  open_on(2);
  EXPECT_EQ(BRANCHES.ITEE_START(2), 0);
}

TEST(ContractionTable, TheProjectsTableIsFoundAndEveryLineParses) {
  const std::string folder = checkout_library_in(test_folder());
  NETWORKT.LIB_LOC = folder;
  NETWORKI.ILEN_LIB = static_cast<int>(folder.size());
  std::ifstream in(LIBRARY_FILE("contract.lib"));
  ASSERT_TRUE(in.good());
  std::string line;
  int n = 0;
  double last = 0.0;
  while (std::getline(in, line)) {
    ++n;
    double dia = 0.0, len = 0.0;
    char rest[2] = {};
    ASSERT_GE(std::sscanf(line.c_str(), "%lf %lf%1s", &dia, &len, rest), 2) << line;
    EXPECT_GT(dia, last) << line;  // bores in increasing order
    EXPECT_GE(len, 1.0) << line;
    last = dia;
  }
  EXPECT_GE(n, 10);
  NETWORKT.LIB_LOC = "";
  NETWORKI.ILEN_LIB = 0;
}

TEST_F(Fittings, ReportLengthsOfEveryCode) {
  // dD / 2 = 25 mm: code / 5 degrees below 900; 900 and above are abrupt,
  // 179.8 degrees, 25 tan(0.1 deg) = 0.04.
  struct Case {
    int code;
    float start, end;
  } cases[] = {{72, 197.9f, 197.9f}, {225, 60.4f, 60.4f}, {900, 0.0f, 0.0f}, {950, 0.0f, 0.0f}, {999, 0.0f, 0.0f}};
  add_junction(4, 90.0f, 10.0f);
  add_branch(3, 4, {KIND_PIPE}, 100.0f);  // branch 2 ends where a 100 mm branch starts
  for (const Case& c : cases) {
    BRANCHES.IENLARGE(2) = 1000 * c.code + c.code;
    float start = -1.0f, end = -1.0f;
    GET_CONTRACTION_LENGTH(2, start);
    GET_EXPANSION_LENGTH(2, end);
    EXPECT_FLOAT_EQ(start, c.start) << c.code;
    EXPECT_FLOAT_EQ(end, c.end) << c.code;
  }
}
