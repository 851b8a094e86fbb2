#include "sails/coupled_residual.hpp"

#include <cmath>
#include <cstring>

#include "sails/induced_velocities.hpp"
#include "sails/influence_matrices.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/sail_forces.hpp"
#include "state/run_state.hpp"

namespace brevanto {

namespace {

// Residual of every unknown when the state cannot be evaluated.
constexpr double kFailedResidual = 10.0;

// A denominator that came out exactly zero is taken as a tiny positive
// value, so the quotient is large but finite.
double nonzero(double d, double eps) { return d == 0.0 ? 100.0 * eps : d; }

void set_working_distributions(const double* x, WorkInducedVelocity& w) {
  for (int i = 1; i <= kSailStrips; ++i) {
    w.wi_main(i) = x[i - 1];
    w.wi_jib(i) = x[30 + i];
    w.ui_main(i) = x[61 + i];
    w.ui_jib(i) = x[92 + i];
  }
}

BalanceTerms gather_balance_terms(const SetupData& setup, const WorkingData& work) {
  const PhysicalConstants& pc = setup.constants;
  BalanceTerms t;
  t.righting_moment = work.hydro_forces.righting_moment;
  t.heeling_moment = work.sail_forces.aero_heeling_moment;
  t.sail_side_force = work.sail_forces.FS_aero;
  t.hydro_side_force = work.hydro_forces.hydro_side_force;
  t.sail_x_force = work.sail_forces.Fx_aero;
  t.hydro_resistance = work.hydro_forces.hydro_resistance;
  t.buoyancy = work.heeled_hull.total_volume * pc.rho_water * pc.gravity;
  t.hull_lift = work.pitch.hull_lift;
  t.sail_vertical = work.sail_forces.aero_vertical_force;
  t.hydro_vertical = work.hydro_forces.hydro_vertical;
  t.boat_weight = setup.upright_hull.boat_weight;
  t.total_lcb = work.heeled_hull.total_lcb;
  t.lcg = work.pitch.lcg;
  t.pitch_moment = work.pitch.pitch_moment;
  t.lwl = setup.upright_hull.lwl;
  return t;
}

// The sailing state of the working data, as set from x, and the trims.
ForceKey force_key_of(const WorkingData& w, const TrimVector& t) {
  return ForceKey{{w.attitude.Phi, w.attitude.Delta, w.boat.V_boat, w.boat.Z_trim, w.boat.P_trim, t.X1, t.X2, t.X3,
                   t.X4}};
}

bool same_key(const ForceKey& a, const ForceKey& b) { return std::memcmp(a.values, b.values, sizeof a.values) == 0; }

// The hydrodynamic forces at the working state, reused when the last
// evaluation was at the same state and trims.
bool hydro_forces_at_state(const SetupData& setup, WorkingData& work, HydroForceAssembly& hydro, const ForceKey& key,
                           ForceReuse& reuse) {
  if (reuse.enabled && reuse.hydro_valid && same_key(key, reuse.hydro_key)) {
    work.attitude = reuse.attitude;
    work.pitch.pitch_moment = reuse.pitch_moment;
    return reuse.hydro_ok;
  }
  BoundaryLayerMemo& memo = work.boundary_layer_memo;
  memo.active = reuse.enabled;
  reuse.hydro_ok = hydro.evaluate(setup, work);
  memo.active = false;
  reuse.hydro_valid = true;
  reuse.hydro_key = key;
  reuse.attitude = work.attitude;
  reuse.pitch_moment = work.pitch.pitch_moment;
  return reuse.hydro_ok;
}

// The sail forces at the working state, the sails built again only when the
// state or the trims differ from those of the last build.
bool sail_forces_at_state(const SetupData& setup, WorkingData& work, FlowControl& control, const ForceKey& key,
                          ForceReuse& reuse) {
  if (reuse.enabled && reuse.sails_valid && same_key(key, reuse.sails_key)) {
    control.strip_count = work.rig.jib_clew_station;
    compute_sail_strip_forces(setup, work);
    return true;
  }
  reuse.sails_valid = compute_sail_forces(setup, work, control) == SailForceStatus::ok;
  reuse.sails_key = key;
  return reuse.sails_valid;
}

}  // namespace

bool evaluate_forces(const SetupData& setup, WorkingData& work, FlowControl& control, HydroForceAssembly& hydro,
                     const TrimVector& trims, ForceReuse& reuse) {
  const ForceKey key = force_key_of(work, trims);
  return hydro_forces_at_state(setup, work, hydro, key, reuse) &&
         sail_forces_at_state(setup, work, control, key, reuse);
}

void set_sailing_state(const double* v, WorkingData& work) {
  work.attitude.Phi = kHeelScale * v[0];
  work.attitude.Delta = kLeewayScale * v[1];
  work.boat.V_boat = kSpeedScale * v[2];
  work.boat.Z_trim = kSinkageScale * v[3];
  work.boat.P_trim = kTrimScale * v[4];
}

void form_balance_residuals(const BalanceTerms& t, double eps, double* r) {
  r[0] = t.righting_moment / nonzero(t.heeling_moment, eps) - 1.0;
  r[1] = t.sail_side_force / nonzero(t.hydro_side_force, eps) - 1.0;
  r[2] = t.sail_x_force / nonzero(t.hydro_resistance, eps) + 1.0;
  r[3] = (t.buoyancy + t.hull_lift + t.sail_vertical + t.hydro_vertical) / t.boat_weight - 1.0;
  r[4] = ((t.total_lcb - t.lcg) - t.pitch_moment / t.buoyancy) * 10.0 / t.lwl;
}

void compute_coupled_residual(const SetupData& setup, WorkingData& work, FlowControl& control,
                              HydroForceAssembly& hydro, const TrimVector& trims, ForceReuse& reuse, const double* x,
                              double* r) {
  set_working_distributions(x, work.induced_velocity);
  set_sailing_state(x + kHeelVariable - 1, work);
  if (!evaluate_forces(setup, work, control, hydro, trims, reuse)) {
    for (int i = 0; i < kFlowVariables; ++i) r[i] = kFailedResidual;
    return;
  }

  SailForces& sf = work.sail_forces;
  sf.aero_heeling_moment += work.keel.keel_heel_moment + work.rudder.rudder_heel_moment +
                            work.heeled_hull.hull_heel_moment;
  work.pitch.pitch_moment += sf.aero_pitching_moment * work.attitude.cos_heel;
  form_balance_residuals(gather_balance_terms(setup, work), setup.constants.eps, r + kHeelVariable - 1);

  const StripFlow& f = work.strip_flow;
  StripArray w_main, u_main, w_jib, u_jib;
  compute_all_induced_velocities(setup.constants.pi, f.main_shed, f.main_circ, f.jib_shed, f.jib_circ,
                                 work.influence_matrices, work.strip_coefs, w_main, u_main, w_jib, u_jib);
  const WorkInducedVelocity& w = work.induced_velocity;
  for (int i = 1; i <= kSailStrips; ++i) {
    r[i - 1] = w.wi_main(i) - w_main(i);
    r[30 + i] = w.wi_jib(i) - w_jib(i);
    r[61 + i] = w.ui_main(i) - u_main(i);
    r[92 + i] = w.ui_jib(i) - u_jib(i);
  }
}

bool rebuild_sail_geometry(const SetupData& setup, WorkingData& work, const BestFlowState& best,
                           FlowControl& control) {
  set_sailing_state(&best.x[kHeelVariable], work);
  BoatAttitude& a = work.attitude;
  set_attitude_trigonometry(a);
  const SailSetup sail_setup = sail_setup_of(setup);
  SailGeometry g = sail_geometry_of(work);
  build_main_stations(kForcePassChordFraction, sail_setup, a, g);
  if (build_jib_stations(kForcePassChordFraction, sail_setup, a, g) != JibStationStatus::ok) return false;
  control.strip_count = work.rig.jib_clew_station;
  build_influence_matrices(work.vortex_geometry, work.influence_matrices);
  return true;
}

}  // namespace brevanto
