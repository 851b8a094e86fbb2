// HullSections: the processed hull, 151 contour points on each station.
//
// Filled once at start-up by build_hull_sections (section completion,
// resampling at equal girth, scaling, volume matching) and by the upright
// hydrostatics; read-only afterwards.
//
// Rows 0..last_station are the processed stations in ascending x (row 0 the
// aftmost); rows last_station+1..52 are fill rows (station_x 0, zero breadth,
// depth at the top level) that later steps use as a sentinel.  Point 1 of a
// station lies on the centreline at the keel, point 151 is the top of the
// section; depths grow downward and strictly decrease from point 1 to 151.
//
// After the volume matching, x is measured from the largest upright section
// (positive forward) and depths from the upright waterline (positive down).
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct HullSections {
  RangeArray<double, 0, 52> station_x{};           // m; fill rows 0
  RangeArray2<double, 1, 151, 0, 52> point_y{};    // half-breadth, m (>= 0)
  RangeArray2<double, 1, 151, 0, 52> point_z{};    // depth, m, positive down
  RangeArray2<double, 1, 151, 0, 52> half_dz{};    // depth interval of each point (upright hydrostatics)
  RangeArray2<double, 1, 151, 0, 52> cum_area{};   // half-section area from point 1 up to point i
  RangeArray<double, 0, 52> section_area{};        // immersed area, both sides, at the last waterline measured
  RangeArray2<double, 1, 151, 0, 52> cum_girth{};  // girth along the contour from point 1 to point i
  RangeArray2<double, 1, 151, 0, 52> cum_moment{}; // first moment of the half-area about the waterline
  double ax_upright = 0.0;                         // largest upright section area, m^2
  RangeArray<double, 0, 52> surface_length{};      // along the hull surface from the foremost station
  RangeArray<double, 0, 52> keel_line_z{};         // depth of point 1 of each row, fill rows included
  double x_wl_fwd = 0.0;                           // forward end of the upright waterline
  double x_wl_aft = 0.0;                           // aft end of the upright waterline
  int i_max_area = 0;                              // station of the largest immersed area
  int i_first_wet = 0;                             // last dry station aft of the wetted ones
  int i_last_wet = 0;                              // first dry station forward of them (or last_station)
  int last_station = 0;                            // index of the last processed station (<= 52)
};

}  // namespace brevanto
