// Keel spanwise-load cases shared by its tests and its benchmark: the keel
// strip grid with Multhopp's influence matrix folded for a load symmetric
// about the root, and a tapered keel under a round-bilged section heeled
// 20 degrees.
#pragma once

#include <cmath>

#include "hydro/keel_spanwise_load.hpp"

namespace brevanto::keel_load_cases {

constexpr double kPi = 3.14159265358979323846;

// The keel strip grid as the start-up builds it: eight stations with
// Multhopp's influence matrix folded onto one half of the span.
inline KeelStripGrid folded_grid() {
  KeelStripGrid g;
  fill_keel_strip_stations(kPi, g);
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
