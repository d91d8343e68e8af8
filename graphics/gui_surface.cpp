// The GUI's graphics surface.
#include "graphics/device.h"

namespace {

// Until the program has graph windows, drawing goes nowhere.
struct NullSurface final : GraphicsSurface {
  void add_to_window(std::string_view) override {}
  void add_graphics_region(int, int, int, int (*)(), int*) override {}
  void window_update(int*) override {}
  int select_graphics_object(int) override { return 0; }
  void draw_line(int, int, int, int, int) override {}
  void set_device_pixel(int, int, int) override {}
  void fill_rectangle(int, int, int, int, int) override {}
  void rectangle(int, int, int, int, int) override {}
  void fill_polygon(const int*, const int*, int, int) override {}
  void graphics_write_mode(int) override {}
  void set_line_width(int) override {}
  void clear_screen() override {}
  void set_text_attribute(int, float, float, float) override {}
  void draw_text(std::string_view, int, int, int) override {}
  void mouse_info(int& x, int& y, int& flags) override { x = y = flags = 0; }
  int open_printer(int) override { return 0; }
  void printer_page_size(int& width, int& height) override { width = height = 0; }
  void close_printer(int) override {}
  void use_rgb_colours(int, int) override {}
};

}  // namespace

GraphicsSurface& GUI_GRAPHICS_SURFACE() {
  static NullSurface surface;
  return surface;
}
