// HullWaveProfile: the wetted sections of the hull standing in its own wave
// system at the current speed, and the two ends of the wetted length.
//
// Rewritten on every force evaluation by compute_hull_wave_profile
// (hydro/hull_wave_profile.hpp), which the equivalent-body flow calls after
// its potential-flow iteration; read by the body flow and the boundary-layer
// march of the same evaluation.  The arc length along the equivalent body's
// meridian, per station, is HeeledHull::meridian_length.
//
// Stations 0..last_station as in HullSections (x forward, station 0 aft);
// rows above last_station hold 0.  i_wave_fwd may be last_station + 1 (up to
// 53) when the bow station is wet: it then names no hull station and its
// arrays here must not be addressed (the point tables of the arc-length
// spline have an entry 53 for it).  Lengths in m, areas in m^2.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct HullWaveProfile {
  RangeArray<double, 0, 52> wave_width{};  // length of the heeled waterline inside the immersed section
                                           // (a fully immersed section: its deck breadth)
  RangeArray<double, 0, 52> wave_girth{};  // wetted girth: hull contour plus any immersed deck
  RangeArray<double, 0, 52> wave_area{};   // immersed section area
  double x_wave_fwd = 0.0;  // x of the forward end of the wetted length
  double x_wave_aft = 0.0;  // x of the aft end of the wetted length
  int i_wave_fwd = 0;       // station standing for the forward end (its arrays are 0 when it is a hull station)
  int i_wave_aft = 0;       // station standing for the aft end (its arrays are 0, except a wet station 0)
  int n_wave_points = 0;    // i_wave_fwd - i_wave_aft + 1, the point count of the station splines;
                            // kept from the previous evaluation when the ends are not found
};

}  // namespace brevanto
