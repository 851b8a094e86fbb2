#include "hydro/hydro_forces.hpp"

#include "hydro/hydro_force_phases.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hull/heeled_hydrostatics.hpp"
#include "hull/transom_rudder_immersion.hpp"
#include "hydro/body_potential_flow.hpp"
#include "hydro/boundary_layer_march.hpp"
#include "hydro/heeled_layers.hpp"
#include "hydro/hull_regressions.hpp"
#include "hydro/keel_forces.hpp"
#include "hydro/rudder_forces.hpp"
#include "numerics/rational_spline.hpp"

namespace brevanto {

namespace {

// A speed below this has no wave decay and no turbulence level: the boat is
// at rest (the heeled layers' own threshold).
constexpr double kSpeedAtRest = 1e-100;
constexpr int kAtRestStatus = static_cast<int>(LayersStatus::speed_too_small);

HydroForceStatus failed(HydroPhase phase, int code) { return HydroForceStatus{phase, code}; }

// Heel and leeway trigonometry; the free-stream turbulence level.
HydroForceStatus set_attitude_terms(HydroEvaluation& e) {
  set_attitude_trigonometry(e.w.attitude);
  const double v = e.w.boat.V_boat;
  if (!(v >= kSpeedAtRest)) return failed(HydroPhase::at_rest, kAtRestStatus);
  const PhysicalConstants& pc = e.s.constants;
  e.w.wind.turbulence = turbulence_level(v, pc.nu_water, e.s.waves.turbulence_const, pc.pi);
  return {};
}

// The kept hull-flow phases, when the coupled residual has switched them on.
HullFlowMemo* kept_hull_flow(WorkingData& w) {
  return w.boundary_layer_memo.active ? &w.boundary_layer_memo.hull_flow : nullptr;
}

HullAttitudeInputs hull_attitude_of(const WorkingData& w) {
  return HullAttitudeInputs{w.attitude.Phi,      w.attitude.sin_heel, w.attitude.cos_heel,
                            w.attitude.tan_heel, w.boat.Z_trim,       w.boat.P_trim};
}

// The heeled hydrostatics, restored from a kept result of the same attitude
// when there is one.
HeeledStatus heeled_hydrostatics_of(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  HullFlowMemo* memo = kept_hull_flow(w);
  const HydrostaticsInputs in{hull_attitude_of(w), e.scratch.dx};
  if (memo != nullptr) {
    if (const HydrostaticsResults* r = memo->hydrostatics.find(in)) {
      copy_heeled_hydrostatics(r->heeled_hull, r->keel, r->keel_hull, r->hull_depth, w.heeled_hull, w.keel,
                               w.keel_hull, w.hull_layers.hull_depth);
      return HeeledStatus::ok;
    }
  }
  const HeeledStatus st =
      compute_heeled_hydrostatics(s.hull_sections, s.upright_hull, s.keel, w.attitude, w.boat, s.constants,
                                  e.scratch.dx, w.heeled_hull, w.keel, w.keel_hull, w.hull_layers.hull_depth);
  if (memo != nullptr && st == HeeledStatus::ok) {
    HydrostaticsResults& r = memo->hydrostatics.keep(in);
    copy_heeled_hydrostatics(w.heeled_hull, w.keel, w.keel_hull, w.hull_layers.hull_depth, r.heeled_hull, r.keel,
                             r.keel_hull, r.hull_depth);
  }
  return st;
}

// The canoe body cut by the heeled water surface; Froude number and dynamic
// pressure on its waterline length.
HydroForceStatus measure_immersed_hull(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  e.scratch.dx = hydro_step_length(s.upright_hull.lwl);
  const HeeledStatus st = heeled_hydrostatics_of(e);
  if (st != HeeledStatus::ok) return failed(HydroPhase::heeled_hydrostatics, static_cast<int>(st));
  const double v = w.boat.V_boat;
  w.boat.froude_number = v / std::sqrt(s.constants.gravity * w.heeled_hull.lwl_heeled);
  w.heeled_hull.q_water = s.constants.rho_water * 0.5 * v * v;
  return {};
}

// The blocks the body flow writes (BodyFlowResults).
struct BodyFlowBlocks {
  HullWaveProfile& wave;
  BoundaryLayerState& boundary_layer;
  HeeledHull& hh;
  PitchBalance& pitch;
  double& cp_squared;
};

// Calls pair(kept, written) for every kept field and the field it stands
// for: copied one way to keep a result, the other way to restore it.
template <class Results, class Pair>
void pair_body_flow_fields(Results& r, const BodyFlowBlocks& b, Pair pair) {
  pair(r.wave, b.wave);
  pair(r.boundary_layer, b.boundary_layer);
  pair(r.meridian_length, b.hh.meridian_length);
  pair(r.max_section_radius, b.hh.max_section_radius);
  pair(r.bow_radius_slope, b.hh.bow_radius_slope);
  pair(r.bl_start_arc, b.hh.bl_start_arc);
  pair(r.body_speed_peak, b.pitch.body_speed_peak);
  pair(r.body_speed_004, b.pitch.body_speed_004);
  pair(r.body_speed_025, b.pitch.body_speed_025);
  pair(r.cp_squared, b.cp_squared);
}

// The body flow, restored from a kept result of the same immersed hull,
// Froude number and Reynolds number when there is one.
BodyFlowStatus body_flow_of(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  const BodyFlowBlocks blocks{w.hull_wave_profile, w.boundary_layer, w.heeled_hull, w.pitch, e.scratch.cp_squared};
  HullFlowMemo* memo = kept_hull_flow(w);
  const BodyFlowInputs in{{hull_attitude_of(w), e.scratch.dx}, w.boat.froude_number, w.heeled_hull.re_per_m};
  if (memo != nullptr) {
    if (const BodyFlowResults* r = memo->body_flow.find(in)) {
      pair_body_flow_fields(*r, blocks, [](const auto& kept, auto& written) { written = kept; });
      return BodyFlowStatus::ok;
    }
  }
  // The body flow sets the stations' arc length along the wetted length
  // only, and its splines fill as many columns as the body has points: the
  // rest would keep an earlier evaluation's values.
  w.heeled_hull.meridian_length.fill(0.0);
  w.boundary_layer = BoundaryLayerState{};
  const BodyFlowStatus st = compute_body_potential_flow(
      w.heeled_hull.re_per_m, e.scratch.dx, s.hull_sections, s.upright_hull, w.attitude, w.boat, s.constants,
      w.heeled_hull, w.hull_wave_profile, w.boundary_layer, w.pitch, e.scratch.cp_squared);
  if (memo != nullptr && st == BodyFlowStatus::ok) {
    pair_body_flow_fields(memo->body_flow.keep(in), blocks, [](auto& kept, const auto& written) { kept = written; });
  }
  return st;
}

// Potential flow about the equivalent body of revolution; the hull's form
// factor from the body's largest radius and the run.
HydroForceStatus solve_body_flow(HydroEvaluation& e) {
  WorkingData& w = e.w;
  const BodyFlowStatus st = body_flow_of(e);
  if (st != BodyFlowStatus::ok) return failed(HydroPhase::body_flow, static_cast<int>(st));
  const double r = w.heeled_hull.max_section_radius / w.heeled_hull.run_length;
  w.boat.hull_form_factor = 1.0 + 7.0 * r * r * r;
  return {};
}

// What the march reads from the working data (see BoundaryLayerMemo).
void take_march_inputs(const HydroEvaluation& e, BoundaryLayerMarchInputs& in) {
  const WorkingData& w = e.w;
  const HeeledHull& hh = w.heeled_hull;
  in.dx = e.scratch.dx;
  in.V_boat = w.boat.V_boat;
  in.hull_form_factor = w.boat.hull_form_factor;
  in.turbulence = w.wind.turbulence;
  in.n_wet = hh.n_wet;
  in.i_first = hh.i_first;
  in.i_max_section = hh.i_max_section;
  in.bl_start_arc = hh.bl_start_arc;
  in.bow_depth_near = hh.bow_depth_near;
  in.bow_beam_near = hh.bow_beam_near;
  in.meridian_length = hh.meridian_length;
  std::memcpy(&in.wave, &w.hull_wave_profile, sizeof in.wave);
  std::memcpy(&in.tables, &w.boundary_layer, sizeof in.tables);
  std::memcpy(&in.steps, &e.scratch.steps, sizeof in.steps);
}

// Calls pair(kept, written) for every field a march writes and its kept
// copy: copied one way to keep a march, the other way to restore it.
template <class Outputs, class Pair>
void pair_march_fields(Outputs& out, WorkingData& w, Pair pair) {
  pair(out.boundary_layer, w.boundary_layer);
  pair(out.meridian_length, w.heeled_hull.meridian_length);
  pair(out.bl_theta, w.heeled_hull.bl_theta);
  pair(out.bl_shape_factor, w.heeled_hull.bl_shape_factor);
  pair(out.r_viscous_cb, w.heeled_hull.r_viscous_cb);
  pair(out.hull_form_factor, w.boat.hull_form_factor);
}

HydroForceStatus march_hull_boundary_layer(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  BoundaryLayerMemo& memo = w.boundary_layer_memo;
  BoundaryLayerMarchInputs in;
  if (memo.active) {
    take_march_inputs(e, in);
    if (const BoundaryLayerMarchOutputs* out = memo.marches.find(in)) {
      pair_march_fields(*out, w, [](const auto& kept, auto& written) { written = kept; });
      return {};
    }
  }
  const MarchStatus st =
      march_boundary_layer(e.scratch.dx, s.hull_sections, s.upright_hull, w.hull_wave_profile, s.boundary_layer,
                           s.constants, w.wind, w.boat, w.heeled_hull, w.boundary_layer, e.scratch.steps);
  if (st != MarchStatus::ok) return failed(HydroPhase::boundary_layer, static_cast<int>(st));
  if (memo.active) {
    pair_march_fields(memo.marches.keep(in), w, [](auto& kept, const auto& written) { kept = written; });
  }
  return {};
}

// The areas of the heeled layers, restored from a kept result of the same
// attitude and wetted run when there is one.
LayersStatus layer_areas_of(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  const HeeledHull& hh = w.heeled_hull;
  HullLayers& layers = w.hull_layers;
  HullFlowMemo* memo = kept_hull_flow(w);
  const LayerAreaInputs in{hull_attitude_of(w), layers.hull_depth, hh.station_area[hh.i_first], hh.n_wet,
                           hh.i_first};
  if (memo != nullptr) {
    if (const LayerAreaResults* r = memo->layer_areas.find(in)) {
      layers.layer_area = r->layer_area;
      layers.layer_depth = r->layer_depth;
      return LayersStatus::ok;
    }
  }
  const LayersStatus st = measure_layer_areas(s.hull_sections, s.upright_hull, s.constants, w.attitude, w.boat, hh,
                                              layers);
  if (memo != nullptr && st == LayersStatus::ok) {
    LayerAreaResults& r = memo->layer_areas.keep(in);
    r.layer_area = layers.layer_area;
    r.layer_depth = layers.layer_depth;
  }
  return st;
}

HydroForceStatus measure_heeled_layers(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  LayersStatus st = layer_areas_of(e);
  if (st == LayersStatus::ok) {
    st = weigh_heeled_layers(s.upright_hull, s.keel, s.bulb, s.keel_strip_grid, s.constants, s.hull_sections,
                             w.attitude, w.boat, w.heeled_hull, w.keel, w.hull_layers);
  }
  if (st != LayersStatus::ok) return failed(HydroPhase::heeled_layers, static_cast<int>(st));
  return {};
}

// Transom immersion, then the dynamic pitch angle of the regression.
HydroForceStatus find_transom_and_pitch(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  compute_transom_immersion(s.hull_sections, s.upright_hull, w.attitude, w.boat, w.heeled_hull);
  // At Froude numbers up to 0.1 the regression does not run: its terms are
  // then zero rather than those of an earlier evaluation.
  w.pitch_regressors = PitchRegressors{};
  e.scratch.pitch_regression = dynamic_pitch_in_force_evaluation(w.heeled_hull, w.hull_layers, w.pitch, w.keel,
                                                                 w.attitude, w.boat, w.pitch_regressors);
  w.hydro_forces.pitch_angle = e.scratch.pitch_regression - w.boat.P_trim;
  return {};
}

// Surface speed and boundary-layer displacement thickness where the keel and
// the rudder meet the hull.
HydroForceStatus sample_local_flow(HydroEvaluation& e) {
  const SetupData& s = e.s;
  const HeeledHull& hh = e.w.heeled_hull;
  const BoundaryLayerState& bl = e.w.boundary_layer;
  const int k = s.keel.keel_station;
  int interval = 20;
  e.scratch.u_keel = eval_rational_spline(41, bl.bl_x_table.data(), bl.speed_coef.data(), bl.speed_tension.data(),
                                          hh.meridian_length[k], interval);
  e.scratch.delta_keel = hh.bl_theta[k] * hh.bl_shape_factor[k];
  const int r = s.rudder.rudder_station_le;
  e.scratch.delta_rudder = std::min(hh.bl_theta[r] * hh.bl_shape_factor[r], 0.5 * s.rudder.rudder_tip_depth);
  return {};
}

// Immersed rudder blades; the volume and its centre of hull, keel, bulb and
// rudders.
HydroForceStatus immerse_rudders(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  RudderState& rs = w.rudder;
  if (s.rudder.NRUDER == 1) {
    compute_single_rudder_immersion(s.hull_sections, s.upright_hull, s.keel, s.foil_strips, s.rudder, w.attitude,
                                    w.boat, w.keel, w.foil_strips, rs, e.scratch.h_cp, e.scratch.delta_rudder);
  } else {
    compute_twin_rudder_immersion(s.keel, s.foil_strips, s.rudder, w.attitude, w.boat, w.keel, w.foil_strips, rs,
                                  w.twin_rudder, e.scratch.delta_rudder);
    rs.rudder_volume = w.twin_rudder.twin_volume(1) + w.twin_rudder.twin_volume(2);
  }
  HeeledHull& hh = w.heeled_hull;
  const double fin = s.keel.keel_volume + s.bulb.bulb_volume;
  hh.total_volume = hh.volume_heeled + s.keel.keel_volume + rs.rudder_volume + s.bulb.bulb_volume;
  hh.total_lcb = (hh.lcb_heeled * hh.volume_heeled + fin * s.keel.keel_x_cg + rs.rudder_volume * s.rudder.rudder_x_cg) /
                 hh.total_volume;
  return {};
}

// Keel and bulb.
HydroForceStatus compute_keel_and_bulb_forces(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  // An unloaded keel solves no spanwise load: its strip factors and the keel
  // point's depth of that solve are then zero rather than those of an
  // earlier evaluation.
  w.keel_strip_factors = KeelStripFactors{};
  w.keel_hull.keel_hull_geom(7) = 0.0;
  const KeelForceBlocks keel{s.constants, s.keel_strip_grid, s.upright_hull, s.keel,  s.bulb,
                             s.foil_strips, w.attitude,      w.boat,         w.hydro_forces,
                             w.heeled_hull, w.keel,          w.bulb,         w.foil_strips,
                             w.keel_hull,   w.keel_strip_factors, w.keel_downwash, w.pitch};
  const KeelForceStatus st =
      compute_keel_forces(e.scratch.u_keel, e.scratch.delta_keel, e.scratch.pitch_regression, keel, e.units);
  if (st != KeelForceStatus::ok) return failed(HydroPhase::keel, static_cast<int>(st));
  return {};
}

// The centreline rudder, or the two blades (lee first) summed into the
// rudder results.
HydroForceStatus compute_rudder_forces(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  const RudderForceBlocks rudder{s.constants, s.upright_hull, s.keel,        s.rudder,        s.foil_strips,
                                 w.attitude,  w.boat,         w.hydro_forces, w.hull_layers,  w.keel,
                                 w.keel_downwash, w.foil_strips, w.pitch,    w.heeled_hull,   w.rudder};
  if (s.rudder.NRUDER == 1) {
    compute_single_rudder_forces(e.scratch.h_cp, e.scratch.delta_rudder, rudder);
    return {};
  }
  TwinBladeForces lee;
  TwinBladeForces windward;
  compute_twin_rudder_forces(w.twin_rudder, 1, rudder, lee);
  compute_twin_rudder_forces(w.twin_rudder, 2, rudder, windward);
  RudderState& rs = w.rudder;
  rs.rudder_pitch_moment = lee.pitch + windward.pitch;
  rs.rudder_heel_moment = lee.heel + windward.heel;
  rs.rudder_side_force = lee.side + windward.side;
  rs.rudder_vertical_force = lee.vert + windward.vert;
  rs.rudder_drag = lee.drag + windward.drag;
  return {};
}

// Residuary resistance of the canoe body and added resistance in waves.
HydroForceStatus compute_hull_resistance(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  w.hydro_forces.residuary_resistance =
      residuary_resistance_in_force_evaluation(w.heeled_hull, w.hull_layers, w.keel, w.boat, e.scratch.cp_squared,
                                               e.scratch.pitch_regression, w.pitch, w.resistance_regressors);
  const double fn = w.boat.froude_number;
  w.waves.added_resistance = s.waves.CLIMAT == 0 ? 0.0 : added_resistance_at(s.waves.raw_by_fn, fn);
  return {};
}

// The five totals the equilibrium balances.
HydroForceStatus add_totals(HydroEvaluation& e) {
  const SetupData& s = e.s;
  WorkingData& w = e.w;
  const BoatAttitude& att = w.attitude;
  const HeeledHull& hh = w.heeled_hull;
  const KeelState& keel = w.keel;
  const BulbState& bulb = w.bulb;
  const RudderState& rudder = w.rudder;
  HydroForces& f = w.hydro_forces;
  const double rr = f.residuary_resistance;

  f.hydro_vertical = keel.keel_side_force * att.sin_heel + rudder.rudder_vertical_force - bulb.tip_crossflow_vertical;
  f.hydro_resistance = rr + keel.keel_drag + rudder.rudder_drag + bulb.bulb_drag + hh.hull_drag +
                       hh.PIPA * hh.q_water + w.waves.added_resistance;
  w.pitch.pitch_moment = (rr * att.cos_leeway + hh.hull_drag) * s.upright_hull.drag_lever + keel.keel_pitch_moment +
                         rudder.rudder_pitch_moment + bulb.bulb_pitch_moment -
                         (hh.lcf_heeled - w.pitch.lcg) * w.pitch.hull_lift;
  f.hydro_side_force =
      keel.keel_side_force * att.cos_heel + hh.hull_side_force + rudder.rudder_side_force +
      bulb.tip_crossflow_force * att.sin_heel;
  const double h_r = rudder_volume_depth(s.rudder, rudder, w.twin_rudder);
  const double appendage_moment =
      (s.keel.keel_volume + s.bulb.bulb_volume) * s.keel.keel_z_centroid + h_r * rudder.rudder_volume;
  f.righting_moment = (hh.rm_volume - appendage_moment * att.sin_heel) * s.constants.rho_water * s.constants.gravity +
                      s.upright_hull.cg_lever * att.sin_heel * s.loading.weight_no_crew +
                      att.cos_heel * s.loading.crew_moment;
  return {};
}

}  // namespace

double turbulence_level(double v, double nu, double turbulence_const, double pi) {
  const double k1 = 48.0 * pi * v / (1e6 * nu);
  const double k2 = 3.6 * pi * v / (1e6 * nu);
  const double d = std::pow(k1, -2.0 / 3.0) - std::pow(k2, -2.0 / 3.0);
  return 100.0 * std::sqrt(turbulence_const * std::fabs(d)) / std::max(v, 1.0);
}

double added_resistance_at(const RangeArray<double, 1, 6>& by_fn, double fn) {
  const double x = 20.0 * fn - 3.0;
  const int i = static_cast<int>(std::clamp(std::trunc(x), 1.0, 5.0));
  return std::max(0.0, by_fn[i] + (x - i) * (by_fn[i + 1] - by_fn[i]));
}

double residuary_resistance_in_force_evaluation(const HeeledHull& hh, const HullLayers& layers,
                                                const KeelState& keel, const BoatState& boat, double cp_squared,
                                                double pitch, PitchBalance& balance,
                                                ResistanceRegressors& regressors) {
  const double fn = boat.froude_number;
  balance.body_wave_ratio = fn * fn * cp_squared * 10.0 / (hh.wave_volume / hh.lwl_heeled);
  double rr = compute_residuary_resistance(hh, layers, balance, keel, boat, pitch, regressors);
  rr = std::max(rr, 0.0);
  if (fn < 0.1) {
    const double f = fn / 0.1;
    rr *= f * f * f;
  }
  return rr;
}

const std::array<HydroForcePhase, kHydroForcePhaseCount>& hydro_force_phases() {
  static constexpr std::array<HydroForcePhase, kHydroForcePhaseCount> phases{{
      {"attitude terms", set_attitude_terms},
      {"immersed hull", measure_immersed_hull},
      {"body flow", solve_body_flow},
      {"boundary layer", march_hull_boundary_layer},
      {"heeled layers", measure_heeled_layers},
      {"transom and pitch", find_transom_and_pitch},
      {"local flow", sample_local_flow},
      {"rudder immersion", immerse_rudders},
      {"keel and bulb", compute_keel_and_bulb_forces},
      {"rudders", compute_rudder_forces},
      {"hull resistance", compute_hull_resistance},
      {"totals", add_totals},
  }};
  return phases;
}

HydroForceStatus compute_hydro_forces(const SetupData& setup, WorkingData& work, textio::Units& units) {
  HydroEvaluation e{setup, work, units};
  for (const HydroForcePhase& phase : hydro_force_phases()) {
    const HydroForceStatus st = phase.run(e);
    if (!st.ok()) return st;
  }
  return {};
}

}  // namespace brevanto
