// What happens to unsaved work when the program closes or another network is
// opened: the "Exit Velmor" and "Open new file" questions and the close rules.
// A save that fails keeps the program, and the network, where they were.
#include <string>

#include "model/file_common.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"

NO_CLOSE_STAT_BLOCK NO_CLOSE_STAT;

namespace {

// 1 Yes, 2 No, anything else Cancel.
int ask(std::string_view caption, bool to_file) {
  gui::Window w;
  w.caption(caption).background_btnface().icon(gui::Icon::EXCLAMATION).text("Do you want to save changes?");
  if (to_file) w.new_line().text("    to file ").text_field(FILE_OPENED.STORE_FILE_SHORT, 30).read_only();
  w.new_line().new_line().centre();
  w.button("&Yes", {}, 7).default_button().text("  ").button("&No", {}, 7).text("  ").button("&Cancel");
  return w.show();
}

// The save dialog of both questions; false when the user cancels.
bool choose_save_name() {
  Text<256> name = FILE_TO_OPEN.STORE_FILE;
  gui::save_file_dialog("Save file", name, {{"Velmor files", "*.vlm"}});
  if (name.blank()) return false;
  return TAKE_SAVE_NAME(name.trimmed());
}

}  // namespace

int NO_CLOSE() {
  if (NO_CLOSE_STAT.ISTATUS_NC == 1) {
    NO_CLOSE_STAT.ISTATUS_NC = 0;
    return 2;
  }
  if (DRAWING_TOOLS.IPREVENT_CLOSE == 1) return 2;
  int answer = ask("Exit Velmor", false);
  if (answer == 1) {
    if (!choose_save_name()) return 2;
    if (SAVE_NETWORK() != 0) return 2;  // the user has been told; the program stays
  } else if (answer != 2) {
    return 2;
  }
  return 0;
}

bool ASK_TO_SAVE_BEFORE_REPLACING() {
  if (DRAWING_TOOLS.IPREVENT_CLOSE == 1 || !WAS_CHANGED()) return true;
  if (FILE_OPENED.STORE_FILE_SHORT.blank()) FILE_OPENED.STORE_FILE_SHORT = "Un-named";
  int answer = ask("Open new file", true);
  if (answer == 2) return true;
  if (answer != 1) return false;
  if (FILE_TO_OPEN.STORE_FILE.blank() && !choose_save_name()) return false;
  return SAVE_NETWORK() == 0;
}

int NO_CLOSE1() {
  if (ASK_TO_SAVE_BEFORE_REPLACING()) return 1;
  // Stopping the Open chain also asks for the main window to close: refuse
  // exactly that one request.
  NO_CLOSE_STAT.ISTATUS_NC = 1;
  return 0;
}

int EXIT_FUNC() { return 0; }
