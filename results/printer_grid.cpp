// Text on the printer page laid out on a character grid of device pixels: a
// cell is 8 x 14 units times the scale. Landscape lines run along the page's
// height (the text is turned by the caller's font); portrait lines run across
// it, one letter at a time, 7 units apart.
#include <string_view>

#include "model/helpers.h"
#include "platform/gui.h"
#include "platform/letters.h"
#include "results/results.h"

PRINTER_TEXT_OFFSET_BLOCK PRINTER_TEXT_OFFSET;

namespace {

// The text with control characters blanked, up to its last non-blank (at
// least one character).
std::string_view cleaned(TextRef TEXT) {
  NONULL(TEXT);
  std::size_t n = TEXT.len_trim();
  if (n == 0) return TEXT.len() > 0 ? TEXT.view().substr(0, 1) : std::string_view(" ");
  return TEXT.view().substr(0, n);
}

}  // namespace

void SET_PAPER_SIZE(int IXXX, int IYYY) {
  PRINTER_TEXT_OFFSET.IXMAX = IXXX;
  PRINTER_TEXT_OFFSET.IYMAX = IYYY;
}

void SET_TEXT_OFFSET(int IXOFF, int IYOFF) {
  PRINTER_TEXT_OFFSET.IXPOFF = IXOFF;
  PRINTER_TEXT_OFFSET.IYPOFF = IYOFF;
}

void GET_LAST_TEXT_START(int& IX, int& IY) {
  IX = PRINTER_TEXT_OFFSET.IXLAST;
  IY = PRINTER_TEXT_OFFSET.IYLAST;
}

void GET_TEXT_SCALE(int NCOL, int NROW, float& SCALE) {
  const PRINTER_TEXT_OFFSET_BLOCK& P = PRINTER_TEXT_OFFSET;
  float across = static_cast<float>(P.IYMAX) / 8.0f / static_cast<float>(NCOL);
  float down = static_cast<float>(P.IXMAX) / 14.0f / static_cast<float>(NROW);
  SCALE = across < down ? across : down;
}

void DRAW_TEXT_LAND_CHAR(TextRef TEXT, int IX, int IY, float SCALE, int ICOL) {
  PRINTER_TEXT_OFFSET_BLOCK& P = PRINTER_TEXT_OFFSET;
  int cx = static_cast<int>(static_cast<float>(P.IXPOFF) + static_cast<float>(8 * IX) * SCALE);
  int ry = static_cast<int>(static_cast<float>(P.IYPOFF) + static_cast<float>(14 * IY) * SCALE);
  gui::draw_text(cleaned(TEXT), ry, P.IYMAX - cx, ICOL);
  P.IXLAST = cx;
  P.IYLAST = ry;
}

void ROOM_OK_LAND_CHAR(int IY, float SCALE, int& IOK) {
  const PRINTER_TEXT_OFFSET_BLOCK& P = PRINTER_TEXT_OFFSET;
  int ry = static_cast<int>(static_cast<float>(P.IYPOFF) + static_cast<float>(14 * IY) * SCALE);
  // The text hangs below its point: the whole row of 14 units must end
  // before the frame on the page's last pixel.
  IOK = static_cast<float>(ry) + 14.0f * SCALE < static_cast<float>(P.IXMAX - 1) ? 1 : 0;
}

void GET_TEXT_SCALE_PORT(int NCOL, int NROW, double& SCALE) {
  const PRINTER_TEXT_OFFSET_BLOCK& P = PRINTER_TEXT_OFFSET;
  double across = static_cast<double>(P.IXMAX - P.IXPOFF) / 8.0 / NCOL;
  double down = static_cast<double>(P.IYMAX - P.IYPOFF) / 14.0 / NROW;
  SCALE = across < down ? across : down;
}

void DRAW_TEXT_PORT_CHAR(TextRef TEXT, int IX, int IY, double SCALE, int ICOL) {
  PRINTER_TEXT_OFFSET_BLOCK& P = PRINTER_TEXT_OFFSET;
  int ry = static_cast<int>(P.IYPOFF + 14.0 * IY * SCALE);
  std::string_view s = cleaned(TEXT);
  int x = P.IXPOFF;
  // One letter a cell, a UTF-8 sequence (a file name's letter) one letter,
  // a wide one (an ideograph) two cells.
  int k = 1;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t from = i;
    const int cells = LETTER_CELLS(NEXT_LETTER(s, i));
    x = static_cast<int>(P.IXPOFF + 7.0 * static_cast<double>(IX + k - 1) * SCALE);
    gui::draw_text(s.substr(from, i - from), x, ry, ICOL);
    k += cells;
  }
  P.IXLAST = x;
  P.IYLAST = ry;
}
