// The hull's integral boundary layer and its viscous resistance.
//
// march_boundary_layer runs once per force evaluation, right after
// compute_body_potential_flow returned ok for the same sailing state (the
// speed and radius splines and bl_start_station in BoundaryLayerState, the
// wave profile, meridian_length and bl_start_arc belong to this state) and
// after the force assembly set hull_form_factor and the turbulence level.
// It marches along the equivalent body of revolution from the stagnation
// region at the bow (bl_start_arc, dx aft of the forward end of the wetted
// length) to the aft end of the wetted length:
//  - laminar: momentum and energy thickness by Eppler's energy-integral
//    closure; the flow starts as a wedge (a bow deeper than wide) or as an
//    axisymmetric stagnation flow;
//  - transition when the momentum-thickness Reynolds number reaches the
//    Abu-Ghannam and Shaw criterion (scaled by 0.85, with a roughness term),
//    or forced where the laminar layer separates ahead of the largest
//    section; above 0.5 % turbulence through a transition region whose
//    intermittency follows the spot model of Gostelow, Blunden and Walker;
//  - turbulent: the lag-entrainment method of Green, Weeks and Brooman, the
//    flat-plate friction blended into the rough-wall law above a roughness
//    Reynolds number of 5 sqrt(2);
//  - over a thick stern (momentum thickness beyond 0.3 girth/pi aft of the
//    largest section): a momentum-area law with prescribed friction and
//    shape factor;
//  - separation (laminar at or aft of the largest section, turbulent
//    friction at or below 1e-8, or the thick-stern friction falling below it)
//    ends the friction; a base drag of the half circle of the section there
//    raises the hull form factor.
// Each station interval is marched in sub-steps of about 0.0025 lwl (at
// least two), each sub-step integrated by the extrapolation integrator
// (hydro/boundary_layer_integrator.hpp) with tolerance 1e-8; a failing
// sub-step is retried from its start in 5, 10, 20, ... pieces, the march
// failing when 1280 pieces still fail.  The wall friction tau_w/(rho U^2)
// times U^2 is integrated over the wetted girth along x.
//
// Writes: hh.r_viscous_cb = hull_form_factor * rho * friction integral (N);
// boat.hull_form_factor, raised to the base-drag factor when that is larger;
// hh.bl_theta and hh.bl_shape_factor at every station (stations aft of the
// march take the values of its aft end, stations forward of it 0);
// hh.meridian_length[i_wave_fwd - 1] = bl_start_arc; the closure values of
// BoundaryLayerState.  Everything it reads of earlier calls is set by this
// call first, so equal inputs give equal results; the integrator's step
// memory is started afresh for each march.
//
// Statuses: substep_failed (5) when a sub-step still fails in 1280 pieces
// (r_viscous_cb and hull_form_factor keep their previous values, the
// stations not yet marched their previous values).  Otherwise the status
// left by the last integration or right-hand-side evaluation of the march:
// 0, or 1, 2, 3 from the integrator (step too small for the arithmetic,
// below its minimum, too many steps) or invalid_state (6: a momentum
// thickness or momentum area not positive, or a surface speed not
// positive), after a failure the march survived at its very end.  Nothing
// is allocated.
#pragma once

#include "hydro/boundary_layer_integrator.hpp"
#include "state/boat_state.hpp"
#include "state/boundary_layer.hpp"
#include "state/bulirsch_stoer_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_sections.hpp"
#include "state/hull_wave_profile.hpp"
#include "state/physical_constants.hpp"
#include "state/upright_hull.hpp"
#include "state/wind_state.hpp"

namespace brevanto {

enum class [[nodiscard]] MarchStatus : int {
  ok = 0,
  step_underflow = 1,
  step_below_minimum = 2,
  too_many_steps = 3,
  substep_failed = 5,
  invalid_state = 6,
};

// dx: the force assembly's step, 3 * 0.0025 lwl.
MarchStatus march_boundary_layer(double dx, const HullSections& hs, const UprightHull& upright,
                                 const HullWaveProfile& wave, const BoundaryLayer& setup, const PhysicalConstants& pc,
                                 const WindState& wind, BoatState& boat, HeeledHull& hh, BoundaryLayerState& bl,
                                 BulirschStoerState& steps);

// ---- Closures of the march, on their own for the known-answer tests. ----

// Laminar shape factor H12 and friction factor f (cf_laminar = f/Re_theta)
// of Eppler's closure for the energy shape factor H32 >= 1.51509.
struct EpplerClosure {
  double h12 = 0.0;
  double friction = 0.0;
};
EpplerClosure eval_eppler_closure(double h32);

// Momentum-thickness Reynolds number at which the laminar layer turns
// turbulent: turbulence Tu (%), pressure-gradient parameter lambda =
// theta^2 U'/nu, roughness 1.9 k and displacement thickness delta_star.
double eval_transition_criterion(double tu, double lambda, double roughness_19, double delta_star);

// Flat-plate turbulent friction Cf (the full coefficient) at the momentum-
// thickness Reynolds number re, blended into the rough-wall law for a
// roughness k at arc length s from the bow (u_over_nu = U/nu).
double eval_turbulent_friction(double re, double u_over_nu, double k, double s, const BoundaryLayer& setup);

}  // namespace brevanto
