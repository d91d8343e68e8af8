// What the dialogs folder offers the rest of the program.
#pragma once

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

// Opens the modal "Branch details" dialog for branch ID_CURRENT when CH is
// blank and IFLAG is not 0 (never for a hidden branch).
void BRANCH_DATA1(char CH, float RX, float RY, int IFLAG);
// The "Fluid" dialog of the branch at (RX, RY) (IFLAG 0) when CH is " ";
// IBUT = the button that closed it.
void BRANCH_FLUID1(char& CH, float& RX, float& RY, int IFLAG, int& IBUT);
// The element dialog for the element at (RX, RY) (IFLAG 0) when CH is " ",
// which then becomes "x".
void ELEMENT_DATA1(char& CH, float RX, float RY, int IFLAG);
// Element INEW of the current branch becomes the one the element dialog shows.
void SELECT_ELEMENT(int INEW);
// VALUE rounded to NDEC decimals, halves away from zero, when
// |VALUE x 10^NDEC| < 2.1e9; otherwise unchanged.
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
// Length (mm) of the reducer or enlargement at the start / end of branch ID.
void GET_CONTRACTION_LENGTH(int ID, float& ALEN);
void GET_EXPANSION_LENGTH(int ID, float& ALEN);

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

// ---- Element dialog services the pump dialog uses ----
// The element dialog may not close (SET_NOT_OK) / may close again (SET_OK).
void SET_NOT_OK();
void SET_OK();
// Shows the centrifugal pump panel in the element dialog's frame.
void CENTRIPUMP_INPUT();
