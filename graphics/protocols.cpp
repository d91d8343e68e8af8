// Byte-stream devices of the kernel: graphics terminals (device codes below
// 10000) in the 4010/4014 graph-mode protocol with colour and area-fill
// extensions, and pen plotters (HP-GL 74751..74754, codes 10000 and 10455), all
// written as text records to the output unit LUNOUT. Byte values are decimal;
// ESC = 27, GS = 29 (pen up), US = 31 (text), FS = 28 (point plot).
#include "graphics/protocols.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/device.h"
#include "platform/files.h"
#include "platform/format.h"

namespace {

// Turns mode changes, points, colours and fills into bytes or text records for the selected
// device. Terminal commands go byte by byte through BUFGSL, and WRTGSL writes what IQBUFF holds as
// one record; plotter commands are written directly as whole records. The settings live in GSLDAT,
// so later calls and the GET functions see what was last accepted. The colour functions with a
// check on IQCOLO and the area functions with one on IQAGRA do nothing until that flag is 1, which
// INICOL sets for both and INAGRA for the area functions alone.
constexpr int ESC = 27;

bool terminal() { return IS_TERMINAL(GSLDAT.IQDEVC); }
bool raster_or_driver() { return IS_RASTER_DEVICE(GSLDAT.IQDEVC) || IS_PRINTER_DRIVER(GSLDAT.IQDEVC); }

void esc(int b) {
  BUFGSL(ESC);
  BUFGSL(b);
}

// Writes past IQBUFF without emptying it, so bytes waiting there need a WRTGSL first if they must
// come out earlier.
void record(std::string_view line) { WRITE_LINE(IOUNIT.LUNOUT, line); }

// The bytes of the previous SELPAT and GRACUR, sent again for a selector they
// do not know.
int g_last_pattern_byte = '_';
int g_last_cursor_byte = 64;

}  // namespace

// ---------------------------------------------------------------------------
// Byte stream

void WRTGSL() {
  // The count goes back to 0 only after the record is written. An empty buffer gives no blank
  // record, and on a device that is not a terminal the count stays as it is.
  GSLDAT_BLOCK& G = GSLDAT;
  if (G.IQNWRD <= 0 || !terminal()) return;
  std::string line;
  for (int k = 1; k <= G.IQNWRD; ++k) line += static_cast<char>(G.IQBUFF(k));
  record(line);
  G.IQNWRD = 0;
}

void CINGSL(int* ICH, int N) {
  std::string line;
  // A failed read counts as an empty line, so the caller gets blanks. Short lines are filled up
  // with blanks too, and at most 80 entries of ICH are set whatever N is.
  if (READ_LINE(IOUNIT.LUNIN, line) != 0) line.clear();
  const int n = std::min(N, 80);
  for (int k = 0; k < n; ++k) ICH[k] = k < static_cast<int>(line.size()) ? static_cast<unsigned char>(line[k]) : ' ';
}

void PADGSL(int IT) {
  // The fraction is cut off: IQPADS = 3 and IT = 50 give 1.5, hence one filler byte.
  const int J = INT_OF(GSLDAT.IQPADS * IT / 100.0);
  for (int k = 0; k < J; ++k) BUFGSL(GSLDAT.IPQSYN);
}

void RASSIZ(int I) {
  GSLDAT_BLOCK& G = GSLDAT;
  OPTIM.IOPT = I;
  G.IQMINX = G.IQMINY = 0;
  // The large raster goes with the seven-byte addresses of TEKPT, which clamps to the same limits.
  // With 1023 the scale factors in TERMINAL_POINT become 1.
  if (I >= 2) {
    G.IQMAXX = 65535;
    G.IQMAXY = 54615;
  } else {
    G.IQMAXX = 1023;
    G.IQMAXY = 1023;
  }
}

void TEKPT(int IXX, int IYY, char* CHR) {
  // Clamping first keeps each coordinate within 16 bits, which are then split 5 + 5 + 6: high
  // byte, low byte, and three pairs of low bits shared with the other axis. Y = 5000 gives 2 (byte
  // 34) for the high part, 14 (byte 110) for the low part, and the pairs 0, 2, 0 from the lowest
  // up: 2 * 2048 + 14 * 64 + 2 * 4 = 5000.
  const int X = std::clamp(IXX, 0, 65535), Y = std::clamp(IYY, 0, 54615);
  CHR[0] = static_cast<char>((Y / 2048) % 32 + 32);
  CHR[1] = static_cast<char>(96 + 4 * (Y % 4) + X % 4);
  CHR[2] = static_cast<char>(96 + 4 * ((Y / 4) % 4) + (X / 4) % 4);
  CHR[3] = static_cast<char>(96 + 4 * ((Y / 16) % 4) + (X / 16) % 4);
  CHR[4] = static_cast<char>((Y / 64) % 32 + 96);
  CHR[5] = static_cast<char>((X / 2048) % 32 + 32);
  CHR[6] = static_cast<char>((X / 64) % 32 + 64);
}

void TRASTR(std::string_view STR, int* ISTRNG, int N) {
  // Stops at the shorter of N and the text; the entries of ISTRNG after that keep their old
  // values.
  const int n = std::min<int>(N, static_cast<int>(STR.size()));
  for (int k = 0; k < n; ++k) ISTRNG[k] = static_cast<unsigned char>(STR[k]);
}

// The terminal branch of the kernel's point output: the address bytes of the
// current raster point.
void TERMINAL_POINT() {
  GSLDAT_BLOCK& G = GSLDAT;
  const int X = G.IQCURX, Y = G.IQCURY;
  if (OPTIM.IOPT >= 2) {
    char b[7];
    TEKPT(X, Y, b);
    for (char c : b) BUFGSL(static_cast<unsigned char>(c));
    // IQCBYT keeps the order high y, low y, high x, low x in both address forms, so the three
    // bytes of extra low bits are left out.
    G.IQCBYT(1) = static_cast<unsigned char>(b[0]);
    G.IQCBYT(2) = static_cast<unsigned char>(b[4]);
    G.IQCBYT(3) = static_cast<unsigned char>(b[5]);
    G.IQCBYT(4) = static_cast<unsigned char>(b[6]);
    return;
  }
  // A raster larger than 1024 is reduced to the 1024 grid of the four-byte address; a smaller one
  // keeps the factor 1, which also prevents a division by zero. With FX = 1, X = 700 gives 21 and
  // 28, sent as 53 and 92.
  const int FX = std::max((G.IQMAXX + 1) / 1024, 1), FY = std::max((G.IQMAXY + 1) / 1024, 1);
  G.IQCBYT(1) = (Y / 32 / FY) % 32 + 32;  // high y
  G.IQCBYT(2) = (Y / FY) % 32 + 96;       // low y
  G.IQCBYT(3) = (X / 32 / FX) % 32 + 32;  // high x
  G.IQCBYT(4) = (X / FX) % 32 + 64;       // low x
  bool send[4] = {true, true, true, true};
  // With IOPT = 1, bytes equal to the last ones in IQLBYT can be left out. Low x is sent
  // regardless, because it ends the address; if nothing else changed, it goes alone.
  if (OPTIM.IOPT == 1) {
    const bool hy = G.IQCBYT(1) != G.IQLBYT(1), ly = G.IQCBYT(2) != G.IQLBYT(2), hx = G.IQCBYT(3) != G.IQLBYT(3);
    send[0] = hy;
    send[1] = ly;
    send[2] = hx;
    if (ly && !hy && !hx) send[0] = true;  // low y alone goes with its high y
    // A high x byte counts as such only after a low y byte.
    if (hx && !hy && !ly) send[1] = true;
  }
  for (int k = 0; k < 4; ++k)
    if (send[k]) BUFGSL(G.IQCBYT(k + 1));
}

void TERMINAL_CURSOR_REPORT(int& ICH, int& IRX, int& IRY) {
  // Pending output has to leave before the program waits for the reply.
  WRTGSL();
  int c[6] = {0, 0, 0, 0, 0, 0};
  CINGSL(c, 6);
  ICH = c[0];
  // The low five bits of two characters form one coordinate, high part first: 53 and 92 give 21 *
  // 32 + 28 = 700. After a failed read all characters are blanks (32), so both coordinates become
  // 0 and ICH is 32.
  IRX = (c[1] % 32) * 32 + c[2] % 32;
  IRY = (c[3] % 32) * 32 + c[4] % 32;
  GSFGSL();
  BUFGSL(GSLDAT.IQLBYT(4));
}

// ---------------------------------------------------------------------------
// Terminal modes and commands

void NEWPAG() {
  GSLDAT_BLOCK& G = GSLDAT;
  if (!terminal()) return;
  // In VDU mode the page is cleared with text commands, and the graph-mode state below stays
  // untouched.
  if (G.IQVDUM == 1) {
    if (G.IQDEVC == 500) {
      BUFGSL(G.IPQQFF);
    } else {
      esc('H');
      esc('J');
    }
    return;
  }
  esc(G.IPQQFF);
  G.IQERSE = G.IQGRAF = 0;
  // 9999 matches no address byte, so the next short address sends high y, low y and high x in
  // full. The fourth entry needs no reset, as low x is sent anyway.
  for (int k = 1; k <= 3; ++k) G.IQLBYT(k) = 9999;
}

void GSLBEL() {
  BUFGSL(GSLDAT.IPQBEL);
  GSLDAT.IQGINM = 0;
}

void VDUMOD(int YESNO) {
  if (raster_or_driver()) return;
  // Only the value 1 switches the mode on. Graph mode counts as left in both directions.
  esc(YESNO == 1 ? '2' : '1');
  GSLDAT.IQVDUM = (YESNO == 1) ? 1 : 0;
  GSLDAT.IQGRAF = 0;
}

void BLKMOD(int YESNO) {
  if (raster_or_driver()) return;
  esc(YESNO == 1 ? GSLDAT.IPQSTX : GSLDAT.IPQETX);
  GSLDAT.IQBLOK = YESNO;
}

void ERAMOD(int YESNO) {
  // The sequence goes to BUFGSL for every device; raster devices and printer drivers are switched
  // by PCERASE in addition. WRTHRO follows the same pattern with PCCOMPL and sends the same
  // sequence for off.
  esc(YESNO == 1 ? GSLDAT.IPQDLE : GSLDAT.IPQSOH);
  GSLDAT.IQERSE = YESNO;
  if (raster_or_driver()) PCERASE(YESNO);
}

void GRFMOD(int YESNO) {
  BUFGSL(YESNO == 1 ? GSLDAT.IPQQGS : GSLDAT.IPQQUS);
  GSLDAT.IQGRAF = YESNO;
}

void WRTHRO(int YESNO) {
  esc(YESNO == 1 ? GSLDAT.IPQNAK : GSLDAT.IPQSOH);
  GSLDAT.IQTHRO = (YESNO == 1) ? 1 : 0;
  if (raster_or_driver()) PCCOMPL(YESNO);
}

void CHRSIZ(int ICSZ) {
  GSLDAT_BLOCK& G = GSLDAT;
  // Sizes outside 1..6 become 3. The size is stored for every device, but only the four codes
  // below get a command, with bytes 56 to 61.
  G.IQCHSZ = (ICSZ >= 1 && ICSZ <= 6) ? ICSZ : 3;
  const int dev = G.IQDEVC;
  if (dev == 2000 || dev == 2015 || dev == 2019 || dev == 3) esc(G.IQCHSZ + 55);
}

void LINTYP(int LINE) {
  GSLDAT_BLOCK& G = GSLDAT;
  G.IQLTYP = 0;
  G.IQLINE = (LINE >= 0 && LINE <= 4) ? LINE : 0;
  G.IQLIN2 = 0;
  esc(G.IQLINE + 96);
}

namespace {

// KIND is what IQLTYP records, 1 for dashed and 2 for chained lines. The two differ in the stream
// only by DRAW_OFFSET: lengths 5 and 3 give 68 and 66 when dashed, 100 and 66 when chained. IDRAW
// = 0 sends the same bytes as LINTYP(0).
void line_style(int kind, int IDRAW, int IGAP, int draw_offset) {
  GSLDAT_BLOCK& G = GSLDAT;
  BUFGSL(ESC);
  if (IDRAW == 0) {
    BUFGSL(96);
    G.IQLTYP = G.IQLINE = G.IQLIN2 = 0;
    return;
  }
  BUFGSL(6);  // ACK
  BUFGSL(IDRAW + draw_offset);
  BUFGSL(IGAP + 63);
  G.IQLTYP = kind;
  G.IQLINE = IDRAW;
  G.IQLIN2 = IGAP;
}

}  // namespace

void DASHED(int IDRAW, int IGAP) { line_style(1, IDRAW, IGAP, 63); }

void CHAIND(int IDRAW, int IGAP) {
  if (IS_RASTER_DEVICE(GSLDAT.IQDEVC)) return;
  line_style(2, IDRAW, IGAP, 95);
}

void WINDOV(int ISTROW, int ISTCOL, int LSTROW, int LSTCOL) {
  // Works only in VDU mode with IQABUF = 1. Rows and columns count from 1, so 1 is sent as 32 and
  // 24 as 55.
  if (GSLDAT.IQVDUM == 0 || GSLDAT.IQABUF != 1) return;
  esc('~');
  for (int v : {ISTROW, ISTCOL, LSTROW, LSTCOL}) BUFGSL(v + 31);
}

void ASCOUT(std::string_view IADE, int I) {
  if (raster_or_driver()) {
    PCTEXT(IADE, I);
    return;
  }
  GSLDAT_BLOCK& G = GSLDAT;
  // US before and GS after the text bring the terminal back to graph mode. Since the text has come
  // between, the remembered address bytes are made invalid so that the next point sends its high
  // y, low y and high x again.
  BUFGSL(G.IPQQUS);
  const int n = std::min<int>(std::max(I, 0), static_cast<int>(IADE.size()));
  for (int k = 0; k < n; ++k) BUFGSL(static_cast<unsigned char>(IADE[k]));
  BUFGSL(G.IPQQGS);
  for (int k = 1; k <= 3; ++k) G.IQLBYT(k) = 9999;
}

void XWSCUR(int) {}
void XWDRIV(int) {}
void SETLINEATTR(int, int, int, int) {}

// ---------------------------------------------------------------------------
// Colour and area extensions

void COLGSL(int ICOM) {
  esc(']');
  BUFGSL(ICOM);
}

void WESGSL(int ICOM) {
  esc('|');
  BUFGSL(ICOM);
}

void INICOL() {
  GSLDAT_BLOCK& G = GSLDAT;
  for (int k = 1; k <= 6; ++k) G.IQDISM(k) = 0;
  for (int k = 1; k <= 4; ++k) G.IQWRIP(k) = 0;
  G.IQCMOD = 0;
  G.IQCSEL = 1;
  G.IQCOLO = 1;
  G.IQAGRA = 1;
  // These are the bytes LOADIS and LOAWRP would send for all zeros, matching the arrays cleared
  // above.
  COLGSL('D');
  BUFGSL(64);
  COLGSL('W');
  BUFGSL(64);
  COLGSL('C');
  BUFGSL('A');
}

void INAGRA() { GSLDAT.IQAGRA = 1; }

namespace {

bool bit(int v) { return v == 0 || v == 1; }

}  // namespace

void LOADIS(int IOVER0, int IOVER1, int IOVER2, int IOVER3, int IFLASH) {
  GSLDAT_BLOCK& G = GSLDAT;
  // One bad argument rejects the whole call, so the stored values and the terminal stay in step.
  // The flags are packed into one byte: 1, 0, 1, 0 with IFLASH = 2 gives 64 + 1 + 4 + 32 = 101.
  if (G.IQCOLO != 1 || !bit(IOVER0) || !bit(IOVER1) || !bit(IOVER2) || !bit(IOVER3) || IFLASH < 0 || IFLASH > 2)
    return;
  COLGSL('D');
  BUFGSL(64 + IOVER0 + 2 * IOVER1 + 4 * IOVER2 + 8 * IOVER3 + 16 * IFLASH);
  G.IQDISM(1) = IOVER0;
  G.IQDISM(2) = IOVER1;
  G.IQDISM(3) = IOVER2;
  G.IQDISM(4) = IOVER3;
  G.IQFLAS = IFLASH;
}

void GETDIS(int& IOVER0, int& IOVER1, int& IOVER2, int& IOVER3, int& IFLASH) {
  IOVER0 = GSLDAT.IQDISM(1);
  IOVER1 = GSLDAT.IQDISM(2);
  IOVER2 = GSLDAT.IQDISM(3);
  IOVER3 = GSLDAT.IQDISM(4);
  IFLASH = GSLDAT.IQFLAS;
}

void LOAWRP(int IOVER0, int IOVER1, int IOVER2, int IOVER3) {
  GSLDAT_BLOCK& G = GSLDAT;
  if (G.IQCOLO != 1 || !bit(IOVER0) || IOVER1 != 0 || !bit(IOVER2) || IOVER3 < 0) return;
  COLGSL('W');
  BUFGSL(64 + IOVER0 + 2 * IOVER1 + 4 * IOVER2 + 8 * IOVER3);
  G.IQWRIP(1) = IOVER0;
  G.IQWRIP(2) = IOVER1;
  G.IQWRIP(3) = IOVER2;
  G.IQWRIP(4) = IOVER3;
}

void GETWRP(int& IOVER0, int& IOVER1, int& IOVER2, int& IOVER3) {
  IOVER0 = GSLDAT.IQWRIP(1);
  IOVER1 = GSLDAT.IQWRIP(2);
  IOVER2 = GSLDAT.IQWRIP(3);
  IOVER3 = GSLDAT.IQWRIP(4);
}

void SELLAY(int ILAYER, int IPRIOR) {
  GSLDAT_BLOCK& G = GSLDAT;
  if (G.IQCOLO != 1 || ILAYER < 0 || ILAYER > 3) return;
  G.IQCSEL = ILAYER;
  G.IQCMOD = 0;
  COLGSL(IPRIOR == 1 ? 'P' : 'O');
  BUFGSL(ILAYER + 64);
}

void LOACOL(int IRED, int IGREEN, int IBLUE, int IPALET) {
  if (GSLDAT.IQCOLO != 1) return;
  // All components are checked before the first byte goes out, so a bad one cannot leave a
  // half-sent command. The colours are not kept in GSLDAT, and GETCOL cannot return them.
  for (int c : {IRED, IGREEN, IBLUE})
    if (c < 0 || c > 15) return;
  if (IPALET < 0 || IPALET > 2) return;
  COLGSL(IPALET == 0 ? 'L' : IPALET == 1 ? 'F' : 'M');
  BUFGSL(IRED + 64);
  BUFGSL(IGREEN + 64);
  BUFGSL(IBLUE + 64);
}

void GETCOL(int& IENABL, int& IMODE, int& ISEL) {
  IENABL = GSLDAT.IQCOLO;
  IMODE = GSLDAT.IQCMOD;
  ISEL = GSLDAT.IQCSEL;
}

void DEFPAT(const int* IPAT) {
  if (GSLDAT.IQAGRA != 1) return;
  WESGSL('P');
  for (int k = 0; k < 16; ++k) {
    int P = IPAT[k];
    int L = 0;
    // A row with its top bit set comes as a negative 16-bit number: the bit
    // goes into L and the other fifteen stay (P - 32768 in 16-bit arithmetic).
    if (P < 0) {
      L = 8;
      P = (P - 32768) & 0xFFFF;
    }
    // The 16 bits of a row are cut from the low end into 6, 6 and 4 bits and sent highest first.
    // In rows after the first, 5 gives 64, 64, 69; -1 becomes L = 8 and P = 32767 and gives 79,
    // 127, 127, the same as 65535 would.
    const int b3 = P % 64 + 64;
    P /= 64;
    const int b2 = P % 64 + 64;
    P /= 64;
    const int b1 = P + L + (k == 0 ? 96 : 0) + 64;
    BUFGSL(b1);
    BUFGSL(b2);
    BUFGSL(b3);
  }
}

void SELPAT(int IPAT, int IGRID) {
  GSLDAT_BLOCK& G = GSLDAT;
  if (G.IQAGRA != 1 || IGRID < 0 || IGRID > 3) return;
  int b;
  // Patterns 2 to 5 each own a block of four codes, one for each IGRID: pattern 4 with grid 2
  // sends 74. An unknown pattern repeats the previous byte and ignores IGRID, though IQPATS still
  // takes its number.
  switch (IPAT) {
    case 0: b = '_'; break;
    case 1: b = 'P'; break;
    case 2: b = IGRID + 68; break;
    case 3: b = IGRID + 64; break;
    case 4: b = IGRID + 72; break;
    case 5: b = IGRID + 76; break;
    case 6: b = 'p'; break;
    default: b = g_last_pattern_byte; break;
  }
  g_last_pattern_byte = b;
  G.IQPATS = IPAT;
  WESGSL('P');
  BUFGSL(b);
}

void SHAFIL(int IOUTLI, int ISEL) {
  if (GSLDAT.IQAGRA != 1) return;
  int b;
  // ISEL counts only for outline modes 1 (1..3) and 2 (2..15); other combinations send nothing.
  if (IOUTLI == 0) {
    b = 96;
  } else if (IOUTLI == 1 && ISEL >= 1 && ISEL <= 3) {
    b = ISEL + 64;
  } else if (IOUTLI == 2 && ISEL >= 2 && ISEL <= 15) {
    b = ISEL + 96;
  } else {
    return;
  }
  WESGSL('F');
  BUFGSL(b);
}

void FIRARC(int IDIR, int ISQ, int IEQ, int ISTEP, int IXY, int IRAD) {
  if (GSLDAT.IQAGRA != 1 || !bit(IDIR) || !bit(IXY) || ISQ < 0 || ISQ > 3 || IEQ < 0 || IEQ > 3) return;
  WESGSL('A');
  BUFGSL(64 + 32 * IDIR + 4 * ISQ + IEQ);
  // Radius and step are ten-bit numbers (0..1023) sent as two five-bit halves: 300 goes as 73 and
  // 76. The high half of the step shares its byte with IXY.
  BUFGSL(64 + (IRAD / 32) % 32);
  BUFGSL(64 + IRAD % 32);
  BUFGSL(64 + 32 * IXY + (ISTEP / 32) % 32);
  BUFGSL(64 + ISTEP % 32);
}

void GRACUR(int IFLAG) {
  if (GSLDAT.IQAGRA != 1) return;
  // Flags other than 0 and 1 repeat the last choice.
  if (IFLAG == 1) {
    g_last_cursor_byte = 64;
  } else if (IFLAG == 0) {
    g_last_cursor_byte = 65;
  }
  esc('|');
  BUFGSL(g_last_cursor_byte);
}

void MARKER(int IMARK) {
  if (GSLDAT.IQAGRA != 1 || IMARK < 0 || IMARK > 15) return;
  GSLDAT.IQMARK = IMARK;
  WESGSL('M');
  BUFGSL(IMARK + 64);
}

void RUBAND(int IMODE, int IGRID) {
  if (GSLDAT.IQAGRA != 1 || IMODE < 0 || IMODE > 3 || IGRID < 1 || IGRID > 8) return;
  WESGSL('R');
  // Grid 1..8 and mode 0..3 share five bits, so the byte runs from 64 to 95.
  BUFGSL(64 + 4 * (IGRID - 1) + IMODE);
}

// ---------------------------------------------------------------------------
// Pen plotters

void PLOTTER_POINT() {
  GSLDAT_BLOCK& G = GSLDAT;
  const int dev = G.IQDEVC;
  const bool move = HPANDCIL.IDRAW == 0;
  if (IS_HPGL_PLOTTER(dev)) {
    const int r = PLODEV.NDEVIC;
    // The offsets of the current table row are taken off, so a device must have been selected
    // (NDEVIC of at least 1).
    const int x = G.IQCURX - PLODEV.IXOFF(r), y = G.IQCURY - PLODEV.IYOFF(r);
    Text<80> t = FORMAT(move ? "(' PU;PA',I10,',',I10,';')" : "(' PD;PA',I10,',',I10,';')", {x, y});
    NOSPACE(t);
    record(t.trimmed());
  } else if (dev == 10000) {
    // Centimetres from the upper-left corner.
    const float x = static_cast<float>(G.IQCURX) / G.RQX / 10.0f;
    // Y is counted down from IQMAXY because the raster has y upwards. With RQY = 40, a point 400
    // steps below the top becomes 10 mm, written as 1.000.
    const float y = static_cast<float>(G.IQMAXY - G.IQCURY) / G.RQY / 10.0f;
    record(FORMAT(move ? "(' MAP',F7.3,',',F7.3,';')" : "(' DAP',F7.3,',',F7.3,';')", {x, y}));
  } else if (dev == 10455) {
    record(FORMAT(move ? "(' DA ',I10,I10,';')" : "(' MA',I10,I10,';')", {G.IQCURX, G.IQCURY}));
  }
  // Later points draw until IDRAW is set to 0 again.
  HPANDCIL.IDRAW = 1;
}

void PLOTTER_PEN(int IPEN) { record(FORMAT("(1X,'SP',I2,';')", {IPEN})); }

void PLOTINI() {
  const int dev = GSLDAT.IQDEVC;
  const std::string E(1, static_cast<char>(ESC));
  if (IS_HPGL_PLOTTER(dev)) {
    record(" " + E + ".(" + E + ".I512;;17:" + E + ".N10;19:");
    // IP and SC without parameters restore the default scaling points and switch user scaling off,
    // so PA coordinates are in plotter units.
    record(" IN;IP;SC;SP1;PU;PA;");
  } else if (dev == 10000) {
    record(" (O]");
    record(" SPD 0.008; UNIT C; SPO L;");
    record(" STM 0; SLM 0; SBM 11.19; SRM 8.1;");
  } else if (dev == 10455) {
    record(" SP 1 ;");
  } else if (dev == 4662 || dev == 4663) {
    record(" " + E + "AE");
  } else if (dev == 3) {
    // Private mode 38 puts the terminal into its Tektronix mode; PLOTEND resets it.
    record(" " + E + "[?38h");
  }
}

void PLOTEND() {
  const int dev = GSLDAT.IQDEVC;
  const std::string E(1, static_cast<char>(ESC));
  if (IS_HPGL_PLOTTER(dev)) {
    record(FORMAT("(1X,'NR;',A1,'.)')", {E}));
  } else if (dev == 10000) {
    record(" SPO P;UNIT I;SPD 0.01;");
    record(" STM 0; SLM 0; SBM 28.4226; SRM 20.574;EXIT ;");
  } else if (dev == 10455) {
    record(" PK ;");
  } else if (dev == 4662 || dev == 4663) {
    // GSLEND comes before the closing sequence, so that whatever it still sends arrives while the
    // device is switched on.
    GSLEND(0);
    record(" " + E + "AF");
  } else if (dev == 3) {
    GSLEND(0);
    record(" " + E + "[?38l");
  }
}

// Both bytes live outside GSLDAT, so resetting that block does not touch them; this puts back
// their start values.
void RESET_PROTOCOL_BYTES() {
  g_last_pattern_byte = '_';
  g_last_cursor_byte = 64;
}
