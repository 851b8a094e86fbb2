// Keel spanwise-load cases shared by its tests and its benchmark: the keel
// strip grid with Multhopp's influence matrix folded for a load symmetric
// about the root, and a tapered keel under a round-bilged section heeled
// 20 degrees.
#pragma once

#include <cmath>

#include "hydro/keel_spanwise_load.hpp"

namespace brevanto::keel_load_cases {

constexpr double kPi = 3.14159265358979323846;

// Keel strip grid with Multhopp's influence matrix for 15 stations at the
// angles n*pi/16 of the full span (root and mirror image), folded onto the
// eight stations of one half by adding each mirror station's column.
KeelStripGrid folded_grid() {
  constexpr int kFull = 15;
  double full[kFull + 1][kFull + 1] = {};
  for (int v = 1; v <= kFull; ++v) {
    const double tv = v * kPi / 16.0;
    for (int n = 1; n <= kFull; ++n) {
      const double tn = n * kPi / 16.0;
      if (n == v) {
        full[v][n] = 16.0 / (4.0 * std::sin(tv));
      } else if ((n - v) % 2 != 0) {
        const double d = std::cos(tn) - std::cos(tv);
        full[v][n] = -std::sin(tn) / (d * d) * 2.0 / (2.0 * 16.0);
      }
    }
  }
  KeelStripGrid g;
  for (int i = 1; i <= 8; ++i) {
    const int k = i - 1;
    g.strip_theta(i) = std::sin(k * kPi / 16.0);
    g.strip_eta(i) = std::cos(k * kPi / 16.0);
    g.strip_weight(i) = i == 1 ? 0.5 : g.strip_eta(i);
  }
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 8; ++j) {
      const int v = 8 - (i - 1);
      double s = full[v][8 - (j - 1)];
      if (j > 1) s += full[v][8 + (j - 1)];
      g.strip_matrix(i, j) = s;
    }
  }
  return g;
}

// A round-bilged section heeled 20 degrees with a tapered keel.
struct HeeledCase {
  BoatAttitude att;
  KeelData keel;
  KeelState keel_state;
  KeelStripGrid grid = folded_grid();
  FoilStripData foils;
  KeelHullGeometry hull;
  KeelStripFactors out;
  double cos_sweep = 0.0;

  explicit HeeledCase(double phi = 0.35) {
    att.Phi = phi;
    att.sin_heel = std::sin(phi);
    att.cos_heel = std::cos(phi);
    att.tan_heel = std::tan(phi);
    auto& g = hull.keel_hull_geom;
    g(1) = 1.4;
    g(2) = -1.2;
    g(3) = -0.3;
    g(5) = 0.5;
    g(6) = 0.9;
    g(9) = 0.6;
    g(10) = 0.45;
    g(8) = -7.0;
    keel_state.keel_span = 1.5;
    keel.keel_mean_chord = 0.95;
    keel_state.keel_aspect_multiplier = 1.6;
    for (int k = 1; k <= 8; ++k) {
      keel.keel_chord(k) = 1.2 - 0.5 * grid.strip_theta(k);
      keel.keel_tc(k) = 0.12;
      foils.keel_re_factor(k) = 0.95;
    }
  }
  KeelLoadStatus run(double sweep = 0.1) {
    return compute_keel_spanwise_load(kPi, sweep, cos_sweep, att, keel, keel_state, grid, foils, hull, out);
  }
  double d_keel() const {
    const auto& g = hull.keel_hull_geom;
    return g(5) * att.cos_heel - (g(1) * att.sin_heel + g(3) * att.cos_heel);
  }
};

}  // namespace brevanto::keel_load_cases
