// The results side's shared tables.
#include "results/results.h"

PUMP_DATA8_BLOCK PUMP_DATA8;
PUMPDATA_TEXT_TEMP_BLOCK PUMPDATA_TEXT_TEMP;
JPEG_FILE_BLOCK JPEG_FILE;
