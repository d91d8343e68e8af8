// Fluid property library.
#include <gtest/gtest.h>

#include "solver/solver.h"

TEST(FluidList, NamesOfTheDialog) {
  EXPECT_EQ(FLUIDS_C.FLUID_TYPES(1), "Fixed");
  EXPECT_EQ(FLUIDS_C.FLUID_TYPES(2), "Water");
  EXPECT_EQ(FLUIDS_C.FLUID_TYPES(3), "Sea water");
  EXPECT_EQ(FLUIDS_C.FLUID_TYPES(4), "10% Ethylene Glycol");
  EXPECT_EQ(FLUIDS_C.FLUID_TYPES(5), "20% Ethylene Glycol");
  // A line past the last name reads as blank, both just after the list and far beyond it.
  EXPECT_TRUE(FLUIDS_C.FLUID_TYPES(6).blank());
  EXPECT_TRUE(FLUIDS_C.FLUID_TYPES(101).blank());
  // Counts the library fluids only, so five names give 4.
  EXPECT_EQ(FLUIDS_N.NFLUID, 4);
}

// Rows outside a fluid's range repeat the values of its nearest end: water at 150 gives the 100
// degree row, and at -10 the 0.01 row. The rows at 65 and 65.5 lie on either side of the change of
// vapour pressure set.
TEST(Property, EveryFluidAtTheEndsAndInsideItsRange) {
  struct Case {
    int fluid;
    float t;
    // The two viscosities are tied by the density: kinematic = 1000 * dynamic / density, as in
    // 1000 * 1002.1 / 998.15 = 1.0040 for water at 20.
    double dens, visc_dyn, visc_kine, cp, vap;
  };
  // The polynomials evaluated in double from the single-precision
  // coefficients by a short script; the temperature clamped to the range,
  // vapour pressure from the logarithmic set up to 65 deg C inclusive.
  const Case cases[] = {
      {1, 0.01f, 999.841008, 1783.78326, 1.78406691, 4.21185678, 0.00611203718},
      {1, 20.0f, 998.15, 1002.1, 1.0040, 4.1832, 0.02337},  // to the digits of a water table
      {1, 50.005f, 988.025277, 547.40136, 0.554035785, 4.18139871, 0.123379165},
      {1, 65.0f, 980.540495, 433.527228, 0.442130876, 4.1879187, 0.250078382},
      {1, 65.5f, 980.268068, 430.412584, 0.43907641, 4.18819856, 0.2555104},
      {1, 100.0f, 958.36639, 280.73609, 0.292931902, 4.21890272, 1.01350176},
      {1, 150.0f, 958.36639, 280.73609, 0.292931902, 4.21890272, 1.01350176},
      {1, -10.0f, 999.841008, 1783.78326, 1.78406691, 4.21185678, 0.00611203718},
      {2, -1.91f, 1034.54054, 1991.26204, 1.92477913, 4.06939906, 0.00531021898},
      {2, 49.325f, 1018.56035, 593.833999, 0.583013072, 4.03484885, 0.119276111},
      {2, 65.5f, 1010.40006, 459.513269, 0.454783491, 4.04161136, 0.2555104},
      {2, 100.56f, 987.580015, 294.018472, 0.297716102, 4.07192985, 1.0339195},
      {2, 150.56f, 987.580015, 294.018472, 0.297716102, 4.07192985, 1.0339195},
      {2, -11.91f, 1034.54054, 1991.26204, 1.92477913, 4.06939906, 0.00531021898},
      {3, 0.01f, 1018.65986, 2069.24189, 2.03133742, 3.93961857, 0.00611203718},
      {3, 62.505f, 995.429108, 550.745897, 0.553274857, 4.04366763, 0.223455266},
      {3, 125.0f, 953.152327, 276.893586, 0.290502974, 4.15934265, 2.3205461},
      {3, 175.0f, 953.152327, 276.893586, 0.290502974, 4.15934265, 2.3205461},
      {4, 0.01f, 1035.71589, 2984.88689, 2.88195528, 3.7689608, 0.00611203718},
      {4, 62.505f, 1010.6551, 708.491683, 0.701022218, 3.911344, 0.223455266},
      {4, 65.0f, 1009.26019, 681.836415, 0.675580413, 3.91710235, 0.250078382},
      {4, 125.0f, 966.594488, 325.356882, 0.336601218, 4.05729003, 2.3205461},
      {4, -9.99f, 1035.71589, 2984.88689, 2.88195528, 3.7689608, 0.00611203718},
  };
  for (const Case& c : cases) {
    float dens = 0, visc_dyn = 0, visc_kine = 0, cp = 0, vap = 0;
    PROPERTY(c.fluid, c.t, dens, visc_dyn, visc_kine, cp, vap);
    // The water table row is given to 5 digits; the script rows to float accuracy.
    const double rel = c.t == 20.0f ? 5e-5 : 2e-6;
    EXPECT_NEAR(dens, c.dens, rel * c.dens) << c.fluid << " at " << c.t;
    EXPECT_NEAR(visc_dyn, c.visc_dyn, rel * c.visc_dyn) << c.fluid << " at " << c.t;
    EXPECT_NEAR(visc_kine, c.visc_kine, rel * c.visc_kine) << c.fluid << " at " << c.t;
    EXPECT_NEAR(cp, c.cp, rel * c.cp) << c.fluid << " at " << c.t;
    // The table's 0.02337 has only four significant digits and lies about 9e-5 (relative) from the
    // polynomial's 0.023368, so 5e-5 would be too tight here.
    EXPECT_NEAR(vap, c.vap, (c.t == 20.0f ? 2e-4 : 1e-5) * c.vap) << c.fluid << " at " << c.t;
  }
}

// The ids lie on both sides of the library's 1 to 4. Each output starts with its own value, so a
// write to any of them, or a swap, shows up; exact comparison is right because nothing may be
// computed.
TEST(Property, NoLibraryFluidLeavesTheTypedValues) {
  for (int id : {0, -1, 5, 100}) {
    float dens = 1, visc_dyn = 2, visc_kine = 3, cp = 4, vap = 5;
    PROPERTY(id, 20.0f, dens, visc_dyn, visc_kine, cp, vap);
    EXPECT_EQ(dens, 1.0f) << id;
    EXPECT_EQ(visc_dyn, 2.0f);
    EXPECT_EQ(visc_kine, 3.0f);
    EXPECT_EQ(cp, 4.0f);
    EXPECT_EQ(vap, 5.0f);
  }
}

TEST(EvalPoly, ConstantTermFirstAndLowDegrees) {
  const float c[] = {1.0f, -2.0f, 0.5f, 3.0f};
  EXPECT_FLOAT_EQ(EVAL_POLY(c, 3, 2.0f), 1 - 4 + 2 + 24);  // 23
  // Degree 1 uses the first two coefficients only: 1 + (-2)(-3) = 7.
  EXPECT_FLOAT_EQ(EVAL_POLY(c, 1, -3.0f), 7.0f);
  EXPECT_EQ(EVAL_POLY(c, 0, 9.0f), 1.0f);   // degree below 1: the constant
  EXPECT_EQ(EVAL_POLY(c, -2, 9.0f), 1.0f);
  const double c8[] = {0.25, 0.0, 0.0, 0.0, 1.0};
  // 0.25 + 3^4 = 81.25; with degree 2 below, the fourth-power term is left out and only the
  // constant remains.
  EXPECT_DOUBLE_EQ(EVAL_POLY8(c8, 4, 3.0), 81.25);
  EXPECT_DOUBLE_EQ(EVAL_POLY8(c8, 2, 3.0), 0.25);
}
