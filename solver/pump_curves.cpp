// Centrifugal pump curves: the prepared head, NPSH, power and efficiency lists
// built from the pump library before every analysis, and their evaluation at a
// flow with the NPSH margin. Flows in m3/h at the pump's design speed, heads
// and NPSH in m, power in kW, efficiency in per cent.
#include <cmath>
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "solver/solver.h"

PUMP_DATACALC4_BLOCK PUMP_DATACALC4;

namespace {

const float VALUE_FLOOR = 1e-4f;  // a smaller value is an empty row
const float FLOW_STEP = 1e-6f;    // flows closer than this count as the same point

// One list of a pump: its 10 x 2 table (flow column, value column) and its
// count.
struct CurveList {
  float* list;
  int* count;
  float flow(int k) const { return list[k - 1]; }
  float value(int k) const { return list[k - 1 + MAX_PUMP_POINTS]; }
  int n() const { return *count; }
};

void append(CurveList c, float flow, float value) {
  int k = ++*c.count;
  c.list[k - 1] = flow;
  c.list[k - 1 + MAX_PUMP_POINTS] = value;
}

// Sorts on flow and drops every point not clearly beyond its sorted predecessor.
void sort_and_thin(CurveList c) {
  int l = c.n(), ity = 1, istat = 0;
  SORT_REAL(c.list, MAX_PUMP_POINTS, 2, l, 1, ity, istat);
  bool drop[MAX_PUMP_POINTS] = {};
  for (int k = 2; k <= c.n(); ++k) drop[k - 1] = c.flow(k) - c.flow(k - 1) <= FLOW_STEP;
  int kept = 0;
  for (int k = 1; k <= c.n(); ++k) {
    if (drop[k - 1]) continue;
    kept += 1;
    c.list[kept - 1] = c.flow(k);
    c.list[kept - 1 + MAX_PUMP_POINTS] = c.value(k);
  }
  *c.count = kept;
}

float interp_list(const CurveList& c, float q) {
  float y = c.value(1);
  INTERP(c.list, c.list + MAX_PUMP_POINTS, c.n(), q, y);
  return y;
}

// The value of a prepared list at flow Q, the same rule for all four lists.
float curve_value(const CurveList& c, float Q) {
  int n = c.n();
  if (n < 2) return c.value(1);
  if (Q <= 0.0f) return 0.0f;
  float last = c.flow(n);
  if (Q <= last) return interp_list(c, std::fmax(Q, c.flow(1)));
  // Beyond the last point: the straight line of the last 5 % of the range.
  float range = last - c.flow(1);
  float y5 = interp_list(c, last - 0.05f * range);
  float slope = (c.value(n) - y5) / (0.05f * range);
  return c.value(n) + slope * (Q - last);
}

CurveList head_list(int p) { return {PUMP_DATACALC4.FLOWHEAD_CALC4.plane(p), &PUMP_DATACALC4.NVAL_HEAD(p)}; }
CurveList npsh_list(int p) { return {PUMP_DATACALC4.FLOWHEAD_CALC4NP.plane(p), &PUMP_DATACALC4.NVAL_NPSH(p)}; }
CurveList power_list(int p) { return {PUMP_DATACALC4.FLOWPOWR_CALC4.plane(p), &PUMP_DATACALC4.NVAL_POWR(p)}; }
CurveList effy_list(int p) { return {PUMP_DATACALC4.FLOWEFFY_CALC4.plane(p), &PUMP_DATACALC4.NVAL_EFFY(p)}; }

// A margin M: metres added when positive, per cent added when negative, none
// when within 1e-6 of zero.
void margin_form(float m, float& factor, float& addition) {
  factor = 1.0f;
  addition = 0.0f;
  if (std::fabs(m) <= 1e-6f) return;
  if (m >= 0.0f)
    addition = m;
  else
    factor = (100.0f + std::fabs(m)) / 100.0f;
}

}  // namespace

void PREPARE_CENTRIFUGAL_PUMPS() {
  // Every list starts empty, so a pump without points reads 0 and never a
  // value left by another pump or an earlier network.
  PUMP_DATACALC4.NVAL_HEAD.fill(0);
  PUMP_DATACALC4.NVAL_NPSH.fill(0);
  PUMP_DATACALC4.NVAL_POWR.fill(0);
  PUMP_DATACALC4.NVAL_EFFY.fill(0);
  PUMP_DATACALC4.FLOWHEAD_CALC4.fill(0.0f);
  PUMP_DATACALC4.FLOWHEAD_CALC4NP.fill(0.0f);
  PUMP_DATACALC4.FLOWPOWR_CALC4.fill(0.0f);
  PUMP_DATACALC4.FLOWEFFY_CALC4.fill(0.0f);
  int npump = std::min(PUMP_DATA.NPUMP, MAX_PUMPS);
  for (int p = 1; p <= npump; ++p) {
    bool npsh_kept = false;
    for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
      float q = PUMP_DATA.FLOW(j, p);
      if (std::fabs(PUMP_DATA.HEAD(j, p)) > VALUE_FLOOR) append(head_list(p), q, PUMP_DATA.HEAD(j, p));
      float npsh = PUMP_DATA.HEADNPSH(j, p);
      // A zero NPSH at zero flow counts only ahead of every other NPSH row.
      if (std::fabs(npsh) > VALUE_FLOOR ||
          (std::fabs(npsh) < VALUE_FLOOR && std::fabs(q) < VALUE_FLOOR && !npsh_kept)) {
        append(npsh_list(p), q, npsh);
        npsh_kept = true;
      }
      if (std::fabs(PUMP_DATA.FLOWPOWR(j, p)) > VALUE_FLOOR) append(power_list(p), q, PUMP_DATA.FLOWPOWR(j, p));
      if (std::fabs(PUMP_DATA.FLOWEFFY(j, p)) > VALUE_FLOOR) append(effy_list(p), q, PUMP_DATA.FLOWEFFY(j, p));
    }
    sort_and_thin(head_list(p));
    sort_and_thin(npsh_list(p));
    sort_and_thin(power_list(p));
    sort_and_thin(effy_list(p));
  }
}

void GET_CENTRIFUGAL_PUMP_OP(int IPUMP, float DUTY_FLOW_IN, float& DUTY_HEAD_OUT, float& DUTY_NPSH_OUT,
                             float& DUTY_POWER_OUT, float& DUTY_EFFY_OUT, float& DUTY_NPSH_MARGIN) {
  DUTY_HEAD_OUT = 0.0f;
  DUTY_NPSH_OUT = 0.0f;
  DUTY_POWER_OUT = 0.0f;
  DUTY_EFFY_OUT = 0.0f;
  DUTY_NPSH_MARGIN = 0.0f;
  // A curve number outside the library has no curve to read.
  if (IPUMP < 1 || IPUMP > std::min(PUMP_DATA.NPUMP, MAX_PUMPS)) return;
  DUTY_HEAD_OUT = curve_value(head_list(IPUMP), DUTY_FLOW_IN);
  DUTY_NPSH_OUT = curve_value(npsh_list(IPUMP), DUTY_FLOW_IN);
  DUTY_POWER_OUT = curve_value(power_list(IPUMP), DUTY_FLOW_IN);
  DUTY_EFFY_OUT = curve_value(effy_list(IPUMP), DUTY_FLOW_IN);

  float factor1, addition1, factor2, addition2;
  margin_form(PUMP_DATA.NPSH_MARGIN1_STORE(IPUMP), factor1, addition1);
  margin_form(PUMP_DATA.NPSH_MARGIN2_STORE(IPUMP), factor2, addition2);
  float qd = PUMP_DATA.DUTY_FLOW_STORE(IPUMP);
  float npsh = DUTY_NPSH_OUT;
  if (DUTY_FLOW_IN <= qd) {
    DUTY_NPSH_MARGIN = npsh * factor1 + addition1;
    return;
  }
  if (PUMP_DATA.ISMOOTH_MARGIN_STORE(IPUMP) == 0) {
    DUTY_NPSH_MARGIN = npsh * factor2 + addition2;
    return;
  }
  // Blend from margin 1 at the duty flow to margin 2 at the margin-2 flow.
  CurveList np = npsh_list(IPUMP);
  float stored = PUMP_DATA.NPSH_MARGIN2_FLOW_STORE(IPUMP);
  float q2;
  if (stored > qd)
    q2 = stored;
  else if (stored < 0.0f)
    q2 = std::fabs(stored) / 100.0f * qd;
  else
    q2 = np.flow(std::max(np.n(), 1));
  if (!(q2 - qd > 1e-10f)) {
    DUTY_NPSH_MARGIN = npsh * factor1 + addition1;
    return;
  }
  float a1 = curve_value(np, qd) * (factor1 - 1.0f) + addition1;
  float a2 = curve_value(np, q2) * (factor2 - 1.0f) + addition2;
  DUTY_NPSH_MARGIN = npsh + a1 + (DUTY_FLOW_IN - qd) * (a2 - a1) / (q2 - qd);
}

void PRINT_CENTRIFUGAL_PUMPS() {
  const std::string rule(50, '=');
  for (int p = 1; p <= std::min(PUMP_DATA.NPUMP, MAX_PUMPS); ++p) {
    WRITE_LIST(2, {rule});
    WRITE_LIST(2, {"pump, nval_head(n)", p, PUMP_DATACALC4.NVAL_HEAD(p)});
    for (int j = 1; j <= MAX_PUMP_POINTS; ++j)
      WRITE_LIST(2, {j, PUMP_DATA.FLOW(j, p), PUMP_DATA.HEAD(j, p), PUMP_DATACALC4.FLOWHEAD_CALC4(j, 1, p),
                     PUMP_DATACALC4.FLOWHEAD_CALC4(j, 2, p)});
  }
  WRITE_LIST(2, {rule});
}
