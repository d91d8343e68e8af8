// One symbol per element kind. A symbol
// is given in its local frame (x along the branch from 0 to S = XSTEP, y
// across it); E = S / 4 and M = S / 2 below.
#include <cmath>

#include "editor/drawing.h"
#include "editor/symbol_frame.h"
#include "graphics/graphics.h"
#include "platform/gui.h"

void SECTO2_3D(float X1, float Y1, float Z1, float X2, float Y2, float Z2, int I, int J) {
  float xc, yc, xe, ye;
  GIVE_USER_3D(X1, Y1, Z1, xc, yc);
  GIVE_USER_3D(X2, Y2, Z2, xe, ye);
  SECTO2(xc, yc, xe, ye, I, J);
}

namespace {

// The valve body: two triangles meeting at the middle.
void bow_tie(const SymbolFrame& f, float S) {
  const float E = S / 4.0f;
  const float p[][2] = {{0, 0}, {0, E}, {S, -E}, {S, E}, {0, -E}};
  f.outline(p);
}

// The half of the bow-tie on the downstream side (IFLOW = 0) or the upstream
// side filled in ICOL.
void fill_half(const SymbolFrame& f, float S, int ICOL, int IFLOW) {
  const float E = S / 4.0f, M = S / 2.0f;
  if (IFLOW == 0) {
    const float p[][2] = {{M, 0}, {S, -E}, {S, E}};
    f.fill(p, ICOL);
  } else {
    const float p[][2] = {{M, 0}, {0, -E}, {0, E}};
    f.fill(p, ICOL);
  }
}

}  // namespace

void DRAW_BALL(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, M = S / 2.0f;
  bow_tie(f, S);
  f.circle(M, 0, E);
}

void DRAW_GATE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, M = S / 2.0f;
  bow_tie(f, S);
  f.move(M, E);
  f.draw(M, -E);
}

void DRAW_BUTR(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, B = E / 10.0f;
  bow_tie(f, S);
  f.move(0, -E + B);
  f.draw(S, E + B);
  f.move(0, -E - B);
  f.draw(S, E - B);
}

void DRAW_GLOBE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICHECK, int ICOL, int IFLOW) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, M = S / 2.0f;
  bow_tie(f, S);
  f.move(M, 0);
  f.draw(M, 1.2f * E);
  f.draw(0.6f * M, 1.2f * E);
  f.draw(1.4f * M, 1.2f * E);
  for (float r : {E / 4.0f, E / 3.0f, E / 2.0f}) f.circle(M, 0, r);
  if (ICHECK == 1) fill_half(f, S, ICOL, IFLOW);
}

void DRAW_ANGLE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICHECK, int ICOL, int IFLOW) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, M = S / 2.0f;
  f.move(M, 0);
  f.draw(0, E);
  f.draw(0, -E);
  f.draw(M, 0);
  f.draw(M + E, -M);
  f.draw(M - E, -M);
  f.draw(M, 0);
  f.draw(S, 0);
  if (ICHECK != 1) return;
  if (IFLOW == 0) {
    const float p[][2] = {{M, 0}, {M + E, -M}, {M - E, -M}};
    f.fill(p, ICOL);
  } else {
    const float p[][2] = {{M, 0}, {0, E}, {0, -E}};
    f.fill(p, ICOL);
  }
}

void DRAW_CHECK(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL, int IFLOW) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  bow_tie(f, XSTEP);
  fill_half(f, XSTEP, ICOL, IFLOW);
}

void DRAW_CONTV(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, M = S / 2.0f;
  bow_tie(f, S);
  f.move(M - E, -1.5f * E);
  f.draw(M + E, 1.5f * E);
  f.draw(M + 0.55f * E, 1.1f * E);
  f.move(M + E, 1.5f * E);
  f.draw(M + 0.808f * E, 0.932f * E);
}

void DRAW_FILT(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, M = S / 2.0f;
  const float box[][2] = {{0, 0}, {0, M}, {S, M}, {S, -M}, {0, -M}};
  f.outline(box);
  f.draw(M, M);
  f.move(S, M);
  f.draw(0, -M);
  f.move(M, -M);
  f.draw(S, 0);
}

void DRAW_ORI(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, M = S / 2.0f, T = S / 10.0f;
  f.move(0, 0);
  f.draw(M - T, 0);
  f.move(M - T, 3 * T);
  f.draw(M - T, -3 * T);
  f.move(S, 0);
  f.draw(M + T, 0);
  f.move(M + T, 3 * T);
  f.draw(M + T, -3 * T);
  f.move(M, 4.5f * T);
  f.draw(M, T);
  f.move(M, -4.5f * T);
  f.draw(M, -T);
}

void DRAW_CENTRI(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL, int IFLOW) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, E = S / 4.0f, M = S / 2.0f, B = S / 6.0f;
  if (IFLOW == 0) {
    const float p[][2] = {{M + E, 0}, {M - 0.75f * E, E / 2}, {M - 0.75f * E, -E / 2}};
    f.fill(p, ICOL);
  } else {
    const float p[][2] = {{M - E, 0}, {M + 0.75f * E, E / 2}, {M + 0.75f * E, -E / 2}};
    f.fill(p, ICOL);
  }
  f.move(0, 0);
  f.draw(B, 0);
  f.arc(M, 0, M, -S / 3.0f, 1);
  f.arc(M, 0, B, 0, 1);
  f.move(S, 0);
  f.draw(S - B, 0);
}

void DRAW_PDPUMP(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL, int IFLOW) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, M = S / 2.0f, B = S / 6.0f, N = 2.0f * S / 9.0f;
  f.move(B, 0);
  f.arc(M, 0, S - B, 0, 1);
  f.arc(M, 0, B, 0, 1);
  f.move(0, 0);
  f.draw(B, 0);
  f.arc(B + N / 2, 0, B + N, 0, 1);
  f.arc(M, 0, M + N / 2, 0, -1);
  f.arc(S - B - N / 2, 0, S - B, 0, 1);
  f.move(S, 0);
  f.draw(S - B, 0);
  if (IFLOW == 0) {
    const float p[][2] = {{S - B + 0.75f * N, 0}, {S - B, N / 2}, {S - B, -N / 2}};
    f.fill(p, ICOL);
  } else {
    const float p[][2] = {{B - 0.75f * N, 0}, {B, N / 2}, {B, -N / 2}};
    f.fill(p, ICOL);
  }
}

void DRAW_PIPE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, float WIDTH) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, H = WIDTH / 2.0f;
  const float p[][2] = {{0, -H}, {S, -H}, {S, H}, {0, H}};
  f.outline(p);
}

void DRAW_GEN(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, std::string_view TEXT, int ICOL,
              int IFLOW) {
  const SymbolFrame f(XPOS, YPOS, ZPOS, TANGLE);
  const float S = XSTEP, M = S / 2.0f, N = S / 9.0f, H = S / 4.0f;
  f.move(0, 0);
  f.draw(N, 0);
  f.draw(N, H);
  f.draw(S - N, H);
  f.draw(S - N, -H);
  f.draw(N, -H);
  f.draw(N, 0);
  f.move(S - N, 0);
  f.draw(S, 0);
  // Characters sized on paper so that four of them fill about 0.89 of the box.
  float xa, ya, xb, yb;
  GIVE_PAPER_3D(XPOS + N, YPOS, ZPOS, xa, ya);
  GIVE_PAPER_3D(XPOS + S - N, YPOS, ZPOS, xb, yb);
  const float L = std::hypot(xb - xa, yb - ya);
  const float wide = L / 4.5f / 1.5f;
  float readable;
  BEST_ANGLE(TANGLE, readable);
  PLOT_TEXT_CC_3D(TEXT, XPOS + M, YPOS, ZPOS, wide, 1.5f * wide, readable);
  if (IFLOW < 0) return;
  if (IFLOW == 0) {
    const float p[][2] = {{S - N / 4, 0}, {S - N, N / 2}, {S - N, -N / 2}};
    f.fill(p, ICOL);
  } else {
    const float p[][2] = {{N / 4, 0}, {N, N / 2}, {N, -N / 2}};
    f.fill(p, ICOL);
  }
}
