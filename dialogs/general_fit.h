// The general element's head-loss fit without its plot: which measured points
// count, the coefficients of head = K0 + K1 Q + K2 Q^2 and the ranges the plot
// shows. Flows in m3/h, heads in metres.
#pragma once

struct HeadLossFit {
  int n = 0;                            // points kept
  float flow[3] = {}, head[3] = {};     // the kept points, by flow ascending
  float XMIN = 0.0f, XMAX = 0.0f;       // flow range of the plot
  float YMIN = 0.0f, YMAX = 0.0f;       // head range of the plot
  float XR = 0.0f, YR = 0.0f;           // the ranges' widths, at least 5 and 2
};

// Fits the points of GENERAL_HEAD; with at least one point kept the
// coefficients go into GENERAL_HEAD.AK, otherwise they keep their values.
HeadLossFit FIT_GENERAL_HEAD();
