// Cost of one immersed-hull measurement of the example yacht (26 stations of
// 151 points) at a heeled, sunk and trimmed attitude, as every force
// evaluation runs it; and of the transom and rudder immersion that follow.
#include <benchmark/benchmark.h>

#include <cmath>

#include "hull/heeled_hydrostatics.hpp"
#include "hull/immersed_section_oracle.hpp"
#include "hull/transom_rudder_immersion.hpp"

namespace {

using namespace brevanto;

// Inputs and result blocks of one measurement; the results persist between calls, so each pass
// overwrites the previous one's values.
struct Fixture {
  immersed_test::ExampleHull hull = immersed_test::load_example_hull();
  BoatAttitude att;
  BoatState state;
  HeeledHull hh;
  KeelState keel;
  RudderState rudder;
  FoilStripState foil;
  KeelHullGeometry geom;
  double hull_depth = 0.0;
  Fixture() {
    att = immersed_test::heeled(20.0);
    state.Z_trim = 0.02;
    state.P_trim = 0.004;
    state.froude_number = 0.35;
  }
  // Dereferences hull.b, so both benchmarks test hull.ok first. Of state, the measurement reads
  // only Z_trim and P_trim, not froude_number.
  HeeledStatus measure(double dx) {
    auto& b = *hull.b;
    return compute_heeled_hydrostatics(b.sections, b.upright, b.keel, att, state, b.constants, dx, hh, keel, geom,
                                       hull_depth);
  }
};

void BM_HeeledHydrostatics(benchmark::State& st) {
  Fixture f;
  if (!f.hull.ok) {
    st.SkipWithError("example hull not read");
    return;
  }
  // A nonzero dx makes the measurement include the two bow splines; here it is 0.0075 of the
  // waterline length, so 0.075 for a length of 10.
  const double dx = 3 * 0.0025 * f.hull.b->upright.lwl;
  for (auto _ : st) {
    const HeeledStatus s = f.measure(dx);
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(f.hh.volume_heeled);
  }
}
BENCHMARK(BM_HeeledHydrostatics)->Unit(benchmark::kMicrosecond);

void BM_TransomAndRudderImmersion(benchmark::State& st) {
  Fixture f;
  // The short circuit keeps measure from running on an unread hull. This one untimed call fills hh
  // and keel for the loop below, and dx = 0 leaves out the bow values.
  if (!f.hull.ok || f.measure(0.0) != HeeledStatus::ok) {
    st.SkipWithError("example hull not measured");
    return;
  }
  auto& b = *f.hull.b;
  double h_cp = 0.0;
  for (auto _ : st) {
    compute_transom_immersion(b.sections, b.upright, f.att, f.state, f.hh);
    compute_single_rudder_immersion(b.sections, b.upright, b.keel, f.hull.foil, b.rudder, f.att, f.state, f.keel,
                                    f.foil, f.rudder, h_cp, 0.01);
    // Keeps the optimizer from discarding results that nothing else reads.
    benchmark::DoNotOptimize(f.hh.transom_immersion);
    benchmark::DoNotOptimize(h_cp);
  }
}
BENCHMARK(BM_TransomAndRudderImmersion)->Unit(benchmark::kNanosecond);

}  // namespace
