// Where the dialogs open: on twin screens at the position each one asks for.
#include "dialogs/dialogs.h"
#include "platform/gui.h"

TWIN_SCREEN_BLOCK TWIN_SCREEN;

void SET_WINDOW_POSITION(gui::Window& window, int IX, int IY) {
  if (TWIN_SCREEN.ITWIN == 1) window.position(IX, IY);
}
