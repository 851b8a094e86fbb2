// WindState: wind angles and the rigging windage height.
#pragma once

namespace brevanto {

struct WindState {
  double x1_max = 0.0;               // upper limit of X1, rad
  double mast_windage_height = 0.0;  // LMAST/2 - boom_above_tack
  double twa_rad = 0.0;              // true wind angle
  double AWA = 0.0;                  // apparent wind angle, written by the run and the report
  double turbulence = 0.0;           // written by the hydrodynamic force assembly
};

}  // namespace brevanto
