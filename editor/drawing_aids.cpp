// Drawing aids of the Tools and Parameters menus and the toolbar: snap to a
// grid (with its size dialog), orthogonal drawing, the grid of dots,
// continuous branch drawing and the bend option. Snap steps are in drawing
// units, one per view: SNAP_SIZE(1) plan, SNAP_SIZE(2) isometric.
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

// The snap step of the view shown: 1 plan, 2 otherwise.
int snap_view() { return DRAWING_TOOLS.IDRAW_MODE == 0 ? 1 : 2; }

// "&Ok" is button 1, "&No Snap" button 2; 0 when closed otherwise.
int snap_size_dialog(float& size, bool spaced_buttons) {
  gui::Window w;
  w.caption("Cursor snap selection")
      .background_btnface()
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
      .centre()
      .text("Enter snap size ")
      .real_field(size, 7)
      .control_background(gui::WHITE)
      .new_line()
      .centre()
      .button("&Ok", {}, 7)
      .default_button();
  if (spaced_buttons) w.text("  ");
  w.button("&No Snap");
  return w.show();
}

void proposed_size(int P, float& size) {
  size = JUNCTIONS.SNAP_SIZE(P);
  if (!(size > 0.0f)) size = P == 1 ? 1.0f : 0.01f;
}

// An infinite step would put every snapped point at NaN: it counts as no size.
void take_snap_size(int P, float size) {
  JUNCTIONS.SNAP_SIZE(P) = size;
  if (std::isfinite(size) && size > 0.0f) {
    DRAWING_TOOLS.ISNAP_MODE = 1;
  } else {
    DRAWING_TOOLS.ISNAP_MODE = 0;
    JUNCTIONS.SNAP_SIZE(P) = 0.0f;
  }
}

void snap_off(int P) {
  DRAWING_TOOLS.ISNAP_MODE = 0;
  JUNCTIONS.SNAP_SIZE(P) = 0.0f;
}

int flip(int& S) {
  S = 1 - S;
  gui::window_update(S);
  return 2;
}

// Index of the grid line at or inside v (truncated toward zero); false for
// an extent that no int can count (a zoom run away, or NaN).
bool grid_index(float v, int& n) {
  float q = v / 5.0f;
  if (!std::isfinite(q) || std::fabs(q) > 1.0e9f) return false;
  n = static_cast<int>(q);
  return true;
}

}  // namespace

int SNAP_MODE() {
  const int P = snap_view();
  if (DRAWING_TOOLS.ISNAP_MODE == 1) {
    snap_off(P);
    gui::window_update(DRAWING_TOOLS.ISNAP_MODE);
    return 2;
  }
  float size = 0.0f;
  proposed_size(P, size);
  // "&No Snap" here changes nothing: snap is off and the stored size stays.
  if (snap_size_dialog(size, true) == 1) take_snap_size(P, size);
  gui::window_update(DRAWING_TOOLS.ISNAP_MODE);
  return 2;
}

int SNAP_MODE1() {
  const int P = snap_view();
  if (DRAWING_TOOLS.ISNAP_MODE == 0) {
    snap_off(P);
    gui::window_update(DRAWING_TOOLS.ISNAP_MODE);
    return 2;
  }
  float size = 0.0f;
  proposed_size(P, size);
  // The button is already down: anything but "&Ok" releases it again.
  if (snap_size_dialog(size, false) == 1)
    take_snap_size(P, size);
  else
    snap_off(P);
  gui::window_update(DRAWING_TOOLS.ISNAP_MODE);
  return 2;
}

int ORTHO_MODE() { return flip(DRAWING_TOOLS.IORTHO_MODE); }

int GRID_MODE() {
  flip(DRAWING_TOOLS.IGRID_MODE);
  DRAW_GRID();
  return 2;
}

int GRID_MODE1() {
  gui::window_update(DRAWING_TOOLS.IGRID_MODE);
  DRAW_GRID();
  return 2;
}

void DRAW_GRID() {
  // White is the background: drawing the dots in white erases them.
  COLOUR(DRAWING_TOOLS.IGRID_MODE == 1 ? IBLUE() : IWHITE());
  float X1 = 0.0f, Y1 = 0.0f, X2 = 0.0f, Y2 = 0.0f;
  SCREEN_EXTENT(X1, Y1, X2, Y2);
  int NX1 = 0, NX2 = 0, NY1 = 0, NY2 = 0;
  if (!grid_index(X1, NX1) || !grid_index(X2, NX2) || !grid_index(Y1, NY1) || !grid_index(Y2, NY2)) return;
  // Zoomed far out the dots would merge, and their count freezes the redraw:
  // none while 5 units span under 4 pixels.
  const float pixels = static_cast<float>(GSLDAT.IQMAXX - GSLDAT.IQMINX);
  if (!(5.0f * pixels >= 4.0f * (X2 - X1))) return;
  // The spacing is 5 drawing units whatever the snap step.
  for (int i = NX1; i <= NX2; ++i)
    for (int j = NY1; j <= NY2; ++j) POINT(5.0f * static_cast<float>(i), 5.0f * static_cast<float>(j));
}

int CONTINUE_MODE() {
  DRAWING_TOOLS.IBEGIN = 0;  // a branch being drawn is forgotten
  return flip(DRAWING_TOOLS.ICONTINUE);
}

// The loss laws read the switch and the file stores it: a change of the network.
int BEND_SET() {
  CHANGED();
  return flip(DRAWING_TOOLS.IBEND_TYPE);
}
