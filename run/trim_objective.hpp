// The trim objective as the run sequence sees it.
//
// A TrimObjective evaluates the trims X1..X4 of the run's TrimVector (it may
// lower X4 in place) and hands back the spike count of the flow solution, the
// objective (minus F_merit, 1.0 on failure) and a status: 0 success, 1 the
// headsail clew solve or the coupled solve failed or too many spikes, 10 the
// rig clearance is violated.  On success it has left the solved sailing state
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

#include "state/run_state.hpp"

namespace brevanto {

struct TrimEvaluation {
  int Ispike = 0;
  double objective = 1.0;
  int status = 1;
};

inline constexpr int kTrimEvaluationFailed = 1;
inline constexpr int kRigClearanceViolated = 10;

using TrimObjective = std::function<TrimEvaluation(RunState&)>;

}  // namespace brevanto
