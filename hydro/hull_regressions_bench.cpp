// Cost of the two Froude-band regressions in one force evaluation: the
// dynamic pitch angle and the residuary resistance of a 10 m waterline hull,
// at a Froude number inside the band range (four bands and
// a spline each) and above it (two bands).
#include <benchmark/benchmark.h>

#include "hydro/hull_regression_cases.hpp"

namespace {

using namespace brevanto;
using regression_cases::RegressionInputs;

void BM_HullRegressions(benchmark::State& bench) {
  RegressionInputs in;
  in.state.froude_number = bench.range(0) / 100.0;
  PitchRegressors pitch;
  ResistanceRegressors resist;
  for (auto _ : bench) {
    const double angle = compute_dynamic_pitch_angle(in.hh, in.layers, in.balance, in.keel, in.att, in.state, pitch);
    const double rr = compute_residuary_resistance(in.hh, in.layers, in.balance, in.keel, in.state, angle, resist);
    benchmark::DoNotOptimize(rr);
  }
}
BENCHMARK(BM_HullRegressions)->Arg(35)->Arg(85);

}  // namespace
