// The 3-D view layer: one current matrix Q turns a world point into 2-D user
// coordinates plus a depth by parallel projection, in front of the 2-D kernel;
// the 3-D box plot with numbered axes is built on it.
//
// Q acts on column vectors (x, y, z, 1), translation in column 4, stored column
// by column as the 16 values that TRSAVE_3D, TRREST_3D and the network file
// hold. Matrix builders and stored angles use radians, drawing interfaces degrees.
#pragma once

#include <cstddef>
#include <string_view>

#include "graphics/kernel.h"
#include "platform/text.h"

struct EYEPOS_BLOCK {
  float EX = 0, EY = 0, EZ = 0;  // eye point, in the turned frame of SWAP_YZ
  float DX = 0, DY = 0, DZ = 0;  // direction of view, same frame
  MAT4 Q{"Q"};
  float ALPHA = 0, BETA = 0, GAMMA = 0;  // radians
};
extern EYEPOS_BLOCK EYEPOS;

void TRSAVE_3D(float* ARRAY);
void TRREST_3D(const float* ARRAY);
inline void TRSAVE_3D(MAT4& ARRAY) { TRSAVE_3D(ARRAY.data()); }
inline void TRREST_3D(const MAT4& ARRAY) { TRREST_3D(ARRAY.data()); }
