// Kernel state, the device table and the three coordinate systems: device
// selection (GSLINI) and its end (GSLEND), the enquiries, paper <-> raster
// conversion and the hand-over of a raster point to the current device.
#include <cmath>
#include <limits>

#include "graphics/device.h"
#include "graphics/protocols.h"
#include "graphics/toolkit.h"

// Holds the shared state of the drawing kernel and turns a device code into a raster size, a paper
// size and a clip window. GSLINI must run before drawing: it finds the device's row, lets the
// device layer set itself up, then loads the row into GSLDAT, which the conversions and enquiries
// below read. A user point goes through RQMAT2 to paper and from there to raster units. BITGSL
// then hands the raster point in IQCURX and IQCURY to the device, and FOLLOW_RASTER_POINT brings
// the other current points into line with it.
GSLDAT_BLOCK GSLDAT;
PLODEV_BLOCK PLODEV;
IOUNIT_BLOCK IOUNIT;
OPTIM_BLOCK OPTIM;
PRINTER_INIT_BLOCK PRINTER_INIT;
POLYGONDEF_BLOCK POLYGONDEF;
HPANDCIL_BLOCK HPANDCIL;
SYM_SCALE_BLOCK SYM_SCALE;

namespace {

// The columns feed TAKE_DEVICE_ROW: iqmx and iqmy are the highest raster coordinates, not counts,
// and rqmx and rqmy the paper size. Row order matters, because an unknown device code falls back
// on row 2 by its number.
struct DeviceRow {
  int id, iqmx, iqmy, ixoff, iyoff;
  float rqmx, rqmy;
};

// Terminals, plotters, PC video modes, printer drivers, graph windows 1 to 4 and
// the Windows printer.
constexpr DeviceRow DEVICE_ROWS[28] = {
    {3, 65536, 49151, 0, 0, 257.75f, 194.25f},       {1015, 1023, 783, 0, 0, 265.0f, 203.0f},
    {2000, 1023, 783, 0, 0, 265.0f, 203.0f},         {2014, 1023, 783, 0, 0, 265.0f, 203.0f},
    {2015, 1023, 783, 0, 0, 265.0f, 203.0f},         {2019, 1023, 783, 0, 0, 365.0f, 279.0f},
    {4662, 65536, 49151, 0, 0, 381.0f, 245.0f},      {4663, 65536, 45669, 0, 0, 574.0f, 400.0f},
    {10000, 3357, 2430, 0, 0, 284.226f, 205.74f},    {10455, 32767, 32767, 0, 0, 1189.0f, 841.0f},
    {74754, 11039, 7720, 0, 0, 274.6f, 192.1f},      {74753, 16158, 11039, 0, 0, 401.9f, 274.6f},
    {74752, 22080, 15860, 11039, 7920, 552.6f, 396.5f}, {74751, 32316, 22080, 16116, 11039, 807.5f, 552.6f},
    {12500, 1023, 783, 0, 0, 257.75f, 194.25f},      {31000, 1023, 783, 0, 0, 345.0f, 272.0f},
    {640480, 639, 479, 0, 0, 265.0f, 205.0f},        {800600, 799, 599, 0, 0, 265.0f, 205.0f},
    {640200, 639, 200, 0, 0, 265.0f, 205.0f},        {999009, 575, 959, 0, 0, 243.0f, 203.0f},
    {102768, 1023, 767, 0, 0, 265.0f, 205.0f},       {999550, 0, 0, 0, 0, 268.5f, 203.5f},
    {999500, 0, 0, 0, 0, 268.5f, 268.5f},            {900000, 0, 0, 0, 0, 10.0f, 10.0f},
    {900001, 0, 0, 0, 0, 10.0f, 10.0f},              {900002, 0, 0, 0, 0, 10.0f, 10.0f},
    {900003, 0, 0, 0, 0, 10.0f, 10.0f},              {910000, 0, 0, 0, 0, 10.0f, 10.0f},
};

}  // namespace

// The constant rows are copied because look_up_device overwrites raster sizes at run time. The
// block counts from 1 and the constant array from 0, hence i - 1.
PLODEV_BLOCK::PLODEV_BLOCK() {
  for (int i = 1; i <= 28; ++i) {
    const DeviceRow& r = DEVICE_ROWS[i - 1];
    ID(i) = r.id;
    IQMX(i) = r.iqmx;
    IQMY(i) = r.iqmy;
    IXOFF(i) = r.ixoff;
    IYOFF(i) = r.iyoff;
    RQMX(i) = r.rqmx;
    RQMY(i) = r.rqmy;
  }
}

// Converting an out-of-range double to int is undefined in C++, so the limits are tested first.
// Fractions are cut toward zero: 319.5 gives 319 and -319.5 gives -319.
int INT_OF(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. NaN takes the second branch and still
// ends as 0.
int NINT_OF(double v) { return INT_OF(v >= 0 ? v + 0.5 : v - 0.5); }

bool IS_SCREEN_DEVICE(int code) {
  return code == 640480 || code == 800600 || code == 102768 || code == 640200 || (code >= 900000 && code <= 900003);
}
bool IS_RASTER_DEVICE(int code) { return IS_SCREEN_DEVICE(code) || code == 910000; }
// Integer division matches a whole block of codes: 999009, 999500 and 999550 all give 999.
bool IS_PRINTER_DRIVER(int code) { return code / 1000 == 999; }
bool IS_HPGL_PLOTTER(int code) { return code / 10 == 7475; }
bool IS_PEN_PLOTTER(int code) { return IS_HPGL_PLOTTER(code) || code == 10000 || code == 10455; }
bool IS_TERMINAL(int code) { return code < 10000; }

namespace {

// Step 3 of GSLINI: the row of the device code, with the printer drivers' set-up.
void look_up_device(int code) {
  GSLDAT_BLOCK& G = GSLDAT;
  POLYGONDEF.IPAPER_DIR = 0;
  for (int i = 1; i <= 28; ++i) {
    if (PLODEV.ID(i) != code) continue;
    G.IQDEVC = code;
    PRINTER_INIT.PRINTER_ENGAGED = (code == 999009);
    POLYGONDEF.IPAPER_DIR = (code == 999009) ? 1 : 0;
    if (code == 999550 || code == 999500) {
      int mode = (code == 999550) ? 95 : 94;
      // PCINIT has to come first, since the raster size is read from NHORZ and NVERT afterwards.
      // They are counts, so 2400 dots give a highest coordinate of 2399.
      PCINIT(mode);
      PLODEV.IQMX(i) = PRINTER_INIT.NHORZ - 1;
      PLODEV.IQMY(i) = PRINTER_INIT.NVERT - 1;
      POLYGONDEF.IPAPER_DIR = 3;
      PRINTER_INIT.PRINTER_ENGAGED = true;
    }
    PLODEV.NDEVIC = i;
    return;
  }
  // No row matched, so the code in row 2 replaces the requested one and GETTRM reports that
  // device.
  G.IQDEVC = PLODEV.ID(2);
  PLODEV.NDEVIC = 2;
}

// Zero means that GSLINI makes no PCINIT call. Codes 999550 and 999500 also get zero here, as
// look_up_device has already set them up.
int mode_of_device(int code) {
  switch (code) {
    case 640480: return 18;
    case 800600: return 100;
    case 102768: return 102;
    case 640200: return 6;
    case 999009: return 99;
    case 910000: return 91;
    default: return (code >= 900000 && code <= 900003) ? 90 : 0;
  }
}

}  // namespace

// Needs IQMINX, IQMINY, RQMINX and RQMINY set beforehand. RQX is raster units per paper unit: 639
// over 265.0 gives about 2.41 for device 640480. The clip window is opened to the full paper.
void TAKE_DEVICE_ROW(int r) {
  GSLDAT_BLOCK& G = GSLDAT;
  G.IQMAXX = PLODEV.IQMX(r);
  G.IQMAXY = PLODEV.IQMY(r);
  G.RQMAXX = PLODEV.RQMX(r);
  G.RQMAXY = PLODEV.RQMY(r);
  G.RQX = static_cast<float>(G.IQMAXX - G.IQMINX) / G.RQMAXX;
  G.RQY = static_cast<float>(G.IQMAXY - G.IQMINY) / G.RQMAXY;
  G.RQLCLX = G.RQMINX;
  G.RQLCLY = G.RQMINY;
  G.RQMCLX = G.RQMAXX;
  G.RQMCLY = G.RQMAXY;
}

void GSLINI(int ITTRY, int IOPTI) {
  GSLDAT_BLOCK& G = GSLDAT;
  // 1. Options and control codes.
  OPTIM.IOPT = IOPTI;
  G.IPQSOH = 1;
  G.IPQSTX = 2;
  G.IPQETX = 3;
  G.IPQEOT = 4;
  G.IPQENQ = 5;
  G.IPQBEL = 7;
  G.IPQQFF = 12;
  G.IPQQCR = 13;
  G.IPQDLE = 16;
  G.IPQNAK = 21;
  G.IPQSYN = 22;
  G.IPQCAN = 24;
  G.IPQSUB = 26;
  G.IPQESC = 27;
  G.IPQQGS = 29;
  G.IPQQUS = 31;
  G.IPQQFS = 28;
  // Zero counts as unset, so channels chosen earlier through GSLCHN survive a new device
  // selection.
  if (IOUNIT.LUNOUT == 0) IOUNIT.LUNOUT = 6;
  if (IOUNIT.LUNIN == 0) IOUNIT.LUNIN = 5;
  // 2. Lower-left corner, fill polygon, glyph shear.
  G.IQMINX = G.IQMINY = 0;
  G.RQMINX = G.RQMINY = 0.0f;
  POLYGONDEF.JCOUNT = 0;
  SET_SLANT(0.0f, 0.0f);

  int code = ITTRY;
  for (;;) {
    // 3. Device lookup.
    look_up_device(code);
    // 4. Modes.
    const int dev = G.IQDEVC;
    G.IQABUF = (dev == 2015 || dev == 2019 || dev == 2000) ? 1 : 0;
    G.IQBAUD = 9600;
    G.IQXOFF = 0;
    G.IQABSL = 1;
    // These are character codes, so GETVER returns 49 and 48 in ASCII rather than 1 and 0.
    G.IQVRNO(1) = '1';
    G.IQVRNO(2) = '0';
    G.IQVDUM = 1;
    G.IQGRAF = G.IQBLOK = G.IQCOLO = G.IQERSE = G.IQVSBL = G.IQWIND = 0;
    G.IQLTYP = G.IQLINE = G.IQLIN2 = G.IQTHRO = G.IQGINM = G.IQUSER = 0;
    // 5. Addressing option.
    if (dev == 4663 || dev == 4662 || dev == 3 || OPTIM.IOPT > 1) OPTIM.IOPT = 2;
    G.IQNWRD = 0;
    G.IQUNIT = 0;
    // 6 and 7. The device layer's set-up; a PC video mode that cannot be set
    // falls back to a smaller one and the lookup starts again.
    const int mode = mode_of_device(dev);
    if (mode == 0) break;
    int got = mode;
    // PCINIT answers through its argument. If 102768 asks for mode 102 and gets 100, the loop
    // restarts with 800600, whose own mode is 100, so a repeat of that answer ends it. An answer
    // other than 100 or 18 is accepted as it stands.
    PCINIT(got);
    if (got == mode) break;
    if (got == 100) {
      code = 800600;
    } else if (got == 18) {
      code = 640480;
    } else {
      break;
    }
  }

  // 8. Final state from the device's row.
  TAKE_DEVICE_ROW(PLODEV.NDEVIC);
  for (int k = 1; k <= 4; ++k) G.IQLBYT(k) = 99999;
  G.RQTRAX = G.RQTRAY = G.RQCLPX = G.RQCLPY = 0.0f;
  G.IQPADS = G.IQBAUD / 100;
  TMQIDN(G.RQMAT2);
  SYMBOL_SCALE(1.0f);
}

// YESNO of 1 asks for a new page or a cleared screen. A terminal's buffer is sent and printer
// 910000 is closed whatever its value.
void GSLEND(int YESNO) {
  const int dev = GSLDAT.IQDEVC;
  if (IS_TERMINAL(dev)) {
    if (YESNO == 1) NEWPAG();
    WRTGSL();
  } else if (IS_SCREEN_DEVICE(dev)) {
    if (YESNO == 1) GRAPHICS_SURFACE().clear_screen();
  } else if (dev == 910000) {
    // The printer was opened as graphics object 2 by PCINIT(91).
    GRAPHICS_SURFACE().close_printer(2);
    RESTORE_WINDOWS_SIZE();
  } else if (IS_PRINTER_DRIVER(dev)) {
    if (YESNO == 1) CLOSE_GRAPHICS_PRINTER();
  } else if (IS_HPGL_PLOTTER(dev)) {
    // Colour -1 lies outside the pen map, so SELCOM selects pen 0 before the move to the upper
    // left corner.
    SELCOM(-1);
    VECTOR(GSLDAT.IQMINX, GSLDAT.IQMAXY, 0);
  }
}

void GETTRM(int& ITERM, int& IBAUD) {
  ITERM = GSLDAT.IQDEVC;
  IBAUD = GSLDAT.IQBAUD;
}

// Narrower than IS_SCREEN_DEVICE: 900003 / 10 gives 90000, while a video mode such as 640480 gives
// 64048.
bool SCREEN_DEVICE_SELECTED() { return GSLDAT.IQDEVC / 10 == 90000; }

void GETVER(int& IVERSN, int& IRELSE) {
  IVERSN = GSLDAT.IQVRNO(1);
  IRELSE = GSLDAT.IQVRNO(2);
}

void GETMOD(int& IVDU, int& IGRF, int& IBLK, int& IERS, int& IGIN, int& IWRT) {
  IVDU = GSLDAT.IQVDUM;
  IGRF = GSLDAT.IQGRAF;
  IBLK = GSLDAT.IQBLOK;
  IERS = GSLDAT.IQERSE;
  IGIN = GSLDAT.IQGINM;
  IWRT = GSLDAT.IQTHRO;
}

void GETPAP(float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
  XMIN = GSLDAT.RQMINX;
  XMAX = GSLDAT.RQMAXX;
  YMIN = GSLDAT.RQMINY;
  YMAX = GSLDAT.RQMAXY;
}

void GETUNI(int& IUN) { IUN = GSLDAT.IQUNIT; }

// Returns one point at four stages: user, transformed, clipped and raster. After a wholly clipped
// step the first two have moved on, while the clipped and raster values still describe the last
// visible end.
void GETXYD(float& X, float& Y, float& TX, float& TY, float& CX, float& CY, int& IX, int& IY) {
  X = GSLDAT.RQCURX;
  Y = GSLDAT.RQCURY;
  TX = GSLDAT.RQTRAX;
  TY = GSLDAT.RQTRAY;
  CX = GSLDAT.RQCLPX;
  CY = GSLDAT.RQCLPY;
  IX = GSLDAT.IQCURX;
  IY = GSLDAT.IQCURY;
}

void GETLIN(int& ITYPE, int& IDRAW, int& IGAP) {
  ITYPE = GSLDAT.IQLTYP;
  IDRAW = GSLDAT.IQLINE;
  IGAP = GSLDAT.IQLIN2;
}

void GETCSZ(int& ICSZ) { ICSZ = GSLDAT.IQCHSZ; }

void GETPIX(float& RATIOX, int& IPIX, float& AWID) {
  RATIOX = GSLDAT.RQX;
  IPIX = GSLDAT.IQMAXX;
  AWID = GSLDAT.RQMAXX;
}

void GETPIY(float& RATIOY, int& IPIY, float& AHGT) {
  RATIOY = GSLDAT.RQY;
  IPIY = GSLDAT.IQMAXY;
  AHGT = GSLDAT.RQMAXY;
}

void SETPAP(float XMIN, float XMAX, float YMIN, float YMAX) {
  GSLDAT_BLOCK& G = GSLDAT;
  G.RQMINX = XMIN;
  G.RQMAXX = XMAX;
  G.RQMINY = YMIN;
  G.RQMAXY = YMAX;
  // Divided by the maximum, not by the width, with the raster before the call.
  G.RQX = static_cast<float>(G.IQMAXX - G.IQMINX) / G.RQMAXX;
  G.RQY = static_cast<float>(G.IQMAXY - G.IQMINY) / G.RQMAXY;
  // With a raster of 0 to 639, XMIN 10 and XMAX 20 give RQX 31.95, so the raster limits become 319
  // (from 319.5) and 639. The clip window is left as it was.
  G.IQMINX = INT_OF(G.RQX * G.RQMINX);
  G.IQMAXX = INT_OF(G.RQX * G.RQMAXX);
  G.IQMINY = INT_OF(G.RQY * G.RQMINY);
  G.IQMAXY = INT_OF(G.RQY * G.RQMAXY);
}

void GSLCHN(int LOUT, int LIN) {
  IOUNIT.LUNOUT = LOUT;
  IOUNIT.LUNIN = LIN;
}

// Raster to paper by linear scaling, without clamping, so a point off the raster lands off the
// paper. On a raster of 0 to 639 and paper of 0 to 10, IX 320 gives about 5.008. The raster must
// have a width and height other than zero.
void CRUGSL(int IX, int IY, float& X, float& Y) {
  const GSLDAT_BLOCK& G = GSLDAT;
  X = static_cast<float>(IX - G.IQMINX) * (G.RQMAXX - G.RQMINX) / static_cast<float>(G.IQMAXX - G.IQMINX) + G.RQMINX;
  Y = static_cast<float>(IY - G.IQMINY) * (G.RQMAXY - G.RQMINY) / static_cast<float>(G.IQMAXY - G.IQMINY) + G.RQMINY;
}

void POSGSL(float X, float Y, int& IX, int& IY) {
  float XP, YP, ZP;
  TMQNEW(GSLDAT.RQMAT2, X, Y, 0.0f, XP, YP, ZP);
  CURGSL(XP, YP, IX, IY);
}

void BITGSL() {
  GSLDAT_BLOCK& G = GSLDAT;
  const int dev = G.IQDEVC;
  // 1. Raster devices and printer drivers.
  if (IS_RASTER_DEVICE(dev) || IS_PRINTER_DRIVER(dev)) {
    // BUFGSL clears IDRAW when a GS code is sent to a device that is not a terminal. The next
    // point is then a move that sets it again, and the point after that draws.
    if (HPANDCIL.IDRAW == 0) {
      PCMOVABS(G.IQCURX, G.IQCURY);
      HPANDCIL.IDRAW = 1;
    } else if (G.IQBLOK == 1) {
      // In block mode the second point completes a filled rectangle instead of a line.
      if (IS_PRINTER_DRIVER(dev)) {
        PCPFILLRECT(G.IQCURX, G.IQCURY);
      } else {
        PCFILLRECT(G.IQCURX, G.IQCURY);
      }
    } else {
      PCDRWABS(G.IQCURX, G.IQCURY);
    }
  } else if (IS_PEN_PLOTTER(dev)) {
    // 2. Byte-stream devices.
    PLOTTER_POINT();
  } else if (IS_TERMINAL(dev)) {
    TERMINAL_POINT();
  }
  // 3. The other current points follow a point set in raster units.
  FOLLOW_RASTER_POINT(false);
}

// IQUSER of 1 marks a point whose paper and user values the caller has already set. They are kept,
// since going back from the raster loses precision: paper 3.0 at raster 192 of 639 over 10 would
// return as about 3.005. A run of several raster steps passes true, because its first step would
// have used up the mark.
void FOLLOW_RASTER_POINT(bool always) {
  GSLDAT_BLOCK& G = GSLDAT;
  for (int k = 1; k <= 4; ++k) G.IQLBYT(k) = G.IQCBYT(k);
  if (always || G.IQUSER != 1) {
    float X, Y;
    CRUGSL(G.IQCURX, G.IQCURY, X, Y);
    G.RQTRAX = G.RQCLPX = X;
    G.RQTRAY = G.RQCLPY = Y;
    TMQWRL(G.RQMAT2, X, Y, G.RQCURX, G.RQCURY);
  }
  // Cleared after each point, so that a following raster move gets its user position worked out
  // anew.
  G.IQUSER = 0;
}

// ARRAY must have room for 16 floats. They are in the matrix's own storage order, which TRREST
// expects back.
void TRSAVE(float* ARRAY) {
  for (int k = 0; k < 16; ++k) ARRAY[k] = GSLDAT.RQMAT2.data()[k];
}

// Replaces the matrix alone; the current user and paper points are not recalculated.
void TRREST(const float* ARRAY) {
  for (int k = 0; k < 16; ++k) GSLDAT.RQMAT2.data()[k] = ARRAY[k];
}

void SYMBOL_SCALE(float SCALE_NEW) { SYM_SCALE.SSCALE = SCALE_NEW; }

// GSLINI sets both to zero, so a slant does not outlast a device selection.
void SET_SLANT(float XS, float YS) {
  TEXT.XSLANT = XS;
  TEXT.YSLANT = YS;
}
