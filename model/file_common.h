// What the binary and the text network files share: the scratch-copy rule,
// the caption, the status line and the messages of a failed file.
#pragma once

#include <string>
#include <string_view>

// A name holding "$$$" is a scratch copy: no caption, recent list, backups.
bool SCRATCH_NAME();
// STORE_FILE_SHORT and BANNER from STORE_FILE, and the caption shown.
void SET_BANNER_FROM_FILE();
void SHOW_CAPTION();
void SHOW_STATUS();
// A modal message with an OK button.
void FILE_MESSAGE(std::string_view caption, std::string_view text);
// A file name as the windows show it (gui::shown_file_name): what every
// message, status text and caption puts in where it names a file.
std::string SHOWN_NAME(std::string_view NAME);
// The short name as the files written beside the network hold it: its own
// bytes, padded with blanks to 40 letters.
std::string LISTED_NAME();
// WORDS and the name NAME as the status line shows them: as much of the name
// as its 80 characters hold, never a letter cut.
std::string STATUS_NAMING(std::string_view WORDS, std::string_view NAME);
// A list or journal file that could not be opened, written or closed: RC is
// the first status that was not 0. Tells the user, naming the file, and
// returns false; returns true for RC 0.
bool LIST_FILE_WRITTEN(int RC, std::string_view NAME);

// NAME into STORE_FILE when it fits there; a longer name is refused with
// "File name error" (never cut, which would name another file) and STORE_FILE
// keeps what it held.
bool TAKE_FILE_NAME(std::string_view NAME);
// The same for a name the user gives a save (Save as, the close questions,
// batch SAVE_AS), without its blanks at the end. The save forces the
// extension (pump.dat writes pump.vlm, net writes net.vlm) and replaces a
// file of that name with the usual backups. Refused with "File name error",
// STORE_FILE unchanged: a name whose last component is "." or "..".
bool TAKE_SAVE_NAME(std::string_view NAME);

// The file a save of STORE_FILE writes: the extension EXT forced into
// STORE_FILE, symbolic links followed. Blank when the name cannot name a
// file: it ends in a separator or in "." or "..", has no room for the
// extension, or names (or leads to) anything but a regular file: a folder,
// a device node, a FIFO; WHY then says which ("it names a FIFO"). An
// extension EXT in another letter case is kept.
std::string SAVE_TARGET(std::string_view EXT, std::string& WHY);
// The text of a refused save name: "File name error, file not saved", the
// name and why it was refused.
std::string REFUSED_NAME_TEXT(std::string_view NAME, std::string_view WHY);
// STORE_FILE as a reader opens it: a name whose extension is EXT in another
// letter case (NET.VLM) stays as it is when that file exists; otherwise EXT
// is forced, replacing any extension. False when the name has no room for
// EXT, which would read another file.
bool FORCE_READ_EXTENSION(std::string_view EXT);

// A flow tolerance read that is not a finite positive number would keep the
// iteration from ever converging: it becomes the default, with a warning
// naming the file.
void REPAIR_READ_TOLERANCE(std::string_view name);
// A junction counter read at or below a junction id in use would hand out
// ids that exist: it is raised past the largest, with a warning naming the
// file.
void REPAIR_READ_JUNCTION_COUNTER(std::string_view name);

// The file the network in the tables came from or went to last (blank for a
// new network). A failed read or save puts STORE_FILE back to it, since the
// file dialogs write the name they chose into STORE_FILE beforehand.
void NOTE_OPEN_FILE();
void FORGET_OPEN_FILE();
void RESTORE_OPEN_FILE_NAME();
