// Links the graphics layer alone: a graph window's callback reaches the
// routine a program on this layer gives its hook.
#include "graphics/graphics.h"

int main() {
  GRAPHICS_HOOKS.WINDOW_CALLBACK1 = [] { return 2; };
  return WINDOW_CALLBACK1() == 2 ? 0 : 1;
}
