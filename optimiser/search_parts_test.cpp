// The parts of one search step on the unit box: unit-box mapping, stencil
// gradient, projected line search, quasi-Newton model and best-point jump.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "optimiser/line_search.hpp"
#include "optimiser/quasi_newton.hpp"
#include "optimiser/stencil_gradient.hpp"
#include "optimiser/test_support.hpp"
#include "optimiser/unit_box.hpp"

namespace brevanto {
namespace {

using testing_support::box;
using testing_support::Box;

// One call's context on the unit box itself (l = 0, u = 1, fscale 1), with an
// objective given on z and every evaluated point recorded.
struct UnitBoxCall {
  UnitBoxCall(int n, std::function<TrialOutcome(const Box&)> f) : n(n), objective(std::move(f)) {
    for (int i = 1; i <= n; ++i) u(i) = 1.0;
  }
  OptimiserCall call() { return OptimiserCall{n, u, l, 1.0, state, diag, recorder}; }

  int n;
  std::function<TrialOutcome(const Box&)> objective;
  std::vector<Box> points;
  std::function<TrialOutcome(const Box&)> recorder = [this](const Box& x) {
    points.push_back(x);
    return objective(x);
  };
  Box u{};
  Box l{};
  OptimiserState state{};
  testing_support::Workplace place;
  OptimiserDiagnostics diag{0, 0, 0, place.units()};
};

TEST(UnitBox, FacesMapExactlyAndPointsStayInsideTheBounds) {
  const Box l = box({0.1, -0.3, 0.05, 0.7});
  const Box u = box({0.3, 0.3, 0.15, 0.9});
  const Box x = unscale_variables(4, box({0.0, 1.0, 1.0, 0.0}), u, l);
  EXPECT_EQ(x, box({0.1, 0.3, 0.15, 0.7}));
  for (double t = 0.0; t <= 1.0; t += 1.0 / 64) {
    const Box y = unscale_variables(4, box({t, t, t, t}), u, l);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_GE(y(i), l(i));
      EXPECT_LE(y(i), u(i));
    }
    const Box z = scale_variables(4, y, u, l);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(z(i), t, 1e-14);
  }
}

TEST(UnitBox, ProjectedGradientNormCountsOnlyWhatTheBoxAllows) {
  // Interior: the plain root mean square of g.  On a face with g pushing out:
  // that component counts nothing; a long step is cut at the face.
  EXPECT_DOUBLE_EQ(compute_projected_gradient_norm(2, box({0.5, 0.5}), box({0.1, -0.2})), std::sqrt(0.05 / 2));
  EXPECT_DOUBLE_EQ(compute_projected_gradient_norm(2, box({0.0, 1.0}), box({0.3, -0.3})), 0.0);
  EXPECT_DOUBLE_EQ(compute_projected_gradient_norm(1, box({0.25}), box({5.0})), 0.25);
}

TEST(StencilGradient, CentralInsideOneSidedAtTheFaces) {
  // A plane a . z + 1 has every difference exact: the gradient is a wherever
  // the stencil sits, with n to 2n evaluations.
  const Box a = box({0.5, -2.0, 3.0, 0.25});
  auto plane = [&](const Box& z) {
    double f = 1.0;
    for (int i = 1; i <= 4; ++i) f += a(i) * z(i);
    return TrialOutcome{f, 0};
  };
  struct Case {
    Box z;
    int evaluations;
  };
  const double h = 0.125;
  for (const Case& c : {Case{box({0.5, 0.5, 0.5, 0.5}), 8}, Case{box({0.0, 1.0, 0.5, 0.0}), 5},
                        Case{box({h, 1.0 - h, 1.0, 0.9}), 6}}) {
    UnitBoxCall t(4, plane);
    OptimiserCall call = t.call();
    Box g{};
    (void)compute_stencil_gradient(call, c.z, plane(c.z).value, h, g);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(g(i), a(i), 1e-13) << "variable " << i;
    EXPECT_EQ(static_cast<int>(t.points.size()), c.evaluations);
    EXPECT_EQ(t.state.n_evaluations, c.evaluations);
  }
}

TEST(StencilGradient, OrderOfEvaluationIsLowerThenUpperPerVariable) {
  UnitBoxCall t(2, [](const Box&) { return TrialOutcome{0.0, 0}; });
  OptimiserCall call = t.call();
  Box g{};
  (void)compute_stencil_gradient(call, box({0.5, 0.5}), 0.0, 0.25, g);
  EXPECT_EQ(t.points, (std::vector<Box>{box({0.25, 0.5}), box({0.75, 0.5}), box({0.5, 0.25}), box({0.5, 0.75})}));
}

TEST(StencilGradient, FailureWhenNoNeighbourIsStrictlyBetter) {
  const double h = 0.25;
  // A bowl around the centre fails; a tie fails; one better point passes.
  auto bowl = [](const Box& z) { return TrialOutcome{(z(1) - 0.5) * (z(1) - 0.5) + (z(2) - 0.5) * (z(2) - 0.5), 0}; };
  auto flat = [](const Box&) { return TrialOutcome{1.0, 0}; };
  auto tilted = [](const Box& z) { return TrialOutcome{z(2), 0}; };
  struct Case {
    std::function<TrialOutcome(const Box&)> f;
    bool fails;
  };
  for (const Case& c : {Case{bowl, true}, Case{flat, true}, Case{tilted, false}}) {
    UnitBoxCall t(2, c.f);
    OptimiserCall call = t.call();
    Box g{};
    const Box z = box({0.5, 0.5});
    EXPECT_EQ(compute_stencil_gradient(call, z, c.f(z).value, h, g), c.fails);
  }
}

TEST(StencilGradient, AFailedNeighbourLooksSlightlyWorseThanTheWorstSuccess) {
  // Upper neighbour of variable 1 fails; the worst successful value is 2.5
  // (the upper neighbour of variable 2), so the failed one counts as
  // 2.5 + 2.5e-6 and the slope leads away from it.
  auto f = [](const Box& z) {
    if (z(1) > 0.6) return TrialOutcome{-50.0, 1};
    return TrialOutcome{z(1) + 4.0 * (z(2) - 0.5) + 1.0, 0};
  };
  UnitBoxCall t(2, f);
  OptimiserCall call = t.call();
  Box g{};
  const bool failed = compute_stencil_gradient(call, box({0.5, 0.5}), 1.5, 0.25, g);
  EXPECT_FALSE(failed);
  const double fbad = 2.5 + 2.5 * 1e-6;
  EXPECT_DOUBLE_EQ(g(1), (fbad - 1.25) / 0.5);
  EXPECT_DOUBLE_EQ(g(2), 4.0);
  // Every neighbour failing: the stencil fails, the central gradient is 0
  // and a one-sided one points away from the failures.
  UnitBoxCall all(2, [](const Box&) { return TrialOutcome{0.0, 1}; });
  OptimiserCall call2 = all.call();
  EXPECT_TRUE(compute_stencil_gradient(call2, box({0.5, 0.0}), -2.0, 0.25, g));
  EXPECT_EQ(g(1), 0.0);
  EXPECT_NEAR(g(2), 2.0 * 1e-6 / 0.25, 1e-15);
}

TEST(LineSearch, FullStepAcceptedWithOneEvaluation) {
  auto f = [](const Box& z) { return TrialOutcome{(z(1) - 0.6) * (z(1) - 0.6), 0}; };
  UnitBoxCall t(1, f);
  OptimiserCall call = t.call();
  const LineSearchResult r = search_projected_line(call, box({0.2}), f(box({0.2})).value, box({-0.8}), box({0.4}), 1e-5, 12);
  EXPECT_EQ(r.status, 0);
  EXPECT_DOUBLE_EQ(r.zt(1), 0.6);
  EXPECT_EQ(t.points.size(), 1u);
}

TEST(LineSearch, QuadraticCutLandsOnTheMinimumOfAParabola) {
  // f = 100 (z - 0.3)^2 from z = 0.2 along d = 0.7: the full step fails and
  // the quadratic through f(0), f'(0) and f(1) is f itself, whose minimum is
  // at lambda = 1/7, inside the clamp [0.1, 0.5].
  auto f = [](const Box& z) { return TrialOutcome{100.0 * (z(1) - 0.3) * (z(1) - 0.3), 0}; };
  UnitBoxCall t(1, f);
  OptimiserCall call = t.call();
  const LineSearchResult r = search_projected_line(call, box({0.2}), 1.0, box({-20.0}), box({0.7}), 1e-5, 12);
  EXPECT_EQ(r.status, 1);
  EXPECT_NEAR(r.zt(1), 0.3, 1e-15);
  EXPECT_NEAR(r.ft, 0.0, 1e-25);
  EXPECT_EQ(t.points.size(), 2u);
}

TEST(LineSearch, CubicCutLandsOnTheMinimumOfACubic) {
  // phi(lambda) = -2 lambda^3 + 3 lambda^2 - lambda along d = 1 from z = 0
  // (slope -1).  The full step and the quadratic cut to 0.5 both give 0 and
  // fail; the cubic through f(0), f'(0), f(1) and f(0.5) is phi itself, so the
  // second cut lands on its minimiser (3 - sqrt 3)/6, where phi = -sqrt 3/18.
  auto f = [](const Box& z) {
    const double t = z(1);
    return TrialOutcome{-2.0 * t * t * t + 3.0 * t * t - t, 0};
  };
  UnitBoxCall t(1, f);
  OptimiserCall call = t.call();
  const LineSearchResult r = search_projected_line(call, box({0.0}), 0.0, box({-1.0}), box({1.0}), 1e-5, 12);
  ASSERT_EQ(t.points.size(), 3u);
  EXPECT_EQ(t.points[0](1), 1.0);
  EXPECT_EQ(t.points[1](1), 0.5);
  EXPECT_NEAR(t.points[2](1), (3.0 - std::sqrt(3.0)) / 6.0, 1e-15);
  EXPECT_EQ(r.status, 2);
  EXPECT_NEAR(r.ft, -std::sqrt(3.0) / 18.0, 1e-15);
}

TEST(LineSearch, AStepThatLeavesTheBoxIsHalvedFirst) {
  // From 0.5 along 0.8 the full step leaves the box: the trial is projected
  // onto the face, then lambda is halved (0.5 + 0.4 = 0.9), not interpolated.
  auto f = [](const Box& z) { return TrialOutcome{z(1) >= 0.95 ? 10.0 : -z(1), 0}; };
  UnitBoxCall t(1, f);
  OptimiserCall call = t.call();
  const LineSearchResult r = search_projected_line(call, box({0.5}), -0.5, box({-1.0}), box({0.8}), 1e-5, 12);
  ASSERT_EQ(t.points.size(), 2u);
  EXPECT_EQ(t.points[0](1), 1.0);
  EXPECT_DOUBLE_EQ(t.points[1](1), 0.9);
  EXPECT_EQ(r.status, 1);
}

TEST(LineSearch, FailsAfterTheCutLimitWithTheValueItStartedFrom) {
  // Uphill everywhere: maxcuts 1 allows two evaluations, maxcuts 12 thirteen.
  auto f = [](const Box& z) { return TrialOutcome{z(1), 0}; };
  for (int maxcuts : {1, 12}) {
    UnitBoxCall t(1, f);
    OptimiserCall call = t.call();
    const LineSearchResult r = search_projected_line(call, box({0.5}), 0.5, box({-1.0}), box({0.3}), 1e-9, maxcuts);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.ft, 0.5);
    EXPECT_EQ(static_cast<int>(t.points.size()), maxcuts + 1);
    EXPECT_LT(r.zt(1), 0.8);  // the last trial point
  }
}

TEST(LineSearch, CutsThatRepeatAPointOrAreTooShortCostNoEvaluation) {
  // On the lower face in X1 with the direction pushing out, and a tiny move
  // in X2: every cut projects within 1e-12 of the first trial and is not
  // evaluated again, so the search fails after one evaluation.
  auto kink = [](const Box& z) { return TrialOutcome{1.0 + 1e3 * std::fabs(z(2) - 0.5), 0}; };
  UnitBoxCall t(2, kink);
  OptimiserCall call = t.call();
  LineSearchResult r = search_projected_line(call, box({0.0, 0.5}), 1.0, box({1.0, -1e-3}), box({-0.5, 1e-13}), 1e-5, 12);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(t.points.size(), 1u);
  // A cut whose step falls below 0.01 minh in root mean square is not
  // evaluated and ends the search.
  auto vee = [](const Box& z) { return TrialOutcome{1.0 + std::fabs(z(1) - 0.5), 0}; };
  UnitBoxCall t2(1, vee);
  OptimiserCall call2 = t2.call();
  r = search_projected_line(call2, box({0.5}), 1.0, box({-1.0}), box({1e-6}), 1e-3, 12);
  EXPECT_EQ(r.status, -1);
  EXPECT_EQ(r.ft, 1.0);
  EXPECT_EQ(t2.points.size(), 1u);
}

TEST(LineSearch, ACubicWithoutARealMinimiserHalvesTheStep) {
  // X2 sits on its upper face and the direction pushes it out, so the
  // projected step sees only the X1 part of the slope: the trials can fail the
  // decrease test while lying below the line f + lambda slope.  Values
  // -0.18 at lambda 1 and -0.088 at 0.5 give the cubic a = -0.056, b = 0.076
  // and b^2 - 3 a slope < 0; the next trial is then half the step, 0.25.
  auto f = [](const Box& z) {
    if (z(1) > 0.65) return TrialOutcome{-0.18, 0};
    if (z(1) > 0.58) return TrialOutcome{-0.088, 0};
    return TrialOutcome{-0.2, 0};
  };
  UnitBoxCall t(2, f);
  OptimiserCall call = t.call();
  const Box g = box({-2e4, 2e4 - 1.0});
  const Box d = box({0.2, 0.2});
  const LineSearchResult r = search_projected_line(call, box({0.5, 1.0}), 0.0, g, d, 1e-5, 12);
  ASSERT_EQ(t.points.size(), 3u);
  EXPECT_NEAR(t.points[0](1), 0.7, 1e-15);
  EXPECT_NEAR(t.points[1](1), 0.6, 1e-15);
  EXPECT_NEAR(t.points[2](1), 0.55, 1e-15);
  for (const Box& p : t.points) EXPECT_EQ(p(2), 1.0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.ft, -0.2);
}

TEST(QuasiNewton, UpdatesSatisfyTheSecantCondition) {
  // BFGS keeps H y = s, the rank-one update B s = y, for any pair with
  // y . s > 0 and no bound-blocked variable.
  const Box z = box({0.3, 0.4, 0.5, 0.6});
  const Box zt = box({0.35, 0.38, 0.56, 0.61});
  const Box g = box({0.2, -0.1, 0.4, 0.05});
  const Box gt = box({0.3, -0.05, 0.7, 0.02});
  Box s{}, y{};
  for (int i = 1; i <= 4; ++i) {
    s(i) = zt(i) - z(i);
    y(i) = gt(i) - g(i);
  }
  ASSERT_GT(dot(4, y, s), 0.0);
  UnitBoxCall t(4, nullptr);
  for (int model : {1, 2}) {
    OptimiserMatrix m{};
    set_identity_matrix(4, m);
    update_quasi_newton(4, z, zt, g, gt, model, 2, 1e-12, m, t.diag);
    const Box& from = model == 2 ? y : s;
    const Box& to = model == 2 ? s : y;
    for (int i = 1; i <= 4; ++i) {
      double mi = 0.0;
      for (int j = 1; j <= 4; ++j) mi += m(i, j) * from(j);
      EXPECT_NEAR(mi, to(i), 1e-14) << "model " << model << ", row " << i;
      for (int j = 1; j <= 4; ++j) EXPECT_DOUBLE_EQ(m(i, j), m(j, i));
    }
  }
}

TEST(QuasiNewton, ResetsAndBoundBlockedVariables) {
  UnitBoxCall t(2, nullptr);
  OptimiserMatrix m{};
  // Negative curvature resets H to the identity.
  set_identity_matrix(2, m);
  m(1, 2) = m(2, 1) = 0.3;
  update_quasi_newton(2, box({0.4, 0.4}), box({0.5, 0.4}), box({1.0, 0.0}), box({0.5, 0.0}), 2, 2, 1e-12, m, t.diag);
  EXPECT_EQ(m(1, 1), 1.0);
  EXPECT_EQ(m(1, 2), 0.0);
  EXPECT_EQ(m(2, 2), 1.0);
  // A variable that becomes blocked on the upper face gets a unit row and
  // column; with reset 1 the change of blocked set resets M instead.
  const Box z = box({0.4, 0.9}), zt = box({0.5, 1.0}), g = box({0.1, -0.2}), gt = box({0.3, -0.1});
  set_identity_matrix(2, m);
  update_quasi_newton(2, z, zt, g, gt, 2, 2, 1e-12, m, t.diag);
  EXPECT_EQ(m(2, 2), 1.0);
  EXPECT_EQ(m(1, 2), 0.0);
  EXPECT_EQ(m(2, 1), 0.0);
  EXPECT_NE(m(1, 1), 1.0);  // the free variable was updated
  set_identity_matrix(2, m);
  m(1, 1) = 7.0;
  update_quasi_newton(2, z, zt, g, gt, 2, 1, 1e-12, m, t.diag);
  EXPECT_EQ(m(1, 1), 1.0);
}

TEST(QuasiNewton, DirectionFromTheModel) {
  UnitBoxCall t(2, nullptr);
  OptimiserMatrix m{};
  Box d{};
  // Model 1 with B = diag(4, 0.5): d = -B^-1 g.
  set_identity_matrix(2, m);
  m(1, 1) = 4.0;
  m(2, 2) = 0.5;
  ASSERT_TRUE(solve_model_hessian_direction(2, box({2.0, -1.0}), 1e-3, m, 1, t.diag, d));
  EXPECT_DOUBLE_EQ(d(1), -0.5);
  EXPECT_DOUBLE_EQ(d(2), 2.0);
  EXPECT_EQ(m(1, 1), 4.0);  // B is kept
  // A B with a negative pivot: d = -g exactly, and B becomes the identity.
  m(2, 2) = -1.0;
  ASSERT_TRUE(solve_model_hessian_direction(2, box({2.0, -1.0}), 1e-3, m, 1, t.diag, d));
  EXPECT_EQ(d, box({-2.0, 1.0}));
  EXPECT_EQ(m(1, 1), 1.0);
  EXPECT_EQ(m(2, 2), 1.0);
  // A short direction is stretched to root mean square h, a long one kept.
  set_identity_matrix(2, m);
  ASSERT_TRUE(solve_model_hessian_direction(2, box({3e-4, 4e-4}), 0.1, m, 2, t.diag, d));
  EXPECT_NEAR(d(1), -0.1 * 3.0 / std::sqrt(12.5), 1e-15);
  EXPECT_NEAR(d(2), -0.1 * 4.0 / std::sqrt(12.5), 1e-15);
  // A zero direction cannot be stretched.
  m(1, 1) = 0.0;
  EXPECT_FALSE(solve_model_hessian_direction(2, box({1.0, 0.0}), 0.1, m, 2, t.diag, d));
}

TEST(BestPointJump, JumpsOnlyToAStrictlyBetterPoint) {
  UnitBoxCall t(2, nullptr);
  t.l = box({1.0, -1.0});
  t.u = box({3.0, 1.0});
  OptimiserCall call = t.call();
  call.fscale = 4.0;
  t.state.opt_best_value = -8.0;
  t.state.opt_best_point = box({2.5, 0.0});
  ValueHistory history;
  Box z = box({0.1, 0.1});
  double fz = -2.0;  // -8 in the objective's units: a tie
  EXPECT_FALSE(take_best_point_seen(call, z, fz, history));
  EXPECT_EQ(history.count, 0);
  fz = -1.5;
  EXPECT_TRUE(take_best_point_seen(call, z, fz, history));
  EXPECT_EQ(fz, -2.0);
  EXPECT_EQ(z, box({0.75, 0.5}));
  ASSERT_EQ(history.count, 1);
  EXPECT_EQ(history.values(1), -8.0);
}

TEST(BestPointJump, TheIterateThatIsTheBestPointStaysPut) {
  // The iterate carries the scaled value f / fscale of the very evaluation
  // that set the best value f.  Scaling back, fscale (f / fscale), can land
  // one unit in the last place above f; that must not count as a better
  // point elsewhere.
  for (const double f : {-3.8264074468973805, -4.25}) {
    UnitBoxCall t(1, nullptr);
    OptimiserCall call = t.call();
    call.fscale = 6.0;
    t.state.opt_best_value = f;
    t.state.opt_best_point = box({0.3});
    ValueHistory history;
    Box z = box({0.3});
    double fz = f / 6.0;
    EXPECT_FALSE(take_best_point_seen(call, z, fz, history)) << f;
    EXPECT_EQ(history.count, 0);
  }
  ASSERT_GT(6.0 * (-3.8264074468973805 / 6.0), -3.8264074468973805);
}

TEST(ValueHistoryTest, KeepsTheFirstThreeHundredValues) {
  ValueHistory history;
  for (int k = 1; k <= 400; ++k) history.append(k);
  EXPECT_EQ(history.count, 300);
  EXPECT_EQ(history.values(300), 300.0);
}

}  // namespace
}  // namespace brevanto
