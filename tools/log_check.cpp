// velmor-logcheck: the solver's eight-lane log10f against the C library's
// log10f on every positive finite float (about half a minute), or with
// --differences N, N floats spread over the range where the vector log10f is
// not the correctly rounded logarithm (float of the double log10): a library
// whose log10f is another, say a correctly rounded one, differs there. These
// are the start-up check's inputs, solver/vector_log_checks.inc.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "solver/loss_internal.h"

namespace {

float from_bits(std::uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

std::uint32_t bits_of(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("start-up check: %s\n", VECTOR_LOG10_AVAILABLE() ? "the vector logarithm is used"
                                                                 : "the library's logarithm is used");
  if (argc == 3 && std::strcmp(argv[1], "--differences") == 0) {
    const long want = std::atol(argv[2]);
    const std::uint32_t first = 0x00800000u, last = 0x7f7fffffu;
    const std::uint32_t step = (last - first) / static_cast<std::uint32_t>(want);
    for (long n = 0; n < want; ++n) {
      for (std::uint32_t b = first + static_cast<std::uint32_t>(n) * step; b < first + (n + 1) * step; ++b) {
        float x = from_bits(b), got[8], in[8];
        for (float& v : in) v = x;
        LOG10_EIGHT_VECTOR(in, got);
        if (bits_of(static_cast<float>(std::log10(static_cast<double>(x)))) != bits_of(got[0])) {
          std::printf("0x%08xu,%s", b, n % 6 == 5 ? "\n" : " ");
          break;
        }
      }
    }
    std::printf("\n");
    return 0;
  }
  long checked = 0, wrong = 0;
  float in[8], got[8];
  for (std::uint32_t b = 1; b <= 0x7f7fffffu; b += 8) {
    for (int l = 0; l < 8; ++l) in[l] = from_bits(b + l <= 0x7f7fffffu ? b + l : 0x3f800000u);
    LOG10_EIGHT_VECTOR(in, got);
    for (int l = 0; l < 8; ++l) {
      const float want = std::log10(in[l]);
      ++checked;
      if (bits_of(want) != bits_of(got[l])) {
        if (++wrong <= 10)
          std::printf("x %a (0x%08x): library %a, vector %a\n", in[l], bits_of(in[l]), want, got[l]);
      }
    }
  }
  std::printf("%ld positive finite floats, %ld differ\n", checked, wrong);
  return wrong == 0 ? 0 : 1;
}
