// Inside the solver: what the loss library's files share with one another.
#pragma once

#include <string_view>

#include "solver/solver.h"

// One line (2I4,1X,A) on the analysis log for a zero or negative user loss
// factor: the branch and walk position being linearised, then MESSAGE.
// Written only while the log is open.
void log_zero_factor(std::string_view message);

// The tee at the start (ICODE -3) or end (-4) of branch IBRANCH, where three
// branches meet: the tee type 1..6 charged to this branch, or 0 when the tee's
// loss is not this branch's, with VTOTAL the velocity (m/s) of the branch that
// carries the largest flow. Reads the flows Q0 the iteration left.
int classify_tee(int IBRANCH, int ICODE, float& VTOTAL);

// std::fmax(x, LO) for a number LO (x NaN gives LO), without the library call.
inline float at_least(float x, float lo) { return x > lo ? x : lo; }

// The Reynolds number PIPE_FRICT works with for a bore D (m), flow Q (m3/s)
// and kinematic viscosity VIS (m2/s).
float PIPE_REYNOLDS(float D, float Q, float VIS);
// The relative accuracy PIPE_FRICT asks of the friction factor.
constexpr float PIPE_ACCURACY = 1e-6f;
// Works out ahead, all at once, the turbulent friction factors MOODY will be
// asked for at these N Reynolds numbers, bores and roughnesses and accuracy
// ACCY; MOODY takes them as they are until the next call. Only a matter of
// speed: a factor not prepared is worked out when asked for.
void PREPARE_FRICTION_FACTORS(int N, const float* RE, const float* D, const float* K, float ACCY);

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
