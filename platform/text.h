// Fixed-length, blank-padded text: the length is part of the type, as in the
// network tables and files. Bytes are kept as they stand (8-bit, no encoding);
// assignment truncates or pads with blanks, comparison ignores trailing blanks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class Text {
  static_assert(N > 0, "a text has at least one character");

 public:
  static constexpr std::size_t LENGTH = N;

  Text() { std::memset(c_, ' ', N); }
  Text(std::string_view s) { assign(s); }  // NOLINT: implicit, as a text literal assigns
  Text(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }  // NOLINT
  Text(const std::string& s) { assign(std::string_view(s)); }  // NOLINT
  template <std::size_t M>
  Text(const Text<M>& o) { assign(o.view()); }  // NOLINT

  Text& operator=(std::string_view s) { assign(s); return *this; }
  Text& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
  Text& operator=(const std::string& s) { assign(std::string_view(s)); return *this; }
  template <std::size_t M>
  Text& operator=(const Text<M>& o) { assign(o.view()); return *this; }

  // Blank-pads or cuts at the fixed length.
  void assign(std::string_view s) {
    std::size_t n = std::min(s.size(), N);
    if (n) std::memcpy(c_, s.data(), n);
    std::memset(c_ + n, ' ', N - n);
  }

  static constexpr std::size_t len() { return N; }
  // Length without trailing blanks (code 32 only).
  std::size_t len_trim() const {
    std::size_t n = N;
    while (n > 0 && c_[n - 1] == ' ') --n;
    return n;
  }
  bool blank() const { return len_trim() == 0; }

  // The whole fixed-length text, and the text without trailing blanks.
  std::string_view view() const { return std::string_view(c_, N); }
  std::string_view trimmed() const { return std::string_view(c_, len_trim()); }
  std::string str() const { return std::string(c_, N); }
  std::string trim() const { return std::string(trimmed()); }

  // 1-based character access; a position outside 1..N stops the program.
  char& operator()(std::size_t i) { check(i); return c_[i - 1]; }
  char operator()(std::size_t i) const { check(i); return c_[i - 1]; }
  unsigned char code(std::size_t i) const { return static_cast<unsigned char>((*this)(i)); }

  // Substring I:J, 1-based and inclusive; empty when J < I.
  std::string_view sub(std::size_t i, std::size_t j) const {
    if (j < i) return {};
    check(i);
    check(j);
    return std::string_view(c_ + i - 1, j - i + 1);
  }
  // Overwrites positions I.. with S (cut at the end of the text).
  void set_sub(std::size_t i, std::string_view s) {
    check(i);
    std::size_t n = std::min(s.size(), N - (i - 1));
    std::memcpy(c_ + i - 1, s.data(), n);
  }
  // Positions I..J become S, blank-padded or cut to fit, as a substring assignment.
  void set_sub(std::size_t i, std::size_t j, std::string_view s) {
    if (j < i) return;
    check(i);
    check(j);
    std::size_t w = j - i + 1;
    std::size_t n = std::min(s.size(), w);
    std::memcpy(c_ + i - 1, s.data(), n);
    std::memset(c_ + i - 1 + n, ' ', w - n);
  }

  // First position (1-based) of S, 0 when absent.
  std::size_t index(std::string_view s) const {
    auto p = view().find(s);
    return p == std::string_view::npos ? 0 : p + 1;
  }
  bool contains(std::string_view s) const { return index(s) != 0; }

  char* data() { return c_; }
  const char* data() const { return c_; }

 private:
  void check(std::size_t i) const {
    if (i < 1 || i > N) {
      std::fprintf(stderr, "text position %zu outside 1..%zu\n", i, N);
      std::abort();
    }
  }
  char c_[N];
};

// Texts compare as if the shorter were padded with blanks; codes are unsigned.
inline int text_compare(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

template <std::size_t N, std::size_t M>
bool operator==(const Text<N>& a, const Text<M>& b) { return text_compare(a.view(), b.view()) == 0; }
template <std::size_t N>
bool operator==(const Text<N>& a, std::string_view b) { return text_compare(a.view(), b) == 0; }
template <std::size_t N>
bool operator==(const Text<N>& a, const char* b) { return text_compare(a.view(), b) == 0; }
template <std::size_t N, std::size_t M>
bool operator<(const Text<N>& a, const Text<M>& b) { return text_compare(a.view(), b.view()) < 0; }
template <std::size_t N, std::size_t M>
bool operator<=(const Text<N>& a, const Text<M>& b) { return text_compare(a.view(), b.view()) <= 0; }
template <std::size_t N, std::size_t M>
bool operator>=(const Text<N>& a, const Text<M>& b) { return text_compare(a.view(), b.view()) >= 0; }

// A writable view of any fixed-length text, for routines that take a text of
// any length (as the clean-up and file-name helpers do).
class TextRef {
 public:
  template <std::size_t N>
  TextRef(Text<N>& t) : p_(t.data()), n_(N) {}  // NOLINT
  TextRef(char* p, std::size_t n) : p_(p), n_(n) {}

  std::size_t len() const { return n_; }
  std::size_t len_trim() const {
    std::size_t n = n_;
    while (n > 0 && p_[n - 1] == ' ') --n;
    return n;
  }
  char* data() const { return p_; }
  std::string_view view() const { return std::string_view(p_, n_); }
  std::string_view trimmed() const { return std::string_view(p_, len_trim()); }
  void assign(std::string_view s) const {
    std::size_t n = std::min(s.size(), n_);
    if (n) std::memcpy(p_, s.data(), n);
    std::memset(p_ + n, ' ', n_ - n);
  }

 private:
  char* p_;
  std::size_t n_;
};

// ---- Clean-up ----
// Non-blanks of the trimmed text move left over the blanks.
void NOSPACE(TextRef TEXT);
// Characters below code 32 become blanks; nothing moves.
void NONULL(TextRef TEXT);
// Characters below code 32 are removed within the trimmed text.
void NONULL1(TextRef TEXT);
