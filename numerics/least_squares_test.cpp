#include "numerics/least_squares.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace brevanto {
namespace {

TEST(LeastSquaresFit, CubicThroughEightPointsGivesItsCoefficients) {
  // y = 2 - x + 0.5 x^3 on abscissae that do not include 0.
  const std::array<double, 8> x = {0.5, 1.0, 1.3, 2.0, 2.2, 3.0, 3.5, 4.1};
  std::array<double, 8> y{};
  for (int i = 0; i < 8; ++i) y[i] = 2.0 - x[i] + 0.5 * x[i] * x[i] * x[i];
  std::array<double, 5> c;
  c.fill(7.0);
  fit_polynomial_least_squares(3, 8, x.data(), y.data(), c.data());
  const std::array<double, 5> expected = {2.0, -1.0, 0.0, 0.5, 0.0};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(c[k], expected[k], 1e-11) << k;
}

TEST(LeastSquaresFit, LineFitMatchesClosedFormRegression) {
  // Degree 1 on scattered points equals the textbook regression line.
  const std::array<double, 5> x = {1.0, 2.0, 4.0, 5.0, 8.0};
  const std::array<double, 5> y = {2.1, 2.9, 5.2, 5.8, 9.1};
  double a = 0, b = 0;
  fit_straight_line(x.data(), y.data(), 5, a, b);
  // Mean x = 4, Sxx = 30, Sxy = 30.1: b = 30.1/30, a = (25.1 - 20 b)/5.
  EXPECT_NEAR(b, 30.1 / 30.0, 1e-14);
  EXPECT_NEAR(a, (25.1 - 20.0 * 30.1 / 30.0) / 5.0, 1e-14);
  std::array<double, 3> c{};
  fit_polynomial_least_squares(1, 5, x.data(), y.data(), c.data());
  EXPECT_NEAR(c[0], a, 1e-13);
  EXPECT_NEAR(c[1], b, 1e-13);
}

TEST(Roughness, ZeroOnQuarticAndSameFromBothRoutines) {
  std::array<double, 29> x{}, quartic{}, wavy{};
  for (int i = 0; i < 29; ++i) {
    x[i] = 0.1 + i * 0.35 + 0.01 * (i % 3);  // uneven stations
    quartic[i] = 1.0 - 0.2 * x[i] + 0.03 * std::pow(x[i], 4);
    wavy[i] = std::sin(2.0 * x[i]);
  }
  double r = -1;
  compute_fit_roughness(29, x.data(), quartic.data(), r);
  EXPECT_NEAR(r, 0.0, 1e-16);
  double r29 = -1, rn = -1;
  compute_fit_roughness_29(x.data(), wavy.data(), r29);
  compute_fit_roughness(29, x.data(), wavy.data(), rn);
  EXPECT_GT(r29, 1e-3);
  EXPECT_NEAR(r29, rn, 1e-15);
  // The order of the points changes nothing beyond rounding.
  std::array<double, 29> xr{}, yr{};
  for (int i = 0; i < 29; ++i) {
    xr[i] = x[28 - i];
    yr[i] = wavy[28 - i];
  }
  double reordered = -1;
  compute_fit_roughness(29, xr.data(), yr.data(), reordered);
  EXPECT_NEAR(reordered, rn, 1e-12 * rn);
}

TEST(Smoothing, CubicPointsAreKeptAndSpreadIsZero) {
  std::array<double, 10> x{}, y{}, yfit{};
  for (int i = 0; i < 10; ++i) {
    x[i] = 0.3 * i;
    y[i] = 1.0 + x[i] - 2.0 * x[i] * x[i] + 0.7 * x[i] * x[i] * x[i];
  }
  double s = -1;
  smooth_by_polynomial_fit(3, 10, x.data(), y.data(), yfit.data(), s);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(yfit[i], y[i], 1e-12);
  EXPECT_NEAR(s, 0.0, 1e-12);
  // Noise about a line: s is the residual standard deviation with n - 2.
  const std::array<double, 4> xl = {0.0, 1.0, 2.0, 3.0};
  const std::array<double, 4> yl = {0.0, 1.0, 1.0, 0.0};
  std::array<double, 4> fl{};
  smooth_by_polynomial_fit(1, 4, xl.data(), yl.data(), fl.data(), s);
  // The regression line is y = 0.5 (slope 0): SSR = 4 * 0.25 = 1, s = sqrt(1/2).
  for (double v : fl) EXPECT_NEAR(v, 0.5, 1e-14);
  EXPECT_NEAR(s, std::sqrt(0.5), 1e-14);
}

TEST(LeastSquaresFit, TooFewPointsGiveAReducedDegreeNotANaN) {
  // Degree 4 asked of 3 points (or of repeated abscissae): the fit stops at
  // the degree the points carry and passes through them.
  struct Case {
    std::vector<double> x, y;
  };
  const Case cases[] = {
      {{0.0, 1.0, 2.0}, {1.0, 3.0, 2.0}},
      {{1.0, 1.0, 2.0, 2.0, 2.0}, {1.0, 1.0, 4.0, 4.0, 4.0}},
      {{0.5, 0.5}, {2.0, 2.0}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.x.size());
    std::vector<double> yfit(n);
    double s = -1;
    smooth_by_polynomial_fit(4, n, c.x.data(), c.y.data(), yfit.data(), s);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(yfit[i], c.y[i], 1e-12) << "n=" << n << " i=" << i;
    EXPECT_NEAR(s, 0.0, 1e-12);
    double r = -1;
    compute_fit_roughness(n, c.x.data(), c.y.data(), r);
    EXPECT_NEAR(r, 0.0, 1e-20);
    std::vector<double> coef(6, 9.0);
    fit_polynomial_least_squares(4, n, c.x.data(), c.y.data(), coef.data());
    for (double v : coef) EXPECT_TRUE(std::isfinite(v));
  }
  // All abscissae equal: the straight line is the horizontal mean.
  const std::array<double, 3> x = {2.0, 2.0, 2.0};
  const std::array<double, 3> y = {1.0, 2.0, 6.0};
  double a = 0, b = 1;
  fit_straight_line(x.data(), y.data(), 3, a, b);
  EXPECT_EQ(b, 0.0);
  EXPECT_NEAR(a, 3.0, 1e-15);
}

}  // namespace
}  // namespace brevanto
