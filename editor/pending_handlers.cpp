// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"

void ELEMENT_BROWSE(float, float) {}  // not in the program yet

void ELEMENT_INQUIRE(char&, float&, float&, int) {}  // not in the program yet
void JUNCTION_POSITION_SELECT(char&, float&, float&) {}  // not in the program yet
void MOVE_GEOMETRY(char&, float&, float&) {}  // not in the program yet
void STRAIGHTEN(char&, float&, float&) {}  // not in the program yet
void JOINT_MOVE_SELECT(char&, float&, float&) {}  // not in the program yet
void BRANCH_POSITION(char&, float&, float&) {}  // not in the program yet

void JOINT_MOVE(char, float, float) {}  // not in the program yet
void FIX_JOINT() {}  // not in the program yet

