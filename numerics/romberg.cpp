#include "numerics/romberg.hpp"

#include <cmath>
#include <vector>

#include "numerics/rational_spline.hpp"

namespace brevanto {

namespace {
constexpr int kNevilleMax = 32;
}

void interpolate_neville(const double* xa, const double* ya, int n, double x, double& y, double& dy) {
  // c and d are the upward and downward corrections of the tableau, 1-based.
  double c_stack[kNevilleMax + 1];
  double d_stack[kNevilleMax + 1];
  std::vector<double> heap;
  double* c = c_stack;
  double* d = d_stack;
  if (n > kNevilleMax) {
    heap.assign(2 * static_cast<std::size_t>(n + 1), 0.0);
    c = heap.data();
    d = heap.data() + n + 1;
  }
  int k = 1;
  double nearest = std::fabs(x - xa[0]);
  for (int i = 1; i <= n; ++i) {
    const double dist = std::fabs(x - xa[i - 1]);
    if (dist < nearest) {
      nearest = dist;
      k = i;
    }
    c[i] = ya[i - 1];
    d[i] = ya[i - 1];
  }
  y = ya[k - 1];
  dy = 0.0;
  k -= 1;
  for (int m = 1; m <= n - 1; ++m) {
    for (int i = 1; i <= n - m; ++i) {
      const double d1 = xa[i - 1] - x;
      const double d2 = xa[i + m - 1] - x;
      const double rho = (c[i + 1] - d[i]) / (d1 - d2);
      d[i] = d2 * rho;
      c[i] = d1 * rho;
    }
    if (2 * k < n - m) {
      dy = c[k + 1];
    } else {
      dy = d[k];
      k -= 1;
    }
    y += dy;
  }
}

namespace {

// Sums over the 2^(k-2) new midpoints of refinement level k >= 2, the
// spline's interval index restarting at n/2 and then following the points.
struct MidpointSums {
  double f = 0.0;     // sum of the integrand
  double size = 0.0;  // sum of its magnitude
  double peak = 0.0;  // largest magnitude
};

void add_midpoint(MidpointSums& sums, double f) {
  const double magnitude = std::fabs(f);
  sums.f += f;
  sums.size += magnitude;
  if (magnitude > sums.peak) sums.peak = magnitude;
}

// The points of a level go through the spline two at a time: the
// abscissae (the same chain of additions) and the interval searches one
// after another, then the two values together as operations on a pair of
// doubles (the width every x86-64 processor has), so that the divisions of
// independent points no longer wait for each other, then into the sums in
// the points' order.  Each lane takes the scalar evaluation's operations in
// the same order, so every value and every sum is bit for bit that of one
// point at a time.  (Four points at a time measured slower than two.)
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

struct PointOperands {
  double xq, x0, h, a, b, c, d, p;
};

PointOperands gather_point(int n, const double* x, const double* coef, const double* tens, double xq, int& idx) {
  const int i = locate_interval(n, x, xq, idx);
  const double* k = coef + 4 * (i - 1);
  return {xq, x[i - 1], x[i] - x[i - 1], k[0], k[1], k[2], k[3], tens[i - 1]};
}

constexpr int kBatch = 2;

MidpointSums sum_midpoints(double a, double b, int k, int n, const double* x, const double* coef,
                           const double* tens) {
  const long m = 1L << (k - 2);
  const double delta = (b - a) / static_cast<double>(m);
  double xq = a + 0.5 * delta;
  int idx = n / 2;
  MidpointSums sums;
  long i = 1;
  for (; i + kBatch - 1 <= m; i += kBatch) {
    const PointOperands o0 = gather_point(n, x, coef, tens, xq, idx);
    xq += delta;
    const PointOperands o1 = gather_point(n, x, coef, tens, xq, idx);
    xq += delta;
    const Pair f = detail::rational_piece_value(Pair{o0.xq, o1.xq}, Pair{o0.x0, o1.x0}, Pair{o0.h, o1.h},
                                                Pair{o0.a, o1.a}, Pair{o0.b, o1.b}, Pair{o0.c, o1.c},
                                                Pair{o0.d, o1.d}, Pair{o0.p, o1.p});
    add_midpoint(sums, f[0]);
    add_midpoint(sums, f[1]);
  }
  // The one point of level 2.
  for (; i <= m; ++i) {
    add_midpoint(sums, eval_rational_spline(n, x, coef, tens, xq, idx));
    xq += delta;
  }
  return sums;
}

}  // namespace

double refine_trapezoid_sum(double a, double b, double fa, double fb, double& s, int k, int n, const double* x,
                            const double* coef, const double* tens) {
  if (k <= 1) {
    s = (b - a) * 0.5 * (fa + fb);
    return std::fmax(std::fabs(fa), std::fabs(fb));
  }
  const MidpointSums sums = sum_midpoints(a, b, k, n, x, coef, tens);
  s = 0.5 * (s + (b - a) * sums.f / static_cast<double>(1L << (k - 2)));
  return sums.peak;
}

QuadratureStatus integrate_romberg(double a, double b, double fa, double fb, int n, const double* x,
                                   const double* coef, const double* tens, double& s, double& err) {
  // h[j] is the step measure (square of the step length), t[j] the trapezoid
  // sum of level j; only the last five enter the extrapolation.  size is the
  // trapezoid sum of |f| over |b - a|, the integrand's size over the interval.
  double h[kRombergLevels + 1];
  double t[kRombergLevels + 1];
  err = kRombergTolerance;
  const double width = std::fabs(b - a);
  h[1] = 1.0;
  (void)refine_trapezoid_sum(a, b, fa, fb, t[1], 1, n, x, coef, tens);
  double size = width * 0.5 * (std::fabs(fa) + std::fabs(fb));
  double ds = 0.0;
  double scale = 0.0;
  for (int j = 2; j <= kRombergLevels; ++j) {
    h[j] = 0.25 * h[j - 1];
    const MidpointSums sums = sum_midpoints(a, b, j, n, x, coef, tens);
    const double points = static_cast<double>(1L << (j - 2));
    t[j] = 0.5 * (t[j - 1] + (b - a) * sums.f / points);
    size = 0.5 * (size + width * sums.size / points);
    if (j >= 5) {
      interpolate_neville(&h[j - 4], &t[j - 4], 5, 0.0, s, ds);
      // For an integrand of one sign size equals |s| (to the trapezoid
      // error) and the test is relative; where the integrand changes sign
      // and the integral cancels, size keeps it from demanding more than
      // rounding can give.
      scale = std::fmax(std::fabs(s), size);
      if (std::fabs(ds) <= kRombergTolerance * scale) return QuadratureStatus::ok;
    }
  }
  // scale > 0 here: a zero scale means every sum was 0, which converged.
  err = scale > 0.0 ? std::fabs(ds) / scale : 0.0;
  return QuadratureStatus::not_converged;
}

}  // namespace brevanto
