// Settings files, the recent-file list and the library folder.
#pragma once

#include "platform/arrays.h"
#include "platform/text.h"

constexpr int MAX_HISTORY = 8;

// The recent network files, slot 1 newest; a blank slot is empty.
struct HISTORY_BLOCK {
  Array<Text<256>, MAX_HISTORY> HISTORY_FILES{"HISTORY_FILES"};
  Array<Text<36>, MAX_HISTORY> HISTORY_TEXT{"HISTORY_TEXT"};  // menu texts
};

struct IHISTORY_BLOCK {
  int NUMBER_OF_HISTORY = 0;  // recent-file items in the File menu now
  int IHANDLE_FILES = 0;      // where in the File menu they go
  int IFIRST_REM = 0;
};

struct ADDED_MENUS_BLOCK {
  Array<int, MAX_HISTORY> IENABLE{"IENABLE"};
  Array<int, MAX_HISTORY> ICHECK{"ICHECK"};
};

extern HISTORY_BLOCK HISTORY;
extern IHISTORY_BLOCK IHISTORY;
extern ADDED_MENUS_BLOCK ADDED_MENUS;

// Puts the file at the head of the recent-file list (a case-insensitive
// duplicate goes) and rebuilds the menu items.
void ADD_HISTORY(TextRef NEW_FILE);
// Removes the recent-file items from the menu.
void REMOVE();
// The menu texts, and one menu item per non-blank slot.
void UPDATE_FILE_LIST();
