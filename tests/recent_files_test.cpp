// The recent-file list: its order rules, its menu items and their callback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace {

void clear_history() {
  for (int k = 1; k <= MAX_HISTORY; ++k) HISTORY.HISTORY_FILES(k) = "";
  IHISTORY.NUMBER_OF_HISTORY = 0;
}

void add(const std::string& f) {
  Text<256> t = f;
  ADD_HISTORY(t);
}

std::vector<std::string> slots() {
  std::vector<std::string> v;
  for (int k = 1; k <= MAX_HISTORY; ++k) v.push_back(HISTORY.HISTORY_FILES(k).trim());
  return v;
}

// A main window stand-in: a File menu with the place for the recent files.
struct MainWindow {
  int control = 0;
  MainWindow() {
    gui::Window()
        .caption("Main")
        .menu_item({"&File", "&Open"}, [] { return 1; })
        .menu_insert_point({"&File"}, IHISTORY.IHANDLE_FILES)
        .leave_open(control)
        .show();
  }
  ~MainWindow() {
    control = 0;
    gui::window_update(control);
    IHISTORY.IHANDLE_FILES = 0;
  }
  gui_test::Window window() const { return gui_test::open_windows("Main").back(); }
};

using V = std::vector<std::string>;

}  // namespace

TEST(RecentFiles, OrderRules) {
  gui_test::reset();
  clear_history();
  for (int k = 1; k <= 8; ++k) add("/n/file" + std::to_string(k) + ".vlm");
  EXPECT_EQ(slots(), (V{"/n/file8.vlm", "/n/file7.vlm", "/n/file6.vlm", "/n/file5.vlm", "/n/file4.vlm",
                        "/n/file3.vlm", "/n/file2.vlm", "/n/file1.vlm"}));
  // Slot 4 again in other letters: it goes, the gap closes, the new spelling leads.
  add("/N/FILE5.vlm");
  EXPECT_EQ(slots(), (V{"/N/FILE5.vlm", "/n/file8.vlm", "/n/file7.vlm", "/n/file6.vlm", "/n/file4.vlm",
                        "/n/file3.vlm", "/n/file2.vlm", "/n/file1.vlm"}));
  // A ninth file drops the oldest.
  add("/n/new.vlm");
  EXPECT_EQ(slots().front(), "/n/new.vlm");
  EXPECT_EQ(slots().back(), "/n/file2.vlm");
  // Control characters become blanks in the caller's name; a blank name adds nothing.
  Text<256> odd = "/n/odd\tname.vlm";
  ADD_HISTORY(odd);
  EXPECT_EQ(odd.trimmed(), "/n/odd name.vlm");
  add("   ");
  EXPECT_EQ(slots().front(), "/n/odd name.vlm");
}

TEST(RecentFiles, MenuTexts) {
  gui_test::reset();
  clear_history();
  MainWindow main;
  HISTORY.HISTORY_FILES(2) = std::string(33, 'a');                    // fits whole
  HISTORY.HISTORY_FILES(6) = "/home/user/nets/2024/cooling/ring.vlm";  // 37 characters
  UPDATE_FILE_LIST();
  EXPECT_EQ(IHISTORY.NUMBER_OF_HISTORY, 2);
  EXPECT_EQ(HISTORY.HISTORY_TEXT(2).trimmed(), "&2 " + std::string(33, 'a'));
  // The first 5 characters, "...", the last 22.
  EXPECT_EQ(HISTORY.HISTORY_TEXT(6).trimmed(), "&6 /home.../2024/cooling/ring.vlm");
  EXPECT_EQ(main.window().menu_texts({"&File"}),
            (V{"&Open", "&2 " + std::string(33, 'a'), "&6 /home.../2024/cooling/ring.vlm"}));
  // Adding a file rebuilds the items: the menu shows each slot once.
  add("/n/x.vlm");
  EXPECT_EQ(main.window().menu_texts({"&File"}).size(), 4u);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(RecentFiles, MenuTextsShowTheNamesLettersCutBetweenLetters) {
  gui_test::reset();
  clear_history();
  MainWindow main;
  // 29 letters: shown whole. 35 letters in 41 bytes: the first 5 letters,
  // "...", the last 22, counted as letters (the fifth byte lies inside an
  // e with acute, the 22nd byte from the end inside the Chinese letter).
  HISTORY.HISTORY_FILES(1) = "/home/user/caf\u00e9-stra\u00dfe-\u6c34.vlm";
  HISTORY.HISTORY_FILES(2) = "/\u00e9t\u00e9\u00e9/nets/2024/cooling/\u6c34-ring\u00df.vlm";
  HISTORY.HISTORY_FILES(3) = "/home/x-\xFF.vlm";  // a byte that is no UTF-8
  UPDATE_FILE_LIST();
  EXPECT_EQ(main.window().shown_menu_texts({"&File"}),
            (V{"&Open", "&1 /home/user/caf\u00e9-stra\u00dfe-\u6c34.vlm",
               "&2 /\u00e9t\u00e9\u00e9...24/cooling/\u6c34-ring\u00df.vlm", "&3 /home/x-\ufffd.vlm"}));
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(RecentFiles, AnItemNamedWithLettersBeyondAsciiReadsItsFile) {
  gui_test::reset();
  const std::string dir = test_folder();
  clear_history();
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 5.0f, 0.0f);
  add_branch(1, 2, {3});
  const std::string file = dir + "/caf\u00e9-stra\u00dfe-\u6c34.vlm";
  FILE_TO_OPEN.STORE_FILE = file;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  HISTORY.HISTORY_FILES(1) = file;
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = "";
  MainWindow main;
  UPDATE_FILE_LIST();
  const std::vector<std::string> shown = main.window().shown_menu_texts({"&File"});
  ASSERT_EQ(shown.size(), 2u);
  // The last 22 letters end with the name whole.
  const std::string tail = "/caf\u00e9-stra\u00dfe-\u6c34.vlm";
  EXPECT_EQ(shown[1].substr(shown[1].size() - tail.size()), tail);
  main.window().press_menu({"&File", HISTORY.HISTORY_TEXT(1).trim()});
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), file);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(RecentFiles, ChoosingAnItemReadsItsFile) {
  gui_test::reset();
  std::string dir = test_folder();
  clear_history();
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 5.0f, 0.0f);
  add_branch(1, 2, {3});
  FILE_TO_OPEN.STORE_FILE = dir + "/chosen.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  HISTORY.HISTORY_FILES(1) = dir + "/other.vlm";
  HISTORY.HISTORY_FILES(2) = dir + "/chosen.vlm";
  HISTORY.HISTORY_FILES(3) = dir + "/notes.txt";
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = "";
  MainWindow main;
  UPDATE_FILE_LIST();
  // The items carry a flag that nothing sets: no check box, not even an empty one.
  for (int k = 1; k <= 3; ++k)
    EXPECT_FALSE(main.window().menu_checkable({"&File", HISTORY.HISTORY_TEXT(k).trim()})) << k;
  NODRAW.I_NO_DRAW = 1;
  main.window().press_menu({"&File", HISTORY.HISTORY_TEXT(2).trim()});
  EXPECT_EQ(NODRAW.I_NO_DRAW, 0);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), dir + "/chosen.vlm");
  // A name without ".vlm" does nothing.
  NEW_SYSTEM1();
  main.window().press_menu({"&File", HISTORY.HISTORY_TEXT(3).trim()});
  EXPECT_EQ(BRANCHES.NBRANCH, 0);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(RecentFiles, UnsavedChangesAreOfferedFirst) {
  gui_test::reset();
  std::string dir = test_folder();
  clear_history();
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = dir + "/target.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = "";
  add_junction(7, 1.0f, 1.0f);
  CHANGED();
  MainWindow main;
  UPDATE_FILE_LIST();
  // Cancel: the network stays as it is.
  gui_test::answer("Open new file", [](gui_test::Window& w) { w.press("Cancel"); });
  main.window().press_menu({"&File", HISTORY.HISTORY_TEXT(1).trim()});
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 1);
  EXPECT_EQ(NO_CLOSE_STAT.ISTATUS_NC, 0);  // no close request to refuse here
  // No: the file is read.
  gui_test::answer("Open new file", [](gui_test::Window& w) { w.press("No"); });
  main.window().press_menu({"&File", HISTORY.HISTORY_TEXT(1).trim()});
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 0);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_TRUE(gui_test::problems().empty());
}

// A network named on the command line as typed, "loop.vlm" in its own
// folder: its slot holds the full path, the same slot that File > Open's
// full name uses, so that the item opens that file from any folder. The
// network itself keeps the name as given (its log and listing lie beside
// it). Other spellings of the same path share the slot; a name whose full
// path does not fit a slot (256 characters) stays out of the list.
TEST(RecentFiles, SlotsHoldFullPaths) {
  gui_test::reset();
  clear_history();
  const std::string dir = test_folder(), home = CURRENT_FOLDER();
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 5.0f, 0.0f);
  add_branch(1, 2, {3});
  FILE_TO_OPEN.STORE_FILE = dir + "/loop.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  clear_history();
  NEW_SYSTEM1();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  const std::string full = CURRENT_FOLDER() + "/loop.vlm";
  char prog[] = "velmor", arg[] = "loop.vlm";
  char* argv[] = {prog, arg};
  SET_COMMAND_LINE(2, argv);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // the settings it loads first
  EXPECT_EQ(IREAD_INITIAL(), 2);
  unsetenv("XDG_CONFIG_HOME");
  char* none[] = {prog};
  SET_COMMAND_LINE(1, none);
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), "loop.vlm");
  EXPECT_EQ(slots(), (V{full, "", "", "", "", "", "", ""}));
  for (const std::string& same : {full, std::string("./loop.vlm"), std::string("x/../loop.vlm"), CURRENT_FOLDER() + "//loop.vlm"}) {
    add(same);
    EXPECT_EQ(slots(), (V{full, "", "", "", "", "", "", ""})) << same;
  }
  add(std::string(250, 'n') + ".vlm");
  EXPECT_EQ(slots(), (V{full, "", "", "", "", "", "", ""}));

  // From another folder the item reads that file.
  ASSERT_EQ(chdir(home.c_str()), 0);
  NEW_SYSTEM1();
  MainWindow main;
  UPDATE_FILE_LIST();
  main.window().press_menu({"&File", HISTORY.HISTORY_TEXT(1).trim()});
  EXPECT_EQ(BRANCHES.NBRANCH, 1);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), full);
  EXPECT_TRUE(gui_test::problems().empty());
}
