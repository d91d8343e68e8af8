// Tick positions of the axis routines (inside the graphics folder).
#pragma once

// The ticks of an axis from LO to HI by STEP: tick k (k = 0 .. COUNT - 1) lies
// at (FIRST + k) STEP, FIRST the nearest whole number of steps to LO, moved up
// by one when that lies below LO. Each position comes from its index, so no
// error accumulates; the end is reached within a thousandth of a step. COUNT is
// 0 for a step that is not finite and positive, and at most MAX_TICKS.
constexpr int MAX_TICKS = 1000;
void TICK_RUN(float LO, float HI, float STEP, double& FIRST, int& COUNT);
float TICK_AT(double FIRST, int K, float STEP);
