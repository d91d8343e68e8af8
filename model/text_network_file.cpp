// The text network file ("vmt"): title, units, tolerances, description,
// junctions and branches with their element rows, as readable lines. It does
// not carry links, controllers, pump curves, reference pressures, texts,
// views or results; the reader leaves those tables as they were.
//
// The reader takes the numbers in any layout (the line parser). It counts
// junctions, branches and elements against the tables and refuses a file
// that would overflow them, or whose tagged lines come before the branch or
// element they belong to; a refused file changes nothing.
#include <string>

#include "model/file_common.h"
#include "model/model.h"
#include "model/snapshot.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gui.h"

namespace {

// Saves the network held in the global tables as keyword sections, and loads such a file back into
// the same tables. On saving, the texts are cleaned, the rows go to a temporary file, and that
// file takes the target's name only once it is written and closed without error. On reading,
// read_lines splits the file into sections, data_line hands each row to its section, and
// branch_line follows the tags of a branch. Rows go straight into the live tables, so
// READ_FILE_ASCII must take its snapshot first and restore it when the TextReader holds a fault.
constexpr int TEXT_FILE_VERSION = 1028;
// not reset: set each time the notice opens
int ICONTROL_TEXT = 0;  // the save notice's control variable

bool blank_or_wild() { return FILE_TO_OPEN.STORE_FILE.blank() || FILE_TO_OPEN.STORE_FILE.contains("*"); }

void close_notice() {
  ICONTROL_TEXT = 0;
  gui::window_update(ICONTROL_TEXT);
}

// ---------------------------------------------------------------------------
// Writing.

int write_lines() {
  const int u = NETWORK_UNIT;
  int rc = 0;
  // A failed write does not stop the run: the later lines are still tried, but rc stays 1, so the
  // caller does not put the file in place.
  auto line = [&](std::string_view s) {
    if (WRITE_LINE(u, s) != 0 && rc == 0) rc = 1;
  };
  auto fmt = [&](std::string_view f, const FmtArgs& a) {
    if (WRITE_FMT(u, f, a) != 0 && rc == 0) rc = 1;
  };
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  line(DESCRIPT.TITLE.view());
  line("VERSION");
  line(LIST_LINE({TEXT_FILE_VERSION}));
  line("UNITS");
  line(LIST_LINE({T.IPASCAL, T.IM3_PER_SEC, T.IM3_PER_HR, T.ILITRE_PER_MIN, T.IKG_PER_SEC}));
  line("TOLERANCE");
  line(LIST_LINE({PERMISSABLE_ERROR.TOLE, PERMISSABLE_ERROR.TEMP_ERR_MAX}));
  line("DESCRIPTION");
  // The leading & marks the row as text. Without it a description reading UNITS would be taken for
  // a section heading, and the reader accepts description rows only with the mark.
  for (int i = 1; i <= 10; ++i) line("&" + DESCRIPT.TEXT_DESCR(i).str());
  line("JUNCTIONS");
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) {
    const VERTEX& v = JUNCTIONS.JUNC(s);
    line(LIST_LINE({v.id, v.x, v.y, v.xyz(1), v.xyz(2), v.xyz(3)}));
  }
  line("BRANCHES");
  const BRANCHES_BLOCK& B = BRANCHES;
  const ELEMENTS_BLOCK& E = ELEMENTS;
  for (int b = 1; b <= B.NBRANCH; ++b) {
    // A blank before every field, so no two run together.
    fmt("(1X,I6,1X,I6,7(1X,G15.8))", {B.ISTART(b), B.IEND(b), B.BRANCH_DIA(b), B.BRANCH_ROUGH(b), B.BRANCH_VISC(b),
                                      B.BRANCH_DENS(b), B.BRANCH_TEMP(b), B.BRANCH_CP(b), B.BRANCH_VAP(b)});
    fmt("('&1 ',5I12)", {B.IFLUID_TYPE(b), B.IENLARGE(b), B.ITEE_START(b), B.ITEE_END(b), B.IDEACTIVATE(b)});
    fmt("('&2 ',A)", {BRANCHES_TEXT.BRANCH_NAMES(b)});
    for (int k = 1; k <= B.NELEM(b); ++k) {
      // The elements of a branch lie in consecutive slots from IELEM_POS: a start of 5 with three
      // elements gives slots 5, 6 and 7.
      int j = B.IELEM_POS(b) + k - 1;
      fmt("('&3 ',I6)", {E.ITYPE_EL(j)});
      fmt("('&4 ',6(G15.8,1X))", {E.EL_DATA(1, j), E.EL_DATA(2, j), E.EL_DATA(3, j), E.EL_DATA(4, j), E.EL_DATA(5, j),
                                   E.EL_DATA(6, j)});
      // Row &5 holds EL_DATA 7 to 11 and, as its sixth number, the proportion. Case 5 of
      // branch_line takes them apart in this same order, so the two must change together.
      fmt("('&5 ',6(G15.8,1X))", {E.EL_DATA(7, j), E.EL_DATA(8, j), E.EL_DATA(9, j), E.EL_DATA(10, j),
                                   E.EL_DATA(11, j), E.EL_PROPORTION(j)});
      fmt("('&6 ',6(I15,1X))", {E.IEL_DATA(1, j), E.IEL_DATA(2, j), E.IEL_DATA(3, j), E.IEL_DATA(4, j),
                                 E.IEL_DATA(5, j), E.IEL_DATA(6, j)});
      fmt("('&7 ',(I15,1X))", {E.IEL_DATA(7, j)});
      fmt("('&8 ',3(G15.8,1X))", {E.XYZ_ELEM(1, j), E.XYZ_ELEM(2, j), E.XYZ_ELEM(3, j)});
      fmt("('&9 ',A)", {ELEMENTS_TEXT.ELEMENT_NAME(j)});
    }
  }
  return rc;
}

// Control characters become blanks in the tables themselves, before writing.
void clean_texts() {
  NONULL(DESCRIPT.TITLE);
  for (int i = 1; i <= 10; ++i) NONULL(DESCRIPT.TEXT_DESCR(i));
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) NONULL(BRANCHES_TEXT.BRANCH_NAMES(b));
  // The second bound keeps j inside the name table should the last slot lie beyond it.
  for (int j = 1; j <= LAST_ELEMENT_SLOT() && j <= MAX_ELEMENTS; ++j) NONULL(ELEMENTS_TEXT.ELEMENT_NAME(j));
}

// ---------------------------------------------------------------------------
// Reading.

enum class Section { NONE, VERSION, UNITS, TOLERANCE, DESCRIPTION, JUNCTIONS, BRANCHES };

// The state carried from line to line during one read. An empty fault means all is well so far; it
// is also the reason shown to the user, so a refusal must never pass an empty text.
struct TextReader {
  Section section = Section::NONE;
  int n = 0;      // lines of the current section
  int b = 0;      // current branch
  int total = 0;  // elements so far
  std::string fault;
  bool ok() const { return fault.empty(); }
  void refuse(const std::string& why) {
    // The first reason is kept, as later ones may only follow from it.
    if (fault.empty()) fault = why;
  }
};

// Takes the next integer of the current line, so successive calls walk along the row. GETINT
// clears the value first and the status is dropped: a missing or unreadable number counts as 0.
int one_int() {
  int v = 0, got = 0, st = 0;
  GETINT(&v, 1, got, st);
  return v;
}

// The real counterpart of one_int, with the same 0 for a number that is missing or unreadable.
float one_real() {
  float v = 0.0f;
  int got = 0, st = 0;
  GETREL(&v, 1, got, st);
  return v;
}

bool keyword(const Text<16>& w, Section& s) {
  static const struct {
    const char* word;
    Section section;
  } KEYS[] = {{"VERSION", Section::VERSION},         {"UNITS", Section::UNITS},
              {"TOLERANCE", Section::TOLERANCE},     {"DESCRIPTION", Section::DESCRIPTION},
              {"JUNCTIONS", Section::JUNCTIONS},     {"BRANCHES", Section::BRANCHES}};
  // The whole trimmed word must match, capitals included. When none does, s is left unset and the
  // caller must not use it.
  for (const auto& k : KEYS)
    if (w.trimmed() == k.word) {
      s = k.section;
      return true;
    }
  return false;
}

void branch_line(TextReader& rd) {
  BRANCHES_BLOCK& B = BRANCHES;
  ELEMENTS_BLOCK& E = ELEMENTS;
  char c = ' ';
  int st = 0;
  GETCH(c, st);
  int t = 0;
  if (st == 0 && c == '&') t = one_int();
  // Slot of the latest element read. Tags 4 to 9 fill this slot; only tag 3 moves on to a new one.
  int j = rd.total;
  if (t == 0) {
    if (B.NBRANCH >= MAX_BRANCHES) return rd.refuse("it holds more than " + std::to_string(MAX_BRANCHES) + " branches");
    rd.b = ++B.NBRANCH;
    B.NELEM(rd.b) = 0;
    // The first slot an element of this branch would take: after 7 elements in earlier branches it
    // is 8. It is set even if the branch turns out to have none.
    B.IELEM_POS(rd.b) = rd.total + 1;
    B.ISTART(rd.b) = one_int();
    B.IEND(rd.b) = one_int();
    B.BRANCH_DIA(rd.b) = one_real();
    B.BRANCH_ROUGH(rd.b) = one_real();
    B.BRANCH_VISC(rd.b) = one_real();
    B.BRANCH_DENS(rd.b) = one_real();
    B.BRANCH_TEMP(rd.b) = one_real();
    B.BRANCH_CP(rd.b) = one_real();
    B.BRANCH_VAP(rd.b) = one_real();
    return;
  }
  if (t < 1 || t > 9) return;  // other tags are passed over
  if (rd.b == 0) return rd.refuse("a tagged line &" + std::to_string(t) + " comes before the first branch");
  // Without this check j would still point at the last element of an earlier branch, or at slot 0,
  // and the row would land there.
  if (t >= 4 && B.NELEM(rd.b) == 0)
    return rd.refuse("a tagged line &" + std::to_string(t) + " comes before the first element of its branch");
  int got = 0;
  switch (t) {
    case 1:
      B.IFLUID_TYPE(rd.b) = one_int();
      B.IENLARGE(rd.b) = one_int();
      B.ITEE_START(rd.b) = one_int();
      B.ITEE_END(rd.b) = one_int();
      B.IDEACTIVATE(rd.b) = one_int();
      if (B.IFLUID_TYPE(rd.b) < 0 || B.IFLUID_TYPE(rd.b) > MAX_FLUID_TYPES)
        rd.refuse("a branch names fluid " + std::to_string(B.IFLUID_TYPE(rd.b)) + ", which is not in the fluid list");
      break;
    case 2: {
      int len = 40;
      st = -1;
      STREXT(BRANCHES_TEXT.BRANCH_NAMES(rd.b), len, st);
      break;
    }
    case 3:
      // Tested before the count goes up, so j stays within the element tables.
      if (rd.total >= MAX_ELEMENTS) return rd.refuse("it holds more than " + std::to_string(MAX_ELEMENTS) + " elements");
      B.NELEM(rd.b) += 1;
      j = ++rd.total;
      // Keeps the start of the following branch one past the newest element: once slot 8 is
      // filled, it reads 9.
      B.IELEM_POS(rd.b + 1) = rd.total + 1;
      E.ITYPE_EL(j) = one_int();
      if (E.ITYPE_EL(j) < KIND_NULL || E.ITYPE_EL(j) > KIND_LAST_ELEMENT)
        rd.refuse("an element is of kind " + std::to_string(E.ITYPE_EL(j)) + ", which does not exist");
      break;
    case 4: {
      float v[6];
      // GETREL clears all six values first, so a short row stores zeros for the rest instead of
      // leaving old data in the slot.
      GETREL(v, 6, got, st);
      for (int k = 1; k <= 6; ++k) E.EL_DATA(k, j) = v[k - 1];
      break;
    }
    case 5: {
      float v[6];
      GETREL(v, 6, got, st);
      for (int k = 7; k <= 11; ++k) E.EL_DATA(k, j) = v[k - 7];
      E.EL_PROPORTION(j) = v[5];
      break;
    }
    case 6: {
      int v[6];
      GETINT(v, 6, got, st);
      for (int k = 1; k <= 6; ++k) E.IEL_DATA(k, j) = v[k - 1];
      break;
    }
    case 7:
      E.IEL_DATA(7, j) = one_int();
      break;
    case 8: {
      float v[3];
      GETREL(v, 3, got, st);
      for (int k = 1; k <= 3; ++k) E.XYZ_ELEM(k, j) = v[k - 1];
      break;
    }
    case 9: {
      int len = 16;
      st = -1;
      STREXT(ELEMENTS_TEXT.ELEMENT_NAME(j), len, st);
      break;
    }
    default:
      break;
  }
}

void data_line(TextReader& rd) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  int got = 0, st = 0;
  switch (rd.section) {
    case Section::VERSION:
      // The version is read and dropped; no later step depends on it.
      one_int();
      break;
    case Section::UNITS: {
      int v[5];
      GETINT(v, 5, got, st);
      T.IPASCAL = v[0];
      // IBAR is not in the file, so it is derived here as the opposite of IPASCAL.
      T.IBAR = T.IPASCAL == 1 ? 0 : 1;  // a switch is on only when it is 1
      T.IM3_PER_SEC = v[1];
      T.IM3_PER_HR = v[2];
      T.ILITRE_PER_MIN = v[3];
      T.IKG_PER_SEC = v[4];
      break;
    }
    case Section::TOLERANCE: {
      float v[2];
      GETREL(v, 2, got, st);
      PERMISSABLE_ERROR.TOLE = v[0];
      PERMISSABLE_ERROR.TEMP_ERR_MAX = v[1];
      break;
    }
    case Section::DESCRIPTION:
      if (CMD1.COMAND(1) == '&') {
        // The index stops at 10, so further description rows overwrite the tenth and stay inside
        // the table.
        if (rd.n < 10) rd.n += 1;
        DESCRIPT.TEXT_DESCR(rd.n) = CMD1.COMAND.sub(2, 81);
      }
      break;
    case Section::JUNCTIONS: {
      if (JUNCTIONS.NJUNCTION >= MAX_JUNCTIONS)
        return rd.refuse("it holds more than " + std::to_string(MAX_JUNCTIONS) + " junctions");
      rd.n += 1;
      VERTEX& v = JUNCTIONS.JUNC(++JUNCTIONS.NJUNCTION);
      v.id = one_int();
      v.x = one_real();
      v.y = one_real();
      for (int c = 1; c <= 3; ++c) v.xyz(c) = one_real();
      break;
    }
    case Section::BRANCHES:
      branch_line(rd);
      break;
    case Section::NONE:
      break;
  }
}

void read_lines(TextReader& rd) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  // These units hold for a file without a UNITS section.
  T.IPASCAL = 0;
  T.IBAR = 1;
  T.IM3_PER_SEC = 0;
  T.IM3_PER_HR = 1;
  T.ILITRE_PER_MIN = 0;
  T.IKG_PER_SEC = 0;
  JUNCTIONS.NJUNCTION = 0;
  BRANCHES.NBRANCH = 0;
  int st = 0;
  GETCM1(NETWORK_UNIT, st);
  if (st != 0) return;
  // The first line is the title whatever it says, even a section keyword.
  DESCRIPT.TITLE = CMD1.COMAND.sub(1, 80);
  for (;;) {
    GETCM1(NETWORK_UNIT, st);
    // A fault raised by data_line is noticed here, after one more line has been fetched but before
    // it is used.
    if (st != 0 || !rd.ok()) return;
    Text<16> word;
    int len = 0, wst = 0;
    STREXT(word, len, wst);
    if (wst == 1) continue;  // an empty line
    Section s;
    if (wst == 0 && keyword(word, s)) {
      rd.section = s;
      rd.n = 0;
      continue;
    }
    // The keyword test has already consumed the first word, so the row is read again from its
    // first column.
    SETPOS(1);
    data_line(rd);
  }
}

}  // namespace

void GETREL(float* ARRAY, int NSIZE, int& NGOT, int& ISTAT) {
  // Clearing comes first so that callers may use the whole array without looking at NGOT. For a
  // size of 6, a row with only 1.5 and 2 gives 1.5, 2 and four zeros, with NGOT at 2.
  for (int k = 0; k < NSIZE; ++k) ARRAY[k] = 0.0f;
  NGOT = 0;
  ISTAT = 0;
  for (int k = 0; k < NSIZE; ++k) {
    float v = 0.0f;
    char c = ' ';
    NUMEXP(v, c, ISTAT);
    if (ISTAT != 0) return;
    ARRAY[k] = v;
    NGOT += 1;
  }
}

void GETINT(int* IARRAY, int NSIZE, int& NGOT, int& ISTAT) {
  // Works as GETREL does: zeros first, then values up to the first one that cannot be read.
  for (int k = 0; k < NSIZE; ++k) IARRAY[k] = 0;
  NGOT = 0;
  ISTAT = 0;
  for (int k = 0; k < NSIZE; ++k) {
    int v = 0, nd = 0, sg = 0;
    char c = ' ';
    INTEXT(v, c, nd, sg, ISTAT);
    if (ISTAT != 0) return;
    IARRAY[k] = v;
    NGOT += 1;
  }
}

int SAVE_FILE_ASCII() {
  if (blank_or_wild()) return 2;
  std::string why;
  const std::string target = SAVE_TARGET("vmt", why);
  if (target.empty()) {
    FILE_MESSAGE("File save error", REFUSED_NAME_TEXT(FILE_TO_OPEN.STORE_FILE.trim(), why));
    return 2;
  }
  bool scratch = SCRATCH_NAME();
  std::string name = FILE_TO_OPEN.STORE_FILE.trim();
  // A save under a scratch name leaves the modes, banner and status text alone.
  if (!scratch) CLEAR_MODES();
  Text<40> short_name = gui::shown_file_name(SHORT_FILE_NAME(name), 40);
  SAVING(ICONTROL_TEXT, short_name);
  // Must come before the writing: a line break inside a name would split its row in two.
  clean_texts();
  // Written beside the target and put in its place whole, as the binary file is.
  std::string temporary;
  int rc = FILE_OPEN_TEXT_BESIDE(NETWORK_UNIT, target, temporary);
  if (rc == 0) {
    rc = write_lines();
    // Closed even after a failed write, to free the unit; the earlier error takes precedence over
    // that of the close.
    int close_rc = FILE_CLOSE_SYNCED(NETWORK_UNIT);
    if (rc == 0) rc = close_rc;
  }
  if (rc == 0) rc = FILE_REPLACE(temporary, target);
  close_notice();
  if (rc != 0) {
    // The name is empty when the temporary file was never made.
    if (!temporary.empty()) FILE_DELETE(temporary);
    FILE_MESSAGE("File save error", "The file " + SHOWN_NAME(name) + " could not be written.");
    return 2;
  }
  if (!scratch) {
    SET_BANNER_FROM_FILE();
    OP_MODE.MODE_TEXT = STATUS_NAMING("File saved:", name);
  }
  SHOW_STATUS();
  return 2;
}

int READ_FILE_ASCII() {
  if (blank_or_wild()) return 2;
  // Has to come before the first table is touched, as a refused read is undone from this state.
  SAVE_MODEL_STATE();
  int entry_changes = DRAWING_TOOLS.NSAVES;
  // A name with no room for the extension would read another file.
  const bool fits = FORCE_READ_EXTENSION("vmt");
  bool scratch = SCRATCH_NAME();
  std::string name = FILE_TO_OPEN.STORE_FILE.trim();
  TextReader rd;
  Text<40> short_name = gui::shown_file_name(SHORT_FILE_NAME(name), 40);
  SAVING(ICONTROL_TEXT, short_name);
  if (!fits) {
    // A bad name, a failed open and a faulty row all end as a fault, so one path below restores
    // and reports.
    rd.refuse("File name error");
  } else if (FILE_OPEN_TEXT(NETWORK_UNIT, name, FileStatus::OLD, FileAccess::READ) != 0) {
    rd.refuse("it cannot be opened");
  } else {
    read_lines(rd);
    FILE_CLOSE(NETWORK_UNIT);
  }
  close_notice();
  if (!rd.ok()) {
    RESTORE_MODEL_STATE();
    SHOW_CAPTION();
    SHOW_STATUS();
    FILE_MESSAGE("File read error",
                 "The file " + SHOWN_NAME(name) + " was not read: " + rd.fault + ".\nThe network was not changed.");
    return 2;
  }
  // The element index from the counts read; results of the network that was
  // open belong to it, not to this one.
  UPDATE_IELEM_POS();
  // Puts back the count held on entry, so reading a file does not itself alter it.
  DRAWING_TOOLS.NSAVES = entry_changes;
  SET_CALC_INVALID();
  REPAIR_READ_TOLERANCE(name);
  RAISE_JUNCTION_COUNTER();  // the text file holds no counter: it follows the ids read
  if (!scratch) {
    SET_BANNER_FROM_FILE();
    CLEAR_MODES();
    OP_MODE.MODE_TEXT = STATUS_NAMING("File read:", name);
  }
  SHOW_STATUS();
  DRAW();
  return 2;
}
