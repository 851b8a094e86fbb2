// KeelDownwash: what the keel leaves in the flow behind it for the rudder
// model and the force totals.
//
// Written only by compute_keel_forces, on every force evaluation; read by the
// rudder model for the keel's and the hull's downwash at the rudder.
// Angles in rad, lengths in m.
#pragma once

namespace brevanto {

struct KeelDownwash {
  double keel_aspect_factor = 0.0;   // keel_aspect_multiplier * keel_span / keel_mean_chord: effective aspect ratio
  double hull_downwash_angle = 0.0;  // Delta * f_h, f_h = 0.5 below a heel of 0.35 rad, else 1
  double keel_root_depth = 0.0;      // depth of the root leading edge below the heeled waterline, times cos(heel), >= 0
  double keel_lift_coef = 0.0;       // span-averaged induced angle of the keel
};

}  // namespace brevanto
