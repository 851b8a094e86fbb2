// Spikes in the induced-velocity distributions of a flow solution, and the
// least-squares parabola the coupled solve restarts from when they persist.
//
// repair_spikes(x, r, j_ref, jib_count_limit, jib_length) -> spike count
//   x: a 129-value state vector (FlowState layout; 1..124 are read), r: the
//   repaired distributions in the same layout 1..124.  Each of the four
//   blocks y (Wi-main, Ui-main, Wi-jib, Ui-jib, in that order; the headsail
//   blocks over their first jib_length strips) is scanned with
//   D(k) = y(k+1) - y(k); strip k is regular when |D(k) - D(k-1)| < 0.12 j_ref
//   and |D(k)| < j_ref.
//    - Head: from the first pair of equal slopes (|D(i+1) - D(i)| <
//      0.12 j_ref) the strips above it are extrapolated along D(i); they are
//      never counted.
//    - Runs: the strips between two regular anchors are bridged by the
//      straight line between them; a bridged strip more than 0.5 j_ref off
//      the line is a spike; the bridged strip nearest the line, when less
//      than 0.12 j_ref off, stays and the run is bridged through it.
//    - A run that reaches the foot is replaced by the slope before it,
//      its strips more than 0.5 j_ref off counted.
//    - Headsail strips at or below jib_count_limit (the first strip in the
//      deck's wind shadow) are repaired but not counted; with jib_length <
//      31 the strips below the clew are ramped linearly to zero at the foot.
//   Nothing is allocated; the result depends on the arguments alone.
//
// fit_parabola_31(y, a, b, c): y(i) ~ a i^2 + b i + c over the abscissae
//   i = 1..31, by the closed-form normal equations of those abscissae.
#pragma once

#include "numerics/index_array.hpp"
#include "state/flow_state.hpp"
#include "state/strip_arrays.hpp"

namespace brevanto {


using InducedVector = RangeArray<double, 1, kInducedVelocityVariables>;

// First element of each distribution in the state vector, less one.
inline constexpr int kWiMainOffset = 0;
inline constexpr int kWiJibOffset = 31;
inline constexpr int kUiMainOffset = 62;
inline constexpr int kUiJibOffset = 93;

[[nodiscard]] int repair_spikes(const FlowVector& x, InducedVector& r, double j_ref, int jib_count_limit,
                                int jib_length);

struct Parabola {
  double a = 0.0;  // coefficient of i^2
  double b = 0.0;  // of i
  double c = 0.0;  // constant
};

Parabola fit_parabola_31(const StripArray& y);

}  // namespace brevanto
