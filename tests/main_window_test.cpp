// The program's start-up and its main window, run whole: the start-up
// information, the menus, toolbar and status line, the save questions on
// Exit, the close box and Open, and the recent files across a restart.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/file_common.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "test_support.h"

namespace {

const char* const UNNAMED = "Velmor V2.01  [Unnamed]";

struct GeometryCase {
  int screen_w, screen_h, right, bottom, lfh, iopsys;
  int xres, yres, itwin;
  float font_scaling;
};

// Expected sizes worked out by hand from the start-up formulas.
const GeometryCase GEOMETRY[] = {
    // 2560 / 1024 = 2 > 1.35: twin screens, the left half 1280; 1280 - 16/2 - 2; 984 - 4 x 20 - 15.
    {2560, 1024, 2560, 984, 16, 0, 1270, 889, 1, 1.0f},
    // 1920 / 1080 = 1: one screen; 1920 - 8 - 2; 1040 - 95.
    {1920, 1080, 1920, 1040, 16, 0, 1910, 945, 0, 1.0f},
    // Font height 20: 1280 - 10 - 1 at text size 0.8; 1024 - 4 x 24 - 5.
    {1280, 1024, 1280, 1024, 20, 0, 1269, 923, 0, 0.8f},
    // 1280 / 600 = 2 is taken for two screens too: 640 - 10 - 1.
    {1280, 600, 1280, 600, 20, 0, 629, 489, 1, 0.8f},
    // A work area below 601 pixels: 600 - 20 - 91 and 600 - 14 - 91, whatever the font;
    // 1024 - 10 - 1 and 1024 - 7 - 2 across.
    {1024, 600, 1024, 600, 20, 0, 1013, 489, 0, 0.8f},
    {1024, 600, 1024, 600, 14, 0, 1015, 495, 0, 1.0f},
    // The old system release is 8 pixels lower: 600 - 8 - 20 - 91.
    {1024, 600, 1024, 600, 20, 1, 1013, 481, 0, 0.8f},
    // A tiny work area: 100 - 8 - 2 = 90 and 80 - 16 - 91 = -27 are raised to the least region.
    {640, 480, 100, 80, 16, 0, 200, 150, 0, 1.0f},
};

TEST(MainWindowSize, FollowsTheScreenTheWorkAreaAndTheFont) {
  for (const GeometryCase& c : GEOMETRY) {
    MAIN_WINDOW_GEOMETRY g = MAIN_WINDOW_SIZE(c.screen_w, c.screen_h, c.right, c.bottom, c.lfh, c.iopsys);
    EXPECT_EQ(g.XRES, c.xres) << c.screen_w << "x" << c.screen_h << " font " << c.lfh;
    EXPECT_EQ(g.YRES, c.yres) << c.screen_w << "x" << c.screen_h << " font " << c.lfh;
    EXPECT_EQ(g.ITWIN, c.itwin) << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(g.FONT_SCALING, c.font_scaling);
  }
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    std::filesystem::create_directories(dir + "/config/Quarnix");
    std::filesystem::create_directories(dir + "/lib");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    POST_INI(dir + "/config/Quarnix/Quarnix.ini", "Velmor", "Librarylocation", dir + "/lib");
    command_line({});
    network = dir + "/pumps.vlm";
    write_network(network);
    // The title block shows the time a network was saved, to the second: a
    // drawing before and after a save differs by none of the clock's ticks.
    SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
  }
  void TearDown() override {
    SET_CLOCK_FOR_TESTS("", "");
    unsetenv("XDG_CONFIG_HOME");
    command_line({});
    EXPECT_EQ(gui_test::pending_answers(), 0);
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << p;
  }

  static void command_line(std::vector<std::string> args) {
    static std::vector<std::string> kept;
    kept = {"velmor"};
    kept.insert(kept.end(), args.begin(), args.end());
    static std::vector<char*> argv;
    argv.clear();
    for (std::string& a : kept) argv.push_back(a.data());
    SET_COMMAND_LINE(static_cast<int>(argv.size()), argv.data());
  }

  // A two-junction network saved under PATH; the tables are emptied again.
  static void write_network(const std::string& path) {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 5.0f, 0.0f);
    add_branch(1, 2, {3});
    FILE_TO_OPEN.STORE_FILE = path;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    NEW_SYSTEM1();
  }

  // The start-up information closes on its own timer.
  static void answer_startup() {
    gui_test::answer("", [](gui_test::Window& w) {
      EXPECT_EQ(w.field_count(), 0);
      w.fire_timer(1);
    });
  }

  // Runs the program; fn works the main window.
  static void run(const std::string& caption, std::function<void(gui_test::Window&)> fn) {
    answer_startup();
    gui_test::answer(caption, std::move(fn));
    EXPECT_EQ(VELMOR_MAIN(), 0);
  }

  static void answer_exit(const char* button) {
    gui_test::answer("Exit Velmor", [button](gui_test::Window& w) { w.press(button); });
  }

  std::string dir, network;
};

// The status line as the main window shows it, as UTF-8, trailing blanks
// left out: the mode text, the last of the status fields.
std::string shown_status(const gui_test::Window& w) {
  std::string shown = w.shown_field(w.field_count());
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

}  // namespace

TEST_F(MainWindow, StartsWithTheMenusToolbarAndStatusLineAndExitsThroughTheSaveQuestion) {
  run(UNNAMED, [](gui_test::Window& w) {
    EXPECT_EQ(w.menu_texts({"&File"}),
              (std::vector<std::string>{"&New", "&Open", "&Save", "Save &as", "&Review list file",
                                        "Review log file", "&Draw", "&Plot", "Plotter &options", "Print",
                                        "Print Pumps", "&Batch", "&Interactive", "Export", "E&xit"}));
    EXPECT_EQ(w.menu_texts({"&Junction"}),
              (std::vector<std::string>{"&Create", "&Delete", "Mo&ve/merge", "&Reference pressures",
                                        "&Delete unused junctions", "Re&number"}));
    EXPECT_EQ(w.menu_texts({"&Help"}), (std::vector<std::string>{"&About Velmor", "&Help on Velmor"}));
    // The status line: three coordinates, the plane, the prompt.
    ASSERT_EQ(w.field_count(), 5);
    EXPECT_EQ(w.field(1), "0.0");
    EXPECT_EQ(w.field(5), "No mode selected");
    EXPECT_EQ(JUNCTIONS.IP1_NODES_MAX, 1000);
    EXPECT_FLOAT_EQ(SCREEN_SIZING.XXX, 100.0f);
    EXPECT_NEAR(SCREEN_SIZING.YYY, 100.0f * SCREEN_SIZING.YRES / SCREEN_SIZING.XRES, 1e-4);
    // Exit asks; Cancel stays in the program, No leaves it.
    answer_exit("Cancel");
    w.press_menu({"&File", "E&xit"});
    EXPECT_TRUE(w.is_open());
    answer_exit("No");
    w.press_menu({"&File", "E&xit"});
    EXPECT_FALSE(w.is_open());
  });
  // The settings were written when the window closed.
  EXPECT_TRUE(FILE_EXISTS(dir + "/config/Quarnix/velmor.ini"));
}

TEST_F(MainWindow, CloseBoxWithYesSavesBeforeLeaving) {
  std::string saved = dir + "/saved.vlm";
  run(UNNAMED, [saved](gui_test::Window& w) {
    add_junction(1, 0.0f, 0.0f);
    CHANGED();
    answer_exit("Yes");
    gui_test::answer_file_dialog("Save file", saved);
    w.close();
    EXPECT_FALSE(w.is_open());
  });
  EXPECT_TRUE(FILE_EXISTS(saved));
}

TEST_F(MainWindow, CloseBoxWithAFailedSaveStaysOpen) {
  std::string unwritable = dir + "/no such folder/x.vlm";
  run(UNNAMED, [unwritable](gui_test::Window& w) {
    CHANGED();
    answer_exit("Yes");
    gui_test::answer_file_dialog("Save file", unwritable);
    gui_test::answer("File save error", [](gui_test::Window& m) { m.press(1); });
    w.close();
    EXPECT_TRUE(w.is_open());
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, OpenAsksFirstAndCancelShowsNoOpenDialog) {
  std::string file = network;
  run(UNNAMED, [file](gui_test::Window& w) {
    CHANGED();
    gui_test::answer("Open new file", [](gui_test::Window& q) { q.press("Cancel"); });
    w.press_menu({"&File", "&Open"});
    EXPECT_TRUE(w.is_open());  // the chain's stop does not close the program
    EXPECT_TRUE(gui_test::opened_captions().back() == "Open new file");
    // No: the chosen network is read and named in the caption.
    gui_test::answer("Open new file", [](gui_test::Window& q) { q.press("No"); });
    gui_test::answer_file_dialog("Open File", file);
    w.press_menu({"&File", "&Open"});
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
    EXPECT_NE(w.caption().find("PUMPS.VLM"), std::string::npos) << w.caption();
    // A cancelled open dialog reads nothing.
    gui_test::answer_file_dialog("Open File", "");
    w.press_menu({"&File", "&Open"});
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
    answer_exit("No");
    w.press_menu({"&File", "E&xit"});
  });
}

// A name with letters beyond ASCII, saved through Save as: the title shows
// its letters upper-cased and the file on the disk keeps the name given. The
// short name holds 40 characters, never cut inside one; the caption holds 50,
// its first 36 (the title as UTF-8, the short name in the program's text).
TEST_F(MainWindow, TheTitleShowsTheLettersOfTheFileName) {
  // The title shows the name's letters; the short name the listings write
  // keeps the name's own bytes (UTF-8), upper-cased.
  const struct {
    std::string given, title, short_name;
  } rows[] = {
      {"x-\u00fc.vlm", "Velmor V2.01 [X-\u00dc.VLM]", "X-\u00dc.VLM"},
      {"\u00e5ngstr\u00f6m caf\u00e9.vlm", "Velmor V2.01 [\u00c5NGSTR\u00d6M CAF\u00c9.VLM]",
       "\u00c5NGSTR\u00d6M CAF\u00c9.VLM"},
      // Letters beyond Latin-1: Cyrillic, a sharp s (upper-cased as SS), a
      // Chinese letter.
      {"x-\u0416.vlm", "Velmor V2.01 [X-\u0416.VLM]", "X-\u0416.VLM"},
      {"caf\u00e9-stra\u00dfe-\u6c34.vlm", "Velmor V2.01 [CAF\u00c9-STRASSE-\u6c34.VLM]",
       "CAF\u00c9-STRASSE-\u6c34.VLM"},
      // A byte that is no UTF-8: kept in the short name, shown as the
      // replacement character.
      {"y-\xFF.vlm", "Velmor V2.01 [Y-\ufffd.VLM]", "Y-\xFF.VLM"},
      // An umlaut as the 36th and the 40th letter: the short name holds 40
      // letters, the title 50.
      {std::string(35, 'a') + "\u00e4bcd\u00fce.vlm", "Velmor V2.01 [" + std::string(35, 'A') + "\u00c4",
       std::string(35, 'A') + "\u00c4" + "BCD\u00dc"},
      // 40 Chinese letters: 40 letters of three bytes each.
      {[] {
         std::string s;
         for (int i = 0; i < 45; ++i) s += "\u6c34";
         return s + ".vlm";
       }(),
       [] {
         std::string s = "Velmor V2.01 [";
         for (int i = 0; i < 36; ++i) s += "\u6c34";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\u6c34";
         return s;
       }()},
  };
  const std::string folder = dir;
  run(UNNAMED, [&rows, folder](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.given);
      const std::string file = folder + "/" + row.given;
      gui_test::answer_file_dialog("Save file", file);
      w.press_menu({"&File", "Save &as"});
      EXPECT_EQ(w.shown_title(), row.title);
      EXPECT_EQ(FILE_OPENED.STORE_FILE_SHORT.trimmed(), row.short_name);
      EXPECT_TRUE(FILE_EXISTS(file));
    }
    // The status line names the file by its letters, after a save and a
    // read (a name in the current folder, short enough to be shown whole).
    for (const std::string name : {"x-\u00fc.vlm", "caf\u00e9-stra\u00dfe-\u6c34.vlm"}) {
      gui_test::answer_file_dialog("Save file", name);
      w.press_menu({"&File", "Save &as"});
      EXPECT_EQ(shown_status(w), "File saved:" + name);
      gui_test::answer_file_dialog("Open File", name);
      w.press_menu({"&File", "&Open"});
      EXPECT_EQ(shown_status(w), "File read:" + name);
    }
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, TheBoxesThatNameAFileShowItsLetters) {
  const std::string folder = dir;
  // The fixed texts of the box with this caption, as it shows them; OK
  // closes it.
  const auto box_texts = [](const std::string& caption, std::string& shown) {
    gui_test::answer(caption, [&shown](gui_test::Window& m) {
      for (const std::string& line : m.shown_texts()) shown += line + "\n";
      m.press("OK");
    });
  };
  run(UNNAMED, [&](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    const std::string missing = folder + "/x-\u0416.vlm";
    std::string read_box;
    box_texts("File read error", read_box);
    gui_test::answer_file_dialog("Open File", missing);
    w.press_menu({"&File", "&Open"});
    EXPECT_NE(read_box.find("The file " + missing + " was not read"), std::string::npos) << read_box;

    const std::string refused = folder + "/caf\u00e9-stra\u00dfe-\u6c34/..";
    std::string name_box;
    box_texts("File name error", name_box);
    gui_test::answer_file_dialog("Save file", refused);
    w.press_menu({"&File", "Save &as"});
    EXPECT_NE(name_box.find("\"" + refused + "\""), std::string::npos) << name_box;
    EXPECT_NE(name_box.find("it names a folder"), std::string::npos) << name_box;

    // A name too long for the program, named whole.
    std::string long_name = folder + "/";
    while (long_name.size() < 300) long_name += "\u6c34";
    std::string long_box;
    box_texts("File name too long", long_box);
    gui_test::answer_file_dialog("Save file", long_name + ".vlm");
    w.press_menu({"&File", "Save &as"});
    EXPECT_NE(long_box.find(long_name + ".vlm"), std::string::npos) << long_box;
    EXPECT_EQ(gui_test::pending_answers(), 0);
    answer_exit("No");
    w.close();
  });
}

// Letters whose capitals lie beyond Latin-1 (the capital of the micro sign
// U+00B5 is U+039C, of U+00FF U+0178): the title shows the letters, capital
// or as given, never a stand-in for them.
TEST_F(MainWindow, TheTitleKeepsLettersWhoseCapitalsLieBeyondLatin1) {
  const std::string file = dir + "/\u00b5\u00ff.vlm";
  run(UNNAMED, [file](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    gui_test::answer_file_dialog("Save file", file);
    w.press_menu({"&File", "Save &as"});
    const std::string title = w.shown_title();
    EXPECT_TRUE(title == "Velmor V2.01 [\u00b5\u00ff.VLM]" || title == "Velmor V2.01 [\u039c\u0178.VLM]") << title;
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, RecentFilesComeBackAfterARestartAndAskBeforeReplacing) {
  std::string file = network;
  run(UNNAMED, [file](gui_test::Window& w) {
    gui_test::answer_file_dialog("Open File", file);
    w.press_menu({"&File", "&Open"});
    answer_exit("No");
    w.close();
  });
  ASSERT_FALSE(HISTORY.HISTORY_FILES(1).blank());
  // The second run starts empty and lists the file again.
  run(UNNAMED, [file](gui_test::Window& w) {
    std::vector<std::string> items = w.menu_texts({"&File"});
    std::string recent = HISTORY.HISTORY_TEXT(1).trim();
    EXPECT_EQ(items.back(), recent);
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 0);
    CHANGED();
    gui_test::answer("Open new file", [](gui_test::Window& q) { q.press("Cancel"); });
    w.press_menu({"&File", recent});
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 0);
    gui_test::answer("Open new file", [](gui_test::Window& q) { q.press("No"); });
    w.press_menu({"&File", recent});
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, ReadsTheNetworkNamedOnTheCommandLine) {
  command_line({network});
  run(UNNAMED, [](gui_test::Window& w) {
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 2);
    EXPECT_NE(w.caption().find("PUMPS.VLM"), std::string::npos) << w.caption();
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, ToolbarButtonsAreBoundToTheSwitchesAndTheZoomAndPanAreGanged) {
  run(UNNAMED, [](gui_test::Window& w) {
    w.press_tool("Zoom window|Reset picture");
    EXPECT_EQ(DRAWING_TOOLS.IZOOM, 1);
    w.press_tool("Pan Picture|Autoscale");
    EXPECT_EQ(DRAWING_TOOLS.IPAN, 1);
    EXPECT_EQ(DRAWING_TOOLS.IZOOM, 0);
    EXPECT_FALSE(w.tool_down("Zoom window|Reset picture"));
    w.press_tool("Thermal analysis switch");
    EXPECT_EQ(DRAWING_TOOLS.ITHERM_REQ, 1);
    // Menu check marks follow the switches once refreshed.
    DRAWING_TOOLS.ISNAP_MODE = 1;
    UPDATE_MENU_ICONS();
    EXPECT_TRUE(w.menu_checked({"&Tools", "Sna&p"}));
    DRAWING_TOOLS.ISNAP_MODE = 0;
    DRAWING_TOOLS.IPAN = 0;
    DRAWING_TOOLS.ITHERM_REQ = 0;
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, AboutBoxAndTitleAreReachedFromTheMenus) {
  run(UNNAMED, [](gui_test::Window& w) {
    gui_test::answer("About Velmor for Windows", [](gui_test::Window& a) {
      EXPECT_EQ(a.button_count(), 1);
      a.press("OK");
    });
    w.press_menu({"&Help", "&About Velmor"});
    gui_test::answer("Title", [](gui_test::Window& t) {
      t.set_field(1, "Cooling ring");
      t.press("OK");
    });
    w.press_menu({"&Title"});
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Cooling ring");
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, AcceleratorsWinOverTheAccessKeysOfTheMenuBar) {
  run(UNNAMED, [](gui_test::Window& w) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    SCREEN_EXTENT(x1, y1, x2, y2);
    const float width = x2 - x1;
    // Alt+B is also the access key of "&Branch", Alt+P of "&Parameters".
    w.key("Alt+B");
    w.key("Alt+B");
    SCREEN_EXTENT(x1, y1, x2, y2);
    EXPECT_NEAR(x2 - x1, 2.0f * width, 1e-4f * width);  // twice by the square root of 2
    w.key("Alt+P");
    EXPECT_EQ(DRAWING_TOOLS.IPAN, 1);
    EXPECT_TRUE(w.tool_down("Pan Picture|Autoscale"));
    w.press_tool("Pan Picture|Autoscale");
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, AnAccessKeySharedByTwoMenusMovesToTheNextWhenPressedAgain) {
  // "&Tools" and "&Title" share Alt+T: Tools opens first, the same key again
  // marks Title, whose item Enter then runs; a third press is back at Tools.
  run(UNNAMED, [](gui_test::Window& w) {
    auto titles_opened = [] {
      auto c = gui_test::opened_captions();
      return std::count(c.begin(), c.end(), "Title");
    };
    DESCRIPT.TITLE = "Kept";
    w.key("Alt+T");
    w.key("Alt+T");
    w.key("Esc");  // lets the marked Title go
    w.key("Return");
    EXPECT_EQ(titles_opened(), 0);
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Kept");

    gui_test::answer("Title", [](gui_test::Window& t) {
      t.set_field(1, "By the keyboard");
      t.press("OK");
    });
    w.key("Alt+T");
    w.key("Alt+T");
    w.key("Return");
    EXPECT_EQ(titles_opened(), 1);
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "By the keyboard");

    for (int presses : {3, 5}) {
      for (int n = 0; n < presses; ++n) w.key("Alt+T");
      w.key("Esc");  // closes Tools, open again after an odd number
      w.key("Return");
      EXPECT_EQ(titles_opened(), 1) << presses;
    }
    gui_test::answer("Title", [](gui_test::Window& t) { t.press("Cancel"); });
    for (int n = 0; n < 4; ++n) w.key("Alt+T");
    w.key("Return");
    EXPECT_EQ(titles_opened(), 2);
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, FileNewAsksToSaveAJunctionJustDrawn) {
  run(UNNAMED, [](gui_test::Window& w) {
    w.press_menu({"&Junction", "&Create"});
    gui_test::mouse(1, gui_test::Mouse::LEFT_DOWN, 100, 100);
    gui_test::mouse(1, gui_test::Mouse::LEFT_UP, 100, 100);
    ASSERT_EQ(JUNCTIONS.NJUNCTION, 1);
    bool asked = false;
    gui_test::answer("Open new file", [&asked](gui_test::Window& q) {
      asked = true;
      q.press("Cancel");
    });
    w.press_menu({"&File", "&New"});
    EXPECT_TRUE(asked);
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 1);  // kept
    EXPECT_TRUE(w.is_open());
    answer_exit("No");
    w.close();
  });
}

TEST_F(MainWindow, TheWholeWindowFitsTheWorkArea) {
  run(UNNAMED, [](gui_test::Window& w) {
    int left = 0, top = 0, right = 0, bottom = 0;
    gui::work_area(left, top, right, bottom);
    // (The offscreen screen, 800 pixels across, is narrower than the status
    // line's fields: only the height is fitted here.)
    const gui_test::Image im = w.grab();
    EXPECT_LE(im.height, bottom - top);
    EXPECT_LE(SCREEN_SIZING.XRES + 16, right - left);
    // The region takes what the menu bar, toolbar and status line leave.
    EXPECT_GT(SCREEN_SIZING.YRES, (bottom - top) / 2);
    answer_exit("No");
    w.close();
  });
}

// With the checkout's library folder chosen, Help opens the manual that the
// build typeset there; File > Plot prints the drawing as shown on one page.
TEST_F(MainWindow, HelpOpensTheBuiltManualAndPlotPrintsTheDrawing) {
  const std::string library = checkout_library_in(dir);
  POST_INI(dir + "/config/Quarnix/Quarnix.ini", "Velmor", "Librarylocation", library);
  const std::string pdf = dir + "/plot.pdf";
  run(UNNAMED, [&](gui_test::Window& w) {
    w.press_menu({"&Help", "&Help on Velmor"});
    EXPECT_EQ(gui_test::opened_documents(), std::vector<std::string>{library + "/velmor_manual.pdf"});
    gui_test::answer_printer(pdf);
    w.press_menu({"&File", "&Plot"});
    EXPECT_FLOAT_EQ(TEXT_SIZING.SCALE_TEXT, 1.0f);
    answer_exit("No");
    w.close();
  });
  const std::string bytes = read_whole_file(pdf);
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
}

// The manual is typeset by the default build: a whole PDF file.
TEST(Manual, TheBuildWritesItIntoTheLibraryFolder) {
  const std::string bytes = read_whole_file(std::string(VELMOR_LIBRARY) + "/velmor_manual.pdf");
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
  EXPECT_NE(bytes.rfind("%%EOF"), std::string::npos);
  EXPECT_GT(bytes.rfind("%%EOF"), bytes.size() - 8);
}

TEST_F(MainWindow, SaveAsShowsTheNewNameInTheTitleBlockAtOnce) {
  const std::string renamed = dir + "/renamed.vlm";
  run(UNNAMED, [renamed](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    add_junction(2, 40.0f, 30.0f);
    add_branch(1, 2, {KIND_PIPE});
    DRAW();
    gui_test::answer_file_dialog("Save file", renamed);
    w.press_menu({"&File", "Save &as"});
    EXPECT_EQ(FILE_OPENED.STORE_FILE_SHORT.trimmed(), "RENAMED.VLM");
    const gui_test::Image saved = gui_test::region_image(1);
    DRAW();  // Redraw
    const gui_test::Image redrawn = gui_test::region_image(1);
    ASSERT_EQ(saved.pixels.size(), redrawn.pixels.size());
    EXPECT_TRUE(saved.pixels == redrawn.pixels);
    EXPECT_FALSE(WAS_CHANGED());
    answer_exit("No");
    w.close();
  });
}

// A title edit is a change: Open asks before it is lost, and the title block
// shows it at once, as a Redraw would.
TEST_F(MainWindow, ATitleEditIsAChangeAndTheTitleBlockShowsItAtOnce) {
  run(UNNAMED, [](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    add_junction(2, 40.0f, 30.0f);
    add_branch(1, 2, {KIND_PIPE});
    DESCRIPT.TITLE = "";
    DRAW();
    NO_CHANGES();
    const gui_test::Image before = gui_test::region_image(1);
    gui_test::answer("Title", [](gui_test::Window& t) {
      t.set_field(1, "Pump station");
      t.press("OK");
    });
    w.press_menu({"&Title"});
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Pump station");
    EXPECT_TRUE(WAS_CHANGED());
    const gui_test::Image shown = gui_test::region_image(1);
    DRAW();  // Redraw
    const gui_test::Image redrawn = gui_test::region_image(1);
    ASSERT_EQ(shown.pixels.size(), redrawn.pixels.size());
    EXPECT_TRUE(shown.pixels == redrawn.pixels);
    EXPECT_FALSE(shown.pixels == before.pixels);
    gui_test::answer("Open new file", [](gui_test::Window& q) { q.press("Cancel"); });
    w.press_menu({"&File", "&Open"});
    EXPECT_EQ(gui_test::opened_captions().back(), "Open new file");
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Pump station");
    answer_exit("No");
    w.close();
  });
}

// The names a user gives a save, through Save as, the batch command SAVE_AS,
// the name dialog of Save for an unnamed network and the save question of
// Open: the save forces ".vlm" (pump.dat writes pump.vlm; x. writes x.vlm),
// a file of that name that exists is replaced and becomes the backup, blanks
// at the end are dropped. ".", "..", a folder, a FIFO and a link to a device
// node are refused with every file as it was.
TEST_F(MainWindow, SaveNamesAreForcedToTheExtensionOrRefusedThroughEveryWay) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    const char* given;
    const char* written;  // nullptr: refused
    const char* old;      // the file already at the name written ("" none), or what stands in the way
    const char* why;      // a refusal: the reason its box gives
  } rows[] = {
      {"pump.dat, no pump.vlm", "pump.dat", "pump.vlm", "", ""},
      {"pump.dat with pump.vlm", "pump.dat", "pump.vlm", "file", ""},
      {"x.", "x.", "x.vlm", "", ""},
      {"a blank at the end", "out.vlm ", "out.vlm", "file", ""},
      {"net with net.vlm", "net", "net.vlm", "file", ""},
      {".", ".", nullptr, "", "it names a folder"},
      {"..", "..", nullptr, "", "it names a folder"},
      {"a folder", "dir.vlm", nullptr, "folder", "it names a folder"},
      {"a FIFO", "pipe.vlm", nullptr, "fifo", "it names a FIFO"},
      {"a link to a device node", "dev.vlm", nullptr, "node", "it names a device"},
  };
  enum Way { SAVE_AS, BATCH, UNNAMED_SAVE, OPEN_QUESTION };
  const char* const ways[] = {"Save as", "batch SAVE_AS", "Save of an unnamed network", "the save question of Open"};
  const std::string batch = dir + "/save.vmb";
  run(UNNAMED, [&](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    for (int way = SAVE_AS; way <= OPEN_QUESTION; ++way) {
      for (const auto& row : rows) {
        SCOPED_TRACE(std::string(ways[way]) + ": " + row.what);
        const std::string folder = dir + "/" + std::to_string(way) + "_" + std::to_string(&row - rows);
        fs::create_directories(folder);
        const std::string in_the_way = folder + "/" + (row.written ? row.written : row.given);
        const std::string old = row.old;
        if (old == "file") write_whole_file(in_the_way, "the old file");
        if (old == "folder") {
          fs::create_directories(in_the_way);
          write_whole_file(in_the_way + "/inside", "kept");
        }
        if (old == "fifo") {
          ASSERT_EQ(::mkfifo(in_the_way.c_str(), 0644), 0);
        }
        if (old == "node") {
          // The null device's numbers; making a node needs root.
          if (::mknod((folder + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            std::printf("[  SKIPPED ] %s: mknod: %s\n", row.what, std::strerror(errno));
            continue;
          }
          fs::create_symlink("null", in_the_way);
        }
        const auto before = folder_tree(folder);
        const std::string title = std::string("Saved ") + std::to_string(way) + "_" + std::to_string(&row - rows);
        DESCRIPT.TITLE = title;
        const std::string open = way == SAVE_AS || way == BATCH ? dir + "/open.vlm" : "";
        FILE_TO_OPEN.STORE_FILE = open;
        NOTE_OPEN_FILE();
        CHANGED();
        const std::string given = folder + "/" + row.given;
        // Each refusal keeps its box and says why.
        std::string refusal;
        if (!row.written)
          gui_test::answer(row.old[0] ? "File save error" : "File name error", [&refusal](gui_test::Window& m) {
            for (const std::string& line : m.texts())
              if (line.find_first_not_of(' ') != std::string::npos) refusal += line + "\n";
            m.press("OK");
          });
        switch (way) {
          case SAVE_AS:
            gui_test::answer_file_dialog("Save file", given);
            w.press_menu({"&File", "Save &as"});
            break;
          case BATCH:
            write_whole_file(batch, "SAVE_AS " + given + "\n");
            gui_test::answer_file_dialog("Execute Batch File", batch);
            w.press_menu({"&File", "&Batch"});
            break;
          case UNNAMED_SAVE:
            gui_test::answer_file_dialog("Save file", given);
            w.press_menu({"&File", "&Save"});
            break;
          case OPEN_QUESTION:
            gui_test::answer("Open new file", [](gui_test::Window& q) { q.press("Yes"); });
            gui_test::answer_file_dialog("Save file", given);
            if (row.written) gui_test::answer_file_dialog("Open File", "");  // the open then cancelled
            w.press_menu({"&File", "&Open"});
            break;
        }
        EXPECT_EQ(gui_test::pending_answers(), 0);
        const auto after = folder_tree(folder);
        if (!row.written) {
          EXPECT_EQ(refusal.rfind("File name error, file not saved", 0), 0u) << refusal;
          EXPECT_NE(refusal.find(row.why), std::string::npos) << refusal;
          EXPECT_NE(refusal.find(row.given), std::string::npos) << refusal;
          EXPECT_EQ(after, before);
          EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), open);
          continue;
        }
        const std::string written = folder + "/" + row.written;
        EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), written);
        EXPECT_NE(read_whole_file(written).find(title), std::string::npos);
        // What was at the name written is its backup; nothing else is new.
        std::vector<std::pair<std::string, std::string>> expected = before;
        for (auto& e : expected)
          if (e.first == row.written) e.first = fs::path(row.written).stem().string() + ".VM1";
        expected.emplace_back(row.written, read_whole_file(written));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
      }
    }
    FILE_TO_OPEN.STORE_FILE = "";
    answer_exit("No");
    w.close();
  });
}

// File > Save of an unnamed network asks for a name; a cancel there is no
// error, and nothing is said.
TEST_F(MainWindow, SaveOfAnUnnamedNetworkCancelledSaysNothing) {
  run(UNNAMED, [](gui_test::Window& w) {
    add_junction(1, 10.0f, 10.0f);
    CHANGED();
    gui_test::answer_file_dialog("Save file", "");
    const std::size_t opened = gui_test::opened_captions().size();
    w.press_menu({"&File", "&Save"});
    EXPECT_EQ(gui_test::opened_captions().size(), opened);
    EXPECT_TRUE(FILE_TO_OPEN.STORE_FILE.blank());
    EXPECT_TRUE(WAS_CHANGED());
    answer_exit("No");
    w.close();
  });
}

// Help with a desktop launcher that finds no viewer (exit 3) only when the
// test lets it go (30 s at most): the program does not wait for it; the
// main window takes the next menu command while the launcher still runs,
// and the message comes once the launcher has ended.
TEST_F(MainWindow, HelpDoesNotWaitForTheLauncherAndTellsItsFailureWhenItEnds) {
  const std::string manual = dir + "/lib/velmor_manual.pdf", bin = dir + "/bin", ended = dir + "/ended";
  const std::string release = dir + "/release";
  write_whole_file(manual, "%PDF-1.4\n");
  std::filesystem::create_directories(bin);
  write_whole_file(bin + "/xdg-open", "#!/bin/sh\nn=0\nwhile [ ! -e '" + release +
                                          "' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n: > '" + ended +
                                          "'\nexit 3\n");
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  const std::string old_path = path ? path : "";
  setenv("PATH", (bin + ":/bin:/usr/bin").c_str(), 1);
  gui_test::use_system_launcher(true);
  run(UNNAMED, [&](gui_test::Window& w) {
    bool about_while_running = false, message_after_end = false;
    std::string said;
    gui_test::answer("About Velmor for Windows", [&](gui_test::Window& a) {
      about_while_running = !FILE_EXISTS(ended);
      a.press("OK");
    });
    w.press_menu({"&Help", "&Help on Velmor"});
    EXPECT_FALSE(FILE_EXISTS(ended)) << "Help waited for the launcher";
    w.press_menu({"&Help", "&About Velmor"});
    EXPECT_TRUE(about_while_running);
    write_whole_file(release, "");  // the launcher ends now
    gui_test::answer("Help on Velmor", [&](gui_test::Window& m) {
      message_after_end = FILE_EXISTS(ended);
      for (const std::string& t : m.texts()) said += t + "\n";
      m.press("OK");
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (gui_test::pending_answers() > 0 && std::chrono::steady_clock::now() < end) {
      gui::yield_program_control();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(message_after_end);
    EXPECT_NE(said.find("no program to show PDF files was found"), std::string::npos) << said;
    EXPECT_NE(said.find(manual), std::string::npos) << said;
    answer_exit("No");
    w.close();
  });
  gui_test::use_system_launcher(false);
  setenv("PATH", old_path.c_str(), 1);
}

TEST_F(MainWindow, ACancelledExportKeepsTheImageNameAndWritesNothing) {
  const std::string image = dir + "/before.jpg";
  run(UNNAMED, [image](gui_test::Window& w) {
    JPEG_FILE.STORE_JPEG = image;
    gui_test::answer_file_dialog("Export screen image", "");
    w.press_menu({"&File", "Export", "Screen image (.jpg)"});
    EXPECT_EQ(JPEG_FILE.STORE_JPEG.trimmed(), image);
    EXPECT_FALSE(FILE_EXISTS(image));
    answer_exit("No");
    w.close();
  });
}
