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

// The element records of slots I and J change places (XYZ_ELEM and the
// inlet pressure stay), each head change turned.
void swap_records(int I, int J) {
  ELEMENTS_BLOCK& E = ELEMENTS;
  std::swap(ELEMENTS_TEXT.ELEMENT_NAME(I), ELEMENTS_TEXT.ELEMENT_NAME(J));
  std::swap(E.ITYPE_EL(I), E.ITYPE_EL(J));
  for (int k = 1; k <= 11; ++k) std::swap(E.EL_DATA(k, I), E.EL_DATA(k, J));
  for (int k = 1; k <= 7; ++k) std::swap(E.IEL_DATA(k, I), E.IEL_DATA(k, J));
  std::swap(E.EL_PROPORTION(I), E.EL_PROPORTION(J));
  for (int k = 1; k <= 2; ++k) std::swap(E.SPARE_DATA(k, I), E.SPARE_DATA(k, J));
  std::swap(E.IGROUP_ELEM(I), E.IGROUP_ELEM(J));
  std::swap(E.ELEM_DENS(I), E.ELEM_DENS(J));
  std::swap(E.ELEM_VISC(I), E.ELEM_VISC(J));
  std::swap(E.ELEM_CP(I), E.ELEM_CP(J));
  std::swap(E.ELEM_VAP(I), E.ELEM_VAP(J));
}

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
    for (int i = first, j = last; i < j; ++i, --j) swap_records(i, j);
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
