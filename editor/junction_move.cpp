// Junction > Move/merge: a left press picks a junction (in the isometric view
// also a joint between two elements), moving with the button held drags it
// with its branches drawn as a rubber band in XOR mode, the release draws the
// final state; a right click merges the junctions that lie close together.
// The drag machinery also serves the change of connectivity and branch move.
// Positions are drawing units: plan x, y, or the 3-D point in the isometric view.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

// Below this a cursor step is no move.
constexpr float MIN_MOVE = 1.0e-6f;
// Junctions merged by one right click, at most.
constexpr int MERGE_MAX = 20;

// Set while the construction plane runs through the point being dragged, so
// that only the release of that drag puts the plane back.
// not reset: set by a drag step and cleared by the drag's release
bool g_plane_shifted = false;

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }

float visible_width() {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  return x2 - x1;
}

// The coordinate (1 x, 2 y, 3 z) along the normal of construction plane P.
int normal_axis(int P) { return P == 2 ? 1 : (P == 3 ? 2 : 3); }

// "Z=3.000" into the status field of that coordinate.
void show_normal_coordinate(int axis, float v) {
  static const char* const letter[] = {"X=", "Y=", "Z="};
  CURSOR_POSITION_BLOCK& P = CURSOR_POSITION;
  Text<10>& field = axis == 1 ? P.CURSOR_X : (axis == 2 ? P.CURSOR_Y : P.CURSOR_Z);
  std::string s = FORMAT("(A,F8.3)", {letter[axis - 1], v});
  std::string t;
  for (char ch : s)
    if (ch != ' ') t += ch;
  field = t;
  gui::window_update(field);
}

float snapped(float v, float step) { return std::round(v / step) * step; }

// The dragged point's stored 3-D position.
float& point_coordinate(int IWHICH, int axis) {
  if (IWHICH > 0) return JUNCTIONS.JUNC(IWHICH).xyz(axis);
  return ELEMENTS.XYZ_ELEM(axis, -IWHICH);
}

// The junction square (and in the plan view its number) at the drag's
// position in colour ICOL; element joints have no square.
void draw_square(int ICOL) {
  const MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (M.IWHICH <= 0) return;
  COLOUR(ICOL);
  if (in_plan()) {
    SQUARE(M.RXOLD, M.RYOLD);
    if (DRAWING_TOOLS.IJUNC_NUM == 1) {
      RESET_3D();
      NUMBER_XY_3D(M.RXOLD + 0.6f, M.RYOLD + 0.6f, 0.0f, static_cast<float>(JUNCTIONS.JUNC(M.IWHICH).id), 8, -1,
                   0.45f, 0.625f, false, false, 0.0f);
    }
  } else {
    SQUARE3(M.RXOLD, M.RYOLD, M.RZOLD);
  }
}

void draw_attached(int ICOLOUR, int IARROW, int IGHOST) {
  for (int k = 1; k <= MOVE_JUNCTION.NASSOC; ++k) DRAW_BRANCH(MOVE_JUNCTION.IBR_LIST(k), ICOLOUR, IARROW, IGHOST);
}

// The picture of the drag in the XOR colours: drawn twice it is gone.
void draw_xor_picture() {
  draw_attached(IWHITE() ^ IBLUE(), IWHITE() ^ IRED(), IWHITE() ^ IYELLOW());
  draw_square(IWHITE() ^ IRED());
}

// A plane still moved by a drag that never saw its release goes back first.
void restore_plane() {
  if (!g_plane_shifted) return;
  CONSTRUCT_PLANE_BLOCK& C = CONSTRUCT_PLANE;
  C.CPL(4, C.ID_PLANE) = C.CPL(5, C.ID_PLANE);
  g_plane_shifted = false;
}

}  // namespace

void BUILD_ASSOCIATED_BRANCH() {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (M.IWHICH <= 0) return;
  const int id = JUNCTIONS.JUNC(M.IWHICH).id;
  M.NASSOC = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (std::abs(BRANCHES.ISTART(i)) != id && std::abs(BRANCHES.IEND(i)) != id) continue;
    M.NASSOC += 1;
    M.IBR_LIST(M.NASSOC) = i;
  }
}

void START_JUNCTION_DRAG(int IBR, int NJOINT) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  M.IWHICH = 0;
  const int n = BRANCHES.NELEM(IBR);
  if (NJOINT == 1 || NJOINT == std::max(n, 1) + 1) {
    int slot = 0;
    FIND_JUNCTION_POS(NJOINT == 1 ? BRANCHES.ISTART(IBR) : BRANCHES.IEND(IBR), slot);
    if (slot == 0) return;
    M.IWHICH = slot;
  } else if (NJOINT > 1 && NJOINT <= n) {
    // A joint between two elements: the end of the element before it.
    M.IWHICH = -(BRANCHES.IELEM_POS(IBR) + NJOINT - 2);
  } else {
    return;
  }
  if (in_plan()) {
    if (M.IWHICH < 0) {
      M.IWHICH = 0;
      return;
    }
    M.RXOLD = JUNCTIONS.JUNC(M.IWHICH).x;
    M.RYOLD = JUNCTIONS.JUNC(M.IWHICH).y;
    M.RZOLD = 0.0f;
  } else {
    CONVERT_TO_ISO(IBR);
    M.RXOLD = point_coordinate(M.IWHICH, 1);
    M.RYOLD = point_coordinate(M.IWHICH, 2);
    M.RZOLD = point_coordinate(M.IWHICH, 3);
    if (M.IWHICH < 0) {
      M.NASSOC = 1;
      M.IBR_LIST(1) = IBR;
    }
    // The drag runs on the current plane moved through the point.
    restore_plane();
    CONSTRUCT_PLANE_BLOCK& C = CONSTRUCT_PLANE;
    const int p = C.ID_PLANE, axis = normal_axis(p);
    const float along = point_coordinate(M.IWHICH, axis);
    C.CPL(5, p) = C.CPL(4, p);
    C.CPL(4, p) = -along;
    g_plane_shifted = true;
    show_normal_coordinate(axis, along);
  }
  BUILD_ASSOCIATED_BRANCH();
}

void JUNCTION_MOVE_SELECT(char& CH, float& RX, float& RY) {
  if (CH != ' ') {
    MERGE_JUNCTIONS(RX, RY);
    return;
  }
  FIRST_MOVE.MOVE_FIRST = true;
  MOVE_JUNCTION.IWHICH = 0;
  float rx = RX, ry = RY, tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f,
        yn = 0.0f, zn = 0.0f;
  int ibr = 0, njoint = 0, nnext = 0;
  FIND_FITTING_JOINT_ISO(rx, ry, ibr, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (ibr == 0) return;
  // A branch without elements has only its two ends: the nearer one by the
  // foot point, so that a press on its end does not drag its start.
  if (BRANCHES.NELEM(ibr) == 0) njoint = tnear < 0.5f ? 1 : 2;
  START_JUNCTION_DRAG(ibr, njoint);
}

void JUNCTION_MOVE(char CH, float RX, float RY, float XW, float YW, float ZW) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (M.IWHICH == 0) return;
  // A move with no button held: the release was missed (the busy gate drops
  // events). The bare cursor must not carry the junction on; the move made
  // so far is kept and counted.
  if (CH != ' ') {
    FIX_JUNCTION();
    return;
  }
  const bool snap = DRAWING_TOOLS.ISNAP_MODE == 1;
  float to[3] = {RX, RY, 0.0f};
  if (in_plan()) {
    const float step = JUNCTIONS.SNAP_SIZE(1);
    if (snap && step > 0.0f) {
      to[0] = snapped(to[0], step);
      to[1] = snapped(to[1], step);
    }
    if (!(std::fabs(to[0] - M.RXOLD) > MIN_MOVE || std::fabs(to[1] - M.RYOLD) > MIN_MOVE)) return;
  } else {
    to[0] = XW;
    to[1] = YW;
    to[2] = ZW;
    const float step = JUNCTIONS.SNAP_SIZE(2);
    if (snap && step > 0.0f)
      for (float& v : to) v = snapped(v, step);
    if (!(std::fabs(to[0] - M.RXOLD) > MIN_MOVE || std::fabs(to[1] - M.RYOLD) > MIN_MOVE ||
          std::fabs(to[2] - M.RZOLD) > MIN_MOVE))
      return;
  }
  // The old picture goes: the normal drawing on the first move, the last
  // XOR picture afterwards.
  if (FIRST_MOVE.MOVE_FIRST) {
    draw_attached(IWHITE(), IWHITE(), IWHITE());
    draw_square(IWHITE());
    XORON();
  } else {
    XORON();
    draw_xor_picture();
  }
  if (in_plan()) {
    M.RXOLD = to[0];
    M.RYOLD = to[1];
    JUNCTIONS.JUNC(M.IWHICH).x = to[0];
    JUNCTIONS.JUNC(M.IWHICH).y = to[1];
  } else {
    // The coordinate along the plane's normal stays.
    const int keep = normal_axis(CONSTRUCT_PLANE.ID_PLANE);
    float* old[3] = {&M.RXOLD, &M.RYOLD, &M.RZOLD};
    for (int axis = 1; axis <= 3; ++axis) {
      if (axis == keep) continue;
      *old[axis - 1] = to[axis - 1];
      point_coordinate(M.IWHICH, axis) = to[axis - 1];
    }
  }
  draw_xor_picture();
  FIRST_MOVE.MOVE_FIRST = false;
  XOROFF();
}

void FIX_JUNCTION() {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (M.IWHICH == 0) return;
  draw_attached(IBLUE(), IRED(), IYELLOW());
  draw_square(IRED());
  restore_plane();
  const int axis = normal_axis(CONSTRUCT_PLANE.ID_PLANE);
  show_normal_coordinate(axis, axis == 1 ? M.RXOLD : (axis == 2 ? M.RYOLD : M.RZOLD));
  M.IWHICH = 0;
  // A drag that moved something is a change to save; the labels, markers
  // and rubber band it left behind go with a redraw of the whole drawing.
  if (!FIRST_MOVE.MOVE_FIRST) {
    CHANGED();
    DRAW();
  }
}

void FIND_JUNCTION_NODES(float X, float Y, int& NFOUND, Array<int, 20>& MERGE_LIST) {
  const float radius = 0.01f * visible_width();
  const float r2 = radius * radius;
  NFOUND = 0;
  for (int i = 1; i <= JUNCTIONS.NJUNCTION && NFOUND < MERGE_MAX; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    float px = v.x, py = v.y;
    if (!in_plan()) {
      float pz = 0.0f;
      TRANSFORM(v.xyz(1), v.xyz(2), v.xyz(3), px, py, pz);
    }
    if ((X - px) * (X - px) + (Y - py) * (Y - py) < r2) {
      NFOUND += 1;
      MERGE_LIST(NFOUND) = i;
    }
  }
}

void MERGE_JUNCTIONS(float X, float Y) {
  MOVE_JUNCTION.IWHICH = 0;
  int nfound = 0;
  Array<int, 20> list{"MERGE_LIST"};
  FIND_JUNCTION_NODES(X, Y, nfound, list);
  if (nfound < 2) return;
  SET_CALC_INVALID();
  const int survivor = JUNCTIONS.JUNC(list(1)).id;
  for (int m = 2; m <= nfound; ++m) {
    const int gone = JUNCTIONS.JUNC(list(m)).id;
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
      if (std::abs(BRANCHES.ISTART(i)) == gone) BRANCHES.ISTART(i) = survivor;  // shown again
      if (BRANCHES.IEND(i) == gone) BRANCHES.IEND(i) = survivor;
    }
    // Everything else that names the junction follows it, so that nothing
    // points at a junction that is gone (or, after renumbering, at another).
    for (int k = 1; k <= PFDAT.NREFPR; ++k)
      if (PFDA3.IDRNOL(k) == gone) PFDA3.IDRNOL(k) = survivor;
    for (int k = 1; k <= CONTROLLERS.NCONT_DEF; ++k)
      if (CONTROLLERS.ICONT_REF(k) == gone) CONTROLLERS.ICONT_REF(k) = survivor;
    const int last = LAST_ELEMENT_SLOT();
    for (int j = 1; j <= last; ++j)
      if (ELEMENTS.IEL_DATA(5, j) == gone) ELEMENTS.IEL_DATA(5, j) = survivor;
  }
  for (int m = nfound; m >= 2; --m) DELETE_NODE(list(m));
  CHANGED();
  DRAW();
}
