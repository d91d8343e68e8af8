// Fitting losses: the tee where three branches meet, reducers and
// enlargements at branch ends (abrupt or gradual), the orifice plate, the
// nozzle (also the heat exchangers and the general element) and the
// reservoir with its static head. Every law returns the flow coefficient F in
// metres, head loss h = F x Q x |Q| with Q in m3/s; SI inputs.
#include <cmath>

#include "model/model.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "platform/numbers.h"

namespace {

const float TWO_PI_SQUARED = 19.739208f;
const float HOURS_SQUARED = 1.296e7f;  // 3600^2
const double TWO_G_PI_SQUARED = 193.57552;  // 2 g pi^2 of the tee law
const float PI_ORIFICE = 3.1415f;           // the orifice law keeps its own four-digit pi
const float TWO_PI_SQUARED_ORIFICE = 19.7392f;
const float DEGREES_PER_RADIAN = 57.29578f;

// Tee loss polynomials in the flow ratio r (this leg / the largest leg), by tee
// type 1..6, constant term first: P(r) x the velocity head of the largest flow.
const double COEFF_K[6][7] = {
    {0.110742995, -0.717697105, -0.097619122, 2.0292591, -1.13221085, 0.0, 0.0},
    {0.742797203, -0.666977467, 1.30128205, -0.371017871, 0.0, 0.0, 0.0},
    {0.332439531, 0.646935178, -3.13387726, 13.7837696, -21.5286262, 14.0092383, -3.24346406},
    {0.359978879, -2.44820056, 1.58425868, 18.4666287, -44.0252935, 39.5541176, -12.51676112},
    {0.12586014, 0.4145338, 0.0743589744, -0.201631702, 0.116550117, 0.0, 0.0},
    {-0.613482517, 1.84612471, -0.40282634, 0.416666667, -0.358391608, 0.0, 0.0},
};

// Abrupt contraction and enlargement by diameter ratio small/large; gradual
// enlargement by included angle.
const int NRATIO = 7;
const float DRATIO[NRATIO] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1.0f};
const float KCS_CONTRACTION[NRATIO] = {0.5f, 0.45f, 0.38f, 0.28f, 0.14f, 0.056f, 0.0f};
const float KCS_ENLARGEMENT[NRATIO] = {1.0f, 0.92f, 0.7f, 0.4f, 0.13f, 0.056f, 0.0f};
const int NANGINC = 13;
const float ANGINC[NANGINC] = {0.0f, 5.0f, 10.0f, 20.0f, 40.0f, 60.0f, 70.0f, 80.0f, 100.0f, 120.0f, 140.0f, 160.0f, 180.0f};
const float KEG[NANGINC] = {0.6f, 0.3f, 0.42f, 0.74f, 1.05f, 1.22f, 1.24f, 1.23f, 1.18f, 1.13f, 1.08f, 1.04f, 1.02f};

float table_value(const float* x, const float* y, int n, float xreq) {
  float v = xreq <= x[0] ? y[0] : y[n - 1];
  INTERP(x, y, n, xreq, v);
  return v;
}

// The reservoir's exit factor per velocity head. The element panel sets
// Kvel when no form is chosen, so a word without one reads it as Kvel.
float reservoir_exit_factor(float P, float R, const ValveOptions& o) {
  if (o.IKQ == 1) return P * pow4(R) * GRAVITY * TWO_PI_SQUARED * HOURS_SQUARED;
  return P;
}

// The rows of the reservoir table; FORWARD selects the column of flow from
// start to end.
float reservoir(float P, float D, float DH, float DEPTH, int IENCODED, float& STATIC, int& IDUMMY_REQ,
                int IENT_LOSS, bool forward) {
  float R = std::fmax(D / 2.0f, 1e-6f);
  ValveOptions o = decode_valve_options(IENCODED);
  float entry = IENT_LOSS == 1 ? 0.0f : 1.0f;
  float k = reservoir_exit_factor(P, R, o);
  float loss = 0.0f;
  IDUMMY_REQ = 1;
  STATIC = 0.0f;
  if (DH < 0.0f) {
    if (DEPTH >= 0.0f && std::fabs(DH) > DEPTH) {
      // The flow enters through a connection above the surface.
      STATIC = -DEPTH;
      loss = k;
      IDUMMY_REQ = forward ? 0 : 1;
    } else if (std::fabs(DH) <= DEPTH) {
      STATIC = DH;
      loss = k + entry;
      IDUMMY_REQ = 0;
    }
  } else {
    if (DEPTH >= 0.0f && DH > DEPTH) {
      STATIC = DEPTH;
      loss = forward ? entry : k;
      IDUMMY_REQ = forward ? 1 : 0;
    } else if (DH <= DEPTH) {
      STATIC = DH;
      loss = k + entry;
      IDUMMY_REQ = 0;
    }
  }
  loss = std::fmin(loss, CLOSED_FACTOR);
  return loss / (pow4(R) * GRAVITY * TWO_PI_SQUARED);
}

// The list position of branch J, 0 when it is not analysed. Branch numbers
// stand once in the list, so the position found last time is checked first
// and the list searched only when it no longer holds J.
int list_position(int j) {
  // not reset: a guess, checked against the list before it is used (off with SET_KEEPING(false))
  static int last_position[MAX_BRANCHES + 1];
  if (j < 1 || j > MAX_BRANCHES) return 0;
  int ii = last_position[j];
  if (KEEPING() && ii >= 1 && ii <= PFDA4.NBRANCH_REQUIRED && PFDA4.IREQUIRED_BRANCH(ii) == j) return ii;
  for (int k = 1; k <= PFDA4.NBRANCH_REQUIRED; ++k) {
    if (PFDA4.IREQUIRED_BRANCH(k) == j) {
      last_position[j] = k;
      return k;
    }
  }
  return 0;
}

}  // namespace

float ENLARG_FRICT(float THETA, float DIN, float DOUT) {
  const float factor = 0.8105694f / GRAVITY;  // 8 / pi^2 over g
  float theta = std::fabs(THETA);
  bool abrupt = std::fabs(theta - 180.0f) < 1e-6f;
  float k;
  if (DIN > DOUT) {
    float beta = DOUT / DIN;
    if (abrupt) {
      k = table_value(DRATIO, KCS_CONTRACTION, NRATIO, beta);
    } else if (theta > 45.0f) {
      k = 0.5f * (1.0f - beta * beta) * std::sqrt(std::sin(theta / 2.0f / DEGREES_PER_RADIAN));
    } else {
      k = 0.8f * (1.0f - beta * beta) * std::sin(theta / 2.0f / DEGREES_PER_RADIAN);
    }
    return k * factor / pow4(DOUT);
  }
  float beta = DIN / DOUT;
  if (abrupt) {
    k = table_value(DRATIO, KCS_ENLARGEMENT, NRATIO, beta);
  } else {
    float b = 1.0f - beta * beta;
    k = table_value(ANGINC, KEG, NANGINC, theta) * b * b;
  }
  return k * factor / pow4(DIN);
}

namespace {

// GET_ELEMENT_DETAILS, inline where only some of its answers are wanted (the
// tees ask for the flows and velocities of their three branches at every
// linearisation).
[[gnu::always_inline]] inline void element_details(int JBRANCH, int IELEM, float& MASSFLOW, float& DENSITY,
                                                   float& VISCOSITY, float& VELOCITY, float& DIAMETER) {
  MASSFLOW = 1e-20f;
  DENSITY = 0.0f;
  VELOCITY = 0.0f;
  DIAMETER = 0.0f;
  int j = std::abs(JBRANCH);
  int ii = list_position(j);
  if (ii == 0) return;
  MASSFLOW = PFDA7.Q0(ii);
  if (JBRANCH < 0) MASSFLOW = -MASSFLOW;
  int n = BRANCHES.NELEM(j);
  if (n == 0) {
    VISCOSITY = BRANCHES.BRANCH_VISC(j) / 1e6f;
    DENSITY = BRANCHES.BRANCH_DENS(j);
  } else {
    int s = IGET_JPOS(j, std::max(1, std::min(IELEM, n)));
    DENSITY = ELEMENTS.ELEM_DENS(s);
    VISCOSITY = ELEMENTS.ELEM_VISC(s) / 1e6f;
  }
  DIAMETER = BRANCHES.BRANCH_DIA(j) / 1000.0f;
  float r = DIAMETER / 2.0f;
  VELOCITY = (MASSFLOW / DENSITY) / (r * r * PI);
}

}  // namespace

void GET_ELEMENT_DETAILS(int JBRANCH, int IELEM, float& MASSFLOW, float& DENSITY, float& VISCOSITY, float& VELOCITY,
                         float& DIAMETER) {
  element_details(JBRANCH, IELEM, MASSFLOW, DENSITY, VISCOSITY, VELOCITY, DIAMETER);
}

TeeShape tee_shape(int IBRANCH, int ICODE) {
  TeeShape t;
  for (int k = 0; k < 3; ++k) {
    const int jb = ICODE == KIND_TEE_START ? TEE_DATA.IBR_LIST_START(k + 1, IBRANCH) : TEE_DATA.IBR_LIST_END(k + 1, IBRANCH);
    t.reversed[k] = jb < 0;
    const int j = std::abs(jb);
    t.position[k] = list_position(j);
    if (t.position[k] == 0) continue;
    const int n = BRANCHES.NELEM(j);
    t.density[k] = n == 0 ? BRANCHES.BRANCH_DENS(j) : ELEMENTS.ELEM_DENS(IGET_JPOS(j, std::max(1, std::min(ICODE, n))));
    const float r = BRANCHES.BRANCH_DIA(j) / 1000.0f / 2.0f;
    t.area[k] = r * r * PI;
  }
  // The side leg is the branch whose tee flag is set at this junction.
  t.side = -1;
  for (int k = 0; k < 3; ++k) {
    const int jb = ICODE == KIND_TEE_START ? TEE_DATA.IBR_LIST_START(k + 1, IBRANCH) : TEE_DATA.IBR_LIST_END(k + 1, IBRANCH);
    const int j = std::abs(jb);
    if (j == 0) continue;
    if ((jb < 0 && BRANCHES.ITEE_START(j) != 0) || (jb > 0 && BRANCHES.ITEE_END(j) != 0)) t.side = k;
  }
  return t;
}

int classify_tee_shape(const TeeShape& t, float& VTOTAL) {
  // As GET_ELEMENT_DETAILS gives them: a branch outside the list carries
  // 1e-20 kg/s at no velocity.
  float a[3], v[3];
  const float* q0 = PFDA7.Q0.data();
  for (int k = 0; k < 3; ++k) {
    if (t.position[k] == 0) {
      a[k] = 1e-20f;
      v[k] = 0.0f;
      continue;
    }
    a[k] = q0[t.position[k] - 1];
    if (t.reversed[k]) a[k] = -a[k];
    v[k] = (a[k] / t.density[k]) / t.area[k];
  }
  // The branch with the largest flow takes no tee loss.
  if (std::fabs(a[0]) > std::fabs(a[1]) && std::fabs(a[0]) > std::fabs(a[2])) return 0;
  int dirs = 0;
  for (int k = 0; k < 3; ++k) dirs += a[k] >= 0.0f ? 1 : -1;
  bool dividing = dirs < 0;  // one stream into the junction
  int kb = 0;
  VTOTAL = v[0];
  for (int k = 1; k < 3; ++k) {
    if (std::fabs(a[k]) > std::fabs(a[kb])) {
      kb = k;
      VTOTAL = v[k];
    }
  }
  const int kt = t.side;
  if (kt < 0) return 0;
  if (dividing) return kt == kb ? 3 : kt == 0 ? 2 : 1;
  return kt == kb ? 4 : kt == 0 ? 6 : 5;
}

int classify_tee(int IBRANCH, int ICODE, float& VTOTAL) { return classify_tee_shape(tee_shape(IBRANCH, ICODE), VTOTAL); }

void TEE_LOSS(int ITEE_TYPE, float DIA, float VTOTAL, float VSMALL, float& FRICT_FACTOR) {
  double r = 1.0;
  if (std::fabs(VTOTAL) > 0.0f) r = std::fmin(std::fmax(std::fabs(double(VSMALL) / double(VTOTAL)), 1e-8), 1.0);
  double k = EVAL_POLY8(COEFF_K[ITEE_TYPE - 1], 6, r) / (r * r);
  double R = std::fmax(double(DIA) / 2.0, 1e-6);
  FRICT_FACTOR = static_cast<float>(k / (pow4(R) * TWO_G_PI_SQUARED));
}

void ORIFICE_FRICT(float D0IN, float D1, float D2, float Q, float VIS, float& FORI, float& FKON, float& REXP) {
  float d0 = std::fmax(std::fmin(std::fmin(D0IN, D1 - 0.0001f), D2 - 0.0001f), 0.0005f);
  float r0 = d0 / 2.0f;
  float v = std::fabs(Q / (r0 * r0 * PI_ORIFICE));
  float re = std::fmax(v * d0 / VIS, 0.1f);
  float b1 = (d0 / D1) * (d0 / D1);
  float b2 = (d0 / D2) * (d0 / D2);
  float k;
  if (re > 250000.0f) {
    float x = 1.0f + 0.707f * std::sqrt(1.0f - std::fmin(b1, 0.999999f)) - b2;
    k = x * x;
  } else {
    float kb = std::fmax(1.7f + 0.03f * b1 - 0.72f * (b1 * b1), 1.0f);
    float m = std::fmax(1.17f - 2.44e-5f * re, 1.0f);
    float x = kb / m - b2;
    k = x * x;
  }
  FORI = k / (pow4(r0) * GRAVITY * TWO_PI_SQUARED_ORIFICE);
  FKON = 2.0f * FORI;
  REXP = 1.0f;
}

float ANOZZLE_FRICT(float P, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, int IENCODED) {
  float R = std::fmax(D / 2.0f, 1e-6f);
  ValveOptions o = decode_valve_options(IENCODED);
  if (P < 0.0f) {
    float f = 0.0f, fkon = 0.0f, rexp = 0.0f;
    PIPE_FRICT(std::fabs(D * P), D, QFLOW, ROUGHNESS, VISCOSITY, f, fkon, rexp);
    return f;
  }
  if (o.IKQ == 1) {
    if (ERROR_LOG.FIRST_PASS && P <= 0.0f) log_zero_factor("Nozzle - Zero Kflow factor");
    return P * HOURS_SQUARED;
  }
  // Kvel, also for a word that names no form (the panels set Kvel then).
  float k = std::fmin(std::fabs(P), CLOSED_FACTOR);
  if (ERROR_LOG.FIRST_PASS && k <= 0.0f) log_zero_factor("Nozzle - Zero Kvel factor");
  return k / (pow4(R) * GRAVITY * TWO_PI_SQUARED);
}

float RESERVE_FRICT1(float P, float D, float DH, float DEPTH, int IENCODED, float& STATIC, int& IDUMMY_REQ,
                     int IENT_LOSS) {
  return reservoir(P, D, DH, DEPTH, IENCODED, STATIC, IDUMMY_REQ, IENT_LOSS, true);
}

float RESERVE_FRICT2(float P, float D, float DH, float DEPTH, int IENCODED, float& STATIC, int& IDUMMY_REQ,
                     int IENT_LOSS) {
  return reservoir(P, D, DH, DEPTH, IENCODED, STATIC, IDUMMY_REQ, IENT_LOSS, false);
}
