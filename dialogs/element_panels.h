// The frame of the element dialog in which the input panel of the element's
// kind shows, and what every panel does before it shows.
//
// A panel is a window opened inside the frame and left open under
// CONTROL.ICHILD:
//
//   void PIPE_INPUT() {
//     APPLY_PANEL_DEFAULTS(); // option defaults of the buffer's kind
//     KILL_WINDOW();          // the previous panel goes
//     ROUND_PANEL_VALUES();   // what the panel shows, rounded in place
//     gui::Window w = PANEL_WINDOW();
//     w.text("Length").real_field(ELEMENT_GASH_INFO.ELEMENT_DATA(2), 12);
//     SHOW_PANEL(w);
//   }
//
// The panel's fields write into the edit buffer at once; the dialog stores
// the buffer into the element (UPDATE_ELEMENT) when it moves on or closes.
#pragma once

#include "platform/gui.h"

// The frame's id (Window::frame / inside_frame) and its size in pixels.
constexpr int ELEMENT_PANEL_FRAME = 5;
constexpr int ELEMENT_PANEL_WIDTH = 530;
constexpr int ELEMENT_PANEL_HEIGHT = 200;

// ICHILD: the control variable of the panel shown (-1 while one is open,
// set to 0 to close it). NTIMES: frame-clearing passes before a panel shows.
struct CONTROL_BLOCK {
  int ICHILD = 0;
  int NTIMES = 0;
};
extern CONTROL_BLOCK CONTROL;

// Closes the panel shown so that none of its controls stays visible; every
// panel calls it first.
void KILL_WINDOW();
// Closes the panel shown in the frame; 1.
int ICLEANUP();
// A window to be shown in the frame: no caption, frame or system menu, on
// the face colour of dialog buttons.
gui::Window PANEL_WINDOW();
// Shows it in the frame, left open under CONTROL.ICHILD.
void SHOW_PANEL(gui::Window& w);
