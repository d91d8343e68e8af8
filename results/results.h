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
