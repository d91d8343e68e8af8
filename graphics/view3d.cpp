// The 3-D view layer: the current matrix Q built from an eye point and a view
// direction (the default scene is the classic isometric view), a turn about a
// point in the drawing plane, and the 3-D counterparts of the kernel's and the
// toolkit's drawing calls. Q acts on column vectors; its depth output is not
// used for drawing. Builders and stored angles are radians, the drawing
// interfaces degrees.
#include <algorithm>
#include <cmath>

#include "graphics/device.h"
#include "graphics/toolkit.h"
#include "platform/numbers.h"
#include "graphics/view3d.h"

SCALES_BLOCK SCALES;
RANGES_BLOCK RANGES;
EYE_ROT_BLOCK EYE_ROT;

namespace {


}  // namespace

// ---------------------------------------------------------------------------
// Matrix builders

void TRAN3(float TX, float TY, float TZ, MAT4& A) {
  TMQIDN(A);
  A(1, 4) = -TX;
  A(2, 4) = -TY;
  A(3, 4) = -TZ;
}

void SCALE3(float SX, float SY, float SZ, MAT4& A) {
  TMQIDN(A);
  A(1, 1) = SX;
  A(2, 2) = SY;
  A(3, 3) = SZ;
}

void ROT3(int M, float THETA, MAT4& A) {
  A.fill(0.0f);
  A(4, 4) = 1.0f;
  A(M, M) = 1.0f;
  const int M1 = M % 3 + 1, M2 = M1 % 3 + 1;
  const float C = std::cos(THETA), S = std::sin(THETA);
  A(M1, M1) = C;
  A(M2, M2) = C;
  A(M1, M2) = S;
  A(M2, M1) = -S;
}

void SWAP_YZ(MAT4& SWAP) {
  SWAP.fill(0.0f);
  SWAP(1, 1) = 1.0f;
  SWAP(2, 3) = 1.0f;
  SWAP(3, 2) = -1.0f;
  SWAP(4, 4) = 1.0f;
}

void MULT3(const MAT4& A, const MAT4& B, MAT4& C) {
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) {
      float s = 0.0f;
      for (int k = 1; k <= 4; ++k) s += A(i, k) * B(k, j);
      C(i, j) = s;
    }
}

float ANGLE(float AX, float AY) {
  if (std::fabs(AX) > 1.0e-6f) {
    float r = std::atan(AY / AX);
    if (AX < 0.0f) r += PI;
    return r;
  }
  float r = PI / 2.0f;
  if (AY < 0.0f) r = 1.5f * PI;
  if (std::fabs(AY) < 1.0e-6f) r = 0.0f;
  return r;
}

// ---------------------------------------------------------------------------
// Building Q

void SET_EYE(float EX1, float EY1, float EZ1) {
  EYEPOS.EX = EX1;
  EYEPOS.EY = EY1;
  EYEPOS.EZ = EZ1;
}

void SET_EYE_ROTATION(float ANGLE_DEG) { EYE_ROT.EYE_ANG = ANGLE_DEG; }

namespace {

void view_angles() {
  EYEPOS_BLOCK& E = EYEPOS;
  const float DX = E.DX, DY = E.DY, DZ = E.DZ;
  E.ALPHA = ANGLE(-DX, -DY);
  E.BETA = ANGLE(-DZ, std::sqrt(DX * DX + DY * DY));
  const float D = std::sqrt(DZ * DZ + DX * DX + DY * DY);
  E.GAMMA = ANGLE(-D * DX, DZ * DY);
}

// Rz(-GAMMA) . Ry(BETA) . Rz(ALPHA) . S . T into M4.
void viewing_matrix(MAT4& M4) {
  const EYEPOS_BLOCK& E = EYEPOS;
  MAT4 S{"S"}, T{"T"}, R{"R"}, M1{"M1"}, M2{"M2"}, M3{"M3"};
  SCALE3(SCALES.SX, SCALES.SY, SCALES.SZ, S);
  TRAN3(E.EX, E.EY, E.EZ, T);
  MULT3(S, T, M1);
  ROT3(3, E.ALPHA, R);
  MULT3(R, M1, M2);
  ROT3(2, E.BETA, R);
  MULT3(R, M2, M3);
  ROT3(3, -E.GAMMA, R);
  MULT3(R, M3, M4);
}

}  // namespace

void LOOK3A() {
  view_angles();
  LOOK3A_NEW();
}

void LOOK3A_NEW() {
  // The world turned by EYE_ANG about its vertical axis, carried into the
  // turned frame (x, z, -y), then viewed.
  MAT4 W{"W"}, M4{"M4"}, M5{"M5"}, R{"R"};
  SWAP_YZ(W);
  viewing_matrix(M4);
  MULT3(M4, W, M5);
  ROT3(3, -EYE_ROT.EYE_ANG * PI / 180.0f, R);
  MULT3(M5, R, EYEPOS.Q);
}

void LOOK3() {
  view_angles();
  LOOK3_NEW();
}

void LOOK3_NEW() { viewing_matrix(EYEPOS.Q); }

void RESET_3D() {
  EYEPOS_BLOCK& E = EYEPOS;
  E.EX = E.EY = E.EZ = 0.0f;
  E.ALPHA = E.BETA = E.GAMMA = 0.0f;
  SCALES.SX = SCALES.SY = SCALES.SZ = 1.0f;
  // The view of these fixed values, worked out once: every label resets it.
  // not reset: worked out once from fixed values
  static const MAT4* reset_view = [] {
    auto* m = new MAT4{"reset view"};
    viewing_matrix(*m);
    return m;
  }();
  TMQCPY(*reset_view, EYEPOS.Q);
}

void SCENE() {
  SET_EYE(1.0f, 1.0f, 1.0f);
  SCENE1();
}

void SCENE1() {
  RANGES_BLOCK& R = RANGES;
  R.XWMIN = 0.0f;
  R.XWMAX = 100.0f;
  R.YWMIN = 0.0f;
  R.YWMAX = 100.0f;
  R.ZWMIN = 0.0f;
  R.ZWMAX = 100.0f;
  EYEPOS.DX = -EYEPOS.EX;
  EYEPOS.DY = -EYEPOS.EY;
  EYEPOS.DZ = -EYEPOS.EZ;
  SCALES.SX = SCALES.SY = SCALES.SZ = 1.0f;
  LOOK3A();
  float XSMIN = 1.0e30f, YSMIN = 1.0e30f, XSMAX = -1.0e30f, YSMAX = -1.0e30f;
  for (float z : {R.ZWMIN, R.ZWMAX})
    for (float y : {R.YWMIN, R.YWMAX})
      for (float x : {R.XWMIN, R.XWMAX}) GET_BOUNDS(x, y, z, XSMIN, XSMAX, YSMIN, YSMAX);
  int INEW = 0;
  SETGRAPH(0.0f, 265.0f, 0.0f, 203.0f, XSMIN, XSMAX, YSMIN, YSMAX, 0, INEW, 0, 0.85f, 0.9f, true);
}

void ROTATE_ABOUT(float X, float Y, float Z, float TZ) {
  const float TZR = -(TZ / 180.0f) * PI;
  MAT4 R{"R"}, A{"A"}, B{"B"};
  ROT3(3, TZR, R);
  TRAN3(X, Y, Z, A);
  MULT3(R, A, B);
  TRAN3(-X, -Y, -Z, A);
  MULT3(A, B, EYEPOS.Q);
}

// ---------------------------------------------------------------------------
// Applying Q

void TRANSFORM(float XA, float YA, float ZA, float& X0, float& Y0, float& Z0) {
  const MAT4& Q = EYEPOS.Q;
  X0 = Q(1, 1) * XA + Q(1, 2) * YA + Q(1, 3) * ZA + Q(1, 4);
  Y0 = Q(2, 1) * XA + Q(2, 2) * YA + Q(2, 3) * ZA + Q(2, 4);
  Z0 = Q(3, 1) * XA + Q(3, 2) * YA + Q(3, 3) * ZA + Q(3, 4);
}

void VECTO3(float XW, float YW, float ZW, int IVIS) {
  float X0, Y0, Z0;
  TRANSFORM(XW, YW, ZW, X0, Y0, Z0);
  VECTO2(X0, Y0, IVIS);
}

void VECTO3_LINES(const float* XW, const float* YW, const float* ZW, const int* IVIS, int n) {
  constexpr int MAX_POINTS = 16;
  if (n > MAX_POINTS) {
    for (int k = 0; k < n; ++k) VECTO3(XW[k], YW[k], ZW[k], IVIS[k]);
    return;
  }
  float X[MAX_POINTS], Y[MAX_POINTS];
  for (int k = 0; k < n; ++k) {
    float Z0;
    TRANSFORM(XW[k], YW[k], ZW[k], X[k], Y[k], Z0);
  }
  VECTO2_LINES(X, Y, IVIS, n);
}

void CREATE_POLY_3D(float XW, float YW, float ZW) {
  float X0, Y0, Z0;
  TRANSFORM(XW, YW, ZW, X0, Y0, Z0);
  CREATE_POLY(X0, Y0);
}

void GIVE_USER_3D(float XW, float YW, float ZW, float& XS, float& YS) {
  float Z0;
  TRANSFORM(XW, YW, ZW, XS, YS, Z0);
}

void GIVE_PAPER_3D(float XW, float YW, float ZW, float& XPAP, float& YPAP) {
  float X0, Y0, Z0;
  TRANSFORM(XW, YW, ZW, X0, Y0, Z0);
  GIVE_PAPER(X0, Y0, XPAP, YPAP);
}

namespace {

// Text in paper mm at the projected point: only the anchor follows Q and the zoom.
void text_3d(void (*routine)(std::string_view, float, float, float, float, float), std::string_view TEXT_IN,
             float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA) {
  float XP, YP;
  GIVE_PAPER_3D(XW, YW, ZW, XP, YP);
  PAPER_MODE();
  routine(TEXT_IN, XP, YP, XSIZE, YSIZE, THETA);
  USER_MODE();
}

}  // namespace

void PLOT_TEXT_3D(std::string_view TEXT_IN, float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA) {
  text_3d(PLOT_TEXT, TEXT_IN, XW, YW, ZW, XSIZE, YSIZE, THETA);
}

void PLOT_TEXT_C_3D(std::string_view TEXT_IN, float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA) {
  text_3d(PLOT_TEXT_C, TEXT_IN, XW, YW, ZW, XSIZE, YSIZE, THETA);
}

void PLOT_TEXT_CC_3D(std::string_view TEXT_IN, float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA) {
  text_3d(PLOT_TEXT_CC, TEXT_IN, XW, YW, ZW, XSIZE, YSIZE, THETA);
}

void NUMBER_XY_3D(float X, float Y, float Z, float VAL, int I, int J, float WIDE, float HIGH, bool CENT, bool VCENT,
                  float THETA) {
  const Text<20> t = NUMBER_FIELD(VAL, I, J);
  if (CENT) {
    PLOT_TEXT_C_3D(t, X, Y, Z, WIDE, HIGH, THETA);
  } else if (VCENT) {
    PLOT_TEXT_CC_3D(t, X, Y, Z, WIDE, HIGH, THETA);
  } else {
    PLOT_TEXT_3D(t, X, Y, Z, WIDE, HIGH, THETA);
  }
}

namespace {

// A marker at the projected point, in paper mode, only strictly inside the
// visible area.
void marker_3d(void (*marker)(float, float), float XW, float YW, float ZW) {
  float X0, Y0, Z0;
  TRANSFORM(XW, YW, ZW, X0, Y0, Z0);
  float RX1, RY1, RX2, RY2;
  SCREEN_EXTENT(RX1, RY1, RX2, RY2);
  if (!(RX1 < X0 && X0 < RX2 && RY1 < Y0 && Y0 < RY2)) return;
  float XP, YP;
  GIVE_PAPER(X0, Y0, XP, YP);
  PAPER_MODE();
  marker(XP, YP);
  USER_MODE();
}

}  // namespace

void POINT3(float XW, float YW, float ZW) { marker_3d(POINT, XW, YW, ZW); }

void SQUARE3(float XW, float YW, float ZW) { marker_3d(SQUARE, XW, YW, ZW); }

void GET_BOUNDS(float XW, float YW, float ZW, float& XSMIN, float& XSMAX, float& YSMIN, float& YSMAX) {
  float X0, Y0, Z0;
  TRANSFORM(XW, YW, ZW, X0, Y0, Z0);
  XSMIN = std::min(XSMIN, X0);
  XSMAX = std::max(XSMAX, X0);
  YSMIN = std::min(YSMIN, Y0);
  YSMAX = std::max(YSMAX, Y0);
}
