#include "numerics/broyden_solver.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace brevanto {
namespace {

// A mildly nonlinear system of N unknowns with the known root x = root:
//   F_i = e_i + 0.3 e_i^2 + 0.1 e_(i+1) + 0.05 e_(last five, by i mod 5),
// e = x - root.  Coupling through the neighbour and through the last five
// variables gives a full-ish Jacobian like the sails' strip coupling.
template <int N>
struct SyntheticSystem {
  std::vector<double> root = std::vector<double>(N);
  int ignored = -1;  // a variable that no residual depends on
  int calls = 0;
  std::vector<std::vector<double>> visited;
  bool record = false;
  long glitch_from = -1, glitch_to = -1;  // calls (1-based) returning 10.0 everywhere

  SyntheticSystem() {
    for (int i = 0; i < N; ++i) root[i] = 0.5 + 0.3 * std::sin(1.0 + i);
  }
  double e(const double* x, int i) const { return i == ignored ? 0.0 : x[i] - root[i]; }
  void operator()(const double* x, double* r) {
    ++calls;
    if (record) visited.emplace_back(x, x + N);
    if (calls >= glitch_from && calls < glitch_to) {
      for (int i = 0; i < N; ++i) r[i] = 10.0;
      return;
    }
    for (int i = 0; i < N; ++i) {
      const double ei = e(x, i);
      r[i] = ei + 0.3 * ei * ei + 0.1 * e(x, (i + 1) % N) + 0.05 * e(x, N - 5 + i % 5);
    }
  }
};

template <int N>
std::vector<double> start_near(const SyntheticSystem<N>& sys, double offset) {
  std::vector<double> x(N);
  for (int i = 0; i < N; ++i) x[i] = sys.root[i] + offset * std::cos(0.7 * i);
  return x;
}

double max_distance(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::fmax(m, std::fabs(a[i] - b[i]));
  return m;
}

const SailingStateBox kBox{2.0, 3.0, 1.0};

// The workspaces are large; keep them off the test's stack frame.
struct Workspaces {
  BroydenWorkspace<129> coupled;
  BroydenWorkspace<124> strip;
};
std::unique_ptr<Workspaces> make_workspaces() { return std::make_unique<Workspaces>(); }

TEST(BroydenSolvers, ConvergeOnFullSizeSystemsWithKnownRoots) {
  auto ws = make_workspaces();
  SyntheticSystem<129> coupled;
  std::vector<double> x = start_near(coupled, 0.4);
  EXPECT_EQ(solve_coupled_system(x.data(), 10.0, kBox, coupled, ws->coupled), SolveStatus::converged);
  EXPECT_LT(max_distance(x, coupled.root), 1e-6);

  SyntheticSystem<124> strip;
  std::vector<double> y = start_near(strip, 0.4);
  EXPECT_EQ(solve_strip_flow_system(y.data(), 10.0, strip, ws->strip), SolveStatus::converged);
  EXPECT_LT(max_distance(y, strip.root), 1e-6);
  // Broyden updates, not a fresh Jacobian per iteration: far fewer than two
  // Jacobians' worth of evaluations after the first.
  EXPECT_LT(strip.calls, 2 * 124);
}

TEST(BroydenSolvers, SolvedStartReturnsAfterOneEvaluation) {
  auto ws = make_workspaces();
  SyntheticSystem<129> sys;
  std::vector<double> x = sys.root;
  EXPECT_EQ(solve_coupled_system(x.data(), 10.0, kBox, sys, ws->coupled), SolveStatus::converged);
  EXPECT_EQ(sys.calls, 1);
  EXPECT_EQ(x, sys.root);
}

TEST(BroydenSolvers, VariableWithoutInfluenceMakesJacobianSingular) {
  auto ws = make_workspaces();
  SyntheticSystem<129> coupled;
  coupled.ignored = 40;
  std::vector<double> x = start_near(coupled, 0.4);
  const std::vector<double> start = x;
  EXPECT_EQ(solve_coupled_system(x.data(), 10.0, kBox, coupled, ws->coupled), SolveStatus::failed);
  EXPECT_EQ(x, start);

  SyntheticSystem<124> strip;
  strip.ignored = 123;  // the last column: a zero last pivot
  std::vector<double> y = start_near(strip, 0.4);
  const std::vector<double> ystart = y;
  EXPECT_EQ(solve_strip_flow_system(y.data(), 10.0, strip, ws->strip), SolveStatus::failed);
  EXPECT_EQ(y, ystart);
}

TEST(BroydenSolvers, CoupledSolveStaysInsideTheBox) {
  auto ws = make_workspaces();
  SyntheticSystem<129> sys;
  sys.root[124] = -0.2;  // the heel root lies below the bound 0.01
  sys.record = true;
  std::vector<double> x = start_near(sys, 0.3);
  x[124] = 0.5;
  EXPECT_EQ(solve_coupled_system(x.data(), 10.0, kBox, sys, ws->coupled), SolveStatus::failed);
  EXPECT_NEAR(x[124], 0.01, 1e-10);  // the step was shortened onto the bound
  for (const auto& v : sys.visited) {
    // Line-search points within 1e-10; difference steps add at most 1e-6 relative.
    EXPECT_GE(v[124], 0.01 - 1e-10);
    EXPECT_LE(v[124], 2.0 + 2e-6);
  }
}

TEST(BroydenSolvers, StartOutsideTheBoxIsProjectedIntoIt) {
  auto ws = make_workspaces();
  SyntheticSystem<129> sys;
  sys.record = true;
  sys.root[124] = 1.95;
  sys.root[127] = -0.95;
  sys.root[128] = 5.9;
  std::vector<double> x = start_near(sys, 0.1);
  x[124] = 2.2;   // heel above heel_bound 2.0
  x[127] = -1.2;  // sinkage beyond -sinkage_bound
  x[128] = 6.3;   // trim beyond 6.0
  EXPECT_EQ(solve_coupled_system(x.data(), 10.0, kBox, sys, ws->coupled), SolveStatus::converged);
  EXPECT_EQ(sys.visited.front()[124], 2.0);
  EXPECT_EQ(sys.visited.front()[127], -1.0);
  EXPECT_EQ(sys.visited.front()[128], 6.0);
  EXPECT_LT(max_distance(x, sys.root), 1e-6);
}

TEST(BroydenSolvers, StepIsCappedAtTheLargestStep) {
  auto ws = make_workspaces();
  SyntheticSystem<124> sys;
  sys.record = true;
  std::vector<double> x = start_near(sys, 0.4);
  const double stpmx = 1e-3;  // largest step 1e-3 * max(|x|, 124) = 0.124
  double norm = 0.0;
  for (double v : x) norm += v * v;
  const double largest = stpmx * std::fmax(std::sqrt(norm), 124.0);
  EXPECT_EQ(solve_strip_flow_system(x.data(), stpmx, sys, ws->strip), SolveStatus::converged);
  const auto& start = sys.visited[0];
  const auto& first_trial = sys.visited[1 + 124];
  double step = 0.0;
  for (int i = 0; i < 124; ++i) step += (first_trial[i] - start[i]) * (first_trial[i] - start[i]);
  EXPECT_NEAR(std::sqrt(step), largest, 1e-12);
}

TEST(BroydenSolvers, FailAfterExactlyTwoHundredIterations) {
  // F_i = exp(-x_i/1000) has no root and every capped Newton step is
  // accepted at its first trial: one residual per iteration after the start
  // and the one Jacobian.  In the coupled system the five sailing-state
  // residuals are linear with a root inside the box, so only the induced
  // velocities keep it going.
  auto ws = make_workspaces();
  int calls = 0;
  auto no_root = [&](const double* x, double* r) {
    ++calls;
    for (int i = 0; i < 124; ++i) r[i] = std::exp(-x[i] / 1000.0);
  };
  std::vector<double> x(124, 0.0);
  EXPECT_EQ(solve_strip_flow_system(x.data(), 1.0, no_root, ws->strip), SolveStatus::failed);
  EXPECT_EQ(calls, 1 + 124 + 200);
  EXPECT_GT(x[0], 1000.0);  // x is the last accepted point, far along

  calls = 0;
  auto coupled = [&](const double* v, double* r) {
    no_root(v, r);
    for (int i = 124; i < 129; ++i) r[i] = v[i] - 0.5;
  };
  std::vector<double> y(129, 0.5);
  for (int i = 0; i < 124; ++i) y[i] = 0.0;
  EXPECT_EQ(solve_coupled_system(y.data(), 1.0, kBox, coupled, ws->coupled), SolveStatus::failed);
  EXPECT_EQ(calls, 1 + 129 + 200);
  EXPECT_GT(y[0], 1000.0);
  EXPECT_NEAR(y[124], 0.5, 1e-12);
}

TEST(BroydenSolvers, FailedTrialEvaluationsDoNotPoisonTheNextJacobian) {
  // The force evaluation fails (10.0 everywhere) for every trial of the
  // second line search, which therefore gives up; the fresh Jacobian that
  // follows must be differenced against the last accepted point's residual.
  auto ws = make_workspaces();
  constexpr int n = 129;
  const long second_search = 1 + n + 1 + 1;  // start, Jacobian, one accepted trial
  // Dry run with the failure never ending: find where the differencing starts.
  SyntheticSystem<n> dry;
  dry.record = true;
  dry.glitch_from = second_search;
  dry.glitch_to = 1L << 40;
  std::vector<double> x = start_near(dry, 0.4);
  (void)solve_coupled_system(x.data(), 10.0, kBox, dry, ws->coupled);
  const std::vector<double>& accepted = dry.visited[second_search - 2];
  long differencing = -1;
  for (long k = second_search; k <= static_cast<long>(dry.visited.size()); ++k) {
    int changed = 0;
    for (int i = 0; i < n; ++i) changed += dry.visited[k - 1][i] != accepted[i];
    if (changed == 1) {
      differencing = k;
      break;
    }
  }
  ASSERT_GT(differencing, second_search + 5) << "the second line search did not give up";

  SyntheticSystem<n> sys;
  sys.record = true;
  sys.glitch_from = second_search;
  sys.glitch_to = differencing;
  x = start_near(sys, 0.4);
  EXPECT_EQ(solve_coupled_system(x.data(), 10.0, kBox, sys, ws->coupled), SolveStatus::converged);
  EXPECT_LT(max_distance(x, sys.root), 1e-6);
  // The Newton step of the fresh Jacobian lands far closer to the root than
  // the accepted point it starts from (a quadratic gain).
  const double before = max_distance(accepted, sys.root);
  const double after = max_distance(sys.visited[differencing + n - 1], sys.root);
  EXPECT_LT(after, 0.5 * before * before);
}

TEST(BroydenSolvers, NewtonStepThatKeepsLessThanAMillionthInsideTheBoxIsRefused) {
  // The heel variable starts just above its lower bound 0.01 and its Newton
  // step of about -0.2 points out of the box: the fraction of the step that
  // stays inside is gap/0.2.  Below 1e-6 the line search is refused before
  // any trial, and right after a fresh Jacobian that ends the call; above it
  // the trial lands on the bound.
  struct Case {
    double gap;
    bool refused;
  };
  auto ws = make_workspaces();
  for (const Case& c : {Case{1e-7, true}, Case{1e-6, false}}) {
    SyntheticSystem<129> sys;
    sys.root[124] = -0.2;
    sys.record = true;
    std::vector<double> x = start_near(sys, 0.0);
    x[124] = 0.01 + c.gap;
    const std::vector<double> start = x;
    const SolveStatus status = solve_coupled_system(x.data(), 10.0, kBox, sys, ws->coupled);
    if (c.refused) {
      EXPECT_EQ(status, SolveStatus::failed);
      EXPECT_EQ(sys.calls, 1 + 129) << "gap " << c.gap;  // the start and the Jacobian, no trial
      EXPECT_EQ(x, start);
    } else {
      ASSERT_GT(sys.visited.size(), 130u);
      const std::vector<double>& trial = sys.visited[130];
      EXPECT_NEAR(trial[124], 0.01, 1e-10) << "gap " << c.gap;
    }
  }
}

TEST(BroydenSolvers, LaterBacktracksAreCappedAtHalfTheStepTheFirstOnlyFlooredAtATenth) {
  // Every unknown sees the same residual g(e) = e - 3 e^2 - 2.4 e^3 of its
  // offset e from the root, starting at e = -1.  The full Newton step
  // overshoots badly: the quadratic backtrack asks for about 1e-6 of it and
  // is floored at 0.1; from there the cubic fit asks for 0.67 of the step,
  // which is cut to 0.5, and that trial is accepted.
  auto ws = make_workspaces();
  std::vector<double> root(124);
  for (int i = 0; i < 124; ++i) root[i] = 0.3 + 0.01 * i;
  std::vector<std::vector<double>> visited;
  auto residual = [&](const double* x, double* r) {
    visited.emplace_back(x, x + 124);
    for (int i = 0; i < 124; ++i) {
      const double e = x[i] - root[i];
      r[i] = e - 3.0 * e * e - 2.4 * e * e * e;
    }
  };
  std::vector<double> x(124);
  for (int i = 0; i < 124; ++i) x[i] = root[i] - 1.0;
  const std::vector<double> start = x;
  EXPECT_EQ(solve_strip_flow_system(x.data(), 10.0, residual, ws->strip), SolveStatus::converged);
  ASSERT_GE(visited.size(), 1u + 124u + 3u);
  auto lambda = [&](std::size_t k) {  // step factor of trial k of the first line search
    const double full = visited[125][7] - start[7];
    return (visited[k][7] - start[7]) / full;
  };
  EXPECT_NEAR(visited[125][7] - start[7], -8.0, 1e-2);  // g(-1)/g'(-1) = -1.6/-0.2
  EXPECT_NEAR(lambda(126), 0.1, 1e-12);
  EXPECT_NEAR(lambda(127), 0.05, 1e-12);
}

TEST(BroydenSolvers, MinimumOfTheResidualNormIsASolutionOnlyBelowTheSuccessLimit) {
  // F_i = e_i^2 + c has no root; f is least at e = 0, where every residual
  // is c.  The iteration creeps towards it until a line search on an updated
  // Jacobian fails and the gradient test finds the minimum: success when c
  // lies below the solver's limit (1e-6 coupled, 2e-6 strip flow), failure
  // above, although c is above the residual tolerance either way.
  struct Case {
    bool coupled;
    double c;
    SolveStatus status;
  };
  auto ws = make_workspaces();
  const Case cases[] = {
      {false, 1.5e-6, SolveStatus::converged}, {false, 3e-6, SolveStatus::failed},
      {true, 0.5e-6, SolveStatus::converged},  {true, 1.5e-6, SolveStatus::failed},
  };
  for (const Case& k : cases) {
    const int n = k.coupled ? 129 : 124;
    std::vector<double> root(n);
    for (int i = 0; i < n; ++i) root[i] = 0.5 + 0.2 * std::sin(0.3 * i);
    auto residual = [&](const double* x, double* r) {
      for (int i = 0; i < n; ++i) {
        const double e = x[i] - root[i];
        r[i] = e * e + k.c;
      }
    };
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = root[i] + 0.05 + 0.001 * i;
    const SolveStatus status = k.coupled ? solve_coupled_system(x.data(), 10.0, kBox, residual, ws->coupled)
                                         : solve_strip_flow_system(x.data(), 10.0, residual, ws->strip);
    EXPECT_EQ(status, k.status) << (k.coupled ? "coupled" : "strip flow") << ", c = " << k.c;
    EXPECT_LT(max_distance(x, root), 1e-2);
  }
}

TEST(BroydenUpdate, SingularUpdatedJacobianIsRefused) {
  // Model J = I.  Along the step s = (1, 0) the residual stays (2, 3) where
  // the model expected a change of (1, 0): the secant update J + w s^T/(s.s),
  // w = F - F_old - J s = (-1, 0), has a zero first column, and the updated
  // R an exactly zero diagonal element.  A change the model predicts exactly
  // leaves the factors alone.
  BroydenWorkspace<2> ws{};
  const detail::BroydenConstants k{1e-7, 1e-6, 1e-12, 1e-6, 1e-12, 1e-6, false};
  auto reset = [&ws] {
    ws.r = {1.0, 0.0, 0.0, 1.0};
    ws.qt = {1.0, 0.0, 0.0, 1.0};
    ws.d = {1.0, 1.0};
    ws.x_old = {0.0, 0.0};
    ws.f_old = {2.0, 3.0};
  };
  const double x[2] = {1.0, 0.0};
  reset();
  ws.f = {2.0, 3.0};
  EXPECT_FALSE(detail::update_factors<2>(x, k, ws));
  reset();
  ws.f = {3.0, 3.0};
  EXPECT_TRUE(detail::update_factors<2>(x, k, ws));
  EXPECT_EQ(ws.r, (std::array<double, 4>{1.0, 0.0, 0.0, 1.0}));
}

TEST(BroydenStops, MinimumOfFIsARelativeGradientBelowOneHundredMillionth) {
  // max_i |g_i| max(|x_i|, 1) / max(f, 62) against 1e-8: the gradient
  // scaled by the variable where it exceeds 1, f by 62 where it is smaller.
  struct Case {
    double g1;  // the middle component; the others are a quarter of the limit
    double x1;
    double f;
    bool minimum;
  };
  const double limit = 1e-8;
  const Case cases[] = {
      {0.99 * limit * 62.0, 0.5, 1.0, true},          {1.01 * limit * 62.0, 0.5, 1.0, false},
      {-0.99 * limit * 62.0, -0.5, 1.0, true},        {1.01 * limit * 62.0, 0.5, 62.0, false},
      {0.99 * limit * 100.0, 0.5, 100.0, true},       {1.01 * limit * 100.0, 0.5, 100.0, false},
      {0.99 * limit * 62.0 / 10.0, -10.0, 1.0, true}, {1.01 * limit * 62.0 / 10.0, -10.0, 1.0, false},
  };
  for (const Case& c : cases) {
    const double g[3] = {0.25 * limit * 62.0, c.g1, -0.25 * limit * 62.0};
    const double x[3] = {0.0, c.x1, 1.0};
    EXPECT_EQ(detail::at_minimum_of_f(g, x, c.f, 3), c.minimum) << c.g1 << " at " << c.x1 << ", f = " << c.f;
  }
}

TEST(BroydenStops, NegligibleStepIsBelowTenBillionthOfTheNewPoint) {
  // max_i |x_i - x_old,i| / max(|x_i|, 1) against 1e-10.
  struct Case {
    double from, to;
    bool negligible;
  };
  const Case cases[] = {
      {2.0, 2.0 + 0.99e-10 * 2.0, true},   {2.0, 2.0 + 1.01e-10 * 2.0, false},
      {0.5, 0.5 - 0.99e-10, true},         {0.5, 0.5 - 1.01e-10, false},
      {-300.0, -300.0 + 0.99e-10 * 300.0, true}, {-300.0, -300.0 + 1.01e-10 * 300.0, false},
  };
  for (const Case& c : cases) {
    const double x_old[2] = {1.0, c.from};
    const double x[2] = {1.0 + 0.5e-10, c.to};
    EXPECT_EQ(detail::step_is_negligible(x, x_old, 2), c.negligible) << c.from << " to " << c.to;
  }
}

TEST(SumSquaresSplit, EqualsThePlainSumOfSquares) {
  std::vector<double> v(129);
  for (int i = 0; i < 129; ++i) v[i] = (i % 7 == 0 ? 1e3 : 1e-3) * std::sin(0.3 * i + 0.1);
  double plain = 0.0;
  for (double a : v) plain += a * a;
  EXPECT_NEAR(sum_squares_split(v.data(), 129), plain, 1e-12 * plain);
}

}  // namespace
}  // namespace brevanto
