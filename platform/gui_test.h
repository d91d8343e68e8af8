// Kept for code written against the old name: the scripted answers and
// controls of the window layer are in platform/gui_script.h.
#pragma once

#include "platform/gui_script.h"
