// The joint pick of every click tool in the current view, the point under
// the isometric cursor and the cursor read-out of the status line. In the
// isometric view the pick works on the projected 3-D picture and the cursor
// becomes a 3-D point, locked onto a joint or placed on the construction
// plane. Nothing is kept between mouse events.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"

PLANE_DATA_BLOCK PLANE_DATA;

namespace {

float visible_width() {
  if (GSLDAT.IQMAXX <= GSLDAT.IQMINX) return 100.0f;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  const float w = x2 - x1;
  return std::isfinite(w) && w > 0.0f ? w : 100.0f;
}

// The 3-D position of joint J of branch IBR (1 the start junction, k + 1 the
// end of element k, the last the end junction).
void joint_position(int IBR, int J, const float* A, const float* B, float* P) {
  const int n = BRANCHES.NELEM(IBR);
  if (J <= 1) {
    std::copy(A, A + 3, P);
  } else if (J > n) {
    std::copy(B, B + 3, P);
  } else {
    const int slot = IGET_JPOS(IBR, J - 1);
    for (int c = 1; c <= 3; ++c) P[c - 1] = ELEMENTS.XYZ_ELEM(c, slot);
  }
}

// "X=12.500": the letter, "=", the value in F8.3, without blanks.
void show_coordinate(Text<10>& field, const char* letter, float v) {
  std::string s = FORMAT("(A,F8.3)", {letter, v});
  std::string t;
  for (char ch : s)
    if (ch != ' ') t += ch;
  field = t;
  gui::window_update(field);
}

void blank_field(Text<10>& field) {
  if (field.blank()) return;
  field = "";
  gui::window_update(field);
}

float snapped(float v, float step) { return std::round(v / step) * step; }

// The cursor's viewing ray met with the current construction plane, trying
// each plane once from the current one on; false when none meets it.
bool ray_on_plane(float RX, float RY, float* P) {
  PLANE_DATA_BLOCK& D = PLANE_DATA;
  D.XYZ(1) = RX;
  D.XYZ(2) = RY;
  D.XYZ(3) = 100.0f;
  D.XYZ(4) = 1.0f;
  PROD(VIEWS.REVERSE_3D.data(), D.XYZ.data(), D.XYZ1.data(), 4, 4, 1, 4, 4, 1);
  D.XYZ(3) = -100.0f;
  PROD(VIEWS.REVERSE_3D.data(), D.XYZ.data(), D.XYZ2.data(), 4, 4, 1, 4, 4, 1);
  CONSTRUCT_PLANE_BLOCK& C = CONSTRUCT_PLANE;
  if (C.ID_PLANE < 1 || C.ID_PLANE > 3) C.ID_PLANE = 1;
  for (int tries = 0; tries < 3; ++tries) {
    float t = 0.0f;
    int istat = 1;
    INTLP1(D.XYZ1.data(), D.XYZ2.data(), &C.CPL(1, C.ID_PLANE), t, P, istat);
    if (istat == 0) return true;
    C.ID_PLANE = C.ID_PLANE % 3 + 1;
  }
  return false;
}

}  // namespace

void FIND_FITTING_JOINT_ISO_EDITOR(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                                   float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                                   float& ZN) {
  if (DRAWING_TOOLS.IDRAW_MODE == 0 || DRAWING_TOOLS.IDRAW_MODE == 1) {
    FIND_FITTING_JOINT(RX, RY, IWHICH, NJOINT, NJOINT_NEXT, TNEAR, RX1, RY1, X, Y, Z);
    return;
  }
  float D = 0.015f * visible_width();
  IWHICH = 0;
  NJOINT = 0;
  NJOINT_NEXT = 1;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    if (BRANCHES.ISTART(b) <= 0) continue;
    CHECK_PROPORTION(b);
    CONVERT_TO_ISO(b);
    float A[3], B[3];
    int n1 = 0, n2 = 0;
    FIND_BRANCH_ISO_COORDS(b, A[0], A[1], A[2], n1, B[0], B[1], B[2], n2);
    if (n1 == 0 || n2 == 0) continue;  // an end without a junction has no place
    const int n = BRANCHES.NELEM(b), segments = std::max(n, 1);
    int hit_segment = 0;
    float hit_t = 0.0f;
    float P[3], Q[3];
    joint_position(b, 1, A, B, Q);
    float qx, qy, qz;
    TRANSFORM(Q[0], Q[1], Q[2], qx, qy, qz);
    for (int i = 1; i <= segments; ++i) {
      std::copy(Q, Q + 3, P);
      const float px = qx, py = qy;
      joint_position(b, i + 1, A, B, Q);
      TRANSFORM(Q[0], Q[1], Q[2], qx, qy, qz);
      float dist = 0.0f, t = 0.0f;
      int jend = 0;
      GET_DIST_LINE(px, py, qx, qy, RX, RY, dist, jend, t);
      if (!(dist < D)) continue;
      D = dist;
      hit_segment = i;
      hit_t = t;
      IWHICH = b;
      if (t < 0.5f) {
        NJOINT = i;
        NJOINT_NEXT = i + 1;
      } else {
        NJOINT = i + 1;
        NJOINT_NEXT = i;
      }
      const float* J = t < 0.5f ? P : Q;
      X = J[0];
      Y = J[1];
      Z = J[2];
      XN = P[0] + t * (Q[0] - P[0]);
      YN = P[1] + t * (Q[1] - P[1]);
      ZN = P[2] + t * (Q[2] - P[2]);
    }
    if (hit_segment == 0) continue;
    // The hit as a fraction of the branch's plan line.
    if (n <= 1) {
      TNEAR = hit_t;
    } else {
      const int i = hit_segment;
      const float p0 = i == 1 ? 0.0f : ELEMENTS.EL_PROPORTION(IGET_JPOS(b, i - 1));
      const float p1 = ELEMENTS.EL_PROPORTION(IGET_JPOS(b, i));
      TNEAR = p0 + std::clamp(hit_t, 0.01f, 0.99f) * (p1 - p0);
    }
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    FIND_BRANCH_COORDS(b, xa, ya, xb, yb);
    RX1 = xa + TNEAR * (xb - xa);
    RY1 = ya + TNEAR * (yb - ya);
  }
  if (IWHICH != 0) {
    RX = RX1;
    RY = RY1;
  }
}

void FIND_NEAR_JUNCTION_ISO(float RX, float RY, float& X, float& Y, float& Z, int& ISTAT) {
  ISTAT = 1;
  float rx = RX, ry = RY, tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f,
        yn = 0.0f, zn = 0.0f;
  int b = 0, njoint = 0, nnext = 0;
  FIND_FITTING_JOINT_ISO_EDITOR(rx, ry, b, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (b == 0) return;
  const int last = std::max(BRANCHES.NELEM(b), 1) + 1;
  if (njoint == 1 || njoint == last) {
    const int id = njoint == 1 ? std::abs(BRANCHES.ISTART(b)) : BRANCHES.IEND(b);
    int slot = 0;
    LOCATE_JUNC_POS(id, slot);
    if (slot == 0) return;
    const VERTEX& v = JUNCTIONS.JUNC(slot);
    X = v.xyz(1);
    Y = v.xyz(2);
    Z = v.xyz(3);
  } else {
    const int slot = BRANCHES.IELEM_POS(b) + njoint - 2;
    X = ELEMENTS.XYZ_ELEM(1, slot);
    Y = ELEMENTS.XYZ_ELEM(2, slot);
    Z = ELEMENTS.XYZ_ELEM(3, slot);
  }
  ISTAT = 0;
}

void CURSOR_COORDS(float RX, float RY, float& XW, float& YW, float& ZW, int& ICOORD_STAT, int NO_USE_COORD) {
  ICOORD_STAT = 1;
  CURSOR_POSITION_BLOCK& P = CURSOR_POSITION;
  const int mode = DRAWING_TOOLS.IDRAW_MODE;
  if (mode == 0) {
    float x = RX, y = RY;
    const float step = JUNCTIONS.SNAP_SIZE(1);
    if (DRAWING_TOOLS.ISNAP_MODE == 1 && step > 0.0f) {
      x = snapped(x, step);
      y = snapped(y, step);
    }
    if (std::fabs(x - OLD_CURSOR.RXP_OLD) > 0.001f) show_coordinate(P.CURSOR_X, "X=", x);
    if (std::fabs(y - OLD_CURSOR.RYP_OLD) > 0.001f) show_coordinate(P.CURSOR_Y, "Y=", y);
    blank_field(P.CURSOR_Z);
    OLD_CURSOR.RXP_OLD = x;
    OLD_CURSOR.RYP_OLD = y;
    return;
  }
  if (mode != 2) {  // the element row views and the held drawing
    blank_field(P.CURSOR_X);
    blank_field(P.CURSOR_Y);
    blank_field(P.CURSOR_Z);
    return;
  }
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int found = 1;
  FIND_NEAR_JUNCTION_ISO(RX, RY, x, y, z, found);
  if (found == 0 && NO_USE_COORD == 0) {
    DISPLAY_CPL(4);
    XW = x;
    YW = y;
    ZW = z;
    ICOORD_STAT = 0;
  } else {
    float hit[3] = {0.0f, 0.0f, 0.0f};
    if (!ray_on_plane(RX, RY, hit)) {
      // A ray that meets no plane (a matrix without an inverse): the point
      // stays unset, so a junction made now is placed from the plan.
      XW = UNPLACED_3D;
      YW = 0.0f;
      ZW = 0.0f;
      return;
    }
    ICOORD_STAT = 0;
    DISPLAY_CPL(CONSTRUCT_PLANE.ID_PLANE);
    XW = hit[0];
    YW = hit[1];
    ZW = hit[2];
    const float step = JUNCTIONS.SNAP_SIZE(2);
    if (DRAWING_TOOLS.ISNAP_MODE == 1 && step > 0.0f) {
      XW = snapped(XW, step);
      YW = snapped(YW, step);
      ZW = snapped(ZW, step);
    }
  }
  show_coordinate(P.CURSOR_X, "X=", XW);
  show_coordinate(P.CURSOR_Y, "Y=", YW);
  show_coordinate(P.CURSOR_Z, "Z=", ZW);
  OLD_CURSOR.RXP_OLD = XW;
  OLD_CURSOR.RYP_OLD = YW;
  OLD_CURSOR.RZP_OLD = ZW;
}
