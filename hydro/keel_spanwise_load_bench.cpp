// Cost of one keel spanwise-load solve for a tapered keel under a section
// heeled 20 degrees, with and without sweep.
#include <benchmark/benchmark.h>

#include "hydro/keel_load_cases.hpp"

namespace {

void BM_KeelSpanwiseLoad(benchmark::State& state) {
  const double sweep = static_cast<double>(state.range(0)) / 100.0;
  brevanto::keel_load_cases::HeeledCase c;
  for (auto _ : state) {
    const auto status = c.run(sweep);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(c.out);
  }
}
BENCHMARK(BM_KeelSpanwiseLoad)->Arg(0)->Arg(30);

}  // namespace
