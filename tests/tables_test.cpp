// The document tables' constant kind table and their state at program start.
#include <gtest/gtest.h>

#include <iterator>

#include "model/model.h"

// Compares the kind table with a hand-written list, the lookups by kind with plain ranges of
// codes, and the branch and junction tables with their starting values. The tests only read the
// global tables, so they rely on the state at program start, which the test program's listener
// restores before each test. Codes run from -4 to 18, and elements proper are 1 to 18.
TEST(KindTable, NamesAndKeys) {
  struct Row {
    int code;
    const char* name;
    const char* key;
  };
  // Every row of the kind table.
  const Row rows[] = {
      {-4, "Tee", "TEE"},           {-3, "Tee", "TEE"},
      {-2, "Enlargement", "CENL"},  {-1, "Reducer", "CRED"},
      {0, "Null", "Null"},          {1, "Centrifugal pump", "CPUMP"},
      {2, "Pos. disp. pump", "PPUMP"}, {3, "Pipe", "PIPE"},
      {4, "Bend", "BEND"},          {5, "Ball valve", "BALV"},
      {6, "Gate valve", "GATV"},    {7, "Butterfly valve", "BUTV"},
      {8, "Globe valve", "GLBV"},   {9, "Angle valve", "ANGV"},
      {10, "Check valve", "SCKV"},  {11, "Control valve", "CONTROL"},
      {12, "Nozzle", "NOZZLE"},     {13, "Filter", "FILTER"},
      {14, "Orifice", "ORIFICE"},   {15, "Reservoir", "RESERVOIR"},
      {16, "Heat ex Cold", "HEATEX_COLD"}, {17, "Heat ex Hot", "HEATEX_HOT"},
      {18, "General", "GENERAL"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_EQ(PROP_LIST_TEXT.PROPERTIES(1, r.code).trimmed(), r.name);
    EXPECT_EQ(PROP_LIST_TEXT.PROPERTIES(2, r.code).trimmed(), r.key);
    // The untrimmed name is 20 characters for every row, so "Tee" carries 17 of padding; the
    // comparisons above trim it first.
    EXPECT_EQ(PROP_LIST_TEXT.PROPERTIES(1, r.code).len(), 20u);
  }
  // The named codes, in the table's order, are the codes the files store.
  const int named[] = {
      KIND_TEE_END,     KIND_TEE_START,   KIND_ENLARGEMENT, KIND_REDUCER,       KIND_NULL,       KIND_CENTRIFUGAL_PUMP,
      KIND_PD_PUMP,     KIND_PIPE,        KIND_BEND,        KIND_BALL_VALVE,    KIND_GATE_VALVE, KIND_BUTTERFLY_VALVE,
      KIND_GLOBE_VALVE, KIND_ANGLE_VALVE, KIND_CHECK_VALVE, KIND_CONTROL_VALVE, KIND_NOZZLE,     KIND_FILTER,
      KIND_ORIFICE,     KIND_RESERVOIR,   KIND_HEATEX_COLD, KIND_HEATEX_HOT,    KIND_GENERAL};
  // The loop below indexes both arrays with one counter, so a difference in length has to stop the
  // test here.
  ASSERT_EQ(std::size(named), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(named[i], rows[i].code) << rows[i].name;
  EXPECT_EQ(KIND_FIRST_CODE, -4);
  EXPECT_EQ(KIND_LAST_ELEMENT, 18);
}

// The named sets of kinds, and the lookups that answer by kind.
TEST(KindTable, NamedSetsOfKinds) {
  // Runs to 19, one past the last element, so the lookups are also asked about codes at and beyond
  // both ends.
  for (int kind = KIND_FIRST_CODE; kind <= KIND_LAST_ELEMENT + 1; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(is_element_kind(kind), kind >= 1 && kind <= 18);
    EXPECT_EQ(is_valve(kind), kind >= 5 && kind <= 9);
    EXPECT_EQ(is_heat_exchanger(kind), kind == 16 || kind == 17);
    // Overlaps the valves without matching them: 8 and 9 are in both sets, 10 is in this one
    // alone.
    EXPECT_EQ(can_check(kind), kind == 8 || kind == 9 || kind == 10);
    EXPECT_EQ(IVALVE_TEST(kind), is_valve(kind)               ? 1
                                 : kind == KIND_CHECK_VALVE   ? 2
                                 : kind == KIND_CONTROL_VALVE ? 3
                                                              : 0);
    // Codes 0 and below get a blank name here, although the table itself holds texts for them,
    // such as "Tee" at -4.
    EXPECT_EQ(KIND_NAME(kind).blank(), !is_element_kind(kind));
  }
}

TEST(DocumentTables, StateAtProgramStart) {
  // Before any reset: empty element index, default snap sizes.
  EXPECT_EQ(BRANCHES.NELEM(1), 0);
  // With no elements each branch starts at position 1. Slot 1001 follows the 1000th branch and
  // gives the position after its last element.
  EXPECT_EQ(BRANCHES.IELEM_POS(1), 1);
  EXPECT_EQ(BRANCHES.IELEM_POS(1001), 1);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 1.0f);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.01f);
  EXPECT_EQ(JUNCTIONS.IP1_NODES_MAX, 1000);
}
