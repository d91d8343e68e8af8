// The binary network file: round trip, layout, old versions, refusals of
// damaged files, safe saving and the rotating backups.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "network_file_words.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// A network with something in every table the file carries, made through
// the element list operations where they apply.
void sample_network() {
  NEW_SYSTEM1();
  add_junction(10, 0.0f, 0.0f);
  add_junction(20, 40.0f, 0.0f);
  add_junction(30, 40.0f, 30.0f);
  add_junction(40, 0.0f, 30.0f);
  JUNCTIONS.JUNC(2).xyz(1) = 40.0f;
  JUNCTIONS.JUNC(2).xyz(3) = -2.5f;
  JUNCTIONS.JUNC_REF = 41;
  JUNCTIONS.SNAP_SIZE(1) = 0.5f;
  JUNCTIONS.SNAP_SIZE(2) = 0.25f;
  // One branch 10 -> 30 of three elements, split at joint 2 by junction 20.
  add_branch(10, 30, {});
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(INSERT_ELEMENT_GAP(1, k));
    SET_DEFAULT_ELEMENT(1, k);
  }
  ASSERT_TRUE(NUDGE_IN_BRANCH(1, 2, 20));
  add_branch(-30, 40, {});  // hidden
  ASSERT_TRUE(INSERT_ELEMENT_GAP(3, 1));
  SET_DEFAULT_ELEMENT(3, 1);
  BRANCHES.JBRANCH_REF = 4;
  for (int b = 1; b <= 3; ++b) {
    BRANCHES.BRANCH_DIA(b) = 50.0f * b;
    BRANCHES.BRANCH_ROUGH(b) = -0.001f * b;
    BRANCHES.BRANCH_VISC(b) = 1.0f + b;
    BRANCHES.BRANCH_DENS(b) = 998.2f;
    BRANCHES.BRANCH_TEMP(b) = 20.0f + b;
    BRANCHES.BRANCH_CP(b) = 4.18f;
    BRANCHES.BRANCH_VAP(b) = 0.023f;
    BRANCHES.IFLUID_TYPE(b) = b;
    BRANCHES.IENLARGE(b) = 900 * 1000 + b;
    BRANCHES.ITEE_START(b) = b % 2;
    BRANCHES.ITEE_END(b) = 1 - b % 2;
    BRANCHES.IDEACTIVATE(b) = b == 3 ? 1 : 0;
    BRANCHES_TEXT.BRANCH_NAMES(b) = "Branch " + std::to_string(b);
  }
  for (int j = 1; j <= 4; ++j) {
    ELEMENTS.ITYPE_EL(j) = j == 2 ? 8 : (j == 4 ? 1 : 3);
    for (int k = 1; k <= 11; ++k) ELEMENTS.EL_DATA(k, j) = 0.1f * j + k;
    for (int k = 1; k <= 7; ++k) ELEMENTS.IEL_DATA(k, j) = 10 * j + k;
    ELEMENTS.EL_PROPORTION(j) = 0.25f * j;
    for (int k = 1; k <= 3; ++k) ELEMENTS.XYZ_ELEM(k, j) = 100.0f * j + k;
    ELEMENTS_TEXT.ELEMENT_NAME(j) = "EL-" + std::to_string(j);
  }
  BRANCHES.ID_CURRENT = 2;
  ELEMENTS.ID_ELEM = 2;
  LINKS.NLINK_DEF = 1;
  LINKS.LINK_REF(1) = 3;
  LINKS.LINK_TYPE(1) = 1;
  LINKS.LINK_INVERT(1) = 1;
  LINKS.XY_LINK(1, 1) = 12.0f;
  LINKS.XY_LINK(2, 1) = 13.0f;
  LINKS.HEAT_AREA(1) = 4.5f;
  LINKS.HEAT_COEFF(1) = 850.0f;
  LINK_DATA.NLINK_COUNT = 3;
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  C.NCONT_DEF = 1;
  C.ICONT_REF(1) = 20;
  C.ICONT_TYPE(1) = 3;
  C.ICONT_INVERT(1) = 1;
  C.XY_CONT(1, 1) = 5.0f;
  C.XY_CONT(2, 1) = 6.0f;
  C.RANGE_MEASURE(1, 1) = 1.0f;
  C.RANGE_MEASURE(2, 1) = 2.0f;
  C.RANGE_OUTPUT(1, 1) = 0.1f;
  C.RANGE_OUTPUT(2, 1) = 0.9f;
  C.ICONT_DISABLE(1) = 1;
  C.CONT_WEIGHT(1) = 0.3f;
  C.ICONT_MONITOR(1) = 0;
  C.CONT_HYSTERESIS(1) = 0.5f;
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  T.IBEND_TYPE = 1;
  T.ISNAP_MODE = 1;
  T.IDRAW_MODE = 0;
  T.IJUNC_NUM = 0;
  T.IJUNC_DISPL = 0;
  T.IJUNC_PRES = 1;
  T.IJUNC_PRES_ABS = 1;
  T.IREFPR_NUM = 1;
  T.IBRANCH_NUM = 0;
  T.IBRANCH_NAM = 0;
  T.IBRANCH_DIAM = 1;
  T.IDRAW_DIRECT = 0;
  T.IBRANCH_HEAD = 1;
  T.IBRANCH_FLOW = 1;
  T.IBRANCH_VELS = 1;
  T.ITEMP_PLOT = 1;
  T.ITHERM_REQ = 1;
  T.IPASCAL = 1;
  T.IM3_PER_SEC = 1;
  T.IM3_PER_HR = 0;
  T.ILITRE_PER_MIN = 0;
  T.IKG_PER_SEC = 0;
  for (int k = 0; k < 16; ++k) {
    VIEWS.ARRAY.plane(1)[k] = 1.0f + k;
    VIEWS.ARRAY.plane(2)[k] = 20.0f + k;
    VIEWS.ARRAY_3D.data()[k] = 40.0f + k;
    VIEWS.REVERSE_3D.data()[k] = 60.0f + k;
  }
  VIEWS.ISETUP_3D = 1;
  TRREST(VIEWS.ARRAY.plane(1));  // the plan view shown, which the writer saves
  DATES.ETAD = "14-Jan-2008";
  DATES.EMIT = "14:03:59";
  THERMAL.THERMAL_REQUIRED = true;
  PERMISSABLE_ERROR.TOLE = 2.0e-4f;
  PERMISSABLE_ERROR.TEMP_ERR_MAX = 0.05f;
  DESCRIPT.TITLE = "Cooling water ring";
  for (int i = 1; i <= 10; ++i) DESCRIPT.TEXT_DESCR(i) = "Comment line " + std::to_string(i);
  PUMP_DATA_BLOCK& P = PUMP_DATA;
  P.NPUMP = 2;
  P.IPUMP_POS = 2;
  for (int p = 1; p <= 2; ++p) {
    for (int j = 1; j <= 10; ++j) {
      P.FLOW(j, p) = 10.0f * j;
      P.HEAD(j, p) = 50.0f - j - p;
      P.HEADNPSH(j, p) = 1.0f + 0.1f * j;
      P.FLOWPOWR(j, p) = 2.0f * j;
      P.FLOWEFFY(j, p) = 5.0f * j;
    }
    P.PUMP_SPEED_STORE(p) = 1450.0f;
    P.PUMP_DISPLAY_STORE(p) = 1450.0f * p;
    P.DUTY_FLOW_STORE(p) = 55.0f;
    P.NPSH_MARGIN1_STORE(p) = 0.5f;
    P.NPSH_MARGIN2_STORE(p) = -10.0f;
    P.NPSH_MARGIN2_FLOW_STORE(p) = 80.0f;
    P.ISMOOTH_MARGIN_STORE(p) = 1;
    PUMPDATA_TEXT.PUMPID(p) = "Pump " + std::to_string(p);
  }
  PFDAT.NREFPR = 2;
  PFDA3.IDRNOL(1) = 10;
  PFDA3.RNOINP(1) = 1.5f;
  PFDA3.RSPINP(1) = 1.01325f;
  PFDA3.IDRNOL(2) = 40;
  PFDA3.RNOINP(2) = -0.5f;
  PFDA3.RSPINP(2) = 1.0f;
  TEXT_DATA1.NTEXT = 2;
  for (int i = 1; i <= 2; ++i) {
    TEXT_DATA2.TEXT_STRINGS(i) = "Note " + std::to_string(i);
    TEXT_DATA1.XYTEXT(1, i) = 1.0f * i;
    TEXT_DATA1.XYTEXT(2, i) = 2.0f * i;
    TEXT_DATA1.XYLEADER(1, i) = 3.0f * i;
    TEXT_DATA1.XYLEADER(2, i) = 4.0f * i;
    TEXT_DATA1.TEXT_ANGLE(i) = 45.0f;
    TEXT_DATA1.TEXT_SIZE(i) = 1.5f;
    TEXT_DATA1.ITEXT_TYPE(i) = i - 1;
  }
  PFDAT.ICAL = 1;
  PFDAT.NNODE = 3;
  for (int k = 1; k <= 3; ++k) {
    PFDA4.NODMAP(k) = 10 * k;
    PFDA7.PNODE(k) = 2.0f - 0.5f * k;
  }
  PFDA4.NBRANCH_REQUIRED = 2;
  PFDA4.IREQUIRED_BRANCH(1) = 1;
  PFDA4.IREQUIRED_BRANCH(2) = 2;
  PFDA7.Q0(1) = 12.5f;
  PFDA7.Q0(2) = -3.25f;
  for (int j = 1; j <= 3; ++j) {
    ELEMENTS.SPARE_DATA(1, j) = 7.0f + j;
    ELEMENTS.ELEM_VISC(j) = 1.0f;
    ELEMENTS.ELEM_DENS(j) = 990.0f + j;
    ELEMENTS.ELEM_CP(j) = 4.2f;
    ELEMENTS.ELEM_VAP(j) = 0.02f * j;
  }
  for (int s = 1; s <= 4; ++s) PFDA7.TNODE(s, 1) = 15.0f + s;
  RESULTS_TAKEN();  // the results of the network as built
}

// The tables as saved, to compare with what a read gives back.
struct Saved {
  JUNCTIONS_BLOCK junctions = JUNCTIONS;
  BRANCHES_BLOCK branches = BRANCHES;
  BRANCHES_TEXT_BLOCK branch_names = BRANCHES_TEXT;
  ELEMENTS_BLOCK elements = ELEMENTS;
  ELEMENTS_TEXT_BLOCK element_names = ELEMENTS_TEXT;
  PUMP_DATA_BLOCK pumps = PUMP_DATA;
  PUMPDATA_TEXT_BLOCK pump_names = PUMPDATA_TEXT;
  LINKS_BLOCK links = LINKS;
  LINK_DATA_BLOCK link_data = LINK_DATA;
  CONTROLLERS_BLOCK controllers = CONTROLLERS;
  TEXT_DATA1_BLOCK texts = TEXT_DATA1;
  TEXT_DATA2_BLOCK strings = TEXT_DATA2;
  DESCRIPT_BLOCK descript = DESCRIPT;
  DATES_BLOCK dates = DATES;
  VIEWS_BLOCK views = VIEWS;
  PERMISSABLE_ERROR_BLOCK tolerances = PERMISSABLE_ERROR;
  THERMAL_BLOCK thermal = THERMAL;
  DRAWING_TOOLS_BLOCK tools = DRAWING_TOOLS;
  PFDAT_BLOCK pfdat = PFDAT;
  PFDA3_BLOCK pfda3 = PFDA3;
  PFDA4_BLOCK pfda4 = PFDA4;
  PFDA7_BLOCK pfda7 = PFDA7;
};

void expect_same_network(const Saved& s) {
  const JUNCTIONS_BLOCK& J = s.junctions;
  EXPECT_EQ(JUNCTIONS.JUNC_REF, J.JUNC_REF);
  ASSERT_EQ(JUNCTIONS.NJUNCTION, J.NJUNCTION);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), J.SNAP_SIZE(1));
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), J.SNAP_SIZE(2));
  for (int i = 1; i <= J.NJUNCTION; ++i) {
    EXPECT_EQ(JUNCTIONS.JUNC(i).id, J.JUNC(i).id);
    EXPECT_EQ(JUNCTIONS.JUNC(i).x, J.JUNC(i).x);
    EXPECT_EQ(JUNCTIONS.JUNC(i).y, J.JUNC(i).y);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(JUNCTIONS.JUNC(i).xyz(c), J.JUNC(i).xyz(c));
  }
  const BRANCHES_BLOCK& B = s.branches;
  ASSERT_EQ(BRANCHES.NBRANCH, B.NBRANCH);
  EXPECT_EQ(BRANCHES.JBRANCH_REF, B.JBRANCH_REF);
  EXPECT_EQ(BRANCHES.ID_CURRENT, B.ID_CURRENT);
  for (int b = 1; b <= B.NBRANCH; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(BRANCHES.ISTART(b), B.ISTART(b));
    EXPECT_EQ(BRANCHES.IEND(b), B.IEND(b));
    EXPECT_EQ(BRANCHES.BRANCH_DIA(b), B.BRANCH_DIA(b));
    EXPECT_EQ(BRANCHES.BRANCH_ROUGH(b), B.BRANCH_ROUGH(b));
    EXPECT_EQ(BRANCHES.BRANCH_VISC(b), B.BRANCH_VISC(b));
    EXPECT_EQ(BRANCHES.BRANCH_DENS(b), B.BRANCH_DENS(b));
    EXPECT_EQ(BRANCHES.BRANCH_TEMP(b), B.BRANCH_TEMP(b));
    EXPECT_EQ(BRANCHES.BRANCH_CP(b), B.BRANCH_CP(b));
    EXPECT_EQ(BRANCHES.BRANCH_VAP(b), B.BRANCH_VAP(b));
    EXPECT_EQ(BRANCHES.IFLUID_TYPE(b), B.IFLUID_TYPE(b));
    EXPECT_EQ(BRANCHES.IENLARGE(b), B.IENLARGE(b));
    EXPECT_EQ(BRANCHES.ITEE_START(b), B.ITEE_START(b));
    EXPECT_EQ(BRANCHES.ITEE_END(b), B.ITEE_END(b));
    EXPECT_EQ(BRANCHES.NELEM(b), B.NELEM(b));
    EXPECT_EQ(BRANCHES.IDEACTIVATE(b), B.IDEACTIVATE(b));
    EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(b), s.branch_names.BRANCH_NAMES(b));
  }
  for (int b = 1; b <= B.NBRANCH + 1; ++b) EXPECT_EQ(BRANCHES.IELEM_POS(b), B.IELEM_POS(b));
  const ELEMENTS_BLOCK& E = s.elements;
  EXPECT_EQ(ELEMENTS.ID_ELEM, E.ID_ELEM);
  int last = B.NBRANCH == 0 ? 0 : B.IELEM_POS(B.NBRANCH) + B.NELEM(B.NBRANCH) - 1;
  for (int j = 1; j <= last; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(ELEMENTS.ITYPE_EL(j), E.ITYPE_EL(j));
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(ELEMENTS.EL_DATA(k, j), E.EL_DATA(k, j));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(ELEMENTS.IEL_DATA(k, j), E.IEL_DATA(k, j));
    EXPECT_EQ(ELEMENTS.EL_PROPORTION(j), E.EL_PROPORTION(j));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(ELEMENTS.XYZ_ELEM(k, j), E.XYZ_ELEM(k, j));
    EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(j), s.element_names.ELEMENT_NAME(j));
  }
  const PUMP_DATA_BLOCK& P = s.pumps;
  ASSERT_EQ(PUMP_DATA.NPUMP, P.NPUMP);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, P.IPUMP_POS);
  for (int p = 1; p <= P.NPUMP; ++p) {
    EXPECT_EQ(PUMP_DATA.NHEAD_VALS(p), 10);
    for (int j = 1; j <= 10; ++j) {
      EXPECT_EQ(PUMP_DATA.FLOW(j, p), P.FLOW(j, p));
      EXPECT_EQ(PUMP_DATA.HEAD(j, p), P.HEAD(j, p));
      EXPECT_EQ(PUMP_DATA.HEADNPSH(j, p), P.HEADNPSH(j, p));
      EXPECT_EQ(PUMP_DATA.FLOWPOWR(j, p), P.FLOWPOWR(j, p));
      EXPECT_EQ(PUMP_DATA.FLOWEFFY(j, p), P.FLOWEFFY(j, p));
    }
    EXPECT_EQ(PUMP_DATA.PUMP_SPEED_STORE(p), P.PUMP_SPEED_STORE(p));
    EXPECT_EQ(PUMP_DATA.PUMP_DISPLAY_STORE(p), P.PUMP_DISPLAY_STORE(p));
    EXPECT_EQ(PUMP_DATA.DUTY_FLOW_STORE(p), P.DUTY_FLOW_STORE(p));
    EXPECT_EQ(PUMP_DATA.NPSH_MARGIN1_STORE(p), P.NPSH_MARGIN1_STORE(p));
    EXPECT_EQ(PUMP_DATA.NPSH_MARGIN2_STORE(p), P.NPSH_MARGIN2_STORE(p));
    EXPECT_EQ(PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(p), P.NPSH_MARGIN2_FLOW_STORE(p));
    EXPECT_EQ(PUMP_DATA.ISMOOTH_MARGIN_STORE(p), P.ISMOOTH_MARGIN_STORE(p));
    EXPECT_EQ(PUMPDATA_TEXT.PUMPID(p), s.pump_names.PUMPID(p));
  }
  ASSERT_EQ(LINKS.NLINK_DEF, s.links.NLINK_DEF);
  EXPECT_EQ(LINK_DATA.NLINK_COUNT, s.link_data.NLINK_COUNT);
  for (int i = 1; i <= s.links.NLINK_DEF; ++i) {
    EXPECT_EQ(LINKS.LINK_REF(i), s.links.LINK_REF(i));
    EXPECT_EQ(LINKS.LINK_TYPE(i), s.links.LINK_TYPE(i));
    EXPECT_EQ(LINKS.LINK_INVERT(i), s.links.LINK_INVERT(i));
    EXPECT_EQ(LINKS.XY_LINK(1, i), s.links.XY_LINK(1, i));
    EXPECT_EQ(LINKS.XY_LINK(2, i), s.links.XY_LINK(2, i));
    EXPECT_EQ(LINKS.HEAT_AREA(i), s.links.HEAT_AREA(i));
    EXPECT_EQ(LINKS.HEAT_COEFF(i), s.links.HEAT_COEFF(i));
  }
  const CONTROLLERS_BLOCK& C = s.controllers;
  ASSERT_EQ(CONTROLLERS.NCONT_DEF, C.NCONT_DEF);
  for (int i = 1; i <= C.NCONT_DEF; ++i) {
    EXPECT_EQ(CONTROLLERS.ICONT_REF(i), C.ICONT_REF(i));
    EXPECT_EQ(CONTROLLERS.ICONT_TYPE(i), C.ICONT_TYPE(i));
    EXPECT_EQ(CONTROLLERS.ICONT_INVERT(i), C.ICONT_INVERT(i));
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(CONTROLLERS.XY_CONT(k, i), C.XY_CONT(k, i));
      EXPECT_EQ(CONTROLLERS.RANGE_MEASURE(k, i), C.RANGE_MEASURE(k, i));
      EXPECT_EQ(CONTROLLERS.RANGE_OUTPUT(k, i), C.RANGE_OUTPUT(k, i));
    }
    EXPECT_EQ(CONTROLLERS.ICONT_DISABLE(i), C.ICONT_DISABLE(i));
    EXPECT_EQ(CONTROLLERS.CONT_WEIGHT(i), C.CONT_WEIGHT(i));
    EXPECT_EQ(CONTROLLERS.ICONT_MONITOR(i), C.ICONT_MONITOR(i));
    EXPECT_EQ(CONTROLLERS.CONT_HYSTERESIS(i), C.CONT_HYSTERESIS(i));
  }
  ASSERT_EQ(TEXT_DATA1.NTEXT, s.texts.NTEXT);
  for (int i = 1; i <= s.texts.NTEXT; ++i) {
    EXPECT_EQ(TEXT_DATA2.TEXT_STRINGS(i), s.strings.TEXT_STRINGS(i));
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(TEXT_DATA1.XYTEXT(k, i), s.texts.XYTEXT(k, i));
      EXPECT_EQ(TEXT_DATA1.XYLEADER(k, i), s.texts.XYLEADER(k, i));
    }
    EXPECT_EQ(TEXT_DATA1.TEXT_ANGLE(i), s.texts.TEXT_ANGLE(i));
    EXPECT_EQ(TEXT_DATA1.TEXT_SIZE(i), s.texts.TEXT_SIZE(i));
    EXPECT_EQ(TEXT_DATA1.ITEXT_TYPE(i), s.texts.ITEXT_TYPE(i));
  }
  EXPECT_EQ(DESCRIPT.TITLE, s.descript.TITLE);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(DESCRIPT.TEXT_DESCR(i), s.descript.TEXT_DESCR(i));
  EXPECT_EQ(DATES.ETAD.view(), s.dates.ETAD.view());
  EXPECT_EQ(DATES.EMIT.view(), s.dates.EMIT.view());
  for (int k = 0; k < 32; ++k) EXPECT_EQ(VIEWS.ARRAY.data()[k], s.views.ARRAY.data()[k]);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(VIEWS.ARRAY_3D.data()[k], s.views.ARRAY_3D.data()[k]);
    EXPECT_EQ(VIEWS.REVERSE_3D.data()[k], s.views.REVERSE_3D.data()[k]);
  }
  EXPECT_EQ(VIEWS.ISETUP_3D, s.views.ISETUP_3D);
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, s.tolerances.TOLE);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, s.tolerances.TEMP_ERR_MAX);
  EXPECT_EQ(THERMAL.THERMAL_REQUIRED, s.thermal.THERMAL_REQUIRED);
  const DRAWING_TOOLS_BLOCK& T = s.tools;
  const int got[] = {DRAWING_TOOLS.IBEND_TYPE,   DRAWING_TOOLS.ISNAP_MODE,    DRAWING_TOOLS.IDRAW_MODE,
                     DRAWING_TOOLS.IJUNC_NUM,    DRAWING_TOOLS.IJUNC_DISPL,   DRAWING_TOOLS.IJUNC_PRES,
                     DRAWING_TOOLS.IJUNC_PRES_ABS, DRAWING_TOOLS.IREFPR_NUM,  DRAWING_TOOLS.IBRANCH_NUM,
                     DRAWING_TOOLS.IBRANCH_NAM,  DRAWING_TOOLS.IBRANCH_DIAM,  DRAWING_TOOLS.IDRAW_DIRECT,
                     DRAWING_TOOLS.IBRANCH_HEAD, DRAWING_TOOLS.IBRANCH_FLOW,  DRAWING_TOOLS.IBRANCH_VELS,
                     DRAWING_TOOLS.ITEMP_PLOT,   DRAWING_TOOLS.ITHERM_REQ,    DRAWING_TOOLS.IPASCAL,
                     DRAWING_TOOLS.IM3_PER_SEC,  DRAWING_TOOLS.IM3_PER_HR,    DRAWING_TOOLS.ILITRE_PER_MIN,
                     DRAWING_TOOLS.IKG_PER_SEC};
  const int want[] = {T.IBEND_TYPE,   T.ISNAP_MODE,   T.IDRAW_MODE,   T.IJUNC_NUM,    T.IJUNC_DISPL,
                      T.IJUNC_PRES,   T.IJUNC_PRES_ABS, T.IREFPR_NUM, T.IBRANCH_NUM,  T.IBRANCH_NAM,
                      T.IBRANCH_DIAM, T.IDRAW_DIRECT, T.IBRANCH_HEAD, T.IBRANCH_FLOW, T.IBRANCH_VELS,
                      T.ITEMP_PLOT,   T.ITHERM_REQ,   T.IPASCAL,      T.IM3_PER_SEC,  T.IM3_PER_HR,
                      T.ILITRE_PER_MIN, T.IKG_PER_SEC};
  for (std::size_t k = 0; k < sizeof got / sizeof got[0]; ++k) EXPECT_EQ(got[k], want[k]) << "switch " << k;
  EXPECT_EQ(DRAWING_TOOLS.IBAR, 1 - T.IPASCAL);
  ASSERT_EQ(PFDAT.NREFPR, s.pfdat.NREFPR);
  for (int i = 1; i <= s.pfdat.NREFPR; ++i) {
    EXPECT_EQ(PFDA3.IDRNOL(i), s.pfda3.IDRNOL(i));
    EXPECT_EQ(PFDA3.RNOINP(i), s.pfda3.RNOINP(i));
    EXPECT_EQ(PFDA3.RSPINP(i), s.pfda3.RSPINP(i));
  }
  ASSERT_EQ(PFDAT.ICAL, s.pfdat.ICAL);
  if (s.pfdat.ICAL != 1) return;
  ASSERT_EQ(PFDAT.NNODE, s.pfdat.NNODE);
  for (int k = 1; k <= s.pfdat.NNODE; ++k) {
    EXPECT_EQ(PFDA4.NODMAP(k), s.pfda4.NODMAP(k));
    EXPECT_EQ(PFDA7.PNODE(k), s.pfda7.PNODE(k));
  }
  ASSERT_EQ(PFDA4.NBRANCH_REQUIRED, s.pfda4.NBRANCH_REQUIRED);
  for (int ii = 1; ii <= s.pfda4.NBRANCH_REQUIRED; ++ii) {
    EXPECT_EQ(PFDA4.IREQUIRED_BRANCH(ii), s.pfda4.IREQUIRED_BRANCH(ii));
    EXPECT_EQ(PFDA7.Q0(ii), s.pfda7.Q0(ii));
    int b = s.pfda4.IREQUIRED_BRANCH(ii);
    for (int k = 1; k <= s.branches.NELEM(b); ++k) {
      int j = s.branches.IELEM_POS(b) + k - 1;
      EXPECT_EQ(ELEMENTS.SPARE_DATA(1, j), E.SPARE_DATA(1, j));
      EXPECT_EQ(ELEMENTS.ELEM_VISC(j), E.ELEM_VISC(j));
      EXPECT_EQ(ELEMENTS.ELEM_DENS(j), E.ELEM_DENS(j));
      EXPECT_EQ(ELEMENTS.ELEM_CP(j), E.ELEM_CP(j));
      EXPECT_EQ(ELEMENTS.ELEM_VAP(j), E.ELEM_VAP(j));
    }
  }
  for (int s2 = 1; s2 <= J.NJUNCTION; ++s2) EXPECT_EQ(PFDA7.TNODE(s2, 1), s.pfda7.TNODE(s2, 1));
}

// Every network file test starts with no answers queued and no history.
class NetworkFile : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    for (int i = 1; i <= MAX_HISTORY; ++i) HISTORY.HISTORY_FILES(i) = "";
    NODRAW.I_NO_DRAW = 0;
  }
  void TearDown() override { EXPECT_TRUE(gui_test::problems().empty()); }
  std::string dir;
  std::string path(const std::string& name) const { return dir + "/" + name; }

  void save_as(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = path(name);
    ASSERT_EQ(SAVE_NETWORK(), 0);
  }
  int read(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = path(name);
    return READ_NETWORK();
  }
  static void expect_message(const std::string& caption) {
    gui_test::answer(caption, [](gui_test::Window& w) { w.press("OK"); });
  }
  // The names in the test's folder.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
};

// The process's file-size limit lowered for a scope, its signal ignored as
// the programs ignore it: a write past the limit fails like a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    IGNORE_FILE_SIZE_SIGNAL();
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

}  // namespace

// Without a graphics device a read does not redraw, so every table comes back
// exactly as it was saved.
TEST_F(NetworkFile, RoundTripRestoresEveryTable) {
  ASSERT_EQ(PLODEV.NDEVIC, 0);  // no graphics device set up
  sample_network();
  CHANGED();
  save_as("plant.vlm");
  auto saved = std::make_unique<Saved>();
  EXPECT_FALSE(WAS_CHANGED());  // the file holds the network as it is
  EXPECT_EQ(FILE_OPENED.BANNER.trimmed(), "Velmor V2.01 [PLANT.VLM]");
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), ("File saved:" + path("plant.vlm")).substr(0, 80));
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), path("plant.vlm"));

  // Another network in between, then the file read over it.
  NEW_SYSTEM1();
  add_junction(1, 5.0f, 5.0f);
  DESCRIPT.TITLE = "Other";
  CHANGED();
  HISTORY.HISTORY_FILES(1) = "";
  ASSERT_EQ(read("plant.vlm"), 0);
  expect_same_network(*saved);
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), ("File read:" + path("plant.vlm")).substr(0, 80));
  EXPECT_EQ(FILE_OPENED.STORE_FILE_SHORT.trimmed(), "PLANT.VLM");
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), path("plant.vlm"));
}

// With a graphics device set up, as in the program, a read redraws the plan,
// which completes and normalises the joint fractions: the network comes back
// with each branch's fractions divided by its last one, the rest as saved.
TEST_F(NetworkFile, RoundTripWithAGraphicsDeviceNormalisesTheJointFractions) {
  RecordingSurface surface;
  SET_GRAPHICS_SURFACE(&surface);
  open_graph_window(1, 400, 300, 100.0f, 75.0f);
  ASSERT_NE(PLODEV.NDEVIC, 0);
  sample_network();
  save_as("plant.vlm");
  const float saved_first = ELEMENTS.EL_PROPORTION(1);
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) CHECK_PROPORTION(b);
  auto drawn = std::make_unique<Saved>();
  ASSERT_NE(ELEMENTS.EL_PROPORTION(1), saved_first);  // the sample's fractions are not normalised

  NEW_SYSTEM1();
  add_junction(1, 5.0f, 5.0f);
  ASSERT_EQ(read("plant.vlm"), 0);
  expect_same_network(*drawn);
  SET_GRAPHICS_SURFACE(nullptr);
  reset_graphics_state();
}

TEST_F(NetworkFile, TheViewTravelsWithTheFile) {
  // Saved in the 3-D view: the kernel's 2-D transformation goes to
  // ARRAY(:,:,2) and its 3-D matrix to ARRAY_3D, and reading restores both.
  sample_network();
  DRAWING_TOOLS.IDRAW_MODE = 2;
  MAT4 iso2d{"iso2d"}, iso3d{"iso3d"};
  for (int k = 0; k < 16; ++k) {
    iso2d.data()[k] = 0.5f * k;
    iso3d.data()[k] = -1.0f * k;
  }
  TRREST(iso2d);
  TRREST_3D(iso3d);
  save_as("iso.vlm");
  MAT4 zero{"zero"};
  TRREST(zero);
  TRREST_3D(zero);
  ASSERT_EQ(read("iso.vlm"), 0);
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, 2);
  MAT4 now2d{"now2d"}, now3d{"now3d"};
  TRSAVE(now2d);
  TRSAVE_3D(now3d);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(now2d.data()[k], iso2d.data()[k]);
    EXPECT_EQ(now3d.data()[k], iso3d.data()[k]);
    EXPECT_EQ(VIEWS.ARRAY.plane(1)[k], 1.0f + k);  // the plan view as it was stored
  }
  // A refused file leaves the kernel's view alone.
  write_whole_file(path("bad.vlm"), "not a network");
  expect_message("File read error");
  TRREST(zero);
  EXPECT_NE(read("bad.vlm"), 0);
  TRSAVE(now2d);
  EXPECT_EQ(now2d.data()[5], 0.0f);
}

// A file whose saved view maps everything onto one point (written by a tool
// that never drew: zeros) opens in the view shown, in either view; a view
// that shows the plane is taken.
TEST_F(NetworkFile, ASavedViewThatShowsNothingLeavesTheViewShown) {
  const struct {
    int mode;
    float a11, a22;  // the saved view's scales, the rest zero
    bool taken;
  } rows[] = {{0, 0.0f, 0.0f, false},
              {2, 0.0f, 0.0f, false},
              {0, 2.0f, 0.0f, false},
              {0, 2.0f, 3.0f, true},
              {2, 2.0f, 3.0f, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.mode << " " << row.a11 << " " << row.a22);
    sample_network();
    DRAWING_TOOLS.IDRAW_MODE = row.mode;
    MAT4 saved{"saved"};
    saved(1, 1) = row.a11;
    saved(2, 2) = row.a22;
    saved(4, 1) = 7.0f;
    TRREST(saved);
    save_as("flat.vlm");
    MAT4 shown{"shown"};
    TMQIDN(shown);
    shown(4, 2) = 5.0f;
    TRREST(shown);
    ASSERT_EQ(read("flat.vlm"), 0);
    EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, row.mode);
    MAT4 now{"now"};
    TRSAVE(now);
    const MAT4& want = row.taken ? saved : shown;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(now.data()[k], want.data()[k]) << k;
  }
}

// A new network after one with pumps is saved and read back without a pump
// shown: word 11 of the file, the pump the dialog shows, is 0 like NPUMP.
TEST_F(NetworkFile, NewNetworkAfterPumpsKeepsNoPumpShown) {
  NEW_SYSTEM1();
  PUMP_DATA.NPUMP = 3;
  PUMP_DATA.IPUMP_POS = 3;
  PUMPDATA_TEXT.PUMPID(3) = "P-3";
  NEW_SYSTEM1();
  save_as("after_pumps.vlm");
  std::vector<int32_t> w = file_words(path("after_pumps.vlm"));
  EXPECT_EQ(w[7], 0);   // word 8: NPUMP
  EXPECT_EQ(w[10], 0);  // word 11: IPUMP_POS
  PUMP_DATA.IPUMP_POS = 7;
  ASSERT_EQ(read("after_pumps.vlm"), 0);
  EXPECT_EQ(PUMP_DATA.NPUMP, 0);
  EXPECT_EQ(PUMP_DATA.IPUMP_POS, 0);
}

TEST_F(NetworkFile, LayoutOfAnEmptyAndASmallNetwork) {
  NEW_SYSTEM1();
  save_as("empty.vlm");
  std::vector<int32_t> w = file_words(path("empty.vlm"));
  // Header 11 words, links 2, controllers 1, settings 317 (4 switches, 64
  // view words, ISETUP_3D, 13 display switches, 8 words of stamp and thermal
  // flags, 5 units, 2 tolerances, 220 words of title and comments), the
  // element count, NTEXT and ICAL: 334 words in 3 records.
  ASSERT_EQ(w.size(), 384u);
  EXPECT_EQ(w[0], 2005);
  EXPECT_EQ(w[331], 0);  // element records: none without branches
  EXPECT_EQ(w[383], 9999);

  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  add_branch(1, 2, {3, 5, 3});
  BRANCHES.ID_CURRENT = 1;
  ELEMENTS.ID_ELEM = 3;
  save_as("small.vlm");
  w = file_words(path("small.vlm"));
  EXPECT_EQ(w[8], 1);  // word 9: the current branch
  EXPECT_EQ(w[9], 3);  // word 10: the current element
  // 331 words, 2 junctions of 6 words and a branch of 25: the count at word
  // 369 is one more than the 3 elements, then 4 records of 27 words.
  EXPECT_EQ(w[368], 4);
  EXPECT_EQ(w[369], 3);               // first record's kind
  EXPECT_EQ(w[369 + 3 * 27], 0);      // the slot after the last element
  EXPECT_EQ(w[369 + 4 * 27], 0);      // NTEXT
  EXPECT_EQ(w[369 + 4 * 27 + 1], 0);  // ICAL
}

TEST_F(NetworkFile, ExtensionIsForced) {
  NEW_SYSTEM1();
  save_as("pump.dat");
  EXPECT_TRUE(FILE_EXISTS(path("pump.vlm")));
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), path("pump.vlm"));
  // A dotted folder keeps its dot; the name gets the extension.
  std::filesystem::create_directories(path("proj.2"));
  save_as("proj.2/net");
  EXPECT_TRUE(FILE_EXISTS(path("proj.2/net.vlm")));
}

TEST_F(NetworkFile, FullElementListKeepsItsLayout) {
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  add_branch(1, 2, {3});
  BRANCHES.NELEM(1) = 1000;
  UPDATE_IELEM_POS();
  for (int j = 1; j <= 1000; ++j) {
    ELEMENTS.ITYPE_EL(j) = 3;
    ELEMENTS.EL_DATA(2, j) = 0.5f * j;
  }
  save_as("full.vlm");
  std::vector<int32_t> w = file_words(path("full.vlm"));
  EXPECT_EQ(w[331 + 12 + 25], 1001);  // the count reaches slot 1001
  auto saved = std::make_unique<Saved>();
  NEW_SYSTEM1();
  ASSERT_EQ(read("full.vlm"), 0);
  expect_same_network(*saved);
}

TEST_F(NetworkFile, BackupsRotate) {
  NEW_SYSTEM1();
  std::vector<std::string> contents;
  for (int k = 1; k <= 10; ++k) {
    DESCRIPT.TITLE = "Save " + std::to_string(k);
    save_as("ring.vlm");
    contents.push_back(read_whole_file(path("ring.vlm")));
  }
  // The file is the tenth save; VM1 the ninth ... VM9 the first.
  EXPECT_EQ(read_whole_file(path("ring.vlm")), contents[9]);
  for (int g = 1; g <= 9; ++g)
    EXPECT_EQ(read_whole_file(path("ring.VM" + std::to_string(g))), contents[9 - g]) << g;
  DESCRIPT.TITLE = "Save 11";
  save_as("ring.vlm");
  EXPECT_EQ(read_whole_file(path("ring.VM9")), contents[1]);  // the first save is gone
  EXPECT_EQ(read_whole_file(path("ring.VM1")), contents[9]);
  EXPECT_FALSE(FILE_EXISTS(path("ring.vlm.tmp")));
}

TEST_F(NetworkFile, BackupNamesUseTheWholePath) {
  std::string deep = dir + "/" + std::string(90, 'd');
  std::filesystem::create_directories(deep);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = deep + "/net.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  ASSERT_EQ(SAVE_NETWORK(), 0);
  EXPECT_TRUE(FILE_EXISTS(deep + "/net.VM1"));
}

TEST_F(NetworkFile, FailedSaveKeepsTheOldFileAndBackups) {
  NEW_SYSTEM1();
  DESCRIPT.TITLE = "First";
  save_as("keep.vlm");
  DESCRIPT.TITLE = "Second";
  save_as("keep.vlm");
  std::string file = read_whole_file(path("keep.vlm"));
  std::string vm1 = read_whole_file(path("keep.VM1"));
  std::string banner = FILE_OPENED.BANNER.trim();
  HISTORY.HISTORY_FILES(1) = "/elsewhere/other.vlm";
  // The new file cannot be written whole: the file-size limit stops it.
  DESCRIPT.TITLE = "Third";
  expect_message("File save error");
  FILE_TO_OPEN.STORE_FILE = path("keep.vlm");
  {
    FileSizeLimit limit(512);
    EXPECT_NE(SAVE_NETWORK(), 0);
  }
  EXPECT_EQ(entries(), (std::set<std::string>{"keep.vlm", "keep.VM1"}));  // no temporary left
  EXPECT_EQ(read_whole_file(path("keep.vlm")), file);
  EXPECT_EQ(read_whole_file(path("keep.VM1")), vm1);
  EXPECT_FALSE(FILE_EXISTS(path("keep.VM2")));
  EXPECT_EQ(FILE_OPENED.BANNER.trim(), banner);
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), "/elsewhere/other.vlm");
  EXPECT_EQ(gui_test::pending_answers(), 0);

  // A folder that does not exist.
  expect_message("File save error");
  FILE_TO_OPEN.STORE_FILE = path("missing/net.vlm");
  EXPECT_NE(SAVE_NETWORK(), 0);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  // The name goes back to that of the file the network came from.
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), path("keep.vlm"));
}

TEST_F(NetworkFile, BlankNameAsksAndCancelWritesNothing) {
  NEW_SYSTEM1();
  gui_test::answer_file_dialog("Save file", path("chosen.vlm"));
  FILE_TO_OPEN.STORE_FILE = "";
  EXPECT_EQ(SAVE_NETWORK(), 0);
  EXPECT_TRUE(FILE_EXISTS(path("chosen.vlm")));
  // A cancel is no error: nothing is said, nothing written, the name kept.
  gui_test::answer_file_dialog("Save file", "");
  FILE_TO_OPEN.STORE_FILE = "*.vlm";
  EXPECT_NE(SAVE_NETWORK(), 0);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), "*.vlm");
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(entries(), (std::set<std::string>{"chosen.vlm"}));
  // A pattern chosen cannot be a file's name.
  gui_test::answer_file_dialog("Save file", path("*.vlm"));
  expect_message("File save error");
  FILE_TO_OPEN.STORE_FILE = "";
  EXPECT_NE(SAVE_NETWORK(), 0);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(entries(), (std::set<std::string>{"chosen.vlm"}));
}

// A name whose extension is ".vlm" in other letters opens that very file when
// it exists, else the file with the extension in small letters.
TEST_F(NetworkFile, ReadingTakesTheNameGivenElseTheExtensionForced) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // name, title
    const char* given;
    const char* title;  // of the network read
  } rows[] = {
      {"base.VLM beside base.vlm", {{"base.vlm", "small"}}, "base.VLM", "small"},
      {"NET.VLM alone", {{"NET.VLM", "capitals"}}, "NET.VLM", "capitals"},
      {"both", {{"both.vlm", "small"}, {"both.VLM", "capitals"}}, "both.VLM", "capitals"},
      {"no extension", {{"plain.vlm", "small"}}, "plain", "small"},
      {"another extension", {{"other.vlm", "small"}, {"other.dat", "not a network"}}, "other.dat", "small"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    dir = test_folder() + "/" + std::to_string(&row - rows);
    std::filesystem::create_directories(dir);
    for (const auto& [name, title] : row.files) {
      NEW_SYSTEM1();
      DESCRIPT.TITLE = title;
      if (std::string(name).ends_with(".dat")) {
        write_whole_file(path(name), title);
        continue;
      }
      save_as(name);
    }
    DESCRIPT.TITLE = "open";
    ASSERT_EQ(read(row.given), 0);
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), row.title);
  }
}

// The view a file was saved in opens; an odd code (an element dialog over a
// view: 1 over the plan, 3 over the isometric view) is that view, any other
// code the plan view with a warning.
TEST_F(NetworkFile, OddViewCodesOpenTheirView) {
  const struct {
    int code, opened;
    bool warned;
  } rows[] = {{0, 0, false}, {1, 0, false}, {2, 2, false}, {3, 2, false}, {10, 0, true}, {7, 0, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    sample_network();
    DRAWING_TOOLS.IDRAW_MODE = row.code;
    MAT4 iso3d{"iso3d"};
    for (int k = 0; k < 16; ++k) iso3d.data()[k] = -1.0f * k;
    TRREST_3D(iso3d);
    save_as("view.vlm");
    MAT4 zero{"zero"};
    TRREST_3D(zero);
    DRAWING_TOOLS.IDRAW_MODE = 0;
    std::vector<std::string> lines;
    if (row.warned)
      gui_test::answer("Warning", [&lines](gui_test::Window& w) {
        lines = w.texts();
        w.press("OK");
      });
    ASSERT_EQ(read("view.vlm"), 0);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(DRAWING_TOOLS.IDRAW_MODE, row.opened);
    if (row.opened == 2) {  // the isometric view's own matrix
      MAT4 now3d{"now3d"};
      TRSAVE_3D(now3d);
      for (int k = 0; k < 16; ++k) EXPECT_EQ(now3d.data()[k], iso3d.data()[k]);
    }
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    EXPECT_EQ(all.find("view code that is not known") != std::string::npos, row.warned) << all;
  }
}

TEST_F(NetworkFile, ScratchCopyIsQuiet) {
  sample_network();
  save_as("plant.vlm");
  std::string banner = FILE_OPENED.BANNER.trim();
  HISTORY.HISTORY_FILES(1) = "/a/first.vlm";
  HISTORY.HISTORY_FILES(2) = "";
  CHANGED();
  CHANGED();
  save_as("cancel$$$.vlm");
  save_as("cancel$$$.vlm");
  EXPECT_FALSE(FILE_EXISTS(path("cancel$$$.VM1")));
  EXPECT_EQ(FILE_OPENED.BANNER.trim(), banner);
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), "/a/first.vlm");
  EXPECT_TRUE(HISTORY.HISTORY_FILES(2).blank());

  // Edits after the scratch copy, then Cancel reads it back.
  auto saved = std::make_unique<Saved>();
  ELEMENTS.EL_DATA(2, 1) = 99.0f;
  GROUPS.NGROUP = 3;  // not in the file: a scratch read does not reset first
  int changes = DRAWING_TOOLS.NSAVES;
  ASSERT_EQ(read("cancel$$$.vlm"), 0);
  expect_same_network(*saved);
  EXPECT_EQ(GROUPS.NGROUP, 3);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, changes);
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "Modifications cancelled");
  EXPECT_EQ(FILE_OPENED.BANNER.trim(), banner);
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), "/a/first.vlm");
}

namespace {

// What the open network looks like, to see that a refused file left it alone.
struct OpenNetwork {
  int njunction, nbranch, nsaves;
  std::string title, file, banner, history1;
};

OpenNetwork open_network() {
  return {JUNCTIONS.NJUNCTION, BRANCHES.NBRANCH, DRAWING_TOOLS.NSAVES, DESCRIPT.TITLE.trim(),
          FILE_TO_OPEN.STORE_FILE.trim(), FILE_OPENED.BANNER.trim(), HISTORY.HISTORY_FILES(1).trim()};
}

void expect_unchanged(const OpenNetwork& a) {
  OpenNetwork b = open_network();
  EXPECT_EQ(b.njunction, a.njunction);
  EXPECT_EQ(b.nbranch, a.nbranch);
  EXPECT_EQ(b.nsaves, a.nsaves);
  EXPECT_EQ(b.title, a.title);
  EXPECT_EQ(b.file, a.file);
  EXPECT_EQ(b.banner, a.banner);
  EXPECT_EQ(b.history1, a.history1);
}

// A version-2005 file of one junction and nothing else, with word K replaced.
Words minimal_2005() {
  Words f;
  f.i(2005);
  f.i(2);
  f.i(1);
  f.r(1.0f);
  f.r(0.01f);
  f.i(1);  // NJUNCTION
  f.i(0);  // NBRANCH
  f.i(0);  // NPUMP
  f.zeros(3);
  f.zeros(3);    // links, controllers
  f.zeros(317);  // settings
  f.i(7);
  f.r(1.0f);
  f.r(2.0f);
  f.r(0.0f);
  f.r(0.0f);
  f.r(0.0f);
  f.i(0);  // element records
  f.i(0);  // texts
  f.i(0);  // no results
  return f;
}

}  // namespace

TEST_F(NetworkFile, MinimalHandBuiltFileReads) {
  minimal_2005().write(path("one.vlm"));
  expect_message("Warning");  // its settings hold a flow tolerance of 0
  expect_message("Warning");  // its junction counter 2 is below junction 7
  ASSERT_EQ(read("one.vlm"), 0);
  EXPECT_EQ(JUNCTIONS.JUNC_REF, 8);
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 1.0e-5f);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 1);
  EXPECT_EQ(JUNCTIONS.JUNC(1).id, 7);
  EXPECT_EQ(JUNCTIONS.JUNC(1).y, 2.0f);
}

TEST_F(NetworkFile, DamagedFilesAreRefused) {
  sample_network();
  save_as("good.vlm");
  std::string good = read_whole_file(path("good.vlm"));
  CHANGED();
  HISTORY.HISTORY_FILES(1) = "/a/first.vlm";
  FILE_TO_OPEN.STORE_FILE = path("good.vlm");
  OpenNetwork before = open_network();

  struct Bad {
    const char* name;
    std::string bytes;
  };
  std::vector<Bad> bad;
  bad.push_back({"truncated.vlm", good.substr(0, 2 * 520)});           // records missing
  bad.push_back({"cut.vlm", good.substr(0, good.size() - 100)});      // a record cut short
  bad.push_back({"text.vlm", "VERSION\n2005\nthis is not a network\n"});  // foreign
  bad.push_back({"empty.vlm", ""});
  std::string frame = good;
  frame[0] = 7;  // a record length that is not 512
  bad.push_back({"frame.vlm", frame});
  for (const Bad& b : bad) write_whole_file(path(b.name), b.bytes);
  // Counts beyond the tables, and unknown versions.
  struct Patch {
    const char* name;
    std::size_t word;
    int value;
  } patches[] = {
      {"v999.vlm", 0, 999},        {"v2006.vlm", 0, 2006},     {"junctions.vlm", 5, 1001},
      {"branches.vlm", 6, -1},     {"pumps.vlm", 7, 51},       {"links.vlm", 11, 101},
      {"controllers.vlm", 13, 101}, {"refs.vlm", 14, 1001},
      {"junction_id.vlm", 331, INT32_MIN},  // an id without a magnitude
  };
  for (const Patch& p : patches) {
    Words w = minimal_2005();
    w.w[p.word] = p.value;
    w.write(path(p.name));
  }
  std::vector<std::string> names;
  for (const Bad& b : bad) names.push_back(b.name);
  for (const Patch& p : patches) names.push_back(p.name);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    expect_message("File read error");
    EXPECT_NE(read(n), 0);
    expect_unchanged(before);
    EXPECT_EQ(gui_test::pending_answers(), 0);
  }
  // A missing file.
  expect_message("File read error");
  EXPECT_NE(read("absent.vlm"), 0);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), path("good.vlm"));
  expect_unchanged(before);
}

TEST_F(NetworkFile, InconsistentCountsAreRefused) {
  // Branches holding more elements than the list, fewer element records than
  // elements, and results that name a branch the file does not have.
  sample_network();
  save_as("good.vlm");
  std::vector<int32_t> good = file_words(path("good.vlm"));
  OpenNetwork before = open_network();
  auto write_patched = [&](const std::string& name, std::size_t word, int value) {
    Words w;
    w.w = good;
    w.w.resize(good.size() - 1);  // the builder adds the end mark again
    w.w[word] = value;
    w.write(path(name));
  };
  // Word layout of the sample: 11 header, 2 + 7 link, 1 + 13 controller,
  // 317 settings, 4 x 6 junctions, then branch 1's NELEM at word 14 of 25.
  std::size_t branches = 11 + 9 + 14 + 317 + 24;
  std::size_t count = branches + 3 * 25;
  write_patched("many.vlm", branches + 13, 1001);
  write_patched("few.vlm", count, 2);
  // Results: ICAL after 5 element records, 2 pumps of 68 words, 2 references
  // of 3 and the texts (1 + 2 x 28); then NNODE, 3 nodes, NBRANCH_REQUIRED.
  std::size_t ical = count + 1 + 5 * 27 + 2 * 68 + 2 * 3 + 1 + 2 * 28;
  ASSERT_EQ(good[ical], 1);
  write_patched("results.vlm", ical + 1 + 1 + 6 + 1, 9);
  // Element kinds that index nothing: beyond the last kind, below the null
  // one, and the codes -4 to -1 of the tees and end fittings, which the loss
  // walk gives those and no element record holds. And a fluid.
  std::vector<std::string> names = {"many.vlm", "few.vlm", "results.vlm"};
  for (int kind : {KIND_LAST_ELEMENT + 1, -1, -2, -3, -4, -5}) {
    names.push_back("kind" + std::to_string(kind) + ".vlm");
    write_patched(names.back(), count + 1, kind);
  }
  write_patched("fluid.vlm", branches + 9, 102);
  write_patched("end.vlm", branches, INT32_MIN);
  names.push_back("fluid.vlm");
  names.push_back("end.vlm");
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    expect_message("File read error");
    EXPECT_NE(read(n), 0);
    expect_unchanged(before);
  }
}

namespace {

// A version-1000 file: two junctions, one branch of a check valve without
// loss data, a ball valve with built-in data, a filter with user data and a
// nozzle with its loss per flow squared; one pump of 3 points.
Words version_1000(int version = 1000) {
  Words f;
  f.i(version);
  f.i(3);     // JUNC_REF
  f.i(2);     // JBRANCH_REF
  f.r(0.0f);  // plan snap: becomes 1.0
  f.i(2);     // NJUNCTION
  f.i(1);     // NBRANCH
  f.i(1);     // NPUMP
  f.i(1);
  f.i(1);
  f.i(1);
  f.i(1);  // junction 1
  f.r(0.0f);
  f.r(0.0f);
  f.i(2);  // junction 2
  f.r(10.0f);
  f.r(0.0f);
  f.i(1);  // branch: start, end, diameter, roughness, NELEM, name
  f.i(2);
  f.r(80.0f);
  f.r(0.05f);
  f.i(4);
  f.t("Old branch", 10);
  f.i(5);  // record count
  // Kind, EL_DATA(1..8), IEL_DATA(1..3), EL_PROPORTION, name.
  auto element = [&](int kind, float k6, int word, const char* name) {
    f.i(kind);
    for (int k = 1; k <= 8; ++k) f.r(k == 6 ? k6 : 0.0f);
    f.i(word);
    f.i(0);
    f.i(0);
    f.r(0.0f);
    f.t(name, 4);
  };
  element(10, 0.0f, 2, "check");       // no K: built-in is set
  element(5, 0.6f, 1, "ball");         // built-in: K was the opening
  element(13, 3.0f, 2, "filter");      // user data: clean filter
  element(12, 12960000.0f, 4, "noz");  // K per flow squared, (m3/h)^2
  element(0, 0.0f, 0, "");
  for (int j = 1; j <= 3; ++j) {  // pump points: flow, head
    f.r(10.0f * j);
    f.r(30.0f - j);
  }
  f.t("Old pump", 6);
  return f;
}

}  // namespace

TEST_F(NetworkFile, Version1000FileGetsDefaultsAndConversions) {
  NEW_SYSTEM1();
  DRAWING_TOOLS.IREFPR_NUM = 1;
  version_1000().write(path("old.vlm"));
  ASSERT_EQ(read("old.vlm"), 0);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 1.0f);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.01f);
  EXPECT_EQ(PFDAT.NREFPR, 0);
  EXPECT_EQ(LINKS.NLINK_DEF, 0);
  EXPECT_EQ(TEXT_DATA1.NTEXT, 0);
  EXPECT_EQ(PFDAT.ICAL, 0);
  // Display switches as after a reset (IREFPR_NUM is not touched by one).
  EXPECT_EQ(DRAWING_TOOLS.IJUNC_NUM, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBRANCH_NAM, 1);
  EXPECT_EQ(DRAWING_TOOLS.IREFPR_NUM, 1);
  EXPECT_EQ(DRAWING_TOOLS.IM3_PER_HR, 1);
  EXPECT_EQ(JUNCTIONS.JUNC(2).xyz(1), -99999.0f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(1), 0.0f);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(1), 0);
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trimmed(), "Old branch");
  EXPECT_EQ(BRANCHES.IELEM_POS(2), 5);
  // Check valve: built-in flag set in the word (2 + 1), opening = old K = 0.
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, 1), 3);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 0.0f);
  // Ball valve with built-in data: opening 0.6 from slot 6, which is cleared.
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 2), 0.6f);
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 2), 0.0f);
  // Filter with user data: K kept, clean (0).
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 3), 3.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 3), 0.0f);
  // Nozzle with user data and K per flow: opening 1, K / 3600^2.
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 4), 1.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(6, 4), 1.0f);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(1, 1), -99999.0f);
  EXPECT_EQ(PUMP_DATA.NHEAD_VALS(1), 3);
  EXPECT_EQ(PUMP_DATA.HEAD(3, 1), 27.0f);
  EXPECT_EQ(PUMP_DATA.FLOWEFFY(1, 1), 0.0f);
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(1).trimmed(), "Old pump");
}

TEST_F(NetworkFile, VersionGatesOfBranchesAndPumps) {
  // A version-1011 file: branch viscosity (1005), then from 1007 IENLARGE and
  // from 1011 IDEACTIVATE; fluids 1005..1015 are water, typed as they stand.
  Words f;
  f.i(1011);
  f.i(3);
  f.i(2);
  f.r(2.0f);
  f.r(0.5f);  // 3-D snap, from 1009
  f.i(2);
  f.i(1);
  f.i(1);
  f.zeros(3);
  f.i(0);   // NREFPR (1001)
  f.i(1);   // IBEND_TYPE (1006)
  f.i(0);   // ISNAP_MODE
  f.i(0);   // IDRAW_MODE (1008)
  for (int k = 0; k < 64; ++k) f.r(k == 0 ? 3.0f : 0.0f);  // 4 matrices (1002, 1008)
  f.i(0);   // ISETUP_3D
  // Display (1003): IJUNC_NUM, IJUNC_PRES, IBRANCH_NUM, IBRANCH_NAM,
  // IBRANCH_DIAM, IBRANCH_HEAD, IBRANCH_FLOW, IBRANCH_VELS.
  for (int v : {0, 1, 0, 0, 1, 1, 1, 1}) f.i(v);
  for (int v : {1, 0, 0, 1}) f.i(v);  // units (1011): kPa, litre/min
  f.t("Old title", 20);  // description (1010)
  for (int i = 0; i < 10; ++i) f.t("", 20);
  for (int s = 1; s <= 2; ++s) {
    f.i(s);
    f.r(s * 1.0f);
    f.r(0.0f);
    f.r(9.0f);
    f.r(8.0f);
    f.r(7.0f);
  }
  f.i(1);
  f.i(2);
  f.r(80.0f);
  f.r(0.05f);
  f.r(1.2f);  // viscosity
  f.r(990.0f);
  f.r(35.0f);  // density, temperature
  f.i(2005);   // IENLARGE
  f.i(0);      // NELEM
  f.i(1);      // IDEACTIVATE
  f.t("B", 10);
  f.i(1);  // one (unused) element record
  f.i(0);
  f.zeros(8 + 3 + 1 + 3);
  f.t("", 4);
  for (int j = 1; j <= 3; ++j) {  // pump: 3 points (no count before 1012)
    f.r(10.0f * j);
    f.r(20.0f);
  }
  f.t("P", 6);
  f.write(path("v1011.vlm"));
  ASSERT_EQ(read("v1011.vlm"), 0);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 2.0f);
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(2), 0.5f);
  EXPECT_EQ(DRAWING_TOOLS.IBEND_TYPE, 1);
  EXPECT_EQ(VIEWS.ARRAY(1, 1, 1), 3.0f);
  EXPECT_EQ(DRAWING_TOOLS.IJUNC_NUM, 0);
  EXPECT_EQ(DRAWING_TOOLS.IJUNC_DISPL, 1);  // from 1028 only: reset value
  EXPECT_EQ(DRAWING_TOOLS.IDRAW_DIRECT, 1);  // from 2000 only
  EXPECT_EQ(DRAWING_TOOLS.IBRANCH_VELS, 1);
  EXPECT_EQ(DRAWING_TOOLS.IPASCAL, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBAR, 0);
  EXPECT_EQ(DRAWING_TOOLS.ILITRE_PER_MIN, 1);
  EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Old title");
  EXPECT_EQ(JUNCTIONS.JUNC(2).xyz(1), 9.0f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(1), 1.2f);
  EXPECT_EQ(BRANCHES.BRANCH_TEMP(1), 35.0f);
  EXPECT_EQ(BRANCHES.BRANCH_CP(1), 4.183f);
  EXPECT_EQ(BRANCHES.BRANCH_VAP(1), 0.0234f);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(1), 1);
  EXPECT_EQ(BRANCHES.IENLARGE(1), 2005);
  EXPECT_EQ(BRANCHES.IDEACTIVATE(1), 1);
  EXPECT_EQ(PUMP_DATA.NHEAD_VALS(1), 3);
  EXPECT_EQ(PUMP_DATA.FLOW(3, 1), 30.0f);
}

TEST_F(NetworkFile, UnitSwitchOutOfRangeReadsAsOff) {
  // Found by fuzzing: the pressure unit word at its most negative made the
  // bar switch overflow.
  sample_network();
  save_as("units.vlm");
  std::vector<int32_t> w = file_words(path("units.vlm"));
  // IPASCAL after the header, links, controllers and 4 + 64 + 1 + 13 + 8 settings words.
  std::size_t ipascal = 11 + 9 + 14 + 4 + 64 + 1 + 13 + 8;
  ASSERT_EQ(w[ipascal], 1);
  Words f;
  f.w = w;
  f.w.resize(w.size() - 1);
  f.w[ipascal] = INT32_MIN;
  f.write(path("units2.vlm"));
  ASSERT_EQ(read("units2.vlm"), 0);
  EXPECT_EQ(DRAWING_TOOLS.IPASCAL, INT32_MIN);
  EXPECT_EQ(DRAWING_TOOLS.IBAR, 1);
}

TEST_F(NetworkFile, PumpsOfVersion2001HaveNoEfficiencies) {
  // A 2001 pump: 10 points of flow, head, NPSH and power, then the speeds
  // and duty flow and a 40-character name.
  Words f;
  f.i(2001);
  f.zeros(6);
  f.i(1);  // NPUMP
  f.zeros(3);
  f.zeros(3);  // links, controllers
  f.zeros(4 + 64 + 1);
  f.zeros(12);  // display without IJUNC_PRES_ABS (2005)
  f.t("", 3);
  f.t("", 3);
  f.zeros(2);
  f.zeros(7);  // units, tolerances
  for (int i = 0; i < 11; ++i) f.t("", 20);
  f.i(0);  // element records
  f.i(10);
  for (int j = 1; j <= 10; ++j) {
    f.r(j * 1.0f);
    f.r(2.0f);
    f.r(3.0f);
    f.r(4.0f);
  }
  f.r(1450.0f);
  f.r(1200.0f);
  f.r(6.0f);
  f.t("New style name", 10);
  f.i(0);  // texts
  f.i(0);  // no results
  f.write(path("v2001.vlm"));
  PUMP_DATA.FLOWEFFY(4, 1) = 55.0f;
  expect_message("Warning");  // its settings hold a flow tolerance of 0
  ASSERT_EQ(read("v2001.vlm"), 0);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(PUMP_DATA.FLOWEFFY(j, 1), 0.0f);
  EXPECT_EQ(PUMP_DATA.HEADNPSH(10, 1), 3.0f);
  EXPECT_EQ(PUMP_DATA.PUMP_DISPLAY_STORE(1), 1200.0f);
  EXPECT_EQ(PUMP_DATA.DUTY_FLOW_STORE(1), 6.0f);
  EXPECT_EQ(PUMPDATA_TEXT.PUMPID(1).trimmed(), "New style name");
  EXPECT_EQ(PUMP_DATA.NHEAD_VALS(1), 10);
}

TEST_F(NetworkFile, CommandLineNamesTheFileAtStartUp) {
  sample_network();
  save_as("start.vlm");
  NEW_SYSTEM1();
  std::string arg = "\"";
  arg += path("start.vlm");
  arg += '"';
  std::vector<char> a0(arg.begin(), arg.end());
  a0.push_back('\0');
  char prog[] = "velmor";
  char* argv[] = {prog, a0.data()};
  SET_COMMAND_LINE(2, argv);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // the settings it loads first
  EXPECT_EQ(IREAD_INITIAL(), 2);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_TRUE(FILE_EXISTS(path("Quarnix/velmor.ini")));
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
  EXPECT_EQ(NODRAW.I_NO_DRAW, 0);
  char* none[] = {prog};
  SET_COMMAND_LINE(1, none);
}

TEST_F(NetworkFile, UnusableToleranceReadsAsTheDefault) {
  // Zero, negative or not a number, the iteration could never converge.
  const struct {
    float tole;
    bool replaced;
  } rows[] = {{0.0f, true}, {-1.0f, true}, {NAN, true}, {INFINITY, true}, {1.0e-9f, false}, {0.5f, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tole);
    sample_network();
    PERMISSABLE_ERROR.TOLE = row.tole;
    save_as("tole.vlm");
    if (row.replaced) expect_message("Warning");
    ASSERT_EQ(read("tole.vlm"), 0);
    EXPECT_EQ(PERMISSABLE_ERROR.TOLE, row.replaced ? 1.0e-5f : row.tole);
    EXPECT_EQ(gui_test::pending_answers(), 0);
  }
}
