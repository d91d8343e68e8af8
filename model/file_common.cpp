// The caption, status line and messages of the network files.
#include "model/file_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/letters.h"

// Carries the network file's name through opening, saving and captioning. The working name is
// FILE_TO_OPEN.STORE_FILE: TAKE_FILE_NAME and TAKE_SAVE_NAME fill it, SAVE_TARGET and
// FORCE_READ_EXTENSION rewrite its extension, and SET_BANNER_FROM_FILE derives the short name and
// caption from it. OPEN_FILE is a second copy, so RESTORE_OPEN_FILE_NAME gives back whatever
// NOTE_OPEN_FILE or FORGET_OPEN_FILE left there last. Refusals and repairs reach the user through
// FILE_MESSAGE, while the caller sees a false or blank result.
static Text<256> OPEN_FILE;

// The letters the short name and the caption hold.
constexpr std::size_t SHORT_NAME_LETTERS = 40, BANNER_LETTERS = 50;

void NOTE_OPEN_FILE() { OPEN_FILE = FILE_TO_OPEN.STORE_FILE; }

void FORGET_OPEN_FILE() { OPEN_FILE = ""; }

void RESTORE_OPEN_FILE_NAME() { FILE_TO_OPEN.STORE_FILE = OPEN_FILE; }

bool SCRATCH_NAME() { return FILE_TO_OPEN.STORE_FILE.contains("$$$"); }

// Drops trailing blanks, then scans back to the nearest separator, so "C:net.vlm  " gives
// "net.vlm". A path ending in a separator gives an empty name.
std::string SHORT_FILE_NAME(std::string_view path) {
  std::size_t n = path.size();
  while (n > 0 && path[n - 1] == ' ') --n;
  std::size_t start = 0;
  for (std::size_t i = n; i > 0; --i)
    if (path[i - 1] == '\\' || path[i - 1] == ':' || path[i - 1] == '/') {
      start = i;
      break;
    }
  return std::string(path.substr(start, n - start));
}

void SET_BANNER_FROM_FILE() {
  // The name's own bytes, upper-cased, as the listings beside the network
  // write it; the caption shows its letters.
  const std::string upper =
      gui::upper_case_file_name(SHORT_FILE_NAME(FILE_TO_OPEN.STORE_FILE.view()), FILE_OPENED.STORE_FILE_SHORT.len());
  // The limit counts letters, so it is turned into a byte offset first; cutting at byte 40 could
  // split a letter of several bytes.
  FILE_OPENED.STORE_FILE_SHORT = upper.substr(0, LETTER_OFFSET(upper, SHORT_NAME_LETTERS));
  const std::string shown = SHOWN_NAME(FILE_OPENED.STORE_FILE_SHORT.trimmed());
  std::string banner = "Velmor V2.01 [";
  banner += shown.empty() ? std::string(" ") : shown;
  banner += "]";
  FILE_OPENED.BANNER = banner.substr(0, LETTER_OFFSET(banner, BANNER_LETTERS));
  SHOW_CAPTION();
}

std::string SHOWN_NAME(std::string_view NAME) { return gui::shown_file_name(NAME); }

std::string LISTED_NAME() {
  std::string name(FILE_OPENED.STORE_FILE_SHORT.trimmed());
  const std::size_t letters = LETTER_COUNT(name);
  // Padding goes by letters too: a 38-letter name gets two blanks however many bytes it takes,
  // which keeps listing columns aligned.
  if (letters < SHORT_NAME_LETTERS) name.append(SHORT_NAME_LETTERS - letters, ' ');
  return name;
}

std::string STATUS_NAMING(std::string_view WORDS, std::string_view NAME) {
  // The min keeps this unsigned subtraction from wrapping when WORDS is longer than the status
  // field; the name then gets room 0. With 80 characters and 30 bytes of WORDS, 50 are left.
  const std::size_t room = OP_MODE.MODE_TEXT.len() - std::min(WORDS.size(), OP_MODE.MODE_TEXT.len());
  return std::string(WORDS) + gui::shown_file_name(NAME, room);
}

// The main window shows BANNER as its caption and MODE_TEXT in its status line.
void SHOW_CAPTION() { gui::window_update(FILE_OPENED.BANNER); }

void SHOW_STATUS() { gui::window_update(OP_MODE.MODE_TEXT); }

void FILE_MESSAGE(std::string_view caption, std::string_view text) { gui::message_box(caption, text); }

bool LIST_FILE_WRITTEN(int RC, std::string_view NAME) {
  if (RC == 0) return true;
  FILE_MESSAGE("File write error", "The file " + SHOWN_NAME(NAME) + " could not be written.");
  return false;
}

bool TAKE_FILE_NAME(std::string_view NAME) {
  while (!NAME.empty() && NAME.back() == ' ') NAME.remove_suffix(1);
  // Measured after the blanks are gone, so a name that fits without them is not refused.
  if (NAME.size() > FILE_TO_OPEN.STORE_FILE.len()) {
    FILE_MESSAGE("File name error", "The file name is longer than " + std::to_string(FILE_TO_OPEN.STORE_FILE.len()) +
                                        " characters:\n" + SHOWN_NAME(NAME));
    return false;
  }
  FILE_TO_OPEN.STORE_FILE = NAME;
  return true;
}

bool TAKE_SAVE_NAME(std::string_view NAME) {
  // Blanks at the end are dropped, as the stored name drops them: "out.vlm "
  // saves out.vlm.
  while (!NAME.empty() && NAME.back() == ' ') NAME.remove_suffix(1);
  // "." and ".." name a folder: forcing the extension would save a hidden
  // ".vlm" or one beside the folder meant.
  if (NAMES_A_DOT_FOLDER(NAME)) {
    FILE_MESSAGE("File name error", REFUSED_NAME_TEXT(NAME, "it names a folder"));
    return false;
  }
  return TAKE_FILE_NAME(NAME);
}

std::string REFUSED_NAME_TEXT(std::string_view NAME, std::string_view WHY) {
  return "File name error, file not saved:\n\"" + SHOWN_NAME(NAME) + "\"\n" + std::string(WHY);
}

std::string SAVE_TARGET(std::string_view EXT, std::string& WHY) {
  WHY.clear();
  // The blank test has to come first, because the separator test below reads the last character.
  std::string_view given = FILE_TO_OPEN.STORE_FILE.trimmed();
  if (given.empty()) {
    WHY = "it is blank";
    return "";
  }
  if (given.back() == '/' || given.back() == '\\') {
    WHY = "it ends in a separator, which names a folder";
    return "";
  }
  if (NAMES_A_DOT_FOLDER(given)) {
    WHY = "it names a folder";
    return "";
  }
  // Must precede FORCE_EXTENSION, which stops writing at the end of the field and would leave a
  // cut extension.
  if (!EXTENSION_FITS(FILE_TO_OPEN.STORE_FILE, EXT)) {
    WHY = "it leaves no room for the extension";
    return "";
  }
  // From here on STORE_FILE carries the new extension, even when a later test refuses the name.
  FORCE_EXTENSION(FILE_TO_OPEN.STORE_FILE, EXT);
  std::string target = FILE_LINK_TARGET(FILE_TO_OPEN.STORE_FILE.trim());
  if (target.empty()) {
    WHY = "it leads through too many symbolic links";
    return "";
  }
  // A folder, a device node or a FIFO would be replaced by a regular file.
  const std::string kind = NON_FILE_KIND(target);
  if (!kind.empty()) {
    WHY = "it names " + kind;
    return "";
  }
  return target;
}

bool FORCE_READ_EXTENSION(std::string_view EXT) {
  TextRef name = FILE_TO_OPEN.STORE_FILE;
  if (!EXTENSION_FITS(name, EXT)) return false;
  // Where letter case tells files apart, forcing "vlm" on NET.VLM would open a different file, so
  // an existing one is left alone.
  if (HAS_EXTENSION(name, EXT) && FILE_EXISTS(std::string(name.trimmed()))) return true;
  DEFAULT_EXTENSION(name, EXT, 0);
  return true;
}

void REPAIR_READ_JUNCTION_COUNTER(std::string_view name) {
  // The counter is raised before the message is built, so JUNC_REF below is already the new value.
  if (!RAISE_JUNCTION_COUNTER()) return;
  FILE_MESSAGE("Warning",
               "The file " + SHOWN_NAME(name) +
                   " holds junction numbers its junction counter has passed.\nNew junctions are numbered from " +
                   std::to_string(JUNCTIONS.JUNC_REF) + " on.");
}

void REPAIR_READ_TOLERANCE(std::string_view name) {
  const float tole = PERMISSABLE_ERROR.TOLE;
  // Infinity would pass the comparison with zero, so isfinite is what rejects it; NaN, zero and
  // negative values are replaced as well.
  if (std::isfinite(tole) && tole > 0.0f) return;
  PERMISSABLE_ERROR.TOLE = TOLE_NEW;
  char shown[16];
  std::snprintf(shown, sizeof shown, "%.1E", static_cast<double>(TOLE_NEW));
  FILE_MESSAGE("Warning",
               "The file " + SHOWN_NAME(name) + " holds no usable flow tolerance.\nThe default " + shown + " is used.");
}
