// KeelState: the keel as one force evaluation finds it at the trial heel,
// sinkage and trim, and the keel forces of that evaluation.
//
// Rewritten on every force evaluation; its set-up part (planform, placement,
// upright geometry) is KeelData.  Lengths in m, areas in m^2, forces in N,
// moments in N m; x along the hull, positive forward; z depth, positive down.
//  - Heeled geometry: keel_span, keel_z_top, keel_chord_ratio by the heeled
//    hydrostatics; keel_waterline_z by the rudder immersion;
//    appendage_wave_area by the heeled layers.
//  - Forces: the keel force model.
#pragma once

namespace brevanto {

struct KeelState {
  // Heeled geometry at the evaluated attitude.
  double keel_span = 0.0;            // keel_span_geom, shortened when the root trailing edge is above the water
  double keel_z_top = 0.0;           // depth of the keel root below the water at keel_x_mid
  double keel_chord_ratio = 0.0;     // root chord over lwl_heeled
  double keel_waterline_z = 0.0;     // waterline depth at keel_x_mid
  double appendage_wave_area = 0.0;  // depth-weighted frontal area of keel strips, fillet and bulb

  // Forces at the evaluated state.
  double keel_aspect_multiplier = 0.0;
  double keel_side_force = 0.0;
  double keel_drag = 0.0;
  double keel_x_cp = 0.0;      // x of the centre of pressure
  double keel_cp_depth = 0.0;  // depth of the centre of pressure below the root
  double keel_vertical_force = 0.0;
  double keel_pitch_moment = 0.0;
  double keel_heel_moment = 0.0;
};

}  // namespace brevanto
