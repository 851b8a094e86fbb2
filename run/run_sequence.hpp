// The run sequence: everything between the case identifier and the end of the
// run, as a list of named phases over one RunContext.
//
// RunContext carries what the phases share: the run state (owned by main),
// the unit table (console and files) and the case identifier typed at
// start-up.  Each phase reads and writes the context; a phase that fails
// writes its own messages and throws FatalError::fatal_path, which main turns
// into the fatal path of the program frame.  run_sequence returns after the
// regular end (the wait for Enter); it does not catch anything.
#pragma once

#include "state/run_state.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace brevanto {

struct RunContext {
  RunState& state;
  textio::Units& units;
  textio::FixedText<3> case_id;  // as typed: cut to 3 characters or blank-padded
};

void run_sequence(RunContext& ctx);

}  // namespace brevanto
