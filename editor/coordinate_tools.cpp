// Construction planes and the tools that edit 3-D positions directly: the
// plane indicator and commands, typing the position of a junction or joint,
// straightening a branch, moving marked points by an offset, setting one
// coordinate of a whole branch, pipe lengths and head changes from the 3-D
// geometry, and the reset of every 3-D position to the plan. Coordinates are
// drawing units: x the position, y the offset, z the elevation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

// Points the coordinate-move tool lists, at most.
constexpr int MAX_MARKED = 500;
// Marker scale of the listed points, and the editor's usual one.
constexpr float MARK_SCALE = 2.0f;
constexpr float NORMAL_SCALE = 0.75f;

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }
bool isometric() { return DRAWING_TOOLS.IDRAW_MODE == 2; }

void show_prompt(const char* prompt) {
  OP_MODE.MODE_TEXT = prompt;
  gui::window_update(OP_MODE.MODE_TEXT);
}

int set_plane(int ID) {
  CONSTRUCT_PLANE.ID_PLANE = ID;
  DISPLAY_CPL(ID);
  return 2;
}

// The branch and joint under the cursor; 0 when no branch is there. A
// branch without elements has only its two ends: the nearer by the foot
// point (the plan pick knows only its start).
int pick(float RX, float RY, int& NJOINT) {
  float rx = RX, ry = RY, tnear = 0.0f, rx1 = 0.0f, ry1 = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f, xn = 0.0f,
        yn = 0.0f, zn = 0.0f;
  int ibr = 0, nnext = 0;
  NJOINT = 0;
  FIND_FITTING_JOINT_ISO(rx, ry, ibr, NJOINT, nnext, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (ibr != 0 && BRANCHES.NELEM(ibr) == 0 && in_plan()) NJOINT = tnear < 0.5f ? 1 : 2;
  return ibr;
}

// The point at joint NJOINT of branch IBR: a junction slot (> 0), minus the
// element slot whose end joint it is (< 0), or 0 for a junction id that
// names no junction.
int point_at_joint(int IBR, int NJOINT) {
  const int n = BRANCHES.NELEM(IBR);
  int id = 0;
  if (NJOINT == 1)
    id = std::abs(BRANCHES.ISTART(IBR));
  else if (NJOINT == std::max(n, 1) + 1)
    id = BRANCHES.IEND(IBR);
  else
    return -(BRANCHES.IELEM_POS(IBR) + NJOINT - 2);
  int slot = 0;
  LOCATE_JUNC_POS(id, slot);
  return slot;
}

float& coordinate(int IWHICH, int axis) {
  if (IWHICH > 0) return JUNCTIONS.JUNC(IWHICH).xyz(axis);
  return ELEMENTS.XYZ_ELEM(axis, -IWHICH);
}

void draw_listed(int ICOLOUR, int IARROW, int IGHOST) {
  for (int k = 1; k <= MOVE_JUNCTION.NASSOC; ++k) DRAW_BRANCH(MOVE_JUNCTION.IBR_LIST(k), ICOLOUR, IARROW, IGHOST);
}

void draw_listed_xor() { draw_listed(IWHITE() ^ IBLUE(), IWHITE() ^ IRED(), IWHITE() ^ IYELLOW()); }

// The position dialogs: "&Ok" is button 1.
int position_dialog(const char* caption, int* junction_id, float* xyz, int n) {
  static const char* const label[] = {"X coord ", "Y coord ", "Z coord "};
  gui::Window w;
  w.caption(caption).background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  if (junction_id) w.text("Junction ").int_field(*junction_id, 4).read_only().new_line();
  for (int k = 0; k < n; ++k) w.text(label[k]).real_field(xyz[k], 7).control_background(gui::WHITE).new_line();
  w.new_line().centre().button("&Ok", {}, 7).default_button().text("  ").button("&Cancel");
  return w.show();
}

// "&Ok" is button 1; VALUE is shown and taken back on Ok.
template <typename R>
int value_dialog(const char* caption, const char* prompt, R& value) {
  gui::Window w;
  w.caption(caption)
      .background_btnface()
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
      .text(prompt)
      .text(" ")
      .real_field(value, 7)
      .control_background(gui::WHITE)
      .new_line()
      .new_line()
      .centre()
      .button("&Ok", {}, 7)
      .default_button()
      .text("  ")
      .button("&Cancel");
  return w.show();
}

void position_in_plan(int IWHICH) {
  if (IWHICH < 0) return;  // joints have no plan position of their own
  VERTEX& v = JUNCTIONS.JUNC(IWHICH);
  int id = v.id;
  float xy[2] = {v.x, v.y};
  if (position_dialog("Schematic coordinate position", &id, xy, 2) != 1) return;
  BUILD_ASSOCIATED_BRANCH();
  draw_listed(IWHITE(), IWHITE(), IWHITE());
  v.x = xy[0];
  v.y = xy[1];
  draw_listed(IBLUE(), IRED(), IYELLOW());
  CHANGED();
}

void position_in_3d(int IBR, int IWHICH) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (IWHICH < 0) {
    M.NASSOC = 1;
    M.IBR_LIST(1) = IBR;
  } else {
    BUILD_ASSOCIATED_BRANCH();
  }
  float xyz[3] = {coordinate(IWHICH, 1), coordinate(IWHICH, 2), coordinate(IWHICH, 3)};
  int id = IWHICH > 0 ? JUNCTIONS.JUNC(IWHICH).id : 0;
  if (position_dialog("Isometric coordinate position", IWHICH > 0 ? &id : nullptr, xyz, 3) != 1) return;
  XORON();
  draw_listed_xor();
  for (int axis = 1; axis <= 3; ++axis) coordinate(IWHICH, axis) = xyz[axis - 1];
  draw_listed_xor();
  XOROFF();
  CHANGED();
}

bool listed(int IWHICH) {
  for (int k = 1; k <= MOVE_JUNCTION.NASSOC; ++k)
    if (MOVE_JUNCTION.IBR_LIST(k) == IWHICH) return true;
  return false;
}

// The offsets dialog of the coordinate move: "&Ok" is button 1.
int offsets_dialog() {
  MOVES_BLOCK& O = MOVES;
  const bool plan = in_plan();
  gui::Window w;
  w.caption(plan ? "Move Schematic Coordinates" : "Move Isometric Coordinates")
      .background_btnface()
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.text("X offset ").real_field(O.XOFF, 7).control_background(gui::WHITE).new_line();
  w.text("Y offset ").real_field(O.YOFF, 7).control_background(gui::WHITE).new_line();
  if (!plan) w.text("Z offset ").real_field(O.ZOFF, 7).control_background(gui::WHITE).new_line();
  w.new_line().centre().button("&Ok", {}, 7).default_button().text("  ").button("&Cancel");
  return w.show();
}

void move_marked_points() {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  const MOVES_BLOCK& O = MOVES;
  const float offset[3] = {static_cast<float>(O.XOFF), static_cast<float>(O.YOFF), static_cast<float>(O.ZOFF)};
  SYMBOL_SCALE(MARK_SCALE);
  COLOUR(IWHITE());
  for (int k = 1; k <= M.NASSOC; ++k) {
    const int p = M.IBR_LIST(k);
    MARK_POINT(p);
    if (in_plan()) {
      if (p <= 0) continue;  // listed joints stay
      JUNCTIONS.JUNC(p).x += offset[0];
      JUNCTIONS.JUNC(p).y += offset[1];
    } else {
      for (int axis = 1; axis <= 3; ++axis) coordinate(p, axis) += offset[axis - 1];
    }
  }
  M.NASSOC = 0;
  SYMBOL_SCALE(NORMAL_SCALE);
  DRAW();
  CHANGED();
}

// The 3-D positions and slots of the branch's end junctions; false when
// either is missing.
bool end_points(int IBR, float* A, float* B, int& NA, int& NB) {
  NA = NB = 0;
  FIND_BRANCH_ISO_COORDS(IBR, A[0], A[1], A[2], NA, B[0], B[1], B[2], NB);
  return NA != 0 && NB != 0;
}

// Every branch with an end at either end junction of IBR (IBR among them).
void draw_neighbours(int IBR, int ICOLOUR, int IARROW, int IGHOST) {
  const int a = std::abs(BRANCHES.ISTART(IBR)), b = BRANCHES.IEND(IBR);
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    const int s = std::abs(BRANCHES.ISTART(i)), e = BRANCHES.IEND(i);
    if (s == a || s == b || e == a || e == b) DRAW_BRANCH(i, ICOLOUR, IARROW, IGHOST);
  }
}

void end_squares(const float* A, const float* B, int ICOL) {
  COLOUR(ICOL);
  SQUARE3(A[0], A[1], A[2]);
  SQUARE3(B[0], B[1], B[2]);
}

// A value written over another: true when it differs.
bool put(float& slot, float value) {
  const bool differs = slot != value;
  slot = value;
  return differs;
}

// Element IEL of branch IBR from its joints; true when a value changed.
bool update_element(int IBR, int IEL) {
  const int n = BRANCHES.NELEM(IBR);
  if (IEL < 1 || IEL > n) return false;
  float P1[3], P2[3];
  if (IEL == 1) {
    int slot = 0;
    FIND_JUNCTION_POS(BRANCHES.ISTART(IBR), slot);
    if (slot == 0) return false;
    for (int c = 1; c <= 3; ++c) P1[c - 1] = JUNCTIONS.JUNC(slot).xyz(c);
  } else {
    const int j = IGET_JPOS(IBR, IEL - 1);
    for (int c = 1; c <= 3; ++c) P1[c - 1] = ELEMENTS.XYZ_ELEM(c, j);
  }
  const int j = IGET_JPOS(IBR, IEL);
  if (IEL == n) {
    int slot = 0;
    FIND_JUNCTION_POS(BRANCHES.IEND(IBR), slot);
    if (slot == 0) return false;
    for (int c = 1; c <= 3; ++c) P2[c - 1] = JUNCTIONS.JUNC(slot).xyz(c);
  } else {
    for (int c = 1; c <= 3; ++c) P2[c - 1] = ELEMENTS.XYZ_ELEM(c, j);
  }
  const float length = VECLEN(P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]);
  const float rise = P2[2] - P1[2];
  const int kind = ELEMENTS.ITYPE_EL(j);
  bool changed = false;
  if (kind == KIND_PIPE) changed |= put(ELEMENTS.EL_DATA(2, j), length);
  // Control valves, nozzles and orifices carry no head change of their own.
  if (kind != KIND_CONTROL_VALVE && kind != KIND_NOZZLE && kind != KIND_ORIFICE)
    changed |= put(ELEMENTS.EL_DATA(1, j), rise);
  return changed;
}

bool update_branch(int IBR) {
  if (BRANCHES.ISTART(IBR) <= 0 || BRANCHES.IDEACTIVATE(IBR) != 0) return false;
  CONVERT_TO_ISO(IBR);
  bool changed = false;
  for (int k = 1; k <= BRANCHES.NELEM(IBR); ++k) changed |= update_element(IBR, k);
  return changed;
}

// Lengths and head changes are analysis input: a new value is a change to
// save, and results computed from the old ones no longer hold.
void geometry_changed(bool changed) {
  if (!changed) return;
  CHANGED();
  SET_CALC_INVALID();
}

}  // namespace

// ---- Plane indicator and plane commands ----

void DISPLAY_CPL(int ID) {
  Text<6>& shown = CURSOR_POSITION.ID_PLANE_STR;
  // The plan view under the element dialog's strip or the clone tool's
  // held drawing is still the plan view.
  const int view = SHOWN_DRAW_MODE();
  if (view == 0 || view == 1)
    shown = "Scheme";
  else if (ID == 1)
    shown = "CPL=XY";
  else if (ID == 2)
    shown = "CPL=YZ";
  else if (ID == 3)
    shown = "CPL=ZX";
  else if (ID == 4)
    shown = "Coord.";
  gui::window_update(shown);
}

int CPL_CHANGE_XY() { return set_plane(1); }
int CPL_CHANGE_YZ() { return set_plane(2); }
int CPL_CHANGE_ZX() { return set_plane(3); }

int PLANE_OFFSET() {
  CONSTRUCT_PLANE_BLOCK& C = CONSTRUCT_PLANE;
  static const char* const caption[] = {"Construction Plane Elevation", "Construction Plane Position",
                                        "Construction Plane Offset"};
  static const char* const prompt[] = {"Enter elevation", "Enter position", "Enter offset"};
  const int p = std::clamp(C.ID_PLANE, 1, 3);
  float value = 0.0f - C.CPL(4, p);
  if (value_dialog(caption[p - 1], prompt[p - 1], value) == 1) C.CPL(4, p) = -value;
  return 2;
}

void MARK_POINT(int IWHICH) {
  if (IWHICH == 0) return;
  if (in_plan()) {
    if (IWHICH > 0) SQUARE(JUNCTIONS.JUNC(IWHICH).x, JUNCTIONS.JUNC(IWHICH).y);
  } else if (isometric()) {
    SQUARE3(coordinate(IWHICH, 1), coordinate(IWHICH, 2), coordinate(IWHICH, 3));
  }
}

// ---- Tool toggles ----

namespace {

int toggle_tool(int& S, bool clear_begin, const char* prompt) {
  if (clear_begin) DRAWING_TOOLS.IBEGIN = 0;
  if (S == 0) {
    CLEAR_MODES();
    S = 1;
    OP_MODE.MODE_TEXT = prompt;
  } else {
    S = 0;
    OP_MODE.MODE_TEXT = "";
  }
  gui::window_update(S);
  gui::window_update(OP_MODE.MODE_TEXT);
  return 2;
}

}  // namespace

int JUNCTION_POSITION() {
  return toggle_tool(DRAWING_TOOLS.IJUNC_POSITION, true, "Select junction or joint for new position");
}
int ISTRAIGHT_ISO_BRANCH() {
  return toggle_tool(DRAWING_TOOLS.ISTRAIGHT, true, "Select iso branch for straightening");
}
int MOVE_GEO_TOGGLE() {
  return toggle_tool(DRAWING_TOOLS.MOVE_GEO, false, "Select coordinates for move | Perform move");
}

// ---- Click handlers ----

void JUNCTION_POSITION_SELECT(char& CH, float& RX, float& RY) {
  if (CH != ' ') return;
  int njoint = 0;
  const int ibr = pick(RX, RY, njoint);
  if (ibr == 0) return;
  MOVE_JUNCTION.IWHICH = point_at_joint(ibr, njoint);
  if (MOVE_JUNCTION.IWHICH == 0) return;
  if (in_plan())
    position_in_plan(MOVE_JUNCTION.IWHICH);
  else
    position_in_3d(ibr, MOVE_JUNCTION.IWHICH);
}

void STRAIGHTEN(char& CH, float& RX, float& RY) {
  if (CH != ' ' || !isometric()) return;
  int njoint = 0;
  const int ibr = pick(RX, RY, njoint);
  if (ibr == 0) return;
  CONVERT_TO_ISO(ibr);
  float A[3] = {}, B[3] = {};
  int na = 0, nb = 0;
  if (!end_points(ibr, A, B, na, nb)) return;
  const int n = BRANCHES.NELEM(ibr);
  const float steps = static_cast<float>(std::max(n, 1));
  XORON();
  DRAW_BRANCH(ibr, IWHITE() ^ IBLUE(), IWHITE() ^ IRED(), IWHITE() ^ IYELLOW());
  for (int k = 1; k <= n; ++k) {
    const int j = IGET_JPOS(ibr, k);
    for (int c = 1; c <= 3; ++c)
      ELEMENTS.XYZ_ELEM(c, j) = A[c - 1] + static_cast<float>(k) * (B[c - 1] - A[c - 1]) / steps;
  }
  DRAW_BRANCH(ibr, IWHITE() ^ IBLUE(), IWHITE() ^ IRED(), IWHITE() ^ IYELLOW());
  XOROFF();
  CHANGED();
}

void MARK_NEAR_JUNCTION_ISO(float RX, float RY) {
  int njoint = 0;
  const int ibr = pick(RX, RY, njoint);
  if (ibr == 0) return;
  const int p = point_at_joint(ibr, njoint);
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  if (p == 0 || M.NASSOC >= MAX_MARKED || listed(p)) return;
  M.NASSOC += 1;
  M.IBR_LIST(M.NASSOC) = p;
  SYMBOL_SCALE(MARK_SCALE);
  COLOUR(IGREEN());
  MARK_POINT(p);
  SYMBOL_SCALE(NORMAL_SCALE);
}

void MOVE_GEOMETRY(char& CH, float& RX, float& RY) {
  if (CH == ' ') {
    MARK_NEAR_JUNCTION_ISO(RX, RY);
    return;
  }
  if (MOVE_JUNCTION.NASSOC < 1) return;
  if (offsets_dialog() == 1) move_marked_points();  // Cancel keeps the marks
}

// ---- Branch coordinate ----

namespace {

int set_direction(int D) {
  DRAWING_TOOLS.ISO_BRANCH = 0;
  DIRECTION.IDIRECT = D;
  return 2;
}

}  // namespace

int JUNC_X() { return set_direction(1); }
int JUNC_Y() { return set_direction(2); }
int JUNC_Z() { return set_direction(3); }

int ISO_BRANCH_MODE() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  if (T.ISO_BRANCH == 1) {
    T.ISO_BRANCH = 0;
    show_prompt("");
    return 2;
  }
  static const char* const prompt[] = {"Select branch for new position", "Select branch for new offset",
                                       "Select branch for new elevation"};
  static const char* const caption[] = {"Branch Position", "Branch offset", "Branch Elevation"};
  static const char* const label[] = {"Enter position", "Enter offset", "Enter elevation"};
  CLEAR_MODES();
  const int d = DIRECTION.IDIRECT;
  if (d < 1 || d > 3) {
    T.ISO_BRANCH = 0;  // no coordinate chosen yet
    show_prompt("");
    return 2;
  }
  T.ISO_BRANCH = 1;
  COORDINATE_VALUE_BLOCK& V = COORDINATE_VALUE;
  V.TEST1 = V.POSITION;
  show_prompt(prompt[d - 1]);
  if (value_dialog(caption[d - 1], label[d - 1], V.TEST1) == 1) V.POSITION = static_cast<float>(V.TEST1);
  return 2;
}

void BRANCH_POSITION(char& CH, float& RX, float& RY) {
  const int d = DIRECTION.IDIRECT;
  if (CH != ' ' || d < 1 || d > 3) return;
  int njoint = 0;
  const int ibr = pick(RX, RY, njoint);
  if (ibr == 0 || BRANCHES.ISTART(ibr) < 0) return;
  CONVERT_TO_ISO(ibr);
  float A[3] = {}, B[3] = {};
  int na = 0, nb = 0;
  if (!end_points(ibr, A, B, na, nb)) return;
  const bool iso = isometric();
  if (iso) {
    end_squares(A, B, IWHITE());
    draw_neighbours(ibr, IWHITE(), IWHITE(), IYELLOW());
    CHANGED();
  }
  const float value = COORDINATE_VALUE.POSITION;
  JUNCTIONS.JUNC(na).xyz(d) = value;
  JUNCTIONS.JUNC(nb).xyz(d) = value;
  for (int k = 1; k <= BRANCHES.NELEM(ibr) - 1; ++k) ELEMENTS.XYZ_ELEM(d, IGET_JPOS(ibr, k)) = value;
  CHANGED();
  if (iso) {
    A[d - 1] = B[d - 1] = value;
    end_squares(A, B, IRED());
    draw_neighbours(ibr, IBLUE(), IRED(), IYELLOW());
  }
}

// ---- Geometry update ----

int GEO_TOGGLE() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  if (T.IGEO_UPDATE == 1) {
    T.IGEO_UPDATE = 0;
    show_prompt("");
  } else {
    CLEAR_MODES();
    T.IGEO_UPDATE = 1;
    int element = 1, branch = 0, system = 0;
    gui::Window w;
    w.caption("Geometric element property update")
        .background_btnface()
        .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
        .begin_radio_group()
        .radio_button("&Element", element)
        .new_line()
        .radio_button("&Branch", branch)
        .new_line()
        .radio_button("&System", system)
        .new_line()
        .new_line()
        .centre()
        .button("&Ok", {}, 7)
        .default_button()
        .text(" ")
        .button("&All", {}, 7)
        .text(" ")
        .button("&Cancel", {}, 7);
    const int pressed = w.show();
    static const char* const prompt[] = {"Select elements for geometry update", "Select branches for geometry update",
                                         "Select systems for geometry update"};
    T.MODE_GEO = system == 1 ? 3 : (branch == 1 ? 2 : 1);
    show_prompt(prompt[T.MODE_GEO - 1]);
    if (pressed == 2) {
      GEO_UPDATE_ALL();
      T.MODE_GEO = 0;
      T.IGEO_UPDATE = 0;
      show_prompt("");
    }
  }
  gui::window_update(T.IGEO_UPDATE);
  gui::window_update(OP_MODE.MODE_TEXT);
  return 2;
}

void GEO_UPDATE_ALL() {
  bool changed = false;
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) changed |= update_branch(b);
  geometry_changed(changed);
}

void GEO_UPDATE_BRANCH(int IBR) { geometry_changed(update_branch(IBR)); }

void GEO_UPDATE_ELEM(int IBR, int IEL) { geometry_changed(update_element(IBR, IEL)); }

// ---- Reset to the plan ----

int IRESET_ISO_COORD() {
  gui::Window w;
  w.caption("Reset Iso Coordinates")
      .background_btnface()
      .icon(gui::Icon::EXCLAMATION)
      .text("This will remove all isometric data.")
      .new_line()
      .text("Are you sure?")
      .new_line()
      .new_line()
      .centre()
      .button("&Yes", {}, 7)
      .default_button()
      .text("  ")
      .button("&Cancel");
  if (w.show() != 1) return 2;
  for (int i = 1; i <= MAX_JUNCTIONS; ++i) {
    VERTEX& v = JUNCTIONS.JUNC(i);
    v.xyz(1) = UNPLACED_3D;
    v.xyz(2) = v.xyz(3) = 0.0f;
  }
  for (int j = 1; j <= MAX_ELEMENTS; ++j) {
    ELEMENTS.XYZ_ELEM(1, j) = UNPLACED_3D;
    ELEMENTS.XYZ_ELEM(2, j) = ELEMENTS.XYZ_ELEM(3, j) = 0.0f;
  }
  for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
    CHECK_PROPORTION(b);
    CONVERT_TO_ISO(b);
  }
  if (isometric()) DRAW();
  CHANGED();
  return 2;
}
