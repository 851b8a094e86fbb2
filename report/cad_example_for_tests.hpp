// Test helpers of the sail drawings: the example yacht solved as its run
// solves it at the starting trims (start-up, starting state and default
// trims, then the program's trim evaluation: the sails alone, the coupled
// system of sails and hull, the forces at the solution), so that the blocks
// hold what a completed trim evaluation leaves; and a reader that parses a
// written script back into its records, curves, lines and ellipse.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/cad_script_common.hpp"
#include "run/case_input_fixture.hpp"
#include "run/trim_objective.hpp"
#include "sails/example_sail_state_for_tests.hpp"
#include "sails/sail_forces.hpp"
#include "textio/numbers.hpp"

namespace brevanto::testing {

// Both sails at the attitude in the working data, solved alone, with their
// forces.  False when a step fails.
inline bool build_example_sails(RunState& s) {
  return solve_example_sails_alone(s) &&
         compute_sail_forces(s.setup, s.work, s.progress.flow_control) == SailForceStatus::ok;
}

struct ExampleSails {
  std::unique_ptr<RunState> state;  // null when the trim evaluation failed
  textio::FixedText<70> title;      // line 2 of the case file
};

// The example with case items replaced ({item, value text}), solved by the
// program's trim objective at its starting trims.
inline ExampleSails example_sails(const std::vector<std::pair<int, std::string>>& case_items = {}) {
  ExampleSails out;
  const bool ran = at_example_first_evaluation(
      [&](RunState& s) {
        std::istringstream in;
        std::ostringstream console;
        textio::Units units(in, console);
        if (make_trim_objective(units)(s).status == 0) out.state = std::make_unique<RunState>(s);
      },
      case_items);
  if (!ran) out.state.reset();
  const std::vector<std::string> lines = read_lines("../examples/yacht-ex1/INPUT/BRV_EX1_IN.TXT");
  if (lines.size() > 1) out.title.assign(lines[1]);
  return out;
}

// A written script parsed back: its records, the curves (the points between
// "_InterpCrv" and "_Enter"), the lines ("_Lines" blocks) and the ellipse
// ("_Diameter " block), in order.
struct ParsedScript {
  std::vector<std::string> records;
  std::vector<std::vector<Vec3>> curves;
  std::vector<std::vector<Vec3>> lines;
  std::vector<Vec3> ellipse;
};

// A point record "+.1500000000E+01,-.2500000000E+00,+.1050000000E+02".
inline bool parse_point(std::string_view r, Vec3& p) {
  if (r.size() != 50 || r[16] != ',' || r[33] != ',') return false;
  return textio::parse_real(r.substr(0, 16), p.x) && textio::parse_real(r.substr(17, 16), p.y) &&
         textio::parse_real(r.substr(34, 16), p.z);
}

inline ParsedScript parse_script(const std::filesystem::path& file) {
  ParsedScript s;
  s.records = read_lines(file);
  std::vector<Vec3>* block = nullptr;
  for (const std::string& r : s.records) {
    Vec3 p;
    if (r == "_InterpCrv") {
      block = &s.curves.emplace_back();
    } else if (r == "_Lines") {
      block = &s.lines.emplace_back();
    } else if (r == "_Diameter ") {
      block = &s.ellipse;
    } else if (r == "_Enter") {
      block = nullptr;
    } else if (block != nullptr) {
      EXPECT_TRUE(parse_point(r, p)) << "not a point record: \"" << r << "\"";
      block->push_back(p);
    }
  }
  return s;
}

}  // namespace brevanto::testing
