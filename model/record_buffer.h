// The record layer under the binary network file: a buffer of 128 4-byte
// words with a running word position owned by the caller, written and read
// as one unformatted record each time the position wraps; text packed four
// characters to a word, the first character in the lowest byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/arrays.h"
#include "platform/text.h"

constexpr int RECORD_WORDS = 128;
constexpr int NETWORK_UNIT = 55;  // the network files' channel

// One buffer of 128 words; reals and logicals are kept as their bit patterns.
// IO_STATUS: 0 while all is well, -1 once a get ran past the end of the file,
// > 0 once a record could not be written or read.
struct PUTGET_BLOCK {
  Array<int32_t, RECORD_WORDS> IDATA{"IDATA"};
  int IO_STATUS = 0;
};

extern PUTGET_BLOCK PUTGET;

// Clears the buffer and the status at the start of a file, so no word of
// another file can reach this one.
void START_RECORDS();

void PUTVAL(int& IPOS, float VALUE);
void IPUTVAL(int& IPOS, int IVALUE);
void LPUTVAL(int& IPOS, bool LVALUE);
void GETVAL(int& IPOS, float& VALUE);
void IGETVAL(int& IPOS, int& IVALUE);
void LGETVAL(int& IPOS, bool& LVALUE);

int ITEXT(std::string_view TEXT);  // the first 4 characters, blank-padded
void TEXTI(int ITEXT_WORD, Text<4>& TEXT);
// ceil(len/4) words, the text blank-padded to a multiple of 4.
void PUTTEXT(int& IPOS, std::string_view TEXT);
void GETTEXT(int& IPOS, TextRef TEXT);
// floor(len/4) words: the whole groups of 4 characters only.
void PUT_TEXT(int& IPOS, std::string_view TEXT);
void GET_TEXT(int& IPOS, TextRef TEXT);
