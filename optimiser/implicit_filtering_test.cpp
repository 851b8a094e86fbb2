// The optimiser on standard bound-constrained problems, with the settings the
// main program passes unless a test says otherwise.
#include "optimiser/implicit_filtering.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// Evaluations of a whole call with the main program's settings on the bowl
// below, with its minimum inside the bounds and outside them.
constexpr int kShiftedQuadraticEvaluations = 134;
constexpr int kOutsideEvaluations = 128;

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
  EXPECT_TRUE(r.console().empty());
  EXPECT_FALSE(r.place->has_file("optimiser.out"));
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

// Deterministic noise in [-1, 1] from the bits of the point, so that a point
// evaluated twice gets the same value.
double noise(const Box& x) {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 1; i <= 4; ++i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x(i), sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
    h ^= h >> 29;
  }
  return static_cast<double>(h % 2000001) / 1000000.0 - 1.0;
}

TEST(ImplicitFiltering, NoisyQuadraticEndsNearTheTrueMinimum) {
  // Noise of 1e-3 knots on a bowl of curvature 60 per squared box width:
  // values within the noise lie within sqrt(2e-3 / 60) = 0.006 box widths
  // of the minimum.
  const Box c = box({0.37, 0.19, 0.123, 0.21});
  OptimiserRun r;
  set_trim_bounds(r);
  r.objective = [&](const Box& x) {
    TrialOutcome t = shifted_quadratic(x, c, r.l, r.u);
    t.value += 1e-3 * noise(x);
    return t;
  };
  r.run();
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(r.x(i), c(i), 0.02 * (r.u(i) - r.l(i))) << "X" << i;
  EXPECT_LT(r.f, -5.0 + 2e-3);
  r.expect_all_points_inside();
}

TEST(ImplicitFiltering, NeverReturnsAPointWhereTheObjectiveFails) {
  // The smooth minimum lies at X1 = 0.37, inside a region where every
  // evaluation fails (no coupled solution, or the rig fouls the headsail).
  for (int failure_status : {1, 10}) {
    const Box c = box({0.37, 0.19, 0.123, 0.21});
    OptimiserRun r;
    set_trim_bounds(r);
    r.objective = [&](const Box& x) {
      if (x(1) > 0.35) return TrialOutcome{1.0, failure_status};
      return shifted_quadratic(x, c, r.l, r.u);
    };
    r.run();
    EXPECT_LE(r.x(1), 0.35) << "status " << failure_status;
    EXPECT_GT(r.x(1), 0.34) << "status " << failure_status;
    EXPECT_NEAR(r.x(2), c(2), 1e-3);
    // On the edge of the region: -5 + 60 (0.02 / 0.4)^2.
    EXPECT_NEAR(r.f, -4.85, 1e-3);
    const auto* best = r.best_success();
    ASSERT_NE(best, nullptr);
    EXPECT_DOUBLE_EQ(r.f, best->outcome.value);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(r.x(i), best->x(i), 1e-15);
    r.expect_all_points_inside();
  }
}

TEST(ImplicitFiltering, AFailedStartIsLeftForTheBestPoint) {
  const Box c = box({0.37, 0.19, 0.123, 0.21});
  OptimiserRun r;
  set_trim_bounds(r);
  const Box start = r.x;
  r.objective = [&](const Box& x) {
    if (x == start) return TrialOutcome{-100.0, 1};  // a value that must be ignored
    return shifted_quadratic(x, c, r.l, r.u);
  };
  r.run();
  ASSERT_EQ(r.evaluations.front().x, start);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(r.x(i), c(i), kTrimTolerance) << "X" << i;
  EXPECT_NEAR(r.f, -5.0, 1e-10);
}

TEST(ImplicitFiltering, ReturnsTheBestValueEvaluatedAndItsPoint) {
  // Rosenbrock stops on the budget, far from its minimum, with the best point
  // seen somewhere along the way.
  for (int budget : {40, 90, 250}) {
    OptimiserRun r;
    r.params = trim_optimiser_parameters(3.0, budget);
    r.params.n = 2;
    r.l = box({-2.0, -2.0});
    r.u = box({2.0, 2.0});
    r.x = box({-1.2, 1.0});
    r.objective = [](const Box& x) { return TrialOutcome{rosenbrock(x, 2), 0}; };
    r.run();
    const auto* best = r.best_success();
    ASSERT_NE(best, nullptr);
    EXPECT_DOUBLE_EQ(r.f, best->outcome.value) << "budget " << budget;
    EXPECT_NEAR(r.x(1), best->x(1), 1e-15);
    EXPECT_NEAR(r.x(2), best->x(2), 1e-15);
    EXPECT_EQ(r.state.opt_best_value, best->outcome.value);
    EXPECT_EQ(r.state.n_evaluations, static_cast<int>(r.evaluations.size()));
  }
}

TEST(ImplicitFiltering, BudgetIsPassedByAtMostOneIteration) {
  // The budget is tested before each scale and each iteration; the last
  // iteration can add a full line search (maxcuts + 1) and a stencil (2n).
  for (int model : {0, 2}) {
    for (int budget : {1, 7, 30, 111, 250}) {
      OptimiserRun r;
      r.params = trim_optimiser_parameters(1.0, budget);
      r.params.option(1) = model;
      for (int i = 1; i <= 4; ++i) {
        r.l(i) = -2.0;
        r.u(i) = 2.0;
        r.x(i) = i % 2 == 1 ? -1.2 : 1.0;
      }
      r.objective = [](const Box& x) { return TrialOutcome{rosenbrock(x, 4), 0}; };
      r.run();
      const int used = r.state.n_evaluations;
      EXPECT_GE(used, budget) << "model " << model << ", budget " << budget;
      EXPECT_LE(used, budget + r.params.maxcuts + 2 * 4) << "model " << model << ", budget " << budget;
      if (budget == 1) {
        EXPECT_EQ(used, 1);  // the start value alone
      }
      r.expect_all_points_inside();
    }
  }
}

TEST(ImplicitFiltering, EveryModelAndResetRuleConverges) {
  const Box c = box({0.37, 0.19, 0.123, 0.21});
  for (int model : {0, 1, 2}) {
    for (int reset : {0, 1, 2}) {
      for (int jumps : {0, 3}) {
        OptimiserRun r;
        set_trim_bounds(r);
        r.params.option(1) = model;
        r.params.option(4) = reset;
        r.params.option(2) = jumps;
        r.objective = [&](const Box& x) { return shifted_quadratic(x, c, r.l, r.u); };
        r.run();
        for (int i = 1; i <= 4; ++i) {
          EXPECT_NEAR(r.x(i), c(i), kTrimTolerance) << "model " << model << ", reset " << reset << ", jumps " << jumps;
        }
        EXPECT_TRUE(r.console().empty());
      }
    }
  }
}

TEST(ImplicitFiltering, CentreStartAndDefaultsComeBackFilledIn) {
  const Box c = box({0.37, 0.19, 0.123, 0.21});
  OptimiserRun r;
  set_trim_bounds(r);
  r.x = box({0.11, 0.44, 0.06, 0.49});
  r.params.fscale = 0.0;  // under one knot: the search runs on unscaled values
  r.params.maxit(1) = 0;
  r.params.maxit(2) = 0;
  r.params.termtol = 0.0;
  r.params.maxcuts = 0;
  r.params.option(3) = 1;
  r.objective = [&](const Box& x) { return shifted_quadratic(x, c, r.l, r.u); };
  r.run();
  EXPECT_EQ(r.params.fscale, 1.0);
  EXPECT_EQ(r.params.maxit(1), 100);
  EXPECT_EQ(r.params.maxit(2), 1600);
  EXPECT_EQ(r.params.termtol, 1.0);
  EXPECT_EQ(r.params.maxcuts, 3);
  EXPECT_EQ(r.evaluations.front().x, box({0.30, 0.25, 0.10, 0.30}));
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(r.x(i), c(i), 1e-5) << "X" << i;
}

TEST(ImplicitFiltering, AZeroDirectionEndsTheScale) {
  // An order-dependent objective, like the trim objective whose solves start
  // from the best state so far.  From (0, 0.5) on the lower face of z1 the
  // first step reaches (0, 1); the surface then changes so that z1 is no
  // longer pushed out of the box and z2 is flat.  The BFGS update leaves z1's
  // row of H cleared (it was blocked), so the next direction is zero: the
  // scale ends there instead of stretching a zero direction.
  int calls = 0;
  OptimiserRun r;
  r.params = trim_optimiser_parameters(1.0, 100);
  r.params.n = 2;
  r.params.minh = 0.1;  // one scale only
  r.params.option(2) = 0;
  r.params.option(4) = 2;
  r.l = box({0.0, 0.0});
  r.u = box({1.0, 1.0});
  r.x = box({0.0, 0.5});
  r.objective = [&](const Box& z) {
    ++calls;
    if (calls <= 5) return TrialOutcome{z(1) + 2.0 * (1.0 - z(2)) + 0.04, 0};
    return TrialOutcome{0.04 - z(1), 0};
  };
  r.run();
  EXPECT_EQ(r.state.n_evaluations, 7);
  EXPECT_EQ(r.x, box({0.0, 1.0}));
  EXPECT_EQ(r.f, 0.04);
}

// A call on one variable in [0, 1] from 0.5 with the program's settings,
// fscale 1, the smallest scale minh and the jump option.
OptimiserRun one_variable_run(double minh, int jumps) {
  OptimiserRun r;
  r.params = trim_optimiser_parameters(1.0, 100);
  r.params.n = 1;
  r.params.minh = minh;
  r.params.option(2) = jumps;
  r.l = box({0.0});
  r.u = box({1.0});
  r.x = box({0.5});
  return r;
}

// One variable: 0.5 is worth 0, its neighbour 0.4 -1, 0.6 1, every other
// point 2 (a line search from 0.5 finds nothing better than its stencil).
TrialOutcome lower_neighbour_better(const Box& x) {
  if (x(1) == 0.5) return TrialOutcome{0.0, 0};
  if (x(1) == 0.4) return TrialOutcome{-1.0, 0};
  if (x(1) == 0.6) return TrialOutcome{1.0, 0};
  return TrialOutcome{2.0, 0};
}

TEST(ImplicitFiltering, AFailedLineSearchIsOverruledByABetterStencilPoint) {
  // One variable on [0, 1], one scale h = 0.1, start 0.5 (value 0).  The
  // stencil finds 0.4 better (-1) and 0.6 worse (1); every other point is
  // worse still (2), so the line search fails.  With jumps after every line
  // search the iterate moves to 0.4 and the search goes on there with a new
  // stencil (0.3 and 0.5); with jumps only after a scale the scale simply
  // ends, and 0.4 is taken then, without a stencil around it.
  for (int jumps : {3, 2}) {
    OptimiserRun r = one_variable_run(0.1, jumps);
    r.objective = lower_neighbour_better;
    r.run();
    EXPECT_EQ(r.x(1), 0.4) << "jumps " << jumps;
    EXPECT_EQ(r.f, -1.0) << "jumps " << jumps;
    const bool stencil_at_best = std::any_of(r.evaluations.begin(), r.evaluations.end(),
                                             [](const auto& e) { return std::fabs(e.x(1) - 0.3) < 1e-12; });
    EXPECT_EQ(stencil_at_best, jumps == 3) << "jumps " << jumps;
    if (jumps == 3) {
      EXPECT_EQ(r.evaluations.back().x(1), 0.5);
    }
  }
}

TEST(ImplicitFiltering, BestPointIsTakenAfterEveryScaleFromOptionTwoOn) {
  // Two scales (h = 0.1, then 0.05) from 0.5 (value 0): the stencil finds 0.4
  // better (-1), every point but 0.5, 0.4 and 0.6 is worse (2), so the line
  // search fails and the first scale ends.  Option 2 moves to 0.4 before the
  // second scale, whose stencil then lies at 0.35 and 0.45; option 1 keeps
  // 0.5 (stencil 0.45 and 0.55) and takes 0.4 only at the end; option 0
  // never moves.
  struct Case {
    int jumps;
    double second_stencil_lower;
    double result;
  };
  for (const Case& c : {Case{2, 0.35, 0.4}, Case{1, 0.45, 0.4}, Case{0, 0.45, 0.5}}) {
    SCOPED_TRACE(c.jumps);
    OptimiserRun r = one_variable_run(0.05, c.jumps);
    r.objective = lower_neighbour_better;
    r.run();
    // The second scale's stencil: the first lower neighbour at distance 0.05.
    const auto second = std::find_if(r.evaluations.begin(), r.evaluations.end(), [](const auto& e) {
      return std::fabs(e.x(1) - 0.35) < 1e-12 || std::fabs(e.x(1) - 0.45) < 1e-12;
    });
    ASSERT_NE(second, r.evaluations.end());
    EXPECT_NEAR(second->x(1), c.second_stencil_lower, 1e-12);
    EXPECT_EQ(r.x(1), c.result);
  }
}

TEST(ImplicitFiltering, AnEqualValueLaterDoesNotReplaceTheBestPoint) {
  // From 0.5 (value 0) both stencil neighbours are worth -1: the gradient is
  // zero, the scale converges at once, and the jump after it takes the
  // earlier of the two equal points, the lower neighbour 0.4.
  OptimiserRun r = one_variable_run(0.1, 3);
  r.objective = [](const Box& x) {
    if (x(1) == 0.5) return TrialOutcome{0.0, 0};
    if (std::fabs(x(1) - 0.5) < 0.1 + 1e-12) return TrialOutcome{-1.0, 0};
    return TrialOutcome{2.0, 0};
  };
  r.run();
  ASSERT_EQ(r.state.n_evaluations, 3);
  EXPECT_EQ(r.x(1), 0.4);
  EXPECT_EQ(r.state.opt_best_point(1), 0.4);
  EXPECT_EQ(r.f, -1.0);
}

TEST(ImplicitFiltering, ConvergingRunsSpendTheirKnownEvaluations) {
  // The main program's settings on the trim-like bowl, with its minimum
  // inside the box and outside it: the evaluation count and the end point of
  // each run are fixed by the algorithm (the counts are those of this
  // implementation, reviewed when the bowls were set up; the end points lie
  // within the tolerance of the last scale of the true minimum).
  struct Case {
    Box centre;
    int evaluations;
  };
  const Case cases[] = {
      {box({0.37, 0.19, 0.123, 0.21}), kShiftedQuadraticEvaluations},
      {box({0.80, 0.19, -0.20, 0.21}), kOutsideEvaluations},
  };
  for (const Case& c : cases) {
    OptimiserRun r;
    set_trim_bounds(r);
    r.objective = [&](const Box& x) { return shifted_quadratic(x, c.centre, r.l, r.u); };
    r.run();
    EXPECT_EQ(r.state.n_evaluations, c.evaluations);
    for (int i = 1; i <= 4; ++i) {
      const double expected = std::clamp(c.centre(i), r.l(i), r.u(i));
      EXPECT_NEAR(r.x(i), expected, kTrimTolerance) << "X" << i;
    }
  }
}

}  // namespace
}  // namespace brevanto
