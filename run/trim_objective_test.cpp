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

}  // namespace
}  // namespace brevanto
