// The result exchange file: which branches carry numbers, the record layout,
// the file's name, records left from an earlier run, and a file that cannot
// be written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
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
    RESULTS_TAKEN();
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
  RESULTS_TAKEN();  // the results of this network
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
  RESULTS_TAKEN();  // the results of this network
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
  RESULTS_TAKEN();  // the results of this network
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
  new_pump_loop_for_analysis();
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
}

// Two readers in other processes read the file whole again and again while
// interactive analyses alternate between two networks: one keeps the file
// open, as readers of fixed-record files do, and takes a read lock over
// each read; one opens it for every read and takes no lock. Both see every
// analysis (each waits until both have seen it); the reads holding records
// of both networks are counted. The file is written in place by one write
// under a write lock, so the locking reader never meets one part-way.
TEST(ExchangeFileAfterAnalysis, ReadersSeeEveryAnalysisWholeAndAHardLinkHolds) {
  gui_test::reset();
  const std::string folder = test_folder();
  const std::string exchange = folder + "/loop.vmi";
  // The pump loop, its two branches marked, and 100 hidden branches that
  // stretch the file over two pages; every name starts with the network's
  // letter. The hidden branches are dead ends: as loops they would make each
  // of the 200 analyses solve for 100 meshes.
  auto network = [&](char letter) {
    new_pump_loop_for_analysis();
    for (int k = 0; k < 100; ++k) {
      add_junction(3 + k, 10.0f + static_cast<float>(k), 5.0f);
      add_branch(-2, 3 + k, {KIND_PIPE});
    }
    JUNCTIONS.JUNC_REF = 103;
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b)
      BRANCHES_TEXT.BRANCH_NAMES(b) = std::string(1, letter) + (b <= 2 ? " loop!" : " spare");
    FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
  };
  constexpr std::size_t SIZE = 102 * 48;
  network('A');
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  ICALCULATE();
  ASSERT_EQ(PFDAT.ICAL, 1);  // the dead ends analyse
  ASSERT_EQ(::link(exchange.c_str(), (folder + "/linked.vmi").c_str()), 0);
  int stop_pipe[2];
  ASSERT_EQ(::pipe(stop_pipe), 0);
  struct Reader {
    bool keeps_open;
    int seen[2];
    pid_t pid;
    std::string counts;
  } readers[2] = {{true, {-1, -1}, -1, folder + "/kept_open"}, {false, {-1, -1}, -1, folder + "/reopened"}};
  for (Reader& r : readers) {
    ASSERT_EQ(::pipe(r.seen), 0);
    r.pid = ::fork();
    ASSERT_GE(r.pid, 0);
    if (r.pid != 0) continue;
    // Each new letter goes up the reader's pipe; at the end the counts of
    // whole and mixed reads go to its file. Stops when the stop pipe closes.
    ::close(r.seen[0]);
    ::close(stop_pipe[1]);
    ::fcntl(stop_pipe[0], F_SETFL, O_NONBLOCK);
    int fd = r.keeps_open ? ::open(exchange.c_str(), O_RDONLY) : -1;
    if (r.keeps_open && fd < 0) std::_Exit(2);
    std::string bytes(SIZE, '\0');
    char last = 0, stop = 0;
    long whole = 0, mixed = 0, episodes = 0;  // runs of mixed reads: writes met part-way
    bool was_mixed = false;
    struct flock range {};
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = static_cast<off_t>(SIZE);
    auto lock = [&](short type) {
      range.l_type = type;
      while (::fcntl(fd, F_SETLKW, &range) != 0)
        if (errno != EINTR) std::_Exit(4);
    };
    while (::read(stop_pipe[0], &stop, 1) != 0) {
      if (!r.keeps_open && (fd = ::open(exchange.c_str(), O_RDONLY)) < 0) continue;
      if (r.keeps_open) lock(F_RDLCK);
      const ssize_t got = ::pread(fd, bytes.data(), SIZE, 0);
      if (r.keeps_open) lock(F_UNLCK);
      if (!r.keeps_open) ::close(fd);
      if (got != static_cast<ssize_t>(SIZE)) continue;
      const char first = bytes[0];
      bool one = true;
      for (std::size_t at = 0; at < SIZE; at += 48) one = one && bytes[at] == first;
      if (!one) {
        ++mixed;
        if (!was_mixed) ++episodes;
        was_mixed = true;
        continue;
      }
      was_mixed = false;
      ++whole;
      if (first != last) {
        last = first;
        if (::write(r.seen[1], &first, 1) != 1) std::_Exit(3);
      }
    }
    write_whole_file(r.counts, std::to_string(whole) + " " + std::to_string(mixed) + " " + std::to_string(episodes));
    std::_Exit(0);
  }
  ::close(stop_pipe[0]);
  for (Reader& r : readers) ::close(r.seen[1]);
  auto next_seen = [](const Reader& r) {
    pollfd p{r.seen[0], POLLIN, 0};
    char letter = 0;
    if (::poll(&p, 1, 10000) != 1 || ::read(r.seen[0], &letter, 1) != 1) return '?';
    return letter;
  };
  for (const Reader& r : readers) EXPECT_EQ(next_seen(r), 'A') << r.counts;
  int seen[2] = {0, 0};
  for (int run = 1; run <= 200; ++run) {
    const char letter = run % 2 == 0 ? 'A' : 'B';
    network(letter);
    DRAWING_TOOLS.INTERACTIVE_MODE = 1;
    ICALCULATE();
    for (int k = 0; k < 2; ++k)
      if (seen[k] == run - 1 && next_seen(readers[k]) == letter) ++seen[k];
  }
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  ::close(stop_pipe[1]);
  for (int k = 0; k < 2; ++k) {
    const Reader& r = readers[k];
    SCOPED_TRACE(r.keeps_open ? "a reader that keeps the file open" : "a reader that opens it for every read");
    int status = 0;
    ASSERT_EQ(::waitpid(r.pid, &status, 0), r.pid);
    ::close(r.seen[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen[k], 200) << "the reader stopped seeing new analyses";
    long whole = 0, mixed = -1, episodes = -1;
    std::istringstream(read_whole_file(r.counts)) >> whole >> mixed >> episodes;
    EXPECT_GT(whole, 200);
    if (r.keeps_open) {
      EXPECT_EQ(mixed, 0) << mixed << " locked reads holding records of both networks, of " << whole + mixed;
    } else {
      // Without a lock a read and a write of the same pages run side by side, so a read can meet the write part-way.
      // How often depends on the machine: about one write in twenty on an
      // idle one, up to one in two on a virtual machine whose reads and
      // writes of the page cache overlap more. A write in pieces is met at
      // nearly every write, and between its pieces by a run of reads so
      // long that mixed reads outnumber whole ones many times over; a
      // writer the system stops part-way on a loaded machine is met by a
      // run while it stands, a small share of all reads. So the bounds are
      // that not every write is met and that most reads are whole. The
      // counts are printed.
      EXPECT_GE(mixed, 0);
#ifndef __SANITIZE_ADDRESS__
      // Under the address sanitizer the two processes' timing is the
      // instrumentation's (most writes are met there); the bound holds for
      // the optimised build.
      EXPECT_LT(episodes, 180) << mixed << " reads holding records of both networks, of " << whole + mixed;
      EXPECT_LT(mixed, whole) << mixed << " reads holding records of both networks in " << episodes
                              << " writes met part-way, against " << whole << " whole reads";
#endif
    }
    std::printf("%s: %ld whole reads, %ld mixed in %ld runs\n", r.counts.c_str(), whole, mixed, episodes);
  }
  // The last analysis was of A: its records, under both names, and no file
  // left beside them.
  const std::string bytes = read_whole_file(exchange);
  ASSERT_EQ(bytes.size(), SIZE);
  EXPECT_EQ(bytes[0], 'A');
  EXPECT_EQ(read_whole_file(folder + "/linked.vmi"), bytes) << "the hard link no longer names the file";
  int beside = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    beside += e.path().filename().string().rfind("loop.vmi", 0) == 0;
  EXPECT_EQ(beside, 1);
  FILE_TO_OPEN.STORE_FILE = "";
}

// Interactive mode: an analysis refused at set-up or stopped for its
// thermal data or its pump curves shows its box once, as outside
// interactive mode; one stopped for a missing diameter or for too few
// branches shows none. Each leaves every record of the exchange file at zero,
// though the earlier analysis had flows, and the zeros are there while the
// box is open.
TEST(ExchangeFileAfterAnalysis, ARefusedOrAbortedInteractiveAnalysisLeavesZerosAndShowsItsBox) {
  const struct {
    const char* name;
    void (*spoil)();
    const char* box_text;  // a line of its "Analysis Aborted" box; nullptr: no box
    bool details = false;  // the branch details dialog is offered first
  } rows[] = {
      {"negative pipe length", [] { ELEMENTS.EL_DATA(2, IGET_JPOS(2, 1)) = -40.0f; },
       "Input that cannot be analysed:"},
      {"pump without a curve", [] { ELEMENTS.IEL_DATA(2, IGET_JPOS(1, 1)) = 0; }, "Topology or Property errors"},
      // The branch details dialog is offered, and left without a diameter.
      {"branch without a diameter", [] { BRANCHES.BRANCH_DIA(2) = 0.0f; }, nullptr, true},
      {"duty without a reference temperature",
       [] {
         ASSERT_TRUE(INSERT_ELEMENT_GAP(2, 2));
         SET_DEFAULT_ELEMENT(2, 2);
         const int j = IGET_JPOS(2, 2);
         ELEMENTS.ITYPE_EL(j) = KIND_HEATEX_HOT;
         ELEMENTS.IEL_DATA(1, j) = 1;
         ELEMENTS.EL_DATA(10, j) = 100.0f;
       },
       "System found with thermal input or output"},
      {"too few branches", [] { BRANCHES.IDEACTIVATE(2) = 1; }, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    gui_test::reset();
    const std::string folder = test_folder();
    new_pump_loop_for_analysis();
    BRANCHES_TEXT.BRANCH_NAMES(1) = "Pump!";
    BRANCHES_TEXT.BRANCH_NAMES(2) = "Return!";
    FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
    DRAWING_TOOLS.INTERACTIVE_MODE = 1;
    ICALCULATE();
    ASSERT_EQ(PFDAT.ICAL, 1);
    ASSERT_GT(record(read_whole_file(folder + "/loop.vmi"), 1).flow, 0.0f);
    row.spoil();
    gui_test::reset();
    std::vector<std::string> texts;
    float flow_while_shown = -1.0f;
    std::string offered;
    if (row.details)
      gui_test::answer("Branch details", [&offered](gui_test::Window& w) {
        offered = w.field(1);
        w.press("&Cancel");
      });
    if (row.box_text)
      gui_test::answer("Analysis Aborted", [&](gui_test::Window& w) {
        texts = w.texts();
        flow_while_shown = record(read_whole_file(folder + "/loop.vmi"), 1).flow;
        w.press("OK");
      });
    ICALCULATE();
    DRAWING_TOOLS.INTERACTIVE_MODE = 0;
    EXPECT_EQ(PFDAT.ICAL, 0);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    const auto captions = gui_test::opened_captions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Analysis Aborted"), row.box_text ? 1 : 0);
    if (row.details) {
      EXPECT_EQ(offered, "2");
    }
    if (row.box_text) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), row.box_text), texts.end());
      EXPECT_EQ(flow_while_shown, 0.0f);
    }
    const std::string bytes = read_whole_file(folder + "/loop.vmi");
    ASSERT_EQ(bytes.size(), 2u * 48u);
    for (int I = 1; I <= 2; ++I) {
      EXPECT_EQ(record(bytes, I).flow, 0.0f) << I;
      EXPECT_EQ(record(bytes, I).velocity, 0.0f) << I;
    }
    EXPECT_EQ(record(bytes, 1).name.substr(0, 6), "Pump! ");
    FILE_TO_OPEN.STORE_FILE = "";
  }
}

namespace {

// A reader in another process holding a read lock over the whole file FILE,
// for 10 s or until let go.
class HeldReadLock {
 public:
  explicit HeldReadLock(const std::string& file) {
    int locked[2];
    if (::pipe(locked) != 0 || ::pipe(release_) != 0) return;
    reader_ = ::fork();
    if (reader_ == 0) {
      ::close(locked[0]);
      ::close(release_[1]);
      const int fd = ::open(file.c_str(), O_RDONLY);
      struct flock range {};
      range.l_type = F_RDLCK;
      range.l_whence = SEEK_SET;
      if (fd < 0 || ::fcntl(fd, F_SETLKW, &range) != 0) std::_Exit(2);
      const char ready = 'L';
      if (::write(locked[1], &ready, 1) != 1) std::_Exit(3);
      pollfd p{release_[0], POLLIN, 0};
      ::poll(&p, 1, 10000);
      std::_Exit(0);
    }
    ::close(locked[1]);
    ::close(release_[0]);
    char ready = 0;
    held_ = reader_ > 0 && ::read(locked[0], &ready, 1) == 1;
    ::close(locked[0]);
  }
  HeldReadLock(const HeldReadLock&) = delete;
  HeldReadLock& operator=(const HeldReadLock&) = delete;
  ~HeldReadLock() { let_go(); }
  bool held() const { return held_; }
  // The reader lets go and ends; whether it ended as it should.
  bool let_go() {
    if (reader_ <= 0) return false;
    ::close(release_[1]);
    int status = 0;
    const bool ended = ::waitpid(reader_, &status, 0) == reader_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    reader_ = 0;
    return ended;
  }

 private:
  pid_t reader_ = 0;
  int release_[2] = {-1, -1};
  bool held_ = false;
};

}  // namespace

// A reader in another process that takes a read lock over the records and
// keeps it for 10 s: the interactive analysis does not wait for it. It ends
// well before the reader lets go, leaves the file as the last analysis wrote
// it, and its log says so; once the lock is gone the next analysis writes.
TEST(ExchangeFileAfterAnalysis, AReaderHoldingItsLockDoesNotHoldTheAnalysis) {
  gui_test::reset();
  const std::string folder = test_folder();
  const std::string exchange = folder + "/loop.vmi";
  new_pump_loop_for_analysis();
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Pump!";
  FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  ICALCULATE();
  ASSERT_EQ(PFDAT.ICAL, 1);
  const std::string first = read_whole_file(exchange);
  ASSERT_GT(record(first, 1).flow, 0.0f);
  HeldReadLock reader(exchange);
  ASSERT_TRUE(reader.held());
  BRANCHES_TEXT.BRANCH_NAMES(2) = "Return!";  // this analysis would write another record 2
  const auto start = std::chrono::steady_clock::now();
  ICALCULATE();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_LT(seconds, 5.0) << "the analysis waited for the reader";
  std::printf("the analysis beside the held lock took %.3f s\n", seconds);
  EXPECT_EQ(read_whole_file(exchange), first);
  const std::string log = read_whole_file(folder + "/loop.log");
  EXPECT_NE(log.find("The exchange file " + exchange + " is locked by another program: left as it was"),
            std::string::npos)
      << log;
  EXPECT_TRUE(reader.let_go());
  ICALCULATE();
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  EXPECT_EQ(record(read_whole_file(exchange), 2).name.substr(0, 8), "Return! ");
  EXPECT_EQ(read_whole_file(folder + "/loop.log").find("locked by another program"), std::string::npos);
  FILE_TO_OPEN.STORE_FILE = "";
}

// The bound of that wait, on a clock the test keeps: the write is tried
// every 0.2 ms of it for 0.2 s, then given up. The pauses take no real time,
// so the count is exact however loaded the machine is.
TEST(ExchangeFileAfterAnalysis, AHeldLockIsTriedFor0_2sEvery0_2ms) {
  gui_test::reset();
  const std::string folder = test_folder();
  const std::string exchange = folder + "/loop.vmi";
  new_pump_loop_for_analysis();
  BRANCHES_TEXT.BRANCH_NAMES(1) = "Pump!";
  FILE_TO_OPEN.STORE_FILE = folder + "/loop.vlm";
  DRAWING_TOOLS.INTERACTIVE_MODE = 1;
  ICALCULATE();
  ASSERT_EQ(PFDAT.ICAL, 1);
  const std::string first = read_whole_file(exchange);
  HeldReadLock reader(exchange);
  ASSERT_TRUE(reader.held());
  std::chrono::steady_clock::time_point clock{};
  long pauses = 0;
  std::chrono::microseconds paused{0};
  EXCHANGE_CLOCK.NOW = [&clock] { return clock; };
  EXCHANGE_CLOCK.PAUSE = [&](std::chrono::microseconds d) {
    ++pauses;
    paused += d;
    clock += d;
  };
  ICALCULATE();
  EXCHANGE_CLOCK = {};
  EXPECT_EQ(PFDAT.ICAL, 1);
  // 0.2 s of 0.2 ms pauses: the try at 0.2 s is the last.
  EXPECT_EQ(pauses, 1000);
  EXPECT_EQ(paused, std::chrono::milliseconds(200));
  EXPECT_EQ(read_whole_file(exchange), first);
  EXPECT_NE(read_whole_file(folder + "/loop.log").find("is locked by another program: left as it was"),
            std::string::npos);
  EXPECT_TRUE(reader.let_go());
  DRAWING_TOOLS.INTERACTIVE_MODE = 0;
  FILE_TO_OPEN.STORE_FILE = "";
}
