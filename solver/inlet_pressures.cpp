// Element inlet pressures (bar gauge): every analysed branch is walked from
// its start junction over its end fittings and elements in the order of the
// branch law, so the pressure drops of a branch's items add up to the
// difference of its junction pressures. Also listed in "startp.lis".
#include <cmath>
#include <cstdlib>

#include "model/model.h"
#include "platform/files.h"
#include "solver/solver.h"

namespace {
constexpr int STARTP_UNIT = 33;
}  // namespace

void START_PRESSURE() {
  // A file that cannot be written is skipped; the pressures are still kept.
  const bool listing = FILE_OPEN_TEXT(STARTP_UNIT, "startp.lis", FileStatus::UNKNOWN, FileAccess::WRITE) == 0;
  if (listing) WRITE_LINE(STARTP_UNIT, "Branch    ielem   jpos  pressure");
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    if (BRANCHES.ISTART(b) < 0) continue;  // hidden branches keep their old values
    const int n = BRANCHES.NELEM(b);
    if (n < 1) continue;
    float p = 0.0f;
    int istat = 1;
    FIND_PRESSURE(BRANCHES.ISTART(b), p, istat);
    const float m = PFDA7.Q0(ii);
    for (int i = -1; i <= n + 2; ++i) {
      int code;
      if (i == -1) {
        code = -3;
      } else if (i == 0) {
        const int count = BRANCHES.ISTART_END_COUNT(1, b);
        code = count == 1 || count == 2 ? -1 : -5;
      } else if (i == n + 1) {
        const int count = BRANCHES.ISTART_END_COUNT(2, b);
        code = count == 1 || count == 2 ? -2 : -5;
      } else if (i == n + 2) {
        code = -4;
      } else {
        code = i;
      }
      float quad[3] = {0.0f, 0.0f, 0.0f};
      float deriv[2] = {0.0f, 0.0f};
      float static_head = 0.0f;
      float factor = 0.0f;
      int status = 0;
      int tee_type = 0;
      ELEMENT_LOSS(b, code, quad, deriv, m, static_head, false, factor, status, tee_type);
      const float dp = (quad[2] * std::fabs(m) * m + quad[1] * m + quad[0]) * factor;
      const float ds = factor * static_head;
      if (i >= 1 && i <= n) {
        const int j = IGET_JPOS(b, i);
        ELEMENTS.ELEM_P1(j) = p;
        if (listing) WRITE_LIST(STARTP_UNIT, {b, i, j, p});
      }
      p = p - ds - dp;
    }
  }
  if (listing) FILE_CLOSE(STARTP_UNIT);
}
