// The plotting toolkit (graph frames, markers, lines, numbers, tick steps,
// degree trigonometry, a matrix product) and the stroke-font text.
#pragma once

#include <cstddef>
#include <string_view>

#include "graphics/kernel.h"
#include "platform/text.h"

// ---------------------------------------------------------------------------
// Graph frames, markers, lines, numbers

void SETGRAPH(float SXMIN, float SXMAX, float SYMIN, float SYMAX, float XMIN1, float XMAX1, float YMIN1,
              float YMAX1, int IFILL, int& INEW, int IDIFF, float XSCAL, float YSCAL, bool BORDER);
void PLUS(float X, float Y);
void SQUARE(float X, float Y);
void POINT(float X, float Y);
void MOVTO2(float X, float Y);
void LINTO2(float X, float Y);
void DRWLIN(float X1, float Y1, float X2, float Y2, int ICOL);
void NUMBER_XY(float X, float Y, float VAL, int I, int J, float WIDE, float HIGH, bool CENT, bool RIGHT);
void NUMBER_XY_ANG(float X, float Y, float VAL, int I, int J, float WIDE, float HIGH, bool CENT, bool RIGHT,
                   float ANG);
void GET_TIC_DELTA(float RANGE, int NDIV, float& DELTAY, int& IDEC);
// The text of a number label: VAL in a field of I characters (1..20; J < 0 as
// the integer INT(VAL x 1.000001), else J decimals), asterisks when it does
// not fit, all blanks removed.
Text<20> NUMBER_FIELD(float VAL, int I, int J);
// An axis number: NINT(VAL) in 12 characters when IDEC <= 0, else IDEC
// decimals; blanks removed.
Text<80> AXIS_NUMBER(float VAL, int IDEC);

float SIND(float A);
float COSD(float A);
float TAND(float A);
float ASIND(float A);
float ACOSD(float A);
float ATAND(float A);

// C(1:M1, 1:P1) = A(1:M1, 1:N1) . B(1:N1, 1:P1); A(M, N), B(N, P), C(M, P) by
// columns. C may be B, not A.
void PROD(const float* A, const float* B, float* C, int M, int N, int P, int M1, int N1, int P1);

// Facilities without callers in the program.
void DRAW_CURVE_UNI(const float* Y, int N, int INC, float XMIN, float XMAX, int ILINE, int IPOINT, int ICOL);
void DRAW_ICURVE_UNI(int (*IY)(int), int N, int INC, float XMIN, float XMAX, int ILINE, int IPOINT, int ICOL);
void DRAW_CURVE(const float* X, const float* Y, int N, int INC, int ILINE, int IPOINT, int ICOL);
void DRAW_CURVE_CLIP(const float* X, const float* Y, int N, int INC, int ILINE, int IPOINT, int ICOL);
void VECTO2_LOGLOG(float X, float Y, int IVIS);
void DRWLOGLOGLINE(float X1, float Y1, float X2, float Y2, int ICOL);
void DRWLOGLOGPLUS(float X1, float Y1, int ICOL);
void ARC(float XCEN, float YCEN, float RADIUS, float THETA1, float THETA2, int ISMOOTH);
void ROTX(float* P, float THETA, float Y0, float Z0);
void ROTY(float* P, float THETA, float X0, float Z0);
void ROTZ(float* P, float THETA, float X0, float Y0);
void SHAPEFILL(int IFILL, int IBORD);
void SECTO3(float RAD, float O1, float O2, const MAT4& TRMAT, int IDIR, int IV, int IWIN);

// ---------------------------------------------------------------------------
// Stroke-font text

struct TEXT_BLOCK {
  int ITXTYPE = 0;
  Text<132> LINE;
  int ICHSET = 0;
  float XSIZE = 0, YSIZE = 0;
  float DXSIZE = 0, DYSIZE = 0;
  float XSLANT = 0, YSLANT = 0;
  float XSTART = 0, YSTART = 0, ZSTART = 0;
  float XINC = 0, YINC = 0, ZINC = 0;
  float XROT = 0, YROT = 0, ZROT = 0;
  float RSTART = 0, THSTART = 0, RINC = 0, THINC = 0;
  int IDIR = 0;
  float HSTART = 0, HINC = 0, PHISTART = 0, PHINC = 0;
  int IREP = 0;
  Text<132> LINA;
  int IROTTXT = 0;
};
extern TEXT_BLOCK TEXT;

// The glyphs: glyph g (1..95 set 1, 96..190 set 2, character code - 31 within
// a set) starts at word LCHRS(g) of LCHSET. A word holds two strokes of 16
// bits, the low half first: low byte x (bits 0-6) with the pen flag in bit 7
// (1 = draw), high byte y (bits 0-6) with the last-stroke flag in bit 7. The
// cell: x 0..96 one character width, baseline y = 32, 64 units one height.
struct CHARS_BLOCK {
  CHARS_BLOCK();
  Array<int, 190> LCHRS{"LCHRS"};
  Array<int, 1100> LCHSET{"LCHSET"};
  int LCREAD = 0;
};
extern CHARS_BLOCK CHARS;

void PLOT_TEXT(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ);
void PLOT_TEXT_C(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ);
void PLOT_TEXT_R(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ);
void PLOT_TEXT_CC(std::string_view TEXT_IN, float X, float Y, float XCSIZE, float YCSIZE, float THETAZ);
template <std::size_t N>
void PLOT_TEXT(const Text<N>& T, float X, float Y, float XC, float YC, float TH) { PLOT_TEXT(T.view(), X, Y, XC, YC, TH); }
template <std::size_t N>
void PLOT_TEXT_C(const Text<N>& T, float X, float Y, float XC, float YC, float TH) { PLOT_TEXT_C(T.view(), X, Y, XC, YC, TH); }
template <std::size_t N>
void PLOT_TEXT_R(const Text<N>& T, float X, float Y, float XC, float YC, float TH) { PLOT_TEXT_R(T.view(), X, Y, XC, YC, TH); }
template <std::size_t N>
void PLOT_TEXT_CC(const Text<N>& T, float X, float Y, float XC, float YC, float TH) { PLOT_TEXT_CC(T.view(), X, Y, XC, YC, TH); }
void WRITE_STR_V();
// The character cells TEXT_IN takes: its characters without the trailing
// blanks and the control pairs, a character beyond ASCII as many as it draws
// (a sharp s two).
int TEXT_CELLS(std::string_view TEXT_IN);
// How texts reach the device. A text wholly inside the clip window goes to
// the device in one call (WHOLE_RUNS), and on a graph window its pixels are
// kept between redraws and replayed while all it depends on is unchanged
// (KEEP_PIXELS, which needs WHOLE_RUNS). Both off: point by point, as any
// line. The pictures are the same either way. LOOKED_UP counts the labels
// looked for among the kept pixels (to replay or to keep them): none while
// KEEP_PIXELS is off.
struct LABEL_DRAWING_BLOCK {
  bool WHOLE_RUNS = true;
  bool KEEP_PIXELS = true;
  long LOOKED_UP = 0;
};
extern LABEL_DRAWING_BLOCK LABEL_DRAWING;
// Every kept label's pixels forgotten: the next redraw draws every stroke.
void FORGET_LABEL_PIXELS();
void POS_CHAR(int LX, int LY, int IPEN, const MAT4& POSMAT, int ISUB_SUP);
void SET_1_TR_MAT(float TX, float TY, float TZ, float XSH, float YSH, float ZSH, float& XSC, float& YSC, float& ZSC,
                  MAT4& TRMATS1);
