// The 3-D box plot: the three back faces of the world box, numbered axis
// lines along its edges, a labelled axis cross picked with the cursor,
// harmonic lines on the floor, turning the view direction, and the row sort
// that orders faces and corners. World y is the vertical axis here (a view
// built with LOOK3); the floor is y = YWMIN. Ticks and numbers are in paper mm.
#include <algorithm>
#include <cmath>

#include "graphics/device.h"
#include "graphics/ticks.h"
#include "graphics/toolkit.h"
#include "platform/numbers.h"
#include "graphics/view3d.h"

FACE_C_OF_G_BLOCK FACE_C_OF_G;
VERTICES_BLOCK VERTICES;

void SORTZZZ(float* X, int N, int M, int& L, int ISORT, int& ITY, int& ISTAT) {
  ISTAT = 0;
  if (M < 1) ISTAT += 1;
  if (ISORT < 1) ISTAT += 2;
  if (ISORT > M) ISTAT += 4;
  if (ISTAT != 0) return;
  if (ITY != 1 && ITY != -1 && ITY != 2 && ITY != -2) {
    ITY = 1;
    ISTAT = 8;
  }
  if (L > N) {
    L = N;
    ISTAT += 16;
  }
  auto at = [&](int r, int c) -> float& { return X[(r - 1) + static_cast<long>(c - 1) * N]; };
  auto key = [&](int r) { return std::abs(ITY) == 2 ? std::fabs(at(r, ISORT)) : at(r, ISORT); };
  auto before = [&](int a, int b) { return ITY > 0 ? key(a) < key(b) : key(a) > key(b); };
  for (int I = 1; I <= L - 1; ++I)
    for (int J = I + 1; J <= L; ++J)
      if (before(J, I))
        for (int c = 1; c <= M; ++c) std::swap(at(I, c), at(J, c));
}

void MOVETO(float X, float Y) { VECTO2(X, Y, 0); }

void LINETO(float X, float Y) { VECTO2(X, Y, 1); }

void TRANSFORM1(float XA, float YA, float ZA, float& X0, float& Y0, float& Z0) { TRANSFORM(XA, YA, ZA, X0, Y0, Z0); }

void TRANSFORM_POINT(const MAT4& Q, float XW, float YW, float ZW, float& XWT, float& YWT, float& ZWT) {
  XWT = Q(1, 1) * XW + Q(1, 2) * YW + Q(1, 3) * ZW + Q(1, 4);
  YWT = Q(2, 1) * XW + Q(2, 2) * YW + Q(2, 3) * ZW + Q(2, 4);
  ZWT = Q(3, 1) * XW + Q(3, 2) * YW + Q(3, 3) * ZW + Q(3, 4);
}

void TRANSFORM_POINT1(const MAT4& Q, float XW, float YW, float ZW, float& XWT, float& YWT, float& ZWT) {
  TRANSFORM_POINT(Q, XW, YW, ZW, XWT, YWT, ZWT);
}

void DRAW_AXES_3D(float XWMID, float YWMID, float ZWMID) {
  FACE_C_OF_G_BLOCK& F = FACE_C_OF_G;
  const RANGES_BLOCK& R = RANGES;
  // 1 and 2. Face centres with their numbers, the depth as the key.
  const float centre[6][3] = {{XWMID, YWMID, R.ZWMIN}, {XWMID, YWMID, R.ZWMAX}, {R.XWMIN, YWMID, ZWMID},
                              {R.XWMAX, YWMID, ZWMID}, {XWMID, R.YWMIN, ZWMID}, {XWMID, R.YWMAX, ZWMID}};
  for (int i = 1; i <= 6; ++i) {
    F.ZF(i, 2) = static_cast<float>(i);
    TRANSFORM1(centre[i - 1][0], centre[i - 1][1], centre[i - 1][2], F.XF(i), F.YF(i), F.ZF(i, 1));
  }
  // 3. The farthest faces first.
  int L = 6, ITY = 1, ISTAT = 0;
  SORTZZZ(F.ZF.data(), 6, 2, L, 1, ITY, ISTAT);
  // 4. The three back faces, each in the colour of its number, corner by
  // corner: faces 1 and 2 through (x, y) = (min, min), (max, min), (max, max),
  // (min, max); faces 3 to 6 through (min, min), (min, max), (max, max),
  // (max, min) of (y, z) or (x, z); each back to its first corner.
  static const int XY_ORDER[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  static const int OTHER_ORDER[5][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 1; i <= 3; ++i) {
    const int k = NINT_OF(F.ZF(i, 2));
    COLOUR(k);
    for (int c = 0; c < 5; ++c) {
      const int* o = (k <= 2) ? XY_ORDER[c] : OTHER_ORDER[c];
      float x, y, z;
      if (k <= 2) {
        x = o[0] ? R.XWMAX : R.XWMIN;
        y = o[1] ? R.YWMAX : R.YWMIN;
        z = (k == 1) ? R.ZWMIN : R.ZWMAX;
      } else if (k <= 4) {
        x = (k == 3) ? R.XWMIN : R.XWMAX;
        y = o[0] ? R.YWMAX : R.YWMIN;
        z = o[1] ? R.ZWMAX : R.ZWMIN;
      } else {
        x = o[0] ? R.XWMAX : R.XWMIN;
        y = (k == 5) ? R.YWMIN : R.YWMAX;
        z = o[1] ? R.ZWMAX : R.ZWMIN;
      }
      VECTO3(x, y, z, c == 0 ? 0 : 1);
    }
  }
}

namespace {

enum class Axis { X, Y, Z };

// One numbered axis line from (X, Y, Z) to END along AXIS, NDIV divisions.
// SIDE: 0 numbers below the tick (x axis), 1 to the right, -1 to the left.
void numbered_axis_3d(Axis axis, float X, float Y, float Z, float END, int NDIV, int side, float XSIZE) {
  const float start = (axis == Axis::X) ? X : (axis == Axis::Y) ? Y : Z;
  float DELTA;
  int IDEC;
  GET_TIC_DELTA(std::fabs(END - start), NDIV, DELTA, IDEC);
  auto point = [&](float t, float& x, float& y, float& z) {
    x = (axis == Axis::X) ? t : X;
    y = (axis == Axis::Y) ? t : Y;
    z = (axis == Axis::Z) ? t : Z;
  };
  float x, y, z;
  point(start, x, y, z);
  VECTO3(x, y, z, 0);
  point(END, x, y, z);
  VECTO3(x, y, z, 1);
  double first;
  int count;
  TICK_RUN(std::min(start, END), std::max(start, END), DELTA, first, count);
  for (int k = 0; k < count; ++k) {
    const float t = TICK_AT(first, k, DELTA);
    point(t, x, y, z);
    float X0, Y0, Z0, XPAP, YPAP;
    TRANSFORM1(x, y, z, X0, Y0, Z0);
    GIVE_PAPER(X0, Y0, XPAP, YPAP);
    PAPER_MODE();
    const Text<80> text = AXIS_NUMBER(t, IDEC);
    const float n = static_cast<float>(text.len_trim());
    MOVTO2(XPAP, YPAP);
    if (axis == Axis::X) {
      LINTO2(XPAP, YPAP - 2.0f);
      PLOT_TEXT_C(text, XPAP, YPAP - 5.5f, XSIZE, 1.5f * XSIZE, 0.0f);
    } else if (axis == Axis::Y) {
      LINTO2(side > 0 ? XPAP + 2.0f : XPAP - 2.0f, YPAP);
      PLOT_TEXT(text, side > 0 ? XPAP + 3.0f : XPAP - (3.0f * n + 2.0f), YPAP, XSIZE, 1.5f * XSIZE, 0.0f);
    } else {
      LINTO2(XPAP, YPAP - 2.0f);
      PLOT_TEXT(text, side > 0 ? XPAP + 3.0f : XPAP - (3.0f * n + 2.0f), YPAP - 5.5f, XSIZE, 1.5f * XSIZE, 0.0f);
    }
    USER_MODE();
  }
}

}  // namespace

void NUMBER_X_3D(float X, float Y, float Z, float XMAX, int NDIV, bool ABOVE, float XSIZE) {
  (void)ABOVE;  // the numbers always go below the ticks
  numbered_axis_3d(Axis::X, X, Y, Z, XMAX, NDIV, 0, XSIZE);
}

void NUMBER_Y_3D(float X, float Y, float Z, float YMAX, int NDIV, bool RIGHT_OF, float XSIZE) {
  numbered_axis_3d(Axis::Y, X, Y, Z, YMAX, NDIV, RIGHT_OF ? 1 : -1, XSIZE);
}

void NUMBER_Z_3D(float X, float Y, float Z, float ZMAX, int NDIV, bool RIGHT_OF, float XSIZE) {
  numbered_axis_3d(Axis::Z, X, Y, Z, ZMAX, NDIV, RIGHT_OF ? 1 : -1, XSIZE);
}

void NUMB_AXES_3D(float XWMID, float ZWMID, int& IDIR, float XSIZE) {
  FACE_C_OF_G_BLOCK& F = FACE_C_OF_G;
  const RANGES_BLOCK& R = RANGES;
  const int NDIV = 5;
  // 1. The floor corners: screen x as the key, screen y and depth beside it.
  const float corner[4][2] = {{R.XWMIN, R.ZWMIN}, {R.XWMAX, R.ZWMIN}, {R.XWMIN, R.ZWMAX}, {R.XWMAX, R.ZWMAX}};
  for (int i = 1; i <= 4; ++i) {
    F.ZF(i, 2) = static_cast<float>(i);
    TRANSFORM1(corner[i - 1][0], R.YWMIN, corner[i - 1][1], F.ZF(i, 1), F.YF(i), F.XF(i));
  }
  // 2. The leftmost corner on the screen.
  int L = 4, ITY = 1, ISTAT = 0;
  SORTZZZ(F.ZF.data(), 6, 2, L, 1, ITY, ISTAT);
  const int c = NINT_OF(F.ZF(1, 2));
  const int opposite = 5 - c;  // 1 with 4, 2 with 3
  // 3. The vertical edges at the leftmost corner (numbers left) and at the one
  // diagonally across the floor (numbers right).
  NUMBER_Y_3D(corner[c - 1][0], R.YWMIN, corner[c - 1][1], R.YWMAX, NDIV, false, XSIZE);
  NUMBER_Y_3D(corner[opposite - 1][0], R.YWMIN, corner[opposite - 1][1], R.YWMAX, NDIV, true, XSIZE);
  // 4. The x axis along the floor edge nearer the bottom of the screen.
  float x1, y1, z1, x2, y2, z2;
  TRANSFORM1(XWMID, R.YWMIN, R.ZWMIN, x1, y1, z1);
  TRANSFORM1(XWMID, R.YWMIN, R.ZWMAX, x2, y2, z2);
  float zedge;
  if (!(y2 > y1)) {
    zedge = R.ZWMAX;
    IDIR = 1;
  } else {
    zedge = R.ZWMIN;
    IDIR = -1;
  }
  NUMBER_X_3D(R.XWMIN, R.YWMIN, zedge, R.XWMAX, NDIV, false, XSIZE);
  // 5. The z axis along the floor edge nearer the eye.
  TRANSFORM1(R.XWMIN, R.YWMIN, ZWMID, x1, y1, z1);
  TRANSFORM1(R.XWMAX, R.YWMIN, ZWMID, x2, y2, z2);
  if (z1 < z2) {
    NUMBER_Z_3D(R.XWMAX, R.YWMIN, R.ZWMIN, R.ZWMAX, NDIV, IDIR == 1, XSIZE);
  } else {
    NUMBER_Z_3D(R.XWMIN, R.YWMIN, R.ZWMIN, R.ZWMAX, NDIV, IDIR != 1, XSIZE);
  }
}

void HARM_PLOT(float HARM, int ICOL) {
  if (!(HARM > 0.0f)) return;
  const RANGES_BLOCK& R = RANGES;
  VERTICES_BLOCK& V = VERTICES;
  // 1. The projected floor in paper mm.
  V.NVERT = 4;
  const float floor[4][2] = {{R.XWMIN, R.ZWMIN}, {R.XWMAX, R.ZWMIN}, {R.XWMAX, R.ZWMAX}, {R.XWMIN, R.ZWMAX}};
  for (int i = 1; i <= 4; ++i) GIVE_PAPER_3D(floor[i - 1][0], R.YWMIN, floor[i - 1][1], V.XVERT(i), V.YVERT(i));
  // 2. Line k joins the front and back edge where x = k HARM z / 60.
  const float HINC1 = R.ZWMIN / 60.0f * HARM, HINC2 = R.ZWMAX / 60.0f * HARM;
  COLOUR(ICOL);
  // A step that is not positive would never reach the end of the floor.
  if (!(HINC1 > 0.0f) || !std::isfinite(HINC1) || !std::isfinite(HINC2)) return;
  // 3. Each line from its index, so that a tiny step cannot stall the loop.
  for (int k = 1; k <= MAX_TICKS; ++k) {
    const float HSTART = static_cast<float>(k * static_cast<double>(HINC1));
    const float HEND = static_cast<float>(k * static_cast<double>(HINC2));
    if (!(HSTART < R.XWMAX)) break;
    float XP1, YP1, XP2, YP2;
    GIVE_PAPER_3D(HSTART, R.YWMIN, R.ZWMIN, XP1, YP1);
    GIVE_PAPER_3D(HEND, R.YWMIN, R.ZWMAX, XP2, YP2);
    PAPER_MODE();
    VECTO2_CLIP(XP1, YP1, 0);
    VECTO2_CLIP(XP2, YP2, 1);
    USER_MODE();
  }
}

void TRIAD(float XW, float YW, float ZW, float SIZEX, float SIZEY, float SIZEZ) {
  const float ends[3][3] = {{XW + SIZEX, YW, ZW}, {XW, YW + SIZEY, ZW}, {XW, YW, ZW + SIZEZ}};
  const char* names[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    VECTO3(XW, YW, ZW, 0);
    VECTO3(ends[a][0], ends[a][1], ends[a][2], 1);
    PLOT_TEXT_3D(names[a], ends[a][0], ends[a][1], ends[a][2], 2.5f, 3.5f, 0.0f);
  }
}

void TRIAD_DETECT(float XW, float YW, float ZW, float SIZEX, float SIZEY, float SIZEZ, int& IAXIS) {
  CURSOR(1);
  char CH = 0;
  int IRX, IRY;
  float RX, RY;
  CURSI2(CH, IRX, IRY, RX, RY);
  const float ends[3][3] = {{XW + SIZEX, YW, ZW}, {XW, YW + SIZEY, ZW}, {XW, YW, ZW + SIZEZ}};
  float best = 1.0e30f;
  IAXIS = 1;
  for (int a = 0; a < 3; ++a) {
    float X0, Y0, Z0;
    TRANSFORM(ends[a][0], ends[a][1], ends[a][2], X0, Y0, Z0);
    const float d = (RX - X0) * (RX - X0) + (RY - Y0) * (RY - Y0);
    if (d < best) {
      best = d;
      IAXIS = a + 1;
    }
  }
  if (CH == '!') {
    IAXIS = -IAXIS;
    return;
  }
  if (CH != ' ') IAXIS = 4;
  if (CH == 'P' || CH == 'p') IAXIS = 5;
  if (CH == 'R' || CH == 'r') IAXIS = 6;
}

void ROTATE_AXIS(float THETA_X, float THETA_Y, float THETA_Z) {
  EYEPOS_BLOCK& E = EYEPOS;
  MAT4 R{"R"};
  const int axes[3] = {3, 2, 1};
  const float angles[3] = {THETA_Z, THETA_Y, THETA_X};
  for (int a = 0; a < 3; ++a) {
    ROT3(axes[a], angles[a] * PI / 180.0f, R);
    float x, y, z;
    TRANSFORM_POINT(R, E.DX, E.DY, E.DZ, x, y, z);
    E.DX = x;
    E.DY = y;
    E.DZ = z;
  }
}
