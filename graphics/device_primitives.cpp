// Drawing services beside the kernel's lines: the drawing colour, XOR mode for
// drag feedback, filled polygons (vertices in user coordinates, filled as one
// shape in device pixels), the border of the region and the visible extent of
// the drawing in user coordinates.
#include <algorithm>
#include <cmath>

#include "graphics/device.h"

CURSTYLE_BLOCK CURSTYLE;
DEFAULTS_BLOCK DEFAULTS;

void COLOUR(int I) { SELCOM(I); }

void XORON() { GRAPHICS_SURFACE().graphics_write_mode(3); }

void XOROFF() { GRAPHICS_SURFACE().graphics_write_mode(0); }

namespace {

constexpr int PRINTER_DEVICE = 910000;  // the device code of the printed page

// The raster points of the polygon's vertices before they were clamped to the
// raster, so that a polygon running off the region can be clipped to it.
// not reset: one polygon's vertices, set vertex by vertex before the polygon is drawn
double g_raster_x[100], g_raster_y[100];
bool g_vertex_outside[100];

// Raster point to polygon pixel (polygons flip with the raster height, one row
// lower than lines).
void polygon_pixel(int ix, int iy, int& px, int& py) {
  int IXR, IYR;
  GET_RAST_SIZ(IXR, IYR);
  switch (POLYGONDEF.IPAPER_DIR) {
    case 1: px = iy; py = ix; break;
    case 2: px = ix; py = iy; break;
    case 3: px = IXR - ix; py = iy; break;
    default: px = ix; py = IYR - iy; break;
  }
}

void add_vertex(float X1, float Y1) {
  POLYGONDEF_BLOCK& P = POLYGONDEF;
  P.JCOUNT = static_cast<int16_t>(std::min(P.JCOUNT + 1, 100));
  const int k = P.JCOUNT;
  int IX, IY;
  POSGSL(X1, Y1, IX, IY);
  int px, py;
  polygon_pixel(IX, IY, px, py);
  P.IXA(k) = static_cast<int16_t>(px);
  P.IYA(k) = static_cast<int16_t>(py);
  // The same point unclamped, in real raster units.
  const GSLDAT_BLOCK& G = GSLDAT;
  float XP, YP, ZP;
  TMQNEW(G.RQMAT2, X1, Y1, 0.0f, XP, YP, ZP);
  const double rx = static_cast<double>(G.IQMAXX - G.IQMINX) * ((XP - G.RQMINX) / (G.RQMAXX - G.RQMINX)) + G.IQMINX;
  const double ry = static_cast<double>(G.IQMAXY - G.IQMINY) * ((YP - G.RQMINY) / (G.RQMAXY - G.RQMINY)) + G.IQMINY;
  g_raster_x[k - 1] = rx;
  g_raster_y[k - 1] = ry;
  g_vertex_outside[k - 1] = !(rx >= G.IQMINX - 0.5 && rx < G.IQMAXX + 0.5 && ry >= G.IQMINY - 0.5 && ry < G.IQMAXY + 0.5);
}

// Sutherland-Hodgman clip of the polygon against one edge of the raster.
// SIDE: 0 left, 1 right, 2 bottom, 3 top.
int clip_edge(const double* xi, const double* yi, int n, double* xo, double* yo, int side, double edge) {
  auto inside = [&](double x, double y) {
    switch (side) {
      case 0: return x >= edge;
      case 1: return x <= edge;
      case 2: return y >= edge;
      default: return y <= edge;
    }
  };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const double x1 = xi[(i + n - 1) % n], y1 = yi[(i + n - 1) % n];
    const double x2 = xi[i], y2 = yi[i];
    const bool in1 = inside(x1, y1), in2 = inside(x2, y2);
    if (in1 != in2) {
      const double t = (side < 2) ? (edge - x1) / (x2 - x1) : (edge - y1) / (y2 - y1);
      xo[m] = (side < 2) ? edge : x1 + t * (x2 - x1);
      yo[m] = (side < 2) ? y1 + t * (y2 - y1) : edge;
      ++m;
    }
    if (in2) {
      xo[m] = x2;
      yo[m] = y2;
      ++m;
    }
  }
  return m;
}

}  // namespace

void NEW_POLY() { POLYGONDEF.JCOUNT = 0; }

void CREATE_POLY(float X1, float Y1) { add_vertex(X1, Y1); }

void CREATE_LOG_LOG_POLY(float X1, float Y1) {
  if (X1 > 0.0f && Y1 > 0.0f) add_vertex(std::log10(X1), std::log10(Y1));
}

void FILL_POLY(int ICOL) {
  const POLYGONDEF_BLOCK& P = POLYGONDEF;
  int J = ICOL;
  if (PCSTATE.ISTATE_WRTHRO == 1) J = ICOL + COMPLEMENT.ICOMPLEMENT;
  if (PCSTATE.ISTATE_ERASE == 1) J = 0;
  const int n = P.JCOUNT;
  // Each clip edge adds at most one vertex per side of the polygon.
  constexpr int CAP = 4 * 100 + 8;
  int px[CAP], py[CAP];
  bool outside = false;
  for (int k = 0; k < n; ++k) outside = outside || g_vertex_outside[k];
  int m = 0;
  if (!outside) {
    for (int k = 1; k <= n; ++k) {
      px[m] = P.IXA(k);
      py[m] = P.IYA(k);
      ++m;
    }
  } else {
    // Clipped to the raster, so a shape partly off the region keeps its form
    // instead of being flattened against the edge.
    double ax[CAP], ay[CAP], bx[CAP], by[CAP];
    for (int k = 0; k < n; ++k) {
      ax[k] = g_raster_x[k];
      ay[k] = g_raster_y[k];
    }
    const GSLDAT_BLOCK& G = GSLDAT;
    int c = n;
    c = clip_edge(ax, ay, c, bx, by, 0, G.IQMINX);
    c = clip_edge(bx, by, c, ax, ay, 1, G.IQMAXX);
    c = clip_edge(ax, ay, c, bx, by, 2, G.IQMINY);
    c = clip_edge(bx, by, c, ax, ay, 3, G.IQMAXY);
    if (c == 0) return;  // wholly off the region
    for (int k = 0; k < c; ++k) {
      const int ix = std::clamp(INT_OF(ax[k] + 0.5), G.IQMINX, G.IQMAXX);
      const int iy = std::clamp(INT_OF(ay[k] + 0.5), G.IQMINY, G.IQMAXY);
      polygon_pixel(ix, iy, px[m], py[m]);
      ++m;
    }
  }
  GRAPHICS_SURFACE().fill_polygon(px, py, m, J);
}

void DRAW_BORDER() {
  // All of the frame lies on the region (on a printed page, inside the
  // margins): a line wider than a pixel goes in by half its width. A screen
  // line of pixel k covers that pixel; a page line runs along the edge
  // between pixels k - 1 and k, so there it goes in by one pixel more at the
  // first column and row, the hairline too.
  const int w = std::max(GRAPHIC_LINE_WIDTH.LINE_WIDTH, 1);
  const bool page = GSLDAT.IQDEVC == PRINTER_DEVICE;
  const int first = page ? (w + 1) / 2 : w / 2, last = page ? (w - 1) / 2 : w / 2;
  // Raster y runs up the device: its first row is the device's last.
  const int IXMIN = first, IXMAX = IIXSIZ() - 1 - last, IYMIN = last, IYMAX = IIYSIZ() - 1 - first;
  VECTOR(IXMIN, IYMIN, 0);
  VECTOR(IXMIN, IYMAX, 1);
  VECTOR(IXMAX, IYMAX, 1);
  VECTOR(IXMAX, IYMIN, 1);
  VECTOR(IXMIN, IYMIN, 1);
}

void SCREEN_EXTENT(float& RX1, float& RY1, float& RX2, float& RY2) {
  const GSLDAT_BLOCK& G = GSLDAT;
  float XS, YS;
  CRUGSL(G.IQMINX, G.IQMINY, XS, YS);
  RX1 = XS;
  RY1 = YS;
  TMQWRL(G.RQMAT2, XS, YS, RX1, RY1);
  CRUGSL(G.IQMAXX, G.IQMAXY, XS, YS);
  RX2 = XS;
  RY2 = YS;
  TMQWRL(G.RQMAT2, XS, YS, RX2, RY2);
}

void DRAW_RECTANGLE(float X1, float Y1, float X2, float Y2, int ICOL) {
  int ix1, iy1, ix2, iy2, px1, py1, px2, py2;
  POSGSL(X1, Y1, ix1, iy1);
  POSGSL(X2, Y2, ix2, iy2);
  polygon_pixel(ix1, iy1, px1, py1);
  polygon_pixel(ix2, iy2, px2, py2);
  GRAPHICS_SURFACE().rectangle(px1, py1, px2, py2, ICOL);
}

// The interactive cursor input of the full-screen PC video modes: no device
// in use selects those modes, so these do nothing.
void MOUINI() {}
void SET_CROSS() { CURSTYLE.ICSTYLE = 0; }
void SET_BOX() { CURSTYLE.ICSTYLE = 1; }
void GET_MOUSE_POS(int& IX, int& IY, int& IBUT) {
  int flags = 0;
  GET_MOUSE_INFO(IX, IY, flags);
  IBUT = flags % 32;
}
void PCCOORD(int& IRX, int& IRY, int& IKEY) {
  IRX = IRY = 0;
  IKEY = 0;
}
void RECTANGLE_CURSIN(int& ICH, int&, int&, float&, float&, int&, int&, float&, float&, bool&) {
  ICH = 0;
  GSLDAT.IQGINM = 0;
}
void RUBBER_CURSIN(int& ICH, int&, int&, float&, float&, int&, int&, float&, float&, bool&) {
  ICH = 0;
  GSLDAT.IQGINM = 0;
}
void PCCOORD_RECT(int, int, int& IRX2, int& IRY2, int& IKEY) {
  IRX2 = IRY2 = 0;
  IKEY = 0;
}
void PCCOORD_RUBBER(int, int, int& IRX2, int& IRY2, int& IKEY) {
  IRX2 = IRY2 = 0;
  IKEY = 0;
}
void DRAW_CURS(int, int, int) {}
void DRAW_CURS_RECT(int, int, int, int, int) {}
void DRAW_CURS_RUBBER(int, int, int, int, int) {}

// Empty by design: the uncalled 3-D arc and clipped-curve routines use them.
void QUICK_PROD(float*, float*, float*, float*, float*, float*) {}
void VECTO2_FONT(float, float, float, float, int, float) {}
void VECTO2_CLIP(float, float, int) {}
bool CHECK_COORD_INSIDE(float, float) { return true; }
