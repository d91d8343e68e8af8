// The one instance of each network document table.
#include "model/tables.h"

JUNCTIONS_BLOCK JUNCTIONS;
BRANCHES_BLOCK BRANCHES;
BRANCHES_TEXT_BLOCK BRANCHES_TEXT;
ELEMENTS_BLOCK ELEMENTS;
ELEMENTS_TEXT_BLOCK ELEMENTS_TEXT;
const PROP_LIST_TEXT_BLOCK PROP_LIST_TEXT;
PUMP_DATA_BLOCK PUMP_DATA;
PUMPDATA_TEXT_BLOCK PUMPDATA_TEXT;
LINKS_BLOCK LINKS;
LINK_DATA_BLOCK LINK_DATA;
CONTROLLERS_BLOCK CONTROLLERS;
TEXT_DATA1_BLOCK TEXT_DATA1;
TEXT_DATA2_BLOCK TEXT_DATA2;
GROUPS_BLOCK GROUPS;
GROUP_TEXT_BLOCK GROUP_TEXT;
DESCRIPT_BLOCK DESCRIPT;
DATES_BLOCK DATES;
VIEWS_BLOCK VIEWS;
PERMISSABLE_ERROR_BLOCK PERMISSABLE_ERROR;
THERMAL_BLOCK THERMAL;
TEE_DATA_BLOCK TEE_DATA;
SYSTEM_LINKS_BLOCK SYSTEM_LINKS;
FILE_TO_OPEN_BLOCK FILE_TO_OPEN;
FILE_OPENED_BLOCK FILE_OPENED;
UPDATING_BLOCK UPDATING;

PROP_LIST_TEXT_BLOCK::PROP_LIST_TEXT_BLOCK() {
  static const char* const KINDS[23][2] = {
      {"Tee", "TEE"},                        // -4 tee at a branch's end
      {"Tee", "TEE"},                        // -3 tee at a branch's start
      {"Enlargement", "CENL"},               // -2
      {"Reducer", "CRED"},                   // -1
      {"Null", "Null"},                      // 0
      {"Centrifugal pump", "CPUMP"},         // 1
      {"Pos. disp. pump", "PPUMP"},          // 2
      {"Pipe", "PIPE"},                      // 3
      {"Bend", "BEND"},                      // 4
      {"Ball valve", "BALV"},                // 5
      {"Gate valve", "GATV"},                // 6
      {"Butterfly valve", "BUTV"},           // 7
      {"Globe valve", "GLBV"},               // 8
      {"Angle valve", "ANGV"},               // 9
      {"Check valve", "SCKV"},               // 10
      {"Control valve", "CONTROL"},          // 11
      {"Nozzle", "NOZZLE"},                  // 12
      {"Filter", "FILTER"},                  // 13
      {"Orifice", "ORIFICE"},                // 14
      {"Reservoir", "RESERVOIR"},            // 15
      {"Heat ex Cold", "HEATEX_COLD"},       // 16
      {"Heat ex Hot", "HEATEX_HOT"},         // 17
      {"General", "GENERAL"},                // 18
  };
  for (int code = -4; code <= 18; ++code) {
    PROPERTIES(1, code) = KINDS[code + 4][0];
    PROPERTIES(2, code) = KINDS[code + 4][1];
  }
}
