// The whole run of the example yacht with the program's trim objective over
// a textbook hull: first solve, an optimisation pass, summary and report.
#include "run/trim_objective.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "run/case_input_fixture.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "sails/textbook_hydro_for_tests.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto {
namespace {

TEST(TrimObjective, ExampleRunsThroughAPassOnATextbookHull) {
  testing::ExampleFolder folder;
  std::istringstream in("12\n0\n\n");
  std::ostringstream out;
  auto state = std::make_unique<RunState>();
  auto hull = std::make_shared<testing::TextbookHydro>();
  double first_f_merit = 0.0;
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    const TrimObjective objective = make_trim_objective(units, hull);
    ctx.trim_objective = [&](RunState& s) {
      const TrimEvaluation ev = objective(s);
      if (first_f_merit == 0.0) first_f_merit = -ev.objective;
      return ev;
    };
    try {
      run_sequence(ctx);
    } catch (const FatalError&) {
      FAIL() << out.str();
    }
  }
  const std::string console = out.str();
  EXPECT_NE(console.find("  new best value\n"), std::string::npos) << console;
  EXPECT_NE(console.find(" F_merit =   "), std::string::npos);
  EXPECT_NE(console.find("\n execution time"), std::string::npos);
  const Progress& p = state->progress;
  EXPECT_GT(p.optimiser.n_evaluations, 0);
  EXPECT_TRUE(p.best_flow.found);
  EXPECT_GE(-p.best_flow.best_objective, first_f_merit);  // the pass never loses the best
  EXPECT_GT(hull->calls, p.optimiser.n_evaluations);      // every trim evaluation ran the hull model
  // The report of the state shown.
  const std::string report = testing::read_file(folder.dir() / "BRV" / "OUT_EX1.TXT");
  EXPECT_NE(report.find(" F_merit     ="), std::string::npos) << report;
  EXPECT_EQ(testing::read_file(folder.dir() / "BRV" / "Vi_EX1.TXT").empty(), false);
}

// The example at another true wind angle through the dialogue with the
// program's own force models: the console and the report.
struct ExampleRun {
  bool fatal = false;
  std::string console;
  std::string report;
  std::string tables;  // the induced-velocity and sail-coefficient tables
  BestFlowState best;
};

ExampleRun run_example_at(const char* twa_deg, const std::string& answers) {
  testing::ExampleFolder folder;
  testing::ExampleFolder::set_line(folder.case_file(), 2 * 3 + 2, twa_deg);
  std::istringstream in(answers);
  std::ostringstream out;
  auto state = std::make_unique<RunState>();
  ExampleRun run;
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    ctx.trim_objective = make_trim_objective(units);
    run.fatal = testing::run_sequence_as_program(ctx);
  }
  run.console = out.str();
  run.report = testing::read_file(folder.dir() / "BRV" / "OUT_EX1.TXT");
  run.tables = testing::read_file(folder.dir() / "BRV" / "Vi_EX1.TXT") +
               testing::read_file(folder.dir() / "BRV" / "Coeff_EX1.TXT");
  run.best = state->progress.best_flow;
  return run;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// At 30 degrees the first evaluation converges to a sail flow with PENALTY
// far above 1 (F_merit below zero).  Its row says so and is not a new best;
// it stands as the run's best state (the next solves would start from it);
// with no pass the run says that no physical sail-flow solution was found
// and ends on the fatal path, with no summary and no equilibrium reported.
TEST(TrimObjective, ExampleCloseHauledAt30DegreesFindsNoPhysicalFlow) {
  const ExampleRun run = run_example_at("30.0", "0\n\n");
  EXPECT_TRUE(run.fatal);
  EXPECT_EQ(count_of(run.console, "  sail flow not physical\n"), 1) << run.console;
  EXPECT_EQ(count_of(run.console, "new best value"), 0);
  EXPECT_TRUE(run.best.found);
  EXPECT_GT(run.best.best_objective, 0.0);
  EXPECT_NE(run.console.find("\n\n No physical sail-flow solution found; the best state found has:\n"
                             " PENALTY =   "),
            std::string::npos);
  EXPECT_NE(run.console.find(" The true wind or its angle lies outside what the sail model can sail.\n"
                             "\n fatal error occured, execution terminated\n"),
            std::string::npos);
  EXPECT_EQ(count_of(run.console, " F_merit ="), 0);
  EXPECT_EQ(run.report.find("equilibrium"), std::string::npos);
  EXPECT_NE(run.report.find(" Error, execution terminated\n"), std::string::npos);
  EXPECT_TRUE(run.tables.empty());
}

// At 90 degrees the first evaluation is not physical either (F_merit about
// -13), but it stays worth minus its F_merit to the optimiser: a pass of 11
// evaluations moves off it to physical states near 7.6 knots, marks them as
// new bests, and the run ends regularly with a positive F_merit.
TEST(TrimObjective, ExampleAt90DegreesPassMovesOffTheUnphysicalStart) {
  const ExampleRun run = run_example_at("90.0", "11\n0\n\n");
  ASSERT_FALSE(run.fatal) << run.console;
  const std::size_t first_row = run.console.find("\n  ", run.console.find("F-merit spikes"));
  const std::size_t first_end = run.console.find('\n', first_row + 1);
  EXPECT_TRUE(run.console.substr(first_row, first_end - first_row).ends_with("  sail flow not physical"))
      << run.console;
  EXPECT_GE(count_of(run.console, "  new best value\n"), 1);
  EXPECT_LT(run.best.best_objective, -6.0);
  EXPECT_NE(run.console.find("\n F_merit =   6."), std::string::npos);
  EXPECT_NE(run.console.find("\n V_boat  =   7.6"), std::string::npos);
  EXPECT_NE(run.report.find("equilibrium of forces and moments achieved for:"), std::string::npos);
}

}  // namespace
}  // namespace brevanto
