// The results side's shared tables.
#include "results/results.h"

JPEG_FILE_BLOCK JPEG_FILE;

void RESET_RESULTS_TABLES() {
  RESET_TABLE(JPEG_FILE);
  RESET_TABLE(PRINTER_TEXT_OFFSET);
  RESET_TABLE(PRINT_FILE);
}
