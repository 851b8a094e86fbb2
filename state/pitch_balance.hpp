// PitchBalance: the longitudinal centre of gravity and the pitch-moment terms
// of the force assembly.
//
// lcg is written once at start-up (LCG shift of the case plus the upright
// centre of buoyancy of canoe body and appendages); the other fields are
// rewritten by every force evaluation.
#pragma once

namespace brevanto {

struct PitchBalance {
  double lcg = 0.0;              // x of the centre of gravity (m, hull frame)
  double pitch_moment = 0.0;     // N m
  double hull_lift = 0.0;        // N
  double body_speed_004 = 0.0;
  double body_speed_025 = 0.0;
  double body_speed_peak = 0.0;
  double body_wave_ratio = 0.0;
};

}  // namespace brevanto
