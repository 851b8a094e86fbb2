// BoatState: speed, sinkage and trim of the sailing state, the boat velocity
// components and the bounds of the scaled state variables of the coupled solve.
//
// First set by the starting-state estimate (speed, sinkage, trim, velocity
// components, heel and speed bounds) and by the run sequence (sinkage bound);
// afterwards the solver variables, the force assembly (Froude number, form
// factor) and the sail geometry (velocity components) rewrite it.
#pragma once

namespace brevanto {

struct BoatState {
  double V_boat = 0.0;            // boat speed (m/s)
  double froude_number = 0.0;
  double hull_form_factor = 0.0;
  double Z_trim = 0.0;            // depth of the water surface at x = 0 below the upright waterline (m); positive: the hull floats higher
  double P_trim = 0.0;            // trim angle (rad)
  double boat_vx = 0.0;           // V_boat * cos(leeway) (m/s)
  double boat_vy = 0.0;           // V_boat * sin(leeway) (m/s)
  double heel_bound = 0.0;        // upper bound of the scaled heel variable
  double speed_bound = 0.0;       // upper bound of the scaled speed variable
  double sinkage_bound = 0.0;     // bound of |scaled sinkage|, 20 * canoe-body draft
  double hull_windage_front = 0.0;
  double hull_windage_side = 0.0;
};

}  // namespace brevanto
