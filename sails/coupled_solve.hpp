// The coupled solve of one trim: the induced velocities of both sails and the
// sailing state at which the sails' own circulation and the balance of sail
// and hydrodynamic forces agree (129 unknowns, FlowState layout), with the
// restarts, spike repair and smoothing around the quasi-Newton solver.
//
// solve_coupled_flow(model, blocks, ispike) -> ok or no_solution (10)
//   Entry: flow_solve_count += 1, strip_count := 31.
//   First call of the run (count 1): sails built with the trailing legs at
//   0.58 of the chord, the distributions guessed from the onsets, swept once
//   and solved alone (124 unknowns, step 10).  Converged: count := 2, the
//   best state's distributions := the spike-repaired solution, and the solve
//   goes on from the best state.  Failed: straight to the restart cascade.
//   From the best state (count >= 2):
//     A1  the best state, sails rebuilt at its state, step 10;
//     A2  its distributions times 0.9, step 10;
//     A3  what A2 left, spike-repaired (counted into ispike), the best
//         sailing state restored, step 10.
//   Restart cascade (each stage restores the best sailing state and rebuilds
//   the sails first, except R2b and R4b which only restore):
//     R1  guess 0.4 Wm, 0.3 Wj, 0.15 Wm, 0.05 Vj, one sweep, step 10;
//     R2  the induced velocities of the starting circulation shapes, one
//         sweep, times 0.8, step 10;
//     R2b what R2 left, spike-repaired (counted), step 1;
//     R3  guess 0.7 Wm, 0.6 Wj, 0.5 Wm, 0.1 Vj, one sweep, step 10;
//     R4  guess 0.8 Wm, -0.3 Vj cos(i pi/32), 0.3 Wm, 0.1 Vj, one sweep,
//         step 10;
//     R4b what R4 left, spike-repaired (counted), step 10;
//     R5  guess 0.8 Wm, 0.6 Wj, 0.3 Wm, 0.1 Vj, one sweep, step 100.
//   (guesses for Wi-main, Wi-jib, Ui-main, Ui-jib; Wm, Wj the onsets normal
//   to the chord of mainsail and headsail strips, Vj the headsail's wind.)
//   R5 failing ends the call with no_solution.
//   Spike stage after a success: the repaired solution solved again (step 10,
//   else 0.8 of it with step 100; an equal count accepted), then while spikes
//   remain a restart from 0.8 of the four least-squares parabolas (step 10;
//   and once more from its repair), then once more from the best repaired
//   solution found; each only when it lowers the count.  More than 20 spikes
//   left: no_solution.  A trial takes the sailing state of the current flow.
//   Smoothing: values more than 0.2 j_ref off their cubic fit over the
//   station heights (mainsail strips 3..31, headsail 1..strip_count) are
//   replaced by the fit, those the fits do not reach by 0.8 of themselves;
//   the mainsail's two head strips take strip 3's value, and the result is
//   solved with step 1; kept when it is smoother without more spikes, or
//   not smoother with fewer.  A failed smoothing solve keeps the solution.
//   Result: FlowState (the solution; after no_solution the last attempt),
//   ispike (its spike count; after a failure the last count taken), and
//   whatever the last residual evaluation left in the sail and force blocks.
//
// The model supplies the sail builds and the solvers; the driver owns the
// stages.  Nothing is allocated here (the solvers' workspaces are the
// model's).
#pragma once

#include "numerics/broyden_solver.hpp"
#include "sails/spike_repair.hpp"
#include "state/flow_state.hpp"
#include "state/jib_strip_state.hpp"
#include "state/sail_stations.hpp"
#include "state/sail_strip_coefs.hpp"
#include "state/station_trig.hpp"
#include "state/wind_profile_state.hpp"
#include "state/work_induced_velocity.hpp"

namespace brevanto {

enum class [[nodiscard]] CoupledFlowStatus : int {
  ok = 0,
  no_solution = 10,
};

// The sail model as the coupled solve drives it.
class CoupledFlowModel {
 public:
  virtual ~CoupledFlowModel() = default;
  // Both sails at the current sailing state, trailing legs at 0.58 of the
  // chord, and the influence matrices; false when the headsail cannot be
  // built there.
  virtual bool build_for_strip_solve() = 0;
  // Both sails (legs at 0.33) and the matrices at the sailing state of the
  // best state; strip_count := the clew station.  False when not built.
  virtual bool rebuild_sail_geometry() = 0;
  // One explicit strip-flow update from the working distributions, written
  // to them and to FlowState 1..124.
  virtual void sweep() = 0;
  // The 124 strip-flow unknowns of FlowState alone.
  virtual SolveStatus solve_strip_flow(double step) = 0;
  // The 129 coupled unknowns from x, improved in place.
  virtual SolveStatus solve_coupled(FlowVector& x, double step) = 0;
  // The working distributions := the induced velocities of the starting
  // circulation shapes of both sails.
  virtual void induced_from_starting_shapes() = 0;
};

// The blocks the driver reads and writes beside the model.
struct CoupledFlowBlocks {
  const SailStations& stations;  // station heights of both sails
  const StationTrig& trig;       // cos(i pi/32)
  const SailStripCoefs& coefs;   // onsets of the last sail build
  const JibStripState& jib;      // headsail wind of the last build
  const WindProfileState& wind;  // j_ref and the headsail's first shadowed strip
  FlowState& flow;
  BestFlowState& best;
  WorkInducedVelocity& induced;
  FlowControl& control;
};

CoupledFlowStatus solve_coupled_flow(CoupledFlowModel& model, const CoupledFlowBlocks& blocks, int& ispike);

}  // namespace brevanto
