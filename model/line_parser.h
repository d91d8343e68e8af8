// The line parser: one line buffer, process-wide, read from a file unit or
// loaded from a text, and a cursor that hands out characters, words,
// integers and reals in free form.
//
// Statuses: 0 = a field was taken, 1 = the end of the line came first, 2 = a
// bad character (left at the cursor) or a word cut. On entry -1 switches a
// word read to verbatim mode and a number read to not skipping blanks.
// Blank and tab separate words; blank, tab and comma end a number, and the
// delimiter that ends a number is taken with it.
#pragma once

#include <string_view>

#include "platform/text.h"

constexpr int LINE_LENGTH = 130;

struct CMD1_BLOCK {
  Text<LINE_LENGTH> COMAND;  // the current line
};

struct CMD2_BLOCK {
  int ILEN = 0;  // length without trailing blanks
  int IPOS = 0;  // the next character to take; > ILEN = the end of the line
  // 1 when the line was longer than the buffer and what was passed over held
  // more than blanks and tabs: the buffer is not the whole line.
  int ICUT = 0;
};

struct CMDSAV_BLOCK {
  int ILENS = 0;
  int IPOSS = 0;
};

// Journal mode: 0 none, 1 replay from ICHANI echoing to ICHANO, 2 record to
// ICHANO, -1 the journal failed to open.
struct FUNC1_BLOCK {
  int IFUNC = 0;
  int IFUNC2 = 0;
  int ICHANI = 0;
  int ICHANO = 0;
};

struct FUNC2_BLOCK {
  Text<LINE_LENGTH> FILNAM;
};

extern CMD1_BLOCK CMD1;
extern CMD2_BLOCK CMD2;
extern CMDSAV_BLOCK CMDSAV;
extern FUNC1_BLOCK FUNC1;
extern FUNC2_BLOCK FUNC2;

// Reads the next line (its first 130 characters) of IUNIT; ISTAT 1 at the end.
// CMD2.ICUT tells whether more than blanks was passed over.
void GETCM1(int IUNIT, int& ISTAT);
void GETCM(int& ISTAT);
void JOUROP(int IF, int IF2, int ICHI, int ICHO, std::string_view FILE);
// Loads STRING into the buffer from position ISTART (1..130); CMD2.ICUT as
// for GETCM1.
void PUTSTR(int ISTART, std::string_view STRING, int& ISTAT);
void FINDMT(int& ISTAT);
void GIVPOS(int& ISTAT);
void SETPOS(int ISTAT);
void GETCH(char& CHR, int& ISTAT);
void BACKUP();
void SAVPTR();
void RESPTR();
int LENGET(std::string_view STRING);
void SKPSPC(char& CHR, int& ISTAT);
// A word (ISTAT = -1 on entry: ISLEN characters verbatim).
void STREXT(TextRef STRNG, int& ISLEN, int& ISTAT);
void STREX1(TextRef STRNG, int& ISLEN, int& ISTAT, std::string_view DELIMS);
void SGNEXT(int& ISIGN, char& CHR, int& ISTAT);
void DIGEXT(int& IDIG, char& CHR, int& ISTAT);
void DLMTST(char CHR, int& ISTAT);
// An integer field; one too large for 32 bits is status 2 at its last digit.
void INTEX1(int& INTGR, char& CHR, int& NDIG, int& ISIGN, int& ISTAT);
// The same, then a following comma is taken.
void INTEXT(int& INTGR, char& CHR, int& NDIG, int& ISIGN, int& ISTAT);
void NUMEXT(float& RNUM, char& CHR, int& ISTAT);
void NUMEXP(float& RNUM, char& CHR, int& ISTAT);
void NUMEXT8(double& RNUM, char& CHR, int& ISTAT);
void NUMEXP8(double& RNUM, char& CHR, int& ISTAT);
