// The binary network file ("vlm") and the text network file ("vmt").
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

constexpr int NETWORK_FILE_VERSION = 2005;
constexpr int OLDEST_NETWORK_FILE_VERSION = 1000;

// 1 = the reader must not redraw after loading.
struct NODRAW_BLOCK {
  int I_NO_DRAW = 0;
};

extern NODRAW_BLOCK NODRAW;

// Writes the network to STORE_FILE (asking for a name when there is none).
// The old file survives a failed save, and the name holds a whole network
// at every moment; a name that cannot be a file is refused ("File name
// error"). 0 = written.
int SAVE_NETWORK();
// Replaces the network by the one in STORE_FILE; a file that cannot be read
// whole leaves the open network as it was. 0 = read.
int READ_NETWORK();
// The callbacks of the same; both return 2.
int SAVE_FILE();
int READ_FILE();
// Rotates the backups VM1 (newest) .. VM9 of FILE (the file a symbolic link
// leads to); VM1 becomes a copy of FILE, which keeps its name.
void BACKUP_FILES(TextRef FILE);
// The modeless "Save File" notice; close it by ICONTROL := 0 and its refresh.
void SAVING(int& ICONTROL, TextRef FILE);
// Start-up callback: settings, then the network named on the command line.
int IREAD_INITIAL();

// The text network file.
int SAVE_FILE_ASCII();
int READ_FILE_ASCII();
// Reals (integers) from the line buffer; entries not read stay 0.
void GETREL(float* ARRAY, int NSIZE, int& NGOT, int& ISTAT);
void GETINT(int* IARRAY, int NSIZE, int& NGOT, int& ISTAT);

// The short name of a path: what follows its last "/", "\" or ":".
std::string SHORT_FILE_NAME(std::string_view path);
