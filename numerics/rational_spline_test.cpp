#include "numerics/rational_spline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "numerics/cubic_spline.hpp"

namespace brevanto {
namespace {

// A spline with its own storage, 4*n coefficients as the polar tables keep them.
struct Spline {
  std::vector<double> x, y, coef, tens;
  SplineStatus status = SplineStatus::ok;
  Spline(std::vector<double> xs, std::vector<double> ys) : x(std::move(xs)), y(std::move(ys)) {
    coef.assign(4 * x.size(), -7.0);
    tens.assign(x.size() - 1, -7.0);
  }
  int n() const { return static_cast<int>(x.size()); }
  void setup() { status = setup_rational_spline(n(), x.data(), y.data(), coef.data(), tens.data()); }
  void setup_ends(double c1, double cn) {
    status = setup_rational_spline_ends(n(), c1, cn, x.data(), y.data(), coef.data(), tens.data());
  }
  double value(double xq, int idx) const { return eval_rational_spline(n(), x.data(), coef.data(), tens.data(), xq, idx); }
  double slope(double xq, int idx) const {
    double v = 0.0, dv = 0.0;
    eval_rational_spline_slope(n(), x.data(), coef.data(), tens.data(), xq, v, dv, idx);
    return dv;
  }
  // Second derivative at knot k (2..n-1) seen from interval k: s'' at t = 0 is 2*q*c/h^2.
  double curvature_right(int k) const {
    const double h = x[k] - x[k - 1];
    const double p = tens[k - 1];
    return 2.0 * (p * p + 3.0 * p + 3.0) * coef[4 * (k - 1) + 2] / (h * h);
  }
  double curvature_left(int k) const {  // from interval k-1 at t = 1
    const double h = x[k - 1] - x[k - 2];
    const double p = tens[k - 2];
    return 2.0 * (p * p + 3.0 * p + 3.0) * coef[4 * (k - 2) + 3] / (h * h);
  }
};

// Checks every property a settled spline must have: it passes through the
// points, slope and curvature are continuous at the interior knots, and the
// curvature has the sign of the data's change of slope there.
void expect_shape_preserving(const Spline& s) {
  const int n = s.n();
  for (int k = 1; k <= n; ++k) {
    EXPECT_NEAR(s.value(s.x[k - 1], 1), s.y[k - 1], 1e-12) << "knot " << k;
    EXPECT_NEAR(s.value(s.x[k - 1], n), s.y[k - 1], 1e-12) << "knot " << k;
  }
  for (int k = 2; k <= n - 1; ++k) {
    // Slopes from the interval on each side (start index picks the side).
    int left = k - 1;
    double v = 0.0, dl = 0.0, dr = 0.0;
    // A query exactly at x_k from start k-1 lands in interval k-1 or k; force
    // the sides by evaluating each piece's formula through its own index.
    const double xk = s.x[k - 1];
    eval_rational_spline_slope(n, s.x.data(), s.coef.data(), s.tens.data(), xk - 1e-9 * (xk - s.x[k - 2]), v, dl, left);
    int right = k;
    eval_rational_spline_slope(n, s.x.data(), s.coef.data(), s.tens.data(), xk + 1e-9 * (s.x[k] - xk), v, dr, right);
    ASSERT_EQ(left, k - 1);
    ASSERT_EQ(right, k);
    EXPECT_NEAR(dl, dr, 1e-6 * (1.0 + std::fabs(dl))) << "slope jump at knot " << k;
    EXPECT_NEAR(s.curvature_left(k), s.curvature_right(k), 1e-9 * (1.0 + std::fabs(s.curvature_right(k))));
    const double d2 = 2.0 * ((s.y[k] - s.y[k - 1]) / (s.x[k] - s.x[k - 1]) -
                             (s.y[k - 1] - s.y[k - 2]) / (s.x[k - 1] - s.x[k - 2]));
    EXPECT_GE(s.curvature_right(k) * d2, 0.0) << "curvature against the data at knot " << k;
  }
}

TEST(RationalSpline, StraightLineDataGiveTheLineWithoutTension) {
  for (int n : {2, 5}) {
    std::vector<double> x, y;
    for (int k = 0; k < n; ++k) {
      x.push_back(0.5 * k * k + k);
      y.push_back(3.0 - 2.0 * x.back());
    }
    Spline s(x, y);
    s.setup();
    ASSERT_EQ(s.status, SplineStatus::ok);
    for (double p : s.tens) EXPECT_EQ(p, 0.0);
    for (double xq : {-1.0, 0.3, 1.7, x.back() + 2.0}) {
      EXPECT_NEAR(s.value(xq, 1), 3.0 - 2.0 * xq, 1e-12) << "n=" << n << " xq=" << xq;
      EXPECT_NEAR(s.slope(xq, n), -2.0, 1e-12);
    }
  }
}

TEST(RationalSpline, KinkBesideGentleSegmentsIsTensionedUntilShapeHolds) {
  // Gently convex, a sharp step, gently concave: the ordinary cubic swings
  // wildly beside the step, with curvature against the data, and the
  // tensions must be raised over many rounds.
  Spline s({0.0, 1.0, 2.0, 3.0, 3.1, 4.0, 5.0, 6.0}, {0.0, 0.01, 0.03, 0.06, 1.0, 1.03, 1.05, 1.06});
  s.setup();
  ASSERT_EQ(s.status, SplineStatus::ok);
  double largest = 0.0;
  for (double p : s.tens) largest = std::max(largest, p);
  // Each raising is p <- 1.03 p + 0.03, so p > 10 takes more than 80 rounds.
  EXPECT_GT(largest, 10.0);
  expect_shape_preserving(s);
  // The plain cubic dips far below the data before the step; the tensioned
  // curve stays between the neighbouring ordinates.
  std::vector<double> y2(s.x.size());
  setup_cubic_spline(s.n(), s.x.data(), s.y.data(), y2.data());
  EXPECT_LT(eval_cubic_spline(s.n(), s.x.data(), s.y.data(), y2.data(), 2.5), -1.0);
  for (double xq = 2.0; xq <= 3.0; xq += 0.1) {
    const double v = s.value(xq, 4);
    EXPECT_GE(v, 0.03 - 1e-12);
    EXPECT_LE(v, 0.06 + 1e-12);
  }
}

// The tension of an interval raised r times from 0 by p <- 1.03 p + 0.03.
double raised(int r) {
  double p = 0.0;
  for (int i = 0; i < r; ++i) p = 1.03 * p + 0.03;
  return p;
}

// Number of raisings that give tension p (p = 1.03^r - 1).
int raisings_of(double p) { return static_cast<int>(std::lround(std::log1p(p) / std::log(1.03))); }

TEST(RationalSpline, TensionsAreWholeRaisingsAndStopAtTheTwoThousandth) {
  // A step of 0.94 over a width w beside gentle slopes: the narrower the
  // step, the more raisings its neighbours need (about 78 more per factor
  // ten).  At w = 1e-24 they settle after 1962 raisings; at 1e-30 they would
  // need more than 2000, and the set-up stops with status 3 after the
  // 2000th, leaving those tensions.
  struct Case {
    double width;
    SplineStatus status;
    int raisings;  // of the step's neighbours, intervals 2, 3, 5 and 6
  };
  for (const Case& c : {Case{1e-24, SplineStatus::ok, 1962}, Case{1e-30, SplineStatus::tensions_not_settled, 2000}}) {
    Spline s({-3.0, -2.0, -1.0, 0.0, c.width, 1.0, 2.0, 3.0}, {0.0, 0.01, 0.03, 0.06, 1.0, 1.03, 1.05, 1.06});
    s.setup();
    EXPECT_EQ(s.status, c.status) << c.width;
    for (int i : {1, 2, 4, 5}) {
      EXPECT_EQ(s.tens[i], raised(c.raisings)) << "interval " << i + 1 << ", width " << c.width;
    }
    for (int i : {0, 3, 6}) EXPECT_EQ(s.tens[i], 0.0) << "interval " << i + 1;
  }
  // A kink that settles sooner: every tension is a whole number of raisings.
  Spline s({0.0, 1.0, 2.0, 3.0, 3.1, 4.0, 5.0, 6.0}, {0.0, 0.01, 0.03, 0.06, 1.0, 1.03, 1.05, 1.06});
  s.setup();
  ASSERT_EQ(s.status, SplineStatus::ok);
  for (double p : s.tens) EXPECT_EQ(p, raised(raisings_of(p))) << p;
  EXPECT_EQ(raisings_of(*std::max_element(s.tens.begin(), s.tens.end())), 171);
}

TEST(RationalSpline, WithoutRaisedTensionEqualsNaturalCubic) {
  // Convex data on uneven knots: the natural cubic already bends the right way.
  const std::vector<double> x = {0.0, 0.4, 1.1, 1.5, 2.6, 3.0};
  std::vector<double> y;
  for (double v : x) y.push_back(std::exp(0.8 * v));
  Spline s(x, y);
  s.setup();
  ASSERT_EQ(s.status, SplineStatus::ok);
  for (double p : s.tens) ASSERT_EQ(p, 0.0);
  std::vector<double> y2(x.size());
  setup_cubic_spline(s.n(), x.data(), y.data(), y2.data());
  for (double xq = -0.2; xq <= 3.2; xq += 0.05) {
    EXPECT_NEAR(s.value(xq, 3), eval_cubic_spline(s.n(), x.data(), y.data(), y2.data(), xq), 1e-12) << xq;
  }
  // Slope against a central difference of the cubic.
  for (double xq : {0.2, 1.3, 2.9}) {
    const double d = 1e-6;
    const double fd = (eval_cubic_spline(s.n(), x.data(), y.data(), y2.data(), xq + d) -
                       eval_cubic_spline(s.n(), x.data(), y.data(), y2.data(), xq - d)) /
                      (2 * d);
    EXPECT_NEAR(s.slope(xq, 1), fd, 1e-7);
  }
}

TEST(RationalSpline, EndConditionsTieEndCurvatureToItsNeighbour) {
  Spline s({0.0, 1.0, 2.5, 3.0, 4.5}, {1.0, 2.0, 2.2, 3.5, 3.0});
  s.setup_ends(-1.0, -1.0);
  ASSERT_EQ(s.status, SplineStatus::ok);
  expect_shape_preserving(s);
  // M_1 = M_2 and M_n = M_(n-1).
  const double h1 = s.x[1] - s.x[0];
  const double p1 = s.tens[0];
  const double m1 = 2.0 * (p1 * p1 + 3 * p1 + 3) * s.coef[2] / (h1 * h1);
  EXPECT_NEAR(m1, s.curvature_right(2), 1e-10);
  const int n = s.n();
  const double hn = s.x[n - 1] - s.x[n - 2];
  const double pn = s.tens[n - 2];
  const double mn = 2.0 * (pn * pn + 3 * pn + 3) * s.coef[4 * (n - 2) + 3] / (hn * hn);
  EXPECT_NEAR(mn, s.curvature_left(n - 1), 1e-10);

  // Two knots with both ends tied: no interior row, still the straight line.
  Spline line({1.0, 3.0}, {2.0, 6.0});
  line.setup_ends(-1.0, -1.0);
  ASSERT_EQ(line.status, SplineStatus::ok);
  EXPECT_NEAR(line.value(2.0, 1), 4.0, 1e-14);
}

TEST(RationalSpline, AbscissaeNotIncreasingLeaveArraysUntouched) {
  for (auto xs : {std::vector<double>{0.0, 1.0, 1.0, 2.0}, std::vector<double>{0.0, 2.0, 1.0, 3.0}}) {
    Spline s(xs, {0.0, 1.0, 2.0, 3.0});
    s.setup();
    EXPECT_EQ(s.status, SplineStatus::abscissae_not_increasing);
    for (double c : s.coef) EXPECT_EQ(c, -7.0);
    for (double p : s.tens) EXPECT_EQ(p, -7.0);
  }
  // A single knot has no interval to fit.
  const double x1 = 1.0, y1 = 2.0;
  double coef[4] = {-7.0, -7.0, -7.0, -7.0};
  double tens[1] = {-7.0};
  EXPECT_EQ(setup_rational_spline(1, &x1, &y1, coef, tens), SplineStatus::abscissae_not_increasing);
  EXPECT_EQ(coef[0], -7.0);
  EXPECT_EQ(tens[0], -7.0);
}

TEST(RationalSpline, SetupWritesOnlyTheIntervalColumns) {
  // Coefficient storage of exactly 4*(n-1) doubles, guarded on both sides.
  const std::array<double, 5> x = {0.0, 1.0, 2.0, 3.0, 3.1};
  const std::array<double, 5> y = {0.0, 0.0, 0.0, 1.0, 1.0};
  std::array<double, 4 * 4 + 2> coef;
  coef.fill(99.0);
  std::array<double, 4 + 2> tens;
  tens.fill(99.0);
  ASSERT_EQ(setup_rational_spline(5, x.data(), y.data(), coef.data() + 1, tens.data() + 1), SplineStatus::ok);
  EXPECT_EQ(coef.front(), 99.0);
  EXPECT_EQ(coef.back(), 99.0);
  EXPECT_EQ(tens.front(), 99.0);
  EXPECT_EQ(tens.back(), 99.0);
}

TEST(RationalSpline, IntervalSearchFromAnyStart) {
  const std::array<double, 6> up = {1.0, 2.0, 4.0, 5.0, 7.0, 8.0};
  const std::array<double, 6> down = {8.0, 7.0, 5.0, 4.0, 2.0, 1.0};
  struct Case {
    int start;
    double xq;
    int interval;
  };
  const Case cases[] = {
      {1, 1.5, 1}, {6, 1.5, 1}, {3, 7.5, 5}, {1, 7.5, 5},  {6, 9.0, 5},   {1, 0.0, 1},
      {6, 0.0, 1}, {3, 4.5, 3}, {2, 4.5, 3}, {6, 10.0, 5}, {1, 100.0, 5}, {5, 1.0, 1},
      // Still in the last query's interval: at its first knot, and in the end
      // interval, whose end knot belongs to it.
      {4, 5.0, 4}, {5, 7.5, 5}, {5, 8.0, 5},
  };
  for (const Case& c : cases) {
    int idx = c.start;
    EXPECT_EQ(locate_interval(6, up.data(), c.xq, idx), c.interval) << c.start << " " << c.xq;
    EXPECT_EQ(idx, c.interval);
    // The decreasing table down = 9 - up has the same intervals for 9 - xq.
    idx = c.start;
    EXPECT_EQ(locate_interval(6, down.data(), 9.0 - c.xq, idx), c.interval) << c.start << " " << c.xq;
  }
}

TEST(RationalSpline, KnotQueryGivesOrdinateFromEitherSide) {
  Spline s({0.0, 1.0, 2.0, 3.0, 3.1, 4.0}, {0.0, 0.5, 0.2, 0.9, 1.0, 0.1});
  s.setup();
  ASSERT_EQ(s.status, SplineStatus::ok);
  for (int start = 1; start <= s.n(); ++start) {
    for (int k = 1; k <= s.n(); ++k) EXPECT_NEAR(s.value(s.x[k - 1], start), s.y[k - 1], 1e-13);
  }
  // Beyond x_n from idx = n: the last interval's formula continued.
  int idx = s.n();
  const double beyond = s.value(4.05, idx);
  eval_rational_spline(s.n(), s.x.data(), s.coef.data(), s.tens.data(), 4.05, idx);
  EXPECT_EQ(idx, s.n() - 1);
  const double h = 0.9, t = (4.05 - 3.1) / h, u = 1 - t, p = s.tens[4];
  const double* k = &s.coef[16];
  EXPECT_NEAR(beyond, k[0] * u + k[1] * t + k[2] * u * u * u / (1 + p * t) + k[3] * t * t * t / (1 + p * u), 1e-12);
}

TEST(RationalSpline, GuardedSlopeFallsBackToTheChordFromZero) {
  // A lift-curve-like table starting at the origin, dipping below zero later.
  Spline s({0.0, 1.0, 2.0, 3.0, 4.0}, {0.0, 1.0, 0.05, -0.5, 0.4});
  s.setup();
  ASSERT_EQ(s.status, SplineStatus::ok);
  const int n = s.n();
  struct Case {
    double xq, y, dy;
  };
  // Interval 1: chord through the origin, also left of x_1.
  for (const Case& c : {Case{0.25, 0.25, 1.0}, Case{-0.5, -0.5, 1.0}}) {
    double v = 0, dv = 0;
    int idx = 3;
    eval_rational_spline_slope_guarded(n, s.x.data(), s.coef.data(), s.tens.data(), c.xq, v, dv, idx);
    EXPECT_NEAR(v, c.y, 1e-14);
    EXPECT_NEAR(dv, c.dy, 1e-14);
  }
  // Interval 3 (from 0.05 to -0.5): the spline value is negative near x = 3,
  // so value and slope come from t*(y_4 - y_3), measured from zero.
  double v = 0, dv = 0;
  int idx = 1;
  eval_rational_spline_slope_guarded(n, s.x.data(), s.coef.data(), s.tens.data(), 2.8, v, dv, idx);
  ASSERT_LT(s.value(2.8, 1), 0.0);
  EXPECT_NEAR(v, 0.8 * (-0.55), 1e-14);
  EXPECT_NEAR(dv, -0.55, 1e-14);
  // Where the spline is non-negative the spline itself is returned.
  idx = 1;
  eval_rational_spline_slope_guarded(n, s.x.data(), s.coef.data(), s.tens.data(), 1.5, v, dv, idx);
  EXPECT_DOUBLE_EQ(v, s.value(1.5, 1));
  EXPECT_DOUBLE_EQ(dv, s.slope(1.5, 1));

  // With y_1 != 0 the first interval still returns t*(y_2 - y_1).
  Spline shifted({0.0, 2.0, 3.0}, {1.0, 2.0, 4.0});
  shifted.setup();
  idx = 1;
  eval_rational_spline_slope_guarded(3, shifted.x.data(), shifted.coef.data(), shifted.tens.data(), 0.5, v, dv, idx);
  EXPECT_NEAR(v, 0.25, 1e-14);
  EXPECT_NEAR(dv, 0.5, 1e-14);
}

TEST(RationalSpline, LinearInterpolantOnIncreasingAndDecreasingTables) {
  const std::array<double, 4> x = {0.0, 1.0, 3.0, 4.0};
  const std::array<double, 4> y = {1.0, 3.0, -1.0, 0.0};
  const std::array<double, 4> xr = {4.0, 3.0, 1.0, 0.0};
  const std::array<double, 4> yr = {0.0, -1.0, 3.0, 1.0};
  struct Case {
    double xq, yq;
  };
  for (const Case& c : {Case{0.5, 2.0}, Case{2.0, 1.0}, Case{3.0, -1.0}, Case{-1.0, -1.0}, Case{5.0, 1.0}}) {
    int idx = 2;
    EXPECT_NEAR(eval_linear_interpolant(4, x.data(), y.data(), c.xq, idx), c.yq, 1e-14) << c.xq;
    idx = 4;
    EXPECT_NEAR(eval_linear_interpolant(4, xr.data(), yr.data(), c.xq, idx), c.yq, 1e-14) << c.xq;
  }
}

}  // namespace
}  // namespace brevanto
