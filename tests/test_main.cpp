// The test program: the hooks of the lower folders are set as the program
// sets them at start-up, then every test runs.
#include <gtest/gtest.h>

#include "editor/editor.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  REGISTER_HOOKS();
  return RUN_ALL_TESTS();
}
