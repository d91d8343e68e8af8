// "Element details": the elements of one branch added, inserted, deleted,
// stepped through, named and given a kind from the palette, each kind's
// input panel shown in a frame and the element row drawn in graphics
// window 2. The model changes while the dialog is open; Cancel puts back the
// copy of the network taken when it opened.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"
#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/view3d.h"
#include "model/file_common.h"
#include "model/model.h"
#include "model/snapshot.h"
#include "platform/gui.h"
#include "solver/solver.h"

NOT_OK_DATA_BLOCK NOT_OK_DATA;
CONTROL_BLOCK CONTROL;

namespace {

// Graphics window 2, the element strip: 560 x 100 pixels, 100 units wide.
constexpr int STRIP_WIDTH = 560;
constexpr int STRIP_HEIGHT = 100;
constexpr float STRIP_UNITS = 100.0f;
constexpr int FRAME_PASSES = 4;
constexpr int KIND_BOX_WIDTH = 16;  // the longest kind name, "Centrifugal pump"

// not reset: set when each element dialog starts
int g_closed_by = 0;     // 11 "&Ok", 12 "&Cancel" once NOT_OK let it close
int g_count_press = 0;   // palette calls since the dialog started

int current_slot() { return IGET_JPOS(BRANCHES.ID_CURRENT, ELEMENTS.ID_ELEM); }

void refresh_element() {
  gui::window_update(ELEMENTS.ID_ELEM);
  gui::window_update(ELEMENTS_TEXT.ELEMENT_NAME_DUMMY);
  gui::window_update(ELEM_NAME.ELEMENT_DUMMY);
  for (int i = KIND_FIRST_ELEMENT; i <= KIND_LAST_ELEMENT; ++i) gui::window_update(PROPS.ISELECT(i));
}

// Shows the panel of the buffer's kind in the frame; nothing for a code
// outside 1..18.
void show_kind_panel(int kind) {
  switch (static_cast<ElementKind>(kind)) {
    case KIND_CENTRIFUGAL_PUMP: CENTRIPUMP_INPUT(); break;
    case KIND_PD_PUMP: PDPUMP_INPUT(); break;
    case KIND_PIPE: PIPE_INPUT(); break;
    case KIND_BEND: BEND_INPUT(); break;
    case KIND_BALL_VALVE:
    case KIND_GATE_VALVE:
    case KIND_BUTTERFLY_VALVE: VALVE1_INPUT(); break;
    case KIND_GLOBE_VALVE:
    case KIND_ANGLE_VALVE: VALVE2_INPUT(); break;
    case KIND_CHECK_VALVE: VALVE3_INPUT(); break;
    case KIND_CONTROL_VALVE: CONTROL_INPUT(); break;
    case KIND_NOZZLE: NOZZLE_INPUT(); break;
    case KIND_FILTER: FILTER_INPUT(); break;
    case KIND_ORIFICE: ORIFICE_INPUT(); break;
    case KIND_RESERVOIR: RESERVOIR_INPUT(); break;
    case KIND_HEATEX_COLD:
    case KIND_HEATEX_HOT: GENERAL_INPUT(1); break;
    case KIND_GENERAL: GENERAL_INPUT(0); break;
    case KIND_TEE_END:
    case KIND_TEE_START:
    case KIND_ENLARGEMENT:
    case KIND_REDUCER:
    case KIND_NULL: break;  // no panel
  }
}

// The element at position POS of the current branch becomes current, the
// element shown before stored first.
int go_to(int pos) {
  UPDATE_ELEMENT();
  ELEMENTS.ID_ELEM = pos;
  SET_ELEMENT_SWITCHES();
  CHOOSE_ELEMENT(1);
  DRAW();
  return 1;
}

// A new default pipe at position POS; the list full: the warning only.
int new_element_at(int pos) {
  const int ib = BRANCHES.ID_CURRENT;
  UPDATE_ELEMENT();
  if (!INSERT_ELEMENT_GAP(ib, pos)) return 1;
  ELEMENTS.ID_ELEM = pos;
  SET_DEFAULT_ELEMENT(ib, pos);
  CHOOSE_ELEMENT(1);
  SET_ELEMENT_SWITCHES();
  DRAW();
  CHANGED();
  return 1;
}

// The shown view of the network window into VIEWS, as a file save keeps it.
void keep_view() {
  if (DRAWING_TOOLS.IDRAW_MODE == 0) {
    TRSAVE(VIEWS.ARRAY.plane(1));
  } else {
    TRSAVE_3D(VIEWS.ARRAY_3D);
    TRSAVE(VIEWS.ARRAY.plane(2));
  }
}

void restore_view() {
  if (DRAWING_TOOLS.IDRAW_MODE / 2 == 0) {
    TRREST(VIEWS.ARRAY.plane(1));
  } else {
    TRREST(VIEWS.ARRAY.plane(2));
    TRREST_3D(VIEWS.ARRAY_3D);
  }
}

int ok_or_cancel(int button) {
  const int r = NOT_OK();
  if (r == 0) g_closed_by = button;
  return r;
}

// Three 40-pixel buttons to a row, six rows, rows laid one under the other:
// the buttons keep their own size whatever the font.
void build_palette(gui::Window& w) {
  w.begin_radio_group();
  for (int k = KIND_FIRST_ELEMENT; k <= KIND_LAST_ELEMENT; ++k) {
    if (k > 1 && (k - 1) % 3 == 0) w.new_line();
    const ElementKindFacts& kind = KIND_FACTS(k);
    w.picture_radio(kind.picture, kind.picture, kind.picture, PROPS.ISELECT(k))
        .tooltip(kind.tip)
        .callback(IWHICH_PROP_DIALOGS);
  }
}

void open_strip_window(gui::Window& w) {
  SET_GRAPH_WINDOW_HOST(w);
  PREPARE_GRAPH_WINDOW(2);
  SET_NEW_LINE_REQ(1);
  SET_WINDOWS_SIZE(STRIP_WIDTH, STRIP_HEIGHT, STRIP_UNITS, STRIP_UNITS * STRIP_HEIGHT / STRIP_WIDTH, 0);
  GSLINI(900001, 0);
  SELECT_GRAPH_WINDOW(2);
}

int show_dialog() {
  static const bool registered = (REGISTER_ELEMENT_PICTURES(), true);
  (void)registered;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  gui::Window w;
  w.caption("Element details")
      .background_btnface()
      .style(gui::NO_SYSMENU | gui::NO_FRAME)
      .position(15, 36)
      .startup_callback(IATT)
      .close_callback([] { return g_closed_by != 0 ? 0 : 1; })  // only "&Ok" and "&Cancel" close it
      .open_box(gui::BoxStyle::SUNKEN)
      .text("Branch : ")
      .int_field(BRANCHES.ID_CURRENT, 3)
      .read_only()
      .text_field(U.DUMMY1, 24)
      .read_only()
      .new_line()
      .text("Diameter:")
      .real_field(P.DIA1, 8)
      .read_only()
      .text_field(U.UNITS(1), 3)
      .read_only()
      .text(" Roughness:")
      .real_field(P.ROUGH1, 8)
      .read_only()
      .text_field(U.ROUGH_UNIT, 3)
      .read_only()
      .at(47, 0)
      .button("&Prev Branch", PREV1, 8)
      .enabled_by(D.IGREY_PREV)
      .at(59, 0)
      .button("&Next Branch", NEXT1, 8)
      .enabled_by(D.IGREY_NEXT)
      .at(59, 1.6)
      .button("&Edit Branch", EDIT_BRANCH, 16)
      .at(1, 3)
      .text("Element: ")
      .int_field(ELEMENTS.ID_ELEM, 3)
      .read_only()
      .at(17, 3)
      .text("Name:")
      .text_field(ELEMENTS_TEXT.ELEMENT_NAME_DUMMY, 16)
      .control_background(gui::WHITE)
      .text_field(ELEM_NAME.ELEMENT_DUMMY, KIND_BOX_WIDTH)  // "Centrifugal pump" whole
      .read_only()
      .new_line();
  // The frame and the palette side by side in one box, the palette placed by
  // the frame's pixel width: a panel never reaches over a palette button,
  // whatever font the toolkit picks.
  w.open_box(gui::BoxStyle::NO_BORDER)
      .at(1, 0)
      .frame(ELEMENT_PANEL_WIDTH, ELEMENT_PANEL_HEIGHT, ELEMENT_PANEL_FRAME)
      .next_cell();
  build_palette(w);
  w.close_box();
  // The element buttons below both; "&Ok" and "&Cancel" at the right.
  w.new_line()
      .open_box(gui::BoxStyle::NO_BORDER)
      .button("&Start", START_EL, 8)
      .enabled_by(D.IGREY_PREV_EL)
      .button("P&rev Element", PREV_EL, 8)
      .enabled_by(D.IGREY_PREV_EL)
      .button("Ne&xt Element", NEXT_EL, 8)
      .enabled_by(D.IGREY_NEXT_EL)
      .button("&End", END_EL, 8)
      .enabled_by(D.IGREY_NEXT_EL)
      .new_line()
      .button("&Ins Element", INSERT_ELEMENT, 7)
      .button("&Add Element", ADD_ELEMENT, 7)
      .button("&Del Element", DELETE_ELEMENT, 7)
      .enabled_by(D.IGREY_DEL_EL)
      .close_box()
      .right_justify()
      .open_box(gui::BoxStyle::NO_BORDER)
      .button("&Ok", [] { return ok_or_cancel(11); }, 7)
      .default_button()
      .new_line()
      .button("&Cancel", [] { return ok_or_cancel(12); }, 7)
      .close_box()
      .close_box();
  open_strip_window(w);
  return w.show();
}

}  // namespace

void PREVENT_CLOSE() { DRAWING_TOOLS.IPREVENT_CLOSE = 1; }

void SET_NOT_OK() { NOT_OK_DATA.YES = false; }

void SET_OK() { NOT_OK_DATA.YES = true; }

int NOT_OK() { return NOT_OK_DATA.YES ? 0 : 2; }

bool ELEMENT_DATA1(char& CH, float RX, float RY, int IFLAG) {
  BRANCHES_BLOCK& B = BRANCHES;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  // 1-2. The left button only; the branch and element at the click.
  if (CH != ' ') {
    B.ID_CURRENT = 0;
    return false;
  }
  CH = 'x';
  if (IFLAG == 0) {
    int IWHICH = 0, NJOINT = 0, NJOINT_NEXT = 0;
    float TNEAR = 0, RX1 = 0, RY1 = 0, X = 0, Y = 0, Z = 0, XN = 0, YN = 0, ZN = 0;
    FIND_FITTING_JOINT_ISO(RX, RY, IWHICH, NJOINT, NJOINT_NEXT, TNEAR, RX1, RY1, X, Y, Z, XN, YN, ZN);
    B.ID_CURRENT = IWHICH;
    ELEMENTS.ID_ELEM = std::max(1, std::min(NJOINT, NJOINT_NEXT));
  }
  // 3. No branch.
  if (B.ID_CURRENT < 1 || B.ID_CURRENT > B.NBRANCH) {
    ALLOW_CLOSE();
    B.ID_CURRENT = 0;
    return false;
  }
  // 4. The copy Cancel puts back, held in memory: no file to fail, be
  // shared with a second instance or planted.
  PREVENT_CLOSE();
  keep_view();
  SAVE_CANCEL_COPY();
  // 5. A hidden branch, or an empty one that cannot get its pipe.
  const int ib = B.ID_CURRENT;
  if (B.ISTART(ib) < 0 || !ELEMENT_DIALOG_CAN_SHOW(ib)) {
    ALLOW_CLOSE();
    B.ID_CURRENT = 0;
    return false;
  }
  // 6. The branch is erased from the drawing while it is edited.
  DRAW_BRANCH(ib, IWHITE(), IWHITE(), IYELLOW());
  D.IDRAW_MODE += 1;
  // 7-8. The header and the branch buttons.
  LOAD_BRANCH_PARAMETERS(ib);
  ROUND_BRANCH_HEADER();
  SET_BRANCH_SWITCHES();
  // 9-10. An empty branch gets its pipe; the element buttons.
  if (B.NELEM(ib) == 0 && INSERT_ELEMENT_GAP(ib, 1)) SET_DEFAULT_ELEMENT(ib, 1);
  ELEMENTS.ID_ELEM = std::clamp(ELEMENTS.ID_ELEM, 1, B.NELEM(ib));
  SET_ELEMENT_SWITCHES();
  // 11. The network window's view, to be given back on closing, and its
  // marker scale (the strip's window starts its own at 1).
  const float marker_scale = SYM_SCALE.SSCALE;
  if (D.IDRAW_MODE / 2 == 0) {
    TRSAVE(VIEWS.ARRAY.plane(1));
  } else {
    TRSAVE_3D(VIEWS.ARRAY_3D);
    TRSAVE(VIEWS.ARRAY.plane(2));
  }
  // 12-13. The dialog; the start-up callback draws the strip and the panel.
  SET_OK();
  g_closed_by = 0;
  show_dialog();
  const bool ok = g_closed_by == 11;

  // Closing, 1-6.
  if (ok) {
    SET_CALC_INVALID();
    UPDATE_ELEMENT();
  }
  DESTROY_GRAPH_WINDOW2();
  restore_view();
  SYMBOL_SCALE(marker_scale);
  D.IDRAW_MODE = std::max(D.IDRAW_MODE - 1, 0);
  // Ok redraws the network, not only the branch: no label of the invalid
  // results stays.
  if (ok) DRAW();
  ICLEANUP();
  if (!ok) {
    RESTORE_CANCEL_COPY();
    restore_view();
    OP_MODE.MODE_TEXT = "Modifications cancelled";
    SHOW_STATUS();
    DRAW();
  }
  ALLOW_CLOSE();
  B.ID_CURRENT = 0;
  MOUSE_STATUS.ILEFT = 0;  // the release of the opening click went to the dialog
  g_closed_by = 0;
  return ok;
}

int IATT() {
  CONTROL.NTIMES = 0;
  g_count_press = 0;
  MOUSE_STATUS.ILEFT = 0;
  DRAW();
  CHOOSE_ELEMENT(1);
  return 1;
}

int IWHICH_PROP_DIALOGS() {
  ++g_count_press;
  PROPS_BLOCK& S = PROPS;
  ELEMENT_GASH_INFO_BLOCK& G = ELEMENT_GASH_INFO;
  int kind = KIND_NULL;
  for (int i = KIND_FIRST_ELEMENT; i <= KIND_LAST_ELEMENT && kind == KIND_NULL; ++i)
    if (S.ISELECT(i) == 1) kind = i;
  if (kind != KIND_NULL) {
    ELEMENTS.ITYPE_EL(current_slot()) = kind;
    G.IEL_TY_DUMMY = kind;
    ELEM_NAME.ELEMENT_DUMMY = KIND_NAME(kind);
  } else if (is_element_kind(G.IEL_TY_DUMMY)) {
    S.ISELECT(G.IEL_TY_DUMMY) = 1;  // the palette never stays with no button down
  }
  for (int i = 1; i <= 20; ++i) S.ISELECT_OLD(i) = S.ISELECT(i);
  refresh_element();
  ICLEANUP();
  show_kind_panel(G.IEL_TY_DUMMY);
  DRAW();
  return 1;
}

int ICLEANUP() {
  if (CONTROL.ICHILD < 0) {
    CONTROL.ICHILD = 0;
    gui::window_update(CONTROL.ICHILD);
  }
  return 1;
}

void KILL_WINDOW() {
  // Closing the panel takes all its controls with it: the frame needs no
  // clearing passes.
  ICLEANUP();
  CONTROL.NTIMES = FRAME_PASSES;
}

gui::Window PANEL_WINDOW() {
  gui::Window w;
  w.inside_frame(ELEMENT_PANEL_FRAME).background_btnface().style(gui::NO_SYSMENU | gui::NO_MAXMINBOX | gui::NO_FRAME);
  return w;
}

void SHOW_PANEL(gui::Window& w) { w.leave_open(CONTROL.ICHILD).show(); }

int ADD_ELEMENT() { return new_element_at(BRANCHES.NELEM(BRANCHES.ID_CURRENT) + 1); }

int INSERT_ELEMENT() { return new_element_at(ELEMENTS.ID_ELEM); }

int START_EL() { return go_to(1); }

int PREV_EL() { return go_to(std::max(ELEMENTS.ID_ELEM - 1, 1)); }

int NEXT_EL() { return go_to(std::min(ELEMENTS.ID_ELEM + 1, BRANCHES.NELEM(BRANCHES.ID_CURRENT))); }

int END_EL() { return go_to(BRANCHES.NELEM(BRANCHES.ID_CURRENT)); }

void SELECT_ELEMENT(int INEW) {
  UPDATE_ELEMENT();
  ELEMENTS.ID_ELEM = INEW;
  SET_ELEMENT_SWITCHES();
  CHOOSE_ELEMENT(1);
}

int EDIT_BRANCH() {
  // The element shown is stored first: the branch dialog may move the
  // element dialog to another branch.
  UPDATE_ELEMENT();
  BRANCH_DATA1(' ', 0.0f, 0.0f, 1);
  LOAD_BRANCH_PARAMETERS(BRANCHES.ID_CURRENT);
  ROUND_BRANCH_HEADER();
  SET_BRANCH_SWITCHES();
  ELEMENT_DIALOG_SHOW_BRANCH();
  return 1;
}
