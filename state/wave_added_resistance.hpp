// WaveAddedResistance: sea state and added resistance in waves.
//
// Case part, written by read_case_file: TWA (degrees), CLIMAT, fetch_or_hs,
// duration_or_tp, kyy and, for CLIMAT 2, wave_height and peak_period.  The
// wave-response tables, the added resistance by Froude number and the
// turbulence constant are written once at start-up by
// compute_wave_added_resistance.  The added resistance at the evaluated
// Froude number is WaveAddedResistanceState.
#pragma once

#include <array>
#include <cstddef>

#include "numerics/index_array.hpp"

namespace brevanto {

// Regression coefficients of the added-resistance response, indexed
// (j, c, h, n, m) with the first index running fastest:
//   j = 1..36 wave-length column, c = 1..10 coefficient of the response
//   polynomial, h = 1..5 heading block (true wind angle 100 - 20h degrees),
//   n = 1..6 Froude group (Fn = 0.15 + 0.05n), m = 1..3 radius-of-gyration
//   table (kyy/lwl = 0.15 + 0.05m).
struct WaveResponseTable {
  static constexpr int columns = 36;
  static constexpr int coefficients = 10;
  static constexpr int headings = 5;
  static constexpr int froude_groups = 6;
  static constexpr int gyration_tables = 3;
  static constexpr std::size_t count =
      static_cast<std::size_t>(columns) * coefficients * headings * froude_groups * gyration_tables;

  std::array<double, count> values{};

  double& operator()(int j, int c, int h, int n, int m) { return values[offset(j, c, h, n, m)]; }
  const double& operator()(int j, int c, int h, int n, int m) const { return values[offset(j, c, h, n, m)]; }

  static std::size_t offset(int j, int c, int h, int n, int m) {
    BREVANTO_INDEX_CHECK(j, 1, columns);
    BREVANTO_INDEX_CHECK(c, 1, coefficients);
    BREVANTO_INDEX_CHECK(h, 1, headings);
    BREVANTO_INDEX_CHECK(n, 1, froude_groups);
    BREVANTO_INDEX_CHECK(m, 1, gyration_tables);
    return static_cast<std::size_t>(
        (j - 1) + columns * ((c - 1) + coefficients * ((h - 1) + headings * ((n - 1) + froude_groups * (m - 1)))));
  }
};

struct WaveAddedResistance {
  double TWA = 0.0;             // true wind angle, degrees
  int CLIMAT = 0;               // 0 flat water, 1 JONSWAP from fetch and duration, 2 Bretschneider
  double fetch_or_hs = 0.0;     // CLIMAT 1: fetch, m; CLIMAT 2: significant wave height, m
  double duration_or_tp = 0.0;  // CLIMAT 1: wind duration, s; CLIMAT 2: peak period, s
  double kyy = 0.0;             // pitch radius of gyration, m
  double wave_height = 0.0;     // significant wave height Hs, m (case value for CLIMAT 2, from the wind for 1)
  double peak_period = 0.0;     // peak period Tp, s (case value for CLIMAT 2, from the wind for 1)
  WaveResponseTable delft_raw;  // response coefficients of the three wave-response tables

  // Form ratios of the upright hull for the wave-response model (upright
  // hydrostatics).
  double lwl_vol_ratio = 0.0;   // lwl / canoe_volume^(1/3)
  double lwl_bwl_ratio = 0.0;   // lwl / bwl
  double bwl_tc_ratio = 0.0;    // bwl / tc
  double kyy_ratio = 0.0;       // kyy / lwl
  double cp_upright = 0.0;      // prismatic coefficient canoe_volume / (ax_upright * lwl)
  RangeArray<double, 1, 6> raw_by_fn{};  // added resistance, N, at Fn = 0.20, 0.25, ..., 0.45
  double turbulence_const = 0.0;  // near-surface turbulence term; 5.8053e-05 on flat water
};

}  // namespace brevanto
