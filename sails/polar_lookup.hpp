// Section coefficients of the sail strips from the built-in polars.
//
// All angles are in degrees.  The look-ups only read the family blocks (node
// tables and spline sets, complete after start-up), keep nothing between
// calls, allocate nothing and report no status.
//
// Mainsail (family A), a soft section behind a round mast:
//   lookup_polar_a_full(alpha, re, theta, r, ...) -> lift, drag and the camber
//     ratio the section takes, for angle of attack alpha, strip Reynolds
//     number re, chord angle theta (chord to the boat's centreplane, 5..80
//     tabulated) and mast ratio r (mast diameter over chord, 0.027..0.5
//     tabulated).  Re at or below 70000 (zero and negative included) is
//     taken as 70000; above 9e6, outside 5..80 degrees and below r = 0.027
//     the tables are extrapolated; above r = 0.5 the values at 0.5 are
//     scaled by (r + 1)/1.5.  Below -4 degrees the angle is compressed
//     (alpha' = -4 + 0.03*(alpha + 4)).
//   lookup_polar_a(...) -> the lift alone, as the strip-flow solve uses it
//     (corner lifts clamped at once to [-0.5, 2.8], compression factor 0.01).
//   Every curve around the strip obeys the lift sign rules before the curves
//   are interpolated: below its own zero-lift angle a curve carries no
//   positive lift and keeps its zero-lift drag, and a negative lift (the sail
//   backing) counts a tenth of itself, limited to -0.5 first.  So both
//   look-ups are continuous in all four arguments, also where neighbouring
//   curves have other zero-lift angles.  Inside the tables (Re up to 9e6,
//   chord angle 5..80, mast ratio 0.027..0.5) the lift lies in [-0.05, 2.8]
//   and the drag is at least 0.001; the extrapolations beyond them can leave
//   these ranges (lift about -0.21 to 3.1 for chord angles 0..90, mast ratios
//   from 0 and Re up to 3e7), and a mast wider than half the chord scales
//   lift and drag further.  The camber is never negative.
//   The callers use these for alpha up to 20 degrees.
//
// Headsail (families B, C, D), thin cambered sections: alpha is the angle
// above zero lift (0 is the zero-lift angle), c the camber ratio (depth over
// chord, a fraction; below 0.03 the 3-percent curves are used), re the strip
// Reynolds number, which must be positive (its logarithm is taken).
//   lookup_polar_X_pair(alpha, c, re, ...) -> lift and drag, any alpha; at or
//     below zero the lift is 0.053*alpha and the drag grows with |alpha|.
//   lookup_polar_X(alpha, c, re, ...)      -> the lift alone; requires
//     alpha >= 0 (the callers return 0 themselves for a negative angle).
//   Above the last tabulated angle (23 degrees for B, 20 for C and D) the
//   values at that angle are returned; the callers switch to the flat plate
//   there.  The lift never comes out negative for alpha > 0.  Family D evaluates
//   every Reynolds number above 3e6 at 3e6; B and C extrapolate in log10 Re
//   outside 200000..9e6, C and D above 18 percent camber.
//
// eval_high_angle_coefficients(beta) -> closed-form lift c1 (signed like
//   beta) and drag c2 of a section at any flow angle beta in -180..180,
//   symmetric about the centreline and folded into 0..90.
#pragma once

#include "state/polar_families.hpp"

namespace brevanto {

struct SectionCoefficients {
  double lift = 0.0;
  double drag = 0.0;
};

struct MainSectionCoefficients {
  double lift = 0.0;
  double drag = 0.0;
  double camber = 0.0;
};

MainSectionCoefficients lookup_polar_a_full(double alpha, double re, double theta, double r, const PolarFamilyA& a,
                                            const PolarFamilyACoef& coef);
double lookup_polar_a(double alpha, double re, double theta, double r, const PolarFamilyA& a,
                      const PolarFamilyACoef& coef);

SectionCoefficients lookup_polar_b_pair(double alpha, double c, double re, const PolarFamilyA& a,
                                        const PolarFamilyB& b);
SectionCoefficients lookup_polar_c_pair(double alpha, double c, double re, const PolarFamilyA& a,
                                        const PolarFamilyC& fc);
SectionCoefficients lookup_polar_d_pair(double alpha, double c, double re, const PolarFamilyA& a,
                                        const PolarFamilyD& d);
double lookup_polar_b(double alpha, double c, double re, const PolarFamilyA& a, const PolarFamilyB& b);
double lookup_polar_c(double alpha, double c, double re, const PolarFamilyA& a, const PolarFamilyC& fc);
double lookup_polar_d(double alpha, double c, double re, const PolarFamilyA& a, const PolarFamilyD& d);

struct HighAngleCoefficients {
  double c1 = 0.0;  // lift, across the flow
  double c2 = 0.0;  // drag, along the flow
};

HighAngleCoefficients eval_high_angle_coefficients(double beta);

}  // namespace brevanto
