// Taking a branch out of the network, for branch deletion and merging.
#include "dialogs/dialogs.h"
#include "model/model.h"

void DELETE_BRANCH(int IWHICH) {
  BRANCHES_BLOCK& B = BRANCHES;
  if (IWHICH < 1 || IWHICH > B.NBRANCH) return;
  CHANGED();
  DELETE_ELEMENTS_IN_BRANCH(IWHICH);
  // The solver's own members are not moved: the results are invalid anyway.
  ERASE_BRANCH_RECORD(IWHICH);
  UPDATE_IELEM_POS();
}
