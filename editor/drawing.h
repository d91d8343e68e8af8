// The drawing of the network: the one redraw entry, the plan view, branches
// with their labels, element and end-fitting symbols, links and the named
// colours. Drawing units are those of the junctions; label and legend texts
// are sized in paper millimetres.
#pragma once

#include <string_view>

#include "dialogs/dialogs.h"
#include "graphics/device.h"
#include "platform/text.h"

// ---- Redraw and the plan view ----
// Redraws the current graphics window in the view of IDRAW_MODE (0 plan, odd
// element row, 2 isometric, others nothing), then the plane indicator and
// the menu states; returns 1.
// The model's forwarder DRAW reaches it.
int DRAW_EDITOR();
// After every user event outside the drawing's own mouse handling (a menu
// item, a dialog, the interactive tick): results found out of date leave the
// drawing at once. Set as the window layer's after-callback.
void AFTER_USER_EVENT(const char* REASON);
// The whole plan view into the current device.
void DRAW2D();
// The square and the number of junction slot I as the plan view draws them,
// in ICOLOUR (white takes them off the screen).
void DRAW_JUNCTION_MARK(int I, int ICOLOUR);
// IOK > 0 when junction INODE is to be drawn.
void TEST_NODE_VIS_REQ(int INODE, int& IOK);
// The drawing-coordinate box of the network with a 5 % margin.
void DRAW_EXTENTS(float& X1, float& X2, float& Y1, float& Y2);

// ---- Branches and labels ----
// The element that the next branch drawing paints in IHCOLOUR (its position
// in the branch; 0 = none).
struct HIGHLIGHT_ELEMENT_BLOCK {
  int IELM_HIGH = 0;
  int IHCOLOUR = 0;
};
extern HIGHLIGHT_ELEMENT_BLOCK HIGHLIGHT_ELEMENT;

// Branch IBR in the current view: line colour, arrow fill, colour of a hidden
// branch (DRAW_BRANCH, the dialogs' forwarder, reaches it).
void DRAW_BRANCH_EDITOR(int IBR, int ICOLOUR, int IARROW_COLOUR, int IGHOST);
void DRAW_BRANCH_2D(int I, int ICOLOUR, int IARROW_COLOUR, int IGHOST);
// TEXT centred on the anchor along a branch of direction TANGLE degrees,
// turned so that it reads from left to right; characters in paper mm.
void ANNOTATE(std::string_view TEXT, float XPOS, float YPOS, float ZPOS, float XWID, float YHGT, float TANGLE);
template <std::size_t N>
void ANNOTATE(const Text<N>& T, float X, float Y, float Z, float XW, float YH, float TA) {
  ANNOTATE(T.view(), X, Y, Z, XW, YH, TA);
}
// The readable text angle of a branch direction: within -60 .. 120 degrees.
void BEST_ANGLE(float TANGLE, float& TANGLE2);

// The symbol of the element in slot J by its kind, starting at (X, Y), along
// TANGLE degrees, SIZE long, in colour EC (selected by the caller); a closed
// isolating valve in red, except while erasing (EC white). Nothing for a
// kind outside 1..18.
void ELEMENT_SYMBOL(int J, float X, float Y, float TANGLE, float SIZE, int EC);

// ---- Element symbols: start point, branch direction (degrees), length ----
// Lines in the colour selected by the caller; fills in ICOL; IFLOW = 0 the
// element's normal direction.
void DRAW_CENTRI(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL, int IFLOW);
void DRAW_PDPUMP(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL, int IFLOW);
void DRAW_PIPE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, float WIDTH);
// A box with a four-character text; IFLOW < 0 no arrow.
void DRAW_GEN(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, std::string_view TEXT, int ICOL,
              int IFLOW);
void DRAW_BALL(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP);
void DRAW_GATE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP);
void DRAW_BUTR(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP);
void DRAW_GLOBE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICHECK, int ICOL, int IFLOW);
void DRAW_ANGLE(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICHECK, int ICOL, int IFLOW);
void DRAW_CHECK(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL, int IFLOW);
void DRAW_CONTV(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP);
void DRAW_FILT(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP);
void DRAW_ORI(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP);
// An arc from the current point about (X1, Y1, Z1) to the direction of
// (X2, Y2, Z2), both through the 3-D transform; I = 1 counter-clockwise,
// J = 0 moves only.
void SECTO2_3D(float X1, float Y1, float Z1, float X2, float Y2, float Z2, int I, int J);

// ---- End-fitting symbols: reference point, direction, size, fill colour ----
void DRAW_RED1(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL);
void DRAW_RED2(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL);
void DRAW_RED2A(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL);
void DRAW_TEE1(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL);
void DRAW_TEE2(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL);
void DRAW_TEE2A(float XPOS, float YPOS, float ZPOS, float TANGLE, float XSTEP, int ICOL);

// ---- Links: leader colour, box and letter colour; MODE 0 normal, else the
// box is left unfilled (dragging in XOR mode) ----
void DRAW_LINK(int I, int ICOL1, int ICOL2, int MODE);
void DRAW_LINK1(int IREF, int ICOL1, int ICOL2, int MODE);
void DRAW_LINK_IN_BRANCH(int IBRANCH, int ICOL1, int ICOL2);

// ---- Routines of the other views and tools that the drawing calls ----
// The element row view and the isometric view.
void DRAW1D();
void DRAW3D();
// The plane indicator of the status line.
void DISPLAY_CPL(int ID);
// A mark on junction IWHICH (> 0) or element joint -IWHICH in the current view.
void MARK_POINT(int IWHICH);
// A controller's lines and symbol; an annotation text and its leader.
void DRAW_CONTROLLER(int ICONTROL, int ICOL1, int ICOL2, int IIMODE);
void DRAW_TEXT_STRING(int I, int ICOL);
// BR_HEAD := the sum of the head changes of the branch's elements, nozzles
// and orifices left out.
void SUM_BRANCH_HEADS(int IBR, float& BR_HEAD);
// The middle of element NFITTING's run on the plan line of branch IWHICH;
// the same by element slot (ISTAT 0 found, 1 not).
void FIND_FITTING_CENTRE(int IWHICH, int NFITTING, float& RX1, float& RY1);
void FIND_FITTING_CENTRE2(int JPOS, float& RX1, float& RY1, int& ISTAT);
// 3-D positions and table positions of the branch's end junctions.
void FIND_BRANCH_ISO_COORDS(int IBR, float& XA, float& YA, float& ZA, int& NODE1, float& XB, float& YB, float& ZB,
                            int& NODE2);
