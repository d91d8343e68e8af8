// The editor services that the model, the solver and the graphics rely on:
// branch pick, 3-D placement, slot lookup.
// The batch runner and the mouse handling are filled in with
// the editor; until then they do what their callers depend on and no more.
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"


static bool unplaced(float v) { return std::fabs(v - UNPLACED_3D) < 0.001f; }

void CONVERT_TO_ISO(int IBR) {
  int ia = 0, ib = 0;
  FIND_JUNCTION_POS(BRANCHES.ISTART(IBR), ia);
  FIND_JUNCTION_POS(BRANCHES.IEND(IBR), ib);
  for (int s : {ia, ib}) {
    if (s == 0) continue;
    VERTEX& v = JUNCTIONS.JUNC(s);
    if (unplaced(v.xyz(1))) {
      v.xyz(1) = v.x;
      v.xyz(2) = v.y;
      v.xyz(3) = 0.0f;
    }
  }
  if (ia == 0 || ib == 0) return;
  const VERTEX& a = JUNCTIONS.JUNC(ia);
  const VERTEX& b = JUNCTIONS.JUNC(ib);
  int n = BRANCHES.NELEM(IBR);
  for (int k = 1; k <= n; ++k) {
    int j = IGET_JPOS(IBR, k);
    if (!unplaced(ELEMENTS.XYZ_ELEM(1, j))) continue;
    for (int c = 1; c <= 3; ++c)
      ELEMENTS.XYZ_ELEM(c, j) =
          k == n ? b.xyz(c) : a.xyz(c) + ELEMENTS.EL_PROPORTION(j) * (b.xyz(c) - a.xyz(c));
  }
}

void SET_END_COORD(int IBR) {
  if (IBR == 0 || BRANCHES.NELEM(IBR) < 1) return;
  int slot = 0;
  FIND_JUNCTION_POS(BRANCHES.IEND(IBR), slot);
  if (slot == 0) return;
  const int j = IGET_JPOS(IBR, BRANCHES.NELEM(IBR));
  for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, j) = JUNCTIONS.JUNC(slot).xyz(c);
}

void FIND_BRANCH_POSITION(int JPOS, int& IBRANCH, int& IELEM) {
  IBRANCH = 0;
  IELEM = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (BRANCHES.IELEM_POS(i) + BRANCHES.NELEM(i) - 1 >= JPOS) {
      IBRANCH = i;
      IELEM = JPOS - BRANCHES.IELEM_POS(i) + 1;
      return;
    }
  }
}

void FIND_FITTING_JOINT_ISO(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                            float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                            float& ZN) {
  // The isometric pick comes with the editor's 3-D tools; the plan pick is
  // the model's.
  FIND_FITTING_JOINT(RX, RY, IWHICH, NJOINT, NJOINT_NEXT, TNEAR, RX1, RY1, X, Y, Z);
  XN = X;
  YN = Y;
  ZN = Z;
}

int IVALVE_TEST(int I) {
  if (I >= KIND_BALL_VALVE && I <= KIND_ANGLE_VALVE) return 1;
  if (I == KIND_CHECK_VALVE) return 2;
  if (I == KIND_CONTROL_VALVE) return 3;
  return 0;
}

