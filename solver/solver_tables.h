// The tables the analysis shares: counters and the results-valid flag, the
// reference pressures, the analysed branch list and its topology, meshes, the
// solution, the iteration's convergence state, the loss library's first-pass
// flag, the controller rows of the calculation window, error counters and the
// analysis log. Results are indexed by list position ii (IREQUIRED_BRANCH)
// and by compact node k (NODMAP), never by branch number or junction id, and
// are valid only while ICAL = 1.
//
// Units: mass flow kg/s, pressures bar gauge, temperatures degrees C.
#pragma once

#include <string_view>

#include "platform/arrays.h"
#include "platform/format.h"
#include "platform/text.h"
#include "model/stored_results.h"

constexpr int MAX_MONITOR_ROWS = 15;

// The analysis log is this unit; it is open only while an analysis runs.
constexpr int LOG_UNIT = 17;

struct PFDA1_BLOCK {
  Array<int, MAX_REQUIRED> LNKSYS{"LNKSYS"};  // connected system of list position ii
};

struct PFDA6_BLOCK {
  Array<int, MAX_MESHES> MESH{"MESH"};  // list position of the chord closing mesh m
  // ICON(m, ii): +1 with, -1 against the branch direction, 0 not in mesh m.
  Array2<int, MAX_MESHES, MAX_REQUIRED> ICON{"ICON"};
};

struct PDIF_BLOCK {
  Array<float, MAX_REQUIRED> DP{"DP"};    // start-to-end pressure drop of ii, bar
  Array<int, MAX_NODES> ISA10{"ISA10"};   // 1 once node k's pressure is known
};

struct FLOW_TOLERANCE_BLOCK {
  float TOLMAX = 0.0f;    // largest relative mesh flow change of the last iteration
  int ITOL_SWITCH = 0;
  int ITOL_SWITCH2 = 0;
  float REV_RATIO = 1.0e-5f;  // ramp of the check valves' reverse-flow blocking
};

struct ERROR_LOG_BLOCK {
  bool FIRST_PASS = false;  // true only in the first linearisation of a run
  int IBRN = 0;             // branch and element position being linearised
  int IELM = 0;
};

struct MONITOR_DATA_BLOCK {
  int IDONE = 0;
  Array<int, MAX_MONITOR_ROWS> ID_MON{"ID_MON"};
  Array<double, MAX_MONITOR_ROWS> VALUE_IN{"VALUE_IN"};
  Array<double, MAX_MONITOR_ROWS> VALUE_OUT{"VALUE_OUT"};
  Array<int, MAX_MONITOR_ROWS> MONITOR_COLOUR{"MONITOR_COLOUR"};
};

struct MONITOR_TEXT_BLOCK {
  Array<Text<8>, MAX_MONITOR_ROWS> LO_TEXT{"LO_TEXT"};
  Array<Text<8>, MAX_MONITOR_ROWS> HI_TEXT{"HI_TEXT"};
  Array<Text<8>, MAX_MONITOR_ROWS> VALUE_IN_TEXT{"VALUE_IN_TEXT"};
  Array<Text<8>, MAX_MONITOR_ROWS> VALUE_OUT_TEXT{"VALUE_OUT_TEXT"};
};

struct CALC_ERROR_BLOCK {
  int ICALC_ERROR = 0;
  int ICALC_WARN = 0;
};

struct FILE_LOG_BLOCK {
  Text<256> LOG_FILE;
};

extern PFDA1_BLOCK PFDA1;

// The arithmetic paths, for tests only (the program never sets them). Every
// setting gives the same bits.
enum class KernelPath : int {
  WIDEST,      // the widest the machine runs: the program's own
  NARROW,      // the elimination two rows at a time (SSE2), the scalar friction
               // preparation and the branch-by-branch assembly, as a machine
               // without AVX or a network whose term lists overflow takes them
  ROW_BY_ROW,  // as NARROW but the double elimination row by row, the reference
  FOUR_ROWS,   // as NARROW but the elimination four rows at a time (AVX2), as a
               // machine with AVX2 and without AVX-512 takes it
  EIGHT_ROWS,  // as NARROW but the elimination eight rows at a time (AVX-512F)
};
struct KERNEL_PATH_BLOCK {
  KernelPath IFORCE = KernelPath::WIDEST;
  // The widest path as a machine without AVX-512 takes it, for timings
  // comparable with such a machine.
  bool NO_EIGHT_ROWS = false;
};
extern KERNEL_PATH_BLOCK KERNEL_PATH;
// What the analysis keeps between passes and between analyses to save time,
// for tests only (the program never turns it off): IOFF = 1 keeps nothing,
// no held branch laws, no repeated-pass skipping, no held friction factors,
// no memos in the loss routines and no kept windows. Either way the results
// are the same bits. Set through SET_KEEPING. USES counts the answers "keep"
// that KEEPING gave: none while keeping is off, the proof that every kept
// way was left for the other.
struct KEPT_STATE_BLOCK {
  int IOFF = 0;
  long USES = 0;
};
extern KEPT_STATE_BLOCK KEPT_STATE;
void SET_KEEPING(bool ON);
inline bool KEEPING() {
  if (KEPT_STATE.IOFF != 0) return false;
  ++KEPT_STATE.USES;
  return true;
}
// Whatever earlier analyses left behind in the solver forgotten (the mesh
// flows, held laws and friction factors, the loss routines' memos), so that
// an analysis starts alike whatever ran before it in the process.
void FORGET_EARLIER_ANALYSES();
// Whether this machine runs PATH's elimination as named; one it cannot run
// falls back to a narrower one that gives the same bits.
bool KERNEL_PATH_RUNS(KernelPath path);
// PATH's name, for test reports.
const char* KERNEL_PATH_NAME(KernelPath path);
extern PFDA6_BLOCK PFDA6;
extern PDIF_BLOCK PDIF;
extern FLOW_TOLERANCE_BLOCK FLOW_TOLERANCE;
extern ERROR_LOG_BLOCK ERROR_LOG;
extern MONITOR_DATA_BLOCK MONITOR_DATA;
extern MONITOR_TEXT_BLOCK MONITOR_TEXT;
extern CALC_ERROR_BLOCK CALC_ERROR;
extern FILE_LOG_BLOCK FILE_LOG;

// Every solver table to its start value, its held branch laws forgotten.
void RESET_SOLVER_TABLES();

void CLEAR_ERROR_AND_WARNING();
void ADD_CALC_WARNING();
void ADD_CALC_ERROR();
void GET_ERROR_AND_WARNING(int& IERR, int& IWARN);

// PRESS := the computed gauge pressure (bar) of junction ID, ISTAT = 0; ISTAT = 1
// and PRESS untouched when the results are out of date or ID has no node.
void FIND_PRESSURE(int ID, float& PRESS, int& ISTAT);
// True when junction ID is a node of the analysis last set up (it has a
// pressure and a temperature of its own), whether or not its results are valid.
bool IS_ANALYSED_JUNCTION(int ID);
// The surface pressure (display unit) to add to the gauge pressure of
// junction ID while absolute pressures are shown, else 0. IBUILD = 1
// rebuilds the system labels first; ISYSTEM is set only when it is used.
void FIND_SURFACE_PRESSURE(int ID, int& IBUILD, int& ISYSTEM, float& SURF_PRESS);
// Overwrites a computed junction pressure, only while the results are valid.
void SET_PRESSURE(int ID, float PRESS);

// The analysis log: LOG_FILE is the network file's name with the extension
// "log" ("Unnamed.log" for an unnamed network).
void SET_LOG_FILE_NAME();
// Names and opens the log on LOG_UNIT from its beginning and writes its first
// line (the network file's path). Returns the open status (0 = open).
int OPEN_ANALYSIS_LOG();
void CLOSE_ANALYSIS_LOG();
bool ANALYSIS_LOG_OPEN();
// Lines written only while the log is open, so that routines of the
// analysis can be run outside one without writing anywhere.
void LOG_LINE(std::string_view line);
void LOG_FMT(std::string_view fmt, const FmtArgs& args);
// A run stopped before it converged, its flows kept as the results (Accept,
// or Halt and Abort, HALTED): one log line with its SOLVES and the flow
// TOLERANCE it reached (%, as the box shows it), and the same in the
// results' STOPPED_SOLVES and STOPPED_TOLERANCE for the printed report.
void NOTE_UNCONVERGED_STOP(bool HALTED, int SOLVES, float TOLERANCE);
inline void LOG_FMT(std::string_view fmt, std::initializer_list<FmtArg> args) { LOG_FMT(fmt, FmtArgs(args)); }
