// Results, reports and pumps (filled in with the results side).
#include "results/results.h"
