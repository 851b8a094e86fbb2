// WindProfile: the true wind over height as a 17-point rational spline, the
// true wind angle's trigonometry and the sails' centre of effort.
// Filled once by the derived wind quantities; the terms the sail geometry
// derives per evaluation (j_ref, jib_shadow_station) are WindProfileState.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct WindProfile {
  double true_wind_speed = 0.0;                  // m/s
  RangeArray<double, 1, 17> wind_profile_z{};    // heights above the water, first 0
  RangeArray2<double, 1, 4, 1, 17> wind_profile_coef{};  // (1..4, interval) of the speed spline
  RangeArray<double, 1, 17> wind_profile_tension{};      // tension of each interval
  double sin_twa = 0.0;
  double cos_twa = 0.0;
  double ce_height = 0.0;  // sail-frame height of the combined centre of effort
};

}  // namespace brevanto
