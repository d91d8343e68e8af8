// The save questions on close and before Open, and the close rules.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace {

class SavePrompts : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = "";
    NO_CLOSE_STAT.ISTATUS_NC = 0;
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 5.0f, 0.0f);
    add_branch(1, 2, {3});
    CHANGED();
  }
  void TearDown() override {
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_TRUE(gui_test::problems().empty());
  }
  static void answer(const char* caption, const char* button) {
    gui_test::answer(caption, [button](gui_test::Window& w) { w.press(button); });
  }
  std::string dir;
};

}  // namespace

TEST_F(SavePrompts, ExitYesSavesUnderTheChosenName) {
  answer("Exit Velmor", "Yes");
  gui_test::answer_file_dialog("Save file", dir + "/exit.vlm");
  write_whole_file("cancel$$$.vlm", "scratch");
  EXPECT_EQ(NO_CLOSE(), 0);
  EXPECT_TRUE(FILE_EXISTS(dir + "/exit.vlm"));
  // The element dialog keeps its copy in memory: a file of that name is
  // someone else's and stays.
  EXPECT_TRUE(FILE_EXISTS("cancel$$$.vlm"));
  FILE_DELETE("cancel$$$.vlm");
}

TEST_F(SavePrompts, ExitAsksEvenWithoutChanges) {
  NO_CHANGES();
  answer("Exit Velmor", "No");
  EXPECT_EQ(NO_CLOSE(), 0);
  answer("Exit Velmor", "Cancel");
  EXPECT_EQ(NO_CLOSE(), 2);
  EXPECT_EQ(EXIT_FUNC(), 0);
}

TEST_F(SavePrompts, ExitWithACancelledOrFailedSaveStays) {
  answer("Exit Velmor", "Yes");
  gui_test::answer_file_dialog("Save file", "");
  EXPECT_EQ(NO_CLOSE(), 2);
  // A save that fails: the user is told, and the program stays.
  answer("Exit Velmor", "Yes");
  gui_test::answer_file_dialog("Save file", dir + "/no/such/folder/x.vlm");
  answer("File save error", "OK");
  EXPECT_EQ(NO_CLOSE(), 2);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
}

TEST_F(SavePrompts, CloseRules) {
  // The element dialog is open: nothing is asked and the window stays.
  DRAWING_TOOLS.IPREVENT_CLOSE = 1;
  EXPECT_EQ(NO_CLOSE(), 2);
  EXPECT_EQ(NO_CLOSE1(), 1);
  DRAWING_TOOLS.IPREVENT_CLOSE = 0;
  // A cancelled Open refuses exactly the one close request it causes.
  answer("Open new file", "Cancel");
  EXPECT_EQ(NO_CLOSE1(), 0);
  EXPECT_EQ(NO_CLOSE_STAT.ISTATUS_NC, 1);
  EXPECT_EQ(NO_CLOSE(), 2);
  EXPECT_EQ(NO_CLOSE_STAT.ISTATUS_NC, 0);
  answer("Exit Velmor", "No");
  EXPECT_EQ(NO_CLOSE(), 0);
}

TEST_F(SavePrompts, OpenWithoutChangesAsksNothing) {
  NO_CHANGES();
  EXPECT_EQ(NO_CLOSE1(), 1);
}

TEST_F(SavePrompts, OpenShowsTheFileAndSaves) {
  // An unnamed network: "Un-named", and Yes asks for a name.
  gui_test::answer("Open new file", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1).substr(0, 8), "Un-named");
    w.press("Yes");
  });
  gui_test::answer_file_dialog("Save file", dir + "/first.vlm");
  EXPECT_EQ(NO_CLOSE1(), 1);
  EXPECT_TRUE(FILE_EXISTS(dir + "/first.vlm"));
  EXPECT_EQ(FILE_OPENED.STORE_FILE_SHORT.trimmed(), "FIRST.VLM");
  // Named: Yes saves under the name without a dialog.
  CHANGED();
  answer("Open new file", "Yes");
  EXPECT_EQ(NO_CLOSE1(), 1);
  EXPECT_TRUE(FILE_EXISTS(dir + "/first.VM1"));
  EXPECT_FALSE(WAS_CHANGED());  // saved: nothing left to ask about
  // No goes on without saving.
  CHANGED();
  answer("Open new file", "No");
  EXPECT_EQ(NO_CLOSE1(), 1);
  EXPECT_FALSE(FILE_EXISTS(dir + "/first.VM2"));
}

TEST_F(SavePrompts, OpenStopsWhenTheSaveDoesNotHappen) {
  answer("Open new file", "Yes");
  gui_test::answer_file_dialog("Save file", "");
  EXPECT_EQ(NO_CLOSE1(), 0);
  EXPECT_EQ(NO_CLOSE_STAT.ISTATUS_NC, 1);
  NO_CLOSE_STAT.ISTATUS_NC = 0;
  // A failed save stops the Open: the network is not replaced unsaved.
  answer("Open new file", "Yes");
  gui_test::answer_file_dialog("Save file", dir + "/missing/x.vlm");
  answer("File save error", "OK");
  EXPECT_EQ(NO_CLOSE1(), 0);
  EXPECT_EQ(NO_CLOSE_STAT.ISTATUS_NC, 1);
  EXPECT_TRUE(WAS_CHANGED());
}
