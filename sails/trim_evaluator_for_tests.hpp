// Whole trim evaluations of a run state on the textbook hull, for the tests
// of the trim objective: each call evaluates the trims of the state, and the
// console rows it wrote are kept in `console`.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "sails/textbook_hydro_for_tests.hpp"
#include "sails/trim_evaluation.hpp"
#include "state/run_state.hpp"
#include "textio/units.hpp"

namespace brevanto::testing {

struct TrimEvaluator {
  explicit TrimEvaluator(RunState& state) : s(state) {}
  RunState& s;
  std::istringstream in;
  std::ostringstream console;
  textio::Units units{in, console};
  TextbookHydro hydro;
  std::unique_ptr<TrimSolveWorkspace> ws = std::make_unique<TrimSolveWorkspace>();

  TrimResult operator()() {
    const TrimEvaluationContext c{s.setup,           s.work,          s.progress.trims, s.progress.best_flow,
                                  s.progress.flow_control, hydro, *ws,          units};
    return evaluate_trim(c);
  }

  // The console rows written since the last call.
  std::string rows() {
    std::string r = console.str();
    console.str("");
    return r;
  }
};

}  // namespace brevanto::testing
