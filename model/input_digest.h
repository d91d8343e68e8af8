// One number for what an analysis reads of the network, so that results can
// be told apart from a network that changed since they were computed. Cells
// go in by value: a zero of either sign is one value, every NaN is one value,
// a text is its characters up to the trailing blanks.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/text.h"

class InputDigest {
 public:
  std::uint64_t value() const { return h_; }

  // Cells of the record being walked that the analysis does not read, or
  // reads only by magnitude (a hidden branch's negative start).
  void skip(const void* cell) {
    if (n_skip_ < MAX_MARKED) skip_[n_skip_++] = cell;
  }
  void magnitude(const void* cell) { magnitude_ = cell; }
  void end_record() {
    n_skip_ = 0;
    magnitude_ = nullptr;
  }

  void add(const int& v) {
    if (skipped(&v)) return;
    word(static_cast<std::uint32_t>(&v == magnitude_ && v < 0 ? -v : v));
  }
  void add(const bool& v) {
    if (!skipped(&v)) word(v ? 1u : 0u);
  }
  void add(const float& v) {
    if (skipped(&v)) return;
    if (std::isnan(v)) return word(0x7fc00000u);
    word(std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v));
  }
  // Any other number a member list may come to hold: by value too.
  template <typename V>
    requires std::is_arithmetic_v<V>
  void add(const V& v) {
    if (skipped(&v)) return;
    const double d = v == V{} ? 0.0 : static_cast<double>(v);
    const std::uint64_t w = std::isnan(d) ? 0x7ff8000000000000ull : std::bit_cast<std::uint64_t>(d);
    word(static_cast<std::uint32_t>(w));
    word(static_cast<std::uint32_t>(w >> 32));
  }
  template <std::size_t L>
  void add(const Text<L>& t) {
    if (skipped(&t)) return;
    const std::string_view s = t.trimmed();
    word(static_cast<std::uint32_t>(s.size()));
    for (char c : s) byte(static_cast<unsigned char>(c));
  }

 private:
  static constexpr int MAX_MARKED = 8;

  bool skipped(const void* cell) const {
    for (int i = 0; i < n_skip_; ++i)
      if (skip_[i] == cell) return true;
    return false;
  }
  void byte(unsigned char c) {
    h_ ^= c;
    h_ *= 1099511628211ull;  // 64-bit FNV-1a
  }
  void word(std::uint32_t w) {
    for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(w >> (8 * i)));
  }

  std::uint64_t h_ = 14695981039346656037ull;
  const void* skip_[MAX_MARKED] = {};
  int n_skip_ = 0;
  const void* magnitude_ = nullptr;
};

// Each record's members as its table's one member list walks them
// (model/tables.cpp, model/element_list.cpp), into D; the cells D was told
// to skip are left out. The element: its own members and its held head, not
// its 3-D joint nor the property copies each analysis makes afresh.
void DIGEST_BRANCH_RECORD(int I, InputDigest& D);
void DIGEST_ELEMENT_RECORD(int J, InputDigest& D);
void DIGEST_PUMP_RECORD(int P, InputDigest& D);
void DIGEST_LINK_RECORD(int K, InputDigest& D);
void DIGEST_CONTROLLER_RECORD(int C, InputDigest& D);
