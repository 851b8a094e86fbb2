// The coupled residual: for one vector of the 129 unknowns (FlowState
// layout), how far the sailing state is from equilibrium and the assumed
// induced velocities from those the sails' own circulation produces.
//
// compute_coupled_residual(setup, work, control, hydro, x, r):
//  1. Working distributions := x(1..124); heel 0.4 x(125), leeway 0.07
//     x(126), speed 3.0 x(127), sinkage 0.08 x(128), trim 0.01 x(129).
//  2. The hydrodynamic force assembly at that state; when it fails, every
//     residual is 10.0 and nothing else runs.
//  3. The sail force model (sails rebuilt at the state, strip_count := the
//     clew station); a headsail that cannot be built there also gives 10.0
//     everywhere.
//  4. Totals: the heeling moment H of sails, keel, rudders and hull replaces
//     the sail heeling moment; the pitching moment P = hydrodynamic + sail
//     pitching moment cos(heel) replaces the hydrodynamic one.
//  5. Balances (form_balance_residuals), with the buoyancy B = total volume
//     of hull and appendages times rho_water g:
//       r125 = RM/H - 1, r126 = FS_aero/F_side - 1, r127 = Fx_aero/R + 1,
//       r128 = (B + hull lift + sail vertical + hydro vertical)/W - 1,
//       r129 = ((total LCB - LCG) - P/B) 10/LWL.
//     A denominator H, F_side or R that is exactly zero is taken as 100 eps.
//  6. r(i), r(31+i), r(62+i), r(93+i): Wi-main, Wi-jib, Ui-main, Ui-jib of
//     strip i assumed minus recomputed from the force pass's circulations
//     and trailing legs.
// The residual keeps nothing between calls but what ForceReuse holds (see
// there) and the kept hull-force assemblies of the working data
// (HydroForceCache): the force evaluations of an unchanged sailing state and
// trims are reused, a hull-force assembly at a sailing state met before is
// restored whole; the blocks hold what the last call wrote.  It allocates
// nothing.
//
// rebuild_sail_geometry(setup, work, best, control): both sails (trailing
// legs at 0.33 of the chord) and the influence matrices at the sailing state
// of the best state: heel, leeway, speed, sinkage and trim with the sines
// and cosines of heel and leeway; strip_count := the clew station.  False
// when the headsail cannot be built there.
#pragma once

#include "state/boat_attitude.hpp"
#include "state/flow_state.hpp"
#include "state/trim_vector.hpp"

namespace brevanto {

struct SetupData;
struct WorkingData;

// The hydrodynamic force assembly as the coupled residual and the trim
// objective call it: forces and moments of hull, keel, bulb and rudders at
// the sailing state in the working data; false when it fails there.
class HydroForceAssembly {
 public:
  virtual ~HydroForceAssembly() = default;
  virtual bool evaluate(const SetupData& setup, WorkingData& work) = 0;
};

// What the five balances compare, N, N m, m.
struct BalanceTerms {
  double righting_moment = 0.0;
  double heeling_moment = 0.0;  // total of sails, keel, rudders and hull
  double sail_side_force = 0.0;  // FS_aero
  double hydro_side_force = 0.0;
  double sail_x_force = 0.0;  // Fx_aero, positive aft
  double hydro_resistance = 0.0;
  double buoyancy = 0.0;
  double hull_lift = 0.0;
  double sail_vertical = 0.0;
  double hydro_vertical = 0.0;
  double boat_weight = 0.0;
  double total_lcb = 0.0;
  double lcg = 0.0;
  double pitch_moment = 0.0;  // total of hydrodynamics and sails
  double lwl = 0.0;
};

// r[0..4] = residuals 125..129.
void form_balance_residuals(const BalanceTerms& t, double eps, double* r);

// The sailing state (heel, leeway, speed, sinkage, trim) and the trims
// X1..X4 that one force evaluation ran at, compared bit for bit.
struct ForceKey {
  double values[9] = {};
};

// What the last force evaluation left, so that a residual at the same
// sailing state and trims (every Jacobian column of an induced velocity)
// reuses it instead of repeating it: the hydrodynamic model's outcome with
// what the rest of the residual overwrites of its results (the trigonometric
// terms of heel and leeway, the hydrodynamic pitching moment), and the sail
// build (stations, vortex lines and influence matrices, which the force pass
// only reads).  Every other block the skipped work writes still holds what
// it wrote, since nothing else in the residual writes it; so after a reuse
// the working data are bit for bit those of a fresh evaluation.
// Cleared at every entry of a solver and at every sail build outside the
// residual, so that nothing run between two residuals can change a block
// the memo takes as unchanged.  When the hydrodynamic part misses, the kept
// assemblies of the working data (state/hydro_force_cache.hpp), which
// restore everything an assembly writes and so need no clearing, are looked
// up before the assembly runs.  With enabled false every residual evaluates
// afresh and nothing is kept (for comparisons of the two).
struct ForceReuse {
  bool enabled = true;
  bool hydro_valid = false;
  ForceKey hydro_key{};
  bool hydro_ok = false;
  BoatAttitude attitude{};
  double pitch_moment = 0.0;
  bool sails_valid = false;
  ForceKey sails_key{};

  void clear() {
    hydro_valid = false;
    sails_valid = false;
  }
};

// The hydrodynamic forces and then the sail forces at the sailing state of
// the working data and the trims, each reused when its last evaluation was
// at the same state and trims; false when either fails there (the sail
// forces are then not run).
[[nodiscard]] bool evaluate_forces(const SetupData& setup, WorkingData& work, FlowControl& control,
                                   HydroForceAssembly& hydro, const TrimVector& trims, ForceReuse& reuse);

// x, r: 129 values each (x[0] is variable 1).
void compute_coupled_residual(const SetupData& setup, WorkingData& work, FlowControl& control,
                              HydroForceAssembly& hydro, const TrimVector& trims, ForceReuse& reuse, const double* x,
                              double* r);

[[nodiscard]] bool rebuild_sail_geometry(const SetupData& setup, WorkingData& work, const BestFlowState& best,
                                         FlowControl& control);

// Sets heel, leeway, speed, sinkage and trim from the five scaled
// variables v[0..4] (FlowState 125..129).
void set_sailing_state(const double* v, WorkingData& work);

}  // namespace brevanto
