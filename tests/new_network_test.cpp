// The reset to an empty network.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "results/results.h"
#include "solver/solver.h"

namespace {

// A network with something in every table the reset touches or keeps.
void busy_network() {
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  add_branch(1, 2, {5, 3});
  BRANCHES.BRANCH_DIA(1) = 50.0f;
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Feed";
  ELEMENTS.EL_PROPORTION(1) = 0.5f;
  PUMP_DATA.NPUMP = 2;
  PUMP_DATA.IPUMP_POS = 2;
  PUMP_DATA.HEAD(3, 2) = 40.0f;
  PUMPDATA_TEXT.PUMPID(1) = "P-101";
  PUMP_DATA8.ISMOOTH_MARGIN = 1;
  TEXT_DATA1.NTEXT = 3;
  TEXT_DATA2.TEXT_STRINGS(1) = "Note";
  CONTROLLERS.NCONT_DEF = 1;
  LINKS.NLINK_DEF = 1;
  LINK_DATA.NLINK_COUNT = 5;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 2.0f;
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  GROUPS.NGROUP = 2;
  GROUP_TEXT.GROUP_NAMES(1) = "North";
  DESCRIPT.TITLE = "Cooling water";
  DESCRIPT.TEXT_DESCR(10) = "last comment";
  DATES.ETAD = "14-Jan-2008";
  VIEWS.ARRAY(4, 1, 1) = 12.5f;
  VIEWS.ISETUP_3D = 1;
  THERMAL.THERMAL_REQUIRED = true;
  JUNCTIONS.SNAP_SIZE(1) = 2.0f;
  FILE_TO_OPEN.STORE_FILE = "/nets/plant.vlm";
  FILE_OPENED.STORE_FILE_SHORT = "PLANT.VLM";
  PERMISSABLE_ERROR.TOLE = 0.01f;
  DRAWING_TOOLS.ISNAP_MODE = 1;
  DRAWING_TOOLS.IBRAN_CRE = 1;
  DRAWING_TOOLS.IPASCAL = 1;
  DRAWING_TOOLS.IREFPR_NUM = 1;
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 5;
  DRAWING_TOOLS.IPREVENT_CLOSE = 1;
  DRAWING_TOOLS.IDRAW_MODE = 2;
  CONSTRUCT_PLANE.ID_PLANE = 3;
  CONSTRUCT_PLANE.CPL(4, 2) = -7.0f;
  PIPE_ROUGH.KSELECTED = 4;
  NO_MORE.INOMORE = 1;
  ALLOW_CALLBACK.OK_CALL = false;
  CHANGED();
}

}  // namespace

TEST(EmptyNetwork, ClearsTheDocument) {
  busy_network();
  EXPECT_EQ(NEW_SYSTEM1(), 1);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 0);
  EXPECT_EQ(BRANCHES.NBRANCH, 0);
  EXPECT_EQ(JUNCTIONS.JUNC_REF, 1);
  EXPECT_EQ(BRANCHES.JBRANCH_REF, 1);
  EXPECT_EQ(BRANCHES.NELEM(1), 0);
  EXPECT_EQ(BRANCHES.IELEM_POS(2), 1);
  EXPECT_EQ(BRANCHES.IELEM_POS(1001), 1);
  EXPECT_EQ(BRANCHES.BRANCH_DIA(1), 0.0f);
  EXPECT_TRUE(BRANCHES_TEXT.BRANCH_NAMES(1).blank());
  EXPECT_EQ(ELEMENTS.ITYPE_EL(1), 0);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 0.0f);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(1, 1000), -99999.0f);
  EXPECT_EQ(JUNCTIONS.JUNC(1000).xyz(1), -99999.0f);
  EXPECT_EQ(PUMP_DATA.NPUMP, 0);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, 0);  // no pump shown: there is none
  EXPECT_EQ(PUMP_DATA.HEAD(3, 2), 0.0f);
  EXPECT_TRUE(PUMPDATA_TEXT.PUMPID(1).blank());
  EXPECT_EQ(PUMP_DATA8.ISMOOTH_MARGIN, 0);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 0);
  EXPECT_EQ(CONTROLLERS.NCONT_DEF, 0);
  EXPECT_EQ(LINKS.NLINK_DEF, 0);
  EXPECT_EQ(LINK_DATA.NLINK_COUNT, 0);
  EXPECT_EQ(PFDAT.NREFPR, 0);
  EXPECT_EQ(PFDA3.IDRNOL(1), 0);
  EXPECT_EQ(PFDA3.RNOINP(1), 0.0f);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(GROUPS.NGROUP, 0);
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 1.0e-5f);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.005f);
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_TRUE(FILE_OPENED.STORE_FILE_SHORT.blank());
  EXPECT_EQ(FILE_OPENED.BANNER.trimmed(), "Velmor V2.01  [Unnamed]");
}

TEST(EmptyNetwork, KeepsTitleViewsSnapAndFileName) {
  busy_network();
  NEW_SYSTEM1();
  EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Cooling water");
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(10).trimmed(), "last comment");
  EXPECT_EQ(DATES.ETAD.trimmed(), "14-Jan-2008");
  EXPECT_EQ(VIEWS.ARRAY(4, 1, 1), 12.5f);
  EXPECT_EQ(VIEWS.ISETUP_3D, 1);
  EXPECT_TRUE(THERMAL.THERMAL_REQUIRED);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 2.0f);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), "/nets/plant.vlm");
  EXPECT_EQ(GROUP_TEXT.GROUP_NAMES(1).trimmed(), "North");
  EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(1).trimmed(), "Note");
  EXPECT_EQ(CONSTRUCT_PLANE.CPL(4, 2), -7.0f);
  // Stale joint fractions beyond the now empty list stay.
  EXPECT_EQ(ELEMENTS.EL_PROPORTION(1), 0.5f);
  EXPECT_EQ(DRAWING_TOOLS.IREFPR_NUM, 1);
}

TEST(EmptyNetwork, EditorDefaults) {
  busy_network();
  DRAWING_TOOLS.IN_CALCULATE = 1;  // a batch file read during an analysis
  NEW_SYSTEM1();
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  EXPECT_EQ(T.ISNAP_MODE, 0);
  EXPECT_EQ(T.IBRAN_CRE, 0);
  EXPECT_EQ(T.IDRAW_MODE, 0);
  EXPECT_EQ(T.IBAR, 1);
  EXPECT_EQ(T.IPASCAL, 0);
  EXPECT_EQ(T.IM3_PER_HR, 1);
  EXPECT_EQ(T.IJUNC_NUM, 1);
  EXPECT_EQ(T.IJUNC_DISPL, 1);
  EXPECT_EQ(T.IJUNC_INVIS, 1);
  EXPECT_EQ(T.IBRANCH_NUM, 1);
  EXPECT_EQ(T.IBRANCH_NAM, 1);
  EXPECT_EQ(T.IDRAW_DIRECT, 1);
  EXPECT_EQ(T.ICONTINUE, 1);
  EXPECT_EQ(T.IBEGIN, 0);
  EXPECT_EQ(T.INTERACTIVE_MODE, 0);
  EXPECT_EQ(T.PERIOD_INTERACTIVE, 60);
  EXPECT_EQ(T.IPREVENT_CLOSE, 0);
  EXPECT_EQ(T.IN_CALCULATE, 1);  // the analysis still runs
  EXPECT_EQ(CONSTRUCT_PLANE.ID_PLANE, 1);
  EXPECT_EQ(CURSOR_POSITION.ID_PLANE_STR.view(), "Scheme");
  EXPECT_EQ(PIPE_ROUGH.KSELECTED, 1);
  EXPECT_EQ(PIPE_ROUGH.NDEFAULT, 0);
  EXPECT_EQ(NO_MORE.INOMORE, 0);
  EXPECT_TRUE(ALLOW_CALLBACK.OK_CALL);
  EXPECT_EQ(ZOOM_FACTOR_DATA.ZF_SET, 1.4142135f);  // the toolbar's step, as after every wheel turn
}

namespace {

// Every cell, in slots 1 and the last, of every per-slot member of LIST
// whose role has none of WITHOUT: given a value, or the names of the
// members not blank.
template <typename LIST>
void fill_members(unsigned without) {
  for_each_member<LIST, 0, TABLE_WIDE>([&](auto& a, unsigned role) {
    if (role & without) return;
    auto stale = [](auto& cell, const auto&) {
      using T = std::remove_cvref_t<decltype(cell)>;
      if constexpr (std::is_arithmetic_v<T>)
        cell = static_cast<T>(7);
      else
        cell = "stale";
    };
    for (long s : {1L, slots_of<std::remove_cvref_t<decltype(a)>>()})
      for_each_cell(a, static_cast<int>(s), static_cast<int>(s), stale);
  });
}
template <typename LIST>
std::vector<std::string> not_blank(unsigned without) {
  std::vector<std::string> names;
  for_each_member<LIST, 0, TABLE_WIDE>([&](auto& a, unsigned role) {
    if (role & without) return;
    bool blank = true;
    auto look = [&](auto& cell, const auto&) {
      if (!(cell == std::remove_cvref_t<decltype(cell)>{})) blank = false;
    };
    for (long s : {1L, slots_of<std::remove_cvref_t<decltype(a)>>()})
      for_each_cell(a, static_cast<int>(s), static_cast<int>(s), look);
    if (!blank) names.push_back(a.name());
  });
  return names;
}

}  // namespace

// Every member of the branch, element and pump tables that a new network does
// not keep is blank after it, the pumps' efficiency column among them (a pump
// added later, or read with fewer points, shows none of the last network's).
TEST(EmptyNetwork, BlanksEveryBranchElementAndPumpMemberItDoesNotKeep) {
  busy_network();
  fill_members<BRANCH_MEMBERS>(0);
  fill_members<ELEMENT_MEMBERS>(0);
  fill_members<PUMP_MEMBERS>(0);
  NEW_SYSTEM1();
  for (int p : {1, MAX_PUMPS})
    for (int j = 1; j <= MAX_PUMP_POINTS; ++j) EXPECT_EQ(PUMP_DATA.FLOWEFFY(j, p), 0.0f) << p << " " << j;
  EXPECT_EQ(PUMP_DATA.NEFFY_VALS(1), 0);
  EXPECT_EQ(not_blank<PUMP_MEMBERS>(0), std::vector<std::string>{});
  // What it keeps, written out here rather than read from the roles the
  // blanking walks: the ends, the element index, the joint fractions, the
  // adapted heads, the groups, the unplaced 3-D joints and the analysis's
  // values; a branch's de-activation among them would outlive its network.
  EXPECT_EQ(not_blank<BRANCH_MEMBERS>(0),
            (std::vector<std::string>{"ISTART", "IEND", "BRANCH_ENERGY", "START_END_DIA", "ISTART_END_COUNT",
                                      "IELEM_POS", "NUM_BRANCH"}));
  EXPECT_EQ(not_blank<ELEMENT_MEMBERS>(0),
            (std::vector<std::string>{"EL_PROPORTION", "SPARE_DATA", "IGROUP_ELEM", "XYZ_ELEM", "ELEM_DENS",
                                      "ELEM_VISC", "ELEM_CP", "ELEM_VAP", "ELEM_P1"}));
  // The element index starts every branch at slot 1; the 3-D joints are not placed.
  EXPECT_EQ(not_blank<BRANCH_MEMBERS>(NEW_KEEPS), std::vector<std::string>{"IELEM_POS"});
  EXPECT_EQ(BRANCHES.IELEM_POS(1), 1);
  EXPECT_EQ(BRANCHES.IELEM_POS(MAX_BRANCHES + 1), 1);
  EXPECT_EQ(not_blank<ELEMENT_MEMBERS>(NEW_KEEPS), std::vector<std::string>{"XYZ_ELEM"});
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(1, MAX_ELEMENTS), UNPLACED_3D);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(2, MAX_ELEMENTS), 0.0f);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(3, 1), 0.0f);
  // What it keeps, stale beyond the empty tables: the ends, the joint
  // fractions, the adapted heads, the groups and the analysis's values.
  EXPECT_EQ(BRANCHES.ISTART(MAX_BRANCHES), 7);
  EXPECT_EQ(BRANCHES.IEND(1), 7);
  EXPECT_EQ(ELEMENTS.EL_PROPORTION(1), 7.0f);
  EXPECT_EQ(ELEMENTS.SPARE_DATA(1, 1), 7.0f);
  EXPECT_EQ(ELEMENTS.IGROUP_ELEM(MAX_ELEMENTS), 7);
  EXPECT_EQ(ELEMENTS.ELEM_DENS(1), 7.0f);
  EXPECT_EQ(BRANCHES.NUM_BRANCH(1), 7);
}
