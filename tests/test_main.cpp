// The test program: the hooks of the lower folders are set as the program
// sets them at start-up, and every test starts from the tables as they are at
// program start with no answers queued, whatever ran before it in the process,
// in an empty scratch folder of its own; results it leaves marked valid are
// checked against a fresh analysis.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "fresh_results.h"
#include "graphics/device.h"
#include "platform/gui_script.h"

namespace {

// Each test runs in an empty folder of its own under the tests' folder, so that
// what the program writes to the current folder (the list and log files of a
// network not yet saved, the element dialog's scratch copy) stays there.
void enter_scratch_folder(const std::string& suite, const std::string& name) {
  const std::filesystem::path p = std::filesystem::path(VELMOR_TEST_TMP) / "current" / suite / name;
  std::filesystem::current_path(VELMOR_TEST_TMP);  // never inside the folder emptied
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  std::filesystem::current_path(p);
}

class FreshStart : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    enter_scratch_folder(info.test_suite_name(), info.name());
    RESET_ALL_TABLES();
    gui_test::reset();
  }
  // Whatever a test did after an analysis that converged, results it leaves
  // marked valid are those a fresh analysis gives. (Results a test set by
  // hand, or an accepted unfinished run, come from no such analysis.) Still
  // within the test, so a failure is the test's.
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (info.result()->Failed() || info.result()->Skipped()) return;
    if (!LAST_FLOW_CONVERGED() || DRAWING_TOOLS.IN_CALCULATE == 1) return;
    SET_GRAPHICS_SURFACE(nullptr);  // the test's own surface may be gone
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;  // no interactive batch file between
    const std::string problem = valid_results_not_fresh();
    if (!problem.empty()) ADD_FAILURE() << "at the end of the test: " << problem;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::filesystem::create_directories(VELMOR_TEST_TMP);
  // Until the first test: a folder that processes run side by side share.
  std::filesystem::create_directories(std::string(VELMOR_TEST_TMP) + "/current");
  std::filesystem::current_path(std::string(VELMOR_TEST_TMP) + "/current");
  // The settings the program keeps in the user's folder go to a scratch one.
  const std::string home = std::string(VELMOR_TEST_TMP) + "/home";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  REGISTER_HOOKS();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  return RUN_ALL_TESTS();
}
