// Batch files: matching of command words and their abbreviations, every
// command's arguments and action, chaining to the next file, the delete mark,
// and files that are missing, unopenable or not batch files at all. The
// files lie in the test's own current folder and the batch lines name them
// relative to it, as a user's batch file does, so that each line is as long
// as the test writes it wherever the checkout lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "results/results.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

constexpr int UNIT = 13;

class Batch : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    DRAWING_TOOLS.NBATCH_ABORT = 0;
  }
  void TearDown() override {
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    SET_PLOTTER_LINE_WIDTH(0);
    TEXT_OPTS.ISMALL_TEXT = 0;
    GuiTest::TearDown();
  }
  // Writes the batch file and runs it once; returns IREAD.
  int run(const std::string& text, const std::string& name = "run.vmb") {
    write_whole_file(name, text);
    Text<256> batch = name;
    int iread = -7;
    BATCH_PROCESS(UNIT, batch, iread);
    next_ = batch.trim();
    EXPECT_FALSE(FILE_IS_OPEN(UNIT));
    return iread;
  }
  std::string next_;
};

// Two branches: branch 1 a ball valve "PUMPVALVE" and a pipe "pumpvalve",
// branch 2 an unnamed pipe and a ball valve "PUMPVALVE".
void build_named_elements() {
  add_junction(1, 0, 0);
  add_junction(2, 10, 0);
  add_junction(3, 20, 0);
  add_branch(1, 2, {KIND_BALL_VALVE, KIND_PIPE});
  add_branch(2, 3, {KIND_PIPE, KIND_BALL_VALVE});
  ELEMENTS_TEXT.ELEMENT_NAME(1) = "PUMPVALVE";
  ELEMENTS_TEXT.ELEMENT_NAME(2) = "pumpvalve";
  ELEMENTS_TEXT.ELEMENT_NAME(3) = "";
  ELEMENTS_TEXT.ELEMENT_NAME(4) = "PUMPVALVE";
}

}  // namespace

TEST_F(Batch, WordsMatchTheFirstCommandTheyBegin) {
  // Expected positions from the command table: OPEN 1, SAVE 2, SAVE_AS 3,
  // CALCULATE 4, CONTROLLER_MODIFY 5, PLOT 6, PLOTTER_OPTIONS 7, ANNOTATION 8,
  // HEAD_CHANGE 9, ... BEND_ANGLE 12, BEND_RATIO 13, ... DEPTH 16, STATE 17,
  // DELETE_ON_CLOSE 18, READ 19. Empty and blank lines are passed over.
  write_whole_file("words.vmb",
                   "s\nsa extra words\n\n   \t \nsave_as net2\np\nplotter\nc\ncontr\nb\nbend_r\nd\ndel\nr\n"
                   "Open\nxyz\nstate\nsaves\nabcdefghijklmnopqrstuvwxyzabcdefg\n");
  const Text<32> table[] = {"OPEN",       "SAVE",        "SAVE_AS",    "CALCULATE",       "CONTROLLER_MODIFY",
                            "PLOT",       "PLOTTER_OPTIONS", "ANNOTATION", "HEAD_CHANGE", "PIPE_LENGTH",
                            "FLOW_RATE",  "BEND_ANGLE",  "BEND_RATIO", "K_FACTOR",        "THROAT_DIAMETER",
                            "DEPTH",      "STATE",       "DELETE_ON_CLOSE", "READ"};
  ASSERT_EQ(FILE_OPEN_TEXT(UNIT, "words.vmb", FileStatus::OLD, FileAccess::READ), 0);
  std::vector<int> got;
  for (int i = 0; i < 30; ++i) {
    int c = 99;
    CHOOSE_COMMAND(c, table, 19, UNIT, 0);
    got.push_back(c);
    if (c == -1) break;
  }
  FILE_CLOSE(UNIT);
  EXPECT_EQ(got, (std::vector<int>{2, 2, 3, 6, 7, 4, 5, 12, 13, 16, 18, 19, 1, 0, 17, 0, 0, -1}));
}

TEST_F(Batch, ModeOneGoesOnInTheSameLine) {
  write_whole_file("line.vmb", "ANNOTATION kpa\n");
  const Text<32> words[] = {"BAR", "KPASCAL"};
  ASSERT_EQ(FILE_OPEN_TEXT(UNIT, "line.vmb", FileStatus::OLD, FileAccess::READ), 0);
  int c = 0;
  CHOOSE_COMMAND(c, words, 2, UNIT, 0);
  EXPECT_EQ(c, 0);  // ANNOTATION is neither word
  CHOOSE_COMMAND(c, words, 2, UNIT, 1);
  EXPECT_EQ(c, 2);
  CHOOSE_COMMAND(c, words, 2, UNIT, 1);
  EXPECT_EQ(c, 0);  // no more words
  CHOOSE_COMMAND(c, words, 2, UNIT, 0);
  EXPECT_EQ(c, -1);
  FILE_CLOSE(UNIT);
}

TEST_F(Batch, ElementValuesGoToEveryElementOfThatExactName) {
  build_named_elements();
  EXPECT_EQ(run("STATE PUMPVALVE 0\nK_FACTOR PUMPVALVE 2.5e1\nhead pumpvalve -3\nDEPTH PUMPVALVE 1D-1\n"), 0);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 0.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 4), 0.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 2), 1.0f);  // lower case: another name
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 1), 25.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 4), 25.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(1, 2), -3.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(8, 4), 0.1f);
  // Each command its own item: PIPE_LENGTH 2, FLOW_RATE 3, BEND_ANGLE 4,
  // BEND_RATIO 5, THROAT_DIAMETER 7.
  run("PIPE_LENGTH pumpvalve 12\nFLOW_RATE pumpvalve 13\nBEND_ANGLE pumpvalve 14\nBEND_RATIO pumpvalve 15\n"
      "THROAT_DIAMETER pumpvalve 17\n");
  for (int k : {2, 3, 4, 5, 7}) EXPECT_EQ(ELEMENTS.EL_DATA(k, 2), 10.0f + k) << k;
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, 0);  // no change counted
}

TEST_F(Batch, ElementLinesWithoutNameOrValueChangeNothing) {
  build_named_elements();
  // No name would equal the unnamed pipe; a value that does not read, or one
  // past the range of a real, is no value.
  run("STATE PUMPVALVE 0.25\nSTATE\nSTATE PUMPVALVE\nSTATE PUMPVALVE abc\nSTATE PUMPVALVE 1e99\n"
      "STATE PUMPVALVE 0e999\n");
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 0.25f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 3), 1.0f);
  run("STATE\n");
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 3), 1.0f);
}

TEST_F(Batch, ANameOverSixteenCharactersIsCutAsTheDialogStoresIt) {
  build_named_elements();
  ELEMENTS_TEXT.ELEMENT_NAME(3) = "ABCDEFGHIJKLMNOP";
  run("STATE ABCDEFGHIJKLMNOPQ 0\n");
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 3), 0.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 1.0f);
  ELEMENTS_TEXT.ELEMENT_NAME(3) = "";
}

TEST_F(Batch, ControllerModifySetsRangesTypeAndClampedSwitches) {
  CONTROLLERS.NCONT_DEF = 2;
  run("CONTROLLER_MODIFY 2 5 1 0 1 0.1 1.0 1 0 0 1\nCONTROLLER_MODIFY 3 9 9 9 9 9 9 0 0 0 0\n");
  const CONTROLLERS_BLOCK& C = CONTROLLERS;
  EXPECT_EQ(C.RANGE_MEASURE(1, 2), 1.0f);
  EXPECT_EQ(C.RANGE_MEASURE(2, 2), 5.0f);
  EXPECT_EQ(C.RANGE_OUTPUT(1, 2), 0.0f);
  EXPECT_EQ(C.RANGE_OUTPUT(2, 2), 1.0f);
  EXPECT_FLOAT_EQ(C.CONT_WEIGHT(2), 0.1f);
  EXPECT_EQ(C.CONT_HYSTERESIS(2), 1.0f);
  EXPECT_EQ(C.ICONT_TYPE(2), 1);
  EXPECT_EQ(C.ICONT_INVERT(2), 0);
  EXPECT_EQ(C.ICONT_DISABLE(2), 0);
  EXPECT_EQ(C.ICONT_MONITOR(2), 1);
  EXPECT_EQ(C.RANGE_MEASURE(2, 1), 0.0f);  // controller 1 untouched
  // Reals left out keep the last line's; integers left out read as 0; the
  // type clamps to 0..3 (2 and 3 measure pressure), the switches to 0..1.
  run("CONTROLLER_MODIFY 1 2 8 0.2 0.9 0.5 0.3 7 -4 1 1\nCONTROLLER_MODIFY 2 3\n");
  EXPECT_EQ(C.ICONT_TYPE(1), 3);
  EXPECT_EQ(C.ICONT_INVERT(1), 0);
  EXPECT_EQ(C.ICONT_DISABLE(1), 1);
  EXPECT_EQ(C.RANGE_MEASURE(1, 2), 3.0f);
  EXPECT_EQ(C.RANGE_MEASURE(2, 2), 8.0f);
  EXPECT_FLOAT_EQ(C.RANGE_OUTPUT(1, 2), 0.2f);
  EXPECT_FLOAT_EQ(C.RANGE_OUTPUT(2, 2), 0.9f);
  EXPECT_EQ(C.CONT_WEIGHT(2), 0.5f);
  EXPECT_FLOAT_EQ(C.CONT_HYSTERESIS(2), 0.3f);
  EXPECT_EQ(C.ICONT_TYPE(2), 0);
  EXPECT_EQ(C.ICONT_MONITOR(2), 0);
  run("CONTROLLER_MODIFY 1 5 1 0 1 0.1 1.0 3 0 0 1\nCONTROLLER_MODIFY 2 5 1 0 1 0.1 1.0 -2 0 0 1\n");
  EXPECT_EQ(C.ICONT_TYPE(1), 3);  // a pressure controller stays one
  EXPECT_EQ(C.ICONT_TYPE(2), 0);
}

TEST_F(Batch, AnnotationSwitchesAWordAndItsGroup) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  T.IBAR = 1;
  T.IPASCAL = 0;
  run("ANNOTATION KPASCAL 1\n");
  EXPECT_EQ(T.IPASCAL, 1);
  EXPECT_EQ(T.IBAR, 0);
  T.IBAR = 1;
  run("ANNOTATION KPASCAL 0\n");
  EXPECT_EQ(T.IPASCAL, 0);
  EXPECT_EQ(T.IBAR, 1);
  // Abbreviated: BRANCH_D is BRANCH_DIAMETERS; s above 1 is 1. The system
  // label is not one of the batch words' switches.
  T.IBRANCH_NUM = T.IBRANCH_NAM = T.IBRANCH_HEAD = T.IBRANCH_FLOW = T.IBRANCH_VELS = T.IBRANCH_SYSTEM = 1;
  run("annotation branch_d 5\n");
  EXPECT_EQ(T.IBRANCH_DIAM, 1);
  EXPECT_EQ(T.IBRANCH_NUM + T.IBRANCH_NAM + T.IBRANCH_HEAD + T.IBRANCH_FLOW + T.IBRANCH_VELS, 0);
  EXPECT_EQ(T.IBRANCH_SYSTEM, 1);
  // ABS_PRESSURES and LITRE/MIN with their groups; an unknown word and a
  // missing one do nothing.
  T.IJUNC_NUM = T.IJUNC_PRES = T.IREFPR_NUM = T.ITEMP_PLOT = 1;
  T.IM3_PER_HR = T.IM3_PER_SEC = T.IKG_PER_SEC = 1;
  run("ANNOTATION ABS 1\nANNOTATION LITRE/MIN 1\nANNOTATION COLOURS 1\nANNOTATION\n");
  EXPECT_EQ(T.IJUNC_PRES_ABS, 1);
  EXPECT_EQ(T.IJUNC_NUM + T.IJUNC_PRES + T.IREFPR_NUM + T.ITEMP_PLOT, 0);
  EXPECT_EQ(T.ILITRE_PER_MIN, 1);
  EXPECT_EQ(T.IM3_PER_HR + T.IM3_PER_SEC + T.IKG_PER_SEC, 0);
}

TEST_F(Batch, CalculateSetsTheCheckCountAndCalculatesOutsideInteractiveMode) {
  // A Calculate while one runs only marks the results out of date, which
  // shows that it was called without running an analysis here.
  DRAWING_TOOLS.IN_CALCULATE = 1;
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  run("CALCULATE\n");
  EXPECT_EQ(DRAWING_TOOLS.NBATCH_ABORT, 250);
  EXPECT_EQ(PFDAT.ICAL, 0);
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  run("CALC 40\n");
  EXPECT_EQ(DRAWING_TOOLS.NBATCH_ABORT, 40);
  EXPECT_EQ(PFDAT.ICAL, 1);
}

TEST_F(Batch, PlotterOptionsSetSmallTextAndAUserLineWidth) {
  run("PLOTTER_OPTIONS 1 3\n");
  EXPECT_EQ(TEXT_OPTS.ISMALL_TEXT, 1);
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_DEFAULT, -3);
  EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 3);  // kept for every later print
  run("PLOTTER_OPTIONS 0 0\n");
  EXPECT_EQ(TEXT_OPTS.ISMALL_TEXT, 0);
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_DEFAULT, 1);
  EXPECT_EQ(TEXT_OPTS.LINE_PIXEL_WIDTH, 0);
  // The widest width the options dialog offers is 10.
  run("PLOTTER_OPTIONS 0 5000\n");
  EXPECT_EQ(GRAPHIC_LINE_WIDTH.LINE_DEFAULT, -10);
}

TEST_F(Batch, OpenAndSaveAsWorkOnNetworkFiles) {
  build_named_elements();
  FILE_TO_OPEN.STORE_FILE = "a.vlm";
  ASSERT_EQ(SAVE_FILE(), 2);
  ASSERT_TRUE(FILE_EXISTS("a.vlm"));
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = "";
  run("OPEN a.vlm\nSTATE PUMPVALVE 0.5\nSAVE_AS b\n");
  EXPECT_EQ(BRANCHES.NBRANCH, 2);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trim(), "b.vlm");
  ASSERT_TRUE(FILE_EXISTS("b.vlm"));
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = "b.vlm";
  READ_FILE();
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 4), 0.5f);
  // Without a name the network keeps its own.
  run("OPEN\nSAVE_AS\n");
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trim(), "b.vlm");
  EXPECT_EQ(BRANCHES.NBRANCH, 2);
}

// A relative name of OPEN or SAVE_AS is taken from the current folder, not
// from the batch file's, however the batch file is named; a bare name of
// READ from the batch file's folder.
TEST_F(Batch, OpenAndSaveAsTakeRelativeNamesFromTheCurrentFolder) {
  build_named_elements();
  std::filesystem::create_directory("jobs");
  // net.vlm here with the valve half open, another in the batch file's folder shut.
  ELEMENTS.EL_DATA(9, 1) = 0.5f;
  FILE_TO_OPEN.STORE_FILE = "net.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  ELEMENTS.EL_DATA(9, 1) = 0.0f;
  FILE_TO_OPEN.STORE_FILE = "jobs/net.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const std::string here = std::filesystem::current_path().string();
  for (const std::string& batch : {std::string("jobs/run.vmb"), here + "/jobs/run.vmb"}) {
    SCOPED_TRACE(batch);
    for (const char* name : {"out.vlm", "again.vlm", "jobs/out.vlm", "jobs/again.vlm"}) std::filesystem::remove(name);
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = "";
    write_whole_file("jobs/run.vmb", "OPEN net.vlm\nSAVE_AS out\nREAD next\n");
    write_whole_file("jobs/next.vmb", "SAVE_AS again.vlm\n");
    BATCH_PROCESS_DATA.BATCH_FILE = batch;
    EXPECT_EQ(IBATCH(), 2);
    EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 0.5f);  // the net.vlm of the current folder
    EXPECT_TRUE(FILE_EXISTS("out.vlm"));
    EXPECT_TRUE(FILE_EXISTS("again.vlm"));  // jobs/next.vmb ran
    EXPECT_FALSE(FILE_EXISTS("jobs/out.vlm"));
    EXPECT_FALSE(FILE_EXISTS("jobs/again.vlm"));
    EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trim(), "again.vlm");
  }
}

TEST_F(Batch, FailedOpenEndsTheBatchFile) {
  // What follows a failed OPEN was meant for the network it names: no save
  // of the network still open may run, and the failure is shown.
  build_named_elements();
  FILE_TO_OPEN.STORE_FILE = "good.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  write_whole_file("damaged.vlm", read_whole_file("good.vlm").substr(0, 100));
  const std::string good = read_whole_file("good.vlm");
  const struct {
    const char* name;
    const char* open;
    const char* caption;
  } rows[] = {
      {"missing file", "missing", "File read error"},
      {"damaged file", "damaged.vlm", "File read error"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = "good.vlm";
    gui_test::answer(row.caption, [](gui_test::Window& w) { w.press("OK"); });
    run(joined("OPEN ", row.open, "\nSAVE_AS good.vlm\nSAVE\nSAVE_AS later.vlm\n"));
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(read_whole_file("good.vlm"), good);
    EXPECT_FALSE(FILE_EXISTS("later.vlm"));
    EXPECT_FALSE(FILE_EXISTS("good.VM1"));
  }
}

TEST_F(Batch, LinesLongerThanTheParserHoldsNeverRunCut) {
  // The parser keeps the first 130 characters of a line: the name, value or
  // command word left after the cut would be another one.
  build_named_elements();
  ELEMENTS.EL_DATA(2, 2) = 7.0f;  // the length of the pipe "pumpvalve"
  FILE_TO_OPEN.STORE_FILE = "good.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const std::string good = read_whole_file("good.vlm");
  // A name of LEN characters, and what a line "SAVE_AS name" (8 characters
  // before the name) or "OPEN name" (5) keeps of it.
  auto name_of = [](std::size_t len) { return std::string(len - 4, 'n') + ".vlm"; };
  const std::string save_cut = name_of(131).substr(0, 122), open_cut = name_of(131).substr(0, 125);
  // Another network at every cut name, bare and with the extension a save
  // or open gives it.
  ELEMENTS.EL_DATA(2, 2) = 99.0f;
  std::vector<std::pair<std::string, std::string>> decoys;
  for (const std::string& cut : {save_cut, open_cut}) {
    FILE_TO_OPEN.STORE_FILE = cut + ".vlm";
    ASSERT_EQ(SAVE_NETWORK(), 0);
    write_whole_file(cut, read_whole_file(cut + ".vlm"));
    decoys.emplace_back(cut, read_whole_file(cut));
    decoys.emplace_back(cut + ".vlm", read_whole_file(cut));
  }
  // 130 characters: a digit more is cut off, 123459 read as 12345.
  const std::string value_line = "PIPE_LENGTH pumpvalve" + std::string(104, ' ') + "12345";
  ASSERT_EQ(value_line.size(), 130u);
  const std::string later = "\nSAVE_AS later.vlm\n";
  const struct {
    const char* name;
    std::string text;
    const char* caption;  // the message; none when the line runs
    std::string saved;    // the file the batch file writes, if any
  } rows[] = {
      {"SAVE_AS, a 131-character name", "SAVE_AS " + name_of(131) + later, "File name error", "later.vlm"},
      {"SAVE_AS, a 300-character name", "SAVE_AS " + name_of(300) + later, "File name error", "later.vlm"},
      // As a failed OPEN: nothing after it runs.
      {"OPEN, a 131-character name", "OPEN " + name_of(131) + later, "File name error", ""},
      {"READ, a 300-character name", "READ " + std::string(300, 'r') + later, "File name error", "later.vlm"},
      {"a value cut", value_line + "9" + later, "Batch file", "later.vlm"},
      // "SA" is left, which is SAVE.
      {"a command word cut", std::string(128, ' ') + "SAVE_AS later.vlm\n", "Batch file", ""},
      // Lines that fit run as before.
      {"a line of 130 characters", "SAVE_AS " + name_of(122) + "\n", nullptr, name_of(122)},
      {"only blanks and tabs past 130",
       value_line + std::string(100, ' ') + "\t \nSAVE_AS later.vlm" + std::string(150, ' ') + "\n", nullptr,
       "later.vlm"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove("later.vlm");
    std::filesystem::remove(name_of(122));
    NEW_SYSTEM1();
    FILE_TO_OPEN.STORE_FILE = "good.vlm";
    ASSERT_EQ(READ_NETWORK(), 0);
    std::string shown;
    if (row.caption)
      gui_test::answer(row.caption, [&shown](gui_test::Window& w) {
        for (const std::string& t : w.texts()) shown += t + "\n";
        w.press("OK");
      });
    EXPECT_EQ(run(row.text), 0);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    if (row.caption) {
      EXPECT_NE(shown.find("longer than 130 characters"), std::string::npos) << shown;
    }
    EXPECT_EQ(read_whole_file("good.vlm"), good);
    EXPECT_FALSE(FILE_EXISTS("good.VM1"));
    for (const auto& [at, bytes] : decoys) EXPECT_EQ(read_whole_file(at), bytes) << at;
    EXPECT_FALSE(FILE_EXISTS(save_cut + ".VM1"));
    EXPECT_FALSE(FILE_EXISTS(open_cut + ".VM1"));
    EXPECT_EQ(BRANCHES.NBRANCH, 2);
    const float length = row.text.rfind(value_line, 0) == 0 && !row.caption ? 12345.0f : 7.0f;
    EXPECT_EQ(ELEMENTS.EL_DATA(2, 2), length);
    EXPECT_FALSE(FILE_EXISTS(name_of(131)));
    if (!row.saved.empty()) {
      EXPECT_TRUE(FILE_EXISTS(row.saved)) << row.saved;
    }
    EXPECT_EQ(FILE_EXISTS("later.vlm"), row.saved == "later.vlm");
  }
}

TEST_F(Batch, ReadChainsBesideTheCurrentFileAndEndsIt) {
  build_named_elements();
  // The rest of the file after READ does not run; the delete mark set
  // before it still deletes the file.
  std::filesystem::create_directory("jobs");
  EXPECT_EQ(run("DELETE_ON_CLOSE\nREAD next.txt\nSTATE PUMPVALVE 7\n", "jobs/a.vmb"), 1);
  EXPECT_EQ(next_, "jobs/next.vmb");
  EXPECT_FALSE(FILE_EXISTS("jobs/a.vmb"));
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 1.0f);
  // A name with a folder is taken as written, from the current folder;
  // READ without a name is passed over.
  EXPECT_EQ(run("READ\nREAD other/b\n", "jobs/b.vmb"), 1);
  EXPECT_EQ(next_, "other/b");
  // A bare name beside a batch path without a folder replaces it.
  EXPECT_EQ(run("READ there\n", "local.vmb"), 1);
  EXPECT_EQ(next_, "there.vmb");
}

TEST_F(Batch, MenuBatchRunsTheChainInBatchMode) {
  build_named_elements();
  write_whole_file("first.vmb", "STATE PUMPVALVE 0.3\nREAD second\n");
  write_whole_file("second.vmb", "K_FACTOR PUMPVALVE 4\nDELETE_ON_CLOSE\n");
  BATCH_PROCESS_DATA.BATCH_FILE = "first.vmb";
  EXPECT_EQ(IBATCH(), 2);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, 1), 0.3f);
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 1), 4.0f);
  EXPECT_TRUE(FILE_EXISTS("first.vmb"));
  EXPECT_FALSE(FILE_EXISTS("second.vmb"));
  EXPECT_EQ(DRAWING_TOOLS.IBATCH_MODE, 0);
  // A cancelled file dialog leaves no name: nothing runs.
  BATCH_PROCESS_DATA.BATCH_FILE = "";
  EXPECT_EQ(IBATCH(), 2);
}

TEST_F(Batch, AChainOfReadsStopsAfterAThousandFiles) {
  build_named_elements();
  // c1 reads c2 ... c1000 reads c1001: c1000 is the last to run.
  for (int i = 1; i <= 1001; ++i)
    write_whole_file(joined("c", std::to_string(i), ".vmb"),
                     joined("K_FACTOR PUMPVALVE ", std::to_string(i), "\nREAD c", std::to_string(i + 1), "\n"));
  std::vector<std::string> lines;
  gui_test::answer("Batch file", [&](gui_test::Window& w) {
    lines = w.texts();
    w.press("OK");
  });
  BATCH_PROCESS_DATA.BATCH_FILE = "c1.vmb";
  const long lookups = FILE_IDENTITY_LOOKUPS();
  EXPECT_EQ(IBATCH(), 2);
  // Each READ is checked against the chain with a lookup or two, not one
  // for every file run before it.
  EXPECT_LE(FILE_IDENTITY_LOOKUPS() - lookups, 3 * 1001);
  EXPECT_EQ(ELEMENTS.EL_DATA(6, 1), 1000.0f);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "c1000.vmb");
  EXPECT_EQ(DRAWING_TOOLS.IBATCH_MODE, 0);
  // A file that reads itself ends too.
  write_whole_file("self.vmb", "READ self\n");
  gui_test::answer("Batch file", [&](gui_test::Window& w) {
    lines = w.texts();
    w.press("OK");
  });
  BATCH_PROCESS_DATA.BATCH_FILE = "self.vmb";
  EXPECT_EQ(IBATCH(), 2);
  EXPECT_EQ(lines.back(), "self.vmb");
}

TEST_F(Batch, MissingFilesAreCreatedEmptyAndUnopenableOnesRefused) {
  Text<256> missing = "missing.vmb";
  int iread = 5;
  BATCH_PROCESS(UNIT, missing, iread);
  EXPECT_EQ(iread, 0);
  EXPECT_TRUE(FILE_EXISTS("missing.vmb"));
  EXPECT_EQ(read_whole_file("missing.vmb"), "");
  // A file in a folder that does not exist: from the menu the user is told.
  std::string shown;
  gui_test::answer("Batch file", [&shown](gui_test::Window& w) {
    shown = w.caption();
    w.press("OK");
  });
  BATCH_PROCESS_DATA.BATCH_FILE = "no folder/x.vmb";
  EXPECT_EQ(IBATCH(), 2);
  EXPECT_EQ(shown, "Batch file");
  EXPECT_FALSE(FILE_IS_OPEN(12));
  // The calculation's batch is refused silently.
  Text<256> nowhere = "no folder/y.vmb";
  BATCH_PROCESS(UNIT, nowhere, iread);
  EXPECT_EQ(iread, 0);
}

TEST_F(Batch, FilesThatAreNoBatchFilesDoNoHarm) {
  build_named_elements();
  CONTROLLERS.NCONT_DEF = 1;
  CONTROLLERS.RANGE_MEASURE(2, 1) = 0.0f;
  // Binary bytes, a line far past 130 characters, numbers past 32 bits,
  // a missing last line end, and arguments cut off at the end of the file.
  std::string junk;
  for (int i = 0; i < 600; ++i) junk += static_cast<char>((i * 37) % 256);
  std::string text = junk + "\n" + std::string(400, 'S') + "\nSTATE " + std::string(300, 'x') + " 1\n" +
                     "CONTROLLER_MODIFY 99999999999999 1 2\nCONTROLLER_MODIFY -1\nCALCULATE 99999999999\n"
                     "ANNOTATION BAR 99999999999999999\nREAD " + std::string(200, 'q') + "\nSTATE PUMPVALVE";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;  // CALCULATE sets its count only
  // The long STATE and READ lines are refused, not run cut.
  gui_test::answer("Batch file", [](gui_test::Window& w) { w.press("OK"); });
  gui_test::answer("File name error", [](gui_test::Window& w) { w.press("OK"); });
  run(text, "junk.vmb");
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 1.0f);
  EXPECT_EQ(CONTROLLERS.RANGE_MEASURE(2, 1), 0.0f);
  // A READ whose name is too long for a batch path is passed over: 150 + 1
  // + 120 + 4 characters.
  Text<256> deep = std::string(150, 'd') + "/a.vmb";
  std::string long_name(120, 'n');
  ASSERT_EQ(MAKE_FOLDER(std::string(150, 'd')), 0);
  write_whole_file(deep.trim(), "READ " + long_name + "\nSTATE PUMPVALVE 0.75\n");
  int iread = 0;
  BATCH_PROCESS(UNIT, deep, iread);
  EXPECT_EQ(iread, 0);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, 1), 0.75f);
}

namespace {

// The title of the network file NAME, read from a copy with the extension
// the reader wants (a backup's is VM1 .. VM9).
std::string title_of(const std::string& name, const std::string& probe) {
  std::filesystem::copy_file(name, probe, std::filesystem::copy_options::overwrite_existing);
  FILE_TO_OPEN.STORE_FILE = probe;
  const bool read = READ_NETWORK() == 0;
  std::filesystem::remove(probe);
  return read ? std::string(DESCRIPT.TITLE.trimmed()) : "unreadable";
}

}  // namespace

// A READ of a batch file that is already being read, itself or through a
// chain of others, stops the batch with a box naming it; a long chain of
// different files still runs up to the limit (above).
TEST_F(Batch, AReadOfAFileAlreadyBeingReadStopsTheBatch) {
  // out.vlm and its nine backups, each with a title of its own.
  for (int g = 9; g >= 0; --g) {
    NEW_SYSTEM1();
    DESCRIPT.TITLE = "generation " + std::to_string(g);
    FILE_TO_OPEN.STORE_FILE = "out.vlm";
    ASSERT_EQ(SAVE_NETWORK(), 0);
  }
  NEW_SYSTEM1();
  build_pump_loop();
  DESCRIPT.TITLE = "pump loop";
  FILE_TO_OPEN.STORE_FILE = "loop.vlm";
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // the first is run
    const char* named;                                       // in the box
  } rows[] = {
      {"a file that reads itself",
       {{"self.vmb", "OPEN loop.vlm\nCALCULATE\nSAVE_AS out.vlm\nREAD self\n"}},
       "self.vmb"},
      {"two files that read each other",
       {{"first.vmb", "OPEN loop.vlm\nCALCULATE\nREAD second\n"},
        {"second.vmb", "SAVE_AS out.vlm\nREAD first\nSAVE_AS other.vlm\n"}},
       "first.vmb"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> backups;
    for (int g = 1; g <= 9; ++g)
      backups.push_back(read_whole_file("out.VM" + std::to_string(g)));
    const std::string replaced = read_whole_file("out.vlm");
    for (const auto& [name, text] : row.files) write_whole_file(name, text);
    std::vector<std::string> lines;
    gui_test::answer("Batch file", [&](gui_test::Window& w) {
      lines = w.texts();
      w.press("OK");
    });
    BATCH_PROCESS_DATA.BATCH_FILE = row.files.front().first;
    EXPECT_EQ(IBATCH(), 2);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), row.named);
    // One save: one rotation, and nothing after the READ ran.
    EXPECT_FALSE(FILE_EXISTS("other.vlm"));
    EXPECT_EQ(read_whole_file("out.VM1"), replaced);
    for (int g = 2; g <= 9; ++g) EXPECT_EQ(read_whole_file("out.VM" + std::to_string(g)), backups[g - 2]) << g;
    EXPECT_EQ(title_of("out.vlm", "probe.vlm"), "pump loop");
  }
  EXPECT_EQ(title_of("out.VM2", "probe.vlm"), "generation 0");
}

// A READ of another name of a file of the chain (a link, a path through
// its folder) stops the batch as a READ of its own name does.
TEST_F(Batch, AReadOfAnotherNameOfAFileOfTheChainStopsTheBatch) {
  build_named_elements();
  write_whole_file("first.vmb", "STATE PUMPVALVE 0.5\nREAD second\n");
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("first.vmb", "alias.vmb");
  std::filesystem::create_hard_link("first.vmb", "sub/hard.vmb");
  const struct {
    const char* what;
    std::string second;  // what first.vmb's READ second runs
    const char* named;   // in the box, blank for none
  } rows[] = {
      {"through a symbolic link", "K_FACTOR PUMPVALVE 2\nREAD alias\n", "alias.vmb"},
      {"through a hard link", "K_FACTOR PUMPVALVE 2\nREAD sub/hard.vmb\n", "sub/hard.vmb"},
      {"through its folder", "K_FACTOR PUMPVALVE 2\nREAD sub/../first.vmb\n", "sub/../first.vmb"},
      {"a file of the chain read again", "K_FACTOR PUMPVALVE 2\nREAD first\n", "first.vmb"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    write_whole_file("second.vmb", row.second + "STATE PUMPVALVE 0.25\n");
    std::vector<std::string> lines;
    gui_test::answer("Batch file", [&](gui_test::Window& w) {
      lines = w.texts();
      w.press("OK");
    });
    ELEMENTS.EL_DATA(9, 1) = 1.0f;
    BATCH_PROCESS_DATA.BATCH_FILE = "first.vmb";
    EXPECT_EQ(IBATCH(), 2);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), row.named);
    EXPECT_EQ(ELEMENTS.EL_DATA(6, 1), 2.0f);
    EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(9, 1), 0.5f);  // nothing after the READ ran
  }
  EXPECT_TRUE(gui_test::problems().empty());
}

// The same batch file run twice: the second SAVE_AS of a name without an
// extension replaces the first run's file, which becomes the newest backup;
// OPEN of a name whose extension is in capitals reads the file of that name
// in small letters when there is none in capitals.
TEST_F(Batch, ASecondRunReplacesItsResultWithABackup) {
  build_pump_loop();
  const std::string batch = "OPEN base.VLM\nCALCULATE\nSAVE_AS result\n";
  std::string first;
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    DESCRIPT.TITLE = "base " + std::to_string(pass);
    FILE_TO_OPEN.STORE_FILE = "base.vlm";
    ASSERT_EQ(SAVE_NETWORK(), 0);
    NEW_SYSTEM1();
    run(batch);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trim(), "result.vlm");
    EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "base " + std::to_string(pass));
    EXPECT_EQ(PFDAT.ICAL, 1);
    if (pass == 1) first = read_whole_file("result.vlm");
  }
  EXPECT_EQ(read_whole_file("result.VM1"), first);
  EXPECT_FALSE(FILE_EXISTS("result.VM2"));
  EXPECT_EQ(title_of("result.vlm", "probe.vlm"), "base 2");
}
