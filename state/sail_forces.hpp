// SailForces: the force and moment totals of the rig for the sailing state
// evaluated last, and the PENALTY of the last trim evaluation.
#pragma once

namespace brevanto {

struct SailForces {
  double Fx_aero = 0.0;              // along the sail frame's x axis, positive aft (drive is -Fx_aero), N
  double FS_aero = 0.0;              // horizontal side force, N
  double aero_vertical_force = 0.0;  // N
  double aero_heeling_moment = 0.0;  // N m
  double aero_pitching_moment = 0.0; // N m
  double PENALTY = 0.0;              // roughness and spike penalty of the last trim evaluation
  double foot_force = 0.0;           // headsail foot force, N
  double hull_drag_term = 0.0;       // 0.2 * hull_windage_front
  double sails_x_force = 0.0;        // x force of the sails alone, N
  double aero_side_force_horizontal = 0.0;  // side force normal to the mast in the heeled plane, N
};

}  // namespace brevanto
