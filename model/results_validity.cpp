// Whether the stored results still belong to the network: one digest of
// everything an analysis reads, taken when the results are, compared when
// they are used. The tables go in through their member lists and the
// settings through theirs, so a member or setting added to a list is
// covered; what the analysis does not read is left out by its role there.
#include <algorithm>

#include "model/input_digest.h"
#include "model/model.h"

namespace {

void junctions(InputDigest& d) {
  // The junction slots index the stored temperatures, the ids the branch ends.
  d.add(JUNCTIONS.NJUNCTION);
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) d.add(JUNCTIONS.JUNC(s).id);
}

void branches(InputDigest& d) {
  const BRANCHES_BLOCK& B = BRANCHES;
  d.add(B.NBRANCH);
  for (int i = 1; i <= B.NBRANCH; ++i) {
    d.magnitude(&B.ISTART(i));  // a hidden branch stays in the analysis
    DIGEST_BRANCH_RECORD(i, d);
    d.end_record();
  }
}

void elements(InputDigest& d) {
  const int last = std::min(LAST_ELEMENT_SLOT(), MAX_ELEMENTS);
  for (int j = 1; j <= last; ++j) {
    DIGEST_ELEMENT_RECORD(j, d);
    d.end_record();
  }
}

// The curve of every centrifugal pump in use, as the loss law finds it
// (curve 0 reads curve 1); a curve outside the library counts as such.
void pumps_in_use(InputDigest& d) {
  const int last = std::min(LAST_ELEMENT_SLOT(), MAX_ELEMENTS);
  const int npump = std::min(PUMP_DATA.NPUMP, MAX_PUMPS);
  for (int j = 1; j <= last; ++j) {
    if (ELEMENTS.ITYPE_EL(j) != KIND_CENTRIFUGAL_PUMP) continue;
    const int p = std::max(ELEMENTS.IEL_DATA(2, j), 1);
    const bool in_library = p <= npump;
    d.add(in_library);
    if (in_library) DIGEST_PUMP_RECORD(p, d);
  }
}

void links_and_controllers(InputDigest& d) {
  d.add(LINKS.NLINK_DEF);
  for (int k = 1; k <= std::min(LINKS.NLINK_DEF, MAX_LINKS); ++k) {
    DIGEST_LINK_RECORD(k, d);
    d.end_record();
  }
  d.add(CONTROLLERS.NCONT_DEF);
  for (int c = 1; c <= std::min(CONTROLLERS.NCONT_DEF, MAX_CONTROLLERS); ++c) {
    DIGEST_CONTROLLER_RECORD(c, d);
    d.end_record();
  }
}

void reference_pressures(InputDigest& d) {
  d.add(PFDAT.NREFPR);
  for (int k = 1; k <= std::min(PFDAT.NREFPR, MAX_REFPR); ++k) {
    d.add(PFDA3.IDRNOL(k));
    d.add(PFDA3.RNOINP(k));
    d.add(PFDA3.RSPINP(k));
  }
}

// The settings stored with the network that the analysis reads; the
// thermal pass's own only while the last analysis ran one.
void settings(InputDigest& d) {
  const bool thermal = THERMAL.THERMAL_REQUIRED;
  for_each_analysis_setting([&d, thermal](const char*, const auto& setting, auto, unsigned role) {
    if ((role & SETTING_READ) != 0 || ((role & THERMAL_PASS) != 0 && thermal)) d.add(setting);
  });
}

}  // namespace

std::uint64_t ANALYSIS_INPUT_DIGEST() {
  InputDigest d;
  junctions(d);
  branches(d);
  elements(d);
  pumps_in_use(d);
  links_and_controllers(d);
  reference_pressures(d);
  settings(d);
  return d.value();
}

void RESULTS_TAKEN() { PFDAT.INPUT_DIGEST = ANALYSIS_INPUT_DIGEST(); }

bool RESULTS_VALID() {
  if (PFDAT.ICAL == 1 && PFDAT.INPUT_DIGEST != ANALYSIS_INPUT_DIGEST()) SET_CALC_INVALID();
  return PFDAT.ICAL == 1;
}
