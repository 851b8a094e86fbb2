/*
 * Turns a gradient into a search direction and then folds the accepted step back into the matrix m
 * that both functions share. Under model 1, m is a Hessian to be solved against; under the others
 * it multiplies the gradient directly. A given m therefore has to be passed with the same model to
 * both functions, and only its leading n by n block takes part.
 */
#include "optimiser/quasi_newton.hpp"

#include <cmath>

#include "numerics/dense_factor.hpp"

namespace brevanto {

bool solve_model_hessian_direction(int n, const OptimiserPoint& g, double h, OptimiserMatrix& m, int model,
                                   OptimiserDiagnostics& diag, OptimiserPoint& d) {
  d = OptimiserPoint{};
  if (model == 1) {
    // B is factored in a copy, so it is kept as it was.
    OptimiserMatrix factor = m;
    // The solve overwrites this right-hand side in place, and when the factorisation fails the
    // same -g is already the fallback direction.
    for (int i = 1; i <= n; ++i) d(i) = -g(i);
    RangeArray<double, 1, 4> work{};
    RangeArray<int, 1, 4> pivots{};
    if (factor_cholesky_pivoted(factor.data(), OptimiserMatrix::extent1, n, work.data(), pivots.data(), 0) >= n) {
      solve_cholesky_factored(factor.data(), OptimiserMatrix::extent1, n, d.data());
    } else {
      diag.model_not_positive_definite();
      set_identity_matrix(n, m);
    }
  } else {
    for (int i = 1; i <= n; ++i) {
      double s = 0.0;
      for (int j = 1; j <= n; ++j) s -= m(i, j) * g(j);
      d(i) = s;
    }
  }
  const double rms = root_mean_square(n, d);
  // An exact zero has to leave here, since the stretch below divides by rms.
  if (rms == 0.0) {
    d = OptimiserPoint{};
    return false;
  }
  if (rms < h) {
    // One common factor keeps the direction and changes only the length: (-3e-4, -4e-4) with h =
    // 0.1 has rms 3.54e-4 and becomes about (-0.085, -0.113).
    for (int i = 1; i <= n; ++i) d(i) = d(i) / rms * h;
  }
  return true;
}

namespace {

bool bound_blocked(double z, double g, double tol) { return (z < tol && g > 0.0) || (z > 1.0 - tol && g < 0.0); }

}  // namespace

void update_quasi_newton(int n, const OptimiserPoint& z, const OptimiserPoint& zt, const OptimiserPoint& g,
                         const OptimiserPoint& gt, int model, int reset, double tol, OptimiserMatrix& m,
                         OptimiserDiagnostics& diag) {
  RangeArray<bool, 1, 4> was_blocked{};
  RangeArray<bool, 1, 4> now_blocked{};
  bool changed = false;
  OptimiserPoint s{};
  OptimiserPoint y{};
  for (int i = 1; i <= n; ++i) {
    was_blocked(i) = bound_blocked(z(i), g(i), tol);
    now_blocked(i) = bound_blocked(zt(i), gt(i), tol);
    changed = changed || was_blocked(i) != now_blocked(i);
    s(i) = zt(i) - z(i);
    y(i) = gt(i) - g(i);
  }
  // The unit diagonal of a variable blocked at the old point is cleared too, so that it adds
  // nothing to B s or H y in the update.
  for (int i = 1; i <= n; ++i) {
    if (!was_blocked(i)) continue;
    for (int j = 1; j <= n; ++j) {
      m(i, j) = 0.0;
      m(j, i) = 0.0;
    }
  }

  if (model == 0 || (changed && reset == 1)) {
    set_identity_matrix(n, m);
  } else if (model == 1) {
    // Symmetric rank one: B += w w^T / (w . s), w = y - B s.
    OptimiserPoint w{};
    for (int i = 1; i <= n; ++i) {
      double bs = 0.0;
      for (int j = 1; j <= n; ++j) bs += m(i, j) * s(j);
      w(i) = y(i) - bs;
    }
    const double den = dot(n, w, s);
    // Dividing by a tiny w . s would blow the correction up, so m is kept; this covers w = 0,
    // where B already predicts y.
    if (std::fabs(den) > tol) {
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) += w(i) * w(j) / den;
    }
  } else {
    // BFGS on the inverse Hessian:
    // H += (c s s^T - v s^T - s v^T) / (y . s), v = H y, c = 1 + (v . y)/(y . s).
    const double ys = dot(n, y, s);
    // Without positive curvature along s the update could not keep H positive definite. For
    // example s = (0.1, 0) and y = (-0.5, 0) give -0.05 and a reset.
    if (ys <= 0.0) {
      diag.inverse_hessian_reset();
      set_identity_matrix(n, m);
    } else {
      OptimiserPoint v{};
      for (int i = 1; i <= n; ++i) {
        double hy = 0.0;
        for (int j = 1; j <= n; ++j) hy += m(i, j) * y(j);
        v(i) = hy;
      }
      const double c = 1.0 + dot(n, v, y) / ys;
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) += (c * (s(i) * s(j)) - (v(i) * s(j) + s(i) * v(j))) / ys;  // exactly symmetric
    }
  }

  // This comes last because the update fills rows and columns of newly blocked variables as well.
  for (int i = 1; i <= n; ++i) {
    if (!now_blocked(i)) continue;
    for (int j = 1; j <= n; ++j) {
      m(i, j) = 0.0;
      m(j, i) = 0.0;
    }
    m(i, i) = 1.0;
  }
}

}  // namespace brevanto
