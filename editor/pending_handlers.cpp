// Edit-mode handlers, drag tools, the hover summary and the dialogs the mouse
// dispatch opens, whose tools are not in the program yet: each leaves
// everything as it is.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"

void ELEMENT_BROWSE(float, float) {}

void REFERENCE_EDIT(char&, float&, float&) {}
void JUNCTION_EDIT(char&, float&, float&) {}
void BRANCH_EDIT(char&, float&, float&, float, float, float) {}
void BRANCH_DIAMETER(char&, float&, float&) {}
void BRANCH_HIDE(char&, float&, float&) {}
void BRANCH_DEACT(char&, float&, float&) {}
void SYSTEM_DEACT(char&, float&, float&) {}
void ELEMENT_LINK(char&, float&, float&) {}
void ELEMENT_LINK_HEX(char&, float&, float&) {}
void ELEMENT_LINK_KNOCKOUT(char&, float&, float&) {}
void CONTROLLER_CREATE(char&, float&, float&) {}
void TEXT_CREATE(char&, float&, float&) {}
void CONTROLLER_MODIFY(char&, float&, float&) {}
void SPLIT_EDIT(char&, float&, float&) {}
void MERGE_EDIT(char&, float&, float&) {}
void ELEMENT_INQUIRE(char&, float&, float&, int) {}
void JUNCTION_MOVE_SELECT(char&, float&, float&) {}
void BRANCH_MOVE_SELECT(char&, float&, float&) {}
void TEXT_MOVE_SELECT(char&, float&, float&) {}
void BRANCH_CHANGE_SELECT(char&, float&, float&) {}
void LINK_MOVE_SELECT(char&, float&, float&) {}
void JUNCTION_POSITION_SELECT(char&, float&, float&) {}
void MOVE_GEOMETRY(char&, float&, float&) {}
void STRAIGHTEN(char&, float&, float&) {}
void REVERSE_BRANCH(char&, float&, float&) {}
void JOINT_MOVE_SELECT(char&, float&, float&) {}
void BRANCH_POSITION(char&, float&, float&) {}

void JUNCTION_MOVE(char, float, float, float, float, float) {}
void LINK_MOVE(char, float, float) {}
void BRANCH_MOVE(char, float, float) {}
void TEXT_MOVE(char, float, float) {}
void JOINT_MOVE(char, float, float) {}
void FIX_JUNCTION() {}
void FIX_LINK() {}
void FIX_BRANCH() {}
void FIX_TEXT() {}
void FIX_JOINT() {}

void BRANCH_FLUID1(char&, float&, float&, int, int& IBUT) { IBUT = 0; }
void ELEMENT_DATA1(char&, float, float, int) {}
void SELECT_ELEMENT(int) {}

// The rubber band's colour and the plan view's extent, until the drawing
// lands its own.
int ICYAN() { return 255 * 256 + 255 * 65536; }
void DRAW_EXTENTS(float& X1, float& X2, float& Y1, float& Y2) {
  X1 = Y1 = 1.0e30f;
  X2 = Y2 = -1.0e30f;
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    X1 = std::min(X1, v.x);
    X2 = std::max(X2, v.x);
    Y1 = std::min(Y1, v.y);
    Y2 = std::max(Y2, v.y);
  }
  const float XR = X2 - X1, YR = Y2 - Y1;
  X1 -= 0.05f * XR;
  X2 += 0.05f * XR;
  Y1 -= 0.05f * YR;
  Y2 += 0.05f * YR;
  if (!(XR >= 1.0e-6f)) {
    X1 = 0.0f;
    X2 = 100.0f;
  }
  if (!(YR >= 1.0e-6f)) {
    Y1 = 0.0f;
    Y2 = 100.0f;
  }
}
