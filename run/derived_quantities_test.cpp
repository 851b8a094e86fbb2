#include "run/derived_quantities.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace brevanto {
namespace {

StationTrig station_tables() {
  StationTrig t;
  const double pi = PhysicalConstants{}.pi;
  for (int k = 0; k <= 32; ++k) t.station_cos(k) = std::cos(k * pi / 32.0);
  t.station_cos(16) = 0.0;
  for (int k = 1; k <= 32; ++k) t.station_mid_cos(k) = std::cos((k - 0.5) * pi / 32.0);
  return t;
}

// Simpson's rule of the chord law c(z) = sqrt(A (B - z)) + C over [0, top].
double chord_law_area(const RigGeometry& rig, double top) {
  const int n = 20000;
  auto c = [&](double z) {
    const double under = rig.chord_law_a * (rig.chord_law_b - z);
    return std::sqrt(under > 0.0 ? under : 0.0) + rig.chord_law_c;
  };
  const double dz = top / n;
  double sum = c(0.0) + c(top);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * c(i * dz);
  return sum * dz / 3.0;
}

double chord_at(const RigGeometry& rig, double z) {
  return std::sqrt(rig.chord_law_a * (rig.chord_law_b - z)) + rig.chord_law_c;
}

RigGeometry example_main() {
  RigGeometry rig;
  rig.main_luff = 13.0;
  rig.main_foot = 4.45;
  rig.main_head_width = 0.3;
  return rig;
}

// The chord law passes through the foot and head chords, encloses the given
// area, and the hoisted part keeps the head chord of the full sail.
TEST(MainsailChordLaw, FitsAreaFootAndHeadForFullAndReefedSails) {
  const PhysicalConstants pc;
  struct Case {
    double area;
    double hoist;
  };
  const RigGeometry probe = example_main();
  RigGeometry limits_rig = probe;
  const MainsailAreaLimits lim = mainsail_area_limits(limits_rig);
  EXPECT_NEAR(lim.amin, (0.5002 * 4.15 + 0.3) * 13.0, 1e-12);
  EXPECT_NEAR(lim.amax, (4.15 * 2.0 / 3.0 + 0.3) * 13.0, 1e-12);

  for (const Case& k : {Case{34.0, 1.0}, Case{34.0, 0.8}, Case{lim.amin, 1.0}, Case{lim.amax, 0.7}}) {
    SCOPED_TRACE(testing::Message() << "area " << k.area << " hoist " << k.hoist);
    RigGeometry rig = example_main();
    rig.AMAIN = k.area;
    (void)mainsail_area_limits(rig);
    ASSERT_EQ(fit_mainsail_chord_law(k.hoist, pc, rig), ChordLawStatus::ok);
    const double u = rig.chord_law_offset;
    // Full sail: B = u + P; foot chord E, head chord h, area as given.
    RigGeometry full = rig;
    full.chord_law_b = u + 13.0;
    EXPECT_NEAR(chord_at(full, 0.0), 4.45, 1e-7);
    EXPECT_NEAR(chord_at(full, 13.0), 0.3, 1e-7);
    // (Simpson's rule loses a little at the square-root head of the largest sail.)
    EXPECT_NEAR(chord_law_area(full, 13.0), k.area, 1e-5);
    // Hoisted sail.
    EXPECT_DOUBLE_EQ(rig.main_luff_reefed, 13.0 * k.hoist);
    EXPECT_NEAR(chord_at(rig, rig.main_luff_reefed), 0.3, 1e-7);
    EXPECT_NEAR(chord_at(rig, 0.0), rig.boom_length, 1e-12);
    EXPECT_NEAR(rig.AMAIN, chord_law_area(rig, rig.main_luff_reefed), 1e-5);
    EXPECT_NEAR(rig.main_taper_factor, 0.6 / (0.3 + rig.boom_length), 1e-15);
    if (k.hoist == 1.0) {
      EXPECT_NEAR(rig.boom_length, 4.45, 1e-7);
    }
  }
}

TEST(MainsailChordLaw, LargestAreaIsThePureSquareRootLaw) {
  const PhysicalConstants pc;
  RigGeometry rig = example_main();
  rig.AMAIN = mainsail_area_limits(rig).amax;
  ASSERT_EQ(fit_mainsail_chord_law(1.0, pc, rig), ChordLawStatus::ok);
  EXPECT_NEAR(rig.chord_law_offset, 0.0, 1e-9);
  // c(z) = (E - h) sqrt(1 - z/P) + h
  for (double z : {0.0, 3.0, 9.5, 13.0}) {
    EXPECT_NEAR(chord_at(rig, z), 4.15 * std::sqrt(1.0 - z / 13.0) + 0.3, 1e-7) << z;
  }
}

TEST(MainsailChordLaw, AreaOutsideTheLimitsCannotBeBracketed) {
  const PhysicalConstants pc;
  RigGeometry rig = example_main();
  rig.AMAIN = 41.0;  // above amax
  EXPECT_EQ(fit_mainsail_chord_law(1.0, pc, rig), ChordLawStatus::not_bracketed);
  EXPECT_EQ(rig.chord_law_a, 0.0);
}

// Published fluid properties at 15 deg C: ISA air 1.225 kg/m^3 and about
// 1.46e-5 m^2/s; ITTC fresh water 999.10 kg/m^3, 1.1386e-6 m^2/s; ITTC sea
// water 1025.9 kg/m^3, 1.1883e-6 m^2/s.  The fresh-water fits of the program
// sit 0.01 % (density) and 0.3 % (viscosity) below the ITTC figures.
TEST(FluidProperties, MatchPublishedValuesAt15Degrees) {
  PhysicalConstants pc;
  set_air_properties(15.0, pc);
  EXPECT_NEAR(pc.rho_air, 1.225, 0.001);
  EXPECT_NEAR(pc.nu_air, 1.46e-5, 0.02e-5);

  ASSERT_TRUE(set_water_properties(1, 15.0, pc));
  EXPECT_NEAR(pc.rho_water, 999.10, 0.15);
  EXPECT_NEAR(pc.nu_water, 1.1386e-6, 0.005e-6);
  ASSERT_TRUE(set_water_properties(2, 15.0, pc));
  EXPECT_NEAR(pc.rho_water, 1025.9, 0.05);
  EXPECT_NEAR(pc.nu_water, 1.1883e-6, 0.002e-6);

  const PhysicalConstants before = pc;
  for (int kind : {0, 3}) {
    EXPECT_FALSE(set_water_properties(kind, 15.0, pc));
    EXPECT_EQ(pc.rho_water, before.rho_water);
  }
}

// Light air grows linearly to 8 m on equally spaced heights; above 3 m/s the
// logarithmic law gives exactly the true wind speed at the 10 m reference
// height; between 2.5 and 3 m/s the two laws are blended.
TEST(WindProfile, LinearLogarithmicAndBlendedLaws) {
  const StationTrig trig = station_tables();
  const double LMAST = 14.15;
  const double HTACK = 1.135;
  const double H = 1.05 * (LMAST + HTACK);

  WindProfile light;
  light.true_wind_speed = 2.5;
  build_wind_profile(LMAST, HTACK, trig, light);
  int idx = 5;
  for (int k = 1; k <= 17; ++k) {
    const double z = (k - 1) * H / 16.0;
    EXPECT_NEAR(light.wind_profile_z(k), z, 1e-12);
    EXPECT_NEAR(wind_speed_at(light, z, idx), z < 8.0 ? 2.5 * z / 8.0 : 2.5, 1e-12) << k;
  }

  WindProfile fresh;
  fresh.true_wind_speed = 3.0;
  build_wind_profile(LMAST, HTACK, trig, fresh);
  EXPECT_EQ(fresh.wind_profile_z(1), 0.0);
  EXPECT_NEAR(fresh.wind_profile_z(2), H * (1.0 - std::cos(PhysicalConstants{}.pi / 32.0)), 1e-12);
  EXPECT_NEAR(fresh.wind_profile_z(17), H, 1e-12);
  const double K = 2.5 * std::sqrt(6.9e-05 * 3.0 + 0.00075);
  for (int k = 2; k <= 17; ++k) {
    const double z = fresh.wind_profile_z(k);
    const double expected = z > 10.0 * std::exp(-1.0 / K) ? 3.0 * (1.0 + K * std::log(z / 10.0)) : 0.0;
    EXPECT_NEAR(wind_speed_at(fresh, z, idx), expected, 1e-12) << k;
  }
  EXPECT_NEAR(wind_speed_at(fresh, 10.0, idx), 3.0, 0.01);

  WindProfile mid;
  mid.true_wind_speed = 2.75;
  build_wind_profile(LMAST, HTACK, trig, mid);
  const double z = mid.wind_profile_z(12);
  const double Km = 2.5 * std::sqrt(6.9e-05 * 2.75 + 0.00075);
  const double log_law = 2.75 * (1.0 + Km * std::log(0.1 * z));
  const double linear = z < 8.0 ? 2.75 * z / 8.0 : 2.75;
  EXPECT_NEAR(wind_speed_at(mid, z, idx), 0.5 * log_law + 0.5 * linear, 1e-12);
}

RigGeometry example_rig() {
  RigGeometry rig = example_main();
  rig.SAILI = 12.75;
  rig.foretriangle_base = 3.75;
  rig.jib_clew_height = 0.5;
  rig.LMAST = 14.15;
  rig.HTACK = 1.135;
  rig.HBOOM = 2.03;
  rig.boom_above_tack = 0.895;
  rig.main_luff_reefed = 13.0;
  rig.boom_length = 4.45;
  return rig;
}

// The headsail of the example rig: 95 % hoist, LP 105 %, twist bulges of 1.5
// and 2 degrees, a mast of 0.17 m.
bool derive_example_headsail(const PhysicalConstants& pc, RigGeometry& rig, JibShapeConstants& jib) {
  MastData mast;
  mast.DMAST1 = 0.17;
  return derive_headsail_geometry(95.0, 105.0, 1.5, 2.0, mast, pc, rig, jib);
}

TEST(HeadsailGeometry, PointsLieOnTheForestayAndAreaIsHalfLuffTimesLp) {
  const PhysicalConstants pc;
  RigGeometry rig = example_rig();
  JibShapeConstants jib;
  ASSERT_TRUE(derive_example_headsail(pc, rig, jib));

  const double forestay = std::hypot(12.75, 3.75);
  const double luff = 0.95 * forestay;
  EXPECT_NEAR(rig.jib_luff_height, 0.95 * 12.75, 1e-12);
  EXPECT_NEAR(rig.jib_lp, 3.9375, 1e-12);
  EXPECT_NEAR(rig.jib_area, 0.5 * luff * 3.9375, 1e-12);
  EXPECT_NEAR(rig.forestay_cos * rig.forestay_cos + rig.forestay_sin * rig.forestay_sin, 1.0, 1e-15);
  EXPECT_NEAR(rig.jib_tack_x, -3.92, 1e-12);
  EXPECT_NEAR(rig.jib_tack_z, -0.895, 1e-12);
  // Head, LP point and the 0.46 point all lie on the forestay line from the
  // tack: dx/dz = J/I.
  const double slope = 3.75 / 12.75;
  EXPECT_NEAR(rig.jib_head_x - rig.jib_tack_x, slope * (rig.jib_head_z - rig.jib_tack_z), 1e-12);
  EXPECT_NEAR(rig.lp_luff_x - rig.jib_tack_x, slope * (rig.lp_luff_z - rig.jib_tack_z), 1e-12);
  EXPECT_NEAR(rig.forestay_x_at_046 - rig.jib_tack_x, slope * rig.forestay_z_at_046, 1e-12);
  // The LP point is the foot of the perpendicular from the clew, which lies
  // LP from the luff at hc above the tack on a line perpendicular to it.
  EXPECT_NEAR(rig.lp_luff_height - 0.5, 3.9375 * 3.75 / forestay, 1e-12);
  EXPECT_NEAR(rig.jib_twist_bulge, 6.0 * pc.pi / 180.0, 1e-15);
  EXPECT_NEAR(rig.main_twist_bulge, 2.0 * pc.pi / 180.0, 1e-15);
  EXPECT_NEAR(jib.camber_span, rig.jib_head_z - rig.jib_sheeting_ref_z, 1e-15);
  EXPECT_NEAR(jib.camber_half_span_cubed, 0.5 * std::pow(jib.camber_span, 3), 1e-12);
}

TEST(HeadsailGeometry, ConstantsOfTheCamberLaws) {
  // The example: I 12.75, J 3.75, 95 % hoist, LP 105 %, clew 0.5 m above the
  // tack, tack 0.895 m below the boom.  The laws' heights in the sail frame:
  // head H = jl - bat, sheeting height R = 0.68 LP-point height + 0.32 hc -
  // bat, the upper and lower points P1 = 0.69 jl - bat, P2 = 0.29 jl - bat.
  const PhysicalConstants pc;
  RigGeometry rig = example_rig();
  JibShapeConstants jib;
  ASSERT_TRUE(derive_example_headsail(pc, rig, jib));
  const double bat = 0.895, jl = 0.95 * 12.75, hc = 0.5;
  const double lp_height = 3.9375 * 3.75 / std::hypot(12.75, 3.75) + hc;
  const double H = jl - bat;
  const double R = 0.68 * lp_height + 0.32 * hc - bat;
  const double D = H - R;
  const double P1 = 0.69 * jl - bat, P2 = 0.29 * jl - bat;
  EXPECT_NEAR(jib.lp_height_ratio, lp_height / jl, 1e-14);
  EXPECT_NEAR(jib.camber_span, D, 1e-13);
  EXPECT_NEAR(jib.camber_span_sq, D * D, 1e-12);
  EXPECT_NEAR(jib.camber_head_ratio, H / D, 1e-13);
  EXPECT_NEAR(jib.camber_upper_z, P1, 1e-13);
  EXPECT_NEAR(jib.camber_lower_z, P2, 1e-13);
  EXPECT_NEAR(jib.camber_upper_gap, H - P1, 1e-13);
  EXPECT_NEAR(jib.camber_mid_term, -1.5 * (H + R), 1e-12);
  // The cubic law's norm, multiplied out: 3 P1^2 H - 3 P1 R^2 - P1^3 + R^3
  // - 6 P1 P2 D + 3 P2^2 D.
  const double norm = 3 * P1 * P1 * H - 3 * P1 * R * R - P1 * P1 * P1 + R * R * R - 6 * P1 * P2 * D + 3 * P2 * P2 * D;
  EXPECT_NEAR(jib.camber_cubic_norm, norm, 1e-10 * std::fabs(norm));
}

TEST(HeadsailGeometry, SheetingAngleOfExactly100IsDerivedLater) {
  const PhysicalConstants pc;
  struct Case {
    double input;
    bool derived;
    double angle;
  };
  for (const Case& k : {Case{100.0, true, 100.0}, Case{100.0001, false, 100.0001 * pc.pi / 180.0},
                        Case{9.0, false, 9.0 * pc.pi / 180.0}}) {
    RigGeometry rig;
    rig.jib_sheeting_slope = -7.0;
    set_sheeting_angle(k.input, pc, rig);
    EXPECT_EQ(rig.sheet_angle_derived, k.derived) << k.input;
    EXPECT_DOUBLE_EQ(rig.jib_sheeting_angle, k.angle);
    EXPECT_DOUBLE_EQ(rig.jib_sheeting_slope, k.derived ? -7.0 : std::tan(k.angle));
  }
}

struct Spars {
  SailStations st;
  MastData mast;
  ShroudLine shroud;
  RigGeometry rig;
};

Spars derive_spars(double spreader_length, double spreader_height, double dmast2, double shroud_enable) {
  const PhysicalConstants pc;
  const StationTrig trig = station_tables();
  Spars s;
  s.rig = example_rig();
  s.rig.jib_luff_height = 0.95 * 12.75;
  s.rig.jib_tack_x = -3.92;
  s.mast.DMAST1 = 0.17;
  s.mast.DMAST2 = dmast2;
  s.mast.spreader_height = spreader_height;
  s.shroud.shroud_enable = shroud_enable;
  WindProfile wind;
  WindState ws;
  s.rig.AMAIN = 34.0;
  s.rig.jib_area = 20.0;
  (void)derive_centre_of_effort_and_mast_top(s.mast, trig, s.rig, s.st, wind, ws);
  derive_stations_and_spars(spreader_length, 20.0, 1.45, s.rig, trig, pc, s.st, s.mast, s.shroud);
  return s;
}

TEST(SailStations, CosineSpacedFromHeadToFootWithConsistentStrips) {
  const Spars s = derive_spars(1.45, 6.1, 0.11, 0.0);
  const double jl = 0.95 * 12.75;
  EXPECT_NEAR(s.st.main_z(16), 6.5, 1e-12);  // cos(pi/2) = 0: half the hoist
  EXPECT_NEAR(s.st.jib_z(16), jl / 2.0 - 0.895, 1e-12);
  EXPECT_NEAR(s.st.main_z(1), 6.5 * (1.0 + std::cos(PhysicalConstants{}.pi / 32.0)), 1e-12);
  double main_sum = 0.0;
  double jib_sum = 0.0;
  for (int j = 1; j <= 31; ++j) {
    EXPECT_EQ(s.st.station_number(j), j);
    EXPECT_GT(s.st.main_mid_z(j), s.st.main_z(j));
    EXPECT_LT(s.st.main_mid_z(j + 1), s.st.main_z(j));
    main_sum += s.st.main_strip_dz(j);
    jib_sum += s.st.jib_strip_dz(j);
    // Headsail stations on the forestay.
    EXPECT_NEAR(s.st.jib_luff_x(j) + 3.92, (s.st.jib_z(j) + 0.895) * 3.75 / 12.75, 1e-12);
    EXPECT_NEAR(s.st.jib_strip_dx(j), s.st.jib_strip_dz(j) * 3.75 / 12.75, 1e-12);
  }
  // Boundaries 1 and 32 lie just inside the head and the foot.
  EXPECT_NEAR(main_sum, s.st.main_mid_z(1) - s.st.main_mid_z(32), 1e-12);
  EXPECT_NEAR(jib_sum, s.st.jib_mid_z(1) - s.st.jib_mid_z(32), 1e-12);
  EXPECT_NEAR(s.st.main_mid_z(32), 6.5 * (1.0 - std::cos(PhysicalConstants{}.pi / 64.0)), 1e-12);
}

TEST(MastDiameters, CubeFallsLinearlyWithHeight) {
  const Spars tapered = derive_spars(1.45, 6.1, 0.11, 0.0);
  EXPECT_EQ(tapered.mast.mast_diameter(0), 0.11);
  EXPECT_EQ(tapered.mast.mast_diameter(32), 0.17);
  for (int j = 1; j <= 31; ++j) {
    const double z = tapered.st.main_z(j);
    EXPECT_NEAR(std::pow(tapered.mast.mast_diameter(j), 3),
                std::pow(0.17, 3) + (std::pow(0.11, 3) - std::pow(0.17, 3)) * z / 13.0, 1e-15)
        << j;
  }
  const Spars straight = derive_spars(1.45, 6.1, 0.17, 0.0);
  for (int j = 0; j <= 32; ++j) EXPECT_NEAR(straight.mast.mast_diameter(j), 0.17, 1e-15) << j;
}

// The spreader station is the highest jib station at or below the spreaders
// plus 5 (at most 31); none at the masthead, DMAST2 below the lowest station.
TEST(Spreader, StationTipAndShroud) {
  const double pi = PhysicalConstants{}.pi;
  struct Case {
    const char* what;
    double length;
    double height;
    int top_station;  // highest jib station at or below the spreaders
    int station;
  };
  const double jl = 0.95 * 12.75;
  // jib_z(j) = jl/2 (1 + cos(j pi/32)) - 0.895
  const double z28 = jl / 2.0 * (1.0 + std::cos(28.0 * pi / 32.0)) - 0.895;
  for (const Case& k : {Case{"example: 6.1 m is above station 15", 1.45, 6.1, 15, 20},
                        Case{"no spreader", 0.0, 6.1, 1, 0}, Case{"below the lowest station", 1.45, -0.9, 0, 5},
                        Case{"at station 28", 1.45, z28 + 1e-9, 28, 31}}) {
    SCOPED_TRACE(k.what);
    const Spars s = derive_spars(k.length, k.height, 0.11, 0.0);
    EXPECT_EQ(s.mast.spreader_station, k.station);
    if (k.length == 0.0) {
      EXPECT_EQ(s.mast.spreader_height, 14.15);
      EXPECT_EQ(s.mast.spreader_tip_x, 0.0);
      continue;
    }
    const double d = s.mast.mast_diameter(k.top_station);
    EXPECT_EQ(s.mast.spreader_diameter, d);
    EXPECT_NEAR(s.mast.spreader_tip_x, 1.45 * std::sin(20.0 * pi / 180.0), 1e-15);
    EXPECT_NEAR(s.mast.spreader_clear_x, s.mast.spreader_tip_x - d / 2.0, 1e-15);
    EXPECT_NEAR(s.mast.spreader_tip_y, d / 4.0 + 1.45 * std::cos(20.0 * pi / 180.0), 1e-15);
  }
  EXPECT_EQ(derive_spars(1.45, -0.9, 0.11, 0.0).mast.spreader_diameter, 0.11);

  const Spars without = derive_spars(1.45, 6.1, 0.11, 0.0);
  EXPECT_EQ(without.shroud.shroud_upper_x, 0.0);
  EXPECT_EQ(without.shroud.shroud_upper_y, 0.0);
  EXPECT_EQ(without.shroud.shroud_lower_x, 0.0);
  const Spars with = derive_spars(1.45, 6.1, 0.11, 0.4);
  const double a = 20.0 * pi / 180.0;
  EXPECT_NEAR(with.shroud.shroud_upper_x, 1.45 * std::sin(a) - with.mast.spreader_diameter / 2.0, 1e-15);
  EXPECT_NEAR(with.shroud.shroud_upper_y, with.mast.spreader_diameter / 4.0 + 1.45 * std::cos(a), 1e-15);
  // The deck point lies on the plan-view line through the mast at the spreader angle.
  EXPECT_NEAR(with.shroud.shroud_lower_x, 0.4 * std::tan(a) - 0.085, 1e-15);
}

// Sail areas of 30 and 20 m^2 on the example rig, a mast tapering from 0.17
// to 0.11 m: the centre of effort and the mast top of `rig`.
double derive_example_centre_of_effort(const StationTrig& trig, RigGeometry& rig, WindProfile& wind, WindState& ws) {
  rig.AMAIN = 30.0;
  rig.jib_area = 20.0;
  MastData mast;
  mast.DMAST1 = 0.17;
  mast.DMAST2 = 0.11;
  SailStations st;
  return derive_centre_of_effort_and_mast_top(mast, trig, rig, st, wind, ws);
}

TEST(CentreOfEffort, AreaWeightedCentroidsAndMastTop) {
  const StationTrig trig = station_tables();
  RigGeometry rig = example_rig();
  rig.jib_luff_height = 12.1125;
  rig.main_head_width = 0.0;  // triangular mainsail: centroid at a third of the luff
  WindProfile wind;
  WindState ws;
  const double r3 = derive_example_centre_of_effort(trig, rig, wind, ws);
  EXPECT_NEAR(r3, std::pow(0.11 / 0.17, 3), 1e-15);
  const double main_centroid = 13.0 / 3.0;
  const double jib_centroid = (12.1125 + 0.5) / 3.0 - 0.895;
  EXPECT_NEAR(wind.ce_height, (30.0 * main_centroid + 20.0 * jib_centroid) / 50.0, 1e-12);
  // Main head at 0.895 + 13 = 13.895 above the tack, jib head at 12.1125:
  // the mast above the main head is the shorter piece.
  EXPECT_NEAR(rig.mast_top_length, 14.15 - 13.895, 1e-12);
  EXPECT_NEAR(rig.mast_top_z, 13.0 + (14.15 - 13.895) / 2.0, 1e-12);
  EXPECT_NEAR(ws.mast_windage_height, 14.15 / 2.0 - 0.895, 1e-12);
}

TEST(CentreOfEffort, MastTopAboveTheHigherHead) {
  // The piece of mast above the higher of the two heads (LMAST 14.15 above
  // the tack, the main head 13.895): its length, and the height of its middle
  // in the sail frame (heights above the boom, 0.895 above the tack).
  struct Case {
    double jib_head;  // above the tack
    double length;
    double middle;
  };
  const Case cases[] = {
      {12.1125, 14.15 - 13.895, 13.0 + (14.15 - 13.895) / 2.0},
      {14.0, 0.15, 14.0 - 0.895 + 0.075},
  };
  const StationTrig trig = station_tables();
  for (const Case& c : cases) {
    RigGeometry rig = example_rig();
    rig.jib_luff_height = c.jib_head;
    WindProfile wind;
    WindState ws;
    (void)derive_example_centre_of_effort(trig, rig, wind, ws);
    EXPECT_NEAR(rig.mast_top_length, c.length, 1e-12) << c.jib_head;
    EXPECT_NEAR(rig.mast_top_z, c.middle, 1e-12) << c.jib_head;
  }
}

}  // namespace
}  // namespace brevanto
