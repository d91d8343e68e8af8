// The dialogs' forwarders to the program above them.
#include "dialogs/dialogs.h"
#include "platform/hooks.h"

DIALOGS_HOOKS_BLOCK DIALOGS_HOOKS;

int IFIND_BRANCH(float X, float Y, float& TNEAR) {
  return SET_HOOK(DIALOGS_HOOKS.IFIND_BRANCH, "IFIND_BRANCH")(X, Y, TNEAR);
}

void FIND_FITTING_JOINT_ISO(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                            float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                            float& ZN) {
  SET_HOOK(DIALOGS_HOOKS.FIND_FITTING_JOINT_ISO, "FIND_FITTING_JOINT_ISO")(RX, RY, IWHICH, NJOINT, NJOINT_NEXT, TNEAR,
                                                                          RX1, RY1, X, Y, Z, XN, YN, ZN);
}

void DRAW_BRANCH(int IBR, int ICOLOUR, int IARROW_COLOUR, int IGHOST) {
  SET_HOOK(DIALOGS_HOOKS.DRAW_BRANCH, "DRAW_BRANCH")(IBR, ICOLOUR, IARROW_COLOUR, IGHOST);
}

int PUMP_DETAILS() { return SET_HOOK(DIALOGS_HOOKS.PUMP_DETAILS, "PUMP_DETAILS")(); }
