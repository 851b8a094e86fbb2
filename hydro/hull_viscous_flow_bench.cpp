// Cost of the hull's flow in one force evaluation of the example yacht at a
// close-hauled state (heel 20 degrees, Froude number 0.35, slightly sunk and
// trimmed): the wave profile with its wetted sections, the whole body flow
// (which includes the wave profile), and the boundary-layer march.
#include <benchmark/benchmark.h>

#include "hydro/hull_flow_test_support.hpp"
#include "hydro/hull_wave_profile.hpp"

namespace {

using namespace brevanto;

struct CloseHauled {
  hull_flow_test::ExampleYacht yacht;
  hull_flow_test::ExampleState e;
  bool ok = false;
  CloseHauled() {
    ok = yacht.ok() && yacht.measure(20.0, 0.35, 0.01, 0.003, e) && yacht.body_flow(e) == BodyFlowStatus::ok;
  }
};

CloseHauled& close_hauled() {
  static CloseHauled c;
  return c;
}

void BM_HullWaveProfile(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.ok) {
    st.SkipWithError("example hull not read");
    return;
  }
  const double p = 0.05;
  for (auto _ : st) {
    const WaveProfileStatus s =
        compute_hull_wave_profile(p, c.yacht.hs(), c.yacht.upright(), c.e.att, c.e.boat, c.e.hh, c.e.wave);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(c.e.wave.x_wave_fwd);
  }
}
BENCHMARK(BM_HullWaveProfile)->Unit(benchmark::kMicrosecond);

void BM_BodyPotentialFlow(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.ok) {
    st.SkipWithError("example hull not read");
    return;
  }
  for (auto _ : st) {
    const BodyFlowStatus s = c.yacht.body_flow(c.e);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(c.e.pitch.body_speed_peak);
  }
}
BENCHMARK(BM_BodyPotentialFlow)->Unit(benchmark::kMicrosecond);

void BM_BoundaryLayerMarch(benchmark::State& st) {
  CloseHauled& c = close_hauled();
  if (!c.ok) {
    st.SkipWithError("example hull not read");
    return;
  }
  BulirschStoerState steps;
  for (auto _ : st) {
    const MarchStatus s = c.yacht.boundary_layer(c.e, steps);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(c.e.hh.r_viscous_cb);
  }
}
BENCHMARK(BM_BoundaryLayerMarch)->Unit(benchmark::kMicrosecond);

}  // namespace
