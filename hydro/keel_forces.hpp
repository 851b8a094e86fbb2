// Forces and moments of the keel, of the bulb at its tip, and the lift the
// keel carries over onto the hull, for one sailing state.
//
// compute_keel_forces(u, s, a, blocks, units)
//   u: surface speed ratio u/U of the equivalent body at the keel station;
//   s: displacement thickness of the hull boundary layer there, m;
//   a: dynamic pitch angle of the hull, rad, before P_trim is subtracted
//      (0 at Froude numbers up to 0.1).
// Reads the sailing state (attitude, Z_trim, P_trim, froude_number,
// pitch_angle), the heeled hull (tc_heeled, lwl_heeled, aw_heeled, q_water,
// re_per_m, heeled_flow_angle, lateral_area, r_viscous_cb), the keel's span
// and waterline depth at this attitude, and the keel, bulb, strip-grid and
// foil strip data.  In order:
//  1. Aspect: keel_aspect_multiplier = 2 (1.6595 - 1.9516 Fn' + 10 ((13.856
//     Fn' - 3.7601) Fn' - 0.3935) tc_heeled/lwl_heeled), Fn' the Froude number
//     held to [0.15, 0.45]; keel_aspect_factor A = multiplier * keel_span /
//     keel_mean_chord.
//  2. Inflow: hull flow angle beta = Delta + heeled_flow_angle, keel angle
//     a_p = pitch_angle tan(heel) + Delta, sweep pitch-corrected to
//     keel_angle - pitch_angle cos(heel).  When |a_p| and |beta| both exceed
//     1e-5 the spanwise load is solved (keel_spanwise_load.hpp); otherwise the
//     keel is unloaded (a_p = beta = 0, no strip factor is read, the strip
//     factors keep their values) and hull_geom(8) = 1.5.
//  3. End plate (loaded keel): the thickening of the tip (strip 8 over strip
//     6, or the bulb's first cross dimension) and the tip's share of the
//     keel angle give the ratio r, a quartic g(r) and the factor E with the
//     spanwise mean lift factor; unloaded: E = 1, r = 0.
//  4. Strips 8 down to 1: effective angle, lifting-line lift times the
//     family's lift-slope factor, the span correction of the strip grid at r
//     (r > 0), the family's section drag up to the strip's CLmax and the
//     stalled coefficients 2.3 gamma sigma, 2.1 sigma^2 of the keel angle
//     above it, rotated into boat axes and summed with the strip weights.
//  5. Keel totals: side force, drag with the junction drag 0.95 q c_1 (t/c_1 +
//     heeled_flow_angle) u^2 s (s > 0), centre of pressure (its depth 0.5
//     keel_span when unloaded), vertical force, pitch and heel moments, and
//     the keel's span-averaged induced angle keel_lift_coef.
//  6. Bulb: friction drag with the laminar, transitional and turbulent laws
//     split at Reynolds numbers 215000 and 8e7 and its pitch moment; without
//     a bulb, the cross-flow force of the keel tip instead.
//  7. Hull: root lift coefficient keel_root_cl carried over onto the hull,
//     keel_root_depth, the hull's dynamic lift hull_lift = q aw_heeled
//     max(a, 0)^2, hull_drag, hull_side_force (rewritten; the centreline
//     rudder adds to it later), hull_heel_moment, hull_downwash_angle.
// The section family is chosen by KSTYPE (foil_section_family.hpp); the
// overload with a family runs the same computation with the family given.
//
// Returns ok, or one of the failures below, each ending the computation at
// once (keel_aspect_multiplier and keel_aspect_factor are already written):
//  - no_effective_span (41): keel_span or keel_aspect_factor is not positive
//    (the hull has lifted the keel root out of the water, or the aspect
//    regression turns negative); when keel_aspect_factor is exactly 0, one
//    free-form console record gives it and keel_span first;
//  - undefined_section (42): the hull section at the keel has no depth or no
//    immersed area to shape the mapping ellipse from, or the mapped keel is
//    undefined;
//  - singular_load (150): the lifting-line system of the spanwise load has an
//    all-zero row.
// When the end-plate quartic g is exactly 0, one free-form console record
// gives g and r, and the computation goes on.  Allocates nothing on the
// successful path; equal inputs give equal results whatever ran before.
#pragma once

#include "hydro/foil_section_family.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/bulb_data.hpp"
#include "state/bulb_state.hpp"
#include "state/foil_strip_data.hpp"
#include "state/foil_strip_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hydro_forces.hpp"
#include "state/keel_data.hpp"
#include "state/keel_downwash.hpp"
#include "state/keel_hull_geometry.hpp"
#include "state/keel_state.hpp"
#include "state/keel_strip_factors.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/physical_constants.hpp"
#include "state/pitch_balance.hpp"
#include "state/upright_hull.hpp"
#include "textio/units.hpp"

namespace brevanto {

enum class [[nodiscard]] KeelForceStatus : int {
  ok = 0,
  no_effective_span = 41,
  undefined_section = 42,
  singular_load = 150,
};

// The blocks the keel model reads and writes, gathered for one call: set-up
// blocks, then the sailing state it reads, then the working blocks it writes
// (the hull block is read as well, the pitch block gives lcg).
struct KeelForceBlocks {
  const PhysicalConstants& constants;
  const KeelStripGrid& grid;
  const UprightHull& upright;
  const KeelData& keel;
  const BulbData& bulb;
  const FoilStripData& foils;
  const BoatAttitude& attitude;
  const BoatState& boat;
  const HydroForces& forces;
  HeeledHull& hull;
  KeelState& keel_state;
  BulbState& bulb_state;
  FoilStripState& foil_state;
  KeelHullGeometry& hull_geom;
  KeelStripFactors& factors;
  KeelDownwash& downwash;
  PitchBalance& pitch;
};

KeelForceStatus compute_keel_forces(double u, double s, double a, const KeelForceBlocks& b, textio::Units& units);

KeelForceStatus compute_keel_forces(const FoilSectionFamily& family, double u, double s, double a,
                                    const KeelForceBlocks& b, textio::Units& units);

}  // namespace brevanto
