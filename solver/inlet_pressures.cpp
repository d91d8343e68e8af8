// Element inlet pressures (bar gauge): every analysed branch is walked from
// its start junction over its end fittings and elements in the order of the
// branch law, so the pressure drops of a branch's items add up to the
// difference of its junction pressures. Also listed in "startp.lis".
//
// The flow iteration walks the branches at every pressure pass but holds the
// listing back until someone can look at it (a box that waits for the user,
// or the end of the run): "startp.lis" is a scratch file that only ever shows
// the last pass, and writing a thousand lines at every pass cost more than
// the rest of an iteration.
#include <cmath>
#include <cstdlib>

#include "model/model.h"
#include "model/file_common.h"
#include "platform/files.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

constexpr int STARTP_UNIT = 33;

// The lines of the last walk not yet written to the file.
struct ListingLine {
  int branch, ielem, jpos;
  float pressure;
};
// not reset: one walk's listing, begun afresh by every walk
ListingLine HELD_LINES[MAX_ELEMENTS];
int NHELD = 0;
bool LISTING_HELD = false;
// A walk with more lines than element slots (only a damaged element list)
// writes its listing as it goes, or lists nothing when the file cannot be
// written.
enum class Listing { HOLDING, STREAMING, LOST };
// not reset: one walk's listing, begun afresh by every walk
Listing LISTING_MODE = Listing::HOLDING;

bool open_listing() {
  // A file that cannot be written is said and skipped; the pressures are
  // still kept.
  if (!LIST_FILE_WRITTEN(FILE_OPEN_TEXT_OVER(STARTP_UNIT, "startp.lis"), "startp.lis")) {
    ADD_CALC_WARNING();
    return false;
  }
  WRITE_LINE(STARTP_UNIT, "Branch    ielem   jpos  pressure");
  return true;
}

void write_held_lines() {
  for (int l = 0; l < NHELD; ++l) {
    const ListingLine& line = HELD_LINES[l];
    WRITE_LIST(STARTP_UNIT, {line.branch, line.ielem, line.jpos, line.pressure});
  }
}

void list_line(int b, int i, int j, float p) {
  if (LISTING_MODE == Listing::HOLDING && NHELD < MAX_ELEMENTS) {
    HELD_LINES[NHELD++] = {b, i, j, p};
    return;
  }
  if (LISTING_MODE == Listing::HOLDING) {
    LISTING_MODE = open_listing() ? Listing::STREAMING : Listing::LOST;
    if (LISTING_MODE == Listing::STREAMING) write_held_lines();
  }
  if (LISTING_MODE == Listing::STREAMING) WRITE_LIST(STARTP_UNIT, {b, i, j, p});
}

// Junction id -> the first compact node with that id (FIND_PRESSURE's
// answer), hashed once per walk instead of searched once per branch.
constexpr int HASH_SIZE = 4096;  // a power of two above twice MAX_NODES
// not reset: one walk's index, built afresh by every walk
int HASH_ID[HASH_SIZE];
int HASH_NODE[HASH_SIZE];  // 0 = empty slot

unsigned hash_slot(int id) { return (static_cast<unsigned>(id) * 2654435761u) & (HASH_SIZE - 1); }

void index_nodes() {
  for (int& k : HASH_NODE) k = 0;
  const int n = PFDAT.NNODE < MAX_NODES ? PFDAT.NNODE : MAX_NODES;
  const int* nodmap = PFDA4.NODMAP.data();
  for (int k = 1; k <= n; ++k) {
    const int id = nodmap[k - 1];
    unsigned s = hash_slot(id);
    while (HASH_NODE[s] != 0 && HASH_ID[s] != id) s = (s + 1) & (HASH_SIZE - 1);
    if (HASH_NODE[s] == 0) {
      HASH_ID[s] = id;
      HASH_NODE[s] = k;
    }
  }
}

// The pressure FIND_PRESSURE gives for junction ID, or P unchanged when none.
void junction_pressure(int id, float& p) {
  if (PFDAT.ICAL == 0) return;
  unsigned s = hash_slot(id);
  while (HASH_NODE[s] != 0) {
    if (HASH_ID[s] == id) {
      p = PFDA7.PNODE(HASH_NODE[s]);
      return;
    }
    s = (s + 1) & (HASH_SIZE - 1);
  }
}

// The walk of a branch whose item laws are held: the same drops in the same
// order, but the pressures are added up first and stored and listed after,
// so that no call in the sum makes each pressure wait on memory.
constexpr int MAX_WALKED = 64;

void walk_held_laws(int b, int n, const ItemLaw* held, float m, float p) {
  float inlet[MAX_WALKED + 1];
  for (int i = -1; i <= n + 2; ++i) {
    const ItemLaw& item = held[i + 1];
    const float dp = (item.quad[2] * std::fabs(m) * m + item.quad[1] * m + item.quad[0]) * item.factor;
    const float ds = item.factor * item.static_head;
    if (i >= 1 && i <= n) inlet[i] = p;
    p = p - ds - dp;
  }
  // The branch's element slots checked once, as a range.
  const int first = IGET_JPOS(b, 1);
  array_check(ELEMENTS.ELEM_P1.name(), first, 1, MAX_ELEMENTS);
  array_check(ELEMENTS.ELEM_P1.name(), first + n - 1, 1, MAX_ELEMENTS);
  float* p1 = ELEMENTS.ELEM_P1.data() + (first - 1);
  for (int i = 1; i <= n; ++i) {
    p1[i - 1] = inlet[i];
    list_line(b, i, first + i - 1, inlet[i]);
  }
}

}  // namespace

void INLET_PRESSURES() {
  NHELD = 0;
  LISTING_MODE = Listing::HOLDING;
  LISTING_HELD = false;
  if (PFDAT.ICAL != 0) index_nodes();
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    if (BRANCHES.ISTART(b) < 0) continue;  // hidden branches keep their old values
    const int n = BRANCHES.NELEM(b);
    if (n < 1) continue;
    float p = 0.0f;
    junction_pressure(BRANCHES.ISTART(b), p);
    const float m = PFDA7.Q0(ii);
    // The linearisation at these flows may have left the items' laws.
    const ItemLaw* held = HELD_ITEM_LAWS(b, m, false);
    if (held != nullptr && n <= MAX_WALKED) {
      walk_held_laws(b, n, held, m, p);
      continue;
    }
    for (int i = -1; i <= n + 2; ++i) {
      int code;
      if (i == -1) {
        code = -3;
      } else if (i == 0) {
        const int count = BRANCHES.ISTART_END_COUNT(1, b);
        code = count == 1 || count == 2 ? -1 : -5;
      } else if (i == n + 1) {
        const int count = BRANCHES.ISTART_END_COUNT(2, b);
        code = count == 1 || count == 2 ? -2 : -5;
      } else if (i == n + 2) {
        code = -4;
      } else {
        code = i;
      }
      float quad[3] = {0.0f, 0.0f, 0.0f};
      float deriv[2] = {0.0f, 0.0f};
      float static_head = 0.0f;
      float factor = 0.0f;
      int status = 0;
      int tee_type = 0;
      if (held != nullptr) {
        const ItemLaw& item = held[i + 1];
        for (int k = 0; k < 3; ++k) quad[k] = item.quad[k];
        static_head = item.static_head;
        factor = item.factor;
      } else {
        ELEMENT_LOSS(b, code, quad, deriv, m, static_head, false, factor, status, tee_type);
      }
      const float dp = (quad[2] * std::fabs(m) * m + quad[1] * m + quad[0]) * factor;
      const float ds = factor * static_head;
      if (i >= 1 && i <= n) {
        const int j = IGET_JPOS(b, i);
        ELEMENTS.ELEM_P1(j) = p;
        list_line(b, i, j, p);
      }
      p = p - ds - dp;
    }
  }
  if (LISTING_MODE == Listing::STREAMING && !LIST_FILE_WRITTEN(FILE_CLOSE(STARTP_UNIT), "startp.lis"))
    ADD_CALC_WARNING();
  LISTING_HELD = LISTING_MODE == Listing::HOLDING;
}

void WRITE_INLET_PRESSURE_LISTING() {
  if (!LISTING_HELD) return;
  LISTING_HELD = false;
  if (!open_listing()) return;
  write_held_lines();
  if (!LIST_FILE_WRITTEN(FILE_CLOSE(STARTP_UNIT), "startp.lis")) ADD_CALC_WARNING();
}

void START_PRESSURE() {
  INLET_PRESSURES();
  WRITE_INLET_PRESSURE_LISTING();
}
