// The result exchange file: which branches carry numbers, the record layout,
// the file's name, records left from an earlier run, and a file that cannot
// be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "solver/solver.h"
#include "tests/test_support.h"

namespace {

struct Record {
  std::string name;
  float flow = 0.0f, velocity = 0.0f;
};

Record record(const std::string& bytes, int I) {
  Record r;
  const std::size_t at = 48 * static_cast<std::size_t>(I - 1);
  if (bytes.size() < at + 48) return r;
  r.name = bytes.substr(at, 40);
  std::memcpy(&r.flow, bytes.data() + at + 40, 4);  // little-endian, as the test machine
  std::memcpy(&r.velocity, bytes.data() + at + 44, 4);
  return r;
}

// Four branches between junctions 1 and 2, 100 mm, water of 1000 kg/m3;
// branches 1 and 3 analysed at list positions 1 and 2 with 5 and 10 kg/s.
class ExchangeFile : public ::testing::Test {
 protected:
  std::string folder;
  void SetUp() override {
    folder = test_folder();
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    for (int b = 1; b <= 4; ++b) {
      add_branch(1, 2, {KIND_PIPE});
      BRANCHES.BRANCH_DENS(b) = 1000.0f;
    }
    BRANCHES_TEXT.BRANCH_NAMES(1) = "Feed";
    BRANCHES_TEXT.BRANCH_NAMES(2) = "Spare!";
    BRANCHES_TEXT.BRANCH_NAMES(3) = "Main!";
    BRANCHES_TEXT.BRANCH_NAMES(4) = "Bypass";
    PFDAT.ICAL = 1;
    PFDA4.NBRANCH_REQUIRED = 2;
    PFDA4.IREQUIRED_BRANCH(1) = 1;
    PFDA4.IREQUIRED_BRANCH(2) = 3;
    PFDA7.Q0(1) = 5.0f;
    PFDA7.Q0(2) = 10.0f;
    DRAWING_TOOLS.INTERACTIVE_MODE = 1;
    FILE_TO_OPEN.STORE_FILE = folder + "/plant.vlm";
  }
  void TearDown() override {
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    FILE_TO_OPEN.STORE_FILE = "";
    PFDAT.ICAL = 0;
  }
  std::string written() { return read_whole_file(folder + "/plant.vmi"); }
};

}  // namespace

TEST_F(ExchangeFile, MarkedAnalysedBranchesCarryFlowAndVelocity) {
  PRINT_ALL_BRANCHES();
  const std::string bytes = written();
  ASSERT_EQ(bytes.size(), 4u * 48u);
  // Branch 3: 10 / 1000 x 3600 = 36.0 m3/h; 0.01 / (0.1^2 x 3.1415925 / 4)
  // = 1.2732395 m/s (single precision).
  Record r3 = record(bytes, 3);
  EXPECT_EQ(r3.name, std::string("Main!") + std::string(35, ' '));
  EXPECT_FLOAT_EQ(r3.flow, 36.0f);
  EXPECT_FLOAT_EQ(r3.velocity, 1.2732395f);
  // Unmarked (1 is analysed, 4 not) and marked but not analysed (2): zeros.
  for (int I : {1, 2, 4}) {
    Record r = record(bytes, I);
    EXPECT_EQ(r.flow, 0.0f) << I;
    EXPECT_EQ(r.velocity, 0.0f) << I;
  }
  EXPECT_EQ(record(bytes, 1).name.substr(0, 5), "Feed ");
}

TEST_F(ExchangeFile, WithoutValidResultsOrABoreTheNumbersAreZero) {
  BRANCHES.BRANCH_DIA(3) = 0.0f;
  PRINT_ALL_BRANCHES();
  Record r3 = record(written(), 3);
  EXPECT_FLOAT_EQ(r3.flow, 36.0f);
  EXPECT_EQ(r3.velocity, 0.0f);
  EXPECT_TRUE(std::signbit(r3.velocity));  // -0.0
  PFDAT.ICAL = 0;
  PRINT_ALL_BRANCHES();
  r3 = record(written(), 3);
  EXPECT_EQ(r3.flow, 0.0f);
  EXPECT_FALSE(std::signbit(r3.velocity));
}

TEST_F(ExchangeFile, ABranchWithoutDensityIsTakenAsWater) {
  // 2.5 kg/s at density 0: 2.5 / 1000 x 3600 = 9.0 m3/h, as the report takes it.
  BRANCHES.BRANCH_DENS(3) = 0.0f;
  PFDA7.Q0(2) = 2.5f;
  PRINT_ALL_BRANCHES();
  Record r3 = record(written(), 3);
  EXPECT_FLOAT_EQ(r3.flow, 9.0f);
  EXPECT_TRUE(std::isfinite(r3.velocity));
}

TEST_F(ExchangeFile, OnlyInInteractiveMode) {
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  PRINT_ALL_BRANCHES();
  EXPECT_FALSE(FILE_EXISTS(folder + "/plant.vmi"));
}

TEST_F(ExchangeFile, RecordsBeyondTheLastBranchKeepTheirValues) {
  PRINT_ALL_BRANCHES();
  const std::string before = written();
  BRANCHES.NBRANCH = 2;
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Feed!";
  PRINT_ALL_BRANCHES();
  const std::string after = written();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(96), before.substr(96));
  // 5 / 1000 x 3600 = 18.0 m3/h.
  EXPECT_FLOAT_EQ(record(after, 1).flow, 18.0f);
}

TEST_F(ExchangeFile, UnnamedNetworkWritesInteractInTheCurrentFolder) {
  FILE_TO_OPEN.STORE_FILE = "";
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  PRINT_ALL_BRANCHES();
  std::filesystem::current_path(here);
  EXPECT_EQ(read_whole_file(folder + "/interact.vmi").size(), 4u * 48u);
}

TEST_F(ExchangeFile, AFileThatCannotBeWrittenIsGivenUp) {
  // A folder in the file's place: every attempt fails, and the writer returns.
  std::filesystem::create_directory(folder + "/plant.vmi");
  PRINT_ALL_BRANCHES();
  EXPECT_TRUE(FOLDER_EXISTS(folder + "/plant.vmi"));
}

// A whole analysis in interactive mode writes the file at its end: the pump
// loop's pump branch, marked, carries its solved mass flow over the density
// 998.2 kg/m3 in m3/h.
TEST(ExchangeFileAfterAnalysis, WrittenAtTheEndOfAnInteractiveAnalysis) {
  gui_test::reset();
  const std::string folder = test_folder();
  NEW_SYSTEM1();
  DRAWING_TOOLS.IN_CALCULATE = 0;
  DRAWING_TOOLS.IBATCH_MODE = 0;
  build_pump_loop();
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Pump!";
  FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  ICALCULATE();
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  ASSERT_EQ(PFDAT.ICAL, 1);
  const int ii = PFDA4.IREQUIRED_BRANCH(1) == 1 ? 1 : 2;
  const std::string bytes = read_whole_file(folder + "/loop.vmi");
  ASSERT_EQ(bytes.size(), 2u * 48u);
  EXPECT_FLOAT_EQ(record(bytes, 1).flow, PFDA7.Q0(ii) / 998.2f * 3600.0f);
  EXPECT_GT(record(bytes, 1).flow, 0.0f);
  EXPECT_EQ(record(bytes, 2).flow, 0.0f);
  FILE_TO_OPEN.STORE_FILE = "";
  PFDAT.ICAL = 0;
}

// A reader polling the file from another process while interactive analyses
// alternate between two networks sees whole files of one analysis only: the
// file is replaced whole, never rewritten under the reader.
TEST(ExchangeFileAfterAnalysis, AReaderNeverSeesRecordsOfTwoAnalyses) {
  gui_test::reset();
  const std::string folder = test_folder();
  const std::string exchange = folder + "/loop.vmi";
  const std::string stop = folder + "/stop";
  const std::string seen = folder + "/seen";
  // The pump loop, its two branches marked, and 100 hidden branches that
  // stretch the file over several stream buffers; every name starts with
  // the network's letter. The hidden branches are dead ends: as loops they
  // would make each of the 200 analyses solve for 100 meshes.
  auto network = [&](char letter) {
    NEW_SYSTEM1();
    DRAWING_TOOLS.IN_CALCULATE = 0;
    DRAWING_TOOLS.IBATCH_MODE = 0;
    build_pump_loop();
    for (int k = 0; k < 100; ++k) {
      add_junction(3 + k, 10.0f + static_cast<float>(k), 5.0f);
      add_branch(-2, 3 + k, {KIND_PIPE});
    }
    JUNCTIONS.JUNC_REF = 103;
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
      BRANCHES_TEXT.BRANCH_NAMES(b) = std::string(1, letter) + (b <= 2 ? " loop!" : " spare");
    FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
  };
  network('A');
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  ICALCULATE();
  ASSERT_EQ(PFDAT.ICAL, 1);  // the dead ends analyse
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    // Exit 1 at a file holding both letters; the count of whole files read
    // goes to SEEN.
    long whole = 0;
    while (!FILE_EXISTS(stop)) {
      const std::string bytes = read_whole_file(exchange);
      if (bytes.size() < 48) continue;
      const char first = bytes[0];
      for (std::size_t at = 0; at + 48 <= bytes.size(); at += 48)
        if (bytes[at] != first) std::_Exit(1);
      ++whole;
    }
    write_whole_file(seen, std::to_string(whole));
    std::_Exit(0);
  }
  for (int run = 1; run <= 200; ++run) {
    network(run % 2 == 0 ? 'A' : 'B');
    DRAWING_TOOLS.INTERACTIVE_MODE = 1;
    ICALCULATE();
  }
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  write_whole_file(stop, "");
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a file held records of both networks";
  EXPECT_GT(std::stol("0" + read_whole_file(seen)), 0);
  // The last analysis was of A: its records, and no file left beside it.
  const std::string bytes = read_whole_file(exchange);
  ASSERT_EQ(bytes.size(), 102u * 48u);
  EXPECT_EQ(bytes[0], 'A');
  int beside = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    beside += e.path().filename().string().rfind("loop.vmi", 0) == 0;
  EXPECT_EQ(beside, 1);
  FILE_TO_OPEN.STORE_FILE = "";
  PFDAT.ICAL = 0;
}
