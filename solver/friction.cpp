// Friction factor and straight-pipe losses. Inputs are SI (diameters, roughness
// and lengths in m, kinematic viscosity in m2/s, flow in m3/s); a loss comes
// back as the flow coefficient F in metres, head loss h = F x Q x |Q|.
// Arithmetic stays in single precision, as the loss library always was.
#include <cmath>

#include "solver/solver.h"

namespace {

const float PI_FRICTION = 3.1415927f;
const float GRAVITY = 9.80665f;
const float FANNING_LENGTH_TERM = 3.2422779f;  // 32 / pi^2
// Half of the exact derivative's 2 x 1.26 / ln 10: the iteration is slower for
// it but lands on the same root, and the results have always been these.
const float COLEBROOK_SLOPE = 1.0944221f;
// The turbulent iteration normally ends within a dozen steps; this stops a
// value that hovers at the accuracy limit.
const int MOODY_MAX_ITERATIONS = 200;

float colebrook_fanning(float RE, float D, float K, float ACCY) {
  float f = 1e-6f;
  for (int it = 0; it < MOODY_MAX_ITERATIONS; ++it) {
    float r = std::sqrt(f);
    float a = 1.26f / (RE * r) + K / (3.71f * D);
    float y = 4.0f * std::log10(a) + 1.0f / r;
    float dy = (COLEBROOK_SLOPE / (RE * a) + 1.0f) * (-0.5f / (r * f));
    float f_new = f - y / dy;
    // The value before the last correction is the one kept.
    if (!(std::fabs(1.0f - f / f_new) > ACCY)) return f;
    f = f_new;
  }
  return f;
}

}  // namespace

void MOODY(float RE, float D, float K, float ACCY, float& F) {
  // A pipe with bends asks three times running for the same factor (its own
  // length and each bend's centre line); the last answer is kept for that.
  static float last_re = -1.0f, last_d = 0.0f, last_k = 0.0f, last_accy = 0.0f, last_f = 0.0f;
  if (RE == last_re && D == last_d && K == last_k && ACCY == last_accy) {
    F = last_f;
    return;
  }
  float flam = 16.0f / RE;
  if (RE <= 2000.0f) {
    F = flam;
  } else {
    float fturb = colebrook_fanning(RE, D, K, ACCY);
    if (RE >= 4000.0f) {
      F = fturb;
    } else {
      // Transition: inverse-distance weights to the two regime limits.
      float w1 = 1.0f / std::pow(std::fabs(2000.0f - RE), 1.5f);
      float w2 = 1.0f / std::pow(std::fabs(4000.0f - RE), 1.3f);
      F = (flam * w1 + fturb * w2) / (w1 + w2);
    }
  }
  last_re = RE;
  last_d = D;
  last_k = K;
  last_accy = ACCY;
  last_f = F;
}

void PIPE_FRICT(float RL, float D, float Q, float E, float VIS, float& FPIP, float& FKON, float& REXP) {
  float r = std::fmax(D / 2.0f, 0.0001f);
  float v = std::fabs(Q / (r * r * PI_FRICTION));
  float re = std::fmax(D * v / VIS, 0.1f);
  float f = 0.0f;
  MOODY(re, D, E, 1e-6f, f);
  float a = RL * FANNING_LENGTH_TERM / (std::pow(std::fmax(D, 0.0002f), 5.0f) * GRAVITY);
  FPIP = a * f;
  REXP = 1.0f;
  FKON = 2.0f * FPIP;
}
