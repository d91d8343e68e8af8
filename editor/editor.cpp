// Network editor (filled in with the editor).
#include "editor/editor.h"
