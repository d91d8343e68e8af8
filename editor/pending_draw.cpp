// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include "editor/editor.h"


void DRAW3D() {}  // not in the program yet




