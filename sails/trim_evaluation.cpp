/*
 * Scores one set of trims by solving the coupled sail and boat flow and turning the speed reached
 * into an objective to be minimised. evaluate_trim fixes the headsail clew first, then hands a
 * SailFlowModel to the coupled solve, which calls back into it for geometry, strip flow and the
 * coupled equations. Everything passes through the blocks that the context refers to: the solution
 * arrives in the flow vector, is spread into the working data, and only then feeds forces,
 * clearance, penalty and merit. Each of these steps reads what the one before it left, so their
 * order matters. The stored best state changes only after all of them have succeeded.
 */
#include "sails/trim_evaluation.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/least_squares.hpp"
#include "sails/coupled_solve.hpp"
#include "sails/induced_velocities.hpp"
#include "sails/influence_matrices.hpp"
#include "sails/jib_clew_solve.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/rig_clearance.hpp"
#include "sails/sail_forces.hpp"
#include "sails/strip_flow.hpp"
#include "state/run_state.hpp"
#include "textio/fixed_field.hpp"

namespace brevanto {

namespace {

// Legs' sail ends at this fraction of the chord for the first strip solve.
constexpr double kStripSolveChordFraction = 0.58;
// Solutions with more spikes never become the best.
constexpr int kMostSpikesOfBest = 10;
// Coupled solves of a run before too many spikes reject a solution.
constexpr int kSolvesBeforeSpikeLimit = 15;

// The real sail model under the coupled solve.
class SailFlowModel final : public CoupledFlowModel {
 public:
  explicit SailFlowModel(const TrimEvaluationContext& c) : c_(c) {}

  // The attitude's trigonometry is set before the stations that are built from it, and the
  // influence matrices come last because they need the finished vortex geometry. If the headsail
  // stations fail, it returns false with the matrices still those of an earlier geometry.
  bool build_for_strip_solve() override {
    BoatAttitude& a = c_.work.attitude;
    set_attitude_trigonometry(a);
    c_.workspace.reuse.clear();
    const SailSetup s = sail_setup_of(c_.setup);
    SailGeometry g = sail_geometry_of(c_.work);
    build_main_stations(kStripSolveChordFraction, s, a, g);
    if (build_jib_stations(kStripSolveChordFraction, s, a, g) != JibStationStatus::ok) return false;
    build_influence_matrices(c_.work.vortex_geometry, c_.work.influence_matrices);
    return true;
  }

  bool rebuild_sail_geometry() override {
    c_.workspace.reuse.clear();
    // The qualified name reaches the free function; unqualified, the member of the same name would
    // hide it. The same holds for solve_strip_flow below.
    return brevanto::rebuild_sail_geometry(c_.setup, c_.work, c_.best, c_.control);
  }

  void sweep() override {
    sweep_strip_flow(make_strip_flow_model(c_.setup, c_.work), c_.work.induced_velocity, c_.work.flow,
                     c_.work.strip_flow);
  }

  SolveStatus solve_strip_flow(double step) override {
    c_.workspace.reuse.clear();
    return brevanto::solve_strip_flow(make_strip_flow_model(c_.setup, c_.work), step, c_.work.flow,
                                      c_.work.strip_flow, c_.workspace.strip);
  }

  SolveStatus solve_coupled(FlowVector& x, double step) override {
    const BoatState& b = c_.work.boat;
    // The bounds are taken from the boat state on entry, before the residual starts writing to the
    // working data.
    const SailingStateBox box{b.heel_bound, b.speed_bound, b.sinkage_bound};
    TrimSolveWorkspace& ws = c_.workspace;
    ws.reuse.clear();
    // Each call works directly on the shared working data, so after the solve these hold whatever
    // point was evaluated last, which need not be the solution. The observer runs after the
    // residual so that r and the working data belong to the same v.
    auto residual = [this, &ws](const double* v, double* r) {
      compute_coupled_residual(c_.setup, c_.work, c_.control, c_.hydro, c_.trims, ws.reuse, v, r);
      if (ws.observer != nullptr) ws.observer->residual_evaluated(v, r, c_.work);
    };
    return solve_coupled_system(x.data(), step, box, residual, c_.workspace.coupled);
  }

  // Turns the setup's starting circulations into all four induced velocity distributions. It uses
  // the current influence matrices, so these must have been built first.
  void induced_from_starting_shapes() override {
    const InitialCirculation& ic = c_.setup.initial_circulation;
    WorkInducedVelocity& w = c_.work.induced_velocity;
    compute_all_induced_velocities(c_.setup.constants.pi, ic.main_shed0, ic.main_circ0, ic.jib_shed0, ic.jib_circ0,
                                   c_.work.influence_matrices, c_.work.strip_coefs, w.wi_main, w.ui_main, w.wi_jib,
                                   w.ui_jib);
  }

 private:
  // Held by reference: the context must outlive the model. Its constness covers only the struct
  // itself, so the blocks it refers to can still be written.
  const TrimEvaluationContext& c_;
};

// For a boat moving forward with PENALTY below 1, f is negative, so the 1.0 of a failure ranks
// behind every such state.
TrimResult failed(int iflag, int ispike) { return TrimResult{ispike, true, 1.0, iflag}; }

// The solution as the sailing state and the working distributions.
void take_solution(WorkingData& w) {
  const FlowVector& x = w.flow.x;
  WorkInducedVelocity& iv = w.induced_velocity;
  for (int i = 1; i <= kSailStrips; ++i) {
    iv.wi_main(i) = x[kWiMainOffset + i];
    iv.wi_jib(i) = x[kWiJibOffset + i];
    iv.ui_main(i) = x[kUiMainOffset + i];
    iv.ui_jib(i) = x[kUiJibOffset + i];
  }
  // Only the address of the heel element is passed, so the sailing state unknowns must stay
  // together in x, starting with heel.
  set_sailing_state(&x[kHeelVariable], w);
}

// Does the standing rigging cut into the headsail?  The row of the clash,
// or completed when there is none.
TrimRow rig_clash(const TrimEvaluationContext& c) {
  // The shroud is tested first, so a trim that clashes with both reports only the shroud. A check
  // that is switched off counts as no clash.
  const SetupData& s = c.setup;
  WorkingData& w = c.work;
  if (s.shroud.shroud_enable > 0.0 && check_shroud_clearance(s.shroud, s.rig, w.sail_trim, w.rig)) {
    return TrimRow::shroud_clash;
  }
  if (s.mast.spreader_station != 0 &&
      check_spreader_clearance(sail_setup_of(s), w.jib_strips, w.rig, w.sail_trim)) {
    return TrimRow::spreader_clash;
  }
  return TrimRow::completed;
}

}  // namespace

void write_trim_row(textio::Units& u, TrimRow row, const TrimVector& t, double heel_deg, double knots,
                    double f_merit, int ispike) {
  using textio::kConsoleOutput;
  switch (row) {
    case TrimRow::new_best:
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,F10.3,2F10.4,I4,A16)", t.X1, t.X2, t.X3, t.X4, heel_deg,
                          knots, f_merit, ispike, " new best value");
      return;
    case TrimRow::completed:
      // Same format as a new best, but the values end at ispike and the text field gets none.
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,F10.3,2F10.4,I4,A16)", t.X1, t.X2, t.X3, t.X4, heel_deg,
                          knots, f_merit, ispike);
      return;
    case TrimRow::not_physical:
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,F10.3,2F10.4,I4,A24)", t.X1, t.X2, t.X3, t.X4, heel_deg,
                          knots, f_merit, ispike, "sail flow not physical");
      return;
    case TrimRow::no_solution:
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,TR10,A23)", t.X1, t.X2, t.X3, t.X4, "      no convergence");
      return;
    case TrimRow::too_many_spikes:
      // Only the heel follows the trims here; knots, f_merit and ispike are ignored.
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,F10.3,A27)", t.X1, t.X2, t.X3, t.X4, heel_deg,
                          "too many spikes    ");
      return;
    case TrimRow::shroud_clash:
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,TR3,A31,I3)", t.X1, t.X2, t.X3, t.X4,
                          "shroud cuts into jib-foot");
      return;
    case TrimRow::spreader_clash:
      // The text is exactly 31 characters long and fills its A31 field; a longer one would not
      // fit.
      textio::write_fixed(u, kConsoleOutput, "(4F10.6,TR3,A31,I3)", t.X1, t.X2, t.X3, t.X4,
                          "spreader intrudes into headsail");
      return;
  }
}

double distribution_roughness(const FlowVector& x, const RangeArray<double, 1, 31>& main_z,
                              const RangeArray<double, 1, 31>& jib_z, int clew_station, double j_ref) {
  // One station past the clew, capped at the last strip: a clew at station 20 gives n = 21, one at
  // 31 stays at 31.
  const int n = std::min(clew_station + 1, kSailStrips);
  double r1 = 0.0, r2 = 0.0, r3 = 0.0, r4 = 0.0;
  // The pointers start at strip 3, so the 29 points of this fit end exactly at strip 31.
  compute_fit_roughness_29(&main_z(3), &x[kWiMainOffset + 3], r1);
  compute_fit_roughness(n, &jib_z(1), &x[kWiJibOffset + 1], r2);
  compute_fit_roughness_29(&main_z(3), &x[kUiMainOffset + 3], r3);
  compute_fit_roughness(n, &jib_z(1), &x[kUiJibOffset + 1], r4);
  return (r1 + r2 + r3 + r4) / (j_ref * j_ref);
}

TrimResult evaluate_trim(const TrimEvaluationContext& c) {
  const SetupData& s = c.setup;
  WorkingData& w = c.work;
  const PhysicalConstants& pc = s.constants;

  // Stored forces hold for one sailing state and one set of trims; the trims may be new here, and
  // the clew solve may still change X4.
  c.workspace.reuse.clear();
  SailGeometry g = sail_geometry_of(w);
  if (!clew_solved(solve_jib_clew_position(sail_setup_of(s), c.trims, g))) return TrimResult{};

  SailFlowModel model(c);
  const CoupledFlowBlocks blocks{s.sail_stations,      s.station_trig, w.strip_coefs,        w.jib_strips,
                                 w.wind_profile,        w.flow,         c.best,               w.induced_velocity,
                                 c.control};
  int ispike = 0;
  if (solve_coupled_flow(model, blocks, ispike) != CoupledFlowStatus::ok) {
    write_trim_row(c.units, TrimRow::no_solution, c.trims, 0.0, 0.0, 0.0, ispike);
    return failed(kTrimFailed, ispike);
  }
  // Both comparisons are strict: with max_spikes 4, a solution of 5 spikes passes at a solve count
  // of 15 and is rejected at 16.
  if (ispike > c.control.max_spikes && c.control.flow_solve_count > kSolvesBeforeSpikeLimit) {
    // Heel comes straight from the solution vector because take_solution has not run yet, so the
    // attitude may belong to another trial point. kHeelScale turns the unknown into radians.
    const double heel = kHeelScale * w.flow.x[kHeelVariable];
    write_trim_row(c.units, TrimRow::too_many_spikes, c.trims, heel / pc.deg_to_rad, 0.0, 0.0, ispike);
    return failed(kTrimFailed, ispike);
  }

  // Must precede the force evaluation, which reads the sailing state from the working data.
  take_solution(w);
  if (!evaluate_forces(s, w, c.control, c.hydro, c.trims, c.workspace.reuse)) {
    write_trim_row(c.units, TrimRow::no_solution, c.trims, 0.0, 0.0, 0.0, ispike);
    return failed(kTrimFailed, ispike);
  }
  if (const TrimRow clash = rig_clash(c); clash != TrimRow::completed) {
    write_trim_row(c.units, clash, c.trims, 0.0, 0.0, 0.0, ispike);
    return failed(kTrimClearanceViolated, ispike);
  }

  SailForces& sf = w.sail_forces;
  // Adds in place to the sail moment, so it may run only once per force evaluation; a second pass
  // would count keel, rudder and hull twice.
  sf.aero_heeling_moment += w.keel.keel_heel_moment + w.rudder.rudder_heel_moment + w.heeled_hull.hull_heel_moment;
  sf.PENALTY = distribution_roughness(w.flow.x, s.sail_stations.main_z, s.sail_stations.jib_z,
                                      w.rig.jib_clew_station, w.wind_profile.j_ref) +
               0.02 * ispike;
  const double knots = w.boat.V_boat * pc.knots_per_mps;
  // Example: roughness 0.05 and 3 spikes give PENALTY 0.05 + 0.06 = 0.11; at 8 knots the merit is
  // 0.89 * 8 = 7.12 and f is -7.12.
  const double f_merit = (1.0 - sf.PENALTY) * knots;
  const TrimResult result{ispike, true, -f_merit, kTrimCompleted};

  // An equal objective keeps the earlier best, and a NaN compares false, so it can never replace
  // one.
  const bool best = result.f < c.best.best_objective && ispike <= kMostSpikesOfBest;
  if (best) {
    c.best.best_objective = result.f;
    c.best.x = w.flow.x;
    c.best.found = true;
    c.best.trims = c.trims;
    // The minimum runs over successive bests and may be lower than the spikes of the state now
    // stored: bests with 2 and then 5 spikes leave 2.
    c.control.best_min_spikes = std::min(c.control.best_min_spikes, ispike);
  }
  const TrimRow row = sf.PENALTY >= kUnphysicalPenalty ? TrimRow::not_physical
                      : best                              ? TrimRow::new_best
                                                          : TrimRow::completed;
  // The row shows the merit with its natural sign, while the returned f carries the opposite one.
  write_trim_row(c.units, row, c.trims, w.attitude.Phi / pc.deg_to_rad, knots, f_merit, ispike);
  return result;
}

}  // namespace brevanto
