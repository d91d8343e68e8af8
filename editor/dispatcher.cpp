// The mouse of the network drawing: every event of graph window 1 (and of the
// element strip, window 2) comes here. The cursor goes to the status line,
// the view tools (zoom window, pan, reset, autoscale, re-centre) act here, a
// click goes to the handler of the one active edit mode, tested in a fixed
// order under the click guard, and drags and releases go to the move tools.
// Also the zoom steps, the mouse wheel and the switch that suspends all this
// while printing.
#include <cmath>
#include <cstdint>
#include <string>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

constexpr float ZOOM_STEP = 1.4142135f;        // sqrt 2, the toolbar's step
constexpr float WHEEL_ZOOM_STEP = 1.1892071f;  // 2^0.25, one wheel notch
constexpr int WHEEL_NOTCH = 120;

void (*g_observer)(const char*, char) = nullptr;

void observe(const char* handler, char CH) {
  if (g_observer) g_observer(handler, CH);
}

bool even_view() { return DRAWING_TOOLS.IDRAW_MODE % 2 == 0; }

// --- Views --------------------------------------------------------------------

// The box becomes the view, one scale for both axes. A box without extent
// or beyond the reals (zoomed in or out too far) leaves the view as it is.
bool fit_box(float XMIN, float XMAX, float YMIN, float YMAX) {
  if (!(XMAX > XMIN) || !(YMAX > YMIN) || !std::isfinite(XMAX - XMIN) || !std::isfinite(YMAX - YMIN))
    return false;
  CANCEL();
  CENTR2(XMIN, XMAX, YMIN, YMAX, 0);
  return true;
}

void reset_picture() { CANCEL(); }

void autoscale() {
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  DRAW_EXTENTS(x1, x2, y1, y2);
  fit_box(x1, x2, y1, y2);
}

// The view of the same size centred on (RX, RY).
void recentre(float RX, float RY) {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  const float hx = (x2 - x1) / 2.0f, hy = (y2 - y1) / 2.0f;
  fit_box(RX - hx, RX + hx, RY - hy, RY + hy);
}

// The view about its centre with half its width and height times FACTOR.
void zoom_about_centre(float FACTOR) {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
  const float hx = (x2 - x1) / 2.0f * FACTOR, hy = (y2 - y1) / 2.0f * FACTOR;
  fit_box(cx - hx, cx + hx, cy - hy, cy + hy);
}

void set_pan(int value) {
  DRAWING_TOOLS.IPAN = value;
  gui::window_update(DRAWING_TOOLS.IPAN);
}

void set_zoom(int value) {
  DRAWING_TOOLS.IZOOM = value;
  gui::window_update(DRAWING_TOOLS.IZOOM);
}

// The rubber band from the anchor to (RXOLD, RYOLD); drawn twice it is gone.
void draw_band() {
  const XYS_BLOCK& B = XYS;
  VECTO2(B.RXANCHOR, B.RYANCHOR, 0);
  VECTO2(B.RXOLD, B.RYANCHOR, 1);
  VECTO2(B.RXOLD, B.RYOLD, 1);
  VECTO2(B.RXANCHOR, B.RYOLD, 1);
  VECTO2(B.RXANCHOR, B.RYANCHOR, 1);
}

// --- Click tables -------------------------------------------------------------

using Switch = int DRAWING_TOOLS_BLOCK::*;
using T = DRAWING_TOOLS_BLOCK;

// Where a click is: the button code and the cursor, plan and 3-D.
struct Click {
  char CH;
  float RX, RY, XW, YW, ZW;
};

enum : int {
  RIGHT_CODE = 1,  // the handler gets "!" whatever the button
};

// Runs a handler that may edit the network. Valid results go out of date
// only when something the analysis reads changed (a look, a cancelled dialog
// or a click on nothing keeps them: RESULTS_VALID), and results that went out
// of date are taken off the drawing at once: what is drawn is what is valid.
template <typename F>
void edit(F&& handler) {
  const bool had_results = PFDAT.ICAL == 1;
  handler();
  if (had_results && !RESULTS_VALID()) DRAW();
}

struct Entry {
  Switch sw;
  const char* name;
  int flags;
  void (*call)(Click&);
};

// Adapters from the click to each handler's arguments.
template <void (*H)(char&, float&, float&)>
void plain(Click& c) {
  H(c.CH, c.RX, c.RY);
}
template <void (*H)(char&, float&, float&, float, float, float)>
void with_3d(Click& c) {
  H(c.CH, c.RX, c.RY, c.XW, c.YW, c.ZW);
}
void branch_data(Click& c) { BRANCH_DATA1(c.CH, c.RX, c.RY, 0); }
void branch_fluid(Click& c) {
  int ibut = 0;  // the button that closed the dialog is no business of the dispatch
  BRANCH_FLUID1(c.CH, c.RX, c.RY, 0, ibut);
}
// The element under the cursor may now hold other data: the status line
// summarises it afresh without waiting for the mouse to move.
void summarise_again(const Click& c) {
  BROWSE.JPOS_OLD = 0;
  ELEMENT_BROWSE(c.RX, c.RY);
}
void element_data(Click& c) {
  BROWSE.JPOS_OLD = 0;
  // Cancel keeps its message in the status line.
  if (ELEMENT_DATA1(c.CH, c.RX, c.RY, 0)) summarise_again(c);
}
void element_inquire(Click& c) {
  const int changes = DRAWING_TOOLS.NSAVES;
  ELEMENT_INQUIRE(c.CH, c.RX, c.RY, 0);
  // A clone written into an element counts a change.
  if (DRAWING_TOOLS.NSAVES != changes) summarise_again(c);
}

const Entry LEFT_CLICK[] = {
    {&T::IREF_MODE, "REFERENCE_EDIT", 0, plain<REFERENCE_EDIT>},
    {&T::IJUNC_CRE, "JUNCTION_EDIT", 0, plain<JUNCTION_EDIT>},
    {&T::IJUNC_DEL, "JUNCTION_EDIT", RIGHT_CODE, plain<JUNCTION_EDIT>},
    {&T::IBRAN_CRE, "BRANCH_EDIT", 0, with_3d<BRANCH_EDIT>},
    {&T::IBRAN_DEL, "BRANCH_EDIT", RIGHT_CODE, with_3d<BRANCH_EDIT>},
    {&T::IBRAN_DIA, "BRANCH_DIAMETER", 0, plain<BRANCH_DIAMETER>},
    {&T::IBRAN_HID, "BRANCH_HIDE", 0, plain<BRANCH_HIDE>},
    {&T::IBRAN_DEA, "BRANCH_DEACT", 0, plain<BRANCH_DEACT>},
    {&T::IDEACT_SYS, "SYSTEM_DEACT", 0, plain<SYSTEM_DEACT>},
    {&T::ILINK_VLV, "ELEMENT_LINK", 0, plain<ELEMENT_LINK>},
    {&T::ILINK_HEX, "ELEMENT_LINK_HEX", 0, plain<ELEMENT_LINK_HEX>},
    {&T::ILINK_KNO, "ELEMENT_LINK_KNOCKOUT", 0, plain<ELEMENT_LINK_KNOCKOUT>},
    {&T::ICONT, "CONTROLLER_CREATE", 0, plain<CONTROLLER_CREATE>},
    {&T::ITEXT_MODE, "TEXT_CREATE", 0, plain<TEXT_CREATE>},
    {&T::ICONT_MOD, "CONTROLLER_MODIFY", 0, plain<CONTROLLER_MODIFY>},
    {&T::IBRAN_SPL, "SPLIT_EDIT", 0, plain<SPLIT_EDIT>},
    {&T::IBRAN_MER, "MERGE_EDIT", 0, plain<MERGE_EDIT>},
    {&T::IBRAN_DET, "BRANCH_DATA1", 0, branch_data},
    {&T::IBRAN_FLU, "BRANCH_FLUID1", 0, branch_fluid},
    {&T::IELEM_DET, "ELEMENT_DATA1", 0, element_data},
    {&T::INQ_MODE, "ELEMENT_INQUIRE", 0, element_inquire},
    {&T::IJUNC_MOV, "JUNCTION_MOVE_SELECT", 0, plain<JUNCTION_MOVE_SELECT>},
    {&T::IBRAN_MOV, "BRANCH_MOVE_SELECT", 0, plain<BRANCH_MOVE_SELECT>},
    {&T::IMOVE_TEXT, "TEXT_MOVE_SELECT", 0, plain<TEXT_MOVE_SELECT>},
    {&T::IBRAN_CHA, "BRANCH_CHANGE_SELECT", 0, plain<BRANCH_CHANGE_SELECT>},
    {&T::ILINK_MOV, "LINK_MOVE_SELECT", 0, plain<LINK_MOVE_SELECT>},
    {&T::IJUNC_POSITION, "JUNCTION_POSITION_SELECT", 0, plain<JUNCTION_POSITION_SELECT>},
    {&T::MOVE_GEO, "MOVE_GEOMETRY", 0, plain<MOVE_GEOMETRY>},
    {&T::ISTRAIGHT, "STRAIGHTEN", 0, plain<STRAIGHTEN>},
    {&T::IBRAN_REV, "REVERSE_BRANCH", 0, plain<REVERSE_BRANCH>},
    {&T::IPOSN_JOINT, "JOINT_MOVE_SELECT", 0, plain<JOINT_MOVE_SELECT>},
    {&T::ISO_BRANCH, "BRANCH_POSITION", 0, plain<BRANCH_POSITION>},
};

const Entry RIGHT_CLICK[] = {
    {&T::IBRAN_DIA, "BRANCH_DIAMETER", 0, plain<BRANCH_DIAMETER>},
    {&T::INQ_MODE, "ELEMENT_INQUIRE", 0, element_inquire},
    {&T::ITEXT_MODE, "TEXT_CREATE", 0, plain<TEXT_CREATE>},
    {&T::IMOVE_TEXT, "TEXT_MOVE_SELECT", 0, plain<TEXT_MOVE_SELECT>},
    {&T::IBRAN_CHA, "BRANCH_CHANGE_SELECT", 0, plain<BRANCH_CHANGE_SELECT>},
    {&T::IJUNC_MOV, "JUNCTION_MOVE_SELECT", 0, plain<JUNCTION_MOVE_SELECT>},
    {&T::IBRAN_HID, "BRANCH_HIDE", 0, plain<BRANCH_HIDE>},
    {&T::IBRAN_REV, "REVERSE_BRANCH", 0, plain<REVERSE_BRANCH>},
    {&T::IBRAN_DEA, "BRANCH_DEACT", 0, plain<BRANCH_DEACT>},
    {&T::IDEACT_SYS, "SYSTEM_DEACT", 0, plain<SYSTEM_DEACT>},
    {&T::ILINK_VLV, "ELEMENT_LINK", 0, plain<ELEMENT_LINK>},
    {&T::ILINK_HEX, "ELEMENT_LINK_HEX", 0, plain<ELEMENT_LINK_HEX>},
    {&T::ILINK_KNO, "ELEMENT_LINK_KNOCKOUT", 0, plain<ELEMENT_LINK_KNOCKOUT>},
    {&T::ICONT, "CONTROLLER_CREATE", 0, plain<CONTROLLER_CREATE>},
    {&T::IPOSN_JOINT, "JOINT_MOVE_SELECT", 0, plain<JOINT_MOVE_SELECT>},
    {&T::IBRAN_MOV, "BRANCH_MOVE_SELECT", 0, plain<BRANCH_MOVE_SELECT>},
    {&T::MOVE_GEO, "MOVE_GEOMETRY", 0, plain<MOVE_GEOMETRY>},
};

// Under the click guard: the handler of the first switch that is on.
template <std::size_t N>
void run_click(const Entry (&table)[N], Click c) {
  if (ITEST_MORE() != 0) return;
  SET_NOMORE();
  for (const Entry& e : table) {
    if (DRAWING_TOOLS.*e.sw != 1) continue;
    if (e.flags & RIGHT_CODE) c.CH = '!';
    observe(e.name, c.CH);
    edit([&] { e.call(c); });
    break;
  }
  SET_MORE();
}

// --- Events -------------------------------------------------------------------

void middle_click(const Click& c, bool shift, bool ctrl) {
  if (!even_view()) return;
  if (shift)
    reset_picture();
  else if (ctrl)
    autoscale();
  else
    recentre(c.RX, c.RY);
  DRAW();
  set_pan(0);
}

// A click in the element strip of the element dialog picks the element of
// that slot; left of the first slot the first, right of the last the last.
void element_strip_click(float RX) {
  const int ib = BRANCHES.ID_CURRENT;
  const float step = IDENTIFY_ELEMENT.XSTEP;
  if (ib < 1 || ib > BRANCHES.NBRANCH || !(step > 0.0f)) return;
  const int n = BRANCHES.NELEM(ib);
  const float f = (RX - IDENTIFY_ELEMENT.XLEFT) / step;
  if (std::isnan(f)) return;
  int slot = f >= static_cast<float>(n) ? n : static_cast<int>(std::max(f, 0.0f));
  slot = std::min(slot + 1, n);
  if (slot < 1 || slot == ELEMENTS.ID_ELEM) return;
  observe("SELECT_ELEMENT", ' ');
  SELECT_ELEMENT(slot);
}

void left_click(Click c) {
  MOUSE_STATUS.ILEFT = 1;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  if (!even_view()) {
    if (D.IELEM_DET == 1) element_strip_click(c.RX);
    return;
  }
  if (D.IZOOM == 1) {
    XYS.IZOOM_INITIALISED = 1;
    XYS.RXANCHOR = XYS.RXOLD = c.RX;
    XYS.RYANCHOR = XYS.RYOLD = c.RY;
    set_pan(0);
    return;
  }
  if (D.IPAN == 1) {
    recentre(c.RX, c.RY);
    DRAW();
    set_pan(0);
    return;
  }
  c.CH = ' ';
  run_click(LEFT_CLICK, c);
}

void left_release(const Click& c) {
  MOUSE_STATUS.ILEFT = 0;
  const DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  if (XYS.IZOOM_INITIALISED == 1) {
    const float x1 = std::min(XYS.RXANCHOR, c.RX), x2 = std::max(XYS.RXANCHOR, c.RX);
    const float y1 = std::min(XYS.RYANCHOR, c.RY), y2 = std::max(XYS.RYANCHOR, c.RY);
    if (x2 - x1 > 1.0e-6f && y2 - y1 > 1.0e-6f && fit_box(x1, x2, y1, y2)) DRAW();
    XYS.IZOOM_INITIALISED = 0;
    set_zoom(0);
    return;
  }
  if (D.IJUNC_MOV == 1 || D.IBRAN_CHA == 1) {
    observe("FIX_JUNCTION", ' ');
    edit(FIX_JUNCTION);
  } else if (D.ILINK_MOV == 1) {
    observe("FIX_LINK", ' ');
    edit(FIX_LINK);
  } else if (D.IBRAN_MOV == 1) {
    observe("FIX_BRANCH", ' ');
    edit(FIX_BRANCH);
  } else if (D.IMOVE_TEXT == 1) {
    observe("FIX_TEXT", ' ');
    edit(FIX_TEXT);
  } else if (D.IPOSN_JOINT == 1) {
    observe("FIX_JOINT", ' ');
    edit(FIX_JOINT);
  }
}

void right_click(Click c) {
  MOUSE_STATUS.IRIGHT = 1;
  if (!even_view()) return;
  DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  if (D.IZOOM == 1 || D.IPAN == 1) {
    reset_picture();
    if (D.IPAN == 1) autoscale();
    DRAW();
    set_zoom(0);
    set_pan(0);
    return;
  }
  // A branch being drawn forgets its first junction, even under the guard,
  // and the prompt asks for a first junction again.
  if (D.IBRAN_CRE == 1) {
    D.IBEGIN = 0;
    OP_MODE.MODE_TEXT = "Branch - Create/select junction";
    gui::window_update(OP_MODE.MODE_TEXT);
  }
  c.CH = '!';
  run_click(RIGHT_CLICK, c);
}

void right_release() {
  MOUSE_STATUS.IRIGHT = 0;
  if (DRAWING_TOOLS.IBRAN_MOV == 1) {
    observe("FIX_BRANCH", ' ');
    edit(FIX_BRANCH);
  } else if (DRAWING_TOOLS.IMOVE_TEXT == 1) {
    observe("FIX_TEXT", ' ');
    edit(FIX_TEXT);
  }
}

void mouse_move(Click c) {
  if (XYS.IZOOM_INITIALISED == 1) {
    XORON();
    COLOUR(ICYAN());
    draw_band();
    XYS.RXOLD = c.RX;
    XYS.RYOLD = c.RY;
    draw_band();
    XOROFF();
    return;
  }
  const DRAWING_TOOLS_BLOCK& D = DRAWING_TOOLS;
  c.CH = MOUSE_STATUS.ILEFT == 1 ? ' ' : '!';
  if (D.IJUNC_MOV == 1 || D.IBRAN_CHA == 1) {
    observe("JUNCTION_MOVE", c.CH);
    JUNCTION_MOVE(c.CH, c.RX, c.RY, c.XW, c.YW, c.ZW);
  } else if (D.ILINK_MOV == 1) {
    observe("LINK_MOVE", c.CH);
    LINK_MOVE(c.CH, c.RX, c.RY);
  } else if (D.IBRAN_MOV == 1) {
    observe("BRANCH_MOVE", c.CH);
    BRANCH_MOVE(c.CH, c.RX, c.RY);
  } else if (D.IMOVE_TEXT == 1) {
    observe("TEXT_MOVE", c.CH);
    TEXT_MOVE(c.CH, c.RX, c.RY);
  } else if (D.IPOSN_JOINT == 1) {
    observe("JOINT_MOVE", c.CH);
    JOINT_MOVE(c.CH, c.RX, c.RY);
  }
  gui::perform_graphics_update();
}

}  // namespace

void SET_DISPATCH_OBSERVER(void (*OBSERVER)(const char*, char)) { g_observer = OBSERVER; }

int WINDOW_CALLBACK1_EDITOR() {
  // 1-2. Nothing while printing or busy.
  const std::string reason = gui::clearwin_string("CALLBACK_REASON");
  if (!ALLOW_CALLBACK.OK_CALL || NOUPDATE.INONE == 0) return 2;
  // 3-6. The cursor, the status line, the key flags.
  Click c{' ', 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  int irx = 0, iry = 0, istat = 0;
  CURSI2(c.CH, irx, iry, c.RX, c.RY);
  CURSOR_COORDS(c.RX, c.RY, c.XW, c.YW, c.ZW, istat, 0);
  ELEMENT_BROWSE(c.RX, c.RY);
  const int flags = gui::clearwin_info("GRAPHICS_MOUSE_FLAGS");
  const bool shift = (flags & gui::MOUSE_SHIFT) != 0, ctrl = (flags & gui::MOUSE_CONTROL) != 0;
  // A release the region never saw leaves no drag running.
  if ((flags & gui::MOUSE_LEFT) == 0) MOUSE_STATUS.ILEFT = 0;
  if ((flags & gui::MOUSE_RIGHT) == 0) MOUSE_STATUS.IRIGHT = 0;
  // 7. The event.
  if (reason == "MOUSE_MIDDLE_CLICK")
    middle_click(c, shift, ctrl);
  else if (reason == "MOUSE_LEFT_CLICK")
    left_click(c);
  else if (reason == "MOUSE_LEFT_RELEASE")
    left_release(c);
  else if (reason == "MOUSE_RIGHT_CLICK")
    right_click(c);
  else if (reason == "MOUSE_RIGHT_RELEASE")
    right_release();
  else if (reason == "MOUSE_MOVE")
    mouse_move(c);
  return 2;
}

int WINDOW_CALLBACK2_EDITOR() { return WINDOW_CALLBACK1_EDITOR(); }

int WINDOW_CALLBACK3_EDITOR() { return 2; }

int WINDOW_CALLBACK4_EDITOR() { return 2; }

int ZOOM_IN() {
  const float zf = ZOOM_FACTOR_DATA.ZF_SET;
  if (zf > 0.0f && std::isfinite(zf)) zoom_about_centre(1.0f / zf);
  DRAW();
  return 1;
}

int ZOOM_BACK() {
  const float zf = ZOOM_FACTOR_DATA.ZF_SET;
  if (zf > 0.0f && std::isfinite(zf)) zoom_about_centre(zf);
  DRAW();
  return 1;
}

int ZOOM1() {
  set_zoom(1);
  set_pan(0);
  return 1;
}

int PAN1() {
  set_pan(1);
  set_zoom(0);
  return 1;
}

int ONMOUSEWHEEL() {
  // The wheel draws as the region's events do: not while printing or busy.
  if (!even_view() || !ALLOW_CALLBACK.OK_CALL || NOUPDATE.INONE == 0) return 2;
  const int wparam = gui::clearwin_info("MESSAGE_WPARAM");
  const int delta = static_cast<std::int16_t>(static_cast<std::uint32_t>(wparam) >> 16);
  const int notches = delta / WHEEL_NOTCH;
  ZOOM_FACTOR_DATA.ZF_SET = WHEEL_ZOOM_STEP;
  if (notches == 1)
    ZOOM_IN();
  else if (notches == -1)
    ZOOM_BACK();
  ZOOM_FACTOR_DATA.ZF_SET = ZOOM_STEP;
  return 2;
}

