// Branch > Clone element: a right click grabs an element's kind, data,
// options and name into the element edit buffer (shown, still editable, in
// the window "Clone Element"); each later left click writes them into the
// element under the cursor, or inserts them there as a new element.
#include <algorithm>

#include "dialogs/dialogs.h"
#include "dialogs/element_panels.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

GOTIT_BLOCK GOTIT;

namespace {

// While the window is open the network drawing is held (not redrawn).
constexpr int HELD_VIEW = 10;
// The panel frame's share of the main graphics region.
constexpr double FRAME_WIDTH_SHARE = 0.425;
constexpr double FRAME_HEIGHT_SHARE = 0.26;

// The view the held drawing shows; -1 while nothing holds it.
// not reset: set by the grab and put back at its end
int g_view_held = -1;

// Gives IDRAW_MODE back on every way out of the grab.
class HeldView {
 public:
  HeldView() : mode_(DRAWING_TOOLS.IDRAW_MODE) {
    g_view_held = mode_;
    DRAWING_TOOLS.IDRAW_MODE = HELD_VIEW;
  }
  ~HeldView() {
    DRAWING_TOOLS.IDRAW_MODE = mode_;
    g_view_held = -1;
  }
  HeldView(const HeldView&) = delete;
  HeldView& operator=(const HeldView&) = delete;

 private:
  int mode_;
};

void show_clone_window() {
  PIPE_ROUGH_BLOCK& P = PIPE_ROUGH;
  PIPE_ROUGH_UNITS_BLOCK& U = PIPE_ROUGH_UNITS;
  GOTIT_BLOCK& G = GOTIT;
  const int width = static_cast<int>(FRAME_WIDTH_SHARE * SCREEN_SIZING.XRES);
  const int height = static_cast<int>(FRAME_HEIGHT_SHARE * SCREEN_SIZING.YRES);
  gui::Window()
      .caption("Clone Element")
      .background_btnface()
      .position(15, 36)
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU | gui::NO_FRAME)
      .startup_callback(IATT)
      .text("Branch : ")
      .int_field(BRANCHES.ID_CURRENT, 3)
      .read_only()
      .text_field(U.DUMMY1, 35)
      .read_only()
      .new_line()
      .text("Diameter : ")
      .real_field(P.DIA1, 10)
      .read_only()
      .text_field(U.UNITS(1), 3)
      .read_only()
      .text("  Roughness : ")
      .real_field(P.ROUGH1, 8)
      .read_only()
      .text_field(U.ROUGH_UNIT, 3)
      .read_only()
      .new_line()
      .centre()
      .text("----------------------------- Element Details -----------------------------")
      .new_line()
      .text("El: ")
      .int_field(ELEMENTS.ID_ELEM, 3)
      .read_only()
      .text(" Name: ")
      .text_field(ELEMENTS_TEXT.ELEMENT_NAME_DUMMY, 16)
      .read_only()
      .text("Type: ")
      .text_field(ELEM_NAME.ELEMENT_DUMMY, 14)
      .read_only()
      .new_line()
      .frame(width, height, ELEMENT_PANEL_FRAME)
      .new_line()
      .check_box("Permit element type change", G.ICHANGE_TYPE)
      .callback(TEST_COMBINATION1)
      .check_box("Insert new element", G.INSERT_PERMITTED)
      .callback(TEST_COMBINATION2)
      .right_justify()
      .button("&Ok", {}, 7)
      .default_button()
      .show();
}

// "!": the element under the cursor into the buffer, shown in the window.
void grab(int ib) {
  HeldView held;
  if (BRANCHES.ISTART(ib) < 0 || BRANCHES.NELEM(ib) < 1) return;
  LOAD_BRANCH_PARAMETERS(ib);
  ROUND_BRANCH_HEADER();
  GOTIT.IOK = 1;
  GOTIT.ICHANGE_TYPE = 0;
  GOTIT.INSERT_PERMITTED = 0;
  // The start-up callback IATT loads the element and opens its panel.
  show_clone_window();
  ICLEANUP();
  MOUSE_STATUS.IRIGHT = 0;  // the release of the grabbing click went to the window
}

// A left click: the buffer into element ID_ELEM of branch IB, or inserted
// at joint J (the joint nearest the click).
void apply(int ib, int J) {
  const GOTIT_BLOCK& G = GOTIT;
  if (G.IOK != 1) return;
  const bool option = G.ICHANGE_TYPE == 1 || G.INSERT_PERMITTED == 1;
  const int n = BRANCHES.NELEM(ib);
  // An empty branch has no element to compare kinds with.
  if (n == 0 && !option) return;
  if (n > 0 && !option && ELEMENTS.ITYPE_EL(IGET_JPOS(ib, ELEMENTS.ID_ELEM)) != ELEMENT_GASH_INFO.IEL_TY_DUMMY)
    return;

  DRAW_BRANCH(ib, IWHITE(), IWHITE(), IYELLOW());
  bool inserted = false;
  if (n == 0 || G.INSERT_PERMITTED == 1) {
    const int pos = n == 0 ? 1 : J;
    // A full list refuses the slot (with its warning): nothing is stored.
    if (!INSERT_ELEMENT_GAP(ib, pos)) {
      DRAW_BRANCH(ib, IBLUE(), IRED(), IYELLOW());
      return;
    }
    SET_DEFAULT_ELEMENT(ib, pos);
    ELEMENTS.ID_ELEM = pos;
    inserted = true;
    if (n > 0) {
      CLEAR_PROPORTIONS(ib);
      CHECK_PROPORTION(ib);
    }
  }

  // The target keeps its own link and controller: the grabbed element's
  // would give a link a third element and the target its controller.
  ELEMENT_GASH_INFO_BLOCK& B = ELEMENT_GASH_INFO;
  const int link = B.IELEMENT_DATA(4), controller = B.IELEMENT_DATA(5);
  const int j = IGET_JPOS(ib, ELEMENTS.ID_ELEM);
  B.IELEMENT_DATA(4) = inserted ? 0 : ELEMENTS.IEL_DATA(4, j);
  B.IELEMENT_DATA(5) = inserted ? 0 : ELEMENTS.IEL_DATA(5, j);
  UPDATE_ELEMENT();
  B.IELEMENT_DATA(4) = link;
  B.IELEMENT_DATA(5) = controller;

  HIGHLIGHT_ELEMENT.IELM_HIGH = ELEMENTS.ID_ELEM;
  HIGHLIGHT_ELEMENT.IHCOLOUR = IGREEN();
  DRAW_BRANCH(ib, IBLUE(), IRED(), IYELLOW());
  HIGHLIGHT_ELEMENT.IELM_HIGH = 0;
  SET_CALC_INVALID();
}

}  // namespace

int SHOWN_DRAW_MODE() {
  return DRAWING_TOOLS.IDRAW_MODE == HELD_VIEW && g_view_held >= 0 ? g_view_held : DRAWING_TOOLS.IDRAW_MODE;
}

void ELEMENT_INQUIRE(char& CH, float& RX, float& RY, int IFLAG) {
  int j = ELEMENTS.ID_ELEM;
  if (IFLAG == 0) {
    int b = 0, jn = 0;
    float tnear = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
    FIND_FITTING_JOINT_ISO(RX, RY, b, j, jn, tnear, rx1, ry1, x, y, z, xn, yn, zn);
    BRANCHES.ID_CURRENT = b;
    ELEMENTS.ID_ELEM = std::max(1, std::min(j, jn));
  }
  const int ib = BRANCHES.ID_CURRENT;
  if (ib < 1 || ib > BRANCHES.NBRANCH) return;
  if (CH == '!')
    grab(ib);
  else
    apply(ib, j);
}

int TEST_COMBINATION1() {
  if (GOTIT.ICHANGE_TYPE == 1) {
    GOTIT.INSERT_PERMITTED = 0;
    gui::window_update(GOTIT.INSERT_PERMITTED);
  }
  return 2;
}

int TEST_COMBINATION2() {
  if (GOTIT.INSERT_PERMITTED == 1) {
    GOTIT.ICHANGE_TYPE = 0;
    gui::window_update(GOTIT.ICHANGE_TYPE);
  }
  return 2;
}

int ICLEAR_OK() {
  GOTIT.IOK = 0;
  return 2;
}
