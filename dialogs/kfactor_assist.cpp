// The K-factor assistants of the valve, filter, heat exchanger and general
// element panels: the Kv dialog with its US Cv, UK Cv and flow-and-pressure
// dialogs, and the switch of K between its two forms ("&Kvel<>Kflo"). They
// work on the edit buffer and on the diameter (mm) of the current branch; the
// element itself is stored later by the element dialog.
#include <cmath>
#include <string>

#include "dialogs/assistants.h"
#include "dialogs/dialogs.h"
#include "dialogs/k_factors.h"
#include "model/model.h"
#include "platform/gui.h"

ASSIST_TITLE_BLOCK ASSIST_TITLE;
ASSIST_KV_CV_BLOCK ASSIST_KV_CV;

namespace {

// Every assistant's callback result: the panel stays open and refreshes.
constexpr int REFRESH = 2;

std::string quoted(const char* before, const char* what) { return std::string(before) + '"' + what + '"'; }

// The caption's opening words by ISELECT_TITLE: 1 valve, 2 filter, else the
// heat exchanger or general element.
const char* conversion_of() {
  switch (ASSIST_TITLE.ISELECT_TITLE) {
    case 1: return "Conversion of Valve ";
    case 2: return "Conversion of Filter ";
    default: return "Conversion of ";
  }
}

// The Kv of K = ELEMENT_DATA(6) in its form, as the Kv dialog starts from it.
// False when K has neither form.
bool start_kv() {
  const double k = ELEMENT_GASH_INFO.ELEMENT_DATA(6);
  if (k <= 0.0) return true;  // the Kv of the last use stays
  const double d = current_branch_diameter();
  double kvel = 0.0;
  if (STATE_KV.IKV == 1) {
    kvel = k;
  } else if (STATE_KV.IKQ == 1) {
    kvel = kvel_of_kflow(k, kv_pipe_area(d));
  } else {
    return false;
  }
  const float t = kv_squared_of_kvel(d, kvel);
  if (t > 0.0f && std::isfinite(t)) ASSIST_KV_CV.AKV = std::sqrt(static_cast<double>(t));
  return true;
}

// The US and UK Cv dialogs: Cv = AKV / 0.8568055 (x 0.83267248 for the UK).
int cv_dialog(bool uk) {
  double cv = uk ? uk_cv_of_kv(ASSIST_KV_CV.AKV) : us_cv_of_kv(ASSIST_KV_CV.AKV);
  SET_ACCURACY(cv, 6);
  const char* what = uk ? "UK Cv factors" : "US Cv factors";
  std::string caption;
  const char* first = nullptr;
  switch (ASSIST_TITLE.ISELECT_TITLE) {
    case 1:
      caption = quoted("Conversion of Valve ", what);
      first = "Valve Cv factors are given in terms of";
      break;
    case 2:
      caption = quoted("Conversion of Filter ", what);
      first = "Filter Cv factors are given in terms of";
      break;
    default:
      caption = quoted("Conversion of ", "Kv factors");
      first = "Kv factors are given in terms of";
      break;
  }
  REGISTER_ASSISTANT_PICTURES();
  gui::Window w;
  w.caption(caption).background_btnface().style(gui::NO_MAXMINBOX);
  w.at(0, 0).text(first).at(32, 0).picture(uk ? "UNIONFLG" : "STARSAND");
  w.at(0, 1).text("the equation:  ").picture("FORMULA_CV");
  w.at(0, 7).text("Q").at(3, 7).text("= Flow rate  ").tab().tab().text(uk ? "(Imp.-Gallon/min)" : "(US-Gallon/min)");
  w.at(0, 8).text("sg").at(3, 8).text("= Specific gravity ").tab().text("= 1 at 60F");
  w.at(0, 9).text("P").at(3, 9).text("= Pressure loss ").text("(psi)");
  w.new_line().centre().text("Cv factor : ").real_field(cv, 12).control_background(gui::WHITE);
  w.new_line().centre().button("&Ok").default_button().button("&Cancel");
  if (w.show() == 1) {
    ASSIST_KV_CV.AKV = uk ? kv_of_uk_cv(cv) : kv_of_us_cv(cv);
    gui::window_update(ASSIST_KV_CV.AKV);
  }
  return REFRESH;
}

}  // namespace

void kv_legend(gui::Window& w, const char* sg_reference) {
  const char* rows[3][3] = {{"Q", "= Flow rate", "(m^3/hour)"},
                            {"sg", "= Specific gravity", sg_reference},
                            {"P", "= Pressure loss", "(bar)"}};
  for (int i = 0; i < 3; ++i) {
    const double row = 7 + i;
    w.at(0, row).text(rows[i][0]).at(3, row).text(rows[i][1]).at(22, row).text(rows[i][2]);
  }
}

int KFACTOR_ASSIST() {
  // Built-in valve and filter data have no K to convert; the heat exchanger
  // and general panels call this whatever their option word says.
  if (STATE_KV.IBUILT == 1 && ASSIST_TITLE.ISELECT_TITLE != 3) return REFRESH;
  if (!start_kv()) return REFRESH;
  SET_ACCURACY(ASSIST_KV_CV.AKV, 6);

  const char* first = nullptr;
  switch (ASSIST_TITLE.ISELECT_TITLE) {
    case 1: first = "Valve Kv factors are given in terms of"; break;
    case 2: first = "Filter Kv factors are given in terms of"; break;
    default: first = "Kv factors are given in terms of the equation:"; break;
  }
  REGISTER_ASSISTANT_PICTURES();
  gui::Window w;
  w.caption(quoted(conversion_of(), "Kv factors")).background_btnface();
  w.text(first).new_line().centre().picture("FORMULA_KV");
  kv_legend(w, "=1 at 20C");
  w.at(1, 11).text("Kv factor : ").at(10, 11).real_field(ASSIST_KV_CV.AKV, 12).control_background(gui::WHITE);
  // Buttons 1 to 3 open the other dialogs, 4 and 5 close this one.
  w.at(27.0, 10.0).button("Cv U&K", KFACTOR_ASSISTUK, 7);
  w.at(27.0, 11.5).button("Cv U&S", KFACTOR_ASSISTUS, 7);
  w.at(27.0, 13.0).button(" &Q,P ", KFACTOR_ASSIST2, 7);
  w.new_line().centre().button("&Ok").default_button().button("&Cancel");
  if (w.show() != 4) return REFRESH;

  const double d = current_branch_diameter();
  const double akv = ASSIST_KV_CV.AKV;
  if (d <= 0.0 || akv <= 0.0) return REFRESH;
  const double kvel = kvel_of_kv(d, akv);
  const float kflow = kflow_of_kvel(kvel, kv_pipe_area(d));
  double& k = ELEMENT_GASH_INFO.ELEMENT_DATA(6);
  if (STATE_KV.IKV == 1) {
    k = kvel;
  } else if (STATE_KV.IKQ == 1) {
    k = kflow;
  }
  // Shown as the panel shows K once the element holds it, in single
  // precision and rounded to the panel's figures: all 15 figures of the
  // conversion would not fit the box.
  k = static_cast<float>(k);
  SET_K_ACCURACY(k, PANEL_DECIMALS(ELEMENT_GASH_INFO.IEL_TY_DUMMY, 6));
  gui::window_update(k);
  return REFRESH;
}

int KFACTOR_ASSISTUS() { return cv_dialog(false); }

int KFACTOR_ASSISTUK() { return cv_dialog(true); }

int KFACTOR_ASSIST2() {
  // The flow through the present Kv at the pressure drop the element keeps.
  double q = 0.0, p = 0.0;
  double& kept = ELEMENT_GASH_INFO.ELEMENT_DATA(3);
  if (ASSIST_KV_CV.AKV > 0.0 && kept > 0.0) {
    p = kept;
    q = flow_of_factor(ASSIST_KV_CV.AKV, p);
  }
  SET_ACCURACY(q, 6);
  SET_ACCURACY(p, 6);

  const char* before = nullptr;
  const char* through = nullptr;
  switch (ASSIST_TITLE.ISELECT_TITLE) {
    case 1:
      before = "Calculation of Valve ";
      through = "through the valve for water at 15C";
      break;
    case 2:
      before = "Calculation of Filter ";
      through = "through the filter for water at 15C";
      break;
    default:
      before = "Calculation of ";
      through = "through the unit for water at 15C";
      break;
  }
  gui::Window w;
  w.caption(quoted(before, "Kv factors")).background_btnface();
  w.text("Enter a known flow rate and pressure drop").new_line().text(through);
  w.new_line().text("Flow rate    ").tab().text(": ").real_field(q, 12).control_background(gui::WHITE).text(" (m^3/hour)");
  w.new_line().text("Pressure loss").tab().text(": ").real_field(p, 12).control_background(gui::WHITE).text(" (bar)");
  w.new_line().centre().button("&Ok").default_button().button("&Cancel");
  if (w.show() == 1 && p > 0.0 && q > 0.0) {
    ASSIST_KV_CV.AKV = factor_of_flow(q, p);
    kept = p;
    gui::window_update(ASSIST_KV_CV.AKV);
    gui::window_update(kept);
  }
  return REFRESH;
}

int CONVERT_ASSIST() {
  ELEMENT_GASH_INFO_BLOCK& E = ELEMENT_GASH_INFO;
  STATE_KV_BLOCK& F = STATE_KV;
  const int kind = E.IEL_TY_DUMMY;
  // Built-in data carry no user K, but the nozzle, the reservoir, the heat
  // exchangers and the general element have no built-in data: a flag left
  // over from an earlier kind must not stop them.
  const bool no_built_in =
      kind == KIND_NOZZLE || kind == KIND_RESERVOIR || is_heat_exchanger(kind) || kind == KIND_GENERAL;
  if (F.IBUILT == 1 && !no_built_in) return REFRESH;
  const double d = current_branch_diameter();
  if (d <= 0.0) return REFRESH;
  const double f2 = kflow_factor(d);
  const double f1 = second_coefficient_factor(d);
  double& k = E.ELEMENT_DATA(6);
  // Only the general element's item 10 is a coefficient; the heat
  // exchangers keep their duty or outlet temperature there.
  double& second = E.ELEMENT_DATA(10);
  const bool general = kind == KIND_GENERAL;
  if (F.IKV == 1) {
    k /= f2;
    if (general) second /= f1;
    F.IKV = 0;
    F.IKQ = 1;
  } else if (F.IKQ == 1) {
    k *= f2;
    if (general) second *= f1;
    F.IKV = 1;
    F.IKQ = 0;
  } else {
    return REFRESH;
  }
  SET_K_ACCURACY(k, 6);
  if (general) SET_K_ACCURACY(second, 6);
  gui::window_update(k);
  if (general) gui::window_update(second);
  gui::window_update(F.IKV);
  gui::window_update(F.IKQ);
  return REFRESH;
}
