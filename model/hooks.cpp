// The model's forwarders to the program above it.
#include "model/model.h"
#include "platform/hooks.h"

MODEL_HOOKS_BLOCK MODEL_HOOKS;

int DRAW() { return SET_HOOK(MODEL_HOOKS.DRAW, "DRAW")(); }

void CLEAR_MODES() { SET_HOOK(MODEL_HOOKS.CLEAR_MODES, "CLEAR_MODES")(); }

int IWHICH_PROP() { return SET_HOOK(MODEL_HOOKS.IWHICH_PROP, "IWHICH_PROP")(); }
