// The line parser over one process-wide line buffer.
#include "model/line_parser.h"

#include <climits>
#include <cmath>
#include <string>

#include "model/file_common.h"
#include "platform/files.h"

// Reads a line into CMD1.COMAND and takes it apart with one shared cursor: CMD2.IPOS is the next
// column, counted from 1, and CMD2.ILEN the last one in use. GETCM1 or PUTSTR fills the buffer;
// words, integers and reals are then read through GETCH and BACKUP. JOUROP sets up the journal
// that GETCM1 replays or records. Buffer and cursor are process-wide, so a line must be used up
// before the next is read. ISTAT is also an input to STREX1, INTEX1 and NUMEXT, where -1 selects
// another way of reading.
CMD1_BLOCK CMD1;
CMD2_BLOCK CMD2;
CMDSAV_BLOCK CMDSAV;
FUNC1_BLOCK FUNC1;
FUNC2_BLOCK FUNC2;

static bool blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// What a line holds past the buffer: 1 when any of it is more than blanks.
static int cut_off(std::string_view text, std::size_t room) {
  if (text.size() <= room) return 0;
  for (char c : text.substr(room))
    if (!blank_or_tab(c)) return 1;
  return 0;
}

// One line of the journal; a journal that cannot be written is said once and
// written no more.
static void journal_line(std::string_view line) {
  if (FUNC1.ICHANO == 0) return;
  const int rc = WRITE_LINE(FUNC1.ICHANO, line);
  if (rc != 6) return;  // written, or no journal open on the unit
  LIST_FILE_WRITTEN(rc, FUNC2.FILNAM.trim());
  FILE_CLOSE(FUNC1.ICHANO);
  FUNC1.ICHANO = 0;
}

void GETCM1(int IUNIT, int& ISTAT) {
  // Above 0, lines come from ICHANI: the journal being replayed for 1, the unit handed to JOUROP
  // for 2. A failed open leaves IFUNC at -1, so the caller's unit is read.
  int unit = FUNC1.IFUNC > 0 ? FUNC1.ICHANI : IUNIT;
  CMD1.COMAND = "";
  ISTAT = 0;
  CMD2.ILEN = 0;
  CMD2.IPOS = 1;
  CMD2.ICUT = 0;
  // not reset: scratch that keeps only its room, filled at every call
  static std::string line;  // keeps its room from line to line
  int rc = READ_LINE(unit, line);
  // When the journal runs out, input returns to the caller's unit in mode IFUNC2. This call still
  // reports 1; the next one reads from IUNIT.
  if (rc < 0) {
    if (FUNC1.IFUNC > 0) {
      FILE_CLOSE(FUNC1.ICHANI);
      FUNC1.ICHANI = IUNIT;
      FUNC1.IFUNC = FUNC1.IFUNC2;
    }
    ISTAT = 1;
    return;
  }
  if (rc == 0) {
    CMD1.COMAND = std::string_view(line).substr(0, LINE_LENGTH);
    CMD2.ICUT = cut_off(line, LINE_LENGTH);
    CMD2.ILEN = LENGET(CMD1.COMAND.view());
    CMD2.IPOS = 1;
    if (FUNC1.IFUNC == 1) {
      // Replayed lines are echoed with a leading "&", which tells them from lines recorded in mode
      // 2.
      std::string echo = "&";
      echo += CMD1.COMAND.sub(1, CMD2.ILEN > 0 ? CMD2.ILEN : 1);
      journal_line(echo);
    }
  }
  if (FUNC1.IFUNC == 2) journal_line(CMD1.COMAND.sub(1, CMD2.ILEN > 0 ? CMD2.ILEN : 1));
  ISTAT = 0;
}

void GETCM(int& ISTAT) { GETCM1(5, ISTAT); }

// IF 0 switches the journal off, 1 replays FILE on unit ICHI, and any other value records to a new
// FILE on ICHO. IF2 is the mode taken up once a replay ends.
void JOUROP(int IF, int IF2, int ICHI, int ICHO, std::string_view FILE) {
  FUNC1.IFUNC = IF;
  FUNC1.IFUNC2 = IF2;
  FUNC1.ICHANI = ICHI;
  FUNC1.ICHANO = ICHO;
  FUNC2.FILNAM = FILE;
  int rc = 0;
  if (IF == 0) {
    FUNC1.IFUNC2 = 0;
    FUNC1.ICHANI = 0;
    FUNC1.ICHANO = 0;
  } else if (IF == 1) {
    rc = FILE_OPEN_TEXT(FUNC1.ICHANI, FUNC2.FILNAM.trim(), FileStatus::OLD, FileAccess::READ);
  } else {
    FUNC1.IFUNC = 2;
    rc = FILE_OPEN_TEXT(FUNC1.ICHANO, FUNC2.FILNAM.trim(), FileStatus::NEW, FileAccess::WRITE);
  }
  if (rc != 0) {
    // Clearing both units makes journal_line a no-op, so a journal that did not open does not
    // disturb normal input.
    FUNC1.IFUNC = -1;
    FUNC1.IFUNC2 = 0;
    FUNC1.ICHANI = 0;
    FUNC1.ICHANO = 0;
  }
}

void PUTSTR(int ISTART, std::string_view STRING, int& ISTAT) {
  ISTAT = 1;
  CMD2.ICUT = 0;
  if (ISTART >= 1 && ISTART <= LINE_LENGTH) {
    // Columns before ISTART stay, so a line can be put together in pieces. The cursor returns to
    // column 1 even when ISTART is refused.
    CMD1.COMAND.set_sub(ISTART, LINE_LENGTH, STRING);
    CMD2.ICUT = cut_off(STRING, static_cast<std::size_t>(LINE_LENGTH - ISTART + 1));
    ISTAT = 0;
  }
  CMD2.ILEN = LENGET(CMD1.COMAND.view());
  CMD2.IPOS = 1;
}

void FINDMT(int& ISTAT) { ISTAT = CMD2.ILEN; }

void GIVPOS(int& ISTAT) { ISTAT = CMD2.IPOS; }

// Clamps to 1..LINE_LENGTH. A column past ILEN is accepted, and the next GETCH then reports the
// end of the line.
void SETPOS(int ISTAT) {
  if (ISTAT < 2)
    CMD2.IPOS = 1;
  else if (ISTAT > LINE_LENGTH - 1)
    CMD2.IPOS = LINE_LENGTH;
  else
    CMD2.IPOS = ISTAT;
}

// At the end of the line neither CHR nor the cursor changes, so CHR still holds the previous
// character. Check ISTAT before looking at it.
void GETCH(char& CHR, int& ISTAT) {
  if (CMD2.IPOS > CMD2.ILEN || CMD2.IPOS <= 0) {
    ISTAT = 1;
    return;
  }
  CHR = CMD1.COMAND(CMD2.IPOS);
  CMD2.IPOS += 1;
  ISTAT = 0;
}

// Undoes one successful GETCH. After a GETCH that returned 1 the cursor has not moved, and backing
// up would bring back a character already used.
void BACKUP() {
  if (CMD2.IPOS > 1) CMD2.IPOS -= 1;
}

// There is a single slot, and DIGEXT overwrites it at every digit: a position saved here does not
// survive reading a number.
void SAVPTR() {
  CMDSAV.ILENS = CMD2.ILEN;
  CMDSAV.IPOSS = CMD2.IPOS < 1 ? 1 : CMD2.IPOS;
}

void RESPTR() {
  CMD2.ILEN = CMDSAV.ILENS;
  CMD2.IPOS = CMDSAV.IPOSS;
}

int LENGET(std::string_view STRING) {
  const std::size_t last = STRING.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

// Peeks: on success CHR is the next character that is neither blank nor tab, and the cursor still
// stands on it. Callers test CHR and use GETCH to consume it.
void SKPSPC(char& CHR, int& ISTAT) {
  for (;;) {
    GETCH(CHR, ISTAT);
    if (ISTAT == 1) return;
    if (!blank_or_tab(CHR)) {
      BACKUP();
      ISTAT = 0;
      return;
    }
  }
}

void STREXT(TextRef STRNG, int& ISLEN, int& ISTAT) { STREX1(STRNG, ISLEN, ISTAT, " \t"); }

void STREX1(TextRef STRNG, int& ISLEN, int& ISTAT, std::string_view DELIMS) {
  STRNG.assign("");
  if (ISTAT == -1) {
    // Verbatim: ISLEN characters from the cursor, not beyond the buffer.
    int from = CMD2.IPOS < 1 ? 1 : CMD2.IPOS;
    int to = from + ISLEN - 1;
    if (to > LINE_LENGTH) to = LINE_LENGTH;
    if (from <= to && from <= LINE_LENGTH) {
      STRNG.assign(CMD1.COMAND.sub(from, to));
      CMD2.IPOS = to + 1;
    }
    return;
  }
  ISLEN = 0;
  char chr = ' ';
  SKPSPC(chr, ISTAT);
  if (ISTAT == 1) return;
  // Trailing blanks of DELIMS are dropped, so a blank works as a delimiter only when another
  // character follows it, as in " \t".
  std::string_view delims = DELIMS.substr(0, LENGET(DELIMS));
  int start = CMD2.IPOS;
  int end = start;  // one past the word
  int st = 0;
  for (;;) {
    GETCH(chr, st);
    if (st == 1) {
      // A failed GETCH leaves the cursor one past the last character, whereas a delimiter has been
      // stepped over and needs the minus one below. "ab,c" split at "," gives start 1, end 3,
      // length 2.
      end = CMD2.IPOS;
      break;
    }
    if (delims.find(chr) != std::string_view::npos) {
      end = CMD2.IPOS - 1;
      break;
    }
  }
  ISLEN = end - start;
  ISTAT = 0;
  if (ISLEN > static_cast<int>(STRNG.len())) {
    // The word is cut to the room in STRNG, but the cursor has passed all of it.
    ISTAT = 2;
    ISLEN = static_cast<int>(STRNG.len());
  }
  if (ISLEN > 0) STRNG.assign(CMD1.COMAND.sub(start, start + ISLEN - 1));
  SKPSPC(chr, st);
}

// ISIGN 0 means no sign was found, and the character looked at is put back for the digit reader.
void SGNEXT(int& ISIGN, char& CHR, int& ISTAT) {
  ISIGN = -1;
  GETCH(CHR, ISTAT);
  if (ISTAT == 1) {
    ISIGN = 0;
    return;
  }
  if (CHR == '-') return;
  if (CHR == '+') {
    ISIGN = 1;
    return;
  }
  ISIGN = 0;
  BACKUP();
}

void DIGEXT(int& IDIG, char& CHR, int& ISTAT) {
  SAVPTR();
  GETCH(CHR, ISTAT);
  if (ISTAT == 1) return;
  IDIG = static_cast<unsigned char>(CHR) - 48;
  ISTAT = (CHR >= '0' && CHR <= '9') ? 0 : 2;
}

// Turns the 2 of a non-digit into -2 when it is a delimiter, so INTEX1 can tell the normal end of
// a field from a bad character.
void DLMTST(char CHR, int& ISTAT) {
  if (ISTAT == 1) return;
  if (CHR == '\t' || CHR == ',' || CHR == ' ') ISTAT = -ISTAT;
}

void INTEX1(int& INTGR, char& CHR, int& NDIG, int& ISIGN, int& ISTAT) {
  NDIG = 0;
  INTGR = 0;
  if (ISTAT != -1) {
    SKPSPC(CHR, ISTAT);
    if (ISTAT == 1) return;
  }
  SGNEXT(ISIGN, CHR, ISTAT);
  if (ISTAT == 1) return;
  if (ISIGN == 0) ISIGN = 1;
  long long magnitude = 0;
  int idig = 0;
  for (;;) {
    DIGEXT(idig, CHR, ISTAT);
    DLMTST(CHR, ISTAT);
    if (ISTAT != 0) break;
    // Tested before the digit is added, so INTGR keeps the part that fits: 2147483648 stops at
    // 214748364 with CHR '8'. Status 2 with a digit in CHR is how callers recognise overflow.
    if (magnitude * 10 + idig > INT_MAX) {
      // Too many digits for a 32-bit field: the digit stays, as a bad character.
      ISTAT = 2;
      break;
    }
    magnitude = magnitude * 10 + idig;
    INTGR = ISIGN * static_cast<int>(magnitude);
    NDIG += 1;
  }
  // A delimiter ends the field and stays consumed, and so does the line's end after at least one
  // digit. Another character is put back with status 2. An empty field gives 0 with NDIG 0.
  if (ISTAT < 0) {
    ISTAT = 0;
  } else if (ISTAT == 1) {
    if (NDIG > 0) ISTAT = 0;
  } else {
    BACKUP();
  }
}

void INTEXT(int& INTGR, char& CHR, int& NDIG, int& ISIGN, int& ISTAT) {
  ISTAT = 0;
  INTEX1(INTGR, CHR, NDIG, ISIGN, ISTAT);
  int st = 0;
  SKPSPC(CHR, st);
  // Takes a comma that follows blanks, so "12 ,5" leaves the cursor on the 5.
  if (st == 0 && CHR == ',') GETCH(CHR, st);
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Fraction digits beyond what 32 bits hold add nothing to a real: they are
// passed over, and the field ends as a field of digits would.
void pass_over_digits(char& CHR) {
  int st = 0;
  do GETCH(CHR, st);
  while (st == 0 && is_digit(CHR));
  if (st == 0 && !(CHR == ' ' || CHR == '\t' || CHR == ',')) BACKUP();
}

// The two precisions share one reading; the fraction and exponent products
// are formed in the precision of the result (the fraction in extended).
template <typename R, typename F>
void number_without_exponent(R& RNUM, char& CHR, int& ISTAT) {
  // Noted before ISTAT is reset. With -1 the blanks after the number are not skipped, so CHR stays
  // the character that ended it, which the exponent test relies on.
  bool skip_after = ISTAT != -1;
  RNUM = 0;
  ISTAT = 0;
  int intgr = 0, ndig = 0, isign = 0;
  INTEX1(intgr, CHR, ndig, isign, ISTAT);
  if (ISTAT == 1 && ndig == 0) return;
  // An integer part too large for 32 bits is a bad field, not a wrapped value.
  if (ISTAT == 2 && is_digit(CHR)) return;
  int st = 0;
  // INTEX1 stops at the point as a bad character and puts it back, so it is read again here.
  if (ISTAT >= 1 && CHR == '.') {
    GETCH(CHR, st);
    int intdec = 0, ndec = 0, isign2 = 0;
    int fst = -1;
    INTEX1(intdec, CHR, ndec, isign2, fst);
    if (fst == 2 && is_digit(CHR)) pass_over_digits(CHR);
    if (ndec == 0) {
      RNUM = static_cast<R>(intgr);
      // "5." is accepted as 5, while a point without digits on either side is a bad field.
      ISTAT = ndig == 0 ? 2 : 0;
    } else {
      F p = 1;
      for (int i = 0; i < ndec; ++i) p *= 10;
      // The fraction needs the sign itself because an integer part of 0 has lost it: "-0.5" is 0 +
      // (-5 / 10). "-2.25" is -2 + (-25 / 100).
      R fraction = static_cast<R>(static_cast<F>(isign * intdec) / p);
      RNUM = static_cast<R>(intgr) + fraction;
      ISTAT = 0;
    }
    if (skip_after) SKPSPC(CHR, st);
    return;
  }
  RNUM = static_cast<R>(intgr);
  if (ndig == 0) return;
  if (skip_after) SKPSPC(CHR, st);
  // Digits followed by some other character still count: "12abc" gives 12, with the cursor on the
  // "a".
  ISTAT = 0;
}

template <typename R>
void number_with_exponent(R& RNUM, char& CHR, int& ISTAT) {
  R mantissa = 0;
  ISTAT = -1;
  if constexpr (sizeof(R) == sizeof(float))
    NUMEXT(mantissa, CHR, ISTAT);
  else
    NUMEXT8(mantissa, CHR, ISTAT);
  if (ISTAT > 0) return;
  RNUM = mantissa;
  // The letter must follow the mantissa directly. For "1.5E3" it is read again, INTEX1 returns 3,
  // and 1.5 is multiplied by 1000.
  if (CHR == 'E' || CHR == 'D' || CHR == 'Q' || CHR == 'e' || CHR == 'd' || CHR == 'q') {
    int st = 0;
    GETCH(CHR, st);
    int iexp = 0, ndig = 0, isign = 0;
    st = -1;
    INTEX1(iexp, CHR, ndig, isign, st);
    if (st <= 1) {
      R product = 1;
      long long n = iexp < 0 ? -static_cast<long long>(iexp) : iexp;
      // Past the range of R the product stays infinite; stop counting there.
      for (long long i = 0; i < n && std::isfinite(product); ++i) product *= 10;
      // Dividing by the power of ten avoids repeated factors of 0.1, which binary cannot hold
      // exactly: "2E-3" is 2 / 1000.
      if (iexp < 0)
        RNUM = mantissa / product;
      else if (iexp > 0)
        RNUM = mantissa * product;
      SKPSPC(CHR, st);
    }
  }
  ISTAT = 0;
}

}  // namespace

void NUMEXT(float& RNUM, char& CHR, int& ISTAT) { number_without_exponent<float, float>(RNUM, CHR, ISTAT); }

void NUMEXT8(double& RNUM, char& CHR, int& ISTAT) {
  number_without_exponent<double, long double>(RNUM, CHR, ISTAT);
}

// The entry value of ISTAT is ignored here and in NUMEXP8, unlike in NUMEXT.
void NUMEXP(float& RNUM, char& CHR, int& ISTAT) { number_with_exponent(RNUM, CHR, ISTAT); }

void NUMEXP8(double& RNUM, char& CHR, int& ISTAT) { number_with_exponent(RNUM, CHR, ISTAT); }
