// RudderState: the immersion of the rudder at the trial heel, sinkage and
// trim, and the rudder forces of that evaluation.
//
// Rewritten on every force evaluation; its set-up part (planform, placement,
// upright geometry) is RudderData, the per-blade values of twin rudders are
// in TwinRudder.  Lengths in m, areas in m^2, volumes in m^3, forces in N,
// moments in N m.
//  - Immersion (one centreline rudder unless noted): the rudder immersion.
//  - Forces: the rudder force model; the force assembly sums the two blades
//    of twin rudders into them and sets rudder_volume to the two blades'
//    immersed volume.
#pragma once

namespace brevanto {

struct RudderState {
  // Immersion at the evaluated attitude.
  double rudder_span_wet = 0.0;   // immersed span, tip depth below the waterline
  double rudder_root_gap = 0.0;   // submergence of the blade root; <= 0 when dry
  double rudder_chord_wl = 0.0;   // chord where the blade leaves the water (both layouts)
  double rudder_area = 0.0;       // immersed area outside the hull boundary layer
  double rudder_aspect = 0.0;
  double rudder_volume = 0.0;
  double rudder_cp_depth = 0.0;   // centre of pressure below the blade root
  double rudder_hull_area = 0.0;  // hull section area over a submerged root

  // Forces at the evaluated state.
  double rudder_drag = 0.0;            // along the boat's x axis, resistance positive
  double rudder_normal_force = 0.0;    // centreline rudder only
  double rudder_side_force = 0.0;
  double rudder_vertical_force = 0.0;
  double rudder_pitch_moment = 0.0;    // about lcg
  double rudder_heel_moment = 0.0;
};

}  // namespace brevanto
