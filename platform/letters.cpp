// The letters of the program's text: UTF-8 sequences among Latin-1 bytes,
// cuts between whole characters, and a character's base letters.
#include "platform/letters.h"

#include <QChar>
#include <QList>
#include <QString>

std::size_t UTF8_SEQUENCE(std::string_view S, std::size_t I, char32_t& C) {
  const auto byte = [&S](std::size_t k) { return static_cast<unsigned char>(S[k]); };
  const unsigned char b0 = byte(I);
  if (b0 < 0x80) {
    C = b0;
    return 1;
  }
  std::size_t n = 0;
  char32_t c = 0, least = 0;
  // 0xC0 and 0xC1 could only start overlong forms, so they are left out. For 0xC3 0xA9, c starts
  // as 3 and becomes (3 << 6) | 0x29 = 0xE9.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1Fu, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0Fu, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (I + n > S.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = byte(I + k);
    if ((b & 0xC0u) != 0x80u) return 0;
    c = (c << 6) | (b & 0x3Fu);
  }
  // Refuses what the lead byte alone lets through: 0xE0 0x80 0x80 gives 0, below 0x800; 0xED 0xA0
  // 0x80 gives the surrogate 0xD800; 0xF4 0x90 0x80 0x80 gives 0x110000.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  C = c;
  return n;
}

char32_t NEXT_LETTER(std::string_view S, std::size_t& I) {
  char32_t c = 0;
  const std::size_t n = UTF8_SEQUENCE(S, I, c);
  if (n == 0) return static_cast<unsigned char>(S[I++]);
  I += n;
  return c;
}

std::size_t WHOLE_LETTERS(std::string_view S, std::size_t MOST) {
  std::size_t i = 0;
  while (i < S.size()) {
    std::size_t next = i;
    NEXT_LETTER(S, next);
    // For the bytes 0x61 0xC3 0xA9 and MOST 2, the second letter would end at 3, so the cut falls
    // at 1.
    if (next > MOST) break;
    i = next;
  }
  return i;
}

std::size_t LETTER_COUNT(std::string_view S) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < S.size(); ++n) NEXT_LETTER(S, i);
  return n;
}

std::size_t LETTER_OFFSET(std::string_view S, std::size_t K) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < K && i < S.size(); ++k) NEXT_LETTER(S, i);
  return i;
}

int LETTER_CELLS(char32_t C) {
  static const char32_t WIDE[][2] = {
      {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
      {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
  };
  // Both ends of a range belong to it.
  for (const auto& w : WIDE)
    if (C >= w[0] && C <= w[1]) return 2;
  return 1;
}

std::u32string BASE_LETTERS(char32_t C) {
  // Letters of their own, without a decomposition, and how they are spelt
  // without them.
  static const struct {
    char32_t letter;
    const char32_t* spelt;
  } OWN[] = {
      {0x00DF, U"ss"}, {0x1E9E, U"SS"},                                    // sharp s, small and capital
      {0x00C6, U"AE"}, {0x00E6, U"ae"}, {0x0152, U"OE"}, {0x0153, U"oe"},  // ligatures
      {0x00D8, U"O"},  {0x00F8, U"o"},  {0x0141, U"L"},  {0x0142, U"l"},   // with a stroke
      {0x0110, U"D"},  {0x0111, U"d"},  {0x00D0, U"D"},  {0x00F0, U"d"},   // d with a stroke, eth
      {0x00DE, U"TH"}, {0x00FE, U"th"}, {0x0131, U"i"},                    // thorn, dotless i
  };
  // Looked up first, since decomposition would return these letters unchanged.
  for (const auto& o : OWN)
    if (o.letter == C) return o.spelt;
  if (C < 0x80) return std::u32string(1, C);
  const char32_t one[1] = {C};
  // The compatibility form may yield several letters, as U+FB01 gives "fi", hence a string as
  // result.
  const QString decomposed = QString::fromUcs4(one, 1).normalized(QString::NormalizationForm_KD);
  std::u32string base;
  for (char32_t u : decomposed.toUcs4())
    if (!QChar::isMark(u)) base += u;
  // A lone combining mark such as U+0301 leaves base empty; C is returned then, so the result
  // always has a letter.
  return base.empty() ? std::u32string(1, C) : base;
}
