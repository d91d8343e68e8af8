// Solver tables (filled in as the solver grows).
#include "solver/solver.h"
