// Heeled layers against independent measures: a Wigley hull whose layer
// areas and decay-weighted volume have closed forms upright and whose flared
// topsides give the lee flare as the tangent of flare plus heel; the example
// yacht's processed sections lofted in straight lines and clipped, as
// polygons, at the level of every layer; the span integral of the keel strip
// rule; and the waterline ends of hand-made breadth tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "testing/allocation_counter.hpp"
#include "hull/heeled_hydrostatics.hpp"
#include "hull/immersed_section_oracle.hpp"
#include "hull/wigley_test_hull.hpp"
#include "hydro/heeled_layers.hpp"

namespace brevanto {
namespace {

using upright_test::kB;
using upright_test::kD;
using upright_test::kL;
using upright_test::kLast;
using upright_test::kT;

// Blocks of one immersed-hull evaluation at heel deg, sinkage Z, trim P and
// boat speed V.
struct Evaluation {
  BoatAttitude att;
  BoatState state;
  HeeledHull hh;
  KeelState keel;
  KeelHullGeometry geom;
  HullLayers layers;
};

Evaluation at(double deg, double Z, double P, double V) {
  Evaluation e;
  e.att = immersed_test::heeled(deg);
  e.state.Z_trim = Z;
  e.state.P_trim = P;
  e.state.V_boat = V;
  return e;
}

// The layers of a hull at the evaluation's attitude, its heeled
// hydrostatics measured first (measure_hull) or already in e (hull_layers).
LayersStatus hull_layers(const HullSections& hs, const UprightHull& up, const PhysicalConstants& pc,
                         const KeelStripGrid& grid, const BulbData& bulb, const KeelData& keel, Evaluation& e) {
  return compute_heeled_layers(hs, up, keel, bulb, grid, pc, e.att, e.state, e.hh, e.keel, e.layers);
}
LayersStatus measure_hull(const HullSections& hs, const UprightHull& up, const PhysicalConstants& pc,
                          const KeelStripGrid& grid, const BulbData& bulb, const KeelData& keel, Evaluation& e) {
  if (compute_heeled_hydrostatics(hs, up, keel, e.att, e.state, pc, 0.0, e.hh, e.keel, e.geom,
                                  e.layers.hull_depth) != HeeledStatus::ok) {
    ADD_FAILURE() << "heeled hydrostatics failed";
    return LayersStatus::spline_abscissae;
  }
  return hull_layers(hs, up, pc, grid, bulb, keel, e);
}

// The Wigley test hull with topsides flaring out by `flare` (half-breadth
// gain per unit height above the waterline, constant or a function of x),
// measured upright, with the contour tables the section cuts read.
struct WigleyLayers {
  upright_test::WigleyHull w;
  bool ok = false;

  explicit WigleyLayers(double flare = 0.0) : WigleyLayers([flare](double) { return flare; }) {}
  explicit WigleyLayers(const std::function<double(double)>& flare)
      : w([flare](double x) { return upright_test::wigley_y(x, 0.0) + flare(x) * kD; }) {
    ok = w.run() == UprightStatus::ok;
    for (int s = 0; s <= kLast; ++s) {
      immersed_test::set_station(w.hs, s, w.hs.station_x(s), [this, s](int i) {
        return std::pair<double, double>{w.hs.point_y(i, s), w.hs.point_z(i, s)};
      });
    }
    w.hull.half_bwl = 0.5 * w.hull.bwl;
    w.hull.station_stride = kLast / 10 + 2;
  }

  LayersStatus measure(Evaluation& e) { return measure_hull(w.hs, w.hull, w.pc, w.grid, w.bulb, w.keel, e); }
  LayersStatus layers(Evaluation& e) { return hull_layers(w.hs, w.hull, w.pc, w.grid, w.bulb, w.keel, e); }
};

// Upright, the Wigley waterplane at depth z is (2L/3) B (1 - (z/T)^2), and
// the wave-weighted volume is the integral of that area times exp(-k z).
TEST(HeeledLayersWigley, UprightLayersAndWaveVolumeMatchTheClosedForms) {
  WigleyLayers f;
  ASSERT_TRUE(f.ok);
  const double g = f.w.pc.gravity;
  for (double V : {1.5, 3.0, 6.0}) {
    SCOPED_TRACE(::testing::Message() << "speed " << V);
    Evaluation e = at(0.0, 0.0, 0.0, V);
    ASSERT_EQ(f.measure(e), LayersStatus::ok);
    const double top = 2.0 * kL / 3.0 * kB;
    for (int i = 1; i <= 41; ++i) {
      const double z = (i - 1) * kT / 40.0;
      EXPECT_NEAR(e.layers.layer_depth(i), z, 1e-15);
      EXPECT_NEAR(e.layers.layer_area(i), top * (1.0 - (z / kT) * (z / kT)), 2e-4 * top) << "layer " << i;
    }
    EXPECT_EQ(e.layers.layer_area(41), 0.0);
    const double k = g / (V * V);
    const double i0 = (1.0 - std::exp(-k * kT)) / k;
    const double i2 = (2.0 - std::exp(-k * kT) * (k * k * kT * kT + 2.0 * k * kT + 2.0)) / (k * k * k);
    const double exact = top * (i0 - i2 / (kT * kT));
    EXPECT_NEAR(e.hh.wave_volume, exact, 3e-4 * exact);
    EXPECT_NEAR(e.state.froude_number, V / std::sqrt(g * e.hh.lwl_heeled), 1e-15);
    // Breadth 0.7 V/Aw above the waterline (wall-sided) over that below it.
    const double d = 0.7 * e.hh.volume_heeled / e.hh.aw_heeled;
    EXPECT_NEAR(e.layers.mid_flare_ratio, 1.0 / (1.0 - (d / kT) * (d / kT)), 1e-3);
  }
}

// A straight topside flaring out by k, heeled by phi, stands at the angle
// atan(k) + phi to the normal of the heeled waterplane: the lee flare is
// tan(atan(k) + phi).  Upright the mean flare is k as well.
TEST(HeeledLayersWigley, LeeFlareOfAStraightFlaredTopsideIsTheTangentOfFlarePlusHeel) {
  for (double k : {0.0, 0.2}) {
    WigleyLayers f(k);
    ASSERT_TRUE(f.ok);
    for (double deg : {0.0, 10.0, 25.0}) {
      SCOPED_TRACE(::testing::Message() << "flare " << k << " heel " << deg);
      Evaluation e = at(deg, 0.0, 0.0, 3.0);
      ASSERT_EQ(f.measure(e), LayersStatus::ok);
      EXPECT_NEAR(e.layers.bow_flare_lee, std::tan(std::atan(k) + e.att.Phi), 1e-3);
      if (deg == 0.0) {
        EXPECT_NEAR(e.layers.bow_flare_mean, k, 1e-3);
      }
    }
  }
}

// Topsides whose flare grows linearly along the hull, k(x) = 0.2 + 0.03 x:
// upright, both bow flares are k at the first crest of the bow wave,
// x_c = x_fwd - (0.203 Fn + 0.11) Fn lwl, which moves aft as the boat
// speeds up.
TEST(HeeledLayersWigley, BowFlareIsTakenAtTheFirstBowWaveCrest) {
  auto flare = [](double x) { return 0.2 + 0.03 * x; };
  WigleyLayers f(flare);
  ASSERT_TRUE(f.ok);
  for (double Fn : {0.25, 0.4}) {
    SCOPED_TRACE(::testing::Message() << "Froude number " << Fn);
    Evaluation e = at(0.0, 0.0, 0.0, Fn * std::sqrt(f.w.pc.gravity * kL));
    ASSERT_EQ(f.measure(e), LayersStatus::ok);
    const double fn = e.state.froude_number;
    const double x_c = e.hh.x_fwd_heeled - (0.203 * fn + 0.11) * fn * e.hh.lwl_heeled;
    EXPECT_NEAR(e.layers.bow_flare_mean, flare(x_c), 1e-3);
    EXPECT_NEAR(e.layers.bow_flare_lee, flare(x_c), 1e-3);
  }
}

// A bow station whose keel lies between the waterline and the height of the
// first crest above it: dry at the waterline, where the lee waterline has
// already ended (half-breadth 0), wet above.  Its topside, a straight line
// from the centreline at the waterline flaring out by k like the others,
// keeps the lee flare at k.
TEST(HeeledLayersWigley, BowStationDryAtTheWaterlineCountsNoWaterlineBreadth) {
  const double k = 0.2;
  WigleyLayers f(k);
  ASSERT_TRUE(f.ok);
  immersed_test::set_station(f.w.hs, kLast, f.w.hs.station_x(kLast), [k](int i) {
    const double z = -0.1 - (kD - 0.1) * (i - 1) / 150.0;
    return std::pair<double, double>{i == 1 ? 0.0 : -k * z, z};
  });
  // A slow boat: the crest lies close behind the bow, between the last two
  // stations.
  Evaluation e = at(0.0, 0.0, 0.0, 0.1 * std::sqrt(f.w.pc.gravity * kL));
  ASSERT_EQ(f.measure(e), LayersStatus::ok);
  ASSERT_EQ(e.hh.n_wet, kLast);
  EXPECT_NEAR(e.layers.bow_flare_lee, k, 1e-3);
}

// The upright rules (forward ends from the keel profile) and the heeled ones
// (from the breadth curve) meet at zero heel.
TEST(HeeledLayersWigley, UprightAndVanishingHeelAgree) {
  WigleyLayers f(0.2);
  ASSERT_TRUE(f.ok);
  Evaluation up = at(0.0, 0.02, 0.005, 3.0);
  Evaluation tiny = at(1e-6, 0.02, 0.005, 3.0);
  ASSERT_EQ(f.measure(up), LayersStatus::ok);
  ASSERT_EQ(f.measure(tiny), LayersStatus::ok);
  const double top = up.layers.layer_area(1);
  for (int i = 1; i <= 41; ++i) EXPECT_NEAR(up.layers.layer_area(i), tiny.layers.layer_area(i), 1e-5 * top) << i;
  EXPECT_NEAR(up.hh.wave_volume, tiny.hh.wave_volume, 1e-5 * up.hh.wave_volume);
  EXPECT_NEAR(up.layers.bow_flare_lee, tiny.layers.bow_flare_lee, 1e-6);
  // The flare depth 0.7 V/Aw carries the hydrostatics' own upright and
  // heeled stern rules (0.3 % apart in V/Aw).
  EXPECT_NEAR(up.layers.mid_flare_ratio, tiny.layers.mid_flare_ratio, 1e-3);
}

// The strip rule (weights 0.0625 1.0032 pi) integrates over the span: at a
// high speed the keel term is value2 depth times the integral of chord times
// thickness ratio (within 0.5 % for this taper); at sailing speed the decay exp(-g z cos(heel) / V^2)
// enters the integral, and the rule, exact for a constant integrand, misses
// by a few per cent (its error grows with the decay across the span).  The fillet and
// the bulb add their mean section areas at the keel top and the bulb centre.
TEST(HeeledLayersWigley, AppendageWaveAreaIsTheSpanIntegralOfTheDecayedSections) {
  WigleyLayers f;
  ASSERT_TRUE(f.ok);
  KeelData& keel = f.w.keel;
  auto chord = [](double eta) { return 1.2 - 0.5 * eta; };
  auto tc = [](double eta) { return 0.13 - 0.02 * eta; };
  for (int k = 1; k <= 8; ++k) {
    keel.keel_chord(k) = chord(f.w.grid.strip_theta(k));
    keel.keel_tc(k) = tc(f.w.grid.strip_theta(k));
  }
  keel.keel_fillet_volume = 0.02;
  f.w.bulb.bulb_length = 1.9;
  struct Case {
    double deg, V;
    bool bulb;
    double tol;
  };
  for (const Case c : {Case{0.0, 1e4, false, 0.005}, Case{20.0, 1e4, true, 0.005}, Case{0.0, 3.0, false, 0.03},
                       Case{25.0, 3.0, true, 0.03}}) {
    SCOPED_TRACE(::testing::Message() << "heel " << c.deg << " speed " << c.V << " bulb " << c.bulb);
    f.w.bulb.bulb_present = c.bulb;
    Evaluation e = at(c.deg, 0.0, 0.0, c.V);
    ASSERT_EQ(f.measure(e), LayersStatus::ok);
    const double kc = f.w.pc.gravity / (c.V * c.V) * e.att.cos_heel;
    const double top = e.keel.keel_z_top;
    // Simpson over the span.
    const int n = 2000;
    double s = 0.0;
    for (int j = 0; j <= n; ++j) {
      const double eta = static_cast<double>(j) / n;
      const double w = (j == 0 || j == n) ? 1.0 : (j % 2 ? 4.0 : 2.0);
      s += w * chord(eta) * tc(eta) * std::exp(-kc * (top + eta * keel.keel_depth));
    }
    const double fin = keel.keel_value2 * keel.keel_depth * s / (3.0 * n);
    const double fillet = keel.keel_fillet_volume / chord(0.0) * std::exp(-kc * top);
    const double bulb = c.bulb ? f.w.bulb.bulb_volume / f.w.bulb.bulb_length *
                                     std::exp(-kc * (top + keel.keel_depth + 0.5 * f.w.bulb.bulb_dim2))
                               : 0.0;
    EXPECT_NEAR(e.keel.appendage_wave_area, fillet + bulb + fin, c.tol * fin);
  }
}

// The sections on either side of the largest one: one with no breadth at
// the depth below the waterline leaves the other's ratio standing alone
// (rather than a division by zero).
TEST(HeeledLayersWigley, LargestSectionNextToADryStationKeepsItsOwnFlareRatio) {
  WigleyLayers f;
  ASSERT_TRUE(f.ok);
  Evaluation e = at(0.0, 0.0, 0.0, 3.0);
  ASSERT_EQ(f.measure(e), LayersStatus::ok);
  // Point the largest section at station 1, aft of it: its neighbour is the
  // pointed stern (station 0), which has no breadth anywhere.
  e.hh.i_max_section = 1;
  e.hh.x_max_section = f.w.hs.station_x(1) - 0.1;
  ASSERT_EQ(f.layers(e), LayersStatus::ok);
  const double d = 0.7 * e.hh.volume_heeled / e.hh.aw_heeled;
  EXPECT_NEAR(e.layers.mid_flare_ratio, 1.0 / (1.0 - (d / kT) * (d / kT)), 1e-3);
}

// At rest there is no wave to weight the layers with: a status, and nothing
// overwritten.  A spline that cannot be set up (a hull of no depth) ends the
// routine with its status; the results of the previous call stay.
TEST(HeeledLayersWigley, FailuresLeaveThePreviousResults) {
  WigleyLayers f;
  ASSERT_TRUE(f.ok);
  Evaluation e = at(10.0, 0.0, 0.0, 3.0);
  ASSERT_EQ(f.measure(e), LayersStatus::ok);
  const Evaluation before = e;

  for (double V : {0.0, 1e-120, -0.0}) {
    e.state.V_boat = V;
    EXPECT_EQ(f.layers(e), LayersStatus::speed_too_small) << V;
    EXPECT_EQ(e.hh.wave_volume, before.hh.wave_volume);
    EXPECT_EQ(e.layers.layer_area, before.layers.layer_area);
  }

  e.state.V_boat = 5.0;
  e.layers.hull_depth = 0.0;
  EXPECT_EQ(f.layers(e), LayersStatus::spline_abscissae);
  EXPECT_EQ(e.hh.wave_volume, before.hh.wave_volume);
  EXPECT_EQ(e.keel.appendage_wave_area, before.keel.appendage_wave_area);
  EXPECT_EQ(e.state.froude_number, before.state.froude_number);
  EXPECT_EQ(e.layers.bow_flare_lee, before.layers.bow_flare_lee);
  EXPECT_EQ(e.layers.layer_depth(41), 0.0);
}

// The regressions divide by the wave-making volume and take the root of the
// appendage wave area over it.  Layers without area (no wave-making volume)
// and a keel fillet of negative area that outweighs the fin (a negative
// appendage wave area) fail with their statuses, the previous results kept;
// a fillet the fin's strips still outweigh is weighed as usual.
TEST(HeeledLayersWigley, NoWaveVolumeOrANegativeAppendageWaveAreaFails) {
  WigleyLayers f;
  ASSERT_TRUE(f.ok);
  Evaluation e = at(10.0, 0.0, 0.0, 3.0);
  ASSERT_EQ(f.measure(e), LayersStatus::ok);
  const Evaluation before = e;
  auto weigh = [&](const KeelData& keel) {
    return weigh_heeled_layers(f.w.hull, keel, f.w.bulb, f.w.grid, f.w.pc, f.w.hs, e.att, e.state, e.hh, e.keel,
                               e.layers);
  };
  auto kept = [&] {
    EXPECT_EQ(e.hh.wave_volume, before.hh.wave_volume);
    EXPECT_EQ(e.keel.appendage_wave_area, before.keel.appendage_wave_area);
  };

  e.layers.layer_area.fill(0.0);
  EXPECT_EQ(weigh(f.w.keel), LayersStatus::no_wave_volume);
  kept();
  e.layers = before.layers;

  // Fillet term F exp(-k z_top) / c1 against the fin's: the fin's strips
  // alone give the whole appendage wave area less the bulb and the fillet.
  const double fin_and_bulb = before.keel.appendage_wave_area -
                              f.w.keel.keel_fillet_volume / f.w.keel.keel_chord(1) *
                                  std::exp(-f.w.pc.gravity / 9.0 * e.att.cos_heel * before.keel.keel_z_top);
  ASSERT_GT(fin_and_bulb, 0.0);
  const double decay = std::exp(-f.w.pc.gravity / 9.0 * e.att.cos_heel * before.keel.keel_z_top);
  KeelData keel = f.w.keel;
  keel.keel_fillet_volume = -1.01 * fin_and_bulb / decay * keel.keel_chord(1);
  EXPECT_EQ(weigh(keel), LayersStatus::negative_appendage_wave_area);
  kept();
  keel.keel_fillet_volume = -0.99 * fin_and_bulb / decay * keel.keel_chord(1);
  ASSERT_EQ(weigh(keel), LayersStatus::ok);
  EXPECT_NEAR(e.keel.appendage_wave_area, 0.01 * fin_and_bulb, 1e-9 * fin_and_bulb);
}

// ---------------------------------------------------------------------------
// The first bow-wave crest among the stations: V-sections 0.5 m apart, each
// with a straight topside whose flare alternates from station to
// station (0.1 at even stations, 0.3 at odd ones).  Upright both bow flares
// are the flare interpolated linearly between the two stations that bracket
// the crest (continued from stations 19 and 20 when the crest lies aft of
// station 20, from the last two when it lies forward of the last one), so
// any other pair of stations gives a value off by up to 0.2.  A hull of
// fewer than 21 stations is searched whole; its fill rows never take part.

double alternating_flare(int s) { return s % 2 ? 0.3 : 0.1; }

struct CrestHull {
  static constexpr double kDraft = 0.5;
  static constexpr double kFreeboard = 1.0;
  HullSections hs;
  UprightHull up;
  PhysicalConstants pc;
  KeelStripGrid grid;
  BulbData bulb;
  KeelData keel;
  KeelState keel_state;
  HeeledHull hh;
  HullLayers layers;
  BoatState state;

  double length;
  double half_beam(double x) const {
    const double u = 2.0 * x / length - 1.0;
    return 0.05 + 0.5 * (1.0 - u * u);
  }

  // Stations 0..last; the rows after them are fill rows (x 0, no breadth).
  explicit CrestHull(int last = 40) : length(0.5 * last) {
    hs.last_station = last;
    for (int s = 0; s <= last; ++s) {
      const double x = 0.5 * s;
      const double b = half_beam(x);
      const double k = alternating_flare(s);
      immersed_test::set_station(hs, s, x, [b, k](int i) {
        if (i <= 101) {
          const double z = kDraft * (1.0 - (i - 1) / 100.0);
          return std::pair<double, double>{b * (1.0 - z / kDraft), z};
        }
        const double z = -kFreeboard * (i - 101) / 50.0;
        return std::pair<double, double>{b - k * z, z};
      });
      hh.station_beam(s) = 2.0 * b;
      hh.station_area(s) = b * kDraft;
    }
    up.lwl = length;
    for (int k = 1; k <= 8; ++k) {
      grid.strip_theta(k) = std::sin((k - 1) * upright_test::kPi / 16.0);
      grid.strip_weight(k) = k == 1 ? 0.5 : std::cos((k - 1) * upright_test::kPi / 16.0);
      keel.keel_chord(k) = 1.0;
      keel.keel_tc(k) = 0.1;
    }
    keel.keel_depth = 1.5;
    keel_state.keel_z_top = kDraft;
    layers.hull_depth = kDraft;
    hh.i_first = 0;
    hh.n_wet = last + 1;
    hh.i_max_section = last / 2;
    hh.x_max_section = 0.5 * length;
    hh.x_aft_heeled = 0.0;
    hh.lwl_heeled = length;
    hh.bwl_heeled = 2.0 * half_beam(0.5 * length);
    hh.tc_heeled = kDraft;
    hh.volume_heeled = 5.0;
    hh.aw_heeled = 5.0 / 0.3;
    state.V_boat = 4.0;
  }
};

TEST(HeeledLayersCrest, BowFlaresComeFromTheTwoStationsAroundTheCrest) {
  struct Case {
    int last;        // last station of the hull
    double station;  // crest position in station spacings from station 0
    int aft, fwd;    // stations the flare is interpolated (or continued) from
  };
  for (const Case c : {Case{40, 20.7, 20, 21}, Case{40, 25.3, 25, 26}, Case{40, 30.5, 30, 31},
                       Case{40, 39.9, 39, 40}, Case{40, 17.5, 19, 20}, Case{40, 40.4, 39, 40},
                       Case{12, 9.4, 9, 10}, Case{12, 12.3, 11, 12}}) {
    SCOPED_TRACE(::testing::Message() << "crest at station " << c.station << " of " << c.last);
    CrestHull h(c.last);
    const double x_c = 0.5 * c.station;
    const double Fn = h.state.V_boat / std::sqrt(h.pc.gravity * h.hh.lwl_heeled);
    h.hh.x_fwd_heeled = x_c + (0.203 * Fn + 0.11) * Fn * h.hh.lwl_heeled;
    ASSERT_EQ(compute_heeled_layers(h.hs, h.up, h.keel, h.bulb, h.grid, h.pc, immersed_test::heeled(0.0), h.state,
                                    h.hh, h.keel_state, h.layers),
              LayersStatus::ok);
    const double k_aft = alternating_flare(c.aft);
    const double k_fwd = alternating_flare(c.fwd);
    const double expected = k_aft + (x_c - 0.5 * c.aft) / (0.5 * (c.fwd - c.aft)) * (k_fwd - k_aft);
    EXPECT_NEAR(h.layers.bow_flare_mean, expected, 1e-9);
    EXPECT_NEAR(h.layers.bow_flare_lee, expected, 1e-9);
  }
}

// With a vertical stem the foremost station has no lee breadth at any
// height: between it and station 39 the lee flare falls to half of station
// 39's, while the mean flare still reads both sections.
TEST(HeeledLayersCrest, VerticalStemGivesNoLeeFlareAtTheStem) {
  CrestHull h;
  h.up.vertical_stem = true;
  const double x_c = 0.5 * 39.5;
  const double Fn = h.state.V_boat / std::sqrt(h.pc.gravity * h.hh.lwl_heeled);
  h.hh.x_fwd_heeled = x_c + (0.203 * Fn + 0.11) * Fn * h.hh.lwl_heeled;
  ASSERT_EQ(compute_heeled_layers(h.hs, h.up, h.keel, h.bulb, h.grid, h.pc, immersed_test::heeled(0.0), h.state,
                                    h.hh, h.keel_state, h.layers),
            LayersStatus::ok);
  EXPECT_NEAR(h.layers.bow_flare_lee, 0.5 * alternating_flare(39), 1e-9);
  EXPECT_NEAR(h.layers.bow_flare_mean, 0.5 * (alternating_flare(39) + alternating_flare(40)), 1e-9);
}

// Stern shape at the aft waterline end x_a: the breadth of the flared
// V-sections, 2 (b + k h) at the height h above the water, taken linearly
// between stations 0 and 1 to x_a.  The run half-angle reads it a third of
// the draft up, the transom ratio at h2 = min(V^2 / 4g, V/Aw).
TEST(HeeledLayersCrest, SternBreadthAtTheAftWaterlineEnd) {
  struct Case {
    double speed, x_aft;
  };
  for (const Case c : {Case{4.0, 0.25}, Case{2.0, -0.25}}) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " aft end " << c.x_aft);
    CrestHull h;
    h.state.V_boat = c.speed;
    h.hh.x_aft_heeled = c.x_aft;
    h.hh.x_fwd_heeled = 18.0;
    ASSERT_EQ(compute_heeled_layers(h.hs, h.up, h.keel, h.bulb, h.grid, h.pc, immersed_test::heeled(0.0), h.state,
                                    h.hh, h.keel_state, h.layers),
              LayersStatus::ok);
    auto breadth = [&](double hgt) {
      const double b0 = h.half_beam(0.0) + alternating_flare(0) * hgt;
      const double b1 = h.half_beam(0.5) + alternating_flare(1) * hgt;
      return 2.0 * (b0 + (c.x_aft / 0.5) * (b1 - b0));
    };
    const double run = 0.5 * (h.hh.bwl_heeled - breadth(CrestHull::kDraft / 3.0)) / (h.hh.x_max_section - c.x_aft);
    EXPECT_NEAR(h.layers.run_half_angle, run, 1e-12);
    const double h2 = std::min(0.25 * c.speed * c.speed / h.pc.gravity, 0.3);
    EXPECT_NEAR(h.layers.transom_width_ratio, 0.5 * breadth(h2) / h2, 1e-12);
  }
}

// ---------------------------------------------------------------------------
// Waterline ends of one layer from hand-made breadths: stations every 0.5 m,
// x = 0.5 s for s = 0..30, lwl = 10 m.  A straight breadth line
// b(x) = x_end - x is continued exactly by the five-point spline, so the end
// found is x_end (and its slopes are exact: no change of curvature).

struct EndTable {
  HullSections hs;
  UprightHull up;
  PhysicalConstants pc;
  BoatState state;
  RangeArray<double, 0, 52> b{};
  EndTable() {
    hs.last_station = 30;
    for (int s = 0; s <= 30; ++s) {
      hs.station_x(s) = 0.5 * s;
      hs.keel_line_z(s) = 1.0;  // keel deep under every layer
    }
    up.lwl = 10.0;
  }
  // Forward taper to zero at x_end over the stations aft of f; dry from f on.
  void taper_forward(int f, double x_end) {
    for (int s = 0; s < f; ++s) b(s) = x_end - hs.station_x(s);
    for (int s = f; s <= 30; ++s) b(s) = 0.0;
  }
  // Aft taper from zero at x_end over the stations forward of a; dry aft.
  void taper_aft(int a, double x_end) {
    for (int s = 0; s <= 30; ++s) b(s) = s > a ? hs.station_x(s) - x_end : 0.0;
  }
};

struct EndResult {
  int f, a;
  double x_f, x_a;
};

EndResult ends(EndTable& t, double deg, int f, int a, double z = 0.1) {
  EndResult r{f, a, 0.0, 0.0};
  find_waterline_end(t.hs, t.up, immersed_test::heeled(deg), t.state, t.pc, z, r.f, r.a, r.x_f, r.x_a, t.b);
  return r;
}

TEST(WaterlineEnd, HeeledForwardEndIsTheZeroOfTheBreadthLineAndDropsAStationTooClose) {
  struct Case {
    double gap;   // x_end - x(f-1), in lwl
    int f_after;  // end station afterwards
  };
  // Forward: 0.001 lwl drops the last wetted station; aft only half of it.
  for (const Case c : {Case{0.03, 20}, Case{0.0025, 20}, Case{0.0008, 19}}) {
    SCOPED_TRACE(::testing::Message() << "gap " << c.gap);
    EndTable t;
    const double x_end = t.hs.station_x(19) + c.gap * t.up.lwl;
    t.taper_forward(20, x_end);
    t.b(0) = 0.0;
    const EndResult r = ends(t, 20.0, 20, 0);
    EXPECT_NEAR(r.x_f, x_end, 1e-12);
    EXPECT_EQ(r.f, c.f_after);
    if (c.f_after == 19) {
      EXPECT_EQ(t.b(19), 0.0);
    }
  }
}

TEST(WaterlineEnd, AftEndIsTheZeroOfTheBreadthLineWithHalfTheForwardMargin) {
  struct Case {
    double gap;  // x(a+1) - x_end, in lwl
    int a_after;
  };
  for (const Case c : {Case{0.03, 5}, Case{0.0008, 5}, Case{0.0004, 6}}) {
    SCOPED_TRACE(::testing::Message() << "gap " << c.gap);
    EndTable t;
    const double x_end = t.hs.station_x(6) - c.gap * t.up.lwl;
    t.taper_aft(5, x_end);
    // Forward end: the keel lies deep, upright the run ends at station 20.
    const EndResult r = ends(t, 0.0, 20, 5);
    EXPECT_EQ(r.x_f, t.hs.station_x(20));
    EXPECT_NEAR(r.x_a, x_end, 1e-12);
    EXPECT_EQ(r.a, c.a_after);
  }
}

// Upright the forward end is where the keel profile rises through the layer.
// Between 0.001 and 0.003 lwl from the last wetted station, that station
// gives way only where the breadth curvature changes sign there.
TEST(WaterlineEnd, UprightForwardEndFollowsTheKeelProfile) {
  struct Case {
    double gap;                // x_cross - x(19), in lwl
    double b17, b18, b19;      // breadths of the last three wetted stations
    int f_after;
  };
  for (const Case c : {Case{0.03, 3.0, 2.0, 1.0, 20}, Case{0.0008, 3.0, 2.0, 1.0, 19},
                       Case{0.002, 3.0, 2.0, 1.0, 20},    // straight breadths: no change of curvature
                       Case{0.002, 3.0, 2.0, 1.2, 19},    // convex, then the drop to the end
                       Case{0.002, 3.0, 2.2, 1.2, 20},    // concave throughout
                       Case{0.004, 3.0, 2.0, 1.2, 20}}) {
    SCOPED_TRACE(::testing::Message() << "gap " << c.gap << " breadths " << c.b17 << " " << c.b18 << " " << c.b19);
    EndTable t;
    const double z = 0.1;
    const double x_cross = t.hs.station_x(19) + c.gap * t.up.lwl;
    // Keel line rising forward through the layer at x_cross.
    for (int s = 0; s <= 30; ++s) t.hs.keel_line_z(s) = z + 0.3 * (x_cross - t.hs.station_x(s));
    for (int s = 1; s <= 16; ++s) t.b(s) = 3.0;
    t.b(17) = c.b17;
    t.b(18) = c.b18;
    t.b(19) = c.b19;
    const EndResult r = ends(t, 0.0, 20, 0, z);
    EXPECT_NEAR(r.x_f, x_cross, 1e-9);
    EXPECT_EQ(r.f, c.f_after);
  }
}

TEST(WaterlineEnd, ShortRunsTransomsAndFlatBreadthsTakeSimpleEnds) {
  // A run of four station intervals ends half-way to the first dry station.
  {
    EndTable t;
    t.taper_forward(14, 7.0);
    for (int s = 0; s <= 10; ++s) t.b(s) = 0.0;
    const EndResult r = ends(t, 15.0, 14, 10);
    EXPECT_EQ(r.x_f, 0.5 * (t.hs.station_x(13) + t.hs.station_x(14)));
    EXPECT_EQ(r.f, 14);
  }
  // A layer wet at station 0 starts at the transom.
  {
    EndTable t;
    t.taper_forward(20, 9.7);
    const EndResult r = ends(t, 15.0, 20, 0);
    EXPECT_GT(t.b(0), 0.0);
    EXPECT_EQ(r.x_a, t.hs.station_x(0));
    EXPECT_EQ(r.a, 0);
  }
  // Parallel breadths up to the dry station: the continued breadth line
  // never reaches zero, and the end falls half-way (at either end).
  {
    EndTable t;
    for (int s = 4; s <= 19; ++s) t.b(s) = 1.5;
    const EndResult r = ends(t, 15.0, 20, 3);
    EXPECT_EQ(r.x_f, 0.5 * (t.hs.station_x(19) + t.hs.station_x(20)));
    EXPECT_EQ(r.x_a, 0.5 * (t.hs.station_x(3) + t.hs.station_x(4)));
  }
  // Fewer than five stations forward of the aft end station: half-way.
  {
    EndTable t;
    t.taper_aft(27, 13.6);
    const EndResult r = ends(t, 0.0, 30, 27);
    EXPECT_EQ(r.x_a, 0.5 * (t.hs.station_x(27) + t.hs.station_x(28)));
  }
}

// ---------------------------------------------------------------------------
// The example yacht against its lofted and clipped sections.

class ExampleLayers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    example_ = new immersed_test::ExampleHull(immersed_test::load_example_hull());
    example_->b->bulb.bulb_length = 1.9;  // the case's bulb
  }
  static void TearDownTestSuite() {
    delete example_;
    example_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(example_->ok); }

  HullSections& hs() { return example_->b->sections; }
  LayersStatus measure(Evaluation& e) {
    auto& b = *example_->b;
    return measure_hull(b.sections, b.upright, b.constants, b.strips, b.bulb, b.keel, e);
  }
  LayersStatus layers(Evaluation& e) {
    auto& b = *example_->b;
    return hull_layers(b.sections, b.upright, b.constants, b.strips, b.bulb, b.keel, e);
  }

  static immersed_test::ExampleHull* example_;
};

immersed_test::ExampleHull* ExampleLayers::example_ = nullptr;

// Every layer's waterplane agrees with the lofted hull cut at the layer's
// level (within 1 % of the waterplane: the two differ only in how they pass
// between stations 0.42 m apart and how they close the waterline ends); the
// decay-weighted volume agrees with the lofted waterplanes integrated over
// depth, and at a very high speed it is the immersed volume.  The attitudes
// include an immersed transom (sunk 0.2 m) and 30 degrees of heel.
TEST_F(ExampleLayers, LayersAndWaveVolumeAgreeWithTheClippedLoft) {
  struct Case {
    double deg, Z, P;
  };
  for (const Case c : {Case{0.0, 0.0, 0.0}, Case{15.0, -0.2, 0.01}, Case{30.0, 0.05, -0.01}}) {
    SCOPED_TRACE(::testing::Message() << "heel " << c.deg << " sinkage " << c.Z << " trim " << c.P);
    Evaluation e = at(c.deg, c.Z, c.P, 3.0);
    ASSERT_EQ(measure(e), LayersStatus::ok);
    const double D = e.layers.hull_depth / e.att.cos_heel;
    EXPECT_DOUBLE_EQ(e.layers.layer_depth(41), D);
    const double top = e.layers.layer_area(1);
    // The lofted waterplane at the top of every layer.
    double loft[41];
    for (int i = 1; i <= 40; ++i) {
      loft[i - 1] = immersed_test::loft_and_clip(hs(), e.att.Phi, c.Z + e.layers.layer_depth(i), c.P).aw;
      EXPECT_NEAR(e.layers.layer_area(i), loft[i - 1], 0.01 * top) << "layer " << i;
    }
    loft[40] = 0.0;
    if (c.Z < 0.0) {
      EXPECT_GT(e.hh.station_area(0), 0.0);  // the transom is in the water
    }
    // Simpson over depth of the lofted waterplanes, decayed.
    const double k = example_->b->constants.gravity / (3.0 * 3.0);
    double s = 0.0;
    for (int j = 0; j <= 40; ++j) {
      const double w = (j == 0 || j == 40) ? 1.0 : (j % 2 ? 4.0 : 2.0);
      s += w * std::exp(-k * D * j / 40.0) * loft[j];
    }
    const double loft_wave = e.att.cos_heel * s * D / (3.0 * 40);
    EXPECT_NEAR(e.hh.wave_volume, loft_wave, 0.01 * loft_wave);

    e.state.V_boat = 1e4;
    ASSERT_EQ(layers(e), LayersStatus::ok);
    EXPECT_NEAR(e.hh.wave_volume, e.hh.volume_heeled, 0.003 * e.hh.volume_heeled);
  }
}

TEST_F(ExampleLayers, OneEvaluationAllocatesNothing) {
  Evaluation e = at(20.0, 0.02, 0.004, 3.0);
  ASSERT_EQ(measure(e), LayersStatus::ok);
  const long before = testing::heap_allocations();
  ASSERT_EQ(layers(e), LayersStatus::ok);
  EXPECT_EQ(testing::heap_allocations(), before);
}

}  // namespace
}  // namespace brevanto
