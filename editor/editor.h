// What the editor folder offers the rest of the program.
#pragma once

#include <string>

#include "dialogs/dialogs.h"
#include "editor/drawing.h"
#include "editor/editor_state.h"
#include "model/model.h"
#include "platform/text.h"

namespace gui {
class Window;
}

// Leaves every edit mode: mode switches, link and controller creation state,
// drag and ghost-pick state cleared; marker size factor 0.75 (CLEAR_MODES,
// the model's forwarder, reaches it).
void CLEAR_MODES_EDITOR();

// Plan-view joint pick.
void FIND_FITTING_JOINT(float RX, float RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                        float& RX1, float& RY1, float& X, float& Y, float& Z);
// Dialog that moves a joint along its element (isometric view, left click).
void SLIDE_NODE(char CH, float RX, float RY);
// The joint pick in the current view (FIND_FITTING_JOINT_ISO, the dialogs'
// forwarder, reaches it). Plan and plan-opened row view: the plan pick, RX,
// RY and XN, YN, ZN unchanged. Otherwise the nearest segment of a shown
// branch's projected polyline within 1.5 % of the visible width: NJOINT its
// nearer joint, X, Y, Z that joint's 3-D position, XN, YN, ZN the 3-D point
// of the hit, TNEAR the hit along the branch (clamped inside the segment on
// branches of two or more elements) and RX, RY := RX1, RY1, its plan point.
void FIND_FITTING_JOINT_ISO_EDITOR(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                                   float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                                   float& ZN);
// The 3-D position of the junction or joint the pick finds at (RX, RY);
// ISTAT 0 found, 1 none.
void FIND_NEAR_JUNCTION_ISO(float RX, float RY, float& X, float& Y, float& Z, int& ISTAT);
// Runs the commands of BATCH_FILE on unit ICHAN; IREAD = 1 when its READ
// command named the next file to run (then in BATCH_FILE). (The solver's
// forwarder BATCH_PROCESS reaches it.)
void BATCH_PROCESS_EDITOR(int ICHAN, Text<256>& BATCH_FILE, int& IREAD);
// The next word of the batch line matched against a table of NPOSSIBLE
// entries (abbreviations allowed, upper case): ICOMMAND = its position, 0 for
// none, -1 at the end of the file. MODE 0 reads the next non-empty line of
// unit ICHAN first; MODE 1 goes on in the current line (0 when it holds no
// more words).
void CHOOSE_COMMAND(int& ICOMMAND, const Text<32>* POSSIBLE, int NPOSSIBLE, int ICHAN, int MODE);
// EL_DATA(IVAL, slot) = VALUE in every element named EL_NAME (exactly, case
// included); IVAL 1..9. Counts no change and redraws nothing.
void BATCH_SET_VALUE(int IVAL, float VALUE, const Text<16>& EL_NAME);

// Mouse callbacks of graph windows 1 to 4; each returns 2. Window 1 (and
// the element strip, window 2) hands clicks to the active edit mode's
// handler, drags and releases to the move tools, and runs the view tools.
// (The graphics folder's forwarders WINDOW_CALLBACK1..4 reach them.)
int WINDOW_CALLBACK1_EDITOR();
int WINDOW_CALLBACK2_EDITOR();
int WINDOW_CALLBACK3_EDITOR();
int WINDOW_CALLBACK4_EDITOR();
// Tests: OBSERVER runs with each handler's name and button code just before
// the mouse dispatch calls it; nullptr: nothing runs.
void SET_DISPATCH_OBSERVER(void (*OBSERVER)(const char* HANDLER, char CH));
// The cursor read-out of the status line; in the isometric view XW, YW, ZW
// are the cursor's 3-D point (ICOORD_STAT 0 when found; XW unset, -99999,
// when the viewing ray meets no construction plane). RX, RY unchanged.
void CURSOR_COORDS(float RX, float RY, float& XW, float& YW, float& ZW, int& ICOORD_STAT, int NO_USE_COORD);
// The summary of the element under the cursor in the status line, in every
// view and mode; none while a tool is part-way through a pick, whose prompt
// the status line keeps.
void ELEMENT_BROWSE(float RX, float RY);
// True while a tool is part-way through a pick: a link or a controller
// after its first pick, Branch > Create after its first junction, a text
// waiting for its leader point.
bool TOOL_WAITING();

// ---- Edit-mode handlers, called by the mouse dispatch with the button code
// CH (" " left, "!" right; a handler may change it) and the cursor in
// drawing coordinates (which a handler may replace by the point it picked).
void REFERENCE_EDIT(char& CH, float& RX, float& RY);
void JUNCTION_EDIT(char& CH, float& RX, float& RY);
void BRANCH_EDIT(char& CH, float& RX, float& RY, float XW, float YW, float ZW);
void BRANCH_DIAMETER(char& CH, float& RX, float& RY);
void BRANCH_HIDE(char& CH, float& RX, float& RY);
void BRANCH_DEACT(char& CH, float& RX, float& RY);
void SYSTEM_DEACT(char& CH, float& RX, float& RY);
void ELEMENT_LINK(char& CH, float& RX, float& RY);
void ELEMENT_LINK_HEX(char& CH, float& RX, float& RY);
void ELEMENT_LINK_KNOCKOUT(char& CH, float& RX, float& RY);
void CONTROLLER_CREATE(char& CH, float& RX, float& RY);
void TEXT_CREATE(char& CH, float& RX, float& RY);
void CONTROLLER_MODIFY(char& CH, float& RX, float& RY);
void SPLIT_EDIT(char& CH, float& RX, float& RY);
void MERGE_EDIT(char& CH, float& RX, float& RY);
// IFLAG 0: pick the element under the cursor.
void ELEMENT_INQUIRE(char& CH, float& RX, float& RY, int IFLAG);
void JUNCTION_MOVE_SELECT(char& CH, float& RX, float& RY);
void BRANCH_MOVE_SELECT(char& CH, float& RX, float& RY);
void TEXT_MOVE_SELECT(char& CH, float& RX, float& RY);
void BRANCH_CHANGE_SELECT(char& CH, float& RX, float& RY);
void LINK_MOVE_SELECT(char& CH, float& RX, float& RY);
void JUNCTION_POSITION_SELECT(char& CH, float& RX, float& RY);
void MOVE_GEOMETRY(char& CH, float& RX, float& RY);
void STRAIGHTEN(char& CH, float& RX, float& RY);
void REVERSE_BRANCH(char& CH, float& RX, float& RY);
void JOINT_MOVE_SELECT(char& CH, float& RX, float& RY);
void BRANCH_POSITION(char& CH, float& RX, float& RY);
// Drags: the cursor while moving (CH " " while the left button is held),
// and the end of the drag on the release.
void JUNCTION_MOVE(char CH, float RX, float RY, float XW, float YW, float ZW);
void LINK_MOVE(char CH, float RX, float RY);
void BRANCH_MOVE(char CH, float RX, float RY);
void TEXT_MOVE(char CH, float RX, float RY);
void JOINT_MOVE(char CH, float RX, float RY);
void FIX_JUNCTION();
void FIX_LINK();
void FIX_BRANCH();
void FIX_TEXT();
void FIX_JOINT();

// ---- Called by the main window (menus, toolbar, accelerators, timer) ----
// Edit-mode setters: leave the other modes, set the prompt; 1 (JOINT_POS 2).
int JUNCTION_CRE_MODE();
int JUNCTION_DEL_MODE();
int JUNCTION_MOV_MODE();
int REF_SET();
int BRANCH_CRE_MODE();
int BRANCH_DEL_MODE();
// The status line of Branch > Delete, also after each branch it deletes.
inline constexpr const char* BRANCH_DELETE_PROMPT = "Branch - Delete/select branch";
int BRANCH_MOV_MODE();
int BRANCH_DET_MODE();
int BRANCH_DIA_MODE();
int BRANCH_FLU_MODE();
int ELEMENT_DETAILS();
int INQ_SET();
int BRANCH_SPL_MODE();
int BRANCH_MER_MODE();
int BRANCH_CHA_MODE();
int BRANCH_REV_MODE();
int BRANCH_HID_MODE();
int BRANCH_DEA_MODE();
int DEACTIVATE_SYSTEM();
int LINK_VALVE();
int LINK_KNO();
int LINK_MOV();
int CONT_TOGGLE();
int CONTMOD_TOGGLE();
int TEXT_TOGGLE();
int TEXT_MOVE_TOGGLE();
int JOINT_POS();
// Drawing aids and option dialogs.
int SNAP_MODE();
int SNAP_MODE1();
int ORTHO_MODE();
int GRID_MODE();
int GRID_MODE1();
int CONTINUE_MODE();
int IANNOTATE();
int ITEXT_OPTIONS();
int SET_TOLERANCES();
// The "&Default" button of the tolerance dialog.
int DEF_TOLE();
int ISTATUS_BOX();
int BEND_SET();
// Draws or erases the grid dots.
void DRAW_GRID();
// The one-second timer and File > Interactive.
int UPDATE_TIME();
int INTERACTIVE_TOGGLE();
// Zoom and pan of the network drawing.
int ZOOM_IN();
int ZOOM_BACK();
int ZOOM1();
int PAN1();
int ONMOUSEWHEEL();
// Plan view <-> isometric view, each with its own zoom and pan; redraws;
// returns 1. The first switch sets up the view from the eye (1, 1, 1).
int ISCENE();
// The dialog "View Observer position"; OK or a standard setting rebuilds
// the 3-D matrix, fits the network into the window and redraws; returns 2.
int IVIEW();
// ARRAY_3D := the current 3-D matrix, REVERSE_3D := its inverse (left as it
// was when the matrix has none).
void SET_TRANSFORMATIONS();
// Runs BATCH_FILE and the files it chains to.
int IBATCH();
// Junction, branch, link and head tools of the menus.
int DELETE_UNUSED();
int JUNCTION_RENUMBER();
int UNHIDE_BR();
int RESET_ALL_LINKS();
int COLLECT_HEADS();
// Refreshes every menu check mark and toolbar button bound to an editor switch.
void UPDATE_MENU_ICONS();

// ---- Start-up and the main window ----
// Sets the hooks of the folders below to the routines above them that they
// call (the program at start-up, the test support before any test).
void REGISTER_HOOKS();
// The box of a link or controller symbol round (X, Y) in ICOL, filled white
// first in MODE 0 (screen), outline only otherwise.
void DRAW_SYMBOL_BOX(float X, float Y, float HALF_W, float HALF_H, int ICOL, int MODE);
// Forgets the elements picked so far by the link tools.
void CLEAR_LINK_PICKS();
// Every table of every folder to its start value, as at program start (the
// hooks stay); the test support runs it before each test.
void RESET_ALL_TABLES();
// What the editor's dialogs and batch files keep from one use to the next,
// back to its start; run by RESET_ALL_TABLES.
void RESET_CONTROLLER_DIALOG();
void RESET_GROUP_DIALOG();
void RESET_REFERENCE_DIALOG();
void RESET_BATCH_CHAINS();
void RESET_TOLERANCE_FIELDS();
// The whole program after the run-time is set up: start-up, the main window
// and its message loop, then the settings written. Returns 0.
int VELMOR_MAIN();
// The main window's sizes from the screen, the work area's right and bottom
// edges and the system font height (IOPSYS 1 adds the old system's 8 pixels).
struct MAIN_WINDOW_GEOMETRY {
  int XRES = 0, YRES = 0;  // the drawing region, pixels
  int ITWIN = 0;           // 1 = two screens side by side: the left half is used
  float FONT_SCALING = 1.0f;
};
MAIN_WINDOW_GEOMETRY MAIN_WINDOW_SIZE(int screen_width, int screen_height, int work_right, int work_bottom,
                                      int LFH, int IOPSYS);
// IXP = 1 on the old system release that needs 8 more pixels (never here);
// IFH = the system font height in pixels.
void SYSTEST(int& IXP, int& IFH);
void SET_MAX_JUNCTION(int I);
// Help > About Velmor; returns 1.
int ABOUT_FUNCTION();
// The start-up information window's timer: 0 closes it.
int ICLOSE();
// The toolbar's pictures and the program icon, known to the window layer by name.
void REGISTER_TOOLBAR_PICTURES();

// ---- Sliding element joints ----
// The joint dragged along its branch by Branch > Position joint: the branch
// (0 = none), the element whose end joint it is and its slot, the branch's
// plan end points (z = 0), unit vector and length, and the open range of the
// joint's fraction.
struct SLIDING_JOINT_BLOCK {
  int IWHICH = 0;
  int NJOINT = 0;
  int JPOS = 0;
  Array<float, 3> BRANCH_START{"BRANCH_START"};
  Array<float, 3> BRANCH_END{"BRANCH_END"};
  Array<float, 3> BRANCH_UNIT{"BRANCH_UNIT"};
  float BRANCH_LENGTH = 0.0f;
  float PROP_MIN = 0.0f, PROP_MAX = 0.0f;
};
extern SLIDING_JOINT_BLOCK SLIDING_JOINT;
// The 3-D joints of branch IWHICH evenly between its end junctions (only
// with two or more elements); counts a change.
void CLEAR_3D_PROPORTIONS(int IWHICH);

// ---- Element clone tool ----
// IOK 1 once an element's data were grabbed; the two options of the
// "Clone Element" window, which exclude each other.
struct GOTIT_BLOCK {
  int IOK = 0;
  int ICHANGE_TYPE = 0;      // "Permit element type change"
  int INSERT_PERMITTED = 0;  // "Insert new element"
};
extern GOTIT_BLOCK GOTIT;
// Forgets the properties the clone tool took; 2.
int ICLEAR_OK();
// The view the network window shows: IDRAW_MODE, or while the clone tool's
// window holds the drawing, the view it holds.
int SHOWN_DRAW_MODE();
// The callbacks of the two options: each switches the other off; 2.
int TEST_COMBINATION1();
int TEST_COMBINATION2();

// ---- Annotation texts ----
// Text I's centre line (X1, Y1)-(X2, Y2) and its leader (XL1, YL1)-(XL2, YL2)
// from the nearer end of that line to the leader point; ISTAT 0 when it has
// a leader of some length, 1 otherwise (the leader outputs then unchanged).
void GET_TEXT_COORD(int I, float& X1, float& Y1, float& X2, float& Y2, float& XL1, float& YL1, float& XL2,
                    float& YL2, int& ISTAT);
// The text nearest (RX, RY) within 2.5 % of the visible width, the first on
// ties; KEND 1 when its leader is nearer than its body, else 0. 0 = none.
int IFIND_TEXT(float RX, float RY, int& KEND);

// ---- Groups ----
// Group > New: names the first free of the 32 group slots; returns 2.
int IGROUP_NEW();
// Every other Group item: nothing yet; returns 2.
int IGROUP();

// ---- Junction and branch tools, picking and counting ----
// The junction (table position) nearest (X, Y) within 1 % of the visible
// width; in the isometric view only shown junctions, at their projections. 0 = none.
int IFIND_JUNCTION_NODE(float X, float Y);
// The branch whose start-to-end line lies nearest (X, Y) in plan, within
// 2.5 % of the visible width; TNEAR = the foot point along it (0 start,
// 1 end, not clamped). 0 and TNEAR = 0 when none is near enough. (The
// dialogs' forwarder IFIND_BRANCH reaches it.)
int IFIND_BRANCH_EDITOR(float X, float Y, float& TNEAR);
// Branches with an end at junction slot IWHICH, hidden ones included; a
// branch with both ends there counts once (IUSAGE_COUNT_ID by its id).
int IUSAGE_COUNT(int IWHICH);
// The last branch joining junction slots I1 and I2 either way, 0 = none.
int IDUPLICATE_BRANCH(int I1, int I2);
// Removes junction slot IWHICH; ids and JUNC_REF stay.
void DELETE_NODE(int IWHICH);

// ---- Junction move and merge ----
// IBR_LIST := the branches with an end at junction slot IWHICH (hidden ones
// included), NASSOC their number; nothing when IWHICH is not a junction.
void BUILD_ASSOCIATED_BRANCH();
// Starts the drag of joint NJOINT of branch IBR (1 its start junction,
// k + 1 the end of element k): IWHICH, the position last drawn and the
// attached branches; in the isometric view the construction plane is moved
// through the point. A joint between elements is not dragged in the plan view.
void START_JUNCTION_DRAG(int IBR, int NJOINT);
// The junction slots within 1 % of the visible width of (X, Y), in table
// order, at most 20.
void FIND_JUNCTION_NODES(float X, float Y, int& NFOUND, Array<int, 20>& MERGE_LIST);
// Merges the junctions at (X, Y) into the first listed one: branch ends,
// reference pressures, controllers and controlled valves follow it, the
// others go; results invalid, one change counted, everything redrawn.
void MERGE_JUNCTIONS(float X, float Y);
// The end joint of the branch's last element := its end junction's 3-D position.
void SET_END_COORD(int IBR);

// ---- Branch reversal, move and copy ----
// Reverses the element order of branch IWHICH in place, each head change
// turned; joints and inlet pressures stay in their slots; proportions even
// again; counts a change.
void SWAP_BRANCH_ELEMENTS(int IWHICH);
// The branch dragged by Branch > Move/Copy and the branches redrawn with it
// (those with an end at either of its junctions); counts a change.
void BUILD_ASSOCIATED_BRANCH2(int IBR_IN);

// ---- Element links and controllers ----
// Removes link ILINK (table position) when it is of kind ITYPE_TO_DELETE (0
// valve, 1 heat exchanger, 2 knockout) and an element carries its number.
void DELETE_LINK(int ILINK, int ITYPE_TO_DELETE);
// The link whose leaders pass nearest (X, Y), within 2.5 % of the visible
// width; 0 = none.
int IFIND_LINK(float X, float Y);
// From element IBEGIN_ELEM of branch I on, the next linked element with a
// partner and a link record: both centres, the symbol, its table position
// JLINK; ISTAT 0 found (IBEGIN_ELEM after it), 1 none left.
void GET_LINK(int I, int& IBEGIN_ELEM, float& RX1, float& RY1, float& RX2, float& RY2, float& RXLINK,
              float& RYLINK, int& JLINK, int& ISTAT);
// 1 for the cold-side, 2 for the hot-side heat exchanger, else 0.
int IHEX_TEST(int I);
// Removes controller ICONT1; the first valve carrying its junction is freed.
void DELETE_CONT(int ICONT1);
// The controller whose lines pass nearest (X, Y), within 2.5 % of the
// visible width; 0 = none.
int IFIND_CONT(float X, float Y);
// The controlled valve's centre, the signal junction and the symbol.
void GET_CONTROLLER(int ICONTROL, float& RX1, float& RY1, float& RX2, float& RY2, float& RXCONT, float& RYCONT);
// The controller dialog's row labels by its mode choice; returns 1.
int SET_HYST();
// The square of junction id ID in colour ICOL, in plan.
void DRAW_JUNCTION(int ID, int ICOL);
// The plan position of junction id ID; unchanged when there is none.
void GET_JUNCTION_POSITION(int ID, float& X, float& Y);

// ---- Vector geometry (vectors are three reals) ----
// Distance from (X, Y) to the segment A-B, the nearer end JEND (1, 2) and
// the foot parameter T (not clamped; 0.25 for a segment of no length).
void GET_DIST_LINE(float XA, float YA, float XB, float YB, float X, float Y, float& DIST, int& JEND, float& T);
float DOT_PROD(const float* A, const float* B);
float VECLEN(float X, float Y, float Z);
float VECLEN1(const float* V);
void CROSS_PROD(const float* A, const float* B, float* C);
// V = P2 - P1; Q = P + T V.
void CORVEC(const float* P1, const float* P2, float* V);
void LINPOS(const float* P, const float* V, float T, float* Q);
// V to unit length; ISTAT = 1 and V unchanged when shorter than 1e-6.
void VECNORM(float* V, int& ISTAT);
// Where the line P1-P2 meets the plane a x + b y + c z + d = 0; ISTAT = 1
// (T = 0, P unchanged) when they are parallel or P1-P2 is very short.
void INTLP1(const float* P1, const float* P2, const float* PLANE, float& T, float* P, int& ISTAT);

// ---- Branch head collection ----
// Head changes (EL_DATA(1), m) of the branch's elements set to 0, nozzles
// and orifices left alone; counts a change.
void CLEAR_BRANCH_HEADS(int IBR);
// BR_HEAD onto the branch's first element that carries a head change (a
// nozzle or orifice has none the analysis reads); counts a change.
void SET_FIRST_BRANCH_HEAD(int IBR, float BR_HEAD);

// ---- Construction planes and coordinate tools ----
// (No menu item reaches the commands, toggles and tools; each command returns 2.)
// The current plane 1 XY, 2 YZ, 3 ZX, shown in the plane indicator.
int CPL_CHANGE_XY();
int CPL_CHANGE_YZ();
int CPL_CHANGE_ZX();
// Dialog for the current plane's offset along its normal.
int PLANE_OFFSET();
// Toggles of the junction-position, straighten and coordinate-move tools.
int JUNCTION_POSITION();
int ISTRAIGHT_ISO_BRANCH();
int MOVE_GEO_TOGGLE();
// Lists the junction or joint under the cursor for the coordinate move (at
// most 500, each once) and marks it.
void MARK_NEAR_JUNCTION_ISO(float RX, float RY);
// The coordinate the branch-coordinate tool sets (x, y or z), then its toggle
// with the value dialog.
int JUNC_X();
int JUNC_Y();
int JUNC_Z();
int ISO_BRANCH_MODE();
// The geometry-update dialog; "&All" updates every branch.
int GEO_TOGGLE();
// Pipe lengths and head changes from the 3-D geometry (drawing units as
// metres) of visible, active branches; a changed value counts one change and
// marks the results invalid.
void GEO_UPDATE_ALL();
void GEO_UPDATE_BRANCH(int IBR);
void GEO_UPDATE_ELEM(int IBR, int IEL);
// After its question, every 3-D position from the plan again; counts a change.
int IRESET_ISO_COORD();
