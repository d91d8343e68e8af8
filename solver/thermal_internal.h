// Inside the solver: the thermal calculation's helpers that its tests reach.
#pragma once

// A junction's temperature has settled in the energy balance once a sweep
// moves its absolute temperature by less than this share of it: no
// temperature is known finer.
constexpr float TEMPERATURE_SETTLED = 1.0e-4f;

// The logarithmic mean of two terminal temperature differences (deg C, each
// positive), in single precision as the duties are kept.
float LOG_MEAN_DIFFERENCE(float DTI, float DTO);
