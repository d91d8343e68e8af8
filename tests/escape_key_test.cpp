// Esc in the program's dialogs: where a dialog has a Cancel button Esc acts
// as that button (also in the element dialog, which closes only through its
// own Ok and Cancel), and a window whose only way out is its close box closes
// on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "tests/graphics_test_support.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace {

struct Dialog {
  const char* caption;
  std::function<int()> open;
  int field;         // a field typed into before leaving (0: none)
  const char* typed;
};

// What a dialog can leave behind: the routine's result, the windows that
// opened, the network as written to FILE, and the settings kept outside it.
std::string state_after(const Dialog& d, bool escape, const std::string& file) {
  RESET_ALL_TABLES();
  gui_test::reset();
  NEW_SYSTEM1();
  add_junction(1, 10.0f, 10.0f);
  add_junction(2, 40.0f, 10.0f);
  add_branch(1, 2, {KIND_PIPE});
  DRAWING_TOOLS.NSAVES = 1;  // a change not saved: the save question asks
  bool closed = false;
  gui_test::answer(d.caption, [&d, escape, &closed](gui_test::Window& w) {
    if (d.field > 0) w.set_field(d.field, d.typed);
    if (escape)
      w.key("Esc");
    else
      w.press("Cancel");
    closed = !w.is_open();
  });
  const int r = d.open();
  EXPECT_TRUE(closed) << d.caption << (escape ? " Esc" : " Cancel");
  std::string s = "result " + std::to_string(r) + "\n";
  for (const std::string& c : gui_test::opened_captions()) s += "window " + c + "\n";
  s += "period " + std::to_string(DRAWING_TOOLS.PERIOD_INTERACTIVE) + " " +
       std::to_string(DRAWING_TOOLS.INTERACTIVE_MODE) + "\n";
  s += "line width " + std::to_string(TEXT_OPTS.LINE_PIXEL_WIDTH) + " " +
       std::to_string(GRAPHIC_LINE_WIDTH.LINE_DEFAULT) + "\n";
  s += "close refused " + std::to_string(NO_CLOSE_STAT.ISTATUS_NC) + "\n";
  s += "changes " + std::to_string(DRAWING_TOOLS.NSAVES) + "\n";
  FILE_TO_OPEN.STORE_FILE = file;
  EXPECT_EQ(SAVE_NETWORK(), 0);
  return s + read_whole_file(file);
}

}  // namespace

TEST(EscapeKey, ActsAsCancelInEveryDialogThatHasOne) {
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");  // the network file holds the time it was written
  const std::string folder = test_folder();
  const Dialog dialogs[] = {
      {"Title", ITITLE, 1, "Pump station"},
      {"Calculation tolerances", SET_TOLERANCES, 1, "5"},
      {"Plotter options", PLOTTER_OPTS, 1, "7"},
      {"Interaction period", INTERACTIVE_TOGGLE, 1, "9"},
      {"New Group", IGROUP_NEW, 0, ""},  // its name stays for the next opening: not typed into
      {"View Observer position", IVIEW, 1, "3"},
      {"Open new file", NO_CLOSE1, 0, ""},
      {"Centrifugal Pump Creation/edit", PUMP_DETAILS, 2, "Booster"},
  };
  for (const Dialog& d : dialogs) {
    const std::string by_cancel = state_after(d, false, folder + "/cancel.vlm");
    const std::string by_escape = state_after(d, true, folder + "/escape.vlm");
    EXPECT_EQ(by_escape, by_cancel) << d.caption;
    for (const std::string& p : gui_test::problems()) ADD_FAILURE() << d.caption << ": " << p;
  }
  SET_CLOCK_FOR_TESTS("", "");
}

TEST(EscapeKey, PressesTheCancelButtonOfAMessageBox) {
  gui_test::reset();
  for (bool escape : {false, true}) {
    gui_test::answer("Replace", [escape](gui_test::Window& w) {
      if (escape)
        w.key("Esc");
      else
        w.press("Cancel");
    });
    EXPECT_EQ(gui::message_box("Replace", "Replace the file?", {"Yes", "No", "Cancel"}), 3) << escape;
  }
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(EscapeKey, ClosesAWindowWhoseOnlyWayOutIsItsCloseBox) {
  gui_test::reset();
  NEW_SYSTEM1();
  PFDAT.ICAL = 1;  // results to show (of no pump): the window, not the notice
  RESULTS_TAKEN();
  bool open_after = true;
  gui_test::answer("Centrifugal pump results", [&open_after](gui_test::Window& w) {
    w.key("Esc");
    open_after = w.is_open();
  });
  EXPECT_EQ(PRINT_PUMPS(), 1);
  EXPECT_FALSE(open_after);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(EscapeKey, LeavesWindowsAloneThatHaveOtherWaysOut) {
  gui_test::reset();
  // A button but no Cancel.
  bool open_after = false;
  gui_test::answer("Notice", [&open_after](gui_test::Window& w) {
    w.key("Esc");
    open_after = w.is_open();
    w.press("OK");
  });
  gui::Window().caption("Notice").text("Read me").button("OK").show();
  EXPECT_TRUE(open_after);
  // No close box.
  open_after = false;
  gui_test::answer("Busy", [&open_after](gui_test::Window& w) {
    w.key("Esc");
    open_after = w.is_open();
    w.close();
  });
  gui::Window().caption("Busy").style(gui::NO_SYSMENU).text("Working").show();
  EXPECT_TRUE(open_after);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(EscapeKey, ClosesTheElementDialogAsItsCancelDoes) {
  // What Cancel leaves: the element's name typed in the dialog undone, the
  // main window free to close again, the same windows opened, the same file.
  SET_CLOCK_FOR_TESTS("05/01/08", "14:03:59");  // the network file holds the time it was written
  const std::string folder = test_folder();
  const Dialog element_dialog = {"Element details",
                                 [] {
                                   NOUPDATE.INONE = 1;
                                   in_network_window([] {
                                     BRANCHES.ID_CURRENT = 1;
                                     ELEMENTS.ID_ELEM = 1;
                                     char ch = ' ';
                                     ELEMENT_DATA1(ch, 0, 0, 1);
                                   });
                                   return DRAWING_TOOLS.IPREVENT_CLOSE;
                                 },
                                 8, "Renamed"};  // the element's name
  const std::string by_cancel = state_after(element_dialog, false, folder + "/cancel.vlm");
  const std::string by_escape = state_after(element_dialog, true, folder + "/escape.vlm");
  EXPECT_EQ(by_escape, by_cancel);
  EXPECT_NE(by_escape.find("result 0\n"), std::string::npos) << by_escape;  // closing allowed again
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(1).trimmed(), "b1e1");               // as the network was built
  EXPECT_TRUE(gui_test::problems().empty());
  SET_CLOCK_FOR_TESTS("", "");
}
