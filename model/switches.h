// The switches and guards every folder shares: display and unit switches
// stored in the network file, edit modes, run state and the change count, the
// status-line prompt, the construction planes, the busy and click guards, the
// drag state, with their one-line setters.
#pragma once

#include "platform/arrays.h"
#include "platform/text.h"

// Integer switches, 0 = off and 1 = on unless said otherwise.
struct DRAWING_TOOLS_BLOCK {
  // Edit modes; at most one is on.
  int IJUNC_MODE = 0, IBRANCH_MODE = 0, IREVBRANCH_MODE = 0, IPOSN_JOINT = 0, ISPLIT = 0, IMERGE = 0,
      IMOVE_BR = 0, INAME_BR = 0, IFLUID_BR = 0, IELEM_DET = 0, ITEXT_MODE = 0, IMOVE_TEXT = 0;
  int IJUNC_CRE = 0, IJUNC_DEL = 0, IJUNC_MOV = 0, IREF_MODE = 0;
  int IBRAN_CRE = 0, IBRAN_DEL = 0, IBRAN_MOV = 0, IBRAN_DET = 0, IBRAN_DIA = 0, IBRAN_FLU = 0, INQ_MODE = 0,
      IBRAN_SPL = 0, IBRAN_MER = 0, IBRAN_CHA = 0, IBRAN_REV = 0, IBRAN_HID = 0, IBRAN_DEA = 0, IDEACT_SYS = 0;
  int ILINK_VLV = 0, ILINK_HEX = 0, ILINK_KNO = 0, ILINK_MOV = 0, ICONT = 0, ICONT_MOD = 0;
  int IJUNC_POSITION = 0, MOVE_GEO = 0, ISTRAIGHT = 0, ISO_BRANCH = 0, IBR_DIAM = 0, IGEO_UPDATE = 0,
      MODE_GEO = 0;
  // Group switches.
  int IGROUP_ADD_J = 0, IGROUP_ADD_B = 0, IGROUP_ADD_E = 0, IGROUP_REM_J = 0, IGROUP_REM_B = 0,
      IGROUP_REM_E = 0, IGREY_GROUP_ADD = 0, IGREY_GROUP_REM = 0, IGREY_GROUP_DELETE = 0;
  // Tools.
  int IZOOM = 0, IPAN = 0, ISNAP_MODE = 0, IORTHO_MODE = 0, IGRID_MODE = 0, IBEGIN = 0, ICONTINUE = 0;
  // Labels and display.
  int IJUNC_NUM = 0, IJUNC_DISPL = 0, IJUNC_PRES = 0, IJUNC_PRES_ABS = 0, IJUNC_INVIS = 0, IREFPR_NUM = 0,
      IBRANCH_NUM = 0, IBRANCH_SYSTEM = 0, IBRANCH_NAM = 0, GHOST_BRANCH = 0, IBRANCH_FLOW = 0,
      IBRANCH_DIAM = 0, IBRANCH_VELS = 0, IBRANCH_HEAD = 0, IDRAW_DIRECT = 0, ITEMP_PLOT = 0,
      ISLANT_REQUIRED = 0;
  // Units.
  int IBAR = 0, IPASCAL = 0, IHEAD = 0, IM3_PER_HR = 0, IM3_PER_SEC = 0, ILITRE_PER_MIN = 0, IKG_PER_SEC = 0;
  // Calculation.
  int IBEND_TYPE = 0, ITHERM_REQ = 0;
  // View: 0 plan, 2 isometric, odd = branch-row view of the element dialog, 10 held.
  int IDRAW_MODE = 0;
  // Interactive and batch runs.
  int INTERACTIVE_MODE = 0, PERIOD_INTERACTIVE = 60, INT_COUNTDOWN = 0, IN_CALCULATE = 0, IBATCH_MODE = 0,
      NBATCH_ABORT = 0;
  // Dialog enable switches and guards.
  int IGREY_PREV = 0, IGREY_NEXT = 0, IGREY_PREV_EL = 0, IGREY_NEXT_EL = 0, IGREY_DEL_EL = 0;
  int IPREVENT_CLOSE = 0;  // 1 while the element dialog is open
  int NSAVES = 0;          // changes since the network was last read or reset
};

struct OP_MODE_BLOCK {
  Text<80> MODE_TEXT{"No mode selected"};  // status-line prompt
};

// Construction planes: CPL(1..3, p) unit normal, (4, p) minus the offset,
// (5, p) the offset saved during a drag.
struct CONSTRUCT_PLANE_BLOCK {
  int ID_PLANE = 1;  // 1 XY, 2 YZ, 3 ZX
  Array2<float, 5, 3> CPL{"CPL"};
  CONSTRUCT_PLANE_BLOCK() {
    CPL(3, 1) = 1.0f;
    CPL(1, 2) = 1.0f;
    CPL(2, 3) = 1.0f;
  }
};

struct CURSOR_POSITION_BLOCK {
  Text<10> CURSOR_X{"0.0"};
  Text<10> CURSOR_Y{"0.0"};
  Text<10> CURSOR_Z{"0.0"};
  Text<6> ID_PLANE_STR;
};

struct GHOST_FIND_BLOCK {
  int IFIND_GHOSTLY = 0;  // 1 = the branch pick also finds hidden branches
};

struct BATCH_PROCESS_DATA_BLOCK {
  Text<256> BATCH_FILE;
};

// The busy gate: 1 = open, 0 = mouse and timer work is skipped.
struct NOUPDATE_BLOCK {
  int INONE = 1;
};

// The click guard: 1 while a click handler runs.
struct NO_MORE_BLOCK {
  int INOMORE = 0;
};

// False while printer output is drawn.
struct ALLOW_CALLBACK_BLOCK {
  bool OK_CALL = true;
};

struct ZOOM_FACTOR_DATA_BLOCK {
  float ZF_SET = 1.4142135f;  // the zoom step: sqrt 2, 2^0.25 during a wheel notch
};

// The drag state: IWHICH > 0 a junction slot, < 0 minus an element slot, 0 none.
// The list holds every branch, since one junction can carry them all.
struct MOVE_JUNCTION_BLOCK {
  int IWHICH = 0;
  float RXOLD = 0.0f, RYOLD = 0.0f, RZOLD = 0.0f;
  int NASSOC = 0;
  Array<int, 1000> IBR_LIST{"IBR_LIST"};

};


// 1 while the left or right button is held over the network drawing (the
// element dialog frees the left one: the release of its opening click goes
// to the dialog).
struct MOUSE_STATUS_BLOCK {
  int ILEFT = 0, IRIGHT = 0;
};

extern DRAWING_TOOLS_BLOCK DRAWING_TOOLS;
extern MOUSE_STATUS_BLOCK MOUSE_STATUS;
extern OP_MODE_BLOCK OP_MODE;
extern CONSTRUCT_PLANE_BLOCK CONSTRUCT_PLANE;
extern CURSOR_POSITION_BLOCK CURSOR_POSITION;
extern GHOST_FIND_BLOCK GHOST_FIND;
extern BATCH_PROCESS_DATA_BLOCK BATCH_PROCESS_DATA;
extern NOUPDATE_BLOCK NOUPDATE;
extern NO_MORE_BLOCK NO_MORE;
extern ALLOW_CALLBACK_BLOCK ALLOW_CALLBACK;
extern ZOOM_FACTOR_DATA_BLOCK ZOOM_FACTOR_DATA;
extern MOVE_JUNCTION_BLOCK MOVE_JUNCTION;

// The busy gate: closed during an analysis, a report print and while a
// viewer is open; the drawing's mouse handling and the timer skip their work.
void NO_UPDATE();
void DO_UPDATE();
// The click guard: set while a click handler or a viewer runs.
void SET_NOMORE();
// Releases the guard against a second click handler.
void SET_MORE();
// The value of the click guard.
int ITEST_MORE();
// The step of the zoom-in and zoom-out actions.
void SET_ZOOM_FACTOR(float ZF);
// Lets the network window's mouse callback act again.
void SET_OK_CALLBACK();
// Suspends the network window's mouse handling (while printing).
void SET_NOT_OK_CALLBACK();
