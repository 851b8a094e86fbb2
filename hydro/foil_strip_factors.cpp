/*
 * Turns chords and thickness ratios into lift factors and CLmax limits, first for the eight keel
 * strips, then for the rudder. Both share the same two helpers, one working from Reynolds number
 * and one from thickness. The CLmax table and curvatures in foils are read here, so they must be
 * filled beforehand.
 */
#include "hydro/foil_strip_factors.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "textio/fatal_error.hpp"

namespace brevanto {

namespace {

// Lift factor of a section of the given family at Reynolds number re (> 0).
double reynolds_lift_factor(int section_code, double re) {
  const double x = std::log10(re);
  if (section_code == 63) return -0.00324967 * x * x + 0.08607117 * x + 0.5620922;
  if (section_code == 64) return -0.00961684 * x * x + 0.168129 * x + 0.302149;
  return 0.03133795 * x + 0.8035687;
}

// Section CLmax at thickness ratio t, before the keel's floor at zero.
double section_cl_max(const FoilStripData& foils, double t) {
  if (t <= 0.03) return 0.76;
  if (t < 0.18) {
    double c = 0.0;
    interpolate_clmax_thickness(foils, t, c);
    return 0.95 * c;
  }
  // At t = 0.18 this gives 0.95 * 1.49; it turns negative above t = 0.627.
  return 0.95 * (2.09 - t / 0.3);
}

[[noreturn]] void no_reynolds_number(const char* foil, double chord, double re_per_m) {
  char text[240];
  std::snprintf(text, sizeof text,
                "%s: chord %.4g m at %.4g per metre gives no positive Reynolds number; "
                "check the chords of the appendage file and the starting boat speed",
                foil, chord, re_per_m);
  throw FatalError::input_abort(text);
}

}  // namespace

void interpolate_clmax_thickness(const FoilStripData& foils, double tc, double& clmax) {
  constexpr RangeArray<double, 1, 5> knot{{{0.03, 0.06, 0.09, 0.12, 0.18}}};
  int i;
  // There is no lower bound: a tc below 0.03 extrapolates the first interval's cubic.
  if (tc < 0.06) {
    i = 1;
  } else if (tc < 0.09) {
    i = 2;
  } else if (tc < 0.12) {
    i = 3;
  } else if (tc <= 0.18) {
    i = 4;
  } else {
    return;
  }
  const double h = knot[i + 1] - knot[i];
  const double a = (knot[i + 1] - tc) / h;
  const double b = 1.0 - a;
  // The cubic terms vanish at a = 0 and a = 1, so knots return the table values. For tc = 0.045, h
  // = 0.03 and a = b = 0.5, making each curvature weight -0.375.
  clmax = a * foils.clmax_table[i] + b * foils.clmax_table[i + 1] +
          ((a * a * a - a) * foils.clmax_curvature[i] + (b * b * b - b) * foils.clmax_curvature[i + 1]) * h * h / 6.0;
}

void setup_foil_strip_factors(const KeelData& keel, const RudderData& rudder, const KeelStripGrid& grid,
                              double re_per_m, double pi, FoilStripData& foils) {
  double weighted_sum = 0.0;
  for (int n = 1; n <= 8; ++n) {
    const double re = keel.keel_chord[n] * re_per_m;
    // Written as a negation so that a NaN is caught too. Strips before the failing one have
    // already been written to foils.
    if (!(re > 0.0)) {
      char foil[32];
      std::snprintf(foil, sizeof foil, "keel strip %d", n);
      no_reynolds_number(foil, keel.keel_chord[n], re_per_m);
    }
    foils.keel_re_factor[n] = reynolds_lift_factor(keel.KSTYPE, re);
    weighted_sum += grid.strip_weight[n] * foils.keel_re_factor[n];
    foils.keel_cl_max[n] = std::max(section_cl_max(foils, keel.keel_tc[n]), 0.0);
  }
  // 0.0625 * pi is the pi/16 step of the spanwise sum. With weights 0.5 and cos(k pi/16) they
  // total about 5.077, and 1.0032 lifts the resulting 0.9968 to 1.
  foils.keel_lift_factor = 0.0625 * 1.0032 * pi * weighted_sum;

  const double rudder_chord = (rudder.rudder_chord_wl + rudder.rudder_chord_tip) / 2.0;
  const double rudder_re = rudder_chord * re_per_m;
  if (!(rudder_re > 0.0)) no_reynolds_number("rudder (mean of waterline and tip chords)", rudder_chord, re_per_m);
  // The rudder's section code is held in the keel data.
  foils.rudder_slope_factor = reynolds_lift_factor(keel.RSTYPE, rudder_re);
  foils.rudder_cl_limit = section_cl_max(foils, std::min(rudder.rudder_tc_root, rudder.rudder_tc_tip));
}

}  // namespace brevanto
