// Brent's method for one-dimensional roots, and the searches built on it.
//
// brent_search is the shared core: given a bracket [a, b] whose end values
// fa = f(a), fb = f(b) the caller has already evaluated, it keeps a bracket
// on which f changes sign and combines inverse quadratic (or secant)
// interpolation with bisection.  The members below differ only in f, in the
// bracket, in the tolerance tol1 = half_tol + 2*eps*|b|, in the test that
// accepts a small |f| as a zero, and in the iteration limit.
//
// Outcome of the core:
//   converged       the bracket half-width fell to tol1 or f(b) passed the
//                   zero test; xr is the root estimate b.
//   not_bracketed   fa*fb > 0 (strictly) and neither end passes the zero
//                   test (when one does, that end is the root: converged,
//                   b first); xr = b, nothing else evaluated.
//   iteration_limit `limit` new evaluations after the two ends without
//                   convergence; xr holds the last estimate.
// A zero at either end counts as bracketed and converges at once.  A jump
// through zero (no root) is treated as a root: the bracket shrinks around it.
// xr always holds the abscissa of the last evaluation of f (except after the
// final step of a converged search, which evaluates nothing).
#pragma once

#include <cmath>

namespace brevanto {

enum class BrentOutcome { converged, not_bracketed, iteration_limit };

struct BrentRule {
  double half_tol = 0.0;   // tol1 = half_tol + 2*eps*|b|
  double eps = 0.0;
  double zero_band = 0.0;  // |f(b)| < zero_band also converges; 0: only f(b) = 0 does
  int limit = 100;         // new evaluations allowed after the two ends
};

template <class F>
BrentOutcome brent_search(double a, double fa, double b, double fb, F&& f, const BrentRule& rule, double& xr) {
  xr = b;
  if ((fa > 0.0 && fb > 0.0) || (fa < 0.0 && fb < 0.0)) {
    // An end may already pass the zero test with a rounding residue of the
    // other end's sign: then it is the root, not a failed bracket.
    if (std::fabs(fb) < rule.zero_band) return BrentOutcome::converged;
    if (std::fabs(fa) < rule.zero_band) {
      xr = a;
      return BrentOutcome::converged;
    }
    return BrentOutcome::not_bracketed;
  }
  double c = b;
  double fc = fb;
  double d = 0.0;
  double e = 0.0;
  for (int iteration = 1;; ++iteration) {
    if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = rule.half_tol + 2.0 * rule.eps * std::fabs(b);
    const double m = 0.5 * (c - b);
    if (std::fabs(m) <= tol1 || fb == 0.0 || std::fabs(fb) < rule.zero_band) {
      xr = b;
      return BrentOutcome::converged;
    }
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p = 0.0;
      double q = 0.0;
      if (a == c) {
        p = 2.0 * m * s;  // secant
        q = 1.0 - s;
      } else {
        const double qq = fa / fc;  // inverse quadratic
        const double r = fb / fc;
        p = s * (2.0 * m * qq * (qq - r) - (b - a) * (r - 1.0));
        q = (qq - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      if (2.0 * p < std::fmin(3.0 * m * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = d;
      }
    } else {
      d = m;
      e = d;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1) {
      b += d;
    } else {
      b += (m >= 0.0 ? tol1 : -tol1);
    }
    xr = b;
    fb = f(b);
    if (iteration >= rule.limit) return BrentOutcome::iteration_limit;
  }
}

// Status of the searches: 0 found; 1 or 2 not bracketed (1 for the extremum,
// cubic and headsail searches, 2 for the spline zero); 3 iteration limit.
enum class [[nodiscard]] SearchStatus : int {
  ok = 0,
  not_bracketed = 1,
  zero_not_bracketed = 2,
  iteration_limit = 3,
};

namespace detail {
// Status of a search from the outcome of the core.  On convergence settle
// runs once more at the root, so that what it leaves behind (a spline value,
// an interval index, a leech point) belongs to the root.
template <class Settle>
SearchStatus search_status(BrentOutcome outcome, SearchStatus when_not_bracketed, double xr, Settle&& settle) {
  switch (outcome) {
    case BrentOutcome::converged:
      (void)settle(xr);
      return SearchStatus::ok;
    case BrentOutcome::not_bracketed:
      return when_not_bracketed;
    case BrentOutcome::iteration_limit:
      break;
  }
  return SearchStatus::iteration_limit;
}
}  // namespace detail

// Abscissa xr in [x_1, x_n] where the slope of the rational spline (n knots,
// coef, tens as made by the set-up) vanishes, and the spline value yr there.
// Limit 1000 evaluations, tol1 = 0.5*tol + 2*eps*|b|, zero test f = 0.
// The interval index of the whole search starts at n/2.  On not_bracketed
// (same slope sign at both ends) xr = x_n and yr is the value there; on
// iteration_limit both belong to the last estimate.  On ok the value is
// evaluated once more at xr.
SearchStatus find_spline_extremum(int n, const double* x, const double* coef, const double* tens, double& xr,
                                  double& yr, double tol, double eps);
// The same search, used on the keel line of the processed hull.
SearchStatus find_spline_extremum_offsets(int n, const double* x, const double* coef, const double* tens, double& xr,
                                          double& yr, double tol, double eps);
// The same search with the interval index starting at 3 (n >= 3), used on the
// heeled hull's section-area curve.
SearchStatus find_spline_extremum_heeled(int n, const double* x, const double* coef, const double* tens, double& xr,
                                         double& yr, double tol, double eps);

// Zero xr in the bracket [a, b] of the value of a five-knot rational spline;
// tol1 = 2*eps*|b| + 5e-12, zero test f = 0, limit 1000; idx starts at 3 and
// returns the interval of the last evaluation.  zero_not_bracketed when the
// values at a and b have the same strict sign.  On ok the spline is evaluated
// once more at xr (idx then belongs to xr).
SearchStatus find_spline_zero(double a, double b, const double* x, const double* coef, const double* tens, double& xr,
                              double eps, int& idx);

// Root xr in [x1, x2] of c3*x^3 + c2*x^2 + (c1 - w)*x + c0; tol1 = 0.5*tol +
// 2*eps*|b|, zero test |f| < 2*eps, limit 100.
SearchStatus find_cubic_root(double x1, double x2, double c3, double c2, double c1, double c0, double w, double tol,
                             double eps, double& xr);

// Height on the headsail luff between a and b at which a section plane is
// met: the root of dist(z), the signed distance of the leech point from the
// plane that the caller's callable returns for height z (the caller forms the
// forestay point at z and stores the leech point as a side effect).
// f(a) is evaluated first; when |f(a)| < 2*eps, a is returned as the root at
// once.  Otherwise f(b), and Brent's method with tol1 = 0.5*tol + 2*eps*|b|,
// zero test |f| < 2*eps, limit 100.  On ok the callable runs once more at the
// root, so its side effect belongs to the root.  On not_bracketed xr = b.
template <class Dist>
SearchStatus find_jib_section_root(double a, double b, double tol, double eps, Dist&& dist, double& xr) {
  const double fa = dist(a);
  if (std::fabs(fa) < 2.0 * eps) {
    xr = a;
    return SearchStatus::ok;
  }
  const double fb = dist(b);
  const BrentRule rule{0.5 * tol, eps, 2.0 * eps, 100};
  const BrentOutcome outcome = brent_search(a, fa, b, fb, dist, rule, xr);
  return detail::search_status(outcome, SearchStatus::not_bracketed, xr, dist);
}

}  // namespace brevanto
