// The example yacht as a force evaluation finds it, for the force-assembly
// tests and benchmark: the run is taken through its start-up (case and
// appendage files, hull, upright hydrostatics, starting state, foil strip
// factors, sea state), and the run state is kept as the first trim evaluation
// receives it.  Lines of the case or appendage file can be replaced first.
#pragma once

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hydro/hydro_forces.hpp"
#include "run/case_input_fixture.hpp"
#include "run/run_sequence.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto::hydro_forces_cases {

// A replaced line: case item `item` (its value line 2 item + 2), or, with
// item 0, line `line` of the appendage file.
struct Edit {
  int item = 0;
  int line = 0;
  std::string text;
};

inline Edit case_item(int item, std::string text) { return Edit{item, 0, std::move(text)}; }
inline Edit appendage_line(int line, std::string text) { return Edit{0, line, std::move(text)}; }

// The run state after the start-up of the example, as the first trim
// evaluation receives it, or null when the start-up ended on the fatal path
// (its console in `console`).
inline std::unique_ptr<RunState> example_after_startup(const std::vector<Edit>& edits = {},
                                                       std::string* console = nullptr) {
  testing::ExampleFolder folder;
  for (const Edit& e : edits) {
    if (e.item > 0) {
      testing::ExampleFolder::set_line(folder.case_file(), 2 * e.item + 2, e.text);
    } else {
      testing::ExampleFolder::set_line(folder.appendage_file(), e.line, e.text);
    }
  }
  std::istringstream in;
  std::ostringstream out;
  auto state = std::make_unique<RunState>();
  bool ended_regularly = true;
  {
    textio::Units units(in, out, folder.dir());
    RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
    try {
      run_sequence(ctx);
    } catch (const FatalError&) {
      ended_regularly = false;
    }
  }
  if (console) *console = out.str();
  if (!ended_regularly) state.reset();
  return state;
}

// A sailing state: heel and leeway in degrees, speed in knots, sinkage (m)
// and trim (rad).
struct SailingState {
  double heel_deg = 0.0;
  double leeway_deg = 0.0;
  double knots = 0.0;
  double sinkage = 0.0;
  double trim = 0.0;
};

inline void set_sailing_state(const SailingState& s, WorkingData& w) {
  constexpr double kDeg = 3.141592653589793 / 180.0;
  w.attitude.Phi = s.heel_deg * kDeg;
  w.attitude.Delta = s.leeway_deg * kDeg;
  w.boat.V_boat = s.knots * 0.5144;
  w.boat.Z_trim = s.sinkage;
  w.boat.P_trim = s.trim;
}

// Console input empty, console output kept: the unit table a force
// evaluation prints through.
struct Console {
  std::istringstream in;
  std::ostringstream out;
  textio::Units units{in, out};
};

}  // namespace brevanto::hydro_forces_cases
