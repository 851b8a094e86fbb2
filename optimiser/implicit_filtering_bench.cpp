// The optimiser's own cost around a trivial objective: one whole pass with the
// main program's settings, reported per evaluation.  In the program every
// evaluation is a coupled solve, so this is the overhead the search adds.
#include <benchmark/benchmark.h>

#include <sstream>

#include "optimiser/implicit_filtering.hpp"
#include "textio/units.hpp"

namespace {

using brevanto::OptimiserPoint;
using brevanto::TrialOutcome;

void optimiser_pass(benchmark::State& state, bool rosenbrock) {
  const OptimiserPoint l{{0.10, 0.05, 0.05, 0.10}};
  const OptimiserPoint u{{0.50, 0.45, 0.15, 0.50}};
  // The minimum, -5 at c, lies inside the bounds, so the search can settle away from them. At the
  // start point the squared distances sum to 0.017129, which gives f = -5 + 60 * 0.017129 = -3.97.
  auto bowl = [](const OptimiserPoint& x) {
    const double c[4] = {0.37, 0.19, 0.123, 0.21};
    double f = -5.0;
    for (int i = 1; i <= 4; ++i) f += 60.0 * (x(i) - c[i - 1]) * (x(i) - c[i - 1]);
    return TrialOutcome{f, 0};
  };
  // A term vanishes only at x(i) = 0.5 with x(i + 1) = 1, which is above the upper bounds, so f
  // stays positive over the whole box.
  auto banana = [](const OptimiserPoint& x) {
    double f = 0.0;
    for (int i = 1; i < 4; ++i) {
      const double a = 10.0 * x(i + 1) - 10.0 * x(i) * x(i) * 4.0;
      const double b = 1.0 - 2.0 * x(i);
      f += a * a + b * b;
    }
    return TrialOutcome{f, 0};
  };
  std::istringstream console_in;
  std::ostringstream console_out;
  brevanto::textio::Units units(console_in, console_out);
  brevanto::PhysicalConstants constants;
  long evaluations = 0;
  for (auto _ : state) {
    // The call writes its result into x and also updates params and the state, so all three are
    // rebuilt in every iteration. A reused x would let later passes start from the previous
    // optimum.
    OptimiserPoint x{{0.30, 0.25, 0.10, 0.30}};
    brevanto::OptimiserParameters params = brevanto::trim_optimiser_parameters(6.0, 400);
    brevanto::OptimiserState opt_state;
    double f = 0.0;
    if (rosenbrock) {
      brevanto::run_implicit_filtering(brevanto::RangeSpan<double, 1>(x), brevanto::RangeSpan<const double, 1>(u),
                                       brevanto::RangeSpan<const double, 1>(l), params, f, opt_state, constants,
                                       units, banana);
    } else {
      brevanto::run_implicit_filtering(brevanto::RangeSpan<double, 1>(x), brevanto::RangeSpan<const double, 1>(u),
                                       brevanto::RangeSpan<const double, 1>(l), params, f, opt_state, constants,
                                       units, bowl);
    }
    // Keeps f observable, so the compiler cannot discard the search as unused work.
    benchmark::DoNotOptimize(f);
    evaluations += opt_state.n_evaluations;
  }
  // The total divided by the iterations: 1340 evaluations over 10 passes show as 134.
  state.counters["evaluations_per_pass"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
  // The inverted rate is seconds per evaluation: 1000 evaluations in 0.002 s show as 2e-6 s.
  state.counters["per_evaluation"] = benchmark::Counter(static_cast<double>(evaluations),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OptimiserPassOnABowl(benchmark::State& state) { optimiser_pass(state, false); }
void BM_OptimiserPassOnAValley(benchmark::State& state) { optimiser_pass(state, true); }

BENCHMARK(BM_OptimiserPassOnABowl);
BENCHMARK(BM_OptimiserPassOnAValley);

}  // namespace
