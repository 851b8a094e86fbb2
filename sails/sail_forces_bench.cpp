// One sail force evaluation of the example yacht at its starting state, with
// both sails solved alone: the build of both sails, the influence matrices
// and the force pass; and the force pass alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "sails/example_sail_state_for_tests.hpp"
#include "sails/sail_forces.hpp"

namespace brevanto {
namespace {

std::unique_ptr<RunState> example_state() {
  std::unique_ptr<RunState> state;
  const bool ran = testing::at_example_first_evaluation([&](RunState& s) {
    state = std::make_unique<RunState>(s);
    if (!testing::solve_example_sails_alone(*state)) state.reset();
  });
  if (!ran) state.reset();
  return state;
}

void BM_ComputeSailForces(benchmark::State& bench) {
  auto s = example_state();
  if (!s) {
    bench.SkipWithError("example state not reached");
    return;
  }
  for (auto _ : bench) {
    if (compute_sail_forces(s->setup, s->work, s->progress.flow_control) != SailForceStatus::ok) {
      bench.SkipWithError("sails not built");
    }
    benchmark::DoNotOptimize(s->work.sail_forces);
  }
}
BENCHMARK(BM_ComputeSailForces)->Unit(benchmark::kMicrosecond);

void BM_SailForcePass(benchmark::State& bench) {
  auto s = example_state();
  if (!s) {
    bench.SkipWithError("example state not reached");
    return;
  }
  for (auto _ : bench) {
    compute_sail_strip_forces(s->setup, s->work);
    benchmark::DoNotOptimize(s->work.sail_forces);
  }
}
BENCHMARK(BM_SailForcePass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brevanto
