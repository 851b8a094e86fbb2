// Projected line search of the trim optimiser.
//
// Trial points are P(z + lambda d), each component projected onto [0, 1].
// lambda starts at 1 and is cut until the sufficient-decrease test
//     ft <= f + 1e-4 g . (zt - z)
// holds on the projected step: halved when z + lambda d would cross a face
// that z does not already lie on, otherwise by quadratic (first) and then
// cubic interpolation on slope = g . d, clamped to [0.1, 0.5] of the step just
// tried.  A trial that repeats the last evaluated point within 1e-12 is not
// re-evaluated; a step shorter than 0.01 minh (root mean square) is not
// evaluated and ends the search.  Where the cubic has no real minimiser (a
// negative discriminant) or the quadratic's denominator vanishes, the step is
// halved.
//
// Result: status >= 0 the number of cuts of an accepted step, ft its value;
// status -1 failure (cut limit reached or step too short), ft = f.  zt holds
// the last trial point in both cases.  At most maxcuts + 1 evaluations.
#pragma once

#include "optimiser/scaled_objective.hpp"

namespace brevanto {

struct LineSearchResult {
  int status = 0;
  double ft = 0.0;
  OptimiserPoint zt{};
};

LineSearchResult search_projected_line(OptimiserCall& call, const OptimiserPoint& z, double f,
                                       const OptimiserPoint& g, const OptimiserPoint& d, double minh, int maxcuts);

}  // namespace brevanto
