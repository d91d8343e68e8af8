// Branch > Position joint: the left button drags a joint between two
// elements along the straight plan line of its branch (the joint's fraction
// EL_PROPORTION of that line), the right button spaces all joints of a
// branch evenly again, in the isometric view evenly in 3-D.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"

SLIDING_JOINT_BLOCK SLIDING_JOINT;

namespace {

// A joint keeps this share of the span between its neighbours clear of each.
constexpr float CLEAR_SHARE = 1.0f / 15.0f;
constexpr float SHORTEST_BRANCH = 1.0e-6f;
constexpr float LEAST_STEP = 1.0e-6f;

// The joint nearest the cursor: branch B (0 none) and joint number J (1 the
// start junction, k + 1 the end of element k).
void nearest_joint(float RX, float RY, int& B, int& J) {
  int nnext = 0;
  float tnear = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  B = 0;
  J = 0;
  FIND_FITTING_JOINT_ISO(RX, RY, B, J, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
}

// The left press: an inner joint of a branch with two or more elements, in
// the plan view.
void pick(float RX, float RY) {
  SLIDING_JOINT_BLOCK& S = SLIDING_JOINT;
  S.IWHICH = 0;
  if (DRAWING_TOOLS.IDRAW_MODE != 0) return;
  int b = 0, j = 0;
  nearest_joint(RX, RY, b, j);
  if (b < 1 || b > BRANCHES.NBRANCH) return;
  const int n = BRANCHES.NELEM(b);
  const int njoint = j - 1;
  if (n < 2 || njoint < 1 || njoint >= n) return;

  float xa = 0, ya = 0, xb = 0, yb = 0;
  FIND_BRANCH_COORDS(b, xa, ya, xb, yb);
  S.BRANCH_START(1) = xa;
  S.BRANCH_START(2) = ya;
  S.BRANCH_START(3) = 0.0f;
  S.BRANCH_END(1) = xb;
  S.BRANCH_END(2) = yb;
  S.BRANCH_END(3) = 0.0f;
  CORVEC(S.BRANCH_START.data(), S.BRANCH_END.data(), S.BRANCH_UNIT.data());
  S.BRANCH_LENGTH = VECLEN1(S.BRANCH_UNIT.data());
  if (!(S.BRANCH_LENGTH >= SHORTEST_BRANCH)) return;
  int istat = 0;
  VECNORM(S.BRANCH_UNIT.data(), istat);
  if (istat != 0) return;

  // The range is taken from complete, normalised fractions.
  CHECK_PROPORTION(b);
  S.JPOS = IGET_JPOS(b, njoint);
  const float p0 = njoint == 1 ? 0.0f : ELEMENTS.EL_PROPORTION(S.JPOS - 1);
  const float p1 = ELEMENTS.EL_PROPORTION(S.JPOS + 1);
  S.PROP_MIN = p0 + (p1 - p0) * CLEAR_SHARE;
  S.PROP_MAX = p1 - (p1 - p0) * CLEAR_SHARE;
  S.NJOINT = njoint;
  S.IWHICH = b;
  CHANGED();
}

// The right press: the joints of the branch under the cursor evenly spaced.
void respace(float RX, float RY) {
  int b = 0, j = 0;
  nearest_joint(RX, RY, b, j);
  if (b < 1 || b > BRANCHES.NBRANCH || j == 0) return;
  DRAW_BRANCH(b, IWHITE(), IWHITE(), IYELLOW());
  if (DRAWING_TOOLS.IDRAW_MODE == 2)
    CLEAR_3D_PROPORTIONS(b);
  else
    CLEAR_PROPORTIONS(b);
  DRAW_BRANCH(b, IBLUE(), IRED(), IYELLOW());
  CHANGED();
}

}  // namespace

void JOINT_MOVE_SELECT(char& CH, float& RX, float& RY) {
  if (CH == '!')
    respace(RX, RY);
  else
    pick(RX, RY);
}

void JOINT_MOVE(char CH, float RX, float RY) {
  SLIDING_JOINT_BLOCK& S = SLIDING_JOINT;
  const int b = S.IWHICH;
  if (CH != ' ' || b < 1 || b > BRANCHES.NBRANCH) return;
  // The cursor's foot point on the branch line, as a fraction of its length.
  const float cursor[3] = {RX, RY, 0.0f};
  float d[3];
  CORVEC(S.BRANCH_START.data(), cursor, d);
  const float t = DOT_PROD(d, S.BRANCH_UNIT.data()) / S.BRANCH_LENGTH;
  // Outside the range the joint stays where it last was.
  if (!(S.PROP_MIN < t && t < S.PROP_MAX)) return;
  if (!(std::fabs(t - ELEMENTS.EL_PROPORTION(S.JPOS)) > LEAST_STEP)) return;
  DRAW_BRANCH(b, IWHITE(), IWHITE(), IYELLOW());
  ELEMENTS.EL_PROPORTION(S.JPOS) = t;
  DRAW_BRANCH(b, IBLUE(), IRED(), IYELLOW());
  CHANGED();
}

void FIX_JOINT() { SLIDING_JOINT.IWHICH = 0; }

void CLEAR_3D_PROPORTIONS(int IWHICH) {
  if (IWHICH < 1 || IWHICH > BRANCHES.NBRANCH) return;
  const int n = BRANCHES.NELEM(IWHICH);
  if (n < 2) return;
  // Unplaced end junctions take their plan positions first.
  CONVERT_TO_ISO(IWHICH);
  float a[3] = {0, 0, 0}, e[3] = {0, 0, 0};
  int node1 = 0, node2 = 0;
  FIND_BRANCH_ISO_COORDS(IWHICH, a[0], a[1], a[2], node1, e[0], e[1], e[2], node2);
  for (int k = 1; k <= n; ++k) {
    const int j = IGET_JPOS(IWHICH, k);
    for (int c = 1; c <= 3; ++c)
      ELEMENTS.XYZ_ELEM(c, j) = a[c - 1] + static_cast<float>(k) * ((e[c - 1] - a[c - 1]) / static_cast<float>(n));
  }
  CHANGED();
}
