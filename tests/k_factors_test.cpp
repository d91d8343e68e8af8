// The conversions of the K-factor assistants and the rounding of K factors.
// Expected values from the formulas evaluated in a short python3 script
// (single precision by packing to IEEE float where the dialogs keep one),
// then rounded as the dialogs round them.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/dialogs.h"
#include "dialogs/k_factors.h"

namespace {

double rounded6(double v) {
  SET_ACCURACY(v, 6);
  return v;
}

}  // namespace

TEST(KFactors, KvOfAKFactorPerVelocityHead) {
  // t = D^4 C_KV / (RHO20 Kvel) in single precision, D in metres; Kv = root t.
  struct Case {
    double d_mm, kvel, kv;
  } cases[] = {
      {100.0, 1.0, 400.230227},
      {50.0, 2.5, 63.281956},
      {25.0, 0.2, 55.933875},
  };
  for (const Case& c : cases) {
    const float t = kv_squared_of_kvel(c.d_mm, c.kvel);
    EXPECT_DOUBLE_EQ(rounded6(std::sqrt(static_cast<double>(t))), c.kv) << c.d_mm << " " << c.kvel;
  }
}

TEST(KFactors, KFactorsOfAKv) {
  // Kvel = D^4 C_KV / (Kv^2 RHO20); Kflow = Kvel / 2 / g / A^2 / 3600^2, in
  // single precision, the same at every diameter: Kflow Kv^2 = 1e5 / (RHO20 g).
  struct Case {
    double d_mm, kvel;
  } cases[] = {{100.0, 400.4606027356063}, {50.0, 25.028787670975394}};
  for (const Case& c : cases) {
    const double kvel = kvel_of_kv(c.d_mm, 20.0);
    EXPECT_NEAR(kvel, c.kvel, 1e-9 * c.kvel) << c.d_mm;
    const float kflow = kflow_of_kvel(kvel, kv_pipe_area(c.d_mm));
    EXPECT_EQ(kflow, 0.025540204718708992f) << c.d_mm;
    EXPECT_NEAR(kflow * 400.0, 10.21608, 1e-5);
    // And back: the Kvel of that Kflow.
    EXPECT_NEAR(kvel_of_kflow(kflow, kv_pipe_area(c.d_mm)), c.kvel, 1e-6 * c.kvel);
  }
}

TEST(KFactors, FlowAndPressureAndCv) {
  EXPECT_DOUBLE_EQ(factor_of_flow(10.0, 0.25), 20.0);
  EXPECT_DOUBLE_EQ(flow_of_factor(20.0, 0.25), 10.0);
  EXPECT_DOUBLE_EQ(rounded6(kv_of_us_cv(10.0)), 8.568055);
  EXPECT_DOUBLE_EQ(rounded6(us_cv_of_kv(10.0)), 11.671260);
  EXPECT_DOUBLE_EQ(rounded6(uk_cv_of_kv(10.0)), 9.718337);
  // A UK Cv is 0.83267248 times the US Cv of the same valve, and each comes back.
  EXPECT_NEAR(uk_cv_of_kv(7.0) / us_cv_of_kv(7.0), 0.83267248, 1e-15);
  EXPECT_NEAR(kv_of_us_cv(us_cv_of_kv(7.0)), 7.0, 1e-13);
  EXPECT_NEAR(kv_of_uk_cv(uk_cv_of_kv(7.0)), 7.0, 1e-13);
}

TEST(KFactors, FormFactorsOfTheConversion) {
  // F2 = A^2 g 2 3600^2, F1 = A g 3600^2 / 4, A = (D/1000)^2 pi / 4.
  struct Case {
    double d_mm, f2, f1;
  } cases[] = {
      {100.0, 15679.616471992827, 249548.8467302599},
      {50.0, 979.9760294995517, 62387.21168256497},
      {300.0, 1270048.9342314184, 2245939.6205723383},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(kflow_factor(c.d_mm), c.f2, 1e-9 * c.f2) << c.d_mm;
    EXPECT_NEAR(second_coefficient_factor(c.d_mm), c.f1, 1e-9 * c.f1) << c.d_mm;
  }
}

TEST(KFactors, NozzleFactors) {
  // At 50 mm, with the nozzle's single-precision pi: Kvel = A^2 7.2e14 / 1000
  // / Kn^2 and Kflow = 2832.544921875 / Kn^2, both in single precision.
  EXPECT_EQ(nozzle_kvel(50.0, 100.0), 277.5826416015625f);
  EXPECT_EQ(nozzle_kflow(100.0), 0.2832544921875f);
  EXPECT_DOUBLE_EQ(rounded6(std::sqrt(static_cast<double>(kn_squared_of_kvel(50.0, 1.0)))), 1666.08118);
  EXPECT_DOUBLE_EQ(rounded6(kn_of_kflow(0.01)), 532.216584);
  EXPECT_DOUBLE_EQ(rounded6(nozzle_flow_at_2_bar(100.0)), 141.421354);
  // The nozzle's Kn and Kvel go back and forth.
  const double kn = std::sqrt(static_cast<double>(kn_squared_of_kvel(50.0, 277.5826416015625)));
  EXPECT_NEAR(kn, 100.0, 1e-4);
}

TEST(KFactors, GeneralElementsOwnKv) {
  // t = D^4 0.001567961647 / Kvel with D in mm, single precision.
  EXPECT_DOUBLE_EQ(rounded6(std::sqrt(static_cast<double>(general_kv_squared_of_kvel(100.0, 1.0)))), 395.974964);
  EXPECT_NEAR(general_kvel_of_kv(100.0, 395.974964), 1.0, 1e-7);
  // Kflow of Kvel 1 at 100 mm: 1 / 2 / 9.806650161743164 / A^2 / 3600^2.
  EXPECT_EQ(general_kflow_of_kvel(1.0, kv_pipe_area(100.0)), 6.377707177307457e-05f);
  EXPECT_NEAR(general_kvel_of_kflow(6.377707177307457e-05, kv_pipe_area(100.0)), 1.0, 1e-7);
}

TEST(KFactors, KFactorRoundingKeepsSixSignificantDigits) {
  struct Case {
    double in;
    int ndec;
    double out;
  } cases[] = {
      {1.5747425e-7, 6, 1.57474e-7},    // 6 decimals would make it 0, a lossless valve
      {-1.5747425e-7, 6, -1.57474e-7},  // an equivalent length keeps its sign
      {4.452479447088464e-7, 6, 4.45248e-7},
      {12.3456789, 6, 12.345679},       // 6 decimals keep more than 6 digits
      {0.2, 6, 0.2},
      {0.123456789, 6, 0.123457},
      {0.0, 6, 0.0},
      {2500000.1234, 6, 2500000.1234},  // too large to round: as it stands
  };
  for (const Case& c : cases) {
    double v = c.in;
    SET_K_ACCURACY(v, c.ndec);
    EXPECT_DOUBLE_EQ(v, c.out) << c.in;
  }
}
