// Builds small networks straight into the document tables for tests.
#pragma once

#include <initializer_list>
#include <string>

#include "model/model.h"

// A junction appended to the table; returns its slot.
inline int add_junction(int id, float x, float y) {
  int s = ++JUNCTIONS.NJUNCTION;
  VERTEX& v = JUNCTIONS.JUNC(s);
  v.id = id;
  v.x = x;
  v.y = y;
  return s;
}

// A branch appended after the last one, its elements appended to the list.
// Each element is named by TAG and its position ("b2e1" for branch 2,
// element 1) so tests can follow records as they move; pipes get 1 m.
inline int add_branch(int start, int end, std::initializer_list<int> kinds, float dia = 100.0f) {
  int b = ++BRANCHES.NBRANCH;
  BRANCHES.ISTART(b) = start;
  BRANCHES.IEND(b) = end;
  BRANCHES.BRANCH_DIA(b) = dia;
  BRANCHES.NELEM(b) = static_cast<int>(kinds.size());
  BRANCHES.IELEM_POS(b) = b == 1 ? 1 : BRANCHES.IELEM_POS(b - 1) + BRANCHES.NELEM(b - 1);
  BRANCHES.IELEM_POS(b + 1) = BRANCHES.IELEM_POS(b) + BRANCHES.NELEM(b);
  int k = 0;
  for (int kind : kinds) {
    ++k;
    int j = IGET_JPOS(b, k);
    ELEMENTS.ITYPE_EL(j) = kind;
    for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = 0.0f;
    for (int i = 1; i <= 7; ++i) ELEMENTS.IEL_DATA(i, j) = 0;
    ELEMENTS.EL_DATA(2, j) = 1.0f;
    ELEMENTS.EL_DATA(9, j) = 1.0f;
    ELEMENTS.EL_PROPORTION(j) = 0.0f;
    std::string tag = "b";
    tag += std::to_string(b);
    tag += 'e';
    tag += std::to_string(k);
    ELEMENTS_TEXT.ELEMENT_NAME(j) = tag;
  }
  return b;
}

inline std::string element_name(int branch, int k) {
  return ELEMENTS_TEXT.ELEMENT_NAME(IGET_JPOS(branch, k)).trim();
}
