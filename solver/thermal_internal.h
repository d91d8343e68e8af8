// Inside the solver: the thermal calculation's helpers that its tests reach.
#pragma once

// The logarithmic mean of two terminal temperature differences (deg C, each
// positive), in single precision as the duties are kept.
float LOG_MEAN_DIFFERENCE(float DTI, float DTO);
