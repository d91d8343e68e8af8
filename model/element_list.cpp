// Upkeep of the one element list shared by all branches: slots by branch and
// position, the branch index IELEM_POS, insertion, removal, moves and copies,
// branch split at a joint, joint fractions.
// Every operation that changes the list counts an unsaved change.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/input_digest.h"
#include "model/model.h"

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
  unsigned parts = ELEMENT_OWN | ELEMENT_JOINT_3D;
  if (WHAT >= 1) parts |= ELEMENT_SPARE;
  if (WHAT >= 2) parts |= ELEMENT_FLUID;
  for_each_element_field(FROM, TO, parts, copy_field);
}

void DIGEST_ELEMENT_RECORD(int J, InputDigest& D) {
  auto into = [&D](auto& cell, const auto&) { D.add(cell); };
  for_each_member<ELEMENT_MEMBERS, IN_RECORD, DIGEST_LEAVES_OUT>([&](auto& a, unsigned) { for_each_cell(a, J, J, into); });
}

void SWAP_ELEMENT_RECORDS(int I, int J) {
  for_each_element_field(I, J, ELEMENT_OWN | ELEMENT_SPARE | ELEMENT_FLUID, swap_field);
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
  // The element's own members blank (the group too, which nothing sets);
  // its 3-D joint stays.
  for_each_element_field(s, s, ELEMENT_OWN, clear_field);
  ELEMENTS.ITYPE_EL(s) = KIND_PIPE;
  ELEMENTS.EL_DATA(9, s) = 1.0f;  // open
  ELEMENTS.IEL_DATA(1, s) = 1;    // built-in data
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
    DELETE_ELEMENT_KEEPING_TIES();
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

bool NUDGE_IN_BRANCH(int IBRANCH, int IJOINT, int NEW_NODE) {
  if (BRANCHES.NBRANCH >= MAX_BRANCHES) {
    CAPACITY_WARNING("Branches");
    return false;
  }
  for (int i = BRANCHES.NBRANCH + 1; i >= IBRANCH + 1; --i) COPY_BRANCH_RECORD(i - 1, i);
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

