// Controlled thermal networks for the analysis tests, built straight into
// the document tables: the cooling-water circuit of a plant (two duty pumps
// and a standby behind check valves, a cooler whose ball valve a temperature
// controller at the supply junction drives, with its bypass valve ganged
// inverted to it, and three consumers), optionally with a relief valve from
// the pump discharge to the return under a pressure controller.
#pragma once

#include "corpus_networks.h"
#include "model/model.h"
#include "network_builder.h"
#include "solver/solver.h"

namespace corpus {

struct CoolingCircuit {
  // The temperature controller at the supply junction 3, proportional
  // (type 1) or an integrator (type 0), opening the cooler's valve as the
  // supply warms.
  int type = 1;
  float lo = 25.2f, hi = 26.0f;    // deg C
  float olo = 0.1f, ohi = 1.0f;    // openings
  float weight = 0.1f, hysteresis = 1.0f;
  float cooler_opening = 0.7f;     // as stored before the first analysis
  float cooled_to = 20.0f;         // the cooler's outlet, deg C
  float loads[3] = {400.0f, 600.0f, 800.0f};  // kW of the consumers
  // The relief valve 2 -> 4 under controller 2 on the discharge junction 2:
  // 0 none, 3 a pressure proportional controller, 2 a pressure integrator,
  // over RELIEF_LO to RELIEF_HI bar, openings 0.05 to 1.
  int relief = 0;
  float relief_lo = 3.0f, relief_hi = 3.2f;
  float relief_weight = 0.05f, relief_hysteresis = 0.0f;
  float relief_opening = 0.3f;
  int fluid = 2;                   // library fluid: 2 water, 5 20 % ethylene glycol
  float standby_rpm = 400.0f;      // the standby pump idles: its check valve shuts it
  float tole = 1e-5f;
};

// Junctions: 1 the pumps' suction header (1.5 bar), 2 their discharge
// header, 3 the supply junction, 4 the return header. Branches: 1-3 the
// pumps 1 -> 2 (curve 1: 45 m shut-off, 30 m at 150 m3/h, 1450 rpm), each
// behind a swing check valve; 4 the cooler 2 -> 3 (20 m of 200 mm pipe, its
// ball valve, an exchanger holding its outlet at COOLED_TO); 5 the bypass
// 2 -> 3 (10 m of 150 mm pipe and a ball valve ganged inverted to the
// cooler's by link 1); 6-8 the consumers 3 -> 4 (50 m of 100 mm pipe, a
// globe valve open, a heater of its load); 9 the return 4 -> 1 (100 m of
// 250 mm pipe); 10 the relief 2 -> 4 (5 m of 80 mm pipe and a ball valve).
inline void build_cooling_circuit(const CoolingCircuit& s) {
  add_junction(1, 10.0f, 40.0f);
  add_junction(2, 30.0f, 40.0f);
  add_junction(3, 60.0f, 40.0f);
  add_junction(4, 60.0f, 10.0f);
  JUNCTIONS.JUNC_REF = 5;
  PUMP_DATA.NPUMP = 1;
  PUMPDATA_TEXT.PUMPID(1) = "Duty";
  parabola_curve(1, 45.0f, 30.0f, 1450.0f);
  for (int p = 1; p <= 3; ++p) add_branch(1, 2, {KIND_CENTRIFUGAL_PUMP, KIND_CHECK_VALVE}, 150.0f);
  const int cooler = add_branch(2, 3, {KIND_PIPE, KIND_BALL_VALVE, KIND_HEATEX_COLD}, 200.0f);
  const int bypass = add_branch(2, 3, {KIND_PIPE, KIND_BALL_VALVE}, 150.0f);
  int consumers[3];
  for (int k = 0; k < 3; ++k) consumers[k] = add_branch(3, 4, {KIND_PIPE, KIND_GLOBE_VALVE, KIND_HEATEX_HOT}, 100.0f);
  const int back = add_branch(4, 1, {KIND_PIPE}, 250.0f);
  const int relief = s.relief != 0 ? add_branch(2, 4, {KIND_PIPE, KIND_BALL_VALVE}, 80.0f) : 0;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    BRANCHES.IFLUID_TYPE(b) = s.fluid;
    BRANCHES.BRANCH_TEMP(b) = 25.0f;
    BRANCHES.BRANCH_ROUGH(b) = 0.046f;
    // Properties of the fluid at 25 deg C until the analysis works them out.
    BRANCHES.BRANCH_DENS(b) = 997.0f;
    BRANCHES.BRANCH_VISC(b) = 0.89f;
    BRANCHES.BRANCH_CP(b) = 4.18f;
    BRANCHES.BRANCH_VAP(b) = 0.0317f;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) iel(b, k, 1) = 1;  // built-in data
  }
  for (int p = 1; p <= 3; ++p) {
    iel(p, 1, 2) = 1;
    el(p, 1, 11) = p == 3 ? s.standby_rpm : 1450.0f;
    iel(p, 2, 1) = 1 + 128;  // built-in, swing
  }
  el(cooler, 1, 2) = 20.0f;
  el(cooler, 2, 9) = s.cooler_opening;
  iel(cooler, 2, 5) = 3;  // driven by the controller of junction 3
  iel(cooler, 2, 4) = 1;
  iel(cooler, 3, 1) = 2 + 1024;  // K in velocity heads, a reference exchanger
  el(cooler, 3, 6) = 4.0f;
  el(cooler, 3, 10) = s.cooled_to;
  el(bypass, 1, 2) = 10.0f;
  el(bypass, 2, 9) = 1.0f - s.cooler_opening;
  iel(bypass, 2, 4) = 1;
  for (int k = 0; k < 3; ++k) {
    const int b = consumers[k];
    el(b, 1, 2) = 50.0f;
    el(b, 2, 9) = 1.0f;
    iel(b, 3, 1) = 2;  // K in velocity heads, a duty
    el(b, 3, 6) = 2.0f;
    el(b, 3, 10) = s.loads[k];
  }
  el(back, 1, 2) = 100.0f;
  LINKS.NLINK_DEF = 1;
  LINKS.LINK_REF(1) = 1;
  LINKS.LINK_TYPE(1) = 0;
  LINKS.LINK_INVERT(1) = 1;
  // Controller C on junction ID, monitored.
  auto controller = [](int c, int id, int type, float lo, float hi, float olo, float ohi, float weight,
                       float hysteresis) {
    CONTROLLERS_BLOCK& C = CONTROLLERS;
    C.NCONT_DEF = c;
    C.ICONT_REF(c) = id;
    C.ICONT_TYPE(c) = type;
    C.ICONT_MONITOR(c) = 1;
    C.RANGE_MEASURE(1, c) = lo;
    C.RANGE_MEASURE(2, c) = hi;
    C.RANGE_OUTPUT(1, c) = olo;
    C.RANGE_OUTPUT(2, c) = ohi;
    C.CONT_WEIGHT(c) = weight;
    C.CONT_HYSTERESIS(c) = hysteresis;
  };
  controller(1, 3, s.type, s.lo, s.hi, s.olo, s.ohi, s.weight, s.hysteresis);
  if (relief != 0) {
    el(relief, 1, 2) = 5.0f;
    el(relief, 2, 9) = s.relief_opening;
    iel(relief, 2, 5) = 2;
    controller(2, 2, s.relief, s.relief_lo, s.relief_hi, 0.05f, 1.0f, s.relief_weight, s.relief_hysteresis);
  }
  THERMAL.THERMAL_REQUIRED = true;
  reference(1, 1.5f);
  PERMISSABLE_ERROR.TOLE = s.tole;
}

}  // namespace corpus
