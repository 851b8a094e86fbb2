// HydroForceCache: the last successful hydrodynamic force assemblies of the
// coupled solves, each with everything it wrote into the working data, so
// that an assembly at a sailing state met again (the first points of a
// solve that starts where an earlier one ended, the sailing-state columns of
// a Jacobian at such a point, states a later trim evaluation reaches again)
// is restored instead of run again.
//
// The assembly reads, besides set-up data and working values fixed at
// start-up (the centre of gravity), only heel, leeway, speed, sinkage and
// trim; the trims and everything the sails write are not among its inputs.
// An entry is keyed on those five values, compared bit for bit, and holds
// every working block the assembly writes: whole blocks where it is their
// only writer during a run, and of the boat state and the wind state (also
// written by the sails) the fields it writes alone.  A restore therefore
// leaves the working data bit for bit as a fresh assembly would, whatever
// ran in between, so the cache is kept across solver entries and trim
// evaluations.  Failed assemblies are not kept (a failure leaves the blocks
// of the later phases as an earlier call left them).
//
// The boundary-layer memo is no result and is not restored; but an entry
// also keeps the memo's record of its assembly's march (inputs and
// outputs, as the memo held it), which a restore puts back into the memo
// when the memo no longer holds it, as the march would have: the leeway
// column of a Jacobian at a restored state then still finds the march of
// its unperturbed state.
//
// Written only by the coupled residual's force reuse (sails/
// coupled_residual.hpp), and only while that reuse is enabled.  A new entry
// replaces the one used longest ago.  128 entries: a trim evaluation makes
// about 60 assemblies, and most states met again were last used one
// evaluation or more before (every evaluation starts from the best state);
// 32 entries keep few of them, 64 most, 256 few more than 128.  25.2 kB an
// entry (11.6 kB of blocks, 13.6 kB of the march record), 3.2 MB in all.
#pragma once

#include "state/boat_attitude.hpp"
#include "state/boundary_layer.hpp"
#include "state/boundary_layer_memo.hpp"
#include "state/bulb_state.hpp"
#include "state/foil_strip_state.hpp"
#include "state/heeled_hull.hpp"
#include "state/hull_layers.hpp"
#include "state/hull_wave_profile.hpp"
#include "state/hydro_forces.hpp"
#include "state/keel_downwash.hpp"
#include "state/keel_hull_geometry.hpp"
#include "state/keel_state.hpp"
#include "state/keel_strip_factors.hpp"
#include "state/pitch_balance.hpp"
#include "state/pitch_regressors.hpp"
#include "state/resistance_regressors.hpp"
#include "state/rudder_state.hpp"
#include "state/twin_rudder.hpp"
#include "state/wave_added_resistance_state.hpp"

namespace brevanto {

// Heel, leeway, speed, sinkage and trim of one assembly, as stored.
struct SailingStateKey {
  double values[5] = {};
};

// Everything one successful assembly writes into the working data.
struct HydroForceBlocks {
  BoatAttitude attitude{};
  double froude_number = 0.0;     // of BoatState
  double hull_form_factor = 0.0;  // of BoatState
  double turbulence = 0.0;        // of WindState
  HeeledHull heeled_hull{};
  HullWaveProfile hull_wave_profile{};
  BoundaryLayerState boundary_layer{};
  HullLayers hull_layers{};
  KeelHullGeometry keel_hull{};
  KeelStripFactors keel_strip_factors{};
  KeelDownwash keel_downwash{};
  HydroForces hydro_forces{};
  TwinRudder twin_rudder{};
  PitchBalance pitch{};
  PitchRegressors pitch_regressors{};
  ResistanceRegressors resistance_regressors{};
  KeelState keel{};
  RudderState rudder{};
  BulbState bulb{};
  FoilStripState foil_strips{};
  WaveAddedResistanceState waves{};
};

struct HydroForceCache {
  struct March {
    bool kept = false;  // false: the memo was not used
    KeptMarches::Entry record{};
  };
  static constexpr int kEntries = 128;
  int used = 0;     // entries filled, the first `used` of them
  long clock = 0;   // lookups so far; an entry's stamp is the clock of its last use
  long hits = 0;    // assemblies restored (for tests and benchmarks)
  long misses = 0;  // assemblies looked up and run afresh
  SailingStateKey keys[kEntries]{};
  long stamps[kEntries]{};
  HydroForceBlocks blocks[kEntries]{};
  March marches[kEntries]{};
};

}  // namespace brevanto
