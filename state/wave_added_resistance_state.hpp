// WaveAddedResistanceState: the added resistance in waves at the Froude
// number of the state being evaluated (N), interpolated by the force
// assembly from the values by Froude number of WaveAddedResistance; 0 in
// flat water.
#pragma once

namespace brevanto {

struct WaveAddedResistanceState {
  double added_resistance = 0.0;
};

}  // namespace brevanto
