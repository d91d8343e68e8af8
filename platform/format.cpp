// Format notation: parsing of the layout into a small tree and its output.
#include "format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace {

// Marks a value that does not fit its field. A width of zero or less gives an empty text.
std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

// The numeric edits end here, so a value too wide for its field becomes asterisks and is never cut
// to a wrong number: "12345" in width 3 gives "***". A negative width takes the first branch too,
// which keeps the subtraction below from going under zero.
std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// An infinity falls back to its short form when the long one does not fit: minus infinity is
// "-Infinity" in width 9, "-Inf" in width 8 and "***" in width 3.
std::string non_finite(double v, int w) {
  std::string s = std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
  if (std::isinf(v) && static_cast<int>(s.size()) > w) s = v < 0 ? "-Inf" : "Inf";
  return right(s, w);
}

// Mantissa digits and exponent of V in the form 0.DDDD x 10^K, rounded to D digits.
void decimal_form(double v, int d, std::string& digits, int& k) {
  char buf[64];
  // Zero is set by hand: its printed exponent is 00, so the general path would give K = 1 and a
  // field ending in E+01 instead of E+00.
  if (v == 0.0) {
    digits.assign(d, '0');
    k = 0;
    return;
  }
  // One digit before the point and D-1 after it make D significant digits. 1234.5 with D = 3
  // prints as 1.23e+03, giving digits "123" and K = 4. The library carries on rounding, so 999.6
  // gives "100" and K = 4.
  std::snprintf(buf, sizeof buf, "%.*e", d > 0 ? d - 1 : 0, std::fabs(v));
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
  // Moving the point to the left of the first digit raises the exponent by one.
  k = std::atoi(p + 1) + 1;
  // With D = 0 one digit was still printed to find K; it is not part of the result.
  if (d == 0) digits.clear();
}

// not reset: set at the start of every layout written
bool g_sign_plus = false;  // SP in force while one layout is written

// The sign bit is tested rather than v < 0, so negative zero and small negatives that round to
// zero keep their minus: -0.001 with two decimals is -0.00.
std::string sign_of(double v) {
  if (std::signbit(v)) return "-";
  return g_sign_plus ? "+" : "";
}

}  // namespace

// M is the least number of digits, negative when none is asked for: 7 with W = 5 and M = 3 gives "
// 007". The negation is done unsigned because the smallest long long has no positive counterpart.
std::string FMT_I(long long v, int w, int m) {
  std::string digits = std::to_string(v < 0 ? -(unsigned long long)v : (unsigned long long)v);
  if (m >= 0) {
    // With M = 0 a zero has no digits, so its field is blank unless a plus sign is in force.
    if (m == 0 && v == 0) digits.clear();
    while (static_cast<int>(digits.size()) < m) digits = "0" + digits;
  }
  std::string s = (v < 0 ? "-" : (g_sign_plus ? "+" : "")) + digits;
  return right(s, w);
}

namespace {

// The F field of V in width W from BODY, the digits of |V| as "%#.*f" gives them.
std::string fixed_field(double v, std::string_view body, int w) {
  // A value that rounds to zero keeps its sign only when it is negative.
  std::string s = sign_of(v);
  s += body;
  // 0.50 in width 3 becomes .50, and -0.50 in width 4 becomes -.50. If the shorter form is still
  // too wide, right() fills the field with asterisks.
  if (static_cast<int>(s.size()) > w && body.size() > 1 && body[0] == '0' && body[1] == '.') {
    s = sign_of(v);  // the leading zero is optional
    s += body.substr(1);
  }
  return right(s, w);
}

}  // namespace

std::string FMT_F(double v, int w, int d) {
  if (!std::isfinite(v)) return non_finite(v, w);
  char buf[512];
  // The # flag keeps the decimal point when D is 0, so 12 prints as "12.". The largest double has
  // 309 digits before the point, which leaves room for about 200 decimals; a longer text gives
  // asterisks.
  int n = std::snprintf(buf, sizeof buf, "%#.*f", d, std::fabs(v));
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return stars(w);
  return fixed_field(v, std::string_view(buf, static_cast<std::size_t>(n)), w);
}

// Gives the text FMT_F would give, using integer arithmetic instead of snprintf. Values or
// decimals outside the range where that is exact go to FMT_F. Example: 2.5 with D = 2 becomes 250
// units, split into 2 and 50, and prints as 2.50.
std::string FMT_F_SINGLE(float value, int w, int d) {
  const double v = value;
  constexpr int MAX_D = 8;
  static constexpr long long POW10[MAX_D + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  if (d < 0 || d > MAX_D || !std::isfinite(v)) return FMT_F(v, w, d);
  // Exact: 24 significant bits times 5^d (at most 19 bits) fit in a double.
  const double p = std::fabs(v) * static_cast<double>(POW10[d]);
  if (!(p < 9007199254740992.0)) return FMT_F(v, w, d);  // 2^53
  // Whole units of 10^-d, ties to even, as the C library rounds the exact value.
  const auto units = static_cast<long long>(std::nearbyint(p));
  // Units below 2^53 have at most 16 digits, so digits and point fit easily. The text is built
  // from the end of the buffer backwards.
  char buf[32];
  char* e = buf + sizeof buf;
  char* b = e;
  long long whole = units / POW10[d], frac = units % POW10[d];
  // The loop runs D times whatever FRAC holds, so zeros after the point survive: 105 units with D
  // = 2 leave FRAC = 5, written as "05".
  for (int k = 0; k < d; ++k, frac /= 10) *--b = static_cast<char>('0' + frac % 10);
  *--b = '.';
  // Runs at least once, so a value below one gets the leading zero that fixed_field looks for and
  // may drop.
  do {
    *--b = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  return fixed_field(v, std::string_view(b, static_cast<std::size_t>(e - b)), w);
}

// Writes 0.DDDD and an exponent. With E given, the exponent has exactly E digits. Otherwise it has
// two, and a three-digit exponent takes the place of the letter so that the width stays the same:
// 1e120 with D = 3 is 0.100+121.
std::string FMT_E(double v, int w, int d, int e) {
  if (!std::isfinite(v)) return non_finite(v, w);
  std::string digits;
  int k;
  decimal_form(v, d, digits, k);
  int ak = std::abs(k);
  std::string ex;
  char buf[32];
  if (e > 0) {
    std::snprintf(buf, sizeof buf, "%0*d", std::min(e, 9), ak);
    // An exponent longer than the digits asked for fills the field: exponent 12 with E = 1 gives
    // asterisks.
    if (static_cast<int>(std::string(buf).size()) > e) return stars(w);
    ex = std::string("E") + (k < 0 ? "-" : "+") + buf;
  } else if (ak <= 99) {
    std::snprintf(buf, sizeof buf, "%02d", ak);
    ex = std::string("E") + (k < 0 ? "-" : "+") + buf;
  } else if (ak <= 999) {
    std::snprintf(buf, sizeof buf, "%03d", ak);
    ex = std::string(k < 0 ? "-" : "+") + buf;
  } else {
    return stars(w);
  }
  std::string s = sign_of(v) + "0." + digits + ex;
  if (static_cast<int>(s.size()) > w) s = sign_of(v) + "." + digits + ex;
  return right(s, w);
}

// Uses the F form while the rounded value lies between 0.1 and 10^D, and the E form outside it.
// D-K decimals keep D significant digits: 12.5 with W = 10 and D = 4 has K = 2, so it is " 12.50"
// followed by four blanks.
std::string FMT_G(double v, int w, int d, int e) {
  if (!std::isfinite(v)) return non_finite(v, w);
  int n = e > 0 ? e + 2 : 4;  // the blanks that stand for the exponent part
  if (v == 0.0) return FMT_F(v, w - n, d > 0 ? d - 1 : 0) + std::string(n, ' ');
  std::string digits;
  int k;
  // For example, 9999.6 with D = 4 rounds to 0.1000 x 10^5, so K = 5 and the E form is used,
  // though the value itself is below 10^4.
  decimal_form(v, d, digits, k);  // the range test uses the rounded value
  if (k >= 0 && k <= d) return FMT_F(v, w - n, d - k) + std::string(n, ' ');
  return FMT_E(v, w, d, e);
}

// Text that is too long keeps its first W characters, and shorter text is moved to the right:
// "abcdef" in width 3 is "abc", "ab" in width 4 is "  ab".
std::string FMT_A(std::string_view s, int w) {
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

namespace {

// One item of a layout. A value of -1 in W, D or M means it was not written, and Writer::edit then
// picks the default. For SKIP and the tabs W holds the count or column. LIT serves only LITERAL,
// CHILDREN only GROUP.
struct Node {
  enum Kind { DATA, LITERAL, SLASH, COLON, SKIP, TAB, TAB_LEFT, TAB_RIGHT, GROUP, SIGN_PLUS, SIGN_DEFAULT, NOTHING };
  Kind kind = NOTHING;
  int repeat = 1;
  char code = 0;  // I F E G A L D, 'S' for ES
  int w = -1, d = -1, e = 0, m = -1;
  std::string lit;
  std::vector<Node> children;
};

// Recursive descent over one layout text: parse_list collects items, and parse_item calls
// parse_list again for a group. The position only moves forward, so a parser serves one parse. An
// unclosed group or quote simply ends with the text.
class Parser {
 public:
  explicit Parser(std::string_view f) : f_(f) {}

  std::vector<Node> parse_list(bool inner) {
    std::vector<Node> out;
    while (true) {
      skip_blanks_commas();
      if (p_ >= f_.size()) break;
      if (f_[p_] == ')') {
        // A group consumes its closing parenthesis. At the outer level a stray one ends the
        // layout, and what follows it is not read.
        if (inner) ++p_;
        break;
      }
      Node n = parse_item();
      // Items without effect on output are dropped here. parse_item consumes at least one
      // character whenever one is left, so this loop ends even on unknown letters.
      if (n.kind != Node::NOTHING) out.push_back(std::move(n));
    }
    return out;
  }

 private:
  void skip_blanks_commas() {
    while (p_ < f_.size() && (f_[p_] == ' ' || f_[p_] == ',')) ++p_;
  }
  bool digit() const { return p_ < f_.size() && std::isdigit(static_cast<unsigned char>(f_[p_])); }
  int number(int dflt) {
    if (!digit()) return dflt;
    int v = 0;
    while (digit()) v = v * 10 + (f_[p_++] - '0');
    return v;
  }
  char upper() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(f_[p_]))); }

  Node parse_item() {
    Node n;
    // -1 keeps "no count" apart from a written 0, since the default differs: one for X, groups and
    // values, none for H.
    int rep = number(-1);
    if (p_ >= f_.size()) return n;
    char c = f_[p_];
    if (c == '(') {
      ++p_;
      n.kind = Node::GROUP;
      n.repeat = rep < 0 ? 1 : rep;
      n.children = parse_list(true);
      return n;
    }
    if (c == '\'' || c == '"') {
      ++p_;
      n.kind = Node::LITERAL;
      while (p_ < f_.size()) {
        if (f_[p_] == c) {
          if (p_ + 1 < f_.size() && f_[p_ + 1] == c) {  // doubled quote stands for itself
            n.lit += c;
            p_ += 2;
            continue;
          }
          ++p_;
          break;
        }
        n.lit += f_[p_++];
      }
      return n;
    }
    if (c == '/') {
      ++p_;
      n.kind = Node::SLASH;
      n.repeat = rep < 0 ? 1 : rep;
      return n;
    }
    if (c == ':') {
      ++p_;
      n.kind = Node::COLON;
      return n;
    }
    char u = upper();
    ++p_;
    switch (u) {
      case 'X':
        n.kind = Node::SKIP;
        n.w = rep < 0 ? 1 : rep;
        return n;
      case 'H': {  // nHtext
        n.kind = Node::LITERAL;
        int len = rep < 0 ? 0 : rep;
        // Takes the characters as they stand, blanks, commas and quotes included. When fewer than
        // LEN remain it takes the rest, so the position moves by what was really taken.
        n.lit = std::string(f_.substr(p_, len));
        p_ += n.lit.size();
        return n;
      }
      case 'T': {
        if (p_ < f_.size() && (upper() == 'L' || upper() == 'R')) {
          n.kind = upper() == 'L' ? Node::TAB_LEFT : Node::TAB_RIGHT;
          ++p_;
        } else {
          n.kind = Node::TAB;
        }
        n.w = number(1);
        return n;
      }
      case 'S':
        if (p_ < f_.size() && upper() == 'P') {
          ++p_;
          n.kind = Node::SIGN_PLUS;
          return n;
        }
        if (p_ < f_.size() && upper() == 'S') {
          ++p_;
          n.kind = Node::SIGN_DEFAULT;
          return n;
        }
        n.kind = Node::SIGN_DEFAULT;
        return n;
      case 'B':  // BN, BZ: input only
        if (p_ < f_.size()) ++p_;
        return n;
      case 'P':  // scale factor: not used by the program's layouts
        return n;
      case 'E':
        if (p_ < f_.size() && upper() == 'S') {  // ES: scientific
          ++p_;
          n.kind = Node::DATA;
          n.code = 'S';
          n.repeat = rep < 0 ? 1 : rep;
          n.w = number(15);
          if (p_ < f_.size() && f_[p_] == '.') { ++p_; n.d = number(0); }
          return n;
        }
        [[fallthrough]];
      case 'I': case 'F': case 'D': case 'G': case 'A': case 'L': {
        n.kind = Node::DATA;
        // D is laid out exactly as E, and its exponent letter is E too.
        n.code = u == 'D' ? 'E' : u;
        n.repeat = rep < 0 ? 1 : rep;
        n.w = number(-1);
        if (p_ < f_.size() && f_[p_] == '.') {
          ++p_;
          // The number after the point means least digits for I (I5.3) but decimals for the other
          // codes (F8.2).
          if (u == 'I') n.m = number(0); else n.d = number(0);
        }
        // In E12.4E3 the second E gives the exponent digits. Two E items in a row therefore need a
        // comma between them.
        if (p_ < f_.size() && (u == 'E' || u == 'G') && upper() == 'E') {
          ++p_;
          n.e = number(0);
        }
        return n;
      }
      default:
        return n;
    }
  }

  std::string_view f_;
  std::size_t p_ = 0;
};

// Walks the parsed tree once for one set of values. The values are held by reference and must
// outlive the writer; run() leaves the result in lines_.
class Writer {
 public:
  explicit Writer(const FmtArgs& a) : args_(a) {}

  void run(const std::vector<Node>& top) {
    // The group that a new record restarts at when values remain.
    std::size_t revert = 0;
    // The last top-level group wins, with its repeat count; without a group the whole layout
    // restarts. With A,2(I3), one text and five integers, the first line holds the text and two
    // integers, the next line two, the last line one.
    for (std::size_t i = 0; i < top.size(); ++i)
      if (top[i].kind == Node::GROUP) revert = i;
    // Without a value field no pass would use up a value, and left-over values would keep the loop
    // running for ever.
    bool any_data = has_data(top);
    std::size_t start = 0;
    while (true) {
      if (!walk(top, start)) break;
      if (next_ >= args_.size() || !any_data) break;
      new_line();
      start = revert;
    }
    // The line in progress is always stored, so an empty layout gives one empty line and a lone
    // slash gives two.
    lines_.push_back(line_);
  }

  std::vector<std::string> lines_;

 private:
  static bool has_data(const std::vector<Node>& v) {
    for (auto& n : v)
      if (n.kind == Node::DATA || (n.kind == Node::GROUP && has_data(n.children))) return true;
    return false;
  }

  void new_line() {
    lines_.push_back(line_);
    line_.clear();
    col_ = 0;
  }

  // Blanks up to the column are added only when text arrives, so a trailing X or tab leaves none.
  // After a tab to the left the text overwrites: "abc", TL2, then "X" gives "aXc".
  void put(const std::string& s) {
    if (col_ > line_.size()) line_.append(col_ - line_.size(), ' ');
    line_.replace(col_, std::min(s.size(), line_.size() - col_), s);
    col_ += s.size();
  }

  // Returns false when the values ran out at a value field (output ends).
  bool walk(const std::vector<Node>& v, std::size_t from) {
    for (std::size_t i = from; i < v.size(); ++i) {
      const Node& n = v[i];
      switch (n.kind) {
        case Node::GROUP:
          for (int r = 0; r < n.repeat; ++r)
            if (!walk(n.children, 0)) return false;
          break;
        case Node::DATA:
          for (int r = 0; r < n.repeat; ++r) {
            // Literals up to this point stay on the line, and nothing after it is written: I3,'
            // m',I3,' s' with the single value 5 gives "  5 m".
            if (next_ >= args_.size()) return false;
            put(edit(n, args_[next_++]));
          }
          break;
        case Node::LITERAL: put(n.lit); break;
        case Node::SLASH:
          for (int r = 0; r < n.repeat; ++r) new_line();
          break;
        case Node::COLON:
          // Stops before a separator that no value would follow: 3(I2,:,',') with the values 1 and
          // 2 gives " 1, 2".
          if (next_ >= args_.size()) return false;
          break;
        case Node::SKIP: col_ += n.w; break;
        // Layout columns count from 1, col_ from 0.
        case Node::TAB: col_ = n.w > 0 ? n.w - 1 : 0; break;
        case Node::TAB_LEFT: col_ = col_ > static_cast<std::size_t>(n.w) ? col_ - n.w : 0; break;
        case Node::TAB_RIGHT: col_ += n.w; break;
        // Stays in force across groups, new lines and restarts until S, SS or the end of the
        // layout.
        case Node::SIGN_PLUS: g_sign_plus = true; break;
        case Node::SIGN_DEFAULT: g_sign_plus = false; break;
        case Node::NOTHING: break;
      }
    }
    return true;
  }

  // Lets whole numbers fill real fields: 3 in F5.1 is "  3.0". Callers turn text away first.
  static double real_of(const FmtArg& a) {
    return a.kind == FmtArg::INT || a.kind == FmtArg::LOGICAL ? static_cast<double>(a.i) : a.r;
  }

  static std::string edit(const Node& n, const FmtArg& a) {
    int w = n.w;
    switch (n.code) {
      case 'I':
        if (a.kind == FmtArg::TEXT) return stars(w < 0 ? 1 : w);
        return FMT_I(a.kind == FmtArg::INT || a.kind == FmtArg::LOGICAL ? a.i : static_cast<long long>(a.r),
                     w < 0 ? 12 : w, n.m);
      case 'F':
        if (a.kind == FmtArg::TEXT) return stars(w < 0 ? 1 : w);
        return FMT_F(real_of(a), w < 0 ? 15 : w, n.d < 0 ? 0 : n.d);
      case 'E':
        if (a.kind == FmtArg::TEXT) return stars(w < 0 ? 1 : w);
        return FMT_E(real_of(a), w < 0 ? 15 : w, n.d < 0 ? 6 : n.d, n.e);
      case 'S': {
        if (a.kind == FmtArg::TEXT) return stars(w);
        double v = real_of(a);
        if (!std::isfinite(v)) return non_finite(v, w);
        char buf[64];
        // One digit stands before the point, unlike FMT_E: 1250 in ES10.2 is "  1.25E+03". The
        // letter E stays with a three-digit exponent.
        std::snprintf(buf, sizeof buf, "%.*E", n.d < 0 ? 6 : n.d, std::fabs(v));
        std::string s = buf;
        return right(sign_of(v) + s, w);
      }
      case 'G':
        if (a.kind == FmtArg::TEXT) return w < 0 ? std::string(a.s) : FMT_A(a.s, w);
        if (a.kind == FmtArg::INT) return FMT_I(a.i, w < 0 ? 12 : w);
        if (a.kind == FmtArg::LOGICAL) return right(a.i ? "T" : "F", w < 0 ? 1 : w);
        return FMT_G(a.r, w < 0 ? 15 : w, n.d < 0 ? 7 : n.d, n.e);
      case 'A':
        if (a.kind != FmtArg::TEXT) return stars(w < 0 ? 1 : w);
        return w < 0 ? std::string(a.s) : FMT_A(a.s, w);
      case 'L':
        return right(a.i ? "T" : "F", w < 0 ? 1 : w);
    }
    return {};
  }

  const FmtArgs& args_;
  std::size_t next_ = 0;
  std::string line_;
  // May lie beyond the end of line_ after X or a tab; put() fills the gap.
  std::size_t col_ = 0;
};

// Leaving the outer pair on would make the whole layout one group, and (A,2(I3)) would then
// restart at A instead of at 2(I3).
std::string_view strip_parens(std::string_view f) {
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  if (f.size() >= 2 && f.front() == '(' && f.back() == ')') {
    // Only when the outer pair encloses the whole layout.
    int depth = 0;
    bool quoted = false;
    char q = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
      char c = f[i];
      if (quoted) {
        // A doubled quote closes and at once reopens the literal, so it needs no case of its own.
        if (c == q) quoted = false;
        continue;
      }
      if (c == '\'' || c == '"') { quoted = true; q = c; continue; }
      if (c == '(') ++depth;
      // The first parenthesis closed before the end, as in (I3),(F6.2), so both pairs belong to
      // the layout and stay.
      if (c == ')' && --depth == 0 && i + 1 < f.size()) return f;
    }
    return f.substr(1, f.size() - 2);
  }
  return f;
}

// Together with equal_to<>, this lets the table be searched by a string_view without building a
// string for each lookup.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The parsed layouts by their text: a report lays out thousands of rows by a
// few layouts, each parsed once. Layouts built at run time could grow the
// table without end: it starts again when full.
const std::vector<Node>& parsed(std::string_view fmt) {
  // not reset: a memo of parsed layouts, each from its layout text alone
  static auto* kept = new std::unordered_map<std::string, std::vector<Node>, TextHash, std::equal_to<>>;
  constexpr std::size_t MAX_KEPT = 512;
  auto it = kept->find(fmt);
  if (it != kept->end()) return it->second;
  // Clearing frees the trees handed out before, so a returned reference must not be kept past the
  // next call.
  if (kept->size() >= MAX_KEPT) kept->clear();
  Parser p(strip_parens(fmt));
  return kept->emplace(std::string(fmt), p.parse_list(false)).first->second;
}

}  // namespace

std::vector<std::string> FORMAT_LINES(std::string_view fmt, const FmtArgs& args) {
  const std::vector<Node>& top = parsed(fmt);
  g_sign_plus = false;
  Writer w(args);
  w.run(top);
  // Cleared again so that a later direct call of FMT_I or FMT_F does not inherit a plus sign from
  // this layout.
  g_sign_plus = false;
  return w.lines_;
}

// Line ends go between lines only, so the text does not end with one unless the last line is
// empty.
std::string FORMAT(std::string_view fmt, const FmtArgs& args) {
  std::vector<std::string> lines = FORMAT_LINES(fmt, args);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

namespace {

// What snprintf's "%.*G" writes for V with DIGITS significant digits, and
// what strtod reads back from it. A finite number takes to_chars and
// from_chars, which give the same digits and the same value in the C locale
// without the streams' and locales' cost: a listing writes thousands.
double general_form(char* buf, std::size_t size, double v, int digits) {
  if (std::isfinite(v)) {
    // to_chars writes no end mark, so one byte is held back for it.
    const std::to_chars_result put = std::to_chars(buf, buf + size - 1, v, std::chars_format::general, digits);
    if (put.ec == std::errc()) {
      *put.ptr = '\0';
      for (char* c = buf; c < put.ptr; ++c)
        if (*c == 'e') *c = 'E';
      double back = 0.0;
      // Out of range (rounded past the largest double, or below the
      // smallest) strtod decides, as before.
      if (std::from_chars(buf, put.ptr, back).ec == std::errc()) return back;
      // from_chars leaves its result untouched when out of range, so BACK would still be 0 here.
      return std::strtod(buf, nullptr);
    }
  }
  std::snprintf(buf, size, "%.*G", digits, v);
  return std::strtod(buf, nullptr);
}

}  // namespace

std::string LIST_LINE(const FmtArgs& args) {
  std::string out;
  APPEND_LIST_LINE(out, args.data(), args.data() + args.size());
  return out;
}

std::string LIST_LINE(std::initializer_list<FmtArg> args) {
  std::string out;
  APPEND_LIST_LINE(out, args.begin(), args.end());
  return out;
}

void APPEND_LIST_LINE(std::string& out, const FmtArg* first, const FmtArg* last) {
  char buf[64];
  for (const FmtArg* p = first; p != last; ++p) {
    const FmtArg& a = *p;
    // The blank comes before each value, so a list line starts with one.
    out += ' ';
    switch (a.kind) {
      case FmtArg::INT: {
        const std::to_chars_result put = std::to_chars(buf, buf + sizeof buf, a.i);
        out.append(buf, put.ptr);
        break;
      }
      case FmtArg::LOGICAL: out += a.i ? "T" : "F"; break;
      case FmtArg::TEXT: out += a.s; break;
      case FmtArg::REAL4:
      case FmtArg::REAL8: {
        // Tries ever more digits until the text reads back as the same value. Nine digits are
        // enough for any float and 17 for any double. 0.1 stops at six digits and shows as 0.1; a
        // double 1/3 needs 16.
        int maxd = a.kind == FmtArg::REAL4 ? 9 : 17;
        for (int digits = 6; digits <= maxd; ++digits) {
          double back = general_form(buf, sizeof buf, a.r, digits);
          // A REAL4 is compared as a float: 0.1f widened to double differs from 0.1, and comparing
          // doubles would show it as 0.100000001.
          bool same = a.kind == FmtArg::REAL4 ? static_cast<float>(back) == static_cast<float>(a.r) : back == a.r;
          if (same || digits == maxd) break;
        }
        out += buf;
        break;
      }
    }
  }
}

// Goes through the shortest decimal text that identifies the float, so 0.1f gives the double 0.1,
// where a plain cast would give about 0.10000000149.
double FLOAT_AS_SHOWN(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0.0;
  std::from_chars(buf, r.ptr, d);
  return d;
}
