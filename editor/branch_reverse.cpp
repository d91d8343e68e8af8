// Branch > Reverse: the left button turns the branch's definition direction
// (its ends, end fittings, tees and inner 3-D joints swap), the right button
// reverses the order of its elements. The branch is then shown highlighted
// in green with its links in magenta until the next redraw.
#include <cstdlib>
#include <utility>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"

namespace {

void reverse_direction(int B) {
  BRANCHES_BLOCK& R = BRANCHES;
  const int s = R.ISTART(B);
  R.ISTART(B) = s < 0 ? -std::abs(R.IEND(B)) : std::abs(R.IEND(B));
  R.IEND(B) = std::abs(s);
  const int code = R.IENLARGE(B);
  R.IENLARGE(B) = (code % 1000) * 1000 + (code / 1000) % 1000;
  std::swap(R.ITEE_START(B), R.ITEE_END(B));
  // The joint after element k takes the old joint after element n - k.
  const int n = R.NELEM(B);
  if (n >= 2) {
    Array2<float, 3, MAX_ELEMENTS> old{"old joints"};
    for (int k = 1; k <= n - 1; ++k)
      for (int c = 1; c <= 3; ++c) old(c, k) = ELEMENTS.XYZ_ELEM(c, IGET_JPOS(B, k));
    for (int k = 1; k <= n - 1; ++k)
      for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, IGET_JPOS(B, k)) = old(c, n - k);
  }
  // A turned branch is a change to save.
  CHANGED();
}

}  // namespace

void SWAP_BRANCH_ELEMENTS(int IWHICH) {
  const int n = BRANCHES.NELEM(IWHICH);
  if (n >= 1) {
    const int first = BRANCHES.IELEM_POS(IWHICH), last = first + n - 1;
    for (int i = first, j = last; i < j; ++i, --j) SWAP_ELEMENT_RECORDS(i, j);
    for (int j = first; j <= last; ++j) ELEMENTS.EL_DATA(1, j) = -ELEMENTS.EL_DATA(1, j);
  }
  CHANGED();
  CLEAR_PROPORTIONS(IWHICH);
  CHECK_PROPORTION(IWHICH);
}

void REVERSE_BRANCH(char& CH, float& RX, float& RY) {
  int b = 0, njoint = 0, nnext = 0;
  float tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f, yn = 0.0f, zn = 0.0f;
  FIND_FITTING_JOINT_ISO(RX, RY, b, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (b == 0 || BRANCHES.ISTART(b) < 0) return;
  DRAW_LINK_IN_BRANCH(b, IWHITE(), IWHITE());
  DRAW_BRANCH(b, IWHITE(), IWHITE(), IWHITE());
  if (CH == ' ')
    reverse_direction(b);
  else
    SWAP_BRANCH_ELEMENTS(b);
  DRAW_BRANCH(b, IGREEN(), IRED(), IYELLOW());
  DRAW_LINK_IN_BRANCH(b, IMAGENTA(), IRED());
}
