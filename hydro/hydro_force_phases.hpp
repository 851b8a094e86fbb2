// The phases of one hydrodynamic force evaluation, in their order, as
// compute_hydro_forces runs them (hydro/hydro_forces.hpp describes each).
//
// A phase reads the set-up data, writes working data and hands its own
// results to later phases through the evaluation's scratch area; it returns
// a failure status or success.  compute_hydro_forces makes one
// HydroEvaluation with a fresh scratch area per call and runs the phases
// until one fails.  The table is public so that the cost of each phase can be
// measured on its own: a phase run again on the blocks and scratch area of a
// finished evaluation gives that evaluation's results again.
#pragma once

#include <array>

#include "hydro/hydro_forces.hpp"
#include "state/bulirsch_stoer_state.hpp"

namespace brevanto {

// What the phases of one evaluation hand on to each other.
struct HydroScratch {
  double dx = 0.0;               // step of the hull measurements, m
  double cp_squared = 0.0;       // squared-pressure integral of the body flow
  double pitch_regression = 0.0; // dynamic pitch angle a of the regression, rad
  double u_keel = 0.0;           // surface speed ratio at the keel station
  double delta_keel = 0.0;       // displacement thickness at the keel station, m
  double delta_rudder = 0.0;     // displacement thickness at the rudder, m
  double h_cp = 0.0;             // centreline rudder: centre of pressure below the waterline, m
  BulirschStoerState steps;      // step memory of the boundary-layer integrator
};

struct HydroEvaluation {
  const SetupData& s;
  WorkingData& w;
  textio::Units& units;
  HydroScratch scratch{};
};

struct HydroForcePhase {
  const char* name;
  HydroForceStatus (*run)(HydroEvaluation&);
};

inline constexpr int kHydroForcePhaseCount = 12;

const std::array<HydroForcePhase, kHydroForcePhaseCount>& hydro_force_phases();

// The residuary resistance [N] the hull-resistance phase takes from the
// regression: body_wave_ratio (written into `balance`) from the body flow's
// squared-pressure integral cp_squared, the regression at the dynamic pitch
// angle `pitch` in radians (0 at Fn 0.1 and below), a negative result
// clamped at zero and, below Fn 0.1, scaled by (Fn / 0.1)^3, so that it falls
// smoothly to zero at rest.  Fills `regressors`; no status, no allocation.
double residuary_resistance_in_force_evaluation(const HeeledHull& hh, const HullLayers& layers,
                                                const KeelState& keel, const BoatState& boat, double cp_squared,
                                                double pitch, PitchBalance& balance,
                                                ResistanceRegressors& regressors);

}  // namespace brevanto
