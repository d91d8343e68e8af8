// Bend losses: the 90-degree bend coefficient by radius ratio and relative
// roughness, the angle factor, and a pipe carrying a number of 90- and
// 45-degree bends. SI inputs; results are flow coefficients in metres,
// head loss h = F x Q x |Q| with Q in m3/s.
#include <bit>
#include <cmath>

#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "platform/numbers.h"

namespace {

// Loss coefficient K of a 90-degree bend: rows by radius ratio R/D, one column
// per relative roughness e/D.
const int NRD = 13;
const int NED = 6;
const float RD[NRD] = {0.0f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 100.0f};
const float ED[NED] = {0.0f, 0.0005f, 0.001f, 0.002f, 0.005f, 0.01f};
const float AK[NED][NRD] = {
    {0.7f, 0.24f, 0.18f, 0.16f, 0.12f, 0.1f, 0.09f, 0.085f, 0.082f, 0.086f, 0.09f, 0.095f, 0.0f},
    {0.76f, 0.31f, 0.22f, 0.195f, 0.16f, 0.13f, 0.12f, 0.115f, 0.11f, 0.115f, 0.12f, 0.13f, 0.0f},
    {0.82f, 0.38f, 0.29f, 0.24f, 0.19f, 0.17f, 0.16f, 0.14f, 0.132f, 0.132f, 0.14f, 0.16f, 0.0f},
    {0.86f, 0.51f, 0.4f, 0.33f, 0.26f, 0.23f, 0.2f, 0.185f, 0.175f, 0.18f, 0.19f, 0.2f, 0.0f},
    {0.94f, 0.83f, 0.63f, 0.505f, 0.41f, 0.35f, 0.32f, 0.275f, 0.265f, 0.26f, 0.275f, 0.32f, 0.0f},
    {1.0f, 0.9f, 0.7f, 0.59f, 0.46f, 0.4f, 0.33f, 0.32f, 0.305f, 0.305f, 0.32f, 0.34f, 0.0f},
};

// Bend angle factor; the last angle lies just past 180 so that a half turn is
// inside the table.
const int NANGLE = 5;
const float ANGLE[NANGLE] = {0.0f, 60.0f, 90.0f, 120.0f, 180.0001f};
const float ANGLE_FACTOR[NANGLE] = {0.0f, 0.81f, 1.0f, 1.22f, 1.57f};

}  // namespace

namespace {

// The coefficients of the last few bends looked up, by exact inputs: a
// network has few radius ratios, roughnesses and bores, and the tables give
// the same answer every time.
struct Looked {
  bool used = false;
  unsigned a = 0, b = 0;
  float value = 0.0f;
};
constexpr int LOOKED_SLOTS = 8;

unsigned bits_of(float x) { return std::bit_cast<unsigned>(x); }

Looked* looked_up(Looked* slots, float a, float b) {
  if (!KEEPING()) return nullptr;
  for (int i = 0; i < LOOKED_SLOTS; ++i)
    if (slots[i].used && slots[i].a == bits_of(a) && slots[i].b == bits_of(b)) return &slots[i];
  return nullptr;
}

void remember(Looked* slots, int& oldest, float a, float b, float value) {
  slots[oldest] = {true, bits_of(a), bits_of(b), value};
  oldest = (oldest + 1) % LOOKED_SLOTS;
}

}  // namespace

void BENLOS(float RDIN, float EDIN, float& BLOSS) {
  // not reset: a memo by the exact bits of its inputs, the same value as afresh (off with SET_KEEPING(false))
  static Looked looked[LOOKED_SLOTS];
  static int oldest = 0;
  if (const Looked* l = looked_up(looked, RDIN, EDIN)) {
    BLOSS = l->value;
    return;
  }
  // The tables are not extrapolated: radius ratios beyond them take the end row.
  float rd = std::fmin(std::fmax(RDIN, RD[0]), RD[NRD - 1]);
  float k[NED];
  for (int j = 0; j < NED; ++j) {
    k[j] = AK[j][0];
    INTERP(RD, AK[j], NRD, rd, k[j]);
  }
  float e = std::fmax(std::fmin(EDIN, ED[NED - 1]), ED[0]);
  BLOSS = k[0];
  INTERP(ED, k, NED, e, BLOSS);
  remember(looked, oldest, RDIN, EDIN, BLOSS);
}

namespace {

// The angle factor of a bend of ANGL degrees, and the whole quarter turns N
// it counts beyond a half turn.
float angle_factor(float ANGL, float& N) {
  // A negative angle lies outside the tables: it counts as no turn.
  float angl = std::fmax(ANGL, 0.0f);
  // Beyond a half turn the bend counts as whole quarter turns plus the rest.
  // The turns are counted as a real: an int cannot hold those of an angle
  // past 1.9e11 degrees, and below that the real holds the same whole number.
  N = 0.0f;
  float a = angl;
  if (angl > 180.0f) {
    N = std::trunc(angl / 90.0f);
    a = angl - 90.0f * N;
  }
  // not reset: a memo by the exact bits of its inputs, the same value as afresh (off with SET_KEEPING(false))
  static Looked looked[LOOKED_SLOTS];
  static int oldest = 0;
  float factor = 0.0f;
  if (const Looked* l = looked_up(looked, a, 0.0f)) {
    factor = l->value;
  } else {
    INTERP(ANGLE, ANGLE_FACTOR, NANGLE, a, factor);
    remember(looked, oldest, a, 0.0f, factor);
  }
  return factor;
}

// The coefficient without friction of a bend of angle ANGL in a bore D whose
// 90-degree coefficient is BLOSS.
float bend_only(float D, float ANGL, float BLOSS) {
  float n = 0.0f;
  const float factor = angle_factor(ANGL, n);
  float k = (n + factor) * BLOSS;
  float area = D * D * PI / 4.0f;
  return k / (area * area * TWO_G);
}

// The centre line's length of that bend.
float centre_line(float D, float RDIN, float ANGL) { return std::fmax(ANGL, 0.0f) * D * RDIN * PI / 180.0f; }

}  // namespace

void BEND_FRICT(float D, float Q, float E, float VIS, float RDIN, float ANGL, float& FBEN, float& FKON, float& REXP,
                int IBEND_TYPE) {
  (void)REXP;  // a bend leaves the exponent as it was
  const PipeFriction pf = PIPE_FRICTION(D, Q, E, VIS);
  float bloss = 0.0f;
  BENLOS(RDIN, E / D, bloss);
  FBEN = bend_only(D, ANGL, bloss);
  // The friction of the bend's centre line.
  if (IBEND_TYPE == 0) FBEN = FBEN + pf.loss(centre_line(D, RDIN, ANGL));
  FKON = 2.0f * FBEN;
}

PipeBends PIPE_BENDS(float RL, float D, float E, float RDIN) {
  // A length term as PipeFriction::loss takes it, before the factor.
  const float dd = at_least(D, 0.0002f);
  const float fifth = pow4(dd) * dd;
  auto term = [fifth](float L) {
    return L * PipeFriction::FANNING_LENGTH_TERM / (fifth * GRAVITY);
  };
  float bloss = 0.0f;
  BENLOS(RDIN, E / D, bloss);
  return {term(RL), bend_only(D, 90.0f, bloss), term(centre_line(D, RDIN, 90.0f)), bend_only(D, 45.0f, bloss),
          term(centre_line(D, RDIN, 45.0f))};
}

void PIPE_FRICT_BEND_AT(const PipeBends& P, float F, int N90, int N45, float& FPIP, float& FKON, float& REXP,
                        int IBEND_TYPE) {
  const float fp = P.a_pipe * F;
  REXP = 1.0f;
  float f90 = P.c90, f45 = P.c45;
  if (IBEND_TYPE == 0) {
    f90 = f90 + P.a90 * F;
    f45 = f45 + P.a45 * F;
  }
  FPIP = static_cast<float>(N90) * f90 + static_cast<float>(N45) * f45 + fp;
  FKON = 2.0f * FPIP;
}

void PIPE_FRICT_BEND(float RL, float D, float Q, float E, float VIS, float RDIN, int N90, int N45, float& FPIP,
                     float& FKON, float& REXP, int IBEND_TYPE) {
  // One friction factor and one bend coefficient serve the pipe and both
  // kinds of bend.
  PIPE_FRICT_BEND_AT(PIPE_BENDS(RL, D, E, RDIN), PIPE_FRICTION(D, Q, E, VIS).f, N90, N45, FPIP, FKON, REXP,
                     IBEND_TYPE);
}
