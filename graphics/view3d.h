// The 3-D view layer: one current matrix Q turns a world point into 2-D user
// coordinates plus a depth by parallel projection, in front of the 2-D kernel;
// the 3-D box plot with numbered axes is built on it.
//
// Q acts on column vectors (x, y, z, 1), translation in column 4, stored column
// by column as the 16 values that TRSAVE_3D, TRREST_3D and the network file
// hold. Matrix builders and stored angles use radians, drawing interfaces degrees.
#pragma once

#include <cstddef>
#include <string_view>

#include "graphics/kernel.h"
#include "platform/text.h"

struct EYEPOS_BLOCK {
  float EX = 0, EY = 0, EZ = 0;  // eye point, in the turned frame of SWAP_YZ
  float DX = 0, DY = 0, DZ = 0;  // direction of view, same frame
  MAT4 Q{"Q"};
  float ALPHA = 0, BETA = 0, GAMMA = 0;  // radians
};
extern EYEPOS_BLOCK EYEPOS;

void TRSAVE_3D(float* ARRAY);
void TRREST_3D(const float* ARRAY);
inline void TRSAVE_3D(MAT4& ARRAY) { TRSAVE_3D(ARRAY.data()); }
inline void TRREST_3D(const MAT4& ARRAY) { TRREST_3D(ARRAY.data()); }

// Scale factors applied after the move to the eye.
struct SCALES_BLOCK {
  float SX = 0, SY = 0, SZ = 0;
};
extern SCALES_BLOCK SCALES;

// The world box that SCENE1 fits into the window.
struct RANGES_BLOCK {
  float XWMIN = 0, XWMAX = 0, YWMIN = 0, YWMAX = 0, ZWMIN = 0, ZWMAX = 0;
};
extern RANGES_BLOCK RANGES;

// An extra turn of the world about its vertical axis before viewing, degrees.
struct EYE_ROT_BLOCK {
  float EYE_ANG = 0;
};
extern EYE_ROT_BLOCK EYE_ROT;

// Building Q
void SET_EYE(float EX1, float EY1, float EZ1);
void SET_EYE_ROTATION(float ANGLE);
void SCENE();
void SCENE1();
void LOOK3A();
void LOOK3A_NEW();
void LOOK3();
void LOOK3_NEW();
void RESET_3D();
void ROTATE_ABOUT(float X, float Y, float Z, float TZ);

// Applying Q
void TRANSFORM(float XA, float YA, float ZA, float& X0, float& Y0, float& Z0);
void VECTO3(float XW, float YW, float ZW, int IVIS);
// VECTO3 of each of N points (the first a move), as VECTO2_LINES takes them.
void VECTO3_LINES(const float* XW, const float* YW, const float* ZW, const int* IVIS, int n);
void CREATE_POLY_3D(float XW, float YW, float ZW);
void GIVE_USER_3D(float XW, float YW, float ZW, float& XS, float& YS);
void GIVE_PAPER_3D(float XW, float YW, float ZW, float& XPAP, float& YPAP);
void PLOT_TEXT_3D(std::string_view TEXT_IN, float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA);
void PLOT_TEXT_C_3D(std::string_view TEXT_IN, float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA);
void PLOT_TEXT_CC_3D(std::string_view TEXT_IN, float XW, float YW, float ZW, float XSIZE, float YSIZE, float THETA);
template <std::size_t N>
void PLOT_TEXT_3D(const Text<N>& T, float X, float Y, float Z, float XS, float YS, float TH) {
  PLOT_TEXT_3D(T.view(), X, Y, Z, XS, YS, TH);
}
template <std::size_t N>
void PLOT_TEXT_C_3D(const Text<N>& T, float X, float Y, float Z, float XS, float YS, float TH) {
  PLOT_TEXT_C_3D(T.view(), X, Y, Z, XS, YS, TH);
}
template <std::size_t N>
void PLOT_TEXT_CC_3D(const Text<N>& T, float X, float Y, float Z, float XS, float YS, float TH) {
  PLOT_TEXT_CC_3D(T.view(), X, Y, Z, XS, YS, TH);
}
void NUMBER_XY_3D(float X, float Y, float Z, float VAL, int I, int J, float WIDE, float HIGH, bool CENT, bool VCENT,
                  float THETA);
void POINT3(float XW, float YW, float ZW);
void SQUARE3(float XW, float YW, float ZW);
void GET_BOUNDS(float XW, float YW, float ZW, float& XSMIN, float& XSMAX, float& YSMIN, float& YSMAX);

// Matrix builders (column-vector form; A is wholly overwritten; radians)
void TRAN3(float TX, float TY, float TZ, MAT4& A);
void SCALE3(float SX, float SY, float SZ, MAT4& A);
void ROT3(int M, float THETA, MAT4& A);
void SWAP_YZ(MAT4& SWAP);
void MULT3(const MAT4& A, const MAT4& B, MAT4& C);  // C = A . B; C is neither A nor B
float ANGLE(float AX, float AY);                     // polar angle in -pi/2 .. 3 pi/2

// ---------------------------------------------------------------------------
// The 3-D box plot (world y is the vertical axis here; the floor is y = YWMIN)

struct FACE_C_OF_G_BLOCK {
  Array<float, 6> XF{"XF"};
  Array<float, 6> YF{"YF"};
  Array2<float, 6, 2> ZF{"ZF"};
};
extern FACE_C_OF_G_BLOCK FACE_C_OF_G;

struct VERTICES_BLOCK {
  int NVERT = 0;
  Array<float, 100> XVERT{"XVERT"};
  Array<float, 100> YVERT{"YVERT"};
};
extern VERTICES_BLOCK VERTICES;

// Rows 1..L of X(N, M) by column ISORT; ITY 1 / -1 by value up / down, 2 / -2
// by magnitude. ISTAT: 1 no columns, 2 and 4 key column out of range (no
// sort); 8 ITY unknown (set to 1), 16 L beyond N (set to N).
void SORTZZZ(float* X, int N, int M, int& L, int ISORT, int& ITY, int& ISTAT);
void MOVETO(float X, float Y);
void LINETO(float X, float Y);
void TRANSFORM1(float XA, float YA, float ZA, float& X0, float& Y0, float& Z0);
void TRANSFORM_POINT(const MAT4& Q, float XW, float YW, float ZW, float& XWT, float& YWT, float& ZWT);
void TRANSFORM_POINT1(const MAT4& Q, float XW, float YW, float ZW, float& XWT, float& YWT, float& ZWT);
void DRAW_AXES_3D(float XWMID, float YWMID, float ZWMID);
void NUMBER_X_3D(float X, float Y, float Z, float XMAX, int NDIV, bool ABOVE, float XSIZE);
void NUMBER_Y_3D(float X, float Y, float Z, float YMAX, int NDIV, bool RIGHT_OF, float XSIZE);
void NUMBER_Z_3D(float X, float Y, float Z, float ZMAX, int NDIV, bool RIGHT_OF, float XSIZE);
void NUMB_AXES_3D(float XWMID, float ZWMID, int& IDIR, float XSIZE);
void HARM_PLOT(float HARM, int ICOL);
void TRIAD(float XW, float YW, float ZW, float SIZEX, float SIZEY, float SIZEZ);
void TRIAD_DETECT(float XW, float YW, float ZW, float SIZEX, float SIZEY, float SIZEZ, int& IAXIS);
void ROTATE_AXIS(float THETA_X, float THETA_Y, float THETA_Z);

// ---------------------------------------------------------------------------
// Axis lines of 2-D graphs: the line in user coordinates, ticks and numbers in
// paper mm. NDIV > 1: the wanted divisions (the step comes back in DELTAX);
// NDIV <= 1: minus the decimals, with the step DELTAX given.

void NUMBER_X(float XMIN, float XMAX, float YMIN1, float YMAX1, int NDIV, float& DELTAX, float XTXT, float YTXT,
              int ITOP);
void NUMBER_Y(float XMIN, float XMAX, float YMIN, float YMAX, int NDIV, float& DELTAY, float XTXT, float YTXT,
              int IRIGHT);
void NUMBER_X_OLD(float XMIN, float XMAX, float YMIN1, float YMAX1, int NDIV, float& DELTAX, float XTXT, float YTXT);
void NUMBER_Y_OLD(float XMIN, float XMAX, float YMIN, float YMAX, int NDIV, float& DELTAY, float XTXT, float YTXT);
