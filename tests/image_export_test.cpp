// Screen image export (the name's extension, a cancelled dialog, a picture
// that cannot be written) and the manual opened from the library folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "tests/test_support.h"

namespace {

int g_drawing = 0;

class ImageExport : public GuiTest {
 protected:
  std::string folder;
  void SetUp() override {
    GuiTest::SetUp();
    folder = test_folder();
    g_drawing = 0;
    gui::Window().caption("Drawing").graphics_region(30, 20, 41).leave_open(g_drawing).show();
    gui::select_graphics_object(41);
    gui::fill_rectangle(0, 0, 29, 19, gui::RGB(0, 0, 255));
  }
  void TearDown() override {
    g_drawing = 0;
    gui::window_update(g_drawing);
    JPEG_FILE.STORE_JPEG = "";
    NETWORKT.LIB_LOC = "";
    NETWORKI.ILEN_LIB = 0;
    GuiTest::TearDown();
  }
};

// Runs the event loop until DONE or for at most MS milliseconds; DONE's last answer.
bool run_events_until(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    gui::yield_program_control();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool is_jpeg(const std::string& bytes) {
  return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8;
}

}  // namespace

TEST_F(ImageExport, WritesTheDrawingUnderAJpgName) {
  struct Case {
    std::string chosen, written;
  };
  const Case cases[] = {{"plan.png", "plan.jpg"}, {"plan2", "plan2.jpg"}, {"plan3.jpg", "plan3.jpg"}};
  for (const Case& c : cases) {
    JPEG_FILE.STORE_JPEG = folder + "/" + c.chosen;
    EXPECT_EQ(IEXPORT_JPEG(), 1);
    EXPECT_TRUE(is_jpeg(read_whole_file(folder + "/" + c.written))) << c.chosen;
    EXPECT_EQ(JPEG_FILE.STORE_JPEG, folder + "/" + c.written);
  }
  EXPECT_FALSE(FILE_EXISTS(folder + "/plan.png"));
}

// The picture read back is the region: its size, and every pixel away from a
// colour edge (where the JPEG's halved colour resolution blurs) within the
// small error of the highest quality.
TEST_F(ImageExport, ThePictureIsTheRegionAsShown) {
  gui::select_graphics_object(41);
  gui::fill_rectangle(10, 4, 19, 13, gui::RGB(255, 255, 0));
  JPEG_FILE.STORE_JPEG = folder + "/region";
  EXPECT_EQ(IEXPORT_JPEG(), 1);
  const gui_test::Image shown = gui_test::region_image(41);
  const gui_test::Image read = gui_test::read_picture(folder + "/region.jpg");
  ASSERT_EQ(read.width, 30);
  ASSERT_EQ(read.height, 20);
  auto near_edge = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int u = std::clamp(x + dx, 0, 29), v = std::clamp(y + dy, 0, 19);
        if (shown.at(u, v) != shown.at(x, y)) return true;
      }
    return false;
  };
  int worst = 0, compared = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      if (near_edge(x, y)) continue;
      ++compared;
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(shown.at(x, y) >> shift & 0xFF);
        const int b = static_cast<int>(read.at(x, y) >> shift & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
    }
  EXPECT_GT(compared, 300);
  EXPECT_LE(worst, 24);
  EXPECT_EQ(read.at(15, 9) & 0xF0F0F0, 0xF0F000u);  // yellow inside, blue outside
  EXPECT_EQ(read.at(2, 2) & 0xF0F0F0, 0x0000F0u);
}

TEST_F(ImageExport, CancelledDialogExportsNothing) {
  JPEG_FILE.STORE_JPEG = "";
  EXPECT_EQ(IEXPORT_JPEG(), 1);
  EXPECT_EQ(gui_test::opened_captions(), std::vector<std::string>{"Drawing"});  // no message either
  EXPECT_FALSE(FILE_EXISTS(".jpg"));
}

TEST_F(ImageExport, APictureThatCannotBeWrittenIsReported) {
  JPEG_FILE.STORE_JPEG = folder + "/no/such/folder/plan";
  gui_test::answer("Export screen image", [](gui_test::Window& w) { w.press("OK"); });
  EXPECT_EQ(IEXPORT_JPEG(), 1);
}

TEST_F(ImageExport, ManualOpensFromTheLibraryFolder) {
  write_whole_file(folder + "/velmor_manual.pdf", "%PDF-1.4\n");
  NETWORKT.LIB_LOC = folder;
  NETWORKI.ILEN_LIB = static_cast<int>(folder.size());
  EXPECT_EQ(VELMORHELP(), 1);
  EXPECT_EQ(gui_test::opened_documents(), std::vector<std::string>{folder + "/velmor_manual.pdf"});
}

// The message names the cause and the manual's full path: a missing file, or
// a system that has no program to show it.
TEST_F(ImageExport, AManualThatCannotBeShownIsReportedWithItsCauseAndPath) {
  NETWORKT.LIB_LOC = folder;
  NETWORKI.ILEN_LIB = static_cast<int>(folder.size());
  const std::string manual = folder + "/velmor_manual.pdf";
  struct Case {
    bool exists;
    const char* cause;
  };
  for (const Case& c : {Case{false, "there is no file"}, Case{true, "no program to show PDF files was found"}}) {
    if (c.exists) write_whole_file(manual, "%PDF-1.4\n");
    gui_test::refuse_documents(true);
    std::string said;
    gui_test::answer("Help on Velmor", [&](gui_test::Window& w) {
      for (const std::string& t : w.texts()) said += t + "\n";
      w.press("OK");
    });
    EXPECT_EQ(VELMORHELP(), 1);
    gui_test::refuse_documents(false);
    EXPECT_NE(said.find(c.cause), std::string::npos) << said;
    EXPECT_NE(said.find(manual), std::string::npos) << said;
  }
  // A relative library folder is named in full.
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(folder);
  NETWORKT.LIB_LOC = ".";
  NETWORKI.ILEN_LIB = 1;
  std::string said;
  gui_test::refuse_documents(true);
  gui_test::answer("Help on Velmor", [&](gui_test::Window& w) {
    for (const std::string& t : w.texts()) said += t + "\n";
    w.press("OK");
  });
  EXPECT_EQ(VELMORHELP(), 1);
  gui_test::refuse_documents(false);
  std::filesystem::current_path(here);
  EXPECT_NE(said.find(std::filesystem::path(manual).lexically_normal().string()), std::string::npos) << said;
}

// Through the desktop's launcher as the program starts it: one that exits
// with a failure (3, as it does where no viewer shows PDF files) or none at
// all gives the message with the manual's path, the failed launcher's once
// the event loop learns of its end; one that takes the file (exit 0) gives
// none, and had the manual's path.
TEST_F(ImageExport, ALauncherThatFailsGivesTheSameMessageAsNoLauncher) {
  NETWORKT.LIB_LOC = folder;
  NETWORKI.ILEN_LIB = static_cast<int>(folder.size());
  const std::string manual = folder + "/velmor_manual.pdf";
  write_whole_file(manual, "%PDF-1.4\n");
  const std::string bin = folder + "/bin", given = folder + "/given.txt";
  std::filesystem::create_directory(bin);
  const char* path = std::getenv("PATH");
  const std::string old_path = path ? path : "";
  struct Case {
    const char* launcher;  // the script's body; nullptr: no launcher
    bool message;
  };
  for (const Case& c : {Case{"exit 3", true}, Case{nullptr, true}, Case{"printf %s \"$1\" > given.txt; exit 0", false}}) {
    std::filesystem::remove(bin + "/xdg-open");
    if (c.launcher) {
      write_whole_file(bin + "/xdg-open", std::string("#!/bin/sh\ncd '") + folder + "'\n" + c.launcher + "\n");
      std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    }
    // Only the fake launcher's folder, and the shell's for the script.
    setenv("PATH", (bin + ":/bin:/usr/bin").c_str(), 1);
    if (!c.launcher) setenv("PATH", bin.c_str(), 1);
    gui_test::use_system_launcher(true);
    std::string said;
    if (c.message)
      gui_test::answer("Help on Velmor", [&](gui_test::Window& w) {
        for (const std::string& t : w.texts()) said += t + "\n";
        w.press("OK");
      });
    std::filesystem::remove(given);
    EXPECT_EQ(VELMORHELP(), 1);
    gui_test::use_system_launcher(false);
    setenv("PATH", old_path.c_str(), 1);
    const std::string which = c.launcher ? c.launcher : "no launcher";
    if (c.message) {
      EXPECT_TRUE(run_events_until([] { return gui_test::pending_answers() == 0; }, 10000)) << which;
    } else {
      // The launcher's end, and a while after it, bring no message.
      EXPECT_TRUE(run_events_until([&] { return FILE_EXISTS(given); }, 10000)) << which;
      run_events_until([] { return false; }, 300);
    }
    EXPECT_EQ(gui_test::pending_answers(), 0) << which;
    if (c.message) {
      EXPECT_NE(said.find("no program to show PDF files was found"), std::string::npos) << which << ": " << said;
      EXPECT_NE(said.find(manual), std::string::npos) << which << ": " << said;
    } else {
      EXPECT_EQ(read_whole_file(given), manual);
    }
  }
  EXPECT_TRUE(gui_test::opened_documents().empty());
}

TEST_F(ImageExport, MissingManualIsReportedAndNoFolderDoesNothing) {
  NETWORKT.LIB_LOC = folder;
  NETWORKI.ILEN_LIB = static_cast<int>(folder.size());
  gui_test::answer("Help on Velmor", [](gui_test::Window& w) { w.press("OK"); });
  EXPECT_EQ(VELMORHELP(), 1);
  EXPECT_TRUE(gui_test::opened_documents().empty());
  NETWORKT.LIB_LOC = "";
  NETWORKI.ILEN_LIB = 0;
  EXPECT_EQ(VELMORHELP(), 1);
  EXPECT_TRUE(gui_test::opened_documents().empty());
}
