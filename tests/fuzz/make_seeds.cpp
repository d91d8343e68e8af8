// Writes the seed corpora of the fuzz targets: small networks as the binary
// and text writers produce them, and lines of the kinds the parser reads.
//   make_seeds <folder>   (creates <folder>/network_file, ...)
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <fstream>
#include <string>

#include "../network_builder.h"
#include "fuzz_support.h"
#include "model/model.h"
#include "solver/solver.h"

namespace {


void small_network(int branches, bool results) {
  NEW_SYSTEM1();
  for (int i = 1; i <= branches + 1; ++i) {
    VERTEX& v = JUNCTIONS.JUNC(++JUNCTIONS.NJUNCTION);
    v.id = i;
    v.x = 10.0f * i;
    v.y = 5.0f * (i % 2);
  }
  for (int b = 1; b <= branches; ++b) {
    BRANCHES.NBRANCH = b;
    BRANCHES.ISTART(b) = b == 2 ? -b : b;
    BRANCHES.IEND(b) = b + 1;
    BRANCHES.BRANCH_DIA(b) = 50.0f;
    BRANCHES.NELEM(b) = 0;
    UPDATE_IELEM_POS();
    for (int k = 1; k <= 2; ++k) {
      INSERT_ELEMENT_GAP(b, k);
      SET_DEFAULT_ELEMENT(b, k);
      ELEMENTS.ITYPE_EL(IGET_JPOS(b, k)) = k == 1 ? 3 : 5 + b % 6;
    }
    BRANCHES_TEXT.BRANCH_NAMES(b) = "Branch";
  }
  DESCRIPT.TITLE = "Seed";
  PUMP_DATA.NPUMP = 1;
  LINKS.NLINK_DEF = 1;
  CONTROLLERS.NCONT_DEF = 1;
  TEXT_DATA1.NTEXT = 1;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  if (results) {
    PFDAT.ICAL = 1;
    PFDAT.NNODE = JUNCTIONS.NJUNCTION;
    for (int k = 1; k <= PFDAT.NNODE; ++k) PFDA4.NODMAP(k) = k;
    PFDA4.NBRANCH_REQUIRED = branches;
    for (int ii = 1; ii <= branches; ++ii) PFDA4.IREQUIRED_BRANCH(ii) = ii;
  }
}

// Networks the analysis solves, as the analysis tests build them: a pump
// loop (WITH_SECOND_LOOP: a second pipe in parallel), water everywhere, a
// reference pressure at junction 1.
void pump_loop(bool with_second_loop, bool with_head) {
  NEW_SYSTEM1();
  add_junction(1, 10.0f, 5.0f);
  add_junction(2, 20.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 3;
  add_branch(1, 2, {with_head ? KIND_CENTRIFUGAL_PUMP : KIND_PIPE});
  add_branch(2, 1, {KIND_PIPE, KIND_BALL_VALVE});
  if (with_second_loop) add_branch(2, 1, {KIND_PIPE}, 50.0f);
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
  PUMP_DATA.NPUMP = 1;
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
  PUMP_DATA.NHEAD_VALS(1) = 4;
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, 1) = flow[j - 1];
    PUMP_DATA.HEAD(j, 1) = head[j - 1];
  }
  if (with_head) ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 1;
  ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)) = 200.0f;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 1.0f;
  DESCRIPT.TITLE = "Seed";
}

float& el(int b, int k, int i) { return ELEMENTS.EL_DATA(i, IGET_JPOS(b, k)); }
int& iel(int b, int k, int i) { return ELEMENTS.IEL_DATA(i, IGET_JPOS(b, k)); }

// Water at 20 deg C in every branch; a library fluid (water by the fluid
// library, at 50 deg C) in LIBRARY_BRANCHES.
void water(std::initializer_list<int> library_branches) {
  fill_with_water(BRANCHES.NBRANCH);
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) BRANCHES.BRANCH_TEMP(b) = 20.0f;
  for (int b : library_branches) {
    BRANCHES.IFLUID_TYPE(b) = 2;
    BRANCHES.BRANCH_TEMP(b) = 50.0f;
  }
}

// Pump curve P: 40, 38, 33, 25 m at 0, 50, 100, 150 m3/h.
void pump_curve(int p) {
  PUMP_DATA.NPUMP = std::max(PUMP_DATA.NPUMP, p);
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25};
  PUMP_DATA.NHEAD_VALS(p) = 4;
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, p) = flow[j - 1];
    PUMP_DATA.HEAD(j, p) = head[j - 1];
  }
}

void controller(int c, int junction, int type, float lo, float hi, float weight, int invert = 0) {
  CONTROLLERS.NCONT_DEF = std::max(CONTROLLERS.NCONT_DEF, c);
  CONTROLLERS.ICONT_REF(c) = junction;
  CONTROLLERS.ICONT_TYPE(c) = type;
  CONTROLLERS.RANGE_MEASURE(1, c) = lo;
  CONTROLLERS.RANGE_MEASURE(2, c) = hi;
  CONTROLLERS.RANGE_OUTPUT(1, c) = 0.1f;
  CONTROLLERS.RANGE_OUTPUT(2, c) = 0.95f;
  CONTROLLERS.CONT_WEIGHT(c) = weight;
  CONTROLLERS.CONT_HYSTERESIS(c) = 0.01f;
  CONTROLLERS.ICONT_MONITOR(c) = 1;
  CONTROLLERS.ICONT_INVERT(c) = invert;
}

void link(int l, int ref, int type, int invert) {
  LINKS.NLINK_DEF = std::max(LINKS.NLINK_DEF, l);
  LINKS.LINK_REF(l) = ref;
  LINKS.LINK_TYPE(l) = type;
  LINKS.LINK_INVERT(l) = invert;
}

// Every element kind in one network of water: a centrifugal pump on its
// curve and one driven beyond its last point, a positive displacement pump,
// pipes with bends, a bend, every valve on its built-in table or law (the
// ball and gate valves ganged inverted, the butterfly and angle valves driven
// by a pressure integrator and a pressure proportional controller), nozzle,
// filter, orifice, a reservoir, a control valve in head control, the
// exchangers and the general element by their factors, reducing fittings at
// both ends of an 80 mm branch, a library fluid, and a branch left out of the
// analysis that takes its knockout partner with it.
void every_kind() {
  NEW_SYSTEM1();
  for (int id = 1; id <= 7; ++id) add_junction(id, 10.0f * id, 5.0f * (id % 3));
  JUNCTIONS.JUNC_REF = 8;
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE, KIND_BEND, KIND_BALL_VALVE, KIND_GATE_VALVE,
                    KIND_BUTTERFLY_VALVE});                                                   // 1
  add_branch(2, 3, {KIND_GLOBE_VALVE, KIND_ANGLE_VALVE, KIND_CHECK_VALVE, KIND_NOZZLE, KIND_FILTER,
                    KIND_ORIFICE});                                                           // 2
  add_branch(3, 1, {KIND_PIPE, KIND_GENERAL, KIND_HEATEX_COLD, KIND_HEATEX_HOT});             // 3
  add_branch(2, 4, {KIND_PIPE}, 80.0f);                                                       // 4
  add_branch(4, 3, {KIND_PIPE, KIND_RESERVOIR});                                              // 5
  add_branch(1, 5, {KIND_PD_PUMP, KIND_PIPE});                                                // 6
  add_branch(5, 3, {KIND_PIPE});                                                              // 7
  add_branch(3, 6, {KIND_CONTROL_VALVE, KIND_PIPE});                                          // 8
  add_branch(6, 2, {KIND_PIPE});                                                              // 9
  add_branch(1, 7, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE});                                       // 10
  add_branch(7, 1, {KIND_PIPE});                                                              // 11
  add_branch(3, 5, {KIND_PIPE, KIND_BALL_VALVE});                                             // 12, left out
  add_branch(6, 4, {KIND_PIPE});                                                              // 13, its partner
  water({6, 7});
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) iel(b, k, 1) = 1;  // built-in data
  pump_curve(1);
  iel(1, 1, 2) = 1;
  el(1, 2, 2) = 20.0f;
  el(1, 2, 5) = 1.5f;
  iel(1, 2, 6) = 2;
  iel(1, 2, 7) = 1;
  el(1, 3, 4) = 90.0f;
  el(1, 3, 5) = 2.0f;
  el(1, 4, 9) = 0.8f;
  el(1, 5, 9) = 0.7f;
  el(1, 6, 9) = 0.9f;
  iel(2, 1, 1) = 1 + 8;    // guided globe
  el(2, 1, 9) = 0.9f;
  iel(2, 2, 1) = 1 + 16;   // plug angle
  el(2, 2, 9) = 0.8f;
  iel(2, 3, 1) = 1 + 128;  // swing check
  iel(2, 4, 1) = 2;
  el(2, 4, 6) = 0.5f;
  el(2, 5, 11) = 0.3f;
  el(2, 6, 7) = 70.0f;
  el(3, 1, 2) = 50.0f;
  for (int k = 2; k <= 4; ++k) {
    iel(3, k, 1) = 2;
    el(3, k, 6) = 1.0f;
  }
  el(3, 2, 1) = 2.0f;  // a static head
  el(4, 1, 2) = 30.0f;
  BRANCHES.IENLARGE(4) = 150 * 1000 + 900;  // abrupt at the start, 30 degrees at the end
  el(5, 1, 2) = 20.0f;
  iel(5, 2, 1) = 2;
  el(5, 2, 6) = 1.0f;
  el(5, 2, 1) = -1.0f;  // the surface 1 m below the connection
  el(5, 2, 8) = 3.0f;
  el(6, 1, 3) = 40.0f;
  el(6, 2, 2) = 10.0f;
  el(7, 1, 2) = 40.0f;
  iel(8, 1, 1) = 256;  // head control
  el(8, 1, 3) = 2.0f;
  el(8, 2, 2) = 15.0f;
  el(9, 1, 2) = 15.0f;
  pump_curve(2);
  iel(10, 1, 2) = 2;
  el(10, 2, 2) = 5.0f;
  el(11, 1, 2) = 5.0f;
  el(12, 1, 2) = 25.0f;
  BRANCHES.IDEACTIVATE(12) = 1;
  el(13, 1, 2) = 10.0f;
  // Ganged inverted: the gate valve opens as the ball valve shuts.
  link(1, 4, 0, 1);
  iel(1, 4, 4) = 4;
  iel(1, 5, 4) = 4;
  link(2, 5, 2, 0);
  iel(12, 1, 4) = 5;
  iel(13, 1, 4) = 5;
  // Both reverse acting: a valve upstream of its junction shuts as the
  // pressure there rises. Junction 2 starts at 3.29 bar, above the band.
  controller(1, 2, 2, 3.1f, 3.2f, 0.05f, 1);
  iel(1, 6, 5) = 2;
  controller(2, 3, 3, 2.8f, 3.3f, 0.5f, 1);
  iel(2, 2, 5) = 3;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 1.0f;
  DESCRIPT.TITLE = "Every element kind";
}

// The thermal calculation: a heater of 100 kW in a loop held at 40 deg C by
// a reference exchanger, its junction's temperature driving a ball valve by
// a temperature integrator and a gate valve by a temperature proportional
// controller; and a pair of exchangers tied by heat link 7 between that loop
// and a second one held at 15 deg C, counter-current. Library water in the
// second loop.
void thermal() {
  NEW_SYSTEM1();
  for (int id = 1; id <= 6; ++id) add_junction(id, 10.0f * id, 5.0f * (id % 2));
  JUNCTIONS.JUNC_REF = 7;
  add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE, KIND_BALL_VALVE});  // 1
  add_branch(2, 3, {KIND_PIPE, KIND_HEATEX_HOT, KIND_GATE_VALVE});        // 2
  add_branch(3, 1, {KIND_PIPE, KIND_HEATEX_HOT, KIND_HEATEX_COLD});       // 3
  add_branch(4, 5, {KIND_CENTRIFUGAL_PUMP, KIND_PIPE});                   // 4
  add_branch(5, 6, {KIND_PIPE, KIND_HEATEX_COLD});                        // 5
  add_branch(6, 4, {KIND_PIPE, KIND_HEATEX_COLD});                        // 6
  water({4, 5, 6});
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      iel(b, k, 1) = 1;
      if (ELEMENTS.ITYPE_EL(IGET_JPOS(b, k)) == KIND_PIPE) el(b, k, 2) = 40.0f;
      el(b, k, 6) = 1.0f;
    }
  pump_curve(1);
  iel(1, 1, 2) = 1;
  iel(4, 1, 2) = 1;
  el(1, 3, 9) = 0.5f;
  el(2, 3, 9) = 0.5f;
  el(2, 2, 10) = 100.0f;   // kW, built-in duty
  iel(3, 3, 1) = 1025;     // reference, 40 deg C
  el(3, 3, 10) = 40.0f;
  iel(6, 2, 1) = 1025;     // reference, 15 deg C
  el(6, 2, 10) = 15.0f;
  // The linked pair: the hot one after the heater's loop return, the cold one
  // in the second loop.
  iel(3, 2, 4) = 7;
  iel(5, 2, 4) = 7;
  link(1, 7, 1, 1);
  LINKS.HEAT_AREA(1) = 2.0f;
  LINKS.HEAT_COEFF(1) = 500.0f;
  controller(1, 3, 0, 60.0f, 62.0f, 0.02f);
  iel(1, 3, 5) = 3;
  controller(2, 3, 1, 55.0f, 65.0f, 0.5f);
  iel(2, 3, 5) = 3;
  PFDAT.NREFPR = 2;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 1.0f;
  PFDA3.IDRNOL(2) = 4;
  PFDA3.RNOINP(2) = 1.0f;
  DESCRIPT.TITLE = "Thermal";
}

// The file STORE_FILE with the target's first byte 0 before its bytes.
void mark_as_bytes() {
  std::string f = FILE_TO_OPEN.STORE_FILE.trim();
  std::ifstream in(f, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::ofstream(f, std::ios::binary) << std::string(1, '\0') << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  fuzz_setup();
  std::string root = argv[1];
  std::system(("mkdir -p '" + root + "/network_file' '" + root + "/text_network_file' '" + root +
               "/line_parser' '" + root + "/analysis'").c_str());
  int n = 0;
  for (int branches : {0, 1, 3}) {
    small_network(branches, branches == 3);
    ++n;
    FILE_TO_OPEN.STORE_FILE = root + "/network_file/seed" + std::to_string(n) + ".vlm";
    SAVE_NETWORK();
    // The binary target's first byte 0 takes the rest as the file's bytes.
    mark_as_bytes();
    FILE_TO_OPEN.STORE_FILE = root + "/text_network_file/seed" + std::to_string(n) + ".vmt";
    SAVE_FILE_ASCII();
  }
  const char* lines[] = {"12,,5 -7 +3", "1.5E-3 .5 5. -0.25 12abc", "  alpha\tbe,ta gamma",
                         "&2  Pump house", "2147483647 21474836470 1e-50 3d+2"};
  int k = 0;
  for (const char* l : lines) {
    std::ofstream out(root + "/line_parser/seed" + std::to_string(++k), std::ios::binary);
    out << static_cast<char>(k * 37) << l;
  }
  int a = 0;
  for (bool second : {false, true})
    for (bool head : {true, false}) {
      pump_loop(second, head);
      FILE_TO_OPEN.STORE_FILE = root + "/analysis/seed" + std::to_string(++a) + ".vlm";
      SAVE_NETWORK();
      mark_as_bytes();
    }
  every_kind();
  FILE_TO_OPEN.STORE_FILE = root + "/analysis/seed" + std::to_string(++a) + ".vlm";
  SAVE_NETWORK();
  mark_as_bytes();
  thermal();
  FILE_TO_OPEN.STORE_FILE = root + "/analysis/seed" + std::to_string(++a) + ".vlm";
  SAVE_NETWORK();
  mark_as_bytes();
  // Backups of the seeds are not seeds.
  std::system(("rm -f '" + root + "'/network_file/*.VM* '" + root + "'/analysis/*.VM*").c_str());
  return 0;
}
