// The Froude-band scheme shared by the hull's dynamic-pitch and
// residuary-resistance regressions.
//
// Both regressions were fitted separately at the 15 band Froude numbers
// F_b = (b + 1) 0.05, b = 1..15 (0.10 .. 0.80).  On the band axis a Froude
// number Fn sits at x = Fn/0.05 - 1, so band b sits at x = b.
//
// eval_band_value: intercept plus the band's eleven slot terms, each its
// coefficient times the regressor-vector entry its index names (an index of 0
// adds nothing, whatever the coefficient); the terms are added in slot order.
//
// interpolate_froude_bands: the value at Fn from the bands around it.  With
// q = Fn/0.05, k = q truncated toward zero and xq = q - 1:
//   k <= 1  (Fn below 0.10): the band-1 value itself;
//   k = 2   (0.10 to 0.15):  natural cubic spline through bands 1..4 at xq;
//   k = 3..14 (0.15 to 0.75): spline through bands k-2..k+1 at xq;
//   k = 15  (0.75 to 0.80):  jump rule on bands 14 and 15, then the spline
//                            through bands 12..15;
//   k >= 16 (0.80 and above): rule.extrapolate(Fn, B14, B15), with the two
//                            band values as evaluated (no jump rule).
// Jump rule: when |B15 - B14| > 1.1 |B14|, B15 is replaced by B14, so that
// 0.75 <= Fn < 0.80 gives B14 exactly (the spline returns the lower ordinate
// of an interval whose two ordinates are equal).  Compared by difference, a
// zero B14 replaces any non-zero B15 instead of dividing by zero.
// With rule.guarded, from k = 3 on the result is held between the values of
// the two bands that bracket xq (bands k-1 and k, after the jump rule): a
// spline value outside that range is replaced by the straight line between
// them.  The window for k = 2 is never guarded.
// band_value(b) is called once for every band the window needs, in ascending
// band order; it may set per-band regressor entries before forming the value.
// Floating-point truncation may put a Froude number exactly at a band value
// into the lower window (0.30/0.05 = 5.999999999999999); every window's
// spline passes through its band values, so the result is the band value to
// rounding either way.  No state, no allocation, no status.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numerics/cubic_spline.hpp"
#include "numerics/index_array.hpp"

namespace brevanto {

inline constexpr double kBandStep = 0.05;  // Froude-number spacing of the bands

// F_b = (b + 1) 0.05.
constexpr double band_froude_number(int b) { return (b + 1) * kBandStep; }

// c_0 + sum_j c_j t(e_j), j = 1..11, in slot order.  coef points at slot 0 of
// the band (12 values), index at slot 1 (11 values); terms is the regressor
// vector with its own numbering.
template <int Lo, int Hi>
double eval_band_value(const double* coef, const std::int32_t* index, const RangeArray<double, Lo, Hi>& terms) {
  double value = coef[0];
  for (int j = 1; j <= 11; ++j) {
    const std::int32_t e = index[j - 1];
    const double t = e == 0 ? 0.0 : terms[e];
    value += coef[j] * t;
  }
  return value;
}

struct FroudeBandRule {
  bool guarded = false;  // hold the result between its two bracketing bands (from Fn 0.15)
  // Value above the last band from the band-14 and band-15 values.
  double (*extrapolate)(double froude, double b14, double b15) = nullptr;
};

// The jump rule on the last band pair: B15 as the window uses it.
inline double apply_jump_rule(double b14, double b15) {
  return std::fabs(b15 - b14) > 1.1 * std::fabs(b14) ? b14 : b15;
}

template <class BandValue>
double interpolate_froude_bands(double froude, const FroudeBandRule& rule, BandValue&& band_value) {
  const double q = froude / kBandStep;
  if (q < 2.0) return band_value(1);  // k <= 1
  if (q >= 16.0) {                    // k >= 16
    const double b14 = band_value(14);
    const double b15 = band_value(15);
    return rule.extrapolate(froude, b14, b15);
  }
  const int k = static_cast<int>(q);  // 2..15, q truncated toward zero
  const double xq = q - 1.0;
  const int first = std::clamp(k - 2, 1, 12);  // the four bands of the window
  double x[4];
  double y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = first + i;
    y[i] = band_value(first + i);
  }
  if (k == 15) y[3] = apply_jump_rule(y[2], y[3]);
  double y2[4];
  setup_cubic_spline(4, x, y, y2);
  double value = eval_cubic_spline(4, x, y, y2, xq);
  if (rule.guarded && k >= 3) {
    const int lo = k - 1 - first;  // bracketing bands k-1 and k
    const double r_lo = y[lo];
    const double r_hi = y[lo + 1];
    if (value > std::fmax(r_lo, r_hi) || value < std::fmin(r_lo, r_hi)) {
      value = r_lo + (r_hi - r_lo) * (xq - x[lo]);
    }
  }
  return value;
}

}  // namespace brevanto
