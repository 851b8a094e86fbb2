// The deck outline as the sail geometry sees it, and the two searches on it.
//
// Deck outline (UprightHull), in the sail frame's x (aft from the mast):
// the half-breadth is deck_cubic(x) = ((c1 x + c2) x + c3) x + c4 forward of
// x_deck_beam and the parabola (p1 x + p2) x + p3 from it aft.
//
// Both searches look for a zero of "deck cubic plus a straight line" in x
// with one safeguarded Newton-bisection kernel: Newton steps while they stay
// inside the current bracket and shrink fast enough, bisection otherwise;
// the search stops when a step is shorter than 1 mm (an absolute rule) or no
// longer moves x, and gives up after 100 iterations.  They use the cubic
// over the whole bracket (also aft of x_deck_beam), return no status, and
// stand a fixed point in for a failed search:
//
//   find_deck_cubic_root(k3, k4, x1, x2): zero of ((c1 x + c2) x + k3) x + k4
//     on [x1, x2] (either order).  Same sign at both ends: x2 when the
//     function is positive there, x1 when negative; 100 iterations: x1.
//     With k3 = c3 - Q, k4 = c4 + Q x_tack (Q the plan slope of the headsail
//     foot) it is where the foot line leaves the deck edge.
//   find_deck_intersection(px, py, pz, s): where the upwind track of the
//     horizontal line through the sail point (px, py, pz) along the apparent
//     wind (s = uy/ux), projected onto the heeled deck plane, meets the
//     windward deck edge: zero of
//       deck_cubic(x) + s (x - px)/cos(heel) + py + (boom_above_tack + pz) tan(heel)
//     on [x_stem, px]; without a sign change there on [x_stem, boom_length];
//     without one there either, or after 100 iterations: x_stem.
//
// Both are pure functions of their arguments and allocate nothing.
#pragma once

#include "state/boat_attitude.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

// Deck half-breadth at x: cubic forward of x_deck_beam, parabola from it aft.
double deck_half_breadth(const UprightHull& hull, double x);

// The deck cubic alone, whatever the x.
double deck_cubic_value(const UprightHull& hull, double x);

double find_deck_cubic_root(const UprightHull& hull, double k3, double k4, double x1, double x2);

double find_deck_intersection(const UprightHull& hull, const BoatAttitude& attitude, double boom_above_tack,
                              double boom_length, double px, double py, double pz, double s);

}  // namespace brevanto
