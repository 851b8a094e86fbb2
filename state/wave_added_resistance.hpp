// WaveAddedResistance: sea state and added resistance in waves.
//
// Case part, written by read_case_file: TWA (degrees), CLIMAT, fetch_or_hs,
// duration_or_tp, kyy and, for CLIMAT 2, wave_height and peak_period.  The
// wave-response tables and the added resistance are added by the hydro
// subsystem.
#pragma once

namespace brevanto {

struct WaveAddedResistance {
  double TWA = 0.0;             // true wind angle, degrees
  int CLIMAT = 0;               // 0 flat water, 1 JONSWAP from fetch and duration, 2 Bretschneider
  double fetch_or_hs = 0.0;     // CLIMAT 1: fetch, m; CLIMAT 2: significant wave height, m
  double duration_or_tp = 0.0;  // CLIMAT 1: wind duration, s; CLIMAT 2: peak period, s
  double kyy = 0.0;             // pitch radius of gyration, m
  double wave_height = 0.0;     // m (CLIMAT 2)
  double peak_period = 0.0;     // s (CLIMAT 2)

  // Form ratios of the upright hull for the wave-response model (upright
  // hydrostatics).
  double lwl_vol_ratio = 0.0;   // lwl / canoe_volume^(1/3)
  double lwl_bwl_ratio = 0.0;   // lwl / bwl
  double bwl_tc_ratio = 0.0;    // bwl / tc
  double kyy_ratio = 0.0;       // kyy / lwl
  double cp_upright = 0.0;      // prismatic coefficient canoe_volume / (ax_upright * lwl)
  double turbulence_const = 0.0;  // near-surface turbulence term; 5.8053e-05 on flat water
};

}  // namespace brevanto
