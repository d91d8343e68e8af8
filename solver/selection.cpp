// Branch selection before every analysis: property defaults and repairs in the
// model, removal of branches that cannot carry flow (shut valves, de-activated
// branches, knockout links, free ends), and the analysed branch list in
// ascending branch number. Every removal and repair is logged.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/model.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"

namespace {

constexpr float TWO_PI_SQUARED = 19.739208f;
constexpr float SECONDS_PER_HOUR_SQUARED = 1.296e7f;

void log_branch(int b, std::string_view text) { LOG_FMT("(A,I4,A)", {"Branch ", b, text}); }

// The selection marker of branch b lives in IREQUIRED_BRANCH(b) while the
// list is being decided: 0 out, b in, -b in by a knockout link.
int& marker(int b) { return PFDA4.IREQUIRED_BRANCH(b); }

bool touches(int k, int junction) {
  return std::abs(BRANCHES.ISTART(k)) == junction || std::abs(BRANCHES.IEND(k)) == junction;
}

// Some controller with signal junction ICONT is switched off.
bool controller_disabled(int icont) {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    if (CONTROLLERS.ICONT_REF(c) == icont && CONTROLLERS.ICONT_DISABLE(c) == 1) return true;
  }
  return false;
}

// A fluid of the property library (PROPERTY knows it), not a fixed one.
bool library_fluid(int b) {
  const int id = BRANCHES.IFLUID_TYPE(b) - 1;
  return id >= 1 && id <= FLUIDS_N.NFLUID;
}

// Water at 20 deg C for every property left missing (zero or negative). A
// library fluid keeps its temperature: the library works its properties out
// at that temperature before they are used, and 20 deg C would replace the
// user's. A negative density or viscosity is taken as missing too; the log
// says so, since the user gave a value.
void property_defaults(int b) {
  if (BRANCHES.BRANCH_DENS(b) < 0.0f) log_branch(b, " density is negative - the water default 998.14 kg/m3 is used");
  if (BRANCHES.BRANCH_VISC(b) < 0.0f) log_branch(b, " viscosity is negative - the water default 1.00396 cSt is used");
  if (BRANCHES.BRANCH_VISC(b) < 1.0e-20f) {
    BRANCHES.BRANCH_VISC(b) = 1.00396f;
    if (!library_fluid(b)) BRANCHES.BRANCH_TEMP(b) = 20.0f;
  }
  if (BRANCHES.BRANCH_DENS(b) < 1.0e-20f) BRANCHES.BRANCH_DENS(b) = 998.14f;
  if (BRANCHES.BRANCH_CP(b) < 1.0e-20f) BRANCHES.BRANCH_CP(b) = 4.1832f;
  if (BRANCHES.BRANCH_VAP(b) < 1.0e-20f) BRANCHES.BRANCH_VAP(b) = 0.02337f;
}

// A branch from a junction to itself gets a new end junction beside its
// start. Returns false when the junction table is full: the branch then
// stays out of the analysis, as it does when no junction id is left.
bool repair_start_equals_end(int b) {
  if (JUNCTIONS.NJUNCTION >= MAX_JUNCTIONS) {
    log_branch(b, " start and end nodes are identical - no room for a new end node");
    LOG_LINE("            branch removed from analysis");
    ADD_CALC_WARNING();
    return false;
  }
  const int id = NEW_JUNCTION_ID();
  if (id == 0) {
    log_branch(b, " start and end nodes are identical - no junction number left for a new end node");
    LOG_LINE("            branch removed from analysis");
    ADD_CALC_WARNING();
    return false;
  }
  log_branch(b, " start and end nodes are identical - end node has been changed");
  ADD_CALC_WARNING();
  int start = 0;
  FIND_JUNCTION_POS(BRANCHES.ISTART(b), start);
  int s = JUNCTIONS.NJUNCTION + 1;
  VERTEX& v = JUNCTIONS.JUNC(s);
  if (start > 0) {
    v.x = JUNCTIONS.JUNC(start).x + 5.0f;
    v.y = JUNCTIONS.JUNC(start).y + 5.0f;
  }
  v.xyz(1) = UNPLACED_3D;
  v.igroup = 0;
  v.id = id;
  JUNCTIONS.NJUNCTION = s;
  BRANCHES.IEND(b) = v.id;
  return true;
}

// One knockout link l: the branches holding its two elements follow each
// other out of the analysis; with a reservoir the branches at the
// reservoir's end junction are switched by its dummy-required flag.
void knockout_link(int l, int pass, bool& changed) {
  int first = 0;
  int second = 0;
  int reservoir = 0;
  bool reservoir_off = false;
  int dummy_required = 0;
  for (int j = 1; j <= BRANCHES.NBRANCH; ++j) {
    for (int k = 1; k <= BRANCHES.NELEM(j); ++k) {
      int jp = IGET_JPOS(j, k);
      if (ELEMENTS.IEL_DATA(4, jp) != LINKS.LINK_REF(l)) continue;
      if (ELEMENTS.ITYPE_EL(jp) == KIND_RESERVOIR) {
        reservoir = j;
        reservoir_off = BRANCHES.IDEACTIVATE(j) == 1;
        float static_head = 0.0f;
        RESERVE_FRICT1(ELEMENTS.EL_DATA(6, jp), 1.0f, ELEMENTS.EL_DATA(1, jp), ELEMENTS.EL_DATA(8, jp),
                       ELEMENTS.IEL_DATA(1, jp), static_head, dummy_required, ELEMENTS.IEL_DATA(3, jp));
      }
      first = second;
      second = j;
    }
  }
  if (reservoir_off) reservoir = 0;
  if (first == 0 || second == 0) return;
  if (reservoir == 0) {
    bool out1 = marker(first) == 0;
    bool out2 = marker(second) == 0;
    if (out1 != out2) {
      marker(out1 ? second : first) = 0;
      changed = true;
    }
    return;
  }
  if (pass != 0) return;
  const int r = reservoir;
  const int o = first == r ? second : first;
  const int junction = BRANCHES.IEND(r);
  if (dummy_required == 1) {
    if (marker(o) > 0) {
      marker(o) = 0;
      changed = true;
    }
    for (int k = 1; k <= BRANCHES.NBRANCH; ++k) {
      if (k != o && k != r && touches(k, junction)) marker(k) = -k;
    }
  } else {
    if (marker(o) >= 0) marker(o) = -o;
    for (int k = 1; k <= BRANCHES.NBRANCH; ++k) {
      if (k != o && k != r && touches(k, junction) && marker(k) > 0) {
        marker(k) = 0;
        changed = true;
      }
    }
  }
}

// Branches still in that have an end at each junction (a branch counts
// once), kept by junction id through one sweep of free_ends.
constexpr int END_SLOTS = 4096;  // a power of two above twice MAX_BRANCHES
// not reset: one sweep's index, emptied at its start
int END_ID[END_SLOTS];
int END_COUNT[END_SLOTS];
bool END_USED[END_SLOTS];

int& branches_in_at(int junction) {
  unsigned s = (static_cast<unsigned>(junction) * 2654435761u) & (END_SLOTS - 1);
  while (END_USED[s] && END_ID[s] != junction) s = (s + 1) & (END_SLOTS - 1);
  if (!END_USED[s]) {
    END_USED[s] = true;
    END_ID[s] = junction;
    END_COUNT[s] = 0;
  }
  return END_COUNT[s];
}

// Adds D to the count of each junction of branch b.
void count_ends(int b, int d) {
  const int s = std::abs(BRANCHES.ISTART(b));
  const int e = std::abs(BRANCHES.IEND(b));
  branches_in_at(s) += d;
  if (e != s) branches_in_at(e) += d;
}

void free_ends(bool& changed) {
  for (bool& u : END_USED) u = false;
  for (int k = 1; k <= BRANCHES.NBRANCH; ++k) {
    if (marker(k) != 0) count_ends(k, 1);
  }
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    if (marker(b) == 0) continue;
    int at_start = branches_in_at(std::abs(BRANCHES.ISTART(b)));
    int at_end = branches_in_at(std::abs(BRANCHES.IEND(b)));
    if (at_start == 1 || at_end == 1) {
      marker(b) = 0;
      count_ends(b, -1);
      changed = true;
      log_branch(b, " removed from analysis due to unconnected end");
      LOG_LINE("            or connection to already removed branch");
    }
  }
}

// The branches that are not null with an end at each junction, in
// ascending branch number, kept by junction id: the neighbours of every
// analysed branch from one sweep of the branches, each answer the one
// CHECK_FOR_DIA_CHANGE gives by sweeping all branches for every branch.
constexpr int AT_SLOTS = 4096;  // a power of two above twice MAX_BRANCHES
// not reset: one sweep's index, emptied at its start
int AT_ID[AT_SLOTS];
int AT_FIRST[AT_SLOTS];  // first entry, -1 for none
int AT_LAST[AT_SLOTS];
bool AT_USED[AT_SLOTS];
int AT_BRANCH[2 * MAX_BRANCHES];
int AT_NEXT[2 * MAX_BRANCHES];

int at_slot(int junction) {
  unsigned s = (static_cast<unsigned>(junction) * 2654435761u) & (AT_SLOTS - 1);
  while (AT_USED[s] && AT_ID[s] != junction) s = (s + 1) & (AT_SLOTS - 1);
  if (!AT_USED[s]) {
    AT_USED[s] = true;
    AT_ID[s] = junction;
    AT_FIRST[s] = -1;
    AT_LAST[s] = -1;
  }
  return static_cast<int>(s);
}

void index_branch_ends() {
  for (bool& u : AT_USED) u = false;
  int n = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (IS_NULL_BRANCH(i)) continue;
    const int s = std::abs(BRANCHES.ISTART(i));
    const int e = std::abs(BRANCHES.IEND(i));
    auto add = [&n, i](int junction) {
      const int slot = at_slot(junction);
      AT_BRANCH[n] = i;
      AT_NEXT[n] = -1;
      if (AT_LAST[slot] < 0)
        AT_FIRST[slot] = n;
      else
        AT_NEXT[AT_LAST[slot]] = n;
      AT_LAST[slot] = n;
      ++n;
    };
    add(s);
    if (e != s) add(e);  // a branch counts once at a junction
  }
}

// CHECK_FOR_DIA_CHANGE(IBRANCH, ...) through the index.
void neighbours_at_ends(int IBRANCH, float& DIAM_AT_START, int& ICOUNT_START, float& DIAM_AT_END,
                        int& ICOUNT_END) {
  CLEAR_DIA_CHANGE(IBRANCH, DIAM_AT_START, ICOUNT_START, DIAM_AT_END, ICOUNT_END);
  if (IS_NULL_BRANCH(IBRANCH)) return;
  const int ends[2] = {std::abs(BRANCHES.ISTART(IBRANCH)), std::abs(BRANCHES.IEND(IBRANCH))};
  for (int row = 1; row <= 2; ++row) {
    const int junction = ends[row - 1];
    float& diam = row == 1 ? DIAM_AT_START : DIAM_AT_END;
    int& count = row == 1 ? ICOUNT_START : ICOUNT_END;
    for (int a = AT_FIRST[at_slot(junction)]; a >= 0; a = AT_NEXT[a]) {
      const int i = AT_BRANCH[a];
      if (i == IBRANCH) continue;
      const float d = BRANCHES.BRANCH_DIA(i);
      if (std::abs(BRANCHES.ISTART(i)) == junction) MEET_AT_END(IBRANCH, row, d, -i, diam, count);
      if (std::abs(BRANCHES.IEND(i)) == junction) MEET_AT_END(IBRANCH, row, d, i, diam, count);
    }
  }
}

}  // namespace

void FIND_LINK_POS(int IREF, int& IPOS, int& ITYPE) {
  IPOS = 0;
  for (int l = 1; l <= LINKS.NLINK_DEF; ++l) {
    if (LINKS.LINK_REF(l) == IREF) {
      IPOS = l;
      ITYPE = LINKS.LINK_TYPE(l);
      return;
    }
  }
}

int ISHUT_VALVE(int IBRANCH) {
  int result = 0;
  for (int k = 1; k <= BRANCHES.NELEM(IBRANCH); ++k) {
    const int j = IGET_JPOS(IBRANCH, k);
    const int kind = ELEMENTS.ITYPE_EL(j);
    if (is_valve(kind)) {
      int ibuilt, ikv, ikq, iguide, iplug, itilt, idual, iswing, iflow, icheck, ihex;
      DECODE_VALVE(ELEMENTS.IEL_DATA(1, j), ibuilt, ikv, ikq, iguide, iplug, itilt, idual, iswing, iflow,
                   icheck, ihex);
      if (ELEMENTS.EL_DATA(9, j) < CLOSED_OPENING) {
        // A closed valve stays when a working controller, on it or on its
        // ganged partner, may open it. Its own controller keeps it whatever
        // link it carries: a knockout link does not move openings.
        int partner = 0, pbranch = 0, pelem = 0, psystem = 0;
        FIND_MATCHING_LINK(j, partner, pbranch, pelem, psystem);
        int ipos = 0;
        int link_type = 0;
        if (ELEMENTS.IEL_DATA(4, j) != 0) FIND_LINK_POS(ELEMENTS.IEL_DATA(4, j), ipos, link_type);
        const int signal = ELEMENTS.IEL_DATA(5, j);
        if (signal != 0) {
          if (controller_disabled(signal)) return 1;
        } else if (partner != 0 && link_type == 0) {
          const int psignal = ELEMENTS.IEL_DATA(5, partner);
          if (psignal != 0 && controller_disabled(psignal)) return 1;
        } else {
          return 1;
        }
      }
      if (ibuilt == 0) {
        if (ikv == 1) {
          if (ELEMENTS.EL_DATA(6, j) >= CLOSED_FACTOR) return 1;
        } else if (ikq == 1) {
          // Kflow in m per (m3/h)^2 as the velocity-head factor of the valve law.
          const float r = BRANCHES.BRANCH_DIA(IBRANCH) / 2000.0f;
          const float kvel = ELEMENTS.EL_DATA(6, j) * SECONDS_PER_HOUR_SQUARED * TWO_PI_SQUARED * GRAVITY * pow4(r);
          if (kvel >= CLOSED_FACTOR) return 1;
        }
      }
    } else if (kind == KIND_CONTROL_VALVE) {
      const int head_control = (ELEMENTS.IEL_DATA(1, j) / 256) % 2;
      if (head_control == 0 && std::fabs(ELEMENTS.EL_DATA(3, j)) < CLOSED_OPENING) result = 1;
    }
  }
  return result;
}

void BUILD_REQUIRED_BRANCH_LIST() {
  const int nbranch = BRANCHES.NBRANCH;
  // 1. Repairs and the first markers.
  for (int b = 1; b <= nbranch; ++b) {
    property_defaults(b);
    bool repaired = true;
    if (std::abs(BRANCHES.IEND(b)) == std::abs(BRANCHES.ISTART(b))) repaired = repair_start_equals_end(b);
    if (!repaired) {
      marker(b) = 0;
    } else if (ISHUT_VALVE(b) == 1) {
      marker(b) = 0;
      log_branch(b, " removed from analysis due to non-flow valve");
    } else if (BRANCHES.IDEACTIVATE(b) == 1) {
      marker(b) = 0;
      log_branch(b, " removed from analysis - status \"De-activated\"");
    } else {
      marker(b) = b;
    }
  }
  // 2. Knockout links and free ends, pass after pass.
  int pass = 0;
  bool changed = false;
  do {
    changed = false;
    for (int l = 1; l <= LINKS.NLINK_DEF; ++l) {
      if (LINKS.LINK_TYPE(l) == 2) knockout_link(l, pass, changed);
    }
    free_ends(changed);
    ++pass;
  } while (changed && pass <= 2 * nbranch);
  // 3. The list in ascending branch number (the markers are overwritten from
  // the front, never ahead of the branch being read).
  int n = 0;
  for (int b = 1; b <= nbranch; ++b) {
    int m = marker(b);
    if (m != 0) PFDA4.IREQUIRED_BRANCH(++n) = std::abs(m);
  }
  PFDA4.NBRANCH_REQUIRED = n;
  // 4. Ends and neighbours of every analysed branch.
  index_branch_ends();
  for (int ii = 1; ii <= n; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    PFDA4.IBR_CONN(ii, 1) = BRANCHES.ISTART(b);
    PFDA4.IBR_CONN(ii, 2) = BRANCHES.IEND(b);
    neighbours_at_ends(b, BRANCHES.START_END_DIA(1, b), BRANCHES.ISTART_END_COUNT(1, b),
                         BRANCHES.START_END_DIA(2, b), BRANCHES.ISTART_END_COUNT(2, b));
  }
}
