// Headsail stations: the trimmed headsail at the current heel, leeway,
// speed and sinkage, strip by strip; runs right after the mainsail builder
// (it reads the rig base height, the mirror plane and the boat velocity
// that builder sets).
//
// build_jib_stations(frac, setup, attitude, g):
//  1. Freeboard at the middle of the foot, the foot gap to the deck (never
//     below 0: the foot is sealed once the lee deck edge is under) and the
//     windage areas of the topsides.
//  2. The apparent wind at each station, the normal of the plane through
//     the forestay and the wind; the topside windage from the wind at the
//     lowest station.
//  3. Stations from the head down: the station plane (containing the wind
//     and the direction normal to the wind and the forestay), the leech point
//     in it by the headsail leech law (a straight taper of the foot chord to
//     the head, turned by the leech angle of the trim, square to the
//     forestay); a station whose leech lies below the LP height is cut by the
//     foot line and its end moved off the chord by the camber line; chord,
//     W and U directions, slot factor from the mainsail's reference line,
//     area, incidence and onsets, Reynolds number, sweep angle, camber ratio
//     by the camber law (capped at 0.18 for NACA-type sections, 0.36 for
//     parabolic ones); at the foot station the end plate.  The station above
//     the first cut one is the clew station.
//  4. Camber of the cut stations from the clew station's (never below 0),
//     the head smoothing (not with CAMDIS 4), the deck's wind shadow on the
//     stations 31 up to 16 (to no less than 0.1 of the wind), the sweep
//     correction, and the vortex lines at the 32 boundaries (far ends
//     1000 J downwind of the bound points) with their images.
//  5. The foot seal: how close the foot lies to the deck.
// A leech search that fails puts the tack-side point (heel < 0 at a
// station, <= 0 at a boundary) or the head-side point in place of the leech
// point, and such a point is not cut by the foot.
//
// Reads: set-up blocks; of g: the trim geometry, sheet solve and foot terms
// of the clew solve, the rig base height and mirror plane, the boat
// velocity.  Writes: the headsail parts of g.jib, g.coefs, g.camber, g.foot
// and g.vortex; rig.jib_aspect_ratio, rig.jib_clew_normal_y (0 when no
// station qualifies), rig.jib_clew_station; wind_profile.jib_shadow_station;
// boat.hull_windage_front and hull_windage_side; the leech-search working
// point and jib_camber_scale (left as the clew station's camber depth) of
// g.trim.  Allocates nothing; equal inputs give bit-identical results.
//
// Status: ok, or head_station_failed when the leech search of station 1
// fails or station 1 is already cut by the foot: there is no clew station
// then and the sail cannot be built (the evaluation fails).
#pragma once

#include "numerics/brent.hpp"
#include "sails/sail_geometry_blocks.hpp"
#include "sails/station_kernels.hpp"
#include "state/boat_attitude.hpp"

namespace brevanto {

enum class [[nodiscard]] JibStationStatus : int {
  ok = 0,
  head_station_failed = 1,
};

JibStationStatus build_jib_stations(double frac, const SailSetup& setup, const BoatAttitude& attitude, SailGeometry& g);

// Normal of the station plane of the unit apparent wind w, the plane
// through the forestay's station point that contains the wind and the
// direction normal to the wind and the forestay (slope s = I/J):
// (wy^2 - (s wx - wz) wz, -(s wz + wx) wy, s wy^2 + (s wx - wz) wx), into
// trim.jib_station_plane.
void set_jib_station_plane(const Vec3& w, double s, SailTrimGeometry& trim);

// Leech law at luff height h (sail frame) against the station plane in
// trim.jib_station_plane through (xs, 0, zs): xl the forestay x at h, the
// signed distance returned; leaves the leech point in trim.jib_leech_point.
double eval_jib_leech_distance(const RigGeometry& rig, const RigTrimState& rt, SailTrimGeometry& trim, double zs,
                               double xs, double h, double& xl);

// The luff height z whose leech point lies in the station plane through
// (xs, 0, zs): from one boom height below the tack (accepted at once when
// its distance is below 2 eps) up to the head, the lower end moved down a
// second boom height when that holds no sign change; Brent's method with
// tol1 = 0.5 tol + 2 eps |z| and the zero test |dist| < 2 eps, 100
// iterations.  d is the forestay x at z; the leech point of z is left in
// trim.jib_leech_point.  On iteration_limit z is the last trial height.
SearchStatus find_jib_leech_point(const RigGeometry& rig, const RigTrimState& rt, SailTrimGeometry& trim, double zs,
                                  double xs, double tol, double eps, double& z, double& d);

// Foot cut of station st (its camber line) with the luff point (xl, 0, zl):
// the uncut leech point in trim.jib_leech_point is replaced by the point
// where the chord meets the foot line, moved off the chord by the camber
// line times trim.jib_camber_scale, normal to the chord in the station
// plane.  Returns the chord fraction t of the cut.
double eval_jib_camber_point(const RigGeometry& rig, SailTrimGeometry& trim, int st, double zl, double xl);

// Camber ratio of station i cut by the foot, from its chord over the clew
// station's (at most 1) and the clew station's camber ratio gamma: fits A
// (stations up to 25), B (28) and C (31 and every parabolic headsail),
// blended in thirds between; never below 0, capped at 0.18 (NACA-type) or
// 0.36 (parabolic).
double jib_cut_station_camber(int jib_profile, int i, double chord_ratio, double gamma);

// Camber line of the foot cut at chord fraction t for station st.
double jib_cut_camber_line(int jib_profile, int st, double t);

}  // namespace brevanto
