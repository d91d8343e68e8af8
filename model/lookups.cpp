// The unsaved-change counter and small lookups over the network document:
// junction slots by id, branch end points, and the branches met at a
// branch's ends (with the neighbour lists the tee losses read), the branch of
// an element slot, the branches with an end at a junction, the valve class of
// a kind, and 3-D positions for unplaced ends and joints.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "model/model.h"
#include "platform/gui.h"

void CHANGED() {
  DRAWING_TOOLS.NSAVES += 1;
  gui::window_update(DRAWING_TOOLS.NSAVES);
}

void NO_CHANGES() { DRAWING_TOOLS.NSAVES = 0; }

bool WAS_CHANGED() { return DRAWING_TOOLS.NSAVES > 0; }

void LOCATE_JUNC_POS(int ID, int& IPOS) {
  IPOS = 0;
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i)
    if (JUNCTIONS.JUNC(i).id == ID) {
      IPOS = i;
      return;
    }
}

void FIND_JUNCTION_POS(int IJUNC, int& IPOS) { LOCATE_JUNC_POS(std::abs(IJUNC), IPOS); }

bool RAISE_JUNCTION_COUNTER() {
  // Lookups go by magnitude, so a negative id holds its magnitude too.
  int largest = 0;
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const int id = JUNCTIONS.JUNC(i).id;
    if (id != INT_MIN) largest = std::max(largest, std::abs(id));
  }
  // At the limit the counter stays there: it hands out nothing more.
  const int least = largest == INT_MAX ? INT_MAX : largest + 1;
  if (JUNCTIONS.JUNC_REF >= least) return false;
  // A counter below 1 with no id at or above it hands out nothing in use.
  const bool reached = JUNCTIONS.NJUNCTION > 0 && largest >= JUNCTIONS.JUNC_REF;
  JUNCTIONS.JUNC_REF = least;
  return reached;
}

bool JUNCTION_IDS_LEFT(int N) {
  RAISE_JUNCTION_COUNTER();
  return N <= INT_MAX - JUNCTIONS.JUNC_REF;
}

int NEW_JUNCTION_ID() {
  if (!JUNCTION_IDS_LEFT(1)) return 0;
  return JUNCTIONS.JUNC_REF++;
}

namespace {
bool ENDS_HELD = false;
// While held: the position of the last junction of each number.
int held_junction(int id);
}  // namespace

void FIND_BRANCH_COORDS(int IBR, float& XA, float& YA, float& XB, float& YB) {
  int ia = std::abs(BRANCHES.ISTART(IBR));
  int ib = BRANCHES.IEND(IBR);
  if (ENDS_HELD) {
    // The sweep's answer: the last junction of the number wins.
    if (int i = held_junction(ia); i > 0) {
      XA = JUNCTIONS.JUNC(i).x;
      YA = JUNCTIONS.JUNC(i).y;
    }
    if (int i = held_junction(ib); i > 0) {
      XB = JUNCTIONS.JUNC(i).x;
      YB = JUNCTIONS.JUNC(i).y;
    }
    return;
  }
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    if (v.id == ia) {
      XA = v.x;
      YA = v.y;
    }
    if (v.id == ib) {
      XB = v.x;
      YB = v.y;
    }
  }
}

bool IS_NULL_BRANCH(int IBRANCH) {
  int n = BRANCHES.NELEM(IBRANCH);
  if (n == 0) return true;
  if (n != 1) return false;
  int j = IGET_JPOS(IBRANCH, 1);
  return ELEMENTS.ITYPE_EL(j) == KIND_PIPE && ELEMENTS.EL_DATA(2, j) < 1.0e-6f;
}

void CLEAR_DIA_CHANGE(int IBRANCH, float& DIAM_AT_START, int& ICOUNT_START, float& DIAM_AT_END, int& ICOUNT_END) {
  DIAM_AT_START = -1.0f;
  DIAM_AT_END = -1.0f;
  ICOUNT_START = 0;
  ICOUNT_END = 0;
  TEE_DATA.IBR_LIST_START(1, IBRANCH) = -IBRANCH;
  TEE_DATA.IBR_LIST_START(2, IBRANCH) = 0;
  TEE_DATA.IBR_LIST_START(3, IBRANCH) = 0;
  TEE_DATA.IBR_LIST_END(1, IBRANCH) = IBRANCH;
  TEE_DATA.IBR_LIST_END(2, IBRANCH) = 0;
  TEE_DATA.IBR_LIST_END(3, IBRANCH) = 0;
}

void MEET_AT_END(int IBRANCH, int ROW, float DIA, int SIGNED_BRANCH, float& DIAM, int& COUNT) {
  DIAM = DIA;
  COUNT += 1;
  if (COUNT < 3) {
    if (ROW == 1)
      TEE_DATA.IBR_LIST_START(COUNT + 1, IBRANCH) = SIGNED_BRANCH;
    else
      TEE_DATA.IBR_LIST_END(COUNT + 1, IBRANCH) = SIGNED_BRANCH;
  }
}

namespace {

// While held: the branches that are not null with an end at each junction,
// in ascending branch number, by junction id, as they were when the hold
// began. The sweep of all branches for each one then becomes a lookup.
constexpr int END_SLOTS = 4096;  // a power of two above twice MAX_BRANCHES
// not reset: the index of one hold, built when the hold begins (the reset ends a hold)
int END_ID[END_SLOTS];
int END_FIRST[END_SLOTS];
int END_LAST[END_SLOTS];
bool END_USED[END_SLOTS];
int END_BRANCH[2 * MAX_BRANCHES];
int END_NEXT[2 * MAX_BRANCHES];

unsigned end_hash(int junction) { return (static_cast<unsigned>(junction) * 2654435761u) & (END_SLOTS - 1); }

// Junction numbers to their last position in the junction table.
// not reset: the index of one hold, built when the hold begins (the reset ends a hold)
int AT_ID[END_SLOTS];
int AT_POS[END_SLOTS];
bool AT_USED[END_SLOTS];

int held_junction(int id) {
  for (unsigned s = end_hash(id); AT_USED[s]; s = (s + 1) & (END_SLOTS - 1))
    if (AT_ID[s] == id) return AT_POS[s];
  return 0;
}

void index_junctions() {
  for (bool& u : AT_USED) u = false;
  const int njunction = std::min(JUNCTIONS.NJUNCTION, MAX_JUNCTIONS);
  for (int i = 1; i <= njunction; ++i) {
    const int id = JUNCTIONS.JUNC(i).id;
    unsigned s = end_hash(id);
    while (AT_USED[s] && AT_ID[s] != id) s = (s + 1) & (END_SLOTS - 1);
    AT_USED[s] = true;
    AT_ID[s] = id;
    AT_POS[s] = i;
  }
}

// The first entry at JUNCTION, -1 for none.
int first_end(int junction) {
  for (unsigned s = end_hash(junction); END_USED[s]; s = (s + 1) & (END_SLOTS - 1))
    if (END_ID[s] == junction) return END_FIRST[s];
  return -1;
}

void index_ends() {
  for (bool& u : END_USED) u = false;
  int n = 0;
  auto add = [&n](int junction, int i) {
    unsigned s = end_hash(junction);
    while (END_USED[s] && END_ID[s] != junction) s = (s + 1) & (END_SLOTS - 1);
    if (!END_USED[s]) {
      END_USED[s] = true;
      END_ID[s] = junction;
      END_FIRST[s] = -1;
      END_LAST[s] = -1;
    }
    END_BRANCH[n] = i;
    END_NEXT[n] = -1;
    if (END_LAST[s] < 0)
      END_FIRST[s] = n;
    else
      END_NEXT[END_LAST[s]] = n;
    END_LAST[s] = n;
    ++n;
  };
  const int nbranch = std::min(BRANCHES.NBRANCH, MAX_BRANCHES);
  for (int i = 1; i <= nbranch; ++i) {
    if (IS_NULL_BRANCH(i)) continue;
    const int s = std::abs(BRANCHES.ISTART(i));
    const int e = std::abs(BRANCHES.IEND(i));
    add(s, i);
    if (e != s) add(e, i);  // a branch counts once at a junction
  }
}

}  // namespace

void HOLD_BRANCH_ENDS(bool on) {
  ENDS_HELD = on;
  if (on) {
    index_ends();
    index_junctions();
  }
}

void CHECK_FOR_DIA_CHANGE(int IBRANCH, float& DIAM_AT_START, int& ICOUNT_START, float& DIAM_AT_END,
                          int& ICOUNT_END) {
  CLEAR_DIA_CHANGE(IBRANCH, DIAM_AT_START, ICOUNT_START, DIAM_AT_END, ICOUNT_END);
  if (IS_NULL_BRANCH(IBRANCH)) return;
  int i1 = std::abs(BRANCHES.ISTART(IBRANCH));
  int i2 = std::abs(BRANCHES.IEND(IBRANCH));
  if (ENDS_HELD) {
    // The branches in the order of the sweep below, each end as it meets.
    for (int row = 1; row <= 2; ++row) {
      const int junction = row == 1 ? i1 : i2;
      float& diam = row == 1 ? DIAM_AT_START : DIAM_AT_END;
      int& count = row == 1 ? ICOUNT_START : ICOUNT_END;
      for (int a = first_end(junction); a >= 0; a = END_NEXT[a]) {
        const int i = END_BRANCH[a];
        if (i == IBRANCH) continue;
        const float d = BRANCHES.BRANCH_DIA(i);
        if (std::abs(BRANCHES.ISTART(i)) == junction) MEET_AT_END(IBRANCH, row, d, -i, diam, count);
        if (std::abs(BRANCHES.IEND(i)) == junction) MEET_AT_END(IBRANCH, row, d, i, diam, count);
      }
    }
    return;
  }
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (i == IBRANCH || IS_NULL_BRANCH(i)) continue;
    int s = std::abs(BRANCHES.ISTART(i));
    int e = std::abs(BRANCHES.IEND(i));
    float d = BRANCHES.BRANCH_DIA(i);
    if (s == i1) MEET_AT_END(IBRANCH, 1, d, -i, DIAM_AT_START, ICOUNT_START);
    if (e == i1) MEET_AT_END(IBRANCH, 1, d, i, DIAM_AT_START, ICOUNT_START);
    if (s == i2) MEET_AT_END(IBRANCH, 2, d, -i, DIAM_AT_END, ICOUNT_END);
    if (e == i2) MEET_AT_END(IBRANCH, 2, d, i, DIAM_AT_END, ICOUNT_END);
  }
}

static bool unplaced(float v) { return std::fabs(v - UNPLACED_3D) < 0.001f; }

// An unplaced junction goes to its plan position at height 0.
static void place_from_plan(VERTEX& v) {
  if (!unplaced(v.xyz(1))) return;
  v.xyz(1) = v.x;
  v.xyz(2) = v.y;
  v.xyz(3) = 0.0f;
}

void CONVERT_TO_ISO(int IBR) {
  int ia = 0, ib = 0;
  FIND_JUNCTION_POS(BRANCHES.ISTART(IBR), ia);
  FIND_JUNCTION_POS(BRANCHES.IEND(IBR), ib);
  for (int s : {ia, ib})
    if (s != 0) place_from_plan(JUNCTIONS.JUNC(s));
  if (ia != 0 && ib != 0) {
    const VERTEX& a = JUNCTIONS.JUNC(ia);
    const VERTEX& b = JUNCTIONS.JUNC(ib);
    int n = BRANCHES.NELEM(IBR);
    for (int k = 1; k <= n; ++k) {
      int j = IGET_JPOS(IBR, k);
      if (!unplaced(ELEMENTS.XYZ_ELEM(1, j))) continue;
      for (int c = 1; c <= 3; ++c)
        ELEMENTS.XYZ_ELEM(c, j) =
            k == n ? b.xyz(c) : a.xyz(c) + ELEMENTS.EL_PROPORTION(j) * (b.xyz(c) - a.xyz(c));
    }
  }
  // Junctions of no branch too, so every junction can be drawn.
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) place_from_plan(JUNCTIONS.JUNC(i));
}

void FIND_BRANCH_POSITION(int JPOS, int& IBRANCH, int& IELEM) {
  IBRANCH = 0;
  IELEM = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (BRANCHES.IELEM_POS(i) + BRANCHES.NELEM(i) - 1 >= JPOS) {
      IBRANCH = i;
      IELEM = JPOS - BRANCHES.IELEM_POS(i) + 1;
      return;
    }
  }
}

int IUSAGE_COUNT_ID(int ID_SEARCH) {
  int n = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i)
    if (std::abs(BRANCHES.ISTART(i)) == ID_SEARCH || std::abs(BRANCHES.IEND(i)) == ID_SEARCH) ++n;
  return n;
}

int IVALVE_TEST(int I) {
  if (is_valve(I)) return 1;
  if (I == KIND_CHECK_VALVE) return 2;
  if (I == KIND_CONTROL_VALVE) return 3;
  return 0;
}
