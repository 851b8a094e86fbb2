// Cost of one keel spanwise-load solve for a tapered keel under a section
// heeled 20 degrees, with and without sweep.
#include <benchmark/benchmark.h>

#include <cmath>

#include "hydro/keel_spanwise_load.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Multhopp's influence matrix of the eight keel stations, folded for a load
// symmetric about the root.
brevanto::KeelStripGrid keel_grid() {
  brevanto::KeelStripGrid g;
  for (int i = 1; i <= 8; ++i) {
    g.strip_theta(i) = std::sin((i - 1) * kPi / 16.0);
    g.strip_eta(i) = std::cos((i - 1) * kPi / 16.0);
    g.strip_weight(i) = i == 1 ? 0.5 : g.strip_eta(i);
  }
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 8; ++j) {
      double v = 0.0;
      const double ei = g.strip_theta(i), ej = g.strip_theta(j);
      if (i == j) {
        v = 4.0 / g.strip_eta(i);
      } else if ((i - j) % 2 != 0) {
        v = j == 1 ? -(1.0 / 16.0) / (ei * ei)
                   : -(1.0 / 16.0) * g.strip_eta(j) * (1.0 / ((ej - ei) * (ej - ei)) + 1.0 / ((ej + ei) * (ej + ei)));
      }
      g.strip_matrix(i, j) = v;
    }
  }
  return g;
}

void BM_KeelSpanwiseLoad(benchmark::State& state) {
  const double sweep = static_cast<double>(state.range(0)) / 100.0;
  const brevanto::KeelStripGrid grid = keel_grid();
  brevanto::BoatAttitude att;
  att.Phi = 0.35;
  att.sin_heel = std::sin(0.35);
  att.cos_heel = std::cos(0.35);
  att.tan_heel = std::tan(0.35);
  brevanto::KeelData keel;
  brevanto::FoilStripData foils;
  keel.keel_span = 1.5;
  keel.keel_mean_chord = 0.95;
  keel.keel_aspect_multiplier = 1.6;
  for (int k = 1; k <= 8; ++k) {
    keel.keel_chord(k) = 1.2 - 0.5 * grid.strip_theta(k);
    keel.keel_tc(k) = 0.12;
    foils.keel_re_factor(k) = 0.95;
  }
  brevanto::KeelHullGeometry hull;
  auto& g = hull.keel_hull_geom;
  g(1) = 1.4;
  g(2) = -1.2;
  g(3) = -0.3;
  g(5) = 0.5;
  g(6) = 0.9;
  g(9) = 0.6;
  g(10) = 0.45;
  brevanto::KeelStripFactors out;
  double cos_sweep = 0.0;
  for (auto _ : state) {
    const auto status =
        brevanto::compute_keel_spanwise_load(kPi, sweep, cos_sweep, att, keel, grid, foils, hull, out);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_KeelSpanwiseLoad)->Arg(0)->Arg(30);

}  // namespace
