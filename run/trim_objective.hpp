// The trim objective as the run sequence sees it.
//
// A TrimObjective evaluates the trims X1..X4 of the run's TrimVector (it may
// lower X4 in place) and hands back the spike count of the flow solution, the
// objective (minus F_merit, 1.0 on failure) and a status: 0 success, 1 the
// headsail clew solve or the coupled solve failed or too many spikes, 10 the
// rig clearance is violated.  The spike count is empty when no flow solution
// was attempted (the clew solve failed): the run's Ispike then keeps the
// count of the last evaluation that had one.  On success it has left the solved sailing state
// in BoatAttitude, BoatState and HeeledRigGeometry, the rig forces in
// SailForces, and has printed its evaluation row; it keeps the best state of
// the run in BestFlowState.
//
// The run sequence holds it as a callable so that its dialogue (first solve
// with restarts, retry question, optimisation passes, summaries) can be
// driven by a scripted objective in tests; a run without one ends after the
// console header of the evaluation table.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "sails/coupled_residual.hpp"
#include "state/run_state.hpp"
#include "textio/units.hpp"

namespace brevanto {

struct TrimSolveWorkspace;

struct TrimEvaluation {
  std::optional<int> Ispike;  // empty: not written (no flow solution attempted)
  double objective = 1.0;
  int status = 1;
};

inline constexpr int kTrimEvaluationFailed = 1;
inline constexpr int kRigClearanceViolated = 10;

using TrimObjective = std::function<TrimEvaluation(RunState&)>;

// The program's trim objective: the sail model's trim evaluation over the
// run's blocks, with the hydrodynamic force assembly, its console rows on
// `units` and its solvers' workspaces made here, once (about 0.5 MB).  A
// failed clew solve leaves the run's spike count as it was.
TrimObjective make_trim_objective(textio::Units& units);
// The same over another hydrodynamic force model.
TrimObjective make_trim_objective(textio::Units& units, std::shared_ptr<HydroForceAssembly> hydro);
// The same over a workspace of the caller's, whose reuse of force
// evaluations may be switched off and whose residuals may be observed (for
// comparisons of runs).
TrimObjective make_trim_objective(textio::Units& units, std::shared_ptr<HydroForceAssembly> hydro,
                                  std::shared_ptr<TrimSolveWorkspace> workspace);

// The program's own hydrodynamic force assembly, its console records on
// units.
std::shared_ptr<HydroForceAssembly> make_assembled_hydro_forces(textio::Units& units);

}  // namespace brevanto
