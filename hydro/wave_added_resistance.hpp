// Added resistance in waves: the wave-response tables, the sea-state
// spectrum and the response integrated over it.
//
// compute_wave_added_resistance runs once at start-up when the case sails in
// a seaway (CLIMAT 1 or 2).  It
//  1. opens units 7, 8, 9 on INPUT\DELFT_RAW_kyy0.2.TXT, ...kyy0.25.TXT and
//     ...kyy0.3.TXT (they stay connected) and reads the three tables of
//     response coefficients into waves.delft_raw; the wave-length/lwl header
//     of the kyy0.2 table gives the 36 wave lengths;
//  2. for CLIMAT 1 sets peak_period from the wind speed, fetch and duration;
//  3. forms 39 wave frequencies (the 36 table wave lengths on deep water, from
//     the longest wave to the shortest, and three more up to 2/Tp) and the
//     spectrum there: Bretschneider from Hs and Tp (CLIMAT 2) or the
//     JONSWAP-type wind-sea spectrum (CLIMAT 1), whose zeroth moment then
//     gives wave_height = 4 sqrt(m0); a density, or a response times
//     density, below 1e-30 of the largest of its 39 values is taken as zero;
//  4. for each Froude group, and for the two heading blocks and the two
//     radius-of-gyration tables nearest to the case, integrates response
//     times spectrum over the 39 frequencies (rational spline and Romberg
//     quadrature) and interpolates linearly to the case's true wind angle and
//     kyy/lwl (beyond the tabulated range the two nearest blocks are
//     extrapolated);
//  5. sets raw_by_fn (N, at Fn 0.20 ... 0.45) and turbulence_const.
//
// Reads: gravity, pi, rho_air, rho_water (PhysicalConstants); lwl and
// drag_lever (UprightHull); true_wind_speed (WindProfile); the case and
// form-ratio fields of WaveAddedResistance.
//
// Returns ok with delft_raw, raw_by_fn, turbulence_const (and for CLIMAT 1
// wave_height and peak_period) written.  Failures:
//  - table_missing: a table file is missing or empty; one console line
//    " file: DELFT_RAW_kyy0.2.TXT does not exist or is incomplete" (naming
//    that file) is written, the tables before it are read, nothing is
//    computed;
//  - a table that ends before its last record or holds a value that cannot be
//    read ends the run (FatalError::input_abort naming the unit, file and
//    line); so does a wave-length header value that is not positive or not
//    increasing from column to column;
//  - sea_state_out_of_range: the sea state has no wave energy between the
//    table frequencies (Hs = 0), or its wave roughness length reaches the
//    10 m reference height of the wind, so the near-surface wind profile
//    does not exist; one console line says which;
//  - spline_not_increasing, spline_tensions_not_settled: a spline set-up of
//    the spectrum or of response times spectrum failed;
//  - quadrature_not_converged: a response integral did not converge and its
//    error estimate exceeds 1e-8;
//  each of these three with one console line naming the failure.
// After a failure the result fields are not to be used; the caller takes the
// fatal path.
#pragma once

#include "numerics/index_array.hpp"
#include "state/physical_constants.hpp"
#include "state/upright_hull.hpp"
#include "state/wave_added_resistance.hpp"
#include "state/wind_profile.hpp"
#include "textio/units.hpp"

namespace brevanto {

enum class [[nodiscard]] WaveResistanceStatus : int {
  ok = 0,
  table_missing = 1,
  spline_not_increasing = 1,  // the spline set-up's own code
  sea_state_out_of_range = 2,
  spline_tensions_not_settled = 3,
  quadrature_not_converged = 100,
};

inline constexpr int kWaveTableUnits[3] = {7, 8, 9};
inline constexpr int kWaveFrequencies = 39;

using WaveFrequencies = RangeArray<double, 1, kWaveFrequencies>;
using WaveLengthRatios = RangeArray<double, 1, WaveResponseTable::columns>;

WaveResistanceStatus compute_wave_added_resistance(const PhysicalConstants& constants, const UprightHull& hull,
                                                   const WindProfile& wind, WaveAddedResistance& waves,
                                                   textio::Units& units);

// The pieces below are the steps of the computation, each on its own.

// Peak period (s) of a fetch- and duration-limited wind sea: wind speed u
// (m/s), fetch (m), duration (s).
double peak_period_from_wind(double u, double gravity, double fetch, double duration);

// The 39 frequencies (Hz): f(k), k = 1..36, the deep-water frequency of the
// wave of length ratio(37 - k)*lwl; then three points up to 2/Tp when that
// lies above f(36), else three more steps of the last spacing.  The ratios
// must be positive and increasing.
void set_wave_frequencies(const WaveLengthRatios& ratio, double lwl, double gravity, double pi, double peak_period,
                          WaveFrequencies& f);

// Bretschneider spectral density (m^2/Hz) at frequency f > 0 for Hs and Tp.
double bretschneider_spectrum(double f, double hs, double tp);

// JONSWAP-type wind-sea spectral density (m^2/Hz) at frequency f > 0 for peak
// period tp and wind speed u; the peak enhancement and the level follow from
// the ratio u/(g tp).
double jonswap_spectrum(double f, double tp, double u, double gravity, double pi);

// Response at the 36 table frequencies of heading block h, Froude group n and
// table m for the hull's form ratios: R(k) from column 37 - k.
void set_table_response(const WaveResponseTable& table, int h, int n, int m, const WaveAddedResistance& ratios,
                        WaveFrequencies& response);

// Continues the response straight on over f(37..39) with the slope of its
// last table interval; a negative value at f(39) is cut to zero, and then a
// negative value at f(38) too, with f(37) raised to zero as well.
void extend_response(const WaveFrequencies& f, WaveFrequencies& response);

// Near-surface turbulence constant of the boundary layer for the sea state
// (Hs, Tp), wind speed u and the depth d of the wetted-surface centroid.
// Returns false (value untouched) when the wave roughness length is not
// positive (Hs = 0) or reaches the 10 m reference height of the wind.
[[nodiscard]] bool wave_turbulence_constant(double hs, double tp, double u, double d,
                                            const PhysicalConstants& constants, double& value);

}  // namespace brevanto
