// Format notation. Expected texts were produced by an independent Fortran
// run-time (gfortran) writing the same values with the same layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/format.h"

struct GCase {
  double value;
  bool single;
  const char* g15_8;
  const char* e15_8;
};

TEST(Format, G15_8AndE15_8) {
  const GCase cases[] = {
      {0.0, true, "  0.0000000    ", " 0.00000000E+00"},
      {1.0, true, "  1.0000000    ", " 0.10000000E+01"},
      {-1.0, true, " -1.0000000    ", "-0.10000000E+01"},
      {0.1, true, " 0.10000000    ", " 0.10000000E+00"},
      {0.099999999, true, " 0.10000000    ", " 0.10000000E+00"},
      {123.456, true, "  123.45600    ", " 0.12345600E+03"},
      {99999999.0, true, " 0.10000000E+09", " 0.10000000E+09"},
      {1.5e-5, true, " 0.15000000E-04", " 0.15000000E-04"},
      {-2.5e12, true, "-0.25000000E+13", "-0.25000000E+13"},
      {3.14159265, true, "  3.1415927    ", " 0.31415927E+01"},
      {0.5, true, " 0.50000000    ", " 0.50000000E+00"},
      {1.0e-30, true, " 0.10000000E-29", " 0.10000000E-29"},
      {12345678.0, true, "  12345678.    ", " 0.12345678E+08"},
      {0.09999999999, false, " 0.10000000    ", nullptr},
      {99999999.7, false, " 0.10000000E+09", nullptr},
      {1.0e100, false, " 0.10000000+101", nullptr},
      {-1.0e-120, false, "-0.10000000-119", nullptr},
  };
  for (const GCase& c : cases) {
    FmtArg a = c.single ? FmtArg(static_cast<float>(c.value)) : FmtArg(c.value);
    EXPECT_EQ(FORMAT("(G15.8)", {a}), c.g15_8) << c.value;
    if (c.e15_8) {
      EXPECT_EQ(FORMAT("(E15.8)", {a}), c.e15_8) << c.value;
    }
  }
}

TEST(Format, FixedIntegerAndText) {
  struct Case {
    const char* fmt;
    FmtArg arg;
    const char* want;
  };
  const Case cases[] = {
      {"(F6.2)", 3.14159f, "  3.14"},
      {"(F6.2)", -3.14159f, " -3.14"},
      {"(F4.3)", 0.5f, ".500"},       // the leading zero gives way in a tight field
      {"(F5.3)", -0.5f, "-.500"},
      {"(F5.1)", 12345.0f, "*****"},  // too narrow: asterisks
      {"(F5.0)", 3.0f, "   3."},
      {"(F8.3)", 2.0005f, "   2.000"},  // the single-precision value lies below 2.0005
      {"(I4)", 12345, "****"},
      {"(I6)", -42, "   -42"},
      {"(I6.4)", 42, "  0042"},
      {"(A5)", "abcdefg", "abcde"},
      {"(A5)", "ab", "   ab"},  // a short text is right-aligned
      {"(ES12.4)", 1234.5678f, "  1.2346E+03"},
      {"(L3)", true, "  T"},
      {"(E10.3E3)", 1.0e5f, "0.100E+006"},
  };
  for (const Case& c : cases) EXPECT_EQ(FORMAT(c.fmt, {c.arg}), c.want) << c.fmt;
}

TEST(Format, GroupsLiteralsAndRecords) {
  EXPECT_EQ(FORMAT("('[',3(I3,1X),']')", {1, 2, 3}), "[  1   2   3 ]");
  // Values beyond the layout start a new line from the beginning ...
  EXPECT_EQ(FORMAT("(2I4)", {1, 2, 3, 4, 5}), "   1   2\n   3   4\n   5");
  // ... or from the last top-level group.
  EXPECT_EQ(FORMAT("(I3,2(1X,F5.2))", {1, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f}), "  1  1.00  2.00\n  3.00  4.00\n  5.00");
  // Output stops at the first value field without a value.
  EXPECT_EQ(FORMAT("('A',I2,'B',I2,'C')", {7}), "A 7B");
  EXPECT_EQ(FORMAT("(2I4,1X,A)", {3, 12, "Zero loss factor"}), "   3  12 Zero loss factor");
  EXPECT_EQ(FORMAT("(A,/,A)", {"x", "y"}), "x\ny");
  EXPECT_EQ(FORMAT("('it''s')", {}), "it's");
  EXPECT_EQ(FORMAT("(T5,A,TL2,A)", {"ab", "X"}), "    Xb");  // TL2 steps back over "ab"
  EXPECT_EQ(FORMAT("1X,I6,1X,I6", {-5, 12}), "     -5     12");
}

// A layout's text is parsed once and kept: every later call with the same
// text, whatever its values, must lay them out as a first call would.
TEST(Format, KeptLayoutsServeLaterCalls) {
  struct Case {
    const char* fmt;
    FmtArgs args;
    const char* want;
  };
  const std::vector<Case> cases = {
      {"(I5,1X,A16)", {7, "P1"}, "    7               P1"},
      {"(F8.3)", {1.5f}, "   1.500"},
      {"('Page:',I3)", {1}, "Page:  1"},
      {"(I5,1X,A16)", {-1234, "Branch name long text"}, "-1234 Branch name long"},
      {"(F8.3)", {-0.25f}, "  -0.250"},
      {"('Page:',I3)", {1234}, "Page:***"},
      {"(F8.3)", {12345.678}, "********"},
      {"(I5,1X,A16)", {0}, "    0"},  // output stops at the text field without a value
      {"('Page:',I3)", {12}, "Page: 12"},
  };
  for (int pass = 0; pass < 2; ++pass)
    for (const Case& c : cases) EXPECT_EQ(FORMAT(c.fmt, c.args), c.want) << c.fmt << " pass " << pass;

  // The whole text is the key: views into one buffer, and texts that differ
  // only at their end, are different layouts.
  const std::string both = "(I3)(I5)";
  EXPECT_EQ(FORMAT(std::string_view(both).substr(0, 4), {42}), " 42");
  EXPECT_EQ(FORMAT(std::string_view(both).substr(4, 4), {42}), "   42");
  EXPECT_EQ(FORMAT("(2X,I2,'end')", {5}), "   5end");
  EXPECT_EQ(FORMAT("(2X,I2,'enD')", {5}), "   5enD");
}

TEST(Format, ManyAndLongLayouts) {
  // More layouts than are kept, then the first ones again.
  auto i_field = [](int w, const std::string& digits) {
    return w < static_cast<int>(digits.size()) ? std::string(w, '*') : std::string(w - digits.size(), ' ') + digits;
  };
  for (int w = 1; w <= 1200; ++w)
    ASSERT_EQ(FORMAT("(I" + std::to_string(w) + ")", {42}), i_field(w, "42")) << w;
  for (int w = 1200; w >= 1; --w)
    ASSERT_EQ(FORMAT("(I" + std::to_string(w) + ")", {-7}), i_field(w, "-7")) << w;

  // A layout of 120 fields spelled out, with a quoted literal at its end.
  std::string fmt = "(";
  for (int k = 0; k < 120; ++k) fmt += "I4,";
  fmt += "' it''s')";
  for (int scale : {1, 83}) {
    FmtArgs args;
    std::string want;
    char buf[16];
    for (int k = 1; k <= 120; ++k) {
      args.emplace_back(k * scale);
      std::snprintf(buf, sizeof buf, "%4d", k * scale);
      want += buf;
    }
    want += " it's";
    EXPECT_EQ(FORMAT(fmt, args), want) << scale;
  }
}

TEST(Format, ListDirectedLinesReadBack) {
  EXPECT_EQ(LIST_LINE({1, 2.5f, -3}), " 1 2.5 -3");
  // Reals keep enough digits to read back to the same value.
  float x = 0.1f;
  std::string s = LIST_LINE({x});
  EXPECT_EQ(static_cast<float>(std::stod(s)), x);
  float y = 1.0f / 3.0f;
  EXPECT_EQ(static_cast<float>(std::stod(LIST_LINE({y}))), y);
}

// The list-directed form of a real as the C library writes it: "%G" with
// the fewest digits from 6 up that strtod reads back to the same value.
std::string printf_list_form(double v, bool single) {
  char buf[64];
  for (int digits = 6; digits <= (single ? 9 : 17); ++digits) {
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    const double back = std::strtod(buf, nullptr);
    if (single ? static_cast<float>(back) == static_cast<float>(v) : back == v) break;
  }
  return std::string(" ") + buf;
}

TEST(Format, ListDirectedRealsAreWhatTheCLibraryWrites) {
  std::vector<float> floats = {0.0f, -0.0f, 1.0f, -2.5f, 0.1f, 1.0f / 3.0f, 999999.5f, 9999999.0f, 1e-5f, 1.5e-45f,
                               1.17549435e-38f, 3.40282347e38f, 16777217.0f, 33554430.0f, 1e10f, 123456.75f,
                               INFINITY, -INFINITY, std::nanf("")};
  std::vector<double> doubles = {0.0, -0.0, 0.1, 1.0 / 3.0, 1.7976931348623157e308, 2.2250738585072014e-308,
                                 4.9e-324, 999999.5, 123456789012345678.0, 1e22, 5e-324, -1e-300, INFINITY, NAN};
  // Bit patterns spread over every exponent, with both signs.
  std::uint32_t f = 12345;
  std::uint64_t d = 67890;
  for (int k = 0; k < 20000; ++k) {
    f = f * 1664525u + 1013904223u;
    d = d * 6364136223846793005ull + 1442695040888963407ull;
    float x;
    double y;
    std::memcpy(&x, &f, sizeof x);
    std::memcpy(&y, &d, sizeof y);
    floats.push_back(x);
    doubles.push_back(y);
  }
  for (float x : floats) ASSERT_EQ(LIST_LINE({x}), printf_list_form(x, true)) << x;
  for (double y : doubles) ASSERT_EQ(LIST_LINE({y}), printf_list_form(y, false)) << y;
}

TEST(Format, NonFiniteValues) {
  EXPECT_EQ(FMT_F(std::nan(""), 6, 2), "   NaN");
  EXPECT_EQ(FMT_G(-INFINITY, 15, 8), "      -Infinity");
  EXPECT_EQ(FMT_E(INFINITY, 2, 1), "**");
}

// The quick F edit of single-precision values against the general layout, over
// the values of labels and the edges of rounding: halves that round to even,
// the last digit carried into a new place, negatives that round to zero,
// fields too narrow, values past the quick range, non-finite values.
TEST(Format, SingleFixedAsTheGeneralLayout) {
  const std::vector<float> values = {
      0.0f, -0.0f, 0.5f, 1.5f, 2.5f, -2.5f, 0.125f, 0.375f, -0.125f, 0.045f, 9.995f, 99.5f, 999.5f,
      0.0049999f, -0.004f, -0.0005f, 1.0e-45f, 1.17549435e-38f, 0.1f, 1.0f / 3.0f, 123.456f, -123.456f,
      65536.0f, 1234567.0f, 16777216.0f, 16777217.0f, 99999.99f, 1.0e7f, 8.5e8f, 9.007199e15f, 1.0e20f,
      3.4028235e38f, -3.4028235e38f, INFINITY, -INFINITY, NAN};
  auto check = [](float v, int w, int d) {
    char layout[32];
    std::snprintf(layout, sizeof layout, "(F%d.%d)", w, d);
    EXPECT_EQ(FMT_F_SINGLE(v, w, d), FORMAT(layout, {v})) << layout << " of " << v;
  };
  for (float v : values)
    for (int d = 0; d <= 10; ++d)
      for (int w = 1; w <= 20; ++w) check(v, w, d);
  // Random bit patterns over the whole range, and values near the labels' sizes
  // with halves at each number of decimals.
  std::uint32_t x = 12345u;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t bits = next();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    check(v, 1 + static_cast<int>(next() % 20), static_cast<int>(next() % 10));
  }
  for (int i = 0; i < 100000; ++i) {
    const int d = static_cast<int>(next() % 9);
    const float v = (static_cast<float>(next() % 2000000) - 1000000.0f + 0.5f) / std::pow(10.0f, static_cast<float>(d));
    check(v, 1 + static_cast<int>(next() % 20), d);
  }
}
