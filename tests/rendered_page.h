// A page of a printed PDF rendered by pdftoppm (poppler-utils) without
// smoothing, as grey levels, and where its ink lies: what a sheet of paper
// would show, to be measured against the margins and the frame.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/test_support.h"

struct RenderedPage {
  int width = 0, height = 0;
  std::vector<unsigned char> px;  // row by row, 255 white
  bool ink(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x] < 128; }
};

struct InkBox {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1; }
};

// A grey map as pdftoppm writes it (binary, P5); empty when it is not one.
inline RenderedPage parse_pgm(const std::string& bytes) {
  std::size_t pos = 0;
  auto token = [&] {
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    const std::size_t start = pos;
    while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return bytes.substr(start, pos - start);
  };
  if (token() != "P5") return {};
  RenderedPage g;
  g.width = std::stoi(token());
  g.height = std::stoi(token());
  token();  // the largest grey level
  ++pos;
  if (bytes.size() - pos < static_cast<std::size_t>(g.width) * g.height) return {};
  g.px.assign(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos) + g.width * g.height);
  return g;
}

// The margin, in pixels at DPI, that a print leaves along a side of SHEET
// pixels: MARGIN_MM as typed in the dialog, or when negative the printer's
// own, centred round the OFFERED printable length.
inline int margin_pixels(double margin_mm, int sheet, int offered, int dpi) {
  return margin_mm < 0 ? (sheet - offered) / 2 : static_cast<int>(margin_mm / 25.4 * dpi + 0.5);
}

// Page PAGE (from 1) of PDF at DPI pixels per inch; empty when it cannot be rendered.
inline RenderedPage render_page(const std::string& pdf, int page, int dpi) {
  const std::string stem = pdf.substr(0, pdf.size() - 4) + "_page" + std::to_string(page);
  const std::string n = std::to_string(page);
  const std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -f " + n + " -l " + n +
                          " -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + stem + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  const std::string bytes = read_whole_file(stem + ".pgm");
  std::remove((stem + ".pgm").c_str());
  return parse_pgm(bytes);
}

// The box round the ink of columns X1..X2 (all rows).
inline InkBox ink_box(const RenderedPage& g, int x1 = 0, int x2 = 1 << 30) {
  InkBox b;
  for (int y = 0; y < g.height; ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, g.width - 1); ++x)
      if (g.ink(x, y)) {
        b.x1 = std::min(b.x1, x);
        b.x2 = std::max(b.x2, x);
        b.y1 = std::min(b.y1, y);
        b.y2 = std::max(b.y2, y);
      }
  return b;
}

// The columns inked over at least FRACTION of rows Y1..Y2: the upright lines
// of a frame.
inline std::vector<int> upright_lines(const RenderedPage& g, int y1, int y2, double fraction) {
  std::vector<int> cols;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, g.height - 1);
  for (int x = 0; x < g.width; ++x) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) n += g.ink(x, y) ? 1 : 0;
    if (n >= fraction * (y2 - y1 + 1)) cols.push_back(x);
  }
  return cols;
}
