// Builds small networks straight into the document tables for tests.
#pragma once

#include <initializer_list>
#include <string>

#include "model/model.h"
#include "solver/solver.h"

// A junction appended to the table; returns its slot.
inline int add_junction(int id, float x, float y) {
  int s = ++JUNCTIONS.NJUNCTION;
  VERTEX& v = JUNCTIONS.JUNC(s);
  v.id = id;
  v.x = x;
  v.y = y;
  return s;
}

// A branch appended after the last one, its elements appended to the list.
// Each element is named by TAG and its position ("b2e1" for branch 2,
// element 1) so tests can follow records as they move; pipes get 1 m. The
// branch and its elements start blank, as the record operations blank them,
// whatever an earlier network left in their slots; the 3-D joints unplaced.
inline int add_branch(int start, int end, std::initializer_list<int> kinds, float dia = 100.0f) {
  int b = ++BRANCHES.NBRANCH;
  CLEAR_BRANCH_RECORD(b);
  BRANCHES.ISTART(b) = start;
  BRANCHES.IEND(b) = end;
  BRANCHES.BRANCH_DIA(b) = dia;
  BRANCHES.NELEM(b) = static_cast<int>(kinds.size());
  BRANCHES.IELEM_POS(b) = b == 1 ? 1 : BRANCHES.IELEM_POS(b - 1) + BRANCHES.NELEM(b - 1);
  BRANCHES.IELEM_POS(b + 1) = BRANCHES.IELEM_POS(b) + BRANCHES.NELEM(b);
  int k = 0;
  for (int kind : kinds) {
    ++k;
    int j = IGET_JPOS(b, k);
    for_each_element_field(j, j, ELEMENT_OWN | ELEMENT_JOINT_3D | ELEMENT_SPARE | ELEMENT_FLUID, clear_field);
    ELEMENTS.XYZ_ELEM(1, j) = UNPLACED_3D;
    ELEMENTS.ITYPE_EL(j) = kind;
    ELEMENTS.EL_DATA(2, j) = 1.0f;
    ELEMENTS.EL_DATA(9, j) = 1.0f;
    std::string tag = "b";
    tag += std::to_string(b);
    tag += 'e';
    tag += std::to_string(k);
    ELEMENTS_TEXT.ELEMENT_NAME(j) = tag;
  }
  return b;
}

// A junction's position in space (slot as add_junction returns it).
inline void place(int slot, float x, float y, float z) {
  VERTEX& v = JUNCTIONS.JUNC(slot);
  v.xyz(1) = x;
  v.xyz(2) = y;
  v.xyz(3) = z;
}

// The position in space of the end of element K of a branch.
inline void place_joint(int branch, int k, float x, float y, float z) {
  const int j = IGET_JPOS(branch, k);
  ELEMENTS.XYZ_ELEM(1, j) = x;
  ELEMENTS.XYZ_ELEM(2, j) = y;
  ELEMENTS.XYZ_ELEM(3, j) = z;
}

inline std::string element_name(int branch, int k) {
  return ELEMENTS_TEXT.ELEMENT_NAME(IGET_JPOS(branch, k)).trim();
}

// Water at 20 degrees C in branches 1 to N, 0.046 mm rough.
inline void fill_with_water(int n) {
  for (int b = 1; b <= n; ++b) {
    BRANCHES.IFLUID_TYPE(b) = 1;
    BRANCHES.BRANCH_DENS(b) = 998.2f;
    BRANCHES.BRANCH_VISC(b) = 1.004f;
    BRANCHES.BRANCH_CP(b) = 4.18f;
    BRANCHES.BRANCH_VAP(b) = 0.0234f;
    BRANCHES.BRANCH_ROUGH(b) = 0.046f;
  }
}

// Water at 20 degrees C in every branch, 0.046 mm rough, every element on
// its built-in data.
inline void water_at_20_degrees() {
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    BRANCHES.IFLUID_TYPE(b) = 1;
    BRANCHES.BRANCH_DENS(b) = 998.2f;
    BRANCHES.BRANCH_VISC(b) = 1.004f;
    BRANCHES.BRANCH_CP(b) = 4.18f;
    BRANCHES.BRANCH_VAP(b) = 0.0234f;
    BRANCHES.BRANCH_TEMP(b) = 20.0f;
    BRANCHES.BRANCH_ROUGH(b) = 0.046f;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) ELEMENTS.IEL_DATA(1, IGET_JPOS(b, k)) = 1;
  }
}

// An exchanger put in as element K of BRANCH, on its default data: a heater
// of KW kilowatts, or a reference exchanger holding its outlet at T deg C.
// Returns its slot, or 0 where the branch has no room.
inline int insert_heater(int branch, int k, float kw) {
  if (!INSERT_ELEMENT_GAP(branch, k)) return 0;
  SET_DEFAULT_ELEMENT(branch, k);
  const int j = IGET_JPOS(branch, k);
  ELEMENTS.ITYPE_EL(j) = KIND_HEATEX_HOT;
  ELEMENTS.EL_DATA(10, j) = kw;
  return j;
}
inline int insert_reference_exchanger(int branch, int k, float t) {
  if (!INSERT_ELEMENT_GAP(branch, k)) return 0;
  SET_DEFAULT_ELEMENT(branch, k);
  const int j = IGET_JPOS(branch, k);
  ELEMENTS.ITYPE_EL(j) = KIND_HEATEX_COLD;
  ELEMENTS.IEL_DATA(1, j) = 1025;  // exchanger type 1: a reference
  ELEMENTS.EL_DATA(10, j) = t;
  return j;
}

// The network's one reference pressure: BAR at junction ID.
inline void set_reference_pressure(int id, float bar) {
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = id;
  PFDA3.RNOINP(1) = bar;
}

// The pump loop of the analysis tests: junction 1 to 2 through a centrifugal
// pump (curve 1: 40, 38, 33, 25 m at 0, 50, 100, 150 m3/h), back through
// 200 m of 100 mm pipe; water at 20 degrees C; reference 1.5 bar at junction 1.
inline void build_pump_loop() {
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 10.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 3;
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 1, {KIND_PIPE});
  fill_with_water(2);
  ELEMENTS.IEL_DATA(2, 1) = 1;
  ELEMENTS.EL_DATA(2, 2) = 200.0f;
  PUMP_DATA.NPUMP = 1;
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 1) = flow[j - 1];
    PUMP_DATA.HEAD(j, 1) = head[j - 1];
  }
  set_reference_pressure(1, 1.5f);
}

// The pump loop drawn as a triangle, ten pixels a unit: junctions 1 (20,10),
// 2 (60,10) and 3 (60,40); branch 1 the pump (curve 1, "Main": 40, 38, 33,
// 25 m at 0, 50, 100, 150 m3/h) from 1 to 2, branch 2 100 m of pipe and a
// gate valve at its built-in K from 2 to 3, branch 3 100 m of pipe of DIA3 mm
// back to 1; water, 1.5 bar at junction 1.
inline void build_drawn_pump_triangle(float dia3 = 100.0f) {
  add_junction(1, 20.0f, 10.0f);
  add_junction(2, 60.0f, 10.0f);
  add_junction(3, 60.0f, 40.0f);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP});
  add_branch(2, 3, {KIND_PIPE, KIND_GATE_VALVE});
  add_branch(3, 1, {KIND_PIPE}, dia3);
  fill_with_water(3);
  ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 1;
  ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)) = 100.0f;
  ELEMENTS.IEL_DATA(1, IGET_JPOS(2, 2)) = 1;  // the valve's built-in K
  ELEMENTS.EL_DATA(2, IGET_JPOS(3, 1)) = 100.0f;
  PUMP_DATA.NPUMP = 1;
  PUMPDATA_TEXT.PUMPID(1) = "Main";
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 1) = flow[j - 1];
    PUMP_DATA.HEAD(j, 1) = head[j - 1];
  }
  set_reference_pressure(1, 1.5f);
}

// The pump loop in a new network, for a whole analysis as a user starts one:
// no analysis and no batch run going on.
inline void new_pump_loop_for_analysis() {
  NEW_SYSTEM1();
  DRAWING_TOOLS.IN_CALCULATE = 0;
  DRAWING_TOOLS.IBATCH_MODE = 0;
  build_pump_loop();
}

// Controller 1, the network's only one, on the pressure at junction SIGNAL:
// a pressure integrator keeping it within LOW..HIGH bar, or a proportional
// controller over that measuring range; its outputs OUT_LOW..OUT_HIGH, WEIGHT
// a step (or the weighting), INVERT to shut the valve as the pressure rises.
// The caller names the valves it drives.
constexpr int PRESSURE_INTEGRATOR = 2, PRESSURE_PROPORTIONAL = 3;
struct PressureController {
  int signal = 0, type = PRESSURE_INTEGRATOR;
  float low = 0.0f, high = 0.0f, out_low = 0.0f, out_high = 1.0f, weight = 0.0f;
  int invert = 0;
};
inline void set_pressure_controller(const PressureController& p) {
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  C.NCONT_DEF = 1;
  C.ICONT_REF(1) = p.signal;
  C.ICONT_TYPE(1) = p.type;
  C.ICONT_INVERT(1) = p.invert;
  C.RANGE_MEASURE(1, 1) = p.low;
  C.RANGE_MEASURE(2, 1) = p.high;
  C.RANGE_OUTPUT(1, 1) = p.out_low;
  C.RANGE_OUTPUT(2, 1) = p.out_high;
  C.CONT_WEIGHT(1) = p.weight;
}
