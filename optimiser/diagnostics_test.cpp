// The optimiser's diagnostic output: which lines each level writes where, the
// channel file, and the layout of the listing lines.
#include "optimiser/diagnostics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "optimiser/implicit_filtering.hpp"
#include "optimiser/test_support.hpp"
#include "textio/free_form.hpp"

namespace brevanto {
namespace {

using testing_support::box;
using testing_support::Box;
using testing_support::Lines;
using testing_support::OptimiserRun;

// A short run on a bowl; trials with X2 above 0.28 fail, so that failure
// lines appear.
OptimiserRun bowl_run(int writ) {
  // The run is only prepared here, so that a test can still change parameters or the objective
  // before it calls run(). The start has X2 = 0.25 in a range 0.4 wide, so a step of the first
  // scale 0.1 in the unit box reaches 0.25 + 0.04 = 0.29, past the limit of 0.28.
  OptimiserRun r;
  r.l = box({0.10, 0.05, 0.05, 0.10});
  r.u = box({0.50, 0.45, 0.15, 0.50});
  r.x = box({0.30, 0.25, 0.10, 0.30});
  r.params = trim_optimiser_parameters(6.0, 60);
  r.params.writ = writ;
  // The lowest value is -5 at X1 = 0.4, X2 = 0.2; the third and fourth variables have no
  // influence. The second member of the outcome is the failure flag, and a failed trial's 0.0 is
  // not a real value.
  r.objective = [](const Box& x) {
    if (x(2) > 0.28) return TrialOutcome{0.0, 1};
    return TrialOutcome{-5.0 + 10.0 * (x(1) - 0.4) * (x(1) - 0.4) + (x(2) - 0.2) * (x(2) - 0.2), 0};
  };
  return r;
}

// Counts whole-line matches, so the text must include the leading blank of a free-form record.
int count(const Lines& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// For lines that end in a computed number: rfind with position 0 can match only at the start of
// the line.
bool has_prefix(const Lines& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// The free-form record of one value.
std::string value_record(double v) { return std::string(" ") + textio::format_list_real(v); }

const std::string kDashes = " " + std::string(45, '-');
// Two blanks lead the header: one belongs to its text, the other is the blank of the free-form
// record.
const std::string kHeader = "  m     ||x||        f          ||g||         h        cuts";

TEST(OptimiserDiagnostics, LevelZeroWritesNothingAndOpensNoFile) {
  OptimiserRun r = bowl_run(0);
  r.run();
  // Shows that the optimiser really worked; a call refused by the input checks would be silent
  // too, with a count of 0.
  EXPECT_GT(r.state.n_evaluations, 20);
  EXPECT_TRUE(r.console().empty());
  EXPECT_FALSE(r.place->has_file("optimiser.out"));
  EXPECT_FALSE(r.place->units().is_connected(kOptimiserChannel));
}

TEST(OptimiserDiagnostics, LevelOneWritesTheChannelFile) {
  OptimiserRun r = bowl_run(1);
  r.run();
  EXPECT_TRUE(r.console().empty());
  EXPECT_TRUE(r.place->units().is_connected(kOptimiserChannel));  // up to level 10 it stays open
  const Lines lines = r.place->channel();
  ASSERT_GE(lines.size(), 6u);
  // These four lines come from the input checks, before the first evaluation. The header is among
  // them because the level is 1.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{kDashes, " There are a total of   0 input errors", kDashes, kHeader}));
  EXPECT_GT(count(lines, " function failed to evaluate!"), 0);
  // The two failure lines are written as a pair, so their counts must agree.
  EXPECT_EQ(count(lines, " function failed to evaluate!"), count(lines, " Setting f := fscale."));
  EXPECT_TRUE(has_prefix(lines, " Minimum Taken: f = "));
  // The history ends the file: first the start's value, last the result's.
  const auto at = std::find(lines.begin(), lines.end(), " f history (unscaled)");
  ASSERT_NE(at, lines.end());
  // At the start (0.3 - 0.4)^2 = 0.01 and (0.25 - 0.2)^2 = 0.0025, which gives -4.8975. The
  // history is multiplied back by fscale, so it can be compared with the objective's own value.
  EXPECT_EQ(*(at + 1), value_record(-5.0 + 10.0 * 0.01 + 0.0025));
  EXPECT_EQ(lines.back(), value_record(r.f));
}

TEST(OptimiserDiagnostics, AFlatObjectiveSpendsOneStencilPerScale) {
  // Nothing to gain anywhere: each of the 14 scales 0.1 * 2^-k (k = 0..13)
  // takes one stencil of 2n = 8 points, finds no descent and ends, adding one
  // value to the history; no jump happens on ties.
  OptimiserRun r = bowl_run(1);
  // The 113 evaluations expected below would not fit in the helper's budget of 60. The last scale
  // is 0.1 / 8192, about 1.22e-5; the next halving falls below minh = 1e-5.
  r.params.maxit(2) = 1000;
  r.objective = [](const Box&) { return TrialOutcome{-4.0, 0}; };
  r.run();
  EXPECT_EQ(r.state.n_evaluations, 1 + 14 * 8);
  const Lines lines = r.place->channel();
  const auto at = std::find(lines.begin(), lines.end(), " f history (unscaled)");
  ASSERT_NE(at, lines.end());
  // One value for the start and one for each of the 14 scales.
  EXPECT_EQ(Lines(at + 1, lines.end()), Lines(15, value_record(-4.0)));
  EXPECT_FALSE(has_prefix(lines, " Minimum Taken"));
  EXPECT_EQ(r.x, box({0.30, 0.25, 0.10, 0.30}));
}

TEST(OptimiserDiagnostics, ConsoleCopiesAboveLevelTenAndTheChannelCloses) {
  // writ = 12 means level 2 with console copies, for the jump lines as well, since 12 is above 10.
  OptimiserRun r = bowl_run(12);
  r.run();
  const Lines console = r.console();
  const Lines channel = r.place->channel();
  // Every channel line but the failure lines reaches the console; the jump
  // line differs by one blank.
  EXPECT_GT(count(channel, " function failed to evaluate!"), 0);
  EXPECT_EQ(count(console, " function failed to evaluate!"), 0);
  EXPECT_TRUE(has_prefix(console, " Minimum Taken: f  = "));
  EXPECT_TRUE(has_prefix(channel, " Minimum Taken: f = "));
  EXPECT_GT(count(console, " unscaled x"), 0);  // level 2 lists the point
  EXPECT_EQ(count(console, " unscaled x"), count(channel, " unscaled x"));
  EXPECT_EQ(count(console, " f history (unscaled)"), 1);
  EXPECT_EQ(count(console, kHeader), 0);  // level 2 has no header at the start
  // Above writ = 10 end_of_call closes the optimiser's own channel, unlike the level 1 run, which
  // leaves it connected.
  EXPECT_FALSE(r.place->units().is_connected(kOptimiserChannel));
}

TEST(OptimiserDiagnostics, ACallersChannelIsUsedAndLeftOpen) {
  OptimiserRun r = bowl_run(11);
  r.params.option(5) = 1;
  r.params.option(6) = 44;
  // The test connects unit 44 itself, because with option(5) = 1 the optimiser uses the unit
  // without opening it.
  r.place->units().open_output(44, "mine.txt");
  r.run();
  // writ = 11 would close an owned channel at the end of the call, so this shows that ownership
  // prevents it.
  EXPECT_TRUE(r.place->units().is_connected(44));
  EXPECT_FALSE(r.place->has_file("optimiser.out"));
  const Lines mine = r.place->file("mine.txt");
  EXPECT_EQ(Lines(mine.begin(), mine.begin() + 4),
            (Lines{kDashes, " There are a total of   0 input errors", kDashes, kHeader}));
  // Level 1 writes the header once, in the input checks, and writ = 11 copies it to the console.
  EXPECT_EQ(count(r.console(), kHeader), 1);
}

TEST(OptimiserDiagnostics, LevelTenWritesJumpsOnTheChannelOnly) {
  // At writ = 10 the two level rules part: level() is 0, which suppresses the header, but
  // jump_level() stays 10, which allows the jump line without its point list. Console copies and
  // the closing of the channel both need writ above 10.
  OptimiserRun r = bowl_run(10);
  r.run();
  EXPECT_TRUE(r.console().empty());
  const Lines channel = r.place->channel();
  EXPECT_TRUE(has_prefix(channel, " Minimum Taken: f = "));
  EXPECT_EQ(count(channel, " unscaled x"), 0);
  EXPECT_EQ(count(channel, kHeader), 0);
  EXPECT_TRUE(r.place->units().is_connected(kOptimiserChannel));
}

TEST(OptimiserDiagnostics, IterationReportLines) {
  testing_support::Workplace place;
  OptimiserDiagnostics diag(1, 0, 0, place.units());
  const Box z = box({0.5, 0.5});
  const Box g = box({0.1, 0.1});
  const struct {
    int status;
    // Each status is paired with the text expected after the four numbers. A status of 0 or more
    // is printed as a number; -6 has no text and must produce no line.
    std::string tail;
  } tails[] = {{3, "     3"}, {-1, "  Line search failure"}, {-2, "  Convergence"}, {-3, "  Maxit(1) exceeded"},
               {-4, "  Stencil Failure"}, {-5, "  Maxit(2) exceeded"}, {-6, ""}};
  Lines want;
  for (const auto& t : tails) {
    // The norms are root mean squares: sqrt((0.25 + 0.25) / 2) = 0.5 for z and 0.1 for g. At level
    // 1 the value is printed as passed, and the evaluation count 17 does not appear.
    print_iteration_report(2, z, box({1.0, 1.0}), box({0.0, 0.0}), 1.0, 0.1, -0.75, t.status, g, 4, 17, diag);
    if (t.status >= -5) want.push_back("  4 0.5000E+00 -.7500E+00 0.1000E+00 0.1000E+00" + t.tail);
  }
  EXPECT_EQ(place.channel(), want);
}

TEST(OptimiserDiagnostics, ParameterListing) {
  testing_support::Workplace place;
  OptimiserParameters p = trim_optimiser_parameters(6.0, 200);
  p.writ = 11;
  OptimiserDiagnostics diag(11, 0, 0, place.units());
  const Box x = box({0.3, 0.25, 0.1, 0.3});
  const Box u = box({0.5, 0.45, 0.15, 0.5});
  const Box l = box({0.1, 0.05, 0.05, 0.1});
  print_optimiser_parameters(RangeSpan<const double, 1>(x.data(), 4), RangeSpan<const double, 1>(u.data(), 4),
                             RangeSpan<const double, 1>(l.data(), 4), p, 1, diag);
  const Lines channel = place.channel();
  const Lines console = place.console();
  // Ten scalar parameters, three blocks of four values, seven options and the processor line.
  ASSERT_EQ(channel.size(), 10u + 12u + 7u + 1u);
  EXPECT_EQ(channel[0], " fscale     = " + textio::format_list_real(6.0));
  EXPECT_EQ(channel[3], " n          = " + textio::format_list_integer(4));
  EXPECT_EQ(channel[9], " maxcuts    = " + textio::format_list_integer(12));
  // The same parameter carries a different label on each unit, so this line is checked on both.
  EXPECT_EQ(console[9], " ncuts      = " + textio::format_list_integer(12));
  EXPECT_EQ(channel[10], " xiff(  1)     =  0.3000000000E+00");
  // The lower bounds start at 10 + 4 + 4 = 18, after the scalars, the start point and the upper
  // bounds; the options follow at 22.
  EXPECT_EQ(channel[18], " l(  1)     =  0.1000000000E+00");
  EXPECT_EQ(channel[22], " option(  1)=   2");
  EXPECT_EQ(channel.back(), " running optimiser on   1 processors");
}

}  // namespace
}  // namespace brevanto
