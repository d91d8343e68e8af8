// The dialogs' forwarders to the program above them.
#include "dialogs/dialogs.h"

DIALOGS_HOOKS_BLOCK DIALOGS_HOOKS;

int PUMP_DETAILS() { return DIALOGS_HOOKS.PUMP_DETAILS ? DIALOGS_HOOKS.PUMP_DETAILS() : 2; }
