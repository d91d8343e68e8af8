// The one instance of each network document table.
#include "model/tables.h"

#include <iterator>

#include "model/input_digest.h"

JUNCTIONS_BLOCK JUNCTIONS;
BRANCHES_BLOCK BRANCHES;
BRANCHES_TEXT_BLOCK BRANCHES_TEXT;
ELEMENTS_BLOCK ELEMENTS;
ELEMENTS_TEXT_BLOCK ELEMENTS_TEXT;
const PROP_LIST_TEXT_BLOCK PROP_LIST_TEXT;
PUMP_DATA_BLOCK PUMP_DATA;
PUMPDATA_TEXT_BLOCK PUMPDATA_TEXT;
LINKS_BLOCK LINKS;
LINK_DATA_BLOCK LINK_DATA;
CONTROLLERS_BLOCK CONTROLLERS;
TEXT_DATA1_BLOCK TEXT_DATA1;
TEXT_DATA2_BLOCK TEXT_DATA2;
GROUPS_BLOCK GROUPS;
GROUP_TEXT_BLOCK GROUP_TEXT;
DESCRIPT_BLOCK DESCRIPT;
DATES_BLOCK DATES;
VIEWS_BLOCK VIEWS;
PERMISSABLE_ERROR_BLOCK PERMISSABLE_ERROR;
THERMAL_BLOCK THERMAL;
TEE_DATA_BLOCK TEE_DATA;
SYSTEM_LINKS_BLOCK SYSTEM_LINKS;
FILE_TO_OPEN_BLOCK FILE_TO_OPEN;
FILE_OPENED_BLOCK FILE_OPENED;
UPDATING_BLOCK UPDATING;

PROP_LIST_TEXT_BLOCK::PROP_LIST_TEXT_BLOCK() {
  struct Row {
    ElementKind code;
    const char* name;
    const char* key;
  };
  static constexpr Row KINDS[] = {
      {KIND_TEE_END, "Tee", "TEE"},
      {KIND_TEE_START, "Tee", "TEE"},
      {KIND_ENLARGEMENT, "Enlargement", "CENL"},
      {KIND_REDUCER, "Reducer", "CRED"},
      {KIND_NULL, "Null", "Null"},
      {KIND_CENTRIFUGAL_PUMP, "Centrifugal pump", "CPUMP"},
      {KIND_PD_PUMP, "Pos. disp. pump", "PPUMP"},
      {KIND_PIPE, "Pipe", "PIPE"},
      {KIND_BEND, "Bend", "BEND"},
      {KIND_BALL_VALVE, "Ball valve", "BALV"},
      {KIND_GATE_VALVE, "Gate valve", "GATV"},
      {KIND_BUTTERFLY_VALVE, "Butterfly valve", "BUTV"},
      {KIND_GLOBE_VALVE, "Globe valve", "GLBV"},
      {KIND_ANGLE_VALVE, "Angle valve", "ANGV"},
      {KIND_CHECK_VALVE, "Check valve", "SCKV"},
      {KIND_CONTROL_VALVE, "Control valve", "CONTROL"},
      {KIND_NOZZLE, "Nozzle", "NOZZLE"},
      {KIND_FILTER, "Filter", "FILTER"},
      {KIND_ORIFICE, "Orifice", "ORIFICE"},
      {KIND_RESERVOIR, "Reservoir", "RESERVOIR"},
      {KIND_HEATEX_COLD, "Heat ex Cold", "HEATEX_COLD"},
      {KIND_HEATEX_HOT, "Heat ex Hot", "HEATEX_HOT"},
      {KIND_GENERAL, "General", "GENERAL"},
  };
  // Every code once, in order: a kind added to the enumeration needs its row.
  static_assert(std::size(KINDS) == KIND_LAST_ELEMENT - KIND_FIRST_CODE + 1);
  static_assert([] {
    for (std::size_t i = 0; i < std::size(KINDS); ++i)
      if (KINDS[i].code != KIND_FIRST_CODE + static_cast<int>(i)) return false;
    return true;
  }());
  for (std::size_t i = 0; i < std::size(KINDS); ++i) {
    PROPERTIES(1, KINDS[i].code) = KINDS[i].name;
    PROPERTIES(2, KINDS[i].code) = KINDS[i].key;
  }
}

namespace {

// Each table's record members, listed once: OP(TO's cell, FROM's cell) for
// every member the record operations move. The copies, blanks and erases
// below are all made from these lists.

// The branch's own members; the solver's (energy, end diameters and counts,
// working list) and the element index stay with the slot.
template <typename Op>
void for_each_branch_field(int FROM, int TO, Op op) {
  BRANCHES_BLOCK& B = BRANCHES;
  op(BRANCHES_TEXT.BRANCH_NAMES(TO), BRANCHES_TEXT.BRANCH_NAMES(FROM));
  op(B.ISTART(TO), B.ISTART(FROM));
  op(B.IEND(TO), B.IEND(FROM));
  op(B.BRANCH_DIA(TO), B.BRANCH_DIA(FROM));
  op(B.BRANCH_ROUGH(TO), B.BRANCH_ROUGH(FROM));
  op(B.IFLUID_TYPE(TO), B.IFLUID_TYPE(FROM));
  op(B.BRANCH_VISC(TO), B.BRANCH_VISC(FROM));
  op(B.BRANCH_DENS(TO), B.BRANCH_DENS(FROM));
  op(B.BRANCH_CP(TO), B.BRANCH_CP(FROM));
  op(B.BRANCH_VAP(TO), B.BRANCH_VAP(FROM));
  op(B.BRANCH_TEMP(TO), B.BRANCH_TEMP(FROM));
  op(B.IENLARGE(TO), B.IENLARGE(FROM));
  op(B.NELEM(TO), B.NELEM(FROM));
  op(B.IGROUP_BRAN(TO), B.IGROUP_BRAN(FROM));
  op(B.IDEACTIVATE(TO), B.IDEACTIVATE(FROM));
  op(B.ITEE_START(TO), B.ITEE_START(FROM));
  op(B.ITEE_END(TO), B.ITEE_END(FROM));
}

// The pump's name, curves, duty, speeds and margins; the working
// coefficients COEFF stay with the slot.
template <typename Op>
void for_each_pump_field(int FROM, int TO, Op op) {
  PUMP_DATA_BLOCK& L = PUMP_DATA;
  op(PUMPDATA_TEXT.PUMPID(TO), PUMPDATA_TEXT.PUMPID(FROM));
  op(L.NHEAD_VALS(TO), L.NHEAD_VALS(FROM));
  op(L.NNPSH_VALS(TO), L.NNPSH_VALS(FROM));
  op(L.NPOWR_VALS(TO), L.NPOWR_VALS(FROM));
  op(L.NEFFY_VALS(TO), L.NEFFY_VALS(FROM));
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
    op(L.FLOW(j, TO), L.FLOW(j, FROM));
    op(L.HEAD(j, TO), L.HEAD(j, FROM));
    op(L.HEADNPSH(j, TO), L.HEADNPSH(j, FROM));
    op(L.FLOWPOWR(j, TO), L.FLOWPOWR(j, FROM));
    op(L.FLOWEFFY(j, TO), L.FLOWEFFY(j, FROM));
  }
  op(L.DUTY_FLOW_STORE(TO), L.DUTY_FLOW_STORE(FROM));
  op(L.PUMP_SPEED_STORE(TO), L.PUMP_SPEED_STORE(FROM));
  op(L.PUMP_DISPLAY_STORE(TO), L.PUMP_DISPLAY_STORE(FROM));
  op(L.NPSH_MARGIN1_STORE(TO), L.NPSH_MARGIN1_STORE(FROM));
  op(L.NPSH_MARGIN2_STORE(TO), L.NPSH_MARGIN2_STORE(FROM));
  op(L.NPSH_MARGIN2_FLOW_STORE(TO), L.NPSH_MARGIN2_FLOW_STORE(FROM));
  op(L.ISMOOTH_MARGIN_STORE(TO), L.ISMOOTH_MARGIN_STORE(FROM));
}

template <typename Op>
void for_each_link_field(int FROM, int TO, Op op) {
  LINKS_BLOCK& L = LINKS;
  op(L.LINK_REF(TO), L.LINK_REF(FROM));
  op(L.LINK_TYPE(TO), L.LINK_TYPE(FROM));
  op(L.LINK_INVERT(TO), L.LINK_INVERT(FROM));
  for (int e = 1; e <= 2; ++e) op(L.XY_LINK(e, TO), L.XY_LINK(e, FROM));
  op(L.HEAT_AREA(TO), L.HEAT_AREA(FROM));
  op(L.HEAT_COEFF(TO), L.HEAT_COEFF(FROM));
}

template <typename Op>
void for_each_controller_field(int FROM, int TO, Op op) {
  CONTROLLERS_BLOCK& T = CONTROLLERS;
  for (int e = 1; e <= 2; ++e) {
    op(T.RANGE_MEASURE(e, TO), T.RANGE_MEASURE(e, FROM));
    op(T.RANGE_OUTPUT(e, TO), T.RANGE_OUTPUT(e, FROM));
    op(T.XY_CONT(e, TO), T.XY_CONT(e, FROM));
  }
  op(T.CONT_WEIGHT(TO), T.CONT_WEIGHT(FROM));
  op(T.ICONT_REF(TO), T.ICONT_REF(FROM));
  op(T.ICONT_TYPE(TO), T.ICONT_TYPE(FROM));
  op(T.ICONT_DISABLE(TO), T.ICONT_DISABLE(FROM));
  op(T.ICONT_MONITOR(TO), T.ICONT_MONITOR(FROM));
  op(T.ICONT_INVERT(TO), T.ICONT_INVERT(FROM));
  op(T.CONT_HYSTERESIS(TO), T.CONT_HYSTERESIS(FROM));
  op(T.CONT_LAST_TEMP(TO), T.CONT_LAST_TEMP(FROM));
}

}  // namespace

void COPY_BRANCH_RECORD(int FROM, int TO) { for_each_branch_field(FROM, TO, copy_field); }

void ERASE_BRANCH_RECORD(int I) {
  for (int i = I + 1; i <= BRANCHES.NBRANCH; ++i) COPY_BRANCH_RECORD(i, i - 1);
  BRANCHES.NBRANCH -= 1;
}

void COPY_PUMP_RECORD(int FROM, int TO) { for_each_pump_field(FROM, TO, copy_field); }

void CLEAR_PUMP_RECORD(int P) { for_each_pump_field(P, P, clear_field); }

void ERASE_PUMP_RECORD(int P) {
  for (int q = P; q < PUMP_DATA.NPUMP; ++q) COPY_PUMP_RECORD(q + 1, q);
  PUMP_DATA.NPUMP -= 1;
}

void COPY_LINK_RECORD(int FROM, int TO) { for_each_link_field(FROM, TO, copy_field); }

void CLEAR_LINK_RECORD(int K) { for_each_link_field(K, K, clear_field); }

void COPY_CONTROLLER_RECORD(int FROM, int TO) { for_each_controller_field(FROM, TO, copy_field); }

void CLEAR_CONTROLLER_RECORD(int C) { for_each_controller_field(C, C, clear_field); }

namespace {

// The walks' cells into a digest, every member by value.
auto into(InputDigest& D) {
  return [&D](auto& cell, const auto&) { D.add(cell); };
}

}  // namespace

void DIGEST_BRANCH_RECORD(int I, InputDigest& D) { for_each_branch_field(I, I, into(D)); }

void DIGEST_PUMP_RECORD(int P, InputDigest& D) { for_each_pump_field(P, P, into(D)); }

void DIGEST_LINK_RECORD(int K, InputDigest& D) { for_each_link_field(K, K, into(D)); }

void DIGEST_CONTROLLER_RECORD(int C, InputDigest& D) { for_each_controller_field(C, C, into(D)); }
