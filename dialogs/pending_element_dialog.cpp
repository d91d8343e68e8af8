// Element dialog routines that are not in the program yet: each leaves
// everything as it is.
#include "dialogs/dialogs.h"

void SET_NOT_OK() {}
void SET_OK() {}
void CENTRIPUMP_INPUT() {}
