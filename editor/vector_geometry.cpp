// Single-precision geometry of the editor: point-to-segment distance for
// every hit test on lines, three-vector arithmetic and the line-plane
// intersection of the isometric cursor.
#include <cmath>

#include "editor/editor.h"

void GET_DIST_LINE(float XA, float YA, float XB, float YB, float X, float Y, float& DIST, int& JEND, float& T) {
  float F = XB - XA, G = YB - YA;
  float L2 = F * F + G * G;
  if (L2 < 1.0e-8f) {
    JEND = 1;
    DIST = VECLEN(X - XA, Y - YA, 0.0f);
    T = 0.25f;
    return;
  }
  float X0 = X - XA, Y0 = Y - YA;
  // The foot point's offset from the point, scaled by L2.
  float DX = X0 * G * G - F * G * Y0;
  float DY = Y0 * F * F - F * G * X0;
  DIST = std::sqrt(DX * DX + DY * DY) / L2;
  T = (X0 * F + Y0 * G) / L2;
  JEND = T < 0.5f ? 1 : 2;
  if (T < 0.0f) DIST = VECLEN(X0, Y0, 0.0f);
  if (T > 1.0f) DIST = VECLEN(X - XB, Y - YB, 0.0f);
}

float DOT_PROD(const float* A, const float* B) { return A[0] * B[0] + A[1] * B[1] + A[2] * B[2]; }

float VECLEN(float X, float Y, float Z) { return std::sqrt(X * X + Y * Y + Z * Z); }

float VECLEN1(const float* V) { return VECLEN(V[0], V[1], V[2]); }

void CROSS_PROD(const float* A, const float* B, float* C) {
  float c0 = A[1] * B[2] - A[2] * B[1];
  float c1 = A[2] * B[0] - A[0] * B[2];
  float c2 = A[0] * B[1] - A[1] * B[0];
  C[0] = c0;
  C[1] = c1;
  C[2] = c2;
}

void CORVEC(const float* P1, const float* P2, float* V) {
  for (int i = 0; i < 3; ++i) V[i] = P2[i] - P1[i];
}

void LINPOS(const float* P, const float* V, float T, float* Q) {
  for (int i = 0; i < 3; ++i) Q[i] = P[i] + T * V[i];
}

void VECNORM(float* V, int& ISTAT) {
  float len = VECLEN1(V);
  if (len < 1.0e-6f) {
    ISTAT = 1;
    return;
  }
  for (int i = 0; i < 3; ++i) V[i] /= len;
  ISTAT = 0;
}

void INTLP1(const float* P1, const float* P2, const float* PLANE, float& T, float* P, int& ISTAT) {
  float V[3];
  CORVEC(P1, P2, V);
  float s = DOT_PROD(PLANE, V);
  if (std::fabs(s) < 0.001f) {
    T = 0.0f;
    ISTAT = 1;
    return;
  }
  T = -(PLANE[3] + DOT_PROD(PLANE, P1)) / s;
  LINPOS(P1, V, T, P);
  ISTAT = 0;
}
