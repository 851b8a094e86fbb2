/*
 * Converts points between their bounds and the unit box, and supplies the projections, norms and
 * matrix reset of a search in that box. The functions keep no state and read only entries 1..n of
 * their vectors.
 */
#include "optimiser/unit_box.hpp"

#include <algorithm>
#include <cmath>

namespace brevanto {

OptimiserPoint scale_variables(int n, const OptimiserPoint& x, const OptimiserPoint& u, const OptimiserPoint& l) {
  OptimiserPoint z{};
  for (int i = 1; i <= n; ++i) z(i) = (x(i) - l(i)) / (u(i) - l(i));
  return z;
}

OptimiserPoint unscale_variables(int n, const OptimiserPoint& z, const OptimiserPoint& u, const OptimiserPoint& l) {
  OptimiserPoint x{};
  for (int i = 1; i <= n; ++i) {
    if (z(i) <= 0.0) {
      x(i) = l(i);
    } else if (z(i) >= 1.0) {
      x(i) = u(i);
    } else {
      // With l = 2, u = 6 and z = 0.25 this gives 4 * 0.25 + 2 = 3.
      x(i) = std::clamp((u(i) - l(i)) * z(i) + l(i), l(i), u(i));
    }
  }
  return x;
}

double compute_projected_gradient_norm(int n, const OptimiserPoint& z, const OptimiserPoint& g) {
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) {
    // Cutting the step at the faces means a component held at a face adds nothing: z = 0, g = 2
    // gives p = 0. From z = 0.5 the same g adds 0.25.
    const double p = std::min(1.0, std::max(0.0, z(i) - g(i)));
    sum += (z(i) - p) * (z(i) - p);
  }
  return std::sqrt(sum / n);
}

void set_identity_matrix(int n, OptimiserMatrix& m) {
  m.fill(0.0);
  for (int i = 1; i <= n; ++i) m(i, i) = 1.0;
}

double root_mean_square(int n, const OptimiserPoint& v) {
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) sum += v(i) * v(i);
  return std::sqrt(sum / n);
}

double dot(int n, const OptimiserPoint& a, const OptimiserPoint& b) {
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) sum += a(i) * b(i);
  return sum;
}

double project_unit(double t) { return t <= 0.0 ? 0.0 : std::min(1.0, t); }

}  // namespace brevanto
