// Which GraphicsSurface the device layer draws on: the GUI's, or one a test
// put in its place.
#include "graphics/device.h"

namespace {

GraphicsSurface* g_surface = nullptr;

}  // namespace

void SET_GRAPHICS_SURFACE(GraphicsSurface* surface) { g_surface = surface; }

GraphicsSurface& GRAPHICS_SURFACE() { return g_surface ? *g_surface : GUI_GRAPHICS_SURFACE(); }
