// FoilStripData: Reynolds-number lift factors and section CLmax of the eight
// keel strips and of the rudder, with two keel terms that the hull and force
// routines share.  Set-up data: the strip terms that change with the sailing
// state are FoilStripState.
//
// setup_foil_strip_factors writes keel_re_factor, keel_cl_max,
// keel_lift_factor, rudder_slope_factor and rudder_cl_limit once per run from
// the Reynolds number per metre of the starting speed.  keel_case_param is read
// in place from the case file; keel_tip_depth is set by the upright
// hydrostatics.  The two CLmax tables are fixed data; every other member
// starts at zero.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct FoilStripData {
  RangeArray<double, 1, 8> keel_re_factor{};  // lift factor of keel strip n (root first)
  RangeArray<double, 1, 8> keel_cl_max{};     // section CLmax of keel strip n
  // Section CLmax at thickness ratios 0.03, 0.06, 0.09, 0.12, 0.18, with the
  // curvature terms of the cubic interpolant between them.
  RangeArray<double, 1, 5> clmax_table{{{0.80, 0.84, 1.32, 1.60, 1.49}}};
  RangeArray<double, 1, 5> clmax_curvature{{{-500.0, 900.0, -900.0, 130.0, 0.0}}};
  double keel_lift_factor = 0.0;     // spanwise mean of keel_re_factor
  double rudder_slope_factor = 0.0;  // lift factor of the rudder
  double keel_case_param = 0.0;      // case item 50
  double keel_tip_depth = 0.0;       // keel depth term of the upright hydrostatics
  double rudder_cl_limit = 0.0;      // |CL| above which the rudder is stalled
};

}  // namespace brevanto
