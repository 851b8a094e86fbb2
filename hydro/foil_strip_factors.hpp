// Reynolds-number lift factors and section CLmax of the keel strips and the
// rudder, fixed once per run.
//
// setup_foil_strip_factors(keel, rudder, grid, re_per_m, pi, foils): with
// re_per_m the Reynolds number per metre of the starting speed, writes into
// foils
//  - keel_re_factor(n), n = 1..8: the lift factor of keel strip n from
//    x = log10(keel_chord(n) * re_per_m) and KSTYPE:
//      63: -0.00324967 x^2 + 0.08607117 x + 0.5620922
//      64: -0.00961684 x^2 + 0.168129 x + 0.302149
//      any other code: 0.03133795 x + 0.8035687;
//  - rudder_slope_factor: the same with the mean of the rudder's waterline
//    and tip chords and RSTYPE;
//  - keel_lift_factor = 0.0625 * 1.0032 * pi * sum of strip_weight(n) *
//    keel_re_factor(n), the spanwise mean (a uniform factor gives itself to
//    within 1e-4);
//  - keel_cl_max(n) from keel_tc(n) and rudder_cl_limit from the thinner of the
//    rudder's root and tip: 0.76 up to t/c 0.03, 0.95 * the CLmax interpolant
//    between 0.03 and 0.18, 0.95 * (2.09 - t/c / 0.3) from 0.18 on; a keel
//    strip's value is raised to 0 when negative, the rudder's may stay
//    negative (the rudder is then always stalled).
// No other member of foils is touched.  A chord or Reynolds number per metre
// that makes a strip's or the rudder's Reynolds number zero or negative has no
// lift factor: the run ends (FatalError) with a message naming the strip.
//
// interpolate_clmax_thickness(foils, tc, clmax): the CLmax interpolant over
// the thickness ratios 0.03, 0.06, 0.09, 0.12, 0.18 from foils.clmax_table and
// foils.clmax_curvature (a cubic in each interval using the stored curvature
// terms directly); writes nothing for tc above 0.18.
#pragma once

#include "state/foil_strip_data.hpp"
#include "state/keel_data.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/rudder_data.hpp"

namespace brevanto {

void setup_foil_strip_factors(const KeelData& keel, const RudderData& rudder, const KeelStripGrid& grid,
                              double re_per_m, double pi, FoilStripData& foils);

void interpolate_clmax_thickness(const FoilStripData& foils, double tc, double& clmax);

}  // namespace brevanto
