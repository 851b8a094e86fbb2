// Cost of one heeled-layers evaluation of the example yacht (26 stations of
// 151 points, 40 layers) at a heeled, sunk and trimmed attitude, as every
// force evaluation runs it after the heeled hydrostatics.
#include <benchmark/benchmark.h>

#include "hull/heeled_hydrostatics.hpp"
#include "hull/immersed_section_oracle.hpp"
#include "hydro/heeled_layers.hpp"

namespace {

using namespace brevanto;

void BM_HeeledLayers(benchmark::State& st) {
  immersed_test::ExampleHull hull = immersed_test::load_example_hull();
  if (!hull.ok) {
    st.SkipWithError("example hull not read");
    return;
  }
  auto& b = *hull.b;
  b.bulb.bulb_length = 1.9;
  BoatAttitude att = immersed_test::heeled(20.0);
  BoatState state;
  state.V_boat = 3.0;
  state.Z_trim = 0.02;
  state.P_trim = 0.004;
  HeeledHull hh;
  KeelState keel;
  KeelHullGeometry geom;
  HullLayers layers;
  if (compute_heeled_hydrostatics(b.sections, b.upright, b.keel, att, state, b.constants, 0.0, hh, keel, geom,
                                  layers.hull_depth) != HeeledStatus::ok) {
    st.SkipWithError("example hull not measured");
    return;
  }
  for (auto _ : st) {
    const LayersStatus s = compute_heeled_layers(b.sections, b.upright, b.keel, b.bulb, b.strips, b.constants, att,
                                                 state, hh, keel, layers);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(hh.wave_volume);
  }
}
BENCHMARK(BM_HeeledLayers)->Unit(benchmark::kMicrosecond);

}  // namespace
