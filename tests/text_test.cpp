// Fixed texts and checked tables.
#include <gtest/gtest.h>

#include <string>

#include "platform/arrays.h"
#include "platform/text.h"

TEST(Text, AssignPadsAndCuts) {
  Text<6> t = "abc";
  // Text<6> has a fixed width: "abc" gains three blanks and "abcdefgh" loses its last two
  // characters, so view() shows all six positions.
  EXPECT_EQ(t.view(), "abc   ");
  t = "abcdefgh";
  EXPECT_EQ(t.view(), "abcdef");
  Text<3> s = t;
  EXPECT_EQ(s.view(), "abc");
  EXPECT_EQ(Text<4>().view(), "    ");
}

TEST(Text, CompareIgnoresTrailingBlanks) {
  Text<8> a = "AB";
  Text<4> b = "AB";
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == "AB");
  // Only blanks at the end are disregarded. The one before C has text after it, so it counts.
  EXPECT_FALSE(a == "AB C");
  // Codes compare unsigned: a byte of 200 sorts after 'z'.
  Text<1> hi = std::string(1, static_cast<char>(200));
  Text<1> z = "z";
  // As a signed char, 200 would be -56 and sort before 'z' (122).
  EXPECT_TRUE(z < hi);
}

TEST(Text, TrimSubstringAndSearch) {
  Text<10> t = "net.vlm";
  EXPECT_EQ(t.len_trim(), 7u);
  EXPECT_EQ(t.trimmed(), "net.vlm");
  // Positions count from 1 and both ends are included, so 5 to 7 is "vlm". That leaves 0 free to
  // mean "not found" in index().
  EXPECT_EQ(t.sub(5, 7), "vlm");
  EXPECT_EQ(t.index("."), 4u);
  EXPECT_EQ(t.index("$$$"), 0u);
  t.set_sub(5, 10, "log");
  EXPECT_EQ(t.view(), "net.log   ");
  EXPECT_EQ(t(1), 'n');
  EXPECT_TRUE(Text<5>().blank());
}

TEST(Text, BytesSurviveAsTheyStand) {
  // The list keeps the zero byte, where a C string literal would end after one character.
  std::string raw = {'\xe9', '\0', '\t', 'x'};
  Text<4> t = raw;
  EXPECT_EQ(t.view(), raw);
}

TEST(ArrayDeathTest, BadIndexStopsWithTheTableName) {
  Array<int, 10> ISTART("ISTART");
  ISTART(10) = 3;
  EXPECT_EQ(ISTART(10), 3);
  EXPECT_DEATH(ISTART(11) = 1, "index 11 of ISTART outside 1..10");
  EXPECT_DEATH(ISTART(0) = 1, "ISTART");
  // The third argument is the lowest index: 23 elements from -4 end at -4 + 23 - 1 = 18, which is
  // data()[22].
  Array<int, 23, -4> PROPS("PROPERTIES");
  PROPS(-4) = 1;
  PROPS(18) = 2;
  EXPECT_EQ(PROPS.data()[0], 1);
  EXPECT_EQ(PROPS.data()[22], 2);
  EXPECT_DEATH(PROPS(19), "index 19 of PROPERTIES outside -4..18");
}

TEST(ArrayDeathTest, TwoDimensionalTablesAreStoredByColumns) {
  Array2<float, 11, 5> EL_DATA("EL_DATA");
  EL_DATA(2, 1) = 1.5f;
  EL_DATA(1, 2) = 2.5f;
  EXPECT_EQ(EL_DATA.data()[1], 1.5f);
  // The first index runs fastest, so (1, 2) lies one column of 11 after (1, 1).
  EXPECT_EQ(EL_DATA.data()[11], 2.5f);
  EXPECT_EQ(EL_DATA.column(2)[0], 2.5f);
  // Each index needs its own check: (12, 1) would be offset 11, still inside the 55 elements.
  EXPECT_DEATH(EL_DATA(12, 1), "EL_DATA");
  EXPECT_DEATH(EL_DATA(1, 6), "EL_DATA");
  Array3<float, 4, 4, 2> ARRAY("ARRAY");
  ARRAY(1, 1, 2) = 7.0f;
  EXPECT_EQ(ARRAY.plane(2)[0], 7.0f);
  EXPECT_DEATH(ARRAY(1, 1, 3), "ARRAY");
}

TEST(Array, FillReachesEveryElementOfEveryShape) {
  // Sizes that are and are not powers of two, plain data and not.
  Array<float, 1> one;
  one.fill(2.5f);
  EXPECT_EQ(one(1), 2.5f);
  Array<Text<5>, 1000> names;
  names(1000) = "last";
  names.fill(Text<5>("ab"));
  for (long i = 1; i <= 1000; ++i) ASSERT_EQ(names(i).view(), "ab   ") << i;
  Array2<int, 7, 13> codes;
  codes.fill(-3);
  for (long j = 1; j <= 13; ++j)
    for (long i = 1; i <= 7; ++i) ASSERT_EQ(codes(i, j), -3);
  Array3<double, 4, 4, 3> planes;
  planes.fill(0.125);
  for (long k = 0; k < 48; ++k) ASSERT_EQ(planes.data()[k], 0.125);
  Array<std::string, 9> words;
  words.fill("w");
  for (long i = 1; i <= 9; ++i) ASSERT_EQ(words(i), "w");
  // A fill with one of the table's own elements.
  Array<int, 100> v;
  v(50) = 8;
  // The value must still read 8 after its own element has been written.
  v.fill(v(50));
  for (long i = 1; i <= 100; ++i) ASSERT_EQ(v(i), 8);
}
