// Date stamp, text clean-up, file-name extensions, sorts and matrix inversion.
#include <gtest/gtest.h>

#include "model/helpers.h"
#include "platform/files.h"

// Each test hands fixed-length texts or column-ordered arrays to a helper that changes them in
// place, then compares the result with values worked out by hand. The sorts also write back their
// status, direction and row count, so the sort tests reuse those variables from call to call and
// the order of the calls matters. The stamp test reads a clock that the fixture resets afterwards.
class ClockFixture : public ::testing::Test {
 protected:
  // Runs after each test of the fixture, even after a failed expectation, so a date set there does
  // not stay for later tests.
  void TearDown() override { SET_CLOCK_FOR_TESTS("", ""); }
};

TEST_F(ClockFixture, CalendarStamp) {
  Text<11> etad;
  Text<8> emit;
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
  CALNDR(etad, emit);
  // The input is day/month/year, and a one-digit day is padded with a blank to fill the 11
  // characters.
  EXPECT_EQ(etad.view(), " 5-Jan-2008");
  EXPECT_EQ(emit.view(), "14:03:59");
  SET_CLOCK_FOR_TESTS("31/12/07", "00:00:00");
  CALNDR(etad, emit);
  EXPECT_EQ(etad.view(), "31-Dec-2007");
  // The century depends on the two digits: 97 gives 1997, while 07 and 08 above give 2007 and
  // 2008.
  SET_CLOCK_FOR_TESTS("14/07/97", "00:00:00");
  CALNDR(etad, emit);
  EXPECT_EQ(etad.view(), "14-Jul-1997");
  SET_CLOCK_FOR_TESTS("15/12/2026", "00:00:00");  // four digits read as they stand
  CALNDR(etad, emit);
  EXPECT_EQ(etad.view(), "15-Dec-2026");
}

TEST(TextCleanUp, NospaceNonullNonull1) {
  Text<8> t = "1. 5";
  NOSPACE(t);
  EXPECT_EQ(t.view(), "1.5     ");
  Text<4> blank;
  NOSPACE(blank);
  EXPECT_EQ(blank.view(), "    ");
  Text<10> a = "one\ttwo";
  Text<10> b = a;
  // NONULL puts a blank in place of the tab, whereas NONULL1 below closes the gap.
  NONULL(a);
  EXPECT_EQ(a.view(), "one two   ");
  NONULL1(b);
  EXPECT_EQ(b.view(), "onetwo    ");
  // The explicit length 6 keeps the embedded null, where a bare literal would end at "a".
  Text<6> z = std::string("a\0b c ", 6);
  NONULL1(z);
  EXPECT_EQ(z.view(), "ab c  ");
}

TEST(DefaultExtension, AddOrReplaceInTheLastComponent) {
  struct Case {
    const char* name;
    // 1 adds the extension only where there is none; 0 also replaces one that is there.
    int iwhen;
    const char* want;
  };
  const Case cases[] = {
      {"net", 1, "net.vlm"},
      {"net.vmt", 1, "net.vmt"},
      {"net.vmt", 0, "net.vlm"},
      {"net.old.log", 0, "net.old.vlm"},  // the last dot starts the extension
      {"/home/a.b/net", 1, "/home/a.b/net.vlm"},  // a dotted folder is left alone
      {"/home/a.b/net", 0, "/home/a.b/net.vlm"},
      {"/home/a.b/net.x", 0, "/home/a.b/net.vlm"},
      {"C:\\data.d\\plant", 1, "C:\\data.d\\plant.vlm"},
      {"~/.local/p", 1, "~/.local/p.vlm"},
      {"[dir.x]file", 1, "[dir.x]file.vlm"},
      {"", 1, ".vlm"},
  };
  for (const Case& c : cases) {
    Text<40> f = c.name;
    DEFAULT_EXTENSION(f, "vlm", c.iwhen);
    EXPECT_EQ(f.trimmed(), c.want) << c.name << " " << c.iwhen;
  }
  // The new extension is cut at the text's length.
  Text<6> s = "abcde";
  // Of ".vlm" only the dot fits in the sixth place.
  DEFAULT_EXTENSION(s, "vlm", 1);
  EXPECT_EQ(s.view(), "abcde.");
}

TEST(Sorts, SortRealOrdersAndStatuses) {
  // Three rows, two columns, by columns: keys in column 1.
  float rx[6] = {-3, 1, 2, 10, 20, 30};
  // istat starts at -1 so that the 0 expected below must come from the sort.
  int l = 3, ity = -2, istat = -1;
  SORT_REAL(rx, 3, 2, l, 1, ity, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(rx[0], -3);  // descending by magnitude: -3, 2, 1
  EXPECT_EQ(rx[1], 2);
  EXPECT_EQ(rx[2], 1);
  EXPECT_EQ(rx[4], 30);  // whole rows move
  EXPECT_EQ(rx[5], 20);

  float r2[3] = {3, 1, 2};
  l = 3;
  // 3 is no valid direction: the sort reports 8, sets ity to 1 and still sorts ascending.
  ity = 3;
  SORT_REAL(r2, 3, 1, l, 1, ity, istat);
  EXPECT_EQ(ity, 1);
  EXPECT_EQ(istat, 8);
  EXPECT_EQ(r2[0], 1);
  EXPECT_EQ(r2[2], 3);

  float r3[3] = {3, 1, 2};
  // Five rows asked of a table of three: l is cut to 3, status 16, and the sort goes ahead.
  l = 5;
  ity = 1;
  SORT_REAL(r3, 3, 1, l, 1, ity, istat);
  EXPECT_EQ(istat, 16);
  EXPECT_EQ(l, 3);
  EXPECT_EQ(r3[0], 1);

  float r4[3] = {3, 1, 2};
  l = 3;
  // Key column 0 gives status 2 and leaves the data alone; column 2 of a one-column table gives 4.
  SORT_REAL(r4, 3, 1, l, 0, ity, istat);
  EXPECT_EQ(istat, 2);
  EXPECT_EQ(r4[0], 3);
  SORT_REAL(r4, 3, 1, l, 2, ity, istat);
  EXPECT_EQ(istat, 4);
}

TEST(Sorts, ExchangeSortIsNotStable) {
  // Keys 2, 2', 1 ascending give 1, 2', 2; the second column tells the twos apart.
  float rx[6] = {2, 2, 1, 100, 200, 300};
  int l = 3, ity = 1, istat;
  SORT_REAL(rx, 3, 2, l, 1, ity, istat);
  EXPECT_EQ(rx[3], 300);
  EXPECT_EQ(rx[4], 200);
  EXPECT_EQ(rx[5], 100);
}

TEST(Sorts, CompanionSortsMoveBothTables) {
  int ix[6] = {5, 1, 3, 50, 10, 30};
  float rx[3] = {0.5f, 0.1f, 0.3f};
  int l1 = 3, l2 = 3, ity = 1, istat;
  SORTI1(ix, 3, 2, l1, rx, 3, 1, l2, 1, ity, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(ix[0], 1);
  EXPECT_EQ(ix[3], 10);
  EXPECT_EQ(rx[0], 0.1f);
  EXPECT_EQ(rx[2], 0.5f);

  // Key from the real table, descending.
  double dx[3] = {1.0, 3.0, 2.0};
  int iy[3] = {1, 3, 2};
  l1 = l2 = 3;
  ity = -1;
  // A negative key picks a column of the second table, here -1 for dx, and iy's rows follow.
  DSORTI1(iy, 3, 1, l1, dx, 3, 1, l2, -1, ity, istat);
  EXPECT_EQ(dx[0], 3.0);
  EXPECT_EQ(iy[0], 3);
  EXPECT_EQ(iy[2], 1);

  SORTI1(ix, 3, 2, l1, rx, 3, 1, l2, 0, ity, istat);
  EXPECT_EQ(istat, 2);
  // -2 is beyond the single column of rx.
  SORTI1(ix, 3, 2, l1, rx, 3, 1, l2, -2, ity, istat);
  EXPECT_EQ(istat, 4);
}

TEST(Sorts, TextSortBothWays) {
  Text<4> t[4] = {"pear", "Zed", "abc", "ab"};
  int ity = 1, istat;
  SORT_TEXT(t, 4, ity, istat);
  EXPECT_EQ(t[0], "Zed");  // capitals have the lower codes
  EXPECT_EQ(t[1], "ab");
  EXPECT_EQ(t[2], "abc");
  EXPECT_EQ(t[3], "pear");
  ity = -1;
  SORT_TEXT(t, 4, ity, istat);
  EXPECT_EQ(t[0], "pear");
  EXPECT_EQ(t[3], "Zed");
  ity = 0;
  SORT_TEXT(t, 4, ity, istat);
  EXPECT_EQ(istat, 8);
  EXPECT_EQ(ity, 1);
}

TEST(Matinv, InversesAndDeterminants) {
  int l[3], m[3];
  float d;
  // Identity.
  float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  MATINV(id, 3, d, l, m);
  EXPECT_FLOAT_EQ(d, 1.0f);
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(id[i], (i % 4 == 0) ? 1.0f : 0.0f);

  // A = [2 1 1; 1 3 2; 1 0 0] by columns; det -1, inverse [0 0 1; -2 1 3; 3 -1 -5] (cofactors by hand).
  float a[9] = {2, 1, 1, 1, 3, 0, 1, 2, 0};
  MATINV(a, 3, d, l, m);
  EXPECT_NEAR(d, -1.0f, 1e-5);
  // Stored by columns too, so the first row, 0 0 1, sits at indexes 0, 3 and 6.
  const float inv[9] = {0, -2, 3, 0, 1, -1, 1, 3, -5};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], inv[i], 1e-5) << i;

  // A permutation with scaling needs both exchanges: [0 2 0; 1 0 0; 0 0 4], det -8.
  float p[9] = {0, 1, 0, 2, 0, 0, 0, 0, 4};
  MATINV(p, 3, d, l, m);
  EXPECT_NEAR(d, -8.0f, 1e-5);
  const float pinv[9] = {0, 0.5f, 0, 1, 0, 0, 0, 0, 0.25f};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(p[i], pinv[i], 1e-6) << i;

  // Row 2 (2 4 6) is twice row 1 (1 2 3), so there is no inverse and d alone tells it, as exactly
  // 0.
  float s[9] = {1, 2, 1, 2, 4, 1, 3, 6, 1};
  MATINV(s, 3, d, l, m);
  EXPECT_EQ(d, 0.0f);
}
