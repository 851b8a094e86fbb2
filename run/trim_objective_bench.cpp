// The trim objective of the example yacht, with the reuse of force
// evaluations at an unchanged sailing state on (argument 1) and off (0), side
// by side: one evaluation from the starting state of the run (the sails
// alone, then the coupled system), and one optimisation pass with a budget of
// 300 evaluations after the first solve.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "run/example_pass_for_tests.hpp"
#include "sails/example_sail_state_for_tests.hpp"

namespace brevanto {
namespace {

std::shared_ptr<TrimSolveWorkspace> workspace_with_reuse(const benchmark::State& bench) {
  auto ws = std::make_shared<TrimSolveWorkspace>();
  ws->reuse.enabled = bench.range(0) != 0;
  return ws;
}

void BM_TrimEvaluationFromStart(benchmark::State& bench) {
  std::unique_ptr<RunState> start;
  if (!testing::at_example_first_evaluation([&](RunState& s) { start = std::make_unique<RunState>(s); }) ||
      !start) {
    bench.SkipWithError("example state not reached");
    return;
  }
  auto s = std::make_unique<RunState>();
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out);
  auto hydro = std::make_shared<testing::CountedHydroForces>(units);
  const TrimObjective objective = make_trim_objective(units, hydro, workspace_with_reuse(bench));
  for (auto _ : bench) {
    bench.PauseTiming();
    *s = *start;
    out.str("");
    hydro->calls = 0;
    bench.ResumeTiming();
    const TrimEvaluation ev = objective(*s);
    if (ev.status != 0) bench.SkipWithError("evaluation failed");
    benchmark::DoNotOptimize(ev);
  }
  bench.counters["hull_assemblies"] = static_cast<double>(hydro->calls);
}
BENCHMARK(BM_TrimEvaluationFromStart)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The whole run with a budget of 300; the time counted starts after the first
// evaluation and covers the pass, its re-evaluation, summary and report.
void BM_OptimisationPass300(benchmark::State& bench) {
  for (auto _ : bench) {
    const testing::ExamplePass run = testing::run_example_pass(300, workspace_with_reuse(bench));
    if (!run.completed) {
      bench.SkipWithError("fatal path");
      return;
    }
    bench.SetIterationTime(run.pass_seconds);
    bench.counters["evaluations"] = run.pass_evaluations;
    bench.counters["hull_assemblies"] = static_cast<double>(run.hull_assemblies);
    bench.counters["assemblies_restored"] = static_cast<double>(run.assemblies_restored);
    bench.counters["first_evaluation_s"] = run.first_seconds;
  }
}
BENCHMARK(BM_OptimisationPass300)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace brevanto
