// The results side's shared tables.
#include "results/results.h"

PUMP_DATA8_BLOCK PUMP_DATA8;
JPEG_FILE_BLOCK JPEG_FILE;
