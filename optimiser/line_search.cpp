/*
 * Looks along a direction d from z for a point with sufficient decrease, projecting each trial
 * back into the unit box. The full step is tried first; each cut then takes a new factor between a
 * tenth and a half of the last, from a parabola or cubic through the known values where the path
 * allows it. On success status holds the number of cuts. On failure it is -1 and ft is reset to f,
 * but zt still holds the last trial, so callers must look at status before using zt.
 */
#include "optimiser/line_search.hpp"

#include <cmath>

namespace brevanto {

namespace {

// num/den clamped to [lo, hi] (0 < lo < hi), without forming a quotient that
// could overflow.  A zero denominator gives hi: half the step just tried.
double clamped_quotient(double num, double den, double lo, double hi) {
  if (den == 0.0) return hi;
  if (den < 0.0) {
    num = -num;
    den = -den;
  }
  if (num >= hi * den) return hi;
  if (num <= lo * den) return lo;
  return num / den;
}

OptimiserPoint projected_trial(int n, const OptimiserPoint& z, const OptimiserPoint& d, double lambda) {
  OptimiserPoint zt{};
  for (int i = 1; i <= n; ++i) zt(i) = project_unit(z(i) + lambda * d(i));
  return zt;
}

bool sufficient_decrease(int n, const OptimiserPoint& z, double f, const OptimiserPoint& g,
                         const OptimiserPoint& zt, double ft) {
  // Uses the move actually made after projection, so a variable held at a face adds nothing to the
  // predicted decrease.
  double gs = 0.0;
  for (int i = 1; i <= n; ++i) gs += g(i) * (zt(i) - z(i));
  return ft <= f + 1e-4 * gs;
}

}  // namespace

LineSearchResult search_projected_line(OptimiserCall& call, const OptimiserPoint& z, double f,
                                       const OptimiserPoint& g, const OptimiserPoint& d, double minh, int maxcuts) {
  const int n = call.n;
  const double tol = call.state.opt_tolerance;
  const double slope = dot(n, g, d);

  LineSearchResult r;
  double lambda = 1.0;
  r.zt = projected_trial(n, z, d, lambda);
  r.ft = evaluate_scaled_objective(call, r.zt).value;
  OptimiserPoint zprev = r.zt;
  if (sufficient_decrease(n, z, f, g, r.zt, r.ft)) return r;

  bool interpolated = false;
  double lambda_p = 0.0;
  double fp = 0.0;
  while (r.status < maxcuts) {
    // New step factor from the latest trial (lambda, ft) and the one before.
    bool crosses_face = false;
    // When a variable leaves the box from its interior the projected path bends, and a polynomial
    // along the straight line no longer describes it. The step is then simply halved.
    for (int i = 1; i <= n; ++i) {
      const double t = z(i) + lambda * d(i);
      if ((t < 0.0 && z(i) > tol) || (t > 1.0 && z(i) < 1.0 - tol)) crosses_face = true;
    }
    const double lo = 0.1 * lambda;
    const double hi = 0.5 * lambda;
    double lambda_new = hi;
    if (!crosses_face) {
      // Quadratic: lambda_new = -slope lambda^2 / (2 (ft - f - slope lambda)).
      const double r1 = r.ft - f - slope * lambda;
      bool cubic_done = false;
      if (interpolated) {
        const double r2 = fp - f - slope * lambda_p;
        const double q1 = r1 / (lambda * lambda);
        const double q2 = r2 / (lambda_p * lambda_p);
        const double a = (q1 - q2) / (lambda - lambda_p);
        const double b = (lambda * q2 - lambda_p * q1) / (lambda - lambda_p);
        // With a near zero the cubic's formula would divide by almost nothing, so the quadratic
        // takes over.
        if (std::fabs(a) > tol) {
          const double disc = b * b - 3.0 * a * slope;
          lambda_new = disc < 0.0 ? hi : clamped_quotient(std::sqrt(disc) - b, 3.0 * a, lo, hi);
          cubic_done = true;
        }
      }
      // With f = 1, slope = -1, lambda = 1 and ft = 2, r1 is 2 and the new factor is 1 / 4 = 0.25.
      if (!cubic_done) lambda_new = clamped_quotient(-slope * lambda * lambda, 2.0 * r1, lo, hi);
      interpolated = true;
    }
    lambda_p = lambda;
    fp = r.ft;
    lambda = lambda_new;

    r.zt = projected_trial(n, z, d, lambda);
    bool too_short = false;
    {
      OptimiserPoint step{};
      for (int i = 1; i <= n; ++i) step(i) = lambda * d(i);
      too_short = root_mean_square(n, step) < 0.01 * minh;
    }
    if (!too_short) {
      // Projection can send a shorter step to the same point: z = 0.5 with d = 4 gives 1 for
      // lambda 1 and 0.5. The known ft then still holds, and an evaluation is saved.
      bool repeats = true;
      for (int i = 1; i <= n; ++i) repeats = repeats && std::fabs(r.zt(i) - zprev(i)) <= tol;
      if (!repeats) {
        r.ft = evaluate_scaled_objective(call, r.zt).value;
        zprev = r.zt;
      }
    }
    r.status += 1;
    if (sufficient_decrease(n, z, f, g, r.zt, r.ft)) return r;
    if (too_short) break;
  }
  r.status = -1;
  r.ft = f;
  return r;
}

}  // namespace brevanto

