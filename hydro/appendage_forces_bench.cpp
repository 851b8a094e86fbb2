// Cost of one evaluation of the keel and bulb forces (the tapered keel under
// a section heeled 20 degrees, lifting-line solve included, section family
// 63) and of one rudder: centreline with its root submerged behind a loaded
// keel, and one canted blade of a twin pair.
#include <benchmark/benchmark.h>

#include "hydro/appendage_cases.hpp"

namespace {

using namespace brevanto;

void BM_KeelForces(benchmark::State& state) {
  appendage_cases::HeeledKeelCase c;
  c.hull.r_viscous_cb = 80.0;
  const KeelForceBlocks b = c.blocks();
  for (auto _ : state) {
    const KeelForceStatus st = compute_keel_forces(1.05, 0.01, 0.004, b, c.units);
    benchmark::DoNotOptimize(st);
    benchmark::DoNotOptimize(c.keel_state.keel_side_force);
  }
}
BENCHMARK(BM_KeelForces);

appendage_cases::RudderCase rudder_behind_keel() {
  appendage_cases::RudderCase c;
  c.set_attitude(0.35, 0.07);
  c.downwash.keel_lift_coef = 0.02;
  c.downwash.keel_root_depth = 0.4;
  c.downwash.hull_downwash_angle = 0.07;
  c.layers.hull_depth = 0.6;
  c.foil_state.rudder_wake_span = 0.8;
  c.rudder_state.rudder_root_gap = 0.1;
  c.rudder_state.rudder_span_wet = 1.3;
  c.rudder_state.rudder_hull_area = 0.05;
  c.rudder.rudder_tc_root = 0.12;
  c.rudder.rudder_angle = 0.05;
  c.keel.RSTYPE = 0;
  c.set_chord_froude(1.2);
  return c;
}

void BM_SingleRudderForces(benchmark::State& state) {
  appendage_cases::RudderCase c = rudder_behind_keel();
  const RudderForceBlocks b = c.blocks();
  for (auto _ : state) {
    compute_single_rudder_forces(0.7, 0.01, b);
    benchmark::DoNotOptimize(c.rudder_state.rudder_side_force);
  }
}
BENCHMARK(BM_SingleRudderForces);

void BM_TwinRudderBlade(benchmark::State& state) {
  appendage_cases::RudderCase c = rudder_behind_keel();
  c.rudder.NRUDER = 2;
  c.rudder.rudder_cant = 0.2;
  c.rudder.rudder_cos_cant = std::cos(0.2);
  TwinRudder twin;
  twin.twin_span(1) = 1.0;
  twin.twin_area(1) = 0.38;
  twin.twin_aspect(1) = 2.5;
  twin.twin_cp_span(1) = 0.45;
  twin.twin_heel_lever(1) = 0.8;
  twin.twin_chord_wl(1) = 0.4;
  twin.twin_cp_y(1) = 0.6;
  twin.twin_cp_offset(1) = 0.4;
  const RudderForceBlocks b = c.blocks();
  TwinBladeForces out;
  for (auto _ : state) {
    compute_twin_rudder_forces(twin, 1, b, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_TwinRudderBlade);

}  // namespace
