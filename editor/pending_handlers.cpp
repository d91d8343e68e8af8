// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"

void ELEMENT_BROWSE(float, float) {}  // not in the program yet

void BRANCH_DIAMETER(char&, float&, float&) {}  // not in the program yet
void ELEMENT_INQUIRE(char&, float&, float&, int) {}  // not in the program yet
void JOINT_MOVE_SELECT(char&, float&, float&) {}  // not in the program yet

void JOINT_MOVE(char, float, float) {}  // not in the program yet
void FIX_JOINT() {}  // not in the program yet

void BRANCH_FLUID1(char&, float&, float&, int, int& IBUT) { IBUT = 0; }  // not in the program yet
