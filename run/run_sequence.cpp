#include "run/run_sequence.hpp"

#include "run/program_frame.hpp"

namespace brevanto {

namespace {

// The end of a regular run: the report and tables, then the wait for Enter.
void finish_run(RunContext& ctx) { end_regularly(ctx.units); }

}  // namespace

// The phases of a run after the case identifier, in order.  The start-up
// tables, the case and appendage input, the hull, the upright hydrostatics,
// the output files with the report header, the starting state, the first
// solve with its restarts, and the optimisation passes come in before
// finish_run as they are built.
void run_sequence(RunContext& ctx) { finish_run(ctx); }

}  // namespace brevanto
