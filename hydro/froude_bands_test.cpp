// The Froude-band scheme with made-up band values: which bands each window
// evaluates, the natural cubic spline through them (against its closed form
// on four equally spaced knots), continuity where the window moves, the jump
// rule, the guard and the two extrapolations.
#include "hydro/froude_bands.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "hydro/hull_regressions.hpp"

namespace brevanto {
namespace {

// Band values b = 1..15 as a table, recording which bands were asked for.
struct Bands {
  std::array<double, 16> value{};
  std::vector<int> asked;
  double operator()(int b) {
    asked.push_back(b);
    return value[static_cast<std::size_t>(b)];
  }
};

// Irregular values, so that no window's spline is a straight line.
Bands irregular() {
  Bands s;
  const double v[15] = {0.8, 1.3, 0.9, 2.4, 3.1, 2.2, 4.0, 5.5, 5.1, 7.3, 6.0, 8.2, 9.9, 9.1, 10.4};
  for (int b = 1; b <= 15; ++b) s.value[static_cast<std::size_t>(b)] = v[b - 1];
  return s;
}

double interpolate(double fn, const FroudeBandRule& rule, Bands& s) {
  s.asked.clear();
  return interpolate_froude_bands(fn, rule, [&s](int b) { return s(b); });
}

// Natural cubic spline through (1, y0) .. (4, y3) at x, from the closed-form
// second derivatives of four unit-spaced knots.
double natural_spline_4(const double y[4], double first, double x) {
  const double d1 = 6.0 * (y[0] - 2.0 * y[1] + y[2]);
  const double d2 = 6.0 * (y[1] - 2.0 * y[2] + y[3]);
  const double m[4] = {0.0, (4.0 * d1 - d2) / 15.0, (4.0 * d2 - d1) / 15.0, 0.0};
  const int i = std::min(2, static_cast<int>(std::floor(x - first)));
  const double b = x - first - i;
  const double a = 1.0 - b;
  return a * y[i] + b * y[i + 1] + ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) / 6.0;
}

TEST(FroudeBands, BandValueAddsTheIndexedTermsAndNothingForEmptySlots) {
  RangeArray<double, 1, 44> terms{};
  for (int e = 1; e <= 44; ++e) terms[e] = 0.5 * e;
  // Intercept 2, then 3 t(4) - 1 t(10) + 0.25 t(44); the empty slots carry
  // coefficients that must not count.
  const double coef[12] = {2.0, 3.0, -1.0, 0.25, 7.0, 9.0, 11.0, 13.0, 17.0, 19.0, 23.0, 29.0};
  const std::int32_t index[11] = {4, 10, 44, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(eval_band_value(coef, index, terms), 2.0 + 3.0 * 2.0 - 1.0 * 5.0 + 0.25 * 22.0);
}

TEST(FroudeBands, BandFroudeNumbersRunFromTenToEightyHundredths) {
  EXPECT_EQ(band_froude_number(1), 0.1);
  EXPECT_EQ(band_froude_number(4), 0.25);
  EXPECT_EQ(band_froude_number(15), 0.8);
}

// Which bands each window evaluates, in order; truncation puts 0.15, 0.30
// and 0.70 into the window below.
TEST(FroudeBands, EachWindowEvaluatesItsBandsInAscendingOrder) {
  struct Case {
    double fn;
    std::vector<int> bands;
  };
  const Case cases[] = {
      {0.0, {1}},           {0.0999, {1}},         {0.1, {1, 2, 3, 4}},     {0.15, {1, 2, 3, 4}},
      {0.1501, {1, 2, 3, 4}}, {0.2, {2, 3, 4, 5}},   {0.3, {3, 4, 5, 6}},     {0.3001, {4, 5, 6, 7}},
      {0.55, {9, 10, 11, 12}}, {0.7, {11, 12, 13, 14}}, {0.7001, {12, 13, 14, 15}}, {0.7999, {12, 13, 14, 15}},
      {0.8, {14, 15}},      {1.3, {14, 15}},
  };
  for (const FroudeBandRule* rule : {&pitch_band_rule(), &resistance_band_rule()}) {
    for (const Case& c : cases) {
      Bands s = irregular();
      (void)interpolate(c.fn, *rule, s);
      EXPECT_EQ(s.asked, c.bands) << "Fn " << c.fn;
    }
  }
}

TEST(FroudeBands, BelowTheFirstBandTheResultIsTheFirstBandValue) {
  Bands s = irregular();
  for (double fn : {0.0, 0.04, 0.0999}) EXPECT_EQ(interpolate(fn, pitch_band_rule(), s), 0.8);
}

// Inside each window the result is the natural cubic spline through its four
// bands (the irregular values keep the guard out of play only where the
// spline stays between its bracketing bands, so the unguarded rule is used).
TEST(FroudeBands, InsideAWindowTheResultIsTheNaturalSplineThroughItsFourBands) {
  const struct {
    double fn;
    int first;
  } cases[] = {{0.12, 1}, {0.17, 1}, {0.23, 2}, {0.47, 7}, {0.62, 10}, {0.72, 12}, {0.78, 12}};
  for (const auto& c : cases) {
    Bands s = irregular();
    double y[4];
    for (int i = 0; i < 4; ++i) y[i] = s.value[static_cast<std::size_t>(c.first + i)];
    const double xq = c.fn / 0.05 - 1.0;
    EXPECT_NEAR(interpolate(c.fn, pitch_band_rule(), s), natural_spline_4(y, c.first, xq), 1e-13) << "Fn " << c.fn;
  }
}

// At a band Froude number the result is that band's value, whichever window
// the truncation picks, and the result is continuous where the four bands
// change (0.20 .. 0.75), for both rules.
TEST(FroudeBands, ResultIsTheBandValueAtEveryBandAndContinuousAcrossWindowEdges) {
  for (const FroudeBandRule* rule : {&pitch_band_rule(), &resistance_band_rule()}) {
    for (int b = 1; b <= 15; ++b) {
      Bands s = irregular();
      const double fb = band_froude_number(b);
      const double at = interpolate(fb, *rule, s);
      EXPECT_NEAR(at, s.value[static_cast<std::size_t>(b)], 1e-13) << "band " << b;
      if (b >= 2 && b <= 14) {
        const double below = interpolate(fb - 1e-10, *rule, s);
        const double above = interpolate(fb + 1e-10, *rule, s);
        EXPECT_NEAR(below, at, 1e-7) << "band " << b;
        EXPECT_NEAR(above, at, 1e-7) << "band " << b;
      }
    }
  }
}

// Jump rule on bands 14 and 15, for 0.75 <= Fn < 0.80 only.
TEST(FroudeBands, JumpRuleReplacesAFarOffLastBandByTheOneBefore) {
  struct Case {
    double b14, b15;
    bool replaced;
  };
  const Case cases[] = {
      {0.02, 0.05, true},   // |0.05 / 0.02 - 1| = 1.5
      {1.0, 2.1, false},    // exactly 1.1: not more
      {1.0, 2.2, true},     //
      {1.0, -0.2, true},    // change of sign with |B15| above 0.1 |B14|
      {1.0, -0.05, false},  // change of sign with |B15| below it
      {0.0, 0.3, true},     // a zero band 14 replaces any other value, without dividing
      {0.0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "B14 " << c.b14 << " B15 " << c.b15);
    EXPECT_EQ(apply_jump_rule(c.b14, c.b15), c.replaced ? c.b14 : c.b15);
    Bands s = irregular();
    s.value[14] = c.b14;
    s.value[15] = c.b15;
    for (double fn : {0.75, 0.77, 0.7999}) {
      const double v = interpolate(fn, pitch_band_rule(), s);
      if (c.replaced) {
        EXPECT_EQ(v, c.b14) << "Fn " << fn;
      }
    }
    // Below 0.75 the same bands go into the spline unreplaced.
    const double y[4] = {s.value[12], s.value[13], c.b14, c.b15};
    EXPECT_NEAR(interpolate(0.72, pitch_band_rule(), s), natural_spline_4(y, 12, 0.72 / 0.05 - 1.0), 1e-13);
  }
}

// Above the last band: the pitch angle continues the last band interval's
// slope, the resistance half of it; neither applies the jump rule.
TEST(FroudeBands, ExtrapolationAboveTheLastBand) {
  Bands s = irregular();
  s.value[14] = 0.02;
  s.value[15] = 0.05;
  EXPECT_EQ(interpolate(0.8, pitch_band_rule(), s), 0.05);
  EXPECT_NEAR(interpolate(0.85, pitch_band_rule(), s), 2.0 * 0.05 - 0.02, 1e-15);
  s.value[14] = 100.0;
  s.value[15] = 120.0;
  EXPECT_EQ(interpolate(0.8, resistance_band_rule(), s), 120.0);
  EXPECT_NEAR(interpolate(0.9, resistance_band_rule(), s), 140.0, 1e-12);
  // A falling pair drives the resistance down, through zero far enough out.
  s.value[15] = 90.0;
  EXPECT_NEAR(interpolate(1.2, resistance_band_rule(), s), 90.0 - 0.4 * 10.0 * 10.0, 1e-12);
  EXPECT_LT(interpolate(1.8, resistance_band_rule(), s), 0.0);
}

// Guard: bands 4..7 of -5, 1, 2, -5 bend the spline to 2.475 at band 5.5,
// above both bracketing bands; the resistance takes the straight line, 1.5.
TEST(FroudeBands, GuardHoldsTheResistanceBetweenItsBracketingBands) {
  Bands s = irregular();
  s.value[4] = -5.0;
  s.value[5] = 1.0;
  s.value[6] = 2.0;
  s.value[7] = -5.0;
  const double fn = 6.5 * 0.05;
  EXPECT_NEAR(interpolate(fn, pitch_band_rule(), s), 2.475, 1e-12);
  EXPECT_NEAR(interpolate(fn, resistance_band_rule(), s), 1.5, 1e-12);
  // Equal bracketing bands give that value.
  s.value[6] = 1.0;
  EXPECT_NEAR(interpolate(fn, resistance_band_rule(), s), 1.0, 1e-15);
  // A spline value between its bracketing bands stands.
  Bands r = irregular();
  EXPECT_EQ(interpolate(0.47, resistance_band_rule(), r), interpolate(0.47, pitch_band_rule(), r));
}

// The guard holds the spline on both sides and takes the bands that bracket
// xq in the window: bands k-1 and k, which for k = 15 are the window's last
// two (14 and 15, after the jump rule), not its middle two.
TEST(FroudeBands, GuardTakesBothSidesAndTheBracketingBandsOfEachWindow) {
  struct Case {
    const char* what;
    double fn;
    int first;        // first band of the window
    double y[4];      // its four band values
    double unguarded; // the natural spline at xq
    double guarded;   // the resistance's result
  };
  const Case cases[] = {
      // Bands 4..7 bend the spline to 7.525 at band 5.5, below both 9 and 8.
      {"dip below both", 6.5 * 0.05, 4, {15.0, 9.0, 8.0, 15.0}, 7.525, 8.5},
      // Bands 12..15: 11.1 at band 14.5, above both 10 and 11 (the jump rule
      // keeps B15 = 11); bands 13 and 14 would have drawn 12.5.
      {"last window", 15.5 * 0.05, 12, {8.0, 5.0, 10.0, 11.0}, 11.1, 10.5},
      // B15 = 30 is replaced by B14 = 10 (|30 - 10| > 1.1 * 10): the last
      // interval is level, at B14.
      {"last window, jump rule", 15.5 * 0.05, 12, {8.0, 5.0, 10.0, 30.0}, 10.0, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bands s = irregular();
    for (int i = 0; i < 4; ++i) s.value[static_cast<std::size_t>(c.first + i)] = c.y[i];
    EXPECT_NEAR(interpolate(c.fn, pitch_band_rule(), s), c.unguarded, 1e-12);
    EXPECT_NEAR(interpolate(c.fn, resistance_band_rule(), s), c.guarded, 1e-12);
  }
}

// Between 0.10 and 0.15 nothing guards the spline: it may leave the range of
// bands 1 and 2, even below zero.
TEST(FroudeBands, NoGuardBetweenTheFirstTwoBands) {
  Bands s = irregular();
  s.value[1] = 0.1;
  s.value[2] = 0.2;
  s.value[3] = 5.0;
  s.value[4] = 0.0;
  const double v = interpolate(0.125, resistance_band_rule(), s);
  EXPECT_EQ(v, interpolate(0.125, pitch_band_rule(), s));
  EXPECT_LT(v, 0.1);
}

}  // namespace
}  // namespace brevanto
