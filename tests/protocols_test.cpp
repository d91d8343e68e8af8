// Byte streams of the terminal and plotter devices, through the kernel, with a
// file as the device; the expected bytes are worked out by hand from the
// addressing rules and the record formats.
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

namespace {

constexpr int OUT_UNIT = 61;
constexpr int IN_UNIT = 62;
const std::string ESC = "\x1b";

class Protocols : public GraphicsTest {
 protected:
  std::string out_file;
  void SetUp() override {
    GraphicsTest::SetUp();
    out_file = test_folder() + "/device.out";
    ASSERT_EQ(FILE_OPEN_TEXT(OUT_UNIT, out_file, FileStatus::REPLACE, FileAccess::WRITE), 0);
    GSLCHN(OUT_UNIT, IN_UNIT);
  }
  void TearDown() override {
    FILE_CLOSE(OUT_UNIT);
    FILE_CLOSE(IN_UNIT);
    GraphicsTest::TearDown();
  }
  // The records written so far.
  std::vector<std::string> records() {
    FILE_CLOSE(OUT_UNIT);
    std::vector<std::string> r;
    const std::string all = read_whole_file(out_file);
    std::size_t start = 0;
    for (std::size_t p = all.find('\n'); p != std::string::npos; p = all.find('\n', start)) {
      r.push_back(all.substr(start, p - start));
      start = p + 1;
    }
    return r;
  }
  static std::string queued() {
    std::string s;
    for (int k = 1; k <= GSLDAT.IQNWRD; ++k) s += static_cast<char>(GSLDAT.IQBUFF(k));
    return s;
  }
};

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

}  // namespace

TEST_F(Protocols, TerminalMovesAndDrawsInTenBitAddresses) {
  // Device 1015: raster 1023 x 783, so FX = FY = 1. (100, 200): high y 200/32 + 32
  // = 38, low y 200 mod 32 + 96 = 104, high x 100/32 + 32 = 35, low x 100 mod 32
  // + 64 = 68; (1000, 700): 53, 124, 63, 72. A move starts with GS (29).
  GSLINI(1015, 0);
  VECTOR(100, 200, 0);
  VECTOR(1000, 700, 1);
  EXPECT_EQ(queued(), bytes({29, 38, 104, 35, 68, 53, 124, 63, 72}));
  GSLEND(0);
  EXPECT_EQ(GSLDAT.IQNWRD, 0);
  EXPECT_EQ(records(), std::vector<std::string>{bytes({29, 38, 104, 35, 68, 53, 124, 63, 72})});
}

TEST_F(Protocols, AddressBytesLeftOutWhenUnchanged) {
  GSLINI(1015, 1);
  VECTOR(100, 200, 0);
  // Only the low x byte changes: 101 mod 32 + 64 = 69 alone.
  VECTOR(101, 200, 1);
  // Only the low y byte changes (201: 105): high y 38 goes with it, then low x.
  VECTOR(101, 201, 1);
  // Only the high x byte changes (133: 36, low x 69): low y 105 goes before it.
  VECTOR(133, 201, 1);
  EXPECT_EQ(queued(), bytes({29, 38, 104, 35, 68, 69, 38, 105, 69, 105, 36, 69}));
}

TEST_F(Protocols, FullRasterCornerAndSixteenBitAddresses) {
  // On 1024 x 1024, (1023, 1023) is high y 63, low y 127, high x 63, low x 95.
  GSLINI(2014, 0);
  RASSIZ(0);
  VECTOR(1023, 1023, 0);
  EXPECT_EQ(queued(), bytes({29, 63, 127, 63, 95}));
  // 16 bits (device 4662): (X, Y) = (70000 -> 65535, 5000): high y 5000/2048
  // + 32 = 34; e1 = 96 + 4 (5000 mod 4) + (65535 mod 4) = 99; e2 = 96 + 4 (1250
  // mod 4) + (16383 mod 4) = 107; e3 = 96 + 4 (312 mod 4) + (4095 mod 4) = 99;
  // low y 78 mod 32 + 96 = 110; high x 31 + 32 = 63; low x 1023 mod 32 + 64 = 95.
  GSLINI(4662, 0);
  char chr[7];
  TEKPT(70000, 5000, chr);
  EXPECT_EQ(std::string(chr, 7), bytes({34, 99, 107, 99, 110, 63, 95}));
  VECTOR(65535, 5000, 0);
  EXPECT_EQ(queued(), bytes({29, 34, 99, 107, 99, 110, 63, 95}));
}

TEST_F(Protocols, BufferIsWrittenInRecordsOfEightyBytes) {
  GSLINI(1015, 0);
  for (int k = 0; k < 85; ++k) BUFGSL('a' + k % 26);
  EXPECT_EQ(GSLDAT.IQNWRD, 5);
  const auto r = records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].size(), 80u);
}

TEST_F(Protocols, TerminalCommands) {
  GSLINI(2000, 0);
  LINTYP(7);  // out of range: line 0, the grave accent
  EXPECT_EQ(GSLDAT.IQLINE, 0);
  CHRSIZ(0);  // out of range: size 3, ":"
  EXPECT_EQ(GSLDAT.IQCHSZ, 3);
  ASCOUT("AB", 5);  // longer than the text: all of it
  DASHED(3, 2);
  WINDOV(1, 2, 3, 4);
  EXPECT_EQ(queued(), ESC + "`" + ESC + ":" + bytes({31}) + "AB" + bytes({29}) + ESC + bytes({6, 66, 65}) + ESC +
                          "~" + bytes({32, 33, 34, 35}));
  EXPECT_EQ(GSLDAT.IQLBYT(1), 9999);  // the next point goes in full after text
  EXPECT_EQ(GSLDAT.IQLTYP, 1);
  GSLDAT.IQNWRD = 0;
  NEWPAG();  // alphanumeric mode
  VDUMOD(0);
  NEWPAG();  // graphics mode
  EXPECT_EQ(queued(), ESC + "H" + ESC + "J" + ESC + "1" + ESC + bytes({12}));
}

TEST_F(Protocols, ColourAndAreaExtensions) {
  GSLINI(1015, 0);
  INICOL();
  LOADIS(1, 0, 1, 0, 2);  // 64 + 1 + 4 + 32 = 101
  LOADIS(2, 0, 0, 0, 0);  // out of range: nothing
  SELCOM(5);              // colour 5: "C", 69
  SELPAT(2, 1);           // 1 + 68 = 69
  SELPAT(9, 1);           // unknown: the previous byte
  const int rows[16] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4095};
  DEFPAT(rows);
  std::string want = ESC + "]D@" + ESC + "]W@" + ESC + "]CA" + ESC + "]De" + ESC + "]CE" + ESC + "|PE" + ESC + "|PE";
  // A row with its top bit set (-1 = all sixteen bits): L = 8 and the other
  // fifteen bits 32767 give 7 + 8 + 96 + 64, 63 + 64, 63 + 64; a row of 0 gives
  // 64, 64, 64; 4095 gives 64, 127, 127.
  want += ESC + "|P" + bytes({175, 127, 127});
  for (int k = 0; k < 14; ++k) want += bytes({64, 64, 64});
  want += bytes({64, 127, 127});
  EXPECT_EQ(queued(), want);
  EXPECT_EQ(GSLDAT.IQDISM(3), 1);
  EXPECT_EQ(GSLDAT.IQFLAS, 2);
}

TEST_F(Protocols, CursorReportOfATerminal) {
  // "A#D&hx": key A, x = 3 x 32 + 4 = 100, y = 6 x 32 + 8 = 200.
  const std::string in_file = test_folder() + "/device.in";
  write_whole_file(in_file, "A#D&hx\n");
  ASSERT_EQ(FILE_OPEN_TEXT(IN_UNIT, in_file, FileStatus::OLD, FileAccess::READ), 0);
  GSLINI(1015, 0);
  VECTOR(5, 5, 0);
  char ch = 0;
  int irx, iry;
  float rx, ry;
  CURSI2(ch, irx, iry, rx, ry);
  EXPECT_EQ(ch, 'A');
  EXPECT_EQ(irx, 100);
  EXPECT_EQ(iry, 200);
  EXPECT_NEAR(rx, 100 * 265.0f / 1023, 1e-3);
  EXPECT_NEAR(ry, 200 * 203.0f / 783, 1e-3);
  // The buffered point went out first; afterwards pen up and low x again (69).
  EXPECT_EQ(queued(), bytes({29, 69}));
}

TEST_F(Protocols, HpglPlotterRecords) {
  GSLINI(74754, 0);
  PLOTINI();
  COLOUR(3);                // pen 3 of the pen map
  VECTOR(120, 4711, 0);
  EXPECT_EQ(HPANDCIL.IDRAW, 1);
  VECTOR(500, 600, 1);
  GSLEND(1);                // pen away, then up to the upper-left corner
  PLOTEND();
  EXPECT_EQ(records(), (std::vector<std::string>{" " + ESC + ".(" + ESC + ".I512;;17:" + ESC + ".N10;19:",
                                                 " IN;IP;SC;SP1;PU;PA;", " SP 3;", "PU;PA120,4711;",
                                                 "PD;PA500,600;", " SP 0;", "PU;PA0,7720;", " NR;" + ESC + ".)"}));
}

TEST_F(Protocols, HpglOffsetsAndOtherPlotters) {
  // 74752 subtracts its offsets 11039, 7920.
  GSLINI(74752, 0);
  VECTOR(12000, 8000, 0);
  // 10000: centimetres from the upper-left corner: (0, 2430) is the corner, (3357,
  // 0) is 284.226 / 10 across and 205.74 / 10 down.
  GSLINI(10000, 0);
  VECTOR(0, 2430, 0);
  VECTOR(3357, 0, 1);
  PLOTEND();
  // 10455: DA for the first point after a pen-up, MA after it.
  GSLINI(10455, 0);
  VECTOR(5, 6, 0);
  VECTOR(7, 8, 1);
  EXPECT_EQ(records(), (std::vector<std::string>{"PU;PA961,80;", " MAP  0.000,  0.000;", " DAP 28.423, 20.574;",
                                                 " SPO P;UNIT I;SPD 0.01;",
                                                 " STM 0; SLM 0; SBM 28.4226; SRM 20.574;EXIT ;",
                                                 " DA          5         6;", " MA         7         8;"}));
}
