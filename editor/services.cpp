// The plan joint pick, the end joint of a
// branch set from its end junction, the slider that moves a joint along its
// element, fitting centres and a branch's 3-D end points.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

void SET_END_COORD(int IBR) {
  if (IBR == 0 || BRANCHES.NELEM(IBR) < 1) return;
  int slot = 0;
  FIND_JUNCTION_POS(BRANCHES.IEND(IBR), slot);
  if (slot == 0) return;
  const int j = IGET_JPOS(IBR, BRANCHES.NELEM(IBR));
  for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, j) = JUNCTIONS.JUNC(slot).xyz(c);
}

void FIND_FITTING_JOINT(float RX, float RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                        float& RX1, float& RY1, float& X, float& Y, float& Z) {
  IWHICH = IFIND_BRANCH(RX, RY, TNEAR);
  NJOINT = 0;
  NJOINT_NEXT = 1;
  if (IWHICH == 0) return;
  if (BRANCHES.ISTART(IWHICH) < 0 && !(GHOST_FIND.IFIND_GHOSTLY == 1 && DRAWING_TOOLS.GHOST_BRANCH == 1)) {
    IWHICH = 0;
    return;
  }
  float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
  FIND_BRANCH_COORDS(IWHICH, xa, ya, xb, yb);
  CHECK_PROPORTION(IWHICH);
  CONVERT_TO_ISO(IWHICH);
  if (std::fabs(xb - xa) < 1.0e-6f && std::fabs(yb - ya) < 1.0e-6f) {
    IWHICH = 0;
    return;
  }
  auto dist2 = [&](float px, float py) { return (RX - px) * (RX - px) + (RY - py) * (RY - py); };
  int n = BRANCHES.NELEM(IWHICH);
  NJOINT = 1;
  float best = dist2(xa, ya);
  for (int k = 1; k <= n; ++k) {
    int j = IGET_JPOS(IWHICH, k);
    float p = ELEMENTS.EL_PROPORTION(j);
    float px = xa + p * (xb - xa), py = ya + p * (yb - ya);
    float d = dist2(px, py);
    if (d < best) {
      best = d;
      NJOINT = k + 1;
      RX1 = px;
      RY1 = py;
      X = ELEMENTS.XYZ_ELEM(1, j);
      Y = ELEMENTS.XYZ_ELEM(2, j);
      Z = ELEMENTS.XYZ_ELEM(3, j);
    }
  }
  NJOINT_NEXT = 1;
  float next = dist2(xa, ya);
  for (int k = 1; k <= n; ++k) {
    if (k + 1 == NJOINT) continue;
    float p = ELEMENTS.EL_PROPORTION(IGET_JPOS(IWHICH, k));
    float d = dist2(xa + p * (xb - xa), ya + p * (yb - ya));
    if (d < next) {
      next = d;
      NJOINT_NEXT = k + 1;
    }
  }
}

void SLIDE_NODE(char CH, float RX, float RY) {
  if (CH != ' ' || DRAWING_TOOLS.IDRAW_MODE == 0) return;
  int iwhich = 0, njoint = 0, nnext = 0;
  float tnear, rx1, ry1, x, y, z, xn, yn, zn;
  FIND_FITTING_JOINT_ISO(RX, RY, iwhich, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (iwhich == 0 || njoint < 2 || njoint > BRANCHES.NELEM(iwhich)) return;
  // The joint at the end of element k moves between its neighbours, kept
  // a fifteenth of the span away from each.
  int k = njoint - 1;
  int j = IGET_JPOS(iwhich, k);
  float pmin = k == 1 ? 0.0f : ELEMENTS.EL_PROPORTION(j - 1);
  float pmax = ELEMENTS.EL_PROPORTION(j + 1);
  float margin = (pmax - pmin) / 15.0f;
  float lo = pmin + margin, hi = pmax - margin;
  float value = std::clamp(ELEMENTS.EL_PROPORTION(j), lo, hi);
  int pressed = gui::Window()
                    .caption("Position node")
                    .slider(value, lo, hi, 25)
                    .new_line()
                    .new_line()
                    .real_field(value, 10)
                    .text(" ")
                    .real_field(lo, 10)
                    .read_only()
                    .text(" ")
                    .real_field(hi, 10)
                    .read_only()
                    .new_line()
                    .new_line()
                    .centre()
                    .button("&Ok", {}, 7)
                    .default_button()
                    .text("  ")
                    .button("&Cancel")
                    .show();
  if (pressed != 1) return;
  ELEMENTS.EL_PROPORTION(j) = std::clamp(value, lo, hi);
  CHANGED();
  DRAW();
}

void FIND_BRANCH_ISO_COORDS(int IBR, float& XA, float& YA, float& ZA, int& NODE1, float& XB, float& YB, float& ZB,
                            int& NODE2) {
  const int start = std::abs(BRANCHES.ISTART(IBR)), end = BRANCHES.IEND(IBR);
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    if (v.id == start) {
      XA = v.xyz(1);
      YA = v.xyz(2);
      ZA = v.xyz(3);
      NODE1 = i;
    }
    if (v.id == end) {
      XB = v.xyz(1);
      YB = v.xyz(2);
      ZB = v.xyz(3);
      NODE2 = i;
    }
  }
}
