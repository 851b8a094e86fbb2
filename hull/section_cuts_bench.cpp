// Cost of the waterline cuts of one station as the heeled layers take them:
// the windward and lee cuts of a round-bilged section by lines at 40 depths
// (one per heeled layer), and the lee crossings at the same depths, at 20
// degrees of heel.  The same cuts repeated are learnt by the processor's
// branch prediction, which a pass over a whole hull at changing attitudes
// defeats; BM_WaterlineCutsScattered takes 4096 cuts at depths and heels
// drawn at random instead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "hull/immersed_section_oracle.hpp"
#include "hull/section_cuts.hpp"

namespace {

using brevanto::immersed_test::bilge_wall_point;

constexpr int kDepths = 40;

std::unique_ptr<brevanto::HullSections> make_station() {
  auto hs = std::make_unique<brevanto::HullSections>();
  hs->last_station = 0;
  brevanto::immersed_test::set_station(*hs, 0, 0.0, [](int i) { return bilge_wall_point(1.0, 0.5, i); });
  return hs;
}

double depth(int k) { return -0.4 + 1.3 * k / kDepths; }

void BM_WaterlineCuts(benchmark::State& state) {
  const auto hs = make_station();
  const double t = std::tan(20.0 * M_PI / 180.0);
  for (auto _ : state) {
    for (int k = 0; k < kDepths; ++k) {
      const brevanto::ContourCut w = brevanto::find_waterline_cut(*hs, depth(k), t, 0);
      const brevanto::ContourCut l = brevanto::find_waterline_cut(*hs, depth(k), -t, 0);
      benchmark::DoNotOptimize(w);
      benchmark::DoNotOptimize(l);
    }
  }
}
BENCHMARK(BM_WaterlineCuts);

void BM_WaterlineCutsScattered(benchmark::State& state) {
  const auto hs = make_station();
  constexpr int kCuts = 4096;
  std::vector<double> z0(kCuts), slope(kCuts);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> depth(-0.4, 0.9), heel(-30.0, 30.0);
  for (int k = 0; k < kCuts; ++k) {
    z0[k] = depth(random);
    slope[k] = std::tan(heel(random) * M_PI / 180.0);
  }
  for (auto _ : state) {
    for (int k = 0; k < kCuts; ++k) {
      const brevanto::ContourCut c = brevanto::find_waterline_cut(*hs, z0[k], slope[k], 0);
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCuts);
}
BENCHMARK(BM_WaterlineCutsScattered);

void BM_WaterlineCrossings(benchmark::State& state) {
  const auto hs = make_station();
  const double t = std::tan(20.0 * M_PI / 180.0);
  for (auto _ : state) {
    for (int k = 0; k < kDepths; ++k) {
      const brevanto::WaterlineCrossings c = brevanto::find_waterline_crossings(*hs, t, depth(k), 0);
      benchmark::DoNotOptimize(c);
    }
  }
}
BENCHMARK(BM_WaterlineCrossings);

}  // namespace
