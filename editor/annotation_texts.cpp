// Free annotation texts on the plan drawing: their geometry (a centre line
// half a character height above the baseline, an optional leader from its
// nearer end to a point, ending in a filled arrow head), drawing, hit test,
// the create / edit tool and the move / copy tool. Positions and sizes are
// drawing units, angles degrees counter-clockwise from the x axis.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

TEXT_INPUT_BLOCK TEXT_INPUT;
TXT_MOVE_BLOCK TXT_MOVE;

namespace {

// Character width and pitch of the stroke font as the texts use it.
constexpr float WIDTH_PER_HEIGHT = 0.75f;
constexpr float PITCH_PER_WIDTH = 1.5f;
constexpr double FIRST_SIZE = 0.8;  // offered before any text dialog was shown

float visible_width() {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  SCREEN_EXTENT(x1, y1, x2, y2);
  return x2 - x1;
}

bool in_plan() { return DRAWING_TOOLS.IDRAW_MODE == 0; }

// A stored size or angle as the dialog's double: the float's shortest decimal,
// so 0.8 shows as 0.8 and not as its binary neighbour.
double as_shown(float v) {
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf - 1, v);
  *r.ptr = '\0';
  return std::strtod(buf, nullptr);
}

bool table_full() { return TEXT_DATA1.NTEXT >= MAX_TEXTS; }

// The fields of the text dialogs besides angle and size.
// not reset: the text dialog's fields, set from the text before each dialog
Text<80> g_text;
int g_leader = 0;

// "Text Creation" or "Text Edit" (with "Delete"): 1 Ok, 2 Cancel, 3 Delete,
// 0 closed otherwise.
int text_dialog(const char* caption, bool with_delete) {
  TEXT_INPUT_BLOCK& I = TEXT_INPUT;
  gui::Window w;
  w.caption(caption).background_btnface().style(gui::NO_SYSMENU | gui::NO_MAXMINBOX);
  w.text("Text").new_line().text_field(g_text, 60).control_background(gui::WHITE);
  w.new_line().text("Size").real_field(I.TXT_HGT, 10).control_background(gui::WHITE);
  w.text("   Angle").real_field(I.TXT_ANG, 10).control_background(gui::WHITE);
  w.new_line().check_box("Leader", g_leader);
  w.new_line().button("Ok").default_button().button("Cancel");
  if (with_delete) w.button("Delete");
  return w.show();
}

void set_prompt(const char* prompt) {
  OP_MODE.MODE_TEXT = prompt;
  gui::window_update(OP_MODE.MODE_TEXT);
}

void plot_text_only(int I, int ICOL) {
  const TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  const float h = T.TEXT_SIZE(I);
  COLOUR(ICOL);
  PLOT_TEXT(TEXT_DATA2.TEXT_STRINGS(I), T.XYTEXT(1, I), T.XYTEXT(2, I), WIDTH_PER_HEIGHT * h, h, T.TEXT_ANGLE(I));
}

void copy_text(int FROM, int TO) {
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  for (int k = 1; k <= 2; ++k) {
    T.XYTEXT(k, TO) = T.XYTEXT(k, FROM);
    T.XYLEADER(k, TO) = T.XYLEADER(k, FROM);
  }
  T.TEXT_ANGLE(TO) = T.TEXT_ANGLE(FROM);
  T.TEXT_SIZE(TO) = T.TEXT_SIZE(FROM);
  T.ITEXT_TYPE(TO) = T.ITEXT_TYPE(FROM);
  TEXT_DATA2.TEXT_STRINGS(TO) = TEXT_DATA2.TEXT_STRINGS(FROM);
}

void create_text(float RX, float RY) {
  TEXT_INPUT_BLOCK& I = TEXT_INPUT;
  if (table_full()) return;
  I.TXT_ANG = 0.0;
  if (std::fabs(I.TXT_HGT) < 1.0e-20) I.TXT_HGT = FIRST_SIZE;
  g_text = "";
  g_leader = 0;
  if (text_dialog("Text Creation", false) != 1) return;
  CHANGED();
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  const int n = ++T.NTEXT;
  T.XYTEXT(1, n) = RX;
  T.XYTEXT(2, n) = RY;
  // Not the point an earlier text left in this slot: switching the leader
  // on later would draw a leader to it.
  T.XYLEADER(1, n) = RX;
  T.XYLEADER(2, n) = RY;
  T.TEXT_ANGLE(n) = static_cast<float>(I.TXT_ANG);
  T.TEXT_SIZE(n) = static_cast<float>(I.TXT_HGT);
  T.ITEXT_TYPE(n) = g_leader == 1 ? 1 : 0;
  TEXT_DATA2.TEXT_STRINGS(n) = g_text;
  plot_text_only(n, IBLUE());
  if (T.ITEXT_TYPE(n) == 1) {
    set_prompt("Position leader arrow");
    I.ITEXT_STATE = 1;
  }
}

void place_leader(float RX, float RY) {
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  if (T.NTEXT <= 0) return;
  T.XYLEADER(1, T.NTEXT) = RX;
  T.XYLEADER(2, T.NTEXT) = RY;
  DRAW_TEXT_STRING(T.NTEXT, IBLUE());
  TEXT_INPUT.ITEXT_STATE = 0;
  set_prompt("Create | Edit text");
}

void delete_text(int I) {
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  for (int k = I; k < T.NTEXT; ++k) copy_text(k + 1, k);
  --T.NTEXT;
}

void edit_text(float RX, float RY) {
  // The isometric view shows no texts; a pick there would hit plan positions.
  if (!in_plan()) return;
  int kend = 0;
  const int I = IFIND_TEXT(RX, RY, kend);
  if (I == 0) return;
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  TEXT_INPUT_BLOCK& D = TEXT_INPUT;
  DRAW_TEXT_STRING(I, IWHITE());
  D.TXT_ANG = as_shown(T.TEXT_ANGLE(I));
  D.TXT_HGT = as_shown(T.TEXT_SIZE(I));
  g_leader = T.ITEXT_TYPE(I);
  g_text = TEXT_DATA2.TEXT_STRINGS(I);
  const int r = text_dialog("Text Edit", true);
  if (r == 1) {
    const float angle = static_cast<float>(D.TXT_ANG), size = static_cast<float>(D.TXT_HGT);
    const int type = g_leader == 1 ? 1 : 0;
    // Counted so that the save question guards the edit.
    if (angle != T.TEXT_ANGLE(I) || size != T.TEXT_SIZE(I) || type != T.ITEXT_TYPE(I) ||
        g_text.view() != TEXT_DATA2.TEXT_STRINGS(I).view())
      CHANGED();
    T.TEXT_ANGLE(I) = angle;
    T.TEXT_SIZE(I) = size;
    T.ITEXT_TYPE(I) = type;
    TEXT_DATA2.TEXT_STRINGS(I) = g_text;
    DRAW_TEXT_STRING(I, IBLUE());
  } else if (r == 3) {
    delete_text(I);
    CHANGED();
  } else {
    DRAW_TEXT_STRING(I, IBLUE());
  }
}

}  // namespace

void GET_TEXT_COORD(int I, float& X1, float& Y1, float& X2, float& Y2, float& XL1, float& YL1, float& XL2, float& YL2,
                    int& ISTAT) {
  const TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  const float h = T.TEXT_SIZE(I), a = T.TEXT_ANGLE(I);
  const float s = SIND(a), c = COSD(a);
  const float n = static_cast<float>(TEXT_DATA2.TEXT_STRINGS(I).len_trim());
  X1 = T.XYTEXT(1, I) - s * h / 2.0f;
  Y1 = T.XYTEXT(2, I) + c * h / 2.0f;
  const float length = n * WIDTH_PER_HEIGHT * h * PITCH_PER_WIDTH;
  X2 = X1 + length * c;
  Y2 = Y1 + length * s;
  ISTAT = 1;
  if (T.ITEXT_TYPE(I) != 1) return;
  const float lx = T.XYLEADER(1, I), ly = T.XYLEADER(2, I);
  const float d1 = (lx - X1) * (lx - X1) + (ly - Y1) * (ly - Y1);
  const float d2 = (lx - X2) * (lx - X2) + (ly - Y2) * (ly - Y2);
  const float sx = d1 < d2 ? X1 : X2, sy = d1 < d2 ? Y1 : Y2;
  if ((lx - sx) * (lx - sx) + (ly - sy) * (ly - sy) > 0.0f) {
    ISTAT = 0;
    XL1 = sx;
    YL1 = sy;
    XL2 = lx;
    YL2 = ly;
  }
}

void DRAW_TEXT_STRING(int I, int ICOL) {
  plot_text_only(I, ICOL);
  float x1, y1, x2, y2, sx = 0.0f, sy = 0.0f, lx = 0.0f, ly = 0.0f;
  int istat = 1;
  GET_TEXT_COORD(I, x1, y1, x2, y2, sx, sy, lx, ly, istat);
  if (istat != 0) return;
  // The head grows with zooming out, up to one drawing unit.
  const float A = std::min(0.015f * visible_width(), 1.0f);
  const float len = std::sqrt((sx - lx) * (sx - lx) + (sy - ly) * (sy - ly));
  const float dx = (sx - lx) / len * A, dy = (sy - ly) / len * A;
  VECTO2(sx - 0.3f * dx, sy - 0.3f * dy, 0);
  VECTO2(lx, ly, 1);
  NEW_POLY();
  CREATE_POLY(lx, ly);
  CREATE_POLY(lx + dx + dy / 6.0f, ly + dy - dx / 6.0f);
  CREATE_POLY(lx + dx - dy / 6.0f, ly + dy + dx / 6.0f);
  FILL_POLY(ICOL);
}

int IFIND_TEXT(float RX, float RY, int& KEND) {
  const float tolerance = 0.025f * visible_width();
  float best = 1.0e30f;
  int found = 0;
  KEND = 0;
  for (int i = 1; i <= TEXT_DATA1.NTEXT; ++i) {
    float x1, y1, x2, y2, xl1 = 0.0f, yl1 = 0.0f, xl2 = 0.0f, yl2 = 0.0f, t = 0.0f;
    int istat = 1, jend = 0;
    GET_TEXT_COORD(i, x1, y1, x2, y2, xl1, yl1, xl2, yl2, istat);
    float d1 = 0.0f, d2 = 0.0f;
    GET_DIST_LINE(x1, y1, x2, y2, RX, RY, d1, jend, t);
    if (istat == 0)
      GET_DIST_LINE(xl1, yl1, xl2, yl2, RX, RY, d2, jend, t);
    else
      d2 = 2.0f * d1;
    const float d = std::min(d1, d2);
    if (d < best && d < tolerance) {
      best = d;
      found = i;
      KEND = d2 < d1 ? 1 : 0;
    }
  }
  return found;
}

void TEXT_CREATE(char& CH, float& RX, float& RY) {
  if (CH == '!')
    edit_text(RX, RY);
  else if (TEXT_INPUT.ITEXT_STATE == 1)
    place_leader(RX, RY);
  else
    create_text(RX, RY);
}

void TEXT_MOVE_SELECT(char& CH, float& RX, float& RY) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  M.IWHICH = 0;
  if (!in_plan()) return;
  int kend = 0;
  const int I = IFIND_TEXT(RX, RY, kend);
  TXT_MOVE.KEND = kend;
  if (I == 0) return;
  if (CH == '!') {
    TXT_MOVE.KEND = 2;
    // A copy that cannot be made leaves nothing to drag, not the original.
    if (table_full()) return;
    CHANGED();
    const int n = ++TEXT_DATA1.NTEXT;
    copy_text(I, n);
    for (int k = 1; k <= 2; ++k) {
      TEXT_DATA1.XYTEXT(k, n) += 1.0f;
      TEXT_DATA1.XYLEADER(k, n) += 1.0f;
    }
    M.IWHICH = n;
  } else {
    CHANGED();
    M.IWHICH = I;
  }
  M.RXOLD = RX;
  M.RYOLD = RY;
  M.RZOLD = 0.0f;
}

void TEXT_MOVE(char /*CH*/, float RX, float RY) {
  MOVE_JUNCTION_BLOCK& M = MOVE_JUNCTION;
  const int I = M.IWHICH;
  if (I == 0 || !in_plan()) return;
  if (DRAWING_TOOLS.ISNAP_MODE == 1) {
    const float step = std::max(JUNCTIONS.SNAP_SIZE(1), 0.01f);
    RX = std::round(RX / step) * step;
    RY = std::round(RY / step) * step;
  }
  if (!(std::fabs(RX - M.RXOLD) > 1.0e-6f || std::fabs(RY - M.RYOLD) > 1.0e-6f)) return;
  CHANGED();
  DRAW_TEXT_STRING(I, IWHITE());
  M.RXOLD = RX;
  M.RYOLD = RY;
  TEXT_DATA1_BLOCK& T = TEXT_DATA1;
  const float ox = T.XYLEADER(1, I) - T.XYTEXT(1, I), oy = T.XYLEADER(2, I) - T.XYTEXT(2, I);
  if (TXT_MOVE.KEND == 1) {
    T.XYLEADER(1, I) = RX;
    T.XYLEADER(2, I) = RY;
  } else {
    T.XYTEXT(1, I) = RX;
    T.XYTEXT(2, I) = RY;
    if (TXT_MOVE.KEND == 2) {
      T.XYLEADER(1, I) = RX + ox;
      T.XYLEADER(2, I) = RY + oy;
    }
  }
  DRAW_TEXT_STRING(I, IBLUE());
}

void FIX_TEXT() { MOVE_JUNCTION.IWHICH = 0; }
