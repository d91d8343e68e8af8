// The stored results of the last analysis.
#include "model/stored_results.h"

PFDAT_BLOCK PFDAT;
PFDA3_BLOCK PFDA3;
PFDA4_BLOCK PFDA4;
PFDA7_BLOCK PFDA7;

void SET_CALC_INVALID() {
  PFDAT.ICAL = 0;
  PFDAT.LAWS_KEPT = 0;
}
