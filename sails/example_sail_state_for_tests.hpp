// Test helper: the example yacht at the first trim evaluation of its run,
// with both sails solved alone.
//
// at_example_first_evaluation(f, case_items) takes a copy of the bundled
// example, with the case items given as {item, value text} replaced, through
// the run's start-up (case, hull, upright hydrostatics, starting state and
// default trims) and calls f(state) at the first trim evaluation; the
// dialogue then ends with a budget of 0.  False when the run ended on the
// fatal path.
//
// solve_example_sails_alone(s) does at the sailing state of s what the
// coupled solve's first call does for the sails: the clew and sheeting of
// the trims, both sails built with the trailing legs from 0.58 of the
// chord, the first guess from the onsets, one sweep and the strip solve;
// then once more with the sails built for the force pass (legs from 0.33),
// from that solution.  The solution is left in the working induced
// velocities.  False when a step fails.
#pragma once

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "numerics/broyden_solver.hpp"
#include "run/case_input_fixture.hpp"
#include "run/program_frame.hpp"
#include "run/run_sequence.hpp"
#include "sails/influence_matrices.hpp"
#include "sails/jib_clew_solve.hpp"
#include "sails/jib_stations.hpp"
#include "sails/main_stations.hpp"
#include "sails/sail_forces.hpp"
#include "sails/strip_flow.hpp"
#include "textio/fatal_error.hpp"

namespace brevanto::testing {

template <class F>
bool at_example_first_evaluation(F&& f, const std::vector<std::pair<int, std::string>>& case_items = {}) {
  ExampleFolder folder;
  for (const auto& [item, text] : case_items) ExampleFolder::set_line(folder.case_file(), 2 * item + 2, text);
  std::istringstream in("0\n\n");
  std::ostringstream console;
  auto state = std::make_unique<RunState>();
  bool first = true;
  textio::Units units(in, console, folder.dir());
  RunContext ctx{*state, units, textio::FixedText<3>("EX1")};
  ctx.trim_objective = [&](RunState& s) {
    if (first) f(s);
    first = false;
    return TrimEvaluation{0, -1.0, 0};
  };
  try {
    run_sequence(ctx);
  } catch (const FatalError&) {
    return false;
  }
  return true;
}

inline bool solve_example_sails_alone(RunState& s) {
  BoatAttitude& a = s.work.attitude;
  a.cos_heel = std::cos(a.Phi);
  a.sin_heel = std::sin(a.Phi);
  a.tan_heel = std::tan(a.Phi);
  a.cos_leeway = std::cos(a.Delta);
  a.sin_leeway = std::sin(a.Delta);
  const SailSetup setup = sail_setup_of(s.setup);
  SailGeometry g = sail_geometry_of(s.work);
  if (solve_jib_clew_position(setup, s.progress.trims, g) != ClewStatus::ok) return false;
  auto ws = std::make_unique<BroydenWorkspace<kStripFlowUnknowns>>();
  for (double frac : {0.58, kForcePassChordFraction}) {
    build_main_stations(frac, setup, a, g);
    if (build_jib_stations(frac, setup, a, g) != JibStationStatus::ok) return false;
    build_influence_matrices(s.work.vortex_geometry, s.work.influence_matrices);
    const StripFlowModel model = make_strip_flow_model(s.setup, s.work);
    if (frac != kForcePassChordFraction) {
      const SailStripCoefs& c = s.work.strip_coefs;
      WorkInducedVelocity& w = s.work.induced_velocity;
      for (int i = 1; i <= 31; ++i) {
        w.wi_main(i) = 0.4 * c.main_onset_w(i);
        w.wi_jib(i) = 2.0 * c.jib_onset_w(i) - 0.3 * s.work.jib_strips.jib_wind_speed(i);
        w.ui_main(i) = 0.05 * c.main_onset_w(i);
        w.ui_jib(i) = 0.15 * s.work.jib_strips.jib_wind_speed(i);
      }
      sweep_strip_flow(model, w, s.work.flow, s.work.strip_flow);
    }
    if (solve_strip_flow(model, 10.0, s.work.flow, s.work.strip_flow, *ws) != SolveStatus::converged) return false;
  }
  WorkInducedVelocity& w = s.work.induced_velocity;
  for (int i = 1; i <= 31; ++i) {
    w.wi_main(i) = s.work.flow.x(i);
    w.wi_jib(i) = s.work.flow.x(31 + i);
    w.ui_main(i) = s.work.flow.x(62 + i);
    w.ui_jib(i) = s.work.flow.x(93 + i);
  }
  return true;
}

}  // namespace brevanto::testing
