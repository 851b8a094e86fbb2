// Headsail clew and sheeting solve: the few numbers that fix the shape of
// both sails for one trim vector X1..X4, once per trim evaluation, before
// the sails are built strip by strip.
//
// solve_jib_clew_position(setup, trims, g):
//  1. Foot chord from LP and the foot camber X3 (the chord shortens as the
//     camber grows), foot camber depth f = X3 * chord.
//  2. Camber-over-height law of the case (CAMDIS 1 linear, 2 parabola,
//     3 cubic with a straight top, 4 cubic), scaled by f; with CAMDIS 3 also
//     the straight top line (JibShapeState).
//  3. The foot angle phi (the LP line turned out of the centreplane) at which
//     the sheet, led from the clew along the trailing-edge tangent of the
//     foot section, reaches the deck at the prescribed place: on the ray from
//     the tack at the sheeting angle, or, when the sheeting angle is derived,
//     on the deck-edge cubic.  Brent's method on [sheeting angle / 2, 1.4],
//     tolerance 2 eps |phi| + 5e-7, at most 100 iterations.
//  4. Headsail leech-angle law over the height h above the tack,
//     theta(h) = (a h + b) h + c: phi at the LP height, X4 from tack to head,
//     a quarter of the bulge below the straight line at mid luff.  A head
//     angle above 1.6 rad lowers X4 in the trim vector itself (to the value
//     that puts the head at 1.6 less eps); X1..X3 never change.
//  5. Reference lines of both sails for the slot factors, the foot's share
//     outboard of the deck edge, the foot direction and the mid-foot terms.
//  6. Mainsail leech-angle law theta(z) = (a z + b) z + c: X1 at the boom,
//     min(X1 + X2, 1.56) at the head, at mid height the mean less the bulge
//     but never below X1; the boom end's share outboard of the deck edge.
//
// Reads: RigGeometry (the set-up car position is not read), JibShapeConstants,
// the deck outline of UprightHull, eps.  Writes: SailTrimGeometry (laws,
// clew, foot camber, jib_camber_scale = f, mainsail head terms),
// SheetSolveState, RigTrimState (jib_foot_chord, jib_foot_dx, jib_car_x,
// jib_car_y), JibStripState (jib_foot_dir_x, jib_foot_dir_y,
// jib_midfoot_depth), JibShapeState (CAMDIS 3 only) and trims.X4 (only when
// the head angle is limited: the trim vector is the one storage of X4, so the
// report and the next evaluation see the lowered value).  Nothing else of g
// is touched.  Allocates nothing; equal inputs give equal results.
//
// Status: ok; not_bracketed (1) when the residual has the same sign at both
// ends of the foot-angle bracket; not_converged (3) after 100 iterations.
// Both failures return at once, before step 4: the clew, jib_foot_cos and the
// car hold the last trial angle while the laws, reference lines and foot terms
// still belong to the previous trim, so the sails must not be built; the
// trim evaluation fails on either status (clew_solved is false).
#pragma once

#include "numerics/index_array.hpp"
#include "sails/sail_geometry_blocks.hpp"
#include "state/trim_vector.hpp"

namespace brevanto {

enum class [[nodiscard]] ClewStatus : int {
  ok = 0,
  not_bracketed = 1,
  not_converged = 3,
};

inline bool clew_solved(ClewStatus s) { return s == ClewStatus::ok; }

ClewStatus solve_jib_clew_position(const SailSetup& setup, TrimVector& trims, SailGeometry& g);

// Camber depth of the headsail at sail-frame height z by the cubic law
// ((a3 z + a2) z + a1) z + a0 of the trim.
inline double eval_jib_camber_law(const RangeArray<double, 1, 4>& law, double z) {
  return ((law(1) * z + law(2)) * z + law(3)) * z + law(4);
}

// Foot chord over LP for the foot camber X3: 1 / (1 + X3 p(X3)), p a
// quadratic per headsail section family.
double jib_foot_chord_factor(int jib_profile, double x3);

}  // namespace brevanto
