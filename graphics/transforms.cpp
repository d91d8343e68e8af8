// The current 2-D transformation RQMAT2 (user -> paper mm) and its operators,
// the user window and clip rectangle, and the clipping of segments and boxes
// in paper coordinates. Every operator appends itself, so the newest acts
// last, in paper coordinates.
#include <algorithm>
#include <cmath>

#include "graphics/kernel.h"

// Puts RQMAT2 back to the identity. The operators below accumulate in this one matrix, so a new
// transformation starts here and is then built in call order.
void CANCEL() { TMQIDN(GSLDAT.RQMAT2); }

void SCALE2(float SX, float SY) { TMQSCA(GSLDAT.RQMAT2, SX, SY, 1.0f); }

void SHIFT2(float SX, float SY) { TMQSHF(GSLDAT.RQMAT2, SX, SY, 0.0f); }

// ANGLE is in degrees. The centre is in the coordinates the earlier operators produce, since this
// rotation acts after them.
void ROTAT2(float ANGLE, float XC, float YC) {
  const float ANGRAD = ANGLE * 1.5707964f / 90.0f;  // pi/2 in single precision
  const bool about_point = !(std::fabs(XC) < 1.0e-8f && std::fabs(YC) < 1.0e-8f);
  // Moving the centre to the origin and back keeps it fixed; a centre within 1e-8 of the origin
  // needs neither shift.
  if (about_point) TMQSHF(GSLDAT.RQMAT2, -XC, -YC, 0.0f);
  TMQROT(GSLDAT.RQMAT2, ANGRAD, 3);
  if (about_point) TMQSHF(GSLDAT.RQMAT2, XC, YC, 0.0f);
}

void SHEAR2(int IAXIS, float ANGLE) {
  const float ANGRAD = ANGLE * 0.017453291f;
  // Every angle whose cosine is below 1e-5, obtuse ones included, shears by 99999.
  float T = 99999.0f;
  if (std::cos(ANGRAD) >= 1.0e-5f) T = std::sin(ANGRAD) / std::cos(ANGRAD);
  if (IAXIS == 2) {
    TMQSHR(GSLDAT.RQMAT2, 2, 1, T);
  } else {
    TMQSHR(GSLDAT.RQMAT2, 1, 2, T);
  }
}

// Scales about the fixed point (XP, YP): with X = 2 and XP = 10, x = 12 goes to 2, then 4, then
// 14.
void ZOOMS2(float X, float Y, float XP, float YP) {
  SHIFT2(-XP, -YP);
  SCALE2(X, Y);
  SHIFT2(XP, YP);
}

// Maps the centre of the given range onto the centre of the current clip rectangle and scales the
// range to fit. Both extents must be non-zero because they are divisors.
void CENTR2(float XMIN, float XMAX, float YMIN, float YMAX, int IDIF) {
  const float XC = (XMAX - XMIN) / 2.0f + XMIN;
  const float YC = (YMAX - YMIN) / 2.0f + YMIN;
  SHIFT2(-XC, -YC);
  int IWIN;
  float XMN, XMX, YMN, YMX;
  GETWIN(IWIN, XMN, XMX, YMN, YMX);
  const float XCEN = (XMX - XMN) / 2.0f + XMN;
  const float YCEN = (YMX - YMN) / 2.0f + YMN;
  float XSCALE = (XMX - XMN) / (XMAX - XMIN);
  float YSCALE = (YMX - YMN) / (YMAX - YMIN);
  // Unless IDIF is 1, the smaller factor serves both axes, which keeps proportions. A 10 by 5
  // range in a 200 by 150 window gives 20 and 30, so 20 is used and the height fills 100 of the
  // 150.
  if (IDIF != 1) XSCALE = YSCALE = std::min(XSCALE, YSCALE);
  SCALE2(XSCALE, YSCALE);
  SHIFT2(XCEN, YCEN);
}

void WINDOR(int IXN, int IXX, int IYN, int IYX) {
  GSLDAT_BLOCK& G = GSLDAT;
  // One failing limit rejects the whole call without notice. The upper limits are tested against
  // the current maxima, so an accepted call can lower them but not raise them.
  if (0 <= IXN && IXN < IXX && IXX <= G.IQMAXX && 0 <= IYN && IYN < IYX && IYX <= G.IQMAXY) {
    G.IQMINX = IXN;
    G.IQMAXX = IXX;
    G.IQMINY = IYN;
    G.IQMAXY = IYX;
    WINGSL();
  }
}

// An empty or reversed rectangle is ignored. A valid one is stored even while IQWIND is 0, and
// limits the clipping once WINDOW sets a non-zero flag.
void WINDO2(float XMN, float XMX, float YMN, float YMX) {
  if (XMX > XMN && YMX > YMN) {
    GSLDAT.RQWMNX = XMN;
    GSLDAT.RQWMXX = XMX;
    GSLDAT.RQWMNY = YMN;
    GSLDAT.RQWMXY = YMX;
    WINGSL();
  }
}

void WINDOW(int IFLAG) {
  GSLDAT.IQWIND = IFLAG;
  WINGSL();
}

// Derives the clip rectangle from the device limits, divided by RQX and RQY to give paper units,
// and intersects it with the user window when IQWIND is non-zero. It must run after a change to
// any of these inputs, as the clipping reads only the results.
void WINGSL() {
  GSLDAT_BLOCK& G = GSLDAT;
  G.RQMINX = static_cast<float>(G.IQMINX) / G.RQX;
  G.RQMAXX = static_cast<float>(G.IQMAXX) / G.RQX;
  G.RQMINY = static_cast<float>(G.IQMINY) / G.RQY;
  G.RQMAXY = static_cast<float>(G.IQMAXY) / G.RQY;
  if (G.IQWIND == 0) {
    G.RQLCLX = G.RQMINX;
    G.RQMCLX = G.RQMAXX;
    G.RQLCLY = G.RQMINY;
    G.RQMCLY = G.RQMAXY;
  } else {
    G.RQLCLX = std::max(G.RQWMNX, G.RQMINX);
    G.RQMCLX = std::min(G.RQWMXX, G.RQMAXX);
    G.RQLCLY = std::max(G.RQWMNY, G.RQMINY);
    G.RQMCLY = std::min(G.RQWMXY, G.RQMAXY);
  }
}

void GETWIN(int& IWIN, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
  IWIN = GSLDAT.IQWIND;
  XMIN = GSLDAT.RQLCLX;
  XMAX = GSLDAT.RQMCLX;
  YMIN = GSLDAT.RQLCLY;
  YMAX = GSLDAT.RQMCLY;
}

bool CLPGSL(float X1, float Y1, float X2, float Y2, float& XNEW1, float& YNEW1, float& XNEW2, float& YNEW2,
            float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT) {
  int KODE1 = CODGSL(X1, Y1, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
  int KODE2 = CODGSL(X2, Y2, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
  // Ends sharing an outside bit lie beyond the same edge. This also rejects vertical lines left or
  // right of the box and horizontal ones above or below it, so the divisions by DX and DY below
  // never meet zero.
  if (KODE1 & KODE2) return false;
  XNEW1 = X1;
  YNEW1 = Y1;
  XNEW2 = X2;
  YNEW2 = Y2;
  const float DX = X2 - X1, DY = Y2 - Y1;
  // Each pass moves one end onto an edge, so at most four passes per end.
  for (int pass = 0; pass < 16; ++pass) {
    if (KODE1 & KODE2) return false;
    if (KODE1 == 0 && KODE2 == 0) return true;
    const bool first = KODE1 != 0;
    const int KODE = first ? KODE1 : KODE2;
    float x, y;
    // Bits are 1 left, 2 right, 4 bottom, 8 top. Corner codes go to the vertical edge first, and a
    // later pass handles any remaining height. From (-10, 5) to (30, 15) in a box 0 to 20, the
    // ends become (0, 7.5) and (20, 12.5).
    if (KODE == 2 || KODE == 6 || KODE == 10) {
      x = CLIPXR;
      y = (CLIPXR - XNEW1) / DX * DY + YNEW1;
    } else if (KODE == 4) {
      y = CLIPYB;
      x = (CLIPYB - YNEW1) / DY * DX + XNEW1;
    } else if (KODE == 8) {
      y = CLIPYT;
      x = (CLIPYT - YNEW1) / DY * DX + XNEW1;
    } else {
      x = CLIPXL;
      y = (CLIPXL - XNEW1) / DX * DY + YNEW1;
    }
    if (first) {
      XNEW1 = x;
      YNEW1 = y;
      KODE1 = CODGSL(x, y, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
    } else {
      XNEW2 = x;
      YNEW2 = y;
      KODE2 = CODGSL(x, y, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
    }
  }
  return false;
}

// COMP tells whether a corner lies outside and is written only when the result is true.
bool OVRGSL(float X1, float Y1, float X2, float Y2, float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT,
            bool& COMP) {
  const int KODE1 = CODGSL(X1, Y1, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
  const int KODE2 = CODGSL(X2, Y2, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
  if (KODE1 & KODE2) return false;
  COMP = !(KODE1 == 0 && KODE2 == 0);
  return true;
}

bool CLBGSL(float X1, float Y1, float X2, float Y2, float& XNEW1, float& YNEW1, float& XNEW2, float& YNEW2,
            float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT) {
  bool COMP = false;
  if (!OVRGSL(X1, Y1, X2, Y2, CLIPXL, CLIPXR, CLIPYB, CLIPYT, COMP)) return false;
  XNEW1 = X1;
  YNEW1 = Y1;
  XNEW2 = X2;
  YNEW2 = Y2;
  if (!COMP) return true;
  // Each corner moves straight to the nearest limits, not along a line, since the two points span
  // an upright box: (-5, 5) to (15, 30) in 0 to 20 becomes (0, 5) to (15, 20).
  auto clamp_corner = [&](float& x, float& y) {
    const int k = CODGSL(x, y, CLIPXL, CLIPXR, CLIPYB, CLIPYT);
    if (k & 1) x = CLIPXL;
    if (k & 2) x = CLIPXR;
    if (k & 4) y = CLIPYB;
    if (k & 8) y = CLIPYT;
  };
  clamp_corner(XNEW1, YNEW1);
  clamp_corner(XNEW2, YNEW2);
  return true;
}

// Clips a user segment in paper coordinates and returns the visible part in user coordinates. When
// nothing is visible, the outputs hold the unclipped paper coordinates.
bool GSLTST(float X1, float Y1, float X2, float Y2, float& XC1, float& YC1, float& XC2, float& YC2) {
  const GSLDAT_BLOCK& G = GSLDAT;
  float Z;
  TMQNEW(G.RQMAT2, X1, Y1, 0.0f, XC1, YC1, Z);
  TMQNEW(G.RQMAT2, X2, Y2, 0.0f, XC2, YC2, Z);
  float A1, B1, A2, B2;
  if (!CLPGSL(XC1, YC1, XC2, YC2, A1, B1, A2, B2, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY)) return false;
  // Preset with the paper values, which stay for a singular matrix.
  XC1 = A1;
  YC1 = B1;
  XC2 = A2;
  YC2 = B2;
  TMQWRL(G.RQMAT2, A1, B1, XC1, YC1);
  TMQWRL(G.RQMAT2, A2, B2, XC2, YC2);
  return true;
}
