#include "hydro/boundary_layer_integrator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "testing/allocation_counter.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kFailed = 6;  // what the boundary layer's right-hand sides return on failure

BlVector vec(std::initializer_list<double> v) {
  BlVector y{};
  int i = 1;
  for (double x : v) y[i++] = x;
  return y;
}

// y' = -lambda y, failing like the boundary layer does when the thickness
// is not positive.
struct Decay {
  double lambda = 1.0;
  int calls = 0;
  int operator()(double, const BlVector& y, BlVector& dydx, int mode, double, double, int) {
    ++calls;
    if (y[1] <= 0.0) return kFailed;
    for (int i = 1; i <= mode; ++i) dydx[i] = -lambda * i * y[i];
    return 0;
  }
};

// y1' = y2, y2' = -w^2 y1.
struct Oscillator {
  double w = 1.0;
  int operator()(double, const BlVector& y, BlVector& dydx, int, double, double, int) const {
    dydx[1] = y[2];
    dydx[2] = -w * w * y[1];
    return 0;
  }
};

struct Outcome {
  BlOdeStatus status;
  BlVector y;
  int n_ok;
  int n_bad;
};

template <class Rhs>
Outcome integrate(Rhs& rhs, BulirschStoerState& s, BlVector y, int nv, double x1, double x2, double h1,
              double h_min = 1e-10, double eps = 1e-8) {
  Outcome r{};
  r.status = integrate_bl_ode(rhs, s, y, nv, x1, x2, eps, h1, h_min, r.n_ok, r.n_bad, 3.0, 0.5, 41);
  r.y = y;
  return r;
}

TEST(BoundaryLayerIntegrator, ExponentialDecayMatchesClosedFormForEveryEquationCount) {
  // y_i' = -i y_i with y_i(0) = 1 gives y_i(x) = exp(-i x); components above
  // nv must come back untouched.
  for (int nv = 1; nv <= kBlMaxEquations; ++nv) {
    SCOPED_TRACE(nv);
    BulirschStoerState s;
    Decay rhs;
    BlVector y0 = vec({1, 1, 1, 1, 1, 1, 1});
    for (int i = nv + 1; i <= kBlMaxEquations; ++i) y0[i] = 42.0 + i;
    const long before = testing::heap_allocations();
    Outcome r = integrate(rhs, s, y0, nv, 0.0, 2.0, 0.1);
    EXPECT_EQ(testing::heap_allocations(), before);
    ASSERT_EQ(r.status, BlOdeStatus::ok);
    // Each step holds its error below 1e-8 of 0.01|y| + |h y'|.
    for (int i = 1; i <= nv; ++i) EXPECT_NEAR(r.y[i] / std::exp(-2.0 * i), 1.0, 2e-6) << i;
    for (int i = nv + 1; i <= kBlMaxEquations; ++i) EXPECT_EQ(r.y[i], 42.0 + i);
    EXPECT_GT(r.n_ok, 0);
  }
}

TEST(BoundaryLayerIntegrator, PassesModeAndContextToTheRightHandSides) {
  BulirschStoerState s;
  int bad = 0;
  auto rhs = [&](double, const BlVector& y, BlVector& dydx, int mode, double boat_speed, double arc_offset,
                 int count) {
    if (mode != 2 || boat_speed != 3.0 || arc_offset != 0.5 || count != 41) ++bad;
    dydx[1] = -y[1];
    dydx[2] = 0.0;
    return 0;
  };
  Outcome r = integrate(rhs, s, vec({1, 1}), 2, 0.0, 1.0, 0.5);
  ASSERT_EQ(r.status, BlOdeStatus::ok);
  EXPECT_EQ(bad, 0);
}

TEST(BoundaryLayerIntegrator, HarmonicOscillatorForwardAndBackward) {
  // y1 = cos(w x), y2 = -w sin(w x) through x = 0; several periods either way.
  struct Case {
    double x1, x2;
  };
  const double w = 2.0;
  for (Case c : {Case{0.0, 3.0 * kPi}, Case{0.0, -3.0 * kPi}, Case{0.0, 7.3}}) {
    SCOPED_TRACE(c.x2);
    BulirschStoerState s;
    Oscillator rhs{w};
    Outcome r = integrate(rhs, s, vec({1.0, 0.0}), 2, c.x1, c.x2, 0.05);
    ASSERT_EQ(r.status, BlOdeStatus::ok);
    EXPECT_NEAR(r.y[1], std::cos(w * c.x2), 1e-7);
    EXPECT_NEAR(r.y[2], -w * std::sin(w * c.x2), 2e-7);
    // A smooth solution is crossed in long high-order steps: raising the
    // order pays off here, and a control that stays at low order needs
    // several times as many steps.
    EXPECT_LE(r.n_ok + r.n_bad, 20);
  }
}

TEST(BoundaryLayerIntegrator, RightHandSidesSeeTheArcPositionOfEachEvaluation) {
  // The boundary-layer equations change along the hull, so every midpoint
  // evaluation must be made at its own arc position: y1' = cos x gives
  // y1 = sin x, y2' = -2 x y2 gives y2 = exp(x1^2 - x^2), from x1 != 0 either
  // way.  The error is held per step relative to the values at its start, so
  // it is checked in absolute terms where y2 decays and relative where it grows.
  auto rhs = [](double x, const BlVector& y, BlVector& dydx, int, double, double, int) {
    dydx[1] = std::cos(x);
    dydx[2] = -2.0 * x * y[2];
    return 0;
  };
  struct Case {
    double x1, x2;
  };
  for (Case c : {Case{0.3, 2.5}, Case{2.5, 0.3}, Case{-1.0, 1.7}}) {
    SCOPED_TRACE(c.x2);
    BulirschStoerState s;
    Outcome r = integrate(rhs, s, vec({std::sin(c.x1), 1.0}), 2, c.x1, c.x2, 0.1);
    ASSERT_EQ(r.status, BlOdeStatus::ok);
    EXPECT_NEAR(r.y[1], std::sin(c.x2), 1e-8);
    const double y2 = std::exp(c.x1 * c.x1 - c.x2 * c.x2);
    EXPECT_NEAR(r.y[2], y2, 1e-8 * std::max(1.0, y2));
  }
}

TEST(BoundaryLayerIntegrator, StiffishLinearSystemWithFastAndSlowModes) {
  // y1' = -y1, y2' = -500 y2 + 499 y1 from (1, 2):
  // y1 = exp(-x), y2 = exp(-x) + exp(-500 x).
  auto rhs = [](double, const BlVector& y, BlVector& dydx, int, double, double, int) {
    dydx[1] = -y[1];
    dydx[2] = -500.0 * y[2] + 499.0 * y[1];
    return 0;
  };
  for (double x2 : {0.002, 0.01, 1.0, 5.0}) {
    SCOPED_TRACE(x2);
    BulirschStoerState s;
    Outcome r = integrate(rhs, s, vec({1.0, 2.0}), 2, 0.0, x2, 0.1);
    ASSERT_EQ(r.status, BlOdeStatus::ok);
    EXPECT_NEAR(r.y[1] / std::exp(-x2), 1.0, 1e-7);
    EXPECT_NEAR(r.y[2] / (std::exp(-x2) + std::exp(-500.0 * x2)), 1.0, 1e-7);
    EXPECT_LT(r.n_ok + r.n_bad, 2000);
  }
}

TEST(BoundaryLayerIntegrator, FailuresLeaveTheStateVectorAsOnEntry) {
  struct Case {
    const char* what;
    double x2, h1, h_min, fail_from_x;
    BlOdeStatus expected;
  };
  const Case cases[] = {
      // The step is cut to x2 - x = 0, and x + 0 = x.
      {"zero-length interval", 0.0, 0.1, 1e-10, 1e30, BlOdeStatus::step_underflow},
      // A step may grow at most tenfold, so a first step of 0.01 cannot
      // propose 0.2.
      {"next step below minimum", 10.0, 0.01, 0.2, 1e30, BlOdeStatus::step_below_minimum},
      {"right-hand side fails at once", 1.0, 0.1, 1e-10, -1.0, static_cast<BlOdeStatus>(kFailed)},
      // Fails inside a midpoint sequence, part-way through the interval.
      {"right-hand side fails inside a step", 1.0, 0.1, 1e-10, 0.55, static_cast<BlOdeStatus>(kFailed)},
      {"first step below the arithmetic", 1.0, 1e-160, 0.0, 1e30, BlOdeStatus::step_underflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BulirschStoerState s;
    auto rhs = [&](double x, const BlVector& y, BlVector& dydx, int, double, double, int) {
      if (x >= c.fail_from_x) return kFailed;
      dydx[1] = -y[1];
      dydx[2] = y[1];
      return 0;
    };
    Outcome r = integrate(rhs, s, vec({1.0, 0.5}), 2, 0.0, c.x2, c.h1, c.h_min);
    EXPECT_EQ(r.status, c.expected);
    EXPECT_EQ(r.y[1], 1.0);
    EXPECT_EQ(r.y[2], 0.5);
  }
}

TEST(BoundaryLayerIntegrator, StopsAfterTenThousandSteps) {
  // A fast oscillation over many thousands of periods needs more steps than
  // one call may take.
  BulirschStoerState s;
  Oscillator rhs{1e4};
  Outcome r = integrate(rhs, s, vec({1.0, 0.0}), 2, 0.0, 100.0, 1e-4, 0.0);
  EXPECT_EQ(r.status, BlOdeStatus::too_many_steps);
  EXPECT_EQ(r.n_ok + r.n_bad, kBlMaxSteps);
  EXPECT_EQ(r.y[1], 1.0);
  EXPECT_EQ(r.y[2], 0.0);
}

TEST(BoundaryLayerIntegrator, ArgumentsOutsideItsLimitsAreRefused) {
  struct Case {
    int nv;
    double eps;
  };
  for (Case c : {Case{0, 1e-8}, Case{8, 1e-8}, Case{2, 0.0}, Case{2, -1e-8}}) {
    BulirschStoerState s;
    Oscillator rhs;
    BlVector y = vec({1.0, 0.0});
    int n_ok = 0, n_bad = 0;
    EXPECT_THROW((void)integrate_bl_ode(rhs, s, y, c.nv, 0.0, 1.0, c.eps, 0.1, 0.0, n_ok, n_bad, 0.0, 0.0, 0),
                 FatalError)
        << c.nv << " " << c.eps;
  }
}

TEST(BoundaryLayerIntegrator, OrderTablesFollowTheWorkOfTheStepSequence) {
  // Cumulative evaluations of the sequence 2, 4, ..., 18 and the largest
  // column worked out by hand from alpha(k, q) = (eps/4)^((a(k+1) - a(q+1)) /
  // ((a(q+1) - a(1) + 1)(2k + 1))).
  const double work[] = {3, 7, 13, 21, 31, 43, 57, 73, 91};
  struct Case {
    double eps;
    int k_max;
  };
  for (Case c : {Case{1e-2, 4}, Case{1e-4, 6}, Case{1e-8, 8}}) {
    BulirschStoerState s;
    prepare_bulirsch_stoer_tables(s, c.eps);
    EXPECT_EQ(s.k_max, c.k_max) << c.eps;
    EXPECT_EQ(s.k_opt, c.k_max);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(s.work[k], work[k - 1]);
    EXPECT_NEAR(s.alpha(1, 2), std::pow(0.25 * c.eps, -6.0 / 33.0), 1e-12 * s.alpha(1, 2));
    EXPECT_EQ(s.x_new, -1e29);
    EXPECT_EQ(s.h_next, -1e29);
  }
}

TEST(BoundaryLayerIntegrator, ExtrapolationRecoversAPolynomialInTheSquaredStep) {
  // Estimates lying on p(t) = 1 + 2t - 3t^2 + 0.5t^3 (t the squared substep)
  // extrapolate exactly to p(0) = 1 once four columns are in.
  BulirschStoerState s;
  BlVector y_out{}, y_err{};
  const int n[] = {2, 4, 6, 8};
  for (int k = 1; k <= 4; ++k) {
    const double t = 1.0 / (n[k - 1] * n[k - 1]);
    const double p = 1.0 + t * (2.0 + t * (-3.0 + 0.5 * t));
    extrapolate_polynomial(s, k, t, vec({p, 2.0 * p}), y_out, y_err, 2);
  }
  EXPECT_NEAR(y_out[1], 1.0, 1e-13);
  EXPECT_NEAR(y_out[2], 2.0, 1e-13);
  EXPECT_LT(std::fabs(y_err[1]), 1e-3);
}

TEST(BoundaryLayerIntegrator, ColumnVerdictsFollowTheOrderWindow) {
  // Tolerance 1e-8 gives k_max = 8.  Each case sets the error of column k so
  // that err(k - 1) = (errmax / 0.25)^(1 / (2k - 1)) comes out as the round
  // figure e; the work-error factors were worked out by hand from
  // alpha(k, q) = (0.25e-8)^((a(k+1) - a(q+1)) / ((a(q+1) - a(1) + 1)(2k + 1)))
  // with a = 3, 7, 13, 21, 31, 43, 57, 73, 91.
  const double alpha_34 = std::pow(0.25e-8, -10.0 / 203.0);  // 2.653
  const double alpha_67 = std::pow(0.25e-8, -16.0 / 923.0);  // 1.410
  const double alpha_25 = std::pow(0.25e-8, -30.0 / 205.0);  // 18.15; alpha(2, 6) = 23.79
  struct Case {
    const char* what;
    int k, k_opt;
    bool first;
    double e;  // err(k - 1); 0 for a column within tolerance (errmax = 0.5)
    bool accept;
    double reduction;  // 0: go on to the next column
  };
  const Case cases[] = {
      {"first column only starts the table", 1, 8, true, 0.0, false, 0.0},
      {"within tolerance below the order window", 3, 6, false, 0.0, false, 0.0},
      {"within tolerance on a first step", 3, 6, true, 0.0, true, 0.0},
      {"within tolerance at k_opt - 1", 5, 6, false, 0.0, true, 0.0},
      {"last column", 8, 8, false, 2.0, false, 0.35},
      {"one past the optimal column", 5, 4, false, 2.0, false, 0.35},
      {"optimal column, error beyond its factor", 4, 4, false, 4.0, false, 0.25},
      {"optimal column, error within its factor", 4, 4, false, 2.0, false, 0.0},
      {"optimal column is the last, k_opt - 1", 7, 8, false, 2.0, false, alpha_67 * 0.7 / 2.0},
      {"first step, low column", 3, 6, true, 32.0, false, alpha_25 / 32.0},
      {"first step, low column, cut limited to 0.7", 3, 6, true, 24.5, false, 0.7},
      {"error far out, cut limited to 1e-5", 8, 8, false, 1e6, false, 1e-5},
  };
  ASSERT_LT(2.0, alpha_34);
  ASSERT_LT(alpha_34, 4.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BulirschStoerState s;
    prepare_bulirsch_stoer_tables(s, 1e-8);
    ASSERT_EQ(s.k_max, 8);
    s.k_opt = c.k_opt;
    s.first = c.first;
    const double errmax = c.e > 0.0 ? 0.25 * std::pow(c.e, 2 * c.k - 1) : 0.5;
    RangeArray<double, 1, 8> err{};
    const BlColumnVerdict v =
        judge_bulirsch_stoer_column(s, c.k, vec({errmax * 1e-8}), vec({1.0}), 1, 1e-8, err);
    EXPECT_EQ(v.accept, c.accept);
    EXPECT_NEAR(v.reduction, c.reduction, 1e-12 * c.reduction);
    if (c.k > 1 && c.e > 0.0) {
      EXPECT_NEAR(err[c.k - 1], c.e, 1e-12 * c.e);
    }
  }
}

TEST(BoundaryLayerIntegrator, NextStepGrowsAtMostTenfoldAndTriesOneOrderHigher) {
  // Work a(k+1) max(err(k), 0.1) picks the next column; alpha(1, 2) = 36.6 is
  // so large that, after an unreduced step at the optimal column, one order
  // higher always pays.
  struct Case {
    const char* what;
    int k;
    double err1, err2;
    bool reduced;
    int k_opt;
    double growth;
  };
  const Case cases[] = {
      {"tiny errors: cheapest column, tenfold", 3, 1e-3, 1e-3, false, 2, 10.0},
      {"column 2 at half its tolerance", 2, 0.5, 0.0, true, 2, 2.0},
      {"unreduced: one order higher, tenfold", 2, 0.5, 0.0, false, 3, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BulirschStoerState s;
    prepare_bulirsch_stoer_tables(s, 1e-8);
    s.k_opt = c.k;
    RangeArray<double, 1, 8> err{};
    err[1] = c.err1;
    err[2] = c.err2;
    double h_next = 0.0;
    accept_bulirsch_stoer_step(s, c.k, -0.3, c.reduced, err, h_next);
    EXPECT_EQ(s.k_opt, c.k_opt);
    EXPECT_NEAR(h_next, -0.3 * c.growth, 1e-14);
    EXPECT_EQ(s.h_next, h_next);
    EXPECT_FALSE(s.first);
  }
}

TEST(BoundaryLayerIntegrator, OnlyAStepThatContinuesTheLastKeepsItsOptimalColumn) {
  // On y' = 1 the midpoint rule is exact, so a step is accepted at the first
  // column that is tested: column 2 (2 + 4 evaluations) when the order search
  // starts afresh, column k_opt - 1 = 4 (2 + 4 + 6 + 8) when it goes on.
  struct Case {
    const char* what;
    bool same_x, same_h, same_eps;
    int evaluations;
  };
  const Case cases[] = {
      {"continues the last step", true, true, true, 20},
      {"another step size", true, false, true, 6},
      {"another start point", false, true, true, 6},
      {"another tolerance rebuilds the tables", true, true, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BulirschStoerState s;
    int calls = 0;
    auto rhs = [&](double, const BlVector&, BlVector& dydx, int, double, double, int) {
      ++calls;
      dydx[1] = 1.0;
      return 0;
    };
    BlVector y = vec({0.0});
    const BlVector slope = vec({1.0});
    const BlVector scale = vec({1.0});
    double x = 0.0, h_did = 0.0, h_next = 0.0;
    ASSERT_EQ(step_bulirsch_stoer(rhs, s, y, slope, 1, x, 0.1, 1e-8, scale, h_did, h_next, 0.0, 0.0, 0),
              BlOdeStatus::ok);
    EXPECT_EQ(x, s.x_new);
    EXPECT_EQ(h_next, s.h_next);
    EXPECT_NEAR(y[1], 0.1, 1e-15);
    s.k_opt = 5;
    calls = 0;
    if (!c.same_x) x += 0.01;
    const double h = c.same_h ? h_next : 0.5 * h_next;
    ASSERT_EQ(step_bulirsch_stoer(rhs, s, y, slope, 1, x, h, c.same_eps ? 1e-8 : 1e-6, scale, h_did, h_next, 0.0,
                                  0.0, 0),
              BlOdeStatus::ok);
    EXPECT_EQ(calls, c.evaluations);
  }
}

// The march's rule for a sub-step that fails: one attempt over the whole
// sub-step, then 5, 10, 20, ... equal pieces, a failed piece sending the
// pass back to the first piece from the state the last successful
// integration left, and giving up (5) after a pass of 1000 pieces or more.
template <class Rhs>
int integrate_with_splits(Rhs& rhs, BulirschStoerState& s, BlVector& y, double ds, std::vector<int>& passes) {
  int n_ok = 0, n_bad = 0;
  if (integrate_bl_ode(rhs, s, y, 1, 0.0, ds, 1e-8, ds, 1e-10, n_ok, n_bad, 0.0, 0.0, 0) == BlOdeStatus::ok) {
    return 0;
  }
  for (int m = 5;; m *= 2) {
    passes.push_back(m);
    bool failed = false;
    for (int p = 1; p <= m && !failed; ++p) {
      const double a = (p - 1) * ds / m, b = p * ds / m;
      failed = integrate_bl_ode(rhs, s, y, 1, a, b, 1e-8, ds / m, 1e-12, n_ok, n_bad, 0.0, 0.0, 0) !=
               BlOdeStatus::ok;
    }
    if (!failed) return 0;
    if (m >= 1000) return 5;
  }
}

TEST(BoundaryLayerIntegrator, SubStepSplitsUntilThePiecesAreShortEnough) {
  // y' = -60 y fails (thickness <= 0) as soon as a first midpoint value
  // y (1 - 60 h/2) goes negative, i.e. on any piece of 1/30 or longer: the
  // pieces of 0.2, 0.1 and 0.05 fail, those of 0.025 carry y to exp(-60).
  // A right-hand side that fails past the middle never passes.
  {
    BulirschStoerState s;
    Decay rhs{60.0};
    BlVector y = vec({1.0});
    std::vector<int> passes;
    EXPECT_EQ(integrate_with_splits(rhs, s, y, 1.0, passes), 0);
    EXPECT_EQ(passes, (std::vector<int>{5, 10, 20, 40}));
    EXPECT_NEAR(y[1] / std::exp(-60.0), 1.0, 1e-6);
  }
  {
    BulirschStoerState s;
    auto rhs = [](double x, const BlVector& y, BlVector& dydx, int, double, double, int) {
      if (x > 0.5) return kFailed;
      dydx[1] = -y[1];
      return 0;
    };
    BlVector y = vec({1.0});
    std::vector<int> passes;
    EXPECT_EQ(integrate_with_splits(rhs, s, y, 1.0, passes), 5);
    EXPECT_EQ(passes, (std::vector<int>{5, 10, 20, 40, 80, 160, 320, 640, 1280}));
    // Every pass goes on from what the last good piece left: the pass of 5
    // pieces gets to 0.4, the eight others to 0.5 each.
    EXPECT_NEAR(y[1] / std::exp(-4.4), 1.0, 1e-6);
  }
}

}  // namespace
}  // namespace brevanto
