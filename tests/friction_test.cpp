// Fanning friction factor across the flow regimes and straight-pipe losses.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

// Expected values: the Colebrook equation in Fanning form,
// 1/sqrt(f) = -4 log10(k/(3.71 D) + 1.26/(Re sqrt f)), solved by bisection in
// double precision (python3), with 16/Re below Re 2000 and the weighted mean
// (weights 1/|2000-Re|^1.5, 1/|4000-Re|^1.3) between 2000 and 4000.
struct MoodyCase {
  float re, d, k;
  double want;
};

const MoodyCase MOODY_CASES[] = {
    {100.0f, 0.1f, 0.0f, 0.16},                          // laminar
    {2000.0f, 0.1f, 0.0f, 0.008},                        // laminar limit, exactly 16/2000
    {2500.0f, 0.1f, 0.0f, 0.008727089826664373},         // transition
    {3000.0f, 0.1f, 0.0f, 0.009776906002479884},         // transition midpoint
    {3500.0f, 0.1f, 1e-4f, 0.010312095864282538},        // transition, rough
    {4000.0f, 0.1f, 0.0f, 0.009988494269352832},         // turbulent from here
    {1e5f, 0.1f, 0.0f, 0.004501177384436688},            // smooth pipe
    {1e5f, 0.1f, 4.6e-5f, 0.005041928622428592},         // commercial steel
    {1e6f, 0.05f, 5e-4f, 0.00948262928733248},           // rough, e/D = 0.01
    {1e8f, 0.1f, 0.0f, 0.00148585788861921},             // very high Re, smooth
    {1e7f, 1.0f, 1e-3f, 0.00491358699034976},            // large rough pipe
};

TEST(Moody, LaminarTransitionTurbulent) {
  for (const auto& c : MOODY_CASES) {
    float f = -1.0f;
    MOODY(c.re, c.d, c.k, 1e-6f, f);
    EXPECT_NEAR(f, c.want, 2e-5 * c.want) << "Re " << c.re << " D " << c.d << " k " << c.k;
  }
}

TEST(Moody, TurbulentValueSatisfiesColebrook) {
  // The residual of the Fanning-form Colebrook equation at the returned factor.
  for (float re : {4000.0f, 2e4f, 3e5f, 5e6f}) {
    for (float k : {0.0f, 1e-5f, 1e-3f}) {
      float f = 0.0f;
      MOODY(re, 0.08f, k, 1e-6f, f);
      double lhs = 1.0 / std::sqrt(double(f));
      double rhs = -4.0 * std::log10(k / (3.71 * 0.08) + 1.26 / (re * std::sqrt(double(f))));
      EXPECT_NEAR(lhs, rhs, 1e-4 * lhs) << "Re " << re << " k " << k;
    }
  }
}

TEST(Moody, RegimeLimitsAreContinuousEnough) {
  // The transition blend meets its end values: just inside 2000 and 4000 it is
  // within a hair of the laminar and turbulent factors.
  float lam = 0.0f, just_above = 0.0f, turb = 0.0f, just_below = 0.0f;
  MOODY(2000.0f, 0.1f, 0.0f, 1e-6f, lam);
  MOODY(2000.5f, 0.1f, 0.0f, 1e-6f, just_above);
  MOODY(4000.0f, 0.1f, 0.0f, 1e-6f, turb);
  MOODY(3999.5f, 0.1f, 0.0f, 1e-6f, just_below);
  EXPECT_NEAR(just_above, lam, 1e-3 * lam);
  EXPECT_NEAR(just_below, turb, 1e-3 * turb);
}

TEST(Moody, IterationStopsWhenAccuracyCannotBeMet) {
  // An accuracy of 0 is never met in single precision; the capped iteration
  // still returns the converged factor.
  float f = 0.0f;
  MOODY(1e5f, 0.1f, 0.0f, 0.0f, f);
  EXPECT_NEAR(f, 0.004501177384436688, 2e-5 * 0.0045);
}

// The friction preparation both ways: sixteen pipes at once in AVX registers
// (the program's own path where the processor has AVX) and pipe by pipe (as
// a machine without AVX takes it). The lanes are skipped by name where they
// cannot run, so that a run says what it did not test.
enum class FrictionWay { LANES, SCALAR };

bool friction_lanes_run() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx");
#else
  return false;
#endif
}

// A failing instance names its way.
void PrintTo(FrictionWay way, std::ostream* os) { *os << (way == FrictionWay::LANES ? "lanes" : "scalar"); }

class PreparedFriction : public ::testing::TestWithParam<FrictionWay> {
 protected:
  void SetUp() override {
    if (GetParam() == FrictionWay::LANES && !friction_lanes_run())
      GTEST_SKIP() << "the friction lanes need AVX, which this machine does not have";
    KERNEL_PATH.IFORCE = GetParam() == FrictionWay::LANES ? KernelPath::WIDEST : KernelPath::NARROW;
  }
  void TearDown() override { KERNEL_PATH.IFORCE = KernelPath::WIDEST; }
};

INSTANTIATE_TEST_SUITE_P(BothWays, PreparedFriction, ::testing::Values(FrictionWay::LANES, FrictionWay::SCALAR),
                         [](const ::testing::TestParamInfo<FrictionWay>& info) {
                           return std::string(info.param == FrictionWay::LANES ? "Lanes" : "Scalar");
                         });

TEST_P(PreparedFriction, FactorsAreTheOnesWorkedOutWhenAsked) {
  // Factors worked out ahead for many pipes at once must be exactly those
  // MOODY works out alone: turbulent and transitional flows, rough and
  // smooth, a repeated pipe, a laminar one (nothing to prepare) and an
  // accuracy that is never met (the capped iteration).
  struct Case {
    float re, d, k;
  };
  const Case cases[] = {{1e5f, 0.1f, 0.0f},      {127324.0f, 0.1f, 4.6e-5f}, {2500.0f, 0.05f, 0.0f},
                        {3999.0f, 0.15f, 1e-3f}, {1e5f, 0.1f, 0.0f},         {6.3e6f, 0.2f, 2e-4f},
                        {1500.0f, 0.1f, 0.0f},   {4.2e4f, 0.02f, 4.6e-5f}};
  const int n = sizeof cases / sizeof cases[0];
  for (float accy : {1e-6f, 0.0f}) {
    std::vector<float> alone(n), re(n), d(n), k(n);
    for (int i = 0; i < n; ++i) {
      MOODY(cases[i].re, cases[i].d, cases[i].k, accy, alone[i]);
      re[i] = cases[i].re;
      d[i] = cases[i].d;
      k[i] = cases[i].k;
    }
    PREPARE_FRICTION_FACTORS(n, re.data(), d.data(), k.data(), accy);
    for (int i = n - 1; i >= 0; --i) {
      float f = -1.0f;
      MOODY(cases[i].re, cases[i].d, cases[i].k, accy, f);
      EXPECT_EQ(f, alone[i]) << "Re " << cases[i].re << " accuracy " << accy;
    }
  }
}

// Expected FPIP = 32 f L / (pi^2 g D^5) with f from the reference above at
// Re = D v / nu, v = |Q| / (pi D^2 / 4) (python3, double precision).
struct PipeCase {
  float l, d, q, e, vis;
  double want;
};

const PipeCase PIPE_CASES[] = {
    {100.0f, 0.1f, 0.01f, 4.6e-5f, 1e-6f, 16160.131403443464},   // Re 127324, rough
    {50.0f, 0.05f, -0.002f, 0.0f, 1e-6f, 275397.2108349013},     // reverse flow, smooth
    {10.0f, 0.02f, 1e-5f, 0.0f, 1e-6f, 25966860.135421623},      // laminar, Re 637
    {1.0f, 0.1f, 0.0f, 0.0f, 1e-6f, 5289925.3083241405},         // no flow: Re held at 0.1
    {200.0f, 0.2f, 0.05f, 2e-4f, 1.5e-6f, 1082.553980074848},    // Re 212207
};

TEST(PipeFrict, FlowCoefficientOfAStraightLength) {
  for (const auto& c : PIPE_CASES) {
    float fpip = 0.0f, fkon = 0.0f, rexp = 0.0f;
    PIPE_FRICT(c.l, c.d, c.q, c.e, c.vis, fpip, fkon, rexp);
    EXPECT_NEAR(fpip, c.want, 2e-5 * c.want) << "L " << c.l << " D " << c.d << " Q " << c.q;
    EXPECT_FLOAT_EQ(fkon, 2.0f * fpip);
    EXPECT_EQ(rexp, 1.0f);
  }
}

TEST(PipeFrict, TinyDiameterIsClamped) {
  // D = 0 uses a radius of 0.1 mm for the velocity and 0.2 mm in the length
  // term; the result is finite.
  float fpip = 0.0f, fkon = 0.0f, rexp = 0.0f;
  PIPE_FRICT(1.0f, 0.0f, 1e-9f, 0.0f, 1e-6f, fpip, fkon, rexp);
  EXPECT_TRUE(std::isfinite(fpip));
  EXPECT_GT(fpip, 0.0f);
}

}  // namespace

TEST_P(PreparedFriction, FactorsOfManyPipesAreTheOnesWorkedOutAlone) {
  // Hundreds of pipes, so that the lanes of the interleaved iteration fill and
  // empty at every step count: Reynolds numbers 2100 to 5e7, relative
  // roughness 0 to 0.05, two bores.
  std::vector<float> re, d, k;
  for (float bore : {0.02f, 0.3f})
    for (float rel : {0.0f, 1e-5f, 1e-4f, 1e-3f, 1e-2f, 5e-2f})
      for (int i = 0; i < 40; ++i) {
        re.push_back(2100.0f * std::pow(5e7f / 2100.0f, static_cast<float>(i) / 39.0f));
        d.push_back(bore);
        k.push_back(rel * bore);
      }
  const int n = static_cast<int>(re.size());
  PREPARE_FRICTION_FACTORS(0, nullptr, nullptr, nullptr, 1e-6f);  // nothing held
  std::vector<float> alone(n);
  for (int i = 0; i < n; ++i) MOODY(re[i], d[i], k[i], 1e-6f, alone[i]);
  PREPARE_FRICTION_FACTORS(n, re.data(), d.data(), k.data(), 1e-6f);
  for (int i = n - 1; i >= 0; --i) {
    float f = -1.0f;
    MOODY(re[i], d[i], k[i], 1e-6f, f);
    EXPECT_EQ(f, alone[i]) << "Re " << re[i] << " k " << k[i] << " d " << d[i];
  }
}

TEST_P(PreparedFriction, SolvedFactorsAreTheOnesMoodyGives) {
  // The factors solved for the pipes of a pass, without holding any for
  // MOODY: the reference factors, each pipe again beside itself (pipes in
  // series) and far from itself, and few pipes (two banks of lanes) or many
  // (four).
  std::vector<float> re, d, k;
  std::vector<double> want;
  for (int copy = 0; copy < 3; ++copy)
    for (const MoodyCase& c : MOODY_CASES)
      for (int twice = 0; twice < 2; ++twice) {
        re.push_back(c.re);
        d.push_back(c.d);
        k.push_back(c.k);
        want.push_back(c.want);
      }
  for (int n : {5, 17, static_cast<int>(re.size())}) {
    SCOPED_TRACE(n);
    std::vector<float> f(n, -1.0f);
    SOLVE_FRICTION_FACTORS(n, re.data(), d.data(), k.data(), 1e-6f, f.data());
    PREPARE_FRICTION_FACTORS(0, nullptr, nullptr, nullptr, 1e-6f);  // nothing held
    for (int i = 0; i < n; ++i) {
      float alone = 0.0f;
      MOODY(re[i], d[i], k[i], 1e-6f, alone);
      EXPECT_EQ(f[i], alone) << "Re " << re[i] << " d " << d[i] << " k " << k[i];
      EXPECT_NEAR(f[i], want[i], 2e-5 * want[i]) << "Re " << re[i];
    }
  }
}

// The eight-lane log10f is the library's to the last bit: on a sample of
// every positive float (velmor-logcheck tries all of them), the mantissas
// next to 1, 0.5 and 2, and lanes the library must answer itself (zero,
// negative, subnormal, infinite, NaN) mixed with ordinary ones.
TEST(Log10Eight, GivesTheLibrarysBits) {
#if defined(__x86_64__)
  const bool vector = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  const bool vector = false;
#endif
  // Without the vector steps the chosen path is the library itself.
  if (!vector) GTEST_SKIP() << "the vector log10f needs AVX2 and FMA, which this machine does not have";
  // The start-up check must take the vector steps that give the library's bits.
  EXPECT_TRUE(VECTOR_LOG10_AVAILABLE());
  auto bits = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  auto check = [&](const float* x, bool vector) {
    float got[8];
    if (vector)
      LOG10_EIGHT_VECTOR(x, got);
    else
      LOG10_EIGHT(x, got);
    for (int l = 0; l < 8; ++l)
      ASSERT_EQ(bits(got[l]), bits(std::log10(x[l]))) << "x " << x[l] << (vector ? " vector" : " chosen");
  };
  std::vector<float> xs;
  for (std::uint32_t b = 1; b < 0x7f800000u; b += 4093u) xs.push_back(std::bit_cast<float>(b));
  for (float m : {1.0f, 0.5f, 2.0f})
    for (int u = -40; u <= 40; ++u) xs.push_back(std::bit_cast<float>(bits(m) + u));
  const float odd[] = {0.0f, -0.0f, -1.0f, 1e-40f, INFINITY, NAN, -INFINITY, 0.01f,
                       3.7e-5f, 1.0f, 1e-45f, std::numeric_limits<float>::max(), 7.5f, -2.0f, 1e-38f, 123.0f};
  xs.insert(xs.end(), std::begin(odd), std::end(odd));
  while (xs.size() % 8 != 0) xs.push_back(1.5f);
  for (std::size_t i = 0; i < xs.size(); i += 8) {
    check(&xs[i], false);
    check(&xs[i], true);
  }
}
