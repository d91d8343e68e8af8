// What the dialogs folder offers the rest of the program.
#pragma once

#include "model/edit_buffer.h"
#include "platform/arrays.h"
#include "platform/text.h"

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

// ---- What the dialogs ask of the program above ----
// Hooks, set by the program at start-up and by the test support (see
// REGISTER_HOOKS); each routine below keeps its name as a forwarder to its
// hook and does nothing while the hook is unset.
struct DIALOGS_HOOKS_BLOCK {
  int (*PUMP_DETAILS)() = nullptr;
};
extern DIALOGS_HOOKS_BLOCK DIALOGS_HOOKS;
// The pump library dialog for pump IPUMP_POS (Parameters > Centrifugal
// pumps, and "&Define"); returns 2.
int PUMP_DETAILS();
