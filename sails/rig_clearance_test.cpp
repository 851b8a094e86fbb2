// Rig clearance: shroud against the headsail foot, spreader tip against the
// headsail sections, on hand-made geometry.
#include "sails/rig_clearance.hpp"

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

}  // namespace
}  // namespace brevanto
