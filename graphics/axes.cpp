// Axis lines of 2-D graphs: the line in user coordinates, tick marks and
// numbers in paper mm (their size does not depend on the data range), numbers
// written with the stroke font.
#include <algorithm>
#include <cmath>

#include "graphics/device.h"
#include "graphics/ticks.h"
#include "graphics/toolkit.h"
#include "graphics/view3d.h"

void TICK_RUN(float LO, float HI, float STEP, double& FIRST, int& COUNT) {
  FIRST = 0.0;
  COUNT = 0;
  if (!(std::isfinite(STEP) && STEP > 0.0f) || !std::isfinite(LO) || !std::isfinite(HI)) return;
  FIRST = std::round(static_cast<double>(LO) / STEP);  // half away from zero
  if (TICK_AT(FIRST, 0, STEP) < LO) FIRST += 1.0;
  const double end = static_cast<double>(HI) + 1.0e-3 * STEP;
  while (COUNT < MAX_TICKS && TICK_AT(FIRST, COUNT, STEP) <= end) ++COUNT;
}

float TICK_AT(double FIRST, int K, float STEP) { return static_cast<float>((FIRST + K) * STEP); }

namespace {

// Step and decimals: from the table for NDIV > 1, else as given.
void step_of(float range, int NDIV, float& DELTA, int& IDEC) {
  if (NDIV > 1) {
    GET_TIC_DELTA(range, NDIV, DELTA, IDEC);
  } else {
    IDEC = -NDIV;
  }
}

// Ticks hang below the axis by TIC (above when negative); numbers are centred
// OFF below it.
void x_ticks(float XMIN, float XMAX, float YXAXIS, float DELTAX, int IDEC, float TIC, float OFF, float XTXT,
             float YTXT) {
  MOVTO2(XMIN, YXAXIS);
  LINTO2(XMAX, YXAXIS);
  double first;
  int count;
  TICK_RUN(std::min(XMIN, XMAX), std::max(XMIN, XMAX), DELTAX, first, count);
  for (int k = 0; k < count; ++k) {
    const float XSTART = TICK_AT(first, k, DELTAX);
    float XP, YP;
    GIVE_PAPER(XSTART, YXAXIS, XP, YP);
    PAPER_MODE();
    MOVTO2(XP, YP);
    LINTO2(XP, YP - TIC);
    USER_MODE();
    const Text<80> NUMBSTR = AXIS_NUMBER(XSTART, IDEC);
    PAPER_MODE();
    PLOT_TEXT_C(NUMBSTR, XP, YP - OFF, XTXT, YTXT, 0.0f);
    USER_MODE();
  }
}

// Ticks run left of the axis by TIC (right when negative); numbers end OFF left
// of it (start -OFF right of it when OFF is negative).
void y_ticks(float YMIN, float YMAX, float XYAXIS, float DELTAY, int IDEC, float TIC, float OFF, float XTXT,
             float YTXT) {
  MOVTO2(XYAXIS, YMIN);
  LINTO2(XYAXIS, YMAX);
  double first;
  int count;
  TICK_RUN(std::min(YMIN, YMAX), std::max(YMIN, YMAX), DELTAY, first, count);
  for (int k = 0; k < count; ++k) {
    const float YSTART = TICK_AT(first, k, DELTAY);
    float XP, YP;
    GIVE_PAPER(XYAXIS, YSTART, XP, YP);
    PAPER_MODE();
    MOVTO2(XP, YP);
    LINTO2(XP - TIC, YP);
    const Text<80> NUMBSTR = AXIS_NUMBER(YSTART, IDEC);
    if (OFF > 0.0f) {
      PLOT_TEXT_R(NUMBSTR, XP - OFF, YP - YTXT / 2.0f, XTXT, YTXT, 0.0f);
    } else {
      PLOT_TEXT(NUMBSTR, XP - OFF, YP - YTXT / 2.0f, XTXT, YTXT, 0.0f);
    }
    USER_MODE();
  }
}

}  // namespace

void NUMBER_X(float XMIN, float XMAX, float YMIN1, float YMAX1, int NDIV, float& DELTAX, float XTXT, float YTXT,
              int ITOP) {
  int IDEC;
  step_of(std::fabs(XMAX - XMIN), NDIV, DELTAX, IDEC);
  float TIC = YTXT / 2.0f;
  float OFF = TIC + 1.5f * YTXT;
  float YXAXIS;
  if (YMAX1 <= 0.0f || ITOP == 1) {
    YXAXIS = YMAX1;  // at the top, ticks and numbers upwards
    TIC = -YTXT / 2.0f;
    OFF = YTXT / 2.0f - 1.5f * YTXT;
  } else {
    YXAXIS = (YMIN1 > 0.0f) ? YMIN1 : 0.0f;
  }
  x_ticks(XMIN, XMAX, YXAXIS, DELTAX, IDEC, TIC, OFF, XTXT, YTXT);
}

void NUMBER_Y(float XMIN, float XMAX, float YMIN, float YMAX, int NDIV, float& DELTAY, float XTXT, float YTXT,
              int IRIGHT) {
  int IDEC;
  step_of(std::fabs(YMAX - YMIN), NDIV, DELTAY, IDEC);
  float TIC = 0.75f * XTXT;
  float OFF = TIC + 0.5f * XTXT;
  float XYAXIS;
  if (XMAX <= 0.0f || IRIGHT == 1) {
    XYAXIS = XMAX;  // at the right, ticks and numbers to the right
    TIC = -0.75f * XTXT;
    OFF = 0.75f * XTXT - 2.0f * XTXT;
  } else {
    XYAXIS = XMIN;  // whatever the sign of XMIN
  }
  y_ticks(YMIN, YMAX, XYAXIS, DELTAY, IDEC, TIC, OFF, XTXT, YTXT);
}

void NUMBER_X_OLD(float XMIN, float XMAX, float YMIN1, float YMAX1, int NDIV, float& DELTAX, float XTXT, float YTXT) {
  int IDEC;
  step_of(std::fabs(XMAX - XMIN), NDIV, DELTAX, IDEC);
  float TIC = 1.5f, OFF = 2.0f * YTXT, YXAXIS;
  if (YMAX1 <= 0.0f) {
    YXAXIS = YMAX1;
    TIC = -1.5f;
    OFF = -YTXT / 2.0f;
  } else {
    YXAXIS = (YMIN1 > 0.0f) ? YMIN1 : 0.0f;
  }
  x_ticks(XMIN, XMAX, YXAXIS, DELTAX, IDEC, TIC, OFF, XTXT, YTXT);
}

void NUMBER_Y_OLD(float XMIN, float XMAX, float YMIN, float YMAX, int NDIV, float& DELTAY, float XTXT, float YTXT) {
  int IDEC;
  step_of(std::fabs(YMAX - YMIN), NDIV, DELTAY, IDEC);
  float TIC = 1.5f, OFF = 2.5f, XYAXIS;
  if (XMAX <= 0.0f) {
    XYAXIS = XMAX;
    TIC = -1.5f;
    OFF = -2.5f;
  } else {
    XYAXIS = (XMIN > 0.0f) ? XMIN : 0.0f;
  }
  y_ticks(YMIN, YMAX, XYAXIS, DELTAY, IDEC, TIC, OFF, XTXT, YTXT);
}
