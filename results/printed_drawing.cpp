// File > Plot and the batch PLOT: the network drawing as shown, its visible
// area fitted whole and centred into the page, every label in the same
// proportion to the drawing as on the screen; and File > Plotter options:
// smaller printed text and the line width in pixels.
#include <algorithm>

#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "results/results.h"

namespace {

constexpr int PRINTER_DEVICE = 910000;
constexpr float SMALL_TEXT_DIVISOR = 1.5f;
constexpr int MAX_LINE_PIXEL_WIDTH = 10;

// The chosen width again as the kernel's forced width: the window set-up
// of every GSLEND has cleared it.
void force_chosen_width() {
  if (TEXT_OPTS.LINE_PIXEL_WIDTH <= 0) return;
  SET_LINE_WIDTH_DEFAULT(0);
  SET_LINE_WIDTH_DEFAULT(-TEXT_OPTS.LINE_PIXEL_WIDTH);
}

// The area fitted whole into the current device's window, centred, its
// aspect kept: the screen after a print, and the page itself.
void fit_area(float XMIN, float YMIN, float XMAX, float YMAX) {
  CANCEL();
  CENTR2(XMIN, XMAX, YMIN, YMAX, 0);
}

}  // namespace

void SET_PLOTTER_LINE_WIDTH(int IWID) {
  TEXT_OPTS.LINE_PIXEL_WIDTH = IWID > 0 ? std::min(IWID, MAX_LINE_PIXEL_WIDTH) : 0;
  SET_LINE_WIDTH_DEFAULT(0);
  SET_LINE_WIDTH_DEFAULT(TEXT_OPTS.LINE_PIXEL_WIDTH > 0 ? -TEXT_OPTS.LINE_PIXEL_WIDTH : 1);
}

int PRINTER_PLOT() {
  // 1. No mouse handling and no timer work (an interactive calculation
  // would redraw into a half-switched device) for the whole print.
  SET_NOT_OK_CALLBACK();
  NO_UPDATE();
  // 2. What the screen shows. Setting up a device starts its markers at
  // scale 1: the screen's scale is given back with the screen.
  const float screen_scale = TEXT_SIZING.SCALE_TEXT;
  const float marker_scale = SYM_SCALE.SSCALE;
  int ix = 0, iy = 0;
  GET_RAST_SIZ(ix, iy);
  TEXT_SIZING.IXSCALEPIX = ix;
  float XMIN = 0.0f, YMIN = 0.0f, XMAX = 0.0f, YMAX = 0.0f;
  SCREEN_EXTENT(XMIN, YMIN, XMAX, YMAX);
  // 3. The printer dialog.
  force_chosen_width();
  gui::set_print_job_name("Velmor Plot");
  GSLINI(PRINTER_DEVICE, 0);
  if (WINDOWS_PRINTER() == 0) {
    // 4. Cancelled: back on the screen, nothing drawn.
    RESTORE_WINDOWS_SIZE();
    force_chosen_width();
    SYMBOL_SCALE(marker_scale);
    fit_area(XMIN, YMIN, XMAX, YMAX);
  } else {
    // 5. The visible area fitted into the page. The redraw sizes every
    // label from the paper width of the visible area, so a label already
    // grows with the page and the printer's pixels: a factor of the raster
    // widths on top would print it many times too large. The printed factor
    // is therefore 1, and only "Small text" makes it smaller.
    float scale = 1.0f;
    if (TEXT_OPTS.ISMALL_TEXT == 1) scale /= SMALL_TEXT_DIVISOR;
    TEXT_SIZING.SCALE_TEXT = scale;
    fit_area(XMIN, YMIN, XMAX, YMAX);
    DRAW();
    GSLEND(1);
    // 6. The screen again.
    force_chosen_width();
    SYMBOL_SCALE(marker_scale);
    fit_area(XMIN, YMIN, XMAX, YMAX);
    TEXT_SIZING.SCALE_TEXT = screen_scale;
    DRAW();
  }
  TEXT_SIZING.SCALE_TEXT = screen_scale;
  // 7. The mouse and the timer again.
  DO_UPDATE();
  SET_OK_CALLBACK();
  return 1;
}

int PLOTTER_OPTS() {
  // The width printing uses: the one chosen earlier, else the printer
  // page's own (the screen's width would make every printed line a hairline).
  const int in_use =
      std::clamp(TEXT_OPTS.LINE_PIXEL_WIDTH > 0 ? TEXT_OPTS.LINE_PIXEL_WIDTH : PRINTER_LINE_WIDTH(), 1,
                 MAX_LINE_PIXEL_WIDTH);
  int width = in_use;
  // Typed or stepped by the user: kept even when it equals what was shown.
  int typed = 0;
  const int pressed = gui::Window()
                          .caption("Plotter options")
                          .check_box("Small text", TEXT_OPTS.ISMALL_TEXT)
                          .new_line()
                          .new_line()
                          .new_line()
                          .text("Line pixel width ")
                          .int_field(width, 2)
                          .control_background(gui::WHITE)
                          .spin(1.0, 1.0, MAX_LINE_PIXEL_WIDTH)
                          .callback([&typed] {
                            typed = 1;
                            return 1;
                          })
                          .new_line()
                          .text("(1 recommended for pen plotters)")
                          .new_line()
                          .new_line()
                          .centre()
                          .button("OK", {}, 9)
                          .default_button()
                          .text(" ")
                          .button("Default", {}, 9)
                          .text(" ")
                          .button("Cancel", {}, 9)
                          .show();
  // OK keeps the page's own width unless the user gave one.
  if (pressed == 1 && (typed == 1 || TEXT_OPTS.LINE_PIXEL_WIDTH > 0)) SET_PLOTTER_LINE_WIDTH(std::max(width, 1));
  if (pressed == 2) SET_PLOTTER_LINE_WIDTH(0);
  return 1;
}
