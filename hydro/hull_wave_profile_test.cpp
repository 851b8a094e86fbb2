// Hull wave profile and wetted sections: the elevation against the shapes
// it is built from (parabola with its vertex at the trough, straight line,
// parabola with its vertex at the crest, the straight stern rise), the
// wetted sections against closed forms of a Wigley hull and against
// sections clipped as polygons, and the ends of the wetted length on hulls
// built to reach the guards at the stern and at the bow.
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/hull_flow_test_support.hpp"
#include "hydro/hull_wave_profile.hpp"

namespace brevanto {
namespace {

using hull_flow_test::kB;
using hull_flow_test::kL;
using hull_flow_test::kT;

// Slope of the elevation by a central difference.
double slope(const HullWaveElevation& e, double x) {
  const double h = 1e-6;
  return (e.bow_elevation(x + h) - e.bow_elevation(x - h)) / (2.0 * h);
}

TEST(HullWaveElevation, BowCurveTakesItsThreeAnchorShapes) {
  const double L = 10.0, x_fwd = 5.0, x_aft = -5.0, p = 0.3;
  struct Case {
    double fn;
    bool vertex_at_trough, straight, vertex_at_crest;
  };
  const Case cases[] = {{0.25, true, false, false}, {0.30, true, false, false}, {0.45, false, true, false},
                        {0.60, false, false, true}, {0.65, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Fn " << c.fn);
    const HullWaveElevation e = make_hull_wave_elevation(c.fn, p, L, x_fwd, x_aft);
    ASSERT_GT(e.A1 + e.A2, 0.0);
    ASSERT_LT(e.x_t1, e.x_c1);
    // Every shape passes the trough at -A2 and the crest at A1.
    EXPECT_NEAR(e.bow_elevation(e.x_t1), -e.A2, 1e-12);
    EXPECT_NEAR(e.bow_elevation(e.x_c1 - 1e-12), e.A1, 1e-9);
    if (c.vertex_at_trough) {
      EXPECT_NEAR(slope(e, e.x_t1), 0.0, 1e-6);
    }
    if (c.straight) {
      EXPECT_EQ(e.c2, 0.0);
      EXPECT_NEAR(e.c1, (e.A1 + e.A2) / (e.x_c1 - e.x_t1), 1e-12);
    }
    if (c.vertex_at_crest) {
      EXPECT_NEAR(slope(e, e.x_c1 - 1e-5), 0.0, 1e-5);
    }
    // Plateau up to half-way to the bow end, then a decline of 0.2.
    EXPECT_EQ(e.bow_elevation(0.5 * (e.x_c1 + e.x_m)), e.A1);
    EXPECT_NEAR(e.bow_elevation(e.x_m + 1.0), e.A1 - 0.2, 1e-12);
    // Stern line from -A2 at its start to A3 at the aft end.
    EXPECT_NEAR(e.A3 + e.m * (e.x_c2 - e.x_A), -e.A2, 1e-12);
    EXPECT_NEAR(e.elevation(x_aft), e.A3, 1e-12);
  }
}

TEST(HullWaveElevation, AmplitudesAreContinuousAtTheirSwitchPointsAndFrozenAbove061) {
  const double L = 12.0, p = 0.4;
  for (double fn_switch : {0.45115, 0.451145, 0.451041}) {
    const HullWaveElevation lo = make_hull_wave_elevation(fn_switch, p, L, 6.0, -6.0);
    const HullWaveElevation hi = make_hull_wave_elevation(fn_switch + 1e-12, p, L, 6.0, -6.0);
    EXPECT_NEAR(lo.A1, hi.A1, 1e-5 * L);
    EXPECT_NEAR(lo.A2, hi.A2, 1e-5 * L);
    EXPECT_NEAR(lo.A3, hi.A3, 1e-5 * L);
  }
  const HullWaveElevation at = make_hull_wave_elevation(0.61, p, L, 6.0, -6.0);
  const HullWaveElevation above = make_hull_wave_elevation(0.9, p, L, 6.0, -6.0);
  for (double x = -6.0; x <= 6.0; x += 0.25) EXPECT_EQ(at.elevation(x), above.elevation(x)) << x;
}

// Degenerate profiles stay finite: no pressure disturbance (level water
// aft of the crest plateau, only the bow decline), the straight bow curve
// (c2 = 0) where the trough end would divide by c2, and a trough exactly at
// x = 0.
TEST(HullWaveElevation, DegenerateProfilesStayFinite) {
  const HullWaveElevation flat = make_hull_wave_elevation(0.35, 0.0, 10.0, 5.0, -5.0);
  EXPECT_EQ(flat.A1 + flat.A2 + flat.A3, 0.0);
  for (double x = -5.0; x <= 5.0; x += 0.5) {
    EXPECT_EQ(flat.elevation(x), x < flat.x_m ? 0.0 : -0.2 * (x - flat.x_m)) << x;
  }

  const HullWaveElevation line = make_hull_wave_elevation(0.45, 0.3, 10.0, 5.0, -5.0);
  ASSERT_EQ(line.c2, 0.0);
  EXPECT_EQ(line.x_t2, line.x_t1);

  const double L = 10.0, p = 0.3, fn = 0.35;
  const double x_fwd = (3.3452 * fn - 0.3725) * L * std::pow(p, 0.28);  // puts the trough at x = 0
  const HullWaveElevation e = make_hull_wave_elevation(fn, p, L, x_fwd, x_fwd - L);
  ASSERT_EQ(e.x_t1, 0.0);
  EXPECT_NEAR(e.bow_elevation(0.0), -e.A2, 1e-15);
  EXPECT_TRUE(std::isfinite(e.c2) && e.c2 > 0.0);
}

// Upright Wigley sections under the wave: the water stands zeta above the
// still waterline, so the section is immersed to the draft T + zeta (the
// topsides are vertical above the still waterline).
struct WigleySection {
  double width, girth, area;
};
WigleySection wigley_section(double x, double zeta) {
  const double a = 0.5 * kB * hull_flow_test::wigley_breadth_factor(x);
  // Arc length of y = a (1 - (z/T)^2) from depth z0 to the keel.
  const double c = 2.0 * a / (kT * kT);
  auto arc = [c](double z) { return 0.5 * (z * std::sqrt(1.0 + c * c * z * z) + std::asinh(c * z) / c); };
  if (zeta >= 0.0) return {2.0 * a, 2.0 * (arc(kT) + zeta), 2.0 * a * (2.0 * kT / 3.0 + zeta)};
  const double z0 = -zeta;
  return {2.0 * a * (1.0 - (z0 / kT) * (z0 / kT)), 2.0 * (arc(kT) - arc(z0)),
          2.0 * a * ((kT - z0) - (kT * kT * kT - z0 * z0 * z0) / (3.0 * kT * kT))};
}

TEST(HullWaveProfile, UprightWigleySectionsFollowTheLocalElevation) {
  hull_flow_test::AnalyticHull h = hull_flow_test::wigley_hull();
  h.up.vertical_stem = true;
  const HeeledHull hh = hull_flow_test::waterline(-0.5 * kL, 0.5 * kL, 0.0);
  BoatAttitude att = immersed_test::heeled(0.0);
  for (double fn : {0.3, 0.45, 0.55}) {
    SCOPED_TRACE(::testing::Message() << "Fn " << fn);
    BoatState boat;
    boat.froude_number = fn;
    const double p = 0.2;
    HullWaveProfile wp;
    ASSERT_EQ(compute_hull_wave_profile(p, h.hs, h.up, att, boat, hh, wp), WaveProfileStatus::ok);
    const HullWaveElevation e = make_hull_wave_elevation(fn, p, kL, 0.5 * kL, -0.5 * kL);
    int crest = 0, trough = 0;
    for (int j = 1; j < h.hs.last_station; ++j) {
      const double x = h.hs.station_x[j];
      const double zeta = e.elevation(x);
      crest += zeta > 0.0;
      trough += zeta < 0.0;
      const WigleySection w = wigley_section(x, zeta);
      EXPECT_NEAR(wp.wave_width[j], w.width, 1e-4 * w.width) << j;
      EXPECT_NEAR(wp.wave_area[j], w.area, 2e-4 * w.area) << j;
      EXPECT_NEAR(wp.wave_girth[j], w.girth, 2e-4 * w.girth) << j;
    }
    EXPECT_GT(crest, 0);
    EXPECT_GT(trough, 0);
  }
}

// Heeled sections, including those whose lee deck is under water and those
// under the stern rise that are fully immersed, against the same sections
// closed into polygons and clipped by the water plane.
TEST(HullWaveProfile, HeeledSectionsMatchClippedPolygons) {
  hull_flow_test::HullShape s;
  s.last = 24;
  s.x_of = [](int k) { return -5.0 + 10.0 * k / 24.0; };
  s.keel = [](double x) { return 0.5 * (1.0 - std::pow(x / 5.6, 2)); };
  s.below = [](double x, double z) {
    const double d = 0.5 * (1.0 - std::pow(x / 5.6, 2));
    return 0.6 * (1.0 - std::pow(x / 5.3, 2)) * std::sqrt(std::max(0.0, 1.0 - std::pow(z / d, 2)));
  };
  s.deck_y = [](double x) { return 0.75 * (1.0 - std::pow(x / 5.3, 2)); };
  s.freeboard = 0.25;  // low freeboard: at 30 degrees the lee deck dips
  const hull_flow_test::AnalyticHull h = hull_flow_test::make_hull(s, 10.0, 1.2, 0.5);
  int deck_wet = 0;
  int submerged = 0;
  for (double deg : {10.0, 30.0}) {
    const BoatAttitude att = immersed_test::heeled(deg);
    BoatState boat;
    boat.froude_number = 0.42;
    boat.Z_trim = -0.05;
    boat.P_trim = 0.01;
    const HeeledHull hh = hull_flow_test::waterline(-4.9, 4.9, 0.0);
    HullWaveProfile wp;
    ASSERT_EQ(compute_hull_wave_profile(0.25, h.hs, h.up, att, boat, hh, wp), WaveProfileStatus::ok);
    const HullWaveElevation e = make_hull_wave_elevation(0.42, 0.25, hh.lwl_heeled, 4.9, -4.9);
    for (int j = wp.i_wave_aft + 1; j < wp.i_wave_fwd; ++j) {
      SCOPED_TRACE(::testing::Message() << "heel " << deg << " station " << j);
      const double x = h.hs.station_x[j];
      const double z_w = boat.Z_trim - (boat.P_trim * x + e.elevation(x)) / att.cos_heel;
      const immersed_test::Clipped c = immersed_test::clip_station(h.hs, j, z_w, att.tan_heel);
      deck_wet += z_w - att.tan_heel * h.hs.point_y(151, j) < h.hs.point_z(151, j);
      // The area is interpolated linearly along a cut segment, which misses
      // at most a sliver of dy dz / 8 per cut (dz = 0.005 m, dy < 0.1 m here).
      EXPECT_NEAR(wp.wave_area[j], c.area, 1.5e-4 * c.area);
      if (c.chord > 0.0) {
        EXPECT_NEAR(wp.wave_width[j], c.chord, 1e-9);
        EXPECT_NEAR(wp.wave_girth[j], c.wet_perimeter, 1e-9);
      } else {
        // Fully immersed: the deck breadth, and the contour without the deck.
        ++submerged;
        EXPECT_NEAR(wp.wave_width[j], 2.0 * h.hs.point_y(151, j), 1e-12);
        EXPECT_NEAR(wp.wave_girth[j], c.wet_perimeter - 2.0 * h.hs.point_y(151, j), 1e-9);
      }
    }
  }
  EXPECT_GT(deck_wet, submerged);
  EXPECT_GT(submerged, 0);
}

// A hull whose stern overhangs dry (station 0, a narrow box, clear of the
// water) and whose run is wall-sided and parallel just forward of it, with
// a station 0.01 m forward of the overhang.  That station lies within 0.003
// lwl of the end; the breadth slopes there are compared by their difference
// (the second of them is exactly zero) and the station is dropped, since
// the breadth curve bends the other way further forward.
TEST(HullWaveProfile, ThinSternOverAParallelSidedRunDropsTheStationNextToTheEnd) {
  hull_flow_test::HullShape s;
  s.last = 22;
  s.x_of = [](int k) { return k == 0 ? -5.0 : k == 1 ? -4.99 : -4.5 + 9.5 * (k - 2) / 20.0; };
  s.keel = [](double x) { return x < -4.995 ? -0.3 : 0.4; };
  auto half = [](double x) {
    return x < -4.995 ? 0.3 : x <= -4.5 ? 0.45 : 0.45 + 0.15 * (std::pow(4.5 / 5.3, 2) - std::pow(x / 5.3, 2));
  };
  s.below = [half](double x, double z) {
    if (x < -4.995 || z <= 0.2) return half(x);
    return half(x) * std::sqrt(std::max(0.0, 1.0 - std::pow((z - 0.2) / 0.2, 2)));
  };
  s.deck_y = half;
  s.freeboard = 0.6;
  const hull_flow_test::AnalyticHull h = hull_flow_test::make_hull(s, 10.0, 1.2, 0.4);
  for (double deg : {0.0, 15.0}) {
    SCOPED_TRACE(::testing::Message() << "heel " << deg);
    const BoatAttitude att = immersed_test::heeled(deg);
    BoatState boat;
    boat.froude_number = 0.3;
    const HeeledHull hh = hull_flow_test::waterline(-4.99, 4.8, 0.0);
    HullWaveProfile wp;
    ASSERT_EQ(compute_hull_wave_profile(0.05, h.hs, h.up, att, boat, hh, wp), WaveProfileStatus::ok);
    // Station 0 is dry; station 1 is dropped, the end stays aft of it.
    EXPECT_EQ(wp.i_wave_aft, 1);
    EXPECT_GE(wp.x_wave_aft, -5.0);
    EXPECT_LT(wp.x_wave_aft, -4.99);
    EXPECT_EQ(wp.wave_area[0], 0.0);
    EXPECT_EQ(wp.wave_area[1], 0.0);
    EXPECT_EQ(wp.wave_width[1], 0.0);
    EXPECT_NEAR(wp.wave_width[2], 0.9 / att.cos_heel, 1e-12);  // wall-sided: the breadth of the run
    EXPECT_GT(wp.wave_width[3], wp.wave_width[2]);
    EXPECT_EQ(wp.n_wave_points, wp.i_wave_fwd - 1 + 1);
  }
}

// A hull of 53 stations whose bow station is still wet: the forward end
// lies beyond the last station (at most one spacing), the arc-length table
// has its end point at index 53, and the windows stay inside the hull.
TEST(HullWaveProfile, WetBowStationOnAFullHullPutsTheEndPointAtIndex53) {
  hull_flow_test::HullShape s;
  s.last = 52;
  s.x_of = [](int k) { return -5.0 + 9.0 * k / 52.0; };  // cut off at x = 4 of a 10 m hull
  s.keel = [](double x) { return 0.5 * (1.0 - std::pow(x / 5.5, 2)); };
  s.below = [](double x, double z) {
    const double d = 0.5 * (1.0 - std::pow(x / 5.5, 2));
    return 0.5 * (1.0 - std::pow(x / 5.2, 2)) * std::sqrt(std::max(0.0, 1.0 - std::pow(z / d, 2)));
  };
  s.deck_y = [&](double x) { return s.below(x, 0.0) + 0.05; };
  const hull_flow_test::AnalyticHull h = hull_flow_test::make_hull(s, 9.0, 1.0, 0.5);
  const BoatAttitude att = immersed_test::heeled(12.0);
  BoatState boat;
  boat.froude_number = 0.35;
  const HeeledHull hh = hull_flow_test::waterline(-4.8, 4.0, 0.0);
  HullWaveProfile wp;
  ASSERT_EQ(compute_hull_wave_profile(0.1, h.hs, h.up, att, boat, hh, wp), WaveProfileStatus::ok);
  const double spacing = 9.0 / 52.0;
  EXPECT_EQ(wp.i_wave_fwd, 53);
  EXPECT_GE(wp.x_wave_fwd, 4.0 - 1e-12);
  EXPECT_LE(wp.x_wave_fwd, 4.0 + spacing + 1e-12);
  EXPECT_EQ(wp.n_wave_points, 53 - wp.i_wave_aft + 1);

  HeeledHull out;
  out.meridian_length.fill(-1.0);
  StationArcX x{};
  StationArcCoef coef{};
  StationArcTension tens{};
  ASSERT_EQ(prepare_station_spline(h.hs, wp, x, coef, tens, out), SplineStatus::ok);
  EXPECT_EQ(x[53], wp.x_wave_fwd);
  EXPECT_EQ(out.meridian_length[53], 0.0);
  EXPECT_EQ(x[wp.i_wave_aft], wp.x_wave_aft);
  // The arc grows aft by at least the station spacing, the end step included.
  EXPECT_GE(out.meridian_length[52], wp.x_wave_fwd - 4.0);
  for (int j = wp.i_wave_aft; j < 52; ++j) {
    EXPECT_GE(out.meridian_length[j] - out.meridian_length[j + 1], x[j + 1] - x[j]) << j;
  }
  // The spline passes through its knots.
  int idx = 1;
  for (int j = wp.i_wave_aft; j <= 53; ++j) {
    EXPECT_NEAR(eval_rational_spline(wp.n_wave_points, &x[wp.i_wave_aft], coef.data(), tens.data(), x[j], idx),
                out.meridian_length[j], 1e-12);
  }
}

// The largest section placed forward of the forward end, or aft of the aft
// end, of the wetted length ends the profile with its status; the point
// count of the last good profile stays.
TEST(HullWaveProfile, LargestSectionOutsideTheWettedLengthFails) {
  const hull_flow_test::AnalyticHull h = hull_flow_test::wigley_hull();
  const BoatAttitude att = immersed_test::heeled(0.0);
  BoatState boat;
  boat.froude_number = 0.35;
  struct Case {
    double x_max;
    WaveProfileStatus status;
  };
  const Case cases[] = {{0.0, WaveProfileStatus::ok},
                        {0.5 * kL + 0.1, WaveProfileStatus::bow_end_not_forward},
                        {-0.5 * kL - 0.1, WaveProfileStatus::stern_end_not_aft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "largest section at " << c.x_max);
    const HeeledHull hh = hull_flow_test::waterline(-0.5 * kL, 0.5 * kL, c.x_max);
    HullWaveProfile wp;
    wp.n_wave_points = 77;
    EXPECT_EQ(compute_hull_wave_profile(0.2, h.hs, h.up, att, boat, hh, wp), c.status);
    if (c.status == WaveProfileStatus::ok) {
      EXPECT_EQ(wp.n_wave_points, wp.i_wave_fwd - wp.i_wave_aft + 1);
    } else {
      EXPECT_EQ(wp.n_wave_points, 77);
    }
  }
}

// A heeled hull with a dry, raked bow.  Its keel is drawn so that the keel's
// depth below the local surface (still water moved by sinkage, trim and the
// bow branch of the wave profile) is h = g u + 0.02 u^3, u = x0 - x, over
// stations 15..19, zero at x0, and bends away from that curve aft of station
// 15 and forward of station 19.  Station 17 is the first dry one, so the end
// comes from the spline through stations 15..19 around it, which meets the
// zero to 1e-4 m (0.02 % of the station spacing).  Five stations shifted by
// one, or the last five of the hull, take in a bend and miss it by 2 mm or
// more; a straight line between stations 16 and 17 misses it by 1.2 mm.
TEST(HullWaveProfile, ForwardEndOfAHeeledHullWithADryBowIsTheZeroOfTheKeelDepth) {
  const double fn = 0.35, p = 0.2, Z = 0.02, P = 0.004, x0 = 3.3, g = 0.1;
  const BoatAttitude att = immersed_test::heeled(10.0);
  const HullWaveElevation ev = make_hull_wave_elevation(fn, p, kL, 0.5 * kL, -0.5 * kL);
  ASSERT_LT(ev.x_t1, 2.0);  // stations 14..20 lie on the bow branch
  ASSERT_LT(ev.x_t2, 2.0);
  // Depth below the local surface, and the keel that gives it.
  auto depth = [&](double x) {
    double h = g * (x0 - x) + 0.02 * (x0 - x) * (x0 - x) * (x0 - x);
    if (x < 2.25) h += 0.1 * (2.25 - x);  // steeper aft of station 15
    if (x > 4.75) h -= 0.3 * (x - 4.75);  // steeper forward of station 19
    return std::min(h, 0.6);
  };
  hull_flow_test::HullShape s;
  s.last = 20;
  s.x_of = [](int k) { return -5.0 + 0.5 * k; };
  s.keel = [&](double x) {
    const double surface = x < 2.0 ? 0.0 : (P * x + ev.bow_elevation(x)) / att.cos_heel;
    return depth(x) + Z - surface;
  };
  // V sections steeper than the heel, wall-sided above the waterline.
  s.below = [&](double x, double z) { return 0.5 * (s.keel(x) - z); };
  s.deck_y = [&](double x) { return 0.5 * (s.keel(x) + 0.3) + 0.2; };
  s.freeboard = 1.0;
  const hull_flow_test::AnalyticHull h = hull_flow_test::make_hull(s, kL, 1.0, 0.6);
  BoatState boat;
  boat.froude_number = fn;
  boat.Z_trim = Z;
  boat.P_trim = P;
  const HeeledHull hh = hull_flow_test::waterline(-0.5 * kL, 0.5 * kL, 0.0);
  HullWaveProfile wp;
  ASSERT_EQ(compute_hull_wave_profile(p, h.hs, h.up, att, boat, hh, wp), WaveProfileStatus::ok);
  ASSERT_EQ(wp.i_wave_fwd, 17);
  EXPECT_NEAR(wp.x_wave_fwd, x0, 5e-4);
  EXPECT_GT(wp.wave_area[16], 0.0);
  for (int j = 17; j <= 20; ++j) EXPECT_EQ(wp.wave_area[j], 0.0) << j;
}

}  // namespace
}  // namespace brevanto
