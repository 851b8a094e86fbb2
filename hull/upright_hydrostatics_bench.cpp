// Cost of the upright hydrostatics of a 21-station hull of 151 points per
// station (run once per program run).
#include <benchmark/benchmark.h>

#include "hull/upright_hydrostatics.hpp"
#include "hull/wigley_test_hull.hpp"

namespace {

void BM_UprightHydrostatics(benchmark::State& state) {
  brevanto::upright_test::WigleyHull hull;
  for (auto _ : state) {
    const auto status = hull.run();
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(hull.out.km);
  }
}
BENCHMARK(BM_UprightHydrostatics)->Unit(benchmark::kMicrosecond);

}  // namespace
