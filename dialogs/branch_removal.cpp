// Taking a branch out of the network, for branch deletion and merging.
#include "dialogs/dialogs.h"
#include "model/model.h"

void DELETE_BRANCH(int IWHICH) {
  BRANCHES_BLOCK& B = BRANCHES;
  if (IWHICH < 1 || IWHICH > B.NBRANCH) return;
  CHANGED();
  DELETE_ELEMENTS_IN_BRANCH(IWHICH);
  // The solver's own members are not moved: the results are invalid anyway.
  for (int i = IWHICH + 1; i <= B.NBRANCH; ++i) {
    BRANCHES_TEXT.BRANCH_NAMES(i - 1) = BRANCHES_TEXT.BRANCH_NAMES(i);
    B.ISTART(i - 1) = B.ISTART(i);
    B.IEND(i - 1) = B.IEND(i);
    B.BRANCH_DIA(i - 1) = B.BRANCH_DIA(i);
    B.IENLARGE(i - 1) = B.IENLARGE(i);
    B.BRANCH_ROUGH(i - 1) = B.BRANCH_ROUGH(i);
    B.BRANCH_VISC(i - 1) = B.BRANCH_VISC(i);
    B.BRANCH_DENS(i - 1) = B.BRANCH_DENS(i);
    B.BRANCH_TEMP(i - 1) = B.BRANCH_TEMP(i);
    B.BRANCH_CP(i - 1) = B.BRANCH_CP(i);
    B.BRANCH_VAP(i - 1) = B.BRANCH_VAP(i);
    B.IFLUID_TYPE(i - 1) = B.IFLUID_TYPE(i);
    B.IGROUP_BRAN(i - 1) = B.IGROUP_BRAN(i);
    B.IDEACTIVATE(i - 1) = B.IDEACTIVATE(i);
    B.ITEE_START(i - 1) = B.ITEE_START(i);
    B.ITEE_END(i - 1) = B.ITEE_END(i);
    B.NELEM(i - 1) = B.NELEM(i);
  }
  B.NBRANCH -= 1;
  UPDATE_IELEM_POS();
}
