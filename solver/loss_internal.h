// Inside the solver: what the loss library's files share with one another.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/numbers.h"
#include "solver/solver.h"

// Standard gravity, m/s2, of every loss law, and twice it (the velocity
// head's 2g).
constexpr float GRAVITY = 9.80665f;
constexpr float TWO_G = 2.0f * GRAVITY;
// The loss factor of a shut valve and a check valve's full reverse block, and
// the cap of every user factor; the listing's K of a standing flow (the
// report's and the pump list's is STANDING_FLOW_K, 1e9: they print it in
// fields it overflows either way, the listing keeps the closed valve's).
constexpr float CLOSED_FACTOR = 1.0e10f;

// One line (2I4,1X,A) on the analysis log for a zero or negative user loss
// factor: the branch and walk position being linearised, then MESSAGE.
// Written only while the log is open.
void log_zero_factor(std::string_view message);

// The tee at the start (ICODE -3) or end (-4) of branch IBRANCH, where three
// branches meet: the tee type 1..6 charged to this branch, or 0 when the tee's
// loss is not this branch's, with VTOTAL the velocity (m/s) of the branch that
// carries the largest flow. Reads the flows Q0 the iteration left.
int classify_tee(int IBRANCH, int ICODE, float& VTOTAL);
// What the classification reads of a tee apart from the flows: the list
// positions of its three branches (0: not analysed), whether each is listed
// reversed, their densities and flow areas, and the side leg (-1: none).
// Kept while the tables stay as they are, it is classified at new flows by
// classify_tee_shape as classify_tee would.
struct TeeShape {
  int position[3] = {0, 0, 0};
  bool reversed[3] = {false, false, false};
  float density[3] = {0, 0, 0}, area[3] = {0, 0, 0};
  int side = -1;
};
TeeShape tee_shape(int IBRANCH, int ICODE);
int classify_tee_shape(const TeeShape& t, float& VTOTAL);

// std::fmax(x, LO) for a number LO (x NaN gives LO), without the library call.
inline float at_least(float x, float lo) { return x > lo ? x : lo; }

// The area PIPE_REYNOLDS divides the flow by for a bore D (m): r^2 pi, r
// the radius of at least 0.1 mm.
inline float reynolds_area(float D) {
  const float r = at_least(D / 2.0f, 0.0001f);
  return r * r * PI;
}
// PIPE_REYNOLDS with the bore's reynolds_area AREA in hand.
inline float reynolds_through(float D, float Q, float AREA, float VIS) {
  return at_least(D * std::fabs(Q / AREA) / VIS, 0.1f);
}
// The Reynolds number PIPE_FRICT works with for a bore D (m), flow Q (m3/s)
// and kinematic viscosity VIS (m2/s).
inline float PIPE_REYNOLDS(float D, float Q, float VIS) { return reynolds_through(D, Q, reynolds_area(D), VIS); }
// The relative accuracy PIPE_FRICT asks of the friction factor.
constexpr float PIPE_ACCURACY = 1e-6f;
// Works out ahead, all at once, the turbulent friction factors MOODY will be
// asked for at these N Reynolds numbers, bores and roughnesses and accuracy
// ACCY; MOODY takes them as they are until the next call. Only a matter of
// speed: a factor not prepared is worked out when asked for. F, when given,
// gets the N factors MOODY gives (laminar and transition included).
void PREPARE_FRICTION_FACTORS(int N, const float* RE, const float* D, const float* K, float ACCY,
                              float* F = nullptr);

// The factors MOODY gives at these N Reynolds numbers, bores and
// roughnesses into F, worked out afresh: nothing is held for MOODY (for
// pipes whose factor goes nowhere else).
void SOLVE_FRICTION_FACTORS(int N, const float* RE, const float* D, const float* K, float ACCY, float* F);

// A straight pipe's friction apart from its length: the Fanning factor F and
// the fifth power of the bore (at least 0.2 mm). A pipe and the bends it
// carries share one, as the factor is the same for all of them.
struct PipeFriction {
  static constexpr float FANNING_LENGTH_TERM = 3.2422779f;  // 32 / pi^2
  float f, fifth;
  // The flow coefficient of length RL, as PIPE_FRICT gives it.
  float loss(float RL) const { return RL * FANNING_LENGTH_TERM / (fifth * GRAVITY) * f; }
};
PipeFriction PIPE_FRICTION(float D, float Q, float E, float VIS);
// The same at a Reynolds number RE that PIPE_REYNOLDS gave for D, Q and VIS.
PipeFriction PIPE_FRICTION_AT(float RE, float D, float E);

// What PIPE_FRICT_BEND works out that does not change with the flow, for a
// pipe of length RL, bore D and roughness E carrying bends of radius ratio
// RDIN: the pipe's length term (its loss is A_PIPE x F), and for a 90- and a
// 45-degree bend its coefficient without friction and the length term of its
// centre line.
struct PipeBends {
  float a_pipe, c90, a90, c45, a45;
};
PipeBends PIPE_BENDS(float RL, float D, float E, float RDIN);
// PIPE_FRICT_BEND from those parts and the pipe's Fanning factor F.
void PIPE_FRICT_BEND_AT(const PipeBends& P, float F, int N90, int N45, float& FPIP, float& FKON, float& REXP,
                        int IBEND_TYPE);

// R^4 by squaring, as a power with a whole exponent is worked out, so the
// last bit agrees with the written laws.
template <class T>
inline T pow4(T r) {
  const T r2 = r * r;
  return r2 * r2;
}

// The option word of an element, decoded once into its flags.
struct ValveOptions {
  int IBUILT, IKV, IKQ, IGUIDE, IPLUG, ITILT, IDUAL, ISWING, IFLOW_CONTROL, ICHECK, IHEX_TYPE;
};

inline ValveOptions decode_valve_options(int IENCODED) {
  ValveOptions o{};
  DECODE_VALVE(IENCODED, o.IBUILT, o.IKV, o.IKQ, o.IGUIDE, o.IPLUG, o.ITILT, o.IDUAL, o.ISWING, o.IFLOW_CONTROL,
               o.ICHECK, o.IHEX_TYPE);
  return o;
}

// What BALL_FRICT, GATE_FRICT or BUTTER_FRICT (by KIND) works out apart
// from the flow for a valve of factor AKFACTOR, opening STATE, bore D (m)
// and option word IENCODED: its opened K, the log of its transition Reynolds
// number and the divisor of its flow coefficient; not known where the
// factor is a length of pipe (or KIND is none of them). Made once the first
// pass has logged any zero factor.
struct IsolatingValveParts {
  bool known;
  float k, t, denominator;
};
IsolatingValveParts ISOLATING_VALVE_PARTS(int KIND, float AKFACTOR, float STATE, float D, int IENCODED);
// The valve's flow coefficient at Reynolds number RE, as its law gives it.
float ISOLATING_VALVE_AT(const IsolatingValveParts& P, float RE);

// Branch laws held through one flow iteration run. While holding,
// BUILD_BRANCH_LOSSES keeps the law of every branch whose items keep no state
// of their own (no pumps, no control valves) with the laws of its items, and
// gives it back when asked again at the same flow bits with the same flags,
// until FORGET_BRANCH_LAWS. Whoever changes what a law reads forgets them: any
// branch flow Q0 (a tee reads its neighbours' flows), a valve opening, a fluid
// property, ITOL_SWITCH or REV_RATIO. Not holding (the default) keeps nothing.
// A writer that forgets fails a row: Controllers.StepForgetsTheBranchLawsHeld
// for the openings, ThermalAnalysis.HeldLawsFollowTheFluidPropertiesTheTemperaturesGive
// for the properties.
void HOLD_BRANCH_LAWS(bool on);
void FORGET_BRANCH_LAWS();
// Only the held laws that read ITOL_SWITCH and REV_RATIO forgotten: those of
// branches with a globe, angle or check valve.
void FORGET_CHECK_VALVE_LAWS();
// Whether a centrifugal pump inside its curve is linearised on the curve's
// slope at its flow, the head it gives there unchanged, instead of as a
// fixed head: then it passes its curve's last point on the slope it has
// beyond it, with no jump in its law to flip across. Off at every start.
void PUMPS_ON_THEIR_CURVES_SLOPES(bool on);
// Only the held laws that read other branches' flows forgotten: those of
// branches with a tee at an end. Every other law reads its own flow alone.
void FORGET_TEE_LAWS();
// The pipe and bend friction kept by slot, the pass's preparations, the last
// linearisation and the held friction factors forgotten.
void FORGET_LOSS_MEMOS();
// The controllers' measurements of the analysis before forgotten: a
// controller acts only on what this analysis measured.
void FORGET_CONTROLLER_MEASUREMENTS();
// A log line for every pressure integrator that ended holding its valves at
// an output limit while it measured outside its band, and for every
// proportional controller that ended so; for every controller that ended
// short of its law, its opening and what it measured (a proportional
// controller's, what its law asks there).
void LOG_SATURATED_CONTROLLERS();
// Whether controller c ended the last analysis at its law: disabled or
// without a measurement; a proportional controller with every valve within
// its hysteresis of what its law asks at what it measured (outside its
// band, at the output limit its law asks), not moved since; an integrator
// measuring inside its band or pushing every valve against an output limit.
bool CONTROLLER_AT_ITS_LAW(int c);
// Whether a check valve of branch IBRANCH is shut against the flow MASSFLOW,
// as the iteration's reverse ramp shuts it.
bool BRANCH_SHUT_BY_CHECK_VALVE(int IBRANCH, float MASSFLOW);
// The drop (bar) of branch IBRANCH's law at MASSFLOW, as the iteration's
// linearisation gives it there, leaving what the laws keep as it was: the
// adapted heads, the pump coefficients and the error log (no log lines).
// The branch's flow in Q0 is the caller's (a tee reads it).
float BRANCH_DROP_AT(int IBRANCH, float MASSFLOW);
// For a branch so shut: the drop (bar, a magnitude) its shut valves' leak
// laws take at MASSFLOW, and OPENS the direction in the branch (+1 or -1)
// that opens them; OPENS = 0 when none shuts it or valves face each other.
float SHUT_VALVES_LEAK_DROP(int IBRANCH, float MASSFLOW, int& OPENS);
// How far (a fraction of it) a flow may be off the set flow of a control
// valve or a positive displacement pump and still be at it: the flow
// tolerance, or a few float steps where that is finer.
float SET_FLOW_ALLOWANCE();
// Whether a control valve of branch IBRANCH in flow control stands fully
// open while it passes MASSFLOW beyond its set flow by more than the
// allowance: it then takes up its law again, holding no more head than
// leaves its loss just above nothing at that flow, and true.
bool THROTTLE_OPEN_CONTROL_VALVES(int IBRANCH, float MASSFLOW);
// How many proportional controllers have moved their valves since they last
// measured: each holds the iteration back.
int PROPORTIONAL_CONTROLLERS_SETTLING();
// The flow iteration has converged. A controller whose valves the
// analysis's start step moved into its working range, and that has not
// acted since, takes them back to their stored openings first; else every
// enabled proportional controller judges its valves at what it measured
// last, and one that does not rest at its law (within its hysteresis of
// its law's opening) moves them towards it; every integrator held back
// until now steps from its next step on. Returns how many moved, and how
// many of the integrators released measure outside their bands: the run
// goes on for them.
int START_MOVES_OUTSIDE_DEAD_BANDS();
// On while the flow iteration runs: there a controller does not act on the
// measurements of flows still settling, but judges its valves where the
// flows converge, and before that only a valve far from its law.
void CONTROLLERS_IN_ITERATION(bool ON);
void FORGET_HELD_FRICTION_FACTORS();
// One item of a held branch law, as ELEMENT_LOSS gave it.
struct ItemLaw {
  float quad[3], deriv[2], static_head, factor;
};
// The item laws of branch IBRANCH in walk order (start tee, start fitting,
// elements, end fitting, end tee) from a law held at flow QFLOW with INITIAL;
// null when none is held.
const ItemLaw* HELD_ITEM_LAWS(int IBRANCH, float QFLOW, bool INITIAL);

// log10f of eight floats, each the library's to the last bit: with the
// processor's vector units when a start-up check against the library says
// they give its results (VECTOR_LOG10_AVAILABLE), otherwise by the library
// lane by lane.
bool VECTOR_LOG10_AVAILABLE();
void LOG10_EIGHT(const float* X, float* OUT);
// The vector steps alone, whatever the start-up check said (for the check of
// every float); only where the processor has AVX2 and FMA.
void LOG10_EIGHT_VECTOR(const float* X, float* OUT);

// Where element IELEM of branch IBRANCH stands on its curve at branch mass
// flow MASSFLOW kg/s, when it is a centrifugal pump with a curve (else
// PUMP_ON_CURVE): reversed, beyond the curve's last flow, or both.
enum { PUMP_ON_CURVE = 0, PUMP_REVERSED = 1, PUMP_BEYOND_CURVE = 2, PUMP_REVERSED_BEYOND_CURVE = 3 };
int PUMP_CURVE_STATE(int IBRANCH, int IELEM, float MASSFLOW);
// A log line for every pump of the analysed branches that runs in reverse or
// beyond its curve's last flow at the flows Q0.
void LOG_PUMPS_OFF_CURVE();
// A log line for every control valve in flow control and every positive
// displacement pump of the analysed branches whose flow at Q0 is off its
// set flow by more than SET_FLOW_ALLOWANCE: at its set flow a valve
// throttles at most 25 m and never drives the flow on, and a pump that the
// network drives past its set flow adds no head.
void LOG_CONTROL_VALVES_OFF_SETTING();
