// Shared helpers of the tests: a fresh scratch folder per test, and the
// fixture of tests that drive windows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui_script.h"

// The texts one after another. Written by appending, since GCC 12 warns
// falsely (-Wrestrict, its bug 105329) on "literal" + a string made on the
// spot.
template <typename... Parts>
std::string joined(const Parts&... parts) {
  std::string s;
  (s.append(std::string_view(parts)), ...);
  return s;
}

// A folder of its own for one test, emptied at the start.
inline std::string test_folder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path p = std::filesystem::path(VELMOR_TEST_TMP) / info->test_suite_name() / info->name();
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

inline std::string read_whole_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_whole_file(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// Every name under FOLDER with what it holds, sorted: a file its bytes, a
// folder "/", a link "-> " and its target, a FIFO or device node (never
// read) "fifo" or "node".
inline std::vector<std::pair<std::string, std::string>> folder_tree(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string rel = fs::relative(e.path(), folder).string();
    if (e.is_symlink())
      all.emplace_back(rel, "-> " + fs::read_symlink(e.path()).string());
    else if (e.is_directory())
      all.emplace_back(rel, "/");
    else if (e.is_regular_file())
      all.emplace_back(rel, read_whole_file(e.path().string()));
    else
      all.emplace_back(rel, e.is_fifo() ? "fifo" : "node");
  }
  std::sort(all.begin(), all.end());
  return all;
}

#ifdef VELMOR_LIBRARY
// The checkout's library folder under a name of a fixed length, a link to it
// in FOLDER: the library folder a test stores (at most 256 characters) is
// then as long wherever the checkout lies.
inline std::string checkout_library_in(const std::string& folder) {
  const std::string link = folder + "/library";
  std::filesystem::remove(link);
  std::filesystem::create_directory_symlink(VELMOR_LIBRARY, link);
  return link;
}
#endif

#ifdef VELMOR_SOURCE_DIR
// The kept binary networks of the fuzz corpora, each with its corpus, in
// name order (each file is the network after one flag byte).
inline std::vector<std::pair<std::string, std::filesystem::path>> kept_seeds() {
  std::vector<std::pair<std::string, std::filesystem::path>> all;
  for (const char* corpus : {"network_file", "analysis"}) {
    const std::filesystem::path dir = std::filesystem::path(VELMOR_SOURCE_DIR) / "tests/fuzz/corpus" / corpus;
    std::vector<std::filesystem::path> seeds;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".vlm") seeds.push_back(e.path());
    std::sort(seeds.begin(), seeds.end());
    for (const auto& seed : seeds) all.emplace_back(corpus, seed);
  }
  return all;
}
#endif

// Starts with no answers or problems noted; ends checking that no window
// complained and every prepared answer was used.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { gui_test::reset(); }
  void TearDown() override {
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
    EXPECT_EQ(gui_test::pending_answers(), 0);
  }
};
