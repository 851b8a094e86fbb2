/*
 * Samples the neighbours along each axis first and forms the slopes in a second pass, because the
 * substitute for a failed neighbour depends on the worst value of the whole stencil.
 */
#include "optimiser/stencil_gradient.hpp"

#include <cmath>

namespace brevanto {

bool compute_stencil_gradient(OptimiserCall& call, const OptimiserPoint& z, double fc, double h, OptimiserPoint& g) {
  const int n = call.n;
  RangeArray<bool, 1, 4> has_lower{};
  RangeArray<bool, 1, 4> has_upper{};
  RangeArray<ScaledValue, 1, 4> lower{};
  RangeArray<ScaledValue, 1, 4> upper{};
  double fmin = fc;
  double fmax = fc;
  auto note = [&](const ScaledValue& v) {
    // The placeholder value of a failed evaluation must neither raise fmax nor pass for an
    // improvement on fc.
    if (v.failed) return;
    if (v.value < fmin) {
      fmin = v.value;
    } else if (v.value > fmax) {
      fmax = v.value;
    }
  };

  for (int i = 1; i <= n; ++i) {
    // With z(i) = 0.5 and h above 0.5 neither neighbour exists, and g(i) stays 0.
    has_lower(i) = z(i) - h >= 0.0;
    has_upper(i) = z(i) + h <= 1.0;
    if (has_lower(i)) {
      OptimiserPoint p = z;
      p(i) = z(i) - h;
      lower(i) = evaluate_scaled_objective(call, p);
      note(lower(i));
    }
    if (has_upper(i)) {
      OptimiserPoint p = z;
      p(i) = z(i) + h;
      upper(i) = evaluate_scaled_objective(call, p);
      note(upper(i));
    }
  }

  // The absolute value keeps the offset upward for negative values: fmax = -2 gives -1.999998.
  const double fbad = fmax + std::fabs(fmax) * 1e-6;
  g = OptimiserPoint{};
  for (int i = 1; i <= n; ++i) {
    const double vm = lower(i).failed ? fbad : lower(i).value;
    const double vp = upper(i).failed ? fbad : upper(i).value;
    if (has_lower(i) && has_upper(i)) {
      g(i) = (vp - vm) / (2.0 * h);
    } else if (has_lower(i)) {
      g(i) = (fc - vm) / h;
    } else if (has_upper(i)) {
      g(i) = (vp - fc) / h;
    }
  }
  return fmin >= fc;
}

}  // namespace brevanto
