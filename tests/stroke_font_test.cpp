// Stroke-font text: the glyph table, text placement of the four text routines,
// control pairs, shear and odd characters; and a sheet of every glyph as a PNG.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

namespace {

struct UserSegment {
  float x1, y1, x2, y2;
};

// A window on which one user unit is 100 raster units and user (0, 0) lies in
// the middle, so recorded pixels give user coordinates to 0.01.
class StrokeFont : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    open_graph_window(1, 4000, 4000, 400, 400);
    SCALE2(10, 10);
    SHIFT2(200, 200);
  }

  static float ux(int px) { return (static_cast<float>(px) - 2000.0f) / 100.0f; }
  static float uy(int py) { return (static_cast<float>(COORD.JYPIX - py) - 2000.0f) / 100.0f; }

  std::vector<UserSegment> segments() const {
    std::vector<UserSegment> s;
    for (const auto& l : surface.lines) s.push_back({ux(l.x1), uy(l.y1), ux(l.x2), uy(l.y2)});
    return s;
  }
};

void expect_segment(const UserSegment& s, float x1, float y1, float x2, float y2, const char* what) {
  EXPECT_NEAR(s.x1, x1, 0.011) << what;
  EXPECT_NEAR(s.y1, y1, 0.011) << what;
  EXPECT_NEAR(s.x2, x2, 0.011) << what;
  EXPECT_NEAR(s.y2, y2, 0.011) << what;
}

// The three strokes of the designed A in a cell of width W and height H whose
// baseline starts at (X, Y): (0,32)-(48,96)-(96,32), (18,58)-(78,58).
void expect_letter_a(const std::vector<UserSegment>& s, std::size_t first, float X, float Y, float W, float H,
                     const char* what) {
  ASSERT_GE(s.size(), first + 3) << what;
  expect_segment(s[first], X, Y, X + W / 2, Y + H, what);
  expect_segment(s[first + 1], X + W / 2, Y + H, X + W, Y, what);
  expect_segment(s[first + 2], X + W * 18 / 96, Y + H * 26 / 64, X + W * 78 / 96, Y + H * 26 / 64, what);
}

}  // namespace

TEST(StrokeFontTable, DesignedGlyphsKeepTheirWords) {
  EXPECT_EQ(CHARS.LCHRS(1), 1);
  EXPECT_EQ(static_cast<unsigned>(CHARS.LCHSET(1)), 0x0000807Fu);
  const struct {
    int glyph;
    std::vector<unsigned> words;
  } designed[] = {
      {34, {0x60B02000u, 0x3A1220E0u, 0x807F3ACEu}},  // A
      {14, {0x40E04000u, 0x0000807Fu}},               // hyphen
      {16, {0x60E02000u, 0x0000807Fu}},               // slash
  };
  for (const auto& d : designed)
    for (std::size_t k = 0; k < d.words.size(); ++k)
      EXPECT_EQ(static_cast<unsigned>(CHARS.LCHSET(CHARS.LCHRS(d.glyph) + static_cast<int>(k))), d.words[k])
          << "glyph " << d.glyph << " word " << k;
}

TEST(StrokeFontTable, EveryGlyphStartsWithAMoveAndEndsWithinSixteenWords) {
  for (int g = 1; g <= 190; ++g) {
    const int first = CHARS.LCHRS(g);
    ASSERT_GE(first, 1);
    bool ended = false;
    int strokes = 0;
    for (int k = first; k < first + 16 && k <= 1100 && !ended; ++k) {
      const unsigned w = static_cast<unsigned>(CHARS.LCHSET(k));
      for (int h = 0; h < 2 && !ended; ++h) {
        const unsigned s = (w >> (16 * h)) & 0xFFFFu;
        if (strokes == 0) {
          EXPECT_EQ(s & 0x80u, 0u) << "glyph " << g << " starts with a draw";
        }
        ++strokes;
        if (s & 0x8000u) {
          ended = true;
          EXPECT_EQ(s, 0x807Fu) << "glyph " << g << " ends elsewhere than the move to (127, 0)";
        }
      }
    }
    EXPECT_TRUE(ended) << "glyph " << g;
  }
  // Set 2 holds Greek letters where the Latin ones differ (alpha is not a).
  EXPECT_NE(CHARS.LCHRS('a' - 31), CHARS.LCHRS('a' - 31 + 95));
  EXPECT_NE(CHARS.LCHRS('D' - 31), CHARS.LCHRS('D' - 31 + 95));
}

TEST_F(StrokeFont, StartPointsOfTheFourRoutines) {
  // "AB", width 2, height 3: L = 1 x 3 + 2 = 5 (by hand from the placement rules).
  struct Case {
    const char* what;
    void (*routine)(std::string_view, float, float, float, float, float);
    float x, y;
    float start_x, start_y;
  } cases[] = {
      {"PLOT_TEXT", PLOT_TEXT, 0, 0, 0, 0},
      {"PLOT_TEXT_C", PLOT_TEXT_C, 0, 0, -2.5f, 0},
      {"PLOT_TEXT_R", PLOT_TEXT_R, 10, 0, 5, 0},
      {"PLOT_TEXT_CC", PLOT_TEXT_CC, 0, 0, -2.5f, -1.5f},
  };
  for (const Case& c : cases) {
    surface.forget_drawing();
    c.routine("AB", c.x, c.y, 2, 3, 0);
    const auto s = segments();
    expect_letter_a(s, 0, c.start_x, c.start_y, 2, 3, c.what);
    // The B lies in the next cell, 3 to the right.
    for (std::size_t k = 3; k < s.size(); ++k) {
      EXPECT_GE(std::min(s[k].x1, s[k].x2), c.start_x + 3 - 0.011f) << c.what;
      EXPECT_LE(std::max(s[k].x1, s[k].x2), c.start_x + 5 + 0.011f) << c.what;
    }
  }
}

TEST_F(StrokeFont, TurnedText) {
  // At 90 degrees a glyph point (X', Y') lands at (-3 Y', 2 X') and the text
  // advances upwards by 3; at 30 degrees PLOT_TEXT_C starts L / 2 back along it.
  PLOT_TEXT("AA", 0, 0, 2, 3, 90);
  const auto s = segments();
  expect_segment(s[0], 0, 0, -3, 1, "first A at 90 degrees");
  expect_segment(s[3], 0, 3, -3, 4, "second A at 90 degrees");
  surface.forget_drawing();
  PLOT_TEXT_C("AA", 0, 0, 2, 3, 30);
  const float c = std::cos(30 * 3.14159265f / 180), sn = std::sin(30 * 3.14159265f / 180);
  expect_segment(segments()[0], -2.5f * c, -2.5f * sn, -2.5f * c + 1 * c - 3 * sn, -2.5f * sn + 1 * sn + 3 * c,
                 "A at 30 degrees");
}

TEST_F(StrokeFont, SuperscriptsAndTheSecondSet) {
  // 20 characters, N = 16 without the two pairs: L = 15 x 3 + 2 = 47, start -23.5.
  const char* label = "Flow rate (m]]3[[/h)";
  PLOT_TEXT_C(label, 0, 0, 2, 3, 0);
  // The 3 is the 13th visible character: cell 12.5..14.5, raised by half a
  // height and two thirds high: y from 1.5 to 3.5. The slash after it is back
  // on the baseline at full height: (15.5, 0)-(17.5, 3).
  bool saw_raised = false, saw_slash = false;
  for (const auto& s : segments()) {
    const float xmin = std::min(s.x1, s.x2), xmax = std::max(s.x1, s.x2);
    if (xmin >= 12.5f - 0.011f && xmax <= 14.5f + 0.011f) {
      EXPECT_GE(std::min(s.y1, s.y2), 1.5f - 0.011f);
      EXPECT_LE(std::max(s.y1, s.y2), 3.5f + 0.011f);
      saw_raised = true;
    }
    if (std::fabs(s.x1 - 15.5f) < 0.011f && std::fabs(s.y1) < 0.011f) {
      expect_segment(s, 15.5f, 0, 17.5f, 3, "slash");
      saw_slash = true;
    }
  }
  EXPECT_TRUE(saw_raised);
  EXPECT_TRUE(saw_slash);

  // "{{a}}" counts one character and draws alpha, not the Latin a.
  surface.forget_drawing();
  PLOT_TEXT_C("{{a}}", 0, 0, 2, 3, 0);
  const auto alpha = segments();
  surface.forget_drawing();
  PLOT_TEXT_C("a", 0, 0, 2, 3, 0);
  const auto latin = segments();
  ASSERT_FALSE(alpha.empty());
  bool same = alpha.size() == latin.size();
  for (std::size_t k = 0; same && k < alpha.size(); ++k)
    same = std::fabs(alpha[k].x1 - latin[k].x1) < 0.011f && std::fabs(alpha[k].y1 - latin[k].y1) < 0.011f &&
           std::fabs(alpha[k].x2 - latin[k].x2) < 0.011f && std::fabs(alpha[k].y2 - latin[k].y2) < 0.011f;
  EXPECT_FALSE(same);
  for (const auto& s : alpha) {  // one cell centred on 0
    EXPECT_GE(std::min(s.x1, s.x2), -1.011f);
    EXPECT_LE(std::max(s.x1, s.x2), 1.011f);
  }

  // A subscript lies half a height below the baseline: "[[A" puts the A's feet
  // at y = -1.5 and its apex at -1.5 + 2.
  surface.forget_drawing();
  PLOT_TEXT("[[A", 0, 0, 2, 3, 0);
  expect_letter_a(segments(), 0, 0, -1.5f, 2, 2, "subscript A");
}

TEST_F(StrokeFont, BlankTextDrawsNothingAndMovesNoPen) {
  VECTO2(1, 1, 0);
  for (const char* t : {"", "    "}) {
    PLOT_TEXT(t, 5, 5, 2, 3, 0);
    PLOT_TEXT_C(t, 5, 5, 2, 3, 0);
    PLOT_TEXT_R(t, 5, 5, 2, 3, 0);
    PLOT_TEXT_CC(t, 5, 5, 2, 3, 0);
  }
  EXPECT_TRUE(surface.lines.empty());
  EXPECT_EQ(GSLDAT.RQCURX, 1.0f);
  EXPECT_EQ(GSLDAT.RQCURY, 1.0f);
}

TEST_F(StrokeFont, ShearWidthZeroAndOddCharacters) {
  // A quarter of the height shifts the apex (X 0.5, Y 1) right by 0.25 widths.
  SET_SLANT(0.25f, 0);
  PLOT_TEXT("A", 0, 0, 2, 3, 0);
  expect_segment(segments()[0], 0, 0, 1.5f, 3, "slanted A");
  SET_SLANT(0, 0);

  surface.forget_drawing();
  PLOT_TEXT("A", 0, 0, 0, 3, 0);  // width 0 draws with width 1
  expect_letter_a(segments(), 0, 0, 0, 1, 3, "width 0");

  // A tab draws as a space and advances; code 233 (e with acute, one
  // Latin-1 byte) draws as its base letter e.
  surface.forget_drawing();
  PLOT_TEXT("\tA", 0, 0, 2, 3, 0);
  expect_letter_a(segments(), 0, 3, 0, 2, 3, "after a tab");
  surface.forget_drawing();
  PLOT_TEXT("\xE9", 0, 0, 2, 3, 0);
  const auto accented = segments();
  surface.forget_drawing();
  PLOT_TEXT("e", 0, 0, 2, 3, 0);
  const auto e = segments();
  ASSERT_EQ(accented.size(), e.size());
  for (std::size_t k = 0; k < e.size(); ++k) expect_segment(accented[k], e[k].x1, e[k].y1, e[k].x2, e[k].y2, "e");

  // Code 127 in the second set has no glyph: nothing drawn, one pitch on.
  surface.forget_drawing();
  PLOT_TEXT("{{\x7F" "A", 0, 0, 2, 3, 0);
  expect_letter_a(segments(), 0, 3, 0, 2, 3, "after code 127");
}

TEST_F(StrokeFont, ALetterWithoutAGlyphDrawsAsItsBaseLettersOrABox) {
  const auto drawing_of = [this](std::string_view text) {
    surface.forget_drawing();
    PLOT_TEXT(text, 0, 0, 2, 3, 0);
    return segments();
  };
  // A file name's letters come as UTF-8, a typed text's as Latin-1 bytes.
  const struct {
    std::string text, drawn_as;
  } rows[] = {
      {"\u00c9", "E"},   // E with acute
      {"\xC9", "E"},     // the same as one Latin-1 byte
      {"\u00df", "ss"},  // sharp s
      {"\u00fc", "u"},   // u with diaeresis
      {"caf\u00e9-stra\u00dfe", "cafe-strasse"},
      {"\u00c6\u00d8\u0141", "AEOL"},       // AE ligature, O with stroke, L with stroke
      {"\u00b2", "2"},                      // superscript two
      {"\u00b5", "{{m}}"},                  // micro sign: the Greek mu of the second set
      {"\u03b1\u03a9", "{{aW}}"},           // alpha, capital omega
      {"\u00b0C", "{{V}}C"},                // degree sign
      {"x\u00d7y", "x{{j}}y"},              // multiplication sign
      {std::string("A\x85") + "A", "A A"},  // a control character: a space
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto drawn = drawing_of(row.text), expected = drawing_of(row.drawn_as);
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t k = 0; k < drawn.size(); ++k)
      expect_segment(drawn[k], expected[k].x1, expected[k].y1, expected[k].x2, expected[k].y2, "stroke");
    EXPECT_EQ(TEXT_CELLS(row.text), TEXT_CELLS(row.drawn_as));
  }

  // A letter with no glyph and no base letters the font has (Chinese,
  // Cyrillic, a byte that is no letter shown as the replacement character)
  // draws as a box from the baseline to the capitals' height, one cell, and
  // the next letter takes the next cell.
  for (const std::string letter : {"\u6c34", "\u0416", "\ufffd"}) {
    SCOPED_TRACE(letter);
    const auto s = drawing_of(letter + "A");
    ASSERT_EQ(s.size(), 7u);
    const float W = 2, H = 3, l = W * 16 / 96, r = W * 80 / 96;
    expect_segment(s[0], l, 0, r, 0, "box bottom");
    expect_segment(s[1], r, 0, r, H, "box right");
    expect_segment(s[2], r, H, l, H, "box top");
    expect_segment(s[3], l, H, l, 0, "box left");
    expect_letter_a(s, 4, 3, 0, W, H, "A after the box");
    EXPECT_EQ(TEXT_CELLS(letter + "A"), 2);
  }
}

TEST_F(StrokeFont, ALongTextIsCutBetweenTwoLetters) {
  // 131 characters and a Chinese letter of three bytes: the 132 bytes the
  // line holds end inside the letter, which is left out whole.
  PLOT_TEXT(std::string(131, 'A') + "\u6c34", 0, 0, 0.1f, 0.1f, 0);
  EXPECT_EQ(segments().size(), 131u * 3u);
}

TEST_F(StrokeFont, LongTextIsCutButPlacedByItsWholeLength) {
  // 140 characters of width 0.1: L = 139 x 0.15 + 0.1 = 20.95, so ending at
  // x = 10 the text starts at -10.95; only 132 are drawn.
  const std::string text(140, 'A');
  PLOT_TEXT_R(text, 10, 0, 0.1f, 0.1f, 0);
  const auto s = segments();
  EXPECT_EQ(s.size(), 132u * 3u);
  expect_letter_a(s, 0, -10.95f, 0, 0.1f, 0.1f, "first A");
}

// ---------------------------------------------------------------------------
// The glyph sheet

namespace {

uint32_t crc32_of(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void put32(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, crc32_of(body));
}

// An 8-bit grey PNG with stored (uncompressed) deflate blocks.
void write_png(const std::string& name, int w, int h, const std::vector<uint8_t>& grey) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(&grey[static_cast<std::size_t>(y) * w]), w);
  }
  std::string z = "\x78\x01";
  for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, static_cast<uint32_t>(w));
  put32(ihdr, static_cast<uint32_t>(h));
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  write_whole_file(name, png);
}

void plot_line(std::vector<uint8_t>& img, int w, int h, int x1, int y1, int x2, int y2) {
  const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int k = 0; k <= n; ++k) {
    const int x = x1 + (n ? (x2 - x1) * k / n : 0), y = y1 + (n ? (y2 - y1) * k / n : 0);
    if (x >= 0 && x < w && y >= 0 && y < h) img[static_cast<std::size_t>(y) * w + x] = 0;
  }
}

}  // namespace

using GlyphSheet = GraphicsTest;

TEST_F(GlyphSheet, EveryGlyphOfBothSets) {
  // 19 glyphs a row, 5 rows a set; each cell 48 x 72 pixels with a grey grid.
  const int W = 19 * 48, H = 10 * 72 + 8;
  open_graph_window(1, W, H, static_cast<float>(W), static_cast<float>(H));
  for (int set = 0; set < 2; ++set)
    for (int k = 0; k < 95; ++k) {
      const int col = k % 19, row = set * 5 + k / 19;
      std::string t = set ? "{{" : "";
      t += static_cast<char>(32 + k);
      PLOT_TEXT(t, static_cast<float>(col * 48 + 8), static_cast<float>(H - (row + 1) * 72 + 24), 32, 40, 0);
    }
  std::vector<uint8_t> img(static_cast<std::size_t>(W) * H, 255);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x % 48 == 0 || (H - 1 - y) % 72 == 0) img[static_cast<std::size_t>(y) * W + x] = 200;
  for (const auto& l : surface.lines) plot_line(img, W, H, l.x1, l.y1, l.x2, l.y2);
  const std::string name = test_folder() + "/glyphs.png";
  write_png(name, W, H, img);
  const std::string png = read_whole_file(name);
  ASSERT_GT(png.size(), static_cast<std::size_t>(W * H));
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
  std::printf("glyph sheet: %s\n", name.c_str());
}
