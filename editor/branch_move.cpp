// Branch > Move/Copy, plan view only: a left press picks a branch and the
// drag moves both of its end junctions, the branches at them stretching; a
// right press makes a copy beside it (new junctions, data and elements,
// unlinked and uncontrolled) and the drag moves the copy. The rubber band is
// drawn in XOR mode; its last picture stays until the next redraw.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"

namespace {

// Below this a cursor step is no move.
constexpr float MIN_MOVE = 1.0e-6f;
// The finest snap step of the drag.
constexpr float MIN_SNAP = 0.01f;
// The copy lies this fraction of the visible width up and right of its source.
constexpr float COPY_OFFSET = 1.0f / 40.0f;

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }

void draw_listed(int ICOLOUR, int IARROW, int IGHOST) {
  for (int k = 1; k <= MOVE_JUNCTION.NASSOC; ++k) DRAW_BRANCH(MOVE_JUNCTION.IBR_LIST(k), ICOLOUR, IARROW, IGHOST);
}

void draw_listed_xor() { draw_listed(IWHITE() ^ IBLUE(), IWHITE() ^ IRED(), IWHITE() ^ IYELLOW()); }

// The tables must hold the copy: two junctions, one branch and the source's
// elements, with two junction ids left; else a warning, and nothing changes.
bool room_for_copy(int B) {
  if (JUNCTIONS.NJUNCTION + 2 > JUNCTIONS.IP1_NODES_MAX) {
    CAPACITY_WARNING("Junctions");
    return false;
  }
  if (BRANCHES.NBRANCH >= MAX_BRANCHES) {
    CAPACITY_WARNING("Branches");
    return false;
  }
  if (MAX_ELEMENTS - LAST_ELEMENT_SLOT() < BRANCHES.NELEM(B)) {
    CAPACITY_WARNING("Elements");
    return false;
  }
  if (!JUNCTION_IDS_LEFT(2)) {
    JUNCTION_IDS_WARNING();
    return false;
  }
  return true;
}

// A junction appended as a copy of the junction with id ID, D up and right,
// straight into the table (no snap or ortho); returns its id.
int copy_junction(int ID, float D) {
  int from = 0;
  FIND_JUNCTION_POS(ID, from);
  JUNCTIONS_BLOCK& J = JUNCTIONS;
  const int n = ++J.NJUNCTION;
  VERTEX& v = J.JUNC(n);
  v = from > 0 ? J.JUNC(from) : VERTEX{};
  v.x += D;
  v.y += D;
  v.id = NEW_JUNCTION_ID();
  v.igroup = 0;
  return v.id;
}

// Branch B copied beside itself with all its elements; returns the copy.
int copy_branch(int B) {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  const float d = COPY_OFFSET * (x2 - x1);
  const int start = copy_junction(BRANCHES.ISTART(B), d);
  const int end = copy_junction(BRANCHES.IEND(B), d);
  BRANCHES_BLOCK& R = BRANCHES;
  const int n = ++R.NBRANCH;
  COPY_BRANCH_RECORD(B, n);
  R.ISTART(n) = start;
  R.IEND(n) = end;
  R.NELEM(n) = 0;
  // Name and activation are the new branch's own, as for a drawn branch.
  BRANCHES_TEXT.BRANCH_NAMES(n) = "";
  R.IDEACTIVATE(n) = 0;
  UPDATE_IELEM_POS();
  // Whole records, proportions, 3-D joints and group included; copied
  // without the link pass, which could set the source's partner from the
  // copy, and then neither linked nor controlled.
  for (int k = 1; k <= R.NELEM(B); ++k) {
    if (!INSERT_ELEMENT_GAP(n, k)) break;
    const int to = IGET_JPOS(n, k);
    COPY_ELEMENT_RECORD(IGET_JPOS(B, k), to, 2);
    ELEMENTS.IEL_DATA(4, to) = 0;
    ELEMENTS.IEL_DATA(5, to) = 0;
  }
  return n;
}

}  // namespace

void BUILD_ASSOCIATED_BRANCH2(int IBR_IN) {
  MOVE_BRANCH_BLOCK& M = MOVE_BRANCH;
  M.IBR = IBR_IN;
  if (IBR_IN != 0) {
    MOVE_JUNCTION_BLOCK& J = MOVE_JUNCTION;
    const int a = std::abs(BRANCHES.ISTART(IBR_IN)), b = BRANCHES.IEND(IBR_IN);
    J.NASSOC = 1;
    J.IBR_LIST(1) = IBR_IN;
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
      if (i == IBR_IN) continue;
      const int s = std::abs(BRANCHES.ISTART(i)), e = BRANCHES.IEND(i);
      if (s != a && s != b && e != a && e != b) continue;
      J.NASSOC += 1;
      J.IBR_LIST(J.NASSOC) = i;
    }
    M.NODE1 = 0;
    M.NODE2 = 0;
    FIND_JUNCTION_POS(a, M.NODE1);
    FIND_JUNCTION_POS(b, M.NODE2);
  }
  CHANGED();
}

void BRANCH_MOVE_SELECT(char& CH, float& RX, float& RY) {
  MOVE_BRANCH.IBR = 0;
  MOVE_BRANCH.NEW_COPY = false;
  float rx = RX, ry = RY, tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f,
        yn = 0.0f, zn = 0.0f;
  int b = 0, njoint = 0, nnext = 0;
  if (CH == ' ') {
    FIRST_MOVE.MOVE_FIRST = true;
    MOVE_JUNCTION.NASSOC = 0;
  }
  FIND_FITTING_JOINT_ISO(rx, ry, b, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (b == 0 || !in_plan()) return;
  if (CH != ' ') {
    if (!room_for_copy(b)) return;
    FIRST_MOVE.MOVE_FIRST = true;
    MOVE_JUNCTION.NASSOC = 0;
    b = copy_branch(b);
    MOVE_BRANCH.NEW_COPY = true;
    SET_CALC_INVALID();  // a new branch: the results are of another network
  }
  MOVE_JUNCTION.RXOLD = RX;
  MOVE_JUNCTION.RYOLD = RY;
  MOVE_JUNCTION.RZOLD = 0.0f;
  MOVE_BRANCH.REDRAWS_AT_PRESS = PLAN_REDRAWS.COUNT;
  BUILD_ASSOCIATED_BRANCH2(b);
  CHANGED();
}

void BRANCH_MOVE(char CH, float RX, float RY) {
  (void)CH;  // a left drag and a copy's right drag move alike
  MOVE_BRANCH_BLOCK& M = MOVE_BRANCH;
  if (M.IBR == 0 || !in_plan()) return;
  // A release missed: the bare cursor must not carry the branch on.
  if (MOUSE_STATUS.ILEFT == 0 && MOUSE_STATUS.IRIGHT == 0) {
    FIX_BRANCH();
    return;
  }
  MOVE_JUNCTION_BLOCK& J = MOVE_JUNCTION;
  if (DRAWING_TOOLS.ISNAP_MODE == 1) {
    const float s = std::max(JUNCTIONS.SNAP_SIZE(1), MIN_SNAP);
    RX = std::round(RX / s) * s;
    RY = std::round(RY / s) * s;
  }
  if (!(std::fabs(RX - J.RXOLD) > MIN_MOVE || std::fabs(RY - J.RYOLD) > MIN_MOVE)) return;
  CHANGED();
  if (!FIRST_MOVE.MOVE_FIRST) {
    XORON();
    draw_listed_xor();
  } else if (!M.NEW_COPY) {
    draw_listed(IWHITE(), IWHITE(), IWHITE());
  } else if (PLAN_REDRAWS.COUNT != M.REDRAWS_AT_PRESS) {
    // A redraw since the press (results taken off the drawing) drew the
    // copy where it starts: it goes as a moved branch's normal picture does.
    draw_listed(IWHITE(), IWHITE(), IWHITE());
    for (int node : {M.NODE1, M.NODE2})
      if (node != 0) DRAW_JUNCTION_MARK(node, IWHITE());
  }
  const float dx = RX - J.RXOLD, dy = RY - J.RYOLD;
  J.RXOLD = RX;
  J.RYOLD = RY;
  for (int node : {M.NODE1, M.NODE2}) {
    if (node == 0) continue;
    JUNCTIONS.JUNC(node).x += dx;
    JUNCTIONS.JUNC(node).y += dy;
    if (M.NODE2 == M.NODE1) break;  // a branch from a junction to itself moves it once
  }
  XORON();
  draw_listed_xor();
  FIRST_MOVE.MOVE_FIRST = false;
  XOROFF();
}

void FIX_BRANCH() {
  MOVE_BRANCH_BLOCK& M = MOVE_BRANCH;
  FIX_JUNCTION();
  // A copy that no move has drawn yet would stay unseen.
  if (M.IBR != 0 && M.NEW_COPY && FIRST_MOVE.MOVE_FIRST) DRAW_BRANCH(M.IBR, IBLUE(), IRED(), IYELLOW());
  // A copy that a redraw since the press drew: what its drag took off
  // (and the XOR picture) is drawn afresh.
  if (M.IBR != 0 && M.NEW_COPY && PLAN_REDRAWS.COUNT != M.REDRAWS_AT_PRESS) DRAW();
  M.IBR = 0;
  M.NEW_COPY = false;
}
