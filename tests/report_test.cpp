// The printed results report and its list file: the page header, the
// description, the column headers with their unit words, the rows of
// elements, fittings and tees with their numbers and layout, the page break,
// the density fault, and the cancelled or refused print.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <sstream>

#include "editor/editor.h"
#include "model/file_common.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "solver/solver.h"
#include "tests/pdf_text.h"
#include "tests/rendered_page.h"
#include "tests/test_support.h"

namespace {

// Branch 1 "Main line" from junction 1 to 2, 100 mm, roughness 0.05 mm:
// a general element N1 (K 2, static head 3 m) and a pipe P2 of 12.5 m with two
// 90-degree and one 45-degree bends of R/D 1.5; water of 1000 kg/m3 and
// 1 cSt in its elements; 10 kg/s through it and 2.5 bar at junction 1.
class Report : public GuiTest {
 protected:
  std::string folder, pdf;
  void SetUp() override {
    GuiTest::SetUp();
    folder = test_folder();
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_branch(1, 2, {KIND_GENERAL, KIND_PIPE});
    BRANCHES_TEXT.BRANCH_NAMES(1) = "Main line";
    BRANCHES.BRANCH_ROUGH(1) = 0.05f;
    ELEMENTS.EL_DATA(6, 1) = 2.0f;
    ELEMENTS.EL_DATA(1, 1) = 3.0f;
    ELEMENTS.EL_DATA(2, 2) = 12.5f;
    ELEMENTS.EL_DATA(5, 2) = 1.5f;
    ELEMENTS.IEL_DATA(6, 2) = 2;
    ELEMENTS.IEL_DATA(7, 2) = 1;
    ELEMENTS_TEXT.ELEMENT_NAME(1) = "N1";
    ELEMENTS_TEXT.ELEMENT_NAME(2) = "P2";
    fluid(1, 2);
    page_texts();
    results(10.0f);
    pdf = folder + "/report.pdf";
  }
  void TearDown() override {
    FILE_TO_OPEN.STORE_FILE = "";
    PFDAT.ICAL = 0;
    GuiTest::TearDown();
  }
  // Title, description, time stamp and file name of the page header.
  void page_texts() {
    DESCRIPT.TITLE = "Pump station";
    DESCRIPT.TEXT_DESCR(1) = "Cooling water\tloop";
    DESCRIPT.TEXT_DESCR(3) = "Second line";
    DATES.ETAD = " 5-Jan-2008";
    DATES.EMIT = "14:03:59";
    FILE_TO_OPEN.STORE_FILE = folder + "/plant.vlm";
    FILE_OPENED.STORE_FILE_SHORT = "PLANT.VLM";
  }
  // A new network with junctions 1 and 2 and the header texts.
  void new_network() {
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    page_texts();
  }
  static void fluid(int from, int to) {
    for (int s = from; s <= to; ++s) {
      ELEMENTS.ELEM_DENS(s) = 1000.0f;
      ELEMENTS.ELEM_VISC(s) = 1.0f;
    }
  }
  static void results(float massflow) {
    PFDAT.ICAL = 1;
    RESULTS_TAKEN();
    PFDAT.NNODE = 2;
    PFDA4.NODMAP(1) = 1;
    PFDA4.NODMAP(2) = 2;
    PFDA7.PNODE(1) = 2.5f;
    PFDA7.PNODE(2) = 2.0f;
    PFDA4.NBRANCH_REQUIRED = 1;
    PFDA4.IREQUIRED_BRANCH(1) = 1;
    PFDA7.Q0(1) = massflow;
  }
  std::vector<std::string> print() {
    gui_test::answer_printer(pdf);
    EXPECT_EQ(PRINT_DATA2(), 2);
    std::vector<std::string> lines;
    std::istringstream in(read_whole_file(folder + "/plant.lis"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// A line built column by column (1-based), as the layout gives them.
struct Cols {
  std::string s;
  Cols& at(std::size_t col, std::string_view text) {
    if (s.size() < col - 1 + text.size()) s.resize(col - 1 + text.size(), ' ');
    s.replace(col - 1, text.size(), text);
    return *this;
  }
};

const std::string HEADER1 =
    "------- Branch -------  Item           Density  k.Visc  Flow   Diam.  Rough Length,angle R/D,State "
    "Stat Hd Vel. Reynolds Fluid     K    Fric loss  In Press Fitting";
const std::string HEADER2 =
    "  No.   Description                     kg/m^3    cSt   m^3/h    mm     mm   bore,depth    Dirt    "
    "metre   m/s     No.   state   Factor    bar       bar    Tag";

}  // namespace

// Worked out from the formulas (float arithmetic, checked in a short script):
// area = 100^2 x 7.853981852531433e-07 = 0.007853982 m2; q = 10 / 1000 x 3600
// = 36.00 m3/h; V = 0.01 / area = 1.2732395 m/s; Re = 100 x V x 1000 / 1 =
// 127323; the general element's loss is K V^2 / 2g of head, dP = 2 x 1000 x V^2 / 2 /
// 1e5 = 0.0162 bar, K back from it 2.000; its static change 3 m x 1000 x
// 9.80665 / 1e5 = 0.2942 bar, so the pipe's inlet is 2.5 - 0.2942 - 0.0162
// = 2.1896 bar.
// A list file that cannot be written (a folder stands where it would go) is
// said in a message naming it, and the printed report still comes out.
TEST_F(Report, ListFileThatCannotBeWrittenIsSaid) {
  std::filesystem::create_directory(folder + "/plant.lis");
  gui_test::answer("File write error", [](gui_test::Window& w) { w.press("OK"); });
  gui_test::answer_printer(pdf);
  EXPECT_EQ(PRINT_DATA2(), 2);
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/plant.lis"));
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(NOUPDATE.INONE, 1);
}

TEST_F(Report, ListFileHoldsThePrintedTableLineByLine) {
  auto lines = print();
  const std::string general = Cols()
                                 .at(1, "    1 Main line")
                                 .at(24, "General          1000.0    1.00   36.00  100.0")
                                 .at(98, "  3.000  1.27    127323  Turb    2.000    0.0162    2.5000 N1")
                                 .s;
  const std::string pipe_start =
      Cols().at(24, "Pipe+Bends  2  1 1000.0    1.00   36.00  100.0 0.0500  12.500 m     1.5000  0.000  1.27    "
                    "127323  Turb").s;
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Velmor - Version 2.01 - Pipe Flow Analysis Date:  5-Jan-2008  Time: 14:03:59 File name: "
                      "PLANT.VLM");
  EXPECT_EQ(lines[1], Cols().at(1, "Title: Pump station").at(164, "Page:  1").s);
  // Blank description lines are skipped, a tab prints as a blank, and the
  // file has them unindented.
  EXPECT_EQ(lines[2], "Cooling water loop");
  EXPECT_EQ(lines[3], "Second line");
  EXPECT_EQ(lines[4], HEADER1);
  EXPECT_EQ(lines[5], HEADER2);
  EXPECT_EQ(lines[6], general);
  ASSERT_EQ(lines[7].size(), 158u);
  EXPECT_EQ(lines[7].substr(0, 126), pipe_start);
  EXPECT_EQ(lines[7].substr(145), "    2.1896 P2");
  EXPECT_EQ(NOUPDATE.INONE, 1);
  EXPECT_TRUE(ALLOW_CALLBACK.OK_CALL);
}

// The banner names the file by its letters on the paper, and by the name's
// own bytes (UTF-8) in the list file beside the network.
TEST_F(Report, TheBannerNamesTheFileByItsLetters) {
  FILE_TO_OPEN.STORE_FILE = folder + "/caf\u00e9-stra\u00dfe-\u6c34.vlm";
  SET_BANNER_FROM_FILE();
  gui_test::answer_printer(pdf);
  EXPECT_EQ(PRINT_DATA2(), 2);
  const std::string banner =
      "Velmor - Version 2.01 - Pipe Flow Analysis Date:  5-Jan-2008  Time: 14:03:59 File name: "
      "CAF\u00c9-STRASSE-\u6c34.VLM";
  std::istringstream in(read_whole_file(folder + "/caf\u00e9-stra\u00dfe-\u6c34.lis"));
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, banner);
  auto pages = pdf_texts(read_whole_file(pdf));
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_FALSE(pages[0].empty());
  EXPECT_EQ(pages[0][0].text, banner);
}

// A4 portrait at 300 pixels an inch, 2480 x 3508: banner scale 3508 / 8 / 138
// = 3.1775, table scale 3508 / 8 / 184 = 2.3832. The banner at row 1 of the
// offset int(0.071 x 2480) = 176: x = int(176 + 14 x 3.1775) = 220, y = 3508
// - int(10 + 8 x 3.1775) = 3473. Table rows from the end of the banner's
// row, 220 + int(14 x (3.1775 - 2.3832)) = 231: row n at int(231 + 14 n x
// 2.3832); column 1 at y = 3508 - int(10 + 8 x 2.3832) = 3479, column 8 at
// 3508 - int(10 + 64 x 2.3832) = 3346.
TEST_F(Report, PaperHasTheSameLinesTurnedWithTheDescriptionIndented) {
  auto lines = print();
  auto pages = pdf_texts(read_whole_file(pdf));
  ASSERT_EQ(pages.size(), 1u);
  const auto& t = pages[0];
  ASSERT_EQ(t.size(), 8u);
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].text, lines[i]);
    EXPECT_TRUE(t[i].turned);
  }
  EXPECT_EQ(t[0].x, 220);
  EXPECT_EQ(t[0].y, 3473);
  const int rows[] = {1, 2, 3, 4, 5, 7, 8};  // an empty row after the second header
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t[i + 1].x, static_cast<int>(231 + 14 * rows[i] * (3508.0f / 8 / 184)));
  EXPECT_EQ(t[1].y, 3479);
  EXPECT_EQ(t[2].y, 3346);
  EXPECT_EQ(t[4].y, 3479);
}

// The banner and the title line below it, rendered at the printer's 300
// pixels per inch (the page without margins, so that a device pixel is a
// rendered one): between the banner's ink, descenders included, and the
// title's capitals lie at least 3 blank columns (0.25 mm). The columns
// looked at run from the banner's top to the first description line's;
// the rows leave out the frame's edges along the page's short sides.
TEST_F(Report, TheBannerAndTheTitleLineDoNotTouch) {
  print();
  const auto pages = pdf_texts(read_whole_file(pdf));
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_GE(pages[0].size(), 3u);
  const RenderedPage g = render_page(pdf, 1, 300);
  ASSERT_GT(g.width, 0) << "pdftoppm (poppler-utils) rendered no page";
  std::vector<bool> inked;
  for (int x = pages[0][0].x; x < pages[0][2].x; ++x) {
    bool any = false;
    for (int y = 10; y < g.height - 10 && !any; ++y) any = g.ink(x, y);
    inked.push_back(any);
  }
  // The runs of inked columns: the banner's, then the title's.
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
    if (!inked[i]) continue;
    if (runs.empty() || runs.back().second != i - 1)
      runs.emplace_back(i, i);
    else
      runs.back().second = i;
  }
  ASSERT_EQ(runs.size(), 2u) << "the banner and the title line touch";
  EXPECT_GE(runs[1].first - runs[0].second - 1, 3);
}

TEST_F(Report, UnitWordsAndValuesFollowTheSwitches) {
  // kPa with absolute pressures: surface 1.013 bar of the system's
  // reference, 101.3 kPa; inlet 100 x 2.5 + 101.3 = 351.3 kPa; the general
  // element's loss 1.6211 kPa. Flow in l/min: 0.01 x 60000 = 600.00.
  DRAWING_TOOLS.IPASCAL = 1;
  DRAWING_TOOLS.IBAR = 0;
  DRAWING_TOOLS.IJUNC_PRES_ABS = 1;
  DRAWING_TOOLS.IM3_PER_HR = 0;
  DRAWING_TOOLS.ILITRE_PER_MIN = 1;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RSPINP(1) = 1.013f;
  RESULTS_TAKEN();  // the results of this network
  auto lines = print();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], Cols().at(1, HEADER2).at(56, "lit/min").at(140, "kPa").at(148, "kPa abs").s);
  EXPECT_EQ(lines[6].substr(54, 8), "  600.00");
  EXPECT_EQ(lines[6].substr(135, 20), "    1.6211  351.3000");
  // Gauge bar and m3/s: the header's words only.
  DRAWING_TOOLS.IPASCAL = 0;
  DRAWING_TOOLS.IJUNC_PRES_ABS = 1;
  DRAWING_TOOLS.ILITRE_PER_MIN = 0;
  DRAWING_TOOLS.IM3_PER_SEC = 1;
  lines = print();
  EXPECT_EQ(lines[5], Cols().at(1, HEADER2).at(57, "m^3/s").at(148, "bar abs").s);
  EXPECT_EQ(lines[6].substr(54, 8), "    0.01");
  EXPECT_EQ(lines[6].substr(145, 10), "    3.5130");
}

TEST_F(Report, StandingFlowGivesAnOverflowingLossFactorAndLaminarState) {
  results(0.0f);
  auto lines = print();
  ASSERT_GE(lines.size(), 7u);
  // K = 1.0e9 when the velocity is zero: nine asterisks in F9.3.
  EXPECT_EQ(lines[6].substr(110, 25), "         0  Lam *********");
}

TEST_F(Report, ValveAndPipeNamesCarryTheirOptions) {
  new_network();
  add_branch(1, 2, {8, 8, 9, 8, KIND_CHECK_VALVE, KIND_CHECK_VALVE, KIND_CHECK_VALVE});
  fluid(1, 7);
  // Option words: guided 8, plug 16, check 512, tilting 32, dual 64, swing 128.
  const int words[] = {8 + 512, 16 + 512, 16, 512, 32 + 64, 64, 128};
  for (int s = 1; s <= 7; ++s) ELEMENTS.IEL_DATA(1, s) = words[s - 1];
  results(10.0f);
  auto lines = print();
  const char* names[] = {"Globe Guide  Chk", "Globe Plug Chk", "Angle Plug", "Globe Chk", "Check Tilting",
                         "Check Duo", "Check Swing"};
  ASSERT_EQ(lines.size(), 6u + 7u);
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(lines[6 + k].substr(23, 16), (names[k] + std::string(16, ' ')).substr(0, 16)) << k;
}

TEST_F(Report, FittingsAndTeesUnderReverseFlow) {
  // A 150 mm branch 2 ends at junction 1, where branch 1 starts with a
  // gradual reducer of code 72 (14.4 degrees): length NINT(10 x 25 /
  // tan(7.2)) / 10 = 197.9 mm, 0.198 m; under reverse flow it is named
  // Enlargement. Branch 1's first element is the pipe, so the row keeps the
  // roughness and length columns with " m  ".
  new_network();
  add_junction(3, -10.0f, 0.0f);
  add_branch(1, 2, {KIND_PIPE, 12});
  add_branch(3, 1, {KIND_PIPE}, 150.0f);
  fluid(1, 3);
  BRANCHES.BRANCH_ROUGH(1) = 0.05f;
  BRANCHES.IENLARGE(1) = 72;
  BRANCHES.ISTART_END_COUNT(1, 1) = 1;
  BRANCHES.START_END_DIA(1, 1) = 150.0f;
  results(-10.0f);
  auto lines = print();
  ASSERT_EQ(lines.size(), 6u + 3u);
  EXPECT_EQ(lines[6].substr(0, 39), Cols().at(1, "    1").at(24, "Enlargement").s + std::string(5, ' '));
  EXPECT_EQ(lines[6].substr(69, 28), " 0.0500   0.198 m           ");
  EXPECT_EQ(lines[6].size(), 155u);  // no tag
  EXPECT_EQ(lines[7].substr(23, 16), "Pipe            ");
  EXPECT_EQ(lines[8].substr(23, 16), "Nozzle          ");
}

TEST_F(Report, AnAbruptCodeAbove900HasNoLength) {
  // Code 950 is abrupt (179.8 degrees) as 900 is: 25 tan(0.1 deg) = 0.04 mm,
  // not a negative length from 190 degrees.
  new_network();
  add_junction(3, -10.0f, 0.0f);
  add_branch(1, 2, {KIND_PIPE, 12});
  add_branch(3, 1, {KIND_PIPE}, 150.0f);
  fluid(1, 3);
  BRANCHES.BRANCH_DIA(1) = 100.0f;
  BRANCHES.BRANCH_ROUGH(1) = 0.05f;
  BRANCHES.IENLARGE(1) = 950;
  BRANCHES.ISTART_END_COUNT(1, 1) = 1;
  BRANCHES.START_END_DIA(1, 1) = 150.0f;
  results(10.0f);
  auto lines = print();
  ASSERT_EQ(lines.size(), 6u + 3u);
  EXPECT_EQ(lines[6].substr(23, 16), "Reducer         ");
  EXPECT_EQ(lines[6].substr(69, 28), " 0.0500   0.000 m           ");
}

TEST_F(Report, RowThatDoesNotFitStartsAPageWithoutTheDescription) {
  // A row fits when it ends inside the frame on pixel 2479:
  // int(231 + 14 n x 2.3832) + 14 x 2.3832 < 2479, up to row 66 (2433 +
  // 33.4; row 67 would start at 2466 and end past the frame). Page 1: title
  // 1, description 2-3, headers 4-5, element rows 7..66 (60 rows); the 61st
  // element row goes to page 2.
  new_network();
  int b = add_branch(1, 2, {12});
  BRANCHES.NELEM(b) = 70;
  BRANCHES.IELEM_POS(b + 1) = 71;
  for (int s = 2; s <= 70; ++s) {
    ELEMENTS.ITYPE_EL(s) = 12;
    std::string tag(1, 'E');
    tag += std::to_string(s);
    ELEMENTS_TEXT.ELEMENT_NAME(s) = tag;
  }
  fluid(1, 70);
  results(10.0f);
  auto lines = print();
  const std::size_t first_rows = 6 + 60;
  ASSERT_EQ(lines.size(), first_rows + 5 + 10);
  EXPECT_EQ(lines[first_rows - 1].substr(156), "E60");
  EXPECT_EQ(lines[first_rows], "\f");
  EXPECT_EQ(lines[first_rows + 1].substr(0, 42), "Velmor - Version 2.01 - Pipe Flow Analysis");
  EXPECT_EQ(lines[first_rows + 2], Cols().at(1, "Title: Pump station").at(164, "Page:  2").s);
  EXPECT_EQ(lines[first_rows + 3], HEADER1);
  EXPECT_EQ(lines[first_rows + 4], HEADER2);
  EXPECT_EQ(lines[first_rows + 5].substr(156), "E61");
  auto pages = pdf_texts(read_whole_file(pdf));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].size(), 4u + 10u);
  // Page 2's first element row at row 5: int(231 + 70 x 2.3832) = 397.
  EXPECT_EQ(pages[1][4].x, 397);
}

// 58 branches of three elements fill several pages. Printed to PDF with the
// printer's own margins and with 20 mm typed in the dialog, and rendered at
// the printer's 150 pixels per inch, every page keeps its ink inside the
// margins, its frame's far side on the printable area's last column, and
// every row whole in front of it: the column next to the frame is blank.
TEST_F(Report, EveryPageLiesInsideTheMarginsWithEveryRowWhole) {
  new_network();
  constexpr int BRANCH_COUNT = 58, DPI = 150;
  for (int b = 1; b <= BRANCH_COUNT; ++b) {
    add_branch(1, 2, {KIND_PIPE, KIND_GENERAL, KIND_PIPE});
    BRANCHES.BRANCH_ROUGH(b) = 0.05f;
  }
  fluid(1, 3 * BRANCH_COUNT);
  results(10.0f);
  PFDA4.NBRANCH_REQUIRED = BRANCH_COUNT;
  for (int b = 1; b <= BRANCH_COUNT; ++b) {
    PFDA4.IREQUIRED_BRANCH(b) = b;
    PFDA7.Q0(b) = 10.0f;
  }
  gui_test::set_printer_resolution(DPI);
  // The sheet: A4 at 150 pixels per inch.
  const int sheet_w = 1240, sheet_h = 1754;
  // The printable area the dialog offers before anything is typed.
  const int offered_w = gui::printer_page_width(), offered_h = gui::printer_page_height();
  // Those leave a margin: a frame on the sheet's edge is lost on paper.
  EXPECT_GT(sheet_w - offered_w, 2);
  EXPECT_GT(sheet_h - offered_h, 2);
  for (const double margin_mm : {-1.0, 20.0}) {
    const int mx = margin_pixels(margin_mm, sheet_w, offered_w, DPI);
    const int my = margin_pixels(margin_mm, sheet_h, offered_h, DPI);
    gui_test::answer_printer(pdf, 0, 0, margin_mm);
    EXPECT_EQ(PRINT_DATA2(), 2);
    const std::string bytes = read_whole_file(pdf);
    const int pages = pdf_page_count(bytes);
    EXPECT_GE(pages, 3) << margin_mm;
    for (int page = 1; page <= pages; ++page) {
      const RenderedPage g = render_page(pdf, page, DPI);
      ASSERT_GT(g.width, 0) << "pdftoppm (poppler-utils) rendered no page";
      ASSERT_NEAR(g.width, sheet_w, 1);
      ASSERT_NEAR(g.height, sheet_h, 1);
      const InkBox all = ink_box(g);
      ASSERT_FALSE(all.empty());
      EXPECT_GE(all.x1, mx - 1) << margin_mm << " mm, page " << page;
      EXPECT_GE(all.y1, my - 1) << margin_mm << " mm, page " << page;
      EXPECT_LE(all.x2, g.width - mx) << margin_mm << " mm, page " << page;
      EXPECT_LE(all.y2, g.height - my) << margin_mm << " mm, page " << page;
      // The frame's sides: inked over the whole printable height.
      const std::vector<int> sides = upright_lines(g, my + 2, g.height - my - 3, 0.98);
      ASSERT_FALSE(sides.empty()) << page;
      int far_side = sides.back();
      while (std::find(sides.begin(), sides.end(), far_side - 1) != sides.end()) --far_side;
      EXPECT_NEAR(sides.back(), g.width - mx - 1, 2) << margin_mm << " mm, page " << page;
      // The last row ends in front of the frame: nothing touches it from inside.
      for (int y = my + 3; y <= g.height - my - 4; ++y)
        ASSERT_FALSE(g.ink(far_side - 1, y)) << margin_mm << " mm, page " << page << ", pixel row " << y;
    }
  }
  gui_test::set_printer_resolution(0);
}

TEST_F(Report, ZeroDensityIsReplacedAndReported) {
  ELEMENTS.ELEM_DENS(1) = 0.0f;
  auto lines = print();
  auto row = std::find_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.size() == 158 && l.substr(156) == "N1"; });
  ASSERT_NE(row, lines.end());
  // The stored density is printed; the flow uses 1000 kg/m3.
  EXPECT_EQ(row->substr(39, 23), "    0.0    1.00   36.00");
  EXPECT_EQ((row - 1)->substr(0, 18), " Density error -> ");
  // The free-form line: a blank, the text (ending in a blank), a blank, the stored density.
  EXPECT_EQ(*(row + 1), " ERROR - Zero or negative density, 1000kg/m^3 used instead of specified value of  0");
  auto pages = pdf_texts(read_whole_file(pdf));
  ASSERT_EQ(pages.size(), 1u);
  bool on_paper = false;
  for (const auto& t : pages[0])
    on_paper |= t.text == "ERROR - Zero or negative density, 1000kg/m^3 used instead of specified value of";
  EXPECT_TRUE(on_paper);
}

TEST_F(Report, ABranchWithoutElementsCarriesItsOwnFluid) {
  // Branch 2 has no elements: its slot would be branch 3's first, whose
  // density is 0. Its rows take its own 998 kg/m3 and 1.5 cSt: no density
  // error names it.
  new_network();
  add_junction(3, 20.0f, 0.0f);
  add_junction(4, 30.0f, 0.0f);
  add_branch(1, 2, {KIND_PIPE});
  add_branch(2, 3, {});
  add_branch(3, 4, {KIND_PIPE});
  fluid(1, 2);
  ELEMENTS.ELEM_DENS(2) = 0.0f;
  BRANCHES.BRANCH_DENS(2) = 998.0f;
  BRANCHES.BRANCH_VISC(2) = 1.5f;
  results(10.0f);
  PFDAT.NNODE = 4;
  for (int k = 3; k <= 4; ++k) {
    PFDA4.NODMAP(k) = k;
    PFDA7.PNODE(k) = 2.0f;
  }
  PFDA4.NBRANCH_REQUIRED = 3;
  for (int k = 1; k <= 3; ++k) {
    PFDA4.IREQUIRED_BRANCH(k) = k;
    PFDA7.Q0(k) = 10.0f;
  }
  auto lines = print();
  int errors = 0;
  for (const std::string& l : lines) {
    if (l.rfind(" Density error -> ", 0) != 0) continue;
    std::istringstream in(l.substr(18));
    float density = -1.0f;
    int b = 0;
    in >> density >> b;
    EXPECT_EQ(b, 3) << l;
    ++errors;
  }
  EXPECT_GT(errors, 0);  // branch 3's own rows still say so
}

TEST_F(Report, CancelledOrWithoutResultsWritesNoListFile) {
  gui_test::answer_printer_cancel();
  EXPECT_EQ(PRINT_DATA2(), 2);
  EXPECT_FALSE(FILE_EXISTS(folder + "/plant.lis"));
  EXPECT_EQ(NOUPDATE.INONE, 1);
  EXPECT_TRUE(ALLOW_CALLBACK.OK_CALL);
  PFDAT.ICAL = 0;
  gui_test::answer("Print", [](gui_test::Window& w) { w.press("OK"); });
  EXPECT_EQ(PRINT_DATA2(), 2);
  EXPECT_FALSE(FILE_EXISTS(folder + "/plant.lis"));
  EXPECT_EQ(NOUPDATE.INONE, 1);
}

// After a whole analysis of the pump loop: branch 1 (the pump) starts at the
// reference junction 1, fixed at 1.5 bar; its flow column is the solved mass
// flow over the density 998.2 kg/m3, in m3/h.
TEST(ReportAfterAnalysis, StartsAtTheReferencePressureWithTheSolvedFlow) {
  gui_test::reset();
  const std::string folder = test_folder();
  new_pump_loop_for_analysis();
  DESCRIPT = DESCRIPT_BLOCK{};
  FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
  EXPECT_EQ(ICALCULATE(), 2);
  ASSERT_EQ(PFDAT.ICAL, 1);
  gui_test::answer_printer(folder + "/loop.pdf");
  EXPECT_EQ(PRINT_DATA2(), 2);
  std::istringstream in(read_whole_file(folder + "/loop.lis"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4u + 2u);
  const int ii = PFDA4.IREQUIRED_BRANCH(1) == 1 ? 1 : 2;
  const std::string& pump = lines[4 + (ii - 1)];
  EXPECT_EQ(pump.substr(0, 5), "    1");
  EXPECT_EQ(pump.substr(23, 16), "Centrifugal pump");
  EXPECT_EQ(pump.substr(145, 10), "    1.5000");
  EXPECT_EQ(pump.substr(54, 8), FMT_F(PFDA7.Q0(ii) / 998.2f * 3600.0f, 8, 2));
  FILE_TO_OPEN.STORE_FILE = "";
}
