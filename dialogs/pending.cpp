// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include "dialogs/dialogs.h"

// "&Library" of the branch dialog keeps the dialog open and changes nothing.
int PIPELIB() { return 1; }  // not in the program yet
