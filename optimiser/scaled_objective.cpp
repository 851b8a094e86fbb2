/*
 * Evaluates points of the unit box in the objective's own units and records the best in the call's
 * shared state, from which a worse iterate can later be replaced.
 */
#include "optimiser/scaled_objective.hpp"

namespace brevanto {

ScaledValue evaluate_scaled_objective(OptimiserCall& call, const OptimiserPoint& z) {
  const OptimiserPoint x = unscale_variables(call.n, z, call.u, call.l);
  const TrialOutcome outcome = call.objective(x);
  ScaledValue result;
  double f = outcome.value;
  if (outcome.status != 0) {
    result.failed = true;
    f = call.fscale;
    call.diag.evaluation_failed();
  }
  if (call.state.opt_best_value > f) {
    call.state.opt_best_value = f;
    call.state.opt_best_point = x;
  }
  call.state.n_evaluations += 1;
  result.unscaled = f;
  result.value = f / call.fscale;
  return result;
}

bool take_best_point_seen(OptimiserCall& call, OptimiserPoint& z, double& fz, ValueHistory& history) {
  // With fscale 4 and a best value of -8 the threshold is -2, so fz = -1.5 moves and fz = -2
  // stays.
  if (fz <= call.state.opt_best_value / call.fscale) return false;
  fz = call.state.opt_best_value / call.fscale;
  z = scale_variables(call.n, call.state.opt_best_point, call.u, call.l);
  call.diag.best_point_taken(call.n, fz, call.fscale, z, call.u, call.l);
  history.append(call.state.opt_best_value);
  return true;
}

}  // namespace brevanto
