// Cost of one build of the sixteen influence matrices (13,702 vortex-segment
// evaluations, once per sail-force pass) and of the induced-velocity sums of
// all 62 strips (once per strip-flow residual).
#include <benchmark/benchmark.h>

#include "sails/elliptic_test_sails.hpp"
#include "sails/induced_velocities.hpp"
#include "sails/influence_matrices.hpp"

namespace brevanto {
namespace {

void BM_BuildInfluenceMatrices(benchmark::State& state) {
  auto s = elliptic_test_sails::overlapping_sails(0.15);
  for (auto _ : state) {
    build_influence_matrices(s->geometry, s->matrices);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(13702 * state.iterations());
}
BENCHMARK(BM_BuildInfluenceMatrices);

void BM_InducedVelocitiesAllStrips(benchmark::State& state) {
  auto s = elliptic_test_sails::overlapping_sails(0.15);
  StripFlow f;
  for (int k = 1; k <= 31; ++k) {
    f.main_circ(k) = 1.0 + 0.1 * k;
    f.jib_circ(k) = 2.0 - 0.05 * k;
    f.main_shed(k) = f.main_circ(k) - f.main_circ(k - 1);
    f.jib_shed(k) = f.jib_circ(k) - f.jib_circ(k - 1);
  }
  StripArray w, u, jw, ju;
  for (auto _ : state) {
    compute_all_induced_velocities(elliptic_test_sails::kPi, f.main_shed, f.main_circ, f.jib_shed, f.jib_circ,
                                   s->matrices, s->coefs, w, u, jw, ju);
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(ju);
  }
}
BENCHMARK(BM_InducedVelocitiesAllStrips);

}  // namespace
}  // namespace brevanto
