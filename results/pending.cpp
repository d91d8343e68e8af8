// Menu actions whose windows are not in the program yet: each leaves
// everything as it is and keeps the main window open.
#include "results/results.h"

int PRINTER_PLOT() { return 1; }
int PLOTTER_OPTS() { return 1; }
