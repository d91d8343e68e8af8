// What the solver folder offers the rest of the program.
#pragma once

// ---- Loss library: friction factor and pipes (solver/friction.cpp) ----
// Flow coefficients in metres: head loss h = F x Q x |Q|, Q in m3/s; SI inputs.

// Fanning friction factor F at Reynolds number RE in a pipe of diameter D (m)
// with absolute roughness K (m); ACCY is the turbulent iteration's accuracy.
void MOODY(float RE, float D, float K, float ACCY, float& F);
// Straight pipe of length RL: FPIP the flow coefficient, FKON = 2 FPIP, REXP = 1.
void PIPE_FRICT(float RL, float D, float Q, float E, float VIS, float& FPIP, float& FKON, float& REXP);
