// What a kind's input panel does to the edit buffer before it shows: the
// option defaults and the rounding to the kind's decimals; lookups by kind.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "solver/solver.h"

namespace {

// The buffer as CHOOSE_ELEMENT leaves it for an element of KIND with
// option word WORD.
void load(int kind, int word) {
  ELEMENT_GASH_INFO.IEL_TY_DUMMY = kind;
  ELEMENT_GASH_INFO.ELEMENT_DATA.fill(0.0);
  STATE_KV_BLOCK& F = STATE_KV;
  DECODE_VALVE(word, F.IBUILT, F.IKV, F.IKQ, F.IGUIDE, F.IPLUG, F.ITILT, F.IDUAL, F.ISWING,
               CONTROL_VALVE.IFLOW_CONTROL, F.ICHECK, F.IHEX_TYPE);
  F.IUSER = 1 - F.IBUILT;
}

}  // namespace

TEST(ElementKinds, DefaultsOfAFreshElement) {
  // The default element's word is 1: built-in data, nothing else.
  struct Case {
    int kind;
    int IBUILT, IUSER, IKV, IKQ, ISWING, IGUIDE;
  } cases[] = {
      {6, 1, 0, 1, 0, 0, 0},   // gate valve: "Built-in", "Kvelocity"
      {8, 1, 0, 1, 0, 0, 1},   // globe valve: guided disc
      {10, 1, 0, 1, 0, 1, 1},  // check valve: swing
      {12, 0, 1, 1, 0, 0, 0},  // nozzle: never built-in
      {15, 0, 1, 1, 0, 0, 0},  // reservoir without a K basis: not built-in
      {18, 1, 0, 1, 0, 0, 0},  // general: IUSER follows IBUILT
      {3, 1, 0, 0, 0, 0, 0},   // a pipe has no K: its flags stay
  };
  for (const Case& c : cases) {
    load(c.kind, 1);
    APPLY_PANEL_DEFAULTS();
    const STATE_KV_BLOCK& F = STATE_KV;
    EXPECT_EQ(F.IBUILT, c.IBUILT) << c.kind;
    EXPECT_EQ(F.IUSER, c.IUSER) << c.kind;
    EXPECT_EQ(F.IKV, c.IKV) << c.kind;
    EXPECT_EQ(F.IKQ, c.IKQ) << c.kind;
    EXPECT_EQ(F.ISWING, c.ISWING) << c.kind;
    EXPECT_EQ(F.IGUIDE, c.IGUIDE) << c.kind;
  }
}

TEST(ElementKinds, DefaultsKeepWhatIsSet) {
  // A reservoir with K per flow squared keeps its built-in flag.
  load(15, 1 + 4);
  APPLY_PANEL_DEFAULTS();
  EXPECT_EQ(STATE_KV.IBUILT, 1);
  EXPECT_EQ(STATE_KV.IKQ, 1);
  EXPECT_EQ(STATE_KV.IKV, 0);
  // A check valve with a tilting disc and a plug-disc globe valve.
  load(10, 32);
  APPLY_PANEL_DEFAULTS();
  EXPECT_EQ(STATE_KV.ITILT, 1);
  EXPECT_EQ(STATE_KV.ISWING, 0);
  load(9, 16);
  APPLY_PANEL_DEFAULTS();
  EXPECT_EQ(STATE_KV.IGUIDE, 0);
  EXPECT_EQ(STATE_KV.IPLUG, 1);
  // User data on a heat exchanger stays user data.
  load(16, 2);
  APPLY_PANEL_DEFAULTS();
  EXPECT_EQ(STATE_KV.IBUILT, 0);
  EXPECT_EQ(STATE_KV.IUSER, 1);
}

TEST(ElementKinds, BendRatioAndControlValveHead) {
  for (int kind : {3, 4}) {
    load(kind, 1);
    ELEMENT_GASH_INFO.ELEMENT_DATA(5) = 0.0;
    APPLY_PANEL_DEFAULTS();
    EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(5), 1.5) << kind;
    ELEMENT_GASH_INFO.ELEMENT_DATA(5) = 3.0;
    APPLY_PANEL_DEFAULTS();
    EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(5), 3.0) << kind;
  }
  load(6, 1);
  ELEMENT_GASH_INFO.ELEMENT_DATA(5) = 0.0;  // not a bend ratio for a valve
  APPLY_PANEL_DEFAULTS();
  EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(5), 0.0);
  load(11, 1);
  ELEMENT_GASH_INFO.ELEMENT_DATA(1) = 4.0;
  APPLY_PANEL_DEFAULTS();
  EXPECT_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(1), 0.0);
}

TEST(ElementKinds, RoundingOnlyWhatThePanelShows) {
  struct Case {
    int kind, item;
    double in, out;
  } cases[] = {
      {3, 2, 25.12345, 25.123},           // pipe length, 3 decimals
      {6, 9, 0.1234567, 0.123457},        // valve state, 6
      {6, 6, 12.3456789, 12.345679},      // K: 6 decimals keep more than 6 figures
      {6, 6, 1.5747425e-7, 1.57474e-7},   // K: 6 figures keep more than 6 decimals
      {12, 6, 12.345678, 12.34568},       // nozzle K, 5 decimals
      {12, 6, 0.1234567, 0.123457},       // ... or 6 figures
      {14, 7, 25.1234567, 25.123457},     // orifice throat
      {18, 10, 1.23456789, 1.23456789},   // the fit's coefficient: not shown, kept
      {18, 8, 1.23456789, 1.23456789},
      {16, 10, 1.23456, 1.235},           // heat exchanger duty
      {1, 11, 1450.123456, 1450.123456},  // pump speed: no rounding given
      {11, 3, 2.00049, 2.0},              // control valve set point
  };
  for (const Case& c : cases) {
    load(c.kind, 1);
    ELEMENT_GASH_INFO.ELEMENT_DATA(c.item) = c.in;
    ROUND_PANEL_VALUES();
    EXPECT_NEAR(ELEMENT_GASH_INFO.ELEMENT_DATA(c.item), c.out, std::fabs(c.out) * 1e-12)
        << c.kind << " item " << c.item;
  }
}

TEST(ElementKinds, LookupsTakeAnyCode) {
  EXPECT_EQ(KIND_NAME(6).trimmed(), "Gate valve");
  EXPECT_EQ(KIND_NAME(18).trimmed(), "General");
  for (int code : {-5, -4, 0, 19, 20, 1000}) {
    EXPECT_TRUE(KIND_NAME(code).blank()) << code;
    EXPECT_EQ(PANEL_DECIMALS(code, 1), -1) << code;
  }
  EXPECT_EQ(PANEL_DECIMALS(6, 12), -1);
  EXPECT_EQ(PANEL_DECIMALS(6, 0), -1);
}
