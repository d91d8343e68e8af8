// The graphics folder's forwarders to the program above it.
#include "graphics/device.h"

GRAPHICS_HOOKS_BLOCK GRAPHICS_HOOKS;

namespace {
int forward(int (*hook)()) { return hook ? hook() : 2; }
}  // namespace

int WINDOW_CALLBACK1() { return forward(GRAPHICS_HOOKS.WINDOW_CALLBACK1); }
int WINDOW_CALLBACK2() { return forward(GRAPHICS_HOOKS.WINDOW_CALLBACK2); }
int WINDOW_CALLBACK3() { return forward(GRAPHICS_HOOKS.WINDOW_CALLBACK3); }
int WINDOW_CALLBACK4() { return forward(GRAPHICS_HOOKS.WINDOW_CALLBACK4); }
