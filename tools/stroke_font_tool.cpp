// Writes graphics/stroke_font_data.cpp, the glyph table of the stroke font,
// from the Hershey simplex Roman and Greek fonts (futural.jhf, greek.jhf of
// the Debian package hershey-fonts-data).
//
//   stroke_font_tool /usr/share/hershey-fonts graphics/stroke_font_data.cpp
//
// Each Hershey glyph is scaled into the cell (x 0..96 one character width,
// baseline y = 32, capitals 64 units high), centred across it, simplified
// (Douglas-Peucker, one tolerance for the whole font) until every glyph fits
// 16 words and the font fits the 1100 words of LCHSET, and packed two strokes
// to a word. Glyphs whose source is identical share their words. Space, "A",
// hyphen and slash keep the words the font was designed with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int GLYPHS = 190;
constexpr int WORDS = 1100;
constexpr int MAX_GLYPH_WORDS = 16;

struct Pt {
  double x, y;
};
using Polyline = std::vector<Pt>;

struct Stroke {
  int x, y;
  bool draw;
};

// The designed glyphs: space (set 1 code 32), "A" (65), hyphen (45), slash (47).
const std::map<int, std::vector<uint32_t>> FIXED = {
    {32, {0x0000807Fu}},
    {65, {0x60B02000u, 0x3A1220E0u, 0x807F3ACEu}},
    {45, {0x40E04000u, 0x0000807Fu}},
    {47, {0x60E02000u, 0x0000807Fu}},
};

std::vector<std::string> read_font(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A jhf line: 5 characters of number, 3 of vertex count, then coordinate pairs
// as characters offset from 'R'; the first pair is the left and right margin,
// " R" lifts the pen.
std::vector<Polyline> parse_glyph(const std::string& line) {
  std::vector<Polyline> lines;
  Polyline cur;
  for (std::size_t i = 10; i + 1 < line.size(); i += 2) {
    if (line[i] == ' ' && line[i + 1] == 'R') {
      if (!cur.empty()) lines.push_back(cur);
      cur.clear();
      continue;
    }
    cur.push_back({static_cast<double>(line[i] - 'R'), static_cast<double>(line[i + 1] - 'R')});
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// Hershey units (y down, baseline at 9, capitals from -12) into the cell.
std::vector<Polyline> to_cell(const std::vector<Polyline>& glyph) {
  double minx = 1e9, maxx = -1e9;
  for (const auto& l : glyph)
    for (const auto& p : l) {
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
    }
  const double sy = 64.0 / 21.0;
  double sx = 6.0;  // 16 Hershey units (the width of an A) fill the cell
  if ((maxx - minx) * sx > 96.0) sx = 96.0 / (maxx - minx);
  const double mid = (minx + maxx) / 2.0;
  std::vector<Polyline> out;
  for (const auto& l : glyph) {
    Polyline c;
    for (const auto& p : l) c.push_back({48.0 + (p.x - mid) * sx, 32.0 + (9.0 - p.y) * sy});
    out.push_back(c);
  }
  return out;
}

double segment_distance(const Pt& p, const Pt& a, const Pt& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

void douglas_peucker(const Polyline& l, std::size_t i, std::size_t j, double tol, std::vector<bool>& keep) {
  if (j <= i + 1) return;
  double best = -1;
  std::size_t k = i;
  for (std::size_t m = i + 1; m < j; ++m) {
    const double d = segment_distance(l[m], l[i], l[j]);
    if (d > best) {
      best = d;
      k = m;
    }
  }
  if (best > tol) {
    keep[k] = true;
    douglas_peucker(l, i, k, tol, keep);
    douglas_peucker(l, k, j, tol, keep);
  }
}

int cell_coord(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 127); }

std::vector<Stroke> simplify(const std::vector<Polyline>& glyph, double tol) {
  std::vector<Stroke> strokes;
  for (const auto& l : glyph) {
    std::vector<bool> keep(l.size(), false);
    keep.front() = keep.back() = true;
    douglas_peucker(l, 0, l.size() - 1, tol, keep);
    bool first = true;
    for (std::size_t m = 0; m < l.size(); ++m) {
      if (!keep[m]) continue;
      Stroke s{cell_coord(l[m].x), cell_coord(l[m].y), !first};
      if (!first && s.x == strokes.back().x && s.y == strokes.back().y) continue;
      strokes.push_back(s);
      first = false;
    }
    // A polyline that shrank to one point stays visible as a dot.
    if (!strokes.empty() && !strokes.back().draw) strokes.push_back({strokes.back().x, strokes.back().y, true});
  }
  strokes.push_back({127, 0, false});  // every glyph ends with this invisible move
  return strokes;
}

std::vector<uint32_t> pack(const std::vector<Stroke>& strokes) {
  std::vector<uint32_t> words;
  for (std::size_t i = 0; i < strokes.size(); i += 2) {
    uint32_t w = 0;
    for (std::size_t h = 0; h < 2 && i + h < strokes.size(); ++h) {
      const Stroke& s = strokes[i + h];
      const bool last = i + h + 1 == strokes.size();
      const uint32_t half = static_cast<uint32_t>(s.x | (s.draw ? 0x80 : 0)) |
                            (static_cast<uint32_t>(s.y | (last ? 0x80 : 0)) << 8);
      w |= half << (16 * h);
    }
    words.push_back(w);
  }
  return words;
}

struct Source {
  std::string line;             // the jhf line, used to share identical glyphs
  std::vector<Polyline> cell;   // in cell units
  std::vector<uint32_t> fixed;  // the designed words, when the glyph has them
};

// The words of each distinct glyph at tolerance TOL (each glyph's tolerance
// raised until it fits 16 words).
std::vector<std::vector<uint32_t>> encode_all(const std::vector<Source>& src, double tol) {
  std::vector<std::vector<uint32_t>> out;
  for (const auto& s : src) {
    if (!s.fixed.empty()) {
      out.push_back(s.fixed);
      continue;
    }
    double t = tol;
    std::vector<uint32_t> w = pack(simplify(s.cell, t));
    while (w.size() > MAX_GLYPH_WORDS) {
      t = t * 1.1 + 0.01;
      w = pack(simplify(s.cell, t));
    }
    out.push_back(w);
  }
  return out;
}

std::size_t total_words(const std::vector<std::vector<uint32_t>>& g) {
  std::size_t n = 0;
  for (const auto& w : g) n += w.size();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s hershey-font-folder output.cpp\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<std::string> roman = read_font(folder + "/futural.jhf");
  const std::vector<std::string> greek = read_font(folder + "/greek.jhf");
  if (roman.size() < 95 || greek.size() < 95) {
    std::fprintf(stderr, "%s: futural.jhf or greek.jhf missing or short\n", argv[0]);
    return 1;
  }

  // The distinct glyphs and, for each of the 190, which one it is.
  std::vector<Source> sources;
  std::vector<int> glyph_source(GLYPHS);
  std::map<std::string, int> by_line;
  for (int g = 0; g < GLYPHS; ++g) {
    const int set = g < 95 ? 1 : 2;
    const int code = 32 + g % 95;
    const std::string& line = (set == 1 ? roman : greek)[code - 32];
    const std::string key = line.size() > 8 ? line.substr(8) : std::string();
    auto it = by_line.find(key);
    if (it != by_line.end()) {
      glyph_source[g] = it->second;
      continue;
    }
    Source s;
    s.line = key;
    s.cell = to_cell(parse_glyph(line));
    if (set == 1 && FIXED.count(code)) s.fixed = FIXED.at(code);
    by_line[key] = static_cast<int>(sources.size());
    glyph_source[g] = static_cast<int>(sources.size());
    sources.push_back(s);
  }

  // The smallest tolerance whose font fits LCHSET.
  double lo = 0.0, hi = 64.0;
  for (int it = 0; it < 40; ++it) {
    const double mid = (lo + hi) / 2.0;
    if (total_words(encode_all(sources, mid)) <= WORDS) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  const auto encoded = encode_all(sources, hi);

  std::vector<int> start(sources.size());
  std::vector<uint32_t> words;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    start[s] = static_cast<int>(words.size()) + 1;
    words.insert(words.end(), encoded[s].begin(), encoded[s].end());
  }

  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  std::fprintf(out,
               "// The glyph table of the stroke font, written by stroke_font_tool.cpp; do not\n"
               "// edit by hand. Set 1 is the Hershey simplex Roman font, set 2 the Hershey\n"
               "// simplex Greek font (Greek letters at the codes of the Latin ones, a few\n"
               "// symbols at J, V, j, v), simplified with a tolerance of %.3f cell units.\n"
               "// Glyphs of identical source share their words.\n"
               "//\n"
               "// The Hershey Fonts were originally created by Dr. A. V. Hershey while\n"
               "// working at the U. S. National Bureau of Standards.\n"
               "// The format of the Font data in this distribution was originally created by\n"
               "// James Hurt, Cognition, Inc., 900 Technology Park Drive, Billerica, MA 01821.\n"
               "#include \"graphics/toolkit.h\"\n\n"
               "namespace {\n\n"
               "// First word of each glyph.\n"
               "constexpr int GLYPH_START[190] = {\n",
               hi);
  for (int g = 0; g < GLYPHS; ++g)
    std::fprintf(out, "%s%4d,%s", g % 12 == 0 ? "    " : " ", start[glyph_source[g]], g % 12 == 11 ? "\n" : "");
  std::fprintf(out, "\n};\n\n// %zu glyph words.\nconstexpr unsigned GLYPH_WORDS[%zu] = {\n", words.size(),
               words.size());
  for (std::size_t k = 0; k < words.size(); ++k)
    std::fprintf(out, "%s0x%08XU,%s", k % 6 == 0 ? "    " : " ", words[k], k % 6 == 5 ? "\n" : "");
  std::fprintf(out,
               "\n};\n\n}  // namespace\n\n"
               "CHARS_BLOCK::CHARS_BLOCK() {\n"
               "  for (int g = 1; g <= 190; ++g) LCHRS(g) = GLYPH_START[g - 1];\n"
               "  for (int k = 1; k <= static_cast<int>(sizeof GLYPH_WORDS / sizeof GLYPH_WORDS[0]); ++k)\n"
               "    LCHSET(k) = static_cast<int>(GLYPH_WORDS[k - 1]);\n"
               "}\n");
  std::fclose(out);
  std::printf("%zu distinct glyphs, %zu words, tolerance %.3f\n", sources.size(), words.size(), hi);
  return 0;
}
