// The apparent wind that an anemometer at the masthead would indicate in the
// final sailing state.
//
// The instrument sits in the boat's centre plane ahead of and above the mast
// top, at the sail-frame point (px, 0, pz) with
//   px = -DMAST2/2 - anemometer_forward   (the offset counts from the middle
//                                          of the mast top),
//   pz = LMAST - boom_above_tack + anemometer_above_top.
// It reads the wind at right angles to the mast:
//   ux = Vw cos_twa + boat_vx + vx,
//   uy = (Vw sin_twa - boat_vy) cos_heel + vy,
// where Vw is the true wind of the profile at the height of the mast-top
// windage, (mast_top_z + rig_base_height) cos_heel (not at the instrument's
// own height), and (vx, vy) the velocity that both sails' vortex systems
// (trailing legs and bound lines with their mirror images, strengths of
// StripFlow) induce at the instrument (sum_wake_velocity_at_point).  Only the
// lateral part of the free-stream and boat-motion wind is reduced by the
// heel; the induced components are added as they are.
//
// compute_masthead_wind returns the indicated speed sqrt(ux^2 + uy^2) in
// knots and the indicated direction atan2(uy, ux) in degrees against the
// centreline, in (-180, 180]: a wind from abaft the mast reads beyond 90
// degrees, and a wind square across the boat (ux = 0) reads +-90.  Pure
// function of the blocks; allocates nothing.
#pragma once

namespace brevanto {

struct SetupData;
struct WorkingData;

struct MastheadPoint {
  double px = 0.0;  // sail-frame x, m (negative: ahead of the mast)
  double pz = 0.0;  // sail-frame height above the boom, m
};

struct MastheadWind {
  double speed_knots = 0.0;
  double direction_deg = 0.0;
};

MastheadPoint masthead_anemometer_point(const SetupData& setup);

MastheadWind compute_masthead_wind(const SetupData& setup, const WorkingData& work);

}  // namespace brevanto
