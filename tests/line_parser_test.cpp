// The line parser: lines, words, integers and reals with their statuses.
#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

void load(const std::string& s) {
  int st = -9;
  PUTSTR(1, s, st);
  ASSERT_EQ(st, 0);
}

struct IntRead {
  int value, ndig, status;
  char chr;
};

IntRead intext() {
  IntRead r{};
  int sign = 0;
  r.chr = '?';
  INTEXT(r.value, r.chr, r.ndig, sign, r.status);
  return r;
}

IntRead intex1() {
  IntRead r{};
  int sign = 0;
  r.chr = '?';
  r.status = 0;
  INTEX1(r.value, r.chr, r.ndig, sign, r.status);
  return r;
}

struct RealRead {
  float value;
  int status;
  char chr;
};

RealRead numexp(float start = -777.0f) {
  RealRead r{start, -5, '?'};
  NUMEXP(r.value, r.chr, r.status);
  return r;
}

}  // namespace

TEST(LineParser, IntegersAndCommas) {
  load("12,5");
  EXPECT_EQ(intext().value, 12);
  EXPECT_EQ(intext().value, 5);
  EXPECT_EQ(intext().status, 1);

  // INTEXT takes both commas; INTEX1 alone sees an empty field between them.
  load("12,,5");
  EXPECT_EQ(intext().value, 12);
  EXPECT_EQ(intext().value, 5);
  load("12,,5");
  EXPECT_EQ(intex1().value, 12);
  IntRead empty = intex1();
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.ndig, 0);
  EXPECT_EQ(empty.value, 0);
  EXPECT_EQ(intex1().value, 5);

  load(" -42\t+7 ");
  EXPECT_EQ(intext().value, -42);
  IntRead seven = intext();
  EXPECT_EQ(seven.value, 7);
  EXPECT_EQ(seven.ndig, 1);
}

TEST(LineParser, IntegerFieldsThatEndBadly) {
  // A bad character stays at the cursor and is reported again.
  load("12abc");
  IntRead r = intex1();
  EXPECT_EQ(r.value, 12);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.chr, 'a');
  EXPECT_EQ(intex1().status, 2);

  // A sign at the very end: status 1, cursor at the end of the line.
  load("5 -");
  EXPECT_EQ(intext().value, 5);
  EXPECT_EQ(intext().status, 1);
  int pos = 0;
  GIVPOS(pos);
  EXPECT_EQ(pos, 4);

  // The largest 32-bit integer reads; one more digit does not wrap around.
  load("2147483647 21474836470 -2147483647");
  EXPECT_EQ(intext().value, 2147483647);
  IntRead big = intext();
  EXPECT_EQ(big.status, 2);
  EXPECT_EQ(big.value, 2147483647);
  EXPECT_EQ(big.chr, '0');
}

TEST(LineParser, Reals) {
  struct Case {
    const char* text;
    float value;
    int status;
  } cases[] = {
      {"1.5E-3", 0.0015f, 0},  {".5", 0.5f, 0},      {"5.", 5.0f, 0},     {"-0.25", -0.25f, 0},
      {"+7", 7.0f, 0},         {"2.5d2", 250.0f, 0}, {"3e+1,", 30.0f, 0}, {"-1.25E1", -12.5f, 0},
      {"7E", 7.0f, 0},         {"1e-50", 0.0f, 0},   {".", -777.0f, 2},   {"", -777.0f, 1},
      {"   ", -777.0f, 1},     {"x", -777.0f, 2},
  };
  for (const Case& c : cases) {
    load(c.text);
    RealRead r = numexp();
    EXPECT_EQ(r.status, c.status) << c.text;
    EXPECT_FLOAT_EQ(r.value, c.value) << c.text;
  }
  // An empty field between commas reads as 0 with status 0.
  load(",4");
  RealRead z = numexp();
  EXPECT_EQ(z.status, 0);
  EXPECT_EQ(z.value, 0.0f);
  EXPECT_FLOAT_EQ(numexp().value, 4.0f);
}

TEST(LineParser, ExponentMustFollowTheDigits) {
  load("1.5 E-3");
  RealRead r = numexp();
  EXPECT_FLOAT_EQ(r.value, 1.5f);
  EXPECT_EQ(r.status, 0);
  Text<8> word;
  int len = 0, st = 0;
  STREXT(word, len, st);
  EXPECT_EQ(word.trimmed(), "E-3");

  // 12abc: 12 with the letter in CHR, then the letter is a bad character.
  load("12abc");
  r = numexp();
  EXPECT_FLOAT_EQ(r.value, 12.0f);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.chr, 'a');
  EXPECT_EQ(numexp().status, 2);
}

TEST(LineParser, DoublePrecision) {
  load("0.123456789 1.5D-300");
  double d = 0;
  char c = ' ';
  int st = 0;
  NUMEXP8(d, c, st);
  EXPECT_DOUBLE_EQ(d, 0.123456789);
  EXPECT_EQ(st, 0);
  NUMEXP8(d, c, st);
  EXPECT_DOUBLE_EQ(d, 1.5e-300);
}

TEST(LineParser, LongNumberFields) {
  // Fraction digits past ten are dropped and the field still ends where it
  // ends: 0.1234567890 x 10^2, then the next field.
  load("0.12345678901234E2 5");
  RealRead r = numexp();
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(r.value, 12.345678901f);
  EXPECT_FLOAT_EQ(numexp().value, 5.0f);
  // An integer part beyond 32 bits is a bad field.
  load("12345678901.5");
  EXPECT_EQ(numexp().status, 2);
}

TEST(LineParser, Words) {
  Text<4> w4;
  int len = 0, st = 0;
  load("  alpha\tbe,ta  gamma");
  STREXT(w4, len, st);  // cut
  EXPECT_EQ(st, 2);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(w4.view(), "alph");
  Text<10> w;
  st = 0;
  STREXT(w, len, st);  // a comma does not end a word
  EXPECT_EQ(st, 0);
  EXPECT_EQ(w.trimmed(), "be,ta");
  EXPECT_EQ(len, 5);
  STREXT(w, len, st);
  EXPECT_EQ(w.trimmed(), "gamma");
  STREXT(w, len, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(w.blank());

  // Verbatim: ISLEN characters from the cursor, blanks and all.
  load("&2  Pump house  feed");
  char c;
  GETCH(c, st);
  st = 0;
  int tag = 0, nd = 0, sg = 0;
  INTEXT(tag, c, nd, sg, st);
  EXPECT_EQ(tag, 2);
  Text<12> name;
  len = 12;
  st = -1;
  STREXT(name, len, st);
  EXPECT_EQ(name.view(), "Pump house  ");
  EXPECT_EQ(st, -1);
  EXPECT_EQ(len, 12);
}

TEST(LineParser, AWordExactlyTheFieldsLengthIsWhole) {
  // Four letters into a field of four: taken whole, not cut, in the middle of
  // the line and at its end; one more letter is cut.
  Text<4> w;
  int len = 0, st = 0;
  load("beta gam, zeta");
  STREXT(w, len, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(w.view(), "beta");
  STREXT(w, len, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(w.view(), "gam,");
  STREXT(w, len, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(w.view(), "zeta");
  STREXT(w, len, st);
  EXPECT_EQ(st, 1);
  load("gamma");
  STREXT(w, len, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(len, 4);
}

TEST(LineParser, BufferAndCursor) {
  std::string dir = test_folder();
  std::string f = dir + "/lines.txt";
  write_whole_file(f, std::string(140, 'x') + "\r\nshort  \n");
  ASSERT_EQ(FILE_OPEN_TEXT(31, f, FileStatus::OLD, FileAccess::READ), 0);
  int st = -1;
  GETCM1(31, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CMD2.ILEN, 130);  // the first 130 characters
  GETCM1(31, st);
  EXPECT_EQ(CMD2.ILEN, 5);
  EXPECT_EQ(CMD1.COMAND.trimmed(), "short");
  GETCM1(31, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(CMD2.ILEN, 0);
  FILE_CLOSE(31);

  // Loading from a position keeps what stands before it.
  load("abcdef");
  PUTSTR(4, "XY", st);
  EXPECT_EQ(CMD1.COMAND.trimmed(), "abcXY");
  PUTSTR(131, "no", st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(CMD2.IPOS, 1);

  SETPOS(0);
  EXPECT_EQ(CMD2.IPOS, 1);
  SETPOS(200);
  EXPECT_EQ(CMD2.IPOS, 130);
  SETPOS(3);
  char c = ' ';
  GETCH(c, st);
  EXPECT_EQ(c, 'c');
  BACKUP();
  GETCH(c, st);
  EXPECT_EQ(c, 'c');
  EXPECT_EQ(LENGET("ab  "), 2);
  EXPECT_EQ(LENGET("    "), 0);
}

TEST(LineParser, ALineLongerThanTheBufferIsMarkedCut) {
  // Callers must know when the buffer is not the whole line; blanks and tabs
  // past its end change nothing.
  const std::string fits(130, 'a');
  const struct {
    const char* name;
    std::string line;
    int cut;
  } rows[] = {
      {"140 characters", std::string(140, 'x'), 1},
      {"130 characters", fits, 0},
      {"blanks and tabs past 130", fits + "  \t ", 0},
      {"a word after blanks past 130", fits + "   y", 1},
      {"a short line with trailing blanks", "short" + std::string(300, ' '), 0},
      {"a line end of two characters", fits + "\r", 0},
  };
  std::string f = test_folder() + "/lines.txt";
  std::string text;
  for (const auto& row : rows) text += row.line + "\n";
  write_whole_file(f, text);
  ASSERT_EQ(FILE_OPEN_TEXT(31, f, FileStatus::OLD, FileAccess::READ), 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    int st = -1;
    CMD2.ICUT = 7;
    GETCM1(31, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(CMD2.ICUT, row.cut);
    std::string kept = row.line.substr(0, 130);
    kept.erase(kept.find_last_not_of(' ') + 1);
    EXPECT_EQ(CMD1.COMAND.trimmed(), kept);  // the first 130 characters, as before
  }
  int st = -1;
  GETCM1(31, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(CMD2.ICUT, 0);
  FILE_CLOSE(31);

  // A loaded text, from where it starts.
  const struct {
    int start;
    std::string text;
    int cut;
  } loads[] = {{1, std::string(131, 'y'), 1}, {4, std::string(127, 'y'), 0}, {4, std::string(128, 'y'), 1},
               {1, fits + "   ", 0}, {131, "no", 0}};
  for (const auto& l : loads) {
    SCOPED_TRACE(l.start);
    CMD2.ICUT = 7;
    PUTSTR(l.start, l.text, st);
    EXPECT_EQ(CMD2.ICUT, l.cut) << l.text.size();
  }
}
