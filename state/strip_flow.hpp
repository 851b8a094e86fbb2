// StripFlow: the circulations, local flow speeds and trailing-leg strengths
// of both sails from the last strip-flow evaluation.
//
// Written by whichever ran last of the sail force model, the explicit
// strip-flow sweep and the strip-flow residual (the residual leaves the
// local speeds as they were); read by the induced-velocity sums, the sail
// force model and the report.
//   main_circ(i), jib_circ(i)   bound circulation G of strip i, m^2/s;
//                               element 0 is always 0;
//   main_local_speed(i)         local flow speed at strip i, m/s; for reversed
//   jib_local_speed(i)          chordwise flow the mainsail sweep keeps the
//                               signed normal component, the headsail the
//                               negative speed;
//   main_shed(k), jib_shed(k)   strength of trailing leg k: G(k) - G(k-1) for
//                               k = 1..31, element 32 the foot leg.
#pragma once

#include "numerics/index_array.hpp"
#include "state/strip_arrays.hpp"

namespace brevanto {

using CirculationArray = RangeArray<double, 0, kSailStrips>;
using ShedArray = RangeArray<double, 1, kSailBoundaries>;

struct StripFlow {
  CirculationArray main_circ{};
  CirculationArray jib_circ{};
  StripArray main_local_speed{};
  StripArray jib_local_speed{};
  ShedArray main_shed{};
  ShedArray jib_shed{};
};

}  // namespace brevanto
