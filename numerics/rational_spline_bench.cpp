// Cost of the rational spline in the inner loops: one evaluation with the
// caller-kept interval index (neighbouring queries, as in a polar look-up or
// a quadrature level) and from a cold index, and one set-up of a polar curve
// of 14 or 18 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/rational_spline.hpp"

namespace {

struct Curve {
  std::vector<double> x, y, coef, tens;
  // stall = true: a lift-curve-like table that rises, stalls sharply and
  // falls, which makes the set-up raise tensions beside the stall over many
  // rounds; false: a smooth curve that needs no raising.
  explicit Curve(int n, bool stall = true) {
    for (int k = 0; k < n; ++k) {
      const double a = -5.0 + 95.0 * k / (n - 1);
      x.push_back(a);
      if (stall) {
        y.push_back(a < 15.0 ? 0.1 * a : 1.5 - 0.02 * (a - 15.0));
      } else {
        y.push_back(1.2 * std::sin(0.03 * (a + 5.0)));
      }
    }
    coef.assign(4 * n, 0.0);
    tens.assign(n, 0.0);
  }
  int n() const { return static_cast<int>(x.size()); }
};

void BM_SetupRationalSpline(benchmark::State& state) {
  Curve c(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    auto status = brevanto::setup_rational_spline(c.n(), c.x.data(), c.y.data(), c.coef.data(), c.tens.data());
    benchmark::DoNotOptimize(status);
    benchmark::ClobberMemory();
  }
  double largest = 0.0;
  for (int i = 0; i + 1 < c.n(); ++i) largest = std::fmax(largest, c.tens[i]);
  // Raisings of the most raised interval: p = 1.03^k - 1.
  state.counters["raisings"] = std::round(std::log1p(largest) / std::log(1.03));
}
BENCHMARK(BM_SetupRationalSpline)->ArgNames({"n", "stall"})->Args({14, 0})->Args({18, 0})->Args({14, 1})->Args({18, 1});

void BM_EvalRationalSplineNearby(benchmark::State& state) {
  Curve c(18);
  (void)brevanto::setup_rational_spline(c.n(), c.x.data(), c.y.data(), c.coef.data(), c.tens.data());
  int idx = 7;
  double xq = -5.0;
  for (auto _ : state) {
    xq += 0.37;
    if (xq > 90.0) xq = -5.0;
    benchmark::DoNotOptimize(brevanto::eval_rational_spline(c.n(), c.x.data(), c.coef.data(), c.tens.data(), xq, idx));
  }
}
BENCHMARK(BM_EvalRationalSplineNearby);

void BM_EvalRationalSplineColdIndex(benchmark::State& state) {
  Curve c(18);
  (void)brevanto::setup_rational_spline(c.n(), c.x.data(), c.y.data(), c.coef.data(), c.tens.data());
  double xq = -5.0;
  for (auto _ : state) {
    xq += 37.3;
    if (xq > 90.0) xq -= 95.0;
    int idx = 9;
    benchmark::DoNotOptimize(brevanto::eval_rational_spline(c.n(), c.x.data(), c.coef.data(), c.tens.data(), xq, idx));
  }
}
BENCHMARK(BM_EvalRationalSplineColdIndex);

void BM_EvalRationalSplineSlope(benchmark::State& state) {
  Curve c(18);
  (void)brevanto::setup_rational_spline(c.n(), c.x.data(), c.y.data(), c.coef.data(), c.tens.data());
  int idx = 7;
  double xq = -5.0;
  for (auto _ : state) {
    xq += 0.37;
    if (xq > 90.0) xq = -5.0;
    double y = 0.0, dy = 0.0;
    brevanto::eval_rational_spline_slope(c.n(), c.x.data(), c.coef.data(), c.tens.data(), xq, y, dy, idx);
    benchmark::DoNotOptimize(y);
    benchmark::DoNotOptimize(dy);
  }
}
BENCHMARK(BM_EvalRationalSplineSlope);

}  // namespace
