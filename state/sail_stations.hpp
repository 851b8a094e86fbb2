// SailStations: the 31 spanwise stations of each sail, 1 at the head to 31 at
// the foot, and the 32 strip boundaries (station j lies between boundaries j
// and j + 1), spaced by cos(j pi/32).  Heights in the sail frame.
// Filled once by the derived rig quantities.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct SailStations {
  RangeArray<double, 1, 31> station_number{};
  RangeArray<double, 1, 31> main_z{};
  RangeArray<double, 1, 32> main_mid_z{};
  RangeArray<double, 1, 31> main_strip_dz{};
  RangeArray<double, 1, 31> jib_luff_x{};   // forestay x at station j
  RangeArray<double, 1, 31> jib_z{};
  RangeArray<double, 1, 32> jib_mid_x{};
  RangeArray<double, 1, 32> jib_mid_z{};
  RangeArray<double, 1, 31> jib_strip_dx{};
  RangeArray<double, 1, 31> jib_strip_dz{};
};

}  // namespace brevanto
