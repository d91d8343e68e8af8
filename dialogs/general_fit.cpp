// The general element's dialogs: "General Head Loss", which fits head = K0 +
// K1 Q + K2 Q^2 (Q in m3/h, head in metres) through up to three measured
// points and plots it on graph window 3, and the general element's own Kv
// dialog. No control of the program opens them yet: the calculation reads
// only a general element's K factor and head change.
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/assistants.h"
#include "dialogs/dialogs.h"
#include "dialogs/general_fit.h"
#include "dialogs/k_factors.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

GENERAL_HEAD_BLOCK GENERAL_HEAD;

namespace {

// The smallest head that counts as measured, in single precision.
constexpr float LEAST_HEAD = 0.01f;
// Flows closer than this to the point before are the same flow.
constexpr float SAME_FLOW = 1.0e-6f;

}  // namespace

HeadLossFit FIT_GENERAL_HEAD() {
  GENERAL_HEAD_BLOCK& G = GENERAL_HEAD;
  HeadLossFit f;
  // 1. The measured points, by flow, without repeated flows. Working copy of
  // up to three rows (flow, head), stored by columns for the sort.
  float rx[6] = {};
  int kept = 0;
  for (int j = 1; j <= 3; ++j) {
    const float head = static_cast<float>(G.GEN_HEAD(j));
    if (std::fabs(head) <= LEAST_HEAD) continue;
    rx[kept] = static_cast<float>(G.GEN_FLOW(j));
    rx[3 + kept] = head;
    ++kept;
  }
  if (kept > 1) {
    int order = 1, status = 0;
    SORT_REAL(rx, 3, 2, kept, 1, order, status);
  }
  for (int i = 0; i < kept; ++i) {
    if (f.n > 0 && std::fabs(rx[i] - f.flow[f.n - 1]) < SAME_FLOW) continue;
    f.flow[f.n] = rx[i];
    f.head[f.n] = rx[3 + i];
    ++f.n;
  }

  // 2. The coefficients.
  if (f.n == 1) {
    G.AK(0) = f.head[0];
    G.AK(1) = 0.0;
    G.AK(2) = 0.0;
  } else if (f.n == 2) {
    const float k1 = (f.head[1] - f.head[0]) / (f.flow[1] - f.flow[0]);
    G.AK(1) = k1;
    G.AK(0) = f.head[0] - f.flow[0] * k1;
    G.AK(2) = 0.0;
  }

  // 3. The ranges: from 0, to the top of the parabola when it has one, and
  // over every point.
  f.XMIN = 0.0f;
  f.XMAX = -1.0e30f;
  f.YMIN = 0.0f;
  f.YMAX = -1.0e30f;
  if (f.n == 3) {
    float b[3] = {};
    REGR(f.flow, f.head, 3, 2, b);
    for (int i = 0; i < 3; ++i) G.AK(i) = b[i];
    if (std::fabs(b[2]) > 1.0e-6f) {
      f.XMAX = -b[1] / b[2];
      f.YMAX = b[2] * f.XMAX * f.XMAX + b[1] * f.XMAX + b[0];
    }
  }
  for (int i = 0; i < f.n; ++i) {
    f.XMIN = std::min(f.XMIN, f.flow[i]);
    f.XMAX = std::max(f.XMAX, f.flow[i]);
    f.YMIN = std::min(f.YMIN, f.head[i]);
    f.YMAX = std::max(f.YMAX, f.head[i]);
  }
  if (f.XMAX - f.XMIN < 0.001f) f.XMAX = f.XMIN + 10.0f;
  if (f.YMAX - f.YMIN < 0.001f) f.YMAX = f.YMIN + 10.0f;
  f.XR = std::max(f.XMAX - f.XMIN, 5.0f);
  f.YR = std::max(f.YMAX - f.YMIN, 2.0f);
  return f;
}

void REDRAW_GEN_HL() {
  const HeadLossFit f = FIT_GENERAL_HEAD();
  if (SCREEN_DEVICE_SELECTED()) GRAPHICS_SURFACE().clear_screen();

  // The points' box with room for the numbers on the left and below; the
  // fit replaces the view of the redraw before (CENTR2 adds to the view).
  const float x1 = f.XMIN - f.XR / 8.0f, x2 = f.XMAX + f.XR / 15.0f;
  const float y1 = f.YMIN - f.YR / 8.0f, y2 = f.YMAX + f.YR / 15.0f;
  CANCEL();
  CENTR2(x1, x2, y1, y2, 1);

  COLOUR(IBLACK());
  float step = 0.0f;
  NUMBER_X(f.XMIN, f.XMAX, f.YMIN, f.YMAX, 5, step, 2.0f, 3.0f, 0);
  NUMBER_Y(f.XMIN, f.XMAX, f.YMIN, f.YMAX, 5, step, 2.0f, 3.0f, 0);

  // The axis titles in paper millimetres, at the middle of their ranges.
  COLOUR(IRED());
  float px = 0.0f, py = 0.0f, left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
  GIVE_PAPER((f.XMIN + f.XMAX) / 2.0f, (f.YMIN + f.YMAX) / 2.0f, px, py);
  GETPAP(left, right, bottom, top);
  PAPER_MODE();
  PLOT_TEXT_C("Flow rate [m^3/hr]", px, bottom + 2.0f, 2.5f, 3.5f, 0.0f);
  PLOT_TEXT_C("Head [metre]", left + 5.0f, py, 2.5f, 3.5f, 90.0f);
  USER_MODE();
  for (int i = 0; i < f.n; ++i) PLUS(f.flow[i], f.head[i]);

  COLOUR(IBLUE());
  const Array<double, 3, 0>& K = GENERAL_HEAD.AK;
  if (f.n == 1) {
    VECTO2(x1, f.head[0], 0);
    VECTO2(x2, f.head[0], 1);
  } else if (f.n == 2) {
    VECTO2(f.flow[0], f.head[0], 0);
    VECTO2(f.flow[1], f.head[1], 1);
  } else if (f.n == 3) {
    for (int i = 0; i <= 20; ++i) {
      const float q = f.XMIN + static_cast<float>(i) * f.XR / 20.0f;
      const float h = static_cast<float>(K(2) * q * q + K(1) * q + K(0));
      VECTO2(q, h, i == 0 ? 0 : 1);
    }
  }
  for (int i = 0; i <= 2; ++i) gui::window_update(GENERAL_HEAD.AK(i));
}

int REDRAW_CALLBACK3() {
  REDRAW_GEN_HL();
  return 1;
}

int GENERAL_HEAD_LOSS() {
  GENERAL_HEAD_BLOCK& G = GENERAL_HEAD;
  // 1. The window that was current gets its view back afterwards: closing
  // window 3 re-initialises the kernel.
  float view[16], view_3d[16];
  TRSAVE(view);
  TRSAVE_3D(view_3d);
  for (int j = 1; j <= 3; ++j) {
    SET_ACCURACY(G.GEN_FLOW(j), 3);
    SET_ACCURACY(G.GEN_HEAD(j), 3);
  }

  // 2 and 3. The dialog with graph window 3 in a sunken box beside the points.
  int screen_w = 0, screen_h = 0;
  gui::screen_size(screen_w, screen_h);
  gui::Window w;
  w.caption("General Head Loss").font("Arial").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.text("Flow rate m\xB3/hr").tab().text("Head metres");
  w.at(30, 0).open_box(gui::BoxStyle::SUNKEN);
  SET_GRAPH_WINDOW_HOST(w);
  PREPARE_GRAPH_WINDOW(3);
  SET_NEW_LINE_REQ(0);
  SET_WINDOWS_SIZE(static_cast<int>(std::lround(0.45 * screen_w)), static_cast<int>(std::lround(0.424 * screen_h)),
                   150.0f, 125.0f, 0);
  GSLINI(900002, 0);
  SELECT_GRAPH_WINDOW(3);
  w.close_box();
  w.at(0, 2);
  for (int j = 1; j <= 3; ++j) {
    if (j > 1) w.new_line();
    w.real_field(G.GEN_FLOW(j), 12).control_background(gui::WHITE).callback(REDRAW_CALLBACK3);
    w.tab().real_field(G.GEN_HEAD(j), 12).control_background(gui::WHITE).callback(REDRAW_CALLBACK3);
  }
  const char* labels[3] = {"K2 = ", "K1 = ", "K0 = "};
  for (int i = 0; i < 3; ++i) {
    w.at(1, 8 + i).text(labels[i]).at(10, 8 + i).real_field(G.AK(2 - i), 12).read_only();
  }
  w.form_feed().right_justify().button("&Ok").default_button().button("&Cancel");
  w.startup_callback(REDRAW_CALLBACK3);

  // 4. "&Ok" takes the coefficients.
  if (w.show() == 1) {
    ELEMENT_GASH_INFO_BLOCK& E = ELEMENT_GASH_INFO;
    E.ELEMENT_DATA(1) = G.AK(0);
    E.ELEMENT_DATA(6) = G.AK(1);
    E.ELEMENT_DATA(10) = G.AK(2);
    for (int i : {1, 6, 10}) gui::window_update(E.ELEMENT_DATA(i));
  }

  // 5.
  DESTROY_GRAPH_WINDOW3();
  TRREST(view);
  TRREST_3D(view_3d);
  return 2;
}

int KGENERAL_ASSIST() {
  // 1. The Kv of the present K, with this dialog's own constants.
  const double d = current_branch_diameter();
  const double area = kv_pipe_area(d);
  const double k = ELEMENT_GASH_INFO.ELEMENT_DATA(6);
  if (k > 0.0) {
    double kvel = 0.0;
    if (STATE_KV.IKV == 1) {
      kvel = k;
    } else if (STATE_KV.IKQ == 1) {
      kvel = general_kvel_of_kflow(k, area);
    } else {
      return 2;
    }
    const float t = general_kv_squared_of_kvel(d, kvel);
    if (t > 0.0f && std::isfinite(t)) ASSIST_KV_CV.AKV = std::sqrt(static_cast<double>(t));
  }
  SET_ACCURACY(ASSIST_KV_CV.AKV, 6);

  // 2.
  REGISTER_ASSISTANT_PICTURES();
  gui::Window w;
  w.caption(std::string("Conversion of General ") + "\"Kv factors\"").background_btnface();
  w.text("Kv factors are given in terms of").new_line().text("the equation:  ").picture("FORMULA_KV");
  kv_legend(w, "=1 at 15C");
  w.at(1, 11).text("Kv factor : ").at(10, 11).real_field(ASSIST_KV_CV.AKV, 12).control_background(gui::WHITE);
  w.at(27.0, 11.0).button(" &Q,P ", KFACTOR_ASSIST2, 7);
  w.new_line().centre().button("&Ok").default_button().button("&Cancel");
  if (w.show() != 2) return 2;

  // 3.
  const double akv = ASSIST_KV_CV.AKV;
  if (d <= 0.0 || akv <= 0.0) return 2;
  const double kvel = general_kvel_of_kv(d, akv);
  double& kk = ELEMENT_GASH_INFO.ELEMENT_DATA(6);
  if (STATE_KV.IKV == 1) {
    kk = kvel;
  } else if (STATE_KV.IKQ == 1) {
    kk = general_kflow_of_kvel(kvel, area);
  }
  gui::window_update(kk);
  return 2;
}
