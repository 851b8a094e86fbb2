// PolarFamilyA .. PolarFamilyD: the built-in sail-section polar tables and
// the rational-spline data of their curves.
//
// The node tables are built-in data, copied in by load_builtin_polar_tables
// at start-up; the spline sets are then made once by setup_polar_splines and
// everything is read-only afterwards.
//
// Family A (mainsail section behind a round mast): 120 curves of 14 nodes,
// one per grid point (Reynolds node i = 1..6, chord-angle node j = 1..4,
// mast-ratio node k = 1..5), the Reynolds node varying fastest; curve
// polar_a_curve(i, j, k) is column polar_a_curve(i, j, k) of every node table.
// Families B, C, D (headsail sections): 50, 45 and 24 curves of 18 nodes,
// one per grid point (camber node b, Reynolds node a), the camber node
// varying fastest.
//
// A spline set holds per curve N slots of four interval coefficients (the
// first N-1 filled, the last is the set-up's working column) and N tensions
// (the first N-1 filled), in the layout the rational-spline evaluators read.
#pragma once

#include "numerics/index_array.hpp"

namespace brevanto {

template <int N, int Curves>
struct PolarSplineSet {
  RangeArray2<double, 1, 4 * N, 1, Curves> coef{};
  RangeArray2<double, 1, N, 1, Curves> tens{};
};

// ---- Family A --------------------------------------------------------------

inline constexpr int kPolarANodes = 14;
inline constexpr int kPolarAReynoldsNodes = 6;
inline constexpr int kPolarAChordNodes = 4;
inline constexpr int kPolarAMastNodes = 5;
inline constexpr int kPolarACurves = kPolarAReynoldsNodes * kPolarAChordNodes * kPolarAMastNodes;  // 120

// Column of the curve of grid point (Reynolds node i, chord-angle node j,
// mast-ratio node k), all counted from 1.
constexpr int polar_a_curve(int i, int j, int k) {
  return i + kPolarAReynoldsNodes * (j - 1) + kPolarAReynoldsNodes * kPolarAChordNodes * (k - 1);
}

struct PolarFamilyA {
  using NodeTable = RangeArray2<double, 1, kPolarANodes, 1, kPolarACurves>;
  NodeTable polar_a_angle{};  // angle of attack, degrees; first node at zero lift
  NodeTable polar_a_lift{};   // lift coefficient
  NodeTable polar_a_drag{};   // drag coefficient
  NodeTable polar_a_aux{};    // camber ratio the soft section takes (depth/chord)
  // Reynolds-number axis as decimal logarithms, shared with families B, C, D.
  RangeArray<double, 1, kPolarAReynoldsNodes> polar_log10_re{};
  // Mast-ratio axis: mast diameter over chord.
  RangeArray<double, 1, kPolarAMastNodes> polar_a_p4{};
  // Angle shift s (degrees) and scale g of each grid point, by polar_a_curve.
  RangeArray<double, 1, kPolarACurves> polar_a_band1{};
  RangeArray<double, 1, kPolarACurves> polar_a_band2{};
};

// Splines over (polar_a_angle, polar_a_lift) and (polar_a_angle, polar_a_drag).
struct PolarFamilyACoef {
  PolarSplineSet<kPolarANodes, kPolarACurves> lift{};
  PolarSplineSet<kPolarANodes, kPolarACurves> drag{};
};

// ---- Families B, C, D ------------------------------------------------------

inline constexpr int kPolarHeadsailNodes = 18;
inline constexpr int kPolarBCambers = 10;
inline constexpr int kPolarBReynolds = 5;
inline constexpr int kPolarCCambers = 9;
inline constexpr int kPolarCReynolds = 5;
inline constexpr int kPolarDCambers = 6;
inline constexpr int kPolarDReynolds = 4;
inline constexpr int kPolarBCurves = kPolarBCambers * kPolarBReynolds;  // 50
inline constexpr int kPolarCCurves = kPolarCCambers * kPolarCReynolds;  // 45
inline constexpr int kPolarDCurves = kPolarDCambers * kPolarDReynolds;  // 24

// Column of the curve of grid point (camber node b, Reynolds node a).
constexpr int polar_b_curve(int b, int a) { return b + kPolarBCambers * (a - 1); }
constexpr int polar_c_curve(int b, int a) { return b + kPolarCCambers * (a - 1); }
constexpr int polar_d_curve(int b, int a) { return b + kPolarDCambers * (a - 1); }

// Reynolds node a of families B, C, D is entry a + 1 of polar_log10_re.

struct PolarFamilyB {
  using NodeTable = RangeArray2<double, 1, kPolarHeadsailNodes, 1, kPolarBCurves>;
  using SplineSet = PolarSplineSet<kPolarHeadsailNodes, kPolarBCurves>;
  NodeTable polar_b_angle0{};  // angle above zero lift, degrees: 0 .. 23
  NodeTable polar_b_lift{};
  NodeTable polar_b_drag{};
  NodeTable polar_b_angle{};   // geometric angle, degrees: polar_b_angle0 - Z
  RangeArray2<double, 1, kPolarBCambers, 1, kPolarBReynolds> polar_b_zero_lift{};  // Z(b, a), degrees
  struct Splines {
    SplineSet lift{};        // (geometric angle, lift)
    SplineSet drag{};        // (geometric angle, drag)
    SplineSet lift_above_zero{};  // (angle above zero lift, lift)
    SplineSet drag_above_zero{};  // (angle above zero lift, drag)
  } polar_b_splines{};
};

struct PolarFamilyC {
  using NodeTable = RangeArray2<double, 1, kPolarHeadsailNodes, 1, kPolarCCurves>;
  using SplineSet = PolarSplineSet<kPolarHeadsailNodes, kPolarCCurves>;
  NodeTable polar_c_angle{};   // geometric angle, degrees
  NodeTable polar_c_lift{};
  NodeTable polar_c_drag{};
  RangeArray2<double, 1, kPolarCCambers, 1, kPolarCReynolds> polar_c_zero_lift{};
  NodeTable polar_c_angle0{};  // angle above zero lift, degrees: 0 .. 20
  // Family C has no drag spline on the scale above zero lift.
  struct Splines {
    SplineSet lift{};
    SplineSet drag{};
    SplineSet lift_above_zero{};
  } polar_c_splines{};
};

struct PolarFamilyD {
  using NodeTable = RangeArray2<double, 1, kPolarHeadsailNodes, 1, kPolarDCurves>;
  using SplineSet = PolarSplineSet<kPolarHeadsailNodes, kPolarDCurves>;
  NodeTable polar_d_angle0{};  // angle above zero lift, degrees: 0 .. 20
  NodeTable polar_d_lift{};
  NodeTable polar_d_drag{};
  NodeTable polar_d_angle{};
  RangeArray2<double, 1, kPolarDCambers, 1, kPolarDReynolds> polar_d_zero_lift{};
  struct Splines {
    SplineSet lift{};
    SplineSet drag{};
    SplineSet lift_above_zero{};
    SplineSet drag_above_zero{};
  } polar_d_splines{};
};

}  // namespace brevanto
