// The device layer: graph windows 1 to 4 and the Windows printer as devices of
// the kernel, the pen of the current device, line widths, paper mode, colours,
// XOR mode, filled polygons and cursor input.
//
// Raster points become pixels here (y flipped: raster y = 0 is the bottom pixel
// row). Everything reaches the GUI through a GraphicsSurface, so tests can put a
// recording surface in place of the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/kernel.h"

// ---- Colours: RGB values (red + 256 green + 65536 blue); white erases ----
int IRED();
int IGREEN();
int IBLUE();
int IWHITE();
int IYELLOW();
int ICYAN();
int IMAGENTA();
int IBLACK();

// ---------------------------------------------------------------------------
// What the device layer asks of the GUI library's graphics regions and printer.
// Pixel coordinates: column to the right, row downwards from the top.

struct GraphicsSurface {
  virtual ~GraphicsSurface() = default;

  // Window building: LAYOUT is "%ff&" (the region starts a new line of the
  // window being built) or " &" (a blank before it); then the region itself,
  // WIDTH x HEIGHT pixels, white, all mouse events to CALLBACK, RGB colours.
  virtual void add_to_window(std::string_view layout) = 0;
  virtual void add_graphics_region(int width, int height, int handle, int (*callback)(), int* control) = 0;
  // Redisplays what is bound to CONTROL; a region whose control is 1 closes.
  virtual void window_update(int* control) = 0;
  // Makes the region (or the printer) with HANDLE the target of what follows.
  virtual int select_graphics_object(int handle) = 0;

  virtual void draw_line(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void set_device_pixel(int x, int y, int colour) = 0;
  // A step of the pen: the line, then its end pixel set again.
  virtual void draw_line_with_end(int x1, int y1, int x2, int y2, int colour) {
    draw_line(x1, y1, x2, y2, colour);
    set_device_pixel(x2, y2, colour);
  }
  // A run of N pen steps in one colour to (X[k], Y[k]), the first a move;
  // where DRAW[k] is not 0 the step is a line of the pen from the point
  // before. When PIXELS is given and the surface can keep what the run set,
  // the pixels are left there and a nonzero serial of the target is
  // returned, for replay_pixels to set again; 0 otherwise.
  virtual std::uint64_t draw_pen_steps(const int* x, const int* y, const int* draw, int n, int colour,
                                       std::vector<std::int32_t>* pixels) {
    (void)pixels;
    for (int k = 1; k < n; ++k)
      if (draw[k] != 0) draw_line_with_end(x[k - 1], y[k - 1], x[k], y[k], colour);
    return 0;
  }
  // The pixels of an earlier run in COLOUR, when the current target is still
  // the one of SERIAL; false (nothing drawn) otherwise.
  virtual bool replay_pixels(std::uint64_t serial, const std::int32_t* pixels, std::size_t n, int colour) {
    (void)serial, (void)pixels, (void)n, (void)colour;
    return false;
  }
  virtual void fill_rectangle(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void rectangle(int x1, int y1, int x2, int y2, int colour) = 0;
  virtual void fill_polygon(const int* x, const int* y, int n, int colour) = 0;
  virtual void graphics_write_mode(int mode) = 0;  // 3 = XOR, 0 = normal
  virtual void set_line_width(int width) = 0;
  virtual void clear_screen() = 0;
  virtual void set_text_attribute(int font, float size, float rotation, float italic) = 0;
  virtual void draw_text(std::string_view text, int x, int y, int colour) = 0;
  // Mouse of the current region: pixel position and button flags (1 left, 2 right, 16 middle).
  virtual void mouse_info(int& x, int& y, int& flags) = 0;

  // The printer: 1 = opened as graphics object HANDLE, 0 = cancelled or failed.
  virtual int open_printer(int handle) = 0;
  // Pixels inside the margins; before the printer opens, the page it offers.
  virtual void printer_page_size(int& width, int& height) = 0;
  virtual void close_printer(int handle) = 0;
  virtual void use_rgb_colours(int handle, int on) = 0;
};

namespace gui {
class Window;
}

// The window the caller is building, into which the next graph window's region
// goes (PCINIT(90) adds it there, after a new line or a blank as SET_NEW_LINE_REQ
// asked). Call it before GSLINI(899999 + w, 0) of a new window.
void SET_GRAPH_WINDOW_HOST(gui::Window& window);

// The surface the device layer draws on: the GUI's unless a test installed
// another one (nullptr puts the GUI's back).
void SET_GRAPHICS_SURFACE(GraphicsSurface* surface);
GraphicsSurface& GRAPHICS_SURFACE();
// The GUI's surface, or a surface that ignores everything when the program
// is built without one.
GraphicsSurface& GUI_GRAPHICS_SURFACE();

// ---------------------------------------------------------------------------
// Device layer state

struct MS_WINDOWS_BLOCK {
  MS_WINDOWS_BLOCK();
  int IWHICH_WINDOW = 1;
  int IGRAPH_HANDLE1 = 0, IGRAPH_HANDLE2 = 0, IGRAPH_HANDLE3 = 0, IGRAPH_HANDLE4 = 0;
  int IWINDOW_CONTROL1 = 0, IWINDOW_CONTROL2 = 0, IWINDOW_CONTROL3 = 0, IWINDOW_CONTROL4 = 0;
  int NL_REQ = 0;
  Array2<float, 16, 4> TR_ARRAY{"TR_ARRAY"};  // column w: window w's saved RQMAT2
};
extern MS_WINDOWS_BLOCK MS_WINDOWS;

struct WINDOWS_SIZE_BLOCK {
  int NDEVIC_SAVE = 900000;
  int ICREATE = 0;
  int ITEST = 0;
};
extern WINDOWS_SIZE_BLOCK WINDOWS_SIZE;

struct COORD_BLOCK {
  int IXCUR = 0, IYCUR = 0;
  int ICOL = 0;
  int JXPIX = 0, JYPIX = 0;
};
extern COORD_BLOCK COORD;

struct COMPLEMENT_BLOCK {
  int ICOMPLEMENT = 0;
};
extern COMPLEMENT_BLOCK COMPLEMENT;

struct PCSTATE_BLOCK {
  int ISTATE_ERASE = 0;
  int ISTATE_WRTHRO = 0;
};
extern PCSTATE_BLOCK PCSTATE;

struct MOUSE_SIZE_BLOCK {
  int IHSIZE = 0, IVSIZE = 0;
  int ITY = 0;
  int LINE_POS = 0;
};
extern MOUSE_SIZE_BLOCK MOUSE_SIZE;

struct VECTOR_MODE_BLOCK {
  MAT4 USER{"USER"};
  MAT4 PAPER{"PAPER"};
};
extern VECTOR_MODE_BLOCK VECTOR_MODE;

struct GRAPHIC_LINE_WIDTH_BLOCK {
  int LINE_WIDTH = 0;
  int LINE_DEFAULT = 0;  // negative: a width forced by the user
};
extern GRAPHIC_LINE_WIDTH_BLOCK GRAPHIC_LINE_WIDTH;

struct CURSTYLE_BLOCK {
  int ICSTYLE = 0;
};
extern CURSTYLE_BLOCK CURSTYLE;

struct DEFAULTS_BLOCK {
  Array<float, 100> DEFDAT{"DEFDAT"};
};
extern DEFAULTS_BLOCK DEFAULTS;

// ---------------------------------------------------------------------------
// Graph windows and the printer

void PREPARE_GRAPH_WINDOW(int ID);
void SET_NEW_LINE_REQ(int I);
void SET_WINDOWS_SIZE(int IXXX, int IYYY, float XXX, float YYY, int IWHERE);
void SELECT_GRAPH_WINDOW(int ID_IN);
void DESTROY_GRAPH_WINDOW2();
void DESTROY_GRAPH_WINDOW3();
void DESTROY_GRAPH_WINDOW4();
void RESTORE_WINDOWS_SIZE();
int WINDOWS_PRINTER();
int IIXSIZ();
int IIYSIZ();
void GET_RAST_SIZ(int& IX, int& IY);

// Device initialisation and primitives (called by the kernel)
void PCINIT(int& MODE);
void PCMOVABS(int IX, int IY);
void PCDRWABS(int IX, int IY);
// PCMOVABS and PCDRWABS of N raster points (IX[k], IY[k]; a move where
// PEN[k] is 0, the first a move) at once; the serial and PIXELS as
// GraphicsSurface::draw_pen_steps.
std::uint64_t PCDRWRUN(const int* IX, const int* IY, const int* PEN, int n, std::vector<std::int32_t>* pixels);
// The pixels of a run again in the pen's colour; false when the target is
// not the one of SERIAL.
bool PCREPLAY(std::uint64_t serial, const std::vector<std::int32_t>& pixels);
// The colour PCDRWABS draws in now.
int PCDRAW_COLOUR();
void PCPEN(int JCOL);
void PCFILLRECT(int IX, int IY);
void PCPFILLRECT(int IX, int IY);
void PCTEXT(std::string_view IADE, int I);
void PCPDRWABS(int IX, int IY);
void PCERASE(int I);
void PCCOMPL(int I);
void SELECT_PENMAP(int I);
int ICOLOUR_COUNT();
void PCCURSOR();
void GRAFLIB();
void CLOSE_GRAPHICS_PRINTER();
void GET_MOUSE_INFO(int& H, int& V, int& FLAGS);

// Line width
void SET_LINE_WIDTH(int IWID);
void SET_LINE_WIDTH_DEFAULT(int IWID);
void GET_LINE_WIDTH(int& IWID);
void GET_LINE_WIDTH_DEFAULT(int& IWID);
// The width in pixels a print draws its lines with: the one chosen, else
// the one of the printer's page.
int PRINTER_LINE_WIDTH();

// Paper mode and point conversion
void PAPER_MODE();
void USER_MODE();
void GIVE_PAPER(float XUSER, float YUSER, float& XPAPER, float& YPAPER);
void GIVE_USER(int IRX, int IRY, float& XUSER, float& YUSER);

// ---------------------------------------------------------------------------
// Colours, XOR mode, polygons, border, visible extent

void COLOUR(int I);
void XORON();
void XOROFF();
void NEW_POLY();
void CREATE_POLY(float X1, float Y1);
void FILL_POLY(int ICOL);
void DRAW_BORDER();
void SCREEN_EXTENT(float& RX1, float& RY1, float& RX2, float& RY2);
void CREATE_LOG_LOG_POLY(float X1, float Y1);
void DRAW_RECTANGLE(float X1, float Y1, float X2, float Y2, int ICOL);

// Facilities of the full-screen PC modes, which no device in use selects.
void MOUINI();
void SET_CROSS();
void SET_BOX();
void GET_MOUSE_POS(int& IX, int& IY, int& IBUT);
void PCCOORD(int& IRX, int& IRY, int& IKEY);
void RECTANGLE_CURSIN(int& ICH, int& IRX1, int& IRY1, float& RX1, float& RY1, int& IRX2, int& IRY2, float& RX2,
                      float& RY2, bool& MODE);
void RUBBER_CURSIN(int& ICH, int& IRX1, int& IRY1, float& RX1, float& RY1, int& IRX2, int& IRY2, float& RX2,
                   float& RY2, bool& MODE);
void PCCOORD_RECT(int IRX1, int IRY1, int& IRX2, int& IRY2, int& IKEY);
void PCCOORD_RUBBER(int IRX1, int IRY1, int& IRX2, int& IRY2, int& IKEY);
void DRAW_CURS(int IH, int IV, int I);
void DRAW_CURS_RECT(int IH1, int IV1, int IH2, int IV2, int I);
void DRAW_CURS_RUBBER(int IH1, int IV1, int IH2, int IV2, int I);
void QUICK_PROD(float* VECIN1, float* VECIN2, float* VECIN3, float* VECOUT1, float* VECOUT2, float* TRMAT);
void VECTO2_FONT(float XS, float YS, float XE, float YE, int IWIN, float LINPOS);
void VECTO2_CLIP(float X, float Y, int I);
bool CHECK_COORD_INSIDE(float X, float Y);

// ---------------------------------------------------------------------------
// What the graphics folder asks of the program above: the mouse callbacks of
// graph windows 1 to 4. Hooks, set by the program at start-up and by the test
// support (see REGISTER_HOOKS); a forwarder whose hook is unset stops the
// program, naming the hook.
struct GRAPHICS_HOOKS_BLOCK {
  int (*WINDOW_CALLBACK1)() = nullptr;
  int (*WINDOW_CALLBACK2)() = nullptr;
  int (*WINDOW_CALLBACK3)() = nullptr;
  int (*WINDOW_CALLBACK4)() = nullptr;
};
extern GRAPHICS_HOOKS_BLOCK GRAPHICS_HOOKS;
int WINDOW_CALLBACK1();
int WINDOW_CALLBACK2();
int WINDOW_CALLBACK3();
int WINDOW_CALLBACK4();
