// StationTrig: trigonometric tables of the 31 sail stations.
//
// Filled once at start-up (fill_station_tables) and read-only afterwards.
// With h = pi/32 and t_k = k*h, station 1 lies at the head of a sail and
// station 31 at its foot.
//   station_sin(k)     = sin t_k,            k = 1..31
//   station_cos(k)     = cos t_k,            k = 0..32, with station_cos(0) = 1,
//                        station_cos(16) = 0 and station_cos(32) = -1 exactly
//   station_mid_cos(k) = cos(t_k - h/2),     k = 1..32
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct StationTrig {
  RangeArray<double, 1, 31> station_sin{};
  RangeArray<double, 0, 32> station_cos{};
  RangeArray<double, 1, 32> station_mid_cos{};
};

}  // namespace brevanto
