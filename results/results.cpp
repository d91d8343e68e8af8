// The results side's shared tables.
#include "results/results.h"

JPEG_FILE_BLOCK JPEG_FILE;
