// The optimiser's input checks: which inputs are refused, with which lines,
// and that a refused call evaluates nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "optimiser/implicit_filtering.hpp"
#include "optimiser/test_support.hpp"

namespace brevanto {
namespace {

using testing_support::box;
using testing_support::Box;
using testing_support::OptimiserRun;
using testing_support::Lines;

// The main program's settings on trim-like bounds, with a start inside.
OptimiserRun trim_run() {
  // Every input set here is valid, so a line on the console can only come from what a test changes
  // afterwards.
  OptimiserRun r;
  r.l = box({0.10, 0.05, 0.05, 0.10});
  r.u = box({0.50, 0.45, 0.15, 0.50});
  r.x = box({0.30, 0.25, 0.10, 0.30});
  // The value must differ from 0, because the rejection test expects 0 afterwards and so proves
  // that even a refused call resets the counter.
  r.state.n_evaluations = 99;  // left over from an earlier pass
  r.objective = [](const Box& x) { return TrialOutcome{-5.0 + x(1) * x(1), 0}; };
  return r;
}

// One row of the rejection table: change spoils a valid run, and console holds the complete
// expected output in order, so an extra, missing or swapped line fails the case. The text in what
// only labels the failure message.
struct RejectionCase {
  const char* what;
  std::function<void(OptimiserRun&)> change;
  Lines console;
};

TEST(OptimiserInputChecks, EachRejectedInputPrintsItsLineAndEvaluatesNothing) {
  const std::vector<RejectionCase> cases = {
      {"negative fscale", [](OptimiserRun& r) { r.params.fscale = -1.0; }, {" fscale negative"}},
      {"minh above maxh", [](OptimiserRun& r) { r.params.minh = 0.2; r.params.maxh = 0.1; }, {" minh > maxh"}},
      // Both wrong: only the first of the two tests runs.
      {"minh above a too large maxh", [](OptimiserRun& r) { r.params.minh = 0.8; r.params.maxh = 0.7; },
       {" minh > maxh"}},
      {"maxh above one half", [](OptimiserRun& r) { r.params.maxh = 0.7; }, {" maxh > .5"}},
      {"zero minh", [](OptimiserRun& r) { r.params.minh = 0.0; }, {" minh <= 0"}},
      {"negative minh", [](OptimiserRun& r) { r.params.minh = -1e-5; }, {" minh <= 0"}},
      {"no variables", [](OptimiserRun& r) { r.params.n = 0; }, {" n <= 0"}},
      {"negative iteration limit", [](OptimiserRun& r) { r.params.maxit(1) = -1; }, {" maxit(1) < 0"}},
      {"negative budget", [](OptimiserRun& r) { r.params.maxit(2) = -5; }, {" maxit(2) < 0"}},
      {"negative restart", [](OptimiserRun& r) { r.params.restart = -1; }, {" restart < 0"}},
      {"negative termtol", [](OptimiserRun& r) { r.params.termtol = -0.5; }, {" termtol < 0"}},
      {"negative maxcuts", [](OptimiserRun& r) { r.params.maxcuts = -1; }, {" maxcuts < 0"}},
      {"option 1", [](OptimiserRun& r) { r.params.option(1) = 3; }, {" Invalid value for option(1)"}},
      {"option 2", [](OptimiserRun& r) { r.params.option(2) = 4; }, {" Invalid value for option(2)"}},
      {"option 3", [](OptimiserRun& r) { r.params.option(3) = -1; }, {" Invalid value for option(3)"}},
      {"option 4", [](OptimiserRun& r) { r.params.option(4) = 3; }, {" Invalid value for option(4)"}},
      {"option 5", [](OptimiserRun& r) { r.params.option(5) = 2; }, {" Invalid value for option(5)"}},
      {"option 6", [](OptimiserRun& r) { r.params.option(6) = -1; }, {" Invalid value for option(6)"}},
      {"option 7", [](OptimiserRun& r) { r.params.option(7) = 2; }, {" Invalid value for option(7)"}},
      // Equal bounds are refused with the same words.
      {"equal bounds", [](OptimiserRun& r) { r.l(2) = r.u(2) = r.x(2); }, {" u(  2) is less than l(  2)"}},
      {"start above its bound", [](OptimiserRun& r) { r.x(3) = r.u(3) + 1e-9; }, {" xiff(  3) is out of bounds"}},
      {"start below its bound", [](OptimiserRun& r) { r.x(1) = r.l(1) - 1e-9; }, {" xiff(  1) is out of bounds"}},
      // The bound checks alternate per variable, and every check runs.
      {"several at once",
       [](OptimiserRun& r) {
         // An upper bound of 0 for X1 breaks two rules at once, as it lies below the lower bound
         // 0.10 and below the start 0.30. That gives two lines for variable 1 before the one for
         // variable 4, whose start 2.0 is above 0.50. The budget and option lines follow after all
         // the bound checks, whatever the order of the assignments here.
         r.u(1) = 0.0;
         r.x(4) = 2.0;
         r.params.maxit(2) = -1;
         r.params.option(7) = 5;
       },
       {" u(  1) is less than l(  1)", " xiff(  1) is out of bounds", " xiff(  4) is out of bounds",
        " maxit(2) < 0", " Invalid value for option(7)"}},
  };
  for (const RejectionCase& c : cases) {
    // A fresh run for each case keeps one row's change, its console lines and its recorded
    // evaluations out of the next.
    OptimiserRun r = trim_run();
    c.change(r);
    r.run();
    EXPECT_EQ(r.console(), c.console) << c.what;
    EXPECT_TRUE(r.evaluations.empty()) << c.what;
    EXPECT_EQ(r.state.n_evaluations, 0) << c.what;
    EXPECT_EQ(r.f, 12345.0) << c.what;  // untouched
    // With these settings the refusal appears on the console alone; the test with five variables
    // sets writ to 1 and finds the lines on the channel as well.
    EXPECT_FALSE(r.place->has_file("optimiser.out")) << c.what;
  }
}

TEST(OptimiserInputChecks, TheMainProgramsSettingsPassSilently) {
  OptimiserRun r = trim_run();
  // The checks are called directly here, without the search, so that what they write into h and
  // the state can be read before any scale has run. The state is a new one, free of the leftover
  // count that trim_run puts in its own.
  OptimiserState state;
  PhysicalConstants constants;
  OptimiserDiagnostics diag(r.params.writ, 0, 0, r.place->units());
  double h = 0.0;
  const int nerr = check_optimiser_inputs(RangeSpan<double, 1>(r.x.data(), 4), RangeSpan<const double, 1>(r.u.data(), 4),
                                          RangeSpan<const double, 1>(r.l.data(), 4), r.params, state, constants, diag, h);
  EXPECT_EQ(nerr, 0);
  // h was 0 before the call, so the checks also hand back the scale the search starts from.
  EXPECT_EQ(h, 0.1);
  EXPECT_TRUE(r.console().empty());
  EXPECT_FALSE(r.place->has_file("optimiser.out"));
  // The line search reads this tolerance from the state when it decides whether a variable sits on
  // a face and whether two trials are the same point, so it has to be set before the first search.
  EXPECT_EQ(state.opt_tolerance, 1e-12);
}

TEST(OptimiserInputChecks, AStartOutsideByAtMostTheToleranceIsAcceptedAndEvaluatedOnTheBound) {
  OptimiserRun r = trim_run();
  // One variable lies half of eps above its bound and the other a full eps below, the second being
  // the limit case that must still pass. The rejection table uses 1e-9 for starts that must be
  // refused, so a larger eps would bring the two tests into conflict.
  r.x(4) = r.u(4) + 0.5 * r.constants.eps;
  r.x(1) = r.l(1) - r.constants.eps;
  r.run();
  EXPECT_TRUE(r.console().empty());
  ASSERT_FALSE(r.evaluations.empty());
  // The comparison is exact on purpose: the start has to be moved onto the bound before the
  // objective sees it, not merely tolerated outside.
  EXPECT_EQ(r.evaluations.front().x(4), r.u(4));
  EXPECT_EQ(r.evaluations.front().x(1), r.l(1));
  r.expect_all_points_inside();
}

TEST(OptimiserInputChecks, MoreVariablesThanTheArraysHold) {
  // n = 5 with the caller's arrays of five: the two dimension lines, then the
  // bound checks run over all five variables.  On the channel the second
  // line keeps its wide gap.
  double x[5] = {0.3, 0.25, 0.1, 0.3, 0.5};
  // The fifth variable has equal bounds of 0.4 and a start of 0.5, so it yields both a bound line
  // and a start line. Those two lines show that the checks reach past the fourth variable.
  const double u[5] = {0.5, 0.45, 0.15, 0.5, 0.4};
  const double l[5] = {0.1, 0.05, 0.05, 0.1, 0.4};
  OptimiserParameters params = trim_optimiser_parameters(6.0, 100);
  params.n = 5;
  // Turns the channel on, so that its text can be compared with the console's, which has neither
  // the error count nor the table heading.
  params.writ = 1;
  OptimiserState state;
  PhysicalConstants constants;
  testing_support::Workplace place;
  int evaluations = 0;
  auto objective = [&](const OptimiserPoint&) {
    ++evaluations;
    return TrialOutcome{0.0, 0};
  };
  double f = 7.0;
  run_implicit_filtering(RangeSpan<double, 1>(x, 5), RangeSpan<const double, 1>(u, 5), RangeSpan<const double, 1>(l, 5),
                         params, f, state, constants, place.units(), objective);
  EXPECT_EQ(place.console(), (Lines{" Error: Parameter mx < n.", " Make sure to change mx value in all subroutines.",
                            " u(  5) is less than l(  5)", " xiff(  5) is out of bounds"}));
  const std::string dashes = " " + std::string(45, '-');
  // The total is 3 although four lines precede it, because the two dimension lines count as one
  // error. The heading of the iteration table still follows, even though no evaluation is made.
  EXPECT_EQ(place.channel(),
            (Lines{" Error: Parameter mx < n.", " Make sure to change mx value in                all subroutines.",
                   " u(  5) is less than l(  5)", " xiff(  5) is out of bounds", dashes,
                   " There are a total of   3 input errors", dashes,
                   "  m     ||x||        f          ||g||         h        cuts"}));
  EXPECT_EQ(evaluations, 0);
  EXPECT_EQ(f, 7.0);
}

TEST(OptimiserInputChecks, ARefusedCallStillMovesTheStartToTheCentre) {
  OptimiserRun r = trim_run();
  r.params.option(3) = 1;
  // The negative budget is the only fault in this run, hence the single console line.
  r.params.maxit(2) = -1;
  r.run();
  EXPECT_EQ(r.console(), (Lines{" maxit(2) < 0"}));
  EXPECT_EQ(r.x, box({0.30, 0.25, 0.10, 0.30}));
  EXPECT_TRUE(r.evaluations.empty());
}

}  // namespace
}  // namespace brevanto
