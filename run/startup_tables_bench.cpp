// Cost of the whole start-up table set-up: stations, circulation shape, the
// built-in polars with their 671 spline set-ups, and the keel strip grid.
#include <benchmark/benchmark.h>

#include <memory>

#include "run/startup_tables.hpp"

namespace brevanto {
namespace {

struct StartupBlocks {
  StationTrig trig;
  InitialCirculation circ;
  PolarFamilyA a;
  PolarFamilyACoef coef;
  PolarFamilyB b;
  PolarFamilyC c;
  PolarFamilyD d;
  KeelStripGrid keel;
};

void BM_AllStartupTables(benchmark::State& state) {
  auto t = std::make_unique<StartupBlocks>();
  const double pi = 3.141592653589793;
  for (auto _ : state) {
    fill_station_tables(pi, t->trig, t->circ);
    init_polar_families(t->a, t->coef, t->b, t->c, t->d);
    init_spanwise_correction_table(pi, t->keel);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AllStartupTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brevanto
