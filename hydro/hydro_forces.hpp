// Hydrodynamic forces of one sailing state: the hub of the hull and
// appendage force model.
//
// compute_hydro_forces evaluates, for the heel, leeway, speed, sinkage and
// trim in work.attitude (Phi, Delta) and work.boat (V_boat, Z_trim, P_trim),
// every force and moment the boat's equilibrium balances.  It reads the set-up
// data only and writes only working data; the phases below run in this order,
// each over the blocks it needs (hydro/hydro_force_phases.hpp lists them):
//  1. attitude terms: sin, cos, tan of the heel and sin, cos of the leeway
//     (BoatAttitude); the free-stream turbulence level in per cent
//     (WindState::turbulence), 100 sqrt(c |k1^(-2/3) - k2^(-2/3)|) / max(V, 1)
//     with k1 = 48 pi V / (1e6 nu), k2 = 3.6 pi V / (1e6 nu) and c the
//     near-surface turbulence constant of the sea state;
//  2. immersed hull: the heeled hydrostatics at the step dx = 0.0075 lwl,
//     then the Froude number V / sqrt(g lwl_heeled) and q_water = rho V^2 / 2;
//  3. body flow: the equivalent body's potential flow (with the hull's wave
//     profile), then hull_form_factor = 1 + 7 (max_section_radius /
//     run_length)^3;
//  4. boundary layer: the integral boundary layer along the body, giving
//     r_viscous_cb and the momentum thickness and shape factor per station;
//  5. heeled layers: the wave-making volume, appendage wave area and the
//     heeled shape parameters;
//  6. transom and pitch: the transom immersion, then the dynamic pitch angle a
//     of the regression above Froude number 0.1 (0 at and below it, the
//     regression not run); pitch_angle = a - P_trim;
//  7. local flow: the body's surface speed u_k at the keel station's arc
//     length (speed spline searched from interval 20), the displacement
//     thickness at the keel station and at the rudder's leading-edge station,
//     the latter at most half the rudder's tip depth;
//  8. rudder immersion: one centreline rudder (its centre of pressure depth
//     h_cp) or two canted blades (rudder_volume = the two immersed volumes);
//     then total_volume and total_lcb of hull, keel, bulb and rudders;
//  9. keel and bulb: their forces at (u_k, keel displacement thickness, a);
// 10. rudders: the centreline rudder, or the lee blade and the windward blade
//     summed into the rudder results;
// 11. hull resistance: body_wave_ratio = Fn^2 cp_squared 10 / (wave_volume /
//     lwl_heeled), the residuary resistance (never negative, times (Fn/0.1)^3
//     below Fn 0.1) and the added resistance in waves, interpolated
//     linearly in the Froude number between the six values at Fn 0.20 ..
//     0.45 (the end intervals continued beyond them, never negative; 0 in
//     flat water);
// 12. totals: hydro_resistance, hydro_side_force, hydro_vertical,
//     pitch_moment (hydrodynamic part, PitchBalance) and righting_moment;
//     the righting moment takes the rudder volume at the depth of its centre
//     below the waterline (rudder_volume_depth: half the immersed span of a
//     centreline rudder, the volume-weighted depth of two canted blades).
//
// Failures end the evaluation at once, the status naming the phase and
// carrying the called routine's own code unchanged: heeled hydrostatics (1,
// 3, 5, 100), body flow (1, 3, 5, 6, 8, 9), boundary layer (1, 2, 3, 5, 6),
// heeled layers (1, 3, 7, 8, 9, 100) and keel (41, 42, 150).  A boat speed below
// 1e-100 m/s has no turbulence level (nor wave decay): at_rest with the
// heeled layers' code 7, before anything but the trigonometry is written.
// Whatever the failing phase and the phases before it wrote is new;
// everything after it keeps the values of the previous call: the totals,
// the residuary and added resistance and the rudder forces always, and
// pitch_angle and the rudder immersion unless the keel failed.
//
// Equal sailing states give bit-identical results and block contents
// whatever was evaluated before: each call starts from a fresh scratch area
// (the values the phases hand on, and the boundary-layer integrator's step
// memory), and every called routine sets what it reads of its own blocks.
// While work.boundary_layer_memo is switched on (the coupled residual does,
// with its force reuse) the heeled hydrostatics, the layer areas, the body
// flow and the boundary-layer march are restored instead of run when a kept
// result had bit-identical inputs (state/boundary_layer_memo.hpp,
// state/hull_flow_memo.hpp); the blocks end the same either way.
// Nothing is allocated.  The keel model may print one console record (a keel
// of zero effective aspect ratio, an end-plate factor of exactly zero) through
// units.
#pragma once

#include "state/run_state.hpp"
#include "textio/units.hpp"

namespace brevanto {

// The phase that failed.
enum class HydroPhase : int {
  none = 0,
  at_rest,  // no speed: code 7, the heeled layers' code for a boat at rest
  heeled_hydrostatics,
  body_flow,
  boundary_layer,
  heeled_layers,
  keel,
};

struct [[nodiscard]] HydroForceStatus {
  HydroPhase phase = HydroPhase::none;
  int code = 0;  // the failing routine's own status; 0 on success
  bool ok() const { return code == 0; }
};

// dx of the heeled hydrostatics, the body flow and the boundary layer.
inline double hydro_step_length(double lwl) { return lwl * 0.0025 * 3.0; }

// Free-stream turbulence level in per cent at boat speed v (m/s), for the
// water's kinematic viscosity nu and the sea state's turbulence constant.
// v must be positive.
double turbulence_level(double v, double nu, double turbulence_const, double pi);

// Added resistance in waves (N) at Froude number fn from its values at
// Fn 0.20, 0.25, ..., 0.45.
double added_resistance_at(const RangeArray<double, 1, 6>& by_fn, double fn);

HydroForceStatus compute_hydro_forces(const SetupData& setup, WorkingData& work, textio::Units& units);

}  // namespace brevanto
