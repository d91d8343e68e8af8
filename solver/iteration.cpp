// The flow iteration and the junction pressures. FLOWS checks the diameters,
// sets start flows and runs the damped Newton iteration on the mesh mass
// flows (kg/s) in the calculation window; CALCPR turns the branch flows into
// junction pressures (bar gauge) from one reference pressure per system.
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "platform/numbers.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

HALT_ITERATION_BLOCK HALT_ITERATION;
TEMP_ERROR_BLOCK TEMP_ERROR;

namespace {

// std::fmax, bit for bit, without the library call per member in the loops
// over every branch: an ordered pair gives the first on a tie as the library
// does, and only a NaN goes to the library for its choice of NaN.
template <typename Real>
inline Real larger(Real a, Real b) {
  if (__builtin_expect(std::isunordered(a, b), 0)) return std::fmax(a, b);
  return b > a ? b : a;
}

// The chain start, larger(., get(a0)), ..., larger(., get(a1 - 1)) over
// values never -0 (magnitudes, floors), bit for bit: without a NaN it is the
// largest of them, taken without the chain waiting on each comparison.
template <typename Real, typename Get>
inline Real largest_of(Real start, int a0, int a1, Get get) {
  Real m = start;
  bool nan = start != start;
  for (int a = a0; a < a1; ++a) {
    const Real x = get(a);
    nan |= x != x;
    m = x > m ? x : m;
  }
  if (__builtin_expect(!nan, 1)) return m;
  m = start;
  for (int a = a0; a < a1; ++a) m = larger(m, get(a));
  return m;
}

const int MAX_ITERATIONS = 10000000;
const int MAX_START_PASSES = 100000;
const char* const DEGREES_C = "\xBA" "C";  // the degree sign of the window font

// Work arrays: the Jacobian NMESH x NMESH by columns LD apart (whole cache
// lines, so that the elimination works on it where it is), the residual (then
// the correction) and the mesh flows of the previous iteration.
constexpr long leading_dimension(int nmesh) { return (nmesh + 7) / 8 * 8; }
// not reset: the flow iteration's work arrays, set up by each analysis before they are read
alignas(64) double D[leading_dimension(MAX_MESHES) * MAX_MESHES];
long LD = MAX_MESHES;
double F[MAX_MESHES];
// Whether F holds the correction the last solve gave the current network's
// meshes: the flows are then known no finer than it.
bool CORRECTION_KNOWN = false;
double QM_OLD[MAX_MESHES];

// The meshes each list position lies in, with its direction in each: the
// Jacobian is assembled branch by branch from these, which gives the sums of
// the mesh-by-mesh loops at a fraction of their cost.
// not reset: the meshes of each branch, listed afresh by each analysis
int MEMBER_START[MAX_REQUIRED + 1];
int MEMBER_MESH[MAX_MESHES * MAX_REQUIRED];
int MEMBER_SIGN[MAX_MESHES * MAX_REQUIRED];

// Whether the member lists are those the start flows built for the
// iteration that follows them.
// not reset: set by the start flows, taken by the iteration that follows them
bool MEMBERS_OF_START_FLOWS = false;

void build_membership() {
  int n = 0;
  // The mesh count checked once for the table; each list position's column
  // is checked as it is taken.
  array_check(PFDA6.ICON.name(), PFDAT.NMESH, 0, decltype(PFDA6.ICON)::ROWS + 1);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    MEMBER_START[ii - 1] = n;
    const int* icon = PFDA6.ICON.column(ii);
    // Most meshes pass a branch by: four at a time are passed over where
    // none has it. Within four, each is written and kept where the
    // direction is not 0, as a test per mesh would be guessed wrong.
    const int nmesh = PFDAT.NMESH;
    for (int m0 = 0; m0 < nmesh; m0 += 4) {
      const int end = std::min(m0 + 4, nmesh);
      if (end - m0 == 4 && (icon[m0] | icon[m0 + 1] | icon[m0 + 2] | icon[m0 + 3]) == 0) continue;
      for (int m = m0; m < end; ++m) {
        const int s = icon[m];
        MEMBER_MESH[n] = m + 1;
        MEMBER_SIGN[n] = s;
        n += s != 0;
      }
    }
  }
  MEMBER_START[PFDA4.NBRANCH_REQUIRED] = n;
}

// Each mesh's sums over the branches it is made of, in list order as the
// branch-by-branch loops add them, eight meshes side by side: adds to one
// mesh from consecutive branches would each wait for the one before through
// memory. Row t of group g, mesh q: MESH_BRANCH the branch (1-based, 0 for a
// filler, whose values are +0: a sum that starts at +0 is never -0, so +0
// leaves it as it is) and MESH_SIGN its direction in the mesh.
constexpr int MESH_GROUP = 8;
// not reset: the plan of the mesh sums, built afresh for each analysis's meshes
int NMESH_GROUPS = 0;
int MESH_ROW_START[MAX_MESHES / MESH_GROUP + 2];
std::vector<int> MESH_BRANCH;
std::vector<int> MESH_SIGN;

void build_mesh_sums(int nmesh) {
  int count[MAX_MESHES] = {};
  const int nreq = PFDA4.NBRANCH_REQUIRED;
  for (int a = 0; a < MEMBER_START[nreq]; ++a) ++count[MEMBER_MESH[a] - 1];
  NMESH_GROUPS = (nmesh + MESH_GROUP - 1) / MESH_GROUP;
  MESH_ROW_START[0] = 0;
  for (int g = 0; g < NMESH_GROUPS; ++g) {
    int rows = 0;
    for (int m = g * MESH_GROUP; m < std::min(nmesh, (g + 1) * MESH_GROUP); ++m) rows = std::max(rows, count[m]);
    MESH_ROW_START[g + 1] = MESH_ROW_START[g] + rows;
  }
  const long slots = static_cast<long>(MESH_ROW_START[NMESH_GROUPS]) * MESH_GROUP;
  MESH_BRANCH.assign(slots, 0);
  MESH_SIGN.assign(slots, 0);
  long fill[MAX_MESHES];
  for (int m = 0; m < nmesh; ++m)
    fill[m] = static_cast<long>(MESH_ROW_START[m / MESH_GROUP]) * MESH_GROUP + m % MESH_GROUP;
  for (int ii = 1; ii <= nreq; ++ii) {
    for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a) {
      long& at = fill[MEMBER_MESH[a] - 1];
      MESH_BRANCH[at] = ii;
      MESH_SIGN[at] = MEMBER_SIGN[a];
      at += MESH_GROUP;
    }
  }
}

// sum[m] = +0 + term(b, s) + ... over mesh m's branches b (with direction s)
// in list order; term(0, 0) must be +0.
template <typename Term>
void mesh_sums(int nmesh, double* sum, Term term) {
  const int* branch = MESH_BRANCH.data();
  const int* sign = MESH_SIGN.data();
  for (int g = 0; g < NMESH_GROUPS; ++g) {
    double s[MESH_GROUP] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const long end = static_cast<long>(MESH_ROW_START[g + 1]) * MESH_GROUP;
    for (long t = static_cast<long>(MESH_ROW_START[g]) * MESH_GROUP; t < end; t += MESH_GROUP)
      for (int q = 0; q < MESH_GROUP; ++q) s[q] += term(branch[t + q], sign[t + q]);
    for (int q = 0; q < MESH_GROUP && g * MESH_GROUP + q < nmesh; ++q) sum[g * MESH_GROUP + q] = s[q];
  }
}

// The same for three sums at once over one walk of the plan.
template <typename Term>
void mesh_sums3(int nmesh, double* sum0, double* sum1, double* sum2, Term term) {
  const int* branch = MESH_BRANCH.data();
  for (int g = 0; g < NMESH_GROUPS; ++g) {
    double s0[MESH_GROUP] = {}, s1[MESH_GROUP] = {}, s2[MESH_GROUP] = {};
    const long end = static_cast<long>(MESH_ROW_START[g + 1]) * MESH_GROUP;
    for (long t = static_cast<long>(MESH_ROW_START[g]) * MESH_GROUP; t < end; t += MESH_GROUP)
      for (int q = 0; q < MESH_GROUP; ++q) term(branch[t + q], s0[q], s1[q], s2[q]);
    for (int q = 0; q < MESH_GROUP && g * MESH_GROUP + q < nmesh; ++q) {
      sum0[g * MESH_GROUP + q] = s0[q];
      sum1[g * MESH_GROUP + q] = s1[q];
      sum2[g * MESH_GROUP + q] = s2[q];
    }
  }
}

// largest[m] = the largest of value(b) over mesh m's branches b, fillers
// (value(0) must be +0) and all: every value a magnitude, never -0.
template <typename Value>
void mesh_largest(int nmesh, double* largest, Value value) {
  const int* branch = MESH_BRANCH.data();
  for (int g = 0; g < NMESH_GROUPS; ++g) {
    double s[MESH_GROUP] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const long end = static_cast<long>(MESH_ROW_START[g + 1]) * MESH_GROUP;
    for (long t = static_cast<long>(MESH_ROW_START[g]) * MESH_GROUP; t < end; t += MESH_GROUP)
      for (int q = 0; q < MESH_GROUP; ++q) s[q] = larger(s[q], value(branch[t + q]));
    for (int q = 0; q < MESH_GROUP && g * MESH_GROUP + q < nmesh; ++q) largest[g * MESH_GROUP + q] = s[q];
  }
}

// The Jacobian element by element: for every element D(j, k), j <= k, that
// some branch reaches, the list positions that add to it, in list order,
// with the product of their directions. Each element then sums its own terms
// in a register, in the order the branch-by-branch assembly adds them, and is
// written once (D(k, j) gets the same sum). A network whose lists would not
// fit is assembled branch by branch.
//
// The elements are summed eight at a time, so that eight sums run side by
// side instead of each add waiting for the one before: the elements are
// ordered by their number of terms, and the terms of eight neighbours are
// stored interleaved. A shorter element of the eight is filled up with +0, which
// leaves its sum as it is (the sum starts at +0 and so is never -0).
constexpr int MAX_TERMS = 1 << 19;
constexpr int MAX_ENTRIES = MAX_MESHES * (MAX_MESHES + 1) / 2;
constexpr int GROUP = 8;
constexpr int MAX_ROWS = MAX_TERMS * 4 / GROUP;  // interleaved term rows
constexpr int MAX_GROUPS = (MAX_ENTRIES + GROUP - 1) / GROUP;
// not reset: the plan of the Jacobian's assembly, built afresh for each analysis's meshes
int NGROUP = 0;
bool BY_ELEMENT = false;
// Element GROUP g + q of the ordering sits at D[ENTRY_AT[..]] and
// D[ENTRY_MIRROR[..]]; -1 marks a filler beyond the last element.
long ENTRY_AT[MAX_GROUPS * GROUP];
long ENTRY_MIRROR[MAX_GROUPS * GROUP];
int GROUP_START[MAX_GROUPS + 1];  // first interleaved term row of group g
// Term row t of the interleaved lists, element q: a slot of TERM_VALUE.
int TERM_SLOT[MAX_ROWS * GROUP];
// +0, then each list position's slope with direction +1 and -1.
double TERM_VALUE[1 + 2 * MAX_REQUIRED];
int ENTRY_OF[MAX_MESHES * MAX_MESHES];  // element j + k NMESH -> entry + 1

void build_terms(int nmesh) {
  BY_ELEMENT = false;
  NGROUP = 0;
  const int nreq = PFDA4.NBRANCH_REQUIRED;
  long terms = 0;
  for (int ii = 0; ii < nreq; ++ii) {
    long k = MEMBER_START[ii + 1] - MEMBER_START[ii];
    terms += k * (k + 1) / 2;
  }
  if (terms > MAX_TERMS) return;
  // Directions other than +1 and -1 have no slot.
  for (int a = 0; a < MEMBER_START[nreq]; ++a)
    if (MEMBER_SIGN[a] != 1 && MEMBER_SIGN[a] != -1) return;
  for (long l = 0; l < static_cast<long>(nmesh) * nmesh; ++l) ENTRY_OF[l] = 0;
  // Count the terms of each element, numbering the elements as first met.
  long at[MAX_ENTRIES], mirror[MAX_ENTRIES];
  int count[MAX_ENTRIES], order[MAX_ENTRIES], fill[MAX_ENTRIES];
  int nentry = 0;
  for (int ii = 0; ii < nreq; ++ii) {
    for (int a = MEMBER_START[ii]; a < MEMBER_START[ii + 1]; ++a) {
      for (int b = a; b < MEMBER_START[ii + 1]; ++b) {
        const long j = MEMBER_MESH[a] - 1, k = MEMBER_MESH[b] - 1;
        int& e = ENTRY_OF[j + k * nmesh];
        if (e == 0) {
          e = ++nentry;
          at[e - 1] = j + k * LD;
          mirror[e - 1] = k + j * LD;
          count[e - 1] = 0;
        }
        ++count[e - 1];
      }
    }
  }
  // Longest lists first, so that the four of a group differ little.
  for (int e = 0; e < nentry; ++e) order[e] = e;
  std::stable_sort(order, order + nentry, [&count](int x, int y) { return count[x] > count[y]; });
  NGROUP = (nentry + GROUP - 1) / GROUP;
  GROUP_START[0] = 0;
  for (int g = 0; g < NGROUP; ++g) {
    GROUP_START[g + 1] = GROUP_START[g] + count[order[g * GROUP]];
    if (GROUP_START[g + 1] > MAX_ROWS) return;
  }
  for (int g = 0; g < NGROUP; ++g) {
    for (int q = 0; q < GROUP; ++q) {
      const int n = g * GROUP + q;
      for (int t = GROUP_START[g]; t < GROUP_START[g + 1]; ++t) TERM_SLOT[t * GROUP + q] = 0;
      ENTRY_AT[n] = -1;
      ENTRY_MIRROR[n] = -1;
      if (n >= nentry) continue;
      const int e = order[n];
      ENTRY_AT[n] = at[e];
      ENTRY_MIRROR[n] = mirror[e];
      fill[e] = GROUP_START[g] * GROUP + q;  // where its next term goes
    }
  }
  for (int ii = 0; ii < nreq; ++ii) {
    for (int a = MEMBER_START[ii]; a < MEMBER_START[ii + 1]; ++a) {
      for (int b = a; b < MEMBER_START[ii + 1]; ++b) {
        const long j = MEMBER_MESH[a] - 1, k = MEMBER_MESH[b] - 1;
        int& t = fill[ENTRY_OF[j + k * nmesh] - 1];
        TERM_SLOT[t] = 1 + 2 * ii + (MEMBER_SIGN[b] * MEMBER_SIGN[a] == 1 ? 0 : 1);
        t += GROUP;
      }
    }
  }
  BY_ELEMENT = true;
}

// The member lists the assembly's and the mesh sums' plans were built
// from: an analysis of the same meshes (most often the network analysed
// again) takes the plans as they stand.
struct PlansMembers {
  int nreq = -1, nmesh = -1;
  long ld = -1;
  std::vector<int> start, mesh, sign;
};
// not reset: compared whole with the member lists before the plans are taken
PlansMembers PLANS_MEMBERS;

bool plans_fit(int nmesh) {
  const PlansMembers& k = PLANS_MEMBERS;
  const int nreq = PFDA4.NBRANCH_REQUIRED;
  if (k.nreq != nreq || k.nmesh != nmesh || k.ld != LD) return false;
  const int n = MEMBER_START[nreq];
  return std::equal(k.start.begin(), k.start.end(), MEMBER_START, MEMBER_START + nreq + 1) &&
         std::equal(k.mesh.begin(), k.mesh.end(), MEMBER_MESH, MEMBER_MESH + n) &&
         std::equal(k.sign.begin(), k.sign.end(), MEMBER_SIGN, MEMBER_SIGN + n);
}

void keep_plans_members(int nmesh) {
  PlansMembers& k = PLANS_MEMBERS;
  k.nreq = PFDA4.NBRANCH_REQUIRED;
  k.nmesh = nmesh;
  k.ld = LD;
  const int n = MEMBER_START[k.nreq];
  k.start.assign(MEMBER_START, MEMBER_START + k.nreq + 1);
  k.mesh.assign(MEMBER_MESH, MEMBER_MESH + n);
  k.sign.assign(MEMBER_SIGN, MEMBER_SIGN + n);
}

// The mesh volume flow of the start flows (m3/s).
// not reset: set by every analysis's start flows before it is read
float START_VOLUME_FLOW = 0.0f;

// What the calculation window shows; bound to its fields, so kept here.
int LAST_ITERATIONS = 0;
bool CONVERGED = false;  // the last run of CALCFL met its tolerance

struct CalcWindow {
  int control = 0;
  int iteration = 0;
  float tolerance = 100.0f;   // the displayed flow tolerance, per cent
  double temperature = 1.0;   // TEMP_ERR to 3 decimal places
  float progress = 0.0f;      // converged fraction of the meshes
};
// not reset: the calculation window's fields, set each time it opens
CalcWindow CALC_WINDOW;

// not reset: when the calculation window was last drawn, which paces only how often it is
std::chrono::steady_clock::time_point LAST_REFRESH;

void refresh_window() {
  if (CALC_WINDOW.control >= 0) return;  // not open
  gui::window_update(CALC_WINDOW.iteration);
  gui::window_update(CALC_WINDOW.tolerance);
  gui::window_update(CALC_WINDOW.temperature);
  gui::window_update(CALC_WINDOW.progress);
  LAST_REFRESH = std::chrono::steady_clock::now();
}

// Repainting the window costs more than an iteration of a large network; the
// eye follows no more than a few dozen refreshes a second.
void refresh_window_now_and_then() {
  if (std::chrono::steady_clock::now() - LAST_REFRESH >= std::chrono::milliseconds(40)) refresh_window();
}

// The user's clicks and the window's painting wait for the program to look:
// at the first iteration, then every few milliseconds (well within a frame),
// rather than at every iteration of a large network, where looking costs
// more than a tenth of the iteration.
// not reset: when the window system last ran, which paces only how often it runs
std::chrono::steady_clock::time_point LAST_YIELD;

void yield_now_and_then(int iter) {
  const auto now = std::chrono::steady_clock::now();
  if (iter > 1 && now - LAST_YIELD < std::chrono::milliseconds(5)) return;
  gui::yield_program_control();
  LAST_YIELD = std::chrono::steady_clock::now();
}

void set_up_monitor() {
  MONITOR_DATA.IDONE = 0;
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF && MONITOR_DATA.IDONE < MAX_MONITOR_ROWS; ++c) {
    if (CONTROLLERS.ICONT_DISABLE(c) == 1 || CONTROLLERS.ICONT_MONITOR(c) != 1) continue;
    int row = ++MONITOR_DATA.IDONE;
    MONITOR_DATA.ID_MON(row) = c;
    MONITOR_DATA.VALUE_IN(row) = 0.0;
    MONITOR_DATA.VALUE_OUT(row) = 0.5;
    MONITOR_DATA.MONITOR_COLOUR(row) = gui::RGB(0, 255, 0);
    MONITOR_TEXT.LO_TEXT(row) = FORMAT("(F8.2)", {CONTROLLERS.RANGE_MEASURE(1, c)});
    MONITOR_TEXT.HI_TEXT(row) = FORMAT("(F8.2)", {CONTROLLERS.RANGE_MEASURE(2, c)});
    MONITOR_TEXT.VALUE_IN_TEXT(row) = FORMAT("(F8.2)", {MONITOR_DATA.VALUE_IN(row)});
    MONITOR_TEXT.VALUE_OUT_TEXT(row) = FORMAT("(F8.4)", {MONITOR_DATA.VALUE_OUT(row)});
  }
}

// Controller row numbers, which the window shows but nothing else keeps.
// not reset: the monitor window's rows, set each time it opens
int MONITOR_ID[MAX_MONITOR_ROWS];

void open_window() {
  gui::Window w;
  w.caption("Calculation of flow rates").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.at(0, 0).text("Processing, iteration").int_field(CALC_WINDOW.iteration, 5).read_only();
  w.at(25, 0).progress_bar(CALC_WINDOW.progress, 20, gui::RGB(0, 0, 255)).control_background(gui::WHITE);
  w.at(39, 1.2).button("&Halt", HALT);
  w.at(0, 2).text("Flow tolerance %");
  w.at(25, 2).text(": ").real_field(CALC_WINDOW.tolerance, 8).read_only();
  if (THERMAL.THERMAL_REQUIRED) {
    w.at(0, 3.2).text(std::string("Temperature tolerance ") + DEGREES_C);
    w.at(25, 3.2).text(": ").real_field(CALC_WINDOW.temperature, 8).read_only();
    set_up_monitor();
    if (MONITOR_DATA.IDONE > 0) {
      w.at(1, 4.5).text("Id ");
      w.at(5, 4.5).text("Low");
      w.at(14, 4.5).text("High");
      w.at(23, 4.5).text("Measured");
      w.at(32, 4.5).text("Control");
      w.at(39, 4.5).text("State");
    }
    for (int row = 1; row <= MONITOR_DATA.IDONE; ++row) {
      double y = 5.75 + 1.25 * (row - 1);
      MONITOR_ID[row - 1] = MONITOR_DATA.ID_MON(row);
      w.at(1, y).int_field(MONITOR_ID[row - 1], 3).read_only();
      w.at(5, y).text_field(MONITOR_TEXT.LO_TEXT(row), 8).read_only();
      w.at(14, y).text_field(MONITOR_TEXT.HI_TEXT(row), 8).read_only();
      w.at(23, y).text_field(MONITOR_TEXT.VALUE_IN_TEXT(row), 8).read_only();
      w.at(32, y).text_field(MONITOR_TEXT.VALUE_OUT_TEXT(row), 8).read_only();
      w.at(41, y).colour_box(MONITOR_DATA.MONITOR_COLOUR(row));
    }
  }
  w.leave_open(CALC_WINDOW.control);
  w.show();
}

// The inlet pressure walk of the last pressure pass, put off while nothing
// it reads has changed since: nothing reads the inlet pressures until the
// run stops or a box waits, and the next pressure pass walks again over
// all of it. Only where the walk changes nothing the laws read (no
// displacement pump or control valve, whose working heads it adapts, and no
// thermal pass between) and its listing is held, not streamed.
// not reset: set by every run of the iteration before it is read
bool WALK_DEFERRABLE = false;
bool WALK_PENDING = false;

bool walk_deferrable() {
  if (!KEEPING() || THERMAL.THERMAL_REQUIRED) return false;
  int lines = 0;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    lines += BRANCHES.NELEM(b);
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int kind = ELEMENTS.ITYPE_EL(BRANCHES.IELEM_POS(b) + k - 1);
      if (HOLDS_WORKING_HEAD(kind)) return false;
    }
  }
  return lines <= MAX_ELEMENTS;
}

// Where nothing measures a pressure (no controller), the pass's junction
// pressures are put off with its walk too, which alone reads them; the
// flows, laws and corrections they are worked out from are kept as the pass
// found them, since the next solve and update move them on.
// not reset: filled by the pass that puts its pressures off, before they are read
bool PRESSURES_PENDING = false;
float KEPT_Q0[MAX_REQUIRED];
float KEPT_RINP[3 * MAX_REQUIRED];
float KEPT_QM[MAX_MESHES];
double KEPT_F[MAX_MESHES];
bool KEPT_CORRECTION_KNOWN = false;

void keep_pass_state() {
  const int n = PFDA4.NBRANCH_REQUIRED, nmesh = PFDAT.NMESH;
  std::copy_n(PFDA7.Q0.data(), n, KEPT_Q0);
  std::copy_n(PFDA4.RINP.data(), 3 * n, KEPT_RINP);
  std::copy_n(PFDA7.QM.data(), nmesh, KEPT_QM);
  std::copy_n(F, nmesh, KEPT_F);
  KEPT_CORRECTION_KNOWN = CORRECTION_KNOWN;
}

void swap_pass_state() {
  const int n = PFDA4.NBRANCH_REQUIRED, nmesh = PFDAT.NMESH;
  std::swap_ranges(KEPT_Q0, KEPT_Q0 + n, PFDA7.Q0.data());
  std::swap_ranges(KEPT_RINP, KEPT_RINP + 3 * n, PFDA4.RINP.data());
  std::swap_ranges(KEPT_QM, KEPT_QM + nmesh, PFDA7.QM.data());
  std::swap_ranges(KEPT_F, KEPT_F + nmesh, F);
  std::swap(KEPT_CORRECTION_KNOWN, CORRECTION_KNOWN);
}

// The put-off walk, at the flows and pressures of its pass, which still stand.
void walk_if_pending() {
  if (!WALK_PENDING) return;
  WALK_PENDING = false;
  if (PRESSURES_PENDING) {
    PRESSURES_PENDING = false;
    swap_pass_state();
    int iextra = 0, istat = 0;
    CALCPR(iextra, istat);
    swap_pass_state();
  }
  const int ical = PFDAT.ICAL;
  PFDAT.ICAL = 1;
  INLET_PRESSURES();
  PFDAT.ICAL = ical;
}

// Every way out of the run passes here: the inlet pressure listing of the
// last pressure pass goes to its file.
void close_window() {
  walk_if_pending();
  WRITE_INLET_PRESSURE_LISTING();
  if (CALC_WINDOW.control >= 0) return;
  CALC_WINDOW.control = 0;
  gui::window_update(CALC_WINDOW.control);
}

// The box every NABORT solves or after Halt: true when the user goes on.
bool continue_box(bool halted, int solves) {
  int shown_solves = solves;
  float tolerance = CALC_WINDOW.tolerance;
  float temperature = TEMP_ERROR.TEMP_ERR;
  gui::Window w;
  w.caption("Warning").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU | gui::ALWAYS_ON_TOP);
  w.text(halted ? "User interrupt after " : "No solution after ").int_field(shown_solves, 6).read_only();
  w.text(" iterations");
  w.new_line().text("Flow tolerance %").text(": ").real_field(tolerance, 8).read_only();
  if (THERMAL.THERMAL_REQUIRED)
    w.new_line().text(std::string("Temperature tolerance ") + DEGREES_C).text(": ").real_field(temperature, 8).read_only();
  w.new_line().new_line().centre();
  w.button("Continue", {}, 7).default_button();
  w.text("   ");
  w.button(halted ? "Abort" : "Accept", {}, 7);
  // The box has no close box; a window closed any other way ends the run
  // rather than iterate on unattended.
  return w.show() == 1;
}

void solution_error_box() {
  gui::Window w;
  w.caption("Analysis aborted").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU | gui::ALWAYS_ON_TOP);
  w.icon(gui::Icon::EXCLAMATION).text("Error in flow solution");
  w.new_line().text("Check that the elements defined are capable");
  w.new_line().text("of creating a flow or head loss in the system.");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

void missing_diameter_box(int branch) {
  gui::Window w;
  w.caption("Analysis Aborted").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU | gui::ALWAYS_ON_TOP);
  w.icon(gui::Icon::EXCLAMATION).text(FORMAT("('Branch',I5,' has no diameter')", {branch}));
  w.new_line().text("Enter a diameter of at least 1 mm and calculate again.");
  w.new_line().new_line().centre().button("OK", {}, 7).default_button();
  w.show();
}

void linearise_all(bool initial) { LINEARISE_BRANCH_LAWS(initial); }

// Each branch's drop (1-based, slot 0 the filler's +0).
// not reset: scratch of the assembly, filled before it is read
float BRANCH_DROP[MAX_REQUIRED + 1];
// Each mesh's sum of drops at the flows of the last linearisation (bar).
// not reset: scratch of the check valves' test, filled before it is read
double MESH_RESIDUAL[MAX_MESHES];

void assemble_by_element(int nmesh) {
  TERM_VALUE[0] = 0.0;
  BRANCH_DROP[0] = 0.0f;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    float q = PFDA7.Q0(ii);
    float r1 = PFDA4.RINP(1, ii), r2 = PFDA4.RINP(2, ii), r3 = PFDA4.RINP(3, ii);
    const float slope = r2 + 2.0f * r3 * std::fabs(q);
    // The term as the branch-by-branch assembly forms it: direction x slope.
    TERM_VALUE[2 * ii - 1] = static_cast<float>(1) * slope;
    TERM_VALUE[2 * ii] = static_cast<float>(-1) * slope;
    BRANCH_DROP[ii] = r1 + r2 * q + r3 * std::fabs(q) * q;
  }
  mesh_sums(nmesh, F, [](int b, int s) { return static_cast<double>(s * BRANCH_DROP[b]); });
  for (int g = 0; g < NGROUP; ++g) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
    const int* slot = TERM_SLOT + static_cast<long>(GROUP_START[g]) * GROUP;
    const int* end = TERM_SLOT + static_cast<long>(GROUP_START[g + 1]) * GROUP;
    for (; slot < end; slot += GROUP) {
      s0 += TERM_VALUE[slot[0]];
      s1 += TERM_VALUE[slot[1]];
      s2 += TERM_VALUE[slot[2]];
      s3 += TERM_VALUE[slot[3]];
      s4 += TERM_VALUE[slot[4]];
      s5 += TERM_VALUE[slot[5]];
      s6 += TERM_VALUE[slot[6]];
      s7 += TERM_VALUE[slot[7]];
    }
    const double sums[GROUP] = {s0, s1, s2, s3, s4, s5, s6, s7};
    for (int q = 0; q < GROUP; ++q) {
      const int n = g * GROUP + q;
      if (ENTRY_AT[n] < 0) continue;
      D[ENTRY_AT[n]] = sums[q];
      D[ENTRY_MIRROR[n]] = sums[q];
    }
  }
}

// List position II's slope into the Jacobian: D(j, k) and D(k, j) get the
// same term, each pair once.
inline void add_slope(int ii, float slope) {
  for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a) {
    const long j = MEMBER_MESH[a] - 1;
    D[j + j * LD] += MEMBER_SIGN[a] * MEMBER_SIGN[a] * slope;
    for (int b = a + 1; b < MEMBER_START[ii]; ++b) {
      const long k = MEMBER_MESH[b] - 1;
      const float term = MEMBER_SIGN[b] * MEMBER_SIGN[a] * slope;
      D[j + k * LD] += term;
      D[k + j * LD] += term;
    }
  }
}

void assemble(int nmesh) {
  std::fill_n(D, nmesh * LD, 0.0);
  std::fill_n(F, nmesh, 0.0);
  if (BY_ELEMENT && KERNEL_PATH.IFORCE == KernelPath::WIDEST) {
    assemble_by_element(nmesh);
    return;
  }
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    float q = PFDA7.Q0(ii);
    float r1 = PFDA4.RINP(1, ii), r2 = PFDA4.RINP(2, ii), r3 = PFDA4.RINP(3, ii);
    float slope = r2 + 2.0f * r3 * std::fabs(q);
    float drop = r1 + r2 * q + r3 * std::fabs(q) * q;
    for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a) F[MEMBER_MESH[a] - 1] += MEMBER_SIGN[a] * drop;
    add_slope(ii, slope);
  }
}

// A float step of a branch's mesh flows may move its drop by this many
// float steps of the largest drop before it counts as unresolved, however
// fine the tolerance: the pressures resolve no finer.
const float RESOLVED_DROP_STEPS = 8.0f;
// not reset: scratch of the pressure walk, filled before it is read
bool RESOLVED[MAX_REQUIRED];
// How far a float step of its mesh flows and the correction they lack move
// each branch's drop (bar), and whether its check valve shuts it: a shut
// branch is crossed after every other.
float UNRESOLVED_DROP[MAX_REQUIRED];
bool SHUT_BRANCH[MAX_REQUIRED];
// Whether the flow iteration runs, its member lists those of the network.
bool ITERATING = false;

// The flow of list position II as the iteration sums it from the mesh
// flows QM.
inline float branch_flow_of(int ii, const float* qm) {
  float q = 0.0f;
  for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a)
    q += static_cast<float>(MEMBER_SIGN[a]) * qm[MEMBER_MESH[a] - 1];
  return q;
}

void branch_flows_from_meshes() {
  // The meshes of the lists are 1..NMESH, checked against QM once.
  array_check(PFDA7.QM.name(), PFDAT.NMESH, 0, decltype(PFDA7.QM)::SIZE + 1);
  const float* qm = PFDA7.QM.data();
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) PFDA7.Q0(ii) = branch_flow_of(ii, qm);
}

// A mesh flow at most this fraction of the largest is too small for its
// relative change to tell how far the iteration still has to go.
const float SMALL_MESH_FLOW = 1e-5f;
// Float steps of its largest term that one branch drop carries: its five
// roundings (three products, two sums) each err by half a step of what they
// round, and a sum can reach two or three times the largest term: about four
// steps of it.
const float TERM_STEPS = 4.0f;
// Float steps of the mesh flows a branch is made of, the resolution of its
// flow.
const float FLOW_STEPS = 4.0f;

// The largest magnitude of list position II's flow Q and of the mesh flows
// QM it is made of: what a float step of its flow is taken of.
float largest_flow_of(int ii, float q, const float* qm) {
  return largest_of(std::fabs(q), MEMBER_START[ii - 1], MEMBER_START[ii],
                    [qm](int a) { return std::fabs(qm[MEMBER_MESH[a] - 1]); });
}

float float_step(float x) {
  x = std::fabs(x);
  // Above a finite x >= 0 the next float is the next bit pattern (the
  // largest float's is infinity, as nextafter gives).
  if (x < std::numeric_limits<float>::infinity()) return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) + 1u) - x;
  return std::nextafter(x, std::numeric_limits<float>::infinity()) - x;
}

// The least slope of each branch (1-based) that a singular solve took, and
// whether the last solve took them.
// not reset: scratch of a solve, set at every solve before it is read
float LEAST_SLOPE[MAX_REQUIRED + 1];
bool LEAST_SLOPES_TAKEN = false;

// Per mesh, at the flows of the last solve: the float resolution of its
// correction (kg/s) and, scratch for working it out, the float noise of its
// drops (bar), its stiffness (the matrix diagonal) and whether anything
// could drive it.
// not reset: scratch, filled at every solve before it is read
double FLOOR[MAX_MESHES];
double MESH_NOISE[MAX_MESHES];
double MESH_STIFFNESS[MAX_MESHES];
double MESH_DRIVEN[MAX_MESHES];  // above 0 where a branch could drive it
// The largest branch flow of each mesh (kg/s): the flows its correction moves.
double MESH_MOVES[MAX_MESHES];
// The float noise of each mesh's own drops (bar), as the floors found it.
double MESH_DROP_NOISE[MAX_MESHES];
// Whether nothing could drive each mesh: its flow dies away to the float
// step of the pressures, which its own floor holds.
bool MESH_UNDRIVEN[MAX_MESHES];
enum class WholeFloor : unsigned char { NOT_JUDGED, WITHIN, BEYOND };
// How each mesh that its float resolution alone would let count was judged
// by its branches' floors through the whole matrix at this solve.
// not reset: scratch, filled at every solve before it is read
WholeFloor WHOLE_FLOOR[MAX_MESHES];
// Per branch (1-based, slot 0 the filler's +0): its drops' noise, the slope
// of its law and 1 where it could drive its meshes; then what it passes on.
// not reset: scratch, filled at every solve before it is read
double BRANCH_NOISE[MAX_REQUIRED + 1];
double BRANCH_SLOPE[MAX_REQUIRED + 1];
double BRANCH_DRIVES[MAX_REQUIRED + 1];
double BRANCH_FLOW[MAX_REQUIRED + 1];        // |Q0|, slot 0 the filler's +0
double BRANCH_DROP_NOISE[MAX_REQUIRED + 1];  // the noise of its own drops

// The float resolution of each mesh's correction: the float noise of its
// drops carried through its own stiffness. A drop's noise is a few float
// steps of its largest term (the static and pump heads among them) and its
// law's slope times a few float steps of the mesh flows its branch is made
// of. A mesh with no head of its own and no branch shared with another has
// nothing that could drive it: its flow dies away, and it is resolved once
// its drops are below a float step of the pressures the network holds.
void correction_floors(int nmesh) {
  float pressure = 0.0f;
  for (int j = 1; j <= PFDAT.NREFPR; ++j) pressure = larger(pressure, std::fabs(PFDA3.RNOINP(j)));
  const float* qm = PFDA7.QM.data();
  const int nreq = PFDA4.NBRANCH_REQUIRED;
  BRANCH_NOISE[0] = 0.0;
  BRANCH_SLOPE[0] = 0.0;
  BRANCH_DRIVES[0] = 0.0;
  BRANCH_FLOW[0] = 0.0;
  bool any_head = false;
  for (int ii = 1; ii <= nreq; ++ii) {
    const float q = PFDA7.Q0(ii);
    const float r1 = PFDA4.RINP(1, ii), r2 = PFDA4.RINP(2, ii) * q, r3 = PFDA4.RINP(3, ii) * std::fabs(q) * q;
    pressure = larger(pressure, std::fabs(r1));
    const float slope = PFDA4.RINP(2, ii) + 2.0f * PFDA4.RINP(3, ii) * std::fabs(q);
    const float largest = largest_flow_of(ii, q, qm);
    const float noise = TERM_STEPS * float_step(larger(std::fabs(r1), larger(std::fabs(r2), std::fabs(r3)))) +
                        FLOW_STEPS * std::fabs(slope) * float_step(largest);
    BRANCH_NOISE[ii] = noise;
    BRANCH_DROP_NOISE[ii] = noise;
    BRANCH_SLOPE[ii] = slope;
    if (LEAST_SLOPES_TAKEN) BRANCH_SLOPE[ii] += LEAST_SLOPE[ii];  // the stiffness the solve had
    BRANCH_DRIVES[ii] = r1 != 0.0f || MEMBER_START[ii] - MEMBER_START[ii - 1] > 1 ? 1.0 : 0.0;
    BRANCH_FLOW[ii] = std::fabs(q);
    any_head = any_head || r1 != 0.0f;
  }
  mesh_sums3(nmesh, MESH_NOISE, MESH_STIFFNESS, MESH_DRIVEN, [](int b, double& noise, double& slope, double& drives) {
    noise += BRANCH_NOISE[b];
    slope += BRANCH_SLOPE[b];
    drives += BRANCH_DRIVES[b];
  });
  mesh_largest(nmesh, MESH_MOVES, [](int b) { return BRANCH_FLOW[b]; });
  std::copy_n(MESH_NOISE, nmesh, MESH_DROP_NOISE);
  // A network without a head anywhere drives no mesh, shared branches or
  // not: every flow dies away (a passive valve that stopped driving).
  for (int m = 0; m < nmesh; ++m) {
    const double stiffness = std::fabs(MESH_STIFFNESS[m]);
    const bool driven = MESH_DRIVEN[m] > 0.0 && any_head;
    MESH_UNDRIVEN[m] = !driven;
    const double noise = driven ? MESH_NOISE[m] : larger(MESH_NOISE[m], static_cast<double>(float_step(pressure)));
    FLOOR[m] = stiffness > 0.0 ? noise / stiffness : 0.0;
  }
  // The meshes sharing a branch pass their own resolution on through its
  // slope: the solve couples their noise into this mesh's correction.
  for (int ii = 1; ii <= nreq; ++ii) {
    BRANCH_NOISE[ii] = 0.0;
    if (MEMBER_START[ii] - MEMBER_START[ii - 1] < 2) continue;
    const double slope = std::fabs(BRANCH_SLOPE[ii]);
    const double coarsest =
        largest_of(0.0, MEMBER_START[ii - 1], MEMBER_START[ii], [](int a) { return FLOOR[MEMBER_MESH[a] - 1]; });
    BRANCH_NOISE[ii] = slope * coarsest;
  }
  mesh_sums(nmesh, MESH_NOISE, [](int b, int) { return BRANCH_NOISE[b]; });
  for (int m = 0; m < nmesh; ++m) {
    const double stiffness = std::fabs(MESH_STIFFNESS[m]);
    if (stiffness > 0.0) FLOOR[m] += MESH_NOISE[m] / stiffness;
  }
}

// How far mesh m still is from its solution, against the flow tolerance:
// the full correction the solve gives it over the flows it moves (its own
// and the largest of its branches'), or over its float resolution per TOLE
// where that is coarser. A mesh whose laws together fall as its flow rises
// (a tee's gain referred to the combined flow, near no flow) steps away
// from its solution: its correction tells nothing of the flows beside it,
// and it is judged by its own flow. At most TOLE exactly when the mesh
// counts.
double moved_by(int m) {
  const double own = std::fabs(static_cast<double>(PFDA7.QM(m)));
  return MESH_STIFFNESS[m - 1] > 0.0 ? larger(own, MESH_MOVES[m - 1]) : own;
}

double correction_measure(int m, float tole) {
  const double c = std::fabs(F[m - 1]);
  const double moved = moved_by(m);
  if (WHOLE_FLOOR[m - 1] == WholeFloor::WITHIN) return 0.0;
  if (WHOLE_FLOOR[m - 1] == WholeFloor::BEYOND)
    return moved > 0.0 ? c / moved : std::numeric_limits<double>::infinity();
  const double scale = larger(moved, tole > 0.0f ? FLOOR[m - 1] / tole : 0.0);
  if (c <= FLOOR[m - 1]) return 0.0;
  return scale > 0.0 ? c / scale : std::numeric_limits<double>::infinity();
}

// Whether mesh m's correction is within the flow tolerance of the flows it
// moves, its float resolution aside.
bool within_tolerance(int m, float tole) { return std::fabs(F[m - 1]) <= tole * moved_by(m); }

// Whether mesh m keeps its own floor rather than its branches' through the
// whole matrix: nothing drives it, or its laws fall as its flow rises.
bool keeps_own_floor(int m) { return MESH_UNDRIVEN[m - 1] || !(MESH_STIFFNESS[m - 1] > 0.0); }

// The number of meshes within the flow tolerance, and MEASURE the largest
// of their measures.
int meshes_within(int nmesh, float tole, double& measure) {
  measure = 0.0;
  int count = 0;
  for (int m = 1; m <= nmesh; ++m) {
    const double r = correction_measure(m, tole);
    measure = larger(measure, r);
    if (r <= tole) ++count;
  }
  return count;
}

// Sets the flow of the mesh of member A of list position II so that the
// branch passes FLOW in the direction DIR (+1 or -1): at least one float
// step of it that way.
void move_branch_flow(int ii, int a, float flow, int dir) {
  float* qm = PFDA7.QM.data();
  const int m = MEMBER_MESH[a] - 1;
  const int s = MEMBER_SIGN[a];
  qm[m] = static_cast<float>(qm[m] + s * (static_cast<double>(flow) - branch_flow_of(ii, qm)));
  const float towards = s * dir > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  for (int step = 0; step < 64 && dir * branch_flow_of(ii, qm) <= 0.0f; ++step) qm[m] = std::nextafter(qm[m], towards);
}

// The reference of system S as the pressures take it: the first reference
// junction met at an end of its list positions in list order (the start
// before the end), else the start node of its first list position at 0.0
// bar (GIVEN false); node 0 for a system without list positions.
struct SystemReference {
  int node = 0;
  float bar = 0.0f;
  bool given = false;
};

SystemReference system_reference(int s) {
  SystemReference r;
  int first = 0;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    if (PFDA1.LNKSYS(ii) != s) continue;
    if (first == 0) first = ii;
    const int start = PFDA4.LICON(ii, 1), end = PFDA4.LICON(ii, 2);
    for (int j = 1; j <= PFDAT.NREFPR; ++j) {
      if (PFDA3.IDRNOL(j) == PFDA4.NODMAP(start)) {
        r = {start, PFDA3.RNOINP(j), true};
        return r;
      }
      if (PFDA3.IDRNOL(j) == PFDA4.NODMAP(end)) {
        r = {end, PFDA3.RNOINP(j), true};
        return r;
      }
    }
  }
  if (first != 0) r.node = PFDA4.LICON(first, 1);
  return r;
}

// A run ends only where every law that the count judges across a kink
// agrees with the pressures across it: the linearised step on one side of
// the kink cannot see the other. Each mesh through a branch gives the head
// the rest of the mesh puts across it, DP - s R(m), known to the residual the
// rest of the mesh lets stand and the float noise of the mesh's drops.
//  - A branch shut by its check valves: the rest pushes the valves forward
//    by -opens s R(m) - |leak| (less the rest of the branch's drop). A shut
//    valve holds a push against it. One that every mesh through it pushes
//    forward beyond its float noise has no leak that balances it: the mesh
//    flow is set so that the branch passes its leak forwards, and the valves
//    go on with their forward law. A mesh's residual may be another steep
//    branch's, so the least push of them is taken, and one mesh that holds
//    it shut beyond its noise decides. Where the leak's own drop is so far
//    from balanced that every push is lost in its noise, the run goes on
//    until the leak tells, as long as the solve still moves its meshes.
//    Valves facing each other stay shut whatever the push.
//  - A control valve in flow control standing fully open (no loss) while it
//    passes more than its set flow: the supply is enough for it to
//    throttle, and it takes up its law again.
// True when every one agrees.
bool kinks_agree(int nmesh) {
  const int nreq = PFDA4.NBRANCH_REQUIRED;
  BRANCH_DROP[0] = 0.0f;
  for (int ii = 1; ii <= nreq; ++ii) {
    const float q = PFDA7.Q0(ii);
    BRANCH_DROP[ii] = PFDA4.RINP(1, ii) + PFDA4.RINP(2, ii) * q + PFDA4.RINP(3, ii) * std::fabs(q) * q;
  }
  mesh_sums(nmesh, MESH_RESIDUAL, [](int b, int s) { return static_cast<double>(s * BRANCH_DROP[b]); });
  bool agree = true;
  for (int ii = 1; ii <= nreq; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const float q = PFDA7.Q0(ii);
    if (THROTTLE_OPEN_CONTROL_VALVES(b, q)) agree = false;
    int opens = 0;
    const float leak = SHUT_VALVES_LEAK_DROP(b, q, opens);
    if (opens != 0) {
      int best = -1;
      double most = std::numeric_limits<double>::infinity();
      bool held = false, moving = false;
      for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a) {
        const int m = MEMBER_MESH[a] - 1;
        const double push = -opens * MEMBER_SIGN[a] * MESH_RESIDUAL[m] - leak;
        const double noise = MESH_DROP_NOISE[m];
        if (push - noise < most) {
          most = push - noise;
          best = a;
        }
        held = held || push < -noise;
        moving = moving || (std::fabs(MESH_RESIDUAL[m]) > noise && std::fabs(F[m]) > FLOOR[m]);
      }
      // Undecided yet, while the solve can still move its meshes.
      if (!held && moving) agree = false;
      if (best >= 0 && most > 0.0) {
        // As far forward as the rest of the mesh would take the push up
        // with, at most the largest flow the mesh moves.
        const int m = MEMBER_MESH[best] - 1;
        const double rest = MESH_STIFFNESS[m] - BRANCH_SLOPE[ii];
        double flow = std::fabs(q);
        if (rest > 0.0) flow = std::fmax(flow, std::fmin(most / rest, MESH_MOVES[m]));
        move_branch_flow(ii, best, opens * static_cast<float>(flow), opens);
        agree = false;
      }
    }
  }
  return agree;
}

// How many times its floor a mesh's correction may be for its branches to
// be judged by their floors through the whole matrix: the noise of one
// branch reaches the corrections of a chain of weakly driven meshes through
// all of them, which each mesh's own stiffness and its neighbours' do not
// show.
const double WHOLE_MATRIX_REACH = 64.0;
// not reset: scratch of the floors through the whole matrix, filled before it is read
double UNIT_COLUMNS[MAX_MESHES * MAX_MESHES];
double KEPT_CORRECTION[MAX_MESHES];
double BRANCH_ROW[MAX_MESHES];
int COLUMN_OF[MAX_MESHES];  // the column of UNIT_COLUMNS for a mesh, -1 none
int SOLVED_MESH[MAX_MESHES];

// Where every mesh that is not within the flow tolerance of the flows it
// moves lacks no more than a few times its floor, each of them is judged by
// its branches instead: it counts when the correction the solve gives every
// branch of it is within the flow tolerance of the flows the mesh moves and
// the branch's float resolution through the whole matrix, the float noise of
// every branch's drops times the flow a unit of head in that branch moves
// this one by (rows of the inverse, the matrix being symmetric). A mesh's
// own floor overstates what it leaves its branches where a steep branch
// ties it to another (a leak is the difference of their flows), and
// understates it in a chain of weakly driven meshes. True when it judged.
bool floors_through_whole_matrix(int nmesh, float tole) {
  int failing = 0;
  for (int m = 0; m < nmesh; ++m) COLUMN_OF[m] = -1;
  for (int m = 1; m <= nmesh; ++m) {
    if (within_tolerance(m, tole) || keeps_own_floor(m)) continue;
    if (!(std::fabs(F[m - 1]) <= WHOLE_MATRIX_REACH * FLOOR[m - 1])) return false;
    ++failing;
  }
  if (failing == 0) return false;
  // The meshes of every branch of those meshes.
  const int nreq = PFDA4.NBRANCH_REQUIRED;
  int k = 0;
  for (int ii = 1; ii <= nreq; ++ii) {
    bool in_failing = false;
    for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a)
      in_failing = in_failing || !(within_tolerance(MEMBER_MESH[a], tole) || keeps_own_floor(MEMBER_MESH[a]));
    if (!in_failing) continue;
    for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a) {
      const int m = MEMBER_MESH[a] - 1;
      if (COLUMN_OF[m] < 0) {
        COLUMN_OF[m] = k;
        SOLVED_MESH[k++] = m;
      }
    }
  }
  // The matrix of the last solve assembled again (the solve worked on it in
  // place), the correction kept meanwhile.
  std::copy_n(F, nmesh, KEPT_CORRECTION);
  assemble(nmesh);
  std::fill_n(UNIT_COLUMNS, static_cast<long>(nmesh) * k, 0.0);
  for (int j = 0; j < k; ++j) UNIT_COLUMNS[static_cast<long>(j) * nmesh + SOLVED_MESH[j]] = 1.0;
  int ier = 0;
  GAUSS_ELIMINATION8_LD(UNIT_COLUMNS, D, nmesh, LD, k, 0.0, ier);
  std::copy_n(KEPT_CORRECTION, nmesh, F);
  if (ier != 0) return false;
  // Whether list position II's correction is within ALLOWED and its floor.
  auto branch_within = [&](int ii, double allowed) {
    double change = 0.0;
    for (int j = 0; j < nmesh; ++j) BRANCH_ROW[j] = 0.0;
    for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a) {
      const int m = MEMBER_MESH[a] - 1;
      change += MEMBER_SIGN[a] * F[m];
      const double* column = UNIT_COLUMNS + static_cast<long>(COLUMN_OF[m]) * nmesh;
      for (int j = 0; j < nmesh; ++j) BRANCH_ROW[j] += MEMBER_SIGN[a] * column[j];
    }
    double floor = 0.0;
    for (int i = 1; i <= nreq; ++i) {
      double moved = 0.0;
      for (int a = MEMBER_START[i - 1]; a < MEMBER_START[i]; ++a)
        moved += MEMBER_SIGN[a] * BRANCH_ROW[MEMBER_MESH[a] - 1];
      floor += std::fabs(moved) * BRANCH_DROP_NOISE[i];
    }
    return std::fabs(change) <= allowed + floor;
  };
  for (int m = 1; m <= nmesh; ++m) {
    if (within_tolerance(m, tole) || keeps_own_floor(m)) continue;
    bool within = true;
    for (int t = static_cast<int>(MESH_ROW_START[(m - 1) / MESH_GROUP]) * MESH_GROUP + (m - 1) % MESH_GROUP;
         within && t < MESH_ROW_START[(m - 1) / MESH_GROUP + 1] * MESH_GROUP; t += MESH_GROUP) {
      const int ii = MESH_BRANCH[t];
      if (ii != 0) within = branch_within(ii, tole * MESH_MOVES[m - 1]);
    }
    WHOLE_FLOOR[m - 1] = within ? WholeFloor::WITHIN : WholeFloor::BEYOND;
  }
  return true;
}

int abort_interval() {
  // A batch command may ask for 0; at least one solve between boxes.
  if (DRAWING_TOOLS.IBATCH_MODE != 0) return std::max(1, DRAWING_TOOLS.NBATCH_ABORT);
  if (THERMAL.THERMAL_REQUIRED || DRAWING_TOOLS.INTERACTIVE_MODE == 1) return 1000;
  return 500;
}

// Controllers, pressures and inlet pressures on the nearly converged flows;
// the results count as valid meanwhile so that the junction pressures answer.
void pressure_pass(int& nout_tol) {
  int ical = PFDAT.ICAL;
  PFDAT.ICAL = 1;
  int iextra = 0, istat = 0;
  const bool put_off = WALK_DEFERRABLE && CONTROLLERS.NCONT_DEF == 0;
  if (put_off)
    keep_pass_state();
  else
    CALCPR(iextra, istat);
  UPDATE_LINK_ALL(false, 2, nout_tol);
  // Without controllers nothing has moved, and the pressures stand.
  if (CONTROLLERS.NCONT_DEF > 0) CALCPR(iextra, istat);
  if (WALK_DEFERRABLE) {
    WALK_PENDING = true;
    PRESSURES_PENDING = put_off;
  } else
    INLET_PRESSURES();  // listed when the run stops or a box waits
  PFDAT.ICAL = ical;
}

// The openings of every controlled valve of the analysed branches, in list
// order.
std::vector<float> controlled_openings() {
  std::vector<float> o;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      if (ELEMENTS.IEL_DATA(5, j) != 0) o.push_back(ELEMENTS.EL_DATA(9, j));
    }
  }
  return o;
}

// What a thermal run's temperatures still lack after its last pass. Each
// pass moves them by a share of what the one before did (the energy
// balance's sweeps, warm started, and the flows still settling): its change
// E, shrinking by the ratio R the last passes show, leaves E R / (1 - R) to
// come. A change within a few float steps of the absolute temperatures
// lacks nothing more; one that is not shrinking lacks an unknown amount.
// CHANGES holds the last passes' changes, the latest last.
constexpr int THERMAL_RATIO_PASSES = 3;
constexpr float THERMAL_NOISE_STEPS = 8.0f;
double temperatures_lack(const std::array<float, THERMAL_RATIO_PASSES + 1>& changes) {
  const float e = changes[THERMAL_RATIO_PASSES];
  float hottest = 0.0f;
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) hottest = larger(hottest, std::fabs(PFDA7.TNODE(s, 1) + 273.15f));
  if (e <= THERMAL_NOISE_STEPS * float_step(hottest)) return 0.0;
  if (!(changes[0] > 0.0f)) return std::numeric_limits<double>::infinity();
  const double r = std::cbrt(static_cast<double>(e) / changes[0]);
  return r < 1.0 ? e * r / (1.0 - r) : std::numeric_limits<double>::infinity();
}

// A thermal pass, its change kept as the latest of CHANGES.
void thermal_pass(std::array<float, THERMAL_RATIO_PASSES + 1>& changes) {
  THERMAL_CALC(TEMP_ERROR.TEMP_ERR);
  std::rotate(changes.begin(), changes.begin() + 1, changes.end());
  changes.back() = TEMP_ERROR.TEMP_ERR;
}

// A thermal run whose flows count: its temperatures taken on to what the
// energy balance gives at these flows, pass after pass, until what they
// lack is within the temperature tolerance. True where they lacked no more
// already, or where passes that no longer shrink their change leave it
// within the tolerance (no more passes can tell a lack: the run ends as a
// pass within the tolerance lets it); false where passes were taken (the
// flows then solve at the new temperatures before the run may end) or a
// controller moved a valve.
constexpr int FINISHING_PASSES = 200;
bool finish_temperatures(std::array<float, THERMAL_RATIO_PASSES + 1>& changes) {
  if (temperatures_lack(changes) <= PERMISSABLE_ERROR.TEMP_ERR_MAX) return true;
  const std::vector<float> before = controlled_openings();
  for (int pass = 0; pass < FINISHING_PASSES; ++pass) {
    thermal_pass(changes);
    if (controlled_openings() != before) return false;
    if (temperatures_lack(changes) <= PERMISSABLE_ERROR.TEMP_ERR_MAX) return false;
  }
  return TEMP_ERROR.TEMP_ERR <= PERMISSABLE_ERROR.TEMP_ERR_MAX;
}

// Whether an enabled controller measures a pressure.
bool pressure_controllers_enabled() {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c)
    if (CONTROLLERS.ICONT_DISABLE(c) == 0 && CONTROLLERS.ICONT_TYPE(c) >= 2) return true;
  return false;
}

}  // namespace

void FORGET_EARLIER_ANALYSES() {
  // The iteration starts from the mesh flows it finds; left by a run that
  // ended in overflow they would be carried into every later one.
  PFDA7.QM.fill(0.0f);
  CORRECTION_KNOWN = false;
  LAST_ITERATIONS = 0;
  CONVERGED = false;
  HALT_ITERATION.IHALT = 0;
  HOLD_BRANCH_LAWS(false);
  FORGET_LOSS_MEMOS();
  FORGET_CONTROLLER_MEASUREMENTS();
  // The working heads that positive displacement pumps and control valves
  // hold; every other element saves what a fresh start has.
  for (int j = 1; j <= MAX_ELEMENTS; ++j) ELEMENTS.SPARE_DATA(1, j) = 0.0f;
}

int LAST_FLOW_ITERATIONS() { return LAST_ITERATIONS; }
bool LAST_FLOW_CONVERGED() { return CONVERGED; }
void FLOW_SOLUTION_ERROR() { solution_error_box(); }

int HALT() {
  HALT_ITERATION.IHALT = 1;
  return 2;
}

void STRTFL(int& ISTAT) {
  ISTAT = 0;
  // 1. Every analysed branch needs a diameter. The branch dialog is offered
  // once per branch; a branch still without one then stops the analysis.
  bool asked[MAX_BRANCHES + 1];
  for (bool& a : asked) a = false;
  while (true) {
    int missing = 0;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED && missing == 0; ++ii) {
      int b = PFDA4.IREQUIRED_BRANCH(ii);
      if (BRANCHES.BRANCH_DIA(b) / 1000.0f < 0.001f) missing = b;
    }
    if (missing == 0) {
      if (ISTAT == 1) return;  // diameters entered: the user calculates again
      break;
    }
    ISTAT = 1;
    if (asked[missing]) {
      LOG_LINE(FORMAT("('Branch',I5,' has no diameter')", {missing}));
      // Interactive mode stops without a box, as every stopped analysis there.
      if (DRAWING_TOOLS.INTERACTIVE_MODE != 1) missing_diameter_box(missing);
      return;
    }
    asked[missing] = true;
    BRANCHES.ID_CURRENT = missing;
    BRANCH_DATA1(' ', 0.0f, 0.0f, 1);
  }

  // 2. Start flows: one volume flow round every mesh, scaled down until no
  // branch runs faster than 2 m/s.
  float qq0 = 1.0f;
  const int nmesh = PFDAT.NMESH;
  array_check(PFDA6.ICON.name(), nmesh, 0, decltype(PFDA6.ICON)::ROWS + 1);
  build_membership();  // the meshes of each branch, in mesh order
  MEMBERS_OF_START_FLOWS = true;
  for (int pass = 1; pass <= MAX_START_PASSES; ++pass) {
    float vmax = 1e-4f;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      int b = PFDA4.IREQUIRED_BRANCH(ii);
      const int* icon = PFDA6.ICON.column(ii);
      const float rho = BRANCHES.BRANCH_DENS(b);
      // A mesh without the branch adds a zero, which leaves the sum as it is
      // (it never is -0); only a density beyond the reals makes it a NaN.
      // So the branch's own meshes give the sum, in the same order.
      const bool finite = std::isfinite(rho);
      float q = 0.0f;
      if (finite) {
        for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a)
          q += static_cast<float>(MEMBER_SIGN[a]) * rho * qq0;
      } else {
        for (int m = 1; m <= nmesh; ++m) q += static_cast<float>(icon[m - 1]) * rho * qq0;
      }
      PFDA7.Q0(ii) = q;
      float d = BRANCHES.BRANCH_DIA(b) / 1000.0f;
      float v = 4.0f * q / (BRANCHES.BRANCH_DENS(b) * PI * d * d);
      vmax = std::fmax(vmax, v);
    }
    START_VOLUME_FLOW = qq0;
    if (vmax < 2.0f) break;
    qq0 = 2.0f * qq0 / vmax / 1.1f;
  }
}

// Branch laws are held only while the iteration runs, whichever way it ends;
// so do the controllers judge their valves where its flows converge.
struct HeldLawsDuringRun {
  HeldLawsDuringRun() {
    HOLD_BRANCH_LAWS(true);
    CONTROLLERS_IN_ITERATION(true);
    ITERATING = true;
  }
  ~HeldLawsDuringRun() {
    HOLD_BRANCH_LAWS(false);
    CONTROLLERS_IN_ITERATION(false);
    ITERATING = false;
  }
};

// Branches that start without flow, each given the start flow of one mesh
// in its own direction: true when there was one. A law without slope at no
// flow leaves the first matrix singular though the network can carry flow.
bool start_idle_branches() {
  bool any = false;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    if (PFDA7.Q0(ii) != 0.0f) continue;
    PFDA7.Q0(ii) = BRANCHES.BRANCH_DENS(PFDA4.IREQUIRED_BRANCH(ii)) * START_VOLUME_FLOW;
    any = any || PFDA7.Q0(ii) != 0.0f;
  }
  return any;
}

namespace {

// A law without slope at the flow it stands at (a pump on its curve holds
// the head the curve gives there, a loss has none at no flow, an open
// control valve none at all) leaves a mesh made of such laws alone without
// stiffness, and the solve singular, though the network can carry flow.
// Such a solve takes for each branch without slope the lesser of its law's
// secants over a small step either side of its flow (from no flow, a step
// of its start flow): the curvature of a loss, a pump's fall along its
// curve, the open side of a check valve. A law that is flat on a side (no
// loss at all, or a valve that opens there) gives none, so that a mesh of
// such laws alone, which cannot carry a definite flow, stays singular.
// True when some branch has a least slope.
const float LEAST_SLOPE_STEP = 0.01f;
bool take_least_slopes() {
  bool any = false;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    LEAST_SLOPE[ii] = 0.0f;
    const float q = PFDA7.Q0(ii);
    const float r1 = PFDA4.RINP(1, ii), r2 = PFDA4.RINP(2, ii), r3 = PFDA4.RINP(3, ii);
    if (r2 + 2.0f * r3 * std::fabs(q) != 0.0f || !std::isfinite(q)) continue;
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const float h = LEAST_SLOPE_STEP * std::fmax(std::fabs(q), BRANCHES.BRANCH_DENS(b) * START_VOLUME_FLOW);
    const float below = q - h, above = q + h;
    if (!(below < q && q < above)) continue;
    const float drop = r1 + r2 * q + r3 * std::fabs(q) * q;
    auto drop_at = [ii, b](float m) {
      const float stored = PFDA7.Q0(ii);
      PFDA7.Q0(ii) = m;
      const float d = BRANCH_DROP_AT(b, m);
      PFDA7.Q0(ii) = stored;
      return d;
    };
    const float up = (drop_at(above) - drop) / (above - q), down = (drop - drop_at(below)) / (q - below);
    const float least = std::fmin(std::fabs(up), std::fabs(down));
    if (!(least > 0.0f) || !std::isfinite(least)) continue;
    LEAST_SLOPE[ii] = least;
    any = true;
  }
  return any;
}

// The least slopes put into the Jacobian the assembly left.
void add_least_slopes() {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
    if (LEAST_SLOPE[ii] != 0.0f) add_slope(ii, LEAST_SLOPE[ii]);
}


// The damping of the corrections at iteration ITER: full steps for 25
// iterations, then 25/ITER.
float damping_at(int iter) { return std::fmax(1e-4f, std::fmin(1.0f, 25.0f / static_cast<float>(iter))); }

// A run whose flows have not let the check valves' switch come within half
// the solve limit is taken over: the switch waits for flows that only the
// switch lets settle (pumps behind check valves run backwards by the
// valves' ordinary law, and pumps near their curves' last points flip
// between a fixed head and the line beyond), and with what is left of the
// damping the reverse ramp and the closing valves would crawl past the
// limit. Taken over, the reverse law is whole at once, the damping starts
// again from full steps and the pumps follow their curves' slopes. Every
// run that switches by then keeps its path. TAKEN_OVER_AT is the iteration
// it was taken over at, 0 while none was.
int TAKEN_OVER_AT = 0;  // not reset: set at the start of every run

// The iteration a run without its switch is taken over at: half the solves
// to the first box, and never before half of the usual 500.
int takeover_iteration(int nabort) { return std::max(nabort, 500) / 2; }

void take_over_the_switch(int iter) {
  TAKEN_OVER_AT = iter;
  FLOW_TOLERANCE.ITOL_SWITCH = 1;
  FLOW_TOLERANCE.ITOL_SWITCH2 = 1;
  FLOW_TOLERANCE.REV_RATIO = 1.0f;
  PUMPS_ON_THEIR_CURVES_SLOPES(true);
}

// Pumps back on fixed heads inside their curves when a run ends, however
// it ends: only a run taken over linearises them on their slopes.
struct PumpSlopesForTheRun {
  PumpSlopesForTheRun() { PUMPS_ON_THEIR_CURVES_SLOPES(false); }
  ~PumpSlopesForTheRun() { PUMPS_ON_THEIR_CURVES_SLOPES(false); }
};

// The damping at iteration ITER, counted again from the iteration a run was
// taken over at.
float damping_of_run(int iter) { return damping_at(TAKEN_OVER_AT > 0 ? iter - TAKEN_OVER_AT : iter); }

// A mesh whose flow dies away against a check valve its reverse law shuts,
// towards the valve's leak: its full correction stays a steady share of its
// flow (a half, through a quadratic law far from the leak, less near it),
// so that each damped step takes about half the damping off its distance to
// the leak, and late in a run the damping leaves it crawling. Where no
// count could take it by the solve limit at that pace, it takes its
// corrections whole (half its distance to the leak or more, never across
// it) while it still dies away; a mesh the damping brings in time keeps the
// damped steps. DYING_SHARE is the share at the last solve,
// DYING_RUN how many solves running it has held, DYING_WHOLE 1 once the
// mesh takes its corrections whole.
// not reset: forgotten at the start of every run
double DYING_SHARE[MAX_MESHES];
// not reset: forgotten at the start of every run
int DYING_RUN[MAX_MESHES];
// not reset: forgotten at the start of every run
int DYING_WHOLE[MAX_MESHES];
// Solves running a share must hold before it counts as steady, and how near
// two shares must be.
constexpr int DYING_SOLVES = 3;
constexpr double DYING_SAME = 0.01;
// How far a share may be off by float noise: a leak is taken as no smaller
// than the one that noise would hide, so that the approach is never
// thought slower than it can be.
constexpr double SHARE_NOISE = 1e-6;

void forget_dying_meshes(int nmesh) {
  for (int m = 0; m < nmesh; ++m) {
    DYING_SHARE[m] = 0.0;
    DYING_RUN[m] = 0;
    DYING_WHOLE[m] = 0;
  }
}

// Whether a flow Q whose full correction is SHARE of it, closing by a
// quadratic law on the leak that share tells (the share is half of 1 -
// (leak/Q)^2), brings its correction to TARGET by iteration LIMIT in damped
// steps from iteration ITER on. Newton's step on that law takes the share
// (Q + leak) / 2Q of the damping off the distance to the leak.
bool damped_approach_reaches(double q, double share, double target, int iter, int limit) {
  q = std::fabs(q);
  const double leak = q * std::sqrt(std::fmax(1.0 - 2.0 * share, 2.0 * SHARE_NOISE));
  double distance = q - leak;
  auto step_share = [leak](double d) { return (d + 2.0 * leak) / (2.0 * (d + leak)); };
  for (int j = iter; j < limit; ++j) {
    distance *= 1.0 - damping_of_run(j) * step_share(distance);
    if (distance * step_share(distance) <= target) return true;
  }
  return false;
}

// Whether mesh M (1-based), at flow Q with full correction CORRECTION,
// takes it whole at iteration ITER of a run that stops at LIMIT; TARGET is
// the largest correction a count could take.
bool takes_dying_correction_whole(int m, double q, double correction, double target, int iter, int limit) {
  const double share = q != 0.0 ? correction / q : 0.0;
  const bool dying = share > 0.0 && share < 1.0;
  const bool steady = dying && std::fabs(share - DYING_SHARE[m - 1]) <= DYING_SAME * share;
  DYING_RUN[m - 1] = steady ? DYING_RUN[m - 1] + 1 : 0;
  DYING_SHARE[m - 1] = share;
  if (!dying) DYING_WHOLE[m - 1] = 0;
  if (FLOW_TOLERANCE.ITOL_SWITCH != 1 || FLOW_TOLERANCE.REV_RATIO < 1.0f) return false;
  if (DYING_WHOLE[m - 1] == 0 && DYING_RUN[m - 1] >= DYING_SOLVES &&
      !damped_approach_reaches(q, share, target, iter, limit))
    DYING_WHOLE[m - 1] = 1;
  return DYING_WHOLE[m - 1] == 1;
}

// The largest correction any count could take of a mesh: TOLE of the
// largest branch flow, or the mesh's float resolution where coarser.
double dying_target(int m, float tole, float largest_branch_flow) {
  return larger(static_cast<double>(tole) * largest_branch_flow, FLOOR[m - 1]);
}

float largest_branch_flow() {
  float q = 0.0f;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) q = larger(q, std::fabs(PFDA7.Q0(ii)));
  return q;
}

}  // namespace

void CALCFL(int& ISTAT) {
  const int nmesh = PFDAT.NMESH;
  HeldLawsDuringRun holding;
  HALT_ITERATION.IHALT = 0;
  FLOW_TOLERANCE.ITOL_SWITCH = 0;
  FLOW_TOLERANCE.ITOL_SWITCH2 = 0;
  FLOW_TOLERANCE.REV_RATIO = 1e-5f;
  ISTAT = 0;
  LAST_ITERATIONS = 0;
  CONVERGED = false;
  int solves = 0;
  TEMP_ERROR.TEMP_ERR = 1.0f;
  ERROR_LOG.FIRST_PASS = true;
  bool initial = true;
  CALC_WINDOW.iteration = 0;
  CALC_WINDOW.tolerance = 100.0f;
  CALC_WINDOW.temperature = 1.0;
  CALC_WINDOW.progress = 0.0f;
  LD = leading_dimension(nmesh);
  CORRECTION_KNOWN = false;
  // The start flows listed the meshes of this network just before.
  if (!MEMBERS_OF_START_FLOWS || !KEEPING()) build_membership();
  MEMBERS_OF_START_FLOWS = false;
  if (!KEEPING() || !plans_fit(nmesh)) {
    build_terms(nmesh);
    build_mesh_sums(nmesh);
    keep_plans_members(nmesh);
  }
  WALK_DEFERRABLE = walk_deferrable();
  WALK_PENDING = false;
  PRESSURES_PENDING = false;
  open_window();
  int nabort = abort_interval();
  for (int m = 0; m < nmesh; ++m) QM_OLD[m] = 1000.0;
  forget_dying_meshes(nmesh);
  TAKEN_OVER_AT = 0;
  PumpSlopesForTheRun pump_slopes;
  int nout_tol = 0;
  int pressures_measured_at = 0;  // the iteration whose flows the last pressure pass took
  std::array<float, THERMAL_RATIO_PASSES + 1> thermal_changes{};
  const float tole = PERMISSABLE_ERROR.TOLE;

  for (int iter = 1; iter <= MAX_ITERATIONS; ++iter) {
    yield_now_and_then(iter);
    float damping = damping_of_run(iter);
    CALC_WINDOW.iteration = iter;
    LAST_ITERATIONS = iter;

    linearise_all(initial);
    assemble(nmesh);
    int ier = 0;
    GAUSS_ELIMINATION8_LD(F, D, nmesh, LD, 1, 0.0, ier);
    if (ier != 0 && initial && start_idle_branches()) {
      linearise_all(true);
      assemble(nmesh);
      GAUSS_ELIMINATION8_LD(F, D, nmesh, LD, 1, 0.0, ier);
    }
    LEAST_SLOPES_TAKEN = ier != 0 && take_least_slopes();
    if (LEAST_SLOPES_TAKEN) {
      assemble(nmesh);
      add_least_slopes();
      GAUSS_ELIMINATION8_LD(F, D, nmesh, LD, 1, 0.0, ier);
    }
    initial = false;
    ERROR_LOG.FIRST_PASS = false;
    ++solves;
    CORRECTION_KNOWN = ier == 0;
    if (ier != 0) {
      LOG_LINE(LIST_LINE({"Check that the elements are capable of creating"}));
      LOG_LINE(LIST_LINE({"a flow or a head loss in the system"}));
      close_window();
      solution_error_box();
      ISTAT = 2;
      return;
    }

    // Convergence, judged at the flows and laws the correction was solved
    // for: every mesh's full correction within TOLE of its flow or within
    // its float resolution; the reverse ramp at 1, no pressure integrator
    // outside its band and, in a thermal run, the temperatures settled, as
    // the passes after the last update left them.
    correction_floors(nmesh);
    std::fill_n(WHOLE_FLOOR, nmesh, WholeFloor::NOT_JUDGED);
    double measure = 0.0;
    int count = meshes_within(nmesh, tole, measure);
    if (floors_through_whole_matrix(nmesh, tole)) count = meshes_within(nmesh, tole, measure);
    if (THERMAL.THERMAL_REQUIRED && TEMP_ERROR.TEMP_ERR > PERMISSABLE_ERROR.TEMP_ERR_MAX) --count;
    if (FLOW_TOLERANCE.REV_RATIO < 1.0f) --count;
    // Pressure controllers judge the flows the run would end at by what they
    // measure there: where the pass's gate has left them with pressures of
    // flows since moved on, they measure again now.
    if (count == nmesh && pressures_measured_at != iter - 1 && pressure_controllers_enabled()) {
      const std::vector<float> before = controlled_openings();
      pressure_pass(nout_tol);
      pressures_measured_at = iter - 1;
      if (controlled_openings() != before) --count;  // the flows are those of the openings before
    }
    count -= nout_tol;
    count -= PROPORTIONAL_CONTROLLERS_SETTLING();
    if (count == nmesh) count -= START_MOVES_OUTSIDE_DEAD_BANDS();
    if (count == nmesh && THERMAL.THERMAL_REQUIRED && !finish_temperatures(thermal_changes)) --count;
    CALC_WINDOW.tolerance = static_cast<float>(std::fmin(measure, 1e30)) * 100.0f;
    CALC_WINDOW.progress = static_cast<float>(std::max(count, 0)) / static_cast<float>(nmesh);
    refresh_window_now_and_then();
    if (count == nmesh && kinks_agree(nmesh)) {
      close_window();
      CONVERGED = true;
      return;
    }

    if (solves % nabort == 0 || HALT_ITERATION.IHALT == 1) {
      bool halted = HALT_ITERATION.IHALT == 1;
      walk_if_pending();
      WRITE_INLET_PRESSURE_LISTING();  // the user may look while the box waits
      refresh_window();
      bool go_on = continue_box(halted, solves);
      HALT_ITERATION.IHALT = 0;
      if (!go_on) {
        NOTE_UNCONVERGED_STOP(halted, solves, CALC_WINDOW.tolerance);
        close_window();
        ISTAT = 1;
        return;
      }
      nabort = abort_interval();
    }

    // A mesh whose damped step is too small to move its flow, while it does
    // not count, takes the correction whole: otherwise the iteration stands
    // still short of the solution.
    const int limit = (solves / nabort + 1) * nabort;
    const float flow_largest = largest_branch_flow();
    for (int m = 1; m <= nmesh; ++m) {
      const float before = PFDA7.QM(m);
      PFDA7.QM(m) = static_cast<float>(before - damping * F[m - 1]);
      if (PFDA7.QM(m) == before && correction_measure(m, tole) > tole)
        PFDA7.QM(m) = static_cast<float>(before - F[m - 1]);
      if (takes_dying_correction_whole(m, before, F[m - 1], dying_target(m, tole, flow_largest), iter, limit))
        PFDA7.QM(m) = static_cast<float>(before - F[m - 1]);
    }
    // The damped relative change of every mesh whose change is more than
    // its float resolution: it drives the check valves' reverse ramp and
    // the pressure and thermal passes.
    float flow_max = 0.0f;
    for (int m = 1; m <= nmesh; ++m) flow_max = larger(flow_max, std::fabs(PFDA7.QM(m)));
    FLOW_TOLERANCE.TOLMAX = -1e30f;
    for (int m = 1; m <= nmesh; ++m) {
      const float qm = std::fabs(PFDA7.QM(m));
      const double change = std::fabs(PFDA7.QM(m) - QM_OLD[m - 1]);
      if (qm > 1e-6f && qm > SMALL_MESH_FLOW * flow_max && change > FLOOR[m - 1]) {
        const float r = static_cast<float>(std::fabs(1.0 - QM_OLD[m - 1] / PFDA7.QM(m)));
        FLOW_TOLERANCE.TOLMAX = larger(FLOW_TOLERANCE.TOLMAX, r);
      }
      QM_OLD[m - 1] = PFDA7.QM(m);
    }
    // The walk put off is dropped where this pass walks again, else taken
    // before the branch flows move on.
    if (FLOW_TOLERANCE.TOLMAX < 100.0f * tole) {
      WALK_PENDING = false;
      PRESSURES_PENDING = false;
    } else
      walk_if_pending();
    branch_flows_from_meshes();
    // A branch whose flow kept its bits keeps its law, unless a tee at its
    // ends reads the flows of its neighbours.
    FORGET_TEE_LAWS();
    linearise_all(false);

    // Globe, angle and check valves read both; their laws held at the old
    // values go, and no other law reads them.
    const int itol_switch = FLOW_TOLERANCE.ITOL_SWITCH;
    const float rev_ratio = FLOW_TOLERANCE.REV_RATIO;
    // Within 50 tolerances flows keep their senses: check valves shut, control valves stop driving, heat follows.
    if (FLOW_TOLERANCE.TOLMAX < 50.0f * tole) {
      FLOW_TOLERANCE.ITOL_SWITCH = 1;
      FLOW_TOLERANCE.ITOL_SWITCH2 = 1;
    }
    if (FLOW_TOLERANCE.ITOL_SWITCH == 0 && iter >= takeover_iteration(nabort)) take_over_the_switch(iter);
    if (FLOW_TOLERANCE.ITOL_SWITCH == 1 && iter % 10 == 0)
      FLOW_TOLERANCE.REV_RATIO = std::fmin(1.0f, 10.0f * FLOW_TOLERANCE.REV_RATIO);
    if (FLOW_TOLERANCE.ITOL_SWITCH != itol_switch || FLOW_TOLERANCE.REV_RATIO != rev_ratio) FORGET_CHECK_VALVE_LAWS();
    // Within 100 tolerances the pressures are near enough for controllers to act on and worth a walk.
    if (FLOW_TOLERANCE.TOLMAX < 100.0f * tole) {
      pressure_pass(nout_tol);
      pressures_measured_at = iter;
    }

    thermal_pass(thermal_changes);
    CALC_WINDOW.temperature = TEMP_ERROR.TEMP_ERR;
    SET_ACCURACY(CALC_WINDOW.temperature, 3);
  }
  close_window();
}

bool FLOWS_FINITE() {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii)
    if (!std::isfinite(PFDA7.Q0(ii))) return false;
  for (int m = 1; m <= PFDAT.NMESH; ++m)
    if (!std::isfinite(PFDA7.QM(m))) return false;
  return true;
}

bool PRESSURES_FINITE() {
  const int nnode = std::min(PFDAT.NNODE, MAX_NODES);
  for (int k = 1; k <= nnode; ++k)
    if (!std::isfinite(PFDA7.PNODE(k))) return false;
  return true;
}

void FLOWS() {
  PFDAT.ICAL = 0;
  int istat = 0;
  STRTFL(istat);
  if (istat > 0) return;
  CALCFL(istat);
  if (istat == 2) return;  // the elimination failed: the flows are the start flows or worse
  if (!FLOWS_FINITE()) {
    CONVERGED = false;
    LOG_LINE(LIST_LINE({"Flows are not finite numbers"}));
    solution_error_box();
    return;
  }
  PFDAT.ICAL = 1;
}

void CALCPR(int& IEXTRA, int& ISTAT) {
  ISTAT = 0;
  IEXTRA = 0;
  const int n = PFDA4.NBRANCH_REQUIRED;
  int nsystem = 0;
  for (int ii = 1; ii <= n; ++ii) {
    float q = PFDA7.Q0(ii);
    PDIF.DP(ii) = PFDA4.RINP(1, ii) + PFDA4.RINP(2, ii) * q + PFDA4.RINP(3, ii) * std::fabs(q) * q;
    nsystem = std::max(nsystem, PFDA1.LNKSYS(ii));
  }
  const int nnode = std::min(PFDAT.NNODE, MAX_NODES);
  for (int k = 1; k <= nnode; ++k) {
    PFDA7.PNODE(k) = 0.0f;
    PDIF.ISA10(k) = 0;
  }
  int known = 0;
  auto fix = [&known](int k, float p) {
    PFDA7.PNODE(k) = p;
    if (PDIF.ISA10(k) == 0) ++known;
    PDIF.ISA10(k) = 1;
  };

  // 1. One reference per system: the first reference junction met there.
  for (int s = 1; s <= nsystem; ++s) {
    const SystemReference r = system_reference(s);
    if (r.node == 0) continue;
    if (!r.given) IEXTRA = 1;
    fix(r.node, r.bar);
  }

  // 2. Sweep out from the known nodes along the branches whose drop the
  // flows resolve; only where none reaches further, across the one of least
  // unresolved drop that reaches an unknown node (a shut one only where no
  // other does), then on along resolved ones again. A branch shut by its
  // check valve, or so steep that a float step of its mesh flows moves its
  // drop by more than the tolerance of the largest drop, holds whatever
  // difference the rest of the network gives it. A sweep that fixes nothing
  // new ends it, leaving unreachable nodes at 0.0.
  if (!ITERATING) build_membership();
  float drop_max = 0.0f;
  for (int ii = 1; ii <= n; ++ii) drop_max = larger(drop_max, std::fabs(PDIF.DP(ii)));
  const float allowed =
      std::fmax(PERMISSABLE_ERROR.TOLE, RESOLVED_DROP_STEPS * std::numeric_limits<float>::epsilon()) * drop_max;
  const float* qm = PFDA7.QM.data();
  for (int ii = 1; ii <= n; ++ii) {
    const float q = PFDA7.Q0(ii);
    const float largest = largest_flow_of(ii, q, qm);
    const float slope = std::fabs(PFDA4.RINP(2, ii) + 2.0f * PFDA4.RINP(3, ii) * std::fabs(q));
    // The flow is known no finer than the correction its meshes still lack.
    float lacking = 0.0f;
    if (CORRECTION_KNOWN)
      for (int a = MEMBER_START[ii - 1]; a < MEMBER_START[ii]; ++a)
        lacking += static_cast<float>(std::fabs(F[MEMBER_MESH[a] - 1]));
    const bool shut = BRANCH_SHUT_BY_CHECK_VALVE(PFDA4.IREQUIRED_BRANCH(ii), q);
    const float unresolved = slope * (float_step(largest) + lacking);
    RESOLVED[ii - 1] = !(unresolved > allowed) && !shut;
    UNRESOLVED_DROP[ii - 1] = unresolved;
    SHUT_BRANCH[ii - 1] = shut;
  }
  auto cross = [&fix](int ii, bool ks, bool ke) {
    const int start = PFDA4.LICON(ii, 1), end = PFDA4.LICON(ii, 2);
    if (ks && !ke)
      fix(end, PFDA7.PNODE(start) - PDIF.DP(ii));
    else if (ke && !ks)
      fix(start, PFDA7.PNODE(end) + PDIF.DP(ii));
  };
  while (known < nnode) {
    int before = known;
    for (int ii = 1; ii <= n; ++ii) {
      if (!RESOLVED[ii - 1]) continue;
      cross(ii, PDIF.ISA10(PFDA4.LICON(ii, 1)) == 1, PDIF.ISA10(PFDA4.LICON(ii, 2)) == 1);
    }
    if (known > before) continue;
    // Across the best resolved of the branches that reach an unknown node,
    // so that a node between a steep branch and a jump takes the steep
    // branch's drop, not the jump's; and a node that only shut branches
    // reach, the drop of the leak its flows resolve best.
    int best = 0;
    for (int ii = 1; ii <= n; ++ii) {
      const bool ks = PDIF.ISA10(PFDA4.LICON(ii, 1)) == 1, ke = PDIF.ISA10(PFDA4.LICON(ii, 2)) == 1;
      if (ks == ke) continue;
      const bool better =
          best == 0 || SHUT_BRANCH[ii - 1] < SHUT_BRANCH[best - 1] ||
          (SHUT_BRANCH[ii - 1] == SHUT_BRANCH[best - 1] && UNRESOLVED_DROP[ii - 1] < UNRESOLVED_DROP[best - 1]);
      if (better) best = ii;
    }
    if (best == 0) break;
    cross(best, PDIF.ISA10(PFDA4.LICON(best, 1)) == 1, PDIF.ISA10(PFDA4.LICON(best, 2)) == 1);
  }
}
