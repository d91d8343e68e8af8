// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include "results/results.h"

int PRINTER_PLOT() { return 1; }  // not in the program yet
int PLOTTER_OPTS() { return 1; }  // not in the program yet
