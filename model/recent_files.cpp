// The recent-file list: eight slots, newest first, and their File menu items.
#include <cctype>

#include "model/model.h"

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
  REMOVE();
  Text<256> file(NEW_FILE.view());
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
  // GUI call point: remove NUMBER_OF_HISTORY + IFIRST_REM items at IHANDLE_FILES.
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
    int l = static_cast<int>(f.len_trim());
    std::string item = "&";
    item += static_cast<char>('0' + i);
    item += ' ';
    if (l < 34) {
      item += f.trimmed();
    } else {
      item += f.sub(1, 5);
      item += "...";
      item += f.sub(l - 21, l);
    }
    HISTORY.HISTORY_TEXT(i) = item;
    // GUI call point: add the menu item at IHANDLE_FILES with IDRAW_INITIAL1.
  }
}
