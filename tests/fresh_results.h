// Results marked valid are those a fresh analysis of the network as it
// stands gives, to the bit.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui_script.h"
#include "solver/solver.h"

// What an analysis leaves, bit for bit: the flows, the junction pressures
// with the junction of each node, the junction temperatures, and for every
// element of an analysed branch its data (the openings the controllers
// wrote, the held heads) and the properties it worked with.
inline std::vector<std::uint32_t> analysis_result_bits() {
  std::vector<std::uint32_t> b;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) b.push_back(std::bit_cast<std::uint32_t>(PFDA7.Q0(ii)));
  for (int k = 1; k <= PFDAT.NNODE; ++k) {
    b.push_back(static_cast<std::uint32_t>(PFDA4.NODMAP(k)));
    b.push_back(std::bit_cast<std::uint32_t>(PFDA7.PNODE(k)));
  }
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) b.push_back(std::bit_cast<std::uint32_t>(PFDA7.TNODE(s, 1)));
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int branch = PFDA4.IREQUIRED_BRANCH(ii);
    for (int k = 1; k <= BRANCHES.NELEM(branch); ++k) {
      const int j = IGET_JPOS(branch, k);
      for (int i = 1; i <= 11; ++i) b.push_back(std::bit_cast<std::uint32_t>(ELEMENTS.EL_DATA(i, j)));
      b.push_back(std::bit_cast<std::uint32_t>(ELEMENTS.SPARE_DATA(1, j)));  // the held head
      for (float v : {ELEMENTS.ELEM_DENS(j), ELEMENTS.ELEM_VISC(j), ELEMENTS.ELEM_CP(j), ELEMENTS.ELEM_VAP(j)})
        b.push_back(std::bit_cast<std::uint32_t>(v));
    }
  }
  return b;
}

// "" when the results are not marked valid or a fresh analysis gives them
// again; else what is wrong. The analysis' boxes are closed unread and its
// windows closed after it.
inline std::string valid_results_not_fresh() {
  if (!RESULTS_VALID()) return "";
  const std::vector<std::uint32_t> kept = analysis_result_bits();
  gui_test::close_boxes_quietly(true);
  ICALCULATE();
  gui_test::close_boxes_quietly(false);
  gui_test::reset();
  if (PFDAT.ICAL != 1) return "valid results of a network that a fresh analysis does not solve";
  if (analysis_result_bits() != kept) return "valid results that a fresh analysis does not give";
  return "";
}
