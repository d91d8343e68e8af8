// The network document: one pipe network at a time, held in fixed-capacity
// process-wide tables that every subsystem reads and writes in place.
//
// Units: plan coordinates in drawing units (the drawing is 100 units wide),
// diameters and roughness in mm (negative roughness = relative e/D), viscosity
// cSt, density kg/m3, specific heat kJ/(kg K), vapour pressure bar,
// temperatures degrees C, pipe lengths m. Every index is 1-based.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/arrays.h"
#include "platform/text.h"

// Capacities; no table grows.
constexpr int MAX_JUNCTIONS = 1000;
constexpr int MAX_BRANCHES = 1000;
constexpr int MAX_ELEMENTS = 1000;   // element slots shared by all branches
constexpr int MAX_LINKS = 100;
constexpr int MAX_CONTROLLERS = 100;
constexpr int MAX_TEXTS = 200;
constexpr int MAX_GROUPS = 32;
constexpr int MAX_PUMPS = 50;
constexpr int MAX_PUMP_POINTS = 10;
constexpr int MAX_REFPR = 1000;
constexpr int MAX_FLUID_TYPES = 101;  // "Fixed" and up to 100 library fluids

// A 3-D position whose first coordinate is this is not placed yet.
constexpr float UNPLACED_3D = -99999.0f;

// Element kind codes (ITYPE_EL), the columns of the kind table PROPERTIES.
// The codes are stored in network files: never renumber them. -4..0 are the
// fittings the loss model adds at branch ends and the empty slot; they never
// stand in ITYPE_EL. Each code has its row of facts in ELEMENT_KINDS
// (model/element_kinds.h), and each switch on a kind lists every code.
enum ElementKind : int {
  KIND_TEE_END = -4,
  KIND_TEE_START = -3,
  KIND_ENLARGEMENT = -2,
  KIND_REDUCER = -1,
  KIND_NULL = 0,
  KIND_CENTRIFUGAL_PUMP = 1,
  KIND_PD_PUMP = 2,
  KIND_PIPE = 3,
  KIND_BEND = 4,
  KIND_BALL_VALVE = 5,
  KIND_GATE_VALVE = 6,
  KIND_BUTTERFLY_VALVE = 7,
  KIND_GLOBE_VALVE = 8,
  KIND_ANGLE_VALVE = 9,
  KIND_CHECK_VALVE = 10,
  KIND_CONTROL_VALVE = 11,
  KIND_NOZZLE = 12,
  KIND_FILTER = 13,
  KIND_ORIFICE = 14,
  KIND_RESERVOIR = 15,
  KIND_HEATEX_COLD = 16,
  KIND_HEATEX_HOT = 17,
  KIND_GENERAL = 18,
};
// The first and last codes of the table and of the real elements.
constexpr int KIND_FIRST_CODE = KIND_TEE_END;
constexpr int KIND_FIRST_ELEMENT = KIND_CENTRIFUGAL_PUMP;
constexpr int KIND_LAST_ELEMENT = KIND_GENERAL;
constexpr int KIND_COUNT = KIND_LAST_ELEMENT;  // real element kinds, the palette's size

// A real element kind, 1..18 (not the empty slot, not a fitting).
constexpr bool is_element_kind(int kind) { return kind >= KIND_FIRST_ELEMENT && kind <= KIND_LAST_ELEMENT; }
// Valves in the sense of links and controllers: a state that can be set.
constexpr bool is_valve(int kind) {
  return kind == KIND_BALL_VALVE || kind == KIND_GATE_VALVE || kind == KIND_BUTTERFLY_VALVE ||
         kind == KIND_GLOBE_VALVE || kind == KIND_ANGLE_VALVE;
}
constexpr bool is_heat_exchanger(int kind) { return kind == KIND_HEATEX_COLD || kind == KIND_HEATEX_HOT; }
// Valves that can check: the check valve, and globe and angle valves, whose
// option word may give them the check function.
constexpr bool can_check(int kind) {
  return kind == KIND_GLOBE_VALVE || kind == KIND_ANGLE_VALVE || kind == KIND_CHECK_VALVE;
}

// One junction record.
struct VERTEX {
  int id = 0;       // junction number, the key (not the slot)
  int igroup = 0;   // group mark, always 0
  float x = 0.0f;   // plan position, drawing units
  float y = 0.0f;
  Array<float, 3> xyz{"xyz"};  // 3-D position; xyz(1) = UNPLACED_3D = not placed
  float temp = 0.0f;           // not used
};

struct JUNCTIONS_BLOCK {
  int JUNC_REF = 0;     // next junction id to hand out
  int NJUNCTION = 0;    // junctions in use, slots 1..NJUNCTION
  Array<float, 2> SNAP_SIZE{"SNAP_SIZE"};  // snap step: (1) plan, (2) 3-D view
  int IP1_NODES_MAX = MAX_JUNCTIONS;       // junction limit checked by the editor
  Array<VERTEX, MAX_JUNCTIONS> JUNC{"JUNC"};
  float DUMMY_JUNC = 0.0f;
  float BLANK_JUNC = 0.0f;
  JUNCTIONS_BLOCK() {
    SNAP_SIZE(1) = 1.0f;
    SNAP_SIZE(2) = 0.01f;
  }
};

struct BRANCHES_BLOCK {
  int ID_CURRENT = 0;    // current branch of the branch and element dialogs
  int JBRANCH_REF = 0;   // branch counter, stored in the file
  int NBRANCH = 0;       // branches in use
  // Junction ids of the ends; ISTART < 0 marks a hidden branch.
  Array<int, MAX_BRANCHES> ISTART{"ISTART"};
  Array<int, MAX_BRANCHES> IEND{"IEND"};
  Array<float, MAX_BRANCHES> BRANCH_DIA{"BRANCH_DIA"};      // mm; below 1 = missing
  Array<float, MAX_BRANCHES> BRANCH_ROUGH{"BRANCH_ROUGH"};  // mm, or -(e/D)
  Array<int, MAX_BRANCHES> IFLUID_TYPE{"IFLUID_TYPE"};      // 1 fixed, 2.. library fluid
  Array<float, MAX_BRANCHES> BRANCH_VISC{"BRANCH_VISC"};    // cSt
  Array<float, MAX_BRANCHES> BRANCH_DENS{"BRANCH_DENS"};    // kg/m3
  Array<float, MAX_BRANCHES> BRANCH_CP{"BRANCH_CP"};        // kJ/(kg K)
  Array<float, MAX_BRANCHES> BRANCH_VAP{"BRANCH_VAP"};      // bar
  Array<float, MAX_BRANCHES> BRANCH_TEMP{"BRANCH_TEMP"};    // degrees C
  Array<float, MAX_BRANCHES> BRANCH_ENERGY{"BRANCH_ENERGY"};  // kW, solver's, not stored
  // End fittings: 1000 x end code + start code (0 none, 1..899 gradual, 900 abrupt).
  Array<int, MAX_BRANCHES> IENLARGE{"IENLARGE"};
  Array2<float, 2, MAX_BRANCHES> START_END_DIA{"START_END_DIA"};        // solver's, not stored
  Array2<int, 2, MAX_BRANCHES> ISTART_END_COUNT{"ISTART_END_COUNT"};    // solver's, not stored
  Array<int, MAX_BRANCHES> NELEM{"NELEM"};
  Array<int, MAX_BRANCHES + 1> IELEM_POS{"IELEM_POS"};  // first element slot of each branch
  Array<int, MAX_BRANCHES> NUM_BRANCH{"NUM_BRANCH"};    // solver's working list
  Array<int, MAX_BRANCHES> IGROUP_BRAN{"IGROUP_BRAN"};
  Array<int, MAX_BRANCHES> IDEACTIVATE{"IDEACTIVATE"};  // 1 = left out of the analysis
  Array<int, MAX_BRANCHES> ITEE_START{"ITEE_START"};
  Array<int, MAX_BRANCHES> ITEE_END{"ITEE_END"};
  BRANCHES_BLOCK() { IELEM_POS.fill(1); }
};

struct BRANCHES_TEXT_BLOCK {
  Array<Text<40>, MAX_BRANCHES> BRANCH_NAMES{"BRANCH_NAMES"};
};

struct ELEMENTS_BLOCK {
  int ID_ELEM = 0;  // current element (position in branch ID_CURRENT) of the element dialog
  Array<int, MAX_ELEMENTS> ITYPE_EL{"ITYPE_EL"};         // kind 1..18, 0 in a cleared slot
  Array2<float, 11, MAX_ELEMENTS> EL_DATA{"EL_DATA"};    // real parameters by kind
  // (1) option word (2) pump curve (3) reverse flow (4) link number
  // (5) controller's signal junction id (6) 90-degree bends (7) 45-degree bends
  Array2<int, 7, MAX_ELEMENTS> IEL_DATA{"IEL_DATA"};
  Array<float, MAX_ELEMENTS> EL_PROPORTION{"EL_PROPORTION"};  // downstream joint 0..1; 0 = unset
  Array2<float, 2, MAX_ELEMENTS> SPARE_DATA{"SPARE_DATA"};    // (1) adapted head
  Array<int, MAX_ELEMENTS> IGROUP_ELEM{"IGROUP_ELEM"};
  Array2<float, 3, MAX_ELEMENTS> XYZ_ELEM{"XYZ_ELEM"};        // 3-D downstream joint
  Array<float, MAX_ELEMENTS> ELEM_DENS{"ELEM_DENS"};          // last analysis, kg/m3
  Array<float, MAX_ELEMENTS> ELEM_VISC{"ELEM_VISC"};          // cSt
  Array<float, MAX_ELEMENTS> ELEM_CP{"ELEM_CP"};              // kJ/(kg K)
  Array<float, MAX_ELEMENTS> ELEM_VAP{"ELEM_VAP"};            // bar
  Array<float, MAX_ELEMENTS> ELEM_P1{"ELEM_P1"};              // inlet pressure, not stored
};

struct ELEMENTS_TEXT_BLOCK {
  Array<Text<16>, MAX_ELEMENTS> ELEMENT_NAME{"ELEMENT_NAME"};
  Text<16> ELEMENT_NAME_DUMMY;  // the element dialog's name field
};

// The element kind table, codes -4..18: row 1 the display name, row 2 the key.
struct PROP_LIST_TEXT_BLOCK {
  Array2<Text<20>, 2, KIND_LAST_ELEMENT - KIND_FIRST_CODE + 1, 1, KIND_FIRST_CODE> PROPERTIES{"PROPERTIES"};
  PROP_LIST_TEXT_BLOCK();
};

// The pump curve library.
struct PUMP_DATA_BLOCK {
  int NPUMP = 0;
  int IPUMP_POS = 0;
  int INEXT_PUMP_GREY = 0;
  int IPREV_PUMP_GREY = 0;
  int INEW_PUMP_GREY = 0;
  int IDEL_PUMP_GREY = 0;
  Array<int, MAX_PUMPS> NHEAD_VALS{"NHEAD_VALS"};
  Array2<float, MAX_PUMP_POINTS, MAX_PUMPS> FLOW{"FLOW"};   // m3/h at design speed
  Array2<float, MAX_PUMP_POINTS, MAX_PUMPS> HEAD{"HEAD"};   // m
  Array2<float, 3, MAX_PUMPS> COEFF{"COEFF"};
  Array<int, MAX_PUMPS> NNPSH_VALS{"NNPSH_VALS"};
  Array2<float, MAX_PUMP_POINTS, MAX_PUMPS> HEADNPSH{"HEADNPSH"};  // m
  Array<int, MAX_PUMPS> NPOWR_VALS{"NPOWR_VALS"};
  Array2<float, MAX_PUMP_POINTS, MAX_PUMPS> FLOWPOWR{"FLOWPOWR"};  // kW
  Array<int, MAX_PUMPS> NEFFY_VALS{"NEFFY_VALS"};
  Array2<float, MAX_PUMP_POINTS, MAX_PUMPS> FLOWEFFY{"FLOWEFFY"};  // per cent
  Array<float, MAX_PUMPS> DUTY_FLOW_STORE{"DUTY_FLOW_STORE"};      // m3/h
  Array<float, MAX_PUMPS> PUMP_SPEED_STORE{"PUMP_SPEED_STORE"};    // rpm
  Array<float, MAX_PUMPS> PUMP_DISPLAY_STORE{"PUMP_DISPLAY_STORE"};
  Array<float, MAX_PUMPS> NPSH_MARGIN1_STORE{"NPSH_MARGIN1_STORE"};
  Array<float, MAX_PUMPS> NPSH_MARGIN2_STORE{"NPSH_MARGIN2_STORE"};
  Array<float, MAX_PUMPS> NPSH_MARGIN2_FLOW_STORE{"NPSH_MARGIN2_FLOW_STORE"};
  Array<int, MAX_PUMPS> ISMOOTH_MARGIN_STORE{"ISMOOTH_MARGIN_STORE"};
};

struct PUMPDATA_TEXT_BLOCK {
  Array<Text<40>, MAX_PUMPS> PUMPID{"PUMPID"};
};

struct LINKS_BLOCK {
  int NLINK_DEF = 0;
  Array<int, MAX_LINKS> LINK_REF{"LINK_REF"};        // the number in IEL_DATA(4) of both elements
  Array<int, MAX_LINKS> LINK_TYPE{"LINK_TYPE"};      // 0 valve, 1 heat exchanger, 2 knockout
  Array<int, MAX_LINKS> LINK_INVERT{"LINK_INVERT"};
  Array2<float, 2, MAX_LINKS> XY_LINK{"XY_LINK"};
  Array<float, MAX_LINKS> HEAT_AREA{"HEAT_AREA"};    // m2
  Array<float, MAX_LINKS> HEAT_COEFF{"HEAT_COEFF"};  // W/(m2 K)
};

struct LINK_DATA_BLOCK {
  int LINK_CREATION_STATE = 0;
  int ISELECTED_LINK1 = 0;
  int ISELECTED_BRANCH1 = 0;
  int ISELECTED_LINK2 = 0;
  int ISELECTED_BRANCH2 = 0;
  int NLINK_COUNT = 0;  // last link number handed out
};

struct CONTROLLERS_BLOCK {
  int NCONT_DEF = 0;
  Array2<float, 2, MAX_CONTROLLERS> RANGE_MEASURE{"RANGE_MEASURE"};
  Array2<float, 2, MAX_CONTROLLERS> RANGE_OUTPUT{"RANGE_OUTPUT"};
  Array<float, MAX_CONTROLLERS> CONT_WEIGHT{"CONT_WEIGHT"};
  Array<int, MAX_CONTROLLERS> ICONT_REF{"ICONT_REF"};  // signal junction id
  Array<int, MAX_CONTROLLERS> ICONT_TYPE{"ICONT_TYPE"};
  Array<int, MAX_CONTROLLERS> ICONT_DISABLE{"ICONT_DISABLE"};
  Array<int, MAX_CONTROLLERS> ICONT_MONITOR{"ICONT_MONITOR"};
  Array<int, MAX_CONTROLLERS> ICONT_INVERT{"ICONT_INVERT"};
  Array2<float, 2, MAX_CONTROLLERS> XY_CONT{"XY_CONT"};
  Array<float, MAX_CONTROLLERS> CONT_HYSTERESIS{"CONT_HYSTERESIS"};
  Array<float, MAX_CONTROLLERS> CONT_LAST_TEMP{"CONT_LAST_TEMP"};
};

struct TEXT_DATA1_BLOCK {
  int NTEXT = 0;
  Array2<float, 2, MAX_TEXTS> XYTEXT{"XYTEXT"};
  Array2<float, 2, MAX_TEXTS> XYLEADER{"XYLEADER"};
  Array<float, MAX_TEXTS> TEXT_ANGLE{"TEXT_ANGLE"};  // degrees
  Array<float, MAX_TEXTS> TEXT_SIZE{"TEXT_SIZE"};
  Array<int, MAX_TEXTS> ITEXT_TYPE{"ITEXT_TYPE"};    // 0 plain, 1 with leader
};

struct TEXT_DATA2_BLOCK {
  Array<Text<80>, MAX_TEXTS> TEXT_STRINGS{"TEXT_STRINGS"};
};

struct GROUPS_BLOCK {
  int NGROUP = 0;
  int IGROUP_CURRENT = 0;
  Array<int, MAX_GROUPS> ID_GROUP{"ID_GROUP"};
};

struct GROUP_TEXT_BLOCK {
  Array<Text<20>, MAX_GROUPS> GROUP_NAMES{"GROUP_NAMES"};
};

struct DESCRIPT_BLOCK {
  Text<80> TITLE;
  Array<Text<80>, 10> TEXT_DESCR{"TEXT_DESCR"};
};

struct DATES_BLOCK {
  Text<11> ETAD;  // " 5-Jan-2008"
  Text<8> EMIT;   // "14:03:59"
};

// Saved view transforms, each 4x4 stored column by column.
struct VIEWS_BLOCK {
  Array3<float, 4, 4, 2> ARRAY{"ARRAY"};  // (:,:,1) plan view, (:,:,2) while the 3-D view shows
  Array2<float, 4, 4> ARRAY_3D{"ARRAY_3D"};
  Array2<float, 4, 4> REVERSE_3D{"REVERSE_3D"};
  int ISETUP_3D = 0;
};

// File > New's tolerances, as the settings list gives them to it
// (model/analysis_settings.h): the program starts with them, a file without
// a usable flow tolerance takes it and the tolerance dialog's Default shows
// them.
constexpr float TOLE_NEW = 1.0e-5f;
constexpr float TEMP_ERR_MAX_NEW = 0.005f;

struct PERMISSABLE_ERROR_BLOCK {
  float TOLE = TOLE_NEW;                  // relative flow tolerance
  float TEMP_ERR_MAX = TEMP_ERR_MAX_NEW;  // degrees C
};

struct THERMAL_BLOCK {
  bool THERMAL_REQUIRED = false;
};

// Branches met at each branch's start and end (entry 1 is the branch itself).
struct TEE_DATA_BLOCK {
  Array2<int, 3, MAX_BRANCHES> IBR_LIST_START{"IBR_LIST_START"};
  Array2<int, 3, MAX_BRANCHES> IBR_LIST_END{"IBR_LIST_END"};
};

struct SYSTEM_LINKS_BLOCK {
  Array<int, MAX_BRANCHES> LNKC{"LNKC"};  // connected-system number by branch number
};

struct FILE_TO_OPEN_BLOCK {
  Text<256> STORE_FILE;  // full path of the network file, blank = unnamed
};

struct FILE_OPENED_BLOCK {
  // The file name without its folder, upper case: the name's own bytes, at
  // most 40 letters (4 bytes a letter at most).
  Text<4 * 40> STORE_FILE_SHORT;
  Text<4 * 50> BANNER;  // the main window's caption, at most 50 letters
};

// 1 while the element dialog's list actions skip their refresh.
struct UPDATING_BLOCK {
  int IUPDATE_MODE = 0;
};

extern JUNCTIONS_BLOCK JUNCTIONS;
extern BRANCHES_BLOCK BRANCHES;
extern BRANCHES_TEXT_BLOCK BRANCHES_TEXT;
extern ELEMENTS_BLOCK ELEMENTS;
extern ELEMENTS_TEXT_BLOCK ELEMENTS_TEXT;
extern const PROP_LIST_TEXT_BLOCK PROP_LIST_TEXT;
extern PUMP_DATA_BLOCK PUMP_DATA;
extern PUMPDATA_TEXT_BLOCK PUMPDATA_TEXT;
extern LINKS_BLOCK LINKS;
extern LINK_DATA_BLOCK LINK_DATA;
extern CONTROLLERS_BLOCK CONTROLLERS;
extern TEXT_DATA1_BLOCK TEXT_DATA1;
extern TEXT_DATA2_BLOCK TEXT_DATA2;
extern GROUPS_BLOCK GROUPS;
extern GROUP_TEXT_BLOCK GROUP_TEXT;
extern DESCRIPT_BLOCK DESCRIPT;
extern DATES_BLOCK DATES;
extern VIEWS_BLOCK VIEWS;
extern PERMISSABLE_ERROR_BLOCK PERMISSABLE_ERROR;
extern THERMAL_BLOCK THERMAL;
extern TEE_DATA_BLOCK TEE_DATA;
extern SYSTEM_LINKS_BLOCK SYSTEM_LINKS;
extern FILE_TO_OPEN_BLOCK FILE_TO_OPEN;
extern FILE_OPENED_BLOCK FILE_OPENED;
extern UPDATING_BLOCK UPDATING;

// --- Each table's one member list -------------------------------------------
// Every member of a table whose slots hold records is listed once, below, in
// the order of its declaration and with its role. The record operations
// (copy, blank, erase, swap), File > New's blanks, the results' digest and
// the tests' member tables all walk these lists, so that a member added to a
// table and to its list reaches every one of them; a member added to a table
// but to no list fails the build (the check beside each list).

// What a member is to the walks; a member has one of IN_RECORD, WITH_SLOT
// and TABLE_WIDE, and any of the others.
enum MemberRole : unsigned {
  IN_RECORD = 1u << 0,    // one value per slot, moved, copied and blanked with its record
  WITH_SLOT = 1u << 1,    // one value per slot that stays with the slot when records move
  TABLE_WIDE = 1u << 2,   // one value for the whole table: a count, a counter, a dialog's pick
  NEW_KEEPS = 1u << 3,    // File > New leaves it as it stands (stale beyond the count)
  NOT_STORED = 1u << 4,   // no network file holds it
  BY_ANALYSIS = 1u << 5,  // written by the analysis: its working values and results
  DRAWING_ONLY = 1u << 6, // where the drawing shows it; the analysis never reads it
  // The parts of an element record, as the element list operations take them.
  ELEMENT_OWN = 1u << 7,       // name, kind, data, joint fraction, group
  ELEMENT_JOINT_3D = 1u << 8,  // the 3-D downstream joint
  ELEMENT_SPARE = 1u << 9,     // SPARE_DATA, the adapted head
  ELEMENT_FLUID = 1u << 10,    // the analysis's properties
  // Nothing an analysis computes depends on it (a name, the monitor window,
  // what only the pump results show, what every analysis starts afresh):
  // the results' digest leaves it out.
  NOT_ANALYSED = 1u << 11,
};

// The roles the results' digest leaves out.
constexpr unsigned DIGEST_LEAVES_OUT = NOT_ANALYSED | DRAWING_ONLY;

// The one instance of a table's block, by its type.
template <typename C>
C& table_instance();
template <> inline BRANCHES_BLOCK& table_instance<BRANCHES_BLOCK>() { return BRANCHES; }
template <> inline BRANCHES_TEXT_BLOCK& table_instance<BRANCHES_TEXT_BLOCK>() { return BRANCHES_TEXT; }
template <> inline ELEMENTS_BLOCK& table_instance<ELEMENTS_BLOCK>() { return ELEMENTS; }
template <> inline ELEMENTS_TEXT_BLOCK& table_instance<ELEMENTS_TEXT_BLOCK>() { return ELEMENTS_TEXT; }
template <> inline PUMP_DATA_BLOCK& table_instance<PUMP_DATA_BLOCK>() { return PUMP_DATA; }
template <> inline PUMPDATA_TEXT_BLOCK& table_instance<PUMPDATA_TEXT_BLOCK>() { return PUMPDATA_TEXT; }
template <> inline LINKS_BLOCK& table_instance<LINKS_BLOCK>() { return LINKS; }
template <> inline CONTROLLERS_BLOCK& table_instance<CONTROLLERS_BLOCK>() { return CONTROLLERS; }

template <typename T>
struct member_of;
template <typename C, typename M>
struct member_of<M C::*> {
  using Block = C;
  using Type = M;
};

// One listed member: the member OF of its block, and its ROLE.
template <auto OF, unsigned ROLE>
struct Listed {
  using Block = typename member_of<decltype(OF)>::Block;
  using Type = typename member_of<decltype(OF)>::Type;
  static constexpr unsigned role = ROLE;
  static Type& in_table() { return table_instance<Block>().*OF; }
};

template <typename... L>
struct MemberList {};

// F(member, role) for every member of LIST whose role has all of WITH and
// none of WITHOUT, in the list's order.
template <typename LIST, unsigned WITH, unsigned WITHOUT = 0, typename F>
void for_each_member(F&& f) {
  [&]<typename... L>(MemberList<L...>) {
    (
        [&] {
          if constexpr ((L::role & WITH) == WITH && (L::role & WITHOUT) == 0) f(L::in_table(), L::role);
        }(),
        ...);
  }(LIST{});
}

// The slots a per-slot member holds: its last index (1-D) or columns (2-D).
template <typename A>
constexpr long slots_of() {
  if constexpr (requires { A::COLS; })
    return A::COLS;
  else if constexpr (requires { A::SIZE; })
    return A::SIZE;
  else
    return 0;
}

// OP(TO's cell, FROM's cell) for every cell of member A in two slots: its
// one entry, or every row of a 2-D member.
template <typename A, typename Op>
void for_each_cell(A& a, int FROM, int TO, Op& op) {
  if constexpr (requires { A::ROWS; }) {
    for (long r = 1; r <= A::ROWS; ++r) op(a(r, TO), a(r, FROM));
  } else {
    op(a(TO), a(FROM));
  }
}

// The build's check of a list against block C: the listed members of C, laid
// out one after the other in the list's order, fill exactly sizeof(C) (a
// member left out or listed twice moves the end), and every per-slot member
// holds at least SLOTS slots.
template <typename C, long SLOTS, typename... L>
constexpr bool lists_every_member(MemberList<L...>) {
  std::size_t end = 0;
  bool slots_ok = true;
  auto place = [&](std::size_t size, std::size_t align) { end = (end + align - 1) / align * align + size; };
  (
      [&] {
        if constexpr (std::is_same_v<typename L::Block, C>) {
          place(sizeof(typename L::Type), alignof(typename L::Type));
          constexpr unsigned one_of = L::role & (IN_RECORD | WITH_SLOT | TABLE_WIDE);
          if (one_of != IN_RECORD && one_of != WITH_SLOT && one_of != TABLE_WIDE) slots_ok = false;
          if ((L::role & TABLE_WIDE) == 0 && slots_of<typename L::Type>() < SLOTS) slots_ok = false;
        }
      }(),
      ...);
  end = (end + alignof(C) - 1) / alignof(C) * alignof(C);
  return slots_ok && end == sizeof(C);
}

// The branch table, by branch number. The ends are blanked by the clear of
// a record but left by File > New; the solver's members stay with the slot.
using BRANCH_MEMBERS = MemberList<
    Listed<&BRANCHES_BLOCK::ID_CURRENT, TABLE_WIDE>,
    Listed<&BRANCHES_BLOCK::JBRANCH_REF, TABLE_WIDE>,
    Listed<&BRANCHES_BLOCK::NBRANCH, TABLE_WIDE>,
    Listed<&BRANCHES_BLOCK::ISTART, IN_RECORD | NEW_KEEPS>,
    Listed<&BRANCHES_BLOCK::IEND, IN_RECORD | NEW_KEEPS>,
    Listed<&BRANCHES_BLOCK::BRANCH_DIA, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_ROUGH, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::IFLUID_TYPE, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_VISC, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_DENS, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_CP, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_VAP, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_TEMP, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::BRANCH_ENERGY, WITH_SLOT | NEW_KEEPS | NOT_STORED | BY_ANALYSIS>,
    Listed<&BRANCHES_BLOCK::IENLARGE, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::START_END_DIA, WITH_SLOT | NEW_KEEPS | NOT_STORED | BY_ANALYSIS>,
    Listed<&BRANCHES_BLOCK::ISTART_END_COUNT, WITH_SLOT | NEW_KEEPS | NOT_STORED | BY_ANALYSIS>,
    Listed<&BRANCHES_BLOCK::NELEM, IN_RECORD>,
    // The element index: rebuilt from the counts, File > New sets it to 1.
    Listed<&BRANCHES_BLOCK::IELEM_POS, WITH_SLOT | NOT_STORED>,
    Listed<&BRANCHES_BLOCK::NUM_BRANCH, WITH_SLOT | NEW_KEEPS | NOT_STORED | BY_ANALYSIS>,
    Listed<&BRANCHES_BLOCK::IGROUP_BRAN, IN_RECORD | NOT_STORED>,
    Listed<&BRANCHES_BLOCK::IDEACTIVATE, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::ITEE_START, IN_RECORD>,
    Listed<&BRANCHES_BLOCK::ITEE_END, IN_RECORD>,
    Listed<&BRANCHES_TEXT_BLOCK::BRANCH_NAMES, IN_RECORD>>;
static_assert(lists_every_member<BRANCHES_BLOCK, MAX_BRANCHES>(BRANCH_MEMBERS{}),
              "every member of BRANCHES_BLOCK once in BRANCH_MEMBERS, in its order");
static_assert(lists_every_member<BRANCHES_TEXT_BLOCK, MAX_BRANCHES>(BRANCH_MEMBERS{}),
              "every member of BRANCHES_TEXT_BLOCK once in BRANCH_MEMBERS, in its order");

// The element list, by slot. The inlet pressure stays with the slot.
using ELEMENT_MEMBERS = MemberList<
    Listed<&ELEMENTS_BLOCK::ID_ELEM, TABLE_WIDE>,
    Listed<&ELEMENTS_BLOCK::ITYPE_EL, IN_RECORD | ELEMENT_OWN>,
    Listed<&ELEMENTS_BLOCK::EL_DATA, IN_RECORD | ELEMENT_OWN>,
    Listed<&ELEMENTS_BLOCK::IEL_DATA, IN_RECORD | ELEMENT_OWN>,
    Listed<&ELEMENTS_BLOCK::EL_PROPORTION, IN_RECORD | ELEMENT_OWN | NEW_KEEPS | DRAWING_ONLY>,
    Listed<&ELEMENTS_BLOCK::SPARE_DATA, IN_RECORD | ELEMENT_SPARE | NEW_KEEPS | BY_ANALYSIS | NOT_ANALYSED>,
    Listed<&ELEMENTS_BLOCK::IGROUP_ELEM, IN_RECORD | ELEMENT_OWN | NEW_KEEPS | NOT_STORED>,
    // File > New marks it unplaced.
    Listed<&ELEMENTS_BLOCK::XYZ_ELEM, IN_RECORD | ELEMENT_JOINT_3D | DRAWING_ONLY>,
    Listed<&ELEMENTS_BLOCK::ELEM_DENS, IN_RECORD | ELEMENT_FLUID | NEW_KEEPS | BY_ANALYSIS | NOT_ANALYSED>,
    Listed<&ELEMENTS_BLOCK::ELEM_VISC, IN_RECORD | ELEMENT_FLUID | NEW_KEEPS | BY_ANALYSIS | NOT_ANALYSED>,
    Listed<&ELEMENTS_BLOCK::ELEM_CP, IN_RECORD | ELEMENT_FLUID | NEW_KEEPS | BY_ANALYSIS | NOT_ANALYSED>,
    Listed<&ELEMENTS_BLOCK::ELEM_VAP, IN_RECORD | ELEMENT_FLUID | NEW_KEEPS | BY_ANALYSIS | NOT_ANALYSED>,
    Listed<&ELEMENTS_BLOCK::ELEM_P1, WITH_SLOT | NEW_KEEPS | NOT_STORED | BY_ANALYSIS>,
    Listed<&ELEMENTS_TEXT_BLOCK::ELEMENT_NAME, IN_RECORD | ELEMENT_OWN>,
    Listed<&ELEMENTS_TEXT_BLOCK::ELEMENT_NAME_DUMMY, TABLE_WIDE | NOT_STORED>>;
static_assert(lists_every_member<ELEMENTS_BLOCK, MAX_ELEMENTS>(ELEMENT_MEMBERS{}),
              "every member of ELEMENTS_BLOCK once in ELEMENT_MEMBERS, in its order");
static_assert(lists_every_member<ELEMENTS_TEXT_BLOCK, MAX_ELEMENTS>(ELEMENT_MEMBERS{}),
              "every member of ELEMENTS_TEXT_BLOCK once in ELEMENT_MEMBERS, in its order");

// The pump curve library, by pump number. The working coefficients stay
// with the slot.
using PUMP_MEMBERS = MemberList<
    Listed<&PUMP_DATA_BLOCK::NPUMP, TABLE_WIDE>,
    Listed<&PUMP_DATA_BLOCK::IPUMP_POS, TABLE_WIDE>,
    Listed<&PUMP_DATA_BLOCK::INEXT_PUMP_GREY, TABLE_WIDE | NOT_STORED>,
    Listed<&PUMP_DATA_BLOCK::IPREV_PUMP_GREY, TABLE_WIDE | NOT_STORED>,
    Listed<&PUMP_DATA_BLOCK::INEW_PUMP_GREY, TABLE_WIDE | NOT_STORED>,
    Listed<&PUMP_DATA_BLOCK::IDEL_PUMP_GREY, TABLE_WIDE | NOT_STORED>,
    Listed<&PUMP_DATA_BLOCK::NHEAD_VALS, IN_RECORD | NOT_ANALYSED>,  // the curves take every filled row
    Listed<&PUMP_DATA_BLOCK::FLOW, IN_RECORD>,
    Listed<&PUMP_DATA_BLOCK::HEAD, IN_RECORD>,
    Listed<&PUMP_DATA_BLOCK::COEFF, WITH_SLOT | NOT_STORED | BY_ANALYSIS>,
    Listed<&PUMP_DATA_BLOCK::NNPSH_VALS, IN_RECORD | NOT_STORED | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::HEADNPSH, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::NPOWR_VALS, IN_RECORD | NOT_STORED | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::FLOWPOWR, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::NEFFY_VALS, IN_RECORD | NOT_STORED | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::FLOWEFFY, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::DUTY_FLOW_STORE, IN_RECORD>,
    Listed<&PUMP_DATA_BLOCK::PUMP_SPEED_STORE, IN_RECORD>,
    Listed<&PUMP_DATA_BLOCK::PUMP_DISPLAY_STORE, IN_RECORD>,
    Listed<&PUMP_DATA_BLOCK::NPSH_MARGIN1_STORE, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::NPSH_MARGIN2_STORE, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::NPSH_MARGIN2_FLOW_STORE, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMP_DATA_BLOCK::ISMOOTH_MARGIN_STORE, IN_RECORD | NOT_ANALYSED>,
    Listed<&PUMPDATA_TEXT_BLOCK::PUMPID, IN_RECORD | NOT_ANALYSED>>;
static_assert(lists_every_member<PUMP_DATA_BLOCK, MAX_PUMPS>(PUMP_MEMBERS{}),
              "every member of PUMP_DATA_BLOCK once in PUMP_MEMBERS, in its order");
static_assert(lists_every_member<PUMPDATA_TEXT_BLOCK, MAX_PUMPS>(PUMP_MEMBERS{}),
              "every member of PUMPDATA_TEXT_BLOCK once in PUMP_MEMBERS, in its order");

using LINK_MEMBERS = MemberList<
    Listed<&LINKS_BLOCK::NLINK_DEF, TABLE_WIDE>,
    Listed<&LINKS_BLOCK::LINK_REF, IN_RECORD>,
    Listed<&LINKS_BLOCK::LINK_TYPE, IN_RECORD>,
    Listed<&LINKS_BLOCK::LINK_INVERT, IN_RECORD>,
    Listed<&LINKS_BLOCK::XY_LINK, IN_RECORD | DRAWING_ONLY>,
    Listed<&LINKS_BLOCK::HEAT_AREA, IN_RECORD>,
    Listed<&LINKS_BLOCK::HEAT_COEFF, IN_RECORD>>;
static_assert(lists_every_member<LINKS_BLOCK, MAX_LINKS>(LINK_MEMBERS{}),
              "every member of LINKS_BLOCK once in LINK_MEMBERS, in its order");

using CONTROLLER_MEMBERS = MemberList<
    Listed<&CONTROLLERS_BLOCK::NCONT_DEF, TABLE_WIDE>,
    Listed<&CONTROLLERS_BLOCK::RANGE_MEASURE, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::RANGE_OUTPUT, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::CONT_WEIGHT, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::ICONT_REF, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::ICONT_TYPE, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::ICONT_DISABLE, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::ICONT_MONITOR, IN_RECORD | NOT_ANALYSED>,
    Listed<&CONTROLLERS_BLOCK::ICONT_INVERT, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::XY_CONT, IN_RECORD | DRAWING_ONLY>,
    Listed<&CONTROLLERS_BLOCK::CONT_HYSTERESIS, IN_RECORD>,
    Listed<&CONTROLLERS_BLOCK::CONT_LAST_TEMP, IN_RECORD | NOT_STORED | BY_ANALYSIS>>;
static_assert(lists_every_member<CONTROLLERS_BLOCK, MAX_CONTROLLERS>(CONTROLLER_MEMBERS{}),
              "every member of CONTROLLERS_BLOCK once in CONTROLLER_MEMBERS, in its order");

// Record operations of the tables whose slots are moved: every copy, blank
// and shift of a record goes through these, each made from its table's list
// above with one of the cell operations.
inline constexpr auto copy_field = [](auto& to, const auto& from) { to = from; };
inline constexpr auto clear_field = [](auto& cell, const auto&) { cell = std::remove_cvref_t<decltype(cell)>{}; };
inline constexpr auto swap_field = [](auto& a, auto& b) { std::swap(a, b); };

// OP(TO's cell, FROM's cell) for every cell of the record in slots FROM and
// TO (the same slot for a blank).
template <typename Op>
void for_each_branch_field(int FROM, int TO, Op op) {
  for_each_member<BRANCH_MEMBERS, IN_RECORD>([&](auto& a, unsigned) { for_each_cell(a, FROM, TO, op); });
}
template <typename Op>
void for_each_pump_field(int FROM, int TO, Op op) {
  for_each_member<PUMP_MEMBERS, IN_RECORD>([&](auto& a, unsigned) { for_each_cell(a, FROM, TO, op); });
}
template <typename Op>
void for_each_link_field(int FROM, int TO, Op op) {
  for_each_member<LINK_MEMBERS, IN_RECORD>([&](auto& a, unsigned) { for_each_cell(a, FROM, TO, op); });
}
template <typename Op>
void for_each_controller_field(int FROM, int TO, Op op) {
  for_each_member<CONTROLLER_MEMBERS, IN_RECORD>([&](auto& a, unsigned) { for_each_cell(a, FROM, TO, op); });
}
// The element record's members of the PARTS asked for (ELEMENT_OWN ..).
template <typename Op>
void for_each_element_field(int FROM, int TO, unsigned PARTS, Op op) {
  for_each_member<ELEMENT_MEMBERS, IN_RECORD>([&](auto& a, unsigned role) {
    if (role & PARTS) for_each_cell(a, FROM, TO, op);
  });
}

// Branch FROM's record (name, ends, pipe, fluid, end fittings, tees, group,
// activation and element count) over branch TO's; the solver's own members
// stay (the results are invalid after any move).
void COPY_BRANCH_RECORD(int FROM, int TO);
// Branch I emptied: every member of its record blank, the ends included.
void CLEAR_BRANCH_RECORD(int I);
// Branch I taken out: the branches above move down one slot, one branch
// fewer, and the slot freed at the top is blank.
void ERASE_BRANCH_RECORD(int I);
// Pump curve FROM over pump TO, name included; the working coefficients stay.
void COPY_PUMP_RECORD(int FROM, int TO);
// Pump P emptied (name, curves, duty, speeds and margins); the working
// coefficients stay.
void CLEAR_PUMP_RECORD(int P);
// Pump P taken out: the pumps above move down one slot, one pump fewer.
void ERASE_PUMP_RECORD(int P);
void COPY_LINK_RECORD(int FROM, int TO);
void CLEAR_LINK_RECORD(int K);
void COPY_CONTROLLER_RECORD(int FROM, int TO);
void CLEAR_CONTROLLER_RECORD(int C);
