// Text layouts in format notation, the one helper through which every file,
// log line and label of the program is laid out:
//   Iw[.m] Fw.d Ew.d[Ee] ESw.d Gw.d[Ee] A Aw Lw nX Tn TLn TRn / : 'literal'
//   "literal" n(...) SP SS S BN BZ, and list-directed lines.
// A field too narrow for its value is filled with asterisks. When the values
// outlast the layout, a new line starts at the last top-level group (or at the
// start), as the format rules of the field demand; when they run out, output
// stops before the next value field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

struct FmtArg {
  enum Kind { INT, REAL4, REAL8, TEXT, LOGICAL };
  Kind kind;
  long long i = 0;
  double r = 0.0;
  std::string_view s;

  FmtArg(int v) : kind(INT), i(v) {}                  // NOLINT
  FmtArg(long v) : kind(INT), i(v) {}                 // NOLINT
  FmtArg(long long v) : kind(INT), i(v) {}            // NOLINT
  FmtArg(unsigned v) : kind(INT), i(v) {}             // NOLINT
  FmtArg(float v) : kind(REAL4), r(v) {}              // NOLINT
  FmtArg(double v) : kind(REAL8), r(v) {}             // NOLINT
  FmtArg(bool v) : kind(LOGICAL), i(v ? 1 : 0) {}     // NOLINT
  FmtArg(const char* v) : kind(TEXT), s(v) {}         // NOLINT
  FmtArg(std::string_view v) : kind(TEXT), s(v) {}    // NOLINT
  FmtArg(const std::string& v) : kind(TEXT), s(v) {}  // NOLINT
  template <std::size_t N>
  FmtArg(const Text<N>& v) : kind(TEXT), s(v.view()) {}  // NOLINT
};

using FmtArgs = std::vector<FmtArg>;

// Lays out ARGS by FMT (with or without the outer parentheses). Lines are
// separated by '\n'; no newline follows the last line.
std::string FORMAT(std::string_view fmt, const FmtArgs& args);
inline std::string FORMAT(std::string_view fmt, std::initializer_list<FmtArg> args) {
  return FORMAT(fmt, FmtArgs(args));
}

// The same, split into lines (one per record).
std::vector<std::string> FORMAT_LINES(std::string_view fmt, const FmtArgs& args);

// A list-directed line: a blank, then the items separated by blanks; reals
// with the fewest digits that read back to the same value.
std::string LIST_LINE(const FmtArgs& args);
std::string LIST_LINE(std::initializer_list<FmtArg> args);
// The same line added to OUT (for writers of many lines).
void APPEND_LIST_LINE(std::string& out, const FmtArg* first, const FmtArg* last);

// Single edit descriptors, for callers that lay out one field.
std::string FMT_I(long long v, int w, int m = -1);
std::string FMT_F(double v, int w, int d);
// FMT_F of a single-precision value, character for character; quicker for
// the few decimals of labels.
std::string FMT_F_SINGLE(float v, int w, int d);
std::string FMT_E(double v, int w, int d, int e = 0);
std::string FMT_G(double v, int w, int d, int e = 0);
std::string FMT_A(std::string_view s, int w);

// A single-precision value as a box shows it: the double of the shortest
// text that reads back as the same float (2.2, not 2.20000004768372).
double FLOAT_AS_SHOWN(float v);
