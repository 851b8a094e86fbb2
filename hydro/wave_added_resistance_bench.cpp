// Cost of the one start-up computation of the added resistance in waves for
// the example yacht: reading the three wave-response tables (993 records
// each), the spectrum and the 24 response integrals.  The Bretschneider case
// (CLIMAT 2) and the wind sea from fetch and duration (CLIMAT 1, one more
// integral for the wave height).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "hydro/wave_added_resistance.hpp"
#include "testing/example_case.hpp"

namespace {

using namespace brevanto;

void BM_WaveAddedResistance(benchmark::State& state) {
  const auto folder = testing::example_case_folder();
  PhysicalConstants constants;
  constants.rho_water = 1025.9;
  constants.rho_air = 1.225;
  UprightHull hull;
  hull.lwl = 9.644;
  hull.drag_lever = 0.2;
  WindProfile wind;
  wind.true_wind_speed = 14.0 * 0.5144;
  auto waves = std::make_unique<WaveAddedResistance>();
  waves->CLIMAT = static_cast<int>(state.range(0));
  waves->fetch_or_hs = waves->CLIMAT == 1 ? 20.0 * 1852.0 : 1.0;
  waves->duration_or_tp = waves->CLIMAT == 1 ? 3.0 * 3600.0 : 4.5;
  waves->wave_height = 1.0;
  waves->peak_period = 4.5;
  waves->TWA = 40.0;
  waves->kyy_ratio = 2.35 / 9.644;
  waves->lwl_vol_ratio = 9.644 / std::cbrt(5.216);
  waves->lwl_bwl_ratio = 9.644 / 2.96;
  waves->bwl_tc_ratio = 2.96 / 0.478;
  waves->cp_upright = 0.555;
  std::istringstream in;
  std::ostringstream out;
  for (auto _ : state) {
    textio::Units units(in, out, folder);
    if (compute_wave_added_resistance(constants, hull, wind, *waves, units) != WaveResistanceStatus::ok) {
      state.SkipWithError("wave-response tables not read");
      break;
    }
    benchmark::DoNotOptimize(waves->raw_by_fn(6));
  }
}
BENCHMARK(BM_WaveAddedResistance)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
