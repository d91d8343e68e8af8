// Inside the solver: what the loss library's files share with one another.
#pragma once

#include <string_view>

// One line (2I4,1X,A) on the analysis log for a zero or negative user loss
// factor: the branch and walk position being linearised, then MESSAGE.
// Written only while the log is open.
void log_zero_factor(std::string_view message);

