// Gauss elimination with complete pivoting for A X = R, several right-hand
// sides at once, in place: A (M x M) and R (M x N) are stored by columns. The
// first element of each eliminated column keeps that step's column
// interchange, so the back substitution can put the unknowns back in order.
// No storage beyond a few scalars.
#include "solver/solver.h"

#include <cmath>

namespace {

// Positions are 1-based as in the stored tables: a(l) is A[l - 1].
template <typename Real>
void gauss_eliminate(Real* R, Real* A, int M, int N, Real EPS, int& IER) {
  if (M < 1) {
    IER = -1;
    return;
  }
  auto a = [A](long l) -> Real& { return A[l - 1]; };
  auto r = [R](long l) -> Real& { return R[l - 1]; };
  IER = 0;
  const long mm = static_cast<long>(M) * M;
  const long nm = static_cast<long>(N) * M;

  // The largest element on entry: the first pivot and the scale of EPS.
  Real piv = 0;
  long ipiv = 1;
  for (long l = 1; l <= mm; ++l) {
    Real tb = std::fabs(a(l));
    if (tb > piv) {
      piv = tb;
      ipiv = l;
    }
  }
  const Real tol = EPS * piv;

  long lst = 1;
  for (int k = 1; k <= M; ++k) {
    if (!(piv > 0)) {
      IER = -1;
      return;
    }
    if (IER == 0 && piv <= tol) IER = k - 1;
    Real pivi = Real(1) / a(ipiv);
    long j = (ipiv - 1) / M;
    long i = ipiv - j * M - k;  // row offset of the pivot below row k
    j = j + 1 - k;              // column offset of the pivot from column k

    // Pivot row reduction and row interchange in R.
    for (long l = k; l <= nm; l += M) {
      long ll = l + i;
      Real tb = pivi * r(ll);
      r(ll) = r(l);
      r(l) = tb;
    }
    if (k == M) break;

    // Column interchange in A (rows k..M).
    long lend = lst + M - k;
    if (j > 0) {
      long ii = j * M;
      for (long l = lst; l <= lend; ++l) {
        Real tb = a(l);
        long ll = l + ii;
        a(l) = a(ll);
        a(ll) = tb;
      }
    }
    // Row interchange and pivot row reduction in A (columns k..M).
    for (long l = lst; l <= mm; l += M) {
      long ll = l + i;
      Real tb = pivi * a(ll);
      a(ll) = a(l);
      a(l) = tb;
    }
    a(lst) = static_cast<Real>(j);

    // Elimination below row k and the search for the next pivot.
    piv = 0;
    lst = lst + 1;
    long jj = 0;
    for (long ii = lst; ii <= lend; ++ii) {
      pivi = -a(ii);
      long ist = ii + M;
      ++jj;
      for (long l = ist; l <= mm; l += M) {
        long ll = l - jj;
        a(l) = a(l) + pivi * a(ll);
        Real tb = std::fabs(a(l));
        if (tb > piv) {
          piv = tb;
          ipiv = l;
        }
      }
      for (long l = k; l <= nm; l += M) {
        long ll = l + jj;
        r(ll) = r(ll) + pivi * r(l);
      }
    }
    lst = lst + M;
  }

  // Back substitution and back interchange.
  if (M == 1) return;
  long ist = mm + M;
  long lst2 = M + 1;
  for (int i = 2; i <= M; ++i) {
    long ii = lst2 - i;
    ist = ist - lst2;
    long l = ist - M;
    long shift = static_cast<long>(a(l) + Real(0.5));
    for (long j = ii; j <= nm; j += M) {
      Real tb = r(j);
      long ll = j;
      for (long k = ist; k <= mm; k += M) {
        ++ll;
        tb = tb - a(k) * r(ll);
      }
      long kk = j + shift;
      r(j) = r(kk);
      r(kk) = tb;
    }
  }
}

}  // namespace

void GAUSS_ELIMINATION8(double* R, double* A, int M, int N, double EPS, int& IER) {
  gauss_eliminate<double>(R, A, M, N, EPS, IER);
}

void GAUSS_ELIMINATION(float* R, float* A, int M, int N, float EPS, int& IER) {
  gauss_eliminate<float>(R, A, M, N, EPS, IER);
}
