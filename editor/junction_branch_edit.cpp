// The junction and branch tools (create on a left click, delete on a right
// click) and the picking and counting routines the other tools share.
// Positions are drawing units; junctions are addressed by table position
// here, by id everywhere else.
#include <cmath>
#include <cstdlib>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

// The visible width of the drawing; before the kernel has a device, the
// whole drawing (100 units wide).
float visible_width() {
  if (GSLDAT.IQMAXX <= GSLDAT.IQMINX) return 100.0f;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  float w = x2 - x1;
  return std::isfinite(w) && w > 0.0f ? w : 100.0f;
}

// v := NINT(v / step) x step, halves away from zero, while snapping is on.
void snap(float& v) {
  float step = JUNCTIONS.SNAP_SIZE(1);
  if (DRAWING_TOOLS.ISNAP_MODE != 1 || !(step > 0.0f)) return;
  v = std::round(v / step) * step;
}

// The red (or white, to erase) junction square with its number in the plan view.
void draw_junction(int slot, int colour) {
  const VERTEX& v = JUNCTIONS.JUNC(slot);
  COLOUR(colour);
  SQUARE(v.x, v.y);
  if (DRAWING_TOOLS.IJUNC_NUM == 1) {
    RESET_3D();
    NUMBER_XY_3D(v.x + 0.6f, v.y + 0.6f, 0.0f, static_cast<float>(v.id), 8, -1, 0.45f, 0.625f, false, false,
                 0.0f);
  }
}

void set_branch_prompt() {
  OP_MODE.MODE_TEXT =
      DRAWING_TOOLS.IBEGIN == 1 ? "Branch - Create/select second junction" : "Branch - Create/select junction";
  gui::window_update(OP_MODE.MODE_TEXT);
}

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }

// The branch to delete: its plan line in the plan view, its picture in the
// isometric view.
int pick_branch(float RX, float RY) {
  float t = 0.0f;
  if (in_plan()) return IFIND_BRANCH(RX, RY, t);
  float rx = RX, ry = RY, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f, yn = 0.0f, zn = 0.0f;
  int ibr = 0, nj = 0, njn = 0;
  FIND_FITTING_JOINT_ISO(rx, ry, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
  return ibr;
}

// The links and controllers of the branch's elements go with it, as they go
// with an element deleted on its own (a merge moves the elements on and
// keeps them). True when the branch held any.
bool release_branch_ties(int ibr) {
  bool any = false;
  for (int k = 1; k <= BRANCHES.NELEM(ibr); ++k) {
    const int j = IGET_JPOS(ibr, k);
    if (ELEMENTS.IEL_DATA(4, j) == 0 && ELEMENTS.IEL_DATA(5, j) == 0) continue;
    RELEASE_ELEMENT_TIES(j);
    any = true;
  }
  return any;
}

// A new last branch from IA to IB (table positions), nothing in its slot
// from a branch that used it before.
void append_branch(int IA, int IB) {
  BRANCHES_BLOCK& B = BRANCHES;
  int n = ++B.NBRANCH;
  CLEAR_BRANCH_RECORD(n);
  B.ISTART(n) = JUNCTIONS.JUNC(IA).id;
  B.IEND(n) = JUNCTIONS.JUNC(IB).id;
  UPDATE_IELEM_POS();
  CHANGED();
}

void end_square(int slot) {
  const VERTEX& v = JUNCTIONS.JUNC(slot);
  if (in_plan()) {
    draw_junction(slot, IRED());
  } else {
    COLOUR(IRED());
    SQUARE3(v.xyz(1), v.xyz(2), v.xyz(3));
  }
}

}  // namespace

int IFIND_JUNCTION_NODE(float X, float Y) {
  const float radius = 0.01f * visible_width();
  const float r2 = radius * radius;
  float best = 1.0e30f;
  int found = 0;
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    float px = v.x, py = v.y;
    if (DRAWING_TOOLS.IDRAW_MODE != 0) {
      int shown = 0;
      TEST_NODE_VIS_REQ(v.id, shown);
      if (shown <= 0) continue;
      float z = 0.0f;
      TRANSFORM(v.xyz(1), v.xyz(2), v.xyz(3), px, py, z);
    }
    float d2 = (X - px) * (X - px) + (Y - py) * (Y - py);
    if (d2 < best && d2 < r2) {
      best = d2;
      found = i;
    }
  }
  return found;
}

int IFIND_BRANCH_EDITOR(float X, float Y, float& TNEAR) {
  const float pick = 0.025f * visible_width();
  float best = 1.0e30f;
  int found = 0;
  TNEAR = 0.0f;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (!(BRANCHES.ISTART(i) > 0 || DRAWING_TOOLS.GHOST_BRANCH == 1)) continue;
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    FIND_BRANCH_COORDS(i, xa, ya, xb, yb);
    float d = 0.0f, t = 0.0f;
    int jend = 0;
    GET_DIST_LINE(xa, ya, xb, yb, X, Y, d, jend, t);
    if (d < best && d < pick) {
      best = d;
      found = i;
      TNEAR = t;
    }
  }
  return found;
}

int IUSAGE_COUNT(int IWHICH) { return IUSAGE_COUNT_ID(JUNCTIONS.JUNC(IWHICH).id); }

int IDUPLICATE_BRANCH(int I1, int I2) {
  int a = JUNCTIONS.JUNC(I1).id, b = JUNCTIONS.JUNC(I2).id;
  int found = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    int s = std::abs(BRANCHES.ISTART(i)), e = std::abs(BRANCHES.IEND(i));
    if ((s == a && e == b) || (s == b && e == a)) found = i;
  }
  return found;
}

// The stored temperatures of junction slot S as a junction new to the
// analysis has them.
static void blank_junction_results(int S) {
  PFDA7.TNODE(S, 1) = PFDA7.TNODE(S, 2) = 0.0f;
  PFDA7.TNODE_OK(S) = false;
}

void DELETE_NODE(int IWHICH) {
  // The temperatures are kept by slot: they move down with their junctions.
  const int n = JUNCTIONS.NJUNCTION;
  for (int i = IWHICH + 1; i <= n; ++i) {
    JUNCTIONS.JUNC(i - 1) = JUNCTIONS.JUNC(i);
    for (int c = 1; c <= 2; ++c) PFDA7.TNODE(i - 1, c) = PFDA7.TNODE(i, c);
    PFDA7.TNODE_OK(i - 1) = PFDA7.TNODE_OK(i);
  }
  if (n >= 1) blank_junction_results(n);
  JUNCTIONS.NJUNCTION -= 1;
}

void JUNCTION_EDIT(char& CH, float& RX, float& RY) {
  JUNCTIONS_BLOCK& J = JUNCTIONS;
  // A junction no branch ends at is no part of the analysis: valid results
  // stay, their temperatures with their junctions.
  const bool had_results = RESULTS_VALID();
  if (CH == ' ') {
    if (J.NJUNCTION >= J.IP1_NODES_MAX) {
      CAPACITY_WARNING("Junctions");
      return;
    }
    if (!JUNCTION_IDS_LEFT(1)) {
      JUNCTION_IDS_WARNING();
      return;
    }
    int n = ++J.NJUNCTION;
    float x = RX, y = RY;
    if (n > 1 && DRAWING_TOOLS.IORTHO_MODE == 1) {
      const VERTEX& last = J.JUNC(n - 1);
      if (std::fabs(RY - last.y) >= std::fabs(RX - last.x)) {
        x = last.x;
        snap(y);
      } else {
        y = last.y;
        snap(x);
      }
    } else {
      snap(x);
      snap(y);
    }
    RX = x;
    RY = y;
    VERTEX& v = J.JUNC(n);
    v = VERTEX{};
    v.id = NEW_JUNCTION_ID();
    v.igroup = 0;
    v.x = x;
    v.y = y;
    v.xyz(1) = UNPLACED_3D;
    blank_junction_results(n);
    if (had_results) RESULTS_TAKEN();
    if (in_plan()) draw_junction(n, IRED());
    CHANGED();
    return;
  }
  int slot = IFIND_JUNCTION_NODE(RX, RY);
  if (slot == 0) return;
  if (IUSAGE_COUNT(slot) != 0) {
    EDIT_WARNING("Attempt to delete a", "referenced Junction node");
    return;
  }
  if (in_plan()) {
    draw_junction(slot, IWHITE());
  } else {
    const VERTEX& v = JUNCTIONS.JUNC(slot);
    COLOUR(IWHITE());
    SQUARE3(v.xyz(1), v.xyz(2), v.xyz(3));
  }
  DELETE_NODE(slot);
  if (had_results) RESULTS_TAKEN();
  CHANGED();
}

void BRANCH_EDIT(char& CH, float& RX, float& RY, float XW, float YW, float ZW) {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  if (CH != ' ') {
    T.IBEGIN = 0;
    int ibr = pick_branch(RX, RY);
    if (ibr > 0 && BRANCHES.ISTART(ibr) > 0) {
      DRAW_BRANCH(ibr, IWHITE(), IWHITE(), IWHITE());
      const bool tied = release_branch_ties(ibr);
      DELETE_BRANCH(ibr);
      // The partner's link symbol and the controllers' lines are drawn elsewhere.
      if (tied) DRAW();
      // The status line described an element that has gone, and the slot
      // it was in now holds another: the next hover summarises afresh.
      BROWSE.JPOS_OLD = 0;
      if (T.IBRAN_DEL == 1) {
        OP_MODE.MODE_TEXT = BRANCH_DELETE_PROMPT;
        gui::window_update(OP_MODE.MODE_TEXT);
      }
    }
    if (T.IBRAN_DEL == 1) return;  // the delete tool keeps its own prompt
    set_branch_prompt();
    return;
  }
  // A start junction that has gone since (a file read, an undo) starts afresh.
  if (T.IBEGIN == 1 && (BRANCH_START.JOLD < 1 || BRANCH_START.JOLD > JUNCTIONS.NJUNCTION)) T.IBEGIN = 0;
  int slot = IFIND_JUNCTION_NODE(RX, RY);
  if (slot > 0) {
    RX = JUNCTIONS.JUNC(slot).x;
    RY = JUNCTIONS.JUNC(slot).y;
  } else {
    int before = JUNCTIONS.NJUNCTION;
    char create = ' ';
    JUNCTION_EDIT(create, RX, RY);
    if (JUNCTIONS.NJUNCTION == before) {  // the junction limit refused it
      T.IBEGIN = 0;
      set_branch_prompt();
      return;
    }
    slot = JUNCTIONS.NJUNCTION;
    if (!in_plan()) {
      VERTEX& v = JUNCTIONS.JUNC(slot);
      v.xyz(1) = XW;
      v.xyz(2) = YW;
      v.xyz(3) = ZW;
    }
  }
  if (T.IBEGIN == 0) {
    if (!in_plan()) {
      const VERTEX& v = JUNCTIONS.JUNC(slot);
      COLOUR(IRED());
      SQUARE3(v.xyz(1), v.xyz(2), v.xyz(3));
    }
    T.IBEGIN = 1;
    BRANCH_START.JOLD = slot;
  } else if (slot == BRANCH_START.JOLD) {
    EDIT_WARNING("Attempt to create", "zero length of branch");
    T.IBEGIN = 0;
  } else if (IDUPLICATE_BRANCH(BRANCH_START.JOLD, slot) != 0) {
    EDIT_WARNING("Attempt to create", "duplicate branch");
    T.IBEGIN = 0;
  } else if (BRANCHES.NBRANCH >= MAX_BRANCHES) {
    CAPACITY_WARNING("Branches");
    T.IBEGIN = 0;
  } else {
    append_branch(BRANCH_START.JOLD, slot);
    end_square(BRANCH_START.JOLD);
    end_square(slot);
    T.IBEGIN = T.ICONTINUE;
    DRAW_BRANCH(BRANCHES.NBRANCH, IBLUE(), IRED(), IYELLOW());
    BRANCH_START.JOLD = slot;
  }
  set_branch_prompt();
}
