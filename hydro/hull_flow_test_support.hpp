// Test hulls of the hull-flow tests: analytic hulls written straight into
// the processed-hull block (stations, 151-point contours and their
// cumulative tables), with the upright values the wave profile reads, and
// the example yacht measured heeled.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "hull/heeled_hydrostatics.hpp"
#include "hull/immersed_section_oracle.hpp"

namespace brevanto::hull_flow_test {

// A hull of stations 0..last at x_of(k): below the waterline (depth z from 0
// down to the keel depth keel(x)) the half-breadth is below(x, z); above it
// the side runs straight up to the deck half-breadth deck_y(x) at height
// freeboard.  Points 1..101 run from the keel to the waterline, 102..151 up
// to the deck.  A station whose keel lies above the still waterline (an
// overhang) has points 1..101 from its keel a quarter of the way up to the
// deck.
struct AnalyticHull {
  HullSections hs;
  UprightHull up;
};

struct HullShape {
  int last = 20;
  std::function<double(int)> x_of;
  std::function<double(double)> keel;                  // keel depth at x (> 0: below the waterline)
  std::function<double(double, double)> below;         // half-breadth at x, depth z
  std::function<double(double)> deck_y;                // deck half-breadth at x
  double freeboard = 1.0;
};

inline void fill_hull(const HullShape& shape, AnalyticHull& h) {
  h.hs.last_station = shape.last;
  for (int k = 0; k <= shape.last; ++k) {
    const double x = shape.x_of(k);
    const double d = shape.keel(x);
    const double z_top = std::min(0.0, d - 0.25 * (d + shape.freeboard));
    immersed_test::set_station(h.hs, k, x, [&](int i) {
      if (i <= 101) {
        const double z = d + (z_top - d) * (i - 1) / 100.0;
        return std::pair<double, double>{i == 1 ? 0.0 : shape.below(x, z), z};
      }
      const double y0 = shape.below(x, z_top);
      const double f = (i - 101) / 50.0;
      return std::pair<double, double>{y0 + f * (shape.deck_y(x) - y0), z_top - (shape.freeboard + z_top) * f};
    });
  }
  // Fill rows above the last station: no breadth, at the deck level.
  for (int k = shape.last + 1; k <= 52; ++k) {
    immersed_test::set_station(h.hs, k, 0.0, [&](int i) {
      return std::pair<double, double>{0.0, -shape.freeboard * (i - 1) / 150.0};
    });
  }
}

// Wigley-type hull of length L, beam B, draft T: y = (B/2)(1 - (2x/L)^2)(1 -
// (z/T)^2) below the waterline, wall-sided above it up to freeboard D;
// stations 0..last evenly from -L/2 to L/2.
constexpr double kL = 10.0;
constexpr double kB = 1.0;
constexpr double kT = 0.6;
constexpr double kD = 0.8;

inline double wigley_breadth_factor(double x) { return 1.0 - (2.0 * x / kL) * (2.0 * x / kL); }

inline AnalyticHull wigley_hull(int last = 20) {
  HullShape s;
  s.last = last;
  s.x_of = [last](int k) { return -0.5 * kL + kL * k / last; };
  s.keel = [](double) { return kT; };
  s.below = [](double x, double z) { return 0.5 * kB * wigley_breadth_factor(x) * (1.0 - (z / kT) * (z / kT)); };
  s.deck_y = [](double x) { return 0.5 * kB * wigley_breadth_factor(x); };
  s.freeboard = kD;
  AnalyticHull h;
  fill_hull(s, h);
  h.up.lwl = kL;
  h.up.bwl = kB;
  h.up.tc = kT;
  h.up.half_bwl = 0.5 * kB;
  return h;
}

// Heeled-hull values of a hull whose waterline ends and largest section are
// known: the fields the wave profile reads.
inline HeeledHull waterline(double x_aft, double x_fwd, double x_max) {
  HeeledHull hh;
  hh.x_aft_heeled = x_aft;
  hh.x_fwd_heeled = x_fwd;
  hh.lwl_heeled = x_fwd - x_aft;
  hh.x_max_section = x_max;
  hh.entrance_length = x_fwd - x_max;
  return hh;
}

}  // namespace brevanto::hull_flow_test
