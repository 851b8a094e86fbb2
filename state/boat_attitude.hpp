// BoatAttitude: heel and leeway of the sailing state with their trigonometric
// values.
//
// First set by the starting-state estimate; afterwards Phi and Delta follow the
// solver variables and the force assembly refreshes the sines, cosines and the
// tangent for every trial state (set_attitude_trigonometry).
#pragma once

#include <cmath>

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

// Sets the sines, cosines and the tangent from Phi and Delta.
inline void set_attitude_trigonometry(BoatAttitude& a) {
  a.sin_heel = std::sin(a.Phi);
  a.cos_heel = std::cos(a.Phi);
  a.tan_heel = a.sin_heel / a.cos_heel;
  a.sin_leeway = std::sin(a.Delta);
  a.cos_leeway = std::cos(a.Delta);
}

}  // namespace brevanto
