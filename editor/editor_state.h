// The editor's own process-wide state: mouse and rubber-band state, the
// drawing's size, the status-line read-outs. The switches and guards the
// folders below share live in model/switches.h.
#pragma once

#include "model/switches.h"
#include "platform/arrays.h"
#include "platform/text.h"

// The zoom window's rubber band: started at the anchor, last drawn to the
// opposite corner (RXOLD, RYOLD).
struct XYS_BLOCK {
  int IZOOM_INITIALISED = 0;
  float RXANCHOR = 0.0f, RYANCHOR = 0.0f, RXOLD = 0.0f, RYOLD = 0.0f;
};

// The element strip of the element dialog: its left edge and slot width.
struct IDENTIFY_ELEMENT_BLOCK {
  int IEL_START = 0;  // the first element shown
  float XLEFT = 0.0f, XSTEP = 0.0f;
};

// The element slot last summarised in the status line; 0 = none.
struct BROWSE_BLOCK {
  int JPOS_OLD = 0;
};

// The work text of that summary; its first 80 characters reach the status line.
struct MODE_TEXT2_BLOCK {
  Text<200> MODE_TEXT2;
};

// The cursor values last shown in the status line.
struct OLD_CURSOR_BLOCK {
  float RXP_OLD = 0.0f, RYP_OLD = 0.0f, RZP_OLD = 0.0f;
};

// The working points of the isometric cursor's viewing ray: the cursor
// (RX, RY, +-100, 1) and its two world points.
struct PLANE_DATA_BLOCK {
  Array<float, 4> XYZ1{"XYZ1"};
  Array<float, 4> XYZ2{"XYZ2"};
  Array<float, 4> XYZ{"XYZ"};
};

// The observer position shown in the observer dialog (its z as typed, the
// eye point has it negated).
struct EYE_POSITION_BLOCK {
  double EYEX = 0.0, EYEY = 0.0, EYEZ = 0.0;
};

// The text dialogs' angle (degrees) and size; ITEXT_STATE 1 while the leader
// point of the newest text is awaited.
struct TEXT_INPUT_BLOCK {
  double TXT_ANG = 0.0, TXT_HGT = 0.0;
  int ITEXT_STATE = 0;
};

// What a text drag moves: 0 the text, 1 its leader point, 2 both.
struct TXT_MOVE_BLOCK {
  int KEND = 0;
};

extern TEXT_INPUT_BLOCK TEXT_INPUT;
extern TXT_MOVE_BLOCK TXT_MOVE;

// True from a pick of the move tools until the release.
struct FIRST_MOVE_BLOCK {
  bool MOVE_FIRST = false;
};

// The branch dragged by Branch > Move/Copy (0 none), the table positions of
// its end junctions, whether it is a copy made by this press, and the count
// of plan redraws at the press (a redraw since has drawn the copy).
struct MOVE_BRANCH_BLOCK {
  int IBR = 0;
  int NODE1 = 0, NODE2 = 0;
  bool NEW_COPY = false;
  long REDRAWS_AT_PRESS = 0;
};

// Full redraws of the plan view on the screen so far: a drag tool tells
// from it whether its picture was drawn afresh under it.
struct PLAN_REDRAWS_BLOCK {
  long COUNT = 0;
};

// The controller dialog's mode choice: 1 proportional, 0 dead-band integrator.
struct HYSTERESIS_BLOCK {
  int IP = 1;
};

// The labels of the controller dialog's six number rows.
struct HYSTERESIS_TEXT_BLOCK {
  Array<Text<22>, 6> HYST_TEXT{"HYST_TEXT"};
};

// The network drawing's size: XXX x YYY drawing units (paper millimetres of
// graph window 1) on XRES x YRES pixels.
struct SCREEN_SIZING_BLOCK {
  float XXX = 100.0f, YYY = 100.0f;
  int XRES = 0, YRES = 0;
};

// The fields of the tolerance dialog: flow in percent, temperature in C.
struct SET_TOLS_BLOCK {
  double FLOW_TOL = 0.0;
  double TEMP_TOL = 0.0;
};

// The coordinate the branch-coordinate tool sets: 1 x (position), 2 y
// (offset), 3 z (elevation), 0 none chosen yet.
struct DIRECTION_BLOCK {
  int IDIRECT = 0;
};

// The value the branch-coordinate tool applies and its dialog's box; beside
// them the pair the branch diameter tool gives a branch on a left click:
// inside diameter (mm) and roughness (mm when >= 0, else minus the roughness
// relative to the diameter), 0 and 0 at start-up, kept for the whole run
// (File > New leaves them), never stored. IPAIR_SET = 1 once "&Ok" of the
// diameter tool's dialog confirmed a pair in this run.
struct COORDINATE_VALUE_BLOCK {
  float POSITION = 0.0f;
  double TEST1 = 0.0;
  float DIA_NEW = 0.0f, ROUGH_NEW = 0.0f;
  int IPAIR_SET = 0;
};

// The offsets of the coordinate-move tool, kept between uses.
struct MOVES_BLOCK {
  double XOFF = 0.0, YOFF = 0.0, ZOFF = 0.0;
};

extern DIRECTION_BLOCK DIRECTION;
extern COORDINATE_VALUE_BLOCK COORDINATE_VALUE;
extern MOVES_BLOCK MOVES;

// The junction (table position) at which the branch being drawn starts.
struct BRANCH_START_BLOCK {
  int JOLD = 0;
};

extern BRANCH_START_BLOCK BRANCH_START;
extern SCREEN_SIZING_BLOCK SCREEN_SIZING;
extern XYS_BLOCK XYS;
extern IDENTIFY_ELEMENT_BLOCK IDENTIFY_ELEMENT;
extern BROWSE_BLOCK BROWSE;
extern MODE_TEXT2_BLOCK MODE_TEXT2;
extern OLD_CURSOR_BLOCK OLD_CURSOR;
extern PLANE_DATA_BLOCK PLANE_DATA;
extern EYE_POSITION_BLOCK EYE_POSITION;
extern FIRST_MOVE_BLOCK FIRST_MOVE;
extern MOVE_BRANCH_BLOCK MOVE_BRANCH;
extern PLAN_REDRAWS_BLOCK PLAN_REDRAWS;
extern HYSTERESIS_BLOCK HYSTERESIS;
extern HYSTERESIS_TEXT_BLOCK HYSTERESIS_TEXT;
extern SET_TOLS_BLOCK SET_TOLS;
