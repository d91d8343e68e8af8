// Bend coefficients, bend angles and pipes with bends.
#include <gtest/gtest.h>

#include "solver/solver.h"

namespace {

// Expected values: the bend table interpolated by four-point Lagrange
// polynomials (first by R/D in each e/D column, then across e/D), the angle
// factor likewise, K = (n + factor) x K90, F = K / (A^2 x 2g), plus the
// friction of the centre-line length 32 f L / (pi^2 g D^5) unless bends
// exclude length; worked in double precision by python3.
struct BenlosCase {
  float rd, ed;
  double want;
};

const BenlosCase BENLOS_CASES[] = {
    {1.5f, 0.0f, 0.18},                   // a table entry
    {50.0f, 0.0f, 0.6908305462653246},    // cubic through R/D 8, 9, 10, 100
    {20.0f, 0.0f, 0.19187131708870808},
    {1.5f, 0.0015f, 0.34935185185185186}, // between e/D columns
    {2.5f, 0.0003f, 0.161866},            // between rows and columns
    {1.5f, 0.02f, 0.7},                   // e/D above the table: the 0.01 column
    {1.5f, -0.001f, 0.18},                // negative e/D: the 0 column
    {100.0f, 0.005f, 0.0},                // last row
    {150.0f, 0.0f, 0.0},                  // beyond the table: the last row
};

TEST(Benlos, NinetyDegreeCoefficient) {
  for (const auto& c : BENLOS_CASES) {
    float k = -1.0f;
    BENLOS(c.rd, c.ed, k);
    EXPECT_NEAR(k, c.want, 1e-5 + 1e-5 * c.want) << "R/D " << c.rd << " e/D " << c.ed;
  }
}

TEST(Benlos, LookedUpAgainInAnyOrder) {
  // Coefficients already looked up are kept for the next bends: asked again
  // in the other order, after more cases than are kept, each case still gets
  // its own value.
  const int n = sizeof BENLOS_CASES / sizeof BENLOS_CASES[0];
  float first[n];
  for (int i = 0; i < n; ++i) BENLOS(BENLOS_CASES[i].rd, BENLOS_CASES[i].ed, first[i]);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = n - 1; i >= 0; --i) {
      float k = -1.0f;
      BENLOS(BENLOS_CASES[i].rd, BENLOS_CASES[i].ed, k);
      EXPECT_EQ(k, first[i]) << "R/D " << BENLOS_CASES[i].rd << " e/D " << BENLOS_CASES[i].ed;
    }
  }
}

struct BendCase {
  float e, rd, angle;
  int bend_type;
  double want;
};

// Pipe diameter 0.1 m, flow 0.01 m3/s, viscosity 1e-6 m2/s (Re 127324).
const BendCase BEND_CASES[] = {
    {0.0f, 1.5f, 90.0f, 1, 148.77914929661648},      // K 0.18 alone
    {0.0f, 1.5f, 90.0f, 0, 182.1378410413215},       // plus centre-line friction
    {4.6e-5f, 1.5f, 90.0f, 0, 216.03161591572524},   // rough
    {0.0f, 3.0f, 45.0f, 1, 68.00446949099512},       // angle factor interpolated
    {0.0f, 1.5f, 180.0f, 1, 233.58321480290397},     // half turn, inside the table
    {0.0f, 1.5f, 270.0f, 1, 446.33744788984944},     // three quarter turns
    {0.0f, 1.5f, 200.0f, 1, 353.8923295676432},      // two quarter turns and 20 degrees
    {1e-4f, 50.0f, 90.0f, 1, 5065.641616147759},     // long radius, e/D 0.001
    {2e-4f, 2.5f, 30.0f, 0, 149.7187142877757},
    // Many turns, the angle factor lost in their count (angle / 90 x K90):
    // below and beyond the quarter turns an int can count.
    {0.0f, 1.5f, 1.9e11f, 1, 314089315181.74585},
    {0.0f, 1.5f, 3.9e11f, 1, 644709646952.0046},
};

TEST(BendFrict, BendKindsAndAngles) {
  for (const auto& c : BEND_CASES) {
    float fben = 0.0f, fkon = 0.0f, rexp = 7.0f;
    BEND_FRICT(0.1f, 0.01f, c.e, 1e-6f, c.rd, c.angle, fben, fkon, rexp, c.bend_type);
    EXPECT_NEAR(fben, c.want, 2e-5 * c.want) << "angle " << c.angle << " R/D " << c.rd << " type " << c.bend_type;
    EXPECT_FLOAT_EQ(fkon, 2.0f * fben);
    EXPECT_EQ(rexp, 7.0f);  // left as it was
  }
}

TEST(BendFrict, NoTurnNoBendLoss) {
  float fben = 1.0f, fkon = 0.0f, rexp = 0.0f;
  BEND_FRICT(0.1f, 0.01f, 0.0f, 1e-6f, 1.5f, 0.0f, fben, fkon, rexp, 1);
  EXPECT_EQ(fben, 0.0f);
  BEND_FRICT(0.1f, 0.01f, 0.0f, 1e-6f, 1.5f, -30.0f, fben, fkon, rexp, 1);
  EXPECT_EQ(fben, 0.0f);
}

TEST(PipeFrictBend, PipeWithBends) {
  // 20 m of 0.1 m pipe, e = 4.6e-5 m, two 90-degree and one 45-degree bend
  // of R/D 1.5: the pipe's own length plus each bend (python3, as above).
  struct {
    int bend_type;
    double want;
  } cases[] = {{0, 3805.1382550983917}, {1, 3709.9472236644474}};
  for (const auto& c : cases) {
    float fpip = 0.0f, fkon = 0.0f, rexp = 0.0f;
    PIPE_FRICT_BEND(20.0f, 0.1f, 0.01f, 4.6e-5f, 1e-6f, 1.5f, 2, 1, fpip, fkon, rexp, c.bend_type);
    EXPECT_NEAR(fpip, c.want, 2e-5 * c.want) << "type " << c.bend_type;
    EXPECT_FLOAT_EQ(fkon, 2.0f * fpip);
    EXPECT_EQ(rexp, 1.0f);
  }
}

}  // namespace
