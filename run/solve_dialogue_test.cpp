// The dialogue around the solution, driven through the whole run sequence on
// the example yacht with a scripted trim objective in place of the sail model.
#include "run/solve_dialogue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/case_input_fixture.hpp"
#include "run/initial_state.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

// A trim objective that answers from a list of statuses (the last one
// repeats) and, on success, leaves a plausible sailing state: heel 15
// degrees, leeway 3 degrees, 6 knots less a bowl in the trims centred on
// `best` (weighted by bowl_weight; with 0 the state does not depend on the
// trims).
struct ScriptedObjective {
  std::vector<int> statuses{0};
  RangeArray<double, 1, 4> best{};
  double bowl_weight = 0.0;
  std::vector<TrimVector> seen;

  TrimEvaluation operator()(RunState& s) {
    const int status = statuses[std::min(seen.size(), statuses.size() - 1)];
    seen.push_back(s.progress.trims);
    if (status != 0) return {0, 1.0, status};
    const TrimVector& t = s.progress.trims;
    const double bowl = (t.X1 - best[1]) * (t.X1 - best[1]) + (t.X2 - best[2]) * (t.X2 - best[2]) +
                        10.0 * (t.X3 - best[3]) * (t.X3 - best[3]) + (t.X4 - best[4]) * (t.X4 - best[4]);
    const double knots = 6.0 - bowl_weight * bowl;
    BoatAttitude& a = s.work.attitude;
    a.Phi = 15.0 * s.setup.constants.deg_to_rad;
    a.cos_heel = std::cos(a.Phi);
    a.Delta = 3.0 * s.setup.constants.deg_to_rad;
    BoatState& b = s.work.boat;
    b.V_boat = knots / s.setup.constants.knots_per_mps;
    b.boat_vx = b.V_boat * std::cos(a.Delta);
    b.boat_vy = b.V_boat * std::sin(a.Delta);
    s.work.sail_forces.PENALTY = 0.0;
    const double objective = -knots;
    if (objective < s.progress.best_flow.best_objective) s.progress.best_flow.best_objective = objective;
    return {2, objective, 0};
  }
};

struct DialogueRun {
  std::string console;
  bool fatal = false;
  TrimVector as_read{};
  TrimVector final_trims{};
  BestFlowState best{};
  StartingValues start{};
  int n_evaluations = 0;
  double awa = 0.0;
  double x1_max = 0.0;
  int jib_profile = 0;
};

DialogueRun run_example(const std::string& answers, ScriptedObjective& objective) {
  testing::ExampleFolder folder;
  std::istringstream in(answers);
  std::ostringstream out;
  auto state = std::make_unique<RunState>();
  DialogueRun run;
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    ctx.trim_objective = [&objective](RunState& s) { return objective(s); };
    try {
      run_sequence(ctx);
    } catch (const FatalError& e) {
      if (e.kind() != FatalError::Kind::fatal_path) throw;
      run.fatal = true;
      take_fatal_path(units);
    }
    run.as_read = ctx.locals.trims_as_read;
    run.start = ctx.locals.starting_values;
  }
  run.console = out.str();
  run.final_trims = state->progress.trims;
  run.best = state->progress.best_flow;
  run.n_evaluations = state->progress.optimiser.n_evaluations;
  run.awa = state->work.wind.AWA;
  run.x1_max = state->work.wind.x1_max;
  run.jib_profile = state->setup.rig.jib_profile;
  return run;
}

bool has_line(const std::string& console, const std::string& line) {
  return console.find("\n" + line + "\n") != std::string::npos;
}

TEST(SolveDialogue, FirstAttemptSolvesAndBudgetZeroGivesTheSummaryOnly) {
  ScriptedObjective obj;
  const DialogueRun run = run_example("0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(obj.seen.size(), 1u);
  EXPECT_EQ(run.console.find("restart"), std::string::npos);
  EXPECT_EQ(run.console.find("Do you want to retry"), std::string::npos);
  EXPECT_TRUE(has_line(run.console, " max. number of iterations to optimize the trim parameters,"));
  EXPECT_TRUE(has_line(run.console, " between 100 and 500 is recommended:"));
  EXPECT_NE(run.console.find("\n F_merit = "), std::string::npos);
  EXPECT_TRUE(has_line(run.console, " Phi     =   15.0000000000000     "));
  EXPECT_TRUE(has_line(run.console, " Ispike  =           2"));
  EXPECT_TRUE(has_line(run.console, " Optimiser used            0  function evaluations."));
  EXPECT_EQ(run.console.find("execution time"), std::string::npos);
  EXPECT_NE(run.console.rfind(" press Enter to quit\n"), std::string::npos);
}

TEST(SolveDialogue, SilentRetryScalesTheStartingStateWithoutAnyLine) {
  ScriptedObjective obj;
  obj.statuses = {1, 0};
  const DialogueRun run = run_example("0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(obj.seen.size(), 2u);
  EXPECT_EQ(run.console.find("restart"), std::string::npos);
  EXPECT_DOUBLE_EQ(run.best.x[kHeelVariable], 0.9 * run.start.phi0 / 0.4);
  EXPECT_DOUBLE_EQ(run.best.x[kLeewayVariable], 0.9 * run.start.delta0 / 0.07);
  EXPECT_DOUBLE_EQ(run.best.x[kSpeedVariable], 0.9 * run.start.v0 / 3.0);
}

TEST(SolveDialogue, RestartCascadeEndsOnTheFatalPathWithTheLikelyApparentWindAngle) {
  struct Case {
    std::vector<int> statuses;
    std::size_t evaluations;
  };
  // A rig-clearance failure first skips the silent retry.
  for (const Case& c : {Case{{1}, 4u}, Case{{10, 1}, 3u}}) {
    ScriptedObjective obj;
    obj.statuses = c.statuses;
    const DialogueRun run = run_example("\n", obj);
    EXPECT_TRUE(run.fatal);
    EXPECT_EQ(obj.seen.size(), c.evaluations);
    const auto larger = run.console.find(" restart with larger initial values\n");
    const auto smaller = run.console.find(" restart with smaller initial values\n");
    const auto none = run.console.find(" No solution for current initial values.\n"
                                       " Try different initial values in input file.\n\n"
                                       " apparent wind angle most likely");
    ASSERT_NE(larger, std::string::npos);
    EXPECT_LT(larger, smaller);
    EXPECT_LT(smaller, none);
    EXPECT_NE(run.console.find(" degrees\n\n fatal error occured, execution terminated\n"), std::string::npos);
    // The trims of the last attempt: scaled by 1.1, then by 0.864.
    EXPECT_NEAR(obj.seen.back().X2, obj.seen.front().X2 * 1.1 * 0.864, 1e-12);
  }
}

TEST(SolveDialogue, RetryQuestionAfterATrimRestart) {
  for (const std::string answer : {"n", "y"}) {
    ScriptedObjective obj;
    obj.statuses = {1, 1, 0, 0};
    const DialogueRun run = run_example(answer + "\n0\n\n", obj);
    EXPECT_FALSE(run.fatal);
    // Two texts that the 80-column rule puts on two records.
    EXPECT_NE(run.console.find("\n\n  Do you want to retry a run with your initial starting values and the newly\n"
                               "  learned distribution of the induced velocities? Type Yes or No\n"),
              std::string::npos);
    if (answer == "y") {
      // The cascade runs again from the trims as read, their defaults now
      // taken from the heel and apparent wind angle of the solution found.
      ASSERT_EQ(obj.seen.size(), 4u);
      TrimVector expected = run.as_read;
      set_default_trim(expected, 15.0 * 3.141592653589793 / 180.0, run.awa, run.x1_max, run.final_trims.x3_min,
                       run.jib_profile);
      EXPECT_DOUBLE_EQ(obj.seen[3].X1, expected.X1);
      EXPECT_DOUBLE_EQ(obj.seen[3].X2, expected.X2);
      EXPECT_DOUBLE_EQ(obj.seen[3].X3, expected.X3);
      EXPECT_DOUBLE_EQ(obj.seen[3].X4, expected.X4);
    } else {
      EXPECT_EQ(obj.seen.size(), 3u);
      EXPECT_NEAR(run.final_trims.X2, obj.seen[0].X2 * 1.1, 1e-12);
    }
  }
}

TEST(SolveDialogue, UnreadableBudgetEndsOnTheFatalPath) {
  ScriptedObjective obj;
  const DialogueRun run = run_example("many\n\n", obj);
  EXPECT_TRUE(run.fatal);
  EXPECT_EQ(run.console.find("F_merit"), std::string::npos);
}

TEST(SolveDialogue, OptimisationPassStaysInItsBoundsAndImprovesTheSpeed) {
  // The bowl's centre lies inside the first pass's bounds around the
  // starting trims of the example.
  ScriptedObjective obj;
  const DialogueRun probe = run_example("0\n\n", obj);
  const TrimVector start = probe.final_trims;
  obj = ScriptedObjective{};
  obj.bowl_weight = 1.0;
  obj.best[1] = start.X1 + 0.05;
  obj.best[2] = start.X2 - 0.1;
  obj.best[3] = start.X3 + 0.02;
  obj.best[4] = start.X4 + 0.1;
  const DialogueRun run = run_example("60\n0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_TRUE(has_line(run.console, "  Do you want to continue the iterations?"));
  EXPECT_TRUE(has_line(run.console, "  If YES, type the additional number of iterations, if NO, type 0"));
  EXPECT_NE(run.console.find(" execution time"), std::string::npos);
  EXPECT_NE(run.console.find(" apparent wind angle ="), std::string::npos);
  // First evaluation, the optimiser's, one re-evaluation at its optimum.
  EXPECT_EQ(obj.seen.size(), 1u + static_cast<std::size_t>(run.n_evaluations) + 1u);
  EXPECT_GT(run.n_evaluations, 0);
  for (std::size_t i = 1; i < obj.seen.size(); ++i) {
    EXPECT_LE(std::fabs(obj.seen[i].X2 - start.X2), 0.2 + 1e-12);
    EXPECT_LE(std::fabs(obj.seen[i].X3 - start.X3), 0.05 + 1e-12);
    EXPECT_LE(std::fabs(obj.seen[i].X4 - start.X4), 0.2 + 1e-12);
  }
  EXPECT_NEAR(run.final_trims.X2, obj.best[2], 0.02);
  EXPECT_NEAR(run.final_trims.X4, obj.best[4], 0.02);
  EXPECT_GT(-run.best.best_objective, 5.99);
}

TEST(SolveDialogue, NegativeBudgetIsRefusedByTheOptimiserAndTheSummaryFollows) {
  ScriptedObjective obj;
  const DialogueRun run = run_example("-5\n0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(obj.seen.size(), 2u);  // the first solve and the re-evaluation
  EXPECT_NE(run.console.find("F_merit ="), std::string::npos);
  EXPECT_TRUE(has_line(run.console, " Optimiser used            0  function evaluations."));
}

}  // namespace
}  // namespace brevanto
