// Branch > Change connectivity: a left press detaches the nearer end of a
// branch onto a junction of its own and starts dragging it (the junction
// move's drag and release follow); a right click merges the junctions under
// the cursor, so that the dragged end joins another junction.
#include <algorithm>

#include "editor/editor.h"
#include "model/model.h"

void BRANCH_CHANGE_SELECT(char& CH, float& RX, float& RY) {
  if (CH != ' ') {
    MERGE_JUNCTIONS(RX, RY);
    return;
  }
  FIRST_MOVE.MOVE_FIRST = true;
  float rx = RX, ry = RY, tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f,
        yn = 0.0f, zn = 0.0f;
  int b = 0, njoint = 0, nnext = 0;
  FIND_FITTING_JOINT_ISO(rx, ry, b, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  BRANCHES_BLOCK& R = BRANCHES;
  if (b == 0 || R.ISTART(b) < 0) return;
  // The end by the foot point, not by the nearest joint.
  const bool at_start = tnear < 0.5f;
  const int id = at_start ? R.ISTART(b) : R.IEND(b);
  int old = 0;
  LOCATE_JUNC_POS(id, old);
  if (old == 0) return;
  if (IUSAGE_COUNT_ID(id) == 1) {
    // Only this branch uses the junction: it moves itself.
    START_JUNCTION_DRAG(b, at_start ? 1 : std::max(R.NELEM(b), 1) + 1);
    return;
  }
  const bool plan = DRAWING_TOOLS.IDRAW_MODE == 0;
  // JUNCTION_EDIT writes its position back: copies, not the junction itself.
  float jx = JUNCTIONS.JUNC(old).x + (plan ? 0.0f : 1.0f);
  float jy = JUNCTIONS.JUNC(old).y + (plan ? 0.0f : 1.0f);
  const int before = JUNCTIONS.NJUNCTION;
  char create = ' ';
  // Ortho would tie the new junction to the table's last one, anywhere in
  // the drawing: the detached end starts where it was.
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const int keep_ortho = T.IORTHO_MODE;
  T.IORTHO_MODE = 0;
  JUNCTION_EDIT(create, jx, jy);
  T.IORTHO_MODE = keep_ortho;
  if (JUNCTIONS.NJUNCTION == before) return;  // the junction limit refused it
  SET_CALC_INVALID();  // the branch no longer meets the others there
  const int slot = JUNCTIONS.NJUNCTION;
  VERTEX& v = JUNCTIONS.JUNC(slot);
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (plan) {
    M.RXOLD = v.x;
    M.RYOLD = v.y;
    M.RZOLD = 0.0f;
  } else {
    v.xyz(1) = x;
    v.xyz(2) = y;
    v.xyz(3) = z;
    M.RXOLD = x;
    M.RYOLD = y;
    M.RZOLD = z;
  }
  if (at_start)
    R.ISTART(b) = v.id;
  else
    R.IEND(b) = v.id;
  M.IWHICH = slot;
  BUILD_ASSOCIATED_BRANCH();  // the new junction counted the change
}
