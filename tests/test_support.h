// Shared helpers of the tests: a fresh scratch folder per test, and the
// fixture of tests that drive windows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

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
