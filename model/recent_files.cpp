// The recent-file list: eight slots, newest first, and their File menu items.
#include <cctype>
#include <string>

#include "model/file_common.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/letters.h"

HISTORY_BLOCK HISTORY;
IHISTORY_BLOCK IHISTORY;
ADDED_MENUS_BLOCK ADDED_MENUS;

static Text<256> upper(const Text<256>& t) {
  Text<256> u = t;
  for (std::size_t i = 1; i <= u.len(); ++i) u(i) = static_cast<char>(std::toupper(static_cast<unsigned char>(u(i))));
  return u;
}

void ADD_HISTORY(TextRef NEW_FILE) {
  NONULL(NEW_FILE);
  if (NEW_FILE.len_trim() == 0) return;
  // A slot opens its file from any folder: a name given relative to the
  // current folder goes in as its full path, and one whose full path does
  // not fit a slot stays out.
  const std::string full = FULL_PATH(std::string(NEW_FILE.trimmed()));
  Text<256> file(full);
  if (full.size() > file.len()) return;
  REMOVE();
  Text<256> u = upper(file);
  for (int i = 1; i <= MAX_HISTORY; ++i)
    if (upper(HISTORY.HISTORY_FILES(i)) == u) HISTORY.HISTORY_FILES(i) = "";
  int k = 0;
  for (int i = 1; i <= MAX_HISTORY; ++i)
    if (!HISTORY.HISTORY_FILES(i).blank()) HISTORY.HISTORY_FILES(++k) = HISTORY.HISTORY_FILES(i);
  for (int i = k + 1; i <= MAX_HISTORY; ++i) HISTORY.HISTORY_FILES(i) = "";
  for (int i = MAX_HISTORY; i >= 2; --i) HISTORY.HISTORY_FILES(i) = HISTORY.HISTORY_FILES(i - 1);
  HISTORY.HISTORY_FILES(1) = file;
  UPDATE_FILE_LIST();
}

void REMOVE() {
  int n = IHISTORY.NUMBER_OF_HISTORY + IHISTORY.IFIRST_REM;
  for (int k = 0; k < n; ++k) gui::remove_menu_item(IHISTORY.IHANDLE_FILES);
  IHISTORY.NUMBER_OF_HISTORY = 0;
  IHISTORY.IFIRST_REM = 0;
}

void UPDATE_FILE_LIST() {
  ADDED_MENUS.IENABLE.fill(1);
  ADDED_MENUS.ICHECK.fill(0);
  IHISTORY.NUMBER_OF_HISTORY = 0;
  for (int i = 1; i <= MAX_HISTORY; ++i) {
    const Text<256>& f = HISTORY.HISTORY_FILES(i);
    if (f.blank()) continue;
    IHISTORY.NUMBER_OF_HISTORY += 1;
    // The path's letters, counted and cut as letters.
    const std::string shown = SHOWN_NAME(f.trimmed());
    const std::size_t l = LETTER_COUNT(shown);
    std::string item = "&";
    item += static_cast<char>('0' + i);
    item += ' ';
    if (l < 34) {
      item += shown;
    } else {
      item += shown.substr(0, LETTER_OFFSET(shown, 5));
      item += "...";
      item += shown.substr(LETTER_OFFSET(shown, l - 22));
    }
    HISTORY.HISTORY_TEXT(i) = item;
    gui::add_menu_item(IHISTORY.IHANDLE_FILES, HISTORY.HISTORY_TEXT(i).trimmed(), ADDED_MENUS.IENABLE(i),
                       ADDED_MENUS.ICHECK(i), IDRAW_INITIAL1);
    gui::window_update(HISTORY.HISTORY_TEXT(i));
    gui::window_update(ADDED_MENUS.IENABLE(i));
    gui::window_update(ADDED_MENUS.ICHECK(i));
  }
}

// Choosing a recent file: the digit after the "&" of the item names the slot.
// Unsaved changes are offered for saving first, as before File > Open.
int IDRAW_INITIAL1() {
  NODRAW.I_NO_DRAW = 0;
  Text<36> item = gui::clearwin_string("CURRENT_MENU_ITEM");
  char d = item(2);
  if (d < '1' || d > '8') return 1;
  Text<256> file = HISTORY.HISTORY_FILES(d - '0');
  NONULL1(file);
  if (file.blank()) {
    DRAW();
    return 1;
  }
  Text<256> u = upper(file);
  if (!u.contains(".VLM")) return 1;
  if (!ASK_TO_SAVE_BEFORE_REPLACING()) return 1;
  FILE_TO_OPEN.STORE_FILE = file;
  READ_FILE();
  return 1;
}
