// PhysicalConstants: the constants every subsystem reads.
//
// eps and gravity are set when the program starts, pi right before the
// start-up tables, deg_to_rad and knots_per_mps with the case file, the air
// and water properties with the derived case quantities.  The defaults below
// are the program's fixed values; the fluid properties hold 0 until the case
// has been read.
#pragma once

namespace brevanto {

struct PhysicalConstants {
  double eps = 8.881784197001252e-16;  // 2^-50: tolerance factor of root searches and bound checks
  double gravity = 9.8055;             // m/s^2
  double pi = 3.141592653589793;
  double deg_to_rad = 3.141592653589793 / 180.0;
  double knots_per_mps = 1.9438444924406046;
  double rho_air = 0.0;    // kg/m^3
  double nu_air = 0.0;     // m^2/s
  double rho_water = 0.0;  // kg/m^3
  double nu_water = 0.0;   // m^2/s
};

}  // namespace brevanto
