// The test program: the hooks of the lower folders are set as the program
// sets them at start-up, and every test starts from the tables as they are at
// program start with no answers queued, whatever ran before it in the process.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "platform/gui_script.h"

namespace {

class FreshStart : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    RESET_ALL_TABLES();
    gui_test::reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  REGISTER_HOOKS();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
  return RUN_ALL_TESTS();
}
