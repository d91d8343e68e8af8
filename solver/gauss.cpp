// Gauss elimination with complete pivoting for A X = R, several right-hand
// sides at once, in place: A (M x M) and R (M x N) are stored by columns. The
// first element of each eliminated column keeps that step's column
// interchange, so the back substitution can put the unknowns back in order.
//
// The elimination runs column by column: a step leaves alone the columns
// whose pivot-row element is zero, and every column when no multiplier is
// left (adding 0 x a finite number changes nothing), works on eight, four or
// two rows (and up to four columns) at a time where the processor can, and
// keeps the largest element of each column it did not touch from the step
// before. Every element still gets the same arithmetic in the same order,
// and the pivot is the one a full row-by-row search picks: the largest
// magnitude, the first row and then the first column on a tie.
#include "solver/solver.h"

#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GAUSS_X86_KERNELS 1
#include <immintrin.h>
// The AVX-512 headers of GCC 12 start their results from an undefined
// vector on purpose, which its warnings take for an uninitialised read.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace {

// Column maxima are kept for systems up to this size; larger ones search
// every column at every step.
constexpr int KEPT_COLUMNS = MAX_MESHES;
constexpr int NO_ROW = -1;       // no element of the column is above 0
constexpr int ROW_UNKNOWN = -2;  // the largest value is known, its row not yet

template <typename Real>
struct ColumnMaxima {
  bool valid[KEPT_COLUMNS];
  Real value[KEPT_COLUMNS];
  int row[KEPT_COLUMNS];
};

template <typename Real>
ColumnMaxima<Real>& column_maxima() {
  // not reset: scratch of one elimination, which marks every column unknown first
  static ColumnMaxima<Real> kept;
  return kept;
}

// The row-by-row kernels, the reference every wider path gives bit for bit:
//   largest(c, r0, r1): the largest |c[r]| for r from r0 to r1 - 1 above 0,
//     else 0;
//   update<NC>(c, m, p, r0, r1, v): for each column q below NC, c[q][r] =
//     c[q][r] + (-m[r]) p[q] for those rows (c - m p is the same number), and
//     v[q] the largest new |c[q][r]| above 0.
// max(a, b) is a > b ? a : b, so that a NaN never wins; the largest of a set
// of values (never a NaN, never below +0) is the same in any order.
struct RowByRow {
  static constexpr bool ALIGNED_COLUMNS = false;
  template <typename Real>
  static Real largest(const Real* c, int r0, int r1) {
    Real v = 0;
    for (int r = r0; r < r1; ++r) {
      Real tb = std::fabs(c[r]);
      v = tb > v ? tb : v;
    }
    return v;
  }
  template <int NC, typename Real>
  static void update(Real* const* c, const Real* m, const Real* p, int r0, int r1, Real* v) {
    for (int q = 0; q < NC; ++q) {
      Real* col = c[q];
      Real top = 0;
      for (int r = r0; r < r1; ++r) {
        Real x = col[r] - m[r] * p[q];
        col[r] = x;
        Real tb = std::fabs(x);
        top = tb > top ? tb : top;
      }
      v[q] = top;
    }
  }
};

#if defined(GAUSS_X86_KERNELS)
// The same kernels several rows at a time, written once over a packet of W
// doubles (solver/gauss_packets.inc). A packet type Lanes offers, lane by
// lane: zero, set1, load, store, sub, mul (IEEE double operations, no fused
// multiply-add, which would round differently), abs, max(a, b) (a > b ? a :
// b, as the instruction does with a NaN), top (the largest lane), and
// mask(n) for the first n lanes (n from 1 to W - 1): a load under a mask
// reads only those lanes and gives 0 in the others, a store under a mask
// writes only those. Lanes outside the rows give 0 - 0 p (or a NaN), which
// never wins the maximum. ALIGNED: a column's first rows up to the next
// 64-byte line go under a mask, so that the rest moves in whole lines when
// its columns are a multiple of eight apart.
//
// Each width's packet, kernels and elimination stand in a namespace of
// their own built for its instruction set.
#define GAUSS_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define GAUSS_TARGET_BEGIN(isa) GAUSS_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define GAUSS_TARGET_END GAUSS_PRAGMA(clang attribute pop)
#else
#define GAUSS_TARGET_BEGIN(isa) GAUSS_PRAGMA(GCC push_options) GAUSS_PRAGMA(GCC target(isa))
#define GAUSS_TARGET_END GAUSS_PRAGMA(GCC pop_options)
#endif

// Two lanes: SSE2, on every x86-64 processor.
namespace two_wide {
struct Lanes {
  using V = __m128d;
  using Mask = int;
  static constexpr int W = 2;
  static constexpr bool ALIGNED = false;
  static V zero() { return _mm_setzero_pd(); }
  static V set1(double x) { return _mm_set1_pd(x); }
  static V load(const double* a) { return _mm_loadu_pd(a); }
  static void store(double* a, V x) { _mm_storeu_pd(a, x); }
  static Mask mask(int) { return 1; }  // the one lane below W
  static V load(const double* a, Mask) { return _mm_load_sd(a); }
  static void store(double* a, Mask, V x) { _mm_store_sd(a, x); }
  static V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static V max(V a, V b) { return _mm_max_pd(a, b); }
  static double top(V a) { return _mm_cvtsd_f64(_mm_max_pd(a, _mm_unpackhi_pd(a, a))); }
};
#include "solver/gauss_packets.inc"
}  // namespace two_wide

// Four lanes: AVX2.
GAUSS_TARGET_BEGIN("avx2")
namespace four_wide {
struct Lanes {
  using V = __m256d;
  using Mask = __m256i;
  static constexpr int W = 4;
  static constexpr bool ALIGNED = false;
  static V zero() { return _mm256_setzero_pd(); }
  static V set1(double x) { return _mm256_set1_pd(x); }
  static V load(const double* a) { return _mm256_loadu_pd(a); }
  static void store(double* a, V x) { _mm256_storeu_pd(a, x); }
  static Mask mask(int n) { return _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3)); }
  static V load(const double* a, const Mask& m) { return _mm256_maskload_pd(a, m); }
  static void store(double* a, const Mask& m, V x) { _mm256_maskstore_pd(a, m, x); }
  static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V abs(V a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static V max(V a, V b) { return _mm256_max_pd(a, b); }
  static double top(V a) {
    const __m128d h = _mm_max_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
    return _mm_cvtsd_f64(_mm_max_pd(h, _mm_unpackhi_pd(h, h)));
  }
};
#include "solver/gauss_packets.inc"
}  // namespace four_wide
GAUSS_TARGET_END

// Eight lanes: AVX-512F.
GAUSS_TARGET_BEGIN("avx512f")
namespace eight_wide {
struct Lanes {
  using V = __m512d;
  using Mask = __mmask8;
  static constexpr int W = 8;
  static constexpr bool ALIGNED = true;
  static V zero() { return _mm512_setzero_pd(); }
  static V set1(double x) { return _mm512_set1_pd(x); }
  static V load(const double* a) { return _mm512_loadu_pd(a); }
  static void store(double* a, V x) { _mm512_storeu_pd(a, x); }
  static Mask mask(int n) { return static_cast<Mask>((1u << n) - 1u); }
  static V load(const double* a, Mask m) { return _mm512_maskz_loadu_pd(m, a); }
  static void store(double* a, Mask m, V x) { _mm512_mask_storeu_pd(a, m, x); }
  static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static V abs(V a) { return _mm512_abs_pd(a); }
  static V max(V a, V b) { return _mm512_max_pd(a, b); }
  static double top(V a) { return _mm512_reduce_max_pd(a); }
};
#include "solver/gauss_packets.inc"
}  // namespace eight_wide
GAUSS_TARGET_END
#endif

// The first row from R0 on whose |c[r]| is V (V above 0 and present).
template <typename Real>
int first_row(const Real* c, int r0, Real v) {
  int r = r0;
  while (std::fabs(c[r]) != v) ++r;
  return r;
}

// Rows and columns count from 0 here: element (r, c) is A[r + c M]. Kernels
// that want their columns on whole cache lines work on a copy whose columns
// are LD apart, LD a multiple of eight, and the copy goes back to A at the
// end; the arithmetic is the same.
template <typename Real>
Real* padded_copy(const Real* A, int M, long LDA, long LD) {
  // not reset: the padded copy handed back to the elimination, filled by every call
  alignas(64) static Real copy[(KEPT_COLUMNS + 7) / 8 * 8 * KEPT_COLUMNS];
  for (int c = 0; c < M; ++c)
    for (int r = 0; r < M; ++r) copy[r + c * LD] = A[r + c * LDA];
  return copy;
}

// A (M x M) with its columns LDA apart, LDA at least M; the rows between M
// and LDA are neither read nor written.
template <typename Kernels, typename Real>
inline __attribute__((always_inline)) void gauss_eliminate(Real* R, Real* A, int M, long LDA, int N, Real EPS,
                                                           int& IER) {
  if (M < 1) {
    IER = -1;
    return;
  }
  IER = 0;
  const long nm = static_cast<long>(N) * M;
  const bool keep = M <= KEPT_COLUMNS;
  ColumnMaxima<Real>& kept = column_maxima<Real>();

  // The largest element on entry, first in storage order: the first pivot
  // and the scale of EPS. Column by column, past the gap between columns: a
  // later column takes it only with a larger element.
  Real piv = 0;
  int prow = 0, pcol = 0;
  for (int c = 0; c < M; ++c) {
    const Real v = Kernels::largest(A + c * LDA, 0, M);
    if (v > piv) {
      piv = v;
      prow = first_row(A + c * LDA, 0, v);
      pcol = c;
    }
  }
  const Real tol = EPS * piv;
  if (keep)
    for (int c = 0; c < M; ++c) kept.valid[c] = false;
  long LD = LDA;
  Real* W = A;
  if constexpr (Kernels::ALIGNED_COLUMNS) {
    // A matrix already on whole cache lines is worked on where it is.
    const bool aligned = LDA % 8 == 0 && reinterpret_cast<std::uintptr_t>(A) % 64 == 0;
    if (M <= KEPT_COLUMNS && !aligned) {
      LD = (M + 7) / 8 * 8;
      W = padded_copy(A, M, LDA, LD);
    }
  }

  // The elimination works on W from here on.
  bool eliminated = true;
  for (int k = 0; k < M; ++k) {
    if (!(piv > 0)) {
      IER = -1;
      eliminated = false;
      break;
    }
    if (IER == 0 && piv <= tol) IER = k;
    Real pivi = Real(1) / W[prow + pcol * LD];
    const long i = prow - k;  // row offset of the pivot below row k
    const long j = pcol - k;  // column offset of the pivot from column k

    // Pivot row reduction and row interchange in R.
    for (long l = k; l < nm; l += M) {
      Real tb = pivi * R[l + i];
      R[l + i] = R[l];
      R[l] = tb;
    }
    if (k == M - 1) break;

    // Column interchange in W (rows k..M-1).
    Real* ck = W + k * LD;
    if (j > 0) {
      Real* cp = W + pcol * LD;
      for (int r = k; r < M; ++r) {
        Real tb = ck[r];
        ck[r] = cp[r];
        cp[r] = tb;
      }
      if (keep) kept.valid[pcol] = false;
    }
    // Row interchange and pivot row reduction in W, column k first: it
    // holds the multipliers -W(r, k) of the rows below.
    {
      Real tb = pivi * ck[prow];
      ck[prow] = ck[k];
      ck[k] = tb;
    }
    ck[k] = static_cast<Real>(j);
    bool multipliers = false;
    for (int r = k + 1; r < M && !multipliers; ++r) multipliers = ck[r] != 0;

    // Column by column: the row interchange and pivot row reduction, the
    // elimination below row k, and the search for the next pivot. A kept
    // column maximum that sat in row k or in the pivot row no longer holds.
    piv = 0;
    int best_row = NO_ROW;
    // The row interchange and pivot row reduction of column c: its element
    // in the pivot row, p.
    auto prepare = [&](int c) {
      Real* col = W + c * LD;
      if (keep && kept.valid[c] && kept.value[c] > 0 &&
          (std::fabs(col[prow]) == kept.value[c] || std::fabs(col[k]) == kept.value[c]))
        kept.valid[c] = false;
      const Real p = pivi * col[prow];
      col[prow] = col[k];
      col[k] = p;
      return p;
    };
    // Column c, with its largest element VALUE (found in ROW, or not yet
    // looked for), in the search for the next pivot, in column order.
    // A column that beats the best so far need not say where its largest
    // element stands until the search ends: only a tie asks for the rows.
    auto finish = [&](int c, Real value, int row) {
      if (value > 0 && value >= piv) {
        if (value > piv) {
          piv = value;
          best_row = row;
          pcol = c;
        } else {
          if (row == ROW_UNKNOWN) row = first_row(W + c * LD, k + 1, value);
          if (best_row == ROW_UNKNOWN) best_row = first_row(W + pcol * LD, k + 1, piv);
          if (row < best_row) {
            best_row = row;
            pcol = c;
          }
        }
      }
      if (keep) {
        kept.valid[c] = true;
        kept.value[c] = value;
        kept.row[c] = value > 0 ? row : NO_ROW;
      }
    };
    // Runs of up to four columns to eliminate share the multipliers' loads;
    // their maxima join the search in column order, and so does the column
    // left untouched that ends a run.
    for (int c = k + 1; c < M;) {
      Real* cols[4];
      Real ps[4], vs[4];
      int n = 0;
      bool untouched_next = false;
      while (n < 4 && c + n < M) {
        const Real p = prepare(c + n);
        if (p == 0 || !multipliers) {
          untouched_next = true;
          break;
        }
        cols[n] = W + (c + n) * LD;
        ps[n] = p;
        ++n;
      }
      if (n == 4) {
        Kernels::template update<4>(cols, ck, ps, k + 1, M, vs);
      } else if (n >= 2) {
        Kernels::template update<2>(cols, ck, ps, k + 1, M, vs);
        if (n == 3) Kernels::template update<1>(cols + 2, ck, ps + 2, k + 1, M, vs + 2);
      } else if (n == 1) {
        Kernels::template update<1>(cols, ck, ps, k + 1, M, vs);
      }
      for (int q = 0; q < n; ++q) finish(c + q, vs[q], ROW_UNKNOWN);
      c += n;
      if (untouched_next) {
        // Not eliminated: its largest element, kept or searched for (the
        // kernels are called here, not in a lambda, so that they inline).
        int row = ROW_UNKNOWN;
        Real value;
        if (keep && kept.valid[c]) {
          row = kept.row[c];
          value = kept.value[c];
        } else {
          value = Kernels::largest(W + c * LD, k + 1, M);
        }
        finish(c, value, row);
        ++c;
      }
    }
    if (best_row == ROW_UNKNOWN) best_row = first_row(W + pcol * LD, k + 1, piv);
    prow = best_row;
    if (N == 1) {
      // One right-hand side: a plain loop over the rows, which vectorises.
      const Real rk = R[k];
      for (int r = k + 1; r < M; ++r) R[r] = R[r] + (-ck[r]) * rk;
    } else {
      for (int r = k + 1; r < M; ++r) {
        const Real pivr = -ck[r];
        for (long l = k; l < nm; l += M) R[l + r - k] = R[l + r - k] + pivr * R[l];
      }
    }
  }

  if (W != A)
    for (int c = 0; c < M; ++c)
      for (int r = 0; r < M; ++r) A[r + c * LDA] = W[r + c * LD];
  if (!eliminated) return;

  // Back substitution and back interchange, from the last row but one up:
  // each row's diagonal element keeps its step's column interchange.
  for (int row = M - 2; row >= 0; --row) {
    const Real* a = A + row;
    const long shift = static_cast<long>(a[row * LDA] + Real(0.5));
    for (long j = row; j < nm; j += M) {
      Real tb = R[j];
      long ll = j;
      for (int c = row + 1; c < M; ++c) {
        ++ll;
        tb = tb - a[c * LDA] * R[ll];
      }
      const long kk = j + shift;
      R[j] = R[kk];
      R[kk] = tb;
    }
  }
}

#if defined(GAUSS_X86_KERNELS)
const bool FOUR_WIDE = __builtin_cpu_supports("avx2");
const bool EIGHT_WIDE = FOUR_WIDE && __builtin_cpu_supports("avx512f");

// Each width's elimination, built for its instruction set.
GAUSS_TARGET_BEGIN("avx512f")
void eliminate_eight_wide(double* R, double* A, int M, long LDA, int N, double EPS, int& IER) {
  gauss_eliminate<eight_wide::Kernels>(R, A, M, LDA, N, EPS, IER);
}
GAUSS_TARGET_END

GAUSS_TARGET_BEGIN("avx2")
void eliminate_four_wide(double* R, double* A, int M, long LDA, int N, double EPS, int& IER) {
  gauss_eliminate<four_wide::Kernels>(R, A, M, LDA, N, EPS, IER);
}
GAUSS_TARGET_END

void eliminate_two_wide(double* R, double* A, int M, long LDA, int N, double EPS, int& IER) {
  gauss_eliminate<two_wide::Kernels>(R, A, M, LDA, N, EPS, IER);
}
#endif

}  // namespace

bool KERNEL_PATH_RUNS(KernelPath path) {
  switch (path) {
    case KernelPath::WIDEST:
    case KernelPath::ROW_BY_ROW:
      return true;
#if defined(GAUSS_X86_KERNELS)
    case KernelPath::NARROW:
      return true;
    case KernelPath::FOUR_ROWS:
      return FOUR_WIDE;
    case KernelPath::EIGHT_ROWS:
      return EIGHT_WIDE;
#endif
    default:
      return false;
  }
}

const char* KERNEL_PATH_NAME(KernelPath path) {
  switch (path) {
    case KernelPath::WIDEST:
      return "widest";
    case KernelPath::NARROW:
      return "narrow (two rows, SSE2)";
    case KernelPath::ROW_BY_ROW:
      return "row by row";
    case KernelPath::FOUR_ROWS:
      return "four rows (AVX2)";
    case KernelPath::EIGHT_ROWS:
      return "eight rows (AVX-512F)";
  }
  return "?";
}

void GAUSS_ELIMINATION8_LD(double* R, double* A, int M, long LDA, int N, double EPS, int& IER) {
  const KernelPath path = KERNEL_PATH.IFORCE;
  if (path == KernelPath::ROW_BY_ROW) {
    gauss_eliminate<RowByRow>(R, A, M, LDA, N, EPS, IER);
    return;
  }
#if defined(GAUSS_X86_KERNELS)
  if (EIGHT_WIDE && !KERNEL_PATH.NO_EIGHT_ROWS && (path == KernelPath::WIDEST || path == KernelPath::EIGHT_ROWS))
    eliminate_eight_wide(R, A, M, LDA, N, EPS, IER);
  else if (FOUR_WIDE && path != KernelPath::NARROW)
    eliminate_four_wide(R, A, M, LDA, N, EPS, IER);
  else
    eliminate_two_wide(R, A, M, LDA, N, EPS, IER);
#else
  gauss_eliminate<RowByRow>(R, A, M, LDA, N, EPS, IER);
#endif
}

void GAUSS_ELIMINATION8(double* R, double* A, int M, int N, double EPS, int& IER) {
  GAUSS_ELIMINATION8_LD(R, A, M, M, N, EPS, IER);
}

void GAUSS_ELIMINATION(float* R, float* A, int M, int N, float EPS, int& IER) {
  gauss_eliminate<RowByRow>(R, A, M, M, N, EPS, IER);
}
