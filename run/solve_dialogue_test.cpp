// The dialogue around the solution, driven through the whole run sequence on
// the example yacht with a scripted trim objective in place of the sail model.
#include "run/solve_dialogue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "optimiser/implicit_filtering.hpp"
#include "run/case_input_fixture.hpp"
#include "run/derived_quantities.hpp"
#include "run/initial_state.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "testing/temp_folder.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kKnotsPerMps = 1.9438444924406046;

// The sailing state a scripted evaluation leaves behind.  With the boat's
// velocity components zero the apparent wind lies on the true wind angle of
// the example, 45 degrees, whatever the wind speed at the centre of effort;
// a boat velocity of 100 m/s ahead (astern) puts it within a few degrees of
// 0 (180).
struct ScriptedState {
  double knots = 6.0;
  double vx = 0.0;
  double vy = 0.0;
  double awa = -1.0;  // >= 0: the boat sails ahead or astern so that the apparent wind lies at this angle, rad
};

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A trim objective that answers from lists of statuses and spike counts
// (the last entry repeats).  Every evaluation leaves heel 15 degrees, leeway
// 3 degrees, sinkage 0.05 m, trim 0.002 rad, a drive force of 250 N (Fx_aero
// -250), a side force of 900 N, PENALTY 0.125 and the state of its phase.
// A successful one is worth (knots - bowl) (1 - PENALTY), the bowl centred on
// `best`; the value depends on the trims alone.
struct ScriptedObjective {
  std::vector<int> statuses{0};
  std::vector<std::optional<int>> spikes{2};
  // State by phase: -1 the first solve (with its restarts and retries), k >= 0
  // optimisation pass k with its re-evaluation.
  std::function<ScriptedState(int, const TrimVector&)> state_of = [](int, const TrimVector&) {
    return ScriptedState{};
  };
  RangeArray<double, 1, 4> best{};
  double bowl_weight = 0.0;
  bool keeps_best = true;  // false: no evaluation qualifies as the run's best
  const std::ostringstream* console = nullptr;

  struct Call {
    TrimVector trims;
    int phase = -1;
    int max_spikes = 0;
    double heel_entry = 0.0, leeway_entry = 0.0, speed_entry = 0.0;  // best flow state, 125..127
    std::string console;
  };
  std::vector<Call> calls;

  // A bowl of this weight centred on X1 = x1, X2 = 0.45, X3 = 0.11, X4 = 0.55.
  void set_bowl(double weight, double x1) {
    bowl_weight = weight;
    best[1] = x1;
    best[2] = 0.45;
    best[3] = 0.11;
    best[4] = 0.55;
  }

  double value(const TrimVector& t) const {
    const double bowl = (t.X1 - best[1]) * (t.X1 - best[1]) + (t.X2 - best[2]) * (t.X2 - best[2]) +
                        10.0 * (t.X3 - best[3]) * (t.X3 - best[3]) + (t.X4 - best[4]) * (t.X4 - best[4]);
    return -(6.0 - bowl_weight * bowl) * (1.0 - 0.125);
  }

  int phase() const {
    const std::string text = console->str();
    if (text.find(" apparent wind angle =") == std::string::npos) return -1;
    return count_of(text, " execution time");
  }

  TrimEvaluation operator()(RunState& s) {
    const std::size_t k = calls.size();
    if (k > 3000) throw std::runtime_error("the dialogue does not end");
    const int status = statuses[std::min(k, statuses.size() - 1)];
    const std::optional<int> ispike = spikes[std::min(k, spikes.size() - 1)];
    const BestFlowState& bf = s.progress.best_flow;
    calls.push_back({s.progress.trims, phase(), s.progress.flow_control.max_spikes, bf.x[kHeelVariable],
                     bf.x[kLeewayVariable], bf.x[kSpeedVariable], console->str()});
    const ScriptedState st = state_of(calls.back().phase, s.progress.trims);
    const PhysicalConstants& pc = s.setup.constants;
    BoatAttitude& a = s.work.attitude;
    a.Phi = 15.0 * pc.deg_to_rad;
    a.cos_heel = std::cos(a.Phi);
    a.Delta = 3.0 * pc.deg_to_rad;
    BoatState& b = s.work.boat;
    b.V_boat = st.knots / pc.knots_per_mps;
    b.boat_vx = st.vx;
    b.boat_vy = st.vy;
    if (st.awa >= 0.0) {
      // The apparent wind (U sin TWA - vy, U cos TWA + vx) at the centre of
      // effort turned to the angle asked for, with vy = 0.
      const WindProfile& w = s.setup.wind_profile;
      int interval = 5;
      const double u = wind_speed_at(w, (s.work.heeled_rig.rig_base_height + w.ce_height) * a.cos_heel, interval);
      b.boat_vy = 0.0;
      b.boat_vx = u * w.sin_twa / std::tan(st.awa) - u * w.cos_twa;
    }
    b.Z_trim = 0.05;
    b.P_trim = 0.002;
    s.work.sail_forces.Fx_aero = -250.0;
    s.work.sail_forces.FS_aero = 900.0;
    s.work.sail_forces.PENALTY = 0.125;
    if (status != 0) return {ispike, 1.0, status};
    const double objective = value(s.progress.trims);
    BestFlowState& best_flow = s.progress.best_flow;
    if (keeps_best && objective < best_flow.best_objective) {
      best_flow.best_objective = objective;
      best_flow.found = true;
      best_flow.trims = s.progress.trims;
    }
    return {ispike, objective, 0};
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
  int Ispike = 0;
  double x1_max = 0.0;
};

// Case lines of the trims X1..X4 (items 58..61).
constexpr int kTrimLines[4] = {118, 120, 122, 124};

// Runs the example through the whole sequence with `answers` on the console;
// `trims` (when given) replaces the trims of the case file, `clock` the
// monotonic clock.
DialogueRun run_example(const std::string& answers, ScriptedObjective& objective,
                        const std::vector<std::string>& trims = {},
                        std::function<double()> clock = nullptr) {
  testing::ExampleFolder folder;
  for (std::size_t i = 0; i < trims.size(); ++i) {
    testing::ExampleFolder::set_line(folder.case_file(), kTrimLines[i], trims[i]);
  }
  std::istringstream in(answers);
  std::ostringstream out;
  objective.console = &out;
  auto state = std::make_unique<RunState>();
  DialogueRun run;
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    ctx.trim_objective = [&objective](RunState& s) { return objective(s); };
    if (clock) ctx.clock = clock;
    run.fatal = testing::run_sequence_as_program(ctx);
    run.as_read = ctx.locals.trims_as_read;
    run.start = ctx.locals.starting_values;
  }
  run.console = out.str();
  run.final_trims = state->progress.trims;
  run.best = state->progress.best_flow;
  run.n_evaluations = state->progress.optimiser.n_evaluations;
  run.Ispike = state->progress.statics.Ispike;
  run.x1_max = state->work.wind.x1_max;
  return run;
}

bool has_line(const std::string& console, const std::string& line) {
  return console.find("\n" + line + "\n") != std::string::npos;
}

// The summary of a state as the scripted objective leaves it, with the
// apparent wind on the true wind angle.
std::string summary(int ispike, const char* knots_text) {
  return "\n"
         " F_merit =   5.25000000000000     \n"
         " V_boat  =   " + std::string(knots_text) + "     \n"
         " Phi     =   15.0000000000000     \n"
         " Delta   =   3.00000000000000     \n"
         " Z_trim  =  5.000000000000000E-002\n"
         " P_trim  =  2.000000000000000E-003\n"
         " AWA     =   45.0000000000000     \n"
         " Fx_aero =   250.000000000000     \n"
         " FS_aero =   900.000000000000     \n"
         " Ispike  =" + std::string(12 - std::to_string(ispike).size(), ' ') + std::to_string(ispike) + "\n"
         " PENALTY =  0.125000000000000     \n";
}

TEST(SolveDialogue, BudgetZeroGivesTheSummaryOfTheLatestEvaluation) {
  ScriptedObjective obj;
  obj.spikes = {4};
  const DialogueRun run = run_example("0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(obj.calls.size(), 1u);
  EXPECT_EQ(run.console.find("restart"), std::string::npos);
  EXPECT_EQ(run.console.find("Do you want to retry"), std::string::npos);
  EXPECT_TRUE(has_line(run.console, " max. number of iterations to optimize the trim parameters,"));
  EXPECT_TRUE(has_line(run.console, " between 100 and 500 is recommended:"));
  // F_merit is the run's best, the drive force is minus Fx_aero, angles in
  // degrees, the apparent wind recomputed from the latest state.
  EXPECT_NE(run.console.find(summary(4, "6.00000000000000") +
                             "\n"
                             " Optimiser found this optimum:\n"),
            std::string::npos)
      << run.console;
  EXPECT_TRUE(has_line(run.console, " Optimiser used            0  function evaluations."));
  EXPECT_EQ(run.console.find("execution time"), std::string::npos);
  EXPECT_NE(run.console.rfind(" press Enter to quit\n"), std::string::npos);
}

TEST(SolveDialogue, RestartCascadeScalesStateAndTrimsByItsFactors) {
  // Every attempt fails: the silent retry starts from 0.9 of the starting
  // heel, leeway and speed; the larger restart from 0.9 of them with the
  // trims times 1.1; the smaller from 1.1 of them with those trims times
  // 0.864; then the likely apparent wind angle and the fatal path.  A first
  // failure of the rig clearance skips the silent retry.  Trims away from
  // every clamp.
  const std::vector<std::string> trims = {"0.05", "0.4", "0.08", "0.5"};
  struct Case {
    int first_status;
    std::vector<double> state_factor;  // of the best flow state at each attempt
    std::vector<double> trim_factor;
  };
  const Case cases[] = {
      {1, {0.0, 0.9, 0.9, 1.1}, {1.0, 1.0, 1.1, 1.1 * 0.864}},
      {10, {0.0, 0.9, 1.1}, {1.0, 1.1, 1.1 * 0.864}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_status);
    ScriptedObjective obj;
    obj.statuses = {c.first_status, 1};
    const DialogueRun run = run_example("\n", obj, trims);
    EXPECT_TRUE(run.fatal);
    ASSERT_EQ(obj.calls.size(), c.state_factor.size());
    const StartingValues& s = run.start;
    const TrimVector& t0 = obj.calls[0].trims;
    EXPECT_EQ(t0.X2, 0.4);
    for (std::size_t k = 1; k < obj.calls.size(); ++k) {
      const auto& call = obj.calls[k];
      EXPECT_DOUBLE_EQ(call.heel_entry, c.state_factor[k] * s.phi0 / 0.4) << k;
      EXPECT_DOUBLE_EQ(call.leeway_entry, c.state_factor[k] * s.delta0 / 0.07) << k;
      EXPECT_DOUBLE_EQ(call.speed_entry, c.state_factor[k] * s.v0 / 3.0) << k;
      EXPECT_NEAR(call.trims.X1, c.trim_factor[k] * t0.X1, 1e-15) << k;
      EXPECT_NEAR(call.trims.X2, c.trim_factor[k] * t0.X2, 1e-15) << k;
      EXPECT_NEAR(call.trims.X3, c.trim_factor[k] * t0.X3, 1e-15) << k;
      EXPECT_NEAR(call.trims.X4, c.trim_factor[k] * t0.X4, 1e-15) << k;
    }
    // Each restart line comes before the attempt it announces.
    const std::size_t larger = c.first_status == 1 ? 2 : 1;
    EXPECT_EQ(count_of(obj.calls[larger - 1].console, "restart with larger"), 0);
    EXPECT_EQ(count_of(obj.calls[larger].console, " restart with larger initial values\n"), 1);
    EXPECT_EQ(count_of(obj.calls[larger].console, "restart with smaller"), 0);
    EXPECT_EQ(count_of(obj.calls[larger + 1].console, " restart with smaller initial values\n"), 1);
    EXPECT_NE(run.console.find(" restart with smaller initial values\n"
                               " No solution for current initial values.\n"
                               " Try different initial values in input file.\n"
                               "\n"
                               " apparent wind angle most likely   45. degrees\n"
                               "\n"
                               " fatal error occured, execution terminated\n"),
              std::string::npos)
        << run.console;
  }
}

TEST(SolveDialogue, SilentRetryAloneAsksNothing) {
  ScriptedObjective obj;
  obj.statuses = {1, 0};
  const DialogueRun run = run_example("0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(obj.calls.size(), 2u);
  EXPECT_EQ(run.console.find("restart"), std::string::npos);
  EXPECT_EQ(run.console.find("Do you want to retry"), std::string::npos);
}

TEST(SolveDialogue, RetryQuestionOnlyWhenTheRestartChangedTheTrims) {
  // X1 = 0, X2 = X4 = 0.05 and X3 = x3_min sit on their lower clamps: scaled
  // by 1.1 and then by 0.864 they come back exactly as read, and no question
  // is asked; after the larger restart alone they differ, and so they do
  // after both restarts when any one trim is off its clamp.
  const std::vector<std::string> on_clamps = {"0.0", "0.05", "0.04", "0.05"};
  const char* off_clamp[4] = {"0.3", "0.4", "0.1", "0.5"};
  struct Case {
    std::vector<int> statuses;
    int off;  // the trim (1..4) away from its clamp, 0 none
    bool asked;
  };
  const Case cases[] = {
      {{1, 1, 1, 0}, 0, false}, {{1, 1, 0}, 0, true},    {{1, 1, 1, 0}, 1, true},
      {{1, 1, 1, 0}, 2, true},  {{1, 1, 1, 0}, 3, true}, {{1, 1, 1, 0}, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.statuses.size() << " calls, trim " << c.off << " off its clamp");
    std::vector<std::string> trims = on_clamps;
    if (c.off > 0) trims[c.off - 1] = off_clamp[c.off - 1];
    ScriptedObjective obj;
    obj.statuses = c.statuses;
    const DialogueRun run = run_example(c.asked ? "n\n0\n\n" : "0\n\n", obj, trims);
    EXPECT_FALSE(run.fatal);
    EXPECT_EQ(obj.calls.size(), c.statuses.size());
    EXPECT_EQ(run.console.find("Do you want to retry") != std::string::npos, c.asked);
    const TrimVector& last = obj.calls.back().trims;
    const bool same = last.X1 == run.as_read.X1 && last.X2 == run.as_read.X2 && last.X3 == run.as_read.X3 &&
                      last.X4 == run.as_read.X4;
    EXPECT_EQ(same, !c.asked);
  }
}

TEST(SolveDialogue, RetryAnsweredYesRunsTheCascadeAgainFromTheTrimsAsRead) {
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
      // The trims as read (all 100.0) take their defaults from the heel and
      // apparent wind angle of the solution found: 15 and 45 degrees.
      ASSERT_EQ(obj.calls.size(), 4u);
      TrimVector expected = run.as_read;
      set_default_trim(expected, 15.0 * kPi / 180.0, 45.0 * kPi / 180.0, run.x1_max, run.final_trims.x3_min, 1);
      EXPECT_NEAR(obj.calls[3].trims.X1, expected.X1, 1e-12);
      EXPECT_NEAR(obj.calls[3].trims.X2, expected.X2, 1e-12);
      EXPECT_NEAR(obj.calls[3].trims.X3, expected.X3, 1e-12);
      EXPECT_NEAR(obj.calls[3].trims.X4, expected.X4, 1e-12);
    } else {
      EXPECT_EQ(obj.calls.size(), 3u);
      EXPECT_NEAR(run.final_trims.X2, obj.calls[0].trims.X2 * 1.1, 1e-12);
    }
  }
}

// One optimisation pass as the optimiser makes it on its own: the trial
// trims of run_implicit_filtering from `start` with the program's settings,
// fscale and budget, on the objective's values, X1 inside [x1_lower,
// x1_upper] and the others in the bounds of trims away from their clamps:
// X2 and X4 within 0.2 of the start, X3 within 0.05.
std::vector<TrimVector> optimiser_trials(const ScriptedObjective& obj, const TrimVector& start, double x1_lower,
                                         double x1_upper, double fscale, int budget) {
  RangeArray<double, 1, 4> lower{}, upper{};
  lower[1] = x1_lower;
  upper[1] = x1_upper;
  lower[2] = start.X2 - 0.2;
  upper[2] = start.X2 + 0.2;
  lower[3] = start.X3 - 0.05;
  upper[3] = start.X3 + 0.05;
  lower[4] = start.X4 - 0.2;
  upper[4] = start.X4 + 0.2;
  std::vector<TrimVector> trials;
  auto objective = [&](const OptimiserPoint& p) {
    TrimVector t = start;
    t.X1 = p[1];
    t.X2 = p[2];
    t.X3 = p[3];
    t.X4 = p[4];
    trials.push_back(t);
    return TrialOutcome{obj.value(t), 0};
  };
  RangeArray<double, 1, 4> x{};
  x[1] = start.X1;
  x[2] = start.X2;
  x[3] = start.X3;
  x[4] = start.X4;
  OptimiserParameters params = trim_optimiser_parameters(fscale, budget);
  OptimiserState state{};
  PhysicalConstants constants{};
  testing::TempFolder folder;
  std::istringstream in;
  std::ostringstream out;
  textio::Units units(in, out, folder.path());
  double f = 0.0;
  run_implicit_filtering(RangeSpan<double, 1>(x), RangeSpan<const double, 1>(upper), RangeSpan<const double, 1>(lower),
                         params, f, state, constants, units, objective);
  return trials;
}

TEST(SolveDialogue, EachPassSetsItsBoundsSpikeLimitAndScaleFromTheStateBeforeIt) {
  // Four passes, each after a state whose apparent wind angle picks another
  // term of the X1 bounds max(min(AWA - 1, X1 - 0.1), max(0, X1 - 0.2)) and
  // min(max(AWA, X1 + 0.1), min(x1_max, X1 + 0.2)), and another spike limit
  // (20 above 1.4 rad, 12 above 1.0, else 7).  Every state sails at 6.9
  // knots: fscale 6.  Each pass must evaluate exactly the trials the
  // optimiser makes on its own from the pass's start with those bounds, that
  // scale and the pass's budget, then re-evaluate its final point.
  struct Pass {
    double awa_above_x1;  // the apparent wind angle the pass starts with, X1 + this (or, when
    double awa;           // awa_above_x1 is 0, this fixed angle)
    double lower_x1;      // X1 lower bound relative to X1
    double upper_x1;      // X1 upper bound relative to X1; 0: x1_max
    int spike_limit;
    int budget;
  };
  const Pass passes[] = {
      {0.85, 0.0, -0.15, 0.2, 12, 30},  // AWA - 1 and X1 + 0.2
      {0.15, 0.0, -0.2, 0.15, 7, 25},   // X1 - 0.2 and AWA
      {0.0, 0.05, -0.2, 0.1, 7, 20},    // X1 - 0.2 and X1 + 0.1
      {0.0, 3.0, -0.1, 0.0, 20, 25},    // X1 - 0.1 and x1_max (X1 has grown towards 0.45)
  };
  ScriptedObjective obj;
  obj.set_bowl(1.0, 0.45);
  obj.state_of = [&passes](int phase, const TrimVector& t) {
    ScriptedState st;
    st.knots = 6.9;
    if (phase + 1 < 4) {
      const Pass& next = passes[phase + 1];
      st.awa = next.awa_above_x1 > 0.0 ? t.X1 + next.awa_above_x1 : next.awa;
    }
    return st;
  };
  const DialogueRun run = run_example("30\n25\n20\n25\n0\n\n", obj, {"0.3", "0.4", "0.1", "0.5"});
  ASSERT_FALSE(run.fatal) << run.console;
  ASSERT_EQ(count_of(run.console, " execution time"), 4);

  std::vector<std::vector<TrimVector>> trials(4);
  TrimVector start[4];
  for (std::size_t k = 0; k < obj.calls.size(); ++k) {
    const auto& call = obj.calls[k];
    if (call.phase < 0) continue;
    ASSERT_LT(call.phase, 4);
    if (trials[call.phase].empty()) start[call.phase] = obj.calls[k - 1].trims;
    trials[call.phase].push_back(call.trims);
    EXPECT_EQ(call.max_spikes, passes[call.phase].spike_limit) << "pass " << call.phase << ", call " << k;
  }
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(::testing::Message() << "pass " << p);
    const Pass& c = passes[p];
    const TrimVector& x = start[p];
    if (c.upper_x1 == 0.0) {
      ASSERT_GT(x.X1 + 0.2, run.x1_max);
    } else {
      ASSERT_LT(x.X1 + c.upper_x1, run.x1_max);
    }
    ASSERT_GE(trials[p].size(), 2u);
    trials[p].pop_back();  // the re-evaluation at the optimiser's final point
    const std::vector<TrimVector> expected =
        optimiser_trials(obj, x, x.X1 + c.lower_x1, c.upper_x1 == 0.0 ? run.x1_max : x.X1 + c.upper_x1, 6.0, c.budget);
    ASSERT_EQ(trials[p].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(trials[p][i].X1, expected[i].X1, 1e-12) << i;
      EXPECT_NEAR(trials[p][i].X2, expected[i].X2, 1e-12) << i;
      EXPECT_NEAR(trials[p][i].X3, expected[i].X3, 1e-12) << i;
      EXPECT_NEAR(trials[p][i].X4, expected[i].X4, 1e-12) << i;
    }
  }
  // The count of the last pass alone.
  EXPECT_EQ(run.n_evaluations, static_cast<int>(trials[3].size()));
  EXPECT_TRUE(has_line(run.console, " Optimiser used " + std::string(12 - std::to_string(trials[3].size()).size(), ' ') +
                                        std::to_string(trials[3].size()) + "  function evaluations."));
}

TEST(SolveDialogue, ScaleOfAPassIsTheSpeedInWholeKnots) {
  // fscale is the boat speed in knots with its fraction cut off: 6 at 6.9
  // knots, 0 at 0.6 knots (which the optimiser takes as 1).  A steep bowl
  // gives stencil gradients long enough that the search directions keep
  // their length, which depends on fscale.  The apparent wind at 45 degrees
  // leaves the X1 bounds at X1 - 0.2 .. X1 + 0.2.
  for (const double knots : {6.9, 0.6}) {
    SCOPED_TRACE(knots);
    ScriptedObjective obj;
    obj.set_bowl(100.0, 0.35);
    obj.state_of = [knots](int, const TrimVector&) {
      ScriptedState st;
      st.knots = knots;
      return st;
    };
    const DialogueRun run = run_example("30\n0\n\n", obj, {"0.3", "0.4", "0.1", "0.5"});
    ASSERT_FALSE(run.fatal);
    const TrimVector x = obj.calls.front().trims;
    std::vector<TrimVector> trials;
    for (std::size_t k = 1; k + 1 < obj.calls.size(); ++k) trials.push_back(obj.calls[k].trims);
    const std::vector<TrimVector> expected = optimiser_trials(obj, x, x.X1 - 0.2, x.X1 + 0.2, std::trunc(knots), 30);
    ASSERT_EQ(trials.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(trials[i].X1, expected[i].X1) << i;
      EXPECT_EQ(trials[i].X2, expected[i].X2) << i;
      EXPECT_EQ(trials[i].X3, expected[i].X3) << i;
      EXPECT_EQ(trials[i].X4, expected[i].X4) << i;
    }
  }
}

TEST(SolveDialogue, PassesRunWhileTheBudgetAnswerIsPositive) {
  // A pass per positive answer; 0, a negative answer or the end of the
  // console input ends the passes and the run ends regularly.  The end of
  // input at the first question counts as 0: the summary without a pass.
  struct Case {
    const char* answers;
    int passes;
  };
  const Case cases[] = {
      {"", 0}, {"5\n", 1}, {"5\n0\n\n", 1}, {"5\n-3\n\n", 1}, {"5\n4\n0\n\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ScriptedObjective obj;
    const DialogueRun run = run_example(c.answers, obj);
    EXPECT_FALSE(run.fatal);
    EXPECT_EQ(count_of(run.console, " execution time"), c.passes);
    EXPECT_EQ(count_of(run.console, "  Do you want to continue the iterations?\n"
                                    "  If YES, type the additional number of iterations, if NO, type 0\n"),
              c.passes);
    EXPECT_EQ(count_of(run.console, " F_merit ="), c.passes == 0 ? 1 : c.passes);
    EXPECT_EQ(count_of(run.console, " press Enter to quit\n"), 1);
    if (c.passes > 0) {
      // Before the first pass: the apparent wind angle in a fixed layout.
      EXPECT_EQ(count_of(run.console, "\n\n apparent wind angle =   45.0 degrees\n"), 1);
    }
  }
}

TEST(SolveDialogue, ExecutionTimeOfEachPassInMinutes) {
  // The clock is read when a pass starts and after its summary.
  std::vector<double> readings = {1000.0, 1090.0, 5000.0, 5001.5};
  std::size_t next = 0;
  auto clock = [&] { return readings.at(next++); };
  ScriptedObjective obj;
  const DialogueRun run = run_example("5\n4\n0\n\n", obj, {}, clock);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(next, 4u);
  EXPECT_TRUE(has_line(run.console, " execution time   1.50 minutes"));
  EXPECT_TRUE(has_line(run.console, " execution time   0.03 minutes"));
}

TEST(SolveDialogue, FailedReEvaluationWithoutAUsableBestStateEndsTheRun) {
  // A probe run counts the pass's evaluations; then the re-evaluation at the
  // optimiser's final point (the call after them) fails.  With no state that
  // qualified as the run's best, the rig clash ends the run as a failed
  // solve does; with one whose trims fail again, the second failure ends it.
  // Either way after the message of its kind and with no summary.
  ScriptedObjective probe;
  (void)run_example("5\n0\n\n", probe);
  const std::size_t re_evaluation = probe.calls.size() - 1;
  struct Case {
    int status;
    bool keeps_best;
    const char* messages;
    std::size_t calls;
  };
  const Case cases[] = {
      {10, false, "\n the rig cuts into the headsail at the optimum\n\n fatal error occured", re_evaluation + 1},
      {1, false, "\n convergence for the optimum could not be repeated\n\n fatal error occured", re_evaluation + 1},
      {10, true,
       "\n the rig cuts into the headsail at the optimum\n"
       " the best trims found so far are evaluated again\n"
       " convergence for the best trims could not be repeated either\n\n fatal error occured",
       re_evaluation + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    ScriptedObjective obj;
    obj.keeps_best = c.keeps_best;
    obj.statuses.assign(re_evaluation + 1, 0);
    obj.statuses.back() = c.status;
    obj.statuses.push_back(1);  // the best trims fail too
    const DialogueRun run = run_example("5\n0\n\n", obj);
    EXPECT_TRUE(run.fatal);
    EXPECT_EQ(obj.calls.size(), c.calls);
    EXPECT_NE(run.console.find(c.messages), std::string::npos) << run.console;
    EXPECT_EQ(count_of(run.console, " F_merit ="), 0);
    if (c.calls == re_evaluation + 2) {
      // The fallback evaluates the trims of the best state, the first solve's.
      EXPECT_EQ(obj.calls.back().trims.X2, obj.calls.front().trims.X2);
    }
  }
}

TEST(SolveDialogue, SpikeCountStaysWhenAnEvaluationHasNone) {
  // The first attempt's coupled solve fails with 5 spikes; the retries fail
  // in the clew solve and count none: the run keeps 5.
  ScriptedObjective obj;
  obj.statuses = {1};
  obj.spikes = {5, std::nullopt};
  const DialogueRun run = run_example("\n", obj);
  EXPECT_TRUE(run.fatal);
  EXPECT_EQ(obj.calls.size(), 4u);
  EXPECT_EQ(run.Ispike, 5);
}

TEST(SolveDialogue, UnreadableBudgetEndsOnTheFatalPath) {
  for (const char* answers : {"many\n\n", "5\nmore\n\n"}) {
    ScriptedObjective obj;
    const DialogueRun run = run_example(answers, obj);
    EXPECT_TRUE(run.fatal) << answers;
    EXPECT_NE(run.console.find(" fatal error occured, execution terminated\n"), std::string::npos);
  }
}

TEST(SolveDialogue, NegativeFirstBudgetIsRefusedByTheOptimiserAndTheSummaryFollows) {
  ScriptedObjective obj;
  const DialogueRun run = run_example("-5\n0\n\n", obj);
  EXPECT_FALSE(run.fatal);
  EXPECT_EQ(obj.calls.size(), 2u);  // the first solve and the re-evaluation
  EXPECT_TRUE(has_line(run.console, " maxit(2) < 0"));
  EXPECT_TRUE(has_line(run.console, " Optimiser used            0  function evaluations."));
}

}  // namespace
}  // namespace brevanto
