// Linked elements: the partner of a linked element, and a valve's opening
// passed to its partner through a valve link. The element dialog stores a
// valve through here, and the analysis after each controller step.
#include "model/model.h"

namespace {
constexpr int VALVE_LINK = 0;  // LINK_TYPE: 0 valve, 1 heat exchanger, 2 knockout
}

int LINK_PARTNER_SLOT(int JPOS) {
  const int link = ELEMENTS.IEL_DATA(4, JPOS);
  if (link == 0) return 0;
  const int last = LAST_ELEMENT_SLOT();
  for (int j = 1; j <= last; ++j) {
    if (j != JPOS && ELEMENTS.IEL_DATA(4, j) == link) return j;
  }
  return 0;
}

void UPDATE_LINK_SINGLE(int JPOS) {
  if (IVALVE_TEST(ELEMENTS.ITYPE_EL(JPOS)) != 1) return;
  const int partner = LINK_PARTNER_SLOT(JPOS);
  if (partner == 0) return;
  for (int l = 1; l <= LINKS.NLINK_DEF; ++l) {
    if (LINKS.LINK_REF(l) != ELEMENTS.IEL_DATA(4, JPOS)) continue;
    // Only a valve link gangs openings; a knockout link (stored inverted)
    // only takes its partner's branch out with this one.
    if (LINKS.LINK_TYPE(l) != VALVE_LINK) return;
    const float o = ELEMENTS.EL_DATA(9, JPOS);
    ELEMENTS.EL_DATA(9, partner) = LINKS.LINK_INVERT(l) == 0 ? o : 1.0f - o;
    CHANGED();
    return;
  }
}
