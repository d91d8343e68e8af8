// The current 3-D matrix Q with the viewing state it is built from, and its
// saving and restoring as 16 values in storage order.
#include "graphics/view3d.h"

EYEPOS_BLOCK EYEPOS;

void TRSAVE_3D(float* ARRAY) {
  for (int k = 0; k < 16; ++k) ARRAY[k] = EYEPOS.Q.data()[k];
}

void TRREST_3D(const float* ARRAY) {
  for (int k = 0; k < 16; ++k) EYEPOS.Q.data()[k] = ARRAY[k];
}
