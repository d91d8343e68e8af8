// One branch in the current view: in the plan view its row of element
// symbols between its junctions, the direction arrow, the label chosen in the
// annotation options and the end-fitting marks; in the isometric view a
// polyline through its joints. Drawing it in white erases it.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "solver/solver.h"

HIGHLIGHT_ELEMENT_BLOCK HIGHLIGHT_ELEMENT;

namespace {

// The drawing's own pi, one unit in the last place above the shared one:
// label and arrow angles have always been worked out with it.
constexpr float PI_DRAW = 3.141593f;

bool strictly_inside(float x, float y, float xmin, float ymin, float xmax, float ymax) {
  return xmin < x && x < xmax && ymin < y && y < ymax;
}

void draw_branch_iso(int IBR, int ICOLOUR) {
  COLOUR(ICOLOUR);
  CONVERT_TO_ISO(IBR);
  float xa = 0, ya = 0, za = 0, xb = 0, yb = 0, zb = 0;
  int n1 = 0, n2 = 0;
  FIND_BRANCH_ISO_COORDS(IBR, xa, ya, za, n1, xb, yb, zb, n2);
  VECTO3(xa, ya, za, 0);
  POINT3(xa, ya, za);
  for (int k = 1; k <= BRANCHES.NELEM(IBR) - 1; ++k) {
    const int j = IGET_JPOS(IBR, k);
    const float x = ELEMENTS.XYZ_ELEM(1, j), y = ELEMENTS.XYZ_ELEM(2, j), z = ELEMENTS.XYZ_ELEM(3, j);
    VECTO3(x, y, z, 1);
    POINT3(x, y, z);
  }
  VECTO3(xb, yb, zb, 1);
  POINT3(xb, yb, zb);
}

// The labels at point (LX, LY): diameter or head, flow or velocity, number
// or system, name.
void branch_labels(int I, float LX, float LY, float TANGLE, float TANGLE2) {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  const float W = TEXT_SIZING.XWID1, H = TEXT_SIZING.YHGT1;
  // Symbols of the branch drawn before leave the 3-D transform turned.
  RESET_3D();
  if (T.IBRANCH_DIAM == 1) {
    NUMBER_XY_3D(LX, LY, 0, BRANCHES.BRANCH_DIA(I), 8, 2, W, H, false, true, TANGLE2);
  } else if (T.IBRANCH_HEAD == 1) {
    float h = 0;
    SUM_BRANCH_HEADS(I, h);
    if (std::fabs(h) > 1.0e-6f) NUMBER_XY_3D(LX, LY, 0, h, 8, 3, W, H, false, true, TANGLE2);
  }
  if ((T.IBRANCH_FLOW == 1 || T.IBRANCH_VELS == 1) && PFDAT.ICAL == 1) {
    int k = 0;
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      if (PFDA4.IREQUIRED_BRANCH(ii) == I) {
        k = ii;
        break;
      }
    }
    if (k > 0) {
      float rho = BRANCHES.BRANCH_DENS(I);
      if (BRANCHES.NELEM(I) > 0) {
        rho = ELEMENTS.ELEM_DENS(IGET_JPOS(I, 1));
        for (int e = 2; e <= BRANCHES.NELEM(I); ++e) rho = std::min(rho, ELEMENTS.ELEM_DENS(IGET_JPOS(I, e)));
      }
      if (rho < 1.0e-6f) rho = 1000.0f;  // no density given: water, as the report takes it
      const float Q = PFDA7.Q0(k);
      float value;
      if (T.IBRANCH_FLOW == 1) {
        value = Q / rho * 3600.0f;
        if (T.IM3_PER_SEC != 0) value = Q / rho;
        if (T.ILITRE_PER_MIN != 0) value = Q / rho * 60000.0f;
        if (T.IKG_PER_SEC != 0) value = Q;
      } else if (BRANCHES.BRANCH_DIA(I) > 1.0e-6f) {
        const float d = BRANCHES.BRANCH_DIA(I) / 1000.0f;
        value = (Q / rho) / (PI_DRAW / 4.0f * (d * d));
      } else {
        value = -9999.0f;
      }
      NUMBER_XY_3D(LX, LY, 0, value, 8, 2, W, H, false, true, TANGLE2);
    }
  }
  if (T.IBRANCH_NUM == 1) {
    NUMBER_XY_3D(LX, LY, 0, static_cast<float>(I), 4, -1, W, H, false, true, 0.0f);
  } else if (T.IBRANCH_SYSTEM == 1) {
    int isys = 0, build = 1, nsys = 0;
    FIND_SYSTEM_NUMBER(std::abs(BRANCHES.ISTART(I)), isys, build, nsys);
    NUMBER_XY_3D(LX, LY, 0, static_cast<float>(isys), 8, -1, W, H, false, true, 0.0f);
  }
  if (T.IBRANCH_NAM == 1) ANNOTATE(BRANCHES_TEXT.BRANCH_NAMES(I), LX, LY, 0, W, H, TANGLE);
}


}  // namespace

void ELEMENT_SYMBOL(int J, float X, float Y, float TANGLE, float SIZE, int EC) {
  const int kind = ELEMENTS.ITYPE_EL(J);
  const int IFLOW = ELEMENTS.IEL_DATA(3, J);
  // Red for a closed valve, except while erasing, so that erasing erases it.
  const bool closed_red = ELEMENTS.EL_DATA(9, J) < CLOSED_OPENING && EC != IWHITE();
  int ICHECK = 0;
  CHECK_VALVE(ELEMENTS.IEL_DATA(1, J), ICHECK);
  switch (static_cast<ElementKind>(kind)) {
    case KIND_CENTRIFUGAL_PUMP: DRAW_CENTRI(X, Y, 0, TANGLE, SIZE, EC, IFLOW); break;
    case KIND_PD_PUMP: DRAW_PDPUMP(X, Y, 0, TANGLE, SIZE, EC, IFLOW); break;
    case KIND_PIPE: DRAW_PIPE(X, Y, 0, TANGLE, SIZE, 0.15f); break;
    case KIND_BEND: DRAW_GEN(X, Y, 0, TANGLE, SIZE, "BEND", EC, -1); break;
    case KIND_BALL_VALVE:
    case KIND_GATE_VALVE:
    case KIND_BUTTERFLY_VALVE:
      if (closed_red) COLOUR(IRED());
      if (kind == KIND_BALL_VALVE) DRAW_BALL(X, Y, 0, TANGLE, SIZE);
      if (kind == KIND_GATE_VALVE) DRAW_GATE(X, Y, 0, TANGLE, SIZE);
      if (kind == KIND_BUTTERFLY_VALVE) DRAW_BUTR(X, Y, 0, TANGLE, SIZE);
      break;
    case KIND_GLOBE_VALVE:
    case KIND_ANGLE_VALVE: {
      const int fill = closed_red ? IRED() : EC;
      if (closed_red) COLOUR(IRED());
      if (kind == KIND_GLOBE_VALVE) DRAW_GLOBE(X, Y, 0, TANGLE, SIZE, ICHECK, fill, IFLOW);
      if (kind == KIND_ANGLE_VALVE) DRAW_ANGLE(X, Y, 0, TANGLE, SIZE, ICHECK, fill, IFLOW);
      break;
    }
    case KIND_CHECK_VALVE: DRAW_CHECK(X, Y, 0, TANGLE, SIZE, EC, IFLOW); break;
    case KIND_CONTROL_VALVE: DRAW_CONTV(X, Y, 0, TANGLE, SIZE); break;
    case KIND_NOZZLE: DRAW_GEN(X, Y, 0, TANGLE, SIZE, "NOZZ", EC, -1); break;
    case KIND_FILTER: DRAW_FILT(X, Y, 0, TANGLE, SIZE); break;
    case KIND_ORIFICE: DRAW_ORI(X, Y, 0, TANGLE, SIZE); break;
    case KIND_RESERVOIR: DRAW_GEN(X, Y, 0, TANGLE, SIZE, "RESV", EC, 0); break;
    case KIND_HEATEX_COLD: DRAW_GEN(X, Y, 0, TANGLE, SIZE, "HexC", EC, -1); break;
    case KIND_HEATEX_HOT: DRAW_GEN(X, Y, 0, TANGLE, SIZE, "HexH", EC, -1); break;
    case KIND_GENERAL: DRAW_GEN(X, Y, 0, TANGLE, SIZE, "GENR", EC, -1); break;
    case KIND_TEE_END:
    case KIND_TEE_START:
    case KIND_ENLARGEMENT:
    case KIND_REDUCER:
    case KIND_NULL:
      break;  // no symbol: its connecting lines show the run
  }
}

void BEST_ANGLE(float TANGLE, float& TANGLE2) {
  if (TANGLE > 120.0f)
    TANGLE2 = TANGLE - 180.0f;
  else if (TANGLE < -60.0f)
    TANGLE2 = TANGLE + 180.0f;
  else
    TANGLE2 = TANGLE;
}

void ANNOTATE(std::string_view TEXT, float XPOS, float YPOS, float ZPOS, float XWID, float YHGT, float TANGLE) {
  RESET_3D();
  ROTATE_ABOUT(XPOS, YPOS, ZPOS, TANGLE);
  float TANGLE2;
  BEST_ANGLE(TANGLE, TANGLE2);
  PLOT_TEXT_CC_3D(TEXT, XPOS, YPOS, ZPOS, XWID, YHGT, TANGLE2);
}

void DRAW_BRANCH_EDITOR(int IBR, int ICOLOUR, int IARROW_COLOUR, int IGHOST) {
  if (DRAWING_TOOLS.IDRAW_MODE < 2)
    DRAW_BRANCH_2D(IBR, ICOLOUR, IARROW_COLOUR, IGHOST);
  else
    draw_branch_iso(IBR, ICOLOUR);
}

void DRAW_BRANCH_2D(int I, int ICOLOUR, int IARROW_COLOUR, int IGHOST) {
  const DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  // 1. The branch colour.
  const bool hidden = BRANCHES.ISTART(I) < 0;
  int C = ICOLOUR;
  if (hidden) {
    if (T.GHOST_BRANCH != 1) return;
    C = IGHOST;
  } else if (BRANCHES.IDEACTIVATE(I) != 0) {
    C = IRED();
  }
  COLOUR(C);

  // 2. Ends, middle and the arrow: tip at the middle, 1 unit long, 2/3 wide.
  float xa = 0, ya = 0, xb = 0, yb = 0;
  FIND_BRANCH_COORDS(I, xa, ya, xb, yb);
  const float DX = xb - xa, DY = yb - ya;
  const float ALEN = std::sqrt(DX * DX + DY * DY);
  const float xm = (xa + xb) / 2, ym = (ya + yb) / 2;
  const float ux = ALEN > 0 ? DX / ALEN : 0.0f, uy = ALEN > 0 ? DY / ALEN : 0.0f;
  const float nx = uy, ny = -ux;
  auto arrow = [&] {
    NEW_POLY();
    CREATE_POLY(xm, ym);
    CREATE_POLY(xm - ux - nx / 3, ym - uy - ny / 3);
    CREATE_POLY(xm - ux + nx / 3, ym - uy + ny / 3);
    FILL_POLY(IARROW_COLOUR);
    COLOUR(C);
  };

  // 3. Arrow and bare line.
  const int n = BRANCHES.NELEM(I);
  if (n < 1) {
    const float lx[] = {xa, xb}, ly[] = {ya, yb};
    const int pen[] = {0, 1};
    VECTO2_LINES(lx, ly, pen, 2);
    arrow();
  } else if (T.IBRANCH_HEAD == 1 || T.IDRAW_DIRECT == 1) {
    arrow();
  }

  // 4 and 5. Joint fractions, direction.
  CHECK_PROPORTION(I);
  float TANGLE = 0.0f;
  if (!(std::fabs(DX) < 1.0e-6f && std::fabs(DY) < 1.0e-6f)) TANGLE = std::atan2(DY, DX) * (180.0f / PI_DRAW);
  float TANGLE2;
  BEST_ANGLE(TANGLE, TANGLE2);

  // 6. Coinciding ends: nothing more.
  if (ALEN <= 0.001f) return;

  // 7. The label point: beside the middle, right of the direction A -> B.
  float XMIN, YMIN, XMAX, YMAX, px1, py1, px2, py2;
  SCREEN_EXTENT(XMIN, YMIN, XMAX, YMAX);
  GIVE_PAPER(XMIN, YMIN, px1, py1);
  GIVE_PAPER(XMAX, YMAX, px2, py2);
  const float S = (XMAX - XMIN) / std::max(px2 - px1, 1.0f);
  float YMUL = 1.35f;
  if (n < 1 || (n == 1 && ELEMENTS.ITYPE_EL(IGET_JPOS(I, 1)) == KIND_PIPE)) YMUL = 1.0f;
  const float away = YMUL * S * TEXT_SIZING.YHGT1 * 1.2f / ALEN;
  const float LX = xm + DY * away, LY = ym - DX * away;

  // 8. The labels, sheared while junction labels are shown.
  if (T.ISLANT_REQUIRED == 1) SET_SLANT(0.5f, 0.0f);
  if (strictly_inside(LX, LY, XMIN, YMIN, XMAX, YMAX)) branch_labels(I, LX, LY, TANGLE, TANGLE2);

  // 9. What meets the branch at its ends.
  SET_SLANT(0.0f, 0.0f);
  float DIAM_AT_START = -1, DIAM_AT_END = -1;
  int ICOUNT_START = 0, ICOUNT_END = 0;
  CHECK_FOR_DIA_CHANGE(I, DIAM_AT_START, ICOUNT_START, DIAM_AT_END, ICOUNT_END);
  const int start_code = BRANCHES.IENLARGE(I) % 1000;
  const int end_code = (BRANCHES.IENLARGE(I) / 1000) % 1000;

  // 10. The elements.
  float P0 = 0.0f;
  for (int II = 1; II <= n; ++II) {
    const int J = IGET_JPOS(I, II);
    const float P1 = ELEMENTS.EL_PROPORTION(J);
    const float q1x = xa + P0 * DX, q1y = ya + P0 * DY;
    int EC = C;
    if (hidden)
      EC = IGHOST;
    else if (II == HIGHLIGHT_ELEMENT.IELM_HIGH)
      EC = HIGHLIGHT_ELEMENT.IHCOLOUR;
    COLOUR(EC);
    if (strictly_inside(q1x, q1y, XMIN, YMIN, XMAX, YMAX)) POINT(q1x, q1y);

    const float rx = (P1 - P0) * DX, ry = (P1 - P0) * DY;
    const float SPAN = std::max((P1 - P0) * ALEN, 1.0f);
    float SIZE = SPAN, sx = q1x, sy = q1y;
    if (ELEMENTS.ITYPE_EL(J) != KIND_PIPE) {
      const float q2x = q1x + rx, q2y = q1y + ry;
      SIZE = std::min(SPAN, 1.5f);
      const float F = std::max(0.0f, (1.0f - SIZE / SPAN) / 2.0f);
      sx = q1x + F * rx;
      sy = q1y + F * ry;
      // The connecting lines either side of the symbol.
      const float lx[] = {q1x, sx, q2x, q2x - F * rx}, ly[] = {q1y, sy, q2y, q2y - F * ry};
      const int pen[] = {0, 1, 0, 1};
      VECTO2_LINES(lx, ly, pen, 4);
    }

    // End fittings the network no longer supports show in red (not while
    // erasing, so that erasing removes them).
    const float FS = std::min(SPAN, 3.0f);
    auto fitting_colour = [&](bool consistent) { return consistent || EC == IWHITE() ? EC : IRED(); };
    if (II == 1 && BRANCHES.ITEE_START(I) == 1)
      DRAW_TEE1(xa, ya, 0, TANGLE, FS, fitting_colour(ICOUNT_START == 2));
    if (II == 1 && start_code != 0)
      DRAW_RED1(xa, ya, 0, TANGLE, FS, fitting_colour(ICOUNT_START == 1 && DIAM_AT_START > 0));
    if (II == n && BRANCHES.ITEE_END(I) == 1) DRAW_TEE2A(xb, yb, 0, TANGLE, FS, fitting_colour(ICOUNT_END == 2));
    if (II == n && end_code != 0)
      DRAW_RED2A(xb, yb, 0, TANGLE, FS, fitting_colour(ICOUNT_END == 1 && DIAM_AT_END > 0));

    ELEMENT_SYMBOL(J, sx, sy, TANGLE, SIZE, EC);
    P0 = P1;
    COLOUR(C);
  }

  // 11. The end junction's dot.
  if (strictly_inside(xb, yb, XMIN, YMIN, XMAX, YMAX)) POINT(xb, yb);
}
