// What the solver folder offers the rest of the program.
#pragma once

#include <vector>

#include "platform/arrays.h"
#include "platform/text.h"
#include "model/model.h"
#include "model/tables.h"
#include "solver/solver_tables.h"

// ---------------------------------------------------------------------------
// Interpolation, regression and row sorts (single precision, 1-based tables
// passed as pointers to their first entry).

// Four-point Lagrange interpolation in the table X(1..N), Y(1..N), X ascending.
// YOUT is left as it was when XREQ lies outside X(1)..X(N).
void INTERP(const float* X, const float* Y, int N, float XREQ, float& YOUT);
// As INTERP with a status (0 done, 1 outside); fewer than 4 points give Y(1).
void INTRP1(const float* X, const float* Y, int N, float XREQ, float& YOUT, int& IERR);
// First of the (up to) four points to interpolate from; IERR = 1 outside.
void GETUSE(const float* X, int N, float XREQ, int& ISTART, int& IERR);
// Lagrange polynomial through the N points X(1..N), Y(1..N), at XREQ.
void LAGINT(const float* X, const float* Y, float XREQ, float& YOUT, int N);
// P = product over j = 1..N, j not I, of (XP - X(j)).
void LAGRNL(const float* X, float XP, int I, int N, float& P);
// Least-squares polynomial of degree METHOD (1..3) through NPNT points of
// X(10), Y(10); B(1..METHOD+1) in ascending powers.
void REGR(const float* X, const float* Y, int NPNT, int METHOD, float* B);

// Junction result copies for sorted listings: column 1 integer, 2 and 3 real.
struct SORTNG_BLOCK {
  Array<int, 1000> ID{"ID"};
  Array<float, 1000> VAL1{"VAL1"};
  Array<float, 1000> VAL2{"VAL2"};
};
extern SORTNG_BLOCK SORTNG;

// Rows 1..L of SORTNG ascending on ID, by the exchange sort SORTI2.
void ORDER(int L);
// The same through the general row sort SORTI.
void ORDER2(int L);
// Exchange sort of IX(1..L) ascending, V1 and V2 moved along.
void SORTI2(int* IX, float* V1, float* V2, int L);
// Row exchange sort of an N x M table stored by columns: column j is read from
// IX when ITYS(j) = 0, from RX otherwise (both tables N x M). ISORT is the key
// column; ITY 1 / -1 ascending / descending, 2 / -2 by magnitude; ISTAT sums
// 1 (M < 1), 2 (ISORT < 1), 4 (M < ISORT), 8 (ITY repaired), 16 (L cut to N).
void SORTI(int* IX, float* RX, const int* ITYS, int N, int M, int& L, int ISORT, int& ITY, int& ISTAT);

// ---------------------------------------------------------------------------
// Gauss elimination with complete pivoting. A (M x M, by columns) is destroyed,
// R (M x N right-hand sides, by columns) receives the solutions. IER: 0 solved,
// -1 no solution, K-1 solved with a pivot at step K at most EPS x max|A|.
void GAUSS_ELIMINATION8(double* R, double* A, int M, int N, double EPS, int& IER);
// The same with A's columns LDA apart (LDA at least M): a matrix on whole
// cache lines (LDA a multiple of 8, A on 64 bytes) is worked on in place.
void GAUSS_ELIMINATION8_LD(double* R, double* A, int M, long LDA, int N, double EPS, int& IER);
void GAUSS_ELIMINATION(float* R, float* A, int M, int N, float EPS, int& IER);

// ---------------------------------------------------------------------------
// Fluid property library: list entry 1 is "Fixed", entry k + 1 library fluid k.
struct FLUIDS_C_BLOCK {
  Array<Text<24>, 101> FLUID_TYPES{"FLUID_TYPES"};
  FLUIDS_C_BLOCK();
};
extern FLUIDS_C_BLOCK FLUIDS_C;

// Coefficient i multiplies T^(i-1), T in deg C. Constant data, never written.
struct FLUIDS_N_BLOCK {
  int NFLUID = 0;
  Array2<float, 8, 100> COEFF_DENS{"COEFF_DENS"};  // kg/m3
  Array2<float, 8, 100> COEFF_VISC{"COEFF_VISC"};  // ln(dynamic viscosity in micro-Pa s)
  Array2<float, 8, 100> COEFF_CP{"COEFF_CP"};      // kJ/(kg K)
  Array3<float, 8, 2, 100> COEFF_VAP{"COEFF_VAP"};  // set 1 ln(bar abs), set 2 bar abs
  Array2<float, 3, 100> TRANGE{"TRANGE"};          // lowest, split, highest deg C
  FLUIDS_N_BLOCK();
};
extern FLUIDS_N_BLOCK FLUIDS_N;

// The unit that carries the constant fluid data; does nothing.
void FLUIDS();
// Properties of library fluid ID_IN at TIN deg C (clamped to its range):
// density kg/m3, dynamic viscosity micro-Pa s, kinematic viscosity cSt,
// specific heat kJ/(kg K), vapour pressure bar abs. Nothing is written when
// ID_IN is not a library fluid, so "Fixed" keeps the typed values.
void PROPERTY(int ID_IN, float TIN, float& DENSITY, float& VISC_DYN, float& VISC_KINE, float& CP, float& VAP);
// COEFF(1) + sum over i = 1..N of COEFF(i+1) X^i, constant term first.
float EVAL_POLY(const float* COEFF, int N, float X);
double EVAL_POLY8(const double* COEFF, int N, double X);

// ---------------------------------------------------------------------------
// Branch selection: repairs in the model (property defaults, a branch from a
// junction to itself), removals (shut valves, de-activated branches, knockout
// links, free ends) with their log lines; fills NBRANCH_REQUIRED,
// IREQUIRED_BRANCH, IBR_CONN and the end neighbours of the analysed branches.
void BUILD_REQUIRED_BRANCH_LIST();
// 1 when branch IBRANCH holds a shut element that nothing may open.
int ISHUT_VALVE(int IBRANCH);
// IPOS := the first link with LINK_REF = IREF (0 = none), ITYPE := its type
// (unchanged when none).
void FIND_LINK_POS(int IREF, int& IPOS, int& ITYPE);

// ---------------------------------------------------------------------------
// Topology of the analysed list: systems, compact nodes, tree and meshes.
// IERROR = 1 when fewer than two branches are analysed; marks the chords
// (NUM_BRANCH(ii) = -ii) and sets ICAL = 0 when there is a mesh.
void MESH_DEFINE_BRANCH(int& IERROR);
// LICON, NODMAP, NNODE, LNKSYS, NMESH, MESH, ICON; clears RINP; fits the pump
// head coefficients. IERROR = the number of topology errors (0 = ready).
void SETUP_EQUATIONS(int& IERROR);
// System labels of the list positions (IERR = 1 when they differ from LNKSYS).
void LNKCHK(Array<int, MAX_REQUIRED>& LNKC, int& ISYLNK, int& IERR);
// The same over every branch by branch number, hidden ones included.
void LNKCHK_FULL(Array<int, MAX_BRANCHES>& LNKC, int& ISYLNK, int& IERR);
// The connected system of junction NODE (sign ignored) from the labels
// SYSTEM_LINKS.LNKC, rebuilt first when IBUILD_LIST = 1 (then NSYSTEM := the
// number of systems); IBUILD_LIST is always left 0; ISYSTEM = 0 when no
// branch touches the junction.
void FIND_SYSTEM_NUMBER(int NODE, int& ISYSTEM, int& IBUILD_LIST, int& NSYSTEM);

// ---------------------------------------------------------------------------
// Element inlet pressures ELEM_P1 of the analysed, visible branches from the
// junction pressures (results must count as valid), also written to
// "startp.lis" in the current folder.
void START_PRESSURE();
// The same in two steps, for the flow iteration: the walk, whose listing is
// held back, and the writing of a listing still held (none: no effect).
void INLET_PRESSURES();
void WRITE_INLET_PRESSURE_LISTING();

// ---------------------------------------------------------------------------
// Controllers and linked valves in the solution.
// Steps every enabled controller on the valves of the analysed branches that
// name its junction: INITIAL brings each opening inside its output range;
// otherwise IMODE 1 steps the temperature and 2 the pressure controllers.
// Linked partners follow in every case (UPDATE_LINK_SINGLE). NOUT_TOL :=
// pressure integrators outside their band. Refreshes the monitor rows.
void UPDATE_LINK_ALL(bool INITIAL, int IMODE, int& NOUT_TOL);
// The other element of the link at slot JPOS (JMATCH = 0 when none), its
// branch, position and connected system.
void FIND_MATCHING_LINK(int JPOS, int& JMATCH, int& IBRANCH, int& IELEM, int& ISYSTM);

// ---------------------------------------------------------------------------
// Thermal calculation (deg C, kW, kg/s, kJ/(kg K)).
struct OK_TEMPS_BLOCK {
  int NOK = 0;  // junctions fixed by a reference exchanger
};
extern OK_TEMPS_BLOCK OK_TEMPS;

// Decides THERMAL_REQUIRED and refreshes the branch properties of library
// fluids; IERROR := systems with a duty but no reference temperature (each
// logged).
void FIND_ACTIVE_HEX(int& IERROR);
// Start temperatures of the junctions and the junctions fixed by reference
// exchangers (only when THERMAL_REQUIRED).
void SET_START_TEMPERATURES();
// One thermal pass of the flow iteration; TEMP_ERR := the largest change of a
// node temperature (deg C).
void THERMAL_CALC(float& TEMP_ERR);
// The steps of the pass, in their order.
void CALCULATE_FITTING_DT();
void UPDATE_ELEMENT_PROPERTIES();
void UPDATE_THERMAL_DUTIES();
void CALCHEAT();
void TEMPERATURE_ERROR(float& TEMP_ERR);
void COPY_TEMPERATURES();
// Slot (1..NJUNCTION) of the first junction with id ID, 0 when none.
int IFIND_JUNCTION_STORAGE(int ID);
// N := analysed branches that start or end at junction ID.
void COUNT_NODE_USE(int ID, int& N);
// IN_OUT := 1 when the flow of list position ID_BRANCH enters junction
// ID_NODE, -1 when it leaves, 0 for no flow or no contact.
void BRANCH_INTO_NODE(int ID_NODE, int ID_BRANCH, int& IN_OUT);
// The first analysed branch from list position IBR_START on that touches
// junction ID: list position, branch number and the slot of its element there.
void FIND_BRANCH_ATTACHED(int ID, int IBR_START, int& IFOUND, int& IFOUND2, int& JEND_POS);
// Temperature of branch IBRANCH's start junction, and that plus the changes
// across its elements 1..IELEM; both within -273.14..2000.
void GET_HEX_TEMPERATURES(int IBRANCH, int IELEM, float& TEMP_IN, float& TEMP_OUT);
// List position of branch I, 0 when it is not analysed.
int LOOKUP_BRANCH(int I);

// ---- Loss library: friction factor and pipes (solver/friction.cpp) ----
// Flow coefficients in metres: head loss h = F x Q x |Q|, Q in m3/s; SI inputs.

// Fanning friction factor F at Reynolds number RE in a pipe of diameter D (m)
// with absolute roughness K (m); ACCY is the turbulent iteration's accuracy.
void MOODY(float RE, float D, float K, float ACCY, float& F);
// Straight pipe of length RL: FPIP the flow coefficient, FKON = 2 FPIP, REXP = 1.
void PIPE_FRICT(float RL, float D, float Q, float E, float VIS, float& FPIP, float& FKON, float& REXP);

// ---- Loss library: bends (solver/bends.cpp) ----
// K of a 90-degree bend by radius ratio RDIN and relative roughness EDIN.
void BENLOS(float RDIN, float EDIN, float& BLOSS);
// A bend of ANGL degrees; IBEND_TYPE 0 adds the friction of its centre line.
// REXP is left as it was.
void BEND_FRICT(float D, float Q, float E, float VIS, float RDIN, float ANGL, float& FBEN, float& FKON, float& REXP,
                int IBEND_TYPE);
// A pipe of length RL with N90 90-degree and N45 45-degree bends of ratio RDIN.
void PIPE_FRICT_BEND(float RL, float D, float Q, float E, float VIS, float RDIN, int N90, int N45, float& FPIP,
                     float& FKON, float& REXP, int IBEND_TYPE);

// ---- Loss library: valves and filter (solver/valves.cpp) ----
// An opening below this shuts a valve: its law takes the closed factor, the
// selection leaves its branch out and the drawing shows it red.
constexpr float CLOSED_OPENING = 1.0e-6f;
// AKFACTOR = EL_DATA(6) (negative: an equivalent length in diameters), STATE
// the opening 0..1 (the filter: its dirt state), D the pipe diameter m, QFLOW
// m3/s, FLOW_DIR +1 or -1 by the element's reverse flag, RE the pipe's
// Reynolds number, IENCODED the option word.
float BALL_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE,
                 int IENCODED);
float GATE_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE,
                 int IENCODED);
float BUTTER_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, float RE,
                   int IENCODED);
float GLOBE_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float FLOW_DIR, float ROUGHNESS,
                  float VISCOSITY, float RE, int IENCODED);
float ANGLE_FRICT(float AKFACTOR, float STATE, float D, float QFLOW, float FLOW_DIR, float ROUGHNESS,
                  float VISCOSITY, float RE, int IENCODED);
float CHECK_FRICT(float AKFACTOR, float D, float QFLOW, float FLOW_DIR, float ROUGHNESS, float VISCOSITY, float RE,
                  int IENCODED);
float FILTER_FRICT(float AKFACTOR, float STATE, float DIAM, float QFLOW, float ROUGHNESS, float VISCOSITY,
                   int IENCODED);
// FACTOR (>= 1): the multiplier of a valve's K at Reynolds number RE.
void VALVE_LAMINAR_FLOW(float AKTUR, float RE, float& FACTOR);

// ---- Loss library: fittings (solver/fittings.cpp) ----
// Reducer or enlargement of included angle THETA degrees (180 = abrupt) from
// diameter DIN to DOUT (m), in the flow direction.
float ENLARG_FRICT(float THETA, float DIN, float DOUT);
// Flow (kg/s, positive into the junction: JBRANCH < 0 when the branch starts
// there), fluid, velocity (m/s, signed as the flow) and diameter (m) of
// branch |JBRANCH| at element IELEM (negative codes: its first element).
// A branch outside the analysis gives flow 1e-20 and density 0.
void GET_ELEMENT_DETAILS(int JBRANCH, int IELEM, float& MASSFLOW, float& DENSITY, float& VISCOSITY, float& VELOCITY,
                         float& DIAMETER);
// Tee of type 1..6 on a leg of diameter DIA with velocity VSMALL, the largest
// leg's velocity VTOTAL.
void TEE_LOSS(int ITEE_TYPE, float DIA, float VTOTAL, float VSMALL, float& FRICT_FACTOR);
// Orifice of bore D0IN between pipes D1 and D2 (m).
void ORIFICE_FRICT(float D0IN, float D1, float D2, float Q, float VIS, float& FORI, float& FKON, float& REXP);
// Nozzle, heat exchangers and the general element: factor P = EL_DATA(6).
float ANOZZLE_FRICT(float P, float D, float QFLOW, float ROUGHNESS, float VISCOSITY, int IENCODED);
// Reservoir with exit factor P, head change DH and liquid depth DEPTH (m), for
// flow from start to end (1) or reverse flow (2): STATIC the static head m,
// IDUMMY_REQ 1 when the flow would leave through a connection above the
// surface or the depth is negative.
float RESERVE_FRICT1(float P, float D, float DH, float DEPTH, int IENCODED, float& STATIC, int& IDUMMY_REQ,
                     int IENT_LOSS);
float RESERVE_FRICT2(float P, float D, float DH, float DEPTH, int IENCODED, float& STATIC, int& IDUMMY_REQ,
                     int IENT_LOSS);

// ---- Pump curve model (solver/pump_curves.cpp) ----
// Prepared lists of pump p: (k,1,p) flow m3/h ascending, (k,2,p) the value.
struct PUMP_DATACALC4_BLOCK {
  Array<int, 50> NVAL_HEAD{"NVAL_HEAD"};
  Array3<float, 10, 2, 50> FLOWHEAD_CALC4{"FLOWHEAD_CALC4"};    // head m
  Array<int, 50> NVAL_NPSH{"NVAL_NPSH"};
  Array3<float, 10, 2, 50> FLOWHEAD_CALC4NP{"FLOWHEAD_CALC4NP"};  // NPSH required m
  Array<int, 50> NVAL_POWR{"NVAL_POWR"};
  Array3<float, 10, 2, 50> FLOWPOWR_CALC4{"FLOWPOWR_CALC4"};    // power kW
  Array<int, 50> NVAL_EFFY{"NVAL_EFFY"};
  Array3<float, 10, 2, 50> FLOWEFFY_CALC4{"FLOWEFFY_CALC4"};    // efficiency %
};
extern PUMP_DATACALC4_BLOCK PUMP_DATACALC4;

// Rebuilds the four lists of every pump from the pump library.
void PREPARE_CENTRIFUGAL_PUMPS();
// Head m, NPSH required m, power kW, efficiency % and NPSH with its margin of
// pump IPUMP at DUTY_FLOW_IN m3/h (design speed); all 0 for a pump number
// outside the library.
void GET_CENTRIFUGAL_PUMP_OP(int IPUMP, float DUTY_FLOW_IN, float& DUTY_HEAD_OUT, float& DUTY_NPSH_OUT,
                             float& DUTY_POWER_OUT, float& DUTY_EFFY_OUT, float& DUTY_NPSH_MARGIN);
// Diagnostic dump of the raw and prepared head lists on unit 2.
void PRINT_CENTRIFUGAL_PUMPS();

// ---- Element loss dispatcher and branch law (solver/element_loss.cpp) ----
// The kinds that hold a working head: their laws adapt it at every
// evaluation and keep it in SPARE_DATA(1), so that working a law out again
// changes what the next one reads.
constexpr bool HOLDS_WORKING_HEAD(int KIND) { return KIND == KIND_PD_PUMP || KIND == KIND_CONTROL_VALVE; }
// The law of item IELEM of branch IBRANCH (1..NELEM an element; -1 / -2 the
// start / end fitting, -3 / -4 the start / end tee, -5 none) at branch mass
// flow MASSFLOW kg/s: head change m = QUAD_INDIVIDUAL[0] + [1] M + [2] M|M|
// + STATIC_HEAD; FACTOR bar per metre of the item's fluid. ISTAT 1 when a
// fitting or tee code does not apply here; a tee whose loss is not this
// branch's comes back as IELEM = -5. INITIAL restarts the adapted heads.
// Writes the working heads SPARE_DATA(1), the pump COEFF and a control
// valve's EL_DATA(1) = 0.
void ELEMENT_LOSS(int IBRANCH, int& IELEM, float* QUAD_INDIVIDUAL, float* DERIV_INDIVIDUAL, float MASSFLOW,
                  float& STATIC_HEAD, bool INITIAL, float& FACTOR, int& ISTAT, int& ITEE_TYPE);
// The branch law in bar, dp = QUAD[0] + QUAD[1] M + QUAD[2] M|M|, at mass flow
// QFLOW kg/s: start tee, start fitting, elements, end fitting, end tee.
// True when the law is held for the next call (or the branch is empty).
bool BUILD_BRANCH_LOSSES(int IBRANCH, float* QUAD, float* DERIV, float QFLOW, bool INITIAL, int& ISTAT);
// Readies the friction of the analysed branches' pipes and bends at the flows
// Q0 before they are all linearised (BUILD_BRANCH_LOSSES); a matter of speed
// only, the branch laws are the same without it. ONLY: just these list
// positions.
void PREPARE_BRANCH_LOSSES(const std::vector<int>* ONLY = nullptr);
// The laws of all analysed branches at the flows Q0 into RINP, as the flow
// iteration linearises: PREPARE_BRANCH_LOSSES, then BUILD_BRANCH_LOSSES of
// each branch, with what the first worked out for a pipe or bend used again
// by the second. Called again with nothing changed, it works out only the
// laws it could not hold.
void LINEARISE_BRANCH_LAWS(bool INITIAL);
// For a caller that linearises as the flow iteration does: branch laws held
// from one linearisation to the next (on) or not (off, the default), and the
// laws that read other branches' flows forgotten after the flows change.
void HOLD_BRANCH_LAWS(bool on);
void FORGET_TEE_LAWS();

// ---- Input checks (solver/input_checks.cpp) ----
// Inputs of the analysed branches, their pump curves, the links, controllers
// and reference pressures that are not finite numbers: one log line each,
// naming the branch, element or junction. Returns how many; FIRST gets the
// first line.
// The same refuses a negative length, bend count, bend angle or radius
// ratio and a loss beyond the reals; a valve opening or filter state outside
// 0 to 1 gets a warning line in the log (its law clamps it), no refusal;
// the openings that controllers set are left to WARN_SET_OPENINGS.
int CHECK_ANALYSIS_INPUTS(std::string& FIRST);
// The same warning for each valve opening that a controller (its own, or
// its partner's through a valve link) set outside 0 to 1, once the
// iteration has set them.
void WARN_SET_OPENINGS();

// ---- Flow iteration and junction pressures (solver/iteration.cpp) ----
struct HALT_ITERATION_BLOCK {
  int IHALT = 0;  // 1 after Halt was pressed
};
struct TEMP_ERROR_BLOCK {
  float TEMP_ERR = 0.0f;  // largest junction temperature change of the last thermal pass, deg C
};
extern HALT_ITERATION_BLOCK HALT_ITERATION;
extern TEMP_ERROR_BLOCK TEMP_ERROR;

// Start flows and the iteration; ICAL = 1 when the iteration ran to finite
// flows (converged or accepted), 0 after a failed elimination.
void FLOWS();
// Every branch and mesh flow, every junction pressure a finite number.
bool FLOWS_FINITE();
bool PRESSURES_FINITE();
// Diameters and start flows; ISTAT = 1 when a branch lacked a diameter.
void STRTFL(int& ISTAT);
// The damped Newton iteration on the mesh flows in the calculation window;
// ISTAT = 1 when the run was stopped (Accept, Abort), 2 when the elimination
// failed.
void CALCFL(int& ISTAT);
// The Halt button: IHALT = 1; returns 2.
int HALT();
// Iterations of the last run of CALCFL (for the benchmark's report).
int LAST_FLOW_ITERATIONS();
// Whether the last run of CALCFL met its tolerance (false when it was stopped).
bool LAST_FLOW_CONVERGED();
// The "Error in flow solution" box.
void FLOW_SOLUTION_ERROR();
// Junction pressures PNODE from the branch laws at the flows Q0 and one
// reference per system; IEXTRA = 1 when a system had none (its first node at
// 0 bar). ISTAT = 0.
void CALCPR(int& IEXTRA, int& ISTAT);

// ---- Analysis driver (solver/analysis.cpp) ----
// Calculate: one whole analysis; returns 2.
int ICALCULATE();
// One tick of the interactive timer: every PERIOD_INTERACTIVE-th calls ICALCULATE.
void CALC_INTERACTIVE();
// Each branch's fluid into its elements; an empty branch gets a zero-length pipe.
void COPY_PROPERTIES();

// ---- Column result listing (solver/column_listing.cpp) ----
// The last results as the network's "PRN" and "CSV" listings.
void PRINT_DATA();
// Empty on purpose: a routine of the library that does nothing, kept so that
// callers of the name link.
void A();

// ---------------------------------------------------------------------------
// What the solver asks of the program above, its only calls upward: the
// branch dialog the iteration opens on a branch it cannot analyse
// (BRANCH_DATA1), the batch runner (BATCH_PROCESS) and the result exchange
// file of the analysis (PRINT_ALL_BRANCHES). Hooks, set by the program at
// start-up and by the test support (see REGISTER_HOOKS); each forwarder stops
// the program, naming its hook, while the hook is unset.
struct SOLVER_HOOKS_BLOCK {
  void (*BRANCH_DATA1)(char CH, float RX, float RY, int IFLAG) = nullptr;
  void (*BATCH_PROCESS)(int ICHAN, Text<256>& BATCH_FILE, int& IREAD) = nullptr;
  void (*PRINT_ALL_BRANCHES)() = nullptr;
};
extern SOLVER_HOOKS_BLOCK SOLVER_HOOKS;
// Opens the modal "Branch details" dialog for branch ID_CURRENT when CH is
// blank and IFLAG is not 0 (never for a hidden branch).
void BRANCH_DATA1(char CH, float RX, float RY, int IFLAG);
// Runs the commands of BATCH_FILE on unit ICHAN; IREAD = 1 when its READ
// command named the next file to run (then in BATCH_FILE).
void BATCH_PROCESS(int ICHAN, Text<256>& BATCH_FILE, int& IREAD);
// In interactive mode writes the result exchange file named after the
// network; otherwise does nothing.
void PRINT_ALL_BRANCHES();
