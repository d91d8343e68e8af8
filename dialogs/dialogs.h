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

extern PIPE_ROUGH_BLOCK PIPE_ROUGH;
extern ELEMENT_GASH_INFO_BLOCK ELEMENT_GASH_INFO;
extern ELEM_NAME_BLOCK ELEM_NAME;
extern STATE_KV_BLOCK STATE_KV;
extern CONTROL_VALVE_BLOCK CONTROL_VALVE;
extern PROPS_BLOCK PROPS;
extern ASSIST_TITLE_BLOCK ASSIST_TITLE;
extern ASSIST_KV_CV_BLOCK ASSIST_KV_CV;
extern ASSIST_NOZ_BLOCK ASSIST_NOZ;
extern NOZZLE_FLOW_BLOCK NOZZLE_FLOW;
extern GENERAL_HEAD_BLOCK GENERAL_HEAD;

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
// A K factor rounded to NDEC decimals, or to 6 significant digits where that
// keeps more, so that a small K per flow squared is not rounded away.
void SET_K_ACCURACY(double& VALUE, int NDEC);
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
