// HydroForces: the hydrodynamic force and moment totals of one sailing state
// that the equilibrium balances, with the dynamic pitch angle and the
// residuary resistance.
//
// Rewritten by the force assembly on every force evaluation: pitch_angle
// before the keel and rudder models run (they read it), the totals after
// them.  Forces in N along the boat's axes (resistance positive), moments in
// N m, angles in rad.  The boundary layer keeps its own station table.
#pragma once

namespace brevanto {

struct HydroForces {
  double hydro_resistance = 0.0;      // total resistance along the boat's x axis
  double hydro_side_force = 0.0;      // total side force
  double hydro_vertical = 0.0;        // vertical force of the appendages
  double pitch_angle = 0.0;           // dynamic pitch angle of the regression minus P_trim
  double righting_moment = 0.0;       // hydrostatic righting moment with weight and crew
  double residuary_resistance = 0.0;  // clamped at 0 and faded out below Froude number 0.1
};

}  // namespace brevanto
