#include "numerics/romberg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/cubic_spline.hpp"
#include "numerics/rational_spline.hpp"

namespace brevanto {
namespace {

struct Table {
  std::vector<double> x, y, coef, tens;
  explicit Table(std::vector<double> xs, double (*f)(double)) : x(std::move(xs)) {
    for (double v : x) y.push_back(f(v));
    coef.assign(4 * x.size(), 0.0);
    tens.assign(x.size(), 0.0);
    EXPECT_EQ(setup_rational_spline(n(), x.data(), y.data(), coef.data(), tens.data()), SplineStatus::ok);
  }
  int n() const { return static_cast<int>(x.size()); }
  double at(double xq) const {
    int idx = 1;
    return eval_rational_spline(n(), x.data(), coef.data(), tens.data(), xq, idx);
  }
  QuadratureStatus integrate(double a, double b, double& s, double& err) const {
    return integrate_romberg(a, b, at(a), at(b), n(), x.data(), coef.data(), tens.data(), s, err);
  }
};

TEST(Romberg, StraightLineIsExactAndReversedLimitsNegate) {
  const Table line({0.0, 1.0, 2.5, 4.0}, [](double v) { return 2.0 - 0.5 * v; });
  double s = 0, err = 0;
  ASSERT_EQ(line.integrate(0.5, 3.5, s, err), QuadratureStatus::ok);
  EXPECT_NEAR(s, 2.0 * 3.0 - 0.25 * (3.5 * 3.5 - 0.25), 1e-13);
  EXPECT_EQ(err, 1e-10);
  double back = 0;
  ASSERT_EQ(line.integrate(3.5, 0.5, back, err), QuadratureStatus::ok);
  EXPECT_NEAR(back, -s, 1e-13);
  // Equal limits: every sum is zero and that converges.
  ASSERT_EQ(line.integrate(1.2, 1.2, s, err), QuadratureStatus::ok);
  EXPECT_EQ(s, 0.0);
}

TEST(Romberg, CubicSplineIntegralMatchesClosedForm) {
  // Natural cubic (no tension raised on convex data): over interval i the
  // exact integral is h*(y_i + y_(i+1))/2 - h^3*(M_i + M_(i+1))/24.  The knots
  // lie on the halving grid, so each cubic piece is integrated without the
  // irregular error terms of a kink between two grid points.
  const Table t({0.0, 0.5, 1.0, 1.5, 2.0}, [](double v) { return std::exp(v); });
  for (double p : t.tens) ASSERT_EQ(p, 0.0);
  std::vector<double> m(t.x.size());
  setup_cubic_spline(t.n(), t.x.data(), t.y.data(), m.data());
  double exact = 0.0;
  for (int i = 0; i + 1 < t.n(); ++i) {
    const double h = t.x[i + 1] - t.x[i];
    exact += h * (t.y[i] + t.y[i + 1]) / 2.0 - h * h * h * (m[i] + m[i + 1]) / 24.0;
  }
  double s = 0, err = 0;
  ASSERT_EQ(t.integrate(0.0, 2.0, s, err), QuadratureStatus::ok);
  EXPECT_NEAR(s, exact, 1e-12 * exact);
}

TEST(Romberg, ZeroValuedMomentOfSymmetricCurveConverges) {
  // First moment x*A(x) of a fore-and-aft symmetric section-area curve
  // A = 1 - x^2: an odd integrand whose integral is zero, which a purely
  // relative stopping test can never meet.
  const Table moment({-1.0, -0.7, -0.3, 0.0, 0.3, 0.7, 1.0}, [](double v) { return v * (1.0 - v * v); });
  double s = 1.0, err = 0;
  EXPECT_EQ(moment.integrate(-1.0, 1.0, s, err), QuadratureStatus::ok);
  EXPECT_NEAR(s, 0.0, 1e-12);
  EXPECT_LE(err, 1e-6);
}

// Integral of the spline by five-point Gauss-Legendre on 16 panels of every
// knot interval: each piece is a smooth rational function there, so this
// reference is exact to rounding, whatever the tensions.
double gauss_reference(const Table& t, double a, double b) {
  const double gx[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640};
  const double gw[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                        0.2369268850561891};
  double sum = 0.0;
  for (int i = 0; i + 1 < t.n(); ++i) {
    const double lo = std::fmax(a, t.x[i]);
    const double hi = std::fmin(b, t.x[i + 1]);
    if (!(hi > lo)) continue;
    for (int k = 0; k < 16; ++k) {
      const double p0 = lo + (hi - lo) * k / 16.0;
      const double half = 0.5 * (hi - lo) / 16.0;
      for (int g = 0; g < 5; ++g) {
        int idx = i + 1;  // the piece of this interval
        sum += half * gw[g] * eval_rational_spline(t.n(), t.x.data(), t.coef.data(), t.tens.data(),
                                                   p0 + half * (1.0 + gx[g]), idx);
      }
    }
  }
  return sum;
}

TEST(Romberg, PeakedCurveIsIntegratedToTheRelativeTolerance) {
  // A positive curve with a narrow peak (mean far below the peak), on uneven
  // knots with raised tensions: the stopping test must stay relative to the
  // integral, not loosen to the peak times the length.
  struct Case {
    double width;
    double (*f)(double);
  };
  const Case cases[] = {
      {0.1, [](double v) { return std::exp(-v * v / 0.01) + 1e-3; }},
      {0.03, [](double v) { return std::exp(-v * v / 0.0009) + 1e-3; }},
  };
  std::vector<double> xs;
  for (int i = 0; i <= 40; ++i) xs.push_back(-1.0 + 0.05 * i + 0.013 * std::sin(i));
  for (const Case& c : cases) {
    const Table peak(xs, c.f);
    double s = 0, err = 0;
    ASSERT_EQ(peak.integrate(-0.97, 0.93, s, err), QuadratureStatus::ok);
    const double exact = gauss_reference(peak, -0.97, 0.93);
    EXPECT_NEAR(s, exact, 5e-9 * exact) << "peak width " << c.width;
  }
}

// The midpoints of a level are evaluated two at a time; every refined sum and
// the largest magnitude must be bit for bit those of a plain loop over the
// points, one spline value at a time, in the points' order: on the single
// point of level 2, the pair of level 3 and the long levels, over a tensioned
// spline whose values change sign, forwards and backwards.
TEST(Romberg, RefinedSumsEqualThoseOfOnePointAtATime) {
  std::vector<double> knots;
  for (int k = 0; k < 18; ++k) knots.push_back(-5.0 + 95.0 * k / 17.0);
  const Table stall(knots, [](double v) { return v < 15.0 ? 0.1 * v : 1.5 - 0.0537 * (v - 15.0); });
  double tension = 0.0;
  for (int i = 0; i + 1 < stall.n(); ++i) tension = std::fmax(tension, stall.tens[i]);
  ASSERT_GT(tension, 0.0);
  const struct {
    double a, b;
  } spans[] = {{-5.0, 90.0}, {83.0, -2.5}};
  for (const auto& span : spans) {
    for (int k : {2, 3, 4, 5, 12}) {
      const long m = 1L << (k - 2);
      const double delta = (span.b - span.a) / static_cast<double>(m);
      double xq = span.a + 0.5 * delta;
      int idx = stall.n() / 2;
      double sum = 0.0;
      double peak = 0.0;
      for (long i = 1; i <= m; ++i) {
        const double f = eval_rational_spline(stall.n(), stall.x.data(), stall.coef.data(), stall.tens.data(), xq, idx);
        sum += f;
        peak = std::fmax(peak, std::fabs(f));
        xq += delta;
      }
      const double before = 0.3;
      const double expected = 0.5 * (before + (span.b - span.a) * sum / static_cast<double>(m));
      double s = before;
      const double got_peak = refine_trapezoid_sum(span.a, span.b, 0.0, 0.0, s, k, stall.n(), stall.x.data(),
                                                   stall.coef.data(), stall.tens.data());
      EXPECT_EQ(s, expected) << "level " << k << " from " << span.a;
      EXPECT_EQ(got_peak, peak) << "level " << k << " from " << span.a;
    }
  }
}

TEST(Romberg, CallerEndValuesEnterTheFirstTrapezoid) {
  const Table line({0.0, 1.0}, [](double v) { return v; });
  double exact = 0, shifted = 0, err = 0;
  ASSERT_EQ(integrate_romberg(0.0, 1.0, 0.0, 1.0, 2, line.x.data(), line.coef.data(), line.tens.data(), exact, err),
            QuadratureStatus::ok);
  (void)integrate_romberg(0.0, 1.0, 1.0, 1.0, 2, line.x.data(), line.coef.data(), line.tens.data(), shifted, err);
  EXPECT_NEAR(exact, 0.5, 1e-14);
  // The first sum's error halves with every level and is not of the form the
  // extrapolation removes, so it survives, small, in the result.
  EXPECT_GT(std::fabs(shifted - exact), 1e-10);
}

// An end value off by delta adds E = (b - a)*delta/2 to the first trapezoid
// sum, and every refinement halves it: T_j = I + E*2^-(j-1), an error linear
// in the step that the extrapolation in the squared step cannot remove.  The
// five-point extrapolation at level J >= 5 is then I + E*2^-(J-5)*W and its
// last correction (nearest point first, so the degree-3 value uses the four
// finest sums) E*2^-(J-5)*(W - W4), with the Lagrange weights at zero step
// computed here independently of Neville's scheme.
double lagrange_at_zero(const double* h, const double* v, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    double w = 1.0;
    for (int j = 0; j < count; ++j) {
      if (j != i) w *= (0.0 - h[j]) / (h[i] - h[j]);
    }
    sum += w * v[i];
  }
  return sum;
}

struct HalvingError {
  double w5 = 0.0;  // W: all five sums
  double w4 = 0.0;  // W4: the four finest
  HalvingError() {
    const double h[5] = {1.0, 0.25, 0.0625, 0.015625, 0.00390625};
    const double v[5] = {1.0, 0.5, 0.25, 0.125, 0.0625};
    w5 = lagrange_at_zero(h, v, 5);
    w4 = lagrange_at_zero(h + 1, v + 1, 4);
  }
};

TEST(Romberg, FirstExtrapolationUsesTheFirstFiveSums) {
  // The error is just small enough to pass the test at level 5, so the result
  // keeps the level-5 share of it (a first extrapolation one level later
  // would keep half of that).
  const Table line({0.0, 4.0}, [](double v) { return 2.0 - 0.5 * v; });
  const double a = 0.5, b = 3.5;
  const double exact = 2.0 * 3.0 - 0.25 * (b * b - a * a);
  const HalvingError k;
  const double e = 0.5e-10 * exact / std::fabs(k.w5 - k.w4);
  const double delta = 2.0 * e / (b - a);
  double s = 0, err = 0;
  ASSERT_EQ(integrate_romberg(a, b, line.at(a) + delta, line.at(b), line.n(), line.x.data(), line.coef.data(),
                              line.tens.data(), s, err),
            QuadratureStatus::ok);
  EXPECT_EQ(err, 1e-10);
  EXPECT_NEAR(s - exact, e * k.w5, 1e-3 * std::fabs(e * k.w5));
}

TEST(Romberg, GivesUpAfterTwentyFiveLevelsWithTheRelativeCorrection) {
  // An end value 10 off leaves a correction of 5e-10 of the integral at
  // level 25: not converged, the result and the error estimate (the last
  // correction over the result) those of level 25.
  const Table line({0.0, 4.0}, [](double v) { return 2.0 - 0.5 * v; });
  const double a = 0.5, b = 3.5;
  const double exact = 2.0 * 3.0 - 0.25 * (b * b - a * a);
  const HalvingError k;
  const double delta = 10.0;
  const double e = (b - a) * delta / 2.0;
  double s = 0, err = 0;
  ASSERT_EQ(integrate_romberg(a, b, line.at(a) + delta, line.at(b), line.n(), line.x.data(), line.coef.data(),
                              line.tens.data(), s, err),
            QuadratureStatus::not_converged);
  const double level25 = e * std::ldexp(1.0, -20);
  EXPECT_NEAR(s - exact, level25 * k.w5, 1e-6 * std::fabs(level25 * k.w5));
  EXPECT_NEAR(err, std::fabs(level25 * (k.w5 - k.w4)) / s, 1e-6 * err);
}

TEST(Romberg, NevilleReproducesAPolynomialOfDegreeFour) {
  const double xa[5] = {1.0, 0.25, 0.0625, 0.015625, 0.00390625};
  double ya[5];
  auto p = [](double v) { return 3.0 - v + 2.0 * v * v - 5.0 * v * v * v * v; };
  for (int i = 0; i < 5; ++i) ya[i] = p(xa[i]);
  for (double xq : {0.0, 0.1, 2.0}) {
    double y = 0, dy = 0;
    interpolate_neville(xa, ya, 5, xq, y, dy);
    EXPECT_NEAR(y, p(xq), 1e-12 * (1 + std::fabs(p(xq))));
  }
  // Two points: the straight line, correction = the step from the nearest point.
  const double x2[2] = {0.0, 1.0};
  const double y2[2] = {1.0, 3.0};
  double y = 0, dy = 0;
  interpolate_neville(x2, y2, 2, 0.25, y, dy);
  EXPECT_DOUBLE_EQ(y, 1.5);
  EXPECT_DOUBLE_EQ(dy, 0.5);
}

}  // namespace
}  // namespace brevanto
