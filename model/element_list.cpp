// Upkeep of the one element list shared by all branches: slots by branch and
// position, the branch index IELEM_POS, insertion, removal, moves and copies,
// branch split at a joint, joint fractions and their plan pick, link partners.
// Every operation that changes the list counts an unsaved change.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

int IGET_JPOS(int IBRANCH, int IELEM) { return BRANCHES.IELEM_POS(IBRANCH) + IELEM - 1; }

int LAST_ELEMENT_SLOT() {
  int nb = BRANCHES.NBRANCH;
  if (nb < 1) return 0;
  return BRANCHES.IELEM_POS(nb) + BRANCHES.NELEM(nb) - 1;
}

void UPDATE_IELEM_POS() {
  BRANCHES.IELEM_POS(1) = 1;
  for (int i = 2; i <= BRANCHES.NBRANCH + 1; ++i)
    BRANCHES.IELEM_POS(i) = BRANCHES.IELEM_POS(i - 1) + BRANCHES.NELEM(i - 1);
  CHANGED();
}

void COPY_ELEMENT_RECORD(int FROM, int TO, int WHAT) {
  ELEMENTS_BLOCK& E = ELEMENTS;
  ELEMENTS_TEXT.ELEMENT_NAME(TO) = ELEMENTS_TEXT.ELEMENT_NAME(FROM);
  E.ITYPE_EL(TO) = E.ITYPE_EL(FROM);
  for (int k = 1; k <= 11; ++k) E.EL_DATA(k, TO) = E.EL_DATA(k, FROM);
  for (int k = 1; k <= 7; ++k) E.IEL_DATA(k, TO) = E.IEL_DATA(k, FROM);
  E.EL_PROPORTION(TO) = E.EL_PROPORTION(FROM);
  for (int k = 1; k <= 3; ++k) E.XYZ_ELEM(k, TO) = E.XYZ_ELEM(k, FROM);
  E.IGROUP_ELEM(TO) = E.IGROUP_ELEM(FROM);
  if (WHAT >= 1) {
    E.SPARE_DATA(1, TO) = E.SPARE_DATA(1, FROM);
    E.SPARE_DATA(2, TO) = E.SPARE_DATA(2, FROM);
  }
  if (WHAT >= 2) {
    E.ELEM_DENS(TO) = E.ELEM_DENS(FROM);
    E.ELEM_VISC(TO) = E.ELEM_VISC(FROM);
    E.ELEM_CP(TO) = E.ELEM_CP(FROM);
    E.ELEM_VAP(TO) = E.ELEM_VAP(FROM);
  }
}

bool INSERT_ELEMENT_GAP(int IBRANCH, int IJOINT) {
  int last = LAST_ELEMENT_SLOT();
  if (last >= MAX_ELEMENTS) {
    CAPACITY_WARNING("Elements");
    return false;
  }
  int s = IGET_JPOS(IBRANCH, IJOINT);
  for (int i = last + 1; i >= s + 1; --i) COPY_ELEMENT_RECORD(i - 1, i, 0);
  BRANCHES.NELEM(IBRANCH) += 1;
  UPDATE_IELEM_POS();
  CHANGED();
  return true;
}

void SET_DEFAULT_ELEMENT(int IBRANCH, int IJOINT) {
  int s = IGET_JPOS(IBRANCH, IJOINT);
  ELEMENTS.ITYPE_EL(s) = KIND_PIPE;
  for (int k = 1; k <= 11; ++k) ELEMENTS.EL_DATA(k, s) = 0.0f;
  ELEMENTS.EL_DATA(9, s) = 1.0f;  // open
  ELEMENTS.IEL_DATA(1, s) = 1;    // built-in data
  for (int k = 2; k <= 7; ++k) ELEMENTS.IEL_DATA(k, s) = 0;
  ELEMENTS_TEXT.ELEMENT_NAME(s) = "";
  ELEMENTS.EL_PROPORTION(s) = 0.0f;
}

void DELETE_ELEMENTS_IN_BRANCH(int IWHICH) {
  UPDATE_IELEM_POS();
  int o = BRANCHES.IELEM_POS(IWHICH);
  int last = BRANCHES.IELEM_POS(BRANCHES.NBRANCH + 1) - 1;
  for (int i = BRANCHES.IELEM_POS(IWHICH + 1); i <= last; ++i) {
    COPY_ELEMENT_RECORD(i, o, 1);
    o += 1;
    CHANGED();
  }
  UPDATE_IELEM_POS();
}

namespace {

// The element edit buffer, kept across a removal that reloads it.
struct EditBuffer {
  ELEMENT_GASH_INFO_BLOCK info;
  ELEM_NAME_BLOCK kind_name;
  STATE_KV_BLOCK flags;
  CONTROL_VALVE_BLOCK control;
  PROPS_BLOCK palette;
  Text<16> name;
  void save() {
    info = ELEMENT_GASH_INFO;
    kind_name = ELEM_NAME;
    flags = STATE_KV;
    control = CONTROL_VALVE;
    palette = PROPS;
    name = ELEMENTS_TEXT.ELEMENT_NAME_DUMMY;
  }
  void restore() const {
    ELEMENT_GASH_INFO = info;
    ELEM_NAME = kind_name;
    STATE_KV = flags;
    CONTROL_VALVE = control;
    PROPS = palette;
    ELEMENTS_TEXT.ELEMENT_NAME_DUMMY = name;
  }
};

}  // namespace

void MOVE_ELEMENT(int IBR_FROM, int IEL_FROM, int IBR_TO, int IEL_TO, int IOVER, int ICOPY) {
  // The removal below happens only when the source branch keeps an element.
  bool removes = ICOPY == 0 && BRANCHES.NELEM(IBR_FROM) > 1;
  int target_count = BRANCHES.NELEM(IBR_TO) - (removes && IBR_FROM == IBR_TO ? 1 : 0);
  // Check the target before the source goes, so that nothing is lost.
  if (IOVER == 1 && target_count < IEL_TO) return;
  if (IOVER != 1 && !removes && LAST_ELEMENT_SLOT() >= MAX_ELEMENTS) {
    CAPACITY_WARNING("Elements");
    return;
  }

  int keep_branch = BRANCHES.ID_CURRENT;
  int keep_elem = ELEMENTS.ID_ELEM;
  BRANCHES.ID_CURRENT = IBR_FROM;
  ELEMENTS.ID_ELEM = IEL_FROM;
  CHOOSE_ELEMENT(0);
  if (ICOPY == 0) {
    // The removal reloads the buffer with the neighbouring element; the
    // element being moved must survive it.
    EditBuffer moved;
    moved.save();
    DELETE_ELEMENT();
    moved.restore();
  }
  BRANCHES.ID_CURRENT = IBR_TO;
  ELEMENTS.ID_ELEM = IEL_TO;
  if (IOVER == 1) {
    UPDATE_ELEMENT();
  } else if (INSERT_ELEMENT_GAP(IBR_TO, IEL_TO)) {
    UPDATE_ELEMENT();
  }
  CHANGED();
  BRANCHES.ID_CURRENT = keep_branch;
  ELEMENTS.ID_ELEM = keep_elem;
  if (keep_branch >= 1 && keep_branch <= MAX_BRANCHES)
    ELEMENTS.ID_ELEM = std::min(BRANCHES.NELEM(keep_branch), keep_elem);
}

// Branch record FROM copied over branch TO, as the split shifts branches.
static void copy_branch_record(int FROM, int TO) {
  BRANCHES_BLOCK& B = BRANCHES;
  B.NELEM(TO) = B.NELEM(FROM);
  BRANCHES_TEXT.BRANCH_NAMES(TO) = BRANCHES_TEXT.BRANCH_NAMES(FROM);
  B.ISTART(TO) = B.ISTART(FROM);
  B.IEND(TO) = B.IEND(FROM);
  B.BRANCH_DIA(TO) = B.BRANCH_DIA(FROM);
  B.IENLARGE(TO) = B.IENLARGE(FROM);
  B.BRANCH_ROUGH(TO) = B.BRANCH_ROUGH(FROM);
  B.BRANCH_VISC(TO) = B.BRANCH_VISC(FROM);
  B.BRANCH_DENS(TO) = B.BRANCH_DENS(FROM);
  B.BRANCH_TEMP(TO) = B.BRANCH_TEMP(FROM);
  B.BRANCH_CP(TO) = B.BRANCH_CP(FROM);
  B.BRANCH_VAP(TO) = B.BRANCH_VAP(FROM);
  B.IFLUID_TYPE(TO) = B.IFLUID_TYPE(FROM);
  B.IGROUP_BRAN(TO) = B.IGROUP_BRAN(FROM);
  B.IDEACTIVATE(TO) = B.IDEACTIVATE(FROM);
  B.ITEE_START(TO) = B.ITEE_START(FROM);
  B.ITEE_END(TO) = B.ITEE_END(FROM);
}

bool NUDGE_IN_BRANCH(int IBRANCH, int IJOINT, int NEW_NODE) {
  if (BRANCHES.NBRANCH >= MAX_BRANCHES) {
    CAPACITY_WARNING("Branches");
    return false;
  }
  for (int i = BRANCHES.NBRANCH + 1; i >= IBRANCH + 1; --i) copy_branch_record(i - 1, i);
  CHANGED();
  BRANCHES_TEXT.BRANCH_NAMES(IBRANCH + 1) = BRANCHES_TEXT.BRANCH_NAMES(IBRANCH);
  BRANCHES.IEND(IBRANCH) = NEW_NODE;
  BRANCHES.ISTART(IBRANCH + 1) = NEW_NODE;
  BRANCHES.NELEM(IBRANCH + 1) = BRANCHES.NELEM(IBRANCH) - IJOINT + 1;
  BRANCHES.NELEM(IBRANCH) = IJOINT - 1;
  BRANCHES.NBRANCH += 1;
  UPDATE_IELEM_POS();
  return true;
}

void CHECK_PROPORTION(int ID) {
  int n = BRANCHES.NELEM(ID);
  if (n < 1) return;
  int first = IGET_JPOS(ID, 1);
  bool unset = false;
  for (int k = 0; k < n; ++k)
    if (ELEMENTS.EL_PROPORTION(first + k) < 1.0e-6f) unset = true;
  if (unset) {
    float step = 1.0f / static_cast<float>(n);
    for (int k = 1; k <= n; ++k) ELEMENTS.EL_PROPORTION(first + k - 1) = static_cast<float>(k) * step;
  }
  // Every fraction, the first too, so that the last joint lies at the end.
  float f = ELEMENTS.EL_PROPORTION(first + n - 1);
  for (int k = 0; k < n; ++k) ELEMENTS.EL_PROPORTION(first + k) /= f;
}

void CLEAR_PROPORTIONS(int ID) {
  int n = BRANCHES.NELEM(ID);
  for (int k = 1; k <= n; ++k) ELEMENTS.EL_PROPORTION(IGET_JPOS(ID, k)) = 0.0f;
  CHANGED();
}

void FIND_FITTING_JOINT(float RX, float RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                        float& RX1, float& RY1, float& X, float& Y, float& Z) {
  IWHICH = IFIND_BRANCH(RX, RY, TNEAR);
  NJOINT = 0;
  NJOINT_NEXT = 1;
  if (IWHICH == 0) return;
  if (BRANCHES.ISTART(IWHICH) < 0 && !(GHOST_FIND.IFIND_GHOSTLY == 1 && DRAWING_TOOLS.GHOST_BRANCH == 1)) {
    IWHICH = 0;
    return;
  }
  float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
  FIND_BRANCH_COORDS(IWHICH, xa, ya, xb, yb);
  CHECK_PROPORTION(IWHICH);
  CONVERT_TO_ISO(IWHICH);
  if (std::fabs(xb - xa) < 1.0e-6f && std::fabs(yb - ya) < 1.0e-6f) {
    IWHICH = 0;
    return;
  }
  auto dist2 = [&](float px, float py) { return (RX - px) * (RX - px) + (RY - py) * (RY - py); };
  int n = BRANCHES.NELEM(IWHICH);
  NJOINT = 1;
  float best = dist2(xa, ya);
  for (int k = 1; k <= n; ++k) {
    int j = IGET_JPOS(IWHICH, k);
    float p = ELEMENTS.EL_PROPORTION(j);
    float px = xa + p * (xb - xa), py = ya + p * (yb - ya);
    float d = dist2(px, py);
    if (d < best) {
      best = d;
      NJOINT = k + 1;
      RX1 = px;
      RY1 = py;
      X = ELEMENTS.XYZ_ELEM(1, j);
      Y = ELEMENTS.XYZ_ELEM(2, j);
      Z = ELEMENTS.XYZ_ELEM(3, j);
    }
  }
  NJOINT_NEXT = 1;
  float next = dist2(xa, ya);
  for (int k = 1; k <= n; ++k) {
    if (k + 1 == NJOINT) continue;
    float p = ELEMENTS.EL_PROPORTION(IGET_JPOS(IWHICH, k));
    float d = dist2(xa + p * (xb - xa), ya + p * (yb - ya));
    if (d < next) {
      next = d;
      NJOINT_NEXT = k + 1;
    }
  }
}

void FIND_MATCHING_LINK(int JPOS, int& JMATCH, int& IBRANCH, int& IELEM, int& ISYSTM) {
  JMATCH = 0;
  IBRANCH = 0;
  IELEM = 0;
  int link = ELEMENTS.IEL_DATA(4, JPOS);
  if (link == 0) return;
  int last = LAST_ELEMENT_SLOT();
  for (int j = 1; j <= last; ++j) {
    if (j == JPOS || ELEMENTS.IEL_DATA(4, j) != link) continue;
    JMATCH = j;
    FIND_BRANCH_POSITION(j, IBRANCH, IELEM);
    int rebuild = 1, nsystem = 0;
    FIND_SYSTEM_NUMBER(BRANCHES.ISTART(IBRANCH), ISYSTM, rebuild, nsystem);
    return;
  }
}

void SET_UPDATE_MODE(int IMODE) { UPDATING.IUPDATE_MODE = IMODE; }

void GET_NODECOORDINATES(int& IWHICH, int NJOINT, float& XNODE, float& YNODE) {
  float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
  FIND_BRANCH_COORDS(IWHICH, xa, ya, xb, yb);
  CHECK_PROPORTION(IWHICH);
  if (std::fabs(xb - xa) < 1.0e-6f && std::fabs(yb - ya) < 1.0e-6f) {
    IWHICH = 0;
    return;
  }
  float p = ELEMENTS.EL_PROPORTION(IGET_JPOS(IWHICH, NJOINT));
  XNODE = xa + p * (xb - xa);
  YNODE = ya + p * (yb - ya);
}

void SLIDE_NODE(char CH, float RX, float RY) {
  if (CH != ' ' || DRAWING_TOOLS.IDRAW_MODE == 0) return;
  int iwhich = 0, njoint = 0, nnext = 0;
  float tnear, rx1, ry1, x, y, z, xn, yn, zn;
  FIND_FITTING_JOINT_ISO(RX, RY, iwhich, njoint, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (iwhich == 0 || njoint < 2 || njoint > BRANCHES.NELEM(iwhich)) return;
  // The joint at the end of element k moves between its neighbours, kept
  // a fifteenth of the span away from each.
  int k = njoint - 1;
  int j = IGET_JPOS(iwhich, k);
  float pmin = k == 1 ? 0.0f : ELEMENTS.EL_PROPORTION(j - 1);
  float pmax = ELEMENTS.EL_PROPORTION(j + 1);
  float margin = (pmax - pmin) / 15.0f;
  float lo = pmin + margin, hi = pmax - margin;
  float value = std::clamp(ELEMENTS.EL_PROPORTION(j), lo, hi);
  int pressed = gui::Window()
                    .caption("Position node")
                    .slider(value, lo, hi, 25)
                    .new_line()
                    .new_line()
                    .real_field(value, 10)
                    .text(" ")
                    .real_field(lo, 10)
                    .read_only()
                    .text(" ")
                    .real_field(hi, 10)
                    .read_only()
                    .new_line()
                    .new_line()
                    .centre()
                    .button("&Ok", {}, 7)
                    .default_button()
                    .text("  ")
                    .button("&Cancel")
                    .show();
  if (pressed != 1) return;
  ELEMENTS.EL_PROPORTION(j) = std::clamp(value, lo, hi);
  CHANGED();
  DRAW();
}
