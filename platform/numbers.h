// The program's shared single-precision pi (a few routines keep their own
// deliberate values beside it).
#pragma once

inline constexpr float PI = 3.1415927f;
