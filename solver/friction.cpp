// Friction factor and straight-pipe losses. Inputs are SI (diameters, roughness
// and lengths in m, kinematic viscosity in m2/s, flow in m3/s); a loss comes
// back as the flow coefficient F in metres, head loss h = F x Q x |Q|.
// Arithmetic stays in single precision, as the loss library always was.
#include <bit>
#include <cmath>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FRICTION_X86_LANES 1
#include <immintrin.h>
#endif

#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "platform/numbers.h"

namespace {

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

// Turbulent factors worked out ahead for a whole linearisation, kept by
// exact inputs. Where the processor has AVX the Newton iterations of sixteen
// pipes run together; each pipe's steps are the very ones colebrook_fanning
// takes.
constexpr int HELD_SLOTS = 4096;  // a power of two, above twice MAX_ELEMENTS
struct HeldFactor {
  unsigned round = 0;  // valid when equal to HELD_ROUND
  float re, d, k, accy, f;
};
HeldFactor HELD[HELD_SLOTS];
unsigned HELD_ROUND = 0;

unsigned bits_of(float x) { return std::bit_cast<unsigned>(x); }

bool same(const HeldFactor& h, float RE, float D, float K, float ACCY) {
  return bits_of(h.re) == bits_of(RE) && bits_of(h.d) == bits_of(D) && bits_of(h.k) == bits_of(K) &&
         bits_of(h.accy) == bits_of(ACCY);
}

unsigned held_slot(float RE, float D, float K) {
  unsigned h = bits_of(RE) * 2654435761u ^ bits_of(D) * 2246822519u ^ bits_of(K) * 3266489917u;
  return (h ^ (h >> 15)) & (HELD_SLOTS - 1);
}

const HeldFactor* held_factor(float RE, float D, float K, float ACCY) {
  if (!KEEPING()) return nullptr;
  for (unsigned s = held_slot(RE, D, K), n = 0; n < HELD_SLOTS; s = (s + 1) & (HELD_SLOTS - 1), ++n) {
    const HeldFactor& h = HELD[s];
    if (h.round != HELD_ROUND) return nullptr;
    if (same(h, RE, D, K, ACCY)) return &h;
  }
  return nullptr;
}

// Where the factor went; null when every slot is taken.
HeldFactor* hold_factor(float RE, float D, float K, float ACCY, float f) {
  if (!KEEPING()) return nullptr;
  for (unsigned s = held_slot(RE, D, K), n = 0; n < HELD_SLOTS; s = (s + 1) & (HELD_SLOTS - 1), ++n) {
    HeldFactor& h = HELD[s];
    if (h.round == HELD_ROUND && !same(h, RE, D, K, ACCY)) continue;
    h = {HELD_ROUND, RE, D, K, ACCY, f};
    return &h;
  }
  return nullptr;
}

// The slot holding the factor of these inputs, or where it goes (found
// false), in one walk; null when every slot is taken by other inputs.
HeldFactor* find_or_claim(float RE, float D, float K, float ACCY, bool& found) {
  for (unsigned s = held_slot(RE, D, K), n = 0; n < HELD_SLOTS; s = (s + 1) & (HELD_SLOTS - 1), ++n) {
    HeldFactor& h = HELD[s];
    if (h.round != HELD_ROUND) {
      found = false;
      return &h;
    }
    if (same(h, RE, D, K, ACCY)) {
      found = true;
      return &h;
    }
  }
  found = false;
  return nullptr;
}

// Where each pipe's factor of the last preparation is held (null where none).
std::vector<const HeldFactor*> HELD_AT;

// A caller may ask again at once for the same factor (a bend after the
// pipe's own length); MOODY keeps its last answer for that.
struct LastMoody {
  float re = -1.0f, d = 0.0f, k = 0.0f, accy = 0.0f, f = 0.0f;
};
LastMoody LAST_MOODY;

// D^5 of the last few bores: a network has few of them.
struct Bore {
  float d = -1.0f, fifth = 0.0f;
};
Bore BORES[4];
int OLDEST_BORE = 0;

// The factor MOODY gives at RE above the laminar limit, FTURB the turbulent
// one there.
float beyond_laminar(float RE, float FTURB) {
  float flam = 16.0f / RE;
  if (RE >= 4000.0f) return FTURB;
  // Transition: inverse-distance weights to the two regime limits.
  float p1 = std::pow(std::fabs(2000.0f - RE), 1.5f);
  float p2 = std::pow(std::fabs(4000.0f - RE), 1.3f);
  return (flam / p1 + FTURB / p2) / (1.0f / p1 + 1.0f / p2);
}

#if defined(FRICTION_X86_LANES)
// The same steps for sixteen pipes at once in AVX registers: square roots,
// products, quotients and sums are IEEE single operations lane by lane, in
// the order the scalar steps take them (no fused multiply-add); the
// logarithm is the library's, eight at once where that gives its results.
// Whether the processor has AVX, which those steps need (eight floats a
// register, two registers for the sixteen pipes).
const bool HAS_AVX = __builtin_cpu_supports("avx");

// Solves the pipes PIPES[0..N) (indices into RE, D, K), the factor of
// PIPES[k] into OUT[k]. Each pipe's steps are its own: how the pipes are
// shared between lanes, or between calls, changes no factor.
__attribute__((target("avx"))) void solve_lanes(int N, const int* PIPES, const float* RE, const float* D,
                                                const float* K, float ACCY, float* OUT) {
  // Four banks of eight lanes where there are pipes for them, else two:
  // their steps are independent, so some run while others wait for their
  // quotients and logarithms.
  constexpr int LANES = 32;
  const int lanes = N > 24 ? 32 : 16;
  // kd: the roughness term K / (3.71 D), the same at every step.
  alignas(32) float re[LANES], kd[LANES], f[LANES], a[LANES], lg[LANES], change[LANES], f_new[LANES];
  const bool vector_log = VECTOR_LOG10_AVAILABLE();
  int at[LANES];
  // A lane's steps count from the step it took its pipe at.
  int started[LANES];
  int step = 0;
  alignas(32) int active[LANES];  // all ones where a lane has a pipe
  int next = 0;
  int busy = 0;
  // A lane that is free takes the next pipe; an idle lane works on harmless
  // numbers that nobody reads.
  auto fill = [&](int lane) {
    if (next < N) {
      const int i = PIPES[next];
      at[lane] = next++;
      re[lane] = RE[i];
      kd[lane] = K[i] / (3.71f * D[i]);
      f[lane] = 1e-6f;
      started[lane] = step;
      active[lane] = -1;
      ++busy;
      return;
    }
    at[lane] = -1;
    active[lane] = 0;
    re[lane] = 1e5f;
    kd[lane] = 0.0f;
    f[lane] = 0.01f;
  };
  for (int lane = 0; lane < lanes; ++lane) fill(lane);
  const __m256 sign = _mm256_set1_ps(-0.0f);
  alignas(32) float root[LANES];
  // No lane reaches its last step before this one.
  int last_step = MOODY_MAX_ITERATIONS;
  const __m256 accy = _mm256_set1_ps(ACCY);
  while (busy > 0) {
    ++step;
    for (int h = 0; h < lanes; h += 8) {
      const __m256 vre = _mm256_load_ps(re + h);
      const __m256 r = _mm256_sqrt_ps(_mm256_load_ps(f + h));
      _mm256_store_ps(root + h, r);
      _mm256_store_ps(a + h, _mm256_add_ps(_mm256_div_ps(_mm256_set1_ps(1.26f), _mm256_mul_ps(vre, r)),
                                           _mm256_load_ps(kd + h)));
    }
    if (vector_log) {
      // The start-up check said the vector steps give the library's bits.
      for (int h = 0; h < lanes; h += 8) LOG10_EIGHT_VECTOR(a + h, lg + h);
    } else {
      for (int lane = 0; lane < lanes; ++lane) lg[lane] = at[lane] >= 0 ? std::log10(a[lane]) : 0.0f;
    }
    for (int h = 0; h < lanes; h += 8) {
      const __m256 vre = _mm256_load_ps(re + h), fl = _mm256_load_ps(f + h);
      const __m256 r = _mm256_load_ps(root + h), va = _mm256_load_ps(a + h);
      const __m256 y = _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(4.0f), _mm256_load_ps(lg + h)),
                                     _mm256_div_ps(_mm256_set1_ps(1.0f), r));
      const __m256 dy = _mm256_mul_ps(
          _mm256_add_ps(_mm256_div_ps(_mm256_set1_ps(COLEBROOK_SLOPE), _mm256_mul_ps(vre, va)), _mm256_set1_ps(1.0f)),
          _mm256_div_ps(_mm256_set1_ps(-0.5f), _mm256_mul_ps(r, fl)));
      const __m256 fn = _mm256_sub_ps(fl, _mm256_div_ps(y, dy));
      _mm256_store_ps(f_new + h, fn);
      _mm256_store_ps(change + h,
                      _mm256_andnot_ps(sign, _mm256_sub_ps(_mm256_set1_ps(1.0f), _mm256_div_ps(fl, fn))));
    }
    // Most steps end no lane: then every busy lane takes its new value at
    // once.
    unsigned ending = 0;
    for (int h = 0; h < lanes; h += 8) {
      const __m256 on = _mm256_load_ps(reinterpret_cast<const float*>(active + h));
      const __m256 goes_on = _mm256_cmp_ps(_mm256_load_ps(change + h), accy, _CMP_GT_OQ);
      ending |= static_cast<unsigned>(_mm256_movemask_ps(_mm256_andnot_ps(goes_on, on))) << h;
    }
    if (step < last_step) {
      // No lane is at its last step: the busy lanes that go on take their
      // new values at once, the ending ones (their value before the last
      // correction) take the next pipes.
      for (int h = 0; h < lanes; h += 8) {
        const __m256 on = _mm256_load_ps(reinterpret_cast<const float*>(active + h));
        const __m256 goes_on = _mm256_cmp_ps(_mm256_load_ps(change + h), accy, _CMP_GT_OQ);
        _mm256_store_ps(f + h,
                        _mm256_blendv_ps(_mm256_load_ps(f + h), _mm256_load_ps(f_new + h), _mm256_and_ps(on, goes_on)));
      }
      for (; ending != 0; ending &= ending - 1) {
        const int lane = __builtin_ctz(ending);
        OUT[at[lane]] = f[lane];
        --busy;
        fill(lane);
      }
      continue;
    }
    for (int lane = 0; lane < lanes; ++lane) {
      if (at[lane] < 0) continue;
      if (!(change[lane] > ACCY)) {
        OUT[at[lane]] = f[lane];  // the value before the last correction
      } else if (step - started[lane] >= MOODY_MAX_ITERATIONS) {
        OUT[at[lane]] = f_new[lane];
      } else {
        f[lane] = f_new[lane];
        continue;
      }
      --busy;
      fill(lane);
    }
    last_step = MOODY_MAX_ITERATIONS + step;
    for (int lane = 0; lane < lanes; ++lane)
      if (at[lane] >= 0) last_step = std::min(last_step, started[lane] + MOODY_MAX_ITERATIONS);
  }
}

void prepare_lanes(int N, const float* RE, const float* D, const float* K, float ACCY) {
  // not reset: scratch that keeps only its room, filled at every call
  static std::vector<int> pipes;
  static std::vector<HeldFactor*> slots;
  static std::vector<float> factors;
  pipes.clear();
  slots.clear();
  for (int i = 0; i < N; ++i) {
    if (RE[i] <= 2000.0f) continue;
    if (!KEEPING()) {
      HELD_AT[i] = nullptr;  // worked out where it is asked for
      continue;
    }
    bool found = false;
    HeldFactor* slot = find_or_claim(RE[i], D[i], K[i], ACCY, found);
    HELD_AT[i] = slot;
    // Without a slot the factor is worked out where it is asked for.
    if (found || slot == nullptr) continue;
    *slot = {HELD_ROUND, RE[i], D[i], K[i], ACCY, 0.0f};
    pipes.push_back(i);
    slots.push_back(slot);
  }
  const int n = static_cast<int>(pipes.size());
  factors.resize(n);
  solve_lanes(n, pipes.data(), RE, D, K, ACCY, factors.data());
  for (int k = 0; k < n; ++k) slots[k]->f = factors[k];
}
#endif

}  // namespace

void PREPARE_FRICTION_FACTORS(int N, const float* RE, const float* D, const float* K, float ACCY, float* F) {
  if (++HELD_ROUND == 0) {  // after 2^32 rounds every slot must be seen as old
    for (HeldFactor& h : HELD) h.round = 0;
    HELD_ROUND = 1;
  }
  HELD_AT.assign(N, nullptr);
#if defined(FRICTION_X86_LANES)
  if (HAS_AVX && KERNEL_PATH.IFORCE == KernelPath::WIDEST) {
    prepare_lanes(N, RE, D, K, ACCY);
  } else
#endif
  {
    for (int i = 0; i < N; ++i) {
      if (RE[i] <= 2000.0f) continue;
      if ((HELD_AT[i] = held_factor(RE[i], D[i], K[i], ACCY)) != nullptr) continue;
      HELD_AT[i] = hold_factor(RE[i], D[i], K[i], ACCY, colebrook_fanning(RE[i], D[i], K[i], ACCY));
    }
  }
  if (F == nullptr) return;
  for (int i = 0; i < N; ++i) {
    if (RE[i] <= 2000.0f) {
      F[i] = 16.0f / RE[i];
    } else {
      const float fturb = HELD_AT[i] != nullptr ? HELD_AT[i]->f : colebrook_fanning(RE[i], D[i], K[i], ACCY);
      F[i] = beyond_laminar(RE[i], fturb);
    }
  }
}

namespace {

// The pipes of one SOLVE_FRICTION_FACTORS by exact inputs: pipes in series
// carry the same flow, and one of each set of inputs is solved.
constexpr int SOLVED_SLOTS = 2048;  // a power of two, above twice MAX_ELEMENTS
// Sixteen bytes a slot: the round in the high bits of the tag, the first of
// the call's pipes with these inputs in its low bits.
constexpr unsigned SOLVED_FIRST_BITS = 11;
static_assert(MAX_ELEMENTS <= 1 << SOLVED_FIRST_BITS && 2 * MAX_ELEMENTS <= SOLVED_SLOTS);
struct Solved {
  unsigned tag = 0;  // of this call when its round bits are SOLVED_ROUND's
  unsigned re = 0, d = 0, k = 0;
};
// not reset: slots of old rounds are not read
Solved SOLVED[SOLVED_SLOTS];
unsigned SOLVED_ROUND = 0;  // below 2^(32 - SOLVED_FIRST_BITS)

}  // namespace

void SOLVE_FRICTION_FACTORS(int N, const float* RE, const float* D, const float* K, float ACCY, float* F) {
  // not reset: scratch that keeps only its room, filled at every call
  static std::vector<int> turbulent, same_as;
  static std::vector<float> factors;
  turbulent.clear();
  same_as.assign(N, -1);
  if (++SOLVED_ROUND == 1u << (32 - SOLVED_FIRST_BITS)) {  // every slot must be seen as old
    for (Solved& h : SOLVED) h.tag = 0;
    SOLVED_ROUND = 1;
  }
  const unsigned round = SOLVED_ROUND << SOLVED_FIRST_BITS;
  for (int i = 0; i < N; ++i) {
    if (RE[i] <= 2000.0f) {
      F[i] = 16.0f / RE[i];
      continue;
    }
    const unsigned re = bits_of(RE[i]), d = bits_of(D[i]), k = bits_of(K[i]);
    // Pipes in series mostly stand one after another.
    if (i > 0 && bits_of(RE[i - 1]) == re && bits_of(D[i - 1]) == d && bits_of(K[i - 1]) == k) {
      same_as[i] = same_as[i - 1] >= 0 ? same_as[i - 1] : i - 1;
      continue;
    }
    bool found = false;
    if (i >= 1 << SOLVED_FIRST_BITS) {  // beyond what a slot can name: solved as it is
      turbulent.push_back(i);
      continue;
    }
    for (unsigned s = held_slot(RE[i], D[i], K[i]) & (SOLVED_SLOTS - 1), n = 0; n < SOLVED_SLOTS;
         s = (s + 1) & (SOLVED_SLOTS - 1), ++n) {
      Solved& h = SOLVED[s];
      if ((h.tag & ~((1u << SOLVED_FIRST_BITS) - 1)) != round) {
        h = {round | static_cast<unsigned>(i), re, d, k};
        break;
      }
      if (h.re == re && h.d == d && h.k == k) {
        same_as[i] = static_cast<int>(h.tag & ((1u << SOLVED_FIRST_BITS) - 1));
        found = true;
        break;
      }
    }
    if (!found) turbulent.push_back(i);
  }
  const int n = static_cast<int>(turbulent.size());
  factors.resize(n);
#if defined(FRICTION_X86_LANES)
  if (HAS_AVX && KERNEL_PATH.IFORCE == KernelPath::WIDEST) {
    solve_lanes(n, turbulent.data(), RE, D, K, ACCY, factors.data());
  } else
#endif
  {
    for (int k = 0; k < n; ++k) {
      const int i = turbulent[k];
      factors[k] = colebrook_fanning(RE[i], D[i], K[i], ACCY);
    }
  }
  for (int k = 0; k < n; ++k) {
    const int i = turbulent[k];
    F[i] = beyond_laminar(RE[i], factors[k]);
  }
  for (int i = 0; i < N; ++i)
    if (same_as[i] >= 0) F[i] = F[same_as[i]];
}

void FORGET_HELD_FRICTION_FACTORS() {
  for (HeldFactor& h : HELD) h.round = 0;
  HELD_ROUND = 1;  // no slot holds a factor of this round
  HELD_AT.clear();
  LAST_MOODY = LastMoody{};
  for (Bore& b : BORES) b = Bore{};
  OLDEST_BORE = 0;
}

void MOODY(float RE, float D, float K, float ACCY, float& F) {
  float& last_re = LAST_MOODY.re;
  float& last_d = LAST_MOODY.d;
  float& last_k = LAST_MOODY.k;
  float& last_accy = LAST_MOODY.accy;
  float& last_f = LAST_MOODY.f;
  if (KEEPING() && RE == last_re && D == last_d && K == last_k && ACCY == last_accy) {
    F = last_f;
    return;
  }
  if (RE <= 2000.0f) {
    F = 16.0f / RE;
  } else {
    const HeldFactor* held = held_factor(RE, D, K, ACCY);
    F = beyond_laminar(RE, held != nullptr ? held->f : colebrook_fanning(RE, D, K, ACCY));
  }
  last_re = RE;
  last_d = D;
  last_k = K;
  last_accy = ACCY;
  last_f = F;
}

PipeFriction PIPE_FRICTION(float D, float Q, float E, float VIS) {
  return PIPE_FRICTION_AT(PIPE_REYNOLDS(D, Q, VIS), D, E);
}

PipeFriction PIPE_FRICTION_AT(float RE, float D, float E) {
  float f = 0.0f;
  MOODY(RE, D, E, PIPE_ACCURACY, f);
  const float dd = at_least(D, 0.0002f);
  if (!KEEPING()) return {f, pow4(dd) * dd};
  int b = 0;
  while (b < 4 && bits_of(BORES[b].d) != bits_of(dd)) ++b;
  if (b == 4) {
    b = OLDEST_BORE;
    OLDEST_BORE = (OLDEST_BORE + 1) % 4;
    BORES[b] = {dd, pow4(dd) * dd};
  }
  return {f, BORES[b].fifth};
}

void PIPE_FRICT(float RL, float D, float Q, float E, float VIS, float& FPIP, float& FKON, float& REXP) {
  FPIP = PIPE_FRICTION(D, Q, E, VIS).loss(RL);
  REXP = 1.0f;
  FKON = 2.0f * FPIP;
}
