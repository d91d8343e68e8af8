// Data-entry dialogs (filled in with the dialogs).
#include "dialogs/dialogs.h"
