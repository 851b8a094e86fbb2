// Aerodynamic forces and moments of the rig for the current sailing state,
// trim and working induced velocities: both sails strip by strip, the slot
// between them, the foot end plates, and the windage of mast, rigging and
// topsides.
//
// compute_sail_forces(setup, work, control): builds both sails at the
// sailing state in work (stations with the trailing legs at 0.33 of the
// chord, sails/main_stations.hpp and sails/jib_stations.hpp), sets the
// headsail strip count of control to the clew station, builds the influence
// matrices and runs the force pass below.  Status sail_not_built when the
// headsail cannot be built at this state (no leech at its head station):
// the forces are then not computed and the state counts as failed.
//
// compute_sail_strip_forces(setup, work): the force pass on the sails as
// last built (stations, vortex lines and influence matrices of the current
// state), in these phases:
//  1. Mainsail strips: the local flow from the onset and the working induced
//     velocities (speed signed by the chordwise component, so a reversed
//     strip carries a circulation of the opposite sign), the section
//     coefficients (sails/sail_strip_sections.hpp) with the camber the
//     section takes, the lift factor and trailing factor of the sweep
//     correction with the strip's actual lift slope, the circulation
//     G = CL g chord V / 2.
//  2. Headsail strips, likewise, with the slot: the mainsail's bound line
//     (circulations of phase 1) induces a chordwise velocity v at the strip,
//     which lowers the camber of the look-up by |v/V_wind| times the slot
//     factor.  Strip forces in wind axes A (across) and B (along, induced
//     drag included), trailing legs G(i) - G(i-1) and the foot leg
//     (foot_vortex_factor - 1) G(31).
//  3. Mainsail slot: the headsail's bound line raises the strip's lift by
//     lift_factor d and its drag by 0.0535 d, d = |v/V_wind| slot factor;
//     then A, B and the trailing legs as for the headsail.
//  4. Sums over the strips of each sail with Q = V^2 area: the force
//     F = B wind_dir + A normal (mainsail normal: the horizontal normal to the
//     wind; headsail: the normal of the plane through forestay and wind), its
//     heeling and pitching moments about the boom (control-point heights);
//     the lift of each sail in the flow of the other sail alone, and the
//     headsail foot load sum Q A (1 - cos(i pi/32)).
//  5. Foot end plates, per sail: CLe = L'/Q', alpha_e = CLe over Helmbold's
//     lift slope 2 pi AR/(2 + sqrt(AR^2 + 4)), force
//     I = rho/2 Q' alpha_e^2 pi gap / D(AR) normal to the sail's foot, with
//     the fit D(AR) = ((0.13002 - 0.0072605 AR) AR - 0.00073703) AR + 1.
//     The fit rises from 1 to its peak 7.17 at AR = 11.94 and falls through
//     zero near AR = 18.3, which would turn the force round and make it
//     unbounded; it was fitted on its rising side, so aspect ratios above the
//     peak are taken at the peak.
//  6. Windage of the upper mast (at mast_top_z, diameter DMAST2), the lower
//     mast (boom to tack, DMAST1) and the rigging (0.55 area, along the mean
//     of the two wind angles), each in the apparent wind at its height plus
//     the sails' induced velocity on the mast axis, with the closed-form
//     high-angle coefficients of the flow angle.
//  7. Totals in SailForces, heeled into the horizontal and vertical; the
//     heeling moment about the waterline (boom at HBOOM), the pitching
//     moment about the water at the rig base.  A heeling moment of exactly
//     0 is stored as 100 eps, so the heeling balance can divide by it.
// Reads: the set-up (constants, polars, rig, mast, wind profile, station
// table) and of work: attitude, boat, heeled_rig, wind, rig, sail_trim,
// main_strips, jib_strips, strip_coefs, strip_camber, vortex_geometry,
// foot_vortex, influence_matrices, induced_velocity.  Writes: sail_forces
// (all but PENALTY), sail_strip_forces, strip_flow (local speeds,
// circulations with element 0 = 0, trailing legs), the lift and trailing
// factors of strip_coefs, main_strip_camber.  Allocates nothing; equal
// inputs give bit-identical results.
//
// sum_sail_strip_forces(setup, work, main_x, main_y, jib_x, jib_y): the x
// and y forces of each sail on its own (N, sail frame), from the strip
// results of a completed force pass (work as compute_sail_strip_forces left
// it): rho/2 times the sum of F Q over the sail's strips (phase 4) plus that
// sail's own end-plate force along the normal to its foot (phase 5); the
// headsail foot force and all windage are left out.  The mainsail's and the
// headsail's values add up to the sails' x force sails_x_force and to the
// side force of the sails less the headsail foot force.  Reads what phases
// 4 and 5 read; writes only its four results.  Allocates nothing.
//
// end_plate_fit(AR) = D(min(AR, kEndPlateFitPeakAspectRatio)).
// end_plate_force(L', Q', AR, gap, rho_air, pi) = I of phase 5 (0 when the
//   gap term is 0, a sealed foot, and when Q' is 0, a sail without area).
// mast_section_windage(ux, uy, rho_air, deg_to_rad): the force coefficients
//   per unit length and diameter of a mast section in the horizontal wind
//   (ux aft, uy to leeward, in the heeled plane normal to the mast): with
//   theta = atan2(uy, ux) and (c1, c2) the high-angle coefficients at theta,
//   drag c2 along the wind and c1 across it, fx = c2 cos - c1 sin,
//   fy = c2 sin + c1 cos for a wind from ahead of the beam (ux > 0), the c1
//   terms reversed from abaft it; q = rho_air/2 (ux^2 + uy^2).
#pragma once

namespace brevanto {

struct SetupData;
struct WorkingData;
struct FlowControl;

enum class [[nodiscard]] SailForceStatus : int {
  ok = 0,
  sail_not_built = 1,
};

// Chord fraction of the trailing legs' sail ends in the force pass.
inline constexpr double kForcePassChordFraction = 0.33;

SailForceStatus compute_sail_forces(const SetupData& setup, WorkingData& work, FlowControl& control);

void compute_sail_strip_forces(const SetupData& setup, WorkingData& work);

void sum_sail_strip_forces(const SetupData& setup, const WorkingData& work, double& main_x, double& main_y,
                           double& jib_x, double& jib_y);

// Aspect ratio of the peak of the end-plate fit, where its slope is zero.
inline constexpr double kEndPlateFitPeakAspectRatio = 11.93573675578688;

double end_plate_fit(double aspect_ratio);
double end_plate_force(double lift_other, double q_other, double aspect_ratio, double gap_term, double rho_air,
                       double pi);

struct MastSectionWindage {
  double fx = 0.0;     // force coefficient along x (aft)
  double fy = 0.0;     // across, to leeward
  double q = 0.0;      // dynamic pressure, Pa
  double theta = 0.0;  // wind angle atan2(uy, ux), rad
};

MastSectionWindage mast_section_windage(double ux, double uy, double rho_air, double deg_to_rad);

}  // namespace brevanto
