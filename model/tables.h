// The network document: one pipe network at a time, held in fixed-capacity
// process-wide tables that every subsystem reads and writes in place.
//
// Units: plan coordinates in drawing units (the drawing is 100 units wide),
// diameters and roughness in mm (negative roughness = relative e/D), viscosity
// cSt, density kg/m3, specific heat kJ/(kg K), vapour pressure bar,
// temperatures degrees C, pipe lengths m. Every index is 1-based.
#pragma once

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

struct PERMISSABLE_ERROR_BLOCK {
  float TOLE = 1.0e-5f;          // relative flow tolerance
  float TEMP_ERR_MAX = 0.005f;   // degrees C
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
  Text<40> STORE_FILE_SHORT;  // file name without folder, upper case
  Text<50> BANNER;            // the main window's caption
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

// Record operations of the tables whose slots are moved: every copy, blank
// and shift of a record goes through these. Each table's members are listed
// once (for_each_*_field in model/tables.cpp, for_each_element_field in
// model/element_list.cpp), walked with one of these operations, so that a
// member added to a table is added to its record in one place.
inline constexpr auto copy_field = [](auto& to, const auto& from) { to = from; };
inline constexpr auto clear_field = [](auto& cell, const auto&) { cell = std::remove_cvref_t<decltype(cell)>{}; };
inline constexpr auto swap_field = [](auto& a, auto& b) { std::swap(a, b); };

// Branch FROM's record (name, ends, pipe, fluid, end fittings, tees, group,
// activation and element count) over branch TO's; the solver's own members
// stay (the results are invalid after any move).
void COPY_BRANCH_RECORD(int FROM, int TO);
// Branch I taken out: the branches above move down one slot, one branch fewer.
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
