// The one redraw entry of the editor and the plan view: branches, junctions
// with their result labels, links, controllers, texts, the title block and
// the legends. The plan view draws in the junctions' drawing coordinates;
// the title block and the legends are placed in paper millimetres.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/file_common.h"
#include "model/model.h"
#include "platform/gui.h"
#include "solver/solver.h"

namespace {

// Decimals of a pressure label: more for small values.
int pressure_decimals(float p) {
  if (std::fabs(p) < 0.1f) return 4;
  if (std::fabs(p) < 1.0f) return 3;
  return 2;
}

struct PlanSizes {
  float XMIN, YMIN, XMAX, YMAX;  // visible area, drawing units
  float RXP1, RYP1, RXP2, RYP2;  // its corners on paper, mm
  float S;                       // drawing units per paper mm
  float XWID, YHGT;              // title characters
  float XWID2, YHGT2;            // legend characters
};

PlanSizes plan_sizes() {
  PlanSizes z{};
  SCREEN_EXTENT(z.XMIN, z.YMIN, z.XMAX, z.YMAX);
  GIVE_PAPER(z.XMIN, z.YMIN, z.RXP1, z.RYP1);
  GIVE_PAPER(z.XMAX, z.YMAX, z.RXP2, z.RYP2);
  const float PW = z.RXP2 - z.RXP1;
  z.S = (z.XMAX - z.XMIN) / std::max(PW, 1.0f);
  z.XWID = PW / 150.0f;
  z.YHGT = 1.5f * z.XWID;
  TEXT_SIZING.XWID1 = PW / 240.0f * TEXT_OPTS.USER_TEXT_SCALE * TEXT_SIZING.SCALE_TEXT;
  TEXT_SIZING.YHGT1 = 1.5f * TEXT_SIZING.XWID1;
  z.XWID2 = std::min(z.XWID, 1.25f * TEXT_SIZING.XWID1);
  z.YHGT2 = std::min(z.YHGT, 1.25f * TEXT_SIZING.YHGT1);
  return z;
}

// The labels of junction slot I (id ID at X, Y), all starting at one point.
void junction_labels(int I, int ID, float X, float Y, const PlanSizes& z, int& IBUILD) {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const float W = TEXT_SIZING.XWID1, H = TEXT_SIZING.YHGT1;
  const float PX = X + 0.6f * z.S, PY = Y + 0.6f * z.S;
  RESET_3D();
  auto leader = [&] {
    VECTO2(X, Y, 0);
    VECTO2(PX, PY, 1);
  };
  auto write = [&](float value, int width, int decimals) {
    NUMBER_XY_3D(PX, PY, 0, value, width, decimals, W, H, false, false, 0.0f);
  };
  if (T.IJUNC_PRES == 1 || T.IJUNC_PRES_ABS == 1) {
    float p = 0;
    int istat = 1;
    FIND_PRESSURE(ID, p, istat);
    if (istat == 0) {
      if (T.IPASCAL != 0) p *= 100.0f;
      int isys = 0;
      float surface = 0;
      FIND_SURFACE_PRESSURE(ID, IBUILD, isys, surface);
      p += surface;
      leader();
      write(p, 8, pressure_decimals(p));
    }
  }
  if (PFDAT.ICAL == 1 && THERMAL.THERMAL_REQUIRED && T.ITEMP_PLOT == 1) {
    float p = 0;
    int istat = 1;
    FIND_PRESSURE(ID, p, istat);
    if (istat == 0) {
      leader();
      write(PFDA7.TNODE(I, 1), 8, 2);
    }
  }
  if (T.IJUNC_NUM == 1) write(static_cast<float>(ID), 8, -1);
  if (T.IREFPR_NUM == 1) {
    for (int k = 1; k <= PFDAT.NREFPR; ++k) {
      if (PFDA3.IDRNOL(k) != ID) continue;
      leader();
      float p = PFDA3.RNOINP(k);
      if (T.IPASCAL != 0) p *= 100.0f;
      write(p, 8, pressure_decimals(p));
    }
  }
}

// File name with the date and time, then the title, from the top of the paper.
void title_block(const PlanSizes& z) {
  if (PFDAT.ICAL == 0) CALNDR(DATES.ETAD, DATES.EMIT);
  float x = z.RXP1 + z.XWID, y = z.RYP2 - 1.5f * z.YHGT;
  const std::string name = SHOWN_NAME(FILE_OPENED.STORE_FILE_SHORT.trimmed());
  if (!name.empty()) {
    // Squeezed into 20 characters' width when it takes more.
    const int L = TEXT_CELLS(name);
    PLOT_TEXT(name, x, y, L > 20 ? 20.0f * z.XWID / L : z.XWID, z.YHGT, 0.0f);
    Text<20> stamp;
    stamp = std::string(DATES.ETAD.view()) + " " + std::string(DATES.EMIT.view());
    PLOT_TEXT(stamp, z.RXP1 + 33.0f * z.XWID, y, z.XWID, z.YHGT, 0.0f);
    y -= 1.5f * z.YHGT;
  }
  if (DESCRIPT.TITLE.len_trim() > 0) PLOT_TEXT(DESCRIPT.TITLE, x, y, z.XWID, z.YHGT, 0.0f);
}

// The legends, from the bottom of the paper up.
void legends(const PlanSizes& z) {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const float x = z.RXP1 + z.XWID;
  float y = z.RYP1 + z.YHGT2 / 2.0f;
  auto branch_legend = [&](std::string_view text) {
    SET_SLANT(T.ISLANT_REQUIRED == 1 ? 0.5f : 0.0f, 0.0f);
    PLOT_TEXT(text, x, y, z.XWID2, z.YHGT2, 0.0f);
    y += 1.5f * z.YHGT2;
  };
  auto junction_legend = [&](std::string_view text) {
    SET_SLANT(0.0f, 0.0f);
    COLOUR(IRED());
    PLOT_TEXT(text, x, y, z.XWID2, z.YHGT2, 0.0f);
  };
  if (T.IBRANCH_HEAD == 1)
    branch_legend("Branch static head (metres)");
  else if (T.IBRANCH_DIAM == 1)
    branch_legend("Branch diameters (mm)");
  if (PFDAT.ICAL == 1) {
    if (T.IBRANCH_VELS == 1)
      branch_legend("Flow velocities (m/s)");
    else if (T.IBRANCH_FLOW == 1) {
      if (T.IM3_PER_SEC != 0)
        branch_legend("Flow rate (m]]3[[/sec)");
      else if (T.ILITRE_PER_MIN != 0)
        branch_legend("Flow rate (litres/min)");
      else if (T.IKG_PER_SEC != 0)
        branch_legend("Mass Flow rate (kg/sec)");
      else
        branch_legend("Flow rate (m]]3[[/h)");
    }
    if (T.IJUNC_PRES == 1) junction_legend(T.IPASCAL == 0 ? "Pressure (bar gauge)" : "Pressure (kPa gauge)");
    if (T.IJUNC_PRES_ABS == 1) junction_legend(T.IPASCAL == 0 ? "Pressure (bar abs)" : "Pressure (kPa abs)");
    if (THERMAL.THERMAL_REQUIRED && T.ITEMP_PLOT == 1) junction_legend("Temperature (C)");
  }
  if (T.IREFPR_NUM == 1)
    junction_legend(T.IPASCAL == 0 ? "Reference Pressure (bar)" : "Reference Pressure (kPa)");
  SET_SLANT(0.0f, 0.0f);
}

// For each junction number, the branches that meet it (once each) and are
// drawn (not hidden, or hidden ones shown).
std::unordered_map<int, int> shown_branch_ends() {
  std::unordered_map<int, int> n;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (!(BRANCHES.ISTART(i) >= 0 || DRAWING_TOOLS.GHOST_BRANCH == 1)) continue;
    const int s = std::abs(BRANCHES.ISTART(i)), e = std::abs(BRANCHES.IEND(i));
    ++n[s];
    if (e != s) ++n[e];
  }
  return n;
}

// The last redraw showed results.
bool g_results_drawn = false;  // not reset: what the window shows; every redraw sets it

}  // namespace

int DRAW_EDITOR() {
  // What is drawn is what is valid.
  g_results_drawn = RESULTS_VALID();
  // Nothing to draw on before the kernel has a device (a run without the
  // main window).
  if (PLODEV.NDEVIC == 0) return 1;
  const int mode = DRAWING_TOOLS.IDRAW_MODE;
  if (mode == 0)
    DRAW2D();
  else if (mode % 2 == 1)
    DRAW1D();
  else if (mode / 2 == 1)
    DRAW3D();
  DISPLAY_CPL(CONSTRUCT_PLANE.ID_PLANE);
  UPDATE_MENU_ICONS();
  return 1;
}

void AFTER_USER_EVENT(const char* REASON) {
  // The drawing's mouse handler judges its own clicks and releases, and a
  // drag in progress is not redrawn under the cursor.
  if (std::string_view(REASON).starts_with("MOUSE")) return;
  if (DRAWING_TOOLS.IN_CALCULATE == 1 || !g_results_drawn) return;
  if (!RESULTS_VALID()) DRAW();
}

void DRAW2D() {
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  // 1. A screen window is cleared; a printed page is not.
  const bool screen = SCREEN_DEVICE_SELECTED();
  if (screen) {
    XOROFF();
    GRAPHICS_SURFACE().draw_line(0, 0, 10, 10, IWHITE());
    GRAPHICS_SURFACE().clear_screen();
    PLAN_REDRAWS.COUNT += 1;
  }
  // 2 and 3. Colours, grid, border.
  const int blue = IBLUE(), red = IRED(), yellow = IYELLOW();
  COLOUR(blue);
  if (T.IGRID_MODE == 1) DRAW_GRID();
  DRAW_BORDER();

  // 4 and 5. Sizes; branch labels sheared while any junction label is shown.
  const PlanSizes z = plan_sizes();
  T.ISLANT_REQUIRED = (T.IJUNC_PRES == 1 || T.IJUNC_PRES_ABS == 1 || T.ITEMP_PLOT == 1 || T.IJUNC_NUM == 1 ||
                       T.IREFPR_NUM == 1)
                          ? 1
                          : 0;
  SET_SLANT(0.0f, 0.0f);
  if (T.ISLANT_REQUIRED == 1) SET_SLANT(0.5f, 0.0f);

  // 6. The connected-system labels, once per redraw.
  int isys = 0, IBUILD = 1, nsys = 0;
  FIND_SYSTEM_NUMBER(1, isys, IBUILD, nsys);

  // 7. Branches, shown progressively on a large network; what meets each
  // branch's ends looked up rather than searched for.
  HOLD_BRANCH_ENDS(true);
  for (int I = 1; I <= BRANCHES.NBRANCH; ++I) {
    DRAW_BRANCH(I, blue, red, yellow);
    if (I % 10 == 0 && screen) gui::perform_graphics_update();
  }
  HOLD_BRANCH_ENDS(false);

  // 8. Junctions and their labels; TEST_NODE_VIS_REQ's count for every
  // junction number at once.
  SET_SLANT(0.0f, 0.0f);
  COLOUR(red);
  const std::unordered_map<int, int> shown_ends = shown_branch_ends();
  for (int I = 1; I <= JUNCTIONS.NJUNCTION; ++I) {
    const VERTEX& v = JUNCTIONS.JUNC(I);
    int IOK = DRAWING_TOOLS.IJUNC_INVIS;
    if (auto it = shown_ends.find(v.id); it != shown_ends.end()) IOK += it->second;
    if (IOK <= 0) continue;
    if (!(z.XMIN < v.x && v.x < z.XMAX && z.YMIN < v.y && v.y < z.YMAX)) continue;
    if (T.IJUNC_DISPL == 1) SQUARE(v.x, v.y);
    junction_labels(I, v.id, v.x, v.y, z, IBUILD);
  }

  // 9. Points marked by the coordinate-move tool.
  if (T.MOVE_GEO == 1) {
    SYMBOL_SCALE(2.0f);
    COLOUR(IGREEN());
    for (int k = 1; k <= MOVE_JUNCTION.NASSOC; ++k) MARK_POINT(MOVE_JUNCTION.IBR_LIST(k));
    SYMBOL_SCALE(0.75f);
  }

  // 10. Links, controllers, texts.
  SET_SLANT(0.0f, 0.0f);
  for (int I = 1; I <= BRANCHES.NBRANCH; ++I) DRAW_LINK(I, IMAGENTA(), red, 0);
  for (int I = 1; I <= CONTROLLERS.NCONT_DEF; ++I) DRAW_CONTROLLER(I, IMAGENTA(), red, 0);
  for (int I = 1; I <= TEXT_DATA1.NTEXT; ++I) DRAW_TEXT_STRING(I, blue);

  // 11 and 12. Title block and legends on paper.
  PAPER_MODE();
  COLOUR(blue);
  title_block(z);
  legends(z);

  // 13. Back to drawing coordinates.
  USER_MODE();
  COLOUR(blue);
  DRAW_BORDER();
}

void DRAW_JUNCTION_MARK(int I, int ICOLOUR) {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const VERTEX& v = JUNCTIONS.JUNC(I);
  const PlanSizes z = plan_sizes();
  SET_SLANT(0.0f, 0.0f);
  COLOUR(ICOLOUR);
  if (T.IJUNC_DISPL == 1) SQUARE(v.x, v.y);
  if (T.IJUNC_NUM == 1) {
    RESET_3D();
    NUMBER_XY_3D(v.x + 0.6f * z.S, v.y + 0.6f * z.S, 0, static_cast<float>(v.id), 8, -1, TEXT_SIZING.XWID1,
                 TEXT_SIZING.YHGT1, false, false, 0.0f);
  }
}

void TEST_NODE_VIS_REQ(int INODE, int& IOK) {
  IOK = DRAWING_TOOLS.IJUNC_INVIS;
  for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {
    if (std::abs(BRANCHES.ISTART(i)) != INODE && std::abs(BRANCHES.IEND(i)) != INODE) continue;
    if (BRANCHES.ISTART(i) >= 0 || DRAWING_TOOLS.GHOST_BRANCH == 1) ++IOK;
  }
}

void DRAW_EXTENTS(float& X1, float& X2, float& Y1, float& Y2) {
  X1 = 1.0e30f;
  X2 = -1.0e30f;
  Y1 = 1.0e30f;
  Y2 = -1.0e30f;
  const bool plan = DRAWING_TOOLS.IDRAW_MODE == 0;
  auto extend = [&](float x, float y) {
    X1 = std::min(X1, x);
    X2 = std::max(X2, x);
    Y1 = std::min(Y1, y);
    Y2 = std::max(Y2, y);
  };
  auto extend_projected = [&](float x, float y, float zw) {
    float px, py, pz;
    TRANSFORM(x, y, zw, px, py, pz);
    extend(px, py);
  };
  for (int i = 1; i <= JUNCTIONS.NJUNCTION; ++i) {
    const VERTEX& v = JUNCTIONS.JUNC(i);
    if (plan)
      extend(v.x, v.y);
    else
      extend_projected(v.xyz(1), v.xyz(2), v.xyz(3));
  }
  if (!plan) {
    for (int b = 1; b <= BRANCHES.NBRANCH; ++b) {
      const int first = BRANCHES.IELEM_POS(b);
      const int last = first + std::max(BRANCHES.NELEM(b), 1) - 1;
      for (int j = std::max(first, 1); j <= std::min(last, MAX_ELEMENTS); ++j)
        extend_projected(ELEMENTS.XYZ_ELEM(1, j), ELEMENTS.XYZ_ELEM(2, j), ELEMENTS.XYZ_ELEM(3, j));
    }
  }
  const float XR = X2 - X1, YR = Y2 - Y1;
  X1 -= 0.05f * XR;
  X2 += 0.05f * XR;
  Y1 -= 0.05f * YR;
  Y2 += 0.05f * YR;
  // One junction, one line or none: the whole drawing.
  if (!(XR >= 1.0e-6f)) {
    X1 = 0.0f;
    X2 = 100.0f;
  }
  if (!(YR >= 1.0e-6f)) {
    Y1 = 0.0f;
    Y2 = 100.0f;
  }
}
