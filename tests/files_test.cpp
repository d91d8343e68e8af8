// File channels and system services.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/files.h"
#include "solver/solver.h"
#include "test_support.h"

TEST(Files, RecordsAreFramedByTheirLength) {
  std::string dir = test_folder();
  std::string name = dir + "/r.bin";
  ASSERT_EQ(FILE_OPEN_RECORDS(55, name, FileStatus::UNKNOWN), 0);
  int32_t words[128];
  for (int i = 0; i < 128; ++i) words[i] = i - 3;
  ASSERT_EQ(WRITE_RECORD(55, words, 128), 0);
  words[0] = 0x44434241;
  ASSERT_EQ(WRITE_RECORD(55, words, 128), 0);
  ASSERT_EQ(FILE_CLOSE(55), 0);

  std::string bytes = read_whole_file(name);
  ASSERT_EQ(bytes.size(), 2u * (512 + 8));
  // 512 = 0x200 little-endian before and after each record.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x02\x00\x00", 4));
  EXPECT_EQ(bytes.substr(516, 4), std::string("\x00\x02\x00\x00", 4));
  EXPECT_EQ(bytes.substr(524, 4), "ABCD");
  EXPECT_EQ(bytes.substr(4, 4), std::string("\xfd\xff\xff\xff", 4));  // -3

  ASSERT_EQ(FILE_OPEN_RECORDS(55, name, FileStatus::OLD, FileAccess::READ), 0);
  int32_t back[128];
  ASSERT_EQ(READ_RECORD(55, back, 128), 0);
  EXPECT_EQ(back[0], -3);
  EXPECT_EQ(back[127], 124);
  ASSERT_EQ(READ_RECORD(55, back, 128), 0);
  EXPECT_EQ(back[0], 0x44434241);
  EXPECT_EQ(READ_RECORD(55, back, 128), -1);  // past the end
  FILE_CLOSE(55);
}

TEST(Files, BrokenRecordsAreErrors) {
  std::string dir = test_folder();
  std::string name = dir + "/bad.bin";
  int32_t w[128] = {};
  // A cut record, a frame of the wrong length and trailing garbage.
  write_whole_file(name, std::string("\x00\x02\x00\x00", 4) + std::string(100, 'x'));
  ASSERT_EQ(FILE_OPEN_RECORDS(55, name, FileStatus::OLD, FileAccess::READ), 0);
  EXPECT_EQ(READ_RECORD(55, w, 128), 2);
  FILE_CLOSE(55);
  write_whole_file(name, std::string("\x08\x00\x00\x00", 4) + std::string(8, 'x') + std::string("\x08\x00\x00\x00", 4));
  ASSERT_EQ(FILE_OPEN_RECORDS(55, name, FileStatus::OLD, FileAccess::READ), 0);
  EXPECT_EQ(READ_RECORD(55, w, 128), 2);
  FILE_CLOSE(55);
  write_whole_file(name, std::string("\x01\x00", 2));
  ASSERT_EQ(FILE_OPEN_RECORDS(55, name, FileStatus::OLD, FileAccess::READ), 0);
  EXPECT_EQ(READ_RECORD(55, w, 128), 2);
  FILE_CLOSE(55);
}

TEST(Files, TextLinesWithLfOrCrlf) {
  std::string dir = test_folder();
  std::string name = dir + "/t.txt";
  ASSERT_EQ(FILE_OPEN_TEXT(17, name, FileStatus::UNKNOWN), 0);
  EXPECT_EQ(WRITE_FMT(17, "(2I4,1X,A)", {3, 12, "Zero loss factor"}), 0);
  EXPECT_EQ(WRITE_LINE(17, "second"), 0);
  ASSERT_EQ(FILE_CLOSE(17), 0);
  EXPECT_EQ(read_whole_file(name), "   3  12 Zero loss factor\nsecond\n");

  write_whole_file(name, "one\r\ntwo\nthree");
  ASSERT_EQ(FILE_OPEN_TEXT(17, name, FileStatus::OLD, FileAccess::READ), 0);
  std::string line;
  EXPECT_EQ(READ_LINE(17, line), 0);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(READ_LINE(17, line), 0);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(READ_LINE(17, line), 0);
  EXPECT_EQ(line, "three");
  EXPECT_EQ(READ_LINE(17, line), -1);
  FILE_REWIND(17);
  EXPECT_EQ(READ_LINE(17, line), 0);
  EXPECT_EQ(line, "one");
  FILE_CLOSE(17);

  // NUL bytes are characters like any other; one CR before the end goes.
  const std::string lines[] = {std::string("a\0b", 3), "", std::string(5000, 'z') + "\r", ""};
  write_whole_file(name, lines[0] + "\n\n" + lines[2] + "\r\n\r");
  ASSERT_EQ(FILE_OPEN_TEXT(17, name, FileStatus::OLD, FileAccess::READ), 0);
  for (const std::string& want : lines) {
    EXPECT_EQ(READ_LINE(17, line), 0);
    EXPECT_EQ(line, want);
  }
  EXPECT_EQ(READ_LINE(17, line), -1);
  FILE_CLOSE(17);
}

TEST(Files, OpenStatusesAndUnopenedUnits) {
  std::string dir = test_folder();
  std::string name = dir + "/missing.txt";
  EXPECT_NE(FILE_OPEN_TEXT(20, name, FileStatus::OLD), 0);
  EXPECT_NE(FILE_OPEN_TEXT(20, name, FileStatus::UNKNOWN, FileAccess::READ), 0);
  EXPECT_FALSE(FILE_EXISTS(name));  // a read-only open never creates the file
  EXPECT_NE(WRITE_LINE(20, "nowhere"), 0);
  EXPECT_NE(FILE_OPEN_TEXT(20, dir + "/no/such/folder/x", FileStatus::UNKNOWN), 0);
  ASSERT_EQ(FILE_OPEN_TEXT(20, name, FileStatus::NEW), 0);
  FILE_CLOSE(20);
  EXPECT_NE(FILE_OPEN_TEXT(20, name, FileStatus::NEW), 0);
}

TEST(Files, DirectAccessRecords) {
  std::string dir = test_folder();
  std::string name = dir + "/d.bin";
  ASSERT_EQ(FILE_OPEN_DIRECT(30, name, FileStatus::UNKNOWN, 48), 0);
  char a[48] = "first", b[48] = "third";
  EXPECT_EQ(WRITE_DIRECT(30, 1, a, 48), 0);
  EXPECT_EQ(WRITE_DIRECT(30, 3, b, 48), 0);
  char got[48];
  EXPECT_EQ(READ_DIRECT(30, 3, got, 48), 0);
  EXPECT_STREQ(got, "third");
  EXPECT_EQ(READ_DIRECT(30, 4, got, 48), -1);
  FILE_CLOSE(30);
  EXPECT_EQ(read_whole_file(name).size(), 3u * 48);
}

TEST(Files, ABlockOfDirectRecordsIsWrittenInPlace) {
  // Four records of 8 bytes; records 2 and 3 rewritten as one block through
  // a unit that has a record of its own pending in the stream: the file
  // keeps its identity, records 1 and 4 their bytes, and a block that is
  // not whole records is refused.
  std::string dir = test_folder();
  std::string name = dir + "/d.bin";
  write_whole_file(name, "AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD");
  struct stat before {};
  ASSERT_EQ(::stat(name.c_str(), &before), 0);
  ASSERT_EQ(FILE_OPEN_DIRECT(30, name, FileStatus::UNKNOWN, 8), 0);
  EXPECT_EQ(WRITE_DIRECT(30, 1, "aaaaaaaa", 8), 0);
  EXPECT_EQ(WRITE_DIRECT_BLOCK(30, 2, "bbbbbbbbcccccccc", 16), 0);
  EXPECT_NE(WRITE_DIRECT_BLOCK(30, 2, "bbbb", 4), 0);
  EXPECT_EQ(FILE_CLOSE(30), 0);
  EXPECT_EQ(read_whole_file(name), "aaaaaaaabbbbbbbbccccccccDDDDDDDD");
  struct stat after {};
  ASSERT_EQ(::stat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_NE(WRITE_DIRECT_BLOCK(30, 1, "aaaaaaaa", 8), 0);  // the unit is closed
}

TEST(Files, ABlockOfDirectRecordsIsNotWrittenWhileAReadLockHoldsItsRange) {
  // Another process holds a read lock on records 2 and 3 and reads them
  // after a pause. The block over them is refused at once (FILE_LOCKED),
  // never waited for, and the reader finds the old bytes; a block beside
  // the locked range goes in. Once the lock goes the block is taken whole.
  std::string dir = test_folder();
  std::string name = dir + "/d.bin";
  const std::string old_bytes = "AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD";
  write_whole_file(name, old_bytes);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(ready[0]);
    const int fd = ::open(name.c_str(), O_RDONLY);
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 8;
    range.l_len = 16;
    if (fd < 0 || ::fcntl(fd, F_SETLKW, &range) != 0) std::_Exit(2);
    if (::write(ready[1], "x", 1) != 1) std::_Exit(3);
    ::usleep(300000);
    std::string got(24, '\0');
    if (::pread(fd, got.data(), got.size(), 0) != 24) std::_Exit(4);
    std::_Exit(got == old_bytes.substr(0, 24) ? 0 : 1);
  }
  ::close(ready[1]);
  char x = 0;
  ASSERT_EQ(::read(ready[0], &x, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(FILE_OPEN_DIRECT(30, name, FileStatus::UNKNOWN, 8), 0);
  EXPECT_EQ(WRITE_DIRECT_BLOCK(30, 2, "bbbbbbbbcccccccc", 16), FILE_LOCKED);
  EXPECT_EQ(WRITE_DIRECT_BLOCK(30, 4, "dddddddd", 8), 0);
  EXPECT_EQ(read_whole_file(name), "AAAAAAAABBBBBBBBCCCCCCCCdddddddd");
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the reader holding the lock found the block (1) or could not lock (2-4)";
  EXPECT_EQ(WRITE_DIRECT_BLOCK(30, 2, "bbbbbbbbcccccccc", 16), 0);
  EXPECT_EQ(FILE_CLOSE(30), 0);
  EXPECT_EQ(read_whole_file(name), "AAAAAAAAbbbbbbbbccccccccdddddddd");
}

TEST(Files, FileAndFolderOperations) {
  std::string dir = test_folder();
  std::string a = dir + "/a.txt", b = dir + "/b.txt";
  write_whole_file(a, "x");
  EXPECT_TRUE(FILE_EXISTS(a));
  EXPECT_FALSE(FILE_EXISTS(dir));  // a folder is not a file
  EXPECT_TRUE(FOLDER_EXISTS(dir));
  EXPECT_EQ(FILE_RENAME(a, b), 0);
  EXPECT_FALSE(FILE_EXISTS(a));
  EXPECT_EQ(FILE_DELETE(b), 0);
  EXPECT_NE(FILE_DELETE(b), 0);
  EXPECT_EQ(MAKE_FOLDER(dir + "/sub"), 0);
  EXPECT_NE(MAKE_FOLDER(dir + "/sub"), 0);
}

TEST(Files, FolderListingByEndingInAnyCase) {
  std::string dir = test_folder();
  // A name longer than 120 characters is kept whole.
  const std::string long_name = std::string(130, 'l') + ".PLB";
  for (const std::string& n : {std::string("b.PLB"), std::string("A.plb"), std::string("c.Plb"),
                               std::string("a.PLB"), std::string("d.PLB.txt"), std::string("PLB"), long_name})
    write_whole_file(dir + "/" + n, "x");
  MAKE_FOLDER(dir + "/e.PLB");  // a folder is not a file
  // Sorted by name as text: capitals before small letters.
  EXPECT_EQ(FOLDER_FILES(dir, ".PLB"), (std::vector<std::string>{dir + "/A.plb", dir + "/a.PLB", dir + "/b.PLB",
                                                                  dir + "/c.Plb", dir + "/" + long_name}));
  EXPECT_TRUE(FOLDER_FILES(dir + "/missing", ".PLB").empty());
  EXPECT_TRUE(FOLDER_FILES("", ".PLB").empty());
}

TEST(Files, CommandLineDateAndTime) {
  char prog[] = "velmor", a1[] = "My", a2[] = "Network.vlm";
  char* argv[] = {prog, a1, a2};
  SET_COMMAND_LINE(3, argv);
  EXPECT_EQ(COMMAND_LINE(), "My Network.vlm");
  std::string d = SYSTEM_DATE(), t = SYSTEM_TIME();
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[2], '/');
  EXPECT_EQ(d[5], '/');
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2], ':');
}

TEST(Files, AFileWrittenOverEndsWhereItsWritingWent) {
  // Rewritten longer, just as long and shorter, written again after a
  // rewind, created when missing, and through a symbolic link: each time the
  // file holds what was written and nothing of the text before.
  const std::string dir = test_folder();
  const std::string name = dir + "/over.lis";
  struct Case {
    const char* before;  // nullptr: no file
    std::vector<std::string> lines;
    bool rewind_after_first;
    const char* after;
  };
  const Case cases[] = {
      {"old line\n", {"a much longer line than before", "and one more"}, false,
       "a much longer line than before\nand one more\n"},
      {"12345\n", {"abcde"}, false, "abcde\n"},
      {"one\ntwo\nthree\nfour\n", {"x"}, false, "x\n"},
      // "second" over the first seven characters of "first line of two".
      {"old text of some length\n", {"first line of two", "second"}, true, "second\nine of two\nsecond\n"},
      {nullptr, {"new"}, false, "new\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    FILE_DELETE(name);
    if (c.before) write_whole_file(name, c.before);
    ASSERT_EQ(FILE_OPEN_TEXT_OVER(56, name), 0);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      WRITE_LINE(56, c.lines[i]);
      if (i == 0 && c.rewind_after_first) {
        WRITE_LINE(56, "second");
        FILE_REWIND(56);
      }
    }
    ASSERT_EQ(FILE_CLOSE(56), 0);
    EXPECT_EQ(read_whole_file(name), c.after);
  }
  const std::string link = dir + "/over-link.lis";
  write_whole_file(name, "target text, longer than the new\n");
  ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
  ASSERT_EQ(FILE_OPEN_TEXT_OVER(56, link), 0);
  WRITE_LINE(56, "via the link");
  ASSERT_EQ(FILE_CLOSE(56), 0);
  EXPECT_EQ(read_whole_file(name), "via the link\n");
}

TEST(Files, AFileWrittenOverIsCutAlsoWhenTheProgramEndsWithItOpen) {
  const std::string name = test_folder() + "/over-exit.lis";
  write_whole_file(name, "a long old text that the new one must not leave behind\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (FILE_OPEN_TEXT_OVER(57, name) != 0) std::_Exit(2);
    WRITE_LINE(57, "short");
    std::exit(0);  // the unit still open
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_whole_file(name), "short\n");
}

// A run killed while it writes its analysis log or its listing, over the
// longer file of an earlier run: what is left is a piece of this run's text
// from its start, never the earlier run's tail behind it.
TEST(Files, ALogOfAKilledRunHoldsOnlyThatRunsText) {
  const std::string dir = test_folder();
  struct Case {
    const char* what;
    std::string file;
    std::function<int()> open;  // opens the file for the run; 0 when opened
    std::function<void(const std::string&)> line;
  };
  const std::string network = dir + "/killed.vlm";
  const Case cases[] = {
      {"analysis log", dir + "/killed.log",
       [&] {
         FILE_TO_OPEN.STORE_FILE = network;
         return OPEN_ANALYSIS_LOG();
       },
       [](const std::string& l) { LOG_LINE(l); }},
      {"listing", dir + "/startp.lis", [&] { return FILE_OPEN_TEXT_OVER(33, dir + "/startp.lis"); },
       [](const std::string& l) { WRITE_LINE(33, l); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string old;
    for (int k = 0; k < 20000; ++k) old += "earlier run, line " + std::to_string(k) + "\n";
    write_whole_file(c.file, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (c.open() != 0) std::_Exit(2);
      // Well past a stream buffer, well short of the old text's length.
      for (int k = 0; k < 3000; ++k) c.line("this run, line " + std::to_string(k));
      ::kill(::getpid(), SIGKILL);
      std::_Exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string left = read_whole_file(c.file);
    EXPECT_EQ(left.find("earlier run"), std::string::npos);
    EXPECT_LT(left.size(), old.size());
    // Whole lines of this run from the first, the last one perhaps cut;
    // the log opens with the network's path.
    std::string lines = left;
    if (c.what == std::string("analysis log")) {
      const std::size_t end = lines.find('\n');
      ASSERT_NE(end, std::string::npos);
      EXPECT_NE(lines.substr(0, end).find(network), std::string::npos);
      lines.erase(0, end + 1);
    }
    std::string expected;
    for (int k = 0; k < 3000; ++k) expected += "this run, line " + std::to_string(k) + "\n";
    EXPECT_GT(lines.size(), 0u);
    EXPECT_EQ(expected.compare(0, lines.size(), lines), 0);
  }
  FILE_TO_OPEN.STORE_FILE = "";
}
