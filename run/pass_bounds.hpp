// Bounds of one optimisation pass around the trims it starts from.
//
// pass_bounds(x, awa, x1_max, jib_profile), awa the apparent wind angle in
// radians:
//   X1  max(min(awa - 1, X1 - 0.1), max(0, X1 - 0.2))
//       .. min(max(awa, X1 + 0.1), min(x1_max, X1 + 0.2))
//   X2  max(X2 - 0.2, 0.05) .. min(X2 + 0.2, 1.5)
//   X3  max(X3 - 0.05, x3_min) .. min(X3 + 0.05, cap), the cap of the foot
//       camber 0.18 for a NACA headsail (jib_profile 1), else 0.36
//   X4  max(X4 - 0.2, 0.05) .. min(X4 + 0.2, 1.5)
// A trim outside a limit (X1 above x1_max, X3 below x3_min or above its
// cap, X2 or X4 outside 0.05..1.5, as the headsail clew solve may leave X4)
// widens that bound to itself, so that the pass can start from it.
#pragma once

#include "numerics/index_array.hpp"
#include "state/trim_vector.hpp"

namespace brevanto {

struct PassBounds {
  RangeArray<double, 1, 4> lower{};
  RangeArray<double, 1, 4> upper{};
};

PassBounds pass_bounds(const TrimVector& x, double awa, double x1_max, int jib_profile);

}  // namespace brevanto
