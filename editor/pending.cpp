// Menu, toolbar and timer actions whose tools are not in the program yet:
// each leaves everything as it is and keeps the main window open.
#include "editor/editor.h"

int RESET_ALL_LINKS() { return 2; }
