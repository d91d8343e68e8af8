// The document tables' constant kind table and their state at program start.
#include <gtest/gtest.h>

#include "model/model.h"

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
    EXPECT_EQ(PROP_LIST_TEXT.PROPERTIES(1, r.code).len(), 20u);
  }
}

TEST(DocumentTables, StateAtProgramStart) {
  // Before any reset: empty element index, default snap sizes.
  EXPECT_EQ(BRANCHES.NELEM(1), 0);
  EXPECT_EQ(BRANCHES.IELEM_POS(1), 1);
  EXPECT_EQ(BRANCHES.IELEM_POS(1001), 1);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 1.0f);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.01f);
  EXPECT_EQ(JUNCTIONS.IP1_NODES_MAX, 1000);
}
