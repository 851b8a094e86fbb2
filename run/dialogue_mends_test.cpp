// What the dialogue does where a solve goes wrong after a solution has been
// found: a retry from the trims as read that finds nothing, a re-evaluation
// at the optimum that fails or whose rig cuts into the headsail, a trim that
// lies outside the limits of its pass, and the summary's F_merit line.
// Driven through the run sequence on the example yacht with a scripted trim
// objective.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "run/case_input_fixture.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "run/solve_dialogue.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

// Answers from a list of statuses (the last repeats).  Call n (from 1)
// leaves heel n degrees and 6 knots less n/100, as a failed coupled solve
// leaves its last iterate; a completed call also n spikes and the PENALTY of
// its entry in `penalties` (the last repeats), worth F_merit (1 - PENALTY)
// (6 - n/100), while a failed one leaves the PENALTY of the state before; it
// keeps the best state as the trim objective does (strictly better, its
// trims).
struct Objective {
  std::vector<int> statuses{0};
  std::vector<double> penalties{0.0};
  bool keeps_best = true;  // false: no evaluation qualifies as the best
  double first_x4 = 0.0;   // > 0: the first call lowers X4 to it, as the headsail clew solve may
  std::vector<TrimVector> seen;

  TrimEvaluation operator()(RunState& s) {
    const int status = statuses[std::min(seen.size(), statuses.size() - 1)];
    if (seen.empty() && first_x4 > 0.0) s.progress.trims.X4 = first_x4;
    seen.push_back(s.progress.trims);
    const int n = static_cast<int>(seen.size());
    const PhysicalConstants& pc = s.setup.constants;
    s.work.attitude.Phi = n * pc.deg_to_rad;
    s.work.attitude.cos_heel = std::cos(s.work.attitude.Phi);
    s.work.boat.V_boat = (6.0 - n / 100.0) / pc.knots_per_mps;
    s.work.boat.boat_vx = s.work.boat.V_boat;
    if (status != 0) return {n, 1.0, status};
    const double penalty = penalties[std::min(seen.size(), penalties.size()) - 1];
    s.work.sail_forces.PENALTY = penalty;
    const double f = -(1.0 - penalty) * (6.0 - n / 100.0);
    BestFlowState& best = s.progress.best_flow;
    if (keeps_best && f < best.best_objective) {
      best.best_objective = f;
      best.found = true;
      best.trims = s.progress.trims;
      best.x[kHeelVariable] = n;
    }
    return {n, f, 0};
  }
};

struct DialogueRun {
  std::string console;
  bool fatal = false;
  RunState* state = nullptr;
};

DialogueRun run_example(const std::string& answers, Objective& objective, std::unique_ptr<RunState>& state,
                const std::vector<std::pair<int, std::string>>& items = {}) {
  testing::ExampleFolder folder;
  for (const auto& [item, text] : items) testing::ExampleFolder::set_line(folder.case_file(), 2 * item + 2, text);
  std::istringstream in(answers);
  std::ostringstream out;
  state = std::make_unique<RunState>();
  DialogueRun run;
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    ctx.trim_objective = [&objective](RunState& s) { return objective(s); };
    run.fatal = testing::run_sequence_as_program(ctx);
  }
  run.console = out.str();
  run.state = state.get();
  return run;
}

bool has_line(const std::string& console, const std::string& line) {
  return console.find("\n" + line + "\n") != std::string::npos;
}

int count_of_text(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Statuses of calls 1..n - 1 completed, call n and those after failed.
std::vector<int> failing_from(int n) {
  std::vector<int> statuses(n, 0);
  statuses.back() = 1;
  return statuses;
}

// Statuses of calls 1..(the last listed) completed but for those listed
// (failed); the last listed and those after fail.
std::vector<int> with_failures(std::initializer_list<int> failed) {
  std::vector<int> statuses = failing_from(*std::max_element(failed.begin(), failed.end()));
  for (int n : failed) statuses[n - 1] = 1;
  return statuses;
}

// Two failures, a solution after the trims were enlarged, "Y" to the retry,
// and the retry's whole cascade fails: the solution of call 3 comes back
// with its trims, state, spike count and best state, and the run goes on to
// the budget question.
TEST(DialogueMends, FailedRetryRestoresTheSolutionFound) {
  Objective obj;
  obj.statuses = {1, 1, 0, 1};
  std::unique_ptr<RunState> state;
  const DialogueRun run = run_example("Y\n0\n\n", obj, state);
  ASSERT_FALSE(run.fatal) << run.console;
  ASSERT_EQ(obj.seen.size(), 7u);
  EXPECT_TRUE(has_line(run.console, " No solution from the initial values; the solution found before is kept."));
  EXPECT_EQ(run.console.find("No solution for current initial values."), std::string::npos);
  EXPECT_TRUE(has_line(run.console, " max. number of iterations to optimize the trim parameters,"));
  const TrimVector& t = state->progress.trims;
  EXPECT_EQ(t.X1, obj.seen[2].X1);
  EXPECT_EQ(t.X3, obj.seen[2].X3);
  EXPECT_EQ(state->progress.statics.Ispike, 3);
  EXPECT_DOUBLE_EQ(state->work.attitude.Phi / state->setup.constants.deg_to_rad, 3.0);
  // The retry's restarts rewrote the best state's heel; it is back.
  EXPECT_EQ(state->progress.best_flow.x[kHeelVariable], 3.0);
  EXPECT_TRUE(has_line(run.console, " Phi     =   3.00000000000000     "));
  EXPECT_TRUE(has_line(run.console, " Ispike  =           3"));
}

// The re-evaluation at the pass's optimum fails (status 1), clashes with
// the rig (10) or finds a sail flow that is not physical while the best
// state's is: the message, then the best trims of the run are evaluated
// again and that state is reported; without a best state the run still ends
// on the fatal path.  (A negative budget: the optimiser evaluates nothing,
// so the re-evaluation is call 2.)
TEST(DialogueMends, FailedReevaluationFallsBackToTheBestTrims) {
  struct Case {
    int status;
    double penalty;  // of the re-evaluation
    const char* message;
  };
  const Case cases[] = {{1, 0.0, " convergence for the optimum could not be repeated"},
                        {10, 0.0, " the rig cuts into the headsail at the optimum"},
                        {0, 99.0, " the sail flow at the optimum is not physical"}};
  for (const Case& c : cases) {
    Objective obj;
    obj.statuses = {0, c.status, 0};
    obj.penalties = {0.0, c.penalty, 0.0};
    std::unique_ptr<RunState> state;
    const DialogueRun run = run_example("-1\n0\n\n", obj, state);
    ASSERT_FALSE(run.fatal) << run.console;
    ASSERT_EQ(obj.seen.size(), 3u);
    EXPECT_TRUE(has_line(run.console, c.message)) << c.status;
    EXPECT_TRUE(has_line(run.console, " the best trims found so far are evaluated again"));
    EXPECT_EQ(obj.seen[2].X2, obj.seen[0].X2);
    EXPECT_TRUE(has_line(run.console, " Ispike  =           3"));
    EXPECT_NE(run.console.find("\n execution time"), std::string::npos);
  }

  // No best state (a physical flow with too many spikes, say) and the
  // optimum, whose flow was physical, fails: nothing to fall back on.  With
  // a budget of 2 the optimiser's optimum is its start (call 2), evaluated
  // physical before the seven stencil points inside the bounds (calls 3..9)
  // found no physical flow; call 10 re-evaluates.
  struct NoBest {
    const char* answers;
    std::vector<int> statuses;
    std::vector<double> penalties;
    std::size_t calls;
  };
  const NoBest no_best[] = {{"-1\n0\n\n", {0, 1}, {0.0}, 2}, {"2\n0\n\n", failing_from(10), {0.5, 0.0, 500.0}, 10}};
  for (const NoBest& c : no_best) {
    Objective none;
    none.statuses = c.statuses;
    none.penalties = c.penalties;
    none.keeps_best = false;
    std::unique_ptr<RunState> state;
    const DialogueRun run = run_example(c.answers, none, state);
    EXPECT_TRUE(run.fatal);
    EXPECT_NE(run.console.find("\n convergence for the optimum could not be repeated\n\n fatal error occured"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(count_of_text(run.console, "No physical sail-flow"), 0);
    EXPECT_EQ(none.seen.size(), c.calls);
  }

  // The best trims, evaluated again, find no physical flow either.
  Objective twice;
  twice.penalties = {0.0, 99.0, 99.0};
  std::unique_ptr<RunState> state3;
  const DialogueRun again = run_example("-1\n0\n\n", twice, state3);
  EXPECT_TRUE(again.fatal);
  EXPECT_EQ(twice.seen.size(), 3u);
  EXPECT_NE(again.console.find(" the sail flow at the optimum is not physical\n"
                               " the best trims found so far are evaluated again\n"
                               " convergence for the best trims could not be repeated either\n\n fatal error occured"),
            std::string::npos)
      << again.console;
}

// The summary's one F_merit line: the best of the run, not that of the
// state it shows; before any best state, that of the state it shows, never
// the start value of the best objective.
TEST(DialogueMends, SummaryFMeritIsTheBestOfTheRunAndNeverItsStartValue) {
  Objective obj;
  obj.statuses = {0, 1, 0};
  std::unique_ptr<RunState> state;
  const DialogueRun run = run_example("-1\n0\n\n", obj, state);
  ASSERT_FALSE(run.fatal);
  // Call 1 is the best (5.99 kn); the summary shows call 3 (5.97 kn).
  EXPECT_TRUE(has_line(run.console, " F_merit =   5.99000000000000     ")) << run.console;
  EXPECT_EQ(count_of_text(run.console, " F_merit ="), 1);

  Objective spiky;  // completes, but never qualifies as the best
  spiky.keeps_best = false;
  std::unique_ptr<RunState> state2;
  const DialogueRun first = run_example("0\n\n", spiky, state2);
  EXPECT_TRUE(has_line(first.console, " F_merit =   5.99000000000000     ")) << first.console;
  EXPECT_EQ(first.console.find("1000"), std::string::npos);
}

// A run whose state to present (its best, or the latest while none
// qualified as the best) has PENALTY 1 or more ends on the fatal path with
// that state's PENALTY, heel, speed and apparent wind angle, without a
// summary, however the pass ended: nothing claims an optimum that could be
// repeated.  While none qualified as the best and the optimum fails, the
// state shown is the optimiser's own evaluation of the optimum, or the
// latest that completed when that failed too.  A pass that moves off such a
// start ends regularly.  (A negative budget: the optimiser evaluates
// nothing, so the re-evaluation is call 2.)
TEST(DialogueMends, RunWithoutPhysicalSailFlowEndsOnTheFatalPath) {
  struct Case {
    const char* what;
    const char* answers;
    std::vector<int> statuses;
    std::vector<double> penalties;
    bool keeps_best;
    const char* penalty_shown;  // as printed; empty: the run ends regularly
    int state_shown;            // the call whose heel, speed and apparent wind are shown
    std::size_t calls;
  };
  const Case cases[] = {
      {"no pass, the first state not physical", "0\n\n", {0}, {99.0}, true, "    99.00    ", 1, 1},
      {"the pass leaves the best state not physical: the best's PENALTY, not the latest's", "-1\n0\n\n", {0},
       {99.0, 150.0}, true, "    99.00    ", 1, 2},
      {"the optimum fails to converge, the best state not physical", "-1\n0\n\n", {0, 1}, {50.25}, true,
       "    50.25    ", 1, 2},
      {"the rig cuts into the headsail at the optimum, the best state not physical", "-1\n0\n\n", {0, 10},
       {123.4}, true, "    123.4    ", 1, 2},
      {"the pass moves off to a physical state", "-1\n0\n\n", {0}, {99.0, 0.5}, true, "", 0, 2},
      {"no best state: the latest state's figures", "0\n\n", {0}, {1.0}, false, "    1.000    ", 1, 1},
      {"PENALTY just below 1 is physical", "0\n\n", {0}, {0.999}, true, "", 0, 1},
      // No state ever qualifies as the best: the state shown is the latest
      // that completed, never the failed re-evaluation's last iterate.
      {"no best state, the optimum fails to converge", "-1\n0\n\n", {0, 1}, {99.0}, false, "    99.00    ", 1, 2},
      {"no best state, the rig cuts into the headsail at the optimum", "-1\n0\n\n", {0, 10}, {123.4}, false,
       "    123.4    ", 1, 2},
      {"no best state, the optimum converges without a physical flow", "-1\n0\n\n", {0}, {0.5, 250.0}, false,
       "    250.0    ", 2, 2},
      // A budget of 2: the optimiser evaluates its start (call 2) and the
      // seven points of one stencil that lie inside the bounds (calls 3..9),
      // its optimum is its start, and call 10 re-evaluates there.
      {"no best state, the optimum fails: the optimiser's own evaluation of it, not the latest state",
       "2\n0\n\n", failing_from(10), {0.5, 2.0, 500.0}, false, "    2.000    ", 2, 10},
      {"no best state, the optimum failed in the optimiser too: the latest state that completed", "2\n0\n\n",
       with_failures({2, 10}), {500.0, 500.0, 400.0, 500.0}, false, "    500.0    ", 9, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Objective obj;
    obj.statuses = c.statuses;
    obj.penalties = c.penalties;
    obj.keeps_best = c.keeps_best;
    std::unique_ptr<RunState> state;
    const DialogueRun run = run_example(c.answers, obj, state);
    EXPECT_EQ(obj.seen.size(), c.calls);
    if (*c.penalty_shown == '\0') {
      EXPECT_FALSE(run.fatal) << run.console;
      EXPECT_EQ(count_of_text(run.console, " F_merit ="), 1);
      continue;
    }
    ASSERT_TRUE(run.fatal) << run.console;
    // The state shown: call n leaves heel n degrees, 6 - n/100 knots and
    // the boat's velocity ahead equal to its speed.
    RunState at = *state;
    const int n = c.state_shown;
    at.work.attitude.Phi = n * at.setup.constants.deg_to_rad;
    at.work.attitude.cos_heel = std::cos(at.work.attitude.Phi);
    at.work.boat.V_boat = (6.0 - n / 100.0) / at.setup.constants.knots_per_mps;
    at.work.boat.boat_vx = at.work.boat.V_boat;
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  " Phi     =%9.2f degrees\n V_boat  =%9.3f knots\n apparent wind angle =%7.1f degrees\n", 1.0 * n,
                  6.0 - n / 100.0, apparent_wind_angle(at) / at.setup.constants.deg_to_rad);
    const std::string ending = std::string("\n") +
                               " No physical sail-flow solution found; the best state found has:\n"
                               " PENALTY =" + c.penalty_shown + "\n" + figures +
                               " The true wind or its angle lies outside what the sail model can sail.\n"
                               "\n"
                               " fatal error occured, execution terminated\n";
    EXPECT_NE(run.console.find(ending), std::string::npos) << run.console;
    EXPECT_EQ(count_of_text(run.console, " F_merit ="), 0);
    EXPECT_EQ(count_of_text(run.console, "execution time"), 0);
    EXPECT_EQ(count_of_text(run.console, "could not be repeated"), 0);
    EXPECT_EQ(count_of_text(run.console, "at the optimum"), 0);
    EXPECT_EQ(count_of_text(run.console, "evaluated again"), 0);
  }
}

// A trim outside the limits of its pass (X4 lowered below 0.05 by the
// headsail clew solve to keep the head angle) widens its bound to itself:
// the optimiser starts instead of rejecting its own start.
TEST(DialogueMends, PassBoundsContainTheCurrentTrims) {
  Objective obj;
  obj.first_x4 = 0.02;
  std::unique_ptr<RunState> state;
  const DialogueRun run = run_example("4\n0\n\n", obj, state);
  ASSERT_FALSE(run.fatal) << run.console;
  EXPECT_EQ(run.console.find("out of bounds"), std::string::npos) << run.console;
  EXPECT_GT(state->progress.optimiser.n_evaluations, 0);
  double lowest = 1.0;
  for (const TrimVector& t : obj.seen) lowest = std::min(lowest, t.X4);
  EXPECT_GE(lowest, 0.02);
}

}  // namespace
}  // namespace brevanto
