// The dialogs' edit buffers, and the services that load the element being
// edited into its buffer, store it back and remove it: the element dialog and
// the model's element mover share them.
#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "platform/gui.h"

// Holds the global buffers through which a dialog edits one element at a time, and moves data
// between them and the shared element table. ID_CURRENT and ID_ELEM select the element:
// CHOOSE_ELEMENT copies its record out and UPDATE_ELEMENT writes the whole buffer back, so the
// buffer must be loaded before it is stored, though the selection may change in between. Removal
// unties the element where asked, closes the gap in the table and, unless the update mode is 1,
// reloads the buffer from the element now selected.
PIPE_ROUGH_BLOCK PIPE_ROUGH;
ELEMENT_GASH_INFO_BLOCK ELEMENT_GASH_INFO;
ELEM_NAME_BLOCK ELEM_NAME;
STATE_KV_BLOCK STATE_KV;
CONTROL_VALVE_BLOCK CONTROL_VALVE;
PROPS_BLOCK PROPS;
PUMP_DATA8_BLOCK PUMP_DATA8;
PUMPDATA_TEXT_TEMP_BLOCK PUMPDATA_TEXT_TEMP;

void SET_ACCURACY(double& VALUE, int NDEC) {
  const double R = std::pow(10.0, std::max(NDEC, 0));
  const double scaled = VALUE * R;
  if (std::fabs(scaled) >= 2.1e9) return;
  // Adding a half with the sign of VALUE before truncating treats both signs alike: 0.125 to 2
  // decimals goes 12.5, 13, 0.13, and -0.125 gives -0.13.
  VALUE = std::trunc(scaled + std::copysign(0.5, VALUE)) / R;
}

void SET_K_ACCURACY(double& VALUE, int NDEC) {
  int ndec = NDEC;
  // log10 of zero is minus infinity, which has no int value, so zero and non-finite input keep
  // NDEC.
  if (VALUE != 0.0 && std::isfinite(VALUE)) {
    // Decimals of the sixth significant digit.
    const int first = static_cast<int>(std::floor(std::log10(std::fabs(VALUE))));
    // 0.00012345678 with NDEC 3 has first = -4, so 9 decimals are kept, giving 0.000123457;
    // 1234.5678 has first = 3 and stays at 3 decimals.
    ndec = std::max(NDEC, 5 - first);
  }
  SET_ACCURACY(VALUE, ndec);
}

void ALLOW_CLOSE() { DRAWING_TOOLS.IPREVENT_CLOSE = 0; }

static int current_slot() { return IGET_JPOS(BRANCHES.ID_CURRENT, ELEMENTS.ID_ELEM); }

void CHOOSE_ELEMENT(int III) {
  int j = current_slot();
  int kind = ELEMENTS.ITYPE_EL(j);
  PROPS.ISELECT.fill(0);
  // Fittings such as tees have no palette button, so for them the palette stays all 0.
  if (is_element_kind(kind)) PROPS.ISELECT(kind) = 1;
  ELEMENT_GASH_INFO.IEL_TY_DUMMY = kind;
  ELEM_NAME.ELEMENT_DUMMY = KIND_NAME(kind);
  ELEMENTS_TEXT.ELEMENT_NAME_DUMMY = ELEMENTS_TEXT.ELEMENT_NAME(j);
  for (int i = 1; i <= 11; ++i) ELEMENT_GASH_INFO.ELEMENT_DATA(i) = ELEMENTS.EL_DATA(i, j);
  for (int i = 1; i <= 7; ++i) ELEMENT_GASH_INFO.IELEMENT_DATA(i) = ELEMENTS.IEL_DATA(i, j);
  ELEMENT_GASH_INFO.ID_CENT_PUMP = ELEMENTS.IEL_DATA(2, j);
  ELEMENT_GASH_INFO.IFLOW_DIR = ELEMENTS.IEL_DATA(3, j);
  STATE_KV_BLOCK& F = STATE_KV;
  DECODE_VALVE(ELEMENTS.IEL_DATA(1, j), F.IBUILT, F.IKV, F.IKQ, F.IGUIDE, F.IPLUG, F.ITILT, F.IDUAL, F.ISWING,
               CONTROL_VALVE.IFLOW_CONTROL, F.ICHECK, F.IHEX_TYPE);
  F.IUSER = 1 - F.IBUILT;
  if (III == 1) IWHICH_PROP();
  gui::window_update(ELEMENTS_TEXT.ELEMENT_NAME_DUMMY);
}

void UPDATE_ELEMENT() {
  int j = current_slot();
  ELEMENTS_TEXT.ELEMENT_NAME(j) = ELEMENTS_TEXT.ELEMENT_NAME_DUMMY;
  ELEMENTS.ITYPE_EL(j) = ELEMENT_GASH_INFO.IEL_TY_DUMMY;
  for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = static_cast<float>(ELEMENT_GASH_INFO.ELEMENT_DATA(i));
  for (int i = 1; i <= 7; ++i) ELEMENTS.IEL_DATA(i, j) = ELEMENT_GASH_INFO.IELEMENT_DATA(i);
  const STATE_KV_BLOCK& F = STATE_KV;
  ENCODE_VALVE(ELEMENTS.IEL_DATA(1, j), F.IBUILT, F.IKV, F.IKQ, F.IGUIDE, F.IPLUG, F.ITILT, F.IDUAL, F.ISWING,
               CONTROL_VALVE.IFLOW_CONTROL, F.ICHECK, F.IHEX_TYPE);
  // Items 2 and 3 have buffer fields of their own, which win over the copies the loop above has
  // just stored.
  ELEMENTS.IEL_DATA(2, j) = ELEMENT_GASH_INFO.ID_CENT_PUMP;
  ELEMENTS.IEL_DATA(3, j) = ELEMENT_GASH_INFO.IFLOW_DIR;
  UPDATE_LINK_SINGLE(j);
  CHANGED();
}

Text<20> KIND_NAME(int ICODE) {
  return is_element_kind(ICODE) ? PROP_LIST_TEXT.PROPERTIES(1, ICODE) : Text<20>();
}

void SET_ELEMENT_SWITCHES() {
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  const int n = BRANCHES.NELEM(BRANCHES.ID_CURRENT);
  D.IGREY_PREV_EL = ELEMENTS.ID_ELEM == 1 ? 0 : 1;
  D.IGREY_NEXT_EL = ELEMENTS.ID_ELEM == n ? 0 : 1;
  // One element gives 0 and two or more give 1, since a branch keeps its last element.
  D.IGREY_DEL_EL = std::min(n, 2) - 1;
  gui::window_update(D.IGREY_PREV_EL);
  gui::window_update(D.IGREY_NEXT_EL);
  gui::window_update(D.IGREY_DEL_EL);
  gui::window_update(ELEMENTS.ID_ELEM);
}

void REMOVE_CONTROLLER_RECORD(int C) {
  CONTROLLERS_BLOCK& T = CONTROLLERS;
  if (C < 1 || C > T.NCONT_DEF) return;
  // Ascending order reads each record before it is overwritten: removing 2 of 5 moves 3, 4 and 5
  // down, and the leftover copy in 5 is then cleared.
  for (int k = C; k < T.NCONT_DEF; ++k) COPY_CONTROLLER_RECORD(k + 1, k);
  const int n = T.NCONT_DEF;
  CLEAR_CONTROLLER_RECORD(n);
  T.NCONT_DEF = n - 1;
  CHANGED();
}

void REMOVE_LINK_RECORD(int K) {
  LINKS_BLOCK& L = LINKS;
  if (K < 1 || K > L.NLINK_DEF) return;
  for (int k = K; k < L.NLINK_DEF; ++k) COPY_LINK_RECORD(k + 1, k);
  const int n = L.NLINK_DEF;
  CLEAR_LINK_RECORD(n);
  L.NLINK_DEF = n - 1;
}

namespace {

// How many elements other than slot J carry VALUE in IEL_DATA(WHAT).
int others_carrying(int WHAT, int VALUE, int J) {
  int n = 0;
  const int last = LAST_ELEMENT_SLOT();
  for (int j = 1; j <= last; ++j)
    if (j != J && ELEMENTS.IEL_DATA(WHAT, j) == VALUE) ++n;
  return n;
}

}  // namespace

// The element in slot J is going: its partner is no longer linked, the link
// record goes, and the controllers of its signal junction go only when no
// other valve carries that junction, since every controller of a junction
// acts on every valve that carries it.
void RELEASE_ELEMENT_TIES(int J) {
  const int link = ELEMENTS.IEL_DATA(4, J);
  if (link != 0) {
    const int last = LAST_ELEMENT_SLOT();
    for (int j = 1; j <= last; ++j)
      if (j != J && ELEMENTS.IEL_DATA(4, j) == link) ELEMENTS.IEL_DATA(4, j) = 0;
    // Runs downwards because a removal shifts later records down; counting up would skip the one
    // that moved into k.
    for (int k = LINKS.NLINK_DEF; k >= 1; --k)
      if (LINKS.LINK_REF(k) == link) REMOVE_LINK_RECORD(k);
    ELEMENTS.IEL_DATA(4, J) = 0;
    CHANGED();
  }
  const int signal = ELEMENTS.IEL_DATA(5, J);
  if (signal != 0) {
    if (others_carrying(5, signal, J) == 0)
      for (int c = CONTROLLERS.NCONT_DEF; c >= 1; --c)
        if (CONTROLLERS.ICONT_REF(c) == signal) REMOVE_CONTROLLER_RECORD(c);
    ELEMENTS.IEL_DATA(5, J) = 0;
    CHANGED();
  }
}

namespace {

int remove_current(bool release) {
  int ib = BRANCHES.ID_CURRENT;
  if (BRANCHES.NELEM(ib) > 1) {
    int j = current_slot();
    if (release) RELEASE_ELEMENT_TIES(j);
    int last = BRANCHES.IELEM_POS(BRANCHES.NBRANCH) + BRANCHES.NELEM(BRANCHES.NBRANCH) - 1;
    for (int i = j; i < last; ++i) COPY_ELEMENT_RECORD(i + 1, i, 2);
    // The entry after the last branch drops too, as it marks the first slot beyond the list.
    for (int b = ib + 1; b <= BRANCHES.NBRANCH + 1; ++b) BRANCHES.IELEM_POS(b) -= 1;
    // Compared before NELEM falls: deleting element 4 of 4 selects 3, while deleting 2 of 4 leaves
    // 2, now the former third.
    if (ELEMENTS.ID_ELEM == BRANCHES.NELEM(ib)) ELEMENTS.ID_ELEM -= 1;
    BRANCHES.NELEM(ib) -= 1;
    if (UPDATING.IUPDATE_MODE != 1) {
      CHOOSE_ELEMENT(1);
      SET_ELEMENT_SWITCHES();
      // Zeroed fractions count as unset, so CHECK_PROPORTION puts the one remaining joint at the
      // branch end, fraction 1.
      if (BRANCHES.NELEM(ib) == 1) CLEAR_PROPORTIONS(ib);
      DRAW();
    }
    CHANGED();
  }
  DRAWING_TOOLS.IGREY_DEL_EL = (BRANCHES.NELEM(ib) < 2 ? BRANCHES.NELEM(ib) : 2) - 1;
  return 1;
}

}  // namespace

int DELETE_ELEMENT() { return remove_current(true); }

int DELETE_ELEMENT_KEEPING_TIES() { return remove_current(false); }
