// The trim objective: one set of trims X1..X4 turned into minus the figure
// of merit of the sailing state they reach, with one console row.
//
// evaluate_trim(ctx) runs, in order:
//  1. The headsail clew and sheeting solve (it may lower X4 in place).  A
//     failure returns f = 1.0, iflag 1, with no console row and ispike not
//     written.
//  2. The coupled solve from the best state (sails/coupled_solve.hpp).  No
//     solution: f = 1.0, iflag 1, the row "      no convergence".
//  3. More spikes than max_spikes once the run has counted more than 15
//     coupled solves: f = 1.0, iflag 1, the row "too many spikes    " with
//     the heel of the rejected solution.
//  4. The solution becomes the sailing state and the working distributions;
//     the hydrodynamic force assembly and the sail force model run once more
//     there.  Either failing there fails the evaluation like step 2 (the
//     forces of an earlier state are never reported).
//  5. Rig clearance: the shroud (when shroud_enable > 0), then the spreaders
//     (when spreader_station != 0); a clash gives f = 1.0, iflag 10 and the
//     row "shroud cuts into jib-foot" or "spreader intrudes into headsail",
//     before anything below.
//  6. The sail heeling moment becomes the total with keel, rudders and hull.
//  7. PENALTY = (r1 + r2 + r3 + r4)/j_ref^2 + 0.02 ispike, the r the
//     roughness of degree-4 fits of Wi-main and Ui-main over the mainsail
//     strips 3..31 and of Wi-jib and Ui-jib over the headsail strips 1..n,
//     n = min(clew station + 1, 31), against the strip heights.
//  8. F_merit = (1 - PENALTY) V_boat in knots; f = -F_merit, iflag 0.
//  9. A new best when f < best_objective strictly and ispike <= 10: the
//     best objective, the whole FlowState, the trims and the fewest spikes
//     of a best are kept, and the row ends in " new best value".  A
//     solution with PENALTY 1 or more is no physical sail flow (F_merit 0 or
//     below): its row ends in "sail flow not physical" instead, never in
//     " new best value".  It is still kept as the best while no physical
//     state has been found (F_merit ranks every physical state above it),
//     so that the next solves start from it and move away.
// Console rows (fixed fields, X1..X4 in columns 1..40):
//   completed   (4F10.6,F10.3,2F10.4,I4,A16) heel deg, V_boat kn, F_merit,
//               ispike[, " new best value"]
//   not physical (4F10.6,F10.3,2F10.4,I4,A24) the same items, then
//               "sail flow not physical" in columns 75..98
//   no solution (4F10.6,TR10,A23); too many spikes (4F10.6,F10.3,A27);
//   clearance   (4F10.6,TR3,A31,I3) with the text only.
// Nothing is allocated but the console rows' text.
#pragma once

#include "numerics/broyden_solver.hpp"
#include "sails/coupled_residual.hpp"
#include "state/flow_state.hpp"
#include "state/trim_vector.hpp"
#include "textio/units.hpp"

namespace brevanto {

struct SetupData;
struct WorkingData;

// Sees every coupled residual the trim evaluation's solves evaluate, with
// the working data it left (for comparisons of runs; the program has none).
class ResidualObserver {
 public:
  virtual ~ResidualObserver() = default;
  virtual void residual_evaluated(const double* x, const double* r, const WorkingData& work) = 0;
};

// Working storage of the coupled and sails-alone solves (about 0.5 MB):
// made once per run, reused by every evaluation.
// It also holds the reuse of force evaluations at one sailing state and
// trims, which every solver entry and every sail build clears first.
struct TrimSolveWorkspace {
  BroydenWorkspace<kCoupledUnknowns> coupled;
  BroydenWorkspace<kStripFlowUnknowns> strip;
  ForceReuse reuse;
  ResidualObserver* observer = nullptr;
};

inline constexpr int kTrimCompleted = 0;
inline constexpr int kTrimFailed = 1;
inline constexpr int kTrimClearanceViolated = 10;

// PENALTY from which a flow solution is not physical: F_merit is then zero
// or below.
inline constexpr double kUnphysicalPenalty = 1.0;

struct TrimResult {
  int ispike = 0;
  bool ispike_written = false;  // false only when the clew solve failed
  double f = 1.0;               // minus F_merit, 1.0 on failure
  int iflag = kTrimFailed;
};

// What one evaluation reads and writes.
struct TrimEvaluationContext {
  const SetupData& setup;
  WorkingData& work;
  TrimVector& trims;
  BestFlowState& best;
  FlowControl& control;
  HydroForceAssembly& hydro;
  TrimSolveWorkspace& workspace;
  textio::Units& units;
};

TrimResult evaluate_trim(const TrimEvaluationContext& ctx);

// One console row of an evaluation; the values a row does not show are
// ignored.
enum class TrimRow { completed, new_best, not_physical, no_solution, too_many_spikes, shroud_clash, spreader_clash };
void write_trim_row(textio::Units& units, TrimRow row, const TrimVector& trims, double heel_deg, double knots,
                    double f_merit, int ispike);

// PENALTY of a solution without its spike term: the roughness of the four
// distributions of x over the strip heights, divided by j_ref^2.
double distribution_roughness(const FlowVector& x, const RangeArray<double, 1, 31>& main_z,
                              const RangeArray<double, 1, 31>& jib_z, int clew_station, double j_ref);

}  // namespace brevanto
