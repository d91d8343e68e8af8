// Which GraphicsSurface the device layer draws on: the GUI's, or one a test
// put in its place.
#include "graphics/device.h"

namespace {

GraphicsSurface* g_surface = nullptr;

}  // namespace

void SET_GRAPHICS_SURFACE(GraphicsSurface* surface) { g_surface = surface; }

GraphicsSurface& GRAPHICS_SURFACE() {
  static GraphicsSurface& gui = GUI_GRAPHICS_SURFACE();  // asked for by every line
  return g_surface ? *g_surface : gui;
}
