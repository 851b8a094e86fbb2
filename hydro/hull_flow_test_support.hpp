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
#include "hydro/body_potential_flow.hpp"
#include "hydro/boundary_layer_march.hpp"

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

// The hull of a shape with the upright waterline length, breadth and draft
// the wave profile reads.
inline AnalyticHull make_hull(const HullShape& shape, double lwl, double bwl, double tc) {
  AnalyticHull h;
  fill_hull(shape, h);
  h.up.lwl = lwl;
  h.up.bwl = bwl;
  h.up.tc = tc;
  h.up.half_bwl = 0.5 * bwl;
  return h;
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
  return make_hull(s, kL, kB, kT);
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

// The example yacht at a sailing state: the blocks one force evaluation
// hands to the body flow and the boundary layer, the immersed hull measured
// by the heeled hydrostatics, the Froude number set on its waterline length.
struct ExampleState {
  BoatAttitude att;
  BoatState boat;
  HeeledHull hh;
  KeelState keel;
  KeelHullGeometry geom;
  double hull_depth = 0.0;
  // Body flow and boundary layer.
  WindState wind;
  HullWaveProfile wave;
  BoundaryLayerState bl;
  PitchBalance pitch;
  double cp_squared = 0.0;
};

class ExampleYacht {
 public:
  ExampleYacht() : hull_(immersed_test::load_example_hull()) {
    if (!hull_.ok) return;
    auto& b = *hull_.b;
    const double t = 15.0;  // sea water at 15 deg C, as the example case
    b.constants.rho_water = ((5.097018e-05 * t - 0.007119095) * t - 0.04255668) * t + 1027.957;
    b.constants.nu_water = 1.0 / (((95.922848 - 0.094466647 * t) * t + 18224.219) * t + 546920.72);
    re_per_m_ = 3.0 / b.constants.nu_water;  // starting speed 3 m/s
    setup_bl_.ln_sqrt50 = 0.5 * std::log(50.0);  // smooth hull, as the example case
    setup_bl_.ln14 = 4.595068832329332 - setup_bl_.ln_sqrt50;
  }
  bool ok() const { return hull_.ok; }
  const HullSections& hs() const { return hull_.b->sections; }
  const UprightHull& upright() const { return hull_.b->upright; }
  const PhysicalConstants& pc() const { return hull_.b->constants; }
  double re_per_m() const { return re_per_m_; }
  double dx() const { return 0.0075 * upright().lwl; }

  // Measures the hull at heel deg, sinkage Z and trim P, with the boat
  // speed that gives Froude number fn on the heeled waterline length.
  bool measure(double deg, double fn, double Z, double P, ExampleState& e) const {
    e.att = immersed_test::heeled(deg);
    e.boat.Z_trim = Z;
    e.boat.P_trim = P;
    if (compute_heeled_hydrostatics(hs(), upright(), hull_.b->keel, e.att, e.boat, pc(), dx(), e.hh, e.keel, e.geom,
                                    e.hull_depth) != HeeledStatus::ok) {
      return false;
    }
    e.boat.V_boat = fn * std::sqrt(pc().gravity * e.hh.lwl_heeled);
    e.boat.froude_number = fn;
    e.hh.re_per_m = re_per_m_;
    return true;
  }

  // The hull's flow at a measured state as the force assembly runs it: the
  // body flow, then, with the flat-water turbulence level and the form
  // factor of the largest section, the boundary layer.
  BodyFlowStatus body_flow(ExampleState& e) const {
    return compute_body_potential_flow(re_per_m_, dx(), hs(), upright(), e.att, e.boat, pc(), e.hh, e.wave, e.bl,
                                       e.pitch, e.cp_squared);
  }
  MarchStatus boundary_layer(ExampleState& e, BulirschStoerState& steps) const {
    const double V = e.boat.V_boat;
    const double k1 = 48.0 * pc().pi * V / (1e6 * pc().nu_water);
    const double k2 = 3.6 * pc().pi * V / (1e6 * pc().nu_water);
    e.wind.turbulence =
        100.0 * std::sqrt(5.8053e-05 * std::fabs(std::pow(k1, -2.0 / 3.0) - std::pow(k2, -2.0 / 3.0))) /
        std::max(V, 1.0);
    e.boat.hull_form_factor = 1.0 + 7.0 * std::pow(e.hh.max_section_radius / e.hh.run_length, 3);
    return march_boundary_layer(dx(), hs(), upright(), e.wave, setup_bl_, pc(), e.wind, e.boat, e.hh, e.bl, steps);
  }

 private:
  immersed_test::ExampleHull hull_;
  double re_per_m_ = 0.0;
  BoundaryLayer setup_bl_;
};

}  // namespace brevanto::hull_flow_test
