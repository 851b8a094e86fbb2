// KeelStripFactors: the keel's lifting-line solution under the heeled hull,
// per keel strip k = 1 (root) .. 8 (next to the tip).
//
// Rewritten by compute_keel_spanwise_load whenever the keel and the hull flow
// angles both exceed 1e-5 rad in magnitude; the keel force model reads them to turn the keel
// angle and the hull's flow angle into strip lift coefficients and effective
// angles of attack.  A failed solve leaves the previous values in place.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct KeelStripFactors {
  RangeArray<double, 1, 8> strip_stretch{};       // local scale of the hull mapping, 1 + hull upwash factor
  RangeArray<double, 1, 8> strip_cl_hull{};       // strip lift coefficient per radian of hull flow angle
  RangeArray<double, 1, 8> strip_cl_keel{};       // strip lift coefficient per radian of keel angle
  RangeArray<double, 1, 8> strip_induced_keel{};  // induced angle per radian of keel angle
  RangeArray<double, 1, 8> strip_induced_hull{};  // induced angle per radian of hull flow angle
  RangeArray<double, 1, 8> strip_angle_factor{};  // cos(phi - rho)/cos(rho), rho the mapping's local rotation
  double keel_mapped_radius = 0.0;                // (a + b)/root chord, a and b the section ellipse's semi-axes
};

}  // namespace brevanto
