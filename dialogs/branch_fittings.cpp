// The fittings at the two ends of a branch: the reducer at its start and the
// enlargement at its end where it meets one larger branch, and the tee where
// three branches meet. The code of an end (IENLARGE = 1000 x end + start) is
// 0 for none, 1..899 for a gradual fitting of code / 5 degrees included
// angle, 900 (and anything above, from files) for an abrupt one. Lengths in
// mm, angles in degrees. Every choice goes into the model at once.
#include <cmath>
#include <cstdlib>
#include <string>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"

BRANCH_ENDS_BLOCK BRANCH_ENDS;
TEE_ENDS_BLOCK TEE_ENDS;
CONTRACTS_BLOCK CONTRACTS;
EXPANDS_BLOCK EXPANDS;

namespace {

constexpr int CONTRACT_UNIT = 41;    // channel of the contraction table
constexpr int ABRUPT = 900;          // code of an abrupt fitting
constexpr double MIN_ANGLE = 0.2;    // the smallest and largest included
constexpr double MAX_ANGLE = 179.8;  // angles a code can hold
constexpr double DEG = 3.14159265358979323846 / 180.0;

enum End { START, END };

int end_code(int ib, End e) {
  const int w = BRANCHES.IENLARGE(ib);
  return e == START ? w % 1000 : (w / 1000) % 1000;
}

// Replaces one end's code, keeping the other's.
void set_end_code(int ib, End e, int code) {
  int& w = BRANCHES.IENLARGE(ib);
  if (e == START)
    w = ((w / 1000) % 1000) * 1000 + code;
  else
    w = code * 1000 + w % 1000;
}

// What meets the branch at that end: count of other branches and a diameter.
void met_at(int ib, End e, float& dia, int& count) {
  float ds = 0.0f, de = 0.0f;
  int ns = 0, ne = 0;
  CHECK_FOR_DIA_CHANGE(ib, ds, ns, de, ne);
  dia = e == START ? ds : de;
  count = e == START ? ns : ne;
}

// The included angle a stored code stands for; codes of 900 and above are abrupt.
double code_angle(int code) { return code >= ABRUPT ? MAX_ANGLE : code / 5.0; }

double clamped(double a) { return a < MIN_ANGLE ? MIN_ANGLE : (a > MAX_ANGLE ? MAX_ANGLE : a); }

// Length over which the diameter steps by DD at included angle A, to 0.1 mm.
double fitting_length(double A, float DD) {
  return static_cast<double>(std::lround(10.0 * (DD / 2.0) / std::tan(A / 2.0 * DEG))) / 10.0;
}

// Reads "diameter length" from a line of the contraction table; false when
// the line does not start with two numbers (blanks or one comma between).
bool table_pair(const std::string& line, double& dia, double& len) {
  const char* p = line.c_str();
  char* end = nullptr;
  dia = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == ',') ++p;
  len = std::strtod(p, &end);
  return end != p;
}

// The table length for a neighbour of diameter DIA: the line whose diameter
// is nearest (the earlier on a tie, none further than 10000 mm); 0 when the
// table cannot be read or has no usable line.
double table_length(float DIA) {
  if (NETWORKI.ILEN_LIB <= 0) return 0.0;
  if (FILE_OPEN_TEXT(CONTRACT_UNIT, LIBRARY_FILE("contract.lib"), FileStatus::OLD, FileAccess::READ) != 0)
    return 0.0;
  double best = 10000.0, L = 0.0;
  std::string line;
  while (READ_LINE(CONTRACT_UNIT, line) == 0) {
    double d = 0.0, len = 0.0;
    if (!table_pair(line, d, len)) continue;
    const double dist = std::fabs(d - DIA);
    if (dist < best) {
      best = dist;
      L = len;
    }
  }
  FILE_CLOSE(CONTRACT_UNIT);
  return L;
}

// The angle the gradual dialog opens with.
double starting_angle(int code, float neighbour, float DD) {
  if (code != 0) return clamped(code_angle(code));
  const double L = table_length(neighbour);
  if (L < 1.0) return 45.0;
  // A tiny step over a long table length would round to no angle at all.
  return clamped(static_cast<double>(std::lround(20.0 * std::atan((DD / 2.0) / L) / DEG)) / 10.0);
}

struct GradualBoxes {
  double& angle;
  float& step;
  double& length;
};

GradualBoxes boxes(End e) {
  if (e == START) return {CONTRACTS.ANGLE_S, CONTRACTS.DELTAR_S, CONTRACTS.CONTRACTION_LENGTH};
  return {EXPANDS.ANGLE_E, EXPANDS.DELTAR_E, EXPANDS.EXPANSION_LENGTH};
}

int update_length(End e) {
  GradualBoxes b = boxes(e);
  b.angle = clamped(b.angle);
  b.length = fitting_length(b.angle, b.step);
  return 2;
}

// "Gradual Contraction" / "Gradual Expansion": Ok or None stores that end's
// code, Cancel nothing.
int select_gradual(End e) {
  const int ib = BRANCHES.ID_CURRENT;
  float neighbour = 0.0f;
  int count = 0;
  met_at(ib, e, neighbour, count);
  GradualBoxes b = boxes(e);
  // The step between the stored diameters: the dialog's boxes may hold unsaved typing.
  b.step = std::fabs(neighbour - BRANCHES.BRANCH_DIA(ib));
  const int old_code = end_code(ib, e);
  b.angle = starting_angle(old_code, neighbour, b.step);
  b.length = fitting_length(b.angle, b.step);
  gui::Callback changed = e == START ? gui::Callback(UPDATE_LEN_START) : gui::Callback(UPDATE_LEN_END);
  const int r = gui::Window()
                    .caption(e == START ? "Gradual Contraction" : "Gradual Expansion")
                    .background_btnface()
                    .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
                    .at(5, 1).text("Angle  : ")
                    .at(15, 1).real_field(b.angle, 9).control_background(gui::WHITE)
                    .spin(0.2, MIN_ANGLE, MAX_ANGLE).callback(changed)
                    .tab().text("degrees")
                    .at(5, 3).text("Length :")
                    .at(15, 3).real_field(b.length, 9).read_only()
                    .tab().text("mm")
                    .new_line().new_line().new_line()
                    .centre()
                    .button("&Ok").default_button()
                    .button("&None")
                    .button("&Cancel")
                    .show();
  if (r == 1 || r == 2) {
    const int code = r == 2 ? 0 : static_cast<int>(std::lround(5.0 * clamped(b.angle)));
    set_end_code(ib, e, code);
    if (code != old_code) CHANGED();
  }
  return ISET_ENDS();
}

int select_abrupt(End e) {
  const int ib = BRANCHES.ID_CURRENT;
  set_end_code(ib, e, end_code(ib, e) >= ABRUPT ? 0 : ABRUPT);
  CHANGED();
  return ISET_ENDS();
}

// Offers an end's reducer or enlargement when exactly one other branch meets
// there and it is larger; clears the code when that neighbour is not larger.
void set_end(int ib, End e, int& grey_abrupt, int& grey_gradual, int& abrupt, int& gradual) {
  grey_abrupt = grey_gradual = abrupt = gradual = 0;
  float neighbour = 0.0f;
  int count = 0;
  met_at(ib, e, neighbour, count);
  if (count != 1) return;
  if (static_cast<double>(neighbour) - BRANCHES.BRANCH_DIA(ib) > 1.0e-6) {
    grey_abrupt = grey_gradual = 1;
    const int code = end_code(ib, e);
    abrupt = code >= ABRUPT ? 1 : 0;
    gradual = code > 0 && code < ABRUPT ? 1 : 0;
  } else if (end_code(ib, e) != 0) {
    set_end_code(ib, e, 0);
    CHANGED();
  }
}

// A tee chosen at an end takes the tee from every other branch end at that junction.
int select_tee(End e) {
  const int ib = BRANCHES.ID_CURRENT;
  const int chosen = e == START ? TEE_ENDS.ITEELEFT : TEE_ENDS.ITEERIGH;
  const int junction = std::abs(e == START ? BRANCHES.ISTART(ib) : BRANCHES.IEND(ib));
  bool changed = false;
  if (chosen == 1) {
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
      if (i == ib) continue;
      if (std::abs(BRANCHES.ISTART(i)) == junction && BRANCHES.ITEE_START(i) != 0) {
        BRANCHES.ITEE_START(i) = 0;
        changed = true;
      }
      if (std::abs(BRANCHES.IEND(i)) == junction && BRANCHES.ITEE_END(i) != 0) {
        BRANCHES.ITEE_END(i) = 0;
        changed = true;
      }
    }
  }
  int& own = e == START ? BRANCHES.ITEE_START(ib) : BRANCHES.ITEE_END(ib);
  if (own != chosen) changed = true;
  own = chosen;
  if (changed) CHANGED();
  return 1;
}

}  // namespace

int ISET_ENDS() {
  const int ib = BRANCHES.ID_CURRENT;
  BRANCH_ENDS_BLOCK& E = BRANCH_ENDS;
  if (ib < 1 || ib > BRANCHES.NBRANCH) {
    E = BRANCH_ENDS_BLOCK();
  } else {
    set_end(ib, START, E.IGREY_AB1, E.IGREY_GR1, E.IABRRED, E.IGRARED);
    set_end(ib, END, E.IGREY_AB2, E.IGREY_GR2, E.IABRENL, E.IGRAENL);
  }
  for (const int* v : {&E.IGREY_AB1, &E.IGREY_GR1, &E.IGREY_GR2, &E.IGREY_AB2, &E.IABRRED, &E.IGRARED,
                       &E.IGRAENL, &E.IABRENL})
    gui::window_update(*v);
  return 1;
}

int ISET_TEE() {
  const int ib = BRANCHES.ID_CURRENT;
  TEE_ENDS_BLOCK& T = TEE_ENDS;
  if (ib < 1 || ib > BRANCHES.NBRANCH) {
    T = TEE_ENDS_BLOCK();
  } else {
    T.IGREY_TL1 = IUSAGE_COUNT_ID(std::abs(BRANCHES.ISTART(ib))) == 3 ? 1 : 0;
    T.IGREY_TR1 = IUSAGE_COUNT_ID(std::abs(BRANCHES.IEND(ib))) == 3 ? 1 : 0;
    T.ITEELEFT = BRANCHES.ITEE_START(ib);
    T.ITEERIGH = BRANCHES.ITEE_END(ib);
  }
  for (const int* v : {&T.ITEELEFT, &T.ITEERIGH, &T.IGREY_TL1, &T.IGREY_TR1}) gui::window_update(*v);
  return 1;
}

int ISELECT_ABRUPT_START() { return select_abrupt(START); }
int ISELECT_ABRUPT_END() { return select_abrupt(END); }
int ISELECT_GRADUAL_START() { return select_gradual(START); }
int ISELECT_GRADUAL_END() { return select_gradual(END); }
int ISELECT_TEE_START() { return select_tee(START); }
int ISELECT_TEE_END() { return select_tee(END); }
int UPDATE_LEN_START() { return update_length(START); }
int UPDATE_LEN_END() { return update_length(END); }

void GET_CONTRACTION_LENGTH(int ID, float& ALEN) {
  float neighbour = 0.0f;
  int count = 0;
  met_at(ID, START, neighbour, count);
  const int code = end_code(ID, START);
  ALEN = code == 0 ? 0.0f
                   : static_cast<float>(fitting_length(code_angle(code),
                                                       std::fabs(neighbour - BRANCHES.BRANCH_DIA(ID))));
}

void GET_EXPANSION_LENGTH(int ID, float& ALEN) {
  float neighbour = 0.0f;
  int count = 0;
  met_at(ID, END, neighbour, count);
  const int code = end_code(ID, END);
  ALEN = code == 0 ? 0.0f
                   : static_cast<float>(fitting_length(code_angle(code),
                                                       std::fabs(neighbour - BRANCHES.BRANCH_DIA(ID))));
}
