// OptimiserState: what the trim optimiser keeps beyond its own search state.
//
// Written by run_implicit_filtering (optimiser/implicit_filtering.hpp).  Each
// call resets n_evaluations and opt_tolerance in its input checks and sets the
// best value and point from its own start point, so nothing carries over from
// one optimisation pass to the next; the main program reads n_evaluations
// after the last pass for its "Optimiser used ... function evaluations." line.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct OptimiserState {
  // Tolerance of the bound tests, of the rank-one update's denominator and of
  // the line search's repeated-point test.
  double opt_tolerance = 1e-12;
  // Smallest objective value evaluated in the current call, in the
  // objective's own units (not divided by fscale).
  double opt_best_value = 0.0;
  // The point (in the trims' own units, inside the bounds) where
  // opt_best_value was evaluated; entries past n are unused.
  RangeArray<double, 1, 4> opt_best_point{};
  // Objective evaluations of the current (or last) call, failed ones included.
  int n_evaluations = 0;
};

}  // namespace brevanto
