// The facts of each element kind, one row per kind code: its names, its
// palette button, the decimals its input panel shows, the data its listing
// prints and the defaults its panel puts into an element that lacks them.
// Everything that asks what a kind is reads this table; what a kind does
// (its loss law, its symbol, its panel, its summary) is a switch on
// ElementKind without a default, so that the compiler names each place a new
// kind needs.
#pragma once

#include <cstddef>
#include <iterator>

#include "model/tables.h"

// The defaults a kind's panel applies when it opens (APPLY_PANEL_DEFAULTS),
// beside the one of every kind with a K (neither K form set: Kvelocity);
// each reads the flags as the element had them.
enum PanelDefault : unsigned {
  NO_DEFAULTS = 0,
  BUILT_IN_DATA = 1u << 0,         // neither data source set: built-in data
  USER_DATA = 1u << 1,             // neither data source set: user data
  NEVER_BUILT_IN = 1u << 2,        // always user data
  USER_WITHOUT_K_FORM = 1u << 3,   // user data when neither K form is set
  SWING_DISC = 1u << 4,            // no disc form set: swing
  GUIDED_UNLESS_PLUG = 1u << 5,    // the guided disc whenever not the plug
  BEND_RATIO = 1u << 6,            // a bend ratio of 1e-6 or less: 1.5
  NO_HEAD_CHANGE = 1u << 7,        // the head change is always 0
};
constexpr PanelDefault operator|(PanelDefault a, PanelDefault b) {
  return static_cast<PanelDefault>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct ElementKindFacts {
  ElementKind code;
  const char* name;     // display name: the dialog, the report, PROPERTIES(1, code)
  const char* key;      // short key: the spreadsheet listing, PROPERTIES(2, code)
  const char* picture;  // the palette button's picture; null for a fitting
  const char* tip;      // the palette button's tip
  // Decimals to which the panel shows EL_DATA(i), index i = 1..11 (0 unused);
  // -1: the panel does not show the item, so it keeps its value.
  signed char decimals[12];
  // The EL_DATA items the printed column listing gives after the loss.
  int listed_count;
  int listed[3];
  bool has_k;  // EL_DATA(6) is a K factor
  PanelDefault defaults;
};

// Every code from KIND_FIRST_CODE to KIND_LAST_ELEMENT once, in order.
inline constexpr ElementKindFacts ELEMENT_KINDS[] = {
    // code, name, key, picture, tip,
    //   decimals of items 0..11, listed items, has K, panel defaults
    {KIND_TEE_END, "Tee", "TEE", nullptr, "",
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {}, false, NO_DEFAULTS},
    {KIND_TEE_START, "Tee", "TEE", nullptr, "",
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {}, false, NO_DEFAULTS},
    {KIND_ENLARGEMENT, "Enlargement", "CENL", nullptr, "",
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {}, false, NO_DEFAULTS},
    {KIND_REDUCER, "Reducer", "CRED", nullptr, "",
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {}, false, NO_DEFAULTS},
    {KIND_NULL, "Null", "Null", nullptr, "",
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, {}, false, NO_DEFAULTS},
    {KIND_CENTRIFUGAL_PUMP, "Centrifugal pump", "CPUMP", "PUMP1", "Centrifugal pump",
     {-1, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 1, {1}, false, NO_DEFAULTS},
    {KIND_PD_PUMP, "Pos. disp. pump", "PPUMP", "POSPUMP1", "Positive displacement pump",
     {-1, 3, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1}, 2, {1, 3}, false, NO_DEFAULTS},
    {KIND_PIPE, "Pipe", "PIPE", "PIPE1", "Pipe",
     {-1, 3, 3, -1, -1, 3, -1, -1, -1, -1, -1, -1}, 2, {1, 2}, false, BEND_RATIO},
    {KIND_BEND, "Bend", "BEND", "BEND1", "Bend",
     {-1, 3, -1, -1, 3, 3, -1, -1, -1, -1, -1, -1}, 3, {1, 4, 5}, false, BEND_RATIO},
    {KIND_BALL_VALVE, "Ball valve", "BALV", "BALLV1", "Ball valve",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1}, 2, {1, 6}, true, BUILT_IN_DATA},
    {KIND_GATE_VALVE, "Gate valve", "GATV", "GATEV1", "Gate valve",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1}, 2, {1, 6}, true, BUILT_IN_DATA},
    {KIND_BUTTERFLY_VALVE, "Butterfly valve", "BUTV", "BUTRV1A", "Butterfly valve",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1}, 2, {1, 6}, true, BUILT_IN_DATA},
    {KIND_GLOBE_VALVE, "Globe valve", "GLBV", "GLOBV1", "Globe valve",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1}, 2, {1, 6}, true,
     BUILT_IN_DATA | GUIDED_UNLESS_PLUG},
    {KIND_ANGLE_VALVE, "Angle valve", "ANGV", "ANGLV1", "Angle valve",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, 6, -1, -1}, 2, {1, 6}, true,
     BUILT_IN_DATA | GUIDED_UNLESS_PLUG},
    {KIND_CHECK_VALVE, "Check valve", "SCKV", "CHKV1", "Check valve",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1}, 1, {1}, true,
     BUILT_IN_DATA | SWING_DISC | GUIDED_UNLESS_PLUG},
    {KIND_CONTROL_VALVE, "Control valve", "CONTROL", "CONTV1", "Control valve",
     {-1, -1, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1}, 1, {1}, false, NO_HEAD_CHANGE},
    {KIND_NOZZLE, "Nozzle", "NOZZLE", "NOZZ1", "Nozzle",
     {-1, -1, -1, -1, -1, -1, 5, -1, -1, -1, -1, -1}, 2, {1, 6}, true, NEVER_BUILT_IN},
    {KIND_FILTER, "Filter", "FILTER", "FILT1", "Filter",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, -1, -1, 6}, 2, {1, 6}, true, BUILT_IN_DATA},
    {KIND_ORIFICE, "Orifice", "ORIFICE", "ORIF1", "Orifice",
     {-1, -1, -1, -1, -1, -1, -1, 6, -1, -1, -1, -1}, 2, {1, 7}, false, NO_DEFAULTS},
    {KIND_RESERVOIR, "Reservoir", "RESERVOIR", "RESV1", "Reservoir",
     {-1, 3, -1, -1, -1, -1, 6, -1, 3, -1, -1, -1}, 3, {1, 6, 8}, true, USER_WITHOUT_K_FORM},
    {KIND_HEATEX_COLD, "Heat ex Cold", "HEATEX_COLD", "HEXC1", "Heat exchanger - Cold",
     {-1, 3, -1, -1, -1, -1, 6, -1, 3, -1, 3, -1}, 2, {1, 6}, true, USER_DATA},
    {KIND_HEATEX_HOT, "Heat ex Hot", "HEATEX_HOT", "HEXH1", "Heat exchanger - Hot",
     {-1, 3, -1, -1, -1, -1, 6, -1, 3, -1, 3, -1}, 2, {1, 6}, true, USER_DATA},
    {KIND_GENERAL, "General", "GENERAL", "GENR1", "General",
     {-1, 3, -1, -1, -1, -1, 6, -1, -1, -1, -1, -1}, 2, {1, 6}, true, USER_DATA},
};

// A kind added to the enumeration needs its row, in the order of the codes.
static_assert(std::size(ELEMENT_KINDS) == KIND_LAST_ELEMENT - KIND_FIRST_CODE + 1,
              "every kind code needs its row in ELEMENT_KINDS");
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(ELEMENT_KINDS); ++i) {
        const ElementKindFacts& r = ELEMENT_KINDS[i];
        if (r.code != KIND_FIRST_CODE + static_cast<int>(i)) return false;
        // Every real element has its palette button, and no fitting has one.
        if ((r.picture != nullptr) != is_element_kind(r.code)) return false;
        if (r.listed_count < 0 || r.listed_count > 3) return false;
      }
      return true;
    }(),
    "ELEMENT_KINDS holds every code once, in order");

// The row of a kind code from KIND_FIRST_CODE to KIND_LAST_ELEMENT.
constexpr const ElementKindFacts& KIND_FACTS(int code) { return ELEMENT_KINDS[code - KIND_FIRST_CODE]; }
