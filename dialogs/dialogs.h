// What the dialogs folder offers the rest of the program.
#pragma once

#include "model/edit_buffer.h"
#include "platform/arrays.h"
#include "platform/text.h"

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
// element dialog's palette and panel).
namespace dialogs {
void BRANCH_DATA1(char CH, float RX, float RY, int IFLAG);
int IWHICH_PROP();
}  // namespace dialogs
// The "Fluid" dialog of the branch at (RX, RY) (IFLAG 0) when CH is " ";
// IBUT = the button that closed it.
void BRANCH_FLUID1(char& CH, float& RX, float& RY, int IFLAG, int& IBUT);
// The element dialog for the element at (RX, RY) (IFLAG 0) when CH is " ",
// which then becomes "x".
void ELEMENT_DATA1(char& CH, float RX, float RY, int IFLAG);
// Element INEW of the current branch becomes the one the element dialog shows.
void SELECT_ELEMENT(int INEW);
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
