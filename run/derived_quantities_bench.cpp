// Wind speed at a height from the wind-profile spline, as the sail strips ask
// for it on every evaluation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "run/derived_quantities.hpp"

namespace {

brevanto::WindProfile example_profile() {
  brevanto::StationTrig trig;
  const double pi = 3.141592653589793;
  for (int k = 0; k <= 32; ++k) trig.station_cos(k) = std::cos(k * pi / 32.0);
  brevanto::WindProfile wind;
  wind.true_wind_speed = 5.144;
  brevanto::build_wind_profile(14.15, 1.135, trig, wind);
  return wind;
}

// 31 strip heights from the boom to the masthead, one sail's worth per
// iteration, the interval index carried along as the strips do.
void BM_WindSpeedAlongTheMast(benchmark::State& state) {
  const brevanto::WindProfile wind = example_profile();
  double z[31];
  for (int j = 0; j < 31; ++j) z[j] = 2.0 + 13.0 * 0.5 * (1.0 + std::cos((j + 1) * 3.141592653589793 / 32.0));
  for (auto _ : state) {
    int idx = 5;
    double sum = 0.0;
    for (double h : z) sum += brevanto::wind_speed_at(wind, h, idx);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 31);
}
BENCHMARK(BM_WindSpeedAlongTheMast);

void BM_BuildWindProfile(benchmark::State& state) {
  for (auto _ : state) {
    brevanto::WindProfile wind = example_profile();
    benchmark::DoNotOptimize(wind);
  }
}
BENCHMARK(BM_BuildWindProfile);

}  // namespace
