// Dialog routines not in the program yet: each is an empty body.
#include "dialogs/dialogs.h"

int dialogs::IWHICH_PROP() { return 1; }  // not in the program yet

// "&Library" of the branch dialog keeps the dialog open and changes nothing.
int PIPELIB() { return 1; }
