#include "numerics/least_squares.hpp"

#include <cmath>
#include <vector>

namespace brevanto {

namespace {

constexpr int kStackPoints = 64;
constexpr int kStackDegree = 16;

// Working storage of one fit, on the stack for the usual sizes.
class FitWork {
 public:
  FitWork(int n, int degree) {
    const std::size_t points = static_cast<std::size_t>(n > 0 ? n : 1);
    const std::size_t terms = static_cast<std::size_t>(degree + 2);
    if (n > kStackPoints || degree + 2 > kStackDegree) {
      heap_.assign(3 * points + 3 * terms, 0.0);
      p_ = heap_.data();
      p_prev_ = p_ + points;
      fit_ = p_prev_ + points;
      poly_ = fit_ + points;
      poly_prev_ = poly_ + terms;
      coef_ = poly_prev_ + terms;
    } else {
      p_ = stack_points_;
      p_prev_ = stack_points_ + kStackPoints;
      fit_ = stack_points_ + 2 * kStackPoints;
      poly_ = stack_terms_;
      poly_prev_ = stack_terms_ + kStackDegree;
      coef_ = stack_terms_ + 2 * kStackDegree;
    }
  }
  double* p_;          // current orthonormal polynomial at the points
  double* p_prev_;     // previous one
  double* fit_;        // running fitted values
  double* poly_;       // power-basis coefficients of the current polynomial
  double* poly_prev_;  // ... of the previous one
  double* coef_;       // accumulated power-basis coefficients of the fit

 private:
  double stack_points_[3 * kStackPoints];
  double stack_terms_[3 * kStackDegree];
  std::vector<double> heap_;
};

// Core fit of degree d (reduced when the points cannot carry it).  Leaves
// the fitted values in w.fit_ and, when power is set, the power-basis
// coefficients of degrees 0..d in w.coef_.  Returns SSR.
double fit_core(int d, int n, const double* x, const double* y, FitWork& w, bool power) {
  double* p = w.p_;
  double* p_prev = w.p_prev_;
  const double root_n = std::sqrt(static_cast<double>(n));
  double c = 0.0;
  for (int i = 0; i < n; ++i) {
    p[i] = 1.0 / root_n;
    p_prev[i] = 0.0;
    c += y[i] * p[i];
  }
  for (int i = 0; i < n; ++i) w.fit_[i] = c * p[i];
  if (power) {
    for (int k = 0; k <= d + 1; ++k) {
      w.poly_[k] = 0.0;
      w.poly_prev_[k] = 0.0;
      w.coef_[k] = 0.0;
    }
    w.poly_[0] = 1.0 / root_n;
    w.coef_[0] = c * w.poly_[0];
  }
  double b = root_n;
  double x_size = 0.0;
  for (int i = 0; i < n; ++i) x_size = std::fmax(x_size, std::fabs(x[i]));
  for (int j = 0; j < d; ++j) {
    double a = 0.0;
    for (int i = 0; i < n; ++i) {
      a += x[i] * p[i] * p[i];
    }
    double norm2 = 0.0;
    for (int i = 0; i < n; ++i) {
      const double q = (x[i] - a) * p[i] - b * p_prev[i];
      p_prev[i] = q;  // q parked in p_prev until the old p moves there below
      norm2 += q * q;
    }
    const double b_next = std::sqrt(norm2);
    // No further polynomial exists on these abscissae (fewer distinct ones
    // than the degree needs): what is left of the recurrence is rounding
    // noise of the size of eps*|x|.  Stop at the degree reached.
    if (!(b_next > 1e-10 * x_size)) break;
    c = 0.0;
    for (int i = 0; i < n; ++i) {
      const double q = p_prev[i];
      p_prev[i] = p[i];
      p[i] = q / b_next;
      c += y[i] * p[i];
    }
    for (int i = 0; i < n; ++i) w.fit_[i] += c * p[i];
    if (power) {
      // P_(j+1)[k] = (P_j[k-1] - a P_j[k] - b P_(j-1)[k]) / b_(j+1)
      double below = 0.0;  // P_j[k-1]
      for (int k = 0; k <= j + 1; ++k) {
        const double pj = w.poly_[k];
        const double next = (below - a * pj - b * w.poly_prev_[k]) / b_next;
        w.poly_prev_[k] = pj;
        w.poly_[k] = next;
        below = pj;
      }
      for (int k = 0; k <= j + 1; ++k) w.coef_[k] += c * w.poly_[k];
    }
    b = b_next;
  }
  double ssr = 0.0;
  for (int i = 0; i < n; ++i) ssr += (w.fit_[i] - y[i]) * (w.fit_[i] - y[i]);
  return ssr;
}

}  // namespace

void fit_polynomial_least_squares(int m, int n, const double* x, const double* y, double* c) {
  for (int k = 0; k <= m + 1; ++k) c[k] = 0.0;
  if (n < 1) return;
  FitWork w(n, m);
  (void)fit_core(m, n, x, y, w, true);
  for (int k = 0; k <= m; ++k) c[k] = w.coef_[k];
}

void compute_fit_roughness(int n, const double* x, const double* y, double& r) {
  r = 0.0;
  if (n <= 2) return;
  FitWork w(n, 4);
  r = fit_core(4, n, x, y, w, false) / (n - 2);
}

void compute_fit_roughness_29(const double* x, const double* y, double& r) { compute_fit_roughness(29, x, y, r); }

void smooth_by_polynomial_fit(int m, int n, const double* x, const double* y, double* yfit, double& s) {
  s = 0.0;
  if (n < 1) return;
  FitWork w(n, m);
  const double ssr = fit_core(m, n, x, y, w, false);
  for (int i = 0; i < n; ++i) yfit[i] = w.fit_[i];
  if (n > 2) s = std::sqrt(ssr / (n - 2));
}

void fit_straight_line(const double* x, const double* y, int n, double& a, double& b) {
  a = 0.0;
  b = 0.0;
  if (n < 1) return;
  double sx = 0.0;
  double sy = 0.0;
  for (int i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
  }
  const double mean = sx / n;
  double sxx = 0.0;
  double sxy = 0.0;
  for (int i = 0; i < n; ++i) {
    sxx += (x[i] - mean) * (x[i] - mean);
    sxy += (x[i] - mean) * y[i];
  }
  if (sxx > 0.0) b = sxy / sxx;
  a = (sy - b * sx) / n;
}

}  // namespace brevanto
