// Gauss elimination with complete pivoting for A X = R, several right-hand
// sides at once, in place: A (M x M) and R (M x N) are stored by columns. The
// first element of each eliminated column keeps that step's column
// interchange, so the back substitution can put the unknowns back in order.
//
// The elimination runs column by column: a step leaves alone the columns
// whose pivot-row element is zero, and every column when no multiplier is
// left (adding 0 x a finite number changes nothing), works on four or two
// rows (and up to four columns) at a time where the processor can, and keeps the largest element of
// each column it did not touch from the step before. Every element still
// gets the same arithmetic in the same order, and the pivot is the one a
// full row-by-row search picks: the largest magnitude, the first row and
// then the first column on a tie.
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
  static ColumnMaxima<Real> kept;
  return kept;
}

// The two column kernels, row by row:
//   largest(c, r0, r1, v): the largest |c[r]| for r from r0 to r1 - 1 and
//     above v, else v;
//   update(c, m, p, r0, r1): c[r] = c[r] + (-m[r]) p for those rows (c - m p
//     is the same number), returning the largest new |c[r]| above 0.
struct RowByRow {
  static constexpr bool PAIRS = false;  // no update_pair
  static constexpr bool ALIGNED_COLUMNS = false;
  // The largest |a[l]| for l from 0 to n - 1 above 0 (else 0) and the first
  // l where it stands (else 0).
  template <typename Real>
  static Real largest_of_all(const Real* a, long n, long& at) {
    Real v = 0;
    at = 0;
    for (long l = 0; l < n; ++l) {
      Real tb = std::fabs(a[l]);
      if (tb > v) {
        v = tb;
        at = l;
      }
    }
    return v;
  }
  template <typename Real>
  static Real largest(const Real* c, int r0, int r1, Real v) {
    for (int r = r0; r < r1; ++r) {
      Real tb = std::fabs(c[r]);
      v = tb > v ? tb : v;
    }
    return v;
  }
  template <typename Real>
  static Real update(Real* c, const Real* m, Real p, int r0, int r1) {
    Real v = 0;
    for (int r = r0; r < r1; ++r) {
      Real x = c[r] - m[r] * p;
      c[r] = x;
      Real tb = std::fabs(x);
      v = tb > v ? tb : v;
    }
    return v;
  }
};

#if defined(GAUSS_X86_KERNELS)
// The same several rows at a time, with two running maxima so that one need
// not wait for the other; max(a, b) is a > b ? a : b, as above, and the
// largest of the partial maxima (never a NaN, never below +0) is the largest
// of all. The four-wide kernels use AVX only: no fused multiply-add, which
// would round differently.
inline double larger(double a, double b) { return a > b ? a : b; }

struct TwoRows : RowByRow {
  static double top(__m128d v0, __m128d v1) {
    __m128d v = _mm_max_pd(v0, v1);
    return _mm_cvtsd_f64(_mm_max_pd(v, _mm_unpackhi_pd(v, v)));
  }
  static double largest(const double* c, int r0, int r1, double v) {
    const __m128d sign = _mm_set1_pd(-0.0);
    __m128d v0 = _mm_setzero_pd(), v1 = _mm_setzero_pd();
    int r = r0;
    for (; r + 4 <= r1; r += 4) {
      v0 = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(c + r)), v0);
      v1 = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(c + r + 2)), v1);
    }
    v = larger(top(v0, v1), v);
    for (; r < r1; ++r) v = larger(std::fabs(c[r]), v);
    return v;
  }
  static double update(double* c, const double* m, double p, int r0, int r1) {
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d vp = _mm_set1_pd(p);
    __m128d v0 = _mm_setzero_pd(), v1 = _mm_setzero_pd();
    int r = r0;
    for (; r + 4 <= r1; r += 4) {
      __m128d x0 = _mm_sub_pd(_mm_loadu_pd(c + r), _mm_mul_pd(_mm_loadu_pd(m + r), vp));
      __m128d x1 = _mm_sub_pd(_mm_loadu_pd(c + r + 2), _mm_mul_pd(_mm_loadu_pd(m + r + 2), vp));
      _mm_storeu_pd(c + r, x0);
      _mm_storeu_pd(c + r + 2, x1);
      v0 = _mm_max_pd(_mm_andnot_pd(sign, x0), v0);
      v1 = _mm_max_pd(_mm_andnot_pd(sign, x1), v1);
    }
    double v = top(v0, v1);
    for (; r < r1; ++r) {
      double x = c[r] - m[r] * p;
      c[r] = x;
      v = larger(std::fabs(x), v);
    }
    return v;
  }
};

struct FourRows : RowByRow {
  __attribute__((target("avx2"))) static double top(__m256d v0, __m256d v1) {
    __m256d v = _mm256_max_pd(v0, v1);
    __m128d h = _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
    return _mm_cvtsd_f64(_mm_max_pd(h, _mm_unpackhi_pd(h, h)));
  }
  __attribute__((target("avx2"))) static double largest(const double* c, int r0, int r1, double v) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d v0 = _mm256_setzero_pd(), v1 = _mm256_setzero_pd();
    int r = r0;
    for (; r + 8 <= r1; r += 8) {
      v0 = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_loadu_pd(c + r)), v0);
      v1 = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_loadu_pd(c + r + 4)), v1);
    }
    if (r + 4 <= r1) {
      v0 = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_loadu_pd(c + r)), v0);
      r += 4;
    }
    if (r < r1) v1 = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_maskload_pd(c + r, tail(r1 - r))), v1);
    return larger(top(v0, v1), v);
  }
  __attribute__((target("avx2"))) static double update(double* c, const double* m, double p, int r0, int r1) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d vp = _mm256_set1_pd(p);
    __m256d v0 = _mm256_setzero_pd(), v1 = _mm256_setzero_pd();
    int r = r0;
    for (; r + 8 <= r1; r += 8) {
      __m256d x0 = _mm256_sub_pd(_mm256_loadu_pd(c + r), _mm256_mul_pd(_mm256_loadu_pd(m + r), vp));
      __m256d x1 = _mm256_sub_pd(_mm256_loadu_pd(c + r + 4), _mm256_mul_pd(_mm256_loadu_pd(m + r + 4), vp));
      _mm256_storeu_pd(c + r, x0);
      _mm256_storeu_pd(c + r + 4, x1);
      v0 = _mm256_max_pd(_mm256_andnot_pd(sign, x0), v0);
      v1 = _mm256_max_pd(_mm256_andnot_pd(sign, x1), v1);
    }
    if (r + 4 <= r1) {
      __m256d x0 = _mm256_sub_pd(_mm256_loadu_pd(c + r), _mm256_mul_pd(_mm256_loadu_pd(m + r), vp));
      _mm256_storeu_pd(c + r, x0);
      v0 = _mm256_max_pd(_mm256_andnot_pd(sign, x0), v0);
      r += 4;
    }
    if (r < r1) {
      // The last one to three rows; the lanes beyond them are neither read
      // nor written, and their zeros (or NaN) never win the maximum.
      const __m256i lanes = tail(r1 - r);
      __m256d x1 = _mm256_sub_pd(_mm256_maskload_pd(c + r, lanes), _mm256_mul_pd(_mm256_maskload_pd(m + r, lanes), vp));
      _mm256_maskstore_pd(c + r, lanes, x1);
      v1 = _mm256_max_pd(_mm256_andnot_pd(sign, x1), v1);
    }
    return top(v0, v1);
  }
  // update for two columns C0 and C1 at once, their maxima in V0 and V1.
  static constexpr bool PAIRS = true;
  __attribute__((target("avx2"))) static void update_pair(double* c0, double* c1, const double* m, double p0,
                                                          double p1, int r0, int r1, double& v0, double& v1) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d vp0 = _mm256_set1_pd(p0), vp1 = _mm256_set1_pd(p1);
    __m256d a0 = _mm256_setzero_pd(), a1 = _mm256_setzero_pd(), b0 = _mm256_setzero_pd(), b1 = _mm256_setzero_pd();
    int r = r0;
    for (; r + 8 <= r1; r += 8) {
      const __m256d m0 = _mm256_loadu_pd(m + r), m1 = _mm256_loadu_pd(m + r + 4);
      __m256d x0 = _mm256_sub_pd(_mm256_loadu_pd(c0 + r), _mm256_mul_pd(m0, vp0));
      __m256d x1 = _mm256_sub_pd(_mm256_loadu_pd(c0 + r + 4), _mm256_mul_pd(m1, vp0));
      __m256d y0 = _mm256_sub_pd(_mm256_loadu_pd(c1 + r), _mm256_mul_pd(m0, vp1));
      __m256d y1 = _mm256_sub_pd(_mm256_loadu_pd(c1 + r + 4), _mm256_mul_pd(m1, vp1));
      _mm256_storeu_pd(c0 + r, x0);
      _mm256_storeu_pd(c0 + r + 4, x1);
      _mm256_storeu_pd(c1 + r, y0);
      _mm256_storeu_pd(c1 + r + 4, y1);
      a0 = _mm256_max_pd(_mm256_andnot_pd(sign, x0), a0);
      a1 = _mm256_max_pd(_mm256_andnot_pd(sign, x1), a1);
      b0 = _mm256_max_pd(_mm256_andnot_pd(sign, y0), b0);
      b1 = _mm256_max_pd(_mm256_andnot_pd(sign, y1), b1);
    }
    if (r + 4 <= r1) {
      const __m256d m0 = _mm256_loadu_pd(m + r);
      __m256d x0 = _mm256_sub_pd(_mm256_loadu_pd(c0 + r), _mm256_mul_pd(m0, vp0));
      __m256d y0 = _mm256_sub_pd(_mm256_loadu_pd(c1 + r), _mm256_mul_pd(m0, vp1));
      _mm256_storeu_pd(c0 + r, x0);
      _mm256_storeu_pd(c1 + r, y0);
      a0 = _mm256_max_pd(_mm256_andnot_pd(sign, x0), a0);
      b0 = _mm256_max_pd(_mm256_andnot_pd(sign, y0), b0);
      r += 4;
    }
    if (r < r1) {
      const __m256i lanes = tail(r1 - r);
      const __m256d m0 = _mm256_maskload_pd(m + r, lanes);
      __m256d x1 = _mm256_sub_pd(_mm256_maskload_pd(c0 + r, lanes), _mm256_mul_pd(m0, vp0));
      __m256d y1 = _mm256_sub_pd(_mm256_maskload_pd(c1 + r, lanes), _mm256_mul_pd(m0, vp1));
      _mm256_maskstore_pd(c0 + r, lanes, x1);
      _mm256_maskstore_pd(c1 + r, lanes, y1);
      a1 = _mm256_max_pd(_mm256_andnot_pd(sign, x1), a1);
      b1 = _mm256_max_pd(_mm256_andnot_pd(sign, y1), b1);
    }
    v0 = top(a0, a1);
    v1 = top(b0, b1);
  }
  // update for four columns C[0] to C[3] at once, their maxima in V.
  __attribute__((target("avx2"))) static void update_four(double* const* c, const double* m, const double* p,
                                                          int r0, int r1, double* v) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d vp0 = _mm256_set1_pd(p[0]), vp1 = _mm256_set1_pd(p[1]), vp2 = _mm256_set1_pd(p[2]),
                  vp3 = _mm256_set1_pd(p[3]);
    double *c0 = c[0], *c1 = c[1], *c2 = c[2], *c3 = c[3];
    __m256d a0 = _mm256_setzero_pd(), a1 = _mm256_setzero_pd(), a2 = _mm256_setzero_pd(), a3 = _mm256_setzero_pd();
    int r = r0;
    for (; r + 4 <= r1; r += 4) {
      const __m256d m0 = _mm256_loadu_pd(m + r);
      __m256d x0 = _mm256_sub_pd(_mm256_loadu_pd(c0 + r), _mm256_mul_pd(m0, vp0));
      __m256d x1 = _mm256_sub_pd(_mm256_loadu_pd(c1 + r), _mm256_mul_pd(m0, vp1));
      __m256d x2 = _mm256_sub_pd(_mm256_loadu_pd(c2 + r), _mm256_mul_pd(m0, vp2));
      __m256d x3 = _mm256_sub_pd(_mm256_loadu_pd(c3 + r), _mm256_mul_pd(m0, vp3));
      _mm256_storeu_pd(c0 + r, x0);
      _mm256_storeu_pd(c1 + r, x1);
      _mm256_storeu_pd(c2 + r, x2);
      _mm256_storeu_pd(c3 + r, x3);
      a0 = _mm256_max_pd(_mm256_andnot_pd(sign, x0), a0);
      a1 = _mm256_max_pd(_mm256_andnot_pd(sign, x1), a1);
      a2 = _mm256_max_pd(_mm256_andnot_pd(sign, x2), a2);
      a3 = _mm256_max_pd(_mm256_andnot_pd(sign, x3), a3);
    }
    if (r < r1) {
      const __m256i lanes = tail(r1 - r);
      const __m256d m0 = _mm256_maskload_pd(m + r, lanes);
      __m256d x0 = _mm256_sub_pd(_mm256_maskload_pd(c0 + r, lanes), _mm256_mul_pd(m0, vp0));
      __m256d x1 = _mm256_sub_pd(_mm256_maskload_pd(c1 + r, lanes), _mm256_mul_pd(m0, vp1));
      __m256d x2 = _mm256_sub_pd(_mm256_maskload_pd(c2 + r, lanes), _mm256_mul_pd(m0, vp2));
      __m256d x3 = _mm256_sub_pd(_mm256_maskload_pd(c3 + r, lanes), _mm256_mul_pd(m0, vp3));
      _mm256_maskstore_pd(c0 + r, lanes, x0);
      _mm256_maskstore_pd(c1 + r, lanes, x1);
      _mm256_maskstore_pd(c2 + r, lanes, x2);
      _mm256_maskstore_pd(c3 + r, lanes, x3);
      a0 = _mm256_max_pd(_mm256_andnot_pd(sign, x0), a0);
      a1 = _mm256_max_pd(_mm256_andnot_pd(sign, x1), a1);
      a2 = _mm256_max_pd(_mm256_andnot_pd(sign, x2), a2);
      a3 = _mm256_max_pd(_mm256_andnot_pd(sign, x3), a3);
    }
    _mm256_storeu_pd(v, top_of_each(a0, a1, a2, a3));
  }
  // The largest lane of each of A0 to A3, as lanes 0 to 3; no lane is a NaN
  // or -0, so the order in which they are compared does not matter.
  __attribute__((target("avx2"))) static __m256d top_of_each(__m256d a0, __m256d a1, __m256d a2, __m256d a3) {
    // Lanes 0 and 1, 2 and 3 of A0 and A1 (and of A2 and A3), side by side.
    const __m256d t0 = _mm256_max_pd(_mm256_unpacklo_pd(a0, a1), _mm256_unpackhi_pd(a0, a1));
    const __m256d t1 = _mm256_max_pd(_mm256_unpacklo_pd(a2, a3), _mm256_unpackhi_pd(a2, a3));
    return _mm256_max_pd(_mm256_permute2f128_pd(t0, t1, 0x20), _mm256_permute2f128_pd(t0, t1, 0x31));
  }
  // Lanes 0 to n - 1 of four, n from 1 to 3.
  __attribute__((target("avx2"))) static __m256i tail(int n) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3));
  }
  // The largest |a[l]| for l from 0 to n - 1 (0 when none is above 0) and
  // the first l where it stands.
  __attribute__((target("avx2"))) static double largest_of_all(const double* a, long n, long& at) {
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d v0 = _mm256_setzero_pd(), v1 = _mm256_setzero_pd();
    long l = 0;
    for (; l + 8 <= n; l += 8) {
      v0 = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_loadu_pd(a + l)), v0);
      v1 = _mm256_max_pd(_mm256_andnot_pd(sign, _mm256_loadu_pd(a + l + 4)), v1);
    }
    double v = top(v0, v1);
    for (; l < n; ++l) v = larger(std::fabs(a[l]), v);
    at = 0;
    if (v > 0)
      while (std::fabs(a[at]) != v) ++at;
    return v;
  }
};

// The same with eight rows a time where the processor has AVX-512: the same
// products and differences element by element, the tail rows under a mask.
struct EightRows : RowByRow {
  static constexpr bool PAIRS = true;
  static constexpr bool ALIGNED_COLUMNS = true;
  // The rows from row r of column c before the next cache line starts (at
  // most r1 - r): done under a mask first, so that the rest of the column
  // moves in whole lines when its columns are a multiple of eight apart.
  __attribute__((target("avx512f"))) static int head(const double* c, int r, int r1) {
    const int before =
        static_cast<int>((0u - static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c + r) >> 3)) & 7u);
    return before < r1 - r ? before : r1 - r;
  }
  // The rows of LANES from row r of column c: c - m p and the running
  // maximum V. Lanes outside are neither read nor written, and their zeros
  // (or NaN) never win the maximum.
  __attribute__((target("avx512f"))) static void masked_update(double* c, const double* m, __m512d vp, int r,
                                                               __mmask8 lanes, __m512d& v) {
    const __m512d x =
        _mm512_sub_pd(_mm512_maskz_loadu_pd(lanes, c + r), _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, m + r), vp));
    _mm512_mask_storeu_pd(c + r, lanes, x);
    v = _mm512_max_pd(_mm512_abs_pd(x), v);
  }
  // The same for two columns sharing the multipliers' load.
  __attribute__((target("avx512f"))) static void masked_pair(double* c0, double* c1, const double* m, __m512d vp0,
                                                             __m512d vp1, int r, __mmask8 lanes, __m512d& a0,
                                                             __m512d& b0) {
    const __m512d m0 = _mm512_maskz_loadu_pd(lanes, m + r);
    const __m512d x0 = _mm512_sub_pd(_mm512_maskz_loadu_pd(lanes, c0 + r), _mm512_mul_pd(m0, vp0));
    const __m512d y0 = _mm512_sub_pd(_mm512_maskz_loadu_pd(lanes, c1 + r), _mm512_mul_pd(m0, vp1));
    _mm512_mask_storeu_pd(c0 + r, lanes, x0);
    _mm512_mask_storeu_pd(c1 + r, lanes, y0);
    a0 = _mm512_max_pd(_mm512_abs_pd(x0), a0);
    b0 = _mm512_max_pd(_mm512_abs_pd(y0), b0);
  }
  __attribute__((target("avx512f"))) static __mmask8 tail(int n) { return static_cast<__mmask8>((1u << n) - 1u); }
  __attribute__((target("avx512f"))) static __m256d half(__m512d a) {
    return _mm256_max_pd(_mm512_castpd512_pd256(a), _mm512_extractf64x4_pd(a, 1));
  }
  __attribute__((target("avx512f"))) static double top(__m512d v0, __m512d v1) {
    return _mm512_reduce_max_pd(_mm512_max_pd(v0, v1));
  }
  __attribute__((target("avx512f"))) static double largest(const double* c, int r0, int r1, double v) {
    __m512d v0 = _mm512_setzero_pd(), v1 = _mm512_setzero_pd();
    int r = r0;
    if (const int h = head(c, r, r1); h > 0) {
      v1 = _mm512_max_pd(_mm512_abs_pd(_mm512_maskz_loadu_pd(tail(h), c + r)), v1);
      r += h;
    }
    for (; r + 16 <= r1; r += 16) {
      v0 = _mm512_max_pd(_mm512_abs_pd(_mm512_loadu_pd(c + r)), v0);
      v1 = _mm512_max_pd(_mm512_abs_pd(_mm512_loadu_pd(c + r + 8)), v1);
    }
    if (r + 8 <= r1) {
      v0 = _mm512_max_pd(_mm512_abs_pd(_mm512_loadu_pd(c + r)), v0);
      r += 8;
    }
    if (r < r1) v1 = _mm512_max_pd(_mm512_abs_pd(_mm512_maskz_loadu_pd(tail(r1 - r), c + r)), v1);
    return larger(top(v0, v1), v);
  }
  __attribute__((target("avx512f"))) static double update(double* c, const double* m, double p, int r0, int r1) {
    const __m512d vp = _mm512_set1_pd(p);
    __m512d v0 = _mm512_setzero_pd(), v1 = _mm512_setzero_pd();
    int r = r0;
    if (const int h = head(c, r, r1); h > 0) {
      masked_update(c, m, vp, r, tail(h), v1);
      r += h;
    }
    for (; r + 16 <= r1; r += 16) {
      __m512d x0 = _mm512_sub_pd(_mm512_loadu_pd(c + r), _mm512_mul_pd(_mm512_loadu_pd(m + r), vp));
      __m512d x1 = _mm512_sub_pd(_mm512_loadu_pd(c + r + 8), _mm512_mul_pd(_mm512_loadu_pd(m + r + 8), vp));
      _mm512_storeu_pd(c + r, x0);
      _mm512_storeu_pd(c + r + 8, x1);
      v0 = _mm512_max_pd(_mm512_abs_pd(x0), v0);
      v1 = _mm512_max_pd(_mm512_abs_pd(x1), v1);
    }
    if (r + 8 <= r1) {
      __m512d x0 = _mm512_sub_pd(_mm512_loadu_pd(c + r), _mm512_mul_pd(_mm512_loadu_pd(m + r), vp));
      _mm512_storeu_pd(c + r, x0);
      v0 = _mm512_max_pd(_mm512_abs_pd(x0), v0);
      r += 8;
    }
    if (r < r1) masked_update(c, m, vp, r, tail(r1 - r), v1);
    return top(v0, v1);
  }
  __attribute__((target("avx512f"))) static void update_pair(double* c0, double* c1, const double* m, double p0,
                                                             double p1, int r0, int r1, double& v0, double& v1) {
    const __m512d vp0 = _mm512_set1_pd(p0), vp1 = _mm512_set1_pd(p1);
    __m512d a0 = _mm512_setzero_pd(), b0 = _mm512_setzero_pd();
    int r = r0;
    if (const int h = head(c0, r, r1); h > 0) {
      masked_pair(c0, c1, m, vp0, vp1, r, tail(h), a0, b0);
      r += h;
    }
    for (; r + 8 <= r1; r += 8) {
      const __m512d m0 = _mm512_loadu_pd(m + r);
      __m512d x0 = _mm512_sub_pd(_mm512_loadu_pd(c0 + r), _mm512_mul_pd(m0, vp0));
      __m512d y0 = _mm512_sub_pd(_mm512_loadu_pd(c1 + r), _mm512_mul_pd(m0, vp1));
      _mm512_storeu_pd(c0 + r, x0);
      _mm512_storeu_pd(c1 + r, y0);
      a0 = _mm512_max_pd(_mm512_abs_pd(x0), a0);
      b0 = _mm512_max_pd(_mm512_abs_pd(y0), b0);
    }
    if (r < r1) masked_pair(c0, c1, m, vp0, vp1, r, tail(r1 - r), a0, b0);
    v0 = _mm512_reduce_max_pd(a0);
    v1 = _mm512_reduce_max_pd(b0);
  }
  __attribute__((target("avx512f"))) static void update_four(double* const* c, const double* m, const double* p, int r0,
                                                             int r1, double* v) {
    const __m512d vp0 = _mm512_set1_pd(p[0]), vp1 = _mm512_set1_pd(p[1]), vp2 = _mm512_set1_pd(p[2]),
                  vp3 = _mm512_set1_pd(p[3]);
    double *c0 = c[0], *c1 = c[1], *c2 = c[2], *c3 = c[3];
    __m512d a0 = _mm512_setzero_pd(), a1 = _mm512_setzero_pd(), a2 = _mm512_setzero_pd(), a3 = _mm512_setzero_pd();
    int r = r0;
    if (const int h = head(c0, r, r1); h > 0) {
      masked_update(c0, m, vp0, r, tail(h), a0);
      masked_update(c1, m, vp1, r, tail(h), a1);
      masked_update(c2, m, vp2, r, tail(h), a2);
      masked_update(c3, m, vp3, r, tail(h), a3);
      r += h;
    }
    for (; r + 8 <= r1; r += 8) {
      const __m512d m0 = _mm512_loadu_pd(m + r);
      __m512d x0 = _mm512_sub_pd(_mm512_loadu_pd(c0 + r), _mm512_mul_pd(m0, vp0));
      __m512d x1 = _mm512_sub_pd(_mm512_loadu_pd(c1 + r), _mm512_mul_pd(m0, vp1));
      __m512d x2 = _mm512_sub_pd(_mm512_loadu_pd(c2 + r), _mm512_mul_pd(m0, vp2));
      __m512d x3 = _mm512_sub_pd(_mm512_loadu_pd(c3 + r), _mm512_mul_pd(m0, vp3));
      _mm512_storeu_pd(c0 + r, x0);
      _mm512_storeu_pd(c1 + r, x1);
      _mm512_storeu_pd(c2 + r, x2);
      _mm512_storeu_pd(c3 + r, x3);
      a0 = _mm512_max_pd(_mm512_abs_pd(x0), a0);
      a1 = _mm512_max_pd(_mm512_abs_pd(x1), a1);
      a2 = _mm512_max_pd(_mm512_abs_pd(x2), a2);
      a3 = _mm512_max_pd(_mm512_abs_pd(x3), a3);
    }
    if (r < r1) {
      masked_update(c0, m, vp0, r, tail(r1 - r), a0);
      masked_update(c1, m, vp1, r, tail(r1 - r), a1);
      masked_update(c2, m, vp2, r, tail(r1 - r), a2);
      masked_update(c3, m, vp3, r, tail(r1 - r), a3);
    }
    // Halves first, then the four-wide reduction of the four columns at once.
    _mm256_storeu_pd(v, FourRows::top_of_each(half(a0), half(a1), half(a2), half(a3)));
  }
  __attribute__((target("avx512f"))) static double largest_of_all(const double* a, long n, long& at) {
    __m512d v0 = _mm512_setzero_pd(), v1 = _mm512_setzero_pd();
    long l = 0;
    for (; l + 16 <= n; l += 16) {
      v0 = _mm512_max_pd(_mm512_abs_pd(_mm512_loadu_pd(a + l)), v0);
      v1 = _mm512_max_pd(_mm512_abs_pd(_mm512_loadu_pd(a + l + 8)), v1);
    }
    double v = top(v0, v1);
    for (; l < n; ++l) v = larger(std::fabs(a[l]), v);
    at = 0;
    if (v > 0)
      while (std::fabs(a[at]) != v) ++at;
    return v;
  }
};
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
    long at = 0;
    const Real v = Kernels::largest_of_all(A + c * LDA, M, at);
    if (v > piv) {
      piv = v;
      prow = static_cast<int>(at);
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
    // Column c not eliminated: its largest element.
    auto untouched = [&](int c, int& row) {
      if (keep && kept.valid[c]) {
        row = kept.row[c];
        return kept.value[c];
      }
      return Kernels::largest(W + c * LD, k + 1, M, Real(0));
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
    for (int c = k + 1; c < M; ++c) {
      Real* col = W + c * LD;
      const Real p = prepare(c);
      int row = ROW_UNKNOWN;
      if (p != 0 && multipliers) {
        if constexpr (Kernels::PAIRS) {
          // Four columns eliminated together share the multipliers' loads;
          // their maxima join the search in column order.
          if (c + 3 < M) {
            Real p4[4] = {p, prepare(c + 1), prepare(c + 2), prepare(c + 3)};
            if (p4[1] != 0 && p4[2] != 0 && p4[3] != 0) {
              Real* cols[4] = {col, col + LD, col + 2 * LD, col + 3 * LD};
              Real v4[4];
              Kernels::update_four(cols, ck, p4, k + 1, M, v4);
              for (int q = 0; q < 4; ++q) finish(c + q, v4[q], ROW_UNKNOWN);
            } else {
              Real v4[4];
              int rows[4] = {ROW_UNKNOWN, ROW_UNKNOWN, ROW_UNKNOWN, ROW_UNKNOWN};
              v4[0] = Kernels::update(col, ck, p, k + 1, M);
              for (int q = 1; q < 4; ++q) {
                Real* cq = col + q * LD;
                if (p4[q] != 0) {
                  if (q < 3 && p4[q + 1] != 0) {
                    Kernels::update_pair(cq, cq + LD, ck, p4[q], p4[q + 1], k + 1, M, v4[q], v4[q + 1]);
                    ++q;
                  } else {
                    v4[q] = Kernels::update(cq, ck, p4[q], k + 1, M);
                  }
                } else {
                  v4[q] = untouched(c + q, rows[q]);
                }
              }
              for (int q = 0; q < 4; ++q) finish(c + q, v4[q], rows[q]);
            }
            c += 3;
            continue;
          }
          // Two columns eliminated together share the multipliers' loads.
          if (c + 1 < M) {
            Real* next = col + LD;
            const Real p1 = prepare(c + 1);
            if (p1 != 0) {
              Real v0, v1;
              Kernels::update_pair(col, next, ck, p, p1, k + 1, M, v0, v1);
              finish(c, v0, ROW_UNKNOWN);
              finish(c + 1, v1, ROW_UNKNOWN);
            } else {
              finish(c, Kernels::update(col, ck, p, k + 1, M), ROW_UNKNOWN);
              Real v1 = untouched(c + 1, row);
              finish(c + 1, v1, row);
            }
            ++c;
            continue;
          }
        }
        finish(c, Kernels::update(col, ck, p, k + 1, M), ROW_UNKNOWN);
      } else {
        Real value = untouched(c, row);
        finish(c, value, row);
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

__attribute__((target("avx512f"))) void eliminate_eight_wide(double* R, double* A, int M, long LDA, int N, double EPS,
                                                               int& IER) {
  gauss_eliminate<EightRows>(R, A, M, LDA, N, EPS, IER);
}

__attribute__((target("avx2"))) void eliminate_four_wide(double* R, double* A, int M, long LDA, int N, double EPS,
                                                          int& IER) {
  gauss_eliminate<FourRows>(R, A, M, LDA, N, EPS, IER);
}

void eliminate_two_wide(double* R, double* A, int M, long LDA, int N, double EPS, int& IER) {
  gauss_eliminate<TwoRows>(R, A, M, LDA, N, EPS, IER);
}
#endif

}  // namespace

void GAUSS_ELIMINATION8_LD(double* R, double* A, int M, long LDA, int N, double EPS, int& IER) {
  if (KERNEL_PATH.IFORCE == 2) {
    gauss_eliminate<RowByRow>(R, A, M, LDA, N, EPS, IER);
    return;
  }
#if defined(GAUSS_X86_KERNELS)
  if (EIGHT_WIDE && KERNEL_PATH.IFORCE == 0)
    eliminate_eight_wide(R, A, M, LDA, N, EPS, IER);
  else if (FOUR_WIDE && (KERNEL_PATH.IFORCE == 0 || KERNEL_PATH.IFORCE == 3))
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
