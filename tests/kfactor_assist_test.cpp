// The K-factor and nozzle assistants through their windows, with the edit
// buffer set as an element panel leaves it. Expected values from the
// formulas in a short python3 script (see k_factors_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/k_factors.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "tests/network_builder.h"
#include "tests/test_support.h"

namespace {

const char* const KV_VALVE = "Conversion of Valve \"Kv factors\"";

bool has(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& e : v)
    if (e == s) return true;
  return false;
}

double number(const std::string& s) { return std::stod(s); }

class KFactorAssist : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    NEW_SYSTEM1();
    add_junction(1, 0.0f, 0.0f);
    add_junction(2, 10.0f, 0.0f);
    add_branch(1, 2, {5}, 100.0f);
    BRANCHES.ID_CURRENT = 1;
    ELEMENTS.ID_ELEM = 1;
    ASSIST_KV_CV = ASSIST_KV_CV_BLOCK();
    ASSIST_NOZ = ASSIST_NOZ_BLOCK();
    NOZZLE_FLOW = NOZZLE_FLOW_BLOCK();
    element(5, 1.0, 1);
  }

  // The buffer as a panel leaves it: kind, K in its form, user data, the
  // caption switch.
  static void element(int kind, double k, int title, bool per_flow = false, int built = 0) {
    ELEMENT_GASH_INFO = ELEMENT_GASH_INFO_BLOCK();
    ELEMENT_GASH_INFO.IEL_TY_DUMMY = kind;
    ELEMENT_GASH_INFO.ELEMENT_DATA(6) = k;
    STATE_KV = STATE_KV_BLOCK();
    STATE_KV.IBUILT = built;
    STATE_KV.IUSER = 1 - built;
    STATE_KV.IKV = per_flow ? 0 : 1;
    STATE_KV.IKQ = per_flow ? 1 : 0;
    ASSIST_TITLE.ISELECT_TITLE = title;
  }

  static void diameter(float d) { BRANCHES.BRANCH_DIA(1) = d; }
  static double K() { return ELEMENT_GASH_INFO.ELEMENT_DATA(6); }
};

}  // namespace

TEST_F(KFactorAssist, ValveDialogShowsTheKvOfKAndOkStoresKInItsForm) {
  // Kvel 1 at 100 mm is Kv 400.230227; Kv 20 is Kvel 400.4606027 or Kflow
  // 0.0255402047, each as the panel shows K once stored: in single precision
  // (400.46060181, 0.025540205) rounded to 6 decimals or 6 significant
  // figures, whichever keeps more.
  for (bool per_flow : {false, true}) {
    element(5, per_flow ? 0.025540204718708992 : 1.0, 1, per_flow);
    if (per_flow) ASSIST_KV_CV.AKV = 0.0;
    gui_test::answer(KV_VALVE, [per_flow](gui_test::Window& w) {
      EXPECT_TRUE(has(w.texts(), "Valve Kv factors are given in terms of"));
      EXPECT_TRUE(has(w.pictures(), "FORMULA_KV"));
      EXPECT_TRUE(has(w.texts(), "=1 at 20C"));
      EXPECT_EQ(w.button_count(), 5);
      EXPECT_EQ(w.button_text(1), "Cv U&K");
      EXPECT_EQ(w.button_text(3), " &Q,P ");
      // Kflow 0.0255402047 is Kv 20 at any diameter, to single precision.
      if (per_flow) EXPECT_NEAR(number(w.field(1)), 20.0, 1e-5);
      else EXPECT_EQ(w.field(1), "400.230227");
      w.set_field(1, "20");
      w.press("&Ok");
    });
    EXPECT_EQ(KFACTOR_ASSIST(), 2);
    if (per_flow) EXPECT_EQ(K(), 0.0255402);
    else EXPECT_EQ(K(), 400.460602);
    EXPECT_DOUBLE_EQ(ASSIST_KV_CV.AKV, 20.0);
  }
}

TEST_F(KFactorAssist, CaptionsFollowThePanel) {
  struct Case {
    int title;
    const char* caption;
    const char* first;
  } cases[] = {
      {1, KV_VALVE, "Valve Kv factors are given in terms of"},
      {2, "Conversion of Filter \"Kv factors\"", "Filter Kv factors are given in terms of"},
      {3, "Conversion of \"Kv factors\"", "Kv factors are given in terms of the equation:"},
  };
  for (const Case& c : cases) {
    element(c.title == 3 ? 18 : 5, 1.0, c.title);
    std::string first = c.first;
    gui_test::answer(c.caption, [first](gui_test::Window& w) {
      EXPECT_TRUE(has(w.texts(), first));
      w.press("&Cancel");
    });
    KFACTOR_ASSIST();
    EXPECT_DOUBLE_EQ(K(), 1.0);  // Cancel changes nothing
  }
}

TEST_F(KFactorAssist, CvDialogsShowTheirFlagsAndHandTheirKvBack) {
  // US Cv 10 is Kv 8.568055; its UK Cv 8.568055 / 0.8568055 x 0.83267248 = 8.3267248, shown to 6 decimals.
  gui_test::answer(KV_VALVE, [](gui_test::Window& w) {
    w.press("Cv U&S");
    EXPECT_EQ(w.field(1), "8.568055");
    w.press("Cv U&K");
    EXPECT_EQ(w.field(1), "8.568055");  // cancelled
    w.press("&Ok");
  });
  gui_test::answer("Conversion of Valve \"US Cv factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.pictures(), "STARSAND"));
    EXPECT_TRUE(has(w.pictures(), "FORMULA_CV"));
    EXPECT_TRUE(has(w.texts(), "Valve Cv factors are given in terms of"));
    EXPECT_TRUE(has(w.texts(), "(US-Gallon/min)"));
    // Kv 400.230227 / 0.8568055
    EXPECT_EQ(w.field(1), "467.119115");
    w.set_field(1, "10");
    w.press("&Ok");
  });
  gui_test::answer("Conversion of Valve \"UK Cv factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.pictures(), "UNIONFLG"));
    EXPECT_TRUE(has(w.texts(), "(Imp.-Gallon/min)"));
    EXPECT_EQ(w.field(1), "8.326725");
    w.set_field(1, "5");
    w.press("&Cancel");
  });
  KFACTOR_ASSIST();
  EXPECT_DOUBLE_EQ(ASSIST_KV_CV.AKV, 8.568055);
  // Kvel 2182.0027656 in single precision, as the panel holds it; too
  // large for 6 decimals, it is not rounded.
  EXPECT_EQ(K(), static_cast<double>(static_cast<float>(kvel_of_kv(100.0, 8.568055))));
}

TEST_F(KFactorAssist, UkCvOkGivesItsKv) {
  ASSIST_TITLE.ISELECT_TITLE = 2;
  gui_test::answer("Conversion of Filter \"UK Cv factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.texts(), "Filter Cv factors are given in terms of"));
    w.set_field(1, "10");
    w.press("&Ok");
  });
  EXPECT_EQ(KFACTOR_ASSISTUK(), 2);
  EXPECT_DOUBLE_EQ(ASSIST_KV_CV.AKV, 10.0 * 0.8568055 / 0.83267248);
}

TEST_F(KFactorAssist, FlowAndPressureGiveKvAndTheElementKeepsThePressure) {
  gui_test::answer(KV_VALVE, [](gui_test::Window& w) {
    w.press(" &Q,P ");
    EXPECT_EQ(w.field(1), "20");
    w.press("&Ok");
  });
  gui_test::answer("Calculation of Valve \"Kv factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.texts(), "through the valve for water at 15C"));
    // No stored pressure drop: both 0.
    EXPECT_EQ(w.field(1), "0");
    EXPECT_EQ(w.field(2), "0");
    w.set_field(1, "10");
    w.set_field(2, "0.25");
    w.press("&Ok");
  });
  KFACTOR_ASSIST();
  EXPECT_DOUBLE_EQ(ASSIST_KV_CV.AKV, 20.0);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(3), 0.25);

  // Opened again it proposes the flow through Kv 20 at the kept 0.25 bar.
  gui_test::answer("Calculation of \"Kv factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.texts(), "through the unit for water at 15C"));
    EXPECT_EQ(w.field(1), "10");
    EXPECT_EQ(w.field(2), "0.25");
    w.set_field(2, "0");  // a pressure of 0 changes nothing
    w.press("&Ok");
  });
  ASSIST_TITLE.ISELECT_TITLE = 3;
  EXPECT_EQ(KFACTOR_ASSIST2(), 2);
  EXPECT_DOUBLE_EQ(ASSIST_KV_CV.AKV, 20.0);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(3), 0.25);
}

TEST_F(KFactorAssist, NoKShowsTheLastKvAndNoDiameterKeepsK) {
  ASSIST_KV_CV.AKV = 55.5;
  element(6, 0.0, 1);
  gui_test::answer(KV_VALVE, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "55.5");
    w.press("&Ok");
  });
  KFACTOR_ASSIST();
  EXPECT_EQ(K(), 52.003651);  // Kvel 52.0036494, in single precision 52.00365067

  // A branch without a diameter: the dialog opens, its Ok leaves K as it was.
  diameter(0.0f);
  element(6, 1.5, 1);
  gui_test::answer(KV_VALVE, [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "55.5");
    w.set_field(1, "30");
    w.press("&Ok");
  });
  KFACTOR_ASSIST();
  EXPECT_DOUBLE_EQ(K(), 1.5);
}

TEST_F(KFactorAssist, BuiltInDataOpenNoDialogExceptForTheGeneralPanels) {
  element(5, 1.0, 1, false, 1);
  EXPECT_EQ(KFACTOR_ASSIST(), 2);
  element(13, 1.0, 2, false, 1);
  EXPECT_EQ(KFACTOR_ASSIST(), 2);
  EXPECT_TRUE(gui_test::opened_captions().empty());
  // A heat exchanger or general element with the built-in flag still acts.
  for (int kind : {16, 18}) {
    element(kind, 1.0, 3, false, 1);
    gui_test::answer("Conversion of \"Kv factors\"", [](gui_test::Window& w) {
      EXPECT_EQ(w.field(1), "400.230227");
      w.set_field(1, "20");
      w.press("&Ok");
    });
    KFACTOR_ASSIST();
    EXPECT_EQ(K(), 400.460602) << kind;
  }
}

TEST_F(KFactorAssist, ConversionThereAndBack) {
  struct Case {
    int kind;
    float d;
    double k;
    bool per_flow;
  } cases[] = {
      {5, 100.0f, 1.7, false}, {13, 50.0f, 0.3, false}, {12, 25.0f, 2.0, false},
      {15, 300.0f, 0.5, false}, {16, 100.0f, 3.2, false}, {10, 100.0f, 0.0004, true},
  };
  for (const Case& c : cases) {
    diameter(c.d);
    element(c.kind, c.k, 1, c.per_flow);
    EXPECT_EQ(CONVERT_ASSIST(), 2);
    EXPECT_EQ(STATE_KV.IKV, c.per_flow ? 1 : 0);
    EXPECT_EQ(STATE_KV.IKQ, c.per_flow ? 0 : 1);
    CONVERT_ASSIST();
    EXPECT_EQ(STATE_KV.IKV, c.per_flow ? 0 : 1);
    EXPECT_NEAR(K(), c.k, 1e-5 * c.k) << c.kind;
  }
}

TEST_F(KFactorAssist, ConversionKeepsSmallKAndTouchesItemTenOnlyForTheGeneralElement) {
  // F2 at 300 mm 1270048.934: Kvel 0.2 is 1.5747425e-7 per flow squared; F1
  // 2245939.62: a second coefficient 1 is 4.4524794e-7.
  diameter(300.0f);
  element(5, 0.2, 1);
  CONVERT_ASSIST();
  EXPECT_DOUBLE_EQ(K(), 1.57474e-7);

  element(18, 0.2, 3);
  ELEMENT_GASH_INFO.ELEMENT_DATA(10) = 1.0;
  CONVERT_ASSIST();
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(10), 4.45248e-7);
  CONVERT_ASSIST();
  EXPECT_NEAR(ELEMENT_GASH_INFO.ELEMENT_DATA(10), 1.0, 1e-5);

  // A heat exchanger's duty stays as it is, either way.
  for (int kind : {16, 17}) {
    element(kind, 0.2, 3);
    ELEMENT_GASH_INFO.ELEMENT_DATA(10) = 250.0;
    CONVERT_ASSIST();
    EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(10), 250.0);
    CONVERT_ASSIST();
    EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(10), 250.0);
  }
}

TEST_F(KFactorAssist, ConversionActsWithoutBuiltInDataOnly) {
  // A valve with built-in data has no K of its own: nothing happens.
  element(7, 0.2, 1, false, 1);
  CONVERT_ASSIST();
  EXPECT_DOUBLE_EQ(K(), 0.2);
  EXPECT_EQ(STATE_KV.IKV, 1);
  // A reservoir or nozzle keeping the flag from an earlier kind converts.
  for (int kind : {15, 12, 16, 18}) {
    element(kind, 0.2, 3, false, 1);
    CONVERT_ASSIST();
    EXPECT_EQ(STATE_KV.IKQ, 1) << kind;
    EXPECT_NEAR(K(), 1.27554e-5, 1e-16) << kind;
  }
  // No diameter: nothing happens.
  diameter(0.0f);
  element(5, 0.2, 1);
  CONVERT_ASSIST();
  EXPECT_DOUBLE_EQ(K(), 0.2);
  EXPECT_EQ(STATE_KV.IKV, 1);
}

TEST_F(KFactorAssist, NozzleDialogStartsFromKAndStoresKInItsForm) {
  // At 50 mm: Kvel 1 is Kn 1666.08118, Kflow 0.01 is Kn 532.216584; Kn 100 is
  // Kvel 277.5826416 (float) or Kflow 0.28325449 (float), both kept to 6 decimals.
  diameter(50.0f);
  struct Case {
    bool per_flow;
    double k;
    const char* kn;
    double stored;
  } cases[] = {{false, 1.0, "1666.08118", 277.582642}, {true, 0.01, "532.216584", 0.283255}};
  for (const Case& c : cases) {
    element(12, c.k, 0, c.per_flow);
    std::string kn = c.kn;
    gui_test::answer("Conversion of Nozzle \"K factors\"", [kn](gui_test::Window& w) {
      EXPECT_TRUE(has(w.texts(), "Nozzle K factors are given in terms of"));
      EXPECT_TRUE(has(w.texts(), "Fluid density is based on water"));
      EXPECT_TRUE(has(w.pictures(), "FORMULA_KN"));
      EXPECT_EQ(w.button_text(1), "&Assist");
      EXPECT_EQ(w.field(1), kn);
      w.set_field(1, "100");
      w.press("&Ok");
    });
    EXPECT_EQ(NOZZLE_ASSIST(), 2);
    EXPECT_DOUBLE_EQ(K(), c.stored);
  }
}

TEST_F(KFactorAssist, NozzleWithoutKStartsFromZeroAndItsFlowDialogProposesTwoBar) {
  diameter(50.0f);
  ASSIST_NOZ.AKN = 75.0;
  element(12, 0.0, 0);
  gui_test::answer("Conversion of Nozzle \"K factors\"", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "0");
    w.set_field(1, "100");
    w.press("&Assist");
    EXPECT_EQ(w.field(1), "100");  // Q 200 at 4 bar
    w.press("&Cancel");
  });
  gui_test::answer("Calculation of Nozzle \"K factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.texts(), "and pressure for the nozzle"));
    // The flow of Kn 100 at 2 bar: 100 x 1.4142135381698608.
    EXPECT_EQ(w.field(1), "141.421354");
    EXPECT_EQ(w.field(2), "2");
    w.set_field(1, "200");
    w.set_field(2, "4");
    w.press("&Ok");
  });
  NOZZLE_ASSIST();
  EXPECT_DOUBLE_EQ(ASSIST_NOZ.AKN, 100.0);
  EXPECT_DOUBLE_EQ(K(), 0.0);  // cancelled

  // With no Kn the flow dialog shows the values of its last use.
  ASSIST_NOZ.AKN = 0.0;
  gui_test::answer("Calculation of Nozzle \"K factors\"", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "200");
    EXPECT_EQ(w.field(2), "4");
    w.press("&Cancel");
  });
  NOZZLE_ASSIST2();
}

TEST_F(KFactorAssist, GeneralElementsOwnKvDialog) {
  // Kvel 1 at 100 mm shows Kv 395.974964; Kv 20 back is Kvel 1e8 x
  // 0.001567961647 / 400 = 391.99041175.
  element(18, 1.0, 3);
  gui_test::answer("Conversion of General \"Kv factors\"", [](gui_test::Window& w) {
    EXPECT_TRUE(has(w.texts(), "=1 at 15C"));
    EXPECT_EQ(w.field(1), "395.974964");
    EXPECT_EQ(w.button_text(2), "&Ok");
    w.set_field(1, "20");
    w.press("&Ok");
  });
  EXPECT_EQ(KGENERAL_ASSIST(), 2);
  EXPECT_NEAR(K(), 391.99041175, 1e-8);
}

namespace {

// A stand-in for the valve panel: the K box, its two forms and the buttons
// that call the assistants.
int valve_panel() {
  return gui::Window()
      .caption("Panel")
      .text("Full flow K factor ")
      .real_field(ELEMENT_GASH_INFO.ELEMENT_DATA(6), 12)
      .begin_radio_group()
      .radio_button("Kvelocity", STATE_KV.IKV)
      .radio_button("Kflow", STATE_KV.IKQ)
      .button("&Assist", KFACTOR_ASSIST, 7)
      .button("&Kvel<>Kflo", CONVERT_ASSIST, 7)
      .button("Close")
      .show();
}

}  // namespace

// The Kv of a US Cv of 30, 25.704165, is Kvel 242.44475173523 at 100 mm
// (1e-4 x 1598875912976.6868 / (25.704165^2 x 998.14807128)), in single
// precision 242.44474792: the box shows it as the panel shows the K it has
// stored, to 6 decimals, not in the 15 figures of the conversion.
TEST_F(KFactorAssist, PanelShowsTheNewKAndItsForm) {
  const double kvel = 242.444748;
  gui_test::answer("Panel", [kvel](gui_test::Window& w) {
    w.press("&Assist");
    EXPECT_EQ(w.field(1), "242.444748");
    w.press("&Kvel<>Kflo");
    EXPECT_TRUE(w.is_checked("Kflow"));
    EXPECT_FALSE(w.is_checked("Kvelocity"));
    const double kflow = number(w.field(1));
    EXPECT_NEAR(kflow, kvel / kflow_factor(100.0), 1e-6);
    w.press("&Kvel<>Kflo");
    EXPECT_TRUE(w.is_checked("Kvelocity"));
    EXPECT_NEAR(number(w.field(1)), kvel, 1e-5 * kvel);
    w.press("Close");
  });
  gui_test::answer(KV_VALVE, [](gui_test::Window& w) {
    w.press("Cv U&S");
    w.press("&Ok");
  });
  gui_test::answer("Conversion of Valve \"US Cv factors\"", [](gui_test::Window& w) {
    w.set_field(1, "30");
    w.press("&Ok");
  });
  EXPECT_EQ(valve_panel(), 3);
}
