// The list and log viewers: the file named after the network, the window and
// its guards, and the printout with its page range on the portrait grid.
#include <gtest/gtest.h>

#include <map>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "tests/pdf_text.h"
#include "tests/test_support.h"

namespace {

class Viewers : public GuiTest {
 protected:
  std::string folder;
  void SetUp() override {
    GuiTest::SetUp();
    folder = test_folder();
    FILE_TO_OPEN.STORE_FILE = folder + "/plant.vlm";
  }
  void TearDown() override {
    FILE_TO_OPEN.STORE_FILE = "";
    GuiTest::TearDown();
  }
};

// The printed lines of each sheet: the characters of a row joined in x order,
// keyed by the row's y pixel.
std::vector<std::map<int, std::string>> printed_rows(const std::string& pdf_file) {
  std::vector<std::map<int, std::string>> sheets;
  for (const auto& page : pdf_texts(read_whole_file(pdf_file))) {
    std::map<int, std::map<int, std::string>> cells;
    for (const auto& t : page) cells[t.y][t.x] += t.text;
    std::map<int, std::string> rows;
    for (auto& [y, xs] : cells)
      for (auto& [x, s] : xs) rows[y] += s;
    sheets.push_back(rows);
  }
  return sheets;
}

// A4 portrait at 300 pixels an inch, 2480 x 3508: left margin
// int(2480 x 20 / 200) = 248, top int(3508 / 297 x 10) = 118; the grid scale
// for 194 columns over the whole width is 2480 / 8 / 194 = 1.5979, so row n
// lies at int(118 + 14 n x 1.5979): rows 1, 2 at 140 and 162.
constexpr int ROW1 = 140, ROW2 = 162;

}  // namespace

TEST_F(Viewers, ListViewerShowsTheListFileWithTheGuardsHeld) {
  write_whole_file(folder + "/plant.lis", "First line\nSecond line\n");
  int inomore = -1, inone = -1;
  gui_test::answer("Velmor - List file viewer", [&](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "First line\nSecond line");
    inomore = NO_MORE.INOMORE;
    inone = NOUPDATE.INONE;
    w.press_menu({"E&xit"});
  });
  EXPECT_EQ(REVIEW(), 1);
  EXPECT_EQ(PRINT_FILE.PRINT_FILE_NAME, folder + "/plant.lis");
  // While open: clicks and the timer held off; released afterwards.
  EXPECT_EQ(inomore, 1);
  EXPECT_EQ(inone, 0);
  EXPECT_EQ(NO_MORE.INOMORE, 0);
  EXPECT_EQ(NOUPDATE.INONE, 1);
}

TEST_F(Viewers, LogViewerPrintsUnderItsJobNameAndClosesOnEscape) {
  write_whole_file(folder + "/plant.log", "Analysis log\n");
  const std::string pdf = folder + "/log.pdf";
  gui_test::answer_printer(pdf);
  gui_test::answer("Velmor - Log file viewer", [&](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "Analysis log");
    w.press_menu({"&Print"});
    EXPECT_TRUE(w.is_open());
    w.key("Esc");
  });
  EXPECT_EQ(REVIEW_LOG(), 1);
  EXPECT_EQ(PRINT_FILE.PRINT_FILE_NAME, folder + "/plant.log");
  const std::string bytes = read_whole_file(pdf);
  std::string title = "/Title (\xfe\xff";
  for (char c : std::string("Velmor Log file")) title += std::string(1, '\0') + c;
  EXPECT_NE(bytes.find(title), std::string::npos);
  auto sheets = printed_rows(pdf);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0][ROW1], "Analysis log");
}

TEST_F(Viewers, TheLogViewerAndItsPrintShowAFileNamesLetters) {
  // A name's letters come as UTF-8 among the log's Latin-1 text (a degree
  // sign, one byte).
  const std::string name = "caf\u00e9-stra\u00dfe-\u6c34.vlm";
  write_whole_file(folder + "/plant.log", "Read " + name +
                                              "\nAt 20 \xB0"
                                              "C\n");
  const std::string pdf = folder + "/log.pdf";
  gui_test::answer_printer(pdf);
  gui_test::answer("Velmor - Log file viewer", [&](gui_test::Window& w) {
    EXPECT_EQ(w.shown_field(1), "Read " + name + "\nAt 20 \u00b0C");
    w.press_menu({"&Print"});
    w.key("Esc");
  });
  EXPECT_EQ(REVIEW_LOG(), 1);
  auto sheets = printed_rows(pdf);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0][ROW1], "Read " + name);
  EXPECT_EQ(sheets[0][ROW2], "At 20 \u00b0C");
  // One letter a cell of 7 x 1.5979 pixels; the Chinese letter, a wide
  // one, takes two: the "." two cells after it, the "v" one after that.
  std::map<std::string, std::vector<int>> at;
  const auto pages = pdf_texts(read_whole_file(pdf));
  for (const auto& t : pages[0])
    if (t.y == ROW1) at[t.text].push_back(t.x);
  const double cell = 7 * 2480.0 / 8 / 194;
  ASSERT_EQ(at["\u6c34"].size(), 1u);
  ASSERT_EQ(at["."].size(), 1u);
  ASSERT_EQ(at["v"].size(), 1u);
  EXPECT_NEAR(at["."][0] - at["\u6c34"][0], 2 * cell, 1.0);
  EXPECT_NEAR(at["v"][0] - at["."][0], cell, 1.0);
}

TEST_F(Viewers, UnnamedNetworkShowsTheNamesTheReportAndAnalysisUse) {
  FILE_TO_OPEN.STORE_FILE = "";
  gui_test::answer("Velmor - List file viewer", [](gui_test::Window& w) { w.close(); });
  gui_test::answer("Velmor - Log file viewer", [](gui_test::Window& w) { w.close(); });
  REVIEW();
  EXPECT_EQ(PRINT_FILE.PRINT_FILE_NAME, "Unnamed.lis");
  REVIEW_LOG();
  EXPECT_EQ(PRINT_FILE.PRINT_FILE_NAME, "Unnamed.log");
}

TEST_F(Viewers, MissingFileIsSaidInTheBoxAndPrintsEmpty) {
  gui_test::answer("Velmor - List file viewer", [&](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "File not found: " + folder + "/plant.lis");
    w.close();
  });
  REVIEW();
  gui_test::answer_printer(folder + "/empty.pdf");
  EXPECT_EQ(IPRINTOUT(), 2);
  EXPECT_FALSE(FILE_EXISTS(folder + "/plant.lis"));  // nothing is made
  auto sheets = printed_rows(folder + "/empty.pdf");
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_TRUE(sheets[0].empty());
}

TEST_F(Viewers, APageLongerThanTheSheetGoesOnOverTheNext) {
  // 300 lines, no form feed. Row n lies at int(118 + 14 n x 1.5979) and is
  // 14 x 1.5979 = 22.4 high: row 150 ends at 3495.4, row 151 would end at
  // 3518.4, below the sheet's 3508.
  const std::string list = folder + "/plant.lis";
  std::string text;
  for (int i = 1; i <= 300; ++i) text += "Line " + std::to_string(i) + "\n";
  write_whole_file(list, text);
  PRINT_FILE.PRINT_FILE_NAME = list;
  const std::string pdf = folder + "/long.pdf";
  gui_test::answer_printer(pdf);
  EXPECT_EQ(IPRINTOUT(), 2);
  auto sheets = printed_rows(pdf);
  ASSERT_EQ(sheets.size(), 2u);
  int next = 1;
  for (const auto& sheet : sheets) {
    EXPECT_EQ(sheet.size(), 150u);
    EXPECT_EQ(sheet.begin()->first, ROW1);
    for (const auto& [y, s] : sheet) {
      EXPECT_EQ(s, "Line " + std::to_string(next++));
      EXPECT_LE(y + 22, 3508);
    }
  }
  EXPECT_EQ(next, 301);
}

TEST_F(Viewers, PageRangesPrintTheirPagesOnly) {
  const std::string list = folder + "/plant.lis";
  write_whole_file(list, "Page one\n\fTwo A\nTwo B\n\f\nThree\n\fFour\n");
  PRINT_FILE.PRINT_FILE_NAME = list;
  struct Case {
    int first, last;
    std::vector<std::map<int, std::string>> sheets;
  };
  // The form feed that starts a page prints as a blank in column 0.
  const Case cases[] = {
      {0, 0, {{{ROW1, "Page one"}}, {{ROW1, " Two A"}, {ROW2, "Two B"}}, {{ROW1, " "}, {ROW2, "Three"}},
              {{ROW1, " Four"}}}},
      {2, 3, {{{ROW1, " Two A"}, {ROW2, "Two B"}}, {{ROW1, " "}, {ROW2, "Three"}}}},
      // A last page below the first prints the first page only.
      {4, 2, {{{ROW1, " Four"}}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string pdf = folder + "/range" + std::to_string(++n) + ".pdf";
    gui_test::answer_printer(pdf, c.first, c.last);
    EXPECT_EQ(IPRINTOUT(), 2);
    EXPECT_EQ(printed_rows(pdf), c.sheets) << "pages " << c.first << " to " << c.last;
  }
}

// A file without form-feed lines counts as one page; a range that starts
// after the file's last page selects nothing: no sheet, no PDF file, and the
// user is told why.
TEST_F(Viewers, ARangeThatSelectsNoPagePrintsNothingAndSaysSo) {
  const std::string list = folder + "/plant.lis";
  struct Case {
    const char* text;
    int first, last;
    const char* said;
  };
  const Case cases[] = {
      {"Only page\n", 2, 5, "the file has 1 page, and the range chosen starts at page 2"},
      {"One\n\fTwo\n", 3, 1, "the file has 2 pages, and the range chosen starts at page 3"},
  };
  int n = 0;
  for (const Case& c : cases) {
    write_whole_file(list, c.text);
    PRINT_FILE.PRINT_FILE_NAME = list;
    const std::string pdf = folder + "/none" + std::to_string(++n) + ".pdf";
    std::string said;
    gui_test::answer_printer(pdf, c.first, c.last);
    gui_test::answer("Print", [&](gui_test::Window& w) {
      for (const std::string& t : w.texts()) said += t;
      w.press("OK");
    });
    EXPECT_EQ(IPRINTOUT(), 2);
    EXPECT_FALSE(FILE_EXISTS(pdf)) << c.first << " to " << c.last;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("Nothing was printed"), std::string::npos) << said;
  }
  // The last page itself still prints.
  gui_test::answer_printer(folder + "/last.pdf", 2, 1);
  EXPECT_EQ(IPRINTOUT(), 2);
  EXPECT_EQ(printed_rows(folder + "/last.pdf"), (std::vector<std::map<int, std::string>>{{{ROW1, " Two"}}}));
  // A cancelled dialog prints nothing.
  gui_test::answer_printer_cancel();
  EXPECT_EQ(IPRINTOUT(), 2);
}
