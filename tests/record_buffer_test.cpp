// The 128-word record buffer and text word packing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

// Length of the file in records of 128 words, each framed by two 4-byte lengths.
std::size_t records_in(const std::string& f) { return read_whole_file(f).size() / (128 * 4 + 8); }

int32_t word_at(const std::string& bytes, int record, int word) {
  std::size_t at = static_cast<std::size_t>(record - 1) * (128 * 4 + 8) + 4 + static_cast<std::size_t>(word - 1) * 4;
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v * 256u + static_cast<unsigned char>(bytes[at + k]);
  return static_cast<int32_t>(v);
}

}  // namespace

TEST(RecordBuffer, RecordsAreWrittenWhenThePositionWraps) {
  std::string f = test_folder() + "/words.bin";
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::REPLACE, FileAccess::WRITE), 0);
  START_RECORDS();
  int ip = 1;
  for (int k = 1; k <= 128; ++k) IPUTVAL(ip, k);
  EXPECT_EQ(ip, 1);
  IPUTVAL(ip, 129);  // stays in the buffer
  EXPECT_EQ(ip, 2);
  FILE_CLOSE(NETWORK_UNIT);
  EXPECT_EQ(records_in(f), 1u);
  EXPECT_EQ(PUTGET.IO_STATUS, 0);
}

TEST(RecordBuffer, StaleWordsFillTheLastRecord) {
  // 150 words, then the end mark at word 128 of the second record: its words
  // 23..127 still hold what the first record had there.
  std::string f = test_folder() + "/stale.bin";
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::REPLACE, FileAccess::WRITE), 0);
  START_RECORDS();
  int ip = 1;
  for (int k = 1; k <= 150; ++k) IPUTVAL(ip, k);
  ip = 128;
  IPUTVAL(ip, 9999);
  FILE_CLOSE(NETWORK_UNIT);
  std::string bytes = read_whole_file(f);
  ASSERT_EQ(records_in(f), 2u);
  EXPECT_EQ(word_at(bytes, 2, 1), 129);
  EXPECT_EQ(word_at(bytes, 2, 22), 150);
  EXPECT_EQ(word_at(bytes, 2, 23), 23);
  EXPECT_EQ(word_at(bytes, 2, 127), 127);
  EXPECT_EQ(word_at(bytes, 2, 128), 9999);

  // Read back: reals, integers and logicals, then zeros past the end.
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::OLD, FileAccess::READ), 0);
  START_RECORDS();
  ip = 1;
  int v = 0;
  for (int k = 1; k <= 256; ++k) IGETVAL(ip, v);
  EXPECT_EQ(v, 9999);
  EXPECT_EQ(PUTGET.IO_STATUS, 0);
  float r = 5.0f;
  GETVAL(ip, r);
  EXPECT_EQ(r, 0.0f);
  bool l = true;
  LGETVAL(ip, l);
  EXPECT_FALSE(l);
  EXPECT_EQ(PUTGET.IO_STATUS, -1);  // the reader learns the file ended early
  FILE_CLOSE(NETWORK_UNIT);
}

TEST(RecordBuffer, ValuesKeepTheirBits) {
  std::string f = test_folder() + "/values.bin";
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::REPLACE, FileAccess::WRITE), 0);
  START_RECORDS();
  int ip = 1;
  PUTVAL(ip, -1.5e-7f);
  LPUTVAL(ip, true);
  IPUTVAL(ip, -2);
  ip = 0;
  IPUTVAL(ip, 77);  // outside the buffer: stored nowhere, the position moves on
  EXPECT_EQ(ip, 1);
  ip = 128;
  IPUTVAL(ip, 9999);
  FILE_CLOSE(NETWORK_UNIT);
  std::string bytes = read_whole_file(f);
  EXPECT_EQ(word_at(bytes, 1, 1), std::bit_cast<int32_t>(-1.5e-7f));
  EXPECT_EQ(word_at(bytes, 1, 2), 1);
  EXPECT_EQ(word_at(bytes, 1, 3), -2);
  EXPECT_EQ(word_at(bytes, 1, 4), 0);

  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::OLD, FileAccess::READ), 0);
  START_RECORDS();
  ip = 1;
  float r = 0;
  bool l = false;
  int i = 0;
  GETVAL(ip, r);
  LGETVAL(ip, l);
  IGETVAL(ip, i);
  EXPECT_EQ(r, -1.5e-7f);
  EXPECT_TRUE(l);
  EXPECT_EQ(i, -2);
  FILE_CLOSE(NETWORK_UNIT);
}

TEST(RecordBuffer, EmptyFileReadsZeros) {
  std::string f = test_folder() + "/empty.bin";
  write_whole_file(f, "");
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::OLD, FileAccess::READ), 0);
  START_RECORDS();
  int ip = 1, v = 5;
  IGETVAL(ip, v);
  EXPECT_EQ(v, 0);
  FILE_CLOSE(NETWORK_UNIT);
}

TEST(RecordBuffer, BufferIsClearedForEachFile) {
  std::string dir = test_folder();
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, dir + "/a.bin", FileStatus::REPLACE, FileAccess::WRITE), 0);
  START_RECORDS();
  int ip = 1;
  for (int k = 1; k <= 127; ++k) IPUTVAL(ip, 42);
  FILE_CLOSE(NETWORK_UNIT);
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, dir + "/b.bin", FileStatus::REPLACE, FileAccess::WRITE), 0);
  START_RECORDS();
  ip = 128;
  IPUTVAL(ip, 9999);
  FILE_CLOSE(NETWORK_UNIT);
  EXPECT_EQ(word_at(read_whole_file(dir + "/b.bin"), 1, 5), 0);
}

TEST(TextWords, PackAndUnpack) {
  // "ABCD" = 0x44434241; its bytes on disk are A, B, C, D.
  EXPECT_EQ(ITEXT("ABCD"), 1145258561);
  Text<4> t;
  TEXTI(1145258561, t);
  EXPECT_EQ(t.view(), "ABCD");
  // A fourth character of code 200 makes the word negative, and it survives.
  std::string hi = "ab";
  hi += '\x01';
  hi += static_cast<char>(200);
  int w = ITEXT(hi);
  EXPECT_LT(w, 0);
  EXPECT_EQ(static_cast<uint32_t>(w), 0xC8016261u);
  TEXTI(w, t);
  EXPECT_EQ(t.view(), hi);
  EXPECT_EQ(ITEXT("AB"), ITEXT("AB  "));
}

TEST(TextWords, WordCountsOfTheFourRoutines) {
  std::string f = test_folder() + "/texts.bin";
  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::REPLACE, FileAccess::WRITE), 0);
  START_RECORDS();
  int ip = 1;
  PUTTEXT(ip, Text<40>("Main header").view());
  EXPECT_EQ(ip, 11);  // 10 words
  PUT_TEXT(ip, Text<80>("Title").view());
  EXPECT_EQ(ip, 31);  // 20 words
  PUT_TEXT(ip, "0123456789");
  EXPECT_EQ(ip, 33);  // 2 words: the last two characters are dropped
  PUTTEXT(ip, "0123456789");
  EXPECT_EQ(ip, 36);  // 3 words, blank-padded
  ip = 128;
  IPUTVAL(ip, 9999);
  FILE_CLOSE(NETWORK_UNIT);

  ASSERT_EQ(FILE_OPEN_RECORDS(NETWORK_UNIT, f, FileStatus::OLD, FileAccess::READ), 0);
  START_RECORDS();
  ip = 1;
  Text<40> name;
  GETTEXT(ip, name);
  EXPECT_EQ(name.trimmed(), "Main header");
  Text<80> title;
  GET_TEXT(ip, title);
  EXPECT_EQ(title.trimmed(), "Title");
  Text<10> ten = "##########";
  GET_TEXT(ip, ten);
  EXPECT_EQ(ten.view(), "01234567##");
  GETTEXT(ip, ten);
  EXPECT_EQ(ten.view(), "0123456789");
  FILE_CLOSE(NETWORK_UNIT);
}
