// Fluid property library: four library fluids whose density, viscosity,
// specific heat and vapour pressure are polynomials in the temperature (deg C),
// valid over each fluid's range. Units: density kg/m3, dynamic viscosity
// micro-Pa s (its logarithm is the polynomial), kinematic viscosity cSt,
// specific heat kJ/(kg K), vapour pressure bar absolute.
#include "solver/solver.h"

#include <algorithm>
#include <cmath>

FLUIDS_C_BLOCK FLUIDS_C;
FLUIDS_N_BLOCK FLUIDS_N;

FLUIDS_C_BLOCK::FLUIDS_C_BLOCK() {
  FLUID_TYPES(1) = "Fixed";
  FLUID_TYPES(2) = "Water";
  FLUID_TYPES(3) = "Sea water";
  FLUID_TYPES(4) = "10% Ethylene Glycol";
  FLUID_TYPES(5) = "20% Ethylene Glycol";
}

namespace {

constexpr int LIBRARY_FLUIDS = 4;

// Per fluid, coefficients 1..8 (constant term first), as stored.
constexpr float DENS[LIBRARY_FLUIDS][8] = {
    {999.8405f, 0.04931365f, -0.007550817f, 4.726509e-05f, -2.416569e-07f, 6.835348e-10f, -8.320686e-13f, 0.0f},
    {1034.214f, -0.1764285f, -0.002857143f, 0, 0, 0, 0, 0},
    {1018.66205f, -0.21929245f, -0.0024382826f, 0, 0, 0, 0, 0},
    {1035.7184f, -0.24894531f, -0.0024323668f, 0, 0, 0, 0, 0},
};
constexpr float VISC[LIBRARY_FLUIDS][8] = {
    {7.486832f, -0.03403595f, 0.0003052903f, -2.572919e-06f, 1.469053e-08f, -4.49634e-11f, 5.477489e-14f, 0.0f},
    {7.537302f, -0.03067011f, 0.0001749655f, -5.298282e-07f, 0, 0, 0, 0},
    {7.6352334f, -0.029583782f, 0.00016092269f, -4.2395874e-07f, 0, 0, 0, 0},
    {8.001643f, -0.032606672f, 0.00018795565f, -5.5177907e-07f, 0, 0, 0, 0},
};
constexpr float CP[LIBRARY_FLUIDS][8] = {
    {4.211882f, -0.002533842f, 7.260989e-05f, -1.052053e-06f, 9.418252e-09f, -4.618329e-11f, 1.185614e-13f,
     -1.219476e-16f},
    {4.064466f, -0.0024451576f, 7.006854e-05f, -1.0152312e-06f, 9.088613e-09f, -4.4566874e-11f, 1.1441175e-13f,
     -1.176794e-16f},
    {3.9396029f, 0.0015718733f, 1.4883606e-06f, 0, 0, 0, 0, 0},
    {3.7689383f, 0.0022497994f, 4.5611506e-07f, 0, 0, 0, 0, 0},
};
// The same two vapour pressure sets serve all four fluids.
constexpr float VAP_LOG[8] = {-5.098222f, 0.07266651f, -0.000301189f, 1.226777e-06f,
                              -5.773478e-09f, 2.977256e-11f, -9.211342e-14f, 0.0f};
constexpr float VAP_BAR[8] = {0.2223515f, -0.01115334f, 0.0002605499f, -2.342841e-06f,
                              1.670232e-08f, -2.640548e-12f, 0.0f, 0.0f};
constexpr float RANGE[LIBRARY_FLUIDS][3] = {
    {0.01f, 65.0f, 100.0f},
    {-1.91f, 65.0f, 100.56f},
    {0.01f, 65.0f, 125.0f},
    {0.01f, 65.0f, 125.0f},
};

// X^I by squaring and multiplying in the precision of X, as the run-time of
// real-to-integer powers does it.
template <typename Real>
Real integer_power(Real x, int i) {
  Real p = 1;
  for (unsigned u = static_cast<unsigned>(i); u != 0;) {
    if (u & 1u) p *= x;
    u >>= 1;
    if (u != 0) x *= x;
  }
  return p;
}

template <typename Real>
Real eval_poly(const Real* COEFF, int N, Real X) {
  Real sum = COEFF[0];
  for (int i = 1; i <= N; ++i) sum += COEFF[i] * integer_power(X, i);
  return sum;
}

}  // namespace

FLUIDS_N_BLOCK::FLUIDS_N_BLOCK() {
  NFLUID = LIBRARY_FLUIDS;
  for (int f = 1; f <= LIBRARY_FLUIDS; ++f) {
    for (int i = 1; i <= 8; ++i) {
      COEFF_DENS(i, f) = DENS[f - 1][i - 1];
      COEFF_VISC(i, f) = VISC[f - 1][i - 1];
      COEFF_CP(i, f) = CP[f - 1][i - 1];
      COEFF_VAP(i, 1, f) = VAP_LOG[i - 1];
      COEFF_VAP(i, 2, f) = VAP_BAR[i - 1];
    }
    for (int i = 1; i <= 3; ++i) TRANGE(i, f) = RANGE[f - 1][i - 1];
  }
}

void FLUIDS() {}

float EVAL_POLY(const float* COEFF, int N, float X) { return eval_poly<float>(COEFF, N, X); }

double EVAL_POLY8(const double* COEFF, int N, double X) { return eval_poly<double>(COEFF, N, X); }

void PROPERTY(int ID_IN, float TIN, float& DENSITY, float& VISC_DYN, float& VISC_KINE, float& CP, float& VAP) {
  if (ID_IN < 1 || ID_IN > FLUIDS_N.NFLUID) return;
  // Outside its range a fluid takes the value at the nearer end, silently.
  float t = std::max(TIN, FLUIDS_N.TRANGE(1, ID_IN));
  t = std::min(t, FLUIDS_N.TRANGE(3, ID_IN));
  DENSITY = EVAL_POLY(FLUIDS_N.COEFF_DENS.column(ID_IN), 7, t);
  VISC_DYN = std::exp(EVAL_POLY(FLUIDS_N.COEFF_VISC.column(ID_IN), 7, t));
  VISC_KINE = VISC_DYN / DENSITY;
  CP = EVAL_POLY(FLUIDS_N.COEFF_CP.column(ID_IN), 7, t);
  const float* vap = FLUIDS_N.COEFF_VAP.plane(ID_IN);
  if (t <= FLUIDS_N.TRANGE(2, ID_IN)) {
    VAP = std::exp(EVAL_POLY(vap, 7, t));
  } else {
    VAP = EVAL_POLY(vap + 8, 7, t);
  }
}
