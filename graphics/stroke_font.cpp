// Stroke-font text: every character is a short list of pen moves and strokes
// in a character cell, scaled, sheared, turned and placed in user coordinates
// and drawn with the kernel's lines, so it is transformed and clipped like
// any line. Control pairs: "{{" / "}}" switch to the second glyph set and
// back, "[[" / "]]" lower and raise by half a character height (subscript,
// superscript, two thirds high). A character beyond ASCII (a UTF-8 sequence
// or a Latin-1 byte, platform/letters.h) draws as the font's glyph for it
// where it has one (Greek letters and a few symbols in the second set), else
// as its base letters (E for E with acute, ss for sharp s), else as a box: a
// letter it has no glyph for is never drawn as another one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/device.h"
#include "graphics/toolkit.h"
#include "platform/letters.h"

TEXT_BLOCK TEXT;
CHARS_BLOCK CHARS;

namespace {

constexpr std::size_t LINE_LENGTH = 132;

bool is_control_pair(char a, char b) {
  return (a == '{' && b == '{') || (a == '}' && b == '}') || (a == '[' && b == '[') || (a == ']' && b == ']');
}

// Glyph 0: the stand-in for a character the font has no glyph for, a box in
// the cell from the baseline to the capitals' height.
constexpr int STAND_IN = 0;
// At most this many glyphs for one character (the base letters of a
// ligature); a character that would take more draws as the stand-in.
constexpr int MOST_CELLS = 3;

// The glyphs one character beyond ASCII draws as.
struct Cells {
  int glyph[MOST_CELLS];
  int n = 0;
};

// The code in the second set of a Greek letter or a symbol it holds; 0 for
// any other character. The set has Greek letters at the codes of the Latin
// ones (theta at Q, xi at X, psi at Y, omega at W), and the middle dot at J,
// the degree sign at V, the multiplication sign at j, the division sign at v.
char second_set_code(char32_t c) {
  static const char CAPITALS[] = "ABGDEZHQIKLMNXOPR\0STUFCYW";  // U+0391 to U+03A9
  static const char SMALL[] = "abgdezhqiklmnxoprsstufcyw";      // U+03B1 to U+03C9
  if (c >= 0x0391 && c <= 0x03A9) return c == 0x03A2 ? 0 : CAPITALS[c - 0x0391];
  if (c >= 0x03B1 && c <= 0x03C9) return SMALL[c - 0x03B1];
  switch (c) {
    case 0x03D1:
      return 'q';  // theta symbol
    case 0x03D5:
      return 'f';  // phi symbol
    case 0x00B7:
      return 'J';
    case 0x00B0:
      return 'V';
    case 0x00D7:
      return 'j';
    case 0x00F7:
      return 'v';
    default:
      return 0;
  }
}

Cells cells_of(char32_t c) {
  Cells cells;
  if (c < 0xA0) return Cells{{1}, 1};  // a control character draws as a space, as below 32
  const std::u32string base = BASE_LETTERS(c);
  for (char32_t b : base) {
    int g = STAND_IN;
    if (b >= 32 && b < 127)
      g = static_cast<int>(b) - 31;
    else if (const char code = second_set_code(b); code != 0)
      g = code - 31 + 95;
    if (g == STAND_IN || cells.n == MOST_CELLS) return Cells{{STAND_IN}, 1};
    cells.glyph[cells.n++] = g;
  }
  if (cells.n == 0) return Cells{{STAND_IN}, 1};
  return cells;
}

// Characters of the text without trailing blanks, less 2 for each control
// pair, a character beyond ASCII counted as the cells it draws.
int visible_length(std::string_view t) {
  std::size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  t = t.substr(0, n);
  int count = 0;
  for (std::size_t i = 0; i < n;) {
    if (i + 1 < n && is_control_pair(t[i], t[i + 1])) {
      i += 2;  // the pair's second character is not looked at again
    } else if (static_cast<unsigned char>(t[i]) < 0x80) {
      ++count;
      ++i;
    } else {
      count += cells_of(NEXT_LETTER(t, i)).n;
    }
  }
  return count;
}

// The line's length without trailing blanks, eight characters at a time:
// most of a label's line is the blanks after it.
std::size_t trimmed_length(const Text<LINE_LENGTH>& line) {
  const char* c = line.view().data();
  constexpr std::uint64_t BLANKS = 0x2020202020202020u;
  std::size_t n = LINE_LENGTH;
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, c + n - 8, 8);
    if (w != BLANKS) break;
    n -= 8;
  }
  while (n > 0 && c[n - 1] == ' ') --n;
  return n;
}

// The set-up shared by the four text routines; returns L, the extent from the
// left edge of the first cell to the right edge of the last, and N.
float set_up(std::string_view TEXT_IN, float XCSIZE, float YCSIZE, float THETAZ, int& N) {
  TEXT_BLOCK& T = ::TEXT;
  // Cut at 132 characters, between two letters.
  T.LINE = TEXT_IN.size() <= LINE_LENGTH ? TEXT_IN : TEXT_IN.substr(0, WHOLE_LETTERS(TEXT_IN, LINE_LENGTH));
  T.ITXTYPE = 1;
  T.ICHSET = 1;
  T.XSIZE = XCSIZE;
  T.YSIZE = YCSIZE;
  T.DXSIZE = T.DYSIZE = 0.0f;
  T.ZSTART = 0.0f;
  T.XINC = 1.5f * T.XSIZE;
  T.YINC = T.ZINC = 0.0f;
  T.XROT = T.YROT = 0.0f;
  T.ZROT = THETAZ;
  // The whole text counts for the placement, even beyond 132 characters.
  N = visible_length(TEXT_IN);
  return static_cast<float>(N - 1) * 1.5f * T.XSIZE + T.XSIZE;
}

// A glyph's stroke taken apart: the cell point, the pen, and the point as
// POS_CHAR scales it when the text is neither lowered nor raised.
struct Stroke {
  int lx, ly, pen;
  float x, y;
};

// A glyph's strokes, and the same by coordinate (for placing them several
// at once).
struct Glyph {
  std::vector<Stroke> strokes;
  std::vector<float> x, y;
  std::vector<int> pen;
};

// The strokes of glyph G (1 to 190) as CHARS holds them (at most 20 words,
// to the stroke that ends the glyph), taken apart once: every label asks.
// Glyph 0 is the stand-in's box.
const Glyph& glyph_strokes(int g) {
  static const auto* table = [] {
    auto* t = new std::vector<Glyph>(191);
    const int box[][3] = {{16, 32, 0}, {80, 32, 1}, {80, 96, 1}, {16, 96, 1}, {16, 32, 1}, {127, 0, 0}};
    for (const auto& b : box) {
      const Stroke st{b[0], b[1], b[2], static_cast<float>(b[0]) / 96.0f, static_cast<float>(b[1] - 32) / 64.0f};
      Glyph& gl = (*t)[STAND_IN];
      gl.strokes.push_back(st);
      gl.x.push_back(st.x);
      gl.y.push_back(st.y);
      gl.pen.push_back(st.pen);
    }
    for (int glyph = 1; glyph <= 190; ++glyph) {
      Glyph& gl = (*t)[static_cast<std::size_t>(glyph)];
      const int first = CHARS.LCHRS(glyph);
      bool done = false;
      for (int k = first; k < first + 20 && k <= 1100 && !done; ++k) {
        const unsigned word = static_cast<unsigned>(CHARS.LCHSET(k));
        for (int h = 0; h < 2 && !done; ++h) {
          const unsigned stroke = (word >> (16 * h)) & 0xFFFFu;
          Stroke st;
          st.lx = static_cast<int>(stroke & 0x7Fu);
          st.pen = (stroke & 0x80u) ? 1 : 0;
          st.ly = static_cast<int>((stroke >> 8) & 0x7Fu);
          st.x = static_cast<float>(st.lx) / 96.0f;
          st.y = static_cast<float>(st.ly - 32) / 64.0f;
          gl.strokes.push_back(st);
          gl.x.push_back(st.x);
          gl.y.push_back(st.y);
          gl.pen.push_back(st.pen);
          done = (stroke & 0x8000u) != 0;
        }
      }
    }
    return t;
  }();
  return (*table)[static_cast<std::size_t>(g)];
}

// placed_stroke (below) of every stroke of GL, neither lowered nor raised,
// into X, Y and PEN: the same operations, with what every stroke reads
// taken once (a product with 0 or 1 is the same at each stroke), so that
// the compiler places several strokes at once.
void place_strokes(const Glyph& gl, const MAT4& POSMAT, float XSLANT, float YSLANT, float* __restrict X,
                   float* __restrict Y, int* __restrict PEN) {
  const float* A = POSMAT.data();
  const float a0 = A[0], a1 = A[1], a4 = A[4], a5 = A[5];
  const float z8 = A[8] * 0.0f, z9 = A[9] * 0.0f, o12 = A[12] * 1.0f, o13 = A[13] * 1.0f;
  const float* __restrict gx = gl.x.data();
  const float* __restrict gy = gl.y.data();
  const int* __restrict gp = gl.pen.data();
  const int m = static_cast<int>(gl.x.size());
  for (int j = 0; j < m; ++j) {
    const float XS = gx[j] + gy[j] * XSLANT;
    const float YS = gy[j] + gx[j] * YSLANT;
    X[j] = (((0.0f + a0 * XS) + a4 * YS) + z8) + o12;
    Y[j] = (((0.0f + a1 * XS) + a5 * YS) + z9) + o13;
    PEN[j] = gp[j];
  }
}

// A placed point of a glyph in user coordinates, a move where PEN is 0.
struct PlacedPoint {
  float X, Y;
  int PEN;
};

// The point of POS_CHAR from the scaled cell point (X, Y) on, in user coordinates.
inline PlacedPoint placed_stroke(float X, float Y, int IPEN, const MAT4& POSMAT) {
  const float XS = X + Y * ::TEXT.XSLANT;
  const float YS = Y + X * ::TEXT.YSLANT;
  // The first two of POSMAT times (XS, YS, 0, 1), summed as PROD sums them:
  // from zero, column by column. Written out, since every stroke asks.
  const float* A = POSMAT.data();
  float WX = 0.0f, WY = 0.0f;
  WX = WX + A[0] * XS;
  WY = WY + A[1] * XS;
  WX = WX + A[4] * YS;
  WY = WY + A[5] * YS;
  WX = WX + A[8] * 0.0f;
  WY = WY + A[9] * 0.0f;
  WX = WX + A[12] * 1.0f;
  WY = WY + A[13] * 1.0f;
  return {WX, WY, IPEN == 0 ? 0 : 1};
}

// The cell point (LX, LY) of POS_CHAR, lowered or raised by ISUB_SUP.
inline PlacedPoint placed_cell_point(int LX, int LY, int IPEN, const MAT4& POSMAT, int ISUB_SUP) {
  const float X = static_cast<float>(LX) / 96.0f;
  float Y;
  if (ISUB_SUP == 0) {
    Y = static_cast<float>(LY - 32) / 64.0f;
  } else {
    Y = static_cast<float>(ISUB_SUP + LY - 32) / 64.0f / 1.5f;
  }
  return placed_stroke(X, Y, IPEN, POSMAT);
}

// ---- Labels' pixels kept between redraws ----------------------------------
//
// A label drawn wholly inside the clip window on a region sets pixels that
// depend only on what is put in the key below: its text and placement, the
// view, the clip window, the raster, the device and its colour. Those
// pixels are kept with the pen's end, and the same label drawn again on
// the same region replays them instead of its strokes.

struct KeptLabel {
  std::uint64_t serial = 0;
  RUN_END end;
  std::vector<std::int32_t> pixels;
};

// Beyond these the kept labels are all forgotten (views long left behind).
constexpr std::size_t MAX_KEPT_LABELS = 40000;
constexpr std::size_t MAX_KEPT_PIXELS = 16u << 20;
constexpr std::size_t MAX_KEPT_VIEWS = 4096;

// Slots of the table of labels drawn once (a power of two).
constexpr std::size_t SEEN_SLOTS = 1u << 16;

struct KeptLabels {
  std::unordered_map<std::string, KeptLabel> labels;
  std::size_t pixels = 0;
  // Each view a label was drawn in, by its own number: a label's key holds
  // the number, not the view.
  std::unordered_map<std::string, std::uint64_t> views;
  std::string view;  // the view of the last label, empty when none
  std::uint64_t view_number = 0;
  // Labels drawn once and not kept, by the hashes of their keys (0 empty):
  // a label is kept from its second drawing on, so that a view seen once
  // costs no more than drawing it.
  std::vector<std::uint64_t> seen = std::vector<std::uint64_t>(SEEN_SLOTS, 0);
  std::size_t seen_count = 0;
};

KeptLabels& kept_labels() {
  // not reset: pixels of the regions (which the tables do not hold); FORGET_LABEL_PIXELS empties it
  static auto* k = new KeptLabels;
  return *k;
}

template <typename V>
void append_bytes(std::string& key, const V& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The number of the view labels are drawn in now: the transformation, the
// clip window, the raster, the device, its paper direction and pixels.
std::uint64_t view_number() {
  const GSLDAT_BLOCK& G = GSLDAT;
  // not reset: scratch for the view's bytes, filled before each use
  static std::string view;
  view.clear();
  append_bytes(view, G.RQMAT2);
  const float view_floats[] = {G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY, G.RQMINX, G.RQMAXX, G.RQMINY, G.RQMAXY};
  append_bytes(view, view_floats);
  const int ints[] = {G.IQMINX,    G.IQMAXX,   G.IQMINY, G.IQMAXY, G.IQDEVC, POLYGONDEF.IPAPER_DIR,
                      COORD.JXPIX, COORD.JYPIX};
  append_bytes(view, ints);
  KeptLabels& k = kept_labels();
  if (view == k.view) return k.view_number;
  // not reset: numbers only grow, so a forgotten view's number never names another
  static std::uint64_t last_number = 0;
  // Views long left behind: their labels are never looked up again.
  if (k.views.size() >= MAX_KEPT_VIEWS) k.views.clear();
  auto [it, added] = k.views.try_emplace(view, 0);
  if (added) it->second = ++last_number;
  k.view = view;
  k.view_number = it->second;
  return it->second;
}

// The key of the label in TEXT, drawn now: every input of its pixels, the
// floats by their bits.
void label_key(std::string& key, int LINLEN) {
  const TEXT_BLOCK& T = ::TEXT;
  key.clear();
  append_bytes(key, view_number());
  const float text_floats[] = {T.XSTART, T.YSTART, T.ZSTART, T.XSIZE, T.YSIZE, T.XINC,   T.YINC,
                               T.ZINC,   T.XROT,   T.YROT,   T.ZROT,  T.XSLANT, T.YSLANT};
  append_bytes(key, text_floats);
  const int ints[] = {T.ICHSET, PCDRAW_COLOUR()};
  append_bytes(key, ints);
  key.append(T.LINE.view().substr(0, static_cast<std::size_t>(LINLEN)));
}

// True when the label of KEY was drawn before (or one whose key has the same
// hash); else it is noted as drawn.
bool seen_before(const std::string& key) {
  KeptLabels& k = kept_labels();
  std::uint64_t h = std::hash<std::string>{}(key);
  if (h == 0) h = 1;
  if (k.seen_count >= SEEN_SLOTS / 2) {
    std::fill(k.seen.begin(), k.seen.end(), 0);
    k.seen_count = 0;
  }
  for (std::size_t i = h & (SEEN_SLOTS - 1);; i = (i + 1) & (SEEN_SLOTS - 1)) {
    if (k.seen[i] == h) return true;
    if (k.seen[i] == 0) {
      k.seen[i] = h;
      ++k.seen_count;
      return false;
    }
  }
}

void keep_label(const std::string& key, std::uint64_t serial, const RUN_END& end,
                const std::vector<std::int32_t>& pixels) {
  KeptLabels& k = kept_labels();
  if (k.labels.size() >= MAX_KEPT_LABELS || k.pixels + pixels.size() > MAX_KEPT_PIXELS) FORGET_LABEL_PIXELS();
  KeptLabel& e = k.labels[key];
  k.pixels -= e.pixels.size();
  e.serial = serial;
  e.end = end;
  e.pixels.assign(pixels.begin(), pixels.end());  // the scratch keeps its room
  k.pixels += e.pixels.size();
}

// SET_1_TR_MAT with the sines and cosines of its angles given.
void set_1_tr_mat(float SX, float SY, float SZ, float CX, float CY, float CZ, float XSH, float YSH, float ZSH,
                  float& XSC, float& YSC, float& ZSC, MAT4& T) {
  if (XSC == 0.0f) XSC = 1.0f;
  if (YSC == 0.0f) YSC = 1.0f;
  if (ZSC == 0.0f) ZSC = -1.0f;
  T(1, 1) = XSC * CZ * CY;
  T(2, 1) = XSC * CY * SZ;
  T(3, 1) = -XSC * SY;
  T(1, 2) = YSC * (CZ * SY * SX - CX * SZ);
  T(2, 2) = YSC * (CZ * CX + SZ * SY * SX);
  T(3, 2) = YSC * CY * SX;
  T(1, 3) = -ZSC * (SZ * SX + CZ * CX * SY);
  T(2, 3) = -ZSC * (CX * SZ * SY - CZ * SX);
  T(3, 3) = -ZSC * CY * CX;
  T(1, 4) = XSH;
  T(2, 4) = YSH;
  T(3, 4) = ZSH;
  T(4, 1) = T(4, 2) = T(4, 3) = 0.0f;
  T(4, 4) = 1.0f;
}

}  // namespace

void PLOT_TEXT(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ) {
  int N;
  set_up(TEXT_IN, XCSIZE, YCSIZE, THETAZ, N);
  ::TEXT.XSTART = X;
  ::TEXT.YSTART = Y;
  WRITE_STR_V();
}

void PLOT_TEXT_C(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ) {
  int N;
  const float L = set_up(TEXT_IN, XCSIZE, YCSIZE, THETAZ, N);
  if (N <= 0) return;
  const float c = COSD(THETAZ), s = SIND(THETAZ);
  ::TEXT.XSTART = X - L / 2.0f * c;
  ::TEXT.YSTART = Y - L / 2.0f * s;
  WRITE_STR_V();
}

void PLOT_TEXT_R(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ) {
  int N;
  const float L = set_up(TEXT_IN, XCSIZE, YCSIZE, THETAZ, N);
  if (N <= 0) return;
  const float c = COSD(THETAZ), s = SIND(THETAZ);
  ::TEXT.XSTART = X - L * c;
  ::TEXT.YSTART = Y - L * s;
  WRITE_STR_V();
}

void PLOT_TEXT_CC(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ) {
  int N;
  const float L = set_up(TEXT_IN, XCSIZE, YCSIZE, THETAZ, N);
  if (N <= 0) return;
  const float c = COSD(THETAZ), s = SIND(THETAZ);
  const float H = ::TEXT.YSIZE;
  ::TEXT.XSTART = X - L / 2.0f * c + H / 2.0f * s;
  ::TEXT.YSTART = Y - L / 2.0f * s - H / 2.0f * c;
  WRITE_STR_V();
}

void WRITE_STR_V() {
  TEXT_BLOCK& T = ::TEXT;
  // 1. Start point and length.
  float XPOS = T.XSTART, YPOS = T.YSTART, ZPOS = T.ZSTART;
  const int LINLEN = static_cast<int>(trimmed_length(T.LINE));
  if (LINLEN == 0) return;
  // A label drawn before with all the same inputs: its pixels again. Only
  // sizes that the drawing leaves as they are (none 0, no growth).
  const bool keep = LABEL_DRAWING.KEEP_PIXELS && LABEL_DRAWING.WHOLE_RUNS && T.DXSIZE == 0.0f &&
                    T.DYSIZE == 0.0f && T.XSIZE != 0.0f && T.YSIZE != 0.0f && VECTO2_RUN_ALLOWED();
  // not reset: scratch for one label's key, filled before each use
  static std::string key;
  bool take = false;  // the pixels of this drawing to be kept
  if (keep) {
    ++LABEL_DRAWING.LOOKED_UP;
    label_key(key, LINLEN);
    const auto& labels = kept_labels().labels;
    if (auto it = labels.find(key); it != labels.end()) {
      const KeptLabel& e = it->second;
      if (VECTO2_REPLAY(e.end, e.serial, e.pixels)) return;
      take = true;
    } else {
      take = seen_before(key);
    }
  }
  // 2. The advance turns with the text for the duration of the text.
  const float XINC0 = T.XINC, YINC0 = T.YINC, ZINC0 = T.ZINC;
  if (T.XROT != 0.0f || T.YROT != 0.0f || T.ZROT != 0.0f) {
    MAT4 R{"advance turn"};
    float one_x = 1.0f, one_y = 1.0f, minus_one = -1.0f;
    SET_1_TR_MAT(T.XROT, T.YROT, T.ZROT, 0.0f, 0.0f, 0.0f, one_x, one_y, minus_one, R);
    const float v[4] = {T.XINC, T.YINC, T.ZINC, 1.0f};
    float w[4];
    PROD(R.data(), v, w, 4, 4, 1, 4, 4, 1);
    T.XINC = w[0];
    T.YINC = w[1];
    T.ZINC = w[2];
  }
  // 3 and 4. Character by character.
  int set = T.ICHSET;
  int S = 0;
  bool skip = false;
  MAT4 P{"glyph placement"};
  // The turn is the same for every character of the text.
  const float SX = SIND(T.XROT), SY = SIND(T.YROT), SZ = SIND(T.ZROT);
  const float CX = COSD(T.XROT), CY = COSD(T.YROT), CZ = COSD(T.ZROT);
  // not reset: scratch for one label's strokes, by coordinate, filled before each use
  static std::vector<float> run_x, run_y;
  static std::vector<int> run_pen;
  // At most 40 strokes a glyph, and as many glyphs a byte as a character
  // beyond ASCII may draw.
  if (run_x.size() < 40 * static_cast<std::size_t>(MOST_CELLS * LINLEN)) {
    run_x.resize(40 * static_cast<std::size_t>(MOST_CELLS * LINLEN));
    run_y.resize(run_x.size());
    run_pen.resize(run_x.size());
  }
  float* const RX = run_x.data();
  float* const RY = run_y.data();
  int* const RPEN = run_pen.data();
  int n = 0;
  // The shear is the same for every stroke of the text.
  const float XSLANT = T.XSLANT, YSLANT = T.YSLANT;
  // Glyph G's strokes at the current position, which then moves on one
  // pitch. Code 127 has no glyph in the second set (G 191): nothing is
  // drawn, the position still advances.
  auto draw_cell = [&](int g) {
    if (g <= 190) {
      float zscale = 0.0f;
      set_1_tr_mat(SX, SY, SZ, CX, CY, CZ, XPOS, YPOS, ZPOS, T.XSIZE, T.YSIZE, zscale, P);
      const Glyph& gl = glyph_strokes(g);
      if (S == 0) {
        place_strokes(gl, P, XSLANT, YSLANT, RX + n, RY + n, RPEN + n);
        n += static_cast<int>(gl.strokes.size());
      } else {
        for (const Stroke& st : gl.strokes) {
          const PlacedPoint p = placed_cell_point(st.lx, st.ly, st.pen, P, S);
          RX[n] = p.X;
          RY[n] = p.Y;
          RPEN[n] = p.PEN;
          ++n;
        }
      }
    }
    T.XSIZE += T.DXSIZE;
    T.YSIZE += T.DYSIZE;
    XPOS += T.XINC;
    YPOS += T.YINC;
    ZPOS += T.ZINC;
  };
  for (int i = 1; i <= LINLEN; ++i) {
    if (skip) {
      skip = false;
      continue;
    }
    const char a = T.LINE(i);
    const char b = (i < static_cast<int>(LINE_LENGTH)) ? T.LINE(i + 1) : ' ';
    if (is_control_pair(a, b)) {
      if (a == '{') set = 2;
      if (a == '}') set = 1;
      if (a == '[') S -= 48;
      if (a == ']') S += 48;
      skip = true;
      continue;
    }
    if (T.LINE.code(i) >= 0x80) {
      // A character beyond ASCII: the glyphs it draws as, each in its set.
      std::size_t next = static_cast<std::size_t>(i) - 1;
      const Cells cells = cells_of(NEXT_LETTER(T.LINE.view().substr(0, static_cast<std::size_t>(LINLEN)), next));
      for (int k = 0; k < cells.n; ++k) draw_cell(cells.glyph[k]);
      i = static_cast<int>(next);  // on at the next character
      continue;
    }
    int g = T.LINE.code(i) - 31;
    if (g < 1) g = 1;  // control characters draw as a space
    if (set == 2) g += 95;
    draw_cell(g);
  }
  T.XINC = XINC0;
  T.YINC = YINC0;
  T.ZINC = ZINC0;
  // 5. The strokes: at once when wholly inside the clip window, else point
  // by point (the kernel reads nothing that the placement above writes).
  // not reset: scratch for one label's pixels, filled before each use
  static std::vector<std::int32_t> pixels;
  RUN_END end;
  std::uint64_t serial = 0;
  if (LABEL_DRAWING.WHOLE_RUNS && VECTO2_RUN(RX, RY, RPEN, n, end, serial, take ? &pixels : nullptr)) {
    if (take && serial != 0) keep_label(key, serial, end, pixels);
    return;
  }
  for (int k = 0; k < n; ++k) VECTO2(RX[k], RY[k], RPEN[k]);
}

LABEL_DRAWING_BLOCK LABEL_DRAWING;

int TEXT_CELLS(std::string_view TEXT_IN) { return visible_length(TEXT_IN); }

void FORGET_LABEL_PIXELS() {
  KeptLabels& k = kept_labels();
  k.labels.clear();
  k.pixels = 0;
  k.views.clear();
  k.view.clear();
  std::fill(k.seen.begin(), k.seen.end(), 0);
  k.seen_count = 0;
}

void POS_CHAR(int LX, int LY, int IPEN, const MAT4& POSMAT, int ISUB_SUP) {
  const PlacedPoint p = placed_cell_point(LX, LY, IPEN, POSMAT, ISUB_SUP);
  if (p.PEN == 0) {
    MOVTO2(p.X, p.Y);
  } else {
    LINTO2(p.X, p.Y);
  }
}

void SET_1_TR_MAT(float TX, float TY, float TZ, float XSH, float YSH, float ZSH, float& XSC, float& YSC, float& ZSC,
                  MAT4& T) {
  const float SX = SIND(TX), SY = SIND(TY), SZ = SIND(TZ);
  const float CX = COSD(TX), CY = COSD(TY), CZ = COSD(TZ);
  set_1_tr_mat(SX, SY, SZ, CX, CY, CZ, XSH, YSH, ZSH, XSC, YSC, ZSC, T);
}
