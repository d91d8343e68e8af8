// The analysis driver in this process: its guard, the changes it makes to the
// network, its log, interactive and batch runs, and the boxes of the flow
// iteration answered as a user would.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "fresh_results.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "solver/solver.h"
#include "test_support.h"
#include "tests/pdf_text.h"

namespace {

// A pump loop of water: branch 1 a pump from junction 1 to 2, branch 2 back
// through 200 m of 100 mm pipe; reference 1.5 bar at junction 1.
class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    folder_ = test_folder();
    NEW_SYSTEM1();
    // A new network keeps these: they belong to the run, not the network.
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    DRAWING_TOOLS.NBATCH_ABORT = 0;
    build_pump_loop();
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    NO_CHANGES();
  }
  void TearDown() override {
    SET_CLOCK_FOR_TESTS("", "");
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
  }
  // A third branch beside the pump loop's, a check valve passed against its
  // own direction.
  static void add_shut_check_valve() {
    add_branch(2, 1, {KIND_CHECK_VALVE});
    fill_with_water(3);
    ELEMENTS.IEL_DATA(3, IGET_JPOS(3, 1)) = 1;
  }
  static int count(const std::string& caption) {
    auto c = gui_test::opened_captions();
    return static_cast<int>(std::count(c.begin(), c.end(), caption));
  }
  std::string folder_;
};

TEST_F(Driver, CompletedAnalysisStampsAndCountsAChange) {
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
  EXPECT_EQ(ICALCULATE(), 2);
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(DRAWING_TOOLS.IN_CALCULATE, 0);
  EXPECT_EQ(NOUPDATE.INONE, 1);  // the busy gate is open again
  EXPECT_GE(DRAWING_TOOLS.NSAVES, 1);
  EXPECT_EQ(DATES.ETAD.view(), " 5-Jan-2008");
  EXPECT_EQ(DATES.EMIT.view(), "14:03:59");
  // The fluid went into the elements.
  EXPECT_EQ(ELEMENTS.ELEM_DENS(2), 998.2f);
  EXPECT_EQ(count("Set up Analysis"), 1);
  EXPECT_EQ(count("Calculation of flow rates"), 1);
  EXPECT_EQ(count("Analysis warnings"), 0);
  EXPECT_FALSE(FILE_IS_OPEN(LOG_UNIT));
}

TEST_F(Driver, SecondCalculateWhileOneRunsDoesNothingMore) {
  PFDAT.ICAL = 1;
  RESULTS_TAKEN();
  DRAWING_TOOLS.IN_CALCULATE = 1;
  EXPECT_EQ(ICALCULATE(), 2);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(DRAWING_TOOLS.IN_CALCULATE, 1);
  EXPECT_TRUE(gui_test::opened_captions().empty());
  EXPECT_FALSE(FILE_EXISTS(folder_ + "/loop.log"));
}

TEST_F(Driver, EmptyBranchGetsAPipeAndAWarning) {
  add_junction(3, 20.0f, 0.0f);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(2, 3, {});
  std::string shown;
  gui_test::answer("Analysis warnings", [&shown](gui_test::Window& w) {
    shown = w.field(1);
    w.press("OK");
  });
  ICALCULATE();
  EXPECT_EQ(BRANCHES.NELEM(3), 1);
  int j = IGET_JPOS(3, 1);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(j), KIND_PIPE);
  EXPECT_EQ(ELEMENTS.EL_DATA(2, j), 0.0f);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, j), 1.0f);
  EXPECT_NE(shown.find('1'), std::string::npos) << shown;
  std::string log = read_whole_file(folder_ + "/loop.log");
  EXPECT_NE(log.find("Warning - branch    3 contained no elements\n          Zero length pipe inserted\n"),
            std::string::npos)
      << log;
}

TEST_F(Driver, LogThatCannotBeOpenedDoesNotStopTheAnalysis) {
  FILE_TO_OPEN.STORE_FILE = folder_ + "/no such folder/loop.vlm";
  std::vector<std::string> texts;
  gui_test::answer("Analysis warnings", [&texts](gui_test::Window& w) {
    texts = w.texts();
    w.press("OK");
  });
  ICALCULATE();
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(count("Analysis warnings"), 1);  // says the log is missing
  EXPECT_NE(std::find(texts.begin(), texts.end(), "The log file cannot be written:"), texts.end());
}

TEST_F(Driver, LogThatCannotBeWrittenCountsAsAWarning) {
  // A full disk, as the file-size limit of this process makes it: the log
  // opens but takes nothing.
  FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
  IGNORE_FILE_SIZE_SIGNAL();
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit none = old;
  none.rlim_cur = 0;
  // The listing in the current folder cannot be written either.
  std::vector<std::string> listing_texts;
  gui_test::answer("File write error", [&listing_texts](gui_test::Window& w) {
    listing_texts = w.texts();
    w.press("OK");
  });
  std::string warnings;
  gui_test::answer("Analysis warnings", [&warnings](gui_test::Window& w) {
    warnings = w.field(1);
    w.press("OK");
  });
  setrlimit(RLIMIT_FSIZE, &none);
  ICALCULATE();
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(count("Analysis warnings"), 1);
  EXPECT_NE(std::find(listing_texts.begin(), listing_texts.end(), "The file startp.lis could not be written."),
            listing_texts.end());
  EXPECT_NE(warnings.find_first_of("123456789"), std::string::npos) << warnings;
}

// A log or listing that is not a regular file (a FIFO, or a link to one)
// would hold the analysis once the pipe's buffer is full: it is not written,
// the user is told that it cannot be written, and the analysis goes on.
TEST_F(Driver, ALogOrListingThatIsAFifoIsNotWrittenAndTheAnalysisGoesOn) {
  const struct {
    const char* what;
    const char* fifo;   // made in the network's folder
    const char* name;   // the log's or listing's name there, a link to the FIFO when it differs
    const char* caption;
    const char* line;   // a line of the notice
    bool counted;       // a warning of the analysis too, told after it
  } rows[] = {
      {"the log a FIFO", "loop.log", "loop.log", "Analysis warnings", "The log file cannot be written:", false},
      {"the log a link to a FIFO", "pipe", "loop.log", "Analysis warnings", "The log file cannot be written:",
       false},
      {"the listing a FIFO", "startp.lis", "startp.lis", "File write error",
       "The file startp.lis could not be written.", true},
  };
  const auto here = std::filesystem::current_path();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    gui_test::reset();
    const std::string folder = test_folder() + "/" + std::to_string(&row - rows);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder + "/" + row.fifo).c_str(), 0644), 0);
    if (std::string(row.fifo) != row.name) std::filesystem::create_symlink(row.fifo, folder + "/" + row.name);
    NEW_SYSTEM1();
    build_pump_loop();
    FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
    std::vector<std::string> texts;
    gui_test::answer(row.caption, [&texts](gui_test::Window& w) {
      texts = w.texts();
      w.press("OK");
    });
    std::string warnings;
    if (row.counted) {
      gui_test::answer("Analysis warnings", [&warnings](gui_test::Window& w) {
        warnings = w.field(1);
        w.press("OK");
      });
    }
    std::filesystem::current_path(folder);  // the listing is written in the current folder
    ICALCULATE();
    std::filesystem::current_path(here);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), row.line), texts.end());
    if (row.counted) {
      EXPECT_NE(warnings.find_first_of("123456789"), std::string::npos) << warnings;
    }
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_EQ(DRAWING_TOOLS.IN_CALCULATE, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(folder + "/" + row.fifo));
  }
}

TEST_F(Driver, InteractiveModeWithoutBatchFileStillCalculates) {
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  ICALCULATE();
  EXPECT_EQ(PFDAT.ICAL, 1);
}

TEST_F(Driver, InteractiveTimerCalculatesEveryPeriod) {
  DRAWING_TOOLS.PERIOD_INTERACTIVE = 3;
  DRAWING_TOOLS.INT_COUNTDOWN = 0;
  CALC_INTERACTIVE();
  CALC_INTERACTIVE();
  EXPECT_EQ(count("Set up Analysis"), 0);
  CALC_INTERACTIVE();
  EXPECT_EQ(count("Set up Analysis"), 1);
  EXPECT_EQ(DRAWING_TOOLS.INT_COUNTDOWN, 0);
}

TEST_F(Driver, BatchAbortIntervalOfZeroAsksAfterEverySolve) {
  DRAWING_TOOLS.IBATCH_MODE = 1;
  DRAWING_TOOLS.NBATCH_ABORT = 0;
  gui_test::answer("Warning", [](gui_test::Window& w) { w.press("Continue"); });
  gui_test::answer("Warning", [](gui_test::Window& w) { w.press("Accept"); });
  ICALCULATE();
  EXPECT_EQ(LAST_FLOW_ITERATIONS(), 2);
  EXPECT_EQ(count("Warning"), 2);
  EXPECT_EQ(PFDAT.ICAL, 1);  // accepted flows are results
}

TEST_F(Driver, InletPressureListingShowsTheLastPressurePassWhenABoxWaits) {
  // The listing goes to the current folder.
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  const std::string listing = folder_ + "/startp.lis";
  // A box after every solve: each time the file holds the inlet pressures
  // the elements carry, those of the last pressure pass.
  DRAWING_TOOLS.IBATCH_MODE = 1;
  DRAWING_TOOLS.NBATCH_ABORT = 1;
  int boxes = 0, listed = 0, mismatched = 0;
  std::function<void(gui_test::Window&)> look = [&](gui_test::Window& w) {
    ++boxes;
    if (FILE_EXISTS(listing)) {
      ++listed;
      std::string expected = "Branch    ielem   jpos  pressure\n";
      for (int b = 1; b <= 2; ++b) expected += LIST_LINE({b, 1, b, ELEMENTS.ELEM_P1(b)}) + "\n";
      if (read_whole_file(listing) != expected) ++mismatched;
    }
    w.press(boxes < 400 ? "Continue" : "Accept");
  };
  for (int n = 0; n < 400; ++n) gui_test::answer("Warning", look);
  ICALCULATE();
  std::filesystem::current_path(saved);
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_GT(listed, 0);
  EXPECT_LT(listed, boxes);  // no pressure pass in the first iterations
  EXPECT_EQ(mismatched, 0);
  // At the end it holds the last pass of the run.
  std::string expected = "Branch    ielem   jpos  pressure\n";
  for (int b = 1; b <= 2; ++b) expected += LIST_LINE({b, 1, b, ELEMENTS.ELEM_P1(b)}) + "\n";
  EXPECT_EQ(read_whole_file(listing), expected);
}

// The inlet pressures and their listing with kept state and without: the
// walk a run may put off until it stops gives the bits of the walk at every
// pressure pass, in a loop with a pump (whose coefficients the walk writes)
// and in one with a shut-off check valve too.
TEST_F(Driver, InletPressuresAreTheSameWithAndWithoutKeptState) {
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  struct Run {
    std::vector<unsigned> p1;
    std::vector<float> coeff;
    std::string listing;
    int iterations = 0;
  };
  auto run = [this](int ioff) {
    KEPT_STATE.IOFF = ioff;
    std::filesystem::remove(folder_ + "/startp.lis");
    ICALCULATE();
    KEPT_STATE.IOFF = 0;
    Run r;
    for (int j = 1; j <= MAX_ELEMENTS; ++j) r.p1.push_back(std::bit_cast<unsigned>(ELEMENTS.ELEM_P1(j)));
    for (int k = 1; k <= 3; ++k) r.coeff.push_back(PUMP_DATA.COEFF(k, 1));
    r.listing = read_whole_file(folder_ + "/startp.lis");
    r.iterations = LAST_FLOW_ITERATIONS();
    return r;
  };
  for (const bool check_valve : {false, true}) {
    SCOPED_TRACE(check_valve ? "with a check valve" : "pump and pipe");
    if (check_valve) add_shut_check_valve();
    const Run kept = run(0), afresh = run(1);
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_GT(kept.iterations, 2);
    EXPECT_EQ(kept.iterations, afresh.iterations);
    EXPECT_EQ(kept.p1, afresh.p1);
    EXPECT_EQ(kept.coeff, afresh.coeff);
    EXPECT_EQ(kept.listing, afresh.listing);
    EXPECT_NE(kept.listing.find(LIST_LINE({2, 1, IGET_JPOS(2, 1), ELEMENTS.ELEM_P1(IGET_JPOS(2, 1))})),
              std::string::npos);
  }
  std::filesystem::current_path(saved);
}

// Where nothing measures a pressure, a pass's junction pressures are worked
// out with its put-off walk, from the flows and laws the pass found, after
// the next solve has moved the flows on: the listing each box shows and the
// pressures at the end are those of working them out at every pass.
TEST_F(Driver, PressuresPutOffWithTheWalkAreThoseOfTheirPass) {
  std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  DRAWING_TOOLS.IBATCH_MODE = 1;
  DRAWING_TOOLS.NBATCH_ABORT = 1;
  struct Run {
    std::vector<std::string> listings;  // at each box
    std::vector<std::vector<unsigned>> at_boxes;  // the junction pressures at each box
    std::vector<unsigned> pressures;
    int iterations = 0;
  };
  auto run = [this](int ioff) {
    KEPT_STATE.IOFF = ioff;
    std::filesystem::remove(folder_ + "/startp.lis");
    PFDA7.PNODE.fill(0.0f);  // what the boxes before the first pass show
    Run r;
    // Each box answered queues the answer to the next, so none is left over.
    std::function<void(gui_test::Window&)> look;
    look = [&r, &look, this](gui_test::Window& w) {
      r.listings.push_back(FILE_EXISTS(folder_ + "/startp.lis") ? read_whole_file(folder_ + "/startp.lis") : "");
      std::vector<unsigned> p;
      for (int k = 1; k <= PFDAT.NNODE; ++k) p.push_back(std::bit_cast<unsigned>(PFDA7.PNODE(k)));
      r.at_boxes.push_back(p);
      if (r.listings.size() < 400) {
        gui_test::answer("Warning", look);
        w.press("Continue");
      } else {
        w.press("Accept");
      }
    };
    gui_test::answer("Warning", look);
    ICALCULATE();
    gui_test::reset();  // the answer queued for a box the converged run did not show
    KEPT_STATE.IOFF = 0;
    for (int k = 1; k <= PFDAT.NNODE; ++k) r.pressures.push_back(std::bit_cast<unsigned>(PFDA7.PNODE(k)));
    r.iterations = LAST_FLOW_ITERATIONS();
    return r;
  };
  for (const bool check_valve : {false, true}) {
    SCOPED_TRACE(check_valve ? "with a check valve" : "pump and pipe");
    if (check_valve) add_shut_check_valve();
    const Run kept = run(0), afresh = run(1);
    EXPECT_EQ(PFDAT.ICAL, 1);
    EXPECT_EQ(kept.iterations, afresh.iterations);
    ASSERT_GT(kept.listings.size(), 2u);
    EXPECT_EQ(kept.listings, afresh.listings);
    EXPECT_EQ(kept.at_boxes, afresh.at_boxes);
    EXPECT_EQ(kept.pressures, afresh.pressures);
    // Some box shows a pass's pressures, not only the empty start.
    EXPECT_NE(std::count(kept.listings.begin(), kept.listings.end(), ""), static_cast<long>(kept.listings.size()));
  }
  std::filesystem::current_path(saved);
}

TEST_F(Driver, HaltThenAbortKeepsTheFlowsAsResults) {
  gui_test::answer("Calculation of flow rates", [](gui_test::Window& w) { w.press("Halt"); });
  std::string first_line;
  gui_test::answer("Warning", [&first_line](gui_test::Window& w) {
    first_line = w.button_text(2);
    w.press(2);
  });
  ICALCULATE();
  EXPECT_EQ(first_line, "Abort");
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_LT(LAST_FLOW_ITERATIONS(), 50);
}

// A run stopped before it converged keeps its flows as the results, and
// says so: the log in one line with the solves and the flow tolerance the
// box showed, the printed report beside its calculation date and time.
// Accepted after the batch's interval of two solves; halted in its window
// and aborted; then calculated to the end, which says nothing.
TEST_F(Driver, AStoppedRunSaysSoInTheLogAndTheReport) {
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
  struct Shown {
    std::string solves, tolerance;
  };
  // The box's own solves and flow tolerance, and a press of its second button.
  auto stop = [](Shown& shown) {
    return [&shown](gui_test::Window& w) {
      shown = {w.field(1), w.field(2)};
      w.press(2);
    };
  };
  auto report = [this] {
    gui_test::answer_printer(folder_ + "/report.pdf");
    EXPECT_EQ(PRINT_DATA2(), 2);
    return read_whole_file(folder_ + "/loop.lis");
  };
  const std::string log = folder_ + "/loop.log";
  const struct {
    const char* what;
    const char* stopped;  // the log's words
  } rows[] = {{"accepted", " Not converged: accepted after "},
              {"halted and aborted", " Not converged: aborted after "}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Shown shown;
    if (row.stopped == rows[0].stopped) {
      DRAWING_TOOLS.IBATCH_MODE = 1;
      DRAWING_TOOLS.NBATCH_ABORT = 2;
    } else {
      gui_test::answer("Calculation of flow rates", [](gui_test::Window& w) { w.press("Halt"); });
    }
    gui_test::answer("Warning", stop(shown));
    ICALCULATE();
    DRAWING_TOOLS.IBATCH_MODE = 0;
    ASSERT_EQ(PFDAT.ICAL, 1);
    ASSERT_FALSE(LAST_FLOW_CONVERGED());
    const std::string text = read_whole_file(log);
    const std::size_t at = text.find(row.stopped);
    ASSERT_NE(at, std::string::npos) << text;
    char* end = nullptr;
    const char* from = text.c_str() + at + std::string(row.stopped).size();
    EXPECT_EQ(std::strtol(from, &end, 10), std::stol(shown.solves));
    const std::string solves = shown.solves == "1" ? " solve" : " solves";
    const std::string middle = solves + " at flow tolerance ";
    ASSERT_EQ(std::string(end, middle.size()), middle) << text;
    const double tolerance = std::strtod(end + middle.size(), &end);
    EXPECT_NEAR(tolerance, std::stod(shown.tolerance), 1e-6 * tolerance);
    EXPECT_EQ(std::string(end, text.find('\n', at) - (end - text.c_str())), " %");
    // The report's title line, under the date and time of the banner.
    const std::string lis = report();
    const std::size_t title = lis.find("\nTitle: ");
    ASSERT_NE(title, std::string::npos) << lis;
    const std::string line = lis.substr(title + 1, lis.find('\n', title + 1) - title - 1);
    const std::string note = " Not converged: " + shown.solves + solves + ", flow tolerance ";
    ASSERT_EQ(line.substr(89, note.size()), note) << line;
    EXPECT_NEAR(std::strtod(line.c_str() + 89 + note.size(), &end), tolerance, 1e-6 * tolerance) << line;
    EXPECT_EQ(std::string(end, 2), " %") << line;
    // The page shows the line the list file holds.
    const auto pages = pdf_texts(read_whole_file(folder_ + "/report.pdf"));
    ASSERT_FALSE(pages.empty());
    bool on_paper = false;
    for (const auto& t : pages[0]) on_paper = on_paper || t.text == line;
    EXPECT_TRUE(on_paper) << line;
  }
  // Calculated to the end: no word of it, in the log or on the page.
  ICALCULATE();
  ASSERT_TRUE(LAST_FLOW_CONVERGED());
  EXPECT_EQ(read_whole_file(log).find("Not converged"), std::string::npos);
  EXPECT_EQ(report().find("Not converged"), std::string::npos);
  EXPECT_EQ(gui_test::pending_answers(), 0);
}

TEST_F(Driver, AnalysingTheResultAgainGivesTheSameBits) {
  // The pump loop with library water, a 100 kW heater and a reference
  // exchanger at the branch temperature closing the loop at junction 1. Each row's network
  // is first analysed plain, straight from what is stored; then built again,
  // taken through the row's earlier runs, and analysed plain twice: all three
  // plain results agree bit for bit, and the branch temperature stays.
  struct Case {
    const char* what;
    float temp, dens, visc, cp, vap;  // as stored in the branches
    bool thermal_first;
    float density_wanted;  // water at the branch temperature, steam tables
  };
  const Case cases[] = {
      {"stale stored properties", 60.0f, 1100.0f, 3.0f, 4.5f, 0.5f, false, 983.2f},
      {"viscosity 0 at 80 deg C", 80.0f, 0.0f, 0.0f, 0.0f, 0.0f, false, 971.8f},
      {"a thermal run, then plain ones", 60.0f, 1100.0f, 3.0f, 4.5f, 0.5f, true, 983.2f},
  };
  auto build = [this](const Case& c) {
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    FILE_TO_OPEN.STORE_FILE = folder_ + "/loop.vlm";
    build_pump_loop();
    BRANCHES.NBRANCH = 1;  // branch 2 again, with the exchangers after its pipe
    add_branch(2, 1, {KIND_PIPE, KIND_HEATEX_HOT, KIND_HEATEX_COLD});
    const int pipe = IGET_JPOS(2, 1), heater = IGET_JPOS(2, 2), reference = IGET_JPOS(2, 3);
    ELEMENTS.EL_DATA(2, pipe) = 200.0f;
    ELEMENTS.IEL_DATA(1, heater) = 1;  // built-in data, a duty exchanger
    ELEMENTS.EL_DATA(10, heater) = 100.0f;
    ELEMENTS.IEL_DATA(1, reference) = 1025;  // a reference exchanger
    ELEMENTS.EL_DATA(10, reference) = c.temp;
    for (int b = 1; b <= 2; ++b) {
      BRANCHES.IFLUID_TYPE(b) = 2;  // water from the library
      BRANCHES.BRANCH_ROUGH(b) = 0.046f;
      BRANCHES.BRANCH_TEMP(b) = c.temp;
      BRANCHES.BRANCH_DENS(b) = c.dens;
      BRANCHES.BRANCH_VISC(b) = c.visc;
      BRANCHES.BRANCH_CP(b) = c.cp;
      BRANCHES.BRANCH_VAP(b) = c.vap;
    }
  };
  auto plain = []() {
    DRAWING_TOOLS.ITHERM_REQ = 1;
    ICALCULATE();
    EXPECT_EQ(PFDAT.ICAL, 1);
    return analysis_result_bits();
  };
  for (const Case& c : cases) {
    build(c);
    const std::vector<std::uint32_t> from_file = plain();
    build(c);
    if (c.thermal_first) {
      DRAWING_TOOLS.ITHERM_REQ = 0;
      ICALCULATE();
      ASSERT_EQ(PFDAT.ICAL, 1) << c.what;
      ASSERT_TRUE(THERMAL.THERMAL_REQUIRED) << c.what;
    }
    const std::vector<std::uint32_t> first = plain();
    const std::vector<std::uint32_t> again = plain();
    EXPECT_EQ(first, from_file) << c.what;
    EXPECT_EQ(again, first) << c.what;
    for (int b = 1; b <= 2; ++b) EXPECT_EQ(BRANCHES.BRANCH_TEMP(b), c.temp) << c.what;
    EXPECT_NEAR(ELEMENTS.ELEM_DENS(IGET_JPOS(2, 1)), c.density_wanted, 0.3f) << c.what;
    EXPECT_EQ(count("Analysis warnings"), 0) << c.what;
  }
}

TEST_F(Driver, NoLoopGivesTheInsufficientBranchesBox) {
  BRANCHES.IDEACTIVATE(2) = 1;  // the pump branch is left with free ends
  gui_test::answer("Analysis Aborted", [](gui_test::Window& w) { w.press(1); });
  ICALCULATE();
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(PFDAT.ICAL, 0);
  EXPECT_EQ(count("Analysis Aborted"), 1);
  EXPECT_EQ(DRAWING_TOOLS.IN_CALCULATE, 0);
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  gui_test::reset();
  ICALCULATE();
  EXPECT_EQ(count("Analysis Aborted"), 0);  // silent in interactive mode
}

}  // namespace
