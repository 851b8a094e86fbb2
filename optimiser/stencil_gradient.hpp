// Difference gradient of the scaled objective on a stencil of scale h.
//
// Around the centre z (value fc, not re-evaluated) each variable i gets its
// lower neighbour z_i - h when that is >= 0 and its upper neighbour z_i + h
// when that is <= 1, evaluated in the order i = 1..n, lower before upper.
// The gradient is central where both neighbours exist, one-sided at a face.
// A failed neighbour is given fmax + |fmax| 1e-6, fmax the worst successful
// value of the stencil (or fc), so that descent leads away from it.
// Returns the stencil failure flag: true when no successful stencil value lies
// strictly below fc (a tie fails).  Costs n to 2n evaluations.
#pragma once

#include "optimiser/scaled_objective.hpp"

namespace brevanto {

[[nodiscard]] bool compute_stencil_gradient(OptimiserCall& call, const OptimiserPoint& z, double fc, double h,
                                            OptimiserPoint& g);

}  // namespace brevanto
