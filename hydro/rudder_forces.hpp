// Forces and moments of a centreline rudder, or of one blade of a pair of
// canted rudders, working in the downwash of the keel and of the heeled hull
// close to the free surface.
//
// compute_single_rudder_forces(h_cp, delta, blocks)
//   h_cp: depth of the rudder's centre of pressure below the waterline, m
//         (from the rudder immersion); delta: boundary-layer thickness at the
//         rudder, m.
//   Writes rudder_drag, rudder_side_force, rudder_vertical_force,
//   rudder_pitch_moment (about lcg), rudder_heel_moment, rudder_normal_force
//   (RudderState) and adds the carry-over side force of the hull above a submerged root
//   to hull_side_force.
// compute_twin_rudder_forces(twin, blade, blocks, out)
//   blade 1 is the lee blade (side +1), blade 2 the windward one (side -1),
//   as in TwinRudder; out gets the blade's pitch and heel moments, drag, side
//   and vertical forces, which the caller sums over the two blades.  Writes
//   rudder_root_gap = twin_span - rudder_span of the blade.
//
// Both read the sailing state (attitude, V_boat, pitch_angle), the heeled
// hull (q_water, re_per_m, x_max_section, heeled_flow_angle), hull_depth, the
// keel's span, root chord and centre of pressure with its downwash block, the
// rudder data and the rudder's foil strip factors, and work in this order:
//  - a rudder out of the water (zero chord at the waterline) gives zero
//    forces and moments and nothing else happens;
//  - inflow angle of the rudder from leeway and pitch; the keel's and the
//    hull's downwash at the rudder in three regimes of the keel wake's
//    distance E = |0.56 keel_span / (pi keel_lift_coef)| (lwl when
//    keel_lift_coef is 0) against the distance d_k behind the keel's centre
//    of pressure: near (E <= 0.8 d_k), far (E >= 1.2 d_k), blended linearly
//    between;
//  - free-surface factor 2 below a chord Froude number of 0.4, 1.1
//    sin^3(0.2 pi/Fc) + 0.9 from there; gap factor and effective aspect ratio
//    for a submerged root; the inflow averaged over the span parts in the
//    keel wake, the hull wake and free flow, with the hull's end-plate effect
//    over a submerged centreline root;
//  - lift by the lifting-surface formula with a cross-flow term, the stalled
//    coefficients 2.3 sin a cos a and 2.1 sin^2 a above rudder_cl_limit, the
//    section drag of the family RSTYPE (foil_section_family.hpp) below it,
//    the induced drag, and a near-surface wave drag.
// The end-plate factor of a submerged centreline root is evaluated in a form
// free of the cancellation at r_e = g.  A submerged root with no hull section
// area above it carries nothing over onto the hull.  A dry centreline rudder
// has a zero normal force.  No status; nothing is allocated.
//
// rudder_volume_depth(rudder, rudder_state, twin): depth of the immersed rudder volume's
// centre below the waterline, for the righting moment: half the immersed
// span of the centreline rudder; for canted rudders the mean, weighted with
// the blades' immersed volumes, of half each blade's immersed length along
// its axis times the cosine of the cant (0 when both blades are dry).
#pragma once

#include "hydro/foil_section_family.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/foil_strip_data.hpp"
#include "state/foil_strip_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_layers.hpp"
#include "state/hydro_forces.hpp"
#include "state/keel_data.hpp"
#include "state/keel_downwash.hpp"
#include "state/keel_state.hpp"
#include "state/physical_constants.hpp"
#include "state/pitch_balance.hpp"
#include "state/rudder_data.hpp"
#include "state/rudder_state.hpp"
#include "state/twin_rudder.hpp"
#include "state/upright_hull.hpp"

namespace brevanto {

// The blocks the rudder model reads and writes, gathered for one call: set-up
// blocks, then the working blocks it reads, then those it writes (the hull
// block is read as well).
struct RudderForceBlocks {
  const PhysicalConstants& constants;
  const UprightHull& upright;
  const KeelData& keel;
  const RudderData& rudder;
  const FoilStripData& foils;
  const BoatAttitude& attitude;
  const BoatState& boat;
  const HydroForces& forces;
  const HullLayers& layers;
  const KeelState& keel_state;
  const KeelDownwash& downwash;
  const FoilStripState& foil_state;
  const PitchBalance& pitch;
  HeeledHull& hull;
  RudderState& rudder_state;
};

// One blade's share of the rudder forces and moments.
struct TwinBladeForces {
  double pitch = 0.0;  // N m, about lcg
  double heel = 0.0;   // N m
  double drag = 0.0;   // N, along the boat's x axis
  double side = 0.0;   // N
  double vert = 0.0;   // N
};

void compute_single_rudder_forces(double h_cp, double delta, const RudderForceBlocks& b);
void compute_single_rudder_forces(const FoilSectionFamily& family, double h_cp, double delta,
                                  const RudderForceBlocks& b);

void compute_twin_rudder_forces(const TwinRudder& twin, int blade, const RudderForceBlocks& b, TwinBladeForces& out);
void compute_twin_rudder_forces(const FoilSectionFamily& family, const TwinRudder& twin, int blade,
                                const RudderForceBlocks& b, TwinBladeForces& out);

double rudder_volume_depth(const RudderData& rudder, const RudderState& rudder_state, const TwinRudder& twin);

}  // namespace brevanto
