// The trim objective of the example yacht: one evaluation from the starting
// state of the run (the sails alone, then the coupled system), and one
// optimisation pass with a budget of 300 evaluations after the first solve.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "run/case_input_fixture.hpp"
#include "run/run_sequence.hpp"
#include "run/trim_objective.hpp"
#include "sails/example_sail_state_for_tests.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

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
  const TrimObjective objective = make_trim_objective(units);
  for (auto _ : bench) {
    bench.PauseTiming();
    *s = *start;
    out.str("");
    bench.ResumeTiming();
    const TrimEvaluation ev = objective(*s);
    if (ev.status != 0) bench.SkipWithError("evaluation failed");
    benchmark::DoNotOptimize(ev);
  }
}
BENCHMARK(BM_TrimEvaluationFromStart)->Unit(benchmark::kMillisecond);

// The whole run with a budget of 300; the time counted starts after the first
// evaluation and covers the pass, its re-evaluation, summary and report.
void BM_OptimisationPass300(benchmark::State& bench) {
  for (auto _ : bench) {
    testing::ExampleFolder folder;
    std::istringstream in("300\n0\n\n");
    std::ostringstream out;
    auto state = std::make_unique<RunState>();
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    const TrimObjective objective = make_trim_objective(units);
    using Clock = std::chrono::steady_clock;
    Clock::time_point pass_start{};
    int calls = 0;
    ctx.trim_objective = [&](RunState& rs) {
      const TrimEvaluation ev = objective(rs);
      if (++calls == 1) pass_start = Clock::now();
      return ev;
    };
    try {
      run_sequence(ctx);
    } catch (const FatalError&) {
      bench.SkipWithError("fatal path");
      return;
    }
    bench.SetIterationTime(std::chrono::duration<double>(Clock::now() - pass_start).count());
    bench.counters["evaluations"] = calls - 1;
    bench.counters["F_merit"] = -state->progress.best_flow.best_objective;
  }
}
BENCHMARK(BM_OptimisationPass300)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace brevanto
