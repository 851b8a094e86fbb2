// One call's view of the objective on the unit box, with the bookkeeping of
// the best point and the value history.
//
// evaluate_scaled_objective: unscales z into the bounds, evaluates the
// objective there, and returns f~ = f / fscale.  A failed evaluation (status
// not 0) takes the failure value f = fscale, so f~ = 1, far above every
// successful value of the trim objective (near -1 after scaling); at writ > 0
// it writes "function failed to evaluate!" and "Setting f := fscale." on the
// channel.  Every evaluation, failed or not, raises n_evaluations by one and
// moves opt_best_value / opt_best_point to it when its value is strictly below
// the best so far (a tie keeps the earlier point).
#pragma once

#include "optimiser/diagnostics.hpp"
#include "optimiser/unit_box.hpp"
#include "state/optimiser_state.hpp"

namespace brevanto {

// The objective values of one call in the objective's own units.  It keeps
// its first 300 values; later appends are dropped (the history is only
// printed).
struct ValueHistory {
  static constexpr int capacity = 300;
  RangeArray<double, 1, capacity> values{};
  int count = 0;
  void append(double value) {
    if (count < capacity) values(++count) = value;
  }
};

struct ScaledValue {
  double value = 0.0;  // f / fscale
  double unscaled = 0.0;  // f, in the objective's own units (fscale when failed)
  bool failed = false;
};

// Everything one call of the optimiser shares between its parts.
struct OptimiserCall {
  int n = 0;
  OptimiserPoint u{};
  OptimiserPoint l{};
  double fscale = 1.0;
  OptimiserState& state;
  OptimiserDiagnostics& diag;
  ObjectiveRef objective;
};

ScaledValue evaluate_scaled_objective(OptimiserCall& call, const OptimiserPoint& z);

// Moves (z, fz) to the best point of the call when that is strictly better
// (fz > opt_best_value / fscale; compared on the scaled side, since
// fscale (f / fscale) need not give f back exactly and an iterate that is
// itself the best point must stay put): fz := opt_best_value / fscale, z := the best
// point on the unit box, opt_best_value appended to the history, the jump
// written at the diagnostic levels that ask for it.  Returns true when it
// moved the point.
[[nodiscard]] bool take_best_point_seen(OptimiserCall& call, OptimiserPoint& z, double& fz, ValueHistory& history);

}  // namespace brevanto
