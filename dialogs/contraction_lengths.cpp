// The lengths of the reducer or enlargement at a branch's ends, from the
// fitting codes of IENLARGE and the diameters met there.
#include <cmath>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/numbers.h"

namespace {

// Length of a fitting of code CODE (900 abrupt, else 5 x the included angle)
// between diameters differing by DD mm, to 0.1 mm.
float fitting_length(int CODE, float DD) {
  float a = CODE == 900 ? 179.8f : static_cast<float>(CODE) / 5.0f;
  if (a <= 0.0f) return 0.0f;  // no fitting at that end
  float half = a / 2.0f * PI / 180.0f;
  return static_cast<float>(std::lround(10.0f * (DD / 2.0f) / std::tan(half))) / 10.0f;
}

}  // namespace

void GET_CONTRACTION_LENGTH(int ID, float& ALEN) {
  float d1 = 0.0f, d2 = 0.0f;
  int n1 = 0, n2 = 0;
  CHECK_FOR_DIA_CHANGE(ID, d1, n1, d2, n2);
  ALEN = fitting_length(BRANCHES.IENLARGE(ID) % 1000, std::fabs(d1 - BRANCHES.BRANCH_DIA(ID)));
}

void GET_EXPANSION_LENGTH(int ID, float& ALEN) {
  float d1 = 0.0f, d2 = 0.0f;
  int n1 = 0, n2 = 0;
  CHECK_FOR_DIA_CHANGE(ID, d1, n1, d2, n2);
  ALEN = fitting_length((BRANCHES.IENLARGE(ID) / 1000) % 1000, std::fabs(d2 - BRANCHES.BRANCH_DIA(ID)));
}
