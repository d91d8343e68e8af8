// The dialogs' edit buffers, and the services that load the element being
// edited into its buffer, store it back and remove it: the element dialog and
// the model's element mover share them.
#include <cmath>

#include "model/model.h"

PIPE_ROUGH_BLOCK PIPE_ROUGH;
ELEMENT_GASH_INFO_BLOCK ELEMENT_GASH_INFO;
ELEM_NAME_BLOCK ELEM_NAME;
STATE_KV_BLOCK STATE_KV;
CONTROL_VALVE_BLOCK CONTROL_VALVE;
PROPS_BLOCK PROPS;
PUMP_DATA8_BLOCK PUMP_DATA8;

void SET_ACCURACY(double& VALUE, int NDEC) {
  double scaled = VALUE * std::pow(10.0, NDEC);
  if (std::fabs(scaled) >= 2.1e9) return;
  VALUE = std::round(scaled) / std::pow(10.0, NDEC);
}

void ALLOW_CLOSE() { DRAWING_TOOLS.IPREVENT_CLOSE = 0; }

static int current_slot() { return IGET_JPOS(BRANCHES.ID_CURRENT, ELEMENTS.ID_ELEM); }

void CHOOSE_ELEMENT(int III) {
  int j = current_slot();
  int kind = ELEMENTS.ITYPE_EL(j);
  PROPS.ISELECT.fill(0);
  if (kind >= 1 && kind <= 20) PROPS.ISELECT(kind) = 1;
  ELEMENT_GASH_INFO.IEL_TY_DUMMY = kind;
  ELEM_NAME.ELEMENT_DUMMY = (kind >= -4 && kind <= 18) ? PROP_LIST_TEXT.PROPERTIES(1, kind) : Text<20>();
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
  ELEMENTS.IEL_DATA(2, j) = ELEMENT_GASH_INFO.ID_CENT_PUMP;
  ELEMENTS.IEL_DATA(3, j) = ELEMENT_GASH_INFO.IFLOW_DIR;
  UPDATE_LINK_SINGLE(j);
  CHANGED();
}

int DELETE_ELEMENT() {
  int ib = BRANCHES.ID_CURRENT;
  if (BRANCHES.NELEM(ib) > 1) {
    int j = current_slot();
    int last = BRANCHES.IELEM_POS(BRANCHES.NBRANCH) + BRANCHES.NELEM(BRANCHES.NBRANCH) - 1;
    for (int i = j; i < last; ++i) COPY_ELEMENT_RECORD(i + 1, i, 2);
    for (int b = ib + 1; b <= BRANCHES.NBRANCH + 1; ++b) BRANCHES.IELEM_POS(b) -= 1;
    if (ELEMENTS.ID_ELEM == BRANCHES.NELEM(ib)) ELEMENTS.ID_ELEM -= 1;
    BRANCHES.NELEM(ib) -= 1;
    if (UPDATING.IUPDATE_MODE != 1) {
      CHOOSE_ELEMENT(1);
      if (BRANCHES.NELEM(ib) == 1) CLEAR_PROPORTIONS(ib);
      DRAW();
    }
    CHANGED();
  }
  DRAWING_TOOLS.IGREY_DEL_EL = (BRANCHES.NELEM(ib) < 2 ? BRANCHES.NELEM(ib) : 2) - 1;
  return 1;
}
