// Valve and filter losses: ball, gate and butterfly valves (one law, three
// tables), globe and angle valves (polynomials in the bore, optional check
// function), check valves, the filter with its dirt state, and the laminar
// correction of the valve factors. Every law returns the flow coefficient F in
// metres, head loss h = F x Q x |Q| with Q in m3/s; a velocity-head factor K
// converts as F = K / (R^4 g 2 pi^2), R the pipe radius.
#include <bit>
#include <cmath>

#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "solver/solver_tables.h"

namespace {

const float TWO_PI_SQUARED = 19.739208f;
const float HOURS_SQUARED = 1.296e7f;  // 3600^2: a Kflow per (m3/h)^2 as per (m3/s)^2

// Opening table shared by ball, gate and butterfly valves: ln(K / K_open).
const int NSTAT = 6;
const float STAT[NSTAT] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
const float RATLN[NSTAT] = {12.0f, 6.3f, 4.5539f, 2.8332f, 1.3863f, 0.0f};

// Built-in open K by bore in m; the first bore lies just below 0 so that every
// small bore is inside the table.
const int NBALL = 12;
const float DIAS_BALL[NBALL] = {-1e-05f, 0.0125f, 0.025f, 0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.5f, 1.0f, 2.5f, 5.0f};
const float KBALL[NBALL] = {0.95f, 0.844f, 0.723f, 0.6f, 0.475f, 0.426f, 0.418f, 0.416f, 0.416f, 0.416f, 0.416f, 0.416f};
const int NGATE = 15;
const float DIAS_GATE[NGATE] = {-1e-05f, 0.00625f, 0.0125f, 0.025f, 0.05f, 0.075f, 0.1f, 0.15f,
                                0.2f,    0.3f,     0.4f,    0.6f,   1.0f,  2.5f,   5.0f};
const float KGATE[NGATE] = {1.0f, 0.73f, 0.46f, 0.305f, 0.205f, 0.169f, 0.15f, 0.118f,
                            0.1f, 0.0917f, 0.0912f, 0.09f, 0.09f, 0.09f, 0.09f};
const int NBUTT = 12;
const float DIAS_BUTT[NBUTT] = {-1e-05f, 0.0125f, 0.025f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.4f, 0.9f, 2.5f, 5.0f};
const float KBUTT[NBUTT] = {1.23f, 1.11f, 1.0f, 0.82f, 0.57f, 0.47f, 0.439f, 0.436f, 0.436f, 0.436f, 0.436f, 0.436f};

// Globe and angle valves: K as a polynomial in the bore in mm, clamped to the
// range each fit was made over. Guided disc first, plug disc second.
const double KGLOB_GUIDED[6] = {11.83089, -0.1012961, 0.0008599814, -4.134341e-06, 1.024343e-08, -1.001547e-11};
const double KGLOB_PLUG[6] = {10.62419, -0.1860313, 0.003405818, -3.672009e-05, 1.992561e-07, -3.59536e-10};
const double KANG_GUIDED[4] = {4.995717, -0.02793543, 8.342409e-05, -8.198871e-08};
const double KANG_PLUG[7] = {4.671343,      -0.05151881,  -0.0008509836, 5.216786e-05,
                             -8.789015e-07, 6.510423e-09, -1.807157e-11};

// Check valves by bore in m.
const int NCHECK = 11;
const float DIAS_CHECK[NCHECK] = {-1e-06f, 0.05f, 0.1f, 0.125f, 0.15f, 0.2f, 0.3f, 0.5f, 1.0f, 2.5f, 5.0f};
const float KTILT[NCHECK] = {3.15f, 1.6f, 1.06f, 0.9f, 0.813f, 0.75f, 0.69f, 0.61f, 0.55f, 0.55f, 0.55f};
const float KDUAL[NCHECK] = {18.8f, 11.0f, 3.3f, 2.7f, 2.35f, 1.95f, 1.58f, 1.4f, 1.35f, 1.35f, 1.35f};
const float KSCHV[NCHECK] = {4.47f, 2.0f, 1.43f, 1.275f, 1.198f, 1.16f, 1.04f, 1.04f, 1.04f, 1.04f, 1.04f};

struct Messages {
  const char* kflow;
  const char* kvel;
};

const Messages BALL_MESSAGES = {"Ball valve - Zero Kflow factor", "Ball valve - Zero Kvel factor"};
const Messages GATE_MESSAGES = {"Gate valve - Zero Kflow factor", "Gate valve - Zero Kvel factor"};
const Messages BUTTER_MESSAGES = {"Butterfly valve - Zero Kflow factor", "Butterfly valve - Zero Kvel factor"};
const Messages GLOBE_MESSAGES = {"Globe valve - Zero Kflow factor", "Globe valve - Zero Kvel factor"};
const Messages ANGLE_MESSAGES = {"Angle valve - Zero Kflow factor", "Angle valve - Zero Kvel factor"};
const Messages CHECK_MESSAGES = {"Check valve - Zero Kflow factor", "Check valve - Zero Kvel factor"};
const Messages FILTER_MESSAGES = {"Filter - Zero Kflow factor", "Filter - Zero Kvel factor"};

// The last few answers of a function of table data and one number, by the
// exact bits of the number: the same number gives the same answer. A
// network has few bores, openings and loss factors.
class KeptAnswers {
 public:
  bool find(const void* what, float x, float& value) const {
    if (!KEEPING()) return false;
    for (int i = 0; i < used_; ++i)
      if (slot_[i].what == what && slot_[i].x == std::bit_cast<unsigned>(x)) {
        value = slot_[i].value;
        return true;
      }
    return false;
  }
  void keep(const void* what, float x, float value) {
    slot_[oldest_] = {what, std::bit_cast<unsigned>(x), value};
    oldest_ = (oldest_ + 1) % SLOTS;
    if (used_ < SLOTS) ++used_;
  }

 private:
  static constexpr int SLOTS = 8;
  struct Slot {
    const void* what = nullptr;
    unsigned x = 0;
    float value = 0.0f;
  };
  Slot slot_[SLOTS];
  int used_ = 0, oldest_ = 0;
};

float radius_of(float D) { return std::fmax(D / 2.0f, 1e-6f); }

float flow_coefficient(float K, float R) { return K / (pow4(R) * GRAVITY * TWO_PI_SQUARED); }

// The user's loss factor as a velocity-head K, when the word asks for one
// (Kflow tested before Kvel); false when the built-in data of the kind apply.
bool user_factor(float AKFACTOR, float R, const ValveOptions& o, const Messages& m, float cap_kvel, float& K) {
  if (o.IBUILT != 0) return false;
  if (o.IKQ == 1) {
    K = AKFACTOR * HOURS_SQUARED * pow4(R) * GRAVITY * TWO_PI_SQUARED;
    if (ERROR_LOG.FIRST_PASS && K <= 0.0f) log_zero_factor(m.kflow);
    return true;
  }
  if (o.IKV == 1) {
    K = std::fmin(std::fabs(AKFACTOR), cap_kvel);
    if (ERROR_LOG.FIRST_PASS && K <= 0.0f) log_zero_factor(m.kvel);
    return true;
  }
  return false;
}

// A negative factor is a length of straight pipe in diameters.
float equivalent_length(float AKFACTOR, float D, float QFLOW, float ROUGHNESS, float VISCOSITY) {
  float f = 0.0f, fkon = 0.0f, rexp = 0.0f;
  PIPE_FRICT(std::fabs(D * AKFACTOR), D, QFLOW, ROUGHNESS, VISCOSITY, f, fkon, rexp);
  return f;
}

float table_value(const float* dias, const float* k, int n, float D) {
  // Beyond the largest bore the tables are flat; take their last value.
  if (D >= dias[n - 1]) return k[n - 1];
  // not reset: a memo by the exact bits of its inputs, the same value as afresh (off with SET_KEEPING(false))
  static KeptAnswers kept;
  float value = k[0];
  if (kept.find(k, D, value)) return value;
  INTERP(dias, k, n, D, value);
  kept.keep(k, D, value);
  return value;
}

// The factor of ball, gate and butterfly valves for the opening STATE.
float opening_factor_of(float STATE) {
  // not reset: a memo by the exact bits of its inputs, the same value as afresh (off with SET_KEEPING(false))
  static KeptAnswers kept;
  float factor = 0.0f;
  if (kept.find(RATLN, STATE, factor)) return factor;
  float s = std::fmin(std::fmax(STATE, 0.0f), 1.0f);
  float ratln = 0.0f;
  INTERP(STAT, RATLN, NSTAT, s, ratln);
  factor = std::exp(std::fmax(ratln, 0.0f));
  kept.keep(RATLN, STATE, factor);
  return factor;
}

// log10 of the transition Reynolds number for a valve of factor AKTUR.
float transition_log(float AKTUR) { return 2.66f - 0.716f * std::log10(std::fmax(AKTUR, 1e-7f)); }

// The laminar factor at Reynolds number RE of a valve whose transition_log
// is T: the distance of RE from the transition on the standard curve.
float laminar_factor(float t, float RE) {
  float e = std::log10(std::fmax(RE, 1.0f)) - t + 2.66f;
  float l;
  if (e < 2.45f) {
    l = std::fmax(2.69897f - 1.01465f * e, 0.0f);
  } else if (e <= 2.94f) {
    float x = (e - 2.94f) / 0.49f;
    l = 0.21308f * x * x;
  } else {
    l = 0.0f;
  }
  // 10^0 is 1 exactly; most valves are passed turbulent.
  return l == 0.0f ? 1.0f : std::pow(10.0f, l);
}

// A valve's K, or its equivalent length, closed or opened to STATE.
float opened_factor(float K, float STATE, float opening_factor) {
  return STATE < CLOSED_OPENING ? CLOSED_FACTOR : std::fmin(K * opening_factor, CLOSED_FACTOR);
}

// An isolating valve's K before it is opened: the user's factor, else the
// kind's table at bore D.
float isolating_factor(const float* dias, const float* ktab, int n, const Messages& m, float AKFACTOR, float R,
                       const ValveOptions& o, float D) {
  float K = 0.0f;
  if (!user_factor(AKFACTOR, R, o, m, INFINITY, K)) K = table_value(dias, ktab, n, D);
  return K;
}

// Steps shared by the isolating valves once K is known: closed, opening, laminar.
float opened_valve(float K, float STATE, float opening_factor, float RE, float R) {
  K = opened_factor(K, STATE, opening_factor);
  float laminar = 1.0f;
  VALVE_LAMINAR_FLOW(K, RE, laminar);
  K = std::fmin(K * laminar, CLOSED_FACTOR);
  return flow_coefficient(K, R);
}

// What isolating_valve works out before the flow: the opened K, unless the
// factor is a length of pipe.
bool opened_isolating_factor(const float* dias, const float* ktab, int n, const Messages& m, float AKFACTOR,
                             float STATE, float D, int IENCODED, float& K) {
  if (AKFACTOR < 0.0f) return false;
  const float R = radius_of(D);
  const ValveOptions o = decode_valve_options(IENCODED);
  K = opened_factor(isolating_factor(dias, ktab, n, m, AKFACTOR, R, o, D), STATE, opening_factor_of(STATE));
  return true;
}

float isolating_valve(const float* dias, const float* ktab, int n, const Messages& m, float AKFACTOR, float STATE,
                      float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE, int IENCODED) {
  float R = radius_of(D);
  ValveOptions o = decode_valve_options(IENCODED);
  float opening_factor = opening_factor_of(STATE);
  if (AKFACTOR < 0.0f)
    return opened_factor(equivalent_length(AKFACTOR, D, QFLOW, ROUGHNESS, VISCOSITY), STATE, opening_factor);
  return opened_valve(isolating_factor(dias, ktab, n, m, AKFACTOR, R, o, D), STATE, opening_factor, RE, R);
}

float globe_or_angle(const double* guided, int nguided, float guided_max, const double* plug, int nplug,
                     float plug_max, const Messages& m, float AKFACTOR, float STATE, float D, float QFLOW,
                     float FLOW_DIR, float ROUGHNESS, float VISCOSITY, float RE, int IENCODED) {
  float R = radius_of(D);
  ValveOptions o = decode_valve_options(IENCODED);
  // With the check function a valve passed backwards is closed, once the
  // iteration has settled enough to know the direction.
  if (o.ICHECK == 1 && FLOW_DIR * QFLOW < 0.0f && FLOW_TOLERANCE.ITOL_SWITCH == 1)
    return flow_coefficient(CLOSED_FACTOR, R);
  float s = std::fmin(std::fmax(STATE, 1e-5f), 1.0f);
  float opening_factor = 1.0f / (s * s);
  if (AKFACTOR < 0.0f)
    return opened_factor(equivalent_length(AKFACTOR, D, QFLOW, ROUGHNESS, VISCOSITY), STATE, opening_factor);
  float K = 0.0f;
  if (!user_factor(AKFACTOR, R, o, m, INFINITY, K)) {
    double d = 1000.0 * static_cast<double>(D);
    if (o.IGUIDE == 1)
      K = static_cast<float>(EVAL_POLY8(guided, nguided, std::fmin(std::fmax(d, 1.0), guided_max)));
    else
      K = static_cast<float>(EVAL_POLY8(plug, nplug, std::fmin(std::fmax(d, 1.0), plug_max)));
  }
  return opened_valve(K, STATE, opening_factor, RE, R);
}

}  // namespace

void log_zero_factor(std::string_view message) {
  LOG_FMT("(2I4,1X,A)", {ERROR_LOG.IBRN, ERROR_LOG.IELM, message});
}

void VALVE_LAMINAR_FLOW(float AKTUR, float RE, float& FACTOR) {
  // log10 of the transition Reynolds number for this K, then the distance of
  // the present Reynolds number from it on the standard curve.
  // not reset: a memo by the exact bits of its inputs, the same value as afresh (off with SET_KEEPING(false))
  static KeptAnswers kept;
  float t = 0.0f;
  if (!kept.find(nullptr, AKTUR, t)) {
    t = transition_log(AKTUR);
    kept.keep(nullptr, AKTUR, t);
  }
  FACTOR = laminar_factor(t, RE);
}

IsolatingValveParts ISOLATING_VALVE_PARTS(int KIND, float AKFACTOR, float STATE, float D, int IENCODED) {
  IsolatingValveParts p{};
  float K = 0.0f;
  if (KIND == KIND_BALL_VALVE)
    p.known = opened_isolating_factor(DIAS_BALL, KBALL, NBALL, BALL_MESSAGES, AKFACTOR, STATE, D, IENCODED, K);
  else if (KIND == KIND_GATE_VALVE)
    p.known = opened_isolating_factor(DIAS_GATE, KGATE, NGATE, GATE_MESSAGES, AKFACTOR, STATE, D, IENCODED, K);
  else if (KIND == KIND_BUTTERFLY_VALVE)
    p.known = opened_isolating_factor(DIAS_BUTT, KBUTT, NBUTT, BUTTER_MESSAGES, AKFACTOR, STATE, D, IENCODED, K);
  if (!p.known) return p;
  p.k = K;
  p.t = transition_log(K);
  const float R = radius_of(D);
  p.denominator = pow4(R) * GRAVITY * TWO_PI_SQUARED;
  return p;
}

float ISOLATING_VALVE_AT(const IsolatingValveParts& P, float RE) {
  const float K = std::fmin(P.k * laminar_factor(P.t, RE), CLOSED_FACTOR);
  return K / P.denominator;
}

float BALL_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE,
                 int IENCODED) {
  return isolating_valve(DIAS_BALL, KBALL, NBALL, BALL_MESSAGES, AKFACTOR, STATE, D, QFLOW, ROUGHNESS, VISCOSITY, RE,
                         IENCODED);
}

float GATE_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE,
                 int IENCODED) {
  return isolating_valve(DIAS_GATE, KGATE, NGATE, GATE_MESSAGES, AKFACTOR, STATE, D, QFLOW, ROUGHNESS, VISCOSITY, RE,
                         IENCODED);
}

float BUTTER_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE,
                   int IENCODED) {
  return isolating_valve(DIAS_BUTT, KBUTT, NBUTT, BUTTER_MESSAGES, AKFACTOR, STATE, D, QFLOW, ROUGHNESS, VISCOSITY,
                         RE, IENCODED);
}

float GLOBE_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float FLOW_DIR, float ROUGHNESS,
                  float VISCOSITY, float RE, int IENCODED) {
  return globe_or_angle(KGLOB_GUIDED, 5, 300.0f, KGLOB_PLUG, 5, 83.0f, GLOBE_MESSAGES, AKFACTOR, STATE, D, QFLOW,
                        FLOW_DIR, ROUGHNESS, VISCOSITY, RE, IENCODED);
}

float ANGLE_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float FLOW_DIR, float ROUGHNESS,
                  float VISCOSITY, float RE, int IENCODED) {
  return globe_or_angle(KANG_GUIDED, 3, 300.0f, KANG_PLUG, 6, 100.0f, ANGLE_MESSAGES, AKFACTOR, STATE, D, QFLOW,
                        FLOW_DIR, ROUGHNESS, VISCOSITY, RE, IENCODED);
}

float CHECK_FRICT(float AKFACTOR, float D, float QFLOW, float FLOW_DIR, float ROUGHNESS, float VISCOSITY, float RE,
                  int IENCODED) {
  if (D <= 0.0f) return 0.0f;
  float R = radius_of(D);
  // Reverse flow is closed off step by step once the iteration has settled.
  if (FLOW_DIR * QFLOW < 0.0f && FLOW_TOLERANCE.ITOL_SWITCH == 1)
    return FLOW_TOLERANCE.REV_RATIO * CLOSED_FACTOR / (pow4(R) * GRAVITY * TWO_PI_SQUARED);
  if (AKFACTOR < 0.0f) return std::fmin(equivalent_length(AKFACTOR, D, QFLOW, ROUGHNESS, VISCOSITY), CLOSED_FACTOR);
  ValveOptions o = decode_valve_options(IENCODED);
  float K = 0.0f;
  if (!user_factor(AKFACTOR, R, o, CHECK_MESSAGES, CLOSED_FACTOR, K)) {
    // The element panel sets swing when no disc is chosen; a word without
    // any disc is taken as swing too.
    const float* table = KSCHV;
    if (o.ISWING != 1 && o.IDUAL == 1) table = KDUAL;
    else if (o.ISWING != 1 && o.ITILT == 1) table = KTILT;
    K = table_value(DIAS_CHECK, table, NCHECK, D);
  }
  // No opening state, and no cap after the laminar factor.
  float laminar = 1.0f;
  VALVE_LAMINAR_FLOW(K, RE, laminar);
  return flow_coefficient(K, R) * laminar;
}

float FILTER_FRICT(float AKFACTOR, float STATE, float DIAM, float QFLOW, float ROUGHNESS, float VISCOSITY,
                   int IENCODED) {
  float R = radius_of(DIAM);
  float dirt = std::exp(5.0f * std::fmin(std::fmax(STATE, 0.0f), 1.0f));
  if (AKFACTOR < 0.0f)
    return std::fmin(equivalent_length(AKFACTOR, DIAM, QFLOW, ROUGHNESS, VISCOSITY) * dirt, CLOSED_FACTOR);
  ValveOptions o = decode_valve_options(IENCODED);
  float K = 0.0f;
  if (!user_factor(AKFACTOR, R, o, FILTER_MESSAGES, INFINITY, K)) {
    float d = std::fmin(std::fmax(1000.0f * DIAM, 12.7f), 102.2f);
    K = 0.9123296f + 0.043247614f * d - 0.00030102982f * (d * d);
  }
  K = std::fmin(K * dirt, CLOSED_FACTOR);
  return flow_coefficient(K, R);
}
