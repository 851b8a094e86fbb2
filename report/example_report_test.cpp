// The report of the example yacht: the run is taken through its start-up
// (case, hull, upright hydrostatics, starting state and default trims); at
// its first trim evaluation both sails are solved alone at the starting
// state and their forces computed, and the report is written from that
// state.  The induced-velocity and sail-coefficient tables (every value of
// the sails, their flow and the wind) are compared with reviewed copies in
// testdata/example_sails_alone, line by line; the report body's layout is
// the body test's, its values those of the whole run's end-to-end cases.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_body.hpp"
#include "report/report_test_blocks.hpp"
#include "sails/example_sail_state_for_tests.hpp"
#include "sails/sail_forces.hpp"

namespace brevanto {
namespace {

std::string reviewed(const std::string& name) {
  std::ifstream in("testdata/example_sails_alone/" + name + "_EX1.TXT", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first line where the written file departs from the reviewed one.
void expect_same_file(const std::string& name, const std::string& written) {
  SCOPED_TRACE(name);
  const std::vector<std::string> want = testing::lines_of(reviewed(name));
  const std::vector<std::string> got = testing::lines_of(written);
  ASSERT_FALSE(want.empty()) << "no reviewed file; written:\n" << written;
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
  }
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(written.back(), '\n');
}

TEST(ExampleReport, SailsSolvedAloneAtTheStartingState) {
  std::string vi, coeff;
  const bool ran = testing::at_example_first_evaluation([&](RunState& s) {
    ASSERT_TRUE(testing::solve_example_sails_alone(s));
    ASSERT_EQ(compute_sail_forces(s.setup, s.work, s.progress.flow_control), SailForceStatus::ok);
    testing::ReportFiles files;
    write_report(files.units(), s.setup, s.work, s.progress,
                 ReportArguments{s.progress.statics.Ispike, 1.0, "INPUT\\BRV_EX1_IN.TXT"});
    vi = files.read("Vi");
    coeff = files.read("Coeff");
  });
  ASSERT_TRUE(ran) << "the run ended on the fatal path";
  expect_same_file("Vi", vi);
  expect_same_file("Coeff", coeff);
}

}  // namespace
}  // namespace brevanto
