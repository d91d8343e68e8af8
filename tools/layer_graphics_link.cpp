// Links the graphics layer alone: a graph window's callback without a program
// above reports its events to nobody.
#include "graphics/graphics.h"

int main() { return WINDOW_CALLBACK1() == 2 ? 0 : 1; }
