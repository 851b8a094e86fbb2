// Strip kernels of the sail force model: the section coefficients of one
// strip from the polars and the high-angle laws, the lift factor of the sweep
// correction with the strip's actual lift slope, and the strip force
// coefficients in wind axes.  Pure functions of their arguments; nothing
// allocates.  The local flow f of a strip (sails/strip_flow_kernel.hpp)
// carries the angle of attack in degrees with its sine and cosine; other
// angles are in radians.
//
// Flat plate: normal-force coefficient Cn = 5.23 pi s / (pi s + 4) at an
// angle of attack of sine s; lift ca Cn, drag sa Cn.
//
// main_section_coefficients(f, re, theta, r): mainsail strip at Reynolds
//   number re, chord angle theta (degrees) and mast ratio r: up to 20
//   degrees the mainsail polar (lift, drag and the camber ratio the section
//   takes); above 25 degrees, for a mast wider than half the chord
//   (r > 0.5), r times the closed-form high-angle coefficients at the flow
//   angle alpha + theta with camber 0.12, else the flat plate times (1 + r)
//   with camber 0.18; in between the polar's value at 20 degrees blended
//   linearly into the high-angle value over 20..25 degrees, camber 0.18.
//
// jib_section_coefficients(strip, jib_profile, f, camber, re): headsail
//   strip `strip` with the camber ratio of the look-up (the strip's camber,
//   lowered by the slot) and Reynolds number re.  NACA-type sections
//   (jib_profile 1): up to 20 degrees the family of the strip (C on strips
//   1..25, then mixed in thirds over 26..31 from C through D to B:
//   (2C + D)/3, (C + 2D)/3, D, (2D + B)/3, (D + 2B)/3, B), over 20..23
//   degrees that value at 20 blended into the flat plate, above 23 the flat
//   plate.  Parabolic sections (any other profile): family B up to 23
//   degrees, blended into the flat plate over 23..25, the flat plate above.
//   Blends are exact at both ends.
//
// Lift slope ratio: the strip's section lift over pi sin(angle above zero
//   lift), the lift slope in units of pi (2 for a thin aerofoil):
//   main_lift_slope_ratio = CL / ((1 + r) pi sin(alpha - alpha0)) with the
//     zero-lift angle alpha0 = (0.9529 c - 1.26) c of a section of camber c;
//   jib_lift_slope_ratio = 0.974 at alpha <= 0, else CL / (pi sin(alpha +
//     0.93881 c + 0.02089)) for NACA-type sections and CL / (pi sin(alpha +
//     2 c)) for parabolic ones.
//   Where the sine is exactly zero (a strip exactly at its zero-lift angle)
//   the ratio is 0.974, the value the headsail takes at and below zero
//   angle of attack, instead of a division by zero.
//
// strip_lift_factor(ratio, aspect_ratio, terms, i): the sweep correction of
//   strip i with the stored terms (cos Le, K, sin(pi n), tan(pi n), q,
//   1 - n): X = ratio cos Le / AR, P = (1 + X^2)^q, n' = 1 - (1 - n)/P,
//   lift = 2 n' (cos Le / sin(pi n)) / (1 - pi n' (cot(pi n') - cot(pi n))),
//   e = max(2 - 1/P, 1) (the trailing factor is e/pi).
//
// wind_axis_coefficients(CLg, CD, e, K, sa, ca, cb, sb): the strip force in
//   wind axes, with (cb, sb) the cosine and signed sine of the angle beta
//   between chord and wind and (ca, sa) those of the angle of attack:
//   A = CLg cos(beta - alpha) - CD sin(beta - alpha)            (across),
//   B = CD cos(beta - alpha) + CLg sin(beta - alpha)/e + sa K CLg (along).
#pragma once

#include "sails/polar_lookup.hpp"
#include "sails/strip_flow_kernel.hpp"
#include "state/strip_arrays.hpp"

namespace brevanto {

MainSectionCoefficients main_section_coefficients(const StripLocalFlow& f, double re, double theta, double r,
                                                  const SailPolars& polars);

SectionCoefficients jib_section_coefficients(int strip, int jib_profile, const StripLocalFlow& f, double camber,
                                             double re, const SailPolars& polars);

inline constexpr double kStripLiftSlopeFallback = 0.974;

double main_lift_slope_ratio(double lift, double alpha, double camber, double mast_ratio, double pi);
double jib_lift_slope_ratio(double lift, double alpha, double camber, int jib_profile, double pi);

struct StripLiftFactor {
  double lift = 0.0;  // section lift coefficient to circulation
  double e = 1.0;     // 1 <= e < 2; the trailing factor is e/pi
};

StripLiftFactor strip_lift_factor(double slope_ratio, double aspect_ratio, const StripSweepTerms& terms, int i,
                                  double pi);

struct WindAxisCoefficients {
  double a = 0.0;  // across the wind
  double b = 0.0;  // along the wind
};

WindAxisCoefficients wind_axis_coefficients(double lift_g, double drag, double e, double blend_k, double sa, double ca,
                                            double cb, double sb);

}  // namespace brevanto
