// The marks of branch-end fittings: a taper for a contraction or expansion
// and a T for a tee, in the local frame of the reference point (x along the
// branch, y across it). Outlines in the selected colour, fills in ICOL.
#include "editor/drawing.h"
#include "editor/symbol_frame.h"

void DRAW_RED1(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP;
  const float p[][2] = {{0, 0}, {0, S / 8}, {S / 5, S / 16}, {S / 5, -S / 16}, {0, -S / 8}};
  f.outline(p);
  f.fill(p, ICOL);
}

void DRAW_RED2(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP;
  const float p[][2] = {{S, 0}, {S, S / 8}, {S - S / 5, S / 16}, {S - S / 5, -S / 16}, {S, -S / 8}};
  f.outline(p);
  f.fill(p, ICOL);
}

void DRAW_RED2A(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP;
  const float p[][2] = {{0, 0}, {0, S / 8}, {-S / 5, S / 16}, {-S / 5, -S / 16}, {0, -S / 8}};
  f.outline(p);
  f.fill(p, ICOL);
}

void DRAW_TEE1(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float e = XSTEP / 16, F = XSTEP / 5;
  const float p[][2] = {{-e, 0}, {-e, F}, {e, F}, {e, e}, {2 * e, e}, {2 * e, -e}, {e, -e}, {e, -F}, {-e, -F}};
  f.fill(p, ICOL);
}

void DRAW_TEE2(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, h = S / 8, F = S / 5;
  const float p[][2] = {{S, 0},         {S, F},          {S - h, F},      {S - h, h / 2}, {S - 2 * h, h / 2},
                        {S - 2 * h, -h / 2}, {S - h, -h / 2}, {S - h, -F}, {S, -F}};
  f.outline(p);
  f.fill(p, ICOL);
}

void DRAW_TEE2A(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float e = XSTEP / 16, F = XSTEP / 5;
  const float p[][2] = {{e, 0}, {e, F}, {-e, F}, {-e, e}, {-2 * e, e}, {-2 * e, -e}, {-e, -e}, {-e, -F}, {e, -F}};
  f.fill(p, ICOL);
}
