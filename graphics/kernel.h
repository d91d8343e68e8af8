// The 2-D graphics kernel: its state, the device table, the 4x4 matrix helpers,
// the current 2-D transformation with windows and clipping, and the drawing
// pipeline with locator input.
//
// Coordinates: user (whatever the caller draws in) -> RQMAT2 -> paper (mm, x to
// the right, y up) -> raster (integer device points, y up). Graph window w is
// device code 899999 + w, the printer 910000.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/arrays.h"

// A 4x4 single-precision matrix, (row, column) from 1, stored column by column.
using MAT4 = Array2<float, 4, 4>;

// ---------------------------------------------------------------------------
// Kernel state

struct GSLDAT_BLOCK {
  int IPQSOH = 0, IPQSTX = 0, IPQETX = 0, IPQEOT = 0, IPQENQ = 0, IPQBEL = 0, IPQQFF = 0, IPQQCR = 0,
      IPQDLE = 0, IPQNAK = 0, IPQSYN = 0, IPQCAN = 0, IPQSUB = 0, IPQESC = 0, IPQQGS = 0, IPQQUS = 0,
      IPQQFS = 0;
  Array<int, 80> IQBUFF{"IQBUFF"};
  Array<int, 2> IQVRNO{"IQVRNO"};
  int IQDEVC = 0;
  int IQBAUD = 0;
  int IQBLOK = 0;
  int IQERSE = 0;
  int IQGRAF = 0;
  int IQUNIT = 0;
  Array<int, 4> IQCBYT{"IQCBYT"};
  Array<int, 4> IQLBYT{"IQLBYT"};
  int IQCURX = 0, IQCURY = 0;
  int IQNWRD = 0;
  int IQVSBL = 0;
  int IQTHRO = 0;
  int IQVDUM = 0;
  int IQMINX = 0, IQMAXX = 0, IQMINY = 0, IQMAXY = 0;
  int IQWIND = 0;
  int IQCHSZ = 0;
  int IQLTYP = 0, IQLINE = 0, IQLIN2 = 0;
  int IQABSL = 0;
  int IQXOFF = 0;
  int IQPADS = 0;
  int IQGINM = 0;
  int IQUSER = 0;
  int IQABUF = 0;
  int IQCOLO = 0;
  Array<int, 6> IQDISM{"IQDISM"};
  Array<int, 4> IQWRIP{"IQWRIP"};
  int IQCMOD = 0;
  int IQCSEL = 0;
  int IQFLAS = 0;
  int IQAGRA = 0;
  int IQMARK = 0;
  int IQPATS = 0;
  MAT4 RQMAT2{"RQMAT2"};
  float RQMAXX = 0, RQMINX = 0, RQMAXY = 0, RQMINY = 0;
  float RQCURX = 0, RQCURY = 0;
  float RQX = 0, RQY = 0;
  float RQTRAX = 0, RQTRAY = 0;
  float RQLCLX = 0, RQMCLX = 0, RQLCLY = 0, RQMCLY = 0;
  float RQCLPX = 0, RQCLPY = 0;
  float RQWMNX = 0, RQWMXX = 0, RQWMNY = 0, RQWMXY = 0;
};
extern GSLDAT_BLOCK GSLDAT;

// The device table; rows 24 to 27 are graph windows 1 to 4, row 28 the printer.
struct PLODEV_BLOCK {
  PLODEV_BLOCK();
  int NDEVIC = 0;  // row of the current device, 0 before the first GSLINI
  Array<int, 28> ID{"ID"};
  Array<int, 28> IQMX{"IQMX"};
  Array<int, 28> IQMY{"IQMY"};
  Array<int, 28> IXOFF{"IXOFF"};
  Array<int, 28> IYOFF{"IYOFF"};
  Array<float, 28> RQMX{"RQMX"};
  Array<float, 28> RQMY{"RQMY"};
};
extern PLODEV_BLOCK PLODEV;

struct IOUNIT_BLOCK {
  int LUNOUT = 0;
  int LUNIN = 0;
};
extern IOUNIT_BLOCK IOUNIT;

struct OPTIM_BLOCK {
  int IOPT = 0;
};
extern OPTIM_BLOCK OPTIM;

struct PRINTER_INIT_BLOCK {
  int NHORZ = 0, NVERT = 0;
  bool PRINTER_ENGAGED = false;
  bool PRINTER_SELECTED = false;
};
extern PRINTER_INIT_BLOCK PRINTER_INIT;

// The fill polygon under construction (pixel columns and rows).
struct POLYGONDEF_BLOCK {
  int16_t JCOUNT = 0;
  Array<int16_t, 100> IXA{"IXA"};
  Array<int16_t, 100> IYA{"IYA"};
  int16_t IPAPER_DIR = 0;
};
extern POLYGONDEF_BLOCK POLYGONDEF;

// Pen state of devices with codes of 10000 and above: 0 = the next point is a move.
struct HPANDCIL_BLOCK {
  int IDRAW = 0;
};
extern HPANDCIL_BLOCK HPANDCIL;

struct SYM_SCALE_BLOCK {
  float SSCALE = 0;
};
extern SYM_SCALE_BLOCK SYM_SCALE;

// 0 = colour numbers 0..15 go through the pen map; else colour values pass unchanged.
struct PENMAP1_BLOCK {
  int IPENMAP = 0;
};
extern PENMAP1_BLOCK PENMAP1;

struct PENMAP_BLOCK {
  PENMAP_BLOCK();
  Array<int, 16, 0> IPM{"IPM"};
  Array<int, 16, 0> IPMPC{"IPMPC"};
};
extern PENMAP_BLOCK PENMAP;

// ---------------------------------------------------------------------------
// Matrix helpers (row-vector form: (x, y, z, 1) times A, translation in row 4)

void TMQIDN(MAT4& A);
void TMQCPY(const MAT4& FROM, MAT4& TO);
// RESULT = CONCAT . OPERAT; RESULT must be another matrix than the factors.
void TMQPRD(MAT4& RESULT, const MAT4& OPERAT, const MAT4& CONCAT);
void TMQSHF(MAT4& A, float DX, float DY, float DZ);
void TMQSCA(MAT4& A, float SX, float SY, float SZ);
void TMQROT(MAT4& A, float ANGRAD, int IAXIS);
void TMQSHR(MAT4& A, int IAXIS, int IPAR, float TANA);
// Inline, with CURGSL and CODGSL below: every point of every line asks.
inline void TMQNEW(const MAT4& A, float X, float Y, float Z, float& XN, float& YN, float& ZN) {
  XN = A(1, 1) * X + A(2, 1) * Y + A(3, 1) * Z + A(4, 1);
  YN = A(1, 2) * X + A(2, 2) * Y + A(3, 2) * Z + A(4, 2);
  ZN = A(1, 3) * X + A(2, 3) * Y + A(3, 3) * Z + A(4, 3);
}
// Paper point back to user coordinates; XW, YW unchanged for a singular 2-D part.
void TMQWRL(const MAT4& A, float XS, float YS, float& XW, float& YW);

// ---------------------------------------------------------------------------
// Devices, coordinate systems and enquiries

void GSLINI(int ITTRY, int IOPTI);
// The device size, scales and clip rectangle from row R of the device table.
void TAKE_DEVICE_ROW(int r);
void GSLEND(int YESNO);
void GETTRM(int& ITERM, int& IBAUD);
// True while one of the screen windows (devices 900000-900009) is selected,
// false on the printer and the other devices.
bool SCREEN_DEVICE_SELECTED();
void GETVER(int& IVERSN, int& IRELSE);
void GETMOD(int& IVDU, int& IGRF, int& IBLK, int& IERS, int& IGIN, int& IWRT);
void GETPAP(float& XMIN, float& XMAX, float& YMIN, float& YMAX);
void GETUNI(int& IUN);
void GETXYD(float& X, float& Y, float& TX, float& TY, float& CX, float& CY, int& IX, int& IY);
void GETLIN(int& ITYPE, int& IDRAW, int& IGAP);
void GETCSZ(int& ICSZ);
void GETPIX(float& RATIOX, int& IPIX, float& AWID);
void GETPIY(float& RATIOY, int& IPIY, float& AHGT);
void SETPAP(float XMIN, float XMAX, float YMIN, float YMAX);
void GSLCHN(int LOUT, int LIN);
namespace kernel_detail {

// INT(MOV + 0.5) + lo, clamped to lo..hi. The clamp is done on the real value
// first, so that far-off and NaN points convert without overflow; for points
// on the raster the result is the same.
inline int raster_of(float mov, int lo, int hi) {
  float v = mov + 0.5f;
  const float span = static_cast<float>(static_cast<double>(hi) - lo);
  // Selections, not branches, so that a loop over points takes several at once.
  v = v > 0.0f ? v : 0.0f;  // also NaN
  v = v > span ? span : v;
  const int i = static_cast<int>(v) + lo;
  const int above = i < lo ? lo : i;
  return above > hi ? hi : above;
}

}  // namespace kernel_detail

inline void CURGSL(float X, float Y, int& IX, int& IY) {
  const GSLDAT_BLOCK& G = GSLDAT;
  const float XMOV = static_cast<float>(G.IQMAXX - G.IQMINX) * ((X - G.RQMINX) / (G.RQMAXX - G.RQMINX));
  const float YMOV = static_cast<float>(G.IQMAXY - G.IQMINY) * ((Y - G.RQMINY) / (G.RQMAXY - G.RQMINY));
  IX = kernel_detail::raster_of(XMOV, G.IQMINX, G.IQMAXX);
  IY = kernel_detail::raster_of(YMOV, G.IQMINY, G.IQMAXY);
}
void CRUGSL(int IX, int IY, float& X, float& Y);
// After a point set in raster units: the last byte and, unless the point
// came from user units (and ALWAYS is false), the transformed, clip and
// user current points follow the raster current point.
void FOLLOW_RASTER_POINT(bool always);
void POSGSL(float X, float Y, int& IX, int& IY);
void BITGSL();
// The 16 values of RQMAT2 in storage order (a view of the network file, a
// window's saved transformation).
void TRSAVE(float* ARRAY);
void TRREST(const float* ARRAY);
inline void TRSAVE(MAT4& ARRAY) { TRSAVE(ARRAY.data()); }
inline void TRREST(const MAT4& ARRAY) { TRREST(ARRAY.data()); }
void SYMBOL_SCALE(float SCALE_NEW);
void SET_SLANT(float XS, float YS);

// Device families by code.
bool IS_SCREEN_DEVICE(int code);   // PC video modes and graph windows
bool IS_RASTER_DEVICE(int code);   // the screen devices and the Windows printer
bool IS_PRINTER_DRIVER(int code);  // codes whose thousands are 999
bool IS_HPGL_PLOTTER(int code);    // 74750..74759
bool IS_PEN_PLOTTER(int code);     // HP-GL, 10000 and 10455
bool IS_TERMINAL(int code);        // below 10000

// ---------------------------------------------------------------------------
// Transformation, windows and clipping

void CANCEL();
void SCALE2(float SX, float SY);
void SHIFT2(float SX, float SY);
void ROTAT2(float ANGLE, float XC, float YC);
void SHEAR2(int IAXIS, float ANGLE);
void ZOOMS2(float X, float Y, float XP, float YP);
void CENTR2(float XMIN, float XMAX, float YMIN, float YMAX, int IDIF);
void WINDOR(int IXN, int IXX, int IYN, int IYX);
void WINDO2(float XMN, float XMX, float YMN, float YMX);
void WINDOW(int IFLAG);
void WINGSL();
void GETWIN(int& IWIN, float& XMIN, float& XMAX, float& YMIN, float& YMAX);
inline int CODGSL(float X, float Y, float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT) {
  int code = 0;
  if (X < CLIPXL) code = 1;
  if (X > CLIPXR) code = 2;
  if (Y < CLIPYB) code += 4;
  if (Y > CLIPYT) code += 8;
  return code;
}
bool CLPGSL(float X1, float Y1, float X2, float Y2, float& XNEW1, float& YNEW1, float& XNEW2, float& YNEW2,
            float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT);
bool OVRGSL(float X1, float Y1, float X2, float Y2, float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT,
            bool& COMP);
bool CLBGSL(float X1, float Y1, float X2, float Y2, float& XNEW1, float& YNEW1, float& XNEW2, float& YNEW2,
            float CLIPXL, float CLIPXR, float CLIPYB, float CLIPYT);
bool GSLTST(float X1, float Y1, float X2, float Y2, float& XC1, float& YC1, float& XC2, float& YC2);

// ---------------------------------------------------------------------------
// Drawing pipeline and locator input

void VECTO2(float X, float Y, int IV);
// Where a run leaves the pen: the last point in user, paper and raster units.
struct RUN_END {
  float RQCURX = 0, RQCURY = 0, RQTRAX = 0, RQTRAY = 0;
  int IQCURX = 0, IQCURY = 0, IQVSBL = 0;
};
// True when a run may go to the device at once: absolute coordinates, no
// block mode, a graph window or the printer, and the pen inside the clip
// window (so that the run's first move is not clipped).
bool VECTO2_RUN_ALLOWED();
// VECTO2(X[k], Y[k], PEN[k]) of the N points of a run (a label's strokes,
// the first a move), sent to the device in one call, when the run is
// allowed and lies wholly inside the clip window: the same float
// operations, the same pixels and the same state after it. False (nothing
// done) otherwise. END, SERIAL and PIXELS (when given) take what a replay
// needs.
bool VECTO2_RUN(const float* X, const float* Y, const int* PEN, int n, RUN_END& end, std::uint64_t& serial,
                std::vector<std::int32_t>* pixels);
// VECTO2(X[k], Y[k], PEN[k]) of each of N points (the first a move): in one
// run when VECTO2_RUN takes them and LINE_RUNS.ON, else point by point.
void VECTO2_LINES(const float* X, const float* Y, const int* PEN, int n);
// Off: lines and markers go point by point and step by step, as drawn
// before runs (the same pixels and state either way).
struct LINE_RUNS_BLOCK {
  bool ON = true;
};
extern LINE_RUNS_BLOCK LINE_RUNS;
// The pixels of an earlier run again and the pen where that run left it, when
// the run is allowed and the target is still the one of SERIAL; else false.
bool VECTO2_REPLAY(const RUN_END& end, std::uint64_t serial, const std::vector<std::int32_t>& pixels);
void POINT2(float X, float Y);
void VECTOR(int IX, int IY, int IV);
void POINTR(int IX, int IY);
// VECTOR(IX[k], IY[k], IV[k]) of N steps in turn (at most 15 go at once,
// while LINE_RUNS.ON).
void VECTOR_RUN(const int* IX, const int* IY, const int* IV, int n);
void RELTIV(int YESNO);
void SECTO2(float XC, float YC, float XEND, float YEND, int IDIR, int IV);
void SELCOM(int ICOLOR);
void CURSIN(int& ICH, int& IRX, int& IRY, float& RX, float& RY);
void CURSI2(char& CH, int& IRX, int& IRY, float& RX, float& RY);
void CURSI2A(char& CH, int& ICH, int& IRX, int& IRY, float& RX, float& RY);
void CURSOR(int YESNO);
void ENQURY();
void HDCOPY();
void RASGSL();
void GSFGSL();
void BUFGSL(int IADE);

// Real to integer without undefined behaviour: NaN gives 0, far-off values the
// nearest int. INT truncates toward zero, NINT rounds half away from zero.
int INT_OF(double v);
int NINT_OF(double v);
