// The results services that the solver relies on; the exchange file comes
// with the results side.
#include "results/results.h"

void PRINT_ALL_BRANCHES() {}
