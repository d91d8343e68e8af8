// Table interpolation: four-point Lagrange polynomials over a window of the
// table, in single precision. Tables are X(1..N) ascending with Y(1..N).
#include "solver/solver.h"

#include <algorithm>

void GETUSE(const float* X, int N, float XREQ, int& ISTART, int& IERR) {
  IERR = 1;
  if (N < 1 || XREQ < X[0]) return;
  for (int i = 2; i <= N; ++i) {
    if (X[i - 1] >= XREQ) {
      // The window straddles XREQ, shifted inwards at both ends of the table.
      ISTART = std::max(1, std::min(i - 2, N - 3));
      IERR = 0;
      return;
    }
  }
}

void LAGRNL(const float* X, float XP, int I, int N, float& P) {
  P = 1.0f;
  for (int j = 1; j <= N; ++j) {
    if (j != I) P *= XP - X[j - 1];
  }
}

void LAGINT(const float* X, const float* Y, float XREQ, float& YOUT, int N) {
  float sum = 0.0f;
  for (int i = 1; i <= N; ++i) {
    float top = 0.0f;
    float bottom = 0.0f;
    LAGRNL(X, XREQ, i, N, top);
    LAGRNL(X, X[i - 1], i, N, bottom);
    sum += Y[i - 1] * top / bottom;
  }
  YOUT = sum;
}

void INTERP(const float* X, const float* Y, int N, float XREQ, float& YOUT) {
  int istart = 1;
  int ierr = 0;
  GETUSE(X, N, XREQ, istart, ierr);
  if (ierr != 0) return;
  int np = std::min(N, 4);
  LAGINT(X + istart - 1, Y + istart - 1, XREQ, YOUT, np);
}

void INTRP1(const float* X, const float* Y, int N, float XREQ, float& YOUT, int& IERR) {
  IERR = 0;
  if (N < 4) {
    YOUT = Y[0];
    return;
  }
  int istart = 1;
  GETUSE(X, N, XREQ, istart, IERR);
  if (IERR != 0) return;
  LAGINT(X + istart - 1, Y + istart - 1, XREQ, YOUT, 4);
}
