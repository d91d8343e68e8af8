// Byte-stream terminals and pen plotters.
#include "graphics/protocols.h"

#include "graphics/kernel.h"

void WRTGSL() { GSLDAT.IQNWRD = 0; }
void NEWPAG() {}
void COLGSL(int) {}
void TERMINAL_POINT() {}
void PLOTTER_POINT() {}
void PLOTTER_PEN(int) {}
void TERMINAL_CURSOR_REPORT(int& ICH, int& IRX, int& IRY) { ICH = IRX = IRY = 0; }
