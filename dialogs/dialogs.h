// What the dialogs folder offers the rest of the program.
#pragma once

#include <string>
#include <string_view>

#include "platform/arrays.h"
#include "platform/text.h"

// Buffers of the branch, diameter and fluid dialogs.
struct PIPE_ROUGH_BLOCK {
  double DIA = 0.0, ROUGH = 0.0;    // the Diameter and Roughness boxes
  double DIA1 = 0.0, ROUGH1 = 0.0;  // rounded copies shown by the element dialog
  int IREL = 0;                     // 1 = the roughness shown is relative
  int NDEFAULT = 0;                 // lines in the list of diameters in use
  int KSELECTED = 0;                // selected line of that list, 0 = none
  double TEM = 0.0, VIS = 0.0, DEN = 0.0, CP = 0.0, VAP = 0.0;  // the fluid boxes
  int KFLUID = 0;
};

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

// The element edit buffer: one element at a time.
struct ELEMENT_GASH_INFO_BLOCK {
  Array<double, 11> ELEMENT_DATA{"ELEMENT_DATA"};  // EL_DATA widened
  Array<int, 7> IELEMENT_DATA{"IELEMENT_DATA"};    // IEL_DATA
  int ID_CENT_PUMP = 0;  // IEL_DATA(2)
  int IEL_TY_DUMMY = 0;  // kind code
  int IFLOW_DIR = 0;     // IEL_DATA(3)
};

struct ELEM_NAME_BLOCK {
  Text<20> ELEMENT_DUMMY;  // display name of the kind being edited
};

// The unpacked option flags of the element being edited.
struct STATE_KV_BLOCK {
  int IBUILT = 0, IUSER = 0, IKV = 0, IKQ = 0, IGUIDE = 0, IPLUG = 0, ITILT = 0, IDUAL = 0, ISWING = 0,
      ICHECK = 0, IHEX_TYPE = 0;
};

struct CONTROL_VALVE_BLOCK {
  int IFLOW_CONTROL = 0;
};

// The element palette: 1 for the kind being edited.
struct PROPS_BLOCK {
  Array<int, 20> ISELECT{"ISELECT"};
  Array<int, 20> ISELECT_OLD{"ISELECT_OLD"};
};

extern PIPE_ROUGH_BLOCK PIPE_ROUGH;
extern ELEMENT_GASH_INFO_BLOCK ELEMENT_GASH_INFO;
extern ELEM_NAME_BLOCK ELEM_NAME;
extern STATE_KV_BLOCK STATE_KV;
extern CONTROL_VALVE_BLOCK CONTROL_VALVE;
extern PROPS_BLOCK PROPS;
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
// IGREY_PREV_EL, IGREY_NEXT_EL, IGREY_DEL_EL for element ID_ELEM.
void SET_ELEMENT_SWITCHES();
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

// ---- The "Branch details" dialog ----
// Opens the modal "Branch details" dialog when CH is blank: IFLAG 0 for the
// branch at (RX, RY), afterwards no branch is current; IFLAG 1 for
// ID_CURRENT, which stays current as the dialog leaves it. Never for a
// hidden branch.
void BRANCH_DATA1(char CH, float RX, float RY, int IFLAG);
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
// "&Library" of the branch dialog; 1.
int PIPELIB();
// The "Fluid" dialog of the branch at (RX, RY) (IFLAG 0) when CH is " ";
// IBUT = the button that closed it.
void BRANCH_FLUID1(char& CH, float& RX, float& RY, int IFLAG, int& IBUT);
// The element dialog for the element at (RX, RY) (IFLAG 0) when CH is " ",
// which then becomes "x".
void ELEMENT_DATA1(char& CH, float RX, float RY, int IFLAG);
// Element INEW of the current branch becomes the one the element dialog shows.
void SELECT_ELEMENT(int INEW);
// VALUE rounded to N = max(NDEC, 0) decimals, halves away from zero, when
// |VALUE x 10^N| < 2.1e9; otherwise unchanged.
void SET_ACCURACY(double& VALUE, int NDEC);
// Lets the main window close again.
void ALLOW_CLOSE();
// Loads element ID_ELEM of branch ID_CURRENT into the edit buffer; III = 1
// also opens the kind's input panel.
void CHOOSE_ELEMENT(int III);
// Stores the edit buffer into element ID_ELEM of branch ID_CURRENT; counts a change.
void UPDATE_ELEMENT();
// Removes element ID_ELEM of branch ID_CURRENT when the branch has more than
// one; counts a change. Returns 1.
int DELETE_ELEMENT();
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
