// Cost of one force evaluation of the example yacht close-hauled (the
// starting state of the run: heel, leeway, speed, sinkage and trim of the
// starting estimate), as the coupled residual runs it for every trial state:
// all phases from the trigonometry to the totals.
// Run from the hydro folder (it reads ../examples/yacht-ex1).
#include <benchmark/benchmark.h>

#include "hydro/hydro_forces_cases.hpp"

namespace {

using namespace brevanto;

void BM_HydroForcesCloseHauled(benchmark::State& st) {
  const std::unique_ptr<RunState> run = hydro_forces_cases::example_after_startup();
  if (!run) {
    st.SkipWithError("example not set up (run from the hydro folder)");
    return;
  }
  hydro_forces_cases::Console console;
  for (auto _ : st) {
    const HydroForceStatus s = compute_hydro_forces(run->setup, run->work, console.units);
    if (!s.ok()) {
      st.SkipWithError("the evaluation failed");
      return;
    }
    benchmark::DoNotOptimize(run->work.hydro_forces);
  }
}
BENCHMARK(BM_HydroForcesCloseHauled)->Unit(benchmark::kMicrosecond);

}  // namespace
