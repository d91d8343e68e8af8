// Routines of editor tools that are not here yet, so that the mode setters
// can call them.
#include "editor/editor.h"

void ICLEAR_OK() {
  // The clone tool keeps no properties yet.
}
