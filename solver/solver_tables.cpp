// The solver's shared tables, the result accessors and the analysis log.
#include "solver/solver_tables.h"

#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

PFDA1_BLOCK PFDA1;
PFDA6_BLOCK PFDA6;
PDIF_BLOCK PDIF;
KERNEL_PATH_BLOCK KERNEL_PATH;
KEPT_STATE_BLOCK KEPT_STATE;
FLOW_TOLERANCE_BLOCK FLOW_TOLERANCE;
ERROR_LOG_BLOCK ERROR_LOG;
MONITOR_DATA_BLOCK MONITOR_DATA;
MONITOR_TEXT_BLOCK MONITOR_TEXT;
CALC_ERROR_BLOCK CALC_ERROR;
FILE_LOG_BLOCK FILE_LOG;

void RESET_SOLVER_TABLES() {
  RESET_TABLE(PFDA1);
  RESET_TABLE(PFDA6);
  RESET_TABLE(PDIF);
  RESET_TABLE(FLOW_TOLERANCE);
  RESET_TABLE(ERROR_LOG);
  RESET_TABLE(MONITOR_DATA);
  RESET_TABLE(MONITOR_TEXT);
  RESET_TABLE(CALC_ERROR);
  RESET_TABLE(FILE_LOG);
  RESET_TABLE(HALT_ITERATION);
  RESET_TABLE(TEMP_ERROR);
  RESET_TABLE(OK_TEMPS);
  RESET_TABLE(PUMP_DATACALC4);
  RESET_TABLE(FLUIDS_C);
  RESET_TABLE(FLUIDS_N);
  RESET_TABLE(SORTNG);
  RESET_TABLE(KERNEL_PATH);
  RESET_TABLE(KEPT_STATE);
  SET_KEEPING(true);
}

void SET_KEEPING(bool ON) {
  KEPT_STATE.IOFF = ON ? 0 : 1;
  gui::set_window_keeping(ON);
  FORGET_EARLIER_ANALYSES();
}

void CLEAR_ERROR_AND_WARNING() {
  CALC_ERROR.ICALC_ERROR = 0;
  CALC_ERROR.ICALC_WARN = 0;
}

void ADD_CALC_WARNING() { CALC_ERROR.ICALC_WARN += 1; }

void ADD_CALC_ERROR() { CALC_ERROR.ICALC_ERROR += 1; }

void GET_ERROR_AND_WARNING(int& IERR, int& IWARN) {
  IERR = CALC_ERROR.ICALC_ERROR;
  IWARN = CALC_ERROR.ICALC_WARN;
}

// The first compact node of junction ID, 0 when none; NNODE is clamped to the
// table so that a damaged count read from a file cannot reach past it.
static int node_of(int ID) {
  int n = PFDAT.NNODE < MAX_NODES ? PFDAT.NNODE : MAX_NODES;
  for (int k = 1; k <= n; ++k)
    if (PFDA4.NODMAP(k) == ID) return k;
  return 0;
}

bool IS_ANALYSED_JUNCTION(int ID) { return node_of(ID) != 0; }

void FIND_PRESSURE(int ID, float& PRESS, int& ISTAT) {
  ISTAT = 1;
  if (PFDAT.ICAL == 0) return;
  int k = node_of(ID);
  if (k == 0) return;
  PRESS = PFDA7.PNODE(k);
  ISTAT = 0;
}

void FIND_SURFACE_PRESSURE(int ID, int& IBUILD, int& ISYSTEM, float& SURF_PRESS) {
  SURF_PRESS = 0.0f;
  if (DRAWING_TOOLS.IJUNC_PRES_ABS != 1) return;
  int nsys = 0;
  FIND_SYSTEM_NUMBER(ID, ISYSTEM, IBUILD, nsys);
  for (int k = 1; k <= PFDAT.NREFPR; ++k) {
    int ksys = 0, no_build = 0;
    FIND_SYSTEM_NUMBER(PFDA3.IDRNOL(k), ksys, no_build, nsys);
    if (ksys != ISYSTEM) continue;
    SURF_PRESS = PFDA3.RSPINP(k);
    if (DRAWING_TOOLS.IPASCAL != 0) SURF_PRESS *= 100.0f;
    return;
  }
}

void SET_PRESSURE(int ID, float PRESS) {
  if (PFDAT.ICAL == 0) return;
  int k = node_of(ID);
  if (k != 0) PFDA7.PNODE(k) = PRESS;
}

void SET_LOG_FILE_NAME() {
  FILE_LOG.LOG_FILE = FILE_TO_OPEN.STORE_FILE.blank() ? Text<256>("Unnamed.lis") : FILE_TO_OPEN.STORE_FILE;
  // A name with no room for the extension would be cut to another file's.
  if (!EXTENSION_FITS(FILE_LOG.LOG_FILE, "log")) {
    FILE_LOG.LOG_FILE = "";
    return;
  }
  DEFAULT_EXTENSION(FILE_LOG.LOG_FILE, "log", 0);
}

int OPEN_ANALYSIS_LOG() {
  SET_LOG_FILE_NAME();
  const std::string log = FILE_LOG.LOG_FILE.trim();
  if (log.empty()) return 2;
  // The log never writes over the network it comes from.
  if (SAME_FILE(log, FILE_TO_OPEN.STORE_FILE.trim())) return 3;
  int status = FILE_OPEN_TEXT_OVER(LOG_UNIT, log);
  if (status != 0) return status;
  // The path without trailing blanks, but at least one character.
  std::string_view path = FILE_TO_OPEN.STORE_FILE.trimmed();
  if (path.empty()) path = " ";
  WRITE_LIST(LOG_UNIT, {path});
  return 0;
}

void CLOSE_ANALYSIS_LOG() {
  // A log the disk did not take counts as a warning of the run.
  if (FILE_IS_OPEN(LOG_UNIT) && FILE_CLOSE(LOG_UNIT) != 0) ADD_CALC_WARNING();
}

bool ANALYSIS_LOG_OPEN() { return FILE_IS_OPEN(LOG_UNIT); }

void LOG_LINE(std::string_view line) {
  if (ANALYSIS_LOG_OPEN()) WRITE_LINE(LOG_UNIT, line);
}

void LOG_FMT(std::string_view fmt, const FmtArgs& args) {
  if (ANALYSIS_LOG_OPEN()) WRITE_FMT(LOG_UNIT, fmt, args);
}

void NOTE_UNCONVERGED_STOP(bool HALTED, int SOLVES, float TOLERANCE) {
  PFDAT.STOPPED_SOLVES = SOLVES;
  PFDAT.STOPPED_TOLERANCE = TOLERANCE;
  LOG_LINE(LIST_LINE({HALTED ? "Not converged: aborted after" : "Not converged: accepted after", SOLVES,
                      SOLVES == 1 ? "solve at flow tolerance" : "solves at flow tolerance", TOLERANCE, "%"}));
}
