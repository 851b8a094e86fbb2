// Mainsail stations: the trimmed mainsail at the current heel, leeway,
// speed and sinkage, strip by strip, for the lifting-line model and the
// sail force model.
//
// build_main_stations(frac, setup, attitude, g), after the clew solve of the
// trim and before the headsail builder:
//  1. Rig base height (HBOOM + Z_trim), the mirror plane of both sails (the
//     deck plane while the feet stay inside the deck edge, turning towards the
//     heeled water surface as they reach outboard), the boat's velocity
//     components.
//  2. The apparent wind at each station's height; j_ref = |0.06 V(15)|.
//  3. Stations from the foot up: the station plane (the plane of the local
//     streamlines through the luff point), the leech point in it by the
//     chord law c(z) = sqrt(A (B - z)) + C under the leech angle of the
//     trim; the deck's wind shadow (wind times 0.1) on the lowest stations
//     until the first clear one; chord, area, W and U directions, slot factor
//     from the headsail's reference line, incidence and onsets, polar chord
//     angle, mast ratio, Reynolds number, the sweep correction, and at the
//     foot station the deck end plate (aspect ratio, foot gap term, foot
//     vortex factor).
//  4. The vortex lines at the 32 strip boundaries: far ends 1000 boom
//     lengths downwind of the luff, bound points at 0.33 of the chord, sail
//     ends at the chord fraction frac (0.58 for the first strip solve of a
//     run, else 0.33), and their images.
// A leech search that fails puts the clew (heel <= 0) or the head leech
// (heel > 0) in place of the leech point.
//
// Reads: set-up blocks; of g: the trim geometry and sheet solve of the clew
// solve, V_boat and Z_trim.  Writes: heeled_rig, boat.boat_vx/boat_vy,
// wind_profile.j_ref, the main parts of g.main, g.coefs, g.foot and
// g.vortex, and the leech-search working point of g.trim.  Allocates
// nothing; equal inputs give bit-identical results.
//
// find_main_leech_point: Brent's method for the leech height z in
// [za, zb + eps] whose leech point lies in the station plane
// (trim.main_station_plane) through (0, 0, zs); tol1 = 0.5 tol + 2 eps |z|,
// an exact zero also converges; not_bracketed when the end distances have
// the same sign, iteration_limit after 100 iterations.  The leech point of
// the returned height is left in trim.main_leech_point.
#pragma once

#include "numerics/brent.hpp"
#include "sails/sail_geometry_blocks.hpp"
#include "sails/station_kernels.hpp"
#include "state/boat_attitude.hpp"

namespace brevanto {

void build_main_stations(double frac, const SailSetup& setup, const BoatAttitude& attitude, SailGeometry& g);

// Normal of the station plane of the unit apparent wind w, the plane of the
// local streamlines through the luff point: (wx wz, wy wz, -(wx^2 + wy^2)),
// into trim.main_station_plane.
void set_main_station_plane(const Vec3& w, SailTrimGeometry& trim);

SearchStatus find_main_leech_point(const RigGeometry& rig, SailTrimGeometry& trim, double zs, double za, double zb,
                                   double tol, double eps);

// Signed distance of the leech point at height z from the station plane
// through (0, 0, zs); leaves the leech point in trim.main_leech_point.
double eval_main_leech_distance(const RigGeometry& rig, SailTrimGeometry& trim, double zs, double z);

}  // namespace brevanto
