// The masthead anemometer: the free-stream reading is the vector sum of the
// true wind at the mast top and the boat's velocity, in the plane at right
// angles to the heeled mast; the induced part is that of straight vortex
// lines by the Biot-Savart law.
#include "report/masthead_anemometer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "report/report_test_blocks.hpp"

namespace brevanto {
namespace {

constexpr double kKnots = 1.9438444924406046;
constexpr double kPi = std::numbers::pi;

// A rig whose mast-top windage sits 14 m above the boom, the boom 2 m above
// the water; the true wind is 2 m/s at the water and grows by 0.25 m/s per
// metre, so 6 m/s at the mast top upright and 4 m/s at 60 degrees of heel.
testing::ReportBlocks free_stream_rig() {
  testing::ReportBlocks b;
  b.set_linear_wind(2.0, 0.25);
  b.setup->rig.mast_top_z = 14.0;
  b.setup->rig.LMAST = 16.0;
  b.setup->rig.boom_above_tack = 1.5;
  b.setup->mast.DMAST2 = 0.2;
  b.setup->anemometer.anemometer_forward = 0.4;
  b.setup->anemometer.anemometer_above_top = 0.8;
  b.work->heeled_rig.rig_base_height = 2.0;
  return b;
}

TEST(MastheadAnemometer, FreeStreamReadingIsTheVectorSumOfTrueWindAndBoatVelocity) {
  struct Case {
    const char* what;
    double cos_heel, cos_twa, sin_twa, boat_vx, boat_vy;
    double knots, degrees;  // hand sums: speed of (ux, uy) in knots, its angle
  };
  const Case cases[] = {
      // ux = 6 (0.8) + 2.2 = 7.0, uy = 6 (0.6) - 0.4 = 3.2
      {"close-hauled, upright", 1.0, 0.8, 0.6, 2.2, 0.4, 14.961290077239283, 24.567171320601314},
      // at 60 degrees of heel the wind is 4 m/s: ux = 3.2 + 2.2, uy = (2.4 - 0.4) 0.5
      {"close-hauled, heeled 60 degrees", 0.5, 0.8, 0.6, 2.2, 0.4, 10.675228679024952, 10.491477012331599},
      // ux = -4.8 + 2.0 = -2.8, uy = 3.6 - 0.1 = 3.5: from abaft the mast
      {"broad reach: wind from abaft", 1.0, -0.8, 0.6, 2.0, 0.1, 8.712674448342751, 128.6598082540901},
      // ux = -6 + 2 = -4, uy = 0
      {"dead run", 1.0, -1.0, 0.0, 2.0, 0.0, 7.775377969762419, 180.0},
      // ux = 0 exactly, uy = 6
      {"square across, boat at rest", 1.0, 0.0, 1.0, 0.0, 0.0, 6.0 * kKnots, 90.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ReportBlocks b = free_stream_rig();
    b.work->attitude.cos_heel = c.cos_heel;
    b.work->attitude.sin_heel = std::sqrt(1.0 - c.cos_heel * c.cos_heel);
    b.setup->wind_profile.cos_twa = c.cos_twa;
    b.setup->wind_profile.sin_twa = c.sin_twa;
    b.work->boat.boat_vx = c.boat_vx;
    b.work->boat.boat_vy = c.boat_vy;
    const MastheadWind r = compute_masthead_wind(*b.setup, *b.work);
    EXPECT_NEAR(r.speed_knots, c.knots, 1e-12);
    EXPECT_NEAR(r.direction_deg, c.degrees, 1e-11);
  }
}

TEST(MastheadAnemometer, PointAheadOfAndAboveTheMastTop) {
  testing::ReportBlocks b = free_stream_rig();
  const MastheadPoint q = masthead_anemometer_point(*b.setup);
  EXPECT_DOUBLE_EQ(q.px, -0.5);         // half the top diameter and 0.4 m ahead
  EXPECT_DOUBLE_EQ(q.pz, 16.0 - 1.5 + 0.8);  // mast length above the tack, to the boom's level, plus 0.8 m
}

// Velocity of a straight vortex of strength G from a to b at p, along y,
// for a vortex and point in one plane normal to y (x, z coordinates): the
// textbook G/(4 pi d) (cos t1 - cos t2), signed by the right-hand rule.
double line_velocity_y(double G, double ax, double az, double bx, double bz, double px, double pz) {
  const double tx = bx - ax, tz = bz - az, len = std::hypot(tx, tz);
  const double ux = tx / len, uz = tz / len;
  const double rax = px - ax, raz = pz - az, rbx = px - bx, rbz = pz - bz;
  const double d = ux * raz - uz * rax;  // signed distance; (t x r).y = tz rx - tx rz
  const double cos1 = (ux * rax + uz * raz) / std::hypot(rax, raz);
  const double cos2 = (ux * rbx + uz * rbz) / std::hypot(rbx, rbz);
  return -G / (4.0 * kPi * d) * (cos1 - cos2);
}

TEST(MastheadAnemometer, InducedVelocityOfTheSailsVortexLines) {
  // Upright, on the wind: the free stream alone reads ux = 7.0, uy = 3.2.
  testing::ReportBlocks b = free_stream_rig();
  b.setup->wind_profile.cos_twa = 0.8;
  b.setup->wind_profile.sin_twa = 0.6;
  b.work->boat.boat_vx = 2.2;
  b.work->boat.boat_vy = 0.4;
  b.work->attitude.cos_heel = 0.5;  // heel reduces the free stream's lateral part only
  b.work->attitude.sin_heel = std::sqrt(0.75);
  const double free_ux = 4.0 * 0.8 + 2.2, free_uy = (4.0 * 0.6 - 0.4) * 0.5;
  const MastheadPoint q = masthead_anemometer_point(*b.setup);  // (-0.5, 0, 15.3)

  // Mainsail: one vertical bound line 2 km long at x = 0.5, y = 2 and its
  // image at y = -2, both carrying G = 5 downwards: at the instrument, 1 m
  // ahead of their plane and 2 m off each, they give vy = 2 G (1 m) / (2 pi 5 m^2).
  SailVortexLines& m = b.work->vortex_geometry.strip_geometry_main;
  m.bound_x(1) = m.bound_x(2) = 0.5;
  m.bound_y(1) = m.bound_y(2) = 2.0;
  m.bound_z(1) = 1000.0;
  m.bound_z(2) = -1000.0;
  m.bound_image_y(1) = m.bound_image_y(2) = -2.0;
  m.bound_image_z(1) = -1000.0;
  m.bound_image_z(2) = 1000.0;
  b.work->strip_flow.main_circ(1) = 5.0;
  const double bound_vy = 2.0 * 5.0 * 1.0 / (2.0 * kPi * 5.0);

  // Headsail: trailing leg 1 in the centre plane from 1 km aft to x = 0.5 at
  // 10 m above the boom, its image 10 m below; the leg's image counts with
  // the opposite sign.
  SailVortexLines& j = b.work->vortex_geometry.strip_geometry_jib;
  j.far_x(1) = 1000.0;
  j.end_x(1) = 0.5;
  j.far_z(1) = j.end_z(1) = 10.0;
  j.far_image_z(1) = j.end_image_z(1) = -10.0;
  b.work->strip_flow.jib_shed(1) = 3.0;
  const double leg_vy = line_velocity_y(3.0, 1000.0, 10.0, 0.5, 10.0, q.px, q.pz) -
                        line_velocity_y(3.0, 1000.0, -10.0, 0.5, -10.0, q.px, q.pz);

  const MastheadWind r = compute_masthead_wind(*b.setup, *b.work);
  const double uy = free_uy + bound_vy + leg_vy;
  EXPECT_NEAR(r.speed_knots, std::hypot(free_ux, uy) * kKnots, 1e-6);
  EXPECT_NEAR(r.direction_deg, std::atan2(uy, free_ux) * 180.0 / kPi, 1e-5);
  EXPECT_GT(leg_vy, 0.01);  // the leg is close enough to matter
}

}  // namespace
}  // namespace brevanto
