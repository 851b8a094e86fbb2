#include "run/solve_dialogue.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "hydro/reynolds_range_warnings.hpp"
#include "optimiser/implicit_filtering.hpp"
#include "run/derived_quantities.hpp"
#include "run/initial_state.hpp"
#include "run/pass_bounds.hpp"
#include "sails/trim_evaluation.hpp"
#include "textio/fatal_error.hpp"
#include "textio/fixed_field.hpp"
#include "textio/fixed_text.hpp"
#include "textio/free_form.hpp"

namespace brevanto {

namespace {

using textio::kConsoleInput;
using textio::kConsoleOutput;

// Restart factors of the cascade: none, larger trims, smaller trims (the
// smaller step is taken from the already enlarged trims: 1.1 * 0.864 = 0.95).
constexpr double kNoRestart = 1.0;
constexpr double kLargerTrims = 1.1;
constexpr double kSmallerTrims = 0.864;

// The figures of the state the last evaluation left.
BestStateFigures figures_of_latest_state(const RunState& s) {
  return {s.work.sail_forces.PENALTY, apparent_wind_angle(s), s.work.attitude.Phi, s.work.boat.V_boat};
}

// One trim evaluation; when it became the run's best state, its PENALTY,
// apparent wind angle, heel and speed are kept with it.
TrimEvaluation evaluate(RunContext& ctx) {
  RunState& s = ctx.state;
  const double best_before = s.progress.best_flow.best_objective;
  TrimEvaluation ev = ctx.trim_objective(s);
  if (ev.Ispike) s.progress.statics.Ispike = *ev.Ispike;
  ctx.locals.last_objective = ev.objective;
  if (s.progress.best_flow.best_objective != best_before) {
    ctx.locals.best_figures = figures_of_latest_state(s);
  }
  return ev;
}

// Heel, leeway and speed entries of the best state, from which the next
// coupled solve starts: the starting values times a factor.
void scale_starting_state(RunContext& ctx, double factor) {
  BestFlowState& best = ctx.state.progress.best_flow;
  const StartingValues& s = ctx.locals.starting_values;
  best.x[kHeelVariable] = factor * s.phi0 / kHeelScale;
  best.x[kLeewayVariable] = factor * s.delta0 / kLeewayScale;
  best.x[kSpeedVariable] = factor * s.v0 / kSpeedScale;
}

void scale_trims(RunContext& ctx, double factor) {
  const SetupData& s = ctx.state.setup;
  scale_trim_vector(ctx.state.progress.trims, factor, ctx.state.work.wind.x1_max, ctx.state.progress.trims.x3_min,
                    s.rig.jib_profile);
}

// X1..X4 of `from` (the lower limit of X3 stays).
void copy_trims(TrimVector& to, const TrimVector& from) {
  to.X1 = from.X1;
  to.X2 = from.X2;
  to.X3 = from.X3;
  to.X4 = from.X4;
}

bool same_trims(const TrimVector& a, const TrimVector& b) {
  return a.X1 == b.X1 && a.X2 == b.X2 && a.X3 == b.X3 && a.X4 == b.X4;
}

double awa_degrees(const RunContext& ctx) {
  return ctx.state.work.wind.AWA / ctx.state.setup.constants.deg_to_rad;
}

// One run of the restart cascade at the current trims; returns the last
// evaluation and leaves the restart factor it ended with.
TrimEvaluation run_restart_cascade(RunContext& ctx, double& restart_factor) {
  restart_factor = kNoRestart;
  bool first_retry_pending = true;
  for (;;) {
    const TrimEvaluation ev = evaluate(ctx);
    if (ev.status == 0) return ev;
    if (restart_factor == kNoRestart && first_retry_pending && ev.status != kRigClearanceViolated) {
      first_retry_pending = false;
      scale_starting_state(ctx, 0.9);
    } else if (restart_factor == kNoRestart) {
      scale_starting_state(ctx, 0.9);
      restart_factor = kLargerTrims;
      scale_trims(ctx, kLargerTrims);
      textio::write_list(ctx.units, kConsoleOutput, "restart with larger initial values");
    } else if (restart_factor == kLargerTrims) {
      scale_starting_state(ctx, 1.1);
      restart_factor = kSmallerTrims;
      scale_trims(ctx, kSmallerTrims);
      textio::write_list(ctx.units, kConsoleOutput, "restart with smaller initial values");
    } else {
      return ev;
    }
  }
}

void report_no_solution(RunContext& ctx) {
  textio::Units& u = ctx.units;
  textio::write_list(u, kConsoleOutput, "No solution for current initial values.");
  textio::write_list(u, kConsoleOutput, "Try different initial values in input file.");
  textio::write_list(u, kConsoleOutput);
  textio::write_fixed(u, kConsoleOutput, "(A32,F6.0,A8)", "apparent wind angle most likely", awa_degrees(ctx),
                      " degrees");
  throw FatalError::fatal_path("no solution at the starting trims");
}

// A solution of the first solve, kept while a retry from the trims as read
// runs: the trims, the working data of its evaluation (sailing state,
// forces, sails, apparent wind), the best state (the retry's restarts
// rewrite its sailing state) and the last evaluation's results.
struct FoundSolution {
  explicit FoundSolution(const RunContext& ctx)
      : trims(ctx.state.progress.trims),
        work(std::make_unique<WorkingData>(ctx.state.work)),
        best(ctx.state.progress.best_flow),
        Ispike(ctx.state.progress.statics.Ispike),
        objective(ctx.locals.last_objective),
        best_figures(ctx.locals.best_figures) {}

  void restore(RunContext& ctx) const {
    ctx.state.progress.trims = trims;
    ctx.state.work = *work;
    ctx.state.progress.best_flow = best;
    ctx.state.progress.statics.Ispike = Ispike;
    ctx.locals.last_objective = objective;
    ctx.locals.best_figures = best_figures;
  }

  TrimVector trims;
  std::unique_ptr<WorkingData> work;
  BestFlowState best;
  int Ispike;
  double objective;
  BestStateFigures best_figures;
};

bool wants_retry_from_trims_as_read(RunContext& ctx) {
  textio::write_list(ctx.units, kConsoleOutput);
  textio::write_list(ctx.units, kConsoleOutput,
                     " Do you want to retry a run with your initial starting values and the newly",
                     " learned distribution of the induced velocities? Type Yes or No");
  textio::FixedText<1> answer;
  textio::read_list(ctx.units, kConsoleInput, answer);
  return answer.chars[0] == 'Y' || answer.chars[0] == 'y';
}

// A budget answer: an integer; an answer that cannot be read ends on the
// fatal path; the end of the console input counts as 0.
int read_budget(RunContext& ctx, int previous) {
  int budget = previous;
  const textio::ReadStatus st = textio::read_list_status(ctx.units, kConsoleInput, budget);
  if (st == textio::ReadStatus::input_error) throw FatalError::fatal_path("budget answer is not an integer");
  if (st == textio::ReadStatus::end_of_file) return 0;
  return budget;
}

// Bounds of a pass around the current trims and the apparent wind angle.
PassBounds pass_bounds_now(const RunContext& ctx) {
  return pass_bounds(ctx.state.progress.trims, ctx.state.work.wind.AWA, ctx.state.work.wind.x1_max,
                     ctx.state.setup.rig.jib_profile);
}

void write_trims(TrimVector& t, const RangeArray<double, 1, 4>& x) {
  t.X1 = x[1];
  t.X2 = x[2];
  t.X3 = x[3];
  t.X4 = x[4];
}

// The state the run would present, the best (or, while none has qualified
// as the best, the latest), with its PENALTY, apparent wind angle, heel and
// speed.
BestStateFigures presented_state_figures(const RunContext& ctx) {
  if (ctx.state.progress.best_flow.found) return ctx.locals.best_figures;
  return figures_of_latest_state(ctx.state);
}

// What was found instead of a physical sail flow (the figures of the state
// shown), then the fatal path (no summary; the report shows no equilibrium).
[[noreturn]] void end_without_physical_flow(RunContext& ctx, const BestStateFigures& f) {
  const PhysicalConstants& pc = ctx.state.setup.constants;
  textio::Units& u = ctx.units;
  textio::write_list(u, kConsoleOutput);
  textio::write_list(u, kConsoleOutput, "No physical sail-flow solution found; the best state found has:");
  textio::write_fixed(u, kConsoleOutput, "(A10,G13.4)", " PENALTY =", f.PENALTY);
  textio::write_fixed(u, kConsoleOutput, "(A10,F9.2,A8)", " Phi     =", f.Phi / pc.deg_to_rad, " degrees");
  textio::write_fixed(u, kConsoleOutput, "(A10,F9.3,A6)", " V_boat  =", f.V_boat * pc.knots_per_mps, " knots");
  textio::write_fixed(u, kConsoleOutput, "(A22,F7.1,A8)", " apparent wind angle =", f.AWA / pc.deg_to_rad,
                      " degrees");
  textio::write_list(u, kConsoleOutput, "The true wind or its angle lies outside what the sail model can sail.");
  throw FatalError::fatal_path("no physical sail-flow solution");
}

// The end of a run whose state to present has no physical sail flow.
void end_if_no_physical_flow(RunContext& ctx) {
  const BestStateFigures f = presented_state_figures(ctx);
  if (f.PENALTY >= kUnphysicalPenalty) end_without_physical_flow(ctx, f);
}

// The evaluations of one pass that completed, their figures taken as each
// completed (a failed solve leaves its last iterate in the sailing state and
// the PENALTY of the state before): the latest, and the one of the smallest
// objective (the earliest of equals), which is the optimiser's own
// evaluation of its optimum whenever that evaluation completed.
class CompletedEvaluations {
 public:
  // The pass starts from a state whose evaluation completed.
  explicit CompletedEvaluations(const RunState& s) : latest_(figures_of_latest_state(s)) {}

  void note(const OptimiserPoint& p, double objective, const RunState& s) {
    latest_ = figures_of_latest_state(s);
    if (any_ && objective >= lowest_) return;
    any_ = true;
    lowest_ = objective;
    lowest_point_ = p;
    lowest_figures_ = latest_;
  }

  // What is known of the sail flow at the optimiser's optimum when its
  // re-evaluation failed: the optimiser's own evaluation of it when that
  // completed, otherwise (it failed there too, or the optimiser evaluated
  // nothing and its optimum is the state the pass started from) the latest
  // state that completed, the one the run would show.
  const BestStateFigures& at_optimum(const OptimiserState& o) const {
    if (!any_ || o.opt_best_value != lowest_) return latest_;
    for (int i = 1; i <= 4; ++i) {
      if (o.opt_best_point[i] != lowest_point_[i]) return latest_;
    }
    return lowest_figures_;
  }

 private:
  BestStateFigures latest_;
  bool any_ = false;
  double lowest_ = 0.0;
  OptimiserPoint lowest_point_{};
  BestStateFigures lowest_figures_;
};

// One optimisation pass: bounds, the optimiser, the re-evaluation at its
// optimum.
void run_pass(RunContext& ctx, int budget) {
  RunState& s = ctx.state;
  const double fscale = std::trunc(std::fabs(s.work.boat.V_boat * s.setup.constants.knots_per_mps));
  s.progress.flow_control.max_spikes = spike_limit_for(s.work.wind.AWA);
  const PassBounds bounds = pass_bounds_now(ctx);

  RangeArray<double, 1, 4> x{};
  const TrimVector& t = s.progress.trims;
  x[1] = t.X1;
  x[2] = t.X2;
  x[3] = t.X3;
  x[4] = t.X4;
  CompletedEvaluations completions(s);
  auto objective = [&ctx, &completions](const OptimiserPoint& p) {
    write_trims(ctx.state.progress.trims, p);
    const TrimEvaluation ev = evaluate(ctx);
    if (ev.status == 0) completions.note(p, ev.objective, ctx.state);
    return TrialOutcome{ev.objective, ev.status};
  };
  OptimiserParameters params = trim_optimiser_parameters(fscale, budget);
  double f = 0.0;
  run_implicit_filtering(RangeSpan<double, 1>(x), RangeSpan<const double, 1>(bounds.upper),
                         RangeSpan<const double, 1>(bounds.lower), params, f, s.progress.optimiser,
                         s.setup.constants, ctx.units, objective);
  write_trims(s.progress.trims, x);

  const int status = evaluate(ctx).status;
  const BestFlowState& best = s.progress.best_flow;
  const bool physical_best = best.found && ctx.locals.best_figures.PENALTY < kUnphysicalPenalty;
  const bool unphysical = status == 0 && s.work.sail_forces.PENALTY >= kUnphysicalPenalty;
  if (status == 0 && !(unphysical && physical_best)) return;
  // A best state without a physical sail flow: there is no optimum to
  // repeat, only what was found instead.
  if (best.found && !physical_best) end_without_physical_flow(ctx, ctx.locals.best_figures);
  // No best state, and the optimum failed: when what is known of its flow
  // is not physical, neither is there an optimum to repeat.  (An optimum
  // that converged without a physical flow ends after the pass, as the
  // latest state.)
  if (!best.found) {
    const BestStateFigures& known = completions.at_optimum(s.progress.optimiser);
    if (known.PENALTY >= kUnphysicalPenalty) end_without_physical_flow(ctx, known);
  }
  // A flow at the optimum that is not physical, while the best state's is,
  // is not reported either: the best state is evaluated again, as after a
  // failure.
  textio::Units& u = ctx.units;
  textio::write_list(u, kConsoleOutput,
                     status == kRigClearanceViolated ? "the rig cuts into the headsail at the optimum"
                     : unphysical                    ? "the sail flow at the optimum is not physical"
                                                     : "convergence for the optimum could not be repeated");
  if (!best.found) throw FatalError::fatal_path("optimum not repeated");
  textio::write_list(u, kConsoleOutput, "the best trims found so far are evaluated again");
  copy_trims(s.progress.trims, best.trims);
  if (evaluate(ctx).status != 0 || s.work.sail_forces.PENALTY >= kUnphysicalPenalty) {
    textio::write_list(u, kConsoleOutput, "convergence for the best trims could not be repeated either");
    throw FatalError::fatal_path("best state not repeated");
  }
}

void write_summary(RunContext& ctx) {
  RunState& s = ctx.state;
  s.work.wind.AWA = apparent_wind_angle(s);
  const PhysicalConstants& pc = s.setup.constants;
  const TrimVector& t = s.progress.trims;
  textio::Units& u = ctx.units;
  textio::write_list(u, kConsoleOutput);
  // The best F_merit of the run; while no evaluation has qualified as the
  // best, that of the state shown (the best objective's start value is
  // never printed).
  const BestFlowState& best = s.progress.best_flow;
  textio::write_list(u, kConsoleOutput, "F_merit =", best.found ? -best.best_objective : -ctx.locals.last_objective);
  textio::write_list(u, kConsoleOutput, "V_boat  =", s.work.boat.V_boat * pc.knots_per_mps);
  textio::write_list(u, kConsoleOutput, "Phi     =", s.work.attitude.Phi / pc.deg_to_rad);
  textio::write_list(u, kConsoleOutput, "Delta   =", s.work.attitude.Delta / pc.deg_to_rad);
  textio::write_list(u, kConsoleOutput, "Z_trim  =", s.work.boat.Z_trim);
  textio::write_list(u, kConsoleOutput, "P_trim  =", s.work.boat.P_trim);
  textio::write_list(u, kConsoleOutput, "AWA     =", s.work.wind.AWA / pc.deg_to_rad);
  textio::write_list(u, kConsoleOutput, "Fx_aero =", -s.work.sail_forces.Fx_aero);
  textio::write_list(u, kConsoleOutput, "FS_aero =", s.work.sail_forces.FS_aero);
  textio::write_list(u, kConsoleOutput, "Ispike  =", s.progress.statics.Ispike);
  textio::write_list(u, kConsoleOutput, "PENALTY =", s.work.sail_forces.PENALTY);
  textio::write_list(u, kConsoleOutput);
  textio::write_list(u, kConsoleOutput, "Optimiser found this optimum:");
  textio::write_list(u, kConsoleOutput, "X1 = ", t.X1);
  textio::write_list(u, kConsoleOutput, "X2 = ", t.X2);
  textio::write_list(u, kConsoleOutput, "X3 = ", t.X3);
  textio::write_list(u, kConsoleOutput, "X4 = ", t.X4);
  textio::write_list(u, kConsoleOutput, "Optimiser used ", s.progress.optimiser.n_evaluations,
                     " function evaluations.");
}

}  // namespace

double apparent_wind_angle(const RunState& state) {
  const WindProfile& wind = state.setup.wind_profile;
  const BoatState& boat = state.work.boat;
  const double z = (state.work.heeled_rig.rig_base_height + wind.ce_height) * state.work.attitude.cos_heel;
  int interval = 5;
  const double u = wind_speed_at(wind, z, interval);
  return apparent_wind_angle(u * wind.sin_twa - boat.boat_vy, u * wind.cos_twa + boat.boat_vx);
}

void solve_starting_trims(RunContext& ctx) {
  RunState& s = ctx.state;
  s.progress.best_flow.best_objective = 1000.0;
  s.progress.best_flow.found = false;
  s.progress.flow_control.best_min_spikes = 20;
  s.progress.flow_control.flow_solve_count = 0;
  ctx.locals.starting_values = {s.work.attitude.Phi, s.work.attitude.Delta, s.work.boat.V_boat};

  std::unique_ptr<FoundSolution> found;  // the solution a retry set out from
  for (;;) {
    double restart_factor = kNoRestart;
    const TrimEvaluation ev = run_restart_cascade(ctx, restart_factor);
    s.work.wind.AWA = apparent_wind_angle(s);
    if (restart_factor == kNoRestart) return;
    if (ev.status != 0) {
      if (!found) report_no_solution(ctx);
      found->restore(ctx);
      textio::write_list(ctx.units, kConsoleOutput,
                         "No solution from the initial values; the solution found before is kept.");
      return;
    }
    if (same_trims(s.progress.trims, ctx.locals.trims_as_read)) return;
    if (!wants_retry_from_trims_as_read(ctx)) return;
    found = std::make_unique<FoundSolution>(ctx);
    TrimVector& t = s.progress.trims;
    copy_trims(t, ctx.locals.trims_as_read);
    set_default_trim(t, s.work.attitude.Phi, s.work.wind.AWA, s.work.wind.x1_max, t.x3_min, s.setup.rig.jib_profile);
  }
}

void run_optimisation_dialogue(RunContext& ctx) {
  RunState& s = ctx.state;
  textio::Units& u = ctx.units;
  warn_reynolds_range(u, s.setup.keel, s.setup.rudder, s.work.boat.V_boat / s.setup.constants.nu_water);

  textio::write_list(u, kConsoleOutput);
  textio::write_list(u, kConsoleOutput, "max. number of iterations to optimize the trim parameters,",
                     "between 100 and 500 is recommended:");
  int budget = read_budget(ctx, 0);
  if (budget == 0) {
    end_if_no_physical_flow(ctx);
    write_summary(ctx);
    return;
  }
  textio::write_list(u, kConsoleOutput);
  textio::write_fixed(u, kConsoleOutput, "(A22,F7.1,A8)", " apparent wind angle =", awa_degrees(ctx), " degrees");

  while (budget != 0) {
    textio::write_list(u, kConsoleOutput);
    const double pass_start = ctx.clock();
    run_pass(ctx, budget);
    end_if_no_physical_flow(ctx);
    write_summary(ctx);
    const double minutes = (ctx.clock() - pass_start) / 60.0;
    textio::write_fixed(u, kConsoleOutput, "(A15,F7.2,A8)", " execution time", minutes, " minutes");
    textio::write_list(u, kConsoleOutput);
    textio::write_list(u, kConsoleOutput, " Do you want to continue the iterations?",
                       " If YES, type the additional number of iterations, if NO, type 0");
    budget = read_budget(ctx, budget);
    if (budget < 0) budget = 0;
  }
}

}  // namespace brevanto
