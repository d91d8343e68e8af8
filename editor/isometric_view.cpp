// The isometric view: every branch as the projected polyline through its
// joints and every junction as a square at its 3-D position; no grid,
// symbols, labels, links, controllers, texts or title block.
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"

void DRAW3D() {
  // 1. A screen window is cleared; a printed page is not.
  if (SCREEN_DEVICE_SELECTED()) {
    XOROFF();
    GRAPHICS_SURFACE().draw_line(0, 0, 10, 10, IWHITE());
    GRAPHICS_SURFACE().clear_screen();
  }
  // 2. The border.
  const int blue = IBLUE(), red = IRED(), yellow = IYELLOW();
  COLOUR(blue);
  DRAW_BORDER();
  // 3. Every branch, hidden and deactivated ones alike (this fills in the
  // 3-D positions still unset).
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) DRAW_BRANCH(i, blue, red, yellow);
  // 4. Every junction; one of no branch still unplaced at its plan position.
  COLOUR(red);
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    if (std::fabs(v.xyz(1) - UNPLACED_3D) < 0.001f)
      SQUARE3(v.x, v.y, 0.0f);
    else
      SQUARE3(v.xyz(1), v.xyz(2), v.xyz(3));
  }
  // 5. The points marked for a coordinate move.
  if (DRAWING_TOOLS.MOVE_GEO == 1) {
    SYMBOL_SCALE(2.0f);
    COLOUR(IGREEN());
    for (int k = 1; k <= MOVE_JUNCTION.NASSOC; ++k) MARK_POINT(MOVE_JUNCTION.IBR_LIST(k));
    SYMBOL_SCALE(0.75f);
  }
}
