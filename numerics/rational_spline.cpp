// Set-up of the shape-preserving rational spline: tridiagonal solve for the
// knot curvatures, tension raising until the curvature follows the data.
#include "numerics/rational_spline.hpp"

#include <vector>

namespace brevanto {

namespace {

constexpr int kMaxRaisings = 2000;

// Working storage of one set-up: interval widths, the data's changes of
// slope, the elimination factors, the eliminated right-hand side, the knot
// curvatures, each interval's tension terms and the marks of the intervals
// to raise.  On the stack for the usual tables, from the heap only for very
// long ones.
struct SplineWork {
  double* h;
  double* d2;
  double* gam;
  double* fm;
  double* m;
  double* r;   // h/(p^2 + 3p + 3) of each interval at its tension p
  double* rd;  // (p + 2) times that
  double* mark;
};
constexpr int kSplineWorkArrays = 8;

// The tension terms of interval i (1-based) at its tension p.
void set_tension_terms(int i, double p, const SplineWork& w) {
  w.r[i] = w.h[i] / (p * p + 3.0 * p + 3.0);
  w.rd[i] = (p + 2.0) * w.r[i];
}

SplineStatus setup_core(int n, double c1, double cn, const double* x, const double* y, double* coef, double* tens,
                        const SplineWork& w) {
  // Arrays of w are used 1-based: h, r, rd, mark [1..n-1], d2[2..n-1],
  // gam, fm, m [1..n].
  double* h = w.h;
  double* d2 = w.d2;
  double* gam = w.gam;
  double* fm = w.fm;
  double* m = w.m;
  double* mark = w.mark;
  if (n < 2) return SplineStatus::abscissae_not_increasing;  // no interval at all
  for (int i = 1; i <= n - 1; ++i) {
    h[i] = x[i] - x[i - 1];
    if (!(h[i] > 0.0)) return SplineStatus::abscissae_not_increasing;
  }
  for (int k = 2; k <= n - 1; ++k) {
    d2[k] = 2.0 * ((y[k] - y[k - 1]) / h[k] - (y[k - 1] - y[k - 2]) / h[k - 1]);
  }
  for (int i = 1; i <= n - 1; ++i) {
    tens[i - 1] = 0.0;
    set_tension_terms(i, 0.0, w);
  }

  // Rows of the forward elimination before first_row depend only on
  // intervals whose tension the last round left alone: they are kept.
  int first_row = 2;
  for (int iteration = 1;; ++iteration) {
    // Tridiagonal system for the knot curvatures M_1..M_n, solved by the
    // Thomas scheme without pivoting (the interior rows are diagonally
    // dominant for non-negative tensions).  gam holds the eliminated
    // super-diagonal, fm the eliminated right-hand side, m the solution.
    if (n == 2) {
      // No interior knot: the system is homogeneous and M = 0 (also for end
      // conditions that make it singular, such as c1 = cn = -1).
      m[1] = 0.0;
      m[2] = 0.0;
    } else {
      gam[1] = c1;  // row 1: M_1 + c1*M_2 = 0
      fm[1] = 0.0;
      for (int k = first_row; k <= n - 1; ++k) {
        const double sub = w.r[k - 1];
        const double diag = w.rd[k - 1] + w.rd[k];
        const double sup = w.r[k];
        const double beta = diag - sub * gam[k - 1];
        gam[k] = sup / beta;
        fm[k] = (d2[k] - sub * fm[k - 1]) / beta;
      }
      // row n: cn*M_(n-1) + M_n = 0
      const double beta = 1.0 - cn * gam[n - 1];
      m[n] = (0.0 - cn * fm[n - 1]) / beta;
      for (int k = n - 1; k >= 1; --k) m[k] = fm[k] - gam[k] * m[k + 1];
    }

    if (iteration > kMaxRaisings) return SplineStatus::tensions_not_settled;

    // Raise the tension of both intervals beside every knot whose curvature
    // opposes the data's change of slope; each interval once per round, from
    // its tension before the round.
    bool raised = false;
    for (int i = 1; i <= n - 1; ++i) mark[i] = 0.0;
    for (int k = 2; k <= n - 1; ++k) {
      if (m[k] * d2[k] < 0.0) {
        mark[k - 1] = 1.0;
        mark[k] = 1.0;
        raised = true;
      }
    }
    if (!raised) break;
    first_row = n;
    for (int i = 1; i <= n - 1; ++i) {
      if (mark[i] != 0.0) {
        tens[i - 1] = 1.03 * tens[i - 1] + 0.03;
        set_tension_terms(i, tens[i - 1], w);
        if (first_row == n) first_row = i < 2 ? 2 : i;  // interval i enters rows i and i + 1
      }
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
    double store[kSplineWorkArrays][kSplineStackKnots + 1];
    return setup_core(n, c1, cn, x, y, coef, tens,
                      SplineWork{store[0], store[1], store[2], store[3], store[4], store[5], store[6], store[7]});
  }
  const std::size_t stride = static_cast<std::size_t>(n + 1);
  std::vector<double> store(kSplineWorkArrays * stride);
  double* b = store.data();
  return setup_core(n, c1, cn, x, y, coef, tens,
                    SplineWork{b, b + stride, b + 2 * stride, b + 3 * stride, b + 4 * stride, b + 5 * stride,
                               b + 6 * stride, b + 7 * stride});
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
