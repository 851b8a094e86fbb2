// InitialCirculation: the starting shapes of the sail circulation
// distributions that seed the first strip-flow solve.
//
// At start-up (fill_station_tables) the mainsail arrays receive the
// dimensionless shape main_circ0(k) = 0.5*sin(pi*((1 + cos(k*pi/32))/2)^0.57),
// k = 1..31, with main_circ0(0) = 0, and its shed vortices
// main_shed0(k) = main_circ0(k) - main_circ0(k-1), main_shed0(32) =
// -main_circ0(31), so the 32 shed values add up to zero.  The starting-state
// estimate later scales the mainsail arrays in place and fills the headsail
// arrays from them.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct InitialCirculation {
  RangeArray<double, 1, 32> main_shed0{};
  RangeArray<double, 0, 31> main_circ0{};
  RangeArray<double, 1, 32> jib_shed0{};
  RangeArray<double, 0, 31> jib_circ0{};
};

}  // namespace brevanto
