// The element loss dispatcher and the branch law. ELEMENT_LOSS gives one
// element's (or branch-end fitting's) head change in metres of its own fluid
// as a law in the branch mass flow M (kg/s):
//   h(M) = QUAD_INDIVIDUAL(1) + QUAD_INDIVIDUAL(2) M + QUAD_INDIVIDUAL(3) M|M| + STATIC_HEAD,
// positive = a loss from the branch's start to its end; a pump gives a head
// rise. BUILD_BRANCH_LOSSES sums the items of one branch in flow order into
// the branch law in bar, each item times its own density x g / 1e5.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/format.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "platform/numbers.h"

namespace {

const float PASCAL_PER_BAR = 100000.0f;
// How many float steps of its set flow a control valve's or displacement
// pump's flow is known to: below a flow tolerance that fine it is at its set
// flow within them.
const float SET_FLOW_STEPS = 8.0f;

// Bar of pressure per metre of head of a fluid of DENSITY.
float bar_per_metre(float density) { return density * GRAVITY / PASCAL_PER_BAR; }

// What one evaluation works with, in SI, worked out as far as an item needs
// it: the density always, the bore and flow (flow_of) for an item with a
// loss, the fluid's viscosity, the roughness and the Reynolds number
// (fluid_of) for elements.
struct Conditions {
  int jpos;
  float density, viscosity, qflow, diameter, roughness, velocity, re;
};

Conditions conditions_of(int IBRANCH, int IELEM) {
  Conditions c{};
  int n = BRANCHES.NELEM(IBRANCH);
  c.jpos = BRANCHES.IELEM_POS(IBRANCH) + std::max(1, std::min(IELEM, n)) - 1;  // IGET_JPOS
  c.density = n > 0 ? ELEMENTS.ELEM_DENS(c.jpos) : BRANCHES.BRANCH_DENS(IBRANCH);
  return c;
}

void flow_of(int IBRANCH, float MASSFLOW, Conditions& c) {
  c.diameter = BRANCHES.BRANCH_DIA(IBRANCH) / 1000.0f;
  c.qflow = MASSFLOW / c.density;
  float r = c.diameter / 2.0f;
  c.velocity = std::fabs(c.qflow / (r * r * PI));
}

void fluid_of(int IBRANCH, Conditions& c) {
  c.roughness = BRANCHES.BRANCH_ROUGH(IBRANCH) / 1000.0f;
  // A negative roughness is e/D.
  if (c.roughness < 0.0f) c.roughness = std::fabs(BRANCHES.BRANCH_ROUGH(IBRANCH) * c.diameter);
  if (BRANCHES.NELEM(IBRANCH) > 0)
    c.viscosity = ELEMENTS.ELEM_VISC(c.jpos) / 1e6f;
  else
    c.viscosity = BRANCHES.BRANCH_VISC(IBRANCH) / 1e6f;
  c.re = at_least(c.velocity * c.diameter / c.viscosity, 0.1f);
}

// The friction of a pipe or bend worked out at the last evaluation of each
// slot, with everything it was worked out from: at an unchanged flow (the
// iteration linearises twice at the same flows, and flows stop changing as it
// converges) it is taken as it stands instead of iterating the friction
// factor again.
struct FrictionMemo {
  bool valid = false;
  int kind = 0, n90 = 0, n45 = 0, bend_type = 0;
  float length = 0, angle = 0, ratio = 0, d = 0, q = 0, e = 0, nu = 0;
  float f = 0, fkon = 0, rexp = 0;
};
FrictionMemo FRICTION_MEMO[MAX_ELEMENTS + 1];

// What the friction of a pipe or bend is worked out from.
FrictionMemo friction_inputs(int kind, const Conditions& c) {
  int jpos = c.jpos;
  FrictionMemo now;
  now.valid = true;
  now.kind = kind;
  now.bend_type = DRAWING_TOOLS.IBEND_TYPE;
  now.length = kind == KIND_PIPE ? ELEMENTS.EL_DATA(2, jpos) : 0.0f;
  now.angle = kind == KIND_BEND ? ELEMENTS.EL_DATA(4, jpos) : 0.0f;
  now.ratio = ELEMENTS.EL_DATA(5, jpos);
  now.n90 = kind == KIND_PIPE ? ELEMENTS.IEL_DATA(6, jpos) : 0;
  now.n45 = kind == KIND_PIPE ? ELEMENTS.IEL_DATA(7, jpos) : 0;
  now.d = c.diameter;
  now.q = c.qflow;
  now.e = c.roughness;
  now.nu = c.viscosity;
  return now;
}

bool same_friction_inputs(const FrictionMemo& m, const FrictionMemo& now) {
  return KEEPING() && m.valid && m.kind == now.kind && m.bend_type == now.bend_type && m.length == now.length &&
         m.angle == now.angle && m.ratio == now.ratio && m.n90 == now.n90 && m.n45 == now.n45 && m.d == now.d &&
         m.q == now.q && m.e == now.e && m.nu == now.nu;
}

// The pieces of a pipe's friction that do not change with the flow, by the
// exact length, bore, roughness and bend radius ratio they were worked out
// for.
struct PipeParts {
  bool known = false;
  unsigned length = 0, d = 0, e = 0, ratio = 0;
  PipeBends parts{};
};
PipeParts PIPE_PARTS[MAX_ELEMENTS + 1];

// A pipe's fixed parts worked out again unless KEEP and they were worked
// out for the same length, bore, roughness and bend ratio, bit for bit.
void bring_pipe_parts_up_to_date(PipeParts& k, const FrictionMemo& now, bool keep) {
  const unsigned length = std::bit_cast<unsigned>(now.length), d = std::bit_cast<unsigned>(now.d),
                 e = std::bit_cast<unsigned>(now.e), ratio = std::bit_cast<unsigned>(now.ratio);
  if (keep && k.known && k.length == length && k.d == d && k.e == e && k.ratio == ratio) return;
  k = {true, length, d, e, ratio, PIPE_BENDS(now.length, now.d, now.e, now.ratio)};
}

// The pipes and bends PREPARE_BRANCH_LOSSES looked at while a linearisation
// of all branches runs (PASS_OPEN): their conditions and friction inputs at
// the flow bits they were worked out for, and whether the kept friction
// stands. Nothing they are worked out from changes within the linearisation.
struct Prepared {
  unsigned round = 0;  // valid when equal to PASS_ROUND and the pass is open
  unsigned mbits = 0;
  bool memo_stands = false;
  Conditions c;
  FrictionMemo inputs;
  float factor = 0.0f;  // MOODY's at PIPE_REYNOLDS of the bore, flow and viscosity, unless memo_stands
};
Prepared PREPARED[MAX_ELEMENTS + 1];
// not reset: the open pass and its round: each pass opens a new round (PREPARED of old ones is not read) and closes
unsigned PASS_ROUND = 0;
bool PASS_OPEN = false;
// Whether the open pass walks the branches by their plans: kept state, and
// not the first linearisation of a run, whose log lines name each item.
// not reset: set at the start of every pass and cleared at its end
bool PLANNING = false;

const Prepared* prepared(int jpos, float MASSFLOW) {
  if (!PASS_OPEN || jpos < 1 || jpos > MAX_ELEMENTS) return nullptr;
  const Prepared& p = PREPARED[jpos];
  return p.round == PASS_ROUND && p.mbits == std::bit_cast<unsigned>(MASSFLOW) ? &p : nullptr;
}

void pipe_or_bend(int kind, const Conditions& c, float& f, float& fkon, float& rexp, const Prepared* p = nullptr) {
  FrictionMemo& m = FRICTION_MEMO[c.jpos];
  if (p != nullptr && p->memo_stands) {
    f = m.f;
    fkon = m.fkon;
    rexp = m.rexp;
    return;
  }
  FrictionMemo now = p != nullptr ? p->inputs : friction_inputs(kind, c);
  if (p == nullptr && same_friction_inputs(m, now)) {
    f = m.f;
    fkon = m.fkon;
    rexp = m.rexp;
    return;
  }
  if (kind == KIND_PIPE) {
    PipeParts& k = PIPE_PARTS[c.jpos];
    bring_pipe_parts_up_to_date(k, now, KEEPING());
    const float factor = p != nullptr ? p->factor : PIPE_FRICTION(now.d, now.q, now.e, now.nu).f;
    PIPE_FRICT_BEND_AT(k.parts, factor, now.n90, now.n45, f, fkon, rexp, now.bend_type);
  } else
    BEND_FRICT(now.d, now.q, now.e, now.nu, now.ratio, now.angle, f, fkon, rexp, now.bend_type);
  now.f = f;
  now.fkon = fkon;
  now.rexp = rexp;
  m = now;
}

float flow_direction(int jpos) { return ELEMENTS.IEL_DATA(3, jpos) == 1 ? -1.0f : 1.0f; }

// Where a centrifugal pump stands on its curve: the flow at design speed by
// the affinity laws, in the branch's direction and in the pump's own, and
// which part of the curve that is. The law and the log both read it here.
struct PumpPoint {
  int ipump = 0;  // 0: the curve is outside the library (no head)
  double s = 1.0;  // speed ratio
  float flow_dir = 1.0f;
  float use = 0.0f, directed = 0.0f;  // m3/s at design speed
  float last = 0.0f;  // the curve's last flow, m3/s at design speed (0: fewer than two points)
  int state = PUMP_ON_CURVE;
};

PumpPoint pump_point(int jpos, float qflow) {
  PumpPoint p;
  const int ipump = std::max(ELEMENTS.IEL_DATA(2, jpos), 1);
  // A curve outside the library (possible in a hidden branch, which the pump
  // check skips) gives no head.
  if (ipump > std::min(PUMP_DATA.NPUMP, 50)) return p;
  p.ipump = ipump;
  p.flow_dir = flow_direction(jpos);
  const float design = PUMP_DATA.PUMP_SPEED_STORE(ipump);
  const float operating = ELEMENTS.EL_DATA(11, jpos);
  if (design > 0.0f && operating > 0.0f) p.s = operating / design;
  p.use = static_cast<float>(qflow / p.s);
  p.directed = p.use * p.flow_dir;
  const int n = PUMP_DATACALC4.NVAL_HEAD(ipump);
  const float qn = n >= 2 ? PUMP_DATACALC4.FLOWHEAD_CALC4(n, 1, ipump) / 3600.0f : 0.0f;
  p.last = qn;
  if (n >= 2 && p.directed >= qn)
    p.state = PUMP_BEYOND_CURVE;
  else if (n >= 2 && p.directed < -qn)
    p.state = PUMP_REVERSED_BEYOND_CURVE;
  else if (p.directed < 0.0f)
    p.state = PUMP_REVERSED;
  return p;
}

// How much more steeply than the curve falls the head of a pump driven
// backwards rises from its shut-off head. Any rise makes the law monotone,
// so that pumps and pipes have one solution; a steep one lets little flow
// back through a pump beside a stronger one, but much steeper the first
// solves of pumps in series throw their flows about for longer.
constexpr float REVERSED_RISE = 2.5f;

// Whether a pump inside its curve follows the curve's slope (see
// PUMPS_ON_THEIR_CURVES_SLOPES).
bool PUMP_SLOPES = false;  // not reset: set off at the start and end of every run

// The slope of a head curve of N points at flow X (m3/s at design speed):
// the interpolated heads a thousandth of the curve's range apart, both inside
// it.
float curve_slope(const float* q, const float* h, int n, float x) {
  const float step = 1e-3f * (q[n - 1] - q[0]);
  const float a = std::fmin(std::fmax(x, q[0]), q[n - 1] - step);
  float ya = h[0], yb = h[0];
  INTERP(q, h, n, a, ya);
  INTERP(q, h, n, a + step, yb);
  return (yb - ya) / step;
}

// Centrifugal pump: a fixed head at the head the curve gives at the present
// flow, or beyond the curve's last point the straight line through it.
// Driven backwards, it resists the flow: from its shut-off head (never
// below nothing) the head rises linearly with the reverse flow, its slope in
// the law, so that the head falls as the flow rises everywhere and no
// reversed pump is a source or a free passage.
void centrifugal_pump(const Conditions& c, float* QUAD_INDIVIDUAL) {
  int jpos = c.jpos;
  const PumpPoint pp = pump_point(jpos, c.qflow);
  if (pp.ipump == 0) return;
  const int ipump = pp.ipump;
  const double s = pp.s;
  const float flow_dir = pp.flow_dir;

  int n = PUMP_DATACALC4.NVAL_HEAD(ipump);
  float q[10], h[10];
  for (int i = 1; i <= 10; ++i) {
    q[i - 1] = PUMP_DATACALC4.FLOWHEAD_CALC4(i, 1, ipump) / 3600.0f;
    h[i - 1] = PUMP_DATACALC4.FLOWHEAD_CALC4(i, 2, ipump);
  }
  double c1 = 0.0, c2 = 0.0;
  if (n < 2) {
    c1 = h[0] * s * s;
  } else {
    float qn = q[n - 1], hn = h[n - 1];
    float range = qn - q[0];
    float y5 = hn;
    INTERP(q, h, n, qn - 0.05f * range, y5);
    float dydx = (hn - y5) / (0.05f * range);
    float magnitude = std::fabs(pp.use);
    if (pp.state == PUMP_ON_CURVE) {
      float yval = h[0];
      INTERP(q, h, n, std::fmax(magnitude, q[0]), yval);
      c1 = s * s * yval;
      // Following its slope: the line touching the curve at the present
      // flow, the same head there.
      if (PUMP_SLOPES && magnitude > q[0]) {
        c2 = curve_slope(q, h, n, magnitude) * s;
        c1 -= c2 * s * magnitude;
      }
    } else if (pp.state == PUMP_REVERSED || pp.state == PUMP_REVERSED_BEYOND_CURVE) {
      // The steeper of the curve's fall over its last 5 % and its mean fall;
      // a curve that ends no lower than it starts, its heads over its range.
      float fall = std::fmax(-dydx, (h[0] - hn) / range);
      if (!(fall > 0.0f)) fall = std::fmax(std::fabs(h[0]), std::fabs(hn)) / range;
      c1 = s * s * std::fmax(h[0], 0.0f);
      c2 = -static_cast<double>(REVERSED_RISE * fall) * s;
    } else {
      c1 = s * s * (hn - dydx * qn);
      c2 = dydx * s;
    }
  }
  PUMP_DATA.COEFF(1, ipump) = static_cast<float>(c1);
  PUMP_DATA.COEFF(2, ipump) = static_cast<float>(c2);
  PUMP_DATA.COEFF(3, ipump) = 0.0f;
  QUAD_INDIVIDUAL[0] = -PUMP_DATA.COEFF(1, ipump) * flow_dir;
  QUAD_INDIVIDUAL[1] = -PUMP_DATA.COEFF(2, ipump) / c.density;
  QUAD_INDIVIDUAL[2] = -PUMP_DATA.COEFF(3, ipump) * flow_dir / (c.density * c.density);
}

// Positive displacement pump: the head is adapted at every evaluation, scaled
// by set flow / present flow, so a head that delivers the set flow stays.
void displacement_pump(const Conditions& c, bool INITIAL, float* QUAD_INDIVIDUAL) {
  int jpos = c.jpos;
  float flow_dir = flow_direction(jpos);
  float div_val = std::fmax(ELEMENTS.EL_DATA(3, jpos), 1e-6f);
  if (INITIAL) {
    QUAD_INDIVIDUAL[0] = -100.0f * flow_dir;
    QUAD_INDIVIDUAL[1] = -100.0f / (2.0f * div_val / 3600.0f) / c.density;
  } else {
    QUAD_INDIVIDUAL[0] = ELEMENTS.SPARE_DATA(1, jpos) * div_val / 3600.0f / std::fmax(std::fabs(c.qflow), 1e-6f);
    QUAD_INDIVIDUAL[1] = -(QUAD_INDIVIDUAL[0] / (2.0f * div_val / 3600.0f)) / c.density;
  }
  ELEMENTS.SPARE_DATA(1, jpos) = QUAD_INDIVIDUAL[0];
}

// Control valve: a fixed head in head control; in flow control a head
// adapted like the positive displacement pump's. A valve in flow control is
// passive: where its adapted head would drive the flow on (the supply too
// weak for the set flow) it stands fully open, with no loss (it has no loss
// data), and keeps the head it held. Within an analysis it opens so only
// once the flows have nearly settled, as check valves close: earlier the
// swings of the first iterations would throw it open and shut in turn.
void control_valve(const Conditions& c, bool INITIAL, float* QUAD_INDIVIDUAL) {
  int jpos = c.jpos;
  ELEMENTS.EL_DATA(1, jpos) = 0.0f;
  int iflow_control = (ELEMENTS.IEL_DATA(1, jpos) / 256) % 2;
  float flow_dir = flow_direction(jpos);
  if (iflow_control == 1) {
    QUAD_INDIVIDUAL[0] = -ELEMENTS.EL_DATA(3, jpos) * flow_dir;
    return;
  }
  float div_val = std::fmax(ELEMENTS.EL_DATA(3, jpos), 1e-6f);
  if (INITIAL)
    QUAD_INDIVIDUAL[0] = -100.0f;
  else
    QUAD_INDIVIDUAL[0] = ELEMENTS.SPARE_DATA(1, jpos) * div_val / std::fmax(std::fabs(c.qflow), 1e-8f) / 3600.0f;
  QUAD_INDIVIDUAL[1] = 100.0f / (4.0f * div_val / 3600.0f) / c.density;
  const float throttle = QUAD_INDIVIDUAL[1] * c.qflow * c.density;  // the law's drop beside the held head
  const bool settled = FLOW_TOLERANCE.ITOL_SWITCH == 1 || DRAWING_TOOLS.IN_CALCULATE != 1;
  if (settled && !INITIAL && c.qflow != 0.0f && (QUAD_INDIVIDUAL[0] + throttle) * c.qflow < 0.0f) {
    QUAD_INDIVIDUAL[0] = QUAD_INDIVIDUAL[1] = 0.0f;
    return;
  }
  ELEMENTS.SPARE_DATA(1, jpos) = QUAD_INDIVIDUAL[0];
}

void element(const Conditions& c, bool INITIAL, float* QUAD_INDIVIDUAL, float* DERIV_INDIVIDUAL,
             float& STATIC_HEAD, const Prepared* p) {
  int jpos = c.jpos;
  const float rho2 = c.density * c.density;
  auto el = [jpos](int k) { return ELEMENTS.EL_DATA(k, jpos); };
  auto iel = [jpos](int k) { return ELEMENTS.IEL_DATA(k, jpos); };
  const float d = c.diameter, q = c.qflow, e = c.roughness, nu = c.viscosity, re = c.re;
  STATIC_HEAD = el(1);
  float f = 0.0f, fkon = 0.0f, rexp = 0.0f;
  const int kind = ELEMENTS.ITYPE_EL(jpos);
  if (!is_element_kind(kind)) {  // an empty or damaged slot: no loss
    STATIC_HEAD = 0.0f;
    return;
  }
  switch (static_cast<ElementKind>(kind)) {
    case KIND_CENTRIFUGAL_PUMP:
      centrifugal_pump(c, QUAD_INDIVIDUAL);
      return;
    case KIND_PD_PUMP:
      displacement_pump(c, INITIAL, QUAD_INDIVIDUAL);
      return;
    case KIND_PIPE:
      pipe_or_bend(KIND_PIPE, c, f, fkon, rexp, p);
      DERIV_INDIVIDUAL[0] = fkon;
      DERIV_INDIVIDUAL[1] = rexp;
      break;
    case KIND_BEND:
      pipe_or_bend(KIND_BEND, c, f, fkon, rexp, p);  // a bend leaves the exponent at 0
      DERIV_INDIVIDUAL[0] = fkon;
      break;
    case KIND_BALL_VALVE:
      f = BALL_FRICT(el(6), el(9), d, q, e, nu, re, iel(1));
      break;
    case KIND_GATE_VALVE:
      f = GATE_FRICT(el(6), el(9), d, q, e, nu, re, iel(1));
      break;
    case KIND_BUTTERFLY_VALVE:
      f = BUTTER_FRICT(el(6), el(9), d, q, e, nu, re, iel(1));
      break;
    case KIND_GLOBE_VALVE:
      f = GLOBE_FRICT(el(6), el(9), d, q, flow_direction(jpos), e, nu, re, iel(1));
      break;
    case KIND_ANGLE_VALVE:
      f = ANGLE_FRICT(el(6), el(9), d, q, flow_direction(jpos), e, nu, re, iel(1));
      break;
    case KIND_CHECK_VALVE:
      f = CHECK_FRICT(el(6), d, q, flow_direction(jpos), e, nu, re, iel(1));
      break;
    case KIND_CONTROL_VALVE:
      control_valve(c, INITIAL, QUAD_INDIVIDUAL);
      return;
    case KIND_NOZZLE:
      f = ANOZZLE_FRICT(el(6), d, q, e, nu, iel(1));
      STATIC_HEAD = 0.0f;
      break;
    case KIND_FILTER:
      f = FILTER_FRICT(el(6), el(11), d, q, e, nu, iel(1));
      break;
    case KIND_ORIFICE:
      ORIFICE_FRICT(el(7) / 1000.0f, d, d, q, nu, f, fkon, rexp);
      STATIC_HEAD = 0.0f;
      DERIV_INDIVIDUAL[0] = fkon;
      DERIV_INDIVIDUAL[1] = rexp;
      break;
    case KIND_RESERVOIR: {
      float static_head = 0.0f;
      int idummy = 0;
      if (q >= 0.0f)
        f = RESERVE_FRICT1(el(6), d, el(1), el(8), iel(1), static_head, idummy, iel(3));
      else
        f = RESERVE_FRICT2(el(6), d, el(1), el(8), iel(1), static_head, idummy, iel(3));
      STATIC_HEAD = static_head;
      break;
    }
    case KIND_HEATEX_COLD:
    case KIND_HEATEX_HOT:
    case KIND_GENERAL:
      f = ANOZZLE_FRICT(el(6), d, q, e, nu, iel(1));
      break;
    case KIND_TEE_END:
    case KIND_TEE_START:
    case KIND_ENLARGEMENT:
    case KIND_REDUCER:
    case KIND_NULL:
      STATIC_HEAD = 0.0f;  // not an element: left above
      return;
  }
  QUAD_INDIVIDUAL[2] = f / rho2;
}

// The held branch laws: each branch's items sit one after another in
// ITEM_POOL from its FIRST_ITEM on.
struct alignas(64) HeldLaw {
  unsigned round = 0;  // held when equal to HELD_LAW_ROUND
  unsigned qbits = 0;
  bool tee = false;        // a tee at an end reads the neighbours' flows:
  unsigned tee_round = 0;  // then held only while equal to TEE_LAW_ROUND
  bool initial = false, first_pass = false;
  int nitems = 0, first_item = -1, istat = 0;
  float quad[3], deriv[2];
  // The plan round and first item for which the items of plain ends stand
  // in the pool: the same every pass of the plan.
  unsigned ends_round = 0;
  int ends_item = -1;
};
static_assert(sizeof(HeldLaw) == 64);
constexpr int ITEM_POOL_SIZE = MAX_ELEMENTS + 4 * MAX_BRANCHES;
HeldLaw HELD_LAWS[MAX_BRANCHES + 1];
// not reset: the room of the held laws, read only through a held law of this round
ItemLaw ITEM_POOL[ITEM_POOL_SIZE];
int ITEMS_USED = 0;
bool HOLDING = false;
unsigned HELD_LAW_ROUND = 1;
// Counts every forgetting (and every start and end of holding).
// not reset: counters whose changes alone count: a new value retires what was held
unsigned LAW_FORGETS = 0;
unsigned TEE_LAW_ROUND = 1;

// Whether H, of a branch of N elements, is held at flow QFLOW with INITIAL.
inline bool holds(const HeldLaw& h, int n, float QFLOW, bool INITIAL) {
  return HOLDING && h.round == HELD_LAW_ROUND && h.qbits == std::bit_cast<unsigned>(QFLOW) && h.initial == INITIAL &&
         h.first_pass == ERROR_LOG.FIRST_PASS && h.nitems == n + 4 && (!h.tee || h.tee_round == TEE_LAW_ROUND);
}

const HeldLaw* held_law(int IBRANCH, float QFLOW, bool INITIAL) {
  if (!HOLDING || IBRANCH < 1 || IBRANCH > MAX_BRANCHES) return nullptr;
  const HeldLaw& h = HELD_LAWS[IBRANCH];
  return holds(h, BRANCHES.NELEM(IBRANCH), QFLOW, INITIAL) ? &h : nullptr;
}

// Pumps and control valves adapt working values at every evaluation (and a
// pump leaves its coefficients behind): their branches are always worked out.
bool keeps_no_state(int IBRANCH) {
  for (int k = 1; k <= BRANCHES.NELEM(IBRANCH); ++k) {
    int kind = ELEMENTS.ITYPE_EL(BRANCHES.IELEM_POS(IBRANCH) + k - 1);
    if (kind == KIND_CENTRIFUGAL_PUMP || HOLDS_WORKING_HEAD(kind)) return false;
  }
  return true;
}

// Where the NITEMS item laws of the branch of H go, or null when there is
// no room.
ItemLaw* items_to_hold(HeldLaw& h, int nitems) {
  if (h.first_item < 0 || h.nitems != nitems) {
    if (ITEMS_USED + nitems > ITEM_POOL_SIZE) return nullptr;
    h.first_item = ITEMS_USED;
    ITEMS_USED += nitems;
  }
  h.round = 0;  // not held until complete
  h.nitems = nitems;
  return &ITEM_POOL[h.first_item];
}

// Where the item laws of branch IBRANCH go, or null when it is not held.
ItemLaw* items_to_hold(int IBRANCH, bool stateless) {
  if (!HOLDING || IBRANCH < 1 || IBRANCH > MAX_BRANCHES || !stateless) return nullptr;
  return items_to_hold(HELD_LAWS[IBRANCH], BRANCHES.NELEM(IBRANCH) + 4);
}

// Whether the item CODE at an end of branch IBRANCH (start tee -3, end tee
// -4, start fitting -1, end fitting -2, none -5) has no loss, as ELEMENT_LOSS
// would find, and then the status it gives.
bool plain_end(int IBRANCH, int CODE, int& ISTAT) {
  if (CODE == -5) {
    ISTAT = 0;
    return true;
  }
  if (CODE == -3 || CODE == -4) {
    if (BRANCHES.ISTART_END_COUNT(CODE == -3 ? 1 : 2, IBRANCH) == 2) return false;  // a tee
  } else {
    const int enlarge = BRANCHES.IENLARGE(IBRANCH);
    if ((CODE == -1 ? enlarge % 1000 : (enlarge / 1000) % 1000) > 0) return false;  // a fitting
  }
  ISTAT = 1;
  return true;
}

// What a linearisation reads of a branch and its elements apart from the
// flow, read once and kept while the tables it comes from stay as they are:
// within one pass, or while laws are held from one pass to the next until
// they are forgotten (whoever changes a table a law reads forgets them).
// The steps at a flow are the ones ELEMENT_LOSS takes, on the same floats.
// What a pass reads of an element, one cache line each: the walks of a
// thousand elements read them all at every pass.
struct alignas(64) PlanElement {
  int kind = 0;
  bool valve = false;  // a ball, gate or butterfly valve whose law is planned
  // A pipe's friction at branch mass flow memo_m is memo_f: the plan's
  // density makes the same mass flow the same volume flow.
  bool memo = false;
  float memo_m = 0, memo_f = 0;
  float density = 0, rho2 = 0;  // rho2: the density squared, as a law divides by it
  float factor = 0;             // bar per metre at the element's density
  // EL_DATA(1) of a pipe or planned valve: no step of an analysis moves it.
  float static_head = 0;
  float diameter = 0, viscosity = 0, roughness = 0;
  float area = 0;     // (d/2)^2 pi of the bore, as flow_of takes it
  float re_area = 0;  // reynolds_area of the bore
};
static_assert(sizeof(PlanElement) == 64);
// not reset: read only through a plan of this round (FORGET_LOSS_MEMOS starts a new one)
PlanElement PLAN_ELEMENTS[MAX_ELEMENTS + 1];
// What only some elements' laws read, beside their lines.
struct PlanElementParts {
  Conditions c{};  // all but the flow, the velocity and the Reynolds number
  // A ball, gate or butterfly valve's law apart from the flow.
  IsolatingValveParts valve{};
};
// not reset: read only through a plan of this round
PlanElementParts PLAN_PARTS[MAX_ELEMENTS + 1];
// A pipe's fixed parts and bends, and whether its bends take the friction
// (the bend type 0): half a line each, read where its factor is solved.
struct alignas(32) PlanPipe {
  PipeBends parts{};
  float n90 = 0, n45 = 0;
  bool bend_friction = false;
};
static_assert(sizeof(PlanPipe) == 32);
// not reset: read only through a plan of this round
PlanPipe PLAN_PIPES[MAX_ELEMENTS + 1];

// A branch-end item: no loss (ISTAT as given), a tee, or a fitting whose
// loss is one of two by the sense of the flow.
enum class EndItem : unsigned char { NONE, TEE, FITTING };
struct PlanEnd {
  EndItem item = EndItem::NONE;
  float q2_forward = 0, q2_reverse = 0;  // the fitting's QUAD_INDIVIDUAL(3)
};
// One cache line a branch: the walk of a thousand branches reads them all
// at every pass. The tee shapes, which only tees read, sit apart.
struct alignas(64) BranchPlan {
  unsigned round = 0;  // valid when equal to PLAN_ROUND
  int n = 0, first = 0;
  bool stateless = false, tee = false;
  // Whether the ends' factor is a number: then an end item without a loss
  // adds nothing to the sums (a sum never is -0) and is not added; and
  // whether no end item has a loss then.
  bool finite_ends = false, plain_ends = false;
  EndItem items[4] = {EndItem::NONE, EndItem::NONE, EndItem::NONE, EndItem::NONE};  // start tee, start fitting,
                                                                                    // end fitting, end tee
  int istat = 0;  // as the walk leaves it: the end tee's
  float end_factor = 0, end_density = 0, end_area = 0, diameter = 0;
  float q2_forward[2] = {0, 0}, q2_reverse[2] = {0, 0};  // of the start and end fittings
};
static_assert(sizeof(BranchPlan) == 64);
// not reset: read only while of this round (FORGET_LOSS_MEMOS starts a new one)
BranchPlan PLANS[MAX_BRANCHES + 1];
// The shapes of the start and end tees of a plan, read only through it.
// not reset: read only through a plan of this round
TeeShape PLAN_TEES[MAX_BRANCHES + 1][2];
// not reset: counts the plans' lives; plans of old rounds are not read
unsigned PLAN_ROUND = 1;
// not reset: compared at every pass, which starts new plans when it differs
int PLAN_BEND_TYPE = 0;

void forget_plans() {
  if (++PLAN_ROUND == 0) {  // after 2^32 rounds every plan must be seen as old
    for (BranchPlan& p : PLANS) p.round = 0;
    for (HeldLaw& h : HELD_LAWS) h.ends_round = 0;
    PLAN_ROUND = 1;
  }
}

PlanEnd plan_fitting(int IBRANCH, int CODE, const Conditions& c) {
  PlanEnd e;
  const int code = CODE == -1 ? BRANCHES.IENLARGE(IBRANCH) % 1000 : (BRANCHES.IENLARGE(IBRANCH) / 1000) % 1000;
  if (code <= 0) return e;
  const float neighbour = BRANCHES.START_END_DIA(CODE == -1 ? 1 : 2, IBRANCH) / 1000.0f;
  if (neighbour < 0.001f || c.diameter < 0.001f) return e;
  float upstream = CODE == -1 ? neighbour : c.diameter;
  float downstream = CODE == -1 ? c.diameter : neighbour;
  const float theta = static_cast<float>(code) / 5.0f;
  e.item = EndItem::FITTING;
  e.q2_forward = ENLARG_FRICT(theta, upstream, downstream) / (c.density * c.density);
  std::swap(upstream, downstream);
  e.q2_reverse = ENLARG_FRICT(theta, upstream, downstream) / (c.density * c.density);
  return e;
}

// The plan of branch IBRANCH, made when it has none of this round; null
// where the walk keeps to ELEMENT_LOSS (an element slot outside the table).
const BranchPlan* plan_of(int IBRANCH) {
  if (IBRANCH < 1 || IBRANCH > MAX_BRANCHES) return nullptr;
  BranchPlan& p = PLANS[IBRANCH];
  if (p.round == PLAN_ROUND) return p.n > 0 ? &p : nullptr;
  p = BranchPlan{};
  p.round = PLAN_ROUND;
  const int n = BRANCHES.NELEM(IBRANCH);
  const int first = BRANCHES.IELEM_POS(IBRANCH);
  if (n < 1 || first < 1 || first + n - 1 > MAX_ELEMENTS) return nullptr;
  p.first = first;
  p.stateless = keeps_no_state(IBRANCH);
  const int count1 = BRANCHES.ISTART_END_COUNT(1, IBRANCH), count2 = BRANCHES.ISTART_END_COUNT(2, IBRANCH);
  p.tee = count1 == 2 || count2 == 2;
  p.istat = count2 == 2 ? 0 : 1;
  for (int i = 1; i <= n; ++i) {
    const int jpos = first + i - 1;
    PlanElement& e = PLAN_ELEMENTS[jpos];
    PlanElementParts& x = PLAN_PARTS[jpos];
    e = PlanElement{};
    x = PlanElementParts{};
    e.kind = ELEMENTS.ITYPE_EL(jpos);
    Conditions& c = x.c;
    c = conditions_of(IBRANCH, i);
    c.jpos = jpos;
    flow_of(IBRANCH, 0.0f, c);
    fluid_of(IBRANCH, c);
    e.density = c.density;
    e.diameter = c.diameter;
    e.viscosity = c.viscosity;
    e.roughness = c.roughness;
    const float r = c.diameter / 2.0f;
    e.area = r * r * PI;
    e.rho2 = c.density * c.density;
    e.re_area = reynolds_area(c.diameter);
    e.factor = bar_per_metre(c.density);
    e.static_head = ELEMENTS.EL_DATA(1, jpos);
    x.valve = ISOLATING_VALVE_PARTS(e.kind, ELEMENTS.EL_DATA(6, jpos), ELEMENTS.EL_DATA(9, jpos), c.diameter,
                                    ELEMENTS.IEL_DATA(1, jpos));
    e.valve = x.valve.known;
    if (e.kind == KIND_PIPE || e.kind == KIND_BEND) {
      // The memo and the pipe's fixed parts brought to these inputs, so that
      // a pass only compares the flow.
      FrictionMemo now = friction_inputs(e.kind, c);
      FrictionMemo& m = FRICTION_MEMO[jpos];
      now.q = m.q;
      if (!same_friction_inputs(m, now)) {
        m = now;
        m.valid = false;
      }
      if (e.kind == KIND_PIPE) {
        // The plan's own memo: it starts empty and holds what its passes
        // work out.
        bring_pipe_parts_up_to_date(PIPE_PARTS[jpos], now, true);
        PlanPipe& pp = PLAN_PIPES[jpos];
        pp.parts = PIPE_PARTS[jpos].parts;
        pp.n90 = static_cast<float>(now.n90);
        pp.n45 = static_cast<float>(now.n45);
        pp.bend_friction = now.bend_type == 0;
      }
    }
  }
  // The ends weigh by the first element's fluid.
  const PlanElement& e1 = PLAN_ELEMENTS[first];
  p.end_factor = e1.factor;
  p.finite_ends = std::isfinite(e1.factor);
  p.end_density = e1.density;
  p.end_area = e1.area;
  p.diameter = e1.diameter;
  if (count1 == 2) {
    p.items[0] = EndItem::TEE;
    PLAN_TEES[IBRANCH][0] = tee_shape(IBRANCH, KIND_TEE_START);
  }
  for (int k = 0; k < 2; ++k) {
    const int count = k == 0 ? count1 : count2;
    if (count != 1 && count != 2) continue;
    const PlanEnd e = plan_fitting(IBRANCH, k == 0 ? -1 : -2, PLAN_PARTS[first].c);
    p.items[1 + k] = e.item;
    p.q2_forward[k] = e.q2_forward;
    p.q2_reverse[k] = e.q2_reverse;
  }
  if (count2 == 2) {
    p.items[3] = EndItem::TEE;
    PLAN_TEES[IBRANCH][1] = tee_shape(IBRANCH, KIND_TEE_END);
  }
  p.plain_ends = p.finite_ends && p.items[0] == EndItem::NONE && p.items[1] == EndItem::NONE &&
                 p.items[2] == EndItem::NONE && p.items[3] == EndItem::NONE;
  p.n = n;
  return &p;
}

// The plan of branch IBRANCH (1..MAX_BRANCHES) as plan_of gives it, without
// its checks while it stands.
inline const BranchPlan* standing_plan(int IBRANCH) {
  const BranchPlan& p = PLANS[IBRANCH];
  if (p.round == PLAN_ROUND) return p.n > 0 ? &p : nullptr;
  return plan_of(IBRANCH);
}

// The law of branch-end item K (0..3) of plan P of branch IBRANCH at branch
// mass flow M: its only term, QUAD_INDIVIDUAL(3); false when it has no loss.
bool plan_end_item(int IBRANCH, const BranchPlan& p, int k, float M, float& q2) {
  q2 = 0.0f;
  if (p.items[k] == EndItem::FITTING) {
    const int side = k == 1 ? 0 : 1;
    q2 = M / p.end_density < 0.0f ? p.q2_reverse[side] : p.q2_forward[side];
    return true;
  }
  if (p.items[k] != EndItem::TEE) return false;
  float vtotal = 0.0f;
  const int type = classify_tee_shape(PLAN_TEES[IBRANCH][k == 0 ? 0 : 1], vtotal);
  if (type == 0) return false;
  const float velocity = std::fabs(M / p.end_density / p.end_area);
  float f = 0.0f;
  TEE_LOSS(type, p.diameter, vtotal, velocity, f);
  q2 = f / (p.end_density * p.end_density);
  return true;
}

// A bend's friction at flow Q (m3/s) by the memo, or afresh.
void plan_bend_friction(const Conditions& c, float q, float& f, float& fkon, float& rexp) {
  FrictionMemo& m = FRICTION_MEMO[c.jpos];
  if (m.valid && m.q == q) {  // as the memo of ELEMENT_LOSS compares it
    f = m.f;
    fkon = m.fkon;
    rexp = m.rexp;
    return;
  }
  BEND_FRICT(c.diameter, q, c.roughness, c.viscosity, m.ratio, m.angle, f, fkon, rexp, m.bend_type);
  m.q = q;
  m.f = f;
  m.fkon = fkon;
  m.rexp = rexp;
  m.valid = true;
}

// A pipe's friction (its FPIP) at branch mass flow M with Fanning factor F,
// into its memo: PIPE_FRICT_BEND_AT's steps on the plan's copies of its
// parts. Its FKON is twice that and its REXP 1.
void plan_pipe_friction(PlanElement& e, float M, float F) {
  const PlanPipe& x = PLAN_PIPES[&e - PLAN_ELEMENTS];
  const PipeBends& P = x.parts;
  const float fp = P.a_pipe * F;
  float f90 = P.c90, f45 = P.c45;
  if (x.bend_friction) {
    f90 = f90 + P.a90 * F;
    f45 = f45 + P.a45 * F;
  }
  e.memo_f = x.n90 * f90 + x.n45 * f45 + fp;
  e.memo_m = M;
  e.memo = true;
}

// Element E of a plan other than a pipe at branch mass flow M, as
// ELEMENT_LOSS gives it: apart from the pipes' walk.
[[gnu::noinline]] void plan_other_element(const PlanElement& e, float M, bool INITIAL, float* qi, float* di,
                                          float& sh) {
  const float q = M / e.density;
  if (e.valve) {
    const float velocity = std::fabs(q / e.area);
    const float re = at_least(velocity * e.diameter / e.viscosity, 0.1f);
    sh = e.static_head;
    qi[2] = ISOLATING_VALVE_AT(PLAN_PARTS[&e - PLAN_ELEMENTS].valve, re) / e.rho2;
    return;
  }
  const Conditions& pc = PLAN_PARTS[&e - PLAN_ELEMENTS].c;
  if (e.kind == KIND_BEND) {
    float f = 0.0f, fkon = 0.0f, rexp = 0.0f;
    plan_bend_friction(pc, q, f, fkon, rexp);
    sh = ELEMENTS.EL_DATA.data()[(pc.jpos - 1) * 11];
    di[0] = fkon;  // a bend leaves the exponent at 0
    qi[2] = f / e.rho2;
    return;
  }
  Conditions c = pc;
  c.qflow = q;
  c.velocity = std::fabs(c.qflow / e.area);
  c.re = at_least(c.velocity * c.diameter / c.viscosity, 0.1f);
  element(c, INITIAL, qi, di, sh, nullptr);
}

// A pipe's friction afresh at branch mass flow M, where no pass prepared it.
[[gnu::noinline]] void plan_pipe_afresh(PlanElement& e, float M) {
  const float q = M / e.density;
  plan_pipe_friction(e, M, PIPE_FRICTION(e.diameter, q, e.roughness, e.viscosity).f);
}

// Element E of a plan at branch mass flow M, as ELEMENT_LOSS gives it.
[[gnu::always_inline]] inline void plan_element(PlanElement& e, float M, bool INITIAL, float* qi, float* di,
                                                float& sh) {
  if (e.kind != KIND_PIPE) {
    plan_other_element(e, M, INITIAL, qi, di, sh);
    return;
  }
  // Prepared in this pass, or afresh.
  if (!(e.memo && e.memo_m == M)) plan_pipe_afresh(e, M);
  const float f = e.memo_f;
  sh = e.static_head;
  di[0] = 2.0f * f;
  di[1] = 1.0f;
  qi[2] = f / e.rho2;
}

}  // namespace

void HOLD_BRANCH_LAWS(bool on) {
  ++LAW_FORGETS;
  HOLDING = on && KEEPING();
  ITEMS_USED = 0;
  for (HeldLaw& h : HELD_LAWS) h = HeldLaw{};
  FORGET_BRANCH_LAWS();
}

void FORGET_BRANCH_LAWS() {
  ++LAW_FORGETS;
  forget_plans();
  if (++HELD_LAW_ROUND == 0) {  // after 2^32 rounds every law must be seen as old
    for (HeldLaw& h : HELD_LAWS) h.round = 0;
    HELD_LAW_ROUND = 1;
  }
}

void FORGET_CHECK_VALVE_LAWS() {
  ++LAW_FORGETS;
  for (int b = 1; b <= MAX_BRANCHES; ++b) {
    HeldLaw& h = HELD_LAWS[b];
    if (h.round != HELD_LAW_ROUND) continue;
    for (int k = 1; k <= BRANCHES.NELEM(b) && h.round != 0; ++k) {
      const int kind = ELEMENTS.ITYPE_EL(BRANCHES.IELEM_POS(b) + k - 1);
      if (can_check(kind)) h.round = 0;
    }
  }
}

void PUMPS_ON_THEIR_CURVES_SLOPES(bool on) { PUMP_SLOPES = on; }

void FORGET_TEE_LAWS() {
  ++LAW_FORGETS;
  if (++TEE_LAW_ROUND == 0) {  // after 2^32 rounds every tee's law must be seen as old
    for (HeldLaw& h : HELD_LAWS)
      if (h.tee) h.round = 0;
    TEE_LAW_ROUND = 1;
  }
}

const ItemLaw* HELD_ITEM_LAWS(int IBRANCH, float QFLOW, bool INITIAL) {
  const HeldLaw* h = held_law(IBRANCH, QFLOW, INITIAL);
  return h != nullptr ? &ITEM_POOL[h->first_item] : nullptr;
}

int PUMP_CURVE_STATE(int IBRANCH, int IELEM, float MASSFLOW) {
  if (IELEM < 1 || IELEM > BRANCHES.NELEM(IBRANCH)) return PUMP_ON_CURVE;
  const int jpos = BRANCHES.IELEM_POS(IBRANCH) + IELEM - 1;
  if (ELEMENTS.ITYPE_EL(jpos) != KIND_CENTRIFUGAL_PUMP) return PUMP_ON_CURVE;
  return pump_point(jpos, MASSFLOW / ELEMENTS.ELEM_DENS(jpos)).state;
}

namespace {

// Whether a check valve of branch IBRANCH is shut against the branch flow
// MASSFLOW, as its law shuts it: a check valve, or a globe or angle valve
// with the check function, passed against its own direction once the
// iteration closes them.
bool shut_by_check_valve(int IBRANCH, float MASSFLOW) {
  if (FLOW_TOLERANCE.ITOL_SWITCH != 1) return false;
  for (int k = 1; k <= BRANCHES.NELEM(IBRANCH); ++k) {
    const int jpos = BRANCHES.IELEM_POS(IBRANCH) + k - 1;
    const int kind = ELEMENTS.ITYPE_EL(jpos);
    bool checks = can_check(kind);
    if (checks && kind != KIND_CHECK_VALVE) {
      int icheck = 0;
      CHECK_VALVE(ELEMENTS.IEL_DATA(1, jpos), icheck);
      checks = icheck == 1;
    }
    if (checks && flow_direction(jpos) * MASSFLOW < 0.0f) return true;
  }
  return false;
}

}  // namespace

bool BRANCH_SHUT_BY_CHECK_VALVE(int IBRANCH, float MASSFLOW) { return shut_by_check_valve(IBRANCH, MASSFLOW); }

namespace {

// A flow the analysis worked out, m3/h, in fixed decimals for the log: a
// valve passing next to nothing reads 0.0000, not 1.5323227E-05.
std::string logged_flow(float M3H) {
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.4f", static_cast<double>(M3H));
  return shown;
}

}  // namespace

float SHUT_VALVES_LEAK_DROP(int IBRANCH, float MASSFLOW, int& OPENS) {
  OPENS = 0;
  if (!shut_by_check_valve(IBRANCH, MASSFLOW)) return 0.0f;
  float drop = 0.0f;
  for (int k = 1; k <= BRANCHES.NELEM(IBRANCH); ++k) {
    const int jpos = BRANCHES.IELEM_POS(IBRANCH) + k - 1;
    const int kind = ELEMENTS.ITYPE_EL(jpos);
    int icheck = kind == KIND_CHECK_VALVE ? 1 : 0;
    if (can_check(kind) && kind != KIND_CHECK_VALVE) CHECK_VALVE(ELEMENTS.IEL_DATA(1, jpos), icheck);
    if (icheck != 1) continue;
    const int dir = flow_direction(jpos) > 0.0f ? 1 : -1;
    // Valves facing each other: no flow opens them both.
    if (OPENS != 0 && dir != OPENS) {
      OPENS = 0;
      return 0.0f;
    }
    OPENS = dir;
    if (static_cast<float>(dir) * MASSFLOW >= 0.0f) continue;
    float quad[3], deriv[2], static_head = 0.0f, factor = 0.0f;
    int ielem = k, istat = 0, itee = 0;
    ELEMENT_LOSS(IBRANCH, ielem, quad, deriv, MASSFLOW, static_head, false, factor, istat, itee);
    drop += std::fabs(factor * quad[2]) * MASSFLOW * MASSFLOW;
  }
  return drop;
}

void LOG_PUMPS_OFF_CURVE() {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    // The leak that a shut check valve of the branch lets back is no pump
    // running in reverse.
    const bool held = shut_by_check_valve(b, PFDA7.Q0(ii));
    for (int j = 1; j <= BRANCHES.NELEM(b); ++j) {
      int state = PUMP_CURVE_STATE(b, j, PFDA7.Q0(ii));
      if (state == PUMP_BEYOND_CURVE || state == PUMP_REVERSED_BEYOND_CURVE) {
        // A flow solved to the flow tolerance at the last point is at it.
        const int jpos = BRANCHES.IELEM_POS(b) + j - 1;
        const PumpPoint pp = pump_point(jpos, PFDA7.Q0(ii) / ELEMENTS.ELEM_DENS(jpos));
        if (std::fabs(pp.directed) - pp.last <= PERMISSABLE_ERROR.TOLE * pp.last)
          state = state == PUMP_BEYOND_CURVE ? PUMP_ON_CURVE : PUMP_REVERSED;
      }
      if (state == PUMP_REVERSED && !held) {
        LOG_LINE(LIST_LINE({"Pump in branch", b, "element", j, "runs in reverse"}));
      } else if (state == PUMP_REVERSED_BEYOND_CURVE && !held) {
        // How far: the reverse flow and the last point's flow at the pump's
        // speed, on a line of their own within the log viewer's width.
        const int jpos = BRANCHES.IELEM_POS(b) + j - 1;
        const float flow = PFDA7.Q0(ii) / ELEMENTS.ELEM_DENS(jpos);
        const PumpPoint pp = pump_point(jpos, flow);
        const float last = pp.last * static_cast<float>(pp.s);
        LOG_LINE(LIST_LINE({"Pump in branch", b, "element", j, "runs in reverse beyond its last curve point"}));
        LOG_LINE(LIST_LINE({" at", logged_flow(std::fabs(flow) * 3600.0f), "m3/h, its last point at",
                            logged_flow(last * 3600.0f), "m3/h"}));
      } else if (state == PUMP_BEYOND_CURVE) {
        LOG_LINE(LIST_LINE({"Pump in branch", b, "element", j, "runs beyond its last curve point"}));
      }
    }
  }
}

float SET_FLOW_ALLOWANCE() {
  return std::fmax(PERMISSABLE_ERROR.TOLE, SET_FLOW_STEPS * std::numeric_limits<float>::epsilon());
}

bool THROTTLE_OPEN_CONTROL_VALVES(int IBRANCH, float MASSFLOW) {
  const bool settled = FLOW_TOLERANCE.ITOL_SWITCH == 1 || DRAWING_TOOLS.IN_CALCULATE != 1;
  if (!settled || MASSFLOW == 0.0f) return false;
  bool throttled = false;
  for (int k = 1; k <= BRANCHES.NELEM(IBRANCH); ++k) {
    const int jpos = BRANCHES.IELEM_POS(IBRANCH) + k - 1;
    if (ELEMENTS.ITYPE_EL(jpos) != KIND_CONTROL_VALVE || (ELEMENTS.IEL_DATA(1, jpos) / 256) % 2 != 0) continue;
    // The law as control_valve takes it at this flow, m3/s and m3/h.
    const float density = ELEMENTS.ELEM_DENS(jpos);
    const float q = MASSFLOW / density;
    const float div_val = std::fmax(ELEMENTS.EL_DATA(3, jpos), 1e-6f);
    const float held = ELEMENTS.SPARE_DATA(1, jpos) * div_val / std::fmax(std::fabs(q), 1e-8f) / 3600.0f;
    const float throttle = 100.0f / (4.0f * div_val / 3600.0f) / density * q * density;
    const bool open = (held + throttle) * q < 0.0f;
    if (!open || !(std::fabs(q) * 3600.0f > div_val * (1.0f + SET_FLOW_ALLOWANCE()))) continue;
    // Held so that the loss at this flow is a sixteenth of the throttle's.
    const float again = -throttle * (1.0f - 1.0f / 16.0f);
    ELEMENTS.SPARE_DATA(1, jpos) = again * std::fmax(std::fabs(q), 1e-8f) * 3600.0f / div_val;
    throttled = true;
  }
  return throttled;
}

void LOG_CONTROL_VALVES_OFF_SETTING() {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    for (int j = 1; j <= BRANCHES.NELEM(b); ++j) {
      const int jpos = BRANCHES.IELEM_POS(b) + j - 1;
      const int kind = ELEMENTS.ITYPE_EL(jpos);
      const bool valve = kind == KIND_CONTROL_VALVE && (ELEMENTS.IEL_DATA(1, jpos) / 256) % 2 == 0;
      if (!valve && kind != KIND_PD_PUMP) continue;
      // The set flow as its law takes it, and the flow it passes, m3/h.
      const float set = std::fmax(ELEMENTS.EL_DATA(3, jpos), 1e-6f);
      const float passed = std::fabs(PFDA7.Q0(ii) / ELEMENTS.ELEM_DENS(jpos)) * 3600.0f;
      if (std::fabs(passed - set) <= SET_FLOW_ALLOWANCE() * set) continue;
      LOG_LINE(LIST_LINE({valve ? "Control valve in branch" : "Positive displacement pump in branch", b, "element", j,
                          "passes", logged_flow(passed), "m3/h, set to", set, "m3/h"}));
    }
  }
}

void ELEMENT_LOSS(int IBRANCH, int& IELEM, float* QUAD_INDIVIDUAL, float* DERIV_INDIVIDUAL, float MASSFLOW,
                  float& STATIC_HEAD, bool INITIAL, float& FACTOR, int& ISTAT, int& ITEE_TYPE) {
  Conditions c = conditions_of(IBRANCH, IELEM);
  FACTOR = bar_per_metre(c.density);
  QUAD_INDIVIDUAL[0] = QUAD_INDIVIDUAL[1] = QUAD_INDIVIDUAL[2] = 0.0f;
  DERIV_INDIVIDUAL[0] = DERIV_INDIVIDUAL[1] = 0.0f;
  STATIC_HEAD = 0.0f;
  ISTAT = 0;
  ITEE_TYPE = 0;
  if (IELEM == -5) return;
  if (IELEM >= 0) {
    // Position 0 or beyond the branch is no element of it.
    if (IELEM < 1 || IELEM > BRANCHES.NELEM(IBRANCH)) return;
    c.jpos = BRANCHES.IELEM_POS(IBRANCH) + IELEM - 1;
    const Prepared* p = prepared(c.jpos, MASSFLOW);
    if (p != nullptr) {
      c = p->c;
    } else {
      flow_of(IBRANCH, MASSFLOW, c);
      fluid_of(IBRANCH, c);
    }
    element(c, INITIAL, QUAD_INDIVIDUAL, DERIV_INDIVIDUAL, STATIC_HEAD, p);
    return;
  }
  ISTAT = 1;
  float vtotal = 0.0f;
  if ((IELEM == KIND_TEE_START && BRANCHES.ISTART_END_COUNT(1, IBRANCH) == 2) ||
      (IELEM == KIND_TEE_END && BRANCHES.ISTART_END_COUNT(2, IBRANCH) == 2)) {
    ISTAT = 0;
    ITEE_TYPE = classify_tee(IBRANCH, IELEM, vtotal);
    if (ITEE_TYPE == 0) IELEM = -5;
  } else if (IELEM == -1 || IELEM == -2) {
    int code = IELEM == -1 ? BRANCHES.IENLARGE(IBRANCH) % 1000 : (BRANCHES.IENLARGE(IBRANCH) / 1000) % 1000;
    if (code <= 0) return;
    flow_of(IBRANCH, MASSFLOW, c);
    float neighbour = BRANCHES.START_END_DIA(IELEM == -1 ? 1 : 2, IBRANCH) / 1000.0f;
    // A neighbour without a diameter gives no fitting rather than an
    // infinite factor.
    if (neighbour < 0.001f || c.diameter < 0.001f) return;
    ISTAT = 0;
    float upstream = IELEM == -1 ? neighbour : c.diameter;
    float downstream = IELEM == -1 ? c.diameter : neighbour;
    // The fluid always enters from the side it comes from.
    if (c.qflow < 0.0f) std::swap(upstream, downstream);
    float f = ENLARG_FRICT(static_cast<float>(code) / 5.0f, upstream, downstream);
    QUAD_INDIVIDUAL[2] = f / (c.density * c.density);
    return;
  }
  if (ITEE_TYPE != 0) {
    flow_of(IBRANCH, MASSFLOW, c);
    float f = 0.0f;
    TEE_LOSS(ITEE_TYPE, c.diameter, vtotal, c.velocity, f);
    QUAD_INDIVIDUAL[2] = f / (c.density * c.density);
  }
}

namespace {

void hold_law(int IBRANCH, const float* QUAD, const float* DERIV, float QFLOW, bool INITIAL, int ISTAT, bool tee) {
  HeldLaw& h = HELD_LAWS[IBRANCH];
  h.round = HELD_LAW_ROUND;
  h.qbits = std::bit_cast<unsigned>(QFLOW);
  h.tee = tee;
  h.tee_round = TEE_LAW_ROUND;
  h.initial = INITIAL;
  h.first_pass = ERROR_LOG.FIRST_PASS;
  h.istat = ISTAT;
  for (int k = 0; k < 3; ++k) h.quad[k] = QUAD[k];
  h.deriv[0] = DERIV[0];
  h.deriv[1] = DERIV[1];
}

// A branch law summed item by item, each item's terms times its own factor,
// in walk order: the plan and the walk of the tables add alike.
struct LawSums {
  float q0 = 0.0f, q1 = 0.0f, q2 = 0.0f, d0 = 0.0f, d1 = 0.0f;
  void add(const float* qi, const float* di, float sh, float f) {
    q0 += (qi[0] + sh) * f;
    q1 += qi[1] * f;
    q2 += qi[2] * f;
    d0 += di[0] * f;
    d1 += di[1] * f;
  }
  void put(float* QUAD, float* DERIV) const {
    QUAD[0] = q0;
    QUAD[1] = q1;
    QUAD[2] = q2;
    DERIV[0] = d0;
    DERIV[1] = d1;
  }
};

// BUILD_BRANCH_LOSSES by the plan of the branch: the same items in the same
// order, summed the same way.
[[gnu::always_inline]] inline bool build_by_plan(int IBRANCH, const BranchPlan& plan, float* QUAD, float* DERIV,
                                                 float QFLOW, bool INITIAL, int& ISTAT) {
  const int n = plan.n;
  HeldLaw& h = HELD_LAWS[IBRANCH];
  ItemLaw* items = HOLDING && plan.stateless ? items_to_hold(h, n + 4) : nullptr;
  LawSums sums;
  const float fe = plan.end_factor;
  // End item K (0..3) into slot AT of the held items.
  auto end_item = [&](int k, int at) {
    float q2 = 0.0f;
    const bool loss = plan_end_item(IBRANCH, plan, k, QFLOW, q2);
    if (!plan.finite_ends) {
      const float qi[3] = {0.0f, 0.0f, q2}, di[2] = {0.0f, 0.0f};
      sums.add(qi, di, 0.0f, fe);
    } else if (loss) {
      sums.q2 += q2 * fe;
    }
    if (items != nullptr) items[at] = {{0.0f, 0.0f, q2}, {0.0f, 0.0f}, 0.0f, fe};
  };
  if (!plan.plain_ends) {
    end_item(0, 0);
    end_item(1, 1);
  }
  PlanElement* e = &PLAN_ELEMENTS[plan.first];
  for (int i = 1; i <= n; ++i, ++e) {
    float qi[3] = {0.0f, 0.0f, 0.0f}, di[2] = {0.0f, 0.0f}, sh = 0.0f;
    const float f = i > 1 ? e->factor : fe;
    plan_element(*e, QFLOW, INITIAL, qi, di, sh);
    sums.add(qi, di, sh, f);
    if (items != nullptr) items[i + 1] = {{qi[0], qi[1], qi[2]}, {di[0], di[1]}, sh, f};
  }
  if (!plan.plain_ends) {
    end_item(2, n + 2);
    end_item(3, n + 3);
  } else if (items != nullptr && (h.ends_round != PLAN_ROUND || h.ends_item != h.first_item)) {
    for (int at : {0, 1, n + 2, n + 3}) items[at] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, fe};
    h.ends_round = PLAN_ROUND;
    h.ends_item = h.first_item;
  }
  ERROR_LOG.IELM = n + 2;
  ISTAT = plan.istat;
  sums.put(QUAD, DERIV);
  if (items == nullptr) return false;
  hold_law(IBRANCH, QUAD, DERIV, QFLOW, INITIAL, ISTAT, plan.tee);
  return true;
}

}  // namespace

void PREPARE_BRANCH_LOSSES(const std::vector<int>* ONLY) {
  // Only the first n entries are filled and read: not cleared at every pass.
  // not reset: scratch, the first n entries filled at every call before they are read
  static float re[MAX_ELEMENTS], d[MAX_ELEMENTS], e[MAX_ELEMENTS], factor[MAX_ELEMENTS];
  static int at[MAX_ELEMENTS];
  // The pipes of the plans, whose factors go to their plans alone: worked
  // out without holding them for MOODY.
  // not reset: scratch, the first np entries filled at every call before they are read
  static float pre[MAX_ELEMENTS], pd[MAX_ELEMENTS], pe_[MAX_ELEMENTS], pfactor[MAX_ELEMENTS];
  static float pm[MAX_ELEMENTS];  // the branch mass flows
  static PlanElement* pat[MAX_ELEMENTS];
  int n = 0, np = 0;
  const int count = ONLY != nullptr ? static_cast<int>(ONLY->size()) : PFDA4.NBRANCH_REQUIRED;
  for (int k = 1; k <= count; ++k) {
    const int ii = ONLY != nullptr ? (*ONLY)[k - 1] : k;
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const float M = PFDA7.Q0(ii);
    if (held_law(b, M, false) != nullptr) continue;
    if (const BranchPlan* plan = PLANNING && b >= 1 && b <= MAX_BRANCHES ? standing_plan(b) : nullptr) {
      PlanElement* pe = &PLAN_ELEMENTS[plan->first];
      for (int i = 1; i <= plan->n; ++i, ++pe) {
        if (pe->kind != KIND_PIPE && pe->kind != KIND_BEND) continue;
        if (pe->kind == KIND_PIPE && pe->memo && pe->memo_m == M) continue;
        const float q = M / pe->density;
        if (pe->kind == KIND_BEND && FRICTION_MEMO[pe - PLAN_ELEMENTS].valid &&
            FRICTION_MEMO[pe - PLAN_ELEMENTS].q == q)
          continue;
        const float r = reynolds_through(pe->diameter, q, pe->re_area, pe->viscosity);
        if (pe->kind == KIND_PIPE) {
          // Into the plan's memo once the factors are solved.
          pre[np] = r;
          pm[np] = M;
          pat[np] = pe;
          pd[np] = pe->diameter;
          pe_[np] = pe->roughness;
          ++np;
          continue;
        }
        // A bend asks MOODY.
        if (n >= MAX_ELEMENTS) continue;
        re[n] = r;
        at[n] = -static_cast<int>(pe - PLAN_ELEMENTS);
        d[n] = pe->diameter;
        e[n] = pe->roughness;
        ++n;
      }
      continue;
    }
    for (int i = 1; i <= BRANCHES.NELEM(b) && n < MAX_ELEMENTS; ++i) {
      const int kind = ELEMENTS.ITYPE_EL(BRANCHES.IELEM_POS(b) + i - 1);
      if (kind != KIND_PIPE && kind != KIND_BEND) continue;
      Conditions c = conditions_of(b, i);
      c.jpos = BRANCHES.IELEM_POS(b) + i - 1;
      flow_of(b, PFDA7.Q0(ii), c);
      fluid_of(b, c);
      const FrictionMemo inputs = friction_inputs(kind, c);
      const bool stands = same_friction_inputs(FRICTION_MEMO[c.jpos], inputs);
      if (PASS_OPEN) PREPARED[c.jpos] = {PASS_ROUND, std::bit_cast<unsigned>(PFDA7.Q0(ii)), stands, c, inputs};
      if (stands) continue;
      re[n] = PIPE_REYNOLDS(c.diameter, c.qflow, c.viscosity);
      at[n] = c.jpos;
      d[n] = c.diameter;
      e[n] = c.roughness;
      ++n;
    }
  }
  if (np > 0) {
    SOLVE_FRICTION_FACTORS(np, pre, pd, pe_, PIPE_ACCURACY, pfactor);
    for (int k = 0; k < np; ++k) plan_pipe_friction(*pat[k], pm[k], pfactor[k]);
  }
  if (!PASS_OPEN) {
    PREPARE_FRICTION_FACTORS(n, re, d, e, PIPE_ACCURACY);
    return;
  }
  PREPARE_FRICTION_FACTORS(n, re, d, e, PIPE_ACCURACY, factor);
  for (int k = 0; k < n; ++k) {
    if (at[k] >= 0) PREPARED[at[k]].factor = factor[k];
  }
}

namespace {

bool build_by_tables(int IBRANCH, int n, float* QUAD, float* DERIV, float QFLOW, bool INITIAL, int& ISTAT);

// BUILD_BRANCH_LOSSES, inline in the walk of all branches.
[[gnu::always_inline]] inline bool build_branch_losses(int IBRANCH, float* QUAD, float* DERIV, float QFLOW,
                                                       bool INITIAL, int& ISTAT) {
  int n = BRANCHES.NELEM(IBRANCH);
  if (n == 0) {
    QUAD[0] = QUAD[1] = QUAD[2] = 0.0f;
    DERIV[0] = DERIV[1] = 0.0f;
    return true;
  }
  // Every other way puts the whole law.
  ERROR_LOG.IBRN = IBRANCH;
  // NELEM checked the branch number.
  if (const HeldLaw& h = HELD_LAWS[IBRANCH]; holds(h, n, QFLOW, INITIAL)) {
    ERROR_LOG.IELM = n + 2;
    for (int k = 0; k < 3; ++k) QUAD[k] = h.quad[k];
    DERIV[0] = h.deriv[0];
    DERIV[1] = h.deriv[1];
    ISTAT = h.istat;
    return true;
  }
  if (const BranchPlan* plan = PLANNING ? standing_plan(IBRANCH) : nullptr)
    return build_by_plan(IBRANCH, *plan, QUAD, DERIV, QFLOW, INITIAL, ISTAT);
  return build_by_tables(IBRANCH, n, QUAD, DERIV, QFLOW, INITIAL, ISTAT);
}

// BUILD_BRANCH_LOSSES by the tables, item by item, for a branch of N
// elements whose law is not held.
bool build_by_tables(int IBRANCH, int n, float* QUAD, float* DERIV, float QFLOW, bool INITIAL, int& ISTAT) {
  ItemLaw* items = items_to_hold(IBRANCH, HOLDING && keeps_no_state(IBRANCH));
  // The items at the ends weigh by the first element's density.
  const float end_factor = bar_per_metre(ELEMENTS.ELEM_DENS(BRANCHES.IELEM_POS(IBRANCH)));
  // The sums stay in registers until the end.
  LawSums sums;
  // Start tee, start fitting, the elements, end fitting, end tee.
  for (int i = -1; i <= n + 2; ++i) {
    ERROR_LOG.IELM = i;
    int code = i;
    if (i == -1) {
      code = -3;
    } else if (i == n + 2) {
      code = -4;
    } else if (i == 0) {
      int count = BRANCHES.ISTART_END_COUNT(1, IBRANCH);
      code = count == 1 || count == 2 ? -1 : -5;
    } else if (i == n + 1) {
      int count = BRANCHES.ISTART_END_COUNT(2, IBRANCH);
      code = count == 1 || count == 2 ? -2 : -5;
    }
    float qi[3] = {0.0f, 0.0f, 0.0f}, di[2] = {0.0f, 0.0f}, sh = 0.0f, f = end_factor;
    int itee = 0;
    if (i >= 1 && i <= n) {
      // A pipe or bend prepared in this pass takes the steps ELEMENT_LOSS
      // would take with what was prepared, without its look-ups.
      if (const Prepared* p = prepared(BRANCHES.IELEM_POS(IBRANCH) + i - 1, QFLOW)) {
        // The first element's factor is the ends' one.
        if (i > 1) f = bar_per_metre(p->c.density);
        ISTAT = 0;
        element(p->c, INITIAL, qi, di, sh, p);
      } else {
        ELEMENT_LOSS(IBRANCH, code, qi, di, QFLOW, sh, INITIAL, f, ISTAT, itee);
      }
    } else if (!plain_end(IBRANCH, code, ISTAT)) {
      ELEMENT_LOSS(IBRANCH, code, qi, di, QFLOW, sh, INITIAL, f, ISTAT, itee);
    }
    sums.add(qi, di, sh, f);
    if (items != nullptr) items[i + 1] = {{qi[0], qi[1], qi[2]}, {di[0], di[1]}, sh, f};
  }
  sums.put(QUAD, DERIV);
  if (items == nullptr) return false;
  hold_law(IBRANCH, QUAD, DERIV, QFLOW, INITIAL, ISTAT,
           BRANCHES.ISTART_END_COUNT(1, IBRANCH) == 2 || BRANCHES.ISTART_END_COUNT(2, IBRANCH) == 2);
  return true;
}

}  // namespace

bool BUILD_BRANCH_LOSSES(int IBRANCH, float* QUAD, float* DERIV, float QFLOW, bool INITIAL, int& ISTAT) {
  return build_branch_losses(IBRANCH, QUAD, DERIV, QFLOW, INITIAL, ISTAT);
}

float BRANCH_DROP_AT(int IBRANCH, float MASSFLOW) {
  // What the laws write as they are worked out, put back after.
  const ERROR_LOG_BLOCK log = ERROR_LOG;
  const decltype(PUMP_DATA.COEFF) coeff = PUMP_DATA.COEFF;
  const int n = std::min(BRANCHES.NELEM(IBRANCH), MAX_ELEMENTS), first = BRANCHES.IELEM_POS(IBRANCH);
  float spare[MAX_ELEMENTS], el1[MAX_ELEMENTS];
  for (int k = 0; k < n; ++k) {
    spare[k] = ELEMENTS.SPARE_DATA(1, first + k);
    el1[k] = ELEMENTS.EL_DATA(1, first + k);
  }
  ERROR_LOG.FIRST_PASS = false;  // its zero factors were logged by the linearisation
  float quad[3], deriv[2];
  int istat = 0;
  build_branch_losses(IBRANCH, quad, deriv, MASSFLOW, false, istat);
  for (int k = 0; k < n; ++k) {
    ELEMENTS.SPARE_DATA(1, first + k) = spare[k];
    ELEMENTS.EL_DATA(1, first + k) = el1[k];
  }
  PUMP_DATA.COEFF = coeff;
  ERROR_LOG = log;
  return quad[0] + quad[1] * MASSFLOW + quad[2] * std::fabs(MASSFLOW) * MASSFLOW;
}

namespace {

// What the last linearisation ran at, and the list positions whose laws it
// could not hold (pumps and control valves, or no room): when nothing has
// changed since, every other law is found held as it was left, and only
// those are worked out again, in list order.
struct LastLinearisation {
  bool valid = false;
  unsigned forgets = 0;
  bool initial = false, first_pass = false;
  int count = 0;
  int branches[MAX_REQUIRED];
  float flows[MAX_REQUIRED];  // compared bit for bit
  std::vector<int> unheld;
  int ibrn = 0, ielm = 0;  // where the error log stood after it
};
LastLinearisation LAST_LINEARISATION;

// The list positions 1..N of the list and the flows, checked once as a range.
int analysed_count() {
  const int n = PFDA4.NBRANCH_REQUIRED;
  array_check(PFDA7.Q0.name(), n, 0, MAX_REQUIRED + 1);
  return n;
}

bool nothing_changed_since(const LastLinearisation& last, bool INITIAL) {
  if (!HOLDING || !last.valid || last.forgets != LAW_FORGETS || last.initial != INITIAL ||
      last.first_pass != ERROR_LOG.FIRST_PASS)
    return false;
  const int n = analysed_count();
  return last.count == n && std::memcmp(last.branches, PFDA4.IREQUIRED_BRANCH.data(), n * sizeof(int)) == 0 &&
         std::memcmp(last.flows, PFDA7.Q0.data(), n * sizeof(float)) == 0;
}

void open_pass() {
  if (++PASS_ROUND == 0) {  // after 2^32 rounds every entry must be seen as old
    for (Prepared& p : PREPARED) p.round = 0;
    PASS_ROUND = 1;
  }
  PASS_OPEN = true;
}

}  // namespace

void FORGET_LOSS_MEMOS() {
  forget_plans();
  for (FrictionMemo& m : FRICTION_MEMO) m = FrictionMemo{};
  for (PipeParts& k : PIPE_PARTS) k = PipeParts{};
  for (Prepared& p : PREPARED) p.round = 0;
  LAST_LINEARISATION.valid = false;
  LAST_LINEARISATION.unheld.clear();
  FORGET_HELD_FRICTION_FACTORS();
}

void LINEARISE_BRANCH_LAWS(bool INITIAL) {
  LastLinearisation& last = LAST_LINEARISATION;
  if (!KEEPING()) {
    // Every law worked out afresh, pipe by pipe.
    last.valid = false;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      float deriv[2];
      int istat = 0;
      BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), PFDA4.RINP.column(ii), deriv, PFDA7.Q0(ii), INITIAL, istat);
    }
    return;
  }
  const bool again = nothing_changed_since(last, INITIAL);
  open_pass();
  // Plans outlive a pass only while laws are held: then whoever changes a
  // table they read forgets them.
  if (!HOLDING || DRAWING_TOOLS.IBEND_TYPE != PLAN_BEND_TYPE) {
    forget_plans();
    PLAN_BEND_TYPE = DRAWING_TOOLS.IBEND_TYPE;
  }
  PLANNING = !ERROR_LOG.FIRST_PASS;
  PREPARE_BRANCH_LOSSES(again ? &last.unheld : nullptr);
  // The law of list position II into RINP; true when it is held.
  auto linearise = [INITIAL](int ii) {
    float deriv[2];
    int istat = 0;
    return BUILD_BRANCH_LOSSES(PFDA4.IREQUIRED_BRANCH(ii), PFDA4.RINP.column(ii), deriv, PFDA7.Q0(ii), INITIAL,
                               istat);
  };
  if (again) {
    for (int ii : last.unheld) linearise(ii);
    ERROR_LOG.IBRN = last.ibrn;
    ERROR_LOG.IELM = last.ielm;
    PASS_OPEN = false;
    PLANNING = false;
    return;
  }
  last.unheld.clear();
  {
    // The list, the flows and the laws checked once as ranges.
    const int count = analysed_count();
    const int* branches = PFDA4.IREQUIRED_BRANCH.data();
    const float* flows = PFDA7.Q0.data();
    float* laws = PFDA4.RINP.data();
    for (int ii = 1; ii <= count; ++ii) {
      float deriv[2];
      int istat = 0;
      if (!build_branch_losses(branches[ii - 1], laws + 3 * (ii - 1), deriv, flows[ii - 1], INITIAL, istat))
        last.unheld.push_back(ii);
    }
  }
  PASS_OPEN = false;
  PLANNING = false;
  last.valid = HOLDING;
  if (!HOLDING) return;
  last.forgets = LAW_FORGETS;
  last.initial = INITIAL;
  last.first_pass = ERROR_LOG.FIRST_PASS;
  last.count = analysed_count();
  std::memcpy(last.branches, PFDA4.IREQUIRED_BRANCH.data(), last.count * sizeof(int));
  std::memcpy(last.flows, PFDA7.Q0.data(), last.count * sizeof(float));
  last.ibrn = ERROR_LOG.IBRN;
  last.ielm = ERROR_LOG.IELM;
}
