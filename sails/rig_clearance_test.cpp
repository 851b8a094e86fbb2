// Rig clearance: shroud against the headsail foot, spreader tip against the
// headsail sections, on hand-made geometry.
#include "sails/rig_clearance.hpp"

#include "sails/jib_stations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brevanto {
namespace {

// ---- Shroud ----------------------------------------------------------------

// The camber lines t P(t) of the foot peak at about 1 and end at about 0 at
// the clew; the lower the clew station, the further aft the peak, and the
// parabola of a clew at station 31 or a parabolic headsail peaks at 1/2.
TEST(ShroudClearance, FootCamberLinesPeakAtOneMovingAftTowardsTheFoot) {
  double previous_peak_t = 0.0;
  for (int station : {20, 26, 27, 28, 29, 30, 31}) {
    double peak = 0.0, peak_t = 0.0;
    for (int k = 0; k <= 1000; ++k) {
      const double t = k / 1000.0, y = t * foot_camber_quartic(station, 1, t);
      if (y > peak) peak = y, peak_t = t;
    }
    EXPECT_NEAR(peak, 1.0, 0.006) << station;
    EXPECT_NEAR(foot_camber_quartic(station, 1, 1.0), 0.0, 0.011) << station;
    EXPECT_GT(peak_t, previous_peak_t) << station;
    previous_peak_t = peak_t;
  }
  EXPECT_EQ(previous_peak_t, 0.5);
  EXPECT_EQ(foot_camber_quartic(20, 2, 0.25), 3.0);  // parabolic headsail: 4 t (1 - t) / t
  EXPECT_EQ(foot_camber_quartic(20, 0, 0.25), 3.0);  // every profile code but 1 is parabolic
  EXPECT_EQ(foot_camber_quartic(31, 1, 0.25), 3.0);
}

// A rig with the tack 4 m ahead of the mast and 1 m below the boom; the
// shroud's deck end 0.3 m aft of the mast and 0.8 m out, its upper end at
// the spreader 6 m above the boom, 0.35 m out (x as given per case).
struct ShroudCase {
  const char* what;
  double upper_x;          // shroud's upper point x (0.3: vertical in side view)
  double clew_x, clew_y;   // clew
  double camber;           // jib_camber_scale * jib_clew_normal_y
  int clew_station, profile;
  bool clash;
};

// Foot line of these cases in side view: from the tack (-4, -1) to the clew
// at 0.5 m above the tack.  Where the vertical shroud at x = 0.3 meets a
// foot ending at x = 4.6, t = 1/2 and the shroud is at
// y = 0.8 + (0.25/7)(0.35 - 0.8) = 0.783929 m.
TEST(ShroudClearance, OverlappingGenoaAgainstShortJibAndFootShapes) {
  const double ys_half = 0.8 + (0.25 / 7.0) * (0.35 - 0.8);
  const ShroudCase cases[] = {
      {"genoa sheeted inside the shroud", 0.2, 1.5, 0.5, 0.0, 31, 1, true},
      {"genoa sheeted outside the shroud", 0.2, 1.5, 2.0, 0.0, 31, 1, false},
      {"short jib, clew ahead of the shroud", 0.2, -1.0, 0.5, 0.0, 31, 1, false},
      {"short jib, clew just reaching the shroud", 0.3, 0.3, 0.5, 0.0, 31, 1, true},
      {"foot just inside the shroud", 0.3, 4.6, 2.0 * ys_half - 1e-9, 0.0, 31, 1, true},
      {"foot just outside the shroud", 0.3, 4.6, 2.0 * ys_half + 1e-9, 0.0, 31, 1, false},
      // Camber 0.1 at t = 1/2: the parabola adds 0.1 * 2 = 0.2, the quartic
      // of a clew at station 20 about 0.1 * 1.729; the straight foot is 0.18
      // short of the shroud.
      {"parabolic foot, clew at 31", 0.3, 4.6, 2.0 * ys_half - 0.18, 0.1, 31, 1, false},
      {"quartic foot, clew at 20", 0.3, 4.6, 2.0 * ys_half - 0.18, 0.1, 20, 1, true},
      {"parabolic headsail, clew at 20", 0.3, 4.6, 2.0 * ys_half - 0.18, 0.1, 20, 2, false},
      {"parabolic headsail of code 3, clew at 20", 0.3, 4.6, 2.0 * ys_half - 0.18, 0.1, 20, 3, false},
  };
  for (const ShroudCase& c : cases) {
    ShroudLine shroud;
    shroud.shroud_lower_x = 0.3;
    shroud.shroud_enable = 0.8;
    shroud.shroud_upper_x = c.upper_x;
    shroud.shroud_upper_y = 0.35;
    shroud.shroud_base_height = 6.0;
    RigGeometry rig;
    rig.boom_above_tack = 1.0;
    rig.jib_tack_x = -4.0;
    rig.jib_profile = c.profile;
    SailTrimGeometry trim;
    trim.jib_clew_a = c.clew_x;
    trim.jib_clew_b = c.clew_y;
    trim.jib_foot_term = -0.5;
    trim.jib_camber_scale = 0.5;
    RigTrimState rig_trim;
    rig_trim.jib_clew_normal_y = 2.0 * c.camber;
    rig_trim.jib_clew_station = c.clew_station;
    EXPECT_EQ(check_shroud_clearance(shroud, rig, trim, rig_trim), c.clash) << c.what;
  }
}

// ---- Spreader --------------------------------------------------------------

// A hand-made headsail: tack 4 m ahead of the mast and 1 m below the boom,
// forestay rising 3 in 1 to the head 11 m above the boom, leech angle 0.25
// rad at every height, chord 5 m at the LP height (1 m above the boom)
// tapering to 0 at the head.  An upright boat with the apparent wind along
// the centreline: the station planes are horizontal.  Station 1 is at 5 m
// above the boom.
struct HandMadeHeadsail {
  PhysicalConstants constants;
  RigGeometry rig;
  JibShapeConstants jib_shape;
  SailStations stations;
  WindProfile wind;
  MastData mast;
  ShroudLine shroud;
  UprightHull hull;
  JibStripState jib;
  RigTrimState rig_trim;
  SailTrimGeometry trim;

  HandMadeHeadsail() {
    rig.boom_above_tack = 1.0;
    rig.jib_tack_z = -1.0;
    rig.jib_tack_x = -4.0;
    rig.jib_head_z = 11.0;
    rig.lp_luff_z = 1.0;
    rig.forestay_slope = 3.0;
    rig.forestay_cos = 12.0 / std::sqrt(160.0);
    rig.forestay_sin = 4.0 / std::sqrt(160.0);
    rig.jib_profile = 1;
    rig_trim.jib_foot_chord = 5.0;
    trim.jib_twist_law = {{{0.0, 0.0, 0.25}}};
    for (int i = 1; i <= 31; ++i) {
      stations.jib_z[i] = 5.0 - 0.1 * (i - 1);
      stations.jib_luff_x[i] = (stations.jib_z[i] + 1.0) / 3.0 - 4.0;
      jib.jib_wind_dir.x[i] = 1.0;
    }
    mast.spreader_station = 1;
    mast.spreader_height = 6.0;
  }
  SailSetup setup() const { return {constants, rig, jib_shape, stations, wind, mast, shroud, hull}; }
  bool check() { return check_spreader_clearance(setup(), jib, rig_trim, trim); }
};

// The leech of station 1 by the headsail's own search, in the horizontal
// station plane z = 5.
struct Leech {
  double x, y, z;
};
Leech leech_of_station_1(HandMadeHeadsail h) {
  h.trim.jib_station_plane = {{{0.0, 0.0, 3.0}}};
  double z = 0.0, d = 0.0;
  EXPECT_EQ(find_jib_leech_point(h.rig, h.rig_trim, h.trim, 5.0, -2.0, 1e-5, h.constants.eps, z, d), SearchStatus::ok);
  return {h.trim.jib_leech_point[1], h.trim.jib_leech_point[2], h.trim.jib_leech_point[3]};
}

// The spreader tip 0.3 m aft of the mast centre (0.25 m aft of its face)
// against the flat section of station 1 (the straight chord from the luff
// at (-2, 0, 5) to the leech, passing x = 0.25 at y*), then with camber.
TEST(SpreaderClearance, TipAgainstTheSectionsOfTheHeadsail) {
  const Leech L = leech_of_station_1(HandMadeHeadsail{});
  ASSERT_GT(L.x, 0.3);
  const double f = (0.25 + 2.0) / (L.x + 2.0), y_star = f * L.y;
  struct Case {
    const char* what;
    double tip_y;          // lateral position of the tip
    double height = 6.0;   // spreader height
    double tip_x = 0.3;    // fore-and-aft reach of the tip
    double clear_x = 0.25; // tip less half the mast diameter
    double camber = 0.0;   // camber depth of the sections
    int profile = 1;
    double lp_z = 1.0;     // LP height
    bool clash;
  } cases[] = {
      {"tip reaching the sail", y_star, 6.0, 0.3, 0.25, 0.0, 1, 1.0, true},
      {"sail 0.99 cm outside the tip", y_star - 0.0099, 6.0, 0.3, 0.25, 0.0, 1, 1.0, true},
      {"sail 1.01 cm outside the tip", y_star - 0.0101, 6.0, 0.3, 0.25, 0.0, 1, 1.0, false},
      {"sail well inside the tip", y_star + 0.3, 6.0, 0.3, 0.25, 0.0, 1, 1.0, true},
      {"spreaders below the section", y_star, 4.99, 0.3, 0.25, 0.0, 1, 1.0, false},
      {"leech forward of the tip", y_star, 6.0, L.x + 0.01, 0.25, 0.0, 1, 1.0, false},
      {"section never forward of the tip", y_star, 6.0, 0.3, -2.01, 0.0, 1, 1.0, false},
      // LP at 9 m: the leech of the station (at 7.6 m) is cut by the foot.
      {"leech below the LP height", y_star, 6.0, 0.3, 0.25, 0.0, 1, 9.0, false},
      // Camber 0.6 m bulges the section to leeward where it passes the tip,
      // 0.8 of the chord aft of the luff: by 0.16 m with the NACA-type
      // camber line, by 0.28 m with the parabola.
      {"camber carries the sail outside", y_star + 0.1, 6.0, 0.3, 0.25, 0.6, 1, 1.0, false},
      {"NACA-type camber not enough", y_star + 0.2, 6.0, 0.3, 0.25, 0.6, 1, 1.0, true},
      {"parabolic camber enough", y_star + 0.2, 6.0, 0.3, 0.25, 0.6, 2, 1.0, false},
  };
  for (const Case& c : cases) {
    HandMadeHeadsail h;
    h.mast.spreader_tip_y = c.tip_y;
    h.mast.spreader_height = c.height;
    h.mast.spreader_tip_x = c.tip_x;
    h.mast.spreader_clear_x = c.clear_x;
    h.trim.jib_camber_scale = c.camber;
    h.rig.jib_profile = c.profile;
    h.rig.lp_luff_z = c.lp_z;
    EXPECT_EQ(h.check(), c.clash) << c.what;
  }
}

// Stations from the head down to spreader_station: a clash on a lower
// station counts once the check reaches it, and the station plane and leech
// point of the last station tested are left behind.  Stations 1..3 at 5 m
// pass 5 cm outside the tip; station 4, set higher at 5.5 m, is narrower
// and passes inside it.
TEST(SpreaderClearance, StationsFromTheHeadDownToTheSpreaderStation) {
  HandMadeHeadsail h;
  const Leech L = leech_of_station_1(h);
  h.mast.spreader_tip_x = 0.3;
  h.mast.spreader_clear_x = 0.25;
  h.mast.spreader_tip_y = (0.25 + 2.0) / (L.x + 2.0) * L.y - 0.05;
  h.stations.jib_z[2] = h.stations.jib_z[3] = 5.0;
  h.stations.jib_luff_x[2] = h.stations.jib_luff_x[3] = -2.0;
  h.stations.jib_z[4] = 5.5;
  h.stations.jib_luff_x[4] = (5.5 + 1.0) / 3.0 - 4.0;
  h.mast.spreader_station = 3;
  EXPECT_FALSE(h.check());
  EXPECT_EQ(h.trim.jib_station_plane[3], 3.0);
  EXPECT_NEAR(h.trim.jib_leech_point[3], 5.0, 1e-5);
  h.mast.spreader_station = 4;
  EXPECT_TRUE(h.check());
  EXPECT_NEAR(h.trim.jib_leech_point[3], 5.5, 1e-5);
}

}  // namespace
}  // namespace brevanto
