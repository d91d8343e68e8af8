// Links the platform layer alone: a number written in a format layout, as
// every file and log line of the program is.
#include "platform/format.h"

int main() { return FORMAT("(F8.2)", {1.5}) == "    1.50" ? 0 : 1; }
