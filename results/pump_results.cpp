// File > Print Pumps: the window "Centrifugal pump results", one row per
// centrifugal pump element of the last analysis (the analysed branches in
// analysis order, each branch's elements in order) with its operating point
// read from its curve: speed rpm, flow m3/h, head and NPSH required m,
// efficiency %, loss factor K, pressure rise and inlet and outlet pressure
// bar gauge, shaft power kW.
#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "results/results.h"
#include "solver/solver.h"

LV_DATA_C_BLOCK LV_DATA_C;
LISTVIEW_NUMERIC_BLOCK LISTVIEW_NUMERIC;

namespace {

constexpr float AREA_PER_MM2 = 7.8539818525314333e-07f;  // pi / 4 x 1e-6, m2 per mm2 of diameter squared
constexpr int LV_LENGTH = 200;
constexpr int SHOWN_ROWS = 200;  // rows the window shows at least

using Line = Text<LV_LENGTH>;

const char* const TITLES[12] = {"Tag_60",      "Pump Curve_120", "Speed rpm_+70", "Flow m3/hr_+70",
                                "Head m_+60",  "NPSHr m_+60",    "Effy. %_+60",   "K_+60",
                                "dP bar_+60",  "Pin bar_+60",    "Pout bar_+60",  "Power kW_+60"};

// A number right-aligned in 12 places, blanks then removed; 12 asterisks when
// it does not fit or is not a number.
Text<12> number(float v, int decimals) {
  Text<12> t = std::isfinite(v) ? Text<12>(FMT_F(v, 12, decimals)) : Text<12>(std::string(12, '*'));
  NOSPACE(t);
  return t;
}

// Row n for the pump in slot s: density rho, velocity V, flow q, friction loss dP
// and static change dPs across it, its inlet at P bar, and the head its law
// gave in its own direction (m).
void pump_row(int n, int s, float rho, float V, float q, float dP, float dPs, float P, float law_head) {
  const PUMP_DATA_BLOCK& L = PUMP_DATA;
  // 1. The loss factor from the head change.
  const float dH = dP * 100000.0f / REPORT_GRAVITY / rho;
  const float K = REPORTED_LOSS_FACTOR(dH, V);
  // 2. The curve at the flow and speed, in the pump's own direction (a
  // reverse-flagged pump runs forwards on a flow against its branch); a
  // number outside the library is no curve.
  const int c = ELEMENTS.IEL_DATA(2, s);
  const float directed = ELEMENTS.IEL_DATA(3, s) == 1 ? -q : q;
  const bool has_curve = c >= 1 && c <= std::min(L.NPUMP, MAX_PUMPS);
  float H = 0.0f, N = 0.0f, W = 0.0f, E = 0.0f;
  if (has_curve) {
    float r = 1.0f;
    const float Nd = L.PUMP_SPEED_STORE(c), No = ELEMENTS.EL_DATA(11, s);
    if (Nd > 0.0f && No > 0.0f) r = No / Nd;
    float margin = 0.0f;
    GET_CENTRIFUGAL_PUMP_OP(c, directed / r, H, N, W, E, margin);
    H *= r * r;
    // Driven backwards it has no point on its curve: the head shown is the
    // one the analysis resisted with.
    if (directed < 0.0f) H = law_head;
    N *= r * r;
    W *= r * r * r;
  }
  const float power = W * rho / 1000.0f;
  // 3. The fields.
  Line& line = LV_DATA_C.LV_LINES(n);
  Text<16> tag = ELEMENTS_TEXT.ELEMENT_NAME(s);
  NONULL(tag);
  Text<40> curve;
  if (has_curve) {
    curve = PUMPDATA_TEXT.PUMPID(c);
    NONULL(curve);
  }
  BUILD_LIST_LINE(line, '|', tag.view(), LV_LENGTH);
  BUILD_LIST_LINE(line, '|', curve.trimmed(), LV_LENGTH);
  const float values[10] = {ELEMENTS.EL_DATA(11, s), q, H, N, E, K, -dP, P, P - dPs - dP, power};
  const int decimals[10] = {1, 2, 4, 4, 2, 4, 4, 4, 4, 2};
  for (int i = 0; i < 10; ++i) BUILD_LIST_LINE(line, '|', number(values[i], decimals[i]).trimmed(), LV_LENGTH);
}

}  // namespace

void BUILD_LIST_LINE(Text<200>& LINE, char DELIM, std::string_view TEXT, int ILEN_MAX) {
  const int p = static_cast<int>(LINE.len_trim()) + 1;
  if (p >= ILEN_MAX) return;
  std::string s(1, DELIM);
  s += TEXT;
  LINE.set_sub(p, LV_LENGTH, s);
}

int IPUMP_DISPLAY() { return 1; }

int PRINT_PUMPS() {
  if (!RESULTS_VALID()) {
    // Without a valid solution the rows would show flows of no network.
    gui::message_box("Centrifugal pump results",
                     "There are no valid results to show.\nCalculate the network first.");
    return 1;
  }
  // 1, 2. Blank lines, the first row selected, the header.
  for (int i = 0; i <= MAX_ELEMENTS; ++i) LV_DATA_C.LV_LINES(i) = "";
  LISTVIEW_NUMERIC.SEL.fill(0);
  LISTVIEW_NUMERIC.SEL(1) = 1;
  LISTVIEW_NUMERIC.VIEW = 1;
  for (const char* t : TITLES) BUILD_LIST_LINE(LV_DATA_C.LV_LINES(0), '|', t, LV_LENGTH);
  // 3.
  SET_NOT_OK_CALLBACK();
  PREPARE_CENTRIFUGAL_PUMPS();
  // 4. The walk over the analysed branches, element by element.
  int n = 0;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    float P = 0.0f;
    int istat = 0;
    FIND_PRESSURE(BRANCHES.ISTART(b), P, istat);
    if (BRANCHES.ISTART(b) <= 0) continue;  // hidden
    const float area = BRANCHES.BRANCH_DIA(b) * BRANCHES.BRANCH_DIA(b) * AREA_PER_MM2;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int s = IGET_JPOS(b, k);
      const float M = PFDA7.Q0(ii);
      // No density stored (results from an older file): the row, its loss
      // included, is worked out at 1000 kg/m3, as the report takes it.
      const float stored_density = ELEMENTS.ELEM_DENS(s);
      const float rho = stored_density < 1.0e-6f ? 1000.0f : stored_density;
      ELEMENTS.ELEM_DENS(s) = rho;
      const float q = M / rho * 3600.0f;
      const float V = M / rho / area;
      float quad[3] = {0.0f, 0.0f, 0.0f}, deriv[2] = {0.0f, 0.0f}, h = 0.0f, F = 0.0f;
      int item = k, lstat = 0, tee_type = 0;
      // The laws adapt a control valve's held head as they are evaluated:
      // put back, as the density is.
      const float held = ELEMENTS.SPARE_DATA(1, s);
      ELEMENT_LOSS(b, item, quad, deriv, M, h, false, F, lstat, tee_type);
      ELEMENTS.ELEM_DENS(s) = stored_density;
      ELEMENTS.SPARE_DATA(1, s) = held;
      const float law = quad[0] + quad[1] * M + quad[2] * M * std::fabs(M);
      const float dP = law * F;
      const float dPs = F * h;
      if (ELEMENTS.ITYPE_EL(s) == KIND_CENTRIFUGAL_PUMP && n < MAX_ELEMENTS) {
        ++n;
        pump_row(n, s, rho, V, q, dP, dPs, P, ELEMENTS.IEL_DATA(3, s) == 1 ? law : -law);
      }
      P = P - dPs - dP;
    }
  }
  // 5. The window.
  gui::Window()
      .caption("Centrifugal pump results")
      .background_btnface()
      .style(gui::RESIZABLE)
      .new_line()
      .list_view(gui::TextList(&LV_DATA_C.LV_LINES(0), MAX_ELEMENTS + 1), std::max(SHOWN_ROWS, n),
                 LISTVIEW_NUMERIC.SEL.data(), 680, 200)
      .grows()
      .callback(IPUMP_DISPLAY)
      .show();
  SET_OK_CALLBACK();
  return 1;
}
