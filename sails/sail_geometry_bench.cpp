// One build of both sails for one trim and one heeled attitude: the clew
// and sheeting solve, the mainsail and the headsail stations.
#include <benchmark/benchmark.h>

#include "sails/jib_clew_solve.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/sail_rig_for_tests.hpp"

namespace brevanto {
namespace {

void BM_BuildBothSails(benchmark::State& state) {
  auto r = testing::make_sail_rig();
  if (!r->ok) {
    state.SkipWithError("example case not read");
    return;
  }
  // Heel 0.35 rad is about 20 degrees; it is set once, outside the timed loop, so the trigonometry
  // of the attitude is not measured.
  r->set_state(0.35, 0.05, 3.0);
  const SailSetup setup = r->sail_setup();
  // g holds references into r->work, so the builders' results land there and r must outlive g.
  SailGeometry g = r->geometry();
  for (auto _ : state) {
    // The clew solve runs first because it writes the trim block, whose leech-angle law the
    // headsail builder reads.
    if (solve_jib_clew_position(setup, r->trims(), g) != ClewStatus::ok) state.SkipWithError("clew");
    build_main_stations(0.33, setup, r->work.attitude, g);
    if (build_jib_stations(0.33, setup, r->work.attitude, g) != JibStationStatus::ok) state.SkipWithError("jib");
    benchmark::DoNotOptimize(r->work.vortex_geometry);
  }
}
BENCHMARK(BM_BuildBothSails)->Unit(benchmark::kMicrosecond);

void BM_ClewSolve(benchmark::State& state) {
  auto r = testing::make_sail_rig();
  if (!r->ok) {
    state.SkipWithError("example case not read");
    return;
  }
  // Without a set_state call the solve runs at the state make_sail_rig leaves: upright, no leeway,
  // 3 m/s.
  const SailSetup setup = r->sail_setup();
  SailGeometry g = r->geometry();
  for (auto _ : state) {
    if (solve_jib_clew_position(setup, r->trims(), g) != ClewStatus::ok) state.SkipWithError("clew");
    benchmark::DoNotOptimize(r->work.sail_trim);
  }
}
BENCHMARK(BM_ClewSolve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brevanto
