// The pipe library: reading a pipe line, the files of the library folder,
// schedules and pipes of the chosen standard, the tables' capacities, and the
// dialog "Pipe Section Information Library" opened by "&Library" of the branch
// dialog (a click in Branch > Details mode). Library dialog: list 1 the
// standards, 2 the schedules, 3 the nominal sizes; fields 1 outside diameter,
// 2 bore, 3 wall, 4 roughness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "branch_dialog_test_support.h"
#include "platform/files.h"

namespace {

constexpr const char* LIBRARY = "Pipe Section Information Library";

// Junctions 1..3 along y = 10; branches 1-2 and 2-3 of 100 mm pipe.
class PipeLibrary : public BranchDialogTest {
 protected:
  void SetUp() override {
    BranchDialogTest::SetUp();
    for (int j = 1; j <= 3; ++j) add_junction(j, 10.0f + 25.0f * (j - 1), 10.0f);
    for (int b = 1; b <= 2; ++b) add_branch(b, b + 1, {KIND_PIPE}, 100.0f);
  }
  // The library folder holding these files (name, contents).
  void folder(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string dir = test_folder();
    for (const auto& [name, text] : files) write_whole_file(dir + "/" + name, text);
    use_folder(dir);
  }
  static void use_folder(const std::string& dir) {
    NETWORKT.LIB_LOC = dir;
    NETWORKI.ILEN_LIB = static_cast<int>(dir.size());
  }
  // The library opened from the branch dialog on branch 1; OK or Cancel there
  // is the library answer's; the branch dialog is then closed with BRANCH_BUTTON.
  static void open_library(std::function<void(gui_test::Window&)> answer, const char* branch_button = "&Cancel") {
    gui_test::answer("Branch details", [branch_button](gui_test::Window& w) {
      w.press("&Library");
      w.press(branch_button);
    });
    gui_test::answer(LIBRARY, std::move(answer));
    click_details(22.5f, 10.5f);
  }
  static int row_of(const gui_test::Window& w, int list, const std::string& text) {
    const std::vector<std::string> rows = w.list_rows(list);
    auto it = std::find(rows.begin(), rows.end(), text);
    EXPECT_NE(it, rows.end()) << text;
    return static_cast<int>(it - rows.begin()) + 1;
  }
  static double number(const gui_test::Window& w, int field) { return std::strtod(w.field(field).c_str(), nullptr); }
  static bool any_unit_open() {
    for (int u = 1; u <= MAX_UNIT; ++u)
      if (FILE_IS_OPEN(u)) return true;
    return false;
  }
};

}  // namespace

TEST(PipeLine, FieldsAsTheFileWritesThem) {
  struct Case {
    const char* line;
    bool ok;
    const char* nom = "";
    const char* sched = "";
    float od = 0, wall = 0, rough = 0;
    const char* short_name = "";
  } cases[] = {
      {"'1/2 in' SCH40 21.3 2.77 0.045 DN15", true, "1/2 in", "SCH40", 21.3f, 2.77f, 0.045f, "DN15"},
      {"\"3/4 in\", 'SCH 40', 26.7 , 2.87,0.045, DN20", true, "3/4 in", "SCH 40", 26.7f, 2.87f, 0.045f, "DN20"},
      {"\t'1 in'\tSTD\t33.4\t3.38\t0.045\tDN25 seventh field ignored", true, "1 in", "STD", 33.4f, 3.38f, 0.045f,
       "DN25"},
      {"'1/2 in' SCH40 15.76 -2.77 0.045 DN15", true, "1/2 in", "SCH40", 15.76f, -2.77f, 0.045f, "DN15"},
      {"'2 in' SCH40 6.03D1 3.91E0 4.5d-2 DN50", true, "2 in", "SCH40", 60.3f, 3.91f, 0.045f, "DN50"},
      {"'it''s' 'a \"b\", c/d' 1 2 3 ''''", true, "it's", "a \"b\", c/d", 1.0f, 2.0f, 3.0f, "'"},
      {"'123456789012345678901234567' SCH40 1 1 1 12345678901234", true, "123456789012345678901234", "SCH40", 1.0f,
       1.0f, 1.0f, "1234567890"},
      {"'1 in' SCH40 33.4 3.38 0.045", false},      // five fields
      {"'1 in' SCH40 abc 3.38 0.045 DN25", false},  // not a number
      {"'1 in' SCH40 33.4x 3.38 0.045 DN25", false},
      {"'1 in' SCH40 '33.4' 3.38 0.045 DN25", false},  // a quoted number is a text
      {"'1 in SCH40 33.4 3.38 0.045 DN25", false},     // the quote never closes
      {"1/2 SCH40 21.3 2.77 0.045 DN15", false},       // an unquoted slash ends the fields
      {"'1 in',,SCH40 33.4 3.38 0.045 DN25", false},   // an empty field
      {"'1 in' SCH40 1e99 3.38 0.045 DN25", false},    // beyond single precision
      {"", false},
  };
  for (const Case& c : cases) {
    PIPE_LINE p;
    ASSERT_EQ(READ_PIPE_LINE(c.line, p), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(p.NOM_SIZE.trim(), c.nom) << c.line;
    EXPECT_EQ(p.SCHED.trim(), c.sched) << c.line;
    EXPECT_FLOAT_EQ(p.OD, c.od) << c.line;
    EXPECT_FLOAT_EQ(p.WALL, c.wall) << c.line;
    EXPECT_FLOAT_EQ(p.ROUGH, c.rough) << c.line;
    EXPECT_EQ(p.SHORT_NAME.trim(), c.short_name) << c.line;
  }
}

TEST(PipeLine, TheLineParserKeepsItsLine) {
  int st = 0;
  PUTSTR(1, "BATCH LINE", st);
  CMD2.IPOS = 7;
  PIPE_LINE p;
  ASSERT_TRUE(READ_PIPE_LINE("'1/2 in' SCH40 21.3 2.77 0.045 DN15", p));
  EXPECT_EQ(CMD1.COMAND.trim(), "BATCH LINE");
  EXPECT_EQ(CMD2.IPOS, 7);
  EXPECT_EQ(CMD2.ILEN, 10);
}

TEST_F(PipeLibrary, FilesInNameOrderSchedulesSortedAndThePipesOfOneSchedule) {
  folder({{"b.PLB", "Second standard\n'1 in' SCH10 33.4 2.77 0.045 DN25\n"},
          {"x.plb",
           "First standard, a title longer than the forty-four characters shown\n"
           "'1/2 in' SCH80 21.3 3.73 0.045 DN15\n"
           "'1/2 in' SCH40 21.3 2.77 0.045 DN15\n"
           "'1 in' SCH40 33.4 3.38\n"            // short: skipped
           "'1 in' SCH40 abc 3.38 0.045 DN25\n"  // malformed: skipped
           "'3/4 in' STD 26.7 2.87 0.045 DN20\n"
           "'3/8 in' SCH40 12.52 -2.31 0.045 DN10\n"  // given by its bore
           "'1 in' SCH40 33.4 3.38 0.045 DN25\n"},
          {"notes.txt", "Not a library\n'1 in' SCH40 33.4 3.38 0.045 DN25\n"}});
  open_library([this](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1),
              (std::vector<std::string>{"Second standard", "First standard, a title longer than the fort"}));
    // The first file by name is read at once.
    EXPECT_EQ(w.list_rows(2), (std::vector<std::string>{"SCH10"}));
    w.choose(1, 2);
    EXPECT_EQ(w.list_rows(2), (std::vector<std::string>{"SCH40", "SCH80", "STD"}));
    EXPECT_EQ(w.list_rows(3), (std::vector<std::string>{"1/2 in", "3/8 in", "1 in"}));
    // Pipe 1 is chosen with its details; bore = outside diameter - 2 x wall.
    const struct {
      int row;
      double od, bore, wall;
    } pipes[] = {{1, 21.3, 15.76, 2.77}, {2, 17.14, 12.52, 2.31}, {3, 33.4, 26.64, 3.38}};
    for (const auto& p : pipes) {
      if (p.row != 1) w.choose(3, p.row);
      EXPECT_DOUBLE_EQ(number(w, 1), p.od) << p.row;
      EXPECT_DOUBLE_EQ(number(w, 2), p.bore) << p.row;
      EXPECT_DOUBLE_EQ(number(w, 3), p.wall) << p.row;
      EXPECT_DOUBLE_EQ(number(w, 4), 0.045) << p.row;
    }
    EXPECT_EQ(w.field(2), "26.64");
    EXPECT_FALSE(any_unit_open());
    w.press("&Cancel");
  });
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 100.0f);
}

TEST_F(PipeLibrary, AnotherStandardKeepsTheScheduleItAlsoHas) {
  folder({{"a.PLB", "A\n'1 in' SCH40 33.4 3.38 0.045 DN25\n'1 in' SCH80 33.4 4.55 0.045 DN25\n"},
          {"b.PLB", "B\n'2 in' SCH10 60.3 2.77 0.045 DN50\n'2 in' SCH40 60.3 3.91 0.045 DN50\n"}});
  open_library([](gui_test::Window& w) {
    EXPECT_EQ(DATA.ISCHED_SEL, 1);  // SCH40 of A
    w.choose(1, 2);
    EXPECT_EQ(w.list_rows(2), (std::vector<std::string>{"SCH10", "SCH40"}));
    EXPECT_EQ(DATA.ISCHED_SEL, 2);  // still SCH40
    EXPECT_EQ(w.field(3), "3.91");
    w.choose(1, 1);
    w.choose(2, 2);  // SCH80, which B lacks
    EXPECT_EQ(w.field(3), "4.55");
    w.choose(1, 2);
    EXPECT_EQ(DATA.ISCHED_SEL, 1);  // B's first
    EXPECT_EQ(w.field(3), "2.77");
    w.press("&Cancel");
  });
}

TEST_F(PipeLibrary, OkPutsBoreAndAbsoluteRoughnessIntoTheBranchDialog) {
  folder({{"a.PLB", "A\n'2 in' SCH40 60.3 3.91 0.045 DN50\n"}});
  BRANCHES.BRANCH_ROUGH(1) = -0.0005f;  // relative in the branch dialog
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    EXPECT_TRUE(w.is_checked("Relative"));
    w.press("&Library");
    EXPECT_EQ(w.field(3), "52.48");
    EXPECT_EQ(w.field(4), "0.045");
    EXPECT_FALSE(w.is_checked("Relative"));
    EXPECT_EQ(w.field(5), "mm");
    w.press("&Ok");
  });
  gui_test::answer(LIBRARY, [](gui_test::Window& w) {
    EXPECT_TRUE(w.button_enabled("&OK"));
    w.press("&OK");
  });
  click_details(22.5f, 10.5f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), 52.48f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), 0.045f);
}

TEST_F(PipeLibrary, CancelHandsBackNothing) {
  folder({{"a.PLB", "A\n'2 in' SCH40 60.3 3.91 0.045 DN50\n"}});
  gui_test::answer("Branch details", [](gui_test::Window& w) {
    w.press("&Library");
    EXPECT_EQ(w.field(3), "100");
    w.press("&Cancel");
  });
  gui_test::answer(LIBRARY, [](gui_test::Window& w) { w.press("&Cancel"); });
  click_details(22.5f, 10.5f);
}

TEST_F(PipeLibrary, NoPipeToChooseLeavesOkGreyed) {
  // No folder set, an empty folder, a file without pipe lines: nothing to hand over.
  for (int k = 0; k < 3; ++k) {
    RESET_TABLE(IFIRST_TIME);
    if (k == 1) folder({});
    if (k == 2) folder({{"a.PLB", "Title only\n"}});
    open_library([k](gui_test::Window& w) {
      EXPECT_EQ(w.list_rows(1).size(), k == 2 ? 1u : 0u) << k;
      EXPECT_TRUE(w.list_rows(3).empty()) << k;
      EXPECT_FALSE(w.button_enabled("&OK")) << k;
      w.press("&Cancel");
    });
  }
}

TEST_F(PipeLibrary, ReadOnceInARunButEveryChoiceRereadsTheFile) {
  folder({{"a.PLB", "A\n'1 in' SCH40 33.4 3.38 0.045 DN25\n'1 in' SCH80 33.4 4.55 0.045 DN25\n"}});
  const std::string dir = NETWORKT.LIB_LOC.trim();
  open_library([](gui_test::Window& w) {
    w.choose(2, 2);
    w.press("&Cancel");
  });
  write_whole_file(dir + "/b.PLB", "B\n'2 in' SCH40 60.3 3.91 0.045 DN50\n");
  write_whole_file(dir + "/a.PLB", "A\n'1 in' SCH40 33.4 3.5 0.045 DN25\n'1 in' SCH80 33.4 4.55 0.045 DN25\n");
  open_library([](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1), (std::vector<std::string>{"A"}));  // b.PLB is not seen in this run
    EXPECT_EQ(w.field(3), "4.55");                               // the choice as left
    w.choose(2, 1);
    EXPECT_EQ(w.field(3), "3.5");  // read again
    w.press("&Cancel");
  });
  RESET_TABLE(IFIRST_TIME);
  open_library([](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1), (std::vector<std::string>{"A", "B"}));
    w.press("&Cancel");
  });
}

TEST_F(PipeLibrary, TablesStopAtTheirCapacityAndSaySoOnce) {
  std::string many_pipes = "Many pipes\n";
  for (int i = 1; i <= 1001; ++i) many_pipes += "'P" + std::to_string(i) + "' SCH40 100 5 0.045 P\n";
  std::string many_scheds = "Many schedules\n";
  for (int i = 1; i <= 51; ++i) many_scheds += "'1 in' S" + std::to_string(100 + i) + " 33.4 3 0.045 DN25\n";
  folder({{"a.PLB", many_pipes}, {"b.PLB", many_scheds}});
  // One message for each table cut: the pipes of a.PLB at the first
  // opening, the schedules of b.PLB when it is chosen.
  gui_test::answer("Warning", [](gui_test::Window& w) {
    EXPECT_EQ(w.texts(), (std::vector<std::string>{"Only the first 1000 pipes of SCH40", "are listed from a.PLB"}));
    w.press("&Ok");
  });
  gui_test::answer("Warning", [](gui_test::Window& w) {
    EXPECT_EQ(w.texts(), (std::vector<std::string>{"Only the first 50 schedules", "are listed from b.PLB"}));
    w.press("&Ok");
  });
  open_library([](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(3).size(), 1000u);
    EXPECT_EQ(w.list_rows(3).back(), "P1000");
    w.choose(1, 2);
    EXPECT_EQ(w.list_rows(2).size(), 50u);
    EXPECT_EQ(w.list_rows(2).back(), "S150");
    w.press("&Cancel");
  });
  // 101 files: the first 100 by name are listed.
  RESET_TABLE(IFIRST_TIME);
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 1; i <= 101; ++i) {
    const std::string n = std::to_string(1000 + i);
    files.push_back({n + ".PLB", "Standard " + n + "\n'1 in' SCH40 33.4 3.38 0.045 DN25\n"});
  }
  folder(files);
  gui_test::answer("Warning", [](gui_test::Window& w) {
    EXPECT_EQ(w.texts(), (std::vector<std::string>{"Only the first 100 pipe library files",
                                                   "are listed; the first left out is 1101.PLB"}));
    w.press("&Ok");
  });
  open_library([](gui_test::Window& w) {
    EXPECT_EQ(w.list_rows(1).size(), 100u);
    EXPECT_EQ(w.list_rows(1).back(), "Standard 1100");
    w.press("&Cancel");
  });
}

TEST_F(PipeLibrary, TheProjectFilesParseWholeAndGiveTheTablesValues) {
  // Every line of the checked-in files reads as a pipe.
  std::vector<std::string> files = FOLDER_FILES(VELMOR_LIBRARY, ".PLB");
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& f : files) {
    std::ifstream in(f);
    std::string line;
    std::getline(in, line);  // the title
    int n = 0;
    while (std::getline(in, line)) {
      PIPE_LINE p;
      EXPECT_TRUE(READ_PIPE_LINE(line, p)) << f << ": " << line;
      ++n;
    }
    EXPECT_GT(n, 20) << f;
  }
  use_folder(checkout_library_in(test_folder()));
  // Bore = outside diameter - 2 x wall: 60.3 - 7.82, 114.3 - 17.12, 33.7 - 6.4.
  const struct {
    const char* standard;
    const char* sched;
    const char* size;
    const char* od;
    const char* wall;
    const char* bore;
  } pipes[] = {
      {"ASME B36.10M welded and seamless steel pipe", "SCH40", "2 in", "60.3", "3.91", "52.48"},
      {"ASME B36.10M welded and seamless steel pipe", "SCH80", "4 in", "114.3", "8.56", "97.18"},
      {"EN 10255 steel tubes, medium and heavy", "Medium", "1 in", "33.7", "3.2", "27.3"},
  };
  open_library([&pipes](gui_test::Window& w) {
    for (const auto& p : pipes) {
      w.choose(1, row_of(w, 1, p.standard));
      w.choose(2, row_of(w, 2, p.sched));
      w.choose(3, row_of(w, 3, p.size));
      EXPECT_EQ(w.field(1), p.od) << p.size;
      EXPECT_EQ(w.field(2), p.bore) << p.size;
      EXPECT_EQ(w.field(3), p.wall) << p.size;
      EXPECT_EQ(w.field(4), "0.045") << p.size;
    }
    w.press("&Cancel");
  });
}
