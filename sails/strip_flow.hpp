// Lifting-line strip flow of both sails at a fixed sailing state and sail
// geometry: the 124-equation residual, the explicit sweep and the
// sails-alone solve.
//
// Variables, in the order of FlowState 1..124 and of the induced-velocity
// table: W of mainsail strips 1..31, W of headsail strips, U of mainsail
// strips, U of headsail strips (m/s; W along each strip's W direction, normal
// to the chord, U along the chord; strip 1 at the head).
//
// Local flow of a strip with assumed induced velocities W, U:
//   a = onset_u + U (chordwise), b = onset_w - W (normal).
//   Mainsail: a >= 0: V = sqrt(a^2 + b^2), sin(alpha) = b/V, cos(alpha) =
//     a/V; a < 0 (reversed chordwise flow): alpha = 90 deg, sin = 1, cos = 0,
//     V = b, the normal component with its sign.
//   Headsail: V = +-sqrt(a^2 + b^2) with the sign of a, sin(alpha) = b/|V|,
//     cos(alpha) = a/V (never negative).
//   A strip with a = b = 0 has no flow at all: it takes alpha = 0, V = 0
//   and so no circulation.  The model should never meet one (the onset is
//   the apparent wind); test builds stop with "<sail> strip <i> has no
//   local flow" when it does.
// Section lift (angles in degrees; flat plate CLf = 5.23 pi sin cos /
// (pi sin + 4) with the strip's own sine and cosine):
//   Mainsail, residual: the family-A polar up to 20 deg; above 25 deg the
//     high-angle law CLh: ratio * c1(alpha + chord angle) for a mast ratio
//     above 0.5, else (1 + ratio) CLf; in between the blend from the polar's
//     value at 20 deg to CLh.  Sweep: the family-A polar at min(alpha, 20).
//   Headsail: 0 below zero alpha.  NACA-type sections (jib_profile 1): the
//     strip's section S_i (family C for strips 1..25, blended in thirds
//     through D at strip 28 to B at strip 31) up to 20 deg, blended to CLf
//     by 23 deg, CLf above.  Parabolic sections: family B up to 23 deg,
//     blended to CLf by 25 deg, CLf above.  Blends are exact at both ends.
// Circulation G(i) = CL 0.5 chord(i) lift_factor(i) V; trailing legs
// shed(k) = G(k) - G(k-1) for k = 1..31, the foot legs shed(32) =
// (foot_vortex_factor - 1) G(31), the headsail's never below 0.
//
// compute_strip_flow_residual(model, wm, wj, um, uj, r, flow)
//   r(1..124) = assumed minus recomputed induced velocities (the matrix sums
//   of sails/induced_velocities.hpp over the strengths above), no scaling.
//   Leaves this evaluation's circulations and sheds in flow; the local
//   speeds are not written.
// sweep_strip_flow(model, induced, state, flow)
//   One explicit update from the working distributions: coefficients
//   c = CL lift_factor smoothed (1, 2, 1)/4 over strips 1..29 (c(0) = c(1)),
//   G = c 0.5 V chord on strips 1..29, G(30) = 0.67 G(29), G(31) = 0.33
//   G(29); the recomputed W and U limited to twice the largest onset
//   component of their kind, smoothed (1, 2, 1)/4 over strips 2..30, and
//   written to induced and to state 1..124.  Writes all of flow.
// solve_strip_flow(model, step, state, flow, workspace)
//   Solves the residual for state 1..124 from their present values with the
//   124-variable quasi-Newton solver (step bounds its Newton steps); state
//   125..129 are untouched.  flow holds the strengths of the solver's last
//   residual evaluation.
// None allocates; none reads anything an earlier call left behind.
#pragma once

#include "numerics/broyden_solver.hpp"
#include "numerics/index_array.hpp"
#include "state/flow_state.hpp"
#include "state/influence_matrices.hpp"
#include "state/physical_constants.hpp"
#include "state/polar_families.hpp"
#include "state/sail_foot_vortex.hpp"
#include "state/sail_strip_camber.hpp"
#include "state/sail_strip_coefs.hpp"
#include "state/strip_flow.hpp"
#include "state/work_induced_velocity.hpp"

namespace brevanto {

struct SetupData;
struct WorkingData;

// The built-in section polars, as the look-ups take them.
struct SailPolars {
  const PolarFamilyA& a;
  const PolarFamilyACoef& a_coef;
  const PolarFamilyB& b;
  const PolarFamilyC& c;
  const PolarFamilyD& d;
};

// What the strip-flow model reads: constants, polars and the headsail
// section type from the set-up, the per-strip factors, the foot legs and the
// influence matrices of the current sail build.
struct StripFlowModel {
  const PhysicalConstants& constants;
  SailPolars polars;
  int jib_profile;  // 1 NACA-type headsail sections, anything else parabolic
  const SailStripCoefs& coefs;
  const SailStripCamber& camber;
  const SailFootVortex& foot;
  const InfluenceMatrices& matrices;
};

StripFlowModel make_strip_flow_model(const SetupData& setup, const WorkingData& work);

void compute_strip_flow_residual(const StripFlowModel& model, RangeSpan<const double> wm, RangeSpan<const double> wj,
                                 RangeSpan<const double> um, RangeSpan<const double> uj, RangeSpan<double> r,
                                 StripFlow& flow);

void sweep_strip_flow(const StripFlowModel& model, WorkInducedVelocity& induced, FlowState& state, StripFlow& flow);

SolveStatus solve_strip_flow(const StripFlowModel& model, double step, FlowState& state, StripFlow& flow,
                             BroydenWorkspace<kStripFlowUnknowns>& workspace);

}  // namespace brevanto
