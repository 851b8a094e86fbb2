// The optimiser on standard bound-constrained problems, with the settings the
// main program passes unless a test says otherwise.
#include "optimiser/implicit_filtering.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "optimiser/test_support.hpp"

namespace brevanto {
namespace {

using testing_support::box;
using testing_support::Box;
using testing_support::OptimiserRun;

// A smooth bowl with its minimum value -5 at c, roughly the shape of minus
// F_merit near a good trim (five knots at the optimum), with a curvature of
// 60 per squared box width in every trim.  Scaled by fscale 6 its unit-box
// gradient is 20 dz, and a scale ends once the projected gradient is below
// termtol h = 0.5 h; at the last scale h = 0.1 * 2^-13 that leaves
// |dz| < 4e-7, or under 2e-7 in the trims' own units.
constexpr double kTrimTolerance = 2e-7;

TrialOutcome shifted_quadratic(const Box& x, const Box& c, const Box& l, const Box& u) {
  double f = -5.0;
  for (int i = 1; i <= 4; ++i) {
    const double t = (x(i) - c(i)) / (u(i) - l(i));
    f += 60.0 * t * t;
  }
  return {f, 0};
}

// Trim-like bounds: leech angle, twist, headsail camber, headsail twist.
void set_trim_bounds(OptimiserRun& r) {
  r.l = box({0.10, 0.05, 0.05, 0.10});
  r.u = box({0.50, 0.45, 0.15, 0.50});
  r.x = box({0.30, 0.25, 0.10, 0.30});
}

TEST(ImplicitFiltering, ShiftedQuadraticConvergesToItsMinimum) {
  const Box c = box({0.37, 0.19, 0.123, 0.21});
  OptimiserRun r;
  set_trim_bounds(r);
  r.objective = [&](const Box& x) { return shifted_quadratic(x, c, r.l, r.u); };
  r.run();
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(r.x(i), c(i), kTrimTolerance) << "X" << i;
  EXPECT_NEAR(r.f, -5.0, 1e-10);
  EXPECT_TRUE(r.console.empty());
  EXPECT_TRUE(r.channel.lines.empty());
  EXPECT_EQ(r.channel.opens, 0);
  r.expect_all_points_inside();
}

TEST(ImplicitFiltering, MinimumOutsideTheBoxEndsExactlyOnTheBound) {
  // Above the upper bound in X1, below the lower bound in X3.
  const Box c = box({0.80, 0.19, -0.20, 0.21});
  OptimiserRun r;
  set_trim_bounds(r);
  r.objective = [&](const Box& x) { return shifted_quadratic(x, c, r.l, r.u); };
  r.run();
  EXPECT_EQ(r.x(1), r.u(1));
  EXPECT_EQ(r.x(3), r.l(3));
  EXPECT_NEAR(r.x(2), c(2), kTrimTolerance);
  EXPECT_NEAR(r.x(4), c(4), kTrimTolerance);
  r.expect_all_points_inside();
}

double rosenbrock(const Box& x, int n) {
  double f = 0.0;
  for (int i = 1; i < n; ++i) f += 100.0 * std::pow(x(i + 1) - x(i) * x(i), 2) + std::pow(1.0 - x(i), 2);
  return f;
}

TEST(ImplicitFiltering, RosenbrockReachesASmallValue) {
  // Minimum 0 at (1, ..., 1), from the classic start (-1.2, 1, -1.2, 1).
  for (int n : {2, 4}) {
    for (int model : {1, 2}) {
      OptimiserRun r;
      r.params = trim_optimiser_parameters(1.0, 1000);
      r.params.n = n;
      r.params.option(1) = model;
      for (int i = 1; i <= n; ++i) {
        r.l(i) = -2.0;
        r.u(i) = 2.0;
        r.x(i) = i % 2 == 1 ? -1.2 : 1.0;
      }
      r.objective = [n](const Box& x) { return TrialOutcome{rosenbrock(x, n), 0}; };
      r.run();
      EXPECT_LT(r.f, 1e-5) << "n = " << n << ", model " << model;
      for (int i = 1; i <= n; ++i) EXPECT_NEAR(r.x(i), 1.0, 5e-3) << "n = " << n << ", model " << model;
      r.expect_all_points_inside();
    }
  }
}

}  // namespace
}  // namespace brevanto
