#include "hydro/wave_added_resistance.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "numerics/rational_spline.hpp"
#include "numerics/romberg.hpp"
#include "textio/fatal_error.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

using textio::ReadItem;
using textio::ReadMode;
using textio::ReadStatus;

constexpr const char* kTableFiles[3] = {"INPUT\\DELFT_RAW_kyy0.2.TXT", "INPUT\\DELFT_RAW_kyy0.25.TXT",
                                        "INPUT\\DELFT_RAW_kyy0.3.TXT"};
constexpr const char* kTableNames[3] = {"DELFT_RAW_kyy0.2.TXT", "DELFT_RAW_kyy0.25.TXT", "DELFT_RAW_kyy0.3.TXT"};

// A table file holds the columns in three sections of 15, 15 and 6.
struct Section {
  int first;
  int count;
};
constexpr Section kSections[3] = {{1, 15}, {16, 15}, {31, 6}};
constexpr int kRowValues = 15;

// Below this x^4 (x = Tp f) the factor exp(-1.25/x^4) of both spectra is
// under e^-300 and the density is taken as zero: far below anything that
// counts in a sum with the peak, and it keeps the factor 1/x^5 finite for
// the longest waves of a short sea.
constexpr double kSpectrumX4Floor = 1.25 / 300.0;

// A spline value below this fraction of the largest one is taken as zero.
// Its share of the integral is far below the quadrature's tolerance, while
// the spline, whose tensions are raised step by step, cannot follow a fall of
// 60 and more orders of magnitude between neighbouring points next to the
// peak (a short sea whose peak lies beyond the shortest table waves, where
// the densities at the table frequencies sit far out on the exponential
// flank) and would end the run unsettled.
constexpr double kNegligibleFraction = 1e-30;

void drop_negligible(WaveFrequencies& y) {
  double largest = 0.0;
  for (int k = 1; k <= kWaveFrequencies; ++k) largest = std::max(largest, std::abs(y(k)));
  const double negligible = kNegligibleFraction * largest;
  for (int k = 1; k <= kWaveFrequencies; ++k) {
    if (std::abs(y(k)) < negligible) y(k) = 0.0;
  }
}

template <std::size_t... I>
std::array<ReadItem, sizeof...(I)> row_items(double* v, std::index_sequence<I...>) {
  return {ReadItem(v[I])...};
}

std::string number_text(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", x);
  return buf;
}

// The wave-length header of the kyy0.2 table must give positive lengths that
// grow from column to column, so that the frequencies exist and fall, and no
// longer than 100 waterline lengths (the tables end near 6).
constexpr double kLongestWaveRatio = 100.0;
// The response coefficients are regression coefficients of order one; one
// beyond this magnitude is no table value and could overflow the response.
constexpr double kLargestCoefficient = 1e4;

void check_wave_lengths(const textio::Units& units, int unit, const WaveLengthRatios& ratio, const Section& s) {
  for (int j = s.first; j < s.first + s.count; ++j) {
    const bool positive = ratio(j) > 0.0 && ratio(j) <= kLongestWaveRatio;
    const bool increasing = j == 1 || ratio(j) > ratio(j - 1);
    if (positive && increasing) continue;
    std::string found = number_text(ratio(j)) + " in column " + std::to_string(j);
    if (positive) found += " after " + number_text(ratio(j - 1));
    throw FatalError::input_abort("input error: " + units.describe(unit) + ", line " +
                                  std::to_string(units.record_number(unit)) +
                                  ": expected wave length/lwl values between 0 and 100 that increase from column to "
                                  "column, found " +
                                  found);
  }
}

// Every coefficient of a record lies within kLargestCoefficient.
void check_coefficients(const textio::Units& units, int unit, const double* row, const Section& s, int c) {
  for (int i = 0; i < s.count; ++i) {
    if (std::fabs(row[i]) <= kLargestCoefficient) continue;
    throw FatalError::input_abort("input error: " + units.describe(unit) + ", line " +
                                  std::to_string(units.record_number(unit)) + ": coefficient " + std::to_string(c) +
                                  " in column " + std::to_string(s.first + i) + " must lie between -10000 and 10000, found " +
                                  number_text(row[i]));
  }
}

// The items of one record: the section's count values from first on, read
// straight into their places, so that a value the record leaves out (a slash
// or an empty value) keeps what the place held.
std::span<const ReadItem> section_items(std::array<ReadItem, kRowValues>& items, double* first, int count) {
  for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)] = ReadItem(first[i]);
  return {items.data(), static_cast<std::size_t>(count)};
}

// Reads table m (1..3) from its unit into delft_raw(., ., ., ., m); the
// kyy0.2 table also gives the wave lengths.  Returns false when the first
// read meets the end of the file (missing or empty file); any later end of
// file or unreadable value ends the run.
bool read_wave_table(textio::Units& units, int m, WaveResponseTable& table, WaveLengthRatios& ratio) {
  const int unit = kWaveTableUnits[m - 1];
  double unused[kRowValues] = {};  // every item is pointed at its place before a read
  auto items = row_items(unused, std::make_index_sequence<kRowValues>{});
  bool first_read = true;
  for (const Section& s : kSections) {
    const ReadMode header_mode = first_read ? ReadMode::end_branch : ReadMode::abort;
    first_read = false;
    if (m == 1) {
      const auto header = section_items(items, &ratio(s.first), s.count);
      if (textio::read_list_items(units, unit, header_mode, header) == ReadStatus::end_of_file) return false;
      check_wave_lengths(units, unit, ratio, s);
    } else if (textio::read_list_items(units, unit, header_mode, {}) == ReadStatus::end_of_file) {
      return false;
    }
    for (int n = 1; n <= WaveResponseTable::froude_groups; ++n) {
      for (int h = 1; h <= WaveResponseTable::headings; ++h) {
        textio::read_list(units, unit);  // the block's title record
        for (int c = 1; c <= WaveResponseTable::coefficients; ++c) {
          // The columns of one coefficient lie side by side in the table.
          const auto row = section_items(items, &table(s.first, c, h, n, m), s.count);
          (void)textio::read_list_items(units, unit, ReadMode::abort, row);
          check_coefficients(units, unit, &table(s.first, c, h, n, m), s, c);
        }
      }
    }
  }
  return true;
}

// Integral of the rational spline through (f, y) from f(1) to f(39).
struct Integral {
  int spline_status = 0;
  QuadratureStatus quadrature = QuadratureStatus::ok;
  double value = 0.0;
  double error = 0.0;
};

Integral integrate_over_frequencies(const WaveFrequencies& f, const WaveFrequencies& y) {
  std::array<double, 4 * kWaveFrequencies> coef{};
  std::array<double, kWaveFrequencies> tens{};
  Integral out;
  out.spline_status =
      static_cast<int>(setup_rational_spline(kWaveFrequencies, f.data(), y.data(), coef.data(), tens.data()));
  if (out.spline_status != 0) return out;
  out.quadrature = integrate_romberg(f(1), f(kWaveFrequencies), y(1), y(kWaveFrequencies), kWaveFrequencies,
                                     f.data(), coef.data(), tens.data(), out.value, out.error);
  return out;
}

// Interpolation position between blocks lo and lo + 1 (lo within lo_min..lo_max),
// with the weight of block lo + 1 left unclamped.
struct Position {
  int lo;
  double weight;
};

Position block_position(double t, int lo_min, int lo_max) {
  const int lo = static_cast<int>(std::clamp(std::trunc(t), static_cast<double>(lo_min), static_cast<double>(lo_max)));
  return {lo, t - lo};
}

}  // namespace

double peak_period_from_wind(double u, double gravity, double fetch, double duration) {
  const double x_fetch = gravity * fetch / (u * u);
  const double x_duration = std::pow(gravity * duration / (68.8 * u), 1.5);
  const double x = std::min(x_fetch, x_duration);
  return 7.69 * (u / gravity) * std::pow(std::tanh(2.77e-07 * std::pow(x, 1.45)), 0.187);
}

void set_wave_frequencies(const WaveLengthRatios& ratio, double lwl, double gravity, double pi, double peak_period,
                          WaveFrequencies& f) {
  for (int k = 1; k <= 36; ++k) f(k) = std::sqrt(0.5 * gravity / (pi * lwl * ratio(37 - k)));
  const double f_end = 2.0 / peak_period;
  if (f_end > f(36)) {
    f(37) = f(36) + (f_end - f(36)) / 3.0;
    f(38) = f(36) + 2.0 * (f_end - f(36)) / 3.0;
    f(39) = f_end;
  } else {
    f(37) = 2.0 * f(36) - f(35);
    f(38) = 2.0 * f(37) - f(36);
    f(39) = 2.0 * f(38) - f(37);
  }
}

double bretschneider_spectrum(double f, double hs, double tp) {
  const double x = tp * f;
  const double x4 = x * x * x * x;
  if (x4 < kSpectrumX4Floor) return 0.0;
  return 0.31 * tp * hs * hs / (x4 * x) * std::exp(-1.25 / x4);
}

double jonswap_spectrum(double f, double tp, double u, double gravity, double pi) {
  const double x = tp * f;
  const double x4 = x * x * x * x;
  if (x4 < kSpectrumX4Floor) return 0.0;
  const double nu = u / (gravity * tp);
  const double jonswap_gamma = 5.87 * std::pow(nu, 0.86);
  const double jonswap_alpha = 0.0317 * std::pow(nu, 0.67);
  const double sigma = x <= 1.0 ? 0.0547 * std::pow(nu, 0.32) : 0.0783 * std::pow(nu, 0.16);
  const double r = std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sigma * sigma));
  const double two_pi = 2.0 * pi;
  const double f5 = f * f * f * f * f;
  return jonswap_alpha * gravity * gravity / (two_pi * two_pi * two_pi * two_pi) / f5 * std::exp(-1.25 / x4) *
         std::pow(jonswap_gamma, r);
}

void set_table_response(const WaveResponseTable& table, int h, int n, int m, const WaveAddedResistance& ratios,
                        WaveFrequencies& response) {
  const double r1 = ratios.lwl_vol_ratio;
  const double r2 = ratios.lwl_bwl_ratio;
  const double r3 = ratios.bwl_tc_ratio;
  const double r4 = ratios.cp_upright;
  const double terms[10] = {1.0, r1, r1 * r1, r1 * r1 * r1, r2, r2 * r2, r3, r4, r4 * r4, r4 * r4 * r4};
  for (int k = 1; k <= 36; ++k) {
    double sum = 0.0;
    for (int c = 1; c <= 10; ++c) sum += table(37 - k, c, h, n, m) * terms[c - 1];
    response(k) = sum;
  }
}

void extend_response(const WaveFrequencies& f, WaveFrequencies& response) {
  WaveFrequencies& r = response;
  const double slope = (r(36) - r(35)) / (f(36) - f(35));
  r(37) = r(36) + (f(37) - f(36)) * slope;
  r(38) = r(37) + (f(38) - f(37)) * slope;
  r(39) = r(38) + (f(39) - f(38)) * slope;
  if (r(39) < 0.0) {
    r(39) = 0.0;
    if (r(38) < 0.0) {
      r(38) = 0.0;
      r(37) = std::max(r(37), 0.0);
    }
  }
}

bool wave_turbulence_constant(double hs, double tp, double u, double d, const PhysicalConstants& constants,
                              double& value) {
  const double g = constants.gravity;
  const double c = g * tp / (2.0 * constants.pi);  // wave speed at the spectral peak
  const double z0 = 0.000138 * hs * std::pow(u / c, 2.66);
  if (!(z0 > 0.0) || z0 >= 10.0) return false;
  const double friction_velocity = 0.4 * u / std::log(10.0 / z0);
  const double q = friction_velocity / c;
  const double w = std::sqrt(constants.rho_air / constants.rho_water) * friction_velocity;
  double u_t = 0.0;
  if (q < 0.025) {
    u_t = 0.0;
  } else if (q < 0.075) {
    u_t = (10.0 * q - 0.25) * c;
  } else {
    u_t = 0.5 * c;
  }
  u_t = std::min(u_t, 8.0 * friction_velocity);
  double dissipation = 0.0;
  if (0.6 * hs >= d) {
    dissipation = 0.3 * hs * w * w * u_t / ((0.6 * hs) * (0.6 * hs));
  } else if (0.12 * u_t * hs / w >= d) {
    dissipation = 0.3 * hs * w * w * u_t / (d * d);
  } else {
    dissipation = 2.5 * w * w * w / d;
  }
  value = 0.73636 * std::pow(dissipation, 2.0 / 3.0);
  return true;
}

WaveResistanceStatus compute_wave_added_resistance(const PhysicalConstants& constants, const UprightHull& hull,
                                                   const WindProfile& wind, WaveAddedResistance& waves,
                                                   textio::Units& units) {
  for (int m = 1; m <= 3; ++m) units.open_input(kWaveTableUnits[m - 1], kTableFiles[m - 1]);
  WaveLengthRatios wave_length_ratio;
  for (int m = 1; m <= 3; ++m) {
    if (!read_wave_table(units, m, waves.delft_raw, wave_length_ratio)) {
      textio::write_list(units, textio::kConsoleOutput, std::string("file: ") + kTableNames[m - 1] + " does not exist",
                         " or is incomplete");
      return WaveResistanceStatus::table_missing;
    }
  }

  const double g = constants.gravity;
  const double u = wind.true_wind_speed;
  const double lwl = hull.lwl;
  const bool wind_sea = waves.CLIMAT == 1;
  if (wind_sea) waves.peak_period = peak_period_from_wind(u, g, waves.fetch_or_hs, waves.duration_or_tp);
  const double tp = waves.peak_period;

  WaveFrequencies f;
  set_wave_frequencies(wave_length_ratio, lwl, g, constants.pi, tp, f);
  WaveFrequencies wave_spectrum;
  for (int k = 1; k <= kWaveFrequencies; ++k) {
    wave_spectrum(k) =
        wind_sea ? jonswap_spectrum(f(k), tp, u, g, constants.pi) : bretschneider_spectrum(f(k), waves.wave_height, tp);
  }
  drop_negligible(wave_spectrum);
  if (wind_sea) {
    // Significant wave height of the wind sea from the spectrum's zeroth
    // moment over the frequencies of the tables.
    const Integral m0 = integrate_over_frequencies(f, wave_spectrum);
    if (m0.spline_status != 0) {
      textio::write_list(units, textio::kConsoleOutput, "wave spectrum: spline set-up failed, status",
                         m0.spline_status);
      return static_cast<WaveResistanceStatus>(m0.spline_status);
    }
    waves.wave_height = 4.0 * std::sqrt(std::max(m0.value, 0.0));
  }

  const Position heading = block_position((100.0 - waves.TWA) / 20.0, 1, 4);
  const Position gyration = block_position((waves.kyy_ratio - 0.15) / 0.05, 1, 2);

  // Response integrals of the two nearest heading blocks and gyration tables.
  RangeArray2<double, 1, 2, 1, 2> integral{};  // (heading block - lo + 1, table - lo + 1)
  WaveFrequencies response;
  WaveFrequencies product;
  for (int n = 1; n <= WaveResponseTable::froude_groups; ++n) {
    for (int dm = 0; dm <= 1; ++dm) {
      for (int dh = 0; dh <= 1; ++dh) {
        set_table_response(waves.delft_raw, heading.lo + dh, n, gyration.lo + dm, waves, response);
        extend_response(f, response);
        for (int k = 1; k <= kWaveFrequencies; ++k) product(k) = response(k) * wave_spectrum(k);
        drop_negligible(product);
        const Integral result = integrate_over_frequencies(f, product);
        if (result.spline_status != 0) {
          textio::write_list(units, textio::kConsoleOutput,
                             "added resistance in waves: spline set-up failed, status", result.spline_status);
          return static_cast<WaveResistanceStatus>(result.spline_status);
        }
        if (result.quadrature != QuadratureStatus::ok && result.error > 1e-8) {
          textio::write_list(units, textio::kConsoleOutput,
                             "added resistance in waves: integral not converged, error estimate", result.error);
          return WaveResistanceStatus::quadrature_not_converged;
        }
        integral(dh + 1, dm + 1) = result.value;
      }
    }
    const double a = integral(1, 1) + (integral(2, 1) - integral(1, 1)) * heading.weight;
    const double b = integral(1, 2) + (integral(2, 2) - integral(1, 2)) * heading.weight;
    waves.raw_by_fn(n) = 2.0 * constants.rho_water * g * lwl * (a + (b - a) * gyration.weight);
  }

  double turbulence = 0.0;
  if (!wave_turbulence_constant(waves.wave_height, tp, u, hull.drag_lever, constants, turbulence)) {
    if (!(waves.wave_height > 0.0)) {
      textio::write_list(units, textio::kConsoleOutput,
                         "sea state without wave energy at the frequencies of the wave-response tables:",
                         " significant wave height", waves.wave_height, "m");
    } else {
      textio::write_list(units, textio::kConsoleOutput, "sea state too steep for the wind:",
                         " wave roughness length reaches the 10 m reference height, Hs =", waves.wave_height,
                         "m, Tp =", tp, "s");
    }
    return WaveResistanceStatus::sea_state_out_of_range;
  }
  waves.turbulence_const = turbulence;
  return WaveResistanceStatus::ok;
}

}  // namespace brevanto
