// Edit-mode handlers, drag tools, the hover summary and the dialogs the mouse
// dispatch opens, whose tools are not in the program yet: each leaves
// everything as it is.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"

void ELEMENT_BROWSE(float, float) {}

void BRANCH_DIAMETER(char&, float&, float&) {}
void ELEMENT_INQUIRE(char&, float&, float&, int) {}
void JUNCTION_POSITION_SELECT(char&, float&, float&) {}
void MOVE_GEOMETRY(char&, float&, float&) {}
void STRAIGHTEN(char&, float&, float&) {}
void JOINT_MOVE_SELECT(char&, float&, float&) {}
void BRANCH_POSITION(char&, float&, float&) {}

void JOINT_MOVE(char, float, float) {}
void FIX_JOINT() {}

void BRANCH_FLUID1(char&, float&, float&, int, int& IBUT) { IBUT = 0; }
void ELEMENT_DATA1(char&, float, float, int) {}
void SELECT_ELEMENT(int) {}
