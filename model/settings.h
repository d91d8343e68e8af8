// Settings files, the recent-file list and the library folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/arrays.h"
#include "platform/text.h"

constexpr int MAX_HISTORY = 8;

// The recent network files, slot 1 newest; a blank slot is empty.
struct HISTORY_BLOCK {
  Array<Text<256>, MAX_HISTORY> HISTORY_FILES{"HISTORY_FILES"};
  // Menu texts: 36 characters, a file name's letter taking up to four bytes.
  Array<Text<4 * 36>, MAX_HISTORY> HISTORY_TEXT{"HISTORY_TEXT"};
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

// ---- Settings files ----
// Lines "[section]" and "key=value"; names match exactly, with case.

struct TEXT_OPTS_BLOCK {
  float USER_TEXT_SCALE = 1.0f;  // the label text scale
  int ISMALL_TEXT = 0;           // 1 = printed labels at 1/1.5 of their size
  // The line width chosen in Plotter options (or by the batch file), 0 none:
  // kept here because every window set-up clears the kernel's forced width.
  int LINE_PIXEL_WIDTH = 0;
};
extern TEXT_OPTS_BLOCK TEXT_OPTS;

// Text size factor of the drawing: 1.0 on the screen, changed only while the
// printer is drawn; IXSCALEPIX the width in pixels of the screen raster the
// printed drawing was made for.
struct TEXT_SIZING_BLOCK {
  float SCALE_TEXT = 1.0f;
  int IXSCALEPIX = 0;
  float XWID1 = 0.0f, YHGT1 = 0.0f;  // label characters of the last plan redraw, paper mm
};
extern TEXT_SIZING_BLOCK TEXT_SIZING;

// The full path of the settings file QUENINI: in the folder "Quarnix" of the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), created
// when missing; the current folder when that cannot be used. IN_SYSTEM is
// always false (there is no system-wide settings folder).
void GET_INI_LOC(std::string_view QUENINI, TextRef INI_LOC, bool& IN_SYSTEM);
// VALUE1 := the value of IDENT1 in section SECT1 (blank when missing),
// cut or padded to its length. A missing file is created empty.
void GET_INI(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, TextRef VALUE1);
// Stores VALUE1 (trailing blanks dropped) as the key's value, adding the
// file, section or key as needed; every other line stays byte for byte.
void POST_INI(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, std::string_view VALUE1);
void GET_INI_REAL8(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, double& VALUE8);
void POST_INI_REAL8(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, double VALUE8);
void GET_INI_INTEGER(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, int& IVALUE);
void POST_INI_INTEGER(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, int IVALUE);
// 1: velmor.ini into the text scale and the recent-file list (and its menu
// items); otherwise the tables into velmor.ini.
void SAVEFILES(int IMODE);
// Callback of the recent-file menu items; returns 1.
int IDRAW_INITIAL1();

// ---- Library folder ----
struct NETWORKT_BLOCK {
  Text<256> LIB_LOC;  // the library folder, without a trailing separator
};
struct NETWORKI_BLOCK {
  int ILEN_LIB = 0;  // its length without trailing blanks
};
extern NETWORKT_BLOCK NETWORKT;
extern NETWORKI_BLOCK NETWORKI;

// Start-up: the library folder from "Quarnix.ini", asked for when missing.
void GET_PATHS();
// The "Velmor Setup" dialog; returns 1.
int SETUP();
// FOLDER into LIB_LOC where that folder exists and its name fits LIB_LOC
// whole; else LIB_LOC is left as it is.
void OFFER_LIBRARY_FOLDER(std::string_view FOLDER);
// A library file's path: the folder, a separator and NAME.
std::string LIBRARY_FILE(std::string_view NAME);

// ---- Save prompts and close ----
struct NO_CLOSE_STAT_BLOCK {
  int ISTATUS_NC = 0;  // 1 = refuse the next close of the main window once
};
extern NO_CLOSE_STAT_BLOCK NO_CLOSE_STAT;

// The main window's close callback: 0 lets it close, 2 keeps it open.
int NO_CLOSE();
// First link of File > Open: 1 goes on, 0 stops.
int NO_CLOSE1();
// File > Exit: 0 (the close callback decides).
int EXIT_FUNC();
// The "Open new file" question before another network replaces this one:
// true to go on (nothing to save, saved, or No), false to stay (Cancel, a
// cancelled save dialog, a failed save).
bool ASK_TO_SAVE_BEFORE_REPLACING();

// ---- Title dialog and File > New ----
int ITITLE();
int NEW_SYSTEM();
