// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include "dialogs/dialogs.h"

void dialogs::BRANCH_DATA1(char /*CH*/, float /*RX*/, float /*RY*/, int /*IFLAG*/) {}  // not in the program yet
