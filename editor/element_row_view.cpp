// The element row view: the elements of the element dialog's branch as a
// straight row of equal slots in the current window, ten in view, scrolled
// so that the current element stays in sight. Laid out in the window's paper
// millimetres; the slot geometry is left in IDENTIFY_ELEMENT for the click
// in the strip.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"

namespace {

constexpr int SLOTS_SHOWN = 10;
constexpr int CURRENT_SLOT = 8;  // the current element's place, away from the ends
constexpr float NUMBER_WIDE = 0.975f, NUMBER_HIGH = 1.5f;

// A junction id, whole however many digits it has.
void junction_number(float x, float y, int id) {
  const int width = std::max(3, static_cast<int>(std::to_string(id).size()));
  NUMBER_XY(x, y, static_cast<float>(id), width, -1, NUMBER_WIDE, NUMBER_HIGH, false, false);
}

}  // namespace

void DRAW1D() {
  const int ib = BRANCHES.ID_CURRENT;
  IDENTIFY_ELEMENT_BLOCK& R = IDENTIFY_ELEMENT;
  // 1. A clear screen window in paper millimetres.
  if (SCREEN_DEVICE_SELECTED()) {
    XOROFF();
    GRAPHICS_SURFACE().clear_screen();
  }
  COLOUR(IBLUE());
  CANCEL();
  DRAW_BORDER();
  if (ib < 1 || ib > BRANCHES.NBRANCH) return;

  // 2-3. Slot width, the row's line and its scrolling.
  float XMIN, YMIN, XMAX, YMAX;
  SCREEN_EXTENT(XMIN, YMIN, XMAX, YMAX);
  const float W = XMAX - XMIN;
  const int n = BRANCHES.NELEM(ib);
  const float XSTEP = 0.9f * W / SLOTS_SHOWN;
  const float YPOS = YMIN + 0.5f * (YMAX - YMIN);
  if (ELEMENTS.ID_ELEM < 1) ELEMENTS.ID_ELEM = 1;
  R.XSTEP = XSTEP;
  R.IEL_START = std::max(1, std::min(ELEMENTS.ID_ELEM - (CURRENT_SLOT - 1), n - (SLOTS_SHOWN - 1)));
  R.XLEFT = XMIN + 0.05f * W - static_cast<float>(R.IEL_START - 1) * XSTEP;
  const float XRIGHT = R.XLEFT + static_cast<float>(std::max(n, 1)) * XSTEP;

  // 4. The end junctions, at the row's ends or at the window's edges.
  COLOUR(IRED());
  if (XMIN < R.XLEFT) {
    SQUARE(R.XLEFT, YPOS);
    junction_number(R.XLEFT - 2.0f, YPOS + 0.7f, std::abs(BRANCHES.ISTART(ib)));
  } else {
    junction_number(XMIN + 2.0f, YPOS + 0.7f, std::abs(BRANCHES.ISTART(ib)));
  }
  if (XRIGHT < XMAX) {
    SQUARE(XRIGHT, YPOS);
    junction_number(XRIGHT + 0.6f, YPOS + 0.7f, BRANCHES.IEND(ib));
  } else {
    junction_number(XMAX - 4.0f, YPOS + 0.7f, BRANCHES.IEND(ib));
  }

  // 5. Branches met at the ends, for the end fittings.
  RESET_3D();
  float DIAM_AT_START = 0, DIAM_AT_END = 0;
  int ICOUNT_START = 0, ICOUNT_END = 0;
  CHECK_FOR_DIA_CHANGE(ib, DIAM_AT_START, ICOUNT_START, DIAM_AT_END, ICOUNT_END);

  // 6. The slots. A branch without elements shows one empty slot; the
  // slot after it is the next branch's and is not touched.
  const int start_code = BRANCHES.IENLARGE(ib) % 1000, end_code = (BRANCHES.IENLARGE(ib) / 1000) % 1000;
  for (int I = 1; I <= std::max(n, 1); ++I) {
    const float X0 = R.XLEFT + static_cast<float>(I - 1) * XSTEP;
    COLOUR(IRED());
    PLUS(R.XLEFT + static_cast<float>(I) * XSTEP, YPOS);
    if (I > n) break;
    const int J = IGET_JPOS(ib, I);
    const int C = I == ELEMENTS.ID_ELEM ? IMAGENTA() : IBLUE();
    COLOUR(C);
    if (ELEMENTS.ITYPE_EL(J) == KIND_NULL) ELEMENTS.ITYPE_EL(J) = KIND_PIPE;
    if (I == 1) {
      if (BRANCHES.ITEE_START(ib) == 1) DRAW_TEE1(X0, YPOS, 0, 0, XSTEP, C);
      if (ICOUNT_START == 1 && start_code != 0) DRAW_RED1(X0, YPOS, 0, 0, XSTEP, C);
    }
    if (I == n) {
      if (BRANCHES.ITEE_END(ib) == 1) DRAW_TEE2(X0, YPOS, 0, 0, XSTEP, C);
      if (ICOUNT_END == 1 && end_code != 0) DRAW_RED2(X0, YPOS, 0, 0, XSTEP, C);
    }
    COLOUR(C);
    if (ELEMENTS.ITYPE_EL(J) == KIND_PIPE) {
      DRAW_PIPE(X0, YPOS, 0, 0, XSTEP, XSTEP / 50.0f);
    } else {
      MOVTO2(X0, YPOS);
      LINTO2(X0 + XSTEP / 4.0f, YPOS);
      MOVTO2(X0 + XSTEP, YPOS);
      LINTO2(X0 + 0.75f * XSTEP, YPOS);
      ELEMENT_SYMBOL(J, X0 + XSTEP / 4.0f, YPOS, 0, XSTEP / 2.0f, C);
    }
  }

  // 7. The pointer at the start of the current element's slot.
  const float x = R.XLEFT + static_cast<float>(ELEMENTS.ID_ELEM - 1) * XSTEP;
  COLOUR(IMAGENTA());
  MOVTO2(x, YPOS - XSTEP / 2.0f);
  LINTO2(x, YPOS);
  LINTO2(x - XSTEP / 20.0f, YPOS - XSTEP / 7.0f);
  LINTO2(x + XSTEP / 20.0f, YPOS - XSTEP / 7.0f);
  LINTO2(x, YPOS);
}
