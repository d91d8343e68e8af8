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
