// BulirschStoerState: what the boundary layer's extrapolation integrator
// keeps from one step to the next, for the whole run.
//
// Written only by step_bulirsch_stoer (hydro/boundary_layer_integrator.hpp).
// The work and alpha tables depend on the tolerance alone and are rebuilt
// when a step asks for another tolerance than eps_old (the boundary layer
// always asks for 1e-8, so they are built once).  k_opt and first carry over
// to the next step, and to the next call of the driver, when that step starts
// exactly where the last one ended (x_new) with the size it proposed
// (h_next); any other step starts afresh from column k_max.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct BulirschStoerState {
  // Numbers of midpoint substeps of the columns 1..9 (constant).
  RangeArray<int, 1, 9> step_sequence{{2, 4, 6, 8, 10, 12, 14, 16, 18}};
  // Tolerance for which work and alpha were built; -1 before the first step.
  double eps_old = -1.0;
  // True until a step has been accepted with the current optimal column.
  bool first = true;
  // Cumulative right-hand-side evaluations: work(1) = n1 + 1,
  // work(k+1) = work(k) + n(k+1).
  RangeArray<double, 1, 9> work{};
  // Work-error factors alpha(k, q), k < q, of the order control.
  RangeArray2<double, 1, 8, 1, 8> alpha{};
  int k_max = 0;  // largest column used
  int k_opt = 0;  // current optimal column
  // Position the last step reached, and the step it proposed next (both
  // -1e29 after a rebuild of the tables).
  double x_new = -1e29;
  double h_next = -1e29;
  // Squared substep sizes (h/n_k)^2 of the columns of the current step.
  RangeArray<double, 1, 9> x_est{};
  // Neville differences per equation (1..7) and column (1..9).
  RangeArray2<double, 1, 7, 1, 9> extrapolation{};
};

}  // namespace brevanto
