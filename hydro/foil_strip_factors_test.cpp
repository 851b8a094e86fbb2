#include "hydro/foil_strip_factors.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;

KeelStripGrid strip_grid() {
  KeelStripGrid grid;
  grid.strip_weight[1] = 0.5;
  for (int k = 1; k <= 7; ++k) grid.strip_weight[k + 1] = std::cos(k * kPi / 16.0);
  return grid;
}

KeelData keel_of(int kstype, int rstype, double chord, double tc) {
  KeelData keel;
  keel.KSTYPE = kstype;
  keel.RSTYPE = rstype;
  keel.keel_chord.fill(chord);
  keel.keel_tc.fill(tc);
  return keel;
}

RudderData rudder_of(double chord_wl, double chord_tip, double tc_root, double tc_tip) {
  RudderData rudder;
  rudder.rudder_chord_wl = chord_wl;
  rudder.rudder_chord_tip = chord_tip;
  rudder.rudder_tc_root = tc_root;
  rudder.rudder_tc_tip = tc_tip;
  return rudder;
}

// At a Reynolds number of 1e6 (x = 6) each family's lift factor is its
// published quadratic or line; the keel follows KSTYPE and the rudder, at the
// mean of its waterline and tip chords, follows RSTYPE.
TEST(FoilStripFactors, ReynoldsLiftFactorByFamily) {
  const double f63 = -0.00324967 * 36.0 + 0.08607117 * 6.0 + 0.5620922;
  const double f64 = -0.00961684 * 36.0 + 0.168129 * 6.0 + 0.302149;
  const double f0 = 0.03133795 * 6.0 + 0.8035687;
  struct Case {
    int kstype;
    int rstype;
    double keel_factor;
    double rudder_factor;
  };
  const Case cases[] = {{63, 0, f63, f0}, {64, 63, f64, f63}, {0, 64, f0, f64}, {5, 5, f0, f0}};
  const KeelStripGrid grid = strip_grid();
  for (const Case& c : cases) {
    FoilStripData foils;
    // Keel chord 0.5 m and rudder chords 0.7 and 0.3 m at 2e6 per metre: Re 1e6.
    setup_foil_strip_factors(keel_of(c.kstype, c.rstype, 0.5, 0.12), rudder_of(0.7, 0.3, 0.12, 0.12), grid, 2e6, kPi,
                             foils);
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(foils.keel_re_factor[n], c.keel_factor, 1e-12) << "KSTYPE " << c.kstype;
    EXPECT_NEAR(foils.rudder_slope_factor, c.rudder_factor, 1e-12) << "RSTYPE " << c.rstype;
    // The spanwise sum stands for the integral of cos over a quarter turn.
    EXPECT_NEAR(foils.keel_lift_factor, c.keel_factor, 1e-4 * c.keel_factor);
  }
}

// Each keel strip takes its own chord; the spanwise mean weights the root by
// half and the others by cos(k pi/16).
TEST(FoilStripFactors, EachKeelStripUsesItsOwnChord) {
  KeelData keel = keel_of(0, 0, 1.0, 0.12);
  for (int n = 1; n <= 8; ++n) keel.keel_chord[n] = 1.2 - 0.1 * n;
  const KeelStripGrid grid = strip_grid();
  FoilStripData foils;
  setup_foil_strip_factors(keel, rudder_of(0.4, 0.3, 0.12, 0.12), grid, 1e6, kPi, foils);
  double sum = 0.0;
  for (int n = 1; n <= 8; ++n) {
    const double f = 0.03133795 * std::log10(keel.keel_chord[n] * 1e6) + 0.8035687;
    EXPECT_NEAR(foils.keel_re_factor[n], f, 1e-12) << "strip " << n;
    sum += grid.strip_weight[n] * f;
  }
  EXPECT_NEAR(foils.keel_lift_factor, 0.0625 * 1.0032 * kPi * sum, 1e-12);
  EXPECT_LT(foils.keel_re_factor[8], foils.keel_re_factor[1]);
}

// Section CLmax against thickness: the end rules meet the interpolant, the
// interpolant passes through its table at the knots, the keel's value never
// drops below zero while the rudder's may.
TEST(FoilStripFactors, SectionClMaxFromThickness) {
  struct Case {
    double tc;
    double keel;
    double rudder;
  };
  // Half-way between 0.03 and 0.06: A = B = 1/2, so C = 0.82 - (3/8)(-500 + 900) 0.03^2/6.
  const double c045 = 0.82 - 0.375 * 400.0 * 0.0009 / 6.0;
  const Case cases[] = {
      {0.02, 0.76, 0.76},
      {0.03, 0.76, 0.76},
      {0.045, 0.95 * c045, 0.95 * c045},
      {0.06, 0.95 * 0.84, 0.95 * 0.84},
      {0.09, 0.95 * 1.32, 0.95 * 1.32},
      {0.12, 0.95 * 1.60, 0.95 * 1.60},
      {0.18, 0.95 * 1.49, 0.95 * 1.49},
      {0.30, 0.95 * (2.09 - 1.0), 0.95 * (2.09 - 1.0)},
      {0.70, 0.0, 0.95 * (2.09 - 0.70 / 0.3)},
  };
  const KeelStripGrid grid = strip_grid();
  for (const Case& c : cases) {
    FoilStripData foils;
    // The rudder's thinner end decides.
    setup_foil_strip_factors(keel_of(63, 0, 1.0, c.tc), rudder_of(0.4, 0.3, c.tc + 0.05, c.tc), grid, 1e6, kPi, foils);
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(foils.keel_cl_max[n], c.keel, 1e-12) << "t/c " << c.tc;
    EXPECT_NEAR(foils.rudder_cl_limit, c.rudder, 1e-12) << "t/c " << c.tc;
  }
  // Just inside the ends the interpolant joins the end rules.
  FoilStripData foils;
  setup_foil_strip_factors(keel_of(63, 0, 1.0, 0.03 + 1e-9), rudder_of(0.4, 0.3, 0.18 - 1e-9, 0.18 - 1e-9), grid, 1e6,
                           kPi, foils);
  EXPECT_NEAR(foils.keel_cl_max[1], 0.76, 1e-6);
  EXPECT_NEAR(foils.rudder_cl_limit, 0.95 * 1.49, 1e-6);
}

TEST(FoilStripFactors, ClMaxInterpolantLeavesThickSectionsAlone) {
  const FoilStripData foils;
  double clmax = -7.0;
  interpolate_clmax_thickness(foils, 0.25, clmax);
  EXPECT_EQ(clmax, -7.0);
  interpolate_clmax_thickness(foils, 0.18, clmax);
  EXPECT_NEAR(clmax, 1.49, 1e-12);
}

// Only the members it owns are written.
TEST(FoilStripFactors, LeavesTheOtherMembersAlone) {
  FoilStripData foils;
  foils.keel_case_param = 3.0;
  foils.keel_tip_depth = 1.5;
  setup_foil_strip_factors(keel_of(64, 64, 1.0, 0.12), rudder_of(0.4, 0.3, 0.12, 0.12), strip_grid(), 1e6, kPi, foils);
  EXPECT_EQ(foils.keel_case_param, 3.0);
  EXPECT_EQ(foils.keel_tip_depth, 1.5);
  EXPECT_EQ(foils.clmax_table[3], 1.32);
}

// A chord of zero (or a speed of zero) leaves a strip without a Reynolds
// number: the run ends with a message naming it instead of a logarithm of zero.
TEST(FoilStripFactors, NoPositiveReynoldsNumberEndsTheRun) {
  const KeelStripGrid grid = strip_grid();
  KeelData keel = keel_of(63, 0, 1.0, 0.12);
  keel.keel_chord[8] = 0.0;
  FoilStripData foils;
  try {
    setup_foil_strip_factors(keel, rudder_of(0.4, 0.3, 0.12, 0.12), grid, 1e6, kPi, foils);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("keel strip 8"), std::string::npos) << e.what();
  }
  try {
    setup_foil_strip_factors(keel_of(63, 0, 1.0, 0.12), rudder_of(0.0, 0.0, 0.12, 0.12), grid, 1e6, kPi, foils);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("rudder"), std::string::npos) << e.what();
  }
  EXPECT_THROW(
      setup_foil_strip_factors(keel_of(63, 0, 1.0, 0.12), rudder_of(0.4, 0.3, 0.12, 0.12), grid, 0.0, kPi, foils),
      FatalError);
}

}  // namespace
}  // namespace brevanto
