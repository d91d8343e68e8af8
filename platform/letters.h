// The letters of the program's text. Its bytes are Latin-1, one character a
// byte, except where they form UTF-8: a file name comes with its letters as
// the file system holds them (UTF-8 on Linux), and whatever shows a text
// (a window, the printer, the stroke font) takes such a sequence as the one
// letter it stands for. A Latin-1 text holds a valid sequence only where a
// capital with a mark, or a sharp s, stands right before a symbol such as
// the degree sign or a superscript ("\xC3\xA9"): those two read as one letter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence at byte I of S (2 to 4: its shortest
// form, no surrogate, at most U+10FFFF), its character in C; 1 for an ASCII
// byte; 0 where the bytes form no such sequence.
std::size_t UTF8_SEQUENCE(std::string_view S, std::size_t I, char32_t& C);

// The character at byte I of S, I moved past it: a UTF-8 sequence where the
// bytes form one, else one Latin-1 byte.
char32_t NEXT_LETTER(std::string_view S, std::size_t& I);

// How many bytes of S's first characters fit in MOST bytes: a cut there
// falls between two characters, never inside one.
std::size_t WHOLE_LETTERS(std::string_view S, std::size_t MOST);
// The characters of S.
std::size_t LETTER_COUNT(std::string_view S);
// The bytes of S from its character K (0-based) on; S's size when S has no
// more than K characters.
std::size_t LETTER_OFFSET(std::string_view S, std::size_t K);

// The cells of a fixed-pitch grid letter C takes: 2 for a wide one (the
// ideographs, kana and Hangul of East Asian scripts, the full-width forms),
// else 1.
int LETTER_CELLS(char32_t C);

// C without its marks, for a font that has no glyph for it: its canonical or
// compatibility decomposition with the combining marks left out (U+00C9, E
// with acute, gives E; U+03AC, alpha with tonos, alpha; U+00B2, superscript
// two, 2), and the letters that have none as their usual spelling (sharp s
// ss, AE ligature AE, O with stroke O, thorn TH). C itself when it has no
// marks to leave out.
std::u32string BASE_LETTERS(char32_t C);
