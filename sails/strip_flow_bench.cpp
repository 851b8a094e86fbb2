// Cost of one strip-flow residual (124 per forward-difference Jacobian of the
// sails-alone solve), of one explicit sweep, and of a whole sails-alone solve
// from the first guess, on two hand-made sails with the built-in polars.
#include <benchmark/benchmark.h>

#include "sails/built_polars_for_tests.hpp"
#include "sails/elliptic_test_sails.hpp"
#include "sails/strip_flow.hpp"

namespace brevanto {
namespace {

struct Case {
  PhysicalConstants constants;
  // Must stay declared before guess, whose initializer dereferences it.
  std::unique_ptr<elliptic_test_sails::Sails> sails = elliptic_test_sails::first_solve_sails();
  WorkInducedVelocity guess = elliptic_test_sails::first_guess(*sails);

  // The returned model refers to this object's constants and sails, so the Case has to outlive it.
  StripFlowModel model() const {
    const BuiltPolars& p = built_polars();
    return {constants, {p.a, p.coef, p.b, p.c, p.d}, 1, sails->coefs, sails->camber, sails->foot, sails->matrices};
  }
};

void BM_StripFlowResidual(benchmark::State& state) {
  const Case c;
  const StripFlowModel model = c.model();
  double x[124], r[124];
  // Strips count from 1 and x from 0, so strip 1 of ui_main lands in x[62] and strip 31 of ui_jib
  // in x[123].
  for (int i = 1; i <= 31; ++i) {
    x[i - 1] = c.guess.wi_main(i);
    x[30 + i] = c.guess.wi_jib(i);
    x[61 + i] = c.guess.ui_main(i);
    x[92 + i] = c.guess.ui_jib(i);
  }
  StripFlow flow;
  for (auto _ : state) {
    compute_strip_flow_residual(model, RangeSpan<const double>(x, 31), RangeSpan<const double>(x + 31, 31),
                                RangeSpan<const double>(x + 62, 31), RangeSpan<const double>(x + 93, 31),
                                RangeSpan<double>(r, 124), flow);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_StripFlowResidual);

void BM_StripFlowSweep(benchmark::State& state) {
  const Case c;
  const StripFlowModel model = c.model();
  WorkInducedVelocity induced;
  FlowState flow_state;
  StripFlow flow;
  for (auto _ : state) {
    // The sweep overwrites induced with its result, so each pass restores the guess; otherwise
    // later passes would time a different flow. The copy is part of the measured time.
    induced = c.guess;
    sweep_strip_flow(model, induced, flow_state, flow);
    benchmark::DoNotOptimize(flow_state);
  }
}
BENCHMARK(BM_StripFlowSweep);

void BM_SailsAloneSolve(benchmark::State& state) {
  const Case c;
  const StripFlowModel model = c.model();
  // Allocated once outside the loop, which keeps this allocation out of the timing.
  auto ws = std::make_unique<BroydenWorkspace<kStripFlowUnknowns>>();
  WorkInducedVelocity induced;
  FlowState flow_state;
  StripFlow flow;
  for (auto _ : state) {
    induced = c.guess;
    // The sweep rewrites all 124 unknowns, so every solve starts from the same point rather than
    // the previous solution; its cost is included in the measured time.
    sweep_strip_flow(model, induced, flow_state, flow);
    benchmark::DoNotOptimize(solve_strip_flow(model, 10.0, flow_state, flow, *ws));
  }
}
BENCHMARK(BM_SailsAloneSolve)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevanto
