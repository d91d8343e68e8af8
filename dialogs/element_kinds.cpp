// What each element kind's input panel does to the edit buffer before it
// shows: the option defaults, and the rounding of the values it shows to the
// decimals of its kind. Also the lookups by kind code.
#include <algorithm>
#include <cmath>

#include "dialogs/dialogs.h"
#include "model/model.h"

namespace {

constexpr int K_ITEM = 6;
constexpr int K_SIGNIFICANT = 6;  // a tiny K per flow squared keeps its figures

}  // namespace

int PANEL_DECIMALS(int IKIND, int ITEM) {
  if (!is_element_kind(IKIND) || ITEM < 1 || ITEM > 11) return -1;
  return KIND_FACTS(IKIND).decimals[ITEM];
}

void APPLY_PANEL_DEFAULTS() {
  STATE_KV_BLOCK& F = STATE_KV;
  const int kind = ELEMENT_GASH_INFO.IEL_TY_DUMMY;
  // Every condition reads the flags as the element had them.
  const STATE_KV_BLOCK was = F;
  if (!is_element_kind(kind)) return;
  const ElementKindFacts& facts = KIND_FACTS(kind);
  const auto has = [&facts](PanelDefault d) { return (facts.defaults & d) != 0; };
  const bool no_k_basis = was.IKV + was.IKQ == 0;
  if (facts.has_k && no_k_basis) {
    F.IKV = 1;
    F.IKQ = 0;
  }
  if (has(BUILT_IN_DATA)) {
    if (was.IBUILT + was.IUSER == 0) F.IBUILT = 1;
    F.IUSER = 1 - F.IBUILT;
  }
  if (has(USER_DATA)) {
    if (was.IBUILT + was.IUSER == 0) F.IUSER = 1;
    F.IUSER = 1 - F.IBUILT;
  }
  if (has(SWING_DISC) && was.ITILT + was.IDUAL + was.ISWING == 0) {
    F.ITILT = 0;
    F.IDUAL = 0;
    F.ISWING = 1;
  }
  if (has(GUIDED_UNLESS_PLUG)) F.IGUIDE = 1 - was.IPLUG;
  if (has(NEVER_BUILT_IN) || (has(USER_WITHOUT_K_FORM) && no_k_basis)) {
    F.IBUILT = 0;
    F.IUSER = 1;
  }
  Array<double, 11>& E = ELEMENT_GASH_INFO.ELEMENT_DATA;
  if (has(BEND_RATIO) && E(5) <= 1.0e-6) E(5) = 1.5;
  if (has(NO_HEAD_CHANGE)) E(1) = 0.0;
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
