// The local frame of a symbol drawn along a branch: x along the branch from
// the symbol's start point, y across it (positive to the left), drawn through
// the 3-D transform turned by the branch direction about that point.
#pragma once

#include "editor/drawing.h"
#include "graphics/graphics.h"

struct SymbolFrame {
  float x0, y0, z0;

  SymbolFrame(float XPOS, float YPOS, float ZPOS, float TANGLE) : x0(XPOS), y0(YPOS), z0(ZPOS) {
    RESET_3D();
    ROTATE_ABOUT(XPOS, YPOS, ZPOS, TANGLE);
  }
  void move(float x, float y) const { VECTO3(x0 + x, y0 + y, z0, 0); }
  void draw(float x, float y) const { VECTO3(x0 + x, y0 + y, z0, 1); }
  // An arc from the current point about (cx, cy) to the direction of (ex, ey).
  void arc(float cx, float cy, float ex, float ey, int dir) const {
    SECTO2_3D(x0 + cx, y0 + cy, z0, x0 + ex, y0 + ey, z0, dir, 1);
  }
  // A full circle of radius r about (cx, cy), started at its leftmost point.
  void circle(float cx, float cy, float r) const {
    move(cx - r, cy);
    arc(cx, cy, cx - r, cy, 1);
  }
  // A closed outline through the N points, its lines in one run.
  template <int N>
  void outline(const float (&p)[N][2]) const {
    float x[N + 1], y[N + 1], z[N + 1];
    int pen[N + 1];
    for (int k = 0; k <= N; ++k) {
      x[k] = x0 + p[k % N][0];
      y[k] = y0 + p[k % N][1];
      z[k] = z0;
      pen[k] = k == 0 ? 0 : 1;
    }
    VECTO3_LINES(x, y, z, pen, N + 1);
  }
  // The polygon through the N points filled in ICOL.
  template <int N>
  void fill(const float (&p)[N][2], int ICOL) const {
    NEW_POLY();
    for (int k = 0; k < N; ++k) CREATE_POLY_3D(x0 + p[k][0], y0 + p[k][1], z0);
    FILL_POLY(ICOL);
  }
};
