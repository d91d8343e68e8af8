// The library-folder setting and the "Velmor Setup" dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/model.h"
#include "platform/gui_script.h"
#include "test_support.h"

namespace {

class LibraryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::reset();
    dir = test_folder();
    std::filesystem::create_directories(dir + "/config");
    std::filesystem::create_directories(dir + "/lib");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ini = dir + "/config/Quarnix/Quarnix.ini";
    NETWORKT.LIB_LOC = "";
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(gui_test::pending_answers(), 0);
    EXPECT_TRUE(gui_test::problems().empty());
  }
  void store(const std::string& value) {
    std::filesystem::create_directories(dir + "/config/Quarnix");
    POST_INI(ini, "Velmor", "Librarylocation", value);
  }
  std::string dir, ini;
};

}  // namespace

TEST_F(LibraryFolder, MissingKeyOpensTheDialogAndStoresWhatIsTyped) {
  std::string typed = dir + "/lib/";
  gui_test::answer("Velmor Setup", [typed](gui_test::Window& w) {
    // The folder shipped with the program, where its name fits the field.
    const std::string shipped = VELMOR_LIBRARY;
    EXPECT_EQ(w.field(1), shipped.size() <= NETWORKT.LIB_LOC.len() ? shipped : "");
    w.set_field(1, typed);
    w.press("OK");
  });
  GET_PATHS();
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), dir + "/lib");  // without its separator
  EXPECT_EQ(NETWORKI.ILEN_LIB, static_cast<int>((dir + "/lib").size()));
  EXPECT_EQ(LIBRARY_FILE("contract.lib"), dir + "/lib/contract.lib");
  Text<256> stored;
  GET_INI(ini, "Velmor", "Librarylocation", stored);
  EXPECT_EQ(stored.trimmed(), typed);
  // The next start finds it and asks nothing.
  GET_PATHS();
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), dir + "/lib");
}

// A folder is offered only where its whole name fits the 256 characters of
// the setting: cut, it would name another folder or none.
TEST_F(LibraryFolder, AFolderWhoseNameDoesNotFitTheFieldIsNotOffered) {
  const std::size_t room = NETWORKT.LIB_LOC.len();
  ASSERT_LT(dir.size() + 2, room);
  const std::string fits = dir + "/" + std::string(room - dir.size() - 1, 'f');
  const std::string longer = dir + "/" + std::string(room - dir.size(), 'g');
  ASSERT_EQ(fits.size(), room);
  std::filesystem::create_directories(fits);
  std::filesystem::create_directories(longer);
  OFFER_LIBRARY_FOLDER(longer);
  EXPECT_TRUE(NETWORKT.LIB_LOC.blank());
  OFFER_LIBRARY_FOLDER(dir + "/none");
  EXPECT_TRUE(NETWORKT.LIB_LOC.blank());
  OFFER_LIBRARY_FOLDER(fits);
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), fits);
}

TEST_F(LibraryFolder, CurrentFolderIsTakenAsItStands) {
  store(".");
  GET_PATHS();
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), ".");
  EXPECT_EQ(NETWORKI.ILEN_LIB, 1);
}

TEST_F(LibraryFolder, TwoTrailingSeparatorsLoseOneInTheDialogAndOneAtStartUp) {
  store(dir + "/lib//");
  gui_test::answer("Velmor Setup", [](gui_test::Window& w) { w.press("OK"); });
  SETUP();
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), dir + "/lib/");
  GET_PATHS();  // the stored value is an existing folder: no dialog
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), dir + "/lib/");
}

TEST_F(LibraryFolder, AFolderThatDoesNotExistIsAskedFor) {
  store(dir + "/gone");
  gui_test::answer("Velmor Setup", [this](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), dir + "/gone");  // shown for correction
    w.close();                            // the close box also stores the field
  });
  GET_PATHS();
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), dir + "/gone");
  Text<256> stored;
  GET_INI(ini, "Velmor", "Librarylocation", stored);
  EXPECT_EQ(stored.trimmed(), dir + "/gone");
}

TEST_F(LibraryFolder, ABlankFolderKeepsTheBoxOpenAndSaysOneIsNeeded) {
  std::string typed = dir + "/lib";
  gui_test::answer("Velmor Setup", [typed](gui_test::Window& w) {
    EXPECT_EQ(w.field(2), "");
    w.set_field(1, "");
    w.press("OK");
    EXPECT_TRUE(w.is_open());
    EXPECT_EQ(w.field(2), "A library folder is needed");
    w.set_field(1, typed);
    w.press("OK");
    EXPECT_FALSE(w.is_open());
  });
  GET_PATHS();
  EXPECT_EQ(NETWORKT.LIB_LOC.trimmed(), typed);
}
