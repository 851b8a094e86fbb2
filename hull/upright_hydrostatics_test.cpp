#include "hull/upright_hydrostatics.hpp"
#include "hull/wigley_test_hull.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace brevanto {
namespace {

// Midpoint-rule integral of f over [a, b] with n panels.
double dense(double a, double b, int n, const std::function<double(double)>& f) {
  const double h = (b - a) / n;
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += f(a + (i + 0.5) * h);
  return s * h;
}

using upright_test::WigleyHull;
using upright_test::kB;
using upright_test::kD;
using upright_test::kL;
using upright_test::kLast;
using upright_test::kT;
using upright_test::breadth_factor;
using upright_test::wigley_y;

TEST(UprightHydrostatics, AnalyticHullAgreesWithDenseIntegration) {
  WigleyHull f;
  ASSERT_EQ(f.run(), UprightStatus::ok);

  const int n = 4000;
  const double vol = dense(-0.5 * kL, 0.5 * kL, n, [](double x) {
    return dense(0.0, kT, 400, [x](double z) { return 2.0 * wigley_y(x, z); });
  });
  ASSERT_NEAR(vol, f.hull.canoe_volume, 1e-5 * vol);  // the fixture's volume is the shape's
  const double waterplane = dense(-0.5 * kL, 0.5 * kL, n, [](double x) { return 2.0 * wigley_y(x, 0.0); });
  const double inertia = dense(-0.5 * kL, 0.5 * kL, n, [](double x) {
    const double y = wigley_y(x, 0.0);
    return 2.0 / 3.0 * y * y * y;
  });
  const double vertical_moment = dense(-0.5 * kL, 0.5 * kL, n, [](double x) {
    return dense(0.0, kT, 400, [x](double z) { return 2.0 * wigley_y(x, z) * z; });
  });
  const double depth_cb = vertical_moment / vol;
  const double bm = inertia / vol;
  // Wetted girth and its first depth moment, along the contour y(z).
  auto girth_integral = [](double x, bool depth_weighted) {
    return dense(0.0, kT, 2000, [x, depth_weighted](double z) {
      const double dydz = -0.5 * kB * breadth_factor(x) * 2.0 * z / (kT * kT);
      return 2.0 * std::sqrt(1.0 + dydz * dydz) * (depth_weighted ? z : 1.0);
    });
  };
  const double wetted = dense(-0.5 * kL, 0.5 * kL, 2000, [&](double x) { return girth_integral(x, false); });
  const double wetted_depth = dense(-0.5 * kL, 0.5 * kL, 2000, [&](double x) { return girth_integral(x, true); });

  EXPECT_NEAR(f.hull.lwl, kL, 1e-12);
  EXPECT_NEAR(f.hull.bwl, kB, 1e-9);
  EXPECT_NEAR(f.hull.tc, kT, 1e-12);
  EXPECT_NEAR(f.hull.hull_length, kL, 1e-12);
  // Fore-and-aft symmetric: the centre of the canoe body lies at x = 0.
  EXPECT_NEAR(f.hull.lcb_canoe, 0.0, 1e-9);
  EXPECT_NEAR(f.out.km, bm + kT - depth_cb, 2e-3 * bm);
  EXPECT_NEAR(f.hull.wetted_surface, wetted, 2e-3 * wetted);
  EXPECT_NEAR(f.hull.drag_lever, wetted_depth / wetted, 5e-3 * kT);
  // Prismatic coefficient 2/3 of the Wigley form; waterplane area 2/3 L B.
  EXPECT_NEAR(f.waves.cp_upright, vol / (f.hs.ax_upright * kL), 1e-6);
  EXPECT_NEAR(waterplane, 2.0 / 3.0 * kL * kB, 1e-5);
  EXPECT_NEAR(f.waves.lwl_vol_ratio, kL / std::cbrt(vol), 1e-4);
  EXPECT_NEAR(f.waves.lwl_bwl_ratio, kL / kB, 1e-8);
  EXPECT_NEAR(f.waves.bwl_tc_ratio, kB / kT, 1e-8);
  EXPECT_NEAR(f.waves.kyy_ratio, 2.5 / kL, 1e-12);

  // Centre of buoyancy of the whole boat: volume-weighted mean of the parts.
  EXPECT_NEAR(f.out.lcb, (0.5 * -0.1 + 0.05 * -4.0) / f.hull.VOLUME, 1e-9);
}

TEST(UprightHydrostatics, PerPointTablesAndSurfaceLength) {
  WigleyHull f;
  ASSERT_EQ(f.run(), UprightStatus::ok);
  const int k = 10;  // midship, y = (B/2)(1 - (z/T)^2) below the waterline
  // First moment of the half-section about the waterline up to point 101:
  // integral of y z dz over 0..T = (B/2) T^2 / 4, to the polyline's accuracy.
  EXPECT_NEAR(f.hs.cum_moment(101, k), 0.5 * kB * kT * kT / 4.0, 1e-4);
  // Above the waterline the wall side adds (B/2) * (0 - z) z-moment, negative.
  EXPECT_LT(f.hs.cum_moment(151, k), f.hs.cum_moment(101, k));
  // The topside girth from the waterline to the deck is D.
  EXPECT_NEAR(f.hs.cum_girth(151, k) - f.hs.cum_girth(101, k), kD, 1e-12);
  EXPECT_NEAR(f.hs.half_dz(50, k), kT / 100.0, 1e-12);
  EXPECT_NEAR(f.hs.half_dz(1, k), 0.5 * kT / 100.0, 1e-12);
  for (int j = 0; j <= kLast; ++j) EXPECT_EQ(f.hs.keel_line_z(j), kT);
  // From the bow aft the surface length grows at least by the station spacing.
  EXPECT_EQ(f.hs.surface_length(kLast), 0.0);
  for (int j = kLast; j >= 1; --j) EXPECT_GE(f.hs.surface_length(j - 1) - f.hs.surface_length(j), 0.5 - 1e-12);
}

TEST(UprightHydrostatics, DeckOutlineInTheSailFrame) {
  WigleyHull f;
  ASSERT_EQ(f.run(), UprightStatus::ok);
  // The Wigley deck is y = (B/2)(1 - (2x/L)^2), widest at x = 0, that is at
  // u = 1.8 in the sail frame (u = 1.8 - x).  The spline window of the
  // largest section ends one station forward of it, so the search finds the
  // widest point only to a few centimetres.
  EXPECT_NEAR(f.hull.deck_half_beam, 0.5 * kB, 1e-3);
  EXPECT_NEAR(f.hull.x_deck_beam, 1.8, 0.05);
  EXPECT_NEAR(f.hull.x_stem, 1.8 - 0.5 * kL, 1e-12);
  // Forward of the widest point: the cubic with zero slope there, through
  // zero breadth at the stem and the deck breadth at the mast station.
  const auto& c = f.hull.deck_cubic;
  auto cubic = [&](double u) { return ((c(1) * u + c(2)) * u + c(3)) * u + c(4); };
  const double um = f.hull.x_deck_beam;
  EXPECT_NEAR(cubic(um), f.hull.deck_half_beam, 1e-12);
  EXPECT_NEAR((3.0 * c(1) * um + 2.0 * c(2)) * um + c(3), 0.0, 1e-12);
  EXPECT_NEAR(cubic(f.hull.x_stem), 0.0, 1e-12);
  EXPECT_NEAR(cubic(1.8 - 2.0), wigley_y(2.0, -kD), 1e-12);
  // It stays close to the true deck line in between.
  for (double x : {0.5, 1.5, 3.0, 4.5}) EXPECT_NEAR(cubic(1.8 - x), wigley_y(x, -kD), 0.02) << x;
  // Aft of the widest point: a parabola with its vertex there.
  const double e = f.hull.deck_parabola(1);
  EXPECT_LT(e, 0.0);
  EXPECT_NEAR(-f.hull.deck_parabola(2) / (2.0 * e), um, 1e-12);
  EXPECT_NEAR((e * um + f.hull.deck_parabola(2)) * um + f.hull.deck_parabola(3), f.hull.deck_half_beam, 1e-12);
  EXPECT_NEAR(f.load.crew_lever, f.hull.deck_half_beam - 0.3, 1e-15);
}

TEST(UprightHydrostatics, StemFromTheDeckLineOrTheClosedBow) {
  // Closed bow: zero breadth at points 101 and 151 of the foremost station.
  WigleyHull closed;
  ASSERT_EQ(closed.run(), UprightStatus::ok);
  EXPECT_TRUE(closed.hull.vertical_stem);
  EXPECT_EQ(closed.console.str(), " Zero beam at first station, vertical stem assumed\n\n");

  // An open bow whose deck narrows linearly towards x = 5.4: the stem lies
  // where the deck line reaches zero breadth, forward of the last station.
  WigleyHull open([](double x) { return x >= 1.5 ? 0.4 * (5.4 - x) : 0.4 * 3.9; });
  ASSERT_EQ(open.run(), UprightStatus::ok);
  EXPECT_FALSE(open.hull.vertical_stem);
  EXPECT_EQ(open.console.str(), "");
  EXPECT_NEAR(open.hull.hull_length, 5.4 + 0.5 * kL, 1e-9);
  EXPECT_NEAR(open.hull.x_stem, 1.8 - 5.4, 1e-9);
}

TEST(UprightHydrostatics, DraftAtMidshipAndMetacentreAboveTheDeepestKeelPoint) {
  // The same canoe body with its deepest keel-line point 0.1 m lower
  // (elsewhere along the keel line): the draft at x = 0 stays T, the
  // metacentre, measured from the deepest point, lies 0.1 m higher.
  WigleyHull ref;
  ASSERT_EQ(ref.run(), UprightStatus::ok);
  WigleyHull deep;
  deep.hull.z_keel_deep = kT + 0.1;
  ASSERT_EQ(deep.run(), UprightStatus::ok);
  EXPECT_NEAR(deep.hull.tc, kT, 1e-12);
  EXPECT_NEAR(deep.out.km - ref.out.km, 0.1, 1e-12);
}

TEST(UprightHydrostatics, DryBowStationAddsNoWettedGirth) {
  // Two dry foremost stations in place of the closed Wigley bow: one point at
  // deck level (all 151 points on the centreline at the sheer), and a dry
  // contour whose keel point lies above its neighbour (a hollow keel).
  // Neither adds waterline breadth, girth or moment, so both give the same
  // hull; the closed bow's immersed girth (2 T) no longer counts.
  WigleyHull ref;
  ASSERT_EQ(ref.run(), UprightStatus::ok);
  WigleyHull point;
  WigleyHull hollow;
  for (int i = 1; i <= 151; ++i) {
    point.hs.point_y(i, kLast) = 0.0;
    point.hs.point_z(i, kLast) = -kD;
    hollow.hs.point_y(i, kLast) = 0.3 * (i - 1) / 150.0;
    hollow.hs.point_z(i, kLast) = i == 1 ? -0.2 : -0.19 - (kD - 0.19) * (i - 2) / 149.0;
  }
  ASSERT_EQ(point.run(), UprightStatus::ok);
  EXPECT_TRUE(point.hull.vertical_stem);
  EXPECT_NEAR(point.hull.hull_length, kL, 1e-12);
  EXPECT_EQ(point.hs.cum_girth(151, kLast), 0.0);
  EXPECT_LT(point.hull.wetted_surface, ref.hull.wetted_surface);
  EXPECT_NEAR(point.out.km, ref.out.km, 1e-9);

  ASSERT_EQ(hollow.run(), UprightStatus::ok);
  EXPECT_NEAR(hollow.hull.wetted_surface, point.hull.wetted_surface, 1e-12);
  EXPECT_NEAR(hollow.hull.drag_lever, point.hull.drag_lever, 1e-12);
  EXPECT_NEAR(hollow.out.km, point.out.km, 1e-12);
}

TEST(UprightHydrostatics, KeelAndRudderPlanform) {
  WigleyHull f;
  ASSERT_EQ(f.run(), UprightStatus::ok);
  // Constant chord, no sweep: side area ~ chord * depth (the strip rule
  // integrates the span to 0.3 %), no quarter-chord sweep.
  EXPECT_NEAR(f.keel.keel_lateral_area, 1.0 * 1.5, 0.005 * 1.5);
  EXPECT_NEAR(f.keel.keel_mean_chord, f.keel.keel_lateral_area / 1.5, 1e-15);
  EXPECT_NEAR(f.keel.keel_angle, 0.0, 1e-15);
  EXPECT_EQ(f.keel.keel_station, 9);  // x = -0.5, at the trailing edge
  EXPECT_NEAR(f.keel.keel_x_mid, 0.0, 1e-15);
  EXPECT_NEAR(f.foil.keel_tip_depth, 1.5 + kT, 1e-15);
  EXPECT_NEAR(f.keel.keel_span_geom, 1.5, 1e-15);

  // Blade volume of a linearly tapering chord and thickness, section area
  // k c^2 t, against a dense integral over the span.
  const auto& r = f.rudder;
  const double h = r.rudder_span_le;
  const double vol = dense(0.0, h, 20000, [&](double s) {
    const double c = r.rudder_chord_tip + (r.rudder_chord_root - r.rudder_chord_tip) * s / h;
    const double t = r.rudder_tc_tip + (r.rudder_tc_root - r.rudder_tc_tip) * s / h;
    return r.rudder_section_factor * c * c * t;
  });
  EXPECT_NEAR(r.rudder_full_volume, vol, 1e-9);
  EXPECT_NEAR(r.rudder_root_length, std::sqrt(0.4 * 0.4 - 0.05 * 0.05), 1e-15);
  EXPECT_NEAR(r.rudder_lateral_area, 0.5 * ((0.4 + 0.25) * h + 0.4 * 0.05), 1e-15);
  // Centroid of a trapezoid of height h, measured from its tip side.
  EXPECT_NEAR(r.rudder_area_centroid, h / 3.0 * (0.4 + 2.0 * 0.25) / 0.65, 1e-15);

  // Twin rudders: one blade of span rudder_span, no wedge under the hull.
  WigleyHull twin;
  twin.rudder.NRUDER = 2;
  twin.rudder.rudder_span = 1.1;
  ASSERT_EQ(twin.run(), UprightStatus::ok);
  EXPECT_NEAR(twin.rudder.rudder_lateral_area, 0.5 * (0.4 + 0.25) * 1.1, 1e-15);
  EXPECT_NEAR(twin.rudder.rudder_area_centroid, 1.1 / 3.0 * (0.4 + 2.0 * 0.25) / 0.65, 1e-15);
  EXPECT_NEAR(twin.rudder.rudder_full_volume, vol * 1.1 / h, 1e-9);  // the same taper over a shorter span
}

TEST(UprightHydrostatics, DerivedJibCarLiesOnTheDeckCubic) {
  WigleyHull f;
  f.rig.sheet_angle_derived = true;
  f.rig.forestay_x_at_046 = -3.0;
  f.rig.forestay_z_at_046 = 4.0;
  f.rig.jib_clew_height = 0.5;
  f.rig.forestay_cos = 0.96;
  f.rig.jib_lp = 4.0;
  f.rig.lp_luff_x = -2.5;
  f.rig.jib_tack_x = -4.0;
  ASSERT_EQ(f.run(), UprightStatus::ok);
  // The car lies on the straight line through the forestay point and the clew.
  const double clew_x = 0.96 * 4.0 - 2.5;
  const double slope = (clew_x - -3.0) / (0.5 - 4.0);
  EXPECT_NEAR(f.rig.jib_car_x, -3.0 + slope * (0.0 - 4.0), 1e-12);
  const double u = f.rig.jib_car_x;
  const double y = ((f.hull.deck_cubic(1) * u + f.hull.deck_cubic(2)) * u + f.hull.deck_cubic(3)) * u +
                   f.hull.deck_cubic(4);
  EXPECT_NEAR(f.rig.jib_car_y, y, 1e-12);
  EXPECT_NEAR(std::tan(f.rig.jib_sheeting_angle), y / (u + 4.0), 1e-12);

  WigleyHull level;  // clew level with the forestay point: the line never meets the boom level
  level.rig = f.rig;
  level.rig.jib_clew_height = level.rig.forestay_z_at_046;
  EXPECT_EQ(level.run(), UprightStatus::deck_outline_degenerate);
  EXPECT_NE(level.console.str().find(" Jib car undefined"), std::string::npos) << level.console.str();

  WigleyHull given;  // sheeting angle given: the car is left alone
  given.rig.jib_car_x = 7.0;
  ASSERT_EQ(given.run(), UprightStatus::ok);
  EXPECT_EQ(given.rig.jib_car_x, 7.0);
}

TEST(UprightHydrostatics, CoincidentDeckPointsAreRefused) {
  struct Case {
    const char* what;
    int mast_station;
    double rig_origin_x;
    const char* line;
  };
  const Case cases[] = {
      {"mast at the stem", kLast, 1.8, " Deck outline undefined: the mast station lies at the stem\n"},
      {"sail-frame origin at the aftmost station", 14, -0.5 * kL,
       " Deck outline undefined: the aftmost station lies at the mast\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WigleyHull f;
    f.rig.mast_station = c.mast_station;
    f.rig.rig_origin_x = c.rig_origin_x;
    EXPECT_EQ(f.run(), UprightStatus::deck_outline_degenerate);
    EXPECT_NE(f.console.str().find(c.line), std::string::npos) << f.console.str();
  }
}

// A spline that cannot be set up names its quantity and the stations it runs
// over, counted from 1 at the aftmost: the keel line over all 21 stations
// (two stations at one x), the section-area moments over the wetted
// stations (the aft waterline end moved past the station forward of it).
TEST(UprightHydrostatics, AFailedSplineNamesItsQuantityAndStations) {
  struct Case {
    const char* what;
    std::function<void(WigleyHull&)> spoil;
    const char* line;
  };
  const Case cases[] = {
      {"keel line", [](WigleyHull& f) { f.hs.station_x(5) = f.hs.station_x(4); },
       " upright hull: no spline fits keel depths (stations 1-21 from aft)\n"},
      {"centre of buoyancy",
       [](WigleyHull& f) {
         f.hs.i_first_wet = 2;
         f.hs.x_wl_aft = f.hs.station_x(3) + 0.01;
       },
       " upright hull: no spline fits area moments (stations 3-21 from aft)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WigleyHull f;
    c.spoil(f);
    EXPECT_EQ(f.run(), UprightStatus::spline_abscissae);
    // After the warning of the Wigley hull's pointed ends.
    EXPECT_EQ(f.console.str(), std::string(" Zero beam at first station, vertical stem assumed\n\n") + c.line);
  }
}

// A canoe body or a boat of no volume has no centre of buoyancy: refused
// before anything is written, instead of dividing by zero.
TEST(UprightHydrostatics, NoVolumeIsRefusedBeforeAnythingIsWritten) {
  for (int which : {0, 1}) {
    SCOPED_TRACE(which == 0 ? "canoe body" : "boat");
    WigleyHull f;
    (which == 0 ? f.hull.canoe_volume : f.hull.VOLUME) = 0.0;
    f.hull.lwl = -1.0;
    EXPECT_EQ(f.run(), UprightStatus::no_canoe_body);
    EXPECT_EQ(f.hull.lwl, -1.0);
    EXPECT_EQ(f.console.str(), which == 0 ? " upright hull: the canoe body displaces no volume\n"
                                          : " upright hull: the boat displaces no volume\n");
  }
}

TEST(UprightHydrostatics, LargestSectionNearTheTransomKeepsTheBeamWindowInside) {
  // The largest section at station 2: the ten-station window would start
  // before station 0; it is moved to stations 0..9.
  WigleyHull f;
  f.hs.i_max_area = 2;
  ASSERT_EQ(f.run(), UprightStatus::ok);
  // Stations 0..9 reach to x = -0.5: the beam at x = 0 is extrapolated.
  EXPECT_NEAR(f.hull.bwl, kB, 0.03 * kB);
}

}  // namespace
}  // namespace brevanto
