// Menu actions whose windows are not in the program yet: each leaves
// everything as it is and keeps the main window open.
#include "results/results.h"

int REVIEW() { return 1; }
int REVIEW_LOG() { return 1; }
int PRINTER_PLOT() { return 1; }
int PLOTTER_OPTS() { return 1; }
int PRINT_DATA2() { return 1; }
int PRINT_PUMPS() { return 1; }
int IEXPORT_JPEG() { return 1; }
int VELMORHELP() { return 1; }
int PUMP_DETAILS() { return 2; }
