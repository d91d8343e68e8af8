// The 128-word record buffer and the text word packing.
#include "model/record_buffer.h"

#include <bit>
#include <cstring>

#include "platform/files.h"

PUTGET_BLOCK PUTGET;

void START_RECORDS() {
  PUTGET.IDATA.fill(0);
  PUTGET.IO_STATUS = 0;
}

static void put_word(int& IPOS, int32_t word) {
  if (IPOS >= 1 && IPOS <= RECORD_WORDS) PUTGET.IDATA(IPOS) = word;
  IPOS = IPOS % RECORD_WORDS + 1;
  if (IPOS == 1) {
    int rc = WRITE_RECORD(NETWORK_UNIT, PUTGET.IDATA.data(), RECORD_WORDS);
    if (rc != 0 && PUTGET.IO_STATUS == 0) PUTGET.IO_STATUS = rc;
  }
}

static int32_t get_word(int& IPOS) {
  if (IPOS == 1) {
    int rc = READ_RECORD(NETWORK_UNIT, PUTGET.IDATA.data(), RECORD_WORDS);
    if (rc != 0) {
      // Past the end (or a broken record) every word reads as 0.
      PUTGET.IDATA.fill(0);
      if (PUTGET.IO_STATUS == 0) PUTGET.IO_STATUS = rc < 0 ? -1 : rc;
    }
  }
  // A position outside the buffer (a caller's slip) reads as 0.
  int32_t word = (IPOS >= 1 && IPOS <= RECORD_WORDS) ? PUTGET.IDATA(IPOS) : 0;
  IPOS = IPOS % RECORD_WORDS + 1;
  if (IPOS < 1) IPOS = 1;
  return word;
}

void PUTVAL(int& IPOS, float VALUE) { put_word(IPOS, std::bit_cast<int32_t>(VALUE)); }
void IPUTVAL(int& IPOS, int IVALUE) { put_word(IPOS, IVALUE); }
void LPUTVAL(int& IPOS, bool LVALUE) { put_word(IPOS, LVALUE ? 1 : 0); }

void GETVAL(int& IPOS, float& VALUE) { VALUE = std::bit_cast<float>(get_word(IPOS)); }
void IGETVAL(int& IPOS, int& IVALUE) { IVALUE = get_word(IPOS); }
// Any non-zero word is true, as the logical it was written from.
void LGETVAL(int& IPOS, bool& LVALUE) { LVALUE = get_word(IPOS) != 0; }

int ITEXT(std::string_view TEXT) {
  uint32_t word = 0;
  for (int i = 3; i >= 0; --i) {
    unsigned char c = i < static_cast<int>(TEXT.size()) ? static_cast<unsigned char>(TEXT[i]) : ' ';
    word = word * 256u + c;
  }
  return static_cast<int32_t>(word);
}

void TEXTI(int ITEXT_WORD, Text<4>& TEXT) {
  uint32_t w = static_cast<uint32_t>(ITEXT_WORD);
  for (int i = 1; i <= 4; ++i) {
    TEXT(i) = static_cast<char>(w & 0xFFu);
    w >>= 8;
  }
}

void PUTTEXT(int& IPOS, std::string_view TEXT) {
  std::size_t words = (TEXT.size() + 3) / 4;
  for (std::size_t k = 0; k < words; ++k) IPUTVAL(IPOS, ITEXT(TEXT.substr(4 * k, 4)));
}

void GETTEXT(int& IPOS, TextRef TEXT) {
  Text<512> work;
  std::size_t words = (TEXT.len() + 3) / 4;
  if (words > 128) words = 128;
  for (std::size_t k = 0; k < words; ++k) {
    int w = 0;
    IGETVAL(IPOS, w);
    Text<4> four;
    TEXTI(w, four);
    work.set_sub(4 * k + 1, four.view());
  }
  TEXT.assign(work.view().substr(0, TEXT.len()));
}

void PUT_TEXT(int& IPOS, std::string_view TEXT) {
  std::size_t words = TEXT.size() / 4;
  for (std::size_t k = 0; k < words; ++k) IPUTVAL(IPOS, ITEXT(TEXT.substr(4 * k, 4)));
}

void GET_TEXT(int& IPOS, TextRef TEXT) {
  std::size_t words = TEXT.len() / 4;
  for (std::size_t k = 0; k < words; ++k) {
    int w = 0;
    IGETVAL(IPOS, w);
    Text<4> four;
    TEXTI(w, four);
    std::memcpy(TEXT.data() + 4 * k, four.data(), 4);
  }
}
