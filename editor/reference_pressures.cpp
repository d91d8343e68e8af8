// The Junction menu's junction-level commands: the reference pressure of a
// connected system (a click in the reference mode), renumbering the
// junctions 1..n, and removing junctions no branch ends at.
#include <cstdlib>
#include <unordered_map>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

// The surface pressure field keeps what it last showed.
float g_surface_shown = 0.0f;

int system_of(int id, bool rebuild) {
  int s = 0, build = rebuild ? 1 : 0, n = 0;
  FIND_SYSTEM_NUMBER(id, s, build, n);
  return s;
}

// The new id (table position) of junction id OLD; 0 when it is not in the table.
int new_id(int old) {
  int pos = 0;
  FIND_JUNCTION_POS(old, pos);
  return pos;
}

// The reference entry an analysis fixes in system SYS, as it walks its
// branch list in order and the references in order at each branch; 0 when no
// analysed branch of the system ends at a reference.
int imposed_reference(int sys) {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int start = std::abs(PFDA4.IBR_CONN(ii, 1)), end = std::abs(PFDA4.IBR_CONN(ii, 2));
    if (system_of(start, false) != sys) continue;
    for (int k = 1; k <= PFDAT.NREFPR; ++k)
      if (PFDA3.IDRNOL(k) == start || PFDA3.IDRNOL(k) == end) return k;
  }
  return 0;
}

// Whether a controller that acts measures a pressure of system SYS: a
// shift of its pressures then moves what it measures, and with it the
// openings it sets and the flows.
bool pressure_measured_in(int sys) {
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) {
    const int type = CONTROLLERS.ICONT_TYPE(c);
    if (CONTROLLERS.ICONT_DISABLE(c) == 1 || (type != 2 && type != 3)) continue;
    if (system_of(CONTROLLERS.ICONT_REF(c), false) == sys) return true;
  }
  return false;
}

}  // namespace

void REFERENCE_EDIT(char& CH, float& RX, float& RY) {
  if (CH != ' ') return;
  int slot = IFIND_JUNCTION_NODE(RX, RY);
  if (slot == 0) return;
  int id = JUNCTIONS.JUNC(slot).id;
  int sys = system_of(id, true);
  float pressure = 0.0f;
  int existing = 0;
  for (int k = 1; k <= PFDAT.NREFPR; ++k) {
    if (system_of(PFDA3.IDRNOL(k), false) == sys && PFDA3.IDRNOL(k) == id) {
      existing = k;
      break;
    }
  }
  if (existing > 0) {
    pressure = PFDA3.RNOINP(existing);
    g_surface_shown = PFDA3.RSPINP(existing);
  }
  float surface = g_surface_shown;
  int shown_id = id, shown_sys = sys;
  gui::Window w;
  w.caption("Reference pressure definition").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.at(0, 0).text("Junction").at(10, 0).int_field(shown_id, 4).read_only();
  w.at(16, 0).text("System").at(26, 0).int_field(shown_sys, 4).read_only();
  w.at(0, 2).text("Pressure").at(16, 2).real_field(pressure, 10).control_background(gui::WHITE).text(" bar");
  w.at(0, 3.5).text("Surface Pressure").at(16, 3.5).real_field(surface, 10).control_background(gui::WHITE).text(" bar");
  w.new_line().centre().button("&Ok", {}, 7).default_button().button("Remove all").button("&Cancel");
  int answer = w.show();
  g_surface_shown = surface;
  if (answer == 1) {
    const bool had_results = RESULTS_VALID();  // of the network before the new reference
    int entry = 0;
    for (int k = 1; k <= PFDAT.NREFPR && entry == 0; ++k)
      if (system_of(PFDA3.IDRNOL(k), false) == sys) entry = k;
    const bool appended = entry == 0;
    if (entry == 0) {
      if (PFDAT.NREFPR >= 1000) {  // the table is full: nothing changes
        CAPACITY_WARNING("Reference pressures");
        return;
      }
      entry = ++PFDAT.NREFPR;
    }
    const bool unchanged = !appended && PFDA3.IDRNOL(entry) == id && PFDA3.RNOINP(entry) == pressure &&
                           PFDA3.RSPINP(entry) == surface;
    PFDA3.IDRNOL(entry) = id;
    PFDA3.RNOINP(entry) = pressure;
    PFDA3.RSPINP(entry) = surface;
    // Valid results follow the new reference at once; the shift makes them
    // those of the network with it. The analysis fixes one reference of a
    // system, the first it meets, which need not be this one when the
    // system has two: the shift is taken there.
    const int fixed = imposed_reference(sys);
    float old_p = 0.0f;
    int istat = 1;
    FIND_PRESSURE(fixed == 0 ? id : PFDA3.IDRNOL(fixed), old_p, istat);
    if (had_results && !unchanged && pressure_measured_in(sys)) {
      SET_CALC_INVALID();  // the next analysis sets other openings
    } else if (had_results && istat == 0) {
      float shift = (fixed == 0 ? pressure : PFDA3.RNOINP(fixed)) - old_p;
      for (int j = 1; j <= JUNCTIONS.NJUNCTION; ++j) {
        int jid = JUNCTIONS.JUNC(j).id;
        if (system_of(jid, false) != sys) continue;
        float p = 0.0f;
        int st = 1;
        FIND_PRESSURE(jid, p, st);
        if (st == 0) SET_PRESSURE(jid, p + shift);
      }
      // With the laws of the analysis at hand the pressures are worked out
      // from the new reference as the analysis does, to the bit; a shift
      // rounds otherwise.
      if (PFDAT.LAWS_KEPT == 1) {
        int iextra = 0, st = 0;
        CALCPR(iextra, st);
      }
      RESULTS_TAKEN();
    }
    CHANGED();
    DRAW();  // the shifted pressures and the new reference on the drawing at once
  } else if (answer == 2) {
    PFDAT.NREFPR = 0;  // the next analysis gives other pressures: out of date
    CHANGED();
  }
}

int JUNCTION_RENUMBER() {
  const bool had_results = RESULTS_VALID();
  // Every reference is mapped from its old id once, before any id changes.
  std::unordered_map<int, int> to_new;
  for (int j = 1; j <= JUNCTIONS.NJUNCTION; ++j) {
    int id = JUNCTIONS.JUNC(j).id;
    if (!to_new.count(id)) to_new[id] = new_id(id);
  }
  // A reference to a junction not in the table becomes 0: the network
  // then changed, and its results with it.
  bool lost = false;
  auto map = [&](int old) {
    auto it = to_new.find(old);
    if (it == to_new.end() && old != 0) lost = true;
    return it == to_new.end() ? 0 : it->second;
  };
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    int s = BRANCHES.ISTART(i);
    BRANCHES.ISTART(i) = s < 0 ? -map(-s) : map(s);
    BRANCHES.IEND(i) = map(std::abs(BRANCHES.IEND(i)));
  }
  for (int c = 1; c <= CONTROLLERS.NCONT_DEF; ++c) CONTROLLERS.ICONT_REF(c) = map(CONTROLLERS.ICONT_REF(c));
  int last_slot = BRANCHES.IELEM_POS(BRANCHES.NBRANCH + 1) - 1;
  for (int e = 1; e <= last_slot && e <= MAX_ELEMENTS; ++e)
    if (ELEMENTS.IEL_DATA(5, e) != 0) ELEMENTS.IEL_DATA(5, e) = map(ELEMENTS.IEL_DATA(5, e));
  for (int k = 1; k <= PFDAT.NREFPR; ++k) PFDA3.IDRNOL(k) = map(PFDA3.IDRNOL(k));
  // Valid results stay, their junctions renumbered with the network's: an
  // analysis numbers its nodes in the order the branch ends come, whatever
  // their ids.
  const bool keep = had_results && !lost;
  if (keep) {
    for (int k = 1; k <= PFDAT.NNODE; ++k) PFDA4.NODMAP(k) = map(PFDA4.NODMAP(k));
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      for (int e = 1; e <= 2; ++e) {
        const int end = PFDA4.IBR_CONN(ii, e);
        PFDA4.IBR_CONN(ii, e) = end < 0 ? -map(-end) : map(end);
      }
    }
  }
  bool renumbered = false;
  for (int j = 1; j <= JUNCTIONS.NJUNCTION; ++j) {
    if (JUNCTIONS.JUNC(j).id != j) renumbered = true;
    JUNCTIONS.JUNC(j).id = j;
  }
  JUNCTIONS.JUNC_REF = JUNCTIONS.NJUNCTION + 1;
  if (keep && !lost) RESULTS_TAKEN();
  if (renumbered) CHANGED();
  DRAW();
  return 1;
}

int DELETE_UNUSED() {
  // No branch ends at them: valid results stay, as for Junction > Delete.
  const bool had_results = RESULTS_VALID();
  bool removed = false;
  for (int j = JUNCTIONS.NJUNCTION; j >= 1; --j) {
    if (IUSAGE_COUNT(j) != 0) continue;
    DELETE_NODE(j);
    removed = true;
  }
  if (had_results) RESULTS_TAKEN();
  if (removed) CHANGED();
  DRAW();
  return 1;
}

void RESET_REFERENCE_DIALOG() { g_surface_shown = 0.0f; }
