// The hull's dynamic-pitch and residuary-resistance regressions: the
// coefficient tables against checksums of the published listing, the
// regressor vectors against their definitions, the band-dependent entries
// and reference areas, the clamp of negative bands, and calls that depend
// only on the state they are given, without allocating.
#include "hydro/hull_regressions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "hydro/hull_regression_cases.hpp"
#include "hydro/hydro_force_phases.hpp"
#include "state/hull_regression_tables.hpp"
#include "testing/allocation_counter.hpp"

namespace brevanto {
namespace {

// Per band: c_0 + sum_j j c_j, sum_j j e_j and sum_j e_j c_j over the slots
// j = 1..11, computed in exact decimal arithmetic from the printed listing of
// the coefficients (intercept, then entry: coefficient per slot).
struct BandChecksum {
  double weighted_coefficients;
  int weighted_entries;
  double entry_products;
};

constexpr BandChecksum kPitchChecksums[15] = {
    {0.1178187209, 602, -1.32246086644},      {0.2204238591, 602, -1.0572622067},
    {0.1690419084, 602, -0.9065921304},       {-0.23656245358, 1112, -0.57576253455},
    {-0.3627513322, 1112, -0.74291189669},    {-0.39655562571, 1112, -0.16160725693},
    {-0.38327389599, 1409, 0.58788153143},    {0.51068437608, 1417, 58.03161874544},
    {10.888776842404, 1430, 103.7133067743},  {11.95479094199, 1430, 109.21154811865},
    {12.36427352824, 1430, 113.6840251923},   {15.09004278836, 1399, 144.81909540948},
    {14.1190427905, 1399, 132.5617717375},    {13.0333159728, 1399, 123.9934139014},
    {12.6111558802, 1399, 117.2415172096},
};

constexpr BandChecksum kResistChecksums[15] = {
    {-16.1218730014, 1190, -178.4830232601}, {0.5086897218, 1190, -13.1126407618},
    {12.0668423394, 1190, 85.0801873611},    {21.0690710606, 1190, 171.1000349544},
    {7.9020728392, 1037, 150.5077856718},    {-1.5212129905, 1172, 19.4927752347},
    {-33.328190389, 1105, 5.455228771},      {44.426368079, 656, 81.823694268},
    {97.0036435672, 1037, 74.7449435917},    {60.79811041, 897, 158.164278603},
    {65.404677692, 897, 125.131403778},      {7.88944922, 1181, 38.188547434},
    {11.83018754, 959, 28.072500679},        {10.7181728361, 769, 33.6827568591},
    {10.7959421314, 769, 36.6329025774},
};

template <class Coef, class Index>
void expect_checksums(const Coef& coef, const Index& index, const BandChecksum (&sums)[15], const char* name) {
  for (int b = 1; b <= 15; ++b) {
    long double w = coef(0, b);
    long double p = 0.0L;
    int e = 0;
    for (int j = 1; j <= 11; ++j) {
      w += static_cast<long double>(j) * coef(j, b);
      p += static_cast<long double>(index(j, b)) * coef(j, b);
      e += j * index(j, b);
    }
    const BandChecksum& s = sums[b - 1];
    // The smallest printed digit of any coefficient moves a sum by 1e-12 or more.
    EXPECT_NEAR(static_cast<double>(w), s.weighted_coefficients, 1e-13) << name << " band " << b;
    EXPECT_EQ(e, s.weighted_entries) << name << " band " << b;
    EXPECT_NEAR(static_cast<double>(p), s.entry_products, 1e-12) << name << " band " << b;
  }
}

TEST(HullRegressionTables, CoefficientsMatchThePublishedListingBandByBand) {
  const HullRegressionTables& t = hull_regression_tables;
  expect_checksums(t.pitch_coef, t.pitch_index, kPitchChecksums, "pitch");
  expect_checksums(t.resist_coef, t.resist_index, kResistChecksums, "resistance");
}

// Entries that no band may pick: 44 (only the source of 39) for the pitch;
// 14, 21, 25 and 34 for the resistance.  Entry 40 is picked by bands 12..15
// only.  The empty slots: bands 1..3 of the pitch carry nine terms, 4..6 and
// 12..15 ten; resistance bands 1..4, 14 and 15 leave slot 1 empty.
TEST(HullRegressionTables, EntriesPickedByTheBands) {
  const HullRegressionTables& t = hull_regression_tables;
  for (int b = 1; b <= 15; ++b) {
    int pitch_terms = 0;
    bool picks_40 = false;
    for (int j = 1; j <= 11; ++j) {
      const int e = t.pitch_index(j, b);
      EXPECT_NE(e, 44) << "band " << b;
      EXPECT_TRUE(e >= 0 && e <= 43) << "band " << b;
      pitch_terms += e != 0;
      picks_40 = picks_40 || e == 40;
      const int r = t.resist_index(j, b);
      EXPECT_TRUE(r >= 0 && r <= 37 && r != 14 && r != 21 && r != 25 && r != 34) << "band " << b << " entry " << r;
    }
    EXPECT_EQ(pitch_terms, b <= 3 ? 9 : (b <= 6 || b >= 12) ? 10 : 11) << "band " << b;
    EXPECT_EQ(picks_40, b >= 12) << "band " << b;
    EXPECT_EQ(t.resist_index(1, b) == 37, b >= 5 && b <= 13) << "band " << b;
  }
}

using Fixture = regression_cases::RegressionInputs;

// Every entry of the pitch regressors against its definition in hull terms.
TEST(HullRegressions, PitchTermsAreTheNamedHullQuantities) {
  Fixture f;
  PitchRegressors r;
  fill_pitch_terms(f.hh, f.layers, f.balance, f.keel, f.att, r);
  const HeeledHull& h = f.hh;
  RangeArray<double, 1, 44> want{};
  want[2] = h.bwl_entrance_ratio;
  want[3] = h.tc_entrance_ratio;
  want[4] = h.entrance_wp_slenderness;
  want[6] = h.cwp_entrance;
  want[7] = h.cvp_entrance;
  want[8] = h.ax_entrance_slenderness;
  want[9] = 0.37;
  want[10] = 0.81 * 0.81;
  want[11] = 0.29;
  want[12] = h.cp_run;
  want[15] = h.run_wp_slenderness;
  want[16] = h.run_slenderness;
  want[17] = h.cwp_run;
  want[20] = h.aft_depth_slope;
  want[22] = 0.083;
  want[25] = h.bwl_tc_heeled;
  want[26] = 0.56 - 0.5;
  want[30] = 1.07 * 1.07;
  want[31] = std::cbrt(4.4 * 4.4) / 11.6;
  want[32] = std::cbrt(3.7 * 3.7) / 9.9;
  want[33] = h.aft_depth_secant;
  want[34] = h.transom_slope_term;
  want[35] = h.transom_immersion;
  want[36] = h.entrance_ratio;
  want[37] = 6.3 / (10.0 * 21.5);
  want[38] = h.transom_decay;
  want[41] = 0.05;
  want[42] = (0.047 / 0.57) * (0.047 / 0.57);
  want[43] = std::sqrt(0.21 / 6.3) * 10.0;
  want[44] = 1.09;
  for (int e = 1; e <= 44; ++e) EXPECT_NEAR(r.pitch_terms[e], want[e], 1e-14 * (1.0 + std::fabs(want[e]))) << "entry " << e;
}

TEST(HullRegressions, ResistanceTermsAreTheNamedHullQuantities) {
  Fixture f;
  ResistanceRegressors r;
  fill_resist_terms(f.hh, f.layers, f.balance, 0.012, r);
  const HeeledHull& h = f.hh;
  RangeArray<double, 1, 37> want{};
  want[1] = 8.1 / (1.45 * 10.0);
  want[2] = 0.3;
  want[3] = 0.062;
  want[4] = std::sqrt(21.5) / 10.0;
  want[5] = 10.0 / std::cbrt(8.1);
  want[6] = 21.5 / 30.0;
  want[7] = 8.1 / (21.5 * 0.62);
  want[8] = std::sqrt(1.45) / 10.0;
  want[9] = 0.37;
  want[10] = 0.81 * 0.81;
  want[11] = 0.29;
  want[12] = 0.19;
  want[13] = 2.6;
  want[15] = 0.78;
  want[16] = 1.07 * 1.07;
  want[17] = h.bwl_tc_heeled;
  want[18] = 0.56 - 0.5;
  want[19] = 0.54 - 0.5;
  want[20] = 1.04 * 1.04;
  want[22] = 1.07 * 1.07;
  want[23] = std::cbrt(8.1 * 8.1) / 21.5;
  want[24] = 0.23;
  want[26] = 0.41;
  want[27] = 0.031;
  want[28] = 0.09 * 0.19;
  want[30] = 0.013;
  want[31] = 0.44;
  want[32] = std::exp(-1.8);
  want[33] = 0.012;
  want[35] = (0.047 / 0.57) * (0.047 / 0.57);
  for (int e = 1; e <= 37; ++e) EXPECT_NEAR(r.resist_terms[e], want[e], 1e-14 * (1.0 + std::fabs(want[e]))) << "entry " << e;
  // A transom below the water level of its own wave counts as dry.
  f.hh.transom_immersion = -0.02;
  fill_resist_terms(f.hh, f.layers, f.balance, 0.012, r);
  EXPECT_EQ(r.resist_terms[27], 0.0);
}

// Per band: the reference area (wave volume per length, band 6 the
// waterplane over lwl / cbrt(volume), bands 10..15 the displacement per
// length), the appendage terms over that area (the keel chord term divided by
// the transom factor from band 13), the transom factor over F_b^2, and a band
// value that is not positive contributing nothing.
TEST(HullRegressions, ResistanceBandsUseTheirReferenceAreasAndPerBandEntries) {
  Fixture f;
  ResistanceRegressors r;
  const HullRegressionTables& t = hull_regression_tables;
  for (double pitch : {0.0, 0.1}) {  // a bow-up angle of 0.1 rad makes the low bands negative
    fill_resist_terms(f.hh, f.layers, f.balance, pitch, r);
    int clamped = 0;
    for (int b = 1; b <= 15; ++b) {
      SCOPED_TRACE(::testing::Message() << "pitch " << pitch << " band " << b);
      const double area = b == 6 ? 21.5 * std::cbrt(8.1) / 10.0 : b >= 10 ? 8.1 / 10.0 : 6.3 / 10.0;
      const double got = eval_resistance_band(b, f.hh, f.keel, r);
      const double fb = (b + 1) * 0.05;
      EXPECT_NEAR(r.resist_terms[29], 1.09 / (fb * fb), 1e-14 / (fb * fb));
      EXPECT_NEAR(r.resist_terms[36], 0.21 / area, 1e-14);
      EXPECT_NEAR(r.resist_terms[37], 0.87 * 0.21 / area / (b >= 13 ? 1.09 : 1.0), 1e-14);
      const double value = eval_band_value(t.resist_coef.column(b), t.resist_index.column(b), r.resist_terms);
      EXPECT_NEAR(got, std::max(0.0, value * area), 1e-13);
      clamped += value <= 0.0;
      if (value <= 0.0) {
        EXPECT_EQ(got, 0.0);
      }
    }
    if (pitch > 0.0) {
      EXPECT_GT(clamped, 0);
    }
  }
}

// With a dry transom the transom terms take their limits: entry 44 = 1 makes
// entry 39 = 1/F_b^2; entry 29 = 1/F_b^2, entry 28 = 0, entry 32 = 1.
TEST(HullRegressions, DryTransomTerms) {
  Fixture f;
  f.hh.transom_length = 0.0;
  f.hh.transom_factor = 1.0;
  f.hh.transom_decay = 1.0;
  f.hh.transom_slope_term = 0.0;
  PitchRegressors p;
  fill_pitch_terms(f.hh, f.layers, f.balance, f.keel, f.att, p);
  ResistanceRegressors r;
  fill_resist_terms(f.hh, f.layers, f.balance, 0.0, r);
  EXPECT_EQ(r.resist_terms[28], 0.0);
  EXPECT_EQ(r.resist_terms[32], 1.0);
  for (int b = 1; b <= 15; ++b) {
    const double fb = (b + 1) * 0.05;
    (void)eval_pitch_band(b, p);
    EXPECT_EQ(p.pitch_terms[39], 1.0 / (fb * fb)) << "band " << b;
    (void)eval_resistance_band(b, f.hh, f.keel, r);
    EXPECT_EQ(r.resist_terms[29], 1.0 / (fb * fb)) << "band " << b;
  }
}

// The routines' results are their bands' interpolation: at a band Froude
// number the band value (resistance times q_water), below 0.10 band 1.
TEST(HullRegressions, RoutinesReturnTheBandValuesAtTheBands) {
  Fixture f;
  const double pitch = 0.004;
  for (int b : {1, 4, 7, 11, 14}) {
    f.state.froude_number = (b + 1) * 0.05;
    PitchRegressors p;
    const double angle = compute_dynamic_pitch_angle(f.hh, f.layers, f.balance, f.keel, f.att, f.state, p);
    PitchRegressors p1;
    fill_pitch_terms(f.hh, f.layers, f.balance, f.keel, f.att, p1);
    EXPECT_NEAR(angle, eval_pitch_band(b, p1), 1e-14) << "band " << b;
    ResistanceRegressors r;
    const double rr = compute_residuary_resistance(f.hh, f.layers, f.balance, f.keel, f.state, pitch, r);
    ResistanceRegressors r1;
    fill_resist_terms(f.hh, f.layers, f.balance, pitch, r1);
    EXPECT_NEAR(rr, eval_resistance_band(b, f.hh, f.keel, r1) * 4600.0, 1e-10 * (1.0 + rr)) << "band " << b;
  }
  f.state.froude_number = 0.06;
  ResistanceRegressors r;
  ResistanceRegressors r1;
  fill_resist_terms(f.hh, f.layers, f.balance, pitch, r1);
  EXPECT_EQ(compute_residuary_resistance(f.hh, f.layers, f.balance, f.keel, f.state, pitch, r),
            eval_resistance_band(1, f.hh, f.keel, r1) * 4600.0);
}

// Equal states give bit-identical results and regressor vectors, whatever ran
// before (a different state, or a block left dirty); no heap allocation.
TEST(HullRegressions, ResultsDependOnlyOnTheStateGivenAndNothingIsAllocated) {
  Fixture a;
  Fixture b;
  b.state.froude_number = 0.72;
  b.hh.transom_length = 0.0;
  b.keel.appendage_wave_area = 0.5;
  PitchRegressors p_fresh;
  ResistanceRegressors r_fresh;
  const double angle = compute_dynamic_pitch_angle(a.hh, a.layers, a.balance, a.keel, a.att, a.state, p_fresh);
  const double rr = compute_residuary_resistance(a.hh, a.layers, a.balance, a.keel, a.state, angle, r_fresh);

  PitchRegressors p;
  ResistanceRegressors r;
  p.pitch_terms.fill(1e3);
  r.resist_terms.fill(-1e3);
  const long before = testing::heap_allocations();
  (void)compute_dynamic_pitch_angle(b.hh, b.layers, b.balance, b.keel, b.att, b.state, p);
  (void)compute_residuary_resistance(b.hh, b.layers, b.balance, b.keel, b.state, 0.01, r);
  const double angle2 = compute_dynamic_pitch_angle(a.hh, a.layers, a.balance, a.keel, a.att, a.state, p);
  const double rr2 = compute_residuary_resistance(a.hh, a.layers, a.balance, a.keel, a.state, angle2, r);
  EXPECT_EQ(testing::heap_allocations(), before);
  EXPECT_EQ(angle2, angle);
  EXPECT_EQ(rr2, rr);
  EXPECT_TRUE(p.pitch_terms == p_fresh.pitch_terms);
  EXPECT_TRUE(r.resist_terms == r_fresh.resist_terms);
  EXPECT_EQ(p.pitch_terms[40], 0.0);
}

// The hull-resistance phase of a force evaluation, run on the regression
// inputs with the body's squared-pressure integral and the dynamic pitch
// angle [rad] of the evaluation's earlier phases: body_wave_ratio from that
// integral, the regression at that angle (entry 33 is the angle as given, not
// its degrees), and below Fn 0.1, where the evaluation passes no angle, band
// 1 times q_water times (Fn / 0.1)^3, which takes it smoothly to zero at
// rest; from 0.1 on the regression's value unscaled.  A bare hull (no
// appendage wave area) keeps band 1 of these inputs positive.
TEST(HullResistancePhase, BelowFroudeNumberOneTenthBandOneFallsWithTheCube) {
  const HydroForcePhase* phase = nullptr;
  for (const HydroForcePhase& p : hydro_force_phases()) {
    if (std::string(p.name) == "hull resistance") phase = &p;
  }
  ASSERT_NE(phase, nullptr);
  Fixture f;
  f.keel.appendage_wave_area = 0.0;
  const double cp_squared = 0.02;
  auto setup = std::make_unique<SetupData>();
  auto work = std::make_unique<WorkingData>();
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out);
  struct Case {
    double fn, pitch;
  };
  for (const Case& c : {Case{0.0, 0.0}, Case{0.02, 0.0}, Case{0.05, 0.0}, Case{0.08, 0.0}, Case{0.0999, 0.0},
                        Case{0.1, 0.0}, Case{0.35, 0.004}}) {
    SCOPED_TRACE(::testing::Message() << "Fn " << c.fn);
    WorkingData& w = *work;
    w.heeled_hull = f.hh;
    w.hull_layers = f.layers;
    w.pitch = f.balance;
    w.keel = f.keel;
    w.boat = f.state;
    w.boat.froude_number = c.fn;
    HydroEvaluation e{*setup, w, units};
    e.scratch.cp_squared = cp_squared;
    e.scratch.pitch_regression = c.pitch;
    ASSERT_TRUE(phase->run(e).ok());
    const double rr = w.hydro_forces.residuary_resistance;
    EXPECT_NEAR(w.pitch.body_wave_ratio, c.fn * c.fn * cp_squared * 10.0 / (6.3 / 10.0), 1e-15);
    EXPECT_EQ(w.resistance_regressors.resist_terms[33], c.pitch);
    ResistanceRegressors r1;
    fill_resist_terms(f.hh, f.layers, w.pitch, c.pitch, r1);
    if (c.fn < 0.1) {
      const double band_1 = eval_resistance_band(1, f.hh, f.keel, r1) * 4600.0;
      ASSERT_GT(band_1, 0.0);
      const double f3 = (c.fn / 0.1) * (c.fn / 0.1) * (c.fn / 0.1);
      EXPECT_NEAR(rr, band_1 * f3, 1e-12 * band_1);
    } else {
      EXPECT_EQ(rr, std::max(0.0, compute_residuary_resistance(f.hh, f.layers, w.pitch, f.keel, w.boat, c.pitch, r1)));
      EXPECT_GT(rr, 0.0);
    }
  }
}

}  // namespace
}  // namespace brevanto
