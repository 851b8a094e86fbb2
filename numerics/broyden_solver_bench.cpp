// Cost of the coupled solver's work at n = 129 apart from the residual:
// one Broyden iteration (rank-one update of the Q*R factors by plane
// rotations, then the Newton step of the model), the fresh-Jacobian
// factorisation it falls back to, and a whole solve of a cheap synthetic
// system.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/broyden_solver.hpp"

namespace {

constexpr int N = brevanto::kCoupledUnknowns;

// Each residual couples unknown i to its neighbour, wrapping from 128 back to 0, and to one of the
// last five: r[0] reads e_0, e_1 and e_124. Every term vanishes at x = root, so the root is exact.
struct Synthetic {
  std::vector<double> root = std::vector<double>(N);
  long calls = 0;
  Synthetic() {
    for (int i = 0; i < N; ++i) root[i] = 0.5 + 0.3 * std::sin(1.0 + i);
  }
  void operator()(const double* x, double* r) {
    ++calls;
    for (int i = 0; i < N; ++i) {
      const double e = x[i] - root[i];
      const double en = x[(i + 1) % N] - root[(i + 1) % N];
      const double es = x[N - 5 + i % 5] - root[N - 5 + i % 5];
      r[i] = e + 0.3 * e * e + 0.1 * en + 0.05 * es;
    }
  }
};

// Factors of a well-conditioned Jacobian and a plausible step.
void prepare(brevanto::BroydenWorkspace<N>& ws, std::vector<double>& x) {
  Synthetic sys;
  x.assign(N, 0.0);
  for (int i = 0; i < N; ++i) x[i] = sys.root[i] + 0.1 * std::cos(0.7 * i);
  // Column-major, row i of column j at j * N + i. The other 128 entries of a row sum to at most
  // 1.28 in size, below the diagonal's 1.99, so the matrix cannot be singular.
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) ws.r[j * N + i] = (i == j ? 2.0 : 0.0) + 0.01 * std::sin(1.0 + i + 3.0 * j);
  (void)brevanto::factor_qr_householder(ws.r.data(), ws.c.data(), ws.d.data(), N);
  brevanto::form_qr_factors(ws.r.data(), ws.c.data(), ws.d.data(), ws.qt.data(), N);
  // The Newton step needs the residual at x in ws.f, so this evaluation comes first.
  sys(x.data(), ws.f.data());
  brevanto::detail::newton_step<N>(x.data(), ws);
  // Moving half the step away from x_old gives the rank-one update a nonzero step; f is then
  // evaluated again so that it belongs to the new x.
  for (int i = 0; i < N; ++i) x[i] = ws.x_old[i] + 0.5 * ws.p[i];
  sys(x.data(), ws.f.data());
}

void BM_BroydenIteration129(benchmark::State& state) {
  auto ws = std::make_unique<brevanto::BroydenWorkspace<N>>();
  std::vector<double> x;
  prepare(*ws, x);
  const brevanto::detail::BroydenConstants k{1e-7, 1e-6, 1e-12, 1e-6, 1e-12, 1e-6, false};
  // The timed calls rewrite the workspace in place. Restoring this copy with the clock paused
  // makes each pass update the same factors instead of ones already updated.
  const auto saved = *ws;
  for (auto _ : state) {
    state.PauseTiming();
    *ws = saved;
    state.ResumeTiming();
    benchmark::DoNotOptimize(brevanto::detail::update_factors<N>(x.data(), k, *ws));
    brevanto::detail::newton_step<N>(x.data(), *ws);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BroydenIteration129);

void BM_FreshJacobianFactorisation129(benchmark::State& state) {
  auto ws = std::make_unique<brevanto::BroydenWorkspace<N>>();
  std::vector<double> a(N * N);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) a[j * N + i] = (i == j ? 2.0 : 0.0) + 0.01 * std::sin(1.0 + i + 3.0 * j);
  for (auto _ : state) {
    // Factorisation overwrites ws->r, so the matrix is copied back each pass; that copy of 129 *
    // 129 doubles is part of the measured time.
    std::copy(a.begin(), a.end(), ws->r.begin());
    benchmark::DoNotOptimize(brevanto::factor_qr_householder(ws->r.data(), ws->c.data(), ws->d.data(), N));
    brevanto::form_qr_factors(ws->r.data(), ws->c.data(), ws->d.data(), ws->qt.data(), N);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FreshJacobianFactorisation129);

void BM_CoupledSolveSynthetic129(benchmark::State& state) {
  auto ws = std::make_unique<brevanto::BroydenWorkspace<N>>();
  const brevanto::SailingStateBox box{2.0, 3.0, 1.0};
  long evaluations = 0;
  for (auto _ : state) {
    // A new system and start point per pass keep a solve from beginning at the previous solution,
    // and restart calls at 0. Their construction is timed too.
    Synthetic sys;
    std::vector<double> x(N);
    for (int i = 0; i < N; ++i) x[i] = sys.root[i] + 0.4 * std::cos(0.7 * i);
    benchmark::DoNotOptimize(brevanto::solve_coupled_system(x.data(), 10.0, box, sys, *ws));
    evaluations += sys.calls;
  }
  // kAvgIterations divides the total by the number of passes, giving residual evaluations per
  // solve.
  state.counters["residuals_per_solve"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CoupledSolveSynthetic129);

}  // namespace
