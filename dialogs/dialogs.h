// What the dialogs folder offers the rest of the program.
#pragma once

#include <string>
#include <string_view>

#include "model/edit_buffer.h"
#include "platform/arrays.h"
#include "platform/text.h"

namespace gui {
class Window;
}

// A line of the list of diameters in use: diameter F8.3, blank, roughness
// F11.9, blank, "Abs" or "Rel"; a value too big for its field widens it.
using DEFAULT_DIA_TEXT = Text<48>;

// Unit texts, names and the list of diameters in use of the branch dialogs.
struct PIPE_ROUGH_UNITS_BLOCK {
  Array<Text<6>, 3> UNITS{"UNITS"};  // diameter, absolute and relative roughness
  Text<6> ROUGH_UNIT;                // the unit shown after the roughness
  Text<40> DUMMY;                    // the name box
  Text<40> DUMMY1;                   // the name the element dialog shows
  Array<DEFAULT_DIA_TEXT, 100> DEFAULT_DIA{"DEFAULT_DIA"};
};

extern PIPE_ROUGH_UNITS_BLOCK PIPE_ROUGH_UNITS;

// ---- Branch values of the branch and element dialogs ----
// Unit texts "mm", "mm", "[-]"; then, for 1 <= IWHICH <= NBRANCH, branch
// IWHICH becomes current and its diameter, roughness (IREL, ROUGH_UNIT) and
// name go into the boxes and the element dialog's copies, shown at once.
void LOAD_BRANCH_PARAMETERS(int IWHICH);
// The list of diameters in use (DEFAULT_DIA, NDEFAULT), one line per distinct
// pair, by diameter, roughness, "Abs" before "Rel"; "No diameters found!"
// when no branch has one. KSELECTED = 0.
void BUILD_DEFAULT_DIAS();
// The line of one diameter and signed roughness, and the values read back
// from a line (false when it holds no numbers, e.g. "No diameters found!").
std::string DEFAULT_DIA_LINE(float DIA, float ROUGH);
bool READ_DEFAULT_DIA(std::string_view LINE, double& DIA, double& ROUGH, int& IREL);
// The element dialog's header copies rounded for display: DIA1 to 3
// decimals, ROUGH1 to 5 (mm) or 9 (relative).
void ROUND_BRANCH_HEADER();
// IGREY_PREV / IGREY_NEXT for branch ID_CURRENT.
void SET_BRANCH_SWITCHES();
// Whether the element dialog can show branch IBR: it has elements, or a free
// slot for the pipe an empty branch is given.
bool ELEMENT_DIALOG_CAN_SHOW(int IBR);
// The element dialog follows branch ID_CURRENT: an empty branch gets a
// default pipe, ID_ELEM is clamped to its elements, the element switches
// are set, the element is loaded with its panel (CHOOSE_ELEMENT(1)) and the
// strip is drawn in graphics window 2 (which stays selected). False, and
// nothing done, when the branch is empty and the list full.
bool ELEMENT_DIALOG_SHOW_BRANCH();
// "&Prev Branch" and "&Next Branch" of the element dialog: store the
// element, move to the neighbouring branch and show it; 1.
int PREV1();
int NEXT1();

// "&Ok" and "&Cancel" close the element dialog only while YES is true (the
// pump dialog clears it while it runs).
struct NOT_OK_DATA_BLOCK {
  bool YES = true;
};
extern NOT_OK_DATA_BLOCK NOT_OK_DATA;

// ---- Element kinds ----
// Decimals to which kind IKIND's panel shows EL_DATA(ITEM); -1 when it
// does not show it (and for a code outside 1..18).
int PANEL_DECIMALS(int IKIND, int ITEM);
// The option defaults of the buffer's kind, each rule reading the flags as
// the element had them; a pipe's or bend's bend ratio <= 1e-6 becomes 1.5,
// a control valve's head change 0.
void APPLY_PANEL_DEFAULTS();
// The buffer's values that its kind's panel shows, rounded in place to the
// kind's decimals (K to them or to 6 significant digits, whichever keeps more).
void ROUND_PANEL_VALUES();

// ---- The element dialog "Element details" ----
// The palette's pictures, known to the window layer by name ("PUMP1" ..
// "GENR1"), and the valve panels' "CLOSE" and "OPEN".
void REGISTER_ELEMENT_PICTURES();
void PREVENT_CLOSE();
void SET_NOT_OK();
void SET_OK();
// Callback of "&Ok" and "&Cancel": 0 (close) while YES, else 2.
int NOT_OK();
// Start-up of the dialog: the strip drawn, the element and its panel loaded; 1.
int IATT();
// Button callbacks, each 1. Add and Ins store the element shown, then give
// the branch a default pipe at the end / at the current position; a full
// element list only warns.
int ADD_ELEMENT();
int INSERT_ELEMENT();
int START_EL();
int PREV_EL();
int NEXT_EL();
int END_EL();
// "&Edit Branch": the branch dialog for the current branch, then the
// element dialog follows the branch current after it.
int EDIT_BRANCH();

// ---- Input panels of the element kinds, shown in the element dialog's frame ----
void CENTRIPUMP_INPUT();
void PDPUMP_INPUT();
void PIPE_INPUT();
void BEND_INPUT();
void VALVE1_INPUT();
void VALVE2_INPUT();
void VALVE3_INPUT();
void CONTROL_INPUT();
void NOZZLE_INPUT();
void FILTER_INPUT();
void ORIFICE_INPUT();
void RESERVOIR_INPUT();
// IGEN_MODE 1 heat exchanger, 0 general element.
void GENERAL_INPUT(int IGEN_MODE);

// Enable switches of the valve and filter panels (1 enabled, 0 greyed): the
// K box, "&Assist" and "&Kvel<>Kflo"; "Kvelocity" and "Kflow"; the disc
// forms; the check valve's; "Reverse flow" of the globe and angle valve.
struct BUILT_USER_BLOCK {
  int IFFK_GREY = 0, IKCHECKBOX_GREY = 0, IGUIDE_GREY = 0, ITILT_GREY = 0, ICHECK_GREY = 0;
};
// Enable switch of the heat exchanger's secondary temperature.
struct SEC_TEMP_BLOCK {
  int IGREY_SEC = 0;
};
// The label and unit of the control valve's set point.
struct CONTROL_VALVE_TEXT_BLOCK {
  Text<4> CONTROL_TYPE;
  Text<8> CONTROL_UNITS;
};
// The linked partner a valve or heat exchanger panel shows: its branch,
// position in the branch, system and kind name.
struct PANEL_LINK_BLOCK {
  int IBRANCH = 0, IELEM = 0, ISYSTM = 0;
  Text<20> PARTNER_KIND;
};
extern BUILT_USER_BLOCK BUILT_USER;
extern SEC_TEMP_BLOCK SEC_TEMP;
extern CONTROL_VALVE_TEXT_BLOCK CONTROL_VALVE_TEXT;
extern PANEL_LINK_BLOCK PANEL_LINK;

// Callbacks of the panels. IGREY_BU: the BUILT_USER switches from the flags,
// shown at once; 1. ISET_VALVE and DRAW_DIR: the element stored and the
// strip redrawn; 1. ISET_VALVE_STATE_OPEN / _CLOSE: ELEMENT_DATA(9) and (11)
// = 1 / 0, stored and redrawn; 1. ICONTROL_VALVE: the set point's label and
// unit from IFLOW_CONTROL; 1. IGREY_SEC_CALL: IGREY_SEC = 1 - IHEX_TYPE; 2.
// IUPDATE_PUMP_SPEED: the operating duty for the speed typed; 1.
// IUPDATE_PUMP_CHOICE: the pump picked in the list loaded and shown; 1.
int IGREY_BU();
int ISET_VALVE();
int ISET_VALVE_STATE_OPEN();
int ISET_VALVE_STATE_CLOSE();
int DRAW_DIR();
int ICONTROL_VALVE();
int IGREY_SEC_CALL();
int IUPDATE_PUMP_SPEED();
int IUPDATE_PUMP_CHOICE();

// Which captions the K-factor assistants use: 1 valve, 2 filter, 3 heat
// exchanger or general element; set by the panel that opens them.
struct ASSIST_TITLE_BLOCK {
  int ISELECT_TITLE = 0;
};

// The Kv shared by the Kv, Cv and flow-and-pressure dialogs, kept between uses.
struct ASSIST_KV_CV_BLOCK {
  double AKV = 0.0;
};

// The nozzle factor shared by the two nozzle dialogs, kept between uses.
struct ASSIST_NOZ_BLOCK {
  double AKN = 0.0;
};

// Flow (litres/min) and pressure (bar) of the nozzle flow dialog, kept between
// uses when there is no nozzle factor to start from.
struct NOZZLE_FLOW_BLOCK {
  double Q = 0.0, P = 0.0;
};

// The general element's head-loss fit: three measured points (flow m3/h, head
// metres) and the coefficients of head = AK(0) + AK(1) Q + AK(2) Q^2, kept
// between uses.
struct GENERAL_HEAD_BLOCK {
  Array<double, 3> GEN_FLOW{"GEN_FLOW"};
  Array<double, 3> GEN_HEAD{"GEN_HEAD"};
  Array<double, 3, 0> AK{"AK"};
};

extern ASSIST_TITLE_BLOCK ASSIST_TITLE;
extern ASSIST_KV_CV_BLOCK ASSIST_KV_CV;
extern ASSIST_NOZ_BLOCK ASSIST_NOZ;
extern NOZZLE_FLOW_BLOCK NOZZLE_FLOW;
extern GENERAL_HEAD_BLOCK GENERAL_HEAD;

// The dialogs behind the forwarders of the folders below (solver's
// BRANCH_DATA1: the "Branch details" dialog; the model's IWHICH_PROP: the
// element dialog's palette callback: the kind of the button down becomes
// the element's, its panel shows, the strip is redrawn; 1).
void BRANCH_DATA1_DIALOGS(char CH, float RX, float RY, int IFLAG);
int IWHICH_PROP_DIALOGS();

// ---- The "Branch details" dialog ----
// Previous and Next: store the branch, show its neighbour; 1.
int PREV();
int NEXT();
// The Relative toggle: the roughness turned into the other kind; counts a change; 2.
int IREL_FUNC();
// The list of diameters in use: the picked line into the boxes; 1.
int LIST_BOX();
// Stores the name, diameter and roughness boxes into branch ID_CURRENT; an
// end fitting goes when the branch now has its neighbour's diameter.
void UPDATE_CURRENT();
// "Choose diameter to be altered" (shares the Diameter box): Ok gives
// DIA_VAL and ISTAT 0, Cancel ISTAT 1.
void SPECIFIC(float& DIA_VAL, int& ISTAT);
int LIST_BOX1();

// ---- The pipe library "Pipe Section Information Library" ----
// One file per standard in the library folder, "*.PLB" in any letter case:
// line 1 the title, then one pipe per line: nominal size, schedule, outside
// diameter (the bore when the wall is negative), wall, absolute roughness
// (all mm) and short name.
constexpr int MAX_PIPE_FILES = 100;
constexpr int MAX_PIPE_SCHEDS = 50;
constexpr int MAX_PIPES = 1000;
constexpr int MAX_PIPE_LINES = 5000;  // pipe lines read from one file

struct DATA_TEXT_BLOCK {
  Array<std::string, MAX_PIPE_FILES> FILES{"FILES"};  // full paths, sorted by name
  Array<Text<44>, MAX_PIPE_FILES> STANDARDS{"STANDARDS"};
  Array<Text<24>, MAX_PIPE_SCHEDS> SCHEDS{"SCHEDS"};
  Array<Text<24>, MAX_PIPES> NOM_SIZE{"NOM_SIZE"};
  Array<Text<10>, MAX_PIPES> SHORT_NAME{"SHORT_NAME"};
};

struct DATA_BLOCK {
  int N = 0;           // files found
  int NSELECT = 0;     // chosen standard
  int NSCHEDS = 0;
  int ISCHED_SEL = 0;  // chosen schedule
  int MAX_SCHEDS = MAX_PIPE_SCHEDS;
  int NPIPE = 0;
  Array<float, MAX_PIPES> ODIAS{"ODIAS"};  // mm
  Array<float, MAX_PIPES> WALLT{"WALLT"};
  Array<float, MAX_PIPES> ROUGH{"ROUGH"};
};

struct CHOSEN_DATA_BLOCK {
  int NPIPE_SEL = 0;  // chosen pipe, 0 = none
  double CHOSEN_OD = 0.0, CHOSEN_BORE = 0.0, CHOSEN_WALLT = 0.0, CHOSEN_ROUGH = 0.0;  // mm
  int IOK = 0;        // 1 while a pipe is chosen: OK hands it over
};

// ISTART = 1 once the library folder has been read in this run.
struct IFIRST_TIME_BLOCK {
  int ISTART = 0;
};

extern DATA_TEXT_BLOCK DATA_TEXT;
extern DATA_BLOCK DATA;
extern CHOSEN_DATA_BLOCK CHOSEN_DATA;
extern IFIRST_TIME_BLOCK IFIRST_TIME;

// "&Library" of the diameter dialogs: the library dialog; OK puts the chosen
// bore and roughness into the calling dialog's boxes. 1.
int PIPELIB();
// List callbacks; each re-reads the chosen standard's file; 1.
int ISTAND_CALLBACK();
int ISCHED_CALLBACK();
int ISIZE_CALLBACK();
// The distinct schedules of the pipe lines of the file open on ICHAN (after
// its title), sorted as text; at most MAX_SCHED (the rest is reported once).
void EXTRACT_SCHEDULES(int ICHAN, Array<Text<24>, MAX_PIPE_SCHEDS>& SCHEDS, int MAX_SCHED, int& NSCHEDS);
// The pipes of schedule SCHED_TO_CHOOSE of the file open at its start on
// ICHAN, in file order, at most MAX_PIPE (the rest is reported once); closes
// the file.
void EXTRACT_PIPES(int ICHAN, const Text<24>& SCHED_TO_CHOOSE, Array<Text<24>, MAX_PIPES>& NOM_SIZE,
                   Array<Text<10>, MAX_PIPES>& SHORT_NAME, Array<float, MAX_PIPES>& ODIAS,
                   Array<float, MAX_PIPES>& WALLT, Array<float, MAX_PIPES>& ROUGH, int MAX_PIPE, int& NPIPE);
// The bore and absolute roughness (mm) into the boxes of the dialog that
// opened the library (DIA, ROUGH, IREL = 0, ROUGH_UNIT "mm"), shown at once.
void UPDATE_PIPE_DETAILS(double CHOSEN_BORE, double CHOSEN_ROUGH);
// One pipe line of a library file: false when it does not give the six
// fields in order (texts cut to 24, 24 and 10 characters).
struct PIPE_LINE {
  Text<24> NOM_SIZE, SCHED;
  float OD = 0.0f, WALL = 0.0f, ROUGH = 0.0f;
  Text<10> SHORT_NAME;
};
bool READ_PIPE_LINE(std::string_view LINE, PIPE_LINE& PIPE);

// ---- The "Branch Fluid Details" dialog ----
// The dialog for the branch at (RX, RY) (IFLAG 0; else branch ID_CURRENT)
// when CH is " "; IBUT = the button that closed it last.
void BRANCH_FLUID1(char& CH, float& RX, float& RY, int IFLAG, int& IBUT);
// "&Previous" and "&Next": store the branch shown, load its neighbour; 0 (the
// dialog is shown again for it).
int PREV_FLUID();
int NEXT_FLUID();
// Temperature box and fluid list: a library fluid's properties at the
// temperature into the boxes; "Fixed" keeps them as typed. 2.
int SET_FLUID();
// The boxes and the fluid into branch ID_CURRENT (a fluid number the list
// does not hold stays unless a fluid was picked).
void UPDATE_CURRENT_VIS();
// For 1 <= IWHICH <= NBRANCH: branch IWHICH becomes current and its fluid,
// values and name go into the boxes.
void UPDATE_PARAMETERS_VIS(int IWHICH);
// The element dialog for the element at (RX, RY) (IFLAG 0) when CH is " ",
// which then becomes "x". True when the dialog opened and closed with Ok.
bool ELEMENT_DATA1(char& CH, float RX, float RY, int IFLAG);
// Element INEW of the current branch becomes the one the element dialog shows.
void SELECT_ELEMENT(int INEW);
// Removes branch IWHICH and its elements; later branches move down one
// number; counts a change. Marking the results invalid is the caller's.
void DELETE_BRANCH(int IWHICH);

// ---- Branch-end fittings of the branch dialog ----
// The six end-fitting toggles: offered (1) or greyed, and selected.
struct BRANCH_ENDS_BLOCK {
  int IGREY_AB1 = 0, IGREY_GR1 = 0;  // start: abrupt, gradual reducer
  int IGREY_GR2 = 0, IGREY_AB2 = 0;  // end: gradual, abrupt enlargement
  int IABRRED = 0, IGRARED = 0, IGRAENL = 0, IABRENL = 0;
};

struct TEE_ENDS_BLOCK {
  int ITEELEFT = 0, ITEERIGH = 0;    // tee at the start / end selected
  int IGREY_TL1 = 0, IGREY_TR1 = 0;  // offered
};

// The "Gradual Contraction" and "Gradual Expansion" boxes: included angle
// (degrees), diameter step and length (mm).
struct CONTRACTS_BLOCK {
  double ANGLE_S = 0.0;
  float DELTAR_S = 0.0f;
  double CONTRACTION_LENGTH = 0.0;
};

struct EXPANDS_BLOCK {
  double ANGLE_E = 0.0;
  float DELTAR_E = 0.0f;
  double EXPANSION_LENGTH = 0.0;
};

extern BRANCH_ENDS_BLOCK BRANCH_ENDS;
extern TEE_ENDS_BLOCK TEE_ENDS;
extern CONTRACTS_BLOCK CONTRACTS;
extern EXPANDS_BLOCK EXPANDS;

// The toggles' pictures, known to the window layer by name.
void REGISTER_FITTING_PICTURES();
// Which ends of branch ID_CURRENT offer a reducer or enlargement; clears the
// code of an end whose single neighbour is no longer larger (counting a
// change when a code was cleared). Returns 1.
int ISET_ENDS();
// Which ends of branch ID_CURRENT offer a tee (three branches meet). Returns 1.
int ISET_TEE();
// Callbacks of the six toggles; the gradual ones open their small dialog.
int ISELECT_ABRUPT_START();
int ISELECT_ABRUPT_END();
int ISELECT_GRADUAL_START();
int ISELECT_GRADUAL_END();
int ISELECT_TEE_START();
int ISELECT_TEE_END();
// Callbacks of the Angle box of the gradual dialogs: clamp and new length; 2.
int UPDATE_LEN_START();
int UPDATE_LEN_END();
// Length (mm) of the reducer or enlargement at the start / end of branch ID.
void GET_CONTRACTION_LENGTH(int ID, float& ALEN);
void GET_EXPANSION_LENGTH(int ID, float& ALEN);

// ---- Where dialogs open ----
// 1 when the screen is taken to be two monitors side by side (the main
// window sets it from the screen's size).
struct TWIN_SCREEN_BLOCK {
  int ITWIN = 0;
};
extern TWIN_SCREEN_BLOCK TWIN_SCREEN;
// On twin screens places the window being built at (IX, IY) pixels.
void SET_WINDOW_POSITION(gui::Window& window, int IX, int IY);

// Every table of the dialogs to its start value.
void RESET_DIALOGS_TABLES();

// ---- What the dialogs ask of the program above ----
// Hooks, the dialogs' only calls upward: IFIND_BRANCH, FIND_FITTING_JOINT_ISO,
// DRAW_BRANCH and PUMP_DETAILS. Set by the program at start-up and by the
// test support (see REGISTER_HOOKS); each routine below is a forwarder to its
// hook (the real routine names its folder, as IFIND_BRANCH_EDITOR) and stops
// the program, naming the hook, while the hook is unset.
struct DIALOGS_HOOKS_BLOCK {
  int (*IFIND_BRANCH)(float X, float Y, float& TNEAR) = nullptr;
  void (*FIND_FITTING_JOINT_ISO)(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                                 float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                                 float& ZN) = nullptr;
  void (*DRAW_BRANCH)(int IBR, int ICOLOUR, int IARROW_COLOUR, int IGHOST) = nullptr;
  int (*PUMP_DETAILS)() = nullptr;
};
extern DIALOGS_HOOKS_BLOCK DIALOGS_HOOKS;
// The branch whose start-to-end line lies nearest (X, Y) in plan, within
// 2.5 % of the visible width; TNEAR = the foot point along it (0 start,
// 1 end, not clamped). 0 and TNEAR = 0 when none is near enough.
int IFIND_BRANCH(float X, float Y, float& TNEAR);
// The joint pick in the current view: branch IWHICH (0 = none), the joints
// on either side, the position along the branch and the 3-D points.
void FIND_FITTING_JOINT_ISO(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                            float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                            float& ZN);
// Branch IBR in the current view: line colour, arrow fill, colour of a hidden
// branch.
void DRAW_BRANCH(int IBR, int ICOLOUR, int IARROW_COLOUR, int IGHOST);

// The K-factor assistants, button callbacks of the element panels; each works
// on the edit buffer and the diameter of branch ID_CURRENT and returns 2 (the
// panel stays open and shows its values again). KFACTOR_ASSIST opens the Kv
// dialog ("&Assist" of the valves, the filter, the heat exchangers and the
// general element), which offers the US and UK Cv dialogs and the flow and
// pressure dialog; NOZZLE_ASSIST the nozzle's Kn dialog, which offers the
// nozzle flow dialog; CONVERT_ASSIST ("&Kvel<>Kflo") switches K between its
// forms at once.
int KFACTOR_ASSIST();
int KFACTOR_ASSISTUS();
int KFACTOR_ASSISTUK();
int KFACTOR_ASSIST2();
int NOZZLE_ASSIST();
int NOZZLE_ASSIST2();
int CONVERT_ASSIST();

// The general element's head-loss fit dialog ("General Head Loss"): on "&Ok"
// the coefficients go into ELEMENT_DATA(1), (6) and (10); returns 2. Its point
// boxes redraw the fit (REDRAW_CALLBACK3, returns 1; REDRAW_GEN_HL draws on
// graph window 3). KGENERAL_ASSIST is the general element's own Kv dialog;
// returns 2. No control of the program opens these two dialogs yet.
int GENERAL_HEAD_LOSS();
int REDRAW_CALLBACK3();
void REDRAW_GEN_HL();
int KGENERAL_ASSIST();

// ---- The pump library's working copy (PUMP_DATA8, PUMPDATA_TEXT_TEMP) ----
// Shared by the pump dialog and the centrifugal pump element panel. The
// operating speed is that of the element being edited (the element dialog is
// open), else the design speed.
// Clears the working copy: table, speeds, duty and display-speed values,
// margins and blend switch.
void ZERO_PUMP_DATA();
// Loads pump IPUMP_POS into the working copy: its values, its duty point at
// design and operating speed, the table rounded to 3 decimals. An element
// being edited without an operating speed gets the design speed.
void GET_PUMP_DATA();
// Stores the working copy (name without control characters) into pump
// IPUMP_POS; NPUMP = max(NPUMP, IPUMP_POS). Nothing outside 1..50.
void UPDATE_CURRENT_PUMP();
// Makes pump I the shown pump and loads it. A number outside 1..NPUMP is no
// pump: an empty library gains a blank pump (number 1) to show; otherwise a
// blank working copy with IPUMP_POS = 0 is shown and nothing is read. A blank
// name becomes "Pump NN".
void GET_PUMP_PARAMETERS(int I);
// Appends a blank pump (number NPUMP + 1) and shows it; nothing when the
// library holds 50 pumps.
void APPEND_BLANK_PUMP();
// The "&Define" button of the pump element panel: the pump dialog for the
// element's pump (clamped to 1..NPUMP), then the panel rebuilt. Returns 1.
int PUMP_DETAILS1();

// The pump library dialog for pump IPUMP_POS (Parameters > Centrifugal
// pumps, and "&Define"); returns 2.
int PUMP_DETAILS();
