// Dialogs the branch dialog opens whose tools are not in the program yet:
// each keeps its caller's dialog open and changes nothing.
#include "dialogs/dialogs.h"

int PIPELIB() { return 1; }
