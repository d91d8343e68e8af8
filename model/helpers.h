// Small routines that the whole program shares: the date and time stamp (the
// text clean-up is platform/text.h's), the file-name extension rule, exchange sorts over fixed tables and
// an in-place matrix inversion.
#pragma once

#include <string_view>

#include "platform/text.h"

// ETAD = " 5-Jan-2008" (day right-aligned), EMIT = "14:03:59".
void CALNDR(Text<11>& ETAD, Text<8>& EMIT);

// IWHEN = 1: give FILNAM the extension EXT only when it has none; otherwise
// replace its extension. The extension is what follows the last "." of the
// last path component, so dotted folders ("/home/a.b/net") are left alone.
void DEFAULT_EXTENSION(TextRef FILNAM, std::string_view EXT, int IWHEN);
// Whether FILNAM has room for the extension EXT in the replace mode.
bool EXTENSION_FITS(TextRef FILNAM, std::string_view EXT);
// Whether FILNAM's extension is EXT in any letter case.
bool HAS_EXTENSION(TextRef FILNAM, std::string_view EXT);
// EXT forced on FILNAM (replace mode) unless it is its extension already in
// another letter case, which names a file of its own and is kept.
void FORCE_EXTENSION(TextRef FILNAM, std::string_view EXT);
// Whether the last component of the path NAME is "." or "..": a folder, or
// with an extension given, a hidden file the user never named.
bool NAMES_A_DOT_FOLDER(std::string_view NAME);

// Row exchange sort of RX(N, M), stored by columns, on column ISORT.
// ITY: 1 ascending, -1 descending, 2 and -2 by magnitude.
void SORT_REAL(float* RX, int N, int M, int& L, int ISORT, int& ITY, int& ISTAT);
// IX(N1, M1) and RX(N2, M2) sorted together; key column ISORT of IX (> 0) or
// column -ISORT of RX (< 0).
void SORTI1(int* IX, int N1, int M1, int& L1, float* RX, int N2, int M2, int& L2, int ISORT, int& ITY,
            int& ISTAT);
void DSORTI1(int* IX, int N1, int M1, int& L1, double* RX, int N2, int M2, int& L2, int ISORT, int& ITY,
             int& ISTAT);
// N texts of ELEMENT_LENGTH characters each, stored one after another.
void SORT_TEXT(char* TEXT, int ELEMENT_LENGTH, int N, int& ITY, int& ISTAT);
template <std::size_t L>
void SORT_TEXT(Text<L>* TEXT, int N, int& ITY, int& ISTAT) {
  static_assert(sizeof(Text<L>) == L, "texts lie one after another");
  SORT_TEXT(TEXT[0].data(), static_cast<int>(L), N, ITY, ISTAT);
}

// Gauss-Jordan inversion with full pivoting, in place, single precision.
// A(N x N) by columns; D = determinant (0 when singular); L, M work (N).
void MATINV(float* A, int N, float& D, int* L, int* M);
