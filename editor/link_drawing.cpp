// Links on the plan view: a small square box with a letter where the user
// put it, with a leader from the middle of each linked element to the box.
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "solver/solver.h"

void DRAW_SYMBOL_BOX(float X, float Y, float HALF_W, float HALF_H, int ICOL, int MODE) {
  // Filled white so that the leaders do not show through the box.
  if (MODE == 0) {
    NEW_POLY();
    CREATE_POLY(X - HALF_W, Y - HALF_H);
    CREATE_POLY(X + HALF_W, Y - HALF_H);
    CREATE_POLY(X + HALF_W, Y + HALF_H);
    CREATE_POLY(X - HALF_W, Y + HALF_H);
    FILL_POLY(IWHITE());
  }
  COLOUR(ICOL);
  VECTO2(X - HALF_W, Y - HALF_H, 0);
  VECTO2(X + HALF_W, Y - HALF_H, 1);
  VECTO2(X + HALF_W, Y + HALF_H, 1);
  VECTO2(X - HALF_W, Y + HALF_H, 1);
  VECTO2(X - HALF_W, Y - HALF_H, 1);
}

void DRAW_LINK(int I, int ICOL1, int ICOL2, int MODE) {
  // The box keeps its size on the screen when zooming.
  float XMIN, YMIN, XMAX, YMAX;
  SCREEN_EXTENT(XMIN, YMIN, XMAX, YMAX);
  const float SIZE = 0.007f * (XMAX - XMIN);
  for (int II = 1; II <= BRANCHES.NELEM(I); ++II) {
    const int J = IGET_JPOS(I, II);
    int JMATCH = 0, ib = 0, ie = 0, isys = 0;
    FIND_MATCHING_LINK(J, JMATCH, ib, ie, isys);
    if (JMATCH == 0) continue;
    float x1, y1, x2, y2;
    int istat = 1;
    FIND_FITTING_CENTRE(I, II, x1, y1);
    FIND_FITTING_CENTRE2(JMATCH, x2, y2, istat);
    if (istat != 0) continue;
    for (int JJ = 1; JJ <= LINKS.NLINK_DEF; ++JJ) {
      if (LINKS.LINK_REF(JJ) != ELEMENTS.IEL_DATA(4, J)) continue;
      const float cx = LINKS.XY_LINK(1, JJ), cy = LINKS.XY_LINK(2, JJ);
      COLOUR(ICOL1);
      VECTO2(x1, y1, 0);
      VECTO2(cx, cy, 1);
      VECTO2(x2, y2, 1);
      DRAW_SYMBOL_BOX(cx, cy, SIZE, SIZE, ICOL2, MODE);
      const bool inverted = LINKS.LINK_INVERT(JJ) == 1;
      const char* letter;
      if (LINKS.LINK_TYPE(JJ) <= 0)
        letter = inverted ? "I" : "G";  // inverted or ganged valves
      else if (LINKS.LINK_TYPE(JJ) == 1)
        letter = inverted ? "C" : "P";  // counter or parallel flow exchangers
      else
        letter = "K";
      PLOT_TEXT_CC(letter, cx, cy, 0.8f * SIZE, SIZE, 0.0f);
    }
  }
}

void DRAW_LINK1(int IREF, int ICOL1, int ICOL2, int MODE) {
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    for (int k = 1; k <= BRANCHES.NELEM(i); ++k) {
      if (ELEMENTS.IEL_DATA(4, IGET_JPOS(i, k)) == IREF) {
        DRAW_LINK(i, ICOL1, ICOL2, MODE);
        return;
      }
    }
  }
}

void DRAW_LINK_IN_BRANCH(int IBRANCH, int ICOL1, int ICOL2) {
  for (int k = 1; k <= BRANCHES.NELEM(IBRANCH); ++k)
    if (ELEMENTS.IEL_DATA(4, IGET_JPOS(IBRANCH, k)) != 0) DRAW_LINK(IBRANCH, ICOL1, ICOL2, 0);
}
