// The pipe library: the pipe standards found as "*.PLB" files in the library
// folder, the schedules of the chosen standard and the pipes of the chosen
// schedule, read into fixed tables; the dialog that shows them and hands the
// chosen pipe's bore and absolute roughness (mm) to the dialog that opened it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "model/line_parser.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"

DATA_TEXT_BLOCK DATA_TEXT;
DATA_BLOCK DATA;
CHOSEN_DATA_BLOCK CHOSEN_DATA;
IFIRST_TIME_BLOCK IFIRST_TIME;

namespace {

constexpr int PIPELIB_UNIT = 42;  // channel of the library file being read

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Field {
  std::string text;
  bool quoted = false;
};

// The first WANTED fields of a line: blanks or one comma between fields; a
// text in apostrophes or quotation marks may hold blanks, commas and slashes,
// a doubled quote inside standing for one; an unquoted slash ends the line's
// fields. False for an empty field or an unclosed quote.
bool split_fields(std::string_view line, std::size_t wanted, std::vector<Field>& out) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (out.size() < wanted) {
    while (i < n && is_blank(line[i])) ++i;
    if (i == n || line[i] == '/') break;
    if (line[i] == ',') return false;
    Field f;
    const char q = line[i];
    if (q == '\'' || q == '"') {
      f.quoted = true;
      ++i;
      for (;;) {
        if (i == n) return false;
        if (line[i] == q) {
          if (i + 1 < n && line[i + 1] == q) {
            f.text += q;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        f.text += line[i++];
      }
      if (i < n && !is_blank(line[i]) && line[i] != ',' && line[i] != '/') return false;
    } else {
      while (i < n && !is_blank(line[i]) && line[i] != ',' && line[i] != '/') f.text += line[i++];
    }
    out.push_back(f);
    while (i < n && is_blank(line[i])) ++i;
    if (i < n && line[i] == ',') ++i;
  }
  return true;
}

// A real as the line parser reads it (E or D exponent), the whole field; the
// parser's own line and cursor are left as they were.
bool read_real(const Field& f, float& value) {
  if (f.quoted || f.text.empty() || f.text.size() > static_cast<std::size_t>(LINE_LENGTH)) return false;
  const CMD1_BLOCK line = CMD1;
  const CMD2_BLOCK cursor = CMD2;
  int st = 0;
  PUTSTR(1, f.text, st);
  double v = 0.0;
  char ch = ' ';
  st = 0;
  NUMEXP8(v, ch, st);
  const bool whole = st == 0 && CMD2.IPOS > CMD2.ILEN;
  CMD1 = line;
  CMD2 = cursor;
  const float r = static_cast<float>(v);
  if (!whole || !std::isfinite(r)) return false;
  value = r;
  return true;
}

// A single-precision value as written in the file: 21.3f is 21.2999992,
// which the boxes would show to 15 digits. The shortest text that reads back
// as the same float gives the double.
double as_written(float v) {
  char b[32];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(b, sizeof b, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(b, nullptr) == v) return std::strtod(b, nullptr);
  }
  return v;
}

void cut_warning(const std::string& what) {
  const std::string name = FILE_NAME_OF(PIPELIB_UNIT);
  EDIT_WARNING(what, "are listed from " + name.substr(name.find_last_of('/') + 1));
}

bool open_standard(int i) {
  if (i < 1 || i > DATA.N) return false;
  return FILE_OPEN_TEXT(PIPELIB_UNIT, DATA_TEXT.FILES(i), FileStatus::OLD, FileAccess::READ) == 0;
}

void skip_title() {
  std::string line;
  READ_LINE(PIPELIB_UNIT, line);
}

// Pipe 1 of the schedule, or none.
void choose_first_pipe() {
  CHOSEN_DATA.NPIPE_SEL = DATA.NPIPE >= 1 ? 1 : 0;
  ISIZE_CALLBACK();
}

void no_pipes() {
  DATA.NPIPE = 0;
  for (int i = 1; i <= MAX_PIPES; ++i) DATA_TEXT.NOM_SIZE(i) = "";
}

void no_schedules() {
  DATA.NSCHEDS = 0;
  DATA.ISCHED_SEL = 0;
  for (int i = 1; i <= MAX_PIPE_SCHEDS; ++i) DATA_TEXT.SCHEDS(i) = "";
}

// From the start of the open file the pipes of the chosen schedule; the file
// is closed after.
void read_pipes_of_chosen_schedule() {
  if (DATA.ISCHED_SEL < 1 || DATA.ISCHED_SEL > DATA.NSCHEDS || FILE_REWIND(PIPELIB_UNIT) != 0) {
    no_pipes();
    FILE_CLOSE(PIPELIB_UNIT);
    return;
  }
  EXTRACT_PIPES(PIPELIB_UNIT, DATA_TEXT.SCHEDS(DATA.ISCHED_SEL), DATA_TEXT.NOM_SIZE, DATA_TEXT.SHORT_NAME, DATA.ODIAS,
                DATA.WALLT, DATA.ROUGH, MAX_PIPES, DATA.NPIPE);
}

void show_lists() {
  gui::window_update(DATA_TEXT.SCHEDS);
  gui::window_update(DATA.NSCHEDS);
  gui::window_update(DATA.ISCHED_SEL);
  gui::window_update(DATA_TEXT.NOM_SIZE);
  gui::window_update(DATA.NPIPE);
  gui::window_update(CHOSEN_DATA.NPIPE_SEL);
}

// The first opening in a run: the titles of the files found, the schedules
// and pipes of the first file.
void read_library() {
  for (int i = 1; i <= MAX_PIPE_FILES; ++i) {
    DATA_TEXT.STANDARDS(i) = "";
    DATA_TEXT.FILES(i).clear();
  }
  std::vector<std::string> found;
  if (NETWORKI.ILEN_LIB > 0) found = FOLDER_FILES(std::string(NETWORKT.LIB_LOC.sub(1, NETWORKI.ILEN_LIB)), ".PLB");
  if (found.size() > static_cast<std::size_t>(MAX_PIPE_FILES)) {
    EDIT_WARNING("Only the first " + std::to_string(MAX_PIPE_FILES) + " pipe library files",
                 "are listed; the first left out is " +
                     found[MAX_PIPE_FILES].substr(found[MAX_PIPE_FILES].find_last_of('/') + 1));
    found.resize(MAX_PIPE_FILES);
  }
  DATA.N = static_cast<int>(found.size());
  DATA.NSELECT = DATA.N >= 1 ? 1 : 0;
  no_schedules();
  no_pipes();
  for (int i = 1; i <= DATA.N; ++i) DATA_TEXT.FILES(i) = found[i - 1];
  for (int i = 1; i <= DATA.N; ++i) {
    if (!open_standard(i)) continue;
    std::string title;
    READ_LINE(PIPELIB_UNIT, title);
    DATA_TEXT.STANDARDS(i) = title;
    if (i == 1) {
      EXTRACT_SCHEDULES(PIPELIB_UNIT, DATA_TEXT.SCHEDS, DATA.MAX_SCHEDS, DATA.NSCHEDS);
      DATA.ISCHED_SEL = DATA.NSCHEDS >= 1 ? 1 : 0;
      read_pipes_of_chosen_schedule();
    }
    if (FILE_IS_OPEN(PIPELIB_UNIT)) FILE_CLOSE(PIPELIB_UNIT);
  }
  choose_first_pipe();
  IFIRST_TIME.ISTART = 1;
}

}  // namespace

bool READ_PIPE_LINE(std::string_view LINE, PIPE_LINE& PIPE) {
  std::vector<Field> f;
  if (!split_fields(LINE, 6, f) || f.size() < 6) return false;
  PIPE_LINE p;
  if (!read_real(f[2], p.OD) || !read_real(f[3], p.WALL) || !read_real(f[4], p.ROUGH)) return false;
  p.NOM_SIZE = f[0].text;
  p.SCHED = f[1].text;
  p.SHORT_NAME = f[5].text;
  PIPE = p;
  return true;
}

void EXTRACT_SCHEDULES(int ICHAN, Array<Text<24>, MAX_PIPE_SCHEDS>& SCHEDS, int MAX_SCHED, int& NSCHEDS) {
  const int cap = std::clamp(MAX_SCHED, 0, static_cast<int>(MAX_PIPE_SCHEDS));
  for (int i = 1; i <= cap; ++i) SCHEDS(i) = "";
  NSCHEDS = 0;
  bool cut = false;
  std::string line;
  for (int k = 0; k < MAX_PIPE_LINES && READ_LINE(ICHAN, line) == 0; ++k) {
    PIPE_LINE p;
    if (!READ_PIPE_LINE(line, p)) continue;
    bool known = false;
    for (int i = 1; i <= NSCHEDS && !known; ++i) known = SCHEDS(i) == p.SCHED;
    if (known) continue;
    if (NSCHEDS < cap)
      SCHEDS(++NSCHEDS) = p.SCHED;
    else
      cut = true;
  }
  std::sort(SCHEDS.data(), SCHEDS.data() + NSCHEDS,
            [](const Text<24>& a, const Text<24>& b) { return a.view() < b.view(); });
  if (cut) cut_warning("Only the first " + std::to_string(cap) + " schedules");
}

void EXTRACT_PIPES(int ICHAN, const Text<24>& SCHED_TO_CHOOSE, Array<Text<24>, MAX_PIPES>& NOM_SIZE,
                   Array<Text<10>, MAX_PIPES>& SHORT_NAME, Array<float, MAX_PIPES>& ODIAS,
                   Array<float, MAX_PIPES>& WALLT, Array<float, MAX_PIPES>& ROUGH, int MAX_PIPE, int& NPIPE) {
  const int cap = std::clamp(MAX_PIPE, 0, static_cast<int>(MAX_PIPES));
  NPIPE = 0;
  for (int i = 1; i <= cap; ++i) NOM_SIZE(i) = "";
  bool cut = false;
  std::string line;
  READ_LINE(ICHAN, line);  // the title
  for (int k = 0; k < MAX_PIPE_LINES && READ_LINE(ICHAN, line) == 0; ++k) {
    PIPE_LINE p;
    if (!READ_PIPE_LINE(line, p) || !(p.SCHED == SCHED_TO_CHOOSE)) continue;
    if (NPIPE == cap) {
      cut = true;
      continue;
    }
    ++NPIPE;
    NOM_SIZE(NPIPE) = p.NOM_SIZE;
    SHORT_NAME(NPIPE) = p.SHORT_NAME;
    // A pipe given by its bore: the wall is the magnitude, the outside diameter follows.
    WALLT(NPIPE) = std::fabs(p.WALL);
    ODIAS(NPIPE) = p.WALL < 0.0f ? static_cast<float>(as_written(p.OD) + 2.0 * as_written(WALLT(NPIPE))) : p.OD;
    ROUGH(NPIPE) = p.ROUGH;
  }
  if (cut) cut_warning("Only the first " + std::to_string(cap) + " pipes of " + SCHED_TO_CHOOSE.trim());
  FILE_CLOSE(ICHAN);
}

int ISTAND_CALLBACK() {
  const Text<24> remembered =
      DATA.ISCHED_SEL >= 1 && DATA.ISCHED_SEL <= DATA.NSCHEDS ? DATA_TEXT.SCHEDS(DATA.ISCHED_SEL) : Text<24>();
  no_schedules();
  no_pipes();
  if (open_standard(DATA.NSELECT)) {
    skip_title();
    EXTRACT_SCHEDULES(PIPELIB_UNIT, DATA_TEXT.SCHEDS, DATA.MAX_SCHEDS, DATA.NSCHEDS);
    DATA.ISCHED_SEL = DATA.NSCHEDS >= 1 ? 1 : 0;
    for (int i = 1; i <= DATA.NSCHEDS; ++i)
      if (DATA_TEXT.SCHEDS(i) == remembered) DATA.ISCHED_SEL = i;
    read_pipes_of_chosen_schedule();
  }
  choose_first_pipe();
  show_lists();
  return 1;
}

int ISCHED_CALLBACK() {
  no_pipes();
  if (open_standard(DATA.NSELECT)) read_pipes_of_chosen_schedule();
  choose_first_pipe();
  show_lists();
  return 1;
}

int ISIZE_CALLBACK() {
  CHOSEN_DATA_BLOCK& C = CHOSEN_DATA;
  const int k = C.NPIPE_SEL;
  if (k >= 1 && k <= DATA.NPIPE) {
    C.CHOSEN_OD = as_written(DATA.ODIAS(k));
    C.CHOSEN_WALLT = as_written(DATA.WALLT(k));
    C.CHOSEN_BORE = C.CHOSEN_OD - 2.0 * C.CHOSEN_WALLT;
    C.CHOSEN_ROUGH = as_written(DATA.ROUGH(k));
    C.IOK = 1;
  } else {
    // Nothing chosen: nothing to hand over, so OK is greyed.
    C.NPIPE_SEL = 0;
    C.CHOSEN_OD = C.CHOSEN_BORE = C.CHOSEN_WALLT = C.CHOSEN_ROUGH = 0.0;
    C.IOK = 0;
  }
  gui::window_update(C.CHOSEN_OD);
  gui::window_update(C.CHOSEN_BORE);
  gui::window_update(C.CHOSEN_WALLT);
  gui::window_update(C.CHOSEN_ROUGH);
  gui::window_update(C.IOK);
  return 1;
}

void UPDATE_PIPE_DETAILS(double CHOSEN_BORE, double CHOSEN_ROUGH) {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  P.DIA = CHOSEN_BORE;
  P.ROUGH = CHOSEN_ROUGH;
  P.IREL = 0;
  U.ROUGH_UNIT = "mm";
  gui::window_update(P.DIA);
  gui::window_update(P.ROUGH);
  gui::window_update(P.IREL);
  gui::window_update(U.ROUGH_UNIT);
}

int PIPELIB() {
  if (IFIRST_TIME.ISTART != 1) read_library();
  DATA_TEXT_BLOCK& T = DATA_TEXT;
  DATA_BLOCK& D = DATA;
  CHOSEN_DATA_BLOCK& C = CHOSEN_DATA;
  // The choice may have been left on a pipe of a list since emptied.
  if (C.NPIPE_SEL > D.NPIPE) C.NPIPE_SEL = 0;
  ISIZE_CALLBACK();
  gui::Window w;
  w.caption("Pipe Section Information Library")
      .background_btnface()
      .font("Arial")
      .text_size(1.0)
      .text("Pipe Standards")
      .at(50, 0)
      .text("Schedules")
      .at(0, 1)
      .list_box(gui::TextList(T.STANDARDS), D.N, D.NSELECT, 44, 5)
      .control_background(gui::WHITE)
      .callback(ISTAND_CALLBACK)
      .at(50, 1)
      .list_box(gui::TextList(T.SCHEDS), D.NSCHEDS, D.ISCHED_SEL, 24, 4)
      .control_background(gui::WHITE)
      .callback(ISCHED_CALLBACK)
      .at(0, 7.5)
      .text("Nominal Size")
      .at(0, 8.5)
      .list_box(gui::TextList(T.NOM_SIZE), D.NPIPE, C.NPIPE_SEL, 24, 10)
      .control_background(gui::WHITE)
      .callback(ISIZE_CALLBACK);
  const char* labels[] = {"Outside diameter", "Inside Diameter", "Wall thickness", "Abs. roughness"};
  double* values[] = {&C.CHOSEN_OD, &C.CHOSEN_BORE, &C.CHOSEN_WALLT, &C.CHOSEN_ROUGH};
  for (int i = 0; i < 4; ++i) {
    w.at(32, 9 + 2.5 * i).text(labels[i]).at(50, 9 + 2.5 * i).real_field(*values[i], 12).read_only().text(" mm");
  }
  w.at(0, 20).new_line().centre().button("&OK", {}, 7).default_button().enabled_by(C.IOK).button("&Cancel", {}, 7);
  SET_WINDOW_POSITION(w, 10, 40);
  if (w.show() == 1 && C.IOK == 1) UPDATE_PIPE_DETAILS(C.CHOSEN_BORE, C.CHOSEN_ROUGH);
  return 1;
}
