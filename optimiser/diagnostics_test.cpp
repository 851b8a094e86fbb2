// The optimiser's diagnostic output: which lines each level writes where, the
// channel file, and the layout of the numbers in them.
#include "optimiser/diagnostics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "optimiser/implicit_filtering.hpp"
#include "optimiser/test_support.hpp"

namespace brevanto {
namespace {

using testing_support::box;
using testing_support::Box;
using testing_support::OptimiserRun;
using Lines = std::vector<std::string>;

// A short run on a bowl; one trial region fails so that failure lines appear.
OptimiserRun bowl_run(int writ) {
  OptimiserRun r;
  r.l = box({0.10, 0.05, 0.05, 0.10});
  r.u = box({0.50, 0.45, 0.15, 0.50});
  r.x = box({0.30, 0.25, 0.10, 0.30});
  r.params = trim_optimiser_parameters(6.0, 60);
  r.params.writ = writ;
  r.objective = [](const Box& x) {
    if (x(2) > 0.28) return TrialOutcome{0.0, 1};
    return TrialOutcome{-5.0 + 10.0 * (x(1) - 0.4) * (x(1) - 0.4) + (x(2) - 0.2) * (x(2) - 0.2), 0};
  };
  return r;
}

int count(const Lines& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

bool has_prefix(const Lines& lines, const std::string& prefix) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST(OptimiserDiagnostics, LevelZeroWritesNothingAndOpensNoFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brevanto_optimiser_silent";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  OptimiserRun r = bowl_run(0);
  FileDiagnosticChannel file((dir / "optimiser.out").string());
  Lines console;
  auto sink = [&](std::string_view line) { console.emplace_back(line); };
  OptimiserOutput output{sink, file};
  double f = 0.0;
  run_implicit_filtering(RangeSpan<double, 1>(r.x.data(), 4), RangeSpan<const double, 1>(r.u.data(), 4),
                         RangeSpan<const double, 1>(r.l.data(), 4), r.params, f, r.state, r.constants, output,
                         r.objective);
  EXPECT_GT(r.state.n_evaluations, 20);
  EXPECT_TRUE(console.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "optimiser.out"));
  std::filesystem::remove_all(dir);
}

TEST(OptimiserDiagnostics, LevelOneWritesTheChannelFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brevanto_optimiser_level1";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  OptimiserRun r = bowl_run(1);
  FileDiagnosticChannel file((dir / "optimiser.out").string());
  Lines console;
  auto sink = [&](std::string_view line) { console.emplace_back(line); };
  OptimiserOutput output{sink, file};
  double f = 0.0;
  run_implicit_filtering(RangeSpan<double, 1>(r.x.data(), 4), RangeSpan<const double, 1>(r.u.data(), 4),
                         RangeSpan<const double, 1>(r.l.data(), 4), r.params, f, r.state, r.constants, output,
                         r.objective);
  EXPECT_TRUE(console.empty());
  EXPECT_TRUE(file.is_open());  // at levels up to 10 the channel stays open
  file.close();
  std::ifstream in(dir / "optimiser.out");
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 6u);
  const std::string dashes = " " + std::string(45, '-');
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{dashes, " There are a total of   0 input errors", dashes,
                   "  m     ||x||        f          ||g||         h        cuts"}));
  EXPECT_GT(count(lines, " function failed to evaluate!"), 0);
  EXPECT_EQ(count(lines, " function failed to evaluate!"), count(lines, " Setting f := fscale."));
  EXPECT_TRUE(has_prefix(lines, " Minimum Taken: f = "));
  // The history closes the file: its first value is the start's.
  const auto at = std::find(lines.begin(), lines.end(), " f history (unscaled)");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), " " + free_form_real(-5.0 + 10.0 * 0.01 + 0.0025));
  EXPECT_EQ(lines.back(), " " + free_form_real(f));
  std::filesystem::remove_all(dir);
}

TEST(OptimiserDiagnostics, ConsoleCopiesAboveLevelTenAndTheChannelCloses) {
  for (int option5 : {0, 1}) {
    OptimiserRun r = bowl_run(12);
    r.params.option(5) = option5;
    r.run();
    // Every channel line but the failure lines reaches the console; the jump
    // line differs by one blank.
    EXPECT_GT(count(r.channel.lines, " function failed to evaluate!"), 0);
    EXPECT_EQ(count(r.console, " function failed to evaluate!"), 0);
    EXPECT_TRUE(has_prefix(r.console, " Minimum Taken: f  = "));
    EXPECT_TRUE(has_prefix(r.channel.lines, " Minimum Taken: f = "));
    EXPECT_EQ(count(r.console, " unscaled x"), count(r.channel.lines, " unscaled x"));
    EXPECT_GT(count(r.console, " unscaled x"), 0);  // level 2 lists the point
    EXPECT_EQ(count(r.console, " f history (unscaled)"), 1);
    EXPECT_EQ(r.channel.closes, option5 == 1 ? 0 : 1) << "option(5) " << option5;
  }
}

TEST(OptimiserDiagnostics, LevelTenWritesJumpsOnTheChannelOnly) {
  OptimiserRun r = bowl_run(10);
  r.run();
  EXPECT_TRUE(r.console.empty());
  EXPECT_TRUE(has_prefix(r.channel.lines, " Minimum Taken: f = "));
  EXPECT_EQ(count(r.channel.lines, " unscaled x"), 0);
  // No iteration header at level 0.
  EXPECT_FALSE(has_prefix(r.channel.lines, "  m     ||x||"));
  EXPECT_EQ(r.channel.closes, 0);
}

TEST(OptimiserDiagnostics, NumberLayouts) {
  struct Case {
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {free_form_real(6.5), "   6.50000000000000     "},
      {free_form_real(0.5), "  0.500000000000000     "},
      {free_form_real(-1.5), "  -1.50000000000000     "},
      {free_form_real(9.9999999999999999), "   10.0000000000000     "},
      {free_form_real(0.01), "  1.000000000000000E-002"},
      {free_form_real(-0.01), " -1.000000000000000E-002"},
      {free_form_real(0.0), "  0.000000000000000E+000"},
      {free_form_real(2.5e15), "  2.500000000000000E+015"},
      {free_form_integer(42), "          42"},
      {field_i(3, 7), "  7"},
      {field_i(3, 1234), "***"},
      {field_e(17, 10, 1.5), " 0.1500000000E+01"},
      {field_e(17, 10, -0.00123), "-0.1230000000E-02"},
      {field_e(10, 4, -1.5), "-.1500E+01"},
      {field_e(10, 4, 0.0), "0.0000E+00"},
      {field_e(10, 4, 99999.0), "0.1000E+06"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(OptimiserDiagnostics, IterationReportAndParameterListing) {
  testing_support::MemoryChannel channel;
  Lines console;
  auto sink = [&](std::string_view line) { console.emplace_back(line); };
  OptimiserOutput output{sink, channel};
  OptimiserDiagnostics diag(1, false, output);
  const Box z = box({0.5, 0.5});
  const Box g = box({0.1, 0.1});
  const struct {
    int status;
    std::string tail;
  } tails[] = {{3, "     3"}, {-1, "  Line search failure"}, {-2, "  Convergence"}, {-3, "  Maxit(1) exceeded"},
               {-4, "  Stencil Failure"}, {-5, "  Maxit(2) exceeded"}};
  for (const auto& t : tails) {
    channel.lines.clear();
    print_iteration_report(2, z, box({1.0, 1.0}), box({0.0, 0.0}), 1.0, 0.1, -0.75, t.status, g, 4, 17, diag);
    ASSERT_EQ(channel.lines.size(), 1u);
    EXPECT_EQ(channel.lines[0], "  4 0.5000E+00 -.7500E+00 0.1000E+00 0.1000E+00" + t.tail);
  }
  channel.lines.clear();
  print_iteration_report(2, z, box({1.0, 1.0}), box({0.0, 0.0}), 1.0, 0.1, -0.75, -6, g, 4, 17, diag);
  EXPECT_TRUE(channel.lines.empty());

  // The listing opens the channel and ends with the processor count.
  OptimiserParameters p = trim_optimiser_parameters(6.0, 200);
  p.writ = 11;
  testing_support::MemoryChannel listing;
  OptimiserOutput listing_output{sink, listing};
  OptimiserDiagnostics loud(11, false, listing_output);
  const Box x = box({0.3, 0.25, 0.1, 0.3});
  const Box u = box({0.5, 0.45, 0.15, 0.5});
  const Box l = box({0.1, 0.05, 0.05, 0.1});
  console.clear();
  print_optimiser_parameters(RangeSpan<const double, 1>(x.data(), 4), RangeSpan<const double, 1>(u.data(), 4),
                             RangeSpan<const double, 1>(l.data(), 4), p, 1, loud);
  EXPECT_EQ(listing.opens, 1);
  ASSERT_EQ(listing.lines.size(), 10u + 12u + 7u + 1u);
  EXPECT_EQ(listing.lines[0], " fscale     = " + free_form_real(6.0));
  EXPECT_EQ(listing.lines[9], " maxcuts    = " + free_form_integer(12));
  EXPECT_EQ(console[9], " ncuts      = " + free_form_integer(12));
  EXPECT_EQ(listing.lines[10], " xiff(  1)     =  0.3000000000E+00");
  EXPECT_EQ(listing.lines[22], " option(  1)=   2");
  EXPECT_EQ(listing.lines.back(), " running optimiser on   1 processors");
}

}  // namespace
}  // namespace brevanto
