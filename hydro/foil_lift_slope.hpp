// Lift-curve-slope factors of keel and rudder sections, one fit per section
// family (appendage-file section code KSTYPE or RSTYPE):
//   code 64 -> eval_lift_slope_factor_type64
//   code 63 -> eval_lift_slope_factor_type63
//   any other code -> eval_lift_slope_factor_type0
//
// Returns (1 + k)/s.  k is the family's correction of the section lift slope
// at the absolute angle of attack alpha (radians, limited to 0.18 inside),
// fitted at fixed Reynolds numbers and interpolated linearly in log10 re
// between them; at or above 7e7 the top fit holds, below the lowest breakpoint
// (1.6e5, or 1.2e5 for code 0) the lowest fit holds, with no extrapolation.
// s is the caller's divisor, the Reynolds-number lift factor of the strip or
// rudder (FoilStripData); it must be non-zero.  Nothing is rejected or
// reported; the functions keep no state and allocate nothing.
#pragma once

namespace brevanto {

double eval_lift_slope_factor_type64(double s, double re, double alpha);
double eval_lift_slope_factor_type63(double s, double re, double alpha);
double eval_lift_slope_factor_type0(double s, double re, double alpha);

}  // namespace brevanto
