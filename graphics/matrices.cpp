// The 4x4 matrix helpers of the 2-D kernel. Matrices are single precision,
// stored column by column; a point is the row vector (x, y, z, 1) times the
// matrix, so the translation sits in row 4 and column 4 is never read. Every
// operator appends itself (A := A . OP): the newest acts last.
#include <cmath>

#include "graphics/kernel.h"

void TMQIDN(MAT4& A) {
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) A(i, j) = (i == j) ? 1.0f : 0.0f;
}

void TMQCPY(const MAT4& FROM, MAT4& TO) {
  for (int k = 0; k < 16; ++k) TO.data()[k] = FROM.data()[k];
}

void TMQPRD(MAT4& RESULT, const MAT4& OPERAT, const MAT4& CONCAT) {
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      float s = 0.0f;
      for (int k = 1; k <= 4; ++k) s += CONCAT(i, k) * OPERAT(k, j);
      RESULT(i, j) = s;
    }
}

namespace {

// A := A . OP
void append(MAT4& A, const MAT4& OP) {
  MAT4 R{"TMQ product"};
  TMQPRD(R, OP, A);
  TMQCPY(R, A);
}

}  // namespace

void TMQSHF(MAT4& A, float DX, float DY, float DZ) {
  MAT4 T{"TMQSHF"};
  TMQIDN(T);
  T(4, 1) = DX;
  T(4, 2) = DY;
  T(4, 3) = DZ;
  append(A, T);
}

void TMQSCA(MAT4& A, float SX, float SY, float SZ) {
  MAT4 S{"TMQSCA"};
  TMQIDN(S);
  S(1, 1) = SX;
  S(2, 2) = SY;
  S(3, 3) = SZ;
  append(A, S);
}

void TMQROT(MAT4& A, float ANGRAD, int IAXIS) {
  const float C = std::cos(ANGRAD), S = std::sin(ANGRAD);
  MAT4 R{"TMQROT"};
  TMQIDN(R);
  if (IAXIS == 3) {
    R(1, 1) = C;
    R(2, 2) = C;
    R(2, 1) = -S;
    R(1, 2) = S;
  } else if (IAXIS == 2) {
    R(1, 1) = C;
    R(3, 3) = C;
    R(3, 1) = S;
    R(1, 3) = -S;
  } else {
    R(2, 2) = C;
    R(3, 3) = C;
    R(3, 2) = -S;
    R(2, 3) = S;
  }
  append(A, R);
}

void TMQSHR(MAT4& A, int IAXIS, int IPAR, float TANA) {
  MAT4 H{"TMQSHR"};
  TMQIDN(H);
  H(IAXIS, IPAR) = TANA;
  append(A, H);
}

void TMQWRL(const MAT4& A, float XS, float YS, float& XW, float& YW) {
  const float D = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1);
  if (std::fabs(D) < 1.0e-8f) return;
  const float HYS = A(4, 2) - YS;
  const float DXS = A(4, 1) - XS;
  XW = (A(2, 1) * HYS - A(2, 2) * DXS) / D;
  YW = (A(1, 2) * DXS - A(1, 1) * HYS) / D;
}
