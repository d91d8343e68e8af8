// What each element kind's input panel does to the edit buffer before it
// shows: the option defaults, and the rounding of the values it shows to the
// decimals of its kind. Also the lookups by kind code.
#include <algorithm>
#include <cmath>

#include "dialogs/dialogs.h"
#include "model/model.h"

namespace {

// Decimals to which kind k's panel shows EL_DATA(i) (row k, column i);
// -1: the panel does not show the item, so it keeps its value.
constexpr int SHOWN_DECIMALS[KIND_LAST_ELEMENT + 1][12] = {
    //  -  1   2   3   4   5   6   7   8   9  10  11
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 0 no kind
    {-1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},   // 1 centrifugal pump
    {-1, 3, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1},    // 2 pos. disp. pump
    {-1, 3, 3, -1, -1, 3, -1, -1, -1, -1, -1, -1},     // 3 pipe
    {-1, 3, -1, -1, 3, 3, -1, -1, -1, -1, -1, -1},     // 4 bend
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1},     // 5 ball valve
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1},     // 6 gate valve
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1},     // 7 butterfly valve
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1},     // 8 globe valve
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1},     // 9 angle valve
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1},    // 10 check valve
    {-1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1},   // 11 control valve (head change forced to 0)
    {-1, -1, -1, -1, -1, -1, 5, -1, -1, -1, -1, -1},   // 12 nozzle
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, -1, -1, 6},     // 13 filter
    {-1, -1, -1, -1, -1, -1, -1, 6, -1, -1, -1, -1},   // 14 orifice
    {-1, 3, -1, -1, -1, -1, 6, -1, 3, -1, -1, -1},     // 15 reservoir
    {-1, 3, -1, -1, -1, -1, 6, -1, 3, -1, 3, -1},      // 16 heat exchanger, cold
    {-1, 3, -1, -1, -1, -1, 6, -1, 3, -1, 3, -1},      // 17 heat exchanger, hot
    {-1, 3, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1},    // 18 general
};

constexpr int K_ITEM = 6;
constexpr int K_SIGNIFICANT = 6;  // a tiny K per flow squared keeps its figures

bool is_kind(int code) { return is_element_kind(code); }

bool has_k(int kind) {
  return is_valve(kind) || kind == KIND_CHECK_VALVE || kind == KIND_NOZZLE || kind == KIND_FILTER ||
         kind == KIND_RESERVOIR || is_heat_exchanger(kind) || kind == KIND_GENERAL;
}

}  // namespace

int PANEL_DECIMALS(int IKIND, int ITEM) {
  if (!is_kind(IKIND) || ITEM < 1 || ITEM > 11) return -1;
  return SHOWN_DECIMALS[IKIND][ITEM];
}

void APPLY_PANEL_DEFAULTS() {
  STATE_KV_BLOCK& F = STATE_KV;
  const int kind = ELEMENT_GASH_INFO.IEL_TY_DUMMY;
  // Every condition reads the flags as the element had them.
  const STATE_KV_BLOCK was = F;
  const bool no_k_basis = was.IKV + was.IKQ == 0;
  if (has_k(kind) && no_k_basis) {
    F.IKV = 1;
    F.IKQ = 0;
  }
  if (is_valve(kind) || kind == KIND_CHECK_VALVE || kind == KIND_FILTER) {
    if (was.IBUILT + was.IUSER == 0) F.IBUILT = 1;
    F.IUSER = 1 - F.IBUILT;
  }
  if (is_heat_exchanger(kind) || kind == KIND_GENERAL) {
    if (was.IBUILT + was.IUSER == 0) F.IUSER = 1;
    F.IUSER = 1 - F.IBUILT;
  }
  if (kind == KIND_CHECK_VALVE && was.ITILT + was.IDUAL + was.ISWING == 0) {
    F.ITILT = 0;
    F.IDUAL = 0;
    F.ISWING = 1;
  }
  if (kind == KIND_GLOBE_VALVE || kind == KIND_ANGLE_VALVE || kind == KIND_CHECK_VALVE) F.IGUIDE = 1 - was.IPLUG;
  if (kind == KIND_NOZZLE || (kind == KIND_RESERVOIR && no_k_basis)) {
    F.IBUILT = 0;
    F.IUSER = 1;
  }
  Array<double, 11>& E = ELEMENT_GASH_INFO.ELEMENT_DATA;
  if ((kind == KIND_PIPE || kind == KIND_BEND) && E(5) <= 1.0e-6) E(5) = 1.5;
  if (kind == KIND_CONTROL_VALVE) E(1) = 0.0;
}

void ROUND_PANEL_VALUES() {
  const int kind = ELEMENT_GASH_INFO.IEL_TY_DUMMY;
  Array<double, 11>& E = ELEMENT_GASH_INFO.ELEMENT_DATA;
  for (int i = 1; i <= 11; ++i) {
    int dec = PANEL_DECIMALS(kind, i);
    if (dec < 0) continue;
    if (i == K_ITEM && E(i) != 0.0) {
      const int significant = K_SIGNIFICANT - 1 - static_cast<int>(std::floor(std::log10(std::fabs(E(i)))));
      dec = std::max(dec, significant);
    }
    SET_ACCURACY(E(i), dec);
  }
}
