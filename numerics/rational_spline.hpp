// Shape-preserving rational spline and the piecewise-linear interpolant.
//
// A spline on n knots (n >= 2) lives in the caller's arrays:
//   x     n doubles, the knot abscissae (strictly increasing for the set-ups);
//   y     n doubles, the ordinates (read by the set-ups and the linear
//         interpolant only);
//   coef  at least 4*(n-1) doubles: column i (i = 1..n-1) is (a_i, b_i, c_i,
//         d_i) of interval i, the four values of one interval adjacent, that
//         is coef[4*(i-1) + 0..3] in zero-based storage.  A caller may keep
//         4*n doubles; the set-up never touches anything past column n-1;
//   tens  n-1 doubles, the tension p_i >= 0 of interval i.
// Pointers address element 1 of each array (x[0] is x_1).
//
// On interval i, with h = x_(i+1) - x_i, t = (xq - x_i)/h and u = 1 - t,
//   s(xq) = a*u + b*t + c*u^3/(1 + p*t) + d*t^3/(1 + p*u),
// where a + c = y_i and b + d = y_(i+1).  Every tension 0 gives the ordinary
// natural cubic spline.  The set-up raises the tensions interval by interval
// until the second derivative M_k at every interior knot has the sign of the
// data's change of slope d2_k = 2*(s_k - s_(k-1)) there (M_k*d2_k >= 0), so
// the curve does not swing between the points.
//
// The interval index idx is owned by the caller, one per table (or per run
// of nearby queries).  On entry it must lie in 1..n; on return it holds the
// interval used, 1..n-1.  Passing the same variable again for the next query
// makes the search O(1) for neighbouring queries and O(log n) otherwise.  A
// query beyond either end lands in the end interval, whose formula is
// continued (no switch to a straight line).
//
// The evaluators allocate nothing, report nothing and check nothing: they
// must only be given tables made by a set-up that returned ok.  A table may
// be increasing or decreasing for the search (the direction is taken from
// x_1 and x_n); only the linear interpolant can meaningfully use a decreasing
// one.  Far outside the knot range a tensioned end interval has a pole
// (t = -1/p before x_1, t = 1 + 1/p beyond x_n); callers stay inside the
// range or close to it.
#pragma once

namespace brevanto {

enum class [[nodiscard]] SplineStatus : int {
  ok = 0,
  abscissae_not_increasing = 1,  // some x_(i+1) <= x_i, or fewer than two knots:
                                 // coef and tens untouched
  tensions_not_settled = 3,      // 2000 tension raisings without a settled shape:
                                 // coef and tens are not a usable spline
};

// Largest knot count handled in the set-up's own stack storage; longer tables
// still work (the set-up then takes its working storage from the heap).
inline constexpr int kSplineStackKnots = 1024;

// Set-up with natural ends (M_1 = M_n = 0).  Writes coef columns 1..n-1 and
// tens 1..n-1 on success.  With n = 2 the result is the straight line through
// the two points, tension 0.  Returns abscissae_not_increasing (nothing
// written) or tensions_not_settled as described above.
SplineStatus setup_rational_spline(int n, const double* x, const double* y, double* coef, double* tens);

// Set-up with the end conditions M_1 + c1*M_2 = 0 and cn*M_(n-1) + M_n = 0
// (c1 = cn = 0 are the natural ends; -1 makes an end's second derivative equal
// to its neighbour's).  Same outputs and statuses as the natural set-up.
SplineStatus setup_rational_spline_ends(int n, double c1, double cn, const double* x, const double* y, double* coef,
                                        double* tens);

namespace detail {
// Galloping search from idx, then bisection, over an increasing table whose
// knot k is knot(k).
template <class Knot>
inline int search_interval(int n, double q, Knot knot, int& idx) {
  int lo = 0;
  int hi = 0;
  int start = idx;
  if (start < 1) start = 1;
  if (start > n) start = n;
  // Still in the interval of the last query: what the search below finds.
  if (start < n && q >= knot(start) && q < knot(start + 1)) {
    idx = start;
    return start;
  }
  if (q >= knot(start)) {
    lo = start;
    int stride = 1;
    hi = lo + 1;
    while (hi <= n && q >= knot(hi)) {
      lo = hi;
      stride *= 2;
      hi = lo + stride;
    }
    if (hi > n) hi = n + 1;
  } else {
    hi = start;
    lo = start - 1;
    int stride = 1;
    while (lo >= 1 && q < knot(lo)) {
      hi = lo;
      lo -= 2 * stride;
      stride *= 2;
    }
    if (lo < 1) lo = 0;
  }
  while (hi - lo > 1) {
    const int m = (lo + hi) / 2;
    if (q > knot(m)) {
      lo = m;
    } else {
      hi = m;
    }
  }
  int i = lo;
  if (i < 1) i = 1;
  if (i > n - 1) i = n - 1;
  idx = i;
  return i;
}
}  // namespace detail

// Interval search shared by all evaluators: returns i in 1..n-1, the
// interval whose span holds xq (or the end interval for a query beyond
// either end), starting from idx and storing the result in idx.  A query
// equal to a knot may land in either neighbouring interval.
inline int locate_interval(int n, const double* x, double xq, int& idx) {
  // x[k - 1] is knot k.  A decreasing table is searched as the increasing
  // table -x for -xq: the negation is exact, so every comparison is the
  // mirrored one.  The direction is taken once, so that the increasing
  // tables' comparisons read the knots as they are.
  if (x[0] < x[n - 1]) return detail::search_interval(n, xq, [x](int k) { return x[k - 1]; }, idx);
  return detail::search_interval(n, -xq, [x](int k) { return -x[k - 1]; }, idx);
}

namespace detail {
// Value of one interval's piece at xq, from the interval's left knot x0, its
// width h, its coefficients a, b, c, d and its tension p.  V is double, or a
// vector of doubles (several points of one quadrature level at once: every
// lane takes exactly the operations of the scalar form, in the same order).
template <class V>
inline V rational_piece_value(V xq, V x0, V h, V a, V b, V c, V d, V p) {
  const V t = (xq - x0) / h;
  const V u = 1.0 - t;
  return a * u + b * t + c * u * u * u / (1.0 + p * t) + d * t * t * t / (1.0 + p * u);
}
}  // namespace detail

// Value of the spline at xq.
inline double eval_rational_spline(int n, const double* x, const double* coef, const double* tens, double xq,
                                   int& idx) {
  const int i = locate_interval(n, x, xq, idx);
  const double* k = coef + 4 * (i - 1);
  return detail::rational_piece_value(xq, x[i - 1], x[i] - x[i - 1], k[0], k[1], k[2], k[3], tens[i - 1]);
}

namespace detail {
// Value and slope of interval i at xq.
inline void rational_piece_slope(const double* x, const double* coef, const double* tens, int i, double xq,
                                 double& y, double& dy) {
  const double h = x[i] - x[i - 1];
  const double t = (xq - x[i - 1]) / h;
  const double u = 1.0 - t;
  const double* k = coef + 4 * (i - 1);
  const double p = tens[i - 1];
  const double et = 1.0 + p * t;
  const double eu = 1.0 + p * u;
  y = k[0] * u + k[1] * t + k[2] * u * u * u / et + k[3] * t * t * t / eu;
  dy = ((k[1] - k[0]) + k[2] * u * u * (2.0 * p * u - 3.0 * (p + 1.0)) / (et * et) -
        k[3] * t * t * (2.0 * p * t - 3.0 * (p + 1.0)) / (eu * eu)) /
       h;
}
}  // namespace detail

// Value y and first derivative dy of the spline at xq.
inline void eval_rational_spline_slope(int n, const double* x, const double* coef, const double* tens, double xq,
                                       double& y, double& dy, int& idx) {
  const int i = locate_interval(n, x, xq, idx);
  detail::rational_piece_slope(x, coef, tens, i, xq, y, dy);
}

// Value and slope with a straight-line fall-back.  In interval 1 it returns
// the line t*(y_2 - y_1) with slope (y_2 - y_1)/h_1 (the chord through the
// origin of the curve when y_1 = 0; left of x_1 the same line continues).
// In any other interval it returns the spline value and slope when the value
// is >= 0, otherwise t*(y_(i+1) - y_i) and (y_(i+1) - y_i)/h_i of that
// interval.  The fall-back is measured from zero at the start of the
// interval, not from y_i.
inline void eval_rational_spline_slope_guarded(int n, const double* x, const double* coef, const double* tens,
                                               double xq, double& y, double& dy, int& idx) {
  const int i = locate_interval(n, x, xq, idx);
  const double h = x[i] - x[i - 1];
  const double t = (xq - x[i - 1]) / h;
  const double* k = coef + 4 * (i - 1);
  const double rise = (k[1] + k[3]) - (k[0] + k[2]);  // y_(i+1) - y_i
  if (i > 1) {
    detail::rational_piece_slope(x, coef, tens, i, xq, y, dy);
    if (y >= 0.0) return;
  }
  y = t * rise;
  dy = rise / h;
}

// Piecewise-linear interpolation of (x, y) at xq, the end segments continued
// beyond the table.  x may be increasing or decreasing.
inline double eval_linear_interpolant(int n, const double* x, const double* y, double xq, int& idx) {
  const int i = locate_interval(n, x, xq, idx);
  const double t = (xq - x[i - 1]) / (x[i] - x[i - 1]);
  return y[i - 1] + t * (y[i] - y[i - 1]);
}

}  // namespace brevanto
