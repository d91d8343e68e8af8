// Routines not in the program yet: each is an empty body (at most the result
// its callers need) and leaves everything as it is.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"

void BRANCH_DIAMETER(char&, float&, float&) {}  // not in the program yet

void BRANCH_FLUID1(char&, float&, float&, int, int& IBUT) { IBUT = 0; }  // not in the program yet
