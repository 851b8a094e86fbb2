/*
 * Checks the spline against results known in closed form, a straight line and a three-knot hump,
 * then its flat-interval rule and its independence of table direction. Each test runs setup before
 * evaluating on the same arrays, and several query beyond the end knots.
 */
#include "numerics/cubic_spline.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace brevanto {
namespace {

TEST(CubicSpline, StraightLineIsReproducedInsideAndBeyond) {
  const std::array<double, 4> x = {0.0, 0.5, 2.0, 2.5};
  std::array<double, 4> y{}, y2{};
  for (int i = 0; i < 4; ++i) y[i] = 1.0 + 3.0 * x[i];
  setup_cubic_spline(4, x.data(), y.data(), y2.data());
  for (double v : y2) EXPECT_NEAR(v, 0.0, 1e-14);
  for (double xq : {-1.0, 0.0, 0.3, 1.0, 2.5, 4.0}) EXPECT_NEAR(eval_cubic_spline(4, x.data(), y.data(), y2.data(), xq), 1.0 + 3.0 * xq, 1e-13);
}

TEST(CubicSpline, NaturalSplineOfACubicBetweenKnots) {
  // Closed form: the natural spline through (0,0), (1,1), (2,0) has y2 at the
  // middle knot solving 1*0 + 4*y2 + 0 = 6*(-1 - 1), so y2 = -3.
  const std::array<double, 3> x = {0.0, 1.0, 2.0};
  const std::array<double, 3> y = {0.0, 1.0, 0.0};
  std::array<double, 3> y2{};
  setup_cubic_spline(3, x.data(), y.data(), y2.data());
  EXPECT_NEAR(y2[1], -3.0, 1e-14);
  // On [0,1]: s = x + (x^3 - x)*(-3)/6 = 1.5 x - 0.5 x^3; beyond x = 2 the
  // mirrored cubic continues: s(2 + d) = -1.5 d + 0.5 d^3.
  EXPECT_NEAR(eval_cubic_spline(3, x.data(), y.data(), y2.data(), 0.5), 0.75 - 0.0625, 1e-14);
  // Here a = -1 and b = 2: a^3 - a is 0 and y2 at the last knot is 0, which leaves -1 * 1.
  EXPECT_NEAR(eval_cubic_spline(3, x.data(), y.data(), y2.data(), 3.0), -1.0, 1e-13);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(eval_cubic_spline(3, x.data(), y.data(), y2.data(), x[k]), y[k], 1e-15);
}

TEST(CubicSpline, EqualOrdinatesGiveAFlatInterval) {
  const std::array<double, 4> x = {0.0, 1.0, 2.0, 3.0};
  const std::array<double, 4> y = {0.0, 2.0, 2.0, 0.0};
  std::array<double, 4> y2{};
  setup_cubic_spline(4, x.data(), y.data(), y2.data());
  ASSERT_LT(y2[1], 0.0);  // the cubic would bulge above 2 between the knots
  for (double xq : {1.1, 1.5, 1.9}) EXPECT_EQ(eval_cubic_spline(4, x.data(), y.data(), y2.data(), xq), 2.0);
}

TEST(CubicSpline, DecreasingTableMatchesIncreasingOrder) {
  const std::array<double, 5> x = {0.1, 0.2, 0.35, 0.4, 0.45};
  const std::array<double, 5> y = {1.0, 1.4, 1.1, 2.0, 2.6};
  std::array<double, 5> xr{}, yr{}, y2{}, y2r{};
  for (int i = 0; i < 5; ++i) {
    xr[i] = x[4 - i];
    yr[i] = y[4 - i];
  }
  setup_cubic_spline(5, x.data(), y.data(), y2.data());
  setup_cubic_spline(5, xr.data(), yr.data(), y2r.data());
  // The queries run past both end knots, 0.1 and 0.45, so extrapolation is compared too.
  // Elimination starts from opposite ends in the two tables, hence a rounding tolerance rather
  // than equality.
  for (double xq = 0.05; xq <= 0.5; xq += 0.0125) {
    EXPECT_NEAR(eval_cubic_spline(5, x.data(), y.data(), y2.data(), xq),
                eval_cubic_spline(5, xr.data(), yr.data(), y2r.data(), xq), 1e-12)
        << xq;
  }
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(eval_cubic_spline(5, xr.data(), yr.data(), y2r.data(), xr[k]), yr[k], 1e-14);
}

}  // namespace
}  // namespace brevanto
