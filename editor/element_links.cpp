// Links between two elements of different branches: ganged valves, coupled
// heat exchangers and knockout pairs. The tools that create and delete them,
// the move of link and controller symbols, the hit test and the lookups the
// link drawing shares. Links are tied to their elements by the number both
// carry in IEL_DATA(4), never by table position.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

constexpr int VALVE_LINK = 0, HEX_LINK = 1, KNOCKOUT_LINK = 2;

// The prompts of one creation tool.
struct Tool {
  int kind;
  const char* wrong_kind;  // nullptr: every element will do
  const char* linked;
  const char* second;
  const char* ready;
};

const Tool VALVE_TOOL{VALVE_LINK, "Choose Ball, Gate, Butterfly, Globe or Angle valve only",
                      "Link already found on this valve, select new pair", "Choose second valve",
                      "Select valves to be linked"};
const Tool HEX_TOOL{HEX_LINK, "Choose Heat exchanger hot or cold only",
                    "Link already found on this heat exchanger, select new pair", "Choose second heat exchanger",
                    "Select heat exchangers to be linked"};
const Tool KNOCKOUT_TOOL{KNOCKOUT_LINK, nullptr, "Link already found on this element, select new pair",
                         "Choose second element", "Select knockout branches"};

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }

float pick_tolerance() {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  SCREEN_EXTENT(x1, y1, x2, y2);
  return 0.025f * (x2 - x1);
}

void prompt(const char* text) {
  OP_MODE.MODE_TEXT = text;
  gui::window_update(OP_MODE.MODE_TEXT);
}

bool kind_fits(const Tool& tool, int kind) {
  if (tool.kind == VALVE_LINK) return IVALVE_TEST(kind) == 1;
  if (tool.kind == HEX_LINK) return IHEX_TEST(kind) != 0;
  return true;
}

bool dialog_ok(int answer) { return answer == 1; }

// The choice and the exchanger data of the two heat-exchanger dialogs; Ok = 1.
int hex_dialog(const char* caption, int& counter, float& area, float& coeff) {
  int parallel = 1 - counter;
  gui::Window w;
  w.caption(caption).background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.begin_radio_group().radio_button("Counter flow", counter).new_line().radio_button("Parallel flow", parallel);
  w.new_line().text("Area        ").real_field(area, 12).text(" m^2");
  w.new_line().text("Coefficient ").real_field(coeff, 12).text(" W/m^2/K");
  w.new_line().centre().button("Ok").default_button().button("Cancel");
  return w.show();
}

void create_link(const Tool& tool, float RX, float RY, int invert, float area, float coeff) {
  CHANGED();
  LINKS_BLOCK& L = LINKS;
  int number = 0;
  for (int k = 1; k <= L.NLINK_DEF; ++k) number = std::max(number, L.LINK_REF(k));
  LINK_DATA.NLINK_COUNT = number + 1;
  ELEMENTS.IEL_DATA(4, LINK_DATA.ISELECTED_LINK1) = LINK_DATA.NLINK_COUNT;
  ELEMENTS.IEL_DATA(4, LINK_DATA.ISELECTED_LINK2) = LINK_DATA.NLINK_COUNT;
  const int n = ++L.NLINK_DEF;
  L.LINK_REF(n) = LINK_DATA.NLINK_COUNT;
  L.LINK_TYPE(n) = tool.kind;
  L.LINK_INVERT(n) = invert;
  L.XY_LINK(1, n) = RX;
  L.XY_LINK(2, n) = RY;
  L.HEAT_AREA(n) = area;
  L.HEAT_COEFF(n) = coeff;
  if (!in_plan()) return;
  COLOUR(IRED());
  SQUARE(RX, RY);
  DRAW_LINK(std::min(LINK_DATA.ISELECTED_BRANCH1, LINK_DATA.ISELECTED_BRANCH2), IMAGENTA(), IRED(), 0);
}

// The positioning click: the tool's dialog, then the link on Ok.
void place_link(const Tool& tool, float RX, float RY) {
  int invert = 1;
  float area = 0.0f, coeff = 0.0f;
  bool create = true;
  if (tool.kind == VALVE_LINK) {
    int ganged = 0;
    gui::Window w;
    w.caption("Valve link").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
    w.begin_radio_group().radio_button("Invert", invert).new_line().radio_button("Ganged", ganged);
    w.new_line().centre().button("Ok").default_button().button("Cancel");
    create = dialog_ok(w.show());
  } else if (tool.kind == HEX_LINK) {
    create = dialog_ok(hex_dialog("Heat exchanger link", invert, area, coeff));
  }
  if (create) create_link(tool, RX, RY, tool.kind == KNOCKOUT_LINK ? 1 : invert, area, coeff);
  CLEAR_LINK_PICKS();
  prompt(tool.ready);
}

void draw_with_pick(int ibr, int pos) {
  HIGHLIGHT_ELEMENT.IELM_HIGH = pos;
  HIGHLIGHT_ELEMENT.IHCOLOUR = IGREEN();
  DRAW_BRANCH(ibr, IBLUE(), IRED(), IYELLOW());
  HIGHLIGHT_ELEMENT.IELM_HIGH = 0;
}

void draw_normally(int ibr) {
  if (ibr >= 1 && ibr <= BRANCHES.NBRANCH) DRAW_BRANCH(ibr, IBLUE(), IRED(), IYELLOW());
}

// Picks the element under the cursor as one end of a new link.
void pick_element(const Tool& tool, float RX, float RY) {
  int ibr = 0, nj = 0, njn = 0;
  float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  float cx = RX, cy = RY;
  FIND_FITTING_JOINT_ISO(cx, cy, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
  BRANCHES.ID_CURRENT = ibr;
  if (ibr < 1 || ibr > BRANCHES.NBRANCH || BRANCHES.ISTART(ibr) < 0 || BRANCHES.NELEM(ibr) < 1) return;
  const int pos = std::max(1, std::min(nj, njn));
  ELEMENTS.ID_ELEM = pos;
  const int jpos = BRANCHES.IELEM_POS(ibr) + pos - 1;
  LINK_DATA_BLOCK& D = LINK_DATA;
  const bool knockout = tool.kind == KNOCKOUT_LINK;
  if (!kind_fits(tool, ELEMENTS.ITYPE_EL(jpos))) {
    prompt(tool.wrong_kind);
    draw_normally(ibr);
    if (D.ISELECTED_BRANCH1 != 0) draw_normally(D.ISELECTED_BRANCH1);
    // The first pick stays recorded though its mark is gone.
    D.ISELECTED_LINK2 = 0;
    D.ISELECTED_BRANCH2 = 0;
    D.LINK_CREATION_STATE = 0;
  } else if (ELEMENTS.IEL_DATA(4, jpos) != 0) {
    if (knockout) CHANGED();
    prompt(tool.linked);
    draw_normally(ibr);
    if (D.ISELECTED_BRANCH1 != 0) draw_normally(D.ISELECTED_BRANCH1);
    CLEAR_LINK_PICKS();
  } else if (D.ISELECTED_LINK1 == 0) {
    if (knockout) CHANGED();
    D.ISELECTED_LINK1 = jpos;
    D.ISELECTED_BRANCH1 = ibr;
    draw_with_pick(ibr, pos);
    prompt(tool.second);
  } else if (ibr != D.ISELECTED_BRANCH1) {
    if (knockout) CHANGED();
    D.ISELECTED_LINK2 = jpos;
    D.ISELECTED_BRANCH2 = ibr;
    draw_with_pick(ibr, pos);
    D.LINK_CREATION_STATE = 1;
    prompt("Position link symbol");
  }
}

// A left click on no branch in the heat-exchanger tool edits the link there.
void edit_hex_link(float RX, float RY) {
  if (!in_plan()) return;
  const int k = IFIND_LINK(RX, RY);
  if (k == 0 || LINKS.LINK_TYPE(k) != HEX_LINK) return;
  const int number = LINKS.LINK_REF(k);
  DRAW_LINK1(number, IWHITE(), IWHITE(), 0);
  int counter = LINKS.LINK_INVERT(k);
  float area = LINKS.HEAT_AREA(k), coeff = LINKS.HEAT_COEFF(k);
  if (dialog_ok(hex_dialog("Edit Heat exchanger", counter, area, coeff))) {
    LINKS.LINK_INVERT(k) = counter;
    LINKS.HEAT_AREA(k) = area;
    LINKS.HEAT_COEFF(k) = coeff;
    // Changed exchanger data must not be lost without the save question.
    CHANGED();
  }
  CLEAR_LINK_PICKS();
  DRAW_LINK1(number, IMAGENTA(), IRED(), 0);
}

bool no_branch_at(float RX, float RY) {
  int ibr = 0, nj = 0, njn = 0;
  float t = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  float cx = RX, cy = RY;
  FIND_FITTING_JOINT_ISO(cx, cy, ibr, nj, njn, t, rx1, ry1, x, y, z, xn, yn, zn);
  return ibr == 0;
}

void link_tool(const Tool& tool, char CH, float RX, float RY) {
  if (CH == '!') {
    // Links are drawn in the plan view only: elsewhere there is nothing to point at.
    if (!in_plan()) return;
    const int k = IFIND_LINK(RX, RY);
    if (k == 0) return;
    DELETE_LINK(k, tool.kind);
    if (tool.kind == KNOCKOUT_LINK) CHANGED();
    return;
  }
  if (CH != ' ') return;
  // A link's symbol is a plan position: the projected cursor of another
  // view would put it at an unrelated place.
  if (!in_plan()) return;
  const bool full = LINKS.NLINK_DEF >= MAX_LINKS;
  if (LINK_DATA.LINK_CREATION_STATE == 0) {
    if (tool.kind == HEX_LINK && no_branch_at(RX, RY)) {
      edit_hex_link(RX, RY);
      return;
    }
    if (!full) pick_element(tool, RX, RY);
  } else if (LINK_DATA.LINK_CREATION_STATE == 1 && !full) {
    place_link(tool, RX, RY);
  }
}

// The link (move, > 0) or controller (< 0) drawn at its symbol in colours.
void draw_moved(int which, int ICOL1, int ICOL2, int MODE) {
  if (which > 0)
    DRAW_LINK1(LINKS.LINK_REF(which), ICOL1, ICOL2, MODE);
  else
    DRAW_CONTROLLER(-which, ICOL1, ICOL2, MODE);
}

// Set by a drag step that really moved the symbol; the release counts it.
// not reset: set by a drag step and cleared by the drag's release
bool g_moved = false;

}  // namespace

void ELEMENT_LINK(char& CH, float& RX, float& RY) { link_tool(VALVE_TOOL, CH, RX, RY); }
void ELEMENT_LINK_HEX(char& CH, float& RX, float& RY) { link_tool(HEX_TOOL, CH, RX, RY); }
void ELEMENT_LINK_KNOCKOUT(char& CH, float& RX, float& RY) { link_tool(KNOCKOUT_TOOL, CH, RX, RY); }

void DELETE_LINK(int ILINK, int ITYPE_TO_DELETE) {
  LINKS_BLOCK& L = LINKS;
  if (ILINK < 1 || ILINK > L.NLINK_DEF || L.LINK_TYPE(ILINK) != ITYPE_TO_DELETE) return;
  const int number = L.LINK_REF(ILINK);
  bool erased = false, carried = false;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    for (int k = 1; k <= BRANCHES.NELEM(i); ++k) {
      int& ref = ELEMENTS.IEL_DATA(4, IGET_JPOS(i, k));
      if (ref != number) continue;
      if (!erased && in_plan()) DRAW_LINK(i, IWHITE(), IWHITE(), 0);
      erased = true;
      ref = 0;
      carried = true;
    }
  }
  if (!carried) return;
  CHANGED();
  REMOVE_LINK_RECORD(ILINK);
  if (in_plan())
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i) DRAW_LINK(i, IMAGENTA(), IRED(), 0);
  if (L.NLINK_DEF == 0) LINK_DATA.NLINK_COUNT = 0;
}

void GET_LINK(int I, int& IBEGIN_ELEM, float& RX1, float& RY1, float& RX2, float& RY2, float& RXLINK,
              float& RYLINK, int& JLINK, int& ISTAT) {
  ISTAT = 1;
  const int n = BRANCHES.NELEM(I);
  if (IBEGIN_ELEM > n) {
    IBEGIN_ELEM = n + 1;
    JLINK = -1;
    return;
  }
  for (int k = std::max(IBEGIN_ELEM, 1); k <= n; ++k) {
    const int j = IGET_JPOS(I, k);
    int match = 0, ib = 0, ie = 0, isys = 0;
    FIND_MATCHING_LINK(j, match, ib, ie, isys);
    if (match == 0) continue;
    int found = 1;
    FIND_FITTING_CENTRE(I, k, RX1, RY1);
    FIND_FITTING_CENTRE2(match, RX2, RY2, found);
    if (found != 0) continue;
    for (int l = 1; l <= LINKS.NLINK_DEF; ++l) {
      if (LINKS.LINK_REF(l) != ELEMENTS.IEL_DATA(4, j)) continue;
      RXLINK = LINKS.XY_LINK(1, l);
      RYLINK = LINKS.XY_LINK(2, l);
      JLINK = l;
      ISTAT = 0;
      IBEGIN_ELEM = k + 1;
      return;
    }
  }
  IBEGIN_ELEM = n + 1;
}

int IFIND_LINK(float X, float Y) {
  const float tolerance = pick_tolerance();
  float best = 1.0e30f;
  int result = 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    int next = 1;
    for (;;) {
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0, t = 0, d1 = 0, d2 = 0;
      int link = 0, istat = 1, jend = 0;
      GET_LINK(i, next, x1, y1, x2, y2, sx, sy, link, istat);
      if (istat != 0) break;
      GET_DIST_LINE(x1, y1, sx, sy, X, Y, d1, jend, t);
      GET_DIST_LINE(x2, y2, sx, sy, X, Y, d2, jend, t);
      const float d = std::min(d1, d2);
      if (d < best && d < tolerance) {
        best = d;
        result = link;
      }
    }
  }
  return result;
}

int IHEX_TEST(int I) {
  if (I == KIND_HEATEX_COLD) return 1;
  if (I == KIND_HEATEX_HOT) return 2;
  return 0;
}

void FIND_FITTING_CENTRE(int IWHICH, int NFITTING, float& RX1, float& RY1) {
  float xa = 0, ya = 0, xb = 0, yb = 0;
  FIND_BRANCH_COORDS(IWHICH, xa, ya, xb, yb);
  CHECK_PROPORTION(IWHICH);
  CONVERT_TO_ISO(IWHICH);
  const float EP2 = ELEMENTS.EL_PROPORTION(IGET_JPOS(IWHICH, NFITTING));
  const float EP1 = NFITTING <= 1 ? 0.0f : ELEMENTS.EL_PROPORTION(IGET_JPOS(IWHICH, NFITTING - 1));
  const float t = (EP1 + EP2) / 2.0f;
  RX1 = xa + t * (xb - xa);
  RY1 = ya + t * (yb - ya);
}

void FIND_FITTING_CENTRE2(int JPOS, float& RX1, float& RY1, int& ISTAT) {
  int ib = 0, ie = 0;
  FIND_BRANCH_POSITION(JPOS, ib, ie);
  if (ib == 0 || ie == 0) {
    ISTAT = 1;
    return;
  }
  FIND_FITTING_CENTRE(ib, ie, RX1, RY1);
  ISTAT = 0;
}

int RESET_ALL_LINKS() {
  bool removed = LINKS.NLINK_DEF > 0;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    bool linked = false;
    for (int k = 1; k <= BRANCHES.NELEM(i) && !linked; ++k) linked = ELEMENTS.IEL_DATA(4, IGET_JPOS(i, k)) != 0;
    if (linked && in_plan()) DRAW_LINK(i, IWHITE(), IWHITE(), 0);
  }
  LINKS = LINKS_BLOCK();
  const int last = std::min(LAST_ELEMENT_SLOT(), MAX_ELEMENTS);
  for (int j = 1; j <= last; ++j) {
    if (ELEMENTS.IEL_DATA(4, j) != 0) removed = true;
    ELEMENTS.IEL_DATA(4, j) = 0;
  }
  LINK_DATA.NLINK_COUNT = 0;
  // Removed links must not be lost without the save question.
  if (removed) CHANGED();
  return 2;
}

void LINK_MOVE_SELECT(char& CH, float& RX, float& RY) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (CH != ' ') {
    FIRST_MOVE.MOVE_FIRST = false;
    return;
  }
  M.IWHICH = 0;
  FIRST_MOVE.MOVE_FIRST = false;
  g_moved = false;
  const int link = IFIND_LINK(RX, RY);
  const int cont = link == 0 ? IFIND_CONT(RX, RY) : 0;
  if (link == 0 && cont == 0) return;
  FIRST_MOVE.MOVE_FIRST = true;
  if (!in_plan()) return;
  if (link != 0) {
    M.RXOLD = LINKS.XY_LINK(1, link);
    M.RYOLD = LINKS.XY_LINK(2, link);
    M.IWHICH = link;
  } else {
    M.RXOLD = CONTROLLERS.XY_CONT(1, cont);
    M.RYOLD = CONTROLLERS.XY_CONT(2, cont);
    M.IWHICH = -cont;
  }
}

void LINK_MOVE(char CH, float RX, float RY) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (CH != ' ' || M.IWHICH == 0 || !in_plan()) return;
  const float step = JUNCTIONS.SNAP_SIZE(1);
  // A step of 0 would give NaN positions.
  if (DRAWING_TOOLS.ISNAP_MODE == 1 && step > 0.0f) {
    RX = std::round(RX / step) * step;
    RY = std::round(RY / step) * step;
  }
  if (!(std::fabs(RX - M.RXOLD) > 1.0e-6f || std::fabs(RY - M.RYOLD) > 1.0e-6f)) return;
  const int lines = IMAGENTA() ^ IWHITE(), box = IRED() ^ IWHITE();
  // The old picture goes: the normal drawing on the first step (its filled
  // box hides the legs, so an XOR over it would leave them), the last XOR
  // picture afterwards.
  if (!g_moved) {
    draw_moved(M.IWHICH, IWHITE(), IWHITE(), 0);
    XORON();
  } else {
    XORON();
    draw_moved(M.IWHICH, lines, box, 1);
  }
  M.RXOLD = RX;
  M.RYOLD = RY;
  if (M.IWHICH > 0) {
    LINKS.XY_LINK(1, M.IWHICH) = RX;
    LINKS.XY_LINK(2, M.IWHICH) = RY;
  } else {
    CONTROLLERS.XY_CONT(1, -M.IWHICH) = RX;
    CONTROLLERS.XY_CONT(2, -M.IWHICH) = RY;
  }
  draw_moved(M.IWHICH, lines, box, 1);
  XOROFF();
  g_moved = true;
}

void FIX_LINK() {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (M.IWHICH == 0) return;
  XOROFF();
  FIRST_MOVE.MOVE_FIRST = false;
  draw_moved(M.IWHICH, IMAGENTA(), IRED(), 0);
  M.IWHICH = 0;
  // A moved symbol must not be lost without the save question; what the
  // white erasing took from the lines under the old symbol, and the pixels
  // the XOR picture left, come back with a redraw of the whole drawing.
  if (g_moved) {
    CHANGED();
    DRAW();
  }
  g_moved = false;
}
