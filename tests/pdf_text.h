// Reads back a PDF file that the printer support wrote: the number of its
// pages, the contents of its streams, and per page every text drawn with its
// device pixel position (the top-left corner given to the drawing call),
// whether it was turned by 90 degrees, and its characters, decoded through
// the font's character map.
#pragma once

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct PdfText {
  int x = 0, y = 0;
  bool turned = false;  // turned 90 degrees counter-clockwise
  std::string text;
};

namespace pdf_detail {

inline std::string inflate(const std::string& pdf, std::size_t start, std::size_t end) {
  std::string out(1 << 22, '\0');
  uLongf n = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(pdf.data() + start),
                 end - start) != Z_OK)
    return {};
  out.resize(n);
  return out;
}

// The contents of object NUM's stream, inflated when it is compressed.
inline std::string object_stream(const std::string& pdf, int num) {
  std::string head(1, '\n');
  head += std::to_string(num);
  head += " 0 obj";
  std::size_t p = pdf.find(head);
  if (p == std::string::npos) return {};
  std::size_t s = pdf.find("stream\n", p);
  std::size_t e = pdf.find("endstream", s);
  if (s == std::string::npos || e == std::string::npos) return {};
  std::size_t dict_end = s;
  bool compressed = pdf.substr(p, dict_end - p).find("/FlateDecode") != std::string::npos;
  return compressed ? inflate(pdf, s + 7, e) : pdf.substr(s + 7, e - s - 7);
}

// The hex number between the next "<" and ">" from POS on; POS moves past it.
inline unsigned next_hex(const std::string& s, std::size_t& pos) {
  std::size_t a = s.find('<', pos), b = s.find('>', a);
  if (a == std::string::npos || b == std::string::npos) {
    pos = std::string::npos;
    return 0;
  }
  pos = b + 1;
  return static_cast<unsigned>(std::stoul(s.substr(a + 1, b - a - 1), nullptr, 16));
}

// A character as UTF-8; a tab as a blank.
inline std::string utf8_of(unsigned u) {
  if (u == 9) u = ' ';
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | (u >> 6));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    s += static_cast<char>(0xE0 | (u >> 12));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (u >> 18));
    s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

// A ToUnicode target (UTF-16, a pair of surrogates as one number) as a character.
inline unsigned code_point(unsigned utf16) {
  if (utf16 > 0xFFFF) {
    const unsigned hi = utf16 >> 16, lo = utf16 & 0xFFFF;
    if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000)
      return 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
  }
  return utf16;
}

using GlyphMap = std::map<unsigned, std::string>;

// Glyph number to character (as UTF-8), from the ToUnicode map CMAP.
inline void read_cmap(const std::string& cmap, GlyphMap& m) {
  auto put = [&](unsigned g, unsigned u) { m[g] = utf8_of(code_point(u)); };
  for (std::size_t b = cmap.find("beginbfrange"); b != std::string::npos; b = cmap.find("beginbfrange", b + 1)) {
    const std::size_t e = cmap.find("endbfrange", b);
    std::size_t pos = b;
    while (true) {
      std::size_t next = cmap.find('<', pos);
      if (next == std::string::npos || next > e) break;
      unsigned lo = next_hex(cmap, pos), hi = next_hex(cmap, pos);
      std::size_t open = cmap.find_first_not_of(' ', pos);
      if (cmap[open] == '[') {
        std::size_t close = cmap.find(']', open);
        pos = open;
        for (unsigned g = lo; g <= hi && cmap.find('<', pos) < close; ++g) put(g, next_hex(cmap, pos));
        pos = close + 1;
      } else {
        unsigned u0 = next_hex(cmap, pos);
        for (unsigned g = lo; g <= hi; ++g) put(g, u0 + (g - lo));
      }
    }
  }
  for (std::size_t b = cmap.find("beginbfchar"); b != std::string::npos; b = cmap.find("beginbfchar", b + 1)) {
    const std::size_t e = cmap.find("endbfchar", b);
    std::size_t pos = b;
    while (cmap.find('<', pos) < e) {
      unsigned g = next_hex(cmap, pos);
      put(g, next_hex(cmap, pos));
    }
  }
}

// Glyph number to character, from every ToUnicode map of the file (for a
// text whose font is not known).
inline GlyphMap glyph_map(const std::string& pdf) {
  GlyphMap m;
  const std::string key = "/ToUnicode ";
  for (std::size_t t = pdf.find(key); t != std::string::npos; t = pdf.find(key, t + 1))
    read_cmap(object_stream(pdf, std::atoi(pdf.c_str() + t + key.size())), m);
  return m;
}

// Each font's map by its resource name ("/F7"): a text drawn in a fallback
// font (a letter the first font has no glyph for) numbers its glyphs anew.
inline std::map<std::string, GlyphMap> font_maps(const std::string& pdf) {
  std::map<std::string, GlyphMap> fonts;
  const std::string dict = "/Font <<";
  for (std::size_t d = pdf.find(dict); d != std::string::npos; d = pdf.find(dict, d + 1)) {
    const std::size_t end = pdf.find(">>", d);
    std::istringstream in(pdf.substr(d + dict.size(), end - d - dict.size()));
    std::string name, num, gen, r;
    while (in >> name >> num >> gen >> r) {
      if (fonts.count(name)) continue;
      const std::string head = "\n" + num + " 0 obj";
      const std::size_t o = pdf.find(head);
      if (o == std::string::npos) continue;
      const std::size_t o_end = pdf.find("endobj", o);
      const std::size_t t = pdf.find("/ToUnicode ", o);
      if (t == std::string::npos || t > o_end) continue;
      read_cmap(object_stream(pdf, std::atoi(pdf.c_str() + t + 11)), fonts[name]);
    }
  }
  return fonts;
}

}  // namespace pdf_detail

// The number of pages.
inline int pdf_page_count(const std::string& pdf) {
  int n = 0;
  for (std::size_t p = pdf.find("/Type /Page"); p != std::string::npos; p = pdf.find("/Type /Page", p + 1))
    if (pdf.compare(p, 12, "/Type /Pages") != 0) ++n;
  return n;
}

// The contents of every compressed stream of the file, one after another.
inline std::string pdf_streams(const std::string& pdf) {
  std::string all;
  for (std::size_t p = pdf.find("stream\n"); p != std::string::npos; p = pdf.find("stream\n", p + 1)) {
    const std::size_t start = p + 7, end = pdf.find("endstream", start);
    if (end == std::string::npos) break;
    all += pdf_detail::inflate(pdf, start, end);
  }
  return all;
}

// The texts of each page, in drawing order. A run that goes on right of
// its origin, at the same origin as the text before it, is that text's rest
// in another font: the two are one text.
inline std::vector<std::vector<PdfText>> pdf_texts(const std::string& pdf) {
  std::vector<std::vector<PdfText>> pages;
  const auto glyphs = pdf_detail::glyph_map(pdf);
  const auto fonts = pdf_detail::font_maps(pdf);
  for (std::size_t p = pdf.find("/Type /Page\n"); p != std::string::npos; p = pdf.find("/Type /Page\n", p + 1)) {
    const std::size_t c = pdf.find("/Contents ", p);
    if (c == std::string::npos || c > pdf.find(">>", p)) continue;
    std::string content = pdf_detail::object_stream(pdf, std::atoi(pdf.c_str() + c + 10));
    std::vector<PdfText> texts;
    std::istringstream in(content);
    std::string line;
    PdfText current;
    bool in_text = false, first_move = false, goes_on = false;
    const pdf_detail::GlyphMap* font = &glyphs;
    while (std::getline(in, line)) {
      std::istringstream w(line);
      std::vector<std::string> words;
      for (std::string t; w >> t;) words.push_back(t);
      if (words.size() == 7 && words[6] == "cm") {
        current.turned = words[0] == "0" && words[1] == "-1";
        current.x = static_cast<int>(std::lround(std::atof(words[4].c_str())));
        current.y = static_cast<int>(std::lround(std::atof(words[5].c_str())));
      } else if (line == "BT") {
        in_text = true;
        first_move = true;
        goes_on = false;
        current.text.clear();
        font = &glyphs;
      } else if (line == "ET" && in_text) {
        in_text = false;
        PdfText* before = texts.empty() ? nullptr : &texts.back();
        if (goes_on && before && before->x == current.x && before->y == current.y && before->turned == current.turned)
          before->text += current.text;
        else
          texts.push_back(current);
      } else if (in_text) {
        for (std::size_t k = 0; k + 2 < words.size(); ++k)
          if (words[k + 2] == "Tf") {
            const auto f = fonts.find(words[k]);
            font = f == fonts.end() ? &glyphs : &f->second;
          }
        if (first_move && words.size() >= 3 && words[2] == "Td") {
          goes_on = std::atof(words[0].c_str()) > 0.0;
          first_move = false;
        }
        if (words.size() >= 2 && words.back() == "Tj") {
          const std::string& hex = words[words.size() - 2];
          for (std::size_t k = 1; k + 4 <= hex.size() - 1; k += 4) {
            auto g = font->find(static_cast<unsigned>(std::stoul(hex.substr(k, 4), nullptr, 16)));
            current.text += g == font->end() ? std::string("?") : g->second;
          }
        }
      }
    }
    pages.push_back(texts);
  }
  return pages;
}
