// Strip kernels of the sail force model: local flow, section coefficients
// with their high-angle laws and blends, lift slope and lift factor, and the
// strip force in wind axes.
#include "sails/sail_strip_sections.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "sails/built_polars_for_tests.hpp"

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

SailPolars polars() {
  const BuiltPolars& p = built_polars();
  return {p.a, p.coef, p.b, p.c, p.d};
}

// Local flow at an angle of attack in degrees.
StripLocalFlow flow_at(double a_deg) {
  return {10.0, std::sin(a_deg * kDeg), std::cos(a_deg * kDeg), a_deg};
}

// Flat plate at angle of attack a (degrees), written from the law
// Cn = 5.23 pi sin a / (pi sin a + 4), lift Cn cos a, drag Cn sin a.
SectionCoefficients plate(double a_deg, double factor = 1.0) {
  const double s = std::sin(a_deg * kDeg), cn = 5.23 * kPi * s / (kPi * s + 4.0);
  return {factor * std::cos(a_deg * kDeg) * cn, factor * s * cn};
}

// ---- Mainsail section ------------------------------------------------------

TEST(MainSection, PolarUpTo20ThenHighAngleLawsBlendedOver20To25) {
  const SailPolars p = polars();
  const double re = 1.5e6, theta = 22.0;
  auto at = [&](double a_deg, double r) {
    return main_section_coefficients(flow_at(a_deg), re, theta, r, p);
  };
  // Up to and at 20 degrees: the polar, camber included.
  for (double a : {-3.0, 8.0, 20.0}) {
    const MainSectionCoefficients v = at(a, 0.1), ref = lookup_polar_a_full(a, re, theta, 0.1, p.a, p.a_coef);
    EXPECT_EQ(v.lift, ref.lift) << a;
    EXPECT_EQ(v.drag, ref.drag) << a;
    EXPECT_EQ(v.camber, ref.camber) << a;
  }
  // Above 25 degrees: a slender mast gives the flat plate times (1 + r) and
  // camber 0.18; a mast wider than half the chord gives r times the closed
  // form at the flow angle alpha + theta and camber 0.12.
  const MainSectionCoefficients slim = at(40.0, 0.3), wide = at(40.0, 0.8);
  EXPECT_NEAR(slim.lift, plate(40.0, 1.3).lift, 1e-14);
  EXPECT_NEAR(slim.drag, plate(40.0, 1.3).drag, 1e-14);
  EXPECT_EQ(slim.camber, 0.18);
  const HighAngleCoefficients h = eval_high_angle_coefficients(62.0);
  EXPECT_NEAR(wide.lift, 0.8 * h.c1, 1e-14);
  EXPECT_NEAR(wide.drag, 0.8 * h.c2, 1e-14);
  EXPECT_EQ(wide.camber, 0.12);
  // The blend: half way at 22.5, the high-angle value exactly at 25, camber
  // 0.18 for either mast; it starts from the polar's value at 20.
  for (double r : {0.3, 0.8}) {
    const MainSectionCoefficients p20 = lookup_polar_a_full(20.0, re, theta, r, p.a, p.a_coef);
    const MainSectionCoefficients mid = at(22.5, r);
    const double lift_h = r > 0.5 ? r * eval_high_angle_coefficients(44.5).c1 : plate(22.5, 1.0 + r).lift;
    EXPECT_NEAR(mid.lift, 0.5 * (p20.lift + lift_h), 1e-14) << r;
    EXPECT_EQ(mid.camber, 0.18) << r;
    const MainSectionCoefficients end = at(25.0, r);
    const double lift_25 = r > 0.5 ? r * eval_high_angle_coefficients(47.0).c1 : plate(25.0, 1.0 + r).lift;
    EXPECT_NEAR(end.lift, lift_25, 1e-15) << r;
    EXPECT_NEAR(at(20.0 + 1e-9, r).lift, p20.lift, 1e-8) << r;
  }
}

// ---- Headsail section ------------------------------------------------------

// NACA-type headsails take family C over most of the luff and mix in thirds
// towards D and B over the six lowest strips.
TEST(JibSection, FamilyMixOfTheLowestStrips) {
  const SailPolars p = polars();
  const double a = 9.0, c = 0.09, re = 8e5;
  const SectionCoefficients B = lookup_polar_b_pair(a, c, re, p.a, p.b);
  const SectionCoefficients C = lookup_polar_c_pair(a, c, re, p.a, p.c);
  const SectionCoefficients D = lookup_polar_d_pair(a, c, re, p.a, p.d);
  struct Row {
    int strip;
    double wb, wc, wd;
  } rows[] = {{1, 0, 1, 0},           {25, 0, 1, 0},           {26, 0, 2.0 / 3, 1.0 / 3},
              {27, 0, 1.0 / 3, 2.0 / 3}, {28, 0, 0, 1},         {29, 1.0 / 3, 0, 2.0 / 3},
              {30, 2.0 / 3, 0, 1.0 / 3}, {31, 1, 0, 0}};
  for (const Row& r : rows) {
    const SectionCoefficients v = jib_section_coefficients(r.strip, 1, flow_at(a), c, re, p);
    EXPECT_NEAR(v.lift, r.wb * B.lift + r.wc * C.lift + r.wd * D.lift, 1e-14) << r.strip;
    EXPECT_NEAR(v.drag, r.wb * B.drag + r.wc * C.drag + r.wd * D.drag, 1e-15) << r.strip;
    // Parabolic headsails use family B on every strip.
    const SectionCoefficients q = jib_section_coefficients(r.strip, 2, flow_at(a), c, re, p);
    EXPECT_EQ(q.lift, B.lift) << r.strip;
    EXPECT_EQ(q.drag, B.drag) << r.strip;
  }
}

// Into the flat plate: NACA-type sections over 20..23 degrees, parabolic
// ones over 23..25.
TEST(JibSection, BlendIntoTheFlatPlate) {
  const SailPolars p = polars();
  const double c = 0.12, re = 1e6;
  auto at = [&](int profile, double a_deg) {
    return jib_section_coefficients(12, profile, flow_at(a_deg), c, re, p);
  };
  const SectionCoefficients c20 = lookup_polar_c_pair(20.0, c, re, p.a, p.c);
  const SectionCoefficients b23 = lookup_polar_b_pair(23.0, c, re, p.a, p.b);
  struct Case {
    int profile;
    double a_deg, t;             // weight of the flat plate
    SectionCoefficients polar;   // the polar value the blend starts from
  } cases[] = {
      {1, 21.5, 0.5, c20}, {1, 23.0, 1.0, c20}, {1, 24.0, 1.0, c20}, {1, 40.0, 1.0, c20},
      {2, 23.0, 0.0, b23}, {2, 24.0, 0.5, b23}, {2, 25.0, 1.0, b23}, {2, 26.0, 1.0, b23},
  };
  for (const Case& k : cases) {
    const SectionCoefficients v = at(k.profile, k.a_deg), f = plate(k.a_deg);
    EXPECT_NEAR(v.lift, (1.0 - k.t) * k.polar.lift + k.t * f.lift, 1e-14) << k.profile << " " << k.a_deg;
    EXPECT_NEAR(v.drag, (1.0 - k.t) * k.polar.drag + k.t * f.drag, 1e-14) << k.profile << " " << k.a_deg;
  }
}

// ---- Lift slope and lift factor --------------------------------------------

// A section with the thin-aerofoil lift 2 pi sin(alpha - alpha0) has the
// lift slope ratio 2: the zero-lift angle of the mainsail section is
// alpha0 = (0.9529 c - 1.26) c, the headsail's -(0.93881 c + 0.02089) (NACA)
// or -2c (parabolic); the mast ratio scales the mainsail's slope by 1 + r.
TEST(StripLiftSlope, ThinAerofoilLiftGivesTwoAndZeroLiftFallsBack) {
  const double alpha = 6.0 * kDeg;
  for (double c : {0.0, 0.08, 0.16}) {
    const double a0 = (0.9529 * c - 1.26) * c;
    EXPECT_NEAR(main_lift_slope_ratio(1.2 * 2.0 * kPi * std::sin(alpha - a0), alpha, c, 0.2, kPi), 2.0, 1e-14) << c;
    const double naca = 2.0 * kPi * std::sin(alpha + 0.93881 * c + 0.02089);
    EXPECT_NEAR(jib_lift_slope_ratio(naca, alpha, c, 1, kPi), 2.0, 1e-14) << c;
    EXPECT_NEAR(jib_lift_slope_ratio(2.0 * kPi * std::sin(alpha + 2.0 * c), alpha, c, 2, kPi), 2.0, 1e-14) << c;
  }
  // At and below zero angle of attack the headsail takes 0.974; so does a
  // mainsail strip exactly at its zero-lift angle (here an uncambered
  // section at zero angle), where the slope would divide by zero.
  EXPECT_EQ(jib_lift_slope_ratio(0.3, 0.0, 0.1, 1, kPi), 0.974);
  EXPECT_EQ(jib_lift_slope_ratio(0.3, -0.05, 0.1, 2, kPi), 0.974);
  EXPECT_EQ(main_lift_slope_ratio(0.0, 0.0, 0.0, 0.1, kPi), 0.974);
}

StripSweepTerms sweep_terms(int i, double cos_le, double n, double q) {
  StripSweepTerms t;
  t.cos_lambda_e[i] = cos_le;
  t.blend_k[i] = 0.0;
  t.sin_pi_n[i] = std::sin(kPi * n);
  t.tan_pi_n[i] = std::tan(kPi * n);
  t.exponent_q[i] = q;
  t.one_minus_n[i] = 1.0 - n;
  return t;
}

// Without a lift slope the load stays where the sweep put it (n' = n) and
// the factor is the geometric 2 n cos(Le)/sin(pi n), which is 1 for an
// unswept strip loaded at mid-chord; a lift slope that is large for the
// aspect ratio (X = ratio cos(Le)/AR) moves the load by P = (1 + X^2)^q,
// lowers the factor and raises the trailing factor to e = 2 - 1/P.
TEST(StripLiftFactor, GeometricLimitAndLoadShiftBySlope) {
  const StripSweepTerms unswept = sweep_terms(7, 1.0, 0.5, 0.25);
  const StripLiftFactor flat = strip_lift_factor(0.0, 6.0, unswept, 7, kPi);
  EXPECT_NEAR(flat.lift, 1.0, 1e-15);
  EXPECT_EQ(flat.e, 1.0);
  const StripSweepTerms swept = sweep_terms(7, 0.9, 0.3, 0.2);
  EXPECT_NEAR(strip_lift_factor(0.0, 6.0, swept, 7, kPi).lift, 0.6 * 0.9 / std::sin(0.3 * kPi), 1e-14);
  // X^2 = 3 and q = 1/4: P = sqrt(2).
  const StripLiftFactor f = strip_lift_factor(6.0 * std::sqrt(3.0), 6.0, unswept, 7, kPi);
  EXPECT_NEAR(f.e, 2.0 - 1.0 / std::sqrt(2.0), 1e-15);
  const double n1 = 1.0 - 0.5 / std::sqrt(2.0);
  EXPECT_NEAR(f.lift, 2.0 * n1 / (1.0 - kPi * n1 * (1.0 / std::tan(kPi * n1) - 1.0 / std::tan(kPi * 0.5))), 1e-14);
  EXPECT_LT(f.lift, 1.0);
}

// ---- Strip force in wind axes ----------------------------------------------

TEST(WindAxisCoefficients, RotationFromSectionToWindAxes) {
  const double cl = 1.2, cd = 0.05;
  auto at = [&](double beta_deg, double alpha_deg, double e, double k) {
    const double b = beta_deg * kDeg, a = alpha_deg * kDeg;
    return wind_axis_coefficients(cl, cd, e, k, std::sin(a), std::cos(a), std::cos(b), std::sin(b));
  };
  // Chord angle equal to the angle of attack: lift across, drag along the
  // wind, plus the sweep's load term sa K CLg.
  const WindAxisCoefficients same = at(10.0, 10.0, 1.0, 0.4);
  EXPECT_NEAR(same.a, cl, 1e-15);
  EXPECT_NEAR(same.b, cd + std::sin(10.0 * kDeg) * 0.4 * cl, 1e-15);
  // Induced angle of 30 degrees: the section force turns back by 30 degrees,
  // its lift part along the wind divided by e.
  const double c30 = std::cos(30.0 * kDeg), s30 = 0.5;
  for (double e : {1.0, 1.5}) {
    const WindAxisCoefficients v = at(40.0, 10.0, e, 0.0);
    EXPECT_NEAR(v.a, cl * c30 - cd * s30, 1e-15) << e;
    EXPECT_NEAR(v.b, cd * c30 + cl * s30 / e, 1e-15) << e;
  }
}

}  // namespace
}  // namespace brevanto
