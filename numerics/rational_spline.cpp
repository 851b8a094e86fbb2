// Set-up of the shape-preserving rational spline: tridiagonal solve for the
// knot curvatures, tension raising until the curvature follows the data.
#include "numerics/rational_spline.hpp"

#include <vector>

namespace brevanto {

namespace {

constexpr int kMaxRaisings = 2000;

// Working storage of one set-up: interval widths, the data's changes of
// slope, the elimination factors and the knot curvatures.  On the stack for
// the usual tables, from the heap only for very long ones.
struct SplineWork {
  double* h;
  double* d2;
  double* gam;
  double* m;
};

SplineStatus setup_core(int n, double c1, double cn, const double* x, const double* y, double* coef, double* tens,
                        const SplineWork& w) {
  // Arrays of w are used 1-based: h[1..n-1], d2[2..n-1], gam[1..n], m[1..n].
  double* h = w.h;
  double* d2 = w.d2;
  double* gam = w.gam;
  double* m = w.m;
  if (n < 2) return SplineStatus::abscissae_not_increasing;  // no interval at all
  for (int i = 1; i <= n - 1; ++i) {
    h[i] = x[i] - x[i - 1];
    if (!(h[i] > 0.0)) return SplineStatus::abscissae_not_increasing;
  }
  for (int k = 2; k <= n - 1; ++k) {
    d2[k] = 2.0 * ((y[k] - y[k - 1]) / h[k] - (y[k - 1] - y[k - 2]) / h[k - 1]);
  }
  for (int i = 1; i <= n - 1; ++i) tens[i - 1] = 0.0;

  for (int iteration = 1;; ++iteration) {
    // Tridiagonal system for the knot curvatures M_1..M_n, solved by the
    // Thomas scheme without pivoting (the interior rows are diagonally
    // dominant for non-negative tensions).  gam holds the eliminated
    // super-diagonal, m the eliminated right-hand side, then the solution.
    if (n == 2) {
      // No interior knot: the system is homogeneous and M = 0 (also for end
      // conditions that make it singular, such as c1 = cn = -1).
      m[1] = 0.0;
      m[2] = 0.0;
    } else {
      double beta = 1.0;
      gam[1] = c1;  // row 1: M_1 + c1*M_2 = 0
      m[1] = 0.0;
      for (int k = 2; k <= n - 1; ++k) {
        const double p0 = tens[k - 2];
        const double p1 = tens[k - 1];
        const double r0 = h[k - 1] / (p0 * p0 + 3.0 * p0 + 3.0);
        const double r1 = h[k] / (p1 * p1 + 3.0 * p1 + 3.0);
        const double sub = r0;
        const double diag = (p0 + 2.0) * r0 + (p1 + 2.0) * r1;
        const double sup = r1;
        beta = diag - sub * gam[k - 1];
        gam[k] = sup / beta;
        m[k] = (d2[k] - sub * m[k - 1]) / beta;
      }
      // row n: cn*M_(n-1) + M_n = 0
      beta = 1.0 - cn * gam[n - 1];
      m[n] = (0.0 - cn * m[n - 1]) / beta;
      for (int k = n - 1; k >= 1; --k) m[k] -= gam[k] * m[k + 1];
    }

    if (iteration > kMaxRaisings) return SplineStatus::tensions_not_settled;

    // Raise the tension of both intervals beside every knot whose curvature
    // opposes the data's change of slope; each interval once per round, from
    // its tension before the round.  gam is free again and marks intervals.
    bool raised = false;
    for (int i = 1; i <= n - 1; ++i) gam[i] = 0.0;
    for (int k = 2; k <= n - 1; ++k) {
      if (m[k] * d2[k] < 0.0) {
        gam[k - 1] = 1.0;
        gam[k] = 1.0;
        raised = true;
      }
    }
    if (!raised) break;
    for (int i = 1; i <= n - 1; ++i) {
      if (gam[i] != 0.0) tens[i - 1] = 1.03 * tens[i - 1] + 0.03;
    }
  }

  for (int i = 1; i <= n - 1; ++i) {
    const double p = tens[i - 1];
    const double q2 = 2.0 * (p * p + 3.0 * p + 3.0);
    double* k = coef + 4 * (i - 1);
    k[2] = h[i] * h[i] * m[i] / q2;
    k[3] = h[i] * h[i] * m[i + 1] / q2;
    k[0] = y[i - 1] - k[2];
    k[1] = y[i] - k[3];
  }
  return SplineStatus::ok;
}

SplineStatus setup_with_work(int n, double c1, double cn, const double* x, const double* y, double* coef,
                             double* tens) {
  if (n <= kSplineStackKnots) {
    double h[kSplineStackKnots + 1];
    double d2[kSplineStackKnots + 1];
    double gam[kSplineStackKnots + 1];
    double m[kSplineStackKnots + 1];
    return setup_core(n, c1, cn, x, y, coef, tens, SplineWork{h, d2, gam, m});
  }
  std::vector<double> store(4 * static_cast<std::size_t>(n + 1));
  double* base = store.data();
  const std::size_t stride = static_cast<std::size_t>(n + 1);
  return setup_core(n, c1, cn, x, y, coef, tens, SplineWork{base, base + stride, base + 2 * stride, base + 3 * stride});
}

}  // namespace

SplineStatus setup_rational_spline(int n, const double* x, const double* y, double* coef, double* tens) {
  return setup_with_work(n, 0.0, 0.0, x, y, coef, tens);
}

SplineStatus setup_rational_spline_ends(int n, double c1, double cn, const double* x, const double* y, double* coef,
                                        double* tens) {
  return setup_with_work(n, c1, cn, x, y, coef, tens);
}

}  // namespace brevanto
