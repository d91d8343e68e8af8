// Batch files: one command a line, run from File > Batch or, in interactive
// mode, before every calculation. A batch file comes from outside: a line
// that does not read as a command, or an argument that does not read, is
// passed over without touching anything it does not name.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/file_common.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "results/results.h"
#include "solver/solver.h"

namespace {

// The menu's batch runs on a unit of its own: the calculation's batch (unit
// 13) can start inside it, from the timer while a dialog of a command waits.
constexpr int MENU_BATCH_UNIT = 12;

constexpr int NCOMMANDS = 19;
const Text<32> COMMANDS[NCOMMANDS] = {
    "OPEN",      "SAVE",        "SAVE_AS",    "CALCULATE",  "CONTROLLER_MODIFY", "PLOT",  "PLOTTER_OPTIONS",
    "ANNOTATION", "HEAD_CHANGE", "PIPE_LENGTH", "FLOW_RATE", "BEND_ANGLE",        "BEND_RATIO", "K_FACTOR",
    "THROAT_DIAMETER", "DEPTH", "STATE",      "DELETE_ON_CLOSE", "READ"};
enum Command {
  CMD_OPEN = 1, CMD_SAVE, CMD_SAVE_AS, CMD_CALCULATE, CMD_CONTROLLER_MODIFY, CMD_PLOT, CMD_PLOTTER_OPTIONS,
  CMD_ANNOTATION, CMD_HEAD_CHANGE, CMD_PIPE_LENGTH, CMD_FLOW_RATE, CMD_BEND_ANGLE, CMD_BEND_RATIO, CMD_K_FACTOR,
  CMD_THROAT_DIAMETER, CMD_DEPTH, CMD_STATE, CMD_DELETE_ON_CLOSE, CMD_READ
};

constexpr int NWORDS = 17;
const Text<32> ANNOTATION_WORDS[NWORDS] = {
    "JUNCTION_NUMBERS", "CALC_PRESSURES", "REF_PRESSURES",       "BAR",        "KPASCAL",  "CALC_TEMPERATURES",
    "BRANCH_NUMBERS",   "BRANCH_NAMES",   "BRANCH_DIAMETERS",    "BRANCH_HEAD_CHANGES", "CALC_FLOWS", "M^3/H",
    "M^3/SEC",          "LITRE/MIN",      "KG/SEC",              "CALC_VELOCITIES",     "ABS_PRESSURES"};

using Switch = int DRAWING_TOOLS_BLOCK::*;

// Each annotation word's switch and the switches of its group that go off
// when it is switched on.
struct AnnotationWord {
  Switch on;
  Switch off[5];  // unused places null
};

using T = DRAWING_TOOLS_BLOCK;
const AnnotationWord ANNOTATION_SWITCHES[NWORDS] = {
    {&T::IJUNC_NUM, {&T::IJUNC_PRES_ABS, &T::IJUNC_PRES, &T::IREFPR_NUM, &T::ITEMP_PLOT}},
    {&T::IJUNC_PRES, {&T::IJUNC_PRES_ABS, &T::IJUNC_NUM, &T::IREFPR_NUM, &T::ITEMP_PLOT}},
    {&T::IREFPR_NUM, {&T::IJUNC_PRES_ABS, &T::IJUNC_NUM, &T::IJUNC_PRES, &T::ITEMP_PLOT}},
    {&T::IBAR, {&T::IPASCAL}},
    {&T::IPASCAL, {&T::IBAR}},
    {&T::ITEMP_PLOT, {&T::IJUNC_NUM, &T::IREFPR_NUM, &T::IJUNC_PRES, &T::IJUNC_PRES_ABS}},
    {&T::IBRANCH_NUM, {&T::IBRANCH_NAM, &T::IBRANCH_DIAM, &T::IBRANCH_HEAD, &T::IBRANCH_FLOW, &T::IBRANCH_VELS}},
    {&T::IBRANCH_NAM, {&T::IBRANCH_NUM, &T::IBRANCH_DIAM, &T::IBRANCH_HEAD, &T::IBRANCH_FLOW, &T::IBRANCH_VELS}},
    {&T::IBRANCH_DIAM, {&T::IBRANCH_NUM, &T::IBRANCH_NAM, &T::IBRANCH_HEAD, &T::IBRANCH_FLOW, &T::IBRANCH_VELS}},
    {&T::IBRANCH_HEAD, {&T::IBRANCH_NUM, &T::IBRANCH_NAM, &T::IBRANCH_DIAM, &T::IBRANCH_FLOW, &T::IBRANCH_VELS}},
    {&T::IBRANCH_FLOW, {&T::IBRANCH_NUM, &T::IBRANCH_NAM, &T::IBRANCH_DIAM, &T::IBRANCH_HEAD, &T::IBRANCH_VELS}},
    {&T::IM3_PER_HR, {&T::IM3_PER_SEC, &T::ILITRE_PER_MIN, &T::IKG_PER_SEC}},
    {&T::IM3_PER_SEC, {&T::IM3_PER_HR, &T::ILITRE_PER_MIN, &T::IKG_PER_SEC}},
    {&T::ILITRE_PER_MIN, {&T::IM3_PER_HR, &T::IM3_PER_SEC, &T::IKG_PER_SEC}},
    {&T::IKG_PER_SEC, {&T::IM3_PER_HR, &T::IM3_PER_SEC, &T::ILITRE_PER_MIN}},
    {&T::IBRANCH_VELS, {&T::IBRANCH_NUM, &T::IBRANCH_NAM, &T::IBRANCH_DIAM, &T::IBRANCH_HEAD, &T::IBRANCH_FLOW}},
    {&T::IJUNC_PRES_ABS, {&T::IJUNC_PRES, &T::IJUNC_NUM, &T::IREFPR_NUM, &T::ITEMP_PLOT}},
};

// Reals of CONTROLLER_MODIFY that a line leaves out keep the values of the
// last line that gave them.
float g_measure1 = 0.0f, g_measure2 = 0.0f, g_output1 = 0.0f, g_output2 = 0.0f, g_weight = 0.0f,
      g_hysteresis = 0.0f;

// --- Arguments of the current line ------------------------------------------

// A name: the next word as written; blanks when the line holds no more.
Text<LINE_LENGTH> next_name() {
  Text<LINE_LENGTH> name;
  int len = 0, st = 0;
  STREXT(name, len, st);
  return name;
}

// An integer: 0 when missing or unreadable.
int next_int() {
  int value = 0, ndig = 0, sign = 0, st = 0;
  char chr = ' ';
  INTEXT(value, chr, ndig, sign, st);
  return st == 0 ? value : 0;
}

// A real: VALUE keeps what it holds when the argument is missing or does not
// read as a finite number. True when it was read.
bool next_real(float& VALUE) {
  float r = 0.0f;
  char chr = ' ';
  int st = 0;
  NUMEXP(r, chr, st);
  if (st != 0 || !std::isfinite(r)) return false;
  VALUE = r;
  return true;
}

int clamp01(int v) { return std::clamp(v, 0, 1); }

// --- Commands -----------------------------------------------------------------

// A file name given: it becomes the network's name. Without one, or with
// one the save must refuse, the network keeps its name.
bool take_save_name() {
  Text<LINE_LENGTH> name = next_name();
  if (name.blank()) return false;
  return TAKE_SAVE_NAME(name.trimmed());
}

void controller_modify() {
  int i = next_int();
  if (i < 1 || i > CONTROLLERS.NCONT_DEF) return;
  next_real(g_measure1);
  next_real(g_measure2);
  next_real(g_output1);
  next_real(g_output2);
  next_real(g_weight);
  next_real(g_hysteresis);
  CONTROLLERS_BLOCK& C = CONTROLLERS;
  C.RANGE_MEASURE(1, i) = std::min(g_measure1, g_measure2);
  C.RANGE_MEASURE(2, i) = std::max(g_measure1, g_measure2);
  C.RANGE_OUTPUT(1, i) = std::min(g_output1, g_output2);
  C.RANGE_OUTPUT(2, i) = std::max(g_output1, g_output2);
  C.CONT_WEIGHT(i) = g_weight;
  C.CONT_HYSTERESIS(i) = g_hysteresis;
  // Types 2 and 3 measure pressure: only the switches are 0 or 1.
  C.ICONT_TYPE(i) = std::clamp(next_int(), 0, 3);
  C.ICONT_INVERT(i) = clamp01(next_int());
  C.ICONT_DISABLE(i) = clamp01(next_int());
  C.ICONT_MONITOR(i) = clamp01(next_int());
}

void plotter_options() {
  TEXT_OPTS.ISMALL_TEXT = next_int();
  SET_PLOTTER_LINE_WIDTH(next_int());
}

void annotation(int ICHAN) {
  int word = 0;
  CHOOSE_COMMAND(word, ANNOTATION_WORDS, NWORDS, ICHAN, 1);
  if (word < 1) return;
  int s = clamp01(next_int());
  const AnnotationWord& w = ANNOTATION_SWITCHES[word - 1];
  DRAWING_TOOLS.*w.on = s;
  if (s == 1)
    for (Switch off : w.off)
      if (off) DRAWING_TOOLS.*off = 0;
}

// An element value by name. A line without a name, or whose value does not
// read, changes nothing: a missing name would otherwise equal every unnamed
// element, and a missing value would repeat an earlier line's.
void element_value(int k) {
  Text<LINE_LENGTH> name = next_name();
  float value = 0.0f;
  if (name.blank() || !next_real(value)) return;
  BATCH_SET_VALUE(k, value, Text<16>(name.trimmed()));  // cut to 16, as the dialog stores names
}

// The next batch file named by READ: a name with a folder as written, else
// beside the current file with the extension "vmb". False when the line
// names none, or the path would not fit.
bool chained_file(const std::string& current, Text<256>& BATCH_FILE) {
  Text<LINE_LENGTH> name = next_name();
  if (name.blank()) return false;
  if (name.contains("/") || name.contains(":")) {
    BATCH_FILE = name.trimmed();
    return true;
  }
  std::size_t sep = current.find_last_of("/:");
  Text<512> path = (sep == std::string::npos ? std::string() : current.substr(0, sep + 1)) + name.trim();
  DEFAULT_EXTENSION(path, "vmb", 0);
  if (path.len_trim() > BATCH_FILE.len()) return false;
  BATCH_FILE = path.trimmed();
  return true;
}

// A line longer than the parser holds lost its end: what is left may name
// another file, another value or another command, so it does not run and the
// user is told. False when the batch file must end: an OPEN that did not run
// ends it as a failed OPEN does.
bool refuse_cut_line(int command) {
  const std::string shown = std::string(CMD1.COMAND.trimmed()) + " ...";
  const std::string longer = "The batch line is longer than " + std::to_string(LINE_LENGTH) + " characters";
  if (command == CMD_OPEN || command == CMD_SAVE_AS || command == CMD_READ) {
    FILE_MESSAGE("File name error", longer + "; its file name is not taken:\n" + shown);
    return command != CMD_OPEN;
  }
  FILE_MESSAGE("Batch file", longer + " and is passed over:\n" + shown);
  return true;
}

// The files a chain of READs has run, per unit (the calculation's chain can
// start while the menu's waits), and the file the last READ named: a run of
// any other file starts a new chain. Each file is kept by its name as
// written and by the file it was when it ran, so that a READ is checked
// against the whole chain with a lookup or two, however long the chain.
struct Chain {
  std::set<std::string> names;
  std::multimap<FileIdentity, std::string> files;
  std::string named;

  void clear() {
    names.clear();
    files.clear();
  }
  void add(const std::string& file) {
    names.insert(file);
    FileIdentity id;
    if (FILE_IDENTITY(file, id)) files.emplace(id, file);
  }
  // The same name, or another name of a file of the chain as it is now.
  bool holds(const std::string& next) const {
    if (names.count(next) > 0) return true;
    FileIdentity id;
    if (!FILE_IDENTITY(next, id)) return false;
    const auto [from, to] = files.equal_range(id);
    for (auto it = from; it != to; ++it)
      if (SAME_FILE(it->second, next)) return true;
    return false;
  }
};
std::map<int, Chain> g_chains;

// A READ of a file already run in this chain would run the chain again for
// ever: it stops, with a box naming the file.
bool already_read(const Chain& chain, const std::string& next) {
  if (!chain.holds(next)) return false;
  gui::message_box("Batch file", "The batch file is already being read; the batch stops at:\n" + SHOWN_NAME(next));
  return true;
}

// A batch file that cannot be read or created is refused; from the menu
// the user is told.
void refuse(const std::string& name) {
  if (DRAWING_TOOLS.IBATCH_MODE != 1) return;
  gui::message_box("Batch file", "The batch file cannot be opened:\n" + SHOWN_NAME(name));
}

}  // namespace

void CHOOSE_COMMAND(int& ICOMMAND, const Text<32>* POSSIBLE, int NPOSSIBLE, int ICHAN, int MODE) {
  Text<80> word;
  for (;;) {
    if (MODE == 0) {
      int st = 0;
      GETCM1(ICHAN, st);
      // A unit closed under the file (or a read error) ends it as its end does.
      if (st != 0 || !FILE_IS_OPEN(ICHAN)) {
        ICOMMAND = -1;
        return;
      }
    }
    int len = 0, st = 0;
    STREXT(word, len, st);
    if (st != 1) break;
    if (MODE == 1) {
      ICOMMAND = 0;
      return;
    }
  }
  for (std::size_t i = 1; i <= word.len(); ++i)
    word(i) = static_cast<char>(std::toupper(static_cast<unsigned char>(word(i))));
  const std::size_t L = word.len_trim();
  ICOMMAND = 0;
  if (L > 32) return;
  for (int k = 1; k <= NPOSSIBLE; ++k) {
    if (POSSIBLE[k - 1].sub(1, L) == word.sub(1, L)) {
      ICOMMAND = k;
      return;
    }
  }
}

void BATCH_SET_VALUE(int IVAL, float VALUE, const Text<16>& EL_NAME) {
  if (IVAL < 1 || IVAL > 9) return;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      int j = IGET_JPOS(b, k);
      if (ELEMENTS_TEXT.ELEMENT_NAME(j).view() == EL_NAME.view()) ELEMENTS.EL_DATA(IVAL, j) = VALUE;
    }
  }
}

void BATCH_PROCESS_EDITOR(int ICHAN, Text<256>& BATCH_FILE, int& IREAD) {
  IREAD = 0;
  // 1. A missing file is created empty; one that can be neither read nor
  // created is refused rather than tried again for ever.
  const std::string current = BATCH_FILE.trim();
  if (!FILE_EXISTS(current) && FILE_OPEN_TEXT(ICHAN, current, FileStatus::NEW, FileAccess::WRITE) == 0)
    FILE_CLOSE(ICHAN);
  if (FILE_OPEN_TEXT(ICHAN, current, FileStatus::OLD, FileAccess::READ) != 0) {
    refuse(current);
    return;
  }
  Chain& chain = g_chains[ICHAN];
  if (chain.named != current) chain.clear();
  chain.named.clear();
  chain.add(current);
  bool delete_on_close = false;
  auto finish = [&] {
    if (delete_on_close)
      FILE_CLOSE_DELETE(ICHAN);
    else
      FILE_CLOSE(ICHAN);
  };
  // 2-4. One command a line.
  for (;;) {
    int command = 0;
    CHOOSE_COMMAND(command, COMMANDS, NCOMMANDS, ICHAN, 0);
    if (command == -1) break;
    IREAD = 0;
    if (command > 0 && CMD2.ICUT == 1) {
      if (refuse_cut_line(command)) continue;
      finish();
      return;
    }
    switch (command) {
      case CMD_OPEN: {
        // The rest of the file was written for the network named here:
        // after a failed open it would save the wrong one over a file.
        Text<LINE_LENGTH> name = next_name();
        if (name.blank()) break;
        if (!TAKE_FILE_NAME(name.trimmed()) || READ_NETWORK() != 0) {
          finish();
          return;
        }
        break;
      }
      case CMD_SAVE:
        SAVE_FILE();
        break;
      case CMD_SAVE_AS:
        if (take_save_name()) SAVE_FILE();
        break;
      case CMD_CALCULATE: {
        int n = next_int();
        DRAWING_TOOLS.NBATCH_ABORT = n == 0 ? 250 : n;
        if (DRAWING_TOOLS.INTERACTIVE_MODE == 0) ICALCULATE();
        break;
      }
      case CMD_CONTROLLER_MODIFY:
        controller_modify();
        break;
      case CMD_PLOT:
        PRINTER_PLOT();
        break;
      case CMD_PLOTTER_OPTIONS:
        plotter_options();
        break;
      case CMD_ANNOTATION:
        annotation(ICHAN);
        break;
      case CMD_HEAD_CHANGE:
      case CMD_PIPE_LENGTH:
      case CMD_FLOW_RATE:
      case CMD_BEND_ANGLE:
      case CMD_BEND_RATIO:
      case CMD_K_FACTOR:
      case CMD_THROAT_DIAMETER:
      case CMD_DEPTH:
      case CMD_STATE:
        element_value(command - CMD_HEAD_CHANGE + 1);
        break;
      case CMD_DELETE_ON_CLOSE:
        delete_on_close = true;
        break;
      case CMD_READ:
        if (chained_file(current, BATCH_FILE)) {
          const std::string next = BATCH_FILE.trim();
          if (already_read(chain, next)) {
            chain.clear();
          } else {
            IREAD = 1;
            chain.named = next;
          }
          finish();
          return;
        }
        break;
      default:
        break;  // no command: the line is passed over
    }
  }
  finish();
}

int IBATCH() {
  // The file dialog leaves the name blank when cancelled.
  Text<256> file = BATCH_PROCESS_DATA.BATCH_FILE;
  if (file.blank()) return 2;
  DRAWING_TOOLS.IBATCH_MODE = 1;
  g_chains.erase(MENU_BATCH_UNIT);  // a chain stopped at the limit is over
  int IREAD = 0;
  for (int runs = 1;; ++runs) {
    const std::string last = file.trim();
    BATCH_PROCESS(MENU_BATCH_UNIT, file, IREAD);
    if (IREAD != 1) break;
    if (runs == MAX_CHAINED_BATCH_FILES) {  // a file that READs itself would never end
      BATCH_CHAIN_STOPPED(last);
      break;
    }
  }
  DRAWING_TOOLS.IBATCH_MODE = 0;
  return 2;
}

void RESET_BATCH_CHAINS() {
  g_measure1 = g_measure2 = g_output1 = g_output2 = g_weight = g_hysteresis = 0.0f;
  g_chains.clear();
}
