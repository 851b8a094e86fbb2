// SailTrimGeometry: the shape of both sails for one trim vector X1..X4.
//
// Written by the headsail clew and sheeting solve once per trim evaluation
// (the camber and leech-angle laws, the clew, the mainsail head terms);
// jib_camber_scale is then handed on to the headsail station builder, which
// overwrites it strip by strip (it ends as the camber depth of the clew
// station).  The station and leech-point fields are the working point of the
// leech searches: every routine that searches a leech (the station builders,
// the spreader check, the sail drawings) overwrites them.
//
// Sail frame: x aft from the aft face of the mast at its foot, y to leeward,
// z up from the boom.  Lengths in m, angles in rad.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct SailTrimGeometry {
  double jib_foot_camber = 0.0;   // camber depth of the headsail foot section: X3 * jib_foot_chord
  double jib_camber_scale = 0.0;  // camber depth handed from station to station (starts at jib_foot_camber)
  // Camber depth over sail-frame height z: ((a3 z + a2) z + a1) z + a0,
  // stored (a3, a2, a1, a0).
  RangeArray<double, 1, 4> jib_camber_law{};
  double jib_clew_a = 0.0;     // clew x
  double jib_clew_b = 0.0;     // clew y
  double jib_foot_term = 0.0;  // clew z (sail frame)
  double jib_foot_cos = 0.0;   // cos of the foot angle last evaluated (the solved one on success)
  // Headsail leech angle over the height h above the tack: (a h + b) h + c,
  // stored (a, b, c).
  RangeArray<double, 1, 3> jib_twist_law{};
  // Mainsail leech angle over the sail-frame height z: (a z + b) z + c,
  // stored (a, b, c).
  RangeArray<double, 1, 3> main_twist_law{};
  double main_head_angle = 0.0;  // mainsail leech angle at the head
  double sin_x1 = 0.0;
  double cos_x1 = 1.0;
  double sin_main_head = 0.0;
  double cos_main_head = 1.0;
  // Working point of the leech searches: the normal of the current station
  // plane and the leech point found in it (x, y, z).
  RangeArray<double, 1, 3> main_station_plane{};
  RangeArray<double, 1, 3> main_leech_point{};
  RangeArray<double, 1, 3> jib_station_plane{};
  RangeArray<double, 1, 3> jib_leech_point{};
};

}  // namespace brevanto
