// Dialog routines not in the program yet: each is an empty body.
#include "dialogs/dialogs.h"

void dialogs::BRANCH_DATA1(char /*CH*/, float /*RX*/, float /*RY*/, int /*IFLAG*/) {}  // not in the program yet

int dialogs::IWHICH_PROP() { return 1; }  // not in the program yet
