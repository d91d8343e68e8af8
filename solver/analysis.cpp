// The analysis behind Calculate: branch selection, thermal checks, topology,
// pump checks, the flow iteration and the junction pressures, with the
// analysis log and the preparation window. Changes the network it analyses
// (property copies, default pipes in empty branches, repairs, results) and
// counts one unsaved change per completed analysis.
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

const int BATCH_UNIT = 13;
const int GUI_STYLE = gui::NO_MAXMINBOX | gui::NO_SYSMENU | gui::ALWAYS_ON_TOP;

// The preparation window and the stage it shows.
// not reset: the preparation window's handle and text, set each time it opens
int PREPARATION_CONTROL = 0;
Text<32> STAGE;

void open_preparation_window() {
  STAGE = "Selecting Branches";
  gui::Window w;
  w.caption("Set up Analysis").background_btnface().style(GUI_STYLE);
  w.text("Preparing for analysis").new_line().text_field(STAGE, 32).read_only();
  w.leave_open(PREPARATION_CONTROL);
  w.show();
}

void set_stage(const char* stage) {
  STAGE = stage;
  gui::window_update(STAGE);
}

// Closing twice is harmless.
void close_preparation_window() {
  if (PREPARATION_CONTROL >= 0) return;
  PREPARATION_CONTROL = 0;
  gui::window_update(PREPARATION_CONTROL);
}

gui::Window box(const char* caption) {
  gui::Window w;
  w.caption(caption).background_btnface().style(GUI_STYLE);
  return w;
}

void thermal_aborted_box() {
  gui::Window w = box("Analysis Aborted");
  w.icon(gui::Icon::EXCLAMATION).text("System found with thermal input or output");
  w.new_line().tab().text("but no reference temperature is defined");
  w.new_line().new_line().centre().text("Review log file");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

void insufficient_branches_box() {
  gui::Window w = box("Analysis Aborted");
  w.icon(gui::Icon::EXCLAMATION).text("Insufficient branches defined");
  w.new_line().tab().text("or no flow loops detected");
  w.new_line().new_line().text("The network must be formed from at least one closed loop.");
  w.new_line().text("Check for coincident junctions and merge as necessary.");
  w.new_line().new_line().text("OR");
  w.new_line().new_line().text("Ensure that valves are open to permit flow, as branches");
  w.new_line().text("with closed valves are eliminated from the analysis.");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

void errors_box() {
  gui::Window w = box("Analysis Aborted");
  w.icon(gui::Icon::EXCLAMATION).centre().text("Topology or Property errors");
  w.new_line().text("Review log file");
  w.new_line().new_line().button("OK", {}, 7).default_button();
  w.show();
}

void refused_input_box(const std::string& first) {
  gui::Window w = box("Analysis Aborted");
  w.icon(gui::Icon::EXCLAMATION).text("Input that cannot be analysed:");
  w.new_line().text(first);
  w.new_line().new_line().centre().text("Review log file");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

void warnings_box(int count) {
  int shown = count;
  gui::Window w = box("Analysis warnings");
  w.icon(gui::Icon::EXCLAMATION).int_field(shown, 4).read_only().text(" Warnings");
  w.new_line().new_line().centre().text("Review log file");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

void log_not_opened_box() {
  gui::Window w = box("Analysis warnings");
  w.icon(gui::Icon::EXCLAMATION).text("The log file cannot be written:");
  w.new_line().text(FILE_LOG.LOG_FILE.trimmed());
  w.new_line().text("The analysis runs without it.");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

// Interactive mode: the batch file named after the network, and any it names
// next. A missing file is skipped rather than waited for.
void run_interactive_batch() {
  BATCH_PROCESS_DATA.BATCH_FILE = FILE_TO_OPEN.STORE_FILE;
  DEFAULT_EXTENSION(BATCH_PROCESS_DATA.BATCH_FILE, "vmb", 0);
  int again = 1;
  for (int runs = 1; again == 1; ++runs) {
    if (!FILE_EXISTS(BATCH_PROCESS_DATA.BATCH_FILE.trim())) break;
    again = 0;
    const std::string last = BATCH_PROCESS_DATA.BATCH_FILE.trim();
    BATCH_PROCESS(BATCH_UNIT, BATCH_PROCESS_DATA.BATCH_FILE, again);
    if (again == 1 && runs == MAX_CHAINED_BATCH_FILES) {  // a file that READs itself would never end
      BATCH_CHAIN_STOPPED(last);
      break;
    }
  }
}

// Pumps whose curve number names no curve; hidden branches are not checked.
int check_pumps() {
  int errors = 0;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    int b = PFDA4.IREQUIRED_BRANCH(ii);
    if (BRANCHES.ISTART(b) <= 0) continue;
    for (int j = 1; j <= BRANCHES.NELEM(b); ++j) {
      int s = IGET_JPOS(b, j);
      if (ELEMENTS.ITYPE_EL(s) != KIND_CENTRIFUGAL_PUMP) continue;
      int curve = ELEMENTS.IEL_DATA(2, s);
      if (curve >= 1 && curve <= PUMP_DATA.NPUMP) continue;
      LOG_LINE(LIST_LINE({"Pump curve not allocated to pump in branch", b, " element", j}));
      ++errors;
    }
  }
  return errors;
}

// An analysis that stops without results: in interactive mode the exchange
// file gets zeros first, so that no outside program takes the previous
// analysis's flows for these; then the box. The busy gate keeps the timer's
// next analysis away while the box is open, so none stacks.
void stop_without_results(void (*box)()) {
  PRINT_ALL_BRANCHES();
  box();
}

// Every way out after the start: the log closed, the guard and the gate open.
int leave() {
  CLOSE_ANALYSIS_LOG();
  DRAWING_TOOLS.IN_CALCULATE = 0;
  DO_UPDATE();
  return 2;
}

// Each element takes its branch's fluid properties.
void copy_branch_properties(int i) {
  for (int k = 1; k <= BRANCHES.NELEM(i); ++k) {
    int j = IGET_JPOS(i, k);
    ELEMENTS.ELEM_DENS(j) = BRANCHES.BRANCH_DENS(i);
    ELEMENTS.ELEM_VISC(j) = BRANCHES.BRANCH_VISC(i);
    ELEMENTS.ELEM_CP(j) = BRANCHES.BRANCH_CP(i);
    ELEMENTS.ELEM_VAP(j) = BRANCHES.BRANCH_VAP(i);
  }
}

}  // namespace

void COPY_PROPERTIES() {
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (BRANCHES.NELEM(i) < 1) {
      LOG_FMT("(A,I5,A)", {"Warning - branch", i, " contained no elements"});
      LOG_LINE("          Zero length pipe inserted");
      ADD_CALC_WARNING();
      if (INSERT_ELEMENT_GAP(i, 1)) SET_DEFAULT_ELEMENT(i, 1);
    }
    copy_branch_properties(i);
  }
}

int ICALCULATE() {
  // 1-3. Results out of date; a second Calculate while one runs does nothing more.
  const bool had_results = PFDAT.ICAL == 1;
  SET_CALC_INVALID();
  if (DRAWING_TOOLS.IN_CALCULATE == 1) return 2;
  // Every way out that leaves no results takes the old ones, and their
  // time, off the drawing; an early stop does so before its box.
  struct Unshown {
    bool drawn;
    void now() {
      if (drawn && PFDAT.ICAL != 1) DRAW();
      drawn = false;
    }
    ~Unshown() { now(); }
  } unshown{had_results};
  NO_UPDATE();
  DRAWING_TOOLS.IN_CALCULATE = 1;
  CLEAR_ERROR_AND_WARNING();
  // Nothing an earlier analysis left, however it ended, reaches this one.
  FORGET_EARLIER_ANALYSES();

  // 4-5. The interactive batch file, then the log. A log that cannot be
  // opened does not stop the analysis.
  if (DRAWING_TOOLS.INTERACTIVE_MODE == 1) run_interactive_batch();
  if (OPEN_ANALYSIS_LOG() != 0) log_not_opened_box();

  // 6-8. Branch selection, property copies, thermal checks, start openings.
  open_preparation_window();
  BUILD_REQUIRED_BRANCH_LIST();
  COPY_PROPERTIES();
  std::string first_fault;
  if (CHECK_ANALYSIS_INPUTS(first_fault) != 0) {
    close_preparation_window();
    PRINT_ALL_BRANCHES();
    unshown.now();
    refused_input_box(first_fault);
    return leave();
  }
  int ierror = 0;
  FIND_ACTIVE_HEX(ierror);
  if (ierror != 0) {
    close_preparation_window();
    unshown.now();
    stop_without_results(thermal_aborted_box);
    return leave();
  }
  // Library fluids have just had their properties worked out at their
  // temperatures: the elements take those, not what the file stored, so
  // analysing a result again gives the same result.
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) copy_branch_properties(i);
  SET_START_TEMPERATURES();
  int nout = 0;
  UPDATE_LINK_ALL(true, 0, nout);

  // 9. Systems, tree and meshes.
  set_stage("Examining network");
  MESH_DEFINE_BRANCH(ierror);
  if (ierror != 0) {
    close_preparation_window();
    unshown.now();
    if (DRAWING_TOOLS.INTERACTIVE_MODE != 1) insufficient_branches_box();
    PRINT_ALL_BRANCHES();
    return leave();
  }

  // 10-12. Equations, pump curves, pump checks.
  set_stage("Setting up equations");
  SETUP_EQUATIONS(ierror);
  PREPARE_CENTRIFUGAL_PUMPS();
  ierror += check_pumps();
  if (ierror != 0) {
    unshown.now();
    stop_without_results(errors_box);
    CLOSE_ANALYSIS_LOG();
    close_preparation_window();
    return leave();
  }

  // 13-15. The iteration, the date stamp, the pressures and the drawing.
  close_preparation_window();
  // Until the iteration says it stopped short, these results converged.
  PFDAT.STOPPED_SOLVES = 0;
  PFDAT.STOPPED_TOLERANCE = 0.0f;
  FLOWS();
  WARN_SET_OPENINGS();
  CALNDR(DATES.ETAD, DATES.EMIT);
  if (PFDAT.ICAL == 1) {
    LOG_PUMPS_OFF_CURVE();
    LOG_SATURATED_CONTROLLERS();
    LOG_CONTROL_VALVES_OFF_SETTING();
    int iextra = 0, istat = 0;
    CALCPR(iextra, istat);
    if (!PRESSURES_FINITE()) {
      PFDAT.ICAL = 0;
      LOG_LINE(LIST_LINE({"Junction pressures are not finite numbers"}));
      FLOW_SOLUTION_ERROR();
    } else {
      RESULTS_TAKEN();
      PFDAT.LAWS_KEPT = 1;
      DRAW();
    }
  }

  // 16-18. Exchange file, log, change count, warnings.
  PRINT_ALL_BRANCHES();
  CLOSE_ANALYSIS_LOG();
  DRAWING_TOOLS.IN_CALCULATE = 0;
  CHANGED();
  int nerr = 0, nwarn = 0;
  GET_ERROR_AND_WARNING(nerr, nwarn);
  if (nwarn > 0) warnings_box(nwarn);
  DO_UPDATE();
  return 2;
}

void CALC_INTERACTIVE() {
  int period = std::max(DRAWING_TOOLS.PERIOD_INTERACTIVE, 1);
  DRAWING_TOOLS.INT_COUNTDOWN = (DRAWING_TOOLS.INT_COUNTDOWN + 1) % period;
  if (DRAWING_TOOLS.INT_COUNTDOWN == 0) ICALCULATE();
}
