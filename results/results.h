// What the results folder offers the rest of the program.
#pragma once

#include "platform/arrays.h"
#include "platform/text.h"

// The pump dialog's working copy of the pump shown.
struct PUMP_DATA8_BLOCK {
  Array2<double, 10, 5> FLOWHEADS8{"FLOWHEADS8"};  // flow, head, NPSH, power, efficiency
  Array2<int, 10, 4> IFLOW_VALID{"IFLOW_VALID"};   // GUI handles of the cells
  Array2<int, 10, 4> LOOKUP_FLOWS{"LOOKUP_FLOWS"};
  double PUMP_SPEED_DESIGN = 0.0, PUMP_SPEED_DISPLAY = 0.0;  // rpm
  double DUTY_FLOW = 0.0, DUTY_HEAD = 0.0, DUTY_NPSH = 0.0, DUTY_POWER = 0.0, DUTY_EFFY = 0.0;
  double DUTY_FLOW_RATIO = 0.0, DUTY_HEAD_RATIO = 0.0, DUTY_NPSH_RATIO = 0.0, DUTY_POWER_RATIO = 0.0,
         DUTY_EFFY_RATIO = 0.0;
  double DUTY_FLOW_DES = 0.0, DUTY_HEAD_DES = 0.0, DUTY_NPSH_DES = 0.0;
  double DUTY_FLOW_OP = 0.0, DUTY_HEAD_OP = 0.0, DUTY_NPSH_OP = 0.0;
  double SPEED_RATIO = 0.0;
  double NPSH_MARGIN1 = 0.0, NPSH_MARGIN2 = 0.0, NPSH_MARGIN2_FLOW = 0.0;
  int ISMOOTH_MARGIN = 0;  // 1 = blend the NPSH margins
  int IDISPLAY_FLOW = 0, IDISPLAY_POWER = 0, IDISPLAY_EFFY = 0;
};

// The picture file of File > Export, set by the save dialog just before the export.
struct JPEG_FILE_BLOCK {
  Text<256> STORE_JPEG;
};

extern PUMP_DATA8_BLOCK PUMP_DATA8;
extern JPEG_FILE_BLOCK JPEG_FILE;

// In interactive mode writes the result exchange file named after the
// network; otherwise does nothing.
void PRINT_ALL_BRANCHES();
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
