// The variables of the coupled sail and hull system and their best copy.
//
// FlowState: the 129 variables of the coupled system: four distributions of
// 31 induced velocities (1..31 Wi-main, 32..62 Wi-jib, 63..93 Ui-main,
// 94..124 Ui-jib), then heel/0.4, leeway/0.07, speed/3.0, sinkage/0.08 and
// trim/0.01 (125..129).  Rewritten by every coupled solve.
//
// BestFlowState: the FlowState of the best completed trim evaluation of the
// run, that evaluation's objective and its trims X1..X4.  The starting-state
// estimate clears 1..124 and writes 125..129; the run's restarts rewrite
// 125..127; every coupled solve after the first starts from it.  `found`
// tells whether any evaluation has qualified as the best (until then the
// objective holds its start value 1000 and the trims are not set).
//
// FlowControl: the counters of the coupled solve and the spike limits.
#pragma once

#include "numerics/index_array.hpp"
#include "state/trim_vector.hpp"

namespace brevanto {

inline constexpr int kFlowVariables = 129;
// The induced velocities fill 1..124; the sailing state follows, so 124 is
// also the 0-based position of heel in the solvers' vectors.
inline constexpr int kInducedVelocityVariables = 124;
inline constexpr int kHeelVariable = 125;
inline constexpr int kLeewayVariable = 126;
inline constexpr int kSpeedVariable = 127;
inline constexpr int kSinkageVariable = 128;
inline constexpr int kTrimVariable = 129;
static_assert(kHeelVariable == kInducedVelocityVariables + 1 && kTrimVariable == kFlowVariables);

// Scale of each sailing-state variable: heel = 0.4 * x(125) and so on.
inline constexpr double kHeelScale = 0.4;
inline constexpr double kLeewayScale = 0.07;
inline constexpr double kSpeedScale = 3.0;
inline constexpr double kSinkageScale = 0.08;
inline constexpr double kTrimScale = 0.01;

// The 129 unknowns in the FlowState layout.
using FlowVector = RangeArray<double, 1, kFlowVariables>;

struct FlowState {
  FlowVector x{};
};

struct BestFlowState {
  FlowVector x{};
  double best_objective = 1000.0;  // minus the best F_merit of the run
  bool found = false;              // an evaluation has qualified as the best
  TrimVector trims{};              // X1..X4 of that evaluation
};

struct FlowControl {
  int best_min_spikes = 20;  // fewest spikes of a new best state
  int flow_solve_count = 0;  // coupled solves so far in the run
  int strip_count = 31;      // headsail strips treated by spike repair and smoothing
  int max_spikes = 7;        // spike limit of a trim evaluation: 7, 12 or 20
};

}  // namespace brevanto
