// The part of the run that talks to the user about the solution: the first
// solve with its restart cascade and the retry question, the optimisation
// passes with their budgets, bounds and summaries.
//
// solve_starting_trims(ctx): evaluates the starting trims through
// ctx.trim_objective; on failure retries silently with the starting heel,
// leeway and speed scaled by 0.9 (not after a rig-clearance failure), then
// with the trims scaled by 1.1 ("restart with larger initial values"), then
// by 0.864 ("restart with smaller initial values").  When every attempt
// fails: "No solution for current initial values.", the likely apparent wind
// angle, and FatalError::fatal_path.  After a restart that scaled the trims,
// asks whether to retry from the trims as read (a "Y" or "y" answer runs the
// cascade again from the learned induced velocities; when that cascade finds
// no solution, the solution found before is restored with its trims, state
// and best state, and the run goes on).  Leaves AWA set from the solution.
//
// run_optimisation_dialogue(ctx): the Reynolds-number warnings, the budget
// question, the optimisation passes (bounds around the current trims, each
// widened to contain its trim, the optimiser, the re-evaluation at its
// optimum, the summary, the elapsed time, the question for a further
// budget).  A re-evaluation that fails, whose rig cuts into the headsail or
// whose sail flow is not physical while the best state's is ("the sail flow
// at the optimum is not physical") is reported and the trims of the run's
// best state are evaluated instead; when that evaluation fails too or finds
// no physical flow, the run ends on the fatal path, as it does on an answer
// that is not an integer.  A re-evaluation that fails or clashes while the
// best state has no physical flow ends on the no-physical-flow lines below
// with the best state's figures.  While no evaluation has qualified as the
// best, a re-evaluation that fails or clashes ends on those lines when what
// is known of the optimum's flow is not physical: the optimiser's own
// evaluation of it when that completed, otherwise the latest evaluation that
// completed (that of the state the pass started from when the optimiser
// evaluated nothing), whose figures are shown, never those a failed solve
// left; else it is reported and the run ends on the fatal path.  The end of
// console input at a budget question is taken as 0.  The summary's F_merit
// is the best of the run (that of the state it shows while no evaluation
// has qualified as the best).  Where the summary would follow (no pass asked
// for, or after a pass) and the run's best state (the latest while there is
// none) has PENALTY 1 or more, its sail flow is not physical: "No physical
// sail-flow solution found; the best state found has:", its PENALTY, heel,
// speed and apparent wind angle, "The true wind or its angle lies outside
// what the sail model can sail.", then FatalError::fatal_path (no summary,
// no report body).
#pragma once

#include "run/run_sequence.hpp"

namespace brevanto {

void solve_starting_trims(RunContext& ctx);
void run_optimisation_dialogue(RunContext& ctx);

// Apparent wind angle (rad) at the combined centre of effort of the sails for
// the sailing state left by the last evaluation.
double apparent_wind_angle(const RunState& state);

}  // namespace brevanto
