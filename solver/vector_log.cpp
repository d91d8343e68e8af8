// The C library's single-precision base-10 logarithm, eight at a time. The
// library computes log10f as the exponent times log10(2), split in two
// parts, plus log(m)/ln(10) of the mantissa m in [0.5, 2), with logf of the
// published table-driven algorithm (16 intervals, a cubic in double, fused
// multiply-adds where the processor has them). The same steps run here lane
// by lane, so that a result is the library's to the last bit: velmor-logcheck
// compares every positive float, and a check at start-up compares the
// library itself on a few, and else the library is used.
//
// Where it comes from: the C library matched is the GNU C Library of Linux,
// whose logf is Arm's and whose log10f is fdlibm's, and these steps follow
// those two, not the library's own code. The table below (1/c, log(c), ln 2 and the cubic's coefficients) and
// the steps of logf are Arm Limited's published logf (Arm's
// optimized-routines, math/logf.c and math/logf_data.c; the same data the GNU
// C Library and musl ship), under the MIT licence:
//
//   Copyright (c) 2017-2018, Arm Limited.
//
//   Permission is hereby granted, free of charge, to any person obtaining a
//   copy of this software and associated documentation files (the
//   "Software"), to deal in the Software without restriction, including
//   without limitation the rights to use, copy, modify, merge, publish,
//   distribute, sublicense, and/or sell copies of the Software, and to
//   permit persons to whom the Software is furnished to do so, subject to
//   the following conditions:
//
//   The above copyright notice and this permission notice shall be included
//   in all copies or substantial portions of the Software.
//
//   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS
//   OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF
//   MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
//   IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
//   CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,
//   TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
//   SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
//
// The reduction of log10f and its constants (1/ln 10, log10(2) in a high and
// a low part) are fdlibm's e_log10f, with its notice:
//
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business. Permission to
//   use, copy, modify, and distribute this software is freely granted,
//   provided that this notice is preserved.
//
// Nothing here is taken from code under the GNU Lesser General Public
// License.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "solver/loss_internal.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VECTOR_LOG_X86 1
#include <immintrin.h>
#endif

namespace {

#if defined(VECTOR_LOG_X86)
// logf's table: 1/c and log(c) for the centre c of each of the 16 intervals
// of [0x1.66p-1, 0x1.66p0), then ln 2 and the cubic's coefficients.
alignas(64) const double INVC[16] = {
    0x1.661ec79f8f3bep+0, 0x1.571ed4aaf883dp+0, 0x1.49539f0f010bp+0,  0x1.3c995b0b80385p+0,
    0x1.30d190c8864a5p+0, 0x1.25e227b0b8eap+0,  0x1.1bb4a4a1a343fp+0, 0x1.12358f08ae5bap+0,
    0x1.0953f419900a7p+0, 0x1p+0,               0x1.e608cfd9a47acp-1, 0x1.ca4b31f026aap-1,
    0x1.b2036576afce6p-1, 0x1.9c2d163a1aa2dp-1, 0x1.886e6037841edp-1, 0x1.767dcf5534862p-1};
alignas(64) const double LOGC[16] = {
    -0x1.57bf7808caadep-2, -0x1.2bef0a7c06ddbp-2, -0x1.01eae7f513a67p-2, -0x1.b31d8a68224e9p-3,
    -0x1.6574f0ac07758p-3, -0x1.1aa2bc79c81p-3,   -0x1.a4e76ce8c0e5ep-4, -0x1.1973c5a611cccp-4,
    -0x1.252f438e10c1ep-5, 0x0p+0,                0x1.aa5aa5df25984p-5,  0x1.c5e53aa362eb4p-4,
    0x1.526e57720db08p-3,  0x1.bc2860d22477p-3,   0x1.1058bc8a07ee1p-2,  0x1.4043057b6ee09p-2};
const double LN2 = 0x1.62e42fefa39efp-1;
const double P0 = -0x1.00ea348b88334p-2, P1 = 0x1.5575b0be00b6ap-2, P2 = -0x1.ffffef20a4123p-2;
// log10f's own constants: 1/ln 10 and log10(2) in a high and a low part.
const float IVLN10 = 4.3429449201e-01f, LOG10_2HI = 3.0102920532e-01f, LOG10_2LO = 7.9034151668e-07f;

// logf of four mantissas m (bit patterns IX, all in [0.5, 2)), with fused
// multiply-adds, rounded to float.
__attribute__((target("avx2,fma"))) __m128 logf_four(__m128i ix) {
  const __m128i tmp = _mm_sub_epi32(ix, _mm_set1_epi32(0x3f330000));
  const __m128i i = _mm_and_si128(_mm_srli_epi32(tmp, 19), _mm_set1_epi32(15));
  const __m128i k = _mm_srai_epi32(tmp, 23);
  const __m128i iz = _mm_sub_epi32(ix, _mm_and_si128(tmp, _mm_set1_epi32(static_cast<int>(0xff800000u))));
  const __m256d z = _mm256_cvtps_pd(_mm_castsi128_ps(iz));
  const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  const __m256d invc = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), INVC, i, all, 8);
  const __m256d logc = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), LOGC, i, all, 8);
  const __m256d r = _mm256_fmsub_pd(z, invc, _mm256_set1_pd(1.0));
  const __m256d y0 = _mm256_fmadd_pd(_mm256_cvtepi32_pd(k), _mm256_set1_pd(LN2), logc);
  const __m256d r2 = _mm256_mul_pd(r, r);
  __m256d y = _mm256_fmadd_pd(_mm256_set1_pd(P1), r, _mm256_set1_pd(P2));
  y = _mm256_fmadd_pd(_mm256_set1_pd(P0), r2, y);
  y = _mm256_fmadd_pd(y, r2, _mm256_add_pd(y0, r));
  __m128 out = _mm256_cvtpd_ps(y);
  // logf(1) is +0 whatever the rounding.
  return _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(ix, _mm_set1_epi32(0x3f800000))), out);
}

// Eight log10f; lanes that are not positive normal floats are left to the
// library.
__attribute__((target("avx2,fma"))) void log10_eight_fused(const float* X, float* OUT) {
  const __m256i hx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(X));
  // hx - 0x00800000 below 0x7f000000 (unsigned): positive, normal, finite.
  const __m256i off = _mm256_sub_epi32(hx, _mm256_set1_epi32(0x00800000));
  const __m256i bad = _mm256_cmpgt_epi32(_mm256_xor_si256(off, _mm256_set1_epi32(static_cast<int>(0x80000000u))),
                                         _mm256_set1_epi32(static_cast<int>(0x7f000000u ^ 0x80000000u) - 1));
  const __m256i kexp = _mm256_sub_epi32(_mm256_srli_epi32(hx, 23), _mm256_set1_epi32(127));
  const __m256i neg = _mm256_srli_epi32(kexp, 31);  // 1 where the exponent is negative
  const __m256i m = _mm256_or_si256(_mm256_and_si256(hx, _mm256_set1_epi32(0x007fffff)),
                                    _mm256_slli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(0x7f), neg), 23));
  const __m256 y = _mm256_cvtepi32_ps(_mm256_add_epi32(kexp, neg));
  const __m256 lf =
      _mm256_set_m128(logf_four(_mm256_extracti128_si256(m, 1)), logf_four(_mm256_castsi256_si128(m)));
  const __m256 z = _mm256_add_ps(_mm256_mul_ps(y, _mm256_set1_ps(LOG10_2LO)), _mm256_mul_ps(_mm256_set1_ps(IVLN10), lf));
  _mm256_storeu_ps(OUT, _mm256_add_ps(z, _mm256_mul_ps(y, _mm256_set1_ps(LOG10_2HI))));
  const int lanes = _mm256_movemask_ps(_mm256_castsi256_ps(bad));
  if (lanes != 0)
    for (int l = 0; l < 8; ++l)
      if (lanes & (1 << l)) OUT[l] = std::log10(X[l]);
}

// Positive floats spread over the range where this log10f is not the
// correctly rounded one, and a few more: a library with another log10f fails
// on them. (On log10f's mantissas logf is the same with and without fused
// steps, checked over all of them, so no input tells those two apart.)
const std::uint32_t CHECK_BITS[] = {
#include "solver/vector_log_checks.inc"
};

bool matches_library() {
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return false;
  const int n = static_cast<int>(sizeof CHECK_BITS / sizeof CHECK_BITS[0]);
  for (int s = 0; s < n; s += 8) {
    float x[8], got[8];
    for (int l = 0; l < 8; ++l) std::memcpy(&x[l], &CHECK_BITS[(s + l) % n], sizeof(float));
    log10_eight_fused(x, got);
    for (int l = 0; l < 8; ++l) {
      const float want = std::log10(x[l]);
      if (std::memcmp(&want, &got[l], sizeof(float)) != 0) return false;
    }
  }
  return true;
}
#endif

}  // namespace

bool VECTOR_LOG10_AVAILABLE() {
#if defined(VECTOR_LOG_X86)
  static const bool available = matches_library();
  return available;
#else
  return false;
#endif
}

void LOG10_EIGHT(const float* X, float* OUT) {
#if defined(VECTOR_LOG_X86)
  if (VECTOR_LOG10_AVAILABLE()) {
    log10_eight_fused(X, OUT);
    return;
  }
#endif
  for (int l = 0; l < 8; ++l) OUT[l] = std::log10(X[l]);
}

void LOG10_EIGHT_VECTOR(const float* X, float* OUT) {
#if defined(VECTOR_LOG_X86)
  log10_eight_fused(X, OUT);
#else
  for (int l = 0; l < 8; ++l) OUT[l] = std::log10(X[l]);
#endif
}
