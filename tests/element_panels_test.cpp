// The input panels of the element kinds, shown in the element dialog's frame
// and worked through the test support: what each panel shows, its greying,
// its immediate actions and what is stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"
#include "editor/editor.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "element_dialog_test_support.h"
#include "graphics_test_support.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui.h"
#include "platform/gui_test.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;
using Body = std::function<void(gui_test::Window& dialog)>;

// Branch 1 (10,10)-(50,10) of one element, branch 2 (50,10)-(50,40) of one
// pipe; 100 mm.
class ElementPanels : public ElementDialogTest {
 protected:
  void SetUp() override {
    ElementDialogTest::SetUp();
    add_junction(1, 10, 10);
    add_junction(2, 50, 10);
    add_junction(3, 50, 40);
    JUNCTIONS.JUNC_REF = 4;
    add_branch(1, 2, {KIND_PIPE});
    add_branch(2, 3, {KIND_PIPE});
    NO_CHANGES();
  }

  static int slot(int b = 1, int e = 1) { return IGET_JPOS(b, e); }

  // Element E of branch B made of KIND with option word WORD.
  static void make(int kind, int word = 0, int b = 1, int e = 1) {
    ELEMENTS.ITYPE_EL(slot(b, e)) = kind;
    ELEMENTS.IEL_DATA(1, slot(b, e)) = word;
  }

  // The element dialog on element E of branch B, inside a window holding
  // graph window 1 as the main window does; BODY answers it.
  static void edit(const Body& body, int b = 1, int e = 1) {
    in_network_window([&] {
      gui_test::answer("Element details", body);
      BRANCHES.ID_CURRENT = b;
      ELEMENTS.ID_ELEM = e;
      char ch = ' ';
      ELEMENT_DATA1(ch, 0, 0, 1);
    });
  }

  // The panel shown in the frame now.
  static gui_test::Window panel() {
    std::vector<gui_test::Window> open = gui_test::open_windows("");
    EXPECT_EQ(open.size(), 1u);
    return open.back();
  }

  static Strings fields(const gui_test::Window& p) {
    Strings r;
    for (int n = 1; n <= p.field_count(); ++n) r.push_back(p.field(n));
    return r;
  }

  static Strings buttons(const gui_test::Window& p) {
    Strings r;
    for (int n = 1; n <= p.button_count(); ++n) r.push_back(p.button_text(n));
    return r;
  }
};

// Pump p: heads 40, 38, 33, 25 m and NPSH 1, 2, 4, 7 m at 0, 50, 100,
// 150 m3/h, design speed 1450 rpm, duty flow 100 m3/h; its name.
void curve(int p, float scale = 1.0f) {
  PUMP_DATA.NPUMP = std::max(PUMP_DATA.NPUMP, p);
  const float flow[] = {0, 50, 100, 150}, head[] = {40, 38, 33, 25}, npsh[] = {1, 2, 4, 7};
  for (int j = 1; j <= 4; ++j) {
    PUMP_DATA.FLOW(j, p) = flow[j - 1];
    PUMP_DATA.HEAD(j, p) = scale * head[j - 1];
    PUMP_DATA.HEADNPSH(j, p) = npsh[j - 1];
  }
  PUMP_DATA.PUMP_SPEED_STORE(p) = 1450.0f;
  PUMP_DATA.DUTY_FLOW_STORE(p) = 100.0f;
  PUMPDATA_TEXT.PUMPID(p) = joined("P", std::to_string(p));
}

int red_pixels() {
  int n = 0;
  const gui_test::Image img = gui_test::region_image(2);
  for (std::uint32_t px : img.pixels) n += px == 0xFF0000u ? 1 : 0;
  return n;
}

struct KindCase {
  int kind;
  Strings fields, texts, toggles, buttons, pictures;
};

const Strings HEAD_CHANGE = {"Head change", ": ", " [metre]"};

Strings operator+(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Distinct values in every item: each panel shows its kind's items in their
// order, with their labels, units, radio buttons, check boxes and buttons.
TEST_F(ElementPanels, EveryKindShowsItsItemsInOrderWithItsLabels) {
  const Strings valve_texts = Strings{"Full flow K factor ", ": ", "Valve state ", ": "} + HEAD_CHANGE;
  const Strings valve_buttons = {"&Assist", "&Kvel<>Kflo", "CLOSE", "OPEN"};
  const Strings k_forms = {"Kvelocity", "Kflow"};
  const Strings built = {"Built-in", "User"};
  const std::vector<KindCase> cases = {
      {1, {"Undefined", "0", "0", "0", "1475", "0", "0", "0", "1.25"},
       Strings{"Pump Id:", "Speed", "Flow", "Head", "NPSH", "Design", "Operating"} + HEAD_CHANGE,
       {"Reverse flow"}, {"&Define"}, {}},
      {2, {"3.25", "1.25"}, Strings{"Flow rate ", ": ", " [m^3/hr]"} + HEAD_CHANGE, {"Reverse flow"}, {}, {}},
      {3, {"2.25", "5.25", "3", "4", "1.25"},
       Strings{"Pipe length", ": ", " [metres]", "Bend ratio ", ": ", " [-]", "90 degree bends: ",
               "45 degree bends: "} + HEAD_CHANGE,
       {}, {}, {}},
      {4, {"4.25", "5.25", "1.25"},
       Strings{"Bend angle ", ": ", " [degrees]", "Bend ratio ", ": ", " [-]"} + HEAD_CHANGE, {}, {}, {}},
      {5, {"6.25", "0.45", "1.25"}, valve_texts, built + k_forms, valve_buttons, {"CLOSE", "OPEN"}},
      {6, {"6.25", "0.45", "1.25"}, valve_texts, built + k_forms, valve_buttons, {"CLOSE", "OPEN"}},
      {7, {"6.25", "0.45", "1.25"}, valve_texts, built + k_forms, valve_buttons, {"CLOSE", "OPEN"}},
      {8, {"6.25", "0.45", "1.25"}, valve_texts,
       built + k_forms + Strings{"Guided", "Plug", "Check valve", "Reverse flow"}, valve_buttons, {"CLOSE", "OPEN"}},
      {9, {"6.25", "0.45", "1.25"}, valve_texts,
       built + k_forms + Strings{"Guided", "Plug", "Check valve", "Reverse flow"}, valve_buttons, {"CLOSE", "OPEN"}},
      {10, {"6.25", "1.25"}, Strings{"Full flow K factor ", ": "} + HEAD_CHANGE,
       built + Strings{"Tilt", "Duo", "Swing"} + k_forms + Strings{"Reverse flow"}, {"&Assist", "&Kvel<>Kflo"}, {}},
      {11, {"Flow", "3.25", "[m^3/hr]"}, {": "}, {"Head control", "Reverse flow"}, {}, {}},
      {12, {"6.25"}, {"K factor", ": "}, k_forms, {"&Assist", "&Kvel<>Kflo"}, {}},
      {13, {"6.25", "0.35", "1.25"}, Strings{"Full flow K factor ", ": ", "Dirt state  ", ": "} + HEAD_CHANGE,
       built + k_forms, valve_buttons, {"CLOSE", "OPEN"}},
      {14, {"7.25"}, {"Throat diameter", ": ", " [mm]"}, {}, {}, {}},
      {15, {"6.25", "8.25", "1.25"},
       Strings{"Exit K factor ", ": ", "Reservoir depth ", ": ", " [metres above lowest pipe]"} + HEAD_CHANGE,
       k_forms + Strings{"No entry loss"}, {"&Kvel<>Kflo"}, {}},
      {16, {"6.25", "10.25", "8.25", "1.25"},
       Strings{"K factor          ", ": ", "Thermal/T outlet ", ":", " kW or degC", "Secondary temp.  ", ": ",
               " degC"} + HEAD_CHANGE,
       k_forms + Strings{"Temperature"}, {"&Assist", "&Kvel<>Kflo"}, {}},
      {17, {"6.25", "10.25", "8.25", "1.25"},
       Strings{"K factor          ", ": ", "Thermal/T outlet ", ":", " kW or degC", "Secondary temp.  ", ": ",
               " degC"} + HEAD_CHANGE,
       k_forms + Strings{"Temperature"}, {"&Assist", "&Kvel<>Kflo"}, {}},
      {18, {"6.25", "1.25"}, Strings{"K factor          ", ": "} + HEAD_CHANGE, k_forms, {"&Assist", "&Kvel<>Kflo"},
       {}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    gui_test::reset();
    make(c.kind);
    const int j = slot();
    for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = static_cast<float>(i) + 0.25f;
    ELEMENTS.EL_DATA(9, j) = 0.45f;
    ELEMENTS.EL_DATA(11, j) = c.kind == 1 ? 1475.0f : 0.35f;
    ELEMENTS.IEL_DATA(6, j) = 3;
    ELEMENTS.IEL_DATA(7, j) = 4;
    edit([&](gui_test::Window& dialog) {
      gui_test::Window p = panel();
      EXPECT_EQ(fields(p), c.fields);
      EXPECT_EQ(p.texts(), c.texts);
      EXPECT_EQ(p.toggles(), c.toggles);
      EXPECT_EQ(buttons(p), c.buttons);
      EXPECT_EQ(p.pictures(), c.pictures);
      dialog.press("&Cancel");
    });
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
  }
}

// Every value a panel shows is the value Ok stores, for every kind and every
// real item of its panel: item i holds i + 0.1234567 (a state or dirt state
// 0.4567891, the pump's speed 1475.1234567), as floats. The panels show
// lengths, heads, angles, ratios, flows, depths and temperatures to 3
// decimals, K factors, states and the throat to 6, the nozzle's K to 5, and
// the pump's speed as it is (the texts worked out by hand from those
// floats); Ok stores what is shown, and every item not shown keeps its value.
TEST_F(ElementPanels, EveryShownValueIsTheValueStored) {
  struct Shown {
    int field, item;
    const char* text;
  };
  struct Case {
    int kind;
    std::vector<Shown> shown;
  };
  const std::vector<Shown> valve = {{1, 6, "6.123456"}, {2, 9, "0.456789"}, {3, 1, "1.123"}};
  const std::vector<Shown> exchanger = {{1, 6, "6.123456"}, {2, 10, "10.123"}, {3, 8, "8.123"}, {4, 1, "1.123"}};
  const std::vector<Case> cases = {
      {KIND_CENTRIFUGAL_PUMP, {{5, 11, "1475.12341308594"}, {9, 1, "1.123"}}},
      {KIND_PD_PUMP, {{1, 3, "3.123"}, {2, 1, "1.123"}}},
      {KIND_PIPE, {{1, 2, "2.123"}, {2, 5, "5.123"}, {5, 1, "1.123"}}},
      {KIND_BEND, {{1, 4, "4.123"}, {2, 5, "5.123"}, {3, 1, "1.123"}}},
      {KIND_BALL_VALVE, valve},
      {KIND_GATE_VALVE, valve},
      {KIND_BUTTERFLY_VALVE, valve},
      {KIND_GLOBE_VALVE, valve},
      {KIND_ANGLE_VALVE, valve},
      {KIND_CHECK_VALVE, {{1, 6, "6.123456"}, {2, 1, "1.123"}}},
      {KIND_CONTROL_VALVE, {{2, 3, "3.123"}}},  // and no head change: item 1 is stored 0
      {KIND_NOZZLE, {{1, 6, "6.12346"}}},
      {KIND_FILTER, {{1, 6, "6.123456"}, {2, 11, "0.456789"}, {3, 1, "1.123"}}},
      {KIND_ORIFICE, {{1, 7, "7.123456"}}},
      {KIND_RESERVOIR, {{1, 6, "6.123456"}, {2, 8, "8.123"}, {3, 1, "1.123"}}},
      {KIND_HEATEX_COLD, exchanger},
      {KIND_HEATEX_HOT, exchanger},
      {KIND_GENERAL, {{1, 6, "6.123456"}, {2, 1, "1.123"}}},
  };
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(KIND_COUNT));
  for (const Case& c : cases) {
    SCOPED_TRACE(KIND_NAME(c.kind).trimmed());
    gui_test::reset();
    make(c.kind, 2);  // user data, K per velocity
    const int j = slot();
    float held[12] = {};
    for (int i = 1; i <= 11; ++i) held[i] = static_cast<float>(i) + 0.1234567f;
    held[9] = 0.4567891f;
    held[11] = c.kind == KIND_CENTRIFUGAL_PUMP ? 1475.1234567f : 0.4567891f;
    for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = held[i];
    edit([&](gui_test::Window& dialog) {
      gui_test::Window p = panel();
      for (const Shown& s : c.shown) EXPECT_EQ(p.field(s.field), s.text) << "item " << s.item;
      dialog.press("&Ok");
    });
    EXPECT_TRUE(gui_test::problems().empty()) << gui_test::problems().front();
    for (int i = 1; i <= 11; ++i) {
      float stored = held[i];
      for (const Shown& s : c.shown)
        if (s.item == i) stored = static_cast<float>(std::stod(s.text));
      if (c.kind == KIND_CONTROL_VALVE && i == 1) stored = 0.0f;
      EXPECT_EQ(ELEMENTS.EL_DATA(i, j), stored) << "item " << i;
    }
  }
}

TEST_F(ElementPanels, BuiltInDataGreyTheUserControls) {
  make(5, 1 + 2);  // built-in, Kvelocity
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    auto user_controls = [&p](bool enabled) {
      EXPECT_EQ(p.field_enabled(1), enabled);
      EXPECT_EQ(p.toggle_enabled("Kvelocity"), enabled);
      EXPECT_EQ(p.toggle_enabled("Kflow"), enabled);
      EXPECT_EQ(p.button_enabled("&Assist"), enabled);
      EXPECT_EQ(p.button_enabled("&Kvel<>Kflo"), enabled);
      EXPECT_TRUE(p.field_enabled(2));  // the state box always
    };
    EXPECT_TRUE(p.is_checked("Built-in"));
    user_controls(false);
    p.click("User");
    EXPECT_EQ(STATE_KV.IBUILT, 0);
    user_controls(true);
    p.click("Built-in");
    user_controls(false);
    dialog.press("&Cancel");
  });
}

TEST_F(ElementPanels, GlobeValveReverseFlowOnlyWithCheckAndDiscFormsOnlyBuiltIn) {
  make(8, 1 + 2);
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_FALSE(p.toggle_enabled("Reverse flow"));
    EXPECT_TRUE(p.toggle_enabled("Guided"));
    EXPECT_TRUE(p.is_checked("Guided"));  // no plug: guided
    p.click("Check valve");
    EXPECT_EQ(STATE_KV.ICHECK, 1);
    EXPECT_TRUE(p.toggle_enabled("Reverse flow"));
    EXPECT_EQ(ELEMENTS.IEL_DATA(1, slot()) & 512, 512);  // stored at once
    p.click("Reverse flow");
    EXPECT_EQ(ELEMENTS.IEL_DATA(3, slot()), 1);
    p.click("User");
    EXPECT_FALSE(p.toggle_enabled("Guided"));
    EXPECT_FALSE(p.toggle_enabled("Plug"));
    p.click("Check valve");
    EXPECT_FALSE(p.toggle_enabled("Reverse flow"));
    dialog.press("&Ok");
  });
}

TEST_F(ElementPanels, CheckValveWithoutDiscOpensOnSwing) {
  make(10, 1);
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_TRUE(p.is_checked("Swing"));
    EXPECT_FALSE(p.is_checked("Tilt"));
    EXPECT_FALSE(p.is_checked("Duo"));
    dialog.press("&Ok");
  });
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, slot()) & 128, 128);
}

TEST_F(ElementPanels, CloseAndOpenStoreBothStatesAtOnceAndTheStripFollows) {
  make(6, 1 + 2);
  ELEMENTS.EL_DATA(11, slot()) = 0.5f;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    const int red_open = red_pixels();
    p.press("CLOSE");
    EXPECT_EQ(ELEMENTS.EL_DATA(9, slot()), 0.0f);
    EXPECT_EQ(ELEMENTS.EL_DATA(11, slot()), 0.0f);
    EXPECT_EQ(p.field(2), "0");
    EXPECT_GT(red_pixels(), red_open);  // the closed valve is red in the strip
    p.press("OPEN");
    EXPECT_EQ(ELEMENTS.EL_DATA(9, slot()), 1.0f);
    EXPECT_EQ(ELEMENTS.EL_DATA(11, slot()), 1.0f);
    EXPECT_EQ(p.field(2), "1");
    EXPECT_EQ(red_pixels(), red_open);
    dialog.press("&Ok");
  });
}

TEST_F(ElementPanels, StateBoxesStepByAFifthOfATenthAndKeepToTheirRange) {
  for (int kind : {6, 13}) {
    SCOPED_TRACE(kind);
    gui_test::reset();
    make(kind, 1 + 2);
    const int item = kind == 6 ? 9 : 11;
    ELEMENTS.EL_DATA(item, slot()) = 0.9f;
    edit([&](gui_test::Window& dialog) {
      gui_test::Window p = panel();
      p.spin(2, 1);
      EXPECT_NEAR(ELEMENTS.EL_DATA(item, slot()), 0.95f, 1e-6);  // stored at once
      p.spin(2, 3);
      EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(item), 1.0);
      p.set_field(2, "1.7");
      EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(item), 1.0);
      EXPECT_EQ(p.field(2), "1");
      p.set_field(2, "-3");
      EXPECT_EQ(ELEMENTS.EL_DATA(item, slot()), 0.0f);
      dialog.press("&Ok");
    });
  }
}

TEST_F(ElementPanels, ControlValveStoresNoHeadChangeAndSwitchesItsSetPoint) {
  make(11);
  ELEMENTS.EL_DATA(1, slot()) = 7.5f;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_EQ(p.field(1), "Flow");
    EXPECT_EQ(p.field(3), "[m^3/hr]");
    p.click("Head control");
    EXPECT_EQ(p.field(1), "Head");
    EXPECT_EQ(p.field(3), "[metre]");
    p.click("Head control");
    EXPECT_EQ(p.field(1), "Flow");
    EXPECT_EQ(p.field(3), "[m^3/hr]");
    p.click("Head control");
    dialog.press("&Ok");
  });
  EXPECT_EQ(ELEMENTS.EL_DATA(1, slot()), 0.0f);
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, slot()) & 256, 256);
}

TEST_F(ElementPanels, HeatExchangerTemperatureGreysTheSecondaryTemperature) {
  make(16);
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_TRUE(p.field_enabled(3));
    p.click("Temperature");
    EXPECT_FALSE(p.field_enabled(3));
    p.click("Temperature");
    EXPECT_TRUE(p.field_enabled(3));
    p.click("Temperature");
    dialog.press("&Ok");
  });
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, slot()) & 1024, 1024);
}

TEST_F(ElementPanels, NozzleIsStoredWithoutBuiltInData) {
  make(12, 1 + 2);
  edit([](gui_test::Window& dialog) { dialog.press("&Ok"); });
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, slot()) & 1, 0);
}

TEST_F(ElementPanels, ValuesOpenRoundedAndAreStoredSo) {
  make(3);
  ELEMENTS.EL_DATA(2, slot()) = 12.34567f;
  ELEMENTS.EL_DATA(5, slot()) = 0.0f;
  make(6, 1 + 4, 2, 1);  // user data, Kflow
  ELEMENTS.EL_DATA(6, slot(2)) = 1.5747425e-7f;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_EQ(p.field(1), "12.346");
    EXPECT_EQ(p.field(2), "1.5");
    dialog.press("&Next Branch");
    EXPECT_EQ(panel().field(1), "1.57474e-07");
    dialog.press("&Ok");
  });
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(2, slot()), 12.346f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(5, slot()), 1.5f);
  EXPECT_FLOAT_EQ(ELEMENTS.EL_DATA(6, slot(2)), 1.57474e-7f);
}

TEST_F(ElementPanels, ALinkedValveShowsItsPartnerAndAnUnmatchedLinkNone) {
  make(5, 1 + 2);
  make(6, 1 + 2, 2, 1);
  ELEMENTS.IEL_DATA(4, slot(1)) = 3;
  ELEMENTS.IEL_DATA(4, slot(2)) = 3;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    ASSERT_EQ(p.field_count(), 6);
    EXPECT_EQ(p.field(4), "2");
    EXPECT_EQ(p.field(5), "1");
    EXPECT_EQ(p.field(6), "1");
    const Strings t = p.texts();
    EXPECT_EQ(Strings(t.end() - 4, t.end()), (Strings{"Linked-branch", ",fitting", ",system", " Gate valve"}));
    dialog.press("&Cancel");
  });
  ELEMENTS.IEL_DATA(4, slot(2)) = 0;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_EQ(p.field_count(), 3);
    EXPECT_EQ(p.texts().back(), " [metre]");
    dialog.press("&Cancel");
  });
}

TEST_F(ElementPanels, TheKFactorAssistantsActFromThePanel) {
  make(5);  // user data, Kvelocity
  ELEMENTS.IEL_DATA(1, slot()) = 2;
  ELEMENTS.EL_DATA(6, slot()) = 1.0f;
  gui_test::answer("Conversion of Valve \"Kv factors\"", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1), "400.230227");  // the Kv of K 1 at 100 mm
    w.set_field(1, "20");
    w.press("&Ok");
  });
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_EQ(ASSIST_TITLE.ISELECT_TITLE, 1);
    p.press("&Assist");
    EXPECT_NEAR(std::stod(p.field(1)), 400.4606027, 1e-6);  // Kv 20 at 100 mm
    p.set_field(1, "0.2");
    p.press("&Kvel<>Kflo");
    EXPECT_TRUE(p.is_checked("Kflow"));
    const double kflow = std::stod(p.field(1));
    EXPECT_GT(kflow, 0.0);
    p.press("&Kvel<>Kflo");
    EXPECT_TRUE(p.is_checked("Kvelocity"));
    EXPECT_NEAR(std::stod(p.field(1)), 0.2, 0.2e-5);
    dialog.press("&Ok");
  });
}

TEST_F(ElementPanels, PumpPanelShowsTheDutyAtDesignAndOperatingSpeed) {
  curve(1);
  curve(2, 2.0f);
  make(KIND_CENTRIFUGAL_PUMP);
  ELEMENTS.IEL_DATA(2, slot()) = 1;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_EQ(p.list_rows(1), (Strings{"P1", "P2"}));
    EXPECT_EQ(fields(p), (Strings{"1450.00", "100", "33", "4", "1450", "100", "33", "4", "0"}));
    p.set_field(5, "2900");
    EXPECT_EQ(fields(p), (Strings{"1450.00", "100", "33", "4", "2900", "200", "132", "16", "0"}));
    p.set_field(5, "0");
    EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(11), 1450.0);
    EXPECT_EQ(fields(p), (Strings{"1450.00", "100", "33", "4", "1450", "100", "33", "4", "0"}));
    p.choose(1, 2);
    EXPECT_EQ(ELEMENT_GASH_INFO.ID_CENT_PUMP, 2);
    EXPECT_EQ(p.field(3), "66");
    EXPECT_EQ(p.field(7), "66");
    dialog.press("&Ok");
  });
  EXPECT_EQ(ELEMENTS.IEL_DATA(2, slot()), 2);
  EXPECT_EQ(PUMP_DATA.NPUMP, 2);
}

TEST_F(ElementPanels, PumpWithoutDesignSpeedShowsUndefined) {
  curve(1);
  PUMP_DATA.PUMP_SPEED_STORE(1) = 0.0f;
  make(KIND_CENTRIFUGAL_PUMP);
  ELEMENTS.IEL_DATA(2, slot()) = 1;
  edit([](gui_test::Window& dialog) {
    EXPECT_EQ(panel().field(1), "Undefined");
    dialog.press("&Cancel");
  });
}

// Stepping through elements without a pump fills no library with blank
// pumps: one for an empty library (so "&Define" has one to open), none for
// one with pumps, none at 50; Cancel takes the appended one away.
TEST_F(ElementPanels, ElementsWithoutPumpAppendAtMostOneAndNeverPastFifty) {
  for (int b = 1; b <= 2; ++b) make(KIND_CENTRIFUGAL_PUMP, 0, b, 1);
  auto ten_builds = [](gui_test::Window& dialog) {
    for (int i = 0; i < 5; ++i) {
      dialog.press("&Next Branch");
      panel().set_field(5, std::to_string(1000 + i));  // a new operating speed
      dialog.press("&Prev Branch");
    }
  };
  edit([&](gui_test::Window& dialog) {
    ten_builds(dialog);
    EXPECT_EQ(PUMP_DATA.NPUMP, 1);
    EXPECT_EQ(ELEMENT_GASH_INFO.ID_CENT_PUMP, 0);
    dialog.press("&Cancel");
  });
  EXPECT_EQ(PUMP_DATA.NPUMP, 0);
  curve(3);
  edit([&](gui_test::Window& dialog) {
    ten_builds(dialog);
    EXPECT_EQ(PUMP_DATA.NPUMP, 3);
    EXPECT_EQ(panel().field(1), "Undefined");
    dialog.press("&Ok");
  });
  PUMP_DATA.NPUMP = 50;
  edit([&](gui_test::Window& dialog) {
    ten_builds(dialog);
    EXPECT_EQ(PUMP_DATA.NPUMP, 50);
    dialog.press("&Ok");
  });
}

TEST_F(ElementPanels, APumpNumberOutsideTheLibraryIsNoPumpAndIsKept) {
  curve(1);
  curve(2);
  curve(3);
  for (int j = 1; j <= 10; ++j) PUMP_DATA.HEAD(j, 4) = 99.0f;  // no pump's column
  make(KIND_CENTRIFUGAL_PUMP);
  ELEMENTS.IEL_DATA(2, slot()) = 7;
  edit([](gui_test::Window& dialog) {
    gui_test::Window p = panel();
    EXPECT_EQ(p.list_rows(1).size(), 3u);
    EXPECT_EQ(PUMP_DATA.IPUMP_POS, 0);
    EXPECT_EQ(fields(p), (Strings{"Undefined", "0", "0", "0", "0", "0", "0", "0", "0"}));
    dialog.press("&Ok");
  });
  EXPECT_EQ(ELEMENTS.IEL_DATA(2, slot()), 7);
  EXPECT_EQ(PUMP_DATA.NPUMP, 3);
}

TEST_F(ElementPanels, DefineOpensThePumpDialogOnTheElementsPumpAndRebuildsThePanel) {
  curve(1);
  curve(2);
  make(KIND_CENTRIFUGAL_PUMP);
  ELEMENTS.IEL_DATA(2, slot()) = 2;
  int shown = 0;
  gui_test::answer("Centrifugal Pump Creation/edit", [&](gui_test::Window& w) {
    shown = PUMP_DATA.IPUMP_POS;
    w.press("&Cancel");
  });
  edit([](gui_test::Window& dialog) {
    panel().press("&Define");
    gui_test::Window p = panel();  // rebuilt
    EXPECT_EQ(p.field(3), "33");
    EXPECT_TRUE(NOT_OK_DATA.YES);
    dialog.press("&Ok");
  });
  EXPECT_EQ(shown, 2);
}

// A network drawn elsewhere without elements gets them through the panels:
// a positive displacement pump of 36 m3/h, a 100 m pipe and a built-in gate
// valve; the analysis then sees them.
TEST_F(ElementPanels, ElementsEnteredInThePanelsTakePartInTheAnalysis) {
  const std::string dir = test_folder();
  NEW_SYSTEM1();
  add_junction(1, 0, 0);
  add_junction(2, 10, 0);
  add_junction(3, 5, 8);
  JUNCTIONS.JUNC_REF = 4;
  add_branch(1, 2, {});
  add_branch(2, 3, {});
  add_branch(3, 1, {});
  for (int b = 1; b <= 3; ++b) BRANCHES.BRANCH_ROUGH(b) = 0.046f;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 1.5f;
  const std::string made = dir + "/made_elsewhere.vlm";
  FILE_TO_OPEN.STORE_FILE = made;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = made;
  ASSERT_EQ(READ_NETWORK(), 0);
  edit([](gui_test::Window& dialog) {
    dialog.click_picture("Positive displacement pump");
    panel().set_field(1, "36");
    dialog.press("&Next Branch");
    panel().set_field(1, "100");
    dialog.press("&Add Element");
    dialog.click_picture("Gate valve");
    gui_test::Window p = panel();
    EXPECT_TRUE(p.is_checked("Built-in"));
    EXPECT_TRUE(p.is_checked("Kvelocity"));
    EXPECT_EQ(p.field(2), "1");
    dialog.press("&Next Branch");
    EXPECT_EQ(panel().field(1), "0");  // branch 3's pipe
    dialog.press("&Ok");
  });
  const std::string in = dir + "/triangle.vlm", out = dir + "/analysed.vlm";
  FILE_TO_OPEN.STORE_FILE = in;
  ASSERT_EQ(SAVE_NETWORK(), 0);
  const std::string command = std::string(VELMOR_ANALYSE) + " '" + in + "' '" + out + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  NEW_SYSTEM1();
  FILE_TO_OPEN.STORE_FILE = out;
  ASSERT_EQ(READ_NETWORK(), 0);
  // 36 m3/h at 998.14 kg/m3 is 9.9814 kg/s; junction 2 = 1.5 + 0.1582 bar in
  // the pipe (Colebrook at 1.2732 m/s) + 0.0012 bar in the gate (K 0.15).
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) EXPECT_NEAR(PFDA7.Q0(ii), 9.9814, 1e-3) << ii;
  float p2 = 0.0f, p3 = 0.0f;
  int istat = 1;
  FIND_PRESSURE(2, p2, istat);
  EXPECT_EQ(istat, 0);
  FIND_PRESSURE(3, p3, istat);
  EXPECT_NEAR(p2, 1.6595f, 1e-4);
  EXPECT_NEAR(p3, 1.5f, 1e-4);
  // Close shows the valve red at once; Cancel leaves it open.
  edit(
      [](gui_test::Window& dialog) {
        const int red_open = red_pixels();
        panel().press("CLOSE");
        EXPECT_EQ(ELEMENTS.EL_DATA(9, IGET_JPOS(2, 2)), 0.0f);
        EXPECT_GT(red_pixels(), red_open);
        dialog.press("&Cancel");
      },
      2, 2);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, IGET_JPOS(2, 2)), 1.0f);
}

namespace {

// Water-like fluid (1000 kg/m3, 1 cSt) in branch 1 and its element.
void fluid_in_branch_1() {
  BRANCHES.BRANCH_DENS(1) = 1000.0f;
  BRANCHES.BRANCH_VISC(1) = 1.0f;
  ELEMENTS.ELEM_DENS(IGET_JPOS(1, 1)) = 1000.0f;
  ELEMENTS.ELEM_VISC(IGET_JPOS(1, 1)) = 1.0f;
}

}  // namespace

// One row per kind code: the kind table's name and key, the name the dialog
// shows, the panel it opens (by a label only that panel has) and its loss law
// at 10 kg/s of 1000 kg/m3 (0.01 m3/s) and 1 cSt in the 100 mm branch of
// roughness 0.046 mm (Re 127324, where the valves' laminar factor is 1), every
// element holding: a head change of 3 m, a pipe length of 100 m, a set flow
// of 36 m3/h, a 90-degree bend angle of ratio 1.5, a K of 2, a 50 mm throat,
// a depth of 2 m, an open state and a half-dirty filter; the pumps and the
// control valve with an adapted head of -20 m, the centrifugal pump's curve
// one point of 25 m. The law is h = Q0 + Q1 M + Q2 M|M| + static head, M in
// kg/s; Q2 = F / 1000^2 with F the flow coefficient in m per (m3/s)^2, each
// F the written law evaluated in double precision by python3 (the same
// values as the valve, fitting, friction and bend tests).
TEST_F(ElementPanels, EachKindsNameKeyPanelAndLossLawAgree) {
  struct Row {
    int kind;
    const char* name;
    const char* key;
    const char* panel;   // a label or toggle of its panel
    const char* absent;  // one of the panel next to it, or null
    int word;            // option word
    float q0, q1;        // m and m per kg/s
    double f;            // m per (m3/s)^2
    float static_head;   // m
  };
  const int BUILT = 1, KVEL = 2, GUIDED = 8, SWING = 128;
  // K 2 per velocity head: 2 / (R^4 g 2 pi^2) with R 0.05 m.
  const double K2 = 1653.1016588512941;
  const Row rows[] = {
      // A one-point curve: its head at any flow.
      {KIND_CENTRIFUGAL_PUMP, "Centrifugal pump", "CPUMP", "Pump Id:", nullptr, 0, -25.0f, 0.0f, 0.0, 3.0f},
      // The adapted head scaled by set / present flow (36 m3/h over 0.01 m3/s:
      // 1), its slope -Q0 / (2 x the set flow) / density.
      {KIND_PD_PUMP, "Pos. disp. pump", "PPUMP", "Flow rate ", nullptr, 0, -20.0f, 1.0f, 0.0, 3.0f},
      {KIND_PIPE, "Pipe", "PIPE", "Pipe length", nullptr, 0, 0.0f, 0.0f, 16160.131403443464, 3.0f},
      // With the friction of its centre line, e = 4.6e-5 m.
      {KIND_BEND, "Bend", "BEND", "Bend angle ", nullptr, 0, 0.0f, 0.0f, 216.03161591572524, 3.0f},
      // Built-in open K at 100 mm: ball 0.475, gate 0.15, butterfly 0.57.
      {KIND_BALL_VALVE, "Ball valve", "BALV", "Valve state ", "Guided", BUILT, 0.0f, 0.0f, 392.6116439771824, 3.0f},
      {KIND_GATE_VALVE, "Gate valve", "GATV", "Valve state ", "Guided", BUILT, 0.0f, 0.0f, 123.98262441384705, 3.0f},
      {KIND_BUTTERFLY_VALVE, "Butterfly valve", "BUTV", "Valve state ", "Guided", BUILT, 0.0f, 0.0f,
       471.1339727726188, 3.0f},
      // The guided disc's polynomials in the bore.
      {KIND_GLOBE_VALVE, "Globe valve", "GLBV", "Guided", nullptr, BUILT + GUIDED, 0.0f, 0.0f, 5861.023412923577,
       3.0f},
      {KIND_ANGLE_VALVE, "Angle valve", "ANGV", "Guided", nullptr, BUILT + GUIDED, 0.0f, 0.0f, 2441.9834178213537,
       3.0f},
      {KIND_CHECK_VALVE, "Check valve", "SCKV", "Tilt", "Valve state ", BUILT + SWING, 0.0f, 0.0f,
       1181.9676860786751, 3.0f},
      // Flow control: the adapted head scaled by set / present flow, the
      // slope 100 / (4 x the set flow) / density.
      {KIND_CONTROL_VALVE, "Control valve", "CONTROL", "Head control", nullptr, 0, -20.0f, 2.5f, 0.0, 3.0f},
      {KIND_NOZZLE, "Nozzle", "NOZZLE", "K factor", "Head change", KVEL, 0.0f, 0.0f, K2, 0.0f},
      // Built-in K at 100 mm, raised by the dirt state 0.5.
      {KIND_FILTER, "Filter", "FILTER", "Dirt state  ", nullptr, BUILT, 0.0f, 0.0f, 22422.5798459499, 3.0f},
      {KIND_ORIFICE, "Orifice", "ORIFICE", "Throat diameter", nullptr, 0, 0.0f, 0.0f, 24542.707895577423, 0.0f},
      // The outlet 3 m up, above the 2 m of liquid: forward flow is charged
      // the entry factor 1 alone, and the static head is the depth.
      {KIND_RESERVOIR, "Reservoir", "RESERVOIR", "Reservoir depth ", nullptr, KVEL, 0.0f, 0.0f, 826.5508294256471,
       2.0f},
      {KIND_HEATEX_COLD, "Heat ex Cold", "HEATEX_COLD", "Thermal/T outlet ", nullptr, KVEL, 0.0f, 0.0f, K2, 3.0f},
      {KIND_HEATEX_HOT, "Heat ex Hot", "HEATEX_HOT", "Thermal/T outlet ", nullptr, KVEL, 0.0f, 0.0f, K2, 3.0f},
      {KIND_GENERAL, "General", "GENERAL", "K factor          ", "Thermal/T outlet ", KVEL, 0.0f, 0.0f, K2, 3.0f},
  };
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(KIND_COUNT));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(PROP_LIST_TEXT.PROPERTIES(1, r.kind).trimmed(), r.name);
    EXPECT_EQ(PROP_LIST_TEXT.PROPERTIES(2, r.kind).trimmed(), r.key);
    EXPECT_EQ(KIND_NAME(r.kind).trimmed(), r.name);
    // The dialog on it names its kind and opens its panel.
    gui_test::reset();
    make(r.kind, 2);  // user data, K per velocity
    edit([&](gui_test::Window& dialog) {
      EXPECT_EQ(ELEM_NAME.ELEMENT_DUMMY.trimmed(), r.name);
      gui_test::Window p = panel();
      Strings labels = p.texts();
      const Strings toggles = p.toggles();
      labels.insert(labels.end(), toggles.begin(), toggles.end());
      EXPECT_NE(std::find(labels.begin(), labels.end(), r.panel), labels.end());
      if (r.absent != nullptr) {
        EXPECT_EQ(std::find(labels.begin(), labels.end(), r.absent), labels.end());
      }
      dialog.press("&Cancel");
    });
    // Its loss law.
    const int j = slot();
    const float data[12] = {0.0f, 3.0f, 100.0f, 36.0f, 90.0f, 1.5f, 2.0f, 50.0f, 2.0f, 1.0f, 0.0f, 0.5f};
    for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = data[i];
    for (int i = 1; i <= 7; ++i) ELEMENTS.IEL_DATA(i, j) = 0;
    ELEMENTS.IEL_DATA(1, j) = r.word;
    ELEMENTS.SPARE_DATA(1, j) = -20.0f;
    BRANCHES.BRANCH_ROUGH(1) = 0.046f;
    DRAWING_TOOLS.IBEND_TYPE = 0;
    PUMP_DATA.NPUMP = 1;
    PUMP_DATACALC4.NVAL_HEAD(1) = 1;
    PUMP_DATACALC4.FLOWHEAD_CALC4(1, 2, 1) = 25.0f;
    fluid_in_branch_1();
    float quad[3] = {9, 9, 9}, deriv[2] = {9, 9}, static_head = 9, factor = 9;
    int code = 1, istat = 9, itee = 9;
    ELEMENT_LOSS(1, code, quad, deriv, 10.0f, static_head, false, factor, istat, itee);
    PUMP_DATA.NPUMP = 0;
    PUMP_DATACALC4.NVAL_HEAD(1) = 0;
    EXPECT_NEAR(quad[0], r.q0, 1e-5f);
    EXPECT_NEAR(quad[1], r.q1, 1e-5f);
    EXPECT_NEAR(quad[2], r.f / 1e6, 3e-5 * r.f / 1e6);
    EXPECT_EQ(static_head, r.static_head);
  }
}
