// StripVortexGeometry: the horseshoe vortices of both sails and their mirror
// images, in the sail frame (x aft, y to leeward, z up from the boom; m).
// Rebuilt by the two station builders at every sail build.
//
// Numbering: strip i = 1..31 (1 at the head), boundary k = 1..32 (boundary k
// above strip k, 32 below strip 31).  Per boundary k:
//   F(k)  far end of trailing leg k, far downstream along the apparent wind;
//   P(k)  bound point at 0.33 of the chord;
//   R(k)  sail end of trailing leg k, at the chord fraction of the build
//         (0.33: R = P; 0.58 at the first strip solve of a run).
// Trailing leg k runs from F(k) to R(k); bound segment i from P(i) to P(i+1).
// The mirror plane (HeeledRigGeometry) contains the x axis, so an image keeps
// the x of its point and only its y and z are stored.
// Per strip i: the control point C(i) at 0.33 of the strip's chord (entry 32
// closes the control-point line at the foot: the mainsail's at z = 0 below
// C(31), the headsail's at the tack), the unit W direction (normal to the
// chord) and the unit U direction (along the chord, luff to leech).  The
// mainsail's W direction is horizontal in the sail frame: its w_dir_z is 0.
// Entry 32 of the direction arrays is not used.
//
// Both sails share one layout, so one kernel serves both.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

using BoundaryArray = RangeArray<double, 1, 32>;

struct SailVortexLines {
  BoundaryArray far_x{}, far_y{}, far_z{};        // F(k)
  BoundaryArray bound_x{}, bound_y{}, bound_z{};  // P(k)
  BoundaryArray far_image_y{}, far_image_z{};     // F'(k)
  BoundaryArray bound_image_y{}, bound_image_z{}; // P'(k)
  BoundaryArray end_x{}, end_y{}, end_z{};        // R(k)
  BoundaryArray end_image_y{}, end_image_z{};     // R'(k)
  BoundaryArray control_x{}, control_y{}, control_z{};  // C(i), entry 32 closes the line
  BoundaryArray w_dir_x{}, w_dir_y{}, w_dir_z{};  // W direction of strip i
  BoundaryArray u_dir_x{}, u_dir_y{}, u_dir_z{};  // U direction of strip i
};

struct StripVortexGeometry {
  SailVortexLines strip_geometry_main{};
  SailVortexLines strip_geometry_jib{};
};

}  // namespace brevanto
