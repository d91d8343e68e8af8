// The GUI's graphics surface: graph window regions built into the window that
// the caller is building, drawing on the current region or the printer, the
// region's mouse, and the printer dialog.
#include "graphics/device.h"
#include "platform/gui.h"

namespace {

// Printer objects are numbered apart from the regions (whose handles are the
// window numbers 1 to 4), so that selecting a region never finds the printer.
constexpr int PRINTER_OBJECT_BASE = 1000;

// not reset: the window being built, named by SET_GRAPH_WINDOW_HOST before its regions are added
gui::Window* g_host = nullptr;

struct GuiSurface final : GraphicsSurface {
  void add_to_window(std::string_view layout) override {
    if (!g_host) return;
    if (layout == "%ff&") {
      g_host->form_feed();
    } else if (layout == " &") {
      g_host->text(" ");
    }
  }
  void add_graphics_region(int width, int height, int handle, int (*callback)(), int* control) override {
    if (!g_host) return;
    gui::Callback cb;
    if (callback) cb = callback;
    g_host->graphics_region(width, height, handle, cb);
    if (control) g_host->region_control(*control);
    g_host = nullptr;  // one region per window being built
  }
  void window_update(int* control) override { gui::window_update(*control); }
  int select_graphics_object(int handle) override { return gui::select_graphics_object(handle); }
  void draw_line(int x1, int y1, int x2, int y2, int colour) override { gui::draw_line(x1, y1, x2, y2, colour); }
  void set_device_pixel(int x, int y, int colour) override { gui::set_device_pixel(x, y, colour); }
  void draw_line_with_end(int x1, int y1, int x2, int y2, int colour) override {
    gui::draw_line_with_end(x1, y1, x2, y2, colour);
  }
  std::uint64_t draw_pen_steps(const int* x, const int* y, const int* draw, int n, int colour,
                               std::vector<std::int32_t>* pixels) override {
    return gui::draw_pen_steps(x, y, draw, n, colour, pixels);
  }
  bool replay_pixels(std::uint64_t serial, const std::int32_t* pixels, std::size_t n, int colour) override {
    return gui::replay_pixels(serial, pixels, n, colour);
  }
  void fill_rectangle(int x1, int y1, int x2, int y2, int colour) override {
    gui::fill_rectangle(x1, y1, x2, y2, colour);
  }
  void rectangle(int x1, int y1, int x2, int y2, int colour) override { gui::rectangle(x1, y1, x2, y2, colour); }
  void fill_polygon(const int* x, const int* y, int n, int colour) override {
    gui::fill_polygon_points(x, y, n, colour);
  }
  void graphics_write_mode(int mode) override { gui::graphics_write_mode(mode); }
  void set_line_width(int width) override { gui::set_line_width(width); }
  void clear_screen() override { gui::clear_screen(); }
  void set_text_attribute(int font, float size, float rotation, float italic) override {
    gui::set_text_attribute(font, size, rotation, italic);
  }
  void draw_text(std::string_view text, int x, int y, int colour) override { gui::draw_text(text, x, y, colour); }
  void mouse_info(int& x, int& y, int& flags) override {
    x = gui::clearwin_info("GRAPHICS_MOUSE_X");
    y = gui::clearwin_info("GRAPHICS_MOUSE_Y");
    // The buttons only: a key held with a click is no other button.
    flags = gui::clearwin_info("GRAPHICS_MOUSE_FLAGS") & (gui::MOUSE_LEFT | gui::MOUSE_RIGHT | gui::MOUSE_MIDDLE);
  }
  int open_printer(int handle) override { return gui::open_printer(PRINTER_OBJECT_BASE + handle) == 1 ? 1 : 0; }
  void printer_page_size(int& width, int& height) override {
    width = gui::printer_page_width();
    height = gui::printer_page_height();
  }
  void close_printer(int) override { gui::close_printer(); }
  void use_rgb_colours(int handle, int on) override { gui::use_rgb_colours(handle, on); }
};

}  // namespace

void SET_GRAPH_WINDOW_HOST(gui::Window& window) { g_host = &window; }

GraphicsSurface& GUI_GRAPHICS_SURFACE() {
  // not reset: the screen's surface object, one for the process; its state is the toolkit's
  static GuiSurface surface;
  return surface;
}
