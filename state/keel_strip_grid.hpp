// KeelStripGrid: the eight spanwise keel strips, root (1) to tip (8).
//
// Filled once at start-up by init_spanwise_correction_table and read-only
// afterwards.  Strip i stands for keel station k = i - 1 at the span fraction
// strip_theta(i) = sin(k*pi/16); strip_eta(i) = strip_weight(i) = cos(k*pi/16)
// except strip_weight(1) = 0.5 (the root counts half in the span sums).
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

struct KeelStripGrid {
  RangeArray<double, 1, 8> strip_eta{};
  RangeArray<double, 1, 8> strip_weight{};
  RangeArray<double, 1, 8> strip_theta{};
  // Five correction values per strip at the abscissae span_correction_x.
  RangeArray2<double, 1, 5, 1, 8> span_correction{};
  RangeArray<double, 1, 5> span_correction_x{};
  // Natural cubic-spline second derivatives of each strip's five values.
  RangeArray2<double, 1, 5, 1, 8> span_correction_d2{};
  // Lifting-line influence matrix of the eight keel stations, A(i, j).
  RangeArray2<double, 1, 8, 1, 8> strip_matrix{};
};

}  // namespace brevanto
