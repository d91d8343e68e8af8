// Branch > Split cuts a branch in two at a free point or at a joint between
// two of its elements; Branch > Merge joins the two branches that meet at a
// junction into one. Left clicks only; both mark the results invalid.
// Positions are drawing units.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "solver/solver.h"

namespace {

// A free-point split closer to an end than this fraction of the branch does nothing.
constexpr float SPLIT_MIN = 0.02f;
constexpr float SPLIT_MAX = 0.98f;
// The merge's probe points lie this fraction of a branch in from its end.
constexpr float PROBE_FRACTION = 25.0f;

int start_code(int IENLARGE) { return IENLARGE % 1000; }
int end_code(int IENLARGE) { return ((IENLARGE / 1000) % 1000) * 1000; }

// Refuses, before anything is drawn or changed, a split for which the branch
// table (and, when one must be made, the junction table) has no room.
bool room_to_split(bool needs_junction) {
  if (BRANCHES.NBRANCH >= MAX_BRANCHES) {
    CAPACITY_WARNING("Branches");
    return false;
  }
  if (needs_junction && JUNCTIONS.NJUNCTION >= JUNCTIONS.IP1_NODES_MAX) {
    CAPACITY_WARNING("Junctions");
    return false;
  }
  return true;
}

// A new junction at (RX, RY), written back as placed; without ortho, which
// would tie it to the table's last junction, and with snapping only when
// SNAP is true. Returns its slot.
int new_split_junction(float& RX, float& RY, bool snap) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const int keep_snap = T.ISNAP_MODE, keep_ortho = T.IORTHO_MODE;
  if (!snap) T.ISNAP_MODE = 0;
  T.IORTHO_MODE = 0;
  char create = ' ';
  JUNCTION_EDIT(create, RX, RY);
  T.ISNAP_MODE = keep_snap;
  T.IORTHO_MODE = keep_ortho;
  return JUNCTIONS.NJUNCTION;
}

// Branch NBRANCH + 1 with the data of branch B, no elements yet.
int append_copy_of(int B) {
  BRANCHES_BLOCK& R = BRANCHES;
  const int n = ++R.NBRANCH;
  COPY_BRANCH_RECORD(B, n);
  R.NELEM(n) = 0;
  R.IELEM_POS(n + 1) = R.IELEM_POS(n);
  return n;
}

// The split junction's id with the sign of the start it replaces (a hidden
// branch stays hidden).
int as_start(int id, int old_start) { return old_start < 0 ? -id : id; }

// Split at a free point: B keeps its elements, the new last branch takes
// the piece nearer the click's end. (CX, CY) is the cursor as clicked;
// (RX, RY) the plan point the pick gave, (XN, YN, ZN) the 3-D point of the
// click on the branch.
void split_at_point(int B, float TNEAR, float CX, float CY, float& RX, float& RY, float XN, float YN, float ZN) {
  if (!(TNEAR >= SPLIT_MIN && TNEAR <= SPLIT_MAX)) return;
  BRANCHES_BLOCK& R = BRANCHES;
  int slot = IFIND_JUNCTION_NODE(CX, CY);
  if (slot > 0) {
    const int id = JUNCTIONS.JUNC(slot).id;
    if (id == std::abs(R.ISTART(B)) || id == R.IEND(B)) slot = 0;
  }
  if (!room_to_split(slot == 0)) return;
  DRAW_BRANCH(B, IWHITE(), IWHITE(), IWHITE());
  if (slot > 0) {
    RX = JUNCTIONS.JUNC(slot).x;
    RY = JUNCTIONS.JUNC(slot).y;
  } else {
    slot = new_split_junction(RX, RY, false);
  }
  VERTEX& v = JUNCTIONS.JUNC(slot);
  if (DRAWING_TOOLS.IDRAW_MODE != 0) {
    v.xyz(1) = XN;
    v.xyz(2) = YN;
    v.xyz(3) = ZN;
  }
  const int n = append_copy_of(B);
  const int code = R.IENLARGE(B);
  if (TNEAR < 0.5f) {
    // The new branch takes the start part, with the start fitting.
    R.IEND(n) = v.id;
    R.ISTART(B) = as_start(v.id, R.ISTART(B));
    R.IENLARGE(n) = start_code(code);
    R.IENLARGE(B) = end_code(code);
    R.ITEE_START(B) = 0;
    R.ITEE_END(n) = 0;
  } else {
    R.ISTART(n) = as_start(v.id, R.ISTART(B));
    R.IEND(B) = v.id;
    R.IENLARGE(n) = end_code(code);
    R.IENLARGE(B) = start_code(code);
    R.ITEE_END(B) = 0;
    R.ITEE_START(n) = 0;
  }
  CLEAR_PROPORTIONS(B);
  CLEAR_PROPORTIONS(n);
  DRAW_BRANCH(B, IBLUE(), IRED(), IYELLOW());
  DRAW_BRANCH(n, IBLUE(), IRED(), IYELLOW());
  SET_CALC_INVALID();
  UPDATE_IELEM_POS();
}

// Split at joint NJOINT between two elements: B keeps the elements before
// it, the branch inserted after B the rest. (RX1, RY1) is the joint's plan
// position, (X, Y, Z) its 3-D position.
void split_at_joint(int B, int NJOINT, float RX1, float RY1, float X, float Y, float Z) {
  if (!room_to_split(true)) return;
  DRAW_BRANCH(B, IWHITE(), IWHITE(), IWHITE());
  float x = RX1, y = RY1;
  const int slot = new_split_junction(x, y, true);
  VERTEX& v = JUNCTIONS.JUNC(slot);
  v.xyz(1) = X;
  v.xyz(2) = Y;
  v.xyz(3) = Z;
  if (!NUDGE_IN_BRANCH(B, NJOINT, v.id)) return;
  BRANCHES_BLOCK& R = BRANCHES;
  const int code = R.IENLARGE(B);
  CLEAR_PROPORTIONS(B);
  CLEAR_PROPORTIONS(B + 1);
  R.IENLARGE(B) = start_code(code);
  R.IENLARGE(B + 1) = end_code(code);
  R.ITEE_END(B + 1) = R.ITEE_END(B);
  R.ITEE_END(B) = 0;
  R.ITEE_START(B + 1) = 0;
  DRAW_BRANCH(B, IBLUE(), IRED(), IYELLOW());
  DRAW_BRANCH(B + 1, IBLUE(), IRED(), IYELLOW());
  SET_CALC_INVALID();
  UPDATE_IELEM_POS();
}

// Which end of a branch meets the merge junction.
enum class Meets { START, END };

// The 3-D position of junction ID.
void junction_3d(int ID, float p[3]) {
  int slot = 0;
  FIND_JUNCTION_POS(std::abs(ID), slot);
  for (int c = 1; c <= 3; ++c) p[c - 1] = slot > 0 ? JUNCTIONS.JUNC(slot).xyz(c) : 0.0f;
}

// Branch I's probe point, 1/25 of the way in from its end M, where the
// user sees it: in the plan along the straight line between its ends, in
// the isometric picture along its first projected segment from that end.
void probe_point(int I, Meets M, float& PX, float& PY) {
  const BRANCHES_BLOCK& R = BRANCHES;
  if (DRAWING_TOOLS.IDRAW_MODE == 0) {
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    FIND_BRANCH_COORDS(I, xa, ya, xb, yb);
    if (M == Meets::START) {
      PX = xa + (xb - xa) / PROBE_FRACTION;
      PY = ya + (yb - ya) / PROBE_FRACTION;
    } else {
      PX = xb - (xb - xa) / PROBE_FRACTION;
      PY = yb - (yb - ya) / PROBE_FRACTION;
    }
    return;
  }
  CONVERT_TO_ISO(I);
  const int n = R.NELEM(I);
  float end[3], next[3];
  if (M == Meets::START) {
    junction_3d(R.ISTART(I), end);
    if (n >= 1) {
      for (int c = 1; c <= 3; ++c) next[c - 1] = ELEMENTS.XYZ_ELEM(c, IGET_JPOS(I, 1));
    } else {
      junction_3d(R.IEND(I), next);
    }
  } else {
    junction_3d(R.IEND(I), end);
    if (n >= 2) {
      for (int c = 1; c <= 3; ++c) next[c - 1] = ELEMENTS.XYZ_ELEM(c, IGET_JPOS(I, n - 1));
    } else {
      junction_3d(R.ISTART(I), next);
    }
  }
  float ex = 0.0f, ey = 0.0f, nx = 0.0f, ny = 0.0f, z = 0.0f;
  TRANSFORM(end[0], end[1], end[2], ex, ey, z);
  TRANSFORM(next[0], next[1], next[2], nx, ny, z);
  PX = ex + (nx - ex) / PROBE_FRACTION;
  PY = ey + (ny - ey) / PROBE_FRACTION;
}

}  // namespace

void SPLIT_EDIT(char& CH, float& RX, float& RY) {
  if (CH != ' ') return;
  // The junction lookup of a free-point split wants the cursor as clicked,
  // which the isometric pick replaces by a plan point.
  const float cx = RX, cy = RY;
  int b = 0, njoint = 0, nnext = 0;
  float tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f, yn = 0.0f, zn = 0.0f;
  FIND_FITTING_JOINT_ISO(RX, RY, b, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (b == 0) return;
  const int n = BRANCHES.NELEM(b);
  if (n <= 1 || njoint == 1 || njoint > n)
    split_at_point(b, tnear, cx, cy, RX, RY, xn, yn, zn);
  else
    split_at_joint(b, njoint, rx1, ry1, x, y, z);
}

void MERGE_EDIT(char& CH, float& RX, float& RY) {
  if (CH != ' ') return;
  const int slot = IFIND_JUNCTION_NODE(RX, RY);
  if (slot == 0) return;
  const int J = JUNCTIONS.JUNC(slot).id;
  BRANCHES_BLOCK& R = BRANCHES;
  // The two visible branches at J whose probe points lie nearest the click.
  int A = 0, B = 0;
  Meets ma = Meets::START, mb = Meets::START;
  float da = 1.0e30f, db = 1.0e30f;
  for (int i = 1; i <= R.NBRANCH; ++i) {
    if (R.ISTART(i) <= 0 || (R.ISTART(i) != J && R.IEND(i) != J)) continue;
    const Meets m = R.ISTART(i) == J ? Meets::START : Meets::END;
    float px = 0.0f, py = 0.0f;
    probe_point(i, m, px, py);
    const float d = (RX - px) * (RX - px) + (RY - py) * (RY - py);
    if (d < da) {
      B = A, db = da, mb = ma;
      A = i, da = d, ma = m;
    } else if (d < db) {
      B = i, db = d, mb = m;
    }
  }
  if (A == 0 || B == 0) return;
  // A starting where B ends: B comes first, so the roles change. Before
  // anything is counted from B: its elements are the ones copied.
  if (ma == Meets::START && mb == Meets::END) {
    std::swap(A, B);
    std::swap(ma, mb);
  }
  // B's copies are made while B still holds its own: all must fit.
  const int nb = R.NELEM(B);
  if (MAX_ELEMENTS - LAST_ELEMENT_SLOT() < nb) {
    CAPACITY_WARNING("Elements");
    return;
  }
  SET_END_COORD(A);
  SET_END_COORD(B);
  DRAW_BRANCH(A, IWHITE(), IWHITE(), IWHITE());
  DRAW_BRANCH(B, IWHITE(), IWHITE(), IWHITE());
  // B's joints as they are now (index 0 its start junction), before the
  // copies shift the slots.
  Array2<float, 3, MAX_ELEMENTS + 1, 1, 0> joint{"joint"};
  int start_slot = 0;
  FIND_JUNCTION_POS(R.ISTART(B), start_slot);
  for (int c = 1; c <= 3; ++c) {
    joint(c, 0) = start_slot > 0 ? JUNCTIONS.JUNC(start_slot).xyz(c) : UNPLACED_3D;
    for (int k = 1; k <= nb; ++k) joint(c, k) = ELEMENTS.XYZ_ELEM(c, IGET_JPOS(B, k));
  }
  // Each copy of B's element K at position POS of A; BACKWARDS when B is
  // run against its direction: the head change turns, and the copy ends at
  // the joint before K.
  auto copy = [&](int K, int POS, bool BACKWARDS) {
    const int before = R.NELEM(A);
    MOVE_ELEMENT(B, K, A, POS, 0, 1);
    if (R.NELEM(A) == before) return;
    const int j = IGET_JPOS(A, POS);
    if (BACKWARDS) ELEMENTS.EL_DATA(1, j) = -ELEMENTS.EL_DATA(1, j);
    for (int c = 1; c <= 3; ++c) ELEMENTS.XYZ_ELEM(c, j) = joint(c, BACKWARDS ? K - 1 : K);
  };
  if (ma == Meets::END && mb == Meets::START) {
    R.IEND(A) = R.IEND(B);
    for (int k = 1; k <= nb; ++k) copy(k, R.NELEM(A) + 1, false);
  } else if (ma == Meets::END) {
    R.IEND(A) = std::abs(R.ISTART(B));
    for (int k = nb; k >= 1; --k) copy(k, R.NELEM(A) + 1, true);
  } else {
    R.ISTART(A) = R.IEND(B);
    for (int k = 1; k <= nb; ++k) copy(k, 1, true);
  }
  CLEAR_PROPORTIONS(A);
  DRAW_BRANCH(A, IBLUE(), IRED(), IYELLOW());
  DELETE_BRANCH(B);
  SET_CALC_INVALID();
  UPDATE_IELEM_POS();
}
