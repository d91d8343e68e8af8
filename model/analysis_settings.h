// The settings stored with the network that the analysis reads, each once,
// with File > New's value: the results' digest, File > New and the file
// tests walk this list, so a setting added to it is covered by all of them.
#pragma once

#include "model/switches.h"
#include "model/tables.h"

enum SettingRole : unsigned {
  SETTING_READ = 1u << 0,     // every analysis reads it
  THERMAL_PASS = 1u << 1,     // only the thermal pass reads it: it counts while the last analysis ran one
  SETTING_NEW_KEEPS = 1u << 2,  // File > New leaves it as it stands
};

// F(name, setting, File > New's value, role) for every setting, in the
// order File > New sets them.
template <typename F>
void for_each_analysis_setting(F&& f) {
  f("TOLE", PERMISSABLE_ERROR.TOLE, TOLE_NEW, SETTING_READ);
  f("TEMP_ERR_MAX", PERMISSABLE_ERROR.TEMP_ERR_MAX, TEMP_ERR_MAX_NEW, THERMAL_PASS);
  // What the last analysis found; the thermal pass's tolerance follows it.
  f("THERMAL_REQUIRED", THERMAL.THERMAL_REQUIRED, false, SETTING_READ | SETTING_NEW_KEEPS);
  f("ITHERM_REQ", DRAWING_TOOLS.ITHERM_REQ, 0, SETTING_READ);
  f("IBEND_TYPE", DRAWING_TOOLS.IBEND_TYPE, 0, SETTING_READ);
}
