// Cost of one section look-up per strip (the hot path of every force and
// residual evaluation) and of the start-up spline set-up of all 671 curves.
#include <benchmark/benchmark.h>

#include "sails/built_polars_for_tests.hpp"
#include "sails/polar_lookup.hpp"

namespace brevanto {
namespace {

// A sweep over 31 strips' worth of varying arguments per iteration.
void BM_LookupPolarAFull(benchmark::State& state) {
  // Fetched before the timed loop, so obtaining the curves does not count in the measured time.
  const BuiltPolars& p = built_polars();
  for (auto _ : state) {
    for (int s = 0; s < 31; ++s) {
      // Over s = 0..30 alpha runs 2 to 17, Re 3e5 to 1.8e6, chord angle 10 to 70 and mast ratio
      // 0.03 to 0.33: inside the tables, crossing the chord-angle bands at 30 and 55.
      const MainSectionCoefficients v =
          lookup_polar_a_full(2.0 + 0.5 * s, 3e5 + 5e4 * s, 10.0 + 2.0 * s, 0.03 + 0.01 * s, p.a, p.coef);
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetItemsProcessed(31 * state.iterations());
}
BENCHMARK(BM_LookupPolarAFull);

// Uses the same arguments as BM_LookupPolarAFull, so the two rates compare directly.
void BM_LookupPolarALift(benchmark::State& state) {
  const BuiltPolars& p = built_polars();
  for (auto _ : state) {
    for (int s = 0; s < 31; ++s) {
      benchmark::DoNotOptimize(lookup_polar_a(2.0 + 0.5 * s, 3e5 + 5e4 * s, 10.0 + 2.0 * s, 0.03 + 0.01 * s, p.a, p.coef));
    }
  }
  state.SetItemsProcessed(31 * state.iterations());
}
BENCHMARK(BM_LookupPolarALift);

void BM_LookupPolarHeadsailPairs(benchmark::State& state) {
  const BuiltPolars& p = built_polars();
  for (auto _ : state) {
    for (int s = 0; s < 31; ++s) {
      // alpha runs 0 to 18, never negative as the lift-only look-up requires; camber reaches 0.16
      // and Re 2.1e6.
      const double alpha = 0.6 * s, c = 0.04 + 0.004 * s, re = 3e5 + 6e4 * s;
      benchmark::DoNotOptimize(lookup_polar_b_pair(alpha, c, re, p.a, p.b));
      benchmark::DoNotOptimize(lookup_polar_c_pair(alpha, c, re, p.a, p.c));
      benchmark::DoNotOptimize(lookup_polar_d_pair(alpha, c, re, p.a, p.d));
    }
  }
  // Three families per strip give 93 look-ups per iteration, so the rate is per look-up.
  state.SetItemsProcessed(3 * 31 * state.iterations());
}
BENCHMARK(BM_LookupPolarHeadsailPairs);

void BM_LookupPolarHeadsailLift(benchmark::State& state) {
  const BuiltPolars& p = built_polars();
  for (auto _ : state) {
    for (int s = 0; s < 31; ++s) {
      const double alpha = 0.6 * s, c = 0.04 + 0.004 * s, re = 3e5 + 6e4 * s;
      benchmark::DoNotOptimize(lookup_polar_c(alpha, c, re, p.a, p.c));
    }
  }
  state.SetItemsProcessed(31 * state.iterations());
}
BENCHMARK(BM_LookupPolarHeadsailLift);

void BM_SetupAllPolarSplines(benchmark::State& state) {
  // A separate set, because the set-up needs non-const blocks while built_polars() is read through
  // a const reference.
  auto p = build_polars();
  for (auto _ : state) {
    setup_polar_splines(p->a, p->coef, p->b, p->c, p->d);
    // Makes the compiler treat the spline writes as observed, so repeated set-ups are not dropped.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(671 * state.iterations());
}
BENCHMARK(BM_SetupAllPolarSplines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevanto
