// The kernel's drawing pipeline and locator input: moves and lines in user
// coordinates (through RQMAT2 and the clip rectangle) and in raster units,
// circular arcs with a one-raster-unit chord tolerance, colour selection with
// the pen map, and the mouse position turned back into user coordinates.
#include <cmath>
#include <cstdlib>

#include "graphics/device.h"
#include "graphics/protocols.h"
#include "platform/numbers.h"

PENMAP1_BLOCK PENMAP1;
PENMAP_BLOCK PENMAP;
LINE_RUNS_BLOCK LINE_RUNS;

PENMAP_BLOCK::PENMAP_BLOCK() {
  static const int pens[16] = {1, 3, 4, 3, 2, 2, 4, 6, 6, 3, 4, 3, 2, 2, 5, 1};
  static const int palette[16] = {0, 10, 12, 9, 14, 11, 13, 15, 8, 2, 4, 1, 3, 6, 5, 7};
  for (int i = 0; i < 16; ++i) {
    IPM(i) = pens[i];
    IPMPC(i) = palette[i];
  }
}

void BUFGSL(int IADE) {
  GSLDAT_BLOCK& G = GSLDAT;
  if (IS_TERMINAL(G.IQDEVC)) {
    G.IQNWRD += 1;
    G.IQBUFF(G.IQNWRD) = IADE;
    if (G.IQNWRD >= 80) WRTGSL();
  } else if (IADE == G.IPQQGS) {
    HPANDCIL.IDRAW = 0;
  }
}

void GSFGSL() {
  GSLDAT_BLOCK& G = GSLDAT;
  BUFGSL(G.IPQQGS);
  G.IQVSBL = 0;
  if (IS_TERMINAL(G.IQDEVC)) {
    if (G.IQBLOK == 1) {
      BUFGSL(G.IPQESC);
      BUFGSL(G.IPQSTX);
    }
    if (G.IQERSE == 1) {
      BUFGSL(G.IPQESC);
      BUFGSL(G.IPQDLE);
    }
  }
}

namespace {

// Step 5 of RASGSL: the visible end to the device.
inline void send_visible_end(float X2, float Y2) {
  GSLDAT_BLOCK& G = GSLDAT;
  int IX, IY;
  CURGSL(X2, Y2, IX, IY);
  G.IQCURX = IX;
  G.IQCURY = IY;
  G.IQUSER = 1;
  G.RQCLPX = X2;
  G.RQCLPY = Y2;
  BITGSL();
}

// RASGSL of the current point (XC, YC), as the caller holds it: read back
// from memory just after it was stored, it would wait for the stores.
void raster_step(float XC, float YC) {
  GSLDAT_BLOCK& G = GSLDAT;
  // 1 and 2. The previous and the new point on paper.
  const float XL = G.RQTRAX, YL = G.RQTRAY;
  float XT, YT, Z;
  TMQNEW(G.RQMAT2, XC, YC, 0.0f, XT, YT, Z);
  G.RQTRAX = XT;
  G.RQTRAY = YT;
  // 3. Clip; a wholly invisible step sends nothing. Both ends inside: what
  // CLPGSL gives for them (the step starts at the previous point), without
  // the call.
  if (G.IQBLOK != 1 && CODGSL(XL, YL, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY) == 0 &&
      CODGSL(XT, YT, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY) == 0) {
    send_visible_end(XT, YT);
    return;
  }
  float X1, Y1, X2, Y2;
  const bool visible = (G.IQBLOK == 1) ? CLBGSL(XL, YL, XT, YT, X1, Y1, X2, Y2, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY)
                                       : CLPGSL(XL, YL, XT, YT, X1, Y1, X2, Y2, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY);
  if (!visible) return;
  // 4. A visible part that starts off the previous point starts with a move.
  if (std::fabs(X1 - XL) > 1.0e-8f || std::fabs(Y1 - YL) > 1.0e-8f) {
    BUFGSL(G.IPQQGS);
    if (G.IQVSBL == 1) {
      CURGSL(X1, Y1, G.IQCURX, G.IQCURY);
      G.IQUSER = 1;
      BITGSL();
    }
  }
  // 5. The visible end.
  send_visible_end(X2, Y2);
}

}  // namespace

void RASGSL() { raster_step(GSLDAT.RQCURX, GSLDAT.RQCURY); }

void VECTO2(float X, float Y, int IV) {
  GSLDAT_BLOCK& G = GSLDAT;
  if (G.IQABSL == 1) {
    G.RQCURX = X;
    G.RQCURY = Y;
  } else {
    G.RQCURX += X;
    G.RQCURY += Y;
  }
  G.IQVSBL = 1;
  if (IV == 0) {
    GSFGSL();
    RASGSL();
    return;
  }
  raster_step(G.RQCURX, G.RQCURY);
}

namespace {

bool is_window_or_printer(int dev) { return (dev >= 900000 && dev <= 900003) || dev == 910000; }

// The state VECTO2 leaves after the last point of a run, every point of
// which was inside the clip window.
void take_run_end(const RUN_END& e) {
  GSLDAT_BLOCK& G = GSLDAT;
  G.RQCURX = e.RQCURX;
  G.RQCURY = e.RQCURY;
  G.RQTRAX = G.RQCLPX = e.RQTRAX;
  G.RQTRAY = G.RQCLPY = e.RQTRAY;
  G.IQCURX = COORD.IXCUR = e.IQCURX;
  G.IQCURY = COORD.IYCUR = e.IQCURY;
  G.IQVSBL = e.IQVSBL;
  HPANDCIL.IDRAW = 1;
  for (int k = 1; k <= 4; ++k) G.IQLBYT(k) = G.IQCBYT(k);
  G.IQUSER = 0;
}

}  // namespace

bool VECTO2_RUN_ALLOWED() {
  const GSLDAT_BLOCK& G = GSLDAT;
  return G.IQABSL == 1 && G.IQBLOK != 1 && is_window_or_printer(G.IQDEVC) &&
         CODGSL(G.RQTRAX, G.RQTRAY, G.RQLCLX, G.RQMCLX, G.RQLCLY, G.RQMCLY) == 0;
}

bool VECTO2_RUN(const float* X, const float* Y, const int* PEN, int n, RUN_END& end, std::uint64_t& serial,
                std::vector<std::int32_t>* pixels) {
  serial = 0;
  if (n <= 0 || PEN[0] != 0 || !VECTO2_RUN_ALLOWED()) return false;
  const GSLDAT_BLOCK& G = GSLDAT;
  // not reset: scratch for one run's raster points, filled before each use
  static std::vector<int> raster_x, raster_y;
  if (raster_x.size() < static_cast<std::size_t>(n)) {
    raster_x.resize(static_cast<std::size_t>(n));
    raster_y.resize(static_cast<std::size_t>(n));
  }
  int* const RX = raster_x.data();
  int* const RY = raster_y.data();
  // TMQNEW, CODGSL and CURGSL with what they read taken once: the same
  // operations in the same order. Z is 0 at every point, so a31 Z is the
  // same product at each.
  const float Z = 0.0f;
  const float a11 = G.RQMAT2(1, 1), a21 = G.RQMAT2(2, 1), a31z = G.RQMAT2(3, 1) * Z, a41 = G.RQMAT2(4, 1);
  const float a12 = G.RQMAT2(1, 2), a22 = G.RQMAT2(2, 2), a32z = G.RQMAT2(3, 2) * Z, a42 = G.RQMAT2(4, 2);
  const float XL = G.RQLCLX, XR = G.RQMCLX, YB = G.RQLCLY, YT0 = G.RQMCLY;
  const int IXMIN = G.IQMINX, IXMAX = G.IQMAXX, IYMIN = G.IQMINY, IYMAX = G.IQMAXY;
  const float XSPAN = static_cast<float>(IXMAX - IXMIN), YSPAN = static_cast<float>(IYMAX - IYMIN);
  const float X0 = G.RQMINX, Y0 = G.RQMINY, XW = G.RQMAXX - G.RQMINX, YW = G.RQMAXY - G.RQMINY;
  // 1. Every point on paper, as raster_step puts it there, and its clip
  // code; one point outside the clip window and the run goes point by
  // point. 2. With both ends of every step inside, each point is the
  // visible end raster_step sends: a move after a pen-up, else a line.
  // Written without branches (raster_of's clamps as comparisons, the codes
  // gathered over the whole run), so that the compiler takes several
  // points at once: the same operations on each.
  int outside = 0;
  for (int k = 0; k < n; ++k) {
    const float XT = a11 * X[k] + a21 * Y[k] + a31z + a41;
    const float YT = a12 * X[k] + a22 * Y[k] + a32z + a42;
    outside |= (XT < XL) | (XT > XR) | (YT < YB) | (YT > YT0);
    RX[k] = kernel_detail::raster_of(XSPAN * ((XT - X0) / XW), IXMIN, IXMAX);
    RY[k] = kernel_detail::raster_of(YSPAN * ((YT - Y0) / YW), IYMIN, IYMAX);
  }
  if (outside != 0) return false;
  serial = PCDRWRUN(RX, RY, PEN, n, pixels);
  end.RQCURX = X[n - 1];
  end.RQCURY = Y[n - 1];
  end.RQTRAX = a11 * X[n - 1] + a21 * Y[n - 1] + a31z + a41;
  end.RQTRAY = a12 * X[n - 1] + a22 * Y[n - 1] + a32z + a42;
  end.IQCURX = RX[n - 1];
  end.IQCURY = RY[n - 1];
  end.IQVSBL = PEN[n - 1] != 0 ? 1 : 0;
  take_run_end(end);
  return true;
}

void VECTO2_LINES(const float* X, const float* Y, const int* PEN, int n) {
  RUN_END end;
  std::uint64_t serial = 0;
  if (LINE_RUNS.ON && VECTO2_RUN(X, Y, PEN, n, end, serial, nullptr)) return;
  for (int k = 0; k < n; ++k) VECTO2(X[k], Y[k], PEN[k]);
}

bool VECTO2_REPLAY(const RUN_END& end, std::uint64_t serial, const std::vector<std::int32_t>& pixels) {
  if (!VECTO2_RUN_ALLOWED() || !PCREPLAY(serial, pixels)) return false;
  take_run_end(end);
  return true;
}

namespace {

// The new raster point of VECTOR and POINTR; false when it lies off the raster.
bool raster_target(int IX, int IY, int& IXE, int& IYE) {
  const GSLDAT_BLOCK& G = GSLDAT;
  long x = IX, y = IY;
  if (G.IQABSL != 1) {
    x += G.IQCURX;
    y += G.IQCURY;
  }
  if (x < G.IQMINX || x > G.IQMAXX || y < G.IQMINY || y > G.IQMAXY) return false;
  IXE = static_cast<int>(x);
  IYE = static_cast<int>(y);
  return true;
}

}  // namespace

void VECTOR(int IX, int IY, int IV) {
  GSLDAT_BLOCK& G = GSLDAT;
  int IXE, IYE;
  if (!raster_target(IX, IY, IXE, IYE)) return;
  G.IQCURX = IXE;
  G.IQCURY = IYE;
  G.IQVSBL = 1;
  if (IV == 0) GSFGSL();
  BITGSL();
}

namespace {

// VECTOR_RUN at once: every target on the raster, a graph window or the
// printer, no block mode. The lines go to the device in one call, and the
// state is the one the last VECTOR leaves (each VECTOR's user point is
// worked out again from its raster point alone, so only the last counts).
bool vector_run(const int* IX, const int* IY, const int* IV, int n) {
  GSLDAT_BLOCK& G = GSLDAT;
  constexpr int MAX_STEPS = 15;
  if (n <= 0 || n > MAX_STEPS || G.IQBLOK == 1 || !is_window_or_printer(G.IQDEVC)) return false;
  // The device's own current point first, where a first line starts.
  int rx[MAX_STEPS + 1], ry[MAX_STEPS + 1], pen[MAX_STEPS + 1];
  rx[0] = COORD.IXCUR;
  ry[0] = COORD.IYCUR;
  pen[0] = 0;
  int cx = G.IQCURX, cy = G.IQCURY;
  int idraw = HPANDCIL.IDRAW;
  for (int k = 0; k < n; ++k) {
    // raster_target from the current point the steps before leave.
    long x = IX[k], y = IY[k];
    if (G.IQABSL != 1) {
      x += cx;
      y += cy;
    }
    if (x < G.IQMINX || x > G.IQMAXX || y < G.IQMINY || y > G.IQMAXY) return false;
    cx = static_cast<int>(x);
    cy = static_cast<int>(y);
    rx[k + 1] = cx;
    ry[k + 1] = cy;
    // A line drawn as a move while the pen is up (as BITGSL does).
    pen[k + 1] = (IV[k] != 0 && idraw != 0) ? 1 : 0;
    idraw = 1;
  }
  PCDRWRUN(rx, ry, pen, n + 1, nullptr);
  G.IQCURX = cx;
  G.IQCURY = cy;
  G.IQVSBL = IV[n - 1] == 0 ? 0 : 1;
  HPANDCIL.IDRAW = 1;
  FOLLOW_RASTER_POINT(n > 1);
  return true;
}

}  // namespace

void VECTOR_RUN(const int* IX, const int* IY, const int* IV, int n) {
  if (LINE_RUNS.ON && vector_run(IX, IY, IV, n)) return;
  for (int k = 0; k < n; ++k) VECTOR(IX[k], IY[k], IV[k]);
}

void POINTR(int IX, int IY) {
  GSLDAT_BLOCK& G = GSLDAT;
  int IXE, IYE;
  if (!raster_target(IX, IY, IXE, IYE)) return;
  G.IQCURX = IXE;
  G.IQCURY = IYE;
  if (IS_RASTER_DEVICE(G.IQDEVC) || IS_PRINTER_DRIVER(G.IQDEVC)) {
    PCMOVABS(G.IQCURX, G.IQCURY);
    return;
  }
  BUFGSL(G.IPQQFS);
  BITGSL();
  G.IQVSBL = 1;
  GSFGSL();
}

void POINT2(float X, float Y) {
  GSLDAT_BLOCK& G = GSLDAT;
  VECTO2(X, Y, 0);
  if (IS_RASTER_DEVICE(G.IQDEVC) || IS_PRINTER_DRIVER(G.IQDEVC)) return;
  BUFGSL(G.IPQQFS);
  G.IQVSBL = 1;
  BUFGSL(G.IQLBYT(4));
  GSFGSL();
}

void RELTIV(int YESNO) { GSLDAT.IQABSL = (YESNO == 1) ? 0 : 1; }

namespace {

// Beyond this many chords an arc is far larger than any device.
constexpr double MAX_ARC_STEPS = 100000.0;

// Polar angle of (DX, DY) in [0, 2 pi) with the tolerances of the arc routine;
// NONE for a zero end vector (then the end takes the start's direction).
float arc_angle(float DX, float DY, float same) {
  const float TWOPI = 2.0f * PI;
  const float TOL = 1.0e-8f;
  if (DX >= 0.0f && std::fabs(DX) >= TOL) {
    if (DY >= 0.0f) return std::fabs(DY) < TOL ? 0.0f : std::atan(DY / DX);
    return TWOPI - std::atan(std::fabs(DY / DX));
  }
  if (DX >= 0.0f) {
    if (DY >= 0.0f && std::fabs(DY) >= TOL) return PI / 2.0f;
    if (DY < 0.0f) return PI * 1.5f;
    return same;
  }
  if (DY >= 0.0f) return std::fabs(DY) < TOL ? PI : PI - std::atan(std::fabs(DY / DX));
  return std::atan(DY / DX) + PI;
}

}  // namespace

void SECTO2(float XC, float YC, float XEND, float YEND, int IDIR, int IV) {
  GSLDAT_BLOCK& G = GSLDAT;
  const float TWOPI = 2.0f * PI;
  // 1. Centre, end and start; the routine works in absolute coordinates.
  float X = XC, Y = YC, XE = XEND, YE = YEND;
  if (G.IQABSL == 0) {
    X += G.RQCURX;
    Y += G.RQCURY;
    XE += G.RQCURX;
    YE += G.RQCURY;
  }
  const float XS = G.RQCURX, YS = G.RQCURY;
  const int saved_absl = G.IQABSL;
  G.IQABSL = 1;
  // 2. Start and end relative to the centre.
  const float DX1 = XS - X, DY1 = YS - Y;
  const float DX2 = XE - X, DY2 = YE - Y;
  if (std::fabs(DX1) <= 1.0e-8f && std::fabs(DY1) <= 1.0e-8f) {
    G.IQABSL = saved_absl;
    return;
  }
  const float RAD = std::sqrt(DX1 * DX1 + DY1 * DY1);
  // 3. Angles.
  const float ANG1 = arc_angle(DX1, DY1, 0.0f);
  const float ANG2 = arc_angle(DX2, DY2, ANG1);
  // 4. Signed sweep; equal directions give a full circle.
  float ANGLE;
  if (IDIR == 1) {
    if (ANG1 == ANG2) {
      ANGLE = -TWOPI;
    } else if (ANG2 < ANG1) {
      ANGLE = ANG1 - ANG2 - TWOPI;
    } else {
      ANGLE = ANG1 - ANG2;
    }
  } else {
    if (ANG1 == ANG2) {
      ANGLE = TWOPI;
    } else if (ANG2 < ANG1) {
      ANGLE = ANG1 - ANG2;
    } else {
      ANGLE = ANG1 - ANG2 + TWOPI;
    }
  }
  // 5. Intermediate points, with a step whose chord lies at most one raster
  // unit inside the arc. The step is worked out in double so that it does not
  // vanish for huge radii; DRAD^2 - DADJ^2 is written as 2 DRAD - 1.
  if (IV != 0) {
    float XCP, YCP, ZCP;
    TMQNEW(G.RQMAT2, X, Y, 0.0f, XCP, YCP, ZCP);
    const double ddx = static_cast<double>(XCP) - G.RQTRAX, ddy = static_cast<double>(YCP) - G.RQTRAY;
    const double DRAD = static_cast<double>(G.IQMAXX - G.IQMINX) * std::sqrt(ddx * ddx + ddy * ddy) /
                        (static_cast<double>(G.RQMAXX) - G.RQMINX);
    const double DADJ = DRAD - 1.0;
    const double OPP = std::sqrt(std::fabs(2.0 * DRAD - 1.0));
    double ARC = PI / 2.0;
    if (DADJ >= 1.0) ARC = std::atan(OPP / DADJ);
    if (ANGLE < 0.0f) ARC = -ARC;
    double steps = std::fabs(ANGLE / ARC);
    if (!(steps >= 0.0)) steps = 0.0;  // NaN from a non-finite radius
    if (steps > MAX_ARC_STEPS) {
      steps = MAX_ARC_STEPS;
      ARC = ANGLE / MAX_ARC_STEPS;
    }
    const int N = static_cast<int>(steps);
    double ANGL = ANG1;
    for (int I = 1; I <= N; ++I) {
      ANGL -= ARC;
      VECTO2(RAD * static_cast<float>(std::cos(ANGL)) + X, RAD * static_cast<float>(std::sin(ANGL)) + Y, IV);
    }
  }
  // 6. The end of the arc; a full circle closes exactly on its start.
  if (std::fabs(ANG1 - ANG2) < 1.0e-8f) {
    VECTO2(XS, YS, IV);
  } else {
    const float ANGL = ANG1 - ANGLE;
    VECTO2(RAD * std::cos(ANGL) + X, RAD * std::sin(ANGL) + Y, IV);
  }
  G.IQABSL = saved_absl;
}

void SELCOM(int ICOLOR) {
  GSLDAT_BLOCK& G = GSLDAT;
  const int dev = G.IQDEVC;
  G.IQCSEL = ICOLOR;
  G.IQCMOD = 1;
  if (IS_HPGL_PLOTTER(dev)) {
    PLOTTER_PEN((ICOLOR >= 0 && ICOLOR <= 15) ? PENMAP.IPM(ICOLOR) : 0);
  } else if (dev == 640200) {
    PCPEN(ICOLOR < 1 ? 0 : 1);
  } else if (IS_RASTER_DEVICE(dev) || IS_PRINTER_DRIVER(dev)) {
    // Numbers without a palette entry pass unchanged.
    if (PENMAP1.IPENMAP == 0 && ICOLOR >= 0 && ICOLOR <= 15) {
      PCPEN(PENMAP.IPMPC(ICOLOR));
    } else {
      PCPEN(ICOLOR);
    }
  } else if (IS_TERMINAL(dev) && G.IQCOLO == 1 && ICOLOR >= 0 && ICOLOR <= 15) {
    COLGSL('C');
    BUFGSL(ICOLOR + 64);
  }
}

void CURSIN(int& ICH, int& IRX, int& IRY, float& RX, float& RY) {
  GSLDAT_BLOCK& G = GSLDAT;
  if (IS_SCREEN_DEVICE(G.IQDEVC)) {
    int H = 0, V = 0, FLAGS = 0;
    GET_MOUSE_INFO(H, V, FLAGS);
    IRX = H;
    IRY = MOUSE_SIZE.IVSIZE - V;
    ICH = (FLAGS == 1) ? 32 : (FLAGS == 2) ? 33 : (FLAGS == 16) ? 47 : 0;
  } else {
    TERMINAL_CURSOR_REPORT(ICH, IRX, IRY);
  }
  CRUGSL(IRX, IRY, RX, RY);
  TMQWRL(G.RQMAT2, RX, RY, RX, RY);
  G.IQGINM = 0;
}

void CURSI2(char& CH, int& IRX, int& IRY, float& RX, float& RY) {
  int ICH = 0;
  CURSIN(ICH, IRX, IRY, RX, RY);
  CH = static_cast<char>(ICH);
}

void CURSI2A(char& CH, int& ICH, int& IRX, int& IRY, float& RX, float& RY) {
  CURSIN(ICH, IRX, IRY, RX, RY);
  CH = static_cast<char>(ICH);
}

void CURSOR(int YESNO) {
  GSLDAT_BLOCK& G = GSLDAT;
  const int dev = G.IQDEVC;
  if (IS_PRINTER_DRIVER(dev) || dev == 910000) return;
  if (IS_SCREEN_DEVICE(dev)) {
    PCCURSOR();
    return;
  }
  if (!IS_TERMINAL(dev)) return;
  if (YESNO == 1 && G.IQGINM != 1) {
    BUFGSL(G.IPQESC);
    BUFGSL(G.IPQSUB);
    G.IQGINM = 1;
  } else if (YESNO != 1 && G.IQGINM != 0) {
    BUFGSL(G.IPQQCR);
    G.IQGINM = 0;
  }
}

void ENQURY() {
  GSLDAT_BLOCK& G = GSLDAT;
  if (!IS_TERMINAL(G.IQDEVC)) return;
  BUFGSL(G.IPQESC);
  BUFGSL(G.IPQENQ);
}

void HDCOPY() {
  GSLDAT_BLOCK& G = GSLDAT;
  if (!IS_TERMINAL(G.IQDEVC)) return;
  BUFGSL(G.IPQESC);
  BUFGSL(23);  // ETB
  // No XON/XOFF: wait for the terminal's report.
  ENQURY();
  int ich, ix, iy;
  float rx, ry;
  CURSIN(ich, ix, iy, rx, ry);
}
