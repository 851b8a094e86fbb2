// The state of one run, grouped by lifecycle and owned by main():
//  - SetupData: constants, built-in tables, case input, derived quantities and
//    the processed hull; written during start-up, read-only afterwards.
//  - WorkingData: the trial sailing state and everything an evaluation (force
//    evaluation, sail build, trim evaluation) writes.  Where a set-up block
//    has values that change with the sailing state or the trim, they live in
//    a working block of the same family under the same member name
//    (setup.keel is the keel's KeelData, work.keel its KeelState).
//  - Progress: kept between evaluations (trims, counters, statuses).
// Routines never see RunState itself: each takes the blocks it reads as
// const& and those it writes as &.  The polar tables make SetupData large
// (about 0.6 MB): the run object lives on the heap, made once by main().
#pragma once

#include "state/anemometer_point.hpp"
#include "state/boat_attitude.hpp"
#include "state/boat_state.hpp"
#include "state/boundary_layer.hpp"
#include "state/boundary_layer_memo.hpp"
#include "state/bulb_data.hpp"
#include "state/bulb_state.hpp"
#include "state/bulirsch_stoer_state.hpp"
#include "state/case_options.hpp"
#include "state/flow_state.hpp"
#include "state/foil_strip_data.hpp"
#include "state/foil_strip_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/heeled_rig_geometry.hpp"
#include "state/hull_wave_profile.hpp"
#include "state/hull_layers.hpp"
#include "state/hydro_force_cache.hpp"
#include "state/hull_offsets.hpp"
#include "state/hull_sections.hpp"
#include "state/hydro_forces.hpp"
#include "state/influence_matrices.hpp"
#include "state/initial_circulation.hpp"
#include "state/jib_strip_state.hpp"
#include "state/jib_shape_constants.hpp"
#include "state/jib_shape_state.hpp"
#include "state/keel_data.hpp"
#include "state/keel_downwash.hpp"
#include "state/keel_hull_geometry.hpp"
#include "state/keel_state.hpp"
#include "state/keel_strip_factors.hpp"
#include "state/keel_strip_grid.hpp"
#include "state/loading_condition.hpp"
#include "state/main_statics.hpp"
#include "state/main_strip_state.hpp"
#include "state/mast_data.hpp"
#include "state/optimiser_state.hpp"
#include "state/physical_constants.hpp"
#include "state/pitch_balance.hpp"
#include "state/pitch_regressors.hpp"
#include "state/polar_families.hpp"
#include "state/resistance_regressors.hpp"
#include "state/rig_geometry.hpp"
#include "state/rig_trim_state.hpp"
#include "state/rudder_data.hpp"
#include "state/rudder_state.hpp"
#include "state/sail_foot_vortex.hpp"
#include "state/sail_forces.hpp"
#include "state/sail_stations.hpp"
#include "state/sail_strip_forces.hpp"
#include "state/sail_strip_camber.hpp"
#include "state/sail_strip_coefs.hpp"
#include "state/sail_trim_geometry.hpp"
#include "state/sheet_solve_state.hpp"
#include "state/shroud_line.hpp"
#include "state/station_trig.hpp"
#include "state/strip_flow.hpp"
#include "state/strip_vortex_geometry.hpp"
#include "state/trim_vector.hpp"
#include "state/twin_rudder.hpp"
#include "state/upright_hull.hpp"
#include "state/wave_added_resistance.hpp"
#include "state/wave_added_resistance_state.hpp"
#include "state/wind_profile.hpp"
#include "state/wind_profile_state.hpp"
#include "state/wind_state.hpp"
#include "state/work_induced_velocity.hpp"

namespace brevanto {

struct SetupData {
  PhysicalConstants constants;
  // Built-in tables, filled before the case is read.
  StationTrig station_trig;
  InitialCirculation initial_circulation;  // scaled once by the starting-state estimate
  PolarFamilyA polar_a;
  PolarFamilyACoef polar_a_coef;
  PolarFamilyB polar_b;
  PolarFamilyC polar_c;
  PolarFamilyD polar_d;
  KeelStripGrid keel_strip_grid;
  // Case and appendage input with the quantities derived from them.
  CaseOptions case_options;
  AnemometerPoint anemometer;
  LoadingCondition loading;
  RigGeometry rig;
  JibShapeConstants jib_shape;
  SailStations sail_stations;
  MastData mast;
  ShroudLine shroud;
  WindProfile wind_profile;
  KeelData keel;
  RudderData rudder;
  BulbData bulb;
  FoilStripData foil_strips;
  // Hull: raw offsets, processed sections, upright hydrostatics.
  HullOffsets hull_offsets;
  HullSections hull_sections;
  UprightHull upright_hull;
  // Sea state and the hull's boundary-layer constants.
  WaveAddedResistance waves;
  BoundaryLayer boundary_layer;
};

struct WorkingData {
  BoatAttitude attitude;
  BoatState boat;
  HeeledHull heeled_hull;
  HullWaveProfile hull_wave_profile;
  BoundaryLayerState boundary_layer;  // per-evaluation part of SetupData::boundary_layer
  BoundaryLayerMemo boundary_layer_memo;  // marches kept within one coupled solve
  HydroForceCache hydro_force_cache;      // whole assemblies kept across solves
  HullLayers hull_layers;
  KeelHullGeometry keel_hull;
  KeelStripFactors keel_strip_factors;
  KeelDownwash keel_downwash;
  HydroForces hydro_forces;
  TwinRudder twin_rudder;
  PitchBalance pitch;
  PitchRegressors pitch_regressors;
  ResistanceRegressors resistance_regressors;
  WindState wind;
  HeeledRigGeometry heeled_rig;
  // Both sails for the current trim and attitude.
  SailTrimGeometry sail_trim;
  SheetSolveState sheet_solve;
  MainStripState main_strips;
  JibStripState jib_strips;
  SailStripCoefs strip_coefs;
  SailStripCamber strip_camber;
  StripVortexGeometry vortex_geometry;
  SailFootVortex foot_vortex;
  // The lifting-line strip model of both sails.
  InfluenceMatrices influence_matrices;
  WorkInducedVelocity induced_velocity;
  StripFlow strip_flow;
  FlowState flow;
  SailForces sail_forces;
  SailStripForces sail_strip_forces;
  // The per-evaluation parts of set-up blocks, named as their set-up parts.
  KeelState keel;
  RudderState rudder;
  BulbState bulb;
  FoilStripState foil_strips;
  RigTrimState rig;
  WindProfileState wind_profile;
  JibShapeState jib_shape;
  WaveAddedResistanceState waves;
};

struct Progress {
  TrimVector trims;
  MainStatics statics;
  BestFlowState best_flow;
  FlowControl flow_control;
  OptimiserState optimiser;
};

struct RunState {
  SetupData setup;
  WorkingData work;
  Progress progress;
};

}  // namespace brevanto
