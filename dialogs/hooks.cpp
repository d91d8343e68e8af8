// The dialogs' forwarders to the program above them.
#include "dialogs/dialogs.h"

DIALOGS_HOOKS_BLOCK DIALOGS_HOOKS;

int IFIND_BRANCH(float X, float Y, float& TNEAR) {
  if (DIALOGS_HOOKS.IFIND_BRANCH) return DIALOGS_HOOKS.IFIND_BRANCH(X, Y, TNEAR);
  TNEAR = 0.0f;
  return 0;
}

int IUSAGE_COUNT_ID(int ID_SEARCH) {
  return DIALOGS_HOOKS.IUSAGE_COUNT_ID ? DIALOGS_HOOKS.IUSAGE_COUNT_ID(ID_SEARCH) : 0;
}

void FIND_FITTING_JOINT_ISO(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                            float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                            float& ZN) {
  if (DIALOGS_HOOKS.FIND_FITTING_JOINT_ISO) {
    DIALOGS_HOOKS.FIND_FITTING_JOINT_ISO(RX, RY, IWHICH, NJOINT, NJOINT_NEXT, TNEAR, RX1, RY1, X, Y, Z, XN, YN, ZN);
    return;
  }
  IWHICH = 0;
}

void DRAW_BRANCH(int IBR, int ICOLOUR, int IARROW_COLOUR, int IGHOST) {
  if (DIALOGS_HOOKS.DRAW_BRANCH) DIALOGS_HOOKS.DRAW_BRANCH(IBR, ICOLOUR, IARROW_COLOUR, IGHOST);
}

int PUMP_DETAILS() { return DIALOGS_HOOKS.PUMP_DETAILS ? DIALOGS_HOOKS.PUMP_DETAILS() : 2; }

void SET_WINDOW_POSITION(gui::Window& window, int IX, int IY) {
  if (DIALOGS_HOOKS.SET_WINDOW_POSITION) DIALOGS_HOOKS.SET_WINDOW_POSITION(window, IX, IY);
}
