// Cost of one Romberg quadrature of a rational spline as the heeled layers
// take it: the half-breadths of a waterline on 21 stations (a fine-ended
// fore-and-aft curve, the spline tensioned where the ends turn), integrated
// from end to end to the quadrature's tolerance.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/rational_spline.hpp"
#include "numerics/romberg.hpp"

namespace {

void BM_IntegrateWaterlineBreadths(benchmark::State& state) {
  const int n = 21;
  std::vector<double> x(n), y(n), coef(4 * n, 0.0), tens(n, 0.0);
  for (int k = 0; k < n; ++k) {
    x[k] = 0.5 * k;
    const double s = std::sin(M_PI * k / (n - 1));
    y[k] = 1.6 * std::pow(s, 0.7);
  }
  if (brevanto::setup_rational_spline(n, x.data(), y.data(), coef.data(), tens.data()) != brevanto::SplineStatus::ok) {
    state.SkipWithError("spline set-up failed");
    return;
  }
  double s = 0.0;
  double err = 0.0;
  for (auto _ : state) {
    auto status = brevanto::integrate_romberg(x[0], x[n - 1], y[0], y[n - 1], n, x.data(), coef.data(), tens.data(),
                                              s, err);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_IntegrateWaterlineBreadths);

}  // namespace
