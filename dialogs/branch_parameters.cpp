// The branch values the branch and element dialogs show: loading a branch
// into the dialog buffers, the list of diameters in use, and the element
// dialog's stepping from branch to branch. Diameters in mm; a roughness is in
// mm when absolute, a pure number when relative (stored negative).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "graphics/device.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"

PIPE_ROUGH_UNITS_BLOCK PIPE_ROUGH_UNITS;

static void set_units() {
  PIPE_ROUGH_UNITS.UNITS(1) = "mm";
  PIPE_ROUGH_UNITS.UNITS(2) = "mm";
  PIPE_ROUGH_UNITS.UNITS(3) = "[-]";
}

void LOAD_BRANCH_PARAMETERS(int IWHICH) {
  set_units();
  if (IWHICH < 1 || IWHICH > BRANCHES.NBRANCH) return;
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  BRANCHES.ID_CURRENT = IWHICH;
  P.DIA = P.DIA1 = BRANCHES.BRANCH_DIA(IWHICH);
  P.ROUGH = P.ROUGH1 = std::fabs(BRANCHES.BRANCH_ROUGH(IWHICH));
  U.DUMMY = BRANCHES_TEXT.BRANCH_NAMES(IWHICH);
  U.DUMMY1 = BRANCHES_TEXT.BRANCH_NAMES(IWHICH);
  if (BRANCHES.BRANCH_ROUGH(IWHICH) < 0.0f) {
    P.IREL = 1;
    U.ROUGH_UNIT = "[-]";
  } else {
    P.IREL = 0;
    U.ROUGH_UNIT = "mm";
  }
  gui::window_update(BRANCHES.ID_CURRENT);
  gui::window_update(P.DIA);
  gui::window_update(P.DIA1);
  gui::window_update(P.ROUGH);
  gui::window_update(P.ROUGH1);
  gui::window_update(P.IREL);
  gui::window_update(U.DUMMY);
  gui::window_update(U.DUMMY1);
  gui::window_update(U.ROUGH_UNIT);
}

void ROUND_BRANCH_HEADER() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  SET_ACCURACY(P.DIA1, 3);
  // Relative roughness figures are tiny: 5 decimals would show 4.5e-5 as 0.00005.
  SET_ACCURACY(P.ROUGH1, P.IREL == 1 ? 9 : 5);
  gui::window_update(P.DIA1);
  gui::window_update(P.ROUGH1);
  gui::window_update(PIPE_ROUGH_UNITS.ROUGH_UNIT);
  gui::window_update(PIPE_ROUGH_UNITS.DUMMY1);
}

// A single-precision table value as the user typed it: 0.045f is
// 0.0450000018, which 9 decimals would show as 0.045000002.
static double as_typed(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// One field of WIDTH characters with DEC decimals, widened just enough when
// the value does not fit, so that the line can still be read back.
static std::string number_field(double v, int width, int dec) {
  std::string s = FMT_F(v, width, dec);
  while (s.find('*') != std::string::npos && width < 40) s = FMT_F(v, ++width, dec);
  return s;
}

// An absolute roughness in mm with 5 decimals, a relative one (a tiny pure
// number) with 9, as the roughness boxes of the dialogs show them.
std::string DEFAULT_DIA_LINE(float DIA, float ROUGH) {
  const bool relative = ROUGH < 0.0f;
  return number_field(as_typed(DIA), 8, 3) + " " + number_field(as_typed(std::fabs(ROUGH)), 11, relative ? 9 : 5) +
         (relative ? " Rel" : " Abs");
}

bool READ_DEFAULT_DIA(std::string_view LINE, double& DIA, double& ROUGH, int& IREL) {
  std::string s(LINE);
  const char* p = s.c_str();
  char* end = nullptr;
  double d = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  double r = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  while (*p == ' ') ++p;
  DIA = d;
  ROUGH = r;
  IREL = std::string_view(p).substr(0, 3) == "Rel" ? 1 : 0;
  return true;
}

void BUILD_DEFAULT_DIAS() {
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  const int capacity = static_cast<int>(U.DEFAULT_DIA.SIZE);
  for (int i = 1; i <= capacity; ++i) U.DEFAULT_DIA(i) = "";
  int n = 0;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    if (std::fabs(BRANCHES.BRANCH_DIA(b)) < 1.0e-5f) continue;
    std::string line = DEFAULT_DIA_LINE(BRANCHES.BRANCH_DIA(b), BRANCHES.BRANCH_ROUGH(b));
    bool known = false;
    for (int i = 1; i <= n && !known; ++i) known = U.DEFAULT_DIA(i) == line;
    if (!known && n < capacity) U.DEFAULT_DIA(++n) = line;
  }
  if (n > 1) {
    // By the numbers, not as text: a widened field would sort out of place.
    struct Entry {
      double dia, rough;
      int rel;
      DEFAULT_DIA_TEXT line;
    };
    std::vector<Entry> entries;
    for (int i = 1; i <= n; ++i) {
      Entry e{0.0, 0.0, 0, U.DEFAULT_DIA(i)};
      READ_DEFAULT_DIA(e.line.view(), e.dia, e.rough, e.rel);
      entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      if (a.dia != b.dia) return a.dia < b.dia;
      if (a.rough != b.rough) return a.rough < b.rough;
      return a.rel < b.rel;
    });
    for (int i = 1; i <= n; ++i) U.DEFAULT_DIA(i) = entries[i - 1].line;
  }
  if (n == 0) {
    U.DEFAULT_DIA(1) = "No diameters found!";
    n = 1;
  }
  PIPE_ROUGH.NDEFAULT = n;
  PIPE_ROUGH.KSELECTED = 0;
  gui::window_update(U.DEFAULT_DIA);
  gui::window_update(PIPE_ROUGH.NDEFAULT);
  gui::window_update(PIPE_ROUGH.KSELECTED);
}

bool ELEMENT_DIALOG_CAN_SHOW(int IBR) {
  if (IBR < 1 || IBR > BRANCHES.NBRANCH) return false;
  return BRANCHES.NELEM(IBR) > 0 || LAST_ELEMENT_SLOT() < MAX_ELEMENTS;
}

bool ELEMENT_DIALOG_SHOW_BRANCH() {
  const int ib = BRANCHES.ID_CURRENT;
  if (!ELEMENT_DIALOG_CAN_SHOW(ib)) return false;
  if (BRANCHES.NELEM(ib) == 0) {
    if (!INSERT_ELEMENT_GAP(ib, 1)) return false;
    SET_DEFAULT_ELEMENT(ib, 1);
  }
  ELEMENTS.ID_ELEM = std::clamp(ELEMENTS.ID_ELEM, 1, BRANCHES.NELEM(ib));
  SET_ELEMENT_SWITCHES();
  // The strip is drawn in the row view whatever view the caller is in.
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  const int mode = D.IDRAW_MODE;
  if (D.IDRAW_MODE % 2 == 0) D.IDRAW_MODE += 1;
  SELECT_GRAPH_WINDOW(2);
  CHOOSE_ELEMENT(1);
  DRAW();
  D.IDRAW_MODE = mode;
  return true;
}

void SET_BRANCH_SWITCHES() {
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  D.IGREY_PREV = BRANCHES.ID_CURRENT == 1 ? 0 : 1;
  D.IGREY_NEXT = BRANCHES.ID_CURRENT == BRANCHES.NBRANCH ? 0 : 1;
  gui::window_update(D.IGREY_PREV);
  gui::window_update(D.IGREY_NEXT);
}

// The element dialog's own branch stepping: the element is stored first and
// the new branch's element at the same position loaded after.
static int step_branch(int delta) {
  const int target = std::clamp(BRANCHES.ID_CURRENT + delta, 1, std::max(BRANCHES.NBRANCH, 1));
  UPDATE_ELEMENT();
  // An empty branch that cannot get its pipe (the list is full) is not entered.
  if (target == BRANCHES.ID_CURRENT || !ELEMENT_DIALOG_CAN_SHOW(target)) return 1;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  SELECT_GRAPH_WINDOW(1);
  D.IDRAW_MODE = std::max(D.IDRAW_MODE - 1, 0);
  DRAW_BRANCH(BRANCHES.ID_CURRENT, IBLUE(), IRED(), IYELLOW());
  LOAD_BRANCH_PARAMETERS(target);
  DRAW_BRANCH(BRANCHES.ID_CURRENT, IWHITE(), IWHITE(), IYELLOW());
  D.IDRAW_MODE += 1;
  SELECT_GRAPH_WINDOW(2);
  BUILD_DEFAULT_DIAS();
  SET_BRANCH_SWITCHES();
  ROUND_BRANCH_HEADER();
  ELEMENT_DIALOG_SHOW_BRANCH();
  return 1;
}

int PREV1() { return step_branch(-1); }

int NEXT1() { return step_branch(+1); }
