// Added resistance in waves: sea-state spectra against their closed forms,
// the wave frequencies against the deep-water dispersion relation, and the
// whole computation on small wave-response tables written here with
// responses whose integral is known.
#include "hydro/wave_added_resistance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "testing/example_case.hpp"
#include "testing/temp_folder.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

constexpr double kG = 9.8055;
constexpr double kPi = 3.141592653589793;

// Composite Simpson rule with n (even) panels.
double simpson(const std::function<double(double)>& fn, double a, double b, int n = 200000) {
  const double h = (b - a) / n;
  double s = fn(a) + fn(b);
  for (int i = 1; i < n; ++i) s += fn(a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
  return s * h / 3.0;
}

// Wave length/lwl of the 36 table columns (the layout of the example tables).
WaveLengthRatios table_wave_lengths() {
  const double v[36] = {0.25, 0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.65, 0.70, 0.75, 0.80,
                        0.85, 0.90, 0.95, 1.00, 1.05, 1.10, 1.15, 1.20, 1.25, 1.30, 1.40, 1.50,
                        1.60, 1.70, 1.80, 1.90, 2.00, 2.25, 2.50, 3.00, 3.50, 4.00, 5.00, 6.00};
  WaveLengthRatios r;
  for (int j = 1; j <= 36; ++j) r(j) = v[j - 1];
  return r;
}

// Deep-water frequency (Hz) of a wave of length lambda: lambda = g T^2 / (2 pi).
double deep_water_frequency(double lambda) { return std::sqrt(kG / (2.0 * kPi * lambda)); }

using CoefficientFn = std::function<double(int j, int c, int h, int n, int m)>;

// One wave-response table file in the program's layout: three sections
// (columns 1-15, 16-30, 31-36), each a header of wave lengths and, per
// Froude group and heading block, a title record and ten coefficient records.
std::string table_text(const WaveLengthRatios& header, const CoefficientFn& coef, int m) {
  const int first[3] = {1, 16, 31};
  const int count[3] = {15, 15, 6};
  std::string text;
  char buf[40];
  for (int s = 0; s < 3; ++s) {
    for (int j = first[s]; j < first[s] + count[s]; ++j) {
      std::snprintf(buf, sizeof buf, " %8.4f", header(j));
      text += buf;
    }
    text += "\n";
    for (int n = 1; n <= 6; ++n) {
      for (int h = 1; h <= 5; ++h) {
        text += "Fn group " + std::to_string(n) + " heading block " + std::to_string(h) + "\n";
        for (int c = 1; c <= 10; ++c) {
          for (int j = first[s]; j < first[s] + count[s]; ++j) {
            std::snprintf(buf, sizeof buf, " %.17g", coef(j, c, h, n, m));
            text += buf;
          }
          text += "\n";
        }
      }
    }
  }
  return text;
}

const char* const kFiles[3] = {"INPUT/DELFT_RAW_kyy0.2.TXT", "INPUT/DELFT_RAW_kyy0.25.TXT",
                               "INPUT/DELFT_RAW_kyy0.3.TXT"};

// A 10 m waterline hull in a Bretschneider sea of Hs 1 m, Tp 4.5 s.
struct Case {
  testing::TempFolder folder;
  PhysicalConstants constants;
  UprightHull hull;
  WindProfile wind;
  std::unique_ptr<WaveAddedResistance> waves = std::make_unique<WaveAddedResistance>();
  std::istringstream console_in;
  std::ostringstream console_out;

  Case() {
    constants.rho_water = 1025.0;
    constants.rho_air = 1.225;
    hull.lwl = 10.0;
    hull.drag_lever = 0.3;
    wind.true_wind_speed = 7.2;
    WaveAddedResistance& w = *waves;
    w.CLIMAT = 2;
    w.wave_height = 1.0;
    w.peak_period = 4.5;
    w.TWA = 40.0;
    w.kyy_ratio = 0.25;
    w.lwl_vol_ratio = 5.5;
    w.lwl_bwl_ratio = 3.3;
    w.bwl_tc_ratio = 6.2;
    w.cp_upright = 0.55;
  }

  void write_tables(const CoefficientFn& coef) {
    for (int m = 1; m <= 3; ++m) folder.write(kFiles[m - 1], table_text(table_wave_lengths(), coef, m));
  }

  WaveResistanceStatus run() {
    textio::Units units(console_in, console_out, folder.path());
    return compute_wave_added_resistance(constants, hull, wind, *waves, units);
  }

  // 2 rho g lwl: the factor from the response integral to newtons.
  double scale() const { return 2.0 * constants.rho_water * kG * hull.lwl; }
};

// Only coefficient 1 (the constant term) is set.
CoefficientFn constant_term(const std::function<double(int j, int h, int n, int m)>& value) {
  return [value](int j, int c, int h, int n, int m) { return c == 1 ? value(j, h, n, m) : 0.0; };
}

// ---------------------------------------------------------------------------
// Spectra

TEST(SeaSpectrum, BretschneiderZerothMomentAndPeak) {
  const double hs = 1.7;
  const double tp = 6.0;
  // Substituting u = 1.25/x^4 (x = Tp f) makes the moment elementary:
  // m0 = 0.31 Hs^2/5 (exp(-1.25/xb^4) - exp(-1.25/xa^4)); over all
  // frequencies 0.31 Hs^2/5, the constant 0.31 being 5/16 rounded, so
  // m0 = (0.31/0.3125) Hs^2/16.
  const auto s = [&](double f) { return bretschneider_spectrum(f, hs, tp); };
  EXPECT_NEAR(simpson(s, 1e-4, 20.0), 0.31 / 0.3125 * hs * hs / 16.0, 1e-6 * hs * hs);

  // The program's 39-point range for a 10 m waterline: longest table wave 6 lwl,
  // shortest 0.25 lwl, three more steps of the last spacing (2/Tp lies below).
  const double f1 = deep_water_frequency(60.0);
  const double f36 = deep_water_frequency(2.5);
  const double f35 = deep_water_frequency(3.0);
  const double f39 = f36 + 3.0 * (f36 - f35);
  const double xa = tp * f1;
  const double xb = tp * f39;
  const double part = 0.31 * hs * hs / 5.0 * (std::exp(-1.25 / std::pow(xb, 4)) - std::exp(-1.25 / std::pow(xa, 4)));
  EXPECT_NEAR(simpson(s, f1, f39), part, 1e-9);
  // A 6 s sea is long for a 10 m hull: the longest table wave (60 m) lies
  // near the spectral peak, and the range holds three quarters of the energy.
  EXPECT_NEAR(part / (0.31 / 5.0 * hs * hs), 0.7587, 1e-4);

  // The density peaks at the peak frequency 1/Tp.
  const double fp = 1.0 / tp;
  EXPECT_GT(s(fp), s(fp * 0.99));
  EXPECT_GT(s(fp), s(fp * 1.01));
  // Far below the peak the density is zero, without overflow.
  EXPECT_EQ(s(1e-80), 0.0);
}

TEST(SeaSpectrum, JonswapIsPiersonMoskowitzTimesThePeakEnhancement) {
  const double tp = 5.0;
  // At u/(g Tp) = (1/5.87)^(1/0.86) the peak enhancement gamma is 1: the
  // spectrum is alpha g^2 (2 pi)^-4 f^-5 exp(-1.25 (fp/f)^4), whose zeroth
  // moment is alpha g^2 Tp^4 / (5 (2 pi)^4).
  const double nu1 = std::pow(1.0 / 5.87, 1.0 / 0.86);
  const double u1 = nu1 * kG * tp;
  const double alpha1 = 0.0317 * std::pow(nu1, 0.67);
  const auto pm = [&](double f) { return jonswap_spectrum(f, tp, u1, kG, kPi); };
  const double m0 = alpha1 * kG * kG * std::pow(tp, 4) / (5.0 * std::pow(2.0 * kPi, 4));
  EXPECT_NEAR(simpson(pm, 1e-4, 20.0), m0, 1e-7 * m0);

  // A stronger wind at the same peak period: at the peak the density is the
  // Pierson-Moskowitz form of the new level alpha times gamma.
  const double u = 12.0;
  const double nu = u / (kG * tp);
  const double gamma = 5.87 * std::pow(nu, 0.86);
  const double alpha = 0.0317 * std::pow(nu, 0.67);
  const double fp = 1.0 / tp;
  const double pm_peak = alpha * kG * kG / std::pow(2.0 * kPi, 4) * std::pow(fp, -5) * std::exp(-1.25);
  EXPECT_NEAR(jonswap_spectrum(fp, tp, u, kG, kPi), gamma * pm_peak, 1e-12 * gamma * pm_peak);
  // Away from the peak the enhancement dies out (gamma^r, r -> 0).
  const double f = 2.0 * fp;
  const double pm_far = alpha * kG * kG / std::pow(2.0 * kPi, 4) * std::pow(f, -5) * std::exp(-1.25 / 16.0);
  EXPECT_NEAR(jonswap_spectrum(f, tp, u, kG, kPi), pm_far, 1e-6 * pm_far);

  // The peak is narrower on its low-frequency side: the width sigma of the
  // enhancement gamma^exp(-(x - 1)^2/(2 sigma^2)), recovered from the ratio
  // to the Pierson-Moskowitz form, is 0.0547 nu^0.32 below the peak and
  // 0.0783 nu^0.16 above it.
  for (const double x : {0.96, 1.04}) {
    SCOPED_TRACE(x);
    const double fx = x / tp;
    const double pm = alpha * kG * kG / std::pow(2.0 * kPi, 4) * std::pow(fx, -5) * std::exp(-1.25 / std::pow(x, 4));
    const double r = std::log(jonswap_spectrum(fx, tp, u, kG, kPi) / pm) / std::log(gamma);
    const double sigma = std::sqrt(-(x - 1.0) * (x - 1.0) / (2.0 * std::log(r)));
    EXPECT_NEAR(sigma, x < 1.0 ? 0.0547 * std::pow(nu, 0.32) : 0.0783 * std::pow(nu, 0.16), 1e-9);
  }
}

TEST(SeaSpectrum, PeakPeriodOfAWindSea) {
  const double u = 10.0;
  // Fully developed sea (endless fetch and duration): Tp = 7.69 U/g.
  EXPECT_NEAR(peak_period_from_wind(u, kG, 1e9, 1e9), 7.69 * u / kG, 1e-9);
  // Fetch-limited: the duration no longer matters once long enough, and the
  // other way round.
  const double fetch_limited = peak_period_from_wind(u, kG, 20.0 * 1852.0, 1e7);
  EXPECT_DOUBLE_EQ(peak_period_from_wind(u, kG, 20.0 * 1852.0, 2e7), fetch_limited);
  const double duration_limited = peak_period_from_wind(u, kG, 1e9, 2.0 * 3600.0);
  EXPECT_DOUBLE_EQ(peak_period_from_wind(u, kG, 2e9, 2.0 * 3600.0), duration_limited);
  // A longer fetch grows longer waves.
  EXPECT_GT(peak_period_from_wind(u, kG, 40.0 * 1852.0, 1e7), fetch_limited);
  EXPECT_LT(fetch_limited, 7.69 * u / kG);
}

// ---------------------------------------------------------------------------
// Frequencies and the response beyond the tables

TEST(WaveFrequencies, TableWavesOnDeepWaterThenUpToTwiceThePeakFrequency) {
  const WaveLengthRatios ratio = table_wave_lengths();
  const double lwl = 10.0;
  struct Row {
    double tp;
    bool up_to_two_over_tp;
  };
  for (const Row row : {Row{4.5, false}, Row{1.5, true}}) {
    SCOPED_TRACE(row.tp);
    WaveFrequencies f;
    set_wave_frequencies(ratio, lwl, kG, kPi, row.tp, f);
    // Longest wave first: the wave of frequency f(k) is ratio(37 - k) lwl long.
    for (int k = 1; k <= 36; ++k) EXPECT_NEAR(kG / (2.0 * kPi * f(k) * f(k)), ratio(37 - k) * lwl, 1e-12);
    if (row.up_to_two_over_tp) {
      const double step = (2.0 / row.tp - f(36)) / 3.0;
      EXPECT_NEAR(f(37), f(36) + step, 1e-14);
      EXPECT_NEAR(f(38), f(36) + 2.0 * step, 1e-14);
      EXPECT_DOUBLE_EQ(f(39), 2.0 / row.tp);
    } else {
      const double step = f(36) - f(35);
      for (int k = 37; k <= 39; ++k) EXPECT_NEAR(f(k) - f(k - 1), step, 1e-14);
    }
  }
}

TEST(WaveFrequencies, ResponseContinuesStraightAndIsCutAtZero) {
  WaveFrequencies f;
  for (int k = 1; k <= 39; ++k) f(k) = 0.1 * k;
  struct Row {
    const char* what;
    double r35, r36;
    double r37, r38, r39;
  };
  // Each step of f(37..39) equals the last table step, so the response moves
  // by r36 - r35 per point.
  const Row rows[] = {
      {"rising", 1.0, 2.0, 3.0, 4.0, 5.0},
      {"last point below zero: cut there only", 3.5, 2.5, 1.5, 0.5, 0.0},
      {"last two below zero: both cut, the first kept", 2.0, 1.2, 0.4, 0.0, 0.0},
      {"all three below zero: the first raised too", 1.0, -1.0, 0.0, 0.0, 0.0},
      {"rising through zero: the points below zero are kept", -3.5, -2.5, -1.5, -0.5, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WaveFrequencies r;
    r(35) = row.r35;
    r(36) = row.r36;
    extend_response(f, r);
    EXPECT_NEAR(r(37), row.r37, 1e-12);
    EXPECT_NEAR(r(38), row.r38, 1e-12);
    EXPECT_NEAR(r(39), row.r39, 1e-12);
  }
}

// ---------------------------------------------------------------------------
// Turbulence constant

TEST(WaveTurbulence, WorkedCasesOfTheThreeDissipationLaws) {
  PhysicalConstants k;
  k.rho_air = 1.225;
  k.rho_water = 1025.0;
  struct Row {
    const char* what;
    double hs, tp, u, d;
    double expected;
  };
  // Worked by hand: z0 = 0.000138 Hs (U/c)^2.66 with c = g Tp/(2 pi),
  // u* = 0.4 U/ln(10/z0), w = sqrt(rho_air/rho_water) u*, breaking-wave speed
  // u_t from u*/c, then the dissipation in the wave layer (d within 0.6 Hs),
  // just below it, or the wall layer (2.5 w^3/d), and 0.73636 eps^(2/3).
  const Row rows[] = {
      {"partly breaking, within the wave layer", 1.0, 4.5, 7.2, 0.3, 0.0010729087414585562},
      {"breaking, below the wave layer", 0.4, 2.0, 9.0, 0.3, 0.0038184719936879617},
      {"no breaking, wall layer", 0.2, 8.0, 5.0, 0.3, 6.234373193691714e-05},
      {"no breaking, within the wave layer", 1.0, 8.0, 5.0, 0.3, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    double value = -1.0;
    ASSERT_TRUE(wave_turbulence_constant(row.hs, row.tp, row.u, row.d, k, value));
    EXPECT_NEAR(value, row.expected, 1e-12 * std::max(row.expected, 1e-3));
  }
  // No wave roughness, or roughness up to the 10 m reference height: no
  // logarithmic wind profile.
  double value = 5.0;
  EXPECT_FALSE(wave_turbulence_constant(0.0, 4.5, 7.2, 0.3, k, value));
  EXPECT_FALSE(wave_turbulence_constant(10.0, 0.3, 20.0, 0.3, k, value));
  EXPECT_EQ(value, 5.0);
}

// ---------------------------------------------------------------------------
// The whole computation on written tables

TEST(WaveAddedResistanceRun, ConstantResponseGivesTheClosedFormSpectrumIntegral) {
  Case t;
  // Every coefficient set, the same in every column and block: the response
  // is the polynomial in the form ratios, constant over frequency.
  const double k[10] = {0.5, 0.1, -0.01, 0.001, 0.2, -0.02, 0.05, 1.5, -0.7, 0.3};
  t.write_tables([&](int, int c, int, int, int) { return k[c - 1]; });
  ASSERT_EQ(t.run(), WaveResistanceStatus::ok) << t.console_out.str();
  EXPECT_EQ(t.console_out.str(), "");

  const WaveAddedResistance& w = *t.waves;
  const double r1 = 5.5, r2 = 3.3, r3 = 6.2, r4 = 0.55;
  const double response = k[0] + k[1] * r1 + k[2] * r1 * r1 + k[3] * r1 * r1 * r1 + k[4] * r2 + k[5] * r2 * r2 +
                          k[6] * r3 + k[7] * r4 + k[8] * r4 * r4 + k[9] * r4 * r4 * r4;
  const double f1 = deep_water_frequency(60.0);
  const double f36 = deep_water_frequency(2.5);
  const double f39 = f36 + 3.0 * (f36 - deep_water_frequency(3.0));
  const double tp = 4.5;
  const double m0 = 0.31 / 5.0 * (std::exp(-1.25 / std::pow(tp * f39, 4)) - std::exp(-1.25 / std::pow(tp * f1, 4)));
  const double expected = t.scale() * response * m0;
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(w.raw_by_fn(n), expected, 2e-4 * expected) << "Froude group " << n;
  // The case's sea state is kept.
  EXPECT_EQ(w.wave_height, 1.0);
  EXPECT_EQ(w.peak_period, 4.5);
  EXPECT_GT(w.turbulence_const, 0.0);
  // The tables are kept in full, the last column of the last block included.
  EXPECT_EQ(w.delft_raw(36, 10, 5, 6, 3), k[9]);
}

TEST(WaveAddedResistanceRun, ResponseVaryingOverTheColumnsIsTakenShortestWaveLast) {
  Case t;
  t.waves->peak_period = 1.5;  // 2/Tp above the table frequencies
  // Response 1 + 2 f, f being the frequency of the column's wave: linear in
  // frequency, so its straight continuation beyond the tables is exact too.
  const WaveLengthRatios ratio = table_wave_lengths();
  t.write_tables(constant_term([&](int j, int, int, int) { return 1.0 + 2.0 * deep_water_frequency(ratio(j) * 10.0); }));
  ASSERT_EQ(t.run(), WaveResistanceStatus::ok) << t.console_out.str();

  const double f1 = deep_water_frequency(60.0);
  const double f39 = 2.0 / 1.5;
  const double integral =
      simpson([](double f) { return (1.0 + 2.0 * f) * bretschneider_spectrum(f, 1.0, 1.5); }, f1, f39, 20000);
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(t.waves->raw_by_fn(n), t.scale() * integral, 2e-3 * t.scale() * integral);
}

TEST(WaveAddedResistanceRun, InterpolatesAndExtrapolatesInHeadingAndGyration) {
  // Reference: response 1 everywhere.
  Case ref;
  ref.write_tables(constant_term([](int, int, int, int) { return 1.0; }));
  ASSERT_EQ(ref.run(), WaveResistanceStatus::ok);
  const double unit_integral = ref.waves->raw_by_fn(1);

  // Response h^2 + 3 m^2 + n: a separable, non-linear function of the heading
  // block h, the gyration table m and the Froude group n, so the two-way
  // interpolation is the sum of the interpolations in h^2 and in 3 m^2.
  struct Row {
    double twa;
    double kyy_ratio;
    double heading_part;   // h^2 at the case's heading
    double gyration_part;  // 3 m^2 at the case's kyy/lwl
  };
  const Row rows[] = {
      {80.0, 0.25, 1.0, 12.0},   // 80-degree block alone; kyy0.25 table alone
      {0.0, 0.20, 25.0, 3.0},    // 0-degree block alone; kyy0.2 table alone
      {50.0, 0.30, 6.5, 27.0},   // halfway between 60 and 40 degrees
      {10.0, 0.225, 20.5, 7.5},  // halfway between 20 and 0; between kyy0.2 and 0.25
      {120.0, 0.32, -5.0, 33.0},  // beyond 80 degrees: 1 - 2 (4 - 1); beyond kyy0.3: 3 (4 + 1.4 (9 - 4))
      {180.0, 0.10, -14.0, -15.0},  // 1 - 5 (4 - 1); 3 (1 - 2 (4 - 1))
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "TWA " << row.twa << ", kyy/lwl " << row.kyy_ratio);
    Case t;
    t.waves->TWA = row.twa;
    t.waves->kyy_ratio = row.kyy_ratio;
    t.write_tables(constant_term([](int, int h, int n, int m) { return h * h + 3.0 * m * m + n; }));
    ASSERT_EQ(t.run(), WaveResistanceStatus::ok);
    for (int n = 1; n <= 6; ++n) {
      const double expected = unit_integral * (row.heading_part + row.gyration_part + n);
      EXPECT_NEAR(t.waves->raw_by_fn(n), expected, 1e-9 * unit_integral * 40.0) << "Froude group " << n;
    }
  }
}

TEST(WaveAddedResistanceRun, ShortSeaBeyondTheShortestTableWavesIsIntegrated) {
  // Peak periods of 1.2 to 2 s put the longest table waves far out on the
  // spectrum's exponential flank, where the density is of order 1e-200.
  // Shorter still, the spectral peak lies beyond the table frequencies and
  // the density there falls by 70 and more orders of magnitude between
  // neighbouring points.
  for (const double tp : {0.3, 0.36, 0.45, 0.6, 0.8, 1.0, 1.2, 1.33, 1.5, 1.75, 2.0}) {
    SCOPED_TRACE(tp);
    for (const double lwl : {10.0, 15.0, 25.0, 40.0}) {
      Case t;
      t.hull.lwl = lwl;
      t.waves->wave_height = 0.1;
      t.waves->peak_period = tp;
      t.write_tables(constant_term([](int, int, int, int) { return 1.0; }));
      ASSERT_EQ(t.run(), WaveResistanceStatus::ok) << "lwl " << lwl << t.console_out.str();
      EXPECT_GT(t.waves->raw_by_fn(1), 0.0);
    }
  }
}

TEST(WaveAddedResistanceRun, MissingOrEmptyTableIsNamedOnTheConsole) {
  for (int missing = 1; missing <= 3; ++missing) {
    for (const bool empty : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "table " << missing << (empty ? " empty" : " missing"));
      Case t;
      t.write_tables([](int, int c, int, int, int m) { return c + 10.0 * m; });
      const auto path = t.folder.path() / kFiles[missing - 1];
      if (empty) {
        t.folder.write(kFiles[missing - 1], "");
      } else {
        std::filesystem::remove(path);
      }
      EXPECT_EQ(t.run(), WaveResistanceStatus::table_missing);
      const char* name[3] = {"DELFT_RAW_kyy0.2.TXT", "DELFT_RAW_kyy0.25.TXT", "DELFT_RAW_kyy0.3.TXT"};
      EXPECT_EQ(t.console_out.str(), std::string(" file: ") + name[missing - 1] + " does not exist or is incomplete\n");
      // The tables before the missing one are read.
      for (int m = 1; m < missing; ++m) EXPECT_EQ(t.waves->delft_raw(36, 10, 5, 6, m), 10.0 + 10.0 * m);
      if (!empty) {
        EXPECT_FALSE(std::filesystem::exists(path)) << "a missing table is not created";
      }
    }
  }
}

TEST(WaveAddedResistanceRun, DamagedTableEndsTheRunNamingFileAndLine) {
  struct Row {
    const char* what;
    int table;
    std::function<std::string(std::string)> damage;
    const char* expected;  // part of the message
  };
  const Row rows[] = {
      {"ends early", 2, [](std::string s) { return s.substr(0, s.rfind('\n', s.size() - 2) + 1); },
       "DELFT_RAW_kyy0.25.TXT, after line 992"},
      {"unreadable value", 3,
       [](std::string s) { return s.replace(s.find('\n', s.find("heading block 3")) + 1, 4, " abc"); },
       "DELFT_RAW_kyy0.3.TXT, line 25"},
      {"wave lengths not increasing", 1,
       [](std::string s) { return s.replace(s.find("0.3000"), 6, "0.2000"); }, "DELFT_RAW_kyy0.2.TXT, line 1"},
      {"zero wave length in the last section", 1,
       [](std::string s) { return s.replace(s.find("   2.5000"), 9, "   0.0000"); },
       "DELFT_RAW_kyy0.2.TXT, line 663"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Case t;
    t.write_tables([](int, int c, int, int, int) { return c == 1 ? 1.0 : 0.0; });
    const std::string name = kFiles[row.table - 1];
    t.folder.write(name, row.damage(t.folder.read(name)));
    try {
      (void)t.run();
      ADD_FAILURE() << "the run goes on";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.kind(), FatalError::Kind::input_abort);
      EXPECT_NE(std::string(e.what()).find(row.expected), std::string::npos) << e.what();
    }
  }
}

TEST(WaveAddedResistanceRun, ColumnsLeftOutByASlashKeepNoValueOfAnotherRecord) {
  Case t;
  t.write_tables([](int, int c, int, int, int) { return static_cast<double>(c); });
  // Line 4 holds coefficient 2 of the first block (after the header, the
  // block's title and coefficient 1): a slash after two values ends the
  // read, and the other thirteen columns are not given.
  std::string text = t.folder.read(kFiles[0]);
  std::size_t line4 = 0;
  for (int i = 0; i < 3; ++i) line4 = text.find('\n', line4) + 1;
  text.replace(line4, text.find('\n', line4) - line4, " 2 2 /");
  t.folder.write(kFiles[0], text);
  ASSERT_EQ(t.run(), WaveResistanceStatus::ok) << t.console_out.str();
  const WaveResponseTable& raw = t.waves->delft_raw;
  for (int j = 1; j <= 15; ++j) {
    EXPECT_EQ(raw(j, 2, 1, 1, 1), j <= 2 ? 2.0 : 0.0) << "column " << j;
    EXPECT_EQ(raw(j, 1, 1, 1, 1), 1.0) << "column " << j;
    EXPECT_EQ(raw(j, 3, 1, 1, 1), 3.0) << "column " << j;
  }
  EXPECT_EQ(raw(16, 2, 1, 1, 1), 2.0);
}

TEST(WaveAddedResistanceRun, SeaStateOutOfRangeOfTheWindProfileIsReported) {
  Case t;
  t.write_tables(constant_term([](int, int, int, int) { return 1.0; }));
  // A 40 m sea of 1.5 s in a 40 m/s wind: roughness length above 10 m.
  t.waves->wave_height = 40.0;
  t.waves->peak_period = 1.5;
  t.wind.true_wind_speed = 40.0;
  EXPECT_EQ(t.run(), WaveResistanceStatus::sea_state_out_of_range);
  EXPECT_NE(t.console_out.str().find("sea state too steep for the wind"), std::string::npos) << t.console_out.str();
}

TEST(WaveAddedResistanceRun, WindSeaFromFetchAndDuration) {
  Case t;
  t.write_tables(constant_term([](int, int, int, int) { return 1.0; }));
  WaveAddedResistance& w = *t.waves;
  w.CLIMAT = 1;
  w.fetch_or_hs = 20.0 * 1852.0;
  w.duration_or_tp = 3.0 * 3600.0;
  w.wave_height = 0.0;
  w.peak_period = 0.0;
  t.wind.true_wind_speed = 10.0;
  ASSERT_EQ(t.run(), WaveResistanceStatus::ok) << t.console_out.str();

  const double tp = peak_period_from_wind(10.0, kG, 20.0 * 1852.0, 3.0 * 3600.0);
  EXPECT_DOUBLE_EQ(w.peak_period, tp);
  // Hs = 4 sqrt(m0) over the frequencies of the tables.
  const double f1 = deep_water_frequency(60.0);
  const double f36 = deep_water_frequency(2.5);
  const double f39 = 2.0 / tp > f36 ? 2.0 / tp : f36 + 3.0 * (f36 - deep_water_frequency(3.0));
  const double m0 = simpson([&](double f) { return jonswap_spectrum(f, tp, 10.0, kG, kPi); }, f1, f39, 20000);
  // The 39-point spline rounds the narrow JONSWAP peak a little.
  EXPECT_NEAR(w.wave_height, 4.0 * std::sqrt(m0), 3e-3 * 4.0 * std::sqrt(m0));
  // With response 1 the added resistance is 2 rho g lwl m0.
  EXPECT_NEAR(w.raw_by_fn(3), t.scale() * m0, 5e-3 * t.scale() * m0);
  EXPECT_GT(w.turbulence_const, 0.0);
}

TEST(WaveAddedResistanceRun, ExampleSeawayGrowsWithFroudeNumber) {
  // The example yacht's published hydrostatics (10.6 m, lwl 9.644 m) in the
  // example's Bretschneider sea (Hs 1.0 m, Tp 4.5 s, TWA 40, TWS 14 kn).
  const double lwl = 9.644, bwl = 2.96, tc = 0.478, volume = 5.216;
  PhysicalConstants constants;
  constants.rho_water = 1025.9;
  constants.rho_air = 1.225;
  UprightHull hull;
  hull.lwl = lwl;
  hull.drag_lever = 0.2;
  WindProfile wind;
  wind.true_wind_speed = 14.0 * 0.5144;
  auto waves = std::make_unique<WaveAddedResistance>();
  waves->CLIMAT = 2;
  waves->wave_height = 1.0;
  waves->peak_period = 4.5;
  waves->TWA = 40.0;
  waves->kyy_ratio = 2.35 / lwl;
  waves->lwl_vol_ratio = lwl / std::cbrt(volume);
  waves->lwl_bwl_ratio = lwl / bwl;
  waves->bwl_tc_ratio = bwl / tc;
  waves->cp_upright = 0.555;
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out, testing::example_case_folder());
  ASSERT_EQ(compute_wave_added_resistance(constants, hull, wind, *waves, units), WaveResistanceStatus::ok)
      << out.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_GT(waves->raw_by_fn(1), 0.0);
  for (int n = 2; n <= 6; ++n) EXPECT_GT(waves->raw_by_fn(n), waves->raw_by_fn(n - 1)) << "Froude group " << n;
  // Added resistance of a 10 m yacht in a 1 m sea: tens to a few hundred newtons.
  EXPECT_LT(waves->raw_by_fn(6), 2000.0);
  EXPECT_GT(waves->turbulence_const, 0.0);
}

}  // namespace
}  // namespace brevanto
