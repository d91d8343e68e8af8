// What the results folder offers the rest of the program.
#pragma once

#include "model/edit_buffer.h"
#include "platform/arrays.h"
#include "platform/text.h"

// The picture file of File > Export, set by the save dialog just before the export.
struct JPEG_FILE_BLOCK {
  Text<256> STORE_JPEG;
};

extern JPEG_FILE_BLOCK JPEG_FILE;

// In interactive mode writes the result exchange file named after the
// network; otherwise does nothing. (The solver's forwarder
// PRINT_ALL_BRANCHES reaches it.)
namespace results {
void PRINT_ALL_BRANCHES();
}
// Writes record I of a marked branch on the open exchange file; IERR = 1
// when the write failed.
void PRINT_BRANCH(int I, int& IERR);

// ---- Called by the main window ----
// The list and log viewers.
int REVIEW();
int REVIEW_LOG();
// The printed drawing and its options.
int PRINTER_PLOT();
int PLOTTER_OPTS();
// The printed results report; the pump results window.
int PRINT_DATA2();
int PRINT_PUMPS();
// Exports the drawing to STORE_JPEG; opens the manual.
int IEXPORT_JPEG();
int VELMORHELP();
// Parameters > Centrifugal pumps.
int PUMP_DETAILS();

// ---- Printer text grid ----
// Device pixels of the printer page: where column 0 and row 0 lie, the
// printable size, and the position of the last text drawn.
struct PRINTER_TEXT_OFFSET_BLOCK {
  int IXPOFF = 0, IYPOFF = 0;  // column and row offsets
  int IXMAX = 0, IYMAX = 0;    // printable width and height
  int IXLAST = 0, IYLAST = 0;  // column and row position of the last text
};
extern PRINTER_TEXT_OFFSET_BLOCK PRINTER_TEXT_OFFSET;

void SET_PAPER_SIZE(int IXXX, int IYYY);
void SET_TEXT_OFFSET(int IXOFF, int IYOFF);
void GET_LAST_TEXT_START(int& IX, int& IY);
// Landscape grid (lines along the page's height, text turned 90 degrees): the
// scale at which NCOL columns and NROW rows fit, a line drawn at column IX,
// row IY (control characters of TEXT become blanks), and whether row IY fits.
void GET_TEXT_SCALE(int NCOL, int NROW, float& SCALE);
void DRAW_TEXT_LAND_CHAR(TextRef TEXT, int IX, int IY, float SCALE, int ICOL);
void ROOM_OK_LAND_CHAR(int IY, float SCALE, int& IOK);
// Portrait grid: lines across the page, one character at a time, 7 units apart.
void GET_TEXT_SCALE_PORT(int NCOL, int NROW, double& SCALE);
void DRAW_TEXT_PORT_CHAR(TextRef TEXT, int IX, int IY, double SCALE, int ICOL);

// ---- List and log viewers ----
// The file the viewer showed last; its Print item prints it.
struct PRINT_FILE_BLOCK {
  Text<256> PRINT_FILE_NAME;
};
extern PRINT_FILE_BLOCK PRINT_FILE;
// The viewers' "&Print": prints PRINT_FILE_NAME, a page range if chosen; 2.
int IPRINTOUT();
