// Where a save writes: folders, FIFOs and device nodes, names ending in a
// separator, names too long to hold, symbolic links, a user's file beside the
// target, the file-size limit, concurrent saves to one name, the names a
// save takes from the user and the names velmor-analyse accepts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "model/file_common.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class SaveTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    NEW_SYSTEM1();
  }
  void TearDown() override { EXPECT_TRUE(gui_test::problems().empty()); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  static void expect_message(const std::string& caption) {
    gui_test::answer(caption, [](gui_test::Window& w) { w.press("OK"); });
  }
  // The same, keeping the box's lines in TEXT.
  static void expect_message(const std::string& caption, std::string& text) {
    gui_test::answer(caption, [&text](gui_test::Window& w) {
      text.clear();
      for (const std::string& line : w.texts())
        if (line.find_first_not_of(' ') != std::string::npos) text += line + "\n";
      w.press("OK");
    });
  }
  // Every name under the folder with its bytes (folders as "/").
  std::vector<std::pair<std::string, std::string>> tree() const { return folder_tree(dir); }
  // A small network titled TITLE saved to NAME in the folder.
  void network_file(const std::string& name, const std::string& title) {
    NEW_SYSTEM1();
    DESCRIPT.TITLE = title;
    FILE_TO_OPEN.STORE_FILE = path(name);
    ASSERT_EQ(SAVE_NETWORK(), 0);
  }
  // The title of the network file NAME, or "unreadable". The reader forces
  // the extension, so a backup is read from a copy outside the folder.
  std::string title_of(const std::string& name) {
    const std::string probe = dir + "_probe.vlm";
    fs::copy_file(name, probe, fs::copy_options::overwrite_existing);
    FILE_TO_OPEN.STORE_FILE = probe;
    const bool read = READ_NETWORK() == 0;
    fs::remove(probe);
    return read ? std::string(DESCRIPT.TITLE.trimmed()) : "unreadable";
  }
  std::string dir;
};

int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tool() { return VELMOR_ANALYSE; }

}  // namespace

// A save, and velmor-analyse's OUT, refuse a target that is not a regular
// file or a link to one: the file written beside it and renamed over it
// would take the place of a folder, a FIFO or a device node.
TEST_F(SaveTargets, NamesThatCannotBeAFileAreRefusedAndNothingMoves) {
  // Each prepare returns why its row cannot be made here, or "".
  const struct {
    const char* name;
    std::string (*prepare)(const std::string& dir);
    const char* target;  // relative to the folder
    const char* why;     // the reason the box gives
  } rows[] = {
      {"a folder",
       [](const std::string& d) {
         fs::create_directories(d + "/x.vlm");
         write_whole_file(d + "/x.vlm/inside", "kept");
         return std::string();
       },
       "x.vlm", "it names a folder"},
      {"a folder named without the extension",
       [](const std::string& d) {
         fs::create_directories(d + "/y.vlm");
         return std::string();
       },
       "y", "it names a folder"},
      {"a name ending in a separator",
       [](const std::string& d) {
         fs::create_directories(d + "/sub");
         return std::string();
       },
       "sub/", "it ends in a separator, which names a folder"},
      {"a link to a folder",
       [](const std::string& d) {
         fs::create_directories(d + "/real");
         fs::create_directory_symlink("real", d + "/z.vlm");
         return std::string();
       },
       "z.vlm", "it names a folder"},
      {"a FIFO",
       [](const std::string& d) {
         return ::mkfifo((d + "/f.vlm").c_str(), 0644) == 0 ? std::string() : std::string(std::strerror(errno));
       },
       "f.vlm", "it names a FIFO"},
      {"a link to a FIFO",
       [](const std::string& d) {
         if (::mkfifo((d + "/pipe").c_str(), 0644) != 0) return std::string(std::strerror(errno));
         fs::create_symlink("pipe", d + "/out.vlm");
         return std::string();
       },
       "out.vlm", "it names a FIFO"},
      {"a link to a device node",
       [](const std::string& d) {
         // The null device's numbers; making a node needs root.
         if (::mknod((d + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
           return "mknod failed: " + std::string(std::strerror(errno));
         fs::create_symlink("null", d + "/dev.vlm");
         return std::string();
       },
       "dev.vlm", "it names a device"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dir = test_folder() + "/" + std::to_string(&row - rows);
    fs::create_directories(dir);
    network_file("in.vlm", "In");
    const std::string why = row.prepare(dir);
    if (!why.empty()) {
      std::printf("[  SKIPPED ] row \"%s\": %s\n", row.name, why.c_str());
      continue;
    }
    const auto before = tree();
    NEW_SYSTEM1();
    std::string text;
    expect_message("File save error", text);
    FILE_TO_OPEN.STORE_FILE = path(row.target);
    EXPECT_NE(SAVE_NETWORK(), 0);
    // The box says why, naming the file.
    EXPECT_EQ(text.rfind("File name error, file not saved", 0), 0u) << text;
    EXPECT_NE(text.find(row.why), std::string::npos) << text;
    EXPECT_NE(text.find(row.target[0] == 'y' ? "y.vlm" : row.target), std::string::npos) << text;
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_EQ(tree(), before);
    // The tool: exit 2; only the log and exchange file of the run are new.
    EXPECT_EQ(run(joined("'", tool(), "' '", path("in.vlm"), "' '", path(row.target), "' >/dev/null 2>&1")), 2);
    auto after = tree();
    std::erase_if(after, [](const auto& e) { return e.first.rfind("in.", 0) == 0 && e.first != "in.vlm"; });
    EXPECT_EQ(after, before);
  }
}

TEST_F(SaveTargets, NameLongerThanAStoredNameIsRefusedNotCut) {
  // A file at the 256-character cut of the long name must not be touched.
  std::string long_name = dir + "/" + std::string(300 - dir.size() - 5, 'n') + ".vlm";
  ASSERT_EQ(long_name.size(), 300u);
  std::string cut = long_name.substr(0, 256);
  write_whole_file(cut, "someone else's file");
  const auto before = tree();
  FILE_TO_OPEN.STORE_FILE = path("open.vlm");
  expect_message("File name error");
  EXPECT_FALSE(TAKE_FILE_NAME(long_name));
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), path("open.vlm"));  // kept what it held
  // A name that just fits is taken whole.
  EXPECT_TRUE(TAKE_FILE_NAME(cut));
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), cut);
  // A name of 254 characters without an extension has no room for ".vlm".
  std::string no_room = dir + "/" + std::string(254 - dir.size() - 1, 'e');
  ASSERT_TRUE(TAKE_FILE_NAME(no_room));
  std::string text;
  expect_message("File save error", text);
  EXPECT_NE(SAVE_NETWORK(), 0);
  EXPECT_NE(text.find("it leaves no room for the extension"), std::string::npos) << text;
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(tree(), before);

  // The tool: exit 2, the file at the cut name unchanged.
  network_file("in.vlm", "In");
  const auto with_input = tree();
  EXPECT_EQ(run("'" + tool() + "' '" + path("in.vlm") + "' '" + long_name + "' >/dev/null 2>&1"), 2);
  EXPECT_EQ(tree(), with_input);
}

TEST_F(SaveTargets, SymbolicLinkTargetIsWrittenThroughTheLink) {
  fs::create_directories(path("real"));
  network_file("real/net.vlm", "Old");
  fs::create_symlink("real/net.vlm", path("link.vlm"));
  network_file("link.vlm", "New");
  EXPECT_TRUE(fs::is_symlink(path("link.vlm")));
  EXPECT_EQ(title_of(path("real/net.vlm")), "New");
  EXPECT_EQ(title_of(path("real/net.VM1")), "Old");  // the backup beside the file
  EXPECT_FALSE(fs::exists(path("link.VM1")));
  // A dangling link gets its file.
  fs::create_symlink("real/fresh.vlm", path("dangling.vlm"));
  network_file("dangling.vlm", "Fresh");
  EXPECT_TRUE(fs::is_symlink(path("dangling.vlm")));
  EXPECT_EQ(title_of(path("real/fresh.vlm")), "Fresh");
}

TEST_F(SaveTargets, UserFileBesideTheTargetIsLeftAlone) {
  write_whole_file(path("net.vlm.tmp"), "mine");
  network_file("net.vlm", "One");
  network_file("net.vlm", "Two");
  EXPECT_EQ(read_whole_file(path("net.vlm.tmp")), "mine");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"net.vlm", "net.VM1", "net.vlm.tmp"}));
  EXPECT_EQ(title_of(path("net.vlm")), "Two");
  EXPECT_EQ(title_of(path("net.VM1")), "One");
  // The backup is a copy: the next save leaves it as it was.
  network_file("net.vlm", "Three");
  EXPECT_EQ(title_of(path("net.VM2")), "One");
  EXPECT_EQ(title_of(path("net.VM1")), "Two");
}

TEST_F(SaveTargets, WithoutTheSyncsASaveLeavesTheSameFiles) {
  // The fuzz runs leave out the waits for the disk; every other step of a
  // save, the backups included, must stay.
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");
  std::vector<std::pair<std::string, std::string>> trees[2];
  for (int synced = 0; synced <= 1; ++synced) {
    SET_FILE_SYNC_FOR_TESTS(synced == 1);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int n = 1; n <= 11; ++n) network_file("net.vlm", "Save " + std::to_string(n));
    FILE_TO_OPEN.STORE_FILE = path("net.vmt");
    SAVE_FILE_ASCII();
    trees[synced] = tree();
  }
  SET_FILE_SYNC_FOR_TESTS(true);
  SET_CLOCK_FOR_TESTS("", "");
  EXPECT_EQ(trees[0], trees[1]);
  // The file, nine generations (VMg from save 11 - g) and the text file.
  EXPECT_EQ(trees[0].size(), 11u);
  EXPECT_EQ(title_of(path("net.vlm")), "Save 11");
  EXPECT_EQ(title_of(path("net.VM1")), "Save 10");
  EXPECT_EQ(title_of(path("net.VM9")), "Save 2");
}

TEST_F(SaveTargets, FileSizeLimitFailsTheSaveInAChildAndKeepsTheOldFile) {
  network_file("in.vlm", "In");
  network_file("out.vlm", "Old out");
  const auto before = tree();
  // The limit in 512-byte blocks, far below a network file with results.
  int rc = run("ulimit -f 1; exec '" + tool() + "' '" + path("in.vlm") + "' '" + path("out.vlm") +
               "' >/dev/null 2>&1");
  EXPECT_EQ(rc, 2);  // the tool reports the failed save; it was not killed
  auto after = tree();
  // The log and exchange file of the run may stand beside the input (cut
  // short); the rest is as it was.
  std::erase_if(after, [](const auto& e) { return e.first.rfind("in.", 0) == 0 && e.first != "in.vlm"; });
  EXPECT_EQ(after, before);
}

TEST_F(SaveTargets, ConcurrentSavesLeaveWholeFiles) {
  for (int n : {2, 8}) {
    SCOPED_TRACE(n);
    dir = test_folder() + "/" + std::to_string(n);
    fs::create_directories(dir);
    std::set<std::string> titles;
    std::string command;
    for (int k = 1; k <= n; ++k) {
      std::string title = "Network " + std::to_string(k);
      titles.insert(title);
      network_file("in" + std::to_string(k) + ".vlm", title);
      for (int b = 0; b < k; ++b) add_junction(100 + b, b, b);  // sizes differ
      ASSERT_EQ(SAVE_NETWORK(), 0);
      command += joined("'", tool(), "' '", path(joined("in", std::to_string(k), ".vlm")), "' '", path("out.vlm"),
                        "' >/dev/null 2>&1 & ");
    }
    for (int round = 0; round < 3; ++round) run(command + "wait");
    EXPECT_EQ(titles.count(title_of(path("out.vlm"))), 1u);
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("out.", 0) != 0) continue;
      ASSERT_TRUE(name == "out.vlm" || (name.size() == 7 && name.rfind("out.VM", 0) == 0)) << name;  // no temporaries
      EXPECT_EQ(titles.count(title_of(e.path().string())), 1u) << name;
    }
  }
}

TEST_F(SaveTargets, AnalyseReadsExactlyTheNamedInput) {
  network_file("x.vlm", "Beside");
  write_whole_file(path("x.dat"), "not a network");
  write_whole_file(path("y.log"), "a log of the user's");
  fs::copy_file(path("x.vlm"), path("x.vlm "));  // read as x.vlm, whose log it would replace
  const auto before = tree();
  EXPECT_EQ(run("'" + tool() + "' '" + path("x.vlm ") + "' '" + path("out.vlm") + "' >/dev/null 2>&1"), 2);
  EXPECT_EQ(run("'" + tool() + "' '" + path("x.dat") + "' '" + path("out.vlm") + "' >/dev/null 2>&1"), 2);
  EXPECT_EQ(run("'" + tool() + "' '" + path("y.log") + "' '" + path("out.vlm") + "' >/dev/null 2>&1"), 2);
  EXPECT_EQ(tree(), before);
}

TEST_F(SaveTargets, TextFileSavesByTheSameRules) {
  write_whole_file(path("net.vmt.tmp"), "mine");
  FILE_TO_OPEN.STORE_FILE = path("net.vmt");
  SAVE_FILE_ASCII();
  EXPECT_EQ(read_whole_file(path("net.vmt.tmp")), "mine");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"net.vmt", "net.vmt.tmp"}));
  fs::create_directories(path("folder.vmt"));
  const auto before = tree();
  expect_message("File save error");
  FILE_TO_OPEN.STORE_FILE = path("folder.vmt");
  SAVE_FILE_ASCII();
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_EQ(tree(), before);
}

// velmor-analyse IN OUT writes OUT exactly as named or nothing at all: a name
// the extension rule would turn into another file's is refused, exit 2.
TEST_F(SaveTargets, AnalyseWritesExactlyTheNamedOutput) {
  const struct {
    const char* out;
    bool accepted;
  } rows[] = {
      {"out.dat", false},     // would replace out.vlm
      {"OUT.VLM", true},      // the extension in capitals names a file of its own
      {"res.vlm.bak", false}, // would write res.vlm.vlm
      {".", false},           // would write a hidden ".vlm"
      {"..", false},
      {"sub/..", false},
      {"in.txt", false},      // would replace IN itself
      {"out.vlm ", false},    // would replace out.vlm: a stored name loses the blank
      {"in.vlm ", false},     // would replace IN itself
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.out);
    dir = test_folder() + "/" + std::to_string(&row - rows);
    fs::create_directories(dir + "/sub");
    network_file("in.vlm", "In");
    network_file("out.vlm", "Users");
    const auto before = tree();
    const int rc = run("cd '" + dir + "' && '" + tool() + "' in.vlm '" + row.out + "' >/dev/null 2>&1");
    if (!row.accepted) {
      EXPECT_EQ(rc, 2);
      EXPECT_EQ(tree(), before);
      continue;
    }
    EXPECT_NE(rc, 2);
    // The named file and the log beside IN are new; every other file is as it was.
    auto after = tree();
    std::vector<std::string> added;
    for (const auto& [name, bytes] : after)
      if (std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.first == name; }) == before.end())
        added.push_back(name);
    EXPECT_EQ(added, (std::vector<std::string>{"OUT.VLM", "in.log"}));
    for (const auto& b : before)
      EXPECT_NE(std::find(after.begin(), after.end(), b), after.end()) << b.first;
    EXPECT_EQ(title_of(path(row.out)), "In");
  }
}

// A folder named like a network file as OUT: the analysis runs (its log is
// written beside IN), the save then fails with its "File save error" box,
// listed as a window, and the exit status is 2; no box is reported
// unanswered, and the folder is left as it was.
TEST_F(SaveTargets, AnalyseIntoAFolderNamedAsANetworkFailsAtTheSave) {
  dir = test_folder();
  network_file("in.vlm", "In");
  fs::create_directories(dir + "/dir.vlm");
  const std::string command = "cd '" + dir + "' && '" + tool() + "' in.vlm dir.vlm 2>&1";
  FILE* p = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (p && std::fgets(buffer, sizeof buffer, p)) output += buffer;
  const int status = p ? pclose(p) : -1;
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << output;
  EXPECT_TRUE(fs::exists(dir + "/in.log")) << output;
  EXPECT_NE(output.find("window: File save error"), std::string::npos) << output;
  EXPECT_NE(output.find("velmor-analyse: cannot write dir.vlm"), std::string::npos) << output;
  EXPECT_EQ(output.find("gui: no answer"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_directory(dir + "/dir.vlm"));
  EXPECT_TRUE(fs::is_empty(dir + "/dir.vlm"));
}

// Save as, the close questions and the batch SAVE_AS take their name the
// same way: the save forces ".vlm" in the place of any other extension, and
// an existing file of the name written is replaced with the usual backup;
// blanks at the end are dropped. A name that is "." or ".." is refused and
// every file stays as it was.
TEST_F(SaveTargets, SaveNamesTakeTheExtensionOrAreRefused) {
  const struct {
    const char* given;
    const char* written;  // nullptr: refused
    const char* backup;   // the old file's backup, nullptr when it is new
  } rows[] = {
      {"net", "net.vlm", "net.VM1"},          // net.vlm exists: replaced
      {"out.vlm", "out.vlm", "out.VM1"},
      {"fresh", "fresh.vlm", nullptr},
      {"OUT.VLM", "OUT.VLM", nullptr},        // the capitals name a file of their own
      {"sub/net", "sub/net.vlm", nullptr},
      {"out.dat", "out.vlm", "out.VM1"},      // the extension replaced
      {"new.dat", "new.vlm", nullptr},
      {"in.txt", "in.vlm", "in.VM1"},
      {"res.vlm.bak", "res.vlm.vlm", nullptr},  // the last dot starts the extension
      {"x.", "x.vlm", nullptr},
      {".", nullptr, nullptr},
      {"..", nullptr, nullptr},
      {"sub/.", nullptr, nullptr},
      {"sub/..", nullptr, nullptr},
      {"out.vlm ", "out.vlm", "out.VM1"},     // the blank dropped
      {"net  ", "net.vlm", "net.VM1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.given + "\"");
    dir = test_folder() + "/" + std::to_string(&row - rows);
    fs::create_directories(dir + "/sub");
    network_file("in.vlm", "In");
    network_file("out.vlm", "Users");
    network_file("net.vlm", "Net");
    network_file("open.vlm", "Open");  // the network open, under its own name
    DESCRIPT.TITLE = "Saved";
    const auto before = tree();
    if (!row.written) expect_message("File name error");
    const bool taken = TAKE_SAVE_NAME(path(row.given));
    EXPECT_EQ(taken, row.written != nullptr);
    EXPECT_EQ(gui_test::pending_answers(), 0);
    if (!row.written) {
      EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), path("open.vlm"));
      EXPECT_EQ(tree(), before);
      continue;
    }
    ASSERT_EQ(SAVE_NETWORK(), 0);
    EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), path(row.written));
    const auto after = tree();
    EXPECT_EQ(title_of(path(row.written)), "Saved");
    // What was at the name written is its backup; nothing else changed.
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& e : before) {
      if (e.first == row.written) {
        ASSERT_NE(row.backup, nullptr);
        expected.emplace_back(row.backup, e.second);
      } else {
        expected.push_back(e);
      }
    }
    const auto written = std::find_if(after.begin(), after.end(), [&](const auto& e) { return e.first == row.written; });
    ASSERT_NE(written, after.end());
    expected.push_back(*written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
  }
}

// A backup that cannot be made (every generation's name held by a folder
// with a file in it, so neither rename nor link nor copy can take it): the
// save is refused naming the backup, and the file keeps the network it held.
TEST_F(SaveTargets, ABackupThatCannotBeMadeRefusesTheSave) {
  network_file("net.vlm", "Old");
  for (int g = 1; g <= 9; ++g) {
    fs::create_directories(path("net.VM" + std::to_string(g)));
    write_whole_file(path("net.VM" + std::to_string(g) + "/held"), "x");
  }
  const auto before = tree();
  std::vector<std::string> lines;
  gui_test::answer("File save error", [&lines](gui_test::Window& w) {
    lines = w.texts();
    w.press("OK");
  });
  DESCRIPT.TITLE = "New";
  EXPECT_NE(SAVE_NETWORK(), 0);
  EXPECT_EQ(gui_test::pending_answers(), 0);
  bool named = false;
  for (const std::string& l : lines) named = named || l.find(path("net.VM1")) != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(title_of(path("net.vlm")), "Old");
}
