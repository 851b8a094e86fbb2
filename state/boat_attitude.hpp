// BoatAttitude: heel and leeway of the sailing state with their trigonometric
// values.
//
// First set by the starting-state estimate; afterwards Phi and Delta follow the
// solver variables and the force assembly refreshes the sines, cosines and the
// tangent for every trial state.
#pragma once

namespace brevanto {

struct BoatAttitude {
  double Phi = 0.0;        // heel angle (rad), positive to leeward
  double cos_heel = 1.0;
  double sin_heel = 0.0;
  double tan_heel = 0.0;
  double Delta = 0.0;      // leeway angle (rad)
  double sin_leeway = 0.0;
  double cos_leeway = 1.0;
};

}  // namespace brevanto
