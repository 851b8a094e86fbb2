// The hull's integral boundary layer: its set-up constants and the state of
// one march.
//
// BoundaryLayer (set-up data), written by read_case_file: the hull roughness
// and the two constants of the smooth-to-rough friction blend.
//
// BoundaryLayerState (working data), rewritten by every force evaluation:
//  - by compute_body_potential_flow (hydro/body_potential_flow.hpp): the
//    surface-speed spline V(s) = u/U over arc length s along the equivalent
//    body (41 knots bl_x_table, bl_x_table(1) = 0), the equivalent-radius
//    spline r(s) (knots radius_arc, of which the body flow uses N - 2) and
//    bl_start_station;
//  - by march_boundary_layer (hydro/boundary_layer_march.hpp): the closure
//    values of the latest right-hand-side evaluation and the thick-stern
//    laws.  Each march sets every one of them before it reads it, so nothing
//    here carries over from one evaluation to the next.
// Spline coefficients are laid out as numerics/rational_spline.hpp expects:
// column i of coef holds the four values of interval i.  Friction values are
// tau_w / (rho U^2), half the skin-friction coefficient.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct BoundaryLayer {
  double surface_roughness = 0.0;     // hull roughness k, m
  double surface_roughness_19 = 0.0;  // 1.9 k, m
  double ln_sqrt50 = 0.0;             // 0.5 ln 50, start of the friction blend
  double ln14 = 0.0;                  // width of the blend, close to ln 14
};

struct BoundaryLayerState {
  int bl_start_station = 0;           // station of a sudden narrowing of the wetted body, else i_wave_aft
  double stern_length = 0.0;          // m: from the start of the thick-stern phase to x_wave_aft
  double stern_station_offset = 0.0;  // m: forward end of the current station interval from x_wave_aft
  double shape_factor_h12 = 0.0;      // laminar H12 of the latest closure; 4.02922 marks laminar separation
  double stern_cf_exponent = 0.0;     // exponent of the thick-stern friction law
  double stern_h_coefficient = 0.0;   // 1/m^3: cubic coefficient of the thick-stern shape-factor law
  double stern_h_end = 0.0;           // thick-stern shape factor at x_wave_aft
  double stern_shape_factor = 0.0;    // current thick-stern shape factor
  double cf_laminar = 0.0;            // laminar tau_w/(rho U^2) of the latest closure
  double cf_turbulent = 0.0;          // turbulent tau_w/(rho U^2) of the latest closure
  RangeArray2<double, 1, 4, 1, 53> radius_coef{};  // equivalent-radius spline over radius_arc
  RangeArray<double, 1, 53> radius_tension{};
  RangeArray<double, 1, 53> radius_arc{};           // m
  RangeArray2<double, 1, 4, 1, 41> speed_coef{};   // surface-speed spline over bl_x_table
  RangeArray<double, 1, 41> speed_tension{};
  double step_ratio = 0.0;   // arc length per unit x in the current station interval
  double cf_current = 0.0;   // tau_w/(rho U^2) in force for the friction integral (thick stern: its reference)
  RangeArray<double, 1, 41> bl_x_table{};  // m: arc-length knots of the surface-speed spline
};

}  // namespace brevanto
