// The nozzle panel's assistants: the Kn dialog (Kn = Q / root P, Q in
// litres/min, P in bar, water of 1000 kg/m3) and its nozzle flow dialog. They
// work on the edit buffer and the diameter (mm) of the current branch.
#include <cmath>
#include <string>

#include "dialogs/dialogs.h"
#include "dialogs/k_factors.h"
#include "model/model.h"
#include "platform/gui.h"

ASSIST_NOZ_BLOCK ASSIST_NOZ;
NOZZLE_FLOW_BLOCK NOZZLE_FLOW;

namespace {

constexpr int REFRESH = 2;

// The Kn of K = ELEMENT_DATA(6) in its form; 0 without a K.
void start_kn() {
  double& akn = ASSIST_NOZ.AKN;
  const double k = ELEMENT_GASH_INFO.ELEMENT_DATA(6);
  if (k <= 0.0) {
    akn = 0.0;
  } else if (STATE_KV.IKQ == 1) {
    akn = kn_of_kflow(k);
  } else if (STATE_KV.IKV == 1) {
    const float t = kn_squared_of_kvel(current_branch_diameter(), k);
    akn = t > 0.0f && std::isfinite(t) ? std::sqrt(static_cast<double>(t)) : 0.0;
  }
}

}  // namespace

int NOZZLE_ASSIST() {
  start_kn();
  SET_ACCURACY(ASSIST_NOZ.AKN, 6);

  REGISTER_ASSISTANT_PICTURES();
  gui::Window w;
  w.caption(std::string("Conversion of Nozzle ") + "\"K factors\"").background_btnface();
  w.text("Nozzle K factors are given in terms of");
  w.new_line().text("the equation:  ").picture("FORMULA_KN");
  w.new_line().text("Q=Flow rate     ").tab().text("(litres/min)");
  w.new_line().text("P=Pressure loss ").tab().text("(bar)");
  w.new_line().text("Fluid density is based on water");
  w.new_line().centre().text("Kn factor : ").real_field(ASSIST_NOZ.AKN, 12).control_background(gui::WHITE);
  w.text("     ").button("&Assist", NOZZLE_ASSIST2, 7);
  w.new_line().centre().button("&Ok").default_button().button("&Cancel");
  if (w.show() != 2) return REFRESH;

  const double d = current_branch_diameter();
  const double akn = ASSIST_NOZ.AKN;
  if (d <= 0.0 || akn <= 0.0) return REFRESH;
  double& k = ELEMENT_GASH_INFO.ELEMENT_DATA(6);
  if (STATE_KV.IKV == 1) {
    k = nozzle_kvel(d, akn);
  } else if (STATE_KV.IKQ == 1) {
    k = nozzle_kflow(akn);
  } else {
    return REFRESH;
  }
  SET_K_ACCURACY(k, 6);
  gui::window_update(k);
  return REFRESH;
}

int NOZZLE_ASSIST2() {
  NOZZLE_FLOW_BLOCK& N = NOZZLE_FLOW;
  // The flow through the nozzle at 2 bar.
  if (ASSIST_NOZ.AKN > 0.0) {
    N.Q = nozzle_flow_at_2_bar(ASSIST_NOZ.AKN);
    N.P = 2.0;
  }
  SET_ACCURACY(N.Q, 6);

  gui::Window w;
  w.caption(std::string("Calculation of Nozzle ") + "\"K factors\"").background_btnface();
  w.text("Enter a known flow rate").new_line().text("and pressure for the nozzle");
  w.new_line().text("Flow rate    ").text(": ").real_field(N.Q, 12).control_background(gui::WHITE).text(" (litres/min)");
  w.new_line().text("Pressure loss").text(": ").real_field(N.P, 12).control_background(gui::WHITE).text(" (bar)");
  w.new_line().centre().button("&Ok").default_button().button("&Cancel");
  if (w.show() == 1 && N.P > 0.0 && N.Q > 0.0) {
    ASSIST_NOZ.AKN = factor_of_flow(N.Q, N.P);
    SET_ACCURACY(ASSIST_NOZ.AKN, 6);
    gui::window_update(ASSIST_NOZ.AKN);
  }
  return REFRESH;
}
