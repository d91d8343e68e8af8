// Routines of the other views and tools that the drawing calls. The views
// and tools are not in the program yet: their drawing does nothing; the
// lookups the branch drawing needs are here in full.
#include <cstdlib>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"

void DRAW1D() {}

void DRAW3D() {}

void MARK_POINT(int /*IWHICH*/) {}


void DISPLAY_CPL(int ID) {
  Text<6>& shown = CURSOR_POSITION.ID_PLANE_STR;
  if (DRAWING_TOOLS.IDRAW_MODE == 0)
    shown = "Scheme";
  else if (ID == 1)
    shown = "CPL=XY";
  else if (ID == 2)
    shown = "CPL=YZ";
  else if (ID == 3)
    shown = "CPL=ZX";
  else if (ID == 4)
    shown = "Coord.";
  gui::window_update(shown);
}

void FIND_BRANCH_ISO_COORDS(int IBR, float& XA, float& YA, float& ZA, int& NODE1, float& XB, float& YB, float& ZB,
                            int& NODE2) {
  const int start = std::abs(BRANCHES.ISTART(IBR)), end = BRANCHES.IEND(IBR);
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    if (v.id == start) {
      XA = v.xyz(1);
      YA = v.xyz(2);
      ZA = v.xyz(3);
      NODE1 = i;
    }
    if (v.id == end) {
      XB = v.xyz(1);
      YB = v.xyz(2);
      ZB = v.xyz(3);
      NODE2 = i;
    }
  }
}
