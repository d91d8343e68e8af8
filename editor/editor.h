// What the editor folder offers the rest of the program.
#pragma once

#include <string>

#include "editor/editor_state.h"
#include "platform/text.h"

// Redraws the network window in the view of IDRAW_MODE; returns 1.
int DRAW();
// Leaves every edit mode: mode switches, link and controller creation state,
// drag and ghost-pick state cleared; marker size factor 0.75.
void CLEAR_MODES();
// The step of the zoom-in and zoom-out actions.
void SET_ZOOM_FACTOR(float ZF);
// Releases the guard against a second click handler.
void SET_MORE();
// Lets the network window's mouse callback act again.
void SET_OK_CALLBACK();

// RGB colour values (red + 256 green + 65536 blue).
int IBLUE();
int IWHITE();
int IBLACK();

// The branch whose start-to-end line lies nearest (X, Y) in plan, within
// 2.5 % of the visible width; TNEAR = the foot point along it (0 start,
// 1 end, not clamped). 0 and TNEAR = 0 when none is near enough.
int IFIND_BRANCH(float X, float Y, float& TNEAR);
// Gives the branch's unplaced end junctions and joints their 3-D positions.
void CONVERT_TO_ISO(int IBR);
// The branch owning element slot JPOS and the slot's position in it; both 0
// beyond the last branch.
void FIND_BRANCH_POSITION(int JPOS, int& IBRANCH, int& IELEM);
// The joint pick in the current view.
void FIND_FITTING_JOINT_ISO(float& RX, float& RY, int& IWHICH, int& NJOINT, int& NJOINT_NEXT, float& TNEAR,
                            float& RX1, float& RY1, float& X, float& Y, float& Z, float& XN, float& YN,
                            float& ZN);
// 1 for kinds 5..9, 2 for the check valve, 3 for the control valve, else 0.
int IVALVE_TEST(int I);
// The busy gate: closed during an analysis.
void NO_UPDATE();
void DO_UPDATE();
// Runs the commands of BATCH_FILE on unit ICHAN; IREAD = 1 when its READ
// command named the next file to run (then in BATCH_FILE).
void BATCH_PROCESS(int ICHAN, Text<256>& BATCH_FILE, int& IREAD);

// Mouse callbacks of graph windows 1 to 4; each returns 2.
int WINDOW_CALLBACK1();
int WINDOW_CALLBACK2();
int WINDOW_CALLBACK3();
int WINDOW_CALLBACK4();
