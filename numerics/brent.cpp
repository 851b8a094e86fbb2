/*
 * Finds extrema and zeros of a rational spline and roots of a cubic by handing brent_search a
 * callable, its two end values and a tolerance rule. detail::search_status turns the outcome into
 * a status and, on convergence, calls the callable again at the root. The spline callables also
 * write to variables of the caller, so the order of evaluations decides what those hold
 * afterwards.
 */
#include "numerics/brent.hpp"

#include "numerics/rational_spline.hpp"

namespace brevanto {

namespace {

SearchStatus spline_extremum(int n, const double* x, const double* coef, const double* tens, double& xr, double& yr,
                             double tol, double eps, int start) {
  int idx = start;
  auto slope_at = [&](double xq) {
    double dy = 0.0;
    eval_rational_spline_slope(n, x, coef, tens, xq, yr, dy, idx);
    return dy;
  };
  const double a = x[0];
  const double b = x[n - 1];
  const double fa = slope_at(a);
  // Must follow the evaluation at a: if the bracket is rejected, xr is b, and yr then matches it.
  const double fb = slope_at(b);
  const BrentRule rule{0.5 * tol, eps, 0.0, 1000};
  const BrentOutcome outcome = brent_search(a, fa, b, fb, slope_at, rule, xr);
  return detail::search_status(outcome, SearchStatus::not_bracketed, xr, slope_at);
}

}  // namespace

SearchStatus find_spline_extremum(int n, const double* x, const double* coef, const double* tens, double& xr,
                                  double& yr, double tol, double eps) {
  return spline_extremum(n, x, coef, tens, xr, yr, tol, eps, n / 2);
}

SearchStatus find_spline_extremum_offsets(int n, const double* x, const double* coef, const double* tens, double& xr,
                                          double& yr, double tol, double eps) {
  return spline_extremum(n, x, coef, tens, xr, yr, tol, eps, n / 2);
}

SearchStatus find_spline_extremum_heeled(int n, const double* x, const double* coef, const double* tens, double& xr,
                                         double& yr, double tol, double eps) {
  return spline_extremum(n, x, coef, tens, xr, yr, tol, eps, 3);
}

SearchStatus find_spline_zero(double a, double b, const double* x, const double* coef, const double* tens, double& xr,
                              double eps, int& idx) {
  constexpr int n = 5;
  idx = 3;
  auto value_at = [&](double xq) { return eval_rational_spline(n, x, coef, tens, xq, idx); };
  const double fa = value_at(a);
  const double fb = value_at(b);
  const BrentRule rule{5e-12, eps, 0.0, 1000};
  const BrentOutcome outcome = brent_search(a, fa, b, fb, value_at, rule, xr);
  return detail::search_status(outcome, SearchStatus::zero_not_bracketed, xr, value_at);
}

SearchStatus find_cubic_root(double x1, double x2, double c3, double c2, double c1, double c0, double w, double tol,
                             double eps, double& xr) {
  // Horner form with w taken off the linear coefficient: c3=1, c2=0, c1=-5, c0=6, w=2 at v=2 gives
  // (4-7)*2+6 = 0.
  auto cubic = [&](double v) { return ((c3 * v + c2) * v + c1 - w) * v + c0; };
  const BrentRule rule{0.5 * tol, eps, 2.0 * eps, 100};
  // cubic has no side effects to bring to the root, so a stub spares the extra evaluation.
  auto nothing_to_settle = [](double) { return 0.0; };
  const BrentOutcome outcome = brent_search(x1, cubic(x1), x2, cubic(x2), cubic, rule, xr);
  return detail::search_status(outcome, SearchStatus::not_bracketed, xr, nothing_to_settle);
}

}  // namespace brevanto
