// Tools > Collect branch heads: each branch's static head moved onto one
// element, the total kept.
#include "editor/editor.h"
#include "model/model.h"

namespace {

// Nozzles and orifices have no head change of their own.
bool carries_head(int j) {
  int kind = ELEMENTS.ITYPE_EL(j);
  return kind != KIND_NOZZLE && kind != KIND_ORIFICE;
}

}  // namespace

void SUM_BRANCH_HEADS(int IBR, float& BR_HEAD) {
  BR_HEAD = 0.0f;
  for (int k = 1; k <= BRANCHES.NELEM(IBR); ++k) {
    const int j = IGET_JPOS(IBR, k);
    if (carries_head(j)) BR_HEAD += ELEMENTS.EL_DATA(1, j);
  }
}

void CLEAR_BRANCH_HEADS(int IBR) {
  for (int k = 1; k <= BRANCHES.NELEM(IBR); ++k) {
    const int j = IGET_JPOS(IBR, k);
    if (carries_head(j)) ELEMENTS.EL_DATA(1, j) = 0.0f;
  }
  CHANGED();
}

void SET_FIRST_BRANCH_HEAD(int IBR, float BR_HEAD) {
  // Written on a leading nozzle the head would be lost to the analysis, and
  // a control valve's panel sets its own to 0: the first other element takes
  // it, else the first that carries a head at all.
  int target = 0, first = 0;
  for (int k = 1; k <= BRANCHES.NELEM(IBR) && target == 0; ++k) {
    const int j = IGET_JPOS(IBR, k);
    if (!carries_head(j)) continue;
    if (first == 0) first = j;
    if (ELEMENTS.ITYPE_EL(j) != KIND_CONTROL_VALVE) target = j;
  }
  if (target == 0) target = first;
  if (target == 0) return;
  ELEMENTS.EL_DATA(1, target) = BR_HEAD;
  CHANGED();
}

int COLLECT_HEADS() {
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (BRANCHES.NELEM(i) < 1) continue;
    float h = 0.0f;
    SUM_BRANCH_HEADS(i, h);
    CLEAR_BRANCH_HEADS(i);
    SET_FIRST_BRANCH_HEAD(i, h);
  }
  DRAW();
  CHANGED();
  return 2;
}
