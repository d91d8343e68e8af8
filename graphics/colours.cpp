// The named colours.
#include "graphics/device.h"
#include "platform/gui.h"

// Builds each named colour on call from channels fully on or off, so no state or call order
// matters.
int IRED() { return gui::RGB(255, 0, 0); }
int IGREEN() { return gui::RGB(0, 255, 0); }
int IBLUE() { return gui::RGB(0, 0, 255); }
int IWHITE() { return gui::RGB(255, 255, 255); }
// Red plus green: 255 + 256 * 255 = 65535.
int IYELLOW() { return gui::RGB(255, 255, 0); }
int ICYAN() { return gui::RGB(0, 255, 255); }
int IMAGENTA() { return gui::RGB(255, 0, 255); }
int IBLACK() { return gui::RGB(0, 0, 0); }
