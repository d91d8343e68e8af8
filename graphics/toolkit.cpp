// The plotting toolkit: graph frames mapped onto a data range, markers of a
// fixed pixel size, lines in user coordinates, numbers in fixed-width fields
// drawn with the stroke font, round tick steps, trigonometry in degrees and a
// general matrix product.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "graphics/device.h"
#include "graphics/toolkit.h"
#include "platform/format.h"
#include "platform/numbers.h"

namespace {

// pi/2 in single precision, as every degree conversion of the toolkit uses it.
constexpr float HALF_PI = 1.5707964f;

}  // namespace

// ---------------------------------------------------------------------------
// Graph frames

void SETGRAPH(float SXMIN, float SXMAX, float SYMIN, float SYMAX, float XMIN1, float XMAX1, float YMIN1,
              float YMAX1, int IFILL, int& INEW, int IDIFF, float XSCAL, float YSCAL, bool BORDER) {
  // 1. Normal drawing, no user window, user coordinates = paper mm.
  XOROFF();
  WINDOW(0);
  CANCEL();
  int IDEV, IBAUD;
  GETTRM(IDEV, IBAUD);
  const bool printer_driver_on = PRINTER_INIT.PRINTER_ENGAGED && IDEV != 999009 && IDEV != 999500;
  // 2. The fill; black and white swap so that the frame stands out.
  if (INEW > 0 && !IS_HPGL_PLOTTER(IDEV)) {
    NEW_POLY();
    CREATE_POLY(SXMIN, SYMIN);
    CREATE_POLY(SXMAX, SYMIN);
    CREATE_POLY(SXMAX, SYMAX);
    CREATE_POLY(SXMIN, SYMAX);
    CREATE_POLY(SXMIN, SYMIN);
    int F;
    if (printer_driver_on) {
      F = (IFILL == IBLACK()) ? IWHITE() : IFILL;
    } else {
      F = (IFILL == IWHITE()) ? IBLACK() : IFILL;
    }
    FILL_POLY(F);
  }
  // 3. Insets of the printer drivers.
  float left = 0.0f, bottom = 0.0f, top = 0.0f;
  if (IS_PRINTER_DRIVER(IDEV)) {
    left = 27.0f;
    bottom = 8.0f;
    top = 15.0f;
  }
  // 4. The frame in raster units.
  int IX1, IY1, IX2, IY2;
  CURGSL(SXMIN + left, SYMIN + bottom, IX1, IY1);
  CURGSL(SXMAX, SYMAX - top, IX2, IY2);
  const int IXMIN = std::max(std::min(IX1, IX2), 0);
  const int IYMIN = std::max(std::min(IY1, IY2), 0);
  const int IXMAX = std::max(IX1, IX2) - 1;
  const int IYMAX = std::max(IY1, IY2) - 1;
  // 5. The border.
  if (BORDER) {
    int c;
    if (printer_driver_on) {
      c = IBLACK();
    } else if ((IDEV >= 900000 && IDEV <= 900003) || IDEV == 910000) {
      c = std::abs(IFILL);
    } else {
      c = IWHITE();
    }
    COLOUR(c);
    VECTOR(IXMIN, IYMIN, 0);
    VECTOR(IXMIN, IYMAX, 1);
    VECTOR(IXMAX, IYMAX, 1);
    VECTOR(IXMAX, IYMIN, 1);
    VECTOR(IXMIN, IYMIN, 1);
  }
  // 6. The frame clips.
  WINDOW(1);
  WINDO2(SXMIN + left, SXMAX, SYMIN + bottom, SYMAX - top);
  // 7. A caller's own flag fills only the first time.
  INEW = 0;
  // 8. The data range, widened by the spare share of the frame.
  const float FX = (1.0f - XSCAL) / 2.0f, FY = (1.0f - YSCAL) / 2.0f;
  const float DX = (XMAX1 - XMIN1) * FX, DY = (YMAX1 - YMIN1) * FY;
  CENTR2(XMIN1 - DX, XMAX1 + DX, YMIN1 - DY, YMAX1 + DY, IDIFF);
}

// ---------------------------------------------------------------------------
// Markers

namespace {

// A marker needs its centre as the raster point in hand; a centre outside the
// clip rectangle would leave the pen at the previous point, so it is skipped.
bool move_to_marker(float X, float Y) {
  const GSLDAT_BLOCK& G = GSLDAT;
  float XP, YP, ZP;
  TMQNEW(G.RQMAT2, X, Y, 0.0f, XP, YP, ZP);
  if (CODGSL(XP, YP, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY) != 0 || std::isnan(XP) || std::isnan(YP))
    return false;
  MOVTO2(X, Y);
  RELTIV(1);
  return true;
}

void square_marker(float X, float Y, float half, float side) {
  const int h = NINT_OF(half * SYM_SCALE.SSCALE), d = NINT_OF(side * SYM_SCALE.SSCALE);
  if (!move_to_marker(X, Y)) return;
  const int ix[] = {h, 0, -d, 0, d, -h}, iy[] = {h, -d, 0, d, 0, -h}, iv[] = {0, 1, 1, 1, 1, 0};
  VECTOR_RUN(ix, iy, iv, 6);
  RELTIV(0);
}

}  // namespace

void PLUS(float X, float Y) {
  const int a = NINT_OF(3.0f * SYM_SCALE.SSCALE), b = NINT_OF(6.0f * SYM_SCALE.SSCALE);
  if (!move_to_marker(X, Y)) return;
  const int ix[] = {0, 0, 0, a, -b, a}, iy[] = {a, -b, a, 0, 0, 0}, iv[] = {0, 1, 0, 0, 1, 0};
  VECTOR_RUN(ix, iy, iv, 6);
  RELTIV(0);
}

void SQUARE(float X, float Y) { square_marker(X, Y, 3.0f, 6.0f); }

void POINT(float X, float Y) { square_marker(X, Y, 1.0f, 2.0f); }

// ---------------------------------------------------------------------------
// Lines

void MOVTO2(float X, float Y) { VECTO2(X, Y, 0); }

void LINTO2(float X, float Y) { VECTO2(X, Y, 1); }

void DRWLIN(float X1, float Y1, float X2, float Y2, int ICOL) {
  COLOUR(ICOL);
  MOVTO2(X1, Y1);
  LINTO2(X2, Y2);
}

// ---------------------------------------------------------------------------
// Numbers

Text<20> NUMBER_FIELD(float VAL, int I, int J) {
  const int width = std::clamp(I, 1, 20);  // the text holds 20 characters
  // The one field of (Iw) or (Fw.d), laid out by its edit alone.
  std::string s;
  if (J < 0) {
    // The factor lifts a value a hair below a whole number over it.
    s = FMT_I(INT_OF(VAL * 1.000001f), width);
  } else {
    s = FMT_F_SINGLE(VAL, width, std::min(J, 999));
  }
  Text<20> t = s;
  NOSPACE(t);
  return t;
}

Text<80> AXIS_NUMBER(float VAL, int IDEC) {
  std::string s;
  if (IDEC <= 0) {
    s = FORMAT("(I12)", {NINT_OF(VAL)});
  } else {
    char fmt[32];
    std::snprintf(fmt, sizeof fmt, "(f12.%03d)", std::min(IDEC, 999));
    s = FORMAT(fmt, {VAL});
  }
  Text<80> t = s;
  NOSPACE(t);
  return t;
}

void NUMBER_XY(float X, float Y, float VAL, int I, int J, float WIDE, float HIGH, bool CENT, bool RIGHT) {
  const Text<20> t = NUMBER_FIELD(VAL, I, J);
  if (CENT) {
    PLOT_TEXT_C(t, X, Y, WIDE, HIGH, 0.0f);
  } else if (RIGHT) {
    const float N = static_cast<float>(t.len_trim());
    PLOT_TEXT(t, X - N * WIDE * 1.5f, Y, WIDE, HIGH, 0.0f);
  } else {
    PLOT_TEXT(t, X, Y, WIDE, HIGH, 0.0f);
  }
}

void NUMBER_XY_ANG(float X, float Y, float VAL, int I, int J, float WIDE, float HIGH, bool CENT, bool RIGHT,
                   float ANG) {
  const Text<20> t = NUMBER_FIELD(VAL, I, J);
  if (CENT) {
    PLOT_TEXT_C(t, X, Y, WIDE, HIGH, ANG);
  } else if (RIGHT) {
    const float N = static_cast<float>(t.len_trim());
    PLOT_TEXT(t, X - N * COSD(ANG) * WIDE * 1.5f, Y - N * SIND(ANG) * WIDE * 1.5f, WIDE, HIGH, ANG);
  } else {
    PLOT_TEXT(t, X, Y, WIDE, HIGH, ANG);
  }
}

// ---------------------------------------------------------------------------
// Tick steps

void GET_TIC_DELTA(float RANGE, int NDIV, float& DELTAY, int& IDEC) {
  static const float STEP[30] = {1.0e-4f, 2.0e-4f, 5.0e-4f, 0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f,
                                 0.2f,    0.5f,    1.0f,    2.0f,   5.0f,   10.0f,  20.0f, 50.0f, 100.0f, 200.0f,
                                 500.0f,  1000.0f, 2000.0f, 5000.0f, 1.0e4f, 2.0e4f, 5.0e4f, 1.0e5f, 5.0e5f, 1.0e6f};
  static const int DECIMALS[30] = {4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1,
                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Fewer than one division counts as one; the nearest step wins whatever the
  // distance, so large steps get the largest entry and a non-finite one the first.
  const float D = RANGE / static_cast<float>(std::max(NDIV, 1));
  int chosen = 0;
  if (std::isfinite(D)) {
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 30; ++i) {
      const float E = std::fabs(STEP[i] - D);
      if (E < best) {
        best = E;
        chosen = i;
      }
    }
  }
  DELTAY = STEP[chosen];
  IDEC = DECIMALS[chosen];
}

// ---------------------------------------------------------------------------
// Trigonometry in degrees

float SIND(float A) { return std::sin(A / 90.0f * HALF_PI); }
float COSD(float A) { return std::cos(A / 90.0f * HALF_PI); }
float TAND(float A) { return std::tan(A / 90.0f * HALF_PI); }
float ASIND(float A) { return std::asin(A) * 90.0f / HALF_PI; }
float ACOSD(float A) { return std::acos(A) * 90.0f / HALF_PI; }
float ATAND(float A) { return std::atan(A) * 90.0f / HALF_PI; }

// ---------------------------------------------------------------------------
// Matrix product

void PROD(const float* A, const float* B, float* C, int M, int N, int P, int M1, int N1, int P1) {
  (void)P;
  constexpr int SCRATCH = 300;
  float TMP[SCRATCH];
  N1 = std::min(N1, SCRATCH);  // the scratch column holds 300 values
  for (int K = 0; K < P1; ++K) {
    for (int J = 0; J < N1; ++J) TMP[J] = B[J + K * N];
    for (int I = 0; I < M1; ++I) {
      float s = 0.0f;
      for (int J = 0; J < N1; ++J) s = s + A[I + J * M] * TMP[J];
      C[I + K * M] = s;
    }
  }
}

// ---------------------------------------------------------------------------
// Facilities without callers

namespace {

void curve(const float* X, const float* Y, int (*IY)(int), int N, int INC, float XMIN, float XMAX, bool uniform,
           int ILINE, int IPOINT, int ICOL, bool lines_clipped) {
  COLOUR(ICOL);
  const float DX = uniform ? (XMAX - XMIN) / static_cast<float>(N - 1) : 0.0f;
  const int step = std::max(INC, 1);
  bool first = true;
  for (int I = 1; I <= N; I += step) {
    float x;
    if (uniform) {
      x = static_cast<float>(I - 1) * DX + XMIN;
      if (!(XMIN <= x && x <= XMAX)) continue;
    } else {
      x = X[I - 1];
    }
    const float y = IY ? static_cast<float>(IY(I)) : Y[I - 1];
    if (ILINE == 1) {
      if (lines_clipped) {
        VECTO2_CLIP(x, y, first ? 0 : 1);
      } else if (first) {
        MOVTO2(x, y);
      } else {
        LINTO2(x, y);
      }
    }
    first = false;
    if (IPOINT == 1) POINT(x, y);
  }
}

}  // namespace

void DRAW_CURVE_UNI(const float* Y, int N, int INC, float XMIN, float XMAX, int ILINE, int IPOINT, int ICOL) {
  curve(nullptr, Y, nullptr, N, INC, XMIN, XMAX, true, ILINE, IPOINT, ICOL, false);
}

void DRAW_ICURVE_UNI(int (*IY)(int), int N, int INC, float XMIN, float XMAX, int ILINE, int IPOINT, int ICOL) {
  curve(nullptr, nullptr, IY, N, INC, XMIN, XMAX, true, ILINE, IPOINT, ICOL, false);
}

void DRAW_CURVE(const float* X, const float* Y, int N, int INC, int ILINE, int IPOINT, int ICOL) {
  curve(X, Y, nullptr, N, INC, 0.0f, 0.0f, false, ILINE, IPOINT, ICOL, false);
}

void DRAW_CURVE_CLIP(const float* X, const float* Y, int N, int INC, int ILINE, int IPOINT, int ICOL) {
  curve(X, Y, nullptr, N, INC, 0.0f, 0.0f, false, ILINE, IPOINT, ICOL, true);
}

void VECTO2_LOGLOG(float X, float Y, int IVIS) {
  if (X > 0.0f && Y > 0.0f) VECTO2(std::log10(X), std::log10(Y), IVIS);
}

void DRWLOGLOGLINE(float X1, float Y1, float X2, float Y2, int ICOL) {
  if (X1 > 0.0f && Y1 > 0.0f && X2 > 0.0f && Y2 > 0.0f)
    DRWLIN(std::log10(X1), std::log10(Y1), std::log10(X2), std::log10(Y2), ICOL);
}

void DRWLOGLOGPLUS(float X1, float Y1, int ICOL) {
  COLOUR(ICOL);
  if (X1 > 0.0f && Y1 > 0.0f) PLUS(std::log10(X1), std::log10(Y1));
}

void ARC(float XCEN, float YCEN, float RADIUS, float THETA1, float THETA2, int ISMOOTH) {
  const float DTHETA = (THETA2 - THETA1) / static_cast<float>(ISMOOTH);
  float THETA = THETA1;
  MOVTO2(XCEN + RADIUS * COSD(THETA1), YCEN + RADIUS * SIND(THETA1));
  for (int k = 0; k < ISMOOTH; ++k) {
    THETA += DTHETA;
    LINTO2(XCEN + RADIUS * COSD(THETA), YCEN + RADIUS * SIND(THETA));
  }
}

namespace {

// The row-form turn built with the 2-D helpers, applied to P as a column.
void turn_point(float* P, float THETA, float sx, float sy, float sz, int axis) {
  MAT4 R{"point turn"};
  TMQIDN(R);
  TMQSHF(R, -sx, -sy, -sz);
  TMQROT(R, -THETA * HALF_PI / 90.0f, axis);
  TMQSHF(R, sx, sy, sz);
  PROD(R.data(), P, P, 4, 4, 1, 4, 4, 1);
}

}  // namespace

void ROTX(float* P, float THETA, float Y0, float Z0) { turn_point(P, THETA, 0.0f, Y0, Z0, 1); }
void ROTY(float* P, float THETA, float X0, float Z0) { turn_point(P, THETA, X0, 0.0f, Z0, 2); }
void ROTZ(float* P, float THETA, float X0, float Y0) { turn_point(P, THETA, X0, Y0, 0.0f, 3); }

void SHAPEFILL(int, int) {}

void SECTO3(float RAD, float O1, float O2, const MAT4& TRMAT, int IDIR, int IV, int IWIN) {
  (void)IWIN;  // the line-style window of the stroke layer; lines are drawn solid
  GSLDAT_BLOCK& G = GSLDAT;
  const float TWOPI = 2.0f * PI;
  // 1. The start, reached before TRMAT is applied.
  VECTO2(RAD * COSD(O1), RAD * SIND(O1), 0);
  const int saved_absl = G.IQABSL;
  G.IQABSL = 1;
  if (RAD > 0.0f) {
    const float ANG1 = O1 * PI / 180.0f, ANG2 = O2 * PI / 180.0f;
    float ANGLE;
    if (IDIR == 1) {
      ANGLE = (ANG1 == ANG2) ? -TWOPI : (ANG2 < ANG1) ? ANG1 - ANG2 - TWOPI : ANG1 - ANG2;
    } else {
      ANGLE = (ANG1 == ANG2) ? TWOPI : (ANG2 < ANG1) ? ANG1 - ANG2 : ANG1 - ANG2 + TWOPI;
    }
    auto through = [&](double angl, int pen) {
      const float p[4] = {RAD * static_cast<float>(std::cos(angl)), RAD * static_cast<float>(std::sin(angl)), 0.0f,
                          1.0f};
      float q[4];
      PROD(TRMAT.data(), p, q, 4, 4, 1, 4, 4, 1);
      VECTO2(q[0], q[1], pen);
    };
    // 2. The intermediate points, each placed through TRMAT.
    if (IV != 0) {
      float XCP, YCP, ZCP;
      TMQNEW(G.RQMAT2, 0.0f, 0.0f, 0.0f, XCP, YCP, ZCP);
      const double ddx = static_cast<double>(XCP) - G.RQTRAX, ddy = static_cast<double>(YCP) - G.RQTRAY;
      const double DRAD = static_cast<double>(G.IQMAXX - G.IQMINX) * std::sqrt(ddx * ddx + ddy * ddy) /
                          (static_cast<double>(G.RQMAXX) - G.RQMINX);
      const double DADJ = DRAD - 1.0;
      double ARC = PI / 2.0;
      if (DADJ >= 1.0) ARC = std::atan(std::sqrt(std::fabs(2.0 * DRAD - 1.0)) / DADJ);
      if (ANGLE < 0.0f) ARC = -ARC;
      const int N = INT_OF(std::min(std::fabs(ANGLE / ARC), 100000.0));
      double ANGL = ANG1;
      for (int I = 1; I <= N + 1; ++I) {
        through(ANGL, I == 1 ? 0 : IV);
        ANGL -= ARC;
      }
    }
    // 3. The end point.
    through(O2 == O1 ? ANG1 : ANG1 - ANGLE, IV);
  }
  G.IQABSL = saved_absl;
}
