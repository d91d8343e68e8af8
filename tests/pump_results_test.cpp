// The pump results window: the list line builder, each pump element's
// operating point read from its curve at its speed, the rows in analysis
// order, asterisks for numbers that do not fit, curves outside the library,
// missing densities, many pumps and the refusal without valid results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_test.h"
#include "results/results.h"
#include "solver/solver.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace {

const char* const CAPTION = "Centrifugal pump results";

// The pump loop with NPSH (0, 1), (100, 3), power (0, 3), (100, 7),
// efficiency (0, 50), (100, 90) on curve 1 of design speed 1450 rpm, the
// pump at 2900 rpm; as results 27.777779 kg/s (100 m3/h at 1000 kg/m3) in
// branch 1 and 1.5 bar at junction 1.
class PumpResults : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
    build_pump_loop();
    PUMP_DATA.HEADNPSH(1, 1) = 1.0f;
    PUMP_DATA.HEADNPSH(3, 1) = 3.0f;
    PUMP_DATA.FLOWPOWR(1, 1) = 3.0f;
    PUMP_DATA.FLOWPOWR(3, 1) = 7.0f;
    PUMP_DATA.FLOWEFFY(1, 1) = 50.0f;
    PUMP_DATA.FLOWEFFY(3, 1) = 90.0f;
    PUMP_DATA.PUMP_SPEED_STORE(1) = 1450.0f;
    PUMPDATA_TEXT.PUMPID(1) = "Main curve";
    ELEMENTS.EL_DATA(11, 1) = 2900.0f;
    ELEMENTS_TEXT.ELEMENT_NAME(1) = "P-101";
    results(27.777779f, 1000.0f);
  }
  void TearDown() override {
    PFDAT.ICAL = 0;
    GuiTest::TearDown();
  }
  static void results(float massflow, float density) {
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    PFDAT.NNODE = 2;
    PFDA4.NODMAP(1) = 1;
    PFDA4.NODMAP(2) = 2;
    PFDA7.PNODE(1) = 1.5f;
    PFDA4.NBRANCH_REQUIRED = 1;
    PFDA4.IREQUIRED_BRANCH(1) = 1;
    PFDA7.Q0(1) = massflow;
    for (int s = 1; s <= MAX_ELEMENTS; ++s) ELEMENTS.ELEM_DENS(s) = density;
  }
  // The rows shown, as the list view holds them.
  static std::vector<std::string> shown(int* count = nullptr) {
    std::vector<std::string> rows;
    gui_test::answer(CAPTION, [&](gui_test::Window& w) {
      rows = w.list_rows(1);
      w.close();
    });
    EXPECT_EQ(PRINT_PUMPS(), 1);
    if (count) *count = static_cast<int>(rows.size());
    return rows;
  }
};

}  // namespace

TEST_F(PumpResults, BuildListLineAppendsAfterTheLastNonBlank) {
  Text<200> line;
  BUILD_LIST_LINE(line, '|', "Tag_60", 200);
  BUILD_LIST_LINE(line, '|', "    ", 200);  // a blank field keeps its bar
  BUILD_LIST_LINE(line, '|', "x", 200);
  EXPECT_EQ(line.trim(), "|Tag_60||x");
  Text<200> full(std::string(199, 'a'));
  BUILD_LIST_LINE(full, '|', "bc", 200);  // from position 200: nothing
  EXPECT_EQ(full.len_trim(), 199u);
  Text<200> near(std::string(198, 'a'));
  BUILD_LIST_LINE(near, '|', "bc", 200);  // cut at the line's end
  EXPECT_EQ(near.trim(), std::string(198, 'a') + "|b");
}

// At r = 2 the curve is read at 50 m3/h: head 38 x 4 = 152 m, NPSH 2 x 4,
// power 5 x 8 = 40 kW at 1000 kg/m3, efficiency 70 %. dP = 152 m x 9.80665
// x 1000 / 1e5 = 14.9061 bar; V = 0.0277778 / 0.00785398 = 3.53678 m/s,
// K = 152 x 19.6133 / V^2 = 238.3302.
TEST_F(PumpResults, OperatingPointAtTheElementsSpeed) {
  std::vector<std::string> header;
  std::vector<std::string> rows;
  gui_test::answer(CAPTION, [&](gui_test::Window& w) {
    rows = w.list_rows(1);
    header = w.list_header(1);
    w.close();
  });
  EXPECT_EQ(PRINT_PUMPS(), 1);
  ASSERT_EQ(rows.size(), 200u);
  EXPECT_EQ(rows[0], "P-101|Main curve|2900.0|100.00|152.0000|8.0000|70.00|238.3302|14.9061|1.5000|16.4061|40.00");
  EXPECT_TRUE(rows[1].find_first_not_of("| ") == std::string::npos);
  ASSERT_EQ(header.size(), 12u);
  EXPECT_EQ(header[0], "Tag");
  EXPECT_EQ(header[11], "Power kW");
  EXPECT_EQ(LISTVIEW_NUMERIC.SEL(1), 1);
  EXPECT_EQ(LISTVIEW_NUMERIC.VIEW, 1);
  EXPECT_EQ(ALLOW_CALLBACK.OK_CALL, true);
}

// The head column is the head the analysis used, in the pump's own
// direction. Driven backwards (100 m3/h against it at r = 2, 50 m3/h at
// design speed) a pump has no point on its curve: its law resists from the
// 40 m shut-off head rising 2.5 x 0.1855 m per m3/h (the fall over the last
// 5 % of the cubic through the points, steeper than the mean 0.1), so
// 4 x (40 + 2.5 x 0.1855 x 50) = 252.75 m, and dP is that head's pressure,
// 24.7863 bar. A reverse-flagged pump is read at its own flow: forwards on a
// flow against its branch it shows the curve's 152 m as any pump.
TEST_F(PumpResults, TheHeadIsTheOneTheAnalysisUsedInThePumpsDirection) {
  const struct {
    float massflow;
    int flag;
    double head, dp;
  } rows[] = {
      {-27.777779f, 0, 252.75, 24.78630788},
      {27.777779f, 1, 252.75, -24.78630788},
      {-27.777779f, 1, 152.0, -14.9061},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.flag * 10 + (r.massflow > 0.0f));
    ELEMENTS.IEL_DATA(3, 1) = r.flag;
    results(r.massflow, 1000.0f);  // the results of this network
    const std::vector<std::string> rows_shown = shown();
    ASSERT_FALSE(rows_shown.empty());
    std::vector<std::string> fields;
    std::string field;
    for (char ch : rows_shown[0] + "|") {
      if (ch != '|') {
        field += ch;
        continue;
      }
      fields.push_back(field);
      field.clear();
    }
    ASSERT_EQ(fields.size(), 12u) << rows_shown[0];
    EXPECT_NEAR(std::stod(fields[4]), r.head, 1e-3) << rows_shown[0];
    EXPECT_NEAR(std::stod(fields[8]), r.dp, 1e-3) << rows_shown[0];
  }
}

TEST_F(PumpResults, ZeroFlowShowsAsterisksForK) {
  results(0.0f, 1000.0f);
  const std::vector<std::string> rows = shown();
  EXPECT_NE(rows[0].find("|************|"), std::string::npos) << rows[0];
}

// Curve 7 of a library of one is no curve: an empty name and zeros.
TEST_F(PumpResults, ACurveOutsideTheLibraryShowsZeros) {
  ELEMENTS.IEL_DATA(2, 1) = 7;
  RESULTS_TAKEN();  // the results of this network
  const std::vector<std::string> rows = shown();
  EXPECT_EQ(rows[0].substr(0, 30), "P-101||2900.0|100.00|0.0000|0.");
  EXPECT_NE(rows[0].find("|0.0000|0.0000|0.00|"), std::string::npos) << rows[0];
}

// Results from a file without densities: as the report, 1000 kg/m3.
TEST_F(PumpResults, AMissingDensityCountsAs1000) {
  results(27.777779f, 0.0f);
  const std::vector<std::string> rows = shown();
  EXPECT_EQ(rows[0], "P-101|Main curve|2900.0|100.00|152.0000|8.0000|70.00|238.3302|14.9061|1.5000|16.4061|40.00");
  EXPECT_EQ(ELEMENTS.ELEM_DENS(1), 0.0f);  // the stored results stay as they are
}

TEST_F(PumpResults, EveryPumpElementGetsItsRow) {
  // Five analysed branches of 50 pumps each.
  for (int b = 1; b <= 5; ++b) {
    BRANCHES.ISTART(b) = 1;
    BRANCHES.IEND(b) = 2;
    BRANCHES.BRANCH_DIA(b) = 100.0f;
    BRANCHES.NELEM(b) = 50;
    BRANCHES.IELEM_POS(b) = (b - 1) * 50 + 1;
    PFDA4.IREQUIRED_BRANCH(b) = b;
    PFDA7.Q0(b) = 27.777779f;
  }
  BRANCHES.NBRANCH = 5;
  BRANCHES.IELEM_POS(6) = 251;
  PFDA4.NBRANCH_REQUIRED = 5;
  for (int s = 1; s <= 250; ++s) {
    ELEMENTS.ITYPE_EL(s) = KIND_CENTRIFUGAL_PUMP;
    ELEMENTS.IEL_DATA(2, s) = 1;
    ELEMENTS.EL_DATA(11, s) = 1450.0f;
    std::string tag = "E";
    tag += std::to_string(s);
    ELEMENTS_TEXT.ELEMENT_NAME(s) = tag;
  }
  RESULTS_TAKEN();  // the results of this network
  int count = 0;
  const std::vector<std::string> rows = shown(&count);
  ASSERT_EQ(count, 250);
  EXPECT_EQ(rows[249].substr(0, 5), "E250|");
  // In series at the design speed: 33 m = 3.2362 bar each, each pump's
  // inlet the outlet of the one before.
  EXPECT_NE(rows[0].find("|3.2362|1.5000|4.7362|"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("|3.2362|4.7362|7.9724|"), std::string::npos) << rows[1];
}

TEST_F(PumpResults, HiddenBranchesAddNoRows) {
  BRANCHES.ISTART(1) = -1;
  int count = 0;
  const std::vector<std::string> rows = shown(&count);
  EXPECT_EQ(count, 200);
  EXPECT_TRUE(rows[0].find_first_not_of("| ") == std::string::npos);
}

TEST_F(PumpResults, WithoutValidResultsOnlyAMessage) {
  PFDAT.ICAL = 0;
  gui_test::answer(CAPTION, [](gui_test::Window& w) { w.press(1); });
  EXPECT_EQ(PRINT_PUMPS(), 1);
  EXPECT_EQ(gui_test::opened_captions(), std::vector<std::string>{CAPTION});
  EXPECT_TRUE(ALLOW_CALLBACK.OK_CALL);
}
