// The option word IEL_DATA(1) of an element: eleven 0/1 flags, flag k worth
// 2^k (built-in data, Kvel, Kflow, guided and plug discs, tilting, dual plate
// and swing check discs, head control, check function, exchanger type).
#include "model/model.h"

namespace {
int bit(int word, int k) { return (word / (1 << k)) % 2; }
}  // namespace

void DECODE_VALVE(int IENCODED, int& IBUILT, int& IKV, int& IKQ, int& IGUIDE, int& IPLUG, int& ITILT,
                  int& IDUAL, int& ISWING, int& IFLOW_CONTROL, int& ICHECK, int& IHEX_TYPE) {
  IBUILT = bit(IENCODED, 0);
  IKV = bit(IENCODED, 1);
  IKQ = bit(IENCODED, 2);
  IGUIDE = bit(IENCODED, 3);
  IPLUG = bit(IENCODED, 4);
  ITILT = bit(IENCODED, 5);
  IDUAL = bit(IENCODED, 6);
  ISWING = bit(IENCODED, 7);
  IFLOW_CONTROL = bit(IENCODED, 8);
  ICHECK = bit(IENCODED, 9);
  IHEX_TYPE = bit(IENCODED, 10);
}

void ENCODE_VALVE(int& IENCODED, int IBUILT, int IKV, int IKQ, int IGUIDE, int IPLUG, int ITILT, int IDUAL,
                  int ISWING, int IFLOW_CONTROL, int ICHECK, int IHEX_TYPE) {
  IENCODED = IBUILT + 2 * IKV + 4 * IKQ + 8 * IGUIDE + 16 * IPLUG + 32 * ITILT + 64 * IDUAL + 128 * ISWING +
             256 * IFLOW_CONTROL + 512 * ICHECK + 1024 * IHEX_TYPE;
}

void CHECK_VALVE(int IENCODED, int& ICHECK) { ICHECK = bit(IENCODED, 9); }
