// The pump library's working copy: loading a pump with its duty point at
// design and operating speed and its table to 3 decimals, storing it back,
// choosing a pump or none, and the "Pump NN" names.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "results/results.h"
#include "tests/network_builder.h"

namespace {

class PumpWorkingCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    NEW_SYSTEM1();
    DRAWING_TOOLS.IDRAW_MODE = 0;
    ELEMENT_GASH_INFO = ELEMENT_GASH_INFO_BLOCK();
    PUMP_DATA8 = PUMP_DATA8_BLOCK();
  }
  void TearDown() override { DRAWING_TOOLS.IDRAW_MODE = 0; }

  // Pump p: heads 40, 38, 33, 25 m and NPSH 1, 2, 4, 7 m at 0, 50, 100,
  // 150 m3/h, design speed 1450 rpm, duty flow 100 m3/h.
  static void curve(int p) {
    PUMP_DATA.NPUMP = std::max(PUMP_DATA.NPUMP, p);
    const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25}, npsh[] = {1, 2, 4, 7};
    for (int j = 1; j <= 4; ++j) {
      PUMP_DATA.FLOW(j, p) = flow[j - 1];
      PUMP_DATA.HEAD(j, p) = head[j - 1];
      PUMP_DATA.HEADNPSH(j, p) = npsh[j - 1];
    }
    PUMP_DATA.PUMP_SPEED_STORE(p) = 1450.0f;
    PUMP_DATA.DUTY_FLOW_STORE(p) = 100.0f;
  }
};

}  // namespace

// The duty point on the curve's own points (no interpolation needed), moved
// by r = operating / design: flow x r, head and NPSH x r^2.
TEST_F(PumpWorkingCopy, DutyAtDesignAndOperatingSpeedForTheElementBeingEdited) {
  curve(1);
  DRAWING_TOOLS.IDRAW_MODE = 1;  // the element dialog is open
  ELEMENT_GASH_INFO.ELEMENT_DATA(11) = 2900.0;
  GET_PUMP_PARAMETERS(1);
  const PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C.trim(), "1450.00");
  EXPECT_DOUBLE_EQ(W.DUTY_FLOW_DES, 100.0);
  EXPECT_NEAR(W.DUTY_HEAD_DES, 33.0, 1e-4);
  EXPECT_NEAR(W.DUTY_NPSH_DES, 4.0, 1e-4);
  EXPECT_DOUBLE_EQ(W.SPEED_RATIO, 2.0);
  EXPECT_NEAR(W.DUTY_FLOW_OP, 200.0, 1e-4);
  EXPECT_NEAR(W.DUTY_HEAD_OP, 132.0, 1e-3);
  EXPECT_NEAR(W.DUTY_NPSH_OP, 16.0, 1e-3);

  // Without an operating speed the element runs at the design speed.
  ELEMENT_GASH_INFO.ELEMENT_DATA(11) = 0.0;
  GET_PUMP_PARAMETERS(1);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(11), 1450.0);
  EXPECT_NEAR(W.DUTY_HEAD_OP, 33.0, 1e-4);
  EXPECT_NEAR(W.DUTY_FLOW_OP, 100.0, 1e-4);

  // Without a design speed nothing is moved.
  PUMP_DATA.PUMP_SPEED_STORE(1) = 0.0f;
  ELEMENT_GASH_INFO.ELEMENT_DATA(11) = 2900.0;
  GET_PUMP_PARAMETERS(1);
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C.trim(), "Undefined");
  EXPECT_NEAR(W.DUTY_HEAD_OP, 33.0, 1e-4);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(11), 2900.0);
}

// From the menu the edit buffer belongs to no element being edited (the
// clone tool may hold one): its speed is left alone.
TEST_F(PumpWorkingCopy, WithoutAnElementBeingEditedTheBufferKeepsItsSpeed) {
  curve(1);
  ELEMENT_GASH_INFO.ELEMENT_DATA(11) = 0.0;
  GET_PUMP_PARAMETERS(1);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(11), 0.0);
  EXPECT_NEAR(PUMP_DATA8.DUTY_HEAD_OP, 33.0, 1e-4);
}

TEST_F(PumpWorkingCopy, TableValuesLoadTo3DecimalsHalvesAwayFromZero) {
  curve(1);
  PUMP_DATA.HEAD(5, 1) = 12.3456f;
  PUMP_DATA.HEADNPSH(5, 1) = -0.0005f;
  PUMP_DATA.FLOWPOWR(5, 1) = 2.0005f;  // the float lies just below the half: 2.000
  PUMP_DATA.FLOWEFFY(5, 1) = -7.25f;
  GET_PUMP_PARAMETERS(1);
  EXPECT_DOUBLE_EQ(PUMP_DATA8.FLOWHEADS8(5, 2), 12.346);
  EXPECT_DOUBLE_EQ(PUMP_DATA8.FLOWHEADS8(5, 3), -0.001);
  EXPECT_DOUBLE_EQ(PUMP_DATA8.FLOWHEADS8(5, 4), 2.0);
  EXPECT_DOUBLE_EQ(PUMP_DATA8.FLOWHEADS8(5, 5), -7.25);
  EXPECT_DOUBLE_EQ(PUMP_DATA8.FLOWHEADS8(3, 1), 100.0);
}

TEST_F(PumpWorkingCopy, NamesLoseControlCharactersAndBlankOnesBecomePumpNN) {
  curve(1);
  curve(2);
  PUMPDATA_TEXT.PUMPID(1) = "Feed\tpump";
  GET_PUMP_PARAMETERS(1);
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMPID_TEMP.trim(), "Feedpump");
  GET_PUMP_PARAMETERS(2);
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMPID_TEMP.trim(), "Pump 02");
  // Stored names lose them too.
  PUMPDATA_TEXT_TEMP.PUMPID_TEMP = "Boost\t2";
  UPDATE_CURRENT_PUMP();
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(2).trim(), "Boost2");
}

TEST_F(PumpWorkingCopy, StoreWritesTheCopyBackAndNothingWithoutAPump) {
  curve(1);
  GET_PUMP_PARAMETERS(1);
  PUMP_DATA8.FLOWHEADS8(6, 1) = 175.0;
  PUMP_DATA8.FLOWHEADS8(6, 2) = 15.5;
  PUMP_DATA8.NPSH_MARGIN1 = -10.0;
  PUMP_DATA8.ISMOOTH_MARGIN = 1;
  PUMP_DATA8.PUMP_SPEED_DISPLAY = 2900.0;
  UPDATE_CURRENT_PUMP();
  EXPECT_EQ(PUMP_DATA.FLOW(6, 1), 175.0f);
  EXPECT_EQ(PUMP_DATA.HEAD(6, 1), 15.5f);
  EXPECT_EQ(PUMP_DATA.NPSH_MARGIN1_STORE(1), -10.0f);
  EXPECT_EQ(PUMP_DATA.ISMOOTH_MARGIN_STORE(1), 1);
  EXPECT_EQ(PUMP_DATA.PUMP_DISPLAY_STORE(1), 2900.0f);
  EXPECT_EQ(PUMP_DATA.DUTY_FLOW_STORE(1), 100.0f);
  EXPECT_EQ(PUMP_DATA.NPUMP, 1);

  PUMP_DATA.IPUMP_POS = 3;  // past the last: the library grows to it
  UPDATE_CURRENT_PUMP();
  EXPECT_EQ(PUMP_DATA.NPUMP, 3);
  EXPECT_EQ(PUMP_DATA.HEAD(6, 3), 15.5f);

  PUMP_DATA.IPUMP_POS = 0;
  PUMP_DATA8.FLOWHEADS8(6, 2) = 99.0;
  UPDATE_CURRENT_PUMP();
  EXPECT_EQ(PUMP_DATA.NPUMP, 3);
  for (int p = 1; p <= MAX_PUMPS; ++p) EXPECT_NE(PUMP_DATA.HEAD(6, p), 99.0f);
}

// Every stored member of a pump record, walked from the pump list, goes into
// the working copy and back: pump 2 filled with its own whole numbers (the
// table keeps them to 3 decimals), loaded, its library column emptied, and
// stored again. The point count is Ok's to count (the library dialog's).
TEST_F(PumpWorkingCopy, EveryStoredMemberOfAPumpGoesThroughTheCopyAndBack) {
  PUMP_DATA.NPUMP = 2;
  PUMPDATA_TEXT.PUMPID(2) = "Booster";
  int v = 1;
  auto fill = [&v](auto& cell, const auto&) {
    using T = std::remove_cvref_t<decltype(cell)>;
    if constexpr (std::is_arithmetic_v<T>) {
      cell = static_cast<T>(v % 2 ? v : -v);  // either sign
      ++v;
    }
  };
  auto walk = [](auto op) {
    for_each_member<PUMP_MEMBERS, IN_RECORD, NOT_STORED>([&op](auto& a, unsigned) {
      if (static_cast<const void*>(&a) != static_cast<const void*>(&PUMP_DATA.NHEAD_VALS)) for_each_cell(a, 2, 2, op);
    });
  };
  walk(fill);
  PUMP_DATA.ISMOOTH_MARGIN_STORE(2) = 1;  // a switch
  std::vector<std::string> before;
  auto take = [&before](const auto& cell, const auto&) {
    if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(cell)>>)
      before.push_back(std::to_string(cell));
    else
      before.push_back(std::string(cell.trim()));
  };
  walk(take);
  ASSERT_GT(v, 10);
  GET_PUMP_PARAMETERS(2);
  CLEAR_PUMP_RECORD(2);
  UPDATE_CURRENT_PUMP();
  std::vector<std::string> want;
  want.swap(before);
  walk(take);
  EXPECT_EQ(before, want);
}

// An element without a pump asks for pump 0 each time its panel is built:
// only an empty library gains a pump, and never a 51st.
TEST_F(PumpWorkingCopy, NoPumpAppendsOnlyToAnEmptyLibrary) {
  GET_PUMP_PARAMETERS(0);
  EXPECT_EQ(PUMP_DATA.NPUMP, 1);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, 1);
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMPID_TEMP.trim(), "Pump 01");
  EXPECT_TRUE(PUMPDATA_TEXT.PUMPID(1).blank());  // the field is named; the library keeps a blank name
  for (int i = 0; i < 9; ++i) GET_PUMP_PARAMETERS(0);
  EXPECT_EQ(PUMP_DATA.NPUMP, 1);

  curve(2);
  curve(1);
  GET_PUMP_PARAMETERS(1);
  for (int i = 0; i < 10; ++i) GET_PUMP_PARAMETERS(0);
  EXPECT_EQ(PUMP_DATA.NPUMP, 2);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, 0);
  EXPECT_EQ(PUMP_DATA8.FLOWHEADS8(2, 2), 0.0);
  EXPECT_EQ(PUMP_DATA8.PUMP_SPEED_DESIGN, 0.0);
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMP_SPEED_DESIGN_C.trim(), "Undefined");

  PUMP_DATA.NPUMP = MAX_PUMPS;
  GET_PUMP_PARAMETERS(0);
  APPEND_BLANK_PUMP();
  EXPECT_EQ(PUMP_DATA.NPUMP, MAX_PUMPS);
}

// Pump 7 of a damaged file with 3 pumps: nothing is read from column 7.
TEST_F(PumpWorkingCopy, APumpNumberOutsideTheLibraryIsNoPump) {
  curve(1);
  curve(2);
  curve(3);
  PUMP_DATA.HEAD(1, 7) = 77.0f;
  PUMP_DATA.NPUMP = 3;
  GET_PUMP_PARAMETERS(7);
  EXPECT_EQ(PUMP_DATA.NPUMP, 3);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, 0);
  EXPECT_EQ(PUMP_DATA8.FLOWHEADS8(1, 2), 0.0);
  GET_PUMP_PARAMETERS(-2);
  EXPECT_EQ(PUMP_DATA.NPUMP, 3);
}

// An appended pump starts blank even where a deleted pump's values remain.
TEST_F(PumpWorkingCopy, AnAppendedPumpStartsBlankInTheLibrary) {
  curve(1);
  curve(2);
  PUMPDATA_TEXT.PUMPID(2) = "Old";
  PUMP_DATA.NPUMP = 1;  // pump 2 deleted, its column left behind
  APPEND_BLANK_PUMP();
  EXPECT_EQ(PUMP_DATA.NPUMP, 2);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, 2);
  EXPECT_EQ(PUMP_DATA.HEAD(1, 2), 0.0f);
  EXPECT_EQ(PUMP_DATA.PUMP_SPEED_STORE(2), 0.0f);
  EXPECT_TRUE(PUMPDATA_TEXT.PUMPID(2).blank());
  EXPECT_EQ(PUMPDATA_TEXT_TEMP.PUMPID_TEMP.trim(), "Pump 02");
}
