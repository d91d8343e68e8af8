// The pump curve plot of the pump dialog, in graph window 3 (150 x 125 paper
// units): which table points are usable (their cells green, rejected ones
// red), the axis ranges, the duty values at the duty flow and at the display
// speed, and the curves in head (with NPSH and its margin bands), power or
// efficiency mode. Flows m3/h, heads and NPSH m, power kW, efficiency %.
#include <algorithm>
#include <cmath>

#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "results/results.h"
#include "solver/solver.h"

PUMP_DATA4_BLOCK PUMP_DATA4;

namespace {

const float VALUE_FLOOR = 1e-4f;  // a smaller value is an empty cell
const float FLOW_STEP = 1e-6f;    // flows closer than this are the same point
const float MIN_FLOW_RANGE = 5.0f;
const float MIN_VALUE_RANGE = 2.0f;
const int SAMPLES = 31;
const float TEXT_WIDTH = 1.5f, TEXT_HEIGHT = 2.25f;  // paper units

int black() { return gui::RGB(0, 0, 0); }
int red() { return gui::RGB(255, 0, 0); }
int blue() { return gui::RGB(0, 0, 255); }
int kept_colour() { return gui::RGB(0, 200, 0); }
int band_colour() { return gui::RGB(255, 230, 230); }

// List c (1 head, 2 NPSH, 3 power, 4 efficiency) of PUMP_DATA4.
struct List {
  int* n;
  Array2<float, 10, 2>* t;
  float* flows() const { return &(*t)(1, 1); }
  float* values() const { return &(*t)(1, 2); }
};

List list_of(int c) {
  PUMP_DATA4_BLOCK& P = PUMP_DATA4;
  switch (c) {
    case 1: return {&P.NVALY1, &P.FLOWHEAD4};
    case 2: return {&P.NVALY2, &P.FLOWHEAD4NP};
    case 3: return {&P.NVALY3, &P.FLOWPOWR4};
    default: return {&P.NVALY4, &P.FLOWEFFY4};
  }
}

// The mode's list: head, power or efficiency.
int mode_list() {
  if (PUMP_DATA8.IDISPLAY_POWER == 1) return 3;
  if (PUMP_DATA8.IDISPLAY_EFFY == 1) return 4;
  return 1;
}

// A margin as PLOT_PUMP_CURVE takes it: metres (>= 0) as minus that, per
// cent (< 0) as the factor.
float margin_factor(double m) {
  return m >= 0.0 ? static_cast<float>(-m) : static_cast<float>((std::fabs(m) + 100.0) / 100.0);
}

float raised(float v, float FACTORY) { return FACTORY <= 0.0f ? v + std::fabs(FACTORY) : v * FACTORY; }

// The curve's value at x: the first point's before it, the last point's
// after it, interpolated between.
float plain_value(const float* FLOW, const float* HEAD, int NVALY, float x) {
  if (x <= FLOW[0]) return HEAD[0];
  if (x >= FLOW[NVALY - 1]) return HEAD[NVALY - 1];
  float y = HEAD[0];
  INTERP(FLOW, HEAD, NVALY, x, y);
  return y;
}

// The flows a curve runs over and whether a flat start from flow 0 joins it.
void curve_span(const float* FLOW, int NVALY, float XMIN, float XMAX, float& a, float& b, bool& flat_start) {
  flat_start = false;
  if (XMAX <= XMIN) {
    a = XMAX;
    b = XMIN;
    return;
  }
  a = FLOW[0];
  b = FLOW[NVALY - 1];
  flat_start = FLOW[0] > 0.01f;
}

// Samples of the curve (RAISE gives each sample's value from x and the plain value).
template <typename Raise>
int sample_curve(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX, Raise raise,
                 float* X, float* Y) {
  if (NVALY <= 0) return 0;
  if (NVALY == 1) {
    const float lo = std::min(XMIN, XMAX), hi = std::max(XMIN, XMAX);
    X[0] = lo * FACTORX;
    X[1] = hi * FACTORX;
    Y[0] = raise(lo, HEAD[0]);
    Y[1] = raise(hi, HEAD[0]);
    return 2;
  }
  float a, b;
  bool flat_start;
  curve_span(FLOW, NVALY, XMIN, XMAX, a, b, flat_start);
  int n = 0;
  if (flat_start) {
    X[n] = 0.0f;
    Y[n] = raise(0.0f, HEAD[0]);
    ++n;
  }
  // Before the first point a sample takes the first point's value; past the
  // last one the previous sample's value stays.
  float y = HEAD[0];
  for (int i = 0; i < SAMPLES; ++i) {
    const float x = a + static_cast<float>(i) * (b - a) / static_cast<float>(SAMPLES - 1);
    INTERP(FLOW, HEAD, NVALY, x, y);
    X[n] = x * FACTORX;
    Y[n] = raise(x, y);
    ++n;
  }
  return n;
}

void draw_points(const float* X, const float* Y, int n, int IMODE, int ICOL) {
  if (n <= 0) return;
  if (IMODE == 0) {
    COLOUR(ICOL);
    VECTO2(X[0], Y[0], 0);
    for (int i = 1; i < n; ++i) VECTO2(X[i], Y[i], 1);
    return;
  }
  NEW_POLY();
  CREATE_POLY(X[0], 0.0f);
  for (int i = 0; i < n; ++i) CREATE_POLY(X[i], Y[i]);
  CREATE_POLY(X[n - 1], 0.0f);
  FILL_POLY(ICOL);
}

void markers(int c) {
  const List l = list_of(c);
  for (int k = 1; k <= *l.n; ++k) PLUS(l.flows()[k - 1], l.values()[k - 1]);
}

int display_colour() {
  return PUMP_DATA8.PUMP_SPEED_DISPLAY <= PUMP_DATA8.PUMP_SPEED_DESIGN ? gui::RGB(0, 255, 0) : gui::RGB(0, 255, 255);
}

// A value as the duty boxes show it (2.2, not 2.20000004768372).
double as_shown(double v) { return FLOAT_AS_SHOWN(static_cast<float>(v)); }

// Which duty values the last PUMP_DUTY_VALUES computed (head, NPSH, power, efficiency).
// not reset: set for every value by each PUMP_DUTY_VALUES before it is read
bool duty_known[5] = {};

double& duty_value(int c) {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  switch (c) {
    case 1: return W.DUTY_HEAD;
    case 2: return W.DUTY_NPSH;
    case 3: return W.DUTY_POWER;
    default: return W.DUTY_EFFY;
  }
}

double& duty_ratio_value(int c) {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  switch (c) {
    case 1: return W.DUTY_HEAD_RATIO;
    case 2: return W.DUTY_NPSH_RATIO;
    case 3: return W.DUTY_POWER_RATIO;
    default: return W.DUTY_EFFY_RATIO;
  }
}

// The last layout drawn, for the duty lines and the bands.
// not reset: set by every plot before its duty lines and bands read it
PumpPlotLayout LAST;

}  // namespace

void PUMP_POINT_LISTS(PumpPlotLayout& L) {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  L.cell_class.fill(0);
  // 2. Rows into lists; each point carries its row.
  int rows[5][MAX_PUMP_POINTS + 1] = {};
  bool npsh_added = false;
  for (int c = 1; c <= 4; ++c) *list_of(c).n = 0;
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j) {
    const float q = static_cast<float>(W.FLOWHEADS8(j, 1));
    for (int c = 1; c <= 4; ++c) {
      const float v = static_cast<float>(W.FLOWHEADS8(j, c + 1));
      bool joins = std::fabs(v) > VALUE_FLOOR;
      // A zero NPSH at zero flow counts only as the first NPSH point.
      if (c == 2 && !joins) joins = std::fabs(q) < VALUE_FLOOR && std::fabs(v) < VALUE_FLOOR && !npsh_added;
      if (!joins) continue;
      if (c == 2) npsh_added = true;
      const List l = list_of(c);
      const int k = ++*l.n;
      (*l.t)(k, 1) = q;
      (*l.t)(k, 2) = v;
      rows[c][k] = j;
    }
  }
  float fmin = 0.0f, fmax = 0.0f;
  for (int c = 1; c <= 4; ++c) {
    const List l = list_of(c);
    int n = *l.n;
    // 3. Sorted by flow, the rows moving along.
    int l1 = n, l2 = n, ity = 1, istat = 0;
    SORTI1(&rows[c][1], MAX_PUMP_POINTS, 1, l1, l.flows(), MAX_PUMP_POINTS, 2, l2, -1, ity, istat);
    for (int k = 1; k <= n; ++k) W.LOOKUP_FLOWS(k, c) = W.IFLOW_VALID(rows[c][k], c);
    // 4. Classes.
    for (int k = 1; k <= n; ++k) {
      const float q = (*l.t)(k, 1), v = (*l.t)(k, 2);
      int cls;
      if (k == 1) {
        const bool usable = c == 2 ? (v > VALUE_FLOOR || q < VALUE_FLOOR) : v > FLOW_STEP;
        cls = usable ? 1 : 0;
      } else {
        cls = q - (*l.t)(k - 1, 1) > FLOW_STEP ? 1 : 2;
      }
      PUMP_DATA4.IOK_VAL(k) = cls == 1 ? 1 : 0;
      L.cell_class(rows[c][k], c) = cls;
    }
    // 5. Compacted to the usable points, gathering the extremes.
    int kept = 0;
    float vmin = 0.0f, vmax = 0.0f;
    for (int k = 1; k <= n; ++k) {
      if (PUMP_DATA4.IOK_VAL(k) != 1) continue;
      const float q = (*l.t)(k, 1), v = (*l.t)(k, 2);
      ++kept;
      (*l.t)(kept, 1) = q;
      (*l.t)(kept, 2) = v;
      fmin = std::min(fmin, q);
      fmax = std::max(fmax, q);
      vmin = std::min(vmin, v);
      vmax = std::max(vmax, v) * 1.05f;
    }
    *l.n = kept;
    L.value_min(c) = vmin;
    L.value_max(c) = vmax;
  }
  L.flow_min = fmin;
  L.flow_max = fmax;
}

void PUMP_PLOT_LIMITS(PumpPlotLayout& L) {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  // 6. The flow range.
  const float R = std::max(L.flow_max - L.flow_min, MIN_FLOW_RANGE);
  if (std::fabs(L.flow_max - L.flow_min) < 1e-6f) L.flow_max = std::max(L.flow_max, L.flow_min + R);
  // 7. The mode's value range.
  const int m = mode_list();
  L.value_low = L.value_min(m);
  L.value_high = L.value_max(m);
  const float r = std::max(L.value_high - L.value_low, MIN_VALUE_RANGE);
  if (std::fabs(L.value_high - L.value_low) < 1e-6f) L.value_high = std::max(L.value_high, L.value_low + r);
  // 8. Room for the display-speed curves; R and r stay as they were.
  W.SPEED_RATIO = -1.0;
  if (W.PUMP_SPEED_DESIGN > 0.0 && W.PUMP_SPEED_DISPLAY > 0.0) {
    W.SPEED_RATIO = W.PUMP_SPEED_DISPLAY / W.PUMP_SPEED_DESIGN;
    const float ratio = static_cast<float>(W.SPEED_RATIO);
    L.flow_max *= std::max(ratio, 1.0f);
    L.value_high *= std::max(ratio * ratio, 1.0f);
  }
  // 9. Drawing limits.
  L.x_min = L.flow_min - R / 10.0f;
  L.x_max = L.flow_max + R / 50.0f;
  L.y_min = L.value_low - r / 10.0f;
  L.y_max = L.value_high + r / 50.0f;
}

void PUMP_DUTY_VALUES() {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  W.DUTY_HEAD = W.DUTY_NPSH = W.DUTY_POWER = W.DUTY_EFFY = 0.0;
  W.DUTY_FLOW_RATIO = W.DUTY_HEAD_RATIO = W.DUTY_NPSH_RATIO = W.DUTY_POWER_RATIO = W.DUTY_EFFY_RATIO = 0.0;
  const float q = static_cast<float>(W.DUTY_FLOW);
  const double ratio = W.SPEED_RATIO;
  for (int c = 1; c <= 4; ++c) {
    duty_known[c] = false;
    const List l = list_of(c);
    const int n = *l.n;
    if (n < 2 || !(q > 0.0f) || q < l.flows()[0] || q > l.flows()[n - 1]) continue;
    float y = 0.0f;
    INTERP(l.flows(), l.values(), n, q, y);
    duty_value(c) = as_shown(y);
    duty_known[c] = true;
    if (ratio > 0.0) {
      const double scale = c == 4 ? 1.0 : c == 3 ? ratio * ratio * ratio : ratio * ratio;
      duty_ratio_value(c) = as_shown(scale * y);
    }
  }
  // The duty flow is kept as a float: the box shows what reads back to it.
  W.DUTY_FLOW = as_shown(W.DUTY_FLOW);
  if (ratio > 0.0 && duty_known[1]) W.DUTY_FLOW_RATIO = as_shown(ratio * W.DUTY_FLOW);
}

int PUMP_CURVE_POINTS(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                      float FACTORY, float* X, float* Y) {
  return sample_curve(FLOW, HEAD, NVALY, XMIN, XMAX, FACTORX,
                      [&](float, float v) { return raised(v, FACTORY); }, X, Y);
}

int PUMP_CURVE_POINTS1(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                       float FACTORY1, float FACTORY2, float* X, float* Y) {
  if (NVALY <= 0) return 0;
  // The raise at each end, as the raised less the plain curve there.
  const float p1 = plain_value(FLOW, HEAD, NVALY, XMIN), p2 = plain_value(FLOW, HEAD, NVALY, XMAX);
  const float A1 = raised(p1, FACTORY1) - p1, A2 = raised(p2, FACTORY2) - p2;
  const float span = XMAX - XMIN;
  return sample_curve(
      FLOW, HEAD, NVALY, XMIN, XMAX, FACTORX,
      [&](float x, float v) { return span == 0.0f ? v + A1 : v + A1 + (x - XMIN) * (A2 - A1) / span; }, X, Y);
}

void PLOT_PUMP_CURVE(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                     float FACTORY, int IMODE, int ICOL) {
  float X[SAMPLES + 2], Y[SAMPLES + 2];
  const int n = PUMP_CURVE_POINTS(FLOW, HEAD, NVALY, XMIN, XMAX, FACTORX, FACTORY, X, Y);
  draw_points(X, Y, n, IMODE, ICOL);
}

void PLOT_PUMP_CURVE1(const float* FLOW, const float* HEAD, int NVALY, float XMIN, float XMAX, float FACTORX,
                      float FACTORY1, float FACTORY2, int IMODE, int ICOL) {
  float X[SAMPLES + 2], Y[SAMPLES + 2];
  const int n = PUMP_CURVE_POINTS1(FLOW, HEAD, NVALY, XMIN, XMAX, FACTORX, FACTORY1, FACTORY2, X, Y);
  draw_points(X, Y, n, IMODE, ICOL);
}

namespace {

// 12, 13. The NPSH margin bands.
void margin_bands(const PumpPlotLayout& L) {
  const PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  const List np = list_of(2);
  const bool m1 = std::fabs(W.NPSH_MARGIN1) > 1e-6, m2 = std::fabs(W.NPSH_MARGIN2) > 1e-6;
  const float duty = static_cast<float>(W.DUTY_FLOW);
  // The bands pass their limits end first, so that the curve runs between them.
  if (m1)
    PLOT_PUMP_CURVE(np.flows(), np.values(), *np.n, m2 ? duty : L.flow_max, L.flow_min, 1.0f,
                    margin_factor(W.NPSH_MARGIN1), 1, band_colour());
  if (!m2) return;
  float E;
  if (W.NPSH_MARGIN2_FLOW > W.DUTY_FLOW)
    E = static_cast<float>(W.NPSH_MARGIN2_FLOW);
  else if (W.NPSH_MARGIN2_FLOW >= 0.0)
    E = L.flow_max;
  else
    E = static_cast<float>(std::fabs(W.NPSH_MARGIN2_FLOW) * W.DUTY_FLOW / 100.0);
  if (W.ISMOOTH_MARGIN == 1)
    PLOT_PUMP_CURVE1(np.flows(), np.values(), *np.n, E, duty, 1.0f, margin_factor(W.NPSH_MARGIN2),
                     margin_factor(W.NPSH_MARGIN1), 1, band_colour());
  else
    PLOT_PUMP_CURVE(np.flows(), np.values(), *np.n, E, duty, 1.0f, margin_factor(W.NPSH_MARGIN2), 1, band_colour());
}

// A curve at design speed in blue and, with a display speed, moved to it.
void design_and_display(int c, const PumpPlotLayout& L, float value_power) {
  const List l = list_of(c);
  PLOT_PUMP_CURVE(l.flows(), l.values(), *l.n, L.flow_min, L.flow_max, 1.0f, 1.0f, 0, blue());
  const float ratio = static_cast<float>(PUMP_DATA8.SPEED_RATIO);
  if (ratio > 0.0f)
    PLOT_PUMP_CURVE(l.flows(), l.values(), *l.n, L.flow_min, L.flow_max, ratio, std::pow(ratio, value_power), 0,
                    display_colour());
}

// 17. Red duty lines of the mode's curve.
void duty_lines(int c, const PumpPlotLayout& L) {
  if (!duty_known[c]) return;
  const PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  const float q = static_cast<float>(W.DUTY_FLOW), v = static_cast<float>(duty_value(c));
  DRWLIN(L.flow_min, v, q, v, red());
  DRWLIN(q, v, q, L.value_low, red());
  if (W.SPEED_RATIO > 0.0) {
    const float qr = static_cast<float>(W.DUTY_FLOW_RATIO), vr = static_cast<float>(duty_ratio_value(c));
    DRWLIN(L.flow_min, vr, qr, vr, red());
    DRWLIN(qr, vr, qr, L.value_low, red());
  }
}

void titles(const PumpPlotLayout& L) {
  const int m = mode_list();
  const char* y_title = m == 3 ? "Power [kW]" : m == 4 ? "Efficiency [%]" : "Head [metre]";
  float px = 0.0f, py = 0.0f, qx = 0.0f, qy = 0.0f;
  GIVE_PAPER((L.flow_min + L.flow_max) / 2.0f, L.value_low, px, py);
  GIVE_PAPER(L.x_min, (L.value_low + L.value_high) / 2.0f, qx, qy);
  PAPER_MODE();
  COLOUR(red());
  PLOT_TEXT_C("Flow rate [m^3/hr]", px, py - 3.5f * TEXT_HEIGHT, TEXT_WIDTH, TEXT_HEIGHT, 0.0f);
  PLOT_TEXT_C(y_title, qx - 0.25f * TEXT_HEIGHT, qy, TEXT_WIDTH, TEXT_HEIGHT, 90.0f);
  USER_MODE();
}

void colour_cells(const PumpPlotLayout& L) {
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j)
    for (int c = 1; c <= 4; ++c) {
      const int handle = PUMP_DATA8.IFLOW_VALID(j, c);
      const int cls = L.cell_class(j, c);
      if (handle > 0 && cls != 0) gui::set_text_colour(handle, cls == 1 ? kept_colour() : red());
    }
}

}  // namespace

void REDRAW_PUMP() {
  PUMP_DATA8_BLOCK& W = PUMP_DATA8;
  // 1. Every value cell black, then the lists colour theirs.
  for (int j = 1; j <= MAX_PUMP_POINTS; ++j)
    for (int c = 1; c <= 4; ++c)
      if (W.IFLOW_VALID(j, c) > 0) gui::set_text_colour(W.IFLOW_VALID(j, c), black());
  PumpPlotLayout& L = LAST;
  L = PumpPlotLayout();
  PUMP_POINT_LISTS(L);
  colour_cells(L);
  PUMP_PLOT_LIMITS(L);
  PUMP_DUTY_VALUES();

  // 10. The frame over the whole paper.
  GRAPHICS_SURFACE().clear_screen();
  float pxmin = 0.0f, pxmax = 0.0f, pymin = 0.0f, pymax = 0.0f;
  GETPAP(pxmin, pxmax, pymin, pymax);
  int inew = 0;
  SETGRAPH(pxmin, pxmax, pymin, pymax, L.x_min, L.x_max, L.y_min, L.y_max, black(), inew, 1, 0.94f, 0.94f, true);
  SYMBOL_SCALE(1.0f);
  // 11. Titles.
  titles(L);

  const int m = mode_list();
  if (m == 1) {
    margin_bands(L);
    COLOUR(red());
    markers(2);
    design_and_display(2, L, 2.0f);
    markers(1);  // in the colour of the curve drawn last
    design_and_display(1, L, 2.0f);
  } else {
    COLOUR(red());
    markers(m);
    design_and_display(m, L, m == 3 ? 3.0f : 0.0f);
  }
  duty_lines(m, L);
  // 18. Axis numbers.
  COLOUR(black());
  float dx = 0.0f, dy = 0.0f;
  NUMBER_X(L.flow_min, L.flow_max, L.value_low, L.value_high, 5, dx, TEXT_WIDTH, TEXT_HEIGHT, 0);
  NUMBER_Y(L.flow_min, L.flow_max, L.value_low, L.value_high, 5, dy, TEXT_WIDTH, TEXT_HEIGHT, 0);
  gui::window_update(W.DUTY_FLOW);
  gui::window_update(W.DUTY_HEAD);
}

int REDRAW_CALLBACK1() {
  SELECT_GRAPH_WINDOW(3);
  REDRAW_PUMP();
  return 1;
}
