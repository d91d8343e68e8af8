// The element option word.
#include <gtest/gtest.h>

#include "solver/solver.h"

namespace {
struct Flags {
  int f[11];
};
Flags decode(int word) {
  Flags x{};
  DECODE_VALVE(word, x.f[0], x.f[1], x.f[2], x.f[3], x.f[4], x.f[5], x.f[6], x.f[7], x.f[8], x.f[9], x.f[10]);
  return x;
}
}  // namespace

TEST(ValveWord, EveryFlagAloneDecodesAndEncodes) {
  // Flag k (IBUILT, IKV, IKQ, IGUIDE, IPLUG, ITILT, IDUAL, ISWING,
  // IFLOW_CONTROL, ICHECK, IHEX_TYPE) is worth 2^k.
  for (int k = 0; k <= 10; ++k) {
    const Flags x = decode(1 << k);
    for (int j = 0; j <= 10; ++j) EXPECT_EQ(x.f[j], j == k ? 1 : 0) << "word " << (1 << k) << " flag " << j;
    int flags[11] = {};
    flags[k] = 1;
    int word = -1;
    ENCODE_VALVE(word, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7], flags[8],
                 flags[9], flags[10]);
    EXPECT_EQ(word, 1 << k);
  }
}

TEST(ValveWord, MixedWordsAndTheRoundTrip) {
  const Flags fresh = decode(1);  // a new element: built-in data only
  EXPECT_EQ(fresh.f[0], 1);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(fresh.f[j], 0);
  const Flags w = decode(1030);  // 1024 + 4 + 2
  const int want[11] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int j = 0; j <= 10; ++j) EXPECT_EQ(w.f[j], want[j]) << j;
  for (int word = 0; word < 2048; ++word) {
    const Flags x = decode(word);
    int back = -1;
    ENCODE_VALVE(back, x.f[0], x.f[1], x.f[2], x.f[3], x.f[4], x.f[5], x.f[6], x.f[7], x.f[8], x.f[9], x.f[10]);
    ASSERT_EQ(back, word);
  }
  // Bits above the eleventh are not flags.
  const Flags high = decode(2048 + 512);
  EXPECT_EQ(high.f[9], 1);
  int icheck = -1;
  CHECK_VALVE(2048 + 512 + 1, icheck);
  EXPECT_EQ(icheck, 1);
  CHECK_VALVE(256, icheck);
  EXPECT_EQ(icheck, 0);
}
