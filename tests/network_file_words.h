// Binary network files word by word, for tests: a builder that lays out the
// words of a file of any version and writes them as 128-word records, and a
// reader of the words of a file.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/files.h"
#include "test_support.h"

struct Words {
  std::vector<int32_t> w;
  void i(int v) { w.push_back(v); }
  void r(float v) { w.push_back(std::bit_cast<int32_t>(v)); }
  // A text of N words, blank-padded.
  void t(const std::string& s, int n) {
    std::string padded = s;
    padded.resize(static_cast<std::size_t>(4 * n), ' ');
    for (int k = 0; k < n; ++k) w.push_back(ITEXT(padded.substr(static_cast<std::size_t>(4 * k), 4)));
  }
  void zeros(int n) {
    for (int k = 0; k < n; ++k) i(0);
  }
  // Whole records; the last one padded, ending in the end mark as the writer does.
  void write(const std::string& path) const {
    std::vector<int32_t> all = w;
    std::size_t n = (all.size() / 128 + 1) * 128;
    all.resize(n, 0);
    all[n - 1] = 9999;
    FILE_OPEN_RECORDS(60, path, FileStatus::REPLACE, FileAccess::WRITE);
    for (std::size_t k = 0; k < n; k += 128) WRITE_RECORD(60, all.data() + k, 128);
    FILE_CLOSE(60);
  }
};

// Every word of a file of 128-word records (framing checked).
inline std::vector<int32_t> file_words(const std::string& path) {
  std::string bytes = read_whole_file(path);
  std::vector<int32_t> out;
  std::size_t at = 0;
  auto le = [&](std::size_t p) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v * 256u + static_cast<unsigned char>(bytes[p + static_cast<std::size_t>(k)]);
    return v;
  };
  while (at + 8 + 512 <= bytes.size()) {
    if (le(at) != 512 || le(at + 4 + 512) != 512) break;
    for (int k = 0; k < 128; ++k) out.push_back(static_cast<int32_t>(le(at + 4 + static_cast<std::size_t>(4 * k))));
    at += 520;
  }
  return out;
}
