// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include "editor/editor.h"

int RESET_ALL_LINKS() { return 2; }  // not in the program yet
