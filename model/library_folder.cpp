// The library folder (pipe schedules, the contraction table, the manual):
// "Quarnix.ini", section "Velmor", key "Librarylocation", and the
// "Velmor Setup" dialog that asks for it.
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"

NETWORKT_BLOCK NETWORKT;
NETWORKI_BLOCK NETWORKI;

namespace {

// One trailing separator goes; the length follows.
void settle_folder() {
  std::size_t n = NETWORKT.LIB_LOC.len_trim();
  if (n > 0 && (NETWORKT.LIB_LOC(n) == '/' || NETWORKT.LIB_LOC(n) == '\\')) NETWORKT.LIB_LOC(n) = ' ';
  NETWORKI.ILEN_LIB = static_cast<int>(NETWORKT.LIB_LOC.len_trim());
}

std::string ini_file() {
  Text<256> loc;
  bool in_system = false;
  GET_INI_LOC("Quarnix.ini", loc, in_system);
  return loc.trim();
}

}  // namespace

void GET_PATHS() {
  std::string ini = ini_file();
  GET_INI(ini, "Velmor", "Librarylocation", NETWORKT.LIB_LOC);
  std::string folder = NETWORKT.LIB_LOC.trim();
  if (folder != "." && !(FOLDER_EXISTS(folder) || FILE_EXISTS(folder))) SETUP();
  settle_folder();
}

int SETUP() {
  std::string ini = ini_file();
  GET_INI(ini, "Velmor", "Librarylocation", NETWORKT.LIB_LOC);
  // A first start offers the library folder shipped with the program.
  if (NETWORKT.LIB_LOC.blank()) OFFER_LIBRARY_FOLDER(VELMOR_SHIPPED_LIBRARY);
  Text<40> needed;
  gui::Window()
      .background_btnface()
      .caption("Velmor Setup")
      .text("Library location")
      .new_line()
      .text_field(NETWORKT.LIB_LOC, 40)
      .control_background(gui::WHITE)
      .new_line()
      .data_border(false)
      .text_field(needed, 40)
      .read_only()
      .data_border(true)
      .new_line()
      .right_justify()
      .button("OK",
              [&needed] {
                // Without a folder the next start would only ask again.
                if (!NETWORKT.LIB_LOC.blank()) return 0;
                needed = "A library folder is needed";
                gui::window_update(needed);
                return 1;
              },
              7)
      .default_button()
      .show();
  POST_INI(ini, "Velmor", "Librarylocation", NETWORKT.LIB_LOC.view());
  settle_folder();
  return 1;
}

void OFFER_LIBRARY_FOLDER(std::string_view FOLDER) {
  // A name cut to the field would name another folder, or none.
  if (FOLDER.size() > NETWORKT.LIB_LOC.len() || !FOLDER_EXISTS(std::string(FOLDER))) return;
  NETWORKT.LIB_LOC = FOLDER;
}

std::string LIBRARY_FILE(std::string_view NAME) {
  std::string path(NETWORKT.LIB_LOC.sub(1, NETWORKI.ILEN_LIB));
  path += '/';
  path += NAME;
  return path;
}
