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

// Heel, leeway, speed, sinkage and trim of the working data.
SailingStateKey sailing_state_key_of(const WorkingData& w) {
  return SailingStateKey{{w.attitude.Phi, w.attitude.Delta, w.boat.V_boat, w.boat.Z_trim, w.boat.P_trim}};
}

// Calls f(working block, kept block) for everything an assembly writes
// (w and b const or not, as the copy goes).
template <class Work, class Blocks, class F>
void for_each_hydro_block(Work& w, Blocks& b, F f) {
  f(w.attitude, b.attitude);
  f(w.boat.froude_number, b.froude_number);
  f(w.boat.hull_form_factor, b.hull_form_factor);
  f(w.wind.turbulence, b.turbulence);
  f(w.heeled_hull, b.heeled_hull);
  f(w.hull_wave_profile, b.hull_wave_profile);
  f(w.boundary_layer, b.boundary_layer);
  f(w.hull_layers, b.hull_layers);
  f(w.keel_hull, b.keel_hull);
  f(w.keel_strip_factors, b.keel_strip_factors);
  f(w.keel_downwash, b.keel_downwash);
  f(w.hydro_forces, b.hydro_forces);
  f(w.twin_rudder, b.twin_rudder);
  f(w.pitch, b.pitch);
  f(w.pitch_regressors, b.pitch_regressors);
  f(w.resistance_regressors, b.resistance_regressors);
  f(w.keel, b.keel);
  f(w.rudder, b.rudder);
  f(w.bulb, b.bulb);
  f(w.foil_strips, b.foil_strips);
  f(w.waves, b.waves);
}

void keep_hydro_blocks(const WorkingData& w, HydroForceBlocks& b) {
  for_each_hydro_block(w, b, [](const auto& from, auto& to) { to = from; });
}

void restore_hydro_blocks(const HydroForceBlocks& b, WorkingData& w) {
  for_each_hydro_block(w, b, [](auto& to, const auto& from) { to = from; });
}

// The memo's record of the march of the assembly just made: the record it
// wrote or restored the march from (none when the march did not use it).
void take_march_record(const KeptMarches& marches, HydroForceCache::March& march) {
  march.kept = marches.last >= 0;
  if (march.kept) std::memcpy(&march.record, &marches.entries[marches.last], sizeof march.record);
}

// The memo as the march of a restored assembly would have left it: its
// record put in as the memo keeps a new march, unless the memo holds a
// record of the same inputs (the march would then have been restored).
void put_back_march(const HydroForceCache::March& march, KeptMarches& marches) {
  if (!march.kept || marches.holds(march.record.in)) return;
  marches.keep(march.record.in) = march.record.out;
}

// The kept assembly at the sailing state of the working data, restored;
// false when none is kept.
bool restore_kept_assembly(WorkingData& work) {
  HydroForceCache& cache = work.hydro_force_cache;
  const SailingStateKey key = sailing_state_key_of(work);
  ++cache.clock;
  for (int i = 0; i < cache.used; ++i) {
    if (std::memcmp(cache.keys[i].values, key.values, sizeof key.values) != 0) continue;
    restore_hydro_blocks(cache.blocks[i], work);
    put_back_march(cache.marches[i], work.boundary_layer_memo.marches);
    cache.stamps[i] = cache.clock;
    ++cache.hits;
    return true;
  }
  ++cache.misses;
  return false;
}

// The assembly just made kept, in an unused entry or in place of the one
// used longest ago.
void keep_assembly(WorkingData& work) {
  HydroForceCache& cache = work.hydro_force_cache;
  int i = cache.used;
  if (i < HydroForceCache::kEntries) {
    ++cache.used;
  } else {
    i = 0;
    for (int j = 1; j < HydroForceCache::kEntries; ++j) {
      if (cache.stamps[j] < cache.stamps[i]) i = j;
    }
  }
  cache.keys[i] = sailing_state_key_of(work);
  cache.stamps[i] = cache.clock;
  keep_hydro_blocks(work, cache.blocks[i]);
  take_march_record(work.boundary_layer_memo.marches, cache.marches[i]);
}

// The hydrodynamic forces at the working state: reused when the last
// evaluation was at the same state and trims, restored when a kept assembly
// was at the same state, else assembled afresh (and kept when it succeeds).
bool hydro_forces_at_state(const SetupData& setup, WorkingData& work, HydroForceAssembly& hydro, const ForceKey& key,
                           ForceReuse& reuse) {
  if (reuse.enabled && reuse.hydro_valid && same_key(key, reuse.hydro_key)) {
    work.attitude = reuse.attitude;
    work.pitch.pitch_moment = reuse.pitch_moment;
    return reuse.hydro_ok;
  }
  if (reuse.enabled && restore_kept_assembly(work)) {
    reuse.hydro_ok = true;
  } else {
    BoundaryLayerMemo& memo = work.boundary_layer_memo;
    memo.marches.last = -1;
    memo.active = reuse.enabled;
    reuse.hydro_ok = hydro.evaluate(setup, work);
    memo.active = false;
    if (reuse.enabled && reuse.hydro_ok) keep_assembly(work);
  }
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
