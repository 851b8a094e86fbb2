// Transom and rudder immersion on simple shapes with known answers: a
// circular transom section, a tapered blade of constant thickness ratio
// (whose volume is k t h (c_a^2 + c_a c_t + c_t^2) / 3 over an immersed span
// h between chords c_a and c_t), and canted twin blades whose axes meet the
// heeled water surface where the straight lines intersect.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hull/immersed_section_oracle.hpp"
#include "hull/transom_rudder_immersion.hpp"

namespace brevanto {
namespace {

using immersed_test::circle_point;
using immersed_test::heeled;
using immersed_test::kPi;
using immersed_test::set_station;

// Station 0 a circle of radius 1 at x = -4, station 1 one of radius 0.5 at
// x = -3 (both centred on the upright waterline).
std::unique_ptr<HullSections> stern_sections() {
  auto hs = std::make_unique<HullSections>();
  hs->last_station = 1;
  set_station(*hs, 0, -4.0, [](int i) { return circle_point(1.0, i); });
  set_station(*hs, 1, -3.0, [](int i) { return circle_point(0.5, i); });
  return hs;
}

// Blade volume over span h between chords ca and ct at thickness ratio t.
double blade_volume(double k, double t, double h, double ca, double ct) {
  return k * t * h * (ca * ca + ca * ct + ct * ct) / 3.0;
}
// Distance of a trapezoid's centroid from its side ca, over height h.
double trapezoid_centroid(double h, double ca, double ct) { return h * (ca + 2.0 * ct) / (3.0 * (ca + ct)); }

TEST(TransomImmersion, ImmersedAreaUnderTheRaisedStern) {
  auto hs = stern_sections();
  UprightHull up;
  up.half_bwl = 1.0;
  struct Case {
    const char* what;
    double deg, Z, P, Fn, area;
  };
  const double segment_02 = kPi - (std::acos(0.2) - 0.2 * std::sqrt(1.0 - 0.04));
  const Case cases[] = {
      // The stern wave lifts the level by 1.6 Fn volume / waterplane = 0.2.
      {"sunk 0.2, stern wave back to the centre", 0, 0.2, 0.0, 0.25, kPi / 2},
      {"the same heeled: the circle's half stays half", 25, 0.2, 0.0, 0.25, kPi / 2},
      {"at rest, trimmed by the stern 0.05 rad", 0, 0.0, -0.05, 0.0, segment_02},
      {"dry transom: the level below the keel point", 10, 1.5, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoatAttitude att = heeled(c.deg);
    BoatState st;
    st.Z_trim = c.Z;
    st.P_trim = c.P;
    st.froude_number = c.Fn;
    HeeledHull hh;
    hh.volume_heeled = 2.0;
    hh.aw_heeled = 4.0;
    hh.ax_heeled = 2.0;
    compute_transom_immersion(*hs, up, att, st, hh);
    EXPECT_NEAR(hh.transom_immersion, c.area / 2.0, 1e-3 * c.area);
  }
}

// At rest the example yacht's transom (keel point 0.12 m above the water)
// is dry.
TEST(TransomImmersion, ExampleYachtAtRestHasADryTransom) {
  auto e = immersed_test::load_example_hull();
  ASSERT_TRUE(e.ok);
  HeeledHull hh;
  hh.volume_heeled = e.b->upright.canoe_volume;
  hh.aw_heeled = 20.0;
  hh.ax_heeled = 1.0;
  BoatState st;
  compute_transom_immersion(e.b->sections, e.b->upright, heeled(0), st, hh);
  EXPECT_EQ(hh.transom_immersion, 0.0);
}

// One spade rudder: chords 0.4 root and 0.2 tip, thickness 10 %, span 1.0
// below the hull at the trailing edge and 0.9 at the leading edge (the hull
// bottom slopes by 0.1 over the root chord), tip 1.5 below the upright
// waterline, root mid-chord at x = -3.5.
struct SpadeRudder {
  RudderData r;
  KeelData keel;
  FoilStripData foil;
  RudderState rs;
  KeelState ks;
  FoilStripState fs;
  double full_volume = 0.0;
  SpadeRudder() {
    r.rudder_chord_root = 0.4;
    r.rudder_chord_tip = 0.2;
    r.rudder_tc_root = 0.1;
    r.rudder_tc_tip = 0.1;
    r.rudder_section_factor = 0.7;
    r.rudder_value3 = 1.0;
    r.rudder_span_le = 0.9;
    r.rudder_wedge_dz = 0.1;
    r.rudder_tip_depth = 1.5;
    r.rudder_x_mid = -3.5;
    r.rudder_station_te = 0;
    r.rudder_station_le = 1;
    r.rudder_root_length = std::sqrt(0.4 * 0.4 - 0.1 * 0.1);
    r.rudder_lateral_area = ((0.4 + 0.2) * 0.9 + 0.4 * 0.1) / 2.0;  // blade plus the wedge under the hull
    r.rudder_area_centroid = trapezoid_centroid(0.9, 0.4, 0.2);
    full_volume = blade_volume(0.7, 0.1, 0.9, 0.4, 0.2);
    r.rudder_full_volume = full_volume;
    r.rudder_wedge_volume = 0.001;
    keel.keel_x_mid = 0.0;
    foil.keel_tip_depth = 2.0;
  }
};

TEST(SingleRudderImmersion, RootSubmergedWedgePartlyOutPiercingAndDry) {
  auto hs = stern_sections();
  UprightHull up;
  up.half_bwl = 1.0;
  const double delta = 0.02;

  {
    SCOPED_TRACE("root submerged: water 0.5 above the trailing-edge root");
    SpadeRudder s;
    BoatState st;
    double h_cp = -1.0;
    compute_single_rudder_immersion(*hs, up, s.keel, s.foil, s.r, heeled(0), st, s.ks, s.fs, s.rs, h_cp, delta);
    EXPECT_DOUBLE_EQ(s.rs.rudder_span_wet, 1.5);
    EXPECT_DOUBLE_EQ(s.rs.rudder_root_gap, 0.5);
    EXPECT_DOUBLE_EQ(s.rs.rudder_chord_wl, 0.4);
    EXPECT_NEAR(s.rs.rudder_volume, s.full_volume + 0.001, 1e-15);
    EXPECT_NEAR(s.rs.rudder_area, 0.29 - s.r.rudder_root_length * delta, 1e-15);
    // The leading-edge root lies 0.6 deep; the centre of pressure is the
    // blade's area centroid below it.
    EXPECT_NEAR(h_cp, 0.6 + trapezoid_centroid(0.9, 0.4, 0.2), 1e-12);
    // Hull sections over the root: half circles of radius 1 and 0.5, halfway.
    EXPECT_NEAR(s.rs.rudder_hull_area, 0.5 * (kPi / 2 + kPi / 8), 1e-3);
    EXPECT_DOUBLE_EQ(s.fs.rudder_wake_span, 1.5);  // 0.8 of the keel tip depth 2.0 exceeds it
  }
  {
    SCOPED_TRACE("root exactly at the surface: dry-rooted, no hull area over it");
    SpadeRudder s;
    BoatState st;
    st.Z_trim = 0.5;
    double h_cp = -1.0;
    compute_single_rudder_immersion(*hs, up, s.keel, s.foil, s.r, heeled(0), st, s.ks, s.fs, s.rs, h_cp, delta);
    EXPECT_EQ(s.rs.rudder_root_gap, 0.0);
    EXPECT_EQ(s.rs.rudder_hull_area, 0.0);
    // The whole wedge is wet; the boundary layer eats the root chord.
    EXPECT_NEAR(s.rs.rudder_area, 0.29 - 0.4 * delta, 1e-15);
    EXPECT_NEAR(s.rs.rudder_volume, s.full_volume + 0.001, 1e-15);
  }
  {
    SCOPED_TRACE("root dry, half the wedge under the hull out of the water");
    SpadeRudder s;
    BoatState st;
    st.Z_trim = 0.55;
    double h_cp = -1.0;
    compute_single_rudder_immersion(*hs, up, s.keel, s.foil, s.r, heeled(0), st, s.ks, s.fs, s.rs, h_cp, delta);
    EXPECT_DOUBLE_EQ(s.rs.rudder_span_wet, 0.95);
    EXPECT_LT(s.rs.rudder_root_gap, 0.0);
    // The emerged part is the wedge's triangle (0.4 by 0.1) scaled by 1/2.
    EXPECT_NEAR(s.rs.rudder_area, 0.29 - 0.25 * 0.02 - 0.4 * delta, 1e-12);
    EXPECT_NEAR(s.rs.rudder_volume, 0.75 * 0.001 + s.full_volume, 1e-15);
    EXPECT_NEAR(s.rs.rudder_aspect, 0.95 * 0.95 / (0.29 - 0.25 * 0.02), 1e-12);
    EXPECT_EQ(s.rs.rudder_hull_area, 0.0);
    EXPECT_NEAR(s.ks.keel_waterline_z, 0.55, 1e-15);
    EXPECT_NEAR(s.fs.rudder_wake_span, std::min(0.8 * (2.0 - 0.55), 0.95), 1e-12);
  }
  {
    SCOPED_TRACE("the blade pierces the surface 0.6 above its tip");
    SpadeRudder s;
    BoatState st;
    st.Z_trim = 0.9;
    double h_cp = -1.0;
    compute_single_rudder_immersion(*hs, up, s.keel, s.foil, s.r, heeled(0), st, s.ks, s.fs, s.rs, h_cp, delta);
    const double c_w = 0.2 + 0.2 * 0.6 / 0.9;
    EXPECT_NEAR(s.rs.rudder_chord_wl, c_w, 1e-15);
    EXPECT_NEAR(s.rs.rudder_volume, blade_volume(0.7, 0.1, 0.6, c_w, 0.2), 1e-15);
    EXPECT_NEAR(s.rs.rudder_area, (c_w + 0.2) / 2 * 0.6 - delta * c_w, 1e-15);
    EXPECT_NEAR(h_cp, trapezoid_centroid(0.6, c_w, 0.2), 1e-15);
    EXPECT_NEAR(s.rs.rudder_cp_depth, 0.3 + h_cp, 1e-15);
    EXPECT_EQ(s.rs.rudder_hull_area, 0.0);
  }
  {
    SCOPED_TRACE("blade out of the water");
    SpadeRudder s;
    BoatState st;
    st.Z_trim = 1.6;
    double h_cp = -1.0;
    compute_single_rudder_immersion(*hs, up, s.keel, s.foil, s.r, heeled(0), st, s.ks, s.fs, s.rs, h_cp, delta);
    EXPECT_EQ(s.rs.rudder_chord_wl, 0.0);
    EXPECT_EQ(s.rs.rudder_area, 0.0);
    EXPECT_EQ(s.rs.rudder_volume, 0.0);
    EXPECT_EQ(s.rs.rudder_aspect, 1.0);
    EXPECT_EQ(h_cp, -1.0);
  }
}

TEST(SingleRudderImmersion, TaperedBladeVolumeIsTheIntegralOfItsSections) {
  // Thickness ratio tapering from 12 % at the root to 8 % at the tip: the
  // volume below the surface is the integral of k c(z)^2 t(z) over the wet
  // span (Simpson's rule, exact for this cubic), and it joins the whole
  // blade's volume as the surface reaches the root.
  auto hs = stern_sections();
  UprightHull up;
  up.half_bwl = 1.0;
  auto integral = [](double h, double c_top, double t_top) {
    auto section = [&](double z) {  // z from the tip upward
      const double c = 0.2 + (c_top - 0.2) * z / h;
      const double t = 0.08 + (t_top - 0.08) * z / h;
      return 0.7 * c * c * t;
    };
    return h / 6.0 * (section(0.0) + 4.0 * section(h / 2.0) + section(h));
  };
  for (const double wet : {0.3, 0.6, 0.9 - 1e-12}) {
    SpadeRudder s;
    s.r.rudder_tc_root = 0.12;
    s.r.rudder_tc_tip = 0.08;
    BoatState st;
    st.Z_trim = 1.5 - wet;
    double h_cp = -1.0;
    compute_single_rudder_immersion(*hs, up, s.keel, s.foil, s.r, heeled(0), st, s.ks, s.fs, s.rs, h_cp, 0.0);
    const double frac = wet / 0.9;
    EXPECT_NEAR(s.rs.rudder_volume, integral(wet, 0.2 + 0.2 * frac, 0.08 + 0.04 * frac), 1e-12) << wet;
  }
}

// Two blades of span 1.0 (chords 0.4 and 0.2, 10 %) hang from roots 0.1
// below the upright waterline at 0.5 either side, canted 15 degrees outward.
struct TwinBlades {
  RudderData r;
  KeelData keel;
  FoilStripData foil;
  RudderState rs;
  KeelState ks;
  FoilStripState fs;
  TwinRudder tw;
  double cant = 15.0 * kPi / 180.0;
  TwinBlades() {
    r.rudder_chord_root = 0.4;
    r.rudder_chord_tip = 0.2;
    r.rudder_tc_root = 0.1;
    r.rudder_tc_tip = 0.1;
    r.rudder_section_factor = 0.7;
    r.rudder_span = 1.0;
    r.rudder_root_depth = 0.1;
    r.rudder_root_offset = 0.3;
    r.DYRUD = 0.5;
    r.rudder_sin_cant = std::sin(cant);
    r.rudder_cos_cant = std::cos(cant);
    r.rudder_tan_cant = std::tan(cant);
    r.rudder_cos_sweep = 1.0;
    r.rudder_area_centroid = trapezoid_centroid(1.0, 0.4, 0.2);
    r.rudder_full_volume = blade_volume(0.7, 0.1, 1.0, 0.4, 0.2);
    foil.keel_tip_depth = 2.0;
  }
  // Distance along a blade's axis from its root to the heeled surface
  // z = -tan(phi) y: root (side 0.5, 0.1), axis (side sin(cant), cos(cant)),
  // side +1 to lee, -1 to windward.
  double root_to_surface(double side, double phi) const {
    const double t = std::tan(phi);
    return (-t * side * 0.5 - 0.1) / (std::cos(cant) + t * side * std::sin(cant));
  }
};

TEST(TwinRudderImmersion, CantedBladesAtHeel) {
  const double delta = 0.02;
  TwinBlades b;
  const BoatAttitude att = heeled(30);
  compute_twin_rudder_immersion(b.keel, b.foil, b.r, att, BoatState{}, b.ks, b.fs, b.rs, b.tw, delta);

  // Lee blade: root under water, the whole blade immersed.
  ASSERT_LT(b.root_to_surface(1, att.Phi), 0.0);
  EXPECT_NEAR(b.tw.twin_span(1), 1.0 - b.root_to_surface(1, att.Phi), 1e-12);
  EXPECT_DOUBLE_EQ(b.tw.twin_volume(1), b.r.rudder_full_volume);
  EXPECT_DOUBLE_EQ(b.tw.twin_chord_wl(1), 0.4);
  EXPECT_NEAR(b.tw.twin_aspect(1), 2.0 / 0.6, 1e-15);
  const double c_blade = 0.4 + (0.2 - 0.4) * delta;  // chord delta below the root
  EXPECT_NEAR(b.tw.twin_area(1), (0.2 + c_blade) / 2 * (1.0 - delta), 1e-15);

  // Windward blade: lifted so that its axis meets the water below the root.
  const double e = b.root_to_surface(-1, att.Phi);
  ASSERT_GT(e, 0.0);
  const double h = 1.0 - e;
  const double c_w = 0.2 + 0.2 * h;
  EXPECT_NEAR(b.tw.twin_span(2), h, 1e-12);
  EXPECT_NEAR(b.tw.twin_chord_wl(2), c_w, 1e-12);
  EXPECT_NEAR(b.tw.twin_volume(2), blade_volume(0.7, 0.1, h, c_w, 0.2), 1e-12);
  const double s = h - delta;
  EXPECT_NEAR(b.tw.twin_area(2), (0.2 + (0.2 + 0.2 * s)) / 2 * s, 1e-12);
  EXPECT_NEAR(b.tw.twin_cp_span(2), trapezoid_centroid(h, c_w, 0.2), 1e-12);
  EXPECT_NEAR(b.tw.twin_cp_offset(2), e + b.tw.twin_cp_span(2), 1e-12);
  EXPECT_NEAR(b.tw.twin_cp_y(2), 0.5 + (e + b.tw.twin_cp_span(2)) * std::sin(b.cant), 1e-12);
  EXPECT_NEAR(b.tw.twin_aspect(2), 2.0 * h / (0.2 + c_w), 1e-12);

  // The keel's wake reaches 0.8 of the keel tip depth along the cant, and
  // no further than the lee blade.
  EXPECT_NEAR(b.fs.rudder_wake_span, std::min(0.8 * 2.0 * std::cos(b.cant), b.tw.twin_span(1)), 1e-12);
}

// A blade immersed by less than the hull's boundary layer carries no
// lifting area, though it still displaces water.
TEST(TwinRudderImmersion, BladeTipInsideTheBoundaryLayerHasVolumeButNoArea) {
  TwinBlades b;
  BoatState st;
  st.Z_trim = 0.1 + 0.99 * std::cos(b.cant);  // 0.01 of each blade under water, upright
  compute_twin_rudder_immersion(b.keel, b.foil, b.r, heeled(0), st, b.ks, b.fs, b.rs, b.tw, 0.02);
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(b.tw.twin_span(k), 0.01, 1e-12);
    EXPECT_EQ(b.tw.twin_area(k), 0.0);
    EXPECT_NEAR(b.tw.twin_volume(k), blade_volume(0.7, 0.1, 0.01, 0.2 + 0.2 * 0.01, 0.2), 1e-15);
  }
}

TEST(TwinRudderImmersion, FullyImmersedAspectIsThatOfTheWholeBladeAtAnyHeel) {
  for (double deg : {0.0, 10.0, 20.0}) {
    TwinBlades b;
    b.r.rudder_root_depth = 0.6;
    compute_twin_rudder_immersion(b.keel, b.foil, b.r, heeled(deg), BoatState{}, b.ks, b.fs, b.rs, b.tw, 0.02);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(b.tw.twin_aspect(k), 2.0 / 0.6, 1e-15) << deg << " blade " << k;
      EXPECT_DOUBLE_EQ(b.tw.twin_volume(k), b.r.rudder_full_volume);
    }
  }
}

TEST(TwinRudderImmersion, BladesClearOfTheWaterAreDry) {
  struct Case {
    const char* what;
    double deg, Z;
  };
  // At 80 degrees of heel the windward axis, canted 15 degrees, no longer
  // points below the water surface at all.
  const Case cases[] = {{"boat lifted 1.5 m", 0, 1.5}, {"windward blade at 80 degrees of heel", 80, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwinBlades b;
    BoatState st;
    st.Z_trim = c.Z;
    compute_twin_rudder_immersion(b.keel, b.foil, b.r, heeled(c.deg), st, b.ks, b.fs, b.rs, b.tw, 0.02);
    EXPECT_EQ(b.tw.twin_chord_wl(2), 0.0);
    EXPECT_EQ(b.tw.twin_area(2), 0.0);
    EXPECT_EQ(b.tw.twin_volume(2), 0.0);
    EXPECT_EQ(b.tw.twin_aspect(2), 1.0);
    EXPECT_EQ(b.tw.twin_cp_y(2), 0.5);
  }
}

}  // namespace
}  // namespace brevanto
