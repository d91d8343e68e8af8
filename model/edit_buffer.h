// The edit buffers of the dialogs that the model fills and stores: the
// branch, diameter and fluid boxes, the element edit buffer with its unpacked
// option flags and palette, and the pump dialog's working copy; with the
// services that load, store and remove the element being edited.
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

// The pump dialog's working copy of the pump shown.
struct PUMP_DATA8_BLOCK {
  Array2<double, 10, 5> FLOWHEADS8{"FLOWHEADS8"};  // flow, head, NPSH, power, efficiency
  Array2<int, 10, 4> IFLOW_VALID{"IFLOW_VALID"};   // GUI handles of the cells
  Array2<int, 10, 4> LOOKUP_FLOWS{"LOOKUP_FLOWS"};
  double PUMP_SPEED_DESIGN = 0.0, PUMP_SPEED_DISPLAY = 0.0;  // rpm
  double DUTY_FLOW = 0.0, DUTY_HEAD = 0.0, DUTY_NPSH = 0.0, DUTY_POWER = 0.0, DUTY_EFFY = 0.0;
  double DUTY_FLOW_RATIO = 0.0, DUTY_HEAD_RATIO = 0.0, DUTY_NPSH_RATIO = 0.0, DUTY_POWER_RATIO = 0.0,
         DUTY_EFFY_RATIO = 0.0;
  double DUTY_FLOW_DES = 0.0, DUTY_HEAD_DES = 0.0, DUTY_NPSH_DES = 0.0;
  double DUTY_FLOW_OP = 0.0, DUTY_HEAD_OP = 0.0, DUTY_NPSH_OP = 0.0;
  double SPEED_RATIO = 0.0;
  double NPSH_MARGIN1 = 0.0, NPSH_MARGIN2 = 0.0, NPSH_MARGIN2_FLOW = 0.0;
  int ISMOOTH_MARGIN = 0;  // 1 = blend the NPSH margins
  int IDISPLAY_FLOW = 0, IDISPLAY_POWER = 0, IDISPLAY_EFFY = 0;
};

// The pump dialog's name field, and the design speed as text for the pump
// element panel ("Undefined" without a design speed).
struct PUMPDATA_TEXT_TEMP_BLOCK {
  Text<40> PUMPID_TEMP;
  Text<12> PUMP_SPEED_DESIGN_C;
};

extern PUMP_DATA8_BLOCK PUMP_DATA8;
extern PUMPDATA_TEXT_TEMP_BLOCK PUMPDATA_TEXT_TEMP;

// VALUE rounded to N = max(NDEC, 0) decimals, halves away from zero, when
// |VALUE x 10^N| < 2.1e9; otherwise unchanged.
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
// one; counts a change. Its ties go first (RELEASE_ELEMENT_TIES). Returns 1.
int DELETE_ELEMENT();
// The ties of the element in slot J, which is going: its link (the partner
// is freed and the link record goes) and its signal junction, whose
// controllers go when no other valve carries it. Counts a change when it
// had any.
void RELEASE_ELEMENT_TIES(int J);
// The same removal for an element that lives on elsewhere (a move): its link
// and controllers stay.
int DELETE_ELEMENT_KEEPING_TIES();
// Controller record C taken out of the table, later ones moving down; the
// valves are not touched. Counts a change.
void REMOVE_CONTROLLER_RECORD(int C);
// Link record K taken out of the table, later ones moving down; the elements
// are not touched, nothing is counted.
void REMOVE_LINK_RECORD(int K);
// The element dialog's switches IGREY_PREV_EL, IGREY_NEXT_EL, IGREY_DEL_EL
// for element ID_ELEM of branch ID_CURRENT, shown at once.
void SET_ELEMENT_SWITCHES();
// The display name of kind ICODE; blank outside 1..18.
Text<20> KIND_NAME(int ICODE);
