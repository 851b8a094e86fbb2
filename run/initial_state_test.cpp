/*
 * Checks the default trims, their clamps and the starting sailing state, partly against values
 * worked by hand and partly against relations between the outputs. The trim tests call
 * set_default_trim and scale_trim_vector directly. The state tests build a StartFixture, which
 * holds one boat in a uniform wind, call run() once and read the results from its members. Since
 * the fixture's trims start at 100.0, that call also passes the estimated heel and apparent wind
 * angle on to the default trims.
 */
#include "run/initial_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "numerics/rational_spline.hpp"

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;

// x3_min is a member of the trims because estimate_initial_state takes the floor from there;
// set_default_trim and scale_trim_vector use their own argument instead.
TrimVector trims_of(double x1, double x2, double x3, double x4, double x3_min = 0.03) {
  TrimVector t;
  t.X1 = x1;
  t.X2 = x2;
  t.X3 = x3;
  t.X4 = x4;
  t.x3_min = x3_min;
  return t;
}

// ---- Default trims -------------------------------------------------------

struct DefaultCase {
  const char* what;
  int jib_profile;
  double heel;
  double awa;
  double x1, x2, x3, x4;  // expected, worked by hand from the regression formulas
};

TEST(DefaultTrims, RegressionValuesOnEachBranch) {
  // Blend example, last row: w = (0.40 - 0.32316) / 0.15583 = 0.4931, and X1 = w * (0.099206 * 0.5
  // + 0.015176) = 0.03194. The heel of 0.6 in the fourth row has no effect, as only NACA sections
  // up to 0.58 rad blend over heel.
  const DefaultCase cases[] = {
      {"NACA sections, A > 0.665", 1, 0.2, 0.70, 0.03, 0.810209, 0.15542922, 0.810209},
      {"NACA sections, 0.58 < A <= 0.665", 1, 0.2, 0.62, 0.03, 0.695639934, 0.1214723112, 0.699048564},
      {"other headsail, A > 0.84", 0, 0.2, 1.00, 0.2465, 0.829351, 0.26893, 0.835139},
      {"other headsail, A <= 0.58: X1 always 0", 0, 0.6, 0.50, 0.0, 0.558396125, 0.07652375, 0.508169},
      {"NACA, A <= 0.58, small heel blend", 1, 0.10, 0.50, 0.0, 0.540142394, 0.075265882, 0.756770044},
      {"NACA, A <= 0.58, large heel blend", 1, 0.40, 0.50, 0.031942619, 0.540176467, 0.068305902, 0.658918873},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrimVector t = trims_of(100.0, 100.0, 100.0, 100.0);
    // With these limits no clamp acts on the expected values, so the rows test the formulas alone.
    set_default_trim(t, c.heel, c.awa, 0.5, 0.03, c.jib_profile);
    EXPECT_NEAR(t.X1, c.x1, 1e-8);
    EXPECT_NEAR(t.X2, c.x2, 1e-8);
    EXPECT_NEAR(t.X3, c.x3, 1e-8);
    EXPECT_NEAR(t.X4, c.x4, 1e-8);
  }
}

TEST(DefaultTrims, HeelBlendsMeetAtTheirCommonHeel) {
  // The small-heel blend ends (w = 1) where the large-heel blend starts
  // (w = 0): the defaults are continuous in heel at 0.32316 rad.
  for (double awa : {0.3, 0.45, 0.58}) {
    TrimVector below = trims_of(100.0, 100.0, 100.0, 100.0);
    TrimVector above = below;
    // A heel of exactly 0.32316 still takes the small-heel branch, where w = (0.32316 - 0.02855) /
    // 0.29461 = 1. At 0.3 rad the common X3 is about 0.0213, so there both sides compare at the
    // floor 0.03.
    set_default_trim(below, 0.32316, awa, 0.5, 0.03, 1);
    set_default_trim(above, 0.32316 + 1e-9, awa, 0.5, 0.03, 1);
    EXPECT_NEAR(below.X1, above.X1, 1e-8) << awa;
    EXPECT_NEAR(below.X2, above.X2, 1e-8) << awa;
    EXPECT_NEAR(below.X3, above.X3, 1e-8) << awa;
    EXPECT_NEAR(below.X4, above.X4, 1e-8) << awa;
  }
}

TEST(DefaultTrims, GivenTrimsKeepTheirValueButAreClamped) {
  struct Case {
    const char* what;
    TrimVector in;
    int jib_profile;
    TrimVector out;
  };
  // No input equals 100.0, so the regressions are skipped and only the clamps act. In the fourth
  // row X1 = 0 would allow X2 up to 1.56, which leaves 1.5 as the limit that cuts 1.55.
  const Case cases[] = {
      {"inside every limit: unchanged", trims_of(0.2, 0.6, 0.1, 0.7), 1, trims_of(0.2, 0.6, 0.1, 0.7)},
      {"X1 above x1_max, X3 below x3_min, X4 below 0.05", trims_of(0.9, 0.6, 0.01, 0.0), 1,
       trims_of(0.5, 0.6, 0.03, 0.05)},
      {"X2 limited to 1.56 - X1", trims_of(0.4, 1.4, 0.1, 0.7), 1, trims_of(0.4, 1.16, 0.1, 0.7)},
      {"X2 limited to the optimiser bound 1.5", trims_of(0.0, 1.55, 0.1, 0.7), 1, trims_of(0.0, 1.5, 0.1, 0.7)},
      {"X3 cap 0.18 for NACA sections", trims_of(0.1, 0.5, 0.3, 1.7), 1, trims_of(0.1, 0.5, 0.18, 1.5)},
      {"X3 cap 0.36 for the other headsail", trims_of(0.1, 0.5, 0.4, 0.7), 0, trims_of(0.1, 0.5, 0.36, 0.7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrimVector t = c.in;
    set_default_trim(t, 0.2, 0.7, 0.5, 0.03, c.jib_profile);
    EXPECT_DOUBLE_EQ(t.X1, c.out.X1);
    EXPECT_DOUBLE_EQ(t.X2, c.out.X2);
    EXPECT_DOUBLE_EQ(t.X3, c.out.X3);
    EXPECT_DOUBLE_EQ(t.X4, c.out.X4);
  }
}

TEST(DefaultTrims, LargeLeechAngleLeavesTwistBelowItsFloor) {
  // The limit 1.56 - X1 comes after the raise to 0.05.
  TrimVector t = trims_of(1.55, 0.2, 0.1, 0.7);
  // x1_max is 1.6 here so that X1 = 1.55 passes unclamped and pulls X2 down to 1.56 - 1.55.
  set_default_trim(t, 0.2, 0.7, 1.6, 0.03, 1);
  EXPECT_DOUBLE_EQ(t.X1, 1.55);
  EXPECT_NEAR(t.X2, 0.01, 1e-15);
}

TEST(ScaleTrims, UpThenDownReturnsTheProductUnlessAClampActs) {
  TrimVector t = trims_of(0.2, 0.6, 0.1, 0.7);
  scale_trim_vector(t, 1.1, 0.5, 0.03, 1);
  scale_trim_vector(t, 0.864, 0.5, 0.03, 1);
  EXPECT_NEAR(t.X1, 0.2 * 1.1 * 0.864, 1e-15);
  EXPECT_NEAR(t.X2, 0.6 * 1.1 * 0.864, 1e-15);
  EXPECT_NEAR(t.X3, 0.1 * 1.1 * 0.864, 1e-15);
  EXPECT_NEAR(t.X4, 0.7 * 1.1 * 0.864, 1e-15);

  // Before clamping, the factor 1.1 gives 0.528, 1.1, 0.187 and 1.595, so all four trims run into
  // an upper limit.
  TrimVector c = trims_of(0.48, 1.0, 0.17, 1.45);
  scale_trim_vector(c, 1.1, 0.5, 0.03, 1);
  EXPECT_DOUBLE_EQ(c.X1, 0.5);   // x1_max
  EXPECT_DOUBLE_EQ(c.X2, 1.06);  // 1.56 - X1 with the clamped X1
  EXPECT_DOUBLE_EQ(c.X3, 0.18);
  EXPECT_DOUBLE_EQ(c.X4, 1.5);
}

// ---- Starting state ------------------------------------------------------

// A 10 m cruiser-racer in a wind that does not change with height.
struct StartFixture {
  PhysicalConstants pc;
  WindProfile wind;
  RigGeometry rig;
  SailStations stations;
  UprightHull hull;
  LoadingCondition load;
  BoatAttitude attitude;
  BoatState boat;
  WindState wind_state;
  MastData mast;
  TrimVector trims = trims_of(100.0, 100.0, 100.0, 100.0);
  InitialCirculation circulation;
  StartingEstimate out;
  std::istringstream in;
  std::ostringstream console;
  // Members are initialised in order of declaration, so in and console must stay above units.
  textio::Units units{in, console};

  // The wind angle is stored twice and both forms must agree: the regressions read twa_rad, the
  // velocity triangles read sin_twa and cos_twa.
  StartFixture(double twa_deg, double tws, double gm) {
    pc.rho_air = 1.225;
    pc.nu_water = 1.19e-6;
    wind.true_wind_speed = tws;
    wind.sin_twa = std::sin(twa_deg * kPi / 180.0);
    wind.cos_twa = std::cos(twa_deg * kPi / 180.0);
    wind.ce_height = 5.0;
    // The same speed at all 17 heights (0 to 40 m) makes the wind independent of mast height and
    // heel, so the tests can rebuild the apparent wind from tws alone.
    RangeArray<double, 1, 17> speed{};
    for (int k = 1; k <= 17; ++k) {
      wind.wind_profile_z(k) = 2.5 * (k - 1);
      speed(k) = tws;
    }
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_EQ(setup_rational_spline(17, wind.wind_profile_z.data(), speed.data(), wind.wind_profile_coef.data(),
                                    wind.wind_profile_tension.data()),
              SplineStatus::ok);
    rig.jib_area = 30.0;
    rig.AMAIN = 34.0;
    rig.LMAST = 14.0;
    rig.jib_lp = 4.0;
    rig.main_foot = 4.45;
    rig.HTACK = 1.0;
    rig.HBOOM = 2.5;
    rig.boom_above_tack = 1.5;
    rig.jib_profile = 1;
    stations.main_z(20) = 5.0;
    hull.lwl = 9.6;
    hull.z_keel_deep = 0.48;
    hull.deck_half_beam = 1.6;
    load.metacentric_height = gm;
    load.displacement = 5590.0;
    wind_state.twa_rad = twa_deg * kPi / 180.0;
    wind_state.x1_max = 0.5;
    // A station other than 0 shows whether the estimate has switched the spreader check off.
    mast.spreader_station = 12;
    for (int k = 0; k <= 31; ++k) circulation.main_circ0(k) = 0.01 * k;
    for (int k = 1; k <= 32; ++k) circulation.main_shed0(k) = 0.01;
  }

  // Call this once per fixture: a second call would scale the mainsail shapes again and take the
  // trims already set as given ones.
  void run() {
    estimate_initial_state(pc, wind, rig, stations, hull, load, attitude, boat, wind_state, mast, trims,
                           circulation, out, units);
  }
};

struct StartCase {
  const char* what;
  double twa_deg;
  double tws;
  double gm;
  // Both flags are checked only when true; a false flag does not assert that the value stays off
  // the limit.
  bool speed_on_floor;
  bool heel_on_upper_clamp;
};

TEST(StartingState, FiniteAndClampedOverTheWindRange) {
  // The floor cases get there in different ways: at 20 deg k2 is negative, at 170 and 180 deg k1
  // is negative, and without wind 1 - exp(0) is zero. The gale reaches the heel clamp by its
  // heeling moment, the last two cases by a righting term that is not positive.
  const StartCase cases[] = {
      {"close-hauled extreme, 20 deg", 20.0, 8.0, 1.5, true, false},
      {"beating, 45 deg", 45.0, 5.0, 1.5, false, false},
      {"beam reach", 90.0, 6.0, 1.5, false, false},
      {"broad reach", 135.0, 6.0, 1.5, false, false},
      {"deep run, 170 deg", 170.0, 8.0, 1.5, true, false},
      {"dead run", 180.0, 8.0, 1.5, true, false},
      {"no wind", 90.0, 0.0, 1.5, true, false},
      {"gale", 45.0, 40.0, 1.5, false, true},
      {"zero metacentric height", 45.0, 8.0, 0.0, false, true},
      {"negative metacentric height", 45.0, 8.0, -0.5, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartFixture f(c.twa_deg, c.tws, c.gm);
    f.run();
    const double floor = kMinStartFroude * std::sqrt(f.pc.gravity * f.hull.lwl);
    // A failure here ends the whole test, including the cases still to come.
    ASSERT_TRUE(std::isfinite(f.boat.V_boat));
    EXPECT_GE(f.boat.V_boat, floor);
    if (c.speed_on_floor) {
      EXPECT_DOUBLE_EQ(f.boat.V_boat, floor);
    }
    EXPECT_GE(f.attitude.Phi, kMinStartHeel);
    EXPECT_LE(f.attitude.Phi, kMaxStartHeel);
    if (c.heel_on_upper_clamp) {
      EXPECT_DOUBLE_EQ(f.attitude.Phi, kMaxStartHeel);
    }

    // Apparent wind from the velocity triangle of a uniform true wind.
    const double tw = c.twa_deg * kPi / 180.0;
    const double vx = f.boat.V_boat * std::cos(f.attitude.Delta);
    const double vy = f.boat.V_boat * std::sin(f.attitude.Delta);
    const double a = c.tws * std::sin(tw) - vy;
    const double b = c.tws * std::cos(tw) + vx;
    // A dead run by the lee (a < 0) counts as dead aft.
    EXPECT_NEAR(f.wind_state.AWA, std::atan2(std::max(a, 0.0), b), 1e-12);
    EXPECT_GE(f.wind_state.AWA, 0.0);
    // Only the angle uses the across component raised to 0; the speed keeps the leeway part even
    // when a is negative.
    EXPECT_NEAR(f.out.apparent_wind_speed, std::hypot(a, b), 1e-12);
    EXPECT_NEAR(f.boat.boat_vx, vx, 1e-14);
    EXPECT_NEAR(f.boat.boat_vy, vy, 1e-14);

    // Speed may grow by 2.5 knots or 40 %, in units of the scaled speed.
    EXPECT_DOUBLE_EQ(f.boat.speed_bound,
                     std::max(f.boat.V_boat + 2.5 / f.pc.knots_per_mps, 1.4 * f.boat.V_boat) / 3.0);
    EXPECT_GT(f.boat.speed_bound, 0.0);
    EXPECT_EQ(f.boat.heel_bound, 2.0);
    EXPECT_EQ(f.boat.P_trim, 0.01);
    EXPECT_NEAR(f.attitude.tan_heel, std::tan(f.attitude.Phi), 1e-15);
    EXPECT_NEAR(f.boat.Z_trim, f.out.rig_base_height - f.rig.HBOOM, 1e-15);

    EXPECT_NEAR(f.out.scaled_state(125) * 0.4, f.attitude.Phi, 1e-15);
    EXPECT_NEAR(f.out.scaled_state(126) * 0.07, f.attitude.Delta, 1e-15);
    EXPECT_NEAR(f.out.scaled_state(127) * 3.0, f.boat.V_boat, 1e-15);
    EXPECT_NEAR(f.out.scaled_state(128) * 0.08, f.boat.Z_trim, 1e-15);
    EXPECT_NEAR(f.out.scaled_state(129) * 0.01, f.boat.P_trim, 1e-15);

    EXPECT_EQ(f.out.max_spikes, f.wind_state.AWA > 1.4 ? 20 : f.wind_state.AWA > 1.0 ? 12 : 7);
    EXPECT_EQ(f.mast.spreader_station, f.wind_state.AWA > 0.85 ? 0 : 12);

    // Default trims inside their clamps.
    EXPECT_GE(f.trims.X1, 0.0);
    EXPECT_LE(f.trims.X1, 0.5);
    // This floor holds here because X1 is at most 0.5, so the later limit 1.56 - X1 is at least
    // 1.06.
    EXPECT_GE(f.trims.X2, 0.05);
    EXPECT_LE(f.trims.X2, 1.5);
    EXPECT_GE(f.trims.X3, 0.03);
    EXPECT_LE(f.trims.X3, 0.18);
    EXPECT_GE(f.trims.X4, 0.05);
    EXPECT_LE(f.trims.X4, 1.5);
  }
}

TEST(StartingState, SpikeLimitSteps) {
  // Each step is a strict comparison, so 1.0 and 1.4 still belong to the lower limit.
  const struct {
    double awa;
    int limit;
  } cases[] = {{0.85, 7}, {1.0, 7}, {1.0001, 12}, {1.4, 12}, {1.4001, 20}, {3.0, 20}};
  for (const auto& c : cases) EXPECT_EQ(spike_limit_for(c.awa), c.limit) << c.awa;
}

TEST(StartingState, SpeedRegressionOnTheWind) {
  // 45 deg, 5 m/s, 64 m^2 of sail, 9.6 m waterline: worked by hand.
  StartFixture f(45.0, 5.0, 1.5);
  f.run();
  // k1 comes to 0.581 and is capped at 0.55, giving 1 - exp(-2.75) = 0.936. The regression of
  // about 0.341 stays below the hull-speed term of about 0.39, so this value tests the regression
  // and not that limit.
  EXPECT_NEAR(f.boat.V_boat, 3.2992311373, 1e-9);
  EXPECT_NEAR(f.attitude.Delta, (0.02236 * kPi / 4 - 0.0782) * kPi / 4 + 0.1067, 1e-15);
}

TEST(StartingState, HeelAndMastFootOnTheWind) {
  // 45 deg, 5 m/s: apparent wind 26.07 deg; sin(heel) = 0.275 sqrt(rho S LMAST
  // Va^2 cos(AWA/2) / (GM m g)); the mast foot rises by (2 heel/pi)(deck half
  // beam - tack height - keel depth) over the heeled water.  Worked by hand.
  StartFixture f(45.0, 5.0, 1.5);
  f.run();
  EXPECT_NEAR(f.wind_state.AWA, 0.45496972, 1e-8);
  EXPECT_NEAR(f.attitude.Phi, 0.24074237, 1e-8);
  // Traced: (2 * 0.24074 / pi) * (1.6 - 1.48) = 0.0184; adding the tack height 1.0 and dividing by
  // cos(heel) = 0.9712 gives 1.0486, and boom_above_tack adds 1.5.
  EXPECT_NEAR(f.out.rig_base_height, 2.54863262, 1e-8);
  EXPECT_NEAR(f.boat.Z_trim, 0.04863262, 1e-8);
}

TEST(StartingState, SmallestHeelLeavesTheBoatAtItsWaterline) {
  // No wind and a very stiff boat: the heel estimate is below its floor.
  StartFixture f(90.0, 0.0, 1e6);
  f.run();
  ASSERT_DOUBLE_EQ(f.attitude.Phi, kMinStartHeel);
  // At the smallest heel the mast foot rises by only about 0.00004 m, well within the tolerance.
  EXPECT_NEAR(f.out.rig_base_height, f.rig.HBOOM, 1e-3);
  EXPECT_NEAR(f.boat.Z_trim, 0.0, 1e-3);
}

TEST(StartingState, HeadsailCirculationFromTheUnscaledMainsailShape) {
  StartFixture f(60.0, 6.0, 1.5);
  f.run();
  const double va = f.out.apparent_wind_speed;
  for (int k = 1; k <= 31; ++k) {
    EXPECT_NEAR(f.circulation.main_circ0(k), 0.01 * k * 0.8 * 4.45 * va, 1e-12);
    // If the mainsail shape were scaled first, the headsail value would carry the extra factor 0.8
    // * 4.45 * va.
    EXPECT_NEAR(f.circulation.jib_circ0(k), 0.01 * k * 1.4 * 4.0 * va, 1e-12);
  }
  // Index 32 exists only in the shed arrays, which run from 1 to 32, so the loop above cannot
  // cover it.
  EXPECT_NEAR(f.circulation.jib_shed0(32), 0.01 * 1.4 * 4.0 * va, 1e-12);
  EXPECT_NEAR(f.circulation.main_shed0(32), 0.01 * 0.8 * 4.45 * va, 1e-12);
}

TEST(StartingState, DeadRunIsDeadAftNotByTheLee) {
  StartFixture f(180.0, 8.0, 1.5);
  f.run();
  ASSERT_GT(f.attitude.Delta, 0.0);  // the leeway estimate turns the wind past dead aft
  // Here a is about -0.04 and is raised to 0, and atan2(0, b) with b negative gives pi. An angle
  // near -pi would fall below each threshold and leave the limit at 7 and the spreader check on.
  EXPECT_DOUBLE_EQ(f.wind_state.AWA, kPi);
  EXPECT_EQ(f.out.max_spikes, 20);
  EXPECT_EQ(f.mast.spreader_station, 0);
  EXPECT_NE(f.console.str().find("apparent wind angle > 85 deg."), std::string::npos);
}

TEST(StartingState, WarnsOnlyFarOffTheWind) {
  StartFixture close(45.0, 6.0, 1.5);
  close.run();
  EXPECT_EQ(close.console.str(), "");

  StartFixture broad(150.0, 6.0, 1.5);
  broad.run();
  // Confirms that this case really lies beyond the warning angle before its text is compared.
  ASSERT_GT(broad.wind_state.AWA, 85.0 * kPi / 180.0);
  // Each record starts with a blank, the two parts of the second message join in one line, and the
  // write without items gives the empty last line.
  EXPECT_EQ(broad.console.str(),
            " apparent wind angle > 85 deg.\n"
            " search might not converge because of massive flow separation\n"
            "\n");
}

}  // namespace
}  // namespace brevanto
