// What the results folder offers the rest of the program.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <string_view>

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
void PRINT_ALL_BRANCHES_RESULTS();
// Writes record I of a marked branch on the open exchange file; IERR = 1
// when the write failed.
void PRINT_BRANCH(int I, int& IERR);
// The clock the exchange file's wait for a reader's lock is measured on, and
// its pause between tries: the steady clock and a sleep unless a test puts
// in its own (empty: those).
struct EXCHANGE_CLOCK_BLOCK {
  std::function<std::chrono::steady_clock::time_point()> NOW;
  std::function<void(std::chrono::microseconds)> PAUSE;
};
extern EXCHANGE_CLOCK_BLOCK EXCHANGE_CLOCK;

// The loss factor K of an element in the report and the pump list, from its
// loss head DH (m) and velocity V (m/s): |DH| x 2g / V^2, or STANDING_FLOW_K
// for a standing flow (|V| <= 1e-8), which their K fields show as asterisks.
// The column listing gives the closed valve's 1e10 there instead.
constexpr float REPORT_GRAVITY = 9.80665f;  // m/s2, of the loss heads
constexpr float STANDING_FLOW_K = 1.0e9f;
inline float REPORTED_LOSS_FACTOR(float DH, float V) {
  return std::fabs(V) <= 1.0e-8f ? STANDING_FLOW_K : std::fabs(DH) * (2.0f * REPORT_GRAVITY) / (V * V);
}

// ---- Called by the main window ----
// The list and log viewers.
int REVIEW();
int REVIEW_LOG();
// File > Plot: the drawing as shown on the printer, labels scaled to the
// page; 1. File > Plotter options; 1.
int PRINTER_PLOT();
int PLOTTER_OPTS();
// The line width of printed drawings: IWID > 0 a width of the user's (at most
// 10 pixels), kept for every later print; 0 the devices' own widths again.
void SET_PLOTTER_LINE_WIDTH(int IWID);
// The printed results report; the pump results window.
int PRINT_DATA2();
int PRINT_PUMPS();
// Exports the drawing to STORE_JPEG; opens the manual.
int IEXPORT_JPEG();
int VELMORHELP();
// Parameters > Centrifugal pumps: the dialog "Centrifugal Pump Creation/edit"
// for pump IPUMP_POS; counts one change when the library or an element's pump
// number differs at the end. Returns 2. (The dialogs' forwarder PUMP_DETAILS
// reaches it.)
int PUMP_DETAILS_RESULTS();
// The dialog's buttons; each returns 1.
void SET_PUMP_GREYING();
int IPREV_PUMP();
int INEXT_PUMP();
int INEW_PUMP();
int IDEL_PUMP();

// ---- Pump curve plot (results/pump_plot.cpp) ----
// The usable points of the shown pump, rebuilt at each redraw: (k, 1) flow
// m3/h ascending, (k, 2) the value.
struct PUMP_DATA4_BLOCK {
  int NVALY1 = 0;
  Array2<float, 10, 2> FLOWHEAD4{"FLOWHEAD4"};  // head m
  int NVALY2 = 0;
  Array2<float, 10, 2> FLOWHEAD4NP{"FLOWHEAD4NP"};  // NPSH m
  int NVALY3 = 0;
  Array2<float, 10, 2> FLOWPOWR4{"FLOWPOWR4"};  // power kW
  int NVALY4 = 0;
  Array2<float, 10, 2> FLOWEFFY4{"FLOWEFFY4"};  // efficiency %
  Array<int, 10> IOK_VAL{"IOK_VAL"};            // 1 kept, 0 rejected
};
extern PUMP_DATA4_BLOCK PUMP_DATA4;

// What a redraw works out before it draws, from the working copy.
struct PumpPlotLayout {
  // Per row and value column (head, NPSH, power, efficiency): 0 joined no
  // list or not usable (black), 1 usable (green), 2 rejected (red).
  Array2<int, 10, 4> cell_class{"cell_class"};
  float flow_min = 0.0f, flow_max = 0.0f;                  // after the display-speed scaling
  Array<float, 4> value_min{"value_min"}, value_max{"value_max"};  // of each list
  float value_low = 0.0f, value_high = 0.0f;  // the mode's curve, value_high after the scaling
  float x_min = 0.0f, x_max = 0.0f, y_min = 0.0f, y_max = 0.0f;  // drawing limits
};
// The point lists into PUMP_DATA4 with their cell classes, the cell handles
// in sorted order into LOOKUP_FLOWS, and the extremes.
void PUMP_POINT_LISTS(PumpPlotLayout& L);
// SPEED_RATIO and the axis ranges of the mode's curve (after PUMP_POINT_LISTS).
void PUMP_PLOT_LIMITS(PumpPlotLayout& L);
// The duty values at DUTY_FLOW and at the display speed (after both above).
void PUMP_DUTY_VALUES();
// The polyline PLOT_PUMP_CURVE draws (the outline of a band before it is
// closed down to 0): up to 32 points into X, Y; returns their number.
int PUMP_CURVE_POINTS(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                      float FACTORY, float* X, float* Y);
// The same with the margin blended from FACTORY1 at XMIN to FACTORY2 at XMAX.
int PUMP_CURVE_POINTS1(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                       float FACTORY1, float FACTORY2, float* X, float* Y);

// Rebuilds the plot in graph window 3 and the duty values.
void REDRAW_PUMP();
// Callback of every field of the pump dialog: REDRAW_PUMP; 1.
int REDRAW_CALLBACK1();
// One curve of NVALY points as a line (IMODE 0) or a band filled down to 0,
// in colour ICOL; FACTORX scales the flows, FACTORY <= 0 adds |FACTORY| to the
// values, > 0 multiplies them.
void PLOT_PUMP_CURVE(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                     float FACTORY, int IMODE, int ICOL);
void PLOT_PUMP_CURVE1(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                      float FACTORY1, float FACTORY2, int IMODE, int ICOL);

// ---- Pump results window (results/pump_results.cpp) ----
// The list view's lines: 0 the header, 1.. one row per pump element (room for
// every element slot); the selection flags and the view mode.
struct LV_DATA_C_BLOCK {
  Array<Text<200>, 1001, 0> LV_LINES{"LV_LINES"};
};
struct LISTVIEW_NUMERIC_BLOCK {
  Array<int, 1000> SEL{"SEL"};
  int VIEW = 0;
};
extern LV_DATA_C_BLOCK LV_DATA_C;
extern LISTVIEW_NUMERIC_BLOCK LISTVIEW_NUMERIC;
// Appends DELIM and TEXT (its trailing blanks too) to LINE after its last
// non-blank, cut at the line's end; nothing when that is not before ILEN_MAX.
void BUILD_LIST_LINE(Text<200>& LINE, char DELIM, std::string_view TEXT, int ILEN_MAX);
// The list view's callback; 1.
int IPUMP_DISPLAY();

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

// Every table of the results folder to its start value.
void RESET_RESULTS_TABLES();
