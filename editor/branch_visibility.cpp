// Hiding and revealing branches, and taking branches or whole connected
// systems out of the analysis and back. The branch data stay as they are.
#include <cstdlib>

#include "editor/editor.h"
#include "model/model.h"
#include "solver/solver.h"

namespace {

// The branch under the cursor by the joint pick of the current view; 0 = none.
int picked_branch(float RX, float RY) {
  int ibr = 0, nj = 0, njn = 0;
  float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  FIND_FITTING_JOINT_ISO(RX, RY, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
  if (ibr < 1 || ibr > BRANCHES.NBRANCH) return 0;
  return ibr;
}

void draw_normally(int ibr) { DRAW_BRANCH(ibr, IBLUE(), IRED(), IYELLOW()); }

}  // namespace

void BRANCH_HIDE(char& CH, float& RX, float& RY) {
  int ibr = picked_branch(RX, RY);
  if (ibr == 0) return;
  CHANGED();
  int& start = BRANCHES.ISTART(ibr);
  bool hide = CH == ' ';
  if (hide == (start < 0)) return;  // already as asked
  DRAW_BRANCH(ibr, IWHITE(), IWHITE(), IYELLOW());
  start = hide ? -std::abs(start) : std::abs(start);
  draw_normally(ibr);
}

int UNHIDE_BR() {
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) BRANCHES.ISTART(i) = std::abs(BRANCHES.ISTART(i));
  CHANGED();
  DRAW();
  return 1;
}

void BRANCH_DEACT(char& CH, float& RX, float& RY) {
  int ibr = picked_branch(RX, RY);
  if (ibr == 0) return;
  CHANGED();
  if (BRANCHES.ISTART(ibr) <= 0) return;
  BRANCHES.IDEACTIVATE(ibr) = CH == ' ' ? 1 : 0;
  draw_normally(ibr);
}

void SYSTEM_DEACT(char& CH, float& RX, float& RY) {
  int ibr = picked_branch(RX, RY);
  if (ibr == 0) return;
  CHANGED();
  int sys = 0, build = 1, nsys = 0;
  FIND_SYSTEM_NUMBER(BRANCHES.ISTART(ibr), sys, build, nsys);
  const int flag = CH == ' ' ? 1 : 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    int s = 0, again = 0;
    FIND_SYSTEM_NUMBER(BRANCHES.ISTART(i), s, again, nsys);
    if (s != sys) continue;
    BRANCHES.IDEACTIVATE(i) = flag;
    draw_normally(i);
  }
}
