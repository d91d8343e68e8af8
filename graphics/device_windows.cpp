// The device layer's graph windows and the Windows printer: building a graph
// window's region, switching between windows with each window's own user
// transformation, the printer page as a device, the pen (raster points to
// pixels), line widths and paper mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/device.h"

MS_WINDOWS_BLOCK MS_WINDOWS;
WINDOWS_SIZE_BLOCK WINDOWS_SIZE;
COORD_BLOCK COORD;
COMPLEMENT_BLOCK COMPLEMENT;
PCSTATE_BLOCK PCSTATE;
MOUSE_SIZE_BLOCK MOUSE_SIZE;
VECTOR_MODE_BLOCK VECTOR_MODE;
GRAPHIC_LINE_WIDTH_BLOCK GRAPHIC_LINE_WIDTH;

// Every window's saved transformation starts as the identity, so a window that
// is selected before it was ever left does not get a matrix of zeros.
MS_WINDOWS_BLOCK::MS_WINDOWS_BLOCK() {
  for (int w = 1; w <= 4; ++w)
    for (int k = 1; k <= 16; ++k) TR_ARRAY(k, w) = (k % 5 == 1) ? 1.0f : 0.0f;
}

namespace {

int& graph_handle(int w) {
  MS_WINDOWS_BLOCK& M = MS_WINDOWS;
  switch (w) {
    case 1: return M.IGRAPH_HANDLE1;
    case 2: return M.IGRAPH_HANDLE2;
    case 3: return M.IGRAPH_HANDLE3;
    default: return M.IGRAPH_HANDLE4;
  }
}

int& window_control(int w) {
  MS_WINDOWS_BLOCK& M = MS_WINDOWS;
  switch (w) {
    case 1: return M.IWINDOW_CONTROL1;
    case 2: return M.IWINDOW_CONTROL2;
    case 3: return M.IWINDOW_CONTROL3;
    default: return M.IWINDOW_CONTROL4;
  }
}

// Each region reports its mouse events to the editor's callback of its window.
int (*region_callback(int w))() {
  switch (w) {
    case 1: return WINDOW_CALLBACK1;
    case 2: return WINDOW_CALLBACK2;
    case 3: return WINDOW_CALLBACK3;
    default: return WINDOW_CALLBACK4;
  }
}

// Raster point to pixel by orientation DIR, JX and JY the last pixel column
// and row.
inline void to_pixel(int dir, int jx, int jy, int ix, int iy, int& px, int& py) {
  switch (dir) {
    case 1: px = iy; py = ix; break;
    case 2: px = ix; py = iy; break;
    case 3: px = jx - ix; py = iy; break;
    default: px = ix; py = jy - iy; break;
  }
}

// Raster point to pixel by the orientation of the current device.
void to_pixel(int ix, int iy, int& px, int& py) {
  to_pixel(POLYGONDEF.IPAPER_DIR, COORD.JXPIX, COORD.JYPIX, ix, iy, px, py);
}

// The kernel's device size and clip rectangle from row 23 + w.
void take_window_row(int w) { TAKE_DEVICE_ROW(23 + w); }

// The kernel draws into a graph window (the one IWHICH_WINDOW names).
bool window_is_current() {
  return PLODEV.NDEVIC != 0 && GSLDAT.IQDEVC >= 900000 && GSLDAT.IQDEVC <= 900003;
}

}  // namespace

void PREPARE_GRAPH_WINDOW(int ID) {
  // The window being left keeps its view: the creation sequence resets the
  // kernel, so its transformation is saved here, before that happens.
  const int w = MS_WINDOWS.IWHICH_WINDOW;
  if (w >= 1 && w <= 4 && w != ID && window_is_current()) TRSAVE(MS_WINDOWS.TR_ARRAY.column(w));
  MS_WINDOWS.IWHICH_WINDOW = ID;
}

void SET_NEW_LINE_REQ(int I) { MS_WINDOWS.NL_REQ = I; }

void SET_WINDOWS_SIZE(int IXXX, int IYYY, float XXX, float YYY, int IWHERE) {
  const int w = MS_WINDOWS.IWHICH_WINDOW;
  if (IWHERE == 0) {
    const int r = 23 + w;
    PLODEV.IQMX(r) = IXXX;
    PLODEV.IQMY(r) = IYYY;
    if (XXX > 0.0f) PLODEV.RQMX(r) = XXX;
    if (YYY > 0.0f) PLODEV.RQMY(r) = YYY;
  } else if (IWHERE == 1) {
    PLODEV.IQMX(28) = GSLDAT.IQMAXX = IXXX;
    PLODEV.IQMY(28) = GSLDAT.IQMAXY = IYYY;
    if (XXX <= 0.0f) {
      // The page keeps its pixel aspect at the current window's width.
      PLODEV.RQMX(28) = PLODEV.RQMX(23 + w);
      PLODEV.RQMY(28) = static_cast<float>(IYYY) / static_cast<float>(IXXX) * PLODEV.RQMX(23 + w);
    } else {
      PLODEV.RQMX(28) = XXX;
      if (YYY > 0.0f) PLODEV.RQMY(28) = YYY;
    }
  }
}

void SELECT_GRAPH_WINDOW(int ID_IN) {
  MS_WINDOWS_BLOCK& M = MS_WINDOWS;
  if (M.IWHICH_WINDOW <= 0) return;
  if (M.IWHICH_WINDOW <= 4) TRSAVE(M.TR_ARRAY.column(M.IWHICH_WINDOW));
  if (ID_IN < 1 || ID_IN > 4) return;  // no such window: nothing to select
  GRAPHICS_SURFACE().select_graphics_object(graph_handle(ID_IN));
  M.IWHICH_WINDOW = ID_IN;
  TRREST(M.TR_ARRAY.column(ID_IN));
  COORD.JXPIX = PLODEV.IQMX(23 + ID_IN) - 1;
  COORD.JYPIX = PLODEV.IQMY(23 + ID_IN) - 1;
  take_window_row(ID_IN);
}

namespace {

// Closes window W's region and returns to the newest window still open.
void destroy_window(int w) {
  int& control = window_control(w);
  control = 1;
  GRAPHICS_SURFACE().window_update(&control);
  int back = 1;
  for (int v = w - 1; v >= 2; --v) {
    if (window_control(v) < 0) {
      back = v;
      break;
    }
  }
  SELECT_GRAPH_WINDOW(back);
  RESTORE_WINDOWS_SIZE();
}

}  // namespace

void DESTROY_GRAPH_WINDOW2() { destroy_window(2); }
void DESTROY_GRAPH_WINDOW3() { destroy_window(3); }
void DESTROY_GRAPH_WINDOW4() { destroy_window(4); }

void RESTORE_WINDOWS_SIZE() {
  WINDOWS_SIZE.ICREATE = 1;
  GSLINI(899999 + MS_WINDOWS.IWHICH_WINDOW, 0);
}

int WINDOWS_PRINTER() { return WINDOWS_SIZE.ITEST == 1 ? 1 : 0; }

int IIXSIZ() { return GSLDAT.IQMAXX; }
int IIYSIZ() { return GSLDAT.IQMAXY; }

void GET_RAST_SIZ(int& IX, int& IY) {
  IX = GSLDAT.IQMAXX;
  IY = GSLDAT.IQMAXY;
}

namespace {

// A printer page's line width: about one pixel in 710 of its shorter side, at most 5.
int page_line_width(int IXXX, int IYYY) { return std::min(NINT_OF(std::min(IXXX, IYYY) / 710.0), 5); }

void init_graph_window() {
  GraphicsSurface& S = GRAPHICS_SURFACE();
  const int w = MS_WINDOWS.IWHICH_WINDOW;
  // 1. Mouse range and the bottom pixel row, from the window's row: the kernel
  // takes its raster size from that row only after this set-up.
  if (w >= 1 && w <= 4) {
    MOUSE_SIZE.IHSIZE = PLODEV.IQMX(23 + w) - 1;
    MOUSE_SIZE.IVSIZE = PLODEV.IQMY(23 + w) - 1;
    COORD.JYPIX = PLODEV.IQMY(23 + w) - 1;
  }
  // 2. A new region in the window being built.
  if (WINDOWS_SIZE.ICREATE == 0) {
    if (std::abs(MS_WINDOWS.NL_REQ) == 1) S.add_to_window("%ff&");
    if (MS_WINDOWS.NL_REQ < 0) S.add_to_window(" &");
    if (w >= 1 && w <= 4) {
      int& control = window_control(w);
      control = -1;
      S.window_update(&control);
      graph_handle(w) = w;
      S.add_graphics_region(PLODEV.IQMX(23 + w), PLODEV.IQMY(23 + w), graph_handle(w), region_callback(w), &control);
    }
  }
  // 3. Text, colours and a line width of 1 on every initialisation.
  MOUSE_SIZE.ITY = 2;
  S.set_text_attribute(101, 0.8f, 0.0f, 0.0f);
  SELECT_PENMAP(1);
  SET_LINE_WIDTH_DEFAULT(0);
  SET_LINE_WIDTH_DEFAULT(1);
  SET_LINE_WIDTH(-1);
  COMPLEMENT.ICOMPLEMENT = 32768;
  WINDOWS_SIZE.ICREATE = 0;
}

void init_printer() {
  GraphicsSurface& S = GRAPHICS_SURFACE();
  // 1. The printer dialog; a cancelled one leaves the printer row as it was.
  // The open reports only success or failure, so no job is left half open.
  int result = S.open_printer(2);
  if (result != 0 && result != 1) {
    S.close_printer(2);
    result = 0;
  }
  WINDOWS_SIZE.ITEST = result;
  if (result == 0) return;
  // 2. The page: the current window's width in mm, the page's aspect.
  int IXXX = 0, IYYY = 0;
  S.printer_page_size(IXXX, IYYY);
  SET_WINDOWS_SIZE(IXXX, IYYY, 0.0f, 0.0f, 1);
  // 3. Mouse range and the bottom pixel row.
  MOUSE_SIZE.IHSIZE = IXXX - 1;
  MOUSE_SIZE.IVSIZE = IYYY - 1;
  COORD.JYPIX = IYYY - 1;
  // 4. Text and colours.
  S.set_text_attribute(101, 4.0f, 0.0f, 0.0f);
  S.use_rgb_colours(0, 1);
  SELECT_PENMAP(1);
  // 5. The page's own width. A width forced by the user stays even when the
  // computed one is 0 (a very small page).
  const int W = page_line_width(IXXX, IYYY);
  if (W > 0 || GRAPHIC_LINE_WIDTH.LINE_DEFAULT >= 0) SET_LINE_WIDTH_DEFAULT(W);
  SET_LINE_WIDTH(-1);
}

}  // namespace

void PCINIT(int& MODE) {
  COMPLEMENT.ICOMPLEMENT = 128;
  COORD.ICOL = 15;
  if (MODE == 90) {
    init_graph_window();
  } else if (MODE == 91) {
    init_printer();
  }
  // The full-screen PC video modes and the printer drivers (modes 6, 16, 18,
  // 94, 95, 99, 100, 102) belong to devices no caller selects: nothing to set up.
}

void PCMOVABS(int IX, int IY) {
  COORD.IXCUR = IX;
  COORD.IYCUR = IY;
}

namespace {

int state_colour(int col) {
  int K = col;
  if (PCSTATE.ISTATE_ERASE == 1) K = 0;
  if (PCSTATE.ISTATE_WRTHRO == 1) K += COMPLEMENT.ICOMPLEMENT;
  return K;
}

}  // namespace

void PCDRWABS(int IX, int IY) {
  const int K = state_colour(COORD.ICOL);
  int x1, y1, x2, y2;
  to_pixel(COORD.IXCUR, COORD.IYCUR, x1, y1);
  to_pixel(IX, IY, x2, y2);
  GRAPHICS_SURFACE().draw_line_with_end(x1, y1, x2, y2, K);  // the end pixel is always drawn
  COORD.IXCUR = IX;
  COORD.IYCUR = IY;
}

std::uint64_t PCDRWRUN(const int* IX, const int* IY, const int* PEN, int n, std::vector<std::int32_t>* pixels) {
  if (n <= 0) return 0;
  // not reset: scratch for one run's pixels, filled before each use
  static std::vector<int> pixel_x, pixel_y;
  if (pixel_x.size() < static_cast<std::size_t>(n)) {
    pixel_x.resize(static_cast<std::size_t>(n));
    pixel_y.resize(static_cast<std::size_t>(n));
  }
  int* const px = pixel_x.data();
  int* const py = pixel_y.data();
  // to_pixel of every point, the orientation and the last pixel row and
  // column taken once.
  const int dir = POLYGONDEF.IPAPER_DIR, jx = COORD.JXPIX, jy = COORD.JYPIX;
  for (int k = 0; k < n; ++k) to_pixel(dir, jx, jy, IX[k], IY[k], px[k], py[k]);
  const std::uint64_t serial = GRAPHICS_SURFACE().draw_pen_steps(px, py, PEN, n, state_colour(COORD.ICOL), pixels);
  COORD.IXCUR = IX[n - 1];
  COORD.IYCUR = IY[n - 1];
  return serial;
}

bool PCREPLAY(std::uint64_t serial, const std::vector<std::int32_t>& pixels) {
  return GRAPHICS_SURFACE().replay_pixels(serial, pixels.data(), pixels.size(), state_colour(COORD.ICOL));
}

int PCDRAW_COLOUR() { return state_colour(COORD.ICOL); }

void PCPEN(int JCOL) { COORD.ICOL = JCOL; }

void PCFILLRECT(int IX, int IY) {
  int K = COORD.ICOL;
  if (PCSTATE.ISTATE_WRTHRO == 1) K += COMPLEMENT.ICOMPLEMENT;
  if (PCSTATE.ISTATE_ERASE == 1) K = 0;
  GRAPHICS_SURFACE().fill_rectangle(COORD.IXCUR, COORD.JYPIX - COORD.IYCUR, IX, COORD.JYPIX - IY, K);
  COORD.IXCUR = IX;
  COORD.IYCUR = IY;
}

void PCPFILLRECT(int IX, int IY) {
  GRAPHICS_SURFACE().fill_rectangle(COORD.IYCUR, COORD.IXCUR, IY, IX, COORD.ICOL);
  COORD.IXCUR = IX;
  COORD.IYCUR = IY;
}

void PCTEXT(std::string_view IADE, int I) {
  const std::size_t n = static_cast<std::size_t>(std::max(I, 1));
  GRAPHICS_SURFACE().draw_text(IADE.substr(0, std::min(n, IADE.size())), COORD.IXCUR, COORD.JYPIX - COORD.IYCUR,
                               COORD.ICOL);
}

void PCPDRWABS(int IX, int IY) {
  const int K = state_colour(COORD.ICOL);
  GRAPHICS_SURFACE().draw_line_with_end(COORD.IYCUR, COORD.IXCUR, IY, IX, K);
  COORD.IXCUR = IX;
  COORD.IYCUR = IY;
}

void PCERASE(int I) { PCSTATE.ISTATE_ERASE = I; }
void PCCOMPL(int I) { PCSTATE.ISTATE_WRTHRO = I; }
void SELECT_PENMAP(int I) { PENMAP1.IPENMAP = I; }
int ICOLOUR_COUNT() { return COMPLEMENT.ICOMPLEMENT == 128 ? 16 : 256; }
void PCCURSOR() {}
void GRAFLIB() {}
void CLOSE_GRAPHICS_PRINTER() {}

void GET_MOUSE_INFO(int& H, int& V, int& FLAGS) { GRAPHICS_SURFACE().mouse_info(H, V, FLAGS); }

void SET_LINE_WIDTH(int IWID) {
  GRAPHIC_LINE_WIDTH_BLOCK& L = GRAPHIC_LINE_WIDTH;
  L.LINE_WIDTH = (IWID > 0) ? IWID : std::abs(L.LINE_DEFAULT);
  GRAPHICS_SURFACE().set_line_width(L.LINE_WIDTH);
}

void SET_LINE_WIDTH_DEFAULT(int IWID) {
  GRAPHIC_LINE_WIDTH_BLOCK& L = GRAPHIC_LINE_WIDTH;
  if (L.LINE_DEFAULT < 0 && IWID > 0) return;  // a forced width stays
  L.LINE_DEFAULT = IWID;
}

void GET_LINE_WIDTH(int& IWID) { IWID = GRAPHIC_LINE_WIDTH.LINE_WIDTH; }
void GET_LINE_WIDTH_DEFAULT(int& IWID) { IWID = GRAPHIC_LINE_WIDTH.LINE_DEFAULT; }

int PRINTER_LINE_WIDTH() {
  if (GRAPHIC_LINE_WIDTH.LINE_DEFAULT < 0) return -GRAPHIC_LINE_WIDTH.LINE_DEFAULT;
  int IXXX = 0, IYYY = 0;
  GRAPHICS_SURFACE().printer_page_size(IXXX, IYYY);
  // A width of 0 draws as one pixel.
  return std::max(page_line_width(IXXX, IYYY), 1);
}

void PAPER_MODE() {
  TRSAVE(VECTOR_MODE.USER);
  TMQIDN(VECTOR_MODE.PAPER);
  TRREST(VECTOR_MODE.PAPER);
}

void USER_MODE() { TRREST(VECTOR_MODE.USER); }

void GIVE_PAPER(float XUSER, float YUSER, float& XPAPER, float& YPAPER) {
  float Z;
  TMQNEW(GSLDAT.RQMAT2, XUSER, YUSER, 0.0f, XPAPER, YPAPER, Z);
}

void GIVE_USER(int IRX, int IRY, float& XUSER, float& YUSER) {
  CRUGSL(IRX, IRY, XUSER, YUSER);
  TMQWRL(GSLDAT.RQMAT2, XUSER, YUSER, XUSER, YUSER);
}
