/*
 * Computes knot second derivatives by one elimination sweep and a back substitution, then
 * evaluates the cubic of the interval that bisection finds. Evaluation needs the y2 from setup on
 * the same x and y, as nothing else links the two calls.
 */
#include "numerics/cubic_spline.hpp"

#include <vector>

namespace brevanto {

void setup_cubic_spline(int n, const double* x, const double* y, double* y2) {
  // Forward sweep of the tridiagonal system
  //   h_(i-1)*y2_(i-1) + 2*(h_(i-1) + h_i)*y2_i + h_i*y2_(i+1) = 6*(s_i - s_(i-1)),
  // e the eliminated super-diagonal, g the eliminated right-hand side.
  y2[0] = 0.0;
  y2[n - 1] = 0.0;
  if (n < 3) return;
  constexpr int kStack = 256;
  double e_stack[kStack];
  double g_stack[kStack];
  std::vector<double> heap;
  double* e = e_stack;
  double* g = g_stack;
  if (n > kStack) {
    heap.assign(2 * static_cast<std::size_t>(n), 0.0);
    e = heap.data();
    g = heap.data() + n;
  }
  e[0] = 0.0;
  g[0] = 0.0;
  for (int i = 1; i <= n - 2; ++i) {  // zero-based interior knot i
    const double h0 = x[i] - x[i - 1];
    const double h1 = x[i + 1] - x[i];
    const double s0 = (y[i] - y[i - 1]) / h0;
    const double s1 = (y[i + 1] - y[i]) / h1;
    // With strictly monotone x, e stays between 0 and 1/2, so the divisor cannot vanish. For
    // (0,0), (1,1), (2,0): w = 1/4 and g = 6 * (-2) / 4 = -3.
    const double w = 1.0 / (2.0 * (h0 + h1) - h0 * e[i - 1]);
    e[i] = h1 * w;
    g[i] = (6.0 * (s1 - s0) - h0 * g[i - 1]) * w;
  }
  y2[n - 2] = g[n - 2];
  for (int i = n - 3; i >= 1; --i) y2[i] = g[i] - e[i] * y2[i + 1];
}

double eval_cubic_spline(int n, const double* x, const double* y, const double* y2, double xq) {
  int klo = 1;
  int khi = n;
  const bool increasing = x[n - 1] > x[0];
  while (khi - klo > 1) {
    const int k = (klo + khi) / 2;
    // In either direction a query on an inner knot takes the interval on its lower-x side, so
    // reversing a table selects the same cubic.
    const bool go_up = increasing ? (xq > x[k - 1]) : (xq <= x[k - 1]);
    if (go_up) {
      klo = k;
    } else {
      khi = k;
    }
  }
  const double ylo = y[klo - 1];
  const double yhi = y[khi - 1];
  if (ylo == yhi) return ylo;
  const double h = x[khi - 1] - x[klo - 1];
  const double a = (x[khi - 1] - xq) / h;
  const double b = 1.0 - a;
  return a * ylo + b * yhi + ((a * a * a - a) * y2[klo - 1] + (b * b * b - b) * y2[khi - 1]) * h * h / 6.0;
}

}  // namespace brevanto
