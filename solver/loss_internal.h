// Inside the solver: what the loss library's files share with one another.
#pragma once

#include <string_view>

// One line (2I4,1X,A) on the analysis log for a zero or negative user loss
// factor: the branch and walk position being linearised, then MESSAGE.
// Written only while the log is open.
void log_zero_factor(std::string_view message);

// The tee at the start (ICODE -3) or end (-4) of branch IBRANCH, where three
// branches meet: the tee type 1..6 charged to this branch, or 0 when the tee's
// loss is not this branch's, with VTOTAL the velocity (m/s) of the branch that
// carries the largest flow. Reads the flows Q0 the iteration left.
int classify_tee(int IBRANCH, int ICODE, float& VTOTAL);
