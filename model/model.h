// What the network model offers the rest of the program.
#pragma once

#include "model/analysis_settings.h"
#include "model/edit_buffer.h"
#include "model/element_kinds.h"
#include "model/helpers.h"
#include "model/stored_results.h"
#include "model/switches.h"
#include "model/tables.h"

// ---- Empty network ----
// Resets the document and the editor's switches to a new, empty network; returns 1.
int NEW_SYSTEM1();

// ---- Change counter and lookups ----
// Counts one unsaved change.
void CHANGED();
void NO_CHANGES();
bool WAS_CHANGED();
// IPOS := the first junction slot with id ID, 0 if none.
void LOCATE_JUNC_POS(int ID, int& IPOS);
// The same for abs(IJUNC), so a hidden branch's negative start is found.
void FIND_JUNCTION_POS(int IJUNC, int& IPOS);
// Junction ids. The counter JUNC_REF is first raised past every id in use
// and to at least 1 (true when a junction held an id the counter had
// reached), so an id handed out is one no junction has; ids stay positive,
// as a negative branch end marks a hidden branch.
bool RAISE_JUNCTION_COUNTER();
// True when N more ids can be handed out below the integer limit.
bool JUNCTION_IDS_LEFT(int N);
// The next id, the counter moved on; 0 when none is left.
int NEW_JUNCTION_ID();
// Gives the branch's unplaced end junctions and joints, and every other
// unplaced junction, their 3-D positions from the plan.
void CONVERT_TO_ISO(int IBR);
// The branch owning element slot JPOS and the slot's position in it; both 0
// beyond the last branch.
void FIND_BRANCH_POSITION(int JPOS, int& IBRANCH, int& IELEM);
// Branches with an end at junction id ID_SEARCH, hidden ones included; a
// branch with both ends there counts once.
int IUSAGE_COUNT_ID(int ID_SEARCH);
// 1 for kinds 5..9, 2 for the check valve, 3 for the control valve, else 0.
int IVALVE_TEST(int I);
// The other element slot carrying the link number of slot JPOS, the first in
// the list; 0 when JPOS carries none or no other slot has it.
int LINK_PARTNER_SLOT(int JPOS);
// Isolating valve JPOS passes its opening to its valve-linked partner (1 -
// opening when the link inverts); counts a change. Nothing without a partner
// or a link record.
void UPDATE_LINK_SINGLE(int JPOS);
// Plan positions of the branch's start and end junctions; an end without a
// junction leaves its outputs unchanged.
void FIND_BRANCH_COORDS(int IBR, float& XA, float& YA, float& XB, float& YB);
// Neighbours at both ends: the diameter of the last one found (-1 = none) and
// how many, and the first two in IBR_LIST_START / IBR_LIST_END.
void CHECK_FOR_DIA_CHANGE(int IBRANCH, float& DIAM_AT_START, int& ICOUNT_START, float& DIAM_AT_END,
                          int& ICOUNT_END);
// While held (a drawing of every branch, which changes no branch or
// junction), FIND_BRANCH_COORDS and the above answer from an index of the
// junctions and branch ends made when the hold began.
void HOLD_BRANCH_ENDS(bool on);
// Its two steps, for a caller that finds the neighbours its own way: the
// outputs before any neighbour, then end ROW (1 start, 2 end) of IBRANCH
// meeting a branch of diameter DIA, signed as it meets (-i starts there).
void CLEAR_DIA_CHANGE(int IBRANCH, float& DIAM_AT_START, int& ICOUNT_START, float& DIAM_AT_END, int& ICOUNT_END);
void MEET_AT_END(int IBRANCH, int ROW, float DIA, int SIGNED_BRANCH, float& DIAM, int& COUNT);
// A branch without elements or with one pipe shorter than 1e-6 m.
bool IS_NULL_BRANCH(int IBRANCH);

// ---- Element list upkeep ----
// Slot of element IELEM of branch IBRANCH (no range check).
int IGET_JPOS(int IBRANCH, int IELEM);
// The last element slot in use.
int LAST_ELEMENT_SLOT();
// Rebuilds IELEM_POS(1..NBRANCH+1); counts a change.
void UPDATE_IELEM_POS();
// Element record FROM copied over slot TO. WHAT: 0 the record as the list
// operations move it, 1 also SPARE_DATA, 2 also the analysis's properties.
void COPY_ELEMENT_RECORD(int FROM, int TO, int WHAT);
// The element records of slots I and J change places; their 3-D joints and
// inlet pressures stay with the slots.
void SWAP_ELEMENT_RECORDS(int I, int J);
// Opens a slot for a new element at position IJOINT of IBRANCH; counts a
// change. Returns false, with a warning and nothing changed, when the element
// list is full; the caller must then not fill the slot.
bool INSERT_ELEMENT_GAP(int IBRANCH, int IJOINT);
// That element becomes a default, open pipe.
void SET_DEFAULT_ELEMENT(int IBRANCH, int IJOINT);
// Removes the branch's element records from the list (its NELEM is kept for
// the caller, who removes the branch).
void DELETE_ELEMENTS_IN_BRANCH(int IWHICH);
// Moves (ICOPY = 0) or copies (1) one element; IOVER = 1 overwrites the
// target element, which must exist, else the move does nothing.
void MOVE_ELEMENT(int IBR_FROM, int IEL_FROM, int IBR_TO, int IEL_TO, int IOVER, int ICOPY);
// Splits the branch at joint IJOINT with junction NEW_NODE; the new branch
// IBRANCH+1 takes elements IJOINT.. . Returns false, with a warning and
// nothing changed, when the branch table is full.
bool NUDGE_IN_BRANCH(int IBRANCH, int IJOINT, int NEW_NODE);
// Completes (evenly, when any is unset) and normalises the joint fractions.
void CHECK_PROPORTION(int ID);
// Marks the joint fractions unset; counts a change.
void CLEAR_PROPORTIONS(int ID);
void SET_UPDATE_MODE(int IMODE);
// Plan position of a joint; IWHICH := 0 for a zero-length branch.
void GET_NODECOORDINATES(int& IWHICH, int NJOINT, float& XNODE, float& YNODE);

// ---- Element option word ----
// Valve option word IEL_DATA(1): eleven 0/1 flags, flag k worth 2^k.
void DECODE_VALVE(int IENCODED, int& IBUILT, int& IKV, int& IKQ, int& IGUIDE, int& IPLUG, int& ITILT,
                  int& IDUAL, int& ISWING, int& IFLOW_CONTROL, int& ICHECK, int& IHEX_TYPE);
void ENCODE_VALVE(int& IENCODED, int IBUILT, int IKV, int IKQ, int IGUIDE, int IPLUG, int ITILT, int IDUAL,
                  int ISWING, int IFLOW_CONTROL, int ICHECK, int IHEX_TYPE);
// ICHECK = bit 9 of the word (check function of a globe or angle valve).
void CHECK_VALVE(int IENCODED, int& ICHECK);

// ---- Warnings ----
// A capacity refusal: "Attempt to exceed maximum" / "number of " WHAT.
void CAPACITY_WARNING(const char* WHAT);
// The refusal of a new junction when no junction id is left.
void JUNCTION_IDS_WARNING();
// The editor's refusal: a modal "Warning" with two centred lines and "&Ok".
void EDIT_WARNING(std::string_view LINE1, std::string_view LINE2);
// Batch files that READ one another stop after this many runs, with a
// "Batch file" message naming the last one run.
constexpr int MAX_CHAINED_BATCH_FILES = 1000;
void BATCH_CHAIN_STOPPED(std::string_view LAST);

// ---- What the model asks of the program above ----
// Hooks, the model's only calls upward: DRAW, CLEAR_MODES and IWHICH_PROP.
// Set by the program at start-up and by the test support (see
// REGISTER_HOOKS); each routine below is a forwarder to its hook (the real
// routine names its folder, as DRAW_EDITOR) and stops the program, naming
// the hook, while the hook is unset.
struct MODEL_HOOKS_BLOCK {
  int (*DRAW)() = nullptr;
  void (*CLEAR_MODES)() = nullptr;
  int (*IWHICH_PROP)() = nullptr;
};
extern MODEL_HOOKS_BLOCK MODEL_HOOKS;
// Redraws the current graphics window in the view of IDRAW_MODE; returns 1.
int DRAW();
// Leaves every edit mode.
void CLEAR_MODES();
// The element dialog's palette: the kind chosen there and its input panel; returns 1.
int IWHICH_PROP();

#include "model/line_parser.h"
#include "model/record_buffer.h"
#include "model/settings.h"
#include "model/network_file.h"
