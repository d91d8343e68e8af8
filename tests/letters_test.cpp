// The letters of the program's text: UTF-8 sequences among Latin-1 bytes,
// cuts between letters, base letters; and a file name as a window shows it
// and as the listings write it.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui.h"
#include "platform/letters.h"

// Checks how byte strings are split into letters, and how file names are built from them for
// showing and for upper case. Each test walks a table of inputs and expected results, with no
// state shared between tests. Text is read with a byte offset that moves on one letter at a time,
// while cuts are given as a largest byte count and must fall back to the start of a letter. Stray
// bytes are treated differently: the letter reader takes them as Latin-1, the shown name replaces
// them, and the upper-case name keeps them.
TEST(Letters, AUtf8SequenceIsOneLetterAnyOtherByteIsOne) {
  const struct {
    std::string text;
    std::u32string letters;
  } rows[] = {
      {"caf\u00e9", U"caf\u00e9"},
      {"x-\u0416", U"x-\u0416"},
      {"\u6c34!", U"\u6c34!"},
      {"\U0001F600", U"\U0001F600"},
      // Latin-1 bytes that form no sequence stay one letter each.
      {"caf\xE9", U"caf\u00e9"},
      {"\xB0"
       "C",
       U"\u00b0C"},
      // A sequence cut short, an overlong form, a surrogate: bytes.
      {"\xE6\xB0", U"\u00e6\u00b0"},
      {"\xC0\xAF", U"\u00c0\u00af"},
      {"\xED\xA0\x80", U"\u00ed\u00a0\u0080"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    std::u32string letters;
    // The loop has no step of its own: NEXT_LETTER moves i past the letter it returns.
    for (std::size_t i = 0; i < row.text.size();) letters += NEXT_LETTER(row.text, i);
    EXPECT_EQ(letters, row.letters);
    EXPECT_EQ(LETTER_COUNT(row.text), row.letters.size());
  }
}

TEST(Letters, ACutFallsBetweenTwoLetters) {
  const std::string name = "ab\u6c34c\u00e9";  // a b (3 bytes) c (2 bytes)
  // Indexed by the byte limit. The Chinese letter fills offsets 2 to 4, so limits 3 and 4 fall
  // back to 2; limit 7 would split the last letter and gives 6; limit 9 stops at the size, 8.
  const std::size_t whole[] = {0, 1, 2, 2, 2, 5, 6, 6, 8, 8};
  for (std::size_t most = 0; most < std::size(whole); ++most) EXPECT_EQ(WHOLE_LETTERS(name, most), whole[most]) << most;
  // Here the argument counts letters, not bytes: three letters end at byte 5. Nine is more than
  // the five letters there are and gives the end.
  EXPECT_EQ(LETTER_OFFSET(name, 2), 2u);
  EXPECT_EQ(LETTER_OFFSET(name, 3), 5u);
  EXPECT_EQ(LETTER_OFFSET(name, 4), 6u);
  EXPECT_EQ(LETTER_OFFSET(name, 9), name.size());
}

TEST(Letters, BaseLettersLeaveTheMarksOut) {
  const struct {
    char32_t letter;
    std::u32string base;
  } rows[] = {
      {U'\u00c9', U"E"}, {U'\u00fc', U"u"},      {U'\u00df', U"ss"},     {U'\u00c6', U"AE"},     {U'\u00d8', U"O"},
      {U'\u0141', U"L"}, {U'\u00de', U"TH"},     {U'\u00b2', U"2"},      {U'\u03ac', U"\u03b1"}, {U'\u00b5', U"\u03bc"},
      {U'A', U"A"},      {U'\u6c34', U"\u6c34"}, {U'\u0416', U"\u0416"},
  };
  // The cast prints the code point as a number; C++20 streams don't accept a char32_t.
  for (const auto& row : rows) EXPECT_EQ(BASE_LETTERS(row.letter), row.base) << static_cast<unsigned>(row.letter);
}

TEST(Letters, AWideLetterTakesTwoCells) {
  for (char32_t c : {U'A', U'\u00e9', U'\u0416', U'\u03b1', U'\ufffd'})
    EXPECT_EQ(LETTER_CELLS(c), 1) << static_cast<unsigned>(c);
  // The last one lies above U+FFFF, so the width test has to cover more than 16-bit values.
  for (char32_t c : {U'\u6c34', U'\u3042', U'\uac00', U'\uff21', U'\U00020000'})
    EXPECT_EQ(LETTER_CELLS(c), 2) << static_cast<unsigned>(c);
}

TEST(ShownFileName, TheNamesLettersAsUtf8WithAStandInForAByteThatIsNoLetter) {
  // The limit counts bytes of the name: 16 would split the Chinese letter and drops it whole, 17
  // just fits it.
  const struct {
    std::string bytes;
    std::size_t most;
    std::string shown;
  } rows[] = {
      {"caf\u00e9-stra\u00dfe-\u6c34.vlm", std::string::npos, "caf\u00e9-stra\u00dfe-\u6c34.vlm"},
      {"x-\u0416.vlm", std::string::npos, "x-\u0416.vlm"},
      {"x-\xFF.vlm", std::string::npos, "x-\ufffd.vlm"},
      // Never a letter cut: the Chinese letter takes bytes 15 to 17.
      {"caf\u00e9-stra\u00dfe-\u6c34.vlm", 16, "caf\u00e9-stra\u00dfe-"},
      {"caf\u00e9-stra\u00dfe-\u6c34.vlm", 17, "caf\u00e9-stra\u00dfe-\u6c34"},
  };
  for (const auto& row : rows) EXPECT_EQ(gui::shown_file_name(row.bytes, row.most), row.shown) << row.bytes;
}

TEST(ShownFileName, UpperCaseKeepsTheNamesOwnBytes) {
  const struct {
    std::string bytes;
    std::size_t most;
    std::string upper;
  } rows[] = {
      {"x-\u00fc.vlm", 40, "X-\u00dc.VLM"},
      {"caf\u00e9-stra\u00dfe-\u6c34.vlm", 40, "CAF\u00c9-STRASSE-\u6c34.VLM"},
      {"x-\u0436.vlm", 40, "X-\u0416.VLM"},
      {"y-\xFF.vlm", 40, "Y-\xFF.VLM"},
      {"ab\u0436", 3, "AB"},
  };
  for (const auto& row : rows) EXPECT_EQ(gui::upper_case_file_name(row.bytes, row.most), row.upper) << row.bytes;
}
