// HeeledHull: the immersed hull at the current attitude.
//
// Case part: PIPA (written by read_case_file) and re_per_m (the Reynolds
// number per metre at the starting speed, set once by the main program).
// The hull subsystem adds the immersed-form fields.
#pragma once

namespace brevanto {

struct HeeledHull {
  double PIPA = 0.0;      // propeller drag area, case value times 0.81
  double re_per_m = 0.0;  // starting boat speed over nu_water, 1/m
};

}  // namespace brevanto
