// What the graphics folder offers the rest of the program: the 2-D kernel
// (devices, coordinate systems, transformation, clipping, lines, arcs, cursor
// input), the device layer (graph windows 1 to 4, the printer, colours, XOR,
// polygons), the plotting toolkit with the stroke font, the 3-D view layer and
// the byte-stream devices.
//
// Devices: graph window w is device code 899999 + w (1 the network drawing,
// 2 the element strip, 3 the curve plots), the printer 910000.
//
// Hooks (GRAPHICS_HOOKS, graphics/device.h), the calls upward: the mouse
// callbacks WINDOW_CALLBACK1 to WINDOW_CALLBACK4 of the graph windows.
#pragma once

#include "graphics/device.h"
#include "graphics/kernel.h"
#include "graphics/protocols.h"
#include "graphics/toolkit.h"
#include "graphics/view3d.h"

// Every graphics table to its start value and the screen as the surface
// (the hooks stay).
void RESET_GRAPHICS_TABLES();
// The bytes the plotter protocols last sent, back to their start.
void RESET_PROTOCOL_BYTES();
