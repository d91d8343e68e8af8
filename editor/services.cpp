// The editor services that the model, the solver and the graphics rely on:
// branch pick, 3-D placement, slot lookup.
// The batch runner and the mouse handling are filled in with
// the editor; until then they do what their callers depend on and no more.
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

// The visible width of the drawing in drawing units; before the kernel has
// a device, the whole drawing (100 units wide).
static float visible_width() {
  if (GSLDAT.IQMAXX <= GSLDAT.IQMINX) return 100.0f;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  float w = x2 - x1;
  return std::isfinite(w) && w > 0.0f ? w : 100.0f;
}

int IFIND_BRANCH(float X, float Y, float& TNEAR) {
  const float pick = 0.025f * visible_width();
  float best = 1.0e30f;
  int found = 0;
  TNEAR = 0.0f;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (!(BRANCHES.ISTART(i) > 0 || DRAWING_TOOLS.GHOST_BRANCH == 1)) continue;
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    FIND_BRANCH_COORDS(i, xa, ya, xb, yb);
    // Distance to the segment; T unclamped, a point segment counts as its start.
    float f = xb - xa, g = yb - ya;
    float l2 = f * f + g * g;
    float t, d;
    if (l2 < 1.0e-8f) {
      t = 0.25f;
      d = std::hypot(X - xa, Y - ya);
    } else {
      t = ((X - xa) * f + (Y - ya) * g) / l2;
      if (t < 0.0f)
        d = std::hypot(X - xa, Y - ya);
      else if (t > 1.0f)
        d = std::hypot(X - xb, Y - yb);
      else
        d = std::fabs((X - xa) * g - (Y - ya) * f) / std::sqrt(l2);
    }
    if (d < best && d < pick) {
      best = d;
      found = i;
      TNEAR = t;
    }
  }
  return found;
}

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

