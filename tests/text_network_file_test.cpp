// The text network file: writing, reading back, the free layout the reader
// accepts, and refusals of files that would overflow the tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// Drives the writer and the reader of text networks through the global tables: a test puts a path
// in FILE_TO_OPEN, calls SAVE_FILE_ASCII or READ_FILE_ASCII, and looks at what the tables then
// hold. Round trips fill the tables, write, clear them with NEW_SYSTEM1 and read back; the other
// tests read text made by hand. A refused file has to leave the network in the tables as it was.
// Answers to message windows are queued before the read that opens them.
class TextNetworkFile : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    NEW_SYSTEM1();
    // No graphics device: the reader's redraw leaves the tables as read.
    PLODEV = PLODEV_BLOCK();
  }
  // Looks only for complaints; whether a queued answer was used is for the test to ask through
  // pending_answers.
  void TearDown() override { EXPECT_TRUE(gui_test::problems().empty()); }
  std::string dir;
  std::string path(const std::string& name) const { return dir + "/" + name; }
  int read(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = path(name);
    return READ_FILE_ASCII();
  }
  // The status 2 does not prove that a file was written, since a wildcard name gives it too; a
  // test that needs the file has to look for it.
  void write(const std::string& name) {
    FILE_TO_OPEN.STORE_FILE = path(name);
    EXPECT_EQ(SAVE_FILE_ASCII(), 2);
  }
  // Must be called before the read, because the window opens and is answered inside that call.
  static void expect_message() {
    gui_test::answer("File read error", [](gui_test::Window& w) { w.press("OK"); });
  }
};

// Three branches of two elements each, every field the file carries set.
void three_branches() {
  // These coordinates, and those of junction 3 below, are exact in binary and short in decimal, so
  // the round trip can compare them without a tolerance.
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 40.5f, 0.0f);
  add_junction(3, 40.5f, 30.25f);
  add_junction(4, 0.0f, 30.25f);
  JUNCTIONS.JUNC(3).xyz(1) = 1.5f;
  JUNCTIONS.JUNC(3).xyz(2) = -2.0f;
  JUNCTIONS.JUNC(3).xyz(3) = 3.125f;
  add_branch(1, 2, {3, 8});
  add_branch(2, 3, {5, 3});
  add_branch(-3, 4, {1, 18});  // hidden: the start keeps its sign
  for (int b = 1; b <= 3; ++b) {
    BRANCHES.BRANCH_DIA(b) = 52.5f * b;
    BRANCHES.BRANCH_ROUGH(b) = -0.00123f;
    BRANCHES.BRANCH_VISC(b) = 1.0034f;
    BRANCHES.BRANCH_DENS(b) = 998.21f;
    BRANCHES.BRANCH_TEMP(b) = 18.5f;
    BRANCHES.BRANCH_CP(b) = 4.1813f;
    BRANCHES.BRANCH_VAP(b) = 0.0234f;
    BRANCHES.IFLUID_TYPE(b) = b;
    BRANCHES.IENLARGE(b) = 45045;
    BRANCHES.ITEE_START(b) = 1;
    BRANCHES.ITEE_END(b) = 0;
    // Set for the middle branch alone, so a flag read into a neighbouring slot is noticed.
    BRANCHES.IDEACTIVATE(b) = b == 2;
    BRANCHES_TEXT.BRANCH_NAMES(b) = "Line " + std::to_string(b) + " north";
  }
  for (int j = 1; j <= 6; ++j) {
    // Every cell gets a value of its own, so exchanged rows or elements show up: row 1 of element
    // 1 is about 1000.1235, row 3 of element 2 about -3000.2469.
    for (int k = 1; k <= 11; ++k) ELEMENTS.EL_DATA(k, j) = (k == 3 ? -1.0f : 1.0f) * (0.123456789f * j + k * 1000.0f);
    for (int k = 1; k <= 7; ++k) ELEMENTS.IEL_DATA(k, j) = 100 * j + k;
    ELEMENTS.EL_PROPORTION(j) = j % 2 ? 0.5f : 1.0f;
    for (int k = 1; k <= 3; ++k) ELEMENTS.XYZ_ELEM(k, j) = 1.0e-9f * j + k;
    ELEMENTS_TEXT.ELEMENT_NAME(j) = "V-" + std::to_string(j);
  }
  DESCRIPT.TITLE = "Ring main";
  for (int i = 1; i <= 10; ++i) DESCRIPT.TEXT_DESCR(i) = "comment " + std::to_string(i);
  DRAWING_TOOLS.IPASCAL = 1;
  DRAWING_TOOLS.IBAR = 0;
  DRAWING_TOOLS.IM3_PER_HR = 0;
  DRAWING_TOOLS.IKG_PER_SEC = 1;
  // Differs from the 1.0e-5 that replaces an unusable tolerance, so a reader falling back to that
  // value would fail the round trip.
  PERMISSABLE_ERROR.TOLE = 3.0e-6f;
  PERMISSABLE_ERROR.TEMP_ERR_MAX = 0.02f;
}

// One cell of a record, as the table's member list walks it.
struct Cell {
  std::string what;  // member, row and slot
  bool real = false;
  double number = 0.0;
  std::string text;
};

// Every cell in slots 1 to N of the members of LIST a file holds (their
// record's, neither left out of every file nor the analysis's): so a member
// added to a table and its list is in the round trip.
template <typename LIST>
std::vector<Cell> stored_cells(int n) {
  std::vector<Cell> cells;
  for_each_member<LIST, IN_RECORD, NOT_STORED | BY_ANALYSIS>([&](auto& a, unsigned) {
    for (int s = 1; s <= n; ++s) {
      // Restarts for each slot, so a label such as "row 3 slot 2" names one cell of the member.
      int row = 0;
      auto take = [&](auto& cell, const auto&) {
        using T = std::remove_cvref_t<decltype(cell)>;
        Cell c;
        c.what = std::string(a.name()) + " row " + std::to_string(++row) + " slot " + std::to_string(s);
        // Members hold numbers or fixed-length texts; only the matching field of the Cell is
        // filled and the other keeps its default, which compares equal on both sides.
        if constexpr (std::is_arithmetic_v<T>) {
          c.real = std::is_floating_point_v<T>;
          c.number = static_cast<double>(cell);
        } else {
          c.text = std::string(cell.trim());
        }
        cells.push_back(c);
      };
      // One slot per call, so the order is member, then slot, then row. Both lists are made this
      // way and can be compared index by index.
      for_each_cell(a, s, s, take);
    }
  });
  return cells;
}

// The cells read back against those saved: texts and whole numbers exactly,
// reals to G15.8 (eight significant digits, within a few units of the last
// float digit).
void expect_same_cells(const std::vector<Cell>& got, const std::vector<Cell>& want) {
  // The loop reads both lists with one index, so unequal lengths must end the check first.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(want[k].what);
    ASSERT_EQ(got[k].what, want[k].what);
    // The numbers came from floats, so casting back loses nothing, and the comparison then allows
    // for units of a float's last digit, not of a double's.
    if (want[k].real)
      EXPECT_FLOAT_EQ(static_cast<float>(got[k].number), static_cast<float>(want[k].number));
    else
      EXPECT_EQ(got[k].number, want[k].number);
    EXPECT_EQ(got[k].text, want[k].text);
  }
}

}  // namespace

TEST_F(TextNetworkFile, RoundTrip) {
  three_branches();
  // The name is given with .dat, but the file appears as ring.vmt: the writer puts its own
  // extension in place.
  write("ring.dat");
  ASSERT_TRUE(FILE_EXISTS(path("ring.vmt")));
  EXPECT_EQ(FILE_OPENED.BANNER.trimmed(), "Velmor V2.01 [RING.VMT]");
  // Saved values to compare with; then a network to read over.
  auto junctions = std::make_unique<JUNCTIONS_BLOCK>(JUNCTIONS);
  const std::vector<Cell> branches = stored_cells<BRANCH_MEMBERS>(3);
  const std::vector<Cell> elements = stored_cells<ELEMENT_MEMBERS>(6);
  DESCRIPT_BLOCK descript = DESCRIPT;
  NEW_SYSTEM1();
  add_junction(9, 1.0f, 1.0f);
  // Seven elements, one more than the saved network has, and other junction ids, so anything left
  // over from this network is noticeable after the read.
  add_branch(9, 9, {3, 3, 3, 3, 3, 3, 3});
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  // Taken after all the edits above, so only the read itself could change the count.
  int changes = DRAWING_TOOLS.NSAVES;
  read("ring.vmt");

  EXPECT_EQ(DRAWING_TOOLS.NSAVES, changes);  // reading counts nothing
  EXPECT_EQ(PFDAT.ICAL, 0);                  // the old results are gone
  EXPECT_EQ(DRAWING_TOOLS.IPASCAL, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBAR, 0);
  EXPECT_EQ(DRAWING_TOOLS.IM3_PER_HR, 0);
  EXPECT_EQ(DRAWING_TOOLS.IKG_PER_SEC, 1);
  EXPECT_EQ(PERMISSABLE_ERROR.TOLE, 3.0e-6f);
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.02f);
  EXPECT_EQ(DESCRIPT.TITLE, descript.TITLE);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(DESCRIPT.TEXT_DESCR(i), descript.TEXT_DESCR(i));
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 4);
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(JUNCTIONS.JUNC(s).id, junctions->JUNC(s).id);
    EXPECT_EQ(JUNCTIONS.JUNC(s).x, junctions->JUNC(s).x);
    EXPECT_EQ(JUNCTIONS.JUNC(s).y, junctions->JUNC(s).y);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(JUNCTIONS.JUNC(s).xyz(c), junctions->JUNC(s).xyz(c));
  }
  ASSERT_EQ(BRANCHES.NBRANCH, 3);
  // Three branches of two elements fill positions 1 to 6.
  EXPECT_EQ(BRANCHES.IELEM_POS(4), 7);  // the position after the last branch
  expect_same_cells(stored_cells<BRANCH_MEMBERS>(3), branches);
  expect_same_cells(stored_cells<ELEMENT_MEMBERS>(6), elements);
  // The mode text holds 80 characters, so the expected text is cut to that length in case the
  // scratch path is long.
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), ("File read:" + path("ring.vmt")).substr(0, 80));
}

TEST_F(TextNetworkFile, BranchLineKeepsItsFieldsApart) {
  // Seven reals that fill G15.8 completely still read back one by one.
  add_junction(1, 0.0f, 0.0f);
  add_junction(2, 1.0f, 0.0f);
  add_branch(-99999, 2, {3});
  // Written as -0.12345678E-19 this takes all 15 characters, and the roughness below does too, so
  // no blank of the field's own separates it from its neighbour.
  BRANCHES.BRANCH_DIA(1) = -1.2345678e-20f;
  BRANCHES.BRANCH_ROUGH(1) = -9.8765432e+30f;
  write("wide.vmt");
  std::string text = read_whole_file(path("wide.vmt"));
  // "(1X,I6,1X,I6,...)": a blank, the start id in 6, a blank, the end id in 6.
  EXPECT_NE(text.find("\n -99999      2 "), std::string::npos);
  NEW_SYSTEM1();
  read("wide.vmt");
  EXPECT_EQ(BRANCHES.ISTART(1), -99999);
  EXPECT_EQ(BRANCHES.IEND(1), 2);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_DIA(1), -1.2345678e-20f);
  EXPECT_FLOAT_EQ(BRANCHES.BRANCH_ROUGH(1), -9.8765432e+30f);
}

TEST_F(TextNetworkFile, FreeLayoutAndItsEdgeCases) {
  write_whole_file(path("free.vmt"),
                   "Hand made\n"
                   "stray line before any keyword\n"
                   "VERSION\n1028\n"
                   "UNITS\n1,0,0,1\n"  // the fifth switch missing: 0
                   "TOLERANCE\n2.5E-5\n"
                   "DESCRIPTION\n&first\n&\nnot a comment\n&3\n&4\n&5\n&6\n&7\n&8\n&9\n&10\n&eleventh\n"
                   "JUNCTIONS\n\n"
                   "7\t1.5,2.5 0 0 0\n"
                   "8 3 4\n"
                   "BRANCHES\n"
                   "     7     8   80.0, -0.001\n"
                   "&1 2\n"
                   "&2    Leading blanks go\n"
                   "&3 5\n"
                   "&4 1 2 3 4 5 6\n"
                   "&5 7 8 9 10 11 0.5\n"
                   "&6 1 0 0 12 0 0\n"
                   "&7 2\n"
                   "&8 1 2 3\n"
                   "&9 XV-101\n"
                   "&42 passed over\n"
                   "junctions\n");  // lower case: a branch line of zeros
  // Set beforehand, so the 0 expected after the read must come from the file.
  DRAWING_TOOLS.IBAR = 1;
  read("free.vmt");
  EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Hand made");
  EXPECT_EQ(DRAWING_TOOLS.IPASCAL, 1);
  EXPECT_EQ(DRAWING_TOOLS.IBAR, 0);
  EXPECT_EQ(DRAWING_TOOLS.ILITRE_PER_MIN, 1);
  EXPECT_EQ(DRAWING_TOOLS.IKG_PER_SEC, 0);
  EXPECT_FLOAT_EQ(PERMISSABLE_ERROR.TOLE, 2.5e-5f);
  // The tolerance line has one number; the missing second one reads as 0.
  EXPECT_EQ(PERMISSABLE_ERROR.TEMP_ERR_MAX, 0.0f);
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(1).trimmed(), "first");
  EXPECT_TRUE(DESCRIPT.TEXT_DESCR(2).blank());
  // The bare & took row 2 and the line without & took none, so "&3" lands in row 3.
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(3).trimmed(), "3");
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(10).trimmed(), "eleventh");  // the eleventh replaces the tenth
  ASSERT_EQ(JUNCTIONS.NJUNCTION, 2);
  EXPECT_EQ(JUNCTIONS.JUNC(1).id, 7);
  // A tab and a comma part the numbers of this line as blanks do.
  EXPECT_EQ(JUNCTIONS.JUNC(1).y, 2.5f);
  EXPECT_EQ(JUNCTIONS.JUNC(2).xyz(1), 0.0f);
  ASSERT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(BRANCHES.ISTART(1), 7);
  EXPECT_EQ(BRANCHES.BRANCH_DIA(1), 80.0f);
  EXPECT_EQ(BRANCHES.BRANCH_ROUGH(1), -0.001f);
  EXPECT_EQ(BRANCHES.BRANCH_VISC(1), 0.0f);
  EXPECT_EQ(BRANCHES.IFLUID_TYPE(1), 2);
  EXPECT_EQ(BRANCHES_TEXT.BRANCH_NAMES(1).trimmed(), "Leading blanks go");
  EXPECT_EQ(ELEMENTS.ITYPE_EL(1), 5);
  // Tag 4 fills rows 1 to 6; tag 5 goes on with rows 7 to 11, and its sixth number is the
  // proportion.
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 1), 6.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(11, 1), 11.0f);
  EXPECT_EQ(ELEMENTS.EL_PROPORTION(1), 0.5f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, 1), 12);
  // Tag 6 fills rows 1 to 6 of the whole numbers, and row 7 comes from tag 7.
  EXPECT_EQ(ELEMENTS.IEL_DATA(7, 1), 2);
  EXPECT_EQ(ELEMENTS.XYZ_ELEM(3, 1), 3.0f);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(1).trimmed(), "XV-101");
  EXPECT_EQ(BRANCHES.ISTART(2), 0);
  EXPECT_EQ(BRANCHES.NELEM(2), 0);
  // The first branch has one element and the second none, so the next free position stays 2.
  EXPECT_EQ(BRANCHES.IELEM_POS(3), 2);
}

TEST_F(TextNetworkFile, UnitSwitchOutOfRangeReadsAsOff) {
  write_whole_file(path("units.vmt"), "T\nUNITS\n-2147483647 0 1 0 0\n");
  read("units.vmt");
  // The first number is expected in the table unchanged, not turned into 0, and the 1 in third
  // place arrives in IBAR.
  EXPECT_EQ(DRAWING_TOOLS.IPASCAL, -2147483647);
  EXPECT_EQ(DRAWING_TOOLS.IBAR, 1);
}

TEST_F(TextNetworkFile, ScratchNameIsQuiet) {
  three_branches();
  // An ordinary name replaces both this banner and the mode text, as the round trip shows; a name
  // with $$$ must leave the two alone.
  FILE_OPENED.BANNER = "Velmor V2.01 [KEEP.VLM]";
  OP_MODE.MODE_TEXT = "kept";
  write("copy$$$.vmt");
  read("copy$$$.vmt");
  EXPECT_EQ(FILE_OPENED.BANNER.trimmed(), "Velmor V2.01 [KEEP.VLM]");
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "kept");
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
}

TEST_F(TextNetworkFile, FilesThatDoNotFitAreRefused) {
  three_branches();
  int changes = DRAWING_TOOLS.NSAVES;
  std::string many_junctions = "T\nJUNCTIONS\n";
  // One more than the 1000 junctions the table takes.
  for (int i = 1; i <= 1001; ++i) many_junctions += std::to_string(i) + " 0 0\n";
  std::string many_branches = "T\nBRANCHES\n";
  for (int i = 1; i <= 1001; ++i) many_branches += " 1 2 50\n";
  std::string many_elements = "T\nBRANCHES\n 1 2 50\n";
  // All under a single branch, so it is the element limit that is reached and not the branch
  // limit.
  for (int i = 1; i <= 1001; ++i) many_elements += "&3 3\n";
  // The last three files are short but inconsistent: a branch tag before any branch, an element
  // tag in a second branch that has no element yet, and kind 40, where the last kind is 18.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"junctions.vmt", many_junctions},
      {"branches.vmt", many_branches},
      {"elements.vmt", many_elements},
      {"orphan_branch_tag.vmt", "T\nBRANCHES\n&2 name\n"},
      {"orphan_element_tag.vmt", "T\nBRANCHES\n 1 2 50\n&3 3\n 2 3 50\n&4 1 2 3 4 5 6\n"},
      {"kind.vmt", "T\nBRANCHES\n 1 2 50\n&3 40\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_whole_file(path(c.name), c.text);
    expect_message();
    read(c.name);
    // The answer has been used up, so the error window did open.
    EXPECT_EQ(gui_test::pending_answers(), 0);
    // The network is built once, before the loop, so each case also relies on the refusals before
    // it having changed nothing.
    EXPECT_EQ(JUNCTIONS.NJUNCTION, 4);
    EXPECT_EQ(BRANCHES.NBRANCH, 3);
    EXPECT_EQ(BRANCHES.NELEM(1), 2);
    // Each refused file begins with the title "T", which must not be taken over either.
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Ring main");
    EXPECT_EQ(DRAWING_TOOLS.IPASCAL, 1);
    EXPECT_EQ(DRAWING_TOOLS.NSAVES, changes);
  }
  // A missing file is reported, not created.
  expect_message();
  read("absent.vmt");
  EXPECT_FALSE(FILE_EXISTS(path("absent.vmt")));
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
}

TEST_F(TextNetworkFile, BlankOrWildcardNameDoesNothing) {
  three_branches();
  FILE_TO_OPEN.STORE_FILE = "*.vmt";
  // Both calls return 2 here, the same status as a successful save, so the unchanged name and
  // network are what show that nothing was done.
  EXPECT_EQ(SAVE_FILE_ASCII(), 2);
  EXPECT_EQ(READ_FILE_ASCII(), 2);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), "*.vmt");
  EXPECT_EQ(BRANCHES.NBRANCH, 3);
}

TEST_F(TextNetworkFile, UnusableToleranceReadsAsTheDefault) {
  // None of these lets the iteration converge.
  const struct {
    // Zero, negative zero, negative numbers and NaN are replaced; 1e-9 is kept, so a small
    // tolerance is accepted as long as it is positive.
    const char* line;
    float tole;
    bool replaced;
  } rows[] = {{"0 0.005", 1.0e-5f, true},    {"-1 0.005", 1.0e-5f, true}, {"NaN 0.005", 1.0e-5f, true},
              {"-0", 1.0e-5f, true},         {"1e-9 0.005", 1.0e-9f, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    // Neither the default nor a value in the rows, so a read that left the tolerance alone would
    // fail.
    PERMISSABLE_ERROR.TOLE = 2.0e-5f;
    write_whole_file(path("tole.vmt"), std::string("T\nTOLERANCE\n") + row.line + "\n");
    // Queued only for the replaced rows, since an answer no window asked for would still be
    // pending at the end of the row.
    if (row.replaced) gui_test::answer("Warning", [](gui_test::Window& w) { w.press("OK"); });
    read("tole.vmt");
    EXPECT_EQ(PERMISSABLE_ERROR.TOLE, row.tole);
    EXPECT_EQ(gui_test::pending_answers(), 0);
  }
}
