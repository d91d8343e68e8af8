// Settings files: their folder, keyed lines read and rewritten byte for
// byte, the typed wrappers and velmor.ini.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace {

// Each test gets its own configuration folder.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    std::filesystem::create_directories(dir + "/config");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ini = dir + "/settings.ini";
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  std::string dir, ini;
  std::string get(const std::string& sect, const std::string& key) {
    Text<300> v;
    GET_INI(ini, sect, key, v);
    return v.trim();
  }
};

}  // namespace

TEST_F(Settings, FolderIsQuarnixInTheConfigurationFolder) {
  Text<256> loc;
  bool in_system = true;
  GET_INI_LOC("velmor.ini", loc, in_system);
  EXPECT_EQ(loc.trimmed(), dir + "/config/Quarnix/velmor.ini");
  EXPECT_FALSE(in_system);
  EXPECT_TRUE(FOLDER_EXISTS(dir + "/config/Quarnix"));
  // The write test leaves nothing behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/config/Quarnix"));

  // Without $XDG_CONFIG_HOME: ~/.config; without that either: the current folder.
  unsetenv("XDG_CONFIG_HOME");
  std::string home = ENV_VALUE("HOME");
  setenv("HOME", (dir + "/home").c_str(), 1);
  std::filesystem::create_directories(dir + "/home/.config");
  GET_INI_LOC("Quarnix.ini", loc, in_system);
  EXPECT_EQ(loc.trimmed(), dir + "/home/.config/Quarnix/Quarnix.ini");
  setenv("HOME", (dir + "/nowhere").c_str(), 1);
  GET_INI_LOC("velmor.ini", loc, in_system);
  EXPECT_EQ(loc.trimmed(), CURRENT_FOLDER() + "/velmor.ini");
  setenv("HOME", home.c_str(), 1);
}

TEST_F(Settings, ReadingKeys) {
  std::string long_value(300, 'v');
  write_whole_file(ini,
                   "key=before any header\n"
                   "[Text]\n"
                   "UserTextScale=1.25\n"
                   "Spaced =no\n"
                   "Lead= kept\n"
                   "[Other]\n"
                   "UserTextScale=9\n"
                   "[Text]\n"
                   "Second=from a repeated header\r\n"
                   "Long=" + long_value + "\n");
  EXPECT_EQ(get("Text", "UserTextScale"), "1.25");
  EXPECT_EQ(get("Other", "UserTextScale"), "9");
  EXPECT_EQ(get("Text", "key"), "");         // a key before any header is in no section
  EXPECT_EQ(get("Text", "Spaced"), "");      // no blank may stand before the "="
  EXPECT_EQ(get("Text", "Lead"), " kept");   // the value keeps its leading blank
  EXPECT_EQ(get("Text", "Second"), "from a repeated header");
  EXPECT_EQ(get("Text", "Long"), long_value);  // longer than 256: read whole
  EXPECT_EQ(get("text", "UserTextScale"), "");  // names match with case
  Text<4> short_field;
  GET_INI(ini, "Other", "UserTextScale    ", short_field);  // trailing blanks of the key ignored
  EXPECT_EQ(short_field.view(), "9   ");
  // A missing file is created empty.
  std::string missing = dir + "/new.ini";
  Text<8> v = "x";
  GET_INI(missing, "A", "b", v);
  EXPECT_TRUE(v.blank());
  EXPECT_TRUE(FILE_EXISTS(missing));
}

TEST_F(Settings, RewritingKeepsEveryOtherLine) {
  std::string others = "; comment line   \r\n"
                       "\n"
                       "[Text]\r\n"
                       "UserTextScale=1.\r\n"
                       "Other=x  \n"
                       "[Recent_files]\n"
                       "File1=/nets/a.vlm\n" +
                       std::string(400, 'L') +
                       "\n"
                       "[Last]\n"
                       "k=v";  // no line end at the end of the file
  write_whole_file(ini, others);
  // In place, keeping the line end of that line.
  POST_INI(ini, "Text", "UserTextScale", "2.5  ");
  std::string expect = "; comment line   \r\n\n[Text]\r\nUserTextScale=2.5\r\nOther=x  \n[Recent_files]\n"
                       "File1=/nets/a.vlm\n" +
                       std::string(400, 'L') + "\n[Last]\nk=v";
  EXPECT_EQ(read_whole_file(ini), expect);
  // Twice in a row: still one line.
  POST_INI(ini, "Text", "UserTextScale", "2.5");
  EXPECT_EQ(read_whole_file(ini), expect);
  // A key the section lacks, the section not the last: a repeated header at the end.
  POST_INI(ini, "Recent_files", "File2", "/nets/b.vlm");
  expect += "\n[Recent_files]\nFile2=/nets/b.vlm\n";
  EXPECT_EQ(read_whole_file(ini), expect);
  EXPECT_EQ(get("Recent_files", "File2"), "/nets/b.vlm");
  // Now the last section is Recent_files: the key joins it.
  POST_INI(ini, "Recent_files", "File3", "");
  expect += "File3=\n";
  EXPECT_EQ(read_whole_file(ini), expect);
  EXPECT_EQ(get("Recent_files", "File3"), "");
  // A new section, and a new file.
  POST_INI(dir + "/fresh.ini", "Velmor", "Librarylocation", "/opt/lib");
  EXPECT_EQ(read_whole_file(dir + "/fresh.ini"), "[Velmor]\nLibrarylocation=/opt/lib\n");
  EXPECT_FALSE(FILE_EXISTS(ini + ".$tmp"));
}

TEST_F(Settings, RealAndIntegerValues) {
  struct Case {
    double value;
    const char* stored;
  } cases[] = {{1.0, "1."}, {1.05, "1.05"}, {2.0, "2."}, {1.25, "1.25"}, {0.00000001, "0.00000001"},
               {-3.5, "-3.5"}, {12345.678, "12345.678"}};
  for (const Case& c : cases) {
    POST_INI_REAL8(ini, "Text", "UserTextScale", c.value);
    EXPECT_EQ(get("Text", "UserTextScale"), c.stored);
    double back = 0.0;
    GET_INI_REAL8(ini, "Text", "UserTextScale", back);
    EXPECT_DOUBLE_EQ(back, c.value);
  }
  POST_INI(ini, "Text", "UserTextScale", "abc");
  double r = 7.0;
  GET_INI_REAL8(ini, "Text", "UserTextScale", r);
  EXPECT_EQ(r, 0.0);
  POST_INI_INTEGER(ini, "N", "Count", -42);
  EXPECT_EQ(get("N", "Count"), "-42");
  int i = 0;
  GET_INI_INTEGER(ini, "N", "Count", i);
  EXPECT_EQ(i, -42);
  POST_INI(ini, "N", "Count", "x1");
  GET_INI_INTEGER(ini, "N", "Count", i);
  EXPECT_EQ(i, -42);  // no integer: left as it was
}

TEST_F(Settings, VelmorIniAcrossARestart) {
  TEXT_OPTS.USER_TEXT_SCALE = 1.05f;
  for (int k = 1; k <= MAX_HISTORY; ++k) HISTORY.HISTORY_FILES(k) = "";
  HISTORY.HISTORY_FILES(1) = "/nets/newest.vlm";
  HISTORY.HISTORY_FILES(3) = "/nets/third.vlm";
  HISTORY.HISTORY_FILES(8) = "/nets/oldest.vlm";
  SAVEFILES(0);
  std::string file = dir + "/config/Quarnix/velmor.ini";
  EXPECT_EQ(read_whole_file(file),
            "[Text]\nUserTextScale=1.05\n[Recent_files]\nFile1=/nets/newest.vlm\nFile2=\nFile3=/nets/third.vlm\n"
            "File4=\nFile5=\nFile6=\nFile7=\nFile8=/nets/oldest.vlm\n");
  // The next run starts with empty tables.
  TEXT_OPTS.USER_TEXT_SCALE = 3.0f;
  for (int k = 1; k <= MAX_HISTORY; ++k) HISTORY.HISTORY_FILES(k) = "";
  SAVEFILES(1);
  EXPECT_FLOAT_EQ(TEXT_OPTS.USER_TEXT_SCALE, 1.05f);
  EXPECT_EQ(HISTORY.HISTORY_FILES(1).trimmed(), "/nets/newest.vlm");
  EXPECT_TRUE(HISTORY.HISTORY_FILES(2).blank());  // slots are not closed up
  EXPECT_EQ(HISTORY.HISTORY_FILES(3).trimmed(), "/nets/third.vlm");
  EXPECT_EQ(HISTORY.HISTORY_FILES(8).trimmed(), "/nets/oldest.vlm");
  EXPECT_EQ(IHISTORY.NUMBER_OF_HISTORY, 3);
  // A missing or nonsensical scale is 1.0.
  write_whole_file(file, "[Text]\nUserTextScale=0\n");
  SAVEFILES(1);
  EXPECT_EQ(TEXT_OPTS.USER_TEXT_SCALE, 1.0f);
}
